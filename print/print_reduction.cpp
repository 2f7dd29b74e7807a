/*
 * Chooses by how much a picture is shrunk for printing, from its two sides or, given only a key,
 * once its script is found to leave the size alone.
 */
#include "print/print_reduction.h"

#include <string>

#include "main_window/korvo_form_interface.h"
#include "picture_ops/script_items.h"

namespace korvo {

std::int32_t Printer_Reduction(std::int64_t width, std::int64_t height) {
  // The division drops remainders, so a side of 4097 still passes at 2 (2048), while 4098 gives
  // 2049 and needs 4.
  for (const std::int32_t divisor : {1, 2, 4}) {
    if (width / divisor <= Printed_Side_Limit && height / divisor <= Printed_Side_Limit) {
      return divisor;
    }
  }
  return 8;
}

std::optional<std::int32_t> Known_Print_Divisor(Korvo_Form_Interface& main_window,
                                                std::int32_t key) {
  for (const std::int32_t type : {Script_Item_Crop, Script_Item_Scale}) {
    std::string item;
    // Any answer but -1 ends the search.
    if (main_window.Recall_Picture_Script_Item(key, type, item) != -1) return std::nullopt;
  }
  const std::int32_t width = main_window.Return_Picture_Horz_Pixels(key);
  const std::int32_t height = main_window.Return_Picture_Vert_Pixels(key);
  if (width <= 0 || height <= 0) return std::nullopt;
  return Printer_Reduction(width, height);
}

}  // namespace korvo
