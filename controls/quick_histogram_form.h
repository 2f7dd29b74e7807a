// Quick_Histogram_Form: a small window that shows the luminance histogram of one picture
// without opening an editing window. The main window fills it (SetImage with component 7),
// titles it with the picture's name (SetCaption), places it and shows it, or, when it is
// already shown, repaints it (HistogramRefresh). The window has no menus, buttons or
// handlers of its own; pointing at a column shows the control's tooltip. No marks are set.
//
// The members load the window when it is not loaded yet, as touching a window does.
#pragma once

#include <cstdint>
#include <string>

#include "controls/histogram.h"
#include "platform/core/handles.h"
#include "platform/forms/form.h"
#include "platform/runtime/rt_variant.h"

namespace korvo {

class Quick_Histogram_Form : public platform::Form {
 public:
  Quick_Histogram_Form();

  // Replaces the caption ("Histogram" until then). The answer is Empty.
  platform::rt::Variant SetCaption(const std::string& Histogram_Caption);
  // The control's SetImage, then a grey ramp under the bars. True when the bitmap yielded a
  // histogram of at least one pixel; otherwise the next repaint shows the background only.
  bool SetImage(platform::HBITMAP Histogram_Bitmap_Handle, std::int32_t Histogram_Component);
  // Repaints the histogram already set; nothing is recomputed.
  void HistogramRefresh();

  platform::Ctl<zanHistogram> Quick_zanHistogram;

 protected:
  void create_controls() override;
};

}  // namespace korvo
