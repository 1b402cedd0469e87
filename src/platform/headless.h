#pragma once
// The headless platform for tests: scripted keys, a virtual clock, a record of every tone,
// captured printer output, and the screen read back as text rows and attributes.

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace qv {

struct ToneRecord {
  uint16_t hz;
  int ms;
  bool operator==(const ToneRecord&) const = default;
};

// Raised when the program waits for a key that the script does not hold.
class ScriptExhausted : public std::runtime_error {
 public:
  ScriptExhausted() : std::runtime_error("the key script has run out") {}
};

// A readable key script: words separated by blanks.
//   Enter Esc Tab Space Backspace Up Down Left Right Home End PgUp PgDn Ins Del F1..F10
//   Ctrl+A..Ctrl+Z, Alt+A..Alt+Z, a single character (a, 7, #), "text" for several characters,
//   wait:N (the next key arrives only after N waiting-key polls).
std::vector<std::pair<std::string, int>> ParseKeyScript(std::string_view script);

class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(Files files = Files("."), bool monochrome = false)
      : Platform(std::move(files)), monochrome_(monochrome) {}

  // Queues keys from a script (see ParseKeyScript).
  void Keys(std::string_view script);
  // Queues raw bytes, arriving after the given number of waiting-key polls.
  void RawKeys(std::string_view bytes, int afterPolls = 0);
  size_t PendingKeyBytes() const;

  uint8_t ReadKey() override;
  bool KeyPressed() override;
  void Sound(uint16_t hz) override;
  void NoSound() override;
  void Delay(int ms) override;
  void Print(std::string_view text) override;
  bool MonochromeDisplay() const override { return monochrome_; }

  const std::vector<ToneRecord>& tones() const { return tones_; }
  void ClearTones() { tones_.clear(); }
  const std::string& printed() const { return printed_; }
  long long clockMs() const { return clock_; }

  // The screen as 25 UTF-8 rows, trailing blanks removed, for failure messages.
  std::string Dump() const;

 private:
  struct Pending {
    std::string bytes;
    int afterPolls;
  };
  std::deque<Pending> keys_;
  int polls_ = 0;
  std::vector<ToneRecord> tones_;
  bool sounding_ = false;
  uint16_t hz_ = 0;
  long long soundStart_ = 0;
  long long clock_ = 0;
  std::string printed_;
  bool monochrome_;
};

}  // namespace qv
