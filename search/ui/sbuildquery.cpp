// Building the search objects from the query form's active page: the class that fits the chosen
// field and page, its values read from the page's controls and checked, with the messages that lead
// the user to the control that is wrong.
#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <utility>

#include "core/int32list.h"
#include "core/undef.h"
#include "core/virtarray.h"
#include "drawing/editedmolecule.h"
#include "editor/ui/structw.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/datetimepicker.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/grids.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "schema/fielddef.h"
#include "schema/listmaintain.h"
#include "search/arraysearch.h"
#include "search/labelsearch.h"
#include "search/numbersearch.h"
#include "search/splinesearch.h"
#include "search/structuresearch.h"
#include "search/textsearch.h"
#include "search/ui/bonanza.h"
#include "search/ui/querygrids.h"
#include "search/ui/queryservices.h"
#include "search/ui/sbuild.h"

namespace {

// Turns the chosen field and the active page into search objects for one database. Build runs
// Choose, which picks one method by plug-in, page and field type; that method reads and checks its
// controls and calls Make, which creates the requested number of equally set objects. The outcome
// gathers in R, and an empty R.Objects means that no query was built, whether through wrong input,
// a refused question or an exception. Messages appear in interactive builds only, while a unit or
// list item that this database lacks is reported through R.NotInDatabase.
constexpr int32_t ftFormula = 2, ftReal = 3, ftRealUnits = 4, ftInteger = 5, ftAnsiString = 6, ftList = 7,
                  ftBoolean = 9, ftDate = 14, ftChemStructure = 18, ftDatabaseLink = 19, ftWebLink = 20,
                  ftFileLink = 23;
// A formula query has at most this many element columns and lists.
constexpr int32_t FormulaCapacity = 202;

bool IsNumberType(int32_t type) {
  // ftRecord counts as a number here, so Choose sends such a field to the array or number search.
  return type == ftReal || type == ftRealUnits || type == ftInteger || type == ftRecord;
}

// A packed array counts as two columns.
int32_t ArrayColumns(const TSingleBase* f) {
  return f->FieldType == ftPackedArray ? 2 : f->ArraySize;
}

AnsiString ColumnName(const TSingleBase* f, int32_t k) {
  return ArrayColumns(f) < 2 ? f->FieldName : f->ColomnDescription.at(static_cast<size_t>(k));
}

// A non-empty edit text as a real; blank text is the undefined real.
bool EditValue(const TEdit* Edit, double& Value) {
  return TextToReal(Edit->Text(), Value);
}

}  // namespace

// One build: the form's values for one database, made into Count search objects.
class TQueryBuilder {
 public:
  // Count is raised to at least 1. Without a Database the first listed window is used; with no
  // window at all FDocument stays null, and lookups in value lists then find nothing.
  TQueryBuilder(TFormSearch& Form, bool Interactive, TObject* Database, int32_t Count)
      : F(Form), FInteractive(Interactive), FCount(std::max(Count, 1)) {
    TObject* window = Database;
    if (!window && !F.FMDIChildStore.empty()) window = F.FMDIChildStore.front();
    FDocument = window ? SearchDocumentOf(window) : nullptr;
  }

  TBuiltQuery Build() {
    // The position is recorded even when no field is chosen and the result is otherwise empty.
    R.FieldPosition = F.ListFields->ItemIndex();
    FField = F.ChosenField();
    if (!FField) return std::move(R);
    try {
      Choose();
    } catch (const std::exception& e) {
      // Objects made before the exception are dropped, so the caller gets a complete set or none.
      R.Objects.clear();
      const auto* error = dynamic_cast<const Exception*>(&e);
      Error(error ? error->Message() : AnsiString(e.what()));
    }
    if (R.Objects.empty()) {
      R.HistoData.reset();
      R.HistoStrings.reset();
    }
    // R is a member, so it would not be moved without std::move. It is spent afterwards, and a
    // builder serves one build.
    return std::move(R);
  }

 private:
  // Shows an error in an interactive build; a box that cannot be shown (memory has run out) is
  // left, since the build gives no object either way.
  void Error(const AnsiString& Text) const {
    if (!FInteractive) return;
    try {
      MessageDlg(Text, mtError, {mbOK});
    } catch (const std::exception&) {
    }
  }
  // A question that only an interactive build with a message-box face asks; otherwise No.
  bool Ask(const AnsiString& Text) const {
    // A build that cannot ask takes No as the answer, so an empty point or simple search then
    // gives no objects.
    if (!FInteractive || MessageBoxesSilenced()) return false;
    return MessageDlg(Text, mtWarning, mbYesNo) == mrYes;
  }
  void Activate(TTabSheet* Page) const { F.PageControl1->SetActivePage(Page); }
  static void SelectCell(TStringGrid* Grid, int32_t Col, int32_t Row) {
    Grid->SetCol(Col);
    Grid->SetRow(Row);
  }
  bool PageActive(TTabSheet* Page) const { return F.PageControl1->ActivePage() == Page; }

  // Makes the Count objects of class T on the field, each set by Set; none when Set refuses one.
  template <class T>
  bool Make(const std::function<bool(T&)>& Set) {
    // The result is all or nothing: with a count of 4 and a refusal at the third object, the first
    // two are discarded. Set runs once for each object, so a status it captures by reference is
    // that of the last object tried.
    R.Objects.clear();
    for (int32_t i = 0; i < FCount; ++i) {
      auto object = std::make_unique<T>(FField);
      if (!Set(*object)) {
        R.Objects.clear();
        return false;
      }
      R.Objects.push_back(std::move(object));
    }
    return true;
  }

  // The database's value list of the given name; nil when it has none.
  const TListMain* DatabaseList(const AnsiString& Name) const {
    TListMaintain* lists = FDocument ? FDocument->ValueLists() : nullptr;
    return lists ? lists->GetListFromName(Name) : nullptr;
  }
  // The unit chosen in Combo, found by its name in the database's units list; -1 for none.
  static int32_t ChosenUnit(TComboBox* Combo, const TListMain* Units) {
    // The lookup goes by name because the combo was filled from the first listed database, whose
    // IDs may differ from those in Units.
    const int32_t index = Combo->ItemIndex();
    if (!Units || index < 0 || index >= Combo->Items().Count()) return -1;
    const int32_t id = Units->GetNameID(Combo->Items().Strings(index));
    return id == UndefInteger ? -1 : id;
  }

  // A unit that is chosen but missing from this database's units list (or a database without the
  // list) is this database's lack, not the query's.
  void LacksUnit(TComboBox* Combo, const TListMain* Units) {
    // A missing units list counts as the database's lack, and so does a chosen unit whose name is
    // not found. If the list exists but nothing is chosen in the combo, NotInDatabase stays false.
    const int32_t index = Combo->ItemIndex();
    R.NotInDatabase = !Units || (index >= 0 && index < Combo->Items().Count());
  }

  void Choose() {
    const int32_t type = FField->FieldType, columns = FField->ArraySize;
    const int32_t plugin = F.ComboSearchSwitch->ItemIndex();
    // Row 0 stands for the form's own pages, so a real plug-in starts at 1 and takes precedence
    // over the page and the type.
    if (plugin >= 1) return Plugin(plugin);
    const bool assigned = (FField->TypeFlag & tfAtomAssigned) != 0, range = (FField->TypeFlag & tfRange) != 0;
    const bool arrays = IsNumberType(type) || type == ftPackedArray;
    // The tests of the active page come before those of the type, because one array field can show
    // several pages that lead to different searches. A two-column Real field reaches PointSearch,
    // SimpleSearch or ArraySize by page, and ArraySearch otherwise.
    if (columns > 0 && PageActive(F.QueryPeakSearch)) return PointSearch();
    if (columns > 0 && !range && PageActive(F.TabArraySimpleSearch)) return SimpleSearch();
    if (columns > 0 && PageActive(F.QueryArraySize)) return ArraySize();
    if (assigned && PageActive(F.QueryAtomAssigned)) return LabelSearch();
    if (type == ftStructure || type == ftChemStructure) return Structure();
    if (type == ftFormula) return Formula();
    if (arrays && (columns > 0 || type == ftPackedArray))
      return ArraySearch(F.CheckSplineX->Visible() && F.CheckSplineX->Checked());
    // Number arrays have been handled by now, so single values remain here.
    if (IsNumberType(type)) return Number();
    if (type == ftAnsiString || type == ftText || type == ftFileLink) return Text();
    if (type == ftList) return ListItems();
    if (type == ftBoolean) {
      const bool value = F.RadioTrue->Checked();
      Make<TBoolSearch>([value](TBoolSearch& s) {
        s.SetQuery(value);
        return true;
      });
      return;
    }
    if (type == ftCalculated) return Calculated();
    if (type == ftDate) return Date();
    // A type that matches none of these tests leaves R.Objects empty.
    if (type == ftDatabaseLink || type == ftWebLink) return Link();
  }

  void Plugin(int32_t Index) {
    TSearchControl* plugin = F.SearchSwitchItems().at(static_cast<size_t>(Index));
    if (!plugin) return;
    if (!Make<TCustomDataSearch>([plugin](TCustomDataSearch& s) { return s.SetQuery(plugin); })) return;
    // Set only after Make has succeeded, so a refused plug-in leaves no trace in the result.
    R.TestOpen = F.FCustomOpenRequest;
    R.SearchPlugin = plugin;
  }

  // The message of a negative preparation status -k.
  void PreparationError(int32_t Status) const {
    // The text IDs count upwards from 5902: status -1 shows 5902 and -3 shows 5904. Zero and
    // positive values show nothing.
    if (Status < 0) Error(GetResString(5901 - Status));
  }

  void Structure() {
    TSimpleMolecule* q = F.Molecule();
    // Substructure and similarity searches need at least one atom; an empty drawing goes to the
    // exact search, whatever the search type.
    const bool atoms = q && q->FAtom->NAtoms() > 0;
    const int32_t t = F.StructureSearchType->ItemIndex();
    if (t == 0 && atoms) {
      R.TestOpen = true;
      const bool charge = F.CheckCharge->Checked(), isotope = F.CheckIsotope->Checked(),
                 semipolar = F.SemipolarType->Checked();
      const int32_t stereo = F.RadioStereoV3->ItemIndex() == 1 ? 2 : 0;
      int32_t status = 0;
      Make<TSubstructureSearch>([&](TSubstructureSearch& s) {
        status = s.SetQuery(q, charge, isotope, semipolar, stereo);
        // Here a status of 0 or more is success, unlike in the array and spline searches, which
        // accept 0 alone.
        return status >= 0;
      });
      PreparationError(status);
      return;
    }
    if (t == 2 && atoms) {
      R.TestOpen = true;
      R.IsAccumulate = F.CheckSortByMatching->Checked();
      const auto low = static_cast<float>(F.Similarity->SliderMinPos()),
                 high = static_cast<float>(F.Similarity->SliderMaxPos());
      Make<TSimilarStructureSearch>([&](TSimilarStructureSearch& s) {
        s.SetQuery(q, low, high, false);
        return true;
      });
      // ConfirmSorting does nothing without objects, so it has to come after Make.
      ConfirmSorting();
      return;
    }
    // An empty query structure looks for records whose structure is empty.
    R.TestOpen = FField->ArraySize > 0 || FField->FieldType == ftChemStructure;
    // The form offers no tautomer choice: every structure with the query's skeleton key.
    const int32_t tautomers = 0, salt = F.CheckSaltPart->Checked() ? 1 : 0;
    // -1 stands for no stereo choice. Otherwise the boxes add up: configuration 1, atoms 2 and
    // bonds 4, so atoms with bonds give 6. The hard option is 8, outside that sum.
    int32_t stereo = -1;
    if (F.RadioStereoSearch->Checked())
      stereo = (F.CheckStereoAtomMatch->Checked() ? 2 : 0) + (F.CheckStereoConfiguration->Checked() ? 1 : 0) +
               (F.CheckStereoBondMatch->Checked() ? 4 : 0);
    else if (F.RadioStereoHard->Checked())
      stereo = 8;
    // Takes the place of a missing drawing, so SetQuery always gets a molecule. It is declared out
    // here to live until Make has returned.
    const TSimpleMolecule empty;
    const TSimpleMolecule* query = q ? q : &empty;
    Make<TExactStructureSearch>([&](TExactStructureSearch& s) {
      s.SetQuery(query, tautomers, salt, stereo);
      return true;
    });
  }

  // The accepted element columns of the formula grid.
  struct TFormulaLists {
    TStringList Elements;
    TInt32List Min, Max;
  };
  void ReadFormula(TFormulaLists& L) const {
    L.Min.SetCapacity(FormulaCapacity);
    L.Max.SetCapacity(FormulaCapacity);
    // Column 0 is skipped, and so is a column that ReadFormulaColumn rejects. The three lists grow
    // together, so index i names one element with its minimum and maximum.
    for (int32_t c = 1; c < F.StringGridFormula->ColCount(); ++c) {
      AnsiString element;
      int32_t low = UndefInteger, high = UndefInteger;
      if (!F.ReadFormulaColumn(c, element, low, high)) continue;
      L.Elements.Add(element);
      L.Min.Add(low);
      L.Max.Add(high);
    }
  }
  bool OtherElementsMayBePresent() const {
    // Either control alone is enough to rule out further elements.
    return !(F.FormulaSearchType->ItemIndex() == 1 || F.CheckExactFormula->Checked());
  }

  void Formula() {
    try {
      TFormulaLists lists;
      ReadFormula(lists);
      const bool other = OtherElementsMayBePresent();
      Make<TBruttoFormulaSearch>([&](TBruttoFormulaSearch& s) {
        s.SetQuery(lists.Elements, lists.Min, lists.Max, other);
        return true;
      });
    } catch (const std::exception&) {
      // An exception caught here leaves no objects and shows no message, unlike one that reaches
      // Build.
      R.Objects.clear();
    }
  }

  // Minimum and maximum from two edits; false, with 5925, when one does not parse.
  bool ReadBounds(const TEdit* MinEdit, const TEdit* MaxEdit, double& Min, double& Max) const {
    // Both bounds start as undefined, so a blank edit leaves its side open.
    Min = Max = UndefDouble;
    if (!EditValue(MinEdit, Min) || !EditValue(MaxEdit, Max)) {
      Error(GetResString(5925));
      return false;
    }
    return true;
  }

  void Number() {
    double low = 0, high = 0;
    if (!ReadBounds(F.EditMinimalNumber, F.EditMaximalNumber, low, high)) return;
    const TListMain* units = nullptr;
    int32_t unit = -1;
    if (FField->FieldType == ftRealUnits) {
      units = DatabaseList(FField->ListName[1]);
      unit = ChosenUnit(F.ComboNumerical, units);
      // A missing unit ends the build without a message; the caller sees it in R.NotInDatabase.
      if (!units || unit < 0) return LacksUnit(F.ComboNumerical, units);
    }
    const bool exact = F.CheckExactNumber->Checked();
    const int32_t option = F.RadioQueryNumberRange->ItemIndex();
    Make<TNumberSearch>([&](TNumberSearch& s) { return s.SetQuery(low, high, units, exact, unit, option); });
  }

  void ArraySize() {
    double low = 0, high = 0;
    if (!ReadBounds(F.EditMinNoElements, F.EditMaxNoElements, low, high)) return;
    // Uses the same class as Number, but with neither units nor the exact option.
    Make<TNumberSearch>([&](TNumberSearch& s) { return s.SetQuery(low, high, nullptr, false, -1, 0); });
  }

  void ArraySearch(bool Spline) {
    // The cap keeps the column index within the fixed-size TColumnValues arrays.
    const int32_t n = std::min(ArrayColumns(FField), MaxTableColumns);
    const bool integers = FField->FieldType == ftInteger;
    // 1. The ranges: an empty cell or "common" is no limit.
    TColumnValues low, high;
    low.fill(UndefReal);
    high.fill(UndefReal);
    // The limits grid has an extra first column, so field column k is grid column k and array
    // element k - 1. Row 1 holds the lower limits and row 2 the upper.
    for (int32_t k = 1; k <= n; ++k)
      for (const int32_t row : {1, 2}) {
        const AnsiString cell = F.StringGridRanges->Cells(k, row);
        double v = UndefDouble;
        if (Trim(cell).empty() || cell == GetResString(5927)) {
          v = UndefReal;
        } else if (!TextToReal(cell, v)) {
          Activate(F.QueryArrayOptions);
          Error(GetResString(5936));
          SelectCell(F.StringGridRanges, k, row);
          return;
        }
        (row == 1 ? low : high)[static_cast<size_t>(k - 1)] = static_cast<float>(v);
      }
    // 2. and 3. The query rows, one list a column (and one of upper values unless a spline).
    std::vector<std::unique_ptr<TVirtArray>> owned;
    // The vector "owned" holds the lists until the method ends; "values" and "upper" only point
    // into it.
    std::vector<TVirtArray*> values, upper;
    auto list = [&owned](bool whole) -> TVirtArray* {
      owned.push_back(whole ? std::unique_ptr<TVirtArray>(std::make_unique<TLongListar>(0))
                            : std::unique_ptr<TVirtArray>(std::make_unique<TFloatListar>(0)));
      return owned.back().get();
    };
    for (int32_t k = 0; k < n; ++k) {
      // A spline gets float lists even for an Integer field, because its branch casts them to
      // TFloatListar. Without a spline, two columns need four lists: two of values and two of
      // upper values.
      values.push_back(list(integers && !Spline));
      if (!Spline) upper.push_back(list(integers));
    }
    if (!ReadGridColumns(F.StringGridSpectrum, !Spline, values, upper)) {
      Activate(F.QueryArray);
      Error(GetResString(5938));
      return;
    }
    // 4. The least share of matched points.
    const float percent = GetSpinValue(F.rxSpinPercentPoints);
    if (IsUndefReal(percent)) {
      Activate(F.QueryArrayOptions);
      Error(GetResString(5905));
      return;
    }
    // The share is rounded to a whole percent, so 79.6 becomes 80.
    const auto minPercent = static_cast<float>(std::nearbyint(percent));
    // 5.
    if (!values.empty() && values[0]->MaxIndex() > 0) R.IsAccumulate = F.CheckHamiltonSort->Checked();
    // 6.
    const TListMain* units = nullptr;
    int32_t unit = -1;
    if (FField->FieldType == ftRealUnits) {
      units = DatabaseList(FField->ListName[1]);
      unit = ChosenUnit(F.ComboUsedUnits, units);
      if (!units || unit < 0) return LacksUnit(F.ComboUsedUnits, units);
    }
    // The control counts the permitted mismatch, while the search takes the least match: a setting
    // of 15 becomes 85.
    const auto minRFactor = static_cast<float>(100 - F.rxHamilton->Value());
    int32_t status = 0;
    if (Spline) {
      // 7.
      const auto* x = static_cast<const TFloatListar*>(values.at(0));
      // With a single column there is no y list, and null is passed.
      const auto* y = static_cast<const TFloatListar*>(values.size() > 1 ? values[1] : nullptr);
      const int32_t baseline = F.RadioBaseline->ItemIndex();
      const bool scaleY = F.CheckAutoScale->Checked();
      Make<TSplineSearch>([&](TSplineSearch& s) {
        // Element 0 of the limits belongs to x and element 1 to y.
        status = s.SetQuery(low[0], high[0], low[1], high[1], minRFactor, minPercent, units, unit, baseline,
                            scaleY, x, y);
        return status == 0;
      });
    } else {
      // 8. The deviations of several columns.
      TColumnValues deviations;
      deviations.fill(1.0f);
      // A single column skips the grid and keeps the deviation of 1.
      for (int32_t c = 0; n > 1 && c < n; ++c) {
        double v = UndefDouble;
        if (!TextToReal(F.StringGridDeviations->Cells(c, 1), v)) {
          Activate(F.QueryArrayOptions);
          Error(GetResString(5937));
          SelectCell(F.StringGridDeviations, c, 1);
          return;
        }
        deviations[static_cast<size_t>(c)] = static_cast<float>(v);
      }
      const int32_t match = F.RadioMatchType->ItemIndex();
      const std::vector<const TVirtArray*> mins(values.begin(), values.end()),
          maxs(upper.begin(), upper.end());
      Make<TArraySearch>([&](TArraySearch& s) {
        status = s.SetQuery(low, high, deviations, minRFactor, minPercent, units, unit, match, mins, maxs);
        return status == 0;
      });
    }
    // 9.
    if (status != 0) {
      // Sorting by matching was switched on before the query was checked, so it has to be
      // withdrawn when the query fails.
      R.IsAccumulate = false;
      ArrayError(status);
      return;
    }
    ConfirmSorting();
  }

  void ArrayError(int32_t Status) const {
    // Where the remedy lies on a certain page, that page is activated before the message appears.
    // A status without a case, such as -4, ends the build silently.
    switch (Status) {
      case -1:
        Error(GetResString(5939));
        break;
      case -2:
        Activate(F.QueryArrayOptions);
        Error(Format(GetResString(5940), ColumnName(FField, 1),
                     ColumnName(FField, std::min(2, ArrayColumns(FField)))));
        break;
      case -3:
        Activate(F.QueryArray);
        Error(GetResString(5941));
        break;
      case -5:
        Error(GetResString(5943));
        break;
      case -6:
        Error(Format(GetResString(5944), ColumnName(FField, 1)));
        break;
      default:
        break;
    }
  }

  // A number cell of a point-search grid; false, with 64800 and the cell selected, when it does not
  // parse.
  bool PointCell(TStringGrid* Grid, int32_t Col, int32_t Row, const AnsiString& Text, float& Value) const {
    double v = UndefDouble;
    if (TextToReal(Text, v)) {
      Value = static_cast<float>(v);
      return true;
    }
    // No page has to be activated first, since Choose calls PointSearch only while the peak page
    // is active.
    Error(Format(GetResString(64800), Text));
    SelectCell(Grid, Col, Row);
    return false;
  }

  bool AskEmptyQuery() const { return Ask(Format(GetResString(64801), FField->FieldName)); }

  void PointSearch() {
    const int32_t n = std::min<int32_t>(FField->ArraySize, MaxTableColumns);
    TStringGrid* grid = F.StringPeaks;
    // Row 0 holds the headings, so grid row r + 1 becomes element r; max covers a grid without
    // rows.
    const int32_t rows = std::max(grid->RowCount() - 1, 0);
    std::vector<std::vector<float>> columns(static_cast<size_t>(n),
                                            std::vector<float>(static_cast<size_t>(rows)));
    TColumnValues penalty;
    penalty.fill(1.0f);
    for (int32_t k = 0; k < n; ++k) {
      for (int32_t r = 0; r < rows; ++r)
        if (!PointCell(grid, k, r + 1, grid->Cells(k, r + 1), columns[k][r])) return;
      // A blank penalty counts as 1, and a text containing "max" in upper or lower case means
      // undefined. Anything else has to be a number: "Max-Min" gives UndefReal and "10" gives 10.
      const AnsiString text = F.StringPeaksPenalties->Cells(k, 1);
      if (Trim(text).empty())
        penalty[static_cast<size_t>(k)] = 1.0f;
      else if (UpperCase(text).find("MAX") != AnsiString::npos)
        penalty[static_cast<size_t>(k)] = UndefReal;
      else if (!PointCell(F.StringPeaksPenalties, k, 1, text, penalty[static_cast<size_t>(k)]))
        return;
    }
    // Rows without any value go.
    std::vector<int32_t> kept;
    // One defined value is enough to keep a row. With three rows and a blank middle one, "kept"
    // holds 0 and 2, and the lists built below have two elements.
    for (int32_t r = 0; r < rows; ++r)
      for (int32_t k = 0; k < n; ++k)
        if (!IsUndefReal(columns[k][r])) {
          kept.push_back(r);
          break;
        }
    if (kept.empty() && !AskEmptyQuery()) return;
    std::vector<std::unique_ptr<TFloatListar>> lists;
    std::vector<const TFloatListar*> query;
    for (int32_t k = 0; k < n; ++k) {
      // The list is created at its final size because PutData fills existing places. Its positions
      // count from 1, hence i + 1.
      lists.push_back(std::make_unique<TFloatListar>(static_cast<uint32_t>(kept.size())));
      for (size_t i = 0; i < kept.size(); ++i)
        lists.back()->PutData(static_cast<uint32_t>(i + 1), columns[k][static_cast<size_t>(kept[i])]);
      query.push_back(lists.back().get());
    }
    const float threshold = GetSpinValue(F.rxSpinPeakdev);
    Make<TPointSearch>([&](TPointSearch& s) { return s.SetQuery(penalty, threshold, query) == 0; });
  }

  void SimpleSearch() {
    TColumnValues from, to;
    from.fill(UndefReal);
    to.fill(UndefReal);
    bool any = false;
    for (int32_t i = 0; i < F.ScrollSimpleSearch->ControlCount(); ++i) {
      // The scroll box holds labels as well as edits; the cast passes over the labels.
      auto* edit = dynamic_cast<TEdit*>(F.ScrollSimpleSearch->Controls(i));
      if (!edit) continue;
      // The sign of the tag gives the side and its size the column: -2 fills from[1] and 2 fills
      // to[1]. A tag of 0 or beyond the column limit is skipped.
      const auto tag = static_cast<int32_t>(edit->Tag());
      const int32_t k = std::abs(tag);
      if (k < 1 || k > MaxTableColumns) continue;
      const AnsiString text = edit->Text();
      if (Trim(text).empty()) continue;
      double v = UndefDouble;
      if (!TextToReal(text, v)) {
        Error(Format(GetResString(64800), text));
        if (edit->CanFocus()) edit->SetFocus();
        return;
      }
      (tag < 0 ? from : to)[static_cast<size_t>(k - 1)] = static_cast<float>(v);
      // Also decides which status is accepted from SetQuery: 0 when there is a bound, 1 for the
      // empty query.
      any = true;
    }
    if (!any && !AskEmptyQuery()) return;
    // Without bounds the search is the empty query the user agreed to: it finds the empty fields.
    Make<TSimpleSearch>([&](TSimpleSearch& s) { return s.SetQuery(from, to) == (any ? 0 : 1); });
  }

  void LabelSearch() {
    R.TestOpen = true;
    TQueryHighlightStructure* window = F.AssignmentWindow();
    // Without an assignment window both the molecule and the atom list are null, and the status
    // from SetQuery decides.
    const TSimpleMolecule* q = window ? window->Window()->Molecule() : nullptr;
    const TListar* atoms = window ? window->Highlight() : nullptr;
    const bool charge = F.CheckChargeAssignment->Checked(), isotope = F.CheckIsotopeAssignment->Checked(),
               semipolar = F.CheckSemipolarAssignment->Checked(), distances = F.CheckDistances->Checked();
    const int32_t stereo = F.RadioStereoAssignmentV3->ItemIndex() == 1 ? 2 : 0;
    int32_t status = 0;
    if (!Make<TLabelSearch>([&](TLabelSearch& s) {
          status = s.SetQuery(q, charge, isotope, semipolar, distances, stereo, atoms);
          return status >= 0;
        })) {
      PreparationError(status);
      return;
    }
    if (F.CheckHistogram->Checked()) {
      // The histogram's storage is created only once the objects exist.
      R.HistoData = std::make_unique<std::vector<THistogramRow>>();
      R.HistoStrings = std::make_unique<TStringList>();
    }
  }

  bool RowLogicAnd() const { return F.RadioRows->ItemIndex() == 0; }

  void Text() {
    TStringList strings;
    const bool beginning = F.CheckBeginning->Checked();
    if (!ReadGridStrings(F.StringGridString, strings, beginning)) return;
    const bool whole = F.CheckWholeWord->Checked(), kase = F.CheckCase->Checked(), rows = RowLogicAnd(),
               cols = F.RadioColumns->ItemIndex() == 0, exact = F.CheckExactString->Checked();
    Make<TStringSearch>(
        [&](TStringSearch& s) { return s.SetQuery(&strings, whole, kase, beginning, rows, cols, exact); });
  }

  // A list-item cell's item, found by its name in the database's list of the column.
  int32_t DatabaseItem(int32_t Column, int32_t, const AnsiString& Text) {
    // A field with a single value uses list name 1. Array columns use their own number, held
    // between 1 and 9 by the clamp.
    const size_t k = FField->ArraySize > 0 ? static_cast<size_t>(std::clamp(Column, 1, 9)) : 1;
    const TListMain* list = DatabaseList(FField->ListName[k]);
    const int32_t id = list ? list->GetNameID(Text) : UndefInteger;
    // A name unknown to this database marks the query as not applicable here, while the same text
    // may be found in another database.
    if (id == UndefInteger) R.NotInDatabase = true;
    // An ID of 0 or below also becomes -1, but does not set NotInDatabase.
    return id == UndefInteger || id <= 0 ? -1 : id;
  }

  void ListItems() {
    TLongListar items(0);
    // The callback ignores the ID offered by the grid and resolves the name in the database being
    // built for, since list IDs can differ between databases.
    if (!ReadGridListItems(F.StringGridList, items,
                           [this](int32_t Column, int32_t ID, const AnsiString& Text) {
                             return DatabaseItem(Column, ID, Text);
                           }))
      return;
    const bool rows = F.RadioRowMatchList->ItemIndex() == 0, cols = F.RadioColMatchList->ItemIndex() == 0;
    Make<TListSearch>([&](TListSearch& s) { return s.SetQuery(&items, rows, cols); });
  }

  void Calculated() {
    const AnsiString prefix = GetResString(64905);
    // This has to stay the same test as IsFormulaEquation in the page code; otherwise a field
    // would be read from a page that is not shown for it.
    const bool formula = FField->Equation.compare(0, prefix.size(), prefix) == 0;
    TFormulaLists lists;
    double low = 0, high = 0;
    if (formula) {
      R.TestOpen = true;
      ReadFormula(lists);
    } else if (!ReadBounds(F.EditMinimalNumber, F.EditMaximalNumber, low, high)) {
      return;
    }
    const bool exact = F.CheckExactNumber->Checked(), other = OtherElementsMayBePresent();
    Make<TCalculatedSearch>([&](TCalculatedSearch& s) {
      // Null minimum and maximum lists accompany a numeric query. A formula query passes both
      // lists and leaves low and high at 0.
      return s.SetQuery(low, high, exact, lists.Elements, formula ? &lists.Min : nullptr,
                        formula ? &lists.Max : nullptr, other);
    });
  }

  void Date() {
    const bool exact = F.CheckExactDate->Checked();
    // A date of 0 is an empty edit and becomes the undefined value, which leaves that side open.
    const TDateTime from = F.DateEditFrom->Date() != 0 ? F.DateEditFrom->Date() : TDateTime(UndefReal);
    TDateTime to = F.DateEditTo->Date() != 0 ? F.DateEditTo->Date() : TDateTime(UndefReal);
    // An exact search ignores the second edit: with both dates filled in, the first is used for
    // both ends.
    if (exact) to = from;
    Make<TDateSearch>([&](TDateSearch& s) {
      s.SetQuery(from, to, exact);
      return true;
    });
  }

  void Link() {
    TStringList strings;
    if (!ReadGridStrings(F.StringGridString, strings, false)) return;
    TLongListar ids(0);
    ReadGridListItems(F.StringGridList, ids);
    // A web link does not show the list page, so the grid may still hold items of an earlier
    // field; they are dropped here.
    if (FField->FieldType == ftWebLink) ids.ReDim(0);
    const bool whole = F.CheckWholeWord->Checked(), kase = F.CheckCase->Checked(),
               link = F.CheckSearchLink->Checked(), rows = RowLogicAnd(), byList = PageActive(F.QueryList);
    Make<TLinkSearch>(
        [&](TLinkSearch& s) { return s.SetQuery(&strings, whole, kase, link, rows, &ids, byList); });
  }

  // Sorting by matching replaces a window's order, bookmarks and subset: the interactive build asks
  // first when a selected database shows any of them.
  void ConfirmSorting() {
    // Callers run this after Make, since there is nothing to confirm without objects.
    if (!R.IsAccumulate || !FInteractive || R.Objects.empty()) return;
    bool shows = false;
    for (int32_t i = 0; i < F.ListDatabases->Items().Count() && !shows; ++i) {
      if (!F.ListDatabases->Selected(i)) continue;
      const TSearchDocument* d = F.DocumentAt(i);
      // One selected database with a subset, a sort order or bookmarks is enough to ask, and the
      // loop stops there.
      shows = d && (d->ShownRecords() < d->TotalRecords() || d->IsSorted() || d->HasBookmarks());
    }
    // Any answer but Yes drops the sorting and keeps the objects, so the search can still run.
    if (shows && MessageDlg(GetResString(5945), mtWarning, mbYesNo) != mrYes) R.IsAccumulate = false;
  }

  TFormSearch& F;
  bool FInteractive;
  int32_t FCount;
  TSearchDocument* FDocument = nullptr;
  // Set by Build before Choose runs; the methods called from there rely on it not being null.
  const TSingleBase* FField = nullptr;
  TBuiltQuery R;
};

TBuiltQuery TFormSearch::BuildSearchQuery(bool Interactive, TObject* Database, int32_t Count) {
  // Each call uses a fresh builder, so nothing carries over between databases apart from the state
  // of the form's controls.
  return TQueryBuilder(*this, Interactive, Database, Count).Build();
}
