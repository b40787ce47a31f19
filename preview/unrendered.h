// What a page could not show as the CMS would, and the tags that gave rows:
// the report beside a page.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tagwright::preview {

// A place the engine could not render as the CMS does.
struct Unrendered {
  std::string file;  // the template or included file the tag is in
  std::size_t line = 0;
  std::size_t column = 0;  // 1-based, in bytes
  std::string what;        // the tag as written, shortened
  std::string why;         // an English reason
};

// A tag library's tag and the rows it gave.
struct TagRows {
  std::string file;
  std::string name;
  std::size_t line = 0;
  std::size_t rows = 0;
};

struct PageReport {
  std::vector<Unrendered> unrendered;
  std::vector<TagRows> tags;
  // A fault that kills the page in the CMS (PHP dies there): the page the
  // CMS writes is then empty; the engine still shows what it made.
  std::vector<Unrendered> fatal;
};

}  // namespace tagwright::preview
