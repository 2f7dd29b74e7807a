// The whole-file write of configuration, slide-show, album and template files, turned on by
// its PLANT_<writer> macro: a write planted for write_gate_compile_test.sh, which says how it
// is compiled (no build compiles it).
#include "main_window/file_chooser/configuration_files.h"
#include "scripts/write_rules/tests/gate_plants/planted_target.h"

void Planted_Writes() {
#if defined(PLANT_Write_File_Whole)
  korvo::Write_File_Whole(Target(), "text");
#endif
}
