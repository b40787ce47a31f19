// Group boxes and the tab control are real parent windows, so their children's
// notifications (WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR*) reach them instead of
// the top-level window. A subclass passes them on.
#pragma once

#include <windows.h>

namespace tagwright::win32 {

// Sent to the target when a child asks `container` to print its client area
// for the child's background (DrawThemeParentBackground does, for every
// themed radio button and push button): wParam the device context, lParam
// the container. A nonzero result means the target has painted it, and the
// container does not paint itself whole for the child's few pixels.
constexpr UINT kPaintContainerBackgroundMessage = WM_APP + 10;

// From now on the notifications that reach `container` go to `target`, and
// its WM_PRINTCLIENT is first offered to `target`.
bool forwardNotifications(HWND container, HWND target);

}  // namespace tagwright::win32
