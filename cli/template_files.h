// Which templates a PATH argument of `check` names, and what kind of page each
// renders by its file name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/checker.h"

namespace tagwright::cli {

// One template to read: "-" is standard input, any other path a file. `path`
// is how findings name it: the argument itself, or for a file found in a
// folder the argument followed by the file's path inside it.
struct TemplateFile {
  std::string path;
};

// The templates of one PATH argument (UTF-8), appended to `files`: a folder
// is walked recursively for *.htm and *.html (any case), sorted by path,
// without following symbolic links to folders; anything else is taken as a
// file, to be read (and to fail there when it cannot be). A folder that cannot
// be listed adds a message to `errors`.
void collectTemplates(const std::string& argument, std::vector<TemplateFile>& files,
                      std::vector<std::string>& errors);

// The page kind a template's file name gives: index.htm home, list_*.htm list,
// article_*.htm article (also .html, any case), anything else other.
check::PageKind pageKindFromFileName(std::string_view path);

}  // namespace tagwright::cli
