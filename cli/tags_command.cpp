/*
 * Runs the tags command. It reads one template from a file or standard input, runs the template
 * reader over the raw bytes, and writes what it found as one JSON object: the charset, each tag,
 * and where reading stopped. The charset, given or detected, only decides how names, values and
 * inner text are turned into UTF-8 and how byte offsets become lines and columns. The output is
 * written tag by tag in the layout Json::dump(2) gives the whole object, so a large result is
 * never built as a single JSON value.
 */
#include "cli/tags_command.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "charset/charset.h"
#include "cli/charset_option.h"
#include "cli/input_file.h"
#include "cli/option_parser.h"
#include "cli/text_position.h"
#include "reader/template_reader.h"

namespace tagwright::cli {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kUsage =
    "usage: tagwright-cli tags [--charset gbk|utf-8|auto] PATH\n"
    "\n"
    "Prints, as one JSON object, what DedeCMS's template reader registers in the\n"
    "template PATH ('-' for standard input): each tag with its byte offsets,\n"
    "line, column, attributes, inner text and [field:] tags, and where the\n"
    "reader gives up.\n"
    "\n"
    "  --charset C   how the template's bytes are read for output: gbk, utf-8 or\n"
    "                auto (default: UTF-8 when the bytes are UTF-8 with a\n"
    "                multi-byte character or a byte-order mark, else GBK)\n";

struct TagsOptions {
  CharsetChoice charset;
  std::string path;
};

// Reads the arguments into `options`; false with a message on `console.err`
// on a usage error. `help` is set for --help.
bool parseArguments(const Arguments& arguments, Console& console, TagsOptions& options,
                    bool& help) {
  OptionParser parser("tags");
  std::string charsetName;
  bool charsetGiven = false;
  std::vector<std::string> paths;
  parser.value("--charset", charsetName, &charsetGiven);
  parser.arguments(paths);
  std::string error;
  if (!parser.parse(arguments, help, error)) {
    console.err << "tagwright-cli " << error << "\n";
    return false;
  }
  if (help) return true;
  if (charsetGiven) {
    // An unknown name is rejected here, before any input is read.
    const auto choice = parseCharsetChoice(charsetName);
    if (!choice) {
      console.err << "tagwright-cli tags: unknown charset '" << charsetName
                  << "' (gbk, utf-8 or auto)\n";
      return false;
    }
    options.charset = *choice;
  }
  if (paths.size() > 1) {
    console.err << "tagwright-cli tags: one template at a time ('" << paths[0] << "' and '"
                << paths[1] << "')\n";
    return false;
  }
  if (paths.empty()) {
    console.err << "tagwright-cli tags: no template given\n" << kUsage;
    return false;
  }
  options.path = paths[0];
  return true;
}

class TagsJson {
 public:
  // Positions are indexed once over the whole template, so finding each tag's line and column
  // needs no rescan.
  TagsJson(std::string_view bytes, charset::Charset charset)
      : charset_(charset), positions_(bytes, charset) {}

  Json tag(const reader::ReadTag& tag) const {
    // Line and column are those of the tag's start, while start and end stay byte offsets.
    const TextPosition position = positions_.at(tag.start);
    Json fields = Json::array();
    for (const reader::FieldTag& field : tag.fields) {
      fields.push_back({{"name", text(field.name)},
                        {"attributes", attributes(field.attributes)},
                        {"inner", text(field.inner)}});
    }
    return {{"name", text(tag.name)},
            {"start", tag.start},
            {"end", tag.end},
            {"line", position.line},
            {"column", position.column},
            {"attributes", attributes(tag.attributes)},
            {"inner", text(tag.inner)},
            {"fields", std::move(fields)}};
  }

 private:
  std::string text(std::string_view bytes) const { return charset::toUtf8(bytes, charset_); }

  Json attributes(const reader::Attributes& table) const {
    Json out = Json::object();
    for (const reader::Attribute& attribute : table) {
      // A repeated attribute name keeps its first place in the object and takes the later value.
      out[text(attribute.name)] = text(attribute.value);
    }
    return out;
  }

  charset::Charset charset_;
  TextPositions positions_;
};

Json stoppedJson(const reader::ReadResult& result) {
  // StopReason::none gives JSON null, so "stopped" is null when the reader got to the end.
  switch (result.stopped) {
    case reader::StopReason::none:
      break;
    case reader::StopReason::emptyName:
      return {{"offset", result.stopOffset}, {"reason", "empty-name"}};
    case reader::StopReason::noEnd:
      return {{"offset", result.stopOffset}, {"reason", "no-end"}};
  }
  return nullptr;
}

// `value` as dump(2) writes it nested `depth` levels deep. JSON strings hold
// no raw line ends, so every line end is one of the layout's.
std::string nestedDump(const Json& value, std::size_t depth) {
  // Bytes that are not valid UTF-8 are replaced rather than making dump throw.
  const std::string text = value.dump(2, ' ', false, Json::error_handler_t::replace);
  const std::string indent(2 * depth, ' ');
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (const char c : text) {
    out += c;
    // At depth 2 each line after the first gains 4 spaces, lining a tag's members up inside the
    // "tags" array.
    if (c == '\n') out += indent;
  }
  return out;
}

// Writes the whole object as Json::dump(2) would, one tag at a time, so that
// the output of a template with a million tags is never held whole.
void writeTags(std::ostream& out, const reader::ReadResult& result, const TagsJson& tagsJson,
               charset::Charset charset) {
  out << "{\n  \"charset\": " << Json(std::string(charset::charsetName(charset))).dump()
      << ",\n  \"tags\": [";
  for (std::size_t k = 0; k < result.tags.size(); ++k) {
    // The first tag gets no leading comma, as dump writes the first element of an array.
    out << (k == 0 ? "\n    " : ",\n    ") << nestedDump(tagsJson.tag(result.tags[k]), 2);
  }
  // An empty tag list prints "[]", as dump(2) writes an empty array.
  out << (result.tags.empty() ? "]" : "\n  ]")
      << ",\n  \"stopped\": " << nestedDump(stoppedJson(result), 1) << "\n}\n";
}

}  // namespace

int runTags(const Arguments& arguments, Console& console) {
  TagsOptions options;
  bool help = false;
  if (!parseArguments(arguments, console, options, help)) return kExitUsage;
  if (help) {
    console.out << kUsage;
    return kExitDone;
  }
  std::string bytes;
  std::string error;
  if (!readInput(options.path, console, bytes, error)) {
    console.err << "tagwright-cli tags: " << error << "\n";
    return kExitUsage;
  }
  // With auto, the charset is chosen from the bytes just read.
  const charset::Charset charset = resolveCharset(options.charset, bytes);
  // The reader gets the raw bytes, so every offset it reports refers to the input as read.
  const reader::ReadResult result = reader::readTemplate(bytes);
  const TagsJson tagsJson(bytes, charset);
  writeTags(console.out, result, tagsJson, charset);
  return kExitDone;
}

}  // namespace tagwright::cli
