#pragma once
// The program's files, all in one directory (the current directory when the program runs).
// Names are resolved without regard to case, as on the original platform where the keyboard
// delivers upper-case letters; a new file gets its name in lower case.
//
// Only plain files count: a directory, a FIFO or a device of a file's name is read as absent
// and refused for writing, and is never opened in a way that could wait.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class Files;

// A piece of a file as it is read: bytes, or a run of zero bytes that the file system keeps as a
// hole (a sparse file), given only by its length so that passing over it costs nothing.
struct FilePiece {
  std::string_view bytes;
  uint64_t zeros = 0;
};
// Takes one piece; false stops the reading.
using PieceTaker = std::function<bool(const FilePiece&)>;

// How a file made anew settles at Commit.
enum class Settling {
  // The file and its folder synced: the new content stands under the name through a power cut.
  Lasting,
  // The analysis and prediction reports, which every run makes anew from the drawings in a
  // moment: neither synced, so that the player does not wait for the disk (a long report takes
  // tens of milliseconds to sync). A failed write is still told; after a power cut right after
  // a run the name may hold the report before it, or the new one cut short.
  Report,
};

// One of the program's own files (a report, the configuration) made anew under its name. The
// text goes to a temporary file beside the name as it is written, so it can be streamed piece by
// piece; Commit settles it (see Settling) and gives it the name in one step. The name thus
// never leads to a file still being written, and a link standing under that name is replaced by the new file,
// never written through: a symbolic link's target and the other names of a hard-linked file keep what they
// held. Destroyed without Commit (a failure, an exception), the temporary file is removed and the name keeps
// its old content.
//
// Where the folder refuses new files, a plain file of that name with no other name is
// rewritten in place at Commit instead (the text is kept in memory until then); anything else
// there is an I/O error.
class NewFile {
 public:
  NewFile(NewFile&& other) noexcept;
  NewFile& operator=(NewFile&&) = delete;
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile();

  // Adds the text after what was written before; a failure is an I/O error.
  void Write(std::string_view text);
  // Makes the written text the file of that name, synced with its folder; a failure is an
  // I/O error and leaves the old file. Nothing can be written after it.
  void Commit();

 private:
  friend class Files;

  // A piece of a file as it is read: bytes, or a run of zero bytes that the file system keeps as a
  // hole (a sparse file), given only by its length so that passing over it costs nothing.
  struct FilePiece {
    std::string_view bytes;
    uint64_t zeros = 0;
  };
  // Takes one piece; false stops the reading.
  using PieceTaker = std::function<bool(const FilePiece&)>;
  NewFile(const Files& files, std::string name, Settling settling);
  void Discard();

  const Files* files_;
  std::string name_;            // as the program names the file, for error reports
  std::filesystem::path path_;  // the entry the file takes
  std::string temp_;            // the temporary file, while it is not yet renamed
  int fd_ = -1;                 // a descriptor of the C library (on Windows one over the file's handle)
  bool inPlace_ = false;        // the folder takes no new file: the text waits in memory
  std::string held_;
  Settling settling_;
};

class Files {
 public:
  explicit Files(std::filesystem::path directory = ".");
  ~Files();
  Files(Files&& other) noexcept;
  Files& operator=(Files&& other) noexcept;
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;

  const std::filesystem::path& directory() const { return directory_; }

  // The name as it is on disk when a file or directory of that name exists (any case).
  std::optional<std::string> Resolve(std::string_view name) const;
  // True when the name is a plain file here that can be opened for reading and writing and
  // is not marked read-only.
  bool OpenableForReadWrite(std::string_view name) const;
  // A name that can stand for a file of this directory: not empty, no path separator,
  // no wildcard characters; on Windows none of its reserved device names (CON, PRN, AUX, NUL,
  // COM1-COM9, LPT1-LPT9, with any extension) either, save the printer file.
  static bool IsPlainName(std::string_view name);

  // Every read below first finishes a rewrite in place of the file that was stopped part-way
  // (from its safety copy; see ReplaceSafely), whichever name or link reaches the file, and
  // waits for one in progress in another copy of the program; a file whose rewrite cannot be
  // settled is not read.
  //
  // The whole content of a file; nullopt when it cannot be read.
  std::optional<std::string> TryRead(std::string_view name) const;
  // The whole content; an unreadable file is an I/O error.
  std::string Read(std::string_view name) const;
  // The content piece by piece from the first byte, through a fixed buffer: take(piece) for
  // each piece (64 KiB at most) until it returns false or the file ends. False when the file
  // cannot be read (what was taken before a failure stays taken).
  bool ReadPieces(std::string_view name, const std::function<bool(std::string_view)>& take) const;
  // The same, with the holes of a sparse file given as runs of zeros.
  bool ReadPieces(std::string_view name, const PieceTaker& take) const;

  // Starts one of the program's own files anew under the name (see NewFile); a failure to
  // start it is an I/O error.
  NewFile Create(std::string_view name, Settling settling = Settling::Lasting) const;
  // Appends to the file, creating it when missing, or writes to the character device the name
  // leads to (a printer reached through a link). A file that is not empty is written only when
  // it begins with `mustBeginWith` (a file of printouts begins with their heading), so a link
  // never leads the text into a results file or any other; never to the file this program
  // holds (Claim), whatever link leads there. Any failure is an I/O error.
  void Append(std::string_view name, std::string_view text, std::string_view mustBeginWith = {}) const;
  // True when both names lead to one file (through a link, or as two names of a hard-linked
  // file), in any case.
  bool SameFile(std::string_view a, std::string_view b) const;
  // True when a running copy of the program holds the file of that name (Claim).
  bool HeldByRunningCopy(std::string_view name) const;

  // Replaces the file's content so that a failure, a kill or a power cut at any point leaves
  // a whole file, the old content or the new:
  //  - the new content goes to a temporary file beside the file, is synced and renamed over
  //    it, and the folder is synced;
  //  - through a symbolic link, the file the link points to is the one replaced;
  //  - a file with more than one name (hard links), or one in a folder that refuses new files,
  //    is rewritten in place (from the first byte that changes, so an appended drawing is only
  //    added), kept whole by a safety copy: a synced record of what the file held and is to
  //    hold, kept in the safety folder under the file's device and inode numbers, so that every
  //    name and link of the file leads a reader to it. The file is locked against readers
  //    while it is rewritten. The copy is removed once the file is synced; a rewrite that fails
  //    is undone. A rewrite stopped part-way is finished before the file is next read, by any
  //    copy of the program through any name, or at the next start (TidyUp); one that failed and
  //    could not be undone is put back to the old content then, as the player was told the
  //    change failed, and nothing is written over the file before that. A file changed since
  //    in any other way is left alone. Without a safety folder the file is not rewritten.
  // False (the file as it was) when it cannot be done.
  bool ReplaceSafely(std::string_view name, std::string_view text) const;
  // The same; 0, or the errno value of the failure.
  int Replace(std::string_view name, std::string_view text) const;
  // Removes the file when it exists; returns false when it could not be removed.
  bool Remove(std::string_view name) const;
  // Creates an empty file where nothing of that name exists; false when it cannot.
  bool CreateEmpty(std::string_view name) const;
  // Creates a file with the text where nothing of that name exists (in any case), whole or not
  // at all: the text goes to a synced temporary file that takes the name only while the name
  // is free. 0, or the errno value of the failure (EEXIST when something has the name).
  // `go`, when given, is asked once the text is written, before the file takes the name: false
  // leaves nothing (ECANCELED).
  int CreateNew(std::string_view name, std::string_view text, const std::function<bool()>& go = {}) const;

  // Holds the file of that name for this program while it is the selected results file, with
  // an advisory lock that a second copy of the program on the same folder finds taken. The
  // claim follows the file through ReplaceSafely. False when another copy holds the file or it
  // cannot be opened; any earlier claim is given up either way.
  bool Claim(std::string_view name);
  // True when the claim is on the very file that now has that name (nothing has replaced it).
  bool HoldsClaim(std::string_view name) const;
  void ReleaseClaim() const;

  // Reads the claimed file of that name piece by piece, as ReadPieces does. A file of at most
  // `holdLimit` bytes is read whole and noted, so that ClaimedText can give it back and tell a
  // change; a larger one is only streamed (until take stops) and cannot be rewritten. False
  // when it cannot be read or the name no longer leads to the claimed file.
  bool ReadClaimed(std::string_view name, size_t holdLimit, const PieceTaker& take) const;
  // The content of the claimed file of that name when it is still what this program last read
  // (ReadClaimed) or wrote (ReplaceSafely); nullopt when the name no longer leads to the claimed
  // file, anything has changed its content since, or it was too large to be held.
  std::optional<std::string> ClaimedText(std::string_view name) const;
  // True when the last ReadClaimed found the file too large to be held.
  bool ClaimedTooLargeToHold() const { return claimTooLarge_; }

  // Done once at start: finishes or undoes a rewrite in place that was interrupted (from its
  // safety copy in the safety folder, or one an earlier version left beside the files) and
  // removes the temporary files this
  // program left when it was stopped during a save. Files in use by another running copy, and
  // every other program's files, stay.
  void TidyUp() const;
  // When the name is a symbolic link to a file in another folder: removes the stale temporary
  // files this program left beside that file.
  void TidyBeside(std::string_view name) const;

  // Where the safety copies go: by default the user's state folder ($XDG_STATE_HOME/quorvantixel,
  // else ~/.local/state/quorvantixel; on Windows %LOCALAPPDATA%\quorvantixel), made when first
  // needed. Empty: no such place.
  const std::filesystem::path& safetyFolder() const { return safetyFolder_; }
  void SetSafetyFolder(std::filesystem::path folder) { safetyFolder_ = std::move(folder); }

  // Names of this directory matching a wildcard pattern ("*" and "?" in name and extension,
  // without regard to case), in the order the directory lists them; the program's own
  // temporary files are not listed.
  std::vector<std::string> Search(std::string_view pattern) const;

  // The path a name stands for: the existing entry of that name in any case, else the name
  // in lower case.
  std::filesystem::path PathFor(std::string_view name) const;

  // Temporary files begin with this; the safety copy of a file rewritten in place is this
  // prefix and the file's device and inode numbers.
  static constexpr std::string_view kTemporaryPrefix = ".qvtmp";
  static constexpr std::string_view kSafetyCopyPrefix = ".qvsafe-";

 private:
  friend class NewFile;
  // 0 or the errno value of the failure.
  int ReplaceFile(std::string_view name, std::string_view text) const;
  bool IsClaimed(uint64_t device, uint64_t inode) const;
  // Rewrites the file at the path in place under a safety copy (see ReplaceSafely). 0 or the
  // errno value of the failure.
  int RewriteKept(const std::filesystem::path& path, std::string_view text) const;
  // Where the safety copy of the file with these numbers stands; empty without a safety folder.
  std::filesystem::path SafetyCopyPath(uint64_t device, uint64_t inode) const;
  // Opens a plain file for reading, locked against a rewrite in place while it is open, with an
  // unfinished rewrite of it settled first. 0 or the errno value of the failure (EBUSY: a
  // rewrite that goes on, or one that cannot be settled).
  int OpenForReading(const std::filesystem::path& path, int& fd) const;
  // Settles the safety copy of the open file, if it has one: the file is then opened anew for
  // writing (fd is replaced) and locked for the time it takes. 0 or the errno value.
  int SettleUnfinished(const std::filesystem::path& path, int& fd) const;
  // Drops the safety copy of a file that no name leads to any more.
  void ForgetSafetyCopy(uint64_t device, uint64_t inode) const;
  // Removes the stale temporaries of a folder and, when asked, settles its safety copies.
  void TidyFolder(const std::filesystem::path& folder, bool settleCopies) const;
  // Notes the text the claimed file now holds.
  void NoteClaimedText(std::string_view text) const;

  std::filesystem::path directory_;
  // The claim moves to the new file when a replace renames it over the claimed one, so it can
  // change under the const operations that write files.
  mutable int claimFd_ = -1;  // open and locked while a file is claimed
  mutable uint64_t claimDevice_ = 0;
  mutable uint64_t claimInode_ = 0;
  mutable bool claimTextKnown_ = false;  // the size and checksum of what the claimed file holds
  mutable size_t claimTextSize_ = 0;
  mutable uint64_t claimTextSum_ = 0;
  mutable bool claimTooLarge_ = false;
  std::filesystem::path safetyFolder_;
};

// Wildcard match of the original platform: name and extension matched separately, "*" takes
// the rest of its part, "?" one character (or none at the end of a part); no case.
bool WildcardMatch(std::string_view pattern, std::string_view name);

// What stands at a path (a link followed): nothing, a plain file, a folder, or something else
// (a FIFO, a device). A file's size comes with it, and with nothing the errno value of why
// (ENOENT when nothing is there). Any name is taken as a file's, on Windows too, where the
// printer file lpt1.prn is named like a device.
enum class EntryKind { None, File, Folder, Other };
EntryKind KindAt(const std::filesystem::path& path, uintmax_t* size = nullptr, int* error = nullptr);

// 0 when this user may read the file at the path, else the errno value of the refusal.
int ReadAccessError(const std::filesystem::path& path);

}  // namespace qv
