#pragma once
// The started program on a database of NCI records opened through File > Open, for the commands on
// the values of the window's record set: the fixture database, the values stored on disk and the
// switch to update mode.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/documentmenus.h"
#include "core/int32list.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/testing/harness.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "recordsets/ui/singlefieldselect.h"
#include "schema/dbcontent.h"
#include "schema/listmaintain.h"

class ValueCommandsProgramTest : public DocumentMenusTest {
 protected:
  // The fixture database of Count records; Smiles, when given, are the records' SMILES values.
  // With Lists the database has the list field "Colour", its list lying beside the database.
  AnsiString MakeBase(int32_t Count, const std::vector<AnsiString>& Smiles = {}, bool Lists = false) {
    std::filesystem::create_directory(std::string(folder.Name("base")));
    std::unique_ptr<TListMaintain> lists = Lists ? MakeFixtureLists(folder.Name("base")) : nullptr;
    base = MakeFixtureDatabase(folder.Name("base"), "compounds", Count, lists.get());
    if (!Smiles.empty()) {
      std::unique_ptr<TDBManager> db = OpenFixtureDatabase(base, lists.get());
      for (size_t k = 0; k < Smiles.size(); ++k) {
        TInt32List one;
        one.Add(static_cast<int32_t>(k + 1));
        EXPECT_EQ(db->SubstituteValues("SMILES", Smiles[k], 0, &one, nullptr), 0);
      }
    }
    return base + ".zov";
  }
  // The values of field Name of every record as the window's engine reads them from disk.
  static std::vector<std::string> StoredValues(TMDIChild& Child, const char* Name) {
    return StoredValues(*Child.Manager(), Name);
  }
  static std::vector<std::string> StoredValues(TDBManager& Db, const char* Name) {
    TDBManager* db = &Db;
    const int32_t field = db->FDBContent->FindField(Name, -1);
    std::vector<std::string> values;
    for (int32_t r = 1; r <= db->NTotalPhysical(); ++r) {
      if (!db->ReadEntry(r)) {
        values.push_back("unreadable");
        continue;
      }
      const TSingleEntry& e = *db->FOneEntry->EntryContent(static_cast<uint32_t>(field));
      values.push_back(e.FFieldType == ftv::Integer ? std::to_string(e.FL[0]) : std::string(e.FS[0]));
    }
    return values;
  }
  static bool TurnUpdateOn(TMDIChild& Child) {
    Child.rxSwitchUpdate->SetStateOn(true);
    gui_test::ProcessEvents();
    return Child.UpdateEnable();
  }
  // The duplicates dialog chooses field Name and the way to treat the duplicates.
  static void ChooseDuplicates(const AnsiString& Name, bool Mark, const std::string& ShotName = "") {
    gui_test::OnNextModal([=](TForm* Form) {
      auto* dialog = dynamic_cast<TFormSelectSingleField*>(Form);
      ASSERT_NE(dialog, nullptr) << Form->Caption();
      EXPECT_EQ(dialog->Caption(), "Select a database field");
      dialog->ComboFields->SetItemIndex(dialog->ComboFields->Items().IndexOf(Name));
      (Mark ? dialog->RadioMarkAll : dialog->RadioSubset)->SetChecked(true);
      gui_test::ProcessEvents();
      if (!ShotName.empty()) Shot(ShotName);
      gui_test::Click(dialog->BitOK);
    });
  }
  AnsiString base;
};
