/*
 * Joins the program's controls to the Qt widgets that show them. A constructor makes the widget,
 * connects its signals and hands it to attach_widget; the plain input controls also get a
 * ControlFilter that turns mouse, key and focus events into control events. A value set by the
 * program is checked, written to the widget with its signals blocked, stored, and announced by
 * raising the event by hand. A user's action arrives through a Qt signal and updates the same
 * member. Frame and PictureBox are containers too and take input through routing overrides, while
 * Label has no widget and is painted into its container.
 */
#include "platform/forms/controls.h"

#include <algorithm>
#include <cmath>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>

#include "platform/forms/control_widgets.h"
#include "platform/forms/cursors.h"
#include "platform/forms/detail.h"
#include "platform/forms/form.h"
#include "platform/forms/input.h"
#include "platform/forms/surface.h"
#include "platform/runtime/rt_error.h"

namespace platform {

using forms_detail::caption_text;
using forms_detail::ComboWidget;
using forms_detail::Graphical_Button;
using forms_detail::qcolor;
using forms_detail::qstr;
using forms_detail::utf8;
using forms_detail::WholeButton;

namespace {

// Shift is left out of the mask on purpose of the test: Shift+Tab arrives as Backtab and counts as
// plain, while Ctrl+Tab and Alt+Tab do not. A key release does not count either.
bool is_plain_tab(const QKeyEvent& key) {
  return key.type() == QEvent::KeyPress &&
         (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) &&
         (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
}

// Mouse, key and focus input of a windowed control's widget, turned into its events.
class ControlFilter final : public QObject {
 public:
  // The filter is a child of the widget it watches, so it is deleted with that widget. It shares
  // the control's alive token because the control can go first.
  ControlFilter(Control* control, QObject* parent)
      : QObject(parent), control_(control), alive_(control->alive_token()) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The widget outlives its control by a little (it is deleted later).
    if (!*alive_) return false;
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        // A key event already routed once is let through to the widget without being routed again.
        if (key_event_routed(key)) return false;
        const bool consumed =
            route_key_event(key, control_->form(), control_, static_cast<QWidget*>(watched));
        // A Tab reaches a control only when it (or the grid it lies in) uses Tab itself: the
        // widget must not pass the focus on along Qt's own chain as well.
        return consumed || is_plain_tab(*key);
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(event);
        // Pointer position and pressed control are recorded before the event is raised below, so a
        // handler that asks for them sees the present state.
        forms_detail::note_pointer(m->globalPosition().toPoint(), m->buttons());
        if (event->type() == QEvent::MouseButtonPress) forms_detail::note_pressed(control_->hWnd());
        // With two buttons down, letting go of one keeps the control noted as pressed; the note is
        // cleared when the last button is up.
        if (event->type() == QEvent::MouseButtonRelease && m->buttons() == Qt::NoButton) {
          forms_detail::note_pressed(nullptr);
        }
        // A move reports the set of buttons held down, a press or release just the one button that
        // changed.
        const int button = event->type() == QEvent::MouseMove ? button_bits(m->buttons())
                                                               : button_bits(m->button());
        QPointF pos = m->position();
        // The watched widget may lie inside the control's own, as a combo box's line edit or a
        // list's viewport does. Its position is mapped to the outer widget so that the coordinates
        // the control reports share one origin.
        if (auto* w = static_cast<QWidget*>(watched); w != control_->widget()) {
          pos = w->mapTo(control_->widget(), pos.toPoint());
        }
        control_->raise_mouse(event->type(), button, shift_state(m->modifiers()), pos);
        // Returning false lets Qt handle the mouse event as well, so clicks, text selection and
        // dragging keep working.
        return false;
      }
      case QEvent::MouseButtonDblClick:
        control_->DblClick.raise();
        return false;
      case QEvent::FocusIn:
        control_->GotFocus.raise();
        return false;
      case QEvent::FocusOut:
        control_->LostFocus.raise();
        return false;
      default: return false;
    }
  }

 private:
  Control* control_;
  // Keeps the flag itself in memory after the control is gone, so eventFilter can test it before
  // it touches control_.
  std::shared_ptr<const bool> alive_;
};

void watch(Control* control, QWidget* widget) {
  widget->installEventFilter(new ControlFilter(control, widget));
}

// A runtime caption for a Qt label or button: "&" marks the access key as in Qt.
QString mnemonic_text(std::string_view caption) { return caption_text(caption); }

// Accepts -1 as "nothing selected", unlike the check_index methods of the lists, which demand an
// existing row. With three items the valid range is -1 to 2.
void check_list_index(int index, int count) {
  if (index < -1 || index >= count) throw rt::RuntimeError(380);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Label

Label::Label(Container& parent, std::string name, int index)
    : Control(ControlKind::Label, parent, std::move(name), index) {
  back_color_ = 0x8000000Fu;
  fore_color_ = 0x80000012u;
}

void Label::set_Caption(std::string caption) {
  caption_ = std::move(caption);
  // The new text may need another size, so an auto-sized label is measured again before the
  // container is asked to repaint.
  fit();
  update_container();
}
void Label::set_AutoSize(bool v) {
  auto_size_ = v;
  fit();
}
void Label::set_Alignment(int a) {
  if (a < 0 || a > 2) throw rt::RuntimeError(380);
  alignment_ = a;
  update_container();
}
void Label::set_BackStyle(int s) {
  if (s < 0 || s > 1) throw rt::RuntimeError(380);
  back_style_ = s;
  update_container();
}
void Label::set_BorderStyle(int s) {
  if (s < 0 || s > 1) throw rt::RuntimeError(380);
  border_style_ = s;
  fit();
  update_container();
}
void Label::set_WordWrap(bool v) {
  word_wrap_ = v;
  fit();
}

// Does nothing unless AutoSize is on. With word wrap the width stays and the height follows the
// text; without it both follow.
void Label::fit() {
  if (!auto_size_) return;
  const QFontMetrics fm(font_.qfont());
  // Without word wrap the measuring box is so wide that the width does not limit the line; the
  // height is equally generous in both cases.
  const QSize text =
      fm.boundingRect(QRect(0, 0, word_wrap_ ? rect_.width() : 100000, 100000),
                      Qt::TextShowMnemonic | (word_wrap_ ? Qt::TextWordWrap : 0),
                      mnemonic_text(caption_))
          .size();
  // Two pixels per side for the border: unwrapped text of 50 by 13 pixels makes a bordered label
  // of 54 by 17.
  const int b = border_style_ ? 2 : 0;
  QRect r = rect_;
  r.setSize(QSize(word_wrap_ ? rect_.width() : text.width() + 2 * b, text.height() + 2 * b));
  set_pixel_rect(r);
}

// Draws in the container's coordinates, since rect_ is the label's place within it. The background
// comes first, then the border, then the text inside it.
void Label::paint_lightweight(QPainter& p) {
  QRect r = rect_;
  if (back_style_ == 1) p.fillRect(r, qcolor(back_color_));
  if (border_style_) {
    p.setPen(qcolor(0x80000010u));
    // QPainter::drawRect with a one-pixel pen covers one pixel more than the rectangle's width and
    // height, so it is shrunk by one to stay inside the label.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    r.adjust(2, 2, -2, -2);
  }
  p.setFont(font_.qfont());
  p.setPen(enabled_ ? qcolor(fore_color_) : qcolor(0x80000011u));
  int flags = Qt::TextShowMnemonic | Qt::AlignTop;
  flags |= alignment_ == vbRightJustify ? Qt::AlignRight
           : alignment_ == vbCenter     ? Qt::AlignHCenter
                                        : Qt::AlignLeft;
  flags |= Qt::TextWordWrap;
  // Text too long for the label is cut off at its edge instead of running over its neighbours.
  p.setClipRect(rect_);
  p.drawText(r, flags, mnemonic_text(caption_));
}

// ---------------------------------------------------------------------------------------
// TextBox

TextBox::TextBox(Container& parent, std::string name, int index)
    : Control(ControlKind::TextBox, parent, std::move(name), index) {
  back_color_ = 0x80000005u;
  fore_color_ = 0x80000008u;
  auto* edit = new QLineEdit(parent.surface());
  edit->setFocusPolicy(Qt::StrongFocus);
  // textEdited reports the user's typing and not setText, so the setters below raise Change
  // themselves.
  QObject::connect(edit, &QLineEdit::textEdited, [this](const QString&) { Change.raise(); });
  attach_widget(edit);
  watch(this, edit);
  apply_colors();
}

// The cast holds because the constructor attaches a QLineEdit and nothing else.
QLineEdit* TextBox::line_edit() const { return static_cast<QLineEdit*>(widget_.data()); }

std::string TextBox::Text() const { return utf8(line_edit()->text()); }

void TextBox::set_Text(std::string_view text) {
  {
    // The blocker ends with the inner scope, so signals are on again by the time a Change handler
    // runs and possibly sets the text once more.
    const QSignalBlocker block(line_edit());
    line_edit()->setText(qstr(text));
  }
  Change.raise();
}

namespace {
// Character positions count code points; Qt counts UTF-16 units.
int to_code_points(const QString& s, int units) {
  // Example: for a letter followed by a character stored as a surrogate pair, 3 units give 2 code
  // points.
  return static_cast<int>(s.left(units).toUcs4().size());
}
// The way back from to_code_points: in the same text 2 code points give 1 + 2 = 3 units. A count
// beyond the end stops at the length of the text, which is how the selection setters cope with
// positions that are too large.
int to_units(const QString& s, int code_points) {
  int units = 0;
  for (int cp = 0; cp < code_points && units < s.size(); ++cp) {
    units += (s.at(units).isHighSurrogate() && units + 1 < s.size()) ? 2 : 1;
  }
  return units;
}
}  // namespace

int TextBox::SelStart() const {
  QLineEdit* e = line_edit();
  // With a selection the start is its left end, whichever end the cursor is on; without one it is
  // the cursor.
  const int units = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
  return to_code_points(e->text(), units);
}

void TextBox::set_SelStart(int start) {
  if (start < 0) throw rt::RuntimeError(380);
  QLineEdit* e = line_edit();
  const QSignalBlocker block(e);
  // Moving the cursor also drops the selection, so SelStart has to be set before SelLength to
  // select a range.
  e->setCursorPosition(to_units(e->text(), start));
}

int TextBox::SelLength() const {
  QLineEdit* e = line_edit();
  if (!e->hasSelectedText()) return 0;
  return static_cast<int>(e->selectedText().toUcs4().size());
}

void TextBox::set_SelLength(int length) {
  if (length < 0) throw rt::RuntimeError(380);
  QLineEdit* e = line_edit();
  const QSignalBlocker block(e);
  const int start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
  // The length is in code points, so the start is converted to code points, the length added, and
  // the sum converted back to units. Adding the length to the unit position directly would cut
  // surrogate pairs in half.
  const int start_cp = to_code_points(e->text(), start);
  const int end = to_units(e->text(), start_cp + length);
  e->setSelection(start, end - start);
}

// Selects the whole text, so that typing replaces it after the focus has come by keyboard.
void TextBox::focus_from_keyboard() {
  QLineEdit* e = line_edit();
  const QSignalBlocker block(e);
  e->selectAll();
}

std::string TextBox::SelText() const { return utf8(line_edit()->selectedText()); }

void TextBox::set_SelText(std::string_view text) {
  {
    const QSignalBlocker block(line_edit());
    // insert() replaces the selected text, or inserts at the cursor when nothing is selected.
    // Signals are blocked so that the edit cannot raise Change in addition to the call below.
    line_edit()->insert(qstr(text));
  }
  Change.raise();
}

void TextBox::set_Locked(bool v) {
  locked_ = v;
  line_edit()->setReadOnly(v);
}

void TextBox::set_MaxLength(int n) {
  if (n < 0) throw rt::RuntimeError(380);
  max_length_ = n;
  // Zero means no limit of the program's own and becomes 32767 for Qt, while max_length_ keeps the
  // 0. Qt cuts text that is already longer than the new limit.
  line_edit()->setMaxLength(n == 0 ? 32767 : n);
}

void TextBox::set_Alignment(int a) {
  if (a < 0 || a > 2) throw rt::RuntimeError(380);
  alignment_ = a;
  line_edit()->setAlignment(a == vbRightJustify ? Qt::AlignRight
                            : a == vbCenter     ? Qt::AlignHCenter
                                                : Qt::AlignLeft);
}

// ---------------------------------------------------------------------------------------
// ComboBox

ComboBox::ComboBox(Container& parent, std::string name, int index)
    : Control(ControlKind::ComboBox, parent, std::move(name), index) {
  back_color_ = 0x80000005u;
  fore_color_ = 0x80000008u;
  // The callback carries the alive token as well as `this`, because the widget can outlast the
  // control and must not call into it then.
  auto* combo = new ComboWidget(
      [this, alive = alive_token()] {
        if (*alive) about_to_drop_down();
      },
      parent.surface());
  combo->setFocusPolicy(Qt::StrongFocus);
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  QObject::connect(combo, &QComboBox::activated, [this](int i) {
    // Qt emits activated also when the user picks the row that is already chosen; that raises no
    // Click.
    if (i == list_index_) return;
    list_index_ = i;
    Click.raise();
  });
  attach_widget(combo);
  watch(this, combo);
  set_Style(0);
  apply_colors();
}

QComboBox* ComboBox::combo() const { return static_cast<QComboBox*>(widget_.data()); }

// Style 0 has a typing field, style 2 is a pure drop-down list; 1 is refused along with the rest.
void ComboBox::set_Style(int style) {
  if (style != 0 && style != 2) throw rt::RuntimeError(380);
  style_ = style;
  QComboBox* c = combo();
  const QSignalBlocker block(c);
  c->setEditable(style == 0);
  if (style == 0) {
    c->setInsertPolicy(QComboBox::NoInsert);
    // The line edit is a widget of its own that Qt makes when the combo becomes editable, so it
    // needs its own filter and its own connection. Both belong to that line edit and go when it
    // does.
    QLineEdit* edit = c->lineEdit();
    watch(this, edit);
    QObject::connect(edit, &QLineEdit::textEdited, [this](const QString&) {
      // Typed text no longer stands for the chosen row, even if it happens to match one.
      list_index_ = -1;
      Change.raise();
    });
  }
  // Switching the style may disturb Qt's current row, so it is set back to the one recorded here.
  c->setCurrentIndex(list_index_);
}

// Guards access to existing rows: here -1 is an error, where set_ListIndex takes it as no
// selection.
void ComboBox::check_index(int index) const {
  if (index < 0 || index >= ListCount()) throw rt::RuntimeError(381);
}

// Without an index the item goes to the end. The position is checked before anything is changed,
// and an index equal to the count is valid and appends.
void ComboBox::AddItem(std::string_view item, std::optional<int> index) {
  const int count = ListCount();
  const int at = index.value_or(count);
  if (at < 0 || at > count) throw rt::RuntimeError(5);
  QComboBox* c = combo();
  const QSignalBlocker block(c);
  // Text the user has typed is saved here, since inserting and setting the current row can
  // overwrite it.
  const QString keep = style_ == 0 ? c->currentText() : QString();
  c->insertItem(at, qstr(item));
  // item_data_ runs parallel to the rows, so each insertion or removal must be made in both at the
  // same position.
  item_data_.insert(item_data_.begin() + at, 0);
  // Keeps the same item chosen: with row 2 chosen, inserting at 1 or 2 makes it row 3, and
  // inserting at 3 leaves it at 2. With nothing chosen -1 is below every valid position and stays.
  if (list_index_ >= at) ++list_index_;
  // Qt selects the first item added to a list; the runtime selects nothing.
  c->setCurrentIndex(list_index_);
  if (style_ == 0 && list_index_ < 0) c->setEditText(keep);
  new_index_ = at;
}

void ComboBox::RemoveItem(int index) {
  check_index(index);
  QComboBox* c = combo();
  const QSignalBlocker block(c);
  c->removeItem(index);
  item_data_.erase(item_data_.begin() + index);
  // Removing the chosen row leaves nothing chosen; removing one above it moves the choice up, so
  // with row 3 chosen and row 1 removed it becomes 2. No Click is raised.
  if (list_index_ == index) {
    list_index_ = -1;
  } else if (list_index_ > index) {
    --list_index_;
  }
  c->setCurrentIndex(list_index_);
}

void ComboBox::Clear() {
  QComboBox* c = combo();
  const QSignalBlocker block(c);
  c->clear();
  if (style_ == 0) c->setEditText(QString());
  item_data_.clear();
  list_index_ = -1;
}

int ComboBox::ListCount() const { return combo()->count(); }

std::string ComboBox::List(int index) const {
  // Reading outside the list gives an empty string, while set_List throws for the same index.
  if (index < 0 || index >= ListCount()) return {};
  return utf8(combo()->itemText(index));
}

void ComboBox::set_List(int index, std::string_view text) {
  check_index(index);
  const QSignalBlocker block(combo());
  combo()->setItemText(index, qstr(text));
}

int ComboBox::ListIndex() const { return list_index_; }

void ComboBox::set_ListIndex(int index) {
  check_list_index(index, ListCount());
  // Choosing the row that is already chosen is silent, so a Click handler that sets the same index
  // again does not run itself in circles.
  if (index == list_index_) return;
  {
    const QSignalBlocker block(combo());
    combo()->setCurrentIndex(index);
    // Taking the choice away also empties the typing field, so no text of the former item is left
    // in it.
    if (index < 0 && style_ == 0) combo()->setEditText(QString());
  }
  // Stored before Click is raised, so the handler reads the new index.
  list_index_ = index;
  Click.raise();
}

std::int32_t ComboBox::ItemData(int index) const {
  check_index(index);
  return item_data_[static_cast<std::size_t>(index)];
}

void ComboBox::set_ItemData(int index, std::int32_t data) {
  check_index(index);
  item_data_[static_cast<std::size_t>(index)] = data;
}

std::string ComboBox::Text() const {
  // The typing field has its own text, which need not match an item; a pure drop-down list answers
  // with the chosen item or an empty string.
  if (style_ == 0) return utf8(combo()->currentText());
  return list_index_ >= 0 ? List(list_index_) : std::string();
}

void ComboBox::set_Text(std::string_view text) {
  if (style_ == 2) {
    // A pure list can show nothing but its items, so the text has to match one in full, ignoring
    // case. The choice then goes through set_ListIndex, which raises Click and not Change.
    const int found = combo()->findText(qstr(text), Qt::MatchFixedString);
    if (found < 0) throw rt::RuntimeError(383);
    set_ListIndex(found);
    return;
  }
  {
    const QSignalBlocker block(combo());
    combo()->setEditText(qstr(text));
  }
  // The comparison is exact: with "Apple" chosen, setting "apple" drops the choice and keeps the
  // text. No other row is looked up to replace it.
  if (list_index_ >= 0 && List(list_index_) != text) list_index_ = -1;
  Change.raise();
}

// ---------------------------------------------------------------------------------------
// ListBox

ListBox::ListBox(Container& parent, std::string name, int index)
    : Control(ControlKind::ListBox, parent, std::move(name), index) {
  back_color_ = 0x80000005u;
  fore_color_ = 0x80000008u;
  auto* list = new forms_detail::ListWidget(parent.surface());
  list->setFocusPolicy(Qt::StrongFocus);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  // Selection changes made by the user arrive here; the methods below block the list's signals
  // while they change it, so they do not raise Click through this path.
  QObject::connect(list, &QListWidget::itemSelectionChanged, [this] {
    list_index_ = this->list()->currentRow();
    Click.raise();
  });
  attach_widget(list);
  watch(this, list->viewport());
  apply_colors();
}

QListWidget* ListBox::list() const { return static_cast<QListWidget*>(widget_.data()); }

// Mode 0 allows one selected row, mode 1 toggles a row with each click, and mode 2 extends the
// selection with Shift and Ctrl.
void ListBox::set_MultiSelect(int mode) {
  if (mode < 0 || mode > 2) throw rt::RuntimeError(380);
  multi_select_ = mode;
  const QSignalBlocker block(list());
  list()->setSelectionMode(mode == 0   ? QAbstractItemView::SingleSelection
                           : mode == 1 ? QAbstractItemView::MultiSelection
                                       : QAbstractItemView::ExtendedSelection);
}

void ListBox::check_index(int index) const {
  if (index < 0 || index >= ListCount()) throw rt::RuntimeError(381);
}

void ListBox::AddItem(std::string_view item, std::optional<int> index) {
  const int count = ListCount();
  const int at = index.value_or(count);
  if (at < 0 || at > count) throw rt::RuntimeError(5);
  const QSignalBlocker block(list());
  list()->insertItem(at, qstr(item));
  item_data_.insert(item_data_.begin() + at, 0);
  // Same rule as in ComboBox::AddItem: a choice at or below the insertion point moves down by one
  // row.
  if (list_index_ >= at) ++list_index_;
  new_index_ = at;
}

void ListBox::RemoveItem(int index) {
  check_index(index);
  const QSignalBlocker block(list());
  // takeItem hands the item over to the caller, so it has to be deleted here.
  delete list()->takeItem(index);
  item_data_.erase(item_data_.begin() + index);
  if (list_index_ == index) {
    list_index_ = -1;
  } else if (list_index_ > index) {
    --list_index_;
  }
}

void ListBox::Clear() {
  const QSignalBlocker block(list());
  list()->clear();
  item_data_.clear();
  list_index_ = -1;
}

int ListBox::ListCount() const { return list()->count(); }

std::string ListBox::List(int index) const {
  if (index < 0 || index >= ListCount()) return {};
  return utf8(list()->item(index)->text());
}

int ListBox::ListIndex() const { return list_index_; }

void ListBox::set_ListIndex(int index) {
  // Takes -1 for no selection and throws 380 for an index beyond the last row.
  check_list_index(index, ListCount());
  if (index == list_index_) return;
  {
    const QSignalBlocker block(list());
    list()->setCurrentRow(index);
    // Makes sure the new current row is selected as well in single-selection mode. The test for
    // index >= 0 matters because item(-1) is null.
    if (multi_select_ == 0 && index >= 0) list()->item(index)->setSelected(true);
  }
  list_index_ = index;
  Click.raise();
}

bool ListBox::Selected(int index) const {
  check_index(index);
  return list()->item(index)->isSelected();
}

void ListBox::set_Selected(int index, bool selected) {
  check_index(index);
  const QSignalBlocker block(list());
  list()->item(index)->setSelected(selected);
}

// Counts the rows marked in the widget, so it does not depend on list_index_.
int ListBox::SelCount() const { return static_cast<int>(list()->selectedItems().size()); }

std::int32_t ListBox::ItemData(int index) const {
  check_index(index);
  return item_data_[static_cast<std::size_t>(index)];
}

void ListBox::set_ItemData(int index, std::int32_t data) {
  check_index(index);
  item_data_[static_cast<std::size_t>(index)] = data;
}

// ---------------------------------------------------------------------------------------
// Buttons

ButtonControl::ButtonControl(ControlKind kind, Container& parent, std::string name, int index)
    : Control(kind, parent, std::move(name), index) {}

QAbstractButton* ButtonControl::button() const {
  return static_cast<QAbstractButton*>(widget_.data());
}

void ButtonControl::set_Caption(std::string caption) {
  caption_ = std::move(caption);
  apply_caption();
}

void ButtonControl::set_Style(int style) {
  if (style < 0 || style > 1) throw rt::RuntimeError(380);
  style_ = style;
  apply_caption();
}

void ButtonControl::set_Picture(std::shared_ptr<platform::Picture> picture) {
  picture_ = std::move(picture);
  apply_caption();
}

// The caption, style and picture setters all end here, so text, face and icon are always set
// together from the stored members. The button must be attached before it is called.
void ButtonControl::apply_caption() {
  QAbstractButton* b = button();
  b->setText(mnemonic_text(caption_));
  // The button type is a template that depends on its Qt base, so the cast goes across to the
  // Graphical_Button interface they share.
  if (auto* g = dynamic_cast<Graphical_Button*>(b)) g->set_graphical(style_ == 1);
  if (style_ == 1 && picture_) {
    if (auto image = picture_image(*picture_)) {
      b->setIcon(QIcon(QPixmap::fromImage(*image)));
      // Without this Qt would use its default icon size; the graphical face asks for the pixmap at
      // the icon size and so gets the picture unscaled.
      b->setIconSize(image->size());
      return;
    }
  }
  // Reached in the standard style, without a picture, or when the picture yields no image.
  // Clearing the icon removes one left from an earlier setting.
  b->setIcon(QIcon());
}

CommandButton::CommandButton(Container& parent, std::string name, int index)
    : ButtonControl(ControlKind::CommandButton, parent, std::move(name), index) {
  auto* b = new WholeButton<QPushButton>(parent.surface());
  b->setFocusPolicy(Qt::StrongFocus);
  // Keeps Qt from treating the button as a default button on its own; set_Default decides that.
  b->setAutoDefault(false);
  QObject::connect(b, &QPushButton::clicked, [this] { Click.raise(); });
  attach_widget(b);
  watch(this, b);
}

void CommandButton::set_Default(bool v) {
  // One default button per form.
  if (v) {
    // The former default button is cleared first. That inner call passes false and so skips this
    // block, which ends the recursion after one step.
    if (auto* other = dynamic_cast<CommandButton*>(form().default_button()); other && other != this) {
      other->set_Default(false);
    }
  }
  default_ = v;
  static_cast<QPushButton*>(button())->setDefault(v);
}

void CommandButton::set_Cancel(bool v) {
  if (v) {
    // Same exchange as for the default button, but Qt is told nothing: the cancel role is just
    // this flag, read by answers_key.
    if (auto* other = dynamic_cast<CommandButton*>(form().cancel_button()); other && other != this) {
      other->set_Cancel(false);
    }
  }
  cancel_ = v;
}

// One button may hold both roles and then answers Return as well as Escape.
bool CommandButton::answers_key(int vk) const {
  return (vk == VK_RETURN && default_) || (vk == VK_ESCAPE && cancel_);
}

void CommandButton::set_Value(bool v) {
  // The value holds no state: setting true acts as a click, and setting false does nothing.
  if (v) Click.raise();
}

CheckBox::CheckBox(Container& parent, std::string name, int index)
    : ButtonControl(ControlKind::CheckBox, parent, std::move(name), index) {
  auto* b = new WholeButton<QCheckBox>(parent.surface());
  b->setFocusPolicy(Qt::StrongFocus);
  // The widget fills its own background, so the control's back colour shows behind box and
  // caption.
  b->setAutoFillBackground(true);
  QObject::connect(b, &QCheckBox::clicked, [this](bool) { user_clicked(); });
  attach_widget(b);
  watch(this, b);
  apply_colors();
}

void CheckBox::user_clicked() {
  // Qt has already changed the check state when clicked arrives, so the new value is worked out
  // from value_ and the widget is overwritten with it. Checked becomes unchecked, unchecked and
  // greyed become checked.
  auto* b = static_cast<QCheckBox*>(button());
  // A click on a greyed box checks it, as on any other unchecked one.
  const int v = value_ == vbChecked ? vbUnchecked : vbChecked;
  {
    const QSignalBlocker block(b);
    // The third state is switched off again after a greyed value; otherwise Qt's own click cycle
    // would keep passing through it.
    b->setTristate(false);
    b->setCheckState(v == vbChecked ? Qt::Checked : Qt::Unchecked);
  }
  value_ = v;
  Click.raise();
}

void CheckBox::set_Value(int v) {
  if (v < vbUnchecked || v > vbGrayed) throw rt::RuntimeError(380);
  // Setting the present value raises no Click.
  if (v == value_) return;
  {
    auto* b = static_cast<QCheckBox*>(button());
    const QSignalBlocker block(b);
    // Tristate is on just while the value is greyed, so clicks on an ordinary box have two states.
    b->setTristate(v == vbGrayed);
    b->setCheckState(v == vbChecked   ? Qt::Checked
                     : v == vbGrayed ? Qt::PartiallyChecked
                                     : Qt::Unchecked);
  }
  value_ = v;
  Click.raise();
}

OptionButton::OptionButton(Container& parent, std::string name, int index)
    : ButtonControl(ControlKind::OptionButton, parent, std::move(name), index) {
  auto* b = new WholeButton<QRadioButton>(parent.surface());
  b->setFocusPolicy(Qt::StrongFocus);
  // Qt's own grouping is off because set_Value does the grouping, by the controls of the same
  // container.
  b->setAutoExclusive(false);
  b->setAutoFillBackground(true);
  QObject::connect(b, &QRadioButton::clicked, [this](bool) { user_clicked(); });
  attach_widget(b);
  watch(this, b);
  apply_colors();
}

void OptionButton::user_clicked() {
  if (value_) {
    // A click on the chosen option keeps it chosen.
    const QSignalBlocker block(button());
    // With Qt's grouping off, the click has just unchecked the button, so it is checked again
    // without raising Click.
    button()->setChecked(true);
    return;
  }
  set_Value(true);
}

void OptionButton::set_Value(bool v) {
  if (v == value_) {
    const QSignalBlocker block(button());
    // The value stays, but the widget is brought back in line with it in case Qt changed it.
    button()->setChecked(v);
    return;
  }
  if (v) {
    // Clears the chosen sibling before this one is set, so a Click handler finds one option chosen
    // in the container. Option buttons in another container are not touched.
    for (Control* sibling : container().children()) {
      auto* other = dynamic_cast<OptionButton*>(sibling);
      if (!other || other == this || !other->value_) continue;
      // Written directly and not through set_Value; the widget follows under a blocker, so the
      // sibling raises no event.
      other->value_ = false;
      const QSignalBlocker block(other->button());
      other->button()->setChecked(false);
    }
  }
  {
    const QSignalBlocker block(button());
    button()->setChecked(v);
  }
  value_ = v;
  // Click belongs to becoming chosen; setting false clears the button silently.
  if (v) Click.raise();
}

// ---------------------------------------------------------------------------------------
// Frame

Frame::Frame(Container& parent, std::string name, int index)
    : Control(ControlKind::Frame, parent, std::move(name), index) {
  scale_mode_ = vbTwips;
  create_surface(parent.surface());
  surface_->setFocusPolicy(Qt::NoFocus);
  // The frame has no widget besides its drawing surface, so the surface itself is attached as the
  // control's widget.
  attach_widget(surface_, surface_hwnd_);
  // Both base classes have a font: the control's is passed on as the container's drawing font.
  set_draw_font(Control::Font());
}

Frame::~Frame() {
  // The children go with the owner; the surface goes now.
  destroy_surface();
  // It pointed to the surface just destroyed, so the base destructor must not find it here.
  widget_ = nullptr;
}

void Frame::set_Caption(std::string caption) {
  caption_ = std::move(caption);
  if (surface_) surface_->update();
}

void Frame::set_BorderStyle(int style) {
  if (style < 0 || style > 1) throw rt::RuntimeError(380);
  border_style_ = style;
  if (surface_) surface_->update();
}

void Frame::geometry_changed(bool size_changed) {
  // A move leaves the drawing buffer as it is; a new size needs a new one.
  if (size_changed) resize_backing(rect_.width(), rect_.height());
}

void Frame::apply_colors() {
  // Control and Container each hold a back colour. The container's copy is brought up to date
  // before Cls clears the drawing.
  Container::back_color_ = Control::back_color_;
  Cls();
}

void Frame::paint_decoration(QPainter& p) {
  const QFont f = Control::Font().qfont();
  const QFontMetrics fm(f);
  const int text_height = caption_.empty() ? 0 : fm.height();
  if (border_style_ == 1) {
    // An etched edge, starting half a caption line down.
    const QRect r = QRect(0, text_height / 2, rect_.width(), rect_.height() - text_height / 2);
    // Two pixels are taken off because drawRect covers one more than the rectangle's size and the
    // second outline is shifted by another one; both then end inside the frame.
    const QRect e = r.adjusted(0, 0, -2, -2);
    p.setPen(qcolor(0x80000010u));
    p.drawRect(e);
    p.setPen(qcolor(0x80000014u));
    p.drawRect(e.translated(1, 1));
  }
  if (!caption_.empty()) {
    p.setFont(f);
    const QString text = mnemonic_text(caption_);
    QString shown = text;
    // Measures the text as it will be shown: "&File" counts as "File", and "A&&B" as "A&B", since
    // just the last of two ampersands is removed.
    shown.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    const QRect tr(8, 0, fm.horizontalAdvance(shown) + 4, text_height);
    // Painted after the edge, so the filled strip interrupts the line behind the caption. It is
    // four pixels wider than the text, two on each side.
    p.fillRect(tr, qcolor(Control::back_color_));
    p.setPen(Control::Enabled() ? qcolor(Control::fore_color_) : qcolor(0x80000011u));
    p.drawText(tr.adjusted(2, 0, 0, 0), Qt::TextShowMnemonic | Qt::AlignLeft | Qt::AlignTop,
               text);
  }
}

bool Frame::route_surface_key(QKeyEvent* event, QWidget* surface) {
  return route_key_event(event, form(), this, surface);
}

void Frame::raise_container_mouse(QEvent::Type type, int button, int shift, float x,
                                  float y) {
  // The container has already turned x and y into its own units; other event types raise nothing
  // here.
  switch (type) {
    case QEvent::MouseButtonPress: MouseDown.raise(button, shift, x, y); break;
    case QEvent::MouseButtonRelease: MouseUp.raise(button, shift, x, y); break;
    case QEvent::MouseMove: MouseMove.raise(button, shift, x, y); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------------------
// PictureBox

PictureBox::PictureBox(Container& parent, std::string name, int index)
    : Control(ControlKind::PictureBox, parent, std::move(name), index) {
  scale_mode_ = vbTwips;
  // Two widgets are nested: the outer one draws the border and is the control's widget, the inner
  // surface holds the drawing and the children. The window handle attached is the surface's.
  auto* outer = new BorderWidget(parent.surface());
  create_surface(outer);
  surface_->setFocusPolicy(Qt::StrongFocus);
  attach_widget(outer, surface_hwnd_);
  set_draw_font(Control::Font());
  // Comes last because it calls place_surface, which needs the surface and the attached outer
  // widget.
  set_BorderStyle(1);
}

PictureBox::~PictureBox() {
  destroy_surface();
}

bool PictureBox::route_surface_key(QKeyEvent* event, QWidget* surface) {
  return route_key_event(event, form(), this, surface);
}

void PictureBox::set_BorderStyle(int style) {
  if (style < 0 || style > 1) throw rt::RuntimeError(380);
  border_style_ = style;
  place_surface();
}

// Keeps border, surface position and drawing buffer in step, and so has to run after a change of
// either the border style or the size.
void PictureBox::place_surface() {
  auto* outer = static_cast<BorderWidget*>(widget_.data());
  const int b = border_style_ ? 2 : 0;
  if (outer) {
    outer->border = b;
    outer->update();
  }
  if (surface_) surface_->move(b, b);
  // With a border, a box of 100 by 60 pixels has its surface at (2, 2) with 96 by 56 inside. A box
  // narrower than the two borders gets 0 instead of a negative size.
  resize_backing(std::max(0, rect_.width() - 2 * b), std::max(0, rect_.height() - 2 * b));
}

void PictureBox::set_Picture(std::shared_ptr<platform::Picture> picture) {
  picture_ = std::move(picture);
  // Cleared first, so nothing of the former picture shows around or through the new one. A null
  // picture leaves the cleared box.
  Cls();
  if (picture_) PaintPicture(*picture_, ScaleLeft(), ScaleTop());
}

void PictureBox::set_BackColor(OLE_COLOR c) {
  Control::set_BackColor(c);
  // Both bases hold the colour, so both are set; the picture is drawn last so that it lies over
  // the new background.
  set_container_back_color(c);
  if (picture_) PaintPicture(*picture_, ScaleLeft(), ScaleTop());
}

void PictureBox::geometry_changed(bool size_changed) {
  if (!size_changed) return;
  // Taken before place_surface changes the client size, to tell afterwards whether the box grew.
  const QSize before(client_width(), client_height());
  place_surface();
  // Growing in either direction uncovers area that has not been drawn yet; shrinking does not.
  if (client_width() > before.width() || client_height() > before.height()) invalidate();
  // Raised last, so the handler sees the new client size. A mere move returns above and raises
  // nothing.
  Resize.raise();
}

void PictureBox::paint_decoration(QPainter&) {}

void PictureBox::mouse_units(QPointF px, float& x, float& y) const {
  // Positions come in relative to the outer widget, so the border is taken off before scaling:
  // pixel 10 in a bordered box is pixel 8 of the surface.
  const int b = border_style_ ? 2 : 0;
  x = static_cast<float>(px_to_x(px.x() - b));
  y = static_cast<float>(px_to_y(px.y() - b));
}

void PictureBox::raise_container_mouse(QEvent::Type type, int button, int shift, float x,
                                       float y) {
  switch (type) {
    case QEvent::MouseButtonPress: MouseDown.raise(button, shift, x, y); break;
    case QEvent::MouseButtonRelease: MouseUp.raise(button, shift, x, y); break;
    case QEvent::MouseMove: MouseMove.raise(button, shift, x, y); break;
    default: break;
  }
}

void PictureBox::raise_container_key(QEvent::Type type, int& key, int shift) {
  // Whatever is not a key press is treated as a release, so callers should pass key events of
  // these two types alone.
  if (type == QEvent::KeyPress) {
    KeyDown.raise(key, shift);
  } else {
    KeyUp.raise(key, shift);
  }
}

// ---------------------------------------------------------------------------------------
// Scroll bars

ScrollBar::ScrollBar(ControlKind kind, Container& parent, std::string name, int index)
    : Control(kind, parent, std::move(name), index) {
  auto* bar = new forms_detail::ScrollBarWidget(
      kind == ControlKind::HScrollBar ? Qt::Horizontal : Qt::Vertical, parent.surface());
  bar->setFocusPolicy(Qt::StrongFocus);
  QObject::connect(bar, &QScrollBar::valueChanged, [this](int v) {
    if (v == value_) return;
    value_ = v;
    // Dragging the thumb raises Scroll for each step and Change once it is let go, through
    // sliderReleased below. Arrows, page clicks and keys raise Change at once.
    if (this->bar()->isSliderDown()) {
      Scroll.raise();
    } else {
      Change.raise();
    }
  });
  QObject::connect(bar, &QScrollBar::sliderReleased, [this] { Change.raise(); });
  attach_widget(bar);
  watch(this, bar);
  apply_range();
}

QScrollBar* ScrollBar::bar() const { return static_cast<QScrollBar*>(widget_.data()); }

// Pushes the stored settings to the widget. The range goes in before the value, since Qt clamps a
// value to the range in force, and blocked signals keep that clamping from reaching value_ or the
// program.
void ScrollBar::apply_range() {
  QScrollBar* b = bar();
  const QSignalBlocker block(b);
  // Qt needs the lower bound first: Min 10 and Max 0 become the range 0 to 10 with the bar
  // inverted.
  b->setRange(std::min(min_, max_), std::max(min_, max_));
  // Min above Max runs the bar the other way.
  b->setInvertedAppearance(min_ > max_);
  b->setInvertedControls(min_ > max_);
  b->setSingleStep(small_change_);
  b->setPageStep(large_change_);
  b->setValue(value_);
}

namespace {
void check_16_bit(int v) {
  if (v < -32768 || v > 32767) throw rt::RuntimeError(380);
}
}  // namespace

void ScrollBar::set_Min(int v) {
  check_16_bit(v);
  min_ = v;
  // The value is pulled into the new range without raising Change: with Max 100 and value 20,
  // setting Min to 50 makes it 50. Ordering the bounds first matters because std::clamp requires
  // low not above high.
  value_ = std::clamp(value_, std::min(min_, max_), std::max(min_, max_));
  apply_range();
}

void ScrollBar::set_Max(int v) {
  check_16_bit(v);
  max_ = v;
  value_ = std::clamp(value_, std::min(min_, max_), std::max(min_, max_));
  apply_range();
}

void ScrollBar::set_Value(int v) {
  // A value outside the range is refused here and not clamped, whichever of Min and Max is the
  // larger.
  if (v < std::min(min_, max_) || v > std::max(min_, max_)) throw rt::RuntimeError(380);
  if (v == value_) return;
  // Stored before the widget is set and before Change is raised, so a handler reads the new value.
  value_ = v;
  {
    const QSignalBlocker block(bar());
    bar()->setValue(v);
  }
  Change.raise();
}

void ScrollBar::set_SmallChange(int v) {
  // Zero is refused as well, so a step always moves the value.
  if (v < 1 || v > 32767) throw rt::RuntimeError(380);
  small_change_ = v;
  apply_range();
}

void ScrollBar::set_LargeChange(int v) {
  if (v < 1 || v > 32767) throw rt::RuntimeError(380);
  large_change_ = v;
  apply_range();
}

HScrollBar::HScrollBar(Container& parent, std::string name, int index)
    : ScrollBar(ControlKind::HScrollBar, parent, std::move(name), index) {}
VScrollBar::VScrollBar(Container& parent, std::string name, int index)
    : ScrollBar(ControlKind::VScrollBar, parent, std::move(name), index) {}

}  // namespace platform
