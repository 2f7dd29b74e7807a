#include "platform/forms/prompts.h"

#include <map>

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFont>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include "platform/forms/control_widgets.h"
#include "platform/forms/detail.h"
#include "platform/forms/modal_owner.h"

namespace platform {

using forms_detail::caption_text;
using forms_detail::qstr;
using forms_detail::utf8;

FormsPrompter& forms_prompter() {
  if (auto* p = dynamic_cast<FormsPrompter*>(&prompter())) return *p;
  return qt_prompter();
}

QtPrompter& qt_prompter() {
  static QtPrompter instance;
  return instance;
}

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

QWidget* active_window() { return QApplication::activeWindow(); }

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

}  // namespace

int QtPrompter::msg_box(std::string_view prompt, int style, std::string_view title) {
  const ModalOwner owner;
  QMessageBox box(owner.window());
  box.setWindowTitle(qstr(title));
  box.setText(caption_text(prompt));
  switch (style & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
  }
  std::map<QAbstractButton*, int> results;
  const int default_answer = default_msgbox_answer(style);
  for (int result : msgbox_buttons(style)) {
    // The layer's own buttons, which show the focus as the windows' buttons do.
    QPushButton* b = new forms_detail::WholeButton<QPushButton>(button_text(result));
    box.addButton(b, button_role(result));
    results[b] = result;
    if (result == default_answer) box.setDefaultButton(b);
    if (result == vbCancel || (result == vbOK && msgbox_buttons(style).size() == 1)) {
      box.setEscapeButton(b);
    }
  }
  owner.place_over(box);
  box.exec();
  const auto it = results.find(box.clickedButton());
  if (it != results.end()) return it->second;
  return msgbox_buttons(style).size() == 1 ? vbOK : vbCancel;
}

std::string QtPrompter::input_box(std::string_view prompt, std::string_view title,
                                  std::string_view default_text) {
  const ModalOwner owner;
  QInputDialog dialog(owner.window());
  dialog.setWindowTitle(qstr(title));
  dialog.setLabelText(caption_text(prompt));
  dialog.setTextValue(qstr(default_text));
  owner.place_over(dialog);
  return dialog.exec() == QDialog::Accepted ? utf8(dialog.textValue()) : std::string();
}

POINT popup_top_left(const PopupRequest& request, int menu_width) {
  POINT at = request.screen_position;
  if (request.center_horizontally) at.x -= menu_width / 2;
  return at;
}

const PopupItem* QtPrompter::popup(const PopupRequest& request) {
  QMenu menu(active_window());
  std::map<QAction*, const PopupItem*> chosen;
  add_items(menu, request.items, chosen);
  const POINT at = popup_top_left(request, menu.sizeHint().width());
  QAction* action = menu.exec(QPoint(at.x, at.y));
  const auto it = chosen.find(action);
  return it == chosen.end() ? nullptr : it->second;
}

}  // namespace platform
