/*
 * Builds a small database on disk and runs one list load over it, handing back what the load left
 * behind as plain values. MakeLoadDatabase writes and closes the database and returns its base
 * name, which the tests open again before calling RunListLoad. RunListLoad creates the window and
 * the thread from a TLoadArgs, collects the matched records through the OnEndLoad callback, and
 * reads the error list and report from the window before deleting it.
 */
#pragma once
// The database of the list loading tests and a way to run the loading thread over it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "platform/rtl/classes.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "transfer/loadlistthread.h"
#include "transfer/ui/formdatamove.h"
#include "transfer/ui/tests/exportrun.h"

// Field positions after the three fixed fields.
inline constexpr int32_t kLoadID = 3, kLoadCode = 4, kLoadNum = 5, kLoadValue = 6, kLoadNote = 7;

// Five records: ID (indexed) and Code (not indexed) both "ABC", "B2", "C3", "D4", "E5"; Num 10 .. 50;
// Value 1.5 .. 5.5; Note "n1" .. "n5".
inline AnsiString MakeLoadDatabase(const AnsiString& Folder, int32_t Records = 5) {
  std::vector<std::unique_ptr<TSingleBase>> defs;
  for (const auto& [name, type] : std::vector<std::pair<const char*, int32_t>>{{"ID", ftv::ANSIString},
                                                                               {"Code", ftv::ANSIString},
                                                                               {"Num", ftv::Integer},
                                                                               {"Value", ftv::Real},
                                                                               {"Note", ftv::ANSIString}}) {
    defs.push_back(std::make_unique<TSingleBase>());
    defs.back()->FieldName = name;
    defs.back()->FieldType = type;
    // The size already counts the new definition, so ThisID is the field position plus one: "ID"
    // at position 3 gets 1 + 3 = 4.
    defs.back()->ThisID = static_cast<int32_t>(defs.size()) + 3;
  }
  defs[0]->TypeFlag = tfIndex;
  TList fields;
  // The list takes bare pointers; defs keeps ownership, so it has to outlive the creation of the
  // database.
  for (auto& d : defs) fields.Add(d.get());
  auto db = CreateFixtureDatabase(Folder, "load", fields);
  const AnsiString base = db->BaseName();
  TFullEntryContent& e = *db->FOneEntry;
  const char* ids[] = {"ABC", "B2", "C3", "D4", "E5"};
  for (int32_t k = 1; k <= Records; ++k) {
    // The same entry object serves each record, so all eight fields are emptied before the new
    // values go in.
    for (int32_t i = 0; i <= kLoadNote; ++i) e.EntryContent(i)->EntryZero(false, "");
    // Records past the fifth have no entry in ids and get a made-up key, such as "R6".
    const AnsiString id = k <= 5 ? AnsiString(ids[k - 1]) : "R" + std::to_string(k);
    EXPECT_TRUE(e.EntryContent(kLoadID)->SetStringValue(id));
    EXPECT_TRUE(e.EntryContent(kLoadCode)->SetStringValue(id));
    EXPECT_TRUE(e.EntryContent(kLoadNum)->SetIntegerValue(10 * k));
    EXPECT_TRUE(e.EntryContent(kLoadValue)->SetSingleValue(static_cast<float>(k) + 0.5f));
    EXPECT_TRUE(e.EntryContent(kLoadNote)->SetStringValue("n" + std::to_string(k)));
    // The tests name records by number, so record k has to be the k-th one appended.
    EXPECT_EQ(db->AppendEntry(true), k);
  }
  // Closes the database before its name is handed out; base was taken earlier because db is gone
  // from here on.
  db.reset();
  return base;
}

// Column counts from 0, while LineStart and LineEnd count from 1 and are both included. Records is
// borrowed and must stay alive during the run.
struct TLoadArgs {
  int32_t Column = 0;
  int32_t Field = kLoadID;
  char Delimiter = '\t';
  int32_t LineStart = 1;
  int32_t LineEnd = 1000000000;
  const TInt32List* Records = nullptr;
};

struct TLoadOutcome {
  int32_t ErrCode = 0;
  bool Ended = false;    // OnEndLoad was called
  bool Nothing = false;  // with nil
  // One item per line of the range: the record number, 0 for no record, -1 for a bad value.
  std::vector<int32_t> Entries;
  std::vector<std::string> Errors;  // the window's error list
  std::string Report;               // the window's final report, "" for none
  bool AllIndex = false;
};

using TWatchedLoad = TWatchedExport<TLoadListThread>;

inline TLoadOutcome RunListLoad(TDBManager* DB, const AnsiString& File, const TLoadArgs& A) {
  TLoadOutcome result;
  TExportOutcome outcome;
  auto* window = new TFormDataMove(nullptr, DB->DatabaseName(), "", 0);
  // The key flags follow the field's own type: kLoadNum gives real false and integer true,
  // kLoadNote gives false for both.
  const int32_t type = DB->FDBContent->GetItem(A.Field)->FieldType;
  auto* thread = new TWatchedLoad(outcome, File, DB, A.Records, window, A.Column, A.Field, 10,
                                  type == ftv::Real || type == ftv::RealUnits, type == ftv::Integer, false,
                                  A.Delimiter, A.LineStart, A.LineEnd, true);
  result.AllIndex = thread->AllIndex();
  thread->OnEndLoad = [&result](const TLongListar* Sender, char, int32_t, int32_t, bool) {
    result.Ended = true;
    result.Nothing = Sender == nullptr;
    // Items count from 1 up to and including MaxIndex; a null Sender leaves Entries empty.
    for (uint32_t i = 1; Sender && i <= Sender->MaxIndex(); ++i) result.Entries.push_back(Sender->GetData(i));
  };
  RunExport(thread, outcome);
  result.ErrCode = outcome.ErrCode;
  for (int32_t i = 0; i < window->ListError->Items().Count(); ++i)
    result.Errors.push_back(window->ListError->Items().Strings(i));
  if (window->LabelErrorReport->Visible()) result.Report = window->LabelErrorReport->Caption();
  delete window;
  return result;
}
