// The program's colours as RGB values, in one table: the layout's colours
// and the hyperlink label's colour once opened.
#pragma once

#include <windows.h>

#include "ui/layout.h"

namespace tagwright::win32 {

// A layout colour; the system's window text colour for Colour::standard.
COLORREF colourValue(Colour colour);

// A hyperlink label once it has been opened.
inline constexpr COLORREF kOpenedLinkColour = RGB(0x80, 0x00, 0x00);

}  // namespace tagwright::win32
