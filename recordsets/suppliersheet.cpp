// Mode 6: a workbook of the records against their suppliers, with each supplier's identifiers in
// the supplier's column.

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/sysutils.h"
#include "platform/spreadsheet/workbook.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "recordsets/recordloop.h"

namespace {

// Row 1 holds the titles and record index 0 goes to row 2, so 65500 records end at row 65501.
constexpr int32_t kMaxRecords = 65500;

// Row counts from 1. GetPropValue also fills a number, which is dropped here.
AnsiString Cell(const TSingleEntry* Entry, int32_t Row) {
  AnsiString text;
  float number = 0;
  Entry->GetPropValue(Row, 1, text, number);
  return Trim(text);
}

}  // namespace

// The file in the program folder wins outright: the written one is read only when the first is
// missing, and the two are not merged. With neither the list is empty, which SupplierSpreadsheet
// can start from, since it adds columns as it meets names.
std::vector<AnsiString> KnownSuppliers(const AnsiString& ProgramFolder, const AnsiString& WrittenFolder) {
  std::vector<AnsiString> names;
  AnsiString file = IncludeTrailingPathDelimiter(ProgramFolder) + "suppliers.txt";
  if (!FileExists(file)) file = IncludeTrailingPathDelimiter(WrittenFolder) + "suppliers.txt";
  if (!FileExists(file)) return names;
  TextFile f;
  AssignFile(f, file);
  Reset(f);
  while (!Eof(f)) {
    AnsiString line;
    Readln(f, line);
    line = Trim(line);
    if (!line.empty()) names.push_back(line);
  }
  CloseFile(f);
  return names;
}

// Suppliers is the function's own copy and fixes the columns: place k has column k + 3, behind the
// two compound columns. New names are only appended, so columns already filled keep their place.
void SupplierSpreadsheet(const TAnalogOperation& Op, TDBManager& Database, const TEnumerator& List,
                         const TDisplayRecCancelEvent& Progress, std::vector<AnsiString> Suppliers) {
  if (List.Count() > kMaxRecords)
    throw EInOutError(Format("Number of records: %d is greater maximal(65500).", List.Count()));
  const std::vector<int32_t> f =
      RequireFields(Database, {"CompoundID", "CompoundOld", "SupplierName", "SupplierIDs"});
  if (!Database.ExportAccess()) return;
  TWorkbook book;
  TWorksheet& sheet = book.Sheet(1);
  sheet.SetText(1, 1, "CompoundID");
  sheet.SetText(1, 2, "CompoundOld");
  for (size_t k = 0; k < Suppliers.size(); ++k) sheet.SetText(1, static_cast<int32_t>(k) + 3, Suppliers[k]);
  const bool cancelled = RunRecordLoop(Database, List, 0, Progress, [&](int32_t index, int32_t) {
    const int32_t row = index + 2;
    TFullEntryContent& e = *Database.FOneEntry;
    sheet.SetText(row, 1, e.EntryContent(static_cast<uint32_t>(f[0]))->AsStringText());
    sheet.SetText(row, 2, e.EntryContent(static_cast<uint32_t>(f[1]))->AsStringText());
    const TSingleEntry* names = e.EntryContent(static_cast<uint32_t>(f[2]));
    const TSingleEntry* ids = e.EntryContent(static_cast<uint32_t>(f[3]));
    // Names and identifiers pair up by row, so rows beyond the shorter field are left out.
    const int32_t rows = std::min<int32_t>(names->NRow(), ids->NRow());
    for (int32_t k = 1; k <= rows; ++k) {
      const AnsiString name = Cell(names, k), identifiers = Cell(ids, k);
      // A row is skipped when its name contains "ETHYL" in any case or a digit, or when it has no
      // identifier; it then opens no new column either. The cast is needed because isdigit is
      // undefined for negative char values.
      if (AnsiUpperCase(name).find("ETHYL") != AnsiString::npos || identifiers.empty() ||
          std::any_of(name.begin(), name.end(),
                      [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        continue;
      auto known = std::find_if(Suppliers.begin(), Suppliers.end(),
                                [&name](const AnsiString& s) { return AnsiSameText(s, name); });
      if (known == Suppliers.end()) {
        Suppliers.push_back(name);
        // push_back may move the vector's storage and invalidate known, so it is set again. A
        // sixth supplier makes the size 6 and its title column 6 + 2 = 8, the same as 5 + 3 for
        // its cells.
        known = Suppliers.end() - 1;
        sheet.SetText(1, static_cast<int32_t>(Suppliers.size()) + 2, name);
      }
      sheet.SetText(row, static_cast<int32_t>(known - Suppliers.begin()) + 3, identifiers);
    }
  });
  if (!cancelled) book.SaveAs(Op.StringData1);
}
