#pragma once
// Doubles of the windows the query form uses: document windows with their field lists and unit
// lists, and a highlighting structure control made of a plain structure window.

#include <memory>

#include "core/virtarray.h"
#include "editor/ui/structw.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/listmaintain.h"
#include "search/ui/queryservices.h"

// A document window: a name, the update state and a field list beginning with the fixed fields.
class TDocumentDouble : public TObject, public TSearchDocument {
 public:
  explicit TDocumentDouble(AnsiString Name, bool Busy = false) : FName(std::move(Name)), FBusy(Busy) {}
  AnsiString DatabaseName() const override { return FName; }
  bool CanUpdate() const override { return FBusy; }
  TFullDBContent* DBContent() const override { return FContent.get(); }
  TListMaintain* ValueLists() const override { return FLists; }
  int32_t ShownRecords() const override { return Shown; }
  int32_t TotalRecords() const override { return Total; }
  bool IsSorted() const override { return Sorted; }
  bool HasBookmarks() const override { return Bookmarks; }

  TSingleBase* AddField(const AnsiString& Name, int32_t Type, uint8_t ArraySize = 0, uint8_t TypeFlag = 0) {
    TSingleBase field;
    field.FieldName = Name;
    field.FieldType = Type;
    field.ArraySize = ArraySize;
    field.TypeFlag = TypeFlag;
    FContent->Add(&field);
    return FContent->GetItem(FContent->Count() - 1);
  }
  void SetBusy(bool value) { FBusy = value; }
  void SetLists(TListMaintain* lists) { FLists = lists; }

  int32_t Shown = 0, Total = 0;
  bool Sorted = false, Bookmarks = false;

 private:
  AnsiString FName;
  bool FBusy;
  std::unique_ptr<TFullDBContent> FContent = std::make_unique<TFullDBContent>();
  TListMaintain* FLists = nullptr;
};

// The highlighting control as a plain structure window that remembers what the form asked of it.
class THighlightDouble : public THighlightStructure {
 public:
  explicit THighlightDouble(TWinControl* Parent) : FWindow(new TStructureWindow(Parent)) {
    FWindow->SetParent(Parent);
  }
  TStructureWindow* Window() const override { return FWindow; }
  TListar* Highlight() const override { return FHighlight.get(); }
  bool QueryVisible() const override { return FQueryVisible; }
  void SetQueryVisible(bool value) override { FQueryVisible = value; }
  void SetNewSelection(TNewSelectionEvent event) override { FNewSelection = std::move(event); }
  void EditStructure() override { ++EditCount; }
  // A user's click that marks Atom, after the marks made so far.
  void Mark(uint16_t Atom) {
    FHighlight->ReDim(FHighlight->MaxIndex() + 1);
    FHighlight->PutData(FHighlight->MaxIndex(), Atom);
    if (FNewSelection) FNewSelection(FWindow, FHighlight.get());
  }

  int32_t EditCount = 0;

 private:
  TStructureWindow* FWindow;
  std::unique_ptr<TListar> FHighlight = std::make_unique<TListar>(0);
  bool FQueryVisible = false;
  TNewSelectionEvent FNewSelection;
};

inline void RegisterQueryDoubles() {
  RegisterHighlightStructureFactory([](TWinControl* Parent) -> std::unique_ptr<THighlightStructure> {
    return std::make_unique<THighlightDouble>(Parent);
  });
}
