// The platform's default GUI font at a given DPI: every window and control of
// the program uses it. The stock font already follows the system DPI. Where
// the stock font has no Chinese glyphs (a system whose locale is not Chinese,
// with no font linking to fill them in), the same size is taken from an
// installed face of the GB2312 character set, as Windows' own font linking
// would, so that the program's texts read right on any locale.
#pragma once

#include <windows.h>

#include <string>

namespace tagwright::win32 {

class GuiFont {
 public:
  explicit GuiFont(UINT dpi);
  ~GuiFont();
  GuiFont(const GuiFont&) = delete;
  GuiFont& operator=(const GuiFont&) = delete;

  HFONT handle() const { return font_; }

 private:
  HFONT font_ = nullptr;
  bool owned_ = false;
};

// Whether `font` has a glyph for every character of `text`.
bool fontCovers(HFONT font, const std::wstring& text);

// The first installed face of the GB2312 character set that covers `text`;
// empty when there is none.
std::wstring chineseFaceCovering(const std::wstring& text);

}  // namespace tagwright::win32
