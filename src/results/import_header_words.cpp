#include "results/import_header_words.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "results/import_cells.h"

namespace qv::imports {

namespace {

struct HeaderWord {
  std::string_view word;
  bool whole;  // the whole word, or any part of the header's letters
  HeaderKind kind;
};

// Looked for in order: "Power Play" is a multiplier before it is a power ball.
constexpr HeaderWord kHeaderWords[] = {
    {"multiplier", false, HeaderKind::Multiplier},
    {"megaplier", false, HeaderKind::Multiplier},
    {"powerplay", false, HeaderKind::Multiplier},
    {"ballset", false, HeaderKind::BallSet},
    {"machine", false, HeaderKind::BallSet},
    {"set", true, HeaderKind::BallSet},
    {"drawnumber", false, HeaderKind::DrawNumber},
    {"drawno", false, HeaderKind::DrawNumber},
    {"drawnr", false, HeaderKind::DrawNumber},
    {"drawnum", false, HeaderKind::DrawNumber},
    {"drawid", false, HeaderKind::DrawNumber},
    {"id", true, HeaderKind::DrawNumber},
    {"cashball", false, HeaderKind::SecondPool},
    {"jackpot", false, HeaderKind::Money},
    {"prize", false, HeaderKind::Money},
    {"winner", false, HeaderKind::Money},
    {"sales", false, HeaderKind::Money},
    {"rollover", false, HeaderKind::Money},
    {"payout", false, HeaderKind::Money},
    {"amount", false, HeaderKind::Money},
    {"cash", false, HeaderKind::Money},
    {"estimated", false, HeaderKind::Money},
    {"bonus", false, HeaderKind::Bonus},
    {"supp", false, HeaderKind::Bonus},
    {"additional", false, HeaderKind::Bonus},
    {"power", false, HeaderKind::SecondPool},
    {"mega", false, HeaderKind::SecondPool},
    {"star", false, HeaderKind::SecondPool},
    {"lucky", false, HeaderKind::SecondPool},
    {"euronumber", false, HeaderKind::SecondPool},
    {"thunder", false, HeaderKind::SecondPool},
    {"fire", false, HeaderKind::SecondPool},
    {"wild", false, HeaderKind::SecondPool},
    {"red", true, HeaderKind::SecondPool},
    {"yellow", true, HeaderKind::SecondPool},
    {"pb", true, HeaderKind::SecondPool},
    {"mb", true, HeaderKind::SecondPool},
    {"extra", false, HeaderKind::ExtraGame},
    {"joker", false, HeaderKind::ExtraGame},
    {"kicker", false, HeaderKind::ExtraGame},
    {"raffle", false, HeaderKind::ExtraGame},
    {"plus", true, HeaderKind::ExtraGame},
    {"spiel", false, HeaderKind::ExtraGame},
    {"super", true, HeaderKind::SecondPool},
    {"zusatz", false, HeaderKind::Bonus},
    {"superzahl", false, HeaderKind::SecondPool},
};

}  // namespace

HeaderKind KindOfHeader(std::string_view name) {
  std::string letters;
  std::vector<std::string> words(1);
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (!IsLetter(c)) {
      if (!words.back().empty()) words.emplace_back();
      continue;
    }
    // DrawNumber, megaBall: a capital after a small letter starts a word.
    if (std::isupper(static_cast<unsigned char>(c)) && i > 0 &&
        std::islower(static_cast<unsigned char>(name[i - 1])))
      words.emplace_back();
    letters += Lower(c);
    words.back() += Lower(c);
  }
  for (const HeaderWord& w : kHeaderWords) {
    const bool found = w.whole ? std::find(words.begin(), words.end(), w.word) != words.end()
                               : letters.find(w.word) != std::string::npos;
    if (found) return w.kind;
  }
  return HeaderKind::Number;
}

std::string_view KindName(HeaderKind kind) {
  switch (kind) {
    case HeaderKind::Bonus: return "a bonus number";
    case HeaderKind::SecondPool: return "a second pool";
    case HeaderKind::Multiplier: return "a multiplier";
    case HeaderKind::BallSet: return "the ball set or the machine";
    case HeaderKind::Money: return "money or winners";
    case HeaderKind::DrawNumber: return "the draw number";
    case HeaderKind::ExtraGame: return "an extra game";
    case HeaderKind::Number: break;
  }
  return "a number";
}

bool IsPoolKind(HeaderKind kind) {
  return kind == HeaderKind::Bonus || kind == HeaderKind::SecondPool;
}

}  // namespace qv::imports
