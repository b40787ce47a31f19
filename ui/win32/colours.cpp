/*
 * Maps layout colours to RGB by a linear search of a small table; any colour not listed,
 * Colour::standard included, falls back to the system window-text colour.
 */
#include "ui/win32/colours.h"

namespace tagwright::win32 {

namespace {

struct ColourValue {
  Colour colour;
  COLORREF value;
};

constexpr ColourValue kColours[] = {
    {Colour::red, RGB(0xFF, 0x00, 0x00)},
    {Colour::magenta, RGB(0xFF, 0x00, 0xFF)},
    {Colour::blue, RGB(0x00, 0x00, 0xFF)},
};

}  // namespace

COLORREF colourValue(Colour colour) {
  for (const ColourValue& entry : kColours) {
    if (entry.colour == colour) return entry.value;
  }
  return GetSysColor(COLOR_WINDOWTEXT);
}

}  // namespace tagwright::win32
