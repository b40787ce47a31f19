// Every text the window can write, checked as the command line checks a
// template of unknown page kind: the 82 snippets, and each builder from its
// start values, with every item of every drop-down list and in every layout.
// Only the findings listed here may appear; each is a fault of a fixed text
// that the program keeps as it is.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "charset/charset.h"
#include "check/checker.h"
#include "snippets/catalogue.h"
#include "ui/headless/headless_session.h"

namespace tagwright {
namespace {

using headless::HeadlessSession;

struct WindowText {
  std::string source;  // which control wrote it, UTF-8
  Text text;
};

std::string utf8(const Text& gbk) {
  return charset::toUtf8(gbk, charset::Charset::gbk);
}

// The item count of drop-down list `list`.
std::size_t itemCount(HeadlessSession& session, const char* list) {
  return session.desktop.control(list).def->itemCount;
}

// One text a builder writes after `prepare` ran on a fresh start.
template <typename Prepare>
WindowText built(const std::string& source, const char* button, const char* box, Prepare prepare) {
  HeadlessSession session;
  prepare(session);
  session.desktop.click(button);
  return {source, session.desktop.control(box).text};
}

void addBuilderTexts(std::vector<WindowText>& texts) {
  struct Builder {
    const char* name;
    const char* button;
    const char* box;
    std::vector<const char*> layouts;  // radio buttons; none: one layout
    std::vector<const char*> lists;
  };
  const Builder builders[] = {
      {"arclist",
       "arcBuildButton",
       "homeOutputEdit",
       {"arcStyleTypelinkRadio", "arcStyleTitleRadio", "arcStyleImageRadio",
        "arcStyleImageInfoRadio", "arcStyleInfoRadio"},
       {"arcFlagCombo", "arcChannelCombo", "arcOrderCombo", "arcDateStyleCombo"}},
      {"channel", "navBuildButton", "homeOutputEdit", {}, {"navTypeCombo"}},
      {"list", "listBuildButton", "listOutputEdit", {}, {}},
      {"custom", "customBuildButton", "customOutputEdit", {}, {"customOrderCombo"}},
      {"slideshow", "slideBuildButton", "slideOutputEdit", {}, {}},
  };
  for (const Builder& b : builders) {
    std::vector<const char*> layouts = b.layouts;
    if (layouts.empty()) layouts.push_back(nullptr);
    for (std::size_t l = 0; l < layouts.size(); ++l) {
      const char* radio = layouts[l];
      const std::string name =
          std::string(b.name) + (radio ? " layout " + std::to_string(l + 1) : "");
      const auto chooseLayout = [radio](HeadlessSession& s) {
        if (radio != nullptr) s.desktop.click(radio);
      };
      texts.push_back(built(name + " start", b.button, b.box, chooseLayout));
      for (const char* list : b.lists) {
        HeadlessSession probe;
        for (std::size_t item = 0; item < itemCount(probe, list); ++item) {
          texts.push_back(built(name + " " + list + " " + std::to_string(item), b.button, b.box,
                                [&](HeadlessSession& s) {
                                  chooseLayout(s);
                                  s.desktop.pick(list, static_cast<long>(item));
                                }));
        }
      }
    }
  }
}

void addSnippetTexts(std::vector<WindowText>& texts) {
  HeadlessSession session;
  for (const Snippet& snippet : allSnippets()) {
    session.desktop.click(snippet.radio);
    const char* box = nullptr;
    switch (snippet.box) {
      case SnippetBox::headFootEdit:
        box = "headFootEdit";
        break;
      case SnippetBox::listOutputEdit:
        box = "listOutputEdit";
        break;
      case SnippetBox::softFieldEdit:
        box = "softFieldEdit";
        break;
      case SnippetBox::shopFieldEdit:
        box = "shopFieldEdit";
        break;
      case SnippetBox::contentOutputEdit:
        box = "contentOutputEdit";
        break;
      case SnippetBox::sqlOutputEdit:
        box = "sqlOutputEdit";
        break;
    }
    texts.push_back({utf8(Text(snippet.radio)), session.desktop.control(box).text});
  }
}

// A text of [field:] tags and no {dede:} tag is a block's inner text: it is
// checked inside {dede:list}, whose rows hold the fields of the page's
// content model (the soft and shop field lists name such fields).
Text asTemplate(const Text& text) {
  if (text.find("{dede:") == Text::npos && text.find("[field:") != Text::npos) {
    return "{dede:list}" + text + "{/dede:list}";
  }
  return text;
}

// The findings the check makes in the window's fixed texts, by the control
// that wrote the text and the rule.
const std::multiset<std::pair<std::string, std::string>>& expectedFindings() {
  static const std::multiset<std::pair<std::string, std::string>> expected = {
      // The snippet's explanation after the block repeats [field:face ...] outside
      // any block, where it prints raw.
      {"单选框83", "field-outside-block"},
      // The company list formats its text with ClearHtml(), which neither PHP
      // nor the CMS defines: the page dies on it.
      {"单选框86", "undefined-function"},
      // The list tag writes row, which {dede:list} does not read (pagesize rules).
      {"list start", "unread-attribute"},
      // The slideshow's Flash parameter names the template folder as
      // global.$cfg_templeturl: no variable has that name, so it prints nothing.
      {"slideshow start", "global-name"},
  };
  return expected;
}

TEST(WindowOutput, OnlyTheListedFindings) {
  std::vector<WindowText> texts;
  addSnippetTexts(texts);
  addBuilderTexts(texts);
  // 82 snippets; the article list in 5 layouts, each from the start values and
  // with each of 5 + 4 + 5 + 9 items; the channel with 3 types; the custom
  // list with 3 orders; the list tag and the slideshow from their start values.
  ASSERT_EQ(texts.size(), 82u + 5 * (1 + 5 + 4 + 5 + 9) + (1 + 3) + 1 + (1 + 3) + 1);

  std::multiset<std::pair<std::string, std::string>> found;
  for (const WindowText& t : texts) {
    ASSERT_FALSE(t.text.empty()) << t.source;
    const auto findings =
        check::checkTemplate(asTemplate(t.text), check::PageKind::other, charset::Charset::gbk);
    for (const check::Finding& f : findings) {
      found.emplace(t.source, std::string(f.rule->id));
      const bool listed = expectedFindings().count({t.source, std::string(f.rule->id)}) > 0;
      EXPECT_TRUE(listed) << t.source << ": [" << f.rule->id << "] "
                          << f.message(check::Language::en) << "\n"
                          << utf8(t.text);
    }
  }
  EXPECT_EQ(found, expectedFindings());
}

}  // namespace
}  // namespace tagwright
