// The query form's choice of a field: the search plug-ins that serve it, the pages that fit it
// and their preparation.
#include <algorithm>

#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/grids.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "plugins/searchcontrol.h"
#include "schema/fielddef.h"
#include "schema/listmaintain.h"
#include "search/ui/queryrows.h"
#include "search/ui/queryservices.h"
#include "search/ui/sbuild.h"
#include "spectra/ui/spectrumwindow.h"

namespace {

// Fits the query form to the chosen field. ListFieldsClick passes the field to FillSearchSwitch,
// which lists the plug-ins that serve it, and to ShowPages, which derives the fitting pages from
// its type, array size and flags, prepares their controls and activates the first one.
// PageControl1Change then updates the execute button and the height. The grids' headings also
// serve as a record of the field they were prepared for: while they match, the Prepare methods
// leave the rows already typed in place.
constexpr int32_t ftReal = 3, ftRealUnits = 4, ftInteger = 5, ftList = 7, ftBoolean = 9, ftDate = 14,
                  ftChemStructure = 18, ftDatabaseLink = 19, ftWebLink = 20, ftFileLink = 23, ftFormula = 2,
                  ftAnsiString = 6;

bool IsNumber(int32_t type) {
  return type == ftReal || type == ftRealUnits || type == ftInteger;
}
bool IsRange(const TSingleBase* f) {
  return (f->TypeFlag & tfRange) != 0;
}

// A packed array counts as two columns.
int32_t ArrayColumns(const TSingleBase* f) {
  // For other types the result is ArraySize, so 0 marks a field that holds a single value;
  // ShowPages relies on this to tell numbers from number arrays.
  return f->FieldType == ftPackedArray ? 2 : f->ArraySize;
}

// The heading of column k (1-based): its description, or the field's name for a single column.
AnsiString ColumnName(const TSingleBase* f, int32_t k, int32_t columns) {
  // The descriptions are read from index 1 on, and at() throws when the field has fewer than k + 1
  // of them.
  return columns < 2 ? f->FieldName : f->ColomnDescription.at(static_cast<size_t>(k));
}

bool IsFormulaEquation(const TSingleBase* f) {
  const AnsiString prefix = GetResString(64905);
  return f->Equation.compare(0, prefix.size(), prefix) == 0;
}

// Whether a grid's headings are those of the field's columns already.
bool HeadingsMatch(TStringGrid* grid, const TSingleBase* f, int32_t columns, int32_t names, bool ignoreCase) {
  // An empty first heading means that the grid has not been prepared yet.
  if (grid->Cells(0, 0).empty() || grid->ColCount() != columns) return false;
  for (int32_t k = 1; k <= columns; ++k) {
    const AnsiString name = ColumnName(f, k, names), heading = grid->Cells(k - 1, 0);
    if (ignoreCase ? !SameText(heading, name) : heading != name) return false;
  }
  return true;
}

// Headings and widths of a grid of one column for each of the field's columns.
void SetHeadings(TStringGrid* grid, TCanvas* canvas, const TSingleBase* f, int32_t columns, int32_t names,
                 int32_t margin, int32_t firstCol = 0) {
  // firstCol leaves room for leading columns, which are not written here. With two field columns
  // and firstCol 1 the grid gets three columns, and the headings go into 1 and 2.
  grid->SetColCount(columns + firstCol);
  for (int32_t k = 1; k <= columns; ++k) {
    const AnsiString name = ColumnName(f, k, names);
    grid->SetCells(k - 1 + firstCol, 0, name);
    grid->SetColWidths(k - 1 + firstCol, std::max(canvas->TextWidth(name) + margin, grid->DefaultColWidth()));
  }
}

}  // namespace

void TFormSearch::ListFieldsClick(TObject*) {
  TSingleBase* field = ChosenField();
  LabelFieldType->SetCaption(field ? field->FieldInfo().Name : AnsiString());
  FillSearchSwitch(field);
  // ShowPages may change the active page, so PageControl1Change has to follow it.
  ShowPages(field);
  PageControl1Change(PageControl1);
}

void TFormSearch::FillSearchSwitch(const TSingleBase* Field) {
  // 1.
  ComboSearchSwitch->Clear();
  FSwitchItems.clear();
  // Row 0 stands for the form's own pages and has a null partner in FSwitchItems. The combo rows
  // and FSwitchItems stay parallel, since the chosen row is used as an index when the query is
  // built.
  ComboSearchSwitch->Items().Add(GetResString(64825));
  FSwitchItems.push_back(nullptr);
  auto flagServes = [](int32_t flag, bool bitSet) {
    // A flag of -1 accepts both kinds of field, 0 wants the bit set and 1 wants it clear. A
    // plug-in with RangeFlag 0 thus serves range fields only.
    return flag == -1 || (flag == 0 && bitSet) || (flag == 1 && !bitSet);
  };
  for (TSearchControl* plugin = SearchControls; Field && plugin; plugin = plugin->NextMethod()) {
    // A plug-in serves a field either by type, array size and both flags, or, for a plug-in field,
    // by its GUID alone.
    const bool serves = (plugin->FieldType() == Field->FieldType && plugin->ArraySize() == Field->ArraySize &&
                         flagServes(plugin->RangeFlag(), IsRange(Field)) &&
                         flagServes(plugin->AtomAssigned(), (Field->TypeFlag & tfAtomAssigned) != 0)) ||
                        (Field->FieldType == ftPluginType && plugin->GUID() == Field->FDLLID);
    if (!serves) continue;
    ComboSearchSwitch->Items().Add(plugin->FieldName());
    FSwitchItems.push_back(plugin);
  }
  FIsQueryBuilded = false;
  // 2.
  const bool custom = Field && Field->FieldType == ftPluginType;
  const int32_t count = ComboSearchSwitch->Items().Count();
  // A plug-in field starts with its first matching plug-in and falls back to row 0 when there is
  // none. For other fields a plug-in is offered but not preselected.
  ComboSearchSwitch->SetItemIndex(custom && count > 1 ? 1 : 0);
  ComboSearchSwitch->SetVisible(custom || count > 1);
  if (custom) LabelCustomName->SetCaption(Field->FieldName);
}

void TFormSearch::ShowPage(TTabSheet* Page, bool Show) {
  // The page control shows only its active page itself.
  Page->SetTabVisible(Show);
  Page->SetEnabled(Show);
}

void TFormSearch::ShowPages(const TSingleBase* Field) {
  // Several pages can fit one field. A Real field with ArraySize 0 gets the number page, while one
  // with two columns and no range flag gets simple search, array, array options, array size and
  // peak search. A packed array has two columns but is no numberArray, so it gets neither simple
  // search nor peak search.
  const int32_t type = Field ? Field->FieldType : 0, columns = Field ? ArrayColumns(Field) : 0;
  const bool numberArray = IsNumber(type) && columns > 0;
  // A calculated field goes to the formula page or the number page, depending on how its equation
  // begins.
  const bool formula = type == ftFormula || (type == ftCalculated && IsFormulaEquation(Field));
  const bool numbers = (IsNumber(type) && columns == 0) || (type == ftCalculated && !formula);
  const bool arrays = numberArray || type == ftPackedArray;
  const std::vector<std::pair<TTabSheet*, bool>> fits = {
      {QueryStructure, type == ftStructure || type == ftChemStructure},
      {QueryFormula, formula},
      {QueryNumerical, numbers},
      {TabArraySimpleSearch, numberArray && !IsRange(Field)},
      {QueryArray, arrays},
      {QueryArrayOptions, arrays},
      {QueryString, type == ftAnsiString || type == ftText || type == ftFileLink || type == ftDatabaseLink ||
                        type == ftWebLink},
      {QueryList, type == ftList || type == ftDatabaseLink},
      {QueryBool, type == ftBoolean},
      {QueryDate, type == ftDate},
      {QueryAtomAssigned, Field && (Field->TypeFlag & tfAtomAssigned) && Field->ArraySize <= 1},
      {QueryCustom, type == ftPluginType},
      {QueryArraySize, columns > 0},
      {QueryPeakSearch, numberArray && columns <= 3},
  };
  // 3. Pages that do not fit go first, and the simple search's controls of the last field.
  for (const auto& [page, fit] : fits)
    if (!fit) ShowPage(page, false);
  while (ScrollSimpleSearch->ControlCount() > 0) delete ScrollSimpleSearch->Controls(0);
  // Without a field the work ends here, after the pages have been hidden and the old simple-search
  // controls deleted.
  if (!Field) return;
  for (const auto& [page, fit] : fits)
    if (fit) ShowPage(page, true);
  if (numbers) PrepareNumberPage(Field);
  if (TabArraySimpleSearch->TabVisible()) BuildSimpleSearch(Field);
  // PrepareArrayGrids asks whether the peak page is visible, so the pages have to be shown before
  // it runs.
  if (arrays) PrepareArrayGrids(Field);
  if (QueryString->TabVisible()) PrepareStringGrid(Field);
  if (QueryList->TabVisible()) PrepareListGrid(Field, type == ftList);
  // 12.
  for (int32_t i = 0; i < PageControl1->PageCount(); ++i) {
    // The order of the tabs decides which fitting page becomes active, not the order of the table.
    TTabSheet* page = PageControl1->Pages(i);
    if (page->TabVisible() && page->Enabled()) {
      PageControl1->SetActivePage(page);
      break;
    }
  }
}

void TFormSearch::FillUnits(TComboBox* Combo, const TSingleBase* Field) {
  Combo->Clear();
  // The units come from the first listed database, whichever databases are selected. The query
  // builder later looks up the chosen unit by name in the database it builds for, so the IDs need
  // not agree between databases.
  TSearchDocument* first = FMDIChildStore.empty() ? nullptr : DocumentAt(0);
  TListMaintain* lists = first ? first->ValueLists() : nullptr;
  // Without a document, value lists or a units list, the combo stays empty with index -1.
  if (const TListMain* units = lists ? lists->GetListFromName(Field->ListName[1]) : nullptr)
    for (int32_t i = 1; i <= units->NumberItems(); ++i)
      Combo->Items().AddObject(units->GetContentName(i), TObjSlot::FromInt(units->GetContentID(i - 1)));
  Combo->SetItemIndex(Combo->Items().Count() > 0 ? 0 : -1);
}

void TFormSearch::PrepareNumberPage(const TSingleBase* Field) {
  // 4. and 10.
  const bool calculated = Field->FieldType == ftCalculated, units = Field->FieldType == ftRealUnits;
  LabelNumericalUnits->SetVisible(units);
  ComboNumerical->SetVisible(units);
  RadioQueryNumberRange->SetVisible(!calculated && IsRange(Field));
  BitNumberSaveOptions->SetVisible(!calculated && IsRange(Field));
  // An exact search uses one number, so the maximum and its label are disabled with it.
  EditMaximalNumber->SetEnabled(!CheckExactNumber->Checked());
  LabelNumericalMaximal->SetEnabled(!CheckExactNumber->Checked());
  if (units) FillUnits(ComboNumerical, Field);
}

void TFormSearch::BuildSimpleSearch(const TSingleBase* Field) {
  // 5. One block for each column: its name, then "From" and "To" edits tagged -k and +k.
  const int32_t columns = ArrayColumns(Field), half = ScrollSimpleSearch->ClientWidth() / 2;
  int32_t top = 2;
  for (int32_t k = 1; k <= columns; ++k) {
    auto* name = new TLabel(ScrollSimpleSearch);
    name->SetParent(ScrollSimpleSearch);
    name->SetBounds(8, top, half * 2 - 16, 13);
    name->SetCaption(ColumnName(Field, k, columns));
    top += 18;
    for (const int32_t side : {-1, 1}) {
      const int32_t left = side < 0 ? 8 : half + 8;
      auto* label = new TLabel(ScrollSimpleSearch);
      label->SetParent(ScrollSimpleSearch);
      label->SetBounds(left, top + 4, 30, 13);
      label->SetCaption(side < 0 ? "From" : "To");
      auto* edit = new TEdit(ScrollSimpleSearch);
      edit->SetParent(ScrollSimpleSearch);
      edit->SetBounds(left + 36, top, half - 52, 21);
      // The query builder finds an edit's column and side by this tag alone: -2 is the lower bound
      // of column 2. A changed scheme has to change in SimpleSearch too.
      edit->SetTag(side * k);
    }
    top += 21 + 8;
  }
}

void TFormSearch::PrepareArrayGrids(const TSingleBase* Field) {
  // When the headings match, ignoring case, the method returns at once, which keeps the typed rows
  // and options.
  const int32_t n = ArrayColumns(Field), type = Field->FieldType;
  // 6.
  if (HeadingsMatch(StringGridSpectrum, Field, n, n, true)) return;
  LabelUsedUnits->SetVisible(type == ftRealUnits);
  ComboUsedUnits->SetVisible(type == ftRealUnits);
  if (type == ftRealUnits) FillUnits(ComboUsedUnits, Field);
  ResetQueryRows(StringGridSpectrum);
  TCanvas* canvas = Canvas();
  SetHeadings(StringGridSpectrum, canvas, Field, n, n, 4);
  if (QueryPeakSearch->TabVisible()) {
    ResetQueryRows(StringPeaks);
    SetHeadings(StringPeaks, canvas, Field, n, n, 4);
    SetHeadings(StringPeaksPenalties, canvas, Field, n, n, 4);
    // PointSearch recognises the "Max" in this text and passes an undefined penalty instead of a
    // number.
    for (int32_t c = 0; c < n; ++c) StringPeaksPenalties->SetCells(c, 1, "Max-Min");
  }
  // Column 0 of this grid is left alone, so the field's columns start at 1. ArraySearch reads them
  // with the same shift.
  SetHeadings(StringGridRanges, canvas, Field, n, n, 4, 1);
  for (int32_t c = 1; c <= n; ++c) {
    // Row 1 is the lower limit and row 2 the upper; ArraySearch reads this text as no limit.
    StringGridRanges->SetCells(c, 1, GetResString(5927));
    StringGridRanges->SetCells(c, 2, GetResString(5927));
  }
  SetHeadings(StringGridDeviations, canvas, Field, n, n, 4);
  for (int32_t c = 0; c < n; ++c) StringGridDeviations->SetCells(c, 1, "1");
  if (type == ftInteger) StringGridDeviations->SetCells(0, 1, "-1");
  GlobalSpectrum->Hide();
  CheckInverseX->Hide();
  CheckInverseX->SetChecked(false);
  // The picture styles that fit the columns, each with its style code.
  ComboPicture->Clear();
  auto style = [this](int32_t id, intptr_t code) {
    ComboPicture->Items().AddObject(GetResString(id), TObjSlot::FromInt(code));
  };
  // This style is added for every field, so row 0 exists when it is selected below.
  style(5935, 0);
  if (type == ftPackedArray) {
    style(4355, 1);
  } else if (n == 1) {
    style(4359, 5);
  } else if (n == 2) {
    style(4355, 1);
    style(4356, 2);
    style(4357, 3);
    style(4358, 4);
  } else if (n == 3) {
    style(4360, 6);
  }
  ComboPicture->SetItemIndex(0);
  // Splines serve packed arrays and two-column arrays that are no ranges, by default unless Integer.
  const bool packed = type == ftPackedArray, twoColumns = n == 2 && !IsRange(Field);
  CheckSplineX->SetEnabled(packed || twoColumns);
  // The spline box has to be set first, because the controls below take their state from it. A
  // two-column Integer field without ranges leaves it enabled but unchecked, which shows
  // RadioMatchType and enables the deviations.
  CheckSplineX->SetChecked(packed || (twoColumns && type != ftInteger));
  RadioMatchType->SetVisible(!CheckSplineX->Checked());
  RadioBaseline->SetVisible(CheckSplineX->Checked());
  StringGridDeviations->SetEnabled(n >= 2 && !CheckSplineX->Checked());
  LabelRelativePenalty->SetEnabled(StringGridDeviations->Enabled());
  CheckAutoScale->SetEnabled(n == 2 && CheckSplineX->Checked());
}

void TFormSearch::PrepareStringGrid(const TSingleBase* Field) {
  // 7.
  const int32_t type = Field->FieldType, m = std::max<int32_t>(Field->ArraySize, 1);
  // These two boxes depend on the type, not on the headings, so they are set before the early
  // return: two fields can share headings and differ in type.
  CheckSearchLink->SetVisible(type == ftWebLink);
  CheckBeginning->SetVisible(type == ftAnsiString || type == ftText || type == ftFileLink);
  if (HeadingsMatch(StringGridString, Field, m, Field->ArraySize, false)) return;
  RadioColumns->SetVisible(m > 1);
  RadioRows->SetEnabled(false);
  BitClearString->SetEnabled(false);
  ResetQueryRows(StringGridString);
  SetHeadings(StringGridString, Canvas(), Field, m, Field->ArraySize, 8);
}

void TFormSearch::PrepareListGrid(const TSingleBase* Field, bool ShowMatchGroups) {
  // 8. and 9.
  const int32_t m = std::max<int32_t>(Field->ArraySize, 1);
  // List fields have these groups; a database link uses the same grid without them.
  RadioColMatchList->SetVisible(ShowMatchGroups);
  RadioRowMatchList->SetVisible(ShowMatchGroups);
  if (HeadingsMatch(StringGridList, Field, m, Field->ArraySize, false)) return;
  if (ShowMatchGroups) {
    RadioColMatchList->SetVisible(m > 1);
    RadioRowMatchList->SetVisible(Field->ArraySize > 0);
  }
  RadioRowMatchList->SetEnabled(false);
  ResetQueryRows(StringGridList);
  SetHeadings(StringGridList, Canvas(), Field, m, Field->ArraySize, 4);
}

void TFormSearch::PageControl1Change(TObject*) {
  UpdateExecuteState();
  // The structure page reaches down to the bottom of the form; the others keep their height.
  if (PageControl1->ActivePage() == QueryStructure) {
    PageControl1->SetHeight(ClientHeight() - 2 - PageControl1->Top());
    // The page takes its new height from the realignment, and the button position below is
    // computed from that height.
    PageControl1->Realign();
    const int32_t bottom = QueryStructure->ClientHeight() - 2 - BitBuild->Height();
    // Both buttons share one top, two pixels above the bottom of the page: a page height of 300
    // and a button height of 25 give 273.
    BitBuild->SetTop(bottom);
    BitStructureOptions->SetTop(bottom);
  } else {
    PageControl1->SetHeight(FHeightStructure);
  }
}
