/*
 * Checks how compiled terminal descriptions are read: whether the cursor can be addressed, which
 * directories are searched, and which strings switch line drawing on and off. Description builds
 * such a file in memory, with PutShort writing its 16-bit values. Some tests hand those bytes
 * straight to the parsing functions; others write them below a temporary directory, so that the
 * lookup by terminal name runs over real files. String capabilities are known only by their
 * position, so the index constants here must agree with the terminfo order.
 */
#include "platform/terminal_type.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <string>

namespace qv {
namespace {

namespace fs = std::filesystem;

// Octal, as terminfo writes them. The second one marks a description whose numbers take 32 bits
// instead of 16.
constexpr uint16_t kMagic16 = 0432, kMagic32 = 01036;
// As signed 16-bit values these are -1 and -2, so neither can be mistaken for an offset into the
// string table.
constexpr uint16_t kAbsent = 0xFFFF, kCancelled = 0xFFFE;
// Counted from zero, so a description needs at least 11 strings to hold it.
constexpr size_t kCup = 10;

// Low byte first whatever the host's byte order: 0432, which is 0x011A, goes out as 0x1A 0x01.
void PutShort(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

// A compiled description with stringCount string capabilities; those in strings have a value,
// those in offsets the offset given, the rest are absent. The names and the three flags take an
// odd number of bytes, so the numbers follow a padding byte.
std::string Description(uint16_t magic, size_t stringCount, const std::map<size_t, std::string>& strings,
                        const std::map<size_t, uint16_t>& offsets = {}) {
  const std::string names = "qv|a test terminal";
  std::string table;
  std::string offsetBytes;
  for (size_t i = 0; i < stringCount; ++i) {
    // An index found in both maps takes its value from strings, and its entry in offsets is not
    // used.
    if (auto s = strings.find(i); s != strings.end()) {
      // The offset is taken before the string is appended, so it points at the string's first
      // byte. With "\a" at index 1 and a second string at index 10, the offsets are 0 and 2, as
      // the bell and its NUL take two bytes.
      PutShort(offsetBytes, static_cast<uint16_t>(table.size()));
      table += s->second;
      table += '\0';
    } else if (auto o = offsets.find(i); o != offsets.end()) {
      PutShort(offsetBytes, o->second);
    } else {
      PutShort(offsetBytes, kAbsent);
    }
  }
  std::string out;
  PutShort(out, magic);
  // The size counts the NUL that ends the names.
  PutShort(out, static_cast<uint16_t>(names.size() + 1));
  PutShort(out, 3);  // flags
  PutShort(out, 2);  // numbers
  PutShort(out, static_cast<uint16_t>(stringCount));
  PutShort(out, static_cast<uint16_t>(table.size()));
  out += names;
  out += '\0';
  // The length is given because the middle flag is a zero byte, which would otherwise end the
  // string after one flag.
  out += std::string("\1\0\1", 3);
  // The numbers have to start at an even offset, so a byte goes in only when the flags end at an
  // odd one.
  if (out.size() % 2 != 0) out += '\0';
  // Two numbers: 80 columns and 24 lines.
  for (uint16_t n : {80, 24}) {
    PutShort(out, n);
    // The high half of a 32-bit number, which follows the low half.
    if (magic == kMagic32) PutShort(out, 0);
  }
  return out + offsetBytes + table;
}

TEST(TerminalDescription, CursorAddressingIsTheEleventhString) {
  const std::map<size_t, std::string> bellOnly = {{1, "\a"}};
  const std::map<size_t, std::string> withCup = {{1, "\a"}, {kCup, "\x1b[%i%p1%d;%p2%dH"}};
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<bool> verdict;
  };
  // The verdict has three states: false is a readable description without the string, nullopt is
  // bytes that are no whole description. The cut at 40 bytes falls after the header (12), names
  // (19), flags (3) and numbers (4), leaving 2 of the 80 bytes of string offsets.
  const Case cases[] = {
      {"cursor addressing", Description(kMagic16, 40, withCup), true},
      {"32-bit numbers", Description(kMagic32, 40, withCup), true},
      {"no cursor addressing", Description(kMagic16, 40, bellOnly), false},
      {"32-bit numbers, none", Description(kMagic32, 40, bellOnly), false},
      {"cancelled", Description(kMagic16, 40, bellOnly, {{kCup, kCancelled}}), false},
      {"fewer strings than that", Description(kMagic16, 10, bellOnly), false},
      {"the string just before it only", Description(kMagic16, 40, {{kCup - 1, "x"}}), false},
      {"an offset beyond the table", Description(kMagic16, 40, bellOnly, {{kCup, 500}}), false},
      {"another file", "#!/bin/sh\necho not a terminal description\n", std::nullopt},
      {"cut short", Description(kMagic16, 40, withCup).substr(0, 40), std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DescriptionHasCursorAddress(c.bytes), c.verdict) << c.what;
}

TEST(TerminalDescription, SearchOrderFromTheEnvironment) {
  const std::vector<fs::path> system = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
  auto with = [&](std::vector<fs::path> before, std::vector<fs::path> after = {}) {
    before.insert(before.end(), system.begin(), system.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
  };
  EXPECT_EQ(TerminfoDirectories(nullptr, nullptr, nullptr), system);
  EXPECT_EQ(TerminfoDirectories("/t", "/home/u", nullptr), with({"/t", "/home/u/.terminfo"}));
  // Empty values count as unset, and a list without an empty entry replaces the system
  // directories.
  EXPECT_EQ(TerminfoDirectories("", "", "/a"), (std::vector<fs::path>{"/a"}));
  // An empty entry in the list stands for the system directories, at that place in the order.
  EXPECT_EQ(TerminfoDirectories(nullptr, nullptr, "/a::/b"), with({"/a"}, {"/b"}));
  EXPECT_EQ(TerminfoDirectories(nullptr, "/h", ":/b"), with({"/h/.terminfo"}, {"/b"}));
}

TEST(TerminalDescription, TerminalsThatCannotMoveTheCursorAreKnownByNameOrDescription) {
  const fs::path dir = fs::temp_directory_path() / ("quorv_terminfo_" + std::to_string(::getpid()));
  auto put = [&](const fs::path& sub, const std::string& name, const std::string& bytes) {
    fs::create_directories(dir / sub);
    std::ofstream(dir / sub / name, std::ios::binary) << bytes;
  };
  const std::string full = Description(kMagic16, 40, {{kCup, "\x1b[%i%p1%d;%p2%dH"}});
  const std::string plain = Description(kMagic16, 40, {{1, "\a"}});
  put("q", "qvfull", full);
  put("q", "qvplain", plain);
  put("71", "qvhex", plain);  // filed under the hex code of its first letter
  put("g", "garbled", "not a description");
  fs::create_directories(dir / "d");
  put("d", "dumb", full);  // "dumb" is refused by its name whatever a description says
  const fs::path second = dir / "second";
  put("second/q", "qvfull", plain);  // a later directory does not count once one has it
  put("second/q", "qvlater", plain);

  struct Case {
    const char* term;
    bool canAddress;
  };
  // Only the name "dumb" or a readable description without the string gives false; an unreadable,
  // unknown or missing one counts as able.
  const Case cases[] = {
      {"dumb", false},   {"qvplain", false},  {"qvhex", false}, {"qvlater", false}, {"qvfull", true},
      {"garbled", true}, {"qvunknown", true}, {"", true},       {nullptr, true},    {"q/../q/qvplain", true},
  };
  // The first directory does not exist and has to be passed over without ending the search.
  const std::vector<fs::path> dirs = {dir / "missing", dir, second};
  for (const Case& c : cases)
    EXPECT_EQ(TerminalCanAddressCursor(c.term, dirs), c.canAddress) << (c.term ? c.term : "(no TERM)");
  EXPECT_FALSE(TerminalCanAddressCursor("dumb", {}));
  fs::remove_all(dir);
}

TEST(TerminalDescription, LineDrawingStringsWithoutTheirPadding) {
  constexpr size_t kSmacs = 25, kRmacs = 38, kAcsc = 146, kEnacs = 155;
  const std::string pairs = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<LineDrawingStrings> set;
  };
  // The delay marks are dropped and the rest of each string stays. Without a leave string or the
  // pairs the whole set comes back empty, while enable may be missing.
  const Case cases[] = {
      {"a VT100's set, shifted in and out, with the delay it asks for",
       Description(kMagic16, 160,
                   {{kCup, "x"},
                    {kSmacs, "^N$<2>"},
                    {kRmacs, "\x0f$<2*/>"},
                    {kAcsc, pairs},
                    {kEnacs, "\x1b(B\x1b)0"}}),
       LineDrawingStrings{"^N", "\x0f", "\x1b(B\x1b)0", pairs}},
      {"no enacs", Description(kMagic32, 160, {{kSmacs, "\x1b(0"}, {kRmacs, "\x1b(B"}, {kAcsc, "qq"}}),
       LineDrawingStrings{"\x1b(0", "\x1b(B", "", "qq"}},
      {"no way back to the normal set", Description(kMagic16, 160, {{kSmacs, "\x0e"}, {kAcsc, pairs}}),
       LineDrawingStrings{}},
      {"nothing drawn", Description(kMagic16, 160, {{kSmacs, "\x0e"}, {kRmacs, "\x0f"}}),
       LineDrawingStrings{}},
      {"fewer strings than acsc", Description(kMagic16, 100, {{kSmacs, "\x0e"}, {kRmacs, "\x0f"}}),
       LineDrawingStrings{}},
      {"another file", "not a terminal description", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<LineDrawingStrings> set = DescriptionLineDrawing(c.bytes);
    // Has to stop the test on a mismatch, since the lines below dereference both values.
    ASSERT_EQ(set.has_value(), c.set.has_value());
    if (!set) continue;
    EXPECT_EQ(set->enter, c.set->enter);
    EXPECT_EQ(set->leave, c.set->leave);
    EXPECT_EQ(set->enable, c.set->enable);
    EXPECT_EQ(set->pairs, c.set->pairs);
  }

  // Looked up by name as the cursor addressing is; a name with no description has no set.
  const fs::path dir = fs::temp_directory_path() / ("quorv_terminfo_set_" + std::to_string(::getpid()));
  fs::create_directories(dir / "q");
  std::ofstream(dir / "q" / "qvset", std::ios::binary)
      << Description(kMagic16, 160, {{kSmacs, "\x0e"}, {kRmacs, "\x0f"}, {kAcsc, "qqxx"}});
  EXPECT_EQ(TerminalLineDrawing("qvset", {dir}).pairs, "qqxx");
  EXPECT_EQ(TerminalLineDrawing("qvnone", {dir}).enter, "");
  EXPECT_EQ(TerminalLineDrawing(nullptr, {dir}).enter, "");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qv
