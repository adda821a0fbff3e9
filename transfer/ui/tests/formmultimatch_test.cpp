// "Fields matching" headless: what it refuses to show, what it connects by itself, which drags it
// allows in each mode, when OK is usable, and the delimiter and line controls.
#include "transfer/ui/formmultimatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/int32list.h"
#include "core/tests/scratchfolder.h"
#include "core/ui/graphmatch.h"
#include "platform/gui/application.h"
#include "platform/gui/rxspin.h"
#include "platform/gui/testing/harness.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "transfer/ui/tests/matchdrag.h"

namespace {

using TFieldSpecs = std::vector<std::pair<const char*, int32_t>>;

// The three fixed fields, then Fields.
std::unique_ptr<TFullDBContent> Content(const TFieldSpecs& Fields) {
  auto content = std::make_unique<TFullDBContent>();
  for (const auto& [name, type] : Fields) {
    TSingleBase f;
    f.FieldName = name;
    f.FieldType = type;
    // Count() does not yet include this field: after the three fixed ones the first named field
    // gets ThisID 4, although its index in the content is 3.
    f.ThisID = content->Count() + 1;
    content->Add(&f);
  }
  return content;
}

class FieldsMatchingTest : public ::testing::Test {
 protected:
  // The dialog was handed base as a raw pointer and file by reference, so it goes first. Declaring
  // dialog last keeps that order should the fixture be destroyed without this call.
  void TearDown() override { dialog.reset(); }
  // The dialog for a file with FileFields against the database's fields, shown.
  void Make(const TFieldSpecs& FileFields, bool SingleMatch, int32_t Mode = 0,
            const TInt32List* Required = nullptr, bool HasKey = true, const AnsiString& FileName = "",
            bool Delimiters = false, char Delimiter = '\t') {
    file = Content(FileFields);
    dialog = std::make_unique<TFormMultiFieldsMatching>(Application, FileName, file, base.get(), SingleMatch,
                                                        false, HasKey, Required, Mode, Delimiters, Delimiter);
    dialog->Show();
    gui_test::ProcessEvents();
  }
  // The position of the database field Name in the right list.
  int32_t Right(const char* Name) const {
    // The result is a row of the list, as DragMatchLine takes it, not the content index that
    // GetMatch returns.
    for (int32_t i = 0; i < dialog->ListDBContent->Items().Count(); ++i)
      if (dialog->ListDBContent->Items().Strings(i) == Name) return i;
    ADD_FAILURE() << Name << " is not offered";
    return 0;
  }
  // One entry per file field that can be matched, the file's fixed three not counted; the value is
  // the content index of its database partner, or -1. Thus {3, -1} means the first goes to "ID"
  // and the second is free.
  std::vector<int32_t> Matches() const {
    std::vector<int32_t> m;
    for (int32_t i = 0; i < dialog->GetMatchCount(); ++i) m.push_back(dialog->GetMatch(i));
    return m;
  }

  // Database fields 3 "ID" (text), 4 "Name" (text), 5 "Count" (integer).
  std::unique_ptr<TFullDBContent> base =
      Content({{"ID", ftv::ANSIString}, {"Name", ftv::ANSIString}, {"Count", ftv::Integer}});
  std::unique_ptr<TFullDBContent> file;
  std::unique_ptr<TFormMultiFieldsMatching> dialog;
};

TEST_F(FieldsMatchingTest, ListsItCannotOfferRaiseBadInitialData) {
  file = Content({});
  const auto make = [&](const TFullDBContent* Base) {
    TFormMultiFieldsMatching(Application, "", file, Base, false, false, true, nullptr, 0, false, '\t');
  };
  // base is good here, so the file causes the exception: it holds just the fixed fields and leaves
  // nothing to match. The next call reverses this, with a usable file and no database.
  EXPECT_THROW(make(base.get()), EMatchException);
  file = Content({{"ID", ftv::ANSIString}});
  try {
    make(nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const EMatchException& e) {
    EXPECT_STREQ(e.what(), "Bad initial data");
  }
}

TEST_F(FieldsMatchingTest, SingleMatchConnectsByItselfOnlyOneFileField) {
  // Both names exist in the database, yet with two candidates for the one allowed connection the
  // dialog picks neither.
  Make({{"ID", ftv::ANSIString}, {"Name", ftv::ANSIString}}, true);
  EXPECT_EQ(Matches(), (std::vector<int32_t>{-1, -1}));
  EXPECT_FALSE(dialog->BitOK->Enabled());
  EXPECT_FALSE(dialog->ComboKeyField->Visible());
  // The lower-case name still finds "ID", so names are compared without regard to case. Both key
  // indexes are 3, since the field follows three fixed ones on either side.
  Make({{"id", ftv::ANSIString}}, true);
  EXPECT_EQ(Matches(), (std::vector<int32_t>{3}));
  EXPECT_EQ(dialog->GetKeyField(), 3);
  EXPECT_EQ(dialog->GetKeyMatchedField(), 3);
  EXPECT_TRUE(dialog->BitOK->Enabled());
}

struct TDragCase {
  const char* Name;
  int32_t Mode;
  int32_t KeyPosition;  // the key combo's choice
  bool Connected;       // Weight (real) to Count (integer): allowed, but loses data
};

class FieldsMatchingDragTest : public FieldsMatchingTest, public ::testing::WithParamInterface<TDragCase> {};

// Modes 0 and 2 accept the lossy pair and mode 1 refuses it. Making Weight the key turns it down
// even in mode 0, as the last case shows.
TEST_P(FieldsMatchingDragTest, ALossyPairConnectsInModeZeroOnlyAndNeverAsTheKey) {
  const TDragCase& c = GetParam();
  Make({{"ID", ftv::ANSIString}, {"Weight", ftv::Real}}, false, c.Mode);
  // The key has to be chosen before the drag, because the drag is judged by it; position 1 is
  // Weight, the very field dragged below.
  dialog->ComboKeyField->SetItemIndex(c.KeyPosition);
  DragMatchLine(dialog->GraphMatch, 1, Right("Count"));
  EXPECT_EQ(dialog->GetMatch(1), c.Connected ? 5 : -1);
}

INSTANTIATE_TEST_SUITE_P(Modes, FieldsMatchingDragTest,
                         ::testing::Values(TDragCase{"ModeZero", 0, 0, true},
                                           TDragCase{"ModeOne", 1, 0, false},
                                           TDragCase{"ModeTwoLooksFromTheDatabase", 2, 0, true},
                                           TDragCase{"TheKeyNeedsNoLoss", 0, 1, false}),
                         [](const ::testing::TestParamInfo<TDragCase>& p) {
                           return std::string(p.param.Name);
                         });

TEST_F(FieldsMatchingTest, OKWaitsForTheKeyAndTheRequiredFields) {
  TInt32List required;
  // These are positions among the file's own fields, 0 for ID and 1 for Amount, without the three
  // fixed ones.
  required.Add(0);
  required.Add(1);
  // "Count" has no partner by name; the key (ID) is connected at once.
  Make({{"ID", ftv::ANSIString}, {"Amount", ftv::Integer}}, false, 0, &required);
  EXPECT_EQ(dialog->ListFileContent->Hint(), "Matching required for Amount");
  EXPECT_EQ(Matches(), (std::vector<int32_t>{3, -1}));
  EXPECT_FALSE(dialog->BitOK->Enabled());
  DragMatchLine(dialog->GraphMatch, 1, Right("Count"));
  EXPECT_EQ(dialog->GetMatch(1), 5);
  EXPECT_TRUE(dialog->BitOK->Enabled());
  // A key without its connection: OK goes off, and a click on it keeps the dialog open.
  dialog->GraphMatch->SetMatch(0, -1);
  dialog->ComboKeyFieldChange(nullptr);
  EXPECT_FALSE(dialog->BitOK->Enabled());
  EXPECT_EQ(dialog->GetKeyField(), -1);
  dialog->SetModalResult(mrOk);
  dialog->BitOKClick(nullptr);
  EXPECT_EQ(dialog->ModalResult(), mrNone);
}

TEST_F(FieldsMatchingTest, InSingleMatchASecondConnectionRemovesTheFirst) {
  Make({{"Code", ftv::ANSIString}, {"Label", ftv::ANSIString}}, true);
  DragMatchLine(dialog->GraphMatch, 0, Right("ID"));
  EXPECT_EQ(Matches(), (std::vector<int32_t>{3, -1}));
  DragMatchLine(dialog->GraphMatch, 1, Right("Name"));
  EXPECT_EQ(Matches(), (std::vector<int32_t>{-1, 4}));
  // The key follows the surviving connection: Label is row 1 of the combo, and its index 4 is also
  // that of its partner Name.
  EXPECT_EQ(dialog->ComboKeyField->ItemIndex(), 1);
  EXPECT_EQ(dialog->GetKeyField(), 4);
}

TEST_F(FieldsMatchingTest, ADelimiterChangeReadsTheFileAgainAndKeepsTheConnectionsByPosition) {
  ScratchFolder folder;
  const AnsiString name = folder.Write("list.txt", "ID;Name\r\nA1;x\r\nA2;y\r\n");
  // Read with a tab, the header line is one field named "ID;Name", which is the state the
  // semicolon has to split.
  Make({{"ID;Name", ftv::ANSIString}}, false, 0, nullptr, true, name, true, '\t');
  EXPECT_TRUE(dialog->ComboDelimiter->Visible());
  EXPECT_EQ(dialog->rxSpinStart->Value(), 2);
  EXPECT_EQ(dialog->ComboDelimiter->ItemIndex(), 0);
  DragMatchLine(dialog->GraphMatch, 0, Right("ID"));
  ASSERT_EQ(Matches(), (std::vector<int32_t>{3}));
  dialog->ComboDelimiter->SetItemIndex(4);  // "Semicolon (;)"
  dialog->ComboDelimiterChange(dialog->ComboDelimiter);
  ASSERT_EQ(dialog->GetMatchCount(), 2);
  EXPECT_EQ(dialog->ListFileContent->Items().Strings(0), "ID");
  EXPECT_EQ(dialog->ListFileContent->Items().Strings(1), "Name");
  // Position 0 keeps partner 3. The new second field stays free although the database has a
  // "Name", so names are not compared again here.
  EXPECT_EQ(Matches(), (std::vector<int32_t>{3, -1}));
  EXPECT_EQ(file->Count(), 5);  // the caller's variable holds the new list
  char delimiter = 0;
  int32_t start = 0, end = 0;
  bool retain = false;
  dialog->GetDelimChar(delimiter, start, end, retain);
  EXPECT_EQ(delimiter, ';');
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 1000000000);  // "<last>"
  EXPECT_TRUE(retain);
  dialog->ComboEndLine->SetText("25");
  dialog->GetDelimChar(delimiter, start, end, retain);
  EXPECT_EQ(end, 25);
}

}  // namespace
