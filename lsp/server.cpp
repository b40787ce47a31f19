/*
 * Runs a Language Server Protocol server over a byte stream. runServer pulls framed messages from
 * a MessageReader, and Server parses each one and routes it to request or notification handling;
 * answers go out through send(), framed the same way. Open documents live in a map keyed by URI.
 * Changes only mark a document stale and due for publishing; its check runs when a feature needs
 * it or when diagnostics are published. Publishing waits until no whole message is buffered. Calls
 * must come in the order initialize, other requests, then shutdown and exit.
 */
#include "lsp/server.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>

#include "lsp/features.h"
#include "lsp/message_reader.h"
#include "lsp/uri.h"
#include "version/version.h"

namespace tagwright::lsp {
namespace {

constexpr std::string_view kServerName = "tagwright";

// The charset `check` would take for the file at `path`: its bytes decide.
// A file that cannot be read (not saved yet) is taken as UTF-8.
charset::Charset charsetOnDisk(const std::string& path) {
  // Reads the whole file so detectCharset can judge its bytes. An empty path, or a file that
  // cannot be opened, gives UTF-8.
  if (path.empty()) return charset::Charset::utf8;
  std::ifstream file(std::filesystem::u8path(path), std::ios::binary);
  if (!file) return charset::Charset::utf8;
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return charset::detectCharset(bytes);
}

// Returns a shared null for a missing member or a non-object, so lookups can be chained through
// absent levels without throwing.
const Json& member(const Json& object, const char* name) {
  static const Json null;
  if (!object.is_object()) return null;
  auto it = object.find(name);
  return it == object.end() ? null : *it;
}

// True only for an array that holds `value` as a string; a missing member is false.
bool offers(const Json& list, std::string_view value) {
  if (!list.is_array()) return false;
  for (const Json& item : list) {
    if (item.is_string() && item.get<std::string>() == value) return true;
  }
  return false;
}

}  // namespace

Json positionJson(const TextDocument& document, std::size_t offset, const Session& session) {
  const Position p = document.positionAt(offset, session.encoding);
  return {{"line", p.line}, {"character", p.character}};
}

Json rangeJson(const TextDocument& document, std::size_t begin, std::size_t end,
               const Session& session) {
  return {{"start", positionJson(document, begin, session)},
          {"end", positionJson(document, end, session)}};
}

Server::Server(std::ostream& out, ServerSetup setup) : out_(out), setup_(std::move(setup)) {
  session_.language = setup_.language;
}

// The replace handler turns invalid UTF-8 in strings into replacement characters instead of
// throwing. The header gives the body's length in bytes. The flush keeps each message from waiting
// in the stream's buffer.
void Server::send(const Json& message) {
  const std::string body = message.dump(-1, ' ', false, Json::error_handler_t::replace);
  out_ << "Content-Length: " << body.size() << "\r\n\r\n" << body;
  out_.flush();
}

void Server::sendError(const Json& id, int code, const std::string& message) {
  send({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

const OpenDocument* Server::document(const std::string& uri) const {
  auto it = documents_.find(uri);
  return it == documents_.end() ? nullptr : &it->second;
}

std::size_t Server::documentMemory() const {
  std::size_t total = 0;
  for (const auto& entry : documents_) total += entry.second.memoryUse();
  return total;
}

// Parsing without exceptions marks bad JSON as discarded. Its id cannot be known, so the error
// carries a null id.
void Server::handleText(std::string_view body) {
  Json message = Json::parse(body.begin(), body.end(), nullptr, false);
  if (message.is_discarded()) {
    sendError(nullptr, kParseError, "the message is not JSON");
    return;
  }
  handle(message);
}

// A request is an object with an "id" key, whose value must be a string or an integer; a
// notification has no id. A message without a string method that carries "result" or "error" is a
// response and is dropped. Any other malformed message gets InvalidRequest, echoing its id only
// when that id is usable.
void Server::handle(const Json& message) {
  const Json& id = member(message, "id");
  const Json& method = member(message, "method");
  const bool isRequest = message.is_object() && message.contains("id");
  if (!message.is_object() || !method.is_string() ||
      (isRequest && !id.is_string() && !id.is_number_integer())) {
    // A response to a request of ours (none is sent) or no message at all.
    if (message.is_object() && !method.is_string() &&
        (message.contains("result") || message.contains("error"))) {
      return;
    }
    sendError(isRequest && (id.is_string() || id.is_number_integer()) ? id : Json(nullptr),
              kInvalidRequest, "not a JSON-RPC request or notification");
    return;
  }
  const std::string name = method.get<std::string>();
  const Json& params = member(message, "params");
  try {
    if (isRequest) {
      request(name, id, params);
    } else {
      notification(name, params);
    }
  } catch (const Json::exception& error) {
    if (isRequest) sendError(id, kInvalidParams, std::string("invalid params: ") + error.what());
  } catch (const std::bad_alloc&) {
    if (isRequest) sendError(id, kInternalError, "out of memory");
  } catch (const std::exception& error) {
    if (isRequest) sendError(id, kInternalError, error.what());
  }
}

// An unknown URI throws invalid_argument, which callers turn into InvalidParams. refresh() runs
// here so every feature works on bytes and findings that match the latest text.
OpenDocument& Server::openDocument(const Json& params) {
  const std::string uri = params.at("textDocument").at("uri").get<std::string>();
  auto it = documents_.find(uri);
  if (it == documents_.end()) throw std::invalid_argument("document not open: " + uri);
  it->second.refresh();
  return it->second;
}

// A second initialize is refused. Before initialize, any other request gets ServerNotInitialized;
// after shutdown, every request is refused.
void Server::request(const std::string& method, const Json& id, const Json& params) {
  auto reply = [&](const Json& result) {
    send({{"jsonrpc", "2.0"}, {"id", id}, {"result", result}});
  };
  if (method == "initialize") {
    if (initialized_) return sendError(id, kInvalidRequest, "initialize was already received");
    initialized_ = true;
    return reply(initialize(params));
  }
  if (!initialized_) return sendError(id, kServerNotInitialized, "initialize first");
  if (shutdown_) return sendError(id, kInvalidRequest, "the server is shutting down");
  if (method == "shutdown") {
    shutdown_ = true;
    return reply(nullptr);
  }
  if (method == "textDocument/codeAction" || method == "tagwright/documentInfo") {
    const OpenDocument* document = nullptr;
    try {
      document = &openDocument(params);
    } catch (const std::invalid_argument& error) {
      return sendError(id, kInvalidParams, error.what());
    }
    if (method == "tagwright/documentInfo") return reply(documentInfo(*document));
    const Json& range = params.at("range");
    // Positions arrive in the negotiated encoding and become offsets in the editor's text.
    auto offset = [&](const Json& p) {
      return document->text.offsetAt(
          {p.at("line").get<std::size_t>(), p.at("character").get<std::size_t>()},
          session_.encoding);
    };
    // Entries of context.only that are not strings are skipped; a missing list leaves `only`
    // empty.
    std::vector<std::string> only;
    const Json& kinds = member(member(params, "context"), "only");
    if (kinds.is_array()) {
      for (const Json& k : kinds) {
        if (k.is_string()) only.push_back(k.get<std::string>());
      }
    }
    return reply(codeActions(*document, offset(range.at("start")), offset(range.at("end")), only,
                             languageSession(*document)));
  }
  using Feature = Json (*)(const OpenDocument&, std::size_t, const Session&);
  static const std::pair<std::string_view, Feature> kAtPosition[] = {
      {"textDocument/completion", completion},
      {"textDocument/hover", hover},
      {"textDocument/documentHighlight", highlights},
      {"textDocument/definition", definition},
  };
  using WholeFeature = Json (*)(const OpenDocument&, const Session&);
  static const std::pair<std::string_view, WholeFeature> kWhole[] = {
      {"textDocument/documentSymbol", documentSymbols},
      {"textDocument/foldingRange", foldingRanges},
      {"textDocument/documentLink", documentLinks},
  };
  for (const auto& [name, feature] : kAtPosition) {
    if (method != name) continue;
    const OpenDocument* document = nullptr;
    try {
      document = &openDocument(params);
    } catch (const std::invalid_argument& error) {
      return sendError(id, kInvalidParams, error.what());
    }
    const Json& at = params.at("position");
    const Position position{at.at("line").get<std::size_t>(),
                            at.at("character").get<std::size_t>()};
    return reply(feature(*document, document->text.offsetAt(position, session_.encoding),
                         languageSession(*document)));
  }
  // This try also covers the feature itself, so an invalid_argument the feature throws becomes
  // InvalidParams as well.
  for (const auto& [name, feature] : kWhole) {
    if (method != name) continue;
    try {
      const OpenDocument& document = openDocument(params);
      return reply(feature(document, languageSession(document)));
    } catch (const std::invalid_argument& error) {
      return sendError(id, kInvalidParams, error.what());
    }
  }
  sendError(id, kMethodNotFound, "unknown method: " + method);
}

void Server::notification(const std::string& method, const Json& params) {
  // exit is honoured in any state. Other notifications are ignored before initialize and after
  // shutdown.
  if (method == "exit") {
    exited_ = true;
    return;
  }
  if (!initialized_ || shutdown_) return;
  if (method == "textDocument/didOpen") return didOpen(params);
  if (method == "textDocument/didChange") return didChange(params);
  if (method == "textDocument/didClose") return didClose(params);
  if (method == "workspace/didChangeConfiguration") {
    // The client's settings are replaced as a whole, and become null when absent. Every document
    // is then re-merged and queued for new diagnostics.
    client_.json = member(params, "settings");
    for (auto& entry : documents_) {
      applySettings(entry.second);
      entry.second.publish = true;
    }
    return;
  }
  // initialized, didSave, $/cancelRequest, $/setTrace and the like need nothing.
}

// A capability the client omits stays off. Positions use UTF-8 only when the client offers it, and
// UTF-16 otherwise. A locale with the "zh" prefix, such as "zh-CN", selects Chinese; any other
// locale selects English. rootUri is preferred, and the first workspace folder is used only when
// rootUri gives no path.
Json Server::initialize(const Json& params) {
  const Json& capabilities = member(params, "capabilities");
  const Json& general = member(capabilities, "general");
  session_.encoding = offers(member(general, "positionEncodings"), "utf-8")
                          ? PositionEncoding::utf8
                          : PositionEncoding::utf16;
  const Json& text = member(capabilities, "textDocument");
  const Json& item = member(member(text, "completion"), "completionItem");
  session_.snippets =
      member(item, "snippetSupport").is_boolean() && member(item, "snippetSupport").get<bool>();
  session_.markdown = offers(member(member(text, "hover"), "contentFormat"), "markdown");
  const Json& related = member(member(text, "publishDiagnostics"), "relatedInformation");
  session_.relatedInformation = related.is_boolean() && related.get<bool>();
  const Json& hierarchical =
      member(member(text, "documentSymbol"), "hierarchicalDocumentSymbolSupport");
  session_.hierarchicalSymbols = hierarchical.is_boolean() && hierarchical.get<bool>();
  const Json& locale = member(params, "locale");
  if (locale.is_string()) {
    session_.language = locale.get<std::string>().rfind("zh", 0) == 0 ? Language::zh : Language::en;
  }
  client_.json = member(params, "initializationOptions");
  const Json& root = member(params, "rootUri");
  if (root.is_string()) client_.root = pathOfUri(root.get<std::string>());
  const Json& folders = member(params, "workspaceFolders");
  if (client_.root.empty() && folders.is_array() && !folders.empty()) {
    const Json& uri = member(folders.front(), "uri");
    if (uri.is_string()) client_.root = pathOfUri(uri.get<std::string>());
  }
  const char* encoding = session_.encoding == PositionEncoding::utf8 ? "utf-8" : "utf-16";
  // A "change" value of 2 asks for incremental edits, the ranged changes that didChange applies.
  return {
      {"capabilities",
       {
           {"positionEncoding", encoding},
           {"textDocumentSync", {{"openClose", true}, {"change", 2}}},
           {"completionProvider",
            {{"triggerCharacters", {":", ".", " ", "'", "\"", "="}}, {"resolveProvider", false}}},
           {"hoverProvider", true},
           {"documentSymbolProvider", true},
           {"foldingRangeProvider", true},
           {"documentHighlightProvider", true},
           {"documentLinkProvider", {{"resolveProvider", false}}},
           {"definitionProvider", true},
           {"codeActionProvider", {{"codeActionKinds", {"quickfix", "source.fixAll"}}}},
       }},
      {"serverInfo", {{"name", kServerName}, {"version", TAGWRIGHT_VERSION}}},
  };
}

// The version defaults to 0 when it is not an integer. The search test lowercases ASCII letters
// only, so "Search_List.htm" counts as a search page. insert_or_assign replaces a document opened
// again under the same URI. The URI is copied first because `document` is then moved.
void Server::didOpen(const Json& params) {
  const Json& item = params.at("textDocument");
  OpenDocument document;
  document.uri = item.at("uri").get<std::string>();
  document.path = pathOfUri(document.uri);
  document.version =
      member(item, "version").is_number_integer() ? item.at("version").get<long long>() : 0;
  document.text.setText(item.at("text").get<std::string>());
  document.charsetOnDisk = charsetOnDisk(document.path);
  if (!document.path.empty() && setup_.pageOf) document.namedPage = setup_.pageOf(document.path);
  std::string name = std::filesystem::u8path(document.path).filename().u8string();
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  document.searchPage = name.rfind("search", 0) == 0;
  applySettings(document);
  document.publish = true;
  const std::string uri = document.uri;
  documents_.insert_or_assign(uri, std::move(document));
}

// Configuration-file settings for the path are merged with the client's settings. A file error is
// logged, and the file's settings are used all the same. Language falls back to the session's, and
// `stale` makes the next refresh() check the document again.
void Server::applySettings(OpenDocument& document) {
  Settings base;
  if (!document.path.empty() && setup_.settingsFor) {
    FileSettings file = setup_.settingsFor(document.path);
    if (!file.error.empty() && setup_.log)
      *setup_.log << "tagwright-cli lsp: " << file.error << "\n";
    base = std::move(file.settings);
  }
  document.settings = merged(std::move(base), client_, document.path, setup_.globMatches);
  document.site =
      document.settings.site && setup_.siteAt ? setup_.siteAt(*document.settings.site) : nullptr;
  if (!document.settings.language) document.settings.language = session_.language;
  document.stale = true;
}

// Each document gets a copy of the session in which only the language may differ.
Session Server::languageSession(const OpenDocument& document) const {
  Session session = session_;
  if (document.settings.language) session.language = *document.settings.language;
  return session;
}

// The page name is kPages indexed by the PageKind's numeric value.
Json Server::documentInfo(const OpenDocument& document) const {
  static const char* const kPages[] = {"home", "list", "article", "other"};
  Json info = {{"charset", charset::charsetName(document.charset)},
               {"page", kPages[static_cast<int>(document.page)]},
               {"pageReason", document.pageReason}};
  if (!document.settings.source.empty()) info["configuration"] = document.settings.source;
  return info;
}

// A change to a URI that is not open is ignored. Changes apply in order, and each range is
// measured against the text the earlier ones left. A change without a range replaces the whole
// text.
void Server::didChange(const Json& params) {
  const std::string uri = params.at("textDocument").at("uri").get<std::string>();
  auto it = documents_.find(uri);
  if (it == documents_.end()) return;
  OpenDocument& document = it->second;
  // Marked first: a malformed change after good ones still leaves the
  // document checked again.
  document.stale = true;
  document.publish = true;
  for (const Json& change : params.at("contentChanges")) {
    const std::string& text = change.at("text").get_ref<const std::string&>();
    if (!change.contains("range")) {
      document.text.setText(text);
      continue;
    }
    const Json& range = change.at("range");
    auto offset = [&](const Json& p) {
      return document.text.offsetAt(
          {p.at("line").get<std::size_t>(), p.at("character").get<std::size_t>()},
          session_.encoding);
    };
    const std::size_t begin = offset(range.at("start"));
    const std::size_t end = offset(range.at("end"));
    // An end before its start becomes an empty range at the start: with begin 10 and end 4, the
    // text is inserted at 10.
    document.text.replace(begin, std::max(begin, end), text);
  }
  const Json& version = member(params.at("textDocument"), "version");
  if (version.is_number_integer()) document.version = version.get<long long>();
}

// Empty diagnostics clear the closed document's markers; a URI that was not open sends nothing.
void Server::didClose(const Json& params) {
  const std::string uri = params.at("textDocument").at("uri").get<std::string>();
  if (documents_.erase(uri) == 0) return;
  send({{"jsonrpc", "2.0"},
        {"method", "textDocument/publishDiagnostics"},
        {"params", {{"uri", uri}, {"diagnostics", Json::array()}}}});
}

// refresh() runs first so the diagnostics match the current text, and the version ties them to
// that text.
void Server::publish(OpenDocument& document) {
  document.refresh();
  document.publish = false;
  send({{"jsonrpc", "2.0"},
        {"method", "textDocument/publishDiagnostics"},
        {"params",
         {{"uri", document.uri},
          {"version", document.version},
          {"diagnostics", diagnostics(document, languageSession(document))}}}});
}

void Server::publishPending() {
  for (auto& entry : documents_) {
    if (entry.second.publish) publish(entry.second);
  }
}

// The log pointer is taken before `setup` is moved into the server. A bad header gets ParseError
// and an oversized body gets InvalidRequest, both with a null id.
int runServer(std::streambuf& in, std::ostream& out, ServerSetup setup) {
  std::ostream* log = setup.log;
  Server server(out, std::move(setup));
  MessageReader reader(in);
  while (!server.exited()) {
    ReadOutcome next = reader.next();
    if (next.status == ReadStatus::end) {
      // The client is gone: after a shutdown that is an orderly end.
      if (log) *log << "tagwright-cli lsp: the client closed the connection\n";
      return server.exitStatus();
    }
    if (next.status == ReadStatus::message) {
      server.handleText(next.body);
    } else {
      if (log) *log << "tagwright-cli lsp: " << next.problem << "\n";
      server.sendError(nullptr,
                       next.status == ReadStatus::badHeader ? kParseError : kInvalidRequest,
                       next.problem);
    }
    // Waiting until nothing more is buffered means a run of changes ends in one check per
    // document.
    if (!reader.hasBufferedMessage()) server.publishPending();
    // A failed write ends the server with status 1.
    if (server.outputFailed()) {
      if (log) *log << "tagwright-cli lsp: cannot write to the client\n";
      return 1;
    }
  }
  return server.exitStatus();
}

}  // namespace tagwright::lsp
