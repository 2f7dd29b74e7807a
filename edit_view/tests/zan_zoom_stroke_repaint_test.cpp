// A stroke repaints only its patch of the view, and that patch must show what a repaint of the
// whole view shows there: every screen pixel of every changed picture pixel, and no stale
// column or row at the patch's edges. Checked with one-pixel Burn clicks spread over the view,
// a drag with a round brush and restoring right-button clicks, at zooms whose blocks are one
// control pixel, two or three control pixels for a picture pixel, or fewer control pixels than
// picture pixels, with the view scrolled off the picture's origin.
#include <cstddef>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "edit_view/tests/stroke_host.h"

namespace korvo::test::zan_zoom_stroke_repaint_test {
namespace {

constexpr int Burn_Action = 9;
// Larger than the view at every zoom below, so the view can be scrolled.
constexpr int Large_Width = 300, Large_Height = 220;
// Click spacing: wider than a one-pixel stroke's patch, so no patch repaints another's edges,
// and prime to the block sizes, so the clicks meet the blocks at many phases.
constexpr int Click_Step = 7;

class ZanZoomStrokeRepaint : public Stroke_Test {
 protected:
  ZanZoomStrokeRepaint() {
    view->Set_Picture(2, Make_Textured_Bitmap(Large_Width, Large_Height));
    view->Switch_To_Picture(2);
    view->set_ZoomViewAction(Burn_Action);
    view->set_ZoomViewTool(0);
    view->SetExposureControl(200, 2);
  }

  // The picture pixels in view, inset by a margin, as {left, top, right, bottom}.
  platform::RECT Shown_Pixels(int margin) {
    const zanPicture& picture = Picture();
    return {static_cast<int>(picture.ZoomLeft()) + margin,
            static_cast<int>(picture.ZoomTop()) + margin,
            static_cast<int>(picture.ZoomRight()) - margin,
            static_cast<int>(picture.ZoomBottom()) - margin};
  }

  // Whether the view as the strokes left it equals a repaint of the whole view; the view is
  // repainted whole either way, so the next check starts from a true screen.
  testing::AssertionResult Screen_Equals_Full_Repaint() {
    const std::vector<platform::COLORREF> shown = All_Pixels();
    view->Refresh();
    const std::vector<platform::COLORREF> full = All_Pixels();
    std::vector<bool> columns(View_Width), rows(View_Height);
    int pixels = 0, column_count = 0, row_count = 0;
    int first_x = -1, first_y = -1;
    for (int y = 0; y < View_Height; ++y) {
      for (int x = 0; x < View_Width; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * View_Width + static_cast<std::size_t>(x);
        if (shown[i] == full[i]) continue;
        if (pixels++ == 0) first_x = x, first_y = y;
        if (!columns[static_cast<std::size_t>(x)]) columns[static_cast<std::size_t>(x)] = true, ++column_count;
        if (!rows[static_cast<std::size_t>(y)]) rows[static_cast<std::size_t>(y)] = true, ++row_count;
      }
    }
    if (pixels == 0) return testing::AssertionSuccess();
    std::ostringstream out;
    out << pixels << " screen pixels in " << column_count << " columns and " << row_count
        << " rows differ from a full repaint, the first at (" << first_x << ", " << first_y << ")";
    return testing::AssertionFailure() << out.str();
  }
};

TEST_F(ZanZoomStrokeRepaint, AfterStrokesAndRestoringStrokesTheViewShowsWhatAFullRepaintShows) {
  for (const float zoom : {0.86f, 1.0f, 1.5f, 3.0f}) {
    SCOPED_TRACE(testing::Message() << "zoom " << zoom);
    Picture().Copy_Layer(Original_Layer_ID, Image_Layer_ID);
    view->Copy_Image_To_Undo_Layer();
    view->set_ZoomRatio(zoom);
    // An odd centre puts the picture's origin between control pixels at 150 %.
    view->set_ZoomCenterX(151);
    view->set_ZoomCenterY(113);
    view->Refresh();
    ASSERT_GT(Picture().ZoomLeft(), 0.0f) << "the view is scrolled";
    ASSERT_GT(Picture().ZoomTop(), 0.0f) << "the view is scrolled";
    const std::vector<platform::COLORREF> before = All_Pixels();
    const platform::RECT area = Shown_Pixels(3);

    view->SetPixelBrush(255);
    for (int y = area.top; y < area.bottom; y += Click_Step)
      for (int x = area.left; x < area.right; x += Click_Step) Click(x, y);
    EXPECT_NE(Layer_Bytes(Image_Layer_ID), Layer_Bytes(Original_Layer_ID)) << "the clicks burned";
    EXPECT_TRUE(Screen_Equals_Full_Repaint()) << "after one-pixel clicks";
    EXPECT_NE(All_Pixels(), before) << "the burned pixels show";

    view->SetRoundBrush(2, 255, 2, 255);
    Press(area.left, area.top);
    Drag_To((area.left + area.right) / 2, area.bottom - 1);
    Drag_To(area.right - 1, area.top + 1);
    Release(area.right - 1, area.top + 1);
    EXPECT_TRUE(Screen_Equals_Full_Repaint()) << "after a drag with a round brush";

    // Right-button clicks bring the undo copy back at every other click.
    view->SetPixelBrush(255);
    for (int y = area.top; y < area.bottom; y += 2 * Click_Step)
      for (int x = area.left; x < area.right; x += Click_Step) Click(x, y, 2);
    EXPECT_TRUE(Screen_Equals_Full_Repaint()) << "after restoring clicks";
  }
}

}  // namespace
}  // namespace korvo::test::zan_zoom_stroke_repaint_test
