// "Select a database field": the fields offered for duplicates and for real values, the preselected
// one, the two ways to treat duplicates, and a database without a real field.
#include "recordsets/ui/singlefieldselect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/dbmanager.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "recordsets/ui/tests/dialogshot.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

using namespace gui_test;

namespace {

// The array size stays 0 for a field with a single value. "Spectrum" has 4 and so does not count
// as a single real below, although its type is 3.
struct FieldSpec {
  const char* Name;
  int32_t Type;
  uint8_t ArraySize = 0;
};

// An engine without files whose field list is the three fixed fields and the given ones.
std::unique_ptr<TDBManager> Database(const std::vector<FieldSpec>& fields) {
  auto db = std::make_unique<TDBManager>();
  db->FDBContent = std::make_unique<TFullDBContent>();
  for (const FieldSpec& f : fields) {
    TSingleBase field;
    field.FieldName = f.Name;
    field.FieldType = f.Type;
    field.ArraySize = f.ArraySize;
    db->FDBContent->Add(&field);
  }
  return db;
}

// Pairs each caption with the number stored beside it, which is the field's number in the database
// and not its position in the box.
std::vector<std::pair<std::string, int32_t>> Offered(const TFormSelectSingleField& form) {
  std::vector<std::pair<std::string, int32_t>> items;
  for (int32_t i = 0; i < form.ComboFields->Items().Count(); ++i)
    items.emplace_back(form.ComboFields->Items().Strings(i),
                       static_cast<int32_t>(ObjToInt(form.ComboFields->Items().Objects(i))));
  return items;
}

using Items = std::vector<std::pair<std::string, int32_t>>;

TEST(SelectSingleField, KeyFieldsAreIntegerTextLineAndStructureWithAnIDFieldPreselected) {
  // The three fixed fields take numbers 0 to 2, so "Name" is 3. "Yield" (6) is a real and "Notes"
  // (8) a long text; both are left out of the box but keep their numbers, which is why "ID_Number"
  // is 7 and "Sample" is 9.
  const std::vector<FieldSpec> fields = {{"Name", 6},      {"Reg ID", 5}, {"CompoundID", 6}, {"Yield", 3},
                                         {"ID_Number", 5}, {"Notes", 8},  {"Sample", 6}};
  std::unique_ptr<TFormSelectSingleField> form(CreateForm<TFormSelectSingleField>(Application));
  // The database is a temporary that is gone after this statement, so all that is asked of the
  // form later has to work without it.
  form->SetData(*Database(fields), false);
  EXPECT_EQ(
      Offered(*form),
      (Items{
          {"Structure", 0}, {"Name", 3}, {"Reg ID", 4}, {"CompoundID", 5}, {"ID_Number", 7}, {"Sample", 9}}));
  EXPECT_EQ(form->SelectedField(), 7);  // the first name beginning with ID
  std::vector<FieldSpec> withoutIDNumber = fields;
  // Position 4 is "ID_Number", the only name that begins with ID. "Reg ID" and "CompoundID" still
  // contain it, and the later one wins.
  withoutIDNumber.erase(withoutIDNumber.begin() + 4);
  form->SetData(*Database(withoutIDNumber), false);
  EXPECT_EQ(form->ComboFields->Text(), "CompoundID");  // else the last name containing ID
  form->SetData(*Database({{"Name", 6}}), false);
  EXPECT_EQ(form->ComboFields->Text(), "Structure");  // else the first
}

TEST(SelectSingleField, RealFieldsAreSingleRealsAfterTheFixedOnes) {
  std::unique_ptr<TFormSelectSingleField> form(CreateForm<TFormSelectSingleField>(Application));
  // The given fields are numbered 3 to 6. "Count" is an integer and "Spectrum" an array, so
  // "Yield" (5) and "Price" (6) remain: types 3 and 4 both count as real.
  form->SetData(*Database({{"Count", 5}, {"Spectrum", 3, 4}, {"Yield", 3}, {"Price", 4}}), true);
  EXPECT_EQ(Offered(*form), (Items{{"Yield", 5}, {"Price", 6}}));
  EXPECT_EQ(form->SelectedField(), 5);
  // Shows the two choices for duplicates, with the subset preselected, and moves the buttons 8
  // below the lower one.
  form->SetRadioVisible();
  EXPECT_TRUE(form->RadioMarkAll->Visible());
  EXPECT_TRUE(form->RadioSubset->Checked());
  EXPECT_EQ(form->BitOK->Top(), form->RadioSubset->Top() + form->RadioSubset->Height() + 8);
  EXPECT_EQ(form->BitCancel->Top(), form->BitOK->Top());
  EXPECT_EQ(form->ClientHeight(), form->BitOK->Top() + form->BitOK->Height() + 8);
  form->Show();
  ProcessEvents();
  EXPECT_TRUE(GrabToPng(form.get(), DialogShotPath("recordsets_select_field.png")));
}

TEST(SelectSingleField, WithoutARealFieldTheErrorShowsAndTheModalRunEndsAtOnce) {
  std::unique_ptr<TFormSelectSingleField> form(CreateForm<TFormSelectSingleField>(Application));
  AnsiString text;
  // Prepared before SetData, because the message box already appears there and not when the form
  // is shown.
  AnswerNextMessageBox(mrOk, &text);
  form->SetData(*Database({{"Count", 5}, {"Spectrum", 3, 4}}), true);
  EXPECT_EQ(text, "No field type of REAL was defined fot the database");
  // With nothing to offer there is no selection, and -1 keeps this apart from field 0, the
  // structure.
  EXPECT_EQ(form->SelectedField(), -1);
  bool shown = false;
  OnNextModal([&](TForm*) { shown = true; });  // leaves the run to the posted close
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_TRUE(shown);
}

}  // namespace
