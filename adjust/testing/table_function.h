// A function for tests of the Adjust window: its one setting is a gain, kept as a SatVal
// item's saturation factor; its preview maps every level through min(255, level x gain) and
// counts as an adjustment. Each number keeps its own type's item as the interim functions do,
// so the history, recall and stored items work unchanged.
//
//   Adjust_Form form{main_window, {nullptr, korvo::testing::Table_Functions(functions)}};
//   functions[5]->Change(2.0f);  // as a person's finished change of the setting
#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "adjust/adjust_function.h"
#include "adjust/adjust_function_host.h"
#include "adjust/adjust_functions.h"
#include "picture_ops/script_items.h"
#include "picture_ops/wrappers.h"

namespace korvo::testing {

class Table_Function final : public Adjust_Function {
 public:
  explicit Table_Function(std::int32_t number) : items_(Make_Interim_Function(number)) {}

  std::int32_t Item_Type() const override { return items_->Item_Type(); }
  std::span<const std::int32_t> Superseded_Item_Types() const override {
    return items_->Superseded_Item_Types();
  }
  void Set_Default_Settings(const Adjust_Picture_Facts& picture) override {
    gain = 1;
    items_->Set_Default_Settings(picture);
  }
  bool Parse_Item(std::string_view item) override {
    float value = 0, unused = 0;
    if (Parse_SatVal_Item(item, value, unused)) return gain = value, true;
    return items_->Parse_Item(item);
  }
  std::string Build_Item() const override {
    return gain == 1 ? items_->Build_Item() : Build_SatVal_Item(gain, 1);
  }
  void Initialize(Adjust_Function_Host& host) override {
    host_ = &host;
    Adjust_Function::Initialize(host);
  }
  void Preview(Adjust_Function_Host& host) override {
    host_ = &host;
    ++previews;
    if (gain == 1 || !host.Pictures().Original()) return;
    Level_Table table{};
    for (int level = 0; level < 256; ++level) {
      table[static_cast<std::size_t>(level)] = std::min(255, static_cast<int>(level * gain));
    }
    const platform::HBITMAP result = Create_Table_Mapped_Bitmap(host.Pictures().Original(), 7, table,
                                                      table, table);
    if (!result) return;
    host.Pictures().Take_Adjusted(result);
    host.Pictures().Count_Preview();
    host.Show_Result();
  }

  // What a person's finished change of the setting does.
  void Change(float new_gain) {
    gain = new_gain;
    Preview(*host_);
    host_->Push_History_State();
  }

  float gain = 1;
  std::int32_t previews = 0;

 private:
  std::unique_ptr<Adjust_Function> items_;
  Adjust_Function_Host* host_ = nullptr;
};

// Makes Table_Functions, each kept in made[number] (1 .. 8) for the test to drive.
inline Adjust_Functions::Factory Table_Functions(std::array<Table_Function*, 9>& made) {
  return [&made](std::int32_t number) -> std::unique_ptr<Adjust_Function> {
    auto function = std::make_unique<Table_Function>(number);
    made[static_cast<std::size_t>(number)] = function.get();
    return function;
  };
}

}  // namespace korvo::testing
