// The handlers of the query form's number, text, list, date, array and point-search pages.
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/grids.h"
#include "platform/gui/menus.h"
#include "platform/gui/stdctrls.h"
#include "search/ui/queryservices.h"
#include "search/ui/sbuild.h"
#include "spectra/ui/spectrumwindow.h"

namespace {

// The tag is compared with that of the last item in the plot's menu, so it has to stay equal to
// the tag the plot window gives that item. With another value the item would keep its own click
// handler.
constexpr intptr_t tagAddToCash = 35;

// The closure holds the bare form pointer, so the form has to outlive the clicks of its controls.
// Assigning OnClick replaces a handler set before.
template <class Control>
void OnClickOf(Control* C, TFormSearch* Form, void (TFormSearch::*Handler)(TObject*)) {
  C->OnClick = [Form, Handler](TObject* Sender) { (Form->*Handler)(Sender); };
}

}  // namespace

// The controls and PopupSpectraLoad must exist before this runs, because the table below copies
// their pointers as they are at that moment. Handlers that belong to the formula grid are not
// bound here; its mouse move is bound where the grid is made.
void TFormSearch::BindValuePages() {
  using F = TFormSearch;
  // Storing the first member as TControl* lets buttons, check boxes, radio groups and a label
  // share one table. A new clickable control of these pages needs just a row here.
  const std::initializer_list<std::pair<TControl*, void (F::*)(TObject*)>> clicks = {
      {CheckExactNumber, &F::CheckExactNumberClick},
      {BitNumberSaveOptions, &F::BitNumberSaveOptionsClick},
      {BitAddRowString, &F::BitAddRowStringClick},
      {BitDeleteRowString, &F::BitDeleteRowStringClick},
      {BitClearString, &F::BitClearStringClick},
      {BitReadFile, &F::BitReadFileClick},
      {BitAddFile, &F::BitAddFileClick},
      {CheckExactString, &F::CheckExactStringClick},
      {CheckBeginning, &F::CheckBeginningClick},
      {BitSaveStringOptions, &F::BitSaveStringOptionsClick},
      {BitAddRowList, &F::BitAddRowListClick},
      {BitDeleteRowList, &F::BitDeleteRowListClick},
      {BitClearList, &F::BitClearListClick},
      {Label16, &F::Label16Click},
      {CheckExactDate, &F::CheckExactDateClick},
      {BitAddRow, &F::BitAddRowClick},
      {BitDeleteRow, &F::BitDeleteRowClick},
      {BitClear, &F::BitClearClick},
      {CheckInverseX, &F::CheckInverseXClick},
      {BitLoad, &F::BitLoadClick},
      {CheckSplineX, &F::CheckSplineXClick},
      {BitArraySaveOptions, &F::BitArraySaveOptionsClick},
      {BitLoadPeaks, &F::BitLoadPeaksClick},
      {BitAddPeak, &F::BitAddPeakClick},
      {BitDeletePeak, &F::BitDeletePeakClick},
      {BitClearPeak, &F::BitClearPeakClick},
      {CheckSuggestPenalty, &F::CheckSuggestPenaltyClick},
      {RadioIRPenalty, &F::RadioIRPenaltyClick},
  };
  for (const auto& [control, handler] : clicks) OnClickOf(control, this, handler);
  StringGridList->OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                                       int32_t Y) { StringGridListMouseDown(Sender, Button, Shift, X, Y); };
  // Accept is passed on by reference, so what the handler stores in it reaches the grid as the
  // answer to the drag. CanSelect below works the same way.
  StringGridSpectrum->OnDragOver = [this](TObject* Sender, TObject* Source, int32_t X, int32_t Y,
                                          TDragState State, bool& Accept) {
    StringGridSpectrumDragOver(Sender, Source, X, Y, State, Accept);
  };
  StringGridSpectrum->OnDragDrop = [this](TObject* Sender, TObject* Source, int32_t X, int32_t Y) {
    StringGridSpectrumDragDrop(Sender, Source, X, Y);
  };
  StringGridSpectrum->OnSelectCell = [this](TObject* Sender, int32_t ACol, int32_t ARow, bool& CanSelect) {
    StringGridSpectrumSelectCell(Sender, ACol, ARow, CanSelect);
  };
  ComboPicture->OnChange = [this](TObject* Sender) { ComboPictureChange(Sender); };
  ComboSearchSwitch->OnChange = [this](TObject* Sender) { ComboSearchSwitchChange(Sender); };
  GlobalSpectrum->OnLoadGraphic = [this](TObject* Sender) { GlobalSpectrumLoadGraphic(Sender); };
  GlobalSpectrum->OnEdit = [this](TObject* Sender) { GlobalSpectrumEdit(Sender); };
  // The grid's menu: its popup and both items.
  PopupSpectraLoad->OnPopup = [this](TObject* Sender) { SpectraLoadMenuClick(Sender); };
  TMenuItem* gridItems = PopupSpectraLoad->Items();
  // The popup and its items call one method, so that method can tell them apart by Sender alone.
  for (int32_t i = 0; i < gridItems->Count(); ++i)
    gridItems->Items(i)->OnClick = [this](TObject* Sender) { SpectraLoadMenuClick(Sender); };
  // The plot window's own "&Add to cash", the last item of its menu, offered while the plot holds a
  // spectrum and the program has a clipboard for it.
  if (TPopupMenu* plotMenu = GlobalSpectrum->PopupMenu()) {
    TMenuItem* plotItems = plotMenu->Items();
    // An empty menu gives null here, so Items is not asked for index -1; with three items the
    // index is 2.
    TMenuItem* cash = plotItems->Count() > 0 ? plotItems->Items(plotItems->Count() - 1) : nullptr;
    if (cash && cash->Tag() == tagAddToCash) {
      cash->OnClick = [this](TObject* Sender) { SpectraLoadMenuClick(Sender); };
      // The window's own popup handler is copied before it is replaced. Reading OnPopup inside the
      // new closure would find the closure itself and recurse.
      TNotifyEvent windowPopup = plotMenu->OnPopup;
      plotMenu->OnPopup = [this, cash, windowPopup](TObject* Sender) {
        if (windowPopup) windowPopup(Sender);
        // This runs after the window's handler, so its result is the one that stands, and it is
        // worked out afresh at each popup.
        cash->SetEnabled(SpectrumCashRegistered() && GlobalSpectrum->Count() > 0);
      };
    }
  }
}
