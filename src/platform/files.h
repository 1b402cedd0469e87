#pragma once
// The program's files, all in one directory (the current directory when the program runs).
// Names are resolved without regard to case, as on the original platform where the keyboard
// delivers upper-case letters; a new file gets its name in lower case.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class Files {
 public:
  explicit Files(std::filesystem::path directory = ".");

  const std::filesystem::path& directory() const { return directory_; }

  // The name as it is on disk when a file or directory of that name exists (any case).
  std::optional<std::string> Resolve(std::string_view name) const;
  // True when the name is a plain file here that can be opened for reading and writing and
  // is not marked read-only.
  bool OpenableForReadWrite(std::string_view name) const;
  // A name that can stand for a file of this directory: not empty, no path separator,
  // no wildcard characters.
  static bool IsPlainName(std::string_view name);

  // The whole content of a file; nullopt when it cannot be read.
  std::optional<std::string> TryRead(std::string_view name) const;
  // The whole content; an unreadable file is an I/O error.
  std::string Read(std::string_view name) const;

  // Creates or overwrites the file with the text; any failure is an I/O error.
  void Write(std::string_view name, std::string_view text) const;
  // Appends to the file, creating it when missing; any failure is an I/O error.
  void Append(std::string_view name, std::string_view text) const;
  // Replaces the file's content by writing a temporary file beside it and renaming it over
  // the old one, so the old content stays whole until the new one is complete.
  // Returns false (and leaves the file as it was) when that cannot be done.
  bool ReplaceSafely(std::string_view name, std::string_view text) const;
  // Removes the file when it exists; returns false when it could not be removed.
  bool Remove(std::string_view name) const;
  // Creates an empty file; returns false when it cannot be created.
  bool CreateEmpty(std::string_view name) const;

  // Names of this directory matching a wildcard pattern ("*" and "?" in name and extension,
  // without regard to case), in the order the directory lists them.
  std::vector<std::string> Search(std::string_view pattern) const;

  // The path a name stands for: the existing entry of that name in any case, else the name
  // in lower case.
  std::filesystem::path PathFor(std::string_view name) const;

 private:
  void WriteWith(std::string_view name, std::string_view text, int mode) const;

  std::filesystem::path directory_;
};

// Wildcard match of the original platform: name and extension matched separately, "*" takes
// the rest of its part, "?" one character (or none at the end of a part); no case.
bool WildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace qv
