// The global tag: the CMS looks the variable up by the name as written.
#include <string>
#include <string_view>

#include "check/context.h"
#include "check/rule_list.h"
#include "check/tag_table.h"

namespace tagwright::check {
namespace {

// Names the CMS never hands to a template (DedeTagParse's GetGlobals).
constexpr std::string_view kBlockedNames[] = {"dbuserpwd", "cfg_dbpwd"};

bool isBlank(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\0' || ch == '\x0B';
}

// The name as GetGlobals trims it.
std::string_view trimmed(std::string_view name) {
  while (!name.empty() && isBlank(name.front())) name.remove_prefix(1);
  while (!name.empty() && isBlank(name.back())) name.remove_suffix(1);
  return name;
}

bool isNameStart(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_' ||
         static_cast<unsigned char>(ch) >= 0x80;
}

bool isNameByte(char ch) {
  return isNameStart(ch) || (ch >= '0' && ch <= '9');
}

// True when `name` can name a PHP variable (PHP also takes bytes from 0x80 on).
bool isVariableName(std::string_view name) {
  if (name.empty() || !isNameStart(name.front())) return false;
  for (char ch : name) {
    if (!isNameByte(ch)) return false;
  }
  return true;
}

// The tag as its author meant it, in the form written (dotted or name=).
std::string corrected(const Context& c, std::size_t k, std::string_view name) {
  bool dotted =
      writtenName(c.text, c.read.tags[k], kDedeMarkers).find('.') != std::string_view::npos;
  std::string shown = c.show(name);
  return dotted ? "{dede:global." + shown + "/}" : "{dede:global name='" + shown + "'/}";
}

void reportBlocked(const Context& c, std::size_t k, const std::string& tag, std::string_view name) {
  std::size_t begin = 0;
  std::size_t end = 0;
  c.nameRange(k, begin, end);
  c.report(rules::globalName, "blocked", begin, end, {tag, c.show(name)});
}

void reportNoVariable(const Context& c, std::size_t k, const std::string& tag,
                      std::string_view name) {
  std::size_t begin = 0;
  std::size_t end = 0;
  c.nameRange(k, begin, end);
  std::string shown = c.show(name);
  std::string_view meant = name;
  while (!meant.empty() && meant.front() == '$') meant.remove_prefix(1);
  if (meant.size() < name.size() && isVariableName(meant)) {
    Finding& f =
        c.report(rules::globalName, "dollar", begin, end, {tag, shown, corrected(c, k, meant)});
    // The dollars lead the name where it is written (after blanks a value may
    // have): remove them there.
    const std::size_t dollars = name.size() - meant.size();
    const std::size_t at = c.text.find('$', begin);
    if (at != std::string_view::npos && at + dollars <= end &&
        c.text.substr(at, dollars) == name.substr(0, dollars)) {
      c.fix(f, true, "去掉 $", "remove the $", {{at, at + dollars, ""}});
    }
    return;
  }
  c.report(rules::globalName, "", begin, end, {tag, shown});
}

}  // namespace

void checkGlobalName(const Context& c) {
  for (std::size_t k = 0; k < c.read.tags.size(); ++k) {
    const reader::ReadTag& tag = c.read.tags[k];
    if (tag.name != "global") continue;
    const TagEntry* entry = findTag(tag.name);
    // Only where DedeTagParse renders it: DedeTemplate compiles the name
    // into code of its own.
    if (entry == nullptr || (entry->engines & c.engines & kTagParseEngines) == 0) continue;
    const auto* value = reader::findAttribute(tag.attributes, "name");
    if (value == nullptr) continue;
    std::string_view name = trimmed(*value);
    std::string shownTag = c.show(c.read.tags[k].start, c.read.tags[k].end);
    bool blocked = false;
    for (std::string_view b : kBlockedNames) blocked = blocked || name == b;
    if (blocked) {
      reportBlocked(c, k, shownTag, name);
    } else if (!isVariableName(name)) {
      reportNoVariable(c, k, shownTag, name);
    }
  }
}

namespace rules {

const Rule globalName{
    "global-name",
    Severity::warning,
    "global 标签的变量名不存在或被禁止：什么也不输出",
    "The global tag names no variable it can give: it prints nothing",
    {{"", "{0}：“{1}”不是 PHP 变量名，CMS 找不到这个变量：什么也不输出",
      "{0}: \"{1}\" is no PHP variable name, so the CMS finds no such variable: it prints nothing"},
     {"dollar", "{0}：CMS 按写下的名字“{1}”查找变量，名字不带 $，找不到：什么也不输出；请写 {2}",
      "{0}: the CMS looks up a variable named \"{1}\" as written, and no name holds the $: it "
      "prints nothing; write {2}"},
     {"blocked", "{0}：CMS 不把 {1}（数据库密码）交给模板，它什么也不输出",
      "{0}: the CMS never hands {1} (the database password) to a template; it prints nothing"}},
    true,
    checkGlobalName};

}  // namespace rules

}  // namespace tagwright::check
