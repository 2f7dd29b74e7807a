/*
 * Opens the save options dialog with a scripted user and checks what comes back. Each dialog test
 * keeps its own Choices, hands them by reference to Choose, and supplies a lambda that plays the
 * user while the modal form is up. The lambda works on the controls and ends the dialog through
 * Save, Cancel, Esc or the close box; the test then compares the Choices with the expected codes.
 * One form object serves all the openings within a test, so the loops also depend on the form
 * starting afresh each time.
 */
#include "controls/dialogs/save_options_form.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/windows/form_scaling.h"
#include "foundation/windows/korvo_help.h"
#include "foundation/system_wrappers.h"
#include "platform/forms/help_window.h"
#include "platform/forms/input.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/core/testing/build_tree.h"

namespace korvo {
namespace {

using platform::Ctl;
using platform::OptionButton;

struct Choices {
  std::int32_t script = 0;
  bool rotations = false;
  std::int32_t save = 0;
  std::int32_t type = 0;
  std::int32_t quality = 0;
  friend bool operator==(const Choices&, const Choices&) = default;
};
// Lets GoogleTest print the five values when a comparison fails. It has to stay in the same
// namespace as Choices, where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const Choices& c) {
  return out << "(" << c.script << ", " << c.rotations << ", " << c.save << ", " << c.type << ", "
             << c.quality << ")";
}

// The caller's variables before the dialog: values the dialog never gives.
constexpr Choices Untouched{7, false, 8, 9, 55};
// Every field differs from Untouched, so a variable that the dialog failed to write shows up in
// the comparison after Save.
constexpr Choices Starting{Save_With_Scripts, true, Save_As_Auto_Copy, Original_File_Type,
                           Parent_File_Quality};

class SaveOptionsForm : public platform::test::FormsTest {
 protected:
  SaveOptionsForm() : form_(platform::New<Save_Options_Form>()) { Set_Design_Size(800, 600, 12); }
  // Unloads the window while form_ still holds it; the member itself is released only after this
  // body has run.
  ~SaveOptionsForm() override { form_->Unload(); }

  // The drive function has to be registered before the dialog is opened, because
  // Save_Options_Dialog returns only when the dialog is over. For the same reason drive may
  // capture the test's locals by reference. The result is the dialog's own: true after Save, false
  // after the ways of leaving without saving.
  bool Choose(Choices& choices, std::function<void(Save_Options_Form&)> drive) {
    script().on_modal<Save_Options_Form>(std::move(drive));
    return form_->Save_Options_Dialog(choices.script, choices.rotations, choices.save,
                                      choices.type, choices.quality);
  }
  // Asks the form to close without going through any of its buttons. The flag is dropped
  // afterwards; tests judge the outcome by Loaded() and by the result of Choose.
  static void Close_Box(Save_Options_Form& f) {
    bool accept = false;
    f.close_requested(accept);
  }
  // Lists the options frame by frame in the order of their codes, so that position / 3 is the
  // frame and position % 3 the code within it. Position 5, for example, is the save frame's code
  // 2, the prompted copy. The expected vectors in the tests rely on this order.
  static std::vector<bool> Options_On(Save_Options_Form& f) {
    std::vector<bool> on;
    for (Ctl<OptionButton> o :
         {f.Ignore_Scripts_Option, f.Save_With_Scripts_Option, f.Run_Scripts_And_Save_Option,
          f.Save_To_Original_Option, f.Save_As_Auto_Copy_Option, f.Save_As_Prompted_Copy_Option,
          f.Original_File_Type_Option, f.JPEG_File_Type_Option, f.TIFF_File_Type_Option}) {
      on.push_back(o->Value());
    }
    return on;
  }

  platform::FormPtr<Save_Options_Form> form_;
};

TEST_F(SaveOptionsForm, SaveWithoutAChangeGivesTheStartingChoices) {
  Choices choices = Untouched;
  ASSERT_TRUE(Choose(choices, [](Save_Options_Form& f) {
    EXPECT_EQ(f.Caption(), "Korvo Save Options");
    // A doubled ampersand in a caption shows as a single one; a lone one would mark an access key
    // instead.
    EXPECT_EQ(f.Run_Scripts_And_Save_Option->Caption(), "Run Scripts && Save");
    EXPECT_EQ(f.JPEG_Quality_Text->Text(), "");
    // The high bit marks a system colour, and the low byte is its index, here 15.
    EXPECT_EQ(f.JPEG_Quality_Text->BackColor(), 0x8000000Fu) << "the button face";
    platform::test::click(*f.Save_Command);
    // The click is handled before it returns, so the form is already unloaded here, while the
    // object behind f still exists.
    EXPECT_FALSE(f.Loaded());
  }));
  EXPECT_EQ(choices, Starting);
}

// Accepted text gives its number, leading zeros included: "007" gives 7. Everything else gives -2,
// the same code as an empty box: a number above 100, a blank on either side, a point, a sign, a
// number too long for 32 bits, or the letter O in "8O".
TEST_F(SaveOptionsForm, QualityCountsOnlyAsPlainDigitsFrom0To100) {
  struct Case {
    const char* text;
    std::int32_t quality;
  };
  const Case cases[] = {
      {"100", 100}, {"007", 7},   {"0", 0},           {"101", -2}, {" 80", -2}, {"80 ", -2},
      {"8.5", -2},  {"-5", -2},   {"99999999999", -2}, {"", -2},   {"8O", -2},
  };
  for (const Case& c : cases) {
    // The quotes make a leading or trailing blank visible in the failure message.
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    Choices choices = Untouched;
    ASSERT_TRUE(Choose(choices, [&](Save_Options_Form& f) {
      platform::test::type(*f.JPEG_Quality_Text, c.text);
      // The box keeps even unusable text as typed, so the text is judged on Save and not while
      // typing. Save still succeeds with it, as the surrounding assertion requires.
      EXPECT_EQ(f.JPEG_Quality_Text->Text(), c.text);
      platform::test::click(*f.Save_Command);
    }));
    EXPECT_EQ(choices.quality, c.quality);
  }
}

TEST_F(SaveOptionsForm, EachOptionGivesItsCodeAndExcludesOnlyTheOthersOfItsFrame) {
  struct Case {
    const char* name;
    // A pointer to member lets the table name a control before there is a form to take it from;
    // the lambda applies it to the form it is given.
    Ctl<OptionButton> Save_Options_Form::*option;
    std::vector<bool> on;  // scripts, save, type: three each
    Choices result;
  };
  using F = Save_Options_Form;
  // Each row changes one frame and expects the other two at their starting options. The three
  // starting options have no row of their own, since clicking them would change nothing.
  const Case cases[] = {
      {"Ignore Scripts", &F::Ignore_Scripts_Option, {1, 0, 0, 0, 1, 0, 1, 0, 0}, {0, true, 1, 0, -2}},
      {"Run Scripts & Save", &F::Run_Scripts_And_Save_Option, {0, 0, 1, 0, 1, 0, 1, 0, 0}, {2, true, 1, 0, -2}},
      {"Save To Original", &F::Save_To_Original_Option, {0, 1, 0, 1, 0, 0, 1, 0, 0}, {1, true, 0, 0, -2}},
      {"Save As Prompted Copy", &F::Save_As_Prompted_Copy_Option, {0, 1, 0, 0, 0, 1, 1, 0, 0}, {1, true, 2, 0, -2}},
      {"JPEG File Type", &F::JPEG_File_Type_Option, {0, 1, 0, 0, 1, 0, 0, 1, 0}, {1, true, 1, 1, -2}},
      {"TIFF File Type", &F::TIFF_File_Type_Option, {0, 1, 0, 0, 1, 0, 0, 0, 1}, {1, true, 1, 2, -2}},
  };
  // The rows also prove the reset between openings: the second leaves the scripts frame at code 2,
  // yet the third expects it back at 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Choices choices = Untouched;
    ASSERT_TRUE(Choose(choices, [&](Save_Options_Form& f) {
      platform::test::click(*(f.*c.option));
      EXPECT_EQ(Options_On(f), c.on);
      platform::test::click(*f.Save_Command);
    }));
    EXPECT_EQ(choices, c.result);
  }
}

// One choice per frame must survive the clicks in the others. The check box starts checked, so a
// single click clears it and rotations comes back false.
TEST_F(SaveOptionsForm, ChoicesInEveryFrameAtOnceAndTheCheckBox) {
  Choices choices = Untouched;
  ASSERT_TRUE(Choose(choices, [](Save_Options_Form& f) {
    platform::test::click(*f.Run_Scripts_And_Save_Option);
    platform::test::click(*f.Save_Rotations_Flips_Check);
    platform::test::click(*f.Save_As_Prompted_Copy_Option);
    platform::test::click(*f.TIFF_File_Type_Option);
    platform::test::type(*f.JPEG_Quality_Text, "85");
    platform::test::click(*f.Save_Command);
  }));
  EXPECT_EQ(choices, (Choices{2, false, 2, 2, 85}));
}

TEST_F(SaveOptionsForm, CancelEscAndTheCloseBoxLeaveTheCallersVariablesAfterChanges) {
  struct Case {
    const char* name;
    std::function<void(Save_Options_Form&)> leave;
  };
  const Case cases[] = {
      {"Cancel", [](Save_Options_Form& f) { platform::test::click(*f.Cancel_Command); }},
      {"Esc", [](Save_Options_Form& f) { platform::test::key(*f.JPEG_Quality_Text, platform::VK_ESCAPE); }},
      {"close box", Close_Box},
  };
  // Every way out is tried after real changes; without them, a form that wrote its values back on
  // leaving might go unnoticed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Choices choices = Untouched;
    EXPECT_FALSE(Choose(choices, [&](Save_Options_Form& f) {
      platform::test::click(*f.Ignore_Scripts_Option);
      platform::test::click(*f.Save_Rotations_Flips_Check);
      platform::test::click(*f.Save_To_Original_Option);
      platform::test::type(*f.JPEG_Quality_Text, "50");
      c.leave(f);
      EXPECT_FALSE(f.Loaded());
    }));
    EXPECT_EQ(choices, Untouched);
  }
}

TEST_F(SaveOptionsForm, TheSecondOpeningShowsTheStartingStatesAgain) {
  Choices choices = Untouched;
  ASSERT_TRUE(Choose(choices, [](Save_Options_Form& f) {
    platform::test::click(*f.Ignore_Scripts_Option);
    platform::test::click(*f.Save_Rotations_Flips_Check);
    platform::test::click(*f.JPEG_File_Type_Option);
    platform::test::type(*f.JPEG_Quality_Text, "90");
    platform::test::click(*f.Save_Command);
  }));
  Choices again = Untouched;
  ASSERT_TRUE(Choose(again, [](Save_Options_Form& f) {
    // Read in threes: scripts 1, save 1, type 0, which are the codes in Starting, although the
    // first opening left other options chosen.
    EXPECT_EQ(Options_On(f), (std::vector<bool>{0, 1, 0, 0, 1, 0, 1, 0, 0}));
    EXPECT_EQ(f.Save_Rotations_Flips_Check->Value(), platform::vbChecked);
    EXPECT_EQ(f.JPEG_Quality_Text->Text(), "");
    platform::test::click(*f.Save_Command);
  }));
  EXPECT_EQ(again, Starting);
}

TEST_F(SaveOptionsForm, AResizeSpringsBackToTheDesignSizeAndNoPositionIsStored) {
  Choices choices = Untouched;
  Choose(choices, [](Save_Options_Form& f) {
    // At 15 twips a pixel, 3504 / 15 = 233.6 and 5016 / 15 = 334.4, which round to 234 and 334.
    EXPECT_EQ(f.client_width(), 234);  // 3,504 twips
    EXPECT_EQ(f.client_height(), 334);  // 5,016 twips
    const float width = f.Design_Form_Width(), height = f.Design_Form_Height();
    EXPECT_EQ(f.Width(), width);
    // One side grows and the other shrinks, so both directions must spring back.
    f.Move(f.Left(), f.Top(), width + 600, height - 600);
    EXPECT_EQ(f.Width(), width);
    EXPECT_EQ(f.Height(), height);
    f.set_WindowState(platform::vbMinimized);
    EXPECT_EQ(f.WindowState(), platform::vbMinimized) << "a minimised window is left alone";
    f.set_WindowState(platform::vbNormal);
    EXPECT_EQ(f.Width(), width);
    Close_Box(f);
  });
  // Read after the dialog has closed, so a position written during unloading would be caught too.
  EXPECT_EQ(Read_Registry_Value(Program_Registry_Key, "Korvo-SaveOptions"), "");
  EXPECT_EQ(Read_Registry_Value(Program_Registry_Key, "Korvo-Save-Options"), "");
}

TEST_F(SaveOptionsForm, HelpShowsTheSaveOptionsTopic) {
  // The folder is set before Init_Help, and both are undone at the end of the test because they
  // outlive the fixture's form.
  platform::set_help_folder((std::filesystem::path(platform::test::source_path()) / "resources" / "help").string());
  Init_Help(nullptr);
  Choices choices = Untouched;
  Choose(choices, [](Save_Options_Form& f) {
    EXPECT_EQ(f.Help_Command->Style(), 1);
    EXPECT_NE(f.Help_Command->Picture(), nullptr);
    platform::test::click(*f.Help_Command);
    EXPECT_EQ(std::filesystem::path(platform::help_page()).filename(), "1230.html");
    // The dialog stays open behind the help window, so help does not count as leaving it.
    EXPECT_TRUE(f.Visible());
    Close_Box(f);
  });
  Close_Help();
  platform::test::process_events();
  platform::set_help_folder("");
}

TEST_F(SaveOptionsForm, TheQualityBoxShowsTheWindowColourWhileFocused) {
  Choices choices = Untouched;
  Choose(choices, [](Save_Options_Form& f) {
    ASSERT_TRUE(f.JPEG_Quality_Text->SetFocus());
    // Focus changes take effect through events, so these are processed before the colour is read,
    // here and after the focus moves on.
    platform::test::process_events();
    EXPECT_EQ(f.JPEG_Quality_Text->BackColor(), 0x80000005u);
    ASSERT_TRUE(f.Save_Command->SetFocus());
    platform::test::process_events();
    EXPECT_EQ(f.JPEG_Quality_Text->BackColor(), 0x8000000Fu);
    Close_Box(f);
  });
}

// Compares addresses, not contents: both calls must return the very same object.
TEST(SaveOptionsWindow, OneWindowObjectServesTheWholeRun) {
  EXPECT_EQ(&Save_Options_Form::instance(), &Save_Options_Form::instance());
}

}  // namespace
}  // namespace korvo
