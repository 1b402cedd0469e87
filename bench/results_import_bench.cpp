// The import of a long published history: 100 000 comma separated rows with a header, newest
// first, six numbers and a bonus column, of which the most recent 200 are kept; and the same
// length shaped as the Powerball history (white balls joined by '|', the red ball, the
// multiplier), read by its header with the red balls as a second file; as the open-data
// Powerball history (the red ball the last of the joined winning numbers); as a Pick 3
// history with a column a drawing; and as the French EuroMillions layout of 53 columns.

#include <benchmark/benchmark.h>

#include <string>

#include "results/results_import.h"

namespace {

std::string LongHistory(int rows) {
  std::string text = "Draw Date,N1,N2,N3,N4,N5,N6,Bonus,Jackpot\r\n";
  for (int i = rows - 1; i >= 0; --i) {
    const int year = 1900 + i / 336, month = 1 + (i / 28) % 12, day = 1 + i % 28;
    text += std::to_string(month);
    text += '/';
    text += std::to_string(day);
    text += '/';
    text += std::to_string(year);
    for (int k = 0; k < 7; ++k) {
      text += ',';
      text += std::to_string(1 + (i * 7 + k * 13) % 49);
    }
    text += ",\"$1,000,000\"\r\n";
  }
  return text;
}

void BM_ImportLongHistory(benchmark::State& state) {
  const std::string source = LongHistory(static_cast<int>(state.range(0)));
  qv::ImportOptions options;
  options.numbers = 6;
  int written = 0;
  for (auto _ : state) {
    const qv::ImportResult r = qv::ImportDrawings(source, options);
    benchmark::DoNotOptimize(r.file.text.data());
    written = r.file.drawingCount;
  }
  state.counters["drawings"] = written;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}

std::string PowerballHistory(int rows) {
  std::string text = "date,white_balls,red_ball,power_play\r\n";
  for (int i = 0; i < rows; ++i) {
    const int year = 1900 + i / 336, month = 1 + (i / 28) % 12, day = 1 + i % 28;
    text += std::to_string(month) + '/' + std::to_string(day) + '/' + std::to_string(year) + ',';
    for (int k = 0; k < 5; ++k) {
      if (k > 0) text += '|';
      text += std::to_string(1 + (i * 5 + k * 13) % 69);
    }
    text += ',' + std::to_string(1 + i % 26) + (i % 3 == 0 ? ",N/A\r\n" : ",3X\r\n");
  }
  return text;
}

void BM_ImportPowerballHistory(benchmark::State& state) {
  const std::string source = PowerballHistory(static_cast<int>(state.range(0)));
  qv::ImportOptions options;
  options.bonus = true;
  int written = 0;
  for (auto _ : state) {
    const qv::ImportResult r = qv::ImportDrawings(source, options);
    benchmark::DoNotOptimize(r.bonus.text.data());
    written = r.file.drawingCount + r.bonus.drawingCount;
  }
  state.counters["drawings"] = written;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}

// The date of row i, month/day/year, from 1900 on.
std::string RowDate(int i) {
  const int year = 1900 + i / 336, month = 1 + (i / 28) % 12, day = 1 + i % 28;
  return std::to_string(month) + '/' + std::to_string(day) + '/' + std::to_string(year);
}

// Five rising numbers of 1..69 for row i, and a red ball of 1..26 after them.
std::string OpenDataPowerball(int rows) {
  std::string text = "Draw Date,Winning Numbers,Multiplier\r\n";
  for (int i = rows - 1; i >= 0; --i) {
    text += RowDate(i) + ',';
    for (int k = 0; k < 5; ++k) text += std::to_string(1 + k * 13 + i % 13) + ' ';
    text += std::to_string(1 + i % 26) + ",2\r\n";
  }
  return text;
}

std::string PickThreeDayAndNight(int rows) {
  std::string text = "Draw Date,Midday,Evening\r\n";
  for (int i = rows - 1; i >= 0; --i)
    text +=
        RowDate(i) + ',' + std::to_string(100 + i % 900) + ',' + std::to_string(100 + (i * 7) % 900) + "\r\n";
  return text;
}

std::string FrenchEuroMillions(int rows) {
  std::string text =
      "annee_numero_de_tirage;jour_de_tirage;date_de_tirage;date_de_forclusion;boule_1;boule_2;boule_3;boule_"
      "4;"
      "boule_5;etoile_1;etoile_2;boules_gagnantes_en_ordre_croissant;etoiles_gagnantes_en_ordre_croissant";
  for (int rank = 1; rank <= 13; ++rank)
    text.append(";nombre_de_gagnant_au_rang")
        .append(std::to_string(rank))
        .append("_en_france;nombre_de_gagnant_au_rang")
        .append(std::to_string(rank))
        .append("_en_europe;rapport_du_rang")
        .append(std::to_string(rank));
  text += ";numero_jokerplus;devise\r\n";
  for (int i = rows - 1; i >= 0; --i) {
    const int year = 1900 + i / 336, month = 1 + (i / 28) % 12, day = 13 + i % 16;
    const std::string date = std::to_string(day) + '/' + std::to_string(month) + '/' + std::to_string(year);
    text += std::to_string(i) + ";MARDI;" + date + ';' + date;
    const int a = 1 + i % 10, b = 11 + i % 10, c = 21 + i % 10, d = 31 + i % 10, e = 41 + i % 10;
    for (int n : {c, a, e, b, d}) text += ';' + std::to_string(n);
    const int s1 = 1 + i % 6, s2 = 7 + i % 6;
    text += ';' + std::to_string(s2) + ';' + std::to_string(s1);
    text += ';' + std::to_string(a) + '-' + std::to_string(b) + '-' + std::to_string(c) + '-' +
            std::to_string(d) + '-' + std::to_string(e) + ';' + std::to_string(s1) + '-' + std::to_string(s2);
    for (int rank = 1; rank <= 13; ++rank) text += rank == 1 ? ";0;1;17000000" : ";12;140;4,3";
    text += ";1 234 567;eur\r\n";
  }
  return text;
}

// The import of one source with the second pool asked for, and the drawings it gave.
void ImportWithBonus(benchmark::State& state, const std::string& source, bool splitDigits) {
  qv::ImportOptions options;
  options.bonus = !splitDigits;
  options.splitDigits = splitDigits;
  int written = 0;
  for (auto _ : state) {
    const qv::ImportResult r = qv::ImportDrawings(source, options);
    benchmark::DoNotOptimize(r.file.text.data());
    written = r.file.drawingCount + r.bonus.drawingCount;
  }
  state.counters["drawings"] = written;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}

void BM_ImportOpenDataPowerball(benchmark::State& state) {
  ImportWithBonus(state, OpenDataPowerball(static_cast<int>(state.range(0))), false);
}

void BM_ImportPickThreeDayAndNight(benchmark::State& state) {
  ImportWithBonus(state, PickThreeDayAndNight(static_cast<int>(state.range(0))), true);
}

void BM_ImportFrenchEuroMillions(benchmark::State& state) {
  ImportWithBonus(state, FrenchEuroMillions(static_cast<int>(state.range(0))), false);
}

}  // namespace

BENCHMARK(BM_ImportLongHistory)->Arg(200)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportPowerballHistory)->Arg(200)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportOpenDataPowerball)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportPickThreeDayAndNight)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFrenchEuroMillions)->Arg(100000)->Unit(benchmark::kMillisecond);
