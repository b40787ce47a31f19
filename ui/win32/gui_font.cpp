#include "ui/win32/gui_font.h"

#include <cwchar>
#include <vector>

#include "ui/win32/dpi_scale.h"

namespace tagwright::win32 {

namespace {

// Characters of the program's own captions (the tab pages, the buttons): a
// face that has these has the rest of the window's common Chinese.
constexpr wchar_t kSampleText[] =
    L"首页标签列表内容幻灯片自定义字段调用整理联系作者复制生成清空隐藏界面";

int CALLBACK collectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM data) {
  auto& faces = *reinterpret_cast<std::vector<std::wstring>*>(data);
  const std::wstring face = font->lfFaceName;
  // '@' faces are the vertical variants.
  if (!face.empty() && face[0] != L'@') faces.push_back(face);
  return 1;
}

}  // namespace

bool fontCovers(HFONT font, const std::wstring& text) {
  if (text.empty()) return true;
  HDC dc = GetDC(nullptr);
  if (dc == nullptr) return true;
  HGDIOBJ old = SelectObject(dc, font);
  std::vector<WORD> glyphs(text.size());
  const DWORD done = GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()),
                                      glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  if (done == GDI_ERROR) return true;  // cannot tell: keep what the system gives
  for (WORD glyph : glyphs) {
    if (glyph == 0xFFFF) return false;
  }
  return true;
}

std::wstring chineseFaceCovering(const std::wstring& text) {
  HDC dc = GetDC(nullptr);
  if (dc == nullptr) return {};
  LOGFONTW query{};
  query.lfCharSet = GB2312_CHARSET;
  std::vector<std::wstring> faces;
  EnumFontFamiliesExW(dc, &query, collectFace, reinterpret_cast<LPARAM>(&faces), 0);
  ReleaseDC(nullptr, dc);
  for (const std::wstring& face : faces) {
    LOGFONTW candidate{};
    candidate.lfHeight = -12;
    candidate.lfCharSet = GB2312_CHARSET;
    wcsncpy(candidate.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&candidate);
    if (font == nullptr) continue;
    const bool covers = fontCovers(font, text);
    DeleteObject(font);
    if (covers) return face;
  }
  return {};
}

// DEFAULT_GUI_FONT is made for the system DPI; for a window on a monitor of
// another DPI the same face is created at the height scaled between the two.
GuiFont::GuiFont(UINT dpi) {
  HFONT stock = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  const UINT systemDpi = dpiOf(nullptr);
  LOGFONTW face{};
  if (stock == nullptr || GetObjectW(stock, sizeof face, &face) != sizeof face) {
    font_ = stock;
    return;
  }
  bool changed = false;
  if (dpi != systemDpi) {
    face.lfHeight = MulDiv(face.lfHeight, static_cast<int>(dpi), static_cast<int>(systemDpi));
    face.lfWidth = 0;
    changed = true;
  }
  if (!fontCovers(stock, kSampleText)) {
    const std::wstring chinese = chineseFaceCovering(kSampleText);
    if (!chinese.empty()) {
      wcsncpy(face.lfFaceName, chinese.c_str(), LF_FACESIZE - 1);
      face.lfFaceName[LF_FACESIZE - 1] = L'\0';
      face.lfCharSet = GB2312_CHARSET;
      changed = true;
    }
  }
  if (changed) {
    font_ = CreateFontIndirectW(&face);
    owned_ = font_ != nullptr;
  }
  if (font_ == nullptr) font_ = stock;
}

GuiFont::~GuiFont() {
  if (owned_) DeleteObject(font_);
}

}  // namespace tagwright::win32
