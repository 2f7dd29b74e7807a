/*
 * Keeps one optional settings record for the whole run and passes its choices on to the runtime's
 * Printer. Start-up and the setup dialog fill the record, then select device, orientation and
 * paper from it. The apply step changes at most the record's orientation, then hands the whole
 * record over.
 */
#include "foundation/windows/printer_settings.h"

#include <strings.h>

#include <string>

#include "foundation/settings.h"
#include "platform/runtime/rt_error.h"

namespace korvo {
namespace {

std::optional<platform::PrinterSettings>& Held() {
  static std::optional<platform::PrinterSettings> settings;
  return settings;
}

// Makes the runtime's Printer the settings' printer, with their orientation and paper. The
// first choice the Printer refuses ends the selection; nothing is reported.
void Select_Runtime_Printer(const platform::PrinterSettings& settings) {
  platform::Printer& printer = platform::printer();
  try {
    for (const std::string& name : platform::Printers()) {
      // Case is ignored, and the Printer gets the name as listed. With no match the device stays
      // as it is, but orientation and paper are still set.
      if (strcasecmp(name.c_str(), settings.device_name.c_str()) == 0) {
        printer.set_device(name);
        break;
      }
    }
    printer.set_Orientation(settings.orientation);
    printer.set_PaperSize(settings.paper_code);
  } catch (const platform::rt::RuntimeError&) {
  }
}

}  // namespace

const std::optional<platform::PrinterSettings>& Printer_DevMode_Handle() { return Held(); }

void Initialize_Default_Printer() {
  std::optional<platform::PrinterSettings>& held = Held();
  // Without this, a second call with no configured name would find the old record and skip the
  // default printer.
  held.reset();
  const std::string& configured = Program_Settings().Printer_Name;
  if (!configured.empty()) held = platform::printer_defaults(configured);
  if (!held) held = platform::printer_defaults(platform::kPdfPrinterName);
  if (!held) return;
  Select_Runtime_Printer(*held);
}

void Printer_Setup_Dialog(platform::Form& /*owner*/) {
  std::optional<platform::PrinterSettings>& held = Held();
  platform::PrinterSettings chosen =
      held ? *held
           : platform::printer_defaults(platform::kPdfPrinterName).value_or(platform::PrinterSettings{});
  if (!platform::PrinterSetupDialog(chosen)) return;
  held = chosen;
  Select_Runtime_Printer(chosen);
}

bool Apply_Printer_Settings(std::int32_t orientation) {
  std::optional<platform::PrinterSettings>& held = Held();
  if (!held) return false;
  // Written before the Printer is tried, so the new orientation stays in the record even when the
  // Printer refuses it.
  if (orientation == platform::vbPRORPortrait || orientation == platform::vbPRORLandscape) {
    held->orientation = orientation;
  }
  platform::Printer& printer = platform::printer();
  try {
    // Taken before the settings are applied, because applying them may replace the device context.
    const platform::HDC before = printer.hDC();
    printer.apply(*held);
    return printer.hDC() == before;
  } catch (const platform::rt::RuntimeError&) {
    return false;
  }
}

void Release_Printer_Settings() { Held().reset(); }

}  // namespace korvo
