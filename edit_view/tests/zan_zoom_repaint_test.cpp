// The editing view's layout and repaint, checked on the control's backing image: scroll bars
// shown only for a picture larger than the view, the corner between them, scrolling by lines
// and pages, zooming along the ladder, the patch repaint cut at a bar, the exclusive-or
// outlines, the relayed RefreshCallback, the designer branch and the text menu.
#include <gtest/gtest.h>

#include "edit_view/tests/zoom_host.h"
#include "platform/core/prompter.h"
#include "platform/forms/prompts.h"

namespace korvo::test {
namespace {

// Drives an editing view of 200 x 150 pixels and judges it by what it leaves on the backing image,
// together with the positions and ratios read back from it. The fixture adds two helpers: one
// paints a colour straight onto the window, the other checks a rectangle for a single colour. A
// marker colour that survives shows that the view painted nothing there, and one that is gone
// shows that it did. Several tests show a 1000 x 800 picture, set ratio 1 and refresh before
// reading pixels; with the origin at 0, control and image coordinates are then the same.
constexpr platform::RECT Corner{View_Width - 16, View_Height - 16, View_Width, View_Height};

class ZanZoomRepaint : public Zoom_Test {
 protected:
  // Paints through the window's device context rather than through the view's own drawing code, so
  // the colour stays until the view paints over it. The brush and the context are both given back
  // before returning.
  void Fill(const platform::RECT& r, platform::COLORREF color) {
    const platform::HDC hdc = platform::GetDC(view->hWnd());
    const platform::HBRUSH brush = platform::CreateSolidBrush(color);
    platform::FillRect(hdc, &r, brush);
    platform::DeleteObject(brush);
    platform::ReleaseDC(view->hWnd(), hdc);
  }
  // Stops at the first pixel that differs. A rectangle that yields no pixels passes, so callers
  // must give one with an area.
  bool All_Of(const platform::RECT& r, platform::COLORREF color) {
    for (platform::COLORREF c : Pixels(r))
      if (c != color) return false;
    return true;
  }
};

TEST_F(ZanZoomRepaint, BarsAppearOnlyForAPictureLargerThanTheView) {
  // One pixel too many in one direction is enough for both bars: 201 x 150 needs only a horizontal
  // bar by its size, yet the vertical one is expected as well. A picture of exactly the view's
  // size gets none.
  const struct {
    int width, height;
    bool bars;
  } cases[] = {{View_Width, View_Height, false},
               {View_Width + 1, View_Height, true},
               {View_Width, View_Height + 1, true},
               {10, 10, false}};
  for (const auto& c : cases) {
    // Each case uses id 1 again, so the previous picture is dropped first.
    view->Release_All_Pictures();
    Show(1, c.width, c.height);
    view->set_ZoomRatio(1);
    view->Refresh();
    EXPECT_EQ(view->HScroll().Visible(), c.bars) << c.width << "x" << c.height;
    EXPECT_EQ(view->VScroll().Visible(), c.bars) << c.width << "x" << c.height;
    const zanPicture& picture = *view->Current_Picture();
    // The visible picture area gives up 16 pixels in each direction when the bars show, leaving
    // 184 x 134 of 200 x 150.
    EXPECT_EQ(picture.Width(), c.bars ? View_Width - 16 : View_Width);
    EXPECT_EQ(picture.Height(), c.bars ? View_Height - 16 : View_Height);
    if (c.bars) {
      EXPECT_EQ(view->HScroll().Top(), View_Height - 16);
      EXPECT_EQ(view->HScroll().Width(), View_Width - 16);
      EXPECT_EQ(view->VScroll().Left(), View_Width - 16);
      EXPECT_EQ(view->VScroll().Height(), View_Height - 16);
    }
  }
  // Fitting the large picture takes the bars away again.
  Show(2, 1000, 800);
  view->set_ZoomRatio(1);
  view->Refresh();
  EXPECT_TRUE(view->HScroll().Visible());
  view->ZoomToFit();
  EXPECT_FALSE(view->HScroll().Visible());
  // The tighter side decides: 200 / 1000 is 0.2 and 150 / 800 is 0.1875. The fit is taken against
  // the full height of 150, not the 134 left beside a bar.
  EXPECT_FLOAT_EQ(view->ZoomRatio(), 0.1875f);
}

TEST_F(ZanZoomRepaint, TheCornerBetweenTheBarsTakesTheBackColourOnlyWhenOpaque) {
  Show(1, 1000, 800);
  view->set_BackColor(platform::RGB(1, 2, 3));
  const struct {
    std::int32_t back_style;
    platform::COLORREF corner;
  } cases[] = {{1, platform::RGB(1, 2, 3)}, {0, Marker}};
  for (const auto& c : cases) {
    view->set_BackStyle(c.back_style);
    // The marker is laid down again for each style, so with style 0 it must still be there after
    // the refresh, while with style 1 it must be covered.
    Fill(Corner, Marker);
    view->Refresh();
    EXPECT_TRUE(All_Of(Corner, c.corner)) << c.back_style;
  }
}

TEST_F(ZanZoomRepaint, ScrollingMovesByATenthOrAWholeVisibleWidthAndStopsAtTheEnd) {
  Show(1, 1000, 800);
  view->set_ZoomRatio(1);
  view->Refresh();
  // 184 x 134 image pixels are visible: a line is 18 (13 down), a page 184 (134 down).
  ASSERT_EQ(view->ZoomWidth(), 184);
  ASSERT_EQ(view->ZoomHeight(), 134);
  int scrolls = 0;
  view->ScrollView.connect([&] { ++scrolls; });
  // The steps build on each other, each starting from where the last one ended, so their order
  // matters. A line is a tenth of the visible size rounded down, 18.4 to 18 and 13.4 to 13. The
  // end is the picture size less the visible size: 1000 - 184 = 816 and 800 - 134 = 666, which
  // cuts 736 + 184 = 920 back to 816.
  const struct {
    std::int32_t h, v;
    std::int32_t x, y;
    bool moved;
  } steps[] = {
      {0, 0, 0, 0, false},         {1, 0, 18, 0, true},      {0, 1, 18, 13, true},
      {2, 0, 202, 13, true},       {-1, 0, 184, 13, true},   {0, 5, 184, 147, true},
      {100, 100, 368, 281, true},  // any larger amount is a page
      {2, 2, 552, 415, true},      {2, 2, 736, 549, true},
      {2, 2, 816, 666, true},      // beyond the end stops at the end
      {1, 1, 816, 666, false},     {-2, -1, 632, 653, true},
  };
  for (const auto& s : steps) {
    scrolls = 0;
    view->Scroll(s.h, s.v);
    EXPECT_EQ(view->HScroll().Value(), s.x) << s.h << "," << s.v;
    EXPECT_EQ(view->VScroll().Value(), s.y) << s.h << "," << s.v;
    EXPECT_EQ(view->ZoomOriginX(), s.x) << s.h << "," << s.v;
    EXPECT_EQ(view->ZoomOriginY(), s.y) << s.h << "," << s.v;
    // Only whether the event came is checked, not how often. A step of nothing, or one against the
    // end, must stay silent.
    EXPECT_EQ(scrolls > 0, s.moved) << s.h << "," << s.v;
  }
}

TEST_F(ZanZoomRepaint, ZoomingStepsAlongTheLadderWithTheFitRatioAndStopsAtTheLimits) {
  Show(1, 1000, 800);  // fits the view at 0.1875; the lower limit is 1/800
  view->set_ZoomRatio(1);
  std::vector<float> in;
  for (int i = 0; i < 9; ++i) {
    view->ZoomIn();
    in.push_back(view->ZoomRatio());
  }
  // The ninth step repeats 16, which is the upper limit.
  const std::vector<float> expected_in = {1.5f, 2, 3, 4, 6, 8, 12, 16, 16};
  for (std::size_t i = 0; i < in.size(); ++i) EXPECT_FLOAT_EQ(in[i], expected_in[i]) << i;

  view->set_ZoomRatio(1);
  std::vector<float> out;
  for (int i = 0; i < 6; ++i) {
    view->ZoomOut();
    out.push_back(view->ZoomRatio());
  }
  // The fit ratio is slotted in as a step of its own: 0.1875 lies between 1/4 and 1/6, so zooming
  // out stops there before going on to 1/6.
  const std::vector<float> expected_out = {1 / 1.5f, 0.5f, 1 / 3.0f, 0.25f, 0.1875f, 1 / 6.0f};
  for (std::size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], expected_out[i]) << i;
  // Forty steps are more than the ladder needs, so the ratio ends on the limit. At 1/800 the
  // shorter side of the picture comes down to a single pixel.
  for (int i = 0; i < 40; ++i) view->ZoomOut();
  EXPECT_FLOAT_EQ(view->ZoomRatio(), 1.0f / 800);
  EXPECT_FLOAT_EQ(view->ZoomRatio(), view->MinimumZoomRatio());

  // From off the ladder one step reaches the next step.
  view->set_ZoomRatio(0.7f);
  view->ZoomIn();
  EXPECT_FLOAT_EQ(view->ZoomRatio(), 1.0f);
  view->set_ZoomRatio(0.7f);
  view->ZoomOut();
  EXPECT_FLOAT_EQ(view->ZoomRatio(), 1 / 1.5f);
}

TEST_F(ZanZoomRepaint, ZoomingKeepsTheCentre) {
  Show(1, 1000, 800);
  view->set_ZoomRatio(1);
  // The centre lies far from the edges: at ratio 1 the view shows 92 pixels to either side and 67
  // above and below, so no clamping at the border can shift it.
  view->set_ZoomCenterX(400);
  view->set_ZoomCenterY(300);
  view->ZoomIn();
  EXPECT_EQ(view->ZoomCenterX(), 400);
  EXPECT_EQ(view->ZoomCenterY(), 300);
  // Each picture keeps its own zoom.
  Show(2, 50, 50);
  view->Switch_To_Picture(1);
  EXPECT_FLOAT_EQ(view->ZoomRatio(), 1.5f);
  EXPECT_EQ(view->ZoomCenterX(), 400);
}

TEST_F(ZanZoomRepaint, APatchReachingUnderABarLeavesTheBarAsItWas) {
  Show(1, 1000, 800);
  view->set_ZoomRatio(1);
  view->Refresh();
  const platform::RECT h_bar{0, View_Height - 16, View_Width - 16, View_Height};
  const platform::RECT v_bar{View_Width - 16, 0, View_Width, View_Height - 16};
  // The bars are copied after a full refresh and compared after the patch, so anything painted
  // over them shows up.
  const std::vector<platform::COLORREF> h_before = Pixels(h_bar), v_before = Pixels(v_bar);
  Fill({0, 0, View_Width - 16, View_Height - 16}, Marker);
  // The patch is given in image pixels and covers the whole picture, far more than is visible, so
  // it has to be cut at both bars.
  view->Refresh_Image_Patch(0, 0, 999, 799);
  EXPECT_EQ(Pixels(h_bar), h_before);
  EXPECT_EQ(Pixels(v_bar), v_before);
  EXPECT_EQ(Pixel(10, 10), Pattern_Color(10, 10));
  // This is the last visible pixel before both bars, at 184 - 1 and 134 - 1, which shows that the
  // cut does not take off too much.
  EXPECT_EQ(Pixel(183, 133), Pattern_Color(183, 133));
  // A patch that is empty after the cut paints nothing.
  Fill({0, 0, View_Width - 16, View_Height - 16}, Marker);
  // The left side, 50, lies beyond the right side, 40. The pixel checked at (45, 55) would be
  // painted if the sides were swapped into order instead of the patch being dropped.
  view->Refresh_Image_Patch(50, 50, 40, 60);
  EXPECT_EQ(Pixel(45, 55), Marker);
}

TEST_F(ZanZoomRepaint, AnOutlineShownTwiceIsDrawnOnceAndHidingRestoresEveryPixel) {
  Show(1, 1000, 800);
  view->set_ZoomRatio(1);
  view->Refresh();
  // Both outlines go through the same checks; the pointer decides which pair of show and hide
  // members is called.
  for (Zoom_Outline* outline : {&view->Zoom_Rectangle, &view->Text_Frame_Outline}) {
    *outline = Zoom_Outline{true, false, 60, 50, 10, 20};  // corners in either order
    const bool zoom = outline == &view->Zoom_Rectangle;
    auto show = [&] { zoom ? view->Show_Zoom_Rectangle() : view->Show_Text_Frame_Outline(); };
    auto hide = [&] { zoom ? view->Hide_Zoom_Rectangle() : view->Hide_Text_Frame_Outline(); };
    const std::vector<platform::COLORREF> before = All_Pixels();
    show();
    const std::vector<platform::COLORREF> shown = All_Pixels();
    EXPECT_NE(shown, before);
    EXPECT_NE(Pixel(10, 35), Pattern_Color(10, 35));  // on the left edge
    // Drawing by exclusive-or a second time would erase the outline, so showing one that is
    // already shown must leave the pixels alone.
    show();
    EXPECT_EQ(All_Pixels(), shown);
    hide();
    EXPECT_EQ(All_Pixels(), before);
    // The same rule in reverse: a second hide that drew again would bring the outline back.
    hide();
    EXPECT_EQ(All_Pixels(), before);
    // An inactive outline is never drawn; a repaint wipes a shown one.
    outline->Active = false;
    show();
    EXPECT_EQ(All_Pixels(), before);
    outline->Active = true;
    show();
    view->Refresh();
    // The repaint has already removed the outline, so the flag must be cleared too; otherwise the
    // next hide would draw it.
    EXPECT_FALSE(outline->Shown);
    EXPECT_EQ(All_Pixels(), before);
  }
}

TEST_F(ZanZoomRepaint, EveryRepaintRelaysTheCallbackWithItsContext) {
  std::vector<platform::HDC> contexts;
  view->RefreshCallback.connect([&](platform::HDC hdc) { contexts.push_back(hdc); });
  Show(1, 1000, 800);
  for (auto repaint : std::vector<std::function<void()>>{
           [&] { view->Refresh(); }, [&] { view->ZoomIn(); }, [&] { view->Scroll(2, 0); },
           [&] { view->Refresh_Image_Patch(0, 0, 10, 10); }}) {
    // Clearing before each action ties the contexts to that action alone, not to the setup or to
    // the one before.
    contexts.clear();
    repaint();
    ASSERT_FALSE(contexts.empty());
    for (platform::HDC hdc : contexts) EXPECT_NE(hdc, nullptr);
  }
  // Batched changes repaint nothing until the view is told.
  view->SetAutoPaint(false);
  contexts.clear();
  view->ZoomIn();
  view->Scroll(1, 1);
  EXPECT_TRUE(contexts.empty());
  // Turning automatic painting on again repaints by itself; no refresh is called here.
  view->set_AutoPaint(true);
  EXPECT_FALSE(contexts.empty());
}

TEST_F(ZanZoomRepaint, InADesignerTheViewOnlyClearsItsWindow) {
  // The mode is shared by all controls, so it is switched only while this host is built and
  // loaded, then put back. The view is expected to stay in designer behaviour afterwards.
  platform::UserControl::set_host_user_mode(false);
  Zoom_Host designer;
  designer.Load();
  platform::UserControl::set_host_user_mode(true);
  zanZoom& shown = *designer.Zoom_View;
  shown.set_BackColor(platform::RGB(9, 8, 7));
  shown.Set_Picture(1, Make_Pattern_Bitmap(40, 30));
  shown.set_AutoPaint(true);
  int callbacks = 0;
  shown.RefreshCallback.connect([&](platform::HDC) { ++callbacks; });
  shown.Switch_To_Picture(1);
  // Whatever the switch of picture raised is dropped, so the count covers the refresh alone.
  callbacks = 0;
  shown.Refresh();
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(platform::test::backing_pixel(shown, View_Width / 2, View_Height / 2),
            platform::RGB(9, 8, 7));
  designer.Unload();
}

// Takes the next popup menu's items and dismisses it.
class Popup_Capture : public platform::Prompter, public platform::FormsPrompter {
 public:
  int msg_box(std::string_view, int, std::string_view) override { return 0; }
  std::string input_box(std::string_view, std::string_view, std::string_view) override {
    return {};
  }
  const platform::PopupItem* popup(const platform::PopupRequest& request) override {
    // The items are copied because the request is only lent for the call. Returning null then
    // stands for a menu closed without a choice.
    items = request.items;
    return nullptr;
  }
  void run_modal(platform::Form&) override {}
  std::vector<platform::PopupItem> items;
};

TEST_F(ZanZoomRepaint, TheTextMenuHoldsItsElevenItemsWithTheirShortcuts) {
  Popup_Capture capture;
  platform::Prompter* previous = platform::set_prompter(&capture);
  platform::TrackPopupMenu(view->Text_Menu(), platform::TPM_RETURNCMD, 0, 0, 0, view->hWnd(),
                           nullptr);
  // The previous prompter goes back before any assertion can leave the test, since the capture is
  // a local object and must not stay installed beyond its life.
  platform::set_prompter(previous);
  const struct {
    int id;
    const char* caption;
    bool separator;
  } expected[] = {{101, "&Undo\tCtrl+Z", false},
                  {102, "&Redo\tCtrl+Y", false},
                  {200, "", true},
                  {201, "Cu&t\tCtrl+X", false},
                  {202, "&Copy\tCtrl+C", false},
                  {203, "&Paste\tCtrl+V", false},
                  {204, "&Delete Selected Text\tDel", false},
                  {300, "", true},
                  {301, "Select &All\tCtrl+A", false},
                  {400, "", true},
                  {401, "Delete Text Object", false}};
  // The sizes must match before the loop, which indexes both lists by the same position.
  ASSERT_EQ(capture.items.size(), std::size(expected));
  ASSERT_EQ(platform::GetMenuItemCount(view->Text_Menu()), 11);
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(capture.items[i].separator, expected[i].separator) << i;
    if (!expected[i].separator) {
      EXPECT_EQ(capture.items[i].id, expected[i].id) << i;
      EXPECT_EQ(capture.items[i].caption, expected[i].caption) << i;
    }
    // Separators are skipped in the captured items, but their ids 200, 300 and 400 are checked
    // here on the menu itself.
    EXPECT_EQ(platform::GetMenuItemID(view->Text_Menu(), static_cast<int>(i)),
              static_cast<platform::UINT>(expected[i].id))
        << i;
  }
}

}  // namespace
}  // namespace korvo::test
