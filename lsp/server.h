// `tagwright-cli lsp`: a Language Server Protocol 3.17 server over a byte
// stream. Messages are handled one at a time in the order they come; the
// diagnostics of changed documents are published once no further message is
// waiting, so that a burst of typed changes is checked once.
#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "check/checker.h"
#include "lsp/open_document.h"
#include "lsp/session.h"
#include "lsp/settings.h"

namespace tagwright::lsp {

// What the server takes from its surroundings.
struct ServerSetup {
  // The page kind a template's path gives.
  std::function<check::PageKind(std::string_view path)> pageOf;
  // The configuration file's settings for a template's path.
  SettingsLookup settingsFor;
  SiteLookup siteAt;
  // True when the glob matches the path (both UTF-8, '/' separators).
  std::function<bool(const std::string& glob, const std::string& path)> globMatches;
  // The language of the messages when the client names no locale.
  Language language = Language::en;
  // Where the server says what went wrong on its side (never the protocol).
  std::ostream* log = nullptr;
};

class Server {
 public:
  Server(std::ostream& out, ServerSetup setup);

  // Handles one message's JSON text.
  void handleText(std::string_view body);
  void handle(const Json& message);
  // Checks changed documents and publishes their diagnostics.
  void publishPending();
  // Sends a JSON-RPC error about a message that could not be read.
  void sendError(const Json& id, int code, const std::string& message);

  bool exited() const { return exited_; }
  // 0 after shutdown then exit, 1 otherwise.
  int exitStatus() const { return shutdown_ ? 0 : 1; }
  bool outputFailed() const { return !out_; }
  const OpenDocument* document(const std::string& uri) const;
  std::size_t documentMemory() const;

 private:
  void request(const std::string& method, const Json& id, const Json& params);
  void notification(const std::string& method, const Json& params);
  Json initialize(const Json& params);
  void didOpen(const Json& params);
  void didChange(const Json& params);
  void didClose(const Json& params);
  OpenDocument& openDocument(const Json& params);  // by params.textDocument.uri
  void applySettings(OpenDocument& document);
  Json documentInfo(const OpenDocument& document) const;
  // The session with the document's language.
  Session languageSession(const OpenDocument& document) const;
  void send(const Json& message);
  void publish(OpenDocument& document);

  std::ostream& out_;
  ServerSetup setup_;
  Session session_;
  ClientSettings client_;
  std::map<std::string, OpenDocument> documents_;
  bool initialized_ = false;
  bool shutdown_ = false;
  bool exited_ = false;
};

// JSON-RPC error codes.
enum ErrorCode : int {
  kParseError = -32700,
  kInvalidRequest = -32600,
  kMethodNotFound = -32601,
  kInvalidParams = -32602,
  kInternalError = -32603,
  kServerNotInitialized = -32002,
  kRequestFailed = -32803,
};

// Reads messages from `in` and answers on `out` until the exit notification
// or the end of the input; returns the exit status (0 only after shutdown).
int runServer(std::streambuf& in, std::ostream& out, ServerSetup setup);

}  // namespace tagwright::lsp
