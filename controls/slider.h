// zanSlider: the slider control of the editing windows' numeric parameters (opacity,
// hardness, tolerance, gamma ...). A user control made of a zanScrollBar in slider style, a
// legend label above or below it (a fixed text followed by the value, or by a text the host
// supplies), and a timer that drives the bar's auto-repeat.
//
// It reports every value change with Change(Final_Answer): False while the pointer is being
// dragged, True after an arrow, page click, key or host setter and once at the end of a drag.
// RequestLegendValueString asks the host for the value part of the legend each time the
// legend is rebuilt (in run mode): after each change, by the legend setters, when the property
// set is read, and each time the control becomes visible on a shown form, so a host that
// connects the request after the control was made gets its text once the form is shown.
//
// The control works in pixels. Its design values come from a property bag (names as listed in
// its WriteProperties); a value that will not convert is skipped and reading goes on.
// Out-of-range values are clamped by the bar.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "controls/scroll_bar.h"
#include "platform/forms/controls.h"
#include "platform/forms/timer.h"
#include "platform/forms/user_control.h"

namespace korvo {

class zanSlider : public platform::UserControl {
 public:
  zanSlider(platform::Container& parent, std::string name, int index);
  ~zanSlider() override;

  // Each setter ends by telling the runtime that the property changed. In design mode the
  // range, tick and legend-place setters redraw at once; in run mode the bar paints itself.

  // Setting the present value only rebuilds the legend; another value goes through the bar
  // (clamped), whose Change rebuilds the legend and raises Change(True).
  std::int32_t Value() const;
  void set_Value(std::int32_t v);
  std::int32_t Min() const;
  void set_Min(std::int32_t v);
  std::int32_t Max() const;
  void set_Max(std::int32_t v);
  std::int32_t SmallChange() const;
  void set_SmallChange(std::int32_t v);
  std::int32_t LargeChange() const;
  void set_LargeChange(std::int32_t v);
  // 0 none, 1 above the groove, 2 below, 3 both.
  std::int32_t TickStyle() const;
  void set_TickStyle(std::int32_t v);
  std::int32_t TickFrequency() const;  // at least 1
  void set_TickFrequency(std::int32_t v);
  std::int32_t TickSize() const;  // at least 0
  void set_TickSize(std::int32_t v);
  std::int32_t SliderPointerSize() const;  // odd, at least 5
  void set_SliderPointerSize(std::int32_t v);
  const std::string& LegendText() const { return legend_text_; }
  void set_LegendText(std::string text);
  // A format for the runtime's Format ("0.0" shows 5 as "5.0"); empty shows plain digits.
  const std::string& LegendFormatString() const { return legend_format_; }
  void set_LegendFormatString(std::string format);
  // The bar's enabled state and the legend's look; the control still takes the focus.
  bool Enabled() const { return enabled_; }
  void set_Enabled(bool v);
  bool ShowLegend() const { return show_legend_; }
  void set_ShowLegend(bool v);
  // Pixels between the legend and the bar.
  std::int32_t LegendSeparation() const { return legend_separation_; }
  void set_LegendSeparation(std::int32_t v);
  // 1 the legend below the bar, any other value above it.
  std::int32_t LegendPosition() const { return legend_position_; }
  void set_LegendPosition(std::int32_t v);
  // 0 left, 1 right, 2 centred.
  std::int32_t LegendAlignment() const;
  void set_LegendAlignment(std::int32_t v);
  // The control's font, which the legend shows and its height is measured in.
  const platform::StdFont& LegendFont() const { return Font(); }
  void set_LegendFont(const platform::StdFont& font);
  platform::OLE_COLOR BackColor() const { return UserControl::BackColor(); }
  void set_BackColor(platform::OLE_COLOR c);

  platform::Event<bool> Change;  // Final_Answer
  platform::Event<std::string&> RequestLegendValueString;  // Legend_Value_String

  // For hosts and tests.
  const zanScrollBar& ScrollBar() const { return *zanSlider_ScrollBar; }
  platform::Label& Legend() const { return *Legend_Label; }

 protected:
  void UserControl_Initialize() override;
  void create_controls() override;
  void UserControl_InitProperties() override;
  void UserControl_ReadProperties(platform::PropertyBag& PropBag) override;
  void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;
  void UserControl_Resize() override;
  void UserControl_Paint() override;
  void UserControl_Show() override;
  void UserControl_DblClick() override;
  void UserControl_MouseDown(int Button, int Shift, float X, float Y) override;
  void UserControl_MouseMove(int Button, int Shift, float X, float Y) override;
  void UserControl_MouseUp(int Button, int Shift, float X, float Y) override;
  void UserControl_KeyDown(int& KeyCode, int Shift) override;

 private:
  void Update_Legend();
  void Layout_Controls();
  // Moves the bar as its Move does; a bar that moved is painted on a cleared surface.
  void Place_Bar(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
  // Clears the surface to the background and paints the bar.
  void Redraw();
  void Redraw_In_Design_Mode();
  bool Design_Mode() const { return !Ambient().UserMode; }
  void Bar_Change();
  void Bar_Scroll();
  void Bar_Slider_Dropped();

  // The timer comes first: it outlives the bar that listens to it.
  platform::Timer Scroll_Timer;
  std::unique_ptr<zanScrollBar> zanSlider_ScrollBar;
  platform::Ctl<platform::Label> Legend_Label;

  bool enabled_ = true;
  bool show_legend_ = true;
  std::string legend_text_;
  std::string legend_format_;
  std::int32_t legend_separation_ = 2;
  std::int32_t legend_position_ = 0;
  bool Legend_Updating = false;
};

}  // namespace korvo
