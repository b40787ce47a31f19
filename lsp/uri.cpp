/*
 * Converts between file: URIs and local paths. pathOfUri checks the scheme without regard to case,
 * turns any authority other than localhost into a "//host" prefix, percent-decodes up to a query
 * or fragment, and drops the slash before a drive letter. uriOfPath goes the other way: it escapes
 * every byte outside letters, digits, "-._~" and slash, turns backslashes into slashes, and adds a
 * slash and keeps the colon for a drive path.
 */
#include "lsp/uri.h"

namespace tagwright::lsp {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Matches the "/C:" form a drive path has inside a URI.
bool isDriveLetter(std::string_view path) {
  return path.size() >= 3 && path[0] == '/' &&
         ((path[1] >= 'a' && path[1] <= 'z') || (path[1] >= 'A' && path[1] <= 'Z')) &&
         path[2] == ':';
}

}  // namespace

std::string pathOfUri(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  if (uri.size() < kScheme.size()) return {};
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    char c = uri[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kScheme[i]) return {};
  }
  uri.remove_prefix(kScheme.size());
  // An authority: "localhost" is this machine, any other host is a share.
  std::string path;
  if (!uri.empty() && uri.front() != '/') {
    const std::size_t slash = uri.find('/');
    std::string_view host = uri.substr(0, slash);
    if (host != "localhost") path = "//" + std::string(host);
    uri.remove_prefix(slash == std::string_view::npos ? uri.size() : slash);
  }
  for (std::size_t i = 0; i < uri.size(); ++i) {
    if (uri[i] == '?' || uri[i] == '#') break;
    if (uri[i] != '%') {
      path += uri[i];
      continue;
    }
    // An escape needs two hex digits after '%'; "%4" at the end, or "%zz", makes the whole result
    // empty.
    if (i + 2 >= uri.size() || hexValue(uri[i + 1]) < 0 || hexValue(uri[i + 2]) < 0) return {};
    // "%20" gives 2 * 16 + 0 = 32, a space.
    path += static_cast<char>(hexValue(uri[i + 1]) * 16 + hexValue(uri[i + 2]));
    i += 2;
  }
  // "/C:/x" becomes "C:/x".
  if (isDriveLetter(path)) path.erase(0, 1);
  return path;
}

std::string uriOfPath(std::string_view path) {
  std::string uri = "file://";
  if (path.size() >= 2 && path[1] == ':') uri += '/';
  static const char kHex[] = "0123456789ABCDEF";
  for (char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      uri += c;
    } else if (c == '\\') {
      uri += '/';
    } else if (c == ':' && uri.size() == 9) {
      uri += ':';  // the drive's colon
    } else {
      uri += '%';
      // High nibble then low: a space (0x20) becomes "%20".
      uri += kHex[byte >> 4];
      uri += kHex[byte & 15];
    }
  }
  return uri;
}

}  // namespace tagwright::lsp
