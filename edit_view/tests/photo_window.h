// For the editing view's real-X tests: a window holding one zanZoom that shows a made-up photo
// fitted into it on a dark grey ground, with the view's other settings left to the test.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "edit_view/zan_zoom.h"
#include "picture_ops/wrappers.h"
#include "platform/core/testing/test_bitmaps.h"
#include "platform/forms/form.h"

namespace korvo::test {

struct Photo_Window_Layout {
  std::string name;
  std::string caption;
  int view_width = 0, view_height = 0;
  // What the window adds around the view (its frame and title), in pixels.
  int extra_width = 0, extra_height = 0;
  int photo_width = 0, photo_height = 0;
  std::function<platform::COLORREF(int, int)> photo_color;
};

class Photo_Window : public platform::Form {
 public:
  explicit Photo_Window(Photo_Window_Layout layout)
      : Form(layout.name), layout_(std::move(layout)) {}
  platform::Ctl<zanZoom> Photo_View;
  void create_controls() override {
    set_Caption(layout_.caption);
    set_ScaleMode(platform::vbPixels);
    Photo_View = platform::add_user_control<zanZoom>(*this, *this, "Photo_View", {});
    Photo_View->Move(0, 0, layout_.view_width, layout_.view_height);
  }
  void Form_Load() override {
    Move(0, 0, (layout_.view_width + layout_.extra_width) * 15,
         (layout_.view_height + layout_.extra_height) * 15);
    zanZoom& view = *Photo_View;
    view.set_BackColor(static_cast<std::int32_t>(platform::RGB(70, 70, 80)));
    view.Set_Picture(1, Count_New_Bitmap(platform::test::make_bitmap(
                            layout_.photo_width, layout_.photo_height, layout_.photo_color)));
    view.set_AutoPaint(true);
    view.Switch_To_Picture(1);
    view.ZoomToFit();
  }

 private:
  Photo_Window_Layout layout_;
};

}  // namespace korvo::test
