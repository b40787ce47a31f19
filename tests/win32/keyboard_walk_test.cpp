// The window walked by keyboard alone, with real key presses: drop-down lists
// opened by their keys, message boxes and the copyright window closed by
// keys, minimising and restoring, Tab through every page with a focus mark
// the eye can see, and text that GBK lacks through generate and copy.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/win32/user_input.h"
#include "tests/win32/window_fixture.h"
#include "ui/win32/focus_order.h"
#include "ui/win32/text_convert.h"

namespace tagwright::win32::testing {
namespace {

// Presses a message box's OK button by a real Enter, from the box's own loop.
class EnterOnMessageBox {
 public:
  EnterOnMessageBox() {
    current = this;
    hook_ = SetWindowsHookExW(WH_CBT, hookProc, nullptr, GetCurrentThreadId());
  }
  ~EnterOnMessageBox() {
    if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
    current = nullptr;
  }
  EnterOnMessageBox(const EnterOnMessageBox&) = delete;
  EnterOnMessageBox& operator=(const EnterOnMessageBox&) = delete;
  int boxes() const { return boxes_; }

 private:
  static constexpr UINT_PTR kTimer = 0x454E;
  static LRESULT CALLBACK hookProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && current != nullptr) {
      HWND box = reinterpret_cast<HWND>(wParam);
      wchar_t className[16] = {};
      GetClassNameW(box, className, 16);
      if (std::wstring(className) == L"#32770" && GetPropW(box, L"TagwrightTestEnter") == nullptr) {
        SetPropW(box, L"TagwrightTestEnter", reinterpret_cast<HANDLE>(1));
        ++current->boxes_;
        SetTimer(box, kTimer, 50, timerProc);
      }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static void CALLBACK timerProc(HWND box, UINT, UINT_PTR id, DWORD) {
    KillTimer(box, id);
    sendKey(VK_RETURN);
    // Should the key not reach the box, the test still ends.
    SetTimer(box, id, 3000, [](HWND stuck, UINT, UINT_PTR, DWORD) {
      PostMessageW(stuck, WM_COMMAND, IDCANCEL, 0);
    });
  }
  static inline EnterOnMessageBox* current = nullptr;
  HHOOK hook_ = nullptr;
  int boxes_ = 0;
};

// Sends key events one by one, a tenth of a second apart, from a thread timer:
// modal loops (a dropped list, the menu bar's) run it too, so the keys reach
// whatever loop the previous ones started, as a user's keys would.
class KeyFeeder {
 public:
  explicit KeyFeeder(std::vector<std::pair<WORD, bool>> keys) : keys_(std::move(keys)) {
    current = this;
    timer_ = SetTimer(nullptr, 0, 100, tick);
  }
  ~KeyFeeder() {
    if (timer_ != 0) KillTimer(nullptr, timer_);
    current = nullptr;
  }
  KeyFeeder(const KeyFeeder&) = delete;
  KeyFeeder& operator=(const KeyFeeder&) = delete;
  bool done() const { return next_ >= keys_.size(); }

 private:
  static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
    if (current == nullptr || current->done()) return;
    const auto [vk, up] = current->keys_[current->next_++];
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
  }
  static inline KeyFeeder* current = nullptr;
  std::vector<std::pair<WORD, bool>> keys_;
  std::size_t next_ = 0;
  UINT_PTR timer_ = 0;
};

// What the screen shows inside `rect` (screen coordinates).
std::vector<COLORREF> screenPixels(const RECT& rect) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  std::vector<COLORREF> pixels;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(memory, x, y));
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

std::string nameOf(const ControlDef& row) {
  return row.name != nullptr ? std::string(row.name) : std::string(roleName(row.role));
}

class KeyboardWalk : public MainWindowTest {
 protected:
  void TearDown() override {
    // No key stays down for the next test.
    for (WORD vk : {VK_MENU, VK_SHIFT, VK_CONTROL}) {
      if (GetAsyncKeyState(vk) < 0) {
        INPUT up{};
        up.type = INPUT_KEYBOARD;
        up.ki.wVk = vk;
        up.ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(1, &up, sizeof up);
      }
    }
    settle();
    MainWindowTest::TearDown();
  }
  // Dispatches for a while: real input arrives a little later than it is sent.
  void settle(int milliseconds = 150) {
    const DWORD start = GetTickCount();
    do {
      pump();
      Sleep(10);
    } while (GetTickCount() - start < static_cast<DWORD>(milliseconds));
  }
  bool settleUntil(const std::function<bool()>& done, int milliseconds = 3000) {
    const DWORD start = GetTickCount();
    while (!done()) {
      if (GetTickCount() - start > static_cast<DWORD>(milliseconds)) return false;
      pump();
      Sleep(10);
    }
    return true;
  }
  void key(WORD vk) {
    sendKey(vk);
    settle();
  }
  // The focused tab stop: a drop-down list for its edit part.
  HWND focusedStop() const {
    HWND focus = GetFocus();
    wchar_t parentClass[16] = {};
    GetClassNameW(GetParent(focus), parentClass, 16);
    return lstrcmpiW(parentClass, L"ComboBox") == 0 ? GetParent(focus) : focus;
  }
  bool tabTo(HWND target, bool backwards = false, int limit = 40) {
    for (int i = 0; i < limit; ++i) {
      if (focusedStop() == target) return true;
      if (backwards) {
        sendChord(VK_SHIFT, VK_TAB);
        settle();
      } else {
        key(VK_TAB);
      }
    }
    return focusedStop() == target;
  }
};

// Alt+Down and F4 open a list; the next Down and Enter pick from it and never
// reach the menu bar (whose first menu's first item ends the program).
TEST_F(KeyboardWalk, AListOpenedByItsKeysTakesDownAndEnterAndTheProgramLives) {
  type(Role::arcKeywordEdit, L"typed text");
  HWND list = control(Role::arcOrderCombo);
  struct Case {
    const char* name;
    std::vector<std::pair<WORD, bool>> open;
  };
  const Case cases[] = {
      {"Alt+Down", {{VK_MENU, false}, {VK_DOWN, false}, {VK_DOWN, true}, {VK_MENU, true}}},
      // Alt let go before Down: the way a quick hand presses the pair.
      {"Alt+Down, Alt first up",
       {{VK_MENU, false}, {VK_DOWN, false}, {VK_MENU, true}, {VK_DOWN, true}}},
      {"F4", {{VK_F4, false}, {VK_F4, true}}},
  };
  int expected = 0;
  for (const Case& c : cases) {
    const int endsBefore = endCount;
    SendMessageW(list, CB_SETCURSEL, expected, 0);
    SetFocus(list);
    settle();
    std::vector<std::pair<WORD, bool>> keys = c.open;
    keys.insert(keys.end(),
                {{VK_DOWN, false}, {VK_DOWN, true}, {VK_RETURN, false}, {VK_RETURN, true}});
    {
      KeyFeeder feeder(keys);
      ASSERT_TRUE(settleUntil([&] { return feeder.done(); }, 5000)) << c.name;
    }
    settle(300);
    ++expected;
    EXPECT_EQ(endCount, endsBefore) << c.name;
    ASSERT_NE(window(), nullptr) << c.name;
    EXPECT_EQ(SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0), FALSE) << c.name;
    EXPECT_EQ(desktop->selectedIndex(Role::arcOrderCombo), expected) << c.name;
    EXPECT_EQ(textOf(Role::arcKeywordEdit), L"typed text") << c.name;
    EXPECT_EQ(GetAncestor(GetFocus(), GA_ROOT), window()) << c.name;
  }
}

// After the box that confirms a copy, the keys reach the window again.
TEST_F(KeyboardWalk, AfterEnterOnTheCopyBoxTypedTextReachesTheWindow) {
  desktop->writeText(Role::homeOutputEdit, "block");
  HWND copy = control(Role::homeCopyButton);
  HWND output = control(Role::homeOutputEdit);
  SetFocus(copy);
  settle();
  {
    EnterOnMessageBox enter;
    key(VK_SPACE);
    ASSERT_TRUE(settleUntil([&] { return enter.boxes() == 1; }));
    settle(300);
  }
  EXPECT_EQ(clipboardAnsi(), "block");
  EXPECT_EQ(GetActiveWindow(), window());
  EXPECT_EQ(GetFocus(), copy);
  ASSERT_TRUE(tabTo(output, true)) << "Shift+Tab does not reach the window";
  key(VK_END);
  key('X');
  EXPECT_EQ(textOf(Role::homeOutputEdit), L"blockx");
}

// Closing the copyright window by Esc gives the keys back to MainWindow.
TEST_F(KeyboardWalk, AfterEscClosesTheCopyrightWindowTabMovesTheFocus) {
  HWND field = control(Role::arcRowEdit);
  SetFocus(field);
  settle();
  chooseMenuItem(L"版权声明");
  HWND copyright = desktop->windowHandle(WindowId::CopyrightWindow);
  ASSERT_NE(copyright, nullptr);
  ASSERT_TRUE(settleUntil([&] { return GetForegroundWindow() == copyright; }));
  key(VK_ESCAPE);
  ASSERT_TRUE(
      settleUntil([&] { return desktop->windowHandle(WindowId::CopyrightWindow) == nullptr; }));
  EXPECT_EQ(GetActiveWindow(), window());
  EXPECT_EQ(GetFocus(), field);
  key(VK_TAB);
  EXPECT_NE(GetFocus(), field);
  EXPECT_EQ(GetAncestor(GetFocus(), GA_ROOT), window());
}

// Minimising and restoring brings back the control that had the focus, not
// the one that had it when a message box last took the activation.
TEST_F(KeyboardWalk, MinimiseAndRestoreKeepTheFocus) {
  HWND copy = control(Role::homeCopyButton);
  SetFocus(copy);
  {
    MessageBoxCatcher catcher;
    key(VK_SPACE);
    ASSERT_TRUE(settleUntil([&] { return catcher.boxes().size() == 1; }));
  }
  settle();
  HWND field = control(Role::arcKeywordEdit);
  ASSERT_TRUE(tabTo(field));
  SendMessageW(window(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  settle();
  ASSERT_TRUE(IsIconic(window()));
  SendMessageW(window(), WM_SYSCOMMAND, SC_RESTORE, 0);
  settle();
  ASSERT_FALSE(IsIconic(window()));
  EXPECT_EQ(GetFocus(), field);
  key('Z');
  EXPECT_EQ(textOf(Role::arcKeywordEdit), L"z");  // Tab selected the start text
}

// Tab reaches every control that takes input, page by page, and the screen
// shows which one has the focus: each stop looks different focused. An edit
// box shows it with its caret (which blinks, so it is asked for, not seen).
TEST_F(KeyboardWalk, TabReachesEveryControlAndEachShowsItsFocus) {
  const WindowControls* controls = desktop->controls(WindowId::MainWindow);
  HWND strip = controls->tabControl();
  for (int page = 0; page < controls->pageCount(); ++page) {
    SetFocus(strip);
    selectPage(page);
    settle();
    std::vector<HWND> cycle;
    for (int i = 0; i < 80; ++i) {
      key(VK_TAB);
      if (focusedStop() == strip) break;
      cycle.push_back(focusedStop());
    }
    ASSERT_EQ(focusedStop(), strip) << "Tab does not come round on page " << page;
    for (const ControlInstance& control : controls->all()) {
      const ControlDef& row = *control.row;
      if (control.hwnd == nullptr || !IsWindowVisible(control.hwnd)) continue;
      const bool takesInput =
          row.kind == ControlKind::edit || row.kind == ControlKind::outputEdit ||
          row.kind == ControlKind::readOnlyEdit || row.kind == ControlKind::comboBox ||
          row.kind == ControlKind::pushButton || row.kind == ControlKind::hyperlink ||
          row.kind == ControlKind::webView;
      auto inCycle = [&](HWND hwnd) {
        return std::any_of(cycle.begin(), cycle.end(),
                           [&](HWND stop) { return stop == hwnd || IsChild(hwnd, stop); });
      };
      bool reached = inCycle(control.hwnd);
      if (row.kind == ControlKind::radioButton) {
        // A radio group is one stop: one of its buttons.
        const ControlInstance* member = &control;
        do {
          reached = reached || inCycle(member->hwnd);
          member = &controls->neighbourRadio(*member, true);
        } while (member != &control);
      }
      if (takesInput || row.kind == ControlKind::radioButton) {
        EXPECT_TRUE(reached) << nameOf(row) << " on page " << page;
      }
    }
    // The focus mark of each stop, on the screen.
    for (HWND stop : cycle) {
      const ControlInstance* found = controls->find(stop);
      const std::string label = found == nullptr ? "?" : nameOf(*found->row);
      RECT area;
      GetWindowRect(stop, &area);
      InflateRect(&area, 2, 2);
      SetFocus(strip);
      settle(60);
      const std::vector<COLORREF> unfocused = screenPixels(area);
      SetFocus(stop);
      settle(60);
      wchar_t className[16] = {};
      GetClassNameW(GetFocus(), className, 16);
      if (lstrcmpiW(className, L"Edit") == 0 && GetWindowTextLengthW(GetFocus()) == 0) {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(GetCurrentThreadId(), &info);
        EXPECT_EQ(info.hwndCaret, GetFocus()) << label << " shows no caret";
        continue;
      }
      if (lstrcmpiW(className, L"Edit") == 0) {
        // Focused by Tab, its text is selected.
        SendMessageW(GetFocus(), EM_SETSEL, 0, -1);
        settle(60);
      }
      EXPECT_TRUE(screenPixels(area) != unfocused)
          << label << " shows no focus mark on page " << page;
    }
  }
}

// Every drop-down list shows its start text whole in its edit part, at any DPI.
TEST_F(AnyDpiMainWindow, EachDropDownListShowsItsStartTextWhole) {
  const WindowControls* controls = desktop->controls(WindowId::MainWindow);
  desktop->pumpMessages();
  for (const ControlInstance& control : controls->all()) {
    if (control.row->kind != ControlKind::comboBox) continue;
    HWND edit = FindWindowExW(control.hwnd, nullptr, L"Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    const std::wstring text = windowTextWide(edit);
    HDC dc = GetDC(edit);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    const LRESULT margins = SendMessageW(edit, EM_GETMARGINS, 0, 0);
    RECT client;
    GetClientRect(edit, &client);
    const int room = client.right - LOWORD(margins) - HIWORD(margins);
    EXPECT_LE(extent.cx, room) << nameOf(*control.row) << ": " << toGbk(text);
  }
}

// Text that GBK lacks: a numeric character reference in the generated tag,
// the box's own text on CF_UNICODETEXT and the references on CF_TEXT.
TEST_F(KeyboardWalk, TextOutsideGbkSurvivesGenerateAndCopy) {
  const std::wstring typed = L"表情\U0001F600和\U00020BB7字";
  const Text referenced = toGbk(L"表情&#128512;和&#134071;字");
  type(Role::arcKeywordEdit, typed);
  EXPECT_EQ(textOf(Role::arcKeywordEdit), typed);
  click(Role::arcBuildButton);
  const Text block = desktop->readText(Role::homeOutputEdit);
  EXPECT_NE(block.find("keyword='" + referenced + "'"), Text::npos) << block;

  const std::wstring pasted = L"a\U0001F600b ? &#128512;";
  desktop->writeText(Role::homeOutputEdit, "");
  type(Role::homeOutputEdit, pasted);
  ASSERT_EQ(textOf(Role::homeOutputEdit), pasted);
  MessageBoxCatcher catcher;
  click(Role::homeCopyButton);
  ASSERT_EQ(catcher.boxes().size(), 1u);
  EXPECT_EQ(clipboardUnicode(), pasted);
  EXPECT_EQ(clipboardAnsi(), "a&#128512;b ? &#128512;");
}

}  // namespace
}  // namespace tagwright::win32::testing
