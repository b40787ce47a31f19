// The language server over arbitrary bytes from its client: the message
// reader, the dispatcher and every request. The input follows a session that
// has initialized the server and opened a document, so that the bytes reach
// the features. Properties: the server returns 0 or 1, and everything it
// writes is a sequence of well-framed messages, each one JSON object.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "lsp/message_reader.h"
#include "lsp/server.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& out) {
  std::fprintf(stderr, "fuzz_lsp: %s\n%.2000s\n", what, out.c_str());
  std::abort();
}

std::string frame(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

const std::string& preamble() {
  static const std::string text =
      frame(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"capabilities":{}}})") +
      frame(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":)"
            R"({"uri":"untitled:f","languageId":"html","version":1,"text":)"
            R"("{dede:arclist orderby='desc'}\n<li>[field:title/]</li>\n{/dede:arclist}\n中😀"}}})");
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(preamble() + std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream out;
  const int status = tagwright::lsp::runServer(*in.rdbuf(), out, tagwright::lsp::ServerSetup{});
  if (status != 0 && status != 1) fail("exit status neither 0 nor 1", out.str());
  std::istringstream written(out.str());
  tagwright::lsp::MessageReader reader(*written.rdbuf());
  for (auto next = reader.next(); next.status != tagwright::lsp::ReadStatus::end;
       next = reader.next()) {
    if (next.status != tagwright::lsp::ReadStatus::message)
      fail("a badly framed message", out.str());
    const nlohmann::json message = nlohmann::json::parse(next.body, nullptr, false);
    if (!message.is_object()) fail("a message that is no JSON object", next.body);
  }
  return 0;
}
