// `build` and `snippet` against the window: the same bytes for every
// drop-down item, every layout, typed fields and every catalogue entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charset/charset.h"
#include "cli/json_stream.h"
#include "export/builder_forms.h"
#include "export/catalogue_prefixes.h"
#include "snippets/catalogue.h"
#include "tests/cli/run_cli.h"
#include "ui/headless/headless_session.h"

namespace tagwright::cli {
namespace {

using headless::HeadlessSession;

// GBK to UTF-8, used to turn window bytes and item captions into the CLI's default output form.
std::string utf8(const std::string& gbk) {
  return charset::toUtf8(gbk, charset::Charset::gbk);
}

// The window's side of a case: typed fields, picks, then a button.
struct WindowStep {
  const char* control;
  const char* typed;  // UTF-8; nullptr for a pick
  int index;
};

// Converts to GBK. On failure it records the converter's message and returns whatever out holds.
Text gbk(const char* utf8Text) {
  std::string out, problem;
  EXPECT_TRUE(charset::utf8ToGbk(utf8Text, out, problem)) << problem;
  return out;
}

// Applies the steps in order on a fresh session, then clicks the button and returns the box's
// text. It has no step for clicking a radio.
Text windowText(const std::vector<WindowStep>& steps, const char* button, const char* box) {
  HeadlessSession session;
  for (const WindowStep& step : steps) {
    if (step.typed != nullptr) {
      session.desktop.type(step.control, gbk(step.typed));
    } else {
      session.desktop.pick(step.control, step.index);
    }
  }
  session.desktop.click(button);
  return session.desktop.control(box).text;
}

// Runs `build`, the given arguments and "--charset gbk", so the output bytes can be compared
// directly with the window's text. Any status other than kExitDone fails the test.
std::string built(Arguments arguments) {
  arguments.insert(arguments.begin(), "build");
  arguments.push_back("--charset");
  arguments.push_back("gbk");
  const CliRun run = runCliWith(arguments);
  EXPECT_EQ(run.status, kExitDone) << run.err;
  return run.out;
}

// Radio order is layout order: index 0 is passed as --layout 1.
constexpr const char* kLayoutRadios[] = {"arcStyleTypelinkRadio", "arcStyleTitleRadio",
                                         "arcStyleImageRadio", "arcStyleImageInfoRadio",
                                         "arcStyleInfoRadio"};

// The window's list behind each list option of a builder.
struct ListControl {
  const char* builder;
  const char* option;
  const char* combo;
};
constexpr ListControl kLists[] = {
    {"arclist", "channelid", "arcChannelCombo"}, {"arclist", "flag", "arcFlagCombo"},
    {"arclist", "orderby", "arcOrderCombo"},     {"arclist", "datestyle", "arcDateStyleCombo"},
    {"channel", "type", "navTypeCombo"},         {"custom", "orderby", "customOrderCombo"},
};

// Looks an input up by name on the builder's form; on a miss it records a failure and returns the
// first input.
const forms::FormInput& inputNamed(const char* builder, const char* option) {
  const forms::BuilderForm* form = forms::findBuilderForm(builder);
  for (const forms::FormInput& input : form->inputs) {
    if (input.name == option) return input;
  }
  ADD_FAILURE() << option;
  return form->inputs.front();
}

TEST(BuildAndWindow, AgreeForEveryListItemInEveryLayout) {
  int cases = 0;
  for (const ListControl& list : kLists) {
    const forms::FormInput& input = inputNamed(list.builder, list.option);
    const std::string builder = list.builder;
    const int layouts = builder == "arclist" ? 5 : 1;
    for (int layout = 0; layout < layouts; ++layout) {
      for (std::size_t item = 0; item < input.itemCount; ++item) {
        const std::string caption = utf8(input.items[item]);
        Text window;
        // The item's caption, converted to UTF-8, is the option value, so the CLI has to map the
        // caption back to the item the window picks by index.
        Arguments arguments{builder, "--" + std::string(list.option), caption};
        if (builder == "arclist") {
          // Arclist drives its session directly, because the layout radio must be clicked before
          // the pick and windowText cannot click.
          HeadlessSession session;
          session.desktop.click(kLayoutRadios[layout]);
          session.desktop.pick(list.combo, static_cast<long>(item));
          session.desktop.click("arcBuildButton");
          window = session.desktop.control("homeOutputEdit").text;
          arguments.push_back("--layout");
          arguments.push_back(std::to_string(layout + 1));
        } else if (builder == "channel") {
          window = windowText({{list.combo, nullptr, static_cast<int>(item)}}, "navBuildButton",
                              "homeOutputEdit");
        } else {
          window = windowText({{list.combo, nullptr, static_cast<int>(item)}}, "customBuildButton",
                              "customOutputEdit");
        }
        EXPECT_EQ(built(arguments), window)
            << builder << " --" << list.option << " " << caption << " layout " << layout + 1;
        ++cases;
      }
    }
  }
  // 5 layouts × (4 channels + 5 flags + 5 orders + 9 date styles) + 3 types + 3 custom orders =
  // 121 cases.
  EXPECT_EQ(cases, 5 * (4 + 5 + 5 + 9) + 3 + 3);
}

TEST(BuildAndWindow, AgreeOnTypedFieldsOfEveryBuilder) {
  struct Case {
    Arguments arguments;
    std::vector<WindowStep> steps;
    const char* button;
    const char* box;
  };
  // Each CLI argument list is paired with the window steps that should give the same bytes. An
  // empty row and width, a leading blank, a comma list and typed marker text are all included.
  const std::vector<Case> cases = {
      {{"arclist", "--row", "", "--titlelen", "１５", "--keyword", "新闻 $x", "--col", " 5",
        "--subday", "7", "--imgwidth", "120", "--imgheight", "90", "--typeid", "3,4"},
       {{"arcRowEdit", "", 0},
        {"arcTitleLenEdit", "１５", 0},
        {"arcKeywordEdit", "新闻 $x", 0},
        {"arcColEdit", " 5", 0},
        {"arcSubdayEdit", "7", 0},
        {"arcImgWidthEdit", "120", 0},
        {"arcImgHeightEdit", "90", 0},
        {"arcTypeidEdit", "3,4", 0}},
       "arcBuildButton",
       "homeOutputEdit"},
      {{"channel", "--typeid", "2", "--row", "8", "--type", "son"},
       {{"navTypeidEdit", "2", 0}, {"navRowEdit", "8", 0}, {"navTypeCombo", nullptr, 2}},
       "navBuildButton",
       "homeOutputEdit"},
      {{"list", "--row", "", "--titlelen", "abc", "--pagesize", "10"},
       {{"listRowEdit", "", 0}, {"listTitleLenEdit", "abc", 0}, {"listPageSizeEdit", "10", 0}},
       "listBuildButton",
       "listOutputEdit"},
      {{"custom", "--field2", "body", "--field5", "栏目ID标记", "--row", "6", "--typeid", "9",
        "--channelid", "-1", "--orderby", "倒序排列"},
       {{"customFieldEdit2", "body", 0},
        {"customFieldEdit5", "栏目ID标记", 0},
        {"customRowEdit", "6", 0},
        {"customTypeidEdit", "9", 0},
        {"customChannelEdit", "-1", 0},
        {"customOrderCombo", nullptr, 2}},
       "customBuildButton",
       "customOutputEdit"},
      {{"slideshow", "--width", "", "--count", "12"},
       {{"slideWidthEdit", "", 0}, {"slideCountEdit", "12", 0}},
       "slideBuildButton",
       "slideOutputEdit"},
  };
  for (const Case& c : cases) {
    // arguments[0], the builder name, labels the failure.
    EXPECT_EQ(built(c.arguments), windowText(c.steps, c.button, c.box)) << c.arguments[0];
  }
}

TEST(BuildAndWindow, LayoutFourFillsTheSummaryLengthLikeTheWindow) {
  HeadlessSession session;
  session.desktop.click("arcStyleImageInfoRadio");
  session.desktop.click("arcBuildButton");
  // Layout 4 is reached by name here and by number below; both must be accepted.
  const CliRun run = runCliWith({"build", "arclist", "--layout", "imageinfo", "--charset", "gbk"});
  EXPECT_EQ(run.out, session.desktop.control("homeOutputEdit").text);
  // With no summary length typed, the output still carries infolen=80 and a notice goes to stderr.
  EXPECT_NE(run.out.find(" infolen=80"), std::string::npos);
  EXPECT_NE(run.err.find("摘要字数没填写"), std::string::npos);
  // A summary length typed first: no notice, the typed length is used.
  const CliRun typed = runCliWith({"build", "arclist", "--layout", "4", "--infolen", "30"});
  // A typed 30 is doubled to 60, and stderr stays empty.
  EXPECT_NE(typed.out.find(" infolen=60"), std::string::npos);
  EXPECT_TRUE(typed.err.empty());
}

TEST(BuildAndWindow, ListValuesAsCaptionOrAttributeValue) {
  // A list value may be given as its caption or as its attribute value; both must give the same
  // bytes.
  EXPECT_EQ(built({"arclist", "--flag", "推荐"}), built({"arclist", "--flag", "c"}));
  EXPECT_EQ(built({"arclist", "--channelid", "图集"}), built({"arclist", "--channelid", "2"}));
  EXPECT_EQ(built({"channel", "--type", "同级栏目"}), built({"channel", "--type", "self"}));
  // UTF-8 by default: the same text converted.
  const CliRun run = runCliWith({"build", "arclist", "--layout", "2", "--row", "8", "--flag", "c"});
  // Without --charset the output is the UTF-8 form of the GBK output.
  EXPECT_EQ(run.out, utf8(built({"arclist", "--layout", "2", "--row", "8", "--flag", "c"})));
  // The first 50 bytes show the fragment order: typeid, row, titlelen, then flag.
  EXPECT_EQ(run.out.substr(0, 50), "{dede:arclist typeid=1 row=8 titlelen=20 flag='c' ");
}

TEST(BuildAndWindow, UsageErrorsNameTheProblemAndExitTwo) {
  struct Case {
    Arguments arguments;
    const char* message;
  };
  const Case cases[] = {
      {{"build"}, "builders:"},
      {{"build", "table"}, "unknown builder 'table'"},
      {{"build", "arclist", "--rows", "5"}, "unknown option '--rows'"},
      {{"build", "arclist", "--flag", "x"}, "'x' is no item"},
      {{"build", "arclist", "--flag"}, "--flag needs a value"},
      {{"build", "arclist", "--layout", "6"}, "no layout"},
      {{"build", "list", "--layout", "2"}, "unknown option '--layout'"},
      {{"build", "arclist", "--charset", "latin1"}, "--charset"},
      {{"build", "arclist", "row"}, "is no option"},
      {{"build", "arclist", "--keyword", "😀"}, "cannot hold"},
      {{"snippet"}, "usage"},
      {{"snippet", "dede-nothing"}, "no snippet 'dede-nothing'"},
      {{"snippet", "dede-arclist-title"}, "build"},
      {{"export"}, "--format is missing"},
      {{"export", "--format", "emacs"}, "unknown format 'emacs'"},
      {{"export", "--format", "sublime", "-o", "-"}, "folder"},
  };
  // Every usage error must exit with kExitUsage, name the problem on stderr and write nothing to
  // stdout.
  for (const Case& c : cases) {
    const CliRun run = runCliWith(c.arguments);
    EXPECT_EQ(run.status, kExitUsage) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << c.message;
  }
}

TEST(BuildAndWindow, HelpListsBuildersOptionsAndItems) {
  const CliRun builders = runCliWith({"build", "--help"});
  EXPECT_EQ(builders.status, kExitDone);
  for (const char* name : {"arclist", "channel", "list", "custom", "slideshow"}) {
    EXPECT_NE(builders.out.find(std::string("  ") + name), std::string::npos) << name;
  }
  const CliRun arclist = runCliWith({"build", "arclist", "--help"});
  // The arclist help must list its options, the item captions with their values, and a bracketed
  // start value.
  for (const char* text :
       {"--layout", "--row", "--flag", "推荐 (c)", "--datestyle", "Mar 30, 2011", "[5]"}) {
    EXPECT_NE(arclist.out.find(text), std::string::npos) << text;
  }
}

// What editors read from `build --describe`: every option of every builder in
// the form's order, a field's start text as the window holds it, and for each
// list item an `arg` that picks exactly that item (or layout).
TEST(BuildAndWindow, DescribeNamesEveryOptionItsStartAndEveryItemItsArg) {
  const CliRun run = runCliWith({"build", "--describe"});
  ASSERT_EQ(run.status, kExitDone) << run.err;
  const Json described = Json::parse(run.out);
  ASSERT_EQ(described["builders"].size(), forms::builderForms().size());
  std::size_t formIndex = 0;
  for (const Json& builder : described["builders"]) {
    const forms::BuilderForm& form = forms::builderForms()[formIndex++];
    const std::string name = builder["name"];
    ASSERT_EQ(name, form.name);
    // Output with no options is the reference: passing back any field's described start must
    // reproduce it.
    const std::string plain = built({name});
    const Json& options = builder["options"];
    const bool arclist = form.id == forms::BuilderId::arclist;
    // Arclist has one extra described option, the layout, placed first, so form input i sits at i
    // + 1.
    ASSERT_EQ(options.size(), form.inputs.size() + (arclist ? 1 : 0)) << name;
    if (arclist) {
      const Json& layouts = options[0];
      EXPECT_EQ(layouts["name"], "layout");
      ASSERT_EQ(layouts["items"].size(), std::size(kLayoutRadios));
      for (std::size_t i = 0; i < std::size(kLayoutRadios); ++i) {
        HeadlessSession session;
        session.desktop.click(kLayoutRadios[i]);
        session.desktop.click("arcBuildButton");
        // Each layout's described arg must build what clicking the matching radio builds.
        EXPECT_EQ(built({name, "--layout=" + layouts["items"][i]["arg"].get<std::string>()}),
                  session.desktop.control("homeOutputEdit").text)
            << "layout " << i + 1;
      }
    }
    for (std::size_t i = 0; i < form.inputs.size(); ++i) {
      const forms::FormInput& input = form.inputs[i];
      const Json& option = options[i + (arclist ? 1 : 0)];
      const std::string option_name = option["name"];
      ASSERT_EQ(option_name, input.name);
      const std::string flag = "--" + option_name + "=";
      if (input.kind == forms::InputKind::field) {
        EXPECT_EQ(option["kind"], "field");
        EXPECT_EQ(built({name, flag + option["start"].get<std::string>()}), plain)
            << name << " " << flag;
        continue;
      }
      EXPECT_EQ(option["kind"], "list");
      EXPECT_EQ(option["start"], 0);
      ASSERT_EQ(option["items"].size(), input.itemCount) << name << " " << flag;
      for (std::size_t item = 0; item < input.itemCount; ++item) {
        const Json& described_item = option["items"][item];
        EXPECT_EQ(described_item["caption"], utf8(input.items[item]));
        forms::FormState state = forms::startState(form);
        forms::pickItem(form, i, static_cast<int>(item), state);
        // A described arg must build what picking the same item on the form's start state builds
        // through forms::buildForm.
        EXPECT_EQ(built({name, flag + described_item["arg"].get<std::string>()}),
                  forms::buildForm(form, state).text)
            << name << " " << flag << described_item["arg"];
      }
    }
  }
}

TEST(SnippetAndWindow, EveryEntryByRadioOrPrefix) {
  // One session serves every entry, so the test relies on each radio click rewriting its output
  // box.
  HeadlessSession session;
  for (const Snippet& entry : allSnippets()) {
    const std::string radio(entry.radio);
    session.desktop.click(radio);
    // This order must follow the values of entry.box, which is used as an index into it.
    const char* const kBoxes[] = {"headFootEdit",  "listOutputEdit",    "softFieldEdit",
                                  "shopFieldEdit", "contentOutputEdit", "sqlOutputEdit"};
    const Text window = session.desktop.control(kBoxes[static_cast<int>(entry.box)]).text;
    const std::string prefix(exporting::cataloguePrefix(entry.radio));
    // A snippet is reached by its catalogue prefix, with GBK output matching the window bytes.
    EXPECT_EQ(runCliWith({"snippet", prefix, "--charset", "gbk"}).out, window) << prefix;
    // It is also reached by its radio name in UTF-8, and without --charset the output is the UTF-8
    // form of the window text.
    EXPECT_EQ(runCliWith({"snippet", utf8(radio)}).out, utf8(window)) << prefix;
  }
}

}  // namespace
}  // namespace tagwright::cli
