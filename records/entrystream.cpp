// The stored form of every field type: a record is the stream forms of its values one after
// another, so a value read wrongly shifts every later one. Every count and length read is checked
// against what remains of the stream before anything is allocated.

#include <algorithm>
#include <cstring>

#include "core/lpstring.h"
#include "core/protectedvalue.h"
#include "core/streamcheck.h"
#include "core/undef.h"
#include "records/singleentry.h"
#include "records/valuetext.h"

namespace {

// Passes reads through and notes one that came short: the molecule record reader stops quietly at
// the end of its data, which inside a record means a damaged value.
class TShortReadGuard : public TStream {
 public:
  explicit TShortReadGuard(TStream& stream) : FStream(stream) {}
  int64_t Read(void* buffer, int64_t count) override {
    // The count is handed back unchanged, so the reader behaves as it would without the guard.
    // Short is never reset, so one look after loading covers all reads.
    const int64_t got = FStream.Read(buffer, count);
    if (got < count) Short = true;
    return got;
  }
  int64_t Write(const void* buffer, int64_t count) override { return FStream.Write(buffer, count); }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override { return FStream.Seek(offset, origin); }
  int64_t Size() override { return FStream.Size(); }
  bool Short = false;

 private:
  TStream& FStream;
};

int32_t ProtectKey() {
  return static_cast<int32_t>(ProtectedValueMask());
}

// Needs at least four bytes. They are copied out and back because the array need not be aligned
// for a word. Writing and reading both call this same function, so the scrambling has to undo
// itself.
void ScrambleFirstWord(uint8_t* bytes) {
  uint32_t word;
  std::memcpy(&word, bytes, 4);
  ScrambleProtectedValue(word);
  std::memcpy(bytes, &word, 4);
}

// A null list is stored as a count of 0, so the place of the list in the stream is always filled
// and the reader finds an empty one.
void WriteAtoms(TStream& S, const TListar* atoms) {
  if (atoms != nullptr) {
    WriteVirtArray16(S, atoms);
  } else {
    S.WriteUInt16(0);
  }
}

std::unique_ptr<TListar> ReadAtoms(TStream& S) {
  auto atoms = std::make_unique<TListar>(0);
  ReadVirtArray16(S, atoms.get());
  return atoms;
}

// A list that already exists is filled again, which spares an allocation for each value read.
void ReadAtomsInto(TStream& S, std::unique_ptr<TListar>& atoms) {
  if (!atoms) atoms = std::make_unique<TListar>(0);
  ReadVirtArray16(S, atoms.get());
}

// The row count R of an array, checked against the least bytes that R rows take.
uint16_t ReadRowCount(TStream& S, uint64_t minRowBytes) {
  // Three rows of at least 10 bytes need 30 bytes left in the stream. The 64-bit product cannot
  // overflow. The minimum must never exceed what a row really takes, or sound data would be
  // refused.
  const uint16_t rows = S.ReadUInt16();
  RequireRemaining(S, uint64_t{rows} * minRowBytes);
  return rows;
}

bool IsStringType(int32_t type) {
  return type == ftv::ANSIString || type == ftv::FileLink;
}

}  // namespace

// Returns the number of bytes written, or -1 for any exception. The stream is not wound back after
// a failure, so part of the value may already be in it.
int32_t TSingleEntry::SaveToStream(TStream& Stream) {
  try {
    const int64_t start = Stream.Position();
    WriteValue(Stream);
    return static_cast<int32_t>(Stream.Position() - start);
  } catch (...) {
    return -1;
  }
}

// Returns the bytes consumed, or -1 for any exception. The stream position is not restored then,
// and the value may be partly replaced.
int32_t TSingleEntry::LoadFromStream(TStream& Stream, bool IsOpen, bool IsConnection) {
  try {
    const int64_t start = Stream.Position();
    ReadValue(Stream, IsOpen, IsConnection);
    return static_cast<int32_t>(Stream.Position() - start);
  } catch (...) {
    return -1;
  }
}

// Older generations' single strings are str8; arrays and the current form use str16.
void TSingleEntry::WriteString(TStream& S, const AnsiString& Text) const {
  // ReadStringTo makes the same choice from FOldVersionRead, and the two tests must agree. Link
  // fields do not come through here: they use str8 in every generation.
  const int result = (FOldVersionWrite == 1 || FOldVersionWrite == 2) && !IsArrayValue()
                         ? WriteStr8Stream(S, Text)
                         : WriteStr16Stream(S, Text);
  if (result < 0) throw EWriteError("Stream write error");
}

AnsiString TSingleEntry::ReadString(TStream& S) const {
  AnsiString text;
  ReadStringTo(S, text);
  return text;
}

void TSingleEntry::ReadStringTo(TStream& S, AnsiString& Text) const {
  const int result = (FOldVersionRead == 1 || FOldVersionRead == 2) && !IsArrayValue()
                         ? ReadStr8Stream(S, Text)
                         : ReadStr16Stream(S, Text);
  if (result < 0) throw EReadError("Stream read error");
}

void TSingleEntry::ReadStringInto(TStream& S, AnsiString& Text) {
  // Reading goes to FReadText first, so a failed read leaves Text as it was. The swap passes the
  // old buffer to the next read instead of freeing it.
  ReadStringTo(S, FReadText);
  Text.swap(FReadText);
}

void TSingleEntry::WriteMolecule(TStream& S, TDrawMolecule* Mol, bool Protect) {
  // A missing molecule is stored as a 16-bit zero, which still takes its place in the stream.
  // ReadRows counts on these two bytes as the least a molecule row can have.
  if (Mol == nullptr) {
    S.WriteUInt16(0);
    return;
  }
  if (FOldVersionWrite < 0 || FOldVersionWrite > 3) return;
  // Saving changes the molecule itself: its chirality is set to 0 and its keys are prepared before
  // anything is written.
  Mol->SetChiral(0);
  PrepareStructureKeys(*Mol);
  if (Protect) Mol->SetProtectCode(ProtectKey());
  try {
    if (FOldVersionWrite == 1) {
      Mol->SaveToStream(S);
    } else {
      // Indexed by FOldVersionWrite. Entry 1 only fills the gap, as generation 1 is saved by the
      // branch above. The molecule carries the chosen version just for the call, and its own is
      // put back on success and on failure.
      static constexpr uint16_t written[] = {CurrentDataVersion, 0, 1027, 1032};
      const uint16_t kept = Mol->DataVersion();
      Mol->SetDataVersion(written[FOldVersionWrite]);
      try {
        Mol->SaveToStreamEx(S);
      } catch (...) {
        Mol->SetDataVersion(kept);
        throw;
      }
      Mol->SetDataVersion(kept);
    }
  } catch (...) {
    // The code is taken off on this path too, or the molecule in memory would keep it for later
    // uses that want none.
    Mol->SetProtectCode(0);
    throw;
  }
  Mol->SetProtectCode(0);
}

void TSingleEntry::ReadMolecule(TStream& S, TSimpleMolecule& Mol, bool IsOpen, bool IsConnection,
                                bool Protect) const {
  // The guard turns a quiet early end into an error. It is asked only after the protect code has
  // been cleared, so the throw leaves no code on the molecule.
  TShortReadGuard guard(S);
  if (Protect) Mol.SetProtectCode(ProtectKey());
  try {
    if (FOldVersionRead == 1) {
      Mol.LoadFromStream(guard, IsOpen, IsConnection);
    } else {
      Mol.LoadFromStreamEx(guard, IsOpen, IsConnection);
    }
  } catch (...) {
    Mol.SetProtectCode(0);
    throw;
  }
  Mol.SetProtectCode(0);
  if (guard.Short) throw EReadError("Stream read error");
}

void TSingleEntry::ReadStructureInto(TStream& Stream, TSimpleMolecule& Mol, bool IsConnection) const {
  // The reading sizes the tables: the memory they hold serves again.
  Mol.MoleculeZeroKeepingTables();
  // Connections are not requested from the reader; DefineConn builds them afterwards, and only
  // when asked for.
  ReadMolecule(Stream, Mol, true, false, FIsProtected);
  Mol.SetChiral(0);
  if (IsConnection) Mol.DefineConn();
}

void TSingleEntry::WriteRows(TStream& S) {
  // The units stand once, before the row count, one for each column. ReadRows takes them in the
  // same place.
  if (FFieldType == ftv::RealUnits)
    for (int c = 0; c < FArraySize; ++c) S.WriteInt32(FUnitMeasure[c]);
  if (FFieldType == ftv::Record && !FIsAtomAssigned) return;
  // FNRow is lowered to the rows really held, so the count written matches the rows that follow.
  // With three columns, seven pictures make two whole rows. The correction stays in the object
  // after saving.
  if (FFieldType == ftv::ChemStructure && FNRow > FRowMolecules.size())
    FNRow = static_cast<uint16_t>(FRowMolecules.size());
  if (FFieldType == ftv::Picture && FRowPictures.size() < size_t{FNRow} * FArraySize)
    FNRow = static_cast<uint16_t>(FRowPictures.size() / FArraySize);
  if (FRows && FNRow > FRows->MaxIndex()) FNRow = static_cast<uint16_t>(FRows->MaxIndex());
  S.WriteUInt16(FNRow);
  const bool atoms = FIsAtomAssigned && FFieldType != ftv::Date && FFieldType != ftv::ChemStructure;
  for (uint32_t r = 1; r <= FNRow; ++r) {
    if (FRows) S.WriteBuffer(FRows->ItemPtr(r), FRows->ItemSize());
    if (FFieldType == ftv::Picture)
      for (int c = 0; c < FArraySize; ++c)
        if (SavePictureToStream(S, FRowPictures[(r - 1) * FArraySize + c].get()) < 0)
          throw EWriteError("Stream write error");
    if (FFieldType == ftv::ChemStructure) WriteMolecule(S, FRowMolecules[r - 1].get(), false);
    // A row without a list still writes an empty one, because the reader expects a list in every
    // row once atoms are assigned.
    if (atoms) WriteAtoms(S, r <= FRowAtoms.size() ? FRowAtoms[r - 1].get() : nullptr);
  }
}

void TSingleEntry::ReadRows(TStream& S, bool IsOpen, bool IsConnection) {
  if (FFieldType == ftv::RealUnits)
    for (int c = 0; c < FArraySize; ++c) FUnitMeasure[c] = S.ReadInt32();
  if (FFieldType == ftv::Record && !FIsAtomAssigned) return;
  const bool atoms = FIsAtomAssigned && FFieldType != ftv::Date && FFieldType != ftv::ChemStructure;
  // Least size of a stored row: its fixed cells, two bytes for an atom count, two for each picture
  // and two for a molecule. Two pictures with atoms need at least 2 + 4 bytes besides the fixed
  // cells.
  uint64_t minRow = (atoms ? 2 : 0) + RowCellSize();
  if (FFieldType == ftv::Picture) minRow += 2u * FArraySize;
  if (FFieldType == ftv::ChemStructure) minRow += 2;
  // The old rows go before the count is read, so a refused count leaves an empty array and not a
  // mixture of old and new.
  EmptyArray();
  FNRow = 0;
  const uint16_t rows = ReadRowCount(S, minRow);
  if (FRows) {
    // All rows are allocated at once and zeroed, so rows not reached by a failed read hold zeros.
    FRows->ReDim(rows);
    if (rows > 0) std::memset(FRows->Memory(), 0, FRows->MemSize());
  }
  for (uint32_t r = 1; r <= rows; ++r) {
    if (FRows) S.ReadBuffer(FRows->ItemPtr(r), FRows->ItemSize());
    if (FFieldType == ftv::Picture)
      for (int c = 0; c < FArraySize; ++c) {
        std::unique_ptr<TPicture> picture;
        if (LoadPictureFromStream(S, picture) < 0) throw EReadError("Stream read error");
        FRowPictures.push_back(std::move(picture));
      }
    if (FFieldType == ftv::ChemStructure) {
      auto mol = std::make_unique<TDrawMolecule>();
      ReadMolecule(S, *mol, IsOpen, IsConnection, false);
      mol->SetChiral(0);
      FRowMolecules.push_back(std::move(mol));
    }
    if (atoms) {
      std::unique_ptr<TListar> list;
      // A spare list is used up before a new one is made; ReadAtomsInto allocates only when the
      // pointer is still empty.
      if (!FSpareRowAtoms.empty()) {
        list = std::move(FSpareRowAtoms.back());
        FSpareRowAtoms.pop_back();
      }
      ReadAtomsInto(S, list);
      FRowAtoms.push_back(std::move(list));
    }
    // Raised only after a row is complete, so a read that fails in row 3 leaves FNRow at 2.
    FNRow = static_cast<uint16_t>(r);
  }
}

void TSingleEntry::WriteStringArray(TStream& S) {
  const int32_t perRow = FArraySize * (FIsRange ? 2 : 1);
  S.WriteUInt16(FNRow);
  for (int32_t r = 0; r < FNRow; ++r) {
    const int32_t first = r * perRow;
    // Here the atoms come before the strings of their row, while WriteRows puts them after the
    // cells. ReadStringArray depends on this order.
    if (FIsAtomAssigned)
      WriteAtoms(S, first < FStrings->Count() ? FStrings->Objects(first).As<TListar>() : nullptr);
    for (int32_t k = first; k < first + perRow; ++k)
      WriteString(S, k < FStrings->Count() ? FStrings->Strings(k) : "");
  }
}

void TSingleEntry::ReadStringArray(TStream& S) {
  const int32_t perRow = FArraySize * (FIsRange ? 2 : 1);
  EmptyArray();
  FNRow = 0;
  // Each str16 takes at least its two length bytes. Two columns of ranges with atoms give 2 + 2 *
  // 4 = 10 bytes for a row.
  const uint16_t rows = ReadRowCount(S, (FIsAtomAssigned ? 2u : 0u) + 2u * static_cast<uint32_t>(perRow));
  for (uint32_t r = 1; r <= rows; ++r) {
    std::unique_ptr<TListar> atoms;
    if (FIsAtomAssigned) atoms = ReadAtoms(S);
    for (int32_t k = 0; k < perRow; ++k) {
      const AnsiString text = ReadString(S);
      if (k == 0 && atoms) {
        // The release hands the list to the string's entry, which holds it from here on. Until
        // then the unique_ptr frees it if reading the string throws.
        FStrings->AddObject(text, atoms.release());
      } else {
        FStrings->Add(text);
      }
    }
    FNRow = static_cast<uint16_t>(r);
  }
}

void TSingleEntry::WriteLinkArray(TStream& S) {
  // A row is a pair of strings. If the count disagrees, the strings held decide, and five of them
  // make two rows.
  if (FStrings->Count() != 2 * FNRow) FNRow = static_cast<uint16_t>(FStrings->Count() / 2);
  S.WriteUInt16(FNRow);
  for (int32_t k = 0; k < 2 * FNRow; ++k) {
    // Each string of a database link has a number before it: the size of the ID at the first, the
    // sign mark at the second. Web links have none.
    if (FFieldType == ftv::DatabaseLink) S.WriteInt32(static_cast<int32_t>(ObjToInt(FStrings->Objects(k))));
    if (WriteStr8Stream(S, FStrings->Strings(k)) < 0) throw EWriteError("Stream write error");
  }
}

void TSingleEntry::ReadLinkArray(TStream& S) {
  const bool ids = FFieldType == ftv::DatabaseLink;
  EmptyArray();
  FNRow = 0;
  // A row has two strings of at least one length byte. With a 4-byte number before each, that
  // makes 2 * (4 + 1) = 10 bytes, otherwise 2.
  const uint16_t rows = ReadRowCount(S, ids ? 10 : 2);
  for (uint32_t k = 0; k < 2u * rows; ++k) {
    const int32_t id = ids ? S.ReadInt32() : 0;
    AnsiString text;
    if (ReadStr8Stream(S, text) < 0) throw EReadError("Stream read error");
    if (ids) {
      FStrings->AddObject(text, IntToObj(id));
    } else {
      FStrings->Add(text);
    }
  }
  // Set only after the last string, so a failed read leaves the array with no counted rows.
  FNRow = rows;
}

// Has to mirror ReadValue byte for byte: a field added, dropped or moved in one case must change
// in the other as well. Protection applies to single values only, as the array branch returns
// before using it.
void TSingleEntry::WriteValue(TStream& S) {
  const bool protect = FIsProtected;
  if (IsArrayValue()) {
    if (IsStringType(FFieldType)) {
      WriteStringArray(S);
    } else if (FFieldType == ftv::DatabaseLink || FFieldType == ftv::WWWLink) {
      WriteLinkArray(S);
    } else {
      if (FFieldType == ftv::Date && !FRows) FNRow = 0;
      WriteRows(S);
    }
    return;
  }
  switch (FFieldType) {
    case ftv::Structure:
      WriteMolecule(S, FMolecule.get(), protect);
      break;
    case ftv::ChemStructure:
      WriteMolecule(S, FMolecule.get(), false);
      break;
    case ftv::BruttoFormula: {
      // The scrambling works on a copy, so the formula in memory stays readable.
      TFormula formula = *FFormula;
      if (protect) ScrambleFirstWord(formula.EList);
      WriteFormula(S, formula);
      break;
    }
    case ftv::Real:
    case ftv::RealUnits: {
      if (FFieldType == ftv::RealUnits) S.WriteInt32(FUnitMeasure[0]);
      // Only the first number is scrambled, again on a copy; the upper end of a range is stored
      // plain, and ReadValue expects that.
      float value = FR[0];
      if (protect) ScrambleProtectedValue(value);
      S.WriteSingle(value);
      if (FIsRange) S.WriteSingle(FR[1]);
      if (FIsAtomAssigned) WriteAtoms(S, FAAss.get());
      break;
    }
    case ftv::Integer:
    case ftv::List: {
      int32_t value = FL[0];
      if (protect) ScrambleProtectedValue(value);
      S.WriteInt32(value);
      if (FIsRange) S.WriteInt32(FL[1]);
      if (FIsAtomAssigned) WriteAtoms(S, FAAss.get());
      break;
    }
    case ftv::ANSIString:
    case ftv::FileLink:
      WriteString(S, FS[0]);
      if (FIsRange) WriteString(S, FS[1]);
      if (FIsAtomAssigned) WriteAtoms(S, FAAss.get());
      break;
    case ftv::Text:
    case ftv::ResFunction: {
      // The text is cut at its first NUL and then at MaxStoredTextLength, the same limit above
      // which ReadValue rejects a length.
      const AnsiString text = FText ? FText->substr(0, FText->find('\0')) : AnsiString();
      const auto length = static_cast<uint16_t>(std::min<size_t>(text.size(), MaxStoredTextLength));
      S.WriteUInt16(length);
      S.WriteBuffer(text.data(), length);
      break;
    }
    case ftv::Boolean:
      S.WriteUInt8(FB ? 1 : 0);
      if (FIsAtomAssigned) WriteAtoms(S, FAAss.get());
      break;
    case ftv::Picture:
      if (SavePictureToStream(S, FPicture.get()) < 0) throw EWriteError("Stream write error");
      if (FIsAtomAssigned) WriteAtoms(S, FAAss.get());
      break;
    case ftv::Object:
      S.WriteUInt16(FBlock ? 1 : 0);
      if (FBlock && WriteOleObjectData(S, FBlock.get()) < 0) throw EWriteError("Stream write error");
      break;
    case ftv::Date:
      S.WriteDouble(FD);
      break;
    case ftv::Record:
      if (FIsAtomAssigned) WriteAtoms(S, FAAss.get());
      break;
    case ftv::PackedArray:
      S.WriteUInt16(FNRow);
      // An empty array stores only its count. The four numbers and the items follow when there is
      // at least one point, and the reader decides by the same count.
      if (FNRow > 0) {
        S.WriteSingle(FR[0]);
        S.WriteSingle(FR[1]);
        S.WriteInt32(FL[0]);
        S.WriteInt32(FL[1]);
        WriteVirtArray16(S, FRows.get());
      }
      break;
    case ftv::DatabaseLink:
      S.WriteInt32(FL[0]);
      if (WriteStr8Stream(S, FS[0]) < 0 || WriteStr8Stream(S, FS[1]) < 0)
        throw EWriteError("Stream write error");
      break;
    case ftv::WWWLink:
      if (WriteStr8Stream(S, FS[0]) < 0 || WriteStr8Stream(S, FS[1]) < 0)
        throw EWriteError("Stream write error");
      break;
    case ftv::Reaction:
      WriteVirtArray16(S, FRows.get());
      break;
    case ftv::Binary:
    case ftv::NMRMultiplets:
    case ftv::PluginData: {
      // FL[0] is the byte length of the block. A missing block or an undefined length becomes 0 in
      // the object itself; a negative length or one beyond the block throws before any byte is
      // written.
      if (!FBlock || FL[0] == UndefInteger) FL[0] = 0;
      if (FL[0] < 0 || (FL[0] > 0 && static_cast<size_t>(FL[0]) > FBlock->size()))
        throw EWriteError("Stream write error");
      S.WriteInt32(FL[0]);
      if (FL[0] > 0) {
        std::vector<uint8_t> data(FBlock->begin(), FBlock->begin() + FL[0]);
        // Blocks of four bytes or fewer are stored plain. The reader must use the same limit, or
        // it would scramble a block that was never scrambled.
        if (protect && data.size() > 4) ScrambleFirstWord(data.data());
        S.WriteBuffer(data.data(), FL[0]);
      }
      break;
    }
    default:
      break;  // Calculated, Function, 501 and above: nothing is stored
  }
}

void TSingleEntry::ReadValue(TStream& S, bool IsOpen, bool IsConnection) {
  const bool protect = FIsProtected;
  if (IsArrayValue()) {
    if (IsStringType(FFieldType)) {
      ReadStringArray(S);
    } else if (FFieldType == ftv::DatabaseLink || FFieldType == ftv::WWWLink) {
      ReadLinkArray(S);
    } else {
      ReadRows(S, IsOpen, IsConnection);
    }
    return;
  }
  switch (FFieldType) {
    case ftv::Structure:
      if (!FMolecule) FMolecule = std::make_unique<TDrawMolecule>();
      // Cleared before reading, so a failure does not leave the numbers of the previous molecule
      // beside a damaged one.
      FL = {0, 0};
      ReadMolecule(S, *FMolecule, IsOpen, IsOpen && IsConnection, protect);
      FL = {FMolecule->UnC1(), FMolecule->UnC2()};
      if (IsOpen) {
        FMolecule->SetChiral(0);
      } else {
        FR[0] = FMolecule->MolWeight();
      }
      break;
    case ftv::ChemStructure:
      if (!FMolecule) FMolecule = std::make_unique<TDrawMolecule>();
      ReadMolecule(S, *FMolecule, IsOpen, IsConnection, false);
      FL = {FMolecule->UnC1(), FMolecule->UnC2()};
      FMolecule->SetChiral(0);
      break;
    case ftv::BruttoFormula:
      if (!FFormula) FFormula = std::make_unique<TFormula>();
      ReadFormula(S, *FFormula);
      FFormula->IQ = 0;
      if (protect) ScrambleFirstWord(FFormula->EList);
      break;
    case ftv::Real:
    case ftv::RealUnits:
      if (FFieldType == ftv::RealUnits) FUnitMeasure[0] = S.ReadInt32();
      FR[0] = S.ReadSingle();
      if (protect) ScrambleProtectedValue(FR[0]);
      if (FIsRange) FR[1] = S.ReadSingle();
      if (FIsAtomAssigned) ReadAtomsInto(S, FAAss);
      // Called last, after the atoms, so a value whose data breaks off does not count towards the
      // maximum.
      TrackMaxValue();
      break;
    case ftv::Integer:
    case ftv::List:
      FL[0] = S.ReadInt32();
      if (protect) ScrambleProtectedValue(FL[0]);
      if (FIsRange) FL[1] = S.ReadInt32();
      if (FIsAtomAssigned) ReadAtomsInto(S, FAAss);
      TrackMaxValue();
      break;
    case ftv::ANSIString:
    case ftv::FileLink:
      ReadStringInto(S, FS[0]);
      if (FIsRange) ReadStringInto(S, FS[1]);
      if (FIsAtomAssigned) ReadAtomsInto(S, FAAss);
      TrackMaxValue();
      break;
    case ftv::Text:
    case ftv::ResFunction: {
      const uint16_t length = S.ReadUInt16();
      if (length > MaxStoredTextLength) throw EReadError("Stream read error");
      RequireRemaining(S, length);
      // The old text is dropped only after the length has passed both checks. A length of 0 leaves
      // FText null, which display and writing take as an empty text.
      FText.reset();
      auto text = std::make_unique<AnsiString>(length, '\0');
      S.ReadBuffer(text->data(), length);
      if (length > 0) FText = std::move(text);
      break;
    }
    case ftv::Boolean:
      FB = S.ReadUInt8() != 0;
      if (FIsAtomAssigned) ReadAtomsInto(S, FAAss);
      break;
    case ftv::Picture:
      if (LoadPictureFromStream(S, FPicture) < 0) throw EReadError("Stream read error");
      if (FIsAtomAssigned) ReadAtomsInto(S, FAAss);
      break;
    case ftv::Object:
      FBlock.reset();
      if (S.ReadUInt16() != 0) ReadOleObjectData(S, FBlock);
      break;
    case ftv::Date:
      FD = S.ReadDouble();
      break;
    case ftv::Record:
      if (FIsAtomAssigned) ReadAtomsInto(S, FAAss);
      break;
    case ftv::PackedArray: {
      if (!FRows) FRows = std::make_unique<TListar>(0);
      // Stays 0 until everything is read, so a failure leaves no points counted.
      FNRow = 0;
      const uint16_t rows = S.ReadUInt16();
      if (rows > 0) {
        FR[0] = S.ReadSingle();
        FR[1] = S.ReadSingle();
        FL[0] = S.ReadInt32();
        FL[1] = S.ReadInt32();
        ReadVirtArray16(S, FRows.get());
      } else {
        FRows->ReDim(0);
      }
      // A damaged row count beyond the items stored counts only the points there are.
      FNRow = static_cast<uint16_t>(std::min<uint32_t>(rows, FRows->MaxIndex()));
      break;
    }
    case ftv::DatabaseLink:
      FL[0] = S.ReadInt32();
      if (ReadStr8Stream(S, FS[0]) < 0 || ReadStr8Stream(S, FS[1]) < 0) throw EReadError("Stream read error");
      break;
    case ftv::WWWLink:
      if (ReadStr8Stream(S, FS[0]) < 0 || ReadStr8Stream(S, FS[1]) < 0) throw EReadError("Stream read error");
      break;
    case ftv::Reaction:
      if (!FRows) FRows = std::make_unique<TVirtArray>(0, ReactionItemSize);
      ReadVirtArray16(S, FRows.get());
      break;
    case ftv::Binary:
    case ftv::NMRMultiplets:
    case ftv::PluginData: {
      int32_t length = S.ReadInt32();
      // An undefined length counts as an empty block, while any other negative one is an error.
      // The old block is released only after the length is accepted, and FL[0] stays 0 until the
      // new data is in place.
      if (length == UndefInteger) length = 0;
      if (length < 0) throw EReadError("Stream read error");
      RequireRemaining(S, static_cast<uint64_t>(length));
      FBlock.reset();
      FL[0] = 0;
      if (length > 0) {
        auto block = std::make_unique<std::vector<uint8_t>>(static_cast<size_t>(length));
        S.ReadBuffer(block->data(), length);
        if (protect && length > 4) ScrambleFirstWord(block->data());
        FBlock = std::move(block);
      }
      FL[0] = length;
      break;
    }
    case ftv::Calculated:
      if (FIsForExternal) FR[0] = S.ReadSingle();
      break;
    default:
      break;  // Function, 501 and above: nothing is stored
  }
}

// Parses FMaxValue only when its text or the field type differs from the last reading. A failed
// parse is remembered too, so an unreadable text is not tried again for each record.
bool TSingleEntry::ReadMaxValue(double& Value) {
  TMaxValueReading& r = FMaxValueRead;
  if (r.FieldType != FFieldType || r.Text != FMaxValue) {
    r.FieldType = FFieldType;
    r.Text = FMaxValue;
    if (FFieldType == ftv::Integer) {
      int32_t kept = 0;
      r.Valid = TextToInt(FMaxValue, kept);
      r.Value = kept;
    } else {
      r.Valid = TextToReal(FMaxValue, r.Value);
    }
  }
  Value = r.Value;
  return r.Valid;
}

// Keeps the largest value read so far as text in FMaxValue. An undefined value is passed over, and
// a kept text that is unreadable or undefined gives way to the first real value. List values
// change nothing, as no branch takes them.
void TSingleEntry::TrackMaxValue() {
  double kept = 0;
  if (FFieldType == ftv::Real || FFieldType == ftv::RealUnits) {
    if (FR[0] == UndefReal) return;
    if (!ReadMaxValue(kept) || IsUndefReal(kept) || kept < FR[0]) FMaxValue = RealExponentText(FR[0]);
  } else if (FFieldType == ftv::Integer) {
    if (FL[0] == UndefInteger) return;
    if (!ReadMaxValue(kept) || static_cast<int32_t>(kept) == UndefInteger ||
        static_cast<int32_t>(kept) < FL[0]) {
      FMaxValue = std::to_string(FL[0]);
      // The text reads back as the number: records read in ascending order do not parse it again.
      FMaxValueRead = {FMaxValue, FFieldType, true, static_cast<double>(FL[0])};
    }
  } else if (IsStringType(FFieldType)) {
    // Strings are compared by character codes and not as numbers, so "9" ranks above "10".
    if (FS[0].compare(FMaxValue) > 0) FMaxValue = FS[0];
  }
}
