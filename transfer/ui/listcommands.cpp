/*
 * Saves chosen fields of the shown records, either at once as a binary record list or through a
 * background thread as text or a set file. SaveList stores pending edits, lets the dialog fill the
 * field list, and then takes one of these two ways. For the thread it gathers on the calling side
 * all that depends on the window, such as decimals, record list and likeness values, and hands
 * over its own copies. The delimiter comes from the dialog except for the comma format, where it
 * follows from the decimal separator.
 */
#include "transfer/ui/listcommands.h"

#include <algorithm>
#include <memory>

#include "core/int32list.h"
#include "core/undef.h"
#include "core/virtarray.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "platform/gui/inputquery.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/threads.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "recordsets/binlist.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/tableview.h"
#include "schema/viewform.h"
#include "transfer/listthread.h"
#include "transfer/ui/exportstart.h"
#include "transfer/ui/formselectfield.h"
#include "transfer/ui/transfercodes.h"

namespace {

constexpr int32_t sTextDescription = 64763;  // "Text description"
constexpr int32_t sListDescription = 64764;  // "Description of the list"

// The largest real style of the table's columns, else of the form's items, that show field ID;
// -1 when neither shows it.
int32_t ShownRealStyle(const TTableDescription* Table, const TFormDescription* Form, int32_t ID) {
  bool found = false;
  int32_t style = -1;
  // The first style found replaces the starting -1, later ones count only when larger: styles 2, 4
  // and 3 give 4.
  const auto take = [&](int32_t Style) {
    style = found ? std::max(style, Style) : Style;
    found = true;
  };
  if (Table)
    for (uint32_t i = 1; i <= Table->DataCount(); ++i)
      if (Table->GetData(i).FieldID == ID) take(Table->GetData(i).RealStyle);
  // The form is looked at only when no table column shows the field, so the two sources are never
  // mixed.
  if (!found && Form)
    for (uint32_t i = 1; i <= Form->DataCount(); ++i)
      if (Form->GetData(i).FFieldID == ID) take(Form->GetData(i).FRealStyle);
  return style;
}

// The record list file of the shown set, after the user gave its description. The list field's
// values go with it when the second of two chosen fields is a single list field.
void SaveBinaryList(TMDIChild& Child, const AnsiString& FN, const TInt32List& Fields) {
  AnsiString description;
  if (!InputQuery(GetResString(sTextDescription), GetResString(sListDescription), description)) return;
  TDBManager* manager = Child.Manager();
  const TInt32List& records = *Child.ENumerator();
  AnsiString classField;
  TInt32List classes;
  // Exactly two fields must be chosen; the one at index 1 is the candidate for the list values,
  // and with any other count the file goes without them.
  const TSingleBase* field =
      Fields.Count() == 2 ? manager->FDBContent->GetItem(Fields.AsLongint(1)) : nullptr;
  if (field && field->FieldType == ftv::List && field->ArraySize == 0) {
    classField = field->FieldName;
    TFullEntryContent content(manager->FDBContent.get(), manager->FAllList, 0, 0);
    for (int32_t i = 0; i < records.Count(); ++i) {
      TSingleEntry* value = nullptr;
      if (manager->ReadExternalContent(records.AsLongint(i), &content))
        value = content.GetEntryContent(static_cast<uint32_t>(Fields.AsLongint(1)));
      // A record that cannot be read still adds an entry, so that classes stays in step with
      // records, one value at the same index.
      classes.Add(value ? value->FL[0] : UndefInteger);
    }
  }
  if (!WriteBinListFile(FN, manager->DatabaseName(), description, classField, records, &classes) &&
      Child.DisplayMessage())
    MessageDlg(Format("Can not create file: %s.", BinListFileName(FN)), mtError, {mbOK});
}

}  // namespace

AnsiString ReadListSeparator() {
  return "";
}

AnsiString CommaListDelimiter(char DecimalSeparator) {
  const AnsiString system = ReadListSeparator();
  if (!system.empty()) return system;
  // With a decimal comma, a value such as 1,5 would fall into two columns if the comma also parted
  // the fields.
  return DecimalSeparator == ',' ? ";" : ",";
}

void ListRealStyles(TMDIChild& Child, const TInt32List& Fields, TInt32List& Styles) {
  Styles.Clear();
  const TFullDBContent* content = Child.Manager()->FDBContent.get();
  for (int32_t i = 0; i < Fields.Count(); ++i) {
    // A negative field number is not looked up and gets -1 like a field that is not real, so
    // Styles has one entry for each entry of Fields.
    const TSingleBase* field = Fields.AsLongint(i) >= 0 ? content->GetItem(Fields.AsLongint(i)) : nullptr;
    const bool real = field && (field->FieldType == ftv::Real || field->FieldType == ftv::RealUnits ||
                                field->FieldType == ftv::Calculated);
    Styles.Add(real ? ShownRealStyle(Child.ViewTable(), Child.ViewForm(), field->ThisID) : -1);
  }
}

void SaveList(TMDIChild& Child, const AnsiString& FN, int32_t FilterIndex) {
  // Pending edits are stored first; when that does not succeed, nothing is saved to the list
  // either.
  if (!Child.SaveModifications()) return;
  TDBManager* manager = Child.Manager();
  if (!manager->FDBContent || manager->FDBContent->Count() == 0) return;
  auto fields = std::make_unique<TInt32List>();
  const auto dialog = std::make_unique<TFormSelectField>(
      &Child, manager->FDBContent.get(), true, true, true, false, false, false, false, fields.get(),
      Child.RFStore() != nullptr, FilterIndex == tcTabText,
      FilterIndex == tcTabText || FilterIndex == tcCommaText, false);
  if (dialog->ShowModal() != mrOk) return;
  AnsiString delimiter;
  bool saveFieldNames = false;
  dialog->GetSpecialData(delimiter, saveFieldNames);
  const char decimalSeparator = dialog->DecimalSeparator();
  const char textSeparator = dialog->TextSeparator();
  // This replaces whatever delimiter the dialog returned, so the dialog's choice counts only for
  // the other formats.
  if (FilterIndex == tcCommaText) delimiter = CommaListDelimiter(decimalSeparator);
  // The binary list needs neither decimals nor a thread, so it is written here and the function
  // ends.
  if (dialog->CheckBinary->Checked() && dialog->CheckBinary->Visible()) {
    SaveBinaryList(Child, FN, *fields);
    return;
  }
  // A load still running in the background is set to normal priority before the export joins it.
  if (manager->FIsLoadState && manager->FLoadThreadStore) manager->FLoadThreadStore->SetPriority(tpNormal);
  auto styles = std::make_unique<TInt32List>();
  ListRealStyles(Child, *fields, *styles);
  std::unique_ptr<TFloatListar> likeness;
  if (Child.RFStore()) {
    // The thread gets a copy, since the window goes on using its own likeness values while the
    // list is written.
    likeness = std::make_unique<TFloatListar>(0);
    likeness->Assign(*Child.RFStore());
  }
  StartExport(Child, Child.FThreadList, FN, sListProgressCaption, [&](TFormDataMove* progress) {
    // The field, style and likeness lists are moved into the thread, so this function can make a
    // thread only once.
    return new TListThread(FN, manager, RecordList(Child), progress, std::move(fields), std::move(styles),
                           std::move(likeness), delimiter, saveFieldNames, FilterIndex == tcSetFile,
                           decimalSeparator, textSeparator);
  });
}
