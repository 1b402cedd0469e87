#pragma once
// The check of tickets against drawings as it is printed: in text of at most 80 columns, or as
// one JSON object. Every name from outside (the files' names, the tickets' names, the dates) is
// printed with its control characters written out.

#include <optional>
#include <string>

#include "results/ticket_check.h"
#include "results/ticket_reading.h"

namespace qv {

inline constexpr size_t kTicketCheckWidth = 80;

struct TicketCheckInput {
  std::string ticketsFile;  // the names as the user gave them
  std::string resultsFile;
  const TicketReading* reading = nullptr;
  const TicketCheck* check = nullptr;
  std::optional<PrizeTable> prizes;
  std::optional<int64_t> costCents;  // a ticket's cost, in cents
};

std::string TicketCheckText(const TicketCheckInput& in);
std::string TicketCheckJson(const TicketCheckInput& in);

}  // namespace qv
