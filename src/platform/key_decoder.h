#pragma once
// Turns the bytes a terminal sends for its keys into the keyboard codes of the original
// machine: one byte per ordinary key, 0 and the scan code for an extended key.
// Pure: the result depends only on the bytes and on the times at which they arrived, so a
// lone Esc is told from the start of an escape sequence by the pause after it.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace qv {

class KeyDecoder {
 public:
  // An Esc followed by nothing for this long is the Esc key itself; a sequence or character
  // that stops for this long is dropped.
  static constexpr int64_t kEscTimeoutMs = 40;
  // Keys waiting to be read, at most: the keyboard buffer of the original machine held 15.
  // A key that arrives while they are waiting is dropped, so a flood of keys or a stuck key
  // is over as soon as it stops.
  static constexpr int kBufferedKeys = 15;

  // Takes one byte read from the terminal at the given time (milliseconds, any steady origin).
  void Feed(uint8_t byte, int64_t nowMs);
  // Takes a key that arrived already decoded (a console that reports key presses): a
  // character, or 0 and the scan code of an extended key; it waits in the same buffer.
  void PutKey(uint8_t character, uint8_t scanCode);
  // Takes a press of the break key that arrived as a key press.
  void PutBreak() { ++breaks_; }
  // Lets time pass without input: an Esc or a partial sequence older than the timeout is
  // settled (a lone Esc becomes the Esc key, an unfinished sequence is dropped).
  void Settle(int64_t nowMs);
  // The time by which Settle must be called because something is waiting for the timeout.
  std::optional<int64_t> Deadline() const;

  bool HasKey() const { return !keys_.empty(); }
  uint8_t NextKey();
  // Number of break-key presses (Ctrl+C) seen since the last call; they are not keys.
  int TakeBreaks();
  // Number of keys dropped because the buffer was full, since the last call.
  int TakeDropped();

 private:
  enum class State { kGround, kEscape, kCsi, kLinuxFunction, kSs3, kUtf8 };

  void Ground(uint8_t byte, int64_t nowMs);
  void Emit(uint8_t byte);
  void EmitExtended(uint8_t scanCode);
  void FinishCsi(uint8_t final);
  void FinishSs3(uint8_t final);
  void FinishUtf8();

  State state_ = State::kGround;
  int64_t startedMs_ = 0;  // when the latest byte of a pending Esc, sequence or character arrived
  std::string params_;     // parameter bytes of a pending sequence
  char32_t codePoint_ = 0;
  int utf8Missing_ = 0;
  std::deque<uint8_t> keys_;  // an extended key takes two bytes: 0 and its scan code
  int bufferedKeys_ = 0;
  int breaks_ = 0;
  int dropped_ = 0;
};

// The code page 437 byte (128..255) of a code point, or nullopt when it has none there.
std::optional<uint8_t> Cp437HighByte(char32_t cp);

}  // namespace qv
