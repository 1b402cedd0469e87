#pragma once
// The back test's result written out: as text for a player (sections, aligned, at most 80
// columns, every figure beside what it is compared with) and as one JSON object for scripts.

#include <string>

#include "analysis/backtest.h"

namespace qv {

inline constexpr int kBacktestTextWidth = 80;
inline constexpr int kListedMethods = 10;  // the text lists this many of the best-rated methods

std::string BacktestText(const BacktestResult& result);
std::string BacktestJson(const BacktestResult& result);

// A text broken into lines of at most `width` characters at its blanks, each line after the
// first indented as the first; every line ends with a line end.
std::string Wrapped(std::string_view text, size_t width, size_t indent = 0);

}  // namespace qv
