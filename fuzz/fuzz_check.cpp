// `tagwright-cli check` over one template read from standard input: the
// template reader, every rule, line and column, and the JSON or SARIF report.
// The first byte picks the page kind, the charset and the format; the rest is
// the template. Properties: the command ends with status 0 (nothing found) or
// 1 (findings), its output is one JSON document, and every finding lies inside
// the template, on a line it has; the edits of the safe fixes, made in
// passes, lie in the template and make the text the passes made.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "check/apply_fixes.h"
#include "check/checker.h"
#include "cli/check_command.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& out) {
  std::fprintf(stderr, "fuzz_check: %s\n%.2000s\n", what, out.c_str());
  std::abort();
}

const char* const kPages[] = {"home", "list", "article", "other"};
const char* const kCharsets[] = {"auto", "gbk", "utf-8"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned choice = data[0];
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The SARIF log's rule table costs more than most templates: one run in eight.
  const bool sarif = (choice & 0xE0) == 0xE0;
  const tagwright::cli::Arguments arguments = {
      "--page",   kPages[choice % 4],       "--charset", kCharsets[(choice / 4) % 3],
      "--format", sarif ? "sarif" : "json", "--lang",    (choice & 0x10) ? "zh" : "en",
      "-"};
  std::istringstream in(input);
  std::ostringstream out, err;
  tagwright::cli::Console console{in, out, err};
  const int status = tagwright::cli::runCheck(arguments, console);
  const std::string text = out.str();
  if (status != 0 && status != 1) fail("status neither 0 nor 1", err.str());

  const nlohmann::json report = nlohmann::json::parse(text, nullptr, false);
  if (report.is_discarded()) fail("output is no JSON document", text);
  const std::size_t lines =
      static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n')) + 1;
  std::size_t count = 0;
  if (sarif) {
    const nlohmann::json& results = report["runs"][0]["results"];
    count = results.size();
    for (const nlohmann::json& result : results) {
      const nlohmann::json& region = result["locations"][0]["physicalLocation"]["region"];
      const std::size_t line = region["startLine"];
      const std::size_t column = region["startColumn"];
      if (line < 1 || line > lines || column < 1 || column > input.size() + 1) {
        fail("a result outside the template", text);
      }
    }
  } else {
    count = report["findings"].size();
    for (const nlohmann::json& finding : report["findings"]) {
      const std::size_t offset = finding["offset"];
      const std::size_t line = finding["line"];
      const std::size_t column = finding["column"];
      if (offset > input.size() || line < 1 || line > lines || column < 1 || column > offset + 1) {
        fail("a finding outside the template", text);
      }
    }
  }
  if ((count > 0) != (status == 1)) fail("status and findings disagree", text);

  // The safe fixes made in passes: their edits lie in the template, in order,
  // and make the text the passes made one after the other.
  namespace check = tagwright::check;
  check::CheckOptions options;
  options.page = static_cast<check::PageKind>(choice % 4);
  options.charset =
      (choice & 0x08) ? tagwright::charset::Charset::utf8 : tagwright::charset::Charset::gbk;
  const auto checkText = [&](std::string_view bytes) {
    return check::checkTemplate(bytes, options);
  };
  const std::vector<check::Finding> found = checkText(input);
  const check::FixedText fixed = check::fixInPasses(input, found, checkText);
  std::size_t reached = 0;
  for (const check::Edit& e : fixed.edits) {
    if (e.start < reached || e.end < e.start || e.end > input.size())
      fail("fix edits out of order", input);
    reached = e.end;
  }
  if (check::applyEdits(input, fixed.edits) != fixed.text)
    fail("fix edits do not make the fixed text", input);
  return 0;
}
