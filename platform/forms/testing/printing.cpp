/*
 * Replaces the print backend with one that keeps documents and log lines in memory, and answers
 * print setup dialogs from a script. RecordingPrinter installs its backend on construction and
 * puts the earlier one back on destruction. PrintSetupScript keeps its answers in a queue apart
 * from FormScript's steps, so the order between the two is not checked.
 */
#include "platform/forms/testing/printing.h"

#include <strings.h>

#include <stdexcept>
#include <utility>

#include "platform/gdi/printer_dc.h"

namespace platform::test {

struct RecordingPrinter::Backend final : PrintBackend {
  std::vector<std::string> lines;
  std::vector<PrintedDocument> documents;
  bool fail_next = false;
  std::vector<PrinterSettings> printers;

  std::vector<PrinterSettings> own_printers() const override { return printers; }

  PageGeometry geometry(const PrinterSettings& s) override { return pdf_page_geometry(s); }
  void document(const PrintedDocument& doc, bool) override {
    // The exchange clears the flag while reading it, so one document fails and the next is
    // recorded. Nothing of the failed one is logged, because the throw comes first.
    if (std::exchange(fail_next, false)) throw std::runtime_error("the recording printer failed");
    documents.push_back(doc);
    lines.push_back("Document \"" + doc.name + "\" " + doc.settings.device_name + " orientation " +
                    std::to_string(doc.settings.orientation) + " paper " +
                    std::to_string(doc.settings.paper_code));
    for (const auto& page : doc.pages) {
      for (const gdi::PrintCommand& c : page) lines.push_back(gdi::describe(c));
      lines.push_back("EndPage");
    }
    lines.push_back("EndDoc");
  }
  void end_command() override { lines.push_back("EndCommand"); }
};

RecordingPrinter::RecordingPrinter() : backend_(std::make_shared<Backend>()) {
  // Runs while the earlier backend is still installed; the destructor likewise calls it before
  // taking the recording backend out.
  printer().KillDoc();
  previous_ = set_print_backend(backend_);
}

RecordingPrinter::~RecordingPrinter() {
  printer().KillDoc();
  // The printer must not stay on a device that is listed no more.
  for (const PrinterSettings& own : backend_->printers) {
    if (strcasecmp(own.device_name.c_str(), printer().DeviceName().c_str()) == 0) {
      printer().set_device(kPdfPrinterName);
      break;
    }
  }
  // A backend installed after this one stays.
  if (std::shared_ptr<PrintBackend> current = set_print_backend(previous_); current != backend_) {
    set_print_backend(std::move(current));
  }
}

const std::vector<std::string>& RecordingPrinter::lines() const { return backend_->lines; }
const std::vector<PrintedDocument>& RecordingPrinter::documents() const { return backend_->documents; }
void RecordingPrinter::fail_next_document() { backend_->fail_next = true; }
void RecordingPrinter::add_printer(PrinterSettings defaults) {
  backend_->printers.push_back(std::move(defaults));
}

PrintSetupScript& PrintSetupScript::expect_print_setup(std::optional<PrinterSettings> answer) {
  answers_.push_back(std::move(answer));
  return *this;
}

void PrintSetupScript::set_failure_handler(FailureHandler handler) {
  handler_ = handler;
  FormScript::set_failure_handler(std::move(handler));
}

std::vector<std::string> PrintSetupScript::unmet() const {
  std::vector<std::string> out = FormScript::unmet();
  for (std::size_t i = next_answer_; i < answers_.size(); ++i) out.push_back("a print setup dialog");
  return out;
}

bool PrintSetupScript::print_setup(PrinterSettings& settings,
                                   const std::vector<std::string>& printers) {
  // Recorded before an answer is looked up, so shown() includes dialogs the script did not expect.
  shown_.push_back(settings);
  listed_ = printers;
  if (next_answer_ >= answers_.size()) {
    const std::string message = "unexpected print setup dialog: the script has no more answers";
    if (handler_) {
      handler_(message);
    } else {
      throw std::logic_error(message);
    }
    // Reached only when a handler took the message; the dialog then counts as cancelled and the
    // settings stay as they were.
    return false;
  }
  const std::optional<PrinterSettings>& answer = answers_[next_answer_++];
  // A cancelling answer still uses up its place in the queue.
  if (!answer) return false;
  settings = *answer;
  return true;
}

}  // namespace platform::test
