/*
 * Tests the editing of a paragraph held as styled runs: typing, deleting, restyling, cutting and
 * pasting, undo, and what the style properties read back. Start writes runs and a selection
 * straight into an object's state; the tests then call the public operations and compare the
 * resulting runs, selection and current style. A Caret_Position reads as run, character and side,
 * counted from 1: {1, 3, false} is before the third character of run 1 and {1, 3, true} after it.
 * With nothing selected, setters such as set_FontWeight change the current style alone, and the
 * next typed text takes it.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include "rich_text/object/rich_edit.h"
#include "rich_text/object/testing/rich_edit_host.h"
#include "rich_text/text_model.h"

namespace korvo {
namespace {

using test::Open_Rich_Edit;
using test::Texts;

Text_Style Normal() { return test::Plain_Style(20.0f); }
// Differs from Normal() in weight alone, so whether runs split or join in these tables turns on
// the weight.
Text_Style Bold() {
  Text_Style style = Normal();
  style.Weight = 700;
  return style;
}

// A run as the tables write it: its text and its weight.
struct Piece {
  std::string text;
  std::int32_t weight;
  friend bool operator==(const Piece&, const Piece&) = default;
};

// Keeps text and weight and drops the other style fields, so a test that cares about size, colour
// or outline has to check them separately.
std::vector<Piece> Pieces(const Paragraph_State& state) {
  std::vector<Piece> pieces;
  for (const Text_Run& run : state.Runs) pieces.push_back({run.Text, run.Style.Weight});
  return pieces;
}

// Turns {"He", 400}, {"x", 700} into "[He/400][x/700]". Comparing these strings rather than the
// vectors makes a failure print the runs in readable form; no runs give an empty string.
std::string Show(const std::vector<Piece>& pieces) {
  std::string out;
  for (const Piece& p : pieces) out += "[" + p.text + "/" + std::to_string(p.weight) + "]";
  return out;
}

// The clipboard is shared by the whole process, so it is emptied before and after each test.
// Without that, text left by one test would make PastePossible true in the next.
class RichEditEditingTest : public platform::test::FormsTest {
 protected:
  RichEditEditingTest() { QGuiApplication::clipboard()->clear(); }
  ~RichEditEditingTest() override { QGuiApplication::clipboard()->clear(); }

  // An object holding the runs with the selection from mark to caret and the current style
  // taken from it, its history cleared.
  static void Start(Open_Rich_Edit& object, const std::vector<Text_Run>& runs,
                    Caret_Position mark, Caret_Position caret) {
    Paragraph_State& state = object.Edit_State();
    state.Runs = runs;
    // Matters when runs is empty: there is then no run to take a style from, and the row that
    // types into no runs expects this weight of 400.
    state.Current_Style = Normal();
    state.Attributes.width = 400;
    state.Selection_Mark = mark;
    state.Caret = caret;
    // Has to follow the selection, because the current style is taken from it. A selection over
    // runs of different weight gives the marker -1.
    object.UpdateCurrentStyle();
    object.ClearUndo();
  }
};

// One case: the runs and selection to start from, the operation, and what must be there
// afterwards. An expected_weight of -1 means the current style still carries the marker for mixed
// weights, as after Delete on a selection across two styles.
struct Edit_Row {
  const char* what;
  std::vector<Text_Run> runs;
  Caret_Position mark, caret;
  std::function<void(Open_Rich_Edit&)> operation;
  std::vector<Piece> expected;
  Caret_Position expected_mark, expected_caret;
  std::int32_t expected_weight;  // of the current style after
};

TEST_F(RichEditEditingTest, TypingDeletingAndRestylingGiveTheseRunsAndSelections) {
  const std::vector<Text_Run> hello{{"Hello", Normal()}};
  const std::vector<Text_Run> two{{"ab", Normal()}, {"cd", Bold()}};
  // For example, on "ab" and bold "cd" the selection {1, 2, false} to {2, 1, true} is "bc". Typing
  // x there takes the weight 400 of "b", where the selection began, so x joins the "a" left before
  // it as "ax" and only "d" stays bold.
  const std::vector<Edit_Row> rows = {
      {"typing inside a run of the current style", hello, {1, 3, false}, {1, 3, false},
       [](Open_Rich_Edit& o) { o.Insert_Text("x"); }, {{"Hexllo", 400}}, {1, 4, false},
       {1, 4, false}, 400},
      {"typing after bold with nothing selected splits the run", hello, {1, 3, false},
       {1, 3, false},
       [](Open_Rich_Edit& o) {
         // Nothing is selected, so this touches the current style and no run. The x typed next
         // differs from its surroundings and splits "Hello" before the third character, which
         // leaves the caret after the first character of the new run 2.
         o.set_FontWeight(700);
         o.Insert_Text("x");
       },
       {{"He", 400}, {"x", 700}, {"llo", 400}}, {2, 1, true}, {2, 1, true}, 700},
      {"typing over a selection of two styles takes the style where it began", two,
       {1, 2, false}, {2, 1, true}, [](Open_Rich_Edit& o) { o.Insert_Text("x"); },
       {{"ax", 400}, {"d", 700}}, {1, 2, true}, {1, 2, true}, 400},
      {"typing over the whole second run appends a new run", two, {2, 1, false}, {2, 2, true},
       [](Open_Rich_Edit& o) { o.Insert_Text("x"); }, {{"ab", 400}, {"x", 700}}, {2, 1, true},
       {2, 1, true}, 700},
      {"typing into no runs", {}, {0, 0, false}, {0, 0, false},
       [](Open_Rich_Edit& o) { o.Insert_Text("new"); }, {{"new", 400}}, {1, 3, true},
       {1, 3, true}, 400},
      {"restyling inside one run gives three runs with the middle selected", hello,
       {1, 2, false}, {1, 4, false}, [](Open_Rich_Edit& o) { o.set_FontWeight(700); },
       {{"H", 400}, {"el", 700}, {"lo", 400}}, {2, 1, false}, {2, 2, true}, 700},
      {"deleting backward before run 2 takes the last character of run 1", two, {2, 1, false},
       {2, 1, false}, [](Open_Rich_Edit& o) { o.Delete_Backward(); }, {{"a", 400}, {"cd", 700}},
       {1, 2, false}, {1, 2, false}, 700},
      {"deleting forward at the very end does nothing", two, {2, 2, true}, {2, 2, true},
       [](Open_Rich_Edit& o) { o.Delete_Forward(); }, {{"ab", 400}, {"cd", 700}}, {2, 2, true},
       {2, 2, true}, 700},
      {"deleting forward inside a run", hello, {1, 1, false}, {1, 1, false},
       [](Open_Rich_Edit& o) { o.Delete_Forward(); }, {{"ello", 400}}, {1, 1, false},
       {1, 1, false}, 400},
      {"a selection across runs is deleted", two, {1, 1, true}, {2, 1, true},
       [](Open_Rich_Edit& o) { o.Delete(); }, {{"a", 400}, {"d", 700}}, {1, 1, true},
       {1, 1, true}, -1},
      {"a size of 0 or -1 leaves the sizes", two, {1, 1, false}, {2, 2, true},
       [](Open_Rich_Edit& o) {
         // Neither value may reach the runs; the size check at the end of the loop below would
         // show it.
         o.set_FontSize(0);
         o.set_FontSize(-1);
       },
       {{"ab", 400}, {"cd", 700}}, {1, 1, false}, {2, 2, true}, -1},
  };
  for (const Edit_Row& row : rows) {
    Open_Rich_Edit object;
    Start(object, row.runs, row.mark, row.caret);
    row.operation(object);
    const Paragraph_State& state = object.State();
    EXPECT_EQ(Show(Pieces(state)), Show(row.expected)) << row.what;
    EXPECT_EQ(state.Selection_Mark, row.expected_mark) << row.what;
    EXPECT_EQ(state.Caret, row.expected_caret) << row.what;
    EXPECT_EQ(state.Current_Style.Weight, row.expected_weight) << row.what;
    // Holds for the rows that change nothing too: an operation that returns early must still close
    // the step it opened.
    EXPECT_FALSE(object.In_Undo_Step()) << row.what;
    // The sizes are checked here for each row because Pieces leaves them out.
    for (const Text_Run& run : state.Runs) EXPECT_EQ(run.Style.Size, 20.0f) << row.what;
  }
}

TEST_F(RichEditEditingTest, RestylingAndRestylingBackAreOneUndoStepEach) {
  Open_Rich_Edit object;
  Start(object, {{"Hello", Normal()}}, {1, 2, false}, {1, 4, false});
  object.set_FontWeight(700);
  ASSERT_EQ(object.State().Run_Count(), 3);
  // Gives "el" its old weight back, so the three runs are equal in style again and must join into
  // one.
  object.set_FontWeight(400);
  EXPECT_EQ(Show(Pieces(object.State())), Show({{"Hello", 400}}));
  // Snapshots count states, not steps: the start and one after each restyling make three, which
  // allows two undos.
  EXPECT_EQ(object.Undo_Snapshots().size(), 3u);
  object.Undo();
  EXPECT_EQ(Show(Pieces(object.State())), Show({{"H", 400}, {"el", 700}, {"lo", 400}}));
  object.Undo();
  EXPECT_EQ(Show(Pieces(object.State())), Show({{"Hello", 400}}));
}

TEST_F(RichEditEditingTest, OutlineColorMinusOneRemovesTheOutline) {
  Text_Style outlined = Normal();
  outlined.Outline_Color = 255;
  outlined.Outline_Width = 2;
  Open_Rich_Edit selected;
  Start(selected, {{"ab", outlined}}, {1, 1, false}, {1, 2, true});
  selected.set_OutlineColor(-1);
  EXPECT_EQ(selected.State().Runs[0].Style.Outline_Color, -1);
  EXPECT_EQ(selected.OutlineColor(), -1);

  Open_Rich_Edit caret;
  // Mark and caret coincide, so there is no selected text to restyle and the run keeps its
  // outline.
  Start(caret, {{"ab", outlined}}, {1, 2, true}, {1, 2, true});
  caret.set_OutlineColor(-1);
  EXPECT_EQ(caret.State().Runs[0].Style.Outline_Color, 255) << "the runs stay";
  EXPECT_EQ(caret.State().Current_Style.Outline_Color, -1);
  EXPECT_FALSE(caret.UndoPossible());
  // The current style now differs from the run's, so the typed c becomes a run of its own instead
  // of joining "ab".
  caret.Insert_Text("c");
  EXPECT_EQ(caret.State().Runs.back().Text, "c");
  EXPECT_EQ(caret.State().Runs.back().Style.Outline_Color, -1);
}

TEST_F(RichEditEditingTest, FontSizesAreInPicturePixelsAndMixedFieldsReadTheMarkers) {
  Open_Rich_Edit object;
  auto picture = std::make_shared<zanPicture>();
  picture->set_ImageWidth(300);
  picture->set_ImageHeight(400);
  object.set_Picture(picture);
  Start(object, {{"ab", Normal()}}, {1, 1, false}, {1, 2, true});
  // The stored size is a fraction of the picture's diagonal: 300 by 400 gives 500, and 20 / 500 is
  // 0.04. FontSize multiplies by 500 again to read back 20.
  object.set_FontSize(20);
  EXPECT_FLOAT_EQ(object.State().Runs[0].Style.Size, 0.04f);
  EXPECT_FLOAT_EQ(object.FontSize(), 20.0f);

  Text_Style other = Bold();
  other.Font_Name = "LIBERATION SANS";  // faces compare without case
  other.Size = 0.08f;
  other.Italic = 1;
  other.Color = 255;
  other.Outline_Width = 1;
  Start(object, {{"ab", object.State().Runs[0].Style}, {"cd", other}}, {1, 1, false},
        {2, 2, true});
  EXPECT_EQ(object.FontName(), "Liberation Sans");
  // The sizes 0.04 and 0.08 differ, so the marker is -1, and the getter scales it like a real
  // size: -1 times 500. Code that tests for mixed sizes must look for a negative value, not for
  // -1.
  EXPECT_FLOAT_EQ(object.FontSize(), -500.0f);
  EXPECT_EQ(object.FontWeight(), -1);
  EXPECT_EQ(object.Italic(), -1);
  EXPECT_EQ(object.Underline(), 0);
  EXPECT_EQ(object.StrikeThrough(), 0);
  EXPECT_EQ(object.FontColor(), -1);
  EXPECT_EQ(object.OutlineColor(), -1);
  EXPECT_EQ(object.OutlineWidth(), -1.0f);
  // Now the faces really differ, and a text field has the empty string as its marker for mixed
  // values.
  other.Font_Name = "Other Face";
  Start(object, {{"ab", Normal()}, {"cd", other}}, {1, 1, false}, {2, 2, true});
  EXPECT_EQ(object.FontName(), "");
}

TEST_F(RichEditEditingTest, TheSmoothingMethodReadsBackAsSet) {
  struct Row {
    std::int32_t method;
    std::int32_t read;
    float outline_width;
  };
  // Methods 1 and 2 leave the same outline width of 0 and can be told apart only by the object's
  // mode, while 3 and 4 are kept in the runs as widths 0.25 and 0.5. A method outside the known
  // ones, such as 7, reads back as 2.
  const Row rows[] = {{1, 1, 0.0f}, {2, 2, 0.0f}, {3, 3, 0.25f}, {4, 4, 0.5f}, {7, 2, 0.0f}};
  for (const Row& row : rows) {
    Open_Rich_Edit object;
    Text_Style outlined = Normal();
    outlined.Outline_Color = 255;
    Start(object, {{"ab", outlined}, {"cd", Bold()}}, {1, 1, false}, {1, 1, false});
    object.SetAntialiasingMethod(row.method);
    EXPECT_EQ(object.GetAntialiasingMethod(), row.read) << row.method;
    for (const Text_Run& run : object.State().Runs) {
      EXPECT_EQ(run.Style.Outline_Color, -1) << row.method;
      EXPECT_EQ(run.Style.Outline_Width, row.outline_width) << row.method;
    }
    // Sets the mode to 4 and leaves the run widths alone. Methods 3 and 4 therefore still read
    // back from the widths, but 1, which rested on the mode, now reads as 2.
    object.SetAntialiasingMethod(0);
    EXPECT_EQ(object.Antialiasing_Mode(), 4);
    EXPECT_EQ(object.GetAntialiasingMethod(), row.read == 1 ? 2 : row.read);
  }
  Open_Rich_Edit empty;
  EXPECT_EQ(empty.GetAntialiasingMethod(), 0);
  Text_Style outlined = Normal();
  outlined.Outline_Color = 255;
  Open_Rich_Edit own_outline;
  Start(own_outline, {{"ab", outlined}}, {1, 1, false}, {1, 1, false});
  // An outline with a colour of its own is not a smoothing setting, so no method is reported.
  EXPECT_EQ(own_outline.GetAntialiasingMethod(), 0);
}

TEST_F(RichEditEditingTest, ScaleTextHalvesSizesOutlinesAndLeading) {
  Open_Rich_Edit object;
  Text_Style outlined = Normal();
  outlined.Outline_Width = 3;
  Start(object, {{"ab", outlined}, {"cd", Bold()}}, {1, 1, false}, {1, 1, false});
  object.set_ParagraphWidth(400);  // laid out
  // Written straight into the state after the layout, so that Scale_Text has an odd leading to
  // halve.
  object.Edit_State().Attributes.leading = 9;
  const std::int32_t width = object.State().Attributes.width;
  // A copy, since Scale_Text changes the object's own lines and the old offsets are needed for
  // comparison.
  const std::vector<Text_Line> lines = object.State().Lines;
  object.Scale_Text(0.5f);
  EXPECT_EQ(object.State().Runs[0].Style.Size, 10.0f);
  EXPECT_EQ(object.State().Runs[0].Style.Outline_Width, 1.5f);
  EXPECT_EQ(object.State().Runs[1].Style.Size, 10.0f);
  EXPECT_EQ(object.State().Attributes.leading, 4) << "4.5 to the even neighbour";
  // The width and the kept lines' offsets shrink with the text.
  EXPECT_EQ(object.State().Attributes.width, width / 2);
  ASSERT_EQ(object.State().Lines.size(), lines.size());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(object.State().Lines[0].Positions, lines[0].Positions);
  // Offsets may be rounded when halved, hence the tolerance of half a pixel; the caret places
  // themselves must stay identical.
  EXPECT_NEAR(object.State().Lines[0].Position_X.back(), lines[0].Position_X.back() / 2.0, 0.5);
}

TEST_F(RichEditEditingTest, SelectionCommandsAndTheirTests) {
  Open_Rich_Edit empty;
  EXPECT_FALSE(empty.SelectAllPossible());
  empty.SelectAll();
  EXPECT_EQ(empty.State().Caret, Caret_Position{});

  Open_Rich_Edit object;
  // Mark and caret are equal, so copy, cut and delete have nothing to work on until SelectAll
  // spans both runs.
  Start(object, {{"ab", Normal()}, {"cd", Bold()}}, {1, 2, false}, {1, 2, false});
  EXPECT_TRUE(object.SelectAllPossible());
  EXPECT_FALSE(object.CopyPossible());
  EXPECT_FALSE(object.CutPossible());
  EXPECT_FALSE(object.DeletePossible());
  object.SelectAll();
  EXPECT_EQ(object.State().Selection_Mark, (Caret_Position{1, 1, false}));
  EXPECT_EQ(object.State().Caret, (Caret_Position{2, 2, true}));
  EXPECT_TRUE(object.CopyPossible());
  EXPECT_TRUE(object.CutPossible());
  EXPECT_TRUE(object.DeletePossible());
  EXPECT_FALSE(object.UndoPossible()) << "selecting is not recorded";
}

TEST_F(RichEditEditingTest, CutAndPasteElsewhereMoveTheRuns) {
  Open_Rich_Edit object;
  Start(object, {{"ab", Normal()}, {"cd", Bold()}}, {1, 1, true}, {1, 1, true});
  EXPECT_FALSE(object.PastePossible());
  // Nothing usable and nothing selected: nothing changes.
  object.Paste();
  EXPECT_EQ(Show(Pieces(object.State())), Show({{"ab", 400}, {"cd", 700}}));
  EXPECT_EQ(object.State().Caret, (Caret_Position{1, 1, true}));
  EXPECT_FALSE(object.UndoPossible());

  // The caret stays after "a" and the mark moves before it, so exactly "a" is selected for the
  // cut.
  object.Edit_State().Selection_Mark = {1, 1, false};
  object.Cut();
  EXPECT_EQ(Show(Pieces(object.State())), Show({{"b", 400}, {"cd", 700}}));
  EXPECT_TRUE(object.PastePossible());
  // Paste after "c" of the bold run.
  object.Edit_State().Selection_Mark = object.Edit_State().Caret = {2, 1, true};
  object.Paste();
  EXPECT_EQ(Show(Pieces(object.State())), Show({{"b", 400}, {"c", 700}, {"a", 400}, {"d", 700}}));
  // The normal "a" pasted into bold "cd" splits it into three runs, so the caret stands after the
  // first character of run 3, the pasted one.
  EXPECT_EQ(object.State().Caret, (Caret_Position{3, 1, true}));
  // The start, the cut and the paste; the failed paste at the top added none.
  EXPECT_EQ(object.Undo_Snapshots().size(), 3u);
}

TEST_F(RichEditEditingTest, EventsFollowEveryStyleRefreshAndRecordedChange) {
  Open_Rich_Edit object;
  // Runs before the handlers are connected, so the style refresh inside Start is not counted.
  Start(object, {{"ab", Normal()}}, {1, 1, false}, {1, 1, false});
  int styles = 0;
  int changes = 0;
  object.CurrentStyleUpdated.connect([&] { ++styles; });
  object.RichEditChanged.connect([&] { ++changes; });
  object.UpdateCurrentStyle();
  EXPECT_EQ(styles, 1);
  object.Insert_Text("x");
  EXPECT_EQ(changes, 1);
  object.set_FontWeight(700);  // nothing selected: the current style alone
  EXPECT_EQ(changes, 1);
  object.SelectAll();
  // One from the explicit UpdateCurrentStyle and one from SelectAll: neither the typing nor the
  // weight set at a bare caret raised the event in between.
  EXPECT_EQ(styles, 2);
  object.set_FontWeight(700);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(styles, 3);
}

}  // namespace
}  // namespace korvo
