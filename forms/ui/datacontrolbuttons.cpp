// The data control's small buttons and the handlers of its grids: adding and deleting rows,
// editing a long text in a window of its own, the grid layout kept in the view form, and the
// button of a calculated field.
#include <algorithm>
#include <memory>

#include "core/ui/combsize.h"
#include "core/undef.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "forms/ui/allgrid.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/fieldcontrols.h"
#include "forms/ui/listgrid.h"
#include "forms/ui/specialdrawgrid.h"
#include "forms/ui/specialstringgrid.h"
#include "forms/ui/textedit.h"
#include "forms/webresources.h"
#include "platform/gui/application.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/desktopopener.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/dynlib.h"
#include "platform/rtl/files.h"
#include "platform/rtl/guihooks.h"
#include "platform/rtl/hostabi.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "records/calcdata.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"
#include "schema/listmaintain.h"

void TDataControl::AddRowClick(TObject*) {
  MarkModified();
  if (CanFocus()) SetFocus();
  TComponent* control = ValueControl();
  if (auto* grid = dynamic_cast<TSpecialStringGrid*>(control); grid || dynamic_cast<TListGrid*>(control)) {
    auto* common = static_cast<TCommonGrid*>(control);
    if (common->Visible())
      common->SetRowCount(common->RowCount() + 1);
    else
      common->SetVisible(true);
    const int32_t last = common->RowCount() - 1;
    for (int32_t col = 0; col < common->ColCount(); ++col) {
      common->SetCells(col, last, "");
      common->SetObjects(col, last, TObjSlot());
    }
    common->SetRow(last);
    common->SetCol(common->FixedCols());
  } else if (auto* drawGrid = dynamic_cast<TSpecialDrawGrid*>(control)) {
    drawGrid->AddRow();
  } else if (auto* allGrid = dynamic_cast<TAllGrid*>(control)) {
    allGrid->AddRow();
  } else {
    MessageDlg(StrUnknownControl, mtError, {mbOK});
  }
}

void TDataControl::DeleteRowClick(TObject*) {
  auto* grid = dynamic_cast<TCommonGrid*>(ValueControl());
  if (!grid) {
    MessageDlg(StrUnknownControl, mtError, {mbOK});
    return;
  }
  if (!grid->Visible()) return;
  if (MessageDlg("Selected row will be deleted irrecoverably. Really delete?", mtWarning, {mbYes, mbNo}) !=
      mrYes)
    return;
  if (CanFocus()) SetFocus();
  grid->DeleteRow(grid->Row());
  grid->SetIsModified(true);
}

void TDataControl::TextDialogClick(TObject*) {
  auto* memo = dynamic_cast<TNMemo*>(ValueControl());
  if (!memo) return;
  if (CanFocus()) SetFocus();
  TSingleBase* field = Field();
  auto window = std::make_unique<TFormTextEdit>(Application ? Application->MainForm() : nullptr);
  window->SetCaption("Text edition for " + (field ? field->FieldName : AnsiString()));
  window->MemoText->SetText(memo->Text());
  if (window->ShowModal() != mrOk) return;
  memo->SetText(window->MemoText->Text());
  MarkModified();
}

void TDataControl::GridLayoutChanged(TObject* Sender) {
  auto* grid = dynamic_cast<TCommonGrid*>(Sender);
  if (!grid) return;
  // The view form keeps single bytes: a larger size is kept as the largest one, not cut to its
  // low bits.
  const auto byte = [](int32_t v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
  const int32_t rows = grid->RowCount() - grid->FixedRows();
  if (rows > 0) {
    int64_t sum = 0;
    for (int32_t r = grid->FixedRows(); r < grid->RowCount(); ++r) sum += grid->RowHeights(r);
    FForm.FRowHeight = byte(static_cast<int32_t>(sum / rows));
  }
  FForm.FNWidth = static_cast<uint8_t>(std::clamp(grid->ColCount() - grid->FixedCols(), 0, MaxGridColumns));
  auto* allGrid = dynamic_cast<TAllGrid*>(grid);
  for (int32_t i = 1; i <= FForm.FNWidth; ++i) {
    FForm.FColWidth[static_cast<size_t>(i)] = byte(grid->ColWidths(grid->FixedCols() + i - 1) / 2);
    if (allGrid) FForm.FRecordID[static_cast<size_t>(i)] = allGrid->RecordFieldID(i);
  }
  if (OnFormModify) OnFormModify(this);
}

void TDataControl::CalculateButtonClick(TObject* Sender) {
  if (!FManager || !FManager->FOneEntry || !FManager->FDBContent || !OnGetAllData) return;
  OnGetAllData(this);
  auto* button = dynamic_cast<TComponent*>(Sender);
  TSingleBase* field = button ? FManager->FDBContent->SBFromID(static_cast<int32_t>(button->Tag())) : nullptr;
  if (field) CalculateFieldValue(field->SimpleEquation, *FManager->FOneEntry, -1, 1);
}

void TDataControl::WebSearchDblClick(TObject* Sender) {
  auto* edit = dynamic_cast<TControl*>(Sender);
  if (!edit) return;
  const auto index = static_cast<int32_t>(edit->Tag());
  const AnsiString text = edit->Text();
  if (index > 0 && !text.empty()) {
    Clipboard()->SetAsText(text);
    OpenURL(WebResourceURL(index, text));
  } else if (index == 1) {
    const TSingleEntry* first = FManager && FManager->FOneEntry && FManager->FOneEntry->Count() > 0
                                    ? FManager->FOneEntry->EntryContent(0)
                                    : nullptr;
    const AnsiString key = first && first->FMolecule ? first->FMolecule->inChIKey() : AnsiString();
    OpenURL(WebSearchFallbackURL(key.empty() ? key : key + " CAS Formula"));
  }
}

void TDataControl::UnitsComboChange(TObject* Sender) {
  if (Sender != FCombo || !FCombo) return;
  TSingleBase* field = Field();
  TListMain* list = field && FManager && FManager->FAllList
                        ? FManager->FAllList->GetListFromName(field->ListName[1])
                        : nullptr;
  const int32_t index = FCombo->ItemIndex();
  const bool editItem = index == FCombo->Items().Count() - 1;
  const TObjSlot chosenSlot = index >= 0 && !editItem ? FCombo->Items().Objects(index) : TObjSlot();
  const int32_t chosen = chosenSlot.IsInt() ? static_cast<int32_t>(chosenSlot.AsInt()) : -1;
  if (FCanModify) {
    if (editItem) {
      int32_t shown = FLastList;
      int32_t picked = list && list->NumberItems() > 0 ? list->IDItem(0) : -1;
      if (list && list->SelectValue(this, picked)) {
        FCombo->Items().Clear();
        FillUnitsCombo(FCombo, list);
        MarkModified();
        shown = picked;
      }
      SelectUnit(shown);
    } else if (chosen >= 0 && chosen != FRealStoreList) {
      // The number shown is taken to be in the newly chosen unit.
      FRealStoreList = FLastList = chosen;
      MarkModified();
    }
    return;
  }
  if (editItem) {
    SelectUnit(FLastList);
    return;
  }
  if (index < 0 || !field) return;
  auto* edit = dynamic_cast<TEdit*>(ValueControl());
  if (!edit) {
    MessageDlg(StrUnknownControl, mtError, {mbOK});
    return;
  }
  double low = UndefReal, high = UndefReal;
  if (!TextToRange(edit->Text(), low, high)) low = high = UndefReal;
  if (IsUndefReal(static_cast<float>(low)) && IsUndefReal(static_cast<float>(high))) {
    FRealStoreList = chosen;
  } else {
    const bool range = (field->TypeFlag & tfRange) != 0;
    auto toShown = [&](double value, float stored) {
      if (IsUndefReal(static_cast<float>(value))) return value;
      if (list && FLastList != FRealStoreList) value = list->Recalculate(value, FLastList, FRealStoreList);
      // A number still as shown is the stored one, to the last digit.
      if (RealToTextStyle(FForm.FRealStyle, static_cast<float>(value)) ==
          RealToTextStyle(FForm.FRealStyle, stored))
        value = stored;
      return list && FRealStoreList != chosen ? list->Recalculate(value, FRealStoreList, chosen) : value;
    };
    low = toShown(low, FRealStore1);
    high = range ? toShown(high, FRealStore2) : high;
    AnsiString text = RealToTextStyle(FForm.FRealStyle, static_cast<float>(low));
    if (range) text += "..." + RealToTextStyle(FForm.FRealStyle, static_cast<float>(high));
    edit->SetText(text);
    edit->SetModified(false);
  }
  FLastList = chosen;
}

namespace {

// Whether Path lies below Folder (compared without regard to case).
bool BelowFolder(const AnsiString& Path, const AnsiString& Folder) {
  return Path.size() > Folder.size() + 1 && AnsiSameText(Path.substr(0, Folder.size() + 1), Folder + "/");
}

}  // namespace

void TDataControl::FileLinkButtonClick(TObject*) {
  const AnsiString program = ExcludeTrailingPathDelimiter(ProgramFolder());
  if (!FCanModify) {
    // Only the named file opens, in the desktop's program for it, never through a shell: a link
    // beside the program may lead anywhere below its folder, an absolute one only to its own file.
    const bool inside = BelowFolder(FLastLinkFile, program);
    OpenLocalFile(FLastLinkFile, inside ? program : ExtractFilePath(FLastLinkFile));
    return;
  }
  TOpenDialog dialog(nullptr);
  dialog.SetInitialDir(program);
  dialog.SetFilter(
      "Graphic files (*.bmp,*.emf,*.jpg,*.gif)|*.bmp;*.emf;*.jpg;*.gif|Text file (*.txt)|*.txt|All files "
      "(*.*)|*.*");
  dialog.SetFilterIndex(1);
  if (!dialog.Execute()) return;
  AnsiString text = dialog.FileName();
  // A file below the program's folder is kept relative to it, with the separator that follows.
  if (BelowFolder(text, program)) text = text.substr(program.size());
  ShowFileLink(text);
  MarkModified();
}

void TDataControl::CustomDialogClick(TObject*) {
  using TDisplayDialog = void(ZARN_STDCALL*)(int32_t ParentWindow);
  HMODULE library = LoadLibrary(FCustomDialogDLLName);
  auto* display =
      library ? reinterpret_cast<TDisplayDialog>(GetProcAddress(library, "DisplayDialog")) : nullptr;
  if (!display) {
    if (library) FreeLibrary(library);
    // Said once, so that the click does not seem to do nothing.
    MessageDlg("Can not open the dialog of library " + FCustomDialogDLLName + ".", mtError, {mbOK});
    return;
  }
  // The parent goes over as its handle in the table of live windows, never as a pointer.
  display(ApplicationHandle());
  FreeLibrary(library);
}
