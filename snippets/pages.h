// The catalogue's pages as constant tables, each in its own header, and the
// caption of a snippet radio button taken from them at compile time: the
// window's layout names its radio buttons, the catalogue gives their captions.
#pragma once

#include <string_view>

#include "snippets/catalogue.h"
#include "snippets/content_snippets.h"
#include "snippets/home_snippets.h"
#include "snippets/list_snippets.h"
#include "snippets/sql_snippets.h"

namespace tagwright {

constexpr TableView<Snippet> homeSnippets() {  // group 头尾标签 of page 首页标签
  return snippet_pages::kHomeSnippets;
}
constexpr TableView<Snippet> listSnippets() {  // page 列表标签
  return snippet_pages::kListSnippets;
}
constexpr TableView<Snippet> contentSnippets() {  // page 内容标签
  return snippet_pages::kContentSnippets;
}
constexpr TableView<Snippet> sqlSnippets() {  // page SQL调用整理
  return snippet_pages::kSqlSnippets;
}

// The caption of snippet radio button `radio`; a name the catalogue does not
// know is no constant expression, so a layout row naming it does not compile.
constexpr const char* snippetCaption(std::string_view radio) {
  for (TableView<Snippet> page :
       {homeSnippets(), listSnippets(), contentSnippets(), sqlSnippets()}) {
    for (const Snippet& snippet : page) {
      if (snippet.radio == radio) return snippet.label.data();
    }
  }
  throw "no snippet for this radio button";
}

}  // namespace tagwright
