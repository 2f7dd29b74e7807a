// Gamma and levels: what a person does with the picture, the targets, the nudge sliders and the
// original histogram's marks.
#include <algorithm>
#include <cmath>

#include "adjust/adjust_function_host.h"
#include "adjust/gamma_levels.h"
#include "controls/dialogs/color_pick_form.h"
#include "controls/histogram.h"
#include "edit_view/zan_zoom_interface.h"
#include "picture_model/geometric_selection.h"
#include "picture_ops/color_tables.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"

namespace korvo {

namespace {

struct Picture_Size {
  std::int32_t width = 0, height = 0;
};

// A null bitmap and a format that cannot be read both give 0 by 0. Inside then refuses every point
// and Take_Area_Sample finds no pixels, so callers need no failure test of their own.
Picture_Size Size_Of(platform::HBITMAP bitmap) {
  Picture_Size size;
  std::int32_t bytes = 0;
  if (!bitmap || !Get_DIB_Format(bitmap, size.width, size.height, bytes)) return {};
  return size;
}

bool Inside(const Picture_Size& size, std::int32_t x, std::int32_t y) {
  return x >= 0 && y >= 0 && x < size.width && y < size.height;
}

// The medians of red, green and blue over the mask's pixels; 0 when it holds none.
std::array<std::int32_t, 3> Masked_Medians(platform::HBITMAP bitmap, const std::uint8_t* mask) {
  RGB_HSV_Range range{};
  Compute_Masked_Area_RGB_HSV_Range(bitmap, mask, range);
  return {range.red_median, range.green_median, range.blue_median};
}

}  // namespace

// The loaded test comes first because the panel is dereferenced right after it.
bool Gamma_Function::Is_Take_Sample_Mode() const {
  return Sample_Match_zanButtonPanel.loaded() &&
         Sample_Match_zanButtonPanel->Get_Selected_Button_ID() == 2;
}

// The original bitmap gives the sample, so earlier gamma settings do not feed back into it. The
// point is not tested here: View_Mouse_Up and View_Sample_Area_Changed check it with Inside before
// they call.
void Gamma_Function::Take_Point_Sample(Adjust_Function_Host& host, std::int32_t x,
                                       std::int32_t y) {
  const std::int32_t range = host.Return_Sample_Radius();
  std::int32_t hue = 0, saturation = 0, value = 0;
  Compute_Area_Average_RGB_HSV(host.Pictures().Original(), x, y, range, Sample_Color[0],
                               Sample_Color[1], Sample_Color[2], hue, saturation, value);
  // In this mode the same spot of the shown bitmap becomes the grey target, with index -1 as a
  // plain colour. The flag makes later nudges apply as a forced colour match; the call below still
  // goes by the chosen option.
  if (Is_Take_Sample_Mode()) {
    Gamma_Target target;
    Compute_Area_Average_RGB_HSV(host.Pictures().Shown(), x, y, host.Return_Sample_Radius(),
                                 target.red, target.green, target.blue, hue, saturation, value);
    Gray_Target = target;
    Show_Target(Gray_Target, *Gray_Point_Sample_Image);
    Sample_Taken_From_Picture = true;
  }
  Apply_Gamma_Sample(host, Sample_Color[0], Sample_Color[1], Sample_Color[2], false);
}

void Gamma_Function::Take_Area_Sample(Adjust_Function_Host& host,
                                      const std::vector<std::int32_t>& points) {
  const platform::HBITMAP original = host.Pictures().Original();
  const Picture_Size size = Size_Of(original);
  // Widened before multiplying, so a large width times height does not overflow 32 bits.
  const std::int64_t pixels = std::int64_t{size.width} * size.height;
  // Two values make one point, and an odd last value is dropped: 7 values give 3 points.
  const std::int32_t count = static_cast<std::int32_t>(points.size() / 2);
  if (pixels <= 0 || count < 1) return;
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(pixels));
  Clear_Mask(mask.data(), size.width, size.height);
  Calculate_Mask_From_Polyline(points.data(), count, mask.data(), size.width, size.height, 2,
                               false);
  // Source and destination are the same buffer, so the weights replace the flags, and that one
  // mask then serves both bitmaps.
  Create_Weighted_Mask_From_Flag_Mask(mask.data(), mask.data(), size.width, size.height, 255, 0,
                                      false);
  const std::array<std::int32_t, 3> medians = Masked_Medians(original, mask.data());
  Sample_Color = medians;
  if (Is_Take_Sample_Mode()) {
    // The mask was laid out with the original's width and height and carries no size itself, so
    // this relies on the shown bitmap having the same dimensions.
    const std::array<std::int32_t, 3> taken = Masked_Medians(host.Pictures().Shown(), mask.data());
    Gray_Target = {taken[0], taken[1], taken[2], -1};
    Show_Target(Gray_Target, *Gray_Point_Sample_Image);
    Sample_Taken_From_Picture = true;
  }
  Apply_Gamma_Sample(host, Sample_Color[0], Sample_Color[1], Sample_Color[2], false);
}

// The chosen option decides which setting the sample changes: black, gamma or white. With force
// the gamma branch runs whichever option is chosen. Channels whose component button is not pressed
// keep their value in all three branches.
void Gamma_Function::Apply_Gamma_Sample(Adjust_Function_Host& host, std::int32_t red,
                                        std::int32_t green, std::int32_t blue, bool force) {
  if (!Active(host)) return;
  const std::array<std::int32_t, 3> sample{red, green, blue};
  const std::int32_t components = Get_Gamma_Components();
  // Bit c of the component flags belongs to Channels[c]: 1, 2 and 4 for indexes 0, 1 and 2.
  const auto selected = [components](std::size_t c) { return (components & (1 << c)) != 0; };
  if (Gamma_Black_Point_Option->Value() && !force) {
    const std::array<std::int32_t, 3> target{Black_Target.red, Black_Target.green,
                                             Black_Target.blue};
    for (std::size_t c = 0; c < 3; ++c) {
      // The black point moves so that the sample lands about on the target: sample 30 with target
      // 10 gives 20, while sample 5 with target 10 stops at 0.
      if (selected(c)) Channels[c].black = std::max(0, sample[c] - target[c]);
    }
  } else if (Gamma_Gray_Point_Option->Value() || force) {
    const std::array<std::int32_t, 3> target{Gray_Target.red, Gray_Target.green,
                                             Gray_Target.blue};
    // Starts from the present gammas, so a channel skipped in the loop passes through unchanged.
    std::array<float, 3> gammas{Channels[0].gamma, Channels[1].gamma, Channels[2].gamma};
    for (std::size_t c = 0; c < 3; ++c) {
      const Gamma_Channel& channel = Channels[c];
      // Only a level strictly between the black and white points can be moved by gamma; at or
      // beyond them the channel is skipped.
      if (!selected(c) || !(channel.black < sample[c] && sample[c] < channel.white)) continue;
      const float gamma = Color_Match_Gamma(sample[c], channel.black, channel.white, target[c]);
      // A result of 0 means no gamma reaches the target. It stays 0 instead of being clamped up to
      // 0.25, so that the test below can see it.
      gammas[c] = gamma == 0 ? 0.0f : std::clamp(gamma, 0.25f, 4.0f);
    }
    // All three gammas are taken or none, so one unreachable channel cannot shift the colour
    // balance by itself. A selected target of 0 therefore leaves every gamma as it was.
    if (std::all_of(gammas.begin(), gammas.end(), [](float g) { return g > 0; })) {
      for (std::size_t c = 0; c < 3; ++c) Channels[c].gamma = gammas[c];
    }
  } else if (Gamma_White_Point_Option->Value()) {
    const std::array<std::int32_t, 3> target{White_Target.red, White_Target.green,
                                             White_Target.blue};
    for (std::size_t c = 0; c < 3; ++c) {
      // Mirrors the black point from the top end: sample 240 with target 250 gives 245, while 250
      // with target 240 would give 265 and stops at 255.
      if (selected(c)) Channels[c].white = std::min(255, sample[c] + (255 - target[c]));
    }
  }
  // Black and white are set independently above and may meet or cross, so they are ordered before
  // the marks, labels, history state and preview use them.
  Order_Black_White_Points(Channels);
  Show_Gamma_Marks(host);
  Show_Gamma_Labels();
  host.Push_History_State();
  Preview(host);
}

// Only a finished move by the person counts. Values the program puts into the sliders are ignored
// through Setting_Controls, otherwise showing settings would apply a nudge.
void Gamma_Function::Nudge_Slider_Changed(Adjust_Function_Host& host, bool final) {
  if (!final || host.Setting_Controls() || !Active(host)) return;
  Nudge_Gamma_Sample(host, Gamma_Hue_zanSlider->Value(), Gamma_Saturation_zanSlider->Value(),
                     Gamma_Value_zanSlider->Value());
}

void Gamma_Function::Nudge_Gamma_Sample(Adjust_Function_Host& host, std::int32_t hue_offset,
                                        std::int32_t saturation_offset,
                                        std::int32_t value_offset) {
  // Without a sample since the target was chosen there is nothing to nudge.
  if (std::any_of(Sample_Color.begin(), Sample_Color.end(), [](std::int32_t v) { return v < 0; })) {
    return;
  }
  // Nudging works on gamma, so it needs the grey option or a sample matched from the picture.
  if (!Gamma_Gray_Point_Option->Value() && !Sample_Taken_From_Picture) return;
  std::int32_t hue = 0, saturation = 0, value = 0;
  RGB_To_HSV(Sample_Color[0], Sample_Color[1], Sample_Color[2], hue, saturation, value);
  // The offsets are taken from the stored sample, which is not changed, so nudges do not add up.
  // Hue wraps and the second modulo handles negatives: hue 20 with offset 50 gives -30, then 330.
  // Saturation and value stop at 0 and 255 instead.
  hue = ((hue - hue_offset) % 360 + 360) % 360;
  saturation = std::clamp(saturation - saturation_offset, 0, 255);
  value = std::clamp(value - value_offset, 0, 255);
  std::int32_t red = 0, green = 0, blue = 0;
  HSV_To_RGB(hue, saturation, value, red, green, blue);
  Apply_Gamma_Sample(host, red, green, blue, Sample_Taken_From_Picture);
}

void Gamma_Function::Histogram_Mouse(Adjust_Function_Host& host, std::int32_t kind,
                                     std::int16_t button, std::int32_t control,
                                     std::int32_t minimum, std::int32_t maximum,
                                     std::int32_t count, float decile) {
  if (!Active(host)) return;
  const bool dragging = control != 0 && button == 1;
  // Kind 2 ends a drag: the final call pushes the state, then the options are cleared because the
  // levels no longer come from a target. Other kinds refresh the data label and, during a drag,
  // move the levels live.
  if (kind == 2) {
    if (!dragging) return;
    Apply_Histogram_Drag(host, control, minimum, maximum, true);
    Clear_Point_Options();
    return;
  }
  host.Shared_Controls().histogram_data_label.set_Caption(
      Histogram_Data_Text(minimum, maximum, count, decile));
  if (dragging) Apply_Histogram_Drag(host, control, minimum, maximum, false);
}

void Gamma_Function::Apply_Histogram_Drag(Adjust_Function_Host& host, std::int32_t control,
                                          std::int32_t minimum, std::int32_t maximum,
                                          bool final) {
  if (!Active(host)) return;
  const std::int32_t components = Get_Gamma_Components();
  for (std::size_t c = 0; c < 3; ++c) {
    if ((components & (1 << c)) == 0) continue;
    Gamma_Channel& channel = Channels[c];
    switch (control) {
      case 1: channel.black = std::clamp(minimum, 0, 255); break;
      case 2:
        // The gamma mark is the middle of the range, halves rounded up and summed in 64 bits: 100
        // to 103 gives 102, a gamma of about 0.76. A middle of 127 gives exactly 1.
        channel.gamma = Gamma_Of_Mark(
            static_cast<std::int32_t>((std::int64_t{minimum} + maximum + 1) / 2));
        break;
      case 3: channel.white = std::clamp(maximum, 0, 255); break;
      default: break;
    }
  }
  Order_Black_White_Points(Channels);
  Show_Gamma_Marks(host);
  Show_Gamma_Labels();
  // While the drag goes on only settings, marks and labels follow; the history state and the
  // preview wait for the end, so one drag makes one state.
  if (!final) return;
  host.Push_History_State();
  Preview(host);
}

void Gamma_Function::Pick_Sample_Color(Adjust_Function_Host& host, std::int32_t target) {
  Gamma_Target* chosen = target == 0 ? &Black_Target : target == 1 ? &Gray_Target : &White_Target;
  // The dialog works on a copy, so cancelling leaves the target untouched.
  Gamma_Target picked = *chosen;
  if (!Color_Pick_Form::instance().Color_Pick_Dialog(picked.red, picked.green, picked.blue,
                                                     picked.index)) {
    return;
  }
  *chosen = picked;
  platform::Image& image = target == 0   ? *Black_Point_Sample_Image
                           : target == 1 ? *Gray_Point_Sample_Image
                                         : *White_Point_Sample_Image;
  Show_Target(picked, image);
  if (target == 0) {
    Gamma_Black_Point_Option->set_Value(true);
  } else if (target == 2) {
    // Grey that was already chosen keeps its sample, so the sliders can go on nudging it against
    // the new colour. Grey newly chosen starts without one.
    Gamma_White_Point_Option->set_Value(true);
  } else if (!Gamma_Gray_Point_Option->Value()) {
    Gamma_Gray_Point_Option->set_Value(true);
    Clear_Sample_Point();
  }
  Set_Sample_Tool_Mode(host);
}

void Gamma_Function::Point_Option_Released(Adjust_Function_Host& host,
                                           platform::OptionButton& option) {
  // The release chooses the option even when the focus moves on before the click completes.
  option.set_Value(true);
  // Forgetting the sample stops the sliders from applying a colour taken for another target;
  // nudges do nothing until the next sample.
  Clear_Sample_Point();
  Set_Sample_Tool_Mode(host);
  Focus_Preview(host);
}

void Gamma_Function::Clear_Sample_Point() {
  // -1 marks a missing sample, which Nudge_Gamma_Sample tests for. The flag is reset with it, or
  // the next sample's nudges would still be forced to a colour match.
  Sample_Color = {-1, -1, -1};
  Sample_Taken_From_Picture = false;
}

void Gamma_Function::Clear_Point_Options() {
  Gamma_Black_Point_Option->set_Value(false);
  Gamma_Gray_Point_Option->set_Value(false);
  Gamma_White_Point_Option->set_Value(false);
}

void Gamma_Function::Focus_Preview(Adjust_Function_Host& host) {
  host.Shared_Controls().preview_control.SetFocus();
}

// ---- The editing view's events ----

void Gamma_Function::View_Mouse_Up(Adjust_Function_Host& host, std::int32_t x, std::int32_t y) {
  // Point samples are taken in view mode 1 alone; in other modes a release is ignored.
  if (host.Shared_Controls().preview_view.ZoomViewMode() != 1) return;
  if (!Inside(Size_Of(host.Pictures().Original()), x, y)) return;
  Take_Point_Sample(host, x, y);
}

void Gamma_Function::View_Polyline_Drawn(Adjust_Function_Host& host,
                                         const std::vector<std::int32_t>& points) {
  Take_Area_Sample(host, points);
}

void Gamma_Function::View_Polyline_Edited(Adjust_Function_Host& host, bool final) {
  // Steps of an unfinished edit are skipped, so reshaping a polygon gives one sample and one
  // history state.
  if (!final) return;
  const auto selection = host.Shared_Controls().preview_view.zanZoomView_Selection();
  if (!selection) return;
  std::vector<std::int32_t> points;
  if (selection->Return_Reported_Points(points) < 1) return;
  Take_Area_Sample(host, points);
}

void Gamma_Function::View_Sample_Area_Changed(Adjust_Function_Host& host,
                                              const std::vector<std::int32_t>& points) {
  const std::size_t count = points.size() / 2;
  // Three points or more enclose an area. One point is sampled directly, and two are replaced by
  // their middle, added in 64 bits: 10 and 15 give 12.
  if (count >= 3) {
    Take_Area_Sample(host, points);
    return;
  }
  std::int32_t x = points[0], y = points[1];
  if (count == 2) {
    x = static_cast<std::int32_t>((std::int64_t{points[0]} + points[2]) / 2);
    y = static_cast<std::int32_t>((std::int64_t{points[1]} + points[3]) / 2);
  }
  if (Inside(Size_Of(host.Pictures().Original()), x, y)) Take_Point_Sample(host, x, y);
}

}  // namespace korvo
