#include "controls/quick_histogram_form.h"

namespace korvo {

namespace {

// The window's design, in twips: a client area of 3180 x 1056 with the histogram 36 in from
// the left and top, 3120 x 984 (208 columns, so each covers a little more than one level).
constexpr float kClientWidth = 3180;
constexpr float kClientHeight = 1056;
constexpr float kHistogramInset = 36;
constexpr float kHistogramWidth = 3120;
constexpr float kHistogramHeight = 984;

}  // namespace

Quick_Histogram_Form::Quick_Histogram_Form() : platform::Form("Quick_Histogram_Form") {}

void Quick_Histogram_Form::create_controls() {
  set_Caption("Histogram");
  set_BorderStyle(platform::vbFixedToolWindow);
  const float tpp = static_cast<float>(ScaleX(1, platform::vbPixels, platform::vbTwips));
  set_Width(kClientWidth + static_cast<float>(2 * border_px()) * tpp);
  set_Height(kClientHeight + static_cast<float>(2 * border_px() + caption_px()) * tpp);
  Quick_zanHistogram = platform::add_user_control<zanHistogram>(*this, *this, "Quick_zanHistogram",
                                                                platform::PropertyBag{});
  Quick_zanHistogram->Move(kHistogramInset, kHistogramInset, kHistogramWidth, kHistogramHeight);
}

platform::rt::Variant Quick_Histogram_Form::SetCaption(const std::string& Histogram_Caption) {
  if (!Loaded()) Load();
  set_Caption(Histogram_Caption);
  return {};
}

bool Quick_Histogram_Form::SetImage(platform::HBITMAP Histogram_Bitmap_Handle,
                                    std::int32_t Histogram_Component) {
  if (!Loaded()) Load();
  const bool counted = Quick_zanHistogram->SetImage(Histogram_Bitmap_Handle, Histogram_Component);
  Quick_zanHistogram->set_LuminanceScale(true);
  return counted;
}

void Quick_Histogram_Form::HistogramRefresh() {
  if (!Loaded()) Load();
  Quick_zanHistogram->Refresh();
}

}  // namespace korvo
