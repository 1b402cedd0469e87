#pragma once
#include <array>
#include <cstdint>

namespace qv {

inline constexpr int kWheelSlots = 18;

struct WheelParameters {
  std::array<uint8_t, kWheelSlots + 1> wheelNumbers{};  // slots 1..18, 0 = empty
  uint8_t picksPerTicket = 0;
  uint8_t guarantee = 0;
};

struct WheelState {
  bool wheelValid = false;
  // One more than the lines of the wheel report; a full wheel of 18 numbers has more lines
  // than a 16-bit signed count holds.
  int32_t wheelLineCount = 1;
  int32_t firstShownWheelLine = 1;
  bool wheelPaging = false;
  uint8_t wheelingMenuSelection = 1;
};

// The flag and view position of MarkWheelOutOfDate; Program's operation of the same name also
// marks the viewer's copy of the wheel report for reloading.
inline void MarkWheelOutOfDate(WheelState& w) {
  w.wheelValid = false;
  w.firstShownWheelLine = 1;
}

}  // namespace qv
