// zanHistogram: the program's histogram display. It shows the 256-level histogram of one
// component of a picture as vertical bars, one bar per pixel column, optionally over a grey
// ramp, with three marks for a shadow clip level, a gamma level and a highlight clip level.
// Pointing at a column shows its levels, count and cumulative shares in a tooltip; presses,
// moves and releases are reported to the host with the column's data and the mark nearest to
// the pointer, so the host can let the user drag the marks.
//
// Component codes: 1 red, 2 green, 3 red and green, 4 blue, 5 red and blue, 6 green and blue,
// 7 and 8 luminance (the bar and mark colours follow the component).
//
// The control works in pixels and keeps nothing with its form. SetHistogram and SetImage bin
// the histogram for the control's width at that moment and do not repaint: the host calls
// Refresh (or the control repaints on its own paint event). Resizing does not re-bin; the host
// sets the histogram again. A control narrower than 2 pixels shows no columns, only its
// background. A picture that yields no histogram leaves the background only.
//
// The property setters store and do not repaint. Setting a mark level makes the next paint
// find that mark's column again; marks are drawn only when all three levels lie in 0 to 255.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/histogram_bins.h"
#include "platform/core/handles.h"
#include "platform/forms/controls.h"
#include "platform/forms/user_control.h"

namespace korvo {

class zanHistogram : public platform::UserControl {
 public:
  zanHistogram(platform::Container& parent, std::string name, int index);
  ~zanHistogram() override;

  bool LuminanceScale() const { return luminance_scale_; }
  void set_LuminanceScale(bool v) { luminance_scale_ = v; }
  bool HistogramTooltip() const { return histogram_tooltip_; }
  void set_HistogramTooltip(bool v) { histogram_tooltip_ = v; }
  std::int32_t ShadowClip() const { return shadow_clip_; }
  void set_ShadowClip(std::int32_t level);
  std::int32_t GammaProxy() const { return gamma_proxy_; }
  void set_GammaProxy(std::int32_t level);
  std::int32_t HighlightClip() const { return highlight_clip_; }
  void set_HighlightClip(std::int32_t level);

  // Paints the control: the light grey background, then (with a histogram) the ramp, the
  // baseline, the bars and the marks.
  void Refresh();
  // Takes a copy of the 256 counts, the pixel total and the component, and bins them. The
  // answer is always false.
  bool SetHistogram(const Histogram_Levels& Bitmap_Histogram,
                    std::int32_t Bitmap_Histogram_Total_Count, std::int32_t Histogram_Component);
  // Computes the histogram of the component from the bitmap (luminance for 7 and 8; nothing
  // for 0) and bins it. True when it counted at least one pixel.
  bool SetImage(platform::HBITMAP Histogram_Bitmap_Handle, std::int32_t Histogram_Component);

  // Button, Shift, Histogram_Control (the mark: 0 none, 1 shadow, 2 gamma, 3 highlight),
  // Histogram_Value_Minimum, Histogram_Value_Maximum (the column's levels), Histogram_Count,
  // Histogram_Decile (the column's cumulative share, 0 to 1).
  using Histogram_Event = platform::Event<std::int16_t, std::int16_t, std::int32_t, std::int32_t,
                                          std::int32_t, std::int32_t, float>;
  Histogram_Event MouseDownHistogram;
  Histogram_Event MouseMoveHistogram;
  Histogram_Event MouseUpHistogram;

  // What is held, for hosts and tests.
  std::int32_t Component() const { return component_; }
  std::int32_t Total() const { return total_; }
  std::int32_t Column_Count() const { return static_cast<std::int32_t>(bins_.Counts.size()); }
  const Histogram_Bins& Bins() const { return bins_; }
  // The columns of the shadow, gamma and highlight marks, -1 until a paint finds them.
  const std::array<std::int32_t, 3>& Mark_Columns() const { return mark_columns_; }
  platform::Label& Tooltip_Label() const { return *Histogram_Tooltip_Label; }

 protected:
  void UserControl_Initialize() override;
  void create_controls() override;
  void UserControl_Resize() override;
  void UserControl_Paint() override;

 private:
  void Bin();
  bool Has_Columns() const { return total_ >= 1 && !bins_.Counts.empty(); }
  std::int32_t Scale_Height_Pixels() const;
  std::int32_t Nearest_Mark(std::int32_t column, std::int32_t y) const;
  std::string Tooltip_Text(std::int32_t column) const;
  void Raise(const Histogram_Event& event, int button, int shift, std::int32_t mark,
             std::int32_t column);
  void Label_MouseDown(int button, int shift, float x, float y);
  void Label_MouseMove(int button, int shift, float x, float y);
  void Label_MouseUp(int button, int shift, float x, float y);

  platform::Ctl<platform::Label> Histogram_Tooltip_Label;

  std::int32_t component_ = 0;
  Histogram_Levels levels_{};
  std::int32_t total_ = 0;
  Histogram_Bins bins_;
  bool luminance_scale_ = false;
  bool histogram_tooltip_ = true;
  std::int32_t shadow_clip_ = -1;
  std::int32_t gamma_proxy_ = -1;
  std::int32_t highlight_clip_ = -1;
  std::array<std::int32_t, 3> mark_columns_{-1, -1, -1};
  std::int32_t held_mark_ = Histogram_No_Mark;
};

}  // namespace korvo
