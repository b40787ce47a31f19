/*
 * Reads protocol messages, each a header block and a Content-Length body, from a stream buffer.
 * MessageReader keeps raw input in buffer_, with start_ marking how much has been consumed: fill
 * pulls more bytes, consume advances past them, and pending() is the rest. next() returns a body;
 * after an unparsable header it returns badHeader and skips to the next line that could start a
 * Content-Length header. For an oversized message it returns tooLarge and sets skipBody_ so later
 * calls discard the rest of the body. hasBufferedMessage reports whether buffered bytes already
 * settle next()'s result.
 */
#include "lsp/message_reader.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace tagwright::lsp {
namespace {

// Lower case, because every comparison with it ignores case.
constexpr std::string_view kLengthName = "content-length";

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts keep bytes above 0x7F from reaching tolower as negative values.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // A trailing '\r' is dropped so CRLF lines split on '\n' compare and parse cleanly.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// Where the header block ends: the offset just past its empty line and the
// length of the header itself; npos when the empty line is not there yet.
std::size_t headerEnd(std::string_view text, std::size_t& headerLength) {
  // headerLength is the offset of the newline ending the last header line. Example:
  // "Content-Length: 2\r\n\r\n{}" has '\n' at 18 followed by "\r\n", so headerLength is 18 and the
  // body starts at 21.
  for (std::size_t at = text.find('\n'); at != std::string_view::npos;
       at = text.find('\n', at + 1)) {
    // An empty line: "\n\n" or "\n\r\n".
    if (at + 1 < text.size() && text[at + 1] == '\n') {
      headerLength = at;
      return at + 2;
    }
    if (at + 2 < text.size() && text[at + 1] == '\r' && text[at + 2] == '\n') {
      headerLength = at;
      return at + 3;
    }
  }
  return std::string_view::npos;
}

}  // namespace

// Other headers are skipped and blank lines are allowed; if Content-Length appears more than once,
// the last one wins.
bool parseContentLength(std::string_view header, std::size_t& length, std::string& problem) {
  bool found = false;
  while (!header.empty()) {
    std::size_t lineEnd = header.find('\n');
    std::string_view line = header.substr(0, lineEnd);
    header.remove_prefix(lineEnd == std::string_view::npos ? header.size() : lineEnd + 1);
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      if (trimmed(line).empty()) continue;
      problem = "header line without ':'";
      return false;
    }
    if (!equalsIgnoringCase(trimmed(line.substr(0, colon)), kLengthName)) continue;
    std::string_view value = trimmed(line.substr(colon + 1));
    // At most 19 digits keeps the value below 10^19, within a 64-bit size_t; signs, inner blanks
    // and any non-digit are rejected.
    if (value.empty() || value.size() > 19) {
      problem = "Content-Length is not a number";
      return false;
    }
    std::size_t parsed = 0;
    for (char c : value) {
      if (c < '0' || c > '9') {
        problem = "Content-Length is not a number";
        return false;
      }
      parsed = parsed * 10 + static_cast<std::size_t>(c - '0');
    }
    length = parsed;
    found = true;
  }
  if (!found) problem = "no Content-Length header";
  return found;
}

// Returns false once input has ended, latching ended_ so later calls return at once.
bool MessageReader::fill(std::size_t wanted) {
  if (ended_) return false;
  if (input_.sgetc() == std::streambuf::traits_type::eof()) {
    ended_ = true;
    return false;
  }
  // Compact what has been consumed before growing the buffer.
  if (start_ > 0 && start_ >= buffer_.size() / 2) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  // Bytes a header promised are waited for; otherwise only what is there.
  std::streamsize available = wanted > 0 ? static_cast<std::streamsize>(wanted)
                                         : std::max<std::streamsize>(1, input_.in_avail());
  available = std::min<std::streamsize>(available, 1 << 20);
  const std::size_t old = buffer_.size();
  buffer_.resize(old + static_cast<std::size_t>(available));
  const std::streamsize got = input_.sgetn(&buffer_[old], available);
  // sgetn may deliver fewer bytes than asked; the buffer is shrunk back to what arrived.
  buffer_.resize(old + static_cast<std::size_t>(std::max<std::streamsize>(got, 0)));
  if (got <= 0) {
    ended_ = true;
    return false;
  }
  return true;
}

void MessageReader::consume(std::size_t count) {
  start_ += count;
  // All read bytes are used up, so the buffer is reset instead of compacted later.
  if (start_ == buffer_.size()) {
    buffer_.clear();
    start_ = 0;
  }
}

void MessageReader::resynchronize() {
  std::string_view rest = pending();
  // What is pending starts at a line start.
  for (std::size_t at = 0; at < rest.size(); ++at) {
    // Only line starts are tried; text cut short by the buffer's end need only match a prefix, so
    // "Conte" at the very end counts.
    if (at > 0 && rest[at - 1] != '\n') continue;
    std::string_view candidate = rest.substr(at, kLengthName.size());
    if (equalsIgnoringCase(candidate, kLengthName.substr(0, candidate.size()))) {
      consume(at);
      return;
    }
  }
  // Keep the last line, which may be a header still arriving.
  std::size_t lastLine = rest.rfind('\n');
  // With no newline at all, everything pending is dropped.
  consume(lastLine == std::string_view::npos ? rest.size() : lastLine + 1);
}

bool MessageReader::hasBufferedMessage() const {
  // A body still being skipped must first be drained by next().
  if (skipBody_ > 0) return false;
  std::string_view rest = pending();
  std::size_t headerLength = 0;
  std::size_t bodyStart = headerEnd(rest, headerLength);
  if (bodyStart == std::string_view::npos) return false;
  std::size_t length = 0;
  std::string problem;
  // A bad header counts: next() would answer it with badHeader without reading.
  if (!parseContentLength(rest.substr(0, headerLength), length, problem)) return true;
  return length > maxBody_ || rest.size() - bodyStart >= length;
}

ReadOutcome MessageReader::next() {
  ReadOutcome outcome;
  // The leftover of an oversized body is discarded first, reading more as needed; if input ends,
  // the outcome is returned as default-constructed.
  while (skipBody_ > 0) {
    std::size_t drop = std::min(skipBody_, pending().size());
    consume(drop);
    skipBody_ -= drop;
    if (skipBody_ > 0 && !fill(skipBody_)) return outcome;
  }
  while (true) {
    std::string_view rest = pending();
    std::size_t headerLength = 0;
    std::size_t bodyStart = headerEnd(rest, headerLength);
    if (bodyStart == std::string_view::npos) {
      // A header block with no end within kMaxHeader bytes is dropped whole.
      if (rest.size() > kMaxHeader) {
        consume(rest.size());
        outcome.status = ReadStatus::badHeader;
        outcome.problem = "header block too long";
        return outcome;
      }
      if (!fill()) return outcome;
      continue;
    }
    std::size_t length = 0;
    if (!parseContentLength(rest.substr(0, headerLength), length, outcome.problem)) {
      consume(bodyStart);
      resynchronize();
      outcome.status = ReadStatus::badHeader;
      return outcome;
    }
    // The header and whatever of the body is buffered are dropped now; the rest stays in skipBody_
    // for the next call.
    if (length > maxBody_) {
      consume(bodyStart);
      skipBody_ = length;
      std::size_t drop = std::min(skipBody_, pending().size());
      consume(drop);
      skipBody_ -= drop;
      outcome.status = ReadStatus::tooLarge;
      outcome.problem = "message of " + std::to_string(length) + " bytes is over the limit";
      return outcome;
    }
    // Reserving the whole message size up front avoids repeated growth while the body arrives.
    if (buffer_.capacity() < start_ + bodyStart + length) {
      buffer_.reserve(start_ + bodyStart + length);
    }
    // pending() is taken again after each fill, since fill may erase or reallocate; bodyStart is
    // relative to pending(), so it stays right.
    while (pending().size() - bodyStart < length) {
      if (!fill(length - (pending().size() - bodyStart))) return outcome;
    }
    outcome.status = ReadStatus::message;
    outcome.body.assign(pending().substr(bodyStart, length));
    consume(bodyStart + length);
    return outcome;
  }
}

}  // namespace tagwright::lsp
