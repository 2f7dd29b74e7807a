// The system beep. The program beeps where a typed character is refused (a cell's length
// limit, a value that cannot be stored); beep_count() counts the beeps since the program
// started, so tests can tell that one sounded without hearing it.
#pragma once

namespace platform {

void Beep();
int beep_count();

}  // namespace platform
