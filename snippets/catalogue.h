// The fixed snippet texts that the snippet radio buttons write into their boxes.
#pragma once

#include <string_view>

#include "core/table_view.h"

namespace tagwright {

// The output box a snippet is written into (role names of the window layout).
enum class SnippetBox {
  headFootEdit,
  listOutputEdit,
  softFieldEdit,
  shopFieldEdit,
  contentOutputEdit,
  sqlOutputEdit,
};

struct Snippet {
  std::string_view radio;  // control name of the radio button, e.g. "单选框13"
  std::string_view label;  // its caption, also the caption in the window's layout
  SnippetBox box;
  std::string_view text;  // exact GBK bytes, lines joined by CR LF
};

// Looks a snippet up by its radio button's control name; nullptr when none.
const Snippet* findSnippet(std::string_view radio);

// Every entry, in page order (home page group, list page, content page, SQL page).
TableView<Snippet> allSnippets();

}  // namespace tagwright
