// The foundation's copies, moves and renames, each turned on by its PLANT_<writer> macro:
// writes planted for write_gate_compile_test.sh, which says how they are compiled (no build
// compiles them).
#include "foundation/system_wrappers.h"
#include "scripts/write_rules/tests/gate_plants/planted_target.h"

void Planted_Writes() {
#if defined(PLANT_Copy_Files)
  korvo::Copy_Files("a.jpg", Target());
#endif
#if defined(PLANT_Move_Files)
  korvo::Move_Files("a.jpg", Target());
#endif
#if defined(PLANT_Rename_Entry)
  korvo::Rename_Entry("a.jpg", Target());
#endif
}
