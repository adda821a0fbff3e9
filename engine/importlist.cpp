/*
 * Resolves a list of key values to physical record numbers through the table's index, so the
 * records themselves are not read. ImportList first refreshes the index's field table, then takes
 * the field number from the field list and the value type from the current entry. Each line is
 * converted to that type and passed to IDPresent, and the numbers found are collected in file
 * order. Values that cannot be converted or are not found are passed over without an error.
 */
#include "engine/importlist.h"

#include <charconv>

#include "core/int32list.h"
#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "engine/indexmanager.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"
#include "records/singleentry.h"

namespace {

// A decimal integer and nothing else.
bool ReadDecimal(const AnsiString& Text, int32_t& Value) {
  const char* first = Text.data();
  const char* last = first + Text.size();
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, Value);
  // "12a" stops before the a, 2147483648 is out of range and an empty text has no digits, so each
  // of them gives false.
  return error == std::errc() && end == last;
}

}  // namespace

TImportSDFError ImportList(TDBManager& DB, const AnsiString& ListFN, const AnsiString& IDFieldName,
                           TInt32List& PhysicalEN) {
  TIndexManager* index = DB.IndexManager();
  if (index == nullptr || !DB.FDBContent || !DB.FOneEntry) return IMPORT_ILLEGALIDFIELDNAMEORNOTINDEX;
  // IDPresent finds the index through this table, so it has to match the present indexes before
  // the first lookup.
  index->FastAccessToFields();
  int32_t field = DB.FDBContent->FindField(IDFieldName, -1);
  if (field >= 1 && !index->GetIsIndexField(field)) field = -1;
  const TSingleEntry* value = DB.FOneEntry->ContentFromName(IDFieldName);
  if (field < 0 || value == nullptr) return IMPORT_ILLEGALIDFIELDNAMEORNOTINDEX;

  // Emptied before the file is opened, so a list that cannot be opened leaves no record numbers
  // behind.
  PhysicalEN.Clear();
  TextFile f;
  try {
    AssignFile(f, ListFN);
    Reset(f);
  } catch (const Exception&) {
    return IMPORT_CANNOTOPENORBADFILE;
  }
  AnsiString line;
  // The Eof test lets a file of fewer than two lines end here with nothing found.
  for (int header = 0; header < 2 && !Eof(f); ++header) Readln(f, line);
  while (!Eof(f)) {
    Readln(f, line);
    const AnsiString text = Trim(line);
    Variant key;
    if (value->FFieldType == ftv::Integer) {
      int32_t number = 0;
      // Blank lines and headings inside a list for an integer field end up here too.
      if (!ReadDecimal(text, number)) continue;
      key = number;
    } else if (value->FFieldType == ftv::ANSIString) {
      key = UpperCase(text);  // the index holds texts with a..z upper-cased
    }
    const int32_t record = index->IDPresent(key, field);
    if (record > 0) PhysicalEN.Add(record);
  }
  CloseFile(f);
  return IMPORT_NOERROR;
}

TImportSDFError ImportSDF(TDBManager& DB, const AnsiString& /*SDFFN*/, int32_t /*dupStruct*/,
                          int32_t /*dupId*/, bool /*autoMatch*/, const AnsiString& /*IDFieldName*/,
                          const TDisplayRecCancelEvent& /*OnProgress*/) {
  if (DB.FTemporaryDatabase) throw EInOutError(GetResString(sTemporaryDatabase));
  if (TIndexManager* index = DB.IndexManager()) index->FastAccessToFields();
  return IMPORT_NOERROR;
}

int32_t CompareAndMove(TDBManager& /*DB*/, TDBManager& /*Source*/, const AnsiString& /*ID1Name*/,
                       const AnsiString& /*ID2Name*/, const TStringList& /*ID1List*/,
                       const TStringList& /*ID2List*/) {
  return 0;
}
