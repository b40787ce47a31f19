// Start, tray, menus, windows and the end, on the headless desktop; and the
// order of the created handler's calls, seen by a recording desktop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/headless/headless_session.h"
#include "ui/maker.h"
#include "ui/program.h"

namespace tagwright::headless {
namespace {

// Records the calls of the created handler; everything else does nothing.
class RecordingServices : public WindowServices {
 public:
  // Names of the recorded calls in order; queries and clipboard copies answer with fixed values
  // and are not recorded.
  std::vector<std::string> calls;
  Text tip;
  // The arcRow fragment as it stood at the moment showTrayIcon ran.
  Text arcRowAtTray;
  // Set by the test once the Program exists; while null, no fragment is taken at showTrayIcon.
  const TagOptions* options = nullptr;

  // Every read gives empty text, no check and selection -1, whatever the role.
  Text readText(Role) override { return {}; }
  void writeText(Role, const Text&) override { calls.push_back("writeText"); }
  bool isChecked(Role) override { return false; }
  int selectedIndex(Role) override { return -1; }
  void setWindowVisible(WindowId, bool) override { calls.push_back("setWindowVisible"); }
  void setMenuVisible(MenuRole menu, bool visible) override {
    // Only hiding the tray menu gets its own name, so the test can tell it apart from every other
    // change of menu visibility.
    calls.push_back(menu == MenuRole::trayMenu && !visible ? "hideTrayMenu" : "setMenuVisible");
  }
  void popupMenu(WindowId, MenuRole) override { calls.push_back("popupMenu"); }
  void openWindow(WindowId) override { calls.push_back("openWindow"); }
  void showTrayIcon(WindowId window, IconId, const Text& text) override {
    // An icon for any other window is recorded under another name, so the expected list also
    // proves the icon belongs to MainWindow.
    calls.push_back(window == WindowId::MainWindow ? "showTrayIcon" : "showTrayIcon(other)");
    tip = text;
    if (options != nullptr) arcRowAtTray = options->arcRow;
  }
  // Copies always succeed here, so the copy handlers take the confirming path and reach
  // showMessage.
  bool copyToClipboard(const Text&) override { return true; }
  void showMessage(const Text&) override { calls.push_back("showMessage"); }
  void openAddress(const Text&) override { calls.push_back("openAddress"); }
  void endProgram() override { calls.push_back("endProgram"); }
};

TEST(Lifecycle, CreatedHandlerResetsThenShowsTheTrayThenHidesItsMenu) {
  RecordingServices services;
  Program program(services);
  // The program's own options, so the value taken at showTrayIcon shows what the fragments held at
  // that point in onCreated.
  services.options = &program.options();
  program.onCreated();
  // Exactly these two calls in this order; no writeText is recorded, so the reset changes no
  // control's text.
  EXPECT_EQ(services.calls, (std::vector<std::string>{"showTrayIcon", "hideTrayMenu"}));
  EXPECT_EQ(services.tip, "Tagwright");
  EXPECT_EQ(services.arcRowAtTray, " row=5");  // the fragments had their start values already
  for (int code : {1, 2, 3}) program.onTrayEvent(code);
  // The three tray codes add three calls between them, 2 + 3 = 5, and the last one recorded is
  // popupMenu.
  EXPECT_EQ(services.calls.size(), 5u);
  EXPECT_EQ(services.calls.back(), "popupMenu");
}

TEST(Lifecycle, ExitCleanupReleasesTheFragmentsOnlyOnce) {
  RecordingServices services;
  Program program(services);
  program.onCreated();
  program.exitCleanup();
  // The first cleanup empties arcRow.
  EXPECT_EQ(program.options().arcRow, "");  // released
  // Whatever holds a fragment afterwards is not released by a second call.
  program.onCreated();
  program.exitCleanup();
  EXPECT_EQ(program.options().arcRow, " row=5");
}

class Desktop : public ::testing::Test {
 protected:
  // A new headless session for each test, so no desktop state carries over between tests.
  HeadlessSession session;
  HeadlessDesktop& desktop = session.desktop;
};

TEST_F(Desktop, HideAndShowFromTheTrayKeepEveryField) {
  desktop.type("listRowEdit", "12");  // on page 2, which it selects
  desktop.type("arcKeywordEdit", "news");
  desktop.click("按钮6");
  EXPECT_EQ(desktop.mainState(), MainState::hidden);
  // A hidden window refuses actions with ActionError, and its menu bar is out of reach as well.
  EXPECT_THROW(desktop.type("arcRowEdit", "1"), ActionError);
  EXPECT_THROW(desktop.chooseMenu("版权声明"), ActionError);  // the menu bar is out of reach
  // Tray code 3 pops up the tray menu; 隐藏 leaves the window hidden and 显示 brings it back with
  // every field and the keyword fragment unchanged.
  desktop.trayEvent(3);
  EXPECT_EQ(desktop.popupCount(), 1);
  desktop.chooseMenu("隐藏");
  EXPECT_EQ(desktop.mainState(), MainState::hidden);
  desktop.chooseMenu("显示");
  EXPECT_EQ(desktop.mainState(), MainState::visible);
  EXPECT_EQ(desktop.control("listRowEdit").text, "12");
  EXPECT_EQ(desktop.control("arcKeywordEdit").text, "news");
  EXPECT_EQ(session.program.options().arcKeyword, " keyword='news'");
  EXPECT_EQ(desktop.control("选择夹1").selected, 0);
}

TEST_F(Desktop, ActionsSelectTheirPageAndQueriesDoNot) {
  // Reading a control is a query and leaves the selected page at 0.
  desktop.control("sqlOutputEdit");
  EXPECT_EQ(desktop.control("选择夹1").selected, 0);
  // A click selects the page its control is on, here page 5, and selectTab moves directly,
  // refusing an index such as 7 that is out of range.
  desktop.click("单选框84");
  EXPECT_EQ(desktop.control("选择夹1").selected, 5);
  desktop.selectTab(2);
  EXPECT_EQ(desktop.control("选择夹1").selected, 2);
  EXPECT_THROW(desktop.selectTab(7), ActionError);
}

TEST_F(Desktop, CopyrightWindowOpensOnceAndEscClosesTheActiveWindow) {
  desktop.chooseMenu("版权声明");
  desktop.click("navBuildButton");  // MainWindow comes to the front
  EXPECT_EQ(desktop.activeWindow(), WindowId::MainWindow);
  // The second choice opens no second window; it brings the open one to the front.
  desktop.chooseMenu("版权声明");  // one window, brought to the front again
  EXPECT_TRUE(desktop.copyrightOpen());
  EXPECT_EQ(desktop.activeWindow(), WindowId::CopyrightWindow);
  // Esc on MainWindow while CopyrightWindow is open: the tray goes, the program runs on.
  desktop.click("arcBuildButton");  // acting on MainWindow activates it
  desktop.pressEsc();
  EXPECT_EQ(desktop.mainState(), MainState::closed);
  EXPECT_FALSE(desktop.trayShown());
  EXPECT_TRUE(desktop.menuBar().empty());
  EXPECT_FALSE(desktop.ended());
  EXPECT_THROW(desktop.trayEvent(1), ActionError);
  desktop.pressEsc();
  EXPECT_TRUE(desktop.ended());
  EXPECT_EQ(desktop.exitCode(), 0);
  EXPECT_EQ(desktop.cleanupRuns(), 1);
}

TEST_F(Desktop, CloseFromTheTrayEndsWhileCopyrightIsOpen) {
  desktop.chooseMenu("版权声明");
  desktop.chooseMenu("关闭");
  EXPECT_TRUE(desktop.ended());
  EXPECT_EQ(desktop.exitCode(), 0);
  EXPECT_FALSE(desktop.copyrightOpen());
  EXPECT_EQ(desktop.mainState(), MainState::closed);
  EXPECT_EQ(desktop.cleanupRuns(), 1);
  EXPECT_EQ(session.program.options().arcRow, "");  // the fragments are released
  EXPECT_THROW(desktop.click("arcBuildButton"), ActionError);
}

TEST_F(Desktop, MenuItemsOpenAddressesOrDoNothing) {
  desktop.chooseMenu("QQ交流群");
  desktop.chooseMenu("软件官网");
  desktop.chooseMenu(Text("点击加入 QQ群:") + maker::kChatGroupNumber);
  // QQ交流群 records no address, and the two other items each record one, in the order chosen.
  EXPECT_EQ(desktop.takeAddresses(),
            (std::vector<Text>{maker::kSiteAddress, maker::kChatGroupAddress}));
  // 程序菜单 does not match any menu item within reach, so choosing it throws.
  EXPECT_THROW(desktop.chooseMenu("程序菜单"), ActionError);
  desktop.chooseMenu("退出程序");
  EXPECT_TRUE(desktop.ended());
  EXPECT_EQ(desktop.cleanupRuns(), 1);
}

TEST_F(Desktop, EnterDoesNothingAndClosingTheLastWindowEnds) {
  desktop.pressEnter();
  EXPECT_EQ(desktop.mainState(), MainState::visible);
  // MainWindow is the only open window, so closing it ends the program with one cleanup.
  desktop.close(WindowId::MainWindow);
  EXPECT_TRUE(desktop.ended());
  EXPECT_EQ(desktop.cleanupRuns(), 1);
}

}  // namespace
}  // namespace tagwright::headless
