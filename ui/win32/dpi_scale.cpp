/*
 * Answers a window's DPI and a system metric at a given DPI. It prefers the per-DPI user32
 * functions when the running system exports them, and otherwise falls back to the screen's
 * LOGPIXELSY. Each function pointer is looked up once into a function-local static, so a missing
 * export stays nullptr for every later call.
 */
#include "ui/win32/dpi_scale.h"

namespace tagwright::win32 {

namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using GetSystemMetricsForDpiFunction = int(WINAPI*)(int, UINT);

// Looked up once, at run time: older systems have neither function.
template <typename Function>
Function user32Function(const char* name) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (user32 == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

GetDpiForWindowFunction getDpiForWindow() {
  static const auto function = user32Function<GetDpiForWindowFunction>("GetDpiForWindow");
  return function;
}

GetSystemMetricsForDpiFunction getSystemMetricsForDpi() {
  static const auto function =
      user32Function<GetSystemMetricsForDpiFunction>("GetSystemMetricsForDpi");
  return function;
}

UINT screenDpi() {
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return kBaseDpi;
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : kBaseDpi;
}

}  // namespace

UINT dpiOf(HWND window) {
  if (window != nullptr) {
    const GetDpiForWindowFunction function = getDpiForWindow();
    if (function != nullptr) {
      const UINT dpi = function(window);
      // A zero answer falls through to the screen DPI, as a null window does.
      if (dpi != 0) return dpi;
    }
  }
  return screenDpi();
}

int systemMetricFor(int index, UINT dpi) {
  const GetSystemMetricsForDpiFunction function = getSystemMetricsForDpi();
  if (function != nullptr) {
    const int value = function(index, dpi);
    if (value > 0) return value;
  }
  // Scales the system metric between DPIs: a metric of 20 at a screen DPI of 96, asked for at 144,
  // gives MulDiv(20, 144, 96) = 30.
  return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), static_cast<int>(screenDpi()));
}

}  // namespace tagwright::win32
