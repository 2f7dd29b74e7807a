// What the view makes of its shape selection's reports and of the mask tools: shapes drawn with
// the mouse become polylines, sample areas or parts of the picture's selection mask by action;
// clicks on a shape, the host's own new shapes, stamps and auto-scroll reach the host or the
// view. The view is 200 x 150 with a 400 x 300 picture at ratio 1 around (200, 150), so control
// (x, y) shows image (108 + x, 83 + y).
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "edit_view/tests/zoom_host.h"

namespace korvo::test {
namespace {

// Sends mouse gestures to a view and checks what comes out as events or as changes to the
// picture's masks. The fixture connects the view's shape events to one text log, so a test can
// compare content and order in a single step. A test first sets action and tool, which also clears
// the log, then drags or clicks, and reads the log or the masks. The same gesture ends differently
// by action: under 3 the shape is reported as drawn, under 2 as a sample, and under 4 it goes into
// the mask. Mask results are compared with a second picture changed through its own members.
class ZanZoomSelectionEvents : public Zoom_Test {
 protected:
  ZanZoomSelectionEvents() {
    Show(1, 400, 300);
    // Edits in progress and the closing one arrive through the same event; only the flag tells
    // them apart, so it is written into the log text as a suffix.
    view->PolyLineEdited.connect([this](std::int16_t b, std::int16_t s, bool final_answer) {
      Note("Edited " + std::to_string(b) + " " + std::to_string(s) + (final_answer ? " final" : ""));
    });
    view->PolyLineDrawn.connect(
        [this](std::int16_t b, std::int16_t s, std::vector<std::int32_t>& p, std::int32_t n) {
          Note("Drawn " + std::to_string(b) + " " + std::to_string(s) + Points(p, n));
        });
    view->SampleAreaChanged.connect(
        [this](std::int16_t b, std::int16_t, std::vector<std::int32_t>& p, std::int32_t n) {
          Note("Sample " + std::to_string(b) + Points(p, n));
        });
    view->SelectionClicked.connect([this](std::int16_t b, std::int16_t s) {
      Note("Clicked " + std::to_string(b) + " " + std::to_string(s));
    });
  }

  // Writes the count and then the coordinates as x, y pairs, so n points take 2 * n numbers. The
  // loop also stops at the end of the list, so a count that is too large cannot read beyond it.
  static std::string Points(const std::vector<std::int32_t>& p, std::int32_t n) {
    std::string out = " [" + std::to_string(n) + ":";
    for (std::int32_t i = 0; i < 2 * n && i < static_cast<std::int32_t>(p.size()); ++i)
      out += " " + std::to_string(p[static_cast<std::size_t>(i)]);
    return out + "]";
  }

  void Note(const std::string& what) { log_.push_back(what); }

  void Start(std::int32_t action, std::int32_t tool) {
    view->set_ZoomViewAction(action);
    view->set_ZoomViewTool(tool);
    view->set_ZoomRatio(1);
    // With this centre the 184 x 134 visible pixels begin at 200 - 92 = 108 and 150 - 67 = 83, the
    // offsets used in the expected coordinates below.
    view->set_ZoomCenterX(200);
    view->set_ZoomCenterY(150);
    view->Refresh();
    // Cleared last, so reports caused by the setup itself do not count.
    log_.clear();
  }

  // Moves once to the midpoint before the end, so there is an edit in progress to report before
  // the release. The button is held through both moves.
  void Drag(QPoint from, QPoint to, int button = 1) {
    platform::test::mouse(*view, QEvent::MouseButtonPress, from, button);
    platform::test::mouse(*view, QEvent::MouseMove, (from + to) / 2, button);
    platform::test::mouse(*view, QEvent::MouseMove, to, button);
    platform::test::mouse(*view, QEvent::MouseButtonRelease, to, button);
  }

  // The reports after the last one that is not final: the end of the gesture.
  std::vector<std::string> Finals() const {
    std::vector<std::string> out;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // Edits in progress are dropped, while final edits and the other kinds of report stay in
    // order.
    for (const std::string& s : log_)
      if (s.rfind("Edited", 0) != 0 || s.find("final") != std::string::npos) out.push_back(s);
    return out;
  }

  std::vector<std::string> log_;
};

TEST_F(ZanZoomSelectionEvents, ANewShapeUnderShapeSelectionIsReportedDrawnAndAClickOnItClicked) {
  Start(3, 6);
  Drag({40, 40}, {80, 70});
  // More than two entries means that at least one edit in progress came before the two closing
  // reports, so the loop below has something to check.
  ASSERT_GT(log_.size(), 2u);
  // Every report before the end is an edit in progress.
  for (std::size_t i = 0; i + 2 < log_.size(); ++i) {
    EXPECT_EQ(log_[i].rfind("Edited", 0), 0u) << log_[i];
    EXPECT_EQ(log_[i].find("final"), std::string::npos) << log_[i];
  }
  // The corners are the first and last pixels inside the shape: 108 + 40 = 148 on the left, and
  // 108 + 80 = 188 less one on the right. The fifth point repeats the first to close the outline.
  EXPECT_EQ(Finals(), (std::vector<std::string>{
                          "Edited 1 0 final", "Drawn 1 0 [5: 148 123 187 123 187 152 148 152 148 123]"}));
  // Inside the shape, away from its rotation centre.
  platform::test::mouse(*view, QEvent::MouseMove, QPoint(50, 45), 0);
  log_.clear();
  // The log must hold the click alone, so pressing on an existing shape without moving it counts
  // neither as an edit nor as a new shape.
  platform::test::click(*view, QPoint(50, 45));
  EXPECT_EQ(log_, (std::vector<std::string>{"Clicked 1 0"}));
}

TEST_F(ZanZoomSelectionEvents, APolylineBuiltByClicksAndEndedByADoubleClickIsDrawn) {
  Start(3, 4);
  // Points snap to pixel centres: control (40, 40) is image (148.5, 123.5).
  for (const QPoint p : {QPoint(40, 40), QPoint(90, 40), QPoint(90, 80)}) {
    platform::test::mouse(*view, QEvent::MouseMove, p, 0);
    platform::test::click(*view, p);
  }
  // The mouse hovers at the fourth corner without a click. Up to here the shape is still open, so
  // nothing final may have been reported.
  platform::test::mouse(*view, QEvent::MouseMove, QPoint(40, 80), 0);
  EXPECT_TRUE(std::ranges::none_of(log_, [](const std::string& s) {
    return s.find("final") != std::string::npos || s.rfind("Drawn", 0) == 0;
  }));
  platform::test::double_click(*view, QPoint(40, 80));
  // Halves are rounded to the even neighbour: 148.5 becomes 148, but 123.5 becomes 124. The double
  // click supplies the fourth corner, and the first point is repeated to close the outline.
  EXPECT_EQ(Finals(), (std::vector<std::string>{
                          "Edited 1 0 final",
                          "Drawn 1 0 [5: 148 124 198 124 198 164 148 164 148 124]"}));
}

TEST_F(ZanZoomSelectionEvents, SamplingReportsAFinishedShapeOrThePointUnderAClick) {
  Start(2, 6);
  Drag({40, 40}, {80, 70});
  EXPECT_EQ(Finals(), (std::vector<std::string>{
                          "Edited 1 0 final", "Sample 1 [5: 148 123 187 123 187 152 148 152 148 123]"}));
  // A click on the shape samples it again.
  platform::test::mouse(*view, QEvent::MouseMove, QPoint(50, 45), 0);
  log_.clear();
  platform::test::click(*view, QPoint(50, 45));
  // The whole outline is sampled again rather than the point under the mouse, and without an edit
  // report.
  EXPECT_EQ(log_, (std::vector<std::string>{"Sample 1 [5: 148 123 187 123 187 152 148 152 148 123]"}));
  // With a tool that draws no shape, the pixel under the mouse.
  Start(2, 1);
  platform::test::click(*view, QPoint(50, 51), 2);
  // A single point, at 108 + 50 = 158 and 83 + 51 = 134, reported with the button that was used.
  EXPECT_EQ(log_, (std::vector<std::string>{"Sample 2 [1: 158 134]"}));
}

TEST_F(ZanZoomSelectionEvents, AShapeUnderTheMaskActionAddsToTheMaskOrSubtractsWithTheRightButton) {
  Start(4, 6);
  zanPicture& picture = *view->Current_Picture();
  int mask_changes = 0;
  picture.MaskChanged.connect([&] { ++mask_changes; });
  Drag({40, 40}, {80, 70});
  // The whole drag changes the mask once, at its end, not with each move.
  EXPECT_EQ(mask_changes, 1);
  std::vector<std::int32_t> points;
  // No points are left in the selection, because the finished shape has become part of the mask.
  EXPECT_EQ(view->zanZoomView_Selection()->ReturnSelectionPoints(points), 0);  // handed over

  // The same polygon filled by the picture itself.
  zanPicture reference;
  reference.set_ImageHandle(Image_Layer_ID, Make_Pattern_Bitmap(400, 300));
  const std::vector<std::int32_t> box{148, 123, 187, 123, 187, 152, 148, 152, 148, 123};
  reference.Select_Shape(box, 5, 2);
  // Comparing complete masks catches stray pixels that a few sample points would miss.
  EXPECT_TRUE(std::ranges::equal(picture.Selection_Mask(), reference.Selection_Mask()));
  EXPECT_TRUE(picture.PointInSelection(160, 130));

  // Starts inside the area just added. The last argument passed to the reference changes from 2
  // for the left button to 3 for the right.
  Drag({50, 45}, {60, 60}, 2);
  const std::vector<std::int32_t> inner{158, 128, 167, 128, 167, 142, 158, 142, 158, 128};
  reference.Select_Shape(inner, 5, 3);
  EXPECT_TRUE(std::ranges::equal(picture.Selection_Mask(), reference.Selection_Mask()));
  // This point lies in the inner box, which starts at (158, 128), and is taken out; (150, 125)
  // lies only in the outer box and stays selected.
  EXPECT_FALSE(picture.PointInSelection(160, 130));
  EXPECT_TRUE(picture.PointInSelection(150, 125));
}

TEST_F(ZanZoomSelectionEvents, MaskToolClicksChangeTheMasksAsThePicturesOwnMembersDo) {
  // At ratio 2 control pixels fall on image halves, which the mask tools round down.
  view->set_ZoomViewAction(4);
  view->set_ZoomRatio(2);
  view->Refresh();
  zanPicture& picture = *view->Current_Picture();
  zanPicture reference;
  reference.set_ImageHandle(Image_Layer_ID, Make_Pattern_Bitmap(400, 300));
  view->SetWandProperties(0, 20, 30, 255, 400, 40, 50, true, 1, 60);
  // The hue tolerance of 400 given above is held to 360, which is also the value the HSV row
  // expects.
  EXPECT_EQ(view->Wand().Hue_Tolerance, 360);

  using Member = std::function<void(zanPicture&, std::int32_t, std::int32_t)>;
  // Clicks add up on the same two pictures, so the rows depend on their order: expose follows
  // block and works on the blocking mask which that click left.
  const struct {
    const char* Name;
    std::int32_t Tool, Paint_Channels;
    int Button;
    std::int16_t Shift;
    Member Expected;
  } clicks[] = {
      {"wand adds in RGB", 10, 0, 1, 0,
       [](zanPicture& p, std::int32_t x, std::int32_t y) {
         p.Select_Wand(x, y, true, 1, 20, 30, 255, 2, true, Image_Layer_ID);
       }},
      {"wand subtracts with the right button", 10, 0, 2, 0,
       [](zanPicture& p, std::int32_t x, std::int32_t y) {
         p.Select_Wand(x, y, true, 1, 20, 30, 255, 3, true, Image_Layer_ID);
       }},
      {"wand in HSV", 10, 1, 1, 0,
       [](zanPicture& p, std::int32_t x, std::int32_t y) {
         p.Select_Wand(x, y, false, 1, 360, 40, 50, 2, true, Image_Layer_ID);
       }},
      {"wand with Shift toggles islands", 10, 0, 1, 1,
       [](zanPicture& p, std::int32_t x, std::int32_t y) { p.Select_Toggle_Islands(x, y, 60); }},
      {"island toggle", 12, 0, 1, 0,
       [](zanPicture& p, std::int32_t x, std::int32_t y) { p.Select_Toggle_Islands(x, y, 60); }},
      {"bucket", 13, 0, 1, 0,
       [](zanPicture& p, std::int32_t x, std::int32_t y) { p.Select_Bucket(x, y); }},
      {"block with the right button", 11, 0, 2, 0,
       [](zanPicture& p, std::int32_t x, std::int32_t y) { p.Select_Block(x, y); }},
      {"expose with the left button", 11, 0, 1, 0,
       [](zanPicture& p, std::int32_t x, std::int32_t y) { p.Select_Expose(x, y); }},
  };
  QPoint at(31, 41);
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.Name);
    // Changing to tool 11 empties the view's blocking mask, so the reference has to do the same.
    // This must be asked before the tool is set, and it applies to the block row only, because the
    // expose row finds tool 11 already chosen.
    if (c.Tool == 11 && view->ZoomViewTool() != 11) reference.Select_Clear_Blocking_Mask();
    view->set_ZoomViewTool(c.Tool);
    view->SetWandProperties(c.Paint_Channels, 20, 30, 255, 400, 40, 50, true, 1, 60);
    view->SetMouseIcon(c.Shift);
    // Copies are taken because the picture's masks change in place with the click.
    const std::vector<std::uint8_t> before(picture.Selection_Mask().begin(),
                                           picture.Selection_Mask().end());
    const std::vector<std::uint8_t> blocked_before(picture.Blocking_Mask().begin(),
                                                   picture.Blocking_Mask().end());
    // The point is worked out before the click, from the view's own mapping, and rounded down as
    // the mask tools do.
    const auto x = static_cast<std::int32_t>(std::floor(view->ImageX(static_cast<float>(at.x()))));
    const auto y = static_cast<std::int32_t>(std::floor(view->ImageY(static_cast<float>(at.y()))));
    platform::test::click(*view, at, c.Button);
    c.Expected(reference, x, y);
    EXPECT_TRUE(std::ranges::equal(picture.Selection_Mask(), reference.Selection_Mask()));
    EXPECT_TRUE(std::ranges::equal(picture.Blocking_Mask(), reference.Blocking_Mask()));
    const bool changed = !std::ranges::equal(picture.Selection_Mask(), before) ||
                         !std::ranges::equal(picture.Blocking_Mask(), blocked_before);
    // Without this, a click that did nothing in either picture would pass as equal.
    EXPECT_TRUE(changed);
    // Each click lands on a fresh spot. After seven moves the last one is at (150, 104), still
    // clear of the bars.
    at += QPoint(17, 9);
  }
  view->SetMouseIcon(0);
}

TEST_F(ZanZoomSelectionEvents, TheHostsNewShapeStampAndAutoScrollPassThroughTheView) {
  Start(3, 6);
  // The host puts its own rectangle in place of the new shape.
  view->QueryStartNewSelection.connect([](std::int32_t x, std::int32_t y, std::int32_t& id,
                                          float& left, float& top, float& right, float& bottom) {
    EXPECT_EQ(x, 158);
    EXPECT_EQ(y, 133);
    id = 7;
    left = 10;
    top = 20;
    right = 40;
    bottom = 30;
  });
  platform::test::click(*view, QPoint(50, 50));
  const auto selection = view->zanZoomView_Selection();
  std::vector<std::int32_t> points;
  selection->ReturnSelectionPoints(points);
  // The right and bottom bounds lie just outside the shape, so 40 and 30 come back as 39 and 29.
  EXPECT_EQ(points, (std::vector<std::int32_t>{10, 20, 39, 20, 39, 29, 10, 29, 10, 20}));
  EXPECT_EQ(selection->SelectionID(), 7);

  // A stamp applied by the selection is reported as the view's painting.
  view->set_ZoomViewAction(7);
  view->SetRectangle(10, 20, 60, 50);
  selection->Sample_Stamp();
  int painted = 0;
  std::int32_t painted_width = 0;
  // Connected after the stamp was sampled, so only applying it can be counted.
  view->ImagePainted.connect([&](platform::HBITMAP bitmap, std::int32_t, std::int32_t,
                                 std::int32_t width, std::int32_t) {
    ++painted;
    EXPECT_NE(bitmap, nullptr);
    painted_width = width;
  });
  selection->Apply_Stamp(false);
  EXPECT_EQ(painted, 1);
  EXPECT_GT(painted_width, 0);

  // Auto-scroll moves the centre by whole pixels, halves to even.
  float sx = 10.5f, sy = -3.0f;
  selection->RequestScroll.raise(sx, sy);
  // The centre goes from 200 to 210.5 and is rounded to the even 210, where rounding halves up
  // would give 211. The other direction is exact: 150 - 3 = 147.
  EXPECT_EQ(view->ZoomCenterX(), 210);
  EXPECT_EQ(view->ZoomCenterY(), 147);
}

}  // namespace
}  // namespace korvo::test
