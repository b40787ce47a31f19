// same_page_yardstick: the yardstick for Tagwright's start-up and memory. It
// shows what Tagwright's first frame shows of its page, from the same layout
// tables and the same code: the window at its size and place, the tab
// control and the controls of the first page with their texts, font and
// pictures, under the same manifest (visual styles). Nothing else: no menu
// bar, no handlers, no tray icon, no other pages, no OLE. It ends when its
// window is closed.
// windows.h must come before the other system headers.
// clang-format off
#include <windows.h>
// clang-format on

#include <commctrl.h>

#include <string>

#include "ui/layout.h"
#include "ui/win32/custom_controls.h"
#include "ui/win32/dpi_scale.h"
#include "ui/win32/gui_font.h"
#include "ui/win32/text_convert.h"
#include "ui/win32/window_controls.h"

namespace {

using tagwright::win32::GuiFont;
using tagwright::win32::WindowControls;

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  SetProcessDPIAware();
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_WIN95_CLASSES;
  InitCommonControlsEx(&controls);
  tagwright::win32::registerCustomControls(instance);

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"SamePageYardstick";
  if (RegisterClassExW(&windowClass) == 0) return 1;

  const tagwright::WindowDef& layout = tagwright::mainWindowLayout();
  const UINT dpi = tagwright::win32::dpiOf(nullptr);
  const int width = tagwright::win32::scale(layout.width, dpi);
  const int height = tagwright::win32::scale(layout.height, dpi);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  HWND window = CreateWindowExW(
      WS_EX_APPWINDOW, windowClass.lpszClassName, tagwright::win32::toWide(layout.title).c_str(),
      WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN,
      work.left + (work.right - work.left - width) / 2,
      work.top + (work.bottom - work.top - height) / 2, width, height, nullptr, nullptr, instance,
      nullptr);
  if (window == nullptr) return 1;
  GuiFont font(dpi);
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font.handle()), FALSE);
  WindowControls page;
  try {
    // The first page only: the later pages are left for a build that never comes.
    page.build(
        layout, window, instance, dpi, font.handle(), [](const std::wstring&) {}, true);
  } catch (...) {
    return 1;
  }
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
