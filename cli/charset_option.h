// The `--charset gbk|utf-8|auto` option shared by the commands that read
// templates.
#pragma once

#include <optional>
#include <string_view>

#include "charset/charset.h"

namespace tagwright::cli {

// A charset, or none for `auto` (decided from each template's bytes).
struct CharsetChoice {
  std::optional<charset::Charset> fixed;
};

// The option's value; nothing when it names no charset.
std::optional<CharsetChoice> parseCharsetChoice(std::string_view value);

// The charset in which `bytes` are read under `choice`.
charset::Charset resolveCharset(const CharsetChoice& choice, std::string_view bytes);

}  // namespace tagwright::cli
