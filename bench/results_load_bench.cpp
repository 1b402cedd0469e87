// Loading a results file as the file screen does: 200 of the longest kept lines and a last
// block after a Ctrl-Z, and a sparse file of a gigabyte, which loads as one drawing after
// reading nothing of it.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/headless.h"
#include "program.h"
#include "results/program_results_file.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
  Folder() {
    path = fs::temp_directory_path() / ("qv-load-bench-" + std::to_string(::getpid()));
    fs::create_directories(path);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

void LoadEachTime(benchmark::State& state, const fs::path& folder, int expectedDrawings) {
  qv::HeadlessPlatform platform{qv::Files(folder)};
  qv::Program prog(platform);
  for (auto _ : state) {
    prog.store.resultsFileName = "lotto.txt";
    qv::LoadResultsFile(prog);
    benchmark::DoNotOptimize(prog.store.drawingCount);
  }
  if (prog.store.drawingCount != expectedDrawings) state.SkipWithError("unexpected reading");
  state.counters["drawings"] = prog.store.drawingCount;
}

void BM_LoadLargestResultsFile(benchmark::State& state) {
  Folder folder;
  std::string text;
  for (int i = 0; i < qv::kMaxDrawings; ++i) text += std::string(249, 'd') + " 1 2 3\r\n";
  text += '\x1a' + std::string(127, 'z');
  std::ofstream(folder.path / "lotto.txt", std::ios::binary) << text;
  LoadEachTime(state, folder.path, qv::kMaxDrawings);
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadLargestResultsFile)->Unit(benchmark::kMicrosecond);

// A sparse file of a gigabyte reads as one line of zero bytes (a drawing of no numbers); its
// hole is passed over, not read.
void BM_LoadGigabyteSparseFile(benchmark::State& state) {
  Folder folder;
  std::ofstream(folder.path / "lotto.txt", std::ios::binary).close();
  fs::resize_file(folder.path / "lotto.txt", uintmax_t{1} << 30);
  LoadEachTime(state, folder.path, 1);
}
BENCHMARK(BM_LoadGigabyteSparseFile)->Unit(benchmark::kMicrosecond);

}  // namespace
