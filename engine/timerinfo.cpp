// The dates that ask for a warning once they have passed, looked for over the whole database and
// reported as lines for the document window's reminder.
#include "core/int32list.h"
#include "engine/dbmanager.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/sysutils.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"

namespace {

// Lines after which a search still in the first half of the records gives up.
constexpr int32_t MaxTimerLines = 1000;

}  // namespace

bool TDBManager::hasNotifyDates() const {
  return FDBContent && FDBContent->hasNotifyDates();
}

AnsiString TDBManager::FullName() const {
  return BaseName() + "." + DefinitionFileExtension;
}

void TDBManager::getTimerInfo(TStrings& dataList) {
  TInt32List fields;
  if (!FDBContent || !FOneEntry || !FDBContent->hasNotifyDates(&fields)) return;
  int32_t label = -1;
  for (int32_t i = 0; i < FDBContent->Count() && label < 0; ++i) {
    const TSingleBase* field = FDBContent->GetItem(i);
    if (field != nullptr && (field->FieldType == 5 || field->FieldType == 6) && field->ArraySize == 0 &&
        AnsiUpperCase(field->FieldName).starts_with("ID"))
      label = i;
  }
  const TDateTime now = Now();
  const int32_t total = NTotalPhysical();
  int F = -1;
  int32_t last = -1;
  for (int32_t k = 1; k <= total; ++k) {
    if (ReadQuickEntry(F, k, last, true, 0)) {
      for (int32_t f = 0; f < fields.Count(); ++f) {
        const int32_t index = fields.AsLongint(f);
        const double value = FOneEntry->EntryContent(static_cast<uint32_t>(index))->AsSingle();
        if (value <= 10 || value >= now) continue;
        AnsiString line = label >= 0 ? Trim(FOneEntry->EntryContent(static_cast<uint32_t>(label))->AsString())
                                     : Format("Record number: %d", k);
        if (fields.Count() > 1) line += ", field: " + FDBContent->GetItem(index)->FieldName;
        dataList.Add(line + ", date: " + DateTimeToStr(value));
      }
    }
    if (dataList.Count() > MaxTimerLines && k < total / 2) {
      dataList.Add("and more...");
      break;
    }
  }
  if (last >= 0) FileClose(F);
}
