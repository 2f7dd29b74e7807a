// The Adjust window's geometry with its own functions at 96, 120 and 144 dots per inch: the
// controls made in design twips keep their designed pixels once the window has loaded (check
// boxes, option buttons and the combo box's height excepted, which keep their twips), the tool
// column and its panels line up, the histograms lie on top, and neither a resize nor a
// function switch scales anything again.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "adjust/adjust_form.h"
#include "adjust/color_balance.h"
#include "adjust/contrast_optimize.h"
#include "adjust/crop_function.h"
#include "adjust/gamma_levels.h"
#include "adjust/saturation_value.h"
#include "adjust/scale_function.h"
#include "adjust/sharpen_blur.h"
#include "edit_view/zan_zoom.h"
#include "foundation/system_wrappers.h"
#include "foundation/windows/form_scaling.h"
#include "main_window/testing/window_test_host.h"
#include "platform/forms/application.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/forms/testing/layout_faults.h"

namespace korvo {
namespace {

using platform::Screen;

struct Rect {
  float left, top, width, height;
  friend bool operator==(const Rect&, const Rect&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << ")";
  }
};
Rect Twips_Of(const platform::Control& c) { return {c.Left(), c.Top(), c.Width(), c.Height()}; }

constexpr int Resolutions[] = {96, 120, 144};

class AdjustLayout : public platform::test::FormsTest {
 protected:
  ~AdjustLayout() override {
    if (form_ && form_->Loaded()) form_->Unload();
    form_.reset();
    Screen::set_dpi(0);
  }
  // A window made on a screen of the resolution, as the program makes it there.
  Adjust_Form& Window_At(int dpi) {
    if (form_ && form_->Loaded()) form_->Unload();
    Screen::set_dpi(dpi);
    Set_Design_Size(800, 600, 12);
    // Each screen starts from the design size, not from where the last window was left.
    Create_Registry_Key(Program_Registry_Key);
    Write_Registry_Value(Program_Registry_Key, "Korvo-Adjust", "");
    form_ = std::make_unique<Adjust_Form>(program.form, Editing_Window_Needs{});
    return *form_;
  }
  template <class F>
  F& Function(std::int32_t number) {
    return *dynamic_cast<F*>(form_->Functions().Function(number));
  }
  static float Px() { return static_cast<float>(Screen::TwipsPerPixelX()); }
  static float Pixels(float twips) { return twips / Px(); }
  // Twips that stand at the designed pixels (within the pixel they were held in); a negative
  // design value is not checked.
  static void Expect_Pixels(float twips, float design, const char* what) {
    if (design < 0) return;
    EXPECT_NEAR(Pixels(twips), design, 1.0f) << what;
  }

  testing::Window_Test_Host program{env().temp_dir(), {{.name = "a.jpg", .width = 64, .height = 48}}};
  std::unique_ptr<Adjust_Form> form_;
};

TEST_F(AdjustLayout, ControlsKeepTheirDesignedPixelsOnEveryScreen) {
  struct Factor {
    int dpi;
    float k;
  };
  for (const Factor f : {Factor{96, 1.25f}, Factor{120, 1}, Factor{144, 10.0f / 12}}) {
    SCOPED_TRACE(f.dpi);
    Adjust_Form& w = Window_At(f.dpi);
    w.Load();
    EXPECT_FLOAT_EQ(Design_Scale_Factor(w), f.k);
    EXPECT_EQ(w.Design_Twips_Per_Pixel(), 12);
    const auto& balance = Function<Color_Balance_Function>(6);
    const auto& crop = Function<Crop_Function>(3);
    const auto& scale = Function<Scale_Function>(4);
    const auto& gamma = Function<Gamma_Function>(2);
    const auto& satval = Function<Saturation_Value_Function>(5);
    struct Case {
      const char* what;
      const platform::Control* control;
      Rect design;  // pixels in its container; a negative place is not checked
    };
    const Case cases[] = {
        {"design-size label", w.Design_Size_Label.get(), {0, 0, 10, 10}},
        {"histogram frame", w.Adjust_Histogram_Frame.get(), {-1, -1, 290, 148}},
        {"original histogram", w.Original_zanHistogram.get(), {15, 15, 260, 64}},
        {"picture information", w.Picture_Information_Frame.get(), {0, 45, 204, 82}},
        {"RGB values", w.Picture_Position_RGB_Label.get(), {6, 25, 91, 55}},
        {"sample frame", w.Sample_Range_Frame.get(), {207, 45, 82, 82}},
        {"balance axis", w.ColorBalance_Select_zanButtonPanel.get(), {230, 3, -1, -1}},
        {"red scale slider", balance.Red_Scale_zanSlider.get(), {18, 243, 253, 33}},
        {"balance reset", balance.Reset_ColorBalance_Command.get(), {238, 174, 40, 32}},
        {"crop options", crop.Crop_Options_Frame.get(), {10, 75, 210, 82}},
        {"scale command", scale.Scale_Command.get(), {237, 300, 35, 35}},
        {"gamma parameters", gamma.Gamma_Parameter_Frame.get(), {4, 186, 172, 84}},
        {"hue slider", gamma.Gamma_Hue_zanSlider.get(), {180, 189, 106, 38}},
        {"saturation slider", satval.SatVal_Saturation_zanSlider.get(), {18, 156, 253, 37}},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const Rect r = Twips_Of(*c.control);
      Expect_Pixels(r.left, c.design.left, "left");
      Expect_Pixels(r.top, c.design.top, "top");
      Expect_Pixels(r.width, c.design.width, "width");
      Expect_Pixels(r.height, c.design.height, "height");
    }
    // A slider designed 3036 twips wide is that many twips times k, scaled from its designed
    // twips: 253 pixels on every screen (3795 twips at 96 dots per inch).
    EXPECT_EQ(balance.Red_Scale_zanSlider->Width(), 253 * Px());
    EXPECT_NEAR(balance.Red_Scale_zanSlider->Width(), 3036 * f.k, 0.5f);
    EXPECT_EQ(Pixels(w.Adjust_Tool_Top_Frame->Width()), 290);
    EXPECT_EQ(Pixels(w.Dialog_Tool_Bottom_Frame->Width()), 290);

    // Check boxes and option buttons move but keep their twips; the combo keeps its height.
    struct Kept {
      const char* what;
      const platform::Control* control;
      Rect design;
    };
    const Kept kept[] = {
        {"proportional crop", crop.Crop_Proportional_Check.get(), {12, 18, 160, 16}},
        {"proportional scale", scale.Proportional_Check.get(), {12, 78, 160, 19}},
        {"sample 3 x 3", w.Average_Range_Option[1].get(), {6, 38, 62, 16}},
        {"gamma white point", gamma.Gamma_White_Point_Option.get(), {-1, -1, 20, 20}},
    };
    for (const Kept& c : kept) {
      SCOPED_TRACE(c.what);
      const Rect r = Twips_Of(*c.control);
      Expect_Pixels(r.left, c.design.left, "it moved");
      Expect_Pixels(r.top, c.design.top, "it moved");
      EXPECT_NEAR(r.width, c.design.width * 12, Px());
      EXPECT_NEAR(r.height, c.design.height * 12, Px());
    }
    const platform::Control& combo = *scale.Interpolation_Method_Combo;
    EXPECT_NEAR(Pixels(combo.Width()), 210, 1.0f);
    EXPECT_NEAR(combo.Height(), 24 * 12, Px());
  }
}

TEST_F(AdjustLayout, TheColumnAndItsPanelsLineUpAndTheHistogramsLieOnTop) {
  for (const int dpi : Resolutions) {
    SCOPED_TRACE(dpi);
    Adjust_Form& w = Window_At(dpi);
    w.Load();
    // Stacking just after the load: histograms, then the bottom of the column, then the
    // design-size frame above everything else of the window.
    const QObjectList& stack = w.Adjust_Histogram_Frame->widget()->parentWidget()->children();
    const auto depth = [&](const platform::Control& c) { return stack.indexOf(c.widget()); };
    EXPECT_EQ(depth(*w.Adjust_Histogram_Frame), stack.size() - 1);
    EXPECT_EQ(depth(*w.Dialog_Tool_Bottom_Frame), stack.size() - 2);
    EXPECT_EQ(depth(*w.Design_Size_Frame), stack.size() - 3);
    const float before_gap = w.ScaleHeight() - (w.Dialog_Tool_Bottom_Frame->Top() +
                                                w.Dialog_Tool_Bottom_Frame->Height());

    w.Adjust_Dialog(6, program.Keys());
    const platform::Frame& top = *w.Adjust_Tool_Top_Frame;
    const platform::Frame& bottom = *w.Dialog_Tool_Bottom_Frame;
    const platform::Control& view = *w.Preview_zanZoom;
    EXPECT_EQ(view.Left(), top.Left() + top.Width()) << "the view starts at the column";
    EXPECT_NEAR(view.Left() + view.Width(), w.ScaleWidth(), Px()) << "and keeps its right edge";
    EXPECT_EQ(Twips_Of(*w.ColorBalance_Picture), Twips_Of(view));
    const platform::Control& strip = *w.FilmStrip_zanButtonPanel;
    EXPECT_EQ(view.Top() + view.Height(), strip.Top()) << "the film strip under the view";
    EXPECT_NEAR(strip.Top() + strip.Height(), w.ScaleHeight(), Px()) << "down to the bottom";
    EXPECT_NEAR(w.ScaleHeight() - (bottom.Top() + bottom.Height()), before_gap, Px())
        << "the bottom frame keeps its distance from the window's bottom";
    EXPECT_NEAR(before_gap, Px(), Px()) << "a design pixel";
    const zanButtonPanel& functions = *w.Adjust_Function_zanButtonPanel;
    EXPECT_EQ(w.Preview_Status_Label->Top(), functions.Top() + functions.Height() + 2 * Px());
    EXPECT_EQ(w.Preview_Status_Label->Width(), top.Width());
    const zanButtonPanel& save = *w.Save_Undo_zanButtonPanel;
    EXPECT_EQ(save.Left() + save.Width(), top.Width()) << "saving flush right";
    const zanButtonPanel& navigate = *w.Navigate_zanButtonPanel;
    EXPECT_EQ(navigate.Left(), 0);
    EXPECT_EQ(navigate.Top() + navigate.Height(), bottom.Height()) << "navigation bottom left";
    const zanButtonPanel& preview = *w.Preview_zanButtonPanel;
    EXPECT_EQ(preview.Top() + preview.Height(), bottom.Height());
    EXPECT_EQ(bottom.Width() - (preview.Left() + preview.Width()), 3 * Px())
        << "preview switch 3 pixels from the right edge";
    EXPECT_EQ(w.Bottom_Highlight_Line->X2(), bottom.Width());
  }
}

TEST_F(AdjustLayout, NeitherAResizeNorAFunctionSwitchScalesAgain) {
  Adjust_Form& w = Window_At(96);
  w.Adjust_Dialog(6, program.Keys());
  const auto& balance = Function<Color_Balance_Function>(6);
  const auto& gamma = Function<Gamma_Function>(2);
  const auto& sharpen = Function<Sharpen_Blur_Function>(7);
  const std::vector<const platform::Control*> controls = {
      balance.Red_Scale_zanSlider.get(), gamma.Gamma_Hue_zanSlider.get(),
      gamma.Gamma_Parameter_Frame.get(), sharpen.Frame().Lighten_Amount_zanSlider.get(),
      w.Picture_Information_Frame.get(), w.Original_zanHistogram.get(),
      w.Adjust_Histogram_Frame.get()};
  const auto rects = [&] {
    std::vector<Rect> out;
    for (const platform::Control* c : controls) {
      const Rect r = Twips_Of(*c);
      out.push_back(c == w.Adjust_Histogram_Frame.get() ? Rect{0, 0, r.width, r.height} : r);
    }
    return out;
  };
  const std::vector<Rect> loaded = rects();
  const float bottom_height = w.Dialog_Tool_Bottom_Frame->Height();
  const float column_width = w.Adjust_Tool_Top_Frame->Width();

  for (const std::int32_t function : {2, 7, 6}) w.Adjust_Function_ButtonPressed(function);
  EXPECT_EQ(rects(), loaded) << "after function switches";
  w.Move(w.Left(), w.Top(), w.Width() + 120 * Px(), w.Height() + 80 * Px());
  w.Move(w.Left(), w.Top(), w.Width() - 60 * Px(), w.Height() - 40 * Px());
  EXPECT_EQ(rects(), loaded) << "after resizes";
  EXPECT_EQ(w.Dialog_Tool_Bottom_Frame->Height(), bottom_height);
  EXPECT_EQ(w.Adjust_Tool_Top_Frame->Width(), column_width);
}

// Made in design twips, the window would open a fifth larger than designed at 144 dots per
// inch (949 x 683 pixels); with no stored place it opens at its design size on every screen,
// the view and the strip reaching its edges and the bottom of the column on its bottom.
TEST_F(AdjustLayout, WithNoStoredPlaceTheWindowOpensAtItsDesignSizeOnEveryScreen) {
  for (const int dpi : Resolutions) {
    SCOPED_TRACE(dpi);
    Adjust_Form& w = Window_At(dpi);
    w.Adjust_Dialog(2, program.Keys());
    EXPECT_EQ(w.Design_Form_Width(), 800 * Px());
    EXPECT_EQ(w.Design_Form_Height(), 600 * Px());
    EXPECT_EQ(w.Width(), w.Design_Form_Width());
    EXPECT_EQ(w.Height(), w.Design_Form_Height());
    const platform::Control& strip = *w.FilmStrip_zanButtonPanel;
    EXPECT_NEAR(strip.Left() + strip.Width(), w.ScaleWidth(), Px());
    EXPECT_NEAR(strip.Top() + strip.Height(), w.ScaleHeight(), Px());
    const platform::Control& bottom = *w.Dialog_Tool_Bottom_Frame;
    EXPECT_NEAR(bottom.Top() + bottom.Height(), w.ScaleHeight(), 2 * Px()) << "a designed pixel above";
  }
}

TEST_F(AdjustLayout, AResizeMovesTheFiveAnchoredControlsAndTheDesignSizeHolds) {
  for (const int dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    Adjust_Form& w = Window_At(dpi);
    w.Adjust_Dialog(6, program.Keys());
    // Made in design twips, the window opens at least at its design size.
    EXPECT_GE(w.Width(), w.Design_Form_Width());
    EXPECT_GE(w.Height(), w.Design_Form_Height());
    const auto edges = [&w] {
      const platform::Control& bottom = *w.Dialog_Tool_Bottom_Frame;
      const platform::Control& strip = *w.FilmStrip_zanButtonPanel;
      return Rect{w.ScaleHeight() - (bottom.Top() + bottom.Height()),
                  w.ScaleHeight() - (strip.Top() + strip.Height()),
                  w.ScaleWidth() - (strip.Left() + strip.Width()), strip.Height()};
    };
    const Rect opened_edges = edges();
    const float dx = 120 * Px(), dy = 80 * Px();
    const Rect top = Twips_Of(*w.Adjust_Tool_Top_Frame), bottom = Twips_Of(*w.Dialog_Tool_Bottom_Frame),
               view = Twips_Of(*w.Preview_zanZoom), strip = Twips_Of(*w.FilmStrip_zanButtonPanel),
               status = Twips_Of(*w.Preview_Status_Label);
    w.Move(w.Left(), w.Top(), w.Width() + dx, w.Height() + dy);
    EXPECT_EQ(Twips_Of(*w.Adjust_Tool_Top_Frame),
              (Rect{top.left, top.top, top.width, top.height + dy}));
    EXPECT_EQ(Twips_Of(*w.Dialog_Tool_Bottom_Frame),
              (Rect{bottom.left, bottom.top + dy, bottom.width, bottom.height}));
    EXPECT_EQ(Twips_Of(*w.Preview_zanZoom),
              (Rect{view.left, view.top, view.width + dx, view.height + dy}));
    EXPECT_EQ(Twips_Of(*w.ColorBalance_Picture), Twips_Of(*w.Preview_zanZoom));
    EXPECT_EQ(Twips_Of(*w.FilmStrip_zanButtonPanel),
              (Rect{strip.left, strip.top + dy, strip.width + dx, strip.height}));
    EXPECT_EQ(Twips_Of(*w.Preview_Status_Label), status) << "nothing else moves";

    // Smaller than the design springs back; the design-size label brings the design size back.
    w.Move(w.Left(), w.Top(), w.Design_Form_Width() - dx, w.Design_Form_Height() + dy);
    EXPECT_EQ(w.Width(), w.Design_Form_Width());
    EXPECT_EQ(w.Height(), w.Design_Form_Height() + dy);
    platform::test::click(*w.Design_Size_Label);
    EXPECT_EQ(w.Width(), w.Design_Form_Width());
    EXPECT_EQ(w.Height(), w.Design_Form_Height());
    EXPECT_EQ(edges(), opened_edges) << "the bottom frame and the strip follow the edges";
  }
}

// What each function shows, at each screen: no control lies over a sibling or out of its
// frame, and every caption fits its control in the font of that screen.
TEST_F(AdjustLayout, NothingAFunctionShowsIsCutOffOrCovered) {
  const auto expect_no_faults = [](const platform::Container& shown, const char* what) {
    for (const std::string& fault : platform::test::Layout_Faults(shown)) {
      ADD_FAILURE() << what << ": " << fault;
    }
  };
  for (const int dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    Adjust_Form& w = Window_At(dpi);
    w.Adjust_Dialog(1, program.Keys());
    const platform::Frame* frames[] = {
        w.Contrast_Optimize_Frame.get(), w.Gamma_Frame.get(),      w.Crop_Frame.get(),
        w.Scale_Frame.get(),             w.Saturation_Value_Frame.get(),
        w.ColorBalance_Frame.get(),      w.Sharpen_Blur_Frame.get(), w.Sharpen_Blur_Frame.get()};
    for (std::int32_t function = 1; function <= 8; ++function) {
      SCOPED_TRACE(function);
      w.Adjust_Function_ButtonPressed(function);
      expect_no_faults(*frames[function - 1], "function frame");
      if (w.Adjust_Histogram_Frame->Visible()) {
        expect_no_faults(*w.Adjust_Histogram_Frame, "histograms");
      }
    }
    expect_no_faults(*w.Dialog_Tool_Bottom_Frame, "bottom of the column");
  }
}

}  // namespace
}  // namespace korvo
