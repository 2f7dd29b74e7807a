/*
 * Fixes the values of GetSysColor, the byte order of a COLORREF and the rules of
 * OleTranslateColor. Translation depends on the top byte: 0x00 and 0x02 keep the lower 24 bits,
 * 0x80 takes the rest as a system colour index and gives the same colour as GetSysColor, and the
 * other top bytes tried are refused. The tests run from tables of cases and keep no state between
 * them.
 */
#include "platform/core/colors.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct SysColorCase {
  int index;
  std::uint8_t r, g, b;
};

TEST(SysColor, ClassicDefaults) {
  // Index 25 is left out because it names no colour; the next test covers it.
  const SysColorCase cases[] = {
      {0, 0xC0, 0xC0, 0xC0},  {1, 0x00, 0x80, 0x80},  {2, 0x00, 0x00, 0x80},
      {3, 0x80, 0x80, 0x80},  {4, 0xC0, 0xC0, 0xC0},  {5, 0xFF, 0xFF, 0xFF},
      {6, 0x00, 0x00, 0x00},  {7, 0x00, 0x00, 0x00},  {8, 0x00, 0x00, 0x00},
      {9, 0xFF, 0xFF, 0xFF},  {10, 0xC0, 0xC0, 0xC0}, {11, 0xC0, 0xC0, 0xC0},
      {12, 0x80, 0x80, 0x80}, {13, 0x00, 0x00, 0x80}, {14, 0xFF, 0xFF, 0xFF},
      {15, 0xC0, 0xC0, 0xC0}, {16, 0x80, 0x80, 0x80}, {17, 0x80, 0x80, 0x80},
      {18, 0x00, 0x00, 0x00}, {19, 0xC0, 0xC0, 0xC0}, {20, 0xFF, 0xFF, 0xFF},
      {21, 0x00, 0x00, 0x00}, {22, 0xDF, 0xDF, 0xDF}, {23, 0x00, 0x00, 0x00},
      {24, 0xFF, 0xFF, 0xE1}, {26, 0x00, 0x00, 0xFF}, {27, 0x10, 0x84, 0xD0},
      {28, 0xB5, 0xB5, 0xB5}, {29, 0x00, 0x00, 0x80}, {30, 0xC0, 0xC0, 0xC0},
  };
  for (const auto& c : cases) {
    const COLORREF got = GetSysColor(c.index);
    EXPECT_EQ(GetRValue(got), c.r) << "index " << c.index;
    EXPECT_EQ(GetGValue(got), c.g) << "index " << c.index;
    EXPECT_EQ(GetBValue(got), c.b) << "index " << c.index;
    // The top byte must be zero, since OleTranslateColor gives that byte a meaning of its own.
    EXPECT_EQ(got >> 24, 0u) << "index " << c.index;
  }
}

TEST(SysColor, IndicesThatNameNoColourGiveBlack) {
  // 25 is a gap inside the table and 31 the first index past it. Black is also a real entry, for
  // example index 6, so the result alone does not tell a caller that the index was bad.
  for (int index : {25, 31, -1, 1000}) EXPECT_EQ(GetSysColor(index), 0u) << index;
}

TEST(SysColor, ByteOrderPutsRedLowest) {
  EXPECT_EQ(RGB(255, 0, 0), 0x0000FFu);
  // Red 0x12 stays in the low byte, green moves up 8 bits and blue 16, which reads as 0x563412.
  EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x563412u);
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), 0x800000u) << "navy: blue in the third byte";
}

struct TranslateCase {
  const char* name;
  OLE_COLOR value;
  bool ok;
  // Compared only when ok is true.
  COLORREF result;
};

TEST(OleTranslateColor, AcceptsPlainPaletteRelativeAndSystemColours) {
  // 0x8000010F ends in 0x0F, the valid index of the button face, so it is refused only if the
  // index is checked in full and not just by its low byte. 0x8100000F does the same for the top
  // byte.
  const TranslateCase cases[] = {
      {"plain colour", 0x00123456u, true, 0x123456u},
      {"black", 0x00000000u, true, 0u},
      {"white", 0x00FFFFFFu, true, 0xFFFFFFu},
      {"palette-relative keeps the rgb part", 0x02123456u, true, 0x123456u},
      {"scroll bars, the first system colour", vbScrollBars, true, RGB(0xC0, 0xC0, 0xC0)},
      {"button face", vbButtonFace, true, RGB(0xC0, 0xC0, 0xC0)},
      {"window background", vbWindowBackground, true, RGB(0xFF, 0xFF, 0xFF)},
      {"highlight", vbHighlight, true, RGB(0x00, 0x00, 0x80)},
      {"button shadow", vbButtonShadow, true, RGB(0x80, 0x80, 0x80)},
      {"3D dark shadow", vb3DDKShadow, true, RGB(0x00, 0x00, 0x00)},
      {"tooltip background", vbInfoBackground, true, RGB(0xFF, 0xFF, 0xE1)},
      {"system colour 26", 0x8000001Au, true, RGB(0x00, 0x00, 0xFF)},
      {"system colour 30", 0x8000001Eu, true, RGB(0xC0, 0xC0, 0xC0)},
      {"system colour 25 is undefined", 0x80000019u, false, 0},
      {"system colour 31 is past the table", 0x8000001Fu, false, 0},
      {"system colour with high index bits", 0x8000010Fu, false, 0},
      {"palette index without a palette", 0x01000000u, false, 0},
      {"palette index 5", 0x01000005u, false, 0},
      {"unknown top byte 0x03", 0x03000000u, false, 0},
      {"unknown top byte 0x81", 0x8100000Fu, false, 0},
      {"no colour (-1)", 0xFFFFFFFFu, false, 0},
  };
  for (const auto& c : cases) {
    // No successful translation can produce this marker, because results have a zero top byte.
    COLORREF out = 0xDEADBEEFu;
    EXPECT_EQ(OleTranslateColor(c.value, nullptr, &out), c.ok) << c.name;
    EXPECT_EQ(out, c.ok ? c.result : 0xDEADBEEFu) << c.name << ": a failure leaves the output";
    // A null output is allowed and must give the same verdict.
    EXPECT_EQ(OleTranslateColor(c.value, nullptr, nullptr), c.ok) << c.name << " (validate only)";
  }
}

TEST(OleTranslateColor, IgnoresThePalette) {
  // Any non-null address will do here: the results have to match those for a null palette,
  // including the refusal of a palette index.
  const int palette_stand_in = 0;
  COLORREF out = 0;
  EXPECT_TRUE(OleTranslateColor(0x02010203u, &palette_stand_in, &out));
  EXPECT_EQ(out, 0x010203u);
  EXPECT_FALSE(OleTranslateColor(0x01000000u, &palette_stand_in, &out));
}

}  // namespace
}  // namespace platform
