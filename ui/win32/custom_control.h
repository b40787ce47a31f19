// The base of the program's own controls (picture box, hyperlink label, web
// view): their window classes, registered once per process, and the window
// procedure they share. It ties the object to its window in WM_NCCREATE and
// deletes it after WM_NCDESTROY, paints through paint() for WM_PAINT and
// WM_PRINTCLIENT (the background is part of the painting, never erased
// apart), follows the program's one exception policy, and passes every other
// message to onMessage().
#pragma once

#include <windows.h>

#include <memory>

namespace tagwright::win32 {

inline constexpr wchar_t kPictureBoxClass[] = L"TagwrightPictureBox";
inline constexpr wchar_t kHyperlinkClass[] = L"TagwrightHyperlink";
inline constexpr wchar_t kWebViewClass[] = L"TagwrightWebView";

// The module holding this code and its resources (the exe when linked statically).
HINSTANCE codeModule();

class CustomControl {
 public:
  CustomControl() = default;
  virtual ~CustomControl() = default;
  CustomControl(const CustomControl&) = delete;
  CustomControl& operator=(const CustomControl&) = delete;

  HWND hwnd() const { return hwnd_; }

  // Creates the window of `control` as a child of `parent`; the window owns
  // the object from then on. nullptr when the window cannot be made.
  static HWND create(std::unique_ptr<CustomControl> control, const wchar_t* className, DWORD style,
                     const wchar_t* text, HWND parent, int id, const RECT& rect);

  // The control behind `window` when it is one of class `className`, else nullptr.
  template <typename Control>
  static Control* of(HWND window, const wchar_t* className) {
    return static_cast<Control*>(fromWindow(window, className));
  }

 protected:
  // Paints the whole client area into `dc`.
  virtual void paint(HDC dc) = 0;
  // Every message but those the base handles; DefWindowProc by default.
  virtual LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // Fills `rect` the way the parent colours its static controls
  // (WM_CTLCOLORSTATIC), so the control blends into a tab page or dialog.
  void paintParentBackground(HDC dc, const RECT& rect) const;

 private:
  friend void registerCustomControls(HINSTANCE instance);
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static CustomControl* fromWindow(HWND window, const wchar_t* className);

  HWND hwnd_ = nullptr;
};

// The font set with WM_SETFONT, else the stock GUI font.
HFONT fontOrDefault(HFONT font);

}  // namespace tagwright::win32
