/*
 * Drives the button panel control through its public methods and checks what it reports back,
 * partly through its getters and partly by reading the records of its engine. Tests take panels
 * from the fixture's Make, which accepts a stored property set and a size, or place them on a form
 * themselves. Engine records are numbered from 1, and scroll arrows, when there are some, take the
 * first numbers, so a button's index equals its place in the list just in panels without arrows.
 * The first tests change a live panel through its methods; the later ones build it from a
 * PropertyBag and compare that path with the setters.
 */
#include "controls/button_panel.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/tests/panel_host.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/controls.h"
#include "platform/runtime/rt_variant.h"

namespace korvo::test {
namespace {

namespace rt = platform::rt;
using platform::PropertyBag;

// Get_ID_List leaves its argument alone when there are no buttons, so the list starts empty here
// and such a panel gives "". Scroll arrows are not in that list.
std::string Ids(zanButtonPanel& panel) {
  std::vector<std::int32_t> ids;
  panel.Get_ID_List(ids);
  std::string s;
  for (std::int32_t id : ids) s += (s.empty() ? "" : " ") + std::to_string(id);
  return s;
}

// Starts past Arrow_Count to leave the scroll arrows out. Adding the state to '0' gives one
// character per button, which reads correctly for states 0 to 9.
std::string States(const zanButtonPanel& panel) {
  std::string s;
  const Button_Panel_Engine& e = panel.Engine();
  for (std::int32_t i = e.Arrow_Count + 1; i <= e.Button_Count(); ++i) {
    s += static_cast<char>('0' + e.Button(i).State);
  }
  return s;
}

TEST_F(PanelTest, ButtonsAreAddedFoundAndRemovedByTheirIDs) {
  auto panel = Make();
  int order_changes = 0;
  panel->ButtonOrderChanged.connect([&] { ++order_changes; });
  for (std::int32_t id : {1, 2, 4, 2}) panel->Add_Button(id, "tip " + std::to_string(id));
  EXPECT_EQ(order_changes, 4) << "every Add_Button, also in a loop";
  EXPECT_EQ(Ids(*panel), "1 2 4 2");

  // Two buttons with one ID: the first in list order answers.
  panel->set_Tooltip(2, "first two");
  // The IDs in list order are 1 2 4 2, so the two buttons with ID 2 are records 2 and 4. The ID
  // lookup stops at record 2 and record 4 keeps the text it was added with.
  EXPECT_EQ(panel->Engine().Button(2).Tooltip, "first two");
  EXPECT_EQ(panel->Engine().Button(4).Tooltip, "tip 2");
  panel->set_ButtonState(2, 2);
  EXPECT_EQ(States(*panel), "0200");

  // Three arguments: one picture, up, enabled, appended.
  panel->Add_Button(7, "seven", Solid_Picture(20, 20, kBlue));
  // Record 5, because four buttons were added before it and this panel has no arrows.
  const Button_Record& seven = panel->Engine().Button(5);
  EXPECT_TRUE(seven.Picture);
  EXPECT_FALSE(seven.Down_Picture);
  EXPECT_EQ(seven.State, 0);
  EXPECT_TRUE(seven.Enabled);
  EXPECT_TRUE(seven.Shown);

  // Nine arguments insert at a list index; outside the buttons they append.
  panel->Add_Button(9, "", {}, {}, {}, {}, 0, true, 2);
  // The 9 went in at index 2 and pushed the old second button back. Index 99 lies past the end of
  // the six buttons, so 10 goes last.
  panel->Add_Button(10, "", {}, {}, {}, {}, 0, true, 99);
  EXPECT_EQ(Ids(*panel), "1 9 2 4 2 7 10");

  panel->Remove_Button(4);
  EXPECT_EQ(Ids(*panel), "1 9 2 2 7 10");
  panel->Remove_Button(12345);
  EXPECT_EQ(Ids(*panel), "1 9 2 2 7 10") << "an unknown ID changes nothing";
  // The seven are the four adds in the loop and those of 7, 9 and 10; the two Remove_Button calls
  // added nothing.
  EXPECT_EQ(order_changes, 7) << "removing raises nothing";

  auto single = Make();
  single->Add_Button(3, "");
  single->Remove_Button(3);
  EXPECT_EQ(single->Engine().Button_Count(), 0);
  // The 42 tells a list that was left alone from one that was cleared, since both would go with a
  // returned count of 0.
  std::vector<std::int32_t> untouched = {42};
  EXPECT_EQ(single->Get_ID_List(untouched), 0);
  EXPECT_EQ(untouched, std::vector<std::int32_t>{42});
}

TEST_F(PanelTest, SpacersAndRowBreaksAddedAreDisabledButOnesSetLaterStayEnabled) {
  auto panel = Make();
  // The seventh argument is the state, and 5 makes the record a row break. The disabling depends
  // on the route: adding with 5 disables, setting 5 later does not, while setting 3 later does.
  panel->Add_Button(1, "", {}, {}, {}, {}, 5);
  panel->Add_Button(2, "");
  EXPECT_FALSE(panel->Enabled(1)) << "a row break added is disabled";
  panel->set_ButtonState(2, 5);
  EXPECT_EQ(panel->ButtonState(2), 5);
  EXPECT_TRUE(panel->Enabled(2)) << "set through ButtonState it stays enabled";
  panel->Add_Button(3, "");
  panel->set_ButtonState(3, 3);
  EXPECT_FALSE(panel->Enabled(3)) << "a horizontal spacer set later is disabled";
  // An ID that no button has is answered with false, 0 and an empty text, not with an error.
  EXPECT_FALSE(panel->Enabled(99));
  EXPECT_EQ(panel->ButtonState(99), 0);
  EXPECT_EQ(panel->Tooltip(99), "");
}

TEST_F(PanelTest, SelectionsAreReadAsAnOrOfIDsAndAsAList) {
  auto panel = Make();
  // The IDs are separate bits, so the OR of a selection names its members without doubt.
  for (std::int32_t id : {1, 2, 4, 8}) panel->Add_Button(id, "");
  EXPECT_EQ(panel->Get_Selected_Button_ID(), 0);
  std::vector<std::int32_t> selected = {42};
  EXPECT_EQ(panel->Get_Selected_ID_List(selected), 0);
  EXPECT_EQ(selected, std::vector<std::int32_t>{42}) << "left as it was";
  // Mode 5 lets several buttons be down together, which the two calls below need.
  panel->set_ButtonMode(5);
  panel->set_ButtonState(1, 2);
  panel->set_ButtonState(4, 2);
  // 5 is 1 | 4, the two buttons that are down; no button here has the ID 5.
  EXPECT_EQ(panel->Get_Selected_Button_ID(), 5);
  EXPECT_EQ(panel->Get_Selected_ID_List(selected), 2);
  EXPECT_EQ(selected, (std::vector<std::int32_t>{1, 4}));
}

TEST_F(PanelTest, ButtonStateOfAllButtonsSparesSpacersAndSkipsTheModeRules) {
  auto panel = Make();
  panel->set_ButtonMode(3);
  panel->Add_Button(1, "");
  panel->Add_Button(2, "", {}, {}, {}, {}, 3);
  panel->Add_Button(3, "");
  panel->Add_Button(4, "", {}, {}, {}, {}, 5);
  // An ID of -2 addresses all buttons at once. Buttons 1 and 3 go down together although mode 3
  // leaves one down when a single ID is set; the spacer (3) and the row break (5) keep their
  // states, hence "2325".
  panel->set_ButtonState(-2, 2);
  EXPECT_EQ(States(*panel), "2325");
  panel->set_Enabled(-2, false);
  EXPECT_FALSE(panel->Enabled(1));
  EXPECT_FALSE(panel->Enabled(3));
}

TEST_F(PanelTest, SettingAButtonStateInModesThreeAndSixLeavesItTheOnlyOneDown) {
  for (std::int32_t mode : {3, 6}) {
    for (std::int32_t state : {0, 2}) {
      auto panel = Make();
      // Mode 5 comes first so that buttons 1 and 4 can both be down before the mode under test is
      // set.
      panel->set_ButtonMode(5);
      for (std::int32_t id = 1; id <= 4; ++id) panel->Add_Button(id, "");
      panel->set_ButtonState(1, 2);
      panel->set_ButtonState(4, 2);
      panel->set_ButtonMode(mode);
      // Asking for state 0 ends the same way as asking for 2: button 3 is down and 1 and 4 are up.
      panel->set_ButtonState(3, state);
      EXPECT_EQ(States(*panel), "0020") << "mode " << mode << ", state " << state;
    }
  }
}

TEST_F(PanelTest, PropertySettersKeepTheirPairsAndLimits) {
  auto panel = Make();
  panel->set_ButtonWidth(30);
  // A button is 5 larger than its picture each way, and setting one side of the pair moves the
  // other: 30 - 5 = 25 here, 16 + 5 = 21 below.
  EXPECT_EQ(panel->ButtonPictureWidth(), 25);
  panel->set_ButtonPictureHeight(16);
  EXPECT_EQ(panel->ButtonHeight(), 21);
  panel->set_HorizontalSpacing(-3);
  EXPECT_EQ(panel->HorizontalSpacing(), 0);
  panel->set_VerticalSpacerHeight(-1);
  EXPECT_EQ(panel->VerticalSpacerHeight(), 0);
  // Unlike the spacings, which stop at 0, an offset may be negative.
  panel->set_HorizontalOffset(-3);
  EXPECT_EQ(panel->HorizontalOffset(), -3);
  // Rearranging and mode 6 are switched on first so that display style 2 has something to reset.
  // While that style lasts, the two setters further down have no effect either.
  panel->set_AllowRearrange(true);
  panel->set_ButtonMode(6);
  panel->set_DisplayStyle(2);
  EXPECT_EQ(panel->ButtonMode(), 0);
  EXPECT_FALSE(panel->AllowRearrange());
  panel->set_ButtonMode(3);
  panel->set_AllowRearrange(true);
  EXPECT_EQ(panel->ButtonMode(), 0) << "while the display style is 2";
  EXPECT_FALSE(panel->AllowRearrange());
  panel->set_PanelColor(platform::RGB(10, 20, 30));
  EXPECT_EQ(panel->Frame_Caption_Label().BackColor(), platform::RGB(10, 20, 30));
  panel->set_ButtonFaceColor(platform::RGB(100, 100, 100));
  // The light tone is worked out from the face colour: 177 is halfway from 100 to 255, rounded
  // down, in each channel.
  EXPECT_EQ(panel->Engine().Light_Tone_Color, platform::RGB(177, 177, 177));
  auto icon = Solid_Picture(16, 16, kBlue);
  panel->set_ButtonDragIcon(icon);
  EXPECT_EQ(panel->Drag_Source_Label().DragIcon(), icon);
}

TEST_F(PanelTest, ClearingKeepsTheScrollArrows) {
  auto panel = Make({}, 200, 30);
  panel->set_ScrollState(1);
  for (std::int32_t id = 1; id <= 3; ++id) panel->Add_Button(id, "");
  panel->Clear_Buttons();
  // Button_Count includes the arrows, so 4 means that none of the three added buttons is left.
  EXPECT_EQ(panel->Engine().Button_Count(), 4);
  EXPECT_EQ(panel->Engine().Arrow_Count, 4);
  std::vector<std::int32_t> ids;
  EXPECT_EQ(panel->Get_ID_List(ids), 0);
  panel->set_ScrollState(3);
  ASSERT_NE(panel->Scroll_Bar(), nullptr);
  EXPECT_TRUE(panel->Scroll_Bar()->Visible());
  // Record 1 is still an arrow: changing to the scroll bar hides the arrow records and does not
  // remove them, just as state 2 below hides the bar but keeps the object.
  EXPECT_FALSE(panel->Engine().Button(1).Shown) << "arrows hidden with the bar";
  panel->set_ScrollState(2);
  EXPECT_FALSE(panel->Scroll_Bar()->Visible());
  EXPECT_EQ(panel->ScrollState(), 2);
  // One pixel more than the height given to Make. This change of size is enough to replace the
  // state 2 set above with 1 for this wide, low panel.
  panel->Move(0, 0, 200, 31);
  EXPECT_EQ(panel->ScrollState(), 1) << "a resize follows the panel's shape";
  EXPECT_EQ(panel->Engine().Arrow_Count, 4);
}

TEST_F(PanelTest, ButtonRectanglesAreReportedWithTheirLastPixels) {
  auto panel = Make();
  panel->Add_Button(1, "");
  std::int32_t l = -9, t = -9, r = -9, b = -9;
  panel->Get_Button_Rectangle(1, l, t, r, b);
  // Right and bottom belong to the button: starting at 1 and 25 wide, it covers pixels 1 to 25, so
  // its width is right - left + 1.
  EXPECT_EQ((std::vector<std::int32_t>{l, t, r, b}), (std::vector<std::int32_t>{1, 1, 25, 25}));
  std::int32_t x = -9;
  // One variable stands for all four results, so a write to whichever of them would show.
  panel->Get_Button_Rectangle(2, x, x, x, x);
  EXPECT_EQ(x, -9) << "no button with that ID: nothing written";
}

// Hosts a panel inside a container that measures in pixels. The box itself is placed in the form's
// twips, 15 to a pixel, while what lies in it is placed in pixels.
class Panel_Box_Form : public platform::Form {
 public:
  Panel_Box_Form() : platform::Form("Panel_Box_Form") {}
  platform::Ctl<platform::PictureBox> Tool_Box;
  void create_controls() override {
    Tool_Box = add<platform::PictureBox>(*this, "Tool_Box");
    Tool_Box->set_BorderStyle(0);
    Tool_Box->Move(0, 0, 400 * 15, 100 * 15);
    Tool_Box->set_ScaleMode(platform::vbPixels);
  }
};

TEST_F(PanelTest, AutoSizeFitsTheButtonsInTheContainersScale) {
  // On a form in twips.
  Panel_Host_Form twips_form;
  twips_form.Load();
  auto panel = platform::add_user_control<zanButtonPanel>(twips_form, twips_form, "Strip", {});
  panel->Move(0, 0, 200 * 15, 100 * 15);
  for (std::int32_t id = 1; id <= 3; ++id) panel->Add_Button(id, "");
  panel->AutoSizeHorizontal(2, 3);
  EXPECT_EQ(panel->HorizontalOffset(), 2);
  // Three buttons of 25 and two gaps of 1 make 77. With the margins that is 82 pixels, given as
  // 1230 because the form measures in twips. The left margin also became the horizontal offset.
  EXPECT_EQ(panel->Width(), (2 + 77 + 3) * 15) << "three buttons and two gaps span 77";
  panel->AutoSizeVertical();
  EXPECT_EQ(panel->Height(), (1 + 25 + 1) * 15);

  // In a picture box in pixels, with the frame's insets.
  Panel_Box_Form box_form;
  // Tool_Box is filled in by create_controls and not by the constructor, so the form has to be
  // loaded before the box is dereferenced below.
  box_form.Load();
  auto framed = platform::add_user_control<zanButtonPanel>(
      box_form, *box_form.Tool_Box, "Framed", PropertyBag{{"BorderStyle", rt::Long{1}}});
  framed->Move(0, 0, 300, 80);
  framed->Add_Button(1, "");
  framed->Autosize();
  // From left to right: frame inset 2, margin 1, button 25, margin 1, inset 2, which makes 31.
  // There is no factor of 15, since the box measures in pixels.
  EXPECT_EQ(framed->Width(), 2 + 1 + 25 + 1 + 2);
  EXPECT_EQ(framed->Height(), 2 + 1 + 25 + 1 + 2);

  // Nothing in view: only the margins and insets.
  auto empty = Make();
  empty->AutoSizeHorizontal(4, 4);
  EXPECT_EQ(empty->Width(), 8);
}

TEST_F(PanelTest, ABitmapHandleGivenAsAPictureStaysTheHosts) {
  auto panel = Make();
  platform::HBITMAP bitmap = Create_Empty_Bitmap(20, 20, 3);
  ASSERT_NE(bitmap, nullptr);
  // Counted after the bitmap was made, so it is included. The panel must neither add a bitmap of
  // its own nor delete this one.
  const std::int32_t count = Get_Bitmap_Count();
  panel->Add_Button(1, "", bitmap);
  EXPECT_TRUE(panel->Engine().Button(1).Picture);
  EXPECT_EQ(Get_Bitmap_Count(), count);
  panel->Remove_Button(1);
  EXPECT_EQ(Get_Bitmap_Count(), count) << "removing the button deletes nothing";
  // Delete_Bitmap returns the count that remains and sets the caller's handle to null.
  EXPECT_EQ(Delete_Bitmap(bitmap), count - 1) << "the host's own delete succeeds";
  EXPECT_EQ(bitmap, nullptr);

  panel->Add_Button(2, "", platform::HBITMAP{});
  // Record 1 again, because the button with ID 1 was removed above and the list was empty.
  EXPECT_FALSE(panel->Engine().Button(1).Picture) << "a null handle gives no picture";
}

// ---- The stored property set ------------------------------------------------------------

TEST_F(PanelTest, APanelWithItsDefaultsWritesNothingAndReadsBackTheDefaults) {
  auto panel = Make();
  const PropertyBag saved = panel->save_properties();
  // Saving writes just the values that differ from their defaults, so an untouched panel gives an
  // empty set, and reading that set must restore every default checked below.
  EXPECT_TRUE(saved.empty());
  auto again = Make(saved);
  EXPECT_EQ(again->PanelColor(), 0x8000000Fu);
  EXPECT_EQ(again->ButtonDarkShadowColor(), 0x80000015u);
  EXPECT_EQ(again->ButtonShadowColor(), 0x80000010u);
  EXPECT_EQ(again->ButtonHighlightColor(), 0x80000014u);
  EXPECT_EQ(again->ButtonDropColor(), 255u);
  EXPECT_EQ(again->ButtonWidth(), 25);
  EXPECT_EQ(again->ButtonPictureHeight(), 20);
  EXPECT_EQ(again->HorizontalSpacerWidth(), 2);
  EXPECT_EQ(again->VerticalOffset(), 1);
  EXPECT_TRUE(again->AutoPaint());
  EXPECT_EQ(again->Engine().Light_Tone_Color, kLightTone);
}

TEST_F(PanelTest, StoredValuesReadBackWithoutTheSettersSideEffects) {
  auto panel = Make(PropertyBag{{"ButtonWidth", rt::Long{30}},
                                {"DisplayStyle", rt::Long{2}},
                                {"ButtonMode", rt::Long{3}},
                                {"ButtonFaceColor", rt::Long{0x646464}}});
  EXPECT_EQ(panel->ButtonWidth(), 30);
  // set_ButtonWidth(30) would have made this 25. Reading stores each value as it stands, so a
  // saved pair comes back unchanged whatever the order of reading.
  EXPECT_EQ(panel->ButtonPictureWidth(), 20) << "the picture width is not derived";
  EXPECT_EQ(panel->ButtonMode(), 3) << "no forcing by the display style";
  // The light tone is not itself stored here, so it still has to be worked out from the face
  // colour on reading: 0x64 is 100 in each channel.
  EXPECT_EQ(panel->Engine().Light_Tone_Color, platform::RGB(177, 177, 177));

  // Every non-default value survives a save and a read.
  panel->set_FrameCaption("Tools");
  panel->set_HorizontalOffset(-2);
  panel->set_StretchPictures(true);
  panel->set_PanelColor(platform::RGB(1, 2, 3));
  // Holds both the values that came from the first set and those changed by the setters since; the
  // checks below cover some of each.
  const PropertyBag saved = panel->save_properties();
  auto again = Make(saved);
  EXPECT_EQ(again->FrameCaption(), "Tools");
  EXPECT_EQ(again->HorizontalOffset(), -2);
  EXPECT_TRUE(again->StretchPictures());
  EXPECT_EQ(again->PanelColor(), platform::RGB(1, 2, 3));
  EXPECT_EQ(again->ButtonFaceColor(), 0x646464u);
  EXPECT_EQ(again->DisplayStyle(), 2);
}

TEST_F(PanelTest, AStoredFrameCaptionShowsInTheFrame) {
  auto panel = Make(PropertyBag{{"BorderStyle", rt::Long{1}}, {"FrameCaption", "Edit"}});
  EXPECT_TRUE(panel->Frame_Caption_Label().Visible());
  EXPECT_EQ(panel->Frame_Caption_Label().Caption(), "Edit");
  auto plain = Make(PropertyBag{{"FrameCaption", "Edit"}});
  EXPECT_FALSE(plain->Frame_Caption_Label().Visible()) << "no frame, no caption";
  // The caption was kept while there was no frame, so giving the panel one shows it without
  // setting the text again.
  plain->set_BorderStyle(1);
  EXPECT_TRUE(plain->Frame_Caption_Label().Visible());
  plain->set_BorderStyle(0);
  EXPECT_FALSE(plain->Frame_Caption_Label().Visible());
}

TEST_F(PanelTest, AStoredScrollStateMakesItsScrollingAid) {
  auto arrows = Make(PropertyBag{{"ScrollState", rt::Long{1}}}, 200, 30);
  EXPECT_EQ(arrows->Engine().Arrow_Count, 4);
  EXPECT_TRUE(arrows->Engine().Button(1).Shown);
  // The scroll bar is not made for a panel that scrolls by arrows, so callers have to expect null
  // here.
  EXPECT_EQ(arrows->Scroll_Bar(), nullptr);
  auto bar = Make(PropertyBag{{"ScrollState", rt::Long{3}}}, 100, 100);
  EXPECT_EQ(bar->Engine().Arrow_Count, 0);
  ASSERT_NE(bar->Scroll_Bar(), nullptr);
  EXPECT_TRUE(bar->Scroll_Bar()->Visible());
  // The panel is 100 wide, which leaves 16 pixels from the bar's left edge to the panel's right
  // edge.
  EXPECT_EQ(bar->Scroll_Bar()->Left(), 84);
}

TEST_F(PanelTest, StoredNamesMatchInLowerCaseAndABadValueKeepsItsDefault) {
  auto panel = Make(PropertyBag{{"buttonwidth", rt::Long{30}},
                                {"ButtonHeight", "tall"},
                                {"framecaption", "Edit"},
                                {"verticaloffset", rt::Long{7}},
                                {"PanelColor", "red"},
                                {"ButtonDropColor", rt::Long{0x00FF00}}});
  EXPECT_EQ(panel->ButtonWidth(), 30);
  EXPECT_EQ(panel->ButtonHeight(), 25) << "would not convert: the default";
  EXPECT_EQ(panel->PanelColor(), 0x8000000Fu);
  // A value that will not convert costs just its own property: the texts given for ButtonHeight
  // and PanelColor are passed over and the others still arrive.
  EXPECT_EQ(panel->ButtonDropColor(), 0x00FF00u) << "reading went on";
  EXPECT_EQ(panel->VerticalOffset(), 7);
  EXPECT_EQ(panel->FrameCaption(), "Edit");
}

}  // namespace
}  // namespace korvo::test
