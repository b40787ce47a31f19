/*
 * Drives MessageReader over Content-Length framed input fed through TrickleBuffer, which yields at
 * most step bytes per refill, so headers, the blank line and bodies split across refills at many
 * points. readAll drains a reader and keeps every outcome, and frame builds a well-formed frame.
 * The tests fix the status sequence for valid, headerless, non-numeric, oversized and truncated
 * frames. They also cover recovery after a header that never ends, and what hasBufferedMessage
 * reports.
 */
#include "lsp/message_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tagwright::lsp {
namespace {

// Hands out its text a few bytes at a time, as a pipe may.
class TrickleBuffer : public std::streambuf {
 public:
  TrickleBuffer(std::string text, std::size_t step) : text_(std::move(text)), step_(step) {}

 protected:
  // Each refill copies the next min(step_, remaining) bytes into chunk_ and points the get area at
  // it; chunk_ is a member so those pointers stay valid after return. For 10 bytes at step 3 the
  // reader sees refills of 3, 3, 3 and 1 bytes, then eof.
  int_type underflow() override {
    if (at_ >= text_.size()) return traits_type::eof();
    const std::size_t n = std::min(step_, text_.size() - at_);
    chunk_ = text_.substr(at_, n);
    at_ += n;
    setg(&chunk_[0], &chunk_[0], &chunk_[0] + chunk_.size());
    return traits_type::to_int_type(chunk_[0]);
  }

 private:
  std::string text_;
  std::size_t step_;
  std::size_t at_ = 0;
  std::string chunk_;
};

struct Read {
  ReadStatus status;
  std::string body;
};

// The returned vector always ends with the end record, which is why each expected list carries
// one.
std::vector<Read> readAll(const std::string& input, std::size_t step,
                          std::size_t maxBody = kMaxBody) {
  TrickleBuffer buffer(input, step);
  MessageReader reader(buffer, maxBody);
  std::vector<Read> out;
  while (true) {
    ReadOutcome next = reader.next();
    out.push_back({next.status, next.body});
    if (next.status == ReadStatus::end) return out;
  }
}

std::string frame(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST(MessageReader, FramesInAnyChunkingAndGarbageBetweenThem) {
  const std::string input =
      frame("{\"a\":1}") +
      "content-length:7\r\nContent-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\n{\"b\":2}" +
      "Content-Type: x\r\n\r\n" +                            // no length
      "Content-Length: 1x\r\n\r\n" +                         // not a number
      "Content-Length: 99\r\n\r\n" + std::string(99, 'z') +  // over the limit of this reader
      frame("{\"c\":3}") + frame("") + "Content-Length: 10\r\n\r\n{\"cut";
  // Each bad frame costs exactly one record and reading resumes at the next frame. The 99-byte
  // body is over the limit of 64 passed below and is skipped whole. The last frame declares 10
  // bytes but has 4, so it gives no record before end.
  const std::vector<Read> want = {
      {ReadStatus::message, "{\"a\":1}"}, {ReadStatus::message, "{\"b\":2}"},
      {ReadStatus::badHeader, ""},        {ReadStatus::badHeader, ""},
      {ReadStatus::tooLarge, ""},         {ReadStatus::message, "{\"c\":3}"},
      {ReadStatus::message, ""},          {ReadStatus::end, ""},
  };
  // Step 1 splits every CR LF pair; 4096 hands over the whole input in one refill.
  for (std::size_t step : {1, 3, 7, 4096}) {
    const std::vector<Read> got = readAll(input, step, 64);
    ASSERT_EQ(got.size(), want.size()) << "step " << step;
    for (std::size_t k = 0; k < want.size(); ++k) {
      EXPECT_EQ(got[k].status, want[k].status) << "step " << step << " message " << k;
      EXPECT_EQ(got[k].body, want[k].body) << "step " << step << " message " << k;
    }
  }
}

// Only the first and second-to-last records are checked, so the number of badHeader records for
// the long run is left open.
TEST(MessageReader, AHeaderThatNeverEndsIsDroppedNotKept) {
  const std::string input = std::string(3 * kMaxHeader, 'h') + "\r\n\r\n" + frame("{}");
  const std::vector<Read> got = readAll(input, 1000);
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(got.front().status, ReadStatus::badHeader);
  EXPECT_EQ(got[got.size() - 2].status, ReadStatus::message);
  EXPECT_EQ(got[got.size() - 2].body, "{}");
}

TEST(MessageReader, TellsWhetherAWholeMessageIsBuffered) {
  std::istringstream input(frame("{}") + frame("[]") + "Content-Length: 5\r\n\r\n{");
  MessageReader reader(*input.rdbuf());
  EXPECT_EQ(reader.next().body, "{}");
  EXPECT_TRUE(reader.hasBufferedMessage());
  EXPECT_EQ(reader.next().body, "[]");
  EXPECT_FALSE(reader.hasBufferedMessage());
  EXPECT_EQ(reader.next().status, ReadStatus::end);
}

}  // namespace
}  // namespace tagwright::lsp
