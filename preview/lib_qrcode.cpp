// lib_qrcode: the link and script of the CMS's QR code service, numbered by
// the page's counter $GLOBALS['qrcode_id'] (1 for the first, one more for
// each tag after it) and naming the document, column or home page shown.
#include "preview/lib_query.h"
#include "preview/lib_text.h"
#include "preview/site_charset.h"
#include "preview/tag_libraries.h"

namespace tagwright::preview {

namespace {

std::string fieldId(const Page& page) {
  const auto found = page.fields.find("id");
  return found == page.fields.end() ? std::string() : found->second;
}

// The type and id the CMS picks from the page class when the tag names
// neither: Archives, ListView and PartView; any other class (the single
// page) leaves both empty.
void pageTarget(const Page& page, std::string& type, std::string& id) {
  switch (page.kind) {
    case PageKind::article:
      type = "arc";
      id = fieldId(page);
      break;
    case PageKind::list:
      type = "list";
      id = fieldId(page);
      break;
    case PageKind::home:
    case PageKind::cover:
      if (libtext::phpEmpty(fieldId(page))) {
        type = "index";
        id = "0";
      } else {
        type = "list";
        id = fieldId(page);
      }
      break;
    case PageKind::single:
      break;
  }
}

}  // namespace

TagValue lib_qrcode(Page& page, TagTemplate& tpl, std::size_t i) {
  std::string type(tpl.attribute(i, "type"));
  std::string id(tpl.attribute(i, "id"));
  if (libtext::phpEmpty(type) && libtext::phpEmpty(id)) pageTarget(page, type, id);

  const auto counter = page.phpGlobals.find("qrcode_id");
  const PhpValue number = counter == page.phpGlobals.end() ? PhpValue::integer(1) : counter->second;
  const std::string n = number.toString();
  const std::string plus(page.setting("cfg_plus_dir"));
  const std::string link =
      page.utf8() ? std::string("织梦二维码生成器") : gbkWithReferences("织梦二维码生成器");
  std::string out = "  <a href='http://2v.dedecms.com/' id='__dedeqrcode_" + n + "'>" + link +
                    "</a>\r\n"
                    "  <script type=\"text/javascript\">\r\n"
                    "  \tvar __dedeqrcode_id=" +
                    n +
                    ";\r\n"
                    "  \tvar __dedeqrcode_aid=" +
                    id +
                    ";\r\n"
                    "  \tvar __dedeqrcode_type='" +
                    type +
                    "';\r\n"
                    "  \tvar __dedeqrcode_dir='" +
                    plus +
                    "';\r\n"
                    "  </script>\r\n"
                    "  <script language=\"javascript\" type=\"text/javascript\" src=\"" +
                    plus + "/img/qrcode.js\"></script>";
  page.setGlobal("qrcode_id", PhpValue::integer(number.toInt() + 1));
  return out;
}

}  // namespace tagwright::preview
