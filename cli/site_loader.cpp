/*
 * Fills a SiteProfile from a site's folder by reading files, never running them. It takes the
 * release from data/admin/ver.txt, the charset from data/common.inc.php, the tag libraries of
 * include/taglib and then include/tpllib, and the names of the functions defined in PHP files
 * under include/. Libraries are learnt after the release because each one is compared with the
 * stock library of that release. A file that is too large or cannot be read is skipped; only a
 * missing root or include/ folder fails the load.
 */
#include "cli/site_loader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "check/cms_version.h"

namespace tagwright::cli {
namespace {

namespace fs = std::filesystem;

// A PHP file larger than this is no tag library or function file worth
// reading (and reading it would cost the check its speed).
constexpr std::uintmax_t kMaxPhpBytes = 4u << 20;
// The PHP files of include/ read for functions, at most.
constexpr std::size_t kMaxPhpFiles = 20000;

// The size is checked before the file is opened, so a file over 4 MiB (4 << 20 bytes) is never
// read. `bytes` is a reused buffer and is overwritten on each success.
bool readFile(const fs::path& path, std::string& bytes) {
  std::error_code code;
  const auto size = fs::file_size(path, code);
  if (code || size > kMaxPhpBytes) return false;
  std::ifstream stream(path, std::ios::binary);
  if (!stream) return false;
  bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  return !stream.bad();
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Only ASCII letters change, so the other bytes of a GBK or UTF-8 name stay as they are.
std::string lowered(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// The tag libraries of one folder: NAME.lib.php in include/taglib, NAME.php
// (plus_NAME.php) in include/tpllib.
void learnLibraries(const fs::path& root, const std::string& folder, const std::string& suffix,
                    check::SiteProfile& site) {
  std::error_code code;
  fs::directory_iterator it(root / fs::u8path(folder), code);
  // A missing folder adds no libraries and is not an error.
  if (code) return;
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : it) {
    // An entry whose type cannot be read counts as no regular file and is skipped.
    if (entry.is_regular_file(code)) files.push_back(entry.path());
  }
  // Sorting makes the order of reading, and so which file wins for a tag, independent of the
  // folder's listing order.
  std::sort(files.begin(), files.end());
  std::string bytes;
  for (const fs::path& file : files) {
    // The name is lowered so the suffix and the tag key match regardless of case; the stored path
    // keeps the file's own case.
    const std::string name = lowered(file.filename().u8string());
    if (!endsWith(name, suffix) || !readFile(file, bytes)) continue;
    std::string tag = name.substr(0, name.size() - suffix.size());
    // plus_NAME.php registers as tag NAME, so plus_foo.php and foo.php compete for the same tag.
    if (tag.rfind("plus_", 0) == 0) tag = tag.substr(5);
    if (site.libraries.count(tag) != 0) continue;  // include/taglib first
    check::SiteLibrary library;
    library.path = folder + "/" + file.filename().u8string();
    library.attributes = check::libraryAttributes(bytes);
    library.words = check::codeWords(bytes);
    library.selectsAll = check::selectsEveryColumn(bytes);
    // Without a known release, the fingerprint is checked against every release, which is why
    // loadSite reads ver.txt before learning libraries.
    library.stock = check::isStockLibrary(tag, check::codeFingerprint(bytes),
                                          site.version.value_or(check::kAllVersions));
    site.libraries.emplace(tag, std::move(library));
  }
}

void learnFunctions(const fs::path& include, check::SiteProfile& site) {
  std::error_code code;
  fs::recursive_directory_iterator it(include, fs::directory_options::skip_permission_denied, code);
  if (code) return;
  std::size_t files = 0;
  std::string bytes;
  // The cap counts every .php file reached, including those skipped as too large, and an error
  // while moving on ends the walk.
  for (auto end = fs::recursive_directory_iterator(); it != end && files < kMaxPhpFiles;
       it.increment(code)) {
    if (code) break;
    if (!it->is_regular_file(code) || lowered(it->path().extension().u8string()) != ".php") {
      continue;
    }
    ++files;
    if (!readFile(it->path(), bytes)) continue;
    // Functions from every file merge into one set, so a name defined twice appears once.
    for (const std::string& f : check::definedFunctions(bytes)) site.functions.insert(f);
  }
}

}  // namespace

bool loadSite(const std::string& root, check::SiteProfile& site, std::string& error) {
  // The profile is reset and the root recorded before any check, so a failed load leaves an empty
  // profile that holds the root.
  site = check::SiteProfile();
  site.root = root;
  const fs::path base = fs::u8path(root);
  std::error_code code;
  if (!fs::is_directory(base, code)) {
    error = root + ": the site's root is no folder";
    return false;
  }
  if (!fs::is_directory(base / "include", code)) {
    error = root + ": the site's root holds no include/ folder";
    return false;
  }
  std::string bytes;
  if (readFile(base / "data" / "admin" / "ver.txt", bytes)) {
    site.version = check::versionFromVerTxt(bytes);
  }
  if (readFile(base / "data" / "common.inc.php", bytes)) {
    site.charset = check::charsetFromCommonInc(bytes);
  }
  learnLibraries(base, "include/taglib", ".lib.php", site);
  learnLibraries(base, "include/tpllib", ".php", site);
  learnFunctions(base / "include", site);
  return true;
}

}  // namespace tagwright::cli
