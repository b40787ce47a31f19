// The answers of the server, one function a request, over an open document
// whose text has been checked (OpenDocument::refresh).
#pragma once

#include <cstddef>

#include "lsp/open_document.h"
#include "lsp/session.h"

namespace tagwright::lsp {

// textDocument/publishDiagnostics' diagnostics: the checker's findings and the
// characters the template's charset cannot hold.
Json diagnostics(const OpenDocument& document, const Session& session);

// textDocument/completion at text offset `offset`.
Json completion(const OpenDocument& document, std::size_t offset, const Session& session);

// textDocument/hover at `offset`; null when there is nothing to say.
Json hover(const OpenDocument& document, std::size_t offset, const Session& session);

// textDocument/documentSymbol, foldingRange, documentHighlight, documentLink
// and definition.
Json documentSymbols(const OpenDocument& document, const Session& session);
Json foldingRanges(const OpenDocument& document, const Session& session);
Json highlights(const OpenDocument& document, std::size_t offset, const Session& session);
Json documentLinks(const OpenDocument& document, const Session& session);
Json definition(const OpenDocument& document, std::size_t offset, const Session& session);

}  // namespace tagwright::lsp
