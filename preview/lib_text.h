// Small PHP string functions the tag libraries call (cn_substr, urlencode,
// htmlspecialchars, trim, empty, preg_replace's replacement text), as
// PHP 8 computes them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tagwright::preview::libtext {

// trim() with PHP's default set (" \t\n\r\0\x0B").
std::string_view phpTrim(std::string_view text);
// empty() of a string: "" and "0".
bool phpEmpty(std::string_view text);
// The number a numeric string is (leading blanks allowed, trailing
// blanks allowed), nullopt when PHP 8 does not see a numeric string.
std::optional<double> numericString(std::string_view text);
// The leading number of a text as MySQL reads it ("12abc" is 12, "x" is 0).
double leadingNumber(std::string_view text);
// PHP's number of a text met by arithmetic ("3" and " 3" are 3, "3abc" is
// 3); nullopt for a text with no leading number, which PHP 8 refuses there.
std::optional<double> arithmeticNumber(std::string_view text);
// explode($by, $text).
std::vector<std::string> explode(std::string_view text, char by);
// The value of a decimal literal as strtod reads it ("12", "-3.5", "1e3");
// whole numbers of up to 15 digits, which are exact as doubles, are read
// without it.
double decimalValue(std::string_view literal);
// $text == $number with PHP 8's rules for a string and an integer.
bool looseEqualsInt(std::string_view text, long long number);

// cn_substr($str, $len) for the site's charset.
std::string cnSubstr(std::string_view text, long long length, bool utf8);
// urlencode().
std::string urlEncode(std::string_view text);
// htmlspecialchars($str, ENT_QUOTES) ('' for invalid UTF-8 when `utf8`).
std::string htmlSpecialChars(std::string_view text, bool utf8);
bool validUtf8(std::string_view text);
// addslashes().
std::string addSlashes(std::string_view text);

// preg_replace's replacement text for one match: \N, $N and ${N} name the
// groups (`groups[0]` is the whole match), a backslash before \ or $ stands
// for that character.
std::string expandReplacement(std::string_view replacement,
                              const std::vector<std::string_view>& groups);

}  // namespace tagwright::preview::libtext
