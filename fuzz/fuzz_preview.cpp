// The page engine on arbitrary templates: the first byte chooses the page
// (home, a list, an article, page N), the rest is the template, which also
// serves as every file it includes. Besides running clean under the
// sanitizers, a page is made or refused with a PageError, never anything
// else; text outside the tags reaches the page.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "preview/preview_engine.h"
#include "preview/sample_site.h"

using namespace tagwright::preview;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const SiteData site = sampleSite();
  const std::uint8_t choice = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  PreviewRequest request;
  request.templatePath = "fuzz.htm";
  request.templateBytes = text;
  switch (choice % 4) {
    case 0:
      request.kind = PageKind::home;
      break;
    case 1:
      request.kind = PageKind::list;
      request.column = 1 + (choice >> 2) % 8;
      break;
    default:
      request.kind = PageKind::article;
      request.article = 1 + (choice >> 2) % 40;
      break;
  }
  request.pageNo = 1 + (choice >> 5);
  EngineOptions options;
  options.now = 1644494400;
  options.templetsDir = "/t";
  options.readFile = [&](const std::string&, std::string& bytes) {
    bytes = text;
    return true;
  };
  try {
    const PreviewPage page = makePage(request, site, options);
    // A template without a tag start is written as it stands.
    if (text.find("{dede:") == std::string::npos && request.kind == PageKind::home &&
        page.page != text) {
      std::abort();
    }
  } catch (const PageError&) {
  }
  return 0;
}
