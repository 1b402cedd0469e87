/*
 * Checks the conversion of draw histories, as lotteries publish them, into the text of a results
 * file. Most tests hand a whole source to ImportDrawings and look at the result: an error for a
 * source refused as a whole, otherwise the file's text, the second pool's text, and the counts and
 * sentences that say what was left out and why. The text runs oldest first whatever the order of
 * the source, and holds at most the 200 latest drawings. Many tests pass it back through
 * ReadResultsText, so that the import and the program's reader stay in agreement.
 */
#include "results/results_import.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "results/results_format.h"

namespace qv {
namespace {

// Fields stand in the order the table fills them. A row without a bonusExpected expects an empty
// second text, and the test checks this too, so a second pool written without being asked for
// fails the row.
struct SourceCase {
  std::string_view name;
  std::string source;
  ImportOptions options;
  std::string expected;            // the results file
  std::string bonusExpected = {};  // the second pool's, when asked for
};

// This and the helpers like it start from the default options and change one choice, so a table
// row shows the single setting its result depends on. Here it is the count of numbers a drawing
// must have, as --numbers gives it.
ImportOptions Numbers(int n) {
  ImportOptions o;
  o.numbers = n;
  return o;
}

ImportOptions Order(DateOrder order) {
  ImportOptions o;
  o.dateOrder = order;
  return o;
}

ImportOptions Bonus() {
  ImportOptions o;
  o.bonus = true;
  return o;
}

// With this set, a cell such as 471 is read as the three numbers 4, 7 and 1. Leading zeros count,
// so 047 is 0, 4 and 7, and the 0 is then written as 10.
ImportOptions SplitDigits() {
  ImportOptions o;
  o.splitDigits = true;
  return o;
}

const std::string kPowerball =
    "date,white_balls,red_ball,power_play\r\n"
    "10/07/2015,18|30|40|48|52,9,3X\r\n"
    "10/10/2015,04|07|19|33|60,17,N/A\r\n"
    "10/14/2015,11|21|27|36|62,24,2X\r\n";

// The text (ASCII) as UTF-16, little- or big-endian, with its byte-order mark or without.
std::string Utf16(std::string_view text, bool little, bool mark) {
  // FF FE announces little-endian and FE FF big-endian. Each ASCII character gets a zero byte,
  // after it for little-endian and before it for big-endian: 'A' is 41 00 or 00 41. Without the
  // mark the result serves as a source the import must refuse.
  std::string out = mark ? (little ? "\xFF\xFE" : "\xFE\xFF") : "";
  for (char c : text) {
    out += little ? c : '\0';
    out += little ? '\0' : c;
  }
  return out;
}

// In each row the sixth number breaks the rise of the five before it, as 61 is followed by 09. The
// tests expect the import to take that last number for a second pool, although the header speaks
// of winning numbers alone.
const std::string kPowerballOpenData =
    "Draw Date,Winning Numbers,Multiplier\r\n"
    "09/24/2025,17 30 38 46 61 09,2\r\n"
    "09/22/2025,03 16 29 61 69 22,3\r\n"
    "09/20/2025,11 23 44 61 62 17,2\r\n";

// The operator's French EuroMillions layout: a draw number, the weekday, the date, the claim
// deadline, the five numbers and two stars as drawn, both again joined in rising order, then
// winners and prizes for each of 13 ranks, the Joker+ number and the currency. The header's
// accented letters are in Latin-1 (\xE9: e acute).
std::string FrenchEuroMillions() {
  std::string header =
      "annee_numero_de_tirage;jour_de_tirage;date_de_tirage;date_de_forclusion;boule_1;boule_2;boule_3;"
      "boule_4;boule_5;\xE9toile_1;\xE9toile_2;boules_gagnantes_en_ordre_croissant;"
      "\xE9toiles_gagnantes_en_ordre_croissant";
  // Thirteen ranks of three columns make 39. They follow the 13 columns above and so are columns
  // 14 to 52, the numbers by which a test below names them. The # marks where the rank goes.
  for (int rank = 1; rank <= 13; ++rank)
    for (std::string_view column :
         {";nombre_de_gagnant_au_rang#_euro_millions_en_france",
          ";nombre_de_gagnant_au_rang#_euro_millions_en_europe", ";rapport_du_rang#_euro_millions"}) {
      const size_t mark = column.find('#');
      header.append(column.substr(0, mark)).append(std::to_string(rank)).append(column.substr(mark + 1));
    }
  header.append(";numero_jokerplus;devise\r\n");
  // The cells for a rank are rank - 1, 7 times the rank, and a prize, so the counts run from 0 to
  // 12 and from 7 to 91. They could pass for numbers of a drawing, which is why the import has to
  // know these columns by their headers. 4,3 is a prize with a decimal comma.
  auto line = [](std::string_view start, std::string_view prize) {
    std::string text(start);
    for (int rank = 1; rank <= 13; ++rank) {
      text.append(";")
          .append(std::to_string(rank - 1))
          .append(";")
          .append(std::to_string(rank * 7))
          .append(";");
      text.append(rank == 1 ? prize : "4,3");
    }
    return text.append(";1 234 567;eur\r\n");
  };
  // The numbers and stars stand as drawn, 37 3 49 12 21 and 7 2, while the joined columns repeat
  // them in rising order. The import has to take one set and not both. The newer drawing comes
  // first.
  return header +
         line("2025076;MARDI;23/09/2025;22/11/2025;37;3;49;12;21;7;2;3-12-21-37-49;2-7", "17000000") +
         line("2025075;VENDREDI;19/09/2025;18/11/2025;5;44;18;30;9;11;1;5-9-18-30-44;1-11", "0");
}

// Both ends are included and columns count from 1, so Columns(2, 4) takes A, B and C after a date
// in column 1.
ImportOptions Columns(int first, int last) {
  ImportOptions o;
  o.firstColumn = first;
  o.lastColumn = last;
  return o;
}

// Each source must import without a refused line, so header rows, blank lines and a last Ctrl-Z
// are passed over and not counted as refusals. The date order is settled by a date that fits one
// way, as 19 in 12/19/2026 cannot be a month. Dates run upwards in the result; when a source is
// newest first, its lines for the same day are turned round too, so 9 9 1 above 8 8 1 comes out
// below it.
TEST(ResultsImport, SourcesAsOperatorsPublishThem) {
  // Header words and the shape of the cells decide what the drawing is. A named bonus, multiplier,
  // jackpot or ball set is left out unless an option asks for it, but a header can be overruled by
  // its cells, as with 'Draw Number' over 03 11 19 27 35. The last of the joined numbers can be a
  // second pool: 09 after 61 goes, 49 after 46 stays, and the digits 1 5 8 2 stay whole. Columns
  // that each hold a whole drawing become separate drawings, midday before evening.
  const std::vector<SourceCase> cases = {
      {"comma, header, ISO dates, newest first, bonus column dropped",
       "Draw Date,N1,N2,N3,N4,N5,N6,Bonus\r\n"
       "2026-12-19,3,12,19,27,33,41,7\r\n"
       "2026-12-16,1,2,3,4,5,6,8\r\n"
       "2026-03-05,10,20,30,40,45,49,1\r\n",
       Numbers(6), "3/5/26 10 20 30 40 45 49\r\n12/16/26 1 2 3 4 5 6\r\n12/19/26 3 12 19 27 33 41\r\n"},
      {"semicolon, day.month.year, jackpot with decimal comma left out",
       "Datum;Z1;Z2;Z3;Jackpot\n"
       "05.03.2026;4;15;23;1.000.000,00\n"
       "19.12.2026;9;11;40;2.500.000,50\n",
       {},
       "3/5/26 4 15 23\r\n12/19/26 9 11 40\r\n"},
      {"tab, month/day/year, numbers in one column with leading zeros",
       "Date\tWinning Numbers\tMultiplier\r\n"
       "12/19/2026\t03 12 19 27 33 41\t2X\r\n"
       "12/16/2026\t01 02 03 04 05 06\t3X\r\n",
       {},
       "12/16/26 1 2 3 4 5 6\r\n12/19/26 3 12 19 27 33 41\r\n"},
      {"numbers joined by dashes, quoted fields",
       "\"Date\",\"Numbers\"\n\"12/19/2026\",\"3-12-19-27-33-41\"\n\"1/2/2027\",\"1-2-3-4-5-6\"\n",
       {},
       "12/19/26 3 12 19 27 33 41\r\n1/2/27 1 2 3 4 5 6\r\n"},
      {"a digit game with the time of the drawing between date and numbers",
       "Draw Date,Midday/Evening,Winning "
       "Numbers\n12/19/2026,E,1-7-3\n12/19/2026,M,4-4-2\n12/18/2026,E,9-1-2\n",
       {},
       "12/18/26 9 1 2\r\n12/19/26 4 4 2\r\n12/19/26 1 7 3\r\n"},
      {"a draw number before the date",
       "Draw,Date,A,B,C\n1002,2026-12-19,5,6,7\n1001,2026-12-16,8,9,10\n",
       {},
       "12/16/26 8 9 10\r\n12/19/26 5 6 7\r\n"},
      {"blanks between columns, the program's own format",
       "3/24/93 3 10 7\r\n3/25/93 1 2 9\r\n",
       {},
       "3/24/93 3 10 7\r\n3/25/93 1 2 9\r\n"},
      {"byte-order mark, Unix line ends, blank lines, Ctrl-Z at the end",
       "\xEF\xBB\xBF"
       "date,a,b\n\n2026-01-02,1,2\n   \n2026-01-03,3,4\n\x1A",
       {},
       "1/2/26 1 2\r\n1/3/26 3 4\r\n"},
      {"two drawings a day, newest first: each day keeps midday before evening",
       "2026-12-19,9,9,1\n2026-12-19,8,8,1\n2026-12-18,7,7,1\n2026-12-18,6,6,1\n",
       {},
       "12/18/26 6 6 1\r\n12/18/26 7 7 1\r\n12/19/26 8 8 1\r\n12/19/26 9 9 1\r\n"},
      {"a source out of order is put in date order",
       "2026-02-01,2,3\n2026-01-01,1,3\n2026-03-01,3,3\n",
       {},
       "1/1/26 1 3\r\n2/1/26 2 3\r\n3/1/26 3 3\r\n"},
      {"ambiguous dates settled by the date order given", "Datum;A;B\n01.02.2026;1;2\n03.04.2026;3;4\n",
       Order(DateOrder::DayMonthYear), "2/1/26 1 2\r\n4/3/26 3 4\r\n"},
      {"the same source read month first", "Datum;A;B\n01.02.2026;1;2\n03.04.2026;3;4\n",
       Order(DateOrder::MonthDayYear), "1/2/26 1 2\r\n3/4/26 3 4\r\n"},
      {"number columns named where the guess would take the multiplier",
       "Date,A,B,C,Multiplier\n2026-12-19,5,6,7,2\n2026-12-20,8,9,10,3\n", Columns(2, 4),
       "12/19/26 5 6 7\r\n12/20/26 8 9 10\r\n"},
      {"number columns before the date", "A,B,C,Date\n5,6,7,2026-12-19\n8,9,10,2026-12-20\n", Columns(1, 3),
       "12/19/26 5 6 7\r\n12/20/26 8 9 10\r\n"},
      // The published Powerball history: white balls joined by '|', the red ball and the
      // multiplier in columns of their own, "N/A" where there was no multiplier, oldest first.
      {"Powerball history: joined white balls, red ball and multiplier left out",
       kPowerball,
       {},
       "10/7/15 18 30 40 48 52\r\n10/10/15 4 7 19 33 60\r\n10/14/15 11 21 27 36 62\r\n"},
      {"Powerball history with --bonus: the red balls as a file of their own", kPowerball, Bonus(),
       "10/7/15 18 30 40 48 52\r\n10/10/15 4 7 19 33 60\r\n10/14/15 11 21 27 36 62\r\n",
       "10/7/15 9\r\n10/10/15 17\r\n10/14/15 24\r\n"},
      {"Mega Millions history: yellow ball and megaplier",
       "date,white_balls,yellow_ball,megaplier\n"
       "2026-12-19,5|17|22|43|61,13,3\n"
       "2026-12-16,1|8|30|44|70,2,N/A\n",
       Bonus(), "12/16/26 1 8 30 44 70\r\n12/19/26 5 17 22 43 61\r\n", "12/16/26 2\r\n12/19/26 13\r\n"},
      {"winning numbers in one column, the mega ball and the multiplier beside them",
       "Draw Date,Winning Numbers,Mega Ball,Multiplier\r\n"
       "12/19/2026,03 12 19 27 33,07,04\r\n"
       "12/16/2026,01 02 03 04 05,08,02\r\n",
       {},
       "12/16/26 1 2 3 4 5\r\n12/19/26 3 12 19 27 33\r\n"},
      {"a UK export: month names, bonus ball, ball set, machine and draw number left out",
       "DrawDate,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6,Bonus Ball,Ball Set,Machine,DrawNumber\r\n"
       "09-Dec-2026,3,12,19,27,33,41,7,5,Arthur,3012\r\n"
       "2-Dec-2026,1,2,3,4,5,59,8,11,Merlin,3010\r\n",
       {},
       "12/2/26 1 2 3 4 5 59\r\n12/9/26 3 12 19 27 33 41\r\n"},
      {"EuroMillions: two lucky stars as the second pool",
       "Date,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Lucky Star 1,Lucky Star 2,Jackpot\n"
       "Fri 18 Dec 2026,4,15,23,37,50,3,11,\"17,000,000\"\n"
       "Tue 15 Dec 2026,1,9,12,44,49,2,7,\"15,000,000\"\n",
       Bonus(), "12/15/26 1 9 12 44 49\r\n12/18/26 4 15 23 37 50\r\n", "12/15/26 2 7\r\n12/18/26 3 11\r\n"},
      {"weekday, month name and commas in quotes",
       "Date,Numbers\n\"Wed, Dec 23 2026\",\"3,12,19\"\n\"Sat, Dec 26 2026\",\"1,2,3\"\n",
       {},
       "12/23/26 3 12 19\r\n12/26/26 1 2 3\r\n"},
      {"month name in full, tab separated, numbers joined by slashes",
       "Date\tNumbers\nDecember 23, 2026\t3/12/19\ndecember 26, 2026\t1/2/3\n",
       {},
       "12/23/26 3 12 19\r\n12/26/26 1 2 3\r\n"},
      {"day before the month's name, semicolons inside quotes",
       "Datum;Zahlen\n23 December 2026;\"3;12;19\"\n26 DEC 2026;\"1;2;3\"\n",
       {},
       "12/23/26 3 12 19\r\n12/26/26 1 2 3\r\n"},
      {"month names cut by the separator: an unquoted comma, blanks between the columns",
       "Date,A,B\nDecember 23, 2026,3,12\nDecember 26, 2026,1,2\n",
       {},
       "12/23/26 3 12\r\n12/26/26 1 2\r\n"},
      {"a weekday and a month's name in a blank separated source",
       "Wed, Dec 23 2026  03 12 19\nSat Dec 26 2026 01 02 03\n23 Dec 2026 4 5 6\n",
       {},
       "12/23/26 3 12 19\r\n12/23/26 4 5 6\r\n12/26/26 1 2 3\r\n"},
      {"compact dates", "20261219 3 12 19\n20261216 1 2 3\n", {}, "12/16/26 1 2 3\r\n12/19/26 3 12 19\r\n"},
      {"spreadsheet text cells",
       "Date,A,B\n=\"2026-12-19\",=\"03\",=\"07\"\n\"2026-12-20\",\"=\"\"01\"\"\",\"=\"\"09\"\"\"\n",
       {},
       "12/19/26 3 7\r\n12/20/26 1 9\r\n"},
      {"a header-named bonus taken when --numbers asks for it", "Date,A,B,Bonus\n2026-12-19,1,2,3\n",
       Numbers(3), "12/19/26 1 2 3\r\n"},
      {"no header: the number beside the joined ones is the second pool",
       "10/07/2015,18|30|40|48|52,9,3X\n10/14/2015,11|21|27|36|62,24,2X\n", Bonus(),
       "10/7/15 18 30 40 48 52\r\n10/14/15 11 21 27 36 62\r\n", "10/7/15 9\r\n10/14/15 24\r\n"},
      {"the joined numbers under a header that names the game's power ball",
       "Draw Date,Powerball Winning Numbers,Power Ball\n10/07/2015,18 30 40 48 52,9\n10/14/2015,11 21 27 36 "
       "62,24\n",
       {},
       "10/7/15 18 30 40 48 52\r\n10/14/15 11 21 27 36 62\r\n"},
      {"ISO dates with a time",
       "Date,A\n2026-12-19T20:59:00,5\n2026-12-20T20:59:00,6\n",
       {},
       "12/19/26 5\r\n12/20/26 6\r\n"},
      {"a digit game published as one number a drawing, read digit by digit",
       "Draw Date,Winning Number\n12/19/2026,471\n12/18/2026,047\n", SplitDigits(),
       "12/18/26 10 4 7\r\n12/19/26 4 7 1\r\n"},
      // The New York open-data Powerball history: the red ball is the last of the winning numbers.
      {"Powerball open data: the last winning number is the red ball, left out",
       kPowerballOpenData,
       {},
       "9/20/25 11 23 44 61 62\r\n9/22/25 3 16 29 61 69\r\n9/24/25 17 30 38 46 61\r\n"},
      {"Powerball open data with --bonus: the red balls as a file of their own", kPowerballOpenData, Bonus(),
       "9/20/25 11 23 44 61 62\r\n9/22/25 3 16 29 61 69\r\n9/24/25 17 30 38 46 61\r\n",
       "9/20/25 17\r\n9/22/25 22\r\n9/24/25 9\r\n"},
      {"Pick 4 digits joined: a last digit below the others is no second pool",
       "Draw Date,Numbers\n12/14/2026,1 5 8 2\n",
       {},
       "12/14/26 1 5 8 2\r\n"},
      {"a sorted 6-number game keeps its sixth number: it is the largest, not a smaller pool",
       "Draw Date,Winning Numbers\n09/24/2025,03 17 30 38 46 49\n09/20/2025,01 11 23 24 40 45\n",
       {},
       "9/20/25 1 11 23 24 40 45\r\n9/24/25 3 17 30 38 46 49\r\n"},
      {"Pick 3, a column a drawing, one number a cell: midday before evening, an empty cell passed over",
       "Draw Date,Midday,Evening\n12/14/2026,471,093\n12/13/2026,205,\n12/10/2026,338,617\n", SplitDigits(),
       "12/10/26 3 3 8\r\n12/10/26 6 1 7\r\n12/13/26 2 10 5\r\n12/14/26 4 7 1\r\n12/14/26 10 9 3\r\n"},
      {"Pick 3, a column a drawing, digits joined by dashes, day and night",
       "Draw Date,Pick 3 Day,Pick 3 Night\n12/14/2026,4-7-1,0-9-3\n12/13/2026,2-0-5,1-1-1\n",
       {},
       "12/13/26 2 10 5\r\n12/13/26 1 1 1\r\n12/14/26 4 7 1\r\n12/14/26 10 9 3\r\n"},
      // Headers that name no number of the drawing ("cash" is a money word, a draw number) over the
      // columns that hold it: such columns are read for the rules that look at them.
      {"Cash 3, a column a drawing, under headers with a money word",
       "Draw Date,Cash 3 Midday,Cash 3 "
       "Evening\r\n12/10/2026,471,093\r\n12/19/2026,555,120\r\n12/18/2026,,802\r\n",
       SplitDigits(),
       "12/10/26 4 7 1\r\n12/10/26 10 9 3\r\n12/18/26 8 10 2\r\n12/19/26 5 5 5\r\n12/19/26 1 2 10\r\n"},
      {"the joined numbers under a header that names a draw number, beside one number a line",
       "Draw Date,Ball,Draw Number,Jackpot\r\n12/19/2026,5,03 11 19 27 35,\"$1,000,000\"\r\n"
       "12/18/2026,9,04 12 20 28 36,\"$2,000,000\"\r\n",
       {},
       "12/18/26 4 12 20 28 36\r\n12/19/26 3 11 19 27 35\r\n"},
      {"Pick 4, the evening column first: still written midday before evening, the same digits twice kept",
       "Date,Evening Numbers,Midday Numbers\n2026-12-10,0 9 3 3,4 7 1 1\n2026-12-11,5 5 5 5,5 5 5 5\n",
       {},
       "12/10/26 4 7 1 1\r\n12/10/26 10 9 3 3\r\n12/11/26 5 5 5 5\r\n12/11/26 5 5 5 5\r\n"},
      {"the French EuroMillions layout: numbers and stars as drawn, joined repeats and prizes left out",
       FrenchEuroMillions(),
       {},
       "9/19/25 5 44 18 30 9\r\n9/23/25 37 3 49 12 21\r\n"},
      {"the French EuroMillions layout with --bonus: the two stars, not their repeat", FrenchEuroMillions(),
       Bonus(), "9/19/25 5 44 18 30 9\r\n9/23/25 37 3 49 12 21\r\n", "9/19/25 11 1\r\n9/23/25 7 2\r\n"},
      {"a German export in Latin-1: the weekday's number, winners, Superzahl, Spiel 77, Super 6 left out",
       "Ziehungsdatum;Wochentag;Zahl 1;Zahl 2;Zahl 3;Zahl 4;Zahl 5;Zahl 6;Anzahl Klasse 1;Superzahl;Spiel 77;"
       "Super 6;Gewinnh\xF6he Klasse 1\n"
       "19.12.2026;6;3;12;19;27;33;41;2;4;1234567;123456;1.000.000,00\n"
       "16.12.2026;3;1;2;3;4;5;49;0;0;7654321;654321;0\n",
       {},
       "12/16/26 1 2 3 4 5 49\r\n12/19/26 3 12 19 27 33 41\r\n"},
      {"a Spanish export with accents in UTF-8: complementario, reintegro, premio, acertantes left out",
       "Fecha del sorteo,N\xC3\xBAmero 1,N\xC3\xBAmero 2,N\xC3\xBAmero 3,N\xC3\xBAmero 4,N\xC3\xBAmero 5,"
       "N\xC3\xBAmero 6,Complementario,Reintegro,Acertantes,Premio\n"
       "19/12/2026,3,12,19,27,33,41,7,4,2,12\n16/12/2026,1,2,3,4,5,49,8,0,0,3\n",
       {},
       "12/16/26 1 2 3 4 5 49\r\n12/19/26 3 12 19 27 33 41\r\n"},
      {"the claim deadline before the drawing's date",
       "Claim Deadline,Draw Date,N1,N2,N3\n2027-06-17,2026-12-19,5,6,7\n2027-06-14,2026-12-16,8,9,10\n",
       {},
       "12/16/26 8 9 10\r\n12/19/26 5 6 7\r\n"},
      {"amounts in thousands without a header word: never the drawing",
       "Date;B1;B2;B3;B4;B5;Pot\n2026-12-19;3;12;19;27;33;17 000 000\n2026-12-16;1;2;3;4;5;1,500,000\n",
       {},
       "12/16/26 1 2 3 4 5\r\n12/19/26 3 12 19 27 33\r\n"},
      {"no header: a quoted amount with thousands commas is no joined drawing",
       "2026-12-19,3,12,19,27,33,\"1,000,000\"\n2026-12-16,1,2,3,4,5,\"2,000,000\"\n",
       {},
       "12/16/26 1 2 3 4 5\r\n12/19/26 3 12 19 27 33\r\n"},
      {"Excel's Unicode Text: UTF-16 little-endian with its byte-order mark, tab separated",
       Utf16("Draw Date\tN1\tN2\tN3\r\n12/19/2026\t3\t12\t19\r\n12/16/2026\t1\t2\t3\r\n", true, true),
       {},
       "12/16/26 1 2 3\r\n12/19/26 3 12 19\r\n"},
      {"UTF-16 big-endian with its byte-order mark",
       Utf16("2026-12-19,3,12\n2026-12-20,1,2\n", false, true),
       {},
       "12/19/26 3 12\r\n12/20/26 1 2\r\n"},
  };
  for (const SourceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ImportResult r = ImportDrawings(c.source, c.options);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.file.text, c.expected);
    EXPECT_EQ(r.refusedCount, 0);
    // The program reads what the import writes.
    const ResultsReading reading = ReadResultsText(r.file.text);
    // The reader must accept the text and count as many lines as the import claims to have
    // written. A line it would refuse shows up here even if the expected text above holds the same
    // mistake.
    EXPECT_EQ(reading.message, kReadOk);
    EXPECT_EQ(reading.lineCount, r.file.drawingCount);
    EXPECT_EQ(r.bonus.text, c.bonusExpected);
    if (!c.bonusExpected.empty()) {
      const ResultsReading bonus = ReadResultsText(r.bonus.text);
      EXPECT_EQ(bonus.message, kReadOk);
      EXPECT_EQ(bonus.lineCount, r.bonus.drawingCount);
    }
  }
}

TEST(ResultsImport, DescriptionAndSummary) {
  // 3/5/2026 could be read either way, but 12/19/2026 has no month 19, and one such date settles
  // the whole column; that is why the summary starts at 3/5/26. It gives the dates oldest to
  // newest although the source runs the other way.
  const ImportResult r = ImportDrawings(
      "Date\tWinning Numbers\tMultiplier\n12/19/2026\t03 12 19 27 33 41\t2X\n3/5/2026\t01 02 03 04 05 "
      "49\t3X\n",
      {});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.description,
            "tab separated, a header row, newest first, dates as month/day/year in column 1, numbers from "
            "column 2");
  EXPECT_EQ(ImportSummary(r.file, "lotto.txt"),
            "Wrote lotto.txt: 2 drawings of 6 numbers, largest number 49, from 3/5/26 to 12/19/26.");
}

// Where a rule decides what a column holds beyond what its header names, the result says so
// in one sentence, and the description names the columns the numbers really came from.
TEST(ResultsImport, EachRuleThatDecidesSaysSo) {
  // With five numbers asked for, the first five of the six in the cell are taken. The caller has
  // decided, so the description says 'the first 5' and no decision is reported.
  ImportOptions five = Numbers(5);
  const ImportResult first5 = ImportDrawings(kPowerballOpenData, five);
  EXPECT_EQ(first5.description,
            "comma separated, a header row, newest first, dates as month/day/year in column 1, numbers from "
            "column 2 (the first 5)");
  EXPECT_TRUE(first5.decisions.empty());

  // 9..22 are the lowest and highest of the last numbers 09, 22 and 17, and 69 is the highest
  // among the others. With --bonus the same finding is reported, but its ending says where the
  // pool goes instead of that it is left out.
  const ImportResult pool = ImportDrawings(kPowerballOpenData, {});
  EXPECT_EQ(pool.decisions,
            std::vector<std::string>{"The last number of column 2 (Winning Numbers) is a second "
                                     "pool (9..22, the others rising to 69): left out; --bonus "
                                     "NAME2 writes it"});
  const ImportResult bonus = ImportDrawings(kPowerballOpenData, Bonus());
  EXPECT_EQ(bonus.decisions,
            std::vector<std::string>{"The last number of column 2 (Winning Numbers) is a second "
                                     "pool (9..22, the others rising to 69): it goes to the "
                                     "second pool's file"});
  EXPECT_EQ(bonus.bonusDescription, "the last number of column 2 (Winning Numbers)");

  // Two columns with a whole drawing in each give up to two drawings a line. 12/13 has an empty
  // evening cell, which is counted in the decision and not refused as a bad line. That leaves two
  // dates with two drawings each, 12/14 and 12/10, hence a sharedDates of 2, and no column is left
  // out.
  const ImportResult daily = ImportDrawings(
      "Draw Date,Midday,Evening\n12/14/2026,471,093\n12/13/2026,205,\n12/10/2026,338,617\n", SplitDigits());
  EXPECT_EQ(
      daily.description,
      "comma separated, a header row, newest first, dates as month/day/year in column 1, a drawing in each "
      "of columns 2 and 3, each digit a number");
  EXPECT_EQ(daily.decisions, std::vector<std::string>{
                                 "Columns 2 (Midday) and 3 (Evening) each hold a whole drawing: each is a "
                                 "drawing of the line's date, written in the order drawn (Midday before "
                                 "Evening); 1 of their cells is empty and holds no drawing"});
  EXPECT_TRUE(daily.leftOutColumns.empty());
  EXPECT_EQ(daily.sharedDates, 2);

  const ImportResult french = ImportDrawings(FrenchEuroMillions(), {});
  EXPECT_EQ(
      french.description,
      "semicolon separated, a header row, newest first, dates as day/month/year in column 3, numbers from "
      "columns 5-9");
  // A column can be left out for its header or for its contents: column 12 repeats columns 5-9 in
  // another order, and column 4 holds other dates. The 39 prize columns share one entry, with a
  // long name cut short, while the two stars are listed one by one. The Latin-1 byte for e acute
  // is shown as readable text. The draw number and weekday before the date and the currency at the
  // end get no entry.
  EXPECT_EQ(
      french.leftOutColumns,
      (std::vector<std::string>{
          "column 4 (date_de_forclusion): it holds other dates (its header names the deadline to claim "
          "prizes); the drawings' dates are those of column 3 (date_de_tirage), whose header names the "
          "drawing",
          "column 10 (\\xe9toile_1): its header names a second pool (--bonus NAME2 writes it as a results "
          "file of its own)",
          "column 11 (\\xe9toile_2): its header names a second pool (--bonus NAME2 writes it as a results "
          "file of its own)",
          "column 12 (boules_gagnantes_en_ordre_croissant): it holds the numbers of columns 5-9 again, in "
          "rising order",
          "column 13 (\\xe9toiles_gagnantes_en_ordre_croissant): it holds the numbers of columns 10-11 "
          "again, in rising order",
          "columns 14-52 (nombre_de_gagnant_au_rang1_euro_millions... to rapport_du_rang13_euro_millions): "
          "their headers name money or winners",
          "column 53 (numero_jokerplus): its header names an extra game"}));
  EXPECT_EQ(ImportDrawings(FrenchEuroMillions(), Bonus()).bonusDescription,
            "column 10 (\\xe9toile_1), column 11 (\\xe9toile_2)");

  // The second line has a plain 9 under Pot, which could be a sixth number. The column is judged
  // as a whole by its amounts, so the 9 goes with them and no line is refused for a different
  // count.
  const ImportResult amounts = ImportDrawings(
      "Date;B1;B2;B3;B4;B5;Pot\n2026-12-19;3;12;19;27;33;17 000 000\n2026-12-16;1;2;3;4;5;9\n"
      "2026-12-12;6;7;8;9;10;2 500 000\n",
      {});
  EXPECT_EQ(
      amounts.leftOutColumns,
      std::vector<std::string>{
          "column 7 (Pot): it holds amounts or counts (such as '17 000 000'), not numbers of a drawing"});
  EXPECT_EQ(amounts.refusedCount, 0);
  // With the count given, the amounts that read as numbers (17 000 000: 17 0 0) are still said.
  const ImportResult counted = ImportDrawings(
      "Date;B1;B2;B3;B4;B5;Pot\n2026-12-19;3;12;19;27;33;17 000 000\n2026-12-16;1;2;3;4;5;1 500 000\n",
      Numbers(8));
  // Eight numbers would be the five balls plus the three groups of 17 000 000. The column is still
  // taken for amounts, so each line is left with five numbers instead of eight and nothing usable
  // remains; the entry tells the user why.
  EXPECT_EQ(
      counted.leftOutColumns,
      std::vector<std::string>{
          "column 7 (Pot): it holds amounts or counts (such as '17 000 000'), not numbers of a drawing"});
  EXPECT_EQ(counted.error, "holds no usable drawing");

  // Here both headers say Date and both columns hold one date, so neither words nor counts decide
  // and the first column wins.
  const ImportResult undecided = ImportDrawings("Date,Date,A,B\n2026-12-19,2027-06-17,5,6\n", {});
  EXPECT_EQ(
      undecided.leftOutColumns,
      std::vector<std::string>{"column 2 (Date): it holds other dates; the drawings' dates are those of "
                               "column 1 (Date), the first with the most dates"});

  const ImportResult excel = ImportDrawings(Utf16("Date\tA\r\n2026-12-19\t5\r\n", true, true), {});
  // A single drawing gives no direction, so the description has no 'newest first'. The encoding is
  // named in front of the separator.
  EXPECT_EQ(
      excel.description,
      "UTF-16 little-endian text, tab separated, a header row, dates as year-month-day in column 1, numbers "
      "from column 2");
}

TEST(ResultsImport, DigitGameZerosBecomeTen) {
  // All numbers are 9 or less and one is a 0, which makes this a digit game. The reader of results
  // files turns a 0 into 99, so a written 0 would not come back as a digit; 10 stands in for it,
  // the largest number rises to 10, and zeroCount tells how many were met.
  const std::string daily = "Date,D1,D2,D3\n2026-12-19,3,0,7\n2026-12-18,1,2,9\n";
  const ImportResult r = ImportDrawings(daily, {});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.file.digitGame);
  EXPECT_EQ(r.file.text, "12/18/26 1 2 9\r\n12/19/26 3 10 7\r\n");
  EXPECT_EQ(r.file.largest, 10);
  EXPECT_EQ(r.file.zeroCount, 1);

  ImportOptions keep;
  // zeroAs is the number written for a digit 0. Setting it to 0 keeps the digit as it is, and 37
  // shows that the replacement need not be next to the other digits.
  keep.zeroAs = 0;
  EXPECT_EQ(ImportDrawings(daily, keep).file.text, "12/18/26 1 2 9\r\n12/19/26 3 0 7\r\n");
  ImportOptions other;
  other.zeroAs = 37;
  EXPECT_EQ(ImportDrawings(daily, other).file.text, "12/18/26 1 2 9\r\n12/19/26 3 37 7\r\n");

  // A 0 in a game with numbers above 9 is no digit game's 0: it stays.
  const ImportResult lotto = ImportDrawings("2026-12-19,0,12\n2026-12-18,1,2\n", {});
  EXPECT_FALSE(lotto.file.digitGame);
  EXPECT_EQ(lotto.file.text, "12/18/26 1 2\r\n12/19/26 0 12\r\n");
  // Digits without a 0 are left as they are too.
  EXPECT_FALSE(ImportDrawings("2026-12-19,1,9\n", {}).file.digitGame);
}

// Each month gets 28 days, so each date exists even in February, and a year has 12 * 28 = 336 of
// them. The dates rise with the index and none comes twice. For i = 50: 50 / 28 is 1, so month 2;
// 50 % 28 is 22, so day 23; the numbers are 1 + 10 = 11 and 41 + 5 = 46. The first number ends at
// 40 and the second starts at 41, so each line rises.
std::string DailyHistory(int days, bool newestFirst) {
  std::vector<std::string> lines;
  for (int i = 0; i < days; ++i) {
    const int year = 2020 + i / 336, month = 1 + (i / 28) % 12, day = 1 + i % 28;
    lines.push_back(std::to_string(year) + "-" + (month < 10 ? "0" : "") + std::to_string(month) + "-" +
                    (day < 10 ? "0" : "") + std::to_string(day) + "," + std::to_string(1 + i % 40) + "," +
                    std::to_string(41 + i % 9));
  }
  if (newestFirst) std::reverse(lines.begin(), lines.end());
  std::string text = "Date,A,B\r\n";
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

TEST(ResultsImport, KeepsTheMostRecent200) {
  // Both directions must give the same file, so the 200 kept are the latest by date and not the
  // first or last lines of the source.
  for (bool newestFirst : {false, true}) {
    SCOPED_TRACE(newestFirst ? "newest first" : "oldest first");
    const ImportResult r = ImportDrawings(DailyHistory(250, newestFirst), {});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.file.drawingCount, 200);
    EXPECT_EQ(r.leftOut, 50);
    // Drawing 51 (index 50) is 2020-02-23; the last, index 249, is 2020-09-26.
    EXPECT_EQ(r.file.firstDate, "2/23/20");
    EXPECT_EQ(r.file.lastDate, "9/26/20");
    EXPECT_TRUE(r.file.text.starts_with("2/23/20 11 46\r\n"));
    EXPECT_TRUE(r.file.text.ends_with("9/26/20 10 47\r\n"));
  }
  // Exactly 200 is the limit itself: all are kept and none is reported as left out.
  const ImportResult exact = ImportDrawings(DailyHistory(200, false), {});
  EXPECT_EQ(exact.file.drawingCount, 200);
  EXPECT_EQ(exact.leftOut, 0);
}

TEST(ResultsImport, HundredThousandRows) {
  // With 336 dates a year, the last of 100000 falls in 2020 + 297 = 2317, so the source spans
  // almost three centuries. The 99800 older drawings are counted as left out, and the file must
  // still be one the reader accepts.
  const ImportResult r = ImportDrawings(DailyHistory(100000, true), {});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.file.drawingCount, 200);
  EXPECT_EQ(r.leftOut, 99800);
  EXPECT_EQ(ReadResultsText(r.file.text).message, kReadOk);
}

TEST(ResultsImport, RepeatedLinesSharedDatesAndFutureDates) {
  const std::string source =
      "Date,A,B\n"
      "2026-12-20,5,6\n"   // 2: after today
      "2026-12-19,1,2\n"   // 3
      "2026-12-19,1,2\n"   // 4: repeats line 3
      "2026-12-19,3,4\n"   // 5: a second drawing that day
      "2026-12-18,7,8\n"   // 6
      "2026-12-18,9,10\n"  // 7
      "2026-12-17,1,2\n";  // 8: the numbers of line 3 on another date
  ImportOptions options;
  // today is year, month and day in one number. A drawing after it is counted and its date
  // reported, but it is still written to the file.
  options.today = 20261219;
  const ImportResult r = ImportDrawings(source, options);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(
      r.file.text,
      "12/17/26 1 2\r\n12/18/26 9 10\r\n12/18/26 7 8\r\n12/19/26 3 4\r\n12/19/26 1 2\r\n12/20/26 5 6\r\n");
  ASSERT_EQ(r.repeats.size(), 1u);
  EXPECT_EQ(r.repeats[0].line, 4);
  EXPECT_EQ(r.repeats[0].reason, "repeats line 3");
  EXPECT_EQ(r.repeatedCount, 1);
  EXPECT_EQ(r.refusedCount, 0);
  EXPECT_EQ(r.sharedDates, 2);
  EXPECT_EQ(r.futureCount, 1);
  EXPECT_EQ(r.futureLast, "12/20/26");

  // The most recent two kept: the shared dates are gone with the older drawings.
  options.keep = 2;
  const ImportResult kept = ImportDrawings(source, options);
  // Six drawings are left after the repeat, so keeping 2 leaves out 4. The cut goes through 12/19:
  // 1 2 is the later drawing of that day and stays, 3 4 goes, and no date is shared any more.
  EXPECT_EQ(kept.file.text, "12/19/26 1 2\r\n12/20/26 5 6\r\n");
  EXPECT_EQ(kept.leftOut, 4);
  EXPECT_EQ(kept.keep, 2);
  EXPECT_EQ(kept.sharedDates, 0);
  EXPECT_EQ(ReadResultsText(kept.file.text).lineCount, 2);
}

TEST(ResultsImport, StrictRefusesTheWholeSourceForOneLine) {
  ImportOptions strict;
  strict.strict = true;
  const std::string source = "Date,A,B\n2026-01-01,1,2\n2026-01-02,1,x\n2026-01-03,3,4\n";
  const ImportResult r = ImportDrawings(source, strict);
  EXPECT_EQ(r.error, "has 1 refused line, and --strict takes a source only whole");
  EXPECT_TRUE(r.file.text.empty());
  ASSERT_EQ(r.refusals.size(), 1u);
  EXPECT_EQ(r.refusals[0].line, 3);
  EXPECT_TRUE(ImportDrawings("Date,A,B\n2026-01-01,1,2\n2026-01-03,3,4\n", strict).ok());
}

TEST(ResultsImport, SecondPoolCellsThatHoldNoNumbers) {
  const std::string source =
      "date,white_balls,red_ball\n"
      "10/07/2015,18|30|40|48|52,9\n"
      "10/10/2015,04|07|19|33|60,N/A\n"
      "10/14/2015,11|21|27|36|62,24\n";
  ImportOptions bonus;
  bonus.bonus = true;
  // The drawing of 10/10 has N/A for its red ball. It stays in the main file with its five numbers
  // and gets no line in the second, so the two files differ in length by bonusMissing: 3 - 1 = 2.
  const ImportResult r = ImportDrawings(source, bonus);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.file.drawingCount, 3);
  EXPECT_EQ(r.bonus.text, "10/7/15 9\r\n10/14/15 24\r\n");
  EXPECT_EQ(r.bonusMissing, 1);
  EXPECT_EQ(r.bonusDescription, "column 3 (red_ball)");
  // When no cell of the second pool can be read the whole import fails, even though the main
  // numbers are good, because the pool was asked for.
  EXPECT_EQ(ImportDrawings("date,white_balls,red_ball\n10/14/2015,11|21|27|36|62,N/A\n", bonus).error,
            "has no readable second pool in column 3 (red_ball) for --bonus");
}

TEST(ResultsImport, TheColumnsLeftOutAreNamedWithWhy) {
  const ImportResult uk = ImportDrawings(
      "DrawDate,Ball 1,Ball 2,Ball 3,Bonus Ball,Ball Set,Machine,Jackpot,Winners,DrawNumber\n"
      "09-Dec-2026,3,12,19,7,5,Arthur,1000000,3,3012\n"
      "02-Dec-2026,1,2,3,8,11,Merlin,2000000,0,3011\n",
      {});
  ASSERT_TRUE(uk.ok()) << uk.error;
  EXPECT_EQ(
      uk.description,
      "comma separated, a header row, newest first, dates with the month's name in column 1, numbers from "
      "columns 2-4");
  // The reason given for each column comes from its header; cells such as 7, 5 and 3 would
  // otherwise fit a drawing. The bonus entry alone offers --bonus, since a ball set, winners or a
  // draw number are no second pool.
  EXPECT_EQ(
      uk.leftOutColumns,
      (std::vector<std::string>{
          "column 5 (Bonus Ball): its header names a bonus number (--bonus NAME2 writes it as a results file "
          "of its own)",
          "column 6 (Ball Set): its header names the ball set or the machine",
          "column 7 (Machine): its header names the ball set or the machine",
          "column 8 (Jackpot): its header names money or winners",
          "column 9 (Winners): its header names money or winners",
          "column 10 (DrawNumber): its header names the draw number"}));
  // Without a header, a number beside a column of joined numbers is left out for that.
  const ImportResult bare = ImportDrawings("10/07/2015,18|30|40|48|52,9\n10/14/2015,11|21|27|36|62,24\n", {});
  ASSERT_TRUE(bare.ok()) << bare.error;
  EXPECT_EQ(bare.file.picks, 5);
  // No header names the ball, so the reason rests on the shape of the data: column 2 has five
  // numbers in a cell and column 3 has one.
  EXPECT_EQ(bare.leftOutColumns,
            std::vector<std::string>{"column 3: the numbers of the drawing are together in column 2"});
}

TEST(ResultsImport, RefusesBadRowsByLine) {
  const std::string source =
      "Date,A,B,C\n"                                       // 1
      "2026-12-19,1,2,3\n"                                 // 2
      "2026-13-01,1,2,3\n"                                 // 3 no such month
      "2026-12-17,1,2\n"                                   // 4 one number short
      "2026-12-16,1,2,100\n"                               // 5 out of range
      "2026-12-15,1,x,3\n"                                 // 6 not a number
      ",1,2,3\n"                                           // 7 no date
      "12/14/2026,1,2,3\n"                                 // 8 another form of date
      "2026-12-13,4,5,6\n"                                 // 9
      + std::string(kImportMaxLineLength + 1, '7') + "\n"  // 10 far too long
      + "2026-12-12,1,-2,3\n";                             // 11 negative
  const ImportResult r = ImportDrawings(source, {});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.file.text, "12/13/26 4 5 6\r\n12/19/26 1 2 3\r\n");
  const std::vector<std::pair<int, std::string>> expected = {
      {3, "unreadable date '2026-13-01'"},
      {4, "2 numbers, the other drawings have 3"},
      {5, "number '100' outside 0..99"},
      {6, "'x' is not a number"},
      {7, "no date"},
      {8, "unreadable date '12/14/2026'"},
      {10, "longer than 10000 characters"},
      {11, "negative number '-2'"},
  };
  ASSERT_EQ(r.refusals.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(r.refusals[i].line, expected[i].first);
    EXPECT_EQ(r.refusals[i].reason, expected[i].second);
  }
  EXPECT_EQ(r.refusedCount, 8);
}

TEST(ResultsImport, ListsTheFirstRefusalsAndCountsTheRest) {
  std::string source = "2026-01-01,1,2\n";
  // The 30 lines share a date but differ in the third number, 3 to 32, so none is a repeat. Lines
  // with two numbers are now the minority, and the first and last are refused.
  for (int i = 0; i < 30; ++i) source += "2026-01-02,1,2," + std::to_string(3 + i) + "\n";
  source += "2026-01-03,5,6\n";
  const ImportResult r = ImportDrawings(source, {});
  ASSERT_TRUE(r.ok()) << r.error;
  // The count most lines have is the drawings' count: here the one of the 30 lines.
  EXPECT_EQ(r.file.drawingCount, 30);
  EXPECT_EQ(r.refusedCount, 2);

  // A column of words after the numbers is no number column.
  std::string words = "2026-01-01,1,2,x\n";
  for (int i = 0; i < 30; ++i) words += "2026-01-02,1," + std::to_string(2 + i) + ",y\n";
  // x and y stand in the same column on each line, so that column is ignored as a whole. A word in
  // a column of numbers, by contrast, gets its line refused.
  const ImportResult wordy = ImportDrawings(words, {});
  ASSERT_TRUE(wordy.ok()) << wordy.error;
  EXPECT_EQ(wordy.file.drawingCount, 31);
  EXPECT_EQ(wordy.refusedCount, 0);

  std::string bad = "2026-01-01,1,2\n";
  for (int i = 0; i < 30; ++i) bad += "2026-02-30,1,2\n";
  const ImportResult r2 = ImportDrawings(bad, {});
  ASSERT_TRUE(r2.ok()) << r2.error;
  EXPECT_EQ(r2.refusedCount, 30);
  ASSERT_EQ(r2.refusals.size(), kImportListedRefusals);
  EXPECT_EQ(r2.refusals.front().line, 2);
  EXPECT_EQ(r2.refusals.back().line, 21);
}

TEST(ResultsImport, SourcesRefusedAsAWhole) {
  struct Case {
    std::string_view name;
    std::string source;
    ImportOptions options;
    std::string error;
  };
  // The wording of each error is fixed, since it tells the user what is wrong and often what to do
  // next. Some rows turn on fine points: a Ctrl-Z followed by more text is a control character,
  // while one at the end is allowed; 3/5 and 4/6 fit both date orders, and the import asks rather
  // than guesses; numbers in front of the date are not picked up unless --columns names them; and
  // one extra byte makes UTF-16 end inside a character.
  const std::vector<Case> cases = {
      {"empty", "", {}, "is empty"},
      {"only blank lines", "\r\n  \r\n\n", {}, "is empty"},
      {"only a header", "Date,N1,N2,N3\r\n", {}, "holds only a header row and no drawings"},
      {"binary",
       std::string("\x7F"
                   "ELF\x02\x01\x01\0\0\0",
                   10),
       {},
       "is not a text file (it holds control characters)"},
      {"Ctrl-Z inside",
       std::string("2026-01-01,1,2\n\x1A"
                   "2026-01-02,3,4\n"),
       {},
       "is not a text file (it holds control characters)"},
      {"UTF-16 without a byte-order mark",
       Utf16("Date,A\r\n2026-12-19,5\r\n", true, false),
       {},
       "is UTF-16 text; save it as plain text or UTF-8 and import that"},
      {"UTF-16 cut in a character",
       Utf16("2026-12-19,5\r\n", true, true) + "2",
       {},
       "is UTF-16 text that ends in the middle of a character; save it again and import that"},
      {"a web page saved from the operator's site",
       "\r\n<!DOCTYPE html>\r\n<html><head><title>Draw history</title></head><body><table>\r\n"
       "<tr><td>12/19/2026</td><td>3 12 19</td></tr>\r\n</table></body></html>\r\n",
       {},
       "is a web page (HTML), not a draw history; on the operator's site look for a link that downloads the "
       "history as CSV or as text (\"download\", \"export\", \"CSV\"), or copy the table of drawings into a "
       "spreadsheet, save it as CSV and import that"},
      {"no dates",
       "a,b,c\n1,2,3\n4,5,6\n",
       {},
       "holds no dates (such as 2026-12-19, 12/19/2026, 19.12.2026 or 19-Dec-2026)"},
      {"ambiguous day and month",
       "Date,A\n3/5/2026,1\n4/6/2026,2\n",
       {},
       "has dates that read both as month/day and as day/month (such as 3/5/2026 on line 2); say which with "
       "--date-format MDY or --date-format DMY"},
      {"mixed separators",
       "2026-01-01,1,2,3\n2026-01-02,4,5,x\n2026-01-03;7;8;9\n2026-01-04,1,2,3\n",
       {},
       "mixes separators: line 3 is semicolon separated, the other lines comma separated"},
      {"blank and comma lines mixed",
       "2026-01-01 1 2 3\n2026-01-02 4 5 6\n2026-01-03,7,8,9\n",
       {},
       "mixes separators: line 3 is comma separated, the other lines blank separated"},
      {"more than 10 numbers",
       "2026-01-01 1 2 3 4 5 6 7 8 9 10 11 12\n",
       {},
       "has drawings of 12 numbers, more than the 10 a results file holds; choose them with --numbers N or "
       "--columns A-B"},
      {"no numbers after the date",
       "1,2,3,2026-01-01\n4,5,6,2026-01-02\n",
       {},
       "has no numbers after its dates in column 4; name the number columns with --columns A-B"},
      {"the date among the number columns", "2026-01-01,1,2\n", Columns(1, 3),
       "has its dates in column 1, which --columns 1-3 names as a number column"},
      {"every row refused", "Date,A\n2026-01-01,1\n2026-01-02,1\n", Numbers(3), "holds no usable drawing"},
      {"--bonus for drawings in columns of their own: the evening drawing is no second pool",
       "Draw Date,Midday,Evening\n12/14/2026,4 7 1,0 9 3\n", Bonus(),
       "has no second pool (no column of a bonus ball, a red ball or lucky stars) for --bonus"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ImportResult r = ImportDrawings(c.source, c.options);
    EXPECT_EQ(r.error, c.error);
    // The text must be empty with each error, so a caller that writes it out cannot leave part of
    // a history behind.
    EXPECT_TRUE(r.file.text.empty());
    // Only a source whose every line was refused lists lines.
    EXPECT_EQ(r.refusedCount, c.name == "every row refused" ? 2 : 0);
  }
}

TEST(ResultsImport, DateOrderNames) {
  // Case, punctuation and repeated letters make no difference: mm/dd/yyyy comes down to mdy. A
  // text that names neither order gives Guess, among them YMD and the empty text, so the returned
  // value does not tell a wrong name from none at all.
  const std::vector<std::pair<std::string_view, DateOrder>> cases = {
      {"MDY", DateOrder::MonthDayYear},
      {"mdy", DateOrder::MonthDayYear},
      {"mm/dd/yyyy", DateOrder::MonthDayYear},
      {"DMY", DateOrder::DayMonthYear},
      {"DD.MM.YYYY", DateOrder::DayMonthYear},
      {"d-m-y", DateOrder::DayMonthYear},
      {"YMD", DateOrder::Guess},
      {"", DateOrder::Guess},
      {"month", DateOrder::Guess},
  };
  for (const auto& [text, order] : cases) EXPECT_EQ(ParseDateOrder(text), order) << text;
}

// Random sources shaped like draw histories, with pieces out of place and random bytes: the
// import never fails other than with a message, and whatever it writes the program reads back.
TEST(ResultsImport, RandomSourcesNeverBreakIt) {
  // Good dates in several forms stand beside one that does not exist, 2026-02-29, as 2026 is no
  // leap year, and beside words that look like headers. Some dates hold blanks or commas and so
  // are cut by some of the separators.
  const std::vector<std::string> dates = {
      "2026-12-19", "12/19/2026",  "19.12.2026",           "3/5/26",  "2026-02-29", "Date", "07-Dec-2026",
      "20261219",   "Dec 23 2026", "\"Wed, Dec 23 2026\"", "Red Ball"};
  const std::vector<std::string> numbers = {"03",       "7",       "0",       "99",   "100",         "x",
                                            "1.000,00", "",        "3 12 19", "3-12", "-1",          "471",
                                            "18|30|40", "=\"03\"", "N/A",     "3X",   "\"3,12,19\"", "Bonus"};
  const std::vector<std::string> separators = {",", ";", "\t", " ", "  "};
  const std::vector<std::string> ends = {"\r\n", "\n", "\r", "\x1A"};
  // The seed is fixed, so a failing round comes back on the next run and can be traced by the
  // source that the assertions print.
  std::mt19937 random(20261219);
  auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
  int imported = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string source = random() % 8 == 0 ? "\xEF\xBB\xBF" : "";
    const std::string separator = pick(separators);
    const int lines = static_cast<int>(1 + random() % 8), fields = static_cast<int>(1 + random() % 7);
    for (int line = 0; line < lines; ++line) {
      source += pick(dates);
      // The number of fields is the same for each line of a source, but about one separator in
      // twenty is drawn anew, so that lines with mixed separators or a differing count of columns
      // arise.
      for (int f = 0; f < fields; ++f)
        source += (random() % 20 == 0 ? pick(separators) : separator) + pick(numbers);
      if (random() % 15 == 0) source += static_cast<char>(random() % 256);
      source += random() % 10 == 0 ? pick(ends) : "\r\n";
    }
    // The options are drawn independently, so rare combinations such as strict with split digits
    // and a second pool also come up. A drawn keep stays within 1 to 200, the number of drawings a
    // results file can hold.
    ImportOptions options;
    if (random() % 4 == 0) options.numbers = static_cast<int>(1 + random() % 10);
    if (random() % 4 == 0)
      options.dateOrder = random() % 2 ? DateOrder::MonthDayYear : DateOrder::DayMonthYear;
    options.splitDigits = random() % 5 == 0;
    options.bonus = random() % 3 == 0;
    options.strict = random() % 6 == 0;
    if (random() % 4 == 0) options.keep = static_cast<int>(1 + random() % 200);
    const ImportResult r = ImportDrawings(source, options);
    if (!r.ok()) {
      EXPECT_TRUE(r.file.text.empty());
      continue;
    }
    const ResultsReading reading = ReadResultsText(r.file.text);
    ASSERT_EQ(reading.message, kReadOk) << "source: " << ::testing::PrintToString(source);
    EXPECT_EQ(reading.lineCount, r.file.drawingCount);
    EXPECT_LE(r.file.drawingCount, options.keep);
    EXPECT_EQ(reading.picksPerDrawing, r.file.picks);
    // With strict on, a refused line turns the import into an error, so one that succeeds can have
    // none.
    if (options.strict) {
      EXPECT_EQ(r.refusedCount, 0);
    }
    if (r.bonus.drawingCount > 0) {
      const ResultsReading bonus = ReadResultsText(r.bonus.text);
      ASSERT_EQ(bonus.message, kReadOk) << "source: " << ::testing::PrintToString(source);
      EXPECT_EQ(bonus.lineCount, r.bonus.drawingCount);
      // Each drawing in the main file either has its line in the second or is counted in
      // bonusMissing, as 2 + 1 = 3 in the test with N/A above.
      EXPECT_EQ(r.bonus.drawingCount + r.bonusMissing, r.file.drawingCount);
    }
    ++imported;
  }
  // The sources import often enough for the check above to mean something.
  EXPECT_GT(imported, 500);
}

}  // namespace
}  // namespace qv
