// A focus mark for a button that has no caption: the system draws a button's
// focus rectangle around its caption, so a captionless radio button (a layout
// choice whose label is its preview picture) would show none.
#pragma once

#include <windows.h>

namespace tagwright::win32 {

// Makes `button` draw a dotted focus rectangle round its client area while it
// has the keyboard focus, on the screen and when printed. False when the
// window cannot be subclassed.
bool markFocusWithoutCaption(HWND button);

}  // namespace tagwright::win32
