// A person edits a text object on a picture in a real window: the picture box forwards its own
// mouse and key events to the object in picture coordinates, as the editing view does. They
// click into the paragraph, type two lines, select a word with Shift and the arrow keys, make
// it bold, and turn the paragraph by its turning handle; the screenshots show the text, the
// highlight and the control box where they belong.
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/geometry.h"
#include "picture_model/testing/picture_host.h"
#include "picture_model/zan_picture.h"
#include "platform/core/colors.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/surface.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/forms/timer.h"
#include "platform/xtest/xdriver_gtest.h"
#include "rich_text/layout/paragraph_layout.h"
#include "rich_text/object/rich_edit.h"
#include "rich_text/rtf_writer.h"
#include "rich_text/text_model.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

constexpr int View_Width = 560;
constexpr int View_Height = 380;

class Editing_Window : public platform::Form {
 public:
  Editing_Window() : Form("Editing_Window") {}
  platform::Ctl<platform::PictureBox> View_Picture;
  std::shared_ptr<zanPicture> picture = std::make_shared<zanPicture>();
  platform::Timer blink;  // ends after the object, as the editing view's does
  zanRichEdit text;

  void create_controls() override {
    set_Caption("Editing a text object");
    View_Picture = add<platform::PictureBox>(*this, "View_Picture");
    View_Picture->set_BorderStyle(0);
    View_Picture->set_ScaleMode(platform::vbPixels);
    View_Picture->Move(0, 0, View_Width * 15, View_Height * 15);
    View_Picture->Paint.connect([this] {
      picture->Refresh(Default_Layer_ID);
      text.Refresh();
    });
    View_Picture->MouseDown.connect([this](int button, int shift, float x, float y) {
      float image_x = picture->ImageX(x), image_y = picture->ImageY(y);
      text.MouseDown(button, shift, image_x, image_y);
    });
    View_Picture->MouseMove.connect([this](int button, int shift, float x, float y) {
      float image_x = picture->ImageX(x), image_y = picture->ImageY(y);
      text.MouseMove(button, shift, image_x, image_y);
    });
    View_Picture->MouseUp.connect([this](int button, int shift, float x, float y) {
      float image_x = picture->ImageX(x), image_y = picture->ImageY(y);
      text.MouseUp(button, shift, image_x, image_y);
    });
    View_Picture->KeyDown.connect([this](int& code, int shift) { text.KeyDown(code, shift); });
    View_Picture->KeyPress.connect([this](int& ascii) { text.KeyPress(ascii); });
  }
  void Form_Load() override {
    Move(0, 0, (View_Width + 20) * 15, (View_Height + 40) * 15);
    picture->set_PictureOwnsHandles(true);
    picture->set_ImageHandle(Image_Layer_ID, test::Make_Pattern_Bitmap(View_Width, View_Height));
    picture->set_hWnd(View_Picture->hWnd());
    picture->Move(0, 0, View_Width, View_Height);
    picture->set_ZoomRatio(1.0f);
    picture->set_ZoomLeft(0);
    picture->set_ZoomTop(0);
    picture->set_Visible(true);
    // As the editing view makes a text object from a frame dragged at (80, 90) to (400, ...).
    text.set_Picture(picture);
    text.set_BlinkTimer(&blink);
    text.set_HasFocus(false);
    text.set_ParagraphWidth(320);
    text.Move(80, 90, 0.0f, 0.0f);
    text.set_FontName("Liberation Sans");
    text.set_FontSize(34.0f);
    text.set_FontColor(platform::RGB(20, 30, 110));
    text.set_FontWeight(400);
    text.set_OutlineColor(-1);
    text.set_RenderMode(1);
    text.ClearUndo();
    text.set_HasFocus(true);
  }

  // A point of the paragraph's frame (x along the lines, y down) in the box's pixels.
  QPoint On_View(float x, float y) const {
    std::vector<Transform_Entry> frame;
    const std::int32_t count = Build_Paragraph_Transform(text.State().Attributes, frame);
    Apply_Transform_List(x, y, frame, count, false);
    return {static_cast<int>(picture->ControlX(x)), static_cast<int>(picture->ControlY(y))};
  }
  std::vector<platform::COLORREF> Shown() {
    std::vector<platform::COLORREF> pixels;
    for (int y = 0; y < View_Height; ++y)
      for (int x = 0; x < View_Width; ++x)
        pixels.push_back(platform::test::backing_pixel(*View_Picture, x, y));
    return pixels;
  }
};

class RichEditView : public platform::test::FormsTest {};

TEST_F(RichEditView, APersonTypesSelectsWithShiftArrowsAndTurnsTheParagraph) {
  KORVO_REQUIRE_X();
  Editing_Window window;
  window.Show();
  XDriver x;
  ASSERT_TRUE(x.bring_to_front(window.window_widget()));
  QWidget* view = window.View_Picture->surface();

  // A click into the paragraph gives the box the keys.
  x.click(view, window.On_View(40, 10));
  ASSERT_TRUE(eventually("the paragraph to take the keys",
                         [&] { return window.text.State().Attributes.Active_Element == 1; }));
  x.type("Hello there");
  x.key("Return");
  x.type("second line");
  ASSERT_TRUE(eventually("the two typed lines", [&] {
    return Runs_Plain_Text(window.text.State().Runs) == "Hello there\rsecond line";
  }));
  EXPECT_EQ(window.text.State().Line_Count(), 2);

  for (int i = 0; i < 4; ++i) x.key("shift+Left");
  ASSERT_TRUE(eventually("\"line\" selected with Shift+Left",
                         [&] { return Get_Selected_Text(window.text.State()) == "line"; }));
  // The font panel makes the selection bold.
  window.text.set_FontWeight(700);
  const std::vector<Text_Run>& runs = window.text.State().Runs;
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].Text, "line");
  EXPECT_EQ(runs[1].Style.Weight, 700);
  EXPECT_EQ(Get_Selected_Text(window.text.State()), "line");
  EXPECT_FALSE(XDriver::screenshot("rich_edit_typed", window.window_widget()).empty());

  // The horizontal turning line runs on from the anchor past the frame; dragged down, the
  // paragraph turns about its anchor.
  const float width = static_cast<float>(window.text.State().Attributes.width);
  const QPoint handle = window.On_View(width + 60, 0);
  x.move(view, handle);
  ASSERT_TRUE(eventually("the turning line under the pointer",
                         [&] { return window.text.State().Attributes.Active_Element == 10; }));
  x.drag(view, handle, handle + QPoint(0, 110));
  ASSERT_TRUE(eventually("the turn's undo step closed",
                         [&] { return window.text.UndoPossible() && !window.text.In_Undo_Step(); }));
  const std::int32_t turned = window.text.State().Attributes.escape;
  // Escapements count in tenths of a degree, counter-clockwise: the drag turned it clockwise.
  const double expected = -std::atan2(110.0, width + 60.0) * 1800.0 / std::numbers::pi;
  EXPECT_NEAR(turned, expected, 10.0);
  EXPECT_EQ(Get_Selected_Text(window.text.State()), "line");
  EXPECT_FALSE(XDriver::screenshot("rich_edit_turned", window.window_widget()).empty());

  // What the person sees is what a fresh drawing of the object gives.
  XDriver::catch_up();
  const auto seen = window.Shown();
  window.picture->Refresh(Default_Layer_ID);
  window.text.Refresh();
  EXPECT_EQ(window.Shown(), seen);

  // The whole turn is one undo step.
  x.key("ctrl+z");
  ASSERT_TRUE(eventually("the turn undone", [&] { return window.text.State().Attributes.escape == 0; }));
  EXPECT_EQ(Runs_Plain_Text(window.text.State().Runs), "Hello there\rsecond line");
  x.key("ctrl+y");
  ASSERT_TRUE(eventually("the turn redone", [&] { return window.text.State().Attributes.escape == turned; }));
}

}  // namespace
}  // namespace korvo
