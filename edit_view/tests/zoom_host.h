// For the editing view's tests: a form holding one zanZoom of a known size, bitmaps whose pixels
// tell where they came from (the picture model's test pictures), and readers of what the view
// shows.
#pragma once

#include <cstdint>
#include <vector>

#include "edit_view/zan_zoom.h"
#include "picture_model/testing/picture_host.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo::test {

inline constexpr int View_Width = 200;
inline constexpr int View_Height = 150;

class Zoom_Host : public platform::Form {
 public:
  explicit Zoom_Host(platform::PropertyBag bag = {}) : Form("Zoom_Host"), bag_(std::move(bag)) {}
  platform::Ctl<zanZoom> Zoom_View;
  void create_controls() override {
    set_ScaleMode(platform::vbPixels);
    Move(0, 0, 9000, 6000);
    Zoom_View = platform::add_user_control<zanZoom>(*this, *this, "Zoom_View", bag_);
    Zoom_View->Move(0, 0, View_Width, View_Height);
  }

 private:
  platform::PropertyBag bag_;
};

class Zoom_Test : public platform::test::FormsTest {
 protected:
  Zoom_Test() {
    host.Load();
    view = host.Zoom_View.get();
    view->set_AutoPaint(true);
  }
  ~Zoom_Test() override { host.Unload(); }

  // Hands a pattern picture of the size to the view under the id and shows it.
  void Show(std::int32_t id, int width, int height) {
    view->Set_Picture(id, Make_Pattern_Bitmap(width, height));
    view->Switch_To_Picture(id);
  }
  platform::COLORREF Pixel(int x, int y) { return platform::test::backing_pixel(*view, x, y); }
  std::vector<platform::COLORREF> Pixels(const platform::RECT& r) {
    std::vector<platform::COLORREF> out;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) out.push_back(Pixel(x, y));
    return out;
  }
  std::vector<platform::COLORREF> All_Pixels() { return Pixels({0, 0, View_Width, View_Height}); }
  // The ids of the list, in order; 0 for an empty slot.
  std::vector<std::int32_t> List_IDs() {
    std::vector<std::int32_t> ids;
    for (std::int32_t i = 1; i <= view->Picture_Slots(); ++i) {
      const zanPicture* entry = view->Picture_Entry(i);
      ids.push_back(entry ? entry->PictureID() : 0);
    }
    return ids;
  }

  Zoom_Host host;
  zanZoom* view = nullptr;
};

}  // namespace korvo::test
