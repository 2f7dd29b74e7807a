// A count of the times the program has let window messages through: an event loop run (a box,
// a modal window, DoEvents) or a question asked. Whatever was judged about the file system
// before the count moved may be stale, since another program may have worked meanwhile; what
// was judged with the count unchanged since is as fresh as the judgement. The shell's judged
// plans are carried out on that rule (shell.h, May_Copy_Or_Move).
//
// The forms layer notes its loops, the prompter notes each box it shows, and a caller that asks
// through a service of its own (a question a test answers) notes it too. On the window's thread.
#pragma once

#include <cstdint>

namespace platform {

// The number of event loops run and questions asked so far; only its changes mean anything.
std::uint64_t Event_Turns();
// Something let window messages through (or asked the person) just now.
void Note_Event_Turn();

}  // namespace platform
