// Any bytes from the terminal, at any times: the decoder gives whole keys only (an extended
// key is 0 and a scan code), never holds more than its buffer, and settles every wait by its
// deadline.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/key_decoder.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// Reads every waiting key and checks that they are whole and within the buffer.
void Drain(qv::KeyDecoder& d) {
  int keys = 0;
  while (d.HasKey()) {
    if (d.NextKey() == 0) {
      Check(d.HasKey());
      Check(d.NextKey() != 0);
    }
    ++keys;
  }
  Check(keys <= qv::KeyDecoder::kBufferedKeys);
}

}  // namespace

// The input is pairs of bytes: the first gives the pause before the second arrives (its low
// six bits, in milliseconds) and whether the keys are read right after it (its top bits).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qv::KeyDecoder d;
  int64_t now = 0;
  for (size_t i = 0; i + 1 < size; i += 2) {
    now += data[i] & 0x3F;
    d.Feed(data[i + 1], now);
    if ((data[i] & 0xC0) == 0xC0) Drain(d);
    if (const auto deadline = d.Deadline()) {
      Check(*deadline > now && *deadline <= now + qv::KeyDecoder::kEscTimeoutMs);
      if ((data[i] & 0xC0) == 0x80) {
        now = *deadline;
        d.Settle(now);
        Check(!d.Deadline());
      }
    }
  }
  d.Settle(now + qv::KeyDecoder::kEscTimeoutMs);
  Check(!d.Deadline());
  Drain(d);
  d.TakeBreaks();
  d.TakeDropped();
  return 0;
}
