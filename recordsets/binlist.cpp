/*
 * Stores record lists as small binary files, reads them back and finds them in a folder. The two
 * write helpers and TListReader mirror each other field by field, so a change to the layout has to
 * be made on both sides. ReadBinListFile and ScanBinListFiles both wrap their stream in a
 * TListReader, which keeps count of the unread bytes and refuses any length beyond them.
 * ReadBinListFile goes on to the numbers, while the scan takes just the two leading texts and
 * gathers its finds before touching the caller's lists.
 */
#include "recordsets/binlist.h"

#include <cstdint>
#include <vector>

#include "core/filehelpers.h"
#include "core/int32list.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/stringlist.h"

namespace {

constexpr const char* BinListExtension = "bls";

void WriteShortText(TStream& stream, const AnsiString& text) {
  // The length must fit the single byte in front of the text, so it is capped before the cast: 300
  // characters give 255, where a bare cast would give 44.
  const auto length = static_cast<uint8_t>(std::min<size_t>(text.size(), 255));
  stream.Write(&length, 1);
  stream.Write(text.data(), length);
}

void WriteNumbers(TStream& stream, const TInt32List& list) {
  const int32_t count = list.Count();
  stream.Write(&count, 4);
  std::vector<int32_t> cells(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) cells[static_cast<size_t>(i)] = list.getAsLongint(i);
  stream.Write(cells.data(), static_cast<int64_t>(cells.size()) * 4);
}

// Reads of a file whose size is known, so that no count can make it allocate past the file.
class TListReader {
 public:
  explicit TListReader(TStream& stream) : FStream(stream), FLeft(stream.Size() - stream.Position()) {}

  bool ShortText(AnsiString& text) {
    uint8_t length = 0;
    // Bytes() has already taken the length byte off FLeft, so a length of 10 with 9 bytes left
    // fails here, before the text is sized.
    if (!Bytes(&length, 1) || length > FLeft) return false;
    text.assign(length, '\0');
    return Bytes(text.data(), length);
  }
  // A count and as many numbers; Count below MinCount fails, and so does a count the file cannot hold.
  bool Numbers(TInt32List* list, int32_t MinCount) {
    int32_t count = 0;
    if (!Bytes(&count, 4) || count < MinCount) return false;
    // A zero or negative count that MinCount lets through means an empty list. It is settled
    // before the cast to size_t, which would turn a negative count into a huge size.
    if (count <= 0) return true;
    // A count of 5 needs 20 bytes, so with 18 left it fails before the vector is allocated. The
    // product is taken in 64 bits because a damaged count could overflow 32.
    if (int64_t{count} * 4 > FLeft) return false;
    std::vector<int32_t> cells(static_cast<size_t>(count));
    if (!Bytes(cells.data(), int64_t{count} * 4)) return false;
    list->SetCapacity(count);
    for (int32_t v : cells) list->Add(v);
    return true;
  }
  int64_t Left() const { return FLeft; }

 private:
  bool Bytes(void* buffer, int64_t count) {
    if (count > FLeft || FStream.Read(buffer, count) != count) return false;
    FLeft -= count;
    return true;
  }
  TStream& FStream;
  // Bytes from the stream position to the end, measured at construction. It stays right only while
  // every read goes through Bytes().
  int64_t FLeft;
};

}  // namespace

AnsiString BinListFileName(const AnsiString& FileName) {
  return RemoveFileExt(FileName) + "." + BinListExtension;
}

bool WriteBinListFile(const AnsiString& FileName, const AnsiString& DatabaseName,
                      const AnsiString& Description, const AnsiString& ClassFieldName,
                      const TInt32List& RecordList, const TInt32List* ClassList) {
  try {
    AtomicReplace(BinListFileName(FileName), [&](TStream& stream) {
      WriteShortText(stream, AnsiUpperCase(RemoveFileExt(ExtractFileName(DatabaseName))));
      WriteShortText(stream, Description);
      WriteNumbers(stream, RecordList);
      // Without classes the block is left out whole, with no zero count, because the reader
      // recognises it by the bytes remaining after the record numbers.
      if (ClassList != nullptr && ClassList->Count() > 0 && !ClassFieldName.empty()) {
        WriteShortText(stream, ClassFieldName);
        WriteNumbers(stream, *ClassList);
      }
    });
    return true;
  } catch (const Exception&) {
    // The old file, if any, stays as it was.
    return false;
  }
}

bool ReadBinListFile(const AnsiString& FileName, AnsiString& DatabaseName, AnsiString& Description,
                     AnsiString& ClassFieldName, TInt32List& RecordList, TInt32List* ClassList) {
  // Cleared before the file is opened, so a failed open leaves nothing of an earlier read.
  // Numbers() also relies on this, as it appends to its list.
  DatabaseName.clear();
  Description.clear();
  ClassFieldName.clear();
  RecordList.Clear();
  if (ClassList != nullptr) ClassList->Clear();
  try {
    TFileStream stream(FileName, fmOpenRead | fmShareDenyNone);
    TListReader reader(stream);
    if (!reader.ShortText(DatabaseName) || !reader.ShortText(Description) || !reader.Numbers(&RecordList, 1))
      return false;
    if (reader.Left() > 0 && ClassList != nullptr) {
      if (!reader.ShortText(ClassFieldName)) return false;
      // INT32_MIN switches the lower limit off, so a class list may be empty, unlike the record
      // list.
      return reader.Numbers(ClassList, INT32_MIN);
    }
    return true;
  } catch (const Exception&) {
    return false;
  }
}

void ScanBinListFiles(const AnsiString& Folder, TStrings& FileNames, TStrings& DatabaseNames) {
  const AnsiString folder = IncludeTrailingPathDelimiter(Folder);
  std::vector<AnsiString> paths, names, descriptions;
  TSearchRec f;
  for (int rc = FindFirst(folder + "*." + BinListExtension, faAnyFile & ~faDirectory, f); rc == 0;
       rc = FindNext(f)) {
    const AnsiString path = folder + f.Name;
    // Folders on Linux tell names apart by case, so the path is kept and compared as it is.
    bool known = false;
    for (int32_t i = 0; i < FileNames.Count() && !known; ++i) known = FileNames.Strings(i) == path;
    if (known) continue;
    try {
      TFileStream stream(path, fmOpenRead | fmShareDenyNone);
      TListReader reader(stream);
      AnsiString name, description;
      if (reader.ShortText(name) && reader.ShortText(description) && !name.empty()) {
        paths.push_back(path);
        names.push_back(name);
        descriptions.push_back(description);
      }
    } catch (const Exception&) {
      // An unreadable file is left out.
    }
  }
  FindClose(f);
  // The exchange sort keeps the order of equal descriptions as the users of these lists know it.
  for (size_t i = 0; i < paths.size(); ++i)
    for (size_t j = i + 1; j < paths.size(); ++j)
      if (AnsiCompareText(descriptions[i], descriptions[j]) > 0) {
        // Entry i of the three vectors describes the same file, so they are swapped together.
        std::swap(paths[i], paths[j]);
        std::swap(names[i], names[j]);
        std::swap(descriptions[i], descriptions[j]);
      }
  for (size_t i = 0; i < paths.size(); ++i) {
    FileNames.Add(paths[i]);
    DatabaseNames.Add(names[i]);
  }
}
