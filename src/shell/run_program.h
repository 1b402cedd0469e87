#pragma once
#include "platform/platform.h"

namespace qv {

// Start-up, the main menu and shut-down; returns the exit status.
int RunProgram(Platform& platform);

}  // namespace qv
