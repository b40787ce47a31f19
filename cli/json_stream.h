// A JSON document written while one of its arrays is still being filled, so
// that a report of many findings never holds them all: nlohmann-json writes
// the document around the array and every item, one item a line.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>

namespace tagwright::cli {

using Json = nlohmann::ordered_json;

class JsonArrayStream {
 public:
  // Writes `document` up to the array at `array`, which is taken as empty. The
  // members of `document` before the array must not change before finish().
  JsonArrayStream(std::ostream& out, Json document, const Json::json_pointer& array);

  void add(const Json& item);

  // Writes the rest of `document` (the same shape as the one given first, its
  // later members filled in) after the items.
  void finish(Json document);

 private:
  // `document` dumped with a mark in place of the array: text before, after.
  std::pair<std::string, std::string> split(Json document) const;

  std::ostream& out_;
  Json::json_pointer array_;
  std::size_t items_ = 0;
};

// One value as text, UTF-8 faults replaced rather than thrown.
std::string dumpJson(const Json& value);

}  // namespace tagwright::cli
