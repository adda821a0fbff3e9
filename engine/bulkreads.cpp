#include "engine/bulkreads.h"

#include <algorithm>
#include <cstring>

#include "core/int32list.h"
#include "engine/enginestrings.h"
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
  TSingleEntry* value = FContent.GetEntryContent(0);
  return value ? value->FMolecule.get() : nullptr;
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
