/*
 * Counts the threads that are changing files, so that StopFileChanges can hold back new changes
 * and wait for the count to reach zero.
 */
#include "platform/windows/file_changes.h"

#include <condition_variable>
#include <mutex>

namespace qv {

namespace {

std::mutex gMutex;
std::condition_variable gChanged;
int gUnderWay = 0;
bool gStopped = false;
thread_local int tDepth = 0;

}  // namespace

FileChange::FileChange() {
  // A nested change must not wait: after a stop, its own outer change would keep the count above
  // zero.
  if (tDepth++ > 0) return;
  std::unique_lock lock(gMutex);
  gChanged.wait(lock, [] { return !gStopped; });
  ++gUnderWay;
}

FileChange::~FileChange() {
  if (--tDepth > 0) return;
  const std::lock_guard lock(gMutex);
  --gUnderWay;
  gChanged.notify_all();
}

bool StopFileChanges(std::chrono::milliseconds limit) {
  std::unique_lock lock(gMutex);
  gStopped = true;
  return gChanged.wait_for(lock, limit, [] { return gUnderWay == 0; });
}

}  // namespace qv
