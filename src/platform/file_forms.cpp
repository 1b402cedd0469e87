/*
 * Pure functions over text: nothing here opens a file or keeps state between calls.
 * EncodeSafetyCopy and DecodeSafetyCopy are inverses that share the magic and Checksum, so a
 * change to the layout or the hash makes copies already on disk unreadable. WildcardMatch cuts
 * pattern and name into two parts and hands each pair to MatchPart, which compares through Lower
 * as SameNoCase does.
 */
#include "platform/file_forms.h"

#include <algorithm>
#include <cstdio>

#include "core/text_value.h"
#include "platform/files.h"

namespace qv {

namespace file_forms {

std::string LowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Lower(c);
  return out;
}

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

bool MatchPart(std::string_view pat, std::string_view name) {
  if (pat.empty()) return name.empty();
  if (pat[0] == '*') return true;  // takes the rest of its part; what follows it is ignored
  if (pat[0] == '?') {
    // One character, or none once the name part has ended.
    if (name.empty()) return MatchPart(pat.substr(1), name);
    return MatchPart(pat.substr(1), name.substr(1));
  }
  if (name.empty() || Lower(pat[0]) != Lower(name[0])) return false;
  return MatchPart(pat.substr(1), name.substr(1));
}

bool IsProgramTemporary(std::string_view name) {
  return name.starts_with(Files::kTemporaryPrefix) || name.starts_with(Files::kSafetyCopyPrefix);
}

bool IsHalfDone(std::string_view file, std::string_view a, std::string_view b) {
  if (file.size() < std::min(a.size(), b.size()) || file.size() > std::max(a.size(), b.size())) return false;
  for (size_t i = 0; i < file.size(); ++i) {
    // Past the end of the shorter text only the longer one can vouch for a byte. With a = "10 20"
    // and b = "10 35 7", "10 30" passes: its "3" comes from b and its last "0" from a.
    const bool fromA = i < a.size() && file[i] == a[i];
    const bool fromB = i < b.size() && file[i] == b[i];
    if (!fromA && !fromB) return false;
  }
  return true;
}

namespace {

constexpr std::string_view kSafetyCopyMagic = "QVSAFE 1 ";

}  // namespace

uint64_t Checksum(std::string_view text) {
  uint64_t h = 1469598103934665603ULL;  // FNV-1a
  for (const char c : text) {
    // Without the cast, bytes from 0x80 up would hash differently where char is signed.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  return h;
}

// "QVSAFE 1 <checksum of the rest>\n", then a line of the numbers, then the path and the two
// texts byte for byte.
std::string EncodeSafetyCopy(const SafetyCopy& c) {
  // The sizes go ahead of the texts, so these may hold spaces and newlines. Path "/a", before "x"
  // and after "yz" on device 5, inode 9, toNew set, give "5 9 1 2 1 2\n/axyz".
  const std::string body = std::to_string(c.device) + ' ' + std::to_string(c.inode) + ' ' +
                           (c.toNew ? '1' : '0') + ' ' + std::to_string(c.path.size()) + ' ' +
                           std::to_string(c.before.size()) + ' ' + std::to_string(c.after.size()) + '\n' +
                           c.path + c.before + c.after;
  return std::string(kSafetyCopyMagic) + std::to_string(Checksum(body)) + '\n' + body;
}

bool DecodeSafetyCopy(std::string_view text, SafetyCopy& c) {
  if (!text.starts_with(kSafetyCopyMagic)) return false;
  text.remove_prefix(kSafetyCopyMagic.size());
  const size_t headEnd = text.find('\n');
  if (headEnd == std::string_view::npos) return false;
  const std::string_view body = text.substr(headEnd + 1);
  // Compared as text, so only the exact decimal form EncodeSafetyCopy writes is accepted.
  if (std::string(text.substr(0, headEnd)) != std::to_string(Checksum(body))) return false;
  const size_t numbersEnd = body.find('\n');
  if (numbersEnd == std::string_view::npos) return false;
  const std::string numbers(body.substr(0, numbersEnd));
  unsigned long long device = 0, inode = 0, pathSize = 0, beforeSize = 0, afterSize = 0;
  int toNew = 0;
  if (std::sscanf(numbers.c_str(), "%llu %llu %d %llu %llu %llu", &device, &inode, &toNew, &pathSize,
                  &beforeSize, &afterSize) != 6)
    return false;
  const std::string_view rest = body.substr(numbersEnd + 1);
  if (rest.size() != pathSize + beforeSize + afterSize) return false;
  // c is filled only once every check has passed; a refused text leaves it untouched.
  c.device = device;
  c.inode = inode;
  c.toNew = toNew == 1;
  c.path = rest.substr(0, pathSize);
  c.before = rest.substr(pathSize, beforeSize);
  c.after = rest.substr(pathSize + beforeSize);
  return true;
}

// The dash keeps pairs apart: 1 and 23 give "1-23", 12 and 3 give "12-3".
std::string SafetyCopyName(uint64_t device, uint64_t inode) {
  return std::string(Files::kSafetyCopyPrefix) + std::to_string(device) + '-' + std::to_string(inode);
}

}  // namespace file_forms

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  // The pattern splits at its first dot, the name at its last: "*.LOT" matches "a.b.lot". A
  // pattern without a dot has an empty extension, so "*" does not match "wheel.lot".
  const size_t pdot = pattern.find('.');
  const std::string_view pname = pattern.substr(0, pdot);
  const std::string_view pext =
      pdot == std::string_view::npos ? std::string_view{} : pattern.substr(pdot + 1);
  const size_t ndot = name.rfind('.');
  // A leading dot starts no extension: ".lot" is all name.
  const std::string_view nname = ndot == std::string_view::npos || ndot == 0 ? name : name.substr(0, ndot);
  const std::string_view next =
      ndot == std::string_view::npos || ndot == 0 ? std::string_view{} : name.substr(ndot + 1);
  return file_forms::MatchPart(pname, nname) && file_forms::MatchPart(pext, next);
}

}  // namespace qv
