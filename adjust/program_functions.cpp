// The program's eight functions.
#include "adjust/adjust_function.h"
#include "adjust/contrast_optimize.h"
#include "adjust/gamma_levels.h"
#include "adjust/color_balance.h"
#include "adjust/crop_function.h"
#include "adjust/scale_function.h"
#include "adjust/saturation_value.h"
#include "adjust/sharpen_blur.h"

namespace korvo {

namespace {

// Sharpen (7) and blur (8) share their frame: the window makes its functions in number order,
// so blur takes the frame sharpen made just before it.
std::shared_ptr<Sharpen_Blur_Frame>& Shared_Sharpen_Blur_Frame() {
  static std::shared_ptr<Sharpen_Blur_Frame> frame;
  return frame;
}

}  // namespace

std::unique_ptr<Adjust_Function> Make_Adjust_Function(std::int32_t number) {
  switch (number) {
    case 1: return std::make_unique<Contrast_Optimize_Function>();
    case 2: return std::make_unique<Gamma_Function>();
    case 3: return std::make_unique<Crop_Function>();
    case 4: return std::make_unique<Scale_Function>();
    case 5: return std::make_unique<Saturation_Value_Function>();
    case 6: return std::make_unique<Color_Balance_Function>();
    case 7:
      Shared_Sharpen_Blur_Frame() = std::make_shared<Sharpen_Blur_Frame>();
      return std::make_unique<Sharpen_Blur_Function>(7, Shared_Sharpen_Blur_Frame());
    case 8: {
      std::shared_ptr<Sharpen_Blur_Frame> frame = std::move(Shared_Sharpen_Blur_Frame());
      if (!frame) frame = std::make_shared<Sharpen_Blur_Frame>();
      return std::make_unique<Sharpen_Blur_Function>(8, std::move(frame));
    }
    default: return nullptr;
  }
}

}  // namespace korvo
