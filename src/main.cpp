// Reads the command line; to run the program it builds the terminal platform and runs the
// program in it. Whatever way the program ends, the terminal is given back first; a failure is
// then reported on standard error.
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "commands/command_line.h"
#include "platform/error_report.h"
#include "platform/io_error.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "shell/run_program.h"

namespace {

constexpr int kFailureStatus = 1;
constexpr int kSignalStatusBase = 128;  // the shell's convention for an end by a signal

void Report(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
}

int RunInTerminal() {
  std::unique_ptr<qv::TerminalPlatform> platform;
  auto giveBack = [&] {
    if (platform) platform->Restore(false);
  };
  try {
    platform = std::make_unique<qv::TerminalPlatform>();
    const int status = qv::RunProgram(*platform);
    platform->Restore(true);  // the farewell stays on the screen
    return status;
  } catch (const qv::IoError& e) {
    giveBack();
    Report(qv::IoErrorReport(e));
  } catch (const qv::TerminationRequest& t) {
    giveBack();
    if (t.signal == 0) {
      Report(qv::FailureReport("the terminal has gone"));
      return kFailureStatus;
    }
    return kSignalStatusBase + t.signal;
  } catch (const std::exception& e) {
    giveBack();
    Report(qv::FailureReport(e.what()));
  } catch (...) {
    giveBack();
    Report(qv::FailureReport("stopped by an unexpected failure"));
  }
  return kFailureStatus;
}

}  // namespace

int main(int argc, char** argv) {
  qv::UseBinaryStandardStreams();
  return qv::RunCommandLine(argc, argv, std::cout, std::cerr, RunInTerminal);
}
