/*
 * Gives each repair program's presets by code; an unknown code gets the defaults: no presets,
 * frame 0, no sampling.
 */
#include "zoom_view/zoom_view_repair_rules.h"

namespace korvo {

Repair_Presets Repair_Presets_Of(std::int32_t code) {
  switch (code) {
    case 0: return {true, {315, 345, 15, 45, 64, 255, 0, 255}, -85, 0, false};
    case 1: return {true, {315, 345, 15, 45, 48, 255, 0, 255}, 25, 0, false};
    case 2: return {false, {}, 0, 1, true};
    case 3: return {false, {}, 0, 2, true};
    default: return {};
  }
}

}  // namespace korvo
