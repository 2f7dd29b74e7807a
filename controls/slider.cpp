/*
 * Joins a zanScrollBar in slider style with a text legend in one control. Property setters, keys
 * and mouse events go into the bar, which holds the value and its range; the bar's events come
 * back, rebuild the legend and raise the slider's own Change, with true for a settled value and
 * false during a drag. Layout_Controls shares the client area between label and bar. The setters
 * use both without a test, so the bar and the label must exist before any property is set.
 */
#include "controls/slider.h"

#include <cmath>
#include <optional>
#include <utility>

#include "controls/stored_values.h"
#include "foundation/round_long.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_error.h"
#include "platform/runtime/rt_format.h"

namespace korvo {

namespace rt = platform::rt;

namespace {

// Key-down codes the slider answers.
enum : int {
  kPageUp = 33,
  kPageDown = 34,
  kEnd = 35,
  kHome = 36,
  kLeft = 37,
  kUp = 38,
  kRight = 39,
  kDown = 40,
};

// The same number as the bar's kFaceColor, so the background matches the face tone of the pointer.
constexpr platform::OLE_COLOR kSliderBackColor = 0x8000000Fu;

}  // namespace

zanSlider::zanSlider(platform::Container& parent, std::string name, int index)
    : UserControl(parent, std::move(name), index) {}

zanSlider::~zanSlider() { about_to_destroy(); }

// ---------------------------------------------------------------------------------------
// Creation and the property set

void zanSlider::UserControl_Initialize() {
  // The bar's geometry and the mouse positions it receives are in pixels, so the control must
  // measure in them too.
  set_ScaleMode(platform::vbPixels);
  zanSlider_ScrollBar = std::make_unique<zanScrollBar>();
  zanScrollBar& bar = *zanSlider_ScrollBar;
  // Painting stays off until the range, the sizes and the window handle are all set; otherwise
  // each setter could draw a half-configured bar.
  bar.set_AutoPaint(false);
  bar.set_ScrollBarStyle(zanSliderStyle);
  bar.set_Enabled(true);
  bar.set_Visible(true);
  bar.set_Min(0);
  bar.set_Max(1);
  bar.set_Value(0);
  bar.set_SmallChange(1);
  bar.set_LargeChange(1);
  bar.set_TickStyle(1);
  bar.set_TickFrequency(1);
  bar.set_TickSize(4);
  bar.set_SliderPointerSize(7);
  bar.set_hWnd(hWnd());
  // Without a timer a held arrow or page area would step once and never repeat.
  bar.set_ScrollTimer(&Scroll_Timer);
  bar.set_AutoPaint(true);
  Legend_Updating = false;
  // Connected last, so the starting values set above neither rebuild the legend nor raise Change.
  bar.Change.connect([this] { Bar_Change(); });
  bar.Scroll.connect([this] { Bar_Scroll(); });
  bar.SliderDropped.connect([this] { Bar_Slider_Dropped(); });
}

void zanSlider::create_controls() {
  Legend_Label = add<platform::Label>(*this, "Legend_Label");
  Legend_Label->set_BackStyle(0);  // the control's background shows through
  // The label hands its mouse to the control at the same point: its events come in the
  // control's pixels relative to the label.
  const auto at_control = [this](float& x, float& y) {
    x += Legend_Label->Left();
    y += Legend_Label->Top();
  };
  Legend_Label->MouseDown.connect([this, at_control](int b, int s, float x, float y) {
    at_control(x, y);
    UserControl_MouseDown(b, s, x, y);
  });
  Legend_Label->MouseMove.connect([this, at_control](int b, int s, float x, float y) {
    at_control(x, y);
    UserControl_MouseMove(b, s, x, y);
  });
  Legend_Label->MouseUp.connect([this, at_control](int b, int s, float x, float y) {
    at_control(x, y);
    UserControl_MouseUp(b, s, x, y);
  });
  // DblClick carries no position. The bar repeats its last MouseDown from the position it stored,
  // which the label's handlers above have already turned into control coordinates.
  Legend_Label->DblClick.connect([this] { UserControl_DblClick(); });
}

// The defaults here, in UserControl_ReadProperties and in UserControl_WriteProperties must agree:
// a property bag leaves out a value equal to its default, and reading puts the default back.
// Changing one alone would alter saved controls on loading.
void zanSlider::UserControl_InitProperties() {
  set_Max(1);
  set_Min(0);
  set_Value(0);
  set_SmallChange(1);
  set_LargeChange(1);
  set_TickStyle(1);
  set_TickFrequency(1);
  set_TickSize(4);
  set_SliderPointerSize(7);
  set_BackColor(kSliderBackColor);
  set_Enabled(true);
  set_ShowLegend(true);
  set_LegendText("");
  set_LegendFormatString("");
  set_LegendSeparation(2);
  set_LegendPosition(0);
  set_LegendAlignment(0);
  Legend_Label->set_Font(Font());
  Update_Legend();
}

void zanSlider::UserControl_ReadProperties(platform::PropertyBag& PropBag) {
  const auto read_long = [&](const char* name, rt::Long default_value) {
    return rt::CLng(PropBag.ReadProperty(name, default_value));
  };
  // Whichever bound goes first must not clamp the other.
  std::optional<rt::Long> max, min;
  Read_Guarded([&] { max = read_long("Max", 1); });
  Read_Guarded([&] { min = read_long("Min", 0); });
  // The bar still has the range 0 to 1 from its creation. A stored 10..20 has Min above 1, so Max
  // goes first; a stored -20..-10 has Min below 1, so Min goes first. Either way the range never
  // turns inside out on the way.
  if (min && *min <= zanSlider_ScrollBar->Max()) {
    Read_Guarded([&] { set_Min(*min); });
    if (max) Read_Guarded([&] { set_Max(*max); });
  } else {
    if (max) Read_Guarded([&] { set_Max(*max); });
    if (min) Read_Guarded([&] { set_Min(*min); });
  }
  // Value must follow both bounds, as the bar clamps it: against the starting range 0 to 1, a
  // stored 15 would become 1.
  Read_Guarded([&] { set_Value(read_long("Value", 0)); });
  Read_Guarded([&] { set_SmallChange(read_long("SmallChange", 1)); });
  Read_Guarded([&] { set_LargeChange(read_long("LargeChange", 1)); });
  Read_Guarded([&] { set_TickStyle(read_long("TickStyle", 1)); });
  Read_Guarded([&] { set_TickFrequency(read_long("TickFrequency", 1)); });
  Read_Guarded([&] { set_TickSize(read_long("TickSize", 4)); });
  Read_Guarded([&] { set_SliderPointerSize(read_long("SliderPointerSize", 7)); });
  Read_Guarded([&] {
    // Read as a double because system colours do not fit a signed 32-bit number: 0x8000000F is
    // 2147483663, above the limit of 2147483647, and CLng would fail on it.
    set_BackColor(Color_From_Number(
        rt::CDbl(PropBag.ReadProperty("BackColor", static_cast<double>(kSliderBackColor)))));
  });
  Read_Guarded([&] { set_Enabled(rt::CBool(PropBag.ReadProperty("Enabled", true))); });
  Read_Guarded([&] { set_ShowLegend(rt::CBool(PropBag.ReadProperty("ShowLegend", true))); });
  Read_Guarded([&] {
    set_LegendText(rt::CStr(PropBag.ReadProperty("LegendText", std::string())));
  });
  Read_Guarded([&] {
    set_LegendFormatString(rt::CStr(PropBag.ReadProperty("LegendFormatString", std::string())));
  });
  Read_Guarded([&] { set_LegendSeparation(read_long("LegendSeparation", 2)); });
  Read_Guarded([&] { set_LegendPosition(read_long("LegendPosition", 0)); });
  Read_Guarded([&] { set_LegendAlignment(read_long("LegendAlignment", 0)); });
  Read_Guarded([&] { set_LegendFont(PropBag.ReadProperty("LegendFont", Font())); });
  Update_Legend();
}

void zanSlider::UserControl_WriteProperties(platform::PropertyBag& PropBag) {
  PropBag.WriteProperty("Min", Min(), rt::Long{0});
  PropBag.WriteProperty("Max", Max(), rt::Long{1});
  PropBag.WriteProperty("Value", Value(), rt::Long{0});
  PropBag.WriteProperty("SmallChange", SmallChange(), rt::Long{1});
  PropBag.WriteProperty("LargeChange", LargeChange(), rt::Long{1});
  PropBag.WriteProperty("TickStyle", TickStyle(), rt::Long{1});
  PropBag.WriteProperty("TickFrequency", TickFrequency(), rt::Long{1});
  PropBag.WriteProperty("TickSize", TickSize(), rt::Long{4});
  PropBag.WriteProperty("SliderPointerSize", SliderPointerSize(), rt::Long{7});
  PropBag.WriteProperty("BackColor", Color_Bits(BackColor()), Color_Bits(kSliderBackColor));
  PropBag.WriteProperty("Enabled", enabled_, true);
  PropBag.WriteProperty("ShowLegend", show_legend_, true);
  PropBag.WriteProperty("LegendText", legend_text_, std::string());
  PropBag.WriteProperty("LegendFormatString", legend_format_, std::string());
  PropBag.WriteProperty("LegendSeparation", legend_separation_, rt::Long{2});
  PropBag.WriteProperty("LegendPosition", legend_position_, rt::Long{0});
  PropBag.WriteProperty("LegendAlignment", LegendAlignment(), rt::Long{0});
  // No default is given for the font, so there is nothing to compare it with.
  PropBag.WriteProperty("LegendFont", Font());
}

// ---------------------------------------------------------------------------------------
// Properties

std::int32_t zanSlider::Value() const { return zanSlider_ScrollBar->Value(); }
// An unchanged value raises no Change but still rebuilds the legend, as the host may now supply a
// different text for the same number.
void zanSlider::set_Value(std::int32_t v) {
  if (v == zanSlider_ScrollBar->Value()) {
    Update_Legend();
  } else {
    zanSlider_ScrollBar->set_Value(v);  // its Change rebuilds the legend and raises ours
  }
  Redraw_In_Design_Mode();
  PropertyChanged("Value");
}

std::int32_t zanSlider::Min() const { return zanSlider_ScrollBar->Min(); }
// The slider keeps no copy of the range, steps or tick settings. The getters ask the bar, so they
// report what it kept of the number passed in.
void zanSlider::set_Min(std::int32_t v) {
  zanSlider_ScrollBar->set_Min(v);
  Redraw_In_Design_Mode();
  PropertyChanged("Min");
}

std::int32_t zanSlider::Max() const { return zanSlider_ScrollBar->Max(); }
void zanSlider::set_Max(std::int32_t v) {
  zanSlider_ScrollBar->set_Max(v);
  Redraw_In_Design_Mode();
  PropertyChanged("Max");
}

std::int32_t zanSlider::SmallChange() const { return zanSlider_ScrollBar->SmallChange(); }
void zanSlider::set_SmallChange(std::int32_t v) {
  zanSlider_ScrollBar->set_SmallChange(v);
  PropertyChanged("SmallChange");
}

std::int32_t zanSlider::LargeChange() const { return zanSlider_ScrollBar->LargeChange(); }
void zanSlider::set_LargeChange(std::int32_t v) {
  zanSlider_ScrollBar->set_LargeChange(v);
  PropertyChanged("LargeChange");
}

std::int32_t zanSlider::TickStyle() const { return zanSlider_ScrollBar->TickStyle(); }
void zanSlider::set_TickStyle(std::int32_t v) {
  zanSlider_ScrollBar->set_TickStyle(v);
  Redraw_In_Design_Mode();
  PropertyChanged("TickStyle");
}

std::int32_t zanSlider::TickFrequency() const { return zanSlider_ScrollBar->TickFrequency(); }
void zanSlider::set_TickFrequency(std::int32_t v) {
  zanSlider_ScrollBar->set_TickFrequency(v);
  Redraw_In_Design_Mode();
  PropertyChanged("TickFrequency");
}

std::int32_t zanSlider::TickSize() const { return zanSlider_ScrollBar->TickSize(); }
void zanSlider::set_TickSize(std::int32_t v) {
  zanSlider_ScrollBar->set_TickSize(v);
  Redraw_In_Design_Mode();
  PropertyChanged("TickSize");
}

std::int32_t zanSlider::SliderPointerSize() const {
  return zanSlider_ScrollBar->SliderPointerSize();
}
void zanSlider::set_SliderPointerSize(std::int32_t v) {
  zanSlider_ScrollBar->set_SliderPointerSize(v);
  Redraw_In_Design_Mode();
  PropertyChanged("SliderPointerSize");
}

void zanSlider::set_LegendText(std::string text) {
  legend_text_ = std::move(text);
  Update_Legend();
  PropertyChanged("LegendText");
}

void zanSlider::set_LegendFormatString(std::string format) {
  legend_format_ = std::move(format);
  Update_Legend();
  PropertyChanged("LegendFormatString");
}

// The slider, the bar and the label each hold their own flag and must change together. The bar is
// refreshed because a disabled one shows no pointer.
void zanSlider::set_Enabled(bool v) {
  enabled_ = v;
  zanSlider_ScrollBar->set_Enabled(v);
  Legend_Label->set_Enabled(v);
  zanSlider_ScrollBar->Refresh();
  PropertyChanged("Enabled");
}

void zanSlider::set_ShowLegend(bool v) {
  show_legend_ = v;
  // The caption comes before the layout, which measures its height. Hiding the legend empties the
  // caption and gives the bar the whole height.
  Update_Legend();
  Layout_Controls();
  PropertyChanged("ShowLegend");
}

void zanSlider::set_LegendSeparation(std::int32_t v) {
  legend_separation_ = v;
  Layout_Controls();
  Redraw_In_Design_Mode();
  PropertyChanged("LegendSeparation");
}

void zanSlider::set_LegendPosition(std::int32_t v) {
  // Only 1 puts the legend below the bar; Layout_Controls treats any other number as above.
  legend_position_ = v;
  Layout_Controls();
  Redraw_In_Design_Mode();
  PropertyChanged("LegendPosition");
}

std::int32_t zanSlider::LegendAlignment() const { return Legend_Label->Alignment(); }
void zanSlider::set_LegendAlignment(std::int32_t v) {
  Legend_Label->set_Alignment(v);
  Layout_Controls();
  Redraw_In_Design_Mode();
  PropertyChanged("LegendAlignment");
}

void zanSlider::set_LegendFont(const platform::StdFont& font) {
  set_Font(font);
  // TextHeight measures in the drawing font: it stays the legend's.
  set_draw_font(font);
  Legend_Label->set_Font(font);
  // Must follow the font changes: the label's height is measured in the new font, and the bar gets
  // what is left.
  Layout_Controls();
  PropertyChanged("LegendFont");
}

void zanSlider::set_BackColor(platform::OLE_COLOR c) {
  // The base class is named explicitly, since a plain call would come back to this setter without
  // end.
  UserControl::set_BackColor(c);
  // The bar needs the colour itself, because it clears the space around its groove with it.
  zanSlider_ScrollBar->set_BackColor(c);
  Redraw();
  PropertyChanged("BackColor");
}

// ---------------------------------------------------------------------------------------
// Legend, layout and painting

void zanSlider::Update_Legend() {
  Legend_Updating = true;
  if (!show_legend_) {
    Legend_Label->set_Caption("");
  } else {
    std::string value_text;
    // Handlers fill value_text by reference; if it stays empty, the slider formats the value
    // itself. In design mode the host's code is not asked.
    if (!Design_Mode()) RequestLegendValueString.raise(value_text);
    if (!value_text.empty()) {
      Legend_Label->set_Caption(legend_text_ + value_text);
    } else if (!legend_format_.empty()) {
      Legend_Label->set_Caption(legend_text_ + rt::Format(Value(), legend_format_));
    } else {
      Legend_Label->set_Caption(legend_text_ + std::to_string(Value()));
    }
  }
  Legend_Label->set_ToolTipText(ToolTipText());
  Legend_Updating = false;
}

void zanSlider::Layout_Controls() {
  const double SL = ScaleLeft(), ST = ScaleTop(), SW = ScaleWidth(), SH = ScaleHeight();
  if (!show_legend_) {
    Legend_Label->set_Visible(false);
    const std::int32_t top = Round_Long(ST);
    // The extra 1 is taken off because the bar's bottom edge, Top + Height, belongs to it. With a
    // scale height of 60 and top 0 the height is 59, and the bar ends on row 59, the last one.
    Place_Bar(Round_Long(SL), top, Round_Long(SW), Round_Long(SH - top - 1));
    return;
  }
  const double height = TextHeight(Legend_Label->Caption());
  if (legend_position_ != 1) {
    Legend_Label->Move(static_cast<float>(SL), static_cast<float>(ST), static_cast<float>(SW),
                       static_cast<float>(height));
    Legend_Label->set_Visible(true);
    // With a text height of 13, a separation of 2 and a scale height of 60, the label takes rows 0
    // to 12, the bar starts at 15 and is 44 high, so it ends on row 59.
    const std::int32_t top = Round_Long(height + ST + legend_separation_);
    Place_Bar(Round_Long(SL), top, Round_Long(SW), Round_Long(SH - top - 1));
  } else {
    const double label_top = ST + SH - height;
    Legend_Label->Move(static_cast<float>(SL), static_cast<float>(label_top),
                       static_cast<float>(SW), static_cast<float>(height));
    Legend_Label->set_Visible(true);
    // The bar's last row, with the separation left free below it. In the same example the label
    // starts at 47 and lowest is 44, which leaves rows 45 and 46 empty.
    const std::int32_t lowest = Round_Long(label_top - legend_separation_ - 1);
    Place_Bar(Round_Long(SL), Round_Long(ST), Round_Long(SW), Round_Long(lowest - ST));
  }
}

void zanSlider::Place_Bar(std::int32_t left, std::int32_t top, std::int32_t width,
                          std::int32_t height) {
  zanScrollBar& bar = *zanSlider_ScrollBar;
  // Compared before the move, since afterwards the bar would already report the new place.
  const bool moved = bar.Left() != left || bar.Top() != top || bar.Width() != width ||
                     bar.Height() != height;
  const bool auto_paint = bar.AutoPaint();
  // Painting is held back during the move and then returns to its former state, so the bar is
  // drawn once, by the Refresh below, and not at all if it was off.
  bar.SetAutoPaint(false);
  bar.Move(left, top, width, height);
  bar.SetAutoPaint(auto_paint);
  if (!auto_paint) return;
  // A bar painted in a new place would leave its old ticks and pointer behind.
  if (moved) Cls();
  bar.Refresh();
}

// The bar draws straight onto this control's surface and does not erase its old ticks, so the
// surface is cleared before the bar is drawn afresh.
void zanSlider::Redraw() {
  Cls();
  zanSlider_ScrollBar->Refresh();
}

void zanSlider::Redraw_In_Design_Mode() {
  if (Design_Mode()) Redraw();
}

void zanSlider::UserControl_Resize() { Layout_Controls(); }

void zanSlider::UserControl_Paint() {
  // The bar has no window of its own, so its picture has to be restored whenever the control is
  // painted.
  if (!Legend_Updating) zanSlider_ScrollBar->Refresh();
}

void zanSlider::UserControl_Show() { Update_Legend(); }

// ---------------------------------------------------------------------------------------
// Input and the bar's events

void zanSlider::UserControl_DblClick() { zanSlider_ScrollBar->DblClick(); }

// The position is passed on unchanged, as the bar lies in the same coordinates and does its own
// hit test. A press beside the bar is passed on as well, and the bar's answer is ignored.
void zanSlider::UserControl_MouseDown(int Button, int Shift, float X, float Y) {
  zanSlider_ScrollBar->MouseDown(static_cast<std::int16_t>(Button),
                                 static_cast<std::int16_t>(Shift), X, Y);
}

void zanSlider::UserControl_MouseMove(int Button, int Shift, float X, float Y) {
  zanSlider_ScrollBar->MouseMove(static_cast<std::int16_t>(Button),
                                 static_cast<std::int16_t>(Shift), X, Y);
}

void zanSlider::UserControl_MouseUp(int Button, int Shift, float X, float Y) {
  zanSlider_ScrollBar->MouseUp(static_cast<std::int16_t>(Button),
                               static_cast<std::int16_t>(Shift), X, Y);
}

// Home and End go to the bounds; the other keys step by LargeChange or SmallChange. Left and Up
// both lower the value, so the same keys serve horizontal and vertical sliders. Unlisted keys
// change nothing.
void zanSlider::UserControl_KeyDown(int& KeyCode, int /*Shift*/) {
  zanScrollBar& bar = *zanSlider_ScrollBar;
  const std::int64_t value = bar.Value();
  std::optional<std::int64_t> target;
  switch (KeyCode) {
    case kHome: target = bar.Min(); break;
    case kEnd: target = bar.Max(); break;
    case kPageUp: target = value - bar.LargeChange(); break;
    case kPageDown: target = value + bar.LargeChange(); break;
    case kLeft:
    case kUp: target = value - bar.SmallChange(); break;
    case kRight:
    case kDown: target = value + bar.SmallChange(); break;
    default: return;
  }
  // The target is formed in 64 bits, so a step cannot wrap: 2147483640 + 100 saturates to
  // 2147483647, and the bar then clamps to its range. A change comes back through Bar_Change,
  // which updates the legend and tells the host.
  bar.set_Value(Saturate_Long(*target));
}

void zanSlider::Bar_Change() {
  // The legend is rebuilt before the event, so a handler already finds the new text in place.
  Update_Legend();
  Change.raise(true);
}

// During a drag the bar stores the new value before it raises Scroll, so the legend shows the
// number under the pointer. The false tells the host that more changes may follow.
void zanSlider::Bar_Scroll() {
  Update_Legend();
  Change.raise(false);
}

// Releasing the pointer does not go through the bar's setter in slider style, so no Change comes
// from there and this is the final notice of a drag. The legend already matches from the last
// Scroll. A press and release without movement raises it too.
void zanSlider::Bar_Slider_Dropped() { Change.raise(true); }

}  // namespace korvo
