/*
 * Checks how column headings of an import are understood: the kind of column a heading stands for,
 * the drawing of the day it may name, and whether it gives the date of the drawing. Each test runs
 * a table of headings through free functions that are handed nothing but the text, so a new
 * heading is just one more row. A failed check prints the heading it belongs to.
 */
#include "results/import_header_words.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

namespace qv::imports {
namespace {

// The header words of the big European games, with and without accents, in UTF-8 and in
// Latin-1, beside the English ones they must not disturb.
TEST(ImportHeaderWords, TheLanguagesOfTheBigEuropeanGames) {
  // Rows that share a word guard against a rule that is too greedy. Numero with a digit is a ball,
  // yet it turns into a draw number with tirage, a second pool with chance and an extra game with
  // Oro. Anzahl Gewinner Klasse 1 contains zahl and a digit like Zahl 1, but it belongs with the
  // money.
  const std::vector<std::pair<std::string_view, HeaderKind>> cases = {
      // French
      {"boule_1", HeaderKind::Number},
      {"boules_gagnantes_en_ordre_croissant", HeaderKind::Number},
      {"\xC3\xA9toile_1", HeaderKind::SecondPool},  // UTF-8
      {"\xE9toile 2", HeaderKind::SecondPool},      // Latin-1
      {"etoile_2", HeaderKind::SecondPool},
      {"num\xC3\xA9ro chance", HeaderKind::SecondPool},
      {"num\xE9ro_chance", HeaderKind::SecondPool},
      {"compl\xC3\xA9mentaire", HeaderKind::Bonus},
      {"rapport_du_rang1", HeaderKind::Money},
      {"gain_rang_2", HeaderKind::Money},
      {"nombre_de_gagnant_au_rang1_euro_millions_en_france", HeaderKind::Money},
      {"montant", HeaderKind::Money},
      {"jackpot", HeaderKind::Money},
      {"date_de_forclusion", HeaderKind::Deadline},
      {"jour_de_tirage", HeaderKind::Weekday},
      {"num\xE9ro de tirage", HeaderKind::DrawNumber},
      {"numero_jokerplus", HeaderKind::ExtraGame},
      // German
      {"Zahl 1", HeaderKind::Number},
      {"Gewinnzahlen", HeaderKind::Number},
      {"Zusatzzahl", HeaderKind::Bonus},
      {"Superzahl", HeaderKind::SecondPool},
      {"Spiel 77", HeaderKind::ExtraGame},
      {"Super 6", HeaderKind::ExtraGame},
      {"Gewinnklasse 1", HeaderKind::Money},
      {"Quote", HeaderKind::Money},
      {"Gewinner", HeaderKind::Money},
      {"Anzahl Gewinner Klasse 1", HeaderKind::Money},
      {"Gewinnh\xF6he", HeaderKind::Money},
      {"Ziehung", HeaderKind::DrawNumber},
      {"Wochentag", HeaderKind::Weekday},
      // Spanish
      {"N\xC3\xBAmero 1", HeaderKind::Number},
      {"Bola 2", HeaderKind::Number},
      {"Estrella 1", HeaderKind::SecondPool},
      {"Complementario", HeaderKind::Bonus},
      {"Reintegro", HeaderKind::SecondPool},
      {"Premio", HeaderKind::Money},
      {"Acertantes", HeaderKind::Money},
      {"Bote", HeaderKind::Money},
      {"Sorteo", HeaderKind::DrawNumber},
      // Italian
      {"Numero 1", HeaderKind::Number},
      {"Jolly", HeaderKind::Bonus},
      {"SuperStar", HeaderKind::SecondPool},
      {"Numero Oro", HeaderKind::ExtraGame},
      {"Vincita", HeaderKind::Money},
      {"Quota 6", HeaderKind::Money},
      {"Vincitori", HeaderKind::Money},
      {"Concorso", HeaderKind::DrawNumber},
      {"Estrazione", HeaderKind::DrawNumber},
      // Dutch
      {"Getal 1", HeaderKind::Number},
      {"Bonusgetal", HeaderKind::Bonus},
      {"Sterren 1", HeaderKind::SecondPool},
      {"Prijs", HeaderKind::Money},
      {"Winnaars", HeaderKind::Money},
      {"Trekking", HeaderKind::DrawNumber},
      // Portuguese
      {"N\xFAmero 3", HeaderKind::Number},
      {"Estrela 1", HeaderKind::SecondPool},
      {"B\xC3\xB3nus", HeaderKind::Bonus},
      {"Pr\xC3\xA9mio", HeaderKind::Money},
      {"Vencedores", HeaderKind::Money},
      {"Sorteio", HeaderKind::DrawNumber},
      // English stays as it was
      {"Ball 1", HeaderKind::Number},
      {"Winning Numbers", HeaderKind::Number},
      {"Bonus Ball", HeaderKind::Bonus},
      {"Power Play", HeaderKind::Multiplier},
      {"Lucky Star 2", HeaderKind::SecondPool},
      {"DrawNumber", HeaderKind::DrawNumber},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(KindOfHeader(name), kind) << name;
}

TEST(ImportHeaderWords, TheDrawingsOfADayAndTheDrawingsDate) {
  struct Case {
    std::string_view name;
    int order;  // 0: no drawing of a day
    std::string_view rest;
  };
  // Words for a part of the day have fixed orders, and a numbered drawing gives 10 plus its
  // number, so Draw 1 is 11 and 2nd Draw is 12. The rest is what remains without that word, in
  // small letters with a blank after each word: Pick 3 Day gives order 2 and keeps its 3, which is
  // not taken for a drawing number.
  const std::vector<Case> cases = {
      {"Midday", 2, ""},
      {"Mid-Day", 2, ""},
      {"Evening", 4, ""},
      {"Pick 3 Day", 2, "pick 3 "},
      {"Pick 3 Night", 5, "pick 3 "},
      {"Draw 1", 11, ""},
      {"Draw2", 12, ""},
      {"2nd Draw", 12, ""},
      {"Evening Numbers", 4, "numbers "},
      {"Winning Numbers", 0, ""},
      {"Draw Date", 0, ""},
      {"Ball 1", 0, ""},
  };
  for (const Case& c : cases) {
    const auto day = DrawingOfHeader(c.name);
    EXPECT_EQ(day ? day->order : 0, c.order) << c.name;
    // The rest exists only when a drawing was found, so rows with order 0 leave theirs unchecked.
    if (day) {
      EXPECT_EQ(day->rest, c.rest) << c.name;
    }
  }
  for (std::string_view name : {"Draw Date", "date_de_tirage", "Ziehungsdatum", "Fecha del sorteo"})
    EXPECT_TRUE(NamesDrawingDate(name)) << name;
  // A bare date word is not enough, and a date of another kind, such as the French deadline, must
  // not pass for the drawing's.
  for (std::string_view name : {"Date", "date_de_forclusion", "Datum"})
    EXPECT_FALSE(NamesDrawingDate(name)) << name;
}

}  // namespace
}  // namespace qv::imports
