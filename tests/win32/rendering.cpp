/*
 * Draws a control's client area, a part of it, or an icon into an offscreen 32-bit bitmap and
 * returns its pixels as COLORREFs, so tests can read and count colours. Each render overload only
 * picks the size and a drawing callback. paintInto owns the device context and bitmap, runs the
 * callback, and frees both before returning. The colour predicates are thresholds meant for
 * Rendering::count.
 */
#include "tests/win32/rendering.h"

namespace tagwright::win32 {

namespace {

// Runs `paint` on a 32-bit top-down bitmap of `width` x `height` and returns
// the pixels.
Rendering paintInto(int width, int height, const std::function<void(HDC)>& paint) {
  Rendering result;
  // A zero or negative size gives an empty Rendering with width and height 0, and no bitmap is
  // created.
  if (width <= 0 || height <= 0) return result;
  result.width = width;
  result.height = height;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes the DIB top-down, so row 0 is the top, as Rendering::at expects.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  paint(dc);
  // Batched GDI drawing must reach the bits before they are read.
  GdiFlush();
  const auto* bgra = static_cast<const unsigned char*>(bits);
  for (int i = 0; i < width * height; ++i) {
    // DIB pixels are stored blue, green, red, unused; RGB reorders them into a COLORREF.
    result.pixels.push_back(RGB(bgra[4 * i + 2], bgra[4 * i + 1], bgra[4 * i]));
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return result;
}

}  // namespace

int Rendering::count(const std::function<bool(int r, int g, int b)>& kind) const {
  int n = 0;
  for (COLORREF c : pixels) n += kind(GetRValue(c), GetGValue(c), GetBValue(c)) ? 1 : 0;
  return n;
}

Rendering render(HWND control) {
  RECT client{};
  GetClientRect(control, &client);
  return paintInto(client.right, client.bottom, [control](HDC dc) {
    SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  });
}

Rendering render(HWND control, const RECT& area) {
  return paintInto(area.right - area.left, area.bottom - area.top, [control, &area](HDC dc) {
    // Moving the origin puts client point (area.left, area.top) at bitmap (0,0): area
    // {20,20,80,40} gives a 60x20 picture of x 20..79, y 20..39.
    SetViewportOrgEx(dc, -area.left, -area.top, nullptr);
    SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  });
}

Rendering render(HICON icon) {
  ICONINFO info{};
  if (icon == nullptr || !GetIconInfo(icon, &info)) return Rendering{};
  BITMAP mask{};
  GetObjectW(info.hbmMask, sizeof mask, &mask);
  const int width = mask.bmWidth;
  // A monochrome icon keeps its AND and XOR masks stacked in one bitmap.
  const int height = info.hbmColor != nullptr ? mask.bmHeight : mask.bmHeight / 2;
  // GetIconInfo creates these bitmaps for the caller, so they are deleted here once their size is
  // known.
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return paintInto(width, height, [&](HDC dc) {
    DrawIconEx(dc, 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
  });
}

bool isBlue(int r, int g, int b) {
  return b > 160 && r < 90 && g < 90;
}
bool isMagenta(int r, int g, int b) {
  return r > 160 && b > 160 && g < 90;
}
bool isDarkRed(int r, int g, int b) {
  return r > 80 && r < 170 && g < 40 && b < 40;
}

}  // namespace tagwright::win32
