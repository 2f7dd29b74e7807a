// The program's start-up before and around the main window: the design size, the defaults,
// the first call into the image library, the background colour, the script and name tables,
// the printer, the settings text and the alias string read from the settings store, the
// built-in formulas, and the main window made and displayed with the command line.
//
// Missing settings values read as empty texts, so a first start runs with the defaults and
// the built-in formulas. A folder tree control that cannot be made is reported by Start
// (the main window is not left open); the caller tells the user and ends the program.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/settings.h"
#include "main_window/korvo_form.h"
#include "platform/forms/form.h"

namespace korvo {

// The rename formulas and file-data formulas every first start offers, each set added only
// when its table is empty.
void Add_Built_In_Formulas(Settings_Globals& settings);

class Korvo_Program {
 public:
  Korvo_Program() = default;
  Korvo_Program(const Korvo_Program&) = delete;
  Korvo_Program& operator=(const Korvo_Program&) = delete;

  // Runs the start-up steps and displays the main window with the commands given (null: the
  // window's own do-nothing base). False when the main window could not be made; Error() then
  // says what is missing.
  bool Start(const std::string& command_line, Korvo_Form_Commands* commands = nullptr);
  const std::string& Error() const { return error_; }
  // The main window; null before Start.
  Korvo_Form* Main_Window() const { return form_.get(); }
  // The runtime printer's orientation when the program started (0 without a printer).
  std::int32_t Printer_Orientation = 0;

 private:
  platform::FormPtr<Korvo_Form> form_;
  std::string error_;
};

// Tells the user that Korvo cannot start and what is missing; the program's exit status, 1.
int Report_Start_Failure(const Korvo_Program& program);

// Sets the C library's allocator, once at the program's start, for the working bitmaps a
// pick writes once and keeps: every thread allocates from the one data segment, which grows
// 16 MiB at a time and whose new parts the bitmaps ask to have in huge pages, so that a pick
// does not fault its bitmaps in page by page; and the segment keeps up to 16 MiB of freed
// memory at its end (not the 128 KiB it keeps by default), so that a pick that replaces a
// list writes into what the old list freed. Blocks from 128 KiB on (a working bitmap of a
// 12-megapixel photo is 549 KiB; one of 1600 x 1200 is 88 KiB) map memory of their own and
// give it back whole when freed, so a list of large photos leaves nothing resident behind it.
// Does nothing where the allocator has no such settings.
void Keep_Freed_Memory_For_Pictures();

}  // namespace korvo
