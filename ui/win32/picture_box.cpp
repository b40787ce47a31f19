// Picture box: decodes a stored GIF once, at creation, into a device-independent
// bitmap and paints it stretched to the box or at its natural size (scaled by the
// window's DPI) at the top-left. Anything that fails leaves an empty box.
#include <windows.h>

#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

#include "ui/win32/custom_control.h"
#include "ui/win32/custom_controls.h"
#include "ui/win32/dpi_scale.h"
#include "ui/win32/gif_decoder.h"
#include "ui/win32/resource_ids.h"

namespace tagwright::win32 {
namespace {

// unique_ptr calls the deleter only for a non-null handle, so an empty box frees nothing.
struct BitmapDeleter {
  void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};
using BitmapHandle = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter>;

// On any failure bitmap is null and size stays 0 by 0.
struct DecodedImage {
  BitmapHandle bitmap;
  SIZE size{0, 0};
};

// Each early return hands back the empty result, and the box then paints only its parent's
// background; an id of 0 means the image has no resource.
DecodedImage decodeImage(HINSTANCE module, ImageId image) {
  DecodedImage result;
  const int id = imageResourceId(image);
  if (id == 0) return result;
  HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10) /* RCDATA */);
  if (!info) return result;
  const DWORD size = SizeofResource(module, info);
  HGLOBAL loaded = LoadResource(module, info);
  const auto* bytes = static_cast<const unsigned char*>(loaded ? LockResource(loaded) : nullptr);
  GifImage gif;
  if (!bytes || !decodeGif(bytes, size, gif)) return result;

  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = gif.width;
  format.bmiHeader.biHeight = -gif.height;  // top-down, as the decoder writes
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  result.bitmap.reset(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &pixels, nullptr, 0));
  // Drops a section that came back without a pixel pointer, so a bitmap is kept only together with
  // its copied pixels.
  if (!result.bitmap || !pixels) {
    result.bitmap.reset();
    return result;
  }
  // Both buffers are top-down 32-bit rows of gif.width pixels, so one block copy fills the
  // section.
  std::memcpy(pixels, gif.pixels.data(), gif.pixels.size() * sizeof gif.pixels[0]);
  result.size = {gif.width, gif.height};
  return result;
}

class PictureBox final : public CustomControl {
 public:
  PictureBox(DecodedImage image, bool stretched)
      : bitmap_(std::move(image.bitmap)), size_(image.size), stretched_(stretched) {}

  // A failed decode reports 0 by 0 whatever size_ holds.
  SIZE imageSize() const { return bitmap_ ? size_ : SIZE{0, 0}; }

 private:
  void paint(HDC dc) override;
  LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_LBUTTONDOWN) {
      // As a static with SS_NOTIFY: the parent decides what a click means.
      SendMessageW(GetParent(hwnd()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd()), STN_CLICKED),
                   reinterpret_cast<LPARAM>(hwnd()));
      // Returning here skips the default handling of the press.
      return 0;
    }
    return CustomControl::onMessage(message, wParam, lParam);
  }

  BitmapHandle bitmap_;
  SIZE size_{0, 0};
  bool stretched_ = false;
};

void PictureBox::paint(HDC dc) {
  RECT client{};
  GetClientRect(hwnd(), &client);
  // The parent's background goes down first, so around an image smaller than the box, or in place
  // of a missing one, the page shows through.
  paintParentBackground(dc, client);
  if (!bitmap_) return;
  HDC source = CreateCompatibleDC(dc);
  if (!source) return;
  HGDIOBJ old = SelectObject(source, bitmap_.get());
  // Stretched, the image fills the client area; otherwise it takes its natural size scaled by the
  // window's DPI, anchored top-left and clipped by the box.
  int width = client.right;
  int height = client.bottom;
  if (!stretched_) {
    const UINT dpi = dpiOf(hwnd());
    width = scale(size_.cx, dpi);
    height = scale(size_.cy, dpi);
  }
  // When the target equals the natural size, a 1:1 copy is made without the cost of stretching.
  if (width == size_.cx && height == size_.cy) {
    BitBlt(dc, 0, 0, width, height, source, 0, 0, SRCCOPY);
  } else {
    int oldMode = SetStretchBltMode(dc, HALFTONE);
    // GDI needs the brush origin set again after switching to HALFTONE; the old stretch mode is
    // put back afterwards.
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, 0, 0, width, height, source, 0, 0, size_.cx, size_.cy, SRCCOPY);
    SetStretchBltMode(dc, oldMode);
  }
  // The original bitmap goes back into the memory context before it is deleted, so bitmap_ is left
  // selected nowhere.
  SelectObject(source, old);
  DeleteDC(source);
}

}  // namespace

// The image is decoded here, before the window exists; a failed decode still creates a box, an
// empty one.
HWND createPictureBox(HWND parent, int id, const RECT& rect, ImageId image, bool stretched) {
  return CustomControl::create(
      std::make_unique<PictureBox>(decodeImage(codeModule(), image), stretched), kPictureBoxClass,
      WS_CHILD | WS_VISIBLE, L"", parent, id, rect);
}

SIZE pictureImageSize(HWND pictureBox) {
  const PictureBox* box = CustomControl::of<PictureBox>(pictureBox, kPictureBoxClass);
  return box ? box->imageSize() : SIZE{0, 0};
}

}  // namespace tagwright::win32
