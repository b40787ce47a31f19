#include "ui/win32/menu_click_guard.h"

#include <cstdlib>

namespace tagwright::win32 {

namespace {

// A hook procedure gets no user data; menus do not nest, so one guard at a
// time is watching.
MenuClickGuard* activeGuard = nullptr;

bool isLeftPress(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_NCLBUTTONDOWN ||
         message == WM_NCLBUTTONDBLCLK;
}

bool isLeftRelease(UINT message) {
  return message == WM_LBUTTONUP || message == WM_NCLBUTTONUP;
}

}  // namespace

MenuClickGuard::MenuClickGuard(POINT at) : at_(at), openedAt_(GetTickCount()) {
  if (activeGuard != nullptr) return;
  hook_ = SetWindowsHookExW(WH_MSGFILTER, filter, nullptr, GetCurrentThreadId());
  if (hook_ != nullptr) activeGuard = this;
}

MenuClickGuard::~MenuClickGuard() {
  if (hook_ == nullptr) return;
  UnhookWindowsHookEx(hook_);
  activeGuard = nullptr;
}

bool MenuClickGuard::swallows(const MSG& message) {
  if (done_) return false;
  if (swallowedPress_) {
    // The release of the swallowed press goes with it.
    if (isLeftRelease(message.message)) done_ = true;
    return isLeftRelease(message.message);
  }
  if (!isLeftPress(message.message)) return false;
  const bool inTime = GetTickCount() - openedAt_ <= GetDoubleClickTime();
  const bool inPlace = std::abs(message.pt.x - at_.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
                       std::abs(message.pt.y - at_.y) <= GetSystemMetrics(SM_CYDOUBLECLK);
  if (!inTime || !inPlace) {
    done_ = true;  // a click of its own: the menu handles it
    return false;
  }
  swallowedPress_ = true;
  return true;
}

LRESULT CALLBACK MenuClickGuard::filter(int code, WPARAM wParam, LPARAM lParam) {
  if (code == MSGF_MENU && activeGuard != nullptr && lParam != 0 &&
      activeGuard->swallows(*reinterpret_cast<const MSG*>(lParam))) {
    return TRUE;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace tagwright::win32
