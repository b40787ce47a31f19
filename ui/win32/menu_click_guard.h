// While a popup menu opened by a click is up, the second click of a
// double-click at the same place belongs to the click that opened it: without
// this guard the menu would take it for a click outside and close at once.
#pragma once

#include <windows.h>

namespace tagwright::win32 {

class MenuClickGuard {
 public:
  // Watches the menu loop of this thread from now until destruction; `at` is
  // where the opening click happened (screen coordinates).
  explicit MenuClickGuard(POINT at);
  ~MenuClickGuard();
  MenuClickGuard(const MenuClickGuard&) = delete;
  MenuClickGuard& operator=(const MenuClickGuard&) = delete;

 private:
  static LRESULT CALLBACK filter(int code, WPARAM wParam, LPARAM lParam);
  // True when `message` is to be dropped.
  bool swallows(const MSG& message);

  HHOOK hook_ = nullptr;
  POINT at_;
  DWORD openedAt_;
  bool swallowedPress_ = false;
  bool done_ = false;
};

}  // namespace tagwright::win32
