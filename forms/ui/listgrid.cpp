#include "forms/ui/listgrid.h"

#include <algorithm>
#include <cstring>

#include "core/undef.h"
#include "core/virtarray.h"
#include "engine/dbmanager.h"
#include "forms/ui/datacontrol.h"
#include "platform/rtl/messages.h"
#include "platform/rtl/msgbox.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"
#include "schema/listmaintain.h"
#include "schema/ui/listcontrols.h"

TListGrid::TListGrid(TComponent* AOwner, TDBManager* AManager, const TSingleForm& ASingleForm)
    : TCommonGrid(AOwner, AManager, ASingleForm),
      FCommands(
          *this, [this](TSingleEntry* SEntry) { return GetData(SEntry); },
          [this](TSingleEntry* SEntry) { SetData(SEntry); }) {
  FCommands.MakeMenu([this](TObject* Sender) { ListGridPopupCommand(Sender); }, nullptr);
  // Its lists are not sorted here.
  MenuItem(gmSort)->SetVisible(false);
  SetDefaultDrawing(true);
  SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goDrawFocusSelected | goColSizing |
             goRowMoving | goColMoving);
  SetDefaultRowHeight(19);
  for (int32_t r = 0; r < RowCount(); ++r)
    for (int32_t c = 0; c < ColCount(); ++c) SetCells(c, r, " ");
}

TListGrid::~TListGrid() {
  // A drop-down still open belongs to the parent; it must not call back into this grid.
  if (!FComboAlive.expired()) delete FCombo;
}

TListEditCombo* TListGrid::Combo() const {
  return FComboAlive.expired() ? nullptr : FCombo;
}

TListMain* TListGrid::FieldList() const {
  if (!FManager || !FManager->FDBContent || !FManager->FAllList) return nullptr;
  const TSingleBase* field = FManager->FDBContent->SBFromID(FSingleForm.FFieldID);
  return field ? FManager->FAllList->GetListFromName(field->ListName[1]) : nullptr;
}

void TListGrid::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  const TGridState state = FGridState;
  TCommonGrid::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !FCanModify || state == gsColMoving || state == gsRowMoving ||
      FGridState == gsColMoving || FGridState == gsRowMoving)
    return;
  MouseToCell(X, Y, FColN, FRowN);
  if (FColN < FixedCols() || FRowN < FixedRows() || FColN >= ColCount() || FRowN >= RowCount()) return;
  // Without its list the field offers nothing to choose.
  TListMain* list = FieldList();
  if (!list || !Parent() || Combo()) return;
  TRect rect = CellRect(FColN, FRowN);
  rect.Left += Left() + 1;
  rect.Right += Left() + 1;
  rect.Top += Top() + 1;
  rect.Bottom += Top() + 1;
  FCombo = new TListEditCombo(Parent(), list, rect, [this](TObject* Sender) { ListComboChange(Sender); });
  FComboAlive = FCombo->AliveToken();
  FCombo->Font()->SetColor(clBlack);
  FCombo->SetSelection(static_cast<int32_t>(Objects(FColN, FRowN).AsInt()));
  FCombo->BringToFront();
  if (FCombo->CanFocus()) FCombo->SetFocus();
}

void TListGrid::ListComboChange(TObject* Combo) {
  auto* combo = dynamic_cast<TListEditCombo*>(Combo);
  if (!combo) return;
  if (combo == FCombo) FCombo = nullptr;
  const int32_t chosen = combo->Selection();
  TListMain* list = FieldList();
  if (chosen != static_cast<int32_t>(Objects(FColN, FRowN).AsInt()) && list && FRowN < RowCount() &&
      FColN < ColCount()) {
    const AnsiString name = list->GetIDName(chosen);
    SetCells(FColN, FRowN, name.empty() ? AnsiString(" ") : name);
    SetObjects(FColN, FRowN, TObjSlot::FromInt(chosen));
    FIsModified = true;
  }
  // The drop-down is inside its own event: the parent frees it once that is over.
  if (Parent())
    PostMessage(Parent()->Handle(), WM_RELEASE_LIST_COMBO, static_cast<WPARAM>(combo->Handle()), 0,
                TListComboRelease{combo->Handle(), combo, combo->AliveToken()});
}

void TListGrid::SetData(TSingleEntry* SEntry) {
  if (!SEntry) return;
  TListMain* list = FieldList();
  if (!list) return;
  if (DataColumns() != SEntry->FArraySize) {
    MessageDlg(StrSystemError, mtError, {mbOK});
    return;
  }
  const int32_t first = FixedRows();
  for (int32_t r = first; r < RowCount(); ++r) FreeRowAtoms(r);
  SetRowCount(first + 1);
  for (int32_t c = FixedCols(); c < ColCount(); ++c) {
    SetCells(c, first, " ");
    SetObjects(c, first, nullptr);
  }
  const int32_t rows = SEntry->FRows ? SEntry->FNRow : 0;
  const uint32_t ends = SEntry->FIsRange ? 2 : 1;
  if (SEntry->FRows) {
    SetRowCount(first + std::max(rows, 1));
    for (int32_t r = 0; r < rows; ++r) {
      const int32_t gridRow = first + r;
      SetCells(0, gridRow, " ");
      const uint8_t* row = SEntry->FRows->ItemPtr(static_cast<uint32_t>(r + 1));
      for (int32_t c = 0; c < DataColumns(); ++c) {
        int32_t id;
        std::memcpy(&id, row + c * ends * 4, sizeof id);
        const AnsiString name = list->GetIDName(id);
        SetCells(FixedCols() + c, gridRow, name.empty() ? AnsiString(" ") : name);
        SetObjects(FixedCols() + c, gridRow, name.empty() ? TObjSlot() : TObjSlot::FromInt(id));
      }
      if (SEntry->FIsAtomAssigned && static_cast<size_t>(r) < SEntry->FRowAtoms.size() &&
          SEntry->FRowAtoms[static_cast<size_t>(r)]) {
        auto* copy = new TListar(0);
        copy->Assign(*SEntry->FRowAtoms[static_cast<size_t>(r)]);
        SetObjects(0, gridRow, copy);
      }
    }
    if (rows == 0)
      for (int32_t c = 0; c < ColCount(); ++c) SetCells(c, first, " ");
  }
  SetVisible(rows > 0);
}

bool TListGrid::GetData(TSingleEntry* SEntry) {
  if (!SEntry) return false;
  if (DataColumns() != SEntry->FArraySize) {
    MessageDlg(StrSystemError, mtError, {mbOK});
    return false;
  }
  SEntry->EntryZero(false, "");
  const int32_t first = FixedRows();
  const int32_t rows = RowCount() - first;
  if (!Visible() || rows <= 0 || !SEntry->FRows) return true;
  if (!SEntry->FRows->ReDim(static_cast<uint32_t>(rows))) return false;
  const uint32_t ends = SEntry->FIsRange ? 2 : 1;
  for (int32_t r = 0; r < rows; ++r) {
    uint8_t* row = SEntry->FRows->ItemPtr(static_cast<uint32_t>(r + 1));
    for (int32_t c = 0; c < DataColumns(); ++c) {
      const auto id = static_cast<int32_t>(Objects(FixedCols() + c, first + r).AsInt());
      for (uint32_t e = 0; e < ends; ++e) std::memcpy(row + (c * ends + e) * 4, &id, sizeof id);
    }
    if (SEntry->FIsAtomAssigned) {
      auto copy = std::make_unique<TListar>(0);
      if (const TListar* atoms = RowAtoms(first + r)) copy->Assign(*atoms);
      SEntry->FRowAtoms.push_back(std::move(copy));
    }
  }
  SEntry->FNRow = static_cast<uint16_t>(rows);
  return true;
}

void TListGrid::AssignArrays(TListGrid* Source) {
  if (!Source || Source->ColCount() != ColCount()) return;
  CopyRowsFrom(*Source);
  SetVisible(true);
  FIsModified = false;
}

void TListGrid::ListGridPopupCommand(TObject* Sender) {
  auto* menu = dynamic_cast<TPopupMenu*>(Sender);
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if ((menu && !TArrayGridCommands::IsGridMenu(*menu)) || (!menu && !item)) return;
  const TCommandRestore restore(this);
  if (menu)
    FCommands.EnableItems();
  else
    FCommands.Run(static_cast<int32_t>(item->Tag()));
}
