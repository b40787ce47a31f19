// Rules about attributes: what a tag reads, the values it accepts, and the
// texts the CMS's attribute grammar reads otherwise than written.
#include <algorithm>
#include <string>

#include "check/cms_version.h"
#include "check/context.h"
#include "check/rule_list.h"
#include "check/site_view.h"
#include "check/tag_table.h"

namespace tagwright::check {
namespace {

// Only lower-case ASCII letters, digits, '_' and '-' pass, so a name such as `Row` is never
// checked by unread-attribute.
bool isPlainName(std::string_view name) {
  if (name.empty()) return false;
  for (char ch : name) {
    bool ok = (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '-';
    if (!ok) return false;
  }
  return true;
}

// Shows the tag name as written in the text, e.g. "{dede:arclist}".
std::string tagText(const Context& c, std::size_t k) {
  return "{dede:" + c.show(writtenName(c.text, c.read.tags[k], kDedeMarkers)) + "}";
}

// The last token named `name` (the one whose value the CMS keeps).
const AttributeToken* lastToken(const Tokens& text, std::string_view name) {
  const AttributeToken* found = nullptr;
  for (const AttributeToken& t : text) {
    // Each later match replaces the earlier one, so the last written wins; nullptr when none
    // matches.
    if (t.name == name) found = &t;
  }
  return found;
}

struct Hint {
  std::string_view tag;
  std::string_view attribute;
  std::string_view zh;
  std::string_view en;
};

// Looked up by the tag's own name (or the name it is an alias of) and the attribute; the text is
// appended to the unread message as its {2}.
constexpr Hint kUnreadHints[] = {
    {"list", "row", "每页条数只取自 pagesize", "the count per page comes from pagesize only"},
    {"arclist", "listtype", "类型请用 type", "the kind of list is set with type"},
    {"arclist", "innertext", "把底层模板写在开始和结束标签之间",
     "write the pattern between the tag and its closer"},
    {"arclist", "aid", "near 排序取的是当前文档", "orderby='near' takes the current document"},
    {"channel", "reid", "CMS 用当前栏目的上级覆盖它",
     "the CMS overwrites it with the current column's parent"},
    {"list", "perpage", "每页条数在列表页取自 pagesize，在搜索页取自网址里的 pagesize",
     "the count per page comes from pagesize on list pages and from the URL's pagesize on the "
     "search page"},
};

// Finds the Chinese and English hint for `attribute` of `tag` (aliases of
// arclist share its hints).
void unreadHint(const TagEntry& tag, std::string_view attribute, std::string& zh, std::string& en) {
  // The outputs stay as given when no hint matches, so callers pass empty strings.
  std::string_view name = tag.aliasOf.empty() ? tag.name : tag.aliasOf;
  for (const Hint& h : kUnreadHints) {
    if (h.tag == name && h.attribute == attribute) {
      zh = "；" + std::string(h.zh);
      en = "; " + std::string(h.en);
    }
  }
}

// An empty value counts as blank.
bool isBlankText(std::string_view value) {
  return value.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The value the CMS keeps for the name of `token` (the last one written).
std::string_view keptValue(const reader::ReadTag& tag, const AttributeToken& token) {
  const auto* kept = reader::findAttribute(tag.attributes, token.name);
  // Prefers the value the reader kept for that name; the token's own value is used only when none
  // was kept.
  return kept != nullptr ? std::string_view(*kept) : std::string_view(token.value);
}

bool emptyOrZero(const std::string_view* value) {
  // A missing attribute, an empty value and "0" all count as not given.
  return value == nullptr || value->empty() || *value == "0";
}

// Quote text broken by a GBK 0x5C or by a backslash: told by gbk-backslash.
bool hasEscapedQuote(std::string_view value, char quote) {
  // Starting at 1 keeps `value[i - 1]` in range; an empty value is never indexed.
  for (std::size_t i = 1; i < value.size(); ++i) {
    if (value[i] == quote && value[i - 1] == '\\') return true;
  }
  return false;
}

// The length of the curly or full-width quote at the start (or, with
// `atEnd`, the end) of `v`; 0 when there is none.
std::size_t typographicQuote(std::string_view v, charset::Charset cs, bool atEnd = false) {
  static constexpr std::string_view kUtf8[] = {"\xE2\x80\x98", "\xE2\x80\x99", "\xE2\x80\x9C",
                                               "\xE2\x80\x9D", "\xEF\xBC\x87", "\xEF\xBC\x82"};
  static constexpr std::string_view kGbk[] = {"\xA1\xAE", "\xA1\xAF", "\xA1\xB0",
                                              "\xA1\xB1", "\xA3\xA7", "\xA3\xA2"};
  // Any charset other than utf8 uses the second table. The first quote that matches gives the
  // length in bytes.
  for (std::string_view q : cs == charset::Charset::utf8 ? kUtf8 : kGbk) {
    // Skipping shorter values keeps `v.size() - q.size()` from wrapping.
    if (v.size() < q.size()) continue;
    if (v.substr(atEnd ? v.size() - q.size() : 0, q.size()) == q) return q.size();
  }
  return 0;
}

void reportCutValue(const Context& c, const Rule& rule, const TagExtent& t,
                    const Tokens& attributes, const Markers& syntax) {
  // `attributes.back()` is only read after closeCutsValue has said the closer cuts a value.
  if (!closeCutsValue(c.text, t, attributes, syntax)) return;
  const AttributeToken& last = attributes.back();
  std::string close(1, syntax.close);
  std::string escaped = std::string("\\") + syntax.close;
  // The finding covers the one closing byte at attributeEnd; its arguments are the name, the
  // closer, the value as cut and the closer with a backslash before it.
  Finding& f = c.report(rule, "", t.attributeEnd, t.attributeEnd + 1,
                        {c.show(last.name), close, c.show(last.value), escaped});
  // valueStart - 1 is the byte just before the value, which the related location marks as the
  // value's start.
  c.relate(f, last.valueStart - 1, last.valueStart, "值从这里开始", "the value starts here");
}

bool isBlank(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

// True when offset `at` lies in an unquoted value of `attributes`, which a
// blank ends.
bool inUnquotedValue(const Tokens& attributes, std::size_t at) {
  // Finds the last valued token, with any quote mark, whose value starts at or before `at`; a
  // quote of ' ' marks an unquoted value.
  const AttributeToken* last = nullptr;
  for (const AttributeToken& t : attributes) {
    if (t.hasEquals && t.quote != 0 && t.valueStart <= at) last = &t;
  }
  return last != nullptr && last->quote == ' ';
}

void scanGbk5c(const Context& c, std::size_t begin, std::size_t end, char close,
               const Tokens& attributes) {
  // Bytes 0x81 to 0xFE are read as a lead byte followed by a trail byte; the `++i` at the end
  // skips the trail, which keeps the scan in step with character boundaries.
  for (std::size_t i = begin; i + 1 < end; ++i) {
    auto b = static_cast<unsigned char>(c.text[i]);
    if (b < 0x81 || b == 0xFF) continue;
    if (c.text[i + 1] == '\\' && i + 2 < c.text.size()) {
      char next = c.text[i + 2];
      // A blank ends an unquoted value unless the trailing blanks are trimmed.
      std::size_t after = i + 2;
      while (after < end && isBlank(c.text[after])) ++after;
      // A blank counts only inside an unquoted value and only when something other than blanks
      // follows before `end`.
      bool blank = isBlank(next) && after < end && inUnquotedValue(attributes, i);
      if (next == '\'' || next == '"' || next == close || blank) {
        Argument delimiter = blank ? Argument("空白", "blank") : Argument(std::string(1, next));
        // The two reported bytes are the character whose trail is the backslash.
        c.report(rules::gbkBackslash, "", i, i + 2, {c.show(i, i + 2), delimiter});
      }
    }
    ++i;  // the trail byte
  }
}

// PHP literals whose value is empty(): the CMS evaluates function= as
// "$DedeFieldValue = EXPR;" and prints nothing for an empty result.
bool isEmptyLiteral(std::string_view expression) {
  static constexpr std::string_view kEmpty[] = {"0", "'0'", "\"0\"", "''", "\"\"", "false", "null"};
  // Case is ignored but blanks are not: "FALSE" matches, while " 0" does not.
  std::string lowered(expression);
  for (char& ch : lowered) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return std::find(std::begin(kEmpty), std::end(kEmpty), lowered) != std::end(kEmpty);
}

void reportEmptyFunction(const Context& c, const reader::Attributes& attributes, std::size_t at,
                         std::size_t end, const std::string& tag) {
  const std::string_view* function = reader::findAttribute(attributes, "function");
  // Only a function= written on the tag or field is checked.
  if (function == nullptr || !isEmptyLiteral(*function)) return;
  c.report(rules::emptyFunction, "", at, end, {tag, c.show(*function)});
}

}  // namespace

void checkEmptyFunction(const Context& c) {
  for (std::size_t k = 0; k < c.read.tags.size(); ++k) {
    const reader::ReadTag& tag = c.read.tags[k];
    const TagEntry* entry = findTag(tag.name);
    // DedeTemplate compiles function= into code that prints the value as it
    // is: only where no engine of the page but DedeTagParse's renders the tag.
    const unsigned here = entry != nullptr ? entry->engines & c.engines : 0;
    if (here != 0 && (here & kTemplateEngine) == 0) {
      reportEmptyFunction(c, tag.attributes, c.read.tags[k].start, c.read.tags[k].openingEnd(),
                          tagText(c, k));
    }
    for (const reader::FieldTag& f : tag.fields) {
      reportEmptyFunction(c, f.attributes, f.start, f.end, "[field:" + c.show(f.name) + "]");
    }
  }
}

void checkUnreadAttribute(const Context& c) {
  const unsigned engines = c.engines;
  for (std::size_t k = 0; k < c.read.tags.size(); ++k) {
    const reader::ReadTag& tag = c.read.tags[k];
    const TagEntry* entry = findTag(tag.name);
    if (entry == nullptr) continue;
    // The engines of this page that render the tag and read its attributes.
    const unsigned here = entry->engines & engines & ~entry->disabledIn;
    if (here == 0 || (entry->openIn & here) != 0) continue;
    for (const AttributeToken& t : c.tokens(k)) {
      // Only named `name=value` tokens are checked; bare words and other names belong to other
      // rules.
      if (!t.hasEquals || !isPlainName(t.name)) continue;
      const AttributeEntry* attribute = findAttribute(*entry, t.name, here);
      // An attribute missing from the table counts as unread only when the table lists every
      // attribute of the tag.
      bool unread = attribute == nullptr && entry->attributesComplete;
      // The site's own library may read what the stock one does not.
      const SiteLibrary* own = patchedLibrary(c, libraryName(*entry));
      // A site library that reads the name silences all three messages.
      if (own != nullptr && own->attributes.count(std::string(t.name)) != 0) continue;
      // An attribute some releases read only.
      const unsigned readIn =
          attribute != nullptr ? attributeVersions(libraryName(*entry), t.name) : kAllVersions;
      // Example: with two releases selected and the attribute read in one, the message names the
      // other, c.versions & ~readIn.
      if (!unread && (readIn & c.versions) != c.versions) {
        c.report(rules::unreadAttribute, "versions", t.nameStart, t.end,
                 {tagText(c, k), c.show(t.name), versionList(c.versions & ~readIn)});
        continue;
      }
      // An empty value asks for nothing, so nothing is lost without the other.
      bool needsOther = attribute != nullptr && !attribute->needs.empty() &&
                        !isBlankText(keptValue(tag, t)) &&
                        emptyOrZero(reader::findAttribute(tag.attributes, attribute->needs));
      if (!unread && !needsOther) continue;
      std::string shownTag = tagText(c, k);
      std::string name = c.show(t.name);
      if (unread) {
        std::string hintZh;
        std::string hintEn;
        unreadHint(*entry, t.name, hintZh, hintEn);
        // The site's own path replaces any hint from kUnreadHints.
        if (own != nullptr) {
          // The site changed the library: say whose code was read.
          hintZh = "（网站自己的 " + own->path + " 也不读取它）";
          hintEn = " (the site's own " + own->path + " does not read it either)";
        }
        c.report(rules::unreadAttribute, "", t.nameStart, t.end,
                 {shownTag, name, {hintZh, hintEn}});
      } else {
        std::string needs(attribute->needs);
        c.report(rules::unreadAttribute, "needs", t.nameStart, t.end, {shownTag, name, needs});
      }
    }
  }
}

// The attribute `name` of `entry` as read by `engines` when none of them
// accepts `value`; nullptr when one does (or none reads it).
const AttributeEntry* refusedBy(const TagEntry& entry, std::string_view name,
                                std::string_view value, unsigned engines) {
  // Tries each entry for the name among `engines`: one accepting the value clears it, otherwise
  // the first refusing entry is returned.
  const AttributeEntry* refused = nullptr;
  for (const AttributeEntry* a = findAttribute(entry, name, engines); a != nullptr;
       a = findAttribute(entry, name, engines, a)) {
    if (acceptsValue(*a, value)) return nullptr;
    if (refused == nullptr) refused = a;
  }
  return refused;
}

// Turns the '|' separators of an accepted list into `separator`: "a|b" becomes "a、b".
std::string joined(std::string_view words, std::string_view separator) {
  std::string out;
  for (char ch : words) {
    if (ch == '|') {
      out += separator;
    } else {
      out.push_back(ch);
    }
  }
  return out;
}

// Walks the kept attributes rather than the tokens, so a name written twice is checked once, with
// the value the CMS keeps.
void checkBadValue(const Context& c) {
  const unsigned engines = c.engines;
  for (std::size_t k = 0; k < c.read.tags.size(); ++k) {
    const reader::ReadTag& tag = c.read.tags[k];
    const TagEntry* entry = findTag(tag.name);
    if (entry == nullptr) continue;
    // Unlike unread-attribute, engines in disabledIn are not removed here.
    const unsigned here = entry->engines & engines;
    if (here == 0 || (entry->openIn & here) != 0) continue;
    const SiteLibrary* patched = patchedLibrary(c, libraryName(*entry));
    for (const reader::Attribute& a : tag.attributes) {
      const AttributeEntry* attribute = refusedBy(*entry, a.name, a.value, here);
      // A value some releases know only (list orderby='weight' from V5.7.80).
      const unsigned knownIn = valueVersions(libraryName(*entry), a.name, a.value);
      // Checked only when no engine refuses the value but some selected release does not know it;
      // the entry supplies the text that message shows.
      const AttributeEntry* versioned = attribute == nullptr && (knownIn & c.versions) != c.versions
                                            ? findAttribute(*entry, a.name, here)
                                            : nullptr;
      if (attribute == nullptr && versioned == nullptr) continue;
      // Values holding a quote or '=' are left to the rules that read the token text.
      if (a.value.find_first_of("'\"=") != std::string::npos) continue;  // a malformed text
      // A library the site changed may know the value: it names it.
      if (patched != nullptr && patched->words.count(std::string(a.value)) != 0) continue;
      const Tokens& tokens = c.tokens(k);
      const AttributeToken* token = lastToken(tokens, a.name);
      // The finding covers the last token with the name, which is the one kept, or the opening tag
      // when no token is found.
      std::size_t at = token != nullptr ? token->nameStart : c.read.tags[k].start;
      std::size_t end = token != nullptr ? token->end : c.read.tags[k].openingEnd();
      std::string name = c.show(a.name);
      std::string value = c.show(a.value);
      if (versioned != nullptr) {
        c.report(rules::badValue, "versions", at, end,
                 {name,
                  value,
                  {std::string(versioned->otherwiseZh), std::string(versioned->otherwiseEn)},
                  versionList(c.versions & ~knownIn)});
        continue;
      }
      std::string hintZh;
      std::string hintEn;
      // Only `desc` and `asc` under orderby or sort get this hint; other refusals of a wordsIn
      // check list the accepted items instead.
      const bool direction =
          (a.name == "orderby" || a.name == "sort") && (a.value == "desc" || a.value == "asc");
      if (direction) {
        hintZh = "；升降序由 orderway 决定";
        hintEn = "; the direction is set by orderway";
      } else if (attribute->check == ValueCheck::wordsIn) {
        hintZh = "；它认得的项：" + joined(attribute->accepted, "、");
        hintEn = "; the items it knows: " + joined(attribute->accepted, ", ");
      }
      if (patched != nullptr) {
        hintZh += "（网站自己的 " + patched->path + " 与原版不同，请对照它确认）";
        hintEn +=
            " (the site's own " + patched->path + " differs from the stock one: check it there)";
      }
      Finding& f =
          c.report(rules::badValue, "", at, end,
                   {name,
                    value,
                    {std::string(attribute->otherwiseZh), std::string(attribute->otherwiseEn)},
                    {hintZh, hintEn}});
      // The author most likely meant the direction: a guess, so a suggestion.
      if (direction && token != nullptr && token->name == a.name &&
          reader::findAttribute(tag.attributes, "orderway") == nullptr) {
        c.fix(f, false, "改成 orderway='" + value + "'", "write orderway='" + value + "'",
              {{token->nameStart, token->nameStart + a.name.size(), "orderway"}});
      }
    }
  }
}

void checkBareWord(const Context& c) {
  for (std::size_t k = 0; k < c.read.tags.size(); ++k) {
    for (const AttributeToken& t : c.tokens(k)) {
      // Names holding a quote are left to quote-in-value.
      if (t.name.find_first_of("'\"") != std::string::npos) continue;
      std::size_t blank = t.name.rfind(' ');
      // A name with '=' and no blank is an ordinary attribute.
      if (blank == std::string::npos && t.hasEquals) continue;
      // A blank inside a name with '=' means valueless words were joined to the next name.
      // Example: name "titlelen row": the words are "titlelen", the merged name is "titlelen row"
      // and "row" is lost.
      if (t.hasEquals) {
        std::string words = c.show(t.name.substr(0, blank));
        std::string merged = c.show(t.name);
        std::string lost = c.show(t.name.substr(blank + 1));
        c.report(rules::bareWord, "merged", t.nameStart, t.nameStart + t.name.size(),
                 {words, merged, lost});
      } else {
        // Without '=', the whole name, minus leading blanks, is a word with no value.
        std::size_t b = t.name.find_first_not_of(' ');
        std::string word = c.show(b == std::string::npos ? t.name : t.name.substr(b));
        c.report(rules::bareWord, "", t.nameStart, t.end, {word});
      }
    }
  }
}

void checkQuoteInValue(const Context& c) {
  for (std::size_t k = 0; k < c.read.tags.size(); ++k) {
    const Tokens& tokens = c.tokens(k);
    for (std::size_t i = 1; i < tokens.size(); ++i) {
      const AttributeToken& prev = tokens[i - 1];
      // The next token's name holds the quote that ended this value, so the value closed on an
      // inner quote: in title='it's', the value is "it" and the next name starts with "s'".
      if (tokens[i].name.find(prev.quote) == std::string::npos) continue;
      if (prev.quote != '\'' && prev.quote != '"') continue;
      // Quotes after a backslash are left to gbk-backslash.
      if (hasEscapedQuote(prev.value, prev.quote)) continue;
      c.report(rules::quoteInValue, "", prev.valueStart, prev.end,
               {c.show(prev.name), c.show(prev.value), std::string(1, prev.quote)});
      // One finding per tag: what follows the first cut is already misread.
      break;
    }
  }
}

void checkTypographicQuote(const Context& c) {
  for (std::size_t k = 0; k < c.read.tags.size(); ++k) {
    for (const AttributeToken& t : c.tokens(k)) {
      // Only unquoted values, since the CMS reads a typographic quote as an ordinary value byte.
      if (t.quote != ' ') continue;
      const std::string_view written = c.text.substr(t.valueStart, t.valueEnd - t.valueStart);
      const std::size_t open = typographicQuote(written, c.charset);
      if (open == 0) continue;
      Finding& f = c.report(rules::typographicQuote, "", t.valueStart, t.valueEnd,
                            {c.show(t.name), c.show(t.value)});
      // Quoted at both ends: the straight quote the value does not hold.
      const std::size_t close =
          written.size() > open ? typographicQuote(written.substr(open), c.charset, true) : 0;
      if (close == 0) continue;
      const std::string_view inside = written.substr(open, written.size() - open - close);
      // Picks ' when the inside holds none, else " when it holds none; with both inside, no fix is
      // offered.
      const char quote = inside.find('\'') == std::string_view::npos  ? '\''
                         : inside.find('"') == std::string_view::npos ? '"'
                                                                      : 0;
      if (quote == 0) continue;
      // Each typographic quote, start and end, is replaced with one straight quote.
      c.fix(f, true, std::string("改用 ") + quote + " 引号", std::string("quote with ") + quote,
            {{t.valueStart, t.valueStart + open, std::string(1, quote)},
             {t.valueEnd - close, t.valueEnd, std::string(1, quote)}});
    }
  }
}

void checkCommaList(const Context& c) {
  for (std::size_t k = 0; k < c.read.tags.size(); ++k) {
    for (const AttributeToken& t : c.tokens(k)) {
      if (t.quote != ' ') continue;
      std::size_t comma = t.value.find(',');
      bool list = false;
      while (comma != std::string::npos && !list) {
        // Looks for a comma followed by at least one ASCII letter or '_' and then '='.
        std::size_t i = comma + 1;
        while (i < t.value.size() &&
               ((t.value[i] >= 'a' && t.value[i] <= 'z') ||
                (t.value[i] >= 'A' && t.value[i] <= 'Z') || t.value[i] == '_')) {
          ++i;
        }
        // Example: an unquoted value "10,titlelen=20" has ",titlelen=" and so is a comma list.
        list = i > comma + 1 && i < t.value.size() && t.value[i] == '=';
        comma = t.value.find(',', comma + 1);
      }
      if (!list) continue;
      Finding& f = c.report(rules::commaList, "", t.valueStart, t.valueEnd,
                            {c.show(t.name), c.show(t.value)});
      // Each comma before a name and '=' was meant as a blank.
      std::vector<Edit> edits;
      for (std::size_t at = t.value.find(','); at != std::string::npos;
           at = t.value.find(',', at + 1)) {
        std::size_t i = at + 1;
        while (i < t.value.size() &&
               ((t.value[i] >= 'a' && t.value[i] <= 'z') ||
                (t.value[i] >= 'A' && t.value[i] <= 'Z') || t.value[i] == '_')) {
          ++i;
        }
        const std::size_t offset = t.valueStart + at;
        // The edit is made only where the byte at the value's offset in the text really is a
        // comma.
        if (i > at + 1 && i < t.value.size() && t.value[i] == '=' && c.text[offset] == ',') {
          edits.push_back({offset, offset + 1, " "});
        }
      }
      c.fix(f, false, "用空格分隔属性", "separate the attributes with blanks", std::move(edits));
    }
  }
}

void checkMissingValue(const Context& c) {
  for (std::size_t k = 0; k < c.read.tags.size(); ++k) {
    const Tokens& tokens = c.tokens(k);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      const AttributeToken& t = tokens[i];
      // Only an unquoted value read after a blank that follows '='.
      if (!t.hasEquals || !t.blankAfterEquals || t.quote != ' ') continue;
      // Reported when the taken text itself holds '=', as in `row= titlelen=20`, or when the next
      // token is an '=' with no name.
      bool takesNext =
          t.value.find('=') != std::string::npos ||
          (i + 1 < tokens.size() && tokens[i + 1].hasEquals && tokens[i + 1].name.empty());
      if (!takesNext) continue;
      // The fault is the '=' with nothing after it.
      c.report(rules::missingValue, "", t.nameEnd, t.valueStart, {c.show(t.name), c.show(t.value)});
    }
  }
}

void checkBraceInValue(const Context& c) {
  for (std::size_t k = 0; k < c.read.tags.size(); ++k) {
    reportCutValue(c, rules::braceInValue, c.read.tags[k], c.tokens(k), kDedeMarkers);
  }
}

void checkBracketInFunction(const Context& c) {
  for (std::size_t k = 0; k < c.read.tags.size(); ++k) {
    for (const reader::FieldTag& f : c.read.tags[k].fields) {
      const TagExtent& t = f;
      // Field tags get their tokens here with the field markers, as c.tokens covers only the
      // {dede:} tags.
      Tokens attributes = attributeTokens(c.text, t, kFieldMarkers);
      reportCutValue(c, rules::bracketInFunction, t, attributes, kFieldMarkers);
    }
  }
}

void checkGbkBackslash(const Context& c) {
  // The 0x5C trail byte arises only in GBK text.
  if (c.charset != charset::Charset::gbk) return;
  for (std::size_t k = 0; k < c.read.tags.size(); ++k) {
    const TagExtent& t = c.read.tags[k];
    // The scan covers the attribute text only, with the closer of that kind of tag: '}' for
    // {dede:} and ']' for [field:].
    scanGbk5c(c, attributeBegin(t, kDedeMarkers), t.attributeEnd, '}', c.tokens(k));
    for (const reader::FieldTag& f : c.read.tags[k].fields) {
      const TagExtent& ft = f;
      Tokens attributes = attributeTokens(c.text, ft, kFieldMarkers);
      scanGbk5c(c, attributeBegin(ft, kFieldMarkers), ft.attributeEnd, ']', attributes);
    }
  }
}

void checkFieldNameCase(const Context& c) {
  for (std::size_t k = 0; k < c.read.tags.size(); ++k) {
    const reader::ReadTag& tag = c.read.tags[k];
    if (tag.name != "field") continue;
    const std::string_view* name = reader::findAttribute(tag.attributes, "name");
    if (name == nullptr) continue;
    std::string lowered(*name);
    for (char& ch : lowered) {
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    // A name already all lower case is fine.
    if (lowered == *name) continue;
    std::size_t begin = 0;
    std::size_t end = 0;
    const bool exact = c.nameRange(k, begin, end);
    Finding& f = c.report(rules::fieldNameCase, "", begin, end, {c.show(*name), c.show(lowered)});
    // The fix is offered only when nameRange is exact and its bytes equal the kept name, so the
    // edit replaces exactly the written name.
    if (exact && c.text.substr(begin, end - begin) == *name) {
      c.fix(f, true, "写成 " + c.show(lowered), "write " + c.show(lowered),
            {{begin, end, lowered}});
    }
  }
}

namespace rules {

// Each message variant is chosen by the key passed to report ("", "needs" or "versions") and fills
// {0}, {1}, ... with the report's arguments in order. In this file, the bool is true exactly for
// the rules whose check calls c.fix.
const Rule unreadAttribute{
    "unread-attribute",
    Severity::warning,
    "标签不读取这个属性：被忽略",
    "The tag does not read this attribute: it is ignored",
    {{"", "{0} 不读取属性 {1}，它被忽略{2}", "{0} does not read {1}: it is ignored{2}"},
     {"needs", "{0} 只在同时写了 {2} 时才读取 {1}：这里它被忽略",
      "{0} reads {1} only together with {2}: here it is ignored"},
     {"versions", "{2} 中的 {0} 不读取属性 {1}：在这些版本中它被忽略",
      "{0} of {2} does not read {1}: there it is ignored"}},
    false,
    checkUnreadAttribute};

// {2} is the entry's text for what happens instead; {3} is the hint in the plain message and the
// releases in "versions".
const Rule badValue{"bad-value",
                    Severity::warning,
                    "属性值不在接受的范围内：被悄悄改用默认值或出错",
                    "Value outside the accepted set: silently taken as the default or failing",
                    {{"", "{0}='{1}'：这个值{2}{3}", "{0}='{1}': this value {2}{3}"},
                     {"versions", "{0}='{1}'：{3} 不认得这个值，在这些版本中它{2}",
                      "{0}='{1}': {3} does not know this value; there it {2}"}},
                    true,
                    checkBadValue};

// In "merged", {0} is the valueless words, {1} the joined name and {2} the name lost.
const Rule bareWord{
    "bare-word",
    Severity::warning,
    "属性没有值：与下一个属性名连在一起",
    "Attribute without a value: merged into the next name",
    {{"", "{0} 没有值：CMS 把它存成没有值的名字，标签不会读它",
      "{0} has no value: the CMS stores it as a name without a value, which no tag reads"},
     {"merged", "{0} 没有值：CMS 把它和下一个属性名连成“{1}”，{2} 也因此丢失",
      "{0} has no value: the CMS joins it with the next name into \"{1}\", so {2} is lost too"}},
    false,
    checkBareWord};

// {2} is the quote character that ended the value early.
const Rule quoteInValue{
    "quote-in-value",
    Severity::error,
    "值里有同样的引号：值被提前截断",
    "The value holds its own quote: it ends early",
    {{"", "{0} 的值里有它自己的引号 {2}：值在“{1}”处结束，其余文字被当作新的属性名",
      "The value of {0} holds its own quote {2}: it ends at \"{1}\" and the rest is read as new "
      "attribute names; quote it with the other quote"}},
    false,
    checkQuoteInValue};

const Rule typographicQuote{
    "typographic-quote",
    Severity::warning,
    "用了中文或弯引号：引号成为值的一部分",
    "Curly or full-width quotes: they become part of the value",
    {{"", "{0} 的值用了中文或弯引号：CMS 只认 ' 和 \"，值是“{1}”，引号也在其中",
      "The value of {0} is quoted with curly or full-width quotes: the CMS knows only ' and \", "
      "so the value is \"{1}\", quotes included"}},
    true,
    checkTypographicQuote};

const Rule commaList{
    "comma-list",
    Severity::warning,
    "属性之间用了逗号：整串是一个值",
    "Attributes separated by commas: the whole text is one value",
    {{"", "属性之间用了逗号：CMS 把“{1}”整个当作 {0} 的值；请用空格分隔属性",
      "Attributes separated by commas: the CMS takes \"{1}\" as the one value of {0}; separate "
      "attributes with blanks"}},
    true,
    checkCommaList};

const Rule missingValue{
    "missing-value",
    Severity::warning,
    "= 后面没有值：取了后面的文字作值",
    "'=' without a value: the text after it becomes the value",
    {{"", "{0}= 后面没有值：CMS 把后面的“{1}”当作它的值",
      "{0}= has no value: the CMS takes the text after it, \"{1}\", as its value"}},
    false,
    checkMissingValue};

// {3} is the closer with a backslash before it, as reportCutValue builds it.
const Rule braceInValue{
    "brace-in-value",
    Severity::error,
    "{dede:} 的属性值里有 }：属性在此结束",
    "'}' inside a {dede:} value: the attributes end there",
    {{"", "{0} 的值里的 {1} 结束了属性文字：值被截成“{2}”，其后的文字成了内部文字；写成 {3}",
      "The '{1}' inside the value of {0} ends the attribute text: the value is cut to \"{2}\" and "
      "the rest becomes inner text; write {3}"}},
    false,
    checkBraceInValue};

const Rule bracketInFunction{
    "bracket-in-function",
    Severity::error,
    "[field:] 的属性值里有 ]：属性在此结束",
    "']' inside a [field:] value: the attributes end there",
    {{"", "{0} 的值里的 {1} 结束了属性文字：值被截成“{2}”，其后的文字成了内部文字；写成 {3}",
      "The '{1}' inside the value of {0} ends the attribute text: the value is cut to \"{2}\" and "
      "the rest becomes inner text; write {3}"}},
    false,
    checkBracketInFunction};

// {1} is either the quote or closer found after the backslash, or the word for a blank.
const Rule gbkBackslash{
    "gbk-backslash",
    Severity::error,
    "GBK 字符的第二字节是 0x5C：被当作反斜杠",
    "GBK character ending in 0x5C: read as a backslash",
    {{"",
      "“{0}”的第二个字节是 0x5C，CMS 逐字节读作反斜杠：其后的 {1} 不再起结束作用，后面的属性被吞进这个值",
      "'{0}' ends in byte 0x5C, which the CMS reads byte by byte as a backslash: the {1} after "
      "it ends nothing, and what follows is swallowed into the value"}},
    false,
    checkGbkBackslash};

// {1} is the name lowered, which is also what the fix writes.
const Rule fieldNameCase{
    "field-name-case",
    Severity::warning,
    "字段名大小写不对：什么也不输出",
    "Field name in the wrong case: it prints nothing",
    {{"", "字段名“{0}”保留大小写：CMS 的字段名都是小写，找不到 {0}，什么也不输出；请写 {1}",
      "The field name \"{0}\" keeps its case: the CMS's fields are lower case, it finds no {0} "
      "and prints nothing; write {1}"}},
    true,
    checkFieldNameCase};

// {1} is the expression as written in function=.
const Rule emptyFunction{
    "empty-function",
    Severity::warning,
    "function 的结果为空：什么也不输出",
    "function= gives an empty value: nothing prints",
    {{"", "{0} 的 function=\"{1}\" 的结果为空：CMS 计算 $DedeFieldValue = {1}; 后什么也不输出",
      "function=\"{1}\" of {0} gives an empty value: the CMS evaluates $DedeFieldValue = {1}; and "
      "prints nothing"}},
    false,
    checkEmptyFunction};

}  // namespace rules

}  // namespace tagwright::check
