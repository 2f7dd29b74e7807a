// The program's eight functions.
#include "adjust/adjust_function.h"
#include "adjust/contrast_optimize.h"
#include "adjust/gamma_levels.h"
#include "adjust/crop_function.h"
#include "adjust/scale_function.h"
#include "adjust/saturation_value.h"

namespace korvo {

std::unique_ptr<Adjust_Function> Make_Adjust_Function(std::int32_t number) {
  switch (number) {
    case 1: return std::make_unique<Contrast_Optimize_Function>();
    case 2: return std::make_unique<Gamma_Function>();
    case 3: return std::make_unique<Crop_Function>();
    case 4: return std::make_unique<Scale_Function>();
    case 5: return std::make_unique<Saturation_Value_Function>();
    default: return Make_Interim_Function(number);
  }
}

}  // namespace korvo
