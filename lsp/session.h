// What the client and the server agreed on at initialize, which every
// feature needs to shape its answers.
#pragma once

#include <nlohmann/json.hpp>

#include "check/finding.h"
#include "lsp/text_document.h"

namespace tagwright::lsp {

using Json = nlohmann::json;

using Language = check::Language;

struct Session {
  PositionEncoding encoding = PositionEncoding::utf16;
  Language language = Language::en;
  bool snippets = false;  // the client takes completion snippets
  bool markdown = false;  // the client shows markdown in hover and documentation
  bool relatedInformation = false;
  bool hierarchicalSymbols = false;
};

// The protocol's Position and Range of offsets in `document`.
Json positionJson(const TextDocument& document, std::size_t offset, const Session& session);
Json rangeJson(const TextDocument& document, std::size_t begin, std::size_t end,
               const Session& session);

// The message in the session's language.
inline const std::string& pick(const Session& s, const std::string& zh, const std::string& en) {
  return s.language == Language::zh ? zh : en;
}

}  // namespace tagwright::lsp
