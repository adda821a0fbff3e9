// The document window's likeness values after a similarity search: one R-factor (0 identical, 1
// nothing in common) a record of the set, shown in a fixed grid column "Match", handed out as a
// byte array of singles and written into a real field on request. The column goes whenever the
// set is replaced.
#include <bit>
#include <cstring>
#include <memory>

#include "core/ui/sgsel.h"
#include "core/virtarray.h"
#include "docwindow/mainservices.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "platform/gui/application.h"
#include "platform/gui/menus.h"
#include "platform/rtl/guihooks.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"
#include "recordsets/ui/singlefieldselect.h"

namespace {

constexpr const char* MatchHeader = "Match";
constexpr int32_t MatchColumn = 1;
// The status bar's description panel is narrowed while a found record's description shows.
constexpr int32_t StatusPanelWidth = 600;

}  // namespace

TStringList& TMDIChild::CompoundDescription() {
  if (!fCompoundDescription) fCompoundDescription = std::make_unique<TStringList>();
  return *fCompoundDescription;
}

void TMDIChild::SetMatchHooks() {
  TMenuItem* save = NewItem(
      "Save matching data to the database in existing field", scNone, false, true,
      [this](TObject* Sender) { SaveMatchClick(Sender); }, "SaveMatch");
  PopupSave->Items()->Add(save);
}

void TMDIChild::SetExternalRF(const TFloatListar& RFactors) {
  ClearRFactorColumn();
  FRFStore = std::make_unique<TFloatListar>(RFactors.MaxIndex());
  for (uint32_t i = 1; i <= RFactors.MaxIndex(); ++i)
    FRFStore->PutData(i, static_cast<float>(1 - RFactors.Data(i) / 100.0));
  InsertRFactorColumn();
}

void TMDIChild::ShowRFactor(int32_t Row, int32_t Record) {
  if (!FRFInserted || !FRFStore) return;
  const bool known = Record >= 1 && static_cast<uint32_t>(Record) <= FRFStore->MaxIndex();
  GridData->SetCells(MatchColumn, Row,
                     known ? FormatFloat("0.0000", FRFStore->Data(static_cast<uint32_t>(Record))) : "");
}

void TMDIChild::InsertRFactorCells() {
  // The last column keeps its width; every other moves one place to the right with its cells.
  const int32_t lastWidth = GridData->ColWidths(GridData->ColCount() - 1);
  GridData->SetColCount(GridData->ColCount() + 1);
  FRFInserted = true;
  const int32_t last = GridData->ColCount() - 1;
  for (int32_t r = 0; r < GridData->RowCount(); ++r)
    for (int32_t c = last; c >= MatchColumn + 1; --c) GridData->SetCells(c, r, GridData->Cells(c - 1, r));
  for (int32_t c = last; c >= MatchColumn + 1; --c) {
    GridData->SetColWidths(c, GridData->ColWidths(c - 1));
    GridData->SetObjects(c, 0, GridData->Objects(c - 1, 0));
  }
  GridData->SetColWidths(last, lastWidth);
  GridData->SetFixedCols(GridData->FixedCols() + 1);
  FEditInfo.insert(FEditInfo.begin(), TEditInfo{});
  GridData->SetCells(MatchColumn, 0, MatchHeader);
  GridData->SetObjects(MatchColumn, 0, TObjSlot());
  GridData->SetColWidths(MatchColumn, GridData->Canvas()->TextWidth(MatchHeader) + 15);
  for (int32_t r = 1; r <= GridDataRows(); ++r) FillGridRow(r);
  ShowRowNumbersAndMarks();
  GridData->Invalidate();
}

void TMDIChild::InsertRFactorColumn() {
  if (FRFInserted || !FRFStore) return;
  Navigator->SetAllBookmarks(false);
  InsertRFactorCells();
}

void TMDIChild::RemoveRFactorCells() {
  if (!FRFInserted) return;
  const int32_t last = GridData->ColCount() - 1;
  for (int32_t r = 0; r < GridData->RowCount(); ++r)
    for (int32_t c = MatchColumn; c < last; ++c) GridData->SetCells(c, r, GridData->Cells(c + 1, r));
  for (int32_t c = MatchColumn; c < last; ++c) {
    GridData->SetColWidths(c, GridData->ColWidths(c + 1));
    GridData->SetObjects(c, 0, GridData->Objects(c + 1, 0));
  }
  GridData->SetFixedCols(GridData->FixedCols() - 1);
  GridData->SetColCount(GridData->ColCount() - 1);
  if (!FEditInfo.empty()) FEditInfo.erase(FEditInfo.begin());
  FRFInserted = false;
}

void TMDIChild::ClearRFactorColumn() {
  if (fCompoundDescription) fCompoundDescription->Clear();
  if (TMainWindowServices* main = MainWindowServices()) {
    main->SetStatusPanel(0, StatusPanelWidth, Application->Hint());
    main->SetStatusPanel(1, -1, "");
  }
  // The store goes even when the grid could not give the column back: values of the old set must
  // not be shown beside the records of the new one.
  try {
    RemoveRFactorCells();
  } catch (...) {
    FRFStore.reset();
    FRFInserted = false;
    GridData->Invalidate();
    throw;
  }
  FRFStore.reset();
  FRFInserted = false;
  GridData->Invalidate();
}

void TMDIChild::TakeRFactors(std::unique_ptr<TFloatListar> RFactors) {
  FRFStore = std::move(RFactors);
}

void TMDIChild::RFactorsToVariant(Variant& Value) const {
  Value = Unassigned;
  if (!FRFStore) return;
  const uint32_t count = FRFStore->MaxIndex();
  try {
    Value = VarArrayCreate({1, static_cast<int32_t>(count * 4)}, varByte);
    auto* bytes = static_cast<uint8_t*>(VarArrayLock(Value));
    for (uint32_t i = 1; i <= count; ++i) {
      const auto bits = std::bit_cast<uint32_t>(FRFStore->Data(i));
      for (uint32_t b = 0; b < 4; ++b) bytes[(i - 1) * 4 + b] = static_cast<uint8_t>(bits >> (8 * b));
    }
    VarArrayUnlock(Value);
  } catch (const std::exception&) {
    Value = Null();
  }
}

void TMDIChild::SaveMatchClick(TObject* /*Sender*/) {
  if (!FRFStore) return;
  if (!DBManager->FIsUpdateEnabled) {
    if (FDisplayMessage) MessageDlg("Can not edit. Turn Update switch to On", mtError, {mbOK});
    return;
  }
  std::unique_ptr<TFormSelectSingleField> dialog(CreateForm<TFormSelectSingleField>(this));
  dialog->SetData(*DBManager, true);
  dialog->Label1->SetCaption("Select a field to save matching");
  if (dialog->ShowModal() != mrOk) return;
  const int32_t field = dialog->SelectedField();
  if (field < 0) return;
  TBusyCursor busy;
  DBManager->EditRFactors(field, FEnumerator.get(), FRFStore.get());
  ReReadSet();
}
