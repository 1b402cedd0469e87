// Builds the terminal platform and runs the program in it.
#include "platform/headless.h"
#include "shell/run_program.h"

int main() {
  qv::HeadlessPlatform platform;
  return qv::RunProgram(platform);
}
