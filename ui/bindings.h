// The one binding table: which handler runs for which event of which control
// or menu item. Nothing else in the program wires events to handlers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/option_rules.h"
#include "snippets/catalogue.h"
#include "ui/handlers.h"
#include "ui/layout.h"

namespace tagwright {

// What a bound control or menu item does.
enum class Action {
  optionField,  // the field's text rewrites the fragment of its field rule
  optionList,   // the list's pick rewrites the fragment of its list rule
  buildArclist,
  buildChannel,
  buildList,
  buildCustomFields,
  buildSlideshow,
  copyBox,  // hands its box to the clipboard
  clearHomeOutput,
  showSnippet,  // writes its catalogue snippet into the snippet's box
  showMainWindow,
  hideMainWindow,
  endProgram,
  openCopyrightWindow,
  openMenuAddress,
};

// A control's binding, resolved against the rule tables, the catalogue and
// the layout once, when the window's bindings are made.
struct Binding {
  Action action;
  ControlEvent event;
  Role box = Role::none;                 // copyBox: the box it copies
  const FieldRule* fieldRule = nullptr;  // optionField
  const ListRule* listRule = nullptr;    // optionList
  const Snippet* snippet = nullptr;      // showSnippet
};

// The binding of every control of one window layout.
class WindowBindings {
 public:
  explicit WindowBindings(const WindowDef& window);

  // Everything wrong between the tables and the window: a bound control
  // missing from the layout or raising another event, a control whose event
  // nothing handles, a snippet or option rule that does not exist, a menu
  // command without handler. Empty when the bindings fit.
  const std::vector<std::string>& problems() const { return problems_; }

  // The binding of `event` of `control`, a row of the window's table;
  // nullptr when the event is not bound.
  const Binding* find(const ControlDef& control, ControlEvent event) const;

 private:
  const WindowDef& window_;
  std::vector<std::optional<Binding>> byRow_;  // one per row of the window's table
  std::vector<std::string> problems_;
};

// The problems of WindowBindings(window).
std::vector<std::string> checkBindings(const WindowDef& window);

// Runs the handler of `binding`, raised by `control`.
void runControlBinding(HandlerContext& context, const ControlDef& control, const Binding& binding);

// Runs the handler of a menu command; false for items without an action.
bool runMenuBinding(HandlerContext& context, MenuCommand command);

}  // namespace tagwright
