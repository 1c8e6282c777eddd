#pragma once
// Scheduling priority for searches done ahead of the user's request: they yield to the rest
// of the machine, and once the user asks for their result they run as any other search.

namespace kav {

// Lowers the calling thread to the lowest priority; the threads it starts afterwards inherit
// it. Does nothing where the system offers no such thing.
void LowerThisThreadsPriority();

// Gives every thread of this process at the lowest priority the process's own priority back.
// Raising a priority may need a privilege the user lacks (on Linux, CAP_SYS_NICE or
// RLIMIT_NICE): those threads then stay low. Returns whether all were raised.
bool RaiseLoweredThreads();

} // namespace kav
