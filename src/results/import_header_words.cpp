#include "results/import_header_words.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "results/import_cells.h"

namespace qv::imports {

namespace {

struct HeaderWord {
  std::string_view word;
  bool whole;  // whole words ("super 6": words one after the other), or any part of the header's letters
  HeaderKind kind;
};

// Looked for in order: "Power Play" is a multiplier before it is a power ball, "Zusatzzahl" a
// bonus before "Zahl" is a number, "numéro chance" a second pool before "numéro" is a number,
// "Gewinnzahlen" (the winning numbers) a number before "Gewinn" is money.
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
    {"super 6", true, HeaderKind::ExtraGame},
    {"super", true, HeaderKind::SecondPool},
    {"zusatz", false, HeaderKind::Bonus},
    {"superzahl", false, HeaderKind::SecondPool},
    {"weekday", false, HeaderKind::Weekday},
    {"dayofweek", false, HeaderKind::Weekday},
    {"deadline", false, HeaderKind::Deadline},
    {"claim", false, HeaderKind::Deadline},
    {"expir", false, HeaderKind::Deadline},
    // French
    {"numerodetirage", false, HeaderKind::DrawNumber},
    {"etoile", false, HeaderKind::SecondPool},
    {"chance", false, HeaderKind::SecondPool},
    {"complementa", false, HeaderKind::Bonus},  // also Spanish complementario
    {"forclusion", false, HeaderKind::Deadline},
    {"jour", false, HeaderKind::Weekday},
    // Spanish and Portuguese
    {"estrel", false, HeaderKind::SecondPool},  // estrella, estrela
    {"reintegro", false, HeaderKind::SecondPool},
    {"caducidad", false, HeaderKind::Deadline},
    {"sorteo", false, HeaderKind::DrawNumber},
    {"sorteio", false, HeaderKind::DrawNumber},
    // Italian
    {"jolly", false, HeaderKind::Bonus},
    {"numero oro", true, HeaderKind::ExtraGame},
    {"scadenza", false, HeaderKind::Deadline},
    {"concorso", false, HeaderKind::DrawNumber},
    {"estrazione", false, HeaderKind::DrawNumber},
    // Dutch and German
    {"sterren", false, HeaderKind::SecondPool},
    {"trekking", false, HeaderKind::DrawNumber},
    {"wochentag", false, HeaderKind::Weekday},
    {"verfall", false, HeaderKind::Deadline},
    {"ziehung", false, HeaderKind::DrawNumber},
    {"anzahl", false, HeaderKind::Money},  // the count of winners, before "zahl"
    // The words for a number of the drawing, before the money words that may stand beside
    // them ("boules gagnantes", "Gewinnzahlen").
    {"boule", false, HeaderKind::Number},
    {"numero", false, HeaderKind::Number},
    {"zahl", false, HeaderKind::Number},
    {"bola", true, HeaderKind::Number},
    {"getal", false, HeaderKind::Number},
    // Money and winners
    {"rapport", false, HeaderKind::Money},
    {"gain", false, HeaderKind::Money},
    {"gagnant", false, HeaderKind::Money},
    {"montant", false, HeaderKind::Money},
    {"gewinn", false, HeaderKind::Money},
    {"quote", false, HeaderKind::Money},
    {"premio", false, HeaderKind::Money},  // also Portuguese prémio
    {"acertantes", false, HeaderKind::Money},
    {"bote", true, HeaderKind::Money},
    {"vincit", false, HeaderKind::Money},  // vincita, vincitori
    {"quota", false, HeaderKind::Money},
    {"prijs", false, HeaderKind::Money},
    {"winnaar", false, HeaderKind::Money},
    {"vencedor", false, HeaderKind::Money},
};

// The words that name the drawing's own date among other dates of a line.
constexpr std::string_view kDrawingDateWords[] = {"draw",    "tirage",     "ziehung",  "sorteo",
                                                  "sorteio", "estrazione", "trekking", "concorso"};

// The letters a character of Latin-1 (0xC0..0xFF) stands for without its accent; a blank for
// the two signs among them.
constexpr std::string_view kUnaccented[64] = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I",  "I",
    "D", "N", "O", "O", "O", "O", "O",  " ", "O", "U", "U", "U", "U", "Y", "TH", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  " ", "o", "u", "u", "u", "u", "y", "th", "y"};

// The header with its accented letters, in UTF-8 or in Latin-1, as the letters without the
// accent (étoile, \xE9toile: etoile); any other character that is no ASCII letter or digit
// becomes a blank.
std::string Unaccented(std::string_view name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto u = static_cast<unsigned char>(name[i]);
    const auto next = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0;
    if (u < 0x80) {
      out += std::isalnum(u) != 0 ? name[i] : ' ';
    } else if (u == 0xC3 && next >= 0x80 && next <= 0xBF) {
      out += kUnaccented[next - 0x80];
      ++i;
    } else if (u == 0xC5 && (next == 0x92 || next == 0x93)) {
      out += next == 0x92 ? "OE" : "oe";
      ++i;
    } else if (u >= 0xC2 && u <= 0xDF && next >= 0x80 && next <= 0xBF) {
      out += ' ';  // another character of two bytes in UTF-8
      ++i;
    } else if (u >= 0xC0) {
      out += kUnaccented[u - 0xC0];
    } else {
      out += ' ';
    }
  }
  return out;
}

// The words of a header in small letters: letters and digits apart ("Ball1": ball 1), a
// capital after a small letter starting a word ("DrawNumber": draw number).
std::vector<std::string> HeaderWords(std::string_view name) {
  const std::string plain = Unaccented(name);
  std::vector<std::string> words(1);
  for (size_t i = 0; i < plain.size(); ++i) {
    const auto c = static_cast<unsigned char>(plain[i]);
    if (std::isalnum(c) == 0) {
      if (!words.back().empty()) words.emplace_back();
      continue;
    }
    if (i > 0 && !words.back().empty()) {
      const auto before = static_cast<unsigned char>(plain[i - 1]);
      const bool camel = std::isupper(c) != 0 && std::islower(before) != 0;
      const bool kindChange = (std::isdigit(c) != 0) != (std::isdigit(before) != 0);
      if (camel || kindChange) words.emplace_back();
    }
    words.back() += Lower(static_cast<char>(c));
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

// Whether a header holds w: in its letters (the words without their digits, run together)
// anywhere, or as whole words in a row in its words with a blank on either side.
bool Holds(const std::string& letters, const std::string& spaced, const HeaderWord& w) {
  if (!w.whole) return letters.find(w.word) != std::string::npos;
  for (size_t at = spaced.find(w.word); at != std::string::npos; at = spaced.find(w.word, at + 1))
    if (spaced[at - 1] == ' ' && spaced[at + w.word.size()] == ' ') return true;
  return false;
}

}  // namespace

HeaderKind KindOfHeader(std::string_view name) {
  const std::vector<std::string> words = HeaderWords(name);
  std::string letters, spaced = " ";
  for (const std::string& word : words) {
    if (!IsDigit(word.front())) letters += word;
    spaced += word;
    spaced += ' ';
  }
  for (const HeaderWord& w : kHeaderWords)
    if (Holds(letters, spaced, w)) return w.kind;
  return HeaderKind::Number;
}

bool NamesDrawingDate(std::string_view name) {
  std::string letters;
  for (const std::string& word : HeaderWords(name)) letters += word;
  return std::any_of(std::begin(kDrawingDateWords), std::end(kDrawingDateWords),
                     [&](std::string_view w) { return letters.find(w) != std::string::npos; });
}

std::optional<DrawingOfDay> DrawingOfHeader(std::string_view name) {
  // The times of day in the order the drawings of a day are held.
  static constexpr std::pair<std::string_view, int> kTimes[] = {
      {"morning", 1}, {"midday", 2}, {"noon", 2},  {"day", 2}, {"afternoon", 3},
      {"evening", 4}, {"eve", 4},    {"night", 5}, {"late", 6}};
  const std::vector<std::string> words = HeaderWords(name);
  DrawingOfDay found;
  bool named = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    int order = 0;
    for (const auto& [time, rank] : kTimes)
      if (w == time) order = rank;
    // mid-day, mid day
    if (w == "mid" && i + 1 < words.size() && words[i + 1] == "day") {
      order = 2;
      ++i;
    }
    // draw 1, drawing 2, 1st draw
    const bool drawWord = w == "draw" || w == "drawing";
    if (order == 0 && drawWord && i + 1 < words.size() && IsDigits(words[i + 1])) {
      order = 10 + DigitsValue(words[i + 1]);
      ++i;
    } else if (order == 0 && IsDigits(w) && w.size() <= 2 && i + 2 < words.size() &&
               (words[i + 1] == "st" || words[i + 1] == "nd" || words[i + 1] == "rd" ||
                words[i + 1] == "th") &&
               (words[i + 2] == "draw" || words[i + 2] == "drawing")) {
      order = 10 + DigitsValue(w);
      i += 2;
    }
    if (order != 0 && !named) {
      named = true;
      found.order = order;
      continue;
    }
    found.rest += w;
    found.rest += ' ';
  }
  if (!named) return std::nullopt;
  return found;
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
    case HeaderKind::Weekday: return "the weekday";
    case HeaderKind::Deadline: return "the deadline to claim prizes";
    case HeaderKind::Number: break;
  }
  return "a number";
}

bool IsPoolKind(HeaderKind kind) {
  return kind == HeaderKind::Bonus || kind == HeaderKind::SecondPool;
}

}  // namespace qv::imports
