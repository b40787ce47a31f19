/*
 * Registers the three custom window classes once against the module holding this code, and runs
 * the procedure they share. create hands a heap object to CreateWindowExW through the creation
 * parameters. The procedure takes it over in WM_NCCREATE, stores it in GWLP_USERDATA, serves paint
 * and print messages through paint(), and passes the rest to onMessage until WM_NCDESTROY deletes
 * it. fromWindow reads that pointer back only for windows of the expected class.
 */
#include "ui/win32/custom_control.h"

#include "ui/win32/custom_controls.h"
#include "ui/win32/window_guard.h"

namespace tagwright::win32 {

namespace {

struct ControlClass {
  const wchar_t* name;
  LPCWSTR cursor;
};

const ControlClass kControlClasses[] = {
    {kPictureBoxClass, IDC_ARROW},
    {kHyperlinkClass, IDC_HAND},
    {kWebViewClass, IDC_ARROW},
};

}  // namespace

// Asks for the module containing this function's address without adding a reference, so nothing
// has to free it; the exe's handle stands in if the look-up fails.
HINSTANCE codeModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&codeModule), &module);
  return module ? module : GetModuleHandleW(nullptr);
}

void registerCustomControls(HINSTANCE instance) {
  // A function-local static runs the registration once per process, whatever instance later calls
  // pass.
  static const bool registered = [instance] {
    for (const ControlClass& entry : kControlClasses) {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof wc;
      wc.style = CS_HREDRAW | CS_VREDRAW;
      wc.lpfnWndProc = CustomControl::procedure;
      wc.hInstance = instance;
      wc.hCursor = LoadCursorW(nullptr, entry.cursor);
      wc.lpszClassName = entry.name;
      RegisterClassExW(&wc);
    }
    return true;
  }();
  (void)registered;
}

HWND CustomControl::create(std::unique_ptr<CustomControl> control, const wchar_t* className,
                           DWORD style, const wchar_t* text, HWND parent, int id,
                           const RECT& rect) {
  HINSTANCE module = codeModule();
  registerCustomControls(module);
  // WM_NCCREATE takes the object over; without it, it is freed here.
  return CreateWindowExW(0, className, text, style, rect.left, rect.top, rect.right - rect.left,
                         rect.bottom - rect.top, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), module, &control);
}

CustomControl* CustomControl::fromWindow(HWND window, const wchar_t* className) {
  wchar_t name[64] = L"";
  // The class name is checked before GWLP_USERDATA is read as a CustomControl, because another
  // window class may store anything there.
  if (!window || !GetClassNameW(window, name, 64) || lstrcmpiW(name, className) != 0) {
    return nullptr;
  }
  return reinterpret_cast<CustomControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT CALLBACK CustomControl::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* owner = static_cast<std::unique_ptr<CustomControl>*>(create->lpCreateParams);
    // The object leaves create's unique_ptr here, and hwnd_ is set before any later message
    // reaches it.
    CustomControl* control = owner != nullptr ? owner->release() : nullptr;
    if (control != nullptr) control->hwnd_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
  }
  auto* control = reinterpret_cast<CustomControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages before WM_NCCREATE, or for a window created without an object, get default handling.
  if (control == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // Cleared first, so nothing that runs during or after the delete finds a dangling pointer.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    delete control;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return guarded([&]() -> LRESULT {
    switch (message) {
      case WM_ERASEBKGND:
        return 1;  // paint() covers every pixel
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        control->paint(dc);
        EndPaint(window, &ps);
        return 0;
      }
      case WM_PRINTCLIENT:
        control->paint(reinterpret_cast<HDC>(wParam));
        return 0;
      default:
        return control->onMessage(message, wParam, lParam);
    }
  });
}

LRESULT CustomControl::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

void CustomControl::paintParentBackground(HDC dc, const RECT& rect) const {
  HBRUSH brush = nullptr;
  if (HWND parent = GetParent(hwnd_)) {
    brush = reinterpret_cast<HBRUSH>(SendMessageW(
        parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd_)));
  }
  // A parent that returns no brush leaves the button face colour.
  FillRect(dc, &rect, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
}

HFONT fontOrDefault(HFONT font) {
  return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

}  // namespace tagwright::win32
