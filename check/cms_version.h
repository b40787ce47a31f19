// The releases of DedeCMS whose tag libraries differ, as a set of bits, and
// what differs between them: tags, the attributes a tag reads and the values
// it accepts. Read from the libraries of each release.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tagwright::check {

enum CmsVersionBits : unsigned {
  kSp1 = 1u << 0,   // 5.7 SP1 (ver.txt 2012..2017, e.g. 20150618)
  kSp2 = 1u << 1,   // 5.7 SP2, tag v5.7.7 (ver.txt 20180109)
  kV580 = 1u << 2,  // V5.7.80 up to V5.7.87
  kV588 = 1u << 3,  // V5.7.88 and later
  kAllVersions = kSp1 | kSp2 | kV580 | kV588,
};

// A release by the name a user gives it ("5.7sp1", "sp2", "v5.7.7",
// "5.7.80", "V5.7.88", "20180109", ...); nullopt for an unknown name.
std::optional<unsigned> parseCmsVersion(std::string_view name);

// The release a site's data/admin/ver.txt names (its first eight digits are a
// date: before 20180101 SP1, before 20210101 SP2, 20210806 V5.7.80+ whose
// later releases keep that date); nullopt when it holds no such date.
std::optional<unsigned> versionFromVerTxt(std::string_view text);

// The names `--cms` accepts, for the usage text: "5.7sp1|5.7sp2|5.7.80|5.7.88".
std::string_view cmsVersionNames();

// "5.7 SP1, 5.7 SP2" for the versions of `versions`, for messages (the same
// in both languages).
std::string versionList(unsigned versions);

// One difference between releases: `attribute` of `tag` (empty: the tag
// itself) is read only in `versions`; with `value`, the value is accepted only
// in `versions` (elsewhere taken as the attribute's default).
struct VersionDifference {
  std::string_view tag;
  std::string_view attribute;
  std::string_view value;
  unsigned versions;
};

// Every difference known, in a fixed order.
const VersionDifference* versionDifferences(std::size_t& count);

// The versions in which the tag exists (kAllVersions for a tag that does
// not differ).
unsigned tagVersions(std::string_view tag);
// The versions in which `tag` reads `attribute` (kAllVersions when it does
// not differ).
unsigned attributeVersions(std::string_view tag, std::string_view attribute);
// The versions in which `tag` accepts `value` for `attribute` (kAllVersions
// when it does not differ).
unsigned valueVersions(std::string_view tag, std::string_view attribute, std::string_view value);

}  // namespace tagwright::check
