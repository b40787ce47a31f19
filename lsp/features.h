// The answers of the server, one function a request, over an open document
// whose text has been checked (OpenDocument::refresh).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "lsp/open_document.h"
#include "lsp/session.h"

namespace tagwright::lsp {

// textDocument/publishDiagnostics' diagnostics: the checker's findings and the
// characters the template's charset cannot hold.
Json diagnostics(const OpenDocument& document, const Session& session);

// True when the finding is reported: its rule is not turned off and no
// suppression comment covers it.
bool isReported(const OpenDocument& document, const check::Finding& finding);
// The rule's severity as the settings set it.
check::Severity effectiveSeverity(const OpenDocument& document, const check::Rule& rule);
// The diagnostic of one finding.
Json findingDiagnostic(const OpenDocument& document, const check::Finding& finding,
                       const Session& session);
// The text offset where a byte range [.., byteEnd) ends, at least one
// character after `textBegin` when the range is empty.
std::size_t textEnd(const OpenDocument& document, std::size_t textBegin, std::size_t byteEnd);

// textDocument/codeAction for the text range [begin, end): each fix of the
// findings there (safe fixes preferred), and all safe fixes of the document
// as source.fixAll. `only` lists the kinds asked for (empty: any).
Json codeActions(const OpenDocument& document, std::size_t begin, std::size_t end,
                 const std::vector<std::string>& only, const Session& session);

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
