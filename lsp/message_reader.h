// JSON-RPC framing of the Language Server Protocol: a header block
// ("Content-Length: N", lines ended by CR LF, then an empty line) and N bytes of
// JSON. The reader survives what a broken or hostile client sends: a header
// block without a length or with a bad one finds the next "Content-Length"
// again, a body over the limit is skipped, and the end of the input (a client
// that vanished) ends the reading.
#pragma once

#include <cstddef>
#include <streambuf>
#include <string>
#include <string_view>

namespace tagwright::lsp {

// Bodies larger than this are skipped (a 50 MB template as JSON is far below).
inline constexpr std::size_t kMaxBody = std::size_t{512} << 20;
// A header block larger than this is no header.
inline constexpr std::size_t kMaxHeader = 8192;

enum class ReadStatus {
  message,    // `body` holds one message's JSON text
  badHeader,  // a header block without a usable Content-Length; `problem` says why
  tooLarge,   // a body over the limit, skipped
  end,        // the input ended (possibly inside a message)
};

struct ReadOutcome {
  ReadStatus status = ReadStatus::end;
  std::string body;
  std::string problem;
};

class MessageReader {
 public:
  explicit MessageReader(std::streambuf& input, std::size_t maxBody = kMaxBody)
      : input_(input), maxBody_(maxBody) {}

  // The next message, waiting for input when none is buffered.
  ReadOutcome next();

  // True when a whole message is already buffered, so that next() will not
  // wait: the server then handles it before publishing diagnostics.
  bool hasBufferedMessage() const;

 private:
  // Reads what the input has (waiting for at least one byte), or `wanted`
  // bytes when they are known to come; false at the end of the input.
  bool fill(std::size_t wanted = 0);
  void consume(std::size_t count);
  std::string_view pending() const { return std::string_view(buffer_).substr(start_); }
  // Drops bytes up to the next "Content-Length" at a line start (or all but a
  // possible partial match at the end).
  void resynchronize();

  std::streambuf& input_;
  std::size_t maxBody_;
  std::string buffer_;
  std::size_t start_ = 0;     // what is before it has been consumed
  std::size_t skipBody_ = 0;  // bytes of an oversized body still to drop
  bool ended_ = false;
};

// Parses a header block (without its final empty line). False with `problem`
// set when there is no Content-Length or its value is not a number.
bool parseContentLength(std::string_view header, std::size_t& length, std::string& problem);

}  // namespace tagwright::lsp
