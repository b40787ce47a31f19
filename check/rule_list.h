// The rules of the check, one unit each (defined beside their check in
// rules_*.cpp), and the list that fixes their order.
#pragma once

#include <vector>

#include "check/finding.h"

namespace tagwright::check {

struct Context;

// Every rule in its fixed order.
const std::vector<const Rule*>& ruleList();

// Runs every rule over `context`.
void runRules(const Context& context);

namespace rules {
extern const Rule emptyTagName;
extern const Rule noEnd;
extern const Rule forgottenSlash;
extern const Rule closerMismatch;
extern const Rule missingCloser;
extern const Rule unknownTag;
extern const Rule disabledTag;
extern const Rule wrongPage;
extern const Rule unreadAttribute;
extern const Rule badValue;
extern const Rule attributeTextTooLong;
extern const Rule bareWord;
extern const Rule quoteInValue;
extern const Rule typographicQuote;
extern const Rule commaList;
extern const Rule missingValue;
extern const Rule braceInValue;
extern const Rule bracketInFunction;
extern const Rule fieldOutsideBlock;
extern const Rule tagInBlock;
extern const Rule gbkBackslash;
extern const Rule fieldNameCase;
extern const Rule markerCase;
extern const Rule rawTagText;
extern const Rule emptyFunction;
extern const Rule globalName;
extern const Rule functionSyntax;
extern const Rule undefinedFunction;
extern const Rule duplicateAttribute;
extern const Rule unfilledField;
extern const Rule deadCurrentstyle;
}  // namespace rules

}  // namespace tagwright::check
