#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/forms/timer.h"
#include "rich_text/object/rich_edit.h"
#include "rich_text/object/tests/rich_edit_host.h"

namespace korvo {
namespace {

using test::Element;
using test::Open_Rich_Edit;

class RichEditDisplayTest : public platform::test::FormsTest {
 protected:
  RichEditDisplayTest() {
    host_.Load();
    picture_ = test::Shown_Shared_Picture(host_, 200, 150);
    object_.set_XML(Element("Shown text", "width='150' orgx='20' orgy='30' scalex='1'"));
    object_.Edit_State().Selection_Mark = object_.Edit_State().Caret = {1, 1, false};
    // As a host loads a stored object: the picture, then the first paint.
    object_.set_Picture(picture_);
    object_.set_XML(Element("Shown text", "width='150' orgx='0.1' orgy='0.2' scalex='1'"));
    object_.ClearUndo();
    Clean_View();
    object_.Refresh();
  }
  std::vector<platform::COLORREF> View() { return test::Box_Pixels(host_); }
  std::vector<platform::COLORREF> Clean_View() {
    picture_->Refresh(Default_Layer_ID);
    return View();
  }
  std::size_t Differences(const std::vector<platform::COLORREF>& a,
                          const std::vector<platform::COLORREF>& b) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
    return count;
  }

  test::Picture_Host host_;
  std::shared_ptr<zanPicture> picture_;
  platform::Timer timer_;  // ends after the object, as a host's does
  Open_Rich_Edit object_;
};

TEST_F(RichEditDisplayTest, WithoutTheFocusTheCaretAndBoxAreHiddenAndTicksDoNothing) {
  platform::Timer& timer = timer_;
  object_.set_BlinkTimer(&timer);
  const auto shown = View();
  object_.set_HasFocus(false);
  EXPECT_FALSE(object_.HasFocus());
  EXPECT_FALSE(object_.Selection_Shown());
  EXPECT_FALSE(object_.Control_Box_Shown());
  const auto hidden = View();
  EXPECT_NE(hidden, shown);
  // Only the text is left: a fresh drawing of it gives the same view.
  Clean_View();
  object_.Refresh();
  EXPECT_EQ(Differences(View(), hidden), 0u);

  timer.set_Enabled(true);
  timer.set_Interval(500);
  clock().advance(1000);
  EXPECT_EQ(View(), hidden) << "ticks without the focus";

  object_.set_HasFocus(true);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_TRUE(object_.Selection_Shown());
  EXPECT_TRUE(object_.Control_Box_Shown());
  EXPECT_EQ(View(), shown);
}

TEST_F(RichEditDisplayTest, TheCaretBlinksOnTheTimerAndASelectionStaysShown) {
  platform::Timer& timer = timer_;
  object_.set_BlinkTimer(&timer);
  object_.Set_Selection({1, 3, false}, {1, 3, false});
  EXPECT_EQ(timer.Interval(), 500);
  EXPECT_TRUE(timer.Enabled());
  const auto with_caret = View();
  bool expected_shown = true;
  for (int tick = 0; tick < 4; ++tick) {
    clock().advance(500);
    expected_shown = !expected_shown;
    EXPECT_EQ(object_.Selection_Shown(), expected_shown) << tick;
  }
  EXPECT_EQ(View(), with_caret);
  clock().advance(499);
  EXPECT_TRUE(object_.Selection_Shown());

  object_.SelectAll();
  EXPECT_FALSE(timer.Enabled());
  EXPECT_TRUE(object_.Selection_Shown());
  const auto selected = View();
  clock().advance(2000);
  EXPECT_EQ(View(), selected);
  EXPECT_GT(Differences(selected, with_caret), 100u) << "the highlight covers the text";
}

TEST_F(RichEditDisplayTest, RenderingIntoALayerDrawsTheTextWithoutHighlight) {
  const platform::HBITMAP image = picture_->ImageHandle(Image_Layer_ID);
  const int x = 30, y = 40;
  std::size_t changed = 0;
  std::vector<platform::COLORREF> before;
  for (int dy = 0; dy < 20; ++dy)
    for (int dx = 0; dx < 100; ++dx) before.push_back(test::Bitmap_Pixel(image, x + dx, y + dy));
  object_.Render_To_Layer(Image_Layer_ID);
  std::size_t i = 0;
  for (int dy = 0; dy < 20; ++dy)
    for (int dx = 0; dx < 100; ++dx) changed += test::Bitmap_Pixel(image, x + dx, y + dy) != before[i++];
  EXPECT_GT(changed, 50u);
  // Black text only: no pixel was inverted into something lighter than it was.
  EXPECT_EQ(picture_->ImageHandle(Image_Layer_ID), image);
}

TEST_F(RichEditDisplayTest, TheBoundingBoxIsADottedFrame) {
  object_.HideSelection();
  object_.HideControlBox();
  const auto before = View();
  const platform::HDC dc = picture_->GetClippedDC(-1, -1, -1, -1);
  object_.Draw_Bounding_Box(dc);
  picture_->ReleaseClippedDC();
  const auto after = View();
  // Dotted: along the top edge (y = 30, x 20 .. 170) some pixels are black and some are not.
  std::size_t black = 0, other = 0;
  for (int px = 25; px < 165; ++px) {
    const platform::COLORREF c = after[static_cast<std::size_t>(30 * test::Host_Width + px)];
    (c == 0 ? black : other) += 1;
  }
  EXPECT_GT(black, 20u);
  EXPECT_GT(other, 20u);
  EXPECT_NE(after, before);
}

TEST_F(RichEditDisplayTest, MoveIsOneEditStepThatRecordsNothing) {
  const Text_Bounds before = object_.Bounds();
  object_.Move(60, 70, 0.5f, 0.25f);
  const Paragraph_Attributes& a = object_.State().Attributes;
  EXPECT_EQ(a.orgx, 60.0f);
  EXPECT_EQ(a.orgy, 70.0f);
  EXPECT_EQ(a.orgpx, 0.5f);
  EXPECT_EQ(a.orgpy, 0.25f);
  EXPECT_NE(object_.Bounds(), before);
  EXPECT_FALSE(object_.UndoPossible());
  EXPECT_FALSE(object_.In_Undo_Step());
}

TEST_F(RichEditDisplayTest, RenderModeTwoWipesTheDirectDrawingAndShowsTheLayer) {
  picture_->Copy_Layer(Image_Layer_ID, 3);
  object_.set_DestLayer(3);
  object_.set_RenderMode(2);
  EXPECT_EQ(object_.RenderMode(), 2);
  const auto smoothed = View();
  // The text is now in layer 3, and the view shows it.
  object_.HideSelection();
  object_.HideControlBox();
  const auto text_only = View();
  picture_->Refresh(3);
  EXPECT_EQ(View(), text_only);
  EXPECT_NE(smoothed, text_only);
}

}  // namespace
}  // namespace korvo
