// The item side of the functions whose windows parts come later: each keeps the values its item
// carries, with the defaults of a picture that has no stored item.
#include <array>

#include "adjust/adjust_function.h"
#include "picture_ops/script_items.h"

namespace korvo {

namespace {

constexpr std::array<std::int32_t, 1> Types_Sharpen{7};
constexpr std::array<std::int32_t, 1> Types_Blur{8};

// The values of an item, in item order, as the builders and parsers take them.
struct Item_Values {
  // Nine of each is more than any item here uses; unused places stay 0.
  std::array<float, 9> reals{};
  std::array<std::int32_t, 9> wholes{};
};

// One class serves all eight functions: number_ picks the item type, defaults, parser and builder.
// A place in reals or wholes has no fixed meaning, so the defaults, Parse_Item and Build_Item must
// agree on the order for each number.
class Interim_Function final : public Adjust_Function {
 public:
  explicit Interim_Function(std::int32_t number) : number_(number) { Set_Default_Settings({}); }

  std::int32_t Item_Type() const override {
    // Indexed by function number, which differs from the item type: function 2 has type 4 and
    // function 5 has type 2. Place 0 is a filler, as Make_Interim_Function refuses number 0.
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
    // Everything is cleared first, so function 3, which has no case below, gets all zeros.
    v = Item_Values{};
    switch (number_) {
      case 1:
        v.reals = {0.005f, 0.005f};
        v.wholes = {1};
        break;
      case 2:
        v.reals = {1, 1, 1};
        // Black and white alternate for red, green and blue, so the even places are black points
        // and the odd ones white points.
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
    // Parsing fills a copy, so an item that fails halfway leaves the current values whole.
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
      // Takes the places in the same order as the parser above; changing one without the other
      // would swap channels or points.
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

}  // namespace

std::unique_ptr<Adjust_Function> Make_Interim_Function(std::int32_t number) {
  // This range also keeps the table lookup in Item_Type within bounds.
  if (number < 1 || number > 8) return nullptr;
  return std::make_unique<Interim_Function>(number);
}

}  // namespace korvo
