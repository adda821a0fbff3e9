// Field values of whole records: 100,000 records of a schema with a structure and a dozen fields of
// the common types (numbers, texts, lists, dates, arrays), made from the NCI sample of Debian's
// rdkit-data (its 200 structures repeated), written to memory and read back, structures with and
// without IsOpen. Each prints records per second beside RDKit's rate for the same molecules in its
// binary form (Mol.ToBinary, Chem.Mol(bytes); bench/records_rdkit.py) in the same run, both in
// processor time (the machine may be shared).
// BM_StructurePreparation runs the writer's structure preparation (InChIKey and fragment keys)
// over the NCI sample beside the time Open Babel takes for the InChIKeys of the same file.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/layerservices.h"
#include "formats/inchiintf.h"
#include "formats/tests/molfiletestutil.h"
#include "platform/rtl/process.h"
#include "platform/rtl/streams.h"
#include "records/singleentry.h"

namespace {

const char* const Nci = "/usr/share/RDKit/Data/NCI/first_200.props.sdf";
constexpr int RecordCount = 100000;

struct TField {
  int32_t Type;
  int Columns;
  bool Range;
};
// The schema: a structure, then numbers, texts, a list, a date and arrays.
const TField Schema[] = {{ftv::Structure, 0, false},  {ftv::Real, 0, false},       {ftv::Real, 0, true},
                         {ftv::RealUnits, 0, false},  {ftv::Integer, 0, false},    {ftv::Integer, 0, true},
                         {ftv::ANSIString, 0, false}, {ftv::ANSIString, 0, false}, {ftv::List, 0, false},
                         {ftv::Text, 0, false},       {ftv::Boolean, 0, false},    {ftv::Date, 0, false},
                         {ftv::Real, 2, false},       {ftv::ANSIString, 1, false}};

using TRecord = std::vector<std::unique_ptr<TSingleEntry>>;

TRecord NewRecord() {
  TRecord record;
  for (const TField& f : Schema)
    record.push_back(std::make_unique<TSingleEntry>(nullptr, f.Type, f.Columns, f.Range, false, nullptr));
  return record;
}

// One record a molecule of the sample, its values made from its number.
TRecord FilledRecord(const TSimpleMolecule& mol, int n) {
  TRecord r = NewRecord();
  r[0]->FMolecule->MoleculeCopy(&mol);
  r[1]->FR[0] = static_cast<float>(n) * 0.5f;
  r[2]->FR = {static_cast<float>(n), static_cast<float>(n + 3)};
  r[3]->FUnitMeasure[0] = 2;
  r[3]->FR[0] = 1.25f * static_cast<float>(n);
  r[4]->FL[0] = n;
  r[5]->FL = {n, 2 * n};
  r[6]->FS[0] = "NSC-" + std::to_string(1000 + n);
  r[7]->FS[0] = mol.MoleculeName();
  r[8]->FL[0] = n % 7 + 1;
  r[9]->FText =
      std::make_unique<AnsiString>("Sample compound " + std::to_string(n) + " of the NCI set; see notes.");
  r[10]->FB = n % 2 == 0;
  r[11]->FD = 45000.0 + n;
  for (int row = 0; row < 4; ++row) {
    const float cells[2] = {static_cast<float>(row), static_cast<float>(n + row)};
    r[12]->FRows->Append(cells, 1);
  }
  r[12]->FNRow = 4;
  r[13]->FStrings->Add("synonym " + std::to_string(n));
  r[13]->FStrings->Add("alias " + std::to_string(n));
  r[13]->FNRow = 2;
  return r;
}

struct TSample {
  std::vector<TRecord> Records;  // one a molecule of the sample, keys prepared
  size_t Molecules = 0;
};

const TSample& Sample() {
  static TSample sample = [] {
    TSample s;
    RegisterDrawingLayerServices();
    LoadInChILibrary();
    TMemoryStream scratch;
    int n = 0;
    for (auto& mol : ReadSdFile(Nci)) {
      if (mol->FAtom->NAtoms() == 0) continue;
      mol->DefineConn();
      mol->DetermineFormula();
      s.Records.push_back(FilledRecord(*mol, n++));
      s.Records.back()[0]->SaveToStream(scratch);  // the keys, once
    }
    s.Molecules = s.Records.size();
    return s;
  }();
  return sample;
}

std::string WrittenRecords() {
  const TSample& s = Sample();
  TMemoryStream stream;
  for (int i = 0; i < RecordCount; ++i)
    for (auto& e : s.Records[i % s.Molecules]) e->SaveToStream(stream);
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.SetPosition(0);
  stream.Read(bytes.data(), stream.Size());
  return bytes;
}

// RDKit's ToBinary and Chem.Mol(bytes) rates over the same molecules, repeated to RecordCount.
std::pair<double, double> RDKitRates() {
  static const std::pair<double, double> rates = [] {
    TProcessOptions options;
    options.Program = "/usr/bin/python3";
    options.Arguments = {std::string(ZARN_BENCH_DIR) + "/records_rdkit.py", Nci, std::to_string(RecordCount)};
    options.CaptureOutput = true;
    const TProcessResult r = RunProcess(options);
    std::istringstream in(r.Output);
    double write = 0, read = 0;
    in >> write >> read;
    return std::pair{write, read};
  }();
  return rates;
}

// Processor time of this process: the machine may be shared, and RDKit's rates are taken the same way.
double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void Report(benchmark::State& state, double seconds, double rdkit) {
  const double ours = static_cast<double>(state.iterations()) * RecordCount / seconds;
  state.counters["records_per_s"] = ours;
  state.counters["rdkit_mols_per_s"] = rdkit;
  state.counters["ours_over_rdkit"] = rdkit > 0 ? ours / rdkit : 0;
}

void BM_WriteRecords(benchmark::State& state) {
  if (Sample().Molecules == 0) {
    state.SkipWithError("rdkit-data is not installed");
    return;
  }
  size_t bytes = 0;
  double seconds = 0;
  for (auto _ : state) {
    const double start = CpuSeconds();
    bytes = WrittenRecords().size();
    seconds += CpuSeconds() - start;
  }
  state.counters["bytes_per_record"] = static_cast<double>(bytes) / RecordCount;
  Report(state, seconds, RDKitRates().first);
}

void ReadRecords(benchmark::State& state, bool isOpen) {
  if (Sample().Molecules == 0) {
    state.SkipWithError("rdkit-data is not installed");
    return;
  }
  const std::string bytes = WrittenRecords();
  TRecord record = NewRecord();
  double seconds = 0;
  for (auto _ : state) {
    TMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.SetPosition(0);
    const double start = CpuSeconds();
    for (int i = 0; i < RecordCount; ++i)
      for (auto& e : record)
        if (e->LoadFromStream(stream, isOpen, isOpen) < 0) state.SkipWithError("a value was not read");
    seconds += CpuSeconds() - start;
  }
  Report(state, seconds, RDKitRates().second);
}

void BM_ReadRecordsOpen(benchmark::State& state) {
  ReadRecords(state, true);
}
void BM_ReadRecordsClosed(benchmark::State& state) {
  ReadRecords(state, false);
}

// Open Babel's processor time for the InChIKeys of the sample file, reading included.
double OpenBabelSeconds() {
  TProcessOptions options;
  options.Program = "obabel";
  options.Arguments = {"-isdf", Nci, "-oinchikey", "-O", "/dev/null"};
  options.CaptureError = true;
  rusage before{}, after{};
  getrusage(RUSAGE_CHILDREN, &before);
  const TProcessResult r = RunProcess(options);
  getrusage(RUSAGE_CHILDREN, &after);
  const auto seconds = [](const rusage& u) {
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
  };
  return r.ExitCode == 0 ? seconds(after) - seconds(before) : 0;
}

void BM_StructurePreparation(benchmark::State& state) {
  const TSample& s = Sample();
  if (s.Molecules == 0) {
    state.SkipWithError("rdkit-data is not installed");
    return;
  }
  auto entry = std::make_unique<TSingleEntry>(nullptr, ftv::Structure, 0, false, false, nullptr);
  double seconds = 0;
  for (auto _ : state) {
    const double start = CpuSeconds();
    for (const TRecord& r : s.Records) {
      entry->FMolecule->MoleculeCopy(r[0]->FMolecule.get());
      entry->inchiKeyCalculate();
    }
    seconds += CpuSeconds() - start;
  }
  const double ours = seconds / static_cast<double>(state.iterations());
  const double babel = OpenBabelSeconds();
  state.counters["molecules"] = static_cast<double>(s.Molecules);
  state.counters["ours_s"] = ours;
  state.counters["obabel_s"] = babel;
  state.counters["obabel_over_ours"] = ours > 0 ? babel / ours : 0;
}

}  // namespace

BENCHMARK(BM_WriteRecords)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadRecordsOpen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadRecordsClosed)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StructurePreparation)->Unit(benchmark::kMillisecond)->Iterations(3);
