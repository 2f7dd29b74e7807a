// Printer DCs: a surface of the page's device pixels that keeps no pixels but records each
// page command (text with its font and escapement, pictures with their pixels, figures with
// their pen and brush) in a log, between the document and page marks. The printing backend
// plays the log onto paper; tests read it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handles.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/text.h"

namespace platform {

struct DOCINFO {
  int cbSize;
  std::string_view lpszDocName;
  std::string_view lpszOutput;
  std::string_view lpszDatatype;
  DWORD fwType;
};

namespace gdi {

struct PrintCommand {
  enum class Kind : std::uint8_t { StartDoc, StartPage, EndPage, EndDoc, AbortDoc, Figure, Picture, Text };
  Kind kind = Kind::Figure;
  std::string document{};  // StartDoc's document name
  FigureRecord figure{};
  PictureRecord picture{};
  TextRecord text{};
};

class PrintLog final : public DcRecorder, public TextRecorder {
 public:
  void figure(const FigureRecord& record) override;
  void picture(const PictureRecord& record) override;
  void text(const TextRecord& record) override;

  // Document and page state, kept by StartDoc ... EndDoc.
  bool in_document() const { return in_document_; }
  bool in_page() const { return in_page_; }
  void mark(PrintCommand::Kind kind, std::string document = {});

  const std::vector<PrintCommand>& commands() const { return commands_; }
  // Hands over the commands recorded so far (a backend plays them page by page).
  std::vector<PrintCommand> take();
  // One readable line per command; pictures show their size and a checksum of their pixels.
  std::vector<std::string> lines() const;

 private:
  std::vector<PrintCommand> commands_;
  bool in_document_ = false;
  bool in_page_ = false;
};

// FNV-1a of the pixels' RGB bytes, as the log shows it.
std::uint32_t pixel_checksum(const std::vector<COLORREF>& pixels);
std::string describe(const PrintCommand& command);

// A printer DC of width x height device pixels at `dpi` dots per inch, recording into `log`;
// null for a size or resolution below 1 or no log.
HDC create_printer_dc(int width, int height, int dpi, std::shared_ptr<PrintLog> log);
// The log of a printer DC, or null.
std::shared_ptr<PrintLog> printer_log(HDC hdc);

}  // namespace gdi

// Document and page marks. StartDoc returns a job number above 0; the others a value above 0
// on success. Each fails (0 or below) out of order: a document inside a document, a page
// outside one or inside another, the end of a page or document that is not open. EndDoc
// ends an open page first. AbortDoc abandons the document. Only printer DCs accept them.
int StartDoc(HDC hdc, const DOCINFO* lpdi);
int StartPage(HDC hdc);
int EndPage(HDC hdc);
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);

}  // namespace platform
