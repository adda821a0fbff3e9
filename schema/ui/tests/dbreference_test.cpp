/*
 * Tests the dialogs that edit references to fields of other databases, with the application object
 * replaced by doubles. The registered factory hands out one TApplicationDouble, whose OpenDocument
 * looks up a TDocumentDouble by full file name; field names, types and sizes then come from that
 * document. File choices, message boxes and nested dialogs are answered by hooks, which have to be
 * in place before the click that needs them. The factory, the file dialog hook and the edited
 * database name are global, so TearDown resets them.
 */
#include "schema/dbreference.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>

#include "platform/gui/application.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "plugins/zarnobject.h"
#include "schema/listmain.h"
#include "schema/ui/dbreferencedlg.h"
#include "schema/ui/tests/listuitest.h"

using namespace gui_test;

namespace {

// A document of the application double: its fields with type and array size; fields named
// "hidden" are ones GetFieldInfo does not describe.
class TDocumentDouble : public IDispatch {
 public:
  struct TField {
    AnsiString Name;
    int32_t Type;
    int32_t ArraySize;
  };
  explicit TDocumentDouble(std::vector<TField> fields) : Fields(std::move(fields)) {}

  bool GetIDsOfNames(const AnsiString& Name, TDispID& DispID) override {
    static const std::map<AnsiString, TDispID> ids{
        {"DataFieldCount", 1}, {"GetFieldInfo", 2}, {"DataFieldName", 3}};
    const auto it = ids.find(Name);
    if (it == ids.end()) return false;
    DispID = it->second;
    return true;
  }
  // ID 1 gives the field count; 2 and 3 take a field index as the first argument. GetFieldInfo
  // answers through its arguments, type into the second and array size into the third, so a call
  // needs all three; at() throws on a short list or an index out of range.
  Variant Invoke(TDispID DispID, std::uint16_t, std::vector<Variant>& Args) override {
    if (DispID == 1) return static_cast<int32_t>(Fields.size());
    const TField& field = Fields.at(static_cast<size_t>(Args.at(0).AsInteger()));
    // Comes before the hidden test, so a hidden field still has a name although its description
    // fails.
    if (DispID == 3) return field.Name;
    if (field.Name == "hidden") return false;
    Args.at(1) = field.Type;
    Args.at(2) = field.ArraySize;
    return true;
  }

  std::vector<TField> Fields;
};

class TApplicationDouble : public IDispatch {
 public:
  bool GetIDsOfNames(const AnsiString& Name, TDispID& DispID) override {
    if (Name == "OpenDocument")
      DispID = 1;
    else if (Name == "InitializationDone")
      DispID = 2;
    else
      return false;
    return true;
  }
  Variant Invoke(TDispID DispID, std::uint16_t, std::vector<Variant>& Args) override {
    if (DispID == 2) {
      ++StartupQuestions;
      return Started;
    }
    const AnsiString name = Args.at(0).AsString();
    // Noted before the lookup, so Opened also holds names that have no document.
    Opened.push_back(name);
    const auto it = Documents.find(name);
    return it == Documents.end() ? Variant() : Variant::FromDispatch(it->second);
  }

  std::map<AnsiString, std::shared_ptr<TDocumentDouble>> Documents;
  std::vector<AnsiString> Opened;
  bool Started = true;
  int StartupQuestions = 0;
};

class DBReferenceTest : public ListUiTest {
 protected:
  void SetUp() override {
    ListUiTest::SetUp();
    // The lambda holds its own shared pointer to the double, so the object lives as long as the
    // factory does; a test that changes application changes the same object.
    RegisterZarnObjectFactory([app = application] { return Variant::FromDispatch(app); });
    EditedDatabaseFileName = folder.Write("db/edited.zov", "");
    mainDb = folder.Write("db/main.zov", "");
    const std::vector<TDocumentDouble::TField> fixed{{"ID", 5, 0}, {"Date", 14, 0}, {"Owner", 6, 0}};
    auto fields = fixed;
    fields.insert(fields.end(), {{"Name", 6, 0},
                                 {"Structure", 1, 0},
                                 {"Number", 5, 0},
                                 {"Reaction", 21, 0},
                                 {"Weights", 5, 3},
                                 {"hidden", 6, 0},
                                 {"Mass", 3, 0},
                                 {"Chem", 18, 0}});
    application->Documents[mainDb] = std::make_shared<TDocumentDouble>(fields);
    plainDb = folder.Write("db/plain.zov", "");
    application->Documents[plainDb] = std::make_shared<TDocumentDouble>(fixed);
  }
  void TearDown() override {
    RegisterZarnObjectFactory({});
    TCommonDialog::SetExecuteHook({});
    EditedDatabaseFileName.clear();
    ListUiTest::TearDown();
  }
  // The file dialog of "New..." answers with this name.
  static void ChooseFile(const AnsiString& name) {
    // The name is captured by value, since the hook runs later, when the argument may be gone; the
    // hook stays set until it is replaced or cleared.
    TCommonDialog::SetExecuteHook([name](TCommonDialog* dialog) {
      static_cast<TOpenDialog*>(dialog)->SetFileName(name);
      return true;
    });
  }
  static std::vector<AnsiString> Fields(TFormDBReference* d) {
    std::vector<AnsiString> fields;
    for (int32_t i = 0; i < d->ListFields->Items().Count(); ++i)
      fields.push_back(d->ListFields->Items().Strings(i));
    return fields;
  }
  std::unique_ptr<TFormDBReferenceList> OpenList(const TStringList& items) {
    std::unique_ptr<TFormDBReferenceList> d(CreateForm<TFormDBReferenceList>(Application));
    d->LoadItems(items);
    // No item in these tests has ID 0, so the first entry becomes the selected one.
    d->SelectID(0);
    d->Show();
    ProcessEvents();
    return d;
  }

  std::shared_ptr<TApplicationDouble> application = std::make_shared<TApplicationDouble>();
  AnsiString mainDb, plainDb;
};

// Only "<Entry number>" and single fields of the four identifying types are offered.
TEST_F(DBReferenceTest, TheFieldListOffersOnlyFieldsThatIdentifyRecords) {
  std::unique_ptr<TFormDBReference> d(CreateForm<TFormDBReference>(Application));
  d->SetDatabaseName(mainDb);
  // Left out are Date, Reaction and Mass for their types (14, 21 and 3), Weights as an array of 3,
  // and hidden for want of a description; types 1, 5, 6 and 18 remain.
  EXPECT_EQ(Fields(d.get()), (std::vector<AnsiString>{"<Entry number>", "ID", "Owner", "Name", "Structure",
                                                      "Number", "Chem"}));
  EXPECT_EQ(d->SelectedField(), "<Entry number>");
  d->SetSelectedField("Chem");
  EXPECT_EQ(d->SelectedField(), "Chem");
  d->SetSelectedField("Mass");
  EXPECT_EQ(d->SelectedField(), "Chem");

  d->SetDatabaseName(plainDb);
  // ID and Owner are offered for main.zov but not here, where the document has the three fixed
  // fields alone.
  EXPECT_EQ(Fields(d.get()), (std::vector<AnsiString>{"<Entry number>"}));
  d->SetDatabaseName(folder.Name("db/none.zov"));  // no document: nothing at all
  EXPECT_TRUE(Fields(d.get()).empty());
  EXPECT_EQ(d->SelectedField(), "");
  RegisterZarnObjectFactory({});  // no application object
  d->SetDatabaseName(mainDb);
  EXPECT_TRUE(Fields(d.get()).empty());
}

TEST_F(DBReferenceTest, ADoubleThatNeverFinishesStartingEndsTheWaitAtTheTimeLimit) {
  application->Started = false;
  TDateTime clock = EncodeDateTime(2026, 12, 17, 12, 0, 0, 0);
  // The wait is measured on this clock, so its limit is reached after that many readings without
  // real delay.
  SetNowOverride([&clock] { return clock += 1.0 / SecsPerDay; });  // a second a reading
  std::unique_ptr<TFormDBReference> d(CreateForm<TFormDBReference>(Application));
  d->SetDatabaseName(mainDb);
  // The override refers to the local clock, so it has to go before the test ends.
  SetNowOverride({});
  EXPECT_TRUE(Fields(d.get()).empty());
  EXPECT_EQ(application->Opened, (std::vector<AnsiString>{mainDb}));
  // One question for each simulated second gives about ReferenceStartupWait questions; the margin
  // of 2 allows for a few extra clock readings.
  EXPECT_GE(application->StartupQuestions, ReferenceStartupWait - 2);
  EXPECT_LE(application->StartupQuestions, ReferenceStartupWait + 2);
}

// An item without a tab is left out, and OK rewrites the list file without it.
TEST_F(DBReferenceTest, AnItemWithoutATabIsDroppedAndOkRewritesTheList) {
  const AnsiString file =
      folder.Write("db/refs.lrf", "1 main.zov\tName\r\n2 broken\r\n4 plain.zov\t<Entry number>\r\n");
  TListMain list(file, ltAny);
  ASSERT_EQ(list.ListType(), ltDBReference);
  // The list itself still counts the item without a tab; the dialog drops it, hence the two
  // entries below.
  ASSERT_EQ(list.NumberItems(), 3);
  int32_t id = 99;
  OnNextModal([](TForm* form) {
    auto* d = static_cast<TFormDBReferenceList*>(form);
    EXPECT_EQ(d->Caption(), "refs");
    EXPECT_EQ(d->HeaderDB->Items().Count(), 2);
    EXPECT_EQ(d->HeaderDB->Items().Strings(0), "main.zov|Name");
    EXPECT_EQ(d->HeaderDB->ItemIndex(), 0);  // no entry has the ID: the first is selected
    ClickModalButton(form, mrOk);
  });
  EXPECT_TRUE(list.SelectValue(nullptr, id));
  EXPECT_EQ(id, 1);
  // Read afresh from the file, which shows that OK wrote it; ID 4 keeps its number although ID 2
  // is gone.
  TListMain reread(file, ltAny);
  ASSERT_EQ(reread.NumberItems(), 2);
  EXPECT_EQ(reread.GetIDName(4), "plain.zov\t<Entry number>");
  EXPECT_EQ(reread.GetIDName(2), "");

  // Cancel: nothing changes, and IsModified says so.
  TStringList items;
  Fill(items, {{1, "main.zov\tName"}, {2, "broken"}});
  bool modified = true;
  OnNextModal([](TForm* form) { ClickModalButton(form, mrCancel); });
  EXPECT_FALSE(ExecuteDBReferenceListDialog(nullptr, "refs", items, id, modified));
  EXPECT_FALSE(modified);
  // The item without a tab is still there, since Cancel leaves the caller's list as it was.
  EXPECT_EQ(items.Count(), 2);
}

// One database is one file: another path to it (through ".." or a link) is refused, a name that
// differs in letter case is another file and is taken, stored relative to the edited database.
TEST_F(DBReferenceTest, TheSameDatabaseByAnotherPathIsRefused) {
  std::filesystem::create_directories(folder.Name("db/sub"));
  std::filesystem::create_symlink(mainDb, folder.Name("link.zov"));
  // Needs a file system that tells letter case apart; otherwise this would be main.zov itself.
  const AnsiString upper = folder.Write("db/Main.zov", "");
  application->Documents[upper] = application->Documents[mainDb];
  TStringList items;
  Fill(items, {{3, "main.zov\tName"}});
  auto d = OpenList(items);
  for (const AnsiString& other : {folder.Name("db/sub/../main.zov"), folder.Name("link.zov")}) {
    ChooseFile(other);
    AnsiString message;
    AnswerNextMessageBox(mrOk, &message);
    Click(d->ButtonNew);
    // The message names the file as chosen, so the link is reported as link.zov and not as
    // main.zov.
    EXPECT_EQ(message, "Reference to database " + ExtractFileName(other) + " already exists") << other;
  }
  EXPECT_FALSE(d->IsModified());

  ChooseFile(upper);
  OnNextModal([](TForm* form) {
    auto* field = static_cast<TFormDBReference*>(form);
    field->SetSelectedField("Number");
    ClickModalButton(form, mrOk);
  });
  Click(d->ButtonNew);
  ASSERT_EQ(d->References().size(), 2u);
  EXPECT_EQ(d->References()[1].Database, "Main.zov");
  EXPECT_EQ(d->References()[1].Field, "Number");
  // The new ID is one above the 3 already in use.
  EXPECT_EQ(d->References()[1].ID, 4);
  EXPECT_EQ(d->HeaderDB->ItemIndex(), 1);
  EXPECT_TRUE(d->IsModified());
  // The application gets the full path although the reference stores only Main.zov.
  EXPECT_EQ(application->Opened.back(), upper);
  ProcessEvents();
  EXPECT_TRUE(GrabToPng(d.get(), ScreenshotName("schema_reference_list.png")));

  AnsiString question;
  AnswerNextMessageBox(mrYes, &question);
  Click(d->ButtonDelete);
  EXPECT_EQ(question, "Reference description to database Main.zov will be removed irrecoverably. Proceed?");
  EXPECT_EQ(d->References().size(), 1u);
  EXPECT_EQ(d->HeaderDB->ItemIndex(), 0);
}

// A stored relative path names the database beside the referencing one, whatever the current
// folder; the stored text stays relative.
TEST_F(DBReferenceTest, ARelativeReferenceOpensTheDatabaseBesideTheReferencingOne) {
  std::filesystem::create_directories(folder.Name("elsewhere"));
  // A file of the same name in the current folder, which a lookup relative to that folder would
  // find instead.
  folder.Write("elsewhere/main.zov", "");
  const AnsiString previous = GetCurrentDir();
  ASSERT_TRUE(SetCurrentDir(folder.Name("elsewhere")));
  TStringList items;
  Fill(items, {{3, "main.zov\tName"}});
  auto d = OpenList(items);
  OnNextModal([](TForm* form) {
    auto* field = static_cast<TFormDBReference*>(form);
    EXPECT_EQ(field->SelectedField(), "Name");
    field->SetSelectedField("Chem");
    ClickModalButton(form, mrOk);
  });
  THeaderControl* header = d->HeaderDB->HeaderControl();
  // A click in the second header section, 20 pixels from its left edge, opens the field dialog for
  // the selected entry.
  Click(header, header->Sections()->Items(1)->Left() + 20, header->Height() / 2);
  // The current folder belongs to the whole process, so it is restored before the checks and for
  // later tests.
  SetCurrentDir(previous);
  EXPECT_EQ(application->Opened, (std::vector<AnsiString>{mainDb}));
  EXPECT_EQ(d->HeaderDB->Items().Strings(0), "main.zov|Chem");
  EXPECT_TRUE(d->IsModified());
  TStringList stored;
  d->StoreItems(stored);
  EXPECT_EQ(stored[0], "main.zov\tChem");
  EXPECT_EQ(IDAt(stored, 0), 3);
}

}  // namespace
