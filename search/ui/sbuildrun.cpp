// The search run: "Execu&te" checks the query, the form's timer then searches the selected
// databases one after another, and each finished database gets its hits in its document window
// before the next one starts.
#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "core/virtarray.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/grids.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "plugins/searchcontrol.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "search/advancedsearch.h"
#include "search/arraysearch.h"
#include "search/splinesearch.h"
#include "search/structuresearch.h"
#include "search/ui/querygrids.h"
#include "search/ui/queryservices.h"
#include "search/ui/sbuild.h"

namespace {

// What the document window is told of the first row to show after a search.
constexpr int32_t SearchTableRowStart = 10000000;
// The navigator's next-mark button.
constexpr int32_t NextMarkButton = -5;
// Every database begins with the same three fields.
constexpr int32_t FixedFieldCount = 3;

bool IsStructureType(int32_t Type) {
  return Type == ftv::Structure || Type == ftv::ChemStructure;
}

// A packed array counts as two columns on both sides.
int32_t ComparedArraySize(const TSingleBase* Field) {
  return Field->FieldType == ftv::PackedArray ? 2 : Field->ArraySize;
}

// The number of field list List that matches the chosen field Chosen at position Position of the
// field list box; -1 for none.
int32_t MatchingField(const TFullDBContent* List, const TSingleBase* Chosen, int32_t Position) {
  constexpr uint8_t bits = tfAtomAssigned | tfRange;
  for (int32_t j = 0; List && j < List->Count(); ++j) {
    if (j == Position && j < FixedFieldCount) return j;
    const TSingleBase* f = List->GetItem(j);
    if (f && SameText(f->FieldName, Chosen->FieldName) && f->FieldType == Chosen->FieldType &&
        ComparedArraySize(f) == ComparedArraySize(Chosen) &&
        (f->TypeFlag & bits) == (Chosen->TypeFlag & bits))
      return j;
  }
  return -1;
}

// The hit bits of a finished driver in the navigator's word layout, over the words that cover its
// record list.
std::unique_ptr<TVirtArray> HitWords(const TAdvancedSearchObject& Driver) {
  const int32_t count = static_cast<int32_t>(Driver.SetList().size());
  auto words = std::make_unique<TVirtArray>(static_cast<uint32_t>(count / 32 + 1), 4);
  std::fill_n(words->Memory(), words->MemSize(), uint8_t{0});
  for (int32_t p = 0; p < count; ++p)
    if (Driver.IsMarked(p)) SetVirtArrayBit(words.get(), static_cast<uint64_t>(p) + 1, true);
  return words;
}

uint32_t Word(const TVirtArray& Words, uint32_t Index) {
  uint32_t w = 0;
  if (Index < Words.MaxIndex() * Words.ItemSize() / 4) std::memcpy(&w, Words.Memory() + Index * 4, 4);
  return w;
}

}  // namespace

void TFormSearch::BitExecuteClick(TObject*) {
  TSingleBase* field = ChosenField();
  if (!field) {
    MessageDlg(GetResString(5923), mtError, {mbOK});
    return;
  }
  FStructureFieldName = IsStructureType(field->FieldType) ? field->FieldName : AnsiString();
  const int32_t item = ComboSearchSwitch->ItemIndex();
  TSearchControl* plugin = item >= 1 && static_cast<size_t>(item) < FSwitchItems.size()
                               ? FSwitchItems[static_cast<size_t>(item)]
                               : nullptr;
  if (!QueryRunnable(field, plugin)) return;
  // The first database starts at the first tick; its query's messages come then.
  TimerHighlight->SetEnabled(true);
  if (ListDatabases->SelCount() > 0) SetRunningState(true);
}

bool TFormSearch::QueryRunnable(const TSingleBase* Field, TSearchControl* Plugin) {
  if ((Field->TypeFlag & tfAtomAssigned) != 0 && PageControl1->ActivePage() == QueryAtomAssigned) return true;
  if (Plugin) return PluginQueryRunnable(Field, Plugin);
  switch (Field->FieldType) {
    case ftv::BruttoFormula:
      return CheckFormulaColumns();
    case ftv::Record:
      return Field->ArraySize != 0;
    case ftv::Structure:
    case ftv::Real:
    case ftv::RealUnits:
    case ftv::Integer:
    case ftv::ANSIString:
    case ftv::List:
    case ftv::Text:
    case ftv::Boolean:
    case ftv::Calculated:
    case ftv::Date:
    case ftv::PackedArray:
    case ftv::ChemStructure:
    case ftv::DatabaseLink:
    case ftv::WWWLink:
    case ftv::FileLink:
    case ftv::PluginData:
      return true;
    default:
      return false;
  }
}

bool TFormSearch::PluginQueryRunnable(const TSingleBase* Field, TSearchControl* Plugin) {
  const int32_t type = Field->FieldType;
  std::vector<uint8_t> block;
  const void* data = nullptr;
  if (IsStructureType(type)) {
    data = Molecule();
  } else if ((type == ftv::Real || type == ftv::RealUnits || type == ftv::Integer) && Field->ArraySize != 0 &&
             StringGridSpectrum->RowCount() > StringGridSpectrum->FixedRows()) {
    if (!GridQueryBlock(StringGridSpectrum, type == ftv::Integer, block)) return false;
    data = block.data();
  }
  if (FIsQueryBuilded) return true;
  FIsQueryBuilded = Plugin->SetQueryDialog(data, 0, FCustomOpenRequest);
  return FIsQueryBuilded;
}

void TFormSearch::SetRunningState(bool Running) {
  BitExecute->SetVisible(!Running);
  BitCancel->SetVisible(Running);
  for (TWinControl* c : std::initializer_list<TWinControl*>{
           QueryFormula, QueryStructure, QueryNumerical, QueryArray, QueryArrayOptions, QueryString,
           QueryList, QueryBool, QueryDate, QueryAtomAssigned, ListFields, GroupBookmarkKeep})
    c->SetEnabled(!Running);
}

void TFormSearch::BitCancelClick(TObject*) {
  if (FSearchProcessor) FSearchProcessor->CancelSearch();
}

void TFormSearch::TimerHighlightTimer(TObject*) {
  FBlink = !FBlink;
  ListDatabases->Invalidate();
  if (FSearchProcessor) {
    LabelCurrentRecord->SetCaption(IntToStr(FSearchProcessor->CurrentRecord()));
    LabelFoundRecords->SetCaption(IntToStr(FSearchProcessor->NFound()));
    LabelTotalRecords->SetCaption(IntToStr(FSearchProcessor->DatabaseSize()));
    if (FSearchProcessor->SearchContinue()) return;
  }
  TimerHighlight->SetEnabled(false);
  SearchNextDatabase();
}

void TFormSearch::DeliverByLikeness(TSearchDocument* Document) {
  // The driver sorted both lists when its last thread ended; no thread writes them now.
  const std::vector<int32_t>& entries = FSearchProcessor->EntryNList();
  const std::vector<float>& values = FSearchProcessor->RFList();
  Document->AssignList(entries);
  Document->Navigator()->SetRecordCount(static_cast<int32_t>(entries.size()));
  TFloatListar rf(static_cast<uint32_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) rf.PutData(static_cast<uint32_t>(i + 1), values[i]);
  Document->SetExternalRF(rf);
}

void TFormSearch::DeliverBookmarks(TSearchDocument* Document) {
  TSearchNavigator* navigator = Document->Navigator();
  const auto before = navigator->Marks().Clone();
  bool marked = false;
  for (uint64_t b = 0; b < before->MemSize() && !marked; ++b) marked = before->Memory()[b] != 0;
  const std::vector<int32_t>& list = FSearchProcessor->SetList();
  const auto count = static_cast<int32_t>(list.size());
  Document->AssignList(list);
  const auto hits = HitWords(*FSearchProcessor);
  navigator->ReadExternalBookmarks(hits.get(), count);
  Document->SaveBookmarksInSet();
  if (!CheckKeepBookmarks->Checked() || !marked) return;
  // Both bit arrays index the positions of the same record list: they are combined over the words
  // that cover its count, whatever each holds beyond it.
  const bool orLogic = RadioORBookmark->Checked();
  const auto words = static_cast<uint32_t>((count + 31) / 32);
  int32_t found = 0;
  for (uint32_t w = 0; w < words; ++w) {
    const uint32_t old = Word(*before, w), hit = Word(*hits, w);
    uint32_t combined = orLogic ? (old | hit) : (old & hit);
    if (w + 1 == words && count % 32 != 0) combined &= (1u << (count % 32)) - 1;
    std::memcpy(hits->Memory() + w * 4, &combined, 4);
    found += std::popcount(combined);
  }
  navigator->ReadExternalBookmarks(hits.get(), count);
  LabelFoundRecords->SetCaption(IntToStr(found));
}

void TFormSearch::SearchNextDatabase() {
  TimerHighlight->SetEnabled(false);
  int32_t next = 0;
  if (FSearchProcessor) {
    // A window closed during its search is gone: it gets nothing, and the entry that followed it
    // now stands where it stood.
    const int32_t entry = FSearchAlive.expired() ? -1 : EntryOf(FSearchWindow);
    next = entry >= 0 ? entry + 1 : FSearchEntry;
    if (TSearchDocument* document = entry >= 0 ? DocumentAt(entry) : nullptr) {
      if (FSearchProcessor->IsAccumulate() && FSearchProcessor->NAccumulated() > 0)
        DeliverByLikeness(document);
      else
        DeliverBookmarks(document);
      document->SetSearchExecuted(false);
      document->SetTableRowStart(SearchTableRowStart);
      TSearchNavigator* navigator = document->Navigator();
      document->RecordChanged(navigator->CurrentRecord());
      navigator->Clickulator(NextMarkButton);
      const TSearchObject* first = FSearchProcessor->GetSearchObject(0);
      if (dynamic_cast<const TSubstructureSearch*>(first))
        document->DisplayLabel(Molecule());
      else if (dynamic_cast<const TSplineSearch*>(first) || dynamic_cast<const TArraySearch*>(first))
        document->DisplayLabel(GlobalSpectrum);
    }
    FSearchProcessor.reset();
    FSearchWindow = nullptr;
    FSearchAlive.reset();
    SetCurrentSearchWindow(nullptr);
  }
  // The entries selected now count: one deselected during the run is skipped.
  for (int32_t e = std::max(next, 0); e < static_cast<int32_t>(FMDIChildStore.size()); ++e) {
    if (!ListDatabases->Selected(e)) continue;
    TObject* window = FMDIChildStore[static_cast<size_t>(e)];
    TSearchDocument* document = DocumentAt(e);
    if (!document) continue;
    document->SetSearchExecuted(true);
    if (!document->SearchExecuted()) continue;
    SetCurrentSearchWindow(window);
    switch (StartDatabase(window, document)) {
      case TDatabaseStart::Started:
        FSearchEntry = e;
        return;
      case TDatabaseStart::Skipped:
        document->SetSearchExecuted(false);
        SetCurrentSearchWindow(nullptr);
        continue;
      case TDatabaseStart::Ended:
        document->SetSearchExecuted(false);
        FinishSearch();
        return;
    }
  }
  FinishSearch();
}

TFormSearch::TDatabaseStart TFormSearch::StartDatabase(TObject* Window, TSearchDocument* Document) {
  const TSingleBase* chosen = ChosenField();
  if (!chosen) return TDatabaseStart::Ended;
  TFullDBContent* fields = Document->DBContent();
  const int32_t j = MatchingField(fields, chosen, ListFields->ItemIndex());
  if (j < 0) return TDatabaseStart::Skipped;
  // One search object for each worker thread, all made from one reading of the controls, so that
  // every thread searches with the answers the user gave; a calculated field runs on one thread.
  const int32_t n =
      fields->GetItem(j)->FieldType == ftv::Calculated ? 1 : TAdvancedSearchObject::AvailableProcessors();
  TBuiltQuery query = BuildSearchQuery(true, Window, n);
  if (query.Objects.empty()) return query.NotInDatabase ? TDatabaseStart::Skipped : TDatabaseStart::Ended;
  const TFullEntryContent* buffer = Document->EntryContent();
  const int32_t tableIndex = buffer ? buffer->GetEntryContent(static_cast<uint32_t>(j))->FTableIndex : 0;
  if (!FHistoDataGlobal && !FHistoStringGlobal) {
    FHistoDataGlobal = std::move(query.HistoData);
    FHistoStringGlobal = std::move(query.HistoStrings);
  }
  std::vector<std::unique_ptr<TSearchObject>> objects = std::move(query.Objects);
  FSearchProcessor = std::make_unique<TAdvancedSearchObject>(
      Document->Manager(), std::move(objects), Document->ENumerator(), Document->TotalRecords(),
      query.SearchPlugin, j, tableIndex, query.TestOpen, query.IsAccumulate);
  if (FHistoDataGlobal && FHistoStringGlobal) {
    FSearchProcessor->SetHistogramLists(FHistoDataGlobal.get(), FHistoStringGlobal.get(), Window);
    FHistoWindows.emplace_back(FHistoDataGlobal->size(), Document->AliveToken());
  }
  FSearchWindow = Window;
  FSearchAlive = Document->AliveToken();
  FSearchProcessor->StartSearch();
  FSearchProcessor->SetPriority(rxThreadPriority->Value());
  TimerHighlight->SetEnabled(true);
  return TDatabaseStart::Started;
}

void TFormSearch::FinishSearch() {
  if (FHistoDataGlobal && FHistoStringGlobal && !FHistoDataGlobal->empty() &&
      static_cast<size_t>(FHistoStringGlobal->Count()) == FHistoDataGlobal->size()) {
    for (size_t k = 0; k < FHistoWindows.size(); ++k) {
      if (!FHistoWindows[k].second.expired()) continue;
      const size_t end = k + 1 < FHistoWindows.size() ? FHistoWindows[k + 1].first : FHistoDataGlobal->size();
      for (size_t r = FHistoWindows[k].first; r < end && r < FHistoDataGlobal->size(); ++r)
        (*FHistoDataGlobal)[r].DocumentWindow = nullptr;
    }
    const int32_t i = ListFields->ItemIndex();
    const AnsiString name =
        i >= 0 && i < ListFields->Items().Count() ? ListFields->Items().Strings(i) : AnsiString();
    ShowHistogramView(*FHistoDataGlobal, *FHistoStringGlobal, name);
  }
  FHistoDataGlobal.reset();
  FHistoStringGlobal.reset();
  FHistoWindows.clear();
  SetCurrentSearchWindow(nullptr);
  TimerHighlight->SetEnabled(false);
  FBlink = false;
  ListDatabases->Invalidate();
  SetRunningState(false);
}
