// zanSplit: a thin bar that a window places between two of its controls, the left/top and the
// right/bottom one, inside a container (a form, a picture box or a frame) or inside a
// rectangle the host gives. It lays the two controls and itself out so that they fill the
// container's inside less its margins, split by SplitRatio (splitter_layout.h). The user
// drags the bar: while dragged it turns grey and comes to the front; when dropped it offers
// the new ratio to the host in BeforeSplit (which may change it or cancel), takes the ratio
// clamped to [MinSplitRatio, MaxSplitRatio], lays everything out again and raises AfterSplit.
// A cancelled drop puts the bar back where the old ratio places it.
//
// The bar draws on its own client area: its back colour, a border of its own (BorderStyle 0
// or 1) and, on a horizontal bar, the Caption centred at the top. BackStyle is kept and
// saved only: this platform's user controls are always opaque. The three controls are
// borrowed from the host; a control the host has destroyed is left alone.
//
// Positions and margins are in the container's units: the scale mode of the form the
// container belongs to (twips for a host rectangle). SplitterWidth is in pixels.
//
// Design values come from a property bag of 14 values ("Appearance", "BackColor",
// "BackStyle", "BorderStyle", "Caption", "Enabled", "MarginLeft", "MarginTop", "MarginRight",
// "MarginBottom", "MinSplitRatio", "MaxSplitRatio", "SplitRatio", "SplitterWidth"); a value
// equal to its default is not written, and a stored value that will not convert is skipped
// while reading goes on. Each setter of a saved value tells the runtime that it changed.
// While the host is being designed the bar lays nothing out and ComputeSplitRatio answers 0.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "controls/splitter_layout.h"
#include "platform/forms/form.h"
#include "platform/forms/user_control.h"

namespace korvo {

class zanSplit : public platform::UserControl {
 public:
  zanSplit(platform::Container& parent, std::string name, int index);
  ~zanSplit() override;

  std::int32_t Appearance() const { return appearance_; }
  void set_Appearance(std::int32_t v);
  platform::OLE_COLOR BackColor() const { return back_color_; }
  void set_BackColor(platform::OLE_COLOR c);
  std::int32_t BackStyle() const { return back_style_; }
  void set_BackStyle(std::int32_t v);
  // 0 none, 1 a single border; other values raise 380 and change nothing.
  std::int32_t BorderStyle() const { return border_style_; }
  void set_BorderStyle(std::int32_t v);
  const std::string& Caption() const { return caption_; }
  void set_Caption(std::string text);
  // The ratio a bar at Split_Offset (the container's units) would mean; with Split_Pixels_LT
  // false the offset is where the right/bottom control begins. 0 without a container
  // rectangle.
  float ComputeSplitRatio(std::int32_t Split_Offset, bool Split_Pixels_LT);
  bool Enabled() const { return enabled_; }
  void set_Enabled(bool v);
  // 1 a vertical bar between side-by-side controls, 0 a horizontal bar between stacked ones.
  // Sets the pointer over the bar; does not lay out.
  std::int32_t Orientation() const { return orientation_; }
  void set_Orientation(std::int32_t v);
  std::int32_t SplitterWidth() const { return splitter_width_; }
  void set_SplitterWidth(std::int32_t v);
  void set_Margin(std::int32_t v);  // all four; no layout
  std::int32_t MarginLeft() const { return margin_left_; }
  void set_MarginLeft(std::int32_t v);
  std::int32_t MarginTop() const { return margin_top_; }
  void set_MarginTop(std::int32_t v);
  std::int32_t MarginRight() const { return margin_right_; }
  void set_MarginRight(std::int32_t v);
  std::int32_t MarginBottom() const { return margin_bottom_; }
  void set_MarginBottom(std::int32_t v);
  // Setting a bound clamps the ratio at once, without a layout.
  float MinSplitRatio() const { return min_split_ratio_; }
  void set_MinSplitRatio(float v);
  float MaxSplitRatio() const { return max_split_ratio_; }
  void set_MaxSplitRatio(float v);
  bool ResizeToAxisLT() const { return resize_lt_; }
  void set_ResizeToAxisLT(bool v) { resize_lt_ = v; }
  bool ResizeToAxisRB() const { return resize_rb_; }
  void set_ResizeToAxisRB(bool v) { resize_rb_ = v; }
  bool ResizeSplitterAxis() const { return resize_bar_; }
  void set_ResizeSplitterAxis(bool v) { resize_bar_ = v; }
  // Clamped to the bounds, then laid out.
  float SplitRatio() const { return split_ratio_; }
  void set_SplitRatio(float v);
  // Held to 0 .. 1 only, then laid out.
  void set_SplitRatioUnbound(float v);

  // Shares out the inside of Container (its scale size for a form or picture box, its outer
  // size for a frame) between the two controls.
  void Initialize(platform::Container* Container, platform::Control* Control_LT,
                  platform::Control* Control_RB, bool Execute_Split);
  // Shares out a rectangle in twips instead of a container.
  void InitializeContainerBound(std::int32_t Container_Left, std::int32_t Container_Top,
                                std::int32_t Container_Width, std::int32_t Container_Height,
                                bool Execute_Split);
  void InitializeContentControls(platform::Control* Control_LT, platform::Control* Control_RB,
                                 bool Execute_Split);
  // Lays out.
  void Refresh() { Arrange_Controls(); }

  platform::Event<float&, bool&> BeforeSplit;  // SplitRatio, Cancel
  platform::Event<> AfterSplit;

  // The rectangle last shared out, for hosts and tests (-1 until known).
  std::int32_t Container_Width() const { return container_width_; }
  std::int32_t Container_Height() const { return container_height_; }
  std::int32_t Container_ScaleMode() const { return container_scale_mode_; }
  bool Dragging() const { return dragging_; }

 protected:
  void UserControl_Initialize() override;
  void UserControl_InitProperties() override;
  void UserControl_ReadProperties(platform::PropertyBag& PropBag) override;
  void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;
  void UserControl_Paint() override;
  void UserControl_MouseDown(int Button, int Shift, float X, float Y) override;
  void UserControl_MouseMove(int Button, int Shift, float X, float Y) override;
  void UserControl_MouseUp(int Button, int Shift, float X, float Y) override;

 private:
  // A borrowed control and whether it still lives.
  struct Borrowed {
    platform::Control* control = nullptr;
    std::shared_ptr<const bool> alive;
    platform::Control* get() const { return control && alive && *alive ? control : nullptr; }
  };
  static Borrowed Borrow(platform::Control* control);

  void Set_Defaults();
  bool Designing() const { return !Ambient().UserMode; }
  float Clamp_Split_Ratio(float ratio) const;
  std::int32_t Bar_Thickness() const;
  Split_Frame Frame_Now() const;
  platform::Container* Split_Container() const;
  void Arrange_Controls();
  void Place(platform::Control& control, const Split_Place& place);
  float Split_Ratio_From_Offset(std::int32_t offset, bool lt_edge) const;
  void Paint_Caption();
  void Set_Surface_Color(platform::OLE_COLOR c);

  std::int32_t appearance_ = 0;
  platform::OLE_COLOR back_color_ = 0x8000000Fu;
  std::int32_t back_style_ = 1;
  std::int32_t border_style_ = 0;
  std::string caption_;
  bool enabled_ = true;
  std::int32_t orientation_ = 1;
  bool resize_lt_ = true, resize_rb_ = true, resize_bar_ = true;
  std::int32_t margin_left_ = 0, margin_top_ = 0, margin_right_ = 0, margin_bottom_ = 0;
  float min_split_ratio_ = 0, max_split_ratio_ = 1, split_ratio_ = 0.5f;
  std::int32_t splitter_width_ = 5;

  bool has_container_ = false;
  platform::Container* container_ref_ = nullptr;
  Borrowed container_control_;  // the container when it is a frame or picture box
  platform::Form* container_form_ = nullptr;
  Borrowed control_lt_, control_rb_;
  std::int32_t container_scale_mode_ = platform::vbTwips;
  std::int32_t container_left_ = -1, container_top_ = -1;
  std::int32_t container_width_ = -1, container_height_ = -1;
  bool dragging_ = false;
  float drag_start_x_ = 0, drag_start_y_ = 0;
};

}  // namespace korvo
