/*
 * Plays a scripted user and a make-believe machine. ParseKeyScript turns a script into groups of
 * bytes with a poll count each, RawKeys queues them, KeyPressed counts polls against the front
 * group and ReadKey eats it byte by byte. Time is only the number clock_, moved by Delay, and
 * Sound and NoSound measure tones on it.
 */
#include "platform/headless.h"

#include <array>
#include <cctype>
#include <utility>

#include "core/scan_codes.h"

namespace qv {

namespace {

struct NamedKey {
  std::string_view name;
  std::string_view bytes;
};

constexpr std::array<NamedKey, 5> kNamedKeys = {
    {{"Enter", "\r"}, {"Esc", "\x1b"}, {"Tab", "\t"}, {"Space", " "}, {"Backspace", "\b"}}};

struct ExtendedKey {
  std::string_view name;
  uint8_t scan;
};

constexpr std::array<ExtendedKey, 20> kExtendedKeys = {{
    {"Up", scan::Up},      {"Down", scan::Down},  {"Left", scan::Left}, {"Right", scan::Right},
    {"Home", scan::Home},  {"End", scan::End},    {"PgUp", scan::PgUp}, {"PgDn", scan::PgDn},
    {"Ins", scan::Insert}, {"Del", scan::Delete}, {"F1", scan::F1},     {"F2", scan::F2},
    {"F3", scan::F3},      {"F4", scan::F4},      {"F5", scan::F5},     {"F6", scan::F6},
    {"F7", scan::F7},      {"F8", scan::F8},      {"F9", scan::F9},     {"F10", scan::F10},
}};

// Tries the key names first, then the prefixed and quoted forms, then a single character. Extended
// keys become two bytes, 0 and the scan code, in the order ReadKey must deliver them.
std::string KeyBytes(std::string_view word) {
  for (const auto& k : kNamedKeys)
    if (k.name == word) return std::string(k.bytes);
  for (const auto& k : kExtendedKeys)
    if (k.name == word) return std::string{'\0', static_cast<char>(k.scan)};
  // Either case works: Ctrl+c and Ctrl+C both give 'C' - 'A' + 1 = 3.
  if (word.size() == 6 && word.substr(0, 5) == "Ctrl+" && std::isalpha(static_cast<unsigned char>(word[5])))
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(word[5])) - 'A' + 1));
  if (word.size() == 5 && word.substr(0, 4) == "Alt+") {
    if (const auto alt = AltScanCode(word[4])) return std::string{'\0', static_cast<char>(*alt)};
  }
  // The length test leaves a lone quote to the single-character case below.
  if (word.size() >= 2 && word.front() == '"' && word.back() == '"')
    return std::string(word.substr(1, word.size() - 2));
  if (word.size() == 1) return std::string(word);
  throw std::invalid_argument("unknown key in script: " + std::string(word));
}

}  // namespace

// A wait applies to the next key only: "wait:3 a b" gives a with 3 and b with 0. A wait with no
// key after it has no effect.
std::vector<std::pair<std::string, int>> ParseKeyScript(std::string_view script) {
  std::vector<std::pair<std::string, int>> out;
  int wait = 0;
  size_t i = 0;
  while (i < script.size()) {
    if (script[i] == ' ') {
      ++i;
      continue;
    }
    size_t end;
    if (script[i] == '"') {
      end = script.find('"', i + 1);
      // The closing quote ends the word even without a blank after it, so blanks inside quotes are
      // kept.
      end = end == std::string_view::npos ? script.size() : end + 1;
    } else {
      end = script.find(' ', i);
      if (end == std::string_view::npos) end = script.size();
    }
    const std::string_view word = script.substr(i, end - i);
    i = end;
    if (word.substr(0, 5) == "wait:") {
      wait = std::stoi(std::string(word.substr(5)));
      continue;
    }
    out.emplace_back(KeyBytes(word), wait);
    wait = 0;
  }
  return out;
}

void HeadlessPlatform::Keys(std::string_view script) {
  for (auto& [bytes, wait] : ParseKeyScript(script)) RawKeys(bytes, wait);
}

void HeadlessPlatform::RawKeys(std::string_view bytes, int afterPolls) {
  // An empty group must stay out of the queue, because ReadKey takes the first byte of the front
  // group unchecked.
  if (bytes.empty()) return;
  keys_.push_back({std::string(bytes), afterPolls});
}

size_t HeadlessPlatform::PendingKeyBytes() const {
  size_t n = 0;
  for (const auto& k : keys_) n += k.bytes.size();
  return n;
}

bool HeadlessPlatform::KeyPressed() {
  if (keys_.empty()) return false;
  // With afterPolls 2, two polls answer false and the third true.
  if (polls_ >= keys_.front().afterPolls) return true;
  ++polls_;
  return false;
}

uint8_t HeadlessPlatform::ReadKey() {
  if (keys_.empty()) throw ScriptExhausted();
  Pending& front = keys_.front();
  const auto byte = static_cast<uint8_t>(front.bytes.front());
  front.bytes.erase(0, 1);
  // The rest of a group is ready at once, so a scan code is not held back after its 0. ReadKey
  // itself ignores the wait, as a blocking read would.
  front.afterPolls = 0;
  if (front.bytes.empty()) {
    keys_.pop_front();
    polls_ = 0;
  }
  return byte;
}

void HeadlessPlatform::Sound(uint16_t hz) {
  // A tone is recorded only when it ends, so a new one first closes the one still sounding.
  if (sounding_) NoSound();
  sounding_ = true;
  hz_ = hz;
  soundStart_ = clock_;
}

void HeadlessPlatform::NoSound() {
  if (!sounding_) return;
  sounding_ = false;
  tones_.push_back({hz_, static_cast<int>(clock_ - soundStart_)});
}

void HeadlessPlatform::Delay(int ms) {
  if (ms > 0) clock_ += ms;
}

void HeadlessPlatform::Print(std::string_view text) {
  printed_ += text;
}

std::string HeadlessPlatform::Dump() const {
  std::string out;
  for (int r = 1; r <= TextScreen::kRows; ++r) {
    if (r < 10) out += ' ';
    out += std::to_string(r);
    out += '|';
    out += screen().Utf8Row(r);
    out += '\n';
  }
  return out;
}

}  // namespace qv
