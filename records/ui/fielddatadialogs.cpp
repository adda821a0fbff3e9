/*
 * Runs a file dialog whose filter is built from the formats that fit an entry, then maps the
 * picked filter index back to the format that reads or writes the file. Both directions fill the
 * format list first and stop with a message when it is empty, and both keep the chosen folder in
 * FieldDataLastFolder() for the next dialog. Saving can add a workbook entry behind the formats,
 * recognised by an index for which FilterFormat returns nullptr.
 */
#include "records/ui/fielddatadialogs.h"

#include <memory>

#include "platform/gui/dialogs.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "platform/spreadsheet/workbook.h"
#include "records/loadsave.h"
#include "records/singleentry.h"
#include "records/ui/fielddatafilter.h"
#include "records/ui/fielddatasheet.h"
#include "schema/fielddef.h"

namespace {

constexpr int sCannotSave = 4910, sCannotLoad = 4911, sOverwrite = 4912;
constexpr char SheetFilter[] = "Excel file (*.xlsx)|*.xlsx";

std::unique_ptr<TOpenDialog> MakeDialog(bool Saving, const AnsiString& Filter, const AnsiString& Title) {
  std::unique_ptr<TOpenDialog> dialog =
      Saving ? std::make_unique<TSaveDialog>(nullptr) : std::make_unique<TOpenDialog>(nullptr);
  dialog->SetOptions(dialog->Options() | (Saving ? ofPathMustExist : ofFileMustExist));
  dialog->SetInitialDir(FieldDataLastFolder());
  dialog->SetFilter(Filter);
  dialog->SetFilterIndex(1);
  dialog->SetTitle(Title);
  return dialog;
}

// Without a field definition the verb stands alone, trailing space included: "Load " against "Load
// Spectrum".
AnsiString FieldTitle(const char* Verb, const TSingleEntry& Entry) {
  return Entry.FSingleField ? Verb + Entry.FSingleField->FieldName : AnsiString(Verb);
}

}  // namespace

bool LoadFieldDataDialog(TSingleEntry* Entry) {
  if (!Entry) return false;
  TStringList formats;
  FormatListHead()->GetCompartibleFormats(formats, Entry, true);
  if (formats.Count() == 0) {
    MessageDlg(GetResString(sCannotLoad), mtError, {mbOK});
    return false;
  }
  auto dialog = MakeDialog(false, FieldDataFilter(formats), FieldTitle("Load ", *Entry));
  if (!dialog->Execute()) return false;
  FieldDataLastFolder() = ExtractFilePath(dialog->FileName());
  TFormatDescription* format = FilterFormat(formats, dialog->FilterIndex());
  return format && format->LoadFromFile(*Entry, dialog->FileName());
}

void SaveFieldDataDialog(TSingleEntry* Entry, const std::function<bool()>& ExportAccess) {
  if (!Entry) return;
  TStringList formats;
  FormatListHead()->GetCompartibleFormats(formats, Entry, false);
  if (formats.Count() == 0) {
    MessageDlg(GetResString(sCannotSave), mtError, {mbOK});
    return;
  }
  const bool sheet = SheetExportable(*Entry);
  auto dialog =
      MakeDialog(true, FieldDataFilter(formats) + (sheet ? AnsiString("|") + SheetFilter : AnsiString()),
                 Entry->FSingleField ? FieldTitle("Save ", *Entry) : AnsiString());
  if (!dialog->Execute()) return;
  FieldDataLastFolder() = ExtractFilePath(dialog->FileName());
  // An empty function counts as a refusal. Asking before the overwrite question spares a refused
  // user that question.
  if (!ExportAccess || !ExportAccess()) return;
  // With two formats the list holds four strings, so index 3 gives item 4, past the end: format is
  // nullptr and the workbook is written.
  TFormatDescription* format = FilterFormat(formats, dialog->FilterIndex());
  if (!format && !sheet) return;
  const AnsiString fileName =
      format ? WithFormatExtension(dialog->FileName(), *format) : WithExtension(dialog->FileName(), "xlsx");
  // Checked on the completed name, since "data" may have become "data.asc" after the dialog
  // closed.
  if (FileExists(fileName) &&
      MessageDlg(Format(GetResString(sOverwrite), fileName), mtWarning, {mbYes, mbNo}) != mrYes)
    return;
  if (format) {
    format->SaveToFile(*Entry, fileName);
    return;
  }
  try {
    SaveFieldDataSheet(*Entry, fileName);
  } catch (const ESpreadsheetError& e) {
    MessageDlg(e.Message(), mtError, {mbOK});
  }
}
