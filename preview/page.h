// One page being made: what the CMS's page classes (PartView, ListView,
// Archives) hold while they make it, the globals their tag libraries read,
// and the DedeTagParse steps that need them (Assign with function=,
// AssignSysTag, GetResult, MakeOneTag, include).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "preview/php_eval.h"
#include "preview/php_value.h"
#include "preview/site_data.h"
#include "preview/tag_template.h"
#include "preview/tag_value.h"
#include "preview/unrendered.h"

namespace tagwright::preview {

enum class PageKind { home, list, article, cover, single };

// What a page is made with besides the content.
struct EngineOptions {
  std::int64_t now = 0;  // the clock the page sees (Unix seconds)
  // The site's templets folder (DEDEROOT/templets): includes are looked for
  // in it, then in its cfg_df_style folder.
  std::string templetsDir;
  // Reads a file whole; false when it cannot. Tests give files from memory.
  std::function<bool(const std::string& path, std::string& bytes)> readFile;
  // Tag libraries a site has of its own (include/taglib/NAME.lib.php): the
  // engine cannot run them, and says so at their place.
  std::vector<std::string> siteLibraries;
};

// A row the page's libraries read, as PHP arrays of the CMS's rows.
using Row = RowFields;

class Page {
 public:
  Page(const SiteData& site, const EngineOptions& options, PageReport& report);

  const SiteData& site;
  const EngineOptions& options;
  PageReport& report;

  PageKind kind = PageKind::home;
  Row fields;                                            // the page class's Fields
  std::map<std::string, std::string, std::less<>> envs;  // $GLOBALS['envs']
  std::string arclistEnv;                                // $GLOBALS['_arclistEnv']
  int typeId = 0;                                        // the page's column (0 on the home page)
  int articleId = 0;
  Row typeInfos;  // TypeLink->TypeInfos, empty when none
  // Globals the page's PHP (function=, runphp) has set so far: a
  // `global $x; $x = ...` in one tag is seen by the next.
  std::map<std::string, PhpValue, std::less<>> phpGlobals;
  PhpPrograms phpPrograms;  // function= values parsed so far
  // $_sys_globals['typeid']: the first column a page class told SetSysEnv
  // of (it keeps the first that is not empty).
  std::string sysTypeId;

  // A site setting ($GLOBALS[name] for cfg_* and the others the CMS sets).
  std::string_view setting(std::string_view name) const { return site.setting(name); }
  bool utf8() const;

  // $GLOBALS[name] = value: globals the libraries set while they make rows
  // (autoindex), which {dede:global} and [field:global] then read.
  void setGlobal(std::string_view name, PhpValue value) {
    phpGlobals[std::string(name)] = std::move(value);
  }

  // DedeTagParse::Assign: the tag gets `value`, run through its function=
  // when it has one and `runFunction`.
  void assign(TagTemplate& tpl, std::size_t i, TagValue value, bool runFunction = true);
  // DedeTagParse::GetResult: AssignSysTag (global, include, var, runphp),
  // then the text with each tag's value.
  std::string result(TagTemplate& tpl);
  // MakeOneTag: {dede:field} from `fields` when `parField`, and every tag a
  // library renders.
  void makeOneTag(TagTemplate& tpl, bool parField = true);

  // The template at `path` (a file the engine reads), as a {dede:} template.
  bool loadFile(const std::string& path, std::string& bytes) const;

  // Notes tag i of `tpl` as not rendered for `why`, and gives the marker
  // the page shows in its place.
  std::string unrendered(const TagTemplate& tpl, std::size_t i, std::string why);
  // Notes that the CMS's page dies at tag i (PHP stops there).
  void fatal(const TagTemplate& tpl, std::size_t i, std::string why);
  // Notes how many rows tag i of `tpl` gave.
  void rows(const TagTemplate& tpl, std::size_t i, std::size_t count);

  // The text of the tag as written, shortened for a report.
  static std::string written(const TagTemplate& tpl, std::size_t i);

 private:
  TagValue evalFunction(TagTemplate& tpl, std::size_t i, const TagValue& value);
  void runPhp(TagTemplate& tpl, std::size_t i);
  std::string includeFile(TagTemplate& tpl, std::size_t i);

  std::vector<std::string> includeStack_;  // files being included, to stop a loop
  std::size_t includeCount_ = 0;           // files included so far, to bound fan-out
};

// Raised for what stops the whole page (a template that includes itself).
struct PageError {
  std::string message;
};

}  // namespace tagwright::preview
