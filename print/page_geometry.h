// Where everything of an album page goes on paper: the page-feed offset, the additional and
// picture margins, the binding margin on the page's binding side, the content area, the header
// and footer bands with their texts' positions, the caption band and font, each slot's cell,
// the fit of its picture keeping the picture's shape, and its caption beside the picture.
//
// Printer units are twips from the printable area's top-left corner; Round is half to even,
// "\" truncates. The measuring goes through Page_Metrics: the printer object when printing,
// a fake in tests. The steps are separate functions as well, so that the preview, which lays
// out the same page on a sheet with its own differences, reuses them.
//
// Nothing here divides by zero: a cell whose rectangle comes out zero or negative (a margin
// or caption band as large as the cell, a cell read as -1 from an album) gets no fit and no
// caption and takes no part in shrinking the caption font; a slot without a cell is skipped.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "print/album.h"

namespace platform {
class Printer;
}

namespace korvo {

// What the geometry reads of the printer, in its current scale (twips).
class Page_Metrics {
 public:
  virtual ~Page_Metrics() = default;
  virtual std::int32_t Width() = 0;  // paper
  virtual std::int32_t Height() = 0;
  virtual float ScaleWidth() = 0;  // printable area
  virtual float ScaleHeight() = 0;
  // A length in inches in printer units, horizontally and vertically.
  virtual float Inches_X(float inches) = 0;
  virtual float Inches_Y(float inches) = 0;
  virtual float TextWidth(std::string_view text) = 0;
  virtual float TextHeight(std::string_view text) = 0;
  virtual std::int32_t FontCount() = 0;
  virtual std::string Fonts(std::int32_t index) = 0;
  virtual std::string FontName() = 0;
  virtual void set_FontName(const std::string& name) = 0;
  virtual float FontSize() = 0;
  virtual void set_FontSize(float size) = 0;
};

// The printer object as Page_Metrics.
class Printer_Page_Metrics : public Page_Metrics {
 public:
  explicit Printer_Page_Metrics(platform::Printer& printer) : printer_(printer) {}
  std::int32_t Width() override;
  std::int32_t Height() override;
  float ScaleWidth() override;
  float ScaleHeight() override;
  float Inches_X(float inches) override;
  float Inches_Y(float inches) override;
  float TextWidth(std::string_view text) override;
  float TextHeight(std::string_view text) override;
  std::int32_t FontCount() override;
  std::string Fonts(std::int32_t index) override;
  std::string FontName() override;
  void set_FontName(const std::string& name) override;
  float FontSize() override;
  void set_FontSize(float size) override;

 private:
  platform::Printer& printer_;
};

// Round of the page arithmetic: Round_Long's (to the nearest whole number, halves to even,
// stopping at the Long range), except that an infinity gives 0, as NaN does.
std::int32_t Round_Even(double value);

struct Page_Text_Item {
  std::string Text;
  std::int32_t X = 0, Y = 0;
  float Width = 0;         // measured in the text's font (header and footer texts)
  std::int32_t Place = 0;  // header and footer: 0 left, 1 centre, 2 right
};
struct Content_Area {
  std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};
struct Cell_Rectangle {
  std::int32_t X = 0, Y = 0, Width = 0, Height = 0;
};
struct Picture_Placement {
  float X = 0, Y = 0, Width = 0, Height = 0;
};

// Header/footer position: 0 none, 1 (and 2) Left/Right, 3 (and 4) Top/Bottom. Caption and
// binding positions: 0 none, 1 left, 2 right, 3 top, 4 bottom.
struct Page_Layout_Options {
  std::int32_t Orientation = Orientation_Portrait;  // the printer's, after it was set
  std::int32_t Binding_Side = 0;                    // this page's, mirrored as its number says
  std::int32_t Header_Footer_Position = 0;
  std::int32_t Caption_Position = 0;
  bool Captions_On = false;
  float Page_Feed_Offset = 0;  // inches
  std::int32_t Page_Feed_Offset_From_Edge = 0;  // 0 narrow edge, 1 wide edge
  float Additional_Margin = 0;
  float Binding_Margin = 0;
  float Picture_Margin = 0;
  // Header left, centre, right, then footer left, centre, right.
  std::array<std::string, 6> Header_Footer_Texts;
  // Lays the page out on the whole sheet, as the preview draws it: coordinates from the
  // sheet's corner (the unprintable margins added), and the binding margin measured from the
  // printable area's edge without taking the additional margin off, so that on the binding
  // side the content area starts one additional margin further in than on paper.
  bool Sheet_Coordinates = false;
};

// The picture's width and height (only their ratio counts) for a slot (from 0); nullopt when
// no picture is drawn there.
using Slot_Picture_Size = std::function<std::optional<std::array<float, 2>>(std::size_t slot)>;

struct Printed_Page_Geometry {
  std::int32_t Offset_X = 0, Offset_Y = 0;
  std::int32_t Additional_Margin = 0, Picture_Margin = 0;
  float Binding_Extra_X = 0, Binding_Extra_Y = 0;
  // The unprintable margins left and top; 0 unless Sheet_Coordinates.
  std::int32_t Unprintable_X = 0, Unprintable_Y = 0;
  Content_Area Text_Area;  // before the header and footer bands
  Content_Area Area;       // after the header and footer bands
  float Header_Band = 0, Footer_Band = 0, Caption_Band = 0;
  std::vector<Page_Text_Item> Header_Items, Footer_Items;
  // One per slot, in slot order; a caption's point is set only where its picture was placed.
  std::vector<Page_Text_Item> Caption_Items;
  std::vector<std::optional<Cell_Rectangle>> Cells;       // per slot; none: no usable cell
  std::vector<std::optional<Picture_Placement>> Pictures;  // per slot; none: nothing drawn
  // "Times New Roman" was found and chosen; the font before it, for the caller to restore.
  bool Font_Found = false;
  std::string Saved_Font_Name;
  float Saved_Font_Size = 0;
  float Caption_Font_Size = 0;
  float Widest_Caption = 0;  // in the caption font, over the slots with a usable cell
};

// Step 1: the page-feed offset along the axis that the orientation and edge choose.
void Page_Feed_Offsets(Page_Metrics& metrics, const Page_Layout_Options& options,
                       std::int32_t& offset_x, std::int32_t& offset_y);
// Step 9: the room of a slot's picture in its cell, before the caption band.
Cell_Rectangle Cell_Rectangle_Of(const Template_Cell& cell, const Content_Area& area,
                                 std::int32_t picture_margin);
// Step 10: the picture fitted into the cell (less the caption band), centred; nullopt when
// the cell or the picture has no area.
std::optional<Picture_Placement> Fit_Picture(const Cell_Rectangle& cell, float picture_width,
                                             float picture_height, float caption_band,
                                             std::int32_t caption_position);
// Step 11: the caption's point beside a placed picture; text_width in the caption font.
void Place_Caption(Page_Text_Item& item, const Cell_Rectangle& cell,
                   const Picture_Placement& picture, float caption_band,
                   std::int32_t caption_position, float text_width);

// The whole layout of one page on the printer. captions holds each slot's caption text
// (ignored while captions are off). The printer's font is left as the captions need it; the
// caller restores Saved_Font_Name and Saved_Font_Size when Font_Found.
Printed_Page_Geometry Compute_Printed_Page_Geometry(Page_Metrics& metrics, const Album_Page& page,
                                                   const Page_Layout_Options& options,
                                                   const std::vector<std::string>& captions,
                                                   const Slot_Picture_Size& picture_size);

}  // namespace korvo
