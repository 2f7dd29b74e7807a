// The print window's dialog for the file a print to the PDF printer writes ("Save Print Output
// As"), shown as the program shows it over the real main window while Retouch holds a.tif:
// everything its list offers a person who tries to change the disk there (the context menu's
// Delete and Rename, the Delete key, the edit key with a new name typed, New Folder) on the
// folder that holds the held picture and on a free picture changes nothing, and a box that
// asks for a confirmation is answered Yes, as by a person set on it. Choosing a name is all the
// dialog is for.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <gtest/gtest.h>

#include "main_window/testing/change_during_box.h"
#include "platform/core/file_identity.h"
#include "platform/forms/printer.h"
#include "platform/forms/prompts.h"
#include "platform/forms/testing/test_support.h"
#include "print/print_preview.h"
#include "program/tests/replaced_file_fixture.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// True once pred holds, the event loop turning meanwhile; false after five seconds.
bool Turn_Until(const std::function<bool()>& pred) {
  const QDeadlineTimer deadline(5000);
  while (!pred()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// A person in the dialog, set on changing the disk: on each entry, the context menu's Rename
// (a new name typed) and its Delete, the Delete key, and the edit key (a new name typed), the
// disk looked at after each. Each act runs from a timer of its own, so that the boxes and menus
// it opens (each a loop of its own) are answered from this one's.
class Person_In_Dialog {
 public:
  Person_In_Dialog(std::vector<std::string> entries,
                   std::function<std::vector<std::string>()> disk)
      : entries_(std::move(entries)), disk_(std::move(disk)) {
    QObject::connect(&watch_, &QTimer::timeout, [this] { Look(); });
    watch_.start(20);
  }

  bool saw_dialog = false;
  bool tried_every_entry = false;
  // The enabled entries of every context menu the dialog showed, with the entry it was for.
  std::set<std::string> offered;
  // The acts after which the disk was not as before them, with the entry each was tried on.
  std::vector<std::string> changed_by;
  bool new_folder_button_usable = false;

 private:
  void Look() {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      if (box != answered_box_) {
        answered_box_ = box;
        QTimer::singleShot(0, [box = QPointer<QMessageBox>(box)] {
          if (!box) return;
          QAbstractButton* yes = box->button(QMessageBox::Yes);
          if (yes == nullptr) yes = box->button(QMessageBox::Ok);
          if (yes != nullptr) yes->click();
        });
      }
      return;
    }
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      if (menu != used_menu_) {
        used_menu_ = menu;
        QTimer::singleShot(0, [this, menu = QPointer<QMenu>(menu)] { Use_Menu(menu); });
      }
      return;
    }
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || saw_dialog ||
        dialog->windowTitle() != QStringLiteral("Save Print Output As")) {
      return;
    }
    saw_dialog = true;
    QTimer::singleShot(0, [this, dialog = QPointer<QFileDialog>(dialog)] {
      if (!dialog) return;
      tried_every_entry = true;
      for (const std::string& entry : entries_) tried_every_entry &= Try(*dialog, entry);
      if (auto* button = dialog->findChild<QWidget*>(QStringLiteral("newFolderButton"))) {
        new_folder_button_usable = button->isVisible() && button->isEnabled();
      }
      dialog->reject();
    });
  }

  // Every entry of the menu that may be chosen is noted; the one the act is after is chosen, as
  // far as a person can choose it.
  void Use_Menu(const QPointer<QMenu>& menu) {
    if (!menu) return;
    QPointer<QAction> chosen;
    for (QAction* action : menu->actions()) {
      const QString name = action->text().remove('&');
      if (action->isEnabled() && !name.isEmpty()) {
        offered.insert(trying_ + ": " + name.toStdString());
      }
      if (name == choose_) chosen = action;
    }
    if (chosen && chosen->isEnabled()) chosen->trigger();
    if (menu) menu->close();
  }

  // The view the dialog shows its entries in.
  static QAbstractItemView* View(QFileDialog& dialog) {
    for (auto* view : dialog.findChildren<QAbstractItemView*>()) {
      const QString name = view->objectName();
      if ((name == QStringLiteral("treeView") || name == QStringLiteral("listView")) &&
          view->isVisible()) {
        return view;
      }
    }
    return nullptr;
  }

  // The entry at path shown and made current in the dialog's view; nothing once it is gone.
  static QModelIndex Show(QFileDialog& dialog, const std::string& path) {
    dialog.setDirectory(QString::fromStdString(fs::path(path).parent_path().string()));
    QModelIndex index;
    QAbstractItemView* view = nullptr;
    Turn_Until([&] {
      view = View(dialog);
      auto* model = view ? qobject_cast<QFileSystemModel*>(view->model()) : nullptr;
      index = model ? model->index(QString::fromStdString(path)) : QModelIndex();
      return index.isValid() && !view->visualRect(index).isEmpty();
    });
    if (!index.isValid() || view == nullptr) return {};
    view->setFocus();
    view->setCurrentIndex(index);
    return index;
  }

  // A new name typed into the editor of an entry, where one opened, and Return; the view takes
  // the name once its editor has closed.
  static void Type_New_Name(QAbstractItemView& view) {
    for (auto* editor : view.viewport()->findChildren<QLineEdit*>()) {
      if (!editor->isVisible()) continue;
      editor->setText(QStringLiteral("renamed"));
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      platform::test::send_as_window_system(editor, press);
      const QPointer<QLineEdit> open(editor);
      EXPECT_TRUE(Turn_Until([&] { return !open || !open->isVisible(); }))
          << "the new name was not taken";
      return;
    }
  }

  void Context_Menu(QAbstractItemView& view, const QModelIndex& index, const QString& choose) {
    choose_ = choose;
    const QPoint at = view.visualRect(index).center();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
    platform::test::send_as_window_system(view.viewport(), menu);
  }

  // Each act on the entry at path while it is there. False when it could not be shown at all.
  bool Try(QFileDialog& dialog, const std::string& path) {
    trying_ = fs::path(path).filename().string();
    using Act = std::function<void(QFileDialog&, QAbstractItemView&, const QModelIndex&)>;
    const std::pair<const char*, Act> acts[] = {
        {"the context menu's Rename",
         [this](QFileDialog&, QAbstractItemView& view, const QModelIndex& index) {
           Context_Menu(view, index, QStringLiteral("Rename"));
           Type_New_Name(view);
         }},
        {"the context menu's Delete",
         [this](QFileDialog&, QAbstractItemView& view, const QModelIndex& index) {
           Context_Menu(view, index, QStringLiteral("Delete"));
         }},
        {"the Delete key",
         [](QFileDialog& dialog, QAbstractItemView& view, const QModelIndex&) {
           // Every binding of the key in the dialog, as the key pressed there activates it.
           for (QShortcut* shortcut : dialog.findChildren<QShortcut*>()) {
             if (shortcut->key() == QKeySequence(QKeySequence::Delete) && shortcut->isEnabled()) {
               QMetaObject::invokeMethod(shortcut, "activated");
             }
           }
           QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
           platform::test::send_as_window_system(&view, press);
         }},
        {"the edit key",
         [](QFileDialog&, QAbstractItemView& view, const QModelIndex&) {
           QKeyEvent press(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
           platform::test::send_as_window_system(&view, press);
           Type_New_Name(view);
         }},
    };
    bool shown = false;
    for (const auto& [what, act] : acts) {
      const QModelIndex index = Show(dialog, path);
      if (!index.isValid()) break;
      shown = true;
      const std::vector<std::string> before = disk_();
      act(dialog, *View(dialog), index);
      if (disk_() != before) changed_by.push_back(trying_ + ": " + what);
    }
    return shown;
  }

  std::vector<std::string> entries_;
  std::function<std::vector<std::string>()> disk_;
  std::string trying_;
  QString choose_;
  QTimer watch_;
  QPointer<QMessageBox> answered_box_;
  QPointer<QMenu> used_menu_;
};

// The names in top, and every entry under pictures (a folder in it) with the file it holds and
// that file's size: what the dialog could change.
std::vector<std::string> Disk_Of(const std::string& top, const std::string& pictures) {
  std::vector<std::string> disk;
  for (const auto& entry : fs::directory_iterator(top)) {
    disk.push_back(entry.path().filename().string());
  }
  if (fs::is_directory(pictures)) {
    for (const auto& entry : fs::recursive_directory_iterator(pictures)) {
      const auto key = platform::File_Key_Of(entry.path().string());
      disk.push_back(fs::relative(entry.path(), top).string() + " " +
                     (key ? std::to_string(key->inode) : "-") + " " +
                     (entry.is_regular_file() ? std::to_string(entry.file_size()) : "folder"));
    }
  }
  std::sort(disk.begin(), disk.end());
  return disk;
}

class PrintFileDialog : public ReplacedFileSaving {
 protected:
  PrintFileDialog() {
    platform::printer().apply(platform::PrinterSettings{std::string(platform::kPdfPrinterName),
                                                        platform::vbPRORPortrait,
                                                        platform::vbPRPSLetter, {}});
  }
  Print_Preview& Preview() {
    return dynamic_cast<Print_Preview&>(*commands_.Windows().Print_Preview);
  }
};

TEST_F(PrintFileDialog, NothingTriedInTheDialogChangesTheDisk) {
  const std::string free = Folder() + "c.tif";
  Write_Picture(free, 48, 36, Image_Type_TIFF, "", "");
  const Window& retouch = Windows().front();
  retouch.open(*this);
  ASSERT_TRUE(list().Test_Picture_Locked(1)) << "Retouch holds no picture";
  // The print window prints b.tif, the picture no window holds yet.
  Select({2});
  Button(18);
  ASSERT_TRUE(Preview().Form().Loaded());

  const std::string pictures = fs::path(Folder()).parent_path().string();
  const std::string top = fs::path(pictures).parent_path().string();
  const std::vector<std::string> before = Disk_Of(top, pictures);
  const auto held = platform::File_Key_Of(A());
  {
    // The script answers the boxes, and the PDF printer's question is the real dialog's.
    Passing_Prompter boxes(platform::forms_prompter());
    Person_In_Dialog person({pictures, free}, [&] { return Disk_Of(top, pictures); });
    Preview().Form().Menu_Entry("Print_Menu_Item", 702)->Click(702);
    ASSERT_TRUE(person.saw_dialog) << "the dialog was not shown";
    EXPECT_TRUE(person.tried_every_entry) << "an entry was not listed";
    EXPECT_EQ(person.changed_by, std::vector<std::string>{});
    EXPECT_EQ(person.offered,
              (std::set<std::string>{"c.tif: Show hidden files", "saving: Show hidden files"}));
    EXPECT_FALSE(person.new_folder_button_usable);
  }
  EXPECT_EQ(Disk_Of(top, pictures), before) << "the dialog changed the disk";
  EXPECT_EQ(platform::File_Key_Of(A()), held) << "the held picture is another file";

  EXPECT_TRUE(Preview().Close_Window());
  retouch.close(*this);
}

}  // namespace
}  // namespace korvo
