// For the button panel's tests: a loaded host form in pixels, panels made on it from a
// property bag, and pictures of known pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "controls/button_panel.h"
#include "platform/core/bitmap.h"
#include "platform/core/picture.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/gdi/icon.h"

namespace korvo::test {

inline const platform::COLORREF kFace = platform::GetSysColor(platform::COLOR_BTNFACE);
inline const platform::COLORREF kHighlight = platform::GetSysColor(platform::COLOR_BTNHIGHLIGHT);
inline const platform::COLORREF kShadow = platform::GetSysColor(platform::COLOR_BTNSHADOW);
inline const platform::COLORREF kDark = platform::GetSysColor(platform::COLOR_3DDKSHADOW);
inline const platform::COLORREF kSelection = platform::GetSysColor(platform::COLOR_HIGHLIGHT);
inline constexpr platform::COLORREF kLightTone = platform::RGB(223, 223, 223);
inline constexpr platform::COLORREF kBlue = platform::RGB(0, 0, 255);

class Panel_Host_Form : public platform::Form {
 public:
  Panel_Host_Form() : platform::Form("Panel_Host_Form") {}
};

// A picture of w x h pixels, pixel (x, y) coloured color_of(x, y).
inline std::shared_ptr<platform::Picture> Make_Picture(
    int w, int h, const std::function<platform::COLORREF(int, int)>& color_of) {
  platform::BITMAPINFO info{};
  info.bmiHeader = platform::BITMAPINFOHEADER{40, w, -h, 1, 32, platform::BI_RGB, 0, 1, 1, 0, 0};
  void* bits = nullptr;
  platform::HBITMAP bitmap =
      platform::CreateDIBSection(nullptr, &info, platform::DIB_RGB_COLORS, &bits);
  auto* px = static_cast<std::uint8_t*>(bits);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const platform::COLORREF c = color_of(x, y);
      std::uint8_t* p = px + (static_cast<std::size_t>(y) * w + x) * 4;
      p[0] = platform::GetBValue(c);
      p[1] = platform::GetGValue(c);
      p[2] = platform::GetRValue(c);
    }
  }
  platform::PICTDESC desc;
  desc.picType = platform::PICTYPE_BITMAP;
  desc.hbitmap = bitmap;
  return platform::OleCreatePictureIndirect(desc, true);
}

inline std::shared_ptr<platform::Picture> Solid_Picture(int w, int h, platform::COLORREF c) {
  return Make_Picture(w, h, [c](int, int) { return c; });
}

// Column x in red x * 5, so a pixel tells which column of the picture it shows.
inline platform::COLORREF Column_Colour(int x) {
  return platform::RGB(static_cast<std::uint8_t>(x * 5), 100, 0);
}
inline std::shared_ptr<platform::Picture> Column_Picture(int w, int h) {
  return Make_Picture(w, h, [](int x, int) { return Column_Colour(x); });
}

// A 20 x 20 icon whose left half is transparent and whose right half is blue.
inline std::shared_ptr<platform::Picture> Half_Transparent_Icon() {
  platform::gdi::IconImage image;
  image.width = 20;
  image.height = 20;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      image.and_mask.push_back(x < 10 ? 1 : 0);
      image.color.push_back(x < 10 ? 0u : 0x0000FFu);
    }
  }
  platform::PICTDESC desc;
  desc.picType = platform::PICTYPE_ICON;
  desc.hicon = platform::gdi::make_icon(image);
  return platform::OleCreatePictureIndirect(desc, true);
}

class PanelTest : public platform::test::FormsTest {
 protected:
  PanelTest() {
    form.Load();
    form.set_ScaleMode(platform::vbPixels);
    form.set_Width(6000);
    form.set_Height(4000);
  }
  // A panel of w x h pixels at the form's top-left, made from a property bag.
  platform::Ctl<zanButtonPanel> Make(const platform::PropertyBag& bag = {}, int w = 100,
                                     int h = 40) {
    auto panel = platform::add_user_control<zanButtonPanel>(
        form, form, "Tool_Panel_" + std::to_string(++made), bag);
    panel->Move(0, 0, static_cast<float>(w), static_cast<float>(h));
    return panel;
  }
  static platform::COLORREF Pixel(zanButtonPanel& panel, int x, int y) {
    return platform::test::backing_pixel(panel, x, y);
  }

  Panel_Host_Form form;
  int made = 0;
};

}  // namespace korvo::test
