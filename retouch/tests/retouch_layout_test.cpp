// The Retouch window's parameter controls on screens of 96, 120 and 144 dots per inch: made at
// their designed twips and scaled once at load so that each keeps its designed pixels, check
// boxes and option buttons keeping their twips and the blend list its height; how the frames
// stack; and that nothing a function shows lies under another control.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "edit_view/zan_zoom.h"
#include "foundation/windows/form_scaling.h"
#include "main_window/testing/window_test_host.h"
#include "platform/forms/application.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/forms/testing/layout_faults.h"
#include "retouch/retouch_form.h"

namespace korvo {
namespace {

using platform::Control;
using platform::ControlKind;
using platform::Screen;

std::vector<testing::Test_Picture> Two_Pictures() {
  return {{.name = "a.tif", .width = 64, .height = 48, .type = Image_Type_TIFF},
          {.name = "b.tif", .width = 48, .height = 64, .type = Image_Type_TIFF}};
}

// A control's rectangle in pixels, from the top-left of the frame it is measured in.
struct Pixel_Rect {
  int left, top, width, height;
  bool operator==(const Pixel_Rect&) const = default;
  bool Overlaps(const Pixel_Rect& o) const {
    return left < o.left + o.width && o.left < left + width && top < o.top + o.height &&
           o.top < top + height;
  }
};

std::ostream& operator<<(std::ostream& out, const Pixel_Rect& r) {
  return out << "(" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << ")";
}

Pixel_Rect Pixels_Of(const Control& control) {
  if (const auto* line = dynamic_cast<const platform::Line*>(&control)) {
    const float px = static_cast<float>(Screen::TwipsPerPixelX());
    return {static_cast<int>(line->X1() / px), static_cast<int>(line->Y1() / px),
            static_cast<int>(line->X2() / px), static_cast<int>(line->Y2() / px)};
  }
  const QRect r = control.pixel_rect();
  return {r.left(), r.top(), r.width(), r.height()};
}

std::string Name_Of(const Control& control) {
  return control.Index() < 0 ? control.Name()
                             : control.Name() + "(" + std::to_string(control.Index()) + ")";
}

class RetouchLayout : public platform::test::FormsTest {
 protected:
  ~RetouchLayout() override {
    Close();
    Screen::set_dpi(0);
  }
  // Opens a new window on a screen of the dpi with the stamp and a repair tool chosen once, so
  // that every panel is built, and the Retouch function chosen last.
  Retouch_Form& Open(int dpi) {
    Close();
    Screen::set_dpi(dpi);
    Set_Design_Size(800, 600, 12);
    form = std::make_unique<Retouch_Form>(program.form);
    form->Retouch_Dialog(3, program.Keys());
    Choose(4);
    Choose(1);
    return *form;
  }
  void Close() {
    if (form && form->Loaded()) form->Unload();
    form.reset();
  }
  void Choose(std::int32_t function) {
    form->Retouch_Function_zanButtonPanel->set_ButtonState(function, 2);
    form->Retouch_Function_ButtonPressed(function);
  }
  static void Press(zanButtonPanel& panel, std::int32_t id, std::int32_t state) {
    panel.set_ButtonState(id, state);
    panel.ButtonPressed.raise(1, 0, state, id);
  }
  std::vector<platform::Frame*> Parameter_Frames() const {
    return {form->Retouch_Brush_Frame.get(), form->Retouch_Stamp_Frame.get(),
            form->Redeye_Blemish_Noise_Frame.get(), form->Retouch_ColorMix_Frame.get()};
  }
  // Every control inside the frame and the frames it holds, by name.
  static void Collect(const platform::Frame& frame, std::map<std::string, const Control*>& into) {
    for (const Control* child : frame.children()) {
      into[Name_Of(*child)] = child;
      if (child->kind() == ControlKind::Frame) {
        Collect(dynamic_cast<const platform::Frame&>(*child), into);
      }
    }
  }
  std::map<std::string, const Control*> Parameter_Controls() const {
    std::map<std::string, const Control*> controls;
    for (const platform::Frame* frame : Parameter_Frames()) {
      controls[frame->Name()] = frame;
      Collect(*frame, controls);
    }
    return controls;
  }

  testing::Window_Test_Host program{env().temp_dir(), Two_Pictures()};
  std::unique_ptr<Retouch_Form> form;
};

// The factor at each dpi, and where a few controls stand in twips by their designed twips.
TEST_F(RetouchLayout, ControlsScaleFromTheirDesignedTwipsByTheScreensTwipsPerPixelOverTwelve) {
  struct Case {
    int dpi;
    float factor;
    // A colour-mix box (designed 46 x 21 pixels at 57, 20: 552 x 252 twips at 684, 240).
    float box_left, box_top, box_width, box_height;
    // The diagram's minimum blend line, designed from (360, 396) to (864, 144).
    float x1, y1, x2, y2;
  };
  const Case cases[] = {
      {96, 1.25f, 855, 300, 690, 315, 450, 495, 1080, 180},
      {120, 1.0f, 684, 240, 552, 252, 360, 396, 864, 144},
      {144, 10.0f / 12.0f, 570, 200, 460, 210, 300, 330, 720, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    const Retouch_Form& w = Open(c.dpi);
    EXPECT_FLOAT_EQ(w.Parameter_Scale_Factor(), c.factor);
    const platform::TextBox& box = *w.Color_Mix.Mix_Red_Text[1];
    EXPECT_FLOAT_EQ(box.Left(), c.box_left);
    EXPECT_FLOAT_EQ(box.Top(), c.box_top);
    EXPECT_FLOAT_EQ(box.Width(), c.box_width);
    EXPECT_FLOAT_EQ(box.Height(), c.box_height);
    const platform::Line& line = *w.Profile_Line[1];
    EXPECT_FLOAT_EQ(line.X1(), c.x1);
    EXPECT_FLOAT_EQ(line.Y1(), c.y1);
    EXPECT_FLOAT_EQ(line.X2(), c.x2);
    EXPECT_FLOAT_EQ(line.Y2(), c.y2);

    // Check boxes and option buttons move but keep their designed twips (held in whole
    // pixels); the blend list widens and keeps its height.
    const float px = static_cast<float>(Screen::TwipsPerPixelX());
    const float r = w.Parameter_Scale_Factor();
    struct Kept {
      const Control* control;
      float left, top, width, height;  // design pixels
    };
    const Kept kept[] = {
        {w.Build_Up_Check.get(), 160, 117, 90, 17},
        {w.RGB_Weight_Option.get(), 8, 13, 62, 16},
        {w.HSV_Weight_Option.get(), 84, 13, 62, 16},
    };
    for (const Kept& k : kept) {
      SCOPED_TRACE(k.control->Name());
      EXPECT_FLOAT_EQ(k.control->Left(), k.left * 12 * r);
      EXPECT_FLOAT_EQ(k.control->Top(), k.top * 12 * r);
      EXPECT_NEAR(k.control->Width(), k.width * 12, px / 2);
      EXPECT_NEAR(k.control->Height(), k.height * 12, px / 2);
    }
    const platform::ComboBox& blend = *w.Color_Mix.Luminance_Blend_Combo;
    EXPECT_FLOAT_EQ(blend.Width(), 156 * 12 * r);
    EXPECT_NEAR(blend.Height(), 21 * 12, px / 2);
  }
}

// Every control of the parameter frames stands where it stands at 120 dpi, in pixels; a
// control the load forgot to scale would stand at its design twips instead.
TEST_F(RetouchLayout, EveryParameterControlKeepsItsDesignedPixelsOnEveryScreen) {
  Open(120);
  std::map<std::string, Pixel_Rect> design;
  for (const auto& [name, control] : Parameter_Controls()) design[name] = Pixels_Of(*control);
  ASSERT_GT(design.size(), 100u);
  for (const int dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    Open(dpi);
    const std::map<std::string, const Control*> controls = Parameter_Controls();
    ASSERT_EQ(controls.size(), design.size());
    for (const auto& [name, control] : controls) {
      Pixel_Rect at = Pixels_Of(*control);
      Pixel_Rect expected = design.at(name);
      // Sizes kept in twips differ in pixels from screen to screen.
      if (control->kind() == ControlKind::CheckBox || control->kind() == ControlKind::OptionButton) {
        at.width = expected.width = 0;
        at.height = expected.height = 0;
      } else if (control->kind() == ControlKind::ComboBox) {
        at.height = expected.height = 0;
      }
      EXPECT_EQ(at, expected) << name;
    }
  }
}

TEST_F(RetouchLayout, TheFramesStackInTheColumnAndTheCriteriaButtonSwapsTheRepairFrames) {
  for (const int dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    Retouch_Form& w = Open(dpi);
    const float px = static_cast<float>(Screen::TwipsPerPixelX());
    // Each function frame stands under the status, as wide as the column.
    const float under_status = w.Preview_Status_Label->Top() + w.Preview_Status_Label->Height();
    for (const std::int32_t f : {1, 3, 4}) {
      Choose(f);
      const platform::Frame* shown = w.Current_Frame();
      ASSERT_NE(shown, nullptr);
      EXPECT_EQ(shown->Top(), under_status) << f;
      EXPECT_EQ(shown->Width(), 290 * px) << f;
      EXPECT_LE(shown->Top() + shown->Height(), w.Dialog_Tool_Bottom_Frame->Top()) << f;
    }
    // The three amount frames of the repair tools share one place.
    const platform::Frame& brightness = *w.Brightness_Scale_Frame;
    for (const platform::Frame* frame :
         {w.Value_Saturation_Ratio_Frame.get(), w.Hue_Offset_SatVal_Scale_Frame.get()}) {
      EXPECT_EQ(Pixels_Of(*frame), Pixels_Of(brightness)) << frame->Name();
    }
    // Down shows the criteria and hides the red-eye brush; up the reverse.
    Choose(4);
    zanButtonPanel& criteria = *w.Parameters_Visible_zanButtonPanel;
    Press(criteria, 1, 2);
    EXPECT_TRUE(w.Redeye_Blemish_Noise_Parameters_Frame->Visible());
    EXPECT_FALSE(w.Redeye_Brush_Frame->Visible());
    Press(criteria, 1, 0);
    EXPECT_FALSE(w.Redeye_Blemish_Noise_Parameters_Frame->Visible());
    EXPECT_TRUE(w.Redeye_Brush_Frame->Visible());
    // The colour mix lies over the brush frame.
    Choose(10);
    Press(*w.Brush_Action_Parameters_zanButtonPanel, 1, 2);
    EXPECT_TRUE(w.Retouch_ColorMix_Frame->Visible());
    EXPECT_EQ(w.Retouch_ColorMix_Frame->Top(), w.Retouch_Brush_Frame->Top());
    Press(*w.Brush_Action_Parameters_zanButtonPanel, 1, 0);
  }
}

// Enlarging the window by 100 x 60 pixels moves and stretches only the anchored controls, by
// their shares; the parameter controls keep their places through resizes and switches.
TEST_F(RetouchLayout, ResizingFollowsTheAnchorsAndNothingIsScaledAgain) {
  Retouch_Form& w = Open(96);
  std::map<std::string, Pixel_Rect> loaded;
  for (const auto& [name, control] : Parameter_Controls()) loaded[name] = Pixels_Of(*control);
  const Pixel_Rect column = Pixels_Of(*w.Retouch_Tool_Top_Frame);
  const Pixel_Rect bottom = Pixels_Of(*w.Dialog_Tool_Bottom_Frame);
  const Pixel_Rect view = Pixels_Of(*w.Preview_zanZoom);
  const Pixel_Rect strip = Pixels_Of(*w.FilmStrip_zanButtonPanel);
  w.Move(w.Left(), w.Top(), w.Width() + 1500, w.Height() + 900);
  struct Anchored {
    const Control* control;
    Pixel_Rect expected;
  };
  const Anchored anchored[] = {
      {w.Retouch_Tool_Top_Frame.get(), {column.left, column.top, column.width, column.height + 60}},
      {w.Dialog_Tool_Bottom_Frame.get(), {bottom.left, bottom.top + 60, bottom.width, bottom.height}},
      {w.Preview_zanZoom.get(), {view.left, view.top, view.width + 100, view.height + 60}},
      {w.FilmStrip_zanButtonPanel.get(), {strip.left, strip.top + 60, strip.width + 100, strip.height}},
  };
  for (const Anchored& a : anchored) EXPECT_EQ(Pixels_Of(*a.control), a.expected) << a.control->Name();
  Choose(3);
  Choose(10);
  Choose(4);
  Choose(1);
  for (const auto& [name, control] : Parameter_Controls()) {
    EXPECT_EQ(Pixels_Of(*control), loaded.at(name)) << name;
  }
}

// A control's rectangle in the brush frame's pixels.
Pixel_Rect In_Frame(const Control& control, const platform::Frame& frame) {
  Pixel_Rect r = Pixels_Of(control);
  for (const platform::Container* c = &control.container(); c != &frame;) {
    const auto* holder = dynamic_cast<const Control*>(c);
    if (!holder) break;
    const QRect at = holder->pixel_rect();
    r.left += at.left();
    r.top += at.top();
    c = &holder->container();
  }
  return r;
}

bool Shown_In(const Control& control, const platform::Frame& frame) {
  for (const Control* c = &control;;) {
    if (!c->Visible()) return false;
    if (&c->container() == &frame) return true;
    c = dynamic_cast<const Control*>(&c->container());
    if (!c) return false;
  }
}

// What a function shows of its frame: no windowed control lies under another (the swatches
// behind the colour-mix boxes and the diagram behind the criteria are drawn, not windowed);
// no control overlaps a sibling or reaches out of its frame, and every caption fits in the
// font of the screen.
TEST_F(RetouchLayout, NoShownControlLiesUnderAnotherOrIsCutOff) {
  for (const int dpi : {96, 120, 144}) {
    SCOPED_TRACE(dpi);
    Retouch_Form& w = Open(dpi);
    const auto check = [&](const std::string& what, const platform::Frame& frame) {
      std::map<std::string, const Control*> all;
      Collect(frame, all);
      std::vector<const Control*> shown;
      for (const auto& [name, control] : all) {
        if (control->windowed() && control->kind() != ControlKind::Frame &&
            Shown_In(*control, frame)) {
          shown.push_back(control);
        }
      }
      for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
          const Pixel_Rect a = In_Frame(*shown[i], frame);
          const Pixel_Rect b = In_Frame(*shown[j], frame);
          EXPECT_FALSE(a.Overlaps(b)) << what << ": " << Name_Of(*shown[i]) << " " << a
                                      << " and " << Name_Of(*shown[j]) << " " << b;
        }
      }
      // The paint settings open under the paint-application button, which stays in front.
      const platform::test::Layout_Allowance allowance{
          {{"Paint_Frame", "Brush_Action_Parameters_Frame"}}};
      for (const std::string& fault : platform::test::Layout_Faults(frame, allowance)) {
        ADD_FAILURE() << what << ": " << fault;
      }
    };
    for (std::int32_t f = 1; f <= 14; ++f) {
      Choose(f);
      check("function " + std::to_string(f), *w.Current_Frame());
    }
    // The paint settings open under the paint-application button, which stays in front.
    Choose(1);
    Press(*w.Brush_Action_Parameters_zanButtonPanel, 1, 2);
    ASSERT_TRUE(w.Paint_Settings_Frame->Visible());
    check("paint settings", *w.Retouch_Brush_Frame);
    Choose(10);
    ASSERT_TRUE(w.Retouch_ColorMix_Frame->Visible());
    check("colour mix", *w.Retouch_ColorMix_Frame);
    Press(*w.Brush_Action_Parameters_zanButtonPanel, 1, 0);
    // The criteria with each of the repair tools' amount frames.
    for (const std::int32_t f : {4, 6, 9}) {
      Choose(f);
      Press(*w.Parameters_Visible_zanButtonPanel, 1, 2);
      check("colour criteria of function " + std::to_string(f), *w.Redeye_Blemish_Noise_Frame);
    }
  }
}

}  // namespace
}  // namespace korvo
