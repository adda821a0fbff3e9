// The document window's handling of its grid and tool panel: structures drawn again after a
// paint, the popups of the fixed columns, a double click on a structure cell, the current column
// kept in view, the table in a window of its own, the right-aligned tool buttons, the window-list
// popup and the hierarchy window.
#include "core/ui/sgsel.h"
#include "docwindow/ui/mdichild.h"
#include "editor/ui/structw.h"
#include "forms/ui/datacontrol.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/menus.h"
#include "platform/gui/scrollbar.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/ansi.h"
#include "recordsets/ui/childcaption.h"
#include "recordsets/ui/hierarchishow.h"
#include "recordsets/ui/tabledisplay.h"

namespace {

// The grid column whose header reads "STRUCTURE" (letter case ignored); -1 when there is none.
int32_t StructureColumn(const TModifiedStringGrid& Grid) {
  for (int32_t c = 0; c < Grid.ColCount(); ++c)
    if (Grid.RowCount() > 0 && AnsiSameText(Grid.Cells(c, 0), "STRUCTURE")) return c;
  return -1;
}

// The first structure window of the pages, each page's data controls taken in order.
TStructureWindow* FirstStructureWindow(TPageControl& Pages) {
  for (int32_t p = 0; p < Pages.PageCount(); ++p) {
    TTabSheet* page = Pages.Pages(p);
    for (int32_t b = 0; b < page->ControlCount(); ++b) {
      auto* box = dynamic_cast<TScrollBox*>(page->Controls(b));
      for (int32_t i = 0; box && i < box->ControlCount(); ++i) {
        auto* control = dynamic_cast<TDataControl*>(box->Controls(i));
        for (int32_t k = 0; control && k < control->ControlCount(); ++k)
          if (auto* structure = dynamic_cast<TStructureWindow*>(control->Controls(k))) return structure;
      }
    }
  }
  return nullptr;
}

// Right-aligned tool buttons keep this distance from the panel's edge and from the form combo.
constexpr int32_t ToolMargin = 2;

}  // namespace

void TMDIChild::SetWindowHooks() {
  SpeedRemoveTable->SetTop(ComboForm->Top());
  SpeedDisplayHierarchy->SetTop(Speed100->Top());
  GridData->OnPaint = [this](TObject* Sender) { GridDataPaint(Sender); };
  TimerDrawGridCS->OnTimer = [this](TObject* Sender) { TimerDrawGridCSTimer(Sender); };
  GridData->OnMouseMove = [this](TObject*, TShiftState, int32_t X, int32_t Y) { GridDataMouseMove(X, Y); };
  GridData->OnDblClick = [this](TObject* Sender) { GridDataDblClick(Sender); };
  GridData->OnTopLeftChanged = [this](TObject* Sender) { GridDataTopLeftChanged(Sender); };
  SpeedRemoveTable->OnClick = [this](TObject* Sender) { SpeedRemoveTableClick(Sender); };
  SpeedDisplayHierarchy->OnClick = [this](TObject* Sender) { SpeedDisplayHierarchyClick(Sender); };
  for (TSpeedButton* button : {SpeedCopy, SpeedCompare})
    button->OnClick = [this](TObject* Sender) { SpeedCopyClick(Sender); };
  Label4->OnDblClick = [this](TObject* Sender) { Label4DblClick(Sender); };
  OnResize = [this](TObject* Sender) { FormResize(Sender); };
  FormResize(this);
}

void TMDIChild::GridDataPaint(TObject* /*Sender*/) {
  // The repaint that the timer itself asked for starts no new round.
  if (FTimerRedraw) {
    FTimerRedraw = false;
    return;
  }
  FPaintCount = 0;
  TimerDrawGridCS->SetEnabled(true);
}

void TMDIChild::TimerDrawGridCSTimer(TObject* /*Sender*/) {
  if (FisBusy || !DBManager) return;
  FisBusy = true;
  try {
    const int32_t column = StructureColumn(*GridData);
    if (column >= 0 && column >= GridData->LeftCol() &&
        column <= GridData->LeftCol() + GridData->VisibleColCount() - 1) {
      // Drawing happens in the paint that follows, through the grid's cell drawing.
      for (int32_t row = GridData->FixedRows(); row < GridData->RowCount(); ++row)
        GridData->InvalidateCell(column, row);
      FTimerRedraw = true;
    }
  } catch (...) {
    // A drawing that fails is tried again at the next tick; the busy mark must go.
  }
  FisBusy = false;
  if (++FPaintCount > 1) TimerDrawGridCS->SetEnabled(false);
}

void TMDIChild::GridDataMouseMove(int32_t X, int32_t Y) {
  int32_t col = -1, row = -1;
  GridData->MouseToCell(X, Y, col, row);
  TPopupMenu* popup = nullptr;
  if (col == GridData->FixedCols() - 1)
    popup = PopupSelect;
  else if (col == 1 && GridData->FixedCols() == 3)
    popup = PopupSave;
  GridData->SetPopupMenu(popup);
}

void TMDIChild::GridDataDblClick(TObject* /*Sender*/) {
  const int32_t column = StructureColumn(*GridData);
  if (column < 0 || GridData->Col() != column) return;
  if (TStructureWindow* structure = FirstStructureWindow(*FormPages)) structure->DblClick();
}

void TMDIChild::GridDataTopLeftChanged(TObject* /*Sender*/) {
  const int32_t left = GridData->LeftCol(), right = left + GridData->VisibleColCount() - 1;
  if (GridData->Col() < left || GridData->Col() > right) GridData->SetCol(left);
}

void TMDIChild::SpeedRemoveTableClick(TObject* /*Sender*/) {
  if (GridData->Parent() != PanelGrid) return;
  FTablePanelHeight = PanelGrid->Height();
  auto* window = new TFormTableDisplay(this);
  window->SetData(
      CaptionBeforeBracket(Caption()), [this](TObject* Sender) { TableWindowReturn(Sender); },
      [this](TObject* Sender) { GrabBar1Move(Sender); });
  GridData->SetParent(window);
  ScrollBase->SetParent(window);
  PanelGrid->SetHeight(0);
  Splitter1->SetTop(PanelGrid->Top() + PanelGrid->Height());
  Splitter1->SetVisible(false);
  GrabBar1Move(this);
  window->Show();
  SpeedRemoveTable->SetEnabled(false);
}

void TMDIChild::TableWindowReturn(TObject* /*Sender*/) {
  PanelGrid->SetHeight(FTablePanelHeight);
  GridData->SetParent(PanelGrid);
  ScrollBase->SetParent(PanelGrid);
  Splitter1->SetTop(PanelGrid->Top() + PanelGrid->Height());
  Splitter1->SetVisible(true);
  GrabBar1Move(this);
  SpeedRemoveTable->SetEnabled(true);
}

void TMDIChild::FormResize(TObject* /*Sender*/) {
  FFromSliderZoom = false;
  const int32_t left = PanelTools->ClientWidth() - SpeedRemoveTable->Width() - ToolMargin;
  SpeedRemoveTable->SetLeft(left);
  SpeedDisplayHierarchy->SetLeft(left);
  const bool room = left >= ComboForm->Left() + ComboForm->Width() + ToolMargin;
  SpeedRemoveTable->SetVisible(room);
  if (room) SpeedDisplayHierarchy->SetVisible(true);
}

void TMDIChild::SpeedCopyClick(TObject* Sender) {
  auto* button = dynamic_cast<TControl*>(Sender);
  if (!button) return;
  FillWindowListPopup(Sender);
  const TPoint corner = button->ClientToScreen(Point(0, button->Height()));
  PopupWindowList->Popup(corner.X, corner.Y);
}

void TMDIChild::SpeedDisplayHierarchyClick(TObject* /*Sender*/) {
  if (fSetDisplayControl) return;
  auto* window = new TFormDisplayHierarchi(this);
  window->setManager(this, [this](TObject* Sender) { HierarchyReturn(Sender); });
  window->Show();
  SpeedDisplayHierarchy->SetEnabled(false);
  fSetDisplayControl = window;
}

void TMDIChild::HierarchyReturn(TObject* /*Sender*/) {
  if (fFormClosed) return;
  fSetDisplayControl = nullptr;
  SpeedDisplayHierarchy->SetEnabled(true);
}
