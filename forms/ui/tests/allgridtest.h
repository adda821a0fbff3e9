#pragma once
// The fixture of the record field grid tests: Record fields and their sub-fields added to the
// fixture database's field list in memory, a record buffer made for them, and values filled row by
// row as a record holds them.

#include <memory>
#include <string>
#include <vector>

#include "forms/ui/allgrid.h"
#include "forms/ui/tests/arraygridtest.h"
#include "platform/rtl/streams.h"
#include "records/fullentrycontent.h"

class TAllGridTest : public TArrayGridTest {
 public:
  // Appends a row whose cells read from the texts.
  static void AddTextRow(TSingleEntry& Value, const std::vector<const char*>& Cells) {
    Value.AddEmptyRow();
    for (size_t c = 0; c < Cells.size(); ++c)
      ASSERT_TRUE(Value.EditLastRow(Cells[c], static_cast<int32_t>(c + 1))) << Cells[c];
  }

 protected:
  void SetUp() override {
    TArrayGridTest::SetUp();
    fieldsBefore = db->FDBContent->Count();
    // The fixture's own text field has no ID; a stored column order must not take it for one.
    smiles = db->FDBContent->SBFromName("SMILES");
    smilesID = smiles->ThisID;
    smiles->ThisID = 4712;
    stored = std::move(db->FOneEntry);
  }
  void TearDown() override {
    delete form;
    form = nullptr;
    db->FOneEntry = std::move(stored);
    while (db->FDBContent->Count() > fieldsBefore) db->FDBContent->Delete(db->FDBContent->Count() - 1);
    smiles->ThisID = smilesID;
    TArrayGridTest::TearDown();
  }

  // A field in the database's list; Parent 0 for a field of its own.
  TSingleBase* AddField(const char* Name, int32_t Type, int32_t ID, int32_t ArraySize, int32_t Parent,
                        uint8_t TypeFlag = 0, const AnsiString& List = "") {
    TSingleBase field;
    field.FieldName = Name;
    field.FieldType = Type;
    field.ThisID = ID;
    field.ArraySize = static_cast<uint8_t>(ArraySize);
    field.ParentID = Parent;
    field.TypeFlag = TypeFlag;
    field.ListName[1] = List;
    db->FDBContent->Add(&field);
    return db->FDBContent->SBFromID(ID);
  }
  // The record buffer for the fields as they are now.
  void MakeRecord() {
    db->FOneEntry = std::make_unique<TFullEntryContent>(db->FDBContent.get(), db->FAllList, 0, 0);
  }
  TSingleEntry* ValueOf(int32_t ID) const { return db->FOneEntry->ContentFromID(ID); }
  // The grid of field ID as a view form shows it.
  TAllGrid* Grid(int32_t ID, int32_t RealStyle = 2) {
    TSingleForm item;
    item.FFieldID = ID;
    item.FRealStyle = RealStyle;
    return new TAllGrid(form, db, item);
  }
  // A value in its stored form, as the record file holds it.
  static std::string Stored(TSingleEntry& Value) {
    TMemoryStream stream;
    EXPECT_GE(Value.SaveToStream(stream), 0);
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
  }
  // The texts of a grid's data cells, row by row.
  static std::vector<std::string> CellTexts(const TAllGrid& Grid) {
    std::vector<std::string> texts;
    for (int32_t r = 1; r < Grid.RowCount(); ++r)
      for (int32_t c = 1; c < Grid.ColCount(); ++c) texts.push_back(Grid.Cells(c, r));
    return texts;
  }
  // The structure of record 1 of the fixture database (an NCI sample compound).
  const TDrawMolecule& SampleStructure() const { return *stored->EntryContent(0)->FMolecule; }

  int32_t fieldsBefore = 0;
  TSingleBase* smiles = nullptr;
  int32_t smilesID = 0;
  std::unique_ptr<TFullEntryContent> stored;
};
