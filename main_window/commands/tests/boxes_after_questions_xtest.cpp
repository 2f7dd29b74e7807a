// Boxes that open right after the program's own question closes, on a real X server and
// answered with the real pointer, without a window manager and under one: a rename of 50
// read-only pictures onto names taken, each answered Yes to "Do you wish to overwrite ...?"
// and Yes to "... is Read-only, do you wish to rename?" just after it, renames every one; and
// a copy whose target another program replaced with a picture a window holds while the
// overwrite question was open tells the person so with the locked message (three such copies,
// each its own command). The person works in another program's window meanwhile: before each
// answer to the overwrite question they click there, so that the question has lost the
// keyboard, then click the answer, which reaches the program as a busy program hears a click:
// press and release at once. Without a window manager Qt asks for the question's activation
// as it handles the press, so the question hears of it only after the release hid it, and Qt
// names the hidden question the active window; the box that follows must stand over a window
// that stays all the same. (Under the window manager the click itself activates the question
// first.) Each question and box is answered from inside its own loop once it stands on the
// screen. Screenshots of the first read-only question and of the locked message go to the
// screenshot folder.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include "foundation/windows/message_response_form.h"
#include "main_window/commands/testing/korvo_on_x.h"
#include "platform/forms/modal_owner.h"
#include "platform/xtest/message_box_answer.h"
#include "platform/xtest/other_program.h"
#include "platform/xtest/window_manager.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// What the person answers to a question or box whose text holds a fragment: the caption of the
// button clicked, and the name of a screenshot taken of the first such one ("" none).
struct Answer {
  const char* tells;
  const char* button;
  std::string screenshot;
};

// Answers the program's question window and the layer's message boxes with the real pointer,
// each once it stands on the screen, from inside its own loop, and keeps the text of each in
// the order shown. Before answering the question window it clicks at `elsewhere`, in another
// program's window, and waits until the question has lost the keyboard. `during` runs once as
// the first question stands open, before its answer: another program's change. A window left
// unanswered for the driver's patience (its button never stood on the screen, the question
// never took the keyboard) is a failure and is closed, so that the command goes on.
class Person_On_X {
 public:
  Person_On_X(XDriver& x, QPoint elsewhere, std::vector<Answer> answers,
              std::function<void()> during = {})
      : x_(x), elsewhere_(elsewhere), answers_(std::move(answers)), during_(std::move(during)) {
    QObject::connect(&look_, &QTimer::timeout, [this] { Answer_Shown(); });
    look_.start(10);
  }
  const std::vector<std::string>& seen() const { return seen_; }

 private:
  const Answer* Answer_For(const std::string& text) const {
    for (const Answer& a : answers_) {
      if (text.find(a.tells) != std::string::npos) return &a;
    }
    return nullptr;
  }
  void Answer_Shown() {
    Message_Response_Form& question = Message_Response_Form::instance();
    QWidget* window = nullptr;
    std::string text;
    QWidget* button = nullptr;
    std::function<void()> close;
    if (question.Loaded() && question.Visible()) {
      window = question.window_widget();
      text = question.Message_Prompt_Label->Caption();
      const Answer* answer = Answer_For(text);
      for (platform::CommandButton* b : {question.Yes_Command.get(), question.No_Command.get(),
                                         question.Yes_No_Cancel_Command.get()}) {
        if (answer != nullptr && b->Caption() == answer->button) button = b->widget();
      }
      close = [&question] { question.Hide(); };
    } else if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
               box != nullptr && box->isVisible()) {
      window = box;
      text = box->text().toStdString();
      const Answer* answer = Answer_For(text);
      if (answer != nullptr) button = platform::xtest::Message_Box_Button(answer->button);
      close = [box] { box->done(0); };
    }
    if (window == nullptr || window == answered_) return;
    if (window != waiting_for_) {
      waiting_for_ = window;
      deadline_ = std::chrono::steady_clock::now() +
                  std::chrono::milliseconds(platform::xtest::kPatience_ms);
    }
    // The question is answered once it has taken the keyboard, which the click elsewhere takes
    // from it again: once the X server has the keyboard focus in it and the program no longer
    // follows its activation (a followed activation would take the keyboard back).
    const bool ready =
        button != nullptr && XDriver::wait_placed(window, 0) &&
        (window != question.window_widget() ||
         (window->isActiveWindow() && platform::activation_followed() != window &&
          platform::xtest::input_focus() == platform::xtest::x_window_of(window)));
    if (!ready) {
      if (std::chrono::steady_clock::now() < deadline_) return;
      ADD_FAILURE() << "not answered: " << text;
      answered_ = window;
      close();
      return;
    }
    answered_ = window;
    seen_.push_back(text);
    if (during_) std::exchange(during_, {})();
    if (window == question.window_widget()) {
      x_.move_on_screen(elsewhere_);
      x_.press();
      x_.release();
      if (!eventually("the question without the keyboard",
                      [window] { return !window->isActiveWindow(); })) {
        ADD_FAILURE() << "the click in the other program left the keyboard with: " << text;
      }
    }
    const Answer& answer = *Answer_For(text);
    if (!answer.screenshot.empty() && shot_.insert(answer.tells).second) {
      XDriver::screenshot(answer.screenshot, nullptr);
    }
    // The answer to the question reaches a program busy as the person clicks: its loop reads
    // the press and the release at once.
    if (window == question.window_widget()) {
      x_.click_unheard(button, button->rect().center());
    } else {
      x_.click_and_go_on(button, button->rect().center());
    }
  }

  XDriver& x_;
  QPoint elsewhere_;
  std::vector<Answer> answers_;
  std::function<void()> during_;
  QPointer<QWidget> answered_;
  QPointer<QWidget> waiting_for_;
  std::chrono::steady_clock::time_point deadline_;
  std::set<std::string> shot_;  // the answers whose screenshot was taken
  std::vector<std::string> seen_;
  QTimer look_;
};

constexpr int Renamed = 50;

std::string Number(int i) {
  char text[8];
  std::snprintf(text, sizeof text, "%04d", i);
  return text;
}

class BoxesAfterQuestionsOnX : public testing::Korvo_On_X {
 protected:
  void Run(const std::string& wm) {
    Open_Folder("pictures", Renamed, [](const std::string& folder) {
      for (int i = 0; i < Renamed; ++i) {
        testing::Write_Picture(folder + "p" + Number(i) + ".jpg", 48, 36, Image_Type_JPEG, "", "");
      }
    });
    // The other program's window below the main window, where no question stands.
    const QPoint corner = XDriver::to_screen(form().window_widget(), {0, 0});
    ASSERT_TRUE(other_.start(corner + QPoint(20, form().window_widget()->height() + 60)));
    const platform::xtest::Real_Message_Boxes real_boxes;
    ASSERT_NO_FATAL_FAILURE(Rename_Read_Only_Pictures_Onto_Taken_Names(wm));
    ASSERT_NO_FATAL_FAILURE(Copy_Onto_A_Held_Picture_Put_There_During_The_Question(wm));
  }

  // Every picture renamed "renamed<n>.jpg", a name another file has: the overwrite question,
  // then the read-only question, each answered Yes.
  void Rename_Read_Only_Pictures_Onto_Taken_Names(const std::string& wm) {
    Picture_List& list = form().List();
    std::vector<std::int32_t> keys;
    std::vector<std::string> names;
    std::map<std::string, std::string> bytes;  // by the new name
    std::vector<std::string> expected;
    for (std::int32_t i = 1; i <= list.Picture_Count; ++i) {
      const Picture_Record& record = list.Picture_Records[i];
      const std::string number = record.Picture_File_Name.substr(1, 4);
      const std::string picture = folder_ + record.Picture_File_Name;
      const std::string name = "renamed" + number + ".jpg";
      keys.push_back(record.Picture_Key);
      names.push_back(name);
      bytes[name] = Bytes(picture);
      std::ofstream(folder_ + name) << "taken";
      ASSERT_EQ(::chmod(picture.c_str(), 0444), 0);
      expected.push_back("Do you wish to overwrite " + folder_ + name);
      expected.push_back(picture + " is Read-only, do you wish to rename?");
    }
    Person_On_X person(x_, other_.grip(),
                       {{"Do you wish to overwrite", "Yes", ""},
                        {"is Read-only", "Yes", "read_only_question_after_overwrite_" + wm}});
    form().Files().Rename_Pictures(keys, names);
    EXPECT_EQ(person.seen().size(), expected.size());
    for (std::size_t k = 0; k < expected.size() && k < person.seen().size(); ++k) {
      if (person.seen()[k].find(expected[k]) == std::string::npos) {
        ADD_FAILURE() << "shown " << k + 1 << ": " << person.seen()[k]
                      << "\nin place of: " << expected[k];
        break;
      }
    }
    int renamed = 0;
    for (const auto& [name, picture] : bytes) {
      if (Bytes(folder_ + name) == picture) ++renamed;
    }
    EXPECT_EQ(renamed, Renamed) << "pictures renamed";
    for (std::int32_t i = 1; i <= list.Picture_Count; ++i) {
      EXPECT_EQ(list.Picture_Records[i].Picture_File_Name.substr(0, 7), "renamed") << i;
    }
  }

  // A picture copied into a folder holding an older file of its name; while the overwrite
  // question is open another program moves the next picture, which a window holds, onto that
  // name. Yes: the copy is refused, and the person is told why. Three times, each a command of
  // its own.
  void Copy_Onto_A_Held_Picture_Put_There_During_The_Question(const std::string& wm) {
    Picture_List& list = form().List();
    const std::string target = env().temp_dir() + "/copy_to/";
    std::filesystem::create_directories(target);
    for (std::int32_t copied = 1; copied <= 5; copied += 2) {
      SCOPED_TRACE(copied);
      const std::string name = list.Picture_Records[copied].Picture_File_Name;
      std::ofstream(target + name) << "older";
      const std::string held = folder_ + list.Picture_Records[copied + 1].Picture_File_Name;
      const std::string held_bytes = Bytes(held);
      const std::vector<std::int32_t> held_key{list.Picture_Records[copied + 1].Picture_Key};
      list.Set_Form_Enabled_Pictures_Locked(true, true, held_key, Lock_Retouch);
      form().Menu_Item("Select_Menu_Item", 101)->Click(101);
      list.Set_Index_Selected(copied, true);
      Person_On_X person(
          x_, other_.grip(),
          {{"Do you wish to overwrite", "Yes", ""},
           {"locked by another function", "OK", "locked_message_after_overwrite_" + wm}},
          [&] { ASSERT_EQ(std::rename(held.c_str(), (target + name).c_str()), 0); });
      form().Files().Copy_Selected_To_Folder(target);
      EXPECT_EQ(person.seen(),
                (std::vector<std::string>{"Do you wish to overwrite " + target + name +
                                              "\r\n with " + folder_ + name + "?",
                                          "1 picture locked by another function."}));
      EXPECT_EQ(Bytes(target + name), held_bytes) << "the held picture stays";
      list.Set_Form_Enabled_Pictures_Locked(true, false, held_key, Lock_Retouch);
    }
  }

  platform::xtest::FileDropProgram other_;
};

TEST_F(BoxesAfterQuestionsOnX, EachBoxAfterAnAnsweredQuestionIsShownWithoutAWindowManager) {
  KORVO_REQUIRE_X();
  ASSERT_FALSE(platform::xtest::window_manager_running());
  Run("no_wm");
}

TEST_F(BoxesAfterQuestionsOnX, EachBoxAfterAnAnsweredQuestionIsShownUnderAWindowManager) {
  KORVO_REQUIRE_X();
  platform::xtest::WindowManager manager;
  ASSERT_TRUE(manager.running()) << "openbox did not start";
  Run("openbox");
}

}  // namespace
}  // namespace korvo
