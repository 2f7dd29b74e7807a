// For the picture model's tests: a form with a picture box whose window the picture paints
// into, counted bitmaps whose pixels tell where they came from, and readers of what the box
// shows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "picture_model/zan_picture.h"
#include "picture_ops/wrappers.h"
#include "platform/core/bitmap.h"
#include "platform/core/colors.h"
#include "platform/forms/control.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"

namespace korvo::test {

inline constexpr int Host_Width = 200;
inline constexpr int Host_Height = 150;
// What the box holds before a test draws: whatever is left in it was not drawn.
inline constexpr platform::COLORREF Marker = platform::RGB(10, 200, 30);

class Picture_Host : public platform::Form {
 public:
  Picture_Host() : Form("Picture_Host") {}
  platform::Ctl<platform::PictureBox> View_Picture;
  void create_controls() override {
    View_Picture = add<platform::PictureBox>(*this, "View_Picture");
    View_Picture->set_BorderStyle(0);
    View_Picture->Move(0, 0, Host_Width * 15, Host_Height * 15);
  }
};

// The colour that pixel (x, y) of a picture made by Make_Pattern_Bitmap holds: no two pixels
// of a picture up to 4096 x 4096 share it.
inline platform::COLORREF Pattern_Color(int x, int y) {
  return platform::RGB(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                       static_cast<std::uint8_t>((x >> 8) | ((y >> 8) << 4)));
}

// The pixel whose Pattern_Color the colour is, when it is one of a picture of the size.
inline bool Pattern_Pixel(platform::COLORREF color, int width, int height, int& x, int& y) {
  const int blue = platform::GetBValue(color);
  x = platform::GetRValue(color) | ((blue & 0xF) << 8);
  y = platform::GetGValue(color) | ((blue >> 4) << 8);
  return x < width && y < height;
}

// A counted 24-bit (or 8-bit grey) section of the size; colour pixels hold Pattern_Color.
inline platform::HBITMAP Make_Pattern_Bitmap(int width, int height, int bits = 24) {
  platform::BITMAPINFO info{};
  info.bmiHeader = platform::BITMAPINFOHEADER{40, width, height, 1, static_cast<platform::WORD>(bits),
                                              platform::BI_RGB, 0, 0, 0, 0, 0};
  std::vector<std::uint8_t> header(sizeof(platform::BITMAPINFOHEADER) + 256 * 4);
  std::memcpy(header.data(), &info.bmiHeader, sizeof(platform::BITMAPINFOHEADER));
  for (int i = 0; i < 256; ++i) {
    std::uint8_t* entry = header.data() + sizeof(platform::BITMAPINFOHEADER) + 4 * i;
    entry[0] = entry[1] = entry[2] = static_cast<std::uint8_t>(i);
  }
  void* bits_memory = nullptr;
  const platform::HBITMAP bitmap =
      platform::CreateDIBSection(nullptr, header, platform::DIB_RGB_COLORS, &bits_memory);
  if (!bitmap) return nullptr;
  auto* p = static_cast<std::uint8_t*>(bits_memory);
  const int stride = (width * bits / 8 + 3) & ~3;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = p + static_cast<std::size_t>(height - 1 - y) * stride;  // bottom-up
    for (int x = 0; x < width; ++x) {
      const platform::COLORREF c = Pattern_Color(x, y);
      if (bits == 8) {
        row[x] = static_cast<std::uint8_t>(x + y);
      } else {
        row[3 * x] = platform::GetBValue(c);
        row[3 * x + 1] = platform::GetGValue(c);
        row[3 * x + 2] = platform::GetRValue(c);
      }
    }
  }
  return Count_New_Bitmap(bitmap);
}

// A pixel of a bitmap, CLR_INVALID outside it.
inline platform::COLORREF Bitmap_Pixel(platform::HBITMAP bitmap, int x, int y) {
  const platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  const platform::HGDIOBJ old = platform::SelectObject(dc, bitmap);
  const platform::COLORREF color = old ? platform::GetPixel(dc, x, y) : platform::CLR_INVALID;
  if (old) platform::SelectObject(dc, old);
  platform::DeleteDC(dc);
  return color;
}

// Whether a bitmap handle is still alive.
inline bool Bitmap_Alive(platform::HBITMAP bitmap) {
  return platform::find_object<platform::Bitmap>(bitmap) != nullptr;
}

// A picture shown in the host's box: visible, painting into the box, the view rectangle
// given, layer -2 holding a pattern of the size, not painting by itself.
struct Shown_Picture {
  zanPicture picture;
  Shown_Picture(Picture_Host& host, int image_width, int image_height, int left, int top,
                int width, int height) {
    picture.set_PictureOwnsHandles(true);
    if (image_width > 0 && image_height > 0)
      picture.set_ImageHandle(Image_Layer_ID, Make_Pattern_Bitmap(image_width, image_height));
    picture.set_hWnd(host.View_Picture->hWnd());
    picture.Move(left, top, width, height);
    picture.set_Visible(true);
  }
};

// What the box shows, row by row.
inline std::vector<platform::COLORREF> Box_Pixels(Picture_Host& host) {
  std::vector<platform::COLORREF> pixels;
  pixels.reserve(Host_Width * Host_Height);
  for (int y = 0; y < Host_Height; ++y)
    for (int x = 0; x < Host_Width; ++x)
      pixels.push_back(platform::test::backing_pixel(*host.View_Picture, x, y));
  return pixels;
}

// How many pixels of the rectangle (right and bottom exclusive) are not of the colour.
inline int Pixels_Not(Picture_Host& host, const platform::RECT& rect, platform::COLORREF color) {
  int count = 0;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x)
      count += platform::test::backing_pixel(*host.View_Picture, x, y) != color;
  return count;
}

// Whether exactly the rectangle, of the box's pixels, holds the colour, the ring of pixels
// around it keeping the marker.
inline bool Only_Rect_Is(Picture_Host& host, const platform::RECT& rect, platform::COLORREF color) {
  const platform::RECT ring[] = {{rect.left - 1, rect.top - 1, rect.right + 1, rect.top},
                                 {rect.left - 1, rect.bottom, rect.right + 1, rect.bottom + 1},
                                 {rect.left - 1, rect.top, rect.left, rect.bottom},
                                 {rect.right, rect.top, rect.right + 1, rect.bottom}};
  int outside = 0;
  for (const platform::RECT& r : ring) {
    platform::RECT inside_box = r;
    inside_box.left = std::max<int>(inside_box.left, 0);
    inside_box.top = std::max<int>(inside_box.top, 0);
    inside_box.right = std::min<int>(inside_box.right, Host_Width);
    inside_box.bottom = std::min<int>(inside_box.bottom, Host_Height);
    outside += Pixels_Not(host, inside_box, Marker);
  }
  return Pixels_Not(host, rect, color) == 0 && outside == 0;
}

// Fills the whole box with one colour, so that what a repaint leaves alone shows.
inline void Fill_Box(Picture_Host& host, platform::COLORREF color) {
  const platform::HDC hdc = platform::GetDC(host.View_Picture->hWnd());
  const platform::HBRUSH brush = platform::CreateSolidBrush(color);
  const platform::RECT all{0, 0, Host_Width, Host_Height};
  platform::FillRect(hdc, &all, brush);
  platform::DeleteObject(brush);
  platform::ReleaseDC(host.View_Picture->hWnd(), hdc);
}

}  // namespace korvo::test
