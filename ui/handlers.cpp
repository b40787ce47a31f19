/*
 * Carries out the bound actions through a HandlerContext: `services` reads and writes the window's
 * controls, tray, menus and windows, and `options` holds the tag fragments. Option field and list
 * handlers only rewrite fragments in `options`; `buildArclist` and `buildChannel` turn those
 * fragments into blocks in the home output box, while the other builders read their fields
 * straight from the window. The remaining handlers copy, clear, show snippets, toggle windows and
 * the tray menu, or end the program.
 */
#include "ui/handlers.h"

#include "core/builders.h"

namespace tagwright {

// Shown only after a copy that `copyToClipboard` reports as done.
const char* const kCopiedMessage = "复制成功";
// Tooltip of the tray icon set up at window creation.
const char* const kTrayTip = "Tagwright";

void onOptionFieldChanged(HandlerContext& context, Role field, const FieldRule& rule) {
  // The field's current text is read at event time and the rule writes its fragment into
  // `options`.
  applyFieldRule(rule, context.services.readText(field), context.options);
}

void onOptionListSelected(HandlerContext& context, Role list, const ListRule& rule) {
  // The list's selected index, not its text, decides the fragment.
  applyListRule(rule, context.services.selectedIndex(list), context.options);
}

namespace {

struct LayoutChoice {
  Role radio;
  ArcLayout layout;
};

// The five layout radio buttons, checked one after the other in this order.
constexpr LayoutChoice kLayoutChoices[] = {
    {Role::arcStyleTypelinkRadio, ArcLayout::typelink},
    {Role::arcStyleTitleRadio, ArcLayout::title},
    {Role::arcStyleImageRadio, ArcLayout::image},
    {Role::arcStyleImageInfoRadio, ArcLayout::imageInfo},
    {Role::arcStyleInfoRadio, ArcLayout::info},
};

// Layout 4 needs a summary length: an empty field is filled in after a notice.
// Writing the field runs its own text-changed handler first; the fragment is
// then set explicitly.
void autoFillSummaryLength(HandlerContext& context, ArcLayout layout) {
  // Returns without notice when `needsSummaryAutoFill` finds nothing to fill for this layout and
  // field text.
  if (!needsSummaryAutoFill(layout, context.services.readText(Role::arcInfoLenEdit))) return;
  context.services.showMessage(kAutoFillNotice);
  context.services.writeText(Role::arcInfoLenEdit, kAutoFillFieldText);
  context.options.arcInfolen = kAutoFillFragment;
}

}  // namespace

void buildArclist(HandlerContext& context) {
  // Each checked radio writes the output box, so with several checked the last one in table order
  // wins; with none checked the box is left as it was.
  for (const LayoutChoice& choice : kLayoutChoices) {
    if (!context.services.isChecked(choice.radio)) continue;
    // Runs before the block is built so the block already uses the filled-in fragment.
    autoFillSummaryLength(context, choice.layout);
    context.services.writeText(Role::homeOutputEdit,
                               buildArclistBlock(context.options, choice.layout));
  }
}

void buildChannel(HandlerContext& context) {
  // Uses only the fragments gathered in `options`, not the fields' texts.
  context.services.writeText(Role::homeOutputEdit, buildChannelBlock(context.options));
}

void buildList(HandlerContext& context) {
  WindowServices& services = context.services;
  // Reads its three fields directly; no fragments from `options` take part.
  services.writeText(Role::listOutputEdit, buildListTag(services.readText(Role::listRowEdit),
                                                        services.readText(Role::listTitleLenEdit),
                                                        services.readText(Role::listPageSizeEdit)));
}

void buildCustomFields(HandlerContext& context) {
  WindowServices& services = context.services;
  CustomFieldTexts texts;
  texts.row = services.readText(Role::customRowEdit);
  texts.channel = services.readText(Role::customChannelEdit);
  // The order comes from the list's fragment in `options`, unlike the other values, which are
  // field texts.
  texts.orderby = context.options.customOrderby;
  texts.typeId = services.readText(Role::customTypeidEdit);
  constexpr Role kFields[] = {Role::customFieldEdit1, Role::customFieldEdit2,
                              Role::customFieldEdit3, Role::customFieldEdit4,
                              Role::customFieldEdit5};
  // `kFields` has five entries, so `texts.fields` must hold at most five.
  for (std::size_t i = 0; i < texts.fields.size(); ++i) {
    texts.fields[i] = services.readText(kFields[i]);
  }
  services.writeText(Role::customOutputEdit, buildCustomFieldBlock(texts));
}

void buildSlideshow(HandlerContext& context) {
  WindowServices& services = context.services;
  services.writeText(Role::slideOutputEdit,
                     buildSlideshowScript(services.readText(Role::slideWidthEdit),
                                          services.readText(Role::slideHeightEdit),
                                          services.readText(Role::slideCountEdit)));
}

Role snippetBoxRole(SnippetBox box) {
  switch (box) {
    case SnippetBox::headFootEdit:
      return Role::headFootEdit;
    case SnippetBox::listOutputEdit:
      return Role::listOutputEdit;
    case SnippetBox::softFieldEdit:
      return Role::softFieldEdit;
    case SnippetBox::shopFieldEdit:
      return Role::shopFieldEdit;
    case SnippetBox::contentOutputEdit:
      return Role::contentOutputEdit;
    case SnippetBox::sqlOutputEdit:
      return Role::sqlOutputEdit;
  }
  // Fallback for a value outside the listed cases.
  return Role::none;
}

void showSnippet(HandlerContext& context, const Snippet& snippet) {
  // Replaces the box's whole text with the snippet.
  context.services.writeText(snippetBoxRole(snippet.box), Text(snippet.text));
}

void copyBoxToClipboard(HandlerContext& context, Role box) {
  if (context.services.copyToClipboard(context.services.readText(box))) {
    context.services.showMessage(kCopiedMessage);
  }
}

void clearHomeOutput(HandlerContext& context) {
  // Writes an empty Text, emptying the home output box.
  context.services.writeText(Role::homeOutputEdit, Text());
}

void hideMainWindow(HandlerContext& context) {
  context.services.setWindowVisible(WindowId::MainWindow, false);
}

void onMainWindowCreated(HandlerContext& context) {
  // Options start from their reset values before any field or list handler runs.
  resetOptions(context.options);
  context.services.showTrayIcon(WindowId::MainWindow, IconId::program, kTrayTip);
  // The tray menu stays hidden from the window; `popupTrayMenu` shows it on demand.
  context.services.setMenuVisible(MenuRole::trayMenu, false);
}

void popupTrayMenu(HandlerContext& context) {
  context.services.popupMenu(WindowId::MainWindow, MenuRole::trayMenu);
}

void showMainWindow(HandlerContext& context) {
  context.services.setWindowVisible(WindowId::MainWindow, true);
}

void endProgram(HandlerContext& context) {
  context.services.endProgram();
}

void openCopyrightWindow(HandlerContext& context) {
  context.services.openWindow(WindowId::CopyrightWindow);
}

void openMenuAddress(HandlerContext& context, MenuCommand command) {
  const char* address = menuAddress(command);
  // Commands without an address do nothing.
  if (address != nullptr) context.services.openAddress(address);
}

}  // namespace tagwright
