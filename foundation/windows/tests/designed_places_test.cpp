#include "foundation/windows/designed_places.h"

#include <gtest/gtest.h>

#include "foundation/windows/tests/boxes.h"
#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo {
namespace {

using test::Box;
using test::Box_Of;

class Places_Form : public platform::Form {
 public:
  Places_Form() : Form("Places_Form") {}
  platform::Ctl<platform::TextBox> Mix_Text;
  platform::Ctl<platform::CheckBox> Keep_Check;
  platform::Ctl<platform::ComboBox> Blend_Combo;
  platform::Ctl<platform::Line> Blend_Line;
  platform::Ctl<platform::Label> Free_Label;

  void create_controls() override {
    Mix_Text = add<platform::TextBox>(*this, "Mix_Text");
    Keep_Check = add<platform::CheckBox>(*this, "Keep_Check");
    Blend_Combo = add<platform::ComboBox>(*this, "Blend_Combo");
    Blend_Line = add<platform::Line>(*this, "Blend_Line");
    Free_Label = add<platform::Label>(*this, "Free_Label");
  }
};

class DesignedPlaces : public platform::test::FormsTest {
 protected:
  ~DesignedPlaces() override {
    if (form_.Loaded()) form_.Unload();
    platform::Screen::set_dpi(0);
  }
  // The controls made at their designed places on a screen of the dpi.
  void Make(int dpi) {
    if (form_.Loaded()) form_.Unload();
    platform::Screen::set_dpi(dpi);
    form_.Load();
    places_.Forget();
    places_.Place(*form_.Mix_Text, 75, 20, 43, 24);
    places_.Place(*form_.Keep_Check, 160, 117, 90, 17);
    places_.Place(*form_.Blend_Combo, 112, 51, 156, 21);
    places_.Place_Line(*form_.Blend_Line, 360, 396, 864, 144);
  }
  Places_Form form_;
  Designed_Places places_{12};
};

// Scaled by the screen's twips per pixel over 12, every size that scales is its designed
// pixels exactly, where scaling what the whole pixels hold would lose one.
TEST_F(DesignedPlaces, ScalingFromTheDesignedTwipsKeepsTheDesignedPixels) {
  struct Case {
    int dpi;
    float factor;
    Box text;
    float check_left, check_top, combo_width;
    float x1, y1, x2, y2;
  };
  const Case cases[] = {
      {96, 1.25f, {1125, 300, 645, 360}, 2400, 1755, 2340, 450, 495, 1080, 180},
      {120, 1.0f, {900, 240, 516, 288}, 1920, 1404, 1872, 360, 396, 864, 144},
      {144, 10.0f / 12.0f, {750, 200, 430, 240}, 1600, 1170, 1560, 300, 330, 720, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    Make(c.dpi);
    const float px = static_cast<float>(platform::Screen::TwipsPerPixelX());
    for (int pass = 0; pass < 2; ++pass) {  // a second scaling gives the same places
      for (platform::Control* control :
           {static_cast<platform::Control*>(form_.Mix_Text.get()),
            static_cast<platform::Control*>(form_.Keep_Check.get()),
            static_cast<platform::Control*>(form_.Blend_Combo.get()),
            static_cast<platform::Control*>(form_.Blend_Line.get())}) {
        places_.Scale(*control, c.factor);
      }
      EXPECT_EQ(Box_Of(*form_.Mix_Text), c.text);
      // The check box moves and keeps its designed twips, to the pixel they are held in.
      EXPECT_EQ(form_.Keep_Check->Left(), c.check_left);
      EXPECT_EQ(form_.Keep_Check->Top(), c.check_top);
      EXPECT_NEAR(form_.Keep_Check->Width(), 90 * 12, px / 2);
      EXPECT_NEAR(form_.Keep_Check->Height(), 17 * 12, px / 2);
      // The combo box widens and keeps its designed height.
      EXPECT_EQ(form_.Blend_Combo->Width(), c.combo_width);
      EXPECT_NEAR(form_.Blend_Combo->Height(), 21 * 12, px / 2);
      const platform::Line& line = *form_.Blend_Line;
      EXPECT_EQ(line.X1(), c.x1);
      EXPECT_EQ(line.Y1(), c.y1);
      EXPECT_EQ(line.X2(), c.x2);
      EXPECT_EQ(line.Y2(), c.y2);
    }
  }
}

TEST_F(DesignedPlaces, AControlNotPlacedHereScalesFromWhereItStandsAndABadFactorMovesNothing) {
  Make(120);
  form_.Free_Label->Move(600, 240, 1200, 360);
  places_.Scale(*form_.Free_Label, 0.5f);
  EXPECT_EQ(Box_Of(*form_.Free_Label), (Box{300, 120, 600, 180}));

  const Box text = Box_Of(*form_.Mix_Text);
  places_.Scale(*form_.Mix_Text, -1);
  EXPECT_EQ(Box_Of(*form_.Mix_Text), text);
}

// A window that keeps the places of the controls placed in it.
class Keeping_Form final : public Places_Form, public Designed_Places_Owner {
 public:
  Designed_Places& Designed() override { return places; }
  Designed_Places places{12};
};

// One rectangle of design pixels placed three ways: kept by a window that keeps places (at its
// 12 twips a pixel), only placed at a design's twips, and at the screen's own pixel.
TEST_F(DesignedPlaces, APlaceAtDesignPixelsIsKeptOnlyByAWindowThatKeepsPlacesAndIsAskedTo) {
  platform::Screen::set_dpi(96);  // 15 twips a pixel
  struct Case {
    const char* name;
    bool keeping_window;
    float twips_per_design_pixel;
    Design_Keeping keeping;
    Box placed;
    bool kept;
  };
  const Case cases[] = {
      {"kept_by_the_window", true, 12, Design_Keeping::By_The_Window, {120, 240, 360, 480}, true},
      {"not_kept_when_asked", true, 12, Design_Keeping::Not_Kept, {120, 240, 360, 480}, false},
      {"a_window_without_places",
       false,
       12,
       Design_Keeping::By_The_Window,
       {120, 240, 360, 480},
       false},
      {"at_the_screen_pixel", false, 0, Design_Keeping::By_The_Window, {150, 300, 450, 600}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Keeping_Form keeping;
    Places_Form plain;
    Places_Form& window = c.keeping_window ? keeping : plain;
    window.Load();
    Place_At_Design_Pixels(*window.Mix_Text, {10, 20, 30, 40}, c.twips_per_design_pixel, c.keeping);
    EXPECT_EQ(Box_Of(*window.Mix_Text), c.placed);
    float designed[4];
    EXPECT_EQ(keeping.places.Designed(*window.Mix_Text, designed), c.kept);
    window.Unload();
  }
}

}  // namespace
}  // namespace korvo
