#include "engine/bulkreads.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "core/int32list.h"
#include "engine/enginestrings.h"
#include "engine/readahead.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "records/singleentry.h"

TBulkReader::TBulkReader(const TDBManager& DB, bool IsOpen)
    : FDB(DB), FContent(DB.FDBContent.get(), DB.FAllList, 0, 0), FIsOpen(IsOpen) {}

TBulkReader::~TBulkReader() {
  if (FLast >= 0) FileClose(FFile);
}

TFullEntryContent* TBulkReader::Read(int32_t EN) {
  if (EN < 1 || EN > FDB.NTotalPhysical()) return nullptr;
  return FDB.ReadQuickEntryInExternal(&FContent, FFile, EN, FLast, FIsOpen, 0) ? &FContent : nullptr;
}

TSimpleMolecule* TBulkReader::Structure() const {
  return StructureOf(FContent);
}

TSimpleMolecule* StructureOf(const TFullEntryContent& Content) {
  TSingleEntry* value = Content.GetEntryContent(0);
  return value ? value->FMolecule.get() : nullptr;
}

namespace {

constexpr unsigned MaxHelpers = 7;
constexpr size_t RangePart = 16384;

// The threads beside the calling one that a pass of N items, parts of Part, may take.
size_t HelpersFor(size_t N, size_t Part) {
  const unsigned cores = std::thread::hardware_concurrency();
  return N >= 2 * Part ? std::clamp(cores > 0 ? cores - 1 : 0u, 0u, MaxHelpers) : 0;
}

// One reading thread's record buffer, read-ahead and open data file.
struct TWalkReader {
  explicit TWalkReader(const TDBManager& DB) : Content(DB.FDBContent.get(), DB.FAllList, 0, 0) {}
  ~TWalkReader() {
    if (Last >= 0) FileClose(File);
  }
  TWalkReader(const TWalkReader&) = delete;
  TWalkReader& operator=(const TWalkReader&) = delete;

  TFullEntryContent Content;
  TQuickReadAhead Ahead;
  int File = -1;
  int32_t Last = -1;
};

}  // namespace

TRecordWalk::TRecordWalk(const TDBManager& DB, bool IsOpen, size_t Batch)
    : FDB(DB), FIsOpen(IsOpen), FBatch(std::max<size_t>(Batch, 1)) {}

bool TRecordWalk::Run(const std::vector<int32_t>& Records, const TTake& Take, const TUse& Use) const {
  const size_t helpers = HelpersFor(Records.size(), FBatch);
  std::vector<std::unique_ptr<TWalkReader>> readers;
  for (size_t r = 0; r <= helpers; ++r) readers.push_back(std::make_unique<TWalkReader>(FDB));
  const int32_t total = FDB.NTotalPhysical();
  std::vector<uint8_t> read;
  for (size_t first = 0; first < Records.size(); first += FBatch) {
    const size_t count = std::min(FBatch, Records.size() - first);
    read.assign(count, 0);
    const auto slice = [&](size_t R) {
      TWalkReader& reader = *readers[R];
      const size_t a = count * R / readers.size(), b = count * (R + 1) / readers.size();
      reader.Ahead.Expect(Records.data() + first + a, b - a);
      for (size_t j = a; j < b; ++j) {
        const int32_t en = Records[first + j];
        if (en < 1 || en > total) continue;
        try {
          if (!reader.Ahead.Read(FDB, reader.Content, reader.File, en, reader.Last, FIsOpen, 0, true)) continue;
          Take(reader.Content, j);
          read[j] = 1;
        } catch (...) {
        }
      }
    };
    {
      std::vector<std::jthread> pool;
      for (size_t r = 0; r + 1 < readers.size(); ++r) pool.emplace_back(slice, r);
      slice(readers.size() - 1);
    }
    for (size_t j = 0; j < count; ++j)
      if (!Use(first + j, j, read[j] != 0)) return false;
  }
  return true;
}

void ForEachRange(size_t N, const std::function<void(size_t From, size_t To)>& Work) {
  const size_t parts = HelpersFor(N, RangePart) + 1;
  std::vector<std::jthread> pool;
  for (size_t r = 0; r + 1 < parts; ++r) pool.emplace_back(Work, N * r / parts, N * (r + 1) / parts);
  Work(N * (parts - 1) / parts, N);
}

void TStructureHead::TakeFrom(const TSimpleMolecule* Molecule) {
  Key = Molecule ? StructureKeyOf(*Molecule) : std::array<uint8_t, 12>{};
  const TVirtArray* codes = FragmentCodesOf(Molecule);
  HasCodes = codes != nullptr;
  if (!HasCodes) return;
  Codes.ReDim(codes->MaxIndex());
  std::memcpy(Codes.Memory(), codes->Memory(), codes->MemSize());
}

TScanWindow::TScanWindow(const TDBManager& DB, bool Show, int32_t Total) : FTotal(Total) {
  if (!Show || !EngineHasMainWindow()) return;
  FDisabled = std::make_unique<TMainWindowDisabled>();
  FWindow = ShowEngineCount(nullptr, Format(GetResString(sDatabaseScanned), DB.DatabaseName()));
}

bool TScanWindow::Step(int32_t Current) {
  return FWindow && FWindow->Progress(FTotal, Current);
}

std::vector<int32_t> AscendingRecords(const TDBManager& DB, const TInt32List* List) {
  std::vector<int32_t> records;
  if (List) {
    records.reserve(static_cast<size_t>(List->Count()));
    for (int32_t i = 0; i < List->Count(); ++i) records.push_back(List->getAsLongint(i));
    std::sort(records.begin(), records.end());
  } else {
    const int32_t n = DB.NTotalPhysical();
    records.reserve(static_cast<size_t>(std::max(n, 0)));
    for (int32_t r = 1; r <= n; ++r) records.push_back(r);
  }
  return records;
}

std::array<uint8_t, 12> StructureKeyOf(const TSimpleMolecule& Molecule) {
  std::array<uint8_t, 12> key{};
  const int32_t codes[2] = {Molecule.UnC1(), Molecule.UnC2()};
  if (codes[0] != 0 || codes[1] != 0) {
    std::memcpy(key.data(), codes, 8);
  } else {
    const std::string_view text = Molecule.inChIKeyView();
    if (!text.empty()) std::memcpy(key.data(), text.data(), std::min<size_t>(text.size(), 8));
  }
  const float weight = Molecule.MolWeight();
  std::memcpy(key.data() + 8, &weight, 4);
  return key;
}

const TVirtArray* FragmentCodesOf(const TSimpleMolecule* Molecule) {
  if (!Molecule) return nullptr;
  const TVirtArray* codes = Molecule->FragmentCodeList();
  return codes && codes->MaxIndex() > 0 ? codes : nullptr;
}
