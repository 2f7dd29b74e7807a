// The Qt widgets behind the standard controls wherever the layer draws part of what they show
// itself instead of leaving it to Qt's style: buttons that take a click anywhere on their face
// and can show the graphical style, and the runtime's focus marks. While it holds the keyboard
// focus a command button shows the dotted focus rectangle inside its edge, a check box or
// option button around its caption (around its box when it has none), a drop-down list inside
// its field, a list on its focused item (on its inside while empty) and a scroll bar on its
// thumb. Qt's own focus frames give way to these, so each control shows the one mark.
// Shared between the forms layer's own files; not for the program.
#pragma once

#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace platform::forms_detail {

// A button that can show the graphical style.
class Graphical_Button {
 public:
  virtual ~Graphical_Button() = default;
  virtual void set_graphical(bool graphical) = 0;
};

// Buttons take a click anywhere on the control, as the runtime's do (Qt's check and option
// boxes take it on the indicator and the text only). In the graphical style they draw their
// picture above the caption on a face of their own, check and option boxes as toggle buttons
// instead of Qt's box or circle; clicks, keys and values stay Qt's. In either style the focus
// shows as the dotted focus rectangle. Made for QPushButton, QCheckBox and QRadioButton.
template <class Base>
class WholeButton final : public Base, public Graphical_Button {
 public:
  using Base::Base;
  void set_graphical(bool graphical) override;

 protected:
  bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
  void paintEvent(QPaintEvent* event) override;

 private:
  bool graphical_ = false;
};

extern template class WholeButton<QPushButton>;
extern template class WholeButton<QCheckBox>;
extern template class WholeButton<QRadioButton>;

// A combo box that calls `about_to_drop_down` just before its list drops down. A typing field
// shows the focus by its caret; a drop-down list marks its field.
class ComboWidget final : public QComboBox {
 public:
  ComboWidget(std::function<void()> about_to_drop_down, QWidget* parent);
  void showPopup() override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<void()> about_to_drop_down_;
};

// A list that marks its focused item.
class ListWidget final : public QListWidget {
 public:
  explicit ListWidget(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  // The mark may move from the first item to another, or come and go with the focus.
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

// A scroll bar that marks its thumb.
class ScrollBarWidget final : public QScrollBar {
 public:
  using QScrollBar::QScrollBar;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace platform::forms_detail
