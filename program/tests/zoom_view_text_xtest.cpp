// The Zoom View's text mode on a real X server, opened from Edit › "Text Selected..." with real
// clicks and used with the real pointer and keys: a frame dragged on the photo and text typed,
// bold and a size dragged on the slider, a border colour sampled from the photo, a second
// object in another style, Commit; Page Down answered Yes and Page Up brings both objects back
// to edit; Commit again and Save answered Yes writes the text into the photo's file. A
// selection of two colours shows the font colour sample crossed, inside its own box on the
// screen. Screenshots go to the screenshot folder for a person to look at.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>
#include <QScreen>
#include <gtest/gtest.h>

#include "main_window/saving/saving_commands.h"
#include "main_window/testing/bitmap_pixels.h"
#include "picture_ops/wrappers.h"
#include "platform/xtest/message_box_answer.h"
#include "program/tests/zoom_view_x_fixture.h"
#include "rich_text/object/rich_edit.h"
#include "rich_text/rtf_writer.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

class TextOnX : public testing::Zoom_View_On_X {
 protected:
  ~TextOnX() override {
    // Nothing of the test's own is to be asked about at the end.
    if (windows_ && Zoom().Loaded()) Zoom().Text_Committed = false;
  }
  zanZoom& View() { return *Zoom().Zoom_View_zanZoom; }
  // Edit › "Text Selected..." with real clicks on the first two pictures, the window brought to
  // the front.
  void Open_Text_Selected() {
    form().List().Set_Index_Selected(1, true);
    form().List().Set_Index_Selected(2, true);
    form().Update_Picture_Status();
    QMenuBar* bar = form().window_widget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QMenu* edit = x_.open_menu(bar, form().find_menu("Edit_Menu")->action());
    ASSERT_NE(edit, nullptr);
    x_.choose(edit, form().Menu_Item("Edit_Menu_Item", 104)->action());
    ASSERT_TRUE(eventually("the text mode shown", [&] { return Shown(Zoom()); }));
    ASSERT_TRUE(x_.bring_to_front(Zoom().window_widget()));
  }
  QPoint On_View(float x, float y) {
    return {static_cast<int>(View().ControlX(x)), static_cast<int>(View().ControlY(y))};
  }
  void Press(zanButtonPanel& panel, std::int32_t id) {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    panel.Get_Button_Rectangle(id, left, top, right, bottom);
    x_.click(panel.surface(), {(left + right) / 2, (top + bottom) / 2});
  }
  // A frame dragged on the photo: a new object to type in.
  bool Drag_Frame(float x1, float y1, float x2, float y2) {
    const std::int32_t before = View().Text_Object_Count();
    x_.drag(View().surface(), On_View(x1, y1), On_View(x2, y2));
    return eventually("a new object to type in", [&] {
      return View().Text_Object_Count() == before + 1 && View().zanZoomView_RichEdit() != nullptr;
    });
  }
  bool Type(const std::string& text) {
    x_.type(text);
    return eventually("the text typed", [&] { return Edited_Text() == text; });
  }
  std::string Edited_Text() {
    const zanRichEdit* object = View().zanZoomView_RichEdit();
    return object ? Runs_Plain_Text(object->State().Runs) : "";
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (std::int32_t i = 1; i <= View().Text_Object_Count(); ++i) {
      if (const zanRichEdit* object = View().Text_Object_Entry(i)) {
        texts.push_back(Runs_Plain_Text(object->State().Runs));
      }
    }
    return texts;
  }
};

TEST_F(TextOnX, TextPlacedWithRealKeysComesBackEditableAndIsSavedIntoThePhoto) {
  KORVO_REQUIRE_X();
  Open_Three("text", "c.jpg", Image_Type_JPEG);
  const auto saving = std::make_unique<Saving_Commands>(commands_, form());
  Register_Windows();
  ASSERT_NO_FATAL_FAILURE(Open_Text_Selected());
  ZoomView_Form& window = Zoom();
  EXPECT_EQ(window.Caption().rfind("Korvo Text", 0), 0u) << window.Caption();
  const std::vector<std::int32_t> original = testing::Bitmap_Pixels(window.Picture_Bitmap);

  // The first object: bold, its size dragged up on the slider.
  Press(*window.Font_Style_zanButtonPanel, 1);
  ASSERT_TRUE(eventually("bold down", [&] { return window.Selected_Font_Weight() == 700; }));
  zanSlider& size = *window.Font_Size_zanSlider;
  const platform::RECT thumb = size.ScrollBar().Thumb_Rect();
  const QPoint grip((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
  x_.drag(size.surface(), grip, grip + QPoint(12, 0));
  ASSERT_TRUE(eventually("a larger size", [&] { return size.Value() > 24; }));
  ASSERT_TRUE(Drag_Frame(8, 8, 150, 50));
  ASSERT_TRUE(Type("Korvo"));
  EXPECT_EQ(View().FontWeight(), 700);
  EXPECT_NEAR(View().FontSize(), static_cast<float>(size.Value() <= 96 ? size.Value() : 96 + 2 * (size.Value() - 96)), 0.01);

  // The border colour sampled from the photo with a real click, then back to placing text.
  Press(*window.Font_Outline_Color_Sample_zanButtonPanel, 1);
  ASSERT_TRUE(eventually("sampling", [&] { return View().ZoomViewAction() == 2; }));
  x_.click(View().surface(), On_View(140, 100));
  std::int32_t r = 0, g = 0, b = 0, h = 0, s = 0, v = 0;
  Compute_Area_Average_RGB_HSV(window.Picture_Bitmap, 140, 100, window.Selected_Average_Range(), r, g,
                               b, h, s, v);
  EXPECT_TRUE(eventually("the border colour sampled", [&] {
    return window.Outline_Color_RGB == std::array<std::int32_t, 3>{r, g, b};
  }));
  EXPECT_EQ(window.Font_Color_RGB, (std::array<std::int32_t, 3>{0, 0, 0}));
  Press(*window.Font_Outline_Color_Sample_zanButtonPanel, 1);
  ASSERT_TRUE(eventually("placing text again", [&] { return View().ZoomViewAction() == 14; }));

  // The second object in another style: italic, not bold, right aligned, with a border.
  ASSERT_TRUE(Drag_Frame(20, 70, 150, 110));
  Press(*window.Font_Style_zanButtonPanel, 1);
  Press(*window.Font_Style_zanButtonPanel, 2);
  Press(*window.Paragraph_Alignment_zanButtonPanel, 3);
  ASSERT_TRUE(eventually("the style chosen", [&] {
    return window.Selected_Font_Weight() == 400 && window.Selected_Font_Italic() == 1 &&
           window.Selected_Justification() == 1;
  }));
  window.Font_Outline_Pixels_zanSlider->set_Value(8);
  ASSERT_TRUE(Type("Text"));
  EXPECT_EQ(View().FontItalic(), 1);
  XDriver::screenshot("zoom_view_text_typed", window.window_widget());

  Click(*window.Text_Commit_Command);
  ASSERT_TRUE(eventually("committed", [&] { return window.Text_Committed && Texts().empty(); }));
  XDriver::screenshot("zoom_view_text_committed", window.window_widget());

  {
    platform::xtest::Real_Message_Boxes real_boxes;
    platform::xtest::Message_Box_Answer yes(x_, "Yes", "zoom_view_text_abandon_question");
    x_.key("Next");
    ASSERT_TRUE(eventually("the next picture", [&] { return window.Key_Index == 2; }));
    EXPECT_TRUE(yes.answered());
  }
  x_.key("Prior");
  ASSERT_TRUE(eventually("both objects back to edit", [&] {
    return window.Key_Index == 1 && Texts().size() == 2;
  }));
  std::vector<std::string> texts = Texts();
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"Korvo", "Text"}));
  XDriver::screenshot("zoom_view_text_recalled", window.window_widget());

  Click(*window.Text_Commit_Command);
  ASSERT_TRUE(eventually("committed again", [&] { return window.Text_Committed && Texts().empty(); }));
  {
    platform::xtest::Real_Message_Boxes real_boxes;
    platform::xtest::Message_Box_Answer yes(x_, "Yes", "zoom_view_text_save_question");
    Click(*window.Save_Command);
    EXPECT_TRUE(eventually("the question answered Yes", [&] { return yes.answered(); }));
    EXPECT_TRUE(eventually("saved", [&] { return !window.Text_Committed; }));
  }
  const std::vector<std::int32_t> written = testing::File_Pixels(folder_ + "a.jpg", Image_Type_JPEG);
  ASSERT_EQ(written.size(), original.size());
  // The text's dark strokes in its frame, beyond what JPEG changes.
  std::int32_t changed = 0;
  for (std::size_t i = 1; i < written.size(); ++i) {
    const auto channel = [](std::int32_t pixel, int shift) { return (pixel >> shift) & 255; };
    const int difference = std::abs(channel(written[i], 16) - channel(original[i], 16)) +
                           std::abs(channel(written[i], 8) - channel(original[i], 8)) +
                           std::abs(channel(written[i], 0) - channel(original[i], 0));
    if (difference > 120) ++changed;
  }
  EXPECT_GT(changed, 50) << "the text is in the file's pixels";
  XDriver::screenshot("zoom_view_text_saved", window.window_widget());
}

TEST_F(TextOnX, AMixedColourSelectionShowsTheFontSampleCrossedInsideItsOwnBox) {
  KORVO_REQUIRE_X();
  Open_Three("text", "c.jpg", Image_Type_JPEG);
  Register_Windows();
  ASSERT_NO_FATAL_FAILURE(Open_Text_Selected());
  ZoomView_Form& window = Zoom();
  const std::array<std::int32_t, 3> black{0, 0, 0};

  // "AB" typed in black, then "B" alone given a colour sampled from the photo.
  ASSERT_TRUE(Drag_Frame(8, 8, 150, 50));
  ASSERT_TRUE(Type("AB"));
  x_.key("shift+Left");
  Press(*window.Font_Color_Sample_zanButtonPanel, 1);
  ASSERT_TRUE(eventually("sampling", [&] { return View().ZoomViewAction() == 2; }));
  std::int32_t r = 0, g = 0, b = 0, h = 0, s = 0, v = 0;
  Compute_Area_Average_RGB_HSV(window.Picture_Bitmap, 140, 100, window.Selected_Average_Range(), r, g,
                               b, h, s, v);
  ASSERT_NE((std::array<std::int32_t, 3>{r, g, b}), black) << "the sampled point must not be black";
  x_.click(View().surface(), On_View(140, 100));
  ASSERT_TRUE(eventually("the font colour sampled", [&] {
    return window.Font_Color_RGB == std::array<std::int32_t, 3>{r, g, b};
  }));
  Press(*window.Font_Color_Sample_zanButtonPanel, 1);
  ASSERT_TRUE(eventually("placing text again", [&] { return View().ZoomViewAction() == 14; }));

  // Both letters selected: a selection of two colours leaves the sample transparent.
  x_.click(View().surface(), On_View(20, 20));
  x_.key("End");
  x_.key("shift+Home");
  platform::Label& sample = *window.Font_Color_Sample_Label;
  ASSERT_TRUE(eventually("the sample showing mixed colours", [&] { return sample.BackStyle() == 0; }));
  XDriver::screenshot("zoom_view_text_mixed_colours", window.window_widget());

  // What the screen shows around the sample's box: the lines run corner to corner inside it,
  // the box's inside off the diagonals is not drawn on, and nothing of them lies beyond it.
  const QRect box = sample.pixel_rect();
  ASSERT_GT(box.width(), 8);
  ASSERT_EQ(box.width(), box.height());
  const int margin = 4;
  XDriver::catch_up();
  const QPoint at = XDriver::to_screen(window.Text_Frame->surface(),
                                       box.topLeft() - QPoint(margin, margin));
  const QImage screen = QGuiApplication::primaryScreen()
                            ->grabWindow(0, at.x(), at.y(), box.width() + 2 * margin,
                                         box.height() + 2 * margin)
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
  const auto shown = [&](QPoint in_box) {
    return screen.pixel(in_box + QPoint(margin, margin)) & 0xFFFFFFu;
  };
  const int last = box.width() - 1, inset = 4;
  for (const QPoint p : {QPoint(inset, inset), QPoint(last - inset, inset), QPoint(last / 2, last / 2),
                         QPoint(inset, last - inset), QPoint(last - inset, last - inset)}) {
    EXPECT_EQ(shown(p), 0x000000u) << "on a diagonal at " << p.x() << "," << p.y();
  }
  for (const QPoint p : {QPoint(last / 2, inset), QPoint(inset, last / 2)}) {
    EXPECT_NE(shown(p), 0x000000u) << "off the diagonals at " << p.x() << "," << p.y();
  }
  for (const QPoint p : {QPoint(-2, -2), QPoint(last + 2, last + 2), QPoint(last + 2, -2),
                         QPoint(-2, last + 2)}) {
    EXPECT_NE(shown(p), 0x000000u) << "beyond the box at " << p.x() << "," << p.y();
  }
}

}  // namespace
}  // namespace korvo
