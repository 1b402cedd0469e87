/*
 * Decides whether a terminal name stands for a terminal with cursor addressing by reading its
 * compiled description. TerminfoDirectories turns three environment values into an ordered search
 * list; TerminalCanAddressCursor walks such a list, loads each candidate file and takes the first
 * verdict DescriptionHasCursorAddress gives. A missing or malformed file gives no verdict and the
 * search goes on, so the answer is false only for "dumb" or for a description that passes the
 * checks and lacks the string.
 */
#include "platform/terminal_type.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace qv {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDumbTerminal = "dumb";
// Where the system keeps its descriptions.
constexpr std::string_view kSystemDirectories[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};

// Header of a compiled description: six little-endian 16-bit counts.
constexpr uint16_t kMagic16 = 0432;   // numbers of 16 bits
constexpr uint16_t kMagic32 = 01036;  // numbers of 32 bits
constexpr size_t kHeaderBytes = 12;
// The cursor-addressing string is the eleventh string capability.
constexpr size_t kCursorAddressIndex = 10;
// A string offset of 0xFFFF (absent) or 0xFFFE (cancelled) means no such string.
constexpr uint16_t kLastOffset = 0xFFFD;
constexpr size_t kLongestDescription = 1 << 20;

// Reads bytes at and at + 1 with no range check, so callers must know both exist. The uint8_t
// casts keep a byte of 0x80 or more from sign-extending into the other half; bytes 1A 01 give
// 0x011A, which is kMagic16.
uint16_t Short(std::string_view bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

void AddSystemDirectories(std::vector<fs::path>& directories) {
  for (std::string_view d : kSystemDirectories) directories.emplace_back(d);
}

std::optional<std::string> ReadSmallFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  bytes.resize(kLongestDescription);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

}  // namespace

std::vector<fs::path> TerminfoDirectories(const char* terminfo, const char* home, const char* terminfoDirs) {
  std::vector<fs::path> directories;
  if (terminfo && *terminfo) directories.emplace_back(terminfo);
  if (home && *home) directories.push_back(fs::path(home) / ".terminfo");
  if (terminfoDirs && *terminfoDirs) {
    const std::string_view list(terminfoDirs);
    size_t start = 0;
    for (;;) {
      const size_t colon = list.find(':', start);
      const std::string_view part =
          list.substr(start, colon == std::string_view::npos ? colon : colon - start);
      // "/a::/b" gives /a, the system directories, then /b; a leading or trailing colon also makes
      // an empty part.
      if (part.empty()) {
        AddSystemDirectories(directories);
      } else {
        directories.emplace_back(part);
      }
      if (colon == std::string_view::npos) break;
      start = colon + 1;
    }
  } else {
    AddSystemDirectories(directories);
  }
  return directories;
}

std::optional<bool> DescriptionHasCursorAddress(std::string_view compiled) {
  if (compiled.size() < kHeaderBytes) return std::nullopt;
  const uint16_t magic = Short(compiled, 0);
  if (magic != kMagic16 && magic != kMagic32) return std::nullopt;
  const size_t nameBytes = Short(compiled, 2);
  const size_t boolCount = Short(compiled, 4);
  const size_t numberCount = Short(compiled, 6);
  const size_t stringCount = Short(compiled, 8);
  const size_t tableBytes = Short(compiled, 10);
  // With 21 name bytes and 38 flags the sum is 71, so the numbers start at 72; 15 numbers of 16
  // bits then put the string offsets at 102.
  size_t at = kHeaderBytes + nameBytes + boolCount;
  if (at % 2 != 0) ++at;  // the numbers start on an even byte
  at += numberCount * (magic == kMagic32 ? 4 : 2);
  const size_t tableStart = at + stringCount * 2;
  // This test also guards the reads below: the whole offset table lies before tableStart, and
  // offset is compared with tableBytes before it is used. It comes before the count test so that a
  // cut-off file gives no verdict instead of false.
  if (tableStart + tableBytes > compiled.size()) return std::nullopt;
  if (stringCount <= kCursorAddressIndex) return false;
  const uint16_t offset = Short(compiled, at + kCursorAddressIndex * 2);
  return offset <= kLastOffset && offset < tableBytes && compiled[tableStart + offset] != '\0';
}

bool TerminalCanAddressCursor(const char* term, const std::vector<fs::path>& directories) {
  if (!term || !*term) return true;
  const std::string_view name(term);
  if (name == kDumbTerminal) return false;
  if (name.find('/') != std::string_view::npos) return true;  // no name a description is filed under
  char hex[3];
  // 'x' becomes "78". The unsigned cast keeps a byte above 0x7F at two digits, which with the
  // terminator just fill the buffer.
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(name[0]));
  for (const fs::path& directory : directories) {
    // Descriptions are filed under their first letter, on some systems under its hex code.
    for (const fs::path& file : {directory / std::string(1, name[0]) / name, directory / hex / name}) {
      const std::optional<std::string> bytes = ReadSmallFile(file);
      if (!bytes) continue;
      if (const std::optional<bool> verdict = DescriptionHasCursorAddress(*bytes)) return *verdict;
    }
  }
  return true;
}

}  // namespace qv
