// Reading and writing through the runtime's streams and text files in many small pieces,
// as the database engine and the importers do, next to the C++ library doing the same work.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/rtl/pascalfile.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/stringlist.h"

namespace {

// Builds the shared input on the first call and returns the same path afterwards. The process id
// in the name keeps concurrent runs apart. The million lines hold 41 bytes plus the digits of
// their number, 46,888,890 bytes in all, and end in CR LF, which the byte counts of the line
// readers depend on.
const std::string& DataFile() {
  static const std::string name = [] {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("zarn_rtl_io_bench_" + std::to_string(::getpid())))
            .string();
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 1000000; ++i) out << "  " << i << "  0.0000    0.0000    0.0000 C   0  0\r\n";
    std::atexit([] { std::filesystem::remove(DataFile()); });
    return path;
  }();
  return name;
}

void FileStreamReadInt32(benchmark::State& state) {
  for (auto _ : state) {
    TFileStream s(DataFile(), fmOpenRead);
    // Whole 32-bit values only: 46,888,890 bytes give 11,722,222 reads and leave the last 2 bytes
    // unread. The ifstream loop stops at the same point, since a short read fails, so both sides
    // sum the same values.
    const int64_t n = s.Size() / 4;
    // Unsigned, so that the sum may wrap; a signed overflow would be undefined.
    uint32_t sum = 0;
    for (int64_t i = 0; i < n; ++i) sum += static_cast<uint32_t>(s.ReadInt32());
    benchmark::DoNotOptimize(sum);
    state.SetBytesProcessed(state.bytes_processed() + n * 4);
  }
}
BENCHMARK(FileStreamReadInt32)->Unit(benchmark::kMillisecond);

void StdIfstreamReadInt32(benchmark::State& state) {
  for (auto _ : state) {
    std::ifstream in(DataFile(), std::ios::binary);
    int32_t v;
    uint32_t sum = 0;
    int64_t n = 0;
    while (in.read(reinterpret_cast<char*>(&v), 4)) sum += static_cast<uint32_t>(v), ++n;
    benchmark::DoNotOptimize(sum);
    state.SetBytesProcessed(state.bytes_processed() + n * 4);
  }
}
BENCHMARK(StdIfstreamReadInt32)->Unit(benchmark::kMillisecond);

void TextFileReadln(benchmark::State& state) {
  for (auto _ : state) {
    TextFile t;
    AssignFile(t, DataFile());
    // The buffer is set before Reset so that it serves the file from the first read.
    SetTextBuf(t, 65500);
    Reset(t);
    AnsiString line;
    int64_t bytes = 0;
    while (!Eof(t)) {
      Readln(t, line);
      // Readln drops the CR LF, so 2 is added back to count the bytes of the file.
      bytes += static_cast<int64_t>(line.size()) + 2;
    }
    CloseFile(t);
    state.SetBytesProcessed(state.bytes_processed() + bytes);
  }
}
BENCHMARK(TextFileReadln)->Unit(benchmark::kMillisecond);

void StdGetline(benchmark::State& state) {
  for (auto _ : state) {
    std::ifstream in(DataFile(), std::ios::binary);
    std::string line;
    int64_t bytes = 0;
    while (std::getline(in, line)) bytes += static_cast<int64_t>(line.size()) + 1;
    state.SetBytesProcessed(state.bytes_processed() + bytes);
  }
}
BENCHMARK(StdGetline)->Unit(benchmark::kMillisecond);

// Records written as the engine writes them: a length, then the bytes, straight to the file.
void FileStreamWriteRecords(benchmark::State& state) {
  // A name of its own, since the other benchmarks still read the data file.
  const std::string name = DataFile() + ".out";
  const std::string record(200, 'r');
  for (auto _ : state) {
    TFileStream s(name, fmCreate);
    for (int i = 0; i < 100000; ++i) {
      s.WriteInt32(static_cast<int32_t>(record.size()));
      s.WriteBytes(record);
    }
    // 204 is the 4-byte length plus the 200 bytes of the record.
    state.SetBytesProcessed(state.bytes_processed() + 100000 * 204);
  }
  std::remove(name.c_str());
}
BENCHMARK(FileStreamWriteRecords)->Unit(benchmark::kMillisecond);

// Records read in random order: a seek, the length, then the bytes.
void FileStreamReadRandomRecords(benchmark::State& state) {
  TFileStream s(DataFile(), fmOpenRead);
  const int64_t size = s.Size();
  uint32_t seed = 3;
  for (auto _ : state) {
    char buf[200];
    for (int i = 0; i < 10000; ++i) {
      seed = seed * 1103515245u + 12345u;
      // Stopping 300 bytes short of the end leaves room for the largest record, 4 + 199 bytes, at
      // any position.
      s.SetPosition(static_cast<int64_t>(seed % static_cast<uint32_t>(size - 300)));
      // The data is text, not real lengths, so just the low two bits are used: 196 to 199, within
      // buf. Low bits of 2 give 198.
      const int32_t len = 196 + (s.ReadInt32() & 3);
      s.ReadBuffer(buf, len);
    }
    state.SetItemsProcessed(state.items_processed() + 10000);
  }
}
BENCHMARK(FileStreamReadRandomRecords)->Unit(benchmark::kMillisecond);

void StringListSortedAdd(benchmark::State& state) {
  for (auto _ : state) {
    TStringList list;
    list.SetSorted(true);
    // The numbers repeat among up to a million draws; accepting duplicates keeps each Add an
    // insertion.
    list.SetDuplicates(dupAccept);
    uint32_t seed = 1;
    for (int i = 0; i < state.range(0); ++i) {
      seed = seed * 1103515245u + 12345u;
      list.Add("Compound " + std::to_string(seed % 1000000));
    }
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(StringListSortedAdd)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
