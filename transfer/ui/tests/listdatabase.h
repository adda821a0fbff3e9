#pragma once
// The database of the list export tests and a way to run the list thread over it.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/int32list.h"
#include "core/virtarray.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "platform/rtl/classes.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"
#include "transfer/listthread.h"
#include "transfer/ui/tests/exportrun.h"

// Field positions after the three fixed fields (structure, gross formula, weight).
inline constexpr int32_t kListFormula = 1, kListWeight = 2, kListValue = 3, kListNotes = 4, kListCount = 5,
                         kListTwice = 6, kListName = 7;

// Count has an index. Record 1: structure 0 of the sample, Value 342.146, a note of two lines around a blank
// one, Count 3 (Twice 6), Name "alpha". Record 2: structure 1, no Value, no note, no Count, Name "beta".
// Record 3: nothing at all.
inline AnsiString MakeListDatabase(const AnsiString& Folder) {
  auto field = [](const char* Name, int32_t Type, int32_t ID) {
    auto f = std::make_unique<TSingleBase>();
    f->FieldName = Name;
    f->FieldType = Type;
    f->ThisID = ID;
    return f;
  };
  std::vector<std::unique_ptr<TSingleBase>> defs;
  defs.push_back(field("Value", ftv::Real, 4));
  defs.push_back(field("Notes", ftv::Text, 5));
  defs.push_back(field("Count", ftv::Integer, 6));
  defs.back()->TypeFlag = tfIndex;
  defs.push_back(field("Twice", ftv::Calculated, 7));
  defs.back()->Equation = "Count*2";
  defs.push_back(field("Name", ftv::ANSIString, 8));
  TList fields;
  for (auto& d : defs) fields.Add(d.get());
  auto db = CreateFixtureDatabase(Folder, "lists", fields);
  const AnsiString base = db->BaseName();
  TFullEntryContent& e = *db->FOneEntry;
  auto clear = [&] {
    for (int32_t i = 0; i <= kListName; ++i) e.EntryContent(i)->EntryZero(false, "");
  };
  clear();
  e.EntryContent(0)->FMolecule = FixtureStructure(0);
  EXPECT_TRUE(e.EntryContent(kListValue)->SetSingleValue(342.146f));
  EXPECT_TRUE(e.EntryContent(kListNotes)
                  ->SetText(std::make_unique<AnsiString>("  first line  \r\n\r\n second line\r\n")));
  EXPECT_TRUE(e.EntryContent(kListCount)->SetIntegerValue(3));
  EXPECT_TRUE(e.EntryContent(kListName)->SetStringValue("alpha"));
  EXPECT_EQ(db->AppendEntry(true), 1);
  clear();
  e.EntryContent(0)->FMolecule = FixtureStructure(1);
  EXPECT_TRUE(e.EntryContent(kListName)->SetStringValue("beta"));
  EXPECT_EQ(db->AppendEntry(true), 2);
  clear();
  EXPECT_EQ(db->AppendEntry(true), 3);
  db.reset();
  return base;
}

inline std::unique_ptr<TInt32List> ListOf(std::initializer_list<int32_t> Items) {
  auto list = std::make_unique<TInt32List>();
  for (int32_t item : Items) list->Add(item);
  return list;
}

// The choices of one list export, with the defaults of a tab-delimited list without a header.
struct TListArgs {
  std::vector<int32_t> Columns;
  std::vector<int32_t> Styles;  // empty: none
  std::vector<float> Likeness;  // empty: none
  AnsiString Delimiter = "\t";
  bool Names = false, SetFile = false;
  char Decimal = '.', Text = '|';
  const TInt32List* Records = nullptr;
  TDataMoveWindow* Window = nullptr;
};

using TWatchedList = TWatchedExport<TListThread>;

// Runs the export to Target and gives its error code.
inline int32_t RunListExport(TDBManager* DB, const AnsiString& Target, const TListArgs& A) {
  auto columns = std::make_unique<TInt32List>();
  for (int32_t c : A.Columns) columns->Add(c);
  std::unique_ptr<TInt32List> styles;
  if (!A.Styles.empty()) {
    styles = std::make_unique<TInt32List>();
    for (int32_t s : A.Styles) styles->Add(s);
  }
  std::unique_ptr<TFloatListar> likeness;
  if (!A.Likeness.empty()) {
    likeness = std::make_unique<TFloatListar>(static_cast<uint32_t>(A.Likeness.size()));
    for (size_t i = 0; i < A.Likeness.size(); ++i)
      likeness->PutData(static_cast<uint32_t>(i + 1), A.Likeness[i]);
  }
  TExportOutcome outcome;
  RunExport(new TWatchedList(outcome, Target, DB, A.Records, A.Window, std::move(columns), std::move(styles),
                             std::move(likeness), A.Delimiter, A.Names, A.SetFile, A.Decimal, A.Text),
            outcome);
  EXPECT_EQ(outcome.EndCalls, 1);
  return outcome.ErrCode;
}
