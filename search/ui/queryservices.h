#pragma once
// What the query form uses of the windows above it: the document windows whose databases it
// searches and the highlighting structure control of the data forms. Those subsystems register
// their implementations at start-up; tests register doubles.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/rtl/types.h"

class TFullDBContent;
class TListMaintain;
class TListar;
class TStructureWindow;
class TWinControl;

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
};

// The query form's view of a window: nullptr when the window is no document window.
using TSearchDocumentFinder = std::function<TSearchDocument*(TObject* Window)>;
void RegisterSearchDocumentFinder(TSearchDocumentFinder Finder);
// Through the registered finder; without one, a window that is itself a TSearchDocument.
TSearchDocument* SearchDocumentOf(TObject* Window);

using TNewSelectionEvent = std::function<void(TObject* Sender, TListar* Selection)>;

// The highlighting structure control: a structure window that marks atoms the user clicks.
class THighlightStructure {
 public:
  virtual ~THighlightStructure() = default;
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

// Makes a highlighting structure control on a parent (which owns the window).
using THighlightStructureFactory = std::function<std::unique_ptr<THighlightStructure>(TWinControl* Parent)>;
void RegisterHighlightStructureFactory(THighlightStructureFactory Factory);
// nullptr when no factory is registered.
std::unique_ptr<THighlightStructure> CreateHighlightStructure(TWinControl* Parent);
