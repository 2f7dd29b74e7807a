// A function for tests of the Adjust window: its one setting is a gain, kept as a SatVal
// item's saturation factor; its preview maps every level through min(255, level x gain) and
// counts as an adjustment. Each number keeps its own type's item as the program's function of
// that number does, so the history, recall and stored items work unchanged.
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

inline constexpr std::array<std::int32_t, 1> Types_Sharpen{7};
inline constexpr std::array<std::int32_t, 1> Types_Blur{8};

// The values of an item, in item order, as the builders and parsers take them.
struct Item_Values {
  std::array<float, 9> reals{};
  std::array<std::int32_t, 9> wholes{};
};

// The item of function number 1 .. 8 with its type's values and defaults, as a function of
// the program keeps and stores it.
class Item_Keeper final : public Adjust_Function {
 public:
  explicit Item_Keeper(std::int32_t number) : number_(number) { Set_Default_Settings({}); }

  std::int32_t Item_Type() const override {
    static constexpr std::array<std::int32_t, 9> types{0, 1, 4, 5, 6, 2, 3, 7, 8};
    return types[static_cast<std::size_t>(number_)];
  }

  std::span<const std::int32_t> Superseded_Item_Types() const override {
    switch (number_) {
      case 3:
      case 4:
        return Item_Types_Geometry;
      case 7:
        return Types_Sharpen;
      case 8:
        return Types_Blur;
      default:
        return Item_Types_Tone;
    }
  }

  void Set_Default_Settings(const Adjust_Picture_Facts& picture) override {
    Item_Values& v = values_;
    v = Item_Values{};
    switch (number_) {
      case 1:
        v.reals = {0.005f, 0.005f};
        v.wholes = {1};
        break;
      case 2:
        v.reals = {1, 1, 1};
        v.wholes = {0, 255, 0, 255, 0, 255};
        break;
      case 4:
        v.wholes = {picture.width, picture.height, 6, picture.horizontal_resolution,
                    picture.vertical_resolution};
        break;
      case 5:
        v.reals = {1, 1};
        break;
      case 6:
        v.reals = {1, 1, 1};
        break;
      case 7:
        v.reals = {0.75f, 0.75f, 1.5f};
        v.wholes = {2, 2, 128};
        break;
      case 8:
        v.reals = {1.5f};
        v.wholes = {153, 7};
        break;
    }
  }

  bool Parse_Item(std::string_view item) override {
    Item_Values v = values_;
    auto& r = v.reals;
    auto& w = v.wholes;
    bool read = false;
    switch (number_) {
      case 1: read = Parse_ConOpt_Item(item, r[0], r[1], w[0]); break;
      case 2:
        read = Parse_Gamma_Item(item, w[0], r[0], w[1], w[2], r[1], w[3], w[4], r[2], w[5]);
        break;
      case 3: read = Parse_Crop_Item(item, w[0], w[1], w[2], w[3]); break;
      case 4: read = Parse_Scale_Item(item, w[0], w[1], w[2], w[3], w[4]); break;
      case 5: read = Parse_SatVal_Item(item, r[0], r[1]); break;
      case 6: read = Parse_ColBal_Item(item, r[0], r[1], r[2]); break;
      case 7: read = Parse_Unsharp_Item(item, r[0], r[1], r[2], w[0], w[1], w[2]); break;
      case 8: read = Parse_Blur_Item(item, r[0], w[0], w[1]); break;
    }
    if (read) values_ = v;
    return read;
  }

  std::string Build_Item() const override {
    const auto& r = values_.reals;
    const auto& w = values_.wholes;
    switch (number_) {
      case 1: return Build_ConOpt_Item(r[0], r[1], w[0]);
      case 2: return Build_Gamma_Item(w[0], r[0], w[1], w[2], r[1], w[3], w[4], r[2], w[5]);
      case 3: return Build_Crop_Item(w[0], w[1], w[2], w[3]);
      case 4: return Build_Scale_Item(w[0], w[1], w[2], w[3], w[4]);
      case 5: return Build_SatVal_Item(r[0], r[1]);
      case 6: return Build_ColBal_Item(r[0], r[1], r[2]);
      case 7: return Build_Unsharp_Item(r[0], r[1], r[2], w[0], w[1], w[2]);
      case 8: return Build_Blur_Item(r[0], w[0], w[1]);
    }
    return {};
  }

 private:
  std::int32_t number_;
  Item_Values values_;
};

class Table_Function final : public Adjust_Function {
 public:
  explicit Table_Function(std::int32_t number) : items_(std::make_unique<Item_Keeper>(number)) {}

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
