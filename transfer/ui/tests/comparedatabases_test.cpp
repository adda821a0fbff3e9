// The comparisons of two document windows (or of one with itself) over small databases made here:
// identical data pair by pair with its per-pair dialog, the matching-records window and its cap,
// the automatic form with identifier lists, and the content comparison record by record with its
// log and result fields.
#include "transfer/ui/comparedatabases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/ui/compres.h"
#include "analysis/ui/oversel.h"
#include "core/undef.h"
#include "docwindow/ui/mdichild.h"
#include "docwindow/ui/tests/framewindow.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/navigator.h"
#include "forms/ui/textedit.h"
#include "platform/gui/application.h"
#include "platform/gui/modal.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/process.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"
#include "transfer/contentdifferences.h"
#include "transfer/ui/contentcompare.h"
#include "transfer/ui/finishcompare.h"
#include "transfer/ui/windowcompare.h"

namespace {

// Field numbers in the databases of MakeBase. They follow the three fixed fields and must match
// the order of the definitions there.
constexpr int32_t kName = 3, kCount = 4, kSame = 5, kCompoundID = 6;

// Name is a borrowed pointer: the text has to stay alive until MakeBase has stored the records.
struct TValues {
  const char* Name;
  int32_t Count;
};

// Database Name with the text line "Name", the integer "Count", the Boolean "Same" and the indexed
// integer "CompoundID" (100 + the record's number); record k holds fixture structure k - 1.
std::unique_ptr<TDBManager> MakeBase(const AnsiString& Folder, const AnsiString& Name,
                                     const std::vector<TValues>& Values) {
  // Owns the definitions, while the list below holds plain pointers to them, so it has to outlive
  // the creation of the database.
  std::vector<std::unique_ptr<TSingleBase>> defs;
  for (auto [field, type, id] :
       {std::tuple{"Name", ftv::ANSIString, 4}, std::tuple{"Count", ftv::Integer, 5},
        std::tuple{"Same", ftv::Boolean, 6}, std::tuple{"CompoundID", ftv::Integer, 7}}) {
    defs.push_back(std::make_unique<TSingleBase>());
    defs.back()->FieldName = field;
    defs.back()->FieldType = type;
    defs.back()->ThisID = id;
  }
  // Relies on "CompoundID" being the last definition added.
  defs.back()->TypeFlag |= tfIndex;
  TList fields;
  for (auto& d : defs) fields.Add(d.get());
  std::unique_ptr<TDBManager> db = CreateFixtureDatabase(Folder, Name, fields);
  TFullEntryContent& e = *db->FOneEntry;
  int32_t k = 0;
  for (const TValues& v : Values) {
    // One record object is filled again for each value, so leftovers of the previous record are
    // cleared first.
    for (int32_t i = 0; i < e.Count(); ++i) e.EntryContent(static_cast<uint32_t>(i))->EntryZero(false, "");
    // The increment here makes k the number of the record being stored: record 1 gets structure 0
    // and the "CompoundID" 101.
    e.EntryContent(0)->FMolecule = FixtureStructure(k++);
    EXPECT_TRUE(e.EntryContent(kName)->SetStringValue(v.Name));
    EXPECT_TRUE(e.EntryContent(kCount)->SetIntegerValue(v.Count));
    EXPECT_TRUE(e.EntryContent(kCompoundID)->SetIntegerValue(100 + k));
    EXPECT_GT(db->AppendEntry(true), 0);
  }
  return db;
}

// The bookmarked records as numbers in the window's current list, counted from 1 and ascending, so
// they can be compared with a literal list.
std::vector<int32_t> Hits(TMDIChild* Child) {
  std::vector<int32_t> v;
  for (int32_t r = 1; r <= Child->ENumerator()->Count(); ++r)
    if (Child->DBNavigator()->GetBookmark(r)) v.push_back(r);
  return v;
}

// Looks from the last form of the screen backwards and returns nullptr when no form of the type is
// open. Tests use that to prove that a window was not opened.
template <class T>
T* OpenForm() {
  for (int32_t i = Screen->FormCount(); i-- > 0;)
    if (auto* form = dynamic_cast<T*>(Screen->Forms(i))) return form;
  return nullptr;
}

class CompareDatabasesTest : public frame_window_test::FrameWindowTest {
 protected:
  // Closes result forms before the document windows they were made from, and the base class's
  // frame last. Either window pointer may be null, so a test can open one window or two.
  void TearDown() override {
    ClearModalHooks();
    if (auto* list = OpenForm<TFormCompareList>()) delete list;
    if (auto* results = OpenForm<TFormTextEdit>()) delete results;
    delete first;
    delete second;
    FrameWindowTest::TearDown();
  }
  // The caller has to keep the result in first or second, because TearDown deletes just those.
  TMDIChild* Window(const char* Name, const std::vector<TValues>& Values) {
    auto* child = new TMDIChild(MakeBase(folder.Path(), Name, Values), 520, 400, false);
    gui_test::ProcessEvents();
    return child;
  }
  // One number serves both sides, since the databases of MakeBase have the same fields.
  static TCompareDatabasesOptions FieldOptions(int32_t Field, bool Visual) {
    TCompareDatabasesOptions o;
    o.SourceFieldNo = o.DestinationFieldNo = Field;
    o.IsVisual = Visual;
    return o;
  }
  static std::vector<std::string> Lines(TFormCompareList* List) {
    std::vector<std::string> v;
    for (int32_t i = 0; i < List->ListMatched->Items().Count(); ++i)
      v.push_back(List->ListMatched->Items().Strings(i));
    return v;
  }
  // The texts of the message boxes shown so far.
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> v;
    for (const TMessageBoxRequest& r : boxes->Requests()) v.push_back(r.Text);
    return v;
  }
  TMDIChild* first = nullptr;
  TMDIChild* second = nullptr;
  // Answers message boxes in place of a user and records their texts. It is declared before the
  // scope object, which is initialized from it.
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter presenter{boxes};
};

TEST_F(CompareDatabasesTest, AWindowWithItselfPairsEachRecordWithLaterEqualOnesOnlyAndNeverTheUndefined) {
  // Three records hold 5, which makes 3 * 2 / 2 = 3 pairs. The 7 has no partner, and the two
  // undefined values at the end must not pair with each other.
  first = Window("first", {{"a", 5}, {"b", 5}, {"c", 5}, {"d", 7}, {"e", UndefInteger}, {"f", UndefInteger}});
  // "Auto set hit" at the first pair: no further dialog.
  int32_t asked = 0;
  // The hook answers a single dialog and counts it, so a second question would not be taken for
  // the first.
  gui_test::OnNextModal([&asked](TForm* Form) {
    auto* dialog = dynamic_cast<TFinishCompare*>(Form);
    ASSERT_NE(dialog, nullptr);
    ++asked;
    EXPECT_TRUE(dialog->CheckBoth->Enabled());
    gui_test::Click(dialog->BitAuto);
  });
  EXPECT_TRUE(CompareDatabases(*first, *first, FieldOptions(kCount, true)));
  EXPECT_EQ(asked, 1);
  auto* list = OpenForm<TFormCompareList>();
  ASSERT_NE(list, nullptr);
  // Destination first: (2,1), (3,1) and (3,2), shown as groups.
  std::vector<std::string> pairs;
  // Keeps what follows the first bar of the line, the two record numbers. The sort below makes the
  // check independent of the order in the list.
  for (const std::string& line : Lines(list)) pairs.push_back(line.substr(line.find('|') + 1));
  std::sort(pairs.begin(), pairs.end());
  EXPECT_EQ(pairs, (std::vector<std::string>{"2|1", "3|1", "3|2"}));
  EXPECT_TRUE(list->MultiData());
  // Within one window the destination records take the hits.
  EXPECT_EQ(Hits(first), (std::vector<int32_t>{2, 3}));
}

TEST_F(CompareDatabasesTest, MoreThanAThousandPairsListAThousandStoreAllAndSaySo) {
  // 46 equal names give 46 * 45 / 2 = 1035 pairs. It is the smallest number of records that passes
  // the cap of 1000, as 45 would give 990.
  std::vector<TValues> values(46, TValues{"same", 1});
  first = Window("first", values);
  gui_test::OnNextModal([](TForm* Form) { gui_test::Click(static_cast<TFinishCompare*>(Form)->BitAuto); });
  EXPECT_TRUE(CompareDatabases(*first, *first, FieldOptions(kName, true)));
  auto* list = OpenForm<TFormCompareList>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->ListMatched->Items().Count(), 1000);
  EXPECT_EQ(list->DataList1().Count(), 46 * 45 / 2);
  EXPECT_EQ(BoxTexts(),
            std::vector<std::string>{"Only first 1000 identical pairs can be displayed. Use the Save "
                                     "button to get a complete list of all pairs"});
}

TEST_F(CompareDatabasesTest, TheAutomaticFormWithIdentifierListsSetsNoHitAndCollectsOneIdentifierAPair) {
  // The equal counts are 3 of "x" and "w" with "c", and 1 of "y" with "a". That makes three pairs,
  // although "c" occurs in two of them; 2 and 9 match nothing.
  first = Window("first", {{"a", 1}, {"b", 2}, {"c", 3}});
  second = Window("second", {{"x", 3}, {"y", 1}, {"z", 9}, {"w", 3}});
  TStringList source, destination;
  TCompareDatabasesOptions o = FieldOptions(kCount, false);
  o.IDSource = &source;
  o.IDDestination = &destination;
  EXPECT_TRUE(CompareDatabases(*second, *first, o));
  EXPECT_EQ(source.Count(), 3);
  EXPECT_EQ(destination.Count(), 3);
  EXPECT_TRUE(Hits(first).empty());
  EXPECT_TRUE(Hits(second).empty());
  EXPECT_EQ(OpenForm<TFormCompareList>(), nullptr);
  // Without lists the same run marks both windows.
  EXPECT_TRUE(CompareDatabases(*second, *first, FieldOptions(kCount, false)));
  EXPECT_EQ(Hits(first), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(Hits(second), (std::vector<int32_t>{1, 2, 4}));
}

TEST_F(CompareDatabasesTest, CancelInThePairDialogEndsWithFalseAndNothingFoundIsLogged) {
  first = Window("first", {{"a", 1}, {"b", 1}, {"c", 1}});
  // The two hooks are used in turn: the first pair is marked, the second dialog cancels. Three
  // equal values make three pairs, so there is still a pair to ask about when the cancel comes.
  gui_test::OnNextModal([](TForm* Form) { gui_test::Click(static_cast<TFinishCompare*>(Form)->BitSetHit); });
  gui_test::OnNextModal([](TForm* Form) { gui_test::Click(static_cast<TFinishCompare*>(Form)->BitCancel); });
  EXPECT_FALSE(CompareDatabases(*first, *first, FieldOptions(kCount, true)));
  // One pair took its hit before the cancel.
  EXPECT_EQ(Hits(first).size(), 1u);
  // The count 4 matches none of the values 1. Finding nothing is still a completed run and returns
  // true, unlike the cancel above.
  second = Window("second", {{"a", 4}});
  EXPECT_TRUE(CompareDatabases(*second, *first, FieldOptions(kCount, true)));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"No identical fields was found"});
  EXPECT_NE(Story().find("No identical fields was found"), std::string::npos);
}

TEST(FinishCompareTest, TheFieldRowTheBothSidesBoxAndTheAnswers) {
  auto molecule = FixtureStructure(0);
  struct Case {
    const char* Name;
    const char* Field;
    bool Identical;
  };
  // The first case is a structure comparison, which has no field name, between two databases; the
  // second compares a named field within one. Together they cover the field label and the box for
  // both sides, shown or not.
  for (const Case& c :
       {Case{"structures of two databases", "", false}, Case{"names within one", "Name", true}}) {
    TFinishCompare dialog(Application, molecule.get(), molecule.get(), "first [1]", "second [2]", c.Field,
                          c.Field, "", "", c.Identical);
    EXPECT_EQ(dialog.GroupSource->Caption(), "Source: first [1]") << c.Name;
    EXPECT_EQ(dialog.LabelSourceFieldName->Visible(), *c.Field != 0) << c.Name;
    EXPECT_EQ(dialog.CheckBoth->Enabled(), c.Identical) << c.Name;
    // Without the box the button panel ends just below the buttons.
    EXPECT_EQ(dialog.Panel2->Height() > dialog.CheckBoth->Top(), c.Identical) << c.Name;
    EXPECT_EQ(dialog.Constraints().MinWidth(), dialog.BitHelp->Left() + dialog.BitHelp->Width() + 16)
        << c.Name;
    EXPECT_EQ(dialog.Constraints().MinHeight(), dialog.Panel2->Height() + dialog.GroupSource->Height() + 150)
        << c.Name;
  }
  TFinishCompare dialog(Application, molecule.get(), molecule.get(), "a", "b", "", "", "", "", false);
  // The hook has to be set before ShowModal, which does not return until the dialog is answered.
  gui_test::OnNextModal([](TForm* Form) { gui_test::Click(static_cast<TFinishCompare*>(Form)->BitAuto); });
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_EQ(dialog.SetHit(), 2);
}

TEST_F(CompareDatabasesTest, CtrlShiftWritesTheCorrespondenceOfEqualStructuresToANewFile) {
  first = Window("first", {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}});
  second = Window("second", {{"x", 1}, {"y", 2}, {"z", 3}});
  const std::string temp = std::string(folder.Name("temp"));
  std::filesystem::create_directory(temp);
  const char* tmpdir = std::getenv("TMPDIR");
  // Copied into a string at once, because setenv may invalidate the pointer that getenv returned.
  const std::string previous = tmpdir ? tmpdir : "";
  // Sends the new file into a folder of this test, so its place can be checked and nothing is left
  // in the shared temporary folder.
  setenv("TMPDIR", temp.c_str(), 1);
  CompareItemChosen(*first, *second, true, true);
  ASSERT_EQ(BoxTexts().size(), 1u);
  const std::string text = BoxTexts()[0];
  const std::string prefix = "Correspondant ID numbers were saved in the file ";
  ASSERT_EQ(text.rfind(prefix, 0), 0u) << text;
  // The name is what lies between the prefix and the last character of the message, which ends the
  // sentence.
  const std::string name = text.substr(prefix.size(), text.size() - prefix.size() - 1);
  EXPECT_EQ(std::filesystem::path(name).parent_path(), std::filesystem::path(temp));
  EXPECT_EQ(std::filesystem::path(name).filename().string().rfind("corrList", 0), 0u) << name;
  std::ifstream in(name, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  // Both databases take their structures from the same fixtures in the same order, so records 1 to
  // 3 correspond. The fourth of the first has no partner, which leaves three lines and three
  // records in each window.
  EXPECT_EQ(content.str(), "first\tsecond\r\n101\t101\r\n102\t102\r\n103\t103\r\n");
  EXPECT_EQ(first->ENumerator()->Count(), 3);
  EXPECT_EQ(second->ENumerator()->Count(), 3);

  // A temp folder that cannot take the file: a message, and both windows keep their new lists.
  setenv("TMPDIR", (temp + "/missing").c_str(), 1);
  CompareItemChosen(*first, *second, true, true);
  // The environment is put back before the checks that follow, so that a failure there does not
  // leave the wrong folder to later tests.
  if (previous.empty())
    unsetenv("TMPDIR");
  else
    setenv("TMPDIR", previous.c_str(), 1);
  // The presenter keeps adding up: box 0 is from the first call, boxes 1 and 2 from the second.
  ASSERT_EQ(BoxTexts().size(), 3u);
  EXPECT_NE(BoxTexts()[1].find("could not be written"), std::string::npos) << BoxTexts()[1];
  EXPECT_EQ(first->ENumerator()->Count(), 3);
  EXPECT_EQ(second->ENumerator()->Count(), 3);
}

// The pairs of records whose standard InChIKeys (as Open Babel computes them) agree in their first
// Length characters, as "a-b" with a < b.
// With Largest, of the largest fragment alone (the salt part removed).
std::set<std::string> OpenBabelPairs(const std::string& SDFile, size_t Length, bool Largest) {
  // Gives the expected pairs from a second implementation. It needs the program obabel to be
  // installed where it can be found by name.
  TProcessOptions options;
  options.Program = "obabel";
  options.Arguments = {SDFile, "-oinchikey"};
  if (Largest) options.Arguments.push_back("-r");
  options.CaptureOutput = true;
  options.CaptureError = true;
  const TProcessResult result = RunProcess(options);
  EXPECT_EQ(result.ExitCode, 0) << result.Error;
  std::map<std::string, std::vector<int32_t>> groups;
  std::istringstream lines(result.Output);
  std::string key;
  // The number of the output line is taken as the record number, so the program has to print one
  // key for each record, in file order. Records are added in ascending order, which gives a < b
  // below: records 3, 7 and 9 of one key become "3-7", "3-9" and "7-9".
  for (int32_t record = 1; std::getline(lines, key); ++record)
    groups[key.substr(0, Length)].push_back(record);
  std::set<std::string> pairs;
  for (const auto& [k, records] : groups)
    for (size_t a = 0; a < records.size(); ++a)
      for (size_t b = a + 1; b < records.size(); ++b)
        pairs.insert(std::to_string(records[a]) + "-" + std::to_string(records[b]));
  return pairs;
}

TEST_F(CompareDatabasesTest, IdenticalStructuresAreThePairsOfEqualStandardInChIKeys) {
  // Records 201 to 230 repeat the first 30 structures of the NCI sample.
  constexpr int32_t kRecords = 230;
  first =
      new TMDIChild(OpenFixtureDatabase(MakeFixtureDatabase(folder.Path(), "nci", kRecords, nullptr, true)),
                    520, 400, false);
  const std::string sdf = std::string(folder.Name("nci.sdf"));
  {
    std::ofstream out(sdf, std::ios::binary);
    // Writes the structures in the order of the database's records, so that the line numbers of
    // the keys and the values of "Index" mean the same record.
    for (int32_t k = 1; k <= kRecords; ++k) out << NCISampleRecord(k).Molfile << "\n$$$$\n";
  }
  struct Case {
    const char* Name;
    int32_t Stereo;
    int32_t Salt;
    size_t KeyLength;
  };
  // The first 14 characters of an InChIKey encode the connectivity without stereo; all 27 include
  // it. The key length therefore has to fit the stereo option of each case.
  for (const Case& c : {Case{"the first block, stereo not taken into account", -1, -1, 14},
                        Case{"the whole key, stereo compared", 0, -1, 27},
                        Case{"the largest fragment's first block", -1, 1, 14}}) {
    TStringList source, destination;
    TCompareDatabasesOptions o = FieldOptions(0, false);
    o.StereoSearchType = c.Stereo;
    o.SaltPartTypeCompare = c.Salt;
    o.IDSource = &source;
    o.IDDestination = &destination;
    o.IDFieldName = "Index";
    EXPECT_TRUE(CompareDatabases(*first, *first, o)) << c.Name;
    std::set<std::string> found;
    for (int32_t i = 0; i < source.Count() && i < destination.Count(); ++i) {
      const int32_t a = StrToInt(source.Strings(i)), b = StrToInt(destination.Strings(i));
      // The smaller number goes first, as in the expected set, whichever side a record was found
      // on: 205 with 5 becomes "5-205".
      found.insert(std::to_string(std::min(a, b)) + "-" + std::to_string(std::max(a, b)));
    }
    const std::set<std::string> expected = OpenBabelPairs(sdf, c.KeyLength, c.Salt == 1);
    // The 30 repeated records alone give 30 pairs, "1-201" to "30-230". Without this check,
    // missing output of the program could agree with a comparison that finds nothing.
    EXPECT_GE(expected.size(), 30u) << c.Name;
    EXPECT_EQ(found, expected) << c.Name;
  }
}

class ContentCompareTest : public CompareDatabasesTest {
 protected:
  // The content comparison with the field pairs made by name, the result fields as given.
  std::string Run(bool Results) {
    // Set up before the comparison, whose dialog is modal. The hook matches the fields by name,
    // chooses "Same" on both sides if asked to, and confirms.
    gui_test::OnNextModal([Results](TForm* Form) {
      auto* dialog = dynamic_cast<TFormSelectedOverride*>(Form);
      ASSERT_NE(dialog, nullptr);
      gui_test::Click(dialog->BitAutoMatch);
      if (Results)
        for (TComboBox* combo : {dialog->ComboResultDestination, dialog->ComboResultSource}) {
          combo->SetItemIndex(combo->Items().IndexOf("Same"));
          ASSERT_GE(combo->ItemIndex(), 0);
        }
      gui_test::Click(dialog->BitOK);
    });
    CompareDatabaseContent(*first, *second);
    auto* results = OpenForm<TFormTextEdit>();
    if (!results) return "";
    // The text is copied before the form is deleted. Deleting it here means that a later run in
    // the same test cannot find an old log.
    const std::string text = results->MemoText->Lines().Text();
    delete results;
    return text;
  }
  static std::vector<bool> SameValues(TMDIChild* Child) {
    std::vector<bool> v;
    TDBManager* db = Child->Manager();
    TFullEntryContent content(db->FDBContent.get(), db->FAllList, 0, 0);
    // Reads the stored records by physical number into a record of its own, so the values come
    // from the database and not from the window. A record that cannot be read counts as false.
    for (int32_t r = 1; r <= db->NTotalPhysical(); ++r)
      v.push_back(db->ReadExternalContent(r, &content) && content.EntryContent(kSame)->AsBoolean());
    return v;
  }
};

TEST_F(ContentCompareTest, IdenticalDatabasesGiveNoHitNoLineAndABlankSummary) {
  first = Window("first", {{"a", 1}, {"b", 2}});
  second = Window("second", {{"a", 1}, {"b", 2}});
  const std::string log = Run(false);
  EXPECT_EQ(log.find("For record"), std::string::npos) << log;
  EXPECT_NE(log.find("Success"), std::string::npos) << log;
  EXPECT_EQ(log.find("errors were detected"), std::string::npos) << log;
  EXPECT_TRUE(Hits(first).empty());
}

TEST_F(ContentCompareTest, DifferingRecordsAreLoggedMarkedAndStoredAndAShorterSourceEndsWithSuccess) {
  first = Window("first", {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}});
  // Record 2 differs in its name and record 3 in its count, 3 against 30. Record 4 has no
  // counterpart, so it gets no log line and no hit, and its "Same" stays false.
  second = Window("second", {{"a", 1}, {"bb", 2}, {"c", 30}});
  // The run writes its result into "Same" of both databases, so both are opened for updates.
  for (TMDIChild* child : {first, second}) child->Manager()->FIsUpdateEnabled = true;
  const std::string log = Run(true);
  EXPECT_NE(log.find("For record 2 next data are differ: (Name-Name)"), std::string::npos) << log;
  EXPECT_NE(log.find("For record 3 next data are differ: (Count-Count)"), std::string::npos) << log;
  EXPECT_EQ(log.find("For record 4"), std::string::npos) << log;
  EXPECT_NE(log.find("Success"), std::string::npos) << log;
  EXPECT_NE(log.find("2 errors were detected!"), std::string::npos) << log;
  EXPECT_EQ(Hits(first), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(Hits(second), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(SameValues(first), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(SameValues(second), (std::vector<bool>{true, false, false}));
}

TEST_F(ContentCompareTest, ARecordThatCannotBeReadStopsTheRunThereAndSaysSo) {
  first = Window("first", {{"a", 1}, {"b", 2}, {"c", 3}});
  second = Window("second", {{"a", 1}, {"b", 2}, {"c", 3}});
  // The second record of one side is cut short on disk after the window has opened.
  TDBManager* db = second->Manager();
  const std::string data = db->DataFileName(0, 0);
  // Cuts the file two bytes behind the start of record 2. Record 1 lies before the cut and can
  // still be read, so the run has to get past it and stop at the second.
  std::filesystem::resize_file(data, static_cast<uintmax_t>(db->FFileList[0]->Items(0)->Data(2)) + 2);
  const std::string log = Run(false);
  EXPECT_NE(log.find("Record 2 could not be read"), std::string::npos) << log;
  EXPECT_NE(log.find("Stopped at record 2"), std::string::npos) << log;
  EXPECT_EQ(log.find("Success"), std::string::npos) << log;
  EXPECT_EQ(log.find("For record"), std::string::npos) << log;
}

// The pairs of records read and compared ahead, in batches of 8 over several threads, give the texts
// that plain reads give; texts that differ in case alone (values whose stored bytes differ) are
// identical without case and differ with it.
TEST_F(ContentCompareTest, PairsComparedAheadOverThreadsGiveWhatPlainReadsGive) {
  // These hold the texts that the value tables point to. Both are filled completely before the
  // first pointer is taken, because a growing vector may move its strings.
  std::vector<std::string> lower, upper;
  std::vector<TValues> a, b;
  for (int32_t k = 0; k < 40; ++k) {
    lower.push_back("name " + std::to_string(k));
    upper.push_back("NAME " + std::to_string(k));
  }
  for (int32_t k = 0; k < 40; ++k) {
    const auto at = static_cast<size_t>(k);
    a.push_back({lower[at].c_str(), k});
    // Eight names, at k = 0, 5 to 35, differ in case alone. The count changes sign at k = 7, 14,
    // 21, 28 and 35, while at k = 0 it stays 0 and so equal.
    b.push_back({(k % 5 == 0 ? upper : lower)[at].c_str(), k % 7 == 0 ? -k : k});
  }
  first = Window("first", a);
  second = Window("second", b);
  TDBManager& t = *first->Manager();
  TDBManager& s = *second->Manager();
  std::vector<int32_t> records;
  for (int32_t k = 1; k <= 40; ++k) records.push_back(k);
  const std::vector<std::pair<int32_t, int32_t>> pairs = {{kName, kName}, {kCount, kCount}, {0, 0}, {1, 1}};
  for (const bool isCase : {false, true}) {
    TContentCompareOptions options;
    options.IsCase = isCase;
    const TContentDifferences differences(t, s, options, pairs);
    // Without this the walk below would not test the reading ahead at all.
    ASSERT_TRUE(differences.CanReadAhead());
    TFullEntryContent target(t.FDBContent.get(), t.FAllList, 0, 0),
        source(s.FDBContent.get(), s.FAllList, 0, 0);
    std::vector<std::string> plain, ahead;
    for (const int32_t r : records) {
      ASSERT_TRUE(t.ReadExternalContent(r, &target) && s.ReadExternalContent(r, &source));
      plain.push_back(differences.Of(target, source));
    }
    EXPECT_TRUE(differences.Walk(
        records, records,
        [&](size_t P, const AnsiString* Ahead) {
          // Checks that the results arrive in the order of the records although several threads
          // work on them. A missing result becomes "not read", which no plain read gives, and true
          // lets the walk go on.
          EXPECT_EQ(P, ahead.size());
          ahead.push_back(Ahead ? *Ahead : "not read");
          return true;
        },
        8));
    EXPECT_EQ(ahead, plain) << isCase;
    // Without case only the 5 changed counts differ, which leaves 35 of 40 blank. With case the 8
    // names are added, but k = 35 is in both groups: 8 + 5 - 1 = 12 differ and 28 are blank.
    EXPECT_EQ(std::count(plain.begin(), plain.end(), ""), isCase ? 28 : 35) << isCase;
  }
  // A structure compared with its tautomers or stereo needs the atoms the walk does not read.
  for (const auto& [tautomer, stereo, salt] :
       {std::tuple{1, -1, -1}, std::tuple{0, 0, -1}, std::tuple{0, -1, 1}}) {
    // Each case sets one of the three structure options. With the structure among the pairs it
    // rules out reading ahead; with the names alone the same option has no effect on it.
    TContentCompareOptions options;
    options.Tautomer = tautomer;
    options.Stereo = stereo;
    options.Salt = salt;
    EXPECT_FALSE(TContentDifferences(t, s, options, pairs).CanReadAhead()) << tautomer << stereo << salt;
    EXPECT_TRUE(TContentDifferences(t, s, options, {{kName, kName}}).CanReadAhead())
        << tautomer << stereo << salt;
  }
}

}  // namespace
