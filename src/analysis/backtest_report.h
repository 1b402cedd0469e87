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

}  // namespace qv
