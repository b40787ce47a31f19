// lib_feedback: the newest checked comments (dede_feedback, ischeck=1, by id
// descending), each through the block's text with title (the document's
// title cut to titlelen) and msg (the comment as plain text, cut to infolen,
// without quotes and line breaks). A field that is empty for a row keeps
// the value the last row gave it.
#include <algorithm>
#include <cctype>

#include "preview/article_text.h"
#include "preview/lib_query.h"
#include "preview/lib_text.h"
#include "preview/site_charset.h"
#include "preview/tag_libraries.h"
#include "preview/tag_library.h"

namespace tagwright::preview {

namespace {

// templets/system/tag_feedback.htm as V5.7.88 ships it.
constexpr std::string_view kDefaultText =
    "     \t<ul>\r\n"
    "        <li class='fbtitle'>[field:username function=\"(@me=='guest' ? '游客' : @me)\"/] 对 "
    "[field:title/] 的评论：</li>\r\n"
    "        <li class='fbmsg'>&nbsp;&nbsp;<a href=\"plus/feedback.php?aid=[field:aid/]\" "
    "class='fbmsg'>[field:msg /]</a></li>\r\n"
    "     \t</ul>";

// Returns the first index at or after `from` where `word` matches with ASCII case ignored, or npos
// when no match fits before the end of `text`.
std::size_t findNoCase(std::string_view text, std::string_view word, std::size_t from) {
  const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  for (std::size_t k = from; k + word.size() <= text.size(); ++k) {
    bool same = true;
    for (std::size_t m = 0; m < word.size() && same; ++m)
      same = lower(text[k + m]) == lower(word[m]);
    if (same) return k;
  }
  return std::string_view::npos;
}

// Walks every match from `from` onward and keeps the last one, so matches may overlap: for
// "{/quote}x{/quote}" searched from 0, it steps from 0 to 9 and returns 9.
std::size_t rfindNoCase(std::string_view text, std::string_view word, std::size_t from) {
  std::size_t last = std::string_view::npos;
  for (std::size_t at = findNoCase(text, word, from); at != std::string_view::npos;
       at = findNoCase(text, word, at + 1)) {
    last = at;
  }
  return last;
}

// jsTrim($str, $len) of feedback.lib.php.
std::string feedbackJsTrim(std::string_view text, long long length, bool utf8) {
  // preg_replace("/{quote}(.*){\/quote}/is", '', ...): the first {quote} to
  // the last {/quote} after it.
  std::string str(text);
  const std::size_t open = findNoCase(str, "{quote}", 0);
  if (open != std::string::npos) {
    // The search for the closing tag starts past the 7 bytes of "{quote}", and `close + 8` reaches
    // past the 8 bytes of "{/quote}". If no "{/quote}" follows the opening tag, the text is kept
    // whole.
    const std::size_t close = rfindNoCase(str, "{/quote}", open + 7);
    if (close != std::string::npos) str.erase(open, close + 8 - open);
  }
  std::string spaced;
  constexpr std::string_view kBreak = "&lt;br/&gt;";
  // Each escaped break is replaced by one space in a single left-to-right pass. A partial "&lt;br"
  // that is not followed by the rest of the marker is copied byte by byte.
  for (std::size_t at = 0; at < str.size();) {
    if (str.compare(at, kBreak.size(), kBreak) == 0) {
      spaced += ' ';
      at += kBreak.size();
    } else {
      spaced += str[at++];
    }
  }
  // Quotes and CR/LF are removed after the cut, so the result can be shorter than `length`.
  std::string cut = libtext::cnSubstr(spaced, length, utf8);
  cut.erase(std::remove_if(cut.begin(), cut.end(),
                           [](char c) { return c == '\'' || c == '"' || c == '\r' || c == '\n'; }),
            cut.end());
  return cut;
}

}  // namespace

TagValue lib_feedback(Page& page, TagTemplate& tpl, std::size_t i) {
  const std::string row = attributeOr(tpl, i, "row", "12");
  const std::string titlelen = attributeOr(tpl, i, "titlelen", "24");
  const std::string infolen = attributeOr(tpl, i, "infolen", "100");
  std::string text(libtext::phpTrim(tpl.inner(i)));
  // A blank block falls back to the site's own system template first. Only then is the built-in
  // text used, converted for pages that are not UTF-8.
  if (libtext::phpEmpty(text)) {
    const auto own = systemTemplate(page, "tag_feedback.htm");
    text = own ? *own : (page.utf8() ? std::string(kDefaultText) : gbkWithReferences(kDefaultText));
  }
  std::string marker;
  const auto rows = libraryQuery(
      page, tpl, i,
      "SELECT * FROM `#@__feedback`  where ischeck=1  ORDER BY id DESC LIMIT 0 , " + row, marker);
  // When libraryQuery gives no rows, the marker it filled in is the tag's whole output.
  if (!rows) return marker;
  TagTemplate inner = fieldTemplate(tpl, i, text);
  const bool utf8 = page.utf8();
  const auto titleLength = static_cast<long long>(libtext::leadingNumber(titlelen));
  const auto infoLength = static_cast<long long>(libtext::leadingNumber(infolen));
  std::string out;
  // `arr` is a copy of each row, so writing title and msg does not change `*rows`.
  for (RowFields arr : *rows) {
    arr["title"] = libtext::cnSubstr(arr["arctitle"], titleLength, utf8);
    arr["msg"] = feedbackJsTrim(arctext::html2Text(arr["msg"], utf8), infoLength, utf8);
    for (std::size_t k = 0; k < inner.count(); ++k) {
      const auto found = arr.find(inner.name(k));
      // A name that is in the block but missing from the row also leaves the inner tag as the
      // previous row set it.
      if (found != arr.end() && !libtext::phpEmpty(found->second)) {
        page.assign(inner, k, found->second);
      }
    }
    out += page.result(inner);
  }
  // The number of comment rows is recorded for the tag before the joined text is returned.
  page.rows(tpl, i, rows->size());
  return out;
}

}  // namespace tagwright::preview
