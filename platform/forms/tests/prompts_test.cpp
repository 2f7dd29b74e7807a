#include "platform/forms/prompts.h"

#include <string>
#include <vector>

#include <functional>
#include <optional>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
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
#include "platform/forms/testing/forms_gtest.h"

namespace platform {
namespace {

using test::FormsTest;

class PromptsTest : public FormsTest {};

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
  PopupRequest request;
  PopupItem copy;
  copy.id = 5;
  copy.caption = "&Copy";
  request.items.push_back(copy);
  script().set_failure_handler([&](const std::string& m) { failures.push_back(m); });
  EXPECT_EQ(forms_prompter().popup(request)->id, 5);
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

TEST_F(RealPromptsTest, ABoxWhoseOwnerIsUnloadedWhileItIsOpenClosesAsCancelled) {
  struct Outcome {
    bool over_owner = false;
    bool closed_with_owner = false;
    std::string answer;
  };
  const auto answer_of = [](int result) { return std::string(msgbox_result_name(result)); };
  const struct {
    const char* box;
    std::function<std::string()> open;
    const char* answer;
  } cases[] = {
      {"Yes/No/Cancel message box",
       [&] { return answer_of(MsgBox("Overwrite a.jpg?", vbYesNoCancel + vbDefaultButton1)); },
       "Cancel"},
      {"Yes/No message box", [&] { return answer_of(MsgBox("Keep it?", vbYesNo)); }, "Cancel"},
      {"OK message box", [&] { return answer_of(MsgBox("Saved.")); }, "OK"},
      {"input box", [] { return "\"" + InputBox("Folder name:", "Rename", "Tom") + "\""; },
       "\"\""},
      {"popup menu",
       [] {
         PopupRequest request;
         PopupItem item;
         item.id = 5;
         item.caption = "&Copy";
         request.items.push_back(item);
         return std::string(qt_prompter().popup(request) == nullptr ? "nothing" : "an item");
       },
       "nothing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    Owner_Form owner;
    owner.Show();
    test::process_events();
    Outcome outcome;
    QPointer<QWidget> box;
    // Closes a box that outlived its owner, so that the test goes on.
    QTimer left_open;
    left_open.setSingleShot(true);
    QObject::connect(&left_open, &QTimer::timeout, [&] {
      outcome.closed_with_owner = false;
      if (box) box->close();
    });
    // Unloaded from a timer that runs inside the box's own loop: its window goes at the next
    // turn of that loop, the box with it.
    QTimer::singleShot(0, [&] {
      box = QApplication::activeModalWidget();
      if (box == nullptr) box = QApplication::activePopupWidget();
      outcome.over_owner = box != nullptr && box->parentWidget() == owner.window_widget();
      outcome.closed_with_owner = true;
      owner.Unload();
      left_open.start(2000);
    });
    outcome.answer = c.open();
    EXPECT_TRUE(outcome.over_owner) << "the box stood over another window";
    EXPECT_TRUE(outcome.closed_with_owner);
    EXPECT_EQ(outcome.answer, c.answer);
    test::process_events();
    EXPECT_TRUE(box.isNull());
  }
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
