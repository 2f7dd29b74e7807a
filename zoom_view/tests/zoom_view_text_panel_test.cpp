// The Zoom View's text panel against a recording view: what the entry sends, how the style of
// a selection (mixed values included) shows in the panel, and what each control sends back.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QColor>
#include <QRect>

#include "edit_view/testing/fake_zoom.h"
#include "main_window/testing/window_test_host.h"
#include "platform/forms/testing/forms_gtest.h"
#include "zoom_view/testing/zoom_view_fixture.h"
#include "zoom_view/zoom_view_form.h"

namespace korvo {
namespace {

using testing::Press;

// Drives the text panel by pressing buttons, moving sliders and choosing list items, while a fake
// view records its setter calls and gives prepared answers. Settings flow two ways: a change in a
// control must reach the view as a set_ call, and a style reported through Select_Style must show
// in the controls without being sent back. Last reads the newest recorded call, so a test clears
// the calls first where an older one could pass for the one it expects. Each test opens the panel
// with Text_Dialog before it touches a control.
std::vector<std::int32_t> Down_Buttons(const zanButtonPanel& panel) {
  std::vector<std::int32_t> down;
  panel.Get_Selected_ID_List(down);
  return down;
}

// The members are declared in the order program, view, window, so the window is destroyed first,
// while the form and the view it was given still exist. The file chooser it gets throws, which
// makes a test fail if the panel ever asks for one.
class TextPanel : public platform::test::FormsTest {
 protected:
  TextPanel() {
    window = platform::New<ZoomView_Form>(
        program.form, []() -> zanExplorer_Form& { throw std::logic_error("no file chooser"); },
        &view);
  }
  ~TextPanel() override {
    if (window->Loaded()) {
      // Closing with committed text asks the user a question. Clearing the flag lets a test that
      // pressed Commit unload without a message box that nobody answers.
      window->Text_Committed = false;
      window->Unload();
    }
  }
  // Gives the first argument of the newest call as text, so numbers are compared in their printed
  // form, such as "1.25". A member that was never called gives "(not called)", which lets one
  // comparison also check that nothing was sent.
  std::string Last(const char* member) {
    const std::vector<std::string> arguments = view.Last_Arguments(member);
    return arguments.empty() ? "(not called)" : arguments.front();
  }
  // The view reports a selection of this style.
  void Select_Style(const std::string& face, std::int32_t justification, std::int32_t render,
                    std::int32_t color, float size, float outline_width) {
    // The answers must all be in place before the event is raised at the end, because the window
    // reads the style from the view when it hears of the change. An empty face and -1 stand for
    // mixed values. The one colour serves both text and border; weight, italic and antialiasing
    // stay at plain values.
    view.Answer("FontName", face);
    view.Answer("FontJustification", justification);
    view.Answer("FontRenderMode", render);
    view.Answer("FontColor", color);
    view.Answer("FontOutlineColor", color);
    view.Answer("FontSize", size);
    view.Answer("FontOutlineWidth", outline_width);
    view.Answer("FontWeight", std::int32_t{400});
    view.Answer("FontItalic", std::int32_t{0});
    view.Answer("FontAntialiasingMethod", std::int32_t{0});
    view.FontPropertiesChanged.raise();
  }

  // The constructor fills the window in its body, after the host and the fake view are built,
  // since it hands both to the new form.
  testing::Window_Test_Host program{env().temp_dir()};
  test::Fake_Zoom view;
  platform::FormPtr<ZoomView_Form> window;
};

TEST_F(TextPanel, TheEntryPushesTheDefaultFaceSizeAndBlackAndRemembersTheRestAcrossOpenings) {
  window->Text_Dialog(program.Keys());
  EXPECT_EQ(window->Font_Selection_Combo->Text(), "Times New Roman");
  const struct {
    const char* member;
    const char* value;
  } pushed[] = {{"set_FontName", "Times New Roman"}, {"set_FontSize", "24"},
                {"set_FontColor", "0"},              {"set_FontWeight", "400"},
                {"set_FontItalic", "0"},             {"set_FontOutlineColor", "0"},
                {"set_FontOutlineWidth", "0"},       {"set_FontAntialiasingMethod", "0"},
                {"set_FontJustification", "0"},      {"set_FontRenderMode", "1"}};
  for (const auto& p : pushed) EXPECT_EQ(Last(p.member), p.value) << p.member;
  EXPECT_EQ(window->Caption().rfind("Korvo Text", 0), 0u) << window->Caption();

  // The settings stay with the program; the colours are black again at the next entry.
  Press(*window->Font_Style_zanButtonPanel, 1);
  // Above 96 each slider step is worth two points, so 100 stands for 96 + 2 * 4 = 104, the size
  // expected at the second entry.
  window->Font_Size_zanSlider->set_Value(100);
  Press(*window->Paragraph_Alignment_zanButtonPanel, 3);
  window->Font_Color_RGB = {200, 10, 10};
  window->Apply_Font_Color();
  ASSERT_TRUE(window->Close_Window());
  // Without this, the values sent by the controls above would still be on record, and the checks
  // below would pass even if the second entry sent nothing.
  view.Clear_Calls();
  window->Text_Dialog(program.Keys());
  EXPECT_EQ(Last("set_FontWeight"), "700");
  EXPECT_EQ(Last("set_FontSize"), "104");
  EXPECT_EQ(Last("set_FontJustification"), "1");
  EXPECT_EQ(Last("set_FontColor"), "0");
}

TEST_F(TextPanel, AMixedSelectionShowsBlanksAndAPressMakesThePanelExclusiveAgain) {
  window->Text_Dialog(program.Keys());
  Select_Style("", -1, -1, -1, -1, -1);
  EXPECT_EQ(window->Font_Selection_Combo->ListIndex(), 0);
  EXPECT_EQ(window->Font_Selection_Combo->Text(), "");
  EXPECT_TRUE(Down_Buttons(*window->Paragraph_Alignment_zanButtonPanel).empty());
  EXPECT_TRUE(Down_Buttons(*window->Text_Render_zanButtonPanel).empty());
  // With no button down the getters still give a usable value, 0 for alignment and 1 for
  // rendering, and not the -1 that the view reported.
  EXPECT_EQ(window->Selected_Justification(), 0);
  EXPECT_EQ(window->Selected_Render_Mode(), 1);
  EXPECT_EQ(window->Font_Color_Sample_Label->BackStyle(), 0);
  EXPECT_EQ(window->Font_Size_zanSlider->Legend().Caption(), " ");
  EXPECT_EQ(window->Font_Outline_Pixels_zanSlider->Value(), 0);

  Press(*window->Paragraph_Alignment_zanButtonPanel, 2);
  EXPECT_EQ(window->Paragraph_Alignment_zanButtonPanel->ButtonMode(), 3);
  EXPECT_EQ(Down_Buttons(*window->Paragraph_Alignment_zanButtonPanel), std::vector<std::int32_t>{2});
  EXPECT_EQ(Last("set_FontJustification"), "2");
  // The second press shows that the panel is exclusive again: button 1 goes down and button 2
  // comes up by itself. Button 2 alone could not prove this, as nothing was down before it.
  Press(*window->Paragraph_Alignment_zanButtonPanel, 1);
  EXPECT_EQ(Down_Buttons(*window->Paragraph_Alignment_zanButtonPanel), std::vector<std::int32_t>{1});
  EXPECT_EQ(Last("set_FontJustification"), "0");

  // A known style shows its values; the window's own writes send nothing back to the view.
  view.Clear_Calls();
  // The face is given in lower case to show that it is matched to the list entry whatever its
  // case. Size 100 lies 4 points above 96, so the slider stands at 96 + 4 / 2 = 98; a width of 2.5
  // is 10 quarter pixels; justification 1 belongs to button 3.
  Select_Style("times new roman", 1, 2, 0x00FF00, 100, 2.5f);
  EXPECT_EQ(window->Font_Selection_Combo->Text(), "Times New Roman");
  EXPECT_EQ(Down_Buttons(*window->Paragraph_Alignment_zanButtonPanel), std::vector<std::int32_t>{3});
  EXPECT_EQ(Down_Buttons(*window->Text_Render_zanButtonPanel), std::vector<std::int32_t>{2});
  EXPECT_EQ(window->Font_Size_zanSlider->Value(), 98);
  EXPECT_EQ(window->Font_Outline_Pixels_zanSlider->Value(), 10);
  EXPECT_EQ(window->Font_Outline_Pixels_zanSlider->Legend().Caption(), "2.5 ");
  EXPECT_EQ(window->Font_Color_RGB, (std::array<std::int32_t, 3>{0, 255, 0}));
  EXPECT_EQ(window->Font_Color_Sample_Label->BackStyle(), 1);
  // Writing a value into a control can fire the same change event as a user's action. A set_Font
  // call here would mean that showing a selection also restyles it.
  for (const test::Fake_Call& call : view.Calls()) {
    EXPECT_NE(call.Member.rfind("set_Font", 0), 0u) << call.Member << " sent back";
  }
}

TEST_F(TextPanel, AMixedColourSampleShowsCrossingLinesInsideItsOwnBox) {
  window->Text_Dialog(program.Keys());
  platform::Label& sample = *window->Font_Color_Sample_Label;
  const QRect box = sample.pixel_rect();
  ASSERT_GT(box.width(), 8);
  // The box must be square, so that steps of equal size in x and y from a corner stay on its
  // diagonal. The centre then lies on a diagonal as well.
  ASSERT_EQ(box.width(), box.height());
  const auto shown = [&](int x, int y) {
    // The mask drops the alpha byte, leaving plain red, green and blue to compare with the table.
    return QColor(platform::test::grab(*window->Text_Frame).pixel(x, y)).rgb() & 0xFFFFFFu;
  };
  // Points on each diagonal inside the box, away from its border, and points on the same
  // diagonals just beyond the box.
  const int inset = 4;
  const QPoint inside[] = {box.topLeft() + QPoint(inset, inset),
                           box.topLeft() + QPoint(box.width() - 1 - inset, inset),
                           box.center()};
  const QPoint beyond[] = {box.topLeft() - QPoint(2, 2), box.bottomRight() + QPoint(2, 2),
                           QPoint(box.right() + 2, box.top() - 2)};
  // The view's colours hold red in the lowest byte, while QRgb holds it in the highest, so
  // 0x0000FF sent by the view is seen on screen as 0xFF0000.
  const struct {
    const char* what;
    std::int32_t color;  // -1: mixed
    QRgb on_diagonal;
  } cases[] = {
      {"mixed: the lines in the window text colour", -1, 0x000000},
      {"one colour: the sample covers them", 0x0000FF, 0xFF0000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Select_Style("", -1, -1, c.color, -1, -1);
    for (const QPoint& p : inside) EXPECT_EQ(shown(p.x(), p.y()), c.on_diagonal) << p.x() << "," << p.y();
    for (const QPoint& p : beyond) EXPECT_NE(shown(p.x(), p.y()), 0x000000u) << p.x() << "," << p.y();
  }
}

TEST_F(TextPanel, TheSlidersSendTheirSizeAndQuarterPixelWidthAndOnlyNormalAntialiasingHasABorder) {
  window->Text_Dialog(program.Keys());
  // 144 is 48 steps above 96, so the size is 96 + 2 * 48 = 192.
  window->Font_Size_zanSlider->set_Value(144);
  EXPECT_EQ(Last("set_FontSize"), "192");
  EXPECT_EQ(window->Font_Size_zanSlider->Legend().Caption(), "192");
  window->Font_Outline_Pixels_zanSlider->set_Value(5);
  EXPECT_EQ(Last("set_FontOutlineWidth"), "1.25");
  EXPECT_EQ(window->Font_Outline_Pixels_zanSlider->Legend().Caption(), "1.25 ");

  // The table starts away from Normal and comes back to it twice, so every row is a real change of
  // the list and the border controls are seen going off and on again.
  const struct {
    const char* item;
    std::int32_t method;
    bool border;
  } methods[] = {{"Smooth", 2, false}, {"Normal", 0, true}, {"Crisp", 3, false},
                 {"Strong", 4, false}, {"Normal", 0, true}};
  // Setting the field alone sends nothing. The blue goes out when Normal is chosen, as 0xFF0000,
  // because blue is the highest byte of the view's colour.
  window->Outline_Color_RGB = {0, 0, 255};
  for (const auto& m : methods) {
    SCOPED_TRACE(m.item);
    // Cleared for each row, so that a border value sent by an earlier Normal cannot hide a missing
    // or unwanted call in this one.
    view.Clear_Calls();
    window->Character_Antialiasing_Combo->set_Text(m.item);
    EXPECT_EQ(Last("set_FontAntialiasingMethod"), std::to_string(m.method));
    EXPECT_EQ(window->Font_Outline_Color_Sample_zanButtonPanel->Enabled(), m.border);
    EXPECT_EQ(window->Font_Outline_Color_Sample_Label->Enabled(), m.border);
    EXPECT_EQ(window->Font_Outline_Pixels_zanSlider->Enabled(), m.border);
    // Normal sends the border again.
    EXPECT_EQ(Last("set_FontOutlineColor"), m.border ? std::to_string(0xFF0000) : "(not called)");
    EXPECT_EQ(Last("set_FontOutlineWidth"), m.border ? "1.25" : "(not called)");
  }
}

TEST_F(TextPanel, TheSampleButtonsSwitchTheViewToSamplingAndReleaseEachOther) {
  window->Text_Dialog(program.Keys());
  zanButtonPanel& text_sample = *window->Font_Color_Sample_zanButtonPanel;
  zanButtonPanel& border_sample = *window->Font_Outline_Color_Sample_zanButtonPanel;
  Press(text_sample, 1);
  EXPECT_EQ(view.ZoomViewAction(), 2);
  EXPECT_EQ(view.ZoomViewTool(), 1);
  // Moving from one sample button to the other must leave the view sampling: the release of the
  // text button may not end the action that the border button has just asked for. Only the next
  // press, which leaves both buttons up, changes the action to 14.
  Press(border_sample, 1);
  EXPECT_EQ(text_sample.ButtonState(1), 0);
  EXPECT_EQ(border_sample.ButtonState(1), 2);
  EXPECT_EQ(view.ZoomViewAction(), 2);
  Press(border_sample, 1);
  EXPECT_EQ(view.ZoomViewAction(), 14);
}

TEST_F(TextPanel, CommitWithoutObjectsStillCountsAsCommittedAndKeepsNoText) {
  window->Text_Dialog(program.Keys());
  // An empty answer stands for a view with no text objects. The commit still runs and sets the
  // flag, but no empty entry is added to the kept texts.
  view.Answer("GetTextObjectsAsXML", std::string());
  platform::test::click(*window->Text_Commit_Command);
  EXPECT_TRUE(window->Text_Committed);
  EXPECT_TRUE(window->Committed_Text_XML.empty());
  EXPECT_EQ(view.Calls_Of("CommitText").size(), 1u);
  EXPECT_EQ(view.Calls_Of("DeleteAllCurrentRichEdits").size(), 2u);  // the setup's, then Commit's
}

}  // namespace
}  // namespace korvo
