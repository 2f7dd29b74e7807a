// The message dialog over a window, answered with real clicks through the X server; the
// screenshots show each row of buttons and the progress message for a person to look at.
#include <string>

#include <gtest/gtest.h>

#include "foundation/windows/form_scaling.h"
#include "foundation/windows/message_response_form.h"
#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

using platform::xtest::XDriver;

class Browser_Form : public platform::Form {
 public:
  Browser_Form() : Form("Browser_Form") {}
  platform::Ctl<platform::Label> Folder_Label;
  void create_controls() override {
    set_Caption("Korvo");
    Move(0, 0, 15000, 12000);
    Folder_Label = add<platform::Label>(*this, "Folder_Label");
    Folder_Label->Move(150, 150, 6000, 300);
    Folder_Label->set_Caption("/home/photos/2024 Summer");
  }
};

class MessageResponseFormX : public platform::test::FormsTest {
 protected:
  MessageResponseFormX() { Set_Design_Size(800, 600, 12); }
  void SetUp() override {
    browser_.Show();
    ASSERT_TRUE(x_.bring_to_front(browser_.window_widget()));
  }
  ~MessageResponseFormX() override {
    form_.Unload();
    browser_.Unload();
  }

  // Answers the next question by clicking one of its buttons for real.
  void Click_When_Shown(platform::Ctl<platform::CommandButton> Message_Response_Form::*button,
                        const std::string& shot) {
    script().on_modal<Message_Response_Form>([this, button, shot](Message_Response_Form& f) {
      ASSERT_TRUE(x_.bring_to_front(f.window_widget()));
      XDriver::screenshot(shot, f.window_widget());
      XDriver::screenshot(shot + "_over_window", nullptr);
      platform::CommandButton& b = *(f.*button);
      x_.click(b.widget(), {b.widget()->width() / 2, b.widget()->height() / 2});
      EXPECT_TRUE(XDriver::wait_until([&] { return !f.Loaded(); }));
    });
  }

  XDriver x_;
  Browser_Form browser_;
  Message_Response_Form form_;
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

TEST_F(MessageResponseFormX, TheProgressMessageSeesItsCancelBetweenUpdates) {
  KORVO_REQUIRE_X();
  ASSERT_EQ(form_.Operation_Progress_Cancel_Dialog("Korvo - Save Selected", "Saving 1 of 40"), 0);
  ASSERT_TRUE(x_.bring_to_front(form_.window_widget()));
  EXPECT_EQ(form_.Operation_Progress_Cancel_Dialog_Update("Korvo - Save Selected", "Saving 2 of 40"),
            0);
  XDriver::screenshot("message_progress", nullptr);
  platform::CommandButton& cancel = *form_.Progress_Cancel_Command;
  x_.click(cancel.widget(), {cancel.widget()->width() / 2, cancel.widget()->height() / 2});
  platform::DoEvents();  // the caller's loop lets the click through between updates
  EXPECT_TRUE(form_.Visible());
  EXPECT_EQ(form_.Operation_Progress_Cancel_Dialog_Update("Korvo - Save Selected", "Saving 3 of 40"),
            4);
  EXPECT_FALSE(form_.Loaded());
}

}  // namespace
}  // namespace korvo
