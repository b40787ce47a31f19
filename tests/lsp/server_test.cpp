// The server in process: what it publishes for a burst of messages.
#include "lsp/server.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "lsp/message_reader.h"

namespace tagwright::lsp {
namespace {

std::string frame(const Json& message) {
  const std::string body = message.dump();
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Runs the server over the whole input at once, then reads back its output frames. Collecting
// stops at the first outcome that is not a message.
std::vector<Json> run(const std::string& input, int& status) {
  std::istringstream in(input);
  std::ostringstream out;
  status = runServer(*in.rdbuf(), out, ServerSetup{});
  std::istringstream written(out.str());
  MessageReader reader(*written.rdbuf());
  std::vector<Json> messages;
  for (ReadOutcome next = reader.next(); next.status == ReadStatus::message; next = reader.next()) {
    messages.push_back(Json::parse(next.body));
  }
  return messages;
}

Json change(int version, const std::string& text) {
  return {
      {"jsonrpc", "2.0"},
      {"method", "textDocument/didChange"},
      {"params",
       {{"textDocument", {{"uri", "untitled:a"}, {"version", version}}},
        {"contentChanges",
         {{{"range",
            {{"start", {{"line", 0}, {"character", 0}}}, {"end", {{"line", 0}, {"character", 0}}}}},
           {"text", text}}}}}}};
}

TEST(Server, ABurstOfChangesIsCheckedAndPublishedOnce) {
  std::string input = frame({{"jsonrpc", "2.0"},
                             {"id", 1},
                             {"method", "initialize"},
                             {"params", {{"capabilities", Json::object()}}}});
  input += frame({{"jsonrpc", "2.0"},
                  {"method", "textDocument/didOpen"},
                  {"params",
                   {{"textDocument",
                     {{"uri", "untitled:a"},
                      {"languageId", "html"},
                      {"version", 1},
                      {"text", "{dede:x/}"}}}}}});
  // Nineteen changes, versions 2 to 20, each put one more space in front of the tag.
  for (int v = 2; v <= 20; ++v) input += frame(change(v, " "));
  input += frame({{"jsonrpc", "2.0"}, {"id", 2}, {"method", "shutdown"}});
  input += frame({{"jsonrpc", "2.0"}, {"method", "exit"}});
  int status = -1;
  const std::vector<Json> messages = run(input, status);
  // An exit that follows shutdown ends with status 0.
  EXPECT_EQ(status, 0);
  std::vector<Json> published;
  for (const Json& m : messages) {
    if (m.value("method", "") == "textDocument/publishDiagnostics")
      published.push_back(m["params"]);
  }
  // The whole burst yields a single publish, for the last version, rather than one per change.
  ASSERT_EQ(published.size(), 1u);
  EXPECT_EQ(published[0]["version"], 20);
  ASSERT_EQ(published[0]["diagnostics"].size(), 1u);
  EXPECT_EQ(published[0]["diagnostics"][0]["code"], "unknown-tag");
  // After the 19 inserted spaces the unknown tag begins at character 19.
  EXPECT_EQ(published[0]["diagnostics"][0]["range"]["start"]["character"], 19);
}

}  // namespace
}  // namespace tagwright::lsp
