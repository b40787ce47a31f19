/*
 * Drives the real MainWindow and Program from gtest as a user would, and closes and records
 * message boxes. MainWindowTest builds a Win32Desktop, then a Program on it, hooks the desktop's
 * process-exit and event callbacks into `endCount` and `events`, and starts it. Its actions send
 * or post real window messages and then pump the desktop's loop. MessageBoxCatcher works through
 * one file-level pointer: a CBT hook marks each new dialog-class window and arms a timer, and the
 * timer callback records the box and posts OK.
 */
#include "tests/win32/window_fixture.h"

#include <commctrl.h>

#include "ui/win32/text_convert.h"

namespace tagwright::win32::testing {

namespace {

// A hook procedure has no user data: the catcher that is alive, if any.
MessageBoxCatcher* activeCatcher = nullptr;

// Roleless rows are recorded by their name, so `eventCount`, which compares role names, never
// counts them.
std::string labelOf(const ControlDef& row) {
  return row.role != Role::none ? std::string(roleName(row.role)) : std::string(row.name);
}

// Timer id shared by SetTimer in the hook and KillTimer in the timer callback.
constexpr UINT_PTR kCatchTimer = 0x4D42;
// Window property set on each box already handled, so later activations of the same box arm no
// second timer.
constexpr wchar_t kCaughtMark[] = L"TagwrightTestCaught";

}  // namespace

MessageBoxCatcher::MessageBoxCatcher() {
  // The pointer is set before the hook exists, so the first activation already finds a catcher; it
  // always holds the latest catcher built, and destroying any catcher clears it.
  activeCatcher = this;
  // The hook covers only windows of this thread, the one the tests pump.
  hook_ = SetWindowsHookExW(WH_CBT, hookProc, nullptr, GetCurrentThreadId());
}

// Boxes shown after this point are neither recorded nor closed.
MessageBoxCatcher::~MessageBoxCatcher() {
  if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
  activeCatcher = nullptr;
}

// At the box's first activation its text is not filled in yet: a zero-delay
// timer reads it from inside the box's own loop and then presses OK.
LRESULT CALLBACK MessageBoxCatcher::hookProc(int code, WPARAM wParam, LPARAM lParam) {
  // Other CBT codes and activations with no catcher alive pass straight through to the next hook.
  if (code == HCBT_ACTIVATE && activeCatcher != nullptr) {
    HWND box = reinterpret_cast<HWND>(wParam);
    wchar_t className[16] = {};
    GetClassNameW(box, className, 16);
    // A box is activated more than once; the mark dies with the box, so a
    // later box that gets the same handle is caught too.
    if (std::wstring(className) == L"#32770" && GetPropW(box, kCaughtMark) == nullptr) {
      SetPropW(box, kCaughtMark, reinterpret_cast<HANDLE>(1));
      SetTimer(box, kCatchTimer, 0, timerProc);
    }
  }
  // Always chained, so the activation itself goes on unchanged.
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void CALLBACK MessageBoxCatcher::timerProc(HWND box, UINT, UINT_PTR id, DWORD) {
  // A zero-delay timer fires again and again; killing it first makes each box handled once.
  KillTimer(box, id);
  if (activeCatcher != nullptr) {
    wchar_t text[4096] = {};
    // The message text is read from the box's control with id 0xFFFF; 4096 characters at most,
    // longer text is cut.
    GetDlgItemTextW(box, 0xFFFF, text, 4096);
    wchar_t title[256] = {};
    GetWindowTextW(box, title, 256);
    // The icon of a message box is a static control: id 20 on Windows, 0x440
    // (stc1) under Wine, present but empty when the box has no icon.
    HWND icon = GetDlgItem(box, 20);
    if (icon == nullptr) icon = GetDlgItem(box, 0x440);
    const bool hasIcon = icon != nullptr && SendMessageW(icon, STM_GETICON, 0, 0) != 0;
    // `owner` is nullptr when the box has no owner window.
    activeCatcher->boxes_.push_back(Box{title, text, GetWindow(box, GW_OWNER), hasIcon});
  }
  // Posted, not sent, so OK is handled by the box's own loop after this callback returns; a box is
  // closed even when no catcher is alive.
  PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// Order matters: Program is built on the desktop, and both observers are set before `start` so
// events raised while starting are counted.
void MainWindowTest::SetUp() {
  desktop = std::make_unique<Win32Desktop>(GetModuleHandleW(nullptr));
  program = std::make_unique<Program>(*desktop);
  desktop->setProcessExit([this] { ++endCount; });
  desktop->setEventObserver([this](const ControlDef& row, ControlEvent event) {
    events.push_back(RaisedEvent{labelOf(row), event});
  });
  desktop->start(*program);
  // Dispatches the messages queued by creating the windows before the test body runs.
  pump();
}

void MainWindowTest::TearDown() {
  // Desktop goes before Program.
  desktop.reset();
  program.reset();
  MSG message;
  // Messages left in the queue are removed without dispatch, so none reaches the next test's
  // windows.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
}

// nullptr when MainWindow has no control table or no row with `role`.
HWND MainWindowTest::control(Role role) const {
  const WindowControls* controls = desktop->controls(WindowId::MainWindow);
  const ControlInstance* found = controls != nullptr ? controls->find(role) : nullptr;
  return found != nullptr ? found->hwnd : nullptr;
}

HWND MainWindowTest::control(const char* name) const {
  const WindowControls* controls = desktop->controls(WindowId::MainWindow);
  const ControlInstance* found = controls != nullptr ? controls->findByName(name) : nullptr;
  return found != nullptr ? found->hwnd : nullptr;
}

// Unchecked: `role` must be a row of MainWindow, or this dereferences null.
const ControlDef& MainWindowTest::row(Role role) const {
  return *desktop->controls(WindowId::MainWindow)->find(role)->row;
}

void MainWindowTest::selectPage(int page) {
  HWND tab = control("选择夹1");
  // TCM_SETCURSEL changes the tab without notifying the parent, so TCN_SELCHANGE is sent by hand
  // for the program to switch the shown page.
  SendMessageW(tab, TCM_SETCURSEL, page, 0);
  NMHDR header{tab, static_cast<UINT_PTR>(GetDlgCtrlID(tab)), TCN_SELCHANGE};
  SendMessageW(GetParent(tab), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void MainWindowTest::type(Role edit, const std::wstring& text) {
  const ControlDef& target = row(edit);
  if (target.page >= 0) selectPage(target.page);
  HWND box = control(edit);
  // A combo box takes typed text in its child Edit.
  if (target.kind == ControlKind::comboBox) box = FindWindowExW(box, nullptr, L"Edit", nullptr);
  // Selecting everything makes the first character replace the old text; for empty text a
  // backspace deletes the selection instead.
  SendMessageW(box, EM_SETSEL, 0, -1);
  if (text.empty()) SendMessageW(box, WM_CHAR, VK_BACK, 0);
  for (wchar_t c : text) SendMessageW(box, WM_CHAR, c, 0);
}

void MainWindowTest::pressKey(HWND target, WORD key) {
  // lParam 1 is a repeat count of one; the key-up value also sets the previous-state and
  // transition bits, as a real release does.
  PostMessageW(target, WM_KEYDOWN, key, 1);
  PostMessageW(target, WM_KEYUP, key, 0xC0000001);
  pump();
}

void MainWindowTest::click(Role button) {
  const ControlDef& target = row(button);
  if (target.page >= 0) selectPage(target.page);
  SendMessageW(control(button), BM_CLICK, 0, 0);
}

void MainWindowTest::chooseMenuItem(const std::wstring& text) {
  const UINT id = findMenuItemId(GetMenu(window()), text);
  // ASSERT returns from this void helper on failure, so no command is sent for a missing item.
  ASSERT_NE(id, 0u) << "no menu item " << toGbk(text);
  // High word 0 marks the command as coming from a menu.
  SendMessageW(window(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
  pump();
}

std::wstring MainWindowTest::textOf(Role role) const {
  return windowTextWide(control(role));
}

std::vector<std::wstring> MainWindowTest::menuBarTexts() const {
  std::vector<std::wstring> texts;
  HMENU bar = GetMenu(window());
  for (int i = 0; bar != nullptr && i < GetMenuItemCount(bar); ++i) {
    wchar_t text[128] = {};
    // Top-level items by position; text past 127 characters is cut.
    GetMenuStringW(bar, i, text, 128, MF_BYPOSITION);
    texts.emplace_back(text);
  }
  return texts;
}

int MainWindowTest::eventCount(Role role, ControlEvent event) const {
  int count = 0;
  for (const RaisedEvent& raised : events) {
    if (raised.control == roleName(role) && raised.event == event) ++count;
  }
  return count;
}

// Depth first: an item with a popup is searched inside and never matched by its own text, and the
// first match found is returned.
UINT findMenuItemId(HMENU menu, const std::wstring& text) {
  for (int i = 0; menu != nullptr && i < GetMenuItemCount(menu); ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      if (const UINT id = findMenuItemId(sub, text)) return id;
      continue;
    }
    wchar_t itemText[128] = {};
    GetMenuStringW(menu, i, itemText, 128, MF_BYPOSITION);
    if (text == itemText) return GetMenuItemID(menu, i);
  }
  return 0;
}

namespace {

template <typename Char>
std::basic_string<Char> clipboardData(UINT format) {
  std::basic_string<Char> text;
  // Empty result when the clipboard cannot be opened or holds no data in `format`.
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE data = GetClipboardData(format)) {
    const auto* bytes = static_cast<const Char*>(GlobalLock(data));
    if (bytes != nullptr) {
      // The length is bounded by the block size, so a block without terminator is read only to its
      // end; e.g. a 12-byte wide block holding "abc" then NUL gives 3.
      const SIZE_T size = GlobalSize(data) / sizeof(Char);
      SIZE_T length = 0;
      while (length < size && bytes[length] != 0) ++length;
      text.assign(bytes, length);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

}  // namespace

std::string clipboardAnsi() {
  // CF_TEXT bytes are returned as stored, with no conversion here.
  return clipboardData<char>(CF_TEXT);
}

std::wstring clipboardUnicode() {
  return clipboardData<wchar_t>(CF_UNICODETEXT);
}

}  // namespace tagwright::win32::testing
