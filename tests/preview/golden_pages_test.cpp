// Each case of pages/ (NAME.htm, NAME.page) made by the engine on the
// sample site must be byte for byte what the CMS wrote for it
// (NAME.expected, recorded by tools/record-preview-goldens).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "preview/preview_engine.h"
#include "preview/sample_site.h"

namespace tagwright::preview {
namespace {

namespace fs = std::filesystem;

// Passed as options.now so that date output matches the recorded pages.
constexpr std::int64_t kNow = 1644494400;  // the clock the goldens were made at
const std::string kTemplets = "/templets";

// TAGWRIGHT_PREVIEW_DATA must be defined when compiling, as the folder holding the test data.
std::string pagesDir() {
  return std::string(TAGWRIGHT_PREVIEW_DATA) + "/pages";
}

// Reads in binary so "\r\n" and every other byte is compared exactly. It returns false only when
// the file cannot be opened, leaving bytes as it was.
bool readWhole(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  bytes = buffer.str();
  return true;
}

// The first place two pages differ, with a little of each around it.
std::string firstDifference(const std::string& want, const std::string& got) {
  // The four-iterator mismatch stops at the shorter string, so at is at most both lengths and
  // neither substr can throw. A difference at byte 100 shows bytes 40 to 199 of each page.
  const auto pair = std::mismatch(want.begin(), want.end(), got.begin(), got.end());
  const std::size_t at = static_cast<std::size_t>(pair.first - want.begin());
  const std::size_t from = at < 60 ? 0 : at - 60;
  std::ostringstream out;
  out << "first difference at byte " << at << "\n--- the CMS:\n"
      << want.substr(from, 160) << "\n--- the engine:\n"
      << got.substr(from, 160);
  return out.str();
}

struct Case {
  std::string name;
};

// Only .page files make cases. Sorting by name gives a fixed order, which directory_iterator does
// not promise.
std::vector<Case> cases() {
  std::vector<Case> found;
  for (const auto& entry : fs::directory_iterator(pagesDir())) {
    if (entry.path().extension() == ".page") found.push_back({entry.path().stem().string()});
  }
  std::sort(found.begin(), found.end(),
            [](const Case& a, const Case& b) { return a.name < b.name; });
  return found;
}

// A .page file holds "kind id pageNo". An unknown kind makes a home page. The id goes to column
// for list and single pages and to article for articles, and a page number below 1 becomes 1. A
// missing .htm leaves the template empty.
PreviewRequest requestOf(const std::string& name) {
  std::string line;
  readWhole(pagesDir() + "/" + name + ".page", line);
  std::istringstream in(line);
  std::string kind;
  int id = 0;
  int pageNo = 1;
  in >> kind >> id >> pageNo;
  PreviewRequest request;
  request.kind = kind == "list"      ? PageKind::list
                 : kind == "article" ? PageKind::article
                 : kind == "single"  ? PageKind::single
                                     : PageKind::home;
  request.column = kind == "list" || kind == "single" ? id : 0;
  request.article = kind == "article" ? id : 0;
  request.pageNo = pageNo > 0 ? pageNo : 1;
  request.templatePath = name + ".htm";
  readWhole(pagesDir() + "/" + name + ".htm", request.templateBytes);
  return request;
}

TEST(GoldenPages, EveryCaseIsTheCmsPage) {
  const std::vector<Case> all = cases();
  // Keeps an empty or wrong folder from passing with no cases run.
  ASSERT_FALSE(all.empty());
  const SiteData site = sampleSite();
  EngineOptions options;
  options.now = kNow;
  options.templetsDir = kTemplets;
  // The cases' folder is the site's default style.
  options.readFile = [](const std::string& path, std::string& bytes) {
    const std::string prefix = kTemplets + "/default/";
    if (path.rfind(prefix, 0) != 0) return false;
    const std::string rest = path.substr(prefix.size());
    if (rest.find("..") != std::string::npos) return false;
    return readWhole(pagesDir() + "/" + rest, bytes);
  };
  for (const Case& one : all) {
    SCOPED_TRACE(one.name);
    std::string want;
    ASSERT_TRUE(readWhole(pagesDir() + "/" + one.name + ".expected", want));
    PreviewPage made;
    // A PageError is recorded and the loop goes on, so one broken case does not hide the others.
    try {
      made = makePage(requestOf(one.name), site, options);
    } catch (const PageError& error) {
      ADD_FAILURE() << error.message;
      continue;
    }
    if (made.page != want) ADD_FAILURE() << firstDifference(want, made.page);
    // A page whose bytes match still fails if the engine noted any tag it did not render.
    for (const Unrendered& note : made.report.unrendered) {
      ADD_FAILURE() << "not rendered: " << note.what << " (" << note.why << ")";
    }
  }
}

}  // namespace
}  // namespace tagwright::preview
