// The PHP evaluator against what DedeCMS V5.7.88 under php-cli 8.2 made of
// the same code (tests/preview/php_eval_cases.json, written by
// tools/record-php-cases), and its bounds on hostile input.
#include "preview/php_eval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

namespace tagwright::preview {
namespace {

using nlohmann::json;

// Turns each pair of hex digits into one byte, so recorded strings can carry any bytes, including
// GBK or invalid UTF-8. A trailing odd digit is dropped because the loop needs i + 1 < size:
// "41420" gives "AB". A pair that is not hex makes std::stoi throw.
std::string fromHex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return out;
}

// An argument as the recorder encodes it.
PhpValue inputValue(const json& j) {
  // The first key present decides the type, checked in this order. An object with none of these
  // keys is read as an "array" of [key, value] pairs. Integers travel as strings so 64-bit values
  // keep every digit.
  if (j.contains("hex")) return PhpValue::string(fromHex(j["hex"].get<std::string>()));
  if (j.contains("null")) return PhpValue();
  if (j.contains("int")) return PhpValue::integer(std::stoll(j["int"].get<std::string>()));
  if (j.contains("float"))
    return PhpValue::floating(std::strtod(j["float"].get<std::string>().c_str(), nullptr));
  if (j.contains("bool")) return PhpValue::boolean(j["bool"].get<bool>());
  PhpArray arr;
  for (const auto& pair : j["array"]) {
    // Numeric keys become integer keys; any other key goes through PhpKey::fromString. Entries are
    // set in recorded order, and same() compares that order.
    const PhpKey key = pair[0].is_number() ? PhpKey(pair[0].get<std::int64_t>())
                                           : PhpKey::fromString(pair[0].get<std::string>());
    arr.set(key, inputValue(pair[1]));
  }
  return PhpValue::array(std::move(arr));
}

// A result as the recorder encodes it.
PhpValue resultValue(const json& j) {
  // "t" names the result type. Any other tag, including "array", falls through to the pair list
  // read from "v".
  const std::string t = j["t"].get<std::string>();
  if (t == "null") return PhpValue();
  if (t == "bool") return PhpValue::boolean(j["v"].get<bool>());
  if (t == "int") return PhpValue::integer(std::stoll(j["v"].get<std::string>()));
  if (t == "float")
    return PhpValue::floating(std::strtod(j["v"].get<std::string>().c_str(), nullptr));
  if (t == "string") {
    // A string result can carry its bytes in "hex" when they are not plain text; "hex" is used
    // whenever it is present.
    return PhpValue::string(j.contains("hex") ? fromHex(j["hex"].get<std::string>())
                                              : j["v"].get<std::string>());
  }
  PhpArray arr;
  for (const auto& pair : j["v"]) {
    const PhpKey key = pair[0].is_number() ? PhpKey(pair[0].get<std::int64_t>())
                                           : PhpKey::fromString(pair[0].get<std::string>());
    arr.set(key, resultValue(pair[1]));
  }
  return PhpValue::array(std::move(arr));
}

// Identical, floats by their bits (NAN equals NAN).
bool same(const PhpValue& a, const PhpValue& b) {
  // Types must match exactly, so int(1) and float(1) differ here even though PHP's == would call
  // them equal.
  if (a.type() != b.type()) return false;
  if (a.isFloat()) {
    const double x = a.floatValue();
    const double y = b.floatValue();
    // NaN never equals itself under ==, so it is handled first. The sign check then tells 0.0 from
    // -0.0, which == alone would treat as equal.
    if (std::isnan(x) || std::isnan(y)) return std::isnan(x) && std::isnan(y);
    return x == y && std::signbit(x) == std::signbit(y);
  }
  // Arrays match only with the same keys and values in the same order: [a=>1, b=>2] and [b=>2,
  // a=>1] differ. Nested arrays recurse.
  if (a.isArray()) {
    const auto& x = a.arrayValue().entries();
    const auto& y = b.arrayValue().entries();
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
      if (!(x[i].first == y[i].first) || !same(x[i].second, y[i].second)) return false;
    }
    return true;
  }
  // null, bool, int and string fall to the evaluator's own strictEquals.
  return strictEquals(a, b);
}

// Used only in failure messages. Strings are quoted without escaping, and every array entry,
// including the last, is followed by ", ".
std::string show(const PhpValue& v) {
  switch (v.type()) {
    case PhpValue::Type::null:
      return "null";
    case PhpValue::Type::boolean:
      return v.boolValue() ? "true" : "false";
    case PhpValue::Type::integer:
      return "int(" + std::to_string(v.intValue()) + ")";
    case PhpValue::Type::floating:
      return "float(" + formatFloatRepr(v.floatValue()) + ")";
    case PhpValue::Type::string:
      return "\"" + v.stringValue() + "\"";
    case PhpValue::Type::array: {
      std::string out = "[";
      for (const auto& [k, x] : v.arrayValue().entries()) {
        out += (k.isInt() ? std::to_string(k.intValue()) : "'" + k.stringValue() + "'") + "=>" +
               show(x) + ", ";
      }
      return out + "]";
    }
  }
  return "?";
}

const char* kindName(PhpOutcome::Kind k) {
  switch (k) {
    case PhpOutcome::Kind::value:
      return "value";
    case PhpOutcome::Kind::fatal:
      return "fatal";
    case PhpOutcome::Kind::unsupported:
      return "unsupported";
  }
  return "?";
}

// Replays each recorded case. Code whose kind is "function" goes to evalFunctionAttribute and all
// other code to runPhpBody. Failures are counted over the whole file and reported once at the end,
// so one run shows every difference while printing details for at most 60.
TEST(PhpEval, CasesRecordedFromTheCms) {
  std::ifstream in(std::string(TAGWRIGHT_PREVIEW_DATA) + "/php_eval_cases.json", std::ios::binary);
  ASSERT_TRUE(in) << "tests/preview/php_eval_cases.json is missing";
  const json doc = json::parse(in);
  int failures = 0;
  int unsupported = 0;
  int total = 0;
  std::ostringstream report;
  for (const json& c : doc["cases"]) {
    ++total;
    const std::string code = fromHex(c["code"].get<std::string>());
    const PhpValue me = inputValue(c["me"]);
    // Setting values are hex in the file too. Both maps are fresh for each case, so nothing one
    // case sets can leak into the next.
    std::map<std::string, std::string, std::less<>> globals;
    for (const auto& [k, v] : c["globals"].items()) globals[k] = fromHex(v.get<std::string>());
    std::map<std::string, PhpValue, std::less<>> pageGlobals;
    // ctx only points at the two maps, so they must outlive each evaluation.
    PhpContext ctx;
    ctx.globals = &globals;
    ctx.pageGlobals = &pageGlobals;
    ctx.utf8 = c["utf8"].get<bool>();
    ctx.cliTimeHours = c["cli"].get<int>();
    const json& expect = c["expect"];
    // Cases that depend on the clock record PHP's time; all others run with now = 0.
    ctx.now = expect["now"].is_number() ? expect["now"].get<std::int64_t>() : 0;
    const bool isFunction = c["kind"].get<std::string>() == "function";
    const PhpOutcome got =
        isFunction ? evalFunctionAttribute(code, me, ctx) : runPhpBody(code, me, ctx);
    // Some cases are marked as allowed to be unsupported, so an evaluator that declines them does
    // not count as failing.
    const bool allowUnsupported = c.value("unsupported", false);
    const std::string expectKind = expect["kind"].get<std::string>();
    // PHP printed output while finishing normally. The evaluator cannot reproduce that, so such a
    // case passes only when the evaluator reports it as unsupported.
    const bool printed = !expect.value("output", std::string()).empty() && expectKind == "value";
    std::string problem;
    if (got.kind == PhpOutcome::Kind::unsupported) {
      ++unsupported;
      if (std::getenv("TAGWRIGHT_PHP_CASES_VERBOSE"))
        std::cerr << "unsupported: " << code << " -- " << got.why << "\n";
      // An unsupported outcome is a failure unless the case allows it or PHP printed output.
      if (!allowUnsupported && !printed) problem = "unsupported (" + got.why + ")";
    } else if (printed) {
      problem = "PHP printed output but the evaluator gave a " + std::string(kindName(got.kind));
    } else if (expectKind == "fatal") {
      // For a fatal case, PHP's text as it stopped is stored as hex. When that text is present,
      // the evaluator's fatal value must render to the same string.
      const std::string printedText = fromHex(expect.value("output", std::string()));
      if (got.kind != PhpOutcome::Kind::fatal) {
        problem = "expected fatal, got " + show(got.value);
      } else if (!printedText.empty() && got.value.toString() != printedText) {
        problem =
            "PHP printed \"" + printedText + "\" as it stopped, the evaluator " + show(got.value);
      }
    } else if (got.kind != PhpOutcome::Kind::value) {
      problem = "expected " + show(resultValue(expect["value"])) + ", got fatal (" + got.why + ")";
    } else if (!same(got.value, resultValue(expect["value"]))) {
      problem = "expected " + show(resultValue(expect["value"])) + ", got " + show(got.value);
    }
    if (!problem.empty()) {
      ++failures;
      if (failures <= 60) {
        report << (isFunction ? "function=" : "runphp: ") << code << "  @me=" << show(me)
               << (ctx.utf8 ? "" : " (gbk)") << " cli=" << ctx.cliTimeHours << "\n    " << problem
               << (expectKind == "fatal" ? "\n    PHP: " + expect.value("why", std::string())
                                         : std::string())
               << "\n";
      }
    }
  }
  // A single assertion after the loop. Setting TAGWRIGHT_PHP_CASES_VERBOSE also lists every
  // unsupported case on stderr.
  EXPECT_EQ(failures, 0) << failures << " of " << total << " cases differ (" << unsupported
                         << " unsupported):\n"
                         << report.str();
}

TEST(PhpEval, AtMeIsReplacedAsTheCmsDoes) {
  // Matching ignores case and removes a surrounding pair of quotes of one kind, as in '@me' and
  // "@ME". With mixed quotes, '@me" keeps both quotes. There is no word boundary, so @mex becomes
  // $Vx.
  EXPECT_EQ(replaceAtMe("'@me' \"@ME\" @Me '@me\" @mex", "$V"), "$V $V $V '$V\" $Vx");
  // Only the full @me is replaced; a shorter token stays as written.
  EXPECT_EQ(replaceAtMe("'@m'", "$V"), "'@m'");
}

TEST(PhpEval, PageGlobalsCarryFromOneTagToTheNext) {
  std::map<std::string, PhpValue, std::less<>> page;
  PhpContext ctx;
  ctx.pageGlobals = &page;
  // The first call stores $n = 5 in pageGlobals through its global statement.
  ASSERT_EQ(runPhpBody("global $n; $n = 5;", PhpValue::string(""), ctx).kind,
            PhpOutcome::Kind::value);
  // The second call reads that $n back from pageGlobals, so @me becomes 5 + 1 = 6.
  const PhpOutcome r = runPhpBody("global $n; @me = $n + 1;", PhpValue::string(""), ctx);
  ASSERT_EQ(r.kind, PhpOutcome::Kind::value) << r.why;
  EXPECT_EQ(r.value.intValue(), 6);
  // A global nobody set (not a cfg_ setting) is not known offline.
  EXPECT_EQ(runPhpBody("global $typeid; @me = $typeid;", PhpValue::string(""), PhpContext()).kind,
            PhpOutcome::Kind::unsupported);
}

TEST(PhpEval, SiteFunctionsAreUnsupportedNotUndefined) {
  // Holds the lowercase name, yet the mixed-case call below is found in it.
  std::set<std::string, std::less<>> site{"gettoptypename"};
  PhpContext ctx;
  // Without siteFunctions the unknown function is fatal, as an undefined function is in PHP.
  EXPECT_EQ(evalFunctionAttribute("GetTopTypename(@me)", PhpValue::string("1"), ctx).kind,
            PhpOutcome::Kind::fatal);
  // Once the name is known as a site function, the call becomes unsupported: it exists but cannot
  // run offline.
  ctx.siteFunctions = &site;
  EXPECT_EQ(evalFunctionAttribute("GetTopTypename(@me)", PhpValue::string("1"), ctx).kind,
            PhpOutcome::Kind::unsupported);
}

TEST(PhpEval, TheDisabledFunctionMessageIsThePagesText) {
  PhpContext ctx;
  // The value of the fatal outcome is the page text, not just the reason.
  const PhpOutcome r = runPhpBody("@me = exec('x');", PhpValue::string(""), ctx);
  ASSERT_EQ(r.kind, PhpOutcome::Kind::fatal);
  // The statement shown has @me rewritten to $DedeMeValue and its single quotes escaped as &#039;.
  EXPECT_NE(r.value.toString().find("<pre>$DedeMeValue = exec(&#039;x&#039;);</pre>"),
            std::string::npos);
}

TEST(PhpEval, HostileInputEndsWithAnAnswer) {
  PhpContext ctx;
  // A budget of 200000 steps caps the work per call. Each input below nests deeply, loops forever
  // or grows without bound, and must end as fatal or unsupported, never as a value.
  ctx.stepBudget = 200000;
  const std::vector<std::string> inputs = {
      std::string(100000, '('),
      std::string(100000, '['),
      "@me = " + std::string(50000, '-') + "1;",
      "@me = " + std::string(50000, '!') + "1;",
      std::string(20000, '{') + std::string(20000, '}'),
      "while(1){}",
      "for(;;){ @me .= @me . 'x'; }",
      "$a = 'x'; while (true) { $a .= $a; }",
      "@me = str_repeat(str_repeat('x', 1000000), 1000);",
      "@me = 1" + std::string(2000, '+') + "1;",
      "if(1)" + std::string(5000, '{'),
  };
  // The context is shared by all inputs and has no pageGlobals.
  for (const std::string& code : inputs) {
    const PhpOutcome r = runPhpBody(code, PhpValue::string(""), ctx);
    EXPECT_NE(r.kind, PhpOutcome::Kind::value) << code.substr(0, 40);
  }
  // Long but plain code is fine.
  EXPECT_EQ(
      runPhpBody("@me = \"" + std::string(100000, '{') + "\";", PhpValue::string(""), ctx).kind,
      PhpOutcome::Kind::value);
  // A 1 MiB single-quoted literal must still give a value, so source length alone does not end a
  // run.
  EXPECT_EQ(
      runPhpBody("@me = '" + std::string(1 << 20, 'x') + "';", PhpValue::string(""), ctx).kind,
      PhpOutcome::Kind::value);
  // Random bytes and random PHP-like tokens never crash the evaluator.
  std::mt19937 rng(7);
  // Tokens and token fragments, including unmatched quotes, comment openers, heredoc and arrow
  // syntax, chosen so that random sequences reach the lexer's and parser's edge cases.
  const char* pieces[] = {"@me",
                          "=",
                          ";",
                          "(",
                          ")",
                          "[",
                          "]",
                          "{",
                          "}",
                          "'a'",
                          "\"$x{$y[1]}\"",
                          "1",
                          "1.5",
                          "+",
                          ".",
                          "?",
                          ":",
                          "??",
                          "if",
                          "else",
                          "foreach",
                          "as",
                          "=>",
                          "$x",
                          "$y",
                          "array",
                          "isset",
                          "empty",
                          "cn_substr",
                          ",",
                          "!",
                          "-",
                          "*",
                          "**",
                          "<=>",
                          "==",
                          "global",
                          "while",
                          "for",
                          "break",
                          "switch",
                          "case",
                          "default",
                          "'",
                          "\"",
                          "$",
                          "\\",
                          "#",
                          "//",
                          "/*",
                          "?>",
                          "<<<",
                          "`",
                          "fn",
                          "function",
                          "new",
                          "->",
                          "::",
                          "&",
                          "...",
                          "(int)",
                          "return"};
  // 3000 programs of 0 to 29 pieces each. The fixed seed 7 gives the same programs on every run,
  // so a crash can be reproduced.
  for (int n = 0; n < 3000; ++n) {
    std::string code;
    const int len = static_cast<int>(rng() % 30);
    for (int k = 0; k < len; ++k) {
      // About one piece in eight is a random byte in place of a token, so bytes such as NUL or
      // high bytes also reach the lexer.
      if (rng() % 8 == 0) {
        code += static_cast<char>(rng() % 256);
      } else {
        code += pieces[rng() % (sizeof pieces / sizeof pieces[0])];
        code += ' ';
      }
    }
    (void)runPhpBody(code, PhpValue::string("me"), ctx);
    (void)evalFunctionAttribute(code, PhpValue::string("me"), ctx);
  }
}

}  // namespace
}  // namespace tagwright::preview
