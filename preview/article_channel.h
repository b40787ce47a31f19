// ChannelUnit: an article's channel model (channeltype) and its addon
// fields as the model's fieldset declares them, with MakeField, which turns
// an addon table's value into what the page shows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "preview/page.h"
#include "preview/tag_template.h"

namespace tagwright::preview {

// One <field:NAME .../> of a fieldset: its attributes (names lower case),
// in the fieldset's order.
struct ChannelField {
  std::string name;
  Row attributes;
  std::string inner;
  std::string_view attribute(std::string_view key) const;
  bool has(std::string_view key) const { return attributes.count(key) != 0; }
};

struct ChannelUnit {
  Row infos;  // the channeltype row
  std::vector<ChannelField> fields;
  std::string splitPageField;  // the field with page="split", '' when none

  const ChannelField* field(std::string_view name) const;
  // The addon table's name without the site's table prefix.
  std::string addonTable(const SiteData& site) const;
};

// new ChannelUnit($channel): the channeltype row and its fieldset. Throws
// PageError when the site has no such channel model (the CMS stops there).
ChannelUnit loadChannelUnit(const SiteData& site, int channel);

// The tag a field is made for: tag `index` of `tpl`, or none.
struct FieldTag {
  TagTemplate* tpl = nullptr;
  std::size_t index = 0;
};

// ChannelUnit::MakeField($name, $value, $ctag) for the article `articleId`.
std::string makeField(Page& page, const ChannelUnit& unit, std::string_view name, std::string value,
                      FieldTag tag);

}  // namespace tagwright::preview
