// The window's five builders as forms: the fields and drop-down lists each one
// reads, named as the command line names them, and the build its generate
// button runs. Everything goes through the core builders and option rules.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/builders.h"
#include "core/option_rules.h"

namespace tagwright::forms {

enum class InputKind { field, list };

// One field or drop-down list of a form, in the order its text appears in the
// built block.
struct FormInput {
  InputKind kind;
  std::string_view name;  // command-line option, e.g. "row"
  std::string_view help;  // UTF-8
  // Fields: the text the window starts with. Lists: unused.
  const char* startText;
  // The fragment the input rewrites (every list; the fields of the article
  // list and the channel), or nullptr when the builder reads the field itself.
  Fragment fragment;
  // Lists: the items as the window shows them (GBK).
  const char* const* items;
  std::size_t itemCount;
};

enum class BuilderId { arclist, channel, list, customFields, slideshow };

struct BuilderForm {
  std::string_view name;  // "arclist"
  std::string_view help;  // UTF-8
  BuilderId id;
  std::vector<FormInput> inputs;
};

// What the window holds for one form: the fragments, the text of every field
// of the form (by input index; empty for lists) and the checked layout.
struct FormState {
  TagOptions options;
  std::vector<Text> texts;
  ArcLayout layout = ArcLayout::typelink;
};

const std::vector<BuilderForm>& builderForms();
const BuilderForm* findBuilderForm(std::string_view name);

// The window right after start.
FormState startState(const BuilderForm& form);

// The rule of a field that rewrites a fragment; nullptr for the others.
const FieldRule* fieldRuleOf(const FormInput& input);
// The rule of a list.
const ListRule* listRuleOf(const FormInput& input);

// The user types `typed` into field `input` (its fragment follows, as in the window).
void typeIntoField(const BuilderForm& form, std::size_t input, const Text& typed, FormState& state);
// The user picks item `index` of list `input`.
void pickItem(const BuilderForm& form, std::size_t input, int index, FormState& state);

struct BuildResult {
  Text text;
  bool autoFilled = false;  // layout 4 filled in the summary length
};
// The generate button: the block the window writes into the page's output box.
BuildResult buildForm(const BuilderForm& form, FormState& state);

}  // namespace tagwright::forms
