// The message dialog over a window, answered with real clicks and keys through the X server,
// and the overwrite question of the system's message box answered with keys; the screenshots
// show each row of buttons and the progress message for a person to look at.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "foundation/paths.h"
#include "foundation/windows/message_response_form.h"
#include "foundation/windows/testing/dialog_over_window.h"
#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/message_box_answer.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

// Opens the message dialog over a window and answers it through the X server, comparing the number
// each dialog call returns. A question call returns after its answer, so a test first registers a
// handler with the script; the handler runs while the question is up, takes a screenshot, clicks
// or presses a key, and waits for the form to hide. The system's message box is answered in a
// similar way, by a waiting condition paired with a key press. The progress message needs no
// handler: its calls return at once and the test clicks between them.
class MessageResponseFormX : public Dialog_Over_Window<Message_Response_Form> {
 protected:
  // Answers the next question by clicking one of its buttons for real.
  void Click_When_Shown(platform::Ctl<platform::CommandButton> Message_Response_Form::*button,
                        const std::string& shot) {
    // The handler runs after this method has returned, so the button and the shot name are
    // captured by value; a reference to shot could dangle by then.
    script().on_modal<Message_Response_Form>([this, button, shot](Message_Response_Form& f) {
      ASSERT_TRUE(x_.bring_to_front(f.window_widget()));
      XDriver::screenshot(shot, f.window_widget());
      XDriver::screenshot(shot + "_over_window", nullptr);
      // The member pointer is applied to the form handed to the handler, so one helper serves the
      // buttons of all three questions.
      platform::CommandButton& b = *(f.*button);
      Click_Centre(b);
      // The click comes back as an event from the X server, so the form may still be visible right
      // after it; waiting here also keeps a missed click from passing unnoticed.
      EXPECT_TRUE(platform::xtest::eventually("the question answered", [&] { return !f.Visible(); }));
    });
  }
};

TEST_F(MessageResponseFormX, QuestionsAreAnsweredByTheirButtons) {
  KORVO_REQUIRE_X();
  Click_When_Shown(&Message_Response_Form::Yes_To_All_Command, "message_yes_no");
  EXPECT_EQ(form_.Yes_Yes_To_All_No_Cancel_Dialog(
                "Korvo - Copy File Overwrite",
                "Do you wish to overwrite /home/photos/b/IMG_0001.JPG\r\n with "
                "/home/photos/a/IMG_0001.JPG?"),
            2);
  Click_When_Shown(&Message_Response_Form::Show_File_List_Command, "message_delete");
  EXPECT_EQ(form_.Delete_File_List_Cancel_Dialog("Korvo - Delete File Confirm",
                                                 "Moving 12 pictures to the recycle bin."),
            6);
  Click_When_Shown(&Message_Response_Form::Discard_Command, "message_commit");
  EXPECT_EQ(form_.Commitment_Dialog("", "Commit the changes to IMG_0001.JPG?"), 9);
}

TEST_F(MessageResponseFormX, EnterAnswersTheOverwriteQuestionNoAndEscCancelsEveryQuestion) {
  KORVO_REQUIRE_X();
  // The question takes the keyboard as it opens: the keys go to it without a click.
  const auto press_when_shown = [this](std::string keysym) {
    script().on_modal<Message_Response_Form>([this, keysym](Message_Response_Form& f) {
      // A key goes to whichever window has the keyboard, not to a chosen widget, so nothing is
      // sent until the question is both placed and active.
      ASSERT_TRUE(eventually("the question shown with the keyboard", [&] {
        return XDriver::wait_placed(f.window_widget(), 0) && f.window_widget()->isActiveWindow();
      }));
      XDriver::screenshot("message_keys_" + keysym, f.window_widget());
      x_.key(keysym);
      EXPECT_TRUE(eventually("the question answered", [&] { return !f.Visible(); }));
    });
  };
  press_when_shown("Return");
  EXPECT_EQ(form_.Yes_Yes_To_All_No_Cancel_Dialog("Korvo - Copy File Overwrite",
                                                  "Do you wish to overwrite b.jpg with a.jpg?"),
            3);
  // Escape gives 4 from all three questions, whereas Return gave 3 for the overwrite question
  // above.
  press_when_shown("Escape");
  EXPECT_EQ(form_.Yes_Yes_To_All_No_Cancel_Dialog("", "Overwrite?"), 4);
  press_when_shown("Escape");
  EXPECT_EQ(form_.Delete_File_List_Cancel_Dialog("", "Moving 2 pictures to the recycle bin."), 4);
  press_when_shown("Escape");
  EXPECT_EQ(form_.Commitment_Dialog("", "Commit?"), 4);
}

TEST_F(MessageResponseFormX, TheSystemBoxsOverwriteQuestionKeepsTheFileOnEnter) {
  KORVO_REQUIRE_X();
  const std::string file = env().temp_dir() + "/IMG_0001.JPG";
  // The temporary stream closes at the end of this statement, so the file exists with its one byte
  // before the question is asked.
  std::ofstream(file) << "x";
  platform::xtest::Real_Message_Boxes real;
  for (const char* keysym : {"Return", "Escape", "y"}) {
    SCOPED_TRACE(keysym);
    // Set up before Confirm_Overwrite because that call does not return until the box is answered.
    // The first function is the condition to wait for, the second the key press.
    platform::xtest::When_Ready press(
        [] {
          // The lookup gives null while no such button is up, so that is tested before the
          // button's window is used.
          const QAbstractButton* no = platform::xtest::Message_Box_Button("No");
          return no != nullptr && XDriver::wait_placed(no->window(), 0) &&
                 no->window()->isActiveWindow();
        },
        [this, keysym] {
          XDriver::screenshot(std::string("overwrite_question_") + keysym, nullptr);
          x_.key(keysym);
        });
    EXPECT_EQ(Confirm_Overwrite(file, true), std::string(keysym) == "y");
    // A false result alone could also come from a box that never opened; this shows that the key
    // was really sent.
    EXPECT_TRUE(press.done());
  }
}

TEST_F(MessageResponseFormX, TheProgressMessageSeesItsCancelBetweenUpdates) {
  KORVO_REQUIRE_X();
  ASSERT_EQ(form_.Operation_Progress_Cancel_Dialog("Korvo - Save Selected", "Saving 1 of 40"), 0);
  ASSERT_TRUE(x_.bring_to_front(form_.window_widget()));
  EXPECT_EQ(form_.Operation_Progress_Cancel_Dialog_Update("Korvo - Save Selected", "Saving 2 of 40"),
            0);
  XDriver::screenshot("message_progress", nullptr);
  platform::CommandButton& cancel = *form_.Progress_Cancel_Command;
  Click_Centre(cancel);
  platform::DoEvents();  // the caller's loop lets the click through between updates
  EXPECT_TRUE(form_.Visible());
  // The click leaves the form up; the next update reports it as 4 instead of 0 and unloads the
  // form.
  EXPECT_EQ(form_.Operation_Progress_Cancel_Dialog_Update("Korvo - Save Selected", "Saving 3 of 40"),
            4);
  EXPECT_FALSE(form_.Loaded());
}

}  // namespace
}  // namespace korvo
