// preview_warm RUNS SITE TEMPLATE home|list|article [ID]: the engine of
// `tagwright-cli preview --site SITE` making one page RUNS times in one
// process, the content loaded once, as a long-running server makes page
// after page and as the CMS's warm renderer does. Each run reads the
// template (and its includes) from disk, as the CMS does. Prints the mean
// CPU time of a page in milliseconds (user + system, from getrusage) and the
// page's size in bytes.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "cli/preview_content.h"
#include "preview/preview_engine.h"

namespace {

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

bool readWhole(const std::string& path, std::string& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tagwright;
  if (argc < 5) {
    std::fprintf(stderr, "usage: preview_warm RUNS SITE TEMPLATE home|list|article [ID]\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  const std::string site = argv[2];
  const std::string kind = argv[4];
  const int id = argc > 5 ? std::atoi(argv[5]) : 0;
  if (runs < 1) return 2;

  preview::PreviewRequest request;
  request.kind = kind == "list"      ? preview::PageKind::list
                 : kind == "article" ? preview::PageKind::article
                                     : preview::PageKind::home;
  request.column = kind == "list" ? id : 0;
  request.article = kind == "article" ? id : 0;
  request.templatePath = site + "/templets/default/" + argv[3];
  preview::EngineOptions engine;
  engine.templetsDir = site + "/templets";
  engine.readFile = readWhole;
  const char* now = std::getenv("TAGWRIGHT_NOW");
  engine.now = now != nullptr ? std::strtoll(now, nullptr, 10) : 1644494400;
  cli::ContentRequest content;
  content.siteDir = site;
  content.style = "default";
  preview::SiteData data;
  std::string error;
  if (!cli::loadContent(content, data, engine, error)) {
    std::fprintf(stderr, "preview_warm: %s\n", error.c_str());
    return 2;
  }

  std::size_t bytes = 0;
  double before = 0;
  try {
    for (int k = 0; k <= runs; ++k) {
      if (k == 1) before = cpuSeconds();  // the first page warms the process
      if (!readWhole(request.templatePath, request.templateBytes)) {
        std::fprintf(stderr, "preview_warm: cannot read %s\n", request.templatePath.c_str());
        return 2;
      }
      bytes = preview::makePage(request, data, engine).page.size();
    }
  } catch (const preview::PageError& failure) {
    std::fprintf(stderr, "preview_warm: %s\n", failure.message.c_str());
    return 2;
  }
  const double after = cpuSeconds();
  std::printf("%.4f %zu\n", (after - before) * 1000 / runs, bytes);
  return 0;
}
