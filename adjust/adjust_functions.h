// The Adjust window's eight functions together, as its history and its script-item steps use
// them: the item type and item text of a function, an item text parsed into the settings of
// the function its type names, and the settings a picture starts from (its stored item, read
// through the main window, or the function's defaults). A plain class: tests drive it without
// a window.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "adjust/adjust_function.h"

namespace korvo {

class Korvo_Form_Interface;

class Adjust_Functions {
 public:
  using Factory = std::function<std::unique_ptr<Adjust_Function>(std::int32_t number)>;

  // Each function 1 .. 8 made by make (Make_Adjust_Function when none is given); a null
  // result leaves that number without a function.
  explicit Adjust_Functions(const Factory& make = {});

  // The function of number 1 .. 8; null for any other number.
  Adjust_Function* Function(std::int32_t number) const;
  // Its item type; 0 for a number without a function.
  std::int32_t Function_Item_Type(std::int32_t number) const;
  // The item text of its current settings; "" for a number without a function.
  std::string Current_Script_Item(std::int32_t number) const;

  // Reads the text into the settings of the function whose item type it is: that type (1 .. 8)
  // when the function read it, 0 when the type is none of them or the text does not parse
  // (the settings then stay as they were).
  std::int32_t Parse_Item_Into_Settings(std::string_view text) const;

  // The settings of function number for the picture of key: its stored item when the picture
  // has one (stored_item_index is then where it stands, 0 for an item of the prepared script)
  // and true when that item parsed (false keeps the former settings); the function's defaults
  // when it has none (stored_item_index negative, result false).
  bool Recall_Stored_Item(Korvo_Form_Interface& form, std::int32_t key, std::int32_t number,
                          const Adjust_Picture_Facts& picture,
                          std::int32_t& stored_item_index) const;

 private:
  std::array<std::unique_ptr<Adjust_Function>, 8> functions_;
};

}  // namespace korvo
