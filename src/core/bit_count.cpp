/*
 * Asks the processor about popcount on the first call and keeps the answer for later ones.
 */
#include "core/bit_count.h"

namespace qv {

bool MachineCountsBits() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool has = __builtin_cpu_supports("popcnt");
  return has;
#else
  return true;
#endif
}

}  // namespace qv
