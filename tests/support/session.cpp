/*
 * Gives each test its own temporary folder with a headless program in it, and turns what the
 * screen holds into text and assertion results. A folder for saved state is named in the
 * environment while the binary's static objects are set up, before a test body runs. Tests then
 * queue keys, run the program or a part of it, and read the cells back through the session; the
 * screen checks return a failure with the whole screen dumped instead of stopping the test
 * themselves.
 */
#include "support/session.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/files.h"
#include "shell/run_program.h"

namespace qv::test {

namespace fs = std::filesystem;

namespace {

// The test binary's own state folder, so that no safety copy of a test ever goes to the user's.
struct TestStateFolder {
  TestStateFolder() {
    // Only the name is made here, not the folder. Should nothing ever create it, the removal at
    // exit finds nothing and that is no error.
    path = fs::temp_directory_path() / ("qv-state-" + std::to_string(std::random_device{}()));
#ifdef _WIN32
    ::_putenv_s("LOCALAPPDATA", path.string().c_str());
#else
    ::setenv("XDG_STATE_HOME", path.c_str(), 1);
#endif
  }
  ~TestStateFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};
const TestStateFolder testStateFolder;

// The path the streams open: on Windows its "\\?\" form, so that a file named like a device
// (the printer file lpt1.prn) is the file.
fs::path StreamPath(const fs::path& path) {
#ifdef _WIN32
  // The file name is joined on after the folder is made absolute, because Windows would resolve a
  // bare device name to the device. This prefix also turns off the conversion of forward slashes,
  // hence make_preferred.
  return fs::path(L"\\\\?\\" +
                  (fs::absolute(path.parent_path()) / path.filename()).make_preferred().wstring());
#else
  return path;
#endif
}

}  // namespace

TempDir::TempDir() {
  std::random_device rd;
  for (;;) {
    // create_directory returns false for a folder that is already there, so a name in use leads to
    // another draw; other failures throw.
    path_ = fs::temp_directory_path() / ("qv-test-" + std::to_string(rd()));
    if (fs::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // A test may have taken rights away from the folder, which would block the removal. Errors go
  // into ec here and below, since a destructor must not throw.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  // The files go through the program's own calls first: the standard library would take a
  // file named like a device (lpt1.prn) for the device on Windows.
  std::vector<std::string> names;
  // The names are gathered first, so that no file is removed while the folder is still being
  // iterated.
  for (const auto& entry : fs::directory_iterator(path_, ec))
    names.push_back(entry.path().filename().string());
  const Files files(path_);
  for (const std::string& name : names)
    if (KindAt(path_ / name) == EntryKind::File) files.Remove(name);
  fs::remove_all(path_, ec);
}

void TempDir::WriteFile(std::string_view name, std::string_view content) const {
  // Binary mode keeps "\r\n" and Ctrl-Z as given on Windows; an existing file is replaced.
  std::ofstream out(StreamPath(path_ / std::string(name)), std::ios::binary);
  out << content;
}

std::string TempDir::ReadFile(std::string_view name) const {
  std::ifstream in(StreamPath(path_ / std::string(name)), std::ios::binary);
  std::stringstream ss;
  // A file that can't be opened reads as an empty string, the same as an empty file; Exists tells
  // them apart.
  ss << in.rdbuf();
  return ss.str();
}

bool TempDir::Exists(std::string_view name) const {
  return KindAt(path_ / std::string(name)) != EntryKind::None;
}

// Members are built in the order of their declaration: the folder must exist before the platform
// takes its path, and it is removed last.
Session::Session(bool monochrome) : platform(Files(dir.path()), monochrome), prog(platform) {}

int Session::RunWholeProgram() {
  return RunProgram(platform);
}

std::string Session::Text(int row, int fromColumn, int toColumn) const {
  std::string out;
  for (int c = fromColumn; c <= toColumn; ++c)
    AppendUtf8(out, Cp437ToUnicode(platform.screen().cell(c, row).ch));
  return out;
}

::testing::AssertionResult ScreenRowsAre(const HeadlessPlatform& platform, int firstRow,
                                         const std::vector<std::string>& expected) {
  std::string diff;
  for (size_t i = 0; i < expected.size(); ++i) {
    const int row = firstRow + static_cast<int>(i);
    // Utf8Row drops trailing blanks, so the expected text must lose them too.
    std::string want = expected[i];
    while (!want.empty() && want.back() == ' ') want.pop_back();
    const std::string got = platform.screen().Utf8Row(row);
    if (got != want)
      diff += "row " + std::to_string(row) + "\n  want: [" + want + "]\n  got:  [" + got + "]\n";
  }
  if (diff.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << diff << "screen:\n" << platform.Dump();
}

std::string Session::EveryKeyBytes(std::string_view before) {
  std::string bytes;
  // Zero is left out because it introduces an extended key. The counters are ints, as a byte could
  // never pass 255 and end the loop. With nothing in `before` the result is 255 * 2 + 256 * 3 =
  // 1278 bytes.
  for (int k = 1; k <= 255; ++k) {
    bytes += before;
    bytes += static_cast<char>(k);
    bytes += '\r';
  }
  for (int scan = 0; scan <= 255; ++scan) {
    bytes += before;
    bytes += '\0';
    bytes += static_cast<char>(scan);
    bytes += '\r';
  }
  return bytes;
}

int Session::TimesHeard(ToneRecord tone) const {
  int times = 0;
  for (const ToneRecord& t : platform.tones())
    if (t == tone) ++times;
  return times;
}

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  // Text of blanks only, or none, has no first character to cut from.
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string_view ColourName(int colour) {
  static constexpr std::string_view kNames[16] = {
      "Black",    "Blue",      "Green",      "Cyan",      "Red",      "Magenta",      "Brown",  "LightGray",
      "DarkGray", "LightBlue", "LightGreen", "LightCyan", "LightRed", "LightMagenta", "Yellow", "White"};
  return kNames[colour & 0x0F];
}

namespace {

std::string InkText(int fg, int bg, bool blink) {
  std::string text = std::string(ColourName(fg)) + " on " + std::string(ColourName(bg));
  if (blink) text += ", blinking";
  return text;
}

}  // namespace

::testing::AssertionResult CellsHaveInk(const HeadlessPlatform& platform, int row, int fromColumn,
                                        int toColumn, Ink ink) {
  const int wantFg = static_cast<int>(ink.fg), wantBg = static_cast<int>(ink.bg);
  for (int c = fromColumn; c <= toColumn; ++c) {
    const uint8_t attr = platform.screen().cell(c, row).attr;
    // An attribute of 0x9F splits into foreground 15, background 1 and the blink bit: "White on
    // Blue, blinking". With three bits for the background, a wanted one above 7 never matches.
    const int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    const bool blink = (attr & 0x80) != 0;
    if (fg == wantFg && bg == wantBg && blink == ink.blink) continue;
    // Columns count from 1, so column 5 gets four blanks; the three printed before them match the
    // indent and bracket of the row above.
    std::string marker(static_cast<size_t>(c - 1), ' ');
    marker += '^';
    return ::testing::AssertionFailure()
           << "row " << row << ", columns " << fromColumn << ".." << toColumn << ": want "
           << InkText(wantFg, wantBg, ink.blink) << ", but column " << c << " is " << InkText(fg, bg, blink)
           << "\n  [" << platform.screen().Utf8Row(row) << "]\n   " << marker << "\nscreen:\n"
           << platform.Dump();
  }
  return ::testing::AssertionSuccess();
}

}  // namespace qv::test
