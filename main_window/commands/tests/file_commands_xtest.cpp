// The main window's drags and its thumbnail popup menu on a real X server, with the real
// pointer: a thumbnail dragged out onto another program's window arrives there as the
// picture's path in a text/uri-list with the copy action only, and dragged back onto the view
// it moves there; a thumbnail dragged inside the
// view with the right button shows the red insertion bar and moves there; the popup menu opens
// over a thumbnail and its camera information answers. Screenshots of the bar and of the open
// menu go to the screenshot folder for a person to look at. And names with "&" in them, in the
// overwrite question and the Rename Folder box, read as they are, under a window manager and
// without one.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include "foundation/windows/message_response_form.h"
#include "main_window/commands/testing/korvo_on_x.h"
#include "main_window/thumbnail_drag.h"
#include "platform/core/prompter.h"
#include "platform/core/testing/build_tree.h"
#include "platform/forms/controls.h"
#include "platform/forms/detail.h"
#include "platform/forms/surface.h"
#include "platform/xtest/message_box_answer.h"
#include "platform/xtest/other_program.h"
#include "platform/xtest/window_manager.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

class KorvoDragOnX : public testing::Korvo_On_X {
 protected:
  void Open() { Open_Three("drags", "c.jpg", Image_Type_JPEG); }
  QWidget* Box() { return form().Thumbnail_Picture->surface(); }
  // A point inside picture index's cell, in the box's pixels.
  QPoint Cell(std::int32_t index, int dx = 60, int dy = 60) {
    const Thumbnail_Layout& layout = form().View().Layout();
    const std::int32_t count = form().List().Picture_Count;
    const std::int32_t pos = layout.Position_Of(index);
    platform::PictureBox& box = *form().Thumbnail_Picture;
    return QPoint(static_cast<int>(box.x_to_px(layout.Return_Thumbnail_Left(pos, count, true))) + dx,
                  static_cast<int>(box.y_to_px(layout.Return_Thumbnail_Top(pos, count, true))) + dy);
  }
  std::string Names() {
    std::string names;
    for (std::int32_t i = 1; i <= form().List().Picture_Count; ++i) {
      names += form().List().Picture_Records[i].Picture_File_Name + " ";
    }
    return names;
  }
};

TEST_F(KorvoDragOnX, AThumbnailDraggedOutArrivesAsACopyOfItsFile) {
  KORVO_REQUIRE_X();
  Open();
  platform::xtest::FileDropProgram other;
  const QPoint beside = XDriver::to_screen(form().window_widget(), {0, 0}) + QPoint(20, 20);
  ASSERT_TRUE(other.start(beside + QPoint(0, form().window_widget()->height() + 40)));
  // Over the other program each move waits for its answer, and the release comes only once
  // the answer to the last one has reached this program: a release before it drops nothing.
  ASSERT_TRUE(x_.drag_through({XDriver::to_screen(Box(), Cell(2)),
                               XDriver::to_screen(Box(), Cell(2, 70, 60)),
                               XDriver::to_screen(Box(), Cell(2, 90, 60)),
                               other.stop_at(other.grip() + QPoint(-10, 0)),
                               other.stop_at(other.grip())}));
  EXPECT_EQ(other.wait_for_drop(), "copy " + folder_ + "b.jpg\t");
  EXPECT_EQ(Names(), "a.jpg b.jpg c.jpg ");
  EXPECT_EQ(form().List().Drag_Source, 0);
  XDriver::screenshot("drag_out_dropped", nullptr);

  // The same drag ending on the view itself moves the picture to the place under the pointer.
  ASSERT_TRUE(x_.drag_through({XDriver::to_screen(Box(), Cell(3)),
                               XDriver::to_screen(Box(), Cell(3, 70, 60)),
                               XDriver::to_screen(Box(), Cell(2, 60, 60)),
                               XDriver::to_screen(Box(), Cell(1, 20, 60))}));
  EXPECT_TRUE(eventually("c.jpg moved to the front", [&] { return Names() == "c.jpg a.jpg b.jpg "; }))
      << Names();
  EXPECT_EQ(form().Drag().Drop_Index, -1);
}

TEST_F(KorvoDragOnX, ARightDragInsideTheViewShowsTheBarAndMovesThePicture) {
  KORVO_REQUIRE_X();
  Open();
  x_.move(Box(), Cell(1));
  x_.press(3);
  x_.move(Box(), Cell(1, 70, 60));
  x_.move(Box(), Cell(1, 100, 70));
  x_.move(Box(), Cell(3, 10, 60));
  ASSERT_TRUE(eventually("the drop place before the third picture",
                         [&] { return form().Drag().Drop_Index == 3; }))
      << form().Drag().Drop_Index;
  XDriver::screenshot("drag_red_bar", form().window_widget());
  x_.release(3);
  EXPECT_TRUE(eventually("a.jpg moved to the second place", [&] { return Names() == "b.jpg a.jpg c.jpg "; }))
      << Names();
  EXPECT_EQ(form().Drag().Drop_Index, -1);
}

// Answers message and input boxes from the test's script but leaves popup menus to the real
// prompter, so that the menu really opens.
class Boxes_Only final : public platform::Prompter {
 public:
  explicit Boxes_Only(platform::Prompter& script) : script_(script) {}
  int msg_box(std::string_view prompt, int style, std::string_view title) override {
    return script_.msg_box(prompt, style, title);
  }
  std::string input_box(std::string_view prompt, std::string_view title,
                        std::string_view default_text) override {
    return script_.input_box(prompt, title, default_text);
  }

 private:
  platform::Prompter& script_;
};

TEST_F(KorvoDragOnX, ThePopupMenuOpensOverAThumbnailAndShowsCameraInformation) {
  KORVO_REQUIRE_X();
  Open();
  Boxes_Only boxes(script());
  platform::Prompter* previous = platform::set_prompter(&boxes);
  script().expect_msgbox("No camera information available", platform::vbOK);
  bool shown = false;
  // The menu runs its own loop: look at it and choose from inside that loop once it stands.
  platform::xtest::When_Ready choose([] { return XDriver::shown_popup_menu() != nullptr; }, [&] {
    QMenu* menu = XDriver::shown_popup_menu();
    for (QAction* action : menu->actions()) {
      if (action->text() != "Camera Information...") continue;
      shown = true;
      XDriver::screenshot("popup_menu", nullptr);
      x_.choose(menu, action);
      return;
    }
    menu->close();
  });
  x_.click(Box(), Cell(2), 3);
  EXPECT_TRUE(eventually("Camera Information chosen from the popup menu and its message",
                         [&] { return shown && script().unmet().empty(); }));
  platform::set_prompter(previous);
  EXPECT_EQ(form().List().Selected_Count, 1);
  EXPECT_EQ(form().List().Selected_Indexes[1], 2);
}

using Answer_Button = platform::Ctl<platform::CommandButton> Message_Response_Form::*;

// Answers each overwrite question in turn with the real pointer, from inside the question's own
// modal loop (as a person does, not the test script's), and keeps the prompts it answered. A
// question beyond the given answers is cancelled.
class Overwrite_Answers {
 public:
  Overwrite_Answers(platform::xtest::XDriver& x, std::vector<Answer_Button> answers,
                    std::string screenshot)
      : x_(x), answers_(std::move(answers)), screenshot_(std::move(screenshot)) {
    QObject::connect(&watch_, &QTimer::timeout, [this] { Answer_Shown_Question(); });
    watch_.start(20);
  }
  const std::vector<std::string>& prompts() const { return prompts_; }

 private:
  void Answer_Shown_Question() {
    Message_Response_Form& f = Message_Response_Form::instance();
    if (!f.Loaded() || !f.Visible()) return;
    const std::string prompt = f.Message_Prompt_Label->Caption();
    // Each question names its own picture; the one just clicked may still be on its way out.
    if (!prompts_.empty() && prompts_.back() == prompt) return;
    if (!XDriver::wait_placed(f.window_widget(), 0)) return;
    const std::size_t k = prompts_.size();
    prompts_.push_back(prompt);
    if (k == 0) XDriver::screenshot(screenshot_, nullptr);
    const Answer_Button button =
        k < answers_.size() ? answers_[k] : &Message_Response_Form::Yes_No_Cancel_Command;
    QWidget* widget = (f.*button)->widget();
    x_.click(widget, widget->rect().center());
  }

  platform::xtest::XDriver& x_;
  std::vector<Answer_Button> answers_;
  std::string screenshot_;
  std::vector<std::string> prompts_;
  QTimer watch_;
};

class KorvoCopyOnX : public testing::Korvo_On_X {
 protected:
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // The three pictures picked afresh from their folder, all selected, and the grid listing the
  // target folder, which holds older files of the same names.
  void Pick_With_Older_Copies() {
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
      std::ofstream(target_ + name, std::ios::trunc) << "older " << name;
    }
    Pick_Folder(folder_);
    ASSERT_EQ(form().List().Picture_Count, 3);
    form().f_zanExplorer->set_Path(target_.substr(0, target_.size() - 1));
    form().Menu_Item("Select_Menu_Item", 102)->Click(102);
    ASSERT_EQ(form().List().Selected_Count, 3);
  }
  bool Choose_Copy_Selected_To_Folder() { return Choose_File_Menu_Item(202); }
  bool Choose_File_Menu_Item(int index) {
    QMenuBar* bar = form().window_widget()->findChild<QMenuBar*>();
    platform::Menu* file = form().find_menu("File_Menu");
    platform::Menu* item = form().Menu_Item("File_Menu_Item", index);
    if (bar == nullptr || file == nullptr || item == nullptr) return false;
    QMenu* drop = x_.open_menu(bar, file->action());
    if (drop == nullptr) return false;
    x_.choose(drop, item->action());
    return true;
  }
  // "copied" where the target holds the picture now, "kept" where it holds the older file.
  std::string Targets() {
    std::string result;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
      const std::string now = Bytes(target_ + name);
      if (now == Bytes(folder_ + name)) {
        result += "copied ";
      } else {
        result += now == std::string("older ") + name ? "kept " : "other ";
      }
    }
    return result;
  }

  std::string target_;
};

TEST_F(KorvoCopyOnX, EachOverwriteAnswerActsOnItsOwnPictureAndOnlyCancelEndsTheCopy) {
  KORVO_REQUIRE_X();
  // A folder the tree knows from its start.
  target_ = env().temp_dir() + "/copy_to/";
  std::filesystem::create_directories(target_);
  Open_Three("copy_from", "c.jpg", Image_Type_JPEG);
  using F = Message_Response_Form;
  const struct {
    const char* what;
    std::vector<Answer_Button> answers;
    std::size_t questions;
    const char* targets;
  } cases[] = {
      {"No, then Yes", {&F::No_Command, &F::Yes_Command, &F::Yes_Command}, 3, "kept copied copied "},
      {"Yes, No, Yes", {&F::Yes_Command, &F::No_Command, &F::Yes_Command}, 3, "copied kept copied "},
      {"No to every one", {&F::No_Command, &F::No_Command, &F::No_Command}, 3, "kept kept kept "},
      {"Cancel at the first", {&F::Yes_No_Cancel_Command}, 1, "kept kept kept "},
      {"Yes, then Cancel", {&F::Yes_Command, &F::Yes_No_Cancel_Command}, 2, "copied kept kept "},
      {"No, then Yes to All", {&F::No_Command, &F::Yes_To_All_Command}, 2, "kept copied copied "},
      {"Yes to All at the first", {&F::Yes_To_All_Command}, 1, "copied copied copied "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(Pick_With_Older_Copies());
    platform::xtest::Real_Message_Boxes real_questions;
    Overwrite_Answers answers(x_, c.answers, "copy_overwrite_question");
    ASSERT_TRUE(Choose_Copy_Selected_To_Folder());
    ASSERT_TRUE(eventually("the copy run over", [&] {
      return answers.prompts().size() >= c.questions && !Message_Response_Form::instance().Loaded() &&
             Targets() == c.targets;
    })) << Targets() << " after " << answers.prompts().size() << " questions";
    ASSERT_EQ(answers.prompts().size(), c.questions);
    EXPECT_EQ(answers.prompts()[0], "Do you wish to overwrite " + target_ + "a.jpg\r\n with " +
                                        folder_ + "a.jpg?");
    // The record of each copied picture names the copy, the others their own file.
    std::istringstream outcomes(c.targets);
    std::string outcome;
    for (std::int32_t i = 1; i <= 3 && outcomes >> outcome; ++i) {
      EXPECT_EQ(form().List().Picture_Records[i].Picture_Folder,
                outcome == "copied" ? target_ : folder_)
          << i;
    }
  }
}

// The question's prompt as the X server shows it, and the same text drawn plain (no access keys)
// in the label's place with its font and colours: the two are alike when the label shows the
// text as it is.
struct Drawn_Prompt {
  QImage shown;
  QImage plain;
  bool alike() const { return !shown.isNull() && shown == plain; }
  // Both pictures in the screenshot folder, for a person to compare.
  void save(const std::string& name) const {
    const std::string folder = platform::test::build_path("xtest-shots") + "/";
    shown.save(QString::fromStdString(folder + name + "_shown.png"));
    plain.save(QString::fromStdString(folder + name + "_plain.png"));
  }
};

Drawn_Prompt Read_Drawn_Prompt(const std::string& text) {
  Message_Response_Form& f = Message_Response_Form::instance();
  const platform::Label& label = *f.Message_Prompt_Label;
  const QRect r = label.pixel_rect();
  XDriver::catch_up();
  const QPoint at = XDriver::to_screen(f.surface(), r.topLeft());
  Drawn_Prompt drawn;
  drawn.shown = QGuiApplication::primaryScreen()
                    ->grabWindow(0, at.x(), at.y(), r.width(), r.height())
                    .toImage()
                    .convertToFormat(QImage::Format_RGB32);
  drawn.plain = QImage(r.size(), QImage::Format_RGB32);
  drawn.plain.fill(platform::forms_detail::qcolor(label.BackColor()));
  QPainter p(&drawn.plain);
  p.setFont(label.Font().qfont());
  p.setPen(platform::forms_detail::qcolor(label.ForeColor()));
  p.drawText(QRect(QPoint(0, 0), r.size()), Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap,
             QString::fromStdString(text));
  return drawn;
}

// The words a label shows a person, as Qt tells them to assistive technology: its access-key
// marks left out.
std::string Shown_Words(QLabel* label) {
  QAccessibleInterface* shown = label ? QAccessible::queryAccessibleInterface(label) : nullptr;
  return shown != nullptr ? shown->text(QAccessible::Name).toStdString() : std::string();
}

class KorvoNamesOnX : public KorvoCopyOnX {
 protected:
  // Pictures in "R&D/Tom & Jerry", an older a.jpg in "Q&A": Copy Selected to Q&A asks whether
  // to overwrite it; then Rename Folder on "Tom & Jerry". Each is read as it is shown.
  void Run(const std::string& wm) {
    namespace fs = std::filesystem;
    target_ = env().temp_dir() + "/Q&A/";
    fs::create_directories(target_);
    std::ofstream(target_ + "a.jpg", std::ios::trunc) << "older a.jpg";
    Open_Three("R&D/Tom & Jerry", "c.jpg", Image_Type_JPEG);
    const platform::xtest::Real_Message_Boxes real_boxes;
    form().f_zanExplorer->set_Path(target_.substr(0, target_.size() - 1));
    form().Menu_Item("Select_Menu_Item", 102)->Click(102);
    ASSERT_EQ(form().List().Selected_Count, 3);

    const std::string question =
        "Do you wish to overwrite " + target_ + "a.jpg\n with " + folder_ + "a.jpg?";
    bool asked = false;
    Drawn_Prompt drawn;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      Message_Response_Form& f = Message_Response_Form::instance();
      if (asked || !f.Loaded() || !f.Visible() || !XDriver::wait_placed(f.window_widget(), 0)) {
        return;
      }
      asked = true;
      eventually("the prompt drawn", [&] {
        drawn = Read_Drawn_Prompt(question);
        return drawn.alike();
      });
      XDriver::screenshot("names_overwrite_question_" + wm, f.window_widget());
      QWidget* cancel = f.Yes_No_Cancel_Command->widget();
      x_.click(cancel, cancel->rect().center());
    });
    watch.start(20);
    ASSERT_TRUE(Choose_Copy_Selected_To_Folder());
    ASSERT_TRUE(eventually("the question asked and cancelled", [&] {
      return asked && !Message_Response_Form::instance().Loaded();
    }));
    watch.stop();
    if (!drawn.alike()) drawn.save("names_overwrite_prompt_" + wm);
    EXPECT_TRUE(drawn.alike()) << "the question reads otherwise than: " << question;

    const std::string box_text =
        "Rename folder Tom & Jerry contained in:\n" + env().temp_dir() + "/R&D/";
    std::string words;
    std::string field;
    bool renamed = false;
    QTimer box_watch;
    QObject::connect(&box_watch, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      if (renamed || box == nullptr || !XDriver::wait_placed(box, 0)) return;
      renamed = true;
      words = Shown_Words(box->findChild<QLabel*>());
      field = box->textValue().toStdString();
      XDriver::screenshot("names_rename_folder_" + wm, box);
      box->reject();
    });
    box_watch.start(20);
    form().f_zanExplorer->set_Path(folder_.substr(0, folder_.size() - 1));
    ASSERT_TRUE(Choose_File_Menu_Item(302));
    ASSERT_TRUE(eventually("the Rename Folder box shown and cancelled", [&] {
      return renamed && QApplication::activeModalWidget() == nullptr;
    }));
    EXPECT_EQ(words, box_text);
    EXPECT_EQ(field, "Tom & Jerry");
  }
};

TEST_F(KorvoNamesOnX, NamesWithAmpersandsReadAsTheyAreWithoutAWindowManager) {
  KORVO_REQUIRE_X();
  ASSERT_FALSE(platform::xtest::window_manager_running());
  Run("no_wm");
}

TEST_F(KorvoNamesOnX, NamesWithAmpersandsReadAsTheyAreUnderAWindowManager) {
  KORVO_REQUIRE_X();
  platform::xtest::WindowManager manager;
  ASSERT_TRUE(manager.running()) << "openbox did not start";
  Run("openbox");
}

}  // namespace
}  // namespace korvo
