// Which record of the database holds a structure, answered with its ID from the index.
#include "engine/dbmanager.h"
#include "engine/indexmanager.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/stringlist.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

// Adds at most one string to IDList, and none when the index has no such structure or no field
// fits.
void TDBManager::FindStructure(const AnsiString& InChIKey, const AnsiString& IDFieldName, TStrings* IDList) {
  if (FIM == nullptr || IDList == nullptr || FDBContent == nullptr) return;
  const int32_t EN = FIM->StructurePresent(InChIKey);
  if (EN <= 0) return;
  for (int32_t i = 3; i < FDBContent->Count(); ++i) {
    const TSingleBase* field = FDBContent->GetItem(i);
    if (field == nullptr || AnsiCompareText(field->FieldName, IDFieldName) != 0) continue;
    // A field with the right name but another type is passed over, and the search goes on to later
    // fields.
    if (field->FieldType != ifInteger && field->FieldType != ifText) continue;
    IDList->Add(FIM->GetString(i, EN));
    return;
  }
}
