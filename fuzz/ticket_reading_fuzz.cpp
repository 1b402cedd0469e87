// Any bytes as tickets (a wheel report, a prediction report, a printed copy or a plain list):
// the reader ends with a message or with tickets, which the check takes against a small game
// and prints in lines of at most 80 columns.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "results/ticket_check.h"
#include "results/ticket_check_report.h"
#include "results/ticket_reading.h"

namespace {

qv::DrawingStore SmallGame() {
  qv::DrawingStore store;
  store.resultsFileName = "game.txt";
  store.drawingCount = 3;
  store.picksPerDrawing = 3;
  store.largestNumber = 12;
  const int drawn[3][3] = {{1, 5, 9}, {2, 2, 12}, {99, 3, 7}};  // repeats, and a drawn 0
  store.repeatsInDrawings = true;
  for (int d = 1; d <= 3; ++d) {
    store.dates[static_cast<size_t>(d)] = std::to_string(d) + "/1/93";
    for (int p = 1; p <= 3; ++p)
      store.numbers[static_cast<size_t>(p)][static_cast<size_t>(d)] =
          static_cast<uint8_t>(drawn[d - 1][p - 1]);
  }
  return store;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte, when there is one, chooses the printout of a printed copy (0: the last).
  int index = 0;
  if (size > 0) {
    index = data[0] % 4;
    ++data;
    --size;
  }
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const qv::PredictionReading prediction = qv::ReadPredictionReport(text, index);
  if (prediction.ok() && !prediction.hasCombined) std::abort();
  const qv::TicketReading r = qv::ReadTickets(text, index);
  if (!r.ok()) return 0;
  if (r.tickets.empty()) std::abort();
  std::vector<std::vector<int>> numbers;
  for (const qv::Ticket& t : r.tickets) {
    if (t.name.empty() || t.numbers.empty()) std::abort();
    for (int n : t.numbers)
      if (n < 0 || n > 999) std::abort();
    numbers.push_back(t.numbers);
  }
  static const qv::DrawingStore store = SmallGame();
  const qv::TicketCheck check = qv::CheckTickets(numbers, store, {1, 2, 3});
  int64_t observed = 0;
  for (const qv::MatchedRow& row : check.matched) {
    observed += row.observed;
    if (!(row.atLeastAsMany >= 0 && row.atLeastAsMany <= 1) || row.expected < 0) std::abort();
  }
  if (observed != 3 * static_cast<int64_t>(numbers.size())) std::abort();
  qv::TicketCheckInput in;
  in.ticketsFile = "tickets";
  in.resultsFile = "game.txt";
  in.reading = &r;
  in.check = &check;
  const std::string out = qv::TicketCheckText(in);
  size_t start = 0;
  while (start < out.size()) {
    const size_t end = out.find('\n', start);
    if (end == std::string::npos || end - start > qv::kTicketCheckWidth) std::abort();
    start = end + 1;
  }
  return 0;
}
