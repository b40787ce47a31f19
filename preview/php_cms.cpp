// The CMS's helper functions that templates call, ported from DedeCMS
// V5.7.88 (include/helpers/time.helper.php, string.helper.php,
// filter.helper.php, channelunit.helper.php, include/common.func.php,
// include/inc/inc_fun_funString.php, include/taglib/feedback.lib.php), with
// the arithmetic and comparisons done by PHP's rules on the values given.
// Their Chinese literals are in the site's charset, as the CMS's files are.
#include <algorithm>
#include <cmath>

#include "preview/php_functions.h"

namespace tagwright::preview::php {

namespace {

const PhpValue kZero = PhpValue::integer(0);

// An argument of a user function, null when not passed (the callers give
// the defaults).
PhpValue argOr(Call& c, std::size_t i, PhpValue fallback) {
  return c.has(i) ? c.arg(i) : std::move(fallback);
}

// strlen($v) inside a CMS function: PHP's TypeError for an array.
std::int64_t phpStrlen(const PhpValue& v) {
  // Follows PHP's TypeError for an array with a fatal run; any other value counts the bytes of its
  // string form, so integer 123 gives 3.
  if (v.isArray())
    throwFatal("strlen(): Argument #1 ($string) must be of type string, array given");
  return static_cast<std::int64_t>(v.toString().size());
}

// Converts an argument bound for a PHP string parameter, naming the function, argument position
// and parameter in the fatal message the way PHP words it.
std::string stringParam(const PhpValue& v, std::string_view function, int index,
                        std::string_view param) {
  if (v.isArray()) {
    throwFatal(std::string(function) + "(): Argument #" + std::to_string(index) + " ($" +
               std::string(param) + ") must be of type string, array given");
  }
  return v.toString();
}

// ---- time.helper.php ----

PhpValue myDate(Call& c, const PhpValue& formatIn, const PhpValue& timest) {
  // $addtime = $cfg_cli_time * 3600; gmdate($format, $timest + $addtime)
  const PhpValue addtime = PhpValue::integer(static_cast<std::int64_t>(c.ctx.cliTimeHours) * 3600);
  PhpValue format = formatIn;
  // Any format that converts to false (empty string, "0", 0, null) falls back to the full
  // date-time format.
  if (!format.toBool()) format = PhpValue::string("Y-m-d H:i:s");
  // Adds by PHP's rules, so a numeric-string timestamp still adds and a float stays a float;
  // timestamp 0 with 8 hours gives 28800.
  const PhpValue sum = add(timest, addtime);
  std::vector<PhpValue> args{format, sum};
  // Passing the values through a gmdate call frame gives format and timestamp gmdate's own type
  // checks and error messages.
  Call inner{"gmdate", args, c.ctx, c.budget};
  const std::string f = inner.str(0, "format");
  const std::int64_t ts = inner.integer(1, "timestamp");
  // Charges the budget 8 bytes per format character before any formatting is done.
  c.budget.bytes(f.size() * 8);
  return PhpValue::string(phpDate(f, ts, false, c.ctx));
}

PhpValue fnMyDate(Call& c) {
  // The defaults follow the PHP signature: the full date-time format and timestamp 0.
  return myDate(c, argOr(c, 0, PhpValue::string("Y-m-d H:i:s")), argOr(c, 1, kZero));
}

PhpValue fnGetDateTimeMk(Call& c) {
  return myDate(c, PhpValue::string("Y-m-d H:i:s"), c.arg(0));
}

PhpValue fnGetDateMk(Call& c) {
  // Loose PHP comparison with the string "0", so both integer 0 and "0" return the placeholder
  // text instead of a date.
  if (looseEquals(c.arg(0), PhpValue::string("0"))) {
    return PhpValue::string(c.ctx.utf8 ? "\xe6\x9a\x82\xe6\x97\xa0" : "\xd4\xdd\xce\xde");  // 暂无
  }
  return myDate(c, PhpValue::string("Y-m-d"), c.arg(0));
}

PhpValue fnSubDay(Call& c) {
  // ceil(($ntime-$ctime)/$dayst)
  const PhpValue diff = divide(subtract(c.arg(0), c.arg(1)), PhpValue::integer(86400));
  // Division by PHP rules gives an int when it is exact, so ceil is only applied to a float; a
  // 90000-second gap rounds up to 2, and 172800 is exactly 2. The result is always a float.
  return PhpValue::floating(diff.isInt() ? static_cast<double>(diff.intValue())
                                         : std::ceil(diff.floatValue()));
}

PhpValue fnAddDay(Call& c) {
  // Adds whole days in seconds by PHP arithmetic; 2 days adds 172800.
  return add(c.arg(0), multiply(c.arg(1), PhpValue::integer(86400)));
}

// ---- string.helper.php ----

std::string cnSubstrUtf8(Call& c, const PhpValue& str, const PhpValue& length,
                         const PhpValue& start) {
  // Returns empty when the string has fewer than start+1 bytes, compared by PHP rules so a
  // numeric-string start also works; a 3-byte string with start 3 returns empty.
  if (lessThan(PhpValue::integer(phpStrlen(str)), add(start, PhpValue::integer(1))))
    return std::string();
  const std::string s = stringParam(str, "preg_match_all", 2, "subject");
  c.budget.bytes(s.size());
  // preg_match_all("/./su"): the characters, or nothing for invalid UTF-8.
  std::vector<std::pair<std::size_t, std::size_t>> chars;
  // Splits into well-formed UTF-8 characters: lead bytes C2..DF take one continuation byte, E0..EF
  // two and F0..F4 three, rejecting overlong forms, surrogates and code points above U+10FFFF.
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    if (b < 0x80) {
      len = 1;
    } else {
      auto cont = [&](std::size_t k) {
        return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
      };
      if (b >= 0xC2 && b < 0xE0 && cont(1)) {
        len = 2;
      } else if (b >= 0xE0 && b < 0xF0 && cont(1) && cont(2)) {
        const unsigned char b1 = static_cast<unsigned char>(s[i + 1]);
        if (!(b == 0xE0 && b1 < 0xA0) && !(b == 0xED && b1 >= 0xA0)) len = 3;
      } else if (b >= 0xF0 && b < 0xF5 && cont(1) && cont(2) && cont(3)) {
        const unsigned char b1 = static_cast<unsigned char>(s[i + 1]);
        if (!(b == 0xF0 && b1 < 0x90) && !(b == 0xF4 && b1 >= 0x90)) len = 4;
      }
    }
    // One invalid sequence anywhere empties the whole result, because the failing preg_match_all
    // yields no characters.
    if (len == 0) return std::string();
    chars.emplace_back(i, len);
    i += len;
  }
  std::string out;
  std::size_t tlen = 0;
  for (const auto& [pos, len] : chars) {
    c.budget.step();
    // Characters are skipped whole while tlen, the bytes skipped so far, is below start; with
    // start 1 and a 3-byte first character, that whole character is skipped.
    if (lessThan(PhpValue::integer(static_cast<std::int64_t>(tlen)), start)) {
      tlen += len;
    } else {
      // A character is kept while the output so far is shorter than length plus its own byte
      // count; with length 4 and 3-byte characters, sizes 0, 3 and 6 are each below 7, so three
      // characters (9 bytes) are kept.
      const PhpValue limit = add(length, PhpValue::integer(static_cast<std::int64_t>(len)));
      if (lessThan(PhpValue::integer(static_cast<std::int64_t>(out.size())), limit)) {
        out.append(s, pos, len);
      } else {
        break;
      }
    }
  }
  return out;
}

std::string cnSubstr(Call& c, const PhpValue& str, PhpValue slen, const PhpValue& startdd) {
  // A UTF-8 site uses the character-based cut; otherwise every byte is one character, except that
  // a byte above 0x80 starts a two-byte pair.
  if (c.ctx.utf8) return cnSubstrUtf8(c, str, slen, startdd);
  const std::int64_t strLen = phpStrlen(str);
  const PhpValue strLenV = PhpValue::integer(strLen);
  // A length that runs past the end, or one loosely equal to 0, is cut to the rest of the string.
  if (lessThan(strLenV, add(startdd, PhpValue::integer(1)))) return std::string();
  if (lessThan(strLenV, add(startdd, slen)) || looseEquals(slen, kZero))
    slen = subtract(strLenV, startdd);
  // enddd is the index of the last byte wanted; start 2 and length 3 give 4.
  const PhpValue enddd = subtract(add(startdd, slen), PhpValue::integer(1));
  // $str[$i] on a number or bool is null: only a string has characters.
  const bool isString = str.isString();
  // For a number or bool, strLen counts its string form, but every character read is empty, so the
  // result is empty.
  const std::string s = isString ? str.stringValue() : std::string();
  const bool startZero = looseEquals(startdd, kZero);
  std::string restr;
  std::string cc;  // $c
  for (std::int64_t i = 0; i < strLen; ++i) {
    c.budget.step();
    // Each pass first appends the character read on the previous pass (cc), once past start or
    // always when start is 0, so the output lags the reading by one character.
    if (startZero || lessThan(startdd, PhpValue::integer(i))) restr += cc;
    const unsigned char b =
        isString ? static_cast<unsigned char>(s[static_cast<std::size_t>(i)]) : 0;
    // A byte above 0x80 takes itself and the next byte, and i skips the second; on the last byte
    // no pair is read and cc keeps the previous character.
    if (b > 0x80) {
      if (strLen > i + 1) cc = s.substr(static_cast<std::size_t>(i), 2);
      ++i;
    } else {
      cc = isString ? std::string(1, s[static_cast<std::size_t>(i)]) : std::string();
    }
    // Once the index reaches enddd, the current character is added only if the total stays within
    // slen, so a pair straddling the end is dropped; the loop ends either way.
    if (lessOrEqual(enddd, PhpValue::integer(i))) {
      const PhpValue total = PhpValue::integer(static_cast<std::int64_t>(restr.size() + cc.size()));
      if (!lessThan(slen, total)) restr += cc;
      break;
    }
  }
  return restr;
}

PhpValue fnCnSubstr(Call& c) {
  // A missing start defaults to 0, which cnSubstr also treats as reading from the first character.
  return PhpValue::string(cnSubstr(c, c.arg(0), c.arg(1), argOr(c, 2, kZero)));
}

PhpValue fnCnSubstrUtf8(Call& c) {
  return PhpValue::string(cnSubstrUtf8(c, c.arg(0), c.arg(1), argOr(c, 2, kZero)));
}

PhpValue fnCnSubstrR(Call& c) {
  // Escapes are removed before cutting and added back afterwards, so the length counts unescaped
  // characters.
  const std::string s = phpStripslashes(stringParam(c.arg(0), "stripslashes", 1, "string"));
  return PhpValue::string(
      phpAddslashes(cnSubstr(c, PhpValue::string(s), c.arg(1), argOr(c, 2, kZero))));
}

// Only hay is lowered, so needle must already be lower case; returns npos when there is no match
// at or after from.
std::size_t findNoCase(const std::string& hay, std::string_view needle, std::size_t from) {
  if (needle.size() > hay.size()) return std::string::npos;
  for (std::size_t i = from; i + needle.size() <= hay.size(); ++i) {
    std::size_t k = 0;
    while (k < needle.size()) {
      char a = hay[i + k];
      if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
      if (a != needle[k]) break;
      ++k;
    }
    if (k == needle.size()) return i;
  }
  return std::string::npos;
}

// SpHtml2Text of include/inc/inc_fun_funString.php.
std::string spHtml2Text(Call& c, const std::string& input) {
  // Charges four budget bytes per input byte up front.
  c.budget.bytes(input.size() * 4);
  // preg_replace("/<sty(.*)\/style>|<scr(.*)\/script>|<!--(.*)-->/isU", "", $str)
  std::string str;
  {
    // Each alternative pairs an opener with its closer; under the U flag a match ends at the first
    // closer after the opener, and under the s flag it can span lines.
    static const std::pair<std::string_view, std::string_view> kAlts[] = {
        {"<sty", "/style>"}, {"<scr", "/script>"}, {"<!--", "-->"}};
    // The closer found last for each alternative (npos: none from there on).
    std::size_t closerAt[3] = {0, 0, 0};
    // Caching the closer position keeps the scan linear: a new search runs only on first use or
    // when the cached closer lies before the current opener, and a cached npos means no closer
    // exists further on.
    bool searched[3] = {false, false, false};
    std::size_t p = 0;
    while (p < input.size()) {
      bool matched = false;
      // At a '<', the alternatives are tried in pattern order, and the first whose opener matches
      // and has a closer removes everything through that closer; <SCRIPT>x</script>y leaves y.
      if (input[p] == '<') {
        for (int a = 0; a < 3; ++a) {
          const auto& [open, close] = kAlts[a];
          if (p + open.size() > input.size()) continue;
          bool opens = true;
          for (std::size_t k = 0; k < open.size(); ++k) {
            char ch = input[p + k];
            if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
            if (ch != open[k]) opens = false;
          }
          if (!opens) continue;
          const std::size_t from = p + open.size();
          if (!searched[a] || (closerAt[a] != std::string::npos && closerAt[a] < from)) {
            closerAt[a] = findNoCase(input, close, from);
            searched[a] = true;
          }
          // An opener with no closer falls through to the next alternative, and finally to copying
          // the '<' as text.
          if (closerAt[a] == std::string::npos) continue;
          p = closerAt[a] + close.size();
          matched = true;
          break;
        }
      }
      if (!matched) {
        str += input[p];
        ++p;
      }
    }
  }
  std::string alltext;
  // A tag stripper: start 1 copies text, a '<' switches to 0 and emits one space, and the next '>'
  // switches back without being copied; bytes below 32 are dropped, so a<b>c gives "a c".
  int start = 1;
  for (char ch : str) {
    if (start == 0 && ch == '>') {
      start = 1;
    } else if (start == 1) {
      if (ch == '<') {
        start = 0;
        alltext += ' ';
      } else if (static_cast<unsigned char>(ch) > 31) {
        alltext += ch;
      }
    }
  }
  std::int64_t count = 0;
  // Replaces a charset-specific multibyte sequence with an ASCII space.
  alltext = phpStrReplace(c.ctx.utf8 ? "\xe3\x80\x80" : "\xa1\xa1", " ", alltext, false, count);
  // preg_replace("/&([^;&]*)(;|&)/", "", ...)
  std::string noEntities;
  // An '&' up to the next ';' or '&' is removed along with that terminator, and an '&' with
  // neither after it stays; a&amp;b gives ab, and x&y&z gives xz.
  for (std::size_t p = 0; p < alltext.size();) {
    if (alltext[p] == '&') {
      const std::size_t q = alltext.find_first_of(";&", p + 1);
      if (q != std::string::npos) {
        p = q + 1;
        continue;
      }
    }
    noEntities += alltext[p];
    ++p;
  }
  // preg_replace("/[ ]+/s", " ", ...)
  std::string out;
  // Runs of spaces collapse to one.
  bool prevSpace = false;
  for (char ch : noEntities) {
    if (ch == ' ' && prevSpace) continue;
    prevSpace = ch == ' ';
    out += ch;
  }
  return out;
}

PhpValue fnHtml2Text(Call& c) {
  const PhpValue& str = c.arg(0);
  const PhpValue r = argOr(c, 1, kZero);
  if (str.isArray()) {
    // preg_replace() keeps the array, then strlen() (or stripslashes()) refuses it.
    if (looseEquals(r, kZero))
      throwFatal("strlen(): Argument #1 ($string) must be of type string, array given");
    throwFatal("stripslashes(): Argument #1 ($string) must be of type string, array given");
  }
  // An r loosely equal to 0 (the default) converts the text directly; any other r strips slashes
  // before converting and adds them back after.
  if (looseEquals(r, kZero)) return PhpValue::string(spHtml2Text(c, str.toString()));
  return PhpValue::string(phpAddslashes(spHtml2Text(c, phpStripslashes(str.toString()))));
}

PhpValue fnSpHtml2Text(Call& c) {
  if (c.arg(0).isArray())
    throwFatal("strlen(): Argument #1 ($string) must be of type string, array given");
  return PhpValue::string(spHtml2Text(c, c.arg(0).toString()));
}

PhpValue fnText2Html(Call& c) {
  // An array argument stops the run as unsupported.
  if (c.arg(0).isArray()) throwUnsupported("Text2Html() of an array");
  std::string txt = c.arg(0).toString();
  std::int64_t count = 0;
  txt = phpStrReplace("  ", c.ctx.utf8 ? "\xe3\x80\x80" : "\xa1\xa1", txt, false, count);
  txt = phpStrReplace("<", "&lt;", txt, false, count);
  txt = phpStrReplace(">", "&gt;", txt, false, count);
  // preg_replace("/[\r\n]{1,}/isU", "<br/>\r\n", ...): ungreedy, one byte at a time.
  std::string out;
  // Every CR or LF byte becomes its own break, because the ungreedy {1,} matches one byte, so CRLF
  // gives two <br/>.
  for (char ch : txt) {
    if (ch == '\r' || ch == '\n') {
      out += "<br/>\r\n";
    } else {
      out += ch;
    }
  }
  return PhpValue::string(std::move(out));
}

PhpValue fnGetAlabNum(Call& c) {
  if (c.arg(0).isArray()) throwUnsupported("GetAlabNum() of an array");
  std::string s = c.arg(0).toString();
  std::int64_t count = 0;
  // Multibyte digit forms, built for the site's charset from d, become ASCII digits before
  // filtering.
  for (int d = 0; d < 10; ++d) {
    std::string full = c.ctx.utf8 ? std::string("\xef\xbc") + static_cast<char>(0x90 + d)
                                  : std::string("\xa3") + static_cast<char>(0xb0 + d);
    s = phpStrReplace(full, std::string(1, static_cast<char>('0' + d)), s, false, count);
  }
  std::string out;
  for (char ch : s) {
    // Only digits, '.' and '-' survive, so "v1.2-b" gives "1.2-"; when nothing survives the result
    // is integer 0, not an empty string.
    if ((ch >= '0' && ch <= '9') || ch == '.' || ch == '-') out += ch;
  }
  if (out.empty()) return PhpValue::integer(0);
  return PhpValue::string(std::move(out));
}

// ---- filter.helper.php ----

std::string dechex(unsigned v) {
  // Lower-case hex without leading zeros; the do-while runs at least once, so 0 gives "0", and 65
  // gives "41".
  static const char kHex[] = "0123456789abcdef";
  std::string s;
  do {
    s.insert(s.begin(), kHex[v & 15]);
    v >>= 4;
  } while (v);
  return s;
}

bool eqNoCase(char a, char b) {
  if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
  if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
  return a == b;
}

// preg_replace('/(&#[xX]0{0,8}HEX;?)/i', ch) or, decimal,
// preg_replace('/(&#0{0,8}DEC;?)/', ch).
std::string replaceEntity(const std::string& val, const std::string& digits, bool hex, char ch) {
  std::string out;
  std::size_t p = 0;
  while (p < val.size()) {
    // An "&#", then an x for hex, up to 8 zeros, the exact digits (case-insensitive for hex) and
    // an optional ';' become ch; with digits "41" in hex, &#x0041; becomes A.
    if (val[p] == '&' && p + 1 < val.size() && val[p + 1] == '#') {
      std::size_t q = p + 2;
      bool ok = true;
      if (hex) {
        if (q < val.size() && (val[q] == 'x' || val[q] == 'X')) {
          ++q;
        } else {
          ok = false;
        }
      }
      if (ok) {
        std::size_t zeros = 0;
        while (q + zeros < val.size() && val[q + zeros] == '0') ++zeros;
        // More than 8 leading zeros rejects the entity, and its '&' is then copied as text.
        if (zeros > 8) {
          ok = false;
        } else {
          q += zeros;
          for (char d : digits) {
            if (q < val.size() && (hex ? eqNoCase(val[q], d) : val[q] == d)) {
              ++q;
            } else {
              ok = false;
              break;
            }
          }
        }
      }
      if (ok) {
        if (q < val.size() && val[q] == ';') ++q;
        out += ch;
        p = q;
        continue;
      }
    }
    out += val[p];
    ++p;
  }
  return out;
}

// An entity the keyword patterns of RemoveXSS allow between letters:
// &#[xX]0{0,8}[9ab]; or &#0{0,8}[9|10|13]; (a class: 9 | 1 0 3), any case.
std::size_t xssEntityAt(const std::string& v, std::size_t p) {
  // Returns the entity's length counted from p, or 0 when none starts there.
  if (p + 1 >= v.size() || v[p] != '&' || v[p + 1] != '#') return 0;
  std::size_t q = p + 2;
  // Hex form: up to 8 zeros, then one of 9, a or b, then a required ';'; &#x0a; has length 6.
  if (q < v.size() && (v[q] == 'x' || v[q] == 'X')) {
    std::size_t z = 0;
    while (q + 1 + z < v.size() && v[q + 1 + z] == '0' && z < 8) ++z;
    const std::size_t r = q + 1 + z;
    if (r + 1 < v.size() && (v[r] == '9' || eqNoCase(v[r], 'a') || eqNoCase(v[r], 'b')) &&
        v[r + 1] == ';') {
      return r + 2 - p;
    }
  }
  // Decimal: up to 8 zeros, one of 9 | 1 0 3, then ';' (backtracking lets
  // the class take the last zero).
  std::size_t z = 0;
  while (q + z < v.size() && v[q + z] == '0') ++z;
  // Tries the longest zero run first, then one fewer, so the final class character can be one of
  // the zeros; &#0; has length 4, with its only zero as that character.
  for (std::size_t take = std::min<std::size_t>(z, 8) + 1; take-- > 0;) {
    const std::size_t r = q + take;
    if (r + 1 < v.size()) {
      const char k = v[r];
      if ((k == '9' || k == '|' || k == '1' || k == '0' || k == '3') && v[r + 1] == ';')
        return r + 2 - p;
    }
  }
  return 0;
}

// Matches word case-insensitively, allowing and consuming entities between letters but not before
// the first; java&#x09;script is replaced as a whole by ja<x>vascript.
std::string replaceKeyword(const std::string& val, std::string_view word,
                           const std::string& replacement) {
  std::string out;
  std::size_t p = 0;
  while (p < val.size()) {
    std::size_t q = p;
    bool ok = true;
    for (std::size_t j = 0; j < word.size(); ++j) {
      if (j > 0) {
        while (std::size_t n = xssEntityAt(val, q)) q += n;
      }
      if (q < val.size() && eqNoCase(val[q], word[j])) {
        ++q;
      } else {
        ok = false;
        break;
      }
    }
    if (ok) {
      out += replacement;
      p = q;
      continue;
    }
    out += val[p];
    ++p;
  }
  return out;
}

PhpValue fnRemoveXSS(Call& c) {
  if (c.arg(0).isArray()) throwUnsupported("RemoveXSS() of an array");
  std::string val = c.arg(0).toString();
  // Charges 200 bytes per input byte up front for the passes below.
  c.budget.bytes(val.size() * 200);
  {
    std::string kept;
    for (char ch : val) {
      const unsigned char b = static_cast<unsigned char>(ch);
      // Drops bytes 0-8, 11, 12 and 14-25 and every comma; tab, LF, CR and bytes 26-31 stay.
      if (b <= 0x08 || b == 0x0b || b == 0x0c || (b >= 0x0e && b <= 0x19) || ch == ',') continue;
      kept += ch;
    }
    val = std::move(kept);
  }
  const std::string search =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890!@#$%^&*()~`\";:?+/={}[]-_|'\\";
  // For each listed character, hex and then decimal numeric entities of its code become the
  // character itself, so &#106; becomes j before the keyword scan.
  for (char ch : search) {
    const unsigned o = static_cast<unsigned char>(ch);
    val = replaceEntity(val, dechex(o), true, ch);
    val = replaceEntity(val, std::to_string(o), false, ch);
  }
  static const char* const kWords[] = {"javascript",
                                       "vbscript",
                                       "expression",
                                       "applet",
                                       "meta",
                                       "xml",
                                       "blink",
                                       "link",
                                       "style",
                                       "script",
                                       "embed",
                                       "object",
                                       "iframe",
                                       "frame",
                                       "frameset",
                                       "ilayer",
                                       "layer",
                                       "bgsound",
                                       "title",
                                       "base",
                                       "oninput",
                                       "onabort",
                                       "onactivate",
                                       "onafterprint",
                                       "onafterupdate",
                                       "onbeforeactivate",
                                       "onbeforecopy",
                                       "onbeforecut",
                                       "onbeforedeactivate",
                                       "onbeforeeditfocus",
                                       "onbeforepaste",
                                       "onbeforeprint",
                                       "onbeforeunload",
                                       "onbeforeupdate",
                                       "onblur",
                                       "onbounce",
                                       "oncellchange",
                                       "onchange",
                                       "onclick",
                                       "oncontextmenu",
                                       "oncontrolselect",
                                       "oncopy",
                                       "oncut",
                                       "ondataavailable",
                                       "ondatasetchanged",
                                       "ondatasetcomplete",
                                       "ondblclick",
                                       "ondeactivate",
                                       "ondrag",
                                       "ondragend",
                                       "ondragenter",
                                       "ondragleave",
                                       "ondragover",
                                       "ondragstart",
                                       "ondrop",
                                       "onerror",
                                       "onerrorupdate",
                                       "onfilterchange",
                                       "onfinish",
                                       "onfocus",
                                       "onfocusin",
                                       "onfocusout",
                                       "onhelp",
                                       "onkeydown",
                                       "onkeypress",
                                       "onkeyup",
                                       "onlayoutcomplete",
                                       "onload",
                                       "onlosecapture",
                                       "onmousedown",
                                       "onmouseenter",
                                       "onmouseleave",
                                       "onmousemove",
                                       "onmouseout",
                                       "onmouseover",
                                       "onmouseup",
                                       "onmousewheel",
                                       "onmove",
                                       "onmoveend",
                                       "onmovestart",
                                       "onpaste",
                                       "onpropertychange",
                                       "onreadystatechange",
                                       "onreset",
                                       "onresize",
                                       "onresizeend",
                                       "onresizestart",
                                       "onrowenter",
                                       "onrowexit",
                                       "onrowsdelete",
                                       "onrowsinserted",
                                       "onscroll",
                                       "onselect",
                                       "onselectionchange",
                                       "onselectstart",
                                       "onstart",
                                       "onstop",
                                       "onsubmit",
                                       "onunload"};
  // Each pass runs over the whole word list; before holds the value at the start of the pass, and
  // found is cleared when a word leaves the value equal to it.
  bool found = true;
  while (found) {
    const std::string before = val;
    for (const char* w : kWords) {
      c.budget.bytes(val.size());
      const std::string word = w;
      // The matched text, entities included, becomes the lower-case word with <x> after its first
      // two letters, so OnClick becomes on<x>click.
      const std::string replacement = word.substr(0, 2) + "<x>" + word.substr(2);
      val = replaceKeyword(val, word, replacement);
      if (before == val) found = false;
    }
  }
  return PhpValue::string(std::move(val));
}

// ---- channelunit.helper.php ----

PhpValue fnGetRankStar(Call& c) {
  const std::string full = c.ctx.utf8 ? "\xe2\x98\x85" : "\xa1\xef";   // ★
  const std::string empty = c.ctx.utf8 ? "\xe2\x98\x86" : "\xa1\xee";  // ☆
  const PhpValue& rank = c.arg(0);
  std::string out;
  // i counts up from 1 by PHP increment: a full star while i <= rank, then empty stars up to 5;
  // rank 3 gives three full and two empty, and rank 7 gives seven full and no empty.
  PhpValue i = PhpValue::integer(1);
  while (lessOrEqual(i, rank)) {
    c.budget.step();
    out += full;
    i = increment(i);
  }
  while (lessOrEqual(i, PhpValue::integer(5))) {
    c.budget.step();
    out += empty;
    i = increment(i);
  }
  return PhpValue::string(std::move(out));
}

PhpValue fnQuoteReplace(Call& c) {
  if (c.arg(0).isArray()) throwUnsupported("Quote_replace() of an array");
  std::string q = c.arg(0).toString();
  // The steps run in this order, each over the whole string; the escaped <br/> is handled before
  // the general &lt; and &gt; steps, so it becomes <br> rather than <br/>.
  static const std::pair<std::string_view, std::string_view> kSteps[] = {
      {"{quote}", "<div class=\"decmt-box\">"},
      {"{title}", "<div class=\"decmt-title\"><span class=\"username\">"},
      {"{/title}", "</span></div>"},
      {"&lt;br/&gt;", "<br>"},
      {"&lt;", "<"},
      {"&gt;", ">"},
      {"{content}", "<div class=\"decmt-content\">"},
      {"{/content}", "</div>"},
      {"{/quote}", "</div>"},
  };
  std::int64_t count = 0;
  for (const auto& [from, to] : kSteps) q = phpStrReplace(from, to, q, false, count);
  return PhpValue::string(std::move(q));
}

// ---- common.func.php ----

PhpValue fnDedeHtmlspecialchars(Call& c) {
  const std::string s = stringParam(c.arg(0), "htmlspecialchars", 1, "string");
  return PhpValue::string(phpHtmlspecialchars(s, 3, c.ctx.utf8, true));
}

PhpValue fnTrimMsg(Call& c) {
  const std::string s = stringParam(c.arg(0), "stripslashes", 1, "string");
  // The trim set is space, LF, CR, tab, vertical tab and NUL; the explicit length 6 keeps the NUL,
  // which would otherwise end the literal.
  std::string msg = phpTrim(phpStripslashes(s), std::string(" \n\r\t\v\0", 6), 3);
  // Escapes HTML, then turns newlines into breaks; double spaces then become two &nbsp; before
  // slashes are added back.
  msg = phpNl2br(phpHtmlspecialchars(msg, 3, c.ctx.utf8, true), true);
  std::int64_t count = 0;
  msg = phpStrReplace("  ", "&nbsp;&nbsp;", msg, false, count);
  return PhpValue::string(phpAddslashes(msg));
}

// ---- feedback.lib.php ----

PhpValue fnJsTrim(Call& c) {
  if (c.arg(0).isArray()) throwUnsupported("jsTrim() of an array");
  std::string s = c.arg(0).toString();
  // preg_replace("/{quote}(.*){\/quote}/is", '', $str): greedy, to the last closer.
  const std::size_t p = findNoCase(s, "{quote}", 0);
  if (p != std::string::npos) {
    std::size_t last = std::string::npos;
    for (std::size_t q = findNoCase(s, "{/quote}", p + 7); q != std::string::npos;
         q = findNoCase(s, "{/quote}", q + 1)) {
      last = q;
    }
    if (last != std::string::npos) s.erase(p, last + 8 - p);
  }
  std::int64_t count = 0;
  s = phpStrReplace("&lt;br/&gt;", " ", s, false, count);
  // Cuts to the given length from start 0 by cnSubstr's byte or character rules, then drops quotes
  // and line breaks.
  s = cnSubstr(c, PhpValue::string(s), c.arg(1), kZero);
  std::string out;
  for (char ch : s) {
    if (ch != '\'' && ch != '"' && ch != '\r' && ch != '\n') out += ch;
  }
  return PhpValue::string(std::move(out));
}

// Each entry gives the lower-case name PHP calls, its handler, and then, in the third and fourth
// fields, the fewest and most arguments its handler reads, so mydate takes 0 to 2.
const BuiltinInfo kCmsBuiltins[] = {
    {"mydate", fnMyDate, 0, 2, 0, true},
    {"getdatetimemk", fnGetDateTimeMk, 1, 1, 0, true},
    {"getdatemk", fnGetDateMk, 1, 1, 0, true},
    {"subday", fnSubDay, 2, 2, 0, true},
    {"addday", fnAddDay, 2, 2, 0, true},
    {"cn_substr", fnCnSubstr, 2, 3, 0, true},
    {"cn_substr_utf8", fnCnSubstrUtf8, 2, 3, 0, true},
    {"cn_substrr", fnCnSubstrR, 2, 3, 0, true},
    {"html2text", fnHtml2Text, 1, 2, 0, true},
    {"sphtml2text", fnSpHtml2Text, 1, 1, 0, true},
    {"text2html", fnText2Html, 1, 1, 0, true},
    {"getalabnum", fnGetAlabNum, 1, 1, 0, true},
    {"removexss", fnRemoveXSS, 1, 1, 0, true},
    {"getrankstar", fnGetRankStar, 1, 1, 0, true},
    {"quote_replace", fnQuoteReplace, 1, 1, 0, true},
    {"dede_htmlspecialchars", fnDedeHtmlspecialchars, 1, 1, 0, true},
    {"trimmsg", fnTrimMsg, 1, 1, 0, true},
    {"jstrim", fnJsTrim, 2, 2, 0, true},
};

}  // namespace

const BuiltinInfo* cmsBuiltins(std::size_t& count) {
  // Returns the entry count through count along with the table's first entry; the table is static,
  // so the pointer stays valid.
  count = sizeof kCmsBuiltins / sizeof kCmsBuiltins[0];
  return kCmsBuiltins;
}

}  // namespace tagwright::preview::php
