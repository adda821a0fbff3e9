/*
 * Starts the SD and RD file exports, which go the same way. CanExport decides whether the window
 * may export, AskExportChoice turns the dialog's controls into a TExportChoice, and StartExport
 * creates the progress window and the thread from it. A refusal at any of the first steps ends the
 * command before a thread exists.
 */
#include "transfer/ui/exportcommands.h"

#include <memory>

#include "core/int32list.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "platform/gui/application.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "schema/dbcontent.h"
#include "transfer/rdfthread.h"
#include "transfer/sdfthread.h"
#include "transfer/ui/exportstart.h"
#include "transfer/ui/formsdfexport.h"

namespace {

// What the user chose in "Select fields to export ".
struct TExportChoice {
  std::unique_ptr<TInt32List> Exported;  // 1 for each field written, cell 0 the structure
  int32_t CommentNo = NoFieldChosen;
  int32_t IndexNo = NoRegistryField;
  int32_t ChiralNo = NoFieldChosen;
  AnsiString StereoFieldName, FilterFileName;
  uint8_t ExportFlags = 0;
};

// The window's shown edit is saved, it shows records and the database lets them out.
bool CanExport(TMDIChild& Child) {
  if (!Child.SaveModifications()) return false;
  // The list is tested for null before its count is read, and the access right is asked only when
  // there is something to export.
  if (!Child.ENumerator() || Child.ENumerator()->Count() == 0) return false;
  return Child.Manager()->ExportAccess();
}

// Shows the dialog over the database's fields; false without OK.
bool AskExportChoice(TMDIChild& Child, TExportChoice& Choice) {
  const TFullDBContent* content = Child.Manager()->FDBContent.get();
  Choice.Exported = std::make_unique<TInt32List>();
  // One zero for each field, so that the later writes by field number find their cell.
  for (int32_t i = 0; i < content->Count(); ++i) Choice.Exported->Add(0);
  const auto dialog = std::make_unique<TFormSDFExport>(&Child, content);
  if (dialog->ShowModal() != mrOk) return false;
  Choice.ExportFlags = static_cast<uint8_t>((dialog->CheckExportInChI->Checked() ? sdfExportInChI : 0) |
                                            (dialog->CheckExportiKey->Checked() ? sdfExportInChIKey : 0) |
                                            (dialog->CheckExportSimilar->Checked() ? sdfExportScaffoldKey : 0));
  Choice.FilterFileName = dialog->EditFilter->Text();
  Choice.StereoFieldName = dialog->EditStereoFieldName->Text();
  Choice.CommentNo = TFormSDFExport::ChosenField(dialog->ComboStructureComment);
  Choice.ChiralNo = TFormSDFExport::ChosenField(dialog->ComboChiral);
  // No selection (-1) and the first row (0) both mean no registry field; from row 1 on, the row's
  // own field is taken.
  Choice.IndexNo =
      dialog->ComboExportID->ItemIndex() < 1 ? NoRegistryField : TFormSDFExport::ChosenField(dialog->ComboExportID);
  TPickList* list = dialog->ListExportFields;
  // Each row carries its field number as its object, so cells are addressed by field and not by
  // row: a selected row holding field 7 sets cell 7.
  for (int32_t i = 0; i < list->Items().Count(); ++i)
    if (list->Selected(i)) Choice.Exported->setAsLongint(static_cast<int32_t>(ObjToInt(list->Items().Objects(i))), 1);
  // The comment field's lines go into the molfile, which is then always written.
  if (Choice.CommentNo >= 0) {
    // With field 4 as the comment, cell 4 is cleared even if its row was selected, so it is not
    // written a second time as data, and cell 0 is set.
    Choice.Exported->setAsLongint(Choice.CommentNo, 0);
    Choice.Exported->setAsLongint(0, 1);
  }
  return true;
}

}  // namespace

void ExportSDF(TMDIChild& Child, const AnsiString& FN, bool ChembaseCompartible, bool addHydrogens,
               bool addIDNumber, int32_t NRecordsMax) {
  if (!CanExport(Child)) return;
  // With messages off, a split into several files goes ahead unasked.
  if (Child.DisplayMessage() && !Child.ConfirmSplitExport(FN, NRecordsMax)) return;
  TExportChoice choice;
  if (!AskExportChoice(Child, choice)) return;
  StartExport(Child, Child.FThreadSDF, FN, "SDF", [&](TFormDataMove* progress) {
    // The compatibility flag is passed negated: false here reaches the thread as true.
    return new TSDFThread(FN, choice.FilterFileName, choice.StereoFieldName, Child.Manager(), RecordList(Child),
                          *choice.Exported, choice.CommentNo, choice.IndexNo, choice.ChiralNo, progress,
                          !ChembaseCompartible, false, addHydrogens, addIDNumber, choice.ExportFlags, NRecordsMax);
  });
}

void ExportRDF(TMDIChild& Child, const AnsiString& FN) {
  if (!CanExport(Child)) return;
  TExportChoice choice;
  if (!AskExportChoice(Child, choice)) return;
  StartExport(Child, Child.FThreadRDF, FN, "SDF", [&](TFormDataMove* progress) {
    // The RD thread gets only the field cells, the comment and the index field; the filter,
    // stereo, chiral and flag choices serve the SD export.
    return new TRDFThread(FN, Child.Manager(), RecordList(Child), *choice.Exported, choice.CommentNo,
                          choice.IndexNo, progress);
  });
}

void ExportJCAMP(TMDIChild& Child, const AnsiString&, bool) {
  // With messages off the call returns without a sign.
  if (Child.DisplayMessage()) MessageDlg(sJCAMPExportNotAvailable, mtInformation, {mbOK});
}
