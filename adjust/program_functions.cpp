// The program's eight functions.
#include "adjust/adjust_function.h"
#include "adjust/contrast_optimize.h"
#include "adjust/gamma_levels.h"

namespace korvo {

std::unique_ptr<Adjust_Function> Make_Adjust_Function(std::int32_t number) {
  switch (number) {
    case 1: return std::make_unique<Contrast_Optimize_Function>();
    case 2: return std::make_unique<Gamma_Function>();
    default: return Make_Interim_Function(number);
  }
}

}  // namespace korvo
