// How many processors this process may run on: the count every part of the program sizes its
// worker threads by (the pick's readers, the image library's operations, its caches).
#pragma once

namespace platform {

// The processors of the process's affinity (sched_getaffinity), so that a process held to a
// few of the machine's (taskset, a container's CPU set) starts no more threads than it can run
// at once. When the affinity cannot be read, the processors online; never less than 1. Read
// anew on every call: the affinity may change while the process runs.
int Usable_Processors();

}  // namespace platform
