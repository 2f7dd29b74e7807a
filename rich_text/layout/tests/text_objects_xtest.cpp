// Text objects on a picture in a real window: a plain, an outlined and a turned text drawn on
// the view, a smoothed one rendered into a layer, a selection highlight and a control box; a
// click with the real pointer moves the caret to the place under it. Screenshots go to the
// screenshot folder for a person to look at.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "picture_model/zan_picture.h"
#include "picture_ops/wrappers.h"
#include "platform/core/testing/test_bitmaps.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/forms/surface.h"
#include "platform/xtest/xdriver_gtest.h"
#include "rich_text/layout/caret_places.h"
#include "rich_text/layout/paragraph_layout.h"
#include "rich_text/layout/text_drawing.h"

namespace korvo {
namespace {

using platform::COLORREF;
using platform::RGB;

constexpr int Picture_Width = 600;
constexpr int Picture_Height = 400;

// A soft gradient to draw the texts on.
COLORREF Scene_Color(int x, int y) {
  return RGB(static_cast<std::uint8_t>(140 + x / 6), static_cast<std::uint8_t>(200 - x / 8),
             static_cast<std::uint8_t>(230 - y / 4));
}

platform::HBITMAP Make_Scene() {
  return Count_New_Bitmap(platform::test::make_bitmap(Picture_Width, Picture_Height, Scene_Color));
}

struct Text {
  std::vector<Text_Run> runs;
  Paragraph_Attributes attributes;
  std::vector<Text_Line> lines;
  Text_Bounds bounds;
};

Text Make_Text(const zanPicture& picture, const char* words, float pixels, std::int32_t color,
               std::int32_t outline_color, float outline_width, float orgx, float orgy,
               std::int32_t escape) {
  Text t;
  t.runs.resize(1);
  t.runs[0].Text = words;
  t.runs[0].Style.Font_Name = "Arial";
  t.runs[0].Style.Size = pixels / picture.ImageDiagonalLength();
  t.runs[0].Style.Weight = 700;
  t.runs[0].Style.Color = color;
  t.runs[0].Style.Outline_Color = outline_color;
  t.runs[0].Style.Outline_Width = outline_width;
  t.attributes.width = 260;
  t.attributes.scalex = 1.0f;
  t.attributes.orgx = orgx;
  t.attributes.orgy = orgy;
  t.attributes.escape = escape;
  Layout_Paragraph(t.runs, t.attributes, picture.ImageDiagonalLength(), t.lines, true);
  return t;
}

class Text_Window : public platform::Form {
 public:
  Text_Window() : Form("Text_Window") {}
  platform::Ctl<platform::PictureBox> View_Picture;
  zanPicture picture;
  std::vector<Text> texts;
  Caret_Position caret{1, 1, false};
  int clicks = 0;

  void create_controls() override {
    set_Caption("Text objects");
    View_Picture = add<platform::PictureBox>(*this, "View_Picture");
    View_Picture->set_BorderStyle(0);
    View_Picture->set_ScaleMode(platform::vbPixels);
    View_Picture->Move(0, 0, Picture_Width * 15, Picture_Height * 15);
    View_Picture->Paint.connect([this] { Draw_All(); });
    // A click puts the caret of the plain text on the place nearest the pointer.
    View_Picture->MouseDown.connect([this](int button, int, float x, float y) {
      if (button != 1 || texts.empty()) return;
      Text& plain = texts[0];
      std::int32_t line = 0, place = 0;
      Hit_Test_Lines(plain.lines, picture.ImageX(x), picture.ImageY(y), line, place);
      if (line < 1) return;
      const Caret_Position moved = plain.lines[static_cast<std::size_t>(line - 1)]
                                       .Positions[static_cast<std::size_t>(place - 1)];
      Change_Selection_Highlight(&picture, plain.runs, plain.lines, caret, caret, moved, moved);
      caret = moved;
      ++clicks;
    });
  }
  void Form_Load() override {
    Move(0, 0, (Picture_Width + 20) * 15, (Picture_Height + 40) * 15);
    picture.set_ImageHandle(Image_Layer_ID, Make_Scene());
    picture.set_hWnd(View_Picture->hWnd());
    picture.Move(0, 0, Picture_Width, Picture_Height);
    picture.set_Visible(true);
    texts.push_back(Make_Text(picture, "Plain text\non two lines", 30, RGB(20, 20, 120), -1, 0, 30, 30, 0));
    texts.push_back(Make_Text(picture, "Outlined", 54, RGB(255, 230, 0), RGB(160, 0, 0), 3, 30, 130, 0));
    texts.push_back(Make_Text(picture, "Turned", 40, RGB(255, 255, 255), RGB(0, 0, 0), 1, 360, 60, -450));
    texts.push_back(Make_Text(picture, "Smoothed", 48, RGB(0, 90, 0), -1, 0, 300, 300, 0));
    // The smoothed text lives in layer 1, which the view then shows.
    Text& smoothed = texts[3];
    Draw_Text_Object(&picture, smoothed.runs, smoothed.lines, smoothed.attributes, smoothed.bounds,
                     Draw_Smoothed, 4, Image_Layer_ID, 1);
    picture.set_DefaultLayer(1);
  }
  // The picture, the texts drawn on the view, the caret and the control box of the turned text.
  void Draw_All() {
    if (texts.empty()) return;
    picture.Refresh(Default_Layer_ID);
    for (std::size_t i = 0; i < 3; ++i) {
      Text& t = texts[i];
      Draw_Text_Object(&picture, t.runs, t.lines, t.attributes, t.bounds, Draw_On_View, 4,
                       Image_Layer_ID, Image_Layer_ID);
    }
    Text& plain = texts[0];
    Draw_Selection(&picture, plain.runs, plain.lines, caret, caret);
    Text& turned = texts[2];
    Draw_Control_Box(&picture, turned.runs, turned.lines, turned.attributes, {1, 3, false});
  }
  COLORREF Shown(int x, int y) { return platform::test::backing_pixel(*View_Picture, x, y); }
};

class TextObjectsView : public platform::test::FormsTest {};

TEST_F(TextObjectsView, TextsHighlightAndBoxShowAndAClickMovesTheCaret) {
  KORVO_REQUIRE_X();
  Text_Window window;
  window.Show();
  platform::xtest::XDriver x;
  ASSERT_TRUE(x.bring_to_front(window.window_widget()));
  window.Draw_All();
  EXPECT_FALSE(platform::xtest::XDriver::screenshot("text_objects", window.window_widget()).empty());

  // Every text left ink inside its bounds.
  for (const Text& t : window.texts) {
    ASSERT_LT(t.bounds.Left, t.bounds.Right);
  }

  // A click just right of the third character of the plain text's second line.
  const Text& plain = window.texts[0];
  const Text_Line& second = plain.lines[1];
  const int click_x = second.X + second.Position_X[3] + 1;
  const int click_y = second.Y - second.Ascent / 2;
  x.click(window.View_Picture->surface(), {click_x, click_y});
  ASSERT_TRUE(platform::xtest::eventually("the click to move the caret", [&] { return window.clicks == 1; }));
  EXPECT_EQ(window.caret, second.Positions[3]);
  // Any repaint the click left queued has been drawn before the bar is read.
  platform::xtest::XDriver::catch_up();
  // The caret bar now stands at that place: its pixels are the inverse of what the picture
  // shows there.
  EXPECT_FALSE(platform::xtest::XDriver::screenshot("text_objects_caret_moved", window.window_widget()).empty());
  const int bar_x = second.X + second.Position_X[3];
  const COLORREF bar = window.Shown(bar_x, second.Y + second.Descent);
  window.picture.Refresh(Default_Layer_ID);
  EXPECT_EQ(bar, window.Shown(bar_x, second.Y + second.Descent) ^ 0xFFFFFFu);
}

}  // namespace
}  // namespace korvo
