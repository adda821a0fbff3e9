/*
 * Rewrites the main table's data files record by record, replacing the bytes of one field and
 * copying the rest. The lists are loaded and compared first, then the definition is opened and its
 * fields checked. For each record the entry is loaded to get CompoundID and the byte spans of the
 * fields; the lookup gives the new value, which is spliced into the raw bytes. One entry, one span
 * list and one lookup serve all files, and each file is committed by itself once its last record
 * is written.
 */
#include "recordsets/alternativeids.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/filehelpers.h"
#include "engine/datachange.h"
#include "engine/dbmanager.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/files.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "recordsets/catalogue.h"

namespace {

// Each list drops its own header, so the sizes are comparable only afterwards: 101 lines with a
// header match 100 without one.
std::vector<AnsiString> LoadList(const AnsiString& Name) {
  TStringList lines;
  try {
    lines.LoadFromFile(Name);
  } catch (const Exception&) {
    throw EInOutError(Format("Cannot read the file \"%s\".", Name));
  }
  std::vector<AnsiString> list;
  for (int32_t i = 0; i < lines.Count(); ++i)
    if (i > 0 || lines.Strings(0).find('.') != AnsiString::npos) list.push_back(lines.Strings(i));
  return list;
}

// The searched list in case-insensitive order, with the line each item came from.
class TIDLookup {
 public:
  // Keeps references to both lists, which must outlive it, and sorts line numbers instead of the
  // texts. Values needs a line for each line of Searched. Among searched items that differ only in
  // case, the sort fixes no order, so any of their lines may give the value.
  TIDLookup(const std::vector<AnsiString>& Searched, const std::vector<AnsiString>& Values)
      : FSearched(Searched), FValues(Values), FOrder(Searched.size()) {
    for (size_t i = 0; i < FOrder.size(); ++i) FOrder[i] = i;
    std::sort(FOrder.begin(), FOrder.end(),
              [this](size_t a, size_t b) { return AnsiCompareText(FSearched[a], FSearched[b]) < 0; });
  }
  // The value for ID, "" when the searched list lacks it.
  AnsiString Find(const AnsiString& ID) const {
    const auto at = std::lower_bound(
        FOrder.begin(), FOrder.end(), ID,
        [this](size_t i, const AnsiString& id) { return AnsiCompareText(FSearched[i], id) < 0; });
    // The search stops at the first item not below ID, which may be a greater one, so equality is
    // tested before its line is used.
    return at != FOrder.end() && AnsiCompareText(FSearched[*at], ID) == 0 ? FValues[*at] : AnsiString();
  }

 private:
  const std::vector<AnsiString>& FSearched;
  const std::vector<AnsiString>& FValues;
  std::vector<size_t> FOrder;
};

// Compares the first bytes exactly, unlike the lookup, which ignores case; an empty text matches
// nothing.
bool SameFirstCharacter(const AnsiString& A, const AnsiString& B) {
  return !A.empty() && !B.empty() && A[0] == B[0];
}

}  // namespace

void AssignAlternativeIDs(const AnsiString& Path, const AnsiString& FirstList, const AnsiString& SecondList,
                          const TDisplayRecCancelEvent& Progress) {
  const AnsiString base = RemoveFileExt(Path);
  const int32_t files = CountDataFiles(base);
  const std::vector<AnsiString> first = LoadList(FirstList), second = LoadList(SecondList);
  if (first.size() != second.size()) throw EInOutError("Number of strings are different");
  const std::unique_ptr<TDBManager> db = OpenDefinition(base);
  RequireFields(*db, {"CompoundID", "AlternativeID"});
  RequireWritable(*db);
  TFullEntryContent& record = *db->FOneEntry;
  TSingleEntry* compoundID = record.ContentFromName("CompoundID");
  TSingleEntry* alternativeID = record.ContentFromName("AlternativeID");
  if (compoundID->FTableIndex != 0 || alternativeID->FTableIndex != 0)
    throw EInOutError(Format("The fields CompoundID and AlternativeID of \"%s\" are not in its main table.",
                             db->FullName()));
  // The position of AlternativeID among the record's entries, which is also its index in the
  // spans.
  size_t field = 0;
  while (record.EntryContent(static_cast<uint32_t>(field)) != alternativeID) ++field;

  // Made at the first record and kept outside the file loop, so that the direction chosen there
  // holds for every later file.
  std::unique_ptr<TIDLookup> lookup;
  std::vector<TFullEntryContent::TValueSpan> spans;
  TMemoryStream value;
  std::string rewritten;
  bool cancelled = false;
  // The turn k = files touches no file and only reports the end to the progress.
  for (int32_t k = 0; k <= files && !cancelled; ++k) {
    if (k < files) {
      const AnsiString name = CatalogueDataFile(base, k);
      TRawRecords records(name);
      TDataFileChange change(*db, k);
      TStream* newFile = nullptr;
      try {
        newFile = &change.NewFile(0);
      } catch (const Exception&) {
        throw EInOutError(Format("Cannot create a file beside \"%s\".", name));
      }
      TStream& out = *newFile;
      const char* bytes = nullptr;
      size_t size = 0;
      while (records.Next(bytes, size)) {
        if (record.LoadFromMemoryAt(reinterpret_cast<const uint8_t*>(bytes), static_cast<int32_t>(size),
                                    false, false, 0, &spans) < 0)
          throw EInOutError(Format("A record of the file \"%s\" cannot be read.", name));
        const AnsiString id = TextLineValue(compoundID);
        if (!lookup) {
          if (!first.empty() && SameFirstCharacter(id, first.front()))
            lookup = std::make_unique<TIDLookup>(first, second);
          else if (!second.empty() && SameFirstCharacter(id, second.front()))
            lookup = std::make_unique<TIDLookup>(second, first);
          else
            throw EInOutError("Bad ID numbers in the file");
        }
        // Only the value of AlternativeID changes: every other byte of the record stays.
        alternativeID->FS[0] = lookup->Find(id);
        // The stream is reused for all records, so the bytes of the previous value must go first.
        value.Clear();
        if (alternativeID->SaveToStream(value) < 0)
          throw EInOutError(Format("A record of the file \"%s\" cannot be written.", name));
        const TFullEntryContent::TValueSpan span = spans[field];
        // Spans count from behind the record's 4-byte length. In a record of 60 bytes, a span at
        // 10 of length 6 covers bytes 14 to 19; a new value of 9 bytes gives 14 + 9 + 40 = 63
        // bytes, and the length becomes 59.
        const size_t start = 4 + static_cast<size_t>(span.Start),
                     end = start + static_cast<size_t>(span.Length);
        rewritten.assign(bytes, start);
        rewritten.append(static_cast<const char*>(value.Memory()), static_cast<size_t>(value.Size()));
        rewritten.append(bytes + end, size - end);
        const auto length = static_cast<int32_t>(rewritten.size() - 4);
        std::memcpy(rewritten.data(), &length, 4);
        const auto total = static_cast<int64_t>(rewritten.size());
        if (out.Write(rewritten.data(), total) != total)
          throw EInOutError(Format("Cannot write the file \"%s\".", name));
      }
      // Next also ends the loop at a record that is cut off. This must be asked before the commit,
      // or a shortened file would replace the whole one.
      if (records.Cut()) throw EInOutError(Format("A record of the file \"%s\" cannot be read.", name));
      if (!change.Commit()) throw EInOutError(Format("Cannot rename file \"%s\".", name));
    }
    if (Progress) Progress(nullptr, files, k, cancelled);
  }
}
