// The background of the tab control's pages. With visual styles the page body
// is drawn by the theme (white on current systems), not in the dialog colour,
// so labels, radio buttons and group boxes on a page paint with a brush made
// from that body; without a theme they keep the dialog colour.
//
// The brush is made when it is first asked for (the first paint of a page).
// A body of one colour, as current themes draw it, becomes a solid brush; only
// a patterned body is copied whole into a pattern brush, which costs the
// tab's area in memory (about 1.2 MB at 96 DPI, 2.8 MB at 144 DPI).
#pragma once

#include <windows.h>

namespace tagwright::win32 {

class PageBackground {
 public:
  PageBackground() = default;
  ~PageBackground() { release(); }
  PageBackground(const PageBackground&) = delete;
  PageBackground& operator=(const PageBackground&) = delete;

  // The pages of `tab` (again after a size, DPI or theme change): the brush is
  // made anew when next asked for.
  void update(HWND tab);
  // The brush for `control`, a control on a page, aligned so that its pattern
  // continues the tab's; nullptr when the pages use the dialog colour.
  HBRUSH brushFor(HWND control, HDC dc);
  // Paints the page body into `dc`, a device context of the client area of
  // `container` (the tab control or a group box on a page, as WM_PRINTCLIENT
  // hands it), when its clip box lies inside `inner` (client coordinates of
  // `container`), where the container shows nothing but the page. False when
  // it does not (the container must paint itself) or there is no brush.
  bool paintBody(HDC dc, HWND container, const RECT& inner);
  // True when the brush in use is a pattern (a copy of the whole body).
  bool patterned() const { return patterned_; }

 private:
  HBRUSH brush();
  void release();

  HWND tab_ = nullptr;
  HBRUSH brush_ = nullptr;
  bool made_ = false;  // brush_ is what the theme asks for (nullptr: none)
  bool patterned_ = false;
};

}  // namespace tagwright::win32
