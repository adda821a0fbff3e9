// The number grid's menu: the shared array commands, sorting, and the selected exact values.
#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/ui/sortsel.h"
#include "core/undef.h"
#include "core/virtarray.h"
#include "engine/dbmanager.h"
#include "forms/fieldclipboard.h"
#include "forms/ui/fieldformats.h"
#include "forms/ui/selectvalues.h"
#include "forms/ui/specialstringgrid.h"
#include "platform/gui/application.h"
#include "platform/gui/clipbrd.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"
#include "schema/listmaintain.h"

const TListMain* TSpecialStringGrid::UnitList() const {
  const TSingleBase* field = FCommands.Field();
  return field && FManager->FAllList ? FManager->FAllList->GetListFromName(field->ListName[1]) : nullptr;
}

bool TSpecialStringGrid::CellNumber(int32_t ACol, int32_t ARow, float& Value) const {
  double low = UndefReal, high = UndefReal;
  if (!TextToRange(Cells(ACol, ARow), low, high) || IsUndefReal(low)) return false;
  bool changed = false;
  Value = ExactEnd(Objects(ACol, ARow).AsInt(), static_cast<float>(low), UnitList(), changed);
  return !IsUndefReal(Value);
}

void TSpecialStringGrid::KeepShownUnit(int32_t Shown) {
  if (Shown >= 0 && FLastList != Shown) RecalculateList(Shown);
}

void TSpecialStringGrid::GridPopupCommand(TObject* Sender) {
  auto* menu = dynamic_cast<TPopupMenu*>(Sender);
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if ((menu && !TArrayGridCommands::IsGridMenu(*menu)) || (!menu && !item)) return;
  const TCommandRestore restore(this);
  if (menu) {
    FCommands.EnableItems();
    MenuItem(gmSort)->SetEnabled(Visible() && FColStore >= FixedCols() && FColStore < ColCount());
    if (MenuItem(gmCopySelected)) {
      MenuItem(gmCopySelected)->SetEnabled(FManager && Visible() && RowCount() > FixedRows());
      MenuItem(gmPasteSelected)
          ->SetEnabled(FCanModify && Clipboard()->HasFormat(FieldClipboardFormats().RealSelectedArray));
    }
    return;
  }
  const auto tag = static_cast<int32_t>(item->Tag());
  const int32_t shown = FLastList;
  if (tag == kGridTagSort) {
    SortClick();
  } else if (tag == kGridTagLoad) {
    // The file's numbers are taken in the unit the user sees.
    if (FCommands.Load() && shown >= 0) FRealStoreList = FLastList = shown;
  } else {
    FCommands.Run(tag);
    // A pasted value comes in its own unit; the cells go on showing the one chosen.
    if (tag == kGridTagPaste) KeepShownUnit(shown);
  }
}

void TSpecialStringGrid::SortClick() {
  const int32_t col = FColStore;
  if (col < FixedCols() || col >= ColCount()) return;
  auto dialog = std::make_unique<TSortSelection>(nullptr);
  dialog->CheckCase->SetEnabled(FCommands.FieldType() == ftv::ANSIString);
  if (DataColumns() > 1 && FixedRows() > 0) dialog->SetCaption(dialog->Caption() + " for " + Cells(col, 0));
  const TPoint mouse = Mouse->CursorPos();
  dialog->SetLeft(mouse.X - dialog->Width() / 2);
  dialog->SetTop(mouse.Y - dialog->Height() / 2);
  if (dialog->ShowModal() != mrOk) return;
  std::unique_ptr<TSingleEntry> entry = FCommands.NewEntry();
  // A cell that does not read would come back empty: such a table is left as it stands.
  if (!entry || !GetData(entry.get())) return;
  const bool modified = FIsModified;
  const int32_t shown = FLastList;
  entry->SortArray(DataColumns() == 1 ? 1 : col - FixedCols() + 1, dialog->RadioType->ItemIndex() == 0,
                   dialog->CheckCase->Checked());
  SetData(entry.get());
  KeepShownUnit(shown);
  FIsModified = FCanModify || modified;
}

void TSpecialStringGrid::SelectedValuesClick(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item) return;
  const TCommandRestore restore(this);
  if (item->Tag() == kGridTagCopySelected)
    CopySelectedValues();
  else if (item->Tag() == kGridTagPasteSelected)
    PasteSelectedValues();
}

void TSpecialStringGrid::CopySelectedValues() {
  if (!FRealStore || !Visible()) return;
  TFloatListar values(0);
  for (int32_t r = FixedRows(); r < RowCount(); ++r) {
    float value;
    if (!CellNumber(FixedCols(), r, value)) continue;
    values.ReDim(values.MaxIndex() + 1);
    values.PutData(values.MaxIndex(), value);
  }
  auto form = std::make_unique<TFormSelectValues>(nullptr);
  form->SetRealData(&values, FSingleForm.FRealStyle);
  // The values are record data leaving the document window.
  if (form->ShowModal() != mrOk || !FCommands.ExportGranted()) return;
  std::vector<float> chosen(values.MaxIndex());
  for (uint32_t i = 1; i <= values.MaxIndex(); ++i) chosen[i - 1] = values.GetData(i);
  Clipboard()->SetAsBytes(FieldClipboardFormats().RealSelectedArray, EncodeSelectedReals(chosen));
}

void TSpecialStringGrid::PasteSelectedValues() {
  const uint16_t format = FieldClipboardFormats().RealSelectedArray;
  if (!Clipboard()->HasFormat(format)) return;
  const std::string block = Clipboard()->GetAsBytes(format);
  const std::vector<float> values = DecodeSelectedReals(block);
  const int32_t rows = Visible() ? RowCount() - FixedRows() : 0;
  // Outside input: a block short of a whole number, holding what is no number, or making more
  // rows than a value holds pastes nothing.
  if (values.empty() || block.size() % 4 != 0 || values.size() > static_cast<size_t>(kGridMaxRows - rows) ||
      !std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); }))
    return;
  if (!FRealStore) FRealStore = std::make_unique<TLongListar>(0);
  const TListMain* units = UnitList();
  const TSingleBase* field = FCommands.Field();
  const bool range = field && (field->TypeFlag & tfRange);
  const uint32_t ends = range ? 2 : 1;
  if (uint64_t{FRealStore->MaxIndex()} + uint64_t{ends} * values.size() > 0xFFFFFFFFu) return;
  for (size_t i = 0; i < values.size(); ++i) {
    // A hidden grid's kept row takes the first number.
    if (Visible())
      SetRowCount(RowCount() + 1);
    else
      SetVisible(true);
    const int32_t row = RowCount() - 1;
    FreeRowAtoms(row);
    for (int32_t c = 0; c < ColCount(); ++c) {
      SetCells(c, row, " ");
      SetObjects(c, row, nullptr);
    }
    // The numbers are exact values in the stored unit; the cell shows the unit chosen.
    const float value = values[i];
    const uint32_t index = FRealStore->MaxIndex() + 1;
    FRealStore->ReDim(index + ends - 1);
    for (uint32_t e = 0; e < ends; ++e) FRealStore->PutData(index + e, std::bit_cast<int32_t>(value));
    const bool converted = units && FLastList != FRealStoreList && !IsUndefReal(value);
    const float shown =
        converted ? static_cast<float>(units->Recalculate(value, FRealStoreList, FLastList)) : value;
    SetCells(FixedCols(), row, RealToTextStyle(FSingleForm.FRealStyle, shown));
    SetObjects(FixedCols(), row, TObjSlot::FromInt(index));
  }
  Invalidate();
  FIsModified = true;
}
