/*
 * Loads an article's channel model from the channeltype table and turns an addon field's stored
 * value into what the page shows. loadChannelUnit reads the model's fieldset once and keeps each
 * field's attributes and inner text. makeField looks a field up by name and picks its output by
 * the field's type attribute. img fields go through imageSet, which reads the set's pagestyle and
 * img tags and renders each picture through the tag's inner text or the built-in item text.
 */
#include "preview/article_channel.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <utility>

#include "preview/article_text.h"
#include "preview/lib_text.h"
#include "preview/site_charset.h"
#include "preview/tag_library.h"

namespace tagwright::preview {

namespace {

using libtext::phpTrim;

// The fieldset's tags are <field:NAME>: read with the field namespace's
// reader once '<' '>' and '[' ']' have changed places, then changed back.
char swapped(char c) {
  // Each bracket maps to its partner, so swapping twice gives back the original text; the same
  // function both hides and restores the fieldset's brackets.
  switch (c) {
    case '<':
      return '[';
    case '>':
      return ']';
    case '[':
      return '<';
    case ']':
      return '>';
    default:
      return c;
  }
}

std::string swappedText(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = swapped(c);
  return out;
}

// templets/system/channel_article_image.htm, the picture of an image set.
constexpr std::string_view kImageItem =
    "  <li>\r\n    <a href='[field:linkurl/]' target='_blank'><img src='[field:imgsrc/]' "
    "[field:imgwidth /] border='0'/></a>\r\n    <br />\r\n    <a href='[field:linkurl/]' "
    "target='_blank'>[field:text /]</a>\r\n  </li>";

// templets/system/channel_addon.htm with ~link~ and ~phpurl~ (the file
// writes ~~cfg_phpurl~~, which ~phpurl~ never matches).
constexpr std::string_view kAddon =
    "<table width='300'>\r\n <tr>\r\n\t<td height='30' width='20'><a href='~link~' "
    "target='_blank'><img src='~~cfg_phpurl~~/img/addon.gif' border='0' "
    "align='center'></a></td>\r\n\t<td><a href='~link~' target='_blank'><u>~link~</u></a></td>\r\n\t"
    "</tr>\r\n</table>";

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The next search starts after the inserted text, so a replacement containing `from` is not
  // matched again: "~link~" replaced by "x~link~" gives "x~link~" and stops.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// A PHP number read from the start of a text ('' and words are 0).
double leadingNumber(std::string_view text) {
  // strtod reads as much of a number as it can, so "12px" gives 12.
  const std::string copy(text);
  return std::strtod(copy.c_str(), nullptr);
}

bool numeric(std::string_view text) {
  // The whole trimmed text must parse: " 12 " is numeric, "12px" is not.
  const std::string copy(phpTrim(text));
  if (copy.empty()) return false;
  char* end = nullptr;
  std::strtod(copy.c_str(), &end);
  return end && *end == '\0';
}

// PHP 8's $a > $b for two texts: numbers when both are numeric.
bool phpGreater(std::string_view a, std::string_view b) {
  // "1000" > "600" is true here, though false as plain text.
  if (numeric(a) && numeric(b)) return leadingNumber(a) > leadingNumber(b);
  return a > b;
}

std::string imageTitle(const Page& page) {
  // The first archives row whose id text equals the article's id gives the title; no table or no
  // such row gives "".
  const Table* archives = page.site.table("archives");
  if (!archives) return std::string();
  const std::string id = std::to_string(page.articleId);
  for (std::size_t r = 0; r < archives->rows.size(); ++r) {
    if (archives->value(r, "id") == id) return std::string(archives->value(r, "title"));
  }
  return std::string();
}

std::string urlencode(std::string_view text) {
  // Letters, digits, '-', '_' and '.' stay, a space becomes '+', and any other byte becomes '%'
  // with two upper-case hex digits: "a b/c" gives "a+b%2Fc".
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
        (byte >= '0' && byte <= '9') || c == '-' || c == '_' || c == '.') {
      out += c;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

bool startsHttp(std::string_view text) {
  if (text.size() < 5) return false;
  std::string head(text.substr(0, 5));
  for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return head == "http:";
}

// ch_img: the pictures of an image set, a page break (#p#) every
// `pagesize` of them.
std::string imageSet(Page& page, const std::string& value, FieldTag tag) {
  // The CMS's "no pictures" words never show: its tag list is always an
  // array, empty or not.
  TagTemplate set(value, Namespace::dede, SourcePlace{});
  const auto setting = [&](const char* name) { return std::string(page.setting(name)); };
  std::string pageStyle = setting("cfg_album_style");
  std::string maxWidth = setting("cfg_album_width");
  std::string ddMaxWidth = setting("cfg_album_ddwidth");
  std::string perPage = setting("cfg_album_pagesize");
  std::string rows;  // $irow is only set by a pagestyle tag
  std::string cols = setting("cfg_album_col");
  // Only the first pagestyle tag is read. Its attributes replace every default, and only maxwidth
  // gets the site value back when it is empty or 0.
  for (std::size_t i = 0; i < set.count(); ++i) {
    if (set.name(i) != "pagestyle") continue;
    pageStyle = std::string(set.attribute(i, "value"));
    maxWidth = std::string(set.attribute(i, "maxwidth"));
    ddMaxWidth = std::string(set.attribute(i, "ddmaxwidth"));
    perPage = std::string(set.attribute(i, "pagepicnum"));
    rows = std::string(set.attribute(i, "row"));
    cols = std::string(set.attribute(i, "col"));
    if (maxWidth.empty() || maxWidth == "0") maxWidth = setting("cfg_album_width");
    break;
  }
  std::string inner = tag.tpl ? std::string(phpTrim(tag.tpl->inner(tag.index))) : std::string();
  if (inner.empty()) inner = page.utf8() ? std::string(kImageItem) : gbkWithReferences(kImageItem);
  // Style 1 puts pagepicnum pictures on a page, style 2 puts one, and any other style puts row
  // times col. A positive pagesize on the tag overrides all of them. With style 3 and no pagestyle
  // tag, row is empty, so the product is 0 and 12 is used.
  const double style = leadingNumber(pageStyle);
  double pageSize = 0;
  if (style == 1) {
    pageSize = leadingNumber(perPage);
  } else if (style == 2) {
    pageSize = 1;
  } else {
    pageSize = leadingNumber(rows) * leadingNumber(cols);
  }
  if (tag.tpl && leadingNumber(tag.tpl->attribute(tag.index, "pagesize")) > 0) {
    pageSize = leadingNumber(tag.tpl->attribute(tag.index, "pagesize"));
  }
  auto perBreak = static_cast<long long>(pageSize);
  if (perBreak <= 0) perBreak = 12;
  const std::string title = imageTitle(page);
  const bool multiSite = page.setting("cfg_multi_site") == "Y";
  const std::string baseHost = setting("cfg_basehost");
  std::string out;
  long long photo = 0;
  // photo counts every img tag, even one that renders nothing, so the breaks follow the set.
  for (std::size_t i = 0; i < set.count(); ++i) {
    if (set.name(i) != "img") continue;
    Row fields;
    for (const reader::Attribute& a : set.tag(i).attributes) {
      fields[std::string(a.name)] = std::string(a.value);
    }
    std::string text(set.attribute(i, "text"));
    replaceAll(text, "'", "");
    fields["text"] = text;
    fields["title"] = title;
    fields["imgsrc"] = std::string(phpTrim(set.inner(i)));
    // imgsrctrue keeps the source from before the base host is added, for style 3's link.
    fields["imgsrctrue"] = fields["imgsrc"];
    if (fields["ddimg"].empty() || fields["ddimg"] == "0") fields["ddimg"] = fields["imgsrc"];
    if (multiSite) {
      if (!startsHttp(fields["imgsrc"])) fields["imgsrc"] = baseHost + fields["imgsrc"];
      if (!startsHttp(fields["ddimg"])) fields["ddimg"] = baseHost + fields["ddimg"];
    }
    if (fields["width"].empty() || fields["width"] == "0") fields["width"] = maxWidth;
    fields["alttext"] = fields["text"];
    fields["pagestyle"] = pageStyle;
    // With perBreak 12, pictures 0 to 11 share the first page, and the marker comes before picture
    // 12.
    if (photo > 0 && photo % perBreak == 0) {
      out += page.utf8() ? std::string("#p#分页标题#e#") : gbkWithReferences("#p#分页标题#e#");
    }
    if (style == 1) {
      fields["imgwidth"] = "";
      fields["linkurl"] = fields["imgsrc"];
      fields["textlink"] =
          "<br /><a href='" + fields["linkurl"] + "' target='_blank'>" + fields["text"] + "</a>";
    } else if (style == 2) {
      fields["imgwidth"] = phpGreater(fields["width"], maxWidth)
                               ? " width='" + maxWidth + "' "
                               : " width='" + fields["width"] + "' ";
      fields["linkurl"] = fields["imgsrc"];
      fields["textlink"] = fields["text"].empty()
                               ? std::string()
                               : "<br /><a href='" + fields["linkurl"] + "' target='_blank'>" +
                                     fields["text"] + "</a>\r\n";
    } else if (style == 3) {
      // Style 3 shows ddimg at ddMaxWidth without text. It links to showphoto.php with the
      // url-encoded true source and the picture's index as npos.
      fields["text"] = fields["textlink"] = "";
      fields["imgsrc"] = fields["ddimg"];
      fields["imgwidth"] = " width='" + ddMaxWidth + "' ";
      fields["linkurl"] =
          setting("cfg_phpurl") + "/showphoto.php?aid=" + std::to_string(page.articleId) +
          "&src=" + urlencode(fields["imgsrctrue"]) + "&npos=" + std::to_string(photo);
    }
    // When the item text holds no tags, the picture adds nothing to the output.
    TagTemplate item = tag.tpl ? fieldTemplate(*tag.tpl, tag.index, inner)
                               : TagTemplate(inner, Namespace::field, SourcePlace{});
    if (item.count() > 0) {
      assignRow(page, item, fields, false);
      out += page.result(item);
    }
    ++photo;
  }
  return out;
}

}  // namespace

// A missing key and an empty value both give an empty view; has tells them apart.
std::string_view ChannelField::attribute(std::string_view key) const {
  const auto found = attributes.find(key);
  return found == attributes.end() ? std::string_view() : std::string_view(found->second);
}

const ChannelField* ChannelUnit::field(std::string_view name) const {
  for (const ChannelField& f : fields) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

std::string ChannelUnit::addonTable(const SiteData& site) const {
  const auto found = infos.find("addtable");
  if (found == infos.end()) return std::string();
  std::string_view name = found->second;
  // With prefix "x_", both "#@__addonarticle" and "x_addonarticle" give "addonarticle". Any other
  // name is returned whole, and a model without addtable gives "".
  if (name.substr(0, 4) == "#@__") return std::string(name.substr(4));
  if (!site.prefix.empty() && name.substr(0, site.prefix.size()) == site.prefix) {
    return std::string(name.substr(site.prefix.size()));
  }
  return std::string(name);
}

ChannelUnit loadChannelUnit(const SiteData& site, int channel) {
  ChannelUnit unit;
  const Table* models = site.table("channeltype");
  const std::string id = std::to_string(channel);
  if (models) {
    for (std::size_t r = 0; r < models->rows.size(); ++r) {
      if (models->value(r, "id") == id) {
        unit.infos = rowFields(*models, r);
        break;
      }
    }
  }
  if (unit.infos.empty()) {
    throw PageError{"the article's channel model " + id +
                    " is not in channeltype: the CMS stops with 读取频道信息失败"};
  }
  // The swapped fieldset lets the field reader parse <field:NAME> tags. Names, attributes and
  // inner texts are swapped back before they are kept.
  TagTemplate fieldset(swappedText(unit.infos["fieldset"]), Namespace::field, SourcePlace{});
  for (std::size_t i = 0; i < fieldset.count(); ++i) {
    const std::string name = swappedText(fieldset.name(i));
    if (unit.field(name)) break;  // the CMS stops at a name seen before
    ChannelField field;
    field.name = name;
    for (const reader::Attribute& a : fieldset.tag(i).attributes) {
      field.attributes[swappedText(a.name)] = swappedText(a.value);
    }
    field.inner = swappedText(fieldset.inner(i));
    if (field.attribute("itemname").empty() || field.attribute("itemname") == "0") {
      field.attributes["itemname"] = name;
    }
    // When several fields are marked split, the last one is kept.
    if (fieldset.attribute(i, "page") == "split") unit.splitPageField = name;
    unit.fields.push_back(std::move(field));
  }
  return unit;
}

std::string makeField(Page& page, const ChannelUnit& unit, std::string_view name, std::string value,
                      FieldTag tag) {
  // An unknown name has no type and its value is returned unchanged. A known non-checkbox field
  // with an empty value takes its default.
  const ChannelField* field = unit.field(name);
  const std::string type = field ? std::string(field->attribute("type")) : std::string();
  if (value.empty() && type != "checkbox" && field)
    value = std::string(field->attribute("default"));
  if (type == "text") return arctext::htmlReplace(value, page.utf8());
  if (type == "textdata") {
    // A file under the site's root: the engine reads what it is given.
    std::string bytes;
    // cfg_basedir is joined to the value with no separator. A file that cannot be loaded gives an
    // empty field.
    if (!page.loadFile(std::string(page.setting("cfg_basedir")) + value, bytes))
      return std::string();
    return bytes;
  }
  if (type == "addon") {
    std::string text = page.utf8() ? std::string(kAddon) : gbkWithReferences(kAddon);
    replaceAll(text, "~link~", value);
    replaceAll(text, "~phpurl~", page.setting("cfg_phpurl"));
    return text;
  }
  if (type == "img") return imageSet(page, value, tag);
  if (type == "softlinks" || type == "specialtopic" || type == "stepselect") {
    if (tag.tpl) {
      return page.unrendered(*tag.tpl, tag.index,
                             "the engine does not make " + type + " fields yet");
    }
    return std::string();
  }
  return value;
}

}  // namespace tagwright::preview
