// The check of 1 000 tickets against 200 drawings of a six-number 1..49 game: reading the list,
// matching every ticket against every drawing, the exact expectation and the chance of at least
// as many, and the text (or JSON) printed. Tickets of six numbers, and of six to ten numbers
// (several sizes, so that the chance adds up counts of several kinds), from a fixed seed; and
// tickets on 18 numbers only, as a wheel's, where the chance of at least as many is exact.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>

#include "bench_stores.h"
#include "results/ticket_check.h"
#include "results/ticket_check_report.h"
#include "results/ticket_reading.h"

namespace {

constexpr int kTickets = 1000;

std::string TicketList(int smallest, int largest, int tickets = kTickets, int numbers = 49) {
  std::mt19937 rng(2027);
  std::vector<int> all(static_cast<size_t>(numbers));
  std::iota(all.begin(), all.end(), 1);
  std::uniform_int_distribution<int> size(smallest, largest);
  std::string text = "# tickets\n";
  for (int t = 0; t < tickets; ++t) {
    std::shuffle(all.begin(), all.end(), rng);
    const int n = size(rng);
    for (int i = 0; i < n; ++i)
      text += std::to_string(all[static_cast<size_t>(i)]) + (i + 1 < n ? " " : "\n");
  }
  return text;
}

void CheckAll(benchmark::State& state, int smallest, int largest, bool json, int tickets = kTickets,
              int numbers = 49) {
  const qv::DrawingStore store = qv::bench::SixOfFortyNine();
  const std::string list = TicketList(smallest, largest, tickets, numbers);
  std::vector<int> drawings(200);
  std::iota(drawings.begin(), drawings.end(), 1);
  size_t printed = 0;
  bool exact = false;
  for (auto _ : state) {
    const qv::TicketReading reading = qv::ReadTickets(list);
    std::vector<std::vector<int>> numbers;
    numbers.reserve(reading.tickets.size());
    for (const qv::Ticket& t : reading.tickets) numbers.push_back(t.numbers);
    const qv::TicketCheck check = qv::CheckTickets(numbers, store, drawings);
    qv::TicketCheckInput in;
    in.ticketsFile = "tickets.txt";
    in.resultsFile = "lotto.txt";
    in.reading = &reading;
    in.check = &check;
    in.prizes = qv::ReadPrizes("3=10,4=100,5=5000,6=jackpot");
    in.costCents = 200;
    const std::string out = json ? qv::TicketCheckJson(in) : qv::TicketCheckText(in);
    benchmark::DoNotOptimize(out.data());
    printed = out.size();
    exact = check.exactChance;
  }
  state.counters["exact_chance"] = exact ? 1 : 0;
  state.counters["tickets"] = tickets;
  state.counters["drawings"] = 200;
  state.counters["bytes_printed"] = static_cast<double>(printed);
}

void BM_CheckSixNumberTickets(benchmark::State& state) {
  CheckAll(state, 6, 6, false);
}
void BM_CheckTicketsOfSixToTen(benchmark::State& state) {
  CheckAll(state, 6, 10, false);
}
void BM_CheckSixNumberTicketsJson(benchmark::State& state) {
  CheckAll(state, 6, 6, true);
}

// Tickets on 18 numbers, as a wheel's are: the chance of at least as many counted exactly.
void BM_CheckFortyTwoTicketsOnEighteenNumbers(benchmark::State& state) {
  CheckAll(state, 6, 6, false, 42, 18);
}
void BM_CheckThousandTicketsOnEighteenNumbers(benchmark::State& state) {
  CheckAll(state, 6, 6, false, kTickets, 18);
}

}  // namespace

BENCHMARK(BM_CheckFortyTwoTicketsOnEighteenNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckThousandTicketsOnEighteenNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckSixNumberTickets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckTicketsOfSixToTen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckSixNumberTicketsJson)->Unit(benchmark::kMillisecond);
