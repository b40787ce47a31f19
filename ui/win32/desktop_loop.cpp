// Win32Desktop: the message loop and its keyboard pre-filter.
#include <cwchar>

#include "ui/win32/custom_controls.h"
#include "ui/win32/desktop.h"
#include "ui/win32/focus_order.h"

namespace tagwright::win32 {

namespace {

bool hasClass(HWND hwnd, const wchar_t* name) {
  wchar_t className[32] = {};
  return hwnd != nullptr && GetClassNameW(hwnd, className, 32) > 0 &&
         _wcsicmp(className, name) == 0;
}

// The combo box a key message belongs to (the combo or its edit part).
HWND comboOf(HWND hwnd) {
  if (hasClass(hwnd, L"ComboBox")) return hwnd;
  HWND parent = GetParent(hwnd);
  return hasClass(parent, L"ComboBox") ? parent : nullptr;
}

bool isListDropped(HWND hwnd) {
  HWND combo = comboOf(hwnd);
  return combo != nullptr && SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != FALSE;
}

bool isDown(int key) {
  return GetKeyState(key) < 0;
}

// The page step of a key that switches tab pages from anywhere in the window
// (Ctrl+Tab, Ctrl+PgDn forward; Ctrl+Shift+Tab, Ctrl+PgUp back); 0 for others.
int pageStepOf(WPARAM key) {
  if (!isDown(VK_CONTROL) || isDown(VK_MENU)) return 0;
  switch (key) {
    case VK_TAB:
      return isDown(VK_SHIFT) ? -1 : 1;
    case VK_NEXT:
      return 1;
    case VK_PRIOR:
      return -1;
    default:
      return 0;
  }
}

// +1 for the arrows that move forward in a group, -1 backward, 0 for others.
int arrowStepOf(WPARAM key) {
  switch (key) {
    case VK_RIGHT:
    case VK_DOWN:
      return 1;
    case VK_LEFT:
    case VK_UP:
      return -1;
    default:
      return 0;
  }
}

}  // namespace

bool Win32Desktop::switchPage(TopWindow& window, int step) {
  WindowControls* controls = window.controls.get();
  const int count = controls != nullptr ? controls->pageCount() : 0;
  if (count == 0) return false;
  HWND focus = GetFocus();
  const bool onStrip = focus == controls->tabControl();
  const int page = (controls->selectedPage() + step + count) % count;
  showPage(window, page);
  // The focus leaves the page it was on; on the tab strip it stays.
  if (!onStrip) focusFirstControl(window);
  return true;
}

bool Win32Desktop::moveInRadioGroup(TopWindow& window, HWND from, int step) {
  const ControlInstance* radio = window.controls != nullptr ? window.controls->find(from) : nullptr;
  if (radio == nullptr || radio->row->kind != ControlKind::radioButton) return false;
  const ControlInstance& next = window.controls->neighbourRadio(*radio, step > 0);
  SetFocus(next.hwnd);
  // Landing on a button selects it and runs its click, as a click does.
  if (SendMessageW(next.hwnd, BM_GETCHECK, 0, 0) != BST_CHECKED) {
    SendMessageW(next.hwnd, BM_CLICK, 0, 0);
  }
  return true;
}

void Win32Desktop::focusFirstControl(TopWindow& window) {
  HWND tab = window.controls != nullptr ? window.controls->tabControl() : nullptr;
  HWND first = tab != nullptr ? firstTabStopIn(tab) : nullptr;
  if (first == nullptr) first = tab != nullptr ? tab : nextTabStop(window.hwnd, nullptr, false);
  if (first != nullptr) SetFocus(first);
}

bool Win32Desktop::filterAltRelease(const MSG& message) {
  const bool altKey =
      message.wParam == VK_MENU || message.wParam == VK_LMENU || message.wParam == VK_RMENU;
  switch (message.message) {
    case WM_SYSKEYDOWN:
    case WM_KEYDOWN:
      // Alt pressed on its own arms the menu bar when it is let go; any other
      // key pressed with it (Alt+Down on a list) disarms it. The system's
      // own rule forgets the other key when its release comes first.
      if (altKey) {
        if ((message.lParam & (1 << 30)) == 0) altAlone_ = true;
      } else {
        altAlone_ = false;
      }
      return false;
    case WM_SYSKEYUP:
    case WM_KEYUP:
      if (!altKey) return false;
      if (altAlone_) {
        altAlone_ = false;
        return false;
      }
      // Alt let go after it served another key: not for the menu bar.
      return topOf(GetAncestor(message.hwnd, GA_ROOT)) != nullptr;
    default:
      return false;
  }
}

void Win32Desktop::rememberFocus() {
  HWND focus = GetFocus();
  if (focus == nullptr) return;
  TopWindow* window = topOf(GetAncestor(focus, GA_ROOT));
  if (window != nullptr && focus != window->hwnd) window->lastFocus = focus;
}

bool Win32Desktop::preTranslateMessage(const MSG& message) {
  if (filterAltRelease(message)) return true;
  if (message.message != WM_KEYDOWN) return false;
  HWND root = GetAncestor(message.hwnd, GA_ROOT);
  TopWindow* window = topOf(root);
  if (window == nullptr) return false;
  if (const int step = pageStepOf(message.wParam)) {
    if (HWND combo = comboOf(message.hwnd)) SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    return switchPage(*window, step);
  }
  switch (message.wParam) {
    case VK_ESCAPE:
      // Esc closes the window from every control; an open list closes first.
      if (isListDropped(message.hwnd)) return false;
      PostMessageW(root, WM_CLOSE, 0, 0);
      return true;
    case VK_TAB: {
      if (isListDropped(message.hwnd)) return false;
      // A page in the web view moves through its own links first and lets
      // the key go on after its last one.
      MSG copy = message;
      if (translateWebViewMessage(copy)) return true;
      HWND next = nextTabStop(root, message.hwnd, isDown(VK_SHIFT));
      if (next == nullptr) return true;
      SetFocus(next);
      // An edit box reached by Tab has its text selected, ready to be typed over.
      if ((SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) {
        SendMessageW(next, EM_SETSEL, 0, -1);
      }
      return true;
    }
    default:
      if (const int step = arrowStepOf(message.wParam)) {
        return !isDown(VK_CONTROL) && !isDown(VK_MENU) &&
               moveInRadioGroup(*window, message.hwnd, step);
      }
      return false;
  }
}

void Win32Desktop::runMessageLoop() {
  MSG message;
  while (anyWindowOpen()) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0 || got == -1) break;
    if (preTranslateMessage(message) || translateWebViewMessage(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
    rememberFocus();
  }
}

void Win32Desktop::pumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) continue;
    if (preTranslateMessage(message) || translateWebViewMessage(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
    rememberFocus();
  }
}

}  // namespace tagwright::win32
