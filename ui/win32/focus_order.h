// The order in which Tab moves the keyboard focus through a top-level window:
// its visible, enabled tab stops in Z order, depth first. A container that is
// a tab stop itself (the tab control) comes before its contents; one that is
// not (a group box) only holds stops. Windows' own GetNextDlgTabItem never
// stops on a container, so the tab strip would be out of reach.
#pragma once

#include <windows.h>

#include <vector>

namespace tagwright::win32 {

// Every tab stop under `root`, in Tab order.
std::vector<HWND> tabStops(HWND root);

// The stop after (or with `backwards` before) the one holding `from`, wrapping
// round; the first (last) stop when `from` is on none. nullptr when the window
// has no stop at all.
HWND nextTabStop(HWND root, HWND from, bool backwards);

// The first stop inside `container` (not the container itself); nullptr when
// it holds none that can take the focus now.
HWND firstTabStopIn(HWND container);

}  // namespace tagwright::win32
