#include "platform/forms/printer.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include "platform/core/clock.h"
#include "platform/core/colors.h"
#include "platform/core/fonts.h"
#include "platform/core/judged_write.h"
#include "platform/core/prompter.h"
#include "platform/core/write_gate.h"
#include "platform/forms/detail.h"
#include "platform/forms/modal_owner.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dc_selection.h"
#include "platform/gdi/font.h"
#include "platform/gdi/text.h"
#include "platform/runtime/rt_error.h"

namespace platform {

using forms_detail::qstr;
using forms_detail::split_lines;
using forms_detail::utf8;

namespace {

constexpr int kPdfDpi = 600;
constexpr int kPdfMarginTwips = 240;

struct Paper {
  int code;
  SIZE twips;  // portrait
  QPageSize::PageSizeId id;
};

// 1440 twips to the inch; metric sizes rounded to whole twips.
constexpr Paper kPapers[] = {
    {vbPRPSLetter, {12240, 15840}, QPageSize::Letter},
    {vbPRPSTabloid, {15840, 24480}, QPageSize::Tabloid},
    {vbPRPSLegal, {12240, 20160}, QPageSize::Legal},
    {vbPRPSExecutive, {10440, 15120}, QPageSize::Executive},
    {vbPRPSA3, {16838, 23811}, QPageSize::A3},
    {vbPRPSA4, {11906, 16838}, QPageSize::A4},
    {vbPRPSA5, {8391, 11906}, QPageSize::A5},
};

const Paper* find_paper(int code) {
  for (const Paper& p : kPapers) {
    if (p.code == code) return &p;
  }
  return nullptr;
}

int twips_to_px_at(long long twips, int dpi) {
  return static_cast<int>(std::llround(static_cast<double>(twips) * dpi / 1440.0));
}

PageGeometry pdf_geometry(const PrinterSettings& s) {
  const Paper* paper = find_paper(s.paper_code);
  SIZE t = paper ? paper->twips : kPapers[0].twips;
  if (s.orientation == vbPRORLandscape) std::swap(t.cx, t.cy);
  PageGeometry g;
  g.dpi = kPdfDpi;
  g.paper = SIZE{twips_to_px_at(t.cx, kPdfDpi), twips_to_px_at(t.cy, kPdfDpi)};
  const int m = twips_to_px_at(kPdfMarginTwips, kPdfDpi);
  g.printable = RECT{m, m, g.paper.cx - m, g.paper.cy - m};
  return g;
}

QPageLayout page_layout(const PrinterSettings& s, double margin_points) {
  const Paper* paper = find_paper(s.paper_code);
  const QPageSize size(paper ? paper->id : QPageSize::Letter);
  return QPageLayout(size,
                     s.orientation == vbPRORLandscape ? QPageLayout::Landscape
                                                      : QPageLayout::Portrait,
                     QMarginsF(margin_points, margin_points, margin_points, margin_points),
                     QPageLayout::Point);
}

QColor qrgb(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Plays one page's commands on a painter whose origin is the printable area's top-left, in the
// document's device pixels.
void play_page(QPainter& p, const std::vector<gdi::PrintCommand>& commands, int dpi) {
  for (const gdi::PrintCommand& c : commands) {
    switch (c.kind) {
      case gdi::PrintCommand::Kind::Text: {
        const gdi::TextRecord& t = c.text;
        QFont font(qstr(t.family));
        font.setPointSizeF(std::max(0.1, t.em_pixels * 72.0 / dpi));
        font.setBold(t.font.lfWeight >= 600);
        font.setItalic(t.font.lfItalic != 0);
        font.setUnderline(t.font.lfUnderline != 0);
        font.setStrikeOut(t.font.lfStrikeOut != 0);
        p.save();
        p.translate(t.origin_x, t.origin_y);
        p.rotate(-t.escapement / 10.0);
        p.scale(t.stretch, 1.0);
        if (t.opaque) {
          long long width = 0;
          for (int a : t.advances) width += a;
          p.fillRect(QRectF(0, -t.ascent, static_cast<double>(width), t.ascent + t.descent),
                     qrgb(t.background));
        }
        p.setFont(font);
        p.setPen(qrgb(t.color));
        p.drawText(QPointF(0, 0), qstr(t.text));
        p.restore();
        break;
      }
      case gdi::PrintCommand::Kind::Picture: {
        const gdi::PictureRecord& r = c.picture;
        if (r.width <= 0 || r.height <= 0 ||
            r.pixels.size() < static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height)) {
          break;
        }
        QImage image(r.width, r.height, QImage::Format_RGB32);
        for (int y = 0; y < r.height; ++y) {
          auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
          for (int x = 0; x < r.width; ++x) {
            const COLORREF px = r.pixels[static_cast<std::size_t>(y) * r.width + x];
            row[x] = qRgb(GetRValue(px), GetGValue(px), GetBValue(px));
          }
        }
        const double w = static_cast<double>(r.dest.right) - r.dest.left;
        const double h = static_cast<double>(r.dest.bottom) - r.dest.top;
        p.save();
        p.translate(r.dest.left, r.dest.top);
        p.scale(w < 0 ? -1 : 1, h < 0 ? -1 : 1);
        p.drawImage(QRectF(0, 0, std::abs(w), std::abs(h)), image);
        p.restore();
        break;
      }
      case gdi::PrintCommand::Kind::Figure: {
        const gdi::FigureRecord& f = c.figure;
        if ((f.pen.lopnStyle & PS_STYLE_MASK) == PS_NULL) {
          p.setPen(Qt::NoPen);
        } else {
          QPen pen(qrgb(f.pen.lopnColor));
          pen.setWidthF(std::max<LONG>(1, f.pen.lopnWidth.x));
          p.setPen(pen);
        }
        if (f.brush.lbStyle == BS_NULL) {
          p.setBrush(Qt::NoBrush);
        } else {
          p.setBrush(QBrush(qrgb(f.brush.lbColor),
                            f.brush.lbStyle == BS_HATCHED ? Qt::DiagCrossPattern : Qt::SolidPattern));
        }
        QPolygonF poly;
        for (const POINT& pt : f.points) poly << QPointF(pt.x, pt.y);
        const auto box = [&] {
          return poly.size() >= 2 ? QRectF(poly[0], poly[1]).normalized() : QRectF();
        };
        switch (f.shape) {
          case gdi::FigureRecord::Shape::Polyline: p.drawPolyline(poly); break;
          case gdi::FigureRecord::Shape::Polygon: p.drawPolygon(poly); break;
          case gdi::FigureRecord::Shape::Rectangle: p.drawRect(box()); break;
          case gdi::FigureRecord::Shape::Ellipse: p.drawEllipse(box()); break;
          case gdi::FigureRecord::Shape::Rects:
            for (qsizetype i = 0; i + 1 < poly.size(); i += 2) {
              p.fillRect(QRectF(poly[i], poly[i + 1]).normalized(), p.brush());
            }
            break;
          case gdi::FigureRecord::Shape::Pixel:
            if (!poly.isEmpty()) p.fillRect(QRectF(poly[0], QSizeF(1, 1)), qrgb(f.pen.lopnColor));
            break;
          case gdi::FigureRecord::Shape::Bezier: {
            if (poly.isEmpty()) break;
            QPainterPath path(poly[0]);
            for (qsizetype i = 1; i + 2 < poly.size(); i += 3) path.cubicTo(poly[i], poly[i + 1], poly[i + 2]);
            p.drawPath(path);
            break;
          }
          case gdi::FigureRecord::Shape::Arc: {
            if (poly.size() < 4) break;
            const QRectF r = box();
            const QPointF centre = r.center();
            const auto angle = [&](QPointF q) {
              return std::atan2(-(q.y() - centre.y()), q.x() - centre.x()) * 180.0 / M_PI;
            };
            const double start = angle(poly[2]);
            double span = angle(poly[3]) - start;
            if (span <= 0) span += 360.0;
            p.drawArc(r, static_cast<int>(std::lround(start * 16)), static_cast<int>(std::lround(span * 16)));
            break;
          }
        }
        break;
      }
      default:
        break;
    }
  }
}

// ---- The PDF printer ----

std::string pdf_folder() {
  if (const char* dir = std::getenv("KORVO_PDF_DIR"); dir && *dir) return dir;
  std::string docs;
  if (const char* d = std::getenv("XDG_DOCUMENTS_DIR"); d && *d) {
    docs = d;
  } else {
    docs = utf8(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (docs.empty()) {
      const char* home = std::getenv("HOME");
      docs = std::string(home ? home : "/tmp") + "/Documents";
    }
  }
  return docs + "/Korvo Prints";
}

std::string timestamp() {
  using namespace std::chrono;
  const double now = current_clock().Now();
  const double whole_days = std::floor(now);
  const long long seconds = std::llround((now - whole_days) * 86400.0);
  const sys_days day = sys_days(year(1899) / December / 30) + days(static_cast<long long>(whole_days));
  const year_month_day ymd(day);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d%02u%02u-%02lld%02lld%02lld", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                std::min(seconds, 86399LL) / 3600, std::min(seconds, 86399LL) / 60 % 60,
                std::min(seconds, 86399LL) % 60);
  return buf;
}

// The layer's own question: a save dialog in the proposed folder with the proposed name.
std::optional<std::string> ask_pdf_file(const std::string& proposed) {
  if (auto* scripted = dynamic_cast<PdfFilePrompter*>(&prompter())) return scripted->pdf_file(proposed);
  // The PDF folder is made only when a print is written there: while it (or the documents
  // folder above it) is missing, the dialog opens in the nearest folder that exists and
  // proposes the name with the folders still to be made.
  const std::filesystem::path path = proposed;
  std::filesystem::path open_in = path.parent_path();
  std::filesystem::path name = path.filename();
  std::error_code ec;
  while (open_in.has_relative_path() && !std::filesystem::is_directory(open_in, ec)) {
    name = open_in.filename() / name;
    open_in = open_in.parent_path();
  }
  return run_until_answered<std::optional<std::string>>(
      [&](const ModalOwner& owner) -> std::optional<std::optional<std::string>> {
        const Owned_Modal<QFileDialog> held(owner.window(), QStringLiteral("Save Print Output As"),
                                            qstr(open_in.string()),
                                            QStringLiteral("PDF files (*.pdf)"));
        QFileDialog& dialog = *held.get();
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // Choosing a name is all it is for: it deletes, renames and makes nothing. Its list
        // would otherwise offer Delete and Rename (the Delete key too) on every entry, folders
        // and the pictures windows hold included, past the write gate and the trash; and like
        // the program's own chooser it makes no folder (read-only disables its New Folder,
        // hidden below).
        dialog.setOption(QFileDialog::ReadOnly);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        // The question over an existing file is asked by choose_pdf_target, once the write gate
        // let the name through.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.selectFile(qstr(name.string()));
        if (auto* new_folder = dialog.findChild<QWidget*>(QStringLiteral("newFolderButton"))) {
          new_folder->hide();
        }
        owner.place_over(dialog);
        const bool accepted = dialog.exec() == QDialog::Accepted;
        if (held.get() == nullptr) return std::nullopt;
        // Cancel is an answer too: no file.
        if (!accepted || dialog.selectedFiles().isEmpty()) return std::optional<std::string>();
        return utf8(dialog.selectedFiles().front());
      });
}

// The file at name judged by the sequence of every write that asks first (judged_write.h): the
// gate, then "<name> already exists. Do you want to replace it?" when something is there, then
// judged again after the question, and asked again when the name holds anything else than what
// the person was asked about. agreed, when given, is what the name held when the person last
// agreed to replace it: held still, it is not asked about again. Nothing when the gate refuses
// (the locked message is told, or counted in the open command) or the person answers No
// (declined set).
std::optional<Judged_Name> judged_pdf_target(const std::string& name,
                                             std::optional<Name_Reach> agreed, bool& declined) {
  declined = false;
  return Judged_Name_After_Questions(
      name, {},
      [&](const Judged_Name&) {
        std::error_code ec;
        if (!std::filesystem::exists(name, ec)) return true;
        const std::string file = std::filesystem::path(name).filename().string();
        declined = MsgBox(file + " already exists.\r\nDo you want to replace it?",
                          vbYesNo + vbExclamation + vbDefaultButton2,
                          "Save Print Output As") != vbYes;
        return !declined;
      },
      std::move(agreed));
}

// The file to print to: the person's answer, judged as judged_pdf_target judges. No goes back
// to the question, offering the name refused; nothing when the person cancels or the gate
// refuses.
std::optional<Judged_Name> choose_pdf_target(const std::string& proposed) {
  std::string offered = proposed;
  for (;;) {
    const std::optional<std::string> chosen = ask_pdf_file(offered);
    if (!chosen) return std::nullopt;
    bool declined = false;
    std::optional<Judged_Name> target = judged_pdf_target(*chosen, std::nullopt, declined);
    if (target || !declined) return target;
    offered = *chosen;
  }
}

void tell_pdf_written(const std::string& path) {
  if (auto* scripted = dynamic_cast<PdfFilePrompter*>(&prompter())) {
    scripted->pdf_written(path);
    return;
  }
  MsgBox("The print was written to the file\r\n" + path, vbOKOnly + vbInformation);
}

// A free generated name in the PDF folder. The folder is not made here: only a print written
// there makes it.
std::string proposed_pdf_file() {
  const std::filesystem::path folder = pdf_folder();
  std::error_code ec;
  const std::string stamp = timestamp();
  for (int n = 1; n <= 999; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "Korvo-%s-%03d.pdf", stamp.c_str(), n);
    if (!std::filesystem::exists(folder / name, ec)) return (folder / name).string();
  }
  return (folder / ("Korvo-" + stamp + ".pdf")).string();
}

// A new file of the print's own beside target, made exclusively (mkostemp: no entry of that
// name was there, so no link is followed), with the mode a new file gets; removed when it goes
// unless put in place.
class Partial_File {
 public:
  explicit Partial_File(const std::string& target) : target_(target) {
    std::vector<char> name(target.begin(), target.end());
    const std::string_view suffix = ".part-XXXXXX";
    name.insert(name.end(), suffix.begin(), suffix.end());
    name.push_back('\0');
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) {
      throw std::runtime_error("cannot write " + target + ": " + std::strerror(errno));
    }
    name_ = name.data();
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd_, 0666 & ~mask) != 0) {
      throw std::runtime_error("cannot write " + target + ": " + std::strerror(errno));
    }
  }
  ~Partial_File() {
    if (fd_ >= 0) ::close(fd_);
    if (!name_.empty()) ::unlink(name_.c_str());
  }
  Partial_File(const Partial_File&) = delete;
  Partial_File& operator=(const Partial_File&) = delete;
  int fd() const { return fd_; }
  // Syncs and closes the file and renames it over the target's entry: 0, or the errno value.
  int put_in_place() {
    int err = ::fsync(fd_) == 0 ? 0 : errno;
    if (::close(std::exchange(fd_, -1)) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(name_.c_str(), target_.c_str()) != 0) err = errno;
    if (err == 0) name_.clear();
    return err;
  }

 private:
  std::string target_;
  std::string name_;
  int fd_ = -1;
};

}  // namespace

void write_pdf_file(const std::vector<PrintedDocument>& docs, const Write_Target& file) {
  const std::filesystem::path path = file.path();
  // A name judged before a question is not written on that judgement.
  if (!file.fresh()) {
    throw std::runtime_error("cannot write " + path.string() + ": " + std::string(kStaleTarget));
  }
  std::error_code ec;
  const std::filesystem::path folder = path.parent_path();
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
    // The PDF folder is the printer's own, made for its first print; any other folder named
    // must exist.
    if (folder.lexically_normal() == std::filesystem::path(pdf_folder()).lexically_normal()) {
      std::filesystem::create_directories(folder, ec);
    }
    if (!std::filesystem::is_directory(folder, ec)) {
      throw std::runtime_error("there is no folder " + folder.string());
    }
  }
  if (std::filesystem::is_directory(path, ec)) {
    throw std::runtime_error(path.string() + " is a folder");
  }
  // The pages go into a file of the print's own, made new beside the target (never a name
  // another program could have left a link at), and replace the entry at the name once whole.
  Partial_File partial(path.string());
  {
    QFile device;
    if (!device.open(partial.fd(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
      throw std::runtime_error("cannot write " + path.string());
    }
    QPdfWriter writer(&device);
    writer.setResolution(kPdfDpi);
    writer.setCreator(QStringLiteral("Korvo"));
    const double margin = kPdfMarginTwips / 20.0;  // points
    QPainter painter;
    bool first = true;
    for (const PrintedDocument& doc : docs) {
      for (const auto& page : doc.pages) {
        writer.setPageLayout(page_layout(doc.settings, margin));
        if (first) {
          if (!painter.begin(&writer)) throw std::runtime_error("cannot write " + path.string());
          first = false;
        } else if (!writer.newPage()) {
          throw std::runtime_error("cannot add a page to " + path.string());
        }
        painter.save();
        play_page(painter, page, doc.geometry.dpi);
        painter.restore();
      }
    }
    if (!painter.end() || !device.flush() || device.size() == 0) {
      throw std::runtime_error("cannot finish " + path.string());
    }
  }
  if (const int err = partial.put_in_place(); err != 0) {
    throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(err));
  }
}

namespace {

class PdfBackend final : public PrintBackend {
 public:
  PageGeometry geometry(const PrinterSettings& s) override { return pdf_geometry(s); }
  // The file is asked for once a command (or a document outside one), at its first document.
  // One write-gate command lasts from that judgement to the write (or until the print is
  // abandoned, cancelled or refused): inside it the gate knows a held picture that another
  // program moves onto the name while the print runs.
  void begin_document(bool) override {
    if (asked_) return;
    asked_ = true;
    command_ = std::make_unique<Write_Gate::Command>();
    // The file of a picture a window holds is refused with the locked message, and nothing is
    // written: the window's save would put the picture back over the print.
    try {
      target_ = choose_pdf_target(proposed_pdf_file());
    } catch (...) {
      forget();
      throw;
    }
    if (!target_) command_.reset();
  }
  void abandon_document(bool in_command) override {
    if (!in_command) forget();
  }
  void document(const PrintedDocument& doc, bool in_command) override {
    begin_document(in_command);
    if (target_) pending_.push_back(doc);
    if (!in_command) end_command();
  }
  void end_command() override {
    // Closed on every way out, a failed write too: the refusals it counted are told then.
    const std::unique_ptr<Write_Gate::Command> command = std::move(command_);
    std::vector<PrintedDocument> docs = std::exchange(pending_, {});
    const std::optional<Judged_Name> asked = std::exchange(target_, std::nullopt);
    forget();
    std::size_t pages = 0;
    for (const auto& d : docs) pages += d.pages.size();
    if (pages == 0 || !asked) return;
    // The print let window messages through since the question: the name is judged again in
    // full, and nothing turns the loop between that judgement and the write.
    bool declined = false;
    const std::optional<Judged_Name> target =
        judged_pdf_target(asked->target.path(), asked->reach, declined);
    if (!target) return;
    write_pdf_file(docs, target->target);
    tell_pdf_written(target->target.path());
  }

 private:
  void forget() {
    asked_ = false;
    target_.reset();
    command_.reset();
  }

  std::unique_ptr<Write_Gate::Command> command_;
  std::vector<PrintedDocument> pending_;
  bool asked_ = false;
  std::optional<Judged_Name> target_;  // none: not asked yet, cancelled or refused
};

// ---- CUPS queues ----

class CupsBackend final : public PrintBackend {
 public:
  PageGeometry geometry(const PrinterSettings& s) override {
    QPrinter printer(QPrinterInfo::printerInfo(qstr(s.device_name)), QPrinter::HighResolution);
    printer.setPageLayout(page_layout(s, 0));
    const QPageLayout layout = printer.pageLayout();
    const int dpi = printer.resolution();
    PageGeometry g;
    g.dpi = dpi;
    const QRect full = layout.fullRectPixels(dpi);
    const QRect paint = layout.paintRectPixels(dpi);
    g.paper = SIZE{full.width(), full.height()};
    g.printable = RECT{paint.left(), paint.top(), paint.left() + paint.width(),
                       paint.top() + paint.height()};
    return g;
  }
  void document(const PrintedDocument& doc, bool) override {
    if (doc.pages.empty()) return;
    QPrinter printer(QPrinterInfo::printerInfo(qstr(doc.settings.device_name)),
                     QPrinter::HighResolution);
    if (!printer.isValid()) throw std::runtime_error("the printer " + doc.settings.device_name + " is not available");
    printer.setDocName(qstr(doc.name));
    printer.setPageLayout(page_layout(doc.settings, 0));
    QPainter painter;
    if (!painter.begin(&printer)) throw std::runtime_error("the printer " + doc.settings.device_name + " refused the job");
    bool first = true;
    for (const auto& page : doc.pages) {
      if (!first && !printer.newPage()) throw std::runtime_error("the printer refused a page");
      first = false;
      play_page(painter, page, doc.geometry.dpi);
    }
    painter.end();
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted) {
      throw std::runtime_error("the printer " + doc.settings.device_name + " failed");
    }
  }
};

std::shared_ptr<PrintBackend>& backend_override() {
  static std::shared_ptr<PrintBackend> backend;
  return backend;
}

int& command_depth() {
  static int depth = 0;
  return depth;
}

double units_per_inch(int scale, int dpi) {
  switch (scale) {
    case vbTwips: return 1440.0;
    case vbPoints: return 72.0;
    case vbPixels: return dpi;
    case vbInches: return 1.0;
    case vbMillimeters: return 25.4;
    case vbCentimeters: return 2.54;
    default: return 0.0;
  }
}

}  // namespace

PageGeometry pdf_page_geometry(const PrinterSettings& settings) { return pdf_geometry(settings); }

std::shared_ptr<PrintBackend> set_print_backend(std::shared_ptr<PrintBackend> backend) {
  return std::exchange(backend_override(), std::move(backend));
}

namespace {

bool same_printer_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool listed(const std::vector<std::string>& names, std::string_view name) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return same_printer_name(n, name); });
}

int paper_code_of(QPageSize::PageSizeId id) {
  for (const Paper& p : kPapers) {
    if (p.id == id) return p.code;
  }
  return vbPRPSLetter;
}

}  // namespace

std::vector<std::string> Printers() {
  std::vector<std::string> names{std::string(kPdfPrinterName)};
  for (const QString& name : QPrinterInfo::availablePrinterNames()) {
    const std::string n = utf8(name);
    if (!listed(names, n)) names.push_back(n);
  }
  if (const auto& backend = backend_override()) {
    for (const PrinterSettings& own : backend->own_printers()) {
      if (!listed(names, own.device_name)) names.push_back(own.device_name);
    }
  }
  return names;
}

std::optional<PrinterSettings> printer_defaults(std::string_view name) {
  const std::vector<std::string> names = Printers();
  const auto found = std::find_if(names.begin(), names.end(),
                                  [&](const std::string& n) { return same_printer_name(n, name); });
  if (found == names.end()) return std::nullopt;
  PrinterSettings settings;
  settings.device_name = *found;
  if (same_printer_name(*found, kPdfPrinterName)) return settings;
  const QPrinterInfo info = QPrinterInfo::printerInfo(qstr(*found));
  if (!info.isNull()) {
    settings.paper_code = paper_code_of(info.defaultPageSize().id());
    const QPrinter printer(info, QPrinter::HighResolution);
    settings.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape
                               ? vbPRORLandscape
                               : vbPRORPortrait;
    return settings;
  }
  if (const auto& backend = backend_override()) {
    for (const PrinterSettings& own : backend->own_printers()) {
      if (same_printer_name(own.device_name, *found)) {
        PrinterSettings defaults = own;
        defaults.device_name = *found;
        return defaults;
      }
    }
  }
  return settings;
}

// ---- Printer ----

Printer& Printer::instance() {
  static Printer printer;
  return printer;
}

Printer::Printer() : log_(std::make_shared<gdi::PrintLog>()) {
  settings_.device_name = std::string(kPdfPrinterName);
  font_.Name = "Arial";
  font_.Size = 10.0f;
}

// The DC lives as long as the process: at exit the handle table may already be gone.
Printer::~Printer() = default;

namespace {

PdfBackend& pdf_backend() {
  static PdfBackend pdf;
  return pdf;
}

CupsBackend& cups_backend() {
  static CupsBackend cups;
  return cups;
}

}  // namespace

PrintBackend& Printer::backend() {
  if (auto& o = backend_override()) return *o;
  if (strcasecmp(settings_.device_name.c_str(), std::string(kPdfPrinterName).c_str()) == 0) {
    return pdf_backend();
  }
  return cups_backend();
}

void Printer::end_command() {
  if (auto& o = backend_override()) {
    o->end_command();
    return;
  }
  // Both end, whichever fails: the first failure is the one raised.
  std::exception_ptr failure;
  for (PrintBackend* each : {static_cast<PrintBackend*>(&pdf_backend()),
                             static_cast<PrintBackend*>(&cups_backend())}) {
    try {
      each->end_command();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
}

void Printer::fail(const std::string& why) {
  throw rt::RuntimeError(482, "Printer", "Printer error: " + why);
}

void Printer::reset_dc() {
  geometry_ = backend().geometry(settings_);
  const int w = std::max<int>(1, geometry_.printable.right - geometry_.printable.left);
  const int h = std::max<int>(1, geometry_.printable.bottom - geometry_.printable.top);
  if (hdc_) {
    const auto dc = gdi::find_dc(hdc_);
    if (dc && dc->dpi() == geometry_.dpi) {
      dc->set_page_size(SIZE{w, h});
      return;
    }
    // Another resolution needs another DC.
    DeleteDC(hdc_);
    hdc_ = nullptr;
  }
  hdc_ = gdi::create_printer_dc(w, h, geometry_.dpi, log_);
  if (!hdc_) fail("no device context for " + settings_.device_name);
}

HDC Printer::hDC() {
  if (!hdc_) reset_dc();
  return hdc_;
}

bool Printer::document_open() const {
  if (doc_open_) return true;
  for (const gdi::PrintCommand& c : log_->commands()) {
    if (c.kind == gdi::PrintCommand::Kind::Figure || c.kind == gdi::PrintCommand::Kind::Picture ||
        c.kind == gdi::PrintCommand::Kind::Text) {
      return true;
    }
  }
  return false;
}

void Printer::start_output() {
  if (doc_open_) return;
  // Output drawn straight on hDC has started the document already, on the page it set up.
  if (!document_open()) {
    reset_dc();
    log_->take();
  }
  DOCINFO info{static_cast<int>(sizeof(DOCINFO)), "Korvo", {}, {}, 0};
  if (StartDoc(hdc_, &info) <= 0 || StartPage(hdc_) <= 0) fail("the document could not start");
  doc_open_ = true;
  try {
    backend().begin_document(command_depth() > 0);
  } catch (const std::exception& e) {
    fail(e.what());
  }
}

void Printer::set_device(std::string_view name) {
  for (const std::string& n : Printers()) {
    if (same_printer_name(n, name)) {
      // Choosing the printer again (settings applied before each page) keeps the document.
      if (n == settings_.device_name) return;
      if (document_open()) KillDoc();
      settings_.device_name = n;
      settings_.driver_data.clear();
      if (hdc_) reset_dc();
      return;
    }
  }
  fail("there is no printer named " + std::string(name));
}

void Printer::apply(const PrinterSettings& s) {
  if (!find_paper(s.paper_code) && s.paper_code != 0) throw rt::RuntimeError(380);
  if (s.orientation != vbPRORPortrait && s.orientation != vbPRORLandscape) throw rt::RuntimeError(380);
  if (!s.device_name.empty()) set_device(s.device_name);
  settings_.orientation = s.orientation;
  if (s.paper_code != 0) settings_.paper_code = s.paper_code;
  settings_.driver_data = s.driver_data;
  if (hdc_ && !document_open()) reset_dc();
}

void Printer::set_Orientation(int orientation) {
  if (orientation != vbPRORPortrait && orientation != vbPRORLandscape) throw rt::RuntimeError(380);
  settings_.orientation = orientation;
  // An open document keeps its pages; the next one takes the new orientation.
  if (hdc_ && !document_open()) reset_dc();
}

void Printer::set_PaperSize(int code) {
  if (!find_paper(code)) throw rt::RuntimeError(380);
  settings_.paper_code = code;
  if (hdc_ && !document_open()) reset_dc();
}

std::int32_t Printer::Width() const {
  const PageGeometry g = const_cast<Printer*>(this)->backend().geometry(settings_);
  return static_cast<std::int32_t>(std::llround(g.paper.cx * 1440.0 / g.dpi));
}

std::int32_t Printer::Height() const {
  const PageGeometry g = const_cast<Printer*>(this)->backend().geometry(settings_);
  return static_cast<std::int32_t>(std::llround(g.paper.cy * 1440.0 / g.dpi));
}

double Printer::to_px(double v, int scale) const {
  const double upi = units_per_inch(scale, geometry_.dpi);
  return upi > 0 ? v * geometry_.dpi / upi : v;
}

double Printer::from_px(double px, int scale) const {
  const double upi = units_per_inch(scale, geometry_.dpi);
  return upi > 0 ? px * upi / geometry_.dpi : px;
}

float Printer::ScaleWidth() const {
  const PageGeometry g = const_cast<Printer*>(this)->backend().geometry(settings_);
  const double upi = units_per_inch(scale_mode_, g.dpi);
  return static_cast<float>((g.printable.right - g.printable.left) * upi / g.dpi);
}

float Printer::ScaleHeight() const {
  const PageGeometry g = const_cast<Printer*>(this)->backend().geometry(settings_);
  const double upi = units_per_inch(scale_mode_, g.dpi);
  return static_cast<float>((g.printable.bottom - g.printable.top) * upi / g.dpi);
}

void Printer::set_ScaleMode(int mode) {
  if (units_per_inch(mode, 1) <= 0) throw rt::RuntimeError(380);
  scale_mode_ = mode;
}

float Printer::ScaleX(float value, int from_scale, int to_scale) const {
  const PageGeometry g = const_cast<Printer*>(this)->backend().geometry(settings_);
  const double from = units_per_inch(from_scale, g.dpi);
  const double to = units_per_inch(to_scale, g.dpi);
  if (from <= 0 || to <= 0) throw rt::RuntimeError(5);
  return static_cast<float>(value * to / from);
}

float Printer::ScaleY(float value, int from_scale, int to_scale) const {
  return ScaleX(value, from_scale, to_scale);
}

int Printer::FontCount() const { return static_cast<int>(font_families().size()); }

std::string Printer::Fonts(int index) const {
  const auto& f = font_families();
  if (index < 0 || static_cast<std::size_t>(index) >= f.size()) throw rt::RuntimeError(380);
  return f[static_cast<std::size_t>(index)];
}

float Printer::TextWidth(std::string_view text) {
  if (!hdc_) reset_dc();
  LOGFONT lf = font_.logfont(geometry_.dpi);
  int widest = 0;
  {
    DcSelection sel(hdc_);
    sel.select(CreateFontIndirect(&lf));
    for (std::string_view line : split_lines(text)) {
      SIZE size{};
      GetTextExtentPoint32(hdc_, line, &size);
      widest = std::max<int>(widest, size.cx);
    }
  }
  return static_cast<float>(from_px(widest, scale_mode_));
}

float Printer::TextHeight(std::string_view text) {
  if (!hdc_) reset_dc();
  LOGFONT lf = font_.logfont(geometry_.dpi);
  TEXTMETRIC tm{};
  {
    DcSelection sel(hdc_);
    sel.select(CreateFontIndirect(&lf));
    GetTextMetrics(hdc_, &tm);
  }
  return static_cast<float>(
      from_px(static_cast<double>(tm.tmHeight) * static_cast<double>(split_lines(text).size()), scale_mode_));
}

void Printer::Print(std::string_view text, bool stay_on_line) {
  start_output();
  LOGFONT lf = font_.logfont(geometry_.dpi);
  DcSelection sel(hdc_);
  sel.select(CreateFontIndirect(&lf));
  const int old_mode = SetBkMode(hdc_, font_transparent_ ? TRANSPARENT : OPAQUE);
  const COLORREF old_color = SetTextColor(hdc_, forms_detail::colorref(fore_color_));
  TEXTMETRIC tm{};
  GetTextMetrics(hdc_, &tm);
  const auto lines = split_lines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int px = static_cast<int>(std::lround(to_px(current_x_, scale_mode_)));
    const int py = static_cast<int>(std::lround(to_px(current_y_, scale_mode_)));
    TextOut(hdc_, px, py, lines[i]);
    if (i + 1 == lines.size() && stay_on_line) {
      SIZE size{};
      GetTextExtentPoint32(hdc_, lines[i], &size);
      current_x_ = static_cast<float>(from_px(px + size.cx, scale_mode_));
    } else {
      current_x_ = 0;
      current_y_ = static_cast<float>(from_px(py + tm.tmHeight, scale_mode_));
    }
  }
  SetBkMode(hdc_, old_mode);
  SetTextColor(hdc_, old_color);
}

void Printer::PaintPicture(const Picture& picture, float x, float y, std::optional<float> width,
                           std::optional<float> height) {
  HBITMAP bitmap = picture.bitmap();
  BITMAP info{};
  if (!bitmap || !GetObject(bitmap, sizeof(info), &info)) throw rt::RuntimeError(481);
  start_output();
  const int dx = static_cast<int>(std::lround(to_px(x, scale_mode_)));
  const int dy = static_cast<int>(std::lround(to_px(y, scale_mode_)));
  const int dw = width ? static_cast<int>(std::lround(to_px(*width, scale_mode_))) : info.bmWidth;
  const int dh = height ? static_cast<int>(std::lround(to_px(*height, scale_mode_))) : info.bmHeight;
  HDC mem = CreateCompatibleDC(hdc_);
  HGDIOBJ old = SelectObject(mem, bitmap);
  const int old_mode = SetStretchBltMode(hdc_, COLORONCOLOR);
  const bool ok = StretchBlt(hdc_, dx, dy, dw, dh, mem, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  SetStretchBltMode(hdc_, old_mode);
  SelectObject(mem, old);
  DeleteDC(mem);
  if (!ok) fail("the picture could not be printed");
}

void Printer::NewPage() {
  if (!document_open()) return;
  start_output();
  EndPage(hdc_);
  StartPage(hdc_);
  current_x_ = 0;
  current_y_ = 0;
}

void Printer::KillDoc() {
  if (!document_open()) return;
  if (doc_open_) AbortDoc(hdc_);
  log_->take();
  doc_open_ = false;
  backend().abandon_document(command_depth() > 0);
  current_x_ = 0;
  current_y_ = 0;
}

void Printer::EndDoc() {
  if (!document_open()) return;
  start_output();
  ::platform::EndDoc(hdc_);
  doc_open_ = false;
  current_x_ = 0;
  current_y_ = 0;
  PrintedDocument doc;
  doc.settings = settings_;
  doc.geometry = geometry_;
  doc.name = "Korvo";
  std::vector<gdi::PrintCommand> page;
  for (gdi::PrintCommand& c : log_->take()) {
    switch (c.kind) {
      case gdi::PrintCommand::Kind::StartDoc: doc.name = c.document; break;
      case gdi::PrintCommand::Kind::StartPage:
      case gdi::PrintCommand::Kind::EndPage:
      case gdi::PrintCommand::Kind::EndDoc:
      case gdi::PrintCommand::Kind::AbortDoc:
        if (!page.empty()) doc.pages.push_back(std::exchange(page, {}));
        break;
      default: page.push_back(std::move(c)); break;
    }
  }
  if (!page.empty()) doc.pages.push_back(std::move(page));
  if (doc.pages.empty()) return;
  try {
    backend().document(doc, command_depth() > 0);
  } catch (const std::exception& e) {
    fail(e.what());
  }
}

// ---- Print commands ----

PrintCommandScope::PrintCommandScope() { ++command_depth(); }

PrintCommandScope::~PrintCommandScope() noexcept(false) {
  if (--command_depth() > 0) return;
  try {
    printer().end_command();
  } catch (const std::exception& e) {
    if (std::uncaught_exceptions() > 0) return;
    throw rt::RuntimeError(482, "Printer", std::string("Printer error: ") + e.what());
  }
}

// ---- Print setup ----

namespace {

bool qt_print_setup(PrinterSettings& settings, const std::vector<std::string>& printers) {
  return run_until_answered<bool>([&](const ModalOwner& owner) -> std::optional<bool> {
    const Owned_Modal<QDialog> held(owner.window());
    QDialog& dialog = *held.get();
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    auto* form = new QFormLayout(&dialog);
    auto* names = new QComboBox(&dialog);
    for (const std::string& n : printers) names->addItem(qstr(n));
    names->setCurrentText(qstr(settings.device_name));
    auto* orientation = new QComboBox(&dialog);
    orientation->addItem(QStringLiteral("Portrait"), vbPRORPortrait);
    orientation->addItem(QStringLiteral("Landscape"), vbPRORLandscape);
    orientation->setCurrentIndex(settings.orientation == vbPRORLandscape ? 1 : 0);
    auto* paper = new QComboBox(&dialog);
    for (const Paper& p : kPapers) {
      paper->addItem(QPageSize::name(p.id), p.code);
      if (p.code == settings.paper_code) paper->setCurrentIndex(paper->count() - 1);
    }
    form->addRow(QStringLiteral("&Printer:"), names);
    form->addRow(QStringLiteral("&Orientation:"), orientation);
    form->addRow(QStringLiteral("Paper &size:"), paper);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    owner.place_over(dialog);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (held.get() == nullptr) return std::nullopt;
    if (!accepted) return false;
    if (names->currentText() != qstr(settings.device_name)) settings.driver_data.clear();
    settings.device_name = utf8(names->currentText());
    settings.orientation = orientation->currentData().toInt();
    settings.paper_code = paper->currentData().toInt();
    return true;
  });
}

}  // namespace

bool PrinterSetupDialog(PrinterSettings& settings) {
  const std::vector<std::string> printers = Printers();
  PrinterSettings chosen = settings;
  bool ok = false;
  if (auto* scripted = dynamic_cast<PrintSetupPrompter*>(&prompter())) {
    ok = scripted->print_setup(chosen, printers);
  } else {
    ok = qt_print_setup(chosen, printers);
  }
  if (ok) settings = std::move(chosen);
  return ok;
}

}  // namespace platform
