#include "check/rule_list.h"

#include <algorithm>

#include "check/context.h"

namespace tagwright::check {
namespace {

struct Rule {
  RuleInfo info;
  void (*run)(const Context&);
};

// Ids are stable once published: add rules, never rename or reuse an id.
const Rule kRules[] = {
    {{"empty-tag-name", Severity::error, "标签名为空：其后整个文件不再解析",
      "Empty tag name: the rest of the file is never read"},
     checkEmptyTagName},
    {{"no-end", Severity::error, "标签没有结尾：CMS 报错并停止解析",
      "Tag without an end: the CMS prints an error and stops reading"},
     checkNoEnd},
    {{"forgotten-slash", Severity::error, "单标签少了 /：吞掉后面的文字直到下一个 /}",
      "Single tag without its slash: it swallows the text up to a later /}"},
     checkForgottenSlash},
    {{"closer-mismatch", Severity::error, "结束标签的名字与开始标签不一致（大小写或拼写）",
      "Closer does not match the tag name as written (case or spelling)"},
     checkCloserMismatch},
    {{"missing-closer", Severity::error, "块标签没有结束标签：吞掉后面的文字直到下一个 /}",
      "Block tag without its closer: it swallows the text up to a later /}"},
     checkMissingCloser},
    {{"unknown-tag", Severity::warning, "CMS 没有这个标签：什么也不输出",
      "The CMS has no such tag: it prints nothing"},
     checkUnknownTag},
    {{"disabled-tag", Severity::warning, "标签默认被禁用：什么也不输出",
      "Tag disabled in a stock installation: it prints nothing"},
     checkDisabledTag},
    {{"wrong-page", Severity::warning, "标签在这种页面上什么也不输出",
      "Tag yields nothing on this kind of page"},
     checkWrongPage},
    {{"unread-attribute", Severity::warning, "标签不读取这个属性：被忽略",
      "The tag does not read this attribute: it is ignored"},
     checkUnreadAttribute},
    {{"bad-value", Severity::warning, "属性值不在接受的范围内：被悄悄改用默认值或出错",
      "Value outside the accepted set: silently taken as the default or failing"},
     checkBadValue},
    {{"attribute-text-too-long", Severity::error, "属性文字超过 1024 字节：标签不被解析，原样输出",
      "Attribute text over 1024 bytes: the tag is not read and prints raw"},
     checkAttributeTextTooLong},
    {{"bare-word", Severity::warning, "属性没有值：与下一个属性名连在一起",
      "Attribute without a value: merged into the next name"},
     checkBareWord},
    {{"quote-in-value", Severity::error, "值里有同样的引号：值被提前截断",
      "The value holds its own quote: it ends early"},
     checkQuoteInValue},
    {{"typographic-quote", Severity::warning, "用了中文或弯引号：引号成为值的一部分",
      "Curly or full-width quotes: they become part of the value"},
     checkTypographicQuote},
    {{"comma-list", Severity::warning, "属性之间用了逗号：整串是一个值",
      "Attributes separated by commas: the whole text is one value"},
     checkCommaList},
    {{"missing-value", Severity::warning, "= 后面没有值：取了后面的文字作值",
      "'=' without a value: the text after it becomes the value"},
     checkMissingValue},
    {{"brace-in-value", Severity::error, "{dede:} 的属性值里有 }：属性在此结束",
      "'}' inside a {dede:} value: the attributes end there"},
     checkBraceInValue},
    {{"bracket-in-function", Severity::error, "[field:] 的属性值里有 ]：属性在此结束",
      "']' inside a [field:] value: the attributes end there"},
     checkBracketInFunction},
    {{"field-outside-block", Severity::error, "[field:] 不在任何块标签里：原样输出",
      "[field:] outside any block: it prints raw"},
     checkFieldOutsideBlock},
    {{"tag-in-block", Severity::error, "{dede:} 在非容器块标签里：原样输出",
      "{dede:} inside a block that is not a container: it prints raw"},
     checkTagInBlock},
    {{"gbk-backslash", Severity::error, "GBK 字符的第二字节是 0x5C：被当作反斜杠",
      "GBK character ending in 0x5C: read as a backslash"},
     checkGbkBackslash},
    {{"field-name-case", Severity::warning, "字段名大小写不对：什么也不输出",
      "Field name in the wrong case: it prints nothing"},
     checkFieldNameCase},
    {{"marker-case", Severity::warning, "标签开头大小写不对：不是标签，原样输出",
      "Tag start in the wrong case: no tag, it prints raw"},
     checkMarkerCase},
    {{"raw-tag-text", Severity::error, "标签文字没有被 CMS 解析：原样输出到页面",
      "Tag text the CMS does not read: it reaches the page raw"},
     checkRawTagText},
    {{"empty-function", Severity::warning, "function 的结果为空：什么也不输出",
      "function= gives an empty value: nothing prints"},
     checkEmptyFunction},
    {{"global-name", Severity::warning, "global 标签的变量名不存在或被禁止：什么也不输出",
      "The global tag names no variable it can give: it prints nothing"},
     checkGlobalName},
};

}  // namespace

const std::vector<RuleInfo>& allRules() {
  static const std::vector<RuleInfo> rules = [] {
    std::vector<RuleInfo> out;
    for (const Rule& r : kRules) out.push_back(r.info);
    return out;
  }();
  return rules;
}

const RuleInfo* findRule(std::string_view id) {
  const auto& rules = allRules();
  auto it = std::find_if(rules.begin(), rules.end(), [&](const RuleInfo& r) { return r.id == id; });
  return it == rules.end() ? nullptr : &*it;
}

void runRules(const Context& context) {
  for (const Rule& r : kRules) r.run(context);
}

}  // namespace tagwright::check
