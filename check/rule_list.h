// The rules of the check: each one a function over a Context, with its
// fixed description.
#pragma once

#include <string_view>

#include "check/checker.h"

namespace tagwright::check {

struct Context;

// The description of rule `id` (which must exist).
const RuleInfo* findRule(std::string_view id);

// Runs every rule over `context`.
void runRules(const Context& context);

// The rules, one function each (rules_*.cpp).
void checkEmptyTagName(const Context& c);
void checkNoEnd(const Context& c);
void checkForgottenSlash(const Context& c);
void checkCloserMismatch(const Context& c);
void checkMissingCloser(const Context& c);
void checkUnknownTag(const Context& c);
void checkDisabledTag(const Context& c);
void checkWrongPage(const Context& c);
void checkUnreadAttribute(const Context& c);
void checkBadValue(const Context& c);
void checkAttributeTextTooLong(const Context& c);
void checkBareWord(const Context& c);
void checkQuoteInValue(const Context& c);
void checkTypographicQuote(const Context& c);
void checkCommaList(const Context& c);
void checkMissingValue(const Context& c);
void checkBraceInValue(const Context& c);
void checkBracketInFunction(const Context& c);
void checkFieldOutsideBlock(const Context& c);
void checkTagInBlock(const Context& c);
void checkGbkBackslash(const Context& c);
void checkFieldNameCase(const Context& c);
void checkMarkerCase(const Context& c);
void checkRawTagText(const Context& c);
void checkEmptyFunction(const Context& c);
void checkGlobalName(const Context& c);

}  // namespace tagwright::check
