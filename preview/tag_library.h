// The tag libraries of the CMS (include/taglib/NAME.lib.php) and the
// engine's renderer of each: MakeOneTag's table.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "preview/page.h"
#include "preview/tag_template.h"
#include "preview/tag_value.h"

namespace tagwright::preview {

// lib_NAME($ctag, $refObj): the value of tag i of `tpl` on `page`.
using TagLibrary = TagValue (*)(Page& page, TagTemplate& tpl, std::size_t i);

struct LibraryEntry {
  std::string_view name;
  TagLibrary render;  // nullptr: a stock library the engine does not run
};

// The library of tag `name` as MakeOneTag finds it (aliases of arclist and
// friendlink resolved), nullptr when the CMS has none.
const LibraryEntry* findLibrary(std::string_view name);

// The name MakeOneTag looks a tag up by: the old aliases of arclist
// (artlist, likeart, hotart, imglist, imginfolist, coolart, specart,
// autolist) and friendlink.
std::string_view libraryName(std::string_view name);

// The inner text of a block as a library loads it into a second parser
// with the field namespace; places are reported at the block.
TagTemplate fieldTemplate(const TagTemplate& block, std::size_t i, std::string text);

// The inner text of a container block (channelartlist) as the whole
// {dede:} template it is made as; places are reported at the block.
TagTemplate blockTemplate(const TagTemplate& block, std::size_t i, std::string text);

// The commonest loop of the libraries: every [field:NAME] of `inner` gets
// the row's NAME, [field:array] the whole row; a field the row lacks keeps
// its value unless `clearMissing`. Libraries that test a field with
// !empty() (`emptyIsMissing`) treat "" and "0" as lacking.
void assignRow(Page& page, TagTemplate& inner, const Row& row, bool clearMissing,
               bool emptyIsMissing = false);

}  // namespace tagwright::preview
