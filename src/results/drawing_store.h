#pragma once
// The one store of past drawings, filled from the results file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace qv {

inline constexpr int kMaxDrawings = 200;
inline constexpr int kDrawingSlots = 201;  // drawings 1..200 and the target slot
inline constexpr int kMaxPositions = 10;
// The longest name a results file may have, as the file screen takes it.
inline constexpr size_t kMaxResultsFileName = 12;

struct DrawingStore {
  std::string resultsFileName;  // at most 12 characters; empty: no file selected
  int16_t drawingCount = 0;     // 0..200
  uint8_t picksPerDrawing = 0;  // 0..10
  uint8_t largestNumber = 0;
  // dates[d] for drawings 0..202; drawings 1..201 are used, 0 and 202 stay empty.
  std::array<std::string, kDrawingSlots + 2> dates{};
  // numbers[p][d]: position p 1..10 of drawing d. Row 0, drawing 0 and drawing 202 are never
  // written and stay 0, so a method that looks one drawing past either end reads 0.
  std::array<std::array<uint8_t, kDrawingSlots + 2>, kMaxPositions + 1> numbers{};
  bool repeatsInDrawings = false;

  bool FileSelected() const { return !resultsFileName.empty(); }
  // The number at position p of drawing d; 0 for a drawing outside 1..201.
  uint8_t Number(int p, int d) const {
    return (d >= 1 && d <= kDrawingSlots && p >= 0 && p <= kMaxPositions) ? numbers[p][d] : 0;
  }
};

}  // namespace qv
