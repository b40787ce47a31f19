// The export's snippets against the window: every entry once, prefixes that an
// editor can use, builder defaults equal to the window's start, and every
// choice item giving what the window gives for that pick.
#include "export/editor_snippets.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "charset/charset.h"
#include "snippets/catalogue.h"
#include "ui/headless/headless_session.h"

namespace tagwright::exporting {
namespace {

using headless::HeadlessSession;

// Converts GBK text to UTF-8 and drops each CR that directly precedes an LF; a lone CR stays. For
// example, "a\r\nb\r" gives "a\nb\r".
std::string lf(const std::string& gbk) {
  std::string utf8 = charset::toUtf8(gbk, charset::Charset::gbk), out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (!(utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')) out += utf8[i];
  }
  return out;
}

// Linear search by prefix. On a miss it records a non-fatal failure and returns the first snippet
// so the test can go on; it needs a non-empty list.
const EditorSnippet& find(const std::vector<EditorSnippet>& all, const std::string& prefix) {
  for (const EditorSnippet& snippet : all) {
    if (snippet.prefix == prefix) return snippet;
  }
  ADD_FAILURE() << prefix;
  return all.front();
}

TEST(EditorSnippets, PrefixesAreAsciiUniqueAndSayWhatTheTextIs) {
  const std::vector<EditorSnippet> all = editorSnippets();
  // editorSnippets holds the catalogue entries followed by nine builder snippets, the nine rows of
  // kBuilders.
  ASSERT_EQ(all.size(), allSnippets().size() + 9);
  EXPECT_EQ(allSnippets().size(), 82u);
  std::set<std::string> seen;
  for (const EditorSnippet& snippet : all) {
    EXPECT_TRUE(seen.insert(snippet.prefix).second) << snippet.prefix;
    ASSERT_FALSE(snippet.prefix.empty());
    bool digitsOnly = true;
    std::string segment;
    // A "-" is appended to close the last segment. Every hyphen-separated segment must be
    // non-empty and not all digits, so "dede--x" and "list-2" fail while "dede-field-title"
    // passes.
    for (char c : snippet.prefix + "-") {
      EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
          << snippet.prefix;
      if (c == '-') {
        EXPECT_FALSE(segment.empty() || digitsOnly) << snippet.prefix << ": a bare number";
        // The comma operator resets both trackers for the next segment.
        segment.clear(), digitsOnly = true;
      } else {
        segment += c;
        digitsOnly = digitsOnly && c >= '0' && c <= '9';
      }
    }
  }
  // The main tag leads: {dede:NAME...} gives dede-NAME..., [field:NAME...] field-NAME...
  std::size_t i = 0;
  // The catalogue snippets come first and in catalogue order, so index i pairs each entry with its
  // snippet.
  for (const Snippet& entry : allSnippets()) {
    const std::string text(entry.text), prefix = all[i++].prefix;
    const std::size_t dede = text.find("{dede:"), field = text.find("[field:");
    if (dede != std::string::npos && (field == std::string::npos || dede < field)) {
      // 6 is the length of "{dede:". The tag name runs to the first blank, dot, slash or brace, so
      // "{dede:global.cfg_webname/}" needs a prefix starting "dede-global".
      std::string tag = text.substr(dede + 6, text.find_first_of(" ./}", dede + 6) - dede - 6);
      EXPECT_EQ(prefix.rfind("dede-" + tag, 0), 0u) << prefix;
    } else if (field != std::string::npos) {
      EXPECT_EQ(prefix.rfind("field-", 0), 0u) << prefix;
    }
  }
}

TEST(EditorSnippets, CatalogueTextsWithLfAndDescriptions) {
  const std::vector<EditorSnippet> all = editorSnippets();
  std::size_t i = 0;
  for (const Snippet& entry : allSnippets()) {
    const EditorSnippet& snippet = all[i++];
    // A catalogue snippet's default text is its entry text in UTF-8 with CRLFs reduced to LF.
    EXPECT_EQ(defaultText(snippet), lf(std::string(entry.text))) << snippet.prefix;
    // Each description starts with the entry's label followed by " (".
    EXPECT_EQ(snippet.description.rfind(lf(std::string(entry.label)) + " (", 0), 0u);
    EXPECT_EQ(snippet.description.find('\r'), std::string::npos);
  }
  EXPECT_EQ(find(all, "dede-field-title").description, "文章标题 (内容标签)");
  EXPECT_EQ(find(all, "dede-global-cfg_webname").description, "网站名称 (首页标签)");
}

// The window controls behind one builder snippet: an optional layout radio, the build button and
// the output box to read.
struct BuilderCase {
  const char* prefix;
  const char* radio;  // layout radio, or nullptr
  const char* button;
  const char* box;
};
constexpr BuilderCase kBuilders[] = {
    {"dede-arclist-typelink", "arcStyleTypelinkRadio", "arcBuildButton", "homeOutputEdit"},
    {"dede-arclist-title", "arcStyleTitleRadio", "arcBuildButton", "homeOutputEdit"},
    {"dede-arclist-image", "arcStyleImageRadio", "arcBuildButton", "homeOutputEdit"},
    {"dede-arclist-imageinfo", "arcStyleImageInfoRadio", "arcBuildButton", "homeOutputEdit"},
    {"dede-arclist-info", "arcStyleInfoRadio", "arcBuildButton", "homeOutputEdit"},
    {"dede-channel", nullptr, "navBuildButton", "homeOutputEdit"},
    {"dede-list", nullptr, "listBuildButton", "listOutputEdit"},
    {"dede-arclist-addfields", nullptr, "customBuildButton", "customOutputEdit"},
    {"dede-arclist-slideshow", nullptr, "slideBuildButton", "slideOutputEdit"},
};

// The combo box of the window behind a choice's variable name.
const char* comboOf(const std::string& prefix, const std::string& name) {
  if (name == "TYPE") return "navTypeCombo";
  if (name == "CHANNELID") return "arcChannelCombo";
  if (name == "FLAG") return "arcFlagCombo";
  if (name == "DATESTYLE") return "arcDateStyleCombo";
  if (name == "ORDERBY")
    return prefix == "dede-arclist-addfields" ? "customOrderCombo" : "arcOrderCombo";
  return nullptr;
}

// Each call opens a fresh session, so picks from earlier calls cannot carry over. It clicks the
// layout radio first, then picks the item, then builds.
Text windowBlock(const BuilderCase& builder, const char* combo, long item) {
  HeadlessSession session;
  if (builder.radio != nullptr) session.desktop.click(builder.radio);
  if (combo != nullptr) session.desktop.pick(combo, item);
  session.desktop.click(builder.button);
  return session.desktop.control(builder.box).text;
}

TEST(EditorSnippets, BuilderDefaultsAreTheWindowsStartAndChoicesItsPicks) {
  const std::vector<EditorSnippet> all = editorSnippets();
  int choices = 0, fields = 0;
  for (const BuilderCase& builder : kBuilders) {
    const EditorSnippet& snippet = find(all, builder.prefix);
    // With no pick, a builder snippet's default text must equal what the window builds from its
    // start state.
    EXPECT_EQ(defaultText(snippet), lf(windowBlock(builder, nullptr, 0))) << builder.prefix;
    int stop = 0;
    for (std::size_t p = 0; p < snippet.pieces.size(); ++p) {
      const SnippetPiece& piece = snippet.pieces[p];
      if (piece.kind == SnippetPiece::Kind::text) continue;
      // Tab stops are numbered 1, 2, 3… over the non-text pieces in order.
      EXPECT_EQ(piece.stop, ++stop) << builder.prefix;
      if (piece.kind == SnippetPiece::Kind::field) {
        ++fields;
        continue;
      }
      ++choices;
      const char* combo = comboOf(builder.prefix, piece.name);
      ASSERT_NE(combo, nullptr) << piece.name;
      // Every pick of the window is one of the choice's items.
      HeadlessSession probe;
      // The item count comes from a separate probe session, using the combo's control definition.
      const long count = static_cast<long>(probe.desktop.control(combo).def->itemCount);
      for (long item = 0; item < count; ++item) {
        const std::string window = lf(windowBlock(builder, combo, item));
        bool matched = false;
        for (const std::string& value : piece.items) {
          EditorSnippet picked = snippet;
          // A copy with this value in the first item position is rendered, since defaultText uses
          // a choice's first item. Any one of the items may match the window's output.
          picked.pieces[p].items.front() = value;
          matched = matched || defaultText(picked) == window;
        }
        EXPECT_TRUE(matched) << builder.prefix << " " << piece.name << " item " << item;
      }
    }
  }
  // Arclist: 4 lists in layouts 1-2, 3 in layouts 3-5; channel 1; custom 1.
  EXPECT_EQ(choices, 4 * 2 + 3 * 3 + 1 + 1);
  // Arclist 9 fields x 5 layouts, channel 2, list 3, custom 9 (five fields in
  // two places each) + 3, slideshow 3.
  EXPECT_EQ(fields, 9 * 5 + 2 + 3 + 13 + 3);
}

}  // namespace
}  // namespace tagwright::exporting
