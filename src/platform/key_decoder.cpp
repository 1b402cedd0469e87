#include "platform/key_decoder.h"

#include <array>
#include <string_view>

#include "core/scan_codes.h"
#include "platform/text_screen.h"

namespace qv {

namespace {

constexpr uint8_t kEsc = 27;
constexpr uint8_t kBreakByte = 3;  // Ctrl+C
constexpr size_t kMaxParams = 16;  // longer sequences are not keys

// The cursor keys and Home/End, by the final byte that CSI and SS3 forms share.
std::optional<uint8_t> CursorKey(uint8_t final) {
  switch (final) {
    case 'A': return scan::Up;
    case 'B': return scan::Down;
    case 'C': return scan::Right;
    case 'D': return scan::Left;
    case 'H': return scan::Home;
    case 'F': return scan::End;
    case 'P': return scan::F1;
    case 'Q': return scan::F1 + 1;
    case 'R': return scan::F1 + 2;
    case 'S': return scan::F1 + 3;
    default: return std::nullopt;
  }
}

// The keys of the "ESC [ n ~" form (VT220, Linux console, tmux, xterm, rxvt).
std::optional<uint8_t> TildeKey(int n) {
  switch (n) {
    case 1:
    case 7: return scan::Home;
    case 2: return scan::Insert;
    case 3: return scan::Delete;
    case 4:
    case 8: return scan::End;
    case 5: return scan::PgUp;
    case 6: return scan::PgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return static_cast<uint8_t>(scan::F1 + n - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return static_cast<uint8_t>(scan::F6 + n - 17);
    case 23: return scan::F11;
    case 24: return scan::F12;
    default: return std::nullopt;
  }
}

// The first number of a parameter string such as "1;5"; 0 when there is none.
int FirstParameter(const std::string& params) {
  int n = 0;
  for (char c : params) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    if (n > 1000) break;
  }
  return n;
}

}  // namespace

std::optional<uint8_t> Cp437HighByte(char32_t cp) {
  for (int b = 0x80; b <= 0xFF; ++b)
    if (Cp437ToUnicode(static_cast<uint8_t>(b)) == cp) return static_cast<uint8_t>(b);
  return std::nullopt;
}

void KeyDecoder::Emit(uint8_t byte) {
  if (bufferedKeys_ >= kBufferedKeys) {
    ++dropped_;
    return;
  }
  keys_.push_back(byte);
  ++bufferedKeys_;
}

void KeyDecoder::PutKey(uint8_t character, uint8_t scanCode) {
  if (character == 0) {
    EmitExtended(scanCode);
  } else {
    Emit(character);
  }
}

void KeyDecoder::EmitExtended(uint8_t scanCode) {
  if (bufferedKeys_ >= kBufferedKeys) {
    ++dropped_;
    return;
  }
  keys_.push_back(0);
  keys_.push_back(scanCode);
  ++bufferedKeys_;
}

uint8_t KeyDecoder::NextKey() {
  const uint8_t k = keys_.front();
  keys_.pop_front();
  // The 0 of an extended key is only its first half; no ordinary key is 0.
  if (k != 0) --bufferedKeys_;
  return k;
}

int KeyDecoder::TakeDropped() {
  const int n = dropped_;
  dropped_ = 0;
  return n;
}

int KeyDecoder::TakeBreaks() {
  const int n = breaks_;
  breaks_ = 0;
  return n;
}

std::optional<int64_t> KeyDecoder::Deadline() const {
  if (state_ == State::kGround) return std::nullopt;
  return startedMs_ + kEscTimeoutMs;
}

void KeyDecoder::Settle(int64_t nowMs) {
  if (state_ == State::kGround || nowMs - startedMs_ < kEscTimeoutMs) return;
  if (state_ == State::kEscape) {
    Emit(kEsc);
  } else if (state_ == State::kSs3 && params_.empty()) {
    EmitExtended(*AltScanCode('O'));  // Esc and O with nothing after: Alt+O
  }
  // Anything else left unfinished is not a key.
  state_ = State::kGround;
  params_.clear();
}

void KeyDecoder::Feed(uint8_t byte, int64_t nowMs) {
  Settle(nowMs);
  switch (state_) {
    case State::kGround: Ground(byte, nowMs); return;

    case State::kEscape:
      startedMs_ = nowMs;
      if (byte == '[') {
        state_ = State::kCsi;
        params_.clear();
      } else if (byte == 'O') {
        state_ = State::kSs3;
        params_.clear();
      } else if (byte == kEsc) {
        Emit(kEsc);  // the first Esc was a key of its own; the second may start a sequence
      } else if (auto alt = AltScanCode(static_cast<char>(byte))) {
        EmitExtended(*alt);
        state_ = State::kGround;
      } else {
        Emit(kEsc);
        state_ = State::kGround;
        Ground(byte, nowMs);
      }
      return;

    case State::kCsi:
      startedMs_ = nowMs;  // a sequence in progress waits from its latest byte
      if (params_.empty() && byte == '[') {
        state_ = State::kLinuxFunction;
      } else if (byte >= 0x20 && byte <= 0x3F) {
        params_ += static_cast<char>(byte);
        if (params_.size() > kMaxParams) {
          state_ = State::kGround;
          params_.clear();
        }
      } else if (byte >= 0x40 && byte <= 0x7E) {
        state_ = State::kGround;
        FinishCsi(byte);
        params_.clear();
      } else {
        state_ = State::kGround;
        params_.clear();
        Ground(byte, nowMs);
      }
      return;

    case State::kLinuxFunction:
      state_ = State::kGround;
      if (byte >= 'A' && byte <= 'E') EmitExtended(static_cast<uint8_t>(scan::F1 + byte - 'A'));
      return;

    case State::kSs3:
      startedMs_ = nowMs;
      if (byte >= 0x20 && byte <= 0x3F && params_.size() < kMaxParams) {
        params_ += static_cast<char>(byte);
      } else if (byte >= 0x40 && byte <= 0x7E) {
        state_ = State::kGround;
        FinishSs3(byte);
        params_.clear();
      } else {
        state_ = State::kGround;
        params_.clear();
        Ground(byte, nowMs);
      }
      return;

    case State::kUtf8:
      startedMs_ = nowMs;
      if ((byte & 0xC0) == 0x80) {
        codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
        if (--utf8Missing_ == 0) {
          state_ = State::kGround;
          FinishUtf8();
        }
      } else {
        state_ = State::kGround;  // a broken character is dropped
        Ground(byte, nowMs);
      }
      return;
  }
}

void KeyDecoder::Ground(uint8_t byte, int64_t nowMs) {
  if (byte == 0) return;  // Ctrl+Space: a zero byte would read as the start of an extended key
  if (byte == kBreakByte) {
    ++breaks_;
    return;
  }
  if (byte == kEsc) {
    state_ = State::kEscape;
    startedMs_ = nowMs;
    return;
  }
  if (byte == 127) {
    Emit(8);  // the Backspace key of most terminals sends DEL
    return;
  }
  if (byte < 0x80) {
    Emit(byte);
    return;
  }
  int missing = 0;
  if (byte >= 0xC2 && byte <= 0xDF) {
    missing = 1;
    codePoint_ = byte & 0x1F;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    missing = 2;
    codePoint_ = byte & 0x0F;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    missing = 3;
    codePoint_ = byte & 0x07;
  } else {
    return;  // not the start of a UTF-8 character
  }
  utf8Missing_ = missing;
  state_ = State::kUtf8;
  startedMs_ = nowMs;
}

void KeyDecoder::FinishCsi(uint8_t final) {
  if (final == '~') {
    if (auto key = TildeKey(FirstParameter(params_))) EmitExtended(*key);
    return;
  }
  if (final == 'Z') {
    EmitExtended(scan::ShiftTab);
    return;
  }
  if (auto key = CursorKey(final)) EmitExtended(*key);
}

void KeyDecoder::FinishSs3(uint8_t final) {
  if (final == 'M') {
    Emit(13);  // Enter on the numeric keypad in application mode
    return;
  }
  if (auto key = CursorKey(final)) EmitExtended(*key);
}

void KeyDecoder::FinishUtf8() {
  if (auto byte = Cp437HighByte(codePoint_)) Emit(*byte);
}

}  // namespace qv
