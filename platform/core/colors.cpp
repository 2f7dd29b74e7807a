#include "platform/core/colors.h"

#include <array>

namespace platform {
namespace {

constexpr COLORREF kGrey = RGB(0xC0, 0xC0, 0xC0);
constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kBlack = RGB(0x00, 0x00, 0x00);
constexpr COLORREF kDarkGrey = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kNavy = RGB(0x00, 0x00, 0x80);

constexpr int kSysColorCount = 31;
constexpr int kUnusedIndex = 25;

// The classic desktop defaults, fixed so that pixels are the same on every machine.
constexpr std::array<COLORREF, kSysColorCount> kSysColors = {
    kGrey,                    // 0 scroll bar
    RGB(0x00, 0x80, 0x80),    // 1 desktop
    kNavy,                    // 2 active caption
    kDarkGrey,                // 3 inactive caption
    kGrey,                    // 4 menu
    kWhite,                   // 5 window
    kBlack,                   // 6 window frame
    kBlack,                   // 7 menu text
    kBlack,                   // 8 window text
    kWhite,                   // 9 caption text
    kGrey,                    // 10 active border
    kGrey,                    // 11 inactive border
    kDarkGrey,                // 12 application workspace
    kNavy,                    // 13 highlight
    kWhite,                   // 14 highlight text
    kGrey,                    // 15 button face
    kDarkGrey,                // 16 button shadow
    kDarkGrey,                // 17 grey text
    kBlack,                   // 18 button text
    kGrey,                    // 19 inactive caption text
    kWhite,                   // 20 button highlight
    kBlack,                   // 21 3D dark shadow
    RGB(0xDF, 0xDF, 0xDF),    // 22 3D light
    kBlack,                   // 23 tooltip text
    RGB(0xFF, 0xFF, 0xE1),    // 24 tooltip background
    0,                        // 25 not a system colour
    RGB(0x00, 0x00, 0xFF),    // 26 hot-tracked item
    RGB(0x10, 0x84, 0xD0),    // 27 active caption gradient
    RGB(0xB5, 0xB5, 0xB5),    // 28 inactive caption gradient
    kNavy,                    // 29 highlighted menu item
    kGrey,                    // 30 menu bar
};

bool is_sys_color_index(std::uint32_t index) {
  return index < kSysColorCount && index != kUnusedIndex;
}

}  // namespace

COLORREF GetSysColor(int nIndex) {
  if (nIndex < 0 || !is_sys_color_index(static_cast<std::uint32_t>(nIndex))) return 0;
  return kSysColors[static_cast<std::size_t>(nIndex)];
}

bool OleTranslateColor(OLE_COLOR clr, const void* /*hpal*/, COLORREF* pcolorref) {
  COLORREF result = 0;
  switch (clr >> 24) {
    case 0x00:
      result = clr;
      break;
    case 0x02:
      result = clr & 0x00FFFFFFu;
      break;
    case 0x80: {
      const std::uint32_t index = clr & 0x00FFFFFFu;
      if (!is_sys_color_index(index)) return false;
      result = kSysColors[index];
      break;
    }
    default:
      return false;
  }
  if (pcolorref) *pcolorref = result;
  return true;
}

}  // namespace platform
