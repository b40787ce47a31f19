// What the CMS's release and the site's own code (CheckOptions) say about a
// tag, for the rules that read the tag table.
#pragma once

#include <string>
#include <string_view>

#include "check/context.h"
#include "check/tag_table.h"

namespace tagwright::check {

// The library a tag runs (an alias runs its own's).
inline std::string_view libraryName(const TagEntry& entry) {
  return entry.aliasOf.empty() ? entry.name : entry.aliasOf;
}

// The site's copy of the library of `tag`, nullptr without --site or when
// the site has none.
inline const SiteLibrary* siteLibrary(const Context& c, std::string_view tag) {
  if (c.site == nullptr) return nullptr;
  auto it = c.site->libraries.find(std::string(tag));
  return it != c.site->libraries.end() ? &it->second : nullptr;
}

// The same when it is no stock release's copy (the site changed it).
inline const SiteLibrary* patchedLibrary(const Context& c, std::string_view tag) {
  const SiteLibrary* library = siteLibrary(c, tag);
  return library != nullptr && !library->stock ? library : nullptr;
}

}  // namespace tagwright::check
