#include "platform/processors.h"

#include <algorithm>
#include <thread>

namespace qv {

// Every processor of the machine (the standard library counts them across processor groups).
int UsableProcessors() {
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace qv
