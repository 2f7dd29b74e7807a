/*
 * Turns the tree's colour indices into packed colour values from a fixed table, resolving the
 * pen's index first.
 */
#include "foldertree/tree_colours.h"

#include <array>

namespace ferngate {
namespace {

// Red takes the low byte and blue the third: rgb(10, 36, 106) gives 0x6A240A.
constexpr platform::COLORREF rgb(int r, int g, int b) {
  return static_cast<platform::COLORREF>(r | (g << 8) | (b << 16));
}

constexpr std::array<platform::COLORREF, kTree_Colour_Count> kColours = {
    rgb(0, 0, 0),       rgb(255, 255, 255), rgb(255, 0, 0),     rgb(0, 255, 0),
    rgb(0, 0, 255),     rgb(0, 255, 255),   rgb(255, 0, 255),   rgb(255, 255, 0),
    rgb(224, 224, 224), rgb(191, 191, 191), rgb(161, 161, 161), rgb(128, 128, 128),
    rgb(97, 97, 97),    rgb(64, 64, 64),    rgb(33, 33, 33),    rgb(204, 51, 51),
    rgb(10, 36, 106),   rgb(100, 0, 0),     rgb(200, 0, 0)};

platform::COLORREF table(int index) {
  return index >= 0 && index < kTree_Colour_Count ? kColours[static_cast<std::size_t>(index)] : 0;
}

}  // namespace

// The pen's index is looked up directly, so a pen_colour_index of -1 gives black.
platform::COLORREF Tree_Colour(int index, int pen_colour_index) {
  return index == kPen_Colour ? table(pen_colour_index) : table(index);
}

}  // namespace ferngate
