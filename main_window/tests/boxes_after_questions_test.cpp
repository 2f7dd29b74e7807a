// The boxes a file command shows right after the person answered its overwrite question, over
// the program's own question window and the forms layer's real message box, each answered from
// inside its own loop as a person answers it: every box is shown and the command acts on the
// person's answer. A rename of 50 read-only pictures onto names taken, Yes to both questions,
// renames every one; a copy whose target another program replaced with a picture a window
// holds while the question was open says so with the locked message; a move answered No offers
// the list of the pictures it left behind.
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include "foundation/windows/message_response_form.h"
#include "main_window/testing/change_during_box.h"
#include "main_window/testing/file_operations_fixture.h"
#include "platform/forms/prompts.h"

namespace korvo::boxes_after_questions_test {
namespace {

using testing::read_file;
using testing::write_file;

// What the person answers to a question or box whose text holds a fragment: the caption of
// the button pressed.
struct Answer {
  const char* tells;
  const char* button;
};

// Answers the program's question window and the layer's message boxes as a person does, once
// each is shown, from inside its own loop, and keeps the text of each in the order shown.
// `during` runs once as the first question stands open, before its answer: another program's
// change.
class Person final {
 public:
  Person(std::vector<Answer> answers, std::function<void()> during)
      : answers_(std::move(answers)), during_(std::move(during)),
        previous_(platform::set_prompter(&platform::qt_prompter())) {
    QObject::connect(&look_, &QTimer::timeout, [this] { Answer_Shown(); });
    look_.start(2);
  }
  ~Person() { platform::set_prompter(previous_); }
  Person(const Person&) = delete;
  Person& operator=(const Person&) = delete;

  const std::vector<std::string>& seen() const { return seen_; }

 private:
  const char* Button_For(const std::string& text) {
    for (const Answer& a : answers_) {
      if (text.find(a.tells) != std::string::npos) return a.button;
    }
    ADD_FAILURE() << "nothing to answer to: " << text;
    return "Cancel";
  }
  void Answer_Shown() {
    Message_Response_Form& question = Message_Response_Form::instance();
    if (question.Loaded() && question.Visible() && question.window_widget() != answered_) {
      answered_ = question.window_widget();
      const std::string text = question.Message_Prompt_Label->Caption();
      seen_.push_back(text);
      if (during_) std::exchange(during_, {})();
      const std::string button = Button_For(text);
      for (platform::CommandButton* b : {question.Yes_Command.get(), question.No_Command.get(),
                                         question.Yes_No_Cancel_Command.get()}) {
        if (b->Caption() == button) platform::test::click(*b);
      }
      return;
    }
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible() || box == answered_) return;
    answered_ = box;
    seen_.push_back(box->text().toStdString());
    const QString button = QString::fromUtf8(Button_For(seen_.back()));
    for (QAbstractButton* b : box->buttons()) {
      if (QString(b->text()).remove('&') == button) b->click();
    }
  }

  std::vector<Answer> answers_;
  std::function<void()> during_;
  platform::Prompter* previous_;
  QPointer<QWidget> answered_;
  std::vector<std::string> seen_;
  QTimer look_;
};

class BoxesAfterQuestions : public testing::File_Operations_Test {
 protected:
  // The program's own question window, not the scripted one.
  BoxesAfterQuestions() { files.Set_Questions(nullptr); }
  std::int32_t Key(std::int32_t index) const { return Record(index).Picture_Key; }
};

TEST_F(BoxesAfterQuestions, EachBoxAfterAnAnsweredQuestionIsShownAndTakesThePersonsAnswer) {
  constexpr int Renamed = 50;
  const auto number = [](int i) {
    char text[8];
    std::snprintf(text, sizeof text, "%04d", i);
    return std::string(text);
  };
  struct Row {
    const char* what;
    std::function<void()> arrange;
    std::vector<Answer> answers;
    std::function<void()> during;
    std::function<void()> command;
    std::vector<std::string> seen;  // each question's and box's text, a fragment of it
    std::function<void()> check;
  };
  std::vector<std::string> renames(2 * Renamed);
  for (int i = 0; i < Renamed; ++i) {
    renames[2 * i] = "Do you wish to overwrite " + folder + "renamed" + number(i) + ".jpg";
    renames[2 * i + 1] = folder + "p" + number(i) + ".jpg is Read-only, do you wish to rename?";
  }
  const std::string held_path = env().temp_dir() + "/held/h.jpg";
  const Row rows[] = {
      {"a rename of read-only pictures onto names taken, Yes to both questions",
       [&] {
         for (int i = 0; i < Renamed; ++i) {
           const std::string picture = folder + "p" + number(i) + ".jpg";
           Add("p" + number(i) + ".jpg");
           ASSERT_EQ(::chmod(picture.c_str(), 0444), 0);
           write_file(folder + "renamed" + number(i) + ".jpg", "taken");
         }
       },
       {{"Do you wish to overwrite", "Yes"}, {"is Read-only", "Yes"}},
       {},
       [&] {
         std::vector<std::int32_t> keys;
         std::vector<std::string> names;
         for (int i = 0; i < Renamed; ++i) {
           keys.push_back(Key(i + 1));
           names.push_back("renamed" + number(i) + ".jpg");
         }
         files.Rename_Pictures(keys, names);
       },
       renames,
       [&] {
         for (int i = 0; i < Renamed; ++i) {
           SCOPED_TRACE(i);
           EXPECT_EQ(read_file(folder + "renamed" + number(i) + ".jpg"), "p" + number(i) + ".jpg");
           EXPECT_EQ(Record(i + 1).Picture_File_Name, "renamed" + number(i) + ".jpg");
         }
       }},
      {"a copy whose target another program replaced with a held picture during the question",
       [&] {
         Select({Add("a.jpg")});
         write_file(target + "a.jpg", "older a");
         write_file(held_path, "held");
         Add_Record(env().temp_dir() + "/held/", "h.jpg");
         list.Picture_Records[list.Picture_Count].Picture_Lock = Lock_Retouch;
       },
       {{"Do you wish to overwrite", "Yes"}, {testing::Locked_Message, "OK"}},
       [&] { ASSERT_EQ(std::rename(held_path.c_str(), (target + "a.jpg").c_str()), 0); },
       [&] { files.Copy_Selected_To_Folder(target); },
       {"Do you wish to overwrite " + target + "a.jpg", testing::Locked_Message},
       [&] { EXPECT_EQ(read_file(target + "a.jpg"), "held") << "the held picture stays"; }},
      {"a move answered No",
       [&] {
         Select({Add("b.jpg")});
         write_file(target + "b.jpg", "older b");
       },
       {{"Do you wish to overwrite", "No"}, {"unable to move 1 of the selected", "No"}},
       {},
       [&] { files.Move_Selected_To_Folder(target); },
       {"Do you wish to overwrite " + target + "b.jpg",
        "Korvo was unable to move 1 of the selected pictures."},
       [&] { EXPECT_EQ(read_file(folder + "b.jpg"), "b.jpg"); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    list.Picture_Records.resize(1);
    list.Picture_Count = 0;
    list.Selected_Count = 0;
    row.arrange();
    Person person(row.answers, row.during);
    row.command();
    EXPECT_EQ(person.seen().size(), row.seen.size());
    for (std::size_t k = 0; k < row.seen.size() && k < person.seen().size(); ++k) {
      if (person.seen()[k].find(row.seen[k]) == std::string::npos) {
        ADD_FAILURE() << "shown " << k + 1 << ": " << person.seen()[k]
                      << "\nin place of: " << row.seen[k];
        break;
      }
    }
    row.check();
  }
}

}  // namespace
}  // namespace korvo::boxes_after_questions_test
