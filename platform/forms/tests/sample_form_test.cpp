// A sample dialog driven as a user drives it: the controls of a typical options window, laid
// out by their design rectangles in twips, then typed into, clicked, answered and looked at.
#include <cstdlib>
#include <string>
#include <vector>

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/input.h"
#include "platform/forms/menu.h"
#include "platform/forms/surface.h"
#include "platform/forms/testing/forms_gtest.h"

namespace platform {
namespace {

using test::FormsTest;

// Pure colours that differ from the grey face, so that a single pixel tells whether a control was
// drawn there.
constexpr COLORREF kSwatch = RGB(255, 0, 0);
constexpr COLORREF kShapeFill = RGB(0, 128, 0);

// The dialog under test. Its handlers write what happened into `log`, `saved` and `chosen_size`,
// and the tests read those fields along with the state of the controls.
class SampleDialog : public Form {
 public:
  SampleDialog() : Form("Save_Options_Form") {}

  Ctl<Label> Name_Label;
  Ctl<TextBox> Name_Text;
  Ctl<ComboBox> Format_Combo;
  Ctl<Frame> Quality_Frame;
  ControlArray<OptionButton> Quality_Option;
  Ctl<CheckBox> Keep_Date_Check;
  Ctl<Label> Swatch_Label;
  Ctl<Shape> Marker_Shape;
  Ctl<platform::Line> Rule_Line;
  Ctl<PictureBox> Preview_Picture;
  Ctl<CommandButton> OK_Command;
  Ctl<CommandButton> Cancel_Command;
  Menu* Preview_Menu = nullptr;

  // Each entry ends with a space and the tests compare the whole string, so a missing, extra or
  // misplaced event shows up.
  std::string log;
  bool saved = false;
  // Stays 0 until a popup item is chosen; the items have the indexes 1 and 2.
  int chosen_size = 0;

  void create_controls() override {
    set_Caption("Save Options");
    set_BorderStyle(vbFixedDialog);
    // 6000 by 4500 twips is 400 by 300 pixels at 15 twips to the pixel, frame and caption
    // included. Form_Resize holds the same two numbers as its minimum, so they must change
    // together.
    Move(1500, 1500, 6000, 4500);

    Name_Label = add<Label>(*this, "Name_Label");
    Name_Label->Move(120, 120, 1200, 255);
    Name_Label->set_Caption("&Name:");
    Name_Text = add<TextBox>(*this, "Name_Text");
    Name_Text->Move(1440, 90, 2880, 315);
    Name_Text->set_TabIndex(0);

    Format_Combo = add<ComboBox>(*this, "Format_Combo");
    Format_Combo->Move(1440, 540, 2880, 315);
    Format_Combo->set_Style(2);
    for (const char* f : {"JPEG", "TIFF", "Bitmap"}) Format_Combo->AddItem(f);
    Format_Combo->set_TabIndex(1);

    Quality_Frame = add<Frame>(*this, "Quality_Frame");
    Quality_Frame->Move(120, 1020, 2400, 1500);
    Quality_Frame->set_Caption("Quality");
    // The frame is the parent of the options, so their positions count from its corner. The tops
    // are 300, 660 and 1020 twips, and the last option ends at 1320, inside the frame's height of
    // 1500.
    Quality_Option = ControlArray<OptionButton>(this, &*Quality_Frame, "Quality_Option");
    const char* captions[] = {"&Low", "&Medium", "&High"};
    for (int i = 0; i < 3; ++i) {
      auto o = Quality_Option.add(i);
      o->Move(150, 300 + 360.0f * i, 2000, 300);
      o->set_Caption(captions[i]);
    }

    Keep_Date_Check = add<CheckBox>(*this, "Keep_Date_Check");
    Keep_Date_Check->Move(2760, 1080, 2400, 300);
    Keep_Date_Check->set_Caption("&Keep the file date");

    Swatch_Label = add<Label>(*this, "Swatch_Label");
    Swatch_Label->Move(2760, 1500, 600, 300);
    Swatch_Label->set_BackColor(kSwatch);

    Marker_Shape = add<Shape>(*this, "Marker_Shape");
    Marker_Shape->Move(3480, 1500, 600, 300);
    Marker_Shape->set_FillStyle(0);
    Marker_Shape->set_FillColor(kShapeFill);
    Marker_Shape->set_BorderColor(RGB(0, 0, 0));

    Rule_Line = add<platform::Line>(*this, "Rule_Line");
    Rule_Line->set_X1(120);
    Rule_Line->set_Y1(2640);
    Rule_Line->set_X2(5640);
    Rule_Line->set_Y2(2640);
    Rule_Line->set_BorderColor(RGB(0, 0, 255));

    Preview_Picture = add<PictureBox>(*this, "Preview_Picture");
    Preview_Picture->Move(2760, 1920, 1500, 600);
    Preview_Picture->set_BackColor(RGB(255, 255, 255));

    OK_Command = add<CommandButton>(*this, "OK_Command");
    OK_Command->Move(2880, 3240, 1215, 375);
    OK_Command->set_Caption("OK");
    OK_Command->set_Default(true);
    Cancel_Command = add<CommandButton>(*this, "Cancel_Command");
    Cancel_Command->Move(4320, 3240, 1215, 375);
    Cancel_Command->set_Caption("Cancel");
    Cancel_Command->set_Cancel(true);

    Preview_Menu = &add_menu("Preview_Menu", "Preview");
    // Hidden, the menu takes no row above the client area, and the client height checked in the
    // pixel test leaves no room for one. It is opened with PopupMenu instead.
    Preview_Menu->set_Visible(false);
    // Both items have the same name, so the index is what tells the choice apart.
    Preview_Menu->add("Preview_Item", "&Actual size", 1);
    Preview_Menu->add("Preview_Item", "&Fit", 2);

    // The handlers are connected last, so an event raised while the controls are being set up
    // cannot reach the log.
    wire();
  }

 private:
  void wire() {
    Name_Text->KeyDown.connect([this](int& code, int) { log += "KeyDown(" + std::to_string(code) + ") "; });
    // The character comes by reference, and setting it to 0 drops the key before the text changes.
    // It is logged first, so a swallowed "/" still appears as KeyPress(47), with no Change after
    // it.
    Name_Text->KeyPress.connect([this](int& ascii) {
      log += "KeyPress(" + std::to_string(ascii) + ") ";
      if (ascii == '/') ascii = 0;  // a name holds no folder separator
    });
    Name_Text->Change.connect([this] { log += "Change "; });
    Format_Combo->Click.connect([this] { log += "Format_Click "; });
    Quality_Option.on(&OptionButton::Click, std::function<void(int)>([this](int index) {
                        log += "Quality_Click(" + std::to_string(index) + ") ";
                      }));
    // The box runs from 0 to 600 and 0 to 300 twips with both ends drawn: pixels 0 to 40 and 0 to
    // 20, hence the 41 by 21 rectangle in the pixel test.
    Preview_Picture->Paint.connect([this] {
      Preview_Picture->Line(0, 0, 600, 300, RGB(0, 0, 0), Container::kBoxFill);
    });
    Preview_Picture->MouseUp.connect([this](int button, int, float, float) {
      if (button != vbRightButton) return;
      // A popup closed without a choice gives null and leaves `chosen_size` as it was.
      if (Menu* item = PopupMenu(*Preview_Menu)) chosen_size = item->Index();
    });
    // Hiding the form is what lets a modal Show return. `saved` tells the caller that OK did it,
    // because Cancel can hide the form too.
    OK_Command->Click.connect([this] {
      saved = true;
      Hide();
    });
    Cancel_Command->Click.connect([this] {
      // Any answer but Yes leaves the dialog open and unchanged.
      if (MsgBox("Discard the changed options?", vbYesNo + vbQuestion) == vbYes) Hide();
    });
  }

 public:
  void Form_Resize() override {
    // The dialog never shrinks below its design size.
    if (WindowState() != vbNormal) return;
    // Setting a size here can raise the resize event again. That ends by itself, because a side
    // already at its minimum no longer passes its test.
    if (Width() < 6000) set_Width(6000);
    if (Height() < 4500) set_Height(4500);
  }
};

class SampleFormTest : public FormsTest {
 protected:
  // The dialog is shown and the loop turned before each test, so controls are built and waiting
  // events are handled. The tests count on the log still being empty after this.
  SampleFormTest() {
    dialog.Show();
    test::process_events();
  }
  SampleDialog dialog;
};

TEST_F(SampleFormTest, TypingRaisesKeyDownKeyPressAndChangeAndAHandlerCanSwallowAKey) {
  test::type(*dialog.Name_Text, "a/");
  // The key codes 65 and 191 name keys, while 97 and 47 are the characters typed. The second key
  // has no Change because the handler dropped its character.
  EXPECT_EQ(dialog.log, "KeyDown(65) KeyPress(97) Change KeyDown(191) KeyPress(47) ");
  EXPECT_EQ(dialog.Name_Text->Text(), "a");
}

TEST_F(SampleFormTest, ListIndexFromCodeRaisesClickOnlyWhenItChanges) {
  dialog.Format_Combo->set_ListIndex(1);
  // Setting the index it already has must be silent, so the log holds one Click for the two calls.
  dialog.Format_Combo->set_ListIndex(1);
  EXPECT_EQ(dialog.log, "Format_Click ");
  EXPECT_EQ(dialog.Format_Combo->Text(), "TIFF");
}

TEST_F(SampleFormTest, OptionButtonsInTheFrameAreExclusive) {
  test::click(*dialog.Quality_Option(2));
  test::click(*dialog.Quality_Option(0));
  // Choosing option 0 also turns option 2 off, but only the option that was clicked raises Click.
  EXPECT_EQ(dialog.log, "Quality_Click(2) Quality_Click(0) ");
  EXPECT_TRUE(dialog.Quality_Option(0)->Value());
  EXPECT_FALSE(dialog.Quality_Option(1)->Value());
  EXPECT_FALSE(dialog.Quality_Option(2)->Value());
}

TEST_F(SampleFormTest, ShownModallyItReturnsOnlyAfterOKHidesIt) {
  // The fixture has already shown the dialog without a modal loop, so it is hidden before it is
  // shown again as modal. The script's action is registered beforehand, because Show(vbModal) does
  // not return until the form is hidden.
  dialog.Hide();
  script().on_modal<SampleDialog>([](SampleDialog& d) {
    EXPECT_TRUE(d.shown_modal());
    test::key(*d.Name_Text, VK_RETURN);  // Enter presses the default button
  });
  dialog.Show(vbModal);
  EXPECT_TRUE(dialog.saved);
  EXPECT_FALSE(dialog.Visible());
}

TEST_F(SampleFormTest, CancelAnsweredNoByTheScriptKeepsTheDialog) {
  script().expect_msgbox("Discard the changed options?", vbNo);
  test::click(*dialog.Cancel_Command);
  EXPECT_TRUE(dialog.Visible());
  EXPECT_EQ(script().prompts().back().answer, vbNo);
}

TEST_F(SampleFormTest, AnUnscriptedBoxFailsWithItsText) {
  std::vector<std::string> failures;
  // The handler collects the script's complaint, so the test can check its text instead of failing
  // on it.
  script().set_failure_handler([&](const std::string& m) { failures.push_back(m); });
  test::key(*dialog.Name_Text, VK_ESCAPE);  // Esc presses Cancel, which asks
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("Discard the changed options?"), std::string::npos);
}

TEST_F(SampleFormTest, APopupMenuReturnsTheChosenItem) {
  // The menu opens inside the MouseUp handler while the click is being sent, so its answer has to
  // be scripted before the click.
  script().expect_popup(2);
  test::click(*dialog.Preview_Picture, QPoint(10, 10), vbRightButton);
  EXPECT_EQ(dialog.chosen_size, 2);
}

TEST_F(SampleFormTest, AResizeBelowTheDesignSizeEndsAtTheDesignSize) {
  // Both sides are asked for below the minimum, so both corrections in Form_Resize are needed.
  dialog.Move(dialog.Left(), dialog.Top(), 3000, 2000);
  EXPECT_EQ(dialog.Width(), 6000);
  EXPECT_EQ(dialog.Height(), 4500);
}

// The composed client area: every control at the pixels its design rectangle gives (15 twips
// to the pixel, a fixed dialog frame of 3 pixels and an 18-pixel caption around it).
TEST_F(SampleFormTest, ControlsSitAtThePixelsOfTheirDesignRectangles) {
  EXPECT_EQ(dialog.client_width(), 400 - 6);
  EXPECT_EQ(dialog.client_height(), 300 - 6 - 18);
  const QImage shown = test::grab(dialog);
  ASSERT_EQ(shown.size(), QSize(394, 276));
  // Saves the picture for a person to look at when the variable is set; the checks do not depend
  // on it.
  if (const char* path = std::getenv("KORVO_FORMS_SCREENSHOT")) shown.save(path);
  // The mask drops the alpha byte of the pixel, leaving 0xRRGGBB.
  auto at = [&](int x, int y) { return shown.pixel(x, y) & 0xFFFFFF; };
  // A COLORREF keeps red in its low byte and blue in its high one, the reverse of a QImage pixel,
  // so the bytes are swapped before comparing: RGB(0, 0, 255) is 0xFF0000 as a COLORREF and
  // becomes 0x0000FF.
  auto rgb = [](COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); };

  struct Edge {
    const char* name;
    QRect rect;        // the design rectangle in pixels
    COLORREF inside;   // its colour just inside each corner
  };
  const Edge edges[] = {
      {"swatch label (2760, 1500, 600, 300)", QRect(184, 100, 40, 20), kSwatch},
      {"preview picture's drawing (2760, 1920) + border 2", QRect(186, 130, 41, 21), RGB(0, 0, 0)},
  };
  const COLORREF face = RGB(192, 192, 192);
  for (const Edge& e : edges) {
    SCOPED_TRACE(e.name);
    const QRect& r = e.rect;
    // The corners of a QRect are its last pixels inside: the swatch starts at 184 with width 40,
    // so its right column is 223. Column 224 is then the first outside and must have another
    // colour.
    for (QPoint p : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
      EXPECT_EQ(at(p.x(), p.y()), rgb(e.inside)) << p.x() << "," << p.y();
    }
    EXPECT_NE(at(r.right() + 1, r.top() + 2), rgb(e.inside));
  }
  EXPECT_EQ(at(183, 102), rgb(face)) << "left of the swatch";
  // The picture box: a sunken edge (shadow, then dark shadow) around a white client.
  EXPECT_EQ(at(184, 128), rgb(RGB(128, 128, 128)));
  EXPECT_EQ(at(185, 129), rgb(RGB(0, 0, 0)));
  // The drawing in the picture box ends at column 226, so this pixel shows the box's own
  // background.
  EXPECT_EQ(at(250, 140), rgb(RGB(255, 255, 255)));
  // The shape: a one-pixel black outline on its rectangle, filled inside.
  EXPECT_EQ(at(232, 100), 0u);
  EXPECT_EQ(at(271, 119), 0u);
  EXPECT_EQ(at(233, 101), rgb(kShapeFill));
  EXPECT_EQ(at(270, 118), rgb(kShapeFill));
  EXPECT_EQ(at(272, 110), rgb(face));
  // The rule: blue across row 176 from x = 8.
  EXPECT_EQ(at(8, 176), rgb(RGB(0, 0, 255)));
  EXPECT_EQ(at(300, 176), rgb(RGB(0, 0, 255)));
  EXPECT_EQ(at(200, 175), rgb(face));
  // Windowed controls: their widgets stand on their rectangles.
  struct Placed {
    const char* name;
    Control* control;
    QRect rect;
  };
  // Each rectangle is the control's Move in twips divided by 15: the name box at 1440, 90 with
  // size 2880 by 315 gives 96, 6, 192, 21. A control moved in create_controls needs its new pixels
  // here.
  const Placed placed[] = {
      {"name box", dialog.Name_Text.get(), QRect(96, 6, 192, 21)},
      {"format combo", dialog.Format_Combo.get(), QRect(96, 36, 192, 21)},
      {"quality frame", dialog.Quality_Frame.get(), QRect(8, 68, 160, 100)},
      {"keep-date check", dialog.Keep_Date_Check.get(), QRect(184, 72, 160, 20)},
      {"OK", dialog.OK_Command.get(), QRect(192, 216, 81, 25)},
      {"Cancel", dialog.Cancel_Command.get(), QRect(288, 216, 81, 25)},
  };
  for (const Placed& p : placed) {
    SCOPED_TRACE(p.name);
    const QWidget* w = p.control->widget();
    // A widget's own position counts from its parent, so it is mapped to the dialog's surface to
    // compare all of them in one coordinate system.
    EXPECT_EQ(QRect(w->mapTo(dialog.surface(), QPoint(0, 0)), w->size()), p.rect);
  }
  // The middle option sits in the frame at (150, 660) twips: 10 + 8, 44 + 68 pixels.
  const QWidget* medium = dialog.Quality_Option(1)->widget();
  EXPECT_EQ(medium->mapTo(dialog.surface(), QPoint(0, 0)), QPoint(18, 112));
  // The text box shows its window colour.
  EXPECT_EQ(at(150, 16), rgb(RGB(255, 255, 255)));
}

}  // namespace
}  // namespace platform
