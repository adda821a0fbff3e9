// The query form's controls: the database and field lists, the search processing group and one
// page of the page control for each kind of field.
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/datetimepicker.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/grids.h"
#include "platform/gui/menus.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/stdctrls.h"
#include "search/ui/bonanza.h"
#include "search/ui/makecontrols.h"
#include "search/ui/sbuild.h"
#include "spectra/ui/spectrumwindow.h"

namespace {

using makecontrols::Make;
using makecontrols::MakeCaptioned;
using makecontrols::MakeLabel;
using makecontrols::MakeRadioGroup;

// The height is fixed at 25 so that buttons line up in rows; the default width of 90 is overridden
// for longer or shorter captions.
TBitBtn* MakeButton(TWinControl* Parent, const AnsiString& Name, const AnsiString& Caption, int32_t Left,
                    int32_t Top, int32_t Width = 90) {
  return MakeCaptioned<TBitBtn>(Parent, Name, Caption, Left, Top, Width, 25);
}

TCheckBox* MakeCheck(TWinControl* Parent, const AnsiString& Name, const AnsiString& Caption, int32_t Left,
                     int32_t Top, int32_t Width = 190) {
  return MakeCaptioned<TCheckBox>(Parent, Name, Caption, Left, Top, Width, 17);
}

// Row 0 becomes a fixed header row and the leading FixedCols columns become fixed too. With
// FixedCols 1 the current cell starts in column 1, with 0 it starts in column 0. A caller that
// wants no header row or no typing undoes that on the returned grid.
TStringGrid* MakeGrid(TWinControl* Parent, const AnsiString& Name, int32_t Left, int32_t Top, int32_t Width,
                      int32_t Height, int32_t ColCount, int32_t RowCount, int32_t FixedCols) {
  TStringGrid* grid = Make<TStringGrid>(Parent, Name, Left, Top, Width, Height);
  // The counts come before the fixed counts and the current column, so that those refer to columns
  // and rows the grid already has.
  grid->SetColCount(ColCount);
  grid->SetRowCount(RowCount);
  grid->SetFixedCols(FixedCols);
  grid->SetFixedRows(1);
  // The first data cell is current and in view.
  grid->SetLeftCol(FixedCols);
  grid->SetCol(FixedCols);
  grid->SetDefaultRowHeight(18);
  // The flag is added to the options the grid starts with, which keeps the rest of them.
  grid->SetOptions(grid->Options() | goEditing);
  return grid;
}

// The page control is the owner of the page and frees it. Attaching the page adds it behind the
// existing ones, so the order of calls to this function is the order of the tabs.
TTabSheet* MakePage(TPageControl* Control, const AnsiString& Name, const AnsiString& Caption) {
  TTabSheet* page = new TTabSheet(Control);
  page->SetName(Name);
  page->SetCaption(Caption);
  page->SetPageControl(Control);
  return page;
}

}  // namespace

// Parents are made before their children, and the pages before the methods that fill them.
// Handlers are mostly bound elsewhere, so this has to finish before code that uses the control
// pointers.
void TFormSearch::CreateControls() {
  SetCaption("Query");
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu);
  SetPosition(poScreenCenter);
  // The client area fits the layout below with a margin of 4: the page control ends at 204 + 440 =
  // 644 across and 4 + 474 = 478 down. A change to either size has to be made in both places.
  SetClientWidth(648);
  SetClientHeight(482);

  // The three groups on the left are stacked 2 apart: this one ends at 2 + 264 = 266, the next
  // runs from 268 to 418, and the bookmarks group from 420 to 478. Making one taller means moving
  // those below it.
  GroupSelection = MakeCaptioned<TGroupBox>(this, "GroupSelection", "Search selection", 4, 2, 196, 264);
  ListDatabases = Make<TListBox>(GroupSelection, "ListDatabases", 8, 18, 180, 92);
  // The fixed owner-draw style gives the items one common height, which the next line sets.
  ListDatabases->SetStyle(lbOwnerDrawFixed);
  ListDatabases->SetItemHeight(16);
  ListDatabases->SetMultiSelect(true);
  // With extended selection off, a plain click switches one database on or off and leaves the
  // others as they are, so several can be picked without Ctrl or Shift.
  ListDatabases->SetExtendedSelect(false);
  ListFields = Make<TListBox>(GroupSelection, "ListFields", 8, 116, 180, 118);
  ListFields->SetHint("Select a field to search");
  ListFields->SetShowHint(true);
  LabelFieldType = MakeLabel(GroupSelection, "LabelFieldType", "", 8, 240);

  GroupProcessing = MakeCaptioned<TGroupBox>(this, "GroupProcessing", "Search processing", 4, 268, 196, 150);
  rxThreadPriority = Make<TrxSlider>(GroupProcessing, "rxThreadPriority", 8, 16, 180, 26);
  // The value runs from 0 to 4 in whole steps. High stands under the left end and Low under the
  // right, so on screen a smaller value means a higher priority, and code that reads the slider
  // has to take it in that direction.
  rxThreadPriority->SetMinValue(0);
  rxThreadPriority->SetMaxValue(4);
  rxThreadPriority->SetIncrement(1);
  // 2 is the middle of the range and lies over the Normal caption.
  rxThreadPriority->SetValue(2);
  LabelHigh = MakeLabel(GroupProcessing, "LabelHigh", "High", 8, 42);
  LabelNormal = MakeLabel(GroupProcessing, "LabelNormal", "Normal", 80, 42);
  LabelLow = MakeLabel(GroupProcessing, "LabelLow", "Low", 164, 42);
  LabelCurrentRecordCaption =
      MakeLabel(GroupProcessing, "LabelCurrentRecordCaption", "Current record", 8, 58);
  LabelTotalRecordsCaption =
      MakeLabel(GroupProcessing, "LabelTotalRecordsCaption", "Total no. of records", 8, 74);
  LabelFoundRecordsCaption = MakeLabel(GroupProcessing, "LabelFoundRecordsCaption", "No.of hits", 8, 90);
  // The numbers have labels of their own, level with their captions at 58, 74 and 90, so that a
  // running search can change them without rebuilding the caption text. They start empty.
  LabelCurrentRecord = MakeLabel(GroupProcessing, "LabelCurrentRecord", "", 130, 58);
  LabelTotalRecords = MakeLabel(GroupProcessing, "LabelTotalRecords", "", 130, 74);
  LabelFoundRecords = MakeLabel(GroupProcessing, "LabelFoundRecords", "", 130, 90);
  BitExecute = MakeButton(GroupProcessing, "BitExecute", "Execu&te", 8, 112, 86);
  // Cancel has the same rectangle as Execute and starts hidden. Code that shows one of the two has
  // to hide the other, or one would cover the other.
  BitCancel = MakeButton(GroupProcessing, "BitCancel", "Cancel search", 8, 112, 86);
  BitCancel->Hide();
  ComboSearchSwitch = Make<TComboBox>(GroupProcessing, "ComboSearchSwitch", 100, 114, 88, 21);
  // The drop-down list style allows no typed text, so the choice is one of the items or none. The
  // items are not filled here.
  ComboSearchSwitch->SetStyle(csDropDownList);

  GroupBookmarkKeep =
      MakeCaptioned<TGroupBox>(this, "GroupBookmarkKeep", "Existing bookmarks combining", 4, 420, 196, 58);
  CheckKeepBookmarks = MakeCheck(GroupBookmarkKeep, "CheckKeepBookmarks", "Combine with logic", 8, 16, 180);
  RadioANDBookmark =
      MakeCaptioned<TRadioButton>(GroupBookmarkKeep, "RadioANDBookmark", "And", 24, 36, 60, 17);
  RadioORBookmark = MakeCaptioned<TRadioButton>(GroupBookmarkKeep, "RadioORBookmark", "OR", 100, 36, 60, 17);
  // Radio buttons with the same parent exclude each other, so checking And leaves OR clear and
  // there is a defined logic from the start.
  RadioANDBookmark->SetChecked(true);
  CheckStayOnTop = MakeCheck(this, "CheckStayOnTop", "Stay on top", 4, 464, 120);
  // The box lies at 464, inside the area of the bookmarks group, which reaches down to 478. Code
  // that shows it has to make room there first.
  CheckStayOnTop->Hide();
  // A timer has no place on the form, so it is built directly with the form as its owner, which
  // frees it.
  TimerHighlight = new TTimer(this);
  TimerHighlight->SetName("TimerHighlight");
  // It is disabled at once, so no tick arrives until other code enables it; the ticks then come
  // one second apart.
  TimerHighlight->SetEnabled(false);
  TimerHighlight->SetInterval(1000);

  PageControl1 = Make<TPageControl>(this, "PageControl1", 204, 4, 440, 474);
  // These calls fix the tab order from left to right. Inserting a page in the middle shifts the
  // index of the pages after it, which matters to code that addresses pages by number.
  QueryStructure = MakePage(PageControl1, "QueryStructure", "Structure");
  QueryFormula = MakePage(PageControl1, "QueryFormula", "Formula");
  QueryNumerical = MakePage(PageControl1, "QueryNumerical", "Numerical");
  TabArraySimpleSearch = MakePage(PageControl1, "TabArraySimpleSearch", "Simple search");
  QueryArray = MakePage(PageControl1, "QueryArray", "Array");
  QueryArrayOptions = MakePage(PageControl1, "QueryArrayOptions", "Options");
  QueryString = MakePage(PageControl1, "QueryString", "String");
  QueryList = MakePage(PageControl1, "QueryList", "List");
  QueryBool = MakePage(PageControl1, "QueryBool", "Boolean");
  QueryDate = MakePage(PageControl1, "QueryDate", "Date");
  QueryAtomAssigned = MakePage(PageControl1, "QueryAtomAssigned", "Atom assign");
  QueryCustom = MakePage(PageControl1, "QueryCustom", "Custom");
  QueryArraySize = MakePage(PageControl1, "QueryArraySize", "Array size");
  QueryPeakSearch = MakePage(PageControl1, "QueryPeakSearch", "Point search");
  // Filling starts after the last page exists, because the methods do not follow the tab order:
  // this first one also fills the atom assignment page, and CreateArrayPages also fills the point
  // search page, the last tab.
  CreateStructurePages();
  CreateFormulaAndNumberPages();
  CreateArrayPages();
  CreateTextPages();
  CreateOtherPages();
}

// The options of the search types lie over one another in the column that starts at 146, from 300
// downwards. They can share that space because one set is visible at a time; whoever changes the
// search type has to switch the sets over as a whole.
void TFormSearch::CreateStructurePages() {
  TTabSheet* p = QueryStructure;
  StructureSearchType = MakeRadioGroup(p, "StructureSearchType", "Search type",
                                       {"&Fragment", "Exa&ct", "Si&milar"}, 0, 8, 300, 130, 76);
  CheckCharge = MakeCheck(p, "CheckCharge", "Charge se&nsitivity", 146, 300, 200);
  CheckIsotope = MakeCheck(p, "CheckIsotope", "&Isotope sensitivity", 146, 320, 200);
  SemipolarType = MakeCheck(p, "SemipolarType", "Semipolar bond as do&uble", 146, 340, 200);
  // Semipolar bonds count as double bonds unless the user clears the box; the atom assignment page
  // starts the same way.
  SemipolarType->SetChecked(true);
  // RadioStereo and RadioStereoV3 have the same rectangle and the same captions. The first is
  // hidden, so the second is what the user sees, and code that reads the choice has to read the
  // one that is on show.
  RadioStereo = MakeRadioGroup(p, "RadioStereo", "Stereo", {"Absolute", "Relative"}, 1, 146, 360, 200, 40, 2);
  RadioStereo->Hide();
  RadioStereoV3 =
      MakeRadioGroup(p, "RadioStereoV3", "Stereo", {"Absolute", "Relative"}, 1, 146, 360, 200, 40, 2);
  // The similarity controls begin here, in the place of the charge and isotope boxes: both this
  // label and CheckCharge are at 146, 300.
  LabelDifferent = MakeLabel(p, "LabelDifferent", "Different", 146, 300);
  LabelIdentical = MakeLabel(p, "LabelIdentical", "Identical", 370, 300);
  Similarity = Make<TBonanza>(p, "Similarity", 146, 316, 270, 34);
  Similarity->SetSliderMinColor(clBlue);
  Similarity->SetSliderMaxColor(clBlue);
  // Just the lower position is set, to 90; the upper one stays where the control puts it.
  Similarity->SetSliderMinPos(90);
  CheckSortByMatching = MakeCheck(p, "CheckSortByMatching", "Sort by matchi&ng", 146, 356, 200);
  // The exact search's options start here, again at 146, 300, with the stereo group below them at
  // 320.
  CheckSaltPart = MakeCheck(p, "CheckSaltPart", "Ignore salt part", 146, 300, 200);
  GroupStereoSearch = MakeCaptioned<TGroupBox>(p, "GroupStereoSearch", "Stereo", 146, 320, 270, 90);
  RadioStereoNotSearch =
      MakeCaptioned<TRadioButton>(GroupStereoSearch, "RadioStereoNotSearch", "Not search", 8, 16, 90, 17);
  // Without this line none of the three stereo choices would be marked, since single radio buttons
  // have no common index as a radio group has.
  RadioStereoNotSearch->SetChecked(true);
  RadioStereoSearch =
      MakeCaptioned<TRadioButton>(GroupStereoSearch, "RadioStereoSearch", "Search", 100, 16, 80, 17);
  RadioStereoHard =
      MakeCaptioned<TRadioButton>(GroupStereoSearch, "RadioStereoHard", "Hard", 184, 16, 80, 17);
  CheckStereoAtomMatch = MakeCheck(GroupStereoSearch, "CheckStereoAtomMatch", "Atom match", 8, 36);
  CheckStereoBondMatch = MakeCheck(GroupStereoSearch, "CheckStereoBondMatch", "Bond match", 8, 52);
  CheckStereoConfiguration = MakeCheck(GroupStereoSearch, "CheckStereoConfiguration", "Configuration", 8, 68);
  // The group is 20 high and ends at 320, where the stereo group begins. No controls are put into
  // it here.
  GroupTautomers = MakeCaptioned<TGroupBox>(p, "GroupTautomers", "Tautomers", 146, 300, 270, 20);
  BitBuild = MakeButton(p, "BitBuild", "&Build query...", 8, 412, 110);
  BitStructureOptions = MakeButton(p, "BitStructureOptions", "Sa&ve options", 124, 412);
  // The design state is the fragment search: the options of the other two types are hidden.
  for (TControl* c :
       std::initializer_list<TControl*>{LabelDifferent, LabelIdentical, Similarity, CheckSortByMatching,
                                        CheckSaltPart, GroupStereoSearch, GroupTautomers})
    c->Hide();

  // The atom assignment page repeats the layout of the structure page but has controls of its own,
  // so a choice made on one page does not change the other.
  TTabSheet* a = QueryAtomAssigned;
  RadioStereoAssignment =
      MakeRadioGroup(a, "RadioStereoAssignment", "Stereo", {"Not search", "Search"}, 0, 8, 300, 130, 60);
  CheckChargeAssignment = MakeCheck(a, "CheckChargeAssignment", "Charge se&nsitivity", 146, 300, 200);
  CheckIsotopeAssignment = MakeCheck(a, "CheckIsotopeAssignment", "&Isotope sensitivity", 146, 320, 200);
  CheckSemipolarAssignment =
      MakeCheck(a, "CheckSemipolarAssignment", "Semipolar bond as do&uble", 146, 340, 200);
  CheckSemipolarAssignment->SetChecked(true);
  RadioStereoAssignmentV3 = MakeRadioGroup(a, "RadioStereoAssignmentV3", "Stereo labels",
                                           {"Absolute", "Relative"}, 1, 146, 360, 200, 40, 2);
  // The stereo labels start disabled, in step with Not search being the choice in
  // RadioStereoAssignment.
  RadioStereoAssignmentV3->SetEnabled(false);
  CheckDistances = MakeCheck(a, "CheckDistances", "Conser&ve topological distances", 8, 366, 134);
  // The box is hidden at 366, directly above the histogram box at 386, so showing it moves
  // nothing.
  CheckDistances->Hide();
  CheckHistogram = MakeCheck(a, "CheckHistogram", "&Create histogram", 8, 386, 134);
  BitBuildQueryAssignment = MakeButton(a, "BitBuildQueryAssignment", "&Build query...", 8, 412, 110);
}

// The two pages share no controls. The formula page starts with a single element column, the
// numerical page with empty bounds.
void TFormSearch::CreateFormulaAndNumberPages() {
  TTabSheet* f = QueryFormula;
  // Two columns and three rows: column 0 is fixed for the row captions, column 1 is the first
  // element, and below the symbol come the lower and the upper bound. Two columns are also the
  // fewest that deleting leaves.
  StringGridFormula = MakeGrid(f, "StringGridFormula", 8, 8, 416, 80, 2, 3, 1);
  // The element symbols stand in row 0, which MakeGrid has made a fixed header. Here it becomes an
  // ordinary row, and the view is set back to begin with it.
  StringGridFormula->SetFixedRows(0);
  StringGridFormula->SetTopRow(0);
  // The hint text is replaced while the mouse moves over the columns, by the handler bound below;
  // without this switch it would not be shown.
  StringGridFormula->SetShowHint(true);
  StringGridFormula->OnMouseMove = [this](TObject* Sender, TShiftState Shift, int32_t X, int32_t Y) {
    StringGridFormulaMouseMove(Sender, Shift, X, Y);
  };
  BitAddFormula = MakeButton(f, "BitAddFormula", "Add col&umn", 8, 96, 100);
  BitDeleteFormula = MakeButton(f, "BitDeleteFormula", "Delete &column", 114, 96, 100);
  // With one element column there is nothing that may be deleted. UpdateFormulaButtons enables the
  // button as soon as the grid has more than 2 columns.
  BitDeleteFormula->SetEnabled(false);
  CheckExactFormula = MakeCheck(f, "CheckExactFormula", "&Exact formula", 8, 132, 110);
  EditExactFormula = Make<TEdit>(f, "EditExactFormula", 124, 130, 200, 21);
  // The edit field follows CheckExactFormula, which starts clear; CheckExactFormulaClick keeps the
  // two in step from then on.
  EditExactFormula->SetEnabled(false);
  FormulaSearchType = MakeRadioGroup(f, "FormulaSearchType", "Undefined elements",
                                     {"may be &present", "must be a&bsent "}, 0, 8, 160, 200, 60);

  TTabSheet* n = QueryNumerical;
  LabelNumericalMinimal = MakeLabel(n, "LabelNumericalMinimal", "Minimal value", 8, 12);
  EditMinimalNumber = Make<TEdit>(n, "EditMinimalNumber", 100, 8, 120, 21);
  LabelNumericalMaximal = MakeLabel(n, "LabelNumericalMaximal", "Maximal value", 8, 40);
  EditMaximalNumber = Make<TEdit>(n, "EditMaximalNumber", 100, 36, 120, 21);
  CheckExactNumber = MakeCheck(n, "CheckExactNumber", "&Exact value search", 8, 66);
  LabelNumericalUnits = MakeLabel(n, "LabelNumericalUnits", "Units", 232, 12);
  ComboNumerical = Make<TComboBox>(n, "ComboNumerical", 270, 8, 140, 21);
  ComboNumerical->SetStyle(csDropDownList);
  // The third choice, Ranges overlap, is the one marked at the start.
  RadioQueryNumberRange =
      MakeRadioGroup(n, "RadioQueryNumberRange", "Range search",
                     {"Query inside range", "Range inside query", "Ranges overlap"}, 2, 8, 92, 240, 76);
  BitNumberSaveOptions = MakeButton(n, "BitNumberSaveOptions", "Sa&ve options", 8, 176);
}

// Simple search, array, options and point search pages are filled here. Grids that hold points
// start with a header row and one empty data row.
void TFormSearch::CreateArrayPages() {
  ScrollSimpleSearch = Make<TScrollBox>(TabArraySimpleSearch, "ScrollSimpleSearch", 0, 0, 432, 444);
  // Client alignment makes the box fill the page, so it follows the page's size and the numbers
  // given above serve just as a start.
  ScrollSimpleSearch->SetAlign(alClient);
  ScrollSimpleSearch->SetBorderStyle(bsNone);

  TTabSheet* a = QueryArray;
  StringGridSpectrum = MakeGrid(a, "StringGridSpectrum", 8, 8, 200, 300, 2, 2, 0);
  BitAddRow = MakeButton(a, "BitAddRow", "Add", 8, 314, 60);
  BitDeleteRow = MakeButton(a, "BitDeleteRow", "D&el", 72, 314, 60);
  // Delete and Clear start disabled because the single data row is still empty. The same holds for
  // the peak grid further down.
  BitDeleteRow->SetEnabled(false);
  BitClear = MakeButton(a, "BitClear", "&Clear", 136, 314, 60);
  BitClear->SetEnabled(false);
  BitLoad = MakeButton(a, "BitLoad", "Load", 8, 344, 60);
  LabelPicture = MakeLabel(a, "LabelPicture", "Picture", 216, 12);
  ComboPicture = Make<TComboBox>(a, "ComboPicture", 264, 8, 150, 21);
  ComboPicture->SetStyle(csDropDownList);
  CheckInverseX = MakeCheck(a, "CheckInverseX", "&Inverse", 216, 36, 100);
  CheckInverseX->Hide();
  LabelUsedUnits = MakeLabel(a, "LabelUsedUnits", "Units", 216, 380);
  ComboUsedUnits = Make<TComboBox>(a, "ComboUsedUnits", 264, 376, 150, 21);
  ComboUsedUnits->SetStyle(csDropDownList);
  GlobalSpectrum = Make<TGlobalSpectrumWindow>(a, "GlobalSpectrum", 216, 60, 200, 300);
  // The plot starts hidden and leaves a gap from 60 to 360 between the picture choice and the
  // units. It exists even while hidden, which BindValuePages relies on when it hooks its events
  // and its menu.
  GlobalSpectrum->Hide();

  TTabSheet* o = QueryArrayOptions;
  CheckSplineX = MakeCheck(o, "CheckSplineX", "Use splin&e", 8, 8, 120);
  RadioMatchType = MakeRadioGroup(o, "RadioMatchType", "Point match", {"Point to point", "Points to point"},
                                  1, 8, 30, 200, 72);
  // The baseline group has the same rectangle as the point match group and starts hidden, so the
  // two must not be shown together.
  RadioBaseline = MakeRadioGroup(o, "RadioBaseline", "Baseline correction", {"None", "Linear", "Parabolic"},
                                 0, 8, 30, 200, 72);
  RadioBaseline->Hide();
  CheckAutoScale = MakeCheck(o, "CheckAutoScale", "Normalize Y-axis", 8, 108);
  CheckAutoScale->SetChecked(true);
  LabelRelativePenalty = MakeLabel(o, "LabelRelativePenalty", "Relative deviations", 8, 132);
  // One header row and one value row, each 18 high, fit into the height of 42. The penalties grid
  // of the point search page is cut the same way.
  StringGridDeviations = MakeGrid(o, "StringGridDeviations", 8, 148, 300, 42, 1, 2, 0);
  LabelRanges = MakeLabel(o, "LabelRanges", "Ranges", 8, 196);
  StringGridRanges = MakeGrid(o, "StringGridRanges", 8, 212, 300, 62, 2, 3, 1);
  LabelOpposite = MakeLabel(o, "LabelOpposite", "Opposite", 8, 284);
  rxHamilton = Make<TrxSlider>(o, "rxHamilton", 64, 278, 220, 26);
  LabelHamiltonIdentical = MakeLabel(o, "LabelHamiltonIdentical", "Identical", 290, 284);
  // Opposite stands at the left end and Identical at the right, so 0 asks for the least likeness
  // and 100 for the greatest. The start value of 50 is the middle.
  rxHamilton->SetMinValue(0);
  rxHamilton->SetMaxValue(100);
  rxHamilton->SetIncrement(1);
  rxHamilton->SetValue(50);
  CheckHamiltonSort = MakeCheck(o, "CheckHamiltonSort", "So&rt by matching", 8, 312);
  LabelPercentPoints = MakeLabel(o, "LabelPercentPoints", "Minimal % of points", 8, 340);
  rxSpinPercentPoints = Make<TSpinEdit>(o, "rxSpinPercentPoints", 130, 336, 60, 21);
  // The limits come before the value, so that 50 is set within a range already known. Zero percent
  // cannot be chosen, since the range begins at 1.
  rxSpinPercentPoints->SetMinValue(1);
  rxSpinPercentPoints->SetMaxValue(100);
  rxSpinPercentPoints->SetValue(50);
  BitArraySaveOptions = MakeButton(o, "BitArraySaveOptions", "Sa&ve", 8, 368);

  TTabSheet* s = QueryPeakSearch;
  StringPeaks = MakeGrid(s, "StringPeaks", 8, 8, 260, 250, 2, 2, 0);
  BitLoadPeaks = MakeButton(s, "BitLoadPeaks", "Load", 276, 8, 60);
  BitAddPeak = MakeButton(s, "BitAddPeak", "Add", 276, 38, 60);
  BitDeletePeak = MakeButton(s, "BitDeletePeak", "D&el", 276, 68, 60);
  BitDeletePeak->SetEnabled(false);
  BitClearPeak = MakeButton(s, "BitClearPeak", "&Clear", 276, 98, 60);
  BitClearPeak->SetEnabled(false);
  StringPeaksPenalties = MakeGrid(s, "StringPeaksPenalties", 8, 266, 260, 42, 2, 2, 0);
  CheckSuggestPenalty =
      MakeCheck(s, "CheckSuggestPenalty", "Suggest penalty for search in peaktables", 8, 316, 300);
  // The -1 leaves the group without a choice, and it starts disabled because CheckSuggestPenalty
  // is clear. Code that reads the index has to be ready for -1.
  RadioIRPenalty = MakeRadioGroup(s, "RadioIRPenalty", "",
                                  {"IR", "1H NMR", "13C NMR", "MS(Imax=999)", "MS(Imax=9999)", "Default"}, -1,
                                  8, 336, 300, 70, 2);
  RadioIRPenalty->SetEnabled(false);
  LabelPeakdev = MakeLabel(s, "LabelPeakdev", "Threshold", 8, 416);
  rxSpinPeakdev = Make<TSpinEdit>(s, "rxSpinPeakdev", 80, 412, 60, 21);
  rxSpinPeakdev->SetMinValue(0);
  rxSpinPeakdev->SetMaxValue(100);
}

// The string and list pages look alike but are filled differently: text is typed into the string
// grid, while list cells are picked in an editor or read from a file.
void TFormSearch::CreateTextPages() {
  TTabSheet* s = QueryString;
  StringGridString = MakeGrid(s, "StringGridString", 8, 8, 416, 180, 1, 2, 0);
  StringGridString->SetHint("Use ... (three points) to delimit two strings for a range search");
  RadioRows = MakeRadioGroup(s, "RadioRows", "Rows", {"And(&1)", "Or(&2)"}, 1, 8, 194, 130, 40, 2);
  // With one data row there are no rows to combine, so the choice is disabled; the same goes for
  // the list page. The column choice stays enabled.
  RadioRows->SetEnabled(false);
  RadioColumns = MakeRadioGroup(s, "RadioColumns", "Columns", {"And(&3)", "Or(&4)"}, 0, 146, 194, 130, 40, 2);
  CheckCase = MakeCheck(s, "CheckCase", "Case-se&nsitive", 8, 242);
  CheckWholeWord = MakeCheck(s, "CheckWholeWord", "Whole wo&rd only", 8, 262);
  CheckBeginning =
      MakeCheck(s, "CheckBeginning", "Beginning of &phrase (used for range search)", 8, 282, 300);
  CheckExactString = MakeCheck(s, "CheckExactString", "Exact string", 8, 302);
  CheckSearchLink = MakeCheck(s, "CheckSearchLink", "Search l&ink also", 8, 322);
  BitAddRowString = MakeButton(s, "BitAddRowString", "Add ro&w", 8, 350);
  BitDeleteRowString = MakeButton(s, "BitDeleteRowString", "D&elete row", 104, 350);
  BitClearString = MakeButton(s, "BitClearString", "&Clear", 200, 350);
  BitClearString->SetEnabled(false);
  BitReadFile = MakeButton(s, "BitReadFile", "Read f&ile...", 8, 380);
  BitAddFile = MakeButton(s, "BitAddFile", "Add data from file...", 104, 380, 130);
  BitSaveStringOptions = MakeButton(s, "BitSaveStringOptions", "Sa&ve options", 8, 410);

  TTabSheet* l = QueryList;
  StringGridList = MakeGrid(l, "StringGridList", 8, 8, 416, 180, 1, 2, 0);
  // Typing is switched off because a list cell has two parts, the name shown and the item
  // identifier in its object slot. Typed text would change the name and leave the identifier
  // behind.
  StringGridList->SetOptions(StringGridList->Options() & ~goEditing);
  RadioRowMatchList = MakeRadioGroup(l, "RadioRowMatchList", "Rows", {"And", "Or"}, 1, 8, 194, 130, 40, 2);
  RadioRowMatchList->SetEnabled(false);
  RadioColMatchList =
      MakeRadioGroup(l, "RadioColMatchList", "Columns", {"And", "Or"}, 0, 146, 194, 130, 40, 2);
  BitAddRowList = MakeButton(l, "BitAddRowList", "Add ro&w", 8, 242);
  BitDeleteRowList = MakeButton(l, "BitDeleteRowList", "D&elete row", 104, 242);
  BitClearList = MakeButton(l, "BitClearList", "&Clear", 200, 242);
  BitClearList->SetEnabled(false);
  Label16 = MakeLabel(l, "Label16", "Load item numbers from a file...", 8, 276);
  // The label serves as a button, and the hand cursor is what tells the user so. Its click is
  // bound in BindValuePages.
  Label16->SetCursor(crHandPoint);
}

// The Boolean, date, custom and array size pages need little more than placing their controls.
void TFormSearch::CreateOtherPages() {
  RadioTrue = MakeCaptioned<TRadioButton>(QueryBool, "RadioTrue", "T&rue", 8, 12, 100, 17);
  // True is marked at the start, so a Boolean query has a value even if the user touches nothing.
  RadioTrue->SetChecked(true);
  RadioFalse = MakeCaptioned<TRadioButton>(QueryBool, "RadioFalse", "&False", 8, 34, 100, 17);

  TTabSheet* d = QueryDate;
  LabelFromDate = MakeLabel(d, "LabelFromDate", "From", 8, 12);
  DateEditFrom = Make<TDateTimePicker>(d, "DateEditFrom", 60, 8, 140, 21);
  LabelToDate = MakeLabel(d, "LabelToDate", "To", 8, 40);
  DateEditTo = Make<TDateTimePicker>(d, "DateEditTo", 60, 36, 140, 21);
  CheckExactDate = MakeCheck(d, "CheckExactDate", "Exact date search", 8, 66);

  // The label starts without text, and the button below it is placed at 36 so that one line of
  // text fits above it.
  LabelCustomName = MakeLabel(QueryCustom, "LabelCustomName", "", 8, 12);
  BitBuildQuery = MakeButton(QueryCustom, "BitBuildQuery", "Build query...", 8, 36, 110);

  TTabSheet* z = QueryArraySize;
  LabelMinNoElements = MakeLabel(z, "LabelMinNoElements", "Minimal number of elements", 8, 12);
  EditMinNoElements = Make<TEdit>(z, "EditMinNoElements", 180, 8, 100, 21);
  LabelMaxNoElements = MakeLabel(z, "LabelMaxNoElements", "Maximal number of elements", 8, 40);
  EditMaxNoElements = Make<TEdit>(z, "EditMaxNoElements", 180, 36, 100, 21);
}
