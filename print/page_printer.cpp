/*
 * Carries one album page through the printer as a single document. Print_Album_Page readies the
 * printer, notes the settings it will put back, computes the page geometry and hands everything to
 * Print_Page_Body in a Page_Run. The slots are painted first, one by one, because painting a
 * picture also fixes where its caption goes; the header, footer and caption texts follow, and then
 * the document ends. A slot that cannot be drawn is simply passed over, while a printer error
 * unwinds to Print_Album_Page, which abandons the document and reports it.
 */
#include "print/page_printer.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/windows/printer_settings.h"
#include "main_window/korvo_form_interface.h"
#include "picture_ops/color_tables.h"
#include "picture_ops/wrappers.h"
#include "platform/core/prompter.h"
#include "platform/forms/application.h"
#include "platform/forms/control.h"
#include "platform/forms/printer.h"
#include "platform/gdi/dc_selection.h"
#include "platform/gdi/font.h"
#include "platform/gdi/text.h"
#include "platform/runtime/rt_error.h"
#include "print/held_bitmap.h"
#include "print/print_reduction.h"

namespace korvo {

namespace {

constexpr int Pointer_Hourglass = 11;
constexpr const char* Text_Face = "Times New Roman";
// Escapement and orientation of turned text, in tenths of a degree.
constexpr int Turned_Text = 900;
// Clip precision: angles follow the coordinate system.
constexpr platform::DWORD Clip_Angles = 16;

// Positions 1 and 2 get text turned along a side edge; other values keep it level.
bool At_Left_Or_Right(std::int32_t position) { return position == 1 || position == 2; }

// Guards the calls to set_Orientation: a page with another code leaves the printer's orientation
// as it is.
bool Known_Orientation(std::int32_t orientation) {
  return orientation == platform::vbPRORPortrait || orientation == platform::vbPRORLandscape;
}

// The pointer shows the hourglass while the page prints, on every way out back to the default.
class Hourglass {
 public:
  Hourglass() { platform::Screen::set_MousePointer(Pointer_Hourglass); }
  ~Hourglass() { platform::Screen::set_MousePointer(0); }
  // A copy would put the default pointer back when it is destroyed, while the page is still
  // printing.
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;
};

// Holds references only, so it must not outlive the locals of Print_Album_Page it points to. The
// geometry is not const because Print_Slot writes caption positions into it.
struct Page_Run {
  const Page_Print_Sources& sources;
  const Album_Page& page;
  Printed_Page_Geometry& geometry;
  std::int32_t caption_position;
  bool captions_on;
};

// Fetches a slot's picture with its script and turn at the divisor that keeps it within the
// printed side limit, turned further when the page optimizes and picture and cell differ in
// shape. Empty when the picture cannot be had.
void Fetch_Slot_Picture(const Page_Run& run, const Page_Slot& slot, const Cell_Rectangle& room,
                        Held_Bitmap& bitmap, std::int32_t& width, std::int32_t& height) {
  Korvo_Form_Interface& main_window = run.sources.main_window;
  const std::int32_t key = slot.Picture_Key;
  std::int32_t rotation = slot.Rotation;
  std::optional<std::int32_t> divisor;
  // Stays empty when the divisor cannot be told in advance; the picture is then measured at full
  // size below.
  if (run.sources.fetch == Print_Fetch::From_Size) divisor = Known_Print_Divisor(main_window, key);
  if (divisor) {
    bitmap.Take(main_window.Return_Picture_Adjusted(key, rotation, *divisor), true);
  } else {
    // Fetched whole just to be measured. A divisor of 1 keeps this bitmap; a larger one costs a
    // second, reduced fetch.
    bitmap.Take(main_window.Return_Picture_Adjusted(key, rotation, 1), true);
    bitmap.Size(width, height);
    divisor = Printer_Reduction(width, height);
    if (*divisor > 1) {
      // Freed before the next fetch, so that the full-size bitmap and the reduced one do not take
      // up memory together.
      bitmap.Release();
      bitmap.Take(main_window.Return_Picture_Adjusted(key, rotation, *divisor), true);
    }
  }
  bitmap.Size(width, height);
  const std::int32_t optimize = run.page.Optimize_Rotation;
  // The product is negative when one is upright and the other lies flat. A picture of 2048 by 1365
  // gives -683, a cell 300 wide and 400 high gives 100, so the picture is turned. A square picture
  // or cell gives 0 and nothing is turned.
  if (optimize != 0 && bitmap.get() &&
      static_cast<std::int64_t>(height - width) * (room.Height - room.Width) < 0) {
    // Wraps a full circle: 270 plus 90 becomes 0. The divisor stays the same for the turned fetch.
    rotation = (rotation + optimize) % 360;
    bitmap.Release();
    bitmap.Take(main_window.Return_Picture_Adjusted(key, rotation, *divisor), true);
    bitmap.Size(width, height);
  }
  // An empty holder is how Print_Slot learns of failure, so a bitmap without a usable size is
  // dropped here, before it reaches Fit_Picture.
  if (width <= 0 || height <= 0) bitmap.Release();
}

// Prints one slot's picture into its cell and places its caption; false when nothing was drawn.
bool Print_Slot(const Page_Run& run, std::size_t i) {
  const Page_Slot& slot = run.page.Slots[i];
  // Cells and Caption_Items are indexed like the page's slots, so the geometry must have been
  // computed from this same page.
  const std::optional<Cell_Rectangle>& room = run.geometry.Cells[i];
  if (!room || slot.Picture_Key < 1) return false;
  Held_Bitmap bitmap;
  std::int32_t width = 0, height = 0;
  Fetch_Slot_Picture(run, slot, *room, bitmap, width, height);
  if (!bitmap.get()) return false;
  // A gamma of exactly 1 skips the mapping, which also saves a second bitmap. If the table or the
  // mapped bitmap cannot be made, the picture goes on as fetched.
  if (slot.Gamma != 1.0f) {
    Level_Table table{};
    if (Build_Gamma_Table(slot.Gamma, table)) {
      const platform::HBITMAP mapped =
          Create_Table_Mapped_Bitmap(bitmap.get(), 7, table, table, table);
      if (mapped) bitmap.Take(mapped, true);
    }
  }
  const float band = run.geometry.Caption_Band;
  const std::optional<Picture_Placement> fit =
      Fit_Picture(*room, static_cast<float>(width), static_cast<float>(height), band,
                  run.caption_position);
  if (!fit) return false;
  // The handle leaves the holder here, so bitmap must not be used below; width and height were
  // read earlier for that reason.
  const std::shared_ptr<platform::Picture> picture = Bitmap_To_Picture(bitmap.Hand_Over(), true);
  if (!picture) return false;
  run.sources.printer.PaintPicture(*picture, fit->X, fit->Y, fit->Width, fit->Height);
  if (run.captions_on) {
    // The caption is placed against the fitted picture, not just the cell, so this has to wait for
    // the fit. Draw_Texts later reads the position stored in the item.
    Page_Text_Item& item = run.geometry.Caption_Items[i];
    Place_Caption(item, *room, *fit, band, run.caption_position,
                  run.sources.metrics.TextWidth(item.Text));
  }
  return true;
}

// One text pass: the items drawn on the printer's device context in a "Times New Roman" font
// of three quarters of the band, their points converted to device pixels.
void Draw_Texts(platform::Printer& printer, const std::vector<const Page_Text_Item*>& items,
                float band, int escapement) {
  const int mode = printer.ScaleMode();
  // The band is in the printer's own scale, while GDI wants device pixels. With a scale in inches
  // and 600 dots per inch, a band of 0.2 gives 0.15 inch, which is 90 pixels.
  const int height = Round_Even(printer.ScaleY(0.75f * band, mode, platform::vbPixels));
  const platform::HFONT font = platform::CreateFont(height, 0, escapement, escapement,
                                                    platform::FW_NORMAL, 0, 0, 0, 0, 0,
                                                    Clip_Angles, 0, 0, Text_Face);
  if (!font) return;
  const platform::HDC hdc = printer.hDC();
  platform::DcSelection selection(hdc);
  selection.select(font);
  for (const Page_Text_Item* item : items) {
    const int x = Round_Even(printer.ScaleX(static_cast<float>(item->X), mode, platform::vbPixels));
    const int y = Round_Even(printer.ScaleY(static_cast<float>(item->Y), mode, platform::vbPixels));
    platform::TextOut(hdc, x, y, item->Text);
  }
}

void Print_Page_Body(const Page_Run& run, std::int32_t header_position) {
  Printed_Page_Geometry& geometry = run.geometry;
  platform::Printer& printer = run.sources.printer;
  std::vector<const Page_Text_Item*> captions;
  for (std::size_t i = 0; i < run.page.Slots.size(); ++i) {
    // Only slots that were really painted contribute a caption. The list points into
    // geometry.Caption_Items, so that vector must not grow or shrink before the texts are drawn.
    if (Print_Slot(run, i) && run.captions_on) captions.push_back(&geometry.Caption_Items[i]);
  }
  std::vector<const Page_Text_Item*> texts;
  for (const Page_Text_Item& item : geometry.Header_Items) texts.push_back(&item);
  for (const Page_Text_Item& item : geometry.Footer_Items) texts.push_back(&item);
  if (header_position != 0 && (geometry.Header_Band > 0 || geometry.Footer_Band > 0) &&
      !texts.empty()) {
    // Header and footer share one pass and so one font size, taken from the larger band: bands of
    // 0.3 and 0.2 both print with the font for 0.3.
    Draw_Texts(printer, texts, std::max(geometry.Header_Band, geometry.Footer_Band),
               At_Left_Or_Right(header_position) ? Turned_Text : 0);
  }
  if (run.captions_on && geometry.Widest_Caption > 0 && !captions.empty()) {
    Draw_Texts(printer, captions, geometry.Caption_Band,
               At_Left_Or_Right(run.caption_position) ? Turned_Text : 0);
  }
  printer.NewPage();
  // Ending the document can raise an error as well; it is still inside the caller's try, which
  // then cleans up.
  printer.EndDoc();
}

}  // namespace

bool Print_Album_Page(std::int32_t page_index, const Page_Print_Sources& sources) {
  if (!sources.album.Has_Page(page_index)) return true;
  const Album_Page page = sources.album.Page(page_index);
  platform::Printer& printer = sources.printer;
  // The second call is a fallback, tried only when the settings cannot be applied. If both fail
  // the answer is still true, so the caller goes on to its next page.
  if (!Apply_Printer_Settings(page.Orientation) &&
      !Start_Printer_Document(printer, page.Orientation)) {
    return true;
  }
  const Hourglass hourglass;
  Preview_Page_Options& readers = sources.options;
  const std::int32_t header_position = readers.Return_Header_Footer_Position();
  const std::int32_t caption_position = readers.Return_Caption_Position();
  const bool captions_on = sources.state.File_Data_Formula_Index > 0 && caption_position != 0;
  // Read before any measuring or drawing, since the metrics and the layout work on this same
  // printer object.
  const std::string font_name = printer.FontName();
  const float font_size = printer.FontSize();
  const std::int32_t paper_size = printer.PaperSize();
  // Called on both the normal and the error path. A font size of 0 or an empty name means nothing
  // usable was read, so it is not written back; the paper is set only if it has changed.
  const auto restore = [&] {
    if (font_size > 0) printer.set_FontSize(font_size);
    if (!font_name.empty()) printer.set_FontName(font_name);
    if (paper_size != 0 && printer.PaperSize() != paper_size) printer.set_PaperSize(paper_size);
  };
  try {
    const std::vector<std::string> captions = Page_Captions(page, readers, captions_on);
    // Must come before the layout options, which take the orientation from the printer and not
    // from the page. With an unknown code the layout follows whatever the printer is set to.
    if (Known_Orientation(page.Orientation)) printer.set_Orientation(page.Orientation);
    const Page_Layout_Options options = Read_Page_Layout_Options(
        sources.state, readers, page_index, printer.Orientation(), captions_on);
    Printed_Page_Geometry geometry =
        Compute_Printed_Page_Geometry(sources.metrics, page, options, captions, nullptr);
    Print_Page_Body({sources, page, geometry, caption_position, captions_on}, header_position);
    restore();
    return true;
  } catch (const platform::rt::RuntimeError& error) {
    try {
      printer.KillDoc();
    } catch (const platform::rt::RuntimeError&) {
      // The document is gone either way; the first error is the one to tell.
    }
    restore();
    // The hourglass object lives until the function returns, so without this line the message box
    // would stand under a busy pointer.
    platform::Screen::set_MousePointer(0);
    platform::MsgBox(error.Description, platform::vbOKOnly + platform::vbExclamation);
    return false;
  }
}

bool Start_Printer_Document(platform::Printer& printer, std::int32_t orientation) {
  // Printing the blank moves the current position, so it is saved first and put back below,
  // whether or not the start succeeded.
  const float x = printer.CurrentX(), y = printer.CurrentY();
  bool started = false;
  try {
    if (Known_Orientation(orientation)) printer.set_Orientation(orientation);
    // Printing is what opens the document, which is why the orientation is set ahead of it.
    printer.Print(" ");
    printer.set_FontTransparent(true);
    started = true;
  } catch (const platform::rt::RuntimeError&) {
    try {
      printer.KillDoc();
    } catch (const platform::rt::RuntimeError&) {
      // Nothing more can be undone.
    }
  }
  printer.set_CurrentX(x);
  printer.set_CurrentY(y);
  return started;
}

void Print_Setup(Print_Setup_Window& window) {
  Printer_Setup_Dialog(window.Setup_Owner());
  window.Update_Window_Caption();
  // The surface takes its new size before the refresh draws on it.
  window.Set_Up_Preview_Surface();
  window.Refresh_Preview();
}

}  // namespace korvo
