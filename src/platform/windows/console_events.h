#pragma once
// The console's control handler, which the terminal session installs while it lasts. It runs
// on a thread the system starts for each event and only sets the session's flags, save for
// the end: the console window closed, the user logging off or the machine shutting down asks
// the program to end as a hang-up does, waits for it to give the console back, lets the
// changes of files under way finish (none starts after) and ends the process, so every file is
// left whole, the old content or the new.

#include <windows.h>

namespace qv {

BOOL WINAPI OnConsoleEvent(DWORD event);

// The exit status of a process ended so: the one of a hang-up on Linux.
constexpr DWORD kConsoleClosedStatus = 129;

}  // namespace qv
