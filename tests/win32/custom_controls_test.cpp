// Picture boxes, hyperlink label, web view and the resources they rely on,
// driven through real windows and real mouse input.
#include "ui/win32/custom_controls.h"

#include <gtest/gtest.h>
#include <ole2.h>
#include <windows.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/win32/rendering.h"
#include "tests/win32/user_input.h"
#include "ui/win32/browser_host.h"
#include "ui/win32/custom_control.h"
#include "ui/win32/resource_ids.h"

namespace tagwright::win32 {
namespace {

// The address given to the links and web views, and the one expected back in the opened list.
constexpr wchar_t kSiteAddress[] = L"http://tagwright.cn/";

// Dispatches messages until `done` holds or `milliseconds` pass; the final
// value of `done`.
bool pumpUntil(const std::function<bool()>& done, int milliseconds) {
  // The deadline is set once; done is checked again after each round of messages, so a condition
  // met during the last round still returns true.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    MSG message;
    // Drains every message queued for any window of this thread before the next check.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // A short sleep between rounds keeps the loop from spinning.
    Sleep(5);
  }
  return true;
}

// A visible topmost window to hold the controls, away from the screen's top-left
// corner, where Wine puts its tray window.
class HostWindow {
 public:
  // A second host's RegisterClassExW fails because the class already exists; the return value is
  // ignored and the same class is used again.
  HostWindow() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = codeModule();
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = L"TagwrightControlsTestHost";
    RegisterClassExW(&wc);
    // Topmost and visible, so rendering and the real cursor reach the controls inside it.
    window_ = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"test",
                              WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 160, 120, 700, 500, nullptr,
                              nullptr, wc.hInstance, nullptr);
    SetForegroundWindow(window_);
    // The custom classes are registered by every host, before any test creates one of those
    // controls.
    registerCustomControls(codeModule());
  }
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;
  // Destroying the host also destroys every control still inside it.
  ~HostWindow() { DestroyWindow(window_); }
  HWND get() const { return window_; }

 private:
  HWND window_ = nullptr;
};

// --- resources --------------------------------------------------------------

TEST(ProgramResources, IconGroupHoldsTheThreeSizes) {
  HINSTANCE module = codeModule();
  HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(IDI_TAGWRIGHT), RT_GROUP_ICON);
  ASSERT_NE(info, nullptr);
  const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, info)));
  ASSERT_NE(bytes, nullptr);
  // GRPICONDIR: reserved, type, count (WORDs), then 14-byte entries whose first
  // byte is the width (0 means 256).
  WORD count = 0;
  // Count sits at byte 4, after the reserved and type WORDs; entries start at byte 6, so entry i's
  // width lies at 6 + 14 × i, for example 34 for the third.
  std::memcpy(&count, bytes + 4, sizeof count);
  std::vector<int> widths;
  for (WORD i = 0; i < count; ++i) widths.push_back(bytes[6 + 14 * i]);
  EXPECT_EQ(widths, (std::vector<int>{48, 32, 16}));

  // Each size must load as an icon; every icon is destroyed after the check.
  for (int size : {16, 32, 48}) {
    HICON icon = static_cast<HICON>(
        LoadImageW(module, MAKEINTRESOURCEW(IDI_TAGWRIGHT), IMAGE_ICON, size, size, 0));
    ASSERT_NE(icon, nullptr) << size;
    DestroyIcon(icon);
  }
}

TEST(ProgramResources, ManifestSelectsCommonControlsSix) {
  // The manifest makes the loader take comctl32 version 6 from the side-by-side
  // store instead of the system folder's version 5.
  HMODULE comctl = LoadLibraryW(L"comctl32.dll");
  ASSERT_NE(comctl, nullptr);
  wchar_t path[MAX_PATH] = L"";
  GetModuleFileNameW(comctl, path, MAX_PATH);
  CharLowerW(path);
  EXPECT_NE(std::wstring(path).find(L"common-controls"), std::wstring::npos) << path;
  // Kept loaded: under Wine, unloading it breaks the creation of later windows.

  HRSRC info = FindResourceW(codeModule(), MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  ASSERT_NE(info, nullptr);
  // The text is taken with SizeofResource's length, not read up to a terminating nul.
  std::string manifest(static_cast<const char*>(LockResource(LoadResource(codeModule(), info))),
                       SizeofResource(codeModule(), info));
  EXPECT_NE(manifest.find("PerMonitorV2, PerMonitor"), std::string::npos);
  EXPECT_NE(manifest.find("true/pm"), std::string::npos);
}

// --- picture boxes ----------------------------------------------------------

struct StoredPicture {
  ImageId image;
  LONG width, height;
};

TEST(AnyDpiPictureBox, DecodesEveryStoredPictureAtItsStoredSize) {
  HostWindow host;
  const StoredPicture pictures[] = {
      {ImageId::preview1, 130, 110}, {ImageId::preview2, 130, 110}, {ImageId::preview3, 200, 146},
      {ImageId::preview4, 200, 146}, {ImageId::preview5, 83, 56},   {ImageId::banner, 246, 60},
  };
  // Both modes must report the stored size of every picture, not the 85×55 box.
  for (bool stretched : {true, false}) {
    for (const StoredPicture& picture : pictures) {
      HWND box = createPictureBox(host.get(), 1, RECT{0, 0, 85, 55}, picture.image, stretched);
      ASSERT_NE(box, nullptr);
      SIZE size = pictureImageSize(box);
      EXPECT_EQ(size.cx, picture.width) << static_cast<int>(picture.image);
      EXPECT_EQ(size.cy, picture.height) << static_cast<int>(picture.image);
      DestroyWindow(box);
    }
  }
}

TEST(AnyDpiPictureBox, WithoutAnImageIsAnEmptyBox) {
  HostWindow host;
  HWND box = createPictureBox(host.get(), 1, RECT{0, 0, 40, 30}, ImageId::none, true);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(pictureImageSize(box).cx, 0);
  Rendering painted = render(box);
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  // Every pixel must equal the button-face colour, so nothing is painted beyond the background.
  EXPECT_EQ(painted.count([&](int r, int g, int b) { return RGB(r, g, b) != face; }), 0);
  // A window that is not a picture box also reports width 0.
  EXPECT_EQ(pictureImageSize(host.get()).cx, 0);  // not a picture box at all
}

TEST(AnyDpiPictureBox, StretchedFillsTheBoxAndNaturalSizeKeepsTheTopLeft) {
  HostWindow host;
  // The banner is black to its edges.
  auto black = [](COLORREF c) {
    // A threshold of 40 per channel allows for the smoothing that scaling adds.
    return GetRValue(c) < 40 && GetGValue(c) < 40 && GetBValue(c) < 40;
  };
  HWND stretched = createPictureBox(host.get(), 1, RECT{0, 0, 100, 30}, ImageId::banner, true);
  Rendering small = render(stretched);
  EXPECT_TRUE(black(small.at(0, 0)));
  // Opposite corners of the 100×30 box are black, so the stretched banner covers all of it.
  EXPECT_TRUE(black(small.at(99, 29)));

  // Room for the banner scaled up to 200 %, with a margin right and below.
  HWND natural = createPictureBox(host.get(), 2, RECT{0, 40, 600, 340}, ImageId::banner, false);
  UINT dpi = GetDpiForWindow(natural);
  // The 246-pixel banner is scaled by dpi / 96, with 0 taken as 96; at 192 dpi that is 492.
  int shown = MulDiv(246, static_cast<int>(dpi ? dpi : 96), 96);
  Rendering large = render(natural);
  EXPECT_TRUE(black(large.at(0, 0)));
  // The shown width must leave room inside the 600-pixel box for the pixel checked just beyond it.
  ASSERT_LT(shown, 599);
  EXPECT_TRUE(black(large.at(shown - 1, 0)));
  // Black ends at the last shown column, and the box's bottom-right corner is not painted with the
  // image.
  EXPECT_FALSE(black(large.at(shown + 1, 0)));
  EXPECT_FALSE(black(large.at(599, 299)));
}

// --- hyperlink label --------------------------------------------------------

TEST(AnyDpiHyperlinkLabel, ColourFollowsHoverAndEachPressOpensOnce) {
  HostWindow host;
  std::vector<std::wstring> opened;
  // Each press hands its address to this callback, so opened lists every opening in order.
  HWND link =
      createHyperlink(host.get(), 7, RECT{20, 20, 348, 40}, L"点击一下 www.example", kSiteAddress,
                      [&](const std::wstring& address) { opened.push_back(address); });
  ASSERT_NE(link, nullptr);
  UpdateWindow(host.get());

  // At rest the text is blue with no magenta.
  Rendering rest = render(link);
  EXPECT_GT(rest.count(isBlue), 0);
  EXPECT_EQ(rest.count(isMagenta), 0);

  RECT box{};
  GetWindowRect(link, &box);
  SetCursorPos((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  // The real cursor over the label must turn it magenta within 2 s, with no blue left.
  ASSERT_TRUE(pumpUntil([&] { return render(link).count(isMagenta) > 0; }, 2000));
  EXPECT_EQ(render(link).count(isBlue), 0);

  clickLeftButton();
  ASSERT_TRUE(pumpUntil([&] { return !opened.empty(); }, 2000));
  // Another 100 ms of messages give the button release its chance to open a second time.
  pumpUntil([] { return false; }, 100);  // the release must not open again
  EXPECT_EQ(opened, std::vector<std::wstring>{kSiteAddress});

  SetCursorPos(box.right + 200, box.bottom + 200);
  // Once the cursor leaves, the visited label is dark red, neither magenta nor blue.
  ASSERT_TRUE(pumpUntil([&] { return render(link).count(isDarkRed) > 0; }, 2000));
  Rendering visited = render(link);
  EXPECT_EQ(visited.count(isMagenta), 0);
  EXPECT_EQ(visited.count(isBlue), 0);

  // SendMessageW runs the press at once, so opened has grown to 2 without any pumping.
  SendMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(opened.size(), 2u);
}

TEST(AnyDpiHyperlinkLabel, PaintsAtAnySizeWithoutLosingTheFrame) {
  HostWindow host;
  // A 2×2, a small and a wide box, each with a 5000-character caption, keep the frame colour in
  // their top-left and bottom-right pixels.
  for (RECT rect : {RECT{0, 0, 2, 2}, RECT{0, 0, 30, 12}, RECT{0, 0, 640, 48}}) {
    HWND link =
        createHyperlink(host.get(), 1, rect, std::wstring(5000, L'链'), kSiteAddress, nullptr);
    Rendering painted = render(link);
    COLORREF frame = GetSysColor(COLOR_BTNSHADOW);
    EXPECT_EQ(painted.at(0, 0), frame);
    EXPECT_EQ(painted.at(painted.width - 1, painted.height - 1), frame);
    // With no callback, a press must do nothing.
    SendMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, 0);  // no callback: nothing happens
    DestroyWindow(link);
  }
}

// --- web view ---------------------------------------------------------------

bool htmlEngineAvailable() {
  const CLSID htmlDocument = {
      0x25336920, 0x03F9, 0x11CF, {0x8F, 0xD0, 0x00, 0xAA, 0x00, 0x68, 0x6F, 0x13}};
  // OLE is started only for this probe and ended before returning.
  if (FAILED(OleInitialize(nullptr))) return false;
  IUnknown* document = nullptr;
  // Availability means an in-process instance of the class named htmlDocument could be created.
  bool available = SUCCEEDED(CoCreateInstance(htmlDocument, nullptr, CLSCTX_INPROC_SERVER,
                                              IID_IUnknown, reinterpret_cast<void**>(&document)));
  if (document) document->Release();
  OleUninitialize();
  return available;
}

TEST(WebView, StartsWithoutBlockingAndFallsBackToALinkWithoutTheEngine) {
  HostWindow host;
  std::vector<std::wstring> opened;
  const std::wstring address = L"http://tagwright.cn/blog/";
  auto before = std::chrono::steady_clock::now();
  HWND view = createWebView(host.get(), 9, RECT{4, 24, 608, 392}, address,
                            [&](const std::wstring& a) { opened.push_back(a); });
  auto created = std::chrono::steady_clock::now();
  ASSERT_NE(view, nullptr);
  // Creation must return within 2 s, and the browser or its fallback must appear within 2 s of the
  // start as well.
  EXPECT_LT(created - before, std::chrono::seconds(2));

  // The fallback is a child of the view with the hyperlink class.
  auto fallbackLink = [&] { return FindWindowExW(view, nullptr, kHyperlinkClass, nullptr); };
  ASSERT_TRUE(pumpUntil([&] { return webViewHasBrowser(view) || fallbackLink(); }, 2000));
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));

  // The probe decides which outcome to expect: with the engine, a browser and no fallback; without
  // it, a visible link whose caption is the address and whose press opens it.
  if (htmlEngineAvailable()) {
    EXPECT_TRUE(webViewHasBrowser(view));
    EXPECT_EQ(fallbackLink(), nullptr);
  } else {
    EXPECT_FALSE(webViewHasBrowser(view));
    HWND link = fallbackLink();
    ASSERT_NE(link, nullptr);
    wchar_t caption[256] = L"";
    GetWindowTextW(link, caption, 256);
    EXPECT_EQ(caption, address);
    EXPECT_TRUE(IsWindowVisible(link));
    SendMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(opened, std::vector<std::wstring>{address});
  }
  DestroyWindow(view);
}

TEST(WebView, DestroyedBeforeItStartsLeavesNothingBehind) {
  HostWindow host;
  HWND view = createWebView(host.get(), 9, RECT{0, 0, 200, 100}, kSiteAddress, nullptr);
  ASSERT_NE(view, nullptr);
  DestroyWindow(view);
  // 50 ms of messages let any start work still pending run after the view is gone.
  pumpUntil([] { return false; }, 50);
  EXPECT_FALSE(IsWindow(view));
  MSG key{};
  key.hwnd = host.get();
  key.message = WM_KEYDOWN;
  key.wParam = VK_TAB;
  // With the view destroyed, a Tab key given to translateWebViewMessage must return false.
  EXPECT_FALSE(translateWebViewMessage(key));
}

TEST(BrowserHost, ActivatesInPlaceFollowsTheBoxAndClosesCleanly) {
  HostWindow host;
  ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
  {
    ComPtr<BrowserHost> browser = BrowserHost::start(host.get(), L"about:blank");
    if (!browser) {
      OleUninitialize();
      // GTEST_SKIP returns from the test, so OLE is ended just before it.
      GTEST_SKIP() << "no web-browser control on this system";
    }
    // The host's first child is the window in which the browser is embedded.
    HWND embedding = GetWindow(host.get(), GW_CHILD);
    ASSERT_NE(embedding, nullptr);
    EXPECT_EQ(GetParent(embedding), host.get());

    SetWindowPos(host.get(), nullptr, 0, 0, 320, 200, SWP_NOMOVE | SWP_NOZORDER);
    // After the host becomes 320×200, resize must make the embedded window follow to exactly that
    // size.
    browser->resize();
    RECT inner{};
    GetWindowRect(embedding, &inner);
    EXPECT_EQ(inner.right - inner.left, 320);
    EXPECT_EQ(inner.bottom - inner.top, 200);

    browser->close();
    pumpUntil([] { return false; }, 50);
    // After close and 50 ms of messages, the embedded window is either destroyed or hidden.
    EXPECT_FALSE(IsWindow(embedding) && IsWindowVisible(embedding));
  }
  // By now the block has ended and the ComPtr has let the browser go, so it was released while OLE
  // was still running.
  OleUninitialize();
}

}  // namespace
}  // namespace tagwright::win32
