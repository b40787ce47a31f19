/*
 * Builds the content a preview is rendered from. loadContent starts from the built-in sample site,
 * then adds the settings in a site's config cache and the tag libraries the site adds. It then
 * reads a dump into the site, takes the template folder as the style when nothing else can give
 * one, and converts to GBK last when asked. dumpSample writes the sample site as SQL. The helpers
 * leave the site as it was when a file or folder cannot be opened.
 */
#include "cli/preview_content.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "preview/sample_site.h"
#include "preview/site_charset.h"
#include "preview/sql_dump_reader.h"
#include "preview/sql_dump_writer.h"
#include "preview/tag_library.h"

namespace tagwright::cli {

namespace {

namespace fs = std::filesystem;

// The value of a PHP single-quoted literal (\' and \\ are its escapes).
std::string singleQuoted(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '\'' || text[i + 1] == '\\')) {
      ++i;
    }
    out += text[i];
  }
  return out;
}

// The settings of the site's data/config.cache.inc.php (the admin's
// ReWriteConfig writes one `$cfg_NAME = 'VALUE';` a line).
void readSiteSettings(const std::string& siteDir, preview::SiteData& site) {
  // Read in binary so a value's bytes reach the site unchanged; the \r of a CR LF line is dropped
  // by hand below.
  std::ifstream in(fs::u8path(siteDir + "/data/config.cache.inc.php"), std::ios::binary);
  if (!in) return;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("$cfg_", 0) != 0) continue;
    // A line must hold " = '" and end in "';", so it is at least equals + 6 long. For $cfg_a =
    // 'b'; (13 bytes, equals at 6) the value starts at 10 and is 13 - 6 - 6 = 1 byte long: "b".
    const std::size_t equals = line.find(" = '");
    if (equals == std::string::npos || line.size() < equals + 6 ||
        line.compare(line.size() - 2, 2, "';") != 0) {
      continue;
    }
    // The name drops only the leading '$', giving cfg_a for the example above.
    const std::string name = line.substr(1, equals - 1);
    const std::string value =
        singleQuoted(std::string_view(line).substr(equals + 4, line.size() - equals - 6));
    // Only a value that differs from the site's current one is written.
    if (site.setting(name) != value) preview::setSysconfig(site, name, value);
  }
}

// The tag libraries the site has that the CMS does not ship.
std::vector<std::string> siteOwnLibraries(const std::string& siteDir) {
  std::vector<std::string> own;
  std::error_code error;
  // The error_code overloads mean a missing taglib folder ends the loop without throwing, and a
  // failure partway keeps the names found so far.
  for (fs::directory_iterator entry(fs::u8path(siteDir + "/include/taglib"), error), end;
       !error && entry != end; entry.increment(error)) {
    const std::string file = entry->path().filename().u8string();
    const std::size_t suffix = file.find(".lib.php");
    // ".lib.php" must end the file name, so a file such as a.lib.php.bak is skipped.
    if (suffix == std::string::npos || suffix + 8 != file.size()) continue;
    const std::string name = file.substr(0, suffix);
    // Libraries the CMS ships are left out; only the site's own reach the engine.
    if (!preview::findLibrary(name)) own.push_back(name);
  }
  return own;
}

}  // namespace

bool loadContent(const ContentRequest& request, preview::SiteData& site,
                 preview::EngineOptions& engine, std::string& error) {
  // Every call starts again from the sample, so nothing from an earlier load carries over.
  site = preview::sampleSite();
  if (!request.siteDir.empty()) {
    readSiteSettings(request.siteDir, site);
    engine.siteLibraries = siteOwnLibraries(request.siteDir);
  }
  if (!request.dataPath.empty()) {
    try {
      preview::readSiteDump(request.dataPath, site);
    } catch (const preview::DumpError& failure) {
      error = failure.message();
      return false;
    }
  }
  // The template folder becomes the style only when no site and no dump are given, and never when
  // the folder is "." or "/".
  if (request.dataPath.empty() && request.siteDir.empty() && !request.style.empty() &&
      request.style != "." && request.style != "/") {
    // The sample has no style of its own: the template's folder is it.
    preview::setStyle(site, request.style);
  }
  // Conversion comes last so the settings and the dump's content go through siteInGbk as well.
  if (request.charset == charset::Charset::gbk) site = preview::siteInGbk(site);
  return true;
}

int dumpSample(const std::string& path, Console& console) {
  const std::string sql = preview::writeSiteDump(preview::sampleSite());
  if (path == "-") {
    console.out << sql;
    return kExitDone;
  }
  // The file is checked after close, so a failed final flush also counts as a write error.
  std::ofstream file(path, std::ios::binary);
  file << sql;
  file.close();
  if (!file) {
    console.err << "tagwright-cli preview: cannot write '" << path << "'\n";
    return kExitUsage;
  }
  return kExitDone;
}

}  // namespace tagwright::cli
