// The colour-mix matrix of the Wand window on the recording view: what its boxes read, what
// the set-up and each change send, the marks and the key filter, and the blend list.
#include "wand/wand_color_mix.h"

#include "platform/forms/testing/test_support.h"
#include "wand/tests/wand_fixture.h"

namespace korvo::test {
namespace {

using Strings = std::vector<std::string>;

// Each test starts with function 6 set up, writes to the mix boxes and reads the latest
// SetColorMix push, whose 18 arguments come as text. They are four rows of red, green, blue and
// scale, then the blend mode at 16 and the apply amount at 17. Box index 1 to 3 is the row at 4 *
// (index - 1), and box index 0 is the last row, from 12: Mix_Green_Text[3] is argument 8 + 1 = 9.
class WandColorMix : public WandFixture {
 protected:
  WandColorMix() { form->Wand_Function_ButtonPressed(6); }
  Color_Mix_Boxes& boxes() { return form->mix.boxes; }
  // Gives the latest push alone, so a change that sent nothing would leave the arguments of the
  // push before it here.
  Strings Sent() const { return view.Last_Arguments("SetColorMix"); }
  static Strings Texts(std::initializer_list<std::int32_t> values) {
    Strings texts;
    for (const std::int32_t v : values) texts.push_back(std::to_string(v));
    return texts;
  }
};

TEST_F(WandColorMix, TheStartingMixReachesTheViewAsNeutralRowsWithTheBlendOff) {
  const std::vector<Fake_Call> pushes = view.Calls_Of("SetColorMix");
  // Stops the test before back(), which needs a vector that is not empty.
  ASSERT_GT(pushes.size(), 16u) << "one push per write of the set-up";
  EXPECT_EQ(pushes.back().Arguments,
            Texts({100, 0, 0, 100, 0, 100, 0, 100, 0, 0, 100, 100, 0, 0, 0, 100, 0, 0}));
  EXPECT_EQ(boxes().Mix_Red_Text[1]->Text(), "100");
  // The green box of the red row stays empty although 0 is sent for it: a zero contribution is
  // shown as no text.
  EXPECT_EQ(boxes().Mix_Green_Text[1]->Text(), "");
  // Colours hold blue in the high byte and red in the low one, so 0xFF at the end is full red.
  EXPECT_EQ(boxes().Mix_Red_Text[2]->BackColor(), 0x8080FFu) << "the red column's tint";
  EXPECT_EQ(boxes().Luminance_Blend_Combo->Text(), "Normal");
}

TEST_F(WandColorMix, BoxesReadTheirDefaultsLimitsAndRoundings) {
  struct Case {
    const char* name;
    platform::TextBox* box;
    const char* text;
    // The place in the 18 arguments, not the box index: the scale of box row 2 is 4 + 3 = 7.
    std::size_t sent_index;
    std::int32_t sent;
  };
  // Contributions are held to -200..200, so 250 sends 200, while text too long to be a number
  // falls back to the default, 100 for a scale. 2.5 tells the rounding apart: half up would send
  // 3.
  const Case cases[] = {
      {"empty scale is 100", &*boxes().Mix_Scale_Text[2], "", 7, 100},
      {"empty contribution is 0", &*boxes().Mix_Red_Text[1], "", 0, 0},
      {"lone sign reads as the default", &*boxes().Mix_Scale_Text[1], "-", 3, 100},
      {"above the range", &*boxes().Mix_Green_Text[3], "250", 9, 200},
      {"below the range", &*boxes().Mix_Blue_Text[0], "-250", 14, -200},
      {"a fraction rounds half to even", &*boxes().Mix_Red_Text[3], "2.5", 8, 2},
      {"twelve digits read as the default", &*boxes().Mix_Scale_Text[3], "999999999999", 11,
       100},
      {"apply above 100", &*boxes().Mix_Apply_Text, "101", 17, 100},
  };
  // The cases share one window with no reset between them; each has an argument of its own, so
  // what an earlier case left behind cannot disturb a later one.
  for (const Case& c : cases) {
    c.box->set_Text(c.text);
    ASSERT_EQ(Sent().size(), 18u);
    EXPECT_EQ(Sent()[c.sent_index], std::to_string(c.sent)) << c.name;
  }
}

TEST_F(WandColorMix, OutOfRangeBoxesStayMarkedWhileTheirLimitIsSent) {
  platform::TextBox& box = *boxes().Mix_Red_Text[1];
  box.set_Text("-250");
  EXPECT_EQ(Sent()[0], "-200");
  EXPECT_EQ(box.ForeColor(), 255u);
  EXPECT_TRUE(box.FontBold());
  // Too large for 32 bits, so the default 0 is sent rather than the limit 200, yet the box stays
  // marked.
  box.set_Text("99999999999");
  EXPECT_EQ(Sent()[0], "0");
  EXPECT_EQ(box.ForeColor(), 255u) << "beyond 32 bits is out of range, not an overflow";
  box.set_Text("120");
  EXPECT_EQ(Sent()[0], "120");
  EXPECT_FALSE(box.FontBold());
  EXPECT_TRUE(script().prompts().empty()) << "no message box";
}

TEST_F(WandColorMix, ApplyBelowOneSwitchesTheBlendOffAndLightenSendsAtOnce) {
  platform::TextBox& apply = *boxes().Mix_Apply_Text;
  // Empty, zero and negative amounts all send blend mode 0, whatever entry the list shows.
  for (const char* text : {"", "0", "-5"}) {
    apply.set_Text(text);
    EXPECT_EQ(Sent()[16], "0") << "apply \"" << text << "\"";
  }
  apply.set_Text("40");
  EXPECT_EQ((Strings{Sent()[16], Sent()[17]}), (Strings{"1", "40"}));
  // The mode sent is the list index plus one: entry 0 went out as 1 above, entry 1 goes out as 2.
  boxes().Luminance_Blend_Combo->set_ListIndex(1);
  EXPECT_EQ((Strings{Sent()[16], Sent()[17]}), (Strings{"2", "40"}));
}

TEST_F(WandColorMix, KeysThatWouldNotMakeASignedWholeNumberAreSwallowed) {
  platform::TextBox& box = *boxes().Mix_Green_Text[2];
  // Emptied first so that the minus is the first character, the one place where it is accepted; of
  // the keys typed, x, the point and the last minus are dropped, leaving -125.
  box.set_Text("");
  box.SetFocus();
  platform::test::type(box, "-1x2.5-");
  EXPECT_EQ(box.Text(), "-125");
  EXPECT_EQ(Sent()[5], "-125");
}

TEST_F(WandColorMix, WrittenZerosStayEmptyAndAnUnknownModeKeepsTheBlend) {
  // An entry other than the first, so that keeping it can be told from a return to Normal.
  boxes().Luminance_Blend_Combo->set_ListIndex(2);
  Color_Mix_Boxes::Mix mix = Color_Mix_Boxes::Neutral_Mix;
  mix[3] = 0;    // the red row's scale
  mix[16] = 7;   // no entry carries 7
  mix[17] = 30;
  boxes().Set_Color_Mix_Texts(mix);
  EXPECT_EQ(boxes().Mix_Scale_Text[1]->Text(), "");
  EXPECT_EQ(Sent()[3], "100") << "a scale written as 0 reads back as 100";
  EXPECT_EQ(boxes().Luminance_Blend_Combo->Text(), "Darken");
  // Mode 7 is passed over and entry 2 still sends 3, but the apply amount written with it is
  // taken.
  EXPECT_EQ((Strings{Sent()[16], Sent()[17]}), (Strings{"3", "30"}));
  // Values the call would not be expected to write, so that a touched output shows.
  std::int32_t r = -1, g = -1, b = -1, s = -1;
  EXPECT_FALSE(boxes().Read_Color_Mix_Row(16, r, g, b, s));
  EXPECT_EQ(r, -1) << "an unknown component leaves the outputs alone";
}

TEST_F(WandColorMix, FocusShowsTheWindowColourAndLeavingReturnsToTheColumnTint) {
  platform::TextBox& blue = *boxes().Mix_Blue_Text[1];
  platform::TextBox& scale = *boxes().Mix_Scale_Text[1];
  // The mix frame of function 6 stays hidden until this toggle is pressed, and the boxes need to
  // be showing to take the focus.
  Press(*form->tools.Parameters_Visible_zanButtonPanel, 1);  // the mix shown over the tools
  ASSERT_TRUE(form->mix.ColorMix_Frame->Visible());
  blue.SetFocus();
  platform::test::process_events();
  EXPECT_EQ(blue.BackColor(), 0x80000005u);
  scale.SetFocus();
  platform::test::process_events();
  // Leaving the box gives back the tint of the blue column, full blue in the high byte.
  EXPECT_EQ(blue.BackColor(), 0xFF8080u);
  EXPECT_EQ(scale.BackColor(), 0x80000005u);
}

}  // namespace
}  // namespace korvo::test
