/*
 * Builds the tickets of one wheel and formats its report lines. BuildWheel tests the parameters
 * and runs an Engine, which writes the seed rows first and then steps through the combinations of
 * positions. Unless the wheel is full, a candidate is compared with the kept tickets, and an
 * accepted one is kept as well as written. The kept tickets live in one of two stores, chosen once
 * per run: marked subsets for fast counting of distinct numbers, pair counts otherwise. An
 * accepted ticket affects what is refused later, so the order of the walk shapes the wheel.
 */
#include "wheel/wheel_engine.h"

#include <bit>
#include <vector>

#include "wheel/wheel_seed_tables.h"

namespace qv {

namespace {

// The mirrored candidate is tried for every triple except these, where it spoils the wheel.
bool UseMirror(int v, int p, int g) {
  if (p == 6 && v < 10) return false;
  // Together with the line above, 6 picks with guarantee 5 use the mirror for 10 to 14 numbers
  // only.
  if (p == 6 && g == 5 && v >= 15) return false;
  if (p == 5 && g == 4 && v == 12) return false;
  if (p == 5 && g == 4 && v >= 17) return false;
  if (p == 5 && g == 3 && v == 16) return false;
  return true;
}

using Ticket = std::array<uint8_t, kWheelMaxPicks>;

// Sorts the first count numbers of a ticket in rising order (at most 9: insertion sort).
void SortRising(Ticket& ticket, int count) {
  for (int i = 1; i < count; ++i) {
    const uint8_t number = ticket[static_cast<size_t>(i)];
    int j = i;
    for (; j > 0 && ticket[static_cast<size_t>(j - 1)] > number; --j)
      ticket[static_cast<size_t>(j)] = ticket[static_cast<size_t>(j - 1)];
    ticket[static_cast<size_t>(j)] = number;
  }
}

// Kept tickets compared by pairs of equal numbers: the rule, whatever the numbers.
class PairCountTickets {
 public:
  PairCountTickets(int picks, int guarantee) : picks_(picks), guarantee_(guarantee) { kept_.reserve(1024); }

  // Every slot is compared with every slot, so the order within a ticket does not matter, but
  // repeats multiply: a number standing twice in both tickets gives 2 x 2 = 4 pairs and alone
  // reaches a guarantee of 4.
  bool Refuses(const Ticket& candidate) const {
    for (const Ticket& kept : kept_) {
      int count = 0;
      for (int i = 0; i < picks_; ++i)
        for (int j = 0; j < picks_; ++j)
          if (kept[i] == candidate[j] && ++count >= guarantee_) return true;
    }
    return false;
  }
  void Keep(const Ticket& ticket) { kept_.push_back(ticket); }

 private:
  int picks_;
  int guarantee_;
  std::vector<Ticket> kept_;
};

// Kept tickets as sets of positions, for distinct numbers: a candidate shares guarantee
// numbers with some kept ticket exactly when one of its guarantee-sized subsets lies in a
// kept ticket, so the table marks every such subset of every kept ticket and a candidate
// looks up its own subsets.
class SubsetTable {
 public:
  // One bit for each possible set of positions: 18 numbers take 262144 bits, or 4096 words. The +
  // 1 leaves a word to index when numberCount is below 6 and the division gives 0.
  SubsetTable(int numberCount, int guarantee)
      : guarantee_(guarantee), bits_((size_t{1} << numberCount) / 64 + 1, 0) {}

  bool Refuses(uint32_t ticket) const {
    std::array<uint32_t, kWheelMaxPicks> members{};
    const int n = Members(ticket, members);
    return AnyMarked(members.data(), n, guarantee_, 0);
  }
  void Keep(uint32_t ticket) {
    std::array<uint32_t, kWheelMaxPicks> members{};
    const int n = Members(ticket, members);
    MarkAll(members.data(), n, guarantee_, 0);
  }

 private:
  static int Members(uint32_t set, std::array<uint32_t, kWheelMaxPicks>& members) {
    int n = 0;
    while (set != 0 && n < kWheelMaxPicks) {
      // Isolates the lowest set bit: 1100 gives 0100. The members thus come out in rising position
      // order.
      const uint32_t lowest = set & (~set + 1);
      members[static_cast<size_t>(n++)] = lowest;
      set ^= lowest;
    }
    return n;
  }
  bool Marked(uint32_t subset) const { return (bits_[subset >> 6] >> (subset & 63)) & 1; }
  bool AnyMarked(const uint32_t* members, int n, int need, uint32_t chosen) const {
    if (need == 0) return Marked(chosen);
    // Each level picks one member and passes on only those after it, so a subset is looked up
    // once; the bound stops when too few members remain. A ticket of 6 with guarantee 4 has 15
    // subsets to look up.
    for (int i = 0; i + need <= n; ++i)
      if (AnyMarked(members + i + 1, n - i - 1, need - 1, chosen | members[i])) return true;
    return false;
  }
  void MarkAll(const uint32_t* members, int n, int need, uint32_t chosen) {
    if (need == 0) {
      bits_[chosen >> 6] |= uint64_t{1} << (chosen & 63);
      return;
    }
    for (int i = 0; i + need <= n; ++i) MarkAll(members + i + 1, n - i - 1, need - 1, chosen | members[i]);
  }

  int guarantee_;
  std::vector<uint64_t> bits_;
};

// The value 0 counts like any other number, so two slots holding 0 also make the run fall back to
// pair counting.
bool DistinctNumbers(const WheelInput& in) {
  std::array<bool, 256> seen{};
  for (int j = 1; j <= in.numberCount; ++j) {
    if (seen[in.numbers[static_cast<size_t>(j)]]) return false;
    seen[in.numbers[static_cast<size_t>(j)]] = true;
  }
  return true;
}

class Engine {
 public:
  // Members are initialised in the order they are declared, so bySubsets_ and fullWheel_ must stay
  // declared before subsets_, whose size depends on them.
  Engine(const WheelInput& in, ReportSink& sink, WheelCounting counting)
      : in_(in),
        sink_(sink),
        v_(in.numberCount),
        p_(in.picks),
        g_(in.guarantee),
        fullWheel_(in.guarantee == in.picks),
        useMirror_(UseMirror(v_, p_, g_)),
        bySubsets_(counting == WheelCounting::Fast && DistinctNumbers(in)),
        pairs_(p_, g_),
        subsets_(bySubsets_ && !fullWheel_ ? v_ : 0, g_) {
    for (int j = 1; j <= v_; ++j)
      mirrored_[static_cast<size_t>(v_ + 1 - j)] = in.numbers[static_cast<size_t>(j)];
  }

  WheelOutcome Run(const std::function<bool()>& keyWaiting) {
    WriteSeeds();
    const int d = v_ - p_;
    std::array<int, kWheelMaxNumbers + 1> c{};  // excluded positions c[1..d]; c[0] = 0 sentinel
    // The first combination excludes the lowest positions: with 10 numbers and 6 picks, 1 to 4 are
    // left out and the first candidate is positions 5 to 10.
    for (int j = 0; j <= d; ++j) c[static_cast<size_t>(j)] = j;
    for (;;) {
      ++combinationCount_;
      TryCombination(c, d);
      if (keyWaiting()) return {true, ticketCount_, combinationCount_};
      // The next d-element subset of 1..V in lexicographic order.
      int q = d;
      while (c[static_cast<size_t>(q)] == q + p_) --q;
      bool finished = false;
      // Position q is the last that can still rise; it goes up by one and those after it follow
      // directly. With 10 numbers and 6 picks, 1 2 9 10 becomes 1 3 4 5. When all are at their
      // limit, q stops at the sentinel 0, and j = 1 then ends the walk.
      for (int j = q; j <= d; ++j) {
        int& cj = c[static_cast<size_t>(j)];
        if (cj < j + p_) {
          ++cj;
        } else if (j <= 1) {
          finished = true;
          break;
        } else {
          cj = c[static_cast<size_t>(j - 1)] + 1;
        }
      }
      if (finished) break;
    }
    sink_.Line("", ReportCopy::FileOnly);
    // The total counts combinations of the walk; seed tickets and mirrored candidates are not in
    // it.
    if (!fullWheel_) sink_.Line(TotalLineText(combinationCount_), ReportCopy::FileOnly);
    return {false, ticketCount_, combinationCount_};
  }

 private:
  void WriteSeeds() {
    const WheelSeedUse* seed = FindWheelSeed(v_, p_, g_);
    if (seed == nullptr) return;
    for (int t = 1; t <= seed->rowsUsed; ++t) {
      const std::span<const uint8_t> row = WheelSeedRow(seed->table, t);
      Ticket ticket{};
      uint32_t set = 0;
      for (int i = 0; i < p_; ++i) {
        ticket[static_cast<size_t>(i)] = in_.numbers[row[static_cast<size_t>(i)]];
        // Seed rows hold positions counted from 1, while bit 0 stands for position 1. The set is
        // built from positions, so sorting the ticket's numbers afterwards does not affect it.
        set |= uint32_t{1} << (row[static_cast<size_t>(i)] - 1);
      }
      Keep(ticket, set);
      ++ticketCount_;
      SortRising(ticket, p_);
      sink_.Line(TicketLineText(ticketCount_, ticket.data(), p_));
    }
  }

  void TryCombination(const std::array<int, kWheelMaxNumbers + 1>& c, int d) {
    // Candidate A: the numbers at the positions not excluded, in rising position order;
    // candidate B: the mirrored numbers at the same positions.
    Ticket a{}, b{};
    uint32_t setA = 0, setB = 0;
    int n = 0, k = 1;
    for (int pos = 1; pos <= v_; ++pos) {
      if (k <= d && c[static_cast<size_t>(k)] == pos) {
        ++k;
        continue;
      }
      a[static_cast<size_t>(n)] = in_.numbers[static_cast<size_t>(pos)];
      b[static_cast<size_t>(n)] = mirrored_[static_cast<size_t>(pos)];
      setA |= uint32_t{1} << (pos - 1);
      // The mirrored number at pos comes from position v_ + 1 - pos, hence bit v_ - pos: with 10
      // numbers, pos 5 takes the number of position 6, bit 5.
      setB |= uint32_t{1} << (v_ - pos);
      ++n;
    }
    // The mirror is tried only after A was accepted, and A is already kept by then, so B is
    // compared with A too. A full wheel skips it, since the walk reaches the mirrored positions in
    // their own turn.
    if (TryTicket(a, setA) && useMirror_ && !fullWheel_) TryTicket(b, setB);
  }

  // Tests one candidate and writes it when it is accepted.
  bool TryTicket(Ticket& candidate, uint32_t set) {
    if (!fullWheel_ && (bySubsets_ ? subsets_.Refuses(set) : pairs_.Refuses(candidate))) return false;
    ++ticketCount_;
    SortRising(candidate, p_);
    if (!fullWheel_) Keep(candidate, set);
    sink_.Line(TicketLineText(ticketCount_, candidate.data(), p_));
    return true;
  }

  void Keep(const Ticket& ticket, uint32_t set) {
    if (bySubsets_)
      subsets_.Keep(set);
    else
      pairs_.Keep(ticket);
  }

  const WheelInput& in_;
  ReportSink& sink_;
  const int v_, p_, g_;
  const bool fullWheel_;
  const bool useMirror_;
  const bool bySubsets_;
  std::array<uint8_t, kWheelMaxNumbers + 1> mirrored_{};
  PairCountTickets pairs_;
  SubsetTable subsets_;
  uint16_t ticketCount_ = 0;
  // 16 bits are enough: the largest walk, 9 picks of 18 numbers, has 48620 combinations.
  uint16_t combinationCount_ = 0;
};

// Digits are collected from the last to the first and then copied in reverse. The do loop makes 0
// come out as one digit; the buffer holds values of up to 8 digits.
void AppendNumber(std::string& out, unsigned value) {
  char digits[8];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (n > 0) out += digits[--n];
}

}  // namespace

std::string TicketLineText(int ticket, const uint8_t* numbers, int count) {
  std::string line;
  line.reserve(8 + 3 * static_cast<size_t>(count));
  AppendNumber(line, static_cast<unsigned>(ticket));
  line += ": ";
  for (int i = 0; i < count; ++i) {
    const unsigned value = numbers[i];
    // Padding to 3 columns: 7 gets two spaces, 42 one and 142 none, so a three-digit number stands
    // directly against the one before it.
    line += value >= 100 ? "" : (value >= 10 ? " " : "  ");
    AppendNumber(line, value);
  }
  return line;
}

std::string WheelHeading(int numberCount, int picks, int guarantee) {
  return "   Wheel " + std::to_string(numberCount) + " numbers to pick " + std::to_string(picks) +
         ", guarantee " + std::to_string(guarantee);
}

std::string TotalLineText(int combinationCount) {
  std::string line = "Total ";
  AppendNumber(line, static_cast<unsigned>(combinationCount));
  line += " combinations checked";
  return line;
}

// Refused parameters give an outcome with both counts 0 and nothing written to the sink. Requiring
// more numbers than picks leaves at least one excluded position, without which the walk in Run
// could not detect its end.
WheelOutcome BuildWheel(const WheelInput& input, ReportSink& sink, const std::function<bool()>& keyWaiting,
                        WheelCounting counting) {
  // The wheel run tests the parameters first; anything else has no wheel to build.
  if (input.numberCount > kWheelMaxNumbers || input.picks < 1 || input.picks > kWheelMaxPicks ||
      input.numberCount <= input.picks || input.guarantee < 1 || input.guarantee > input.picks)
    return {};
  Engine engine(input, sink, counting);
  return engine.Run(keyWaiting);
}

}  // namespace qv
