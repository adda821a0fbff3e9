#pragma once
// The fixture of the data-control tests: one fixture database of Records records for the whole
// suite, on its first record. Its "Index" field is the probe whose definition each case rewrites in
// memory (an element reads the definition when it is built); every case has a form of its own.

#include <gtest/gtest.h>

#include <memory>

#include "core/tests/scratchfolder.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/rtl/msgbox.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/listmaintain.h"

template <int Records>
class TProbeFieldTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = new ScratchFolder();
    db = OpenFixtureDatabase(MakeFixtureDatabase(folder->Path(), "forms", Records)).release();
    db->ReadEntry(1);
  }
  static void TearDownTestSuite() {
    delete db;
    delete folder;
  }
  void SetUp() override {
    ASSERT_NE(db, nullptr);
    probe = db->FDBContent->SBFromName("Index");
    ASSERT_NE(probe, nullptr);
    saved.Assign(probe);
    // The fixture's own fields carry no ID of their own; the probe gets one no other field has.
    probe->ThisID = 4711;
    form = CreateForm<TForm>(Application);
    form->SetBounds(20, 20, 500, 400);
  }
  void TearDown() override {
    delete form;
    probe->Assign(&saved);
  }

  static inline ScratchFolder* folder = nullptr;
  static inline TDBManager* db = nullptr;
  TSingleBase* probe = nullptr;
  TSingleBase saved;
  TForm* form = nullptr;
};

// A list directory holding the unit list "TEMP" and the item list "COLOURS": the database's while
// the object lives.
class TFixtureLists {
 public:
  explicit TFixtureLists(TDBManager& Db) : FDb(Db), FPrevious(Db.FAllList) {
    FFolder.Write("TEMP.lde", "1 1 0 Celsius\r\n2 1 273.15 Kelvin\r\n");
    FFolder.Write("COLOURS.lds", "1 Red\r\n2 Green\r\n3 Blue\r\n");
    FDirectory = std::make_unique<TListMaintain>(FFolder.Path(), FFolder.Path());
    FDirectory->ScanDirectory(FFolder.Path());
    FDb.FAllList = FDirectory.get();
  }
  ~TFixtureLists() { FDb.FAllList = FPrevious; }
  const AnsiString& Path() const { return FFolder.Path(); }
  TListMaintain* Directory() const { return FDirectory.get(); }
  TFixtureLists(const TFixtureLists&) = delete;
  TFixtureLists& operator=(const TFixtureLists&) = delete;

 private:
  TDBManager& FDb;
  TListMaintain* FPrevious;
  ScratchFolder FFolder;
  std::unique_ptr<TListMaintain> FDirectory;
};

// The fixture database with an export password that nobody can type (no message-box face) for the
// life of the object: every export is refused.
class TExportRefused {
 public:
  explicit TExportRefused(TDBManager& Db) : FDb(Db) {
    FDb.SetPassword(TPasswordKind::Export, "Out");
    FDb.FExportAccess = false;
  }
  ~TExportRefused() {
    FDb.SetPassword(TPasswordKind::Export, "");
    FDb.FExportAccess = true;
  }
  TExportRefused(const TExportRefused&) = delete;
  TExportRefused& operator=(const TExportRefused&) = delete;

 private:
  TDBManager& FDb;
  TMessageBoxSilencer FSilent;
};
