#include "cli/input_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <system_error>

namespace tagwright::cli {

namespace {

bool readStream(std::istream& stream, std::string& bytes) {
  char buffer[1 << 16];
  while (stream.read(buffer, sizeof buffer) || stream.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(stream.gcount()));
  }
  return !stream.bad();
}

}  // namespace

bool readInput(const std::string& path, Console& console, std::string& bytes, std::string& error) {
  bytes.clear();
  if (path == "-") {
    if (!readStream(console.in, bytes)) {
      error = "-: cannot read standard input";
      return false;
    }
    return true;
  }
  const std::filesystem::path file = std::filesystem::u8path(path);
  std::error_code code;
  if (std::filesystem::is_directory(file, code)) {
    error = path + ": is a directory";
    return false;
  }
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    const int saved = errno;
    error = path + ": cannot open (" + (saved != 0 ? std::strerror(saved) : "unknown error") + ")";
    return false;
  }
  const auto size = std::filesystem::file_size(file, code);
  if (!code) bytes.reserve(static_cast<std::size_t>(size));
  if (!readStream(stream, bytes)) {
    error = path + ": read error";
    return false;
  }
  return true;
}

}  // namespace tagwright::cli
