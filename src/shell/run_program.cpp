/*
 * Creates the one Program on the given platform and runs its three stages in order.
 */
#include "shell/run_program.h"

#include "program.h"
#include "shell/main_menu.h"

namespace qv {

int RunProgram(Platform& platform) {
  Program prog(platform);
  StartUp(prog);
  RunMainMenu(prog);
  return ShutDown(prog);
}

}  // namespace qv
