#pragma once
// What the files of every system have in common: names compared without case, the program's own
// temporary names, and the bytes of a rewrite in place's safety copy, which are the same on every
// system so that a copy is read back wherever it was written.
#include <cstdint>
#include <string>
#include <string_view>

namespace qv::file_forms {

std::string LowerCase(std::string_view s);
bool SameNoCase(std::string_view a, std::string_view b);
// One dot-separated part of a name against one part of a wildcard pattern (* and ?).
bool MatchPart(std::string_view pat, std::string_view name);
// A temporary file or safety copy the program itself leaves while it writes.
bool IsProgramTemporary(std::string_view name);

// True when a file's content is a rewrite from `a` to `b` (or back) stopped part-way: every byte
// is the one of `a` or of `b` at its position, and the length lies between theirs. Both whole
// texts count.
bool IsHalfDone(std::string_view file, std::string_view a, std::string_view b);

// The safety copy of a rewrite in place: which file (by device and inode, or volume and index),
// what it held before, what it is to hold, and which of the two a rewrite stopped part-way is to
// be finished to (the new text while the rewrite runs; the old one after a failed rewrite that
// could not be undone, as the player was told the change failed).
struct SafetyCopy {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool toNew = true;
  std::string path;  // the file rewritten, absolute
  std::string before;
  std::string after;
};

// FNV-1a of a text: the check of a safety copy and of what a claim saw.
uint64_t Checksum(std::string_view text);
std::string EncodeSafetyCopy(const SafetyCopy& c);
bool DecodeSafetyCopy(std::string_view text, SafetyCopy& c);
std::string SafetyCopyName(uint64_t device, uint64_t inode);

}  // namespace qv::file_forms
