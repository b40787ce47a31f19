/*
 * Runs the `build` command: it starts a builder form's state, applies each --NAME VALUE option in
 * the order given, and prints the block the form builds in the chosen output charset. An option
 * either types text into a field or picks a list item. Every builder also takes --charset, and
 * arclist alone takes --layout, drawn from kLayouts. With no builder name it lists the builders,
 * --describe prints every builder's options as JSON, and --help after a builder prints that
 * builder's options. A list item is matched by its caption first and by its attribute value
 * second, so a typed caption always picks its own item.
 */
#include <ostream>

#include "charset/charset.h"
#include "cli/editor_commands.h"
#include "cli/json_stream.h"
#include "cli/option_parser.h"
#include "cli/output_charset.h"
#include "export/builder_forms.h"

namespace tagwright::cli {
namespace {

using forms::BuilderForm;
using forms::FormInput;
using forms::InputKind;

// Printed by listBuilders ahead of the builder list: on standard error with a usage status when no
// argument is given, and on standard output for --help.
constexpr const char* kBuildUsage =
    "usage: tagwright-cli build BUILDER [--charset utf-8|gbk] [--OPTION VALUE]...\n"
    "\n"
    "Prints the block that the window's generate button writes, byte for byte (CR LF\n"
    "line ends), after the given fields are typed and list items picked, in order.\n"
    "A field takes any text, as typed into the window; a list takes an item's caption\n"
    "(推荐) or its attribute value (c). 'tagwright-cli build BUILDER --help' lists the\n"
    "options of one builder; 'tagwright-cli build --describe' describes every builder's\n"
    "fields and lists as JSON, for editors that ask for them.\n";

// One arclist layout. --layout accepts either its number or its name, and the caption is only
// shown in the --describe JSON.
struct LayoutName {
  const char* number;
  const char* name;
  ArcLayout layout;
  const char* caption;
};

// The row order is the order of the --describe items. The JSON start index 0 and the "[1]" in
// describeForm's help both point at the first row.
constexpr LayoutName kLayouts[] = {
    {"1", "typelink", ArcLayout::typelink, "column + title"},
    {"2", "title", ArcLayout::title, "title"},
    {"3", "image", ArcLayout::image, "picture + title"},
    {"4", "imageinfo", ArcLayout::imageInfo, "picture + title + summary"},
    {"5", "info", ArcLayout::info, "title + summary"},
};

// The form's captions, start texts and notices are held as GBK bytes. They are converted before
// they are printed or compared with the UTF-8 arguments.
std::string utf8(std::string_view gbk) {
  return charset::toUtf8(gbk, charset::Charset::gbk);
}

// The value of an attribute fragment as a user writes it: "c" for " flag='c'",
// "1" for " channelid=1"; empty when the fragment is no single attribute.
std::string attributeValue(std::string_view fragment) {
  while (!fragment.empty() && fragment.front() == ' ') fragment.remove_prefix(1);
  // A fragment such as "=c" (equals at 0) or "flag" (no equals) is no single attribute and gives
  // empty. For " flag='c'", equals is 4 and the name is "flag".
  const std::size_t equals = fragment.find('=');
  if (equals == 0 || equals == std::string_view::npos) return {};
  // The name may hold only lower-case letters, so "typeid2=1" gives empty.
  for (char c : fragment.substr(0, equals)) {
    if (c < 'a' || c > 'z') return {};
  }
  std::string_view value = fragment.substr(equals + 1);
  // Only single quotes are stripped: "'c'" becomes "c".
  if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
    value = value.substr(1, value.size() - 2);
  }
  // A blank or quote still left means more than one attribute or an unbalanced quote. For example,
  // " flag='c' row=10" leaves "'c' row=10", whose quotes are not stripped and which holds a blank,
  // so the result is empty.
  if (value.find_first_of(" '") != std::string_view::npos) return {};
  return std::string(value);
}

// The item of `input` that `typed` (UTF-8) names, or -1.
int findItem(const FormInput& input, const std::string& typed) {
  // The rule may be null, and then only captions can match.
  const ListRule* rule = forms::listRuleOf(input);
  // Every caption is tried before any value, so a caption equal to another item's value still
  // picks the caption's own item.
  for (std::size_t i = 0; i < input.itemCount; ++i) {
    if (utf8(input.items[i]) == typed) return static_cast<int>(i);
  }
  // The loop is bounded by rule->count, not itemCount. The value at index i names item i.
  for (std::size_t i = 0; rule != nullptr && i < rule->count; ++i) {
    const std::string value = attributeValue(rule->values[i]);
    // Empty values are skipped, so an empty typed argument never matches an item that has no
    // value.
    if (!value.empty() && value == typed) return static_cast<int>(i);
  }
  return -1;
}

// The text has the form "caption (value), caption, ...". It is used both by the builder's --help
// and by the error for an unknown list item.
std::string describeItems(const FormInput& input) {
  const ListRule* rule = forms::listRuleOf(input);
  std::string text;
  for (std::size_t i = 0; i < input.itemCount; ++i) {
    text += (i == 0 ? "" : ", ") + utf8(input.items[i]);
    // The `i < rule->count` guard covers a rule that has fewer values than the list has items.
    const std::string value =
        rule != nullptr && i < rule->count ? attributeValue(rule->values[i]) : std::string();
    if (!value.empty()) text += " (" + value + ")";
  }
  return text;
}

void listBuilders(std::ostream& out) {
  out << kBuildUsage << "\nbuilders:\n";
  for (const BuilderForm& form : forms::builderForms()) {
    // Each name is padded so the help texts start in one column, twelve characters after the
    // indent.
    out << "  " << form.name << std::string(12 - form.name.size(), ' ') << form.help << "\n";
  }
}

void describeForm(const BuilderForm& form, std::ostream& out) {
  out << "usage: tagwright-cli build " << form.name
      << " [--charset utf-8|gbk] [--OPTION VALUE]...\n\n"
      << form.help << "\n\noptions (start value in brackets):\n";
  // --layout is no form input, so its help line is written here for arclist alone.
  if (form.id == forms::BuilderId::arclist) {
    out << "  --layout      1 typelink, 2 title, 3 image, 4 imageinfo, 5 info [1]\n";
  }
  for (const FormInput& input : form.inputs) {
    out << "  --" << input.name
        << std::string(input.name.size() < 12 ? 12 - input.name.size() : 1, ' ') << input.help;
    if (input.kind == InputKind::field) {
      out << " [" << input.startText << "]\n";
    } else {
      // A list's start value is shown as its first item's caption, matching the start index 0 that
      // describeBuilders reports.
      out << "\n                " << describeItems(input) << " [" << utf8(input.items[0]) << "]\n";
    }
  }
}

// Every builder's options as JSON, in the order `build` applies them best (the
// order of the block's text): a field with its start text, a list with its
// items and the index of the item it starts on. An item has the caption the
// window shows, its attribute value where it has one, and `arg`: the VALUE that
// picks exactly this item.
Json describeBuilders() {
  Json builders = Json::array();
  for (const BuilderForm& form : forms::builderForms()) {
    Json options = Json::array();
    // The layout list comes first, ahead of the form's inputs.
    if (form.id == forms::BuilderId::arclist) {
      Json items = Json::array();
      for (const LayoutName& layout : kLayouts) {
        // The arg is the layout's number, which runBuild matches against LayoutName::number.
        items.push_back(
            {{"caption", std::string(layout.number) + " " + layout.name + ": " + layout.caption},
             {"arg", layout.number}});
      }
      options.push_back({{"name", "layout"},
                         {"kind", "list"},
                         {"help", "layout of each item"},
                         {"items", items},
                         {"start", 0}});
    }
    for (const FormInput& input : form.inputs) {
      Json option = {{"name", input.name},
                     {"kind", input.kind == InputKind::field ? "field" : "list"},
                     {"help", input.help}};
      if (input.kind == InputKind::field) {
        // A field's start text is converted to UTF-8 like every other text in the JSON.
        option["start"] = utf8(input.startText);
      } else {
        const ListRule* rule = forms::listRuleOf(input);
        Json items = Json::array();
        for (std::size_t i = 0; i < input.itemCount; ++i) {
          // Captions are looked up before values, so a caption picks its own item.
          Json item = {{"caption", utf8(input.items[i])}};
          const std::string value =
              rule != nullptr && i < rule->count ? attributeValue(rule->values[i]) : std::string();
          if (!value.empty()) item["value"] = value;
          // The caption is used as arg rather than the value, because findItem looks up captions
          // first. A value could equal another item's caption and pick that item instead.
          item["arg"] = item["caption"];
          items.push_back(item);
        }
        option["items"] = items;
        option["start"] = 0;
      }
      options.push_back(option);
    }
    builders.push_back({{"name", form.name}, {"help", form.help}, {"options", options}});
  }
  return {{"builders", builders}};
}

// Every usage error is prefixed with the command's name and ends with kExitUsage.
int usageError(Console& console, const std::string& message) {
  console.err << "tagwright-cli build: " << message << "\n";
  return kExitUsage;
}

}  // namespace

int runBuild(const Arguments& arguments, Console& console) {
  // With no builder given, the builder list goes to standard error along with the usage status.
  if (arguments.empty()) {
    listBuilders(console.err);
    return kExitUsage;
  }
  if (arguments.front() == "--help" || arguments.front() == "-h") {
    listBuilders(console.out);
    return kExitDone;
  }
  if (arguments.front() == "--describe") {
    console.out << describeBuilders().dump(2) << "\n";
    return kExitDone;
  }
  // The first argument must name a builder. Otherwise the error lists every builder's name,
  // separated by commas.
  const BuilderForm* form = forms::findBuilderForm(arguments.front());
  if (form == nullptr) {
    std::string names;
    for (const BuilderForm& each : forms::builderForms()) {
      names += (names.empty() ? "" : ", ") + std::string(each.name);
    }
    return usageError(console, "unknown builder '" + arguments.front() + "' (" + names + ")");
  }
  // The state starts as the window opens, and each option below changes it in turn.
  forms::FormState state = forms::startState(*form);
  charset::Charset charset = charset::Charset::utf8;
  // Every input of the form is an option (--NAME VALUE or --NAME=VALUE),
  // applied in the order given, as typing and picking in the window.
  OptionParser parser("build");
  std::vector<std::pair<std::string, std::string>> given;
  std::vector<std::string> stray;
  // Through `ordered`, every registered option appends its (name, value) pair to `given`. The loop
  // below applies the pairs in that order.
  parser.ordered("--charset", "charset", given);
  // --layout is registered only for arclist, so any other builder's parser rejects it as an
  // unknown option.
  if (form->id == forms::BuilderId::arclist) parser.ordered("--layout", "layout", given);
  for (const FormInput& input : form->inputs) {
    parser.ordered("--" + std::string(input.name), std::string(input.name), given);
  }
  parser.arguments(stray);
  bool help = false;
  std::string error;
  if (!parser.parse(Arguments(arguments.begin() + 1, arguments.end()), help, error)) {
    // The parser's "unknown option" message is extended to name the builder and to point at its
    // --help.
    if (error.find("unknown option") != std::string::npos) {
      error += " of builder " + std::string(form->name) + "; 'tagwright-cli build " +
               std::string(form->name) + " --help' lists them";
    }
    console.err << "tagwright-cli " << error << "\n";
    return kExitUsage;
  }
  // Help is checked only after a successful parse, so `build NAME --help` works alongside other
  // options.
  if (help) {
    describeForm(*form, console.out);
    return kExitDone;
  }
  // Stray arguments are rejected only after the help check, so a stray argument next to --help
  // still prints the help.
  if (!stray.empty()) {
    return usageError(console, "'" + stray.front() + "' is no option; options are --NAME VALUE");
  }
  // A later option for the same input is applied after an earlier one, as typing again in the
  // window would be. For --charset, the last value given wins.
  for (const auto& [name, value] : given) {
    const std::string option = "--" + name;
    if (name == "charset") {
      if (!parseOutputCharset(value, charset)) {
        return usageError(console, "--charset takes utf-8 or gbk, not '" + value + "'");
      }
      continue;
    }
    if (name == "layout" && form->id == forms::BuilderId::arclist) {
      bool found = false;
      for (const LayoutName& layout : kLayouts) {
        // A layout matches by its number or its name, e.g. "3" or "image". The loop has no break,
        // but every row's number and name are distinct.
        if (value == layout.number || value == layout.name) {
          state.layout = layout.layout;
          found = true;
        }
      }
      if (!found) {
        return usageError(console, "--layout: '" + value +
                                       "' is no layout (1-5 or typelink, title, image, "
                                       "imageinfo, info)");
      }
      continue;
    }
    std::size_t index = 0;
    while (index < form->inputs.size() && form->inputs[index].name != name) ++index;
    if (index == form->inputs.size()) {
      return usageError(console, "unknown option '" + option + "' of builder " +
                                     std::string(form->name) + "; 'tagwright-cli build " +
                                     std::string(form->name) + " --help' lists them");
    }
    const FormInput& input = form->inputs[index];
    // A list option picks an item by index, and findItem has already resolved the caption or value
    // to that index.
    if (input.kind == InputKind::list) {
      const int item = findItem(input, value);
      if (item < 0) {
        return usageError(console, option + ": '" + value + "' is no item of the list (" +
                                       describeItems(input) + ")");
      }
      forms::pickItem(*form, index, item, state);
      continue;
    }
    std::string typed, problem;
    // The window holds GBK text, so the UTF-8 value is converted first. A value with characters
    // GBK lacks is rejected with the converter's reason.
    if (!charset::utf8ToGbk(value, typed, problem)) {
      return usageError(console, option + ": the window cannot hold this text (" + problem + ")");
    }
    forms::typeIntoField(*form, index, typed, state);
  }
  const forms::BuildResult result = forms::buildForm(*form, state);
  // The auto-fill notice goes to standard error, which keeps standard output to the built block
  // alone.
  if (result.autoFilled) {
    console.err << "tagwright-cli build: " << utf8(kAutoFillNotice) << " (--infolen "
                << kAutoFillFieldText << ")\n";
  }
  // The block's bytes are written in the charset chosen by --charset, UTF-8 unless it is given.
  writeText(console.out, result.text, charset);
  return kExitDone;
}

}  // namespace tagwright::cli
