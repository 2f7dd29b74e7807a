// Writes planted for write_gate_compile_test.sh, which says how they are compiled (no build
// compiles them): one write to each writer of ARCHITECTURE.md's table "Writes" (the write
// check holds this file to that list), each turned on by its macro PLANT_<writer>, on the line
// after it. With PLANT_SKIPS_GATE the target is a plain
// path, as a write that forgot the gate would name it; without, what the gate let through.
#include <string>

#include "foundation/system_wrappers.h"
#include "main_window/file_chooser/configuration_files.h"
#include "main_window/saving/safe_picture_write.h"
#include "platform/core/write_gate.h"
#include "platform/forms/printer.h"

namespace {

#if defined(PLANT_SKIPS_GATE)
std::string Target() { return "b.jpg"; }
#else
platform::Write_Target Target() { return *platform::Write_Gate::pass("b.jpg"); }
#endif

}  // namespace

void Planted_Writes(platform::HBITMAP bitmap, const korvo::Picture_File_Contents& contents) {
  (void)bitmap;
  (void)contents;
#if defined(PLANT_Copy_Files)
  korvo::Copy_Files("a.jpg", Target());
#endif
#if defined(PLANT_Move_Files)
  korvo::Move_Files("a.jpg", Target());
#endif
#if defined(PLANT_Rename_Entry)
  korvo::Rename_Entry("a.jpg", Target());
#endif
#if defined(PLANT_Write_File_Whole)
  korvo::Write_File_Whole(Target(), "text");
#endif
#if defined(PLANT_Write_Picture_File_Safely)
  korvo::Write_Picture_File_Safely(bitmap, Target(), contents, false, false);
#endif
#if defined(PLANT_Write_Picture_Texts_Safely)
  korvo::Write_Picture_Texts_Safely("a.jpg", Target(), contents, false, false);
#endif
#if defined(PLANT_write_pdf_file)
  platform::write_pdf_file({}, Target());
#endif
}
