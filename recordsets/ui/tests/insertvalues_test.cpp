// "Change value of selected field in current dataset": the offered fields and the checks OK runs on the
// field, the value and the way of writing it.
#include "recordsets/ui/insertvalues.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/stringlist.h"
#include "recordsets/ui/tests/dialogshot.h"

using namespace gui_test;

namespace {

class InsertValues : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stops the clock at noon of day 46009, because the message about a bad date quotes the
    // current time as its example and is compared word for word.
    SetNowOverride([] { return 46009.5; });
    // As the engine lists a database's fields: the type, or the array size shifted left by 16.
    TStringList fields;
    // Peaks shows the packing: type 3 with array size 4 is 3 + 4 * 65536 = 262147.
    const std::pair<const char*, intptr_t> rows[] = {
        {"Structure", 1},  {"Formula", 2}, {"Weight", 3}, {"Yield", 3},
        {"Price", 4},      {"Count", 5},   {"Name", 6},   {"Solvent", 7},
        {"Notes", 8},      {"Active", 9},  {"Made", 14},  {"Peaks", 3 | (4 << 16)},
        {"Reference", 15}, {"Link", 20}};
    // The number travels in the object slot of the list; it is no real object and must not be
    // followed as a pointer.
    for (const auto& [name, kind] : rows) fields.AddObject(name, IntToObj(kind));
    FForm.reset(CreateForm<TFormInsertValues>(Application));
    FForm->SetFields(fields);
    FForm->Show();
    ProcessEvents();
  }
  void TearDown() override {
    // The form goes first, so it lives under the fixed clock to its end.
    FForm.reset();
    SetNowOverride(nullptr);
  }
  // Chooses the field, types the value and the way and presses OK; an expected message is answered
  // with Answer and its text compared. True when the dialog closed.
  bool Confirm(const char* field, const char* value, int32_t change, const std::string& expected,
               TModalResult Answer) {
    // A name that is not in the list gives index -1, which leaves no field selected; the first
    // case of the table depends on this.
    FForm->ListFields->SetItemIndex(FForm->ListFields->Items().IndexOf(field));
    FForm->EditValue->SetText(value);
    FForm->RadioReplaceType->SetItemIndex(change);
    // The same form serves every case, so the result of an earlier case that closed it must be
    // cleared, or a refused one would seem to close it too.
    FForm->SetModalResult(mrNone);
    AnsiString text;
    // Without an expected message no answer is scripted, and text stays empty for the comparison
    // below.
    if (!expected.empty()) AnswerNextMessageBox(Answer, &text);
    Click(FForm->BitOK);
    ProcessEvents();
    EXPECT_EQ(text, expected) << field << " '" << value << "' way " << change;
    return FForm->ModalResult() == mrOk;
  }

  std::unique_ptr<TFormInsertValues> FForm;
};

TEST_F(InsertValues, OffersTheSingleWritableFieldsAfterTheFixedOnes) {
  std::string names;
  for (int32_t i = 0; i < FForm->ListFields->Items().Count(); ++i)
    names += FForm->ListFields->Items().Strings(i) + " ";
  // The first three rows are left out by position and not by type: Weight is missing, although
  // Yield, also type 3, is offered. Further down Solvent (type 7), the array Peaks, Reference
  // (type 15) and Link (type 20) drop out.
  EXPECT_EQ(names, "Yield Price Count Name Notes Active Made ");
  EXPECT_EQ(FForm->RadioReplaceType->ItemIndex(), 0);
  EXPECT_TRUE(GrabToPng(FForm.get(), DialogShotPath("recordsets_insert_values.png")));
}

TEST_F(InsertValues, ChecksRunInTheirOrder) {
  const std::string like = "(like " + DateTimeToStr(46009.5) + ")";
  struct Case {
    const char* Field;
    const char* Value;
    int32_t Change;
    TModalResult Answer;
    std::string Message;
    bool Closes;
  };
  // Several cases break two rules at once to show which check comes first. Count with no value and
  // way 2 gets the insert message, so that check precedes the one for an empty value; Active with
  // "yes" and way 1 gets the increment message, so that one precedes the check of the value's
  // form.
  const Case cases[] = {
      {"", "5", 0, mrOk, "One should select a field", false},
      {"Count", "", 2, mrOk, "Insert or append is available only for ANSIString or Text field types", false},
      {"Made", "", 3, mrOk, "Insert or append is available only for ANSIString or Text field types", false},
      {"Count", "", 1, mrNo,
       "Value is empty. Do you really want to clear content of Count field in the dataset?", false},
      {"Count", "", 1, mrYes,
       "Value is empty. Do you really want to clear content of Count field in the dataset?", true},
      {"Count", "1.5", 0, mrOk,
       "1.5 is not Integer number! Integer number  has to be typed in New Value control!", false},
      {"Price", "x", 0, mrOk,
       "x is not Real+units number! Real+units number  has to be typed in New Value control!", false},
      {"Active", "yes", 1, mrOk, "Can not increment field of type Boolean", false},
      {"Active", "yes", 0, mrOk,
       "yes is not Boolean number! Boolean number (TRUE or FALSE) has to be typed in New Value control!",
       false},
      {"Made", "12/24/2026", 1, mrOk, "Can not increment field of type Date", false},
      {"Made", "soon", 0, mrOk,
       "soon is not Date number! Date number " + like + " has to be typed in New Value control!", false},
      {"Count", "7", 1, mrOk, "", true},
      {"Yield", "-2.5", 4, mrOk, "", true},
      {"Active", "false", 0, mrOk, "", true},
      {"Made", "12/24/2026", 0, mrOk, "", true},
      {"Name", "x", 2, mrOk, "", true},
      {"Notes", "x", 3, mrOk, "", true},
  };
  // The order of the cases matters at the end: the settings read after the loop are those of the
  // last one.
  for (const Case& c : cases) {
    EXPECT_EQ(Confirm(c.Field, c.Value, c.Change, c.Message, c.Answer), c.Closes)
        << c.Field << " '" << c.Value << "' way " << c.Change;
  }
  AnsiString field, value;
  // No way has the number -1, so GetSettings must have written the value checked below.
  int32_t change = -1;
  FForm->GetSettings(field, value, change);
  EXPECT_EQ(field, "Notes");
  EXPECT_EQ(value, "x");
  EXPECT_EQ(change, 3);
}

}  // namespace
