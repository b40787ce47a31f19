/*
 * Maps tag names to their library renderers. A null renderer marks a stock library that has an
 * entry but is not run. findLibrary first maps old names through libraryName, then searches the
 * table in order. fieldTemplate and blockTemplate build templates from a block's inner text and
 * report their places at that block. assignRow fills each field tag of an inner template from a
 * row.
 */
#include "preview/tag_library.h"

#include <memory>
#include <utility>

#include "preview/tag_libraries.h"

namespace tagwright::preview {

namespace {

// The libraries of include/taglib in V5.7.88, by name.
const LibraryEntry kLibraries[] = {
    {"adminname", lib_adminname},
    {"arclist", lib_arclist},
    {"arclistsg", lib_arclistsg},
    {"arcpagelist", nullptr},
    {"ask", nullptr},
    {"asktype", nullptr},
    {"autochannel", nullptr},
    {"bookcontentlist", nullptr},
    {"booklist", nullptr},
    {"cattree", nullptr},
    {"channel", lib_channel},
    {"channelartlist", lib_channelartlist},
    {"demotag", nullptr},
    {"feedback", lib_feedback},
    {"flink", lib_flink},
    {"flinktype", lib_flinktype},
    {"group", nullptr},
    {"groupthread", nullptr},
    {"hotwords", lib_hotwords},
    {"infoguide", nullptr},
    {"infolink", nullptr},
    {"json", nullptr},
    {"likearticle", lib_likearticle},
    {"likepage", nullptr},
    {"likesgpage", lib_likesgpage},
    {"loop", lib_loop},
    {"memberinfos", lib_memberinfos},
    {"memberlist", lib_memberlist},
    {"myad", nullptr},
    {"mynews", nullptr},
    {"mytag", lib_mytag},
    {"php", nullptr},
    {"productimagelist", nullptr},
    {"qrcode", lib_qrcode},
    {"softmsg", nullptr},
    {"sonchannel", lib_sonchannel},
    {"sql", lib_sql},
    {"tag", lib_tag},
    {"type", lib_type},
    {"vote", nullptr},
};

}  // namespace

// The eight old arclist names all map to "arclist" and "friendlink" maps to "flink". Any other
// name is returned unchanged.
std::string_view libraryName(std::string_view name) {
  static constexpr std::string_view kArclistAliases[] = {
      "artlist", "likeart", "hotart", "imglist", "imginfolist", "coolart", "specart", "autolist"};
  for (std::string_view alias : kArclistAliases) {
    if (name == alias) return "arclist";
  }
  if (name == "friendlink") return "flink";
  return name;
}

const LibraryEntry* findLibrary(std::string_view name) {
  name = libraryName(name);
  for (const LibraryEntry& entry : kLibraries) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

namespace {

// When the block's place is exact, the new base is the block's absolute offset plus tag i's start.
// exact is then cleared, so TagTemplate::lineColumn reports every tag of the derived template at
// that one offset.
TagTemplate derived(const TagTemplate& block, std::size_t i, std::string text, Namespace space) {
  SourcePlace place = block.place();
  place.base = block.place().exact ? block.place().base + block.tag(i).start : block.place().base;
  place.exact = false;
  return TagTemplate(std::move(text), space, std::move(place));
}

}  // namespace

TagTemplate fieldTemplate(const TagTemplate& block, std::size_t i, std::string text) {
  return derived(block, i, std::move(text), Namespace::field);
}

TagTemplate blockTemplate(const TagTemplate& block, std::size_t i, std::string text) {
  return derived(block, i, std::move(text), Namespace::dede);
}

// Every [field:array] shares one copy of the row, made on first need. With emptyIsMissing, a value
// of "" or "0" counts as missing: it is then cleared when clearMissing is set and otherwise left
// as it was.
void assignRow(Page& page, TagTemplate& inner, const Row& row, bool clearMissing,
               bool emptyIsMissing) {
  std::shared_ptr<const Row> whole;
  for (std::size_t k = 0; k < inner.count(); ++k) {
    const std::string_view name = inner.name(k);
    if (name == "array") {
      if (!whole) whole = std::make_shared<const Row>(row);
      page.assign(inner, k, TagValue(whole));
      continue;
    }
    const auto found = row.find(name);
    if (found != row.end() &&
        !(emptyIsMissing && (found->second.empty() || found->second == "0"))) {
      page.assign(inner, k, found->second);
    } else if (clearMissing) {
      page.assign(inner, k, std::string());
    }
  }
}

}  // namespace tagwright::preview
