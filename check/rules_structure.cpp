// Rules about where tags end: the reader's stops and the tags that run on to
// a later "/}".
#include <algorithm>
#include <string>

#include "check/context.h"
#include "check/rule_list.h"
#include "check/tag_table.h"

namespace tagwright::check {
namespace {

// ASCII-only lower-casing of one byte.
char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Trims spaces only, not tabs or line breaks, then lower-cases: " List " gives "list".
std::string loose(std::string_view name) {
  std::size_t b = 0;
  std::size_t e = name.size();
  while (b < e && name[b] == ' ') ++b;
  while (e > b && name[e - 1] == ' ') --e;
  std::string out(name.substr(b, e - b));
  for (char& ch : out) ch = lower(ch);
  return out;
}

// The first closer in text[from, to) naming `name` when case and blanks are
// ignored (the CMS ignores neither); npos when there is none.
std::size_t findLooseCloser(std::string_view text, std::size_t from, std::size_t to,
                            std::string_view name, const Markers& syntax, std::size_t& closerEnd) {
  // Both sides are compared in loose form, so here "{/dede:List}" matches a search for "list" even
  // though the CMS would not accept it.
  std::string wanted = loose(name);
  std::size_t limit = std::min(to, text.size());
  for (std::size_t at = text.find(syntax.closer, from); at != std::string_view::npos && at < limit;
       at = text.find(syntax.closer, at + 1)) {
    std::size_t nameBegin = at + syntax.closer.size();
    // Stops before substr(nameBegin) would reach the limit; a closer marker at the very end has no
    // name to compare.
    if (nameBegin >= limit) break;
    // The name window is cut at the limit and to kMaxNameLength + 1 bytes, so a close farther away
    // than any name can be long is not taken, and a closer with no close in reach is passed over.
    std::size_t close = text.substr(0, limit)
                            .substr(nameBegin)
                            .substr(0, reader::kMaxNameLength + 1)
                            .find(syntax.close);
    if (close == std::string_view::npos) continue;
    close += nameBegin;
    if (loose(text.substr(nameBegin, close - nameBegin)) == wanted) {
      // closerEnd is just past the one-byte close character.
      closerEnd = close + 1;
      return at;
    }
  }
  return std::string_view::npos;
}

std::string tagText(const Context& c, const TagExtent& t, const Markers& syntax) {
  return std::string(syntax.start) + c.show(writtenName(c.text, t, syntax)) + syntax.close;
}

enum class Unclosed { no, forgottenSlash, mismatch, missingCloser };

// How tag `t` ran on to a later "/}", and where a near-miss closer stands.
Unclosed classify(const Context& c, const TagExtent& t, const TagEntry* entry,
                  const Markers& syntax, std::size_t& closerAt, std::size_t& closerEnd) {
  // Only tags whose end the reader found at a later "/}" are candidates; every other tag is no.
  if (!t.slashEnd || !t.closeFound()) return Unclosed::no;
  // A close inside a quoted value ended the attributes early: that is the
  // fault (brace-in-value, bracket-in-function), not a forgotten end.
  if (closeCutsValue(c.text, t, attributeTokens(c.text, t, syntax), syntax)) return Unclosed::no;
  // The near-miss search runs from just past the opening's close to where the content ends, so
  // only closers inside the swallowed text count.
  closerAt = findLooseCloser(c.text, t.attributeEnd + 1, t.contentEnd,
                             writtenName(c.text, t, syntax), syntax, closerEnd);
  if (closerAt != std::string_view::npos) return Unclosed::mismatch;
  // With no near-miss, an unknown tag or a single tag lacked its slash, and a known block tag
  // lacked its closer. Fields are classified with a null entry, so they are never missingCloser.
  if (entry == nullptr || entry->kind == TagKind::single) return Unclosed::forgottenSlash;
  return Unclosed::missingCloser;
}

std::string number(std::size_t n) {
  return std::to_string(n);
}

// A count for a message: the bare number in Chinese, which takes no plural,
// and the number with its unit in English ("1 byte", "2 bytes").
Argument counted(std::size_t n, const char* one, const char* many) {
  // counted(1, "line", "lines") gives {"1", "1 line"}, and counted(3, ...) gives {"3", "3 lines"}.
  std::string digits = std::to_string(n);
  return {digits, digits + " " + (n == 1 ? one : many)};
}

Argument byteCount(std::size_t n) {
  return counted(n, "byte", "bytes");
}

// Runs `report` for every {dede:} tag and every [field:] of a block whose end
// was classified as `wanted`.
template <typename Report>
void forEachUnclosed(const Context& c, Unclosed wanted, Report report) {
  for (std::size_t k = 0; k < c.read.tags.size(); ++k) {
    const TagExtent& t = c.read.tags[k];
    const TagEntry* entry = findTag(c.read.tags[k].name);
    // Where only DedeTemplate renders the tag, its own reader finds the end
    // (a name stops at '.', so {dede:array.x} ends at {/dede:array}).
    if (entry != nullptr && !readByTagParse(*entry, c.engines)) continue;
    // at and end are filled only on a mismatch; the other reports ignore them.
    std::size_t at = 0;
    std::size_t end = 0;
    if (classify(c, t, entry, kDedeMarkers, at, end) == wanted) report(t, kDedeMarkers, at, end);
    // Fields are examined only inside a known block tag that did not itself run on to a later
    // "/}".
    if (entry == nullptr || entry->kind != TagKind::block || t.slashEnd) continue;
    for (const reader::FieldTag& f : c.read.tags[k].fields) {
      const TagExtent& ft = f;
      if (classify(c, ft, nullptr, kFieldMarkers, at, end) == wanted) {
        report(ft, kFieldMarkers, at, end);
      }
    }
  }
}

}  // namespace

void checkEmptyTagName(const Context& c) {
  // Runs only when the reader stopped at an empty name; at is where it stopped.
  if (c.read.stopped != reader::StopReason::emptyName) return;
  std::size_t at = c.read.stopOffset;
  std::size_t tags = 0;
  for (const Site& s : c.sites) {
    // Counts the open markers found after the stop, which the CMS leaves unparsed.
    if (s.marker == Marker::open && s.place == Place::afterStop && s.offset > at) ++tags;
  }
  Argument rest = byteCount(c.text.size() - at);
  // The line ends from the stop to the end, plus one: two line ends after the stop make three
  // lines.
  Argument lines = counted(countLineEnds(c.text, at, c.text.size()) + 1, "line", "lines");
  c.report(rules::emptyTagName, "", at, at + kDedeMarkers.start.size(),
           {rest, lines, counted(tags, "more tag", "more tags")});
}

void checkNoEnd(const Context& c) {
  if (c.read.stopped != reader::StopReason::noEnd) return;
  std::size_t at = c.read.stopOffset;
  std::string_view written = writtenNameAt(c.text, at, (kDedeMarkers).start, kDedeMarkers);
  std::string name = c.show(written);
  Argument rest = byteCount(c.text.size() - at);
  // The position in the message is offset by c.base; it fills {1}, the position the CMS's own
  // error text shows.
  std::string position = number(c.base + at);
  std::size_t closerEnd = 0;
  // A closer that matches only when case and blanks are ignored turns the finding into the
  // nearCloser variant, with a fix.
  std::size_t closer = findLooseCloser(c.text, at, c.text.size(), written, kDedeMarkers, closerEnd);
  std::size_t nameEnd = at + kDedeMarkers.start.size() + written.size();
  if (closer == std::string_view::npos) {
    c.report(rules::noEnd, "", at, nameEnd, {name, position, rest});
    return;
  }
  Finding& f = c.report(rules::noEnd, "nearCloser", at, nameEnd,
                        {name, position, rest, c.show(closer, closerEnd)});
  c.relate(f, closer, closerEnd, "这个结束标签的名字写法不同",
           "this closer spells the name otherwise");
  // The replacement closer spells the name exactly as the opening does.
  std::string wanted = std::string(kDedeMarkers.closer) + std::string(written) + kDedeMarkers.close;
  c.fix(f, true, "把结束标签写成 " + c.show(wanted), "write the closer as " + c.show(wanted),
        {{closer, closerEnd, wanted}});
}

void checkForgottenSlash(const Context& c) {
  forEachUnclosed(
      c, Unclosed::forgottenSlash,
      [&](const TagExtent& t, const Markers& syntax, std::size_t, std::size_t) {
        // Counts the bytes after the opening's close up to contentEnd: with the close at 20 and
        // contentEnd at 51, that is 30 bytes.
        Argument n = byteCount(t.contentEnd - t.attributeEnd - 1);
        Argument lines = counted(countLineEnds(c.text, t.attributeEnd, t.contentEnd), "line break",
                                 "line breaks");
        // The finding marks the opening's close character, which is where the fix inserts the
        // slash.
        Finding& f = c.report(rules::forgottenSlash, "", t.attributeEnd, t.attributeEnd + 1,
                              {tagText(c, t, syntax), std::string(syntax.slashEnd), n, lines});
        c.relate(f, t.contentEnd, t.end, "CMS 在这里结束这个标签", "the CMS ends the tag here");
        c.fix(f, true, "在 " + std::string(1, syntax.close) + " 前加上 /",
              "add / before " + std::string(1, syntax.close),
              {{t.attributeEnd, t.attributeEnd, "/"}});
      });
}

void checkCloserMismatch(const Context& c) {
  forEachUnclosed(
      c, Unclosed::mismatch,
      [&](const TagExtent& t, const Markers& syntax, std::size_t at, std::size_t end) {
        Argument n = byteCount(t.contentEnd - t.attributeEnd - 1);
        // The finding marks the near-miss closer, and the fix replaces it with one spelled as the
        // opening is.
        Finding& f = c.report(rules::closerMismatch, "", at, end,
                              {c.show(at, end), tagText(c, t, syntax), n});
        c.relate(f, t.start, t.openingEnd(), "它要结束的标签", "the tag it was meant to close");
        std::string wanted =
            std::string(syntax.closer) + std::string(writtenName(c.text, t, syntax)) + syntax.close;
        c.fix(f, true, "把结束标签写成 " + c.show(wanted), "write the closer as " + c.show(wanted),
              {{at, end, wanted}});
      });
}

void checkMissingCloser(const Context& c) {
  forEachUnclosed(
      c, Unclosed::missingCloser,
      [&](const TagExtent& t, const Markers& syntax, std::size_t, std::size_t) {
        std::string closer =
            std::string(syntax.closer) + c.show(writtenName(c.text, t, syntax)) + syntax.close;
        Argument n = byteCount(t.contentEnd - t.attributeEnd - 1);
        Argument lines = counted(countLineEnds(c.text, t.attributeEnd, t.contentEnd), "line break",
                                 "line breaks");
        // The finding marks the whole opening, and the related span shows where the CMS ends the
        // tag instead.
        Finding& f = c.report(rules::missingCloser, "", t.start, t.openingEnd(),
                              {tagText(c, t, syntax), closer, n, lines});
        c.relate(f, t.contentEnd, t.end, "CMS 在这里结束这个标签", "the CMS ends the tag here");
      });
}

namespace rules {

// {0} and {1} come from byteCount and counted, and {2} is the count of open markers after the
// stop.
const Rule emptyTagName{
    "empty-tag-name",
    Severity::error,
    "标签名为空：其后整个文件不再解析",
    "Empty tag name: the rest of the file is never read",
    {{"",
      "“{dede:”后没有标签名：CMS 在此停止解析，其后 {0} 字节（{1} 行）原样输出，其中有 {2} 个标签不被解析",
      "'{dede:' with no name: the CMS stops reading here; the remaining {0} ({1}) "
      "print raw, {2} among them"}},
    false,
    checkEmptyTagName};

// The "nearCloser" variant adds the near-miss closer as {3}.
const Rule noEnd{
    "no-end",
    Severity::error,
    "标签没有结尾：CMS 报错并停止解析",
    "Tag without an end: the CMS prints an error and stops reading",
    {{"",
      "{dede:{0}} 之后既没有 {/dede:{0}} 也没有 /}：CMS 输出“Tag Character postion {1}, '{0}' Error！”并停止解析，其后 {2} 字节原样输出",
      "{dede:{0}} is followed by neither {/dede:{0}} nor '/}': the CMS prints \"Tag Character "
      "postion {1}, '{0}' Error！\" and stops; the remaining {2} print raw"},
     {"nearCloser",
      "{dede:{0}} 之后既没有 {/dede:{0}} 也没有 /}（{3} 不算：名字必须与开始标签写法完全一致）：CMS 输出“Tag Character postion {1}, '{0}' Error！”并停止解析，其后 {2} 字节原样输出",
      "{dede:{0}} is followed by neither {/dede:{0}} nor '/}' ({3} does not count: the name must "
      "match as written): the CMS prints \"Tag Character postion {1}, '{0}' Error！\" and stops; "
      "the remaining {2} print raw"}},
    true,
    checkNoEnd};

const Rule forgottenSlash{
    "forgotten-slash",
    Severity::error,
    "单标签少了 /：吞掉后面的文字直到下一个 /}",
    "Single tag without its slash: it swallows the text up to a later /}",
    {{"",
      "{0} 没有以 {1} 结尾：CMS 把其后 {2} 字节（跨 {3} 个换行）直到下一个 {1} 的文字都当作它的内部文字吞掉",
      "{0} does not end with '{1}': the CMS takes the next {2} ({3}), up to a "
      "later '{1}', as its inner text"}},
    true,
    checkForgottenSlash};

const Rule closerMismatch{
    "closer-mismatch",
    Severity::error,
    "结束标签的名字与开始标签不一致（大小写或拼写）",
    "Closer does not match the tag name as written (case or spelling)",
    {{"",
      "{0} 不能结束 {1}：CMS 按原样（区分大小写）比较名字，于是标签一直延续到后面的 /}，吞掉 {2} 字节",
      "{0} does not close {1}: the CMS compares the name as written, case included, so the tag "
      "runs on to a later '/}', taking {2}"}},
    true,
    checkCloserMismatch};

const Rule missingCloser{
    "missing-closer",
    Severity::error,
    "块标签没有结束标签：吞掉后面的文字直到下一个 /}",
    "Block tag without its closer: it swallows the text up to a later /}",
    {{"", "{0} 没有结束标签 {1}：CMS 在后面的 /} 处结束它，吞掉 {2} 字节（跨 {3} 个换行）",
      "{0} has no closer {1}: the CMS ends it at a later '/}', taking {2} ({3}) into its "
      "inner text"}},
    false,
    checkMissingCloser};

}  // namespace rules

}  // namespace tagwright::check
