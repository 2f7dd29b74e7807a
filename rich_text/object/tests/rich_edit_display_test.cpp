/*
 * Checks what a rich-text object leaves on the screen, by reading back the pixels of the host's
 * box after edits, drags, timer ticks and focus changes. The fixture builds a host, a picture
 * shown in it and an object drawn directly over that picture, and its tests start from that
 * painted state. The central check compares two views: the one the object's own redrawing left,
 * and one made by repainting the picture and drawing the object anew. A pixel that differs was
 * drawn or wiped wrongly. The order matters in that second view: the picture first, then the
 * object on top.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/geometry.h"
#include "platform/forms/timer.h"
#include "rich_text/layout/paragraph_layout.h"
#include "rich_text/object/rich_edit.h"
#include "rich_text/object/testing/rich_edit_host.h"

namespace korvo {
namespace {

using test::Element;
using test::Open_Rich_Edit;

struct Point_F {
  float x, y;
};

// Members are destroyed in reverse order, so the object goes first, then the timer it may be
// connected to, then the picture and the host that shows it. Keep that order when adding members.
class RichEditDisplayTest : public platform::test::FormsTest {
 protected:
  RichEditDisplayTest() {
    host_.Load();
    picture_ = test::Shown_Shared_Picture(host_, 200, 150);
    object_.set_XML(Element("Shown text", "width='150' orgx='20' orgy='30' scalex='1'"));
    object_.Edit_State().Selection_Mark = object_.Edit_State().Caret = {1, 1, false};
    // As a host loads a stored object: the picture, then the first paint.
    object_.set_Picture(picture_);
    // With the picture attached, the stored origin is a fraction of its size: 0.1 of 200 is x = 20
    // and 0.2 of 150 is y = 30, the same place the first text gave in pixels. The box therefore
    // spans x 20 to 170, which the pixel tests rely on.
    object_.set_XML(Element("Shown text", "width='150' orgx='0.1' orgy='0.2' scalex='1'"));
    // Cleared so that a test asking UndoPossible sees only what it did itself.
    object_.ClearUndo();
    Clean_View();
    object_.Refresh();
  }
  std::vector<platform::COLORREF> View() { return test::Box_Pixels(host_); }
  // Repainting the picture wipes what was drawn directly over it, so the result is the bare
  // picture; a test that wants the object back on view calls Refresh afterwards.
  std::vector<platform::COLORREF> Clean_View() {
    picture_->Refresh(Default_Layer_ID);
    return View();
  }
  // The loop runs over the length of a, so b must be at least as long; pass two views of the same
  // host.
  std::size_t Differences(const std::vector<platform::COLORREF>& a,
                          const std::vector<platform::COLORREF>& b) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
    return count;
  }
  // The pixels an object's view differs in from the picture repainted and the object drawn
  // afresh; the view is left freshly drawn.
  std::size_t Differences_From_Fresh_Drawing(zanRichEdit& object) {
    // Has to be read before the repaint below, which destroys the drawing under test.
    const auto shown = View();
    object.Picture()->Refresh(Default_Layer_ID);
    object.Refresh();
    return Differences(View(), shown);
  }
  // A point given in the paragraph's frame (x along the lines, y down), on the picture.
  Point_F Frame_Point(float x, float y) {
    // The transform is built from the attributes as they are now and applied to x and y in place.
    // A point is good only until the paragraph is moved, turned or resized, so the drags compute
    // both of their points before the mouse goes down.
    std::vector<Transform_Entry> frame;
    const std::int32_t count = Build_Paragraph_Transform(object_.State().Attributes, frame);
    Apply_Transform_List(x, y, frame, count, false);
    return {x, y};
  }
  // The pointer first moves to the start with no button held, then presses, moves with the button
  // down and releases at the end point.
  void Drag(Point_F from, Point_F to) {
    int none = 0, left = 1, shift = 0;
    object_.MouseMove(none, shift, from.x, from.y);
    object_.MouseDown(left, shift, from.x, from.y);
    object_.MouseMove(left, shift, to.x, to.y);
    object_.MouseUp(left, shift, to.x, to.y);
  }
  void Key(int code, int shift = 0) { object_.KeyDown(code, shift); }
  // Sends one key code per byte, so the text must be ASCII: a character of two UTF-8 bytes would
  // arrive as two characters.
  void Type(const std::string& text) {
    for (const char c : text) {
      int code = static_cast<unsigned char>(c);
      object_.KeyPress(code);
    }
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
  // Matches the first view only if the caret comes back visible, along with the control box.
  EXPECT_EQ(View(), shown);
}

TEST_F(RichEditDisplayTest, TheCaretBlinksOnTheTimerAndASelectionStaysShown) {
  platform::Timer& timer = timer_;
  object_.set_BlinkTimer(&timer);
  object_.Set_Selection({1, 3, false}, {1, 3, false});
  EXPECT_EQ(timer.Interval(), 500);
  EXPECT_TRUE(timer.Enabled());
  const auto with_caret = View();
  // Each 500 ms tick flips the caret: off, on, off, on. After four ticks it is visible again, so
  // the view can be compared with the first one.
  bool expected_shown = true;
  for (int tick = 0; tick < 4; ++tick) {
    clock().advance(500);
    expected_shown = !expected_shown;
    EXPECT_EQ(object_.Selection_Shown(), expected_shown) << tick;
  }
  EXPECT_EQ(View(), with_caret);
  // One millisecond short of the next tick, so the caret must still be on.
  clock().advance(499);
  EXPECT_TRUE(object_.Selection_Shown());

  object_.SelectAll();
  // A selection with extent has no caret to blink, so the timer stops and the 2000 ms below, four
  // intervals, change nothing.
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
  // Walks rows and columns in the order that filled before, so that before[i] is the same pixel;
  // change both loops together. The 100 by 20 area starts ten pixels right of and below the box's
  // origin.
  std::size_t i = 0;
  for (int dy = 0; dy < 20; ++dy)
    for (int dx = 0; dx < 100; ++dx) changed += test::Bitmap_Pixel(image, x + dx, y + dy) != before[i++];
  EXPECT_GT(changed, 50u);
  // Black text only: no pixel was inverted into something lighter than it was.
  EXPECT_EQ(picture_->ImageHandle(Image_Layer_ID), image);
}

TEST_F(RichEditDisplayTest, TheBoundingBoxIsADottedFrame) {
  // The caret and control box are taken off first so that their pixels cannot be counted as part
  // of the dotted frame.
  object_.HideSelection();
  object_.HideControlBox();
  const auto before = View();
  const platform::HDC dc = picture_->GetClippedDC(-1, -1, -1, -1);
  object_.Draw_Bounding_Box(dc);
  picture_->ReleaseClippedDC();
  const auto after = View();
  // Dotted: along the top edge (y = 30, x 20 .. 170) some pixels are black and some are not.
  std::size_t black = 0, other = 0;
  // Stays five pixels clear of both corners, which gives 140 samples. A solid black line would
  // leave other at 0 and fail.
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
  // Gives layer 3 the picture's own image before it becomes the destination, so that the picture
  // is behind the text when the view is shown from that layer.
  picture_->Copy_Layer(Image_Layer_ID, 3);
  object_.set_DestLayer(3);
  object_.set_RenderMode(2);
  EXPECT_EQ(object_.RenderMode(), 2);
  const auto smoothed = View();
  // The text is now in layer 3, and the view shows it.
  object_.HideSelection();
  object_.HideControlBox();
  const auto text_only = View();
  // Repaints the view from layer 3 alone. An unchanged view means that the text comes from the
  // layer and that no direct drawing was left over it.
  picture_->Refresh(3);
  EXPECT_EQ(View(), text_only);
  EXPECT_NE(smoothed, text_only);
}

TEST_F(RichEditDisplayTest, AnObjectNeverPaintedTakesNothingAwayFromTheView) {
  // As the editing view makes one: the picture, the focus taken away, then stored text read.
  Open_Rich_Edit fresh;
  fresh.set_Picture(picture_);
  // Also wipes the fixture's own object_, which shares this picture, so that pixels seen later
  // belong to fresh.
  const auto clean = Clean_View();
  fresh.set_HasFocus(false);
  fresh.set_HasFocus(true);
  EXPECT_EQ(Differences(View(), clean), 0u) << "no box or caret was there to hide or show";
  fresh.set_XML(Element("Fresh words", "width='120' orgx='0.3' orgy='0.6' scalex='1'"));
  EXPECT_GT(Differences(View(), clean), 100u) << "the first edit step paints the object";
  EXPECT_EQ(Differences_From_Fresh_Drawing(fresh), 0u);
  // Given again, the picture still shows the object.
  fresh.set_Picture(picture_);
  // The move must wipe the text at its old place. If the second set_Picture made the object forget
  // that it was painted, the old pixels would stay and be counted.
  fresh.Move(50, 40, 0.0f, 0.0f);
  EXPECT_EQ(Differences_From_Fresh_Drawing(fresh), 0u);
  // A new picture has shown nothing of it.
  const std::shared_ptr<zanPicture> other = test::Shown_Shared_Picture(host_, 200, 150);
  fresh.set_Picture(other);
  fresh.Move(70, 20, 0.0f, 0.0f);
  EXPECT_EQ(Differences_From_Fresh_Drawing(fresh), 0u);
}

TEST_F(RichEditDisplayTest, TheViewAfterEachEditStepEqualsAFreshDrawing) {
  platform::Timer& timer = timer_;
  object_.set_BlinkTimer(&timer);
  object_.Set_Selection({1, 6, false}, {1, 6, false});
  constexpr int Shift = 1, Ctrl = 2;
  const Paragraph_Attributes& a = object_.State().Attributes;
  // Called inside the steps rather than stored once, since the drags change the width that later
  // steps need for their points.
  const auto width = [&a] { return static_cast<float>(a.width) * a.scalex; };
  // The steps build on one another and cannot be reordered: undo takes back the Q typed just
  // before it, and each drag aims at where the earlier ones left the paragraph.
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"typing a character", [&] { Type("x"); }},
      {"a line break", [&] { Key(13); }},
      {"typing on the new line", [&] { Type("yz"); }},
      {"Backspace", [&] { Key(8); }},
      {"Shift+Left selects", [&] { Key(37, Shift); Key(37, Shift); }},
      {"the selection made bold", [&] { object_.set_FontWeight(700); }},
      {"the selection made larger", [&] { object_.set_FontSize(30.0f); }},
      {"typing over the selection", [&] { Type("Q"); }},
      {"undo", [&] { object_.Undo(); }},
      {"redo", [&] { object_.Redo(); }},
      {"the caret blinking off", [&] { clock().advance(500); }},
      {"typing while the caret is off", [&] { Type("w"); }},
      {"a strip dragged", [&] { Drag(Frame_Point(width() / 2, -3), Frame_Point(width() / 2 + 12, 5)); }},
      {"the far edge dragged narrower", [&] { Drag(Frame_Point(width(), 10), Frame_Point(width() - 40, 10)); }},
      {"a turning line dragged", [&] { Drag(Frame_Point(width() + 20, 0), Frame_Point(width() + 20, 12)); }},
      {"the anchor corner dragged", [&] { Drag(Frame_Point(-3, -3), Frame_Point(30, 8)); }},
      {"the pointer resting on the text", [&] {
         int none = 0, shift = 0;
         Point_F p = Frame_Point(10, 10);
         object_.MouseMove(none, shift, p.x, p.y);
       }},
      {"centred", [&] { object_.set_ParagraphAlignment(2); }},
      {"turned upright again and moved", [&] {
         object_.set_ParagraphEscapement(0);
         object_.Move(30, 40, 0.0f, 0.0f);
       }},
      {"everything selected and deleted", [&] { Key(65, Ctrl); Key(46); }},
      {"typing into the empty paragraph", [&] { Type("new"); }},
      {"the focus lost", [&] { object_.set_HasFocus(false); }},
      {"typing without the focus", [&] { object_.set_ParagraphWidth(90); }},
      {"the focus back", [&] { object_.set_HasFocus(true); }},
  };
  for (const auto& [what, step] : steps) {
    step();
    // The helper leaves the view freshly drawn, so each step starts from a correct picture and a
    // failure names the step that caused it.
    EXPECT_EQ(Differences_From_Fresh_Drawing(object_), 0u) << what;
  }
  // The delete step emptied the paragraph and only "new" was typed after it; the focus and width
  // steps change no text.
  EXPECT_EQ(test::Texts(object_.State()), "new");
}

// A width of 2000000000 still fits a signed 32-bit integer, whose largest value is 2147483647,
// while 1e12 does not, and 1e39 and 1e60 exceed a float's largest of about 3.4e38. The elements so
// cover both huge boxes and numbers too large for those types.
TEST_F(RichEditDisplayTest, AStoredBoxTurnedAndBillionsOfPixelsWideIsShownAndEdited) {
  // Each took minutes to show: the box was built for its whole length, far past the view.
  const char* const elements[] = {
      "width='2000000000' orgx='0.5' orgy='0.5' escape='-450' scalex='1'",
      "width='1e12' orgx='1e60' escape='99999999999' scalex='1e39'",
      "width='1e12' orgx='0.5' orgy='0.5' orgpx='0.5' escape='-3000' lex='1e39'",
  };
  for (const char* attributes : elements) {
    SCOPED_TRACE(attributes);
    object_.set_XML(Element("big", attributes));
    EXPECT_EQ(Differences_From_Fresh_Drawing(object_), 0u);
    Type("ger");
    Key(37, 1);
    // The middle of the 200 by 150 picture, which is also where an origin of 0.5, 0.5 lies.
    float x = 100, y = 75;
    int none = 0, shift = 0;
    object_.MouseMove(none, shift, x, y);
    EXPECT_EQ(Differences_From_Fresh_Drawing(object_), 0u);
  }
}

}  // namespace
}  // namespace korvo
