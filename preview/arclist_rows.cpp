/*
 * Builds the field maps arclist's inner template reads for each selected archive row. rowPlan is
 * worked out once per list: which archives columns to copy (all, or those rowNamesFor asks for),
 * which arctype columns to join, and an index from a type's number to its first arctype row.
 * joinedRow applies that plan to one row and then lays an add-table's columns over it, matched by
 * aid. addRowFields derives the URL, picture, date, title and link fields from the joined values,
 * and returns false when getFileUrl left a note in `unsure`.
 */
#include "preview/arclist_rows.h"

#include <algorithm>
#include <iterator>

#include "preview/arclist_query.h"
#include "preview/cms_date.h"
#include "preview/cms_urls.h"
#include "preview/lib_text.h"

namespace tagwright::preview {

namespace {

using libtext::cnSubstr;

// The columns of arctype the SELECT joins to each row.
constexpr std::string_view kTypeColumns[] = {"typedir",     "typename", "corank",    "isdefault",
                                             "defaultname", "namerule", "namerule2", "ispart",
                                             "moresite",    "siteurl",  "sitepath"};

bool startsWithHttp(std::string_view text) {
  if (text.size() < 7) return false;
  for (std::size_t k = 0; k < 7; ++k) {
    const char c =
        text[k] >= 'A' && text[k] <= 'Z' ? static_cast<char>(text[k] - 'A' + 'a') : text[k];
    if (c != "http://"[k]) return false;
  }
  return true;
}

}  // namespace

RowPlan rowPlan(const SiteData& site, const std::optional<RowNames>& wanted) {
  RowPlan plan;
  const auto want = [&wanted](std::string_view name) {
    return !wanted || wanted->count(name) != 0;
  };
  // Assumes the site has an archives table, as selectArclist requires before any row is chosen.
  const Table& archives = *site.table("archives");
  for (std::size_t c = 0; c < archives.columns.size(); ++c) {
    if (want(archives.columns[c])) plan.archives.push_back(c);
  }
  plan.typeIdColumn = archives.column("typeid");
  plan.idColumn = archives.column("id");
  if (const Table* types = site.table("arctype")) {
    for (std::string_view column : kTypeColumns) {
      const std::size_t c = types->column(column);
      if (c != kNoColumn && want(column)) plan.types.emplace_back(std::string(column), c);
    }
    // The first row of each id, as the join finds it.
    if (const std::size_t id = types->column("id"); id != kNoColumn) {
      for (std::size_t t = 0; t < types->rows.size(); ++t) {
        // emplace keeps an existing key, so the first row per id stays, matching the join; as a
        // number, "3" and "03" are one id.
        plan.typeRows.emplace(sqlNumber(types->rows[t][id]), t);
      }
    }
  }
  return plan;
}

Row joinedRow(const SiteData& site, std::size_t r, const AddFields& add, const RowPlan& plan) {
  const Table& archives = *site.table("archives");
  const std::vector<std::string>& source = archives.rows[r];
  Row row;
  for (std::size_t c : plan.archives) row.emplace_hint(row.end(), archives.columns[c], source[c]);
  const Table* types = site.table("arctype");
  if (types != nullptr && plan.typeIdColumn != kNoColumn) {
    const auto found = plan.typeRows.find(sqlNumber(source[plan.typeIdColumn]));
    if (found != plan.typeRows.end()) {
      // Joined arctype values replace any archives value of the same name.
      for (const auto& [name, c] : plan.types) row[name] = types->rows[found->second][c];
    }
  }
  if (add.table != nullptr) {
    const double id = plan.idColumn == kNoColumn ? 0 : sqlNumber(source[plan.idColumn]);
    const std::size_t aidColumn = add.table->column("aid");
    std::size_t found = kNoColumn;
    // Takes the first add row whose aid equals the id; without an aid column nothing is found.
    for (std::size_t a = 0; aidColumn != kNoColumn && a < add.table->rows.size(); ++a) {
      if (sqlNumber(add.table->rows[a][aidColumn]) == id) {
        found = a;
        break;
      }
    }
    for (const std::string& column : add.columns) {
      if (found != kNoColumn) {
        row[column] = std::string(add.table->value(found, column));
      } else {
        // With no matching add row, those names are removed, so no archives value of the same name
        // stands in for them.
        row.erase(column);
      }
    }
  }
  return row;
}

std::optional<RowNames> rowNamesFor(const TagTemplate& inner) {
  // What addRowFields and the lists read of a row.
  static constexpr std::string_view kRead[] = {
      "arcrank",  "color",     "corank",   "defaultname", "description", "filename", "flag",
      "id",       "isdefault", "ismake",   "ispart",      "litpic",      "money",    "moresite",
      "namerule", "namerule2", "pubdate",  "senddate",    "siteurl",     "sitepath", "title",
      "typedir",  "typeid",    "typename", "weight"};
  RowNames names(std::begin(kRead), std::end(kRead));
  for (std::size_t k = 0; k < inner.count(); ++k) {
    // An "array" field reads the whole row, so every column is wanted.
    if (inner.name(k) == "array") return std::nullopt;
    names.emplace(inner.name(k));
  }
  return names;
}

std::string rowField(const Row& row, std::string_view name) {
  const auto found = row.find(name);
  return found == row.end() ? std::string() : found->second;
}

bool addRowFields(Page& page, Row& row, long long titleLen, long long infoLen,
                  const std::string& imgWidth, const std::string& imgHeight, std::string& unsure) {
  const SiteData& site = page.site;
  const bool utf8 = page.utf8();
  // info and infos both hold the description cut to infoLen.
  row["info"] = row["infos"] = cnSubstr(rowField(row, "description"), infoLen, utf8);
  // corank overrides an arcrank of 0 before the URL is built, so the URL sees the overriding rank.
  if (phpGreaterInt(rowField(row, "corank"), 0) && phpEqualsInt(rowField(row, "arcrank"), 0))
    row["arcrank"] = row["corank"];
  const std::string id = rowField(row, "id"), typeId = rowField(row, "typeid"),
                    sendDate = rowField(row, "senddate"), title = rowField(row, "title"),
                    isMake = rowField(row, "ismake"), rank = rowField(row, "arcrank"),
                    nameRule = rowField(row, "namerule"), typeDir = rowField(row, "typedir"),
                    money = rowField(row, "money"), fileName = rowField(row, "filename"),
                    moreSite = rowField(row, "moresite"), siteUrl = rowField(row, "siteurl"),
                    sitePath = rowField(row, "sitepath");
  FileUrlArgs file;
  file.aid = id;
  file.typeId = typeId;
  file.timeTag = sendDate;
  file.title = title;
  file.isMake = isMake;
  file.rank = rank;
  file.nameRule = nameRule;
  file.typeDir = typeDir;
  file.money = money;
  file.fileName = fileName;
  file.moreSite = moreSite;
  file.siteUrl = siteUrl;
  file.sitePath = sitePath;
  // filename and arcurl both become the article's URL; `unsure` collects what getFileUrl could not
  // settle.
  row["filename"] = row["arcurl"] = getFileUrl(site, file, &unsure);
  const std::string isDefault = rowField(row, "isdefault"),
                    defaultName = rowField(row, "defaultname"), isPart = rowField(row, "ispart"),
                    nameRule2 = rowField(row, "namerule2");
  TypeUrlArgs type;
  type.typeId = typeId;
  type.typeDir = typeDir;
  type.isDefault = isDefault;
  type.defaultName = defaultName;
  type.isPart = isPart;
  type.nameRule2 = nameRule2;
  type.moreSite = moreSite;
  type.siteUrl = siteUrl;
  type.sitePath = sitePath;
  row["typeurl"] = getTypeUrl(site, type);

  std::string litpic = rowField(row, "litpic");
  // A picture of "-" or none becomes the CMS's default picture.
  if (litpic == "-" || litpic.empty())
    litpic = std::string(site.setting("cfg_cmspath")) + "/images/defaultpic.gif";
  if (!startsWithHttp(litpic) && site.setting("cfg_multi_site") == "Y") {
    litpic = std::string(site.setting("cfg_mainsite")) + litpic;
  }
  row["litpic"] = row["picname"] = litpic;
  row["stime"] = getDateMk(site, rowField(row, "pubdate"));
  row["typelink"] = "<a href='" + row["typeurl"] + "'>" + rowField(row, "typename") + "</a>";
  std::string alt = title;
  // Quotes and angle brackets are removed so the title cannot end the alt attribute or the tag.
  alt.erase(std::remove_if(alt.begin(), alt.end(),
                           [](char c) { return c == '\'' || c == '>' || c == '<'; }),
            alt.end());
  row["image"] = "<img src='" + litpic + "' border='0' width='" + imgWidth + "' height='" +
                 imgHeight + "' alt='" + alt + "'>";
  row["imglink"] = "<a href='" + row["filename"] + "'>" + row["image"] + "</a>";
  row["fulltitle"] = title;
  // The shown title is cut to titleLen; fulltitle keeps it whole.
  std::string shown = cnSubstr(title, titleLen, utf8);
  if (!rowField(row, "color").empty())
    shown = "<font color='" + rowField(row, "color") + "'>" + shown + "</font>";
  // Any 'b' in the flag text bolds the title.
  if (rowField(row, "flag").find('b') != std::string::npos)
    shown = "<strong>" + shown + "</strong>";
  row["title"] = shown;
  row["textlink"] = "<a href='" + row["filename"] + "'>" + shown + "</a>";
  row["plusurl"] = row["phpurl"] = std::string(site.setting("cfg_phpurl"));
  row["memberurl"] = std::string(site.setting("cfg_memberurl"));
  row["templeturl"] = std::string(site.setting("cfg_templeturl"));
  // True only when every URL was settled.
  return unsure.empty();
}

}  // namespace tagwright::preview
