// Selecting pictures with the mouse on the thumbnail view of a test form: clicks through the
// platform with the Shift and Ctrl bits, the right button's popup answered by the script,
// hover captions, and the caption text itself.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/tests/thumbnail_test_form.h"
#include "main_window/thumbnail_mouse.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/gdi/objects.h"
#include "platform/runtime/rt_date.h"

namespace korvo {
namespace {

using platform::vbCtrlMask;
using platform::vbLeftButton;
using platform::vbRightButton;
using platform::vbShiftMask;

// Mouse events sent to the picture box of a shown form change the selection in the list, and the
// tests read the outcome back from the list, the host's log, the tooltip and the pixels of the
// box. The fixture fills the list by hand, so no picture file is needed. Select sets a starting
// selection directly and then empties the log, which leaves just the entries of the event under
// test. Two fields of the list carry state from one event to the next: Mouse_Down_Button between
// press and release, and Tooltip_Index between hovers.
class ThumbnailMouse : public platform::test::FormsTest {
 protected:
  // Eight records in memory (two rows of four fill the box), made without files.
  ThumbnailMouse() {
    // Show has to come first, since the view is null until create_controls has run and the next
    // line dereferences it.
    form.Show();
    form.view->Set_Form_Displayed(true);
    Picture_List& list = form.list;
    // Nine records for eight pictures: the table counts from 1 and slot 0 stays a blank record.
    list.Picture_Records.assign(9, Picture_Record{});
    for (std::int32_t i = 1; i <= 8; ++i) {
      Picture_Record& r = list.Picture_Records[i];
      // Keys are handed out from the list's counter so that they stay unique; the bitmap below is
      // stored under this key, not under the index i.
      r.Picture_Key = list.Next_Picture_Key++;
      r.Picture_Folder = "/pics/";
      r.Picture_File_Name = "p" + std::to_string(i) + ".jpg";
      r.Picture_File_Date = platform::rt::DateSerial(2001, 3, 12);
      r.Picture_File_Size = 10 * i;
      r.Script_Items.resize(1);
      // As a pick leaves it: the working bitmap held, so nothing is read from the (absent) file.
      list.Working_Bitmaps.Put(r.Picture_Key, platform::CreateBitmap(4, 4, 1, 1, nullptr));
    }
    list.Picture_Count = 8;
    form.view->Refresh_Thumbnails();
    // Pending events are handled before the log is emptied, so that entries from showing and
    // painting the form don't end up in a test.
    platform::test::process_events();
    form.host.log.clear();
  }
  // The middle of a picture's cell, in pixels of the box: cells of 128 at a pitch of 138.
  static QPoint Cell(std::int32_t i) {
    // Picture 6 is in the second column of the second row: x = 6 + 138 + 64 = 208, y = 5 + 138 +
    // 64 = 207.
    return QPoint(6 + (i - 1) % 4 * 138 + 64, 5 + (i - 1) / 4 * 138 + 64);
  }
  void Click(QPoint at, int button = vbLeftButton, int shift = 0) {
    platform::test::click(*form.Thumbnail_Picture, at, button, shift);
  }
  void Hover(QPoint at) {
    platform::test::mouse(*form.Thumbnail_Picture, QEvent::MouseMove, at, 0, 0);
  }
  // The order of the indexes matters: the first one is the anchor of a later Shift+click.
  void Select(std::vector<std::int32_t> indexes) {
    form.list.Clear_Selection();
    for (std::int32_t i : indexes) form.list.Set_Index_Selected(i, true);
    form.host.log.clear();
  }
  std::vector<std::int32_t> Selection() const {
    // Slot 0 is skipped, and entries beyond Selected_Count are not part of the selection. The
    // result is in selection order, not in list order.
    return {form.list.Selected_Indexes.begin() + 1,
            form.list.Selected_Indexes.begin() + 1 + form.list.Selected_Count};
  }
  std::string Tooltip() const { return form.Thumbnail_Picture->ToolTipText(); }

  testing::Thumbnail_Test_Form form;
};

TEST_F(ThumbnailMouse, LeftClicksSelectToggleAndExtendAndMakeThePictureCurrent) {
  // The expected selections are ordered. With 3 and 7 selected, a Shift+click on 1 walks down from
  // 3 and gives 3, 2, 1, while 7 drops out.
  const struct {
    const char* what;
    std::vector<std::int32_t> before;
    std::int32_t clicked;
    int shift;
    std::vector<std::int32_t> after;
  } cases[] = {
      {"plain click in a multi-selection", {2, 3, 6}, 3, 0, {3}},
      {"Ctrl+click on a selected picture deselects it", {2, 3, 6}, 3, vbCtrlMask, {2, 6}},
      {"Ctrl+click on an unselected one adds it", {2}, 5, vbCtrlMask, {2, 5}},
      {"Shift+click walks forward from the first selected", {3, 7}, 5, vbShiftMask, {3, 4, 5}},
      {"Shift+click walks backward from the first selected", {3, 7}, 1, vbShiftMask, {3, 2, 1}},
      {"Shift+click with nothing selected is a plain click", {}, 6, vbShiftMask, {6}},
      {"Ctrl+Shift toggles", {3, 7}, 7, vbCtrlMask | vbShiftMask, {3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Select(c.before);
    // A value other than 0, so that the check below can see the click reset it.
    form.list.Tooltip_Index = 4;
    Click(Cell(c.clicked), vbLeftButton, c.shift);
    EXPECT_EQ(Selection(), c.after);
    EXPECT_EQ(form.host.current, c.clicked) << "current even when deselected";
    EXPECT_EQ(form.list.Tooltip_Index, 0);
    // Only the last four entries are compared, so drawing logged earlier in the click doesn't
    // matter. Their order does.
    const std::vector<std::string> tail(form.host.log.end() - 4, form.host.log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Blowup on", "Current " + std::to_string(c.clicked),
                                              "DrawBlowup", "PictureStatus"}));
  }
  // The frames follow the selection: 7's erased, 3, 4 and 5 drawn, 1 and 2 erased.
  Select({3, 7});
  // Paints the frames of 3 and 7 first; otherwise the check that 7 loses its frame could pass
  // without anything having been erased.
  form.view->Refresh_Thumbnails();
  Click(Cell(5), vbLeftButton, vbShiftMask);
  for (std::int32_t i = 1; i <= 8; ++i) {
    const QPoint frame_left = Cell(i) - QPoint(64 + 3, 0);  // two pixels out from the square
    const bool framed = i >= 3 && i <= 5;
    EXPECT_EQ(platform::test::backing_pixel(*form.Thumbnail_Picture, frame_left.x(), frame_left.y()),
              framed ? platform::RGB(64, 64, 64) : platform::RGB(192, 192, 192))
        << "picture " << i;
  }
}

TEST_F(ThumbnailMouse, ARightClickSelectsAnUnselectedPictureAloneAndOpensThePopupCentred) {
  Select({2, 3});
  // One answer for each of the two right clicks below, queued before the first popup can open.
  script().expect_popup(0).expect_popup(0);
  Click(Cell(6), vbRightButton);
  EXPECT_EQ(Selection(), std::vector<std::int32_t>{6});
  EXPECT_EQ(form.host.current, 6);
  EXPECT_TRUE(form.host.logged("PictureStatus"));
  Select({2, 3});
  // Set to a picture other than the one clicked, so that a right click which changed the current
  // picture would show.
  form.host.current = 2;
  // Off the centre of the cell, at (353, 66), to tell a popup placed at the pointer from one
  // placed at the cell.
  const QPoint at = Cell(3) + QPoint(7, -3);
  Click(at, vbRightButton);
  EXPECT_EQ(Selection(), (std::vector<std::int32_t>{2, 3})) << "a selected picture keeps them";
  EXPECT_EQ(form.host.current, 2);
  EXPECT_FALSE(form.host.logged("PictureStatus"));

  const auto& popups = script().popups_requested();
  // An assertion that stops the test, because popups[1] is read below.
  ASSERT_EQ(popups.size(), 2u);
  // Popup positions are in screen pixels, so the box's own origin on the screen is added to the
  // click point.
  const QPoint box = form.Thumbnail_Picture->surface()->mapToGlobal(QPoint(0, 0));
  EXPECT_TRUE(popups[1].center_horizontally);
  EXPECT_EQ(popups[1].screen_position.x, box.x() + at.x());
  EXPECT_EQ(popups[1].screen_position.y, box.y() + at.y());
}

TEST_F(ThumbnailMouse, AClickOutsideThePicturesChangesNothingButEndsTheDrag) {
  Select({2});
  // The first point is left of the first cell, which starts at x = 6. The second is in the first
  // column at y = 291, below the second row, where a ninth picture would be.
  for (QPoint outside : {QPoint(2, 60), QPoint(6 + 64, 5 + 2 * 138 + 10)}) {
    platform::test::mouse(*form.Thumbnail_Picture, QEvent::MouseButtonPress, outside, vbLeftButton);
    EXPECT_EQ(form.list.Mouse_Down_Button, vbLeftButton);
    platform::test::mouse(*form.Thumbnail_Picture, QEvent::MouseButtonRelease, outside,
                          vbLeftButton);
    EXPECT_EQ(Selection(), std::vector<std::int32_t>{2});
    EXPECT_EQ(form.list.Mouse_Down_Button, 0);
    EXPECT_EQ(form.host.current, 0);
  }
}

TEST_F(ThumbnailMouse, AMoveWithThePressedButtonHeldRunsTheDragTestInsteadOfHovering) {
  platform::test::mouse(*form.Thumbnail_Picture, QEvent::MouseButtonPress, Cell(2), vbLeftButton);
  platform::test::mouse(*form.Thumbnail_Picture, QEvent::MouseMove, Cell(2) + QPoint(9, 0),
                        vbLeftButton);
  EXPECT_TRUE(form.host.logged("DragTest 1"));
  EXPECT_EQ(Tooltip(), "");
  EXPECT_EQ(form.list.Selected_Count, 0) << "a press alone selects nothing";
}

TEST_F(ThumbnailMouse, HoveringShowsTheCaptionOfEachNewPictureOnce) {
  Hover(Cell(4));
  EXPECT_EQ(Tooltip(), Return_Picture_Caption(form.list, 4));
  EXPECT_EQ(form.list.Tooltip_Index, 4);
  Hover(Cell(5));
  EXPECT_EQ(Tooltip(), Return_Picture_Caption(form.list, 5));
  Hover(QPoint(2, 60));
  EXPECT_EQ(Tooltip(), "") << "leaving the pictures empties it";
  // The index stays at 5 although the text is empty, which is why the next hover over picture 5
  // writes nothing. The click further down sets it back to 0 and so lets the caption appear again.
  EXPECT_EQ(form.list.Tooltip_Index, 5);
  Hover(Cell(5));
  EXPECT_EQ(Tooltip(), "") << "the same picture again writes nothing";
  Click(Cell(5));
  Hover(Cell(5) + QPoint(1, 1));
  EXPECT_EQ(Tooltip(), "(1) /pics/p5.jpg (12-Mar-01 12:00 AM, 50KB)")
      << "after a click the caption is written again, with the selection";
}

TEST_F(ThumbnailMouse, TheCaptionShowsSelectionRotationDateSizeAndCamera) {
  Picture_List& list = form.list;
  Picture_Record& r = list.Picture_Records[3];
  r.Picture_File_Name = "img_0042.jpg";
  // The time is a fraction of a day: 615 minutes of 1440 is 10:15 AM.
  r.Picture_File_Date = platform::rt::DateSerial(2001, 3, 12) + (10 * 60 + 15) / 1440.0;
  r.Picture_File_Size = 345;
  r.Picture_Rotate = 90;
  Select({6, 3});
  // The 2 is the number of selected pictures and the star marks a rotated one. With neither, as in
  // the next caption, the parentheses go too.
  EXPECT_EQ(Return_Picture_Caption(list, 3), "(2*) /pics/img_0042.jpg (12-Mar-01 10:15 AM, 345KB)");
  r.Picture_Rotate = 0;
  Select({});
  r.Camera_Summary = "1/125s, f/5.6";
  EXPECT_EQ(Return_Picture_Caption(list, 3),
            "/pics/img_0042.jpg (12-Mar-01 10:15 AM, 345KB, 1/125s, f/5.6)");
  r.Picture_Rotate = 270;
  EXPECT_EQ(Return_Picture_Caption(list, 3).substr(0, 5), "(*) /");
  // Indexes on both sides of the valid range 1 to 8 give an empty caption.
  EXPECT_EQ(Return_Picture_Caption(list, 0), "");
  EXPECT_EQ(Return_Picture_Caption(list, 9), "");
}

}  // namespace
}  // namespace korvo
