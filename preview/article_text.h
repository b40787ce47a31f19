// The CMS's text helpers an article page runs on its content: cn_substr,
// Html2Text and HtmlReplace, byte for byte in the site's charset.
#pragma once

#include <string>
#include <string_view>

namespace tagwright::preview::arctext {

// cn_substr($text, $length, $start): `length` bytes of whole characters
// from byte `start`, as the CMS cuts (UTF-8 texts by characters, counting
// bytes; a text that is not UTF-8 gives '' on a UTF-8 site). A negative
// length keeps nothing of a GBK text and, as the CMS's UTF-8 loop compares,
// the first character of a UTF-8 one when it is longer than -length bytes.
std::string cnSubstr(std::string_view text, long long length, std::size_t start, bool utf8);

// True when `text` is UTF-8 as PCRE's /u checks it.
bool validUtf8(std::string_view text);

// Html2Text($text) (SpHtml2Text): style, script blocks and comments gone,
// every tag a blank, entities dropped, runs of blanks one blank.
std::string html2Text(std::string_view text, bool utf8);

// HtmlReplace($text, 0): stripslashes, <style> blocks gone, the HTML
// specials escaped (on a UTF-8 site a text that is not UTF-8 becomes ''),
// addslashes.
std::string htmlReplace(std::string_view text, bool utf8);

}  // namespace tagwright::preview::arctext
