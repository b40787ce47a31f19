/*
 * Subclasses a captionless button so that a focus rectangle covers its whole client area while it
 * has the focus. markProc lets the default procedure paint first and then draws the mark on top.
 * It does this both for WM_PAINT, through a window DC, and for WM_PRINTCLIENT, through the DC that
 * message supplies. After other messages that may repaint the button, it queues a repaint. The
 * subclass removes itself on WM_NCDESTROY.
 */
#include "ui/win32/focus_mark.h"

#include <commctrl.h>

namespace tagwright::win32 {

namespace {

constexpr UINT_PTR kFocusMarkId = 0x464D;

void drawMark(HWND button, HDC dc) {
  RECT client;
  GetClientRect(button, &client);
  DrawFocusRect(dc, &client);
}

// The button paints itself in full and the mark goes over it: every message
// after which the button may have painted over the mark paints it anew.
bool repaintsOver(UINT message) {
  switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case BM_SETCHECK:
    case BM_SETSTATE:
    case BM_CLICK:
    case WM_ENABLE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_KEYUP:
    case WM_UPDATEUISTATE:
      return true;
    default:
      return false;
  }
}

LRESULT CALLBACK markProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR) {
  switch (message) {
    case WM_PAINT: {
      // Default painting must finish first, because DrawFocusRect inverts what is already there.
      const LRESULT result = DefSubclassProc(button, message, wParam, lParam);
      if (GetFocus() == button) {
        HDC dc = GetDC(button);
        drawMark(button, dc);
        ReleaseDC(button, dc);
      }
      return result;
    }
    case WM_PRINTCLIENT: {
      const LRESULT result = DefSubclassProc(button, message, wParam, lParam);
      // WM_PRINTCLIENT carries the target DC in wParam, so the mark lands in the printed image
      // too.
      if (GetFocus() == button) drawMark(button, reinterpret_cast<HDC>(wParam));
      return result;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(button, markProc, kFocusMarkId);
      return DefSubclassProc(button, message, wParam, lParam);
    default: {
      const LRESULT result = DefSubclassProc(button, message, wParam, lParam);
      // FALSE skips erasing, so this only queues a WM_PAINT that redraws both the button and the
      // mark.
      if (repaintsOver(message)) InvalidateRect(button, nullptr, FALSE);
      return result;
    }
  }
}

}  // namespace

bool markFocusWithoutCaption(HWND button) {
  return SetWindowSubclass(button, markProc, kFocusMarkId, 0) != FALSE;
}

}  // namespace tagwright::win32
