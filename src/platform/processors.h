#pragma once
// How many processors the process may run on.

namespace qv {

// The processors of the process's affinity mask; at least 1.
int UsableProcessors();

}  // namespace qv
