/*
 * Checks that AmountLike tells sums of money from drawn numbers by how a cell is written, over one
 * table of cells.
 */
#include "results/import_numbers.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace qv::imports {
namespace {

TEST(ImportNumbers, AmountsAreToldFromNumbers) {
  struct Case {
    std::string_view cell;
    bool splitDigits;
    bool amount;
  };
  // The literal with the no-break space is split because the hex escape would take the zeros after
  // it as further digits. The flag decides 17000000: an amount without it, no amount with it. EUR
  // in front makes 4,30 an amount.
  const std::vector<Case> cases = {
      {"17 000 000", false, true},
      {"1.000.000", false, true},
      {"1,000", false, true},
      {"1'500'000", false, true},
      {"1.000.000,00", false, true},
      {"17\xC2\xA0"
       "000",
       false, true},
      {"$5,000,000", false, true},
      {"\xE2\x82\xAC 1.000", false, true},
      {"12 \xE2\x82\xAC", false, true},
      {"EUR 4,30", false, true},
      {"$5", false, true},
      {"12.50", false, true},
      {"0,50", false, true},
      {"120,50", false, true},
      {"17000000", false, true},
      {"471", true, false},
      {"17000000", true, false},
      {"4,30", false, false},
      {"3 12 19", false, false},
      {"03 012", false, false},
      {"18|30|40", false, false},
      {"99", false, false},
      {"047", false, false},
      {"", false, false},
      {"3X", false, false},
      {"N/A", false, false},
      {"3,12,19", false, false},
  };
  for (const Case& c : cases) EXPECT_EQ(AmountLike(c.cell, c.splitDigits), c.amount) << c.cell;
}

}  // namespace
}  // namespace qv::imports
