// The safe writes of picture files, each turned on by its PLANT_<writer> macro: writes planted
// for write_gate_compile_test.sh, which says how they are compiled (no build compiles them).
#include "main_window/saving/safe_picture_write.h"
#include "scripts/write_rules/tests/gate_plants/planted_target.h"

void Planted_Writes(platform::HBITMAP bitmap, const korvo::Picture_File_Contents& contents) {
  (void)bitmap;
  (void)contents;
#if defined(PLANT_Write_Picture_File_Safely)
  korvo::Write_Picture_File_Safely(bitmap, Target(), contents, false, false);
#endif
#if defined(PLANT_Write_Picture_Texts_Safely)
  korvo::Write_Picture_Texts_Safely("a.jpg", Target(), contents, false, false);
#endif
}
