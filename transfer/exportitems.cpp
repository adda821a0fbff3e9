#include "transfer/exportitems.h"

#include "core/int32list.h"
#include "core/textutils.h"
#include "core/undef.h"
#include "molecule/simplemolecule.h"
#include "records/calcdata.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

std::vector<AnsiString> FieldNames(const TDBManager& DB) {
  std::vector<AnsiString> names;
  if (!DB.FDBContent) return names;
  for (int32_t i = 0; i < DB.FDBContent->Count(); ++i) {
    const TSingleBase* field = DB.FDBContent->GetItem(i);
    names.push_back(field != nullptr ? field->FieldName : AnsiString());
  }
  return names;
}

void MarkTablesNeeded(const TDBManager& DB, const TInt32List& Exported, std::array<bool, MaxTables>& Needed) {
  if (!DB.FOneEntry) return;
  for (int32_t i = 0; i < Exported.Count(); ++i) {
    if (Exported.AsLongint(i) == 0) continue;
    const TSingleEntry* value = DB.FOneEntry->GetEntryContent(static_cast<uint32_t>(i));
    if (value != nullptr && value->FTableIndex >= 0 && value->FTableIndex < MaxTables)
      Needed[static_cast<size_t>(value->FTableIndex)] = true;
  }
}

AnsiString IDText(TFullEntryContent& Entry, int32_t Field) {
  TSingleEntry* value = Entry.GetEntryContent(static_cast<uint32_t>(Field));
  return value != nullptr ? TrimTrailingCRLF(value->AsString()) : AnsiString();
}

float CalculatedValue(TFullEntryContent& Entry, const TSingleEntry& Value) {
  if (Value.FSingleField == nullptr) return UndefReal;
  return CalculateFieldValue(Value.FSingleField->SimpleEquation, Entry, -1, 0);
}

std::vector<AnsiString> SplitCRLF(const AnsiString& Text) {
  std::vector<AnsiString> pieces;
  size_t start = 0;
  while (start < Text.size()) {
    const size_t end = Text.find("\r\n", start);
    if (end == AnsiString::npos) {
      pieces.push_back(Text.substr(start));
      break;
    }
    pieces.push_back(Text.substr(start, end - start));
    start = end + 2;
  }
  return pieces;
}

AnsiString StructureKey(TSimpleMolecule& Molecule) {
  const AnsiString key = Molecule.inChIKey();
  return key.empty() ? Molecule.calculateInChIKey() : key;
}
