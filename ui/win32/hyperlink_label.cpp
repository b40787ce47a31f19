// Hyperlink label: an owner-drawn window that shows its caption centred on one
// line in a thin frame, with a hand pointer. Blue at rest, magenta while the
// pointer is over it, dark red once opened; each left press calls `open`.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "ui/win32/colours.h"
#include "ui/win32/custom_control.h"
#include "ui/win32/custom_controls.h"

namespace tagwright::win32 {
namespace {

class HyperlinkLabel final : public CustomControl {
 public:
  HyperlinkLabel(std::wstring address, std::function<void(const std::wstring&)> open)
      : address_(std::move(address)), open_(std::move(open)) {}

 private:
  void paint(HDC dc) override;
  LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  COLORREF captionColour() const;
  void setHovered(bool hovered);
  void press();

  std::wstring address_;
  std::function<void(const std::wstring&)> open_;
  HFONT font_ = nullptr;  // not owned
  bool hovered_ = false;
  bool opened_ = false;
};

// A dotted frame in the text colour. Drawn, not inverted as DrawFocusRect
// does, which leaves no mark where it inverts with black (under Wine).
void drawFocusMark(HDC dc, const RECT& rect) {
  LOGBRUSH brush{BS_SOLID, GetSysColor(COLOR_WINDOWTEXT), 0};
  HPEN pen = ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &brush, 0, nullptr);
  if (pen == nullptr) return;
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

COLORREF HyperlinkLabel::captionColour() const {
  if (hovered_) return colourValue(Colour::magenta);
  return opened_ ? kOpenedLinkColour : colourValue(Colour::blue);
}

void HyperlinkLabel::paint(HDC dc) {
  RECT client{};
  GetClientRect(hwnd(), &client);
  paintParentBackground(dc, client);
  FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));

  int length = GetWindowTextLengthW(hwnd());
  std::wstring caption(static_cast<size_t>(length) + 1, L'\0');
  length = GetWindowTextW(hwnd(), caption.data(), length + 1);
  caption.resize(static_cast<size_t>(length > 0 ? length : 0));

  HGDIOBJ oldFont = SelectObject(dc, fontOrDefault(font_));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, captionColour());
  RECT text = client;
  InflateRect(&text, -1, -1);
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, oldFont);
  if (GetFocus() == hwnd()) drawFocusMark(dc, text);
}

void HyperlinkLabel::setHovered(bool hovered) {
  if (hovered_ == hovered) return;
  hovered_ = hovered;
  if (hovered) {
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = hwnd();
    TrackMouseEvent(&track);
  }
  InvalidateRect(hwnd(), nullptr, FALSE);
}

void HyperlinkLabel::press() {
  opened_ = true;
  InvalidateRect(hwnd(), nullptr, FALSE);
  // Copies: the callback may destroy this window and with it this object.
  auto open = open_;
  std::wstring address = address_;
  if (open) open(address);
}

LRESULT HyperlinkLabel::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT: {
      LRESULT result = CustomControl::onMessage(message, wParam, lParam);
      InvalidateRect(hwnd(), nullptr, FALSE);
      return result;
    }
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) InvalidateRect(hwnd(), nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_MOUSEMOVE:
      setHovered(true);
      return 0;
    case WM_MOUSELEAVE:
      setHovered(false);
      return 0;
    case WM_LBUTTONDOWN:
      press();
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(hwnd(), nullptr, FALSE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS;
    case WM_KEYDOWN:
      // Enter and Space open the address, as a link in a dialog does.
      if (wParam == VK_RETURN || wParam == VK_SPACE) {
        if ((lParam & (1 << 30)) == 0) press();  // not when held down
        return 0;
      }
      return CustomControl::onMessage(message, wParam, lParam);
    default:
      return CustomControl::onMessage(message, wParam, lParam);
  }
}

}  // namespace

HWND createHyperlink(HWND parent, int id, const RECT& rect, const std::wstring& caption,
                     const std::wstring& address,
                     std::function<void(const std::wstring& address)> open) {
  return CustomControl::create(std::make_unique<HyperlinkLabel>(address, std::move(open)),
                               kHyperlinkClass, WS_CHILD | WS_VISIBLE | WS_TABSTOP, caption.c_str(),
                               parent, id, rect);
}

}  // namespace tagwright::win32
