#include "ui/win32/page_background.h"

#include <uxtheme.h>
#include <vssym32.h>

#include <cstdint>

namespace tagwright::win32 {

namespace {

// A 32-bit device-independent bitmap selected into a memory device context,
// released on every way out.
class BitmapCanvas {
 public:
  BitmapCanvas(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<const std::uint32_t*>(bits);
    count_ = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (dc_ != nullptr && bitmap_ != nullptr) old_ = SelectObject(dc_, bitmap_);
  }
  ~BitmapCanvas() {
    if (old_ != nullptr) SelectObject(dc_, old_);
    if (dc_ != nullptr) DeleteDC(dc_);
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
  }
  BitmapCanvas(const BitmapCanvas&) = delete;
  BitmapCanvas& operator=(const BitmapCanvas&) = delete;

  bool valid() const { return old_ != nullptr && bits_ != nullptr; }
  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  // True when every pixel has the value of the first, which it then gives.
  bool uniform(std::uint32_t& pixel) {
    GdiFlush();
    for (std::size_t i = 1; i < count_; ++i) {
      if (bits_[i] != bits_[0]) return false;
    }
    pixel = bits_[0];
    return true;
  }

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  const std::uint32_t* bits_ = nullptr;
  std::size_t count_ = 0;
};

COLORREF colourOfPixel(std::uint32_t pixel) {
  return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

// Draws the body of `area` into a canvas that shows only `window` of it
// (coordinates of `area`); true when that window came out in one colour.
bool sampleIsUniform(HTHEME theme, const RECT& area, const RECT& window, std::uint32_t& pixel) {
  BitmapCanvas canvas(window.right - window.left, window.bottom - window.top);
  if (!canvas.valid()) return false;
  RECT shifted = area;
  OffsetRect(&shifted, -window.left, -window.top);
  RECT clip{0, 0, window.right - window.left, window.bottom - window.top};
  return SUCCEEDED(DrawThemeBackground(theme, canvas.dc(), TABP_BODY, 0, &shifted, &clip)) &&
         canvas.uniform(pixel);
}

bool contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

}  // namespace

void PageBackground::release() {
  if (brush_ != nullptr) DeleteObject(brush_);
  brush_ = nullptr;
  made_ = false;
  patterned_ = false;
}

void PageBackground::update(HWND tab) {
  release();
  tab_ = tab;
}

HBRUSH PageBackground::brush() {
  if (made_) return brush_;
  made_ = true;
  if (tab_ == nullptr || !IsAppThemed()) return nullptr;
  HTHEME theme = OpenThemeData(tab_, L"TAB");
  if (theme == nullptr) return nullptr;
  RECT area;
  GetClientRect(tab_, &area);
  if (area.right > 0 && area.bottom > 0) {
    // One row and one column through the middle: a gradient or a picture
    // shows in one of them, a plain body in neither.
    const RECT row{0, area.bottom / 2, area.right, area.bottom / 2 + 1};
    const RECT column{area.right / 2, 0, area.right / 2 + 1, area.bottom};
    std::uint32_t across = 0;
    std::uint32_t down = 0;
    if (sampleIsUniform(theme, area, row, across) && sampleIsUniform(theme, area, column, down) &&
        across == down) {
      brush_ = CreateSolidBrush(colourOfPixel(across));
    } else {
      BitmapCanvas canvas(area.right, area.bottom);
      if (canvas.valid() &&
          SUCCEEDED(DrawThemeBackground(theme, canvas.dc(), TABP_BODY, 0, &area, nullptr))) {
        // The pattern brush copies the bitmap; the canvas may go.
        brush_ = CreatePatternBrush(canvas.bitmap());
        patterned_ = brush_ != nullptr;
      }
    }
  }
  CloseThemeData(theme);
  return brush_;
}

HBRUSH PageBackground::brushFor(HWND control, HDC dc) {
  HBRUSH page = brush();
  if (page == nullptr) return nullptr;
  if (patterned_) {
    POINT origin{0, 0};
    MapWindowPoints(control, tab_, &origin, 1);
    SetBrushOrgEx(dc, -origin.x, -origin.y, nullptr);
  }
  return page;
}

bool PageBackground::paintBody(HDC dc, HWND container, const RECT& inner) {
  if (tab_ == nullptr) return false;
  RECT box;
  const int clip = GetClipBox(dc, &box);
  if (clip == ERROR || (clip != NULLREGION && !contains(inner, box))) return false;
  HBRUSH page = brush();
  if (page == nullptr) return false;
  if (clip == NULLREGION) return true;
  // The tab's own origin, where its pattern starts, in device units.
  POINT origin{0, 0};
  MapWindowPoints(tab_, container, &origin, 1);
  LPtoDP(dc, &origin, 1);
  POINT before{};
  SetBrushOrgEx(dc, origin.x, origin.y, &before);
  FillRect(dc, &box, page);
  SetBrushOrgEx(dc, before.x, before.y, nullptr);
  return true;
}

}  // namespace tagwright::win32
