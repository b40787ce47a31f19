#include "cli/json_stream.h"

#include <ostream>
#include <stdexcept>

namespace tagwright::cli {

namespace {

// No text of a report holds it: every control character is escaped in values.
constexpr const char* kMark = "\x01items\x01";

}  // namespace

std::string dumpJson(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

JsonArrayStream::JsonArrayStream(std::ostream& out, Json document, const Json::json_pointer& array)
    : out_(out), array_(array) {
  out_ << split(std::move(document)).first << "[";
}

void JsonArrayStream::add(const Json& item) {
  out_ << (items_++ == 0 ? "\n" : ",\n") << dumpJson(item);
}

void JsonArrayStream::finish(Json document) {
  out_ << (items_ == 0 ? "]" : "\n]") << split(std::move(document)).second << "\n";
}

std::pair<std::string, std::string> JsonArrayStream::split(Json document) const {
  document[array_] = kMark;
  // The mark's control characters come out escaped; a raw dump keeps them.
  const std::string text = document.dump(-1, ' ', false, Json::error_handler_t::replace);
  const std::string mark = Json(kMark).dump();
  const std::size_t at = text.find(mark);
  if (at == std::string::npos) throw std::logic_error("JsonArrayStream: no place for the items");
  return {text.substr(0, at), text.substr(at + mark.size())};
}

}  // namespace tagwright::cli
