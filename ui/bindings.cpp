/*
 * Wires controls and menu items to handlers from three constant tables: rows known by role,
 * roleless rows known by row kind, and menu commands. A WindowBindings resolves each row of one
 * WindowDef once, in row order, into `byRow_`, attaching the field rule, list rule, snippet or box
 * the action needs and collecting every mismatch with the layout as a text problem. At event time
 * `find` maps a control's address back to its row index and the event it must match, and
 * `runControlBinding` or `runMenuBinding` switches on the action to call one handler from
 * handlers.h.
 */
#include "ui/bindings.h"

#include <string_view>

namespace tagwright {

namespace {

// A row of the table: a control known by its role and what it does.
struct ControlBinding {
  // Matched against ControlDef::role; a role should occur once, since a repeat is reported as a
  // problem.
  Role control;
  Action action;
  Role box;           // copyBox: the box it copies
  // Given as a TagOptions member, nullptr for rows that rewrite no fragment.
  Fragment fragment;  // optionField, optionList: the fragment it rewrites
};

// The four helpers fill only the fields their action reads and leave the rest as none or nullptr.
constexpr ControlBinding field(Role control, Fragment fragment) {
  return {control, Action::optionField, Role::none, fragment};
}
constexpr ControlBinding list(Role control, Fragment fragment) {
  return {control, Action::optionList, Role::none, fragment};
}
constexpr ControlBinding button(Role control, Action action) {
  return {control, action, Role::none, nullptr};
}
constexpr ControlBinding copy(Role control, Role box) {
  return {control, Action::copyBox, box, nullptr};
}

// Every role listed here must be in the layout, and each must raise the event `eventOf` gives its
// action; the constructor reports each that does not.
constexpr ControlBinding kControlBindings[] = {
    // Parameter fields and lists, and the fragment each one rewrites.
    field(Role::navTypeidEdit, &TagOptions::navTypeid),
    field(Role::navRowEdit, &TagOptions::navRow),
    field(Role::arcTypeidEdit, &TagOptions::arcTypeid),
    field(Role::arcRowEdit, &TagOptions::arcRow),
    field(Role::arcTitleLenEdit, &TagOptions::arcTitlelen),
    field(Role::arcInfoLenEdit, &TagOptions::arcInfolen),
    field(Role::arcImgWidthEdit, &TagOptions::arcImgwidth),
    field(Role::arcImgHeightEdit, &TagOptions::arcImgheight),
    field(Role::arcColEdit, &TagOptions::arcCol),
    field(Role::arcSubdayEdit, &TagOptions::arcSubday),
    field(Role::arcKeywordEdit, &TagOptions::arcKeyword),
    list(Role::navTypeCombo, &TagOptions::navType),
    list(Role::arcFlagCombo, &TagOptions::arcFlag),
    list(Role::arcChannelCombo, &TagOptions::arcChannelid),
    list(Role::arcOrderCombo, &TagOptions::arcOrderby),
    list(Role::arcDateStyleCombo, &TagOptions::arcDateStyle),
    list(Role::customOrderCombo, &TagOptions::customOrderby),
    // Builders.
    button(Role::arcBuildButton, Action::buildArclist),
    button(Role::navBuildButton, Action::buildChannel),
    button(Role::listBuildButton, Action::buildList),
    button(Role::customBuildButton, Action::buildCustomFields),
    button(Role::slideBuildButton, Action::buildSlideshow),
    // Copy buttons and the box each one copies.
    copy(Role::headFootCopyButton, Role::headFootEdit),
    copy(Role::homeCopyButton, Role::homeOutputEdit),
    copy(Role::listCopyButton, Role::listOutputEdit),
    copy(Role::contentCopyButton, Role::contentOutputEdit),
    copy(Role::slideCopyButton, Role::slideOutputEdit),
    copy(Role::customCopyButton, Role::customOutputEdit),
    copy(Role::sqlCopyButton, Role::sqlOutputEdit),
    button(Role::homeClearButton, Action::clearHomeOutput),
};

// Rows without a role are bound by their kind: every snippet radio writes
// its own catalogue snippet, every hide button (pages 1 to 6) hides MainWindow.
struct RowKindBinding {
  RowKind kind;
  Action action;
};

// The first row matching a control's kind gives its binding.
constexpr RowKindBinding kRowKindBindings[] = {
    {RowKind::snippetRadio, Action::showSnippet},
    {RowKind::hideButton, Action::hideMainWindow},
};

struct MenuBinding {
  MenuCommand command;
  Action action;
};

// All five address commands share one action; `runMenuBinding` passes the command on so the
// handler picks the address.
constexpr MenuBinding kMenuBindings[] = {
    {MenuCommand::show, Action::showMainWindow},
    {MenuCommand::hide, Action::hideMainWindow},
    {MenuCommand::close, Action::endProgram},
    {MenuCommand::exitProgram, Action::endProgram},
    {MenuCommand::copyright, Action::openCopyrightWindow},
    {MenuCommand::feedback, Action::openMenuAddress},
    {MenuCommand::upgrade, Action::openMenuAddress},
    {MenuCommand::website, Action::openMenuAddress},
    {MenuCommand::blog, Action::openMenuAddress},
    {MenuCommand::chatGroup, Action::openMenuAddress},
};

// The event a control must raise for `action`.
ControlEvent eventOf(Action action) {
  // Menu actions also fall to click here, though only control bindings use the event.
  switch (action) {
    case Action::optionField:
      return ControlEvent::textChanged;
    case Action::optionList:
      return ControlEvent::itemSelected;
    default:
      return ControlEvent::click;
  }
}

// Linear search, first match; nullptr for MenuCommand::none and any command not listed.
const MenuBinding* findMenuBinding(MenuCommand command) {
  for (const MenuBinding& binding : kMenuBindings) {
    if (binding.command == command) return &binding;
  }
  return nullptr;
}

std::string quoted(std::string_view name) {
  return "'" + std::string(name) + "'";
}

std::string_view labelOf(const ControlDef& control) {
  if (control.role != Role::none) return roleName(control.role);
  // Only used for problem texts, so a row with neither role nor name still gets a label.
  return control.name != nullptr ? std::string_view(control.name) : "(unnamed)";
}

// Linear over every row, all pages; true for any row whose role matches.
bool hasRole(const WindowDef& window, Role role) {
  for (std::size_t i = 0; i < window.controlCount; ++i) {
    if (window.controls[i].role == role) return true;
  }
  return false;
}

bool hasSnippetRadio(const WindowDef& window, std::string_view radio) {
  for (std::size_t i = 0; i < window.controlCount; ++i) {
    const ControlDef& control = window.controls[i];
    // Snippet radios have no role, so they are matched by name among rows of that kind only.
    if (control.rowKind == RowKind::snippetRadio && control.name != nullptr &&
        radio == control.name) {
      return true;
    }
  }
  return false;
}

// The binding of a row with a role, from the table; none when it has none.
std::optional<Binding> bindByRole(const WindowDef& window, const ControlDef& control,
                                  std::vector<std::string>& problems) {
  const ControlBinding* found = nullptr;
  // The whole table is scanned so a duplicate is reported; the last matching row is the one used.
  for (const ControlBinding& row : kControlBindings) {
    if (row.control != control.role) continue;
    if (found != nullptr) problems.push_back(quoted(labelOf(control)) + " is bound twice");
    found = &row;
  }
  if (found == nullptr) return std::nullopt;
  // The binding is returned even when a check below fails, with a null rule; `runControlBinding`
  // skips null rules.
  Binding binding{found->action, eventOf(found->action)};
  const std::string name = quoted(labelOf(control));
  switch (found->action) {
    case Action::optionField:
      binding.fieldRule = findFieldRule(found->fragment);
      if (binding.fieldRule == nullptr) {
        problems.push_back(name + " is bound as an option field but has no field rule");
      }
      break;
    case Action::optionList:
      binding.listRule = findListRule(found->fragment);
      if (binding.listRule == nullptr) {
        problems.push_back(name + " is bound as an option list but has no list rule");
      }
      break;
    case Action::copyBox:
      binding.box = found->box;
      // The box is kept even when missing, so the copy still reads that role at run time.
      if (!hasRole(window, found->box)) {
        problems.push_back(name + " copies a box that is not in the layout");
      }
      break;
    default:
      break;
  }
  return binding;
}

// The binding of a row without a role, by its row kind; none when it has none.
std::optional<Binding> bindByKind(const WindowDef& window, const ControlDef& control,
                                  std::vector<std::string>& problems) {
  for (const RowKindBinding& row : kRowKindBindings) {
    if (row.kind != control.rowKind) continue;
    Binding binding{row.action, eventOf(row.action)};
    if (row.action == Action::showSnippet) {
      const std::string name = quoted(labelOf(control));
      // A snippet radio without a name can have no snippet and is reported.
      binding.snippet = control.name != nullptr ? findSnippet(control.name) : nullptr;
      if (binding.snippet == nullptr) {
        problems.push_back(name + " is bound as a snippet button but has no snippet");
      } else if (!hasRole(window, snippetBoxRole(binding.snippet->box))) {
        problems.push_back(name + " writes into a box that is not in the layout");
      }
    }
    // Kinds other than snippet radios, the hide buttons, need nothing resolved.
    return binding;
  }
  return std::nullopt;
}

}  // namespace

WindowBindings::WindowBindings(const WindowDef& window) : window_(window) {
  // One entry is pushed per row, in row order, so a row's index in `window.controls` is its index
  // in `byRow_`.
  byRow_.reserve(window.controlCount);
  for (std::size_t i = 0; i < window.controlCount; ++i) {
    const ControlDef& control = window.controls[i];
    // A row with a role is bound by the role table only and never by its kind.
    std::optional<Binding> binding = control.role != Role::none
                                         ? bindByRole(window, control, problems_)
                                         : bindByKind(window, control, problems_);
    // The binding is kept even on a mismatch, but `find` will then only match the bound event, not
    // the one the row raises.
    if (binding && binding->event != control.event) {
      problems_.push_back(quoted(labelOf(control)) + " does not raise the event it is bound to");
    }
    if (!binding && control.event != ControlEvent::none) {
      problems_.push_back(quoted(labelOf(control)) + " raises an event that nothing handles");
    }
    byRow_.push_back(binding);
  }
  // The reverse checks: every table role, every catalogue snippet radio and every menu command
  // must find its counterpart.
  for (const ControlBinding& row : kControlBindings) {
    if (!hasRole(window, row.control)) {
      problems_.push_back("bound control " + quoted(roleName(row.control)) +
                          " is not in the layout");
    }
  }
  for (const Snippet& snippet : allSnippets()) {
    if (!hasSnippetRadio(window, snippet.radio)) {
      problems_.push_back("bound control " + quoted(snippet.radio) + " is not in the layout");
    }
  }
  for (std::size_t m = 0; m < window.menuCount; ++m) {
    const MenuDef& menu = window.menus[m];
    for (std::size_t i = 0; i < menu.itemCount; ++i) {
      const MenuItemDef& item = menu.items[i];
      if (item.command != MenuCommand::none && findMenuBinding(item.command) == nullptr) {
        // An item without text is named as an empty quoted string.
        problems_.push_back("menu item " + quoted(item.text != nullptr ? item.text : "") +
                            " has no handler");
      }
    }
  }
}

const Binding* WindowBindings::find(const ControlDef& control, ControlEvent event) const {
  const ControlDef* first = window_.controls;
  // Address range check: a ControlDef that is not an element of this window's table gets nullptr
  // instead of an out-of-range index.
  if (&control < first || &control >= first + window_.controlCount) return nullptr;
  // E.g. the row at `controls + 3` reads `byRow_[3]`.
  const std::optional<Binding>& binding = byRow_[static_cast<std::size_t>(&control - first)];
  // nullptr also when the row has no binding or `event` differs from the bound one.
  return binding && binding->event == event ? &*binding : nullptr;
}

std::vector<std::string> checkBindings(const WindowDef& window) {
  // Builds a throwaway WindowBindings and returns a copy of its problems.
  return WindowBindings(window).problems();
}

void runControlBinding(HandlerContext& context, const ControlDef& control, const Binding& binding) {
  switch (binding.action) {
    case Action::optionField:
      // Rules can be null when a row's fragment had no rule; such a binding then does nothing.
      if (binding.fieldRule != nullptr) {
        onOptionFieldChanged(context, control.role, *binding.fieldRule);
      }
      break;
    case Action::optionList:
      if (binding.listRule != nullptr)
        onOptionListSelected(context, control.role, *binding.listRule);
      break;
    case Action::buildArclist:
      buildArclist(context);
      break;
    case Action::buildChannel:
      buildChannel(context);
      break;
    case Action::buildList:
      buildList(context);
      break;
    case Action::buildCustomFields:
      buildCustomFields(context);
      break;
    case Action::buildSlideshow:
      buildSlideshow(context);
      break;
    case Action::copyBox:
      copyBoxToClipboard(context, binding.box);
      break;
    case Action::clearHomeOutput:
      clearHomeOutput(context);
      break;
    case Action::showSnippet:
      if (binding.snippet != nullptr) showSnippet(context, *binding.snippet);
      break;
    case Action::hideMainWindow:
      hideMainWindow(context);
      break;
    // Menu-only actions have no control handler and do nothing here.
    default:
      break;
  }
}

bool runMenuBinding(HandlerContext& context, MenuCommand command) {
  const MenuBinding* binding = findMenuBinding(command);
  // Commands without a table row report false so the caller can tell an unhandled item.
  if (binding == nullptr) return false;
  switch (binding->action) {
    case Action::showMainWindow:
      showMainWindow(context);
      break;
    case Action::hideMainWindow:
      hideMainWindow(context);
      break;
    case Action::endProgram:
      endProgram(context);
      break;
    case Action::openCopyrightWindow:
      openCopyrightWindow(context);
      break;
    case Action::openMenuAddress:
      openMenuAddress(context, command);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace tagwright
