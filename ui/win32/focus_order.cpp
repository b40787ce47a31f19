/*
 * Computes Tab order over a window tree. collect walks children in Z order and adds each visible,
 * enabled child that has WS_TABSTOP. It then recurses into WS_EX_CONTROLPARENT children, so a
 * container that is a stop precedes its contents. A hidden or disabled window is skipped together
 * with its whole subtree. nextTabStop rebuilds the list on every call and steps through it
 * cyclically.
 */
#include "ui/win32/focus_order.h"

#include <algorithm>

namespace tagwright::win32 {

namespace {

bool canTakeFocus(HWND window) {
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  return (style & WS_VISIBLE) != 0 && (style & WS_DISABLED) == 0;
}

void collect(HWND parent, std::vector<HWND>& stops) {
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (!canTakeFocus(child)) continue;
    if ((GetWindowLongPtrW(child, GWL_STYLE) & WS_TABSTOP) != 0) stops.push_back(child);
    if ((GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) != 0) collect(child, stops);
  }
}

}  // namespace

std::vector<HWND> tabStops(HWND root) {
  std::vector<HWND> stops;
  if (root != nullptr) collect(root, stops);
  return stops;
}

HWND nextTabStop(HWND root, HWND from, bool backwards) {
  const std::vector<HWND> stops = tabStops(root);
  if (stops.empty()) return nullptr;
  // The focus may sit inside a stop (a combo box's edit part, the link of a
  // web view): the stop is its nearest ancestor in the list.
  auto at = stops.end();
  // Climbing ends at root, so root itself or a window outside it counts as on no stop.
  for (HWND window = from; window != nullptr && window != root && at == stops.end();
       window = GetParent(window)) {
    at = std::find(stops.begin(), stops.end(), window);
  }
  const auto count = static_cast<std::ptrdiff_t>(stops.size());
  if (at == stops.end()) return backwards ? stops.back() : stops.front();
  const std::ptrdiff_t index = at - stops.begin();
  // Adding count - 1 steps back without a negative remainder: with 4 stops, going backwards from
  // index 0 gives (0 + 3) % 4 = 3, the last stop.
  const std::ptrdiff_t next = (index + (backwards ? count - 1 : 1)) % count;
  return stops[static_cast<std::size_t>(next)];
}

HWND firstTabStopIn(HWND container) {
  const std::vector<HWND> stops = tabStops(container);
  return stops.empty() ? nullptr : stops.front();
}

}  // namespace tagwright::win32
