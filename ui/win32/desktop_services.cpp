// Win32Desktop: the operations the handlers ask of the desktop.

// windows.h must come before the other system headers.
// clang-format off
#include <windows.h>
// clang-format on

#include <commctrl.h>

#include "ui/win32/clipboard.h"
#include "ui/win32/desktop.h"
#include "ui/win32/dpi_scale.h"
#include "ui/win32/menu_bar.h"
#include "ui/win32/menu_click_guard.h"
#include "ui/win32/text_convert.h"

namespace tagwright::win32 {

namespace {

// The tip is cut like the system's ANSI call cuts it.
constexpr std::size_t kTrayTipBytes = 62;
// The popup appears this far right of and below the mouse pointer.
constexpr int kPopupOffset96 = 3;

constexpr char kMessageTitle[] = "信息：";

}  // namespace

const ControlInstance* Win32Desktop::mainControl(Role role) {
  if (main_.controls == nullptr) return nullptr;
  buildPendingPages(main_);
  return main_.controls->find(role);
}

Text Win32Desktop::readText(Role edit) {
  const ControlInstance* control = mainControl(edit);
  if (control == nullptr) return Text();
  std::wstring wide = windowTextWide(control->hwnd);
  bool exact = true;
  Text text = toGbk(wide, exact);
  if (!exact) {
    referencedText_ = text;
    referencedWide_ = std::move(wide);
  }
  return text;
}

void Win32Desktop::writeText(Role edit, const Text& text) {
  const ControlInstance* control = mainControl(edit);
  if (control == nullptr) return;
  const ControlDef& row = *control->row;
  {
    // A one-line box reports its own EN_CHANGE during WM_SETTEXT (a
    // multi-line one does not); either way the event is raised once, below.
    struct Suppress {
      int& depth;
      explicit Suppress(int& d) : depth(d) { ++depth; }
      ~Suppress() { --depth; }
    } suppress(suppressNotifications_);
    SetWindowTextW(control->hwnd, toWide(text).c_str());
  }
  raise(row, ControlEvent::textChanged);
}

bool Win32Desktop::isChecked(Role radio) {
  const ControlInstance* control = mainControl(radio);
  return control != nullptr && SendMessageW(control->hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

int Win32Desktop::selectedIndex(Role list) {
  const ControlInstance* control = mainControl(list);
  if (control == nullptr) return -1;
  const LRESULT index = SendMessageW(control->hwnd, CB_GETCURSEL, 0, 0);
  return index == CB_ERR ? -1 : static_cast<int>(index);
}

void Win32Desktop::setWindowVisible(WindowId window, bool visible) {
  TopWindow& found = top(window);
  if (found.hwnd == nullptr) return;
  if (!visible) {
    ShowWindow(found.hwnd, SW_HIDE);
    return;
  }
  attachMenuBar(found);
  // SW_SHOW keeps a minimised window minimised.
  ShowWindow(found.hwnd, SW_SHOW);
  if (!IsIconic(found.hwnd)) SetForegroundWindow(found.hwnd);
}

void Win32Desktop::setMenuVisible(MenuRole menu, bool visible) {
  if (main_.hwnd == nullptr) return;
  const int index = menuIndexOf(*main_.layout, menu);
  if (index < 0) return;
  main_.hiddenMenus[static_cast<std::size_t>(index)] = !visible;
  // Before the first show the bar is not attached yet; it will be built so.
  if (!main_.menuAttached) return;
  HMENU bar = buildMenuBar(*main_.layout, main_.hiddenMenus);
  HMENU old = GetMenu(main_.hwnd);
  SetMenu(main_.hwnd, bar);
  if (old != nullptr) DestroyMenu(old);
  DrawMenuBar(main_.hwnd);
}

void Win32Desktop::popupMenu(WindowId, MenuRole menu) {
  if (main_.layout == nullptr) return;
  const int index = menuIndexOf(*main_.layout, menu);
  if (index < 0) return;
  HMENU popup = buildPopupMenu(*main_.layout, static_cast<std::size_t>(index));
  POINT at{};
  GetCursorPos(&at);
  const int offset = scale(kPopupOffset96, dpiOf(main_.hwnd));
  // Owned by the hidden helper made foreground, so MainWindow stays where it
  // is and a click elsewhere closes the menu; WM_NULL lets it close cleanly.
  HWND owner = helperWindow();
  SetForegroundWindow(owner);
  UINT chosen = 0;
  {
    // A double-click on the tray icon leaves the menu its first click opened.
    MenuClickGuard guard(at);
    popupOpen_ = true;
    chosen = static_cast<UINT>(TrackPopupMenuEx(
        popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
        at.x + offset, at.y + offset, owner, nullptr));
    popupOpen_ = false;
  }
  PostMessageW(owner, WM_NULL, 0, 0);
  DestroyMenu(popup);
  if (chosen != 0) PostMessageW(owner, kRunMenuCommandMessage, chosen, 0);
}

void Win32Desktop::openWindow(WindowId window) {
  TopWindow& found = top(window);
  if (found.hwnd != nullptr) {
    activate(found);
    return;
  }
  found.layout = window == WindowId::MainWindow ? &mainWindowLayout() : &copyrightWindowLayout();
  createWindow(found);
  attachMenuBar(found);
  if (found.controls != nullptr) found.controls->showPage(0);
  ShowWindow(found.hwnd, SW_SHOW);
  UpdateWindow(found.hwnd);
  SetForegroundWindow(found.hwnd);
}

void Win32Desktop::showTrayIcon(WindowId window, IconId, const Text& tip) {
  HWND hwnd = top(window).hwnd;
  if (hwnd == nullptr) return;
  const std::wstring text = toWide(cutGbk(tip, kTrayTipBytes));
  if (!firstFrameShown_ && hwnd == main_.hwnd) {
    // At start the icon waits for the window's first frame: nothing in the
    // window needs it, and it cannot be clicked before it exists.
    trayPending_ = true;
    pendingTrayTip_ = text;
    return;
  }
  tray_.show(hwnd, programIcon(GetSystemMetrics(SM_CXSMICON)), text);
}

bool Win32Desktop::copyToClipboard(const Text& text) {
  // A box's text with characters GBK lacks was handed out with references
  // in their place: CF_UNICODETEXT gets the box's own text back.
  std::wstring wide;
  if (!referencedWide_.empty() && text == referencedText_) {
    wide = std::move(referencedWide_);
  } else {
    wide = toWide(text);
  }
  referencedText_.clear();
  referencedWide_.clear();
  return putTextOnClipboard(helperWindow(), text, wide);
}

void Win32Desktop::showMessage(const Text& text) {
  // Owned by the program's window the user is in, so that closing the box
  // gives the activation, and with it the keys, back to that window rather
  // than to whatever window the system finds next (under Wine, the tray's).
  HWND active = GetActiveWindow();
  HWND owner = topOf(active) != nullptr ? active : activationTarget();
  // MB_TASKMODAL as before; with an owner it acts as application-modal.
  MessageBoxW(owner, toWide(text).c_str(), toWide(kMessageTitle).c_str(), MB_OK | MB_TASKMODAL);
  if (owner != nullptr && IsWindow(owner) && IsWindowVisible(owner) &&
      GetForegroundWindow() != owner) {
    SetForegroundWindow(owner);
  }
}

void Win32Desktop::openAddress(const Text& url) {
  opener_(toWide(url));
}

void Win32Desktop::endProgram() {
  if (program_ != nullptr) program_->exitCleanup();
  tray_.remove();
  processExit_();
}

}  // namespace tagwright::win32
