// What the user does with the document window's table grid: selecting a row moves the form to its
// record, keys at the grid's edges page on through the list, edited cells go to the form's data
// controls, the scroll bar and the mouse wheel walk through the list, and structures are drawn.
#include <algorithm>
#include <memory>

#include "core/story.h"
#include "core/ui/sgsel.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/navigator.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/keys.h"
#include "platform/gui/scrollbar.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/tableview.h"
#include "schema/viewform.h"

namespace {

constexpr const char* StrCannotEditField =
    "Cannot edit data field %s. To enable editing, please, create a corresponding box in the Form. Do you "
    "want to create it now?";

// The height of a horizontal scroll bar.
constexpr int32_t HorizontalScrollBarHeight = 16;

}  // namespace

void TMDIChild::SetGridHooks() {
  GridData->OnSelectCell = [this](TObject*, int32_t Col, int32_t Row, bool& CanSelect) {
    GridDataSelectCell(Col, Row, CanSelect);
  };
  GridData->CanEdit = [this](int32_t ACol, int32_t, bool& CanShow) { CanShow = CellCanEdit(ACol); };
  GridData->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState) { GridDataKeyDown(Key); };
  GridData->OnGetEditText = [this](TObject*, int32_t, int32_t, AnsiString& Value) { SGetStore = Value; };
  GridData->OnSetEditText = [this](TObject*, int32_t Col, int32_t, const AnsiString& Value) {
    GridDataSetEditText(Col, Value);
  };
  GridData->OnColumnMoved = [this](TObject*, int32_t FromIndex, int32_t ToIndex) {
    GridDataColumnMoved(FromIndex, ToIndex);
  };
  GridData->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { GridDataMouseUp(); };
  GridData->OnDrawCell = [this](TObject*, int32_t Col, int32_t Row, const TRect& Rect, TGridDrawState) {
    GridDataDrawCell(Col, Row, Rect);
  };
  Splitter1->OnMoved = [this](TObject* Sender) { GrabBar1Move(Sender); };
  ScrollBase->OnChange = [this](TObject*) { Navigator->Clickulator(ScrollBase->Position()); };
  OnMouseWheel = [this](TObject*, TShiftState Shift, int32_t WheelDelta, TPoint, bool&) {
    FormMouseWheel(Shift, WheelDelta);
  };
}

void TMDIChild::GridDataSelectCell(int32_t /*Col*/, int32_t Row, bool& CanSelect) {
  const int32_t record = FTableRowStart + Row - GridData->FixedRows();
  CanSelect = record >= 1 && record <= FEnumerator->Count();
  if (!CanSelect || record == Navigator->CurrentRecord()) return;
  Navigator->Clickulator(record);
  // A move the window refused (an edit that cannot be saved) leaves the grid on the shown record,
  // so that a cell edited next belongs to the record the form shows.
  CanSelect = Navigator->CurrentRecord() == record;
}

void TMDIChild::GridDataKeyDown(uint16_t& Key) {
  int32_t code = 0;
  if (GridData->Row() == GridData->RowCount() - 1) {
    if (Key == VK_DOWN) code = TZOVNavigator::cdNext;
    if (Key == VK_NEXT) code = TZOVNavigator::cdNextPage;
  }
  if (GridData->Row() == GridData->FixedRows()) {
    if (Key == VK_UP) code = TZOVNavigator::cdPrior;
    if (Key == VK_PRIOR) code = TZOVNavigator::cdPriorPage;
  }
  if (code == 0) return;
  TWinControl* focused = ActiveControl();
  Navigator->Clickulator(-code);
  if (focused && focused->CanFocus()) focused->SetFocus();
  Key = 0;
}

void TMDIChild::GridDataSetEditText(int32_t Col, const AnsiString& Value) {
  if (Value == SGetStore || !FSelectedTable || !FSelectedForm || SGetStore == "@@") return;
  if (Col < 0 || static_cast<size_t>(Col) >= FEditInfo.size() ||
      FEditInfo[static_cast<size_t>(Col)].Column < 1)
    return;
  const TSingleTable column =
      FSelectedTable->GetData(static_cast<uint32_t>(FEditInfo[static_cast<size_t>(Col)].Column));
  TSingleBase* field = DBManager->FDBContent->SBFromID(column.FieldID);
  if (!field) return;
  TSingleEntry value(field, field->FieldType, field->ArraySize, (field->TypeFlag & tfRange) != 0,
                     (field->TypeFlag & tfAtomAssigned) != 0, DBManager->FAllList);
  const bool read = value.ContentFromText(Value.c_str());
  bool shown = false;
  for (uint32_t i = 1; i <= FSelectedForm->DataCount(); ++i) {
    const TSingleForm item = FSelectedForm->GetData(i);
    auto* control = dynamic_cast<TDataControl*>(item.FControlStore);
    if (!control || item.FFieldID != column.FieldID) continue;
    shown = true;
    if (read) control->SetData(&value);
  }
  if (shown) {
    FEntryModified = true;
    Navigator->SetIsModified(true);
    return;
  }
  // Without a control of the field nothing could save the text: the record stays as it is and
  // the cell shows the stored text again.
  const AnsiString text = Format(StrCannotEditField, field->FieldName);
  StoryAdd(this, text);
  GridData->SetEditorMode(false);
  GridData->SetCells(Col, GridData->Row(), SGetStore);
  SGetStore = "@@";
  // The form editor opens with the view-form editing of the Edit menu.
  MessageDlg(text, mtWarning, {mbYes, mbNo});
}

void TMDIChild::GridDataColumnMoved(int32_t FromIndex, int32_t ToIndex) {
  const auto size = static_cast<int32_t>(FEditInfo.size());
  if (FromIndex < 0 || ToIndex < 0 || FromIndex >= size || ToIndex >= size) return;
  const TEditInfo moved = FEditInfo[static_cast<size_t>(FromIndex)];
  FEditInfo.erase(FEditInfo.begin() + FromIndex);
  FEditInfo.insert(FEditInfo.begin() + ToIndex, moved);
  GridData->Invalidate();
}

void TMDIChild::GridDataMouseUp() {
  if (!SpeedRemoveTable->Enabled()) return;
  PanelGrid->SetHeight(GridData->GetRowsTotalHeight() + GridData->Top() + HorizontalScrollBarHeight + 8);
}

void TMDIChild::GridDataDrawCell(int32_t Col, int32_t Row, const TRect& Rect) {
  if (Row < GridData->FixedRows() || static_cast<size_t>(Col) >= FEditInfo.size()) return;
  const int32_t viewIndex = FEditInfo[static_cast<size_t>(Col)].Column;
  if (viewIndex < 1 || !FSelectedTable) return;
  const TSingleBase* field =
      DBManager->FDBContent->SBFromID(FSelectedTable->GetData(static_cast<uint32_t>(viewIndex)).FieldID);
  if (!field || (field->FieldType != ftv::Structure && field->FieldType != ftv::ChemStructure)) return;
  TDrawMolecule* molecule = GridMolecule(Row - GridData->FixedRows() + 1);
  if (!molecule) return;
  TCanvas* canvas = GridData->Canvas();
  const TColor brush = canvas->Brush()->Color(), pen = canvas->Pen()->Color();
  canvas->Brush()->SetColor(clWhite);
  canvas->Pen()->SetColor(clBlack);
  canvas->FillRect(Rect);
  if (molecule->FAtom->NAtoms() > 0) {
    molecule->RectResize(static_cast<float>(Rect.Left + 20), static_cast<float>(Rect.Top + 15),
                         static_cast<float>(Rect.Right - 20), static_cast<float>(Rect.Bottom - 15), false);
    molecule->FragmentOut(canvas, nullptr, nullptr, nullptr);
  }
  canvas->Brush()->SetColor(brush);
  canvas->Pen()->SetColor(pen);
}

void TMDIChild::FormMouseWheel(TShiftState Shift, int32_t WheelDelta) {
  if (WheelDelta == 0) return;
  const int32_t step = Shift.Contains(ssShift) ? GridDataRows() : 1;
  const int32_t position = ScrollBase->Position() + (WheelDelta > 0 ? -step : step);
  // A position outside the scroll bar's range is not taken.
  if (position < ScrollBase->Min() || position > ScrollBase->Max()) return;
  ScrollBase->SetPosition(position);
}
