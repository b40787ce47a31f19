/*
 * Reads a whole template into memory, from a file or from standard input, under a size cap. For a
 * file whose size the file system reports, readInput refuses an oversized file before reading it.
 * Both sources then go through readStream, which enforces the cap again while it reads in 64 KiB
 * chunks. On any failure the message names the path, and `bytes` is left cleared or partial.
 */
#include "cli/input_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <system_error>

namespace tagwright::cli {

namespace {

enum class Read { done, failed, tooLong };

// Reads `stream` to its end into `bytes`, giving up once they are longer
// than `limit`.
Read readStream(std::istream& stream, std::string& bytes, std::size_t limit) {
  char buffer[1 << 16];
  // read() fails on the last, partial chunk, but gcount() still counts its bytes, so the loop runs
  // once more for them and stops only when nothing was read.
  while (stream.read(buffer, sizeof buffer) || stream.gcount() > 0) {
    const auto got = static_cast<std::size_t>(stream.gcount());
    // Compares against the room left rather than adding to the size; e.g. with limit 100 and 90
    // bytes held, a chunk of 20 exceeds the 10 left, so the read is tooLong.
    if (got > limit - std::min(limit, bytes.size())) {
      bytes.clear();
      return Read::tooLong;
    }
    bytes.append(buffer, got);
  }
  // End of input sets eofbit and failbit, which is the normal end; only badbit counts as a failed
  // read.
  return stream.bad() ? Read::failed : Read::done;
}

std::string tooLong(const std::string& path, std::size_t limit) {
  return path + ": longer than " + std::to_string(limit) + " bytes, more than a template may be";
}

}  // namespace

bool readInput(const std::string& path, Console& console, std::string& bytes, std::string& error,
               std::size_t limit) {
  bytes.clear();
  if (path == "-") {
    const Read read = readStream(console.in, bytes, limit);
    if (read == Read::tooLong) error = tooLong(path, limit);
    if (read == Read::failed) error = "-: cannot read standard input";
    return read == Read::done;
  }
  const std::filesystem::path file = std::filesystem::u8path(path);
  std::error_code code;
  if (std::filesystem::is_directory(file, code)) {
    error = path + ": is a directory";
    return false;
  }
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    // Saves errno at once, before building the message, because the string operations that follow
    // may change it.
    const int saved = errno;
    error = path + ": cannot open (" + (saved != 0 ? std::strerror(saved) : "unknown error") + ")";
    return false;
  }
  const auto size = std::filesystem::file_size(file, code);
  // When file_size fails (code set), the size check is left to readStream alone, and nothing is
  // reserved.
  if (!code && size > limit) {
    error = tooLong(path, limit);
    return false;
  }
  if (!code) bytes.reserve(static_cast<std::size_t>(size));
  const Read read = readStream(stream, bytes, limit);
  if (read == Read::tooLong) error = tooLong(path, limit);
  if (read == Read::failed) error = path + ": read error";
  return read == Read::done;
}

}  // namespace tagwright::cli
