// Operation-script items: the operations attached to a picture and stored in its file, such as
// "ConOpt(0.005,0.005,LUM);Unsharp(0.75,0.25,1.5,2,5,K)". A script is a list of items joined
// by ";"; each item is a name, then its arguments in parentheses separated by ",".
//
// Builders write items without blanks. Parsers accept blanks (and repeated delimiters) around
// "(", "," and ")", names, mode words, filter names and channel letters in any case, and
// ignore anything after the closing parenthesis; they store each output as soon as it is
// read, so after a false result the outputs read before the failure hold their new values.
// A missing number is no failure: it reads as the sentinel below. A number that is no number
// ("1.2.3", "--1") or does not fit its type (an integer beyond 32 bits, a real beyond the
// single-precision range) makes the item malformed.
//
// Reals are single precision and are written with at most seven significant digits, no
// trailing zeros and "." as decimal point ("0.005", "1.5", "2"); values that would need an
// exponent are written out in full, because the reader takes no exponent.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvo {

// Item types.
inline constexpr std::int32_t Script_Item_None = 0;
inline constexpr std::int32_t Script_Item_ConOpt = 1;   // ConOpt(shadow, highlight clip, LUM|RGB)
inline constexpr std::int32_t Script_Item_SatVal = 2;   // SatVal(saturation scale, value scale)
inline constexpr std::int32_t Script_Item_ColBal = 3;   // ColBal(red, green, blue scale)
inline constexpr std::int32_t Script_Item_Gamma = 4;    // Gamma(black, gamma, white for R, G, B)
inline constexpr std::int32_t Script_Item_Crop = 5;     // Crop(left, top, right, bottom)
inline constexpr std::int32_t Script_Item_Scale = 6;    // Scale(width, height, filter, resolutions)
inline constexpr std::int32_t Script_Item_Unsharp = 7;  // Unsharp(la, da, radius, lt, dt, channels)
inline constexpr std::int32_t Script_Item_Blur = 8;     // Blur(radius, weight, channels)
inline constexpr std::int32_t Script_Item_Text = 9;     // Text("text-object XML")

// What a missing number reads as.
inline constexpr float Missing_Script_Real = -2147483648.0f;
inline constexpr std::int32_t Missing_Script_Integer = -2147483647;

// ConOpt modes.
inline constexpr std::int32_t ConOpt_Mode_LUM = 1;
inline constexpr std::int32_t ConOpt_Mode_RGB = 2;

// One item as the picture list keeps it: its type and its text exactly as the script holds it.
struct Script_Item {
  std::int32_t Type = Script_Item_None;
  std::string Text;
  friend bool operator==(const Script_Item&, const Script_Item&) = default;
};

// Items are counted from 1: element 0 is never used, and the list is usually larger than the
// count that goes with it.
using Script_Item_List = std::vector<Script_Item>;

// The item types a newly stored item replaces, as the editing windows pass them to the picture
// list. Item_Types_One is a single slot that a caller copies and fills with one type.
inline constexpr std::array<std::int32_t, 1> Item_Types_One{0};
inline constexpr std::array<std::int32_t, 3> Item_Types_Color{1, 2, 3};
inline constexpr std::array<std::int32_t, 4> Item_Types_Tone{1, 2, 3, 4};
inline constexpr std::array<std::int32_t, 2> Item_Types_Geometry{5, 6};
inline constexpr std::array<std::int32_t, 1> Item_Types_Text{9};

// Start-up calls this before the settings are read. The type lists above are compile-time
// constants, so there is nothing left for it to fill.
void Initialize_Script_Tables();

// The type from the run of letters the item starts with, compared case-blind with the nine
// names; 0 when the text does not start with a letter run followed by another character, or
// the run is no known name.
std::int32_t Script_Item_Type(std::string_view item);
// "Contrast Optimize", "Saturation", "Color Balance", "Gamma", "Crop", "Scale", "Sharpen",
// "Blur", "Text" for types 1 to 9; "" for any other value.
std::string Script_Item_Type_Name(std::int32_t type);

// Channel letters: R 1, G 2, B 4, L 8 (luminance), C 16, M 32, Y 64, K 128. The letters of the
// set flags in that order ("" for 0).
std::string Channel_Letters(std::int32_t flags);
// The flags of every channel letter anywhere in the text, case-blind; other characters are
// ignored.
std::int32_t Channel_Flags(std::string_view letters);

// Resampling filters: Box 1, Triangle 2, Bell 3, Hermite 4, BSpline 5, Lanczos2 6, Lanczos3 7,
// Mitchell 8. The name of a code ("" outside 1 to 8), and the code of a name compared
// case-blind (0 for any other name).
std::string Filter_Name(std::int32_t code);
std::int32_t Filter_Code(std::string_view name);

// Builders. A ConOpt mode other than 2 writes "LUM"; a filter code outside 1 to 8 writes an
// empty filter name, which the parser refuses. The Text item wraps the XML in double quotes
// unchanged: text-object XML holds no double quote, and one inside would end the item early.
std::string Build_ConOpt_Item(float shadow_clip, float highlight_clip, std::int32_t mode);
std::string Build_SatVal_Item(float saturation_scale, float value_scale);
std::string Build_ColBal_Item(float red_scale, float green_scale, float blue_scale);
std::string Build_Gamma_Item(std::int32_t red_black, float red_gamma, std::int32_t red_white,
                             std::int32_t green_black, float green_gamma,
                             std::int32_t green_white, std::int32_t blue_black, float blue_gamma,
                             std::int32_t blue_white);
std::string Build_Crop_Item(std::int32_t left, std::int32_t top, std::int32_t right,
                            std::int32_t bottom);
std::string Build_Scale_Item(std::int32_t width, std::int32_t height, std::int32_t filter,
                             std::int32_t horizontal_resolution,
                             std::int32_t vertical_resolution);
std::string Build_Unsharp_Item(float lighten_amount, float darken_amount, float radius,
                               std::int32_t lighten_threshold, std::int32_t darken_threshold,
                               std::int32_t channels);
std::string Build_Blur_Item(float radius, std::int32_t weight, std::int32_t channels);
std::string Build_Text_Item(std::string_view xml);

// Parsers: true when the item is one of the named kind and every argument read. The ConOpt
// mode must be LUM (1) or RGB (2); a filter name must be present (an unknown one gives 0);
// channel letters must be present (unknown letters give no flags).
bool Parse_ConOpt_Item(std::string_view item, float& shadow_clip, float& highlight_clip,
                       std::int32_t& mode);
bool Parse_SatVal_Item(std::string_view item, float& saturation_scale, float& value_scale);
bool Parse_ColBal_Item(std::string_view item, float& red_scale, float& green_scale,
                       float& blue_scale);
bool Parse_Gamma_Item(std::string_view item, std::int32_t& red_black, float& red_gamma,
                      std::int32_t& red_white, std::int32_t& green_black, float& green_gamma,
                      std::int32_t& green_white, std::int32_t& blue_black, float& blue_gamma,
                      std::int32_t& blue_white);
bool Parse_Crop_Item(std::string_view item, std::int32_t& left, std::int32_t& top,
                     std::int32_t& right, std::int32_t& bottom);
bool Parse_Scale_Item(std::string_view item, std::int32_t& width, std::int32_t& height,
                      std::int32_t& filter, std::int32_t& horizontal_resolution,
                      std::int32_t& vertical_resolution);
bool Parse_Unsharp_Item(std::string_view item, float& lighten_amount, float& darken_amount,
                        float& radius, std::int32_t& lighten_threshold,
                        std::int32_t& darken_threshold, std::int32_t& channels);
bool Parse_Blur_Item(std::string_view item, float& radius, std::int32_t& weight,
                     std::int32_t& channels);
// The XML between the double quotes; a Text item without quotes ("Text()") reads as empty XML.
bool Parse_Text_Item(std::string_view item, std::string& xml);

// Splits a script at ";" into items 1 to count and returns the count. A ";" inside the XML of
// a Text item that parses does not end the item. Pieces of no known type (other names, empty
// pieces, pieces that start with a blank) are dropped.
std::int32_t Split_Script_Items(std::string_view script, Script_Item_List& items,
                                std::int32_t& count);
// Items 1 to count (as far as the list holds them) trimmed of blanks and joined by ";". An item
// with empty text after a non-empty one still adds its ";".
std::string Join_Script_Items(const Script_Item_List& items, std::int32_t count);

}  // namespace korvo
