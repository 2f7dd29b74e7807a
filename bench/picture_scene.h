// For the picture model's benchmarks: one offscreen application, a form whose picture box
// the picture paints into, and a picture of a large layer of varied pixels shown in a view of
// a given size at a given ratio, centred on the layer.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "picture_model/zan_picture.h"
#include "picture_ops/wrappers.h"
#include "platform/core/bitmap.h"
#include "platform/forms/application.h"
#include "platform/forms/control.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace bench {

// One offscreen application for the whole run.
inline void Ensure_Application() {
  static std::unique_ptr<platform::Application> application = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "picture_bench";
    static char* argv[] = {name, nullptr};
    return std::make_unique<platform::Application>(argc, argv);
  }();
}

class View_Host : public platform::Form {
 public:
  View_Host() : Form("View_Host") {}
  platform::Ctl<platform::PictureBox> View_Picture;
  void create_controls() override {
    View_Picture = add<platform::PictureBox>(*this, "View_Picture");
    View_Picture->set_BorderStyle(0);
    View_Picture->Move(0, 0, 1920 * 15, 1080 * 15);
  }
};

// A 24-bit section with varied pixels, counted like the program's bitmaps.
inline platform::HBITMAP Make_Layer_Bitmap(int width, int height) {
  platform::BITMAPINFO info{};
  info.bmiHeader = platform::BITMAPINFOHEADER{sizeof(platform::BITMAPINFOHEADER), width, height, 1,
                                              24, platform::BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const platform::HBITMAP bitmap =
      platform::CreateDIBSection(nullptr, &info, platform::DIB_RGB_COLORS, &bits);
  auto* p = static_cast<std::uint8_t*>(bits);
  const std::size_t n = platform::find_object<platform::Bitmap>(bitmap)->size_bytes();
  for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
  return korvo::Count_New_Bitmap(bitmap);
}

// A shown picture of a layer of the size in a view of the size, at the ratio (0: the ratio
// that fits), centred on the layer.
struct Scene {
  View_Host host;
  korvo::zanPicture picture;
  Scene(int view_width, int view_height, float ratio, int layer_width = 6000,
        int layer_height = 4000) {
    Ensure_Application();
    host.Load();
    picture.set_ImageHandle(korvo::Image_Layer_ID, Make_Layer_Bitmap(layer_width, layer_height));
    picture.set_hWnd(host.View_Picture->hWnd());
    picture.Move(0, 0, view_width, view_height);
    picture.ZoomToFit();
    if (ratio > 0) picture.set_ZoomRatio(ratio);
    picture.set_ZoomCenterX(layer_width / 2);
    picture.set_ZoomCenterY(layer_height / 2);
    picture.set_Visible(true);
  }
};

}  // namespace bench
