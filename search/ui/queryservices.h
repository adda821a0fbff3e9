#pragma once
// What the query form uses of the windows above it: the document windows whose databases it
// searches and the highlighting structure control of the data forms. Those subsystems register
// their implementations at start-up; tests register doubles.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/types.h"
#include "search/histogramrow.h"

class TFloatListar;
class TFullDBContent;
class TFullEntryContent;
class TGlobalSpectrumWindow;
class TListMaintain;
class TListar;
class TSearchRecordSource;
class TSimpleMolecule;
class TSpectrum;
class TStringList;
class TStructureWindow;
class TVirtArray;
class TWinControl;

// The navigator of a document window as a search run uses it.
class TSearchNavigator {
 public:
  virtual ~TSearchNavigator() = default;
  // The bookmark words: bit (n - 1) % 32 of word (n - 1) / 32 for record n of the list.
  virtual const TVirtArray& Marks() const = 0;
  // A list of NRec records marked as Value's words mark them (nullptr: none marked).
  virtual void ReadExternalBookmarks(const TVirtArray* Value, int32_t NRec) = 0;
  // A list of Value records; its bookmarks are cleared.
  virtual void SetRecordCount(int32_t Value) = 0;
  virtual int32_t CurrentRecord() const = 0;
  // Presses the button of code -Value (-5: the next mark).
  virtual void Clickulator(int32_t Value) = 0;
};

// A document window as the query form sees it.
class TSearchDocument {
 public:
  virtual ~TSearchDocument() = default;
  virtual AnsiString DatabaseName() const = 0;
  // The navigator's: updating is allowed (the update switch is on).
  virtual bool CanUpdate() const = 0;
  // The database's field list.
  virtual TFullDBContent* DBContent() const = 0;
  // The value lists the database's fields name; nullptr when there are none.
  virtual TListMaintain* ValueLists() const = 0;
  // What the window shows: the records of its record list, of all the database's records; whether
  // that list is in a sorted order and whether records are bookmarked.
  virtual int32_t ShownRecords() const = 0;
  virtual int32_t TotalRecords() const = 0;
  virtual bool IsSorted() const = 0;
  virtual bool HasBookmarks() const = 0;

  // --- What a search run uses ---
  // The database's records as a search reads them (its database manager).
  virtual const TSearchRecordSource& Manager() const = 0;
  // The record buffer, whose entries carry the fields' table indexes.
  virtual TFullEntryContent* EntryContent() const = 0;
  // The window's record list: the physical record numbers it shows, in their order.
  virtual std::vector<int32_t> ENumerator() const = 0;
  virtual void AssignList(const std::vector<int32_t>& List) = 0;
  virtual TSearchNavigator* Navigator() const = 0;
  // Stores the marked records as a new record set "Search_" with a running number; nothing when
  // no record is marked.
  virtual void SaveBookmarksInSet() = 0;
  // The likeness values of the records of the list, item i for record i.
  virtual void SetExternalRF(const TFloatListar& RF) = 0;
  // Whether the window is being searched. Setting it true may be refused (it then stays false)
  // while the window runs a process the user declines to stop.
  virtual bool SearchExecuted() const = 0;
  virtual void SetSearchExecuted(bool Value) = 0;
  virtual void SetTableRowStart(int32_t Value) = 0;
  // Reads and shows record Record of the list again.
  virtual void RecordChanged(int32_t Record) = 0;
  // Marks the query's match in the shown structures, or the query spectrum in the shown spectra.
  virtual void DisplayLabel(TSimpleMolecule* Query) = 0;
  virtual void DisplayLabel(TGlobalSpectrumWindow* Spectrum) = 0;

  // --- What the atom-property summary uses ---
  virtual void BringToFront() = 0;
  // Shows the page of field FieldNumber's control with row Row of its grid selected.
  virtual void FindData(int32_t FieldNumber, int32_t Row) = 0;
  // Expires when the window is destroyed.
  virtual std::weak_ptr<void> AliveToken() const = 0;
};

// The query form's view of a window: nullptr when the window is no document window.
using TSearchDocumentFinder = std::function<TSearchDocument*(TObject* Window)>;
void RegisterSearchDocumentFinder(TSearchDocumentFinder Finder);
// Through the registered finder; without one, a window that is itself a TSearchDocument.
TSearchDocument* SearchDocumentOf(TObject* Window);

using TNewSelectionEvent = std::function<void(TObject* Sender, TListar* Selection)>;

// The query form's view of the highlighting structure control: a structure window that marks atoms
// the user clicks.
class TQueryHighlightStructure {
 public:
  virtual ~TQueryHighlightStructure() = default;
  // The window itself, owned by the parent it was made on.
  virtual TStructureWindow* Window() const = 0;
  // The marked atom numbers, in the order of marking.
  virtual TListar* Highlight() const = 0;
  virtual bool QueryVisible() const = 0;
  virtual void SetQueryVisible(bool value) = 0;
  // Fired when the marked atoms change.
  virtual void SetNewSelection(TNewSelectionEvent event) = 0;
  // What a left double-click on it does: the structure editor opens on its molecule.
  virtual void EditStructure() = 0;
};

// Shows the summary of an atom-property search's histogram lists under the searched field's name
// (the view copies what it keeps).
using THistogramViewFactory = std::function<void(const std::vector<THistogramRow>& Data,
                                                 const TStringList& Strings, const AnsiString& FieldName)>;
void RegisterHistogramViewFactory(THistogramViewFactory Factory);
// Nothing when no factory is registered.
void ShowHistogramView(const std::vector<THistogramRow>& Data, const TStringList& Strings,
                       const AnsiString& FieldName);

// Makes a highlighting structure control on a parent (which owns the window).
using TQueryHighlightStructureFactory =
    std::function<std::unique_ptr<TQueryHighlightStructure>(TWinControl* Parent)>;
void RegisterHighlightStructureFactory(TQueryHighlightStructureFactory Factory);
// nullptr when no factory is registered.
std::unique_ptr<TQueryHighlightStructure> CreateHighlightStructure(TWinControl* Parent);

// The main window's internal clipboard as the query form hands it spectra: the receiver keeps its
// own copy.
using TSpectrumCash = std::function<void(const TSpectrum& Spectrum)>;
void RegisterSpectrumCash(TSpectrumCash Cash);
bool SpectrumCashRegistered();
// Nothing when no clipboard is registered.
void AddSpectrumToCash(const TSpectrum& Spectrum);
