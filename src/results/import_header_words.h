#pragma once
// What the header of a published draw history names a column, when that is no number of the
// drawing: a bonus ball, a second pool, a multiplier, the ball set, money, the draw number, an
// extra game.

#include <string_view>

namespace qv::imports {

enum class HeaderKind { Number, Bonus, SecondPool, Multiplier, BallSet, Money, DrawNumber, ExtraGame };

// The kind of a column by the words of its header; Number when no word names another.
HeaderKind KindOfHeader(std::string_view name);

// "a bonus number", "money or winners", ...
std::string_view KindName(HeaderKind kind);

// A bonus ball or a second pool: the numbers --bonus writes.
bool IsPoolKind(HeaderKind kind);

}  // namespace qv::imports
