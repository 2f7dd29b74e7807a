// Every event loop the program runs inside a command lets other programs work while it runs:
// whatever the shell judged before the loop is judged again before it acts.
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/core/shell.h"
#include "platform/core/testing/shell_test_support.h"
#include "platform/core/write_gate.h"
#include "platform/forms/app_objects.h"
#include "platform/forms/form.h"
#include "platform/forms/printer.h"
#include "platform/forms/prompts.h"
#include "platform/forms/testing/forms_gtest.h"

namespace platform {
namespace {

using shell::Target;
using shell::testing::read_file;
using shell::testing::write_file;
using test::FormsTest;

class LoopForm : public Form {
 public:
  explicit LoopForm(std::string name) : Form(std::move(name)) {}
};

// The layer's real boxes, menus and dialogs, each ended from inside its own loop. (A drag runs
// its loop only with a window system: real_drag_xtest.cpp shows it there.)
class NestedLoops : public FormsTest {
 protected:
  NestedLoops() : scripted_(set_prompter(&qt_prompter())) {}
  ~NestedLoops() override { set_prompter(scripted_); }

  // Runs fn from inside the next loop that delivers events.
  static void inside_the_loop(std::function<void()> fn) { QTimer::singleShot(0, std::move(fn)); }
  // The modal dialog shown now, cancelled.
  static void cancel_modal_dialog() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
  }

  Prompter* scripted_;
  shell::testing::TempDir tmp;
  shell::testing::RecordingUi ui;
};

// A move judged, then a loop during which another program makes the source a link to the
// target (as a duplicate finder leaves it): the move, judged again, is refused, and the target
// keeps its picture. Carried out on the plan judged before the loop, it would put the link in
// the target's place, a link to itself, and the picture would be lost.
TEST_F(NestedLoops, EachKindOfLoopMakesAJudgementMadeBeforeItStale) {
  // Both live through every row: a box stands over the window that was active last.
  LoopForm form("Loop_Form"), dialog("Loop_Dialog");
  form.Show();
  struct Row {
    const char* loop;
    // Runs the loop; `meanwhile` is what the other program does while it runs.
    std::function<void(const std::function<void()>& meanwhile)> run;
  };
  const Row rows[] = {
      {"a modal form",
       [&dialog](const std::function<void()>& meanwhile) {
         inside_the_loop([&] {
           meanwhile();
           dialog.Hide();
         });
         dialog.Show(vbModal);
       }},
      {"the message box",
       [](const std::function<void()>& meanwhile) {
         inside_the_loop([&] {
           meanwhile();
           cancel_modal_dialog();
         });
         MsgBox("Do you wish to continue?", vbOKCancel);
       }},
      {"the input box",
       [](const std::function<void()>& meanwhile) {
         inside_the_loop([&] {
           meanwhile();
           cancel_modal_dialog();
         });
         InputBox("New name");
       }},
      {"the print setup dialog",
       [](const std::function<void()>& meanwhile) {
         inside_the_loop([&] {
           meanwhile();
           cancel_modal_dialog();
         });
         PrinterSettings settings;
         PrinterSetupDialog(settings);
       }},
      {"a popup menu",
       [](const std::function<void()>& meanwhile) {
         PopupRequest request;
         PopupItem copy;
         copy.id = 5;
         copy.caption = "&Copy";
         request.items.push_back(copy);
         inside_the_loop([&] {
           meanwhile();
           QWidget* popup = QApplication::activePopupWidget();
           ASSERT_NE(popup, nullptr);
           popup->close();
         });
         forms_prompter().popup(request);
       }},
      {"DoEvents",
       [](const std::function<void()>& meanwhile) {
         inside_the_loop(meanwhile);
         DoEvents();
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.loop);
    const std::string source = tmp / "pics/a.jpg", target = tmp / "t/a.jpg";
    std::filesystem::remove_all(tmp / "pics");
    std::filesystem::remove_all(tmp / "t");
    write_file(source, "picture");
    write_file(target, "target");
    ui.errors.clear();
    bool ran = false;
    {
      Write_Gate::Command command;
      ASSERT_TRUE(shell::May_Copy_Or_Move(source, target, true));
      row.run([&] {
        ran = true;
        std::filesystem::rename(source, tmp / "aside.jpg");
        std::filesystem::create_symlink(target, source);
      });
      ASSERT_TRUE(ran) << "the loop ended before it delivered anything";
      EXPECT_FALSE(shell::Move(source, target, Target::Exact_Name));
    }
    EXPECT_EQ(ui.errors, (std::vector<std::string>{
                             "Cannot move 'a.jpg': The source and the destination are the same "
                             "file."}));
    EXPECT_FALSE(std::filesystem::is_symlink(target));
    EXPECT_EQ(read_file(target), "target");
  }
  dialog.Unload();
  form.Unload();
}

}  // namespace
}  // namespace platform
