// The target of the planted writes (write_gate_compile_test.sh says how they are compiled):
// with PLANT_SKIPS_GATE a plain path, as a write that forgot the gate would name it; without,
// what the gate let through.
#pragma once

#include <string>

#include "platform/core/write_gate.h"

namespace {

#if defined(PLANT_SKIPS_GATE)
std::string Target() { return "b.jpg"; }
#else
platform::Write_Target Target() { return *platform::Write_Gate::pass("b.jpg"); }
#endif

}  // namespace
