/*
 * Builds and drives a window that lists search hits, plots and summarises their values, and
 * follows the chosen hit into its document. The constructor creates the controls, keeps lifetime
 * tokens for the hits' document windows, draws the histogram, then sorts the hits and selects the
 * first one through the methods the click handlers use. FDataList and the list box entries run in
 * parallel: SortHits reorders both, so a list index is also a hit index. A choice goes from
 * ListDataFoundClick to ShowHit, which gets a live document from OpenDocument before it reads the
 * record.
 */
#include "search/ui/histview.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/undef.h"
#include "core/virtarray.h"
#include "editor/ui/structw.h"
#include "platform/gui/application.h"
#include "platform/rtl/guihooks.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "search/recordsource.h"
#include "search/ui/makecontrols.h"
#include "search/ui/queryservices.h"
#include "spectra/histogramspectrum.h"
#include "spectra/ui/spectrumwindow.h"

using makecontrols::Make;
using makecontrols::MakeLabel;
using makecontrols::MakeRadioGroup;

namespace {

// The most intervals a histogram gets.
constexpr int32_t MaxIntervals = 25;
// The most atoms a hit names.
constexpr size_t MaxHitAtoms = 10;
constexpr int32_t Margin = 4;
// What the window keeps beside the list: room for the structure and the histogram.
constexpr int32_t MinWidthBesideList = 200;

// Closes the handle a record read leaves open, also when the read raises.
class TReadHandle {
 public:
  explicit TReadHandle(const TSearchRecordSource& Source) : FSource(Source) {}
  // Runs at the end of the guard's scope, so the source has to outlive the guard. Copying is
  // deleted because two guards would close the same handle twice.
  ~TReadHandle() { FSource.Close(F, ELast); }
  TReadHandle(const TReadHandle&) = delete;
  TReadHandle& operator=(const TReadHandle&) = delete;

  int F = -1;
  int32_t ELast = -1;

 private:
  const TSearchRecordSource& FSource;
};

}  // namespace

TFormHistoView::TFormHistoView(TComponent* AOwner, const std::vector<THistogramRow>& ADataList,
                               const TStrings& AStringList)
    : TForm(AOwner), FDataList(ADataList) {
  // FormResize, hooked just below, uses the plot without a null check, so the controls have to
  // exist first.
  CreateControls();
  OnClose = [](TObject*, TCloseAction& Action) { Action = caFree; };
  OnResize = [this](TObject* Sender) { FormResize(Sender); };
  for (const THistogramRow& hit : FDataList) {
    // Hits from the same window share one map entry; a hit without a window gets none, so
    // OpenDocument later finds nothing for it.
    if (!hit.DocumentWindow || FWindows.count(hit.DocumentWindow) != 0) continue;
    const TSearchDocument* document = SearchDocumentOf(hit.DocumentWindow);
    // A window that gives no document gets an empty token, which counts as expired from the start.
    FWindows.emplace(hit.DocumentWindow, document ? document->AliveToken() : std::weak_ptr<void>());
  }

  // Only the first hit's value decides, and it is tested in the order the hits came, before
  // SortHits moves undefined values to the front.
  if (!FDataList.empty() && !IsUndefReal(FDataList.front().Value)) {
    ShowHistogram();
  } else {
    // No histogram and no figures: the window ends below the list.
    SetClientHeight(ListDataFound->Top() + ListDataFound->Height() + Margin);
  }
  {
    TBusyCursor busy;
    for (int32_t i = 0; i < AStringList.Count(); ++i) ListDataFound->Items().Add(AStringList.Strings(i));
  }
  // The structure fills the room to the right of the list.
  if ((FStructure = CreateHighlightStructure(this))) {
    TStructureWindow* w = FStructure->Window();
    const int32_t left = ListDataFound->Left() + ListDataFound->Width() + Margin;
    // The right edge stays one margin inside the client area: with a client width of 560, left is
    // 192 and the width 560 - 8 - 180 - 8 = 364, which ends at 556. The bottom lines up with the
    // list's: 4 + 322 = 326.
    w->SetBounds(left, Margin, ClientWidth() - ListDataFound->Left() - ListDataFound->Width() - 2 * Margin,
                 ListDataFound->Top() + ListDataFound->Height() - Margin);
    w->SetVisible(true);
    w->SetAutoFontScale(true);
  }
  ShowFigures();
  // The handlers are attached only now, when FStructure is settled; the first sort and selection
  // below call the methods directly.
  RadioSort->OnClick = [this](TObject* Sender) { RadioSortClick(Sender); };
  ListDataFound->OnClick = [this](TObject* Sender) { ListDataFoundClick(Sender); };
  if (!FDataList.empty()) {
    SortHits(RadioSort->ItemIndex() == 0);
    ListDataFound->SetItemIndex(0);
    ListDataFoundClick(ListDataFound);
  }
}

// Defaulted here because the header only declares TQueryHighlightStructure, and unique_ptr needs
// the complete type to delete it.
TFormHistoView::~TFormHistoView() = default;

// Later code relies on this layout. The figures start at 86 + 240 + 8 = 334, below the 330 to
// which the constructor cuts the client height when there is no histogram. Item 0 of RadioSort
// means ascending, which is how SortHits's callers read it.
void TFormHistoView::CreateControls() {
  SetName("FormHistoView");
  SetCaption("Atom's properties summary");
  SetClientWidth(560);
  SetClientHeight(540);
  LabelFieldName = MakeLabel(this, "LabelFieldName", "", 8, Margin);
  Label3 = MakeLabel(this, "Label3", "No. records found", 8, 22);
  LabelNumberRecords = MakeLabel(this, "LabelNumberRecords", "", 110, 22);
  RadioSort = MakeRadioGroup(this, "RadioSort", "Sort", {"&Ascendent", "&Descendent"}, 0, 8, 40, 180, 40, 2);
  ListDataFound = Make<TListBox>(this, "ListDataFound", 8, 86, 180, 240);
  const int32_t below = ListDataFound->Top() + ListDataFound->Height() + 8;
  Label1 = MakeLabel(this, "Label1", "Average", 8, below);
  LabelAverage = MakeLabel(this, "LabelAverage", "", 70, below);
  Label2 = MakeLabel(this, "Label2", "Dispersion", 200, below);
  LabelDispersion = MakeLabel(this, "LabelDispersion", "", 270, below);
  const int32_t plotTop = below + 20;
  GlobalSpectrumWindow1 =
      Make<TGlobalSpectrumWindow>(this, "GlobalSpectrumWindow1", 8, plotTop, ClientWidth() - 8 - Margin,
                                  ClientHeight() - plotTop - Margin);
  GlobalSpectrumWindow1->SetGraphicType(stHistogram);
  GlobalSpectrumWindow1->SetScaleXName("X");
  GlobalSpectrumWindow1->SetScaleYName("N");
  GlobalSpectrumWindow1->SetMultiDrawType(sdColumn);
  GlobalSpectrumWindow1->SetShowPeakLabel(true);
  // The desktop draws the frame and the caption outside the client area.
  Constraints().SetMinWidth(ListDataFound->Left() + ListDataFound->Width() + MinWidthBesideList);
  Constraints().SetMinHeight(LabelNumberRecords->Top() + LabelNumberRecords->Height() + Margin);
}

void TFormHistoView::ShowHistogram() {
  THistogramSpectrum histogram(UndefReal);
  // The array counts its items from 1, hence the i + 1 when it is filled.
  TFloatListar values(static_cast<uint32_t>(FDataList.size()));
  for (size_t i = 0; i < FDataList.size(); ++i)
    values.PutData(static_cast<uint32_t>(i + 1), FDataList[i].Value);
  histogram.ChangeGraphics(&values);
  // One interval per hit up to the limit: 7 hits give 7 intervals, 400 hits give 25.
  histogram.SetIntervalNumber(std::min(static_cast<int32_t>(FDataList.size()), MaxIntervals));
  float xStart, yBottom, xEnd, yTop;
  histogram.GetBoundaries(xStart, yBottom, xEnd, yTop);
  GlobalSpectrumWindow1->AddSpectrum(&histogram);
  // Widens the view by 5% of the range on each side, so a range of 0 to 100 is shown as -5 to 105.
  // The differences are taken in double before the result is narrowed to float.
  const double dx = (double(xEnd) - xStart) * 0.05, dy = (double(yTop) - yBottom) * 0.05;
  GlobalSpectrumWindow1->SetBoundaryLeft(static_cast<float>(xStart - dx));
  GlobalSpectrumWindow1->SetBoundaryRight(static_cast<float>(xEnd + dx));
  GlobalSpectrumWindow1->SetBoundaryTop(static_cast<float>(yTop + dy));
  GlobalSpectrumWindow1->SetBoundaryBottom(static_cast<float>(yBottom - dy));
}

// The record count includes hits with undefined values, while the average and dispersion skip
// them. With no defined value both captions stay empty; with one, only the average is shown.
void TFormHistoView::ShowFigures() {
  LabelAverage->SetCaption("");
  LabelDispersion->SetCaption("");
  LabelNumberRecords->SetCaption(IntToStr(static_cast<int32_t>(FDataList.size())));
  double sum = 0;
  int32_t n = 0;
  for (const THistogramRow& hit : FDataList) {
    if (IsUndefReal(hit.Value)) continue;
    sum += hit.Value;
    ++n;
  }
  if (n == 0) return;
  const double average = sum / n;
  LabelAverage->SetCaption(RealToText(average));
  if (n < 2) return;
  double squares = 0;
  for (const THistogramRow& hit : FDataList)
    if (!IsUndefReal(hit.Value)) squares += (hit.Value - average) * (hit.Value - average);
  // Divides by n - 1, the sample standard deviation, which is why two values are needed. For 2, 4
  // and 6 the average is 4, the squares add up to 8, and the result is sqrt(8 / 2) = 2.
  LabelDispersion->SetCaption(RealToText(std::sqrt(squares / (n - 1))));
}

// Sorts indices first, so that the hits and their texts can be moved by one permutation. Values 5,
// undefined, 3 in ascending order give {1, 2, 0}. The list's selection is left to the caller to
// set again.
std::vector<size_t> TFormHistoView::SortHits(bool Ascending) {
  std::vector<size_t> order(FDataList.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Stable: hits of equal value keep the order they were found in.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const float x = FDataList[a].Value, y = FDataList[b].Value;
    // Two undefined values compare as equal, which keeps this a valid strict ordering for the
    // sort.
    if (IsUndefReal(x) || IsUndefReal(y)) return IsUndefReal(x) && !IsUndefReal(y);
    return Ascending ? x < y : x > y;
  });
  std::vector<THistogramRow> hits;
  TStringList texts;
  hits.reserve(order.size());
  TListItems& items = ListDataFound->Items();
  for (const size_t i : order) {
    hits.push_back(FDataList[i]);
    // A hit with no matching entry gets an empty text, so the list ends up with exactly one entry
    // per hit.
    texts.Add(static_cast<int32_t>(i) < items.Count() ? items.Strings(static_cast<int32_t>(i))
                                                      : AnsiString());
  }
  FDataList = std::move(hits);
  items.Assign(texts);
  return order;
}

void TFormHistoView::RadioSortClick(TObject*) {
  if (FDataList.size() < 2) return;
  ListDataFound->SetVisible(false);
  {
    TBusyCursor busy;
    // The chosen hit stays chosen at its new place.
    const int32_t chosen = ListDataFound->ItemIndex();
    const std::vector<size_t> order = SortHits(RadioSort->ItemIndex() == 0);
    // Looks up where the old index went: with order {1, 2, 0}, a chosen hit 0 is found at place 2.
    // Without a choice the index stays -1.
    const auto at = std::find(order.begin(), order.end(), static_cast<size_t>(chosen));
    ListDataFound->SetItemIndex(chosen >= 0 && at != order.end() ? static_cast<int32_t>(at - order.begin())
                                                                 : -1);
    ListDataFoundClick(ListDataFound);
  }
  ListDataFound->SetVisible(true);
}

// Only the right and bottom edges follow the window. The sizes stop at 0, since the plot's top can
// lie below the client area when the window was cut to the list.
void TFormHistoView::FormResize(TObject*) {
  if (FStructure) {
    TStructureWindow* w = FStructure->Window();
    w->SetWidth(std::max(0, ClientWidth() - w->Left() - Margin));
  }
  GlobalSpectrumWindow1->SetWidth(std::max(0, ClientWidth() - GlobalSpectrumWindow1->Left() - Margin));
  GlobalSpectrumWindow1->SetHeight(std::max(0, ClientHeight() - GlobalSpectrumWindow1->Top() - Margin));
}

TSearchDocument* TFormHistoView::OpenDocument(const THistogramRow& Hit) const {
  // The token is checked before the stored pointer is used, because the pointer alone cannot tell
  // that its window was destroyed.
  const auto it = FWindows.find(Hit.DocumentWindow);
  if (it == FWindows.end() || it->second.expired()) return nullptr;
  return SearchDocumentOf(Hit.DocumentWindow);
}

void TFormHistoView::ListDataFoundClick(TObject*) {
  if (FStructure) {
    // Cleared before anything can fail or return, so the previous hit's structure and marks never
    // remain beside a new choice.
    FStructure->Highlight()->ReDim(0);
    FStructure->Window()->Clear();
  }
  const int32_t k = ListDataFound->ItemIndex();
  if (k < 0 || static_cast<size_t>(k) >= FDataList.size()) return;
  try {
    ShowHit(FDataList[static_cast<size_t>(k)]);
  } catch (...) {
    // The list stops reacting to clicks; the rest of the window stays usable.
    ListDataFound->OnClick = nullptr;
  }
}

void TFormHistoView::ShowHit(const THistogramRow& Hit) {
  TSearchDocument* document = OpenDocument(Hit);
  if (!document) return;
  const TSearchRecordSource& source = document->Manager();
  TFullEntryContent content(source.FieldList(), nullptr, 0, 0);
  bool read = false;
  {
    // The inner scope closes the handle as soon as the read ends, before the structure and the
    // document are touched.
    TReadHandle handle(source);
    read = source.Read(content, handle.F, Hit.RecordNo, handle.ELast, true, true, 0);
  }
  if (read && FStructure) {
    TStructureWindow* w = FStructure->Window();
    w->ReadMolecule(content.GetEntryContent(0)->FMolecule.get());
    w->RescaleStructure();
    // A zero ends the atom numbers early: 3, 7, 0 gives two marks, and ten nonzero numbers give
    // ten.
    const auto end = std::find(Hit.AtomNumbers.begin(), Hit.AtomNumbers.begin() + MaxHitAtoms, uint16_t{0});
    TListar* marks = FStructure->Highlight();
    marks->ReDim(static_cast<uint32_t>(end - Hit.AtomNumbers.begin()));
    for (auto a = Hit.AtomNumbers.begin(); a != end; ++a)
      marks->PutData(static_cast<uint32_t>(a - Hit.AtomNumbers.begin() + 1), *a);
    w->Invalidate();
  }
  const std::vector<int32_t> list = document->ENumerator();
  const auto at = std::find(list.begin(), list.end(), Hit.RecordNo);
  // A record that the document does not currently list still has its structure shown, but the
  // document is not moved.
  if (at == list.end()) return;
  document->BringToFront();
  // The position passed is counted from 1: record 42 in the list 7, 42, 90 is at index 1 and
  // becomes 2.
  document->Navigator()->Clickulator(static_cast<int32_t>(at - list.begin()) + 1);
  document->FindData(Hit.FieldNumber, Hit.Row);
  // Comes last, so that this window ends up in front of the document just raised.
  BringToFront();
}

void RegisterHistogramView() {
  RegisterHistogramViewFactory(
      [](const std::vector<THistogramRow>& Data, const TStringList& Strings, const AnsiString& FieldName) {
        // No pointer is kept here: the form is owned by Application and frees itself through
        // caFree when it is closed.
        auto* view = new TFormHistoView(Application, Data, Strings);
        view->LabelFieldName->SetCaption(FieldName);
        view->Show();
      });
}
