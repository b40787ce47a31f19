// The page kind a template renders, told by the tags it holds when its file
// name does not tell: only tags that a single kind of page renders count, so
// a weak hint never turns a page rule into a finding.
#pragma once

#include <cstddef>
#include <string_view>

#include "check/checker.h"
#include "reader/template_reader.h"

namespace tagwright::check {

enum class PageEvidence {
  fileName,  // the file's name (index.htm, list_*.htm, article_*.htm)
  tags,      // a tag only one kind of page renders
  conflict,  // tags of two kinds of page: the kind stays unknown
  none,      // nothing tells: the kind stays unknown
  given,     // set by the user (--page or the configuration)
};

struct PageGuess {
  PageKind kind = PageKind::other;
  PageEvidence evidence = PageEvidence::none;
  // For tags and conflict: the tag that decided (its name as the reader
  // registers it) and its byte offset; for
  // conflict, `other` names the tag of the other kind.
  std::string_view tag;
  std::size_t offset = 0;
  std::string_view other;
  std::size_t otherOffset = 0;
};

// The kind told by the tags of `read` (fileName/given are the caller's).
PageGuess inferPageKind(const reader::ReadResult& read);

// What `guess` says, for --verbose, JSON and SARIF (UTF-8): e.g.
// "list: {dede:list} at byte 120 is rendered on list pages only".
std::string describePageGuess(const PageGuess& guess, bool chinese);

// "home", "list", "article" or "other".
std::string_view pageKindName(PageKind kind);

}  // namespace tagwright::check
