/*
 * Copies the installed sample files into the context's directory one by one, leaving whatever is
 * already there. The source is worked out from the running program's path: of the candidate
 * folders, the first with a samples subfolder is used. A file that fails is reported on the error
 * stream and counted while the rest are still tried, and once copying has begun that count decides
 * the exit status.
 */
#include "commands/samples_command.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

#include "commands/input_file.h"
#include "core/text_value.h"
#include "platform/files.h"
#include "platform/process.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMethodsFile = "methods.txt";

std::optional<std::string> ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  // An empty file sets the fail bit of text, not of in, so it still gives an empty string and not
  // nullopt.
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

bool IsFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// The files to copy: every plain file of samples/, by name, then methods.txt.
std::vector<fs::path> SampleFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  // If the folder cannot be opened the iterator is at its end at once, and the list holds
  // methods.txt alone.
  for (const auto& entry : fs::directory_iterator(folder / "samples", ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with('.') && entry.is_regular_file(ec)) files.push_back(entry.path());
  }
  // Directory order is unspecified; sorting gives the messages a steady order from run to run.
  std::sort(files.begin(), files.end());
  files.push_back(folder / kMethodsFile);
  return files;
}

}  // namespace

fs::path ProgramDirectory() {
  const fs::path program = RunningProgram();
  return program.empty() ? fs::path() : program.parent_path();
}

std::vector<fs::path> SampleFolders(const fs::path& programDirectory) {
  // Joining onto an empty path would give relative folders, looked up from wherever the user
  // happens to be.
  if (programDirectory.empty()) return {};
  // From /usr/bin the first becomes /usr/share/quorvantixel; the ".." is removed in the text
  // alone, without asking the file system.
  return {(programDirectory / ".." / "share" / "quorvantixel").lexically_normal(),
          programDirectory / "share" / "quorvantixel"};
}

ExitStatus CopySamples(const CommandArguments& args, const CommandContext& context,
                       const fs::path& programDirectory) {
  std::ostream& out = context.out;
  std::ostream& err = context.err;
  const fs::path& directory = context.directory;
  if (!args.plain.empty()) return CommandLineError(err, *FindCommand("samples"), "takes no arguments");
  const std::vector<fs::path> folders = SampleFolders(programDirectory);
  const auto found = std::find_if(folders.begin(), folders.end(),
                                  [](const fs::path& folder) { return IsFolder(folder / "samples"); });
  if (found == folders.end()) {
    err << "quorvantixel samples: the samples are not installed beside this program";
    for (size_t i = 0; i < folders.size(); ++i)
      err << (i == 0 ? " (looked in " : ", ") << folders[i].string();
    err << (folders.empty() ? "" : ")") << "\n";
    return ExitStatus::Unusable;
  }

  const Files files(directory);
  files.TidyUp();  // what an earlier copy stopped while writing here left
  int failures = 0;
  for (const fs::path& source : SampleFiles(*found)) {
    const std::string name = source.filename().string();
    if (const auto there = files.Resolve(name)) {
      // Only a file counts as the sample being here: a link that leads nowhere, a folder or
      // the like of its name is told, and the command fails, as the sample is not there.
      std::error_code ec;
      // status follows links, so a link to a regular file counts as the sample being here.
      const fs::file_status status = fs::status(directory / *there, ec);
      if (fs::is_regular_file(status)) {
        out << *there << " is here already: left as it is.\n";
      } else {
        const bool dangling =
            fs::is_symlink(fs::symlink_status(directory / *there, ec)) && !fs::exists(status);
        err << "quorvantixel samples: " << EscapedText(*there) << " is in the way ("
            << (dangling ? "a link that leads nowhere" : "not a file") << "); not copied\n";
        ++failures;
      }
      continue;
    }
    const auto text = ReadWhole(source);
    if (!text) {
      // The cause is looked up after the failure and may come back empty if the file can be opened
      // by then, hence the fallback wording.
      const std::string cause = InputFileCause(source);
      err << "quorvantixel samples: " << source.string() << ": " << (cause.empty() ? "cannot be read" : cause)
          << "\n";
      ++failures;
      continue;
    }
    // EEXIST here means the name was taken after Resolve looked, so it is treated like a file
    // found there and not as a failure.
    if (const int error = files.CreateNew(name, *text); error == EEXIST) {
      out << name << " is here already: left as it is.\n";
    } else if (error != 0) {
      err << "quorvantixel samples: " << name << " could not be written: " << std::strerror(error) << "\n";
      ++failures;
    } else {
      out << "Copied " << name << ".\n";
    }
  }
  if (failures > 0) return ExitStatus::Unusable;
  out << "Start the program here with: quorvantixel\n"
         "Then choose a results file (main-menu item 1, \"Configure/Update\"), such as\n"
         "LOTTO649.TXT; methods.txt tells what each method does.\n";
  return ExitStatus::Done;
}

ExitStatus RunSamplesCommand(const CommandArguments& args, const CommandContext& context) {
  return CopySamples(args, context, ProgramDirectory());
}

}  // namespace qv
