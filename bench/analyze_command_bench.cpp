// `quorvantixel analyze` as a whole process, as a player's nightly script runs it: the program
// started on the 200-drawing sample in a folder of its own on disk, the results file loaded, the
// analysis run and analysis.lot written, the ratings printed (to /dev/null), the program ended.
// Arguments: the amount of numbers K, and whether the numbers are shown.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the program with the arguments in `dir`, adding the CPU time it took (user and system, in
// milliseconds) to `cpuMs`; false when it could not run or did not end with 0.
bool RunProgram(const fs::path& dir, std::vector<std::string> args, double& cpuMs) {
  args.insert(args.begin(), QV_PROGRAM);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  pid_t pid = 0;
  const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return false;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  const auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
  };
  cpuMs += ms(usage.ru_utime) + ms(usage.ru_stime);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_AnalyzeCommand(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("qv-analyze-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::copy_file(fs::path(QV_SAMPLES_DIR) / "full649.txt", dir / "full649.txt",
                fs::copy_options::overwrite_existing);
  std::vector<std::string> args = {"analyze", "full649.txt", "--amount", std::to_string(state.range(0))};
  if (state.range(1) != 0) args.emplace_back("--show-numbers");
  double cpuMs = 0;
  for (auto _ : state) {
    if (!RunProgram(dir, args, cpuMs)) {
      state.SkipWithError("the program did not run or did not end with status 0");
      break;
    }
  }
  // The program's own CPU time per run (the CPU column is the benchmark's, which only waits).
  state.counters["programCpuMs"] = cpuMs / static_cast<double>(state.iterations());
  state.counters["reportBytes"] = static_cast<double>(fs::file_size(dir / "analysis.lot"));
  fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_AnalyzeCommand)->Args({6, 0})->Args({30, 1})->Unit(benchmark::kMillisecond)->UseRealTime();
