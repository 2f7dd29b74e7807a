// Every kind of modal window the program opens, on a real X server, under a window manager
// (openbox) and without one: a message box, the question window, the file chooser and a modal
// form (Save Options), each opened from the main window's menus with real clicks over a
// selected photograph; and boxes that open just as another modal window closes: a refused
// move's two boxes, the rename's overwrite question after the Rename dialog, and the print
// window's PDF file question and the box that tells the file written. And the editing windows'
// boxes: Retouch's and the Wand's Save As choosers and Adjust's commit question, each with a
// click on the main window behind it; Adjust's question from a click on its Exit while Retouch
// had the keyboard; and editing windows closed through their abandon questions and by a click
// while the main window had the keyboard. And a move's question opened while a list of failed
// moves, kept above the other windows, stands open; and, under the window manager, a window a
// pager activates as a box closes, which keeps the keyboard.
// Each box is a dialog transient for the window the command came from (its WM_TRANSIENT_FOR as
// the X server has it). While it is open, a real click on that window behind it (and for the
// editing windows' boxes, on the main window) leaves it in front: the X server stacks it above
// them, the window it came from above the main window, and it holds the keyboard, so a key
// answers it. Once the last has closed, the window the command came from is active again, its X
// window has the keyboard focus and the control that had the focus before has it again; a key
// then acts there. A window closed leaves the keyboard with the window used before it, never
// with the root window.
// Screenshots of each window before and after the click go to the screenshot folder.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include "adjust/adjust_form.h"
#include "adjust/gamma_levels.h"
#include "edit_view/zan_zoom.h"
#include "platform/forms/form.h"
#include "platform/forms/modal_owner.h"
#include "platform/forms/printer.h"
#include "platform/xtest/message_box_answer.h"
#include "platform/xtest/window_manager.h"
#include "platform/xtest/xdriver_gtest.h"
#include "print/print_preview.h"
#include "program/tests/rename_a_to_b_x.h"
#include "program/tests/retouch_x_fixture.h"
#include "rename_describe/rename_describe_form.h"
#include "wand/wand_window_entry.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using platform::xtest::eventually;
using platform::xtest::input_focus;
using platform::xtest::stands_above;
using platform::xtest::transient_for;
using platform::xtest::x_window_of;
using platform::xtest::XDriver;

// A modal window a command opens, in the order they open.
struct Modal_Box {
  // A part of its caption or of a message box's text, which tells it is the window meant.
  const char* tells;
  // The key that answers it, or the caption of the button clicked to answer it, "click:" and
  // the caption without its "&".
  const char* answer;
  // For a window on the way to the boxes (a dialog whose command opens them): what answers it
  // in place of the key; the window is not checked.
  std::function<void()> go_on = {};
};

struct Modal_Row {
  const char* name;
  // Gives the command.
  std::function<void()> command;
  // The window the command comes from.
  std::function<QWidget*()> from;
  std::vector<Modal_Box> boxes;
  // Also clicked behind each box, besides the window the command comes from.
  std::function<QWidget*()> also_behind = {};
  // Presses a key in the window that has the keyboard once the last box has closed, and
  // checks that it acted there.
  std::function<void()> key_acts = {};
  // The window that has the keyboard as the command is given, when not the one it comes from:
  // the command then comes from a click in a window that is not active yet.
  std::function<QWidget*()> keyboard_before = {};
  // The window that has the keyboard once the last box has closed, when not the one the
  // command came from: the command closed that window.
  std::function<QWidget*()> keyboard_after = {};
  // A window kept above the others, open behind the boxes once it is shown (null before): each
  // box stands above it all the same, and after a real click on it is still in front with the
  // keyboard.
  std::function<QWidget*()> kept_above = {};
  // Under a window manager: the window a pager activates as the last box closes, before the
  // program has heard where the keyboard went. It keeps the keyboard: the program takes back
  // only the window manager's own choice.
  std::function<QWidget*()> pager_activates = {};
  // When the pager does: as the box goes from the screen, before its loop has ended and it
  // has given the keyboard back; else once the box is seen closed, after that.
  bool pager_as_it_hides = false;
};

// Runs a step once, as the window it watches goes from the screen: once the window has been
// told, as it is told its controls are hidden too, so that whatever the window does as it
// hides comes first.
class On_Hide final : public QObject {
 public:
  On_Hide(QWidget* window, std::function<void()> step) : step_(std::move(step)) {
    QWidget* control = window->findChild<QWidget*>();
    EXPECT_NE(control, nullptr) << "the window has a control";
    if (control != nullptr) control->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Hide && step_) std::exchange(step_, nullptr)();
    return false;
  }

 private:
  std::function<void()> step_;
};

class ModalWindowsOnX : public testing::RetouchOnX {
 protected:
  ~ModalWindowsOnX() override { unsetenv("KORVO_PDF_DIR"); }

  // The modal window open now: a message box or dialog, or a form in a modal showing; null
  // while none is.
  static QWidget* Modal_Window() {
    if (QWidget* box = QApplication::activeModalWidget(); box != nullptr && box->isVisible()) {
      return box;
    }
    for (platform::Form* f : platform::Forms()) {
      if (f->shown_modal() && f->Visible()) return f->window_widget();
    }
    return nullptr;
  }
  static bool Tells(const QWidget* modal, const char* tells) {
    if (modal->windowTitle().contains(tells)) return true;
    const auto* box = qobject_cast<const QMessageBox*>(modal);
    return box != nullptr && box->text().contains(tells);
  }

  static std::string Where_The_Keyboard_Is() {
    const QWidget* active = QApplication::activeWindow();
    const QWidget* focus = QApplication::focusWidget();
    return "the X focus on " + std::to_string(input_focus()) + " (the root window " +
           std::to_string(platform::xtest::root_window()) + "), the active window " +
           (active ? active->windowTitle().toStdString() : "none") + ", the focus on " +
           (focus ? focus->metaObject()->className() : "nothing");
  }

  // A point of `window` that neither the modal window nor `over` covers, in its own pixels.
  static QPoint Uncovered_Point(const QWidget* window, const QWidget* modal, const QWidget* over) {
    const int w = window->width(), h = window->height();
    for (const QPoint at : {QPoint(12, h - 12), QPoint(w - 12, h - 12), QPoint(12, 30),
                            QPoint(w - 12, 30)}) {
      const QPoint screen = window->mapToGlobal(at);
      if (!modal->frameGeometry().contains(screen) &&
          (over == nullptr || !over->frameGeometry().contains(screen))) {
        return at;
      }
    }
    ADD_FAILURE() << "no corner of the window behind is uncovered";
    return {12, h - 12};
  }

  // Checks the box open now: transient for `from`, the keyboard its own, and after a real click
  // on each window behind it still in front with the keyboard; then answers it as a person
  // does and returns the box. The answer is handled by the box's own loop once this has
  // returned, so the box closes and gives the keyboard back with nothing of the test's in
  // between.
  QPointer<QWidget> Check_And_Answer(const Modal_Box& expected, const QPointer<QWidget>& from,
                                     QWidget* also_behind, QWidget* kept_above,
                                     const std::string& shot) {
    // A form's window goes once the form unloads.
    const QPointer<QWidget> modal = Modal_Window();
    EXPECT_TRUE(Tells(modal, expected.tells)) << modal->windowTitle().toStdString();
    const unsigned long box = x_window_of(modal);
    EXPECT_EQ(transient_for(box), x_window_of(from))
        << expected.tells << ": transient for " << transient_for(box)
        << ", the window it came from " << x_window_of(from) << ", the main window "
        << x_window_of(form().window_widget());
    EXPECT_TRUE(eventually("the window to have the keyboard as it opens",
                           [&] { return input_focus() == box; }));
    XDriver::screenshot(shot + "_open");

    for (QWidget* behind : {from.data(), also_behind}) {
      if (behind == nullptr) continue;
      x_.click(behind, Uncovered_Point(behind, modal, behind == from ? kept_above : from.data()));
      // The window manager has done what the click asks of it, and this program has heard of
      // that and done what it does about it.
      if (manager_ != nullptr) {
        EXPECT_TRUE(manager_->sync()) << "openbox did not answer";
      }
      XDriver::catch_up();
      EXPECT_TRUE(eventually("the window in front with the keyboard",
                             [&] {
                               return stands_above(modal, behind) == true && input_focus() == box &&
                                      (behind == from || stands_above(from, behind) == true);
                             }))
          << expected.tells << ", clicked " << x_window_of(behind) << ": stands above: "
          << (stands_above(modal, behind) ? (*stands_above(modal, behind) ? "yes" : "no") : "?")
          << ", focus " << input_focus() << ", the window " << box << ", it came from "
          << x_window_of(from) << "; " << Where_The_Keyboard_Is();
    }
    if (kept_above != nullptr) {
      x_.click(kept_above, Uncovered_Point(kept_above, modal, nullptr));
      if (manager_ != nullptr) {
        EXPECT_TRUE(manager_->sync()) << "openbox did not answer";
      }
      XDriver::catch_up();
      EXPECT_TRUE(eventually("the window in front of the one kept above, with the keyboard",
                             [&] {
                               return stands_above(modal, kept_above) == true &&
                                      input_focus() == box;
                             }))
          << expected.tells << ", kept above " << x_window_of(kept_above) << ": stands above: "
          << (stands_above(modal, kept_above) ? (*stands_above(modal, kept_above) ? "yes" : "no")
                                              : "?")
          << ", focus " << input_focus() << ", the window " << box;
    }
    XDriver::screenshot(shot + "_after_click");

    if (const std::string answer = expected.answer; answer.starts_with("click:")) {
      QAbstractButton* clicked = nullptr;
      for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->text().remove('&').toStdString() == answer.substr(6)) {
          clicked = button;
        }
      }
      EXPECT_NE(clicked, nullptr) << answer;
      if (clicked != nullptr) x_.click_and_go_on(clicked, clicked->rect().center());
    } else {
      x_.key_and_go_on(answer);
    }
    return modal;
  }

  // Waits, from whatever loop runs, for the answered box to close; one that is still open
  // after the driver's patience is a failure and is closed here, so the command and the table
  // go on.
  // `then` runs as soon as the box is seen closed.
  static std::unique_ptr<platform::xtest::When_Ready> Closing(const QPointer<QWidget>& box,
                                                              const char* tells,
                                                              std::function<void()> then = {}) {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(platform::xtest::kPatience_ms);
    return std::make_unique<platform::xtest::When_Ready>(
        [box, deadline] {
          return box == nullptr || !box->isVisible() ||
                 std::chrono::steady_clock::now() >= deadline;
        },
        [box, tells, then] {
          if (box == nullptr || !box->isVisible()) {
            if (then) then();
            return;
          }
          ADD_FAILURE() << tells << ": the answer did not close the window";
          box->close();
        });
  }

  // Gives the row's command and checks each box it opens; `wm` names the case in the
  // screenshots.
  void Run_Row(const Modal_Row& row, const std::string& wm) {
    SCOPED_TRACE(row.name);
    // A window the command closes goes.
    const QPointer<QWidget> from = row.from();
    ASSERT_NE(from, nullptr);
    QWidget* also_behind = row.also_behind ? row.also_behind() : nullptr;
    QWidget* before = row.keyboard_before ? row.keyboard_before() : from.data();
    QWidget* after = row.keyboard_after ? row.keyboard_after() : from.data();
    QWidget* pager_activates =
        manager_ != nullptr && row.pager_activates ? row.pager_activates() : nullptr;
    ASSERT_TRUE(x_.bring_to_front(before));
    // The control that has the keyboard again at the end, when it is the same window's.
    const QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "a control of the window has the keyboard";
    ASSERT_EQ(focus->window(), before);
    if (pager_activates != nullptr) after = pager_activates;
    if (before != after) focus = nullptr;

    std::size_t checked = 0;
    // Each box is checked from its own loop, as soon as it stands at its place.
    std::vector<std::unique_ptr<platform::xtest::When_Ready>> in_the_boxes;
    std::vector<std::unique_ptr<platform::xtest::When_Ready>> closings;
    std::unique_ptr<On_Hide> on_hide;
    for (std::size_t i = 0; i < row.boxes.size(); ++i) {
      in_the_boxes.push_back(std::make_unique<platform::xtest::When_Ready>(
          [&, i] {
            QWidget* modal = Modal_Window();
            return checked == i && modal != nullptr && Tells(modal, row.boxes[i].tells) &&
                   XDriver::wait_placed(modal, 0);
          },
          [&, i] {
            if (row.boxes[i].go_on) {
              row.boxes[i].go_on();
              ++checked;
              return;
            }
            std::function<void()> then;
            if (pager_activates != nullptr && i + 1 == row.boxes.size()) {
              then = [pager_activates] {
                EXPECT_TRUE(XDriver::activate_as_pager(pager_activates))
                    << "the pager's request was not carried out";
              };
              if (row.pager_as_it_hides) {
                on_hide = std::make_unique<On_Hide>(Modal_Window(), std::move(then));
                then = nullptr;
              }
            }
            QWidget* kept_above = row.kept_above ? row.kept_above() : nullptr;
            closings.push_back(Closing(
                Check_And_Answer(
                    row.boxes[i], from, also_behind, kept_above,
                    "modal_" + std::string(row.name) + "_" + std::to_string(i + 1) + "_" + wm),
                row.boxes[i].tells, std::move(then)));
            ++checked;
          }));
    }
    row.command();
    ASSERT_TRUE(eventually("every window to open", [&] { return checked == row.boxes.size(); }))
        << checked << " of " << row.boxes.size() << " opened";
    ASSERT_TRUE(eventually("the last answer to close its window", [&] {
      return closings.empty() || closings.back()->done();
    }));
    if (pager_activates != nullptr) {
      // Whatever the program would take back, it has taken by the time it follows nothing.
      EXPECT_TRUE(eventually("the program to follow no activation",
                             [] { return platform::activation_followed() == nullptr; }));
      XDriver::catch_up();
    }

    EXPECT_TRUE(eventually("the window the keyboard goes back to active with its focus",
                           [&] {
                             const QWidget* now = QApplication::focusWidget();
                             return input_focus() == x_window_of(after) &&
                                    QApplication::activeWindow() == after && now != nullptr &&
                                    (focus != nullptr ? now == focus : now->window() == after);
                           }))
        << Where_The_Keyboard_Is() << "; the window " << x_window_of(after) << " ("
        << after->windowTitle().toStdString() << ")";
    if (also_behind != nullptr && from != nullptr) {
      EXPECT_EQ(stands_above(from, also_behind), true) << "it stays above the window clicked";
    }
    if (row.key_acts) row.key_acts();
  }

  // Delete in the main window discards the selected pictures, all of them; a.jpg is picked and
  // selected again for the rows after.
  void Delete_Key_Acts_In_The_Main_Window() {
    commands_.Select_All();
    x_.key("Delete");
    EXPECT_TRUE(eventually("Delete to discard the selected pictures", [&] {
      return list().Picture_Count == 0;
    })) << Where_The_Keyboard_Is();
    list().Pick_Pictures({{.Pick_Path = Folder() + "a.jpg"}}, true, true);
    ASSERT_TRUE(eventually("the picture picked and selected again", [&] {
      return list().Picture_Count == 1 && list().Selected_Count == 1;
    }));
  }

  // The list of failed moves, while it is shown; null otherwise.
  static platform::Form* Failure_List() {
    for (platform::Form* f : platform::Forms()) {
      if (f->Visible() && f->window_widget() != nullptr &&
          f->window_widget()->windowTitle() == "Korvo move failure for") {
        return f;
      }
    }
    return nullptr;
  }

  // In the Rename dialog open now: the selected a.jpg renamed "b.jpg" with real keys, the
  // dialog closed with a real click on Rename.
  void Rename_To_B() {
    Rename_Describe_Form* dialog = nullptr;
    for (platform::Form* f : platform::Forms()) {
      if (f->shown_modal()) dialog = dynamic_cast<Rename_Describe_Form*>(f);
    }
    ASSERT_NE(dialog, nullptr);
    Rename_Describe_Form& f = *dialog;
    testing::Type_B_Over_A(x_, f);
    QWidget* execute = f.Execute_Command->widget();
    x_.click(execute, execute->rect().center());
  }

  std::vector<Modal_Row> Main_Window_Rows() {
    const auto main = [this] { return form().window_widget(); };
    const auto menu_row = [&](const char* name, const char* menu, const char* array, int index,
                              const char* caption) {
      return Modal_Row{name,
                       [=, this] { ASSERT_TRUE(Choose(menu, array, index)); },
                       main,
                       {{caption, "Escape"}}};
    };
    // A folder named as the picture where the move would put it: the move is refused.
    fs::create_directories(Folder() + "target/a.jpg");
    return {
        menu_row("message_box", "Options_Menu", "Options_Menu_Item", 501, "Korvo"),
        menu_row("question", "File_Menu", "File_Menu_Item", 204, "Delete File Confirm"),
        menu_row("file_chooser", "File_Menu", "File_Menu_Item", 901, "Configuration"),
        menu_row("save_options", "File_Menu", "File_Menu_Item", 205, "Save Options"),
        {"refused_move",
         [this] {
           form().Files().Drop_Files_On_Folder(Folder() + "target", 1, {Folder() + "a.jpg"});
         },
         main,
         {{"Cannot move 'a.jpg'", "Escape"}, {"unable to move 1 of the selected", "Escape"}},
         {},
         [this] { Delete_Key_Acts_In_The_Main_Window(); }},
        // The refused move's failures listed and the list left open, kept above the other
        // windows; the next move, from the main window, asks before overwriting: its question
        // stands over the list.
        {.name = "question_over_a_list_kept_above",
         .command =
             [this] {
               fs::create_directories(Folder() + "other");
               fs::copy_file(Folder() + "a.jpg", Folder() + "other/a.jpg");
               form().Files().Drop_Files_On_Folder(Folder() + "target", 1, {Folder() + "a.jpg"});
               platform::Form* list = Failure_List();
               ASSERT_NE(list, nullptr) << "the list of failed moves shown";
               // In the screen's lower right corner, where it leaves corners of the main
               // window uncovered.
               QWidget* window = list->window_widget();
               const QRect screen = window->screen()->geometry();
               window->move(screen.right() - window->frameGeometry().width(),
                            screen.bottom() - window->frameGeometry().height());
               ASSERT_TRUE(XDriver::wait_placed(window));
               ASSERT_TRUE(x_.bring_to_front(form().window_widget()));
               form().Files().Drop_Files_On_Folder(Folder() + "other", 1, {Folder() + "a.jpg"});
             },
         .from = main,
         .boxes = {{"Cannot move 'a.jpg'", "Escape"},
                   {"unable to move 1 of the selected", "y"},
                   {"Move File Overwrite", "Escape"}},
         .key_acts =
             [this] {
               Delete_Key_Acts_In_The_Main_Window();
               if (platform::Form* list = Failure_List()) list->Unload();
             },
         .kept_above = [] { return Failure_List() ? Failure_List()->window_widget() : nullptr; }},
        {"rename_overwrite",
         [this] {
           fs::copy_file(Folder() + "a.jpg", Folder() + "b.jpg");
           ASSERT_TRUE(Choose("Rename_Menu", "Rename_Menu_Item", 202));
         },
         main,
         {{"Rename", "", [this] { Rename_To_B(); }}, {"Rename File Overwrite", "Escape"}},
         {},
         [this] { Delete_Key_Acts_In_The_Main_Window(); }},
    };
  }

  void Run_Table(const std::string& wm, platform::xtest::WindowManager* manager) {
    manager_ = manager;
    testing::Write_Picture(Folder() + "a.jpg", 480, 360, Image_Type_JPEG, "Photo", "");
    ASSERT_NO_FATAL_FAILURE(Start_And_Pick(1));
    Register_Windows();
    ASSERT_TRUE(x_.bring_to_front(form().window_widget())) << Where_The_Keyboard_Is();
    ASSERT_TRUE(Choose("Select_Menu", "Select_Menu_Item", 102));
    ASSERT_TRUE(eventually("the picture selected", [&] { return list().Selected_Count == 1; }));
    const platform::xtest::Real_Message_Boxes real_boxes;
    for (const Modal_Row& row : Main_Window_Rows()) {
      ASSERT_NO_FATAL_FAILURE(Run_Row(row, wm));
    }
    EXPECT_TRUE(fs::exists(Folder() + "a.jpg")) << "nothing was deleted, moved or renamed";
    EXPECT_TRUE(fs::exists(Folder() + "b.jpg"));
    EXPECT_EQ(list().Picture_Records[1].Full_Path(), Folder() + "a.jpg");

    ASSERT_NO_FATAL_FAILURE(Run_Print_Rows(wm));
    ASSERT_NO_FATAL_FAILURE(Run_Editing_Window_Rows(wm));
  }

  // The print window over the picture, its Print All Pages writing a PDF file.
  void Run_Print_Rows(const std::string& wm) {
    const std::string pdfs = Folder() + "prints";
    setenv("KORVO_PDF_DIR", pdfs.c_str(), 1);
    platform::printer().apply(platform::PrinterSettings{std::string(platform::kPdfPrinterName),
                                                        platform::vbPRORPortrait,
                                                        platform::vbPRPSLetter,
                                                        {}});
    zanButtonPanel& toolbar = *form().Korvo_zanButtonPanel;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    toolbar.Get_Button_Rectangle(18, left, top, right, bottom);
    x_.click(toolbar.surface(), {(left + right) / 2, (top + bottom) / 2});
    auto& print = dynamic_cast<Print_Preview&>(*commands_.Windows().Print_Preview).Form();
    ASSERT_TRUE(
        eventually("the print window shown", [&] { return print.Loaded() && print.Visible(); }));
    const Modal_Row row{"pdf_print",
                        [&] {
                          QMenuBar* bar = print.window_widget()->findChild<QMenuBar*>();
                          platform::Menu* menu = print.find_menu("Print_Menu_Item_Top");
                          platform::Menu* item = print.Menu_Entry("Print_Menu_Item", 702);
                          ASSERT_TRUE(bar != nullptr && menu != nullptr && item != nullptr);
                          QMenu* drop = x_.open_menu(bar, menu->action());
                          ASSERT_NE(drop, nullptr);
                          x_.choose(drop, item->action());
                        },
                        [&] { return print.window_widget(); },
                        {{"Save Print Output As", "Return"}, {"The print was written", "Escape"}},
                        {},
                        [&] {
                          // Tab takes the focus on to the window's next control.
                          const QWidget* focus = QApplication::focusWidget();
                          x_.key("Tab");
                          EXPECT_TRUE(eventually("Tab to move the focus in the print window", [&] {
                            return QApplication::focusWidget() != focus &&
                                   QApplication::focusWidget() != nullptr &&
                                   QApplication::focusWidget()->window() == print.window_widget();
                          }));
                        }};
    ASSERT_NO_FATAL_FAILURE(Run_Row(row, wm));
    EXPECT_TRUE(fs::exists(pdfs)) << "the PDF file written";
    print.Unload();
  }

  Adjust_Form& Adjust() { return dynamic_cast<Adjust_Form&>(*commands_.Windows().Adjust); }
  Wand_Form& Wand() { return *dynamic_cast<Wand_Window_Entry&>(*commands_.Windows().Wand).Window(); }

  // Opens an editing window from the main window's Edit menu on b.jpg and c.jpg and stands it
  // in the screen's lower right corner, where its buttons stand below Retouch and it leaves
  // the main window's left side uncovered.
  void Open_Editing_Window(int edit_item, const char* array, int item,
                           const std::function<Editing_Window_Frame*()>& opened) {
    ASSERT_TRUE(x_.bring_to_front(form().window_widget()));
    Select_Only({2, 3});
    ASSERT_TRUE(Choose("Edit_Menu", "Edit_Menu_Item", edit_item, array, item));
    ASSERT_TRUE(eventually("the window open", [&] {
      const Editing_Window_Frame* window = opened();
      return window != nullptr && window->Loaded() && window->Visible();
    }));
    QWidget* widget = opened()->window_widget();
    const QRect screen = widget->screen()->geometry();
    widget->move(std::max(0, screen.right() - widget->frameGeometry().width()),
                 std::max(0, screen.bottom() - widget->frameGeometry().height()));
    ASSERT_TRUE(XDriver::wait_placed(widget));
  }

  // Page Down shows the next picture in an editing window.
  void Page_Down_Acts_In(Editing_Window_Frame& window) {
    const std::int32_t shown = window.Picture_Index();
    x_.key("Page_Down");
    EXPECT_TRUE(eventually("Page Down to show the next picture", [&] {
      return window.Picture_Index() != shown;
    })) << Where_The_Keyboard_Is();
  }

  // Selects the pictures at these places of the main window's list, and only them.
  void Select_Only(std::initializer_list<std::int32_t> places) {
    commands_.Select_None();
    for (const std::int32_t place : places) {
      list().Set_Index_Selected(place, true);
      form().Draw_Thumbnail_Frame(place, true);
    }
    form().Update_Picture_Status();
    ASSERT_EQ(list().Selected_Count, static_cast<std::int32_t>(places.size()));
  }

  // Space shows the original in place of the edited picture, or back, in an editing window.
  void Space_Acts_In(Editing_Window_Frame& window) {
    zanButtonPanel& preview = *window.Preview_zanButtonPanel;
    const std::int32_t shown = preview.Get_Selected_Button_ID();
    x_.key("space");
    EXPECT_TRUE(eventually("Space to switch the picture shown", [&] {
      return preview.Get_Selected_Button_ID() != shown;
    })) << Where_The_Keyboard_Is();
  }

  // The editing windows over both pictures, each beside the main window: a box of each opened
  // from it with a click on the main window behind, a box from a click in an editing window
  // while another had the keyboard, and the windows closed through their questions and while
  // the main window had the keyboard.
  void Run_Editing_Window_Rows(const std::string& wm) {
    ASSERT_TRUE(x_.bring_to_front(form().window_widget()));
    testing::Write_Picture(Folder() + "c.jpg", 480, 360, Image_Type_JPEG, "Photo", "");
    list().Pick_Pictures({{.Pick_Path = Folder() + "b.jpg"}, {.Pick_Path = Folder() + "c.jpg"}},
                         true, true);
    ASSERT_TRUE(eventually("three pictures picked", [&] { return list().Picture_Count == 3; }));
    // A window holds the pictures it opens on: Retouch a.jpg, the others b.jpg and c.jpg.
    Select_Only({1});
    ASSERT_TRUE(Choose("Edit_Menu", "Edit_Menu_Item", 101, "Retouch_Menu_Item", 101));
    ASSERT_TRUE(eventually("the Retouch window open",
                           [&] { return window().Loaded() && window().Visible(); }));
    // The main window stands out beside Retouch, which would cover it.
    QWidget* main = form().window_widget();
    const QRect retouch = window().window_widget()->frameGeometry();
    main->move(std::max(0, retouch.left() - main->frameGeometry().width() / 2),
               main->geometry().top());
    ASSERT_TRUE(XDriver::wait_placed(main));
    // The click that gives the command gives its panel the focus, as it is before the click.
    zanButtonPanel& panel = *window().Save_Undo_zanButtonPanel;
    ASSERT_TRUE(x_.bring_to_front(window().window_widget()));
    panel.SetFocus();
    ASSERT_TRUE(eventually("the panel focused", [&] {
      const QWidget* focus = QApplication::focusWidget();
      return focus != nullptr && (focus == panel.widget() || panel.widget()->isAncestorOf(focus));
    }));
    const auto retouch_window = [this] { return window().window_widget(); };
    const auto main_window = [this] { return form().window_widget(); };
    ASSERT_NO_FATAL_FAILURE(Run_Row({"retouch_save_as",
                                     [&] { Click_Button(panel, 4); },
                                     retouch_window,
                                     {{"Save As", "Escape"}},
                                     main_window,
                                     [this] { Space_Acts_In(window()); }},
                                    wm));

    // Adjust beside it on Gamma, the picture's grey point taken from a click: adjusted.
    ASSERT_NO_FATAL_FAILURE(Open_Editing_Window(102, "Adjust_Menu_Item", 102, [this] {
      return dynamic_cast<Adjust_Form*>(commands_.Windows().Adjust);
    }));
    auto& gamma = *dynamic_cast<Gamma_Function*>(Adjust().Functions().Function(2));
    ASSERT_TRUE(x_.bring_to_front(Adjust().window_widget()));
    x_.click(gamma.Gamma_Gray_Point_Option->button(), QPoint(6, 10));
    QWidget* view = Adjust().Preview_zanZoom->surface();
    x_.click(view, view->rect().center());
    ASSERT_TRUE(eventually("the picture adjusted",
                           [&] { return Adjust().Held_Pictures().Picture_Is_Modified(); }));
    const auto adjust_window = [this] { return Adjust().window_widget(); };
    // Exit clicked in Adjust while Retouch has the keyboard: the question is Adjust's.
    ASSERT_NO_FATAL_FAILURE(Run_Row({"adjust_exit_while_retouch_had_the_keyboard",
                                     [this] { Click_Button(*Adjust().Navigate_zanButtonPanel, 1); },
                                     adjust_window,
                                     {{"abandon adjustments", "Escape"}},
                                     {},
                                     [this] { Space_Acts_In(Adjust()); },
                                     retouch_window},
                                    wm));
    ASSERT_NO_FATAL_FAILURE(Run_Row({"adjust_commit_question",
                                     [this] { Click_Button(*Adjust().Navigate_zanButtonPanel, 3); },
                                     adjust_window,
                                     {{"Commit Adjustments", "click:Cancel"}},
                                     main_window,
                                     [this] { Space_Acts_In(Adjust()); }},
                                    wm));
    // The commit question closes and at once a pager activates Retouch, as the question goes
    // from the screen or once it has gone: Retouch keeps the keyboard. Without a window
    // manager there is no pager.
    for (const bool as_it_hides : {true, false}) {
      if (manager_ == nullptr) break;
      ASSERT_NO_FATAL_FAILURE(Run_Row(
          {.name = as_it_hides ? "pager_activates_another_window_as_a_box_hides"
                               : "pager_activates_another_window_once_a_box_closed",
           .command = [this] { Click_Button(*Adjust().Navigate_zanButtonPanel, 3); },
           .from = adjust_window,
           .boxes = {{"Commit Adjustments", "click:Cancel"}},
           .key_acts = [this] { Space_Acts_In(window()); },
           .pager_activates = retouch_window,
           .pager_as_it_hides = as_it_hides},
          wm));
    }
    // Adjust closed through its question: the keyboard goes to Retouch, used before it.
    ASSERT_NO_FATAL_FAILURE(Run_Row({"adjust_closed_through_its_question",
                                     [this] { Click_Button(*Adjust().Navigate_zanButtonPanel, 1); },
                                     adjust_window,
                                     {{"abandon adjustments", "y"}},
                                     {},
                                     [this] { Space_Acts_In(window()); },
                                     {},
                                     retouch_window},
                                    wm));

    ASSERT_NO_FATAL_FAILURE(Open_Editing_Window(103, "Wand_Menu_Item", 102, [this] {
      auto* entry = dynamic_cast<Wand_Window_Entry*>(commands_.Windows().Wand);
      return entry != nullptr ? static_cast<Editing_Window_Frame*>(entry->Window()) : nullptr;
    }));
    const auto wand_window = [this] { return Wand().window_widget(); };
    ASSERT_TRUE(x_.bring_to_front(Wand().window_widget()));
    Wand().saving.Save_Undo_zanButtonPanel->SetFocus();
    ASSERT_NO_FATAL_FAILURE(Run_Row({"wand_save_as",
                                     [this] { Click_Button(*Wand().saving.Save_Undo_zanButtonPanel, 4); },
                                     wand_window,
                                     {{"Save As", "Escape"}},
                                     main_window,
                                     [this] { Page_Down_Acts_In(Wand()); }},
                                    wm));
    // Exit clicked in the Wand while the main window has the keyboard: the main window keeps it.
    ASSERT_NO_FATAL_FAILURE(Run_Row({"wand_exit_while_the_main_window_had_the_keyboard",
                                     [this] { Click_Button(*Wand().Navigate_zanButtonPanel, 1); },
                                     wand_window,
                                     {},
                                     {},
                                     {},
                                     main_window,
                                     main_window},
                                    wm));

    // Retouch with a stroke, closed through its question: the main window has the keyboard,
    // and Delete acts there.
    ASSERT_NO_FATAL_FAILURE(Run_Row({"retouch_closed_through_its_question",
                                     [this] {
                                       QWidget* surface = window().Preview_zanZoom->surface();
                                       const QPoint middle = surface->rect().center();
                                       x_.drag(surface, middle - QPoint(40, 0), middle + QPoint(40, 10));
                                       ASSERT_TRUE(eventually("a stroke made", [&] {
                                         return window().Picture_Is_Modified();
                                       }));
                                       Click_Button(*window().Navigate_zanButtonPanel, 1);
                                     },
                                     retouch_window,
                                     {{"abandon edits", "click:Yes"}},
                                     {},
                                     [this] { Delete_Key_Acts_In_The_Main_Window(); },
                                     {},
                                     main_window},
                                    wm));
  }

  platform::xtest::WindowManager* manager_ = nullptr;
};

TEST_F(ModalWindowsOnX, EachStaysInFrontAndGivesTheKeyboardBackWithoutAWindowManager) {
  KORVO_REQUIRE_X();
  ASSERT_FALSE(platform::xtest::window_manager_running());
  Run_Table("no_wm", nullptr);
}

TEST_F(ModalWindowsOnX, EachStaysInFrontAndGivesTheKeyboardBackUnderAWindowManager) {
  KORVO_REQUIRE_X();
  platform::xtest::WindowManager manager;
  ASSERT_TRUE(manager.running()) << "openbox did not start";
  Run_Table("openbox", &manager);
}

}  // namespace
}  // namespace korvo
