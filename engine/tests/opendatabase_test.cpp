// Creating, opening and closing a database: the questions before overwriting, where a name is
// looked up, the key field, read-only folders, the open password, failures that change no file,
// the one-pass cache build, and a new user's round trip.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "core/story.h"
#include "core/tests/scratchfolder.h"
#include "engine/enginewindows.h"
#include "engine/tests/namedforms.h"
#include "engine/tests/scriptedpasswords.h"
#include "engine/tests/testdatabase.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/stringlist.h"

namespace {

namespace fs = std::filesystem;

// Shared ground for the tests below. SetUp and TearDown handle process-wide settings, while the
// members hold what belongs to one test. A test writes a definition first, adds data files if it
// needs them and then opens the database by its base name.
class OpenTest : public testing::Test {
 protected:
  void SetUp() override {
    // The store is a factory, so a database opened later in the test can get a TNamedForms of its
    // own. WriteDefinition sets one by hand, because it saves without opening.
    RegisterPrintFormStore([] { return std::make_unique<TNamedForms>(); });
  }
  void TearDown() override {
    // These settings outlive the fixture object. Left in place, the automation flag or a hook that
    // captured a test's local variables would reach the next test in the same process.
    RegisterPrintFormStore(nullptr);
    SetAutomationOpen(false);
    SetBuildAddressCacheHook(nullptr);
    SetReopenDatabaseHook(nullptr);
  }

  // Writes the definition of the test database (fields Name, Count and Note in sub-table 1).
  void WriteDefinition(const AnsiString& OpenPassword = "") {
    // SaveDBFile writes the parts held by d.db, so forms, tables, print forms and password have to
    // be set before it. Fields added to FDBContent must be there before this call too, or the
    // reopened database would not have them.
    d.db.FDBFormContent = std::make_unique<TFullFormContent>();
    d.db.FDBTableContent = std::make_unique<TFullTableContent>();
    d.db.FDBPrintFormContent = std::make_unique<TNamedForms>();
    d.db.FCreateDate = 46000.5;
    d.db.SetPassword(TPasswordKind::Open, OpenPassword);
    // A failed ASSERT leaves just this helper, not the calling test, which goes on without a
    // written definition and then fails in its own checks.
    ASSERT_TRUE(d.db.SaveDBFile("", 11));
  }

  // A refused open leaves this function as an exception from the constructor, whereas
  // OpenOrCreateDatabase reports a refusal by returning null. The caller owns the result. In a
  // statement such as Open()->FIsHidden the temporary dies at the semicolon, so the database is
  // closed again before the next line runs.
  std::unique_ptr<TDBManager> Open(const AnsiString& IDField = "", bool OnlyContent = false) {
    return std::make_unique<TDBManager>(nullptr, nullptr, d.db.BaseName(), nullptr, IDField, false,
                                        OnlyContent);
  }

  std::map<std::string, std::string> Files() const { return d.Files(); }

  // The declaration order matters. The two references below point into this object, so it must be
  // built before them. The presenter has to exist before the scope that installs it, and the test
  // database comes last so that it is destroyed first, while the scripted windows are still in
  // place.
  TScriptedPasswords passwords;
  std::deque<std::optional<AnsiString>>& typed = passwords.Typed;
  std::vector<AnsiString>& prompts = passwords.Prompts;
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
  TTestDatabase d;
};

// A field definition for the field lists handed to a new database.
std::unique_ptr<TSingleBase> Field(const char* Name, int32_t Type, uint8_t ArraySize = 0) {
  // The caller keeps ownership and passes the raw pointer to a list through get(). The local
  // variable holding the field must therefore stay alive for as long as that list is used.
  auto field = std::make_unique<TSingleBase>();
  field->FieldName = Name;
  field->FieldType = Type;
  field->ArraySize = ArraySize;
  return field;
}

// The answers are given in the order in which the questions appear. Their number is also the
// number of questions expected, so a case with one answer states that no second question is asked.
struct OverwriteCase {
  const char* name;
  bool hasData;
  std::vector<TModalResult> answers;
  bool created;
};

class OverwriteTest : public OpenTest, public testing::WithParamInterface<OverwriteCase> {};

// Creating over an existing database asks first; No keeps every file, Yes deletes every data file
// and sub-table definition and leaves a new database with its defaults.
TEST_P(OverwriteTest, AsksBeforeDeletingAndCreatesTheDefaults) {
  const OverwriteCase& c = GetParam();
  WriteDefinition();
  for (int32_t n = 0; c.hasData && n < 3; ++n) {
    // The third argument is the number of the first record and the fourth the count, so the files
    // hold records 1 to 10, 11 to 20 and 21 to 30. The main table and sub-table 1 get matching
    // files.
    d.WriteFile(0, n, 10 * n + 1, 10);
    d.WriteFile(1, n, 10 * n + 1, 10);
  }
  // A file beside the database that holds no records. It has to survive even when both questions
  // are answered with Yes, and it is written before the snapshot so that the refused cases compare
  // it as well.
  WriteBytes(d.Folder() + "/chem.bmk", "kept");
  const auto before = Files();
  // The answers must be queued before the call, because the questions are asked while
  // OpenOrCreateDatabase is running.
  for (TModalResult a : c.answers) boxes->Answer(a);
  const auto title = Field("Title", ftv::ANSIString);
  TList fields;
  fields.Add(title.get());
  // The name is passed with its extension here, yet the questions quote the base name, so the
  // extension has been cut off before the texts are built.
  auto db = OpenOrCreateDatabase(nullptr, nullptr, d.db.BaseName() + ".zov", "", true, false, &fields);
  const auto requests = boxes->Requests();
  ASSERT_EQ(requests.size(), c.answers.size());
  EXPECT_EQ(requests[0].Text, "The database " + d.db.BaseName() + " already exists. Overwrite?");
  if (requests.size() > 1) {
    EXPECT_EQ(requests[1].Text,
              "Database " + d.db.BaseName() + " contains data. They will be deleted. Proceed?");
  }
  if (!c.created) {
    EXPECT_EQ(db, nullptr);
    EXPECT_EQ(Files(), before);
    return;
  }
  ASSERT_NE(db, nullptr);
  // The database is closed before the folder is listed, so the list also covers whatever closing
  // writes or removes.
  db.reset();
  for (const auto& [name, bytes] : Files()) {
    EXPECT_TRUE(name == "chem.zov" || name == "chem.~zov" || name == "chem.bmk") << name;
  }
  const auto reopened = Open();
  // Three built-in fields come first, so the one field handed over makes four and stands at index
  // 3.
  ASSERT_EQ(reopened->FDBContent->Count(), 4);
  EXPECT_EQ(reopened->FDBContent->GetItem(3)->FieldName, "Title");
  ASSERT_EQ(reopened->FDBFormContent->Count(), 1);
  EXPECT_EQ(reopened->FDBFormContent->GetItem(0)->FormName(), "Default");
  ASSERT_EQ(reopened->FDBTableContent->Count(), 1);
  EXPECT_EQ(reopened->FDBTableContent->GetItem(0)->TableName(), "Default");
  EXPECT_EQ(reopened->FDBTableContent->GetItem(0)->DataCount(), 1u);
  ASSERT_EQ(reopened->FDBPrintFormContent->Count(), 2);
  EXPECT_EQ(reopened->FDBPrintFormContent->FormName(0), "Default_Form");
  EXPECT_EQ(reopened->FDBPrintFormContent->FormName(1), "Default_Table");
  EXPECT_EQ(reopened->NTotalPhysical(), 0);
  // The load state has ended when the constructor returns, also when there was nothing to scan.
  EXPECT_FALSE(reopened->FIsLoadState);
  // Creating, closing and reopening writes no data file as long as no record has been added.
  EXPECT_FALSE(FileExists(reopened->DataFileName(0, 0)));
}

// The first two cases stop at the first and at the second question and must leave the same bytes
// behind. The last one has a definition but no data files, and there the question about deleting
// data does not come up.
INSTANTIATE_TEST_SUITE_P(Answers, OverwriteTest,
                         testing::Values(OverwriteCase{"NoToOverwriting", true, {mrNo}, false},
                                         OverwriteCase{"NoToDeletingTheData", true, {mrYes, mrNo}, false},
                                         OverwriteCase{"YesToBoth", true, {mrYes, mrYes}, true},
                                         OverwriteCase{"WithoutDataOneQuestion", false, {mrYes}, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(OpenTest, ANameWithoutFolderLivesInTheProgramFolder) {
  // The program folder is shared by all runs on the machine, so the process number keeps two runs
  // at the same time from using each other's files.
  const AnsiString name = "zarn_open_" + std::to_string(::getpid());
  const AnsiString inProgram = ProgramFolder() + name;
  // The destructor removes the files even when an ASSERT returns early from the test. The lock
  // file has a leading dot and lies in the same folder: base "x" gives ".x.lock".
  struct TCleanUp {
    AnsiString base;
    ~TCleanUp() {
      for (const char* ext : {".zov", ".~zov"}) DeleteFile(base + ext);
      DeleteFile(ExtractFilePath(base) + "." + ExtractFileName(base) + ".lock");
    }
  } cleanUp{inProgram};
  // The returned database is a temporary and is closed at the end of this statement, so the next
  // lines look at a finished definition and open it anew.
  ASSERT_NE(OpenOrCreateDatabase(nullptr, nullptr, name, "", true, false, nullptr), nullptr);
  EXPECT_TRUE(FileExists(inProgram + ".zov"));
  EXPECT_EQ(OpenOrCreateDatabase(nullptr, nullptr, name, "", false, false, nullptr)->FDir, ProgramFolder());
  // A full path whose definition is missing falls back to the program folder.
  EXPECT_EQ(OpenOrCreateDatabase(nullptr, nullptr, d.Folder() + "/" + name, "", false, false, nullptr)->FDir,
            ProgramFolder());
  // A name made of blanks counts as no name. The result is null and no exception is raised, unlike
  // the blank name given straight to the constructor in FailureTest.
  EXPECT_EQ(OpenOrCreateDatabase(nullptr, nullptr, "  ", "", false, false, nullptr), nullptr);
}

struct KeyCase {
  const char* name;
  const char* field;
  int32_t number;  // the key field's position, -1 ignored
};

class KeyFieldTest : public OpenTest, public testing::WithParamInterface<KeyCase> {};

// A key field must be a single, non-range value of a key type; every data file is scanned before
// the constructor returns whether or not it qualifies.
TEST_P(KeyFieldTest, QualifiesOrIsIgnoredAndEveryFileIsScanned) {
  const KeyCase& c = GetParam();
  // The type alone would qualify, since Count is accepted as an integer key. The array size of 3
  // is what rules this field out.
  const auto series = Field("Series", ftv::Integer, 3);
  // The field has to be added before the definition is written, because Open reads the field list
  // from the file.
  d.db.FDBContent->Add(series.get());
  WriteDefinition();
  for (int32_t n = 0; n < 3; ++n) {
    // Three files of 150 records start at 1, 151 and 301, which gives the 450 records expected
    // below. A scan that stopped after the first file would report 150.
    d.WriteFile(0, n, 150 * n + 1, 150);
    d.WriteFile(1, n, 150 * n + 1, 150);
  }
  const auto db = Open(c.field);
  EXPECT_EQ(db->FIDFieldNumber, c.number);
  EXPECT_EQ(db->NTotalPhysical(), 450);
  EXPECT_FALSE(db->FIsLoadState);
  if (c.number < 0) {
    // An ignored key field is no error: the database opens and counts its records as usual, but no
    // key store is built.
    EXPECT_EQ(db->FIDStore, nullptr);
    return;
  }
  ASSERT_NE(db->FIDStore, nullptr);
  ASSERT_EQ(db->FIDStore->MaxIndex(), 450u);
  int32_t last = 0;
  // The key store counts from 1, so index 450 is the last record. Count holds the record's own
  // number, which makes the expected key 450 as well.
  db->FIDStore->GetItem(450, &last);
  EXPECT_EQ(last, 450);
}

// The second case shows that field names are compared without regard to case. The three ignored
// ones cover a wrong type, an array and a name that no field has.
INSTANTIATE_TEST_SUITE_P(Fields, KeyFieldTest,
                         testing::Values(KeyCase{"Integer", "Count", kCountField},
                                         KeyCase{"AnyCase", "count", kCountField},
                                         KeyCase{"RealIsIgnored", "Molecular weight", -1},
                                         KeyCase{"ArrayIsIgnored", "Series", -1},
                                         KeyCase{"UnknownIsIgnored", "Nothing", -1}),
                         [](const auto& p) { return std::string(p.param.name); });

// Runs Check as a user who cannot write the folder; root writes everywhere, so it drops to nobody
// in a child process. The exit code of Check.
int AsUserWithoutWriteAccess(const std::function<int()>& Check) {
  // Without root rights the removed write permission already takes effect, so Check can run in
  // this process.
  if (::geteuid() != 0) return Check();
  const pid_t child = ::fork();
  if (child == 0) {
    // The group must be given up first, because after setuid the process no longer has the right
    // to change it. The child leaves through _exit, so it does not run the exit handlers and
    // static destructors inherited from the test program. Code 100 means that the rights could not
    // be dropped.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
    ::_exit(Check());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // 101 stands for a child that did not exit by itself, for instance one ended by a signal. It
  // differs from the codes 0, 1 and 2 of the check below, so a crash is not taken for a result.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

TEST_F(OpenTest, AReadOnlyFolderOpensReadOnlyAndLeavesNoFileBehind) {
  WriteDefinition();
  d.WriteFile(0, 0, 1, 5);
  d.WriteFile(1, 0, 1, 5);
  const auto before = Files();
  fs::permissions(d.Folder(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  // The check may run in a child process, where a failed EXPECT would not be counted by the
  // parent. It therefore reports through its code: 0 for a read-only open with all 5 records, 1
  // for a wrong state and 2 for an exception.
  const int result = AsUserWithoutWriteAccess([this] {
    try {
      const auto db = Open();
      return db->FIsReadOnly && db->NTotalPhysical() == 5 ? 0 : 1;
    } catch (const Exception&) {
      return 2;
    }
  });
  // Write access comes back before anything is compared, since the open below must be able to
  // write and the scratch folder has to be removable afterwards.
  fs::permissions(d.Folder(), fs::perms::owner_all, fs::perm_options::add);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Files(), before);
  // This temporary is opened and closed with write access, and that closing produces the cache
  // files looked for next.
  EXPECT_FALSE(Open()->FIsReadOnly);
  // Closing with write access adds the address caches and index files, nothing else.
  auto after = Files();
  // Taking out the three expected names, each of which must be present, leaves a map that has to
  // equal the one from before. A further new file or a changed byte in an old one would show up in
  // that comparison.
  for (const char* cache : {"chem.adb", "chem.idx", "chem_1.adb"}) EXPECT_EQ(after.erase(cache), 1u) << cache;
  EXPECT_EQ(after, before);
}

// The message of the exception that Open raises; "" when none.
template <class E>
std::string Raised(const std::function<void()>& Action) {
  // Another exception type than E is not caught here and fails the test, so the type is checked
  // along with the text.
  try {
    Action();
  } catch (const E& e) {
    return e.Message();
  }
  return "";
}

TEST_F(OpenTest, TheOpenPasswordCountsTheCaseAndIsNeverEchoed) {
  WriteDefinition("Secret");
  const ScratchFolder logFolder;
  StoryInitialize(logFolder.Name("PSTORY.TXT"));
  // One answer with the wrong case and one open where no password is given. Both must end in the
  // same message, and nothing follows its colon, so the typed text does not show up there.
  typed = {AnsiString("secret"), std::nullopt};
  for (int attempt = 0; attempt < 2; ++attempt)
    EXPECT_EQ(Raised<EBadData>([this] { Open(); }), "Incorrect Open password: ");
  // The log is finished before it is read, so that everything the two attempts wrote can be
  // searched for the typed word.
  StoryFinalize();
  EXPECT_EQ(ScratchFolder::Read(logFolder.Name("PSTORY.TXT")).find("secret"), std::string::npos);
  // Two opens make two prompts: a wrong password ends the open and is not asked for again within
  // it.
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_EQ(
      prompts[0],
      "Warning! The database chem has restricted access for Open operation. Please define Open password");
  EXPECT_TRUE(boxes->Requests().empty());
  typed = {AnsiString("Secret")};
  EXPECT_FALSE(Open()->FIsHidden);
  // The same password now opens the database hidden. TearDown switches the flag off again for the
  // tests that follow.
  SetAutomationOpen(true);
  typed = {AnsiString("Secret")};
  EXPECT_TRUE(Open()->FIsHidden);
}

TEST_F(OpenTest, ADefinitionOnlyOpenAsksUntilTheDatabaseWasUnlockedInThisRun) {
  WriteDefinition("Secret");
  // No answer has been queued, so the open is refused after one prompt. This must come before the
  // full open below, which unlocks the database for the rest of the run.
  EXPECT_EQ(Raised<EBadData>([this] { Open("", true); }), "Incorrect Open password: ");
  EXPECT_EQ(prompts.size(), 1u);
  typed = {AnsiString("Secret")};
  EXPECT_EQ(Open()->FDBContent->Count(), 6);
  const auto onlyContent = Open("", true);
  // The number of prompts is still that of the full open, so the definition-only open did not ask
  // this time.
  EXPECT_EQ(prompts.size(), 2u);
  EXPECT_NE(onlyContent->FOneEntry, nullptr);
  EXPECT_EQ(onlyContent->FFileList[0]->Count(), 0);  // no data file was scanned
  typed = {AnsiString("Secret")};
  Open();  // a full open asks every time
  EXPECT_EQ(prompts.size(), 3u);
}

// The members are functions because the folder of the test database is known only when the fixture
// has been built, while the cases are set up before that.
struct FailureCase {
  const char* name;
  std::function<void(TTestDatabase&)> prepare;
  std::function<AnsiString(TTestDatabase&)> fileName;
  std::function<std::string(TTestDatabase&)> message;
  bool logged;  // "entry scanning - " and the message in the history log
};

class FailureTest : public OpenTest, public testing::WithParamInterface<FailureCase> {};

// A refused open raises the engine's error, changes no file of the database and frees what it
// built (AddressSanitizer and LeakSanitizer check the last in CI).
TEST_P(FailureTest, RaisesAndChangesNoFile) {
  const FailureCase& c = GetParam();
  WriteDefinition();
  d.WriteFile(0, 0, 1, 5);
  d.WriteFile(1, 0, 1, 5);
  // The preparation belongs to the state before the open, so it must run before the snapshot. The
  // damaged definition, for example, has to be there unchanged afterwards.
  c.prepare(d);
  const auto before = Files();
  const ScratchFolder logFolder;
  StoryInitialize(logFolder.Name("PSTORY.TXT"));
  EngineWindows().HasMainWindow = [] { return true; };
  // Stands in for a user who has already pressed Cancel: the first time the scan asks, it is told
  // to stop.
  struct TCancelled : TEngineProgress {
    bool IsCancelled() const override { return true; }
    void Hide() override {}
  };
  // The case is chosen by its name. Renaming it in the list below without changing this line would
  // let the scan run to its end, and no exception would come.
  const bool cancel = std::string(c.name) == "ScanCancelled";
  EngineWindows().ShowProgress = [cancel](TObject*, const AnsiString&, const AnsiString&) {
    return cancel ? std::make_unique<TCancelled>() : std::unique_ptr<TEngineProgress>();
  };
  const std::string message =
      Raised<EBadData>([&] { TDBManager db(nullptr, nullptr, c.fileName(d), nullptr, "", false, false); });
  StoryFinalize();
  EXPECT_EQ(message, c.message(d));
  const std::string log = ScratchFolder::Read(logFolder.Name("PSTORY.TXT"));
  // Both sides are truth values, so the check works in two directions: a scanning error must be in
  // the log, and an error raised before the scan must not be there under this heading.
  EXPECT_EQ(log.find("entry scanning - " + message) != std::string::npos, c.logged) << log;
  EXPECT_EQ(Files(), before);
}

// A socket under the name of a data file exists but cannot be opened, whoever runs the test.
void BindSocket(const std::string& Path) {
  // Permission bits would not stop root from opening a file. Opening a socket by its path fails
  // for root too, and the entry stays in the folder after close because nothing unlinks it.
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path field of a Unix socket address is short, and snprintf would cut a longer path without
  // an error. The socket would then be bound under another name than the one the test expects.
  ASSERT_LT(Path.size(), sizeof address.sun_path);
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", Path.c_str());
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(s);
}

// The two defaults for the case list: open the test database by its own base name, and change
// nothing beforehand.
const auto kOwnName = [](TTestDatabase& x) -> AnsiString { return x.db.BaseName(); };
const auto kNothing = [](TTestDatabase&) {};

// The first two cases fail on the name or the definition, before the scan begins, and are
// therefore not logged as scanning errors. The other two fail during the scan. The blocked file is
// the second one of the main table, next to a good first file.
INSTANTIATE_TEST_SUITE_P(
    Failures, FailureTest,
    testing::Values(
        FailureCase{"EmptyName", kNothing, [](TTestDatabase& x) -> AnsiString { return x.Folder() + "/  "; },
                    [](TTestDatabase&) { return std::string("Empty database name is not accepted"); }, false},
        FailureCase{"UnreadableDefinition",
                    [](TTestDatabase& x) { WriteBytes(x.db.BaseName() + ".zov", "not a definition"); },
                    kOwnName, [](TTestDatabase&) { return std::string("Can not open database"); }, false},
        FailureCase{"ScanCancelled", kNothing, kOwnName,
                    [](TTestDatabase&) { return std::string("Terminated by user"); }, true},
        FailureCase{"DataFileWillNotOpen", [](TTestDatabase& x) { BindSocket(x.Path(0, 1)); }, kOwnName,
                    [](TTestDatabase& x) {
                      return "Can not open existed file - " + x.Path(0, 1) + ". Share violation?";
                    },
                    true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(OpenTest, FieldNamesCarryTheTypeAndTheArraySize) {
  const auto spectrum = Field("Spectrum", ftv::Real, 9);
  d.db.FDBContent->Add(spectrum.get());
  WriteDefinition();
  TStringList names;
  // An entry left from earlier use. The count of 7 is made up of the six fields of the definition
  // and Spectrum, so the list must have been emptied first.
  names.Add("stale");
  Open()->GetFieldNames(names);
  ASSERT_EQ(names.Count(), 7);
  const int32_t at = names.IndexOf("Spectrum");
  ASSERT_GE(at, 0);
  // The array size stands above the lower 16 bits and the type within them: 9 * 65536 + 3 =
  // 589827. A field without an array size shows the bare type, as Count does below.
  EXPECT_EQ(ObjToInt(names.Objects(at)), 9 * 65536 + 3);
  EXPECT_EQ(names.Strings(kCountField), "Count");
  EXPECT_EQ(ObjToInt(names.Objects(kCountField)), 5);
}

TEST_F(OpenTest, EquationsAreCompiledAtOpen) {
  const auto twice = Field("Twice", ftv::Calculated);
  twice->Equation = "Count*2";
  const auto curve = Field("Curve", ftv::Function);
  // A function field keeps five parts in one text: the two axis names, the start and the end of
  // the range, and then the formula. The first four are closed by a line end.
  curve->Equation = "x\r\ny\r\n0\r\n10\r\nCount+1";
  const auto cut = Field("Cut", ftv::Function);
  // Two parts only, and the second has no line end after it. Opening must cope with such a text
  // instead of refusing the database.
  cut->Equation = "a\r\nb";
  for (const auto* f : {twice.get(), curve.get(), cut.get()}) d.db.FDBContent->Add(f);
  WriteDefinition();
  const auto db = Open();
  const TFullDBContent& fields = *db->FDBContent;
  EXPECT_EQ(fields.GetItem(5)->SimpleEquation, "@@##[4]*2");
  const TSingleBase& function = *fields.GetItem(6);
  EXPECT_EQ(function.ColomnDescription[0], "x");
  EXPECT_EQ(function.ColomnDescription[1], "y");
  EXPECT_EQ(function.FXFunctionStart, "0");
  EXPECT_EQ(function.FXFunctionEnd, "10");
  EXPECT_EQ(function.SimpleEquation, "@@##[4]+1");
  const TSingleBase& incomplete = *fields.GetItem(7);
  EXPECT_EQ(incomplete.ColomnDescription[0], "a");
  EXPECT_EQ(incomplete.ColomnDescription[1], "");  // the line without its end is not taken
  EXPECT_EQ(incomplete.SimpleEquation, "");
}

TEST_F(OpenTest, InitializeIDFieldCollectsTheKeysOfEveryDataFile) {
  WriteDefinition();
  for (int32_t n = 0; n < 3; ++n) {
    d.WriteFile(0, n, 100 * n + 1, 100);
    d.WriteFile(1, n, 100 * n + 1, 100);
  }
  const auto db = Open();
  EXPECT_TRUE(db->InitializeIDField(kNameField));
  ASSERT_NE(db->FIDStringStore, nullptr);
  ASSERT_EQ(db->FIDStringStore->Count(), 300);
  // The string store counts from 0, so 299 is the last of 300 keys. 300 % 7 is 6, which gives
  // "record 300------". Sorted as text, a key such as "record 99-" would come after it, so the
  // keys are not in text order.
  EXPECT_EQ(db->FIDStringStore->Strings(299), "record 300" + std::string(300 % 7, '-'));
  EXPECT_TRUE(db->InitializeIDField(kCountField));
  // A change of the key field drops the store of the old type, so string and integer keys do not
  // exist side by side.
  EXPECT_EQ(db->FIDStringStore, nullptr);
  ASSERT_EQ(db->FIDStore->MaxIndex(), 300u);
  int32_t key = 0;
  db->FIDStore->GetItem(201, &key);
  EXPECT_EQ(key, 201);
  // -1 switches the key off: it succeeds, releases the store and leaves no field selected.
  EXPECT_TRUE(db->InitializeIDField(-1));
  EXPECT_EQ(db->FIDStore, nullptr);
  EXPECT_EQ(db->FIDFieldNumber, -1);
}

TEST_F(OpenTest, ClosingRewritesTheDefinitionOnlyWhenASelectedNameChanged) {
  WriteDefinition();
  const std::string written = ReadBytes(d.db.BaseName() + ".zov");
  // Opened and closed at once. Without the change flag the definition must stay the same byte for
  // byte.
  Open();
  EXPECT_EQ(ReadBytes(d.db.BaseName() + ".zov"), written);
  {
    const auto db = Open();
    // The name is written when the block ends and the database closes. The flag on the next line
    // marks the selection as changed.
    db->FSelectedTable = "Wide";
    db->FIsFormSelectionChanged = true;
  }
  EXPECT_NE(ReadBytes(d.db.BaseName() + ".zov"), written);
  EXPECT_EQ(Open()->FSelectedTable, "Wide");
}

TEST_F(OpenTest, TheOnePassCacheBuildRunsOncePerDatabaseAndRun) {
  WriteDefinition();
  fs::remove(d.db.BaseName() + "_1.dbp");  // no sub-table
  d.WriteFile(0, 0, 1, 5);
  std::vector<AnsiString> built, reopened, captions;
  bool complete = false;
  // The hook keeps a reference to complete, so setting that variable later changes the outcome of
  // the next build without installing a new hook. The first build reports false, which means it
  // was not finished.
  SetBuildAddressCacheHook([&](const AnsiString& FileName, TEngineCountWindow*) {
    built.push_back(FileName);
    return complete;
  });
  SetReopenDatabaseHook([&](const AnsiString& FileName) { reopened.push_back(FileName); });
  EngineWindows().ShowCount = [&](TObject*, const AnsiString& Caption) {
    captions.push_back(Caption);
    // No window is handed out, so the build has to manage without a counter.
    return std::unique_ptr<TEngineCountWindow>();
  };
  std::vector<bool> enabled;
  EngineWindows().EnableMainWindow = [&](bool Enabled) { enabled.push_back(Enabled); };
  const std::string text = "Cancel \"chem\" database indexing-cannot open";
  EXPECT_EQ(Raised<EInOutError>([this] { Open(); }), text);
  ASSERT_EQ(boxes->Requests().size(), 1u);
  EXPECT_EQ(boxes->Requests()[0].Text, text);
  EXPECT_TRUE(boxes->Requests()[0].Buttons.Contains(mbClose));
  EXPECT_EQ(captions, std::vector<AnsiString>{"Indexing"});
  // The main window is disabled for the build and enabled again although the build failed. Without
  // the second call the user would be left with a locked program.
  EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
  // The request to reopen belongs to a finished build, so after the cancelled one nothing may have
  // been reported.
  EXPECT_TRUE(reopened.empty());

  TTestDatabase other;  // a database of its own: the bound is per database
  other.db.FDBFormContent = std::make_unique<TFullFormContent>();
  other.db.FDBTableContent = std::make_unique<TFullTableContent>();
  other.db.FDBPrintFormContent = std::make_unique<TNamedForms>();
  ASSERT_TRUE(other.db.SaveDBFile("", 11));
  fs::remove(other.db.BaseName() + "_1.dbp");
  other.WriteFile(0, 0, 1, 2);  // an empty database needs no cache and is never built
  // From here on the hook reports a finished build. The constructor then raises nothing, and the
  // reopen hook receives the base name of the database.
  complete = true;
  EXPECT_EQ(Raised<EInOutError>(
                [&] { TDBManager db(nullptr, nullptr, other.db.BaseName(), nullptr, "", false, false); }),
            "");
  EXPECT_EQ(reopened, std::vector<AnsiString>{other.db.BaseName()});
  // The repeated open does not build again, also when the cache is rejected again: it scans.
  EXPECT_EQ(Open()->NTotalPhysical(), 5);
  TDBManager again(nullptr, nullptr, other.db.BaseName(), nullptr, "", false, false);
  // Four opens without a key field make two builds, one for each database. The cancelled build
  // counts as well: the second open of the first database scans its 5 records and does not try
  // again.
  EXPECT_EQ(built.size(), 2u);
  // With a key field the cache is never built.
  TTestDatabase keyed;
  keyed.db.FDBFormContent = std::make_unique<TFullFormContent>();
  keyed.db.FDBTableContent = std::make_unique<TFullTableContent>();
  keyed.db.FDBPrintFormContent = std::make_unique<TNamedForms>();
  ASSERT_TRUE(keyed.db.SaveDBFile("", 11));
  fs::remove(keyed.db.BaseName() + "_1.dbp");
  TDBManager withKey(nullptr, nullptr, keyed.db.BaseName(), nullptr, "Count", false, false);
  EXPECT_EQ(built.size(), 2u);
}

// What a new user does: create a database with a structure, a text line and an integer, close it,
// open it again and find everything as it was left.
TEST_F(OpenTest, ANewDatabaseComesBackAsItWasLeft) {
  const auto name = Field("Name", ftv::ANSIString);
  const auto amount = Field("Amount", ftv::Integer);
  TList fields;
  fields.Add(name.get());
  fields.Add(amount.get());
  const AnsiString base = d.Folder() + "/catalogue";
  {
    auto db = OpenOrCreateDatabase(nullptr, nullptr, base, "", true, false, &fields);
    ASSERT_NE(db, nullptr);
    // Nothing exists under this name yet, so the question about overwriting must not appear.
    EXPECT_TRUE(boxes->Requests().empty());
    // The selections are saved when the block closes the database, and the flag set after them is
    // needed for that. The second open below then has to read them from the file.
    db->FSelectedForm = "Default";
    db->FSelectedTable = "Default";
    db->FSelectedPrintForm = "Default_Table";
    db->FIsFormSelectionChanged = true;
  }
  const auto db = OpenOrCreateDatabase(nullptr, nullptr, base + ".zov", "", false, false, nullptr);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->DatabaseName(), "catalogue");
  TStringList names;
  db->GetFieldNames(names);
  // The three built-in fields and the two added ones. The new fields keep the order in which they
  // were put into the list, from index 3 on.
  ASSERT_EQ(names.Count(), 5);
  EXPECT_EQ(ObjToInt(names.Objects(0)), ftv::Structure);
  EXPECT_EQ(names.Strings(3), "Name");
  EXPECT_EQ(ObjToInt(names.Objects(3)), ftv::ANSIString);
  EXPECT_EQ(names.Strings(4), "Amount");
  EXPECT_EQ(ObjToInt(names.Objects(4)), ftv::Integer);
  EXPECT_EQ(db->FDBFormContent->GetItem(0)->FormName(), "Default");
  EXPECT_EQ(db->FDBTableContent->GetItem(0)->TableName(), "Default");
  EXPECT_EQ(db->FDBPrintFormContent->Count(), 2);
  EXPECT_EQ(db->FSelectedForm, "Default");
  EXPECT_EQ(db->FSelectedTable, "Default");
  EXPECT_EQ(db->FSelectedPrintForm, "Default_Table");
  EXPECT_EQ(db->FCurrentDataVersion, 11);
  EXPECT_FALSE(db->FIsReadOnly);
  EXPECT_FALSE(db->FIsLoadState);
  EXPECT_EQ(db->NTotalPhysical(), 0);
  // Record numbers start at 1, so even the first one cannot be read from an empty database. The
  // result is false, not an exception.
  EXPECT_FALSE(db->ReadEntry(1));
}

}  // namespace
