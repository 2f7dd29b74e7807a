/*
 * Answers the program's questions with Qt boxes and menus, each run in a nested event loop over an
 * owner window. Message and input boxes are built inside run_until_answered, whose callback gives
 * nullopt when the owner window took the box away, so the question is put again; a popup in that
 * case counts as dismissed. The callbacks share one rule: after exec, the Owned_Modal is asked
 * whether its widget still exists before anything is read from it. Menu choices travel as pointers
 * into the caller's PopupRequest, which therefore has to outlive the returned item.
 */
#include "platform/forms/prompts.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFont>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "platform/forms/app_objects.h"
#include "platform/forms/control_widgets.h"
#include "platform/forms/detail.h"
#include "platform/forms/modal_owner.h"

namespace platform {

using forms_detail::caption_text;
using forms_detail::qstr;
using forms_detail::utf8;

// The installed prompter need not implement FormsPrompter: the cast then fails and the Qt prompter
// answers popups and modal forms, while the installed one keeps the message and input boxes.
FormsPrompter& forms_prompter() {
  if (auto* p = dynamic_cast<FormsPrompter*>(&prompter())) return *p;
  return qt_prompter();
}

QtPrompter& qt_prompter() {
  static QtPrompter instance;
  return instance;
}

// An item with children is never returned itself, even when its own id matches. A disabled submenu
// hides its whole subtree, so an enabled item with id 5 below it is not found there, and the
// search goes on with the next sibling. With duplicate ids the first choosable one in menu order
// wins.
const PopupItem* find_popup_item(const std::vector<PopupItem>& items, int id) {
  for (const PopupItem& item : items) {
    if (item.separator) continue;
    if (!item.children.empty()) {
      if (item.enabled) {
        if (const PopupItem* found = find_popup_item(item.children, id)) return found;
      }
      continue;
    }
    if (item.enabled && item.id == id) return &item;
  }
  return nullptr;
}

namespace {

QString button_text(int result) {
  switch (result) {
    case vbOK: return QStringLiteral("OK");
    case vbCancel: return QStringLiteral("Cancel");
    case vbAbort: return QStringLiteral("&Abort");
    case vbRetry: return QStringLiteral("&Retry");
    case vbIgnore: return QStringLiteral("&Ignore");
    case vbYes: return QStringLiteral("&Yes");
    case vbNo: return QStringLiteral("&No");
    default: return QStringLiteral("OK");
  }
}

// The role decides how Qt arranges the button and what it means to the dialog, not the result:
// msg_box finds the answer by the button pointer. vbIgnore falls to the default and becomes an
// ActionRole.
QMessageBox::ButtonRole button_role(int result) {
  switch (result) {
    case vbOK:
    case vbYes:
    case vbRetry: return QMessageBox::AcceptRole;
    case vbCancel:
    case vbAbort: return QMessageBox::RejectRole;
    case vbNo: return QMessageBox::NoRole;
    default: return QMessageBox::ActionRole;
  }
}

// Fills chosen with the leaf items only, so separators and submenu entries can never be taken for
// an answer. The stored pointers lead into items, which must stay unchanged while the map is in
// use.
void add_items(QMenu& menu, const std::vector<PopupItem>& items,
               std::map<QAction*, const PopupItem*>& chosen) {
  for (const PopupItem& item : items) {
    if (item.separator) {
      menu.addSeparator();
      continue;
    }
    if (!item.children.empty()) {
      QMenu* sub = menu.addMenu(caption_text(item.caption));
      sub->setEnabled(item.enabled);
      add_items(*sub, item.children, chosen);
      continue;
    }
    QAction* action = menu.addAction(caption_text(item.caption));
    action->setEnabled(item.enabled);
    action->setCheckable(item.checked);
    action->setChecked(item.checked);
    if (item.is_default) {
      QFont f = action->font();
      f.setBold(true);
      action->setFont(f);
    }
    chosen[action] = &item;
  }
}

// One edge of a placed box: the given twips as pixels from the screen's edge, else where the
// box stands centred over its owner; then kept on the available part of the screen.
int placed_edge(const std::optional<double>& twips, int screen_start, int owner_start,
                int owner_length, int box_length, int available_start, int available_length,
                int twips_per_pixel) {
  // Without twips the box is centred by whole-number division: an owner at 100, 800 long, and a
  // box of 300 give 100 + 500 / 2 = 350. Given twips replace that: 1440 at 15 per pixel is 96
  // pixels from the screen's edge.
  double at = owner_start + (owner_length - box_length) / 2;
  if (twips) at = screen_start + *twips / twips_per_pixel;
  // The last start at which the box still fits. A box longer than the available part gives 0 here,
  // so it is held at the start and overhangs at the far end.
  const int last = available_start + std::max(0, available_length - box_length);
  // Written so that a value that is no number stands at the start.
  if (!(at >= available_start)) return available_start;
  return at > last ? last : static_cast<int>(std::nearbyint(at));
}

// The top left corner of an input box of that (outer) size placed as `place` says.
QPoint input_box_top_left(const InputBoxPlace& place, QSize box, const QRect& screen,
                          const QRect& available, const QRect& owner, int twips_per_pixel) {
  // Keeps the division in placed_edge from dividing by zero.
  const int tpp = std::max(1, twips_per_pixel);
  return QPoint(placed_edge(place.left, screen.left(), owner.left(), owner.width(), box.width(),
                            available.left(), available.width(), tpp),
                placed_edge(place.top, screen.top(), owner.top(), owner.height(), box.height(),
                            available.top(), available.height(), tpp));
}

}  // namespace

int QtPrompter::msg_box(std::string_view prompt, int style, std::string_view title) {
  return run_until_answered<int>([&](const ModalOwner& owner) -> std::optional<int> {
    const Owned_Modal<QMessageBox> held(owner.window());
    QMessageBox& box = *held.get();
    box.setWindowTitle(forms_detail::title_text(title));
    // What a box says comes from the program's texts, names and paths alike: shown as it is,
    // never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(caption_text(prompt));
    // The icon sits in bits 4 to 6 of the style, apart from the button set below it: 0x34 holds
    // 0x30, vbExclamation, and 4, the Yes and No buttons.
    switch (style & 0x70) {
      case vbCritical: box.setIcon(QMessageBox::Critical); break;
      case vbQuestion: box.setIcon(QMessageBox::Question); break;
      case vbExclamation: box.setIcon(QMessageBox::Warning); break;
      case vbInformation: box.setIcon(QMessageBox::Information); break;
      default: box.setIcon(QMessageBox::NoIcon); break;
    }
    // Links each button back to its result, since exec's own return value is not the VB answer for
    // buttons added this way.
    std::map<QAbstractButton*, int> results;
    const int default_answer = default_msgbox_answer(style);
    for (int result : msgbox_buttons(style)) {
      // The layer's own buttons, which show the focus as the windows' buttons do.
      QPushButton* b = new forms_detail::WholeButton<QPushButton>(button_text(result));
      box.addButton(b, button_role(result));
      results[b] = result;
      if (result == default_answer) box.setDefaultButton(b);
      // Esc and the title bar's close act as Cancel where there is one, and as OK in a box that
      // has only OK.
      if (result == vbCancel || (result == vbOK && msgbox_buttons(style).size() == 1)) {
        box.setEscapeButton(b);
      }
    }
    owner.place_over(box);
    box.exec();
    // Must come before box is touched again: when the owner took the widget along, the reference
    // is dangling.
    if (held.get() == nullptr) return std::nullopt;
    const auto it = results.find(box.clickedButton());
    if (it != results.end()) return it->second;
    // Reached when no known button was clicked: a lone button can only mean OK, everything else
    // counts as Cancel.
    return msgbox_buttons(style).size() == 1 ? vbOK : vbCancel;
  });
}

std::string QtPrompter::input_box(std::string_view prompt, std::string_view title,
                                  std::string_view default_text) {
  return placed_input_box(prompt, title, default_text, {});
}

std::string QtPrompter::placed_input_box(std::string_view prompt, std::string_view title,
                                         std::string_view default_text,
                                         const InputBoxPlace& place) {
  return run_until_answered<std::string>([&](const ModalOwner& owner)
                                             -> std::optional<std::string> {
    const Owned_Modal<QInputDialog> held(owner.window());
    QInputDialog& dialog = *held.get();
    dialog.setWindowTitle(forms_detail::title_text(title));
    // The prompt names folders and files: it marks no access key ("&&" is one "&" beside the
    // text field the label is the buddy of) and is no markup.
    dialog.setLabelText(caption_text(prompt).replace(QChar('&'), QStringLiteral("&&")));
    if (auto* label = dialog.findChild<QLabel*>()) label->setTextFormat(Qt::PlainText);
    dialog.setTextValue(qstr(default_text));
    owner.place_over(dialog);
    // One given edge is enough to come here; the other, left empty, is centred over the owner by
    // placed_edge.
    if (place.left || place.top) {
      // Settles the dialog's size first, because both the centring and the clamping work from it.
      dialog.adjustSize();
      const QScreen* screen = QGuiApplication::primaryScreen();
      const QWidget* over = owner.window();
      const QRect whole = screen != nullptr ? screen->geometry() : QRect();
      const QRect available = screen != nullptr ? screen->availableGeometry() : whole;
      dialog.move(input_box_top_left(place, dialog.frameGeometry().size(), whole, available,
                                     over != nullptr ? over->frameGeometry() : available,
                                     Screen::TwipsPerPixelX()));
    }
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // A vanished dialog gives nullopt and is asked again, while Cancel is a real answer. Cancel
    // returns an empty string, which the caller cannot tell from OK on an empty field.
    if (held.get() == nullptr) return std::nullopt;
    return accepted ? utf8(dialog.textValue()) : std::string();
  });
}

// Only x is shifted, and the half is rounded down: x 400 with a menu 121 wide starts at 340.
POINT popup_top_left(const PopupRequest& request, int menu_width) {
  POINT at = request.screen_position;
  if (request.center_horizontally) at.x -= menu_width / 2;
  return at;
}

const PopupItem* QtPrompter::popup(const PopupRequest& request) {
  // A menu its window takes along as it goes was dismissed: nothing was chosen.
  const Owned_Modal<QMenu> held(window_to_stand_over());
  QMenu& menu = *held.get();
  std::map<QAction*, const PopupItem*> chosen;
  add_items(menu, request.items, chosen);
  // The menu is not shown yet, so its width is taken from the size hint, after the items have been
  // added.
  const POINT at = popup_top_left(request, menu.sizeHint().width());
  QAction* action = menu.exec(QPoint(at.x, at.y));
  if (held.get() == nullptr) return nullptr;
  // A dismissed menu makes exec return a null action, which is not in the map and so gives null.
  const auto it = chosen.find(action);
  return it == chosen.end() ? nullptr : it->second;
}

}  // namespace platform
