// The keyboard as the loop's pre-filter and the controls handle it: Esc,
// Enter, Tab through the tab stops, arrows within a radio group, the keys
// that switch pages, and the link that stands in for the web view.
#include <algorithm>
#include <functional>

#include "tests/win32/rendering.h"
#include "tests/win32/user_input.h"
#include "tests/win32/window_fixture.h"
#include "ui/win32/custom_controls.h"

namespace tagwright::win32::testing {
namespace {

class KeyboardTest : public MainWindowTest {
 protected:
  // Dispatches until `done` holds or `milliseconds` have passed.
  bool pumpUntil(const std::function<bool()>& done, int milliseconds = 2000) {
    const DWORD start = GetTickCount();
    while (!done()) {
      if (GetTickCount() - start > static_cast<DWORD>(milliseconds)) return false;
      pump();
      Sleep(5);
    }
    return true;
  }
  // A real key press, dispatched through the loop.
  void key(WORD vk) {
    sendKey(vk);
    pump();
  }
  void chord(WORD modifier, WORD vk, WORD second = 0) {
    sendChord(modifier, vk, second);
    pump();
  }
  int page() const { return desktop->controls(WindowId::MainWindow)->selectedPage(); }
  bool checked(const char* name) const {
    return SendMessageW(control(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  // Tab until the focus is on `target` or on a window inside it; false after
  // `limit` presses.
  bool tabTo(HWND target, int limit = 40) {
    for (int i = 0; i < limit; ++i) {
      HWND focus = GetFocus();
      if (focus == target || IsChild(target, focus)) return true;
      key(VK_TAB);
    }
    return false;
  }
};

TEST_F(KeyboardTest, TabVisitsTheTabStripAndEachRadioGroupOnceFromTheFirstControl) {
  ASSERT_EQ(GetForegroundWindow(), window());
  EXPECT_EQ(GetFocus(), control("单选框1"));  // the page's first control, not the window

  // A drop-down list has the focus in its edit part.
  auto focusedStop = [] {
    HWND focus = GetFocus();
    wchar_t parentClass[16] = {};
    GetClassNameW(GetParent(focus), parentClass, 16);
    return lstrcmpiW(parentClass, L"ComboBox") == 0 ? GetParent(focus) : focus;
  };
  std::vector<HWND> cycle{focusedStop()};
  for (int i = 0; i < 80; ++i) {
    key(VK_TAB);
    if (focusedStop() == cycle.front()) break;
    cycle.push_back(focusedStop());
  }
  ASSERT_EQ(focusedStop(), cycle.front()) << "Tab does not come round";
  auto visits = [&](HWND stop) { return std::count(cycle.begin(), cycle.end(), stop); };
  EXPECT_EQ(visits(control("选择夹1")), 1);
  for (const char* radio : {"单选框2", "单选框3", "单选框4", "单选框5", "单选框6", "单选框7"}) {
    EXPECT_EQ(visits(control(radio)), 0) << radio;
  }
  // The layout group's stop is its checked button.
  EXPECT_EQ(visits(control(Role::arcStyleTypelinkRadio)), 1);
  EXPECT_EQ(visits(control(Role::arcStyleTitleRadio)), 0);
  for (Role stop : {Role::arcRowEdit, Role::arcFlagCombo, Role::homeOutputEdit,
                    Role::homeCopyButton, Role::navBuildButton}) {
    EXPECT_EQ(visits(control(stop)), 1) << roleName(stop);
  }
  // Shift+Tab goes back the same way.
  HWND second = cycle[1];
  chord(VK_SHIFT, VK_TAB);
  EXPECT_EQ(focusedStop(), cycle.back());
  key(VK_TAB);
  key(VK_TAB);
  EXPECT_EQ(focusedStop(), second);
}

TEST_F(KeyboardTest, CtrlKeysSwitchPagesFromAnywhereAndArrowsSelectInARadioGroup) {
  SetFocus(control(Role::homeOutputEdit));
  chord(VK_CONTROL, VK_TAB);
  EXPECT_EQ(page(), 1);
  EXPECT_EQ(GetFocus(), control(Role::listRowEdit));  // the new page's first control
  chord(VK_CONTROL, VK_TAB, VK_SHIFT);
  EXPECT_EQ(page(), 0);
  chord(VK_CONTROL, VK_PRIOR);
  EXPECT_EQ(page(), 6);  // round from the first to the last
  chord(VK_CONTROL, VK_NEXT);
  EXPECT_EQ(page(), 0);
  // On the tab strip the focus stays there.
  SetFocus(control("选择夹1"));
  chord(VK_CONTROL, VK_NEXT);
  EXPECT_EQ(page(), 1);
  EXPECT_EQ(GetFocus(), control("选择夹1"));

  // A group with nothing checked is one stop: its first button.
  ASSERT_TRUE(tabTo(control("单选框13")));
  key(VK_DOWN);
  EXPECT_EQ(GetFocus(), control("单选框14"));
  EXPECT_TRUE(checked("单选框14"));
  EXPECT_EQ(std::count_if(events.begin(), events.end(),
                          [](const RaisedEvent& e) {
                            return e.control == "单选框14" && e.event == ControlEvent::click;
                          }),
            1);
  const std::string afterDown = desktop->readText(Role::listOutputEdit);
  EXPECT_FALSE(afterDown.empty());  // its click handler wrote its snippet
  key(VK_UP);
  key(VK_LEFT);  // round to the last button of the group
  EXPECT_EQ(GetFocus(), control("单选框18"));
  EXPECT_TRUE(checked("单选框18"));
  EXPECT_FALSE(checked("单选框13"));
  EXPECT_FALSE(checked("单选框14"));
  EXPECT_NE(desktop->readText(Role::listOutputEdit), afterDown);
  // Tab leaves the group, Shift+Tab comes back to its checked button.
  key(VK_TAB);
  EXPECT_EQ(GetFocus(), control("单选框19"));
  chord(VK_SHIFT, VK_TAB);
  EXPECT_EQ(GetFocus(), control("单选框18"));
}

TEST_F(KeyboardTest, TheWebViewLinkTakesTabShowsItsFocusAndOpensOnEnterAndSpace) {
  std::vector<std::wstring> opened;
  desktop->setAddressOpener([&](const std::wstring& address) { opened.push_back(address); });
  chord(VK_CONTROL, VK_PRIOR);
  ASSERT_EQ(page(), 6);
  HWND view = control("超文本浏览框1");
  ASSERT_NE(view, nullptr);
  HWND link = nullptr;
  ASSERT_TRUE(pumpUntil([&] { return (link = GetWindow(view, GW_CHILD)) != nullptr; }));
  SetFocus(control("选择夹1"));
  const Rendering unfocused = render(link);
  ASSERT_TRUE(tabTo(view));
  EXPECT_EQ(GetFocus(), link);
  EXPECT_NE(render(link).pixels, unfocused.pixels);  // the focus mark
  key(VK_RETURN);
  key(VK_SPACE);
  EXPECT_EQ(opened.size(), 2u);
  // And on out of the view.
  key(VK_TAB);
  EXPECT_FALSE(IsChild(view, GetFocus()));
  EXPECT_EQ(GetAncestor(GetFocus(), GA_ROOT), window());
}

TEST_F(KeyboardTest, AClickOnALayoutPreviewSelectsItsLayout) {
  RECT picture{};
  GetWindowRect(control("图片框3"), &picture);
  SetCursorPos((picture.left + picture.right) / 2, (picture.top + picture.bottom) / 2);
  clickLeftButton();
  EXPECT_TRUE(pumpUntil([&] { return desktop->isChecked(Role::arcStyleImageRadio); }));
  EXPECT_FALSE(desktop->isChecked(Role::arcStyleTypelinkRadio));
  EXPECT_EQ(GetFocus(), control(Role::arcStyleImageRadio));
}

TEST_F(MainWindowTest, EscInsideAnOutputBoxClosesTheWindowAndRemovesTheTray) {
  HWND output = control(Role::homeOutputEdit);
  SetFocus(output);
  ASSERT_TRUE(desktop->trayIconShown());
  pressKey(output, VK_ESCAPE);
  EXPECT_EQ(window(), nullptr);
  EXPECT_FALSE(desktop->trayIconShown());
  EXPECT_FALSE(desktop->anyWindowOpen());
  EXPECT_EQ(endCount, 0);  // closing is no endProgram
}

TEST_F(MainWindowTest, EscWithAListDroppedClosesTheListNotTheWindow) {
  HWND list = control(Role::arcOrderCombo);
  SendMessageW(list, CB_SHOWDROPDOWN, TRUE, 0);
  HWND edit = FindWindowExW(list, nullptr, L"Edit", nullptr);
  pressKey(edit, VK_ESCAPE);
  EXPECT_NE(window(), nullptr);
  SendMessageW(list, CB_SHOWDROPDOWN, FALSE, 0);
}

TEST_F(MainWindowTest, EnterBreaksALineInAnOutputBoxAndDoesNothingElsewhere) {
  MessageBoxCatcher catcher;
  HWND output = control(Role::homeOutputEdit);
  SetFocus(output);
  SendMessageW(output, WM_CHAR, L'a', 0);
  pressKey(output, VK_RETURN);
  SendMessageW(output, WM_CHAR, L'b', 0);
  EXPECT_EQ(desktop->readText(Role::homeOutputEdit), "a\r\nb");

  HWND field = control(Role::arcRowEdit);
  SetFocus(field);
  pressKey(field, VK_RETURN);
  EXPECT_EQ(desktop->readText(Role::arcRowEdit), "5");
  EXPECT_TRUE(catcher.boxes().empty());
  EXPECT_NE(window(), nullptr);
}

TEST_F(MainWindowTest, TabMovesTheFocusToAnotherControlOfTheWindow) {
  HWND field = control(Role::arcRowEdit);
  SetFocus(field);
  pressKey(field, VK_TAB);
  HWND focus = GetFocus();
  EXPECT_NE(focus, field);
  EXPECT_EQ(GetAncestor(focus, GA_ROOT), window());
}

}  // namespace
}  // namespace tagwright::win32::testing
