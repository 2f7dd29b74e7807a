/*
 * Draws the current album page as a sheet in printer units and records where everything landed.
 * One pass reads the options and captions, computes the page geometry from them, then draws the
 * sheet, holes, text bars and slots in that order. The drawing works from a copy of the page,
 * while content area, picture rooms and final turns are written to the album's own page. The
 * printer's orientation must be set before anything is measured, and its font, which the geometry
 * step may change, is put back at the end.
 */
#include "print/preview_render.h"

#include <optional>
#include <utility>
#include <vector>

#include "edit_view/zan_zoom_interface.h"
#include "main_window/korvo_form_interface.h"
#include "picture_ops/color_tables.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/printer.h"
#include "print/held_bitmap.h"
#include "print/page_texts.h"

namespace korvo {

namespace {

// Side codes are 1 left, 2 right, 3 top and 4 bottom; 0 stands for none and fails both this test
// and the next.
bool Left_Right(std::int32_t position) { return position == 1 || position == 2; }
bool Top_Bottom(std::int32_t position) { return position == 3 || position == 4; }

void Draw_Bar(zanZoom_Interface& view, platform::HDC hdc, std::int32_t x, std::int32_t y,
              std::int32_t width, std::int32_t height) {
  // The far corner is the last unit inside the bar: x 10 with width 5 runs from 10 to 14.
  view.DrawRectangle(hdc, static_cast<float>(x), static_cast<float>(y),
                     static_cast<float>(x + width - 1), static_cast<float>(y + height - 1),
                     Preview_Bar_Color, Preview_Bar_Color);
}

void Draw_Crossed_Box(zanZoom_Interface& view, platform::HDC hdc, const Cell_Rectangle& room) {
  const float left = static_cast<float>(room.X), top = static_cast<float>(room.Y);
  const float right = static_cast<float>(room.X + room.Width - 1);
  const float bottom = static_cast<float>(room.Y + room.Height - 1);
  view.DrawRectangle(hdc, left, top, right, bottom, Preview_Bar_Color);
  view.DrawLine(hdc, left, top, right, bottom, Preview_Bar_Color);
  view.DrawLine(hdc, right, top, left, bottom, Preview_Bar_Color);
}

void Draw_Binding_Holes(const Preview_Page_Sources& sources, platform::HDC hdc,
                        std::int32_t side, const Printed_Page_Geometry& geometry, double paper_w,
                        double paper_h) {
  // A binding side of 0 means an unbound page and draws no holes.
  if (side < 1 || side > 4) return;
  const float radius = sources.metrics.Inches_X(0.1f);
  const double ux = geometry.Unprintable_X, uy = geometry.Unprintable_Y;
  const double l = geometry.Text_Area.Left, t = geometry.Text_Area.Top;
  std::array<std::int32_t, 3> along{};
  std::int32_t across = 0;
  if (side <= 2) {
    // One hole lies in the middle of the bound edge and one near each end, a tenth of the paper
    // plus the unprintable margin inwards. With a height of 6600 and a margin of 100 they lie at
    // 3300, 760 and 5840.
    along = {Round_Even(paper_h / 2), Round_Even(0.1 * paper_h + uy),
             Round_Even(paper_h - (0.1 * paper_h + uy))};
    // Across the edge the holes lie halfway between the unprintable margin and the text area: 50
    // and 350 give 200. For the right side the distance is taken back from the paper's far edge
    // and includes the extra binding room.
    across = side == 1 ? Round_Even((ux + l) / 2)
                       : Round_Even(paper_w - (geometry.Binding_Extra_X + ux + l) / 2);
  } else {
    along = {Round_Even(paper_w / 2), Round_Even(0.1 * paper_w + ux),
             Round_Even(paper_w - (0.1 * paper_w + ux))};
    across = side == 3 ? Round_Even((t + uy) / 2)
                       : Round_Even(paper_h - (geometry.Binding_Extra_Y + t + uy) / 2);
  }
  // Filling with the view's background colour makes each hole look punched through the white
  // sheet.
  const std::int32_t fill = sources.view.BackColor();
  for (const std::int32_t at : along) {
    const float x = static_cast<float>(side <= 2 ? across : at);
    const float y = static_cast<float>(side <= 2 ? at : across);
    sources.view.DrawCircle(hdc, x, y, radius, Preview_Hole_Color, fill);
  }
}

// The bars over the header and footer texts, in the order left, centre, right, header first.
void Draw_Header_Footer_Bars(const Preview_Page_Sources& sources, platform::HDC hdc,
                             std::int32_t position, const Printed_Page_Geometry& geometry) {
  const Content_Area& area = geometry.Text_Area;
  const double l = area.Left, t = area.Top, cw = area.Width, ch = area.Height;
  const auto draw = [&](const Page_Text_Item& item, bool footer) {
    // The bar takes three quarters of the band, leaving the rest as space beside the text.
    const double band = (footer ? geometry.Footer_Band : geometry.Header_Band) * 0.75;
    const double tw = item.Width;
    // With the texts at the sides, the header runs along the left edge and the footer along the
    // right, for position 1 and 2 alike. The text's width becomes the bar's height.
    if (Left_Right(position)) {
      const std::int32_t x = footer ? Round_Even(l + cw - band) : area.Left;
      // Sideways text reads upwards, so the left part lies at the bottom and the right part at the
      // top. With t 100, ch 1000 and tw 200, places 0, 1 and 2 start at 900, 500 and 100.
      const std::int32_t y = item.Place == 0   ? Round_Even(t + ch - tw)
                             : item.Place == 1 ? Round_Even(ch / 2 + t - tw / 2)
                                               : area.Top;
      Draw_Bar(sources.view, hdc, x, y, Round_Even(band), Round_Even(tw));
    } else {
      const std::int32_t x = item.Place == 0   ? area.Left
                             : item.Place == 1 ? Round_Even(cw / 2 + l - tw / 2)
                                               : Round_Even(l + cw - tw);
      const std::int32_t y = footer ? Round_Even(t + ch - band) : area.Top;
      Draw_Bar(sources.view, hdc, x, y, Round_Even(tw), Round_Even(band));
    }
  };
  for (const Page_Text_Item& item : geometry.Header_Items) draw(item, false);
  for (const Page_Text_Item& item : geometry.Footer_Items) draw(item, true);
}

// What stays the same for all slots of one page. It holds references, so it must not outlive the
// rendering call that builds it.
struct Slot_Drawing {
  const Preview_Page_Sources& sources;
  platform::HDC hdc;
  const Printed_Page_Geometry& geometry;
  std::int32_t edit_mode;
  std::int32_t caption_position;
  bool captions_on;
};

// One slot: its thumbnail (turned to fit when the page optimizes), gamma-mapped and fitted,
// and its caption bar; or a crossed box. Returns the turn it was drawn with.
std::int32_t Draw_Slot(const Slot_Drawing& d, const Album_Page& page, std::size_t i,
                       const std::string& caption) {
  const Page_Slot& slot = page.Slots[i];
  std::int32_t rotation = slot.Rotation;
  // The geometry's cells are indexed by slot, not by cell number. A slot without a room draws
  // nothing and keeps its stored turn.
  const std::optional<Cell_Rectangle>& room = d.geometry.Cells[i];
  if (!room) return rotation;
  zanZoom_Interface& view = d.sources.view;
  Korvo_Form_Interface& main_window = d.sources.main_window;
  const std::int32_t key = slot.Picture_Key;
  Held_Bitmap bitmap;
  std::int32_t w = 0, h = 0;
  bool have = false;
  // An empty slot, or any slot while the template is edited, asks for no thumbnail and falls
  // through to the crossed box.
  if (d.edit_mode == 1 && key > 0) {
    bitmap.Take(main_window.Return_Thumbnail_Picture(key, rotation));
    have = bitmap.Size(w, h);
  }
  if (!have) {
    Draw_Crossed_Box(view, d.hdc, *room);
    return rotation;
  }
  // The product is negative when room and picture have opposite shapes. A room 300 wide and 200
  // high gives -100, a picture 60 wide and 80 high gives 20, so the picture is turned. A square on
  // either side gives 0 and no turn. The 64-bit factor keeps the product from overflowing.
  if (page.Optimize_Rotation != 0 &&
      static_cast<std::int64_t>(room->Height - room->Width) * (h - w) < 0) {
    // The extra turn is added to the slot's own and wrapped, so 270 plus 90 becomes 0.
    rotation = (rotation + page.Optimize_Rotation) % 360;
    bitmap.Release();
    bitmap.Take(main_window.Return_Thumbnail_Picture(key, rotation));
  }
  // The plain thumbnail served to choose the turn; what is drawn is the adjusted one, fetched with
  // the final turn. The old bitmap is freed before the new one is requested.
  bitmap.Release();
  bitmap.Take(main_window.Return_Thumbnail_Picture_Adjusted(key, rotation));
  // The size is read again because the fitting and the source rectangle below must match this
  // bitmap. On failure the box is crossed, but the turn already chosen is still returned.
  if (!bitmap.Size(w, h)) {
    Draw_Crossed_Box(view, d.hdc, *room);
    return rotation;
  }
  if (slot.Gamma != 1.0f) {
    Level_Table table{};
    if (Build_Gamma_Table(slot.Gamma, table)) {
      // One table serves all three channels, so brightness changes evenly. The source bitmap must
      // stay alive until the mapped copy exists; if none is made, the unmapped thumbnail remains
      // held and is drawn.
      const platform::HBITMAP mapped = Create_Table_Mapped_Bitmap(bitmap.get(), 7, table, table,
                                                                  table);
      if (mapped) bitmap.Take(mapped, true);
    }
  }
  const float band = d.geometry.Caption_Band;
  const std::optional<Picture_Placement> fit =
      Fit_Picture(*room, static_cast<float>(w), static_cast<float>(h), band, d.caption_position);
  if (!fit) return rotation;
  view.DrawPicture(d.hdc, bitmap.get(), fit->X, fit->Y, fit->Width, fit->Height, 0, 0, w, h);
  bitmap.Release();
  if (!d.captions_on) return rotation;
  // The bar lies where the caption prints: in the band before a left or top picture's corner
  // shift, right after it otherwise, centred along the picture's side.
  const double x0 = fit->X - (d.caption_position == 1 ? band : 0.0f);
  const double y0 = fit->Y - (d.caption_position == 3 ? band : 0.0f);
  // Measured with whatever font the geometry step left selected, which is why the caller restores
  // the font only after the last slot.
  const double tw = d.sources.metrics.TextWidth(caption);
  const double gap = band * 0.25 * 0.125;
  // With a band of 40 the gap is 1.25 and the bar 30 thick. A top caption over a picture at Y 140
  // has y0 100, so its bar starts at 101 and ends before the picture. A bottom caption under a
  // picture at Y 100 and 200 high starts at 301.
  if (Top_Bottom(d.caption_position)) {
    Draw_Bar(view, d.hdc, Round_Even(x0 + Round_Even(fit->Width) / 2 - tw / 2),
             Round_Even(fit->Height * (d.caption_position == 4 ? 1 : 0) + y0 + gap),
             Round_Even(tw), Round_Even(band * 0.75));
  } else if (Left_Right(d.caption_position)) {
    Draw_Bar(view, d.hdc, Round_Even(fit->Width * (d.caption_position == 2 ? 1 : 0) + x0 + gap),
             Round_Even(y0 + Round_Even(fit->Height) / 2 - tw / 2), Round_Even(band * 0.75),
             Round_Even(tw));
  }
  return rotation;
}

// A size of 0 or less, or an empty name, means there is nothing to put back, and that property is
// left alone.
void Restore_Font(Page_Metrics& metrics, const std::string& name, float size) {
  if (size > 0) metrics.set_FontSize(size);
  if (!name.empty()) metrics.set_FontName(name);
}

}  // namespace

Page_Layout_Options Read_Page_Layout_Options(const Print_Window_State& state,
                                             Preview_Page_Options& readers, std::int32_t page,
                                             std::int32_t orientation, bool captions_on) {
  Page_Layout_Options options;
  options.Orientation = orientation;
  // Page 0 stands for no page, so the readers that depend on a page are not asked.
  options.Binding_Side = page > 0 ? readers.Return_Page_Binding_Side(page) : 0;
  options.Header_Footer_Position = page > 0 ? readers.Return_Header_Footer_Position() : 0;
  options.Caption_Position = readers.Return_Caption_Position();
  options.Captions_On = captions_on;
  options.Page_Feed_Offset = state.Page_Feed_Offset;
  options.Page_Feed_Offset_From_Edge = state.Page_Feed_Offset_From_Edge;
  options.Additional_Margin = state.Additional_Margin;
  options.Binding_Margin = state.Binding_Margin;
  options.Picture_Margin = state.Picture_Margin;
  // The texts are requested only when a position is set, and cleared when the reader declines, so
  // that nothing it may have written is laid out.
  if (options.Header_Footer_Position != 0 &&
      !readers.Header_Footer_Texts(page, options.Header_Footer_Texts)) {
    options.Header_Footer_Texts = {};
  }
  return options;
}

std::vector<std::string> Page_Captions(const Album_Page& page, Preview_Page_Options& readers,
                                       bool captions_on) {
  // The list has one entry per slot even while captions are off, because the drawing loop indexes
  // it by slot without checking.
  std::vector<std::string> captions(page.Slots.size());
  if (!captions_on) return captions;
  for (std::size_t i = 0; i < page.Slots.size(); ++i) {
    if (page.Slots[i].Picture_Key < 1) continue;
    captions[i] = Slot_Caption_Text(readers.File_Data_Caption(page.Slots[i].Picture_Key),
                                    page.Slots[i].Gamma);
  }
  return captions;
}

void Render_Preview_Page(platform::HDC hdcRefresh, const Preview_Page_Sources& sources) {
  Print_Window_State& state = sources.state;
  Album& album = sources.album;
  if (!state.Preview_Ready || !state.Preview_Refresh_Enabled || !hdcRefresh) return;
  const bool has_page = album.Has_Page(album.Current_Page);
  const Album_Page page = has_page ? album.Page(album.Current_Page) : Album_Page{};
  const std::int32_t edit_mode = sources.options.Return_Edit_Mode();
  const std::int32_t caption_position = sources.options.Return_Caption_Position();
  // Captions need a formula, a side to stand on and picture layout mode; while the template is
  // edited the cells hold no pictures to caption.
  const bool captions_on =
      state.File_Data_Formula_Index > 0 && caption_position != 0 && edit_mode == 1;

  // This comes before any measuring, as the paper's width and height are read through the printer.
  // A page with another orientation value leaves the printer's setting, which is then read back
  // for the layout.
  if (has_page && (page.Orientation == platform::vbPRORPortrait ||
                   page.Orientation == platform::vbPRORLandscape)) {
    sources.printer.set_Orientation(page.Orientation);
  }
  Page_Metrics& metrics = sources.metrics;
  Page_Layout_Options options = Read_Page_Layout_Options(
      state, sources.options, has_page ? album.Current_Page : 0, sources.printer.Orientation(),
      captions_on);
  // The surface covers the whole sheet, so the geometry's positions must be usable on it without a
  // shift.
  options.Sheet_Coordinates = true;

  const std::int32_t paper_w = metrics.Width(), paper_h = metrics.Height();
  zanZoom_Interface& view = sources.view;
  // Automatic painting is held off just around the surface change, since this code already runs
  // inside a repaint.
  view.SetAutoPaint(false);
  view.SetDrawingSurface(paper_w, paper_h, 1.0f, sources.background);
  view.SetAutoPaint(true);
  view.DrawRectangle(hdcRefresh, 0, 0, static_cast<float>(paper_w - 1),
                     static_cast<float>(paper_h - 1), Preview_Sheet_Color, Preview_Sheet_Color);
  if (!has_page) return;

  const std::vector<std::string> captions = Page_Captions(page, sources.options, captions_on);
  // Every way out puts the printer's font back as it was, a throw included; the normal way
  // restores only what the font search saved.
  const std::string entry_font = metrics.FontName();
  const float entry_size = metrics.FontSize();
  try {
    const Printed_Page_Geometry geometry =
        Compute_Printed_Page_Geometry(metrics, page, options, captions, nullptr);
    Draw_Binding_Holes(sources, hdcRefresh, options.Binding_Side, geometry, paper_w, paper_h);
    Draw_Header_Footer_Bars(sources, hdcRefresh, options.Header_Footer_Position, geometry);

    // A reference to the album's own page, unlike the copy being drawn; the area and gap stored
    // here must describe the same geometry as the drawing.
    Album_Page& stored = album.Page(album.Current_Page);
    stored.Area_Left = static_cast<float>(geometry.Area.Left);
    stored.Area_Top = static_cast<float>(geometry.Area.Top);
    stored.Area_Width = static_cast<float>(geometry.Area.Width);
    stored.Area_Height = static_cast<float>(geometry.Area.Height);
    stored.Cell_Gap = static_cast<float>(geometry.Picture_Margin);
    const Slot_Drawing drawing{sources, hdcRefresh, geometry, edit_mode, caption_position,
                               captions_on};
    for (std::size_t i = 0; i < page.Slots.size(); ++i) {
      // Slot i goes to the cell whose sequence number is i + 1. In a 2 by 2 grid under
      // Layout_TBLR, i = 1 looks for 2 and finds cell 3, the lower left one.
      const std::int32_t cell = Find_Cell_By_Sequence(
          page.Cells, page.Slot_Count(), static_cast<std::int32_t>(i + 1), page.Layout_Order);
      // Without a matching cell no room is recorded, but the slot is still passed on for drawing
      // and its turn stored.
      if (cell > 0 && static_cast<std::size_t>(cell) <= stored.Cells.size()) {
        Cell_Rectangle room =
            Cell_Rectangle_Of(page.Cells[static_cast<std::size_t>(cell - 1)], geometry.Area,
                              geometry.Picture_Margin);
        // The caption band is taken off the side it occupies, so the recorded room is the
        // picture's share of the cell: a width of 400 with a band of 40 leaves 360.
        if (Left_Right(caption_position)) room.Width = Round_Even(room.Width - geometry.Caption_Band);
        if (Top_Bottom(caption_position)) room.Height = Round_Even(room.Height - geometry.Caption_Band);
        Template_Cell& target = stored.Cells[static_cast<std::size_t>(cell - 1)];
        target.Preview_Left = static_cast<float>(room.X);
        target.Preview_Top = static_cast<float>(room.Y);
        target.Preview_Width = static_cast<float>(room.Width);
        target.Preview_Height = static_cast<float>(room.Height);
      }
      // The final turn is stored apart from the slot's own Rotation. Writing it back there would
      // add the optimizing turn to an already turned picture at a later repaint.
      stored.Slots[i].Optimized_Rotation = Draw_Slot(drawing, page, i, captions[i]);
    }
    // Without a font search the saved name and size mean nothing, so they are used only when one
    // succeeded.
    if (geometry.Font_Found) {
      Restore_Font(metrics, geometry.Saved_Font_Name, geometry.Saved_Font_Size);
    }
  } catch (...) {
    // A throw may come before the geometry has handed over its saved font, so the values read on
    // entry are used here, and the exception goes on to the caller.
    Restore_Font(metrics, entry_font, entry_size);
    throw;
  }
}

}  // namespace korvo
