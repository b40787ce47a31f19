/*
 * Page holds the rendering state of one page: the site data, the options, the report, the page's
 * fields, the PHP globals and the include stack. makeOneTag walks a template's tags, filling
 * [field:] tags from the page's fields and other tags through their libraries; each value passes
 * through assign, which applies cfg_replacestr and function=. result then handles the system tags
 * (global, include, foreach, var, runphp) and joins the template. includeFile recurses through
 * makeOneTag and result for each included file. A tag that cannot be rendered becomes an HTML
 * comment plus a note in the report.
 */
#include "preview/page.h"

#include <algorithm>
#include <utility>

#include "preview/php_bridge.h"
#include "preview/tag_library.h"

namespace tagwright::preview {

namespace {

// ASCII lower case of one byte, as PCRE's /i without /u folds.
char lowerByte(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool startsWithFolded(std::string_view text, std::size_t at, std::string_view word) {
  // `at` must not exceed text.size().
  if (text.size() - at < word.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k) {
    if (lowerByte(text[at + k]) != lowerByte(word[k])) return false;
  }
  return true;
}

// preg_replace("#WORDS#i", "***", text) for a cfg_replacestr of words
// joined by '|', as the CMS's Assign filters every value: at each place the
// first word that matches, leftmost first.
std::string replaceWords(std::string_view text, std::string_view words) {
  // Most values hold no word of the list at all: a case-sensitive search for
  // each word, done first, settles those without building anything.
  const bool folding = std::any_of(words.begin(), words.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
  // Only a letter-free word list takes this shortcut, because for such a list a case-sensitive
  // miss is a real miss.
  if (!folding) {
    bool any = false;
    for (std::size_t from = 0; from <= words.size() && !any;) {
      const std::size_t bar = std::min(words.find('|', from), words.size());
      any = text.find(words.substr(from, bar - from)) != std::string_view::npos;
      from = bar + 1;
    }
    if (!any) return std::string(text);
  }
  std::vector<std::string_view> list;
  std::size_t from = 0;
  // The `<=` test keeps the empty piece after a trailing '|'; plainWords rejects such lists before
  // this runs.
  while (from <= words.size()) {
    const std::size_t bar = std::min(words.find('|', from), words.size());
    list.push_back(words.substr(from, bar - from));
    from = bar + 1;
  }
  // Words with no ASCII letter fold to themselves: the leftmost match is
  // found with plain searches, the first word winning where two start.
  const bool folds = std::any_of(words.begin(), words.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
  std::string out;
  std::size_t i = 0;
  if (!folds) {
    std::vector<std::size_t> next;
    // next[w] caches the position of word w's next match and is searched again only once it falls
    // behind `i`.
    for (std::string_view word : list) next.push_back(text.find(word));
    for (;;) {
      std::size_t best = std::string_view::npos;
      std::size_t length = 0;
      for (std::size_t w = 0; w < list.size(); ++w) {
        if (next[w] != std::string_view::npos && next[w] < i) next[w] = text.find(list[w], i);
        // The strict `<` lets the earlier listed word win when two words start at the same place.
        // For example, "ab|abc" applied to "abcd" gives "***cd".
        if (next[w] < best) {
          best = next[w];
          length = list[w].size();
        }
      }
      if (best == std::string_view::npos) break;
      if (out.empty()) out.reserve(text.size());
      out.append(text, i, best - i);
      out += "***";
      i = best + length;
    }
    // `i` stays 0 only when nothing matched, since every word has at least one byte.
    if (i == 0) return std::string(text);
    out.append(text, i, std::string_view::npos);
    return out;
  }
  out.reserve(text.size());
  // Tries each word in list order at each byte, replacing the first one that matches; otherwise
  // one byte is copied and the scan moves on.
  while (i < text.size()) {
    std::size_t matched = std::string_view::npos;
    for (std::string_view word : list) {
      if (startsWithFolded(text, i, word)) {
        matched = word.size();
        break;
      }
    }
    if (matched == std::string_view::npos) {
      out += text[i++];
    } else {
      out += "***";
      i += matched;
    }
  }
  return out;
}

// True when a cfg_replacestr is a plain list of words this filter handles
// exactly (no pattern syntax besides '|').
bool plainWords(std::string_view words) {
  // Any regex metacharacter makes the list a pattern; the caller has already checked that `words`
  // is non-empty before front() and back() are read.
  if (words.find_first_of("\\^$.[]()?*+{}#") != std::string_view::npos) return false;
  // An empty word would match everywhere.
  return words.front() != '|' && words.back() != '|' && words.find("||") == std::string_view::npos;
}

constexpr std::size_t kWrittenMax = 80;
constexpr std::size_t kMaxIncludes = 10000;

}  // namespace

Page::Page(const SiteData& siteData, const EngineOptions& engineOptions, PageReport& pageReport)
    : site(siteData), options(engineOptions), report(pageReport) {}

bool Page::utf8() const {
  const std::string_view lang = setting("cfg_soft_lang");
  return lang.empty() || lang == "utf-8";
}

std::string Page::written(const TagTemplate& tpl, std::size_t i) {
  const reader::ReadTag& tag = tpl.tag(i);
  std::string_view text(tpl.source());
  text = text.substr(tag.start, tag.openingEnd() - tag.start);
  // The opening tag's text is cut to 80 bytes, with "..." added after the cut.
  if (text.size() <= kWrittenMax) return std::string(text);
  return std::string(text.substr(0, kWrittenMax)) + "...";
}

std::string Page::unrendered(const TagTemplate& tpl, std::size_t i, std::string why) {
  Unrendered note;
  note.file = tpl.place().file;
  std::tie(note.line, note.column) = tpl.lineColumn(i);
  note.what = written(tpl, i);
  note.why = std::move(why);
  // "--" cannot stand inside an HTML comment.
  std::string shown = note.what + ": " + note.why;
  // The search resumes at the replaced spot, so "---" becomes "- --" and then "- - -".
  for (std::size_t at = shown.find("--"); at != std::string::npos; at = shown.find("--", at)) {
    shown.replace(at, 2, "- -");
  }
  report.unrendered.push_back(std::move(note));
  return "<!-- tagwright: not rendered: " + shown + " -->";
}

void Page::fatal(const TagTemplate& tpl, std::size_t i, std::string why) {
  Unrendered note;
  note.file = tpl.place().file;
  std::tie(note.line, note.column) = tpl.lineColumn(i);
  note.what = written(tpl, i);
  note.why = std::move(why);
  // fatal only records the note and returns no text; its callers also call unrendered so the place
  // shows in the page.
  report.fatal.push_back(std::move(note));
}

void Page::rows(const TagTemplate& tpl, std::size_t i, std::size_t count) {
  TagRows note;
  note.file = tpl.place().file;
  note.name = std::string(tpl.name(i));
  note.line = tpl.lineColumn(i).first;
  note.rows = count;
  report.tags.push_back(std::move(note));
}

TagValue Page::evalFunction(TagTemplate& tpl, std::size_t i, const TagValue& value) {
  PhpRun run = evalFieldFunction(*this, tpl.attribute(i, "function"), value);
  switch (run.kind) {
    case PhpRun::Kind::value:
      return std::move(run.value);
    case PhpRun::Kind::fatal:
      fatal(tpl, i, run.why);
      return TagValue(unrendered(tpl, i, "the CMS's page dies here: " + run.why));
    case PhpRun::Kind::unsupported:
      break;
  }
  return TagValue(unrendered(tpl, i, "function= is beyond the engine: " + run.why));
}

void Page::assign(TagTemplate& tpl, std::size_t i, TagValue value, bool runFunction) {
  const std::string_view words = setting("cfg_replacestr");
  if (!words.empty()) {
    if (!plainWords(words)) {
      // A list with pattern syntax leaves the tag unrendered rather than filtering it differently
      // from PCRE.
      tpl.setValue(
          i, TagValue(unrendered(tpl, i, "cfg_replacestr is a pattern the engine does not run")));
      return;
    }
    if (value.isArray()) {
      // The row is copied before filtering, so the shared row that other holders point to keeps
      // its text.
      auto filtered = std::make_shared<Row>(*value.row);
      for (auto& [key, text] : *filtered) text = replaceWords(text, words);
      value.row = std::move(filtered);
    } else {
      value.text = replaceWords(value.text, words);
    }
  }
  // With runFunction false, function= is not applied.
  if (runFunction && !tpl.attribute(i, "function").empty()) {
    value = evalFunction(tpl, i, value);
  }
  tpl.setValue(i, std::move(value));
}

void Page::runPhp(TagTemplate& tpl, std::size_t i) {
  // With source="value", the tag's current text runs as code with an empty value; otherwise the
  // inner text runs, with the current value passed in.
  const bool fromValue = tpl.attribute(i, "source") == "value";
  const std::string code = fromValue ? tpl.value(i).text : std::string(tpl.inner(i));
  const TagValue me = fromValue ? TagValue() : tpl.value(i);
  PhpRun run = runPhpCode(*this, code, me);
  switch (run.kind) {
    case PhpRun::Kind::value:
      tpl.setValue(i, std::move(run.value));
      return;
    case PhpRun::Kind::fatal:
      fatal(tpl, i, run.why);
      tpl.setValue(i, TagValue(unrendered(tpl, i, "the CMS's page dies here: " + run.why)));
      return;
    case PhpRun::Kind::unsupported:
      break;
  }
  tpl.setValue(i, TagValue(unrendered(tpl, i, "runphp code is beyond the engine: " + run.why)));
}

bool Page::loadFile(const std::string& path, std::string& bytes) const {
  // Without a readFile callback, every load fails.
  return options.readFile && options.readFile(path, bytes);
}

std::string Page::includeFile(TagTemplate& tpl, std::size_t i) {
  std::string filename(tpl.attribute(i, "file"));
  if (filename.empty()) filename = std::string(tpl.attribute(i, "filename"));
  if (filename.empty()) return std::string();
  std::string bytes;
  // Looks in templetsDir first, then in templetsDir/cfg_df_style; if both fail, the CMS's
  // not-found message in the site's charset is returned, followed by the file name.
  std::string found = options.templetsDir + "/" + filename;
  if (!loadFile(found, bytes)) {
    found = options.templetsDir + "/" + std::string(setting("cfg_df_style")) + "/" + filename;
    if (!loadFile(found, bytes)) {
      const std::string message =
          utf8()
              ? "无法在这个位置找到： "
              : "\xce\xde\xb7\xa8\xd4\xda\xd5\xe2\xb8\xf6\xce\xbb\xd6\xc3\xd5\xd2\xb5\xbd\xa3\xba ";
      return message + filename;
    }
  }
  // With ismake="no", the file's raw bytes are returned: no tags run and no include check is made.
  if (tpl.attribute(i, "ismake") == "no") return bytes;
  // A file already on the stack, or a stack 64 deep, throws. back() is safe here because a match
  // implies a non-empty stack, and so does a size of 64.
  if (std::find(includeStack_.begin(), includeStack_.end(), found) != includeStack_.end() ||
      includeStack_.size() >= 64) {
    throw PageError{"'" + filename + "' includes itself (through " + includeStack_.back() +
                    "): the CMS would never finish this page"};
  }
  // Files that each include others twice would double the page at every
  // level: the CMS would run out of memory long before this many.
  if (++includeCount_ > kMaxIncludes) {
    throw PageError{"more than " + std::to_string(kMaxIncludes) +
                    " files included into one page (the last '" + filename + "')"};
  }
  includeStack_.push_back(found);
  SourcePlace place;
  place.file = found;
  // The text is copied before `bytes` is moved into the template.
  auto text = std::make_shared<const std::string>(bytes);
  place.fileText = text;
  TagTemplate included(std::move(bytes), Namespace::dede, std::move(place));
  makeOneTag(included, true);
  std::string out = result(included);
  includeStack_.pop_back();
  return out;
}

std::string Page::result(TagTemplate& tpl) {
  // A template with no tags is returned as written.
  if (tpl.count() == 0) return tpl.source();
  // AssignSysTag
  std::map<std::string, std::string, std::less<>> vars;
  for (std::size_t i = 0; i < tpl.count(); ++i) {
    const std::string_view name = tpl.name(i);
    if (name == "global") {
      // Trims PHP's default blanks from both ends of the name.
      std::string_view varName = tpl.attribute(i, "name");
      while (!varName.empty() &&
             (varName.front() == ' ' || varName.front() == '\t' || varName.front() == '\n' ||
              varName.front() == '\r' || varName.front() == '\0' || varName.front() == '\x0B')) {
        varName.remove_prefix(1);
      }
      while (!varName.empty() &&
             (varName.back() == ' ' || varName.back() == '\t' || varName.back() == '\n' ||
              varName.back() == '\r' || varName.back() == '\0' || varName.back() == '\x0B')) {
        varName.remove_suffix(1);
      }
      TagValue value;
      // These two names always give an empty value.
      if (varName != "dbuserpwd" && varName != "cfg_dbpwd") {
        const auto set = phpGlobals.find(varName);
        // phpGlobals take precedence over the site's settings.
        value = set != phpGlobals.end() ? set->second.toString() : std::string(setting(varName));
      }
      if (!tpl.attribute(i, "function").empty()) value = evalFunction(tpl, i, value);
      tpl.setValue(i, std::move(value));
    } else if (name == "include") {
      tpl.setValue(i, includeFile(tpl, i));
    } else if (name == "foreach") {
      // foreach walks a global array; the site's settings are texts.
      tpl.setValue(i, std::string());
    } else if (name == "var") {
      // The variables live as long as one pass over the tags.
      const std::string_view varName = tpl.attribute(i, "name");
      const std::string_view varValue = tpl.attribute(i, "value");
      std::string value;
      // A var that has both a name and a value stores the value and outputs nothing; a var with a
      // name only outputs the value stored by an earlier var in this pass.
      if (!varName.empty() && !varValue.empty()) {
        vars[std::string(varName)] = std::string(varValue);
      } else if (!varName.empty()) {
        const auto found = vars.find(varName);
        if (found != vars.end()) value = found->second;
      }
      tpl.setValue(i, std::move(value));
    }
    // runphp="yes" runs on every tag, after any system handling above.
    if (tpl.attribute(i, "runphp") == "yes") runPhp(tpl, i);
  }
  return tpl.joined();
}

void Page::makeOneTag(TagTemplate& tpl, bool parField) {
  for (std::size_t i = 0; i < tpl.count(); ++i) {
    const std::string_view name = tpl.name(i);
    // Field tags are filled only when parField is set; otherwise they go on to the library lookup
    // below.
    if (name == "field" && parField) {
      const std::string_view fieldName = tpl.attribute(i, "name");
      // name="array" gives the whole field row as an array value.
      if (fieldName == "array") {
        assign(tpl, i, TagValue(std::make_shared<const Row>(fields)));
        continue;
      }
      auto found = fields.find(fieldName);
      if (found != fields.end()) {
        assign(tpl, i, found->second);
        continue;
      }
      // Falls back to the field "name_noteid"; a field found under neither name keeps its value
      // unset.
      const std::string_view note = tpl.attribute(i, "noteid");
      if (!note.empty()) {
        found = fields.find(std::string(fieldName) + "_" + std::string(note));
        if (found != fields.end()) assign(tpl, i, found->second);
      }
      continue;
    }
    const std::string_view library = libraryName(name);
    const bool siteOwn = std::find(options.siteLibraries.begin(), options.siteLibraries.end(),
                                   library) != options.siteLibraries.end();
    const LibraryEntry* entry = findLibrary(name);
    // A tag from one of the site's own libraries is shown unrendered unless the engine has a
    // renderer for that tag.
    if (siteOwn && !(entry && entry->render)) {
      tpl.setValue(i, unrendered(tpl, i, "a tag library of the site's own"));
      continue;
    }
    // Tags of unknown libraries are left untouched.
    if (!entry) continue;
    // The CMS turns the php tag off by default (cfg_disable_tags).
    if (entry->name == "php") continue;
    if (!entry->render) {
      tpl.setValue(i, unrendered(tpl, i, "the engine does not run this tag library yet"));
      continue;
    }
    assign(tpl, i, entry->render(*this, tpl, i));
  }
}

}  // namespace tagwright::preview
