// Printed pages: 100 pages of a 3 x 4 print form, each cell one record's structure and name, drawn
// into page metafiles from records read off the database's data files. The structures are the NCI
// sample of Debian's rdkit-data package; RDKit draws the same structures twelve to a page
// (MolDraw2DSVG grid of 3 x 4) in the same run for comparison.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QGuiApplication>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "bench/support/enginedocument.h"
#include "bench/support/pythonscript.h"
#include "core/int32list.h"
#include "engine/dbmanager.h"
#include "formats/molfiletext.h"
#include "platform/rtl/programstrings.h"
#include "platform/rtl/strtable.h"
#include "printing/printform.h"
#include "printing/printpage.h"
#include "records/fullentrycontent.h"
#include "schema/fielddef.h"

namespace {

const char* const SampleFile = "/usr/share/RDKit/Data/NCI/first_200.props.sdf";
constexpr int32_t Records = 120, Pages = 100, NameID = 5001;
double OwnRate = 0;  // pages a second of our renderer in this run

// A database in a folder of its own holding the first 120 structures of the sample, named.
class TBenchDatabase {
 public:
  TBenchDatabase() {
    FFolder = std::filesystem::temp_directory_path() / ("zarn_print_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(FFolder);
    db.FDir = FFolder.string() + "/";
    db.FName = "sample";
    db.FDBContent = std::make_unique<TFullDBContent>();
    TSingleBase name;
    name.FieldName = "Name";
    name.FieldType = ftv::ANSIString;
    name.ThisID = NameID;
    db.FDBContent->Add(&name);
    db.FOneEntry = std::make_unique<TFullEntryContent>(db.FDBContent.get(), nullptr, 0, 0);
    db.FFileList[0] = std::make_unique<TAddressLists>();
    std::ifstream in(SampleFile, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    size_t at = 0;
    for (int32_t k = 1; k <= Records; ++k) {
      const size_t end = text.find("$$$$", at);
      if (end == std::string::npos) break;
      auto molecule = std::make_unique<TDrawMolecule>();
      MolfileToStructure(molecule.get(), text.substr(at, end - at), nullptr);
      molecule->DefineConn();
      db.FOneEntry->ContentFromID(1)->FMolecule = std::move(molecule);
      db.FOneEntry->ContentFromID(NameID)->FS[0] = "NCI " + std::to_string(k);
      if (db.AppendEntry(true) != k) break;
      Count = k;
      at = text.find('\n', end) + 1;
    }
  }
  ~TBenchDatabase() { std::filesystem::remove_all(FFolder); }
  TDBManager db;
  int32_t Count = 0;

 private:
  std::filesystem::path FFolder;
};

void BM_RenderPages(benchmark::State& state) {
  TBenchDatabase data;
  if (data.Count < Records) {
    state.SkipWithError("no sample structures");
    return;
  }
  TEngineDocument document(&data.db);
  TPrintFormDescription form;
  form.NumberColumns = 3;
  form.NumberRows = 4;
  TSinglePrintForm structure;
  structure.FFieldID = 1;
  structure.W = 200;
  structure.H = 160;
  TSinglePrintForm name = structure;
  name.FFieldID = NameID;
  name.Y = 160;
  name.H = 30;
  form.SetData(1, structure);
  form.SetData(2, name);
  size_t bytes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (int32_t page = 1; page <= Pages; ++page) {
      TInt32List records;
      for (int32_t k = 1; k <= 12; ++k) records.Add(((page - 1) % 10) * 12 + k);
      const std::unique_ptr<TMetafile> mf =
          RenderPrintFormMetafile(nullptr, &document, &records, &form, page, false);
      bytes += mf ? mf->Data().size() : 0;
    }
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  OwnRate = Pages * static_cast<double>(state.iterations()) / elapsed.count();
  state.counters["pages/s"] =
      benchmark::Counter(Pages * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["KB/page"] =
      static_cast<double>(bytes) / 1024 / (Pages * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RenderPages)->UseRealTime()->Unit(benchmark::kMillisecond);

// RDKit draws the same pages: the same twelve structures a page in a 3 x 4 SVG grid with legends.
void BM_RDKitGridPages(benchmark::State& state) {
  const std::string script =
      "import time\n"
      "from rdkit import Chem\n"
      "from rdkit.Chem import Draw\n"
      "ms=[m for m in Chem.SDMolSupplier('" +
      std::string(SampleFile) +
      "')][:120]\n"
      "t=time.perf_counter()\n"
      "for p in range(100):\n"
      "  k=(p%10)*12\n"
      "  Draw.MolsToGridImage(ms[k:k+12],molsPerRow=3,subImgSize=(250,250),useSVG=True,\n"
      "                       legends=['NCI %d'%(k+i+1) for i in range(12)])\n"
      "print(time.perf_counter()-t)\n";
  for (auto _ : state) {
    const std::vector<double> figures = PythonScriptFigures(script);
    if (figures.empty()) {
      state.SkipWithError("RDKit not available");
      return;
    }
    const double seconds = figures[0];
    state.SetIterationTime(seconds);
    if (seconds > 0) state.counters["ours/rdkit"] = OwnRate / (Pages / seconds);
  }
  state.counters["pages/s"] =
      benchmark::Counter(Pages * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RDKitGridPages)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Fonts need a GUI application object (headless).
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  RegisterModuleStringTable(&ProgramStringTable());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
