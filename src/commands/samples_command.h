#pragma once
// "samples": copies the sample results files and methods.txt that were installed with the
// program into the current directory, so that the program can be tried in an empty folder.
// Nothing that is there already is replaced; each file left says so.

#include <filesystem>
#include <ostream>
#include <vector>

#include "commands/command_options.h"

namespace qv {

// The folder of the running program (as the system tells it), empty when it cannot be read.
std::filesystem::path ProgramDirectory();

// Where the samples may be for a program in the given folder, in the order they are tried:
// the installed data folder beside bin/ (PREFIX/share/quorvantixel), then the copy a build
// makes beside the program it builds (share/quorvantixel in the build folder). Each holds the
// samples in samples/ and methods.txt.
std::vector<std::filesystem::path> SampleFolders(const std::filesystem::path& programDirectory);

// Copies the samples found beside a program in programDirectory. Status 0 when every sample is
// in the directory afterwards (copied, or there already); 1 when no installed samples are found
// or a copy fails; 2 for arguments the command does not take.
ExitStatus CopySamples(const CommandArguments& args, const CommandContext& context,
                       const std::filesystem::path& programDirectory);
// "samples" as the command line runs it: the samples beside the running program.
ExitStatus RunSamplesCommand(const CommandArguments& args, const CommandContext& context);

}  // namespace qv
