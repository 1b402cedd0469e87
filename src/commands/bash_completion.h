#pragma once
// The bash completion of the command line, written from the table of commands and options
// (shell/command_options): the build writes it, the installation puts it where bash-completion
// finds it (share/bash-completion/completions/quorvantixel).

#include <string>

namespace qv {

// The whole script: the function _quorvantixel and its "complete" line. It completes the
// commands and the program's options as the first word; a command's options; an option's
// value by its kind (the words of a choice, file names); and the command's other arguments by
// their kind: the results files of the current folder where a results file is expected, the
// .lot and .prn files where a wheel report is, file names where any file is.
std::string BashCompletionScript();

}  // namespace qv
