/*
 * Divides a container, or a bare rectangle given by the host, between two controls with a bar the
 * user can drag. The host hands over the container and the controls through one of the Initialize
 * calls; until then the stored rectangle is unusable and arranging does nothing. The state that
 * counts is one ratio: setters and drags change it, and Arrange_Controls turns it into positions
 * through Frame_Now and Lay_Out_Split. A drag moves the bar alone in pixels, and the release
 * converts its position back into a ratio, lets the host alter or cancel it, then arranges
 * everything.
 */
#include "controls/splitter.h"

#include <algorithm>
#include <cmath>

#include "controls/stored_values.h"
#include "platform/forms/controls.h"
#include "platform/forms/cursors.h"
#include "platform/forms/input.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_error.h"

namespace korvo {

namespace rt = platform::rt;

namespace {

constexpr platform::OLE_COLOR kSplitterBackColor = 0x8000000Fu;
constexpr platform::OLE_COLOR kDragColor = 0x808080u;

// Rounds to the nearest whole number, halves going to the even one under the default rounding
// mode: 2.5 gives 2 and 3.5 gives 4. The range test is written as a negated "inside" check so that
// NaN, which fails every comparison, also raises error 6 instead of reaching the cast.
std::int32_t Round_Checked(double v) {
  const double r = std::nearbyint(v);
  if (!(r >= INT32_MIN && r <= INT32_MAX)) throw rt::RuntimeError(6);
  return static_cast<std::int32_t>(r);
}

}  // namespace

zanSplit::zanSplit(platform::Container& parent, std::string name, int index)
    : UserControl(parent, std::move(name), index) {}

// Runs here because the members of this class still exist at this point; by the time the base
// destructor runs they are gone.
zanSplit::~zanSplit() { about_to_destroy(); }

// Pairs the raw pointer with the control's alive token, so that get() can later tell that the host
// has destroyed the control. A null control gives an empty borrow, which the users of get() skip.
zanSplit::Borrowed zanSplit::Borrow(platform::Control* control) {
  return control ? Borrowed{control, control->alive_token()} : Borrowed{};
}

// ---------------------------------------------------------------------------------------
// Creation and the property set

void zanSplit::UserControl_Initialize() {
  // Pixels make the mouse coordinates agree with pixel_rect(), which the drag adds them to.
  set_ScaleMode(platform::vbPixels);
  Set_Defaults();
}

void zanSplit::UserControl_InitProperties() { Set_Defaults(); }

// Writes the fields directly, so no property change is reported. Set_Surface_Color comes near the
// end because it repaints the caption and so reads caption_ and orientation_.
void zanSplit::Set_Defaults() {
  appearance_ = 0;
  back_color_ = kSplitterBackColor;
  back_style_ = 1;
  border_style_ = 0;
  caption_.clear();
  enabled_ = true;
  orientation_ = 1;
  resize_lt_ = resize_rb_ = resize_bar_ = true;
  margin_left_ = margin_top_ = margin_right_ = margin_bottom_ = 0;
  min_split_ratio_ = 0;
  max_split_ratio_ = 1;
  split_ratio_ = 0.5f;
  splitter_width_ = 5;
  has_container_ = false;
  container_ref_ = nullptr;
  container_control_ = {};
  container_form_ = nullptr;
  control_lt_ = control_rb_ = {};
  container_scale_mode_ = platform::vbTwips;
  // Negative bounds mean "no rectangle yet": Arrange_Controls returns early and
  // Split_Ratio_From_Offset answers 0 until an Initialize call supplies real ones.
  container_left_ = container_top_ = container_width_ = container_height_ = -1;
  dragging_ = false;
  drag_start_x_ = drag_start_y_ = 0;
  Set_Surface_Color(back_color_);
  set_MousePointer(platform::vbSizeWE);
}

// Goes through the setters, so limits and change reports apply here too. The defaults must match
// those in UserControl_WriteProperties, since a property bag does not store a value equal to its
// default.
void zanSplit::UserControl_ReadProperties(platform::PropertyBag& PropBag) {
  const auto read_long = [&](const char* name, rt::Long default_value) {
    return rt::CLng(PropBag.ReadProperty(name, default_value));
  };
  const auto read_integer = [&](const char* name, rt::Integer default_value) {
    return rt::CInt(PropBag.ReadProperty(name, default_value));
  };
  Read_Guarded([&] { set_Appearance(read_long("Appearance", 0)); });
  Read_Guarded([&] {
    set_BackColor(
        static_cast<platform::OLE_COLOR>(read_long("BackColor", Color_Bits(kSplitterBackColor))));
  });
  Read_Guarded([&] { set_BackStyle(read_long("BackStyle", 1)); });
  Read_Guarded([&] { set_BorderStyle(read_long("BorderStyle", 0)); });
  Read_Guarded([&] { set_Caption(rt::CStr(PropBag.ReadProperty("Caption", std::string()))); });
  Read_Guarded([&] { set_Enabled(rt::CBool(PropBag.ReadProperty("Enabled", true))); });
  Read_Guarded([&] { set_MarginLeft(read_integer("MarginLeft", 0)); });
  Read_Guarded([&] { set_MarginTop(read_integer("MarginTop", 0)); });
  Read_Guarded([&] { set_MarginRight(read_integer("MarginRight", 0)); });
  Read_Guarded([&] { set_MarginBottom(read_integer("MarginBottom", 0)); });
  // Both limits are read before SplitRatio, so the saved ratio is held to the saved limits and not
  // to the default 0 to 1.
  Read_Guarded([&] {
    set_MinSplitRatio(rt::CSng(PropBag.ReadProperty("MinSplitRatio", rt::Single{0})));
  });
  Read_Guarded([&] {
    set_MaxSplitRatio(rt::CSng(PropBag.ReadProperty("MaxSplitRatio", rt::Single{1})));
  });
  Read_Guarded([&] {
    set_SplitRatio(static_cast<float>(rt::CDbl(PropBag.ReadProperty("SplitRatio", 0.5))));
  });
  Read_Guarded([&] { set_SplitterWidth(read_integer("SplitterWidth", 5)); });
  // The bar's shape tells which way it divides.
  const QRect shape = pixel_rect();
  // Orientation is not among the saved properties, so it is derived here: a bar 300 wide and 5
  // high gets 0, one 5 wide and 300 high gets 1. A square keeps the orientation it had.
  if (shape.width() > shape.height()) {
    set_Orientation(0);
  } else if (shape.height() > shape.width()) {
    set_Orientation(1);
  }
}

void zanSplit::UserControl_WriteProperties(platform::PropertyBag& PropBag) {
  PropBag.WriteProperty("Appearance", rt::Long{appearance_}, rt::Long{0});
  PropBag.WriteProperty("BackColor", Color_Bits(back_color_), Color_Bits(kSplitterBackColor));
  PropBag.WriteProperty("BackStyle", rt::Long{back_style_}, rt::Long{1});
  PropBag.WriteProperty("BorderStyle", rt::Long{border_style_}, rt::Long{0});
  PropBag.WriteProperty("Caption", caption_, std::string());
  PropBag.WriteProperty("Enabled", enabled_, true);
  // Margins and bar width are held as 32-bit values but saved as the runtime's 16-bit Integer, so
  // a value above 32767 makes CInt raise an error instead of being cut short.
  const auto write_integer = [&](const char* name, std::int32_t v, rt::Integer default_value) {
    PropBag.WriteProperty(name, rt::CInt(rt::Long{v}), default_value);
  };
  write_integer("MarginLeft", margin_left_, 0);
  write_integer("MarginTop", margin_top_, 0);
  write_integer("MarginRight", margin_right_, 0);
  write_integer("MarginBottom", margin_bottom_, 0);
  PropBag.WriteProperty("MinSplitRatio", rt::Single{min_split_ratio_}, rt::Single{0});
  PropBag.WriteProperty("MaxSplitRatio", rt::Single{max_split_ratio_}, rt::Single{1});
  // Saved as a double and narrowed again on reading; a float survives that trip unchanged.
  PropBag.WriteProperty("SplitRatio", static_cast<double>(split_ratio_), 0.5);
  write_integer("SplitterWidth", splitter_width_, 5);
}

// ---------------------------------------------------------------------------------------
// Properties

void zanSplit::set_Appearance(std::int32_t v) {
  appearance_ = v;
  PropertyChanged("Appearance");
}

void zanSplit::set_BackColor(platform::OLE_COLOR c) {
  back_color_ = c;
  Set_Surface_Color(c);
  PropertyChanged("BackColor");
}

void zanSplit::set_BackStyle(std::int32_t v) {
  // Kept for the host and saved; the bar is always drawn opaque.
  back_style_ = v;
  PropertyChanged("BackStyle");
}

// The check comes before the assignment, so a rejected value leaves the old style in place. In
// design mode the value is stored and reported but not applied to the surface.
void zanSplit::set_BorderStyle(std::int32_t v) {
  if (v != 0 && v != 1) throw rt::RuntimeError(380);
  border_style_ = v;
  if (!Designing()) UserControl::set_BorderStyle(v);
  PropertyChanged("BorderStyle");
}

void zanSplit::set_Caption(std::string text) {
  caption_ = std::move(text);
  Paint_Caption();
  PropertyChanged("Caption");
}

void zanSplit::set_Enabled(bool v) {
  enabled_ = v;
  UserControl::set_Enabled(v);
  PropertyChanged("Enabled");
}

// Changes the pointer shape but moves nothing; the new direction shows at the next
// Arrange_Controls. For values other than 0 and 1 the pointer stays as it was and arranging places
// no control.
void zanSplit::set_Orientation(std::int32_t v) {
  orientation_ = v;
  if (v == 0) {
    set_MousePointer(platform::vbSizeNS);
  } else if (v == 1) {
    set_MousePointer(platform::vbSizeWE);
  }
}

void zanSplit::set_SplitterWidth(std::int32_t v) {
  splitter_width_ = v;
  Arrange_Controls();
  PropertyChanged("SplitterWidth");
}

// Stores all four margins without a change report. Like the single setters it does not arrange, so
// the host sees the effect at the next layout.
void zanSplit::set_Margin(std::int32_t v) {
  margin_left_ = margin_top_ = margin_right_ = margin_bottom_ = v;
}

void zanSplit::set_MarginLeft(std::int32_t v) {
  margin_left_ = v;
  PropertyChanged("MarginLeft");
}

void zanSplit::set_MarginTop(std::int32_t v) {
  margin_top_ = v;
  PropertyChanged("MarginTop");
}

void zanSplit::set_MarginRight(std::int32_t v) {
  margin_right_ = v;
  PropertyChanged("MarginRight");
}

void zanSplit::set_MarginBottom(std::int32_t v) {
  margin_bottom_ = v;
  PropertyChanged("MarginBottom");
}

// Pulls the present ratio inside the new limit at once, but the controls stay where they are until
// the next Arrange_Controls.
void zanSplit::set_MinSplitRatio(float v) {
  min_split_ratio_ = v;
  split_ratio_ = Clamp_Split_Ratio(split_ratio_);
  PropertyChanged("MinSplitRatio");
}

void zanSplit::set_MaxSplitRatio(float v) {
  max_split_ratio_ = v;
  split_ratio_ = Clamp_Split_Ratio(split_ratio_);
  PropertyChanged("MaxSplitRatio");
}

void zanSplit::set_SplitRatio(float v) {
  split_ratio_ = Clamp_Split_Ratio(v);
  Arrange_Controls();
  PropertyChanged("SplitRatio");
}

// Ignores the Min and Max limits and holds the ratio to 0 to 1 only, without a change report. With
// limits 0.2 and 0.8 a ratio of 0.95 is kept here, but the next call of either limit setter clamps
// it again.
void zanSplit::set_SplitRatioUnbound(float v) {
  split_ratio_ = Clamp_Ratio(v, 0, 1);
  Arrange_Controls();
}

float zanSplit::Clamp_Split_Ratio(float ratio) const {
  return Clamp_Ratio(ratio, min_split_ratio_, max_split_ratio_);
}

// ---------------------------------------------------------------------------------------
// Containers and layout

void zanSplit::Initialize(platform::Container* Container, platform::Control* Control_LT,
                          platform::Control* Control_RB, bool Execute_Split) {
  has_container_ = Container != nullptr;
  container_ref_ = Container;
  container_control_ = Borrow(Container ? Container->as_control() : nullptr);
  container_form_ = nullptr;
  if (Container) {
    auto* form = dynamic_cast<platform::Form*>(Container);
    container_form_ = form ? form : &Container->owner_form();
    // Taken once, from the form even when the container is a frame or picture box. A later change
    // of the form's scale mode is not noticed until Initialize is called again.
    container_scale_mode_ = container_form_->ScaleMode();
  }
  control_lt_ = Borrow(Control_LT);
  control_rb_ = Borrow(Control_RB);
  // Children are placed in the container's own coordinates, so its corner is 0, 0. Width and
  // height are read afresh on each Arrange_Controls, which lets the layout follow a resized
  // container.
  container_left_ = 0;
  container_top_ = 0;
  if (Execute_Split) Arrange_Controls();
}

void zanSplit::InitializeContainerBound(std::int32_t Container_Left, std::int32_t Container_Top,
                                        std::int32_t Container_Width,
                                        std::int32_t Container_Height, bool Execute_Split) {
  has_container_ = false;
  container_ref_ = nullptr;
  container_control_ = {};
  container_form_ = nullptr;
  container_scale_mode_ = platform::vbTwips;
  container_left_ = Container_Left;
  container_top_ = Container_Top;
  container_width_ = Container_Width;
  container_height_ = Container_Height;
  if (Execute_Split) Arrange_Controls();
}

void zanSplit::InitializeContentControls(platform::Control* Control_LT,
                                         platform::Control* Control_RB, bool Execute_Split) {
  control_lt_ = Borrow(Control_LT);
  control_rb_ = Borrow(Control_RB);
  if (Execute_Split) Arrange_Controls();
}

platform::Container* zanSplit::Split_Container() const {
  if (!has_container_) return nullptr;
  // A frame or picture box the host has destroyed takes its inside with it.
  if (container_control_.control && !container_control_.get()) return nullptr;
  // A container that is not itself a control has no token to check, so its pointer is returned as
  // given and must stay valid while the splitter uses it.
  return container_ref_;
}

// Converts the bar width from pixels to the units the layout works in. With twips at 96 dpi, a
// width of 5 becomes 5 * 15 = 75.
std::int32_t zanSplit::Bar_Thickness() const {
  const int axis_is_x = orientation_ == 1;
  const float px = static_cast<float>(splitter_width_);
  // A user scale is the form's own; without a form the rectangle is in twips.
  const platform::Container& by = container_form_ ? *container_form_
                                                  : static_cast<const platform::Container&>(*this);
  const float units = axis_is_x ? by.ScaleX(px, platform::vbPixels, container_scale_mode_)
                                : by.ScaleY(px, platform::vbPixels, container_scale_mode_);
  return Round_Checked(units);
}

// Only the bar width is converted; margins and bounds go in as stored, so they must already be in
// the container's units. The size is the one found by the last Arrange_Controls.
Split_Frame zanSplit::Frame_Now() const {
  Split_Frame f;
  f.Orientation = orientation_;
  f.Ratio = split_ratio_;
  f.Bar = Bar_Thickness();
  f.Margin_Left = margin_left_;
  f.Margin_Top = margin_top_;
  f.Margin_Right = margin_right_;
  f.Margin_Bottom = margin_bottom_;
  f.Left = container_left_;
  f.Top = container_top_;
  f.Width = container_width_;
  f.Height = container_height_;
  f.Resize_LT = resize_lt_;
  f.Resize_RB = resize_rb_;
  f.Resize_Bar = resize_bar_;
  return f;
}

void zanSplit::Arrange_Controls() {
  if (Designing()) return;
  // A container that was given but has since been destroyed must not fall through to its old
  // bounds, which is why has_container_ is tested apart from the pointer. Bounds without a
  // container are used only if the size is positive and the corner not negative.
  if (platform::Container* container = Split_Container()) {
    if (auto* frame = dynamic_cast<platform::Frame*>(container)) {
      container_width_ = Round_Checked(frame->Width());
      container_height_ = Round_Checked(frame->Height());
    } else {
      container_width_ = Round_Checked(container->ScaleWidth());
      container_height_ = Round_Checked(container->ScaleHeight());
    }
  } else if (has_container_ || !(container_width_ > 0 && container_height_ > 0 &&
                                 container_left_ >= 0 && container_top_ >= 0)) {
    return;
  }
  if (orientation_ == 0 || orientation_ == 1) {
    const Split_Layout layout = Lay_Out_Split(Frame_Now());
    if (platform::Control* lt = control_lt_.get()) Place(*lt, layout.LT);
    if (platform::Control* rb = control_rb_.get()) Place(*rb, layout.RB);
    Place(*this, layout.Bar);
    Paint_Caption();
  }
  // Sends the bar to the back, undoing the ZOrder(0) of a drag.
  ZOrder(1);
}

void zanSplit::Place(platform::Control& control, const Split_Place& place) {
  // A container smaller than its margins and the bar leaves the controls empty rather than
  // negative.
  const auto size = [](const std::optional<std::int32_t>& v) -> std::optional<float> {
    if (!v) return std::nullopt;
    return static_cast<float>(std::max(*v, 0));
  };
  // Move needs a left position while the other three may be absent, so a missing one is filled
  // with the control's present position.
  const float left = place.Left ? static_cast<float>(*place.Left) : control.Left();
  const std::optional<float> top =
      place.Top ? std::optional<float>(static_cast<float>(*place.Top)) : std::nullopt;
  control.Move(left, top, size(place.Width), size(place.Height));
}

float zanSplit::ComputeSplitRatio(std::int32_t Split_Offset, bool Split_Pixels_LT) {
  return Split_Ratio_From_Offset(Split_Offset, Split_Pixels_LT);
}

// Returns 0 in design mode and without usable bounds, so a caller can't tell that case from a real
// ratio of 0.
float zanSplit::Split_Ratio_From_Offset(std::int32_t offset, bool lt_edge) const {
  if (Designing()) return 0;
  if (!(container_width_ > 0 && container_height_ > 0 && container_left_ >= 0 &&
        container_top_ >= 0)) {
    return 0;
  }
  return Split_Ratio_At(Frame_Now(), offset, lt_edge);
}

// ---------------------------------------------------------------------------------------
// Painting and dragging

void zanSplit::Set_Surface_Color(platform::OLE_COLOR c) {
  UserControl::set_BackColor(c);
  Paint_Caption();
}

void zanSplit::Paint_Caption() {
  Cls();
  const double free = static_cast<double>(ScaleWidth()) - TextWidth(caption_);
  // The halving is done on integers: 101 free pixels put the text at 50. Text wider than the bar
  // starts at a negative position and is cut at both ends.
  set_CurrentX(static_cast<float>(Round_Checked(free) / 2));
  if (orientation_ == 0) {
    set_CurrentY(0);
    Print(caption_);
  }
}

void zanSplit::UserControl_Paint() { Paint_Caption(); }

void zanSplit::UserControl_MouseDown(int /*Button*/, int /*Shift*/, float X, float Y) {
  dragging_ = true;
  drag_start_x_ = X;
  drag_start_y_ = Y;
  // The bar is only a few pixels thick, so the pointer easily leaves it; with the capture, moves
  // and the release still arrive here.
  platform::SetCapture(hWnd());
  Set_Surface_Color(kDragColor);
  ZOrder(0);
}

void zanSplit::UserControl_MouseMove(int /*Button*/, int /*Shift*/, float X, float Y) {
  if (!dragging_) return;
  // The bar moves with the pointer; the two controls wait for the release.
  QRect r = pixel_rect();
  if (orientation_ == 1) {
    // X is relative to the bar, which itself moves, so the start point is never updated. Pressed
    // at 2 and now at 9, the bar shifts by 7 and the pointer is over 2 again. The split limits are
    // not applied until the release.
    r.translate(Round_Checked(X - drag_start_x_), 0);
  } else if (orientation_ == 0) {
    r.translate(0, Round_Checked(Y - drag_start_y_));
  }
  set_pixel_rect(r);
}

void zanSplit::UserControl_MouseUp(int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {
  // The second release of a double click follows no press of its own.
  if (!dragging_) return;
  dragging_ = false;
  platform::ReleaseCapture();
  Set_Surface_Color(back_color_);
  // Left and Top are in the container's units, like the bounds in Frame_Now, unlike the pixels
  // used while dragging.
  const float position = orientation_ == 1 ? Left() : Top();
  float ratio = Clamp_Split_Ratio(Split_Ratio_From_Offset(Round_Checked(position), true));
  bool cancel = false;
  BeforeSplit.raise(ratio, cancel);
  if (!cancel) {
    // Clamped a second time so that a ratio changed by a BeforeSplit handler still keeps to the
    // limits.
    split_ratio_ = Clamp_Split_Ratio(ratio);
    PropertyChanged("SplitRatio");
  }
  // Also needed after a cancel: the ratio is then unchanged, and arranging puts the dragged bar
  // back. AfterSplit follows, so its handlers find the controls in their new places.
  Arrange_Controls();
  if (!cancel) AfterSplit.raise();
}

}  // namespace korvo
