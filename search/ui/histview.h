#pragma once
// "Atom's properties summary": the hits of an atom-property search with their values, the
// histogram of the values with their average and dispersion, and, for the chosen hit, its record's
// structure with the matched atoms marked; the record's document window moves to the record, the
// field and the row that hold the value. Modeless; it frees itself when closed.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/gui/forms.h"
#include "search/histogramrow.h"

class TGlobalSpectrumWindow;
class TQueryHighlightStructure;
class TLabel;
class TListBox;
class TRadioGroup;
class TSearchDocument;
class TStrings;

class TFormHistoView : public TForm {
 public:
  // ADataList: the hits; AStringList: at the same index, each hit's value as text. Both are copied.
  // The hits' document windows must be open now (or nil); the window notices when one closes later.
  TFormHistoView(TComponent* AOwner, const std::vector<THistogramRow>& ADataList,
                 const TStrings& AStringList);
  ~TFormHistoView() override;

  // Shows the chosen hit: its structure, and its record in its document window.
  void ListDataFoundClick(TObject* Sender);
  void RadioSortClick(TObject* Sender);
  void FormResize(TObject* Sender);
  // Sorts the hits by value, the list's entries with them; undefined values first either way.
  // Gives, for each new place, the hit's place before.
  std::vector<size_t> SortHits(bool Ascending);

  // The hits in the list's order.
  const std::vector<THistogramRow>& DataList() const { return FDataList; }
  TQueryHighlightStructure* Structure() const { return FStructure.get(); }

  TLabel* LabelFieldName;
  TLabel *Label1, *LabelAverage;
  TLabel *Label2, *LabelDispersion;
  TLabel *Label3, *LabelNumberRecords;
  TListBox* ListDataFound;
  TGlobalSpectrumWindow* GlobalSpectrumWindow1;
  TRadioGroup* RadioSort;

 private:
  void CreateControls();
  void ShowHistogram();
  void ShowFigures();
  // The document window of a hit while it is open; nullptr once it has closed.
  TSearchDocument* OpenDocument(const THistogramRow& Hit) const;
  void ShowHit(const THistogramRow& Hit);

  std::vector<THistogramRow> FDataList;
  // The hits' document windows, each with the token that expires when it is destroyed.
  std::map<TObject*, std::weak_ptr<void>> FWindows;
  std::unique_ptr<TQueryHighlightStructure> FStructure;
};

// Makes the query form open the summary after an atom-property search that asked for a histogram.
void RegisterHistogramView();
