#include "check/cms_version.h"

#include <algorithm>
#include <cctype>

namespace tagwright::check {
namespace {

struct VersionName {
  std::string_view name;  // lower case, without blanks
  unsigned version;
};

constexpr VersionName kNames[] = {
    {"5.7sp1", kSp1},   {"sp1", kSp1},     {"v5.7sp1", kSp1},  {"5.7sp2", kSp2},
    {"sp2", kSp2},      {"v5.7sp2", kSp2}, {"5.7.7", kSp2},    {"v5.7.7", kSp2},
    {"20180109", kSp2}, {"5.7.80", kV580}, {"v5.7.80", kV580}, {"5.7.88", kV588},
    {"v5.7.88", kV588}, {"latest", kV588},
};

struct VersionLabel {
  unsigned version;
  std::string_view label;
};

constexpr VersionLabel kLabels[] = {
    {kSp1, "5.7 SP1"},
    {kSp2, "5.7 SP2"},
    {kV580, "V5.7.80"},
    {kV588, "V5.7.88"},
};

// Read in each release's include/taglib and include/arc.*.class.php. 5.7 SP1
// has no tag in the CMS's repository: its libraries are taken as v5.7.7's,
// between which no difference in what a template may write is known.
constexpr VersionDifference kDifferences[] = {
    // mda.lib.php (德得广告) is gone from V5.7.80 on.
    {"mda", {}, {}, kSp1 | kSp2},
    // notypeid joined arclist's and channelartlist's attributes in V5.7.80.
    {"arclist", "notypeid", {}, kV580 | kV588},
    {"channelartlist", "notypeid", {}, kV580 | kV588},
    // likearticle sorts by orderby/orderway from V5.7.88 on.
    {"likearticle", "orderby", {}, kV588},
    {"likearticle", "orderway", {}, kV588},
    // The list view sorts by weight from V5.7.80 on (before: by sortrank).
    {"list", "orderby", "weight", kV580 | kV588},
};

}  // namespace

std::optional<unsigned> parseCmsVersion(std::string_view name) {
  std::string key;
  for (char c : name) {
    if (c == ' ' || c == '\t') continue;
    key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  for (const VersionName& n : kNames) {
    if (n.name == key) return n.version;
  }
  // A later release than the table knows reads as the latest.
  if (key.rfind("5.7.", 0) == 0 || key.rfind("v5.7.", 0) == 0) {
    std::string_view rest = std::string_view(key).substr(key[0] == 'v' ? 5 : 4);
    if (!rest.empty() && rest.size() <= 3 &&
        std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      int minor = std::stoi(std::string(rest));
      if (minor > 88) return kV588;
      if (minor > 80) return kV580;
    }
  }
  return std::nullopt;
}

std::optional<unsigned> versionFromVerTxt(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size() && !(text[begin] >= '0' && text[begin] <= '9')) {
    if (text[begin] != ' ' && text[begin] != '\t' && text[begin] != '\r' && text[begin] != '\n' &&
        static_cast<unsigned char>(text[begin]) != 0xEF &&
        static_cast<unsigned char>(text[begin]) != 0xBB &&
        static_cast<unsigned char>(text[begin]) != 0xBF) {
      return std::nullopt;
    }
    ++begin;
  }
  if (text.size() - begin < 8) return std::nullopt;
  std::string_view date = text.substr(begin, 8);
  if (!std::all_of(date.begin(), date.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  if (date < "20120101") return std::nullopt;  // 5.7 GA and older: not modelled
  if (date < "20180101") return kSp1;
  if (date < "20210101") return kSp2;
  return kV580 | kV588;  // V5.7.80 and V5.7.88 both write 20210806
}

std::string_view cmsVersionNames() {
  return "5.7sp1|5.7sp2|5.7.80|5.7.88";
}

std::string versionList(unsigned versions) {
  std::string out;
  for (const VersionLabel& l : kLabels) {
    if ((versions & l.version) == 0) continue;
    if (!out.empty()) out += ", ";
    out += l.label;
  }
  return out;
}

const VersionDifference* versionDifferences(std::size_t& count) {
  count = sizeof kDifferences / sizeof kDifferences[0];
  return kDifferences;
}

unsigned tagVersions(std::string_view tag) {
  for (const VersionDifference& d : kDifferences) {
    if (d.tag == tag && d.attribute.empty()) return d.versions;
  }
  return kAllVersions;
}

unsigned attributeVersions(std::string_view tag, std::string_view attribute) {
  for (const VersionDifference& d : kDifferences) {
    if (d.tag == tag && d.attribute == attribute && d.value.empty()) return d.versions;
  }
  return kAllVersions;
}

unsigned valueVersions(std::string_view tag, std::string_view attribute, std::string_view value) {
  for (const VersionDifference& d : kDifferences) {
    if (d.tag == tag && d.attribute == attribute && !d.value.empty() && d.value == value) {
      return d.versions;
    }
  }
  return kAllVersions;
}

}  // namespace tagwright::check
