// Loading and saving a unit table of 100,000 rows, against reading and writing the same bytes raw
// in the same run. The load also reports the memory the loaded table keeps, as a ratio to the
// file's size (counted by the replaced operator new below).
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "sysutils/AtomicFile.h"
#include "dataset/ClientDataSet.h"

namespace {

std::atomic<long long> LiveBytes{0};

// Every allocation carries its size in front, so a delete knows what it frees.
constexpr std::size_t Header = alignof(std::max_align_t);

void *Allocate(std::size_t size) {
  void *block = std::malloc(size + Header);
  if (block == nullptr)
    throw std::bad_alloc();
  *static_cast<std::size_t *>(block) = size;
  LiveBytes += static_cast<long long>(size);
  return static_cast<char *>(block) + Header;
}

void Free(void *pointer) {
  if (pointer == nullptr)
    return;
  void *block = static_cast<char *>(pointer) - Header;
  LiveBytes -= static_cast<long long>(*static_cast<std::size_t *>(block));
  std::free(block);
}

} // namespace

void *operator new(std::size_t size) { return Allocate(size); }
void *operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void *pointer) noexcept { Free(pointer); }
void operator delete[](void *pointer) noexcept { Free(pointer); }
void operator delete(void *pointer, std::size_t) noexcept { Free(pointer); }
void operator delete[](void *pointer, std::size_t) noexcept { Free(pointer); }

namespace {

constexpr int Rows = 100000;

// The unit-table layout: Name string 40, Value currency, Text_Based Boolean, Text string 14,
// Font string 25, Preceding Boolean; names and symbols of typical lengths, a font on every tenth.
const std::string &TableFile() {
  static const std::string file = [] {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("vx_bench_units_" + std::to_string(::getpid()) + ".dat"))
            .string();
    TClientDataSet cds;
    cds.FieldDefs().Add("Name", TFieldType::ftString, 40);
    cds.FieldDefs().Add("Value", TFieldType::ftCurrency);
    cds.FieldDefs().Add("Text_Based", TFieldType::ftBoolean);
    cds.FieldDefs().Add("Text", TFieldType::ftString, 14);
    cds.FieldDefs().Add("Font", TFieldType::ftString, 25);
    cds.FieldDefs().Add("Preceding", TFieldType::ftBoolean);
    cds.CreateDataSet();
    for (int i = 0; i < Rows; ++i) {
      cds.Append();
      cds.Fields(0).SetAsString("Currency unit number " + std::to_string(i));
      cds.Fields(1).SetAsFloat(1.0 + i / 7.0);
      cds.Fields(2).SetAsBoolean(i % 10 != 0);
      cds.Fields(3).SetAsString(i % 10 != 0 ? "U" + std::to_string(i % 1000) : "é");
      if (i % 10 == 0)
        cds.Fields(4).SetAsString("Markface");
      cds.Fields(5).SetAsBoolean(i % 3 == 0);
      cds.Post();
    }
    cds.SaveToFile(path);
    return path;
  }();
  return file;
}

std::string OutputFile() { return TableFile() + ".out"; }

void SetBytes(benchmark::State &state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(std::filesystem::file_size(TableFile())));
}

void BM_LoadTable(benchmark::State &state) {
  const std::string &file = TableFile();
  for (auto _ : state) {
    TClientDataSet cds;
    cds.LoadFromFile(file);
    benchmark::DoNotOptimize(cds.RecordCount());
  }
  SetBytes(state);
  // What a loaded table keeps, with the file's bytes already freed.
  const long long before = LiveBytes;
  auto cds = std::make_unique<TClientDataSet>();
  cds->LoadFromFile(file);
  state.counters["mem_ratio"] = static_cast<double>(LiveBytes - before) /
                                static_cast<double>(std::filesystem::file_size(file));
}

// Decoding alone, from the file's bytes in memory: what the load adds to a raw read.
void BM_LoadTableFromMemory(benchmark::State &state) {
  const std::string bytes = ReadWholeFile(TableFile());
  for (auto _ : state) {
    TClientDataSet cds;
    cds.LoadFromBytes(bytes, "units.dat");
    benchmark::DoNotOptimize(cds.RecordCount());
  }
  SetBytes(state);
}

void BM_RawRead(benchmark::State &state) {
  const std::string &file = TableFile();
  for (auto _ : state)
    benchmark::DoNotOptimize(ReadWholeFile(file).size());
  SetBytes(state);
}

void BM_SaveTable(benchmark::State &state) {
  TClientDataSet cds;
  cds.LoadFromFile(TableFile());
  const std::string out = OutputFile();
  for (auto _ : state)
    cds.SaveToFile(out); // temporary file, fsync, rename
  SetBytes(state);
}

void BM_RawWrite(benchmark::State &state) {
  const std::string bytes = ReadWholeFile(TableFile());
  const std::string out = OutputFile();
  for (auto _ : state)
    WriteFileAtomically(out, bytes); // the same temporary file, fsync and rename, no encoding
  SetBytes(state);
}

// Encoding alone, without the disk: what the save adds to a raw write.
void BM_SaveTableToMemory(benchmark::State &state) {
  TClientDataSet cds;
  cds.LoadFromFile(TableFile());
  for (auto _ : state)
    benchmark::DoNotOptimize(cds.SaveToBytes("units.dat").size());
  SetBytes(state);
}

void BM_RawWriteNoSync(benchmark::State &state) {
  const std::string bytes = ReadWholeFile(TableFile());
  const std::string out = OutputFile();
  for (auto _ : state) {
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
    ::close(fd);
  }
  SetBytes(state);
}

BENCHMARK(BM_LoadTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTableFromMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveTableToMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawWriteNoSync)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove(TableFile());
  std::filesystem::remove(OutputFile());
  return 0;
}
