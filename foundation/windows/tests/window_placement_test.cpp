/*
 * Checks where a form lands after its placement is restored, and what a save writes. Tests put a
 * text under the program's registry key, either directly with Store or through
 * Save_Window_Placement, then restore and compare the form's box and the ratios. Boxes are in
 * twips rounded to whole pixels of 15, which is why some expected numbers differ slightly from the
 * plain arithmetic.
 */
#include "foundation/windows/window_placement.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/system_wrappers.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "foundation/windows/tests/boxes.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/runtime/rt_convert.h"

namespace korvo {
namespace {

namespace rt = platform::rt;

class Placed_Form : public platform::Form {
 public:
  Placed_Form() : Form("Placed_Form") {}
  void create_controls() override { Move(300, 300, 4500, 3000); }
};

using test::Box;
using test::Box_Of;

// ASSERT macros return from the function they stand in, so this helper must be void, and a failure
// here does not by itself stop the calling test.
void Store(std::string_view value_name, std::string_view text) {
  ASSERT_EQ(Create_Registry_Key(Program_Registry_Key), 0);
  ASSERT_EQ(Write_Registry_Value(Program_Registry_Key, value_name, text), 0);
}

std::vector<double> Ratios_Of(const rt::Variant& ratios) {
  std::vector<double> out;
  for (const rt::Variant& v : ratios.array().elements()) out.push_back(rt::CDbl(v));
  return out;
}

// The offscreen screen is 800 x 800 pixels: 12,000 x 12,000 twips at 15 twips per pixel.
class WindowPlacement : public platform::test::FormsTest {
 protected:
  WindowPlacement() {
    // Loading first gives the form its 4500 x 3000 size from create_controls, the size the test
    // without a stored value relies on.
    form_.Load();
    EXPECT_EQ(platform::Screen::Width(), 12000);
    EXPECT_EQ(platform::Screen::Height(), 12000);
  }
  ~WindowPlacement() override { form_.Unload(); }
  Placed_Form form_;
};

TEST_F(WindowPlacement, WithoutAStoredValueTheWindowIsCentredAtItsLoadedSize) {
  rt::Variant ratios("untouched");
  Restore_Window_Placement(form_, "Korvo-Test", 3000, 2000, &ratios);
  // (12000 - 4500) / 2 = 3750 and (12000 - 3000) / 2 = 4500.
  EXPECT_EQ(Box_Of(form_), (Box{3750, 4500, 4500, 3000}));
  EXPECT_EQ(rt::CStr(ratios), "untouched");
}

TEST_F(WindowPlacement, StoredValuesAreKeptOnTheScreenAndAtLeastTheMinimumSize) {
  struct Case {
    const char* name;
    const char* stored;
    Box placed;  // in whole pixels of 15 twips
  };
  // Top 200 is 13.3 pixels and lands on 13, or 195 twips. A width of 20000 is cut to 11998, which
  // shows as 800 pixels, or 12000. The minimum height 2000 becomes 133 pixels, or 1995, and its
  // centred top 5000 becomes 333 pixels, or 4995.
  const Case cases[] = {
      {"inside the screen", "WOR:1200:900,WSZ:7200:5400", {1200, 900, 7200, 5400}},
      {"left 0 centres horizontally", "WOR:0:200,WSZ:6000:3000", {3000, 195, 6000, 3000}},
      {"narrower than the minimum", "WOR:600:600,WSZ:1500:2400", {600, 600, 3000, 2400}},
      {"wider than the screen, centred at the screen width less 2",
       "WOR:600:600,WSZ:20000:2400", {0, 600, 12000, 2400}},
      {"lower-case keys", "wor:1200:900,wsz:7200:5400", {1200, 900, 7200, 5400}},
      {"a fractional size comes back in whole pixels", "WOR:1200:900,WSZ:7207.5:5407.5",
       {1200, 900, 7200, 5400}},
      {"malformed: centred at the minimum size", "WOR:x,WSZ:;;'", {4500, 4995, 3000, 1995}},
      {"minimised when stored: off the screen", "WOR:-32000:-32000,WSZ:2400:450",
       {4500, 4995, 3000, 1995}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store("Korvo-Test", c.stored);
    Restore_Window_Placement(form_, "Korvo-Test", 3000, 2000);
    EXPECT_EQ(Box_Of(form_), c.placed);
  }
}

TEST_F(WindowPlacement, SavedPlacementAndRatiosComeBack) {
  form_.Move(1200, 900, 7200, 5400);
  rt::Array array{rt::Bounds{1, 2}};
  array.at({1}) = 0.25;
  array.at({2}) = 0.75;
  Save_Window_Placement(form_, "Korvo-Picture", rt::Variant(std::move(array)));
  EXPECT_EQ(Read_Registry_Value(Program_Registry_Key, "Korvo-Picture"),
            "WOR:1200:900,WSZ:7200:5400,SPR:0.250,SPR:0.750");

  // A second form, loaded at its own default place, proves that the box comes from the stored
  // value and not from the form that saved it.
  Placed_Form other;
  other.Load();
  rt::Variant ratios;
  Restore_Window_Placement(other, "Korvo-Picture", 3000, 2000, &ratios);
  EXPECT_EQ(Box_Of(other), (Box{1200, 900, 7200, 5400}));
  EXPECT_EQ(Ratios_Of(ratios), (std::vector<double>{0.25, 0.75}));
  other.Unload();
}

TEST_F(WindowPlacement, ARatioOutsideZeroToOneComesBackAsZeroAndNoRatiosAsTheNumberZero) {
  Store("Korvo-Picture", "WOR:1200:900,WSZ:7200:5400,SPR:1.5,SPR:0.5");
  rt::Variant ratios;
  Restore_Window_Placement(form_, "Korvo-Picture", 3000, 2000, &ratios);
  // The 1.5 is replaced by 0 rather than dropped, so 0.5 stays the second ratio.
  EXPECT_EQ(Ratios_Of(ratios), (std::vector<double>{0, 0.5}));

  Store("Korvo-Adjust", "WOR:1200:900,WSZ:7200:5400");
  // Filled beforehand to show that a stored value without ratios overwrites the variant, unlike a
  // missing value, which leaves it alone.
  ratios = rt::Variant("left over");
  Restore_Window_Placement(form_, "Korvo-Adjust", 3000, 2000, &ratios);
  ASSERT_FALSE(ratios.is_array());
  EXPECT_EQ(rt::CDbl(ratios), 0);
}

}  // namespace
}  // namespace korvo
