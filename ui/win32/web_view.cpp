// Web view: a child window that hosts the system's web-browser control. The
// browser is created from a message posted at creation, so building a window
// never waits for it. Where the browser or its HTML engine is missing, the box
// shows a short note and the address as a hyperlink instead.
#include <ole2.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "ui/win32/browser_host.h"
#include "ui/win32/custom_control.h"
#include "ui/win32/custom_controls.h"

namespace tagwright::win32 {
namespace {

// Posted by createWebView and handled in onMessage, so the browser starts from the message loop
// once creation has returned.
constexpr UINT kStartMessage = WM_APP + 0x5A1;
constexpr int kFallbackLinkId = 1;
constexpr wchar_t kFallbackNote[] = L"无法在此显示网页，请点击下面的地址在浏览器中打开：";

// The HTML engine behind the browser (mshtml). Without it the browser control
// still creates but never shows a page, as under Wine without its Gecko package.
const CLSID kHtmlDocumentClass = {
    0x25336920, 0x03F9, 0x11CF, {0x8F, 0xD0, 0x00, 0xAA, 0x00, 0x68, 0x6F, 0x13}};

// Creating the document object in process tests that the engine is registered and loads; the
// instance is released when document goes out of scope.
bool htmlEngineAvailable() {
  ComPtr<IUnknown> document;
  return SUCCEEDED(CoCreateInstance(kHtmlDocumentClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                    document.putVoid()));
}

int lineHeight(HWND window, HFONT font) {
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, fontOrDefault(font));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  // A zero height, as left by failed metrics, falls back to 16 pixels.
  return metrics.tmHeight > 0 ? metrics.tmHeight : 16;
}

class WebView final : public CustomControl {
 public:
  WebView(std::wstring address, std::function<void(const std::wstring&)> open)
      : address_(std::move(address)), open_(std::move(open)) {}
  // The browser is closed before OLE is uninitialized; OleUninitialize runs only when
  // OleInitialize succeeded, which includes S_FALSE on a thread already initialized, so the calls
  // stay balanced.
  ~WebView() override {
    closeBrowser();
    if (oleInitialized_) OleUninitialize();
  }

  bool hasBrowser() const { return static_cast<bool>(host_); }
  // False when no browser runs, so the caller dispatches the key as usual.
  bool translateKey(MSG& message) { return host_ && host_->translateKey(message); }

 private:
  void paint(HDC dc) override;
  LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  RECT noteRect() const;
  void layoutFallback();
  void showFallback();
  void startBrowser();
  void closeBrowser() {
    if (host_) host_->close();
    host_.reset();
  }

  std::wstring address_;
  std::function<void(const std::wstring&)> open_;
  HFONT font_ = nullptr;  // not owned
  ComPtr<BrowserHost> host_;
  HWND fallbackLink_ = nullptr;
  // Makes startBrowser run at most once, even if the start message arrives again.
  bool started_ = false;
  bool oleInitialized_ = false;
};

// The note sits just above the middle of the box, the link just below it.
RECT WebView::noteRect() const {
  RECT client{};
  GetClientRect(hwnd(), &client);
  int middle = client.bottom / 2;
  // For example, a client area 200 high with a 16-pixel line gives middle 100 and a note from 78
  // to 96; layoutFallback puts the link at 104, so a gap of 8 pixels straddles the middle.
  return {client.left + 4, middle - lineHeight(hwnd(), font_) - 6, client.right - 4, middle - 4};
}

void WebView::layoutFallback() {
  if (!fallbackLink_) return;
  RECT client{};
  GetClientRect(hwnd(), &client);
  int height = lineHeight(hwnd(), font_) + 6;
  HDC dc = GetDC(hwnd());
  HGDIOBJ old = SelectObject(dc, fontOrDefault(font_));
  SIZE extent{};
  GetTextExtentPoint32W(dc, address_.c_str(), static_cast<int>(address_.size()), &extent);
  SelectObject(dc, old);
  ReleaseDC(hwnd(), dc);
  // The address extent plus 16 pixels of padding, kept within a margin of 4 on each side and never
  // negative; a 400-pixel address in a box 300 wide gets 292 pixels, placed at x 4.
  int width = extent.cx + 16;
  if (width > client.right - 8) width = client.right - 8;
  if (width < 0) width = 0;
  MoveWindow(fallbackLink_, (client.right - width) / 2, client.bottom / 2 + 4, width, height, TRUE);
}

void WebView::showFallback() {
  // The link is created only once; later calls change nothing.
  if (fallbackLink_) return;
  fallbackLink_ =
      createHyperlink(hwnd(), kFallbackLinkId, RECT{0, 0, 0, 0}, address_, address_, open_);
  if (fallbackLink_ && font_) {
    SendMessageW(fallbackLink_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  }
  layoutFallback();
  // The whole box is invalidated so that the note, drawn in paint, appears with the link.
  InvalidateRect(hwnd(), nullptr, TRUE);
}

void WebView::startBrowser() {
  if (started_) return;
  started_ = true;
  // OLE is initialized on this window's thread; if that fails, no browser is tried and the
  // fallback shows.
  HRESULT initialized = OleInitialize(nullptr);
  oleInitialized_ = SUCCEEDED(initialized);
  if (oleInitialized_ && htmlEngineAvailable()) host_ = BrowserHost::start(hwnd(), address_);
  // No OLE, no HTML engine or a failed start all lead to the same fallback.
  if (!host_) showFallback();
}

void WebView::paint(HDC dc) {
  RECT client{};
  GetClientRect(hwnd(), &client);
  // The window colour fills the box; WS_CLIPCHILDREN keeps this fill off the browser or the link
  // on top.
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  if (!fallbackLink_) return;
  HGDIOBJ old = SelectObject(dc, fontOrDefault(font_));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  RECT note = noteRect();
  DrawTextW(dc, kFallbackNote, -1, &note,
            DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(dc, old);
}

LRESULT WebView::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      // The browser is closed while the window still exists; closeBrowser resets host_, so the
      // destructor's second call does nothing.
      closeBrowser();
      return 0;
    case kStartMessage:
      startBrowser();
      return 0;
    case WM_SIZE:
      if (host_) host_->resize();
      // The fallback link is centred again for the new size; without a link this returns at once.
      layoutFallback();
      return 0;
    case WM_SETFOCUS:
      // The focus goes on to the page, or to the link that stands for it.
      if (host_) host_->focus();
      // With neither a browser nor a link, the view keeps the focus itself.
      if (!host_ && fallbackLink_) SetFocus(fallbackLink_);
      return 0;
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wParam);
      if (fallbackLink_) {
        SendMessageW(fallbackLink_, WM_SETFONT, wParam, lParam);
        layoutFallback();
      }
      // The low word of lParam is the redraw flag of WM_SETFONT.
      if (LOWORD(lParam)) InvalidateRect(hwnd(), nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    default:
      return CustomControl::onMessage(message, wParam, lParam);
  }
}

}  // namespace

HWND createWebView(HWND parent, int id, const RECT& rect, const std::wstring& address,
                   std::function<void(const std::wstring& address)> open) {
  HWND window = CustomControl::create(
      std::make_unique<WebView>(address, std::move(open)), kWebViewClass,
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN, L"", parent, id, rect);
  // The browser start is deferred, so creating the window does not wait for the browser.
  if (window) PostMessageW(window, kStartMessage, 0, 0);
  return window;
}

bool webViewHasBrowser(HWND webView) {
  const WebView* view = CustomControl::of<WebView>(webView, kWebViewClass);
  return view && view->hasBrowser();
}

bool translateWebViewMessage(MSG& message) {
  if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST) return false;
  // A key message may be addressed to a window inside the view, so the parent chain is walked up;
  // the first web view found decides, and its answer ends the search.
  for (HWND window = message.hwnd; window; window = GetParent(window)) {
    if (WebView* view = CustomControl::of<WebView>(window, kWebViewClass)) {
      return view->translateKey(message);
    }
  }
  return false;
}

}  // namespace tagwright::win32
