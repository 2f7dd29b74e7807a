// The page of the print preview: the current album page drawn onto the preview view's surface
// (the whole sheet, in printer units) each time the view repaints. It draws a white sheet, the
// binding holes, a grey bar wherever a header, footer or caption text will print, each
// picture's thumbnail (its script, turn and gamma applied) fitted into its cell, and a crossed
// grey box for an empty cell or for every cell while the template layout is edited. It writes
// back what the preview's hit testing reads: the page's content area and cell gap, each
// cell's picture room and each slot's final turn.
//
// Limits and failures: nothing is drawn or written while the window is not ready, refreshing
// is held off, the device context is null or the album has no current page (an album without
// pages shows the sheet only). A slot whose picture cannot be had (its key no longer names a
// picture, or no thumbnail) is drawn as an empty box; a cell whose room is not positive is
// neither drawn nor fitted. A failed gamma mapping draws the thumbnail unmapped. At most two
// bitmaps of the rendering are alive at once and every copy is freed before it returns, also
// when a call it makes throws; the printer's font name and size are restored on every way
// out, and its orientation is left at the page's.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/handles.h"
#include "print/album.h"
#include "print/page_geometry.h"
#include "print/print_window_state.h"

namespace platform {
class Printer;
}

namespace korvo {

class Korvo_Form_Interface;
class zanZoom_Interface;

// The print window's readers of the page options that the rendering asks for.
class Preview_Page_Options {
 public:
  virtual ~Preview_Page_Options() = default;
  // 1 picture layout, 2 template layout.
  virtual std::int32_t Return_Edit_Mode() = 0;
  // The binding side of the page (1-based), mirrored on even pages as the options say.
  virtual std::int32_t Return_Page_Binding_Side(std::int32_t page) = 0;
  virtual std::int32_t Return_Header_Footer_Position() = 0;
  virtual std::int32_t Return_Caption_Position() = 0;
  // The six header and footer texts of the page; false when there are none.
  virtual bool Header_Footer_Texts(std::int32_t page, std::array<std::string, 6>& texts) = 0;
  // The file-data caption of a picture (without the gamma note).
  virtual std::string File_Data_Caption(std::int32_t picture_key) = 0;
};

struct Preview_Page_Sources {
  Print_Window_State& state;
  Album& album;
  Preview_Page_Options& options;
  zanZoom_Interface& view;
  Korvo_Form_Interface& main_window;
  platform::Printer& printer;
  Page_Metrics& metrics;  // measures with the printer (a font list of the test's in tests)
  std::int32_t background = 0;  // the window's background colour for the surface
};

// Colours of the drawing.
inline constexpr std::int32_t Preview_Sheet_Color = 0xFFFFFF;
inline constexpr std::int32_t Preview_Hole_Color = 0xC0C0C0;
inline constexpr std::int32_t Preview_Bar_Color = 0x808080;

// The layout options of album page `page` (1-based; 0 for none: no binding side and no header
// or footer) read from the window's state and readers, with the printer's orientation.
Page_Layout_Options Read_Page_Layout_Options(const Print_Window_State& state,
                                             Preview_Page_Options& readers, std::int32_t page,
                                             std::int32_t orientation, bool captions_on);
// Each slot's caption with its gamma note; empty for empty slots and while captions are off.
std::vector<std::string> Page_Captions(const Album_Page& page, Preview_Page_Options& readers,
                                       bool captions_on);

// Draws the current page into hdcRefresh, the device context of the view's repaint.
void Render_Preview_Page(platform::HDC hdcRefresh, const Preview_Page_Sources& sources);

}  // namespace korvo
