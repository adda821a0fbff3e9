// The code file and the structure file: opening, saving, copying, the text dump, the record
// accessors and the fragment entries.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "analysis/spheres.h"
#include "analysis/spheresio.h"
#include "core/filehelpers.h"
#include "core/undef.h"
#include "drawing/editedmolecule.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"

namespace {

// Loads a code file into memory as an array of fixed-size records, writes it back, and keeps drawn
// fragments in a companion ".sdg" file. ReadCodeFile checks the header and the record bytes, and
// the constructor takes from them the flags and the item size on which the accessors' offsets
// depend. Changes to records stay in memory until SaveModified rewrites the code file.
// WriteFragment returns the byte offset of the entry it appends, and GetFragment goes to such an
// offset, taken from a record's address field, to read the entry back.
constexpr int MaxDescription = 255;
// 1 + 4 + 1 + 2 bytes. The description text stands between the length byte and the rest, so the
// records start at length + 8.
constexpr int HeaderFixedSize = 8;  // length byte, DataDescription, maximal sphere, NFirst

// The optional parts follow the base in this order, address first and values last, and
// ValuesOffset relies on that.
int32_t RecordSizeFor(int32_t dataDescription) {
  return CodeRecordBaseSize + ((dataDescription & sdStructures) ? CodeRecordAddressSize : 0) +
         ((dataDescription & sdValues) ? ValueRecordSize : 0);
}

// Clamping happens before the narrowing cast, so an int of 256 gives MaxCodeSpheres instead of
// wrapping to 0, and 0 becomes 1.
uint8_t ClampSphere(int sphere) {
  return static_cast<uint8_t>(std::clamp(sphere, 1, MaxCodeSpheres));
}

uint8_t ClampAtomCount(int count) {
  return static_cast<uint8_t>(std::clamp(count, 1, MaxGroupAtoms));
}

// Untyped files open with the runtime's access mode; building and reading set the one they need.
class TFileModeScope {
 public:
  // FileMode is a global of the runtime. The destructor puts the old mode back also when Reset
  // throws, so later opens elsewhere are not affected.
  explicit TFileModeScope(int mode) : FSaved(FileMode) { FileMode = mode; }
  ~TFileModeScope() { FileMode = FSaved; }
  TFileModeScope(const TFileModeScope&) = delete;
  TFileModeScope& operator=(const TFileModeScope&) = delete;

 private:
  int FSaved;
};

}  // namespace

// An empty name or a missing file is not an error: the result then has the split name, the
// struct's default header and no records, which gives an empty tree. A file that exists but cannot
// be read, or whose size does not fit, throws.
TCodeFileContent ReadCodeFile(const AnsiString& AFileName) {
  TCodeFileContent c;
  SplitCodeFileName(AFileName, c.Name, c.Extension);
  const AnsiString codeFileName = c.Name + "." + c.Extension;
  if (c.Name.empty() || !FileExists(codeFileName)) return c;
  AnsiString bytes;
  if (!ReadWholeFile(codeFileName, bytes)) throw EInOutError("Cannot read file \"" + codeFileName + "\"");
  const auto bad = [&] { return Exception(Format("Bad filesize: %s", codeFileName)); };
  // The cast matters where char is signed: a length of 200 would otherwise turn negative and then
  // into a huge size_t. An empty file gets length 0 and fails the size test below.
  const size_t length = bytes.empty() ? 0 : static_cast<uint8_t>(bytes[0]);
  // This must come before the header fields are read through p. With a description of 5 characters
  // at least 13 bytes are needed, and exactly 13 is a valid file without records.
  if (bytes.size() < length + HeaderFixedSize) throw bad();
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + 1 + length;
  c.Description = bytes.substr(1, length);
  c.DataDescription = static_cast<int32_t>(LoadLe32(p));
  c.MaxSphere = p[4];
  c.NFirst = LoadLe16(p + 5);
  c.Records = bytes.substr(length + HeaderFixedSize);
  // The atom count has a meaning only together with values, so without them its bits are dropped
  // here and do not reach FDataDescription.
  if (!(c.DataDescription & sdValues)) c.DataDescription &= ~sdAtomCountMask;
  if (c.Records.size() % static_cast<size_t>(RecordSizeFor(c.DataDescription)) != 0) throw bad();
  return c;
}

// The order and widths of the fields must match the offsets ReadCodeFile uses. The length is a
// single byte, so a description of 300 characters is stored as its first 255.
void WriteCodeFileHeader(TStream& out, const AnsiString& description, int32_t dataDescription,
                         uint8_t maxSphere, uint16_t nFirst) {
  const size_t length = std::min<size_t>(description.size(), MaxDescription);
  out.WriteUInt8(static_cast<uint8_t>(length));
  out.WriteBuffer(description.data(), static_cast<int64_t>(length));
  out.WriteInt32(dataDescription);
  out.WriteUInt8(maxSphere);
  out.WriteUInt16(nFirst);
}

// A dot counts as the start of an extension only after the last slash: "tree.abc" gives "tree" and
// "abc", while "/data.v2/tree" stays whole and gets "cdg". A bare ".cdg" gives an empty name,
// which ReadCodeFile and PrepareFile test for.
void SplitCodeFileName(const AnsiString& AFileName, AnsiString& Name, AnsiString& Extension) {
  const size_t slash = AFileName.find_last_of('/');
  const size_t dot = AFileName.find_last_of('.');
  if (dot == AnsiString::npos || (slash != AnsiString::npos && dot < slash)) {
    Name = AFileName;
    Extension = "cdg";
  } else {
    Name = AFileName.substr(0, dot);
    Extension = AFileName.substr(dot + 1);
  }
}

void OpenStructureFile(File& F, const AnsiString& fileName, bool forWriting) {
  // Mode 0 opens for reading only, so write permission is not needed. Mode 2 allows both, and
  // Reset keeps the existing content.
  TFileModeScope mode(forWriting ? 2 : 0);
  AssignFile(F, fileName);
  // A record size of 1 makes Seek, FileSize and BlockWrite count in bytes, which is the unit of
  // the stored addresses.
  Reset(F, 1);
  if (forWriting) Seek(F, FileSize(F));
}

// Delegates because the base array needs its item size at construction, and that depends on the
// header.
TSpheresCodes::TSpheresCodes(const AnsiString& AFileName, bool AShowLabelledAtom)
    : TSpheresCodes(ReadCodeFile(AFileName), AShowLabelledAtom) {}

TSpheresCodes::TSpheresCodes(TCodeFileContent&& c, bool AShowLabelledAtom)
    : TVirtArray(0, static_cast<uint32_t>(RecordSizeFor(c.DataDescription))) {
  FFileName = c.Name;
  FCodeExtension = c.Extension;
  // A header that building never writes is read with the limits building uses.
  FMaxFileSphere = ClampSphere(c.MaxSphere);
  FHasValues = (c.DataDescription & sdValues) != 0;
  if (FHasValues) {
    // The corrected count also goes back into the description, so SaveModified writes the value
    // that is in use. Only the count bits change, so the item size already given to TVirtArray
    // stays right.
    FAtomCount = ClampAtomCount(c.DataDescription & sdAtomCountMask);
    c.DataDescription = (c.DataDescription & ~sdAtomCountMask) | FAtomCount;
  }
  FDataDescription = c.DataDescription;
  FHasStructure = (FDataDescription & sdStructures) != 0;
  FIsotopeFlag = (FDataDescription & sdIsotopes) != 0;
  FTotalChargeFlag = (FDataDescription & sdTotalCharge) != 0;
  FNFirst = c.NFirst;
  FTextDescription = c.Description;
  FShowLabelledAtom = AShowLabelledAtom;
  const auto n = static_cast<uint32_t>(c.Records.size() / ItemSize());
  if (!ReDim(n)) throw Exception(Format("Bad filesize: %s", CodeFileName()));
  // The array holds the bytes exactly as in the file, little-endian and unpadded. Fields are
  // decoded on each access, and SaveModified can write the memory out as it is.
  if (n > 0) std::memcpy(Memory(), c.Records.data(), c.Records.size());
}

TSpheresCodes::~TSpheresCodes() = default;

AnsiString TSpheresCodes::CodeFileName() const {
  return FFileName + "." + FCodeExtension;
}

AnsiString TSpheresCodes::StructureFileName() const {
  return FFileName + ".sdg";
}

// Works on its arguments alone and leaves this object's fields and records as they are. The new
// code file is a header with NFirst 0 and no records; an empty name or a failed write gives false.
bool TSpheresCodes::PrepareFile(const AnsiString& AFileName, const AnsiString& ATextDescription,
                                int32_t ADataDescription, uint8_t AMaxFileSphere, uint8_t AAtomCount) {
  AnsiString name, extension;
  SplitCodeFileName(AFileName, name, extension);
  const uint8_t sphere = ClampSphere(AMaxFileSphere);
  const uint8_t count = (ADataDescription & sdValues) ? ClampAtomCount(AAtomCount) : 1;
  int32_t description = ADataDescription;
  // Structures are kept only for single atoms: values with a count of 3 lose sdStructures, and
  // then no ".sdg" file is made below.
  if (count != 1) description &= ~sdStructures;
  description = (description & ~sdAtomCountMask) | count;
  if (name.empty()) return false;
  try {
    AtomicReplace(name + "." + extension,
                  [&](TStream& out) { WriteCodeFileHeader(out, ATextDescription, description, sphere, 0); });
    if (description & sdStructures) AtomicReplace(name + ".sdg", [](TStream&) {});
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// A tree without a file name has nothing to save and reports success. A named file that has
// disappeared is not created again but gives false.
bool TSpheresCodes::SaveModified() {
  if (FFileName.empty()) return true;
  if (!FileExists(CodeFileName())) return false;
  try {
    AtomicReplace(CodeFileName(), [&](TStream& out) {
      WriteCodeFileHeader(out, FTextDescription, FDataDescription, FMaxFileSphere, FNFirst);
      if (!StreamWriteLarge(out, Memory(), static_cast<int64_t>(MemSize())))
        throw EWriteError("Stream write error");
    });
    return true;
  } catch (const Exception&) {
    return false;
  }
}

void TSpheresCodes::SaveAsText(TextFile& F, bool WithRecords) {
  Writeln(F, "NFirstFragments=", static_cast<int64_t>(FNFirst));
  Writeln(F, "NTotal=", static_cast<int64_t>(MaxIndex()));
  if (!WithRecords) return;
  TCodeRecord rec;
  for (uint32_t i = 1; i <= MaxIndex(); ++i) {
    GetRecord(i, rec);
    const TValueRecord v = GetData(i);
    Writeln(F, static_cast<int64_t>(rec.Code), " ", static_cast<int64_t>(rec.AddrNext), " ",
            static_cast<int64_t>(rec.NumObsNext), " ", Padded(v.Middle, 0, 2), " ", Padded(v.Disp, 0, 2), " ",
            Padded(v.MinValue, 0, 2), " ", Padded(v.MaxValue, 0, 2), " ", static_cast<int64_t>(v.Nobs));
  }
}

// The copy is made from the files on disk, so record changes that SaveModified has not written yet
// are not in it. The new name keeps this tree's extension, and a failure gives null.
std::unique_ptr<TSpheresCodes> TSpheresCodes::Clone(const AnsiString& ANewFileName) const {
  const AnsiString newName = RemoveFileExt(ANewFileName);
  const AnsiString newCodeFile = newName + "." + FCodeExtension, newStructFile = newName + ".sdg";
  if (!FFileName.empty()) {
    // Without this test the tree would be copied onto itself, and the clean-up after a failed copy
    // would delete the source.
    if (SameFileName(CodeFileName(), newCodeFile)) return nullptr;
    bool copied = CopyFileBlocks(CodeFileName(), newCodeFile);
    if (copied && FHasStructure) copied = CopyFileBlocks(StructureFileName(), newStructFile);
    if (!copied) {
      DeleteFile(newCodeFile);
      DeleteFile(newStructFile);
      return nullptr;
    }
  }
  try {
    return std::make_unique<TSpheresCodes>(newCodeFile, FShowLabelledAtom);
  } catch (const Exception&) {
    return nullptr;
  }
}

int32_t TSpheresCodes::AddressOffset() const {
  return FHasStructure ? CodeRecordBaseSize : -1;
}

// The values move behind the address when there is one. A result of -1 means that the records have
// no such part.
int32_t TSpheresCodes::ValuesOffset() const {
  if (!FHasValues) return -1;
  return FHasStructure ? CodeRecordBaseSize + CodeRecordAddressSize : CodeRecordBaseSize;
}

// An invalid index leaves Rec as it was. Data receives the address and the values as raw bytes, as
// many as this file's records have.
void TSpheresCodes::GetRecord(uint32_t Index, TCodeRecord& Rec) const {
  if (!ValidIndex(Index)) return;
  const uint8_t* p = ItemPtr(Index);
  Rec.Code = static_cast<int32_t>(LoadLe32(p));
  Rec.AddrNext = static_cast<int32_t>(LoadLe32(p + 4));
  Rec.NumObsNext = LoadLe16(p + 8);
  std::memcpy(Rec.Data, p + CodeRecordBaseSize, ItemSize() - CodeRecordBaseSize);
}

void TSpheresCodes::SetRecord(uint32_t Index, const TCodeRecord& Rec) {
  // Reset before the index test, so even a call that stores nothing clears it. SetAddress leaves
  // it alone, since it changes neither codes nor links.
  FSound = -1;
  if (!ValidIndex(Index)) return;
  uint8_t* p = ItemPtr(Index);
  StoreLe32(p, static_cast<uint32_t>(Rec.Code));
  StoreLe32(p + 4, static_cast<uint32_t>(Rec.AddrNext));
  StoreLe16(p + 8, Rec.NumObsNext);
  std::memcpy(p + CodeRecordBaseSize, Rec.Data, ItemSize() - CodeRecordBaseSize);
  FIsModified = true;
}

int32_t TSpheresCodes::GetAddress(uint32_t Index) const {
  if (!FHasStructure || !ValidIndex(Index)) return UndefInteger;
  return static_cast<int32_t>(LoadLe32(ItemPtr(Index) + CodeRecordBaseSize));
}

void TSpheresCodes::SetAddress(uint32_t Index, int32_t Address) {
  if (!FHasStructure || !ValidIndex(Index)) return;
  StoreLe32(ItemPtr(Index) + CodeRecordBaseSize, static_cast<uint32_t>(Address));
  FIsModified = true;
}

TValueRecord TSpheresCodes::GetData(uint32_t Index) const {
  // Nobs is undefined here rather than 0, which tells missing statistics from a record that has no
  // observations.
  if (!FHasValues || !ValidIndex(Index)) return {UndefReal, UndefReal, UndefReal, UndefReal, UndefInteger};
  return LoadValueRecord(ItemPtr(Index) + ValuesOffset());
}

// Copies the atoms of the inner spheres and the bonds between them into a new molecule and appends
// its record to F. The write goes to the current position while the address is the file size, so F
// must stand at its end, as OpenStructureFile leaves it for writing.
int32_t TSpheresCodes::WriteFragment(File& F, TEditedMolecule& EM, const TListar& Spheres, int Level,
                                     int Centre) {
  const int64_t size = FileSize(F);
  // An address must fit a record's 32 bits: beyond that the node gets none.
  if (size > std::numeric_limits<int32_t>::max()) return UndefInteger;
  const auto address = static_cast<int32_t>(size);
  const uint32_t n = EM.FAtom->NAtoms();
  if (n == 0) {
    const uint8_t zero[2] = {0, 0};
    BlockWrite(F, zero, 2);
    return address;
  }
  std::unique_ptr<TSimpleMolecule> fragment = EM.NewMolecule();
  // Atom numbers start at 1. A newNumber of 0 marks an atom left out, and the dummy first entry of
  // oldNumber makes it the inverse of newNumber.
  std::vector<uint16_t> newNumber(n + 1, 0), hydrogens(n + 1, 0), oldNumber(1, 0);
  for (uint32_t a = 1; a <= n; ++a) {
    const int s = a <= Spheres.MaxIndex() ? Spheres.GetData(a) : 0;
    // With Level 2, spheres 1, 2 and 3 are kept. An atom beyond the end of the list counts as
    // sphere 0 and is left out.
    if (s < 1 || s > Level + 1) continue;
    TSingleAtom atom = EM.FAtom->Data(a);
    if (atom.NA == 1 && IsUndefReal(atom.RX) && IsUndefReal(atom.RY)) {
      // An added hydrogen: counted on its carrier, not drawn.
      if (atom.NB > 0 && atom.AC[0] >= 1 && atom.AC[0] <= n) ++hydrogens[atom.AC[0]];
      continue;
    }
    atom.AStereo = 0;
    fragment->FAtom->Append(&atom, 1);
    newNumber[a] = static_cast<uint16_t>(fragment->FAtom->NAtoms());
    fragment->FAtom->SetAEnumerator(newNumber[a], newNumber[a]);
    oldNumber.push_back(static_cast<uint16_t>(a));
  }
  for (uint32_t b = 1; b <= EM.FBond->NBonds(); ++b) {
    TSingleBond bond = EM.FBond->Data(b);
    if (bond.AT[0] < 1 || bond.AT[0] > n || bond.AT[1] < 1 || bond.AT[1] > n) continue;
    // A bond survives only with both ends. If atoms 2 and 5 became 1 and 2, bond 2-5 is stored as
    // 1-2.
    if (newNumber[bond.AT[0]] == 0 || newNumber[bond.AT[1]] == 0) continue;
    bond.AT[0] = newNumber[bond.AT[0]];
    bond.AT[1] = newNumber[bond.AT[1]];
    if (bond.DB == 2 || bond.DB == 3) bond.TB = 4;
    bond.BStereo = 0;
    if (bond.TB >= 9 && bond.TB <= 11) bond.TB = 1;
    fragment->FBond->Append(&bond, 1);
  }
  fragment->DefineConn();
  TAtomArray& atoms = *fragment->FAtom;
  for (uint32_t i = 1; i <= atoms.NAtoms(); ++i) {
    // Keeps cut bonds from turning into hydrogens. An uncharged atom of valence 4 without radical
    // and with one single bond left has fixed 1 and expects 3 hydrogens; if 2 were counted, its
    // valence is set to 3.
    const int fixed = atoms.CurrValence(i) + std::abs(atoms.NC(i)) + atoms.RadVal(i);
    const int expected = std::max(0, atoms.NV(i) - fixed);
    const int counted = hydrogens[oldNumber[i]];
    if (counted != expected) atoms.SetNV(i, counted + fixed);
  }
  fragment->DefineConn();
  fragment->DetermineFormula();
  // The molecule record and the centre's number go out in one write.
  std::vector<uint8_t> entry;
  const int length = fragment->CreateMolecularRecord(entry);
  entry.resize(static_cast<size_t>(length));
  // The header does not record this flag, so entries must be read with the setting they were
  // written with. The number stored is the one within the fragment, or 0 if the centre is out of
  // range or was left out.
  if (FShowLabelledAtom) {
    const uint16_t centre = Centre >= 1 && static_cast<uint32_t>(Centre) <= n ? newNumber[Centre] : 0;
    entry.resize(entry.size() + 2);
    StoreLe16(entry.data() + length, centre);
  }
  BlockWrite(F, entry.data(), static_cast<int64_t>(entry.size()));
  return address;
}

// FragNo is a record number, not an address. On failure SM is left empty and LabAtom keeps the
// caller's value, as it is assigned only after everything has been read.
void TSpheresCodes::GetFragment(int32_t FragNo, TSimpleMolecule& SM, uint16_t& LabAtom) const {
  SM.MoleculeZero();
  if (!FHasStructure || FragNo < 1 || static_cast<uint32_t>(FragNo) > MaxIndex() || FFileName.empty()) return;
  const int32_t address = GetAddress(static_cast<uint32_t>(FragNo));
  if (address == UndefInteger || address < 0) return;
  try {
    File f;
    OpenStructureFile(f, StructureFileName(), false);
    if (address >= FileSize(f)) return;
    Seek(f, address);
    uint16_t pos = 0, len = 0;
    if (SM.LoadFromFile(f, pos, len, nullptr, true, true) < 0) {
      SM.MoleculeZero();
      return;
    }
    uint16_t label = 0;
    if (FShowLabelledAtom) {
      uint8_t word[2];
      int32_t got = 0;
      // With checks off, a failed read of the label shows up in IOResult and got, where it is
      // handled like a damaged record.
      TIOCheckScope noChecks(false);
      BlockRead(f, word, 2, got);
      if (IOResult() != 0 || got != 2) {
        SM.MoleculeZero();
        return;
      }
      label = LoadLe16(word);
    }
    LabAtom = label;
  } catch (const Exception&) {
    SM.MoleculeZero();
  }
}
