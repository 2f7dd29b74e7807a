// For the picture model's real-X tests: a picture of a made-up scene, a window whose picture
// box shows a picture, and a window on which shapes are drawn over a picture with the pointer.
// Test code only; each window is laid out by the test that uses it.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "picture_model/geometric_selection.h"
#include "picture_model/zan_picture.h"
#include "picture_ops/wrappers.h"
#include "platform/core/colors.h"
#include "platform/core/testing/test_bitmaps.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo::test {

// A counted 24-bit top-down picture of the size whose pixel (x, y) holds color(x, y); null
// when the section cannot be made.
template <class Color>
platform::HBITMAP Make_Scene_Bitmap(int width, int height, Color color) {
  return Count_New_Bitmap(platform::test::make_bitmap(width, height, color));
}

// Where the picture box sits in its window, in pixels, and the window's size.
struct Scene_Layout {
  std::string caption;
  int view_left, view_top, view_width, view_height;
  int window_width, window_height;
};

// A form whose picture box (scale in pixels, no border) shows `picture`, repainted when the
// box asks. Set_Up_Picture gives the picture its image, zoom and options once the box exists;
// Connect_View adds the test's own handlers to the box.
class Picture_Scene_Window : public platform::Form {
 public:
  Picture_Scene_Window(const char* name, Scene_Layout layout) : Form(name), layout_(std::move(layout)) {}
  platform::Ctl<platform::PictureBox> View_Picture;
  zanPicture picture;

  void create_controls() override {
    set_Caption(layout_.caption);
    View_Picture = add<platform::PictureBox>(*this, "View_Picture");
    View_Picture->set_BorderStyle(0);
    View_Picture->set_ScaleMode(platform::vbPixels);
    View_Picture->Move(layout_.view_left * 15.0f, layout_.view_top * 15.0f,
                       layout_.view_width * 15.0f, layout_.view_height * 15.0f);
    View_Picture->Paint.connect([this] { Paint_View(); });
    Connect_View();
  }
  void Form_Load() override {
    Move(0, 0, layout_.window_width * 15.0f, layout_.window_height * 15.0f);
    picture.set_hWnd(View_Picture->hWnd());
    picture.Move(0, 0, layout_.view_width, layout_.view_height);
    Set_Up_Picture();
  }
  // What the box shows at (x, y).
  platform::COLORREF Shown(int x, int y) { return platform::test::backing_pixel(*View_Picture, x, y); }
  QWidget* View() { return View_Picture->surface(); }

 protected:
  virtual void Paint_View() { picture.Refresh(Default_Layer_ID); }
  virtual void Connect_View() {}
  virtual void Set_Up_Picture() = 0;

 private:
  Scene_Layout layout_;
};

// A 400 x 300 picture at zoom 1 filling a 400 x 300 box, over which shapes are drawn: every
// shape made stays drawn on the box, and the newest one takes the box's mouse events in image
// units, as the editing view forwards them.
class Shape_Scene_Window : public Picture_Scene_Window {
 public:
  // `image` makes the picture shown (owned by the picture); `caption` names the window.
  Shape_Scene_Window(std::string caption, std::function<platform::HBITMAP()> image)
      : Picture_Scene_Window("Shape_Scene_Window", {std::move(caption), 0, 0, 400, 300, 430, 360}),
        image_(std::move(image)) {}
  std::vector<std::unique_ptr<zanGeometricSelection>> shapes;
  // Off: the shapes are set by code only, and a stray pointer over the box changes none.
  bool forward_mouse = true;

  // A new shape of the kind on the picture; the earlier ones stay drawn.
  zanGeometricSelection& Add(std::int32_t shape) {
    shapes.push_back(std::make_unique<zanGeometricSelection>());
    zanGeometricSelection& s = *shapes.back();
    s.set_SelectionPicture(&picture);
    s.set_SelectionShape(shape);
    return s;
  }
  zanGeometricSelection& Current() { return *shapes.back(); }

 protected:
  void Paint_View() override {
    picture.Refresh(Default_Layer_ID);
    for (auto& s : shapes) {
      s->SelectionObscured();
      s->DrawSelection(nullptr);
    }
  }
  void Connect_View() override {
    using Mouse = bool (zanGeometricSelection::*)(std::int16_t, std::int16_t, float, float);
    const auto forward = [this](Mouse member) {
      return [this, member](int button, int shift, float x, float y) {
        if (!forward_mouse || shapes.empty()) return;
        (Current().*member)(static_cast<std::int16_t>(button), static_cast<std::int16_t>(shift),
                            picture.ImageX(x), picture.ImageY(y));
      };
    };
    View_Picture->MouseDown.connect(forward(&zanGeometricSelection::MouseDown));
    View_Picture->MouseMove.connect(forward(&zanGeometricSelection::MouseMove));
    View_Picture->MouseUp.connect(forward(&zanGeometricSelection::MouseUp));
    View_Picture->DblClick.connect([this] {
      if (forward_mouse && !shapes.empty()) Current().DblClick();
    });
  }
  void Set_Up_Picture() override {
    picture.set_PictureOwnsHandles(true);
    picture.set_ImageHandle(Image_Layer_ID, image_());
    picture.set_ZoomRatio(1.0f);
    picture.set_ZoomLeft(0);
    picture.set_ZoomTop(0);
    picture.set_Visible(true);
  }

 private:
  std::function<platform::HBITMAP()> image_;
};

}  // namespace korvo::test
