/*
 * Turns the structure sets of a data folder into one sorted name list and finds a structure again
 * from the number stored beside its name. A load tries the index first; when that is missing,
 * damaged or out of step with the folder, the names are rebuilt from the sets and the index is
 * written anew. The two string lists belong together: a locator holds a set's position in FileList
 * in its upper 8 bits and a record's byte offset in the lower 24. Reordering or filtering FileList
 * on its own would therefore make the locators in Names point to other sets.
 */
#include "glossary/glossnames.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/filehelpers.h"
#include "core/readfast.h"
#include "core/story.h"
#include "core/textutils.h"
#include "glossary/glossmolecule.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr const char* IndexName = "gloss.inx";
constexpr const char* SetMask = "glos*.str";

// A file opened for reading, closed when the holder goes.
struct TOpenFile {
  // A failed open leaves a negative handle, which users of the holder must test before reading and
  // which the destructor skips.
  explicit TOpenFile(const AnsiString& Name) : Handle(FileOpen(Name, fmOpenRead | fmShareDenyNone)) {}
  ~TOpenFile() {
    if (Handle >= 0) FileClose(Handle);
  }
  // A copy would close the same handle a second time.
  TOpenFile(const TOpenFile&) = delete;
  TOpenFile& operator=(const TOpenFile&) = delete;
  int Handle;
};

// The stems of the data folder's structure sets, sorted so that the index does not depend on the
// order in which the file system lists them.
std::vector<AnsiString> FindSetStems(const AnsiString& Folder) {
  std::vector<AnsiString> stems;
  TSearchRec rec;
  // Cutting three characters keeps the dot: "glos1.str" gives the stem "glos1.", to which "an",
  // "nam" or "str" is added directly.
  for (int found = FindFirst(Folder + SetMask, 0, rec); found == 0; found = FindNext(rec))
    stems.push_back(Folder + rec.Name.substr(0, rec.Name.size() - 3));
  FindClose(rec);
  std::sort(stems.begin(), stems.end(),
            [](const AnsiString& a, const AnsiString& b) { return AnsiCompareStr(a, b) < 0; });
  return stems;
}

// Reads the index's bytes in order; every read is checked against what is left.
class TIndexReader {
 public:
  // The reader keeps a reference, so the string must outlive it.
  explicit TIndexReader(const AnsiString& Bytes) : FBytes(Bytes) {}
  bool Int32(int32_t& Value) {
    uint8_t b[4];
    if (!Take(b, 4)) return false;
    // The top byte is made unsigned before the shift, because a value of 128 or more would reach
    // the sign bit of an int. The bytes 34, 0, 0, 2 give 0x02000022.
    Value = static_cast<int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
    return true;
  }
  // A UInt16 byte count and that many bytes of UTF-16 text.
  bool Text(AnsiString& Value) {
    uint8_t b[2];
    if (!Take(b, 2)) return false;
    const size_t count = b[0] | b[1] << 8;
    // An odd count cannot be whole UTF-16 units. FPos never passes the end, so the subtraction
    // cannot wrap, while adding the count to FPos would need an overflow check of its own.
    if (count % 2 != 0 || count > FBytes.size() - FPos) return false;
    WideString wide(count / 2, u'\0');
    for (size_t k = 0; k < wide.size(); ++k)
      wide[k] = static_cast<char16_t>(static_cast<uint8_t>(FBytes[FPos + 2 * k]) |
                                      static_cast<uint8_t>(FBytes[FPos + 2 * k + 1]) << 8);
    FPos += count;
    Value = WideToAnsi(wide);
    return true;
  }
  size_t Left() const { return FBytes.size() - FPos; }

 private:
  // A refused read leaves both Dest and the position as they were.
  bool Take(uint8_t* Dest, size_t Count) {
    if (Count > FBytes.size() - FPos) return false;
    std::memcpy(Dest, FBytes.data() + FPos, Count);
    FPos += Count;
    return true;
  }
  const AnsiString& FBytes;
  size_t FPos = 0;
};

void PutInt32(TStream& S, int32_t Value) {
  // Locators of sets 128 and up are negative as int32_t; the unsigned copy gives plain bit shifts
  // for them.
  const auto v = static_cast<uint32_t>(Value);
  const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                        static_cast<uint8_t>(v >> 24)};
  S.WriteBuffer(b, 4);
}

void PutText(TStream& S, const AnsiString& Value) {
  const WideString wide = AnsiToWide(Value);
  // A text longer than the count can say is cut there (no stem or name comes near).
  const size_t chars = std::min<size_t>(wide.size(), 0x7FFF);
  // 0x7FFF characters make 65534 bytes, the largest even count that two bytes can hold; one
  // character more would wrap the count to 0.
  std::vector<uint8_t> b(2 + 2 * chars);
  b[0] = static_cast<uint8_t>(2 * chars);
  b[1] = static_cast<uint8_t>(2 * chars >> 8);
  for (size_t k = 0; k < chars; ++k) {
    b[2 + 2 * k] = static_cast<uint8_t>(wide[k]);
    b[3 + 2 * k] = static_cast<uint8_t>(wide[k] >> 8);
  }
  S.WriteBuffer(b.data(), static_cast<int64_t>(b.size()));
}

int32_t SizeOf(const AnsiString& FileName) {
  const int64_t size = GetFileSize(FileName);
  return size < 0 || size > INT32_MAX ? -1 : static_cast<int32_t>(size);
}

using TNameEntries = std::vector<std::pair<AnsiString, int32_t>>;

// Reads the names of one set into Names with set index Set; false when the set is to be left out.
bool ReadSet(const AnsiString& Stem, int32_t Set, const TGlossaryPieces& Pieces, TGlossaryMolecule& Measure,
             TNameEntries& Names) {
  AnsiString offsets, bytes;
  if (!ReadWholeFile(Stem + "an", offsets)) return false;
  // Neighbouring offsets enclose a name, so n names need n + 1 offsets: a file of 6 bytes holds 3
  // offsets and gives 2 names. A single offset gives none, and the set is left out.
  int64_t count = static_cast<int64_t>(offsets.size() / 2);
  if (count > GlossaryMaxOffsets) {
    StoryAdd(nullptr, "Glossary set " + Stem + "str: only the first 4999 names are read");
    count = GlossaryMaxOffsets;
  }
  const int32_t n = static_cast<int32_t>(count) - 1;
  if (n <= 0) return false;
  if (!ReadWholeFile(Stem + "nam", bytes)) return false;
  TOpenFile structures(Stem + "str");
  if (structures.Handle < 0) return false;
  TReadFast reader;
  auto offset = [&](int32_t k) {
    return static_cast<int32_t>(static_cast<uint8_t>(offsets[2 * k]) |
                                static_cast<uint8_t>(offsets[2 * k + 1]) << 8);
  };
  const auto usable = static_cast<int32_t>(std::min<size_t>(bytes.size(), GlossaryMaxNameBytes));
  int32_t record = 0;
  for (int32_t k = 1; k <= n; ++k) {
    // Offsets count from 1 and the end is exclusive: from 1 and to 6 mean the five bytes at
    // indexes 0 to 4.
    const int32_t from = offset(k - 1), to = offset(k);
    if (to - 1 > usable && bytes.size() > static_cast<size_t>(GlossaryMaxNameBytes)) {
      StoryAdd(nullptr, "Glossary set " + Stem + "str: names past byte 65500 are not read");
      break;
    }
    // An offset of 1 << 24 would run into the set bits of the locator.
    if (record >= GlossaryMaxRecordOffset) {
      StoryAdd(nullptr, "Glossary set " + Stem + "str: records past byte 16777216 are not read");
      break;
    }
    const int32_t length = to - from;
    // A name outside the name bytes is empty, as one of a length the format does not allow.
    AnsiString name;
    if (length >= 1 && length <= 255 && from >= 1 && to - 1 <= usable)
      name = GlossaryName(Pieces, reinterpret_cast<const uint8_t*>(bytes.data()) + from - 1, length);
    // The entry goes in before its record is measured, so a name whose record cannot be read is
    // still listed. The names after it are dropped, since their records' starts are unknown.
    Names.emplace_back(name, GlossaryLocator(Set, record));
    // Records follow one another without a table of positions, so a record's start is the sum of
    // the lengths before it. With 2 atoms and 1 bond the first takes 2 + 28 + 4 = 34 bytes, and
    // the second starts at 34.
    const int taken = Measure.LoadFromFileHandle(structures.Handle, &reader, false);
    if (taken < 0) break;
    record += taken;
  }
  return true;
}

}  // namespace

TGlossaryPieces ReadGlossaryPieces(const AnsiString& FileName) {
  TGlossaryPieces pieces;
  AnsiString text;
  if (!ReadWholeFile(FileName, text)) return pieces;
  size_t start = 0;
  // Name bytes select the pieces, so no line past 255 could be reached. A final line break adds no
  // empty piece, because start then equals the text's size.
  while (start < text.size() && pieces.Lines < 255) {
    size_t end = text.find('\n', start);
    if (end == AnsiString::npos) end = text.size();
    AnsiString line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Counting up before storing leaves piece 0 empty.
    pieces.Piece[++pieces.Lines] = line.substr(0, 10);
    start = end + 1;
  }
  return pieces;
}

AnsiString GlossaryName(const TGlossaryPieces& Pieces, const uint8_t* Bytes, int32_t Count) {
  AnsiString name;
  // A byte cannot exceed 255, so it needs no range check against the 256 pieces.
  for (int32_t k = 0; k < Count; ++k) name += Pieces.Piece[Bytes[k]];
  TrimBlanks(name);
  return name;
}

// Appends while it reads, so a false result can leave both lists partly filled.
bool ReadGlossaryIndex(const AnsiString& Folder, TStringList& FileList, TStringList& Names) {
  AnsiString bytes;
  if (!ReadWholeFile(Folder + IndexName, bytes)) return false;
  TIndexReader in(bytes);
  int32_t sets = 0;
  if (!in.Int32(sets) || sets < 0 || sets > GlossaryMaxSets) return false;
  for (int32_t i = 0; i < sets; ++i) {
    AnsiString stem;
    int32_t size = 0;
    if (!in.Text(stem) || !in.Int32(size)) return false;
    FileList.AddObject(stem, TObjSlot::FromInt(size));
    // A changed structure file is noticed by its size alone; its contents are not compared.
    if (!FileExists(stem + "str") || !FileExists(stem + "an") || SizeOf(stem + "str") != size) return false;
  }
  // The stems above prove just that the known sets are still there; the count reveals an added
  // one. A set that the rebuild left out counts here too, so such a folder is rebuilt at each
  // load.
  if (static_cast<int32_t>(FindSetStems(Folder).size()) != sets) return false;
  int32_t names = 0;
  // Each entry takes at least six bytes.
  if (!in.Int32(names) || names < 0 || static_cast<size_t>(names) > in.Left() / 6) return false;
  for (int32_t k = 0; k < names; ++k) {
    AnsiString name;
    int32_t locator = 0;
    if (!in.Text(name) || !in.Int32(locator)) return false;
    Names.AddObject(name, TObjSlot::FromInt(locator));
  }
  return true;
}

void RebuildGlossaryNames(const AnsiString& Folder, TStringList& FileList, TStringList& Names) {
  FileList.Clear();
  Names.Clear();
  const TGlossaryPieces pieces = ReadGlossaryPieces(Folder + "comp.dat");
  if (pieces.Lines == 0) return;
  TGlossaryMolecule measure;
  TNameEntries names;
  for (const AnsiString& stem : FindSetStems(Folder)) {
    // Going on instead of stopping gives every set past the limit its own history line.
    if (FileList.Count() == GlossaryMaxSets) {
      StoryAdd(nullptr, "Glossary set " + stem + "str is not read: the glossary holds at most 256 sets");
      continue;
    }
    const size_t before = names.size();
    // The set's number is the position it will take in FileList, so a set that is left out leaves
    // no gap and the numbers stay in step.
    if (!ReadSet(stem, FileList.Count(), pieces, measure, names)) {
      names.resize(before);
      continue;
    }
    FileList.AddObject(stem, TObjSlot::FromInt(SizeOf(stem + "str")));
  }
  // Case-insensitive; names that compare equal keep the order of their sets and records.
  std::stable_sort(names.begin(), names.end(),
                   [](const auto& a, const auto& b) { return AnsiCompareText(a.first, b.first) < 0; });
  for (const auto& [name, locator] : names) Names.AddObject(name, TObjSlot::FromInt(locator));
}

void WriteGlossaryIndex(const AnsiString& Folder, const TStringList& FileList, const TStringList& Names) {
  try {
    AtomicReplace(Folder + IndexName, [&](TStream& out) {
      // The whole index is put together in memory and handed over in one write.
      TMemoryStream s;
      PutInt32(s, FileList.Count());
      for (int32_t i = 0; i < FileList.Count(); ++i) {
        PutText(s, FileList.Strings(i));
        PutInt32(s, static_cast<int32_t>(ObjToInt(FileList.Objects(i))));
      }
      PutInt32(s, Names.Count());
      for (int32_t k = 0; k < Names.Count(); ++k) {
        PutText(s, Names.Strings(k));
        PutInt32(s, static_cast<int32_t>(ObjToInt(Names.Objects(k))));
      }
      out.WriteBuffer(s.Memory(), s.Size());
    });
  } catch (const std::exception&) {
    // An index that cannot be written is rebuilt at the next start; nothing to tell the user.
  }
}

void LoadGlossaryNames(const AnsiString& Folder, TStringList& FileList, TStringList& Names) {
  FileList.Clear();
  Names.Clear();
  // The rebuild clears the lists again, which removes what a rejected index has already added.
  if (ReadGlossaryIndex(Folder, FileList, Names)) return;
  RebuildGlossaryNames(Folder, FileList, Names);
  WriteGlossaryIndex(Folder, FileList, Names);
}

bool ReadGlossaryStructure(const TStringList& FileList, int32_t Locator, TGlossaryMolecule& Molecule) {
  // The shift is unsigned because sets from 128 on make the locator negative. 0x02000022 gives set
  // 2 and offset 34.
  const auto set = static_cast<int32_t>(static_cast<uint32_t>(Locator) >> 24);
  if (set >= FileList.Count()) return false;
  TOpenFile file(FileList.Strings(set) + "str");
  if (file.Handle < 0 || FileSeek(file.Handle, Locator & 0xFFFFFF, 0) < 0) return false;
  // Even a record without atoms takes one byte, so success is a positive count; error codes are
  // negative.
  return Molecule.LoadFromFileHandle(file.Handle, nullptr, true) > 0;
}
