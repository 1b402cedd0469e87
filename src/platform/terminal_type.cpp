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
// The place of each string capability used here among a description's strings.
constexpr size_t kCursorAddressIndex = 10;       // cup
constexpr size_t kEnterLineDrawingIndex = 25;    // smacs
constexpr size_t kLeaveLineDrawingIndex = 38;    // rmacs
constexpr size_t kLineDrawingPairsIndex = 146;   // acsc
constexpr size_t kEnableLineDrawingIndex = 155;  // enacs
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

// The string capabilities of a compiled description: where its offsets and its table are.
struct StringTable {
  std::string_view compiled;
  size_t offsetsAt = 0, count = 0, tableAt = 0, tableBytes = 0;

  // The string at index i, nothing when the description does not have it.
  std::optional<std::string_view> At(size_t i) const {
    if (i >= count) return std::nullopt;
    const uint16_t offset = Short(compiled, offsetsAt + i * 2);
    if (offset > kLastOffset || offset >= tableBytes) return std::nullopt;
    const std::string_view rest = compiled.substr(tableAt + offset, tableBytes - offset);
    return rest.substr(0, rest.find('\0'));
  }
};

std::optional<StringTable> StringsOf(std::string_view compiled) {
  if (compiled.size() < kHeaderBytes) return std::nullopt;
  const uint16_t magic = Short(compiled, 0);
  if (magic != kMagic16 && magic != kMagic32) return std::nullopt;
  const size_t nameBytes = Short(compiled, 2);
  const size_t boolCount = Short(compiled, 4);
  const size_t numberCount = Short(compiled, 6);
  StringTable strings{compiled};
  strings.count = Short(compiled, 8);
  strings.tableBytes = Short(compiled, 10);
  size_t at = kHeaderBytes + nameBytes + boolCount;
  if (at % 2 != 0) ++at;  // the numbers start on an even byte
  at += numberCount * (magic == kMagic32 ? 4 : 2);
  strings.offsetsAt = at;
  strings.tableAt = at + strings.count * 2;
  if (strings.tableAt + strings.tableBytes > compiled.size()) return std::nullopt;
  return strings;
}

// A string as it is sent: the delays a description asks for ("$<5>", "$<2*/>") taken out.
std::string WithoutPadding(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '<') {
      const size_t end = text.find('>', i);
      if (end != std::string_view::npos) {
        i = end;
        continue;
      }
    }
    out += text[i];
  }
  return out;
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
  const std::optional<StringTable> strings = StringsOf(compiled);
  if (!strings) return std::nullopt;
  const std::optional<std::string_view> cup = strings->At(kCursorAddressIndex);
  return cup && !cup->empty();
}

std::optional<LineDrawingStrings> DescriptionLineDrawing(std::string_view compiled) {
  const std::optional<StringTable> strings = StringsOf(compiled);
  if (!strings) return std::nullopt;
  auto text = [&](size_t i) { return WithoutPadding(strings->At(i).value_or("")); };
  LineDrawingStrings set{text(kEnterLineDrawingIndex), text(kLeaveLineDrawingIndex),
                         text(kEnableLineDrawingIndex), text(kLineDrawingPairsIndex)};
  // A set that cannot be entered and left again, or draws nothing, is no set to use.
  if (set.enter.empty() || set.leave.empty() || set.pairs.size() < 2) return LineDrawingStrings{};
  return set;
}

namespace {

// The first description filed under the name that reads as one, by `read`.
template <typename Verdict>
std::optional<Verdict> FromDescription(std::string_view name, const std::vector<fs::path>& directories,
                                       std::optional<Verdict> (*read)(std::string_view)) {
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(name[0]));
  for (const fs::path& directory : directories) {
    // Descriptions are filed under their first letter, on some systems under its hex code.
    for (const fs::path& file : {directory / std::string(1, name[0]) / name, directory / hex / name}) {
      const std::optional<std::string> bytes = ReadSmallFile(file);
      if (!bytes) continue;
      if (std::optional<Verdict> verdict = read(*bytes)) return verdict;
    }
  }
  return std::nullopt;
}

// A name that descriptions can be filed under.
bool DescribableName(const char* term) {
  return term && *term && std::string_view(term).find('/') == std::string_view::npos;
}

}  // namespace

bool TerminalCanAddressCursor(const char* term, const std::vector<fs::path>& directories) {
  if (!term || !*term) return true;
  if (std::string_view(term) == kDumbTerminal) return false;
  if (!DescribableName(term)) return true;
  return FromDescription<bool>(term, directories, DescriptionHasCursorAddress).value_or(true);
}

LineDrawingStrings TerminalLineDrawing(const char* term, const std::vector<fs::path>& directories) {
  if (!DescribableName(term)) return {};
  return FromDescription<LineDrawingStrings>(term, directories, DescriptionLineDrawing)
      .value_or(LineDrawingStrings{});
}

}  // namespace qv
