// Archives::ReplaceKeyword (arc.archives.class.php), byte for byte.
#include "preview/article_keywords.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "preview/article_text.h"
#include "preview/cms_urls.h"
#include "preview/lib_text.h"
#include "preview/php_eval.h"

namespace tagwright::preview {

namespace {

// The salt the CMS adds to a link before hashing it.
constexpr std::string_view kAnchorSalt = "ITBIGOIBGUALKVNOA6VITK31";
// A body past this size is more than the CMS's PHP would make in memory.
constexpr std::size_t kMaxBody = std::size_t{64} << 20;
// What a keyword's text must not hold to be matched as the literal text it
// is: PCRE's special characters and the pattern's own # delimiter.
constexpr std::string_view kPatternSpecials = "\\^$.[|()?*+{#";

std::string md5Hex(std::string_view text) {
  const PhpOutcome out =
      evalFunctionAttribute("md5(@me)", PhpValue::string(std::string(text)), PhpContext{});
  return out.value.toString();
}

char lowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lowerAscii(c);
  return out;
}

// str_replace / str_ireplace, or preg_replace of a literal pattern with
// `limit` (0: no limit); false when the result grows past kMaxBody.
bool replaceText(std::string& subject, std::string_view search, std::string_view replace,
                 bool caseless, std::size_t limit) {
  if (search.empty()) return true;
  const std::string low = caseless ? lowered(subject) : std::string();
  const std::string lowSearch = caseless ? lowered(search) : std::string();
  const std::string_view hay = caseless ? std::string_view(low) : std::string_view(subject);
  const std::string_view needle = caseless ? std::string_view(lowSearch) : search;
  std::string out;
  std::size_t from = 0;
  std::size_t done = 0;
  while (limit == 0 || done < limit) {
    const std::size_t at = hay.find(needle, from);
    if (at == std::string_view::npos) break;
    out.append(subject, from, at - from);
    out.append(replace);
    if (out.size() > kMaxBody) return false;
    from = at + needle.size();
    ++done;
  }
  if (done == 0) return true;
  out.append(subject, from, std::string::npos);
  subject = std::move(out);
  return subject.size() <= kMaxBody;
}

struct Anchor {
  std::string whole;  // <a ...>text</a>
  std::string text;   // what lies between the tags
};

// preg_match_all('#<a.*>(.*)<\/a>#isU', $body): from each "<a" (either
// case) the nearest ">" after it, then the nearest "</a>" after that.
std::vector<Anchor> anchorsOf(std::string_view body) {
  std::vector<Anchor> anchors;
  const std::string low = lowered(body);
  std::size_t from = 0;
  while (true) {
    const std::size_t start = low.find("<a", from);
    if (start == std::string::npos) break;
    const std::size_t gt = low.find('>', start + 2);
    if (gt == std::string::npos) break;
    const std::size_t close = low.find("</a>", gt + 1);
    if (close == std::string::npos) break;
    anchors.push_back({std::string(body.substr(start, close + 4 - start)),
                       std::string(body.substr(gt + 1, close - gt - 1))});
    from = close + 4;
  }
  return anchors;
}

// mb_strlen($s, 'UTF-8') as the kit's CHAR_LENGTH counts: by lead bytes.
std::size_t charLength(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t step = 1;
    if (c >= 0xC2 && c <= 0xDF)
      step = 2;
    else if (c >= 0xE0 && c <= 0xEF)
      step = 3;
    else if (c >= 0xF0 && c <= 0xF4)
      step = 4;
    i += std::min(step, text.size() - i);
  }
  return count;
}

struct Keyword {
  std::string key;
  std::string link;
};

// The SELECT's rows (rpurl <> '' AND sta = 1 ORDER BY rank DESC,
// keyword_len DESC) into $keywords[trim(keyword)]: a repeated keyword keeps
// its first place and takes the last row's link.
std::vector<Keyword> keywordsOf(const SiteData& site) {
  std::vector<Keyword> keywords;
  const Table* table = site.table("keywords");
  if (!table) return keywords;
  struct Pick {
    std::size_t row;
    long long rank;
    std::size_t length;
  };
  std::vector<Pick> picks;
  for (std::size_t r = 0; r < table->rows.size(); ++r) {
    if (table->value(r, "rpurl").empty() || !phpEqualsInt(table->value(r, "sta"), 1)) continue;
    picks.push_back({r, std::strtoll(std::string(table->value(r, "rank")).c_str(), nullptr, 10),
                     charLength(table->value(r, "keyword"))});
  }
  std::stable_sort(picks.begin(), picks.end(), [](const Pick& a, const Pick& b) {
    if (a.rank != b.rank) return a.rank > b.rank;
    return a.length > b.length;
  });
  for (const Pick& pick : picks) {
    const std::string key(libtext::phpTrim(table->value(pick.row, "keyword")));
    const std::string url(libtext::phpTrim(table->value(pick.row, "rpurl")));
    const std::string link = "<a href='" + url + "' target='_blank'><u>" + md5Hex(key) + "</u></a>";
    const auto same = std::find_if(keywords.begin(), keywords.end(),
                                   [&](const Keyword& k) { return k.key == key; });
    if (same != keywords.end()) {
      same->link = link;
    } else {
      keywords.push_back({key, link});
    }
  }
  return keywords;
}

}  // namespace

KeywordLinks replaceKeywordLinks(const SiteData& site, std::string_view replaceNum,
                                 std::string body) {
  KeywordLinks out;
  const std::vector<Anchor> anchors = anchorsOf(body);
  std::vector<std::pair<std::string, std::string>> setAside;
  for (const Anchor& anchor : anchors) {
    const std::string hash = md5Hex(anchor.whole + std::string(kAnchorSalt));
    const auto same = std::find_if(setAside.begin(), setAside.end(),
                                   [&](const auto& kept) { return kept.first == hash; });
    if (same != setAside.end()) {
      same->second = anchor.text;
    } else {
      setAside.emplace_back(hash, anchor.text);
    }
    std::string item = anchor.whole;
    replaceText(item, anchor.text, hash, false, 0);
    replaceText(body, anchor.whole, item, false, 0);
  }
  const std::vector<Keyword> keywords = keywordsOf(site);
  const bool limited = phpGreaterInt(replaceNum, 0);
  const std::size_t limit =
      limited
          ? static_cast<std::size_t>(std::strtoull(std::string(replaceNum).c_str(), nullptr, 10))
          : 0;
  for (const Keyword& k : keywords) {
    if (limited) {
      // preg_replace("#KEY#i", ...): a keyword that is not plain text is a
      // pattern of its own, and a link with $ or \ holds references.
      if (k.key.empty() || k.key.find_first_of(kPatternSpecials) != std::string::npos ||
          k.link.find_first_of("$\\") != std::string::npos || limit == 0) {
        out.why = "the keyword link '" + k.key + "' is a regular expression to the CMS";
        return out;
      }
    }
    if (!replaceText(body, k.key, k.link, true, limited ? limit : 0)) {
      out.why = "the keyword links make the text too long";
      return out;
    }
  }
  for (const Keyword& k : keywords) replaceText(body, md5Hex(k.key), k.key, false, 0);
  for (const auto& [hash, text] : setAside) replaceText(body, hash, text, false, 0);
  out.body = std::move(body);
  return out;
}

}  // namespace tagwright::preview
