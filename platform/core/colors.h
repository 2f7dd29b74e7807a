// Colours as the program stores them: 0x00bbggrr, with red in the low byte. A value whose
// top byte is 0x80 names a system colour by its index; the table of system colours is fixed
// (the classic defaults) so that what is drawn does not depend on the desktop theme.
#pragma once

#include <cstdint>

namespace platform {

using COLORREF = std::uint32_t;
using OLE_COLOR = std::uint32_t;

constexpr COLORREF RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
         (static_cast<COLORREF>(b) << 16);
}
constexpr std::uint8_t GetRValue(COLORREF c) { return static_cast<std::uint8_t>(c); }
constexpr std::uint8_t GetGValue(COLORREF c) { return static_cast<std::uint8_t>(c >> 8); }
constexpr std::uint8_t GetBValue(COLORREF c) { return static_cast<std::uint8_t>(c >> 16); }

// System colour indices for GetSysColor.
enum SysColorIndex : int {
  COLOR_SCROLLBAR = 0,
  COLOR_BACKGROUND = 1,
  COLOR_DESKTOP = 1,
  COLOR_ACTIVECAPTION = 2,
  COLOR_INACTIVECAPTION = 3,
  COLOR_MENU = 4,
  COLOR_WINDOW = 5,
  COLOR_WINDOWFRAME = 6,
  COLOR_MENUTEXT = 7,
  COLOR_WINDOWTEXT = 8,
  COLOR_CAPTIONTEXT = 9,
  COLOR_ACTIVEBORDER = 10,
  COLOR_INACTIVEBORDER = 11,
  COLOR_APPWORKSPACE = 12,
  COLOR_HIGHLIGHT = 13,
  COLOR_HIGHLIGHTTEXT = 14,
  COLOR_BTNFACE = 15,
  COLOR_3DFACE = 15,
  COLOR_BTNSHADOW = 16,
  COLOR_3DSHADOW = 16,
  COLOR_GRAYTEXT = 17,
  COLOR_BTNTEXT = 18,
  COLOR_INACTIVECAPTIONTEXT = 19,
  COLOR_BTNHIGHLIGHT = 20,
  COLOR_3DHIGHLIGHT = 20,
  COLOR_3DDKSHADOW = 21,
  COLOR_3DLIGHT = 22,
  COLOR_INFOTEXT = 23,
  COLOR_INFOBK = 24,
  // 25 is not a system colour.
  COLOR_HOTLIGHT = 26,
  COLOR_GRADIENTACTIVECAPTION = 27,
  COLOR_GRADIENTINACTIVECAPTION = 28,
  COLOR_MENUHILIGHT = 29,
  COLOR_MENUBAR = 30,
};

// The runtime's names for the system colours, as colour values (0x80000000 + index).
enum SystemColorConstants : OLE_COLOR {
  vbScrollBars = 0x80000000u,
  vbDesktop = 0x80000001u,
  vbActiveTitleBar = 0x80000002u,
  vbInactiveTitleBar = 0x80000003u,
  vbMenuBar = 0x80000004u,
  vbWindowBackground = 0x80000005u,
  vbWindowFrame = 0x80000006u,
  vbMenuText = 0x80000007u,
  vbWindowText = 0x80000008u,
  vbTitleBarText = 0x80000009u,
  vbActiveBorder = 0x8000000Au,
  vbInactiveBorder = 0x8000000Bu,
  vbApplicationWorkspace = 0x8000000Cu,
  vbHighlight = 0x8000000Du,
  vbHighlightText = 0x8000000Eu,
  vbButtonFace = 0x8000000Fu,
  vb3DFace = 0x8000000Fu,
  vbButtonShadow = 0x80000010u,
  vb3DShadow = 0x80000010u,
  vbGrayText = 0x80000011u,
  vbButtonText = 0x80000012u,
  vbInactiveCaptionText = 0x80000013u,
  vb3DHighlight = 0x80000014u,
  vb3DDKShadow = 0x80000015u,
  vb3DLight = 0x80000016u,
  vbInfoText = 0x80000017u,
  vbInfoBackground = 0x80000018u,
};

// The colour of a system colour index; 0 for an index that names none (25, or outside 0-30).
COLORREF GetSysColor(int nIndex);

// Turns a stored colour into a plain COLORREF:
//   0x00bbggrr            -> itself;
//   0x02bbggrr            -> 0x00bbggrr (palette-relative: there are no palettes, the RGB counts);
//   0x800000nn            -> GetSysColor(nn) for nn 0-24 and 26-30.
// Anything else (palette indices 0x01......, unknown system colours, other top bytes) fails
// and leaves *pcolorref alone. The palette is ignored. pcolorref may be null to only validate.
bool OleTranslateColor(OLE_COLOR clr, const void* hpal, COLORREF* pcolorref);

}  // namespace platform
