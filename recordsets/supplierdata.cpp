/*
 * Extracts supplier names, identifiers and structure keys from catalogue databases in two separate
 * ways. One walks the open database and streams pairs and identifiers to disk, keeping just the
 * distinct names and the running totals in memory. The other scans the data files first, gathers
 * keys and supplier numbers in memory, sorts them and only then opens its output. Both check
 * fields and export access before creating a file. Both also finish every output file before
 * committing the first, so a failure while finishing leaves none of them under its final name.
 */
#include "recordsets/supplierdata.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "core/filehelpers.h"
#include "core/programoptions.h"
#include "core/readfast.h"
#include "engine/dbmanager.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "recordsets/catalogue.h"

namespace {

// The length of each text is stored in one byte, which holds no more than 255.
constexpr size_t kMaxText = 255;
constexpr size_t kKeyLength = 27;
constexpr size_t kMaxSuppliers = 65535;

struct TTextLess {
  bool operator()(const AnsiString& A, const AnsiString& B) const { return AnsiCompareText(A, B) < 0; }
};

// A counted file: Int32 count and Int32 byte total at its head, then its records.
class TCountedFile {
 public:
  explicit TCountedFile(const AnsiString& Name) : FFile(Name) {
    // The two zeros keep the place of the count and the byte total, which are known only at the
    // end; Finish writes over them at offset 0.
    FFile.WriteValue<int32_t>(0);
    FFile.WriteValue<int32_t>(0);
  }
  TOutputFile& File() { return FFile; }
  void Finish(int32_t Count, int32_t Bytes) {
    const std::array<int32_t, 2> head{Count, Bytes};
    FFile.WriteAt(0, head.data(), sizeof head);
    FFile.Finish();
  }

 private:
  TOutputFile FFile;
};

void CountBytes(int32_t& Total, size_t Bytes, const TOutputFile& File) {
  // The test runs in 64 bits and before the sum, so the total cannot overflow: at 2147483600, 47
  // more bytes are accepted and 48 raise the error.
  if (Total > INT32_MAX - static_cast<int64_t>(Bytes))
    throw EInOutError(Format("The file \"%s\" would exceed 2 GB.", File.FileName()));
  Total += static_cast<int32_t>(Bytes);
}

}  // namespace

void WriteSupplierList(TDBManager& DB, const TDisplayRecCancelEvent& Progress) {
  RequireFields(DB, {"CompoundID", "SupplierName", "SupplierIDs"});
  RequireExportAccess(DB);
  const AnsiString folder = SupplierDataFolder();
  if (!DirectoryExists(folder) && !ForceDirectories(folder))
    throw EInOutError(Format("Cannot create the folder \"%s\".", folder));
  TCountedFile pairs(folder + "supdata.tmp"), ids(folder + "aurData.tmp");
  TOutputFile supplierFile(folder + "suppliers.txt");
  std::set<AnsiString, TTextLess> suppliers;
  int32_t pairCount = 0, pairBytes = 0, idCount = 0, idBytes = 0;
  const int32_t total = DB.NTotalPhysical();
  bool cancelled = false;
  for (int32_t n = 1; n <= total && !cancelled; ++n) {
    const bool read = DB.ReadEntry(n);
    TFullEntryContent& record = *DB.FOneEntry;
    const AnsiString id = read ? TextLineValue(record.ContentFromName("CompoundID")).substr(0, kMaxText) : "";
    ids.File().WriteValue(static_cast<uint8_t>(id.size()));
    ids.File().Write(id);
    ++idCount;
    CountBytes(idBytes, id.size(), ids.File());
    if (read) {
      const TSingleEntry* names = record.ContentFromName("SupplierName");
      const TSingleEntry* codes = record.ContentFromName("SupplierIDs");
      for (int32_t k = 0; k < TextLineRows(names); ++k) {
        const AnsiString name = Trim(AnsiUpperCase(TextLineRow(names, k)));
        // A name is listed even when its row has no identifier; such a row merely gives no pair.
        suppliers.insert(name);
        const AnsiString code = Trim(AnsiUpperCase(TextLineRow(codes, k)));
        if (name.empty() || code.empty()) continue;
        const AnsiString pair = (name + "_" + code).substr(0, kMaxText);
        pairs.File().WriteValue(static_cast<uint8_t>(pair.size()));
        pairs.File().WriteValue<int32_t>(n);
        pairs.File().Write(pair);
        ++pairCount;
        CountBytes(pairBytes, pair.size(), pairs.File());
      }
    }
    if (n % 1000 == 0 && Progress) Progress(nullptr, total / 1000, n / 1000, cancelled);
  }
  for (const AnsiString& name : suppliers) supplierFile.Write(name + "\r\n");
  pairs.Finish(pairCount, pairBytes);
  ids.Finish(idCount, idBytes);
  supplierFile.Finish();
  pairs.File().Commit();
  ids.File().Commit();
  supplierFile.Commit();
}

void ImportSupplierData(const AnsiString& Path, const AnsiString& Folder,
                        const TDisplayRecCancelEvent& Progress) {
  const AnsiString base = RemoveFileExt(Path);
  const int32_t files = CountDataFiles(base);
  const std::unique_ptr<TDBManager> db = OpenDefinition(base);
  RequireFields(*db, {"supplierName"});
  RequireExportAccess(*db);
  // The scan below loads each record into this same FOneEntry, so the two pointers taken here show
  // the current record inside the callback.
  TSingleEntry* supplierValue = db->FOneEntry->ContentFromName("supplierName");
  TSingleEntry* structure = db->FOneEntry->EntryContent(0);

  // Per record its key and the end of its numbers in one shared list.
  struct TRecordKey {
    std::array<char, kKeyLength> Key;
    // A running total over all records read so far: records with 2, 0 and 3 numbers end at 2, 2
    // and 5, so the third owns places 2 to 4.
    uint32_t End;
  };
  std::vector<TRecordKey> records;
  std::vector<uint16_t> numbers;
  std::map<AnsiString, uint16_t, TTextLess> suppliers;
  TReadFast reader;
  TStringList lines;
  bool cancelled = false;
  for (int32_t k = 0; k < files && !cancelled; ++k) {
    ScanDataFile(CatalogueDataFile(base, k), *db->FOneEntry, reader, [&](int32_t) {
      const size_t first = numbers.size();
      lines.Clear();
      supplierValue->FillStringList(lines);
      for (int32_t i = 0; i < lines.Count(); ++i) {
        const AnsiString name = AnsiUpperCase(lines.Strings(i));
        auto found = suppliers.find(name);
        if (found == suppliers.end()) {
          if (suppliers.size() == kMaxSuppliers)
            throw EInOutError(
                Format("The database \"%s\" names more than 65,535 suppliers.", db->FullName()));
          // The size before the insertion becomes the number, so the first name gets 0 and the
          // last one allowed gets 65534.
          found = suppliers.emplace(name, static_cast<uint16_t>(suppliers.size())).first;
        }
        // Only this record's part of the list, from first on, is searched: a supplier named twice
        // in one record is listed once, yet can appear again in other records.
        if (std::find(numbers.begin() + static_cast<std::ptrdiff_t>(first), numbers.end(), found->second) ==
            numbers.end())
          numbers.push_back(found->second);
      }
      TRecordKey record{};
      // A record without a structure or a key keeps its 27 blanks and so sorts before keys that
      // start with a letter.
      record.Key.fill(' ');
      if (structure->FMolecule) {
        const std::string_view key = structure->FMolecule->inChIKeyView();
        if (!key.empty()) std::memcpy(record.Key.data(), key.data(), std::min(key.size(), kKeyLength));
      }
      record.End = static_cast<uint32_t>(numbers.size());
      records.push_back(record);
      return true;
    });
    if (Progress) Progress(nullptr, files, k, cancelled);
  }
  if (cancelled) return;

  std::vector<uint32_t> order(records.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  // Indexes are sorted and not the records, because a record's numbers start at the End of the
  // record read before it. Equal keys keep the order in which they were read.
  std::stable_sort(order.begin(), order.end(), [&records](uint32_t a, uint32_t b) {
    return std::memcmp(records[a].Key.data(), records[b].Key.data(), kKeyLength) < 0;
  });
  const AnsiString folder = IncludeTrailingPathDelimiter(Folder);
  TOutputFile data(folder + "data.txt"), names(folder + "suppliers.txt");
  data.Write(std::to_string(records.size()) + " " + std::to_string(numbers.size()) + "\r\n");
  for (const uint32_t i : order) {
    std::string line(records[i].Key.data(), kKeyLength);
    line += '\t';
    for (uint32_t p = i == 0 ? 0 : records[i - 1].End; p < records[i].End; ++p)
      line += (line.back() == '\t' ? "" : " ") + std::to_string(numbers[p]);
    data.Write(line + "\r\n");
  }
  // The map runs by name, so the numbers need not ascend: if B was met before A, the line for A
  // with 1 comes before the line for B with 0.
  for (const auto& [name, number] : suppliers) names.Write(std::to_string(number) + "\t" + name + "\r\n");
  data.Finish();
  names.Finish();
  data.Commit();
  names.Commit();
}
