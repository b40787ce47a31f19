// How a field's text or a list's pick becomes a fragment, as tables keyed by
// the fragment they rewrite. Which control feeds which fragment is the UI's
// business.
#pragma once

#include <cstddef>

#include "core/table_view.h"
#include "core/tag_options.h"

namespace tagwright {

using Fragment = Text TagOptions::*;

// How a parameter field's text is spliced between prefix and suffix.
enum class FieldForm {
  plain,          // the text as typed
  doubledNumber,  // toInteger(text) * 2.0 through numberToText
};

// The rule of one of the eleven parameter fields.
struct FieldRule {
  Fragment fragment;
  const char* prefix;
  const char* suffix;  // "" when none
  FieldForm form;
};

// The list-pick rule of one of the six drop-down lists: item index -> value.
struct ListRule {
  Fragment fragment;
  const char* const* values;
  std::size_t count;
};

// The rule that rewrites `fragment`; nullptr when no field or list feeds it.
const FieldRule* findFieldRule(Fragment fragment);
const ListRule* findListRule(Fragment fragment);

// All rules, for start-up checks and tests.
TableView<FieldRule> fieldRules();
TableView<ListRule> listRules();

// The fragment a field's text gives: empty for an empty text, else prefix,
// the text in the rule's form, and suffix.
Text fieldFragment(const FieldRule& rule, const Text& typed);

// Assigns the fragment that `typed` gives to the rule's field of `options`.
void applyFieldRule(const FieldRule& rule, const Text& typed, TagOptions& options);

// A list pick: a matching index assigns its value; any other index (no
// selection, -1) leaves the fragment as it was.
void applyListRule(const ListRule& rule, int index, TagOptions& options);

}  // namespace tagwright
