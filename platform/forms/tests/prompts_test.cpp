#include "platform/forms/prompts.h"

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include "platform/forms/form.h"
#include "platform/forms/printer.h"
#include "platform/forms/testing/forms_gtest.h"

namespace platform {
namespace {

using test::FormsTest;

class PromptsTest : public FormsTest {};

// A popup menu of one item, "&Copy", id 5.
PopupRequest copy_menu() {
  PopupRequest request;
  PopupItem copy;
  copy.id = 5;
  copy.caption = "&Copy";
  request.items.push_back(copy);
  return request;
}

TEST_F(PromptsTest, AScriptedNoReturnsTheNoCode) {
  script().expect_msgbox("Do you wish to continue?", vbNo);
  EXPECT_EQ(MsgBox("The picture was changed.\r\nDo you wish to continue?",
                   vbYesNoCancel + vbDefaultButton2),
            vbNo);
  ASSERT_EQ(script().prompts().size(), 1u);
  EXPECT_EQ(script().prompts()[0].title, "Korvo");
}

TEST_F(PromptsTest, AnUnscriptedBoxFailsWithItsText) {
  std::vector<std::string> failures;
  script().set_failure_handler([&](const std::string& m) { failures.push_back(m); });
  MsgBox("No modifications have been made to your image.");
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("No modifications have been made to your image."),
            std::string::npos);
}

TEST_F(PromptsTest, BoxesPopupsAndModalFormsAreAnsweredInOneOrder) {
  std::vector<std::string> failures;
  script().set_failure_handler([&](const std::string& m) { failures.push_back(m); });
  script().expect_popup(5).expect_msgbox("Delete", vbYes);
  // The box comes before the popup the script expected first.
  EXPECT_EQ(MsgBox("Delete 3 pictures?", vbYesNo), vbYes) << "unanswered: the default button";
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("expected a popup menu"), std::string::npos) << failures[0];
  EXPECT_EQ(script().unmet().size(), 2u);
  script().set_failure_handler(nullptr);
  failures.clear();
  script().set_failure_handler([&](const std::string& m) { failures.push_back(m); });
  EXPECT_EQ(forms_prompter().popup(copy_menu())->id, 5);
  EXPECT_EQ(MsgBox("Delete 3 pictures?", vbYesNo), vbYes);
  EXPECT_TRUE(failures.empty());
  EXPECT_TRUE(script().unmet().empty());
}

// The real boxes, answered by pressing their buttons.
class RealPromptsTest : public FormsTest {
 protected:
  RealPromptsTest() : scripted_(set_prompter(&qt_prompter())) {}
  ~RealPromptsTest() override { set_prompter(scripted_); }
  Prompter* scripted_;
};

TEST_F(RealPromptsTest, AMessageBoxShowsTheStylesButtonsIconAndDefault) {
  struct Seen {
    QStringList buttons;
    QString default_button;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
  } seen;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* b : box->buttons()) seen.buttons << b->text();
    seen.buttons.sort();
    seen.default_button = box->defaultButton() ? box->defaultButton()->text() : QString();
    seen.icon = box->icon();
    seen.title = box->windowTitle();
    for (QAbstractButton* b : box->buttons()) {
      if (b->text() == "&Yes") b->click();
    }
  });
  const int answer = MsgBox("Save the changes?", vbYesNoCancel + vbExclamation + vbDefaultButton2,
                            "Rename");
  EXPECT_EQ(answer, vbYes);
  EXPECT_EQ(seen.buttons, (QStringList{"&No", "&Yes", "Cancel"}));
  EXPECT_EQ(seen.default_button, "&No");
  EXPECT_EQ(seen.icon, QMessageBox::Warning);
  EXPECT_EQ(seen.title, "Rename");
}

TEST_F(RealPromptsTest, AnInputBoxReturnsTheTextOrEmptyWhenCancelled) {
  struct Case {
    const char* name;
    bool accept;
    const char* result;
  };
  for (const Case& c : {Case{"OK", true, "2.5"}, Case{"Cancel", false, ""}}) {
    SCOPED_TRACE(c.name);
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->textValue(), "5");
      dialog->setTextValue("2.5");
      if (c.accept) {
        dialog->accept();
      } else {
        dialog->reject();
      }
    });
    EXPECT_EQ(InputBox("Seconds per slide", "Slide Show", "5"), c.result);
  }
}

// The words a label shows a person, as Qt tells them to assistive technology: access-key marks
// left out, markup read.
QString shown_words(QLabel* label) {
  QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(label);
  return shown != nullptr ? shown->text(QAccessible::Name) : QString();
}

TEST_F(RealPromptsTest, BoxesShowNamesAndPathsAsTheyAre) {
  // Names of folders and files hold what a person gave them: "&", markup, Qt's title mark.
  const std::string prompt = "Rename folder <b>Tom</b> & Jerry contained in:\r/pics/R&D";
  const QString shown = "Rename folder <b>Tom</b> & Jerry contained in:\n/pics/R&D";
  const std::string title = "Korvo - R&D [*] a.jpg";
  struct Seen {
    QString words;
    QString title;
  };
  const struct {
    const char* box;
    std::function<void()> open;
    std::function<Seen()> read;
  } cases[] = {
      {"message box", [&] { MsgBox(prompt, vbYesNo, title); },
       [] {
         auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
         if (box == nullptr) return Seen{};
         Seen seen{shown_words(box->findChild<QLabel*>("qt_msgbox_label")),
                   box->windowHandle()->title()};
         box->reject();
         return seen;
       }},
      {"input box", [&] { InputBox(prompt, title, "Tom & Jerry"); },
       [] {
         auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
         if (dialog == nullptr) return Seen{};
         Seen seen{shown_words(dialog->findChild<QLabel*>()), dialog->windowHandle()->title()};
         dialog->reject();
         return seen;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    Seen seen;
    QTimer::singleShot(0, [&] { seen = c.read(); });
    c.open();
    EXPECT_EQ(seen.words.toStdString(), shown.toStdString());
    EXPECT_EQ(seen.title.toStdString(), title);
  }
}

// A form whose window owns the boxes opened over it.
class Owner_Form final : public Form {
 public:
  Owner_Form() : Form("Owner_Form") {}
};

// Answers the boxes and dialogs of the layer as a person does, from inside their own loops: a
// message box with the button of a caption, an input box with a text, any other dialog (the
// print setup, the PDF printer's save dialog) by accepting it, after `before` has run on it.
// Notes each window it answered and the window it was made over. A window open already as the
// person comes is none of theirs.
class Person final {
 public:
  Person(QString button, QString text, std::function<void(QDialog&)> before = {})
      : button_(std::move(button)), text_(std::move(text)), before_(std::move(before)),
        not_theirs_(QApplication::activeModalWidget()) {
    QObject::connect(&look_, &QTimer::timeout, [this] { answer_shown(); });
    look_.start(5);
  }
  struct Answered {
    QPointer<QWidget> box;
    QPointer<QWidget> over;  // the window it was made over (its parent), null for none
  };
  const std::vector<Answered>& answered() const { return answered_; }

 private:
  void answer_shown() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible() || dialog == not_theirs_) return;
    // One answer each: a box still on its way out keeps its answer.
    for (const Answered& a : answered_) {
      if (a.box == dialog) return;
    }
    answered_.push_back({dialog, dialog->parentWidget()});
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
      for (QAbstractButton* b : box->buttons()) {
        if (QString(b->text()).remove('&') == button_) b->click();
      }
      return;
    }
    if (before_) before_(*dialog);
    if (auto* input = qobject_cast<QInputDialog*>(dialog)) input->setTextValue(text_);
    dialog->accept();
  }

  QString button_;
  QString text_;
  std::function<void(QDialog&)> before_;
  QPointer<QWidget> not_theirs_;
  std::vector<Answered> answered_;
  QTimer look_;
};

// A question as the program asks its own: shown modally, hidden by the person's answer, and
// unloaded once its loop has returned. Its window goes at a later turn of an event loop, while
// Qt still names it the active window until the window system activates another.
class Question_Form final : public Form {
 public:
  Question_Form() : Form("Question_Form") {}
  void Ask() {
    QTimer::singleShot(0, [this] { Hide(); });
    Show(vbModal);
    Unload();
  }
};

// The boxes and dialogs of the layer: what opens one (and tells what came of it), the person's
// answer, and what the command that opened it then has.
struct Answered_Box {
  const char* box;
  std::function<std::string()> open;
  const char* button;  // clicked in a message box
  const char* text;    // typed into an input box
  const char* answer;
  std::function<void(QDialog&)> before = {};  // for Person
};

std::vector<Answered_Box> answered_boxes(const std::string& pdf) {
  const auto answer_of = [](int result) { return std::string(msgbox_result_name(result)); };
  return {
      {"Yes/No/Cancel message box",
       [=] { return answer_of(MsgBox("Overwrite a.jpg?", vbYesNoCancel + vbDefaultButton2)); },
       "Yes", "", "Yes"},
      {"OK message box", [=] { return answer_of(MsgBox("Saved.")); }, "OK", "", "OK"},
      {"input box", [] { return "\"" + InputBox("Folder name:", "Rename", "Tom") + "\""; }, "",
       "Jerry", "\"Jerry\""},
      {"print setup dialog",
       [] {
         PrinterSettings settings;
         return std::string(PrinterSetupDialog(settings) ? "chosen" : "cancelled");
       },
       "", "", "chosen"},
      {"PDF printer's file question",
       [=] {
         printer().set_device(kPdfPrinterName);
         printer().Print("page");
         printer().EndDoc();
         return std::string(std::filesystem::exists(pdf) ? "printed" : "not printed");
       },
       "OK", "", "printed",
       [=](QDialog& dialog) {
         if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
           files->selectFile(QString::fromStdString(pdf));
         }
       }},
  };
}

class AnsweredBoxesTest : public RealPromptsTest {
 protected:
  AnsweredBoxesTest() {
    pdf_ = env().temp_dir() + "/page.pdf";
    setenv("KORVO_PDF_DIR", (env().temp_dir() + "/prints").c_str(), 1);
  }
  ~AnsweredBoxesTest() override {
    printer().KillDoc();
    unsetenv("KORVO_PDF_DIR");
  }
  std::string pdf_;
};

TEST_F(AnsweredBoxesTest, ABoxOpenedAsAQuestionClosesStandsOverAWindowThatStaysAndTakesTheAnswer) {
  for (const Answered_Box& c : answered_boxes(pdf_)) {
    SCOPED_TRACE(c.box);
    std::filesystem::remove(pdf_);
    Owner_Form main;
    main.Show();
    test::process_events();
    Question_Form question;
    question.Ask();
    Person person(c.button, c.text, c.before);
    EXPECT_EQ(c.open(), c.answer);
    if (person.answered().empty()) {
      ADD_FAILURE() << "never shown";
      continue;
    }
    EXPECT_EQ(person.answered()[0].over, main.window_widget())
        << "stood over another window than the one that stays";
  }
}

TEST_F(AnsweredBoxesTest, AModalFormOpenedAsAQuestionClosesStandsOverTheWindowThatStays) {
  Owner_Form main;
  main.Show();
  test::process_events();
  Question_Form question;
  question.Ask();
  Question_Form next;
  QWindow* over = nullptr;
  QTimer::singleShot(0, [&] {
    over = next.window_widget()->windowHandle()->transientParent();
    next.Hide();
  });
  next.Show(vbModal);
  EXPECT_EQ(over, main.window_widget()->windowHandle());
}

TEST_F(AnsweredBoxesTest, ABoxWhoseOwnerGoesWhileItIsOpenIsShownAgainAndTakesTheAnswer) {
  std::vector<Answered_Box> cases = answered_boxes(pdf_);
  const auto answer_of = [](int result) { return std::string(msgbox_result_name(result)); };
  cases.push_back({"Yes/No message box", [=] { return answer_of(MsgBox("Keep it?", vbYesNo)); },
                   "No", "", "No"});
  for (const Answered_Box& c : cases) {
    SCOPED_TRACE(c.box);
    std::filesystem::remove(pdf_);
    Owner_Form stays, goes;
    stays.Show();
    goes.Show();
    test::process_events();
    QPointer<QWidget> first;
    std::optional<Person> person;
    // The window it stands over is unloaded from a timer inside its own loop, before the person
    // answered: that window goes at the next turn of the loop, the box with it.
    QTimer unload;
    QObject::connect(&unload, &QTimer::timeout, [&] {
      auto* shown = QApplication::activeModalWidget();
      if (shown == nullptr || !shown->isVisible()) return;
      unload.stop();
      first = shown;
      EXPECT_EQ(shown->parentWidget(), goes.window_widget());
      goes.Unload();
      person.emplace(c.button, c.text, c.before);
    });
    unload.start(5);
    EXPECT_EQ(c.open(), c.answer);
    EXPECT_TRUE(first.isNull()) << "the box did not go with its window";
    if (!person || person->answered().empty()) {
      ADD_FAILURE() << "never shown again";
      continue;
    }
    EXPECT_EQ(person->answered()[0].over, stays.window_widget());
  }
}

TEST_F(RealPromptsTest, APopupMenuWhoseWindowGoesWhileItIsOpenClosesWithNothingChosen) {
  Owner_Form owner;
  owner.Show();
  test::process_events();
  QPointer<QWidget> menu;
  QTimer::singleShot(0, [&] {
    menu = QApplication::activePopupWidget();
    EXPECT_NE(menu, nullptr);
    if (menu != nullptr) EXPECT_EQ(menu->parentWidget(), owner.window_widget());
    owner.Unload();
  });
  EXPECT_EQ(qt_prompter().popup(copy_menu()), nullptr);
  test::process_events();
  EXPECT_TRUE(menu.isNull());
}

TEST_F(RealPromptsTest, AnInputBoxStandsWhereItsLeftAndTopSayAndStaysOnTheScreen) {
  Owner_Form owner;
  owner.Move(3000, 1500, 4500, 3000);
  owner.Show();
  test::process_events();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect over = owner.window_widget()->frameGeometry();
  struct Expected {
    // A pixel position, or for an edge over the owner the centre it shares with the owner.
    std::optional<int> x, y;
  };
  const struct {
    const char* place;
    InputBoxPlace at;
    Expected expected;
  } cases[] = {
      {"both edges, 15 twips a pixel", {1500.0, 750.0}, {100, 50}},
      {"a part of a pixel rounds to the nearest", {1508.0, 752.0}, {101, 50}},
      {"left alone: top over the owner", {1500.0, std::nullopt}, {100, std::nullopt}},
      {"top alone: left over the owner", {std::nullopt, 0.0}, {std::nullopt, 0}},
      {"before the screen's edges: at the edges", {-4000.0, -1.0}, {0, 0}},
      {"far beyond the screen: its last place on it", {1e12, 1e12}, {-1, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place);
    QRect placed;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      placed = dialog->frameGeometry();
      dialog->reject();
    });
    InputBox("Seconds per slide", "Slide Show", "5", c.at);
    ASSERT_FALSE(placed.isEmpty());
    const int last_x = screen.right() + 1 - placed.width();
    const int last_y = screen.bottom() + 1 - placed.height();
    if (c.expected.x) {
      EXPECT_EQ(placed.left(), *c.expected.x < 0 ? last_x : *c.expected.x);
    } else {
      EXPECT_NEAR(placed.center().x(), over.center().x(), 1);
    }
    if (c.expected.y) {
      EXPECT_EQ(placed.top(), *c.expected.y < 0 ? last_y : *c.expected.y);
    } else {
      EXPECT_NEAR(placed.center().y(), over.center().y(), 1);
    }
  }
}

}  // namespace
}  // namespace platform
