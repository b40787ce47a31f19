// page_switch [ROUNDS]: how long a page switch takes, from the tab being
// selected (as a click on it does: TCM_SETCURSEL, then TCN_SELCHANGE to the
// window) until the new page is fully painted (every pending paint of the
// window and its controls done, GDI flushed). Tagwright is started in-process
// as the exe starts it and left to settle for a second, so the later pages
// exist; then each page is selected in turn, 2 to 7 and back to 1, ROUNDS
// times (default 3). Round 1 is the first visit of pages 2 to 7. Prints one
// line per switch: "round=R page=P ms=X".
// windows.h must come before the other system headers.
// clang-format off
#include <windows.h>
// clang-format on

#include <commctrl.h>

#include <cstdio>
#include <cwchar>

#include "ui/program.h"
#include "ui/win32/desktop.h"
#include "ui/win32/platform.h"

namespace {

using tagwright::Program;
using tagwright::WindowId;
using tagwright::win32::Win32Desktop;

double nowMs() {
  LARGE_INTEGER frequency, counter;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

void pumpFor(Win32Desktop& desktop, DWORD milliseconds) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < milliseconds) {
    desktop.pumpMessages();
    Sleep(10);
  }
}

double switchTo(Win32Desktop& desktop, HWND tab, int page) {
  HWND window = desktop.windowHandle(WindowId::MainWindow);
  const double start = nowMs();
  SendMessageW(tab, TCM_SETCURSEL, page, 0);
  NMHDR header{tab, static_cast<UINT_PTR>(GetDlgCtrlID(tab)), TCN_SELCHANGE};
  SendMessageW(window, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  GdiFlush();
  return nowMs() - start;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int rounds = argc > 1 ? _wtoi(argv[1]) : 3;
  tagwright::win32::PlatformScope platform;
  Win32Desktop desktop(GetModuleHandleW(nullptr));
  Program program(desktop);
  desktop.setProcessExit([] {});
  desktop.start(program);
  pumpFor(desktop, 1000);
  HWND tab = desktop.controls(WindowId::MainWindow)->tabControl();
  const int pages = TabCtrl_GetItemCount(tab);
  for (int round = 1; round <= rounds; ++round) {
    for (int step = 1; step <= pages; ++step) {
      const int page = step % pages;
      const double ms = switchTo(desktop, tab, page);
      std::printf("round=%d page=%d ms=%.1f\n", round, page + 1, ms);
      std::fflush(stdout);
      pumpFor(desktop, 200);
    }
  }
  return 0;
}
