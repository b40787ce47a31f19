#include "cli/preview_content.h"

#include <fstream>
#include <ostream>

#include "preview/sample_site.h"
#include "preview/site_charset.h"
#include "preview/sql_dump_reader.h"
#include "preview/sql_dump_writer.h"

namespace tagwright::cli {

bool loadContent(const ContentRequest& request, preview::SiteData& site,
                 preview::EngineOptions& engine, std::string& error) {
  (void)engine;
  site = preview::sampleSite();
  if (!request.dataPath.empty()) {
    try {
      preview::readSiteDump(request.dataPath, site);
    } catch (const preview::DumpError& failure) {
      error = failure.message();
      return false;
    }
  }
  if (request.dataPath.empty() && !request.style.empty() && request.style != "." &&
      request.style != "/") {
    // The sample has no style of its own: the template's folder is it.
    preview::setStyle(site, request.style);
  }
  if (request.charset == charset::Charset::gbk) site = preview::siteInGbk(site);
  return true;
}

int dumpSample(const std::string& path, Console& console) {
  const std::string sql = preview::writeSiteDump(preview::sampleSite());
  if (path == "-") {
    console.out << sql;
    return kExitDone;
  }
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
