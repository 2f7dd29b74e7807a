// The divisor a picture is fetched at for printing: the first of 1, 2, 4 that brings both
// sides to 2048 pixels or less, else 8 (also when 8 still leaves a side above 2048). The
// divisor depends only on the size of the picture after its script, so when the script holds
// no Crop or Scale item that size is the file's own (turning swaps the sides, which the rule
// does not mind) and the picture can be fetched at its divisor straight away, without a
// decode at full size to learn it.
#pragma once

#include <cstdint>
#include <optional>

namespace korvo {

class Korvo_Form_Interface;

inline constexpr std::int32_t Printed_Side_Limit = 2048;

// Sizes not above 0 give 1.
std::int32_t Printer_Reduction(std::int64_t width, std::int64_t height);

// The divisor from the picture's own size when its script (its items, or the prepared script
// it falls back to) keeps that size; nullopt when the script crops or scales, the key names
// no picture or its size is not known: the caller then fetches at full size to learn it.
std::optional<std::int32_t> Known_Print_Divisor(Korvo_Form_Interface& main_window,
                                                std::int32_t key);

}  // namespace korvo
