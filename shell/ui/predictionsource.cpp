/*
 * Feeds a prediction with structures, one record per call, and with the atom values of a chosen
 * field. NextPredictionStructure steps through the record list and tries ReadFromBlock, which
 * decodes the structure straight into the caller's molecule; when that cannot serve, it loads the
 * whole record and copies the molecule. AddAtomProperties then turns the field's rows into
 * entries, using the atom count of the structure just read.
 */
#include "shell/ui/predictionsource.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "core/undef.h"
#include "engine/dbmanager.h"
#include "molecule/atomarray.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/filehandles.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"

// Appends after the NProp entries already present and never enlarges StrProp, so the caller must
// size it beforehand. For ACount 1, a row assigned to atoms 3 and 7 gives two entries with the
// same value; for ACount 2 it gives one entry holding both.
void AddAtomProperties(const TSingleEntry& Value, uint32_t NAtoms, int32_t ACount,
                       std::vector<TAtomPropertyEntry>& StrProp, int32_t& NProp) {
  if (ACount < 1 || ACount > MaxGroupAtoms) return;
  const int32_t limit = std::min<int32_t>(MaxPropertyEntries, static_cast<int32_t>(StrProp.size()));
  const int32_t rows = Value.IsArrayValue() ? Value.FNRow : 1;
  for (int32_t row = 1; row <= rows && NProp < limit; ++row) {
    // Integers become reals, a value with units is taken in its field's unit.
    const float number = Value.PropNumber(row, 1);
    const TRowAssignment atoms = Value.ReturnAssignment(row);
    // A row without a value or without assigned atoms gives no entry.
    if (number == UndefReal || !atoms) continue;
    const uint32_t listed = atoms->MaxIndex();
    if (ACount == 1) {
      for (uint32_t i = 1; i <= listed && NProp < limit; ++i) {
        const uint16_t atom = atoms->GetData(i);
        if (atom < 1 || atom > NAtoms) continue;
        TAtomPropertyEntry& entry = StrProp[static_cast<size_t>(NProp++)];
        entry = TAtomPropertyEntry{};
        entry.Atoms[0] = atom;
        entry.Value = number;
      }
    } else if (listed == static_cast<uint32_t>(ACount)) {
      TAtomPropertyEntry& entry = StrProp[static_cast<size_t>(NProp++)];
      entry = TAtomPropertyEntry{};
      for (uint32_t i = 1; i <= listed; ++i) entry.Atoms[i - 1] = atoms->GetData(i);
      entry.Value = number;
    }
  }
}

// Cascades windows by one caption height each. With a caption of 20, window 3 goes to (60, 60); if
// it is 800 wide on a screen of 850, 860 does not fit and it returns to the corner.
TPoint PredictionWindowPlace(int32_t Count, int32_t CaptionHeight, int32_t Width, int32_t Height,
                             int32_t ScreenWidth, int32_t ScreenHeight) {
  const int32_t offset = CaptionHeight * Count;
  if (offset + Width > ScreenWidth || offset + Height > ScreenHeight) return TPoint{0, 0};
  return TPoint{offset, offset};
}

TPredictionRecordSource::TPredictionRecordSource(TDBManager& Engine, std::vector<int32_t> Records,
                                                 int32_t FieldSphereNumber)
    : FMC(Engine),
      FRecords(std::move(Records)),
      FContent(std::make_unique<TFullEntryContent>(Engine.FDBContent.get(), Engine.FAllList, 0, 0)),
      FRemain(static_cast<int32_t>(FRecords.size())),
      FFieldSphereNumber(FieldSphereNumber) {
  // Only an ascending list is announced to the read-ahead.
  if (std::is_sorted(FRecords.begin(), FRecords.end())) FReadAhead.Expect(FRecords.data(), FRecords.size());
}

TPredictionRecordSource::~TPredictionRecordSource() {
  if (FileOpen()) FileClose(FFile);
}

// False means this path cannot serve the record and the caller must read it the other way. True
// means the record is dealt with, and Read tells whether SMol holds its structure.
bool TPredictionRecordSource::ReadFromBlock(int32_t EN, TSimpleMolecule& SMol, bool& Read) {
  const TSingleEntry* structure = FContent->GetEntryContent(0);
  if (!structure || structure->FFieldType != ftv::Structure || structure->IsArrayValue()) return false;
  int32_t size = 0;
  const uint8_t* bytes = FReadAhead.Bytes(FMC, FFile, EN, FELast, 0, size);
  if (!bytes) return false;
  // Closed, the structure gives only its head here: its atoms go once, straight into SMol.
  const int32_t decoded = FContent->LoadFromMemoryAt(bytes, size, false, false, 0, &FSpans);
  if (decoded == reShortIO) return false;
  ++FMC.FRecordReads;
  Read = decoded > 0;
  if (!Read) return true;
  TMyMemoryStream stream;
  // The stream borrows the read-ahead's bytes without copying them; the span's start counts from
  // the fifth byte of the block.
  stream.IncludePointer(const_cast<uint8_t*>(bytes) + 4 + FSpans[0].Start, FSpans[0].Length);
  try {
    // The builder works out the formula itself.
    structure->ReadStructureInto(stream, SMol, true);
  } catch (const std::exception&) {
    // SMol may be partly filled by now; the caller empties it when Read is false.
    Read = false;
  }
  // Detaches the borrowed bytes before the stream is destroyed.
  stream.IncludePointer(nullptr, 0);
  return true;
}

// Returns how many records remain: three records give 2, 1 and 0. An unreadable record still
// counts and yields an empty molecule with no properties.
int32_t TPredictionRecordSource::NextPredictionStructure(TSimpleMolecule& SMol,
                                                         std::vector<TAtomPropertyEntry>& StrProp,
                                                         int32_t& NProp, int32_t ACount) {
  --FRemain;
  ++FCount;
  NProp = 0;
  if (FCount < 1 || FCount > static_cast<int32_t>(FRecords.size())) {
    SMol.MoleculeZero();
    return FRemain;
  }
  const int32_t record = FRecords[static_cast<size_t>(FCount - 1)];
  bool read = false;
  // The engine's own record buffer is left to the window that shows it.
  if (!ReadFromBlock(record, SMol, read)) {
    read = FReadAhead.Read(FMC, *FContent, FFile, record, FELast, true, 0, true);
    const TSingleEntry* structure = read ? FContent->GetEntryContent(0) : nullptr;
    if (structure && structure->FMolecule)
      SMol.MoleculeCopy(structure->FMolecule.get());
    else
      SMol.MoleculeZero();
  }
  if (!read) {
    SMol.MoleculeZero();
    return FRemain;
  }
  // A negative field number means that no atom values are wanted.
  if (FFieldSphereNumber < 0) return FRemain;
  if (const TSingleEntry* value = FContent->GetEntryContent(static_cast<uint32_t>(FFieldSphereNumber)))
    AddAtomProperties(*value, SMol.FAtom->NAtoms(), ACount, StrProp, NProp);
  return FRemain;
}
