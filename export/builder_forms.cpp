/*
 * Builds the five forms once and drives them the way the window does. startState gives the start
 * fragments and one text per input. typeIntoField and pickItem rewrite that state through the
 * option rules, and buildForm turns the state into a block. Field texts live in FormState.texts by
 * input index, so every index passed in must lie within form.inputs, and the state must come from
 * startState of the same form. Inputs without a fragment are read back by name through textOf when
 * their builder needs them.
 */
#include "export/builder_forms.h"

#include <iterator>

#include "core/form_texts.h"

namespace tagwright::forms {
namespace {

// A drop-down list input. itemCount is taken from the array's length N, so it always matches
// items. startText is empty because a list starts from its fragment's start value.
template <std::size_t N>
FormInput list(std::string_view name, std::string_view help, Fragment fragment,
               const char* const (&items)[N]) {
  return {InputKind::list, name, help, "", fragment, items, N};
}

// A text field. Without a fragment, no field rule applies to it and its builder reads the text by
// name.
FormInput field(std::string_view name, std::string_view help, const char* startText,
                Fragment fragment = nullptr) {
  return {InputKind::field, name, help, startText, fragment, nullptr, 0};
}

// Within a form, the inputs follow the order in which their text appears in the built block. Their
// names must stay distinct, since textOf returns the first input with a matching name.
std::vector<BuilderForm> makeForms() {
  namespace st = start_text;
  using O = TagOptions;
  std::vector<BuilderForm> forms;
  // The article list: its inputs in the order of the attribute run, then the
  // date style that follows the item body of layouts 1 and 2.
  forms.push_back(
      {"arclist",
       "首页内容区: the article list (dede:arclist) in one of five layouts",
       BuilderId::arclist,
       {
           field("typeid", "栏目ID: column id (typeid=)", st::kArcTypeid, &O::arcTypeid),
           field("row", "调用条数: number of items (row=)", st::kArcRow, &O::arcRow),
           list("channelid", "内容频道: content channel (channelid=)", &O::arcChannelid,
                kArcChannelItems),
           field("col", "列数: number of columns (col=)", st::kArcCol, &O::arcCol),
           field("titlelen", "title length; the window doubles it (titlelen=)", st::kArcTitleLen,
                 &O::arcTitlelen),
           field("infolen", "摘要字数: summary length; the window doubles it (infolen=)",
                 st::kArcInfoLen, &O::arcInfolen),
           list("flag", "文章属性: article flag (flag=)", &O::arcFlag, kArcFlagItems),
           list("orderby", "列表方式: sort order (orderby=)", &O::arcOrderby, kArcOrderItems),
           field("imgwidth", "图片宽: picture width (imgwidth=)", st::kArcImgWidth,
                 &O::arcImgwidth),
           field("imgheight", "图片高: picture height (imgheight=)", st::kArcImgHeight,
                 &O::arcImgheight),
           field("keyword", "关键词: keyword filter (keyword=)", st::kArcKeyword, &O::arcKeyword),
           field("subday", "限定天数: limit in days (subday=)", st::kArcSubday, &O::arcSubday),
           list("datestyle", "时间样式: date after each item (layouts 1 and 2)", &O::arcDateStyle,
                kArcDateStyleItems),
       }});
  // The channel form's three inputs all rewrite nav fragments, so its builder reads only the
  // options.
  forms.push_back(
      {"channel",
       "栏目导航生成: the channel navigation (dede:channel)",
       BuilderId::channel,
       {
           list("type", "栏目属性: column level (type=)", &O::navType, kNavTypeItems),
           field("typeid", "栏目ID: column id (typeid=)", st::kNavTypeid, &O::navTypeid),
           field("row", "栏目数: number of columns (row=)", st::kNavRow, &O::navRow),
       }});
  // No input of this form has a fragment, so buildForm passes the three field texts, looked up by
  // name, straight to buildListTag.
  forms.push_back(
      {"list",
       "列表标签: the list-page tag (dede:list)",
       BuilderId::list,
       {
           field("row", "row=", st::kListRow),
           field("pagesize", "pagesize=", st::kListPageSize),
           field("titlelen", "title length; the window doubles it (titlelen=)", st::kListTitleLen),
       }});
  // The five custom field names here must match kFields in buildForm, which looks each one up by
  // name.
  forms.push_back(
      {"custom",
       "自定义字段: an article list over custom fields (dede:arclist addfields=)",
       BuilderId::customFields,
       {
           field("field1", "字段名1: custom field 1", st::kCustomField),
           field("field2", "字段名2: custom field 2", st::kCustomField),
           field("field3", "字段名3: custom field 3", st::kCustomField),
           field("field4", "字段名4: custom field 4", st::kCustomField),
           field("field5", "字段名5: custom field 5", st::kCustomField),
           field("row", "调用条数: number of items (row=)", st::kCustomRow),
           field("channelid", "频道类型ID: channel type id (channelid=)", st::kCustomChannel),
           list("orderby", "排序方式: sort order (orderby=)", &O::customOrderby, kCustomOrderItems),
           field("typeid", "栏目ID: column id (typeid=)", st::kCustomTypeid),
       }});
  forms.push_back({"slideshow",
                   "幻灯片: the Flash slideshow script",
                   BuilderId::slideshow,
                   {
                       field("width", "Flash的宽度: width", st::kSlideWidth),
                       field("height", "Flash的高度: height", st::kSlideHeight),
                       field("count", "图片数目: number of pictures", st::kSlideCount),
                   }});
  return forms;
}

// The text of the form's input called `name`.
const Text& textOf(const BuilderForm& form, const FormState& state, std::string_view name) {
  for (std::size_t i = 0; i < form.inputs.size(); ++i) {
    if (form.inputs[i].name == name) return state.texts[i];
  }
  // An unknown name yields a shared empty text instead of failing, so a misspelt name builds with
  // an empty value.
  static const Text kNone;
  return kNone;
}

}  // namespace

const std::vector<BuilderForm>& builderForms() {
  // A function-local static, built on the first call and kept to the end of the program. Pointers
  // that findBuilderForm returns into it therefore stay valid.
  static const std::vector<BuilderForm> forms = makeForms();
  return forms;
}

const BuilderForm* findBuilderForm(std::string_view name) {
  for (const BuilderForm& form : builderForms()) {
    if (form.name == name) return &form;
  }
  return nullptr;
}

const FieldRule* fieldRuleOf(const FormInput& input) {
  // Only fields that rewrite a fragment have a rule. Lists, and fields the builder reads itself,
  // get nullptr.
  if (input.kind != InputKind::field || input.fragment == nullptr) return nullptr;
  return findFieldRule(input.fragment);
}

const ListRule* listRuleOf(const FormInput& input) {
  // Any input other than a list with a fragment gets nullptr; for a list, the result is whatever
  // findListRule returns.
  if (input.kind != InputKind::list || input.fragment == nullptr) return nullptr;
  return findListRule(input.fragment);
}

FormState startState(const BuilderForm& form) {
  FormState state;
  // resetOptions puts all 17 fragments at their start values. texts then gets exactly one entry
  // per input, so its indices match form.inputs, with lists holding the empty text.
  resetOptions(state.options);
  for (const FormInput& input : form.inputs) {
    state.texts.emplace_back(input.kind == InputKind::field ? input.startText : "");
  }
  return state;
}

void typeIntoField(const BuilderForm& form, std::size_t input, const Text& typed,
                   FormState& state) {
  // The text is stored even when no rule applies, so builders that read by name see it. With a
  // rule, the fragment is rewritten from the same typed text.
  state.texts[input] = typed;
  if (const FieldRule* rule = fieldRuleOf(form.inputs[input])) {
    applyFieldRule(*rule, typed, state.options);
  }
}

void pickItem(const BuilderForm& form, std::size_t input, int index, FormState& state) {
  // Only the fragment changes, and the list's entry in texts stays empty. An input without a list
  // rule is ignored.
  if (const ListRule* rule = listRuleOf(form.inputs[input])) {
    applyListRule(*rule, index, state.options);
  }
}

BuildResult buildForm(const BuilderForm& form, FormState& state) {
  BuildResult result;
  switch (form.id) {
    case BuilderId::arclist:
      for (std::size_t i = 0; i < form.inputs.size(); ++i) {
        // Only the summary-length input is checked. When needsSummaryAutoFill says the layout
        // needs it, both the field text and the fragment are overwritten, which is why the state
        // is taken by non-const reference.
        if (form.inputs[i].fragment != &TagOptions::arcInfolen) continue;
        if (needsSummaryAutoFill(state.layout, state.texts[i])) {
          state.texts[i] = kAutoFillFieldText;
          state.options.arcInfolen = kAutoFillFragment;
          result.autoFilled = true;
        }
      }
      // The article list is built from the fragments alone, so field texts count only through the
      // fragments they have set.
      result.text = buildArclistBlock(state.options, state.layout);
      break;
    case BuilderId::channel:
      result.text = buildChannelBlock(state.options);
      break;
    case BuilderId::list:
      result.text = buildListTag(textOf(form, state, "row"), textOf(form, state, "titlelen"),
                                 textOf(form, state, "pagesize"));
      break;
    case BuilderId::customFields: {
      CustomFieldTexts texts;
      texts.row = textOf(form, state, "row");
      texts.channel = textOf(form, state, "channelid");
      // Sort order is a list with no field text, so it comes from its fragment.
      texts.orderby = state.options.customOrderby;
      texts.typeId = textOf(form, state, "typeid");
      static constexpr std::string_view kFields[] = {"field1", "field2", "field3", "field4",
                                                     "field5"};
      // Ties the number of lookup names to the size of texts.fields at compile time.
      static_assert(std::size(kFields) == std::tuple_size<decltype(texts.fields)>::value,
                    "one input per custom field");
      for (std::size_t i = 0; i < std::size(kFields); ++i) {
        texts.fields[i] = textOf(form, state, kFields[i]);
      }
      result.text = buildCustomFieldBlock(texts);
      break;
    }
    case BuilderId::slideshow:
      result.text =
          buildSlideshowScript(textOf(form, state, "width"), textOf(form, state, "height"),
                               textOf(form, state, "count"));
      break;
  }
  return result;
}

}  // namespace tagwright::forms
