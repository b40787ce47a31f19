// Compiled with GBK literals: the radio names are the catalogue's own bytes.
#include "export/catalogue_prefixes.h"

namespace tagwright::exporting {
namespace {

// One catalogue entry's radio button name, held as GBK bytes and compared byte for byte, paired
// with its editor prefix.
struct PrefixRow {
  std::string_view radio;
  std::string_view prefix;
};

// In catalogue order. A prefix, once published, never changes.
constexpr PrefixRow kPrefixes[] = {
    {"单选框1", "dede-global-cfg_webname"},
    {"单选框2", "dede-global-cfg_keywords"},
    {"单选框4", "dede-global-cfg_powerby"},
    {"单选框3", "dede-flink"},
    {"单选框5", "dede-global-cfg_cmsurl"},
    {"单选框6", "dede-global-cfg_description"},
    {"单选框7", "dede-global-cfg_beian"},
    {"单选框13", "field-description"},
    {"单选框14", "dede-field-position"},
    {"单选框15", "field-litpic-img"},
    {"单选框16", "dede-pagelist"},
    {"单选框17", "css-dede_pages"},
    {"单选框18", "dede-field-typeurl-link"},
    {"单选框27", "dede-infolink"},
    {"单选框19", "field-pubdate-soft"},
    {"单选框20", "field-softrank"},
    {"单选框21", "field-language"},
    {"单选框22", "field-click-soft"},
    {"单选框23", "field-pubdate-shop"},
    {"单选框24", "field-trueprice"},
    {"单选框25", "field-brand"},
    {"单选框26", "field-click-shop"},
    {"单选框28", "dede-field-title"},
    {"单选框29", "dede-field-pubdate"},
    {"单选框31", "dede-field-source"},
    {"单选框30", "dede-field-writer"},
    {"单选框35", "dede-field-phpurl-count"},
    {"单选框34", "dede-field-description"},
    {"单选框39", "dede-field-body"},
    {"单选框38", "dede-pagebreak"},
    {"单选框37", "dede-prenext-pre"},
    {"单选框36", "dede-prenext-next"},
    {"单选框33", "dede-field-phpurl-feedback"},
    {"单选框32", "dede-field-goodpost-digg"},
    {"单选框51", "dede-field-softtype"},
    {"单选框50", "dede-field-accredit"},
    {"单选框49", "dede-field-softsize"},
    {"单选框45", "dede-field-filetype"},
    {"单选框44", "dede-field-os"},
    {"单选框43", "dede-field-softrank"},
    {"单选框48", "dede-field-officialdemo"},
    {"单选框47", "dede-field-officialurl"},
    {"单选框46", "dede-field-phpurl-disdls"},
    {"单选框42", "dede-field-image-soft"},
    {"单选框41", "dede-field-introduce"},
    {"单选框40", "dede-field-pubdate-soft"},
    {"单选框52", "dede-field-softlinks"},
    {"单选框53", "dede-softmsg"},
    {"单选框54", "dede-field-goodpost"},
    {"单选框66", "dede-field-nativeplace"},
    {"单选框65", "dede-field-infotype"},
    {"单选框60", "dede-field-endtime"},
    {"单选框59", "dede-field-pubdate-info"},
    {"单选框64", "dede-field-tel"},
    {"单选框63", "dede-field-email"},
    {"单选框58", "dede-field-address"},
    {"单选框57", "dede-field-image-info"},
    {"单选框56", "dede-field-body-info"},
    {"单选框72", "dede-field-price"},
    {"单选框71", "dede-field-trueprice"},
    {"单选框68", "dede-field-brand"},
    {"单选框67", "dede-field-units"},
    {"单选框62", "dede-field-phpurl-count-shop"},
    {"单选框61", "dede-field-phpurl-posttocar-cart"},
    {"单选框55", "dede-field-phpurl-posttocar-buy"},
    {"单选框69", "dede-field-phpurl-stow"},
    {"单选框70", "dede-field-phpurl-recommend"},
    {"单选框73", "dede-field-phpurl-erraddsave"},
    {"单选框74", "html-print"},
    {"单选框84", "dede-sql-count-stats"},
    {"单选框83", "dede-sql-member-face"},
    {"单选框82", "dede-sql-member-scores"},
    {"单选框81", "dede-sql-member-company"},
    {"单选框80", "dede-sql-addonshop-litpic"},
    {"单选框86", "dede-sql-member-cominfo"},
    {"单选框85", "dede-sql-member-archives"},
    {"单选框75", "sql-update-keywords"},
    {"单选框76", "sql-replace-body"},
    {"单选框77", "dede-sql-uchome-space"},
    {"单选框78", "dede-sql-uchome-blog"},
    {"单选框79", "dede-sql-discuz-uploads"},
    {"单选框87", "dede-loop-cdb_threads"},
};

}  // namespace

// A linear search in table order where the first match wins, so a repeated radio name would hide
// any later row. When nothing matches, the result is an empty view, and catalogueSnippet then gets
// an empty prefix.
std::string_view cataloguePrefix(std::string_view radio) {
  for (const PrefixRow& row : kPrefixes) {
    if (row.radio == radio) return row.prefix;
  }
  return {};
}

// Maps each snippet box to the tab page whose caption describe appends. The head and foot box is
// page 0; the list output and soft and shop field boxes share page 1; content output is 2; SQL
// output is 5.
int snippetPage(SnippetBox box) {
  switch (box) {
    case SnippetBox::headFootEdit:
      return 0;
    case SnippetBox::listOutputEdit:
    case SnippetBox::softFieldEdit:
    case SnippetBox::shopFieldEdit:
      return 1;
    case SnippetBox::contentOutputEdit:
      return 2;
    case SnippetBox::sqlOutputEdit:
      return 5;
  }
  // Reached only for a value that is none of the enumerators, such as an integer cast to
  // SnippetBox; it falls back to page 0.
  return 0;
}

}  // namespace tagwright::exporting
