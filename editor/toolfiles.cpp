/*
 * Reads named molecules, or just a first molecule, from files whose contents may be damaged. Both
 * public list readers go through ReadEntries and both single readers through ReadFirstMolecule;
 * these open a TEntryReader, which holds the file open for its lifetime and checks name lengths
 * and bond ends before they are used. Failure shows as false or a null pointer inside, exceptions
 * are caught at the two shared functions, and callers see a shorter list or false.
 */
#include "editor/toolfiles.h"

#include "molecule/molrecord.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/pascalfile.h"

namespace {

// Chooses the loader: LoadFromFile for Compact, LoadFromFileEx for Current.
enum class TRecordForm : uint8_t { Compact, Current };

// An entry file opened for reading byte by byte.
class TEntryReader {
 public:
  // A record size of 1 makes FileSize, FilePos and BlockRead count in bytes. If opening throws,
  // the destructor does not run, so CloseFile is not called for a file that was never opened.
  explicit TEntryReader(const AnsiString& FileName) {
    AssignFile(FFile, FileName);
    Reset(FFile, 1);
    FSize = FileSize(FFile);
  }
  ~TEntryReader() { CloseFile(FFile); }
  // The destructor closes the file, so a copy would close it a second time.
  TEntryReader(const TEntryReader&) = delete;
  TEntryReader& operator=(const TEntryReader&) = delete;

  int64_t Remaining() { return FSize - FilePos(FFile); }
  // Count bytes, only when that many remain.
  bool Bytes(void* Buffer, int64_t Count) {
    if (Count < 0 || Count > Remaining()) return false;
    int32_t got = 0;
    BlockRead(FFile, Buffer, Count, got);
    return got == Count;
  }
  bool Name(int64_t Length, AnsiString& Name) {
    // The check comes before the string is sized, so a length of two thousand million in a small
    // file allocates nothing.
    if (Length < 0 || Length > Remaining()) return false;
    Name.assign(static_cast<size_t>(Length), '\0');
    return Bytes(Name.data(), Length);
  }
  // One whole molecule record whose bonds join atoms it has; connections rebuilt.
  std::unique_ptr<TDrawMolecule> Molecule(TRecordForm Form) {
    auto molecule = std::make_unique<TDrawMolecule>();
    uint16_t bufPos = 0;
    uint16_t bufLen = 0;
    const int got = Form == TRecordForm::Compact
                        ? molecule->LoadFromFile(FFile, bufPos, bufLen, nullptr, true, false)
                        : molecule->LoadFromFileEx(FFile, bufPos, bufLen, nullptr, true, false);
    if (got <= 0) return nullptr;
    const uint32_t atoms = molecule->FAtom->NAtoms();
    if (atoms > MaxRecordAtoms || molecule->FBond->NBonds() > MaxRecordBonds) return nullptr;
    // Both ends of each bond are checked before DefineConn works from them. Atoms count from 1, so
    // 0 is refused as well as a number above the atom count.
    for (uint32_t b = 1; b <= molecule->FBond->NBonds(); b++)
      for (int k = 1; k <= 2; k++) {
        const uint16_t atom = molecule->FBond->AT(b, k);
        if (atom < 1 || atom > atoms) return nullptr;
      }
    molecule->DefineConn();
    molecule->DetermineFormula();
    return molecule;
  }

 private:
  File FFile;
  int64_t FSize = 0;
};

// Starts at the highest byte and shifts down to the lowest: F4 01 gives 0x01, then 0x01F4, which
// is 500.
uint32_t Le(const uint8_t* p, int Size) {
  uint32_t v = 0;
  for (int i = Size - 1; i >= 0; i--) v = v << 8 | p[i];
  return v;
}

// Entries of a name length of LengthSize bytes, the name and a molecule record, up to the end of
// the file or the first damaged entry.
std::vector<TNamedMolecule> ReadEntries(const AnsiString& FileName, int LengthSize, TRecordForm Form) {
  // Declared outside the try block, so that the entries gathered before an exception are still
  // there to return.
  std::vector<TNamedMolecule> entries;
  if (!FileExists(FileName)) return entries;
  try {
    TEntryReader reader(FileName);
    uint8_t length[4] = {};
    while (reader.Remaining() > (Form == TRecordForm::Current ? 1 : 4) && reader.Bytes(length, LengthSize)) {
      // A 32-bit length is taken as signed, so FF FF FF F0 stored low byte first becomes negative
      // and Name refuses it; a 16-bit one lies between 0 and 65535.
      const auto size =
          static_cast<int64_t>(LengthSize == 4 ? static_cast<int32_t>(Le(length, 4)) : Le(length, 2));
      TNamedMolecule entry;
      if (!reader.Name(size, entry.Name)) break;
      entry.Molecule = reader.Molecule(Form);
      // Nothing in the file marks where an entry begins, so after a bad record the next one cannot
      // be found and reading ends.
      if (!entry.Molecule) break;
      entries.push_back(std::move(entry));
    }
  } catch (const std::exception&) {
    // The entries read so far stay.
  }
  return entries;
}

}  // namespace

std::vector<TNamedMolecule> ReadPaletteFile(const AnsiString& FileName) {
  return ReadEntries(FileName, 2, TRecordForm::Current);
}

std::vector<TNamedMolecule> ReadAdditionalTemplates(const AnsiString& FileName) {
  return ReadEntries(FileName, 4, TRecordForm::Compact);
}

namespace {

bool ReadFirstMolecule(const AnsiString& FileName, TRecordForm Form, TDrawMolecule& Molecule) {
  if (!FileExists(FileName)) return false;
  try {
    TEntryReader reader(FileName);
    const std::unique_ptr<TDrawMolecule> read = reader.Molecule(Form);
    if (!read) return false;
    // Copying last keeps the caller's molecule unchanged on each path that returns false.
    Molecule.MoleculeCopy(read.get());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

bool ReadTemplateButtonMolecule(const AnsiString& FileName, TDrawMolecule& Molecule) {
  return ReadFirstMolecule(FileName, TRecordForm::Compact, Molecule);
}

// A file that reads as a compact record is never tried as a current one. The second attempt opens
// the file again and so starts at its first byte.
bool ReadCustomTemplateMolecule(const AnsiString& FileName, TDrawMolecule& Molecule) {
  return ReadFirstMolecule(FileName, TRecordForm::Compact, Molecule) ||
         ReadFirstMolecule(FileName, TRecordForm::Current, Molecule);
}
