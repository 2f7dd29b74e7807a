/*
 * Checks the window that asks a question with a row of buttons and returns a number for the
 * answer, and its modeless variant that reports progress. For a question, a test first registers a
 * handler through Answer_With, then calls the dialog method, which returns once the handler has
 * clicked a button or closed the window. The progress message returns at once, and its cancel is
 * picked up by a later update call. One form_ serves all calls of a test, so the tests also cover
 * state carried from one opening to the next.
 */
#include "foundation/windows/message_response_form.h"

#include <functional>
#include <string>
#include <vector>

#include <QWidget>

#include <gtest/gtest.h>

#include "foundation/system_wrappers.h"
#include "foundation/windows/form_scaling.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo {
namespace {

using platform::CommandButton;
using platform::Ctl;
using platform::Frame;
using Dialog = std::int32_t (Message_Response_Form::*)(std::string_view, std::string_view);

class MessageResponseForm : public platform::test::FormsTest {
 protected:
  // The design size is set before any test opens the window, since scaling it to the screen
  // depends on that size.
  MessageResponseForm() { Set_Design_Size(800, 600, 12); }
  ~MessageResponseForm() override { form_.Unload(); }

  // Answers the next question through `answer`, which sees the window as shown.
  void Answer_With(std::function<void(Message_Response_Form&)> answer) {
    script().on_modal<Message_Response_Form>(std::move(answer));
  }
  // Asks to close as the title bar's close box would. The accept result is dropped, as callers
  // look at the dialog's answer instead.
  static void Close_Box(Message_Response_Form& f) {
    bool accept = false;
    f.close_requested(accept);
  }
  static bool Stays_On_Top(const Message_Response_Form& f) {
    return f.window_widget() && f.window_widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  }

  Message_Response_Form form_;
};

TEST_F(MessageResponseForm, EachButtonAnswersItsCodeAndTheCloseBoxCancel) {
  struct Case {
    const char* name;
    Dialog dialog;
    Ctl<CommandButton> Message_Response_Form::*button;  // null: the close box
    std::int32_t response;
  };
  using F = Message_Response_Form;
  // Cancel has a button of its own in each row, yet all of them and the close box give 4, so a
  // caller can test for one value whichever question it asked.
  const Case cases[] = {
      {"Yes", &F::Yes_Yes_To_All_No_Cancel_Dialog, &F::Yes_Command, 1},
      {"Yes to All", &F::Yes_Yes_To_All_No_Cancel_Dialog, &F::Yes_To_All_Command, 2},
      {"No", &F::Yes_Yes_To_All_No_Cancel_Dialog, &F::No_Command, 3},
      {"Cancel of Yes/No", &F::Yes_Yes_To_All_No_Cancel_Dialog, &F::Yes_No_Cancel_Command, 4},
      {"close box of Yes/No", &F::Yes_Yes_To_All_No_Cancel_Dialog, nullptr, 4},
      {"Delete", &F::Delete_File_List_Cancel_Dialog, &F::Delete_Command, 5},
      {"Show File List", &F::Delete_File_List_Cancel_Dialog, &F::Show_File_List_Command, 6},
      {"Cancel of Delete", &F::Delete_File_List_Cancel_Dialog, &F::Delete_Cancel_Command, 4},
      {"close box of Delete", &F::Delete_File_List_Cancel_Dialog, nullptr, 4},
      {"Commit", &F::Commitment_Dialog, &F::Commit_Command, 7},
      {"Always Commit", &F::Commitment_Dialog, &F::Always_Commit_Command, 8},
      {"Discard", &F::Commitment_Dialog, &F::Discard_Command, 9},
      {"Cancel of Commit", &F::Commitment_Dialog, &F::Commit_Cancel_Command, 4},
      {"close box of Commit", &F::Commitment_Dialog, nullptr, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Answer_With([&](Message_Response_Form& f) {
      EXPECT_TRUE(f.shown_modal());
      if (c.button) {
        platform::test::click(*(f.*c.button));
      } else {
        Close_Box(f);
      }
    });
    // The same form is asked again in the next case, so each pass also shows that an unloaded
    // window can reopen and give a fresh answer.
    EXPECT_EQ((form_.*c.dialog)("Korvo - Test", "Which one?"), c.response);
    EXPECT_FALSE(form_.Loaded()) << "an answered question unloads its window";
  }
}

TEST_F(MessageResponseForm, EachQuestionShowsItsOwnRowWithItsButtons) {
  struct Case {
    const char* name;
    Dialog dialog;
    Ctl<Frame> Message_Response_Form::*row;
    std::vector<std::string> captions;
    std::vector<float> lefts, widths;
    float row_left;
  };
  using F = Message_Response_Form;
  // Positions are twips within the row. The Yes/No buttons end at 3420 + 1020 = 4440, so from 720
  // their centre is 720 + 2220 = 2940. The commitment buttons end at 4215 + 1305 = 5520 and need a
  // left of 180 to share it, 180 + 2760 = 2940.
  const Case cases[] = {
      {"Yes/No", &F::Yes_Yes_To_All_No_Cancel_Dialog, &F::Yes_Yes_To_All_No_Cancel_Frame,
       {"Yes", "Yes to All", "No", "Cancel"}, {0, 1080, 2340, 3420}, {1020, 1200, 1020, 1020},
       720},
      {"Delete, where the Yes/No row stands", &F::Delete_File_List_Cancel_Dialog,
       &F::Delete_File_List_Cancel_Frame, {"Delete", "Show File List", "Cancel"},
       {0, 1260, 3135}, {1200, 1815, 1305}, 720},
      {"Commitment, centred on the Yes/No row", &F::Commitment_Dialog, &F::Commitment_Frame,
       {"Commit", "Always Commit", "Discard", "Cancel"}, {0, 1260, 2955, 4215},
       {1200, 1635, 1200, 1305}, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Answer_With([&](Message_Response_Form& f) {
      EXPECT_EQ(f.Caption(), "Korvo - Delete");
      EXPECT_EQ(f.Message_Prompt_Label->Caption(), "Moving 3 pictures to the recycle bin.");
      const Ctl<Frame> row = f.*c.row;
      EXPECT_TRUE(row->Visible());
      EXPECT_EQ(row->Left(), c.row_left);
      // At 15 twips to the pixel, 864 is 57.6 pixels, which becomes 58, or 870 twips.
      EXPECT_EQ(row->Top(), 870) << "the design's 864 in whole pixels";
      // The progress row is included although no case here opens it, since it shares the window
      // and must stay hidden during a question.
      for (Ctl<Frame> other : {f.Yes_Yes_To_All_No_Cancel_Frame, f.Delete_File_List_Cancel_Frame,
                               f.Operation_Progress_Cancel_Frame, f.Commitment_Frame}) {
        if (other.get() != row.get()) {
          EXPECT_FALSE(other->Visible()) << other->Name();
        }
      }
      std::vector<std::string> captions;
      std::vector<float> lefts, widths;
      // Children are compared in the order the row holds them, so the order of the captions is
      // tested too.
      for (platform::Control* child : row->children()) {
        auto* button = dynamic_cast<CommandButton*>(child);
        ASSERT_NE(button, nullptr);
        captions.push_back(button->Caption());
        lefts.push_back(button->Left());
        widths.push_back(button->Width());
      }
      EXPECT_EQ(captions, c.captions);
      EXPECT_EQ(lefts, c.lefts);
      EXPECT_EQ(widths, c.widths);
      // The question is still open at this point and has to be closed for the dialog call to
      // return.
      Close_Box(f);
    });
    (form_.*c.dialog)("Korvo - Delete", "Moving 3 pictures to the recycle bin.");
  }
}

TEST_F(MessageResponseForm, AnEmptyCaptionShowsKorvoAndAnEmptyPromptAnEmptyLabel) {
  // Opening once with real texts first shows that the empty ones replace them and that nothing is
  // left from the previous question.
  Answer_With([](Message_Response_Form& f) { Close_Box(f); });
  form_.Yes_Yes_To_All_No_Cancel_Dialog("Korvo - Copy File Overwrite", "Overwrite a.jpg?");
  Answer_With([](Message_Response_Form& f) {
    EXPECT_EQ(f.Caption(), "Korvo");
    EXPECT_EQ(f.Message_Prompt_Label->Caption(), "");
    Close_Box(f);
  });
  form_.Yes_Yes_To_All_No_Cancel_Dialog("", "");
}

TEST_F(MessageResponseForm, TheProgressMessageAnswersCancelAtTheUpdateAfterItsButton) {
  // An answer of 0 means no cancel so far. The call returns with the window still open, so the
  // work being reported can go on between updates.
  EXPECT_EQ(form_.Operation_Progress_Cancel_Dialog("Korvo - Save", "Saving 1 of 3"), 0);
  EXPECT_TRUE(form_.Visible());
  EXPECT_FALSE(form_.shown_modal());
  EXPECT_TRUE(Stays_On_Top(form_));
  EXPECT_TRUE(form_.Operation_Progress_Cancel_Frame->Visible());

  EXPECT_EQ(form_.Operation_Progress_Cancel_Dialog_Update("", "Saving 2 of 3"), 0);
  EXPECT_EQ(form_.Caption(), "Korvo");
  EXPECT_EQ(form_.Message_Prompt_Label->Caption(), "Saving 2 of 3");

  // The click stores the answer and leaves the window alone; the following update returns 4 and
  // unloads it. A further update must not reopen it.
  platform::test::click(*form_.Progress_Cancel_Command);
  EXPECT_TRUE(form_.Visible()) << "Cancel only records the answer";
  EXPECT_EQ(form_.Operation_Progress_Cancel_Dialog_Update("Korvo - Save", "Saving 3 of 3"), 4);
  EXPECT_FALSE(form_.Loaded());
  EXPECT_EQ(form_.Operation_Progress_Cancel_Dialog_Update("Korvo - Save", "Saving 3 of 3"), 4)
      << "a closed message shows nothing more and keeps its answer";
}

TEST_F(MessageResponseForm, ClosingTheProgressMessageIsItsCancel) {
  form_.Operation_Progress_Cancel_Dialog("Korvo - Save", "Saving 1 of 2");
  // Starts as true so that the false below must have been set by the form. The close is refused
  // because the window has to stay until the next update reports the cancel.
  bool accept = true;
  form_.close_requested(accept);
  EXPECT_FALSE(accept);
  EXPECT_TRUE(form_.Loaded());
  EXPECT_EQ(form_.Operation_Progress_Cancel_Dialog_Update("Korvo - Save", "Saving 2 of 2"), 4);
  EXPECT_FALSE(form_.Loaded());

  // The next question is an ordinary window again: not on top, and closed by its close box.
  Answer_With([](Message_Response_Form& f) {
    EXPECT_FALSE(Stays_On_Top(f));
    Close_Box(f);
  });
  EXPECT_EQ(form_.Commitment_Dialog("", "Commit the changes?"), 4);
}

TEST_F(MessageResponseForm, ResizedSmallerItSpringsBackToItsDesignSize) {
  form_.Operation_Progress_Cancel_Dialog("", "Saving 1 of 3");
  const float width = form_.Width(), height = form_.Height();
  // The smallest size allowed is the one the window opened at, so the design size must equal its
  // present size.
  EXPECT_EQ(form_.Design_Form_Width(), width);
  EXPECT_EQ(form_.Design_Form_Height(), height);
  // Both dimensions are below the design size, and both must be restored.
  form_.Move(form_.Left(), form_.Top(), 3000, 600);
  EXPECT_EQ(form_.Width(), width);
  EXPECT_EQ(form_.Height(), height);
  form_.Move(form_.Left(), form_.Top(), width + 1500, height + 750);
  EXPECT_EQ(form_.Width(), width + 1500) << "larger is allowed";
  // Minimising also changes the window's extent, and the spring-back must not undo it.
  form_.set_WindowState(platform::vbMinimized);
  EXPECT_EQ(form_.WindowState(), platform::vbMinimized);
  form_.set_WindowState(platform::vbNormal);
  form_.Unload();
}

TEST_F(MessageResponseForm, ItReopensWhereTheUserLeftIt) {
  form_.Operation_Progress_Cancel_Dialog("", "Saving 1 of 3");
  const float width = form_.Width(), height = form_.Height();
  EXPECT_EQ(width, 6045) << "a client of 5,928 twips in whole pixels, and the frame";
  EXPECT_EQ(height, 1650);
  // With 12000 twips to centre in, (12000 - 6045) / 2 = 2977.5, or 198.5 pixels; the window stands
  // at 198 pixels, 2970 twips.
  EXPECT_EQ(form_.Left(), 2970) << "centred on the first opening: 2,977.5 in whole pixels";
  EXPECT_EQ(form_.Top(), 5175);
  // The width grows because a smaller one would spring back and leave nothing new to remember.
  form_.Move(1500, 1200, width + 300, height);
  form_.Unload();
  // Unloading stores the left and top after WOR and the width and height after WSZ, here 1500:1200
  // and 6345:1650.
  EXPECT_EQ(Read_Registry_Value(Program_Registry_Key, "Korvo-Message"),
            "WOR:1500:1200,WSZ:" + std::to_string(static_cast<int>(width) + 300) + ":1650");

  Answer_With([&](Message_Response_Form& f) {
    EXPECT_EQ(f.Left(), 1500);
    EXPECT_EQ(f.Top(), 1200);
    EXPECT_EQ(f.Width(), width + 300);
    Close_Box(f);
  });
  // A different question is asked on purpose: the stored place belongs to the window, not to one
  // kind of dialog.
  form_.Delete_File_List_Cancel_Dialog("", "");
}

TEST_F(MessageResponseForm, OneWindowServesTheWholeRun) {
  EXPECT_EQ(&Message_Response_Form::instance(), &Message_Response_Form::instance());
}

}  // namespace
}  // namespace korvo
