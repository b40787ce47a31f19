// The GUI font follows the DPI of the window's monitor, starting from the stock
// font, which is made for the system DPI already.
#include "ui/win32/gui_font.h"

#include <gtest/gtest.h>

#include "ui/layout.h"
#include "ui/win32/dpi_scale.h"
#include "ui/win32/text_convert.h"

namespace tagwright::win32 {
namespace {

LONG heightOf(HFONT font) {
  LOGFONTW face{};
  GetObjectW(font, sizeof face, &face);
  return face.lfHeight;
}

TEST(AnyDpiGuiFont, IsTheStockFontAtTheSystemDpiAndScaledFromItElsewhere) {
  const UINT system = dpiOf(nullptr);
  HFONT stock = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  if (!fontCovers(stock, L"首页标签")) GTEST_SKIP() << "the stock font has no Chinese here";
  const GuiFont same(system);
  EXPECT_EQ(same.handle(), stock);
  const GuiFont twice(system * 2);
  EXPECT_EQ(heightOf(twice.handle()), heightOf(stock) * 2);
  const GuiFont half(system / 2);
  EXPECT_EQ(heightOf(half.handle()), heightOf(stock) / 2);
}

// On any locale: every text of the main window has its glyphs in the font,
// the stock one where it has them, else a face of the GB2312 character set.
TEST(AnyDpiGuiFont, HasAGlyphForEveryTextOfTheWindowOnAnyLocale) {
  const UINT system = dpiOf(nullptr);
  HFONT stock = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  const bool stockCovers = fontCovers(stock, L"首页标签复制生成");
  for (UINT dpi : {system, system * 3 / 2}) {
    const GuiFont font(dpi);
    LOGFONTW face{};
    ASSERT_EQ(GetObjectW(font.handle(), sizeof face, &face), static_cast<int>(sizeof face));
    EXPECT_EQ(heightOf(font.handle()),
              MulDiv(heightOf(stock), static_cast<int>(dpi), static_cast<int>(system)));
    if (!stockCovers) {
      EXPECT_EQ(face.lfCharSet, GB2312_CHARSET) << dpi;
    }
    const WindowDef& layout = mainWindowLayout();
    for (std::size_t i = 0; i < layout.controlCount; ++i) {
      const ControlDef& row = layout.controls[i];
      if (row.text != nullptr) {
        EXPECT_TRUE(fontCovers(font.handle(), toWide(row.text))) << row.text;
      }
      for (std::size_t j = 0; j < row.itemCount; ++j) {
        EXPECT_TRUE(fontCovers(font.handle(), toWide(row.items[j]))) << row.items[j];
      }
    }
  }
}

}  // namespace
}  // namespace tagwright::win32
