// The batch operations and database comparisons of the automation objects, as a client drives them
// from the automation test plug-in's Tools menu entry: merging a folder of databases (the report, the
// opened result, the "+" names and a name that exists already), appending one database to another,
// address caches, lookup and supplier files, alternative identifiers, failures that leave the main
// window usable, the matching-records window of two open databases, the structures that databases
// share (judged by Open Babel's InChIKeys), and the document object handing its arguments to its
// window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "analysis/ui/compres.h"
#include "app/startup.h"
#include "app/tests/automationprogram.h"
#include "core/bytearrays.h"
#include "core/programoptions.h"
#include "core/tests/scratchfolder.h"
#include "core/ui/showprocess.h"
#include "docwindow/ui/documentoperations.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/drawmolecule.h"
#include "engine/datafiles.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/filefaults.h"
#include "platform/rtl/stringsdispatch.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"
#include "schema/tableview.h"
#include "shell/ui/zarnappoperations.h"

namespace {

using namespace automation_program;
using gui_test::ProcessEvents;
namespace fs = std::filesystem;

constexpr TDispID kAppOperation = 232, kDocOperation = 300, kDisplayMatch = 227, kStructDoubles = 228;

std::vector<Variant> OperationArgs(int32_t Code, const AnsiString& S1, const AnsiString& S2 = "",
                                   int32_t I1 = 0, int32_t I2 = 0, int32_t I3 = 0) {
  return {Variant(Code), Variant(S1), Variant(S2), Variant(I1), Variant(I2), Variant(I3)};
}

int32_t ProgressWindows() {
  int32_t count = 0;
  for (int32_t i = 0; i < Screen->FormCount(); ++i)
    if (dynamic_cast<TFormShowProcess*>(Screen->Forms(i))) ++count;
  return count;
}

TFormCompareList* MatchingWindow() {
  for (int32_t i = 0; i < Screen->FormCount(); ++i)
    if (auto* window = dynamic_cast<TFormCompareList*>(Screen->Forms(i))) return window;
  return nullptr;
}

// Every message box with what the screen showed when it came: the progress windows and whether
// the main window took input.
struct TSeenBox {
  TMessageBoxRequest Request;
  int32_t ProgressWindows;
  bool MainEnabled;
};
class TWatchingPresenter : public IMessageBoxPresenter {
 public:
  TModalResult Present(const TMessageBoxRequest& Request) override {
    Boxes.push_back({Request, ProgressWindows(), MainZarnForm && MainZarnForm->Enabled()});
    return Request.Buttons.Contains(mbClose) ? mrClose : mrOk;
  }
  std::vector<TSeenBox> Boxes;
};

// The bytes of every file of a folder by name.
std::map<std::string, std::string> Files(const std::string& Folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(Folder))
    if (entry.is_regular_file())
      files[entry.path().filename().string()] = ScratchFolder::Read(entry.path().string());
  return files;
}

class BatchOperationsTest : public AutomationProgramTest {
 protected:
  void SetUp() override {
    RegisterProgramServices();
    AutomationProgramTest::SetUp();
  }
  // The application operation, by name or by identifier; the main window takes input after it and
  // no progress window is left.
  TAutomationCall Operation(bool ByIdentifier, std::vector<Variant> Args) {
    TAutomationCall done = RunOne(ByIdentifier ? ById(kAppOperation, Method, std::move(Args))
                                               : ByName("PerformOperation", Method, std::move(Args)));
    EXPECT_TRUE(MainZarnForm->Enabled());
    EXPECT_EQ(ProgressWindows(), 0);
    return done;
  }
  std::string Subfolder(const std::string& Name) const {
    const std::string path = folder.Path() + "/" + Name;
    fs::create_directories(path);
    return path;
  }
  // A database of another structure than the fixture's: one text field "Note", Count records.
  static AnsiString OtherStructure(const AnsiString& Folder, const AnsiString& Name, int32_t Count) {
    TSingleBase note;
    note.FieldName = "Note";
    note.FieldType = ftv::ANSIString;
    note.ThisID = 4;
    TList fields;
    fields.Add(&note);
    std::unique_ptr<TDBManager> db = CreateFixtureDatabase(Folder, Name, fields);
    for (int32_t k = 1; k <= Count; ++k) {
      db->FOneEntry->ContentFromName("Note")->FS[0] = "note " + std::to_string(k);
      EXPECT_EQ(db->AppendEntry(true), k);
    }
    return IncludeTrailingPathDelimiter(Folder) + Name;
  }
  // A catalogue database with CompoundID "Z<k>", an AlternativeID and the suppliers "S<k>" and "T".
  static AnsiString Catalogue(const AnsiString& Folder, const AnsiString& Name, int32_t Count) {
    std::vector<std::unique_ptr<TSingleBase>> defs;
    TList fields;
    int32_t id = 4;
    for (const auto& [name, type] :
         std::vector<std::pair<const char*, int32_t>>{{"CompoundID", ftv::ANSIString},
                                                      {"AlternativeID", ftv::ANSIString},
                                                      {"supplierName", ftv::Text}}) {
      defs.push_back(std::make_unique<TSingleBase>());
      defs.back()->FieldName = name;
      defs.back()->FieldType = type;
      defs.back()->ThisID = id++;
      fields.Add(defs.back().get());
    }
    std::unique_ptr<TDBManager> db = CreateFixtureDatabase(Folder, Name, fields);
    TFullEntryContent& entry = *db->FOneEntry;
    for (int32_t k = 1; k <= Count; ++k) {
      std::unique_ptr<TDrawMolecule> structure = FixtureStructure(k - 1);
      std::swap(entry.EntryContent(0)->FMolecule, structure);
      entry.ContentFromName("CompoundID")->FS[0] = "Z" + std::to_string(k);
      entry.ContentFromName("AlternativeID")->FS[0] = "old";
      entry.ContentFromName("supplierName")->FText =
          std::make_unique<AnsiString>("S" + std::to_string(k) + "\r\nT");
      EXPECT_EQ(db->AppendEntry(true), k);
      std::swap(entry.EntryContent(0)->FMolecule, structure);
    }
    return IncludeTrailingPathDelimiter(Folder) + Name;
  }
  static std::string DataFile(const AnsiString& Base) { return TableFileName(Base, 0, DataFileExtension(0)); }
};

TEST(MergeTargetNameTest, FolderFilterAndExtensionMakeTheName) {
  struct TCase {
    const char *Folder, *Filter, *Target;
  } const cases[] = {
      {"/data/cat", "", "/data/cat/CommonDB.zov"},
      {"/data/cat/", "", "/data/cat/CommonDB.zov"},
      {"/data/cat\\", "", "/data/cat\\CommonDB.zov"},
      {"/data/cat", "Acme", "/data/cat/CommonDB_Acme.zov"},
      {"/data/cat/", "Acme", "/data/cat/CommonDB_Acme.zov"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Folder) + " with filter '" + c.Filter + "'");
    EXPECT_EQ(MergeTargetName(c.Folder, c.Filter), c.Target);
  }
  const AnsiString extension = ProgramOptions().DBExtension;
  ProgramOptions().DBExtension = "zdb";
  EXPECT_EQ(MergeTargetName("/data", "x"), "/data/CommonDB_x.zdb");
  ProgramOptions().DBExtension = extension;
}

// -307 without a folder does nothing; over three databases of one structure and one of another, the
// report comes in the progress window's frame and names the one that differs, the merged database
// opens with its default views and holds the three databases' records byte for byte (the structures
// as Open Babel reads both sides' SD exports), and the three carry "+" names.
TEST_F(BatchOperationsTest, MergingMatchingDatabasesReportsOpensTheTargetAndRenamesTheSources) {
  auto watch = std::make_shared<TWatchingPresenter>();
  const TScopedMessageBoxPresenter scoped(watch);
  for (const bool byIdentifier : {false, true}) {
    const TAutomationCall done = Operation(byIdentifier, OperationArgs(-307, "", "", 1));
    EXPECT_EQ(done.Error, "");
    EXPECT_EQ(Text(done.Result), "0");
  }
  EXPECT_TRUE(watch->Boxes.empty());
  EXPECT_EQ(MainZarnForm->MDIChildCount(), 0);

  const std::string dir = Subfolder("merge");
  std::vector<AnsiString> sources;
  for (const char* name : {"alpha", "beta", "gamma"})
    sources.push_back(MakeFixtureDatabase(dir, name, name[0] == 'b' ? 2 : 3, nullptr, false));
  const AnsiString other = OtherStructure(dir, "delta", 2);
  // The sources' records as the engine stores them and as Open Babel reads their SD exports.
  std::string bytes;
  std::vector<std::pair<std::string, std::string>> keys;
  for (const AnsiString& source : sources) {
    bytes += ScratchFolder::Read(DataFile(source));
    TMDIChild* child = OpenFromFileMenu(source + ".zov");
    ASSERT_NE(child, nullptr);
    for (const auto& key : ExportedKeys(*child, source + ".sdf")) keys.push_back(key);
    child->Close();
    ProcessEvents();
  }
  ASSERT_EQ(MainZarnForm->MDIChildCount(), 0);
  const std::string otherBefore = ScratchFolder::Read(other + ".zov");

  const TAutomationCall done = Operation(false, OperationArgs(-307, dir, "", 1));
  EXPECT_EQ(done.Error, "");
  EXPECT_EQ(Text(done.Result), "0");
  ASSERT_EQ(watch->Boxes.size(), 1u);
  const TSeenBox& report = watch->Boxes[0];
  EXPECT_EQ(report.Request.DlgType, mtInformation);
  EXPECT_TRUE(report.Request.Buttons.Contains(mbClose));
  EXPECT_NE(report.Request.Text.find(other + ".zov"), std::string::npos) << report.Request.Text;
  for (const AnsiString& source : sources) EXPECT_EQ(report.Request.Text.find(source), std::string::npos);
  EXPECT_EQ(report.ProgressWindows, 1);
  EXPECT_FALSE(report.MainEnabled);

  const AnsiString target = dir + "/CommonDB";
  TMDIChild* merged = WindowOf(target);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->Manager()->NTotalPhysical(), 8);
  EXPECT_EQ(ScratchFolder::Read(DataFile(target)), bytes);
  // The default table: the formula, then a column for each field of the database.
  EXPECT_EQ(merged->ViewTable()->DataCount(), 3u);
  Shot("batch_merged_database.png");
  const auto mergedKeys = ExportedKeys(*merged, target + ".sdf");
  EXPECT_EQ(mergedKeys, keys);
  for (const AnsiString& source : sources) {
    const std::string name = fs::path(source.c_str()).filename().string();
    EXPECT_FALSE(fs::exists(source + ".zov")) << name;
    EXPECT_TRUE(fs::exists(dir + "/+" + name + ".zov")) << name;
  }
  EXPECT_EQ(ScratchFolder::Read(other + ".zov"), otherBefore);
}

// A "+" name that exists already: the merge says it cannot rename, and that file stays byte for byte.
TEST_F(BatchOperationsTest, AMergedDatabaseWhosePlusNameExistsIsNotRenamedOverIt) {
  const std::string dir = Subfolder("taken");
  const AnsiString source = MakeFixtureDatabase(dir, "epsilon", 2);
  // The target is there already, so the file that holds the "+" name is not its model.
  MakeFixtureDatabase(dir, "CommonDB_eps", 1);
  const std::string taken = dir + "/+epsilon.zov";
  std::ofstream(taken, std::ios::binary) << "someone else's file";
  const TAutomationCall done = Operation(true, OperationArgs(-307, dir + "/", "eps", 1));
  EXPECT_EQ(done.Error, "");
  const auto requests = boxes->Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_NE(requests.back().Text.find("Cannot rename \"" + source + ".zov\""), std::string::npos)
      << requests.back().Text;
  EXPECT_EQ(ScratchFolder::Read(taken), "someone else's file");
  EXPECT_TRUE(fs::exists(source + ".zov"));
  TMDIChild* merged = WindowOf(dir + "/CommonDB_eps");
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->Manager()->NTotalPhysical(), 3);
}

// -306 makes and opens "CommonDatabase"; a folder without databases fails with the operation's
// message, the main window taking input again and no progress window left. A missing folder given
// to -307 and a file made unreadable inside an operation end the same way.
TEST_F(BatchOperationsTest, MergingAFolderOpensTheResultAndFailuresLeaveTheMainWindowUsable) {
  const std::string dir = Subfolder("folder");
  MakeFixtureDatabase(dir, "one", 2);
  OtherStructure(dir, "two", 3);
  const TAutomationCall done = Operation(false, OperationArgs(-306, dir));
  EXPECT_EQ(done.Error, "");
  TMDIChild* merged = WindowOf(dir + "/CommonDatabase");
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->Manager()->NTotalPhysical(), 5);

  // A folder that is not there: the merge of its matching databases fails the same way.
  const TAutomationCall missing = Operation(true, OperationArgs(-307, folder.Path() + "/none", "", 1));
  EXPECT_EQ(missing.Error.rfind("EOleSysError: ", 0), 0u) << missing.Error;
  EXPECT_EQ(Screen->Cursor(), crDefault);

  const std::string empty = Subfolder("empty");
  for (const bool byIdentifier : {false, true}) {
    const TAutomationCall none = Operation(byIdentifier, OperationArgs(-306, empty));
    EXPECT_EQ(none.Error, "EOleSysError: No one *.zov file was found");
  }
  EXPECT_TRUE(fs::is_empty(empty));

  const AnsiString base = MakeFixtureDatabase(Subfolder("broken"), "three", 2);
  const auto before = Files(fs::path(base.c_str()).parent_path().string());
  {
    TScopedFileFaults faults;
    AddFileFault({TFileOperation::Read, "three.zov", EIO, 0, kFailAlways});
    const TAutomationCall failed = Operation(false, OperationArgs(-302, base + ".zov"));
    EXPECT_EQ(failed.Error, "EOleSysError: Can not open database");
  }
  EXPECT_EQ(Files(fs::path(base.c_str()).parent_path().string()), before);
}

// -301: two databases of different structure give the warning without a progress window and stay
// byte for byte; of one structure, the target holds both sets of records.
TEST_F(BatchOperationsTest, AppendingRefusesAnotherStructureAndAppendsOneOfTheSame) {
  auto watch = std::make_shared<TWatchingPresenter>();
  const TScopedMessageBoxPresenter scoped(watch);
  const std::string dir = Subfolder("append");
  const AnsiString target = MakeFixtureDatabase(dir, "target", 3);
  const AnsiString same = MakeFixtureDatabase(dir, "same", 2);
  const AnsiString other = OtherStructure(dir, "other", 2);
  const auto before = Files(dir);
  for (const bool byIdentifier : {false, true}) {
    const TAutomationCall done =
        Operation(byIdentifier, OperationArgs(-301, target + ".zov", other + ".zov"));
    EXPECT_EQ(done.Error, "");
    EXPECT_EQ(Text(done.Result), "0");
  }
  ASSERT_EQ(watch->Boxes.size(), 2u);
  for (const TSeenBox& box : watch->Boxes) {
    EXPECT_EQ(box.Request.Text,
              "Data structure of dtabases \"target.zov\" and \"other.zov\" differs. Cannot merge");
    EXPECT_EQ(box.Request.DlgType, mtWarning);
    EXPECT_TRUE(box.Request.Buttons.Contains(mbClose));
    EXPECT_EQ(box.ProgressWindows, 0);
  }
  EXPECT_EQ(Files(dir), before);

  const std::string appended = ScratchFolder::Read(DataFile(target)) + ScratchFolder::Read(DataFile(same));
  EXPECT_EQ(Operation(false, OperationArgs(-301, target + ".zov", same + ".zov")).Error, "");
  EXPECT_EQ(ScratchFolder::Read(DataFile(target)), appended);
  TMDIChild* child = OpenFromFileMenu(target + ".zov");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->Manager()->NTotalPhysical(), 5);
}

// -302 writes the cache the engine writes itself; -303 the lookup files, -304 the supplier files;
// -305 hands both list files to the alternative identifiers, and a text without "|" as the second.
TEST_F(BatchOperationsTest, CacheLookupSupplierAndAlternativeIdentifierFilesAreWritten) {
  const std::string dir = Subfolder("files");
  const AnsiString base = MakeFixtureDatabase(dir, "cached", 4);
  // The cache the program's open builds for a database without one; the writing time apart.
  const auto cacheOf = [&base] {
    std::string bytes = ScratchFolder::Read(base + ".adb");
    if (bytes.size() > 12) bytes.replace(4, 8, 8, '\0');
    return bytes;
  };
  fs::remove(base + ".adb");
  TMDIChild* child = OpenFromFileMenu(base + ".zov");
  ASSERT_NE(child, nullptr);
  const std::string built = cacheOf();
  ASSERT_GT(built.size(), 12u);
  child->Close();
  ProcessEvents();
  for (const bool byIdentifier : {false, true}) {
    fs::remove(base + ".adb");
    EXPECT_EQ(Operation(byIdentifier, OperationArgs(-302, base + ".zov")).Error, "");
    EXPECT_EQ(cacheOf(), built) << byIdentifier;
  }

  const AnsiString cat = Catalogue(dir, "cat", 3);
  const std::string out = Subfolder("out"), out2 = Subfolder("out2");
  for (const bool byIdentifier : {false, true}) {
    EXPECT_EQ(Operation(byIdentifier, OperationArgs(-303, cat + ".zov")).Error, "");
    EXPECT_EQ(ScratchFolder::Read(cat + "_CompoundID.text"), "Z1Z2Z3");
    EXPECT_EQ(Operation(byIdentifier, OperationArgs(-304, cat + ".zov", byIdentifier ? out2 : out)).Error,
              "");
  }
  EXPECT_EQ(ScratchFolder::Read(out + "/suppliers.txt"), "0\tS1\r\n2\tS2\r\n3\tS3\r\n1\tT\r\n");
  EXPECT_EQ(Files(out), Files(out2));
  EXPECT_EQ(ScratchFolder::Read(out + "/data.txt").substr(0, 5), "3 6\r\n");

  std::ofstream(dir + "/ids.txt") << "ID\nZ1\nZ2\nZ3\n";
  std::ofstream(dir + "/alt.txt") << "ALT\nA.1\nA.2\nA.3\n";
  for (const bool byIdentifier : {false, true}) {
    const AnsiString target = byIdentifier ? Catalogue(dir, "cat2", 3) : cat;
    EXPECT_EQ(
        Operation(byIdentifier, OperationArgs(-305, target + ".zov", dir + "/ids.txt|" + dir + "/alt.txt")).Error,
        "");
    child = OpenFromFileMenu(target + ".zov");
    ASSERT_NE(child, nullptr);
    for (int32_t n = 1; n <= 3; ++n) {
      ASSERT_TRUE(child->Manager()->ReadEntry(n));
      EXPECT_EQ(child->Manager()->FOneEntry->ContentFromName("AlternativeID")->FS[0], "A." + std::to_string(n))
          << byIdentifier;
    }
    child->Close();
    ProcessEvents();
  }
  const std::string stored = ScratchFolder::Read(DataFile(cat));
  const TAutomationCall single = Operation(true, OperationArgs(-305, cat + ".zov", dir + "/alt.txt"));
  // The whole text is the second list: the first, empty, cannot be read.
  EXPECT_EQ(single.Error, "EOleSysError: Cannot read the file \"\".");
  EXPECT_EQ(ScratchFolder::Read(DataFile(cat)), stored);
  // Codes outside the operations do nothing.
  for (const int32_t code : {-300, -308, 0, 5})
    EXPECT_EQ(Text(Operation(false, OperationArgs(code, dir, dir, 1)).Result), "0") << code;
}

// Bad lists fail with "Illegal data" and show nothing; a number listed twice shows the pairs from 1
// with MultiData, tiled beside the two databases.
TEST_F(BatchOperationsTest, DisplayMatchChecksItsListsAndShowsThePairs) {
  const AnsiString first = MakeFixtureDatabase(folder.Path(), "left", 4);
  const AnsiString second = MakeFixtureDatabase(folder.Path(), "right", 3);
  const AnsiString name1 = Call(OpenDocument(first), "FullName").AsString();
  const AnsiString name2 = Call(OpenDocument(second), "FullName").AsString();
  auto args = [&](const Variant& L1, const Variant& L2) {
    return std::vector<Variant>{Variant(name1), Variant(AnsiUpperCase(name2)), L1, L2};
  };
  const Variant pairs1 = Int32ListToVariant({1, 3, 3}), pairs2 = Int32ListToVariant({2, 1, 3});
  Variant sixBytes = VarArrayCreate({1, 6}, varByte);
  const std::vector<std::vector<Variant>> bad = {
      args(pairs1, Int32ListToVariant({2, 1})),
      args(sixBytes, sixBytes),
      args(pairs1, Int32ListToVariant({2, 1, 4})),
      {Variant(folder.Name("closed.zov")), Variant(name2), pairs1, pairs2},
  };
  for (const auto& call : bad)
    for (const bool byIdentifier : {false, true}) {
      const TAutomationCall done =
          RunOne(byIdentifier ? ById(kDisplayMatch, Method, call) : ByName("DisplayMatch", Method, call));
      EXPECT_EQ(done.Error, "EOleSysError: Illegal data");
      EXPECT_EQ(MatchingWindow(), nullptr);
      EXPECT_EQ(Screen->Cursor(), crDefault);
    }
  for (const bool byIdentifier : {true, false}) {
    const std::vector<Variant> call = args(pairs1, pairs2);
    const TAutomationCall done =
        RunOne(byIdentifier ? ById(kDisplayMatch, Method, call) : ByName("DisplayMatch", Method, call));
    EXPECT_EQ(done.Error, "") << byIdentifier;
    TFormCompareList* window = MatchingWindow();
    ASSERT_NE(window, nullptr) << byIdentifier;
    EXPECT_EQ(window->Caption(), "Matching records");
    EXPECT_TRUE(window->MultiData());
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->ListMatched->Items().Text(), "1|1|2\r\n2|3|1\r\n3|3|3\r\n");
    EXPECT_EQ(MainZarnForm->TileMode(), tbVertical);
    EXPECT_EQ(Screen->Cursor(), crDefault);
    // The second call's window is the one shot.
    if (byIdentifier) {
      delete window;
      gui_test::ProcessEvents();
    }
  }
  Shot("batch_display_match.png");
}

// The identifier pairs of the records whose structures have the same InChIKey by Open Babel, the
// databases in the order listed; a database that cannot be opened gives false.
TEST_F(BatchOperationsTest, StructureDoublesAreThePairsWithOneInChIKey) {
  const AnsiString source = MakeFixtureDatabase(folder.Path(), "source", 5, nullptr, true);
  const AnsiString wide = MakeFixtureDatabase(folder.Path(), "wide", 7, nullptr, true);
  const AnsiString narrow = MakeFixtureDatabase(folder.Path(), "narrow", 2, nullptr, true);
  ASSERT_NE(OpenFromFileMenu(narrow + ".zov"), nullptr);
  auto list = [](std::vector<AnsiString> Items) {
    auto strings = std::make_shared<TStringsDispatch>();
    strings->Items = std::move(Items);
    return strings;
  };
  struct TRun {
    std::shared_ptr<TStringsDispatch> Ids = std::make_shared<TStringsDispatch>(),
                                      Dups = std::make_shared<TStringsDispatch>();
  } byName, byId, unopened;
  auto args = [&](const std::vector<AnsiString>& Databases, const TRun& Run) {
    return std::vector<Variant>{Variant(source + ".zov"), Variant(AnsiString("Index")),
                                Variant::FromDispatch(list(Databases)), Variant::FromDispatch(Run.Ids),
                                Variant::FromDispatch(Run.Dups)};
  };
  const std::vector<AnsiString> databases = {wide + ".zov", narrow + ".zov"};
  const std::vector<TAutomationCall> done = Run({
      ByName("getDBStructDoubles", Method, args(databases, byName)),
      ById(kStructDoubles, Method, args(databases, byId)),
      ByName("getDBStructDoubles", Method, args({wide + ".zov", folder.Name("missing.zov")}, unopened)),
  });
  ASSERT_EQ(done.size(), 3u);
  for (const TAutomationCall& call : done) EXPECT_EQ(call.Error, "");
  EXPECT_EQ(Text(done[0].Result), "True");
  EXPECT_EQ(Text(done[1].Result), "True");
  EXPECT_EQ(Text(done[2].Result), "False");
  EXPECT_TRUE(unopened.Ids->Items.empty() && unopened.Dups->Items.empty());
  EXPECT_EQ(byId.Ids->Items, byName.Ids->Items);
  EXPECT_EQ(byId.Dups->Items, byName.Dups->Items);

  // Open Babel's pairs, one database after the other.
  std::map<std::string, std::vector<std::string>> sourceByKey;
  for (const auto& [key, index] : ExportedKeys(*WindowOf(source), source + ".sdf"))
    sourceByKey[key].push_back(index);
  std::vector<std::multiset<std::pair<std::string, std::string>>> expected;
  for (const AnsiString& database : {wide, narrow}) {
    expected.emplace_back();
    for (const auto& [key, index] : ExportedKeys(*WindowOf(database), database + ".sdf"))
      for (const std::string& sourceIndex : sourceByKey[key]) expected.back().insert({sourceIndex, index});
  }
  ASSERT_EQ(byName.Ids->Items.size(), byName.Dups->Items.size());
  ASSERT_EQ(byName.Ids->Items.size(), expected[0].size() + expected[1].size());
  ASSERT_FALSE(expected[1].empty());
  std::vector<std::multiset<std::pair<std::string, std::string>>> got(2);
  for (size_t i = 0; i < byName.Ids->Items.size(); ++i)
    got[i < expected[0].size() ? 0 : 1].insert({byName.Ids->Items[i], byName.Dups->Items[i]});
  EXPECT_EQ(got, expected);

  // A listed database whose export password is not given (its prompt cancelled): false, nothing.
  bool asked = false;
  RefuseExportPassword(*WindowOf(narrow), asked);
  TRun refused;
  const TAutomationCall withPassword = RunOne(ByName("getDBStructDoubles", Method, args(databases, refused)));
  EXPECT_EQ(withPassword.Error, "");
  EXPECT_EQ(Text(withPassword.Result), "False");
  EXPECT_TRUE(asked);
  EXPECT_TRUE(refused.Ids->Items.empty() && refused.Dups->Items.empty());
}

// Without a window -2; with one, the six arguments in order to the window's operations and its
// result back, the message switch as it was; -100 writes the lookup files of the window's database.
TEST_F(BatchOperationsTest, TheDocumentObjectHandsItsOperationToItsWindow) {
  const AnsiString cat = Catalogue(folder.Path(), "doc", 3);
  const TAutomationCall open = ByName("OpenDocument", Method, {Variant(cat + ".zov"), Variant(AnsiString())});
  TDocumentOperations& operations = DocumentOperations();
  const TDocumentOperations saved = operations;
  TAnalogOperation seen;
  operations.FindAnalogsWithSuppliers = [&seen](const TAnalogOperation& Op, TDBManager&, const TEnumerator&,
                                                int32_t, const TDisplayRecCancelEvent&,
                                                const TSetRecordBookmark&) {
    seen = Op;
    return 17;
  };
  const std::vector<TAutomationCall> done = Run({
      open,
      ByName("PerformOperation", Method, OperationArgs(7, "first", "second", 1, 2, 3), 0),
      ById(kDocOperation, Method, OperationArgs(7, "first", "second", 1, 2, 3), 0),
      ByName("PerformOperation", Method, OperationArgs(-100, ""), 0),
  });
  operations = saved;
  ASSERT_EQ(done.size(), 4u);
  for (const TAutomationCall& call : done) EXPECT_EQ(call.Error, "");
  EXPECT_EQ(Text(done[1].Result), "17");
  EXPECT_EQ(Text(done[2].Result), "17");
  EXPECT_EQ(seen.Operation, 7);
  EXPECT_EQ(seen.StringData1, "first");
  EXPECT_EQ(seen.StringData2, "second");
  EXPECT_EQ(seen.IntData1, 1);
  EXPECT_EQ(seen.intData2, 2);
  EXPECT_EQ(seen.intData3, 3);
  TMDIChild* child = WindowOf(cat);
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(child->DisplayMessage());
  EXPECT_EQ(Text(done[3].Result), "0");
  EXPECT_EQ(ScratchFolder::Read(cat + "_CompoundID.text"), "Z1Z2Z3");

  // The object outlives its closed window.
  const std::vector<TAutomationCall> closed = Run({
      open,
      ByName("Close", Method, {}, 0),
      ByName("PerformOperation", Method, OperationArgs(-100, ""), 0),
      ById(kDocOperation, Method, OperationArgs(-100, ""), 0),
  });
  ASSERT_EQ(closed.size(), 4u);
  EXPECT_EQ(WindowOf(cat), nullptr);
  EXPECT_EQ(Text(closed[2].Result), "-2");
  EXPECT_EQ(Text(closed[3].Result), "-2");
}

}  // namespace
