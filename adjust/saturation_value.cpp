/*
 * Turns two sliders into a pair of factors and maps the picture through two tables built from
 * them. Releasing a slider goes through Slider_Change, which stores the factor, pushes a history
 * state and calls Preview; Preview hands the new bitmap to the host's pictures and has the result
 * shown. Stored items come in through Parse_Item, and Show_Settings puts their factors back on the
 * sliders. Create_Controls must run before Initialize, and Initialize before Show_Settings, since
 * each uses what the earlier one set up: the frame and sliders, then the slider ranges.
 */
#include "adjust/saturation_value.h"

#include <cmath>

#include "adjust/adjust_function_host.h"
#include "controls/histogram.h"
#include "foundation/geometry.h"
#include "foundation/windows/designed_places.h"
#include "picture_ops/color_tables.h"
#include "picture_ops/script_items.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/application.h"
#include "platform/forms/cursors.h"
#include "platform/forms/form.h"
#include "platform/forms/user_control.h"

namespace korvo {

namespace {

constexpr float Lowest_Factor = 0.1f;
constexpr float Highest_Factor = 9.9f;

void Show_Histogram(zanHistogram& histogram, platform::HBITMAP bitmap) {
  histogram.SetImage(bitmap, 7);
  histogram.set_LuminanceScale(true);
  histogram.Refresh();
}

}  // namespace

// Expects a negative minimum and a positive maximum. With -100 and 100, a factor of 0.5 gives -100
// x 0.301 = -30.1, so -30, and 2 gives 100 x 0.693 / 2.293 = 30.2, so 30. The result is compared
// with the end while still a double, because a huge or infinite one could not be cast to 32 bits.
std::int32_t Factor_To_Slider_Position(float factor, std::int32_t minimum, std::int32_t maximum) {
  if (factor == 1) return 0;
  // The negated comparison also catches a NaN, which would fail a plain "factor <= 0".
  if (!(factor > 0)) return minimum;
  const double f = factor;
  if (f < 1) {
    const double p = std::nearbyint(minimum * std::log(1 / f) / std::log(10.0));
    return p < minimum ? minimum : static_cast<std::int32_t>(p);
  }
  const double p = std::nearbyint(maximum * std::log(f) / std::log(9.9));
  return p > maximum ? maximum : static_cast<std::int32_t>(p);
}

Saturation_Value_Function::Saturation_Value_Function() { Set_Default_Settings({}); }

std::int32_t Saturation_Value_Function::Item_Type() const { return Script_Item_SatVal; }

std::span<const std::int32_t> Saturation_Value_Function::Superseded_Item_Types() const {
  return Item_Types_Tone;
}

void Saturation_Value_Function::Set_Default_Settings(const Adjust_Picture_Facts&) {
  Saturation_Factor = 1;
  Value_Factor = 1;
}

// Reads into locals first, so an item that fails to parse leaves both factors as they were. The
// range is not checked here; Preview does that.
bool Saturation_Value_Function::Parse_Item(std::string_view item) {
  float saturation = 0, value = 0;
  if (!Parse_SatVal_Item(item, saturation, value)) return false;
  Saturation_Factor = saturation;
  Value_Factor = value;
  return true;
}

std::string Saturation_Value_Function::Build_Item() const {
  return Build_SatVal_Item(Saturation_Factor, Value_Factor);
}

void Saturation_Value_Function::Create_Controls(Adjust_Function_Host& host,
                                                platform::Frame& frame) {
  frame_ = &frame;
  const auto slider = [&](const char* name, float& factor, int top) {
    platform::Ctl<zanSlider> made = platform::add_user_control<zanSlider>(
        host.Shared_Controls().form, frame, name, {});
    Place_At_Design_Pixels(*made, {18, top, 253, 37}, Design_Pixel_Twips);
    made->set_LargeChange(10);
    made->set_TickFrequency(20);
    zanSlider* raw = made.get();
    // The factor is captured by reference and so stays bound to the member, while the slider goes
    // in as a raw pointer. The host must outlive these handlers.
    made->Change.connect(
        [this, &host, raw, &factor](bool final) { Slider_Change(host, *raw, factor, final); });
    made->RequestLegendValueString.connect([this, &host, raw](std::string& legend) {
      if (host.Active_Function() != this) return;
      legend = " " + Format_Factor_Legend(raw->Min(), raw->Max(), raw->Value());
    });
    return made;
  };
  SatVal_Saturation_zanSlider =
      slider("SatVal_Saturation_zanSlider", Saturation_Factor, 156);
  SatVal_Value_zanSlider = slider("SatVal_Value_zanSlider", Value_Factor, 195);
}

void Saturation_Value_Function::Slider_Change(Adjust_Function_Host& host, zanSlider& slider,
                                              float& factor, bool final) {
  // Ignores changes made while the host sets controls, and drag steps before the release, so one
  // drag gives one history state and one computed picture.
  if (host.Setting_Controls() || !final || host.Active_Function() != this) return;
  factor = Slider_Position_To_Factor(slider.Min(), slider.Max(), slider.Value());
  host.Push_History_State();
  Preview(host);
}

void Saturation_Value_Function::Initialize(Adjust_Function_Host& host) {
  const Adjust_Shared_Controls shared = host.Shared_Controls();
  shared.original_histogram.set_HistogramTooltip(true);
  shared.adjusted_histogram.set_HistogramTooltip(true);
  shared.histogram_frame.Move(frame_->Left(), frame_->Top(), shared.histogram_frame.Width(),
                              shared.histogram_frame.Height());
  shared.histogram_frame.set_Visible(true);
  const auto set_up = [](zanSlider& slider, const char* legend) {
    slider.set_LegendFormatString(" 0.00");
    slider.set_LegendText(legend);
    slider.set_Min(-100);
    slider.set_Max(100);
    slider.set_Value(0);
    slider.set_Visible(true);
  };
  set_up(*SatVal_Saturation_zanSlider, "Saturation:");
  set_up(*SatVal_Value_zanSlider, "Value:");
  Adjust_Function::Initialize(host);
}

void Saturation_Value_Function::Show_Settings(Adjust_Function_Host& host) {
  if (const platform::HBITMAP original = host.Pictures().Original()) {
    Show_Histogram(host.Shared_Controls().original_histogram, original);
  }
  // Both factors are copied into the pairs before the first slider moves, so a handler run by
  // set_Value cannot alter what is shown.
  for (auto [slider, factor] : {std::pair{&SatVal_Saturation_zanSlider, Saturation_Factor},
                                std::pair{&SatVal_Value_zanSlider, Value_Factor}}) {
    zanSlider& s = **slider;
    s.set_Value(Factor_To_Slider_Position(factor, s.Min(), s.Max()));
  }
}

void Saturation_Value_Function::Preview(Adjust_Function_Host& host) {
  Adjust_Pictures& pictures = host.Pictures();
  const platform::HBITMAP original = pictures.Original();
  if (!original) return;
  const float s = Saturation_Factor, v = Value_Factor;
  // A NaN fails both comparisons and so counts as unusable.
  const auto usable = [](float f) { return f >= Lowest_Factor && f <= Highest_Factor; };
  if (usable(s) && usable(v)) {
    platform::Screen::set_MousePointer(platform::vbHourglass);
    zanHistogram& histogram = host.Shared_Controls().adjusted_histogram;
    if (s == 1 && v == 1) {
      pictures.Free_Adjusted_Bitmap();
      Show_Histogram(histogram, original);
    } else {
      Level_Table saturation{}, value{};
      Build_Scale_Table(s, saturation);
      Build_Scale_Table(v, value);
      // A null result leaves the adjusted picture and its histogram untouched; the pointer is
      // still reset and Show_Result still runs.
      if (const platform::HBITMAP result =
              Create_HSV_Table_Mapped_Bitmap(original, saturation, value)) {
        pictures.Take_Adjusted(result);
        pictures.Count_Preview();
        Show_Histogram(histogram, result);
      }
    }
    platform::Screen::set_MousePointer(platform::vbDefault);
  }
  host.Show_Result();
}

}  // namespace korvo
