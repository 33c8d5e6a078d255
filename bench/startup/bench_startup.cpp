// How long the calculator takes to start: from starting the process to its window shown with the
// data loaded, on Qt's offscreen platform. Convert runs with VALUTRIX_STARTUP_TIMING set, so it
// writes "startup N ms" to stderr at that moment and ends; the clock stops when that line arrives
// (the program's own exit is not timed). Baselines in the same run, started the same way: a trivial
// Qt window program, which shows what any Qt program pays, and /bin/true, the cost of a process.
//
// The data folder is the build's installation folder with the sample data, found through registry
// files of the benchmark's own.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;

// The registry files that point the program at the installation folder, made at first use and
// removed when the benchmark ends.
class TRegistryFiles {
public:
  TRegistryFiles() : FDir(fs::temp_directory_path() / ("vx_bench_startup_" + std::to_string(getpid()))) {
    fs::create_directories(FDir);
    std::ofstream(FDir / "machine") << "[Software\\Valutrix]\n\"PATH\"=\"" << VALUTRIX_INSTALL_DIR << "\"\n";
  }
  ~TRegistryFiles() {
    std::error_code ec;
    fs::remove_all(FDir, ec);
  }
  const fs::path &Dir() const { return FDir; }

private:
  fs::path FDir;
};

const fs::path &RegistryFolder() {
  static const TRegistryFiles files;
  return files.Dir();
}

std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> env;
  for (char **e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0 && entry.rfind("VALUTRIX_", 0) != 0)
      env.push_back(entry);
  }
  env.push_back("QT_QPA_PLATFORM=offscreen");
  env.push_back("VALUTRIX_STARTUP_TIMING=1");
  env.push_back("VALUTRIX_MACHINE_REGISTRY=" + (RegistryFolder() / "machine").string());
  env.push_back("VALUTRIX_USER_REGISTRY=" + (RegistryFolder() / "user").string());
  return env;
}

struct TRun {
  double Seconds = 0;     // process start to the "startup" line, or to its end without one
  double ReportedMs = -1; // what the program itself measured, when it says
  bool Ok = false;
};

// Reads the child's stderr up to the line that starts with "startup" (or its end).
bool WaitForStartupLine(int fd, double &reportedMs) {
  std::string line;
  char c;
  while (read(fd, &c, 1) == 1) {
    if (c != '\n') {
      line += c;
      continue;
    }
    if (line.rfind("startup", 0) == 0) {
      std::sscanf(line.c_str(), "startup %lf", &reportedMs);
      return true;
    }
    line.clear();
  }
  return false;
}

TRun StartOnce(const char *program, bool waitsForLine) {
  std::vector<std::string> env = ChildEnvironment();
  std::vector<char *> envp;
  for (auto &e : env)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0)
    return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  char *argv[] = {const_cast<char *>(program), nullptr};

  TRun run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
  close(pipeFds[1]);
  bool lineSeen = false;
  if (spawned == 0)
    lineSeen = WaitForStartupLine(pipeFds[0], run.ReportedMs);
  run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  close(pipeFds[0]);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned == 0)
    waitpid(pid, &status, 0);
  run.Ok = spawned == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && (lineSeen || !waitsForLine);
  return run;
}

void MeasureStartup(benchmark::State &state, const char *program, bool waitsForLine) {
  double reported = 0;
  int reports = 0;
  for (auto _ : state) {
    const TRun run = StartOnce(program, waitsForLine);
    if (!run.Ok) {
      state.SkipWithError((std::string(program) + " did not start and end cleanly").c_str());
      break;
    }
    state.SetIterationTime(run.Seconds);
    if (run.ReportedMs >= 0) {
      reported += run.ReportedMs;
      ++reports;
    }
  }
  if (reports > 0)
    state.counters["own_ms"] = reported / reports;
}

void BM_Convert(benchmark::State &state) {
  if (!fs::exists(fs::path(VALUTRIX_INSTALL_DIR) / "Categories.Cfg")) {
    state.SkipWithError("no sample data in the installation folder: build target sample_data");
    return;
  }
  MeasureStartup(state, VALUTRIX_CONVERT, true);
}

void BM_TrivialQtWindow(benchmark::State &state) {
  MeasureStartup(state, VALUTRIX_STARTUP_BASELINE, true);
}

void BM_BinTrue(benchmark::State &state) {
  MeasureStartup(state, "/bin/true", false);
}

BENCHMARK(BM_Convert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_TrivialQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_BinTrue)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace
