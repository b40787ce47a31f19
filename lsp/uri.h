// file: URIs and the paths they name.
#pragma once

#include <string>
#include <string_view>

namespace tagwright::lsp {

// The path of a file: URI (percent escapes decoded; "file:///C:/x" is "C:/x");
// empty for any other scheme or a malformed escape.
std::string pathOfUri(std::string_view uri);

// The file: URI of an absolute path.
std::string uriOfPath(std::string_view path);

}  // namespace tagwright::lsp
