#include "shell/run_program.h"

namespace qv {

int RunProgram(Platform&) { return 0; }

}  // namespace qv
