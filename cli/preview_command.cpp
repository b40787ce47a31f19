/*
 * Implements `preview`: turns one template into the page the CMS would make, using the preview
 * engine. runPreview parses and checks the options, reads the template and works out its charset.
 * It then loads site content into the engine's site data, calls makePage, and prints the fatal and
 * unrendered notes on standard error. The page goes out as raw bytes for html, or inside a JSON
 * report whose texts are converted to UTF-8, to standard output or to a file. --dump-sample skips
 * every step after option parsing.
 */
#include "cli/preview_command.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "charset/charset.h"
#include "cli/input_file.h"
#include "cli/option_parser.h"
#include "cli/preview_content.h"
#include "preview/preview_engine.h"

namespace tagwright::cli {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kUsage =
    "usage: tagwright-cli preview TEMPLATE [--page home|list|article|single] [--column ID]\n"
    "                             [--article ID] [--pageno N] [--data FILE] [--site DIR]\n"
    "                             [-o FILE] [--format html|json]\n"
    "       tagwright-cli preview --dump-sample FILE\n"
    "\n"
    "Writes the page DedeCMS would make from TEMPLATE, byte for byte, in the\n"
    "template's charset, from a built-in sample site or from a site's content.\n"
    "A tag the engine cannot render is marked with an HTML comment at its place\n"
    "and reported on standard error.\n"
    "\n"
    "  --page KIND      home, list (a column's list or cover), article or single\n"
    "                   (default: from the file name: index.htm is home, list_*\n"
    "                   a list, article_* an article, else home)\n"
    "  --column ID      the column of a list, cover or single page\n"
    "  --article ID     the article of an article page\n"
    "  --pageno N       page N of a list or of a paged article (default 1)\n"
    "  --data FILE      the site's content: an SQL dump (mysqldump or the CMS's\n"
    "                   own backup folder); tables it lacks come from the sample\n"
    "  --site DIR       the site's root: includes are looked for in DIR/templets\n"
    "  -o FILE          write the page to FILE (default: standard output)\n"
    "  --format F       html (the page) or json (the page and what was not\n"
    "                   rendered)\n"
    "  --dump-sample F  write the sample site as SQL INSERT statements and stop\n"
    "\n"
    "TAGWRIGHT_NOW (Unix seconds) fixes the clock the page sees.\n";

// Every option is kept as text, and numbers are parsed later, so a bad value gets a message that
// names its option; format starts as "html".
struct PreviewOptions {
  std::string path;
  std::string page;
  std::string column;
  std::string article;
  std::string pageNo;
  std::string data;
  std::string site;
  std::string cms;
  std::string output;
  std::string format = "html";
  std::string dumpSample;
};

// At most 9 digits, so atoi cannot overflow an int (999999999 fits); signs, spaces and empty text
// are refused.
bool parseNumber(const std::string& text, int& out) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  out = std::atoi(text.c_str());
  return true;
}

// Splits at either slash, so Windows paths work too; "a/b/list_x.htm" gives "list_x.htm".
std::string baseName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "list.htm" gives ".", "/x.htm" gives "/", and "t/default/a.htm" gives "t/default".
std::string dirName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// An empty name means --page was not given, so the file name's prefix decides. Anything that is
// neither list_ nor article_ counts as home, and single is reached only when asked for by name.
bool pageKindOf(const std::string& name, const std::string& path, preview::PageKind& kind) {
  if (name.empty()) {
    const std::string file = baseName(path);
    if (file.rfind("list_", 0) == 0) {
      kind = preview::PageKind::list;
    } else if (file.rfind("article_", 0) == 0) {
      kind = preview::PageKind::article;
    } else {
      kind = preview::PageKind::home;
    }
    return true;
  }
  if (name == "home") {
    kind = preview::PageKind::home;
  } else if (name == "list") {
    kind = preview::PageKind::list;
  } else if (name == "article") {
    kind = preview::PageKind::article;
  } else if (name == "single") {
    kind = preview::PageKind::single;
  } else {
    return false;
  }
  return true;
}

std::string_view kindName(preview::PageKind kind) {
  switch (kind) {
    case preview::PageKind::home:
      return "home";
    case preview::PageKind::list:
      return "list";
    case preview::PageKind::article:
      return "article";
    case preview::PageKind::cover:
      return "cover";
    case preview::PageKind::single:
      return "single";
  }
  // Reached only for a value outside the enum's five named kinds.
  return "home";
}

// The engine's reader for included files; it fails only when the file cannot be opened or the
// stream goes bad, and an empty file gives empty bytes and true.
bool readWhole(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return false;
  bytes = buffer.str();
  return true;
}

}  // namespace

int runPreview(const Arguments& arguments, Console& console) {
  OptionParser parser("preview");
  PreviewOptions options;
  std::vector<std::string> paths;
  parser.value("--page", options.page);
  parser.value("--column", options.column);
  parser.value("--article", options.article);
  parser.value("--pageno", options.pageNo);
  parser.value("--data", options.data);
  parser.value("--site", options.site);
  parser.value("--cms", options.cms);
  parser.value("-o,--output", options.output);
  parser.value("--format", options.format);
  parser.value("--dump-sample", options.dumpSample);
  parser.arguments(paths);
  bool help = false;
  std::string error;
  if (!parser.parse(arguments, help, error)) {
    console.err << "tagwright-cli " << error << "\n";
    return kExitUsage;
  }
  if (help) {
    console.out << kUsage;
    return kExitDone;
  }
  // A sample dump ignores the template and every other option.
  if (!options.dumpSample.empty()) {
    return dumpSample(options.dumpSample, console);
  }
  // Exactly one template: none or several are both usage errors, with different messages.
  if (paths.size() != 1) {
    console.err << (paths.empty() ? "tagwright-cli preview: no template given\n"
                                  : "tagwright-cli preview: one template at a time\n")
                << kUsage;
    return kExitUsage;
  }
  options.path = paths[0];
  if (options.format != "html" && options.format != "json") {
    console.err << "tagwright-cli preview: unknown format '" << options.format
                << "' (html or json)\n";
    return kExitUsage;
  }
  preview::PreviewRequest request;
  if (!pageKindOf(options.page, options.path, request.kind)) {
    console.err << "tagwright-cli preview: unknown page kind '" << options.page
                << "' (home, list, article or single)\n";
    return kExitUsage;
  }
  // Binds each numeric option's text to its request field so one loop checks all three. Empty text
  // means the option was not given, and the field keeps the default PreviewRequest gives it.
  const struct {
    const std::string& text;
    int& target;
    const char* name;
  } numbers[] = {{options.column, request.column, "--column"},
                 {options.article, request.article, "--article"},
                 {options.pageNo, request.pageNo, "--pageno"}};
  for (const auto& number : numbers) {
    if (!number.text.empty() && !parseNumber(number.text, number.target)) {
      console.err << "tagwright-cli preview: " << number.name << " takes a number, not '"
                  << number.text << "'\n";
      return kExitUsage;
    }
  }
  // Any page number below 1, such as --pageno 0, becomes page 1.
  if (request.pageNo < 1) request.pageNo = 1;
  request.templatePath = options.path;
  // Reads under readInput's default limit, the longest template the reader reads.
  if (!readInput(options.path, console, request.templateBytes, error)) {
    console.err << "tagwright-cli preview: " << error << "\n";
    return kExitUsage;
  }

  // A template of ASCII alone is in either charset: the site's (the sample
  // is UTF-8) decides then.
  const bool ascii = std::all_of(request.templateBytes.begin(), request.templateBytes.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  // Templates with any byte of 0x80 or above go to detectCharset; all-ASCII ones, including an
  // empty one, count as UTF-8.
  const charset::Charset charset =
      ascii ? charset::Charset::utf8 : charset::detectCharset(request.templateBytes);
  preview::EngineOptions engine;
  // The template lives in a site's templets/STYLE folder: includes are
  // looked for beside it and in the templets folder above.
  const std::string folder = dirName(options.path);
  // For "site/templets/default/index.htm", folder is "site/templets/default" and templetsDir is
  // "site/templets"; with --site DIR it is DIR/templets instead.
  engine.templetsDir = options.site.empty() ? dirName(folder) : options.site + "/templets";
  engine.readFile = readWhole;
  // TAGWRIGHT_NOW is read as decimal seconds; without it the page sees the current time.
  if (const char* now = std::getenv("TAGWRIGHT_NOW")) {
    engine.now = std::strtoll(now, nullptr, 10);
  } else {
    engine.now = static_cast<std::int64_t>(std::time(nullptr));
  }
  ContentRequest contentRequest;
  contentRequest.dataPath = options.data;
  contentRequest.siteDir = options.site;
  // The style is the folder's last component, e.g. "default".
  contentRequest.style = baseName(folder);
  contentRequest.charset = charset;
  preview::SiteData site;
  if (!loadContent(contentRequest, site, engine, error)) {
    console.err << "tagwright-cli preview: " << error << "\n";
    return kExitUsage;
  }

  preview::PreviewPage made;
  // A PageError means no page was made, so nothing is written and the status is kExitUsage.
  try {
    made = preview::makePage(request, site, engine);
  } catch (const preview::PageError& failure) {
    console.err << "tagwright-cli preview: " << failure.message << "\n";
    return kExitUsage;
  }
  // Fatal notes come before the warnings, both as file:line:column lines on standard error,
  // whatever the format.
  for (const preview::Unrendered& note : made.report.fatal) {
    console.err << note.file << ":" << note.line << ":" << note.column
                << ": error: the CMS's page dies here: " << note.what << " (" << note.why << ")\n";
  }
  for (const preview::Unrendered& note : made.report.unrendered) {
    console.err << note.file << ":" << note.line << ":" << note.column
                << ": warning: not rendered: " << note.what << " (" << note.why << ")\n";
  }

  std::string out;
  if (options.format == "html") {
    out = std::move(made.page);
  } else {
    // GBK texts are converted so the JSON holds UTF-8; texts in other charsets pass as they are,
    // and file and why are never converted.
    const auto utf8 = [&](const std::string& text) {
      return charset == charset::Charset::gbk ? charset::toUtf8(text, charset) : text;
    };
    Json json;
    json["page"] = utf8(made.page);
    json["kind"] = kindName(request.kind);
    json["column"] = request.column;
    json["article"] = request.article;
    json["charset"] = charset::charsetName(charset);
    Json unrendered = Json::array();
    for (const preview::Unrendered& note : made.report.unrendered) {
      unrendered.push_back({{"file", note.file},
                            {"line", note.line},
                            {"column", note.column},
                            {"what", utf8(note.what)},
                            {"why", note.why}});
    }
    json["unrendered"] = std::move(unrendered);
    Json fatal = Json::array();
    for (const preview::Unrendered& note : made.report.fatal) {
      fatal.push_back({{"file", note.file},
                       {"line", note.line},
                       {"column", note.column},
                       {"what", utf8(note.what)},
                       {"why", note.why}});
    }
    json["fatal"] = std::move(fatal);
    Json tags = Json::array();
    for (const preview::TagRows& tag : made.report.tags) {
      tags.push_back(
          {{"file", tag.file}, {"name", tag.name}, {"line", tag.line}, {"rows", tag.rows}});
    }
    json["tags"] = std::move(tags);
    // The replace handler keeps invalid UTF-8 in a text from throwing while dumping.
    out = json.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
  }
  // Without -o the page goes to standard output.
  if (options.output.empty()) {
    console.out << out;
    return kExitDone;
  }
  // Binary mode writes the page byte for byte; the stream is checked after close() so a failed
  // flush is also reported.
  std::ofstream file(options.output, std::ios::binary);
  file << out;
  file.close();
  if (!file) {
    console.err << "tagwright-cli preview: cannot write '" << options.output << "'\n";
    return kExitUsage;
  }
  return kExitDone;
}

}  // namespace tagwright::cli
