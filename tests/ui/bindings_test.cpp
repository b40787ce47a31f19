// The binding table against the layout: it fits the real window, and the start
// check finds every kind of mismatch in a window that does not fit.
#include "ui/bindings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "snippets/catalogue.h"

namespace tagwright {
namespace {

// True when any problem line contains the given piece, so a test can match a message's fixed
// wording wherever it appears and in whatever order checkBindings reports it; an empty list gives
// false.
bool mentions(const std::vector<std::string>& problems, const std::string& part) {
  for (const std::string& problem : problems) {
    if (problem.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST(BindingTable, FitsTheMainWindowLayout) {
  // Each problem becomes its own failure, so an empty list passes and every mismatch in the real
  // layout is shown, not only the first.
  const std::vector<std::string> problems = checkBindings(mainWindowLayout());
  for (const std::string& problem : problems) ADD_FAILURE() << problem;
}

TEST(BindingTable, EverySnippetRadioIsBoundToItsClick) {
  const WindowDef& window = mainWindowLayout();
  const WindowBindings bindings(window);
  std::size_t bound = 0;
  for (const Snippet& snippet : allSnippets()) {
    // Every control is searched for each snippet's radio name, and unnamed controls are skipped
    // before the name comparison is made.
    for (std::size_t i = 0; i < window.controlCount; ++i) {
      const ControlDef& control = window.controls[i];
      if (control.name == nullptr || snippet.radio != control.name) continue;
      const Binding* binding = bindings.find(control, ControlEvent::click);
      ASSERT_NE(binding, nullptr) << control.name;
      // The binding must point at this very catalogue entry, compared by address, not at some
      // other snippet with the same content.
      EXPECT_EQ(binding->snippet, &snippet) << control.name;
      ++bound;
    }
  }
  // One count per matching control, so a radio name that occurs twice in the layout, or two
  // snippets sharing a radio, changes the total.
  EXPECT_EQ(bound, 82u);
}

TEST(BindingTable, LayoutRadiosAndOutputBoxesHaveNoHandler) {
  const WindowDef& window = mainWindowLayout();
  const WindowBindings bindings(window);
  for (std::size_t i = 0; i < window.controlCount; ++i) {
    const ControlDef& control = window.controls[i];
    // Both layout radios and the output edits are checked under click and under text changed,
    // since find is keyed by control and event together.
    const bool layoutRadio =
        control.role == Role::arcStyleTypelinkRadio || control.role == Role::arcStyleImageInfoRadio;
    if (layoutRadio || control.role == Role::homeOutputEdit) {
      EXPECT_EQ(bindings.find(control, ControlEvent::click), nullptr);
      EXPECT_EQ(bindings.find(control, ControlEvent::textChanged), nullptr);
    }
  }
}

// Each parameter field and list rewrites its own fragment.
TEST(BindingTable, FieldsAndListsRewriteTheirOwnFragment) {
  // Each row pairs a control role with the TagOptions member pointer that the bound rule must
  // rewrite.
  const struct {
    Role control;
    Fragment fragment;
  } cases[] = {
      {Role::navTypeidEdit, &TagOptions::navTypeid},
      {Role::navRowEdit, &TagOptions::navRow},
      {Role::arcTypeidEdit, &TagOptions::arcTypeid},
      {Role::arcRowEdit, &TagOptions::arcRow},
      {Role::arcImgWidthEdit, &TagOptions::arcImgwidth},
      {Role::arcImgHeightEdit, &TagOptions::arcImgheight},
      {Role::arcColEdit, &TagOptions::arcCol},
      {Role::arcSubdayEdit, &TagOptions::arcSubday},
      {Role::arcKeywordEdit, &TagOptions::arcKeyword},
      {Role::arcTitleLenEdit, &TagOptions::arcTitlelen},
      {Role::arcInfoLenEdit, &TagOptions::arcInfolen},
      {Role::navTypeCombo, &TagOptions::navType},
      {Role::arcFlagCombo, &TagOptions::arcFlag},
      {Role::arcChannelCombo, &TagOptions::arcChannelid},
      {Role::arcOrderCombo, &TagOptions::arcOrderby},
      {Role::arcDateStyleCombo, &TagOptions::arcDateStyle},
      {Role::customOrderCombo, &TagOptions::customOrderby},
  };
  const WindowDef& window = mainWindowLayout();
  const WindowBindings bindings(window);
  for (const auto& c : cases) {
    const ControlDef* control = nullptr;
    // The loop does not stop at a match, so a role that occurs twice is tested on its last
    // occurrence.
    for (std::size_t i = 0; i < window.controlCount; ++i) {
      if (window.controls[i].role == c.control) control = &window.controls[i];
    }
    ASSERT_NE(control, nullptr) << roleName(c.control);
    // The lookup uses the event recorded in the control's own definition, so a missing binding and
    // a binding under the wrong event fail alike.
    const Binding* binding = bindings.find(*control, control->event);
    ASSERT_NE(binding, nullptr) << roleName(c.control);
    // The fragment comes from whichever rule the binding carries; a binding with neither yields
    // nullptr, which never equals a case's member pointer.
    const Fragment bound = binding->fieldRule != nullptr  ? binding->fieldRule->fragment
                           : binding->listRule != nullptr ? binding->listRule->fragment
                                                          : nullptr;
    EXPECT_EQ(bound, c.fragment) << roleName(c.control);
  }
}

// A window that misses bound controls, raises events nobody handles and binds
// a snippet button that the catalogue does not know.
const ControlDef kBrokenControls[] = {
    // arcRowEdit raising a click instead of text changed.
    {ControlKind::edit, nullptr, Role::arcRowEdit, nullptr, -1, 0, 0, 10, 10, "", nullptr, 0,
     Colour::standard, flagNone, ControlEvent::click, ImageId::none, nullptr},
    // A push button nobody handles.
    {ControlKind::pushButton, "按钮99", Role::none, nullptr, -1, 0, 0, 10, 10, "x", nullptr, 0,
     Colour::standard, flagNone, ControlEvent::click, ImageId::none, nullptr},
};
// This item's command has a handler, so no problem may mention its text.
const MenuItemDef kBrokenItems[] = {{"退出程序", MenuCommand::exitProgram}};
const MenuDef kBrokenMenus[] = {{"程序", MenuRole::none, kBrokenItems, 1}};
// The control count 2 and the menu count 1 must match the arrays above.
const WindowDef kBrokenWindow = {
    WindowId::MainWindow, "MainWindow", "t", 100, 100, 0, kBrokenControls, 2, kBrokenMenus, 1};

TEST(BindingTable, StartCheckReportsWhatDoesNotFit) {
  // This window has no arcBuildButton and no 单选框40, its arcRowEdit raises a click instead of text
  // changed, and 按钮99 has no binding; each of these should produce its own message.
  const std::vector<std::string> problems = checkBindings(kBrokenWindow);
  EXPECT_TRUE(mentions(problems, "'arcBuildButton' is not in the layout"));
  EXPECT_TRUE(mentions(problems, "'单选框40' is not in the layout"));
  EXPECT_TRUE(mentions(problems, "'arcRowEdit' does not raise the event it is bound to"));
  EXPECT_TRUE(mentions(problems, "'按钮99' raises an event that nothing handles"));
  EXPECT_FALSE(mentions(problems, "退出程序"));  // the menu command has its handler
}

}  // namespace
}  // namespace tagwright
