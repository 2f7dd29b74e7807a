// For the editing view's benchmarks: a form holding one zanZoom of a given size in pixels.
#pragma once

#include "edit_view/zan_zoom.h"
#include "platform/forms/form.h"

namespace bench {

class Zoom_Bench_Host : public platform::Form {
 public:
  Zoom_Bench_Host(int width, int height)
      : Form("Zoom_Bench_Host"), width_(width), height_(height) {}
  platform::Ctl<korvo::zanZoom> Zoom_View;
  void create_controls() override {
    set_ScaleMode(platform::vbPixels);
    Zoom_View = platform::add_user_control<korvo::zanZoom>(*this, *this, "Zoom_View", {});
    Zoom_View->Move(0, 0, static_cast<float>(width_), static_cast<float>(height_));
  }

 private:
  int width_, height_;
};

}  // namespace bench
