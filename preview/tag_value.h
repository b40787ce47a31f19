// What the page engine assigns to a tag: a text, or a row of fields (a
// [field:array] tag or {dede:field.array} is given the whole row, as the CMS
// hands PHP an array there).
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "preview/site_data.h"

namespace tagwright::preview {

struct TagValue {
  std::string text;
  std::shared_ptr<const RowFields> row;  // set for an array value

  TagValue() = default;
  TagValue(std::string value) : text(std::move(value)) {}  // NOLINT: texts are the common case
  TagValue(const char* value) : text(value) {}             // NOLINT
  explicit TagValue(std::shared_ptr<const RowFields> fields) : row(std::move(fields)) {}

  bool isArray() const { return row != nullptr; }
  // As PHP prints it once the CMS has turned arrays into the word "array".
  const std::string& printed() const {
    static const std::string kArray = "array";
    return row ? kArray : text;
  }
};

}  // namespace tagwright::preview
