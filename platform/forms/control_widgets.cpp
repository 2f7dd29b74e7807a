/*
 * Paints the standard controls through Qt's style and adds the dotted focus mark by hand. The
 * paint code for buttons and drop-down lists fills a style option, remembers its focus bit, clears
 * that bit before the style draws, and then draws the mark itself. The list and the scroll bar let
 * their base class paint first and put the mark on top, with the list's delegate clearing the
 * focus bit item by item. A button in the graphical style bypasses Qt's style and passes its state
 * to paint_graphical_face.
 */
#include "platform/forms/control_widgets.h"

#include <type_traits>
#include <utility>

#include <QFocusEvent>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include "platform/forms/button_face.h"

namespace platform::forms_detail {

namespace {

// Items without the style's focus frame: the list draws the runtime's mark itself.
class Unfocused_Item_Delegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // The option comes in const, so the focus bit is cleared in a copy; selection and the other
    // state bits still reach the base delegate.
    QStyleOptionViewItem plain(option);
    plain.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, plain, index);
  }
};

}  // namespace

template <class Base>
void WholeButton<Base>::set_graphical(bool graphical) {
  // ButtonControl::apply_caption calls this after a caption or picture change too, so an unchanged
  // value must not cost a repaint.
  if (graphical == graphical_) return;
  graphical_ = graphical;
  this->update();
}

template <class Base>
void WholeButton<Base>::paintEvent(QPaintEvent*) {
  if (graphical_) {
    Graphical_Face face;
    // The icon size was set to the picture's own size in apply_caption, so the pixmap is asked for
    // at that size.
    if (!this->icon().isNull()) face.picture = this->icon().pixmap(this->iconSize());
    face.caption = this->text();
    face.font = this->font();
    face.back = this->palette().color(QPalette::Button);
    face.fore = this->palette().color(QPalette::ButtonText);
    face.on = this->isChecked();  // a greyed check box counts as checked in Qt too
    face.pressed = this->isDown();
    face.enabled = this->isEnabled();
    face.focused = this->hasFocus();
    QPainter p(this);
    paint_graphical_face(p, this->rect(), face);
    return;
  }
  // What the base's own paint does, with the focus taken out of the style's hands.
  QStylePainter p(this);
  QStyleOptionButton option;
  this->initStyleOption(&option);
  // Must be read before the next line clears the bit; it decides below whether the mark is drawn.
  const bool focused = (option.state & QStyle::State_HasFocus) != 0;
  option.state &= ~QStyle::State_HasFocus;
  if constexpr (std::is_same_v<Base, QPushButton>) {
    p.drawControl(QStyle::CE_PushButton, option);
    if (focused) draw_focus_rect(p, button_focus_rect(this->rect()));
  } else {
    constexpr bool check = std::is_same_v<Base, QCheckBox>;
    p.drawControl(check ? QStyle::CE_CheckBox : QStyle::CE_RadioButton, option);
    if (focused) {
      // The style places the caption, so it is asked where the focus belongs, using the same
      // option the control was drawn with.
      draw_focus_rect(p, this->style()->subElementRect(
                             check ? QStyle::SE_CheckBoxFocusRect : QStyle::SE_RadioButtonFocusRect,
                             &option, this));
    }
  }
}

// The member bodies are visible in this source file alone, so the instantiations the header
// declares extern have to be made here. A further Base needs a line in both places.
template class WholeButton<QPushButton>;
template class WholeButton<QCheckBox>;
template class WholeButton<QRadioButton>;

ComboWidget::ComboWidget(std::function<void()> about_to_drop_down, QWidget* parent)
    : QComboBox(parent), about_to_drop_down_(std::move(about_to_drop_down)) {}

void ComboWidget::showPopup() {
  // Runs before the base opens the list, so items the callback adds or removes are already in
  // place when the popup is shown. An empty function is skipped.
  if (about_to_drop_down_) about_to_drop_down_();
  QComboBox::showPopup();
}

void ComboWidget::paintEvent(QPaintEvent* event) {
  if (isEditable()) {
    QComboBox::paintEvent(event);
    return;
  }
  // What the base's own paint does for a list without placeholder text, with the focus taken
  // out of the style's hands.
  QStylePainter p(this);
  p.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox option;
  initStyleOption(&option);
  const bool focused = (option.state & QStyle::State_HasFocus) != 0;
  option.state &= ~QStyle::State_HasFocus;
  p.drawComplexControl(QStyle::CC_ComboBox, option);
  p.drawControl(QStyle::CE_ComboBoxLabel, option);
  if (focused) {
    draw_focus_rect(p, style()->subControlRect(QStyle::CC_ComboBox, &option,
                                               QStyle::SC_ComboBoxEditField, this));
  }
}

ListWidget::ListWidget(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new Unfocused_Item_Delegate(this));
}

void ListWidget::paintEvent(QPaintEvent* event) {
  QListWidget::paintEvent(event);
  if (!hasFocus()) return;
  // Without a current item the first row stands in; in an empty list index(0, 0) is invalid and
  // the whole viewport is marked instead.
  const QModelIndex focused = currentIndex().isValid() ? currentIndex() : model()->index(0, 0);
  QPainter p(viewport());
  draw_focus_rect(p, focused.isValid() ? visualRect(focused) : viewport()->rect());
}

void ListWidget::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QListWidget::currentChanged(current, previous);
  // When there was no current item the mark sat on the first row, which `previous` does not name,
  // so the whole viewport is repainted to take it away there.
  viewport()->update();
}

void ListWidget::focusInEvent(QFocusEvent* event) {
  QListWidget::focusInEvent(event);
  viewport()->update();
}

void ListWidget::focusOutEvent(QFocusEvent* event) {
  QListWidget::focusOutEvent(event);
  viewport()->update();
}

void ScrollBarWidget::paintEvent(QPaintEvent* event) {
  QScrollBar::paintEvent(event);
  if (!hasFocus()) return;
  QStyleOptionSlider option;
  initStyleOption(&option);
  QPainter p(this);
  // The mark lies two pixels inside the thumb: a thumb of 16 by 40 pixels is marked at 12 by 36.
  draw_focus_rect(
      p, style()
             ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this)
             .adjusted(2, 2, -2, -2));
}

}  // namespace platform::forms_detail
