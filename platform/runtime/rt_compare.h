// Comparing texts and Variants the same way on every machine: binary compare by code
// points, text compare by case-folded code points.
#pragma once

#include <optional>
#include <string_view>

#include "platform/runtime/rt_variant.h"

namespace platform::rt {

enum VbCompareMethod : int {
  vbBinaryCompare = 0,
  vbTextCompare = 1,
};

// -1, 0 or 1. Any compare value other than vbTextCompare compares binary.
int compare_text(std::string_view a, std::string_view b, int compare = vbBinaryCompare);

// Three-way comparison of two Variants: -1, 0 or 1, or nullopt when either is Null.
// Numbers (Booleans and Dates included) compare by value and sort below every text;
// Empty is 0 against a number, "" against a text and equal to Empty. Arrays raise 13.
std::optional<int> compare_values(const Variant& a, const Variant& b, int compare = vbBinaryCompare);

}  // namespace platform::rt
