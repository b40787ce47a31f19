// Rules that kill a page or leave part of it empty where the CMS's own code
// decides: functions that function= calls, its PHP, attributes given twice,
// [field:] names no library fills, and currentstyle the channel tags cannot
// use. What a site's own code (--site) defines or fills is taken into account.
#include <algorithm>
#include <string>
#include <vector>

#include "check/cms_version.h"
#include "check/context.h"
#include "check/php_expression.h"
#include "check/php_function_table.h"
#include "check/rule_list.h"
#include "check/site_view.h"
#include "check/tag_fields.h"
#include "check/tag_table.h"
#include "check/tag_text.h"

namespace tagwright::check {
namespace {

// Used in checkBlockFields to start a finding just past this marker, on the field's name.
constexpr std::size_t kFieldMarkerLength = 7;  // "[field:"

// The attribute tokens of a field, as the CMS's grammar reads them, with
// where they stand.
Tokens fieldTokens(const Context& c, const reader::FieldTag& f) {
  // Reads with the field markers, so the tokens are those between "[field:" and its close;
  // checkFunction uses their offsets directly as report ranges in c.text.
  return attributeTokens(c.text, f, kFieldMarkers);
}

// These four accessors give the half-open spans of a token's name and value that findings, related
// spans and fixes point at.
std::size_t nameBegin(const AttributeToken& t) {
  return t.nameStart;
}
std::size_t nameEnd(const AttributeToken& t) {
  return t.nameEnd;
}
std::size_t valueBegin(const AttributeToken& t) {
  return t.valueStart;
}
std::size_t valueEnd(const AttributeToken& t) {
  return t.valueEnd;
}

// The last token named `name` (the one whose value the CMS keeps).
const AttributeToken* lastToken(const Tokens& tokens, std::string_view name) {
  // Only tokens written with '=' count, so a bare word with the same name never becomes the kept
  // one; with no match the result is null.
  const AttributeToken* found = nullptr;
  for (const AttributeToken& t : tokens) {
    if (t.hasEquals && t.name == name) found = &t;
  }
  return found;
}

// Folds only ASCII A to Z and leaves every other byte, UTF-8 included, as it is; site function
// names, patched-library words and addfields items are all compared in this form.
std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& ch : out) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return out;
}

// True only for a non-empty name made of lower-case ASCII letters, digits, '_' and '-';
// checkDuplicateAttribute passes over any other name, including one with an upper-case letter.
bool isPlainName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '-';
  });
}

// Gives the opening as the page wrote it, for example "{dede:arclist}", with the name passed
// through c.show for the messages.
std::string shownTag(const Context& c, std::size_t k) {
  return "{dede:" + c.show(writtenName(c.text, c.read.tags[k], kDedeMarkers)) + "}";
}

// --- function= ---------------------------------------------------------

const char* errorZh(PhpError e) {
  // Gives the reason shown as {2} of function-syntax. PhpError::none falls through to the empty
  // string, but checkFunction calls this only when there is an error.
  switch (e) {
    case PhpError::openString:
      return "引号没有闭合";
    case PhpError::openBracket:
      return "括号没有闭合";
    case PhpError::strayBracket:
      return "多了一个右括号或括号不配对";
    case PhpError::unexpected:
      return "两个操作数之间少了运算符或逗号";
    case PhpError::endsInOperator:
      return "以运算符或逗号结尾";
    case PhpError::none:
      break;
  }
  return "";
}

// The English twin of errorZh, case for case; the two are paired into one Argument.
const char* errorEn(PhpError e) {
  switch (e) {
    case PhpError::openString:
      return "a quote that nothing closes";
    case PhpError::openBracket:
      return "a bracket that nothing closes";
    case PhpError::strayBracket:
      return "a closing bracket without its opener";
    case PhpError::unexpected:
      return "two operands without an operator or comma between them";
    case PhpError::endsInOperator:
      return "it ends with an operator or a comma";
    case PhpError::none:
      break;
  }
  return "";
}

// The releases of the CMS (or the site) that define `name`: kAllVersions for
// PHP's own functions and the site's.
unsigned definedIn(const Context& c, const std::string& name) {
  // The result is a bit set of releases. PHP's own names are looked up as written, while the
  // site's set is searched by the lowered name.
  if (isPhpFunction(name)) return kAllVersions;
  if (c.site != nullptr && c.site->functions.count(lowered(name)) != 0) return kAllVersions;
  return cmsFunctionVersions(name);
}

// Checks the function= value of one tag or field: its PHP (`syntax`) or the
// functions it calls.
void checkFunction(const Context& c, const Tokens& tokens, const std::string& tag, bool syntax) {
  // Only the value the CMS keeps counts, and an absent or empty value has nothing to run.
  const AttributeToken* token = lastToken(tokens, "function");
  if (token == nullptr || token->value.empty()) return;
  const PhpExpression e = readPhpExpression(token->value);
  // Offsets in the stored value are offsets in the text when the CMS stored
  // the value byte for byte (no blanks collapsed, no \] turned into ]).
  const bool exact = valueEnd(*token) - valueBegin(*token) == token->value.size();
  // Fills [b, en) for a finding. With exact offsets it marks the spot itself, at least one byte
  // wide and clipped at the value's end; otherwise it marks the whole value. For example, a value
  // starting at 100 with a call to "foo" at offset 4 gives [104, 107).
  const auto at = [&](std::size_t offset, std::size_t length, std::size_t& b, std::size_t& en) {
    if (exact) {
      b = valueBegin(*token) + offset;
      en = std::min(b + std::max<std::size_t>(length, 1), valueEnd(*token));
    } else {
      b = valueBegin(*token);
      en = valueEnd(*token);
    }
  };
  std::size_t b = 0;
  std::size_t en = 0;
  if (e.error != PhpError::none) {
    if (!syntax) return;  // told by function-syntax
    // Marks the single byte at the parser's error offset, or the whole value when the offsets are
    // not exact.
    at(e.errorOffset, 1, b, en);
    c.report(rules::functionSyntax, "", b, en,
             {tag, c.show(token->value), Argument(errorZh(e.error), errorEn(e.error))});
    return;
  }
  // The syntax pass ends here; only the undefined-function pass goes on to the calls.
  if (syntax) return;
  for (const PhpCall& call : e.calls) {
    const unsigned where = definedIn(c, call.name);
    // Skipped when every selected release defines the name. With c.versions = 0b0111 and where =
    // 0b0011, the name is partly defined and the "versions" message lists the releases in 0b0100.
    // With where = 0, the plain or "site" message is used.
    if ((where & c.versions) == c.versions) continue;
    at(call.offset, call.name.size(), b, en);
    // The "site" variant only adds that the site's own code was searched as well.
    const bool site = c.site != nullptr;
    if (where & c.versions) {
      c.report(rules::undefinedFunction, "versions", b, en,
               {tag, call.name, versionList(c.versions & ~where)});
    } else {
      c.report(rules::undefinedFunction, site ? "site" : "", b, en, {tag, call.name});
    }
  }
}

// --- [field:] names ----------------------------------------------------------

std::vector<std::string> commaItems(std::string_view value) {
  // Splits on commas, folds case, trims blanks at both ends and drops empty items: "Body, ,x,"
  // gives {"body", "x"}, and an empty value gives none. The loop runs while begin <= size so that
  // the text after the last comma is still read.
  std::vector<std::string> items;
  std::size_t begin = 0;
  while (begin <= value.size()) {
    std::size_t end = value.find(',', begin);
    if (end == std::string_view::npos) end = value.size();
    std::string item = lowered(value.substr(begin, end - begin));
    // An item of only blanks is cleared here because find_first_not_of gives npos.
    // find_last_not_of then gives npos too, and npos + 1 wraps to 0, so the second erase leaves
    // the item empty.
    item.erase(0, item.find_first_not_of(" \t\r\n"));
    item.erase(item.find_last_not_of(" \t\r\n") + 1);
    if (!item.empty()) items.push_back(item);
    begin = end + 1;
  }
  return items;
}

// An attribute counts as set only when it is present, non-empty and not "0", so channelid='0' is
// treated as absent.
bool isSet(const std::string_view* value) {
  return value != nullptr && !value->empty() && *value != "0";
}

void checkBlockFields(const Context& c, std::size_t k) {
  const reader::ReadTag& tag = c.read.tags[k];
  const TagEntry* entry = findTag(tag.name);
  // Only known tags that a taglib engine of this page renders are checked, and an alias is checked
  // against the library it stands for.
  if (entry == nullptr || (entry->engines & c.engines & kTagLibEngines) == 0) return;
  const std::string_view library = entry->aliasOf.empty() ? entry->name : entry->aliasOf;
  const FilledFields* filled = filledFields(library);
  if (filled == nullptr) return;
  const SiteLibrary* patched = patchedLibrary(c, library);
  std::vector<std::string> added;
  bool joined = false;
  // addfields and channelid are read only for libraries that take addfields; otherwise added stays
  // empty and joined stays false.
  if (filled->addFields) {
    const std::string_view* addfields = reader::findAttribute(tag.attributes, "addfields");
    if (addfields != nullptr) added = commaItems(*addfields);
    joined = isSet(reader::findAttribute(tag.attributes, "channelid"));
  }
  for (const reader::FieldTag& f : tag.fields) {
    const std::string_view name = f.name;
    // Passed over: unnamed fields, engine fields, and those the stock library fills; the next
    // lines also skip fields with a runphp attribute and fields the site's patched library
    // selects.
    if (name.empty() || isEngineField(name) || fills(*filled, name)) continue;
    if (reader::findAttribute(f.attributes, "runphp") != nullptr) continue;
    if (patched != nullptr && (patched->selectsAll || patched->words.count(lowered(name)) != 0)) {
      continue;
    }
    const bool inAdded = std::find(added.begin(), added.end(), lowered(name)) != added.end();
    // A name in addfields is filled only when channelid is set as well; either one alone still
    // falls through to the "addon" report.
    if (inAdded && joined) continue;
    // The finding covers the name right after "[field:", clipped at the field's end: a field
    // starting at 50 and named "title" gives [57, 62).
    const std::size_t b = f.start + kFieldMarkerLength;
    const std::size_t en = std::min<std::size_t>(b + name.size(), f.end);
    const std::string shown = shownTag(c, k);
    // Names given in addfields, or known as addon columns, get the addon message, which says both
    // attributes are needed. The rest get the plain message, or the patched one, which names the
    // site library's path as {2}.
    if (filled->addFields && (inAdded || isAddonColumn(name))) {
      c.report(rules::unfilledField, "addon", b, en, {shown, c.show(name)});
    } else {
      c.report(rules::unfilledField, patched != nullptr ? "patched" : "", b, en,
               {shown, c.show(name), patched != nullptr ? patched->path : std::string()});
    }
  }
}

void checkArticleField(const Context& c, std::size_t k) {
  const reader::ReadTag& tag = c.read.tags[k];
  // Only for a page whose engine set is exactly the article engine; a page with more engines is
  // skipped.
  if (tag.name != "field" || c.engines != kArticleEngine) return;
  const std::string_view* name = reader::findAttribute(tag.attributes, "name");
  // Only names listed as missing on article pages are reported; the finding covers the tag's name
  // as c.nameRange gives it.
  if (name == nullptr || !isMissingOnArticlePage(*name)) return;
  std::size_t b = 0;
  std::size_t en = 0;
  c.nameRange(k, b, en);
  c.report(rules::unfilledField, "article", b, en, {c.show(*name)});
}

// {dede:field.currentstyle/} in channelartlist's inner template: PartView
// fills the column's own fields and typeurl, no currentstyle.
void checkContainerCurrentstyle(const Context& c, std::size_t k) {
  const reader::ReadTag& tag = c.read.tags[k];
  // Nothing to check when there is no inner text, or when the site's own channelartlist names
  // currentstyle.
  if (tag.name != "channelartlist" || tag.inner.empty()) return;
  if (const SiteLibrary* patched = patchedLibrary(c, "channelartlist")) {
    if (patched->words.count("currentstyle") != 0) return;
  }
  // tag.inner is a view into c.text, so the pointer difference is where the inner text starts. The
  // inner template is read on its own, with offsets relative to that start, so innerBegin is added
  // to each offset.
  const std::size_t innerBegin = static_cast<std::size_t>(tag.inner.data() - c.text.data());
  const reader::ReadResult inner = reader::readTemplate(tag.inner);
  for (const reader::ReadTag& t : inner.tags) {
    if (t.name != "field") continue;
    const std::string_view* name = reader::findAttribute(t.attributes, "name");
    if (name == nullptr || *name != "currentstyle") continue;
    const std::size_t b = innerBegin + t.start;
    c.report(rules::unfilledField, "container", b, innerBegin + t.end, {shownTag(c, k)});
  }
}

// Runs checkFunction over every function= value the CMS evaluates: a tag's
// where DedeTagParse's engines render it (DedeTemplate compiles function=
// into code of its own), and every field's.
void checkFunctions(const Context& c, bool syntax) {
  for (std::size_t k = 0; k < c.read.tags.size(); ++k) {
    const reader::ReadTag& tag = c.read.tags[k];
    const TagEntry* entry = findTag(tag.name);
    // The set of this page's engines that render the tag; it is empty for an unknown tag.
    const unsigned here = entry != nullptr ? entry->engines & c.engines : 0;
    // A value cut by a close is told once, by brace-in-value or
    // bracket-in-function: what is left of it is no PHP to judge.
    if (here != 0 && (here & kTagParseEngines) != 0 &&
        reader::findAttribute(tag.attributes, "function") != nullptr) {
      const Tokens& tokens = c.tokens(k);
      if (!closeCutsValue(c.text, tag, tokens, kDedeMarkers)) {
        checkFunction(c, tokens, shownTag(c, k), syntax);
      }
    }
    for (const reader::FieldTag& f : tag.fields) {
      // The tokens are read only for a field that has a function.
      if (reader::findAttribute(f.attributes, "function") == nullptr) continue;
      // Read fresh for each field, since c.tokens is indexed by tag.
      const Tokens tokensOfField = fieldTokens(c, f);
      if (closeCutsValue(c.text, f, tokensOfField, kFieldMarkers)) continue;
      // A field is named in the messages as "[field:name]".
      checkFunction(c, tokensOfField, "[field:" + c.show(f.name) + "]", syntax);
    }
  }
}

}  // namespace

// Both rules walk the same values. The syntax pass reports only parse errors and the other pass
// only calls, so a single value never gets both findings.
void checkFunctionSyntax(const Context& c) {
  checkFunctions(c, true);
}

void checkUndefinedFunction(const Context& c) {
  checkFunctions(c, false);
}

void checkDuplicateAttribute(const Context& c) {
  for (std::size_t k = 0; k < c.read.tags.size(); ++k) {
    const Tokens& tokens = c.tokens(k);
    // Every token written with '=' and a plain name is compared with the last token of that name.
    // A name given three times yields two findings, and each points at the third.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      const AttributeToken& t = tokens[i];
      if (!t.hasEquals || !isPlainName(t.name)) continue;
      const AttributeToken* kept = lastToken(tokens, t.name);
      if (kept == &t) continue;
      // Report each earlier one once, against the one the CMS keeps.
      Finding& f = c.report(rules::duplicateAttribute, "", nameBegin(t), nameEnd(t),
                            {shownTag(c, k), c.show(t.name), c.show(kept->value), c.show(t.value)});
      // The removal runs from the name to past the blanks and tabs after the token, so deleting
      // the first of "a='1' b='2'" leaves no double blank.
      std::size_t cut = t.end;
      while (cut < c.text.size() && (c.text[cut] == ' ' || c.text[cut] == '\t')) ++cut;
      c.fix(f, false, "删掉被覆盖的 " + c.show(t.name), "remove the overridden " + c.show(t.name),
            {{nameBegin(t), cut, ""}});
      // The related span is the kept token's name, where the surviving value stands.
      c.relate(f, nameBegin(*kept), nameEnd(*kept), "CMS 保留的值", "the value the CMS keeps");
    }
  }
}

void checkUnfilledField(const Context& c) {
  // Runs the three field checks on each tag in order; each one decides for itself whether the tag
  // concerns it.
  for (std::size_t k = 0; k < c.read.tags.size(); ++k) {
    checkBlockFields(c, k);
    checkArticleField(c, k);
    checkContainerCurrentstyle(c, k);
  }
}

void checkDeadCurrentstyle(const Context& c) {
  // The whole rule is off when the site ships its own channel library.
  if (patchedLibrary(c, "channel") != nullptr) return;
  for (std::size_t k = 0; k < c.read.tags.size(); ++k) {
    const reader::ReadTag& tag = c.read.tags[k];
    if (tag.name != "channel") continue;
    const std::string_view* typeid_ = reader::findAttribute(tag.attributes, "typeid");
    const std::string_view* type = reader::findAttribute(tag.attributes, "type");
    const std::string_view* style = reader::findAttribute(tag.attributes, "currentstyle");
    // Needs a set typeid and a non-empty currentstyle; the next line skips any type other than
    // absent, empty, "son" or "sun", such as "top".
    if (!isSet(typeid_) || style == nullptr || style->empty()) continue;
    if (type != nullptr && !type->empty() && *type != "son" && *type != "sun") continue;
    const Tokens& tokens = c.tokens(k);
    const AttributeToken* token = lastToken(tokens, "currentstyle");
    // The finding covers the name of the currentstyle token that counts, or the whole opening tag
    // when no token with '=' carries it.
    const std::size_t b = token != nullptr ? nameBegin(*token) : tag.start;
    const std::size_t en = token != nullptr ? nameEnd(*token) : tag.openingEnd();
    c.report(rules::deadCurrentstyle, "", b, en, {shownTag(c, k), c.show(*typeid_)});
  }
}

namespace rules {

// Fields in order: id, severity, Chinese and English summaries, message variants keyed by the
// second argument of c.report with {n} filled from the arguments in order, then a flag and the
// check to run.
const Rule functionSyntax{
    "function-syntax",
    Severity::error,
    "function 不是合法的 PHP：PHP 7 起整页出错",
    "function= is no valid PHP: from PHP 7 on the page dies",
    {{"",
      "{0} 的 function=\"{1}\" 不是合法的 PHP（{2}）：CMS 用 eval 执行它，PHP 7 及以后整页因 ParseError 而中止，PHP 5 下这里什么也不输出",
      "function=\"{1}\" of {0} is no valid PHP ({2}): the CMS runs it with eval, so from PHP 7 "
      "on the page dies with a ParseError, and on PHP 5 it prints nothing"}},
    false,
    checkFunctionSyntax};

// The keys "", "site" and "versions" match those that checkFunction passes; {2} is the list of
// releases that lack the function.
const Rule undefinedFunction{
    "undefined-function",
    Severity::error,
    "function 调用了没有定义的函数：整页出错",
    "function= calls a function nobody defines: the page dies",
    {{"",
      "{0} 的 function 调用了 {1}()，PHP 和 CMS 都没有定义它：页面因“Call to undefined function {1}()”而中止",
      "{0} calls {1}() in function=, which neither PHP nor the CMS defines: the page dies with "
      "\"Call to undefined function {1}()\""},
     {"site",
      "{0} 的 function 调用了 {1}()，PHP、CMS 和网站自己的代码都没有定义它：页面因“Call to undefined function {1}()”而中止",
      "{0} calls {1}() in function=, which neither PHP, the CMS nor the site's own code defines: "
      "the page dies with \"Call to undefined function {1}()\""},
     {"versions", "{0} 的 function 调用了 {1}()，{2} 没有定义它：在这些版本中页面中止",
      "{0} calls {1}() in function=, which {2} does not define: there the page dies"}},
    false,
    checkUndefinedFunction};

// {2} is the kept value and {3} the dropped one, in the order checkDuplicateAttribute passes them.
const Rule duplicateAttribute{
    "duplicate-attribute",
    Severity::warning,
    "同一个属性写了两次：只有最后一个有效",
    "An attribute given twice: only the last counts",
    {{"", "{0} 把 {1} 写了两次：CMS 悄悄保留最后的“{2}”，丢掉这里的“{3}”",
      "{0} gives {1} twice: the CMS silently keeps the last value, \"{2}\", and drops \"{3}\" "
      "here"}},
    true,
    checkDuplicateAttribute};

// "", "patched" and "addon" come from checkBlockFields, "article" from checkArticleField, and
// "container" from checkContainerCurrentstyle; in "article", {0} is the field name rather than the
// tag.
const Rule unfilledField{
    "unfilled-field",
    Severity::warning,
    "字段名是标签从不填写的：什么也不输出",
    "A field no tag fills: it prints nothing",
    {{"", "{0} 从不填写 [field:{1}]：它什么也不输出",
      "{0} never fills [field:{1}]: it prints nothing"},
     {"patched", "{0} 的库（{2}）是网站自己改过的，其中也没有 {1}：[field:{1}] 什么也不输出",
      "{0}: the site's own copy of its library ({2}) does not name {1} either: [field:{1}] prints "
      "nothing"},
     {"addon",
      "{0} 只有同时写了 addfields='{1}' 和 channelid 才会从附加表取 {1}：这里 [field:{1}] 什么也不输出",
      "{0} takes {1} from the addon table only with both addfields='{1}' and channelid: here "
      "[field:{1}] prints nothing"},
     {"article",
      "文档页不填写 {dede:field.{0}/}（文档引擎的字段里没有 {0}）：它什么也不输出；栏目网址请用 {dede:type}[field:typelink/]{/dede:type}",
      "Document pages do not fill {dede:field.{0}/} ({0} is not among the document engine's "
      "fields): it prints nothing; for the column's link write {dede:type}[field:typelink/]{/dede:type}"},
     {"container",
      "{0} 的内部模板里 {dede:field.currentstyle/} 什么也不输出：CMS 自带的 channelartlist 不填写 currentstyle",
      "{dede:field.currentstyle/} inside {0} prints nothing: the stock channelartlist fills no "
      "currentstyle"}},
    false,
    checkUnfilledField};

// {1} is the typeid value as checkDeadCurrentstyle passes it.
const Rule deadCurrentstyle{
    "dead-currentstyle",
    Severity::warning,
    "channel 的 currentstyle 永远不会生效",
    "The channel tag's currentstyle never applies",
    {{"",
      "{0} 写了 typeid='{1}' 和 type='son'：它列出 {1} 的子栏目，却拿每个子栏目和 {1} 本身比较，所以 currentstyle 从不标出当前栏目",
      "{0} gives typeid='{1}' with type='son': it lists the children of {1} but compares each "
      "with {1} itself, so currentstyle never marks the current column"}},
    false,
    checkDeadCurrentstyle};

}  // namespace rules

}  // namespace tagwright::check
