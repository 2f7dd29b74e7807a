// The Wand window's geometry with its real view: the load layout at 15, 12 and 10 twips per
// pixel, where the parameter frames stand, the resize rules with their anchors and minimum
// size, the placement kept between openings and the design-size label.
#include <string>
#include <vector>

#include "foundation/system_wrappers.h"
#include "foundation/window_placement_text.h"
#include "wand/tests/wand_form_fixture.h"

namespace korvo::test {
namespace {

// Opens the window with its real view and measures where the controls stand, in twips. One pixel
// is 15, 12 or 10 twips at 96, 120 or 144 dots per inch, so checks go through Px or Pixels, and
// many allow a pixel because positions are held in whole ones. The screen's scale must be set
// before the window opens. Closing stores the window's placement, which the next opening reads, so
// tests about the opening size or place control what is stored.
class WandFormLayout : public WandFormFixture {
 protected:
  ~WandFormLayout() override {
    // Closed here although the base class closes too: the base destructor runs after this body,
    // when the scale has already been changed under an open window.
    Close();
    // The scale belongs to the screen and not to the window, so it would carry over into the next
    // test.
    platform::Screen::set_dpi(0);
  }
  void Open_On_Pictures(std::int32_t function = 1) { Open(function, program.Keys(), false); }
  void Choose(std::int32_t function) { Press(*form->Wand_Function_zanButtonPanel, function); }
  // Read afresh at each call: a value taken before set_dpi would be for the old scale.
  float Px() const { return static_cast<float>(platform::Screen::TwipsPerPixelX()); }
};

TEST_F(WandFormLayout, ParameterControlsStandAtTheirDesignedPixelsOnEveryScreen) {
  struct Size {
    const char* what;
    const platform::Control* control;
    // A height of -1 leaves the height unchecked.
    float width, height;  // design pixels
  };
  for (const int dpi : {96, 120, 144}) {
    SCOPED_TRACE(dpi);
    platform::Screen::set_dpi(dpi);
    // Repeated at each scale, as the call in the fixture's constructor came before set_dpi.
    Set_Design_Size(800, 600, 12);
    Open_On_Pictures();
    Choose(6);  // every frame has been placed once at its designed size
    // Goes through the mix, sharpen, qualify and tone frames and ends on paint, so that all five
    // have been placed before they are measured.
    Choose(9);
    Choose(4);
    Choose(2);
    Choose(1);
    const Wand_Form& w = *form;
    const Size sizes[] = {
        {"tool column", w.Wand_Tool_Top_Frame.get(), 290, -1},
        {"bottom frame", w.Dialog_Tool_Bottom_Frame.get(), 290, 166},
        {"wand settings", w.settings.Wand_Settings_Frame.get(), 283, 127},
        {"tolerance slider", w.settings.Red_Hue_Tolerance_zanSlider.get(), 194, 28},
        {"island box", w.settings.Mask_Island_Text.get(), 58, 21},
        {"parameters shape", w.Function_Parameters_Shape.get(), 283, 112},
        {"paint frame", w.paint.Paint_Settings_Frame.get(), 283, 109},
        {"paint weight", w.paint.Red_Hue_Weight_zanSlider.get(), 270, 20},
        {"tone frame", w.tone.Burn_Dodge_Saturation_Contrast_Frame.get(), 283, 109},
        {"sharpen frame", w.tone.Sharpen_Blur_Frame.get(), 283, 112},
        {"lighten amount", w.tone.Lighten_Amount_zanSlider.get(), 139, 36},
        {"colour mix frame", w.mix.ColorMix_Frame.get(), 283, 271},
        {"mix box", w.mix.boxes.Mix_Red_Text[1].get(), 46, 21},
        {"qualify frame", w.qualify.ColorShift_Noise_Frame.get(), 283, 271},
        {"blend list", w.mix.boxes.Luminance_Blend_Combo.get(), 156, -1},
    };
    // Within a pixel: the designed twips were held in whole screen pixels before scaling.
    for (const Size& s : sizes) {
      // Sizes in this table keep their pixel count, so their twips change with the screen: 283
      // pixels are 4245 twips at 96 dots per inch and 2830 at 144.
      EXPECT_NEAR(Pixels(s.control->Width()), s.width, 1.0f) << s.what;
      if (s.height > 0) {
        EXPECT_NEAR(Pixels(s.control->Height()), s.height, 1.0f) << s.what;
      }
    }
    // Option buttons and check boxes move but keep their designed twips (to the pixel they
    // were held in); so does the blend list's height.
    const Size kept[] = {
        {"RGB tolerance", w.settings.RGB_Tolerance_Option.get(), 64, 18},
        {"adjacent", w.settings.Select_Adjacent_Check.get(), 96, 18},
        {"RGB weight", w.paint.RGB_Weight_Option.get(), 64, 18},
    };
    for (const Size& s : kept) {
      // These keep their twips instead, at 12 to the design pixel: 64 gives 768 twips, about 51
      // pixels at 96 dots per inch and 77 at 144.
      EXPECT_NEAR(s.control->Width(), s.width * 12, Px()) << s.what;
      EXPECT_NEAR(s.control->Height(), s.height * 12, Px()) << s.what;
    }
    EXPECT_NEAR(w.mix.boxes.Luminance_Blend_Combo->Height(), 21 * 12, Px());
    // The position is still scaled in pixels, although the width of the same box is not.
    EXPECT_NEAR(Pixels(w.settings.Select_Adjacent_Check->Left()), 206, 1.0f) << "it moved";
    // Closed before the next pass changes the scale, which comes ahead of the close that Open
    // makes itself.
    Close();
  }
}

TEST_F(WandFormLayout, TheLoadLayoutStacksTheColumnAndPutsTheStripUnderTheView) {
  Open_On_Pictures();
  const Wand_Form& w = *form;
  const zanButtonPanel& functions = *w.Wand_Function_zanButtonPanel;
  // Compared exactly: the label starts two pixels under the function panel, and the wand frame
  // follows it without a gap.
  EXPECT_EQ(w.Preview_Status_Label->Top(), functions.Top() + functions.Height() + 2 * Px());
  EXPECT_EQ(w.Wand_Frame->Top(), w.Preview_Status_Label->Top() + w.Preview_Status_Label->Height());
  EXPECT_TRUE(w.Wand_Frame->Visible());
  EXPECT_NEAR(w.Dialog_Tool_Bottom_Frame->Top() + w.Dialog_Tool_Bottom_Frame->Height(),
              w.ScaleHeight(), Px());
  // The view starts where the tool column ends, so the column's width is its left edge.
  EXPECT_EQ(w.Preview_zanZoom->Left(), w.Wand_Tool_Top_Frame->Width());
  const zanButtonPanel& strip = *w.FilmStrip_zanButtonPanel;
  EXPECT_EQ(strip.Left(), w.Preview_zanZoom->Left());
  EXPECT_EQ(strip.Width(), w.Preview_zanZoom->Width());
  // The panel gives its button height and offset in pixels, so the sum is turned into twips.
  EXPECT_EQ(strip.Height(), static_cast<float>(strip.ButtonHeight() + strip.VerticalOffset()) * Px())
      << "one row of buttons and the offset";
  EXPECT_EQ(w.Preview_zanZoom->Top() + w.Preview_zanZoom->Height(), strip.Top());
  EXPECT_NEAR(strip.Top() + strip.Height(), w.ScaleHeight(), Px());
  // The save panel centred in the column, navigation and preview on the bottom edge.
  const zanButtonPanel& save = *w.saving.Save_Undo_zanButtonPanel;
  // A centred panel has the same space on both sides, so twice its left plus its width is the
  // column's width: 45 * 2 + 200 = 290. Doubling the left doubles its rounding, hence two pixels.
  EXPECT_NEAR(save.Left() * 2 + save.Width(), w.Wand_Tool_Top_Frame->Width(), 2 * Px());
  for (const zanButtonPanel* panel : {w.Navigate_zanButtonPanel.get(), w.Preview_zanButtonPanel.get()}) {
    // The panels' tops are measured inside the bottom frame, so their lower edge is compared with
    // its height and not with a place in the window.
    EXPECT_EQ(panel->Top() + panel->Height(), w.Dialog_Tool_Bottom_Frame->Height()) << panel->Name();
  }
  // What is left between the preview panel and the right edge of the bottom frame: three pixels.
  EXPECT_NEAR(Pixels(w.Dialog_Tool_Bottom_Frame->Width() - w.Preview_zanButtonPanel->Left() -
                     w.Preview_zanButtonPanel->Width()),
              3, 0.5f);
  EXPECT_GE(w.Width(), w.Design_Form_Width());
  EXPECT_GE(w.Height(), w.Design_Form_Height());
}

TEST_F(WandFormLayout, FramesUnderTheShapeSwapPlacesAndOverlaysStartAtTheSelectionCommands) {
  Open_On_Pictures(1);
  const Wand_Form& w = *form;
  // The shape's place is relative to Wand_Frame, while the parameter frames are placed beside
  // Wand_Frame, so both offsets are added.
  const float shape_top = w.Wand_Frame->Top() + w.Function_Parameters_Shape->Top();
  const float shape_left = w.Wand_Frame->Left() + w.Function_Parameters_Shape->Left();
  platform::Frame& paint = *w.paint.Paint_Settings_Frame;
  platform::Frame& tone = *w.tone.Burn_Dodge_Saturation_Contrast_Frame;
  EXPECT_TRUE(paint.Visible());
  EXPECT_EQ(paint.Top(), shape_top);
  EXPECT_EQ(paint.Left(), shape_left);
  Choose(2);
  EXPECT_FALSE(paint.Visible());
  EXPECT_TRUE(tone.Visible());
  // The tone frame takes the very place the paint frame had, so one must be hidden when the other
  // shows.
  EXPECT_EQ(tone.Top(), shape_top);
  EXPECT_EQ(tone.Left(), shape_left);
  EXPECT_EQ(tone.BackColor(), w.Wand_Tool_Top_Frame->BackColor());

  Choose(4);
  // Choosing function 4 alone leaves its frame hidden; the toggle brings it up.
  Press(*w.tools.Parameters_Visible_zanButtonPanel, 1);
  platform::Frame& overlay = *w.qualify.ColorShift_Noise_Frame;
  EXPECT_TRUE(overlay.Visible());
  // The overlay is 271 design pixels high against 112 for the shape, so it starts at the mask
  // tools instead of at the shape.
  EXPECT_EQ(overlay.Top(), w.Wand_Frame->Top() + w.tools.Mask_Tool_zanButtonPanel->Top());
  EXPECT_FALSE(tone.Visible());
  EXPECT_LT(overlay.Top() + overlay.Height(), w.Dialog_Tool_Bottom_Frame->Top() + Px())
      << "the overlay ends above the bottom frame";
}

TEST_F(WandFormLayout, SizingBelowTheMinimumSnapsOnlyTheSmallDimension) {
  Open_On_Pictures();
  Wand_Form& w = *form;
  // 500 pixels lie below both design sizes, 800 by 600, and 1000 above both, so each case says
  // plainly which side must snap.
  const float small = 500 * Px(), large = 1000 * Px();
  struct Case {
    float width, height, expected_width, expected_height;
  };
  // In the first case 500 by 1000 becomes 800 by 1000: the width goes up to the minimum and the
  // height stays as asked.
  const Case cases[] = {{small, large, w.Design_Form_Width(), large},
                        {large, small, large, w.Design_Form_Height()},
                        {small, small, w.Design_Form_Width(), w.Design_Form_Height()}};
  for (const Case& c : cases) {
    w.Move(w.Left(), w.Top(), c.width, c.height);
    EXPECT_EQ(w.Width(), c.expected_width);
    EXPECT_EQ(w.Height(), c.expected_height);
  }
}

TEST_F(WandFormLayout, GrowingTheWindowGrowsTheViewAndMovesTheBottomDown) {
  Open_On_Pictures();
  Wand_Form& w = *form;
  struct Rect {
    float left, top, width, height;
  };
  const auto rect = [](const platform::Control& c) {
    // Copies the four numbers, so the rectangles taken before a move keep the old geometry.
    return Rect{c.Left(), c.Top(), c.Width(), c.Height()};
  };
  struct Case {
    float wider, taller;
  };
  // Taken by value, because the growth asked for is replaced below by the growth the window really
  // made.
  for (Case c : {Case{100, 0}, Case{0, 100}}) {
    // Taken anew in each pass: the second starts from the window the first has already widened.
    const Rect top = rect(*w.Wand_Tool_Top_Frame), bottom = rect(*w.Dialog_Tool_Bottom_Frame),
               view = rect(*w.Preview_zanZoom), strip = rect(*w.FilmStrip_zanButtonPanel),
               wand = rect(*w.Wand_Frame);
    const float width = w.Width(), height = w.Height();
    w.Move(w.Left(), w.Top(), width + c.wider, height + c.taller);
    // The window holds whole pixels: 100 twips are what it grew by, within a pixel.
    EXPECT_NEAR(w.Width() - width, c.wider, Px());
    EXPECT_NEAR(w.Height() - height, c.taller, Px());
    // From here the growth is the real one. At 15 twips a pixel, 100 twips are 6.67 pixels, so the
    // window grows by 90 or 105, and the exact checks below would fail against 100.
    c.wider = w.Width() - width;
    c.taller = w.Height() - height;
    EXPECT_EQ(w.Wand_Tool_Top_Frame->Width(), top.width);
    // The column takes the added height but not the added width, which goes to the view and the
    // strip.
    EXPECT_EQ(w.Wand_Tool_Top_Frame->Height(), top.height + c.taller);
    EXPECT_EQ(w.Dialog_Tool_Bottom_Frame->Top(), bottom.top + c.taller);
    EXPECT_EQ(w.Dialog_Tool_Bottom_Frame->Width(), bottom.width);
    EXPECT_EQ(w.Preview_zanZoom->Width(), view.width + c.wider);
    EXPECT_EQ(w.Preview_zanZoom->Height(), view.height + c.taller);
    EXPECT_EQ(w.Preview_zanZoom->Left(), view.left);
    EXPECT_EQ(w.FilmStrip_zanButtonPanel->Width(), strip.width + c.wider);
    EXPECT_EQ(w.FilmStrip_zanButtonPanel->Top(), strip.top + c.taller);
    EXPECT_EQ(w.FilmStrip_zanButtonPanel->Height(), strip.height);
    EXPECT_EQ(w.Wand_Frame->Top(), wand.top) << "nothing else moves";
    EXPECT_EQ(w.Wand_Frame->Height(), wand.height);
  }
}

// Made in design twips, the window would open a fifth larger than designed at 144 dots per
// inch; with no stored place it opens at its design size on every screen, its view and strip
// reaching its edges.
TEST_F(WandFormLayout, WithNoStoredPlaceTheWindowOpensAtItsDesignSizeOnEveryScreen) {
  for (const int dpi : {96, 120, 144}) {
    SCOPED_TRACE(dpi);
    platform::Screen::set_dpi(dpi);
    Set_Design_Size(800, 600, 12);
    // Closing a window stores its placement, so the pass before, or an earlier test, may have left
    // one; an empty value makes the opening fall back to the design size.
    Write_Registry_Value(Program_Registry_Key, "Korvo-Wand", "");
    Open_On_Pictures();
    const Wand_Form& w = *form;
    // 800 pixels are 12000 twips at 96 dots per inch and 8000 at 144, where the 9600 design twips
    // would come to 960 pixels.
    EXPECT_EQ(w.Design_Form_Width(), 800 * Px());
    EXPECT_EQ(w.Design_Form_Height(), 600 * Px());
    EXPECT_EQ(w.Width(), w.Design_Form_Width());
    EXPECT_EQ(w.Height(), w.Design_Form_Height());
    const zanButtonPanel& strip = *w.FilmStrip_zanButtonPanel;
    EXPECT_NEAR(strip.Left() + strip.Width(), w.ScaleWidth(), Px());
    EXPECT_NEAR(strip.Top() + strip.Height(), w.ScaleHeight(), Px());
    Close();
  }
}

TEST_F(WandFormLayout, ASecondOpeningBuildsAgainAndComesBackWhereTheFirstWasLeft) {
  Open_On_Pictures();
  const float px = Px();
  // The four numbers all differ, so a left stored as a top, or a width as a height, would be
  // noticed.
  form->Move(40 * px, 30 * px, form->Width() + 20 * px, form->Height() + 10 * px);
  // Read back from the window and not taken from the request, since the window may have rounded it
  // to whole pixels.
  const Window_Placement left_at{form->Left(), form->Top(), form->Width(), form->Height()};
  // Kept before the close, as form is replaced by a new window at the second opening.
  const float design_width = form->Design_Form_Width(), design_height = form->Design_Form_Height();
  Close();

  Window_Placement stored;
  platform::rt::Variant ratios;
  Parse_Window_Placement(Read_Registry_Value(Program_Registry_Key, "Korvo-Wand"), stored.Left,
                         stored.Top, stored.Width, stored.Height, ratios);
  EXPECT_EQ(stored.Left, left_at.Left);
  EXPECT_EQ(stored.Top, left_at.Top);
  EXPECT_EQ(stored.Width, left_at.Width);
  EXPECT_EQ(stored.Height, left_at.Height);

  // Another function and another picture than at first, so the place that returns cannot depend on
  // either.
  Open(9, {program.Key(2)}, false);
  // The expected place comes from the program's own fitting, as the stored one may not fit the
  // screen as it stands.
  const Window_Placement placed =
      Fit_Window_Placement(stored, design_width, design_height, platform::Screen::Width(),
                           platform::Screen::Height());
  // Where the stored placement fits the screen, to the pixel the window holds (and never below
  // the design size).
  EXPECT_NEAR(form->Left(), placed.Left, px);
  EXPECT_NEAR(form->Top(), placed.Top, px);
  EXPECT_NEAR(form->Width(), placed.Width, px);
  EXPECT_NEAR(form->Height(), placed.Height, px);
  const float view_width = form->Preview_zanZoom->Width();
  // The new window has to build its panels itself; nothing of the first one is carried over but
  // the stored placement.
  EXPECT_TRUE(form->tools.Tool_Panels_Built());
  EXPECT_EQ(form->tools.Select_Tool_zanButtonPanel->ButtonState(1), 2);
  // The anchors are there again.
  const float width = form->Width();
  form->Move(form->Left(), form->Top(), width + 10 * px, form->Height());
  // Measured by the width the window really gained, which rounding can make differ from the ten
  // pixels asked for.
  EXPECT_EQ(form->Preview_zanZoom->Width(), view_width + form->Width() - width);
}

TEST_F(WandFormLayout, TheDesignSizeLabelRestoresTheDesignSizeOfANormalWindowOnly) {
  Open_On_Pictures();
  Wand_Form& w = *form;
  const float px = Px();
  // Larger than the design size both ways, so that a restore changes both numbers.
  w.Move(w.Left(), w.Top(), 1000 * px, 800 * px);
  struct Case {
    int state;
    bool restored;
  };
  // The normal state comes last because its click changes the size; the two before it must leave
  // the size alone.
  for (const Case c : {Case{platform::vbMinimized, false}, Case{platform::vbMaximized, false},
                       Case{platform::vbNormal, true}}) {
    w.set_WindowState(c.state);
    // Read after the state is set, as the state itself may change the size and only the click is
    // under test.
    const float width = w.Width(), height = w.Height();
    platform::test::click(*w.Design_Size_Label, QPoint(2, 2));
    if (c.restored) {
      EXPECT_EQ(w.Width(), w.Design_Form_Width());
      EXPECT_EQ(w.Height(), w.Design_Form_Height());
    } else {
      EXPECT_EQ(w.Width(), width) << c.state;
      EXPECT_EQ(w.Height(), height) << c.state;
    }
  }
}

}  // namespace
}  // namespace korvo::test
