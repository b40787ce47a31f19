/*
 * Turns the --charset value into a fixed charset, or into an empty choice for auto, which
 * resolveCharset settles from each template's own bytes.
 */
#include "cli/charset_option.h"

namespace tagwright::cli {

std::optional<CharsetChoice> parseCharsetChoice(std::string_view value) {
  if (value == "gbk") return CharsetChoice{charset::Charset::gbk};
  if (value == "utf-8" || value == "utf8") return CharsetChoice{charset::Charset::utf8};
  if (value == "auto") return CharsetChoice{};
  return std::nullopt;
}

charset::Charset resolveCharset(const CharsetChoice& choice, std::string_view bytes) {
  return choice.fixed ? *choice.fixed : charset::detectCharset(bytes);
}

}  // namespace tagwright::cli
