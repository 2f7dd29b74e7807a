// The runtime's Printer object and the printers it can print on.
//
// The printers are "Korvo PDF", always present and the default, then the CUPS queues. The
// Printer draws through a printer DC (hDC) whose device pixels start at the printable area's
// top-left; every command is recorded and played by the printer's backend when the document
// ends:
//   - "Korvo PDF" prints to a file, as a print-to-file printer does: when a document starts
//     it asks for the file's name and folder, proposing Korvo-yyyymmdd-hhnnss-NNN.pdf in
//     $KORVO_PDF_DIR, or else in $XDG_DOCUMENTS_DIR/Korvo Prints/ ($HOME/Documents when
//     unset); Cancel prints nothing. The name of a file a window holds is refused through the
//     write gate with the locked message before anything is asked about it; an existing file
//     the gate lets through is offered for replacing ("<name> already exists. Do you want to
//     replace it?"; No asks for the file again). The name is judged by the sequence of every
//     write that asks first (platform/core/judged_write.h) inside one write-gate command that
//     lasts from the question to the write: judged again after the question, and again, with
//     no event loop between, when the file is written at the end of the print; a name that
//     then holds anything else than what the person agreed to replace is asked about again
//     (No writes nothing), and a held picture put there meanwhile is refused with the locked
//     message. The pages go into a new file of the print's own beside the target, made
//     exclusively, which then replaces the entry at the name (a link there is replaced, never
//     written through). It writes at 600 dpi with 240-twip margins and then says
//     which file it wrote (PdfFilePrompter). The documents of one print command (a
//     PrintCommandScope) are the pages of one file, asked for once, each page in its own
//     orientation; a document outside a scope is a file of its own.
//   - a CUPS queue prints each document as one job through Qt's printer;
//   - a backend installed with set_print_backend takes every document instead.
//
// The first output starts a document. A page after NewPage starts only when something is drawn
// on it, so EndDoc never emits a blank page. Failures raise runtime error 482.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handles.h"
#include "platform/core/picture.h"
#include "platform/core/write_gate.h"
#include "platform/forms/control.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/printer_dc.h"

namespace platform {

inline constexpr int vbPRORPortrait = 1;
inline constexpr int vbPRORLandscape = 2;
// Windows paper codes.
inline constexpr int vbPRPSLetter = 1;
inline constexpr int vbPRPSTabloid = 3;
inline constexpr int vbPRPSLegal = 5;
inline constexpr int vbPRPSExecutive = 7;
inline constexpr int vbPRPSA3 = 8;
inline constexpr int vbPRPSA4 = 9;
inline constexpr int vbPRPSA5 = 11;

inline constexpr std::string_view kPdfPrinterName = "Korvo PDF";

// The device-mode record: what the print setup dialog chooses and the program keeps.
struct PrinterSettings {
  std::string device_name;
  int orientation = vbPRORPortrait;
  int paper_code = vbPRPSLetter;
  std::vector<std::uint8_t> driver_data;  // opaque to the program
  friend bool operator==(const PrinterSettings&, const PrinterSettings&) = default;
};

// The device names: "Korvo PDF" first, then the CUPS queues, then the printers of an
// installed backend's own (see PrintBackend::own_printers) not listed already.
std::vector<std::string> Printers();

// The settings a listed printer starts with, its device name as Printers() lists it: for
// "Korvo PDF" portrait Letter; for a printer of the installed backend its own defaults; for a
// CUPS queue the default page that Qt's printer information reports (paper the layer does
// not know reads as Letter). nullopt for a name that is not listed (compared case-blind).
std::optional<PrinterSettings> printer_defaults(std::string_view name);

// The page a document is printed on, in its device pixels.
struct PageGeometry {
  int dpi = 600;
  SIZE paper{0, 0};      // the whole sheet
  RECT printable{0, 0, 0, 0};  // inside the sheet; its top-left is the DC's origin
};

// One ended document, as a backend receives it.
struct PrintedDocument {
  PrinterSettings settings;
  PageGeometry geometry;
  std::string name;
  // Pages in order, each the drawing commands of one page (blank pages are left out).
  std::vector<std::vector<gdi::PrintCommand>> pages;
};

class PrintBackend {
 public:
  virtual ~PrintBackend() = default;
  // The page geometry for settings.
  virtual PageGeometry geometry(const PrinterSettings& settings) = 0;
  // Takes an ended document; in_command when a print command holds it. Throws
  // std::runtime_error on failure.
  virtual void document(const PrintedDocument& doc, bool in_command) = 0;
  // A document starts (its first output); in_command when a print command holds it.
  virtual void begin_document(bool /*in_command*/) {}
  // A started document was killed before it ended.
  virtual void abandon_document(bool /*in_command*/) {}
  // The print command is over (PDF: the file is written).
  virtual void end_command() {}
  // Printers this backend lists beside the real ones, each with the settings it starts with.
  virtual std::vector<PrinterSettings> own_printers() const { return {}; }
};

// The PDF printer's writer: the pages of docs as one PDF file at the target the gate let
// through. They go into a new file of the print's own beside it, made exclusively, which then
// replaces the entry at the name (a link there is replaced, never written through). A target
// judged before the last event-loop turn (Write_Target::fresh) is refused with kStaleTarget and
// nothing written. Throws std::runtime_error, naming the file, on every failure; the folder of
// the printer's own is made when missing, any other must exist.
void write_pdf_file(const std::vector<PrintedDocument>& docs, const Write_Target& file);

// The PDF printer's page for settings: 600 dpi, the paper (Letter for codes the layer does not
// know) in its orientation, 240-twip margins.
PageGeometry pdf_page_geometry(const PrinterSettings& settings);
// Installs a backend that takes every document in place of the printers' own (nullptr
// restores them); returns the one it replaces. The layer shares it until it is replaced.
std::shared_ptr<PrintBackend> set_print_backend(std::shared_ptr<PrintBackend> backend);

class Printer {
 public:
  // The one Printer, on the default printer.
  static Printer& instance();
  ~Printer();

  const std::string& DeviceName() const { return settings_.device_name; }
  // Chooses a printer by device name (case-blind); raises 482 for an unknown one. Another
  // printer ends an open document unprinted and forgets the driver's data; the current one
  // changes nothing.
  void set_device(std::string_view name);
  PrinterSettings settings() const { return settings_; }
  // Applies a record (printer, orientation, paper); the hDC stays the same.
  void apply(const PrinterSettings& settings);

  int Orientation() const { return settings_.orientation; }
  void set_Orientation(int orientation);  // 1 or 2; else 380
  int PaperSize() const { return settings_.paper_code; }
  void set_PaperSize(int code);  // a known code; else 380

  // Paper and printable area.
  std::int32_t Width() const;   // twips
  std::int32_t Height() const;  // twips
  float ScaleWidth() const;     // in ScaleMode
  float ScaleHeight() const;
  int ScaleMode() const { return scale_mode_; }
  void set_ScaleMode(int mode);  // twips, points, pixels (device), inches, mm, cm
  float ScaleX(float value, int from_scale, int to_scale) const;
  float ScaleY(float value, int from_scale, int to_scale) const;

  int FontCount() const;
  std::string Fonts(int index) const;
  const StdFont& Font() const { return font_; }
  std::string FontName() const { return font_.Name; }
  void set_FontName(std::string name) { font_.Name = std::move(name); }
  float FontSize() const { return font_.Size; }
  void set_FontSize(float size) { font_.Size = size; }
  bool FontBold() const { return font_.Bold; }
  void set_FontBold(bool v) { font_.Bold = v; }
  bool FontTransparent() const { return font_transparent_; }
  void set_FontTransparent(bool v) { font_transparent_ = v; }
  float CurrentX() const { return current_x_; }
  float CurrentY() const { return current_y_; }
  void set_CurrentX(float v) { current_x_ = v; }
  void set_CurrentY(float v) { current_y_ = v; }
  OLE_COLOR ForeColor() const { return fore_color_; }
  void set_ForeColor(OLE_COLOR c) { fore_color_ = c; }

  // Measures in ScaleMode with the printer's font; each line adds a line's height.
  float TextWidth(std::string_view text);
  float TextHeight(std::string_view text);
  // Prints at CurrentX / CurrentY and moves to the next line (or, with stay_on_line, to the
  // end of the text).
  void Print(std::string_view text, bool stay_on_line = false);
  // Draws a picture stretched into the rectangle (sizes default to the picture's).
  void PaintPicture(const Picture& picture, float x, float y, std::optional<float> width = {},
                    std::optional<float> height = {});

  // The printer DC (the same handle for the Printer's life). Fetching it starts nothing;
  // drawing on it starts the document as the Printer's own output does.
  HDC hDC();
  void NewPage();
  void EndDoc();
  void KillDoc();
  // Whether a document has begun: output through the Printer or drawing on hDC.
  bool document_open() const;

  // The backend now printing.
  PrintBackend& backend();
  // Ends the print command (PrintCommandScope) in every backend it may have printed to: the
  // device may change between its documents, and each backend writes what it collected and lets
  // go of what it holds for the command (the PDF printer's write-gate command among it).
  void end_command();

 private:
  Printer();
  void start_output();
  void reset_dc();
  double to_px(double v, int scale) const;
  double from_px(double px, int scale) const;
  [[noreturn]] void fail(const std::string& why);

  PrinterSettings settings_;
  PageGeometry geometry_;
  std::shared_ptr<gdi::PrintLog> log_;
  HDC hdc_ = nullptr;
  bool doc_open_ = false;
  int scale_mode_ = vbTwips;
  StdFont font_;
  bool font_transparent_ = true;
  float current_x_ = 0, current_y_ = 0;
  OLE_COLOR fore_color_ = 0;
};

// The runtime's Printer.
inline Printer& printer() { return Printer::instance(); }

// The documents ended while a scope lives are one print command: for the PDF printer, the
// pages of one file, written when the scope ends (a failure to write raises 482 there).
class PrintCommandScope {
 public:
  PrintCommandScope();
  ~PrintCommandScope() noexcept(false);
  PrintCommandScope(const PrintCommandScope&) = delete;
  PrintCommandScope& operator=(const PrintCommandScope&) = delete;
};

// The PDF printer's question for its file and its word on the file written. Goes through the
// installed prompter when it implements PdfFilePrompter (the test script does), else the
// layer's own save dialog and message box. That dialog only chooses a name: it is read-only, so
// it deletes, renames and makes nothing (no Delete, Rename or New Folder, the Delete key inert).
class PdfFilePrompter {
 public:
  virtual ~PdfFilePrompter() = default;
  // The file to print to, `proposed` (a full path) offered; nullopt when the person cancels.
  // Whether an existing file may be replaced is asked after this, by a message box.
  virtual std::optional<std::string> pdf_file(const std::string& proposed) = 0;
  // The file was written.
  virtual void pdf_written(const std::string& path) = 0;
};

// The print setup dialog: printer, orientation and paper. Goes through the installed prompter
// when it implements PrintSetupPrompter (the test script does), else the layer's own dialog.
// Returns false when cancelled; settings then stay as they were.
class PrintSetupPrompter {
 public:
  virtual ~PrintSetupPrompter() = default;
  virtual bool print_setup(PrinterSettings& settings, const std::vector<std::string>& printers) = 0;
};
bool PrinterSetupDialog(PrinterSettings& settings);

}  // namespace platform
