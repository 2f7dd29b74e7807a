#include "platform/forms/prompts.h"

#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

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

}  // namespace
}  // namespace platform
