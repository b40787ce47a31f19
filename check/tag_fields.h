// The [field:] names a block tag fills for each row: the columns its library
// selects and the names it assigns, read from the CMS's code (the same in
// every release modelled). Tags whose rows hold columns a site defines (list,
// whose rows take a content model's list fields) are not in the table.
#pragma once

#include <string_view>

namespace tagwright::check {

struct FilledFields {
  std::string_view tag;
  std::string_view fields;  // '|'-separated, lower case
  // The library joins the addon table's columns named by addfields= only
  // when channelid= is set too (arclist).
  bool addFields;
};

// The row of `tag` (aliases by their own library's name), nullptr when the
// table does not know what the tag fills.
const FilledFields* filledFields(std::string_view tag);

// True when `field` is among the names of `fields`.
bool fills(const FilledFields& fields, std::string_view field);

// True for [field:] names the template engine itself fills in any block
// (global, include, foreach, var), whatever the library's row holds.
bool isEngineField(std::string_view field);

// True for a column of the stock addon tables (body, redirecturl, imgurls...).
bool isAddonColumn(std::string_view field);

// Names other engines fill that the document engine never does, for
// {dede:field.NAME/} on a document page.
bool isMissingOnArticlePage(std::string_view field);

}  // namespace tagwright::check
