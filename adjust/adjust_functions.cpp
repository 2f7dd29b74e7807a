/*
 * Keeps one object for each function number 1 to 8 and passes item texts between them, the history
 * and the main window. Building a text goes by function number, while parsing goes by the item
 * type the text itself names. Recalling a picture's settings joins the two.
 */
#include "adjust/adjust_functions.h"

#include "adjust/adjust_function_host.h"
#include "main_window/korvo_form_interface.h"
#include "picture_ops/script_items.h"

namespace korvo {

// The history comes first because it recalls the settings that Preview then computes with.
void Adjust_Function::Initialize(Adjust_Function_Host& host) {
  if (!host.Pictures().Original()) return;
  host.Initialize_Picture_History();
  Preview(host);
}

Adjust_Functions::Adjust_Functions(const Factory& make) {
  for (std::int32_t number = 1; number <= 8; ++number) {
    functions_[static_cast<std::size_t>(number) - 1] =
        make ? make(number) : Make_Adjust_Function(number);
  }
}

Adjust_Function* Adjust_Functions::Function(std::int32_t number) const {
  if (number < 1 || number > 8) return nullptr;
  return functions_[static_cast<std::size_t>(number) - 1].get();
}

std::int32_t Adjust_Functions::Function_Item_Type(std::int32_t number) const {
  const Adjust_Function* function = Function(number);
  return function ? function->Item_Type() : 0;
}

std::string Adjust_Functions::Current_Script_Item(std::int32_t number) const {
  const Adjust_Function* function = Function(number);
  return function ? function->Build_Item() : std::string();
}

std::int32_t Adjust_Functions::Parse_Item_Into_Settings(std::string_view text) const {
  const std::int32_t type = Script_Item_Type(text);
  if (type < 1 || type > 8) return 0;
  // The function is searched by its type, not indexed, since a factory may supply one whose type
  // differs from its number.
  for (const auto& function : functions_) {
    if (function && function->Item_Type() == type) return function->Parse_Item(text) ? type : 0;
  }
  return 0;
}

bool Adjust_Functions::Recall_Stored_Item(Korvo_Form_Interface& form, std::int32_t key,
                                          std::int32_t number,
                                          const Adjust_Picture_Facts& picture,
                                          std::int32_t& stored_item_index) const {
  Adjust_Function* function = Function(number);
  std::string text;
  // The index is written even when the number has no function, so the caller never keeps an old
  // one.
  stored_item_index = form.Recall_Picture_Script_Item(key, Function_Item_Type(number), text);
  if (!function) return false;
  if (stored_item_index < 0) {
    function->Set_Default_Settings(picture);
    return false;
  }
  return Parse_Item_Into_Settings(text) != 0;
}

}  // namespace korvo
