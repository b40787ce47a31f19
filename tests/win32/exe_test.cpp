// tagwright.exe started as a user starts it: its window appears, and each way
// of ending it gives exit code 0.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "snippets/catalogue.h"
#include "tests/win32/user_input.h"
#include "ui/layout.h"
#include "ui/win32/menu_bar.h"
#include "ui/win32/resource_ids.h"
#include "ui/win32/window_controls.h"
#include "version/version.h"

namespace {

using tagwright::win32::sendChord;
using tagwright::win32::sendKey;

constexpr DWORD kStartTimeoutMs = 30000;
constexpr DWORD kEndTimeoutMs = 15000;

// A built exe; a Unix path (a build under Wine) is reached through drive Z:.
std::wstring builtPath(std::string path) {
  if (!path.empty() && path[0] == '/') {
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
    path = "Z:" + path;
  }
  return std::wstring(path.begin(), path.end());
}

std::wstring exePath() {
  return builtPath(TAGWRIGHT_EXE_PATH);
}

struct Search {
  DWORD processId;
  const wchar_t* titleStart;
  HWND found;
};

BOOL CALLBACK findWindow(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<Search*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t title[128] = {};
  GetWindowTextW(window, title, 128);
  if (owner == search.processId && IsWindowVisible(window) &&
      std::wstring(title).rfind(search.titleStart, 0) == 0) {
    search.found = window;
    return FALSE;
  }
  return TRUE;
}

// A visible top-level window of `processId` whose title begins with
// `titleStart`, waited for up to `milliseconds`; nullptr when none came.
HWND waitForWindow(DWORD processId, const wchar_t* titleStart, DWORD milliseconds) {
  const DWORD start = GetTickCount();
  Search search{processId, titleStart, nullptr};
  while (search.found == nullptr && GetTickCount() - start < milliseconds) {
    EnumWindows(findWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) Sleep(50);
  }
  return search.found;
}

class RunningExe : public ::testing::Test {
 protected:
  void SetUp() override {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring command = L"\"" + exePath() + L"\"";
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process_))
        << "cannot start " << TAGWRIGHT_EXE_PATH;
    WaitForInputIdle(process_.hProcess, kStartTimeoutMs);
    window_ = waitForWindow(process_.dwProcessId, L"Tagwright v1.0", kStartTimeoutMs);
    ASSERT_NE(window_, nullptr) << "no visible window titled Tagwright v1.0";
  }

  void TearDown() override {
    if (process_.hProcess == nullptr) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.hProcess, 99);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }

  // The exit code, or STILL_ACTIVE when the process did not end in time.
  DWORD exitCode() {
    WaitForSingleObject(process_.hProcess, kEndTimeoutMs);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
  }

  // Menus of another process cannot be read under Wine: the id comes from
  // the same table the exe builds its menu bar from.
  static UINT menuItemIdOf(tagwright::MenuCommand command) {
    const tagwright::WindowDef& layout = tagwright::mainWindowLayout();
    for (std::size_t i = 0; i < layout.menuCount; ++i) {
      for (std::size_t j = 0; j < layout.menus[i].itemCount; ++j) {
        if (layout.menus[i].items[j].command == command) {
          return tagwright::win32::menuItemId(i, j);
        }
      }
    }
    return 0;
  }

  // Opens CopyrightWindow ("版权申明") through its menu item.
  HWND openCopyright() {
    PostMessageW(window_, WM_COMMAND,
                 MAKEWPARAM(menuItemIdOf(tagwright::MenuCommand::copyright), 0), 0);
    return waitForWindow(process_.dwProcessId, L"\u7248\u6743\u7533\u660E", kStartTimeoutMs);
  }

  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
};

// What a user at the keyboard sees of the running program: where the focus
// is, as the layout row of the control holding it.
class KeyboardUser {
 public:
  explicit KeyboardUser(HWND window)
      : window_(window), thread_(GetWindowThreadProcessId(window, nullptr)) {}

  // Keys go to the foreground window, as a user's do; each is given time to
  // be handled.
  void press(WORD key) {
    sendKey(key);
    settle();
  }
  void chord(WORD modifier, WORD key, WORD second = 0) {
    sendChord(modifier, key, second);
    settle();
  }
  // The text of a control as the program holds it (GBK bytes), read across
  // the process boundary.
  std::string textOf(tagwright::Role role) const {
    const tagwright::WindowDef& layout = tagwright::mainWindowLayout();
    for (std::size_t i = 0; i < layout.controlCount; ++i) {
      if (layout.controls[i].role != role) continue;
      HWND control = findControl(
          window_, static_cast<int>(i) + tagwright::win32::WindowControls::kFirstControlId);
      wchar_t text[8192] = {};
      // WM_GETTEXT itself: GetWindowText does not ask another process's box.
      SendMessageW(control, WM_GETTEXT, 8192, reinterpret_cast<LPARAM>(text));
      char bytes[16384] = {};
      WideCharToMultiByte(936, 0, text, -1, bytes, sizeof bytes, nullptr, nullptr);
      return bytes;
    }
    return {};
  }
  // The row of the control with the focus (a combo box for its edit part);
  // nullptr when the focus is on none.
  const tagwright::ControlDef* focused() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(thread_, &info)) return nullptr;
    const tagwright::WindowDef& layout = tagwright::mainWindowLayout();
    for (HWND at = info.hwndFocus; at != nullptr && at != window_; at = GetParent(at)) {
      const int index = GetDlgCtrlID(at) - tagwright::win32::WindowControls::kFirstControlId;
      if (index >= 0 && static_cast<std::size_t>(index) < layout.controlCount) {
        return &layout.controls[index];
      }
    }
    return nullptr;
  }
  // For failure messages: the role or control name with the focus.
  std::string focusName() const {
    const tagwright::ControlDef* row = focused();
    if (row == nullptr) return "(none)";
    return row->name != nullptr ? row->name : std::string(tagwright::roleName(row->role));
  }
  bool focusIs(tagwright::Role role) const {
    const tagwright::ControlDef* row = focused();
    return row != nullptr && row->role == role;
  }
  bool focusIs(const char* name) const {
    const tagwright::ControlDef* row = focused();
    return row != nullptr && row->name != nullptr && std::string(row->name) == name;
  }
  // Waits up to 3 s for `done`: on a busy machine a key may take a while.
  template <typename Condition>
  bool waitUntil(Condition done) const {
    for (int i = 0; i < 150 && !done(); ++i) Sleep(20);
    return done();
  }
  template <typename Target>
  bool waitForFocus(Target target) const {
    return waitUntil([&] { return focusIs(target); });
  }
  // Tab until `target` has the focus; false after 40 presses.
  template <typename Target>
  bool tabTo(Target target) {
    for (int i = 0; i < 40 && !focusIs(target); ++i) {
      const tagwright::ControlDef* before = focused();
      press(VK_TAB);
      waitUntil([&] { return focused() != before; });
    }
    return focusIs(target);
  }
  // Shift+Tab until `target` has the focus; false after 20 presses.
  template <typename Target>
  bool tabBackTo(Target target) {
    for (int i = 0; i < 20 && !focusIs(target); ++i) {
      const tagwright::ControlDef* before = focused();
      chord(VK_SHIFT, VK_TAB);
      waitUntil([&] { return focused() != before; });
    }
    return focusIs(target);
  }
  // Presses Enter on the message box the program shows; its text, empty when
  // none came.
  std::wstring confirmMessage() {
    const DWORD process = processOf(window_);
    HWND box = nullptr;
    for (int i = 0; i < 200 && box == nullptr; ++i) {
      box = FindWindowW(L"#32770", nullptr);
      if (box != nullptr && (processOf(box) != process || !IsWindowVisible(box))) box = nullptr;
      if (box == nullptr) Sleep(25);
    }
    if (box == nullptr) return {};
    wchar_t text[256] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 256);
    press(VK_RETURN);
    return text;
  }

 private:
  // The descendant of `parent` with control id `id`.
  static HWND findControl(HWND parent, int id) {
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      if (GetDlgCtrlID(child) == id) return child;
      if (HWND found = findControl(child, id)) return found;
    }
    return nullptr;
  }
  static DWORD processOf(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
  }
  void settle() const {
    // The program has read everything sent so far once it answers a message.
    DWORD_PTR ignored = 0;
    // Input is read after sent messages: give it time to arrive first.
    Sleep(120);
    SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_BLOCK, 2000, &ignored);
  }

  HWND window_;
  DWORD thread_;
};

// The clipboard's text as the program put it (CF_TEXT: GBK bytes).
std::string clipboardText() {
  std::string text;
  for (int i = 0; i < 20 && !OpenClipboard(nullptr); ++i) Sleep(25);
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
      text = bytes;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// The typical request made with the keyboard alone: Ctrl+Tab to the next
// page and arrows among its snippet radio buttons, back with Ctrl+Shift+Tab,
// Tab to the fields, type, arrow to a list item, build and copy with Space,
// confirm with Enter; the clipboard holds the block.
TEST_F(RunningExe, TheTypicalRequestWithKeysOnly) {
  using tagwright::Role;
  SetForegroundWindow(window_);
  KeyboardUser user(window_);
  EXPECT_TRUE(user.focusIs("单选框1")) << user.focusName();  // the page's first control

  user.chord(VK_CONTROL, VK_TAB);  // 列表标签
  EXPECT_TRUE(user.waitForFocus(Role::listRowEdit)) << user.focusName();
  ASSERT_TRUE(user.tabTo("单选框13")) << user.focusName();
  user.press(VK_DOWN);
  user.press(VK_DOWN);  // 单选框15, selected: its snippet is written
  EXPECT_TRUE(user.waitForFocus("单选框15")) << user.focusName();
  const std::string snippet(tagwright::findSnippet("单选框15")->text);
  user.waitUntil([&] { return user.textOf(Role::listOutputEdit) == snippet; });
  EXPECT_EQ(user.textOf(Role::listOutputEdit), snippet);
  user.chord(VK_CONTROL, VK_TAB, VK_SHIFT);  // back to 首页标签

  ASSERT_TRUE(user.tabTo(Role::arcRowEdit)) << user.focusName();
  user.press('8');  // Tab selected the 5 there: typing replaces it
  ASSERT_TRUE(user.tabTo(Role::arcFlagCombo)) << user.focusName();
  user.press(VK_DOWN);
  user.press(VK_DOWN);  // 推荐
  ASSERT_TRUE(user.tabTo(Role::arcBuildButton)) << user.focusName();
  user.press(VK_SPACE);
  EXPECT_TRUE(user.waitUntil([&] { return !user.textOf(Role::homeOutputEdit).empty(); }));
  ASSERT_TRUE(user.tabTo(Role::homeCopyButton)) << user.focusName();
  user.press(VK_SPACE);
  EXPECT_EQ(user.confirmMessage(), L"复制成功");
  const std::string arclist = clipboardText();
  EXPECT_EQ(arclist.rfind("{dede:arclist typeid=1 row=8 ", 0), 0u) << arclist;
  EXPECT_NE(arclist.find(" flag='c'"), std::string::npos) << arclist;
  EXPECT_EQ(arclist, user.textOf(Role::homeOutputEdit));
}

// After Enter on the box that confirms a copy, and after Esc on
// CopyrightWindow, the keys reach MainWindow again: the activation comes back
// to it, not to another program's window. Each round is one chance to lose it.
TEST_F(RunningExe, KeysReachTheWindowAfterTheCopyBoxAndAfterTheCopyrightWindow) {
  using tagwright::Role;
  SetForegroundWindow(window_);
  KeyboardUser user(window_);
  std::string typed;
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(user.tabTo(Role::homeCopyButton)) << round << ": " << user.focusName();
    user.press(VK_SPACE);
    ASSERT_EQ(user.confirmMessage(), L"复制成功") << round;
    ASSERT_TRUE(user.tabBackTo(Role::homeOutputEdit)) << round << ": " << user.focusName();
    user.press(VK_END);
    user.press('X');
    typed += 'x';
    EXPECT_TRUE(user.waitUntil([&] { return user.textOf(Role::homeOutputEdit) == typed; }))
        << round << ": " << user.textOf(Role::homeOutputEdit);
  }
  for (int round = 0; round < 3; ++round) {
    HWND copyright = openCopyright();
    ASSERT_NE(copyright, nullptr);
    ASSERT_TRUE(user.waitUntil([&] { return GetForegroundWindow() == copyright; }));
    user.press(VK_ESCAPE);
    ASSERT_TRUE(user.waitUntil([&] { return !IsWindow(copyright); }));
    ASSERT_TRUE(user.tabTo(Role::arcRowEdit)) << round << ": " << user.focusName();
    ASSERT_TRUE(user.tabTo(Role::arcKeywordEdit)) << round << ": " << user.focusName();
  }
}

// The exe carries its icon, its pictures and its manifest.
TEST(ExeResources, IconPicturesAndManifestAreEmbedded) {
  HMODULE exe = LoadLibraryExW(exePath().c_str(), nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(exe, nullptr);
  EXPECT_NE(FindResourceW(exe, MAKEINTRESOURCEW(IDI_TAGWRIGHT), RT_GROUP_ICON), nullptr);
  for (int id = IDR_IMAGE_PREVIEW1; id <= IDR_IMAGE_BANNER; ++id) {
    EXPECT_NE(FindResourceW(exe, MAKEINTRESOURCEW(id), RT_RCDATA), nullptr) << id;
  }
  EXPECT_NE(FindResourceW(exe, MAKEINTRESOURCEW(1), RT_MANIFEST), nullptr);
  FreeLibrary(exe);
}

// Both executables carry the project's version, as Explorer's Details tab and
// the installer read it.
TEST(ExeResources, BothExecutablesCarryTheProjectVersion) {
  const std::string version = TAGWRIGHT_VERSION;
  const std::wstring wideVersion(version.begin(), version.end());
  const struct {
    std::wstring path;
    const wchar_t* originalName;
  } exes[] = {
      {exePath(), L"tagwright.exe"},
      {builtPath(TAGWRIGHT_CLI_EXE_PATH), L"tagwright-cli.exe"},
  };
  for (const auto& exe : exes) {
    SCOPED_TRACE(exe.originalName);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(exe.path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<unsigned char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(exe.path.c_str(), 0, size, info.data()));
    auto value = [&](const wchar_t* name) {
      void* text = nullptr;
      UINT length = 0;
      const std::wstring path = std::wstring(L"\\StringFileInfo\\080404B0\\") + name;
      if (!VerQueryValueW(info.data(), path.c_str(), &text, &length) || length == 0) {
        return std::wstring();
      }
      return std::wstring(static_cast<const wchar_t*>(text));
    };
    EXPECT_EQ(value(L"ProductName"), L"Tagwright");
    EXPECT_EQ(value(L"ProductVersion"), wideVersion);
    EXPECT_EQ(value(L"FileVersion"), wideVersion);
    EXPECT_EQ(value(L"OriginalFilename"), exe.originalName);
    // Chinese texts, so the script's code page reached the resource compiler.
    EXPECT_NE(value(L"FileDescription").find(L"\u6A21\u677F"), std::wstring::npos);  // 模板
    EXPECT_NE(value(L"LegalCopyright").find(L"\u7248\u6743"), std::wstring::npos);   // 版权
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    const DWORD numbers[] = {HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                             HIWORD(fixed->dwFileVersionLS)};
    EXPECT_EQ(std::to_string(numbers[0]) + "." + std::to_string(numbers[1]) + "." +
                  std::to_string(numbers[2]),
              version);
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
  }
}

TEST_F(RunningExe, EscEndsItWithExitCodeZero) {
  PostMessageW(window_, WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_EQ(exitCode(), 0u);
}

TEST_F(RunningExe, CloseBoxEndsItWithExitCodeZero) {
  PostMessageW(window_, WM_CLOSE, 0, 0);
  EXPECT_EQ(exitCode(), 0u);
}

TEST_F(RunningExe, ExitProgramMenuItemEndsItWithExitCodeZero) {
  const UINT id = menuItemIdOf(tagwright::MenuCommand::exitProgram);
  ASSERT_NE(id, 0u);
  PostMessageW(window_, WM_COMMAND, MAKEWPARAM(id, 0), 0);
  EXPECT_EQ(exitCode(), 0u);
}

TEST_F(RunningExe, TrayMenuCloseEndsItWithZeroWhileCopyrightIsOpen) {
  ASSERT_NE(openCopyright(), nullptr);
  // A right click on the tray icon, then the third item, 关闭, by keyboard.
  PostMessageW(window_, WM_APP + 1, 1, WM_RBUTTONUP);
  HWND menu = nullptr;
  for (int i = 0; i < 200 && menu == nullptr; ++i) {
    HWND found = FindWindowW(L"#32768", nullptr);
    if (found != nullptr && IsWindowVisible(found)) menu = found;
    Sleep(25);
  }
  ASSERT_NE(menu, nullptr) << "the tray menu did not open";
  for (int i = 0; i < 3; ++i) sendKey(VK_DOWN);
  sendKey(VK_RETURN);
  EXPECT_EQ(exitCode(), 0u);
}

TEST_F(RunningExe, RunsOnWithCopyrightAfterTheMainWindowClosesThenEndsWithZero) {
  HWND copyright = openCopyright();
  ASSERT_NE(copyright, nullptr);
  PostMessageW(window_, WM_KEYDOWN, VK_ESCAPE, 1);
  // The window goes within moments; a busy machine may take some seconds.
  for (int i = 0; i < 200 && IsWindow(window_); ++i) Sleep(25);
  EXPECT_FALSE(IsWindow(window_));
  EXPECT_EQ(WaitForSingleObject(process_.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  PostMessageW(copyright, WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_EQ(exitCode(), 0u);
}

}  // namespace
