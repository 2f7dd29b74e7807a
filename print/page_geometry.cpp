/*
 * Lays out one album page in printer units, from inches and cell fractions to whole coordinates.
 * Compute_Printed_Page_Geometry drives the steps and gathers their results in one
 * Printed_Page_Geometry: offsets and margins give the content area, header and footer bands shrink
 * it, captions settle the font and the caption band, and then each slot gets a cell, a picture and
 * a caption point. The order matters because the steps share two pieces of state: geometry.Area,
 * which later steps read after earlier ones reduced it, and the printer's current font, in which
 * text is measured.
 */
#include "print/page_geometry.h"

#include <algorithm>
#include <cmath>

#include "foundation/round_long.h"
#include "platform/core/text.h"
#include "platform/forms/control.h"
#include "platform/forms/printer.h"

namespace korvo {

namespace {

constexpr std::string_view Header_Footer_Font = "Times New Roman";
constexpr float Header_Footer_Points = 12;
// The size captions start from; Lay_Out_Captions may shrink it to fit narrow cells.
constexpr float Caption_Points = 10;
// The room of a line of text: its height and a third of it as spacing.
constexpr float Line_Share = 0.75f;

// Position 0 fails both this test and the next, so a caption position of none takes no room from a
// cell.
bool Is_Left_Or_Right(std::int32_t position) { return position == 1 || position == 2; }
bool Is_Top_Or_Bottom(std::int32_t position) { return position == 3 || position == 4; }

// Searches the printer's fonts; on a find, chooses it and notes the font it replaces.
void Choose_Text_Font(Page_Metrics& metrics, Printed_Page_Geometry& geometry) {
  const std::int32_t count = metrics.FontCount();
  for (std::int32_t i = 0; i < count; ++i) {
    const std::string name = metrics.Fonts(i);
    if (!platform::text::equal_az(name, Header_Footer_Font)) continue;
    geometry.Font_Found = true;
    geometry.Saved_Font_Name = metrics.FontName();
    metrics.set_FontName(name);
    geometry.Saved_Font_Size = metrics.FontSize();
    return;
  }
}

// Joins the three texts of one band, with first 0 for the header and 3 for the footer. The result
// is empty just when all three are, so one filled text is enough to open the band.
std::string Joined(const std::array<std::string, 6>& texts, std::size_t first) {
  return texts[first] + texts[first + 1] + texts[first + 2];
}

// Step 6: the header and footer bands, their items and the area they leave.
void Lay_Out_Header_Footer(Page_Metrics& metrics, const Page_Layout_Options& options,
                           Printed_Page_Geometry& geometry) {
  // The size must be set before measuring, since the band heights and text widths below depend on
  // it.
  metrics.set_FontSize(Header_Footer_Points);
  const std::array<std::string, 6>& texts = options.Header_Footer_Texts;
  const std::string header = Joined(texts, 0);
  const std::string footer = Joined(texts, 3);
  // Dividing by 0.75 adds a third of the text height as spacing: a height of 240 gives a band of
  // 320, of which 80 is spacing.
  if (!header.empty()) geometry.Header_Band = metrics.TextHeight(header) / Line_Share;
  if (!footer.empty()) geometry.Footer_Band = metrics.TextHeight(footer) / Line_Share;
  if (geometry.Header_Band == 0 && geometry.Footer_Band == 0) return;
  // With both bands present, both take the smaller height, so the content loses the same amount at
  // each end.
  if (geometry.Header_Band > 0 && geometry.Footer_Band > 0) {
    geometry.Header_Band = geometry.Footer_Band =
        std::min(geometry.Header_Band, geometry.Footer_Band);
  }
  Content_Area& area = geometry.Area;
  // The area is copied before it changes; the texts are placed against its full extent, and the
  // shrinking at the end works from the same values.
  const double l = area.Left, t = area.Top, w = area.Width, h = area.Height;
  // Turns the footer band back into its text height, which puts the footer text at the outer edge
  // and the spacing next to the content. With t 0, h 15000 and both bands 320, f is 240: the text
  // starts at 14760 while the content ends at 14680.
  const double f = geometry.Footer_Band * Line_Share;
  const bool turned = Is_Left_Or_Right(options.Header_Footer_Position);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (texts[i].empty()) continue;
    const bool is_footer = i >= 3;
    const std::size_t place = i % 3;  // left, centre, right
    const double tw = metrics.TextWidth(texts[i]);
    Page_Text_Item item{texts[i], 0, 0, static_cast<float>(tw), static_cast<std::int32_t>(place)};
    if (turned) {
      item.X = is_footer ? Round_Even(l + w - f) : area.Left;
      // Sideways text runs upward from its point, so the left text starts at the bottom. With t 0,
      // h 12000 and tw 2000 the three starting points are 12000, 7000 and 2000, and the last text
      // ends exactly at the top.
      item.Y = place == 0 ? Round_Even(t + h)
                          : place == 1 ? Round_Even(t + h / 2 + tw / 2) : Round_Even(t + tw);
    } else {
      item.X = place == 0 ? area.Left
                          : place == 1 ? Round_Even(l + w / 2 - tw / 2) : Round_Even(l + w - tw);
      item.Y = is_footer ? Round_Even(t + h - f) : area.Top;
    }
    (is_footer ? geometry.Footer_Items : geometry.Header_Items).push_back(std::move(item));
  }
  // The bands come off the width for sideways texts and off the height otherwise; the other
  // dimension stays as it was.
  if (turned) {
    area.Left = Round_Even(geometry.Header_Band + l);
    area.Width = Round_Even(w - geometry.Header_Band - geometry.Footer_Band);
  } else {
    area.Top = Round_Even(geometry.Header_Band + t);
    area.Height = Round_Even(h - geometry.Header_Band - geometry.Footer_Band);
  }
}

// The content area on the whole sheet (the preview's), with the unprintable margins as half
// the difference between paper and printable size.
void Lay_Out_Sheet_Area(Page_Metrics& metrics, const Page_Layout_Options& options,
                        Printed_Page_Geometry& geometry) {
  const double am = geometry.Additional_Margin;
  const double paper_w = metrics.Width(), paper_h = metrics.Height();
  const double printable_w = metrics.ScaleWidth(), printable_h = metrics.ScaleHeight();
  const std::int32_t side = options.Binding_Side;
  if (side == 1 || side == 2) {
    // The printer already keeps the unprintable strip clear, so only the rest of the binding
    // margin is added. A margin of 720 with paper 12240 and printable width 11760 leaves 720 - 240
    // = 480.
    geometry.Binding_Extra_X =
        static_cast<float>(metrics.Inches_X(options.Binding_Margin) - (paper_w - printable_w) / 2);
  } else if (side == 3 || side == 4) {
    geometry.Binding_Extra_Y =
        static_cast<float>(metrics.Inches_Y(options.Binding_Margin) - (paper_h - printable_h) / 2);
  }
  // The division is between integers and truncates after the rounding: a difference of 481 gives
  // 240.
  geometry.Unprintable_X = Round_Even(paper_w - printable_w) / 2;
  geometry.Unprintable_Y = Round_Even(paper_h - printable_h) / 2;
  const double ux = geometry.Unprintable_X, uy = geometry.Unprintable_Y;
  const double extra_x = geometry.Binding_Extra_X, extra_y = geometry.Binding_Extra_Y;
  Content_Area& area = geometry.Area;
  // The binding extra moves the left edge only when the binding is on the left. For a right
  // binding Left stays put and the extra comes off the width alone.
  area.Left = Round_Even(am + (ux + geometry.Offset_X) + extra_x * (side == 1 ? 1 : 0));
  area.Top = Round_Even(am + (uy + geometry.Offset_Y) + extra_y * (side == 3 ? 1 : 0));
  // The width starts from the printable size, not the paper's, because Left already contains the
  // unprintable margin.
  area.Width = Round_Even(printable_w - geometry.Offset_X - extra_x - 2 * am);
  area.Height = Round_Even(printable_h - geometry.Offset_Y - extra_y - 2 * am);
}

// Slots count from 0 while sequence numbers and cell positions count from 1, so slot 0 looks up
// sequence 1 and a found cell 1 is Cells[0]. The result is null when no cell matches, and callers
// must test for it.
const Template_Cell* Cell_Of_Slot(const Album_Page& page, std::size_t slot) {
  const std::int32_t cell = Find_Cell_By_Sequence(page.Cells, page.Slot_Count(),
                                                  static_cast<std::int32_t>(slot + 1),
                                                  page.Layout_Order);
  return cell > 0 ? &page.Cells[static_cast<std::size_t>(cell - 1)] : nullptr;
}

// Step 8: the caption texts, the font shrunk to the narrowest cell the widest caption so far
// meets, and the band.
void Lay_Out_Captions(Page_Metrics& metrics, const Album_Page& page,
                      const std::vector<std::string>& captions, Printed_Page_Geometry& geometry) {
  float widest = 0;
  for (std::size_t i = 0; i < page.Slots.size(); ++i) {
    // A captions list shorter than the slots is allowed; the slots beyond it get an empty text.
    const std::string text = i < captions.size() ? captions[i] : std::string();
    // The text is stored before the cell is checked, so a slot without a usable cell still carries
    // its caption.
    geometry.Caption_Items[i].Text = text;
    const Template_Cell* cell = Cell_Of_Slot(page, i);
    if (!cell) continue;
    const Cell_Rectangle room = Cell_Rectangle_Of(*cell, geometry.Area, geometry.Picture_Margin);
    if (room.Width <= 0 || room.Height <= 0) continue;
    widest = std::max(widest, metrics.TextWidth(text));
    // Scales the font by room over widest, then takes the room's width as the new widest, as if
    // text width grew in proportion to font size. At 10 points a widest caption of 3000 in a room
    // of 2400 gives 8 points and a widest of 2400. The following captions are measured in the
    // smaller font.
    if (widest > static_cast<float>(room.Width)) {
      metrics.set_FontSize(metrics.FontSize() * static_cast<float>(room.Width) / widest);
      widest = static_cast<float>(room.Width);
    }
  }
  geometry.Widest_Caption = widest;
  // Measured after the loop, so the band fits the final font size. The fixed sample makes the
  // height independent of which captions are filled.
  geometry.Caption_Band = metrics.TextHeight("{[jqy]}") / Line_Share;
}

}  // namespace

std::int32_t Printer_Page_Metrics::Width() { return printer_.Width(); }
std::int32_t Printer_Page_Metrics::Height() { return printer_.Height(); }
float Printer_Page_Metrics::ScaleWidth() { return printer_.ScaleWidth(); }
float Printer_Page_Metrics::ScaleHeight() { return printer_.ScaleHeight(); }
// Converts into whatever scale mode the printer has at the time of the call, so that mode must not
// change during a layout.
float Printer_Page_Metrics::Inches_X(float inches) {
  return printer_.ScaleX(inches, platform::vbInches, printer_.ScaleMode());
}
float Printer_Page_Metrics::Inches_Y(float inches) {
  return printer_.ScaleY(inches, platform::vbInches, printer_.ScaleMode());
}
float Printer_Page_Metrics::TextWidth(std::string_view text) { return printer_.TextWidth(text); }
float Printer_Page_Metrics::TextHeight(std::string_view text) {
  return printer_.TextHeight(text);
}
std::int32_t Printer_Page_Metrics::FontCount() { return printer_.FontCount(); }
std::string Printer_Page_Metrics::Fonts(std::int32_t index) { return printer_.Fonts(index); }
std::string Printer_Page_Metrics::FontName() { return printer_.FontName(); }
void Printer_Page_Metrics::set_FontName(const std::string& name) { printer_.set_FontName(name); }
float Printer_Page_Metrics::FontSize() { return printer_.FontSize(); }
void Printer_Page_Metrics::set_FontSize(float size) { printer_.set_FontSize(size); }

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The infinity test comes first
// because Round_Long would return the end of its range instead of 0.
std::int32_t Round_Even(double value) { return std::isinf(value) ? 0 : Round_Long(value); }

// At most one axis gets an offset. The wide edge means x in portrait and y in landscape, the
// narrow edge the reverse; any edge value other than 1 counts as narrow, and any other orientation
// leaves both at 0.
void Page_Feed_Offsets(Page_Metrics& metrics, const Page_Layout_Options& options,
                       std::int32_t& offset_x, std::int32_t& offset_y) {
  offset_x = offset_y = 0;
  const bool wide = options.Page_Feed_Offset_From_Edge == 1;
  bool along_x = false;
  if (options.Orientation == Orientation_Portrait) {
    along_x = wide;
  } else if (options.Orientation == Orientation_Landscape) {
    along_x = !wide;
  } else {
    return;
  }
  if (along_x) {
    offset_x = Round_Even(metrics.Inches_X(options.Page_Feed_Offset));
  } else {
    offset_y = Round_Even(metrics.Inches_Y(options.Page_Feed_Offset));
  }
}

// Cell values are fractions of the area, and the picture margin is split around the cell. With
// area left 480 and width 10000, a cell at 0.5 of width 0.5 and a margin of 141, X is 5000 + 480 +
// 70 = 5550 and Width is 4859. The halved margin truncates, so the odd unit falls on the far side.
Cell_Rectangle Cell_Rectangle_Of(const Template_Cell& cell, const Content_Area& area,
                                 std::int32_t picture_margin) {
  const double w = area.Width, h = area.Height;
  Cell_Rectangle room;
  room.X = Round_Even(cell.Left * w + area.Left + picture_margin / 2);
  room.Y = Round_Even(cell.Top * h + area.Top + picture_margin / 2);
  room.Width = Round_Even(cell.Width * w - picture_margin);
  room.Height = Round_Even(cell.Height * h - picture_margin);
  return room;
}

std::optional<Picture_Placement> Fit_Picture(const Cell_Rectangle& cell, float picture_width,
                                             float picture_height, float caption_band,
                                             std::int32_t caption_position) {
  // Written as a negated comparison so that a NaN size is refused along with zero and negative
  // ones.
  if (cell.Width <= 0 || cell.Height <= 0 || !(picture_width > 0) || !(picture_height > 0)) {
    return std::nullopt;
  }
  // If the cell is narrower in shape than the picture, the width limits the scale, otherwise the
  // height does. A 400 by 400 picture in a 3000 by 2000 cell has shape 1 against 1.5, so the scale
  // is 2000 / 400 = 5 and the 2000 wide result is centred with 500 on each side.
  const double cell_shape = static_cast<double>(cell.Width) / cell.Height;
  const double scale = cell_shape < static_cast<double>(picture_width) / picture_height
                           ? cell.Width / static_cast<double>(picture_width)
                           : cell.Height / static_cast<double>(picture_height);
  const float width = static_cast<float>(scale * picture_width);
  const float height = static_cast<float>(scale * picture_height);
  Picture_Placement placement;
  placement.X = static_cast<float>(cell.X + Round_Even((cell.Width - width) / 2.0));
  placement.Y = static_cast<float>(cell.Y + Round_Even((cell.Height - height) / 2.0));
  // The caller has taken the band off the cell's size but not moved its corner. A caption on the
  // left or top therefore pushes the picture over by the band; on the right or bottom the free
  // room is already at the far end.
  if (caption_position == 1) placement.X += caption_band;
  if (caption_position == 3) placement.Y += caption_band;
  placement.Width = width;
  placement.Height = height;
  return placement;
}

void Place_Caption(Page_Text_Item& item, const Cell_Rectangle&, const Picture_Placement& picture,
                   float caption_band, std::int32_t caption_position, float text_width) {
  // Undoes the shift that Fit_Picture made for a left or top caption, giving the corner of picture
  // and caption together.
  const double x0 = picture.X - (caption_position == 1 ? caption_band : 0.0f);
  const double y0 = picture.Y - (caption_position == 3 ? caption_band : 0.0f);
  // A quarter of the band is its spacing, and the gap is an eighth of that: a band of 320 has 80
  // of spacing and a gap of 10.
  const double gap = caption_band * 0.25 * 0.125;
  if (Is_Left_Or_Right(caption_position)) {
    item.X = Round_Even(picture.Width * (caption_position == 2 ? 1 : 0) + x0 + gap);
    // Adds half the text width to the picture's middle because sideways text runs upward from its
    // point. Half the rounded picture height truncates, so 2001 counts as 1000.
    item.Y = Round_Even(text_width / 2.0 + Round_Even(picture.Height) / 2 + y0);
  } else if (Is_Top_Or_Bottom(caption_position)) {
    // A caption wider than the picture starts to its left: width 1000 and text 1400 give 500 - 700
    // = -200 from x0.
    item.X = Round_Even(Round_Even(picture.Width) / 2 - text_width / 2.0 + x0);
    item.Y = Round_Even(picture.Height * (caption_position == 4 ? 1 : 0) + y0 + gap);
  }
}

Printed_Page_Geometry Compute_Printed_Page_Geometry(Page_Metrics& metrics, const Album_Page& page,
                                                   const Page_Layout_Options& options,
                                                   const std::vector<std::string>& captions,
                                                   const Slot_Picture_Size& picture_size) {
  Printed_Page_Geometry geometry;
  Page_Feed_Offsets(metrics, options, geometry.Offset_X, geometry.Offset_Y);
  // Both margins are converted on the horizontal scale and then applied along both axes.
  geometry.Additional_Margin = Round_Even(metrics.Inches_X(options.Additional_Margin));
  geometry.Picture_Margin = Round_Even(metrics.Inches_X(options.Picture_Margin));
  const double am = geometry.Additional_Margin;
  const double paper_w = metrics.Width(), paper_h = metrics.Height();
  const double printable_w = metrics.ScaleWidth(), printable_h = metrics.ScaleHeight();
  const std::int32_t side = options.Binding_Side;
  Content_Area& area = geometry.Area;
  if (options.Sheet_Coordinates) {
    Lay_Out_Sheet_Area(metrics, options, geometry);
  } else if (side == 1 || side == 2) {
    // The additional margin is subtracted here because Left adds it again, so the binding margin
    // replaces it on that side. With 720 for binding, 240 unprintable and 100 additional, the
    // extra is 380 and a left-bound area starts at 480, which is 720 from the paper's edge when
    // there is no feed offset.
    geometry.Binding_Extra_X = metrics.Inches_X(options.Binding_Margin) -
                               static_cast<float>(Round_Even((paper_w - printable_w) / 2 + am));
  } else if (side == 3 || side == 4) {
    geometry.Binding_Extra_Y = metrics.Inches_Y(options.Binding_Margin) -
                               static_cast<float>(Round_Even((paper_h - printable_h) / 2 + am));
  }
  if (!options.Sheet_Coordinates) {
    const double extra_x = geometry.Binding_Extra_X, extra_y = geometry.Binding_Extra_Y;
    area.Left = Round_Even(extra_x * (side == 1 ? 1 : 0) + geometry.Offset_X + am);
    area.Top = Round_Even(extra_y * (side == 3 ? 1 : 0) + am + geometry.Offset_Y);
    // The feed offset is taken off the width as well as added to Left, so the right edge does not
    // move.
    area.Width = Round_Even(printable_w - geometry.Offset_X - extra_x - 2 * am);
    area.Height = Round_Even(printable_h - geometry.Offset_Y - extra_y - 2 * am);
  }
  // Must be copied here, because the header and footer step below shrinks the area in place.
  geometry.Text_Area = area;

  const bool captions_on = options.Captions_On && options.Caption_Position != 0;
  if (options.Header_Footer_Position != 0 || captions_on) Choose_Text_Font(metrics, geometry);
  // Without the font there are no bands or items, and the area stays whole.
  if (options.Header_Footer_Position != 0 && geometry.Font_Found) {
    Lay_Out_Header_Footer(metrics, options, geometry);
  }
  if (geometry.Font_Found) metrics.set_FontSize(Caption_Points);

  const std::size_t slot_count = page.Slots.size();
  // The lists get their full length first, since the steps below write to them by slot index.
  geometry.Caption_Items.assign(slot_count, Page_Text_Item{});
  geometry.Cells.assign(slot_count, std::nullopt);
  geometry.Pictures.assign(slot_count, std::nullopt);
  if (captions_on) Lay_Out_Captions(metrics, page, captions, geometry);
  // Read after the caption step, which may have reduced the size.
  geometry.Caption_Font_Size = metrics.FontSize();
  // The band is 0 while captions are off, so the subtractions below then leave the cells as they
  // are.
  const float band = geometry.Caption_Band;
  for (std::size_t i = 0; i < slot_count; ++i) {
    const Template_Cell* cell = Cell_Of_Slot(page, i);
    if (!cell) continue;
    Cell_Rectangle room = Cell_Rectangle_Of(*cell, area, geometry.Picture_Margin);
    if (Is_Left_Or_Right(options.Caption_Position)) room.Width = Round_Even(room.Width - band);
    if (Is_Top_Or_Bottom(options.Caption_Position)) room.Height = Round_Even(room.Height - band);
    // The test is repeated because the caption band may have used up a cell that was large enough
    // before.
    if (room.Width <= 0 || room.Height <= 0) continue;
    geometry.Cells[i] = room;
    // An empty function is accepted and gives cells without pictures.
    const std::optional<std::array<float, 2>> size =
        picture_size ? picture_size(i) : std::nullopt;
    if (!size) continue;
    geometry.Pictures[i] =
        Fit_Picture(room, (*size)[0], (*size)[1], band, options.Caption_Position);
    // The width is measured now, in the final caption font; measuring it before the shrinking
    // would put the text off centre.
    if (captions_on && geometry.Pictures[i]) {
      Page_Text_Item& item = geometry.Caption_Items[i];
      Place_Caption(item, room, *geometry.Pictures[i], band, options.Caption_Position,
                    metrics.TextWidth(item.Text));
    }
  }
  return geometry;
}

}  // namespace korvo
