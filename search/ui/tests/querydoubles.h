#pragma once
// Doubles of the windows the query form uses: document windows with their field lists, unit lists
// and records, and a highlighting structure control made of a plain structure window.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/virtarray.h"
#include "drawing/drawmolecule.h"
#include "editor/ui/structw.h"
#include "molecule/drawingservices.h"
#include "platform/rtl/streams.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/listmaintain.h"
#include "search/recordsource.h"
#include "search/ui/queryservices.h"

// The navigator of a document window double: its bookmark words, record count and position, and
// the buttons pressed.
class TNavigatorDouble : public TSearchNavigator {
 public:
  const TVirtArray& Marks() const override { return *FMarks; }
  void ReadExternalBookmarks(const TVirtArray* Value, int32_t NRec) override {
    SetRecordCount(NRec);
    if (Value) std::copy_n(Value->Memory(), std::min(FMarks->MemSize(), Value->MemSize()), FMarks->Memory());
  }
  void SetRecordCount(int32_t Value) override {
    Count = Value;
    FMarks = std::make_unique<TVirtArray>(static_cast<uint32_t>(Value / 32 + 1), 4);
    std::fill_n(FMarks->Memory(), FMarks->MemSize(), uint8_t{0});
  }
  int32_t CurrentRecord() const override { return Current; }
  void Clickulator(int32_t Value) override { Pressed.push_back(Value); }

  bool Marked(int32_t Record) const { return GetVirtArrayBit(FMarks.get(), static_cast<uint64_t>(Record)); }
  void SetMarked(int32_t Record, bool Value) {
    SetVirtArrayBit(FMarks.get(), static_cast<uint64_t>(Record), Value);
  }
  bool AnyMarked() const {
    for (int32_t r = 1; r <= Count; ++r)
      if (Marked(r)) return true;
    return false;
  }

  int32_t Count = 0, Current = 1;
  std::vector<int32_t> Pressed;

 private:
  std::unique_ptr<TVirtArray> FMarks = std::make_unique<TVirtArray>(1, 4);
};

// A document window: a name, the update state, a field list beginning with the fixed fields, and
// the records of its database held in their stored form, with what a search run hands it.
class TDocumentDouble : public TObject, public TSearchDocument, public TSearchRecordSource {
 public:
  explicit TDocumentDouble(AnsiString Name, bool Busy = false) : FName(std::move(Name)), FBusy(Busy) {}
  AnsiString DatabaseName() const override { return FName; }
  bool CanUpdate() const override { return FBusy; }
  TFullDBContent* DBContent() const override { return FContent.get(); }
  TListMaintain* ValueLists() const override { return FLists; }
  int32_t ShownRecords() const override { return Shown; }
  int32_t TotalRecords() const override { return Total; }
  bool IsSorted() const override { return Sorted; }
  bool HasBookmarks() const override { return Bookmarks || Nav.AnyMarked(); }

  const TSearchRecordSource& Manager() const override { return *this; }
  TFullEntryContent* EntryContent() const override { return FBuffer.get(); }
  std::vector<int32_t> ENumerator() const override { return List; }
  void AssignList(const std::vector<int32_t>& Value) override { List = Value; }
  TSearchNavigator* Navigator() const override { return const_cast<TNavigatorDouble*>(&Nav); }
  void SaveBookmarksInSet() override {
    std::vector<int32_t> marked;
    for (int32_t r = 1; r <= Nav.Count && static_cast<size_t>(r) <= List.size(); ++r)
      if (Nav.Marked(r)) marked.push_back(List[static_cast<size_t>(r - 1)]);
    if (!marked.empty()) Sets.emplace_back("Search_" + std::to_string(++FSetNumber), std::move(marked));
  }
  void SetExternalRF(const TFloatListar& RF) override {
    Likeness.clear();
    for (uint32_t i = 1; i <= RF.MaxIndex(); ++i) Likeness.push_back(1 - RF.GetData(i) / 100);
  }
  bool SearchExecuted() const override { return FSearchExecuted; }
  void SetSearchExecuted(bool Value) override {
    FSearchExecuted = Value && !RefuseSearch;
    if (Value) ++SearchStarts;
  }
  void SetTableRowStart(int32_t Value) override { TableRowStart = Value; }
  void RecordChanged(int32_t Record) override { Shown_.push_back(Record); }
  void DisplayLabel(TSimpleMolecule* Query) override { StructureLabels += Query != nullptr; }
  void DisplayLabel(TGlobalSpectrumWindow* Spectrum) override { SpectrumLabels += Spectrum != nullptr; }
  std::weak_ptr<void> AliveToken() const override { return FAlive; }
  void BringToFront() override { ++FrontCount; }
  void FindData(int32_t FieldNumber, int32_t Row) override { Found.emplace_back(FieldNumber, Row); }

  // The record source: record n is the n-th record added.
  TFullDBContent* FieldList() const override { return FContent.get(); }
  bool Read(TFullEntryContent& Content, int& F, int32_t RecordNo, int32_t& ELast, bool, bool IsConnection,
            int32_t) const override {
    if (BeforeRead) BeforeRead();
    F = 1;
    ELast = 0;
    if (RecordNo < 1 || static_cast<size_t>(RecordNo) > FStored.size()) return false;
    // Each record is read by one thread at a time (no two threads take the same position).
    TMemoryStream& s = *FStored[static_cast<size_t>(RecordNo - 1)];
    s.SetPosition(0);
    return Content.LoadFromStream(s, true, IsConnection, -1) == s.Size();
  }
  void Close(int& F, int32_t& ELast) const override {
    F = -1;
    ELast = -1;
  }
  bool IsLoadState() const override { return false; }
  TIndexManager* IndexManager() const override { return nullptr; }

  TSingleBase* AddField(const AnsiString& Name, int32_t Type, uint8_t ArraySize = 0, uint8_t TypeFlag = 0) {
    TSingleBase field;
    field.FieldName = Name;
    field.FieldType = Type;
    field.ArraySize = ArraySize;
    field.TypeFlag = TypeFlag;
    field.ThisID = 5000 + FContent->Count();
    FContent->Add(&field);
    FBuffer = std::make_unique<TFullEntryContent>(FContent.get(), nullptr, 0, 0);
    return FContent->GetItem(FContent->Count() - 1);
  }
  // Adds a record of the structure; Fill sets its other fields. The window then shows every
  // record in the order added.
  void AddRecord(const TSimpleMolecule* Structure, const std::function<void(TFullEntryContent&)>& Fill = {}) {
    TFullEntryContent written(FContent.get(), nullptr, 0, 0);
    if (Structure) {
      auto m = std::make_unique<TDrawMolecule>();
      m->MoleculeCopy(Structure);
      m->DefineConn();
      DrawingServices().CalculateAllIndeces(*m);
      written.GetEntryContent(0)->FMolecule = std::move(m);
    }
    if (Fill) Fill(written);
    FStored.push_back(std::make_unique<TMemoryStream>());
    written.SaveToStream(*FStored.back(), -1);
    Total = Shown = static_cast<int32_t>(FStored.size());
    List.push_back(Total);
    Nav.SetRecordCount(Total);
  }
  void SetBusy(bool value) { FBusy = value; }
  void SetLists(TListMaintain* lists) { FLists = lists; }

  int32_t Shown = 0, Total = 0;
  bool Sorted = false, Bookmarks = false;
  // What a search run handed the window.
  std::vector<int32_t> List;
  TNavigatorDouble Nav;
  std::vector<std::pair<AnsiString, std::vector<int32_t>>> Sets;
  std::vector<float> Likeness;
  bool RefuseSearch = false;
  int32_t SearchStarts = 0, TableRowStart = 0, StructureLabels = 0, SpectrumLabels = 0;
  std::vector<int32_t> Shown_;
  // What the atom-property summary asked: how often the window came to the front, and the fields
  // and rows it showed.
  int32_t FrontCount = 0;
  std::vector<std::pair<int32_t, int32_t>> Found;
  // Runs before every record read, on the thread that reads.
  std::function<void()> BeforeRead;

 private:
  AnsiString FName;
  bool FBusy;
  std::unique_ptr<TFullDBContent> FContent = std::make_unique<TFullDBContent>();
  std::unique_ptr<TFullEntryContent> FBuffer =
      std::make_unique<TFullEntryContent>(FContent.get(), nullptr, 0, 0);
  TListMaintain* FLists = nullptr;
  std::vector<std::unique_ptr<TMemoryStream>> FStored;
  bool FSearchExecuted = false;
  int32_t FSetNumber = 0;
  std::shared_ptr<void> FAlive = std::make_shared<int>(0);
};

// The highlighting control as a plain structure window that remembers what the form asked of it.
class THighlightDouble : public TQueryHighlightStructure {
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
  RegisterHighlightStructureFactory([](TWinControl* Parent) -> std::unique_ptr<TQueryHighlightStructure> {
    return std::make_unique<THighlightDouble>(Parent);
  });
}
