#pragma once
#include <array>
#include <cstdint>

#include "screen/report_buffer.h"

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

// Discards the current wheel: the next "Wheel" builds it again.
inline void MarkWheelOutOfDate(WheelState& w, ReportBuffer& wheelReport) {
  w.wheelValid = false;
  w.firstShownWheelLine = 1;
  wheelReport.MarkForReload();
}

}  // namespace qv
