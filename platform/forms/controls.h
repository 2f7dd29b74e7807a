// The standard controls. Every control raises its events itself and sets widget state with
// the widget's signals blocked, so a write from code raises exactly what the runtime raises:
//   - TextBox and editable ComboBox Text: Change on every write, equal text included;
//   - CheckBox.Value, OptionButton.Value = true (siblings clear silently), ListIndex and a
//     scroll bar's Value: Click or Change only when the value changes;
//   - moving or sizing a frame or picture box: its Resize when the size changes;
//   - no other write raises an event.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/control.h"
#include "platform/runtime/rt_error.h"

class QLineEdit;
class QComboBox;
class QListWidget;
class QAbstractButton;
class QScrollBar;

namespace platform {

enum AlignmentConstants : int { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };
enum CheckBoxConstants : int { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

class Label final : public Control {
 public:
  Label(Container& parent, std::string name, int index);
  const std::string& Caption() const { return caption_; }
  void set_Caption(std::string caption);
  bool AutoSize() const { return auto_size_; }
  void set_AutoSize(bool v);
  int Alignment() const { return alignment_; }
  void set_Alignment(int a);
  int BackStyle() const { return back_style_; }  // 0 transparent, 1 opaque
  void set_BackStyle(int s);
  int BorderStyle() const { return border_style_; }
  void set_BorderStyle(int s);
  bool WordWrap() const { return word_wrap_; }
  void set_WordWrap(bool v);
  void paint_lightweight(QPainter& p) override;

 private:
  void fit();
  std::string caption_;
  bool auto_size_ = false;
  int alignment_ = vbLeftJustify;
  int back_style_ = 1;
  int border_style_ = 0;
  bool word_wrap_ = false;
};

class TextBox final : public Control {
 public:
  TextBox(Container& parent, std::string name, int index);
  std::string Text() const;
  void set_Text(std::string_view text);  // raises Change, equal text included
  int SelStart() const;
  void set_SelStart(int start);
  int SelLength() const;
  void set_SelLength(int length);
  std::string SelText() const;
  void set_SelText(std::string_view text);  // raises Change
  bool Locked() const { return locked_; }
  void set_Locked(bool v);
  int MaxLength() const { return max_length_; }
  void set_MaxLength(int n);
  int Alignment() const { return alignment_; }
  void set_Alignment(int a);

  Event<> Change;

  QLineEdit* line_edit() const;
  // Selects the whole text (the caret at its end).
  void focus_from_keyboard() override;

 private:
  bool locked_ = false;
  int max_length_ = 0;
  int alignment_ = vbLeftJustify;
};

// Style 0 (drop-down combo with a typing field) and 2 (drop-down list).
class ComboBox final : public Control {
 public:
  ComboBox(Container& parent, std::string name, int index);
  int Style() const { return style_; }
  void set_Style(int style);
  void AddItem(std::string_view item, std::optional<int> index = {});
  void RemoveItem(int index);
  void Clear();
  int ListCount() const;
  std::string List(int index) const;
  void set_List(int index, std::string_view text);
  int ListIndex() const;
  void set_ListIndex(int index);  // raises Click when the index changes
  std::int32_t ItemData(int index) const;
  void set_ItemData(int index, std::int32_t data);
  int NewIndex() const { return new_index_; }
  std::string Text() const;
  void set_Text(std::string_view text);  // style 0 raises Change; style 2 selects the item
  bool has_geometry() const override { return true; }

  Event<> Change;
  Event<> DropDown;

  QComboBox* combo() const;
  // For the widget: the list is about to open.
  void about_to_drop_down() { DropDown.raise(); }

 private:
  void check_index(int index) const;
  int style_ = 0;
  std::vector<std::int32_t> item_data_;
  int list_index_ = -1;
  int new_index_ = -1;
};

class ListBox final : public Control {
 public:
  ListBox(Container& parent, std::string name, int index);
  int MultiSelect() const { return multi_select_; }  // 0 none, 1 simple, 2 extended
  void set_MultiSelect(int mode);
  void AddItem(std::string_view item, std::optional<int> index = {});
  void RemoveItem(int index);
  void Clear();
  int ListCount() const;
  std::string List(int index) const;
  int ListIndex() const;
  void set_ListIndex(int index);  // raises Click when the index changes
  bool Selected(int index) const;
  void set_Selected(int index, bool selected);
  int SelCount() const;
  std::int32_t ItemData(int index) const;
  void set_ItemData(int index, std::int32_t data);
  int NewIndex() const { return new_index_; }

  QListWidget* list() const;

 private:
  void check_index(int index) const;
  int multi_select_ = 0;
  std::vector<std::int32_t> item_data_;
  int list_index_ = -1;
  int new_index_ = -1;
};

// Command buttons, check boxes and option buttons.
class ButtonControl : public Control {
 public:
  const std::string& Caption() const { return caption_; }
  void set_Caption(std::string caption);
  int Style() const { return style_; }  // 1 graphical
  void set_Style(int style);
  const std::shared_ptr<platform::Picture>& Picture() const { return picture_; }
  void set_Picture(std::shared_ptr<platform::Picture> picture);
  QAbstractButton* button() const;

 protected:
  ButtonControl(ControlKind kind, Container& parent, std::string name, int index);
  void apply_caption();
  std::string caption_;
  int style_ = 0;
  std::shared_ptr<platform::Picture> picture_;
};

class CommandButton final : public ButtonControl {
 public:
  CommandButton(Container& parent, std::string name, int index);
  bool Default() const { return default_; }
  void set_Default(bool v);
  bool Cancel() const { return cancel_; }
  void set_Cancel(bool v);
  bool answers_key(int vk) const override;
  void press() override { set_Value(true); }
  // Setting Value to true clicks the button.
  void set_Value(bool v);

 private:
  bool default_ = false;
  bool cancel_ = false;
};

class CheckBox final : public ButtonControl {
 public:
  CheckBox(Container& parent, std::string name, int index);
  int Value() const { return value_; }
  void set_Value(int v);  // raises Click when the value changes

 private:
  void user_clicked();
  int value_ = vbUnchecked;
};

class OptionButton final : public ButtonControl {
 public:
  OptionButton(Container& parent, std::string name, int index);
  bool Value() const { return value_; }
  // True clears the other option buttons of the container silently and raises Click when
  // the value changes; false raises nothing.
  void set_Value(bool v);

 private:
  void user_clicked();
  bool value_ = false;
};

class Frame final : public Control, public Container {
 public:
  Frame(Container& parent, std::string name, int index);
  ~Frame() override;
  const std::string& Caption() const { return caption_; }
  void set_Caption(std::string caption);
  int BorderStyle() const { return border_style_; }
  void set_BorderStyle(int style);

  Form& owner_form() override { return Control::form(); }
  Control* as_control() override { return this; }
  void paint_decoration(QPainter& p) override;
  void raise_container_mouse(QEvent::Type type, int button, int shift, float x,
                             float y) override;
  void raise_container_click() override { Click.raise(); }
  void raise_container_dblclick() override { DblClick.raise(); }
  void raise_container_key(QEvent::Type, int&, int) override {}
  void raise_container_keypress(int&) override {}
  bool route_surface_key(QKeyEvent* event, QWidget* surface) override;

 protected:
  void geometry_changed(bool size_changed) override;
  void apply_colors() override;

 private:
  std::string caption_;
  int border_style_ = 1;
};

class PictureBox final : public Control, public Container {
 public:
  PictureBox(Container& parent, std::string name, int index);
  ~PictureBox() override;
  int BorderStyle() const { return border_style_; }
  void set_BorderStyle(int style);
  const std::shared_ptr<platform::Picture>& Picture() const { return picture_; }
  // Draws the picture into the persistent image at the top-left corner.
  void set_Picture(std::shared_ptr<platform::Picture> picture);
  void set_BackColor(OLE_COLOR c);

  Event<> Paint;
  Event<> Resize;

  Form& owner_form() override { return Control::form(); }
  Control* as_control() override { return this; }
  void raise_paint() override { Paint.raise(); }
  void raise_container_mouse(QEvent::Type type, int button, int shift, float x,
                             float y) override;
  void raise_container_click() override { Click.raise(); }
  void raise_container_dblclick() override { DblClick.raise(); }
  void raise_container_key(QEvent::Type type, int& key, int shift) override;
  void raise_container_keypress(int& ascii) override { KeyPress.raise(ascii); }
  bool route_surface_key(QKeyEvent* event, QWidget* surface) override;
  void paint_decoration(QPainter& p) override;
  void mouse_units(QPointF px, float& x, float& y) const override;

 protected:
  void geometry_changed(bool size_changed) override;

 private:
  void place_surface();
  int border_style_ = 1;
  std::shared_ptr<platform::Picture> picture_;
};

class Image final : public Control {
 public:
  Image(Container& parent, std::string name, int index);
  const std::shared_ptr<platform::Picture>& Picture() const { return picture_; }
  // Without Stretch the control takes the picture's size.
  void set_Picture(std::shared_ptr<platform::Picture> picture);
  bool Stretch() const { return stretch_; }
  void set_Stretch(bool v);
  int BorderStyle() const { return border_style_; }
  void set_BorderStyle(int s);
  void paint_lightweight(QPainter& p) override;

 private:
  std::shared_ptr<platform::Picture> picture_;
  bool stretch_ = false;
  int border_style_ = 0;
};

enum ShapeConstants : int {
  vbShapeRectangle = 0,
  vbShapeSquare = 1,
  vbShapeOval = 2,
  vbShapeCircle = 3,
  vbShapeRoundedRectangle = 4,
  vbShapeRoundedSquare = 5,
};

class Shape final : public Control {
 public:
  Shape(Container& parent, std::string name, int index);
  int Shape_() const { return shape_; }
  void set_Shape(int shape);
  OLE_COLOR BorderColor() const { return border_color_; }
  void set_BorderColor(OLE_COLOR c);
  int BorderStyle() const { return border_style_; }  // 0 transparent, 1 solid ...
  void set_BorderStyle(int s);
  int BorderWidth() const { return border_width_; }
  void set_BorderWidth(int w);
  OLE_COLOR FillColor() const { return fill_color_; }
  void set_FillColor(OLE_COLOR c);
  int FillStyle() const { return fill_style_; }  // 0 solid, 1 transparent
  void set_FillStyle(int s);
  int BackStyle() const { return back_style_; }  // 0 transparent, 1 opaque
  void set_BackStyle(int s);
  bool hit(QPoint) const override { return false; }  // shapes take no mouse input
  void paint_lightweight(QPainter& p) override;

 private:
  int shape_ = vbShapeRectangle;
  OLE_COLOR border_color_ = 0x80000008u;
  int border_style_ = 1;
  int border_width_ = 1;
  OLE_COLOR fill_color_ = 0;
  int fill_style_ = 1;
  int back_style_ = 0;
};

// The Line control: end points in the container's scale.
class Line final : public Control {
 public:
  Line(Container& parent, std::string name, int index);
  bool has_geometry() const override { return false; }
  float X1() const;
  float Y1() const;
  float X2() const;
  float Y2() const;
  void set_X1(float v);
  void set_Y1(float v);
  void set_X2(float v);
  void set_Y2(float v);
  OLE_COLOR BorderColor() const { return border_color_; }
  void set_BorderColor(OLE_COLOR c);
  int BorderWidth() const { return border_width_; }
  void set_BorderWidth(int w);
  int BorderStyle() const { return border_style_; }
  void set_BorderStyle(int s);
  bool hit(QPoint) const override { return false; }
  void paint_lightweight(QPainter& p) override;

 private:
  void update_rect();
  QPoint a_{0, 0};  // pixels
  QPoint b_{0, 0};
  OLE_COLOR border_color_ = 0x80000008u;
  int border_width_ = 1;
  int border_style_ = 1;
};

// Horizontal and vertical scroll bars with 16-bit Min, Max and Value (Min may exceed Max).
class ScrollBar : public Control {
 public:
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Value() const { return value_; }
  void set_Min(int v);
  void set_Max(int v);
  // Outside Min..Max raises 380; raises Change when the value changes.
  void set_Value(int v);
  int SmallChange() const { return small_change_; }
  void set_SmallChange(int v);
  int LargeChange() const { return large_change_; }
  void set_LargeChange(int v);

  Event<> Change;
  Event<> Scroll;

  QScrollBar* bar() const;

 protected:
  ScrollBar(ControlKind kind, Container& parent, std::string name, int index);

 private:
  void apply_range();
  int min_ = 0;
  int max_ = 32767;
  int value_ = 0;
  int small_change_ = 1;
  int large_change_ = 1;
};

class HScrollBar final : public ScrollBar {
 public:
  HScrollBar(Container& parent, std::string name, int index);
};
class VScrollBar final : public ScrollBar {
 public:
  VScrollBar(Container& parent, std::string name, int index);
};

// A control array: elements by Index, made by the owner at load and loaded at run time.
// Handlers connected through on() receive the element's Index first and reach elements
// loaded later too.
template <class T>
class ControlArray {
 public:
  ControlArray() = default;
  ControlArray(ControlOwner* owner, Container* parent, std::string name)
      : owner_(owner), parent_(parent), name_(std::move(name)) {}

  // Makes element `index` (at load, with design values set by the caller).
  Ctl<T> add(int index) {
    if (elements_.count(index)) throw rt::RuntimeError(360);
    Ctl<T> c = owner_->template add<T>(*parent_, name_, index);
    elements_[index] = c;
    for (auto& connect : connectors_) connect(*c, index);
    return c;
  }
  // Loads a new element at run time: a hidden copy of the lowest element's geometry.
  Ctl<T> Load(int index) {
    if (elements_.empty()) throw rt::RuntimeError(340);
    const Ctl<T> first = elements_.begin()->second;
    Ctl<T> c = add(index);
    c->set_pixel_rect(first->pixel_rect());
    c->set_Font(first->Font());
    c->set_Visible(false);
    return c;
  }
  void Unload(int index) {
    auto it = elements_.find(index);
    if (it == elements_.end()) throw rt::RuntimeError(340);
    owner_->destroy_control(it->second.get());
    elements_.erase(it);
  }
  Ctl<T> operator()(int index) const {
    auto it = elements_.find(index);
    if (it == elements_.end()) throw rt::RuntimeError(340);
    return it->second;
  }
  bool exists(int index) const { return elements_.count(index) != 0; }
  int LBound() const { return elements_.empty() ? 0 : elements_.begin()->first; }
  int UBound() const { return elements_.empty() ? -1 : elements_.rbegin()->first; }
  int Count() const { return static_cast<int>(elements_.size()); }
  std::vector<int> indices() const {
    std::vector<int> out;
    for (const auto& [i, c] : elements_) out.push_back(i);
    return out;
  }

  // Connects fn(Index, args...) to an event of every element, present and future.
  template <class E, class... Args>
  void on(Event<Args...> E::*event, std::function<void(int, Args...)> fn) {
    auto connect = [event, fn](T& element, int index) {
      (element.*event).connect([fn, index](Args... args) { fn(index, args...); });
    };
    for (auto& [i, c] : elements_) connect(*c, i);
    connectors_.push_back(connect);
  }
  // Forgets the elements (the owner unloaded them).
  void reset() { elements_.clear(); }

 private:
  ControlOwner* owner_ = nullptr;
  Container* parent_ = nullptr;
  std::string name_;
  std::map<int, Ctl<T>> elements_;
  std::vector<std::function<void(T&, int)>> connectors_;
};

}  // namespace platform
