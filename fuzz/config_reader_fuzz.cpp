// Any bytes as the configuration file: every field gets a value, and what the program writes
// for those values is 20 characters that read back as the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/headless.h"
#include "program.h"
#include "shell/config_file.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static qv::HeadlessPlatform platform;
  static qv::Program prog(platform);
  static qv::Program again(platform);
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  qv::ApplyConfigText(prog, text);
  Check(prog.store.resultsFileName.size() <= 12);
  Check(prog.store.resultsFileName.find_first_of(std::string_view(" \r\n\x1a", 4)) == std::string::npos);
  const std::string written = qv::ConfigText(prog);
  Check(written.size() == 20);

  qv::ApplyConfigText(again, written);
  Check(again.store.resultsFileName == prog.store.resultsFileName);
  Check(qv::ConfigText(again) == written);
  return 0;
}
