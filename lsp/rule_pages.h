// The rule pages of docs/rules/, built into the program so that an editor
// can show a rule's explanation without the documentation at hand.
#pragma once

#include <string_view>

namespace tagwright::lsp {

// The code of the server's own diagnostic for a character the template's
// charset cannot hold.
inline constexpr std::string_view kUnencodableRule = "unencodable-character";

// The page of rule `id` (Markdown, UTF-8); empty when there is none.
std::string_view rulePage(std::string_view id);

}  // namespace tagwright::lsp
