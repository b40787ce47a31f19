#include "export/editor_snippets.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "charset/charset.h"
#include "core/form_texts.h"
#include "export/builder_forms.h"
#include "export/catalogue_prefixes.h"
#include "export/text_diff.h"
#include "snippets/catalogue.h"

namespace tagwright::exporting {
namespace {

using forms::BuilderForm;
using forms::FormInput;
using forms::FormState;
using forms::InputKind;

// UTF-8 with LF line ends.
std::string editorText(std::string_view gbk) {
  const std::string utf8 = charset::toUtf8(gbk, charset::Charset::gbk);
  std::string text;
  text.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
    text += utf8[i];
  }
  return text;
}

std::string describe(std::string_view label, int page) {
  return std::string(label) + " (" + editorText(kPageCaptions[page]) + ")";
}

EditorSnippet catalogueSnippet(const Snippet& entry) {
  EditorSnippet snippet;
  snippet.prefix = std::string(cataloguePrefix(entry.radio));
  snippet.description = describe(editorText(entry.label), snippetPage(entry.box));
  snippet.pieces.push_back({SnippetPiece::Kind::text, editorText(entry.text), 0, {}, {}});
  return snippet;
}

// Bytes that no built block holds, standing in for an input while its place
// in the block is found.
const Text kSentinel = "\x01\x01\x01\x01";
// A number for the fields that a builder converts (the title length of the
// list tag is doubled): its doubled form is just as recognisable.
const Text kNumberSentinel = "1111111";

// One differing region of the start block: input `input` puts something else
// in [begin, end).
struct Region {
  std::size_t begin, end;
  std::size_t input;
  int occurrence;  // 0 for the first region of its input
};

std::string upper(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The state with input `index` replaced by a stand-in.
FormState standIn(const BuilderForm& form, const FormState& start, std::size_t index) {
  FormState state = start;
  const FormInput& input = form.inputs[index];
  if (input.kind == InputKind::list) {
    state.options.*input.fragment = kSentinel;
  } else if (const FieldRule* rule = forms::fieldRuleOf(input)) {
    // The attribute exactly as an editor user writes it: no doubling.
    state.texts[index] = kSentinel;
    state.options.*input.fragment = rule->prefix + kSentinel + rule->suffix;
  } else {
    state.texts[index] = form.id == forms::BuilderId::list ? kNumberSentinel : kSentinel;
  }
  return state;
}

std::vector<std::string> choiceItems(const FormInput& input, const std::string& startValue) {
  std::vector<std::string> items{startValue};
  const ListRule* rule = forms::listRuleOf(input);
  if (rule == nullptr) throw std::logic_error("a list without a rule");
  for (std::size_t i = 0; i < rule->count; ++i) {
    const std::string value = editorText(rule->values[i]);
    if (std::find(items.begin(), items.end(), value) == items.end()) items.push_back(value);
  }
  return items;
}

EditorSnippet builderSnippet(const BuilderForm& form, ArcLayout layout, std::string prefix,
                             std::string label, int page) {
  FormState start = forms::startState(form);
  start.layout = layout;
  FormState built = start;
  const std::string startText = editorText(forms::buildForm(form, built).text);
  // The window's start after the build (layout 4 fills in the summary length).
  start = built;

  std::vector<Region> regions;
  for (std::size_t i = 0; i < form.inputs.size(); ++i) {
    FormState state = standIn(form, start, i);
    const std::string changed = editorText(forms::buildForm(form, state).text);
    const FormInput& input = form.inputs[i];
    if (input.fragment == nullptr) {
      // The builder reads the field itself and may wrap it: where the texts differ.
      int occurrence = 0;
      for (const Hunk& hunk : diffTexts(startText, changed)) {
        regions.push_back({hunk.beforeBegin, hunk.beforeEnd, i, occurrence++});
      }
      continue;
    }
    // A fragment is spliced in as it is: find the stand-in, and the start
    // value in its place.
    const std::string standInText = editorText(state.options.*input.fragment);
    const std::string startValue = editorText(start.options.*input.fragment);
    const std::size_t at = changed.find(standInText);
    if (at == std::string::npos) continue;  // this layout does not use the input
    if (startText.compare(0, at, changed, 0, at) != 0 ||
        startText.compare(at, startValue.size(), startValue) != 0 ||
        startText.compare(at + startValue.size(), std::string::npos, changed,
                          at + standInText.size(), std::string::npos) != 0) {
      throw std::logic_error(std::string(input.name) + " is not spliced in as it is");
    }
    Region region{at, at + startValue.size(), i, 0};
    // A field with a start value: the tab stop holds the value, the attribute
    // name around it stays text.
    if (const FieldRule* rule = forms::fieldRuleOf(input)) {
      const std::string prefix = editorText(rule->prefix), suffix = editorText(rule->suffix);
      if (!startValue.empty() && startValue.size() >= prefix.size() + suffix.size() &&
          startValue.compare(0, prefix.size(), prefix) == 0 &&
          startValue.compare(startValue.size() - suffix.size(), suffix.size(), suffix) == 0) {
        region.begin += prefix.size();
        region.end -= suffix.size();
      }
    }
    regions.push_back(region);
  }
  std::stable_sort(regions.begin(), regions.end(), [](const Region& x, const Region& y) {
    return x.begin != y.begin ? x.begin < y.begin : x.input < y.input;
  });

  EditorSnippet snippet;
  snippet.prefix = std::move(prefix);
  snippet.description = describe(label, page);
  std::size_t at = 0;
  int stop = 0;
  for (const Region& region : regions) {
    if (region.begin < at) {
      throw std::logic_error("two inputs of " + snippet.prefix +
                             " overlap: " + std::string(form.inputs[region.input].name) + " at " +
                             std::to_string(region.begin) + "-" + std::to_string(region.end) +
                             " before " + std::to_string(at));
    }
    if (region.begin > at) {
      snippet.pieces.push_back(
          {SnippetPiece::Kind::text, startText.substr(at, region.begin - at), 0, {}, {}});
    }
    const FormInput& input = form.inputs[region.input];
    SnippetPiece piece;
    piece.stop = ++stop;
    piece.name = upper(input.name);
    if (region.occurrence > 0) piece.name += "_" + std::to_string(region.occurrence + 1);
    piece.text = startText.substr(region.begin, region.end - region.begin);
    if (input.kind == InputKind::list) {
      if (piece.text != editorText(start.options.*input.fragment)) {
        throw std::logic_error("the list " + piece.name + " of " + snippet.prefix +
                               " is not where its fragment is");
      }
      piece.kind = SnippetPiece::Kind::choice;
      piece.items = choiceItems(input, piece.text);
    } else {
      piece.kind = SnippetPiece::Kind::field;
    }
    snippet.pieces.push_back(std::move(piece));
    at = region.end;
  }
  if (at < startText.size()) {
    snippet.pieces.push_back({SnippetPiece::Kind::text, startText.substr(at), 0, {}, {}});
  }
  return snippet;
}

struct LayoutSnippet {
  ArcLayout layout;
  const char* prefix;
  const char* label;
};

constexpr LayoutSnippet kArclistLayouts[] = {
    {ArcLayout::typelink, "dede-arclist-typelink", "文章列表 样式1: 栏目+标题"},
    {ArcLayout::title, "dede-arclist-title", "文章列表 样式2: 标题"},
    {ArcLayout::image, "dede-arclist-image", "文章列表 样式3: 图片+标题"},
    {ArcLayout::imageInfo, "dede-arclist-imageinfo", "文章列表 样式4: 图片+标题+摘要"},
    {ArcLayout::info, "dede-arclist-info", "文章列表 样式5: 标题+摘要"},
};

struct OtherBuilder {
  const char* form;
  const char* prefix;
  const char* label;
  int page;
};

constexpr OtherBuilder kOtherBuilders[] = {
    {"channel", "dede-channel", "栏目导航", 0},
    {"list", "dede-list", "列表页文章列表", 1},
    {"custom", "dede-arclist-addfields", "自定义字段文章列表", 4},
    {"slideshow", "dede-arclist-slideshow", "Flash幻灯片", 3},
};

}  // namespace

std::string defaultText(const EditorSnippet& snippet) {
  std::string text;
  for (const SnippetPiece& piece : snippet.pieces) {
    text += piece.kind == SnippetPiece::Kind::choice ? piece.items.front() : piece.text;
  }
  return text;
}

std::vector<EditorSnippet> editorSnippets() {
  std::vector<EditorSnippet> snippets;
  for (const Snippet& entry : allSnippets()) snippets.push_back(catalogueSnippet(entry));
  const BuilderForm* arclist = forms::findBuilderForm("arclist");
  for (const LayoutSnippet& layout : kArclistLayouts) {
    snippets.push_back(builderSnippet(*arclist, layout.layout, layout.prefix, layout.label, 0));
  }
  for (const OtherBuilder& other : kOtherBuilders) {
    snippets.push_back(builderSnippet(*forms::findBuilderForm(other.form), ArcLayout::typelink,
                                      other.prefix, other.label, other.page));
  }
  return snippets;
}

}  // namespace tagwright::exporting
