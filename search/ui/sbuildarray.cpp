// The query form's array page: the query spectrum typed or loaded into the grid, dropped on it as a
// thumbnail, or loaded and edited in the plot window, which shows the grid in the chosen picture
// style; the spline switch, the search switch and the saved array options.
#include <cmath>
#include <memory>
#include <vector>

#include "core/undef.h"
#include "core/virtarray.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/grids.h"
#include "platform/gui/menus.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/settings.h"
#include "platform/rtl/strtable.h"
#include "records/singleentry.h"
#include "records/ui/fielddatadialogs.h"
#include "schema/fielddef.h"
#include "search/ui/querygrids.h"
#include "search/ui/queryoptions.h"
#include "search/ui/queryrows.h"
#include "search/ui/queryservices.h"
#include "search/ui/sbuild.h"
#include "spectra/contourspectrum.h"
#include "spectra/histogramspectrum.h"
#include "spectra/linespectrum.h"
#include "spectra/lsspectrum.h"
#include "spectra/splinespectrum.h"
#include "spectra/ui/paintdata.h"
#include "spectra/ui/spectrumwindow.h"

namespace {

constexpr int32_t sReallyClear = 5926, sSplineForPacked = 5942;
// Menu items carry these numbers in their Tag, and SpectraLoadMenuClick picks its action by them.
// BitLoadClick builds an item with the first one, so a changed value has to match the tags set in
// the popup menu.
constexpr intptr_t tagLoadArray = 1, tagAddToCash = 35;
constexpr int32_t ftPackedArrayType = 17, ftRealType = 3;

// The plot kind of a picture style code; stAny for none.
TSpectrumType KindOfStyle(intptr_t Code) {
  switch (Code) {
    case 1:
      return stSpline;
    case 2:
      return stPeak;
    // Codes 3 and 4 give the same kind, so the mapping does not run backwards one to one:
    // StyleOfSpectrum answers 4 for a TLSSpectrum and never 3.
    case 3:
    case 4:
      return stLSLine;
    case 5:
      return stHistogram;
    case 6:
      return stContour;
    default:
      return stAny;
  }
}

// The picture style code of a spectrum's class; 0 for another class.
intptr_t StyleOfSpectrum(const TObject* Spectrum) {
  if (dynamic_cast<const THistogramSpectrum*>(Spectrum)) return 5;
  if (dynamic_cast<const TSplineSpectrum*>(Spectrum)) return 1;
  if (dynamic_cast<const TLineSpectrum*>(Spectrum)) return 2;
  if (dynamic_cast<const TLSSpectrum*>(Spectrum)) return 4;
  if (dynamic_cast<const TContourSpectrum*>(Spectrum)) return 6;
  return 0;
}

// The data arrays of a spectrum in grid column order: a histogram's values; X and Y of splines,
// peaks and points; positions, intensities and half-widths of contours. Empty for other objects.
std::vector<const TFloatListar*> SpectrumColumns(TObject* Spectrum) {
  // The pointers lead into the spectrum's own arrays, so the spectrum has to outlive the returned
  // vector and stay unchanged while it is read.
  if (auto* h = dynamic_cast<THistogramSpectrum*>(Spectrum)) return {&h->XData()};
  if (auto* s = dynamic_cast<TSplineSpectrum*>(Spectrum)) return {&s->XData(), &s->YData()};
  if (auto* l = dynamic_cast<TLineSpectrum*>(Spectrum)) return {&l->XData(), &l->YData()};
  if (auto* p = dynamic_cast<TLSSpectrum*>(Spectrum)) return {&p->XData(), &p->YData()};
  if (auto* c = dynamic_cast<TContourSpectrum*>(Spectrum)) return {&c->XData(), &c->IData(), &c->HData()};
  return {};
}

// Writes the arrays as texts into the grid's columns from its first data cell on.
void WriteColumns(TStringGrid* Grid, const std::vector<const TFloatListar*>& Columns, uint32_t Count) {
  for (size_t k = 0; k < Columns.size(); ++k) {
    const int32_t col = Grid->FixedCols() + static_cast<int32_t>(k);
    // Arrays beyond the grid's last column are dropped.
    if (col >= Grid->ColCount()) break;
    // Array data count from 1, so with one fixed row element 3 lands in row 3. An array shorter
    // than Count leaves its remaining cells untouched. The row count is not raised here; callers
    // set it first.
    for (uint32_t i = 1; i <= Count && i <= Columns[k]->MaxIndex(); ++i)
      Grid->SetCells(col, Grid->FixedRows() + static_cast<int32_t>(i) - 1,
                     RealToText(Columns[k]->GetData(i)));
  }
}

// A new empty spectrum of the kind; nullptr for kinds the grid cannot give.
std::unique_ptr<TSpectrum> NewSpectrum(TSpectrumType Kind) {
  switch (Kind) {
    case stSpline:
      return std::make_unique<TSplineSpectrum>(UndefReal);
    case stLSLine:
      return std::make_unique<TLSSpectrum>(UndefReal);
    case stContour:
      return std::make_unique<TContourSpectrum>(UndefReal);
    case stHistogram:
      return std::make_unique<THistogramSpectrum>(UndefReal);
    case stPeak:
      return std::make_unique<TLineSpectrum>(UndefReal);
    default:
      return nullptr;
  }
}

// Hands the columns to the spectrum in the order SpectrumColumns gives them back. Lists a class
// has no use for are ignored: a histogram takes only X, and Z matters only for contours. The
// result is false when the spectrum refuses the data or its class is not listed.
bool TakeArrays(TSpectrum& Spectrum, TFloatListar& X, TFloatListar& Y, TFloatListar& Z) {
  if (auto* s = dynamic_cast<TSplineSpectrum*>(&Spectrum))
    return s->ChangeGraphics(&X, &Y, nullptr, nullptr, nullptr, 0);
  if (auto* p = dynamic_cast<TLSSpectrum*>(&Spectrum)) return p->ChangeGraphics(&X, &Y);
  if (auto* c = dynamic_cast<TContourSpectrum*>(&Spectrum)) return c->ChangeGraphics(&X, &Y, &Z);
  if (auto* h = dynamic_cast<THistogramSpectrum*>(&Spectrum)) return h->ChangeGraphics(&X);
  if (auto* l = dynamic_cast<TLineSpectrum*>(&Spectrum)) return l->ChangeGraphics(&X, &Y);
  return false;
}

// The thumbnail's spectrum when it fits a grid of Columns columns.
TSpectrum* FittingSpectrum(TObject* Source, int32_t Columns) {
  auto* thumbnail = dynamic_cast<TPaintData*>(Source);
  auto* spectrum = thumbnail ? dynamic_cast<TSpectrum*>(thumbnail->Data()) : nullptr;
  if (!spectrum) return nullptr;
  const intptr_t style = StyleOfSpectrum(spectrum);
  // The number of columns decides which classes fit: one for a histogram, two for X and Y, three
  // for a contour. Style 3 is left out because StyleOfSpectrum does not return it.
  const bool fits = (Columns == 1 && style == 5) ||
                    (Columns == 2 && (style == 1 || style == 2 || style == 4)) ||
                    (Columns == 3 && style == 6);
  return fits ? spectrum : nullptr;
}

}  // namespace

TSpectrumType TFormSearch::PictureKind() const {
  const int32_t index = ComboPicture->ItemIndex();
  if (index < 0) return stAny;
  return KindOfStyle(ComboPicture->Items().Objects(index).AsInt());
}

void TFormSearch::ClearSpectrumGrid() {
  ResetQueryRows(StringGridSpectrum);
}

std::unique_ptr<TSpectrum> TFormSearch::SpectrumFromGrid(TSpectrumType Kind) {
  // Cleared before the first early return, so the flag speaks of this reading alone.
  // StringGridSpectrumSelectCell looks at it after a replot to decide whether the user may leave
  // the cell.
  FUnreadCell = false;
  const int32_t rows = StringGridSpectrum->RowCount();
  // One row is counted as the heading and at least two data rows are required: RowCount 3 passes,
  // 2 does not. A fourth column would have no list to go to.
  if (rows - 1 < 2 || Kind == stAny || StringGridSpectrum->ColCount() > 3) return nullptr;
  TFloatListar x(0), y(0), z(0);
  try {
    // This is the one failure that sets the flag. A kind that refuses the arrays, or an exception,
    // also gives nullptr but does not hold the user in the cell.
    if (!ReadGridColumns(StringGridSpectrum, false, {&x, &y, &z}, {})) {
      FUnreadCell = true;
      return nullptr;
    }
    std::unique_ptr<TSpectrum> spectrum = NewSpectrum(Kind);
    if (!spectrum || !TakeArrays(*spectrum, x, y, z)) return nullptr;
    return spectrum;
  } catch (const std::exception&) {
    return nullptr;
  }
}

void TFormSearch::ShowGridSpectrum(TSpectrumType Kind) {
  std::unique_ptr<TSpectrum> spectrum = SpectrumFromGrid(Kind);
  // Without a readable spectrum the plot keeps what it showed, because the clearing comes after
  // this test.
  if (!spectrum) return;
  GlobalSpectrum->Clear();
  GlobalSpectrum->SetGraphicType(Kind);
  // The local pointer still owns the spectrum and destroys it when the method returns, so the plot
  // window must not rely on this object afterwards.
  GlobalSpectrum->AddSpectrum(spectrum.get());
}

void TFormSearch::RefreshSpectrumPlot() {
  if (!GlobalSpectrum->Visible() || GlobalSpectrum->GraphicType() == stAny) return;
  ShowGridSpectrum(GlobalSpectrum->GraphicType());
}

void TFormSearch::BitAddRowClick(TObject*) {
  AddQueryRow(StringGridSpectrum);
  BitAddRow->SetEnabled(StringGridSpectrum->RowCount() < MaxQueryRows);
  BitClear->SetEnabled(true);
  BitDeleteRow->SetEnabled(true);
}

void TFormSearch::BitDeleteRowClick(TObject*) {
  // The plot is redrawn only when a row was really deleted. On false, Clear and Delete are
  // switched off instead; adding is possible again in both cases.
  if (DeleteQueryRow(StringGridSpectrum)) {
    RefreshSpectrumPlot();
  } else {
    BitClear->SetEnabled(false);
    BitDeleteRow->SetEnabled(false);
  }
  BitAddRow->SetEnabled(true);
}

void TFormSearch::BitClearClick(TObject*) {
  // Any answer but Yes, closing the dialog included, leaves the grid and the plot as they are.
  if (MessageDlg(GetResString(sReallyClear), mtWarning, {mbYes, mbNo}) != mrYes) return;
  ClearSpectrumGrid();
  GlobalSpectrum->Clear();
  ComboPicture->SetItemIndex(0);
  GlobalSpectrum->Hide();
  CheckInverseX->Hide();
  BitClear->SetEnabled(false);
  BitDeleteRow->SetEnabled(false);
}

void TFormSearch::StringGridSpectrumDragOver(TObject*, TObject* Source, int32_t, int32_t, TDragState,
                                             bool& Accept) {
  // The same test is made again on the drop, so what the grid accepts while dragging and what it
  // takes in cannot differ.
  Accept = FittingSpectrum(Source, StringGridSpectrum->ColCount()) != nullptr;
}

void TFormSearch::StringGridSpectrumDragDrop(TObject*, TObject* Source, int32_t, int32_t) {
  TSpectrum* spectrum = FittingSpectrum(Source, StringGridSpectrum->ColCount());
  if (!spectrum) return;
  // Clearing comes only after the fit test, so an unsuitable drop does not cost the user the typed
  // values.
  ClearSpectrumGrid();
  const std::vector<const TFloatListar*> columns = SpectrumColumns(spectrum);
  const uint32_t count = columns.empty() ? 0 : columns[0]->MaxIndex();
  if (count > 0) {
    // One row more than the data, for the heading: 5 points give 6 rows. The rows must exist
    // before WriteColumns fills them.
    StringGridSpectrum->SetRowCount(static_cast<int32_t>(count) + 1);
    WriteColumns(StringGridSpectrum, columns, count);
  }
  // An empty spectrum counts as style 0, so the loop looks for an entry with code 0, for which
  // ComboPictureChange hides the plot. If no entry has the code, the selection stays as it was.
  const intptr_t style = count > 0 ? StyleOfSpectrum(spectrum) : 0;
  for (int32_t i = 0; i < ComboPicture->Items().Count(); ++i)
    if (ComboPicture->Items().Objects(i).AsInt() == style) ComboPicture->SetItemIndex(i);
  // Called directly so that the plot follows the new selection and the new grid contents.
  ComboPictureChange(ComboPicture);
  BitAddRow->SetEnabled(StringGridSpectrum->RowCount() < MaxQueryRows);
  BitClear->SetEnabled(count > 1);
  BitDeleteRow->SetEnabled(count > 1);
}

void TFormSearch::StringGridSpectrumSelectCell(TObject*, int32_t ACol, int32_t ARow, bool& CanSelect) {
  // FLastRow, FLastCol and FLastText hold the cell entered last and its text at that moment, so a
  // different text now means it was edited: entered as "1.5" and left as "1.7", it causes a
  // replot. The range checks are needed because rows may have been deleted since. FReplotting
  // keeps a nested selection event from starting a second replot.
  if (!FReplotting && FLastRow != UndefInteger && FLastCol != UndefInteger &&
      FLastRow < StringGridSpectrum->RowCount() && FLastCol < StringGridSpectrum->ColCount() &&
      !SameText(StringGridSpectrum->Cells(FLastCol, FLastRow), FLastText)) {
    FReplotting = true;
    RefreshSpectrumPlot();
    FReplotting = false;
    // The cell that did not read stays current.
    if (FUnreadCell) {
      // Returning here also skips the update of the remembered cell, so its old text remains the
      // measure and the next attempt to leave tries the reading again.
      CanSelect = false;
      return;
    }
  }
  if (ARow >= StringGridSpectrum->FixedRows() && ACol >= StringGridSpectrum->FixedCols()) {
    FLastRow = ARow;
    FLastCol = ACol;
    FLastText = StringGridSpectrum->Cells(ACol, ARow);
  } else {
    // Heading cells are not watched; the undefined values switch off the comparison on the next
    // move.
    FLastRow = UndefInteger;
    FLastCol = UndefInteger;
    FLastText.clear();
  }
}

void TFormSearch::ComboPictureChange(TObject*) {
  if (StringGridSpectrum->ColCount() > 4 || StringGridSpectrum->RowCount() < 2) return;
  const int32_t index = ComboPicture->ItemIndex();
  const intptr_t code = index >= 0 ? ComboPicture->Items().Objects(index).AsInt() : 0;
  if (code <= 0) {
    GlobalSpectrum->Hide();
    CheckInverseX->Hide();
    return;
  }
  // A positive code without a known kind skips the redraw but still shows the plot. The same holds
  // when the grid gives no spectrum, for example with a single data row: the plot appears with its
  // earlier contents.
  if (const TSpectrumType kind = KindOfStyle(code); kind != stAny) ShowGridSpectrum(kind);
  GlobalSpectrum->Show();
  CheckInverseX->Show();
  GlobalSpectrum->SetXScaleAscendent(!CheckInverseX->Checked());
}

void TFormSearch::CheckInverseXClick(TObject*) {
  GlobalSpectrum->SetXScaleAscendent(!CheckInverseX->Checked());
}

void TFormSearch::GlobalSpectrumLoadGraphic(TObject*) {
  TSpectrumType kind = PictureKind();
  // The combo's choice goes first; the kind the plot already has serves when no picture style is
  // chosen.
  if (kind == stAny) kind = GlobalSpectrum->GraphicType();
  TSingleBase* field = ChosenField();
  if (!field) return;
  TSingleEntry value(field, field->FieldType, field->ArraySize, (field->TypeFlag & tfRange) != 0,
                     (field->TypeFlag & tfAtomAssigned) != 0, FirstValueLists());
  if (!LoadFieldDataDialog(&value)) return;
  std::unique_ptr<TSpectrum> spectrum = value.CreateSpectrum(kind);
  if (!spectrum) return;
  // Only the plot is changed here. The grid receives the loaded data through GlobalSpectrumEdit,
  // which copies the plot's main spectrum back.
  GlobalSpectrum->SetModified(true);
  GlobalSpectrum->Clear();
  GlobalSpectrum->SetGraphicType(kind);
  GlobalSpectrum->AddSpectrum(spectrum.get());
}

void TFormSearch::GlobalSpectrumEdit(TObject*) {
  uint32_t count = 0;
  if (GlobalSpectrum->Count() == 0) {
    ClearSpectrumGrid();
  } else {
    const std::vector<const TFloatListar*> columns =
        SpectrumColumns(GlobalSpectrum->Spectrum(GlobalSpectrum->MainSpectrumIndex()));
    count = columns.empty() ? 0 : columns[0]->MaxIndex();
    // The grid is cleared only when the spectrum has as many arrays as the grid has columns. A
    // contour with its three arrays therefore leaves a two-column grid untouched.
    if (!columns.empty() && StringGridSpectrum->ColCount() == static_cast<int32_t>(columns.size())) {
      ClearSpectrumGrid();
      if (count > 0) {
        StringGridSpectrum->SetRowCount(static_cast<int32_t>(count) + 1);
        WriteColumns(StringGridSpectrum, columns, count);
      }
    }
  }
  BitClear->SetEnabled(count > 0);
  BitDeleteRow->SetEnabled(BitClear->Enabled());
  BitAddRow->SetEnabled(count < static_cast<uint32_t>(MaxQueryRows));
}

bool TFormSearch::LoadArrayIntoGrid(TStringGrid* Grid, bool PackedAsReal) {
  TSingleBase* field = ChosenField();
  if (!field) return false;
  TSingleBase definition;
  // The type and size are altered in this local definition, so the chosen field itself keeps its
  // packed type. It is declared before the entry that receives its address and so outlives it.
  definition.Assign(field);
  if (PackedAsReal && definition.FieldType == ftPackedArrayType) {
    definition.FieldType = ftRealType;
    definition.ArraySize = 2;
  }
  TSingleEntry value(&definition, definition.FieldType, definition.ArraySize,
                     (definition.TypeFlag & tfRange) != 0, (definition.TypeFlag & tfAtomAssigned) != 0,
                     FirstValueLists());
  if (!LoadFieldDataDialog(&value)) return false;
  // An array size of 0 is treated as a single column; sizes above 3 are refused.
  const int32_t columns = std::max<int32_t>(definition.ArraySize, 1);
  if (columns > 3) return false;
  std::vector<std::unique_ptr<TFloatListar>> arrays;
  // The unique pointers own the lists, and this vector only borrows them for the calls that want
  // plain pointers. Growing the owning vector does not move the lists themselves.
  std::vector<TFloatListar*> lists;
  for (int32_t k = 0; k < columns; ++k)
    lists.push_back(arrays.emplace_back(std::make_unique<TFloatListar>(0)).get());
  // Everything that can fail is done before the grid is reset, so a cancelled dialog, unreadable
  // data or an empty array leaves the old query in place.
  if (!value.GetXYData(lists) || lists[0]->MaxIndex() == 0) return false;
  const uint32_t count = lists[0]->MaxIndex();
  ResetQueryRows(Grid);
  Grid->SetRowCount(static_cast<int32_t>(count) + Grid->FixedRows());
  WriteColumns(Grid, std::vector<const TFloatListar*>(lists.begin(), lists.end()), count);
  return true;
}

void TFormSearch::SpectraLoadMenuClick(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  // The handler serves two events: a sender that is no menu item means the menu is about to open,
  // and then only the enabled state of the entries is set.
  if (!item) {
    // The grid's menu pops up.
    const bool cash = StringGridSpectrum->RowCount() > 10 && StringGridSpectrum->ColCount() <= 2 &&
                      ComboPicture->ItemIndex() > 0 && SpectrumCashRegistered();
    TMenuItem* items = PopupSpectraLoad->Items();
    for (int32_t i = 0; i < items->Count(); ++i)
      if (items->Items(i)->Tag() == tagAddToCash) items->Items(i)->SetEnabled(cash);
    return;
  }
  if (item->Tag() == tagLoadArray) {
    if (LoadArrayIntoGrid(StringGridSpectrum, true)) {
      BitClear->SetEnabled(StringGridSpectrum->RowCount() > 1);
      BitDeleteRow->SetEnabled(BitClear->Enabled());
    }
  } else if (item->Tag() == tagAddToCash && GlobalSpectrum->Count() > 0) {
    // What is added is the plot's main spectrum, not the grid's text. The count test before it
    // keeps an empty plot from being asked for one.
    AddSpectrumToCash(*GlobalSpectrum->Spectrum(GlobalSpectrum->MainSpectrumIndex()));
  }
}

void TFormSearch::BitLoadClick(TObject*) {
  // A temporary item that exists only for its tag, so the button takes the same path as the menu's
  // load entry. It is gone after the call, so the handler must not keep the pointer.
  TMenuItem load(nullptr);
  load.SetTag(tagLoadArray);
  SpectraLoadMenuClick(&load);
}

void TFormSearch::CheckSplineXClick(TObject*) {
  const TSingleBase* field = ChosenField();
  // A packed array field is searched only with splines, so unchecking is undone and a hint tells
  // why. Should setting the box run this handler again, the nested call finds it checked and does
  // not repeat this step.
  if (field && field->FieldType == ftPackedArrayType && !CheckSplineX->Checked()) {
    CheckSplineX->SetChecked(true);
    Application->SetHint(GetResString(sSplineForPacked));
  }
  // Read after the possible correction above, so the controls match the final state. Match type,
  // deviations and penalty belong to the search without splines; baseline and autoscale belong to
  // the spline search.
  const bool spline = CheckSplineX->Checked();
  RadioMatchType->SetVisible(!spline);
  StringGridDeviations->SetEnabled(!spline);
  LabelRelativePenalty->SetEnabled(!spline);
  RadioBaseline->SetVisible(spline);
  CheckAutoScale->SetEnabled(spline);
}

void TFormSearch::ComboSearchSwitchChange(TObject*) {
  if (!QueryArray->TabVisible()) return;
  if (ComboSearchSwitch->ItemIndex() > 0) {
    // The array page is brought to the front before the options page is hidden, so the hidden page
    // is not the active one. The first entry, or no selection, shows the options again.
    PageControl1->SetActivePage(QueryArray);
    ShowPage(QueryArrayOptions, false);
  } else {
    ShowPage(QueryArrayOptions, true);
  }
}

void TFormSearch::BitArraySaveOptionsClick(TObject*) {
  WriteQueryOptions("OPTIONS_NUMERICAL", [this](TRegistry& r) {
    r.WriteInteger("RFactor", rxHamilton->Value());
    r.WriteBool("SortRecords", CheckHamiltonSort->Checked());
    r.WriteBool("InverseXShow", CheckInverseX->Checked());
    r.WriteBool("Autoscale", CheckAutoScale->Checked());
    r.WriteInteger("PointMatch", RadioMatchType->ItemIndex());
    r.WriteInteger("BaselineCorrection", RadioBaseline->ItemIndex());
    // An undefined percentage is not written. Otherwise it is rounded to a whole number, halves
    // going to the even neighbour in the default rounding mode: 2.5 is saved as 2, 3.5 as 4.
    if (const float percent = GetSpinValue(rxSpinPercentPoints); !IsUndefReal(percent))
      r.WriteInteger("MinPercentPoints", static_cast<int32_t>(std::nearbyint(percent)));
  });
}
