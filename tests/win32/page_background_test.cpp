// The tab pages' background: a themed button asks its parent (the tab control
// or a group box) to print the piece of client area behind it; the program
// answers that with the page body alone instead of the whole control, and
// what is drawn must be what the page shows there.
// windows.h must come before the other system headers.
// clang-format off
#include <windows.h>
// clang-format on

#include <commctrl.h>
#include <gtest/gtest.h>

#include "tests/win32/rendering.h"
#include "tests/win32/window_fixture.h"

namespace tagwright::win32::testing {

namespace {

int pixelsOtherThan(const Rendering& picture, COLORREF colour) {
  return picture.count([colour](int r, int g, int b) { return RGB(r, g, b) != colour; });
}

}  // namespace

TEST_F(AnyDpiMainWindow, ButtonsOnAPageSitOnThePageBody) {
  HWND tab = desktop->controls(WindowId::MainWindow)->tabControl();
  ASSERT_NE(tab, nullptr);
  RECT body{};
  GetClientRect(tab, &body);
  TabCtrl_AdjustRect(tab, FALSE, &body);

  // The page as the tab control itself draws it, tabs and frame included.
  const Rendering whole = render(tab);
  const COLORREF page = whole.at(body.left + 40, body.top + 30);
  EXPECT_GT(pixelsOtherThan(whole, page), 0);

  // A piece inside the page body, as a button asks for it: that colour alone.
  const RECT inside{body.left + 20, body.top + 20, body.left + 80, body.top + 40};
  EXPECT_EQ(pixelsOtherThan(render(tab, inside), page), 0);
  // A piece that takes in the tabs still gets them.
  const RECT strip{0, 0, body.right, body.top + 10};
  EXPECT_GT(pixelsOtherThan(render(tab, strip), page), 0);

  // The same inside a group box, below its caption and within its frame.
  HWND group = control("分组框1");
  RECT groupArea{};
  GetClientRect(group, &groupArea);
  const RECT groupInside{20, groupArea.bottom / 2, 60, groupArea.bottom / 2 + 10};
  EXPECT_EQ(pixelsOtherThan(render(group, groupInside), page), 0);

  // A radio button in that group box: its background is the page's.
  const Rendering radio = render(control("单选框1"));
  ASSERT_GT(radio.width, 0);
  EXPECT_EQ(radio.at(radio.width - 1, 0), page);
  EXPECT_EQ(radio.at(radio.width - 1, radio.height - 1), page);
}

}  // namespace tagwright::win32::testing
