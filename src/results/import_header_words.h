#pragma once
// What the header of a published draw history names a column, when that is no number of the
// drawing: a bonus ball, a second pool, a multiplier, the ball set, money, the draw number, an
// extra game.

#include <optional>
#include <string>
#include <string_view>

namespace qv::imports {

enum class HeaderKind {
  Number,
  Bonus,
  SecondPool,
  Multiplier,
  BallSet,
  Money,
  DrawNumber,
  ExtraGame,
  Weekday,
  Deadline,  // the last day to claim a prize: a date, but not the drawing's
};

// The kind of a column by the words of its header; Number when no word names another. The
// words are known in English, French, German, Spanish, Italian, Dutch and Portuguese, with or
// without accents, in UTF-8 or Latin-1.
HeaderKind KindOfHeader(std::string_view name);

// Whether a header names the drawing's date ("Draw Date", "date_de_tirage", "Ziehungsdatum").
bool NamesDrawingDate(std::string_view name);

// A column that holds one of the drawings of a day, by its header: "Midday", "Evening",
// "Pick 3 Night", "Draw 2".
struct DrawingOfDay {
  int order = 0;     // the drawings of a day are held in this order: morning, midday, evening, night
  std::string rest;  // the header's other words: columns of one game have the same
};
std::optional<DrawingOfDay> DrawingOfHeader(std::string_view name);

// "a bonus number", "money or winners", ...
std::string_view KindName(HeaderKind kind);

// A bonus ball or a second pool: the numbers --bonus writes.
bool IsPoolKind(HeaderKind kind);

}  // namespace qv::imports
