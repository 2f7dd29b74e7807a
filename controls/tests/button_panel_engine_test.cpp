/*
 * Checks the panel's state rules and geometry without a window: Fake_Panel supplies the client
 * size and the caption. A test sets engine fields directly, appends records, calls
 * Set_Button_State for a click or Layout_Buttons for positions, and reads the records back.
 * Assigning a field moves nothing by itself, so positions are checked only after a layout call.
 * Records count from 1, and once the scroll arrows are inserted they take indices 1 to 4, which is
 * why the helpers start at Arrow_Count + 1.
 */
#include "controls/button_panel_engine.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/scroll_bar.h"

namespace korvo {
namespace {

// A panel of a given client size around the engine, counting the repaints it is asked for.
class Fake_Panel : public Button_Panel_View {
 public:
  Panel_Scale Scale() const override { return scale; }
  bool Frame_Label_Visible() const override { return caption_visible; }
  std::int32_t Frame_Label_Height() const override { return caption_height; }
  void Refresh_If_AutoPaint() override { ++refreshes; }
  void Paint_Button(std::int32_t) override {}

  // With buttons of 25 pixels and gaps of 1, three fit this width: they start at 1, 27 and 53, and
  // a fourth at 79 would end at 104, past the right edge at 99.
  Panel_Scale scale{0, 0, 100, 60};
  bool caption_visible = false;
  std::int32_t caption_height = 13;
  int refreshes = 0;
};

class ButtonPanelEngineTest : public ::testing::Test {
 protected:
  ButtonPanelEngineTest() { engine.Set_Defaults(); }

  // Appends ordinary records with IDs 1, 2, ... in the given states.
  void Add(int count, std::int32_t state = Button_Up) {
    for (int i = 0; i < count; ++i) {
      Button_Record r;
      r.ID = next_id++;
      r.State = state;
      r.Enabled = state < Spacer_Horizontal;
      engine.Insert_Record(r, 0);
    }
  }
  // The states of the ordinary records as digits, "0200".
  std::string States() const {
    std::string s;
    for (std::int32_t i = engine.Arrow_Count + 1; i <= engine.Button_Count(); ++i) {
      // One digit is enough, as the states used here run from 0 to 5: 3 and 4 are the spacers, 5
      // is the row break.
      s += static_cast<char>('0' + engine.Button(i).State);
    }
    return s;
  }
  // Writes straight into the records, past Set_Button_State, so neither the mode's rules nor
  // Anchor_Index react. There must already be a record for each digit.
  void Set_States(const std::string& states) {
    for (std::size_t k = 0; k < states.size(); ++k) {
      engine.Button(engine.Arrow_Count + 1 + static_cast<std::int32_t>(k)).State = states[k] - '0';
    }
  }
  // A completed click on the k-th ordinary record (0-based): the toggled state, as a press in
  // a mode other than 0 releases it, with the shift keys.
  void Click(int k, std::int32_t shift = 0) {
    const std::int32_t i = engine.Arrow_Count + 1 + k;
    // A down button is passed as up even in mode 3, where it must stay down; turning that back
    // into Button_Down is the engine's part.
    const std::int32_t released = engine.Button(i).State == Button_Up ? Button_Down : Button_Up;
    engine.Set_Button_State(i, released, shift);
  }
  std::vector<std::int32_t> Lefts() const {
    std::vector<std::int32_t> v;
    for (std::int32_t i = engine.Arrow_Count + 1; i <= engine.Button_Count(); ++i) {
      v.push_back(engine.Button(i).Left);
    }
    return v;
  }
  std::vector<std::int32_t> Tops() const {
    std::vector<std::int32_t> v;
    for (std::int32_t i = engine.Arrow_Count + 1; i <= engine.Button_Count(); ++i) {
      v.push_back(engine.Button(i).Top);
    }
    return v;
  }
  // A row strip with its four arrows: `fit` buttons of 25 pixels with gaps of 1 fit the area.
  void Make_Strip(int buttons, int fit) {
    // The buttons get the width less 37: for fit = 5 that is 167 - 37 = 130 pixels, where five
    // buttons and four gaps take 129 and a sixth would need 155. The four arrows come first, so
    // the ordinary records start at index 5.
    engine.ScrollState = 1;
    engine.Insert_Scroll_Arrows();
    // Left_Edge is 1 + 18; the area holds fit buttons and less than one more.
    panel.scale = {0, 0, 37 + fit * 26, 40};
    Add(buttons);
    engine.Layout_Buttons();
  }

  // Must be declared before the engine: members are constructed in this order, and the engine is
  // given the view at construction.
  Fake_Panel panel;
  Button_Panel_Engine engine{panel};
  std::int32_t next_id = 1;
};

struct Click_Step {
  int button;
  std::int32_t shift;
  std::string states_after;
};

struct Mode_Case {
  std::string name;
  std::int32_t mode;
  std::string start;
  std::vector<Click_Step> clicks;
};

// In mode 1 the first button stands for all the others: with B down, Ctrl on A gives 0220, and
// Ctrl on C would put all three down, so the result is All alone, 2000. With A as the sole other
// button one click is enough: 00 becomes 20. In mode 6 Shift selects from the anchor: a click on
// button 1 and Shift on button 4 give 02222, and Shift on button 0 later selects 0 to 1 and drops
// the rest, 22000.
TEST_F(ButtonPanelEngineTest, EachButtonModeCouplesTheStatesOfAClickedButtonsNeighbours) {
  const std::vector<Mode_Case> cases = {
      {"push buttons change nothing else", 0, "0200", {{0, 0, "2200"}}},
      {"one of a group: the down button stays down", 3, "0200", {{1, 0, "0200"}, {2, 0, "0020"}}},
      {"at most one: clicking the down one leaves none", 4, "0200", {{1, 0, "0000"}}},
      {"at most one: another becomes the only one", 4, "0200", {{2, 0, "0020"}}},
      {"All, A, B, C",
       1,
       "0000",
       {{2, 0, "0020"}, {1, Ctrl_Key, "0220"}, {3, Ctrl_Key, "2000"}, {2, 0, "0020"}}},
      {"All at any time stands alone", 1, "0220", {{0, 0, "2000"}}},
      {"All with A only", 1, "00", {{1, 0, "20"}}},
      {"a switch and its group", 2, "0000", {{0, 0, "2000"}, {2, 0, "2020"}, {1, 0, "2200"}}},
      {"the group leaves the switch up", 2, "0000", {{3, 0, "0002"}}},
      {"independent toggles", 5, "0200", {{1, 0, "0000"}, {3, 0, "0002"}}},
      {"a list with Shift and Ctrl",
       6,
       "00000",
       {{1, 0, "02000"}, {4, Shift_Key, "02222"}, {2, Ctrl_Key, "02022"}, {0, Shift_Key, "22000"}}},
      {"Shift without an anchor selects the button alone", 6, "00000", {{3, Shift_Key, "00020"}}},
      {"spacers keep their states", 3, "3045", {{1, 0, "3245"}}},
      {"other modes act as toggles", 9, "0200", {{2, 0, "0220"}}},
  };
  for (const Mode_Case& c : cases) {
    // Element 0 is a placeholder that Button_Count leaves out, so a size of 1 is an empty panel.
    engine.Buttons.resize(1);
    // An anchor outlives the emptied list; left from the list case, it would make the Shift click
    // without an anchor select a range.
    engine.Anchor_Index = 0;
    engine.ButtonMode = c.mode;
    next_id = 1;
    Add(static_cast<int>(c.start.size()));
    Set_States(c.start);
    for (std::size_t k = 0; k < c.clicks.size(); ++k) {
      const Click_Step& step = c.clicks[k];
      if (c.mode == 0) {
        engine.Set_Button_State(engine.Arrow_Count + 1 + step.button, Button_Down, step.shift);
      } else {
        Click(step.button, step.shift);
      }
      EXPECT_EQ(States(), step.states_after) << c.name << ", click " << k + 1;
    }
  }
}

TEST_F(ButtonPanelEngineTest, TheSwitchOfModeTwoEnablesAndDisablesTheLaterButtons) {
  engine.ButtonMode = 2;
  Add(3);
  Click(0);
  EXPECT_TRUE(engine.Button(2).Enabled);
  EXPECT_TRUE(engine.Button(3).Enabled);
  Click(0);
  EXPECT_FALSE(engine.Button(2).Enabled);
  EXPECT_FALSE(engine.Button(3).Enabled);
  EXPECT_TRUE(engine.Button(1).Enabled) << "the switch itself stays enabled";
}

TEST_F(ButtonPanelEngineTest, ModeSixKeepsTheAnchorUntilOneButtonIsDownAlone) {
  engine.ButtonMode = 6;
  Add(5);
  Click(1);
  EXPECT_EQ(engine.Anchor_Index, 2);
  Click(4, Shift_Key);
  EXPECT_EQ(engine.Anchor_Index, 2) << "several down: it stays";
  Click(2, Ctrl_Key);
  EXPECT_EQ(engine.Anchor_Index, 2);
  // Record 4 is down already, so Click passes it as up; a plain click still leaves it down and
  // lifts the others.
  Click(3);
  EXPECT_EQ(engine.Anchor_Index, 4) << "down alone";
  Click(3, Ctrl_Key);
  EXPECT_EQ(engine.Anchor_Index, 0) << "none down";
}

TEST_F(ButtonPanelEngineTest, TheArrowsGoInFrontOnceAndAreNeverFoundByID) {
  Add(3);
  engine.Insert_Scroll_Arrows();
  engine.Insert_Scroll_Arrows();
  ASSERT_EQ(engine.Button_Count(), 7);
  EXPECT_EQ(engine.Arrow_Count, 4);
  for (std::int32_t i = 1; i <= 4; ++i) {
    // The index of an arrow equals its kind, which is what lets the other tests write
    // Button(Arrow_Page_Back).
    EXPECT_EQ(engine.Button(i).Arrow_Kind, i);
    EXPECT_EQ(engine.Button(i).ID, -1);
    EXPECT_FALSE(engine.Button(i).Shown) << "hidden until the scroll state shows them";
    EXPECT_TRUE(engine.Button(i).Enabled);
  }
  EXPECT_EQ(engine.Button(5).ID, 1);
  EXPECT_EQ(engine.Button(6).ID, 2);
  EXPECT_EQ(engine.Button(7).ID, 3);
  // 0 means not found. All four arrows share the ID -1, so a search that took them in would not
  // return 0 here.
  EXPECT_EQ(engine.Index_Of_ID(-1), 0);
  EXPECT_EQ(engine.Index_Of_ID(2), 6);
  EXPECT_EQ(engine.First_Index(1), 5);
  EXPECT_EQ(panel.refreshes, 1) << "inserting repaints once";
}

TEST_F(ButtonPanelEngineTest, SpacersKeepTheirStatesThroughSetDownAndMakeExclusive) {
  Add(1);
  Add(1, Spacer_Horizontal);
  Add(1, Spacer_Vertical);
  Add(1, Row_Break);
  for (std::int32_t i = 1; i <= 4; ++i) engine.Set_Down(i, true);
  EXPECT_EQ(States(), "2345");
  // Index 2 is a spacer: the button before it is lifted all the same, and the spacer does not
  // become down.
  engine.Make_Exclusive(2);
  EXPECT_EQ(States(), "0345");
}

TEST_F(ButtonPanelEngineTest, WrappingRowsHoldWhatFitsAndALineBreakEndsItsRow) {
  Add(4);
  engine.Layout_Buttons();
  EXPECT_EQ(Lefts(), (std::vector<std::int32_t>{1, 27, 53, 1}));
  EXPECT_EQ(Tops(), (std::vector<std::int32_t>{1, 1, 1, 27}));
  EXPECT_EQ(engine.Right_Edge(), 99);

  engine.Buttons.resize(1);
  Add(1);
  Add(1, Row_Break);
  Add(1);
  engine.Layout_Buttons();
  EXPECT_EQ(Lefts(), (std::vector<std::int32_t>{1, 27, 1}));
  EXPECT_EQ(Tops(), (std::vector<std::int32_t>{1, 1, 27}));
  EXPECT_EQ(engine.Button(2).Right - engine.Button(2).Left, 0) << "a break has no width";
  EXPECT_EQ(engine.Button(2).Bottom - engine.Button(2).Top, 25) << "and a button's height";

  // A spacer row is as tall as its tallest record.
  engine.Buttons.resize(1);
  engine.VerticalSpacerHeight = 40;
  Add(1, Spacer_Vertical);
  Add(3);
  engine.Layout_Buttons();
  EXPECT_EQ(Tops(), (std::vector<std::int32_t>{1, 1, 1, 42}));
}

TEST_F(ButtonPanelEngineTest, AStripPagesAndStepsThroughTenButtonsOfWhichFiveFit) {
  // The buttons have indices 5 to 14, so 5 to 9 are in view first. A page forward keeps one button
  // of overlap, 9 to 13; the next would start at 13 but is held at 10, where 10 to 14 fill the
  // row.
  Make_Strip(10, 5);
  EXPECT_EQ(engine.First_Index(2), 5);
  EXPECT_FALSE(engine.Button(Arrow_Page_Back).Enabled) << "nothing before the first";
  EXPECT_TRUE(engine.Button(Arrow_Page_Forward).Enabled);
  EXPECT_TRUE(engine.Button(9).In_View);
  EXPECT_FALSE(engine.Button(10).In_View);

  engine.Scroll_Step(Arrow_Page_Forward);
  EXPECT_EQ(engine.First_Shown, 9) << "the old fifth button comes first";
  EXPECT_TRUE(engine.Button(Arrow_Step_Back).Enabled);
  engine.Scroll_Step(Arrow_Page_Forward);
  EXPECT_EQ(engine.First_Shown, 10) << "stops where the last button reaches the end";
  EXPECT_TRUE(engine.Button(14).In_View);
  EXPECT_FALSE(engine.Button(Arrow_Step_Forward).Enabled);
  const int refreshes = panel.refreshes;
  engine.Scroll_Step(Arrow_Step_Forward);
  EXPECT_EQ(engine.First_Shown, 10) << "the last button is in view already";
  EXPECT_EQ(panel.refreshes, refreshes) << "no step, no repaint";

  engine.Scroll_Step(Arrow_Step_Back);
  EXPECT_EQ(engine.First_Shown, 9);
  engine.Scroll_Step(Arrow_Page_Back);
  EXPECT_EQ(engine.First_Shown, 5) << "the old first becomes the last shown, not before the first";
  engine.Scroll_Step(Arrow_Step_Forward);
  EXPECT_EQ(engine.First_Shown, 6);
  EXPECT_EQ(engine.Button(6).Left, engine.Left_Edge());
}

TEST_F(ButtonPanelEngineTest, RemovingFromTheEndScrollsBackUntilTheFirstButtonShowsAgain) {
  Make_Strip(10, 5);
  engine.Scroll_Step(Arrow_Page_Forward);
  engine.Scroll_Step(Arrow_Page_Forward);
  ASSERT_EQ(engine.First_Shown, 10);
  for (int k = 0; k < 3; ++k) engine.Remove_Record(engine.Button_Count());
  // Records 5 to 11 remain. A start at 10 would show just two of them, so the layout moves it back
  // to 7.
  engine.Layout_Buttons();
  EXPECT_EQ(engine.First_Shown, 7) << "the last five buttons fill the row";
  EXPECT_TRUE(engine.Button(Arrow_Page_Back).Enabled);
  EXPECT_FALSE(engine.Button(Arrow_Page_Forward).Enabled);
  for (int k = 0; k < 2; ++k) engine.Remove_Record(engine.Button_Count());
  engine.Layout_Buttons();
  EXPECT_EQ(engine.First_Index(2), 5);
  EXPECT_FALSE(engine.Button(Arrow_Page_Back).Enabled);
  EXPECT_FALSE(engine.Button(Arrow_Step_Back).Enabled);
}

TEST_F(ButtonPanelEngineTest, AnEmptyStripShowsBothArrowPairsDisabled) {
  Make_Strip(0, 5);
  for (std::int32_t i = 1; i <= 4; ++i) {
    EXPECT_TRUE(engine.Button(i).Shown);
    EXPECT_FALSE(engine.Button(i).Enabled) << i;
  }
}

TEST_F(ButtonPanelEngineTest, TheArrowsCoverTheMarginsOfARowOrAColumn) {
  Make_Strip(2, 5);
  const std::int32_t width = panel.scale.Width;
  const std::vector<std::int32_t> row_lefts = {0, 9, width - 18, width - 9};
  for (std::int32_t i = 1; i <= 4; ++i) {
    EXPECT_EQ(engine.Button(i).Left, row_lefts[i - 1]);
    EXPECT_EQ(engine.Button(i).Right, row_lefts[i - 1] + 9);
    EXPECT_EQ(engine.Button(i).Top, 1);
    EXPECT_EQ(engine.Button(i).Bottom, 26);
  }
  engine.ScrollState = 2;
  panel.scale = {0, 0, 40, 200};
  engine.Layout_Buttons();
  const std::vector<std::int32_t> column_tops = {0, 9, 182, 191};
  for (std::int32_t i = 1; i <= 4; ++i) {
    EXPECT_EQ(engine.Button(i).Top, column_tops[i - 1]);
    EXPECT_EQ(engine.Button(i).Left, 1);
    EXPECT_EQ(engine.Button(i).Right, 26);
  }
  // Two buttons and their gap take 51 of the 163 pixels between the arrows, which leaves 56 above
  // them.
  EXPECT_EQ(engine.Button(5).Top, engine.Top_Edge() + (200 - 37 - 51) / 2) << "centred down";
}

TEST_F(ButtonPanelEngineTest, TheShownRunOfAScrolledRowIsCentred) {
  engine.ScrollState = 1;
  engine.Insert_Scroll_Arrows();
  engine.HorizontalSpacing = 0;
  panel.scale = {0, 0, 80 + 37, 40};  // 80 pixels available
  Add(3);                             // 75 used
  engine.Layout_Buttons();
  EXPECT_EQ(engine.Button(5).Left, engine.Left_Edge() + 2);
}

TEST_F(ButtonPanelEngineTest, CentringHorizontallyAloneMovesTheButtonsRightOnly) {
  Add(2);
  engine.CenterButtonsHorizontal = true;
  engine.Layout_Buttons();
  // Int(98 / 2 - 51 / 2) + 1 = 24.
  EXPECT_EQ(Lefts(), (std::vector<std::int32_t>{25, 51}));
  EXPECT_EQ(Tops(), (std::vector<std::int32_t>{1, 1}));
  engine.CenterButtonsVertical = true;
  engine.Layout_Buttons();
  // Int(58 / 2 - 25 / 2) + 1 = 17.
  EXPECT_EQ(Tops(), (std::vector<std::int32_t>{18, 18}));
}

TEST_F(ButtonPanelEngineTest, TheScrollBarRowsOfTwentyFiveButtons) {
  zanScrollBar bar;
  engine.Panel_Scrollbar = &bar;
  engine.ScrollState = 3;
  panel.scale = {0, 0, 120, 132};  // an area 103 wide; Bottom_Edge - Top_Edge = 130
  // Four buttons and three gaps are exactly 103 pixels, so 25 buttons make seven rows, the last
  // with one button. Five rows of 26 fill 130, so the bar need go no further than row 3, where
  // rows 3 to 7 show: Max is 7 - 5 + 1 = 3.
  Add(25);
  engine.Layout_Buttons();
  EXPECT_EQ(engine.Right_Edge() - engine.Left_Edge() + 1, 103);
  EXPECT_EQ(engine.Row_Count, 7);
  EXPECT_EQ(engine.Row_Starts[2], 5);
  EXPECT_EQ(engine.Page_Rows, 4);
  EXPECT_EQ(bar.LargeChange(), 5);
  EXPECT_EQ(bar.Max(), 3);
  EXPECT_EQ(bar.Min(), 1);
  EXPECT_EQ(bar.Left(), 104);
  EXPECT_EQ(bar.Width(), 16);
  EXPECT_EQ(bar.Height(), 132);
  // Row 7 would start at 1 + 6 * 26 = 157, below the panel, and still counts as in view: in this
  // scroll state the rows further down are placed too.
  EXPECT_TRUE(engine.Button(25).In_View);

  // The bar's third row comes first: the rows above are not placed.
  engine.First_Shown = engine.Row_Starts[3];
  engine.Layout_Buttons();
  EXPECT_FALSE(engine.Button(8).In_View);
  EXPECT_EQ(engine.Button(9).Top, 1);
  EXPECT_EQ(engine.Button(9).Left, 1);
}

TEST_F(ButtonPanelEngineTest, AButtonWiderThanTheAreaHasARowOfItsOwnAndTheTableEnds) {
  zanScrollBar bar;
  engine.Panel_Scrollbar = &bar;
  engine.ScrollState = 3;
  // Each row must take at least one button however wide it is, or the row breaking would never get
  // past the first.
  engine.ButtonWidth = 200;
  panel.scale = {0, 0, 120, 132};
  Add(3);
  engine.Layout_Buttons();
  EXPECT_EQ(engine.Row_Count, 3);
  EXPECT_EQ(engine.Row_Starts[3], 3);
  EXPECT_EQ(Tops(), (std::vector<std::int32_t>{1, 27, 53}));
}

TEST_F(ButtonPanelEngineTest, AZeroRowPitchGivesOneRowAPage) {
  zanScrollBar bar;
  engine.Panel_Scrollbar = &bar;
  engine.ScrollState = 3;
  engine.ButtonHeight = 0;
  // The row pitch, height plus spacing, is 0 here and cannot divide the panel's height; the later
  // 3 - 5 = -2 would give a negative page. Both must come out as one row.
  engine.VerticalSpacing = 0;
  Add(10);
  engine.Layout_Buttons();
  EXPECT_EQ(engine.Page_Rows, 1);
  engine.ButtonHeight = 3;
  engine.VerticalSpacing = -5;
  engine.Layout_Buttons();
  EXPECT_EQ(engine.Page_Rows, 1);
}

TEST_F(ButtonPanelEngineTest, TheFrameAndTheCaptionInsetTheButtonArea) {
  engine.BorderStyle = 1;
  EXPECT_EQ(engine.Left_Edge(), 3);
  EXPECT_EQ(engine.Top_Edge(), 3) << "no caption: the frame line";
  EXPECT_EQ(engine.Right_Edge(), 97);
  EXPECT_EQ(engine.Bottom_Edge(), 57);
  engine.FrameCaption = "Edit";
  panel.caption_visible = true;
  EXPECT_EQ(engine.Top_Edge(), 14) << "the caption's height";
  // The caption text and its visible label are still set, yet with style 2 neither they nor a
  // frame move the edges.
  engine.BorderStyle = 2;
  EXPECT_EQ(engine.Left_Edge(), 1);
  EXPECT_EQ(engine.Top_Edge(), 1);
}

TEST_F(ButtonPanelEngineTest, TheLightToneLiesHalfwayBetweenFaceAndHighlight) {
  // The first pair has the high bit set and names system colours, which must be resolved before
  // averaging. In the second each channel is halved on its own and the fraction dropped: 11.5
  // gives 11 and 127.5 gives 127.
  EXPECT_EQ(Button_Panel_Engine::Light_Tone(0x8000000Fu, 0x80000014u),
            platform::RGB(223, 223, 223));
  EXPECT_EQ(Button_Panel_Engine::Light_Tone(platform::RGB(10, 0, 255), platform::RGB(13, 1, 0)),
            platform::RGB(11, 0, 127));
}

}  // namespace
}  // namespace korvo
