/*
 * Keeps one notification-area icon, known to the shell by its window and a fixed id. It also keeps
 * the window, icon and tip last shown, so that restore can add the icon again after the shell
 * restarts. show adds the icon or modifies it through notifyIcon, remove deletes it and forgets
 * the window, and the destructor removes it.
 */
#include "ui/win32/tray_icon.h"

#include <algorithm>
#include <cwchar>

#include "ui/win32/shell_calls.h"

namespace tagwright::win32 {

namespace {

constexpr UINT kTrayIconId = 1;

NOTIFYICONDATAW describe(HWND window, HICON icon, const std::wstring& tip) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window;
  data.uID = kTrayIconId;
  data.uFlags = NIF_ICON | NIF_TIP | NIF_MESSAGE;
  data.uCallbackMessage = kTrayCallbackMessage;
  data.hIcon = icon;
  // One slot is held back for the terminating zero; a longer tip is cut to fit.
  const std::size_t room = sizeof data.szTip / sizeof data.szTip[0] - 1;
  const std::size_t length = std::min(tip.size(), room);
  std::wmemcpy(data.szTip, tip.data(), length);
  data.szTip[length] = L'\0';
  return data;
}

}  // namespace

bool TrayIcon::add() {
  NOTIFYICONDATAW data = describe(window_, icon_, tip_);
  shown_ = notifyIcon(NIM_ADD, &data) != FALSE;
  return shown_;
}

bool TrayIcon::show(HWND window, HICON icon, const std::wstring& tip) {
  // The shell knows the icon by window and id, so a move to another window deletes the old icon
  // and adds a new one rather than modifying.
  if (shown_ && window != window_) remove();
  const bool replace = shown_;
  window_ = window;
  icon_ = icon;
  tip_ = tip;
  if (!replace) return add();
  NOTIFYICONDATAW data = describe(window_, icon_, tip_);
  return notifyIcon(NIM_MODIFY, &data) != FALSE;
}

void TrayIcon::remove() {
  if (!shown_) return;
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window_;
  data.uID = kTrayIconId;
  notifyIcon(NIM_DELETE, &data);
  shown_ = false;
  window_ = nullptr;
}

// The restarted shell has lost the icon, so it is added with NIM_ADD from the stored window, icon
// and tip; an icon never shown stays hidden.
void TrayIcon::restore() {
  if (shown_) add();
}

// Any other mouse message, such as a move or a right press, gives 0.
int trayEventCode(LPARAM mouseMessage) {
  switch (static_cast<UINT>(mouseMessage)) {
    case WM_LBUTTONUP:
      return 1;
    case WM_LBUTTONDBLCLK:
      return 2;
    case WM_RBUTTONUP:
      return 3;
    default:
      return 0;
  }
}

}  // namespace tagwright::win32
