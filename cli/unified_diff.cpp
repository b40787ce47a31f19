#include "cli/unified_diff.h"

#include <algorithm>

#include "check/apply_fixes.h"

namespace tagwright::cli {
namespace {

constexpr std::size_t kContext = 3;

// Offsets where the lines of `text` start, and one for the end.
std::vector<std::size_t> lineStarts(std::string_view text) {
  std::vector<std::size_t> starts{0};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && i + 1 < text.size()) starts.push_back(i + 1);
  }
  starts.push_back(text.size());
  return starts;
}

// The line holding byte `offset` (the last line for the end).
std::size_t lineOf(const std::vector<std::size_t>& starts, std::size_t offset) {
  const auto after = std::upper_bound(starts.begin(), starts.end() - 1, offset);
  return static_cast<std::size_t>(after - starts.begin()) - 1;
}

// `text` as diff lines with `mark` before each.
void appendLines(std::string& out, char mark, std::string_view text, charset::Charset charset) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    const bool lineEnd = end != std::string_view::npos;
    end = lineEnd ? end + 1 : text.size();
    out += mark;
    out += charset::toUtf8(text.substr(at, end - at), charset);
    if (!lineEnd) out += "\n\\ No newline at end of file\n";
    at = end;
  }
}

// The lines of `text`, each with its LF.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    end = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(at, end - at));
    at = end;
  }
  return lines;
}

// The changed lines `before` -> `after`: when both have as many lines, each
// run of differing lines as its old lines then its new ones, equal lines as
// context; otherwise all old lines, then all new ones.
void appendChange(std::string& out, std::string_view before, std::string_view after,
                  charset::Charset charset) {
  const std::vector<std::string_view> old = splitLines(before);
  const std::vector<std::string_view> now = splitLines(after);
  if (old.size() != now.size()) {
    appendLines(out, '-', before, charset);
    appendLines(out, '+', after, charset);
    return;
  }
  std::size_t i = 0;
  while (i < old.size()) {
    if (old[i] == now[i]) {
      appendLines(out, ' ', old[i], charset);
      ++i;
      continue;
    }
    std::size_t run = i;
    while (run < old.size() && old[run] != now[run]) ++run;
    for (std::size_t k = i; k < run; ++k) appendLines(out, '-', old[k], charset);
    for (std::size_t k = i; k < run; ++k) appendLines(out, '+', now[k], charset);
    i = run;
  }
}

std::size_t countLines(std::string_view text) {
  if (text.empty()) return 0;
  std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  return text.back() == '\n' ? lines : lines + 1;
}

std::string range(std::size_t first, std::size_t count) {
  // diff -u names an empty range by the line before it.
  return std::to_string(count == 0 ? first - 1 : first) + "," + std::to_string(count);
}

}  // namespace

std::string unifiedDiff(const std::string& path, std::string_view before,
                        const std::vector<check::Edit>& edits, charset::Charset charset) {
  if (edits.empty()) return {};
  const std::vector<std::size_t> starts = lineStarts(before);
  const std::size_t lines = starts.size() - 1;
  std::string out = "--- a/" + path + "\n+++ b/" + path + "\n";
  long shift = 0;  // lines the hunks so far added
  std::size_t k = 0;
  while (k < edits.size()) {
    // One hunk: edits whose lines, with their context, meet.
    std::size_t firstLine = lineOf(starts, edits[k].start);
    std::size_t lastLine =
        lineOf(starts, edits[k].end > edits[k].start ? edits[k].end - 1 : edits[k].start);
    std::size_t next = k + 1;
    while (next < edits.size() && lineOf(starts, edits[next].start) <= lastLine + 2 * kContext) {
      const check::Edit& e = edits[next];
      lastLine = std::max(lastLine, lineOf(starts, e.end > e.start ? e.end - 1 : e.start));
      ++next;
    }
    const std::size_t from = firstLine >= kContext ? firstLine - kContext : 0;
    const std::size_t to = std::min(lines, lastLine + 1 + kContext);  // exclusive
    const std::size_t begin = starts[from];
    const std::size_t end = starts[to];
    std::vector<check::Edit> local(edits.begin() + static_cast<std::ptrdiff_t>(k),
                                   edits.begin() + static_cast<std::ptrdiff_t>(next));
    for (check::Edit& e : local) {
      e.start -= begin;
      e.end -= begin;
    }
    const std::string_view oldText = before.substr(begin, end - begin);
    const std::string newText = check::applyEdits(oldText, local);
    if (newText != oldText) {
      // The lines before and after the changed ones stay as context.
      std::size_t head = 0;
      const std::size_t same = std::min(oldText.size(), newText.size());
      while (head < same && oldText[head] == newText[head]) ++head;
      head = oldText.rfind('\n', head == 0 ? 0 : head - 1);
      head = head == std::string_view::npos || head >= same ? 0 : head + 1;
      std::size_t tail = 0;
      while (tail < same - head &&
             oldText[oldText.size() - 1 - tail] == newText[newText.size() - 1 - tail]) {
        ++tail;
      }
      // Back to a line start in the old text after the change.
      std::size_t oldChangeEnd = oldText.size() - tail;
      const std::size_t lineEnd = oldText.find('\n', oldChangeEnd == 0 ? 0 : oldChangeEnd - 1);
      oldChangeEnd = lineEnd == std::string_view::npos ? oldText.size() : lineEnd + 1;
      const std::size_t tailKept = oldText.size() - oldChangeEnd;
      const std::string_view headText = oldText.substr(0, head);
      const std::string_view oldMiddle = oldText.substr(head, oldChangeEnd - head);
      const std::string_view newMiddle =
          std::string_view(newText).substr(head, newText.size() - tailKept - head);
      const std::string_view tailText = oldText.substr(oldChangeEnd);
      const std::size_t oldCount = countLines(oldText);
      const std::size_t newCount =
          countLines(headText) + countLines(newMiddle) + countLines(tailText);
      out += "@@ -" + range(from + 1, oldCount) + " +" +
             range(static_cast<std::size_t>(static_cast<long>(from) + 1 + shift), newCount) +
             " @@\n";
      appendLines(out, ' ', headText, charset);
      appendChange(out, oldMiddle, newMiddle, charset);
      appendLines(out, ' ', tailText, charset);
      shift += static_cast<long>(newCount) - static_cast<long>(oldCount);
    }
    k = next;
  }
  return out;
}

}  // namespace tagwright::cli
