/*
 * Checks how a window designed for one screen size and pixel density is fitted to the screen in
 * use. Set_Design_Size supplies the design screen, Scale_Form_From_Design turns it into a window's
 * design size and twips per pixel, and Design_Scale_Factor relates that to the window's present
 * pixel. Scale_Control applies separate position and size factors to a control or a line. The
 * first tests vary the dpi and the design size, and the ControlScaling tests work on a form their
 * fixture has loaded. Expected values are twips, compared exactly.
 */
#include "foundation/windows/form_scaling.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "foundation/windows/tests/boxes.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo {
namespace {

using platform::Screen;

class FormScaling : public platform::test::FormsTest {};

// The design's 800 x 600 pixels are measured in twips of the current dpi, 1440 / dpi: at 120 dpi
// that is 12, giving 800 * 12 = 9600 and 600 * 12 = 7200. The 12 passed as the design's own twips
// per pixel comes back unchanged and plays no part in the width or height.
TEST_F(FormScaling, DesignMetricsAreTheDesignScreenInTwipsOfTheScreenInUse) {
  struct Case {
    int dpi;
    std::int32_t width, height;
  };
  for (const Case& c : {Case{96, 12000, 9000}, Case{120, 9600, 7200}, Case{144, 8000, 6000}}) {
    SCOPED_TRACE(c.dpi);
    Screen::set_dpi(c.dpi);
    Set_Design_Size(800, 600, 12);
    EXPECT_EQ(Design_Screen_Width(), c.width);
    EXPECT_EQ(Design_Screen_Height(), c.height);
    EXPECT_EQ(Design_Screen_Twips_Per_Pixel(), 12);
  }
}

class Sized_Form : public platform::Form {
 public:
  explicit Sized_Form(bool design_from_form) : Form("Sized_Form") {
    set_Design_From_Form(design_from_form);
    Move(0, 0, 6000, 4500);
  }
};

TEST_F(FormScaling, AWindowLearnsItsDesignSizeFromItselfOrTheDesignScreen) {
  struct Case {
    const char* name;
    bool design_from_form;
    std::int32_t screen_width, screen_height;  // design pixels; 0 leaves the metric 0
    float width, height;
  };
  // Each dimension falls back by itself: with a design width of 0 the window's own 6000 is taken,
  // while the height still comes from the design screen, 600 * 15 = 9000.
  const Case cases[] = {
      {"its own size as loaded", true, 800, 600, 6000, 4500},
      {"the design screen", false, 800, 600, 12000, 9000},
      {"its own width where the width metric is 0", false, 0, 600, 6000, 9000},
      {"its own height where the height metric is 0", false, 800, 0, 12000, 4500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Set_Design_Size(c.screen_width, c.screen_height, 12);
    Sized_Form form(c.design_from_form);
    form.Load();
    // No case expects 99, so the 12 found below must have been written by Scale_Form_From_Design.
    form.set_Design_Twips_Per_Pixel(99);
    Scale_Form_From_Design(form);
    EXPECT_EQ(form.Design_Form_Width(), c.width);
    EXPECT_EQ(form.Design_Form_Height(), c.height);
    EXPECT_EQ(form.Design_Twips_Per_Pixel(), 12);
    form.Unload();
  }
}

TEST_F(FormScaling, TheScaleFactorIsTheWindowsPixelOverItsDesignPixel) {
  struct Case {
    int dpi;
    float pixel_twips, factor;
  };
  for (const Case& c : {Case{96, 15, 1.25f}, Case{120, 12, 1}, Case{144, 10, 10.0f / 12}}) {
    SCOPED_TRACE(c.dpi);
    Screen::set_dpi(c.dpi);
    Sized_Form form(false);
    // Before the design twips are set the factor must be 1, not the result of dividing by an empty
    // value.
    EXPECT_EQ(Design_Scale_Factor(form), 1) << "no design twips per pixel yet";
    form.set_Design_Twips_Per_Pixel(12);
    EXPECT_EQ(Pixel_Twips(form), c.pixel_twips);
    // Divided in double precision, then rounded once to single precision.
    EXPECT_EQ(Design_Scale_Factor(form), c.factor);
  }
}

class Control_Form : public platform::Form {
 public:
  Control_Form() : Form("Control_Form") { Move(0, 0, 12000, 9000); }
  platform::Ctl<platform::TextBox> Name_Text;
  platform::Ctl<platform::CheckBox> Keep_Check;
  platform::Ctl<platform::OptionButton> First_Option;
  platform::Ctl<platform::ComboBox> Style_Combo;
  platform::Ctl<platform::Frame> Options_Frame;
  platform::Ctl<platform::Line> Rule_Line;

  void create_controls() override {
    Name_Text = add<platform::TextBox>(*this, "Name_Text");
    Name_Text->Move(300, 150, 1500, 300);
    Keep_Check = add<platform::CheckBox>(*this, "Keep_Check");
    Keep_Check->Move(300, 600, 1200, 240);
    First_Option = add<platform::OptionButton>(*this, "First_Option");
    First_Option->Move(1500, 600, 1200, 240);
    Style_Combo = add<platform::ComboBox>(*this, "Style_Combo");
    Style_Combo->Move(300, 1200, 1800, 315);
    Options_Frame = add<platform::Frame>(*this, "Options_Frame");
    Options_Frame->Move(3000, 300, 2400, 1800);
    Rule_Line = add<platform::Line>(*this, "Rule_Line");
  }
};

using test::Box;
using test::Box_Of;

struct Ends {
  float x1, y1, x2, y2;
  friend bool operator==(const Ends&, const Ends&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Ends& e) {
    return out << "(" << e.x1 << "," << e.y1 << ")-(" << e.x2 << "," << e.y2 << ")";
  }
};
Ends Ends_Of(const platform::Line& l) { return {l.X1(), l.Y1(), l.X2(), l.Y2()}; }
void Set_Ends(platform::Line& l, Ends e) {
  l.set_X1(e.x1);
  l.set_Y1(e.y1);
  l.set_X2(e.x2);
  l.set_Y2(e.y2);
}

// The form is loaded before each test body so that create_controls has filled the Ctl members, and
// unloaded while form_ still exists.
class ControlScaling : public platform::test::FormsTest {
 protected:
  ControlScaling() { form_.Load(); }
  ~ControlScaling() override { form_.Unload(); }
  Control_Form form_;
};

TEST_F(ControlScaling, FactorsOfOneMoveNothing) {
  // The line runs right to left, so a scaling that sorted its ends would fail here even with
  // factors of 1.
  Set_Ends(*form_.Rule_Line, {3000, 600, 1500, 900});
  platform::Control* controls[] = {form_.Name_Text.get(), form_.Keep_Check.get(),
                                   form_.First_Option.get(), form_.Style_Combo.get(),
                                   form_.Options_Frame.get()};
  for (platform::Control* c : controls) {
    SCOPED_TRACE(c->Name());
    const Box before = Box_Of(*c);
    Scale_Control(*c, 1, 1, 1, 1);
    EXPECT_EQ(Box_Of(*c), before);
  }
  Scale_Control(*form_.Rule_Line, 1, 1, 1, 1);
  EXPECT_EQ(Ends_Of(*form_.Rule_Line), (Ends{3000, 600, 1500, 900}));
}

// Scale_Control takes top, left, height and width factors in that order, while a Box lists left,
// top, width, height. The text box at 300, 150 sized 1500 x 300 thus becomes 450, 300 sized 750 x
// 900.
TEST_F(ControlScaling, EachKindMovesAndSizesAsItsContentAllows) {
  struct Case {
    platform::Control* control;
    Box scaled;  // by top 2, left 1.5, height 3, width 0.5
  };
  // The combo's height is read before anything is scaled, so the test does not depend on the box
  // having accepted the 315 it was given.
  const Case cases[] = {
      {form_.Name_Text.get(), {450, 300, 750, 900}},
      {form_.Options_Frame.get(), {4500, 600, 1200, 5400}},
      {form_.Keep_Check.get(), {450, 1200, 1200, 240}},      // keeps its size
      {form_.First_Option.get(), {2250, 1200, 1200, 240}},   // keeps its size
      {form_.Style_Combo.get(), {450, 2400, 900, form_.Style_Combo->Height()}},  // keeps its height
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control->Name());
    Scale_Control(*c.control, 2, 1.5f, 3, 0.5f);
    EXPECT_EQ(Box_Of(*c.control), c.scaled);
  }
}

// The smaller coordinate is scaled as a position and the distance to the other end as a size.
// Right to left, x2 = 1500 becomes 3000 and the span of 1500 becomes 750, so x1 is 3750. A
// vertical line has no span in x and stays vertical.
TEST_F(ControlScaling, ALineScalesItsNearEndAsAPositionAndKeepsItsDirection) {
  struct Case {
    const char* name;
    Ends before;
    Ends after;  // by top 1.5, left 2, height 2, width 0.5
  };
  const Case cases[] = {
      {"left to right, top to bottom", {1500, 600, 3000, 900}, {3000, 900, 3750, 1500}},
      {"right to left", {3000, 600, 1500, 900}, {3750, 900, 3000, 1500}},
      {"bottom to top", {1500, 900, 3000, 600}, {3000, 1500, 3750, 900}},
      {"a vertical line", {1500, 600, 1500, 900}, {3000, 900, 3000, 1500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Set_Ends(*form_.Rule_Line, c.before);
    Scale_Control(*form_.Rule_Line, 1.5f, 2, 2, 0.5f);
    EXPECT_EQ(Ends_Of(*form_.Rule_Line), c.after);
  }
}

TEST_F(ControlScaling, ANegativeSizeLeavesTheControlAsItWasWithoutAnError) {
  const Box before = Box_Of(*form_.Name_Text);
  // The doubled top and left would be valid by themselves, so an unchanged box shows that a
  // negative width stops the move as well.
  Scale_Control(*form_.Name_Text, 2, 2, 1, -1);
  EXPECT_EQ(Box_Of(*form_.Name_Text), before);
  const Box combo = Box_Of(*form_.Style_Combo);
  Scale_Control(*form_.Style_Combo, 1, 1, 1, -2);
  EXPECT_EQ(Box_Of(*form_.Style_Combo), combo);
  // No runtime-error box was shown: the script expects none.
}

}  // namespace
}  // namespace korvo
