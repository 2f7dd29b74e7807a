// Reading the qualification boxes: each box's rule, its fallback and its clamp, and the middle
// of a hue range on the circle; writing the limit boxes around a colour and from an area's
// range.
#include "controls/color_qualification.h"

#include <gtest/gtest.h>

#include <string>

#include "picture_ops/wrappers.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo {
namespace {

// Boxes numbered as the view takes them: 0 .. 11 the limits, then 12 brightness scale, 13 .. 15
// the hue, saturation and value ratios, 16 hue offset, 17 and 18 the saturation and value
// scales.
std::string& Text_Of(Qualification_Entry_Texts& texts, std::size_t box) {
  // The twelve limits come in fours, for hue, saturation and value in turn: lower blend, minimum,
  // maximum, upper blend. Box 5 is thus the saturation minimum and box 8 the value's lower blend.
  if (box < 12) return texts.limits[box];
  // Pointers rather than copies, so that a caller's assignment through the returned reference
  // lands in the texts it passed in.
  std::string* amounts[] = {&texts.brightness_scale, &texts.hue_ratio,  &texts.saturation_ratio,
                            &texts.value_ratio,      &texts.hue_offset, &texts.saturation_scale,
                            &texts.value_scale};
  // There is no range check: box must be at most 18, which takes the last entry. Box 16, for
  // example, takes amounts[4], the hue offset.
  return *amounts[box - 12];
}

// Keeps the same order as Text_Of, so one number names both a box and the value read from it.
// Whole numbers are widened to float to let a single comparison serve every case.
float Value_Of(const Qualification_Settings& read, std::size_t box) {
  if (box < 12) return static_cast<float>(read.limits[box]);
  const float amounts[] = {read.brightness_scale,
                           read.hue_ratio,
                           read.saturation_ratio,
                           read.value_ratio,
                           static_cast<float>(read.hue_offset),
                           read.saturation_scale,
                           read.value_scale};
  return amounts[box - 12];
}

TEST(ColorQualification, EachBoxIsReadByItsRule) {
  struct Case {
    const char* name;
    std::size_t box;
    const char* text;
    std::size_t read;  // the value looked at, numbered as the boxes
    float expected;
  };
  // Hue wraps where the other limits clamp: a blend of -10 gives 350 and 390 gives 30, while a
  // saturation maximum of 300 stops at 255. The hue minimum is the exception and stays at -10.
  // Ratios and scales are typed in percent, so -85 is read as -0.85; an empty ratio means 1 but an
  // empty scale 0.
  const Case cases[] = {
      {"a hue minimum keeps its sign", 1, "-10", 1, -10},
      {"a hue blend minimum goes round the circle", 0, "-10", 0, 350},
      {"a hue blend maximum past 360", 3, "390", 3, 30},
      {"a hue maximum past the circle", 2, "370", 2, 10},
      {"a half rounds to even, down", 5, "2.5", 5, 2},
      {"a half rounds to even, up", 5, "3.5", 5, 4},
      {"a number too large for a whole number", 5, "1e12", 5, 0},
      {"a number too large for a Single", 6, "1e40", 6, 0},
      {"letters in a limit", 1, "abc", 1, 0},
      {"a negative saturation minimum", 5, "-4", 5, 0},
      {"a saturation maximum above 255", 6, "300", 6, 255},
      {"a value blend below 0", 8, "-20", 8, 0},
      {"a value blend above 255", 11, "300", 11, 255},
      {"a hue offset of digits", 16, "330", 16, 330},
      {"a signed hue offset", 16, "-30", 16, 0},
      {"a hue offset with a plus sign", 16, "+30", 16, 0},
      {"a fractional hue offset", 16, "12.5", 16, 0},
      {"an empty brightness", 12, "", 12, 0},
      {"a lone minus in brightness", 12, "-", 12, 0},
      {"a brightness", 12, "-85", 12, -0.85f},
      {"a fractional brightness is not rounded", 12, "12.5", 12, 0.125f},
      {"an empty ratio", 13, "", 13, 1},
      {"letters in a ratio", 15, "x", 15, 1},
      {"a ratio", 14, "40", 14, 0.4f},
      {"a ratio above 100 is passed on", 15, "150", 15, 1.5f},
      {"an empty scale", 17, "", 17, 0},
      {"a scale", 18, "-50", 18, -0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh texts for each case leave the other boxes empty, so no earlier case can influence the
    // result.
    Qualification_Entry_Texts texts;
    Text_Of(texts, c.box) = c.text;
    EXPECT_FLOAT_EQ(Value_Of(Read_Qualification_Texts(texts), c.read), c.expected);
  }
}

TEST(ColorQualification, EmptyBlendsStandOutsideTheirLimits) {
  Qualification_Entry_Texts texts;
  texts.limits = {"", "20", "40", "", "", "5", "250", "", "x", "30", "", ""};
  const Qualification_Settings read = Read_Qualification_Texts(texts);
  // A blend without a number stands 30 from its limit for hue and 10 for saturation and value.
  // Hue: 20 - 30 = -10, which wraps to 350, and 40 + 30 = 70. Saturation: 5 - 10 is held at 0 and
  // 250 + 10 at 255. Value: the "x" becomes 30 - 10 = 20.
  EXPECT_EQ(read.limits,
            (std::array<std::int32_t, 12>{350, 20, 40, 70, 0, 5, 250, 255, 20, 30, 0, 10}));
  // Everything empty: the limits 0, the blends outside them, the amounts at rest.
  const Qualification_Settings empty = Read_Qualification_Texts({});
  EXPECT_EQ(empty.limits, (std::array<std::int32_t, 12>{330, 0, 0, 30, 0, 0, 0, 10, 0, 0, 0, 10}));
  EXPECT_FLOAT_EQ(empty.hue_ratio, 1);
  EXPECT_FLOAT_EQ(empty.saturation_ratio, 1);
  EXPECT_FLOAT_EQ(empty.value_ratio, 1);
  EXPECT_EQ(empty.hue_offset, 0);
  EXPECT_FLOAT_EQ(empty.brightness_scale, 0);
}

TEST(ColorQualification, TheMiddleOfAHueRangeIsTakenOnTheCircle) {
  struct Case {
    std::int32_t minimum, maximum, middle;
  };
  // A minimum above the maximum means the range crosses 0: 300 to 20 spans 80 degrees, so its
  // middle is 300 + 40 = 340. Equal ends give that hue itself, and the middle 30.5 of 21 to 40 is
  // expected as 30.
  const Case cases[] = {{345, 15, 0},  {20, 40, 30}, {300, 20, 340},
                        {350, 0, 355}, {0, 0, 0},    {21, 40, 30}};
  for (const Case& c : cases) {
    EXPECT_EQ(Hue_Range_Centre(c.minimum, c.maximum), c.middle) << c.minimum << " to " << c.maximum;
  }
}

class Limit_Boxes_Form : public platform::Form {
 public:
  Limit_Boxes_Form() : Form("Limit_Boxes_Form") {}
  std::array<platform::Ctl<platform::TextBox>, 12> Limit_Text;
  // Fills the handles that Boxes, Set and Texts go through, so the form has to be loaded before
  // any of them is called.
  void create_controls() override {
    for (std::size_t i = 0; i < Limit_Text.size(); ++i) {
      Limit_Text[i] = add<platform::TextBox>(*this, "Limit_Text_" + std::to_string(i));
    }
  }
  Qualification_Limit_Boxes Boxes() {
    Qualification_Limit_Boxes boxes{};
    for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i] = &*Limit_Text[i];
    return boxes;
  }
  void Set(const std::array<std::string, 12>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) Limit_Text[i]->set_Text(texts[i]);
  }
  // Returns all twelve texts in box order, so one comparison also catches a write to a box that
  // should have been left alone.
  std::array<std::string, 12> Texts() {
    std::array<std::string, 12> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = Limit_Text[i]->Text();
    return texts;
  }
};

// GoogleTest builds a new fixture for each test, so every test starts with its own loaded form.
class QualificationBoxes : public platform::test::FormsTest {
 protected:
  QualificationBoxes() { form.Load(); }
  Limit_Boxes_Form form;
};

TEST_F(QualificationBoxes, AColourWritesOnlyTheHueBoxesRoundTheCircle) {
  form.Set({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"});
  // The limits go 15 either side of the colour and the blends 30 beyond them: 10 - 15 wraps to 355
  // and 355 - 30 = 325, then 25 and 55 above.
  Write_Hue_Limits_Around(form.Boxes(), 10);
  EXPECT_EQ(form.Texts(), (std::array<std::string, 12>{"325", "355", "25", "55", "5", "6", "7",
                                                       "8", "9", "10", "11", "12"}));
  Write_Hue_Limits_Around(form.Boxes(), 350);
  EXPECT_EQ(form.Texts(), (std::array<std::string, 12>{"305", "335", "5", "35", "5", "6", "7",
                                                       "8", "9", "10", "11", "12"}));
}

TEST_F(QualificationBoxes, AnAreaWidensItsBlendsOnlyWhereTheyHoldANumber) {
  RGB_HSV_Range range{};
  // Low above high makes this a range across 0, from 350 up to 20.
  range.hue_low = 350, range.hue_high = 20;
  range.saturation_low = 5, range.saturation_high = 250;
  range.value_low = 40, range.value_high = 250;
  form.Set({"1", "2", "3", "4", "1", "2", "3", "4", "1", "2", "3", "4"});
  // All blends hold numbers here, so all are rewritten: hue by 30 (320 and 50), the others by 10
  // and held within 0 to 255, as with 5 - 10 giving 0.
  Write_Area_Limits(form.Boxes(), range);
  EXPECT_EQ(form.Texts(), (std::array<std::string, 12>{"320", "350", "20", "50", "0", "5", "250",
                                                       "255", "30", "40", "250", "255"}));
  // An empty or unreadable blend keeps meaning "10 beyond its limit", so it stays as it is.
  form.Set({"", "", "", "", "", "", "", "", "", "x", "", "x"});
  // Only saturation and value blends are left alone; the empty hue blends still become 320 and 50.
  // Limits are written whatever they held, so the "x" in box 9 turns into 40 while the one in box
  // 11 stays.
  Write_Area_Limits(form.Boxes(), range);
  EXPECT_EQ(form.Texts(), (std::array<std::string, 12>{"320", "350", "20", "50", "", "5", "250",
                                                       "", "", "40", "250", "x"}));
}

}  // namespace
}  // namespace korvo
