// The GUI font follows the DPI of the window's monitor, starting from the stock
// font, which is made for the system DPI already.
#include "ui/win32/gui_font.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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
  EXPECT_EQ(heightOf(half.handle()), MulDiv(heightOf(stock), 1, 2));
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

// How `glyph` looks drawn black on white with `font`, in a square of 64.
std::vector<COLORREF> drawn(HFONT font, wchar_t glyph) {
  constexpr int kSide = 64;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, kSide, kSide);
  ReleaseDC(nullptr, screen);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HGDIOBJ oldFont = SelectObject(dc, font);
  RECT square{0, 0, kSide, kSide};
  FillRect(dc, &square, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  TextOutW(dc, 2, 2, &glyph, 1);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) pixels.push_back(GetPixel(dc, x, y));
  }
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixels;
}

// The title bar, the menus and the message boxes are drawn by the system with
// its own fonts. On an English system those have no Chinese; Windows links
// them to a Chinese face (FontLink\SystemLink), so each character still shows
// its own glyph, where a missing one would show the same empty box for all.
TEST(AnyDpiGuiFont, TheSystemsCaptionMenuAndMessageFontsShowChinese) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  const std::pair<const char*, const LOGFONTW*> fonts[] = {
      {"caption", &metrics.lfCaptionFont},
      {"menu", &metrics.lfMenuFont},
      {"message", &metrics.lfMessageFont},
  };
  const std::wstring text = L"复制成功";
  for (const auto& [use, face] : fonts) {
    HFONT font = CreateFontIndirectW(face);
    ASSERT_NE(font, nullptr);
    std::vector<std::vector<COLORREF>> glyphs;
    for (wchar_t c : text) glyphs.push_back(drawn(font, c));
    DeleteObject(font);
    for (std::size_t i = 1; i < glyphs.size(); ++i) {
      EXPECT_TRUE(glyphs[i] != glyphs[0])
          << "the " << use << " font (" << toGbk(face->lfFaceName) << ") draws "
          << toGbk(text.substr(i, 1)) << " as " << toGbk(text.substr(0, 1));
    }
  }
}

}  // namespace
}  // namespace tagwright::win32
