// Reading data files in small records through the read-ahead buffer, next to the C library's
// buffered reads doing the same work; and parsing compressed JCAMP-DX lines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/int32list.h"
#include "core/jcampline.h"
#include "core/readfast.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/streams.h"

namespace {

// Times full passes over one 64 MiB temporary file, through TReadFast and through stdio, and
// repeated parsing of one fixed text line. Both readers get the file from DataFile, which writes
// it on the first call and afterwards returns the same name. They use the same record sizes and
// sum the first byte of each record, so their byte rates can be compared.
constexpr int64_t kFileSize = 64 << 20;

const std::string& DataFile() {
  static const std::string name = [] {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("zarn_core_io_bench_" + std::to_string(::getpid())))
            .string();
    // The stream closes when the lambda returns, so the file is complete before a caller can open
    // it.
    std::ofstream out(path, std::ios::binary);
    std::vector<char> block(1 << 20);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31);
    for (int64_t done = 0; done < kFileSize; done += static_cast<int64_t>(block.size()))
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    std::atexit([] { std::filesystem::remove(DataFile()); });
    return path;
  }();
  return name;
}

// A 4-byte length followed by a record of that many bytes, as the database engine reads them.
void ReadFastRecords(benchmark::State& state) {
  // Every read asks for this fixed size; the file holds no length prefixes.
  const int32_t record = static_cast<int32_t>(state.range(0));
  std::vector<uint8_t> buffer(record);
  for (auto _ : state) {
    const int handle = FileOpen(DataFile(), fmOpenRead);
    TReadFast reader;
    uint32_t sum = 0;
    while (reader.ReadHandle(handle, buffer.data(), record)) sum += buffer[0];
    FileClose(handle);
    benchmark::DoNotOptimize(sum);
    state.SetBytesProcessed(state.bytes_processed() + kFileSize);
  }
}
BENCHMARK(ReadFastRecords)->Arg(4)->Arg(60)->Arg(1000)->Unit(benchmark::kMillisecond);

void StdioRecords(benchmark::State& state) {
  const size_t record = static_cast<size_t>(state.range(0));
  std::vector<uint8_t> buffer(record);
  for (auto _ : state) {
    std::FILE* f = std::fopen(DataFile().c_str(), "rb");
    // Must stand before the first read, because a stream's buffering may not be changed once it is
    // in use.
    std::setvbuf(f, nullptr, _IOFBF, 65500);
    uint32_t sum = 0;
    while (std::fread(buffer.data(), 1, record, f) == record) sum += buffer[0];
    std::fclose(f);
    benchmark::DoNotOptimize(sum);
    // Counts the whole file, although a short tail ends the loop unsummed: 1,118,481 records of 60
    // bytes cover 67,108,860 bytes and leave 4.
    state.SetBytesProcessed(state.bytes_processed() + kFileSize);
  }
}
BENCHMARK(StdioRecords)->Arg(4)->Arg(60)->Arg(1000)->Unit(benchmark::kMillisecond);

void ParseAsdfLines(benchmark::State& state) {
  const AnsiString line = "8192.5@A1B2C3J%jJ2kU@A12b34c56JJJKKKL%%%jkTs";
  TInt32List values;
  float x;
  bool compressed, difUsed;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ParseJcampDataLine(line, &values, x, compressed, difUsed));
    // One item is one parsed line.
    state.SetItemsProcessed(state.items_processed() + 1);
  }
}
BENCHMARK(ParseAsdfLines);

}  // namespace
