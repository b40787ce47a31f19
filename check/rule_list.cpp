/*
 * Gathers the check's rules, each defined in its own unit, into one list and runs them over a
 * shared Context. ruleList builds a vector of the rules' addresses on its first call and returns
 * the same vector afterwards; runRules calls each rule's run in that order.
 */
#include "check/rule_list.h"

#include "check/context.h"

namespace tagwright::check {

// Ids are stable once published: add rules, never rename or reuse an id.
const std::vector<const Rule*>& ruleList() {
  // A function-local static is built once on first use. It holds only addresses, so building it
  // does not depend on the order in which the rule objects are initialized.
  static const std::vector<const Rule*> list = {
      &rules::emptyTagName,
      &rules::noEnd,
      &rules::forgottenSlash,
      &rules::closerMismatch,
      &rules::missingCloser,
      &rules::unknownTag,
      &rules::disabledTag,
      &rules::wrongPage,
      &rules::unreadAttribute,
      &rules::badValue,
      &rules::attributeTextTooLong,
      &rules::bareWord,
      &rules::quoteInValue,
      &rules::typographicQuote,
      &rules::commaList,
      &rules::missingValue,
      &rules::braceInValue,
      &rules::bracketInFunction,
      &rules::fieldOutsideBlock,
      &rules::tagInBlock,
      &rules::gbkBackslash,
      &rules::fieldNameCase,
      &rules::markerCase,
      &rules::rawTagText,
      &rules::emptyFunction,
      &rules::globalName,
      &rules::functionSyntax,
      &rules::undefinedFunction,
      &rules::duplicateAttribute,
      &rules::unfilledField,
      &rules::deadCurrentstyle,
  };
  return list;
}

void runRules(const Context& context) {
  // Every rule gets the same Context, in list order.
  for (const Rule* r : ruleList()) r->run(context);
}

}  // namespace tagwright::check
