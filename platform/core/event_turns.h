// A count of the turns of the event loops on the window's thread: each pass of the main loop,
// and of every loop run inside a handler (a modal window, a box, a dialog, a menu, a drag,
// DoEvents), in which window messages came through and the person may have answered. Whatever
// was judged about the file system before the count moved may be stale, since another program
// may have worked meanwhile; what was judged with the count unchanged since is as fresh as the
// judgement. The shell's judged plans are carried out on that rule (shell.h, May_Copy_Or_Move).
//
// The forms layer counts every turn in one place, where the window thread's event dispatcher
// wakes (platform/forms, count_event_turns), so no loop has to remember to. A test double that
// answers a question without running the loop the real one runs notes the turn that loop
// would have made. On the window's thread.
#pragma once

#include <cstdint>

namespace platform {

// The number of event-loop turns so far; only its changes mean anything.
std::uint64_t Event_Turns();
// An event loop turned just now (window messages came through, or the person was asked).
void Note_Event_Turn();

}  // namespace platform
