// The printer settings the program keeps for the whole run: start-up takes them from the
// configured printer (the settings' Printer_Name) or the default printer, the Print Setup
// commands of the main window and the print preview change them, the print preview applies
// them to the printer before each printed page, and shut-down drops them. The runtime's
// Printer follows the chosen printer.
//
// The settings are the platform's settings record (device name, orientation, paper and the
// driver's own data); the device name stands in for a separate record of device names.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/forms/printer.h"

namespace platform {
class Form;
}

namespace korvo {

// The held settings; empty before start-up, after Release_Printer_Settings and when no
// printer could be found.
const std::optional<platform::PrinterSettings>& Printer_DevMode_Handle();

// Takes the settings of the configured printer when it is set and listed, else those of the
// default printer ("Korvo PDF"), and makes the runtime's Printer that printer with the
// settings' orientation and paper size. The Printer's choices are best effort: one it refuses
// leaves the rest of them undone, silently.
void Initialize_Default_Printer();

// Shows the print setup dialog over a copy of the held settings. Cancel changes nothing; OK
// keeps the chosen settings and sets the runtime's Printer from them as start-up does. The
// platform's dialog has no owner; the argument stays for the callers.
void Printer_Setup_Dialog(platform::Form& owner);

// Writes orientation into the held settings when it is 1 (portrait) or 2 (landscape), keeping
// theirs for any other value, and applies them to the runtime's Printer. True when the Printer
// took them and kept its device context; false without settings or when it refused them.
bool Apply_Printer_Settings(std::int32_t orientation);

// Drops the held settings (shut-down).
void Release_Printer_Settings();

}  // namespace korvo
