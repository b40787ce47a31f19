// Rules about tag text that reaches the page as it stands.
#include <algorithm>
#include <string>
#include <vector>

#include "check/context.h"
#include "check/rule_list.h"
#include "check/tag_table.h"

namespace tagwright::check {
namespace {

char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The end of the start marker and name of the tag starting at `at`.
std::size_t startEnd(const Context& c, std::size_t at, const Markers& syntax) {
  return std::min(c.text.size(), at + syntax.start.size() +
                                     writtenNameAt(c.text, at, (syntax).start, syntax).size());
}

// The shown text of the tag starting at `at`: its start marker and name.
std::string startText(const Context& c, std::size_t at, const Markers& syntax) {
  return std::string(syntax.start) + c.show(writtenNameAt(c.text, at, (syntax).start, syntax));
}

const Markers& syntaxOf(const Site& s) {
  return s.marker == Marker::field ? kFieldMarkers : kDedeMarkers;
}

std::string blockText(const Context& c, const Site& s) {
  return "{dede:" + c.show(writtenName(c.text, c.read.tags[s.tag], kDedeMarkers)) + "}";
}

bool isPhpBlank(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\x0B';
}

// True when the [field:] tag at `at` (marker in any case) is one of the
// '|'-separated `names` a container replaces itself: the library looks for
// "[field:NAME" and then slashes or blanks up to "]", ignoring case.
bool replacedField(std::string_view text, std::size_t at, std::string_view names) {
  std::size_t from = at + kFieldMarkers.start.size();
  while (!names.empty()) {
    std::size_t bar = names.find('|');
    std::string_view name = names.substr(0, bar);
    names = bar == std::string_view::npos ? std::string_view() : names.substr(bar + 1);
    if (from > text.size() || text.size() - from < name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) same = lower(text[from + i]) == name[i];
    if (!same) continue;
    std::size_t i = from + name.size();
    while (i < text.size() && (text[i] == '/' || isPhpBlank(text[i]))) ++i;
    if (i < text.size() && text[i] == ']') return true;
  }
  return false;
}

bool replacedByContainer(const Context& c, std::size_t at) {
  return replacedField(c.text, at, c.replacedFields);
}

// True when `at` lies in the inner text of a container of this text that
// replaces the [field:] tag there itself.
bool inReplacingContainer(const Context& c, std::size_t at) {
  for (std::size_t k = 0; k < c.read.tags.size(); ++k) {
    const TagExtent& t = c.read.tags[k];
    if (at <= t.attributeEnd || at >= t.contentEnd) continue;
    const TagEntry* entry = findTag(c.read.tags[k].name);
    if (entry != nullptr && replacedField(c.text, at, entry->replacedFields)) return true;
  }
  return false;
}

}  // namespace

void checkAttributeTextTooLong(const Context& c) {
  for (const Site& s : c.sites) {
    if (s.place != Place::unread || s.why != UnreadWhy::tooLong) continue;
    c.report(rules::attributeTextTooLong, "", s.offset, startEnd(c, s.offset, syntaxOf(s)),
             {startText(c, s.offset, syntaxOf(s)), std::to_string(s.collapsedLength)});
  }
}

void checkFieldOutsideBlock(const Context& c) {
  // A text holding no {dede:} tag at all may be a block's pattern, such as
  // the CMS's system templates that libraries load as their default inner
  // text: the block reads its [field:] tags.
  if (!c.insideContainer && c.read.tags.empty()) return;
  for (const Site& s : c.sites) {
    if (s.marker != Marker::field || s.place != Place::outside) continue;
    if (replacedByContainer(c, s.offset)) continue;
    c.report(rules::fieldOutsideBlock, "", s.offset, startEnd(c, s.offset, kFieldMarkers),
             {startText(c, s.offset, kFieldMarkers)});
  }
}

void checkTagInBlock(const Context& c) {
  for (const Site& s : c.sites) {
    if (s.marker != Marker::open || s.place != Place::inBlock) continue;
    Finding& f = c.report(rules::tagInBlock, "", s.offset, startEnd(c, s.offset, kDedeMarkers),
                          {startText(c, s.offset, kDedeMarkers), blockText(c, s)});
    c.relate(f, c.read.tags[s.tag].start, c.read.tags[s.tag].openingEnd(), "它所在的块标签",
             "the block it stands in");
  }
}

void checkMarkerCase(const Context& c) {
  if (c.insideContainer) return;  // the whole template was scanned already
  static constexpr std::string_view kMarkers[] = {kDedeMarkers.start, kDedeMarkers.closer,
                                                  kFieldMarkers.start, kFieldMarkers.closer};
  const std::string_view text = c.text;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{' && text[i] != '[') continue;
    for (std::string_view marker : kMarkers) {
      if (marker[0] != text[i] || text.size() - i < marker.size()) continue;
      std::string_view here = text.substr(i, marker.size());
      if (here == marker) break;
      bool same = true;
      for (std::size_t j = 0; j < marker.size() && same; ++j) same = lower(here[j]) == marker[j];
      if (!same) continue;
      if (marker[0] == '[' && inReplacingContainer(c, i)) break;
      Finding& f = c.report(rules::markerCase, "", i, i + marker.size(),
                            {c.show(here), std::string(marker)});
      c.fix(f, true, "写成 " + std::string(marker), "write " + std::string(marker),
            {{i, i + marker.size(), std::string(marker)}});
      break;
    }
  }
}

void checkRawTagText(const Context& c) {
  // Blocks holding a {dede:} tag: a closer in them is reported with that tag.
  std::vector<bool> holdsTag(c.read.tags.size(), false);
  for (const Site& s : c.sites) {
    if (s.marker == Marker::open && s.place == Place::inBlock) holdsTag[s.tag] = true;
  }
  for (std::size_t i = 0; i < c.sites.size(); ++i) {
    const Site& s = c.sites[i];
    std::string shown = startText(c, s.offset, syntaxOf(s));
    std::size_t end = startEnd(c, s.offset, syntaxOf(s));
    if (s.marker == Marker::closer) {
      std::string_view name = writtenNameAt(c.text, s.offset, kDedeMarkers.closer, kDedeMarkers);
      shown = "{/dede:" + c.show(name) + "}";
      end = std::min(c.text.size(), s.offset + kDedeMarkers.closer.size() + name.size() + 1);
    }
    std::string_view key;
    std::vector<Argument> arguments{shown};
    if (s.place == Place::shortSource) {
      key = "shortSource";
      arguments.emplace_back(std::to_string(c.text.size()));
    } else if (s.place == Place::afterStop && s.why == UnreadWhy::shortInner) {
      key = "shortInner";
      arguments.emplace_back(blockText(c, s));
    } else if (s.place == Place::afterStop && s.stopsHere && s.why == UnreadWhy::emptyName) {
      key = "fieldEmptyName";
    } else if (s.place == Place::afterStop && s.stopsHere && s.why == UnreadWhy::noEnd) {
      key = "fieldNoEnd";
    } else if (s.place == Place::unread && s.why != UnreadWhy::tooLong) {
      key = s.why == UnreadWhy::emptyName ? "dotName" : "unread";
    } else if (s.marker == Marker::closer &&
               (s.place == Place::outside || s.place == Place::inBlock)) {
      if (s.place == Place::inBlock && holdsTag[s.tag]) continue;
      const TagEntry* entry =
          findTag(writtenNameAt(c.text, s.offset, kDedeMarkers.closer, kDedeMarkers));
      if (entry != nullptr && !readByTagParse(*entry, c.engines)) continue;
      key = "strayCloser";
    } else {
      continue;
    }
    c.report(rules::rawTagText, key, s.offset, end, std::move(arguments));
  }
}

namespace rules {

const Rule attributeTextTooLong{
    "attribute-text-too-long",
    Severity::error,
    "属性文字超过 1024 字节：标签不被解析，原样输出",
    "Attribute text over 1024 bytes: the tag is not read and prints raw",
    {{"", "{0} 的属性文字合并空白后有 {1} 字节，超过 CMS 读取的 1024 字节：标签被丢弃，原样输出",
      "The attribute text of {0} is {1} bytes after collapsing blanks, over the 1024 the CMS "
      "reads: the tag is dropped and prints raw"}},
    false,
    checkAttributeTextTooLong};

const Rule fieldOutsideBlock{
    "field-outside-block",
    Severity::error,
    "[field:] 不在任何块标签里：原样输出",
    "[field:] outside any block: it prints raw",
    {{"", "{0} 不在任何块标签（如 {dede:arclist}）的内部文字里：CMS 不解析它，原样输出",
      "{0} stands outside any block (such as {dede:arclist}): the CMS does not read it and it "
      "prints raw"}},
    false,
    checkFieldOutsideBlock};

const Rule tagInBlock{
    "tag-in-block",
    Severity::error,
    "{dede:} 在非容器块标签里：原样输出",
    "{dede:} inside a block that is not a container: it prints raw",
    {{"",
      "{0} 在 {1} 的内部文字里：{1} 只解析 [field:] 标签，它原样输出；请用 [field:…/] 或把它移到块外",
      "{0} stands in the inner text of {1}, which reads only [field:] tags: it prints raw; use "
      "[field:…/] or move it out of the block"}},
    false,
    checkTagInBlock};

const Rule markerCase{
    "marker-case",
    Severity::warning,
    "标签开头大小写不对：不是标签，原样输出",
    "Tag start in the wrong case: no tag, it prints raw",
    {{"", "{0} 不是标签开头：CMS 只认小写的 {1}，这段文字原样输出",
      "{0} starts no tag: the CMS knows only lower-case {1}, so this prints raw"}},
    true,
    checkMarkerCase};

const Rule rawTagText{
    "raw-tag-text",
    Severity::error,
    "标签文字没有被 CMS 解析：原样输出到页面",
    "Tag text the CMS does not read: it reaches the page raw",
    {{"unread", "{0} 原样输出到页面：CMS 没有解析它",
      "{0} reaches the page raw: the CMS does not register it"},
     {"shortSource", "{0} 原样输出到页面：整个模板只有 {1} 字节：CMS 从不解析 9 字节或更短的文字",
      "{0} reaches the page raw: the whole text is {1} bytes: the CMS never reads a text of 9 "
      "bytes or less"},
     {"shortInner",
      "{0} 原样输出到页面：{1} 的内部文字（去掉首尾空白）不超过 10 字节：CMS 不从中解析 [field:]",
      "{0} reaches the page raw: the inner text of {1} (trimmed) is 10 bytes or less: the CMS "
      "reads no [field:] in it; add a blank inside the tag, e.g. [field:c /]"},
     {"fieldEmptyName",
      "{0} 原样输出到页面：[field: 后没有字段名：CMS 在此停止解析这个块里的 [field:]，其后的都原样输出",
      "{0} reaches the page raw: '[field:' with no name: the CMS stops reading [field:] tags of "
      "this block here, and the rest of them print raw"},
     {"fieldNoEnd",
      "{0} 原样输出到页面：其后既没有 /] 也没有 [/field:…]：CMS 输出“Tag Character postion … Error！”并停止解析这个块里的 [field:]",
      "{0} reaches the page raw: neither '/]' nor its [/field:…] follows: the CMS prints \"Tag "
      "Character postion … Error！\" and stops reading [field:] tags of this block"},
     {"dotName", "{0} 原样输出到页面：标签名以“.”开头，CMS 读不出标签名，不解析它",
      "{0} reaches the page raw: the tag name starts with '.', so the CMS reads no name and "
      "drops the tag"},
     {"strayCloser", "{0} 原样输出到页面：没有与之对应的开始标签",
      "{0} reaches the page raw: no open tag matches it"}},
    false,
    checkRawTagText};

}  // namespace rules

}  // namespace tagwright::check
