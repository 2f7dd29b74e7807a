// For tests that print: a printer that records every document instead of printing it, and
// the forms script that also answers print setup dialogs.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/printer.h"
#include "platform/forms/testing/test_support.h"

namespace platform::test {

// While it lives, every printer records into a log instead of printing. The pages have the
// PDF printer's geometry (600 dpi, Letter with 240-twip margins unless the paper changes).
class RecordingPrinter {
 public:
  RecordingPrinter();
  ~RecordingPrinter();
  RecordingPrinter(const RecordingPrinter&) = delete;
  RecordingPrinter& operator=(const RecordingPrinter&) = delete;
  // "Document <name> <device> orientation <n> paper <code>", the page commands as the printer
  // DC's log describes them, "EndPage" after each page, "EndDoc", and "EndCommand".
  const std::vector<std::string>& lines() const;
  const std::vector<PrintedDocument>& documents() const;
  // Makes the next document fail as a broken printer would.
  void fail_next_document();
  // Lists one more printer while the recording lives, after the real ones, starting with
  // these settings (its name is the device name). Its documents are recorded like the others.
  void add_printer(PrinterSettings defaults);

 private:
  struct Backend;
  std::shared_ptr<Backend> backend_;
  std::shared_ptr<PrintBackend> previous_;
};

// The forms script that also answers print setup dialogs, in their own order. Install it in
// place of the environment's script (set_prompter) for tests that open the dialog.
class PrintSetupScript : public FormScript, public PrintSetupPrompter {
 public:
  // The next print setup dialog is answered with `answer` (nullopt cancels it).
  PrintSetupScript& expect_print_setup(std::optional<PrinterSettings> answer);
  void set_failure_handler(FailureHandler handler);
  // FormScript's unmet expectations, then the print setups not shown yet.
  std::vector<std::string> unmet() const;
  // The settings each dialog opened with, and the printers it listed.
  const std::vector<PrinterSettings>& shown() const { return shown_; }
  const std::vector<std::string>& listed_printers() const { return listed_; }

  bool print_setup(PrinterSettings& settings, const std::vector<std::string>& printers) override;

 private:
  std::vector<std::optional<PrinterSettings>> answers_;
  std::size_t next_answer_ = 0;
  std::vector<PrinterSettings> shown_;
  std::vector<std::string> listed_;
  FailureHandler handler_;
};

}  // namespace platform::test
