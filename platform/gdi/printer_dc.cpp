/*
 * Collects drawing records and document marks in one list, in call order, and renders them as
 * text. StartDoc, StartPage and the ending calls find the log through the DC, test its document
 * and page flags, and only then call mark, which updates the flags and appends the command.
 * Drawing records are appended without looking at the flags.
 */
#include "platform/gdi/printer_dc.h"

#include <atomic>
#include <cstdio>
#include <utility>

namespace platform {
namespace gdi {
namespace {

std::string hex(std::uint32_t v, int digits) {
  char buf[16];
  // The digit count is a minimum with zero padding: 0x1F with 6 digits gives 00001F.
  std::snprintf(buf, sizeof buf, "%0*X", digits, v);
  return buf;
}

std::string point_list(const std::vector<POINT>& points) {
  std::string out;
  for (const POINT& p : points) {
    if (!out.empty()) out += ' ';
    out += '(' + std::to_string(p.x) + ',' + std::to_string(p.y) + ')';
  }
  return out;
}

std::string rect_text(const RECT& r) {
  return '(' + std::to_string(r.left) + ',' + std::to_string(r.top) + ',' + std::to_string(r.right) +
         ',' + std::to_string(r.bottom) + ')';
}

const char* shape_name(FigureRecord::Shape s) {
  switch (s) {
    case FigureRecord::Shape::Polyline: return "Polyline";
    case FigureRecord::Shape::Polygon: return "Polygon";
    case FigureRecord::Shape::Rectangle: return "Rectangle";
    case FigureRecord::Shape::Ellipse: return "Ellipse";
    case FigureRecord::Shape::Arc: return "Arc";
    case FigureRecord::Shape::Bezier: return "Bezier";
    case FigureRecord::Shape::Rects: return "Rects";
    case FigureRecord::Shape::Pixel: return "Pixel";
  }
  return "?";
}

// A COLORREF holds red in its low byte, so the text reads blue, green, red: RGB(255,0,0) prints as
// 0000FF.
std::string color_text(COLORREF c) { return hex(c & 0xFFFFFFu, 6); }

}  // namespace

void PrintLog::figure(const FigureRecord& record) {
  PrintCommand c{PrintCommand::Kind::Figure};
  c.figure = record;
  commands_.push_back(std::move(c));
}

void PrintLog::picture(const PictureRecord& record) {
  PrintCommand c{PrintCommand::Kind::Picture};
  c.picture = record;
  commands_.push_back(std::move(c));
}

void PrintLog::text(const TextRecord& record) {
  PrintCommand c{PrintCommand::Kind::Text};
  c.text = record;
  commands_.push_back(std::move(c));
}

// Does not test the order of marks; the callers do that first. Ending or aborting a document also
// clears the page flag, so no page stays open without a document.
void PrintLog::mark(PrintCommand::Kind kind, std::string document) {
  switch (kind) {
    case PrintCommand::Kind::StartDoc: in_document_ = true; break;
    case PrintCommand::Kind::StartPage: in_page_ = true; break;
    case PrintCommand::Kind::EndPage: in_page_ = false; break;
    case PrintCommand::Kind::EndDoc:
    case PrintCommand::Kind::AbortDoc:
      in_document_ = false;
      in_page_ = false;
      break;
    // Drawing kinds carry a record and enter through figure, picture or text, so nothing is
    // appended for them here.
    default: return;
  }
  PrintCommand c{kind};
  c.document = std::move(document);
  commands_.push_back(std::move(c));
}

// Leaves an empty list but keeps the flags, so the log can be drained in the middle of a page and
// recording goes on in that page.
std::vector<PrintCommand> PrintLog::take() { return std::exchange(commands_, {}); }

std::vector<std::string> PrintLog::lines() const {
  std::vector<std::string> out;
  for (const PrintCommand& c : commands_) out.push_back(describe(c));
  return out;
}

std::uint32_t pixel_checksum(const std::vector<COLORREF>& pixels) {
  std::uint32_t h = 2166136261u;
  for (COLORREF p : pixels)
    for (int shift : {0, 8, 16}) {
      h ^= (p >> shift) & 0xFFu;
      h *= 16777619u;
    }
  return h;
}

std::string describe(const PrintCommand& c) {
  switch (c.kind) {
    case PrintCommand::Kind::StartDoc: return "StartDoc \"" + c.document + '"';
    case PrintCommand::Kind::StartPage: return "StartPage";
    case PrintCommand::Kind::EndPage: return "EndPage";
    case PrintCommand::Kind::EndDoc: return "EndDoc";
    case PrintCommand::Kind::AbortDoc: return "AbortDoc";
    case PrintCommand::Kind::Figure: {
      const FigureRecord& f = c.figure;
      std::string s = std::string("Figure ") + shape_name(f.shape) + ' ' + point_list(f.points);
      // Null pens, null brushes and the plain copy mode are left out of the line. A rectangle with
      // a solid red pen of width 1 and no brush reads: Figure Rectangle (0,0) (10,5) pen
      // 0/1/0000FF.
      if ((f.pen.lopnStyle & PS_STYLE_MASK) != PS_NULL)
        s += " pen " + std::to_string(f.pen.lopnStyle & PS_STYLE_MASK) + '/' +
             std::to_string(f.pen.lopnWidth.x) + '/' + color_text(f.pen.lopnColor);
      if (f.brush.lbStyle != BS_NULL)
        s += " brush " + std::to_string(f.brush.lbStyle) + '/' + color_text(f.brush.lbColor);
      if (f.rop2 != R2_COPYPEN) s += " rop2 " + std::to_string(f.rop2);
      return s;
    }
    case PrintCommand::Kind::Picture: {
      const PictureRecord& p = c.picture;
      // Six digits cover the usual raster codes: SRCCOPY prints as CC0020.
      return "Picture " + rect_text(p.dest) + ' ' + std::to_string(p.width) + 'x' +
             std::to_string(p.height) + " rop " + hex(p.rop, 6) + " sum " +
             hex(pixel_checksum(p.pixels), 8);
    }
    case PrintCommand::Kind::Text: {
      const TextRecord& t = c.text;
      std::string s = "Text (" + std::to_string(t.reference.x) + ',' +
                      std::to_string(t.reference.y) + ") esc " + std::to_string(t.escapement) +
                      " font \"" + std::string(t.font.lfFaceName) + "\" " +
                      std::to_string(t.font.lfHeight) + " as \"" + t.family + "\" color " +
                      color_text(t.color);
      // The background colour appears only for opaque text.
      if (t.opaque) s += " on " + color_text(t.background);
      return s + " \"" + t.text + '"';
    }
  }
  return "?";
}

HDC create_printer_dc(int width, int height, int dpi, std::shared_ptr<PrintLog> log) {
  if (!log) return nullptr;
  return create_recording_dc(width, height, dpi, std::move(log));
}

std::shared_ptr<PrintLog> printer_log(HDC hdc) {
  const std::shared_ptr<Dc> dc = find_dc(hdc);
  // Another recorder may sit behind a recording DC, so the cast below decides whether it is a
  // print log.
  if (!dc || dc->dc_kind() != DcKind::Recording) return nullptr;
  // The DC holds its recorder as a shared pointer; the log is that same object.
  auto* log = dynamic_cast<PrintLog*>(dc->recorder());
  if (!log) return nullptr;
  // The result shares ownership of the DC while pointing at the log, so a caller holding it keeps
  // the DC alive as well.
  return std::shared_ptr<PrintLog>(dc, log);
}

}  // namespace gdi

namespace {

std::atomic<int>& job_numbers() {
  // One counter serves all printer DCs; it is atomic so that simultaneous StartDoc calls get
  // different numbers.
  static std::atomic<int> n{0};
  return n;
}

}  // namespace

int StartDoc(HDC hdc, const DOCINFO* lpdi) {
  const std::shared_ptr<gdi::PrintLog> log = gdi::printer_log(hdc);
  if (!log || log->in_document()) return -1;
  log->mark(gdi::PrintCommand::Kind::StartDoc,
            lpdi ? std::string(lpdi->lpszDocName) : std::string());
  // Incrementing before returning makes the first job 1; a refused call uses up no number.
  return ++job_numbers();
}

int StartPage(HDC hdc) {
  const std::shared_ptr<gdi::PrintLog> log = gdi::printer_log(hdc);
  if (!log || !log->in_document() || log->in_page()) return -1;
  log->mark(gdi::PrintCommand::Kind::StartPage);
  return 1;
}

int EndPage(HDC hdc) {
  const std::shared_ptr<gdi::PrintLog> log = gdi::printer_log(hdc);
  // The page flag is enough here, since StartPage sets it only inside a document and both document
  // endings clear it.
  if (!log || !log->in_page()) return -1;
  log->mark(gdi::PrintCommand::Kind::EndPage);
  return 1;
}

int EndDoc(HDC hdc) {
  const std::shared_ptr<gdi::PrintLog> log = gdi::printer_log(hdc);
  if (!log || !log->in_document()) return -1;
  // Closing the page first gives a reader of the log an EndPage for that StartPage.
  if (log->in_page()) log->mark(gdi::PrintCommand::Kind::EndPage);
  log->mark(gdi::PrintCommand::Kind::EndDoc);
  return 1;
}

int AbortDoc(HDC hdc) {
  const std::shared_ptr<gdi::PrintLog> log = gdi::printer_log(hdc);
  if (!log || !log->in_document()) return -1;
  // Commands already recorded stay in the log, and an open page gets no EndPage, so whoever plays
  // the log must watch for AbortDoc.
  log->mark(gdi::PrintCommand::Kind::AbortDoc);
  return 1;
}

}  // namespace platform
