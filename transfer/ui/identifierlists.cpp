/*
 * Carries structures between a document window's record set and one-line text lists, in both
 * directions. Each command checks the format code, the tool behind it and the pending edits, then
 * gives the converter or the InChI routines a callback that delivers or takes one structure per
 * call. The callbacks belong to a TIdentifierListRecords object holding the position and the count
 * of one command, so each command makes a fresh one. Both directions work in the manager's single
 * record buffer, which is why edits are saved first and the export reads the shown record back at
 * the end.
 */
#include "transfer/ui/identifierlists.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "core/story.h"
#include "core/textutils.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "formats/inchiintf.h"
#include "formats/inchilist.h"
#include "forms/ui/navigator.h"
#include "platform/gui/application.h"
#include "platform/gui/scrollbar.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "recordsets/ui/selectstringlist.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "transfer/ui/openbabel.h"
#include "transfer/ui/transfercodes.h"
#include "transfer/ui/windowprogress.h"

namespace {

constexpr int32_t sUpdateForbidden = 5046;

bool IDCandidate(const TSingleBase* Field) {
  return Field && Field->ArraySize == 0 &&
         (Field->FieldType == ftv::Integer || Field->FieldType == ftv::ANSIString);
}

// Codes 1 and above of the converter, as information (cancel) or error.
void ShowConverterResult(TMDIChild& Child, int Result, int Failed) {
  // Codes below obCancelled end here, so the commands can pass their result on without testing it
  // for success.
  if (Result < obCancelled) return;
  const AnsiString text = OpenBabelMessage(Result, Failed);
  StoryAdd(&Child, text);
  if (Child.DisplayMessage()) MessageDlg(text, Result == obCancelled ? mtInformation : mtError, {mbOK});
}

// The lines that did not convert, at most 20 of them in the box; the history log has them all.
AnsiString ShownMessages(const AnsiString& Messages) {
  constexpr int kShown = 20;
  size_t at = 0;
  int lines = 0;
  while (lines < kShown && (at = Messages.find('\n', at)) != AnsiString::npos) ++at, ++lines;
  // With 25 lines, each ended by a newline, the scan stops just behind the 20th; the rest holds 5
  // newlines, reported as "5 more lines". With 20 such lines the position equals the size, and
  // with fewer the search runs out, so the text comes back whole.
  if (at == AnsiString::npos || at >= Messages.size()) return Messages;
  int more = 0;
  for (size_t i = at; i < Messages.size(); ++i) more += Messages[i] == '\n';
  return Messages.substr(0, at) +
         Format("%d more lines were not converted; the history log lists them.", more);
}

bool ToolPresent(TMDIChild& Child, int32_t Code) {
  if (Code == tcSMILES) {
    if (OpenBabelAvailable()) return true;
    ShowConverterResult(Child, obNotInstalled, 0);
    return false;
  }
  return LoadInChILibrary();
}

}  // namespace

// List is refilled on each call, and its objects carry the field numbers that the export later
// hands to TIdentifierListRecords. The result is the name to preselect, not the user's choice.
AnsiString IdentifierFieldChoice(const TMDIChild& Child, TStringList& List) {
  List.Clear();
  List.AddObject(sNoIDAdd, IntToObj(0));
  const TFullDBContent& fields = *Child.Manager()->FDBContent;
  AnsiString begins, holds;
  // Fields 0 to 2 are left out: they are the structure, formula and weight that
  // AppendImportedStructure fills. So 0 is free to stand for "no ID" in the list.
  for (int32_t i = 3; i < fields.Count(); ++i) {
    const TSingleBase* field = fields.SingleBase(i);
    if (!IDCandidate(field)) continue;
    List.AddObject(field->FieldName, IntToObj(i));
    const AnsiString upper = UpperCase(field->FieldName);
    // An empty string means "none found yet", so the first match stays. With the fields Width,
    // CAS_ID and IDNumber, holds becomes Width (its upper case contains "ID") and begins becomes
    // IDNumber, which wins.
    if (begins.empty() && upper.rfind("ID", 0) == 0) begins = field->FieldName;
    if (holds.empty() && upper.find("ID") != AnsiString::npos) holds = field->FieldName;
  }
  return !begins.empty() ? begins : !holds.empty() ? holds : AnsiString(sNoIDAdd);
}

int32_t ImportIDField(const TMDIChild& Child) {
  const TFullDBContent& fields = *Child.Manager()->FDBContent;
  int32_t first = -1, last = -1;
  for (int32_t i = 0; i < fields.Count(); ++i) {
    const TSingleBase* field = fields.SingleBase(i);
    if (!IDCandidate(field)) continue;
    if (first < 0) first = i;
    // Overwritten at each match, so the last one stays: Width followed by CAS_ID gives CAS_ID
    // here, whereas IdentifierFieldChoice would preselect Width.
    if (UpperCase(field->FieldName).find("ID") != AnsiString::npos) last = i;
  }
  return last >= 0 ? last : first;
}

void TIdentifierListRecords::NextStructureForExport(TSimpleMolecule* Molecule) {
  if (Screen) Screen->SetCursor(crDefault);
  // Counted up before use: the counter starts at 0, the first call delivers record 1, and a record
  // that fails is not tried again by the next call.
  ++fCurrentSmilesRecord;
  // Cleared before anything can return early, so a call past the end or a failed read hands over
  // an empty molecule instead of the previous record's structure.
  Molecule->MoleculeZero();
  Molecule->SetJCAMPTitle("");
  TEnumerator& list = *FChild.ENumerator();
  if (fCurrentSmilesRecord < 1 || fCurrentSmilesRecord > list.Count()) return;
  TDBManager& manager = *FChild.Manager();
  try {
    // The counter is a position in the current record set; the enumerator turns it into the
    // physical number that the manager reads by.
    if (!manager.ReadEntry(list.LogicalToPhysical(fCurrentSmilesRecord))) return;
    TFullEntryContent& record = *manager.FOneEntry;
    if (const TSingleEntry* structure = record.EntryContent(0); structure && structure->FMolecule)
      Molecule->MoleculeCopy(structure->FMolecule.get());
    // Both -1 (the default) and 0 (the "no ID" entry) mean that no title is wanted.
    if (fIDFieldIndex > 0)
      if (TSingleEntry* id = record.EntryContent(static_cast<uint32_t>(fIDFieldIndex))) {
        // Numbers come right-aligned in a column; the line takes the number alone.
        AnsiString text = id->AsString();
        TrimBlanks(text);
        Molecule->SetJCAMPTitle(text);
      }
  } catch (const std::exception& E) {
    // The error is logged and goes no further, so one unreadable record does not end the whole
    // export.
    StoryAdd(&FChild, Format("Record %d could not be read: %s", fCurrentSmilesRecord, E.what()));
  }
}

void TIdentifierListRecords::AppendImportedStructure(TSimpleMolecule* Molecule) {
  if (Screen) Screen->SetCursor(crDefault);
  TDBManager& manager = *FChild.Manager();
  // The same buffer serves each imported line and only some of its fields are set below, so the
  // reset has to come before the filling.
  manager.ResetRecordBuffer();
  TFullEntryContent& record = *manager.FOneEntry;
  if (record.Count() >= 3) {
    TSingleEntry* structure = record.EntryContent(0);
    if (structure->FMolecule) structure->FMolecule->MoleculeCopy(Molecule);
    if (TSingleEntry* formula = record.EntryContent(1); formula->FFormula)
      *formula->FFormula = Molecule->BFormula();
    record.EntryContent(2)->FR[0] = Molecule->MolWeight();
  }
  const AnsiString& title = Molecule->JCAMPTitle();
  if (const int32_t id = ImportIDField(FChild); id >= 0)
    if (TSingleEntry* value = record.EntryContent(static_cast<uint32_t>(id))) {
      int32_t number = 0;
      // A text field takes any title, even an empty one. An integer field is set only when the
      // title parses as a number: "123" stores 123, while "CMP-7" leaves the field as it was after
      // the reset.
      if (value->FFieldType == ftv::ANSIString)
        value->SetStringValue(title);
      else if (!title.empty() && TryStrToInt(title, number))
        value->SetIntegerValue(number);
    }
  const int32_t physical = manager.AppendEntry(false);
  // Only a positive physical number counts as stored. A record without one joins neither the
  // enumerator nor the count that decides about the edit date and goes into the log.
  if (physical > 0) {
    FChild.ENumerator()->AppendEntry(physical);
    ++FAppended;
  }
}

void ExportIdentifiers(TMDIChild& Child, const AnsiString& FN, int32_t FilterIndex) {
  if (FilterIndex != tcSMILES && FilterIndex != tcInChI && FilterIndex != tcInChIKey) return;
  // Edits must be saved before the first record is exported, because every ReadEntry of the export
  // reuses the buffer behind the shown record.
  if (!ToolPresent(Child, FilterIndex) || !Child.SaveModifications()) return;
  const AnsiString title = FilterIndex == tcSMILES  ? "Export to SMILES format"
                           : FilterIndex == tcInChI ? "Export to InChI format"
                                                    : "Export to InChI Key format";
  const AnsiString option = FilterIndex == tcSMILES  ? ""
                            : FilterIndex == tcInChI ? "Generate fixed-H InChI"
                                                     : "Generate fixed-H InChI key";
  TStringList fields;
  AnsiString item = IdentifierFieldChoice(Child, fields);
  int32_t object = -1;
  bool fixedH = false;
  if (!SelectItemDialog(fields, "Add identifier to " + title, option, item, object, fixedH)) return;
  TIdentifierListRecords records(Child, object);
  TEnumerator& list = *Child.ENumerator();
  // Remembered because the export moves the manager's buffer from record to record; the navigator
  // itself is not moved.
  const int32_t shown = Child.DBNavigator()->CurrentRecord();
  const auto next = [&records](TSimpleMolecule* Molecule) { records.NextStructureForExport(Molecule); };
  // Only the SMILES branch sets these. After an InChI export the result is still obNoError, and
  // ShowConverterResult says nothing.
  int result = obNoError, failed = 0;
  {
    // The inner block closes the progress window before the result message can appear.
    TWindowProgress progress(Child, title);
    try {
      if (FilterIndex == tcSMILES)
        result =
            ExportSmilesWithOpenBabel(&Child, FN, list.Count(), WindowProgressEvent(Child), next, &failed);
      else
        ExportInChIList(&Child, FN, list.Count(), fixedH, WindowProgressEvent(Child), next,
                        FilterIndex == tcInChIKey);
    } catch (...) {
      // The shown record is read back on failure too, before the exception goes on; otherwise the
      // buffer would hold the last exported record while the window shows another. The range test
      // covers an empty record set.
      if (shown >= 1 && shown <= list.Count()) Child.Manager()->ReadEntry(list.LogicalToPhysical(shown));
      throw;
    }
    if (shown >= 1 && shown <= list.Count()) Child.Manager()->ReadEntry(list.LogicalToPhysical(shown));
  }
  ShowConverterResult(Child, result, failed);
}

void ImportSmiles(TMDIChild& Child, const AnsiString& FN, int32_t filterIndex) {
  if (filterIndex != tcSMILES && filterIndex != tcInChI) return;
  if (!ToolPresent(Child, filterIndex) || !Child.SaveModifications()) return;
  if (!Child.UpdateEnable()) {
    const AnsiString text = GetResString(sUpdateForbidden);
    if (Child.DisplayMessage()) MessageDlg(text, mtInformation, {mbOK});
    StoryAdd(&Child, text);
    return;
  }
  // No field index is passed: AppendImportedStructure finds the field for the title itself through
  // ImportIDField.
  TIdentifierListRecords records(Child);
  const auto put = [&records](TSimpleMolecule* Molecule) { records.AppendImportedStructure(Molecule); };
  int result = obNoError;
  AnsiString messages;
  // Brings the window in line with the grown record set and moves it to the last record; shared by
  // the normal and the failing path. The scroll maximum stays at least 1 even without records, and
  // the bar shows from two records on.
  const auto finish = [&Child] {
    const int32_t count = Child.ENumerator()->Count();
    Child.SetTableRowStart(count + 1);
    Child.DBNavigator()->SetRecordCount(count);
    Child.ScrollBase->SetMax(std::max(count, 1));
    Child.ScrollBase->SetVisible(count >= 2);
    if (count >= 1 && Child.RecordChanged(count)) Child.DBNavigator()->SetCurrentRecord(count);
    Child.UpdateCaption(count);
  };
  {
    TWindowProgress progress(Child, filterIndex == tcSMILES ? "Import SMILES file" : "Import InChI file");
    try {
      if (filterIndex == tcSMILES)
        result = ImportSmilesWithOpenBabel(&Child, FN, WindowProgressEvent(Child), put, &messages);
      else
        ImportInChIList(&Child, FN, messages, WindowProgressEvent(Child), put);
    } catch (...) {
      // Records appended before the failure stay in the database, so the edit date and the window
      // are updated before the exception goes on.
      if (records.Appended() > 0) Child.Manager()->SetNewEditDate();
      finish();
      throw;
    }
  }
  if (records.Appended() > 0) Child.Manager()->SetNewEditDate();
  finish();
  StoryAdd(&Child, Format("%d records were imported from %s", records.Appended(), FN));
  ShowConverterResult(Child, result, 0);
  if (!messages.empty() && Child.DisplayMessage()) MessageDlg(ShownMessages(messages), mtWarning, {mbOK});
}
