// The application automation object as a plug-in drives it: the test plug-in, found by the started
// program's plug-in scan, runs from its Tools menu entry, gets the object from the running
// program's getZarnObject and carries out the calls the test hands it. Members answer by name in
// any letter case and by dispatch identifier alike; every failure reaches the plug-in as
// EOleSysError with a text while the program goes on; document objects never outlive their
// windows' data. A screenshot shows the two databases the plug-in made and opened.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/tests/automationprogram.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/metapaintbox.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/dispatch.h"
#include "platform/rtl/process.h"
#include "platform/rtl/stringsdispatch.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "shell/ui/mainform.h"
#include "shell/ui/zarnapp.h"

namespace {

using gui_test::ProcessEvents;

using namespace automation_program;

// The started program with the automation plug-in, and the reads these tests make beside its calls.
class AutomationProgramTest : public automation_program::AutomationProgramTest {
 protected:
  TAutomationCall RunOne(TAutomationCall Call) {
    std::vector<TAutomationCall> done = Run({std::move(Call)});
    return done.empty() ? TAutomationCall{} : done[0];
  }
  static std::shared_ptr<IDispatch> Object(const Variant& V) { return VarDispatch(V); }
  // A property read as clients make it.
  static Variant Read(const Variant& Object_, const AnsiString& Name, std::vector<Variant> Args = {}) {
    std::shared_ptr<IDispatch> d = Object(Object_);
    return d ? DispatchByName(*d, Name, Get, Args) : Variant();
  }
  static int32_t FieldCount(const Variant& Doc) {
    return Object(Doc) ? Read(Doc, "DataFieldCount").AsInteger() : -1;
  }
};

TEST_F(AutomationProgramTest, EveryMemberAnswersAlikeByNameAndByDispatchIdentifier) {
  // Writes first (each by name, then by identifier, with the same value), then every read.
  struct TMember {
    const char* Name;
    TDispID DispID;
    std::vector<Variant> Written;  // a property write with this value before the read
  };
  const std::vector<TMember> members = {
      {"Left", 203, {Variant(int32_t{40})}},
      {"Top", 204, {Variant(int32_t{30})}},
      {"Width", 205, {Variant(int32_t{900})}},
      {"Height", 206, {Variant(int32_t{700})}},
      {"Caption", 208, {Variant(AnsiString("Zarn driven"))}},
      {"StatusBar", 213, {Variant(AnsiString("Working for a plug-in"))}},
      {"Cursor", 221, {Variant(int32_t{-11})}},
      {"CanRunMetaThread", 225, {Variant(false)}},
      {"Visible", 215, {Variant(true)}},
      {"Count", 201, {}},
      {"ActiveDocument", 207, {}},
      {"DefaultFilePath", 209, {}},
      {"FullName", 210, {}},
      {"Name", 211, {}},
      {"Path", 212, {}},
      {"ActiveDocumentName", 222, {}},
      {"InitializationDone", 223, {}},
      {"ProgID", 224, {}},
      {"WinHandle", 231, {}},
  };
  std::vector<TAutomationCall> calls;
  for (const TMember& m : members)
    if (!m.Written.empty()) {
      calls.push_back(ByName(m.Name, Put, m.Written));
      calls.push_back(ById(m.DispID, Put, m.Written));
    }
  for (const TMember& m : members) {
    calls.push_back(ByName(m.Name));
    calls.push_back(ById(m.DispID));
  }
  // Names are found in any ASCII letter case; a plain property read works too.
  calls.push_back(ByName("cOUNT"));
  calls.push_back(ByName("COUNT", DISPATCH_PROPERTYGET));
  const std::vector<TAutomationCall> done = Run(calls);
  ASSERT_EQ(done.size(), calls.size());
  for (const TAutomationCall& call : done) EXPECT_EQ(call.Error, "") << call.Name << call.DispID;
  size_t reads = 0;
  while (reads < done.size() && done[reads].Flags == Put) ++reads;
  std::map<std::string, std::string> answers;
  for (size_t i = reads; i + 1 < done.size() - 1; i += 2) {
    SCOPED_TRACE(done[i].Name);
    EXPECT_EQ(Text(done[i].Result), Text(done[i + 1].Result));
    answers[done[i].Name] = Text(done[i].Result);
  }
  EXPECT_EQ(answers["Left"], "40");
  EXPECT_EQ(answers["Width"], "900");
  EXPECT_EQ(answers["Caption"], "Zarn driven");
  EXPECT_EQ(answers["StatusBar"], "Working for a plug-in");
  EXPECT_EQ(answers["Cursor"], "-11");
  EXPECT_EQ(answers["CanRunMetaThread"], "False");
  EXPECT_EQ(answers["Visible"], "True");
  EXPECT_EQ(answers["Count"], "0");
  EXPECT_EQ(answers["ActiveDocument"], "<empty>");
  EXPECT_EQ(answers["Name"], "Zarn");
  EXPECT_EQ(answers["InitializationDone"], "True");
  EXPECT_EQ(answers["ActiveDocumentName"], "");
  EXPECT_EQ(answers["WinHandle"], std::to_string(MainZarnForm->Handle()));
  EXPECT_EQ(answers["ProgID"].size(), 38u);
  EXPECT_EQ(answers["Path"].back(), '/');
  EXPECT_EQ(Text(done[done.size() - 2].Result), "0");
  EXPECT_EQ(Text(done.back().Result), "0");
  // Texts come back as 16-bit strings.
  EXPECT_EQ(done[reads + 2 * 11].Result.VType(), varOleStr);
  EXPECT_EQ(MainZarnForm->Caption(), "Zarn driven");
  EXPECT_EQ(MainZarnForm->Left(), 40);
  EXPECT_FALSE(CanRunMetaThread());
  SetCanRunMetaThread(true);
  Screen->SetCursor(crDefault);
}

TEST_F(AutomationProgramTest, FailuresReachThePluginAsErrorsWithTextsAndTheProgramGoesOn) {
  const std::vector<TAutomationCall> done = Run({
      ByName("NoSuchMember"),
      ById(9999),
      ById(201, Put, {Variant(int32_t{3})}),                  // Count cannot be written
      ByName("Document"),                                     // its index is missing
      ByName("Document", Get, {Variant(AnsiString("abc"))}),  // not an I4
      ByName("PerformOperation", Method,
             {Variant(int32_t{1}), Variant(AnsiString()), Variant(AnsiString()), Variant(int32_t{0}),
              Variant(int32_t{0}), Variant(int32_t{0})}),  // built with the batch operations
      ByName("Count"),
  });
  ASSERT_EQ(done.size(), 7u);
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(done[i].Error.rfind("EOleSysError: ", 0), 0u) << done[i].Error;
    EXPECT_GT(done[i].Error.size(), std::string("EOleSysError: ").size());
  }
  EXPECT_NE(done[4].Error.find("parameter 1"), std::string::npos) << done[4].Error;
  EXPECT_NE(done[5].Error.find("Member not available"), std::string::npos);
  EXPECT_EQ(done[6].Error, "");
  EXPECT_EQ(Text(done[6].Result), "0");
}

// An object a test makes, to see that getZarnObject releases what the variant held.
struct TReleased : IUnknown {
  bool* Gone;
  explicit TReleased(bool* G) : Gone(G) {}
  ~TReleased() override { *Gone = true; }
};

TEST_F(AutomationProgramTest, EachGetZarnObjectCallGivesANewObjectAndReleasesWhatTheVariantHeld) {
  using TGetZarnObject = void (*)(void*);
  auto get = reinterpret_cast<TGetZarnObject>(::dlsym(RTLD_DEFAULT, "getZarnObject"));
  ASSERT_NE(get, nullptr);
  bool gone = false;
  Variant first(std::shared_ptr<IUnknown>(std::make_shared<TReleased>(&gone)));
  get(&first);
  EXPECT_TRUE(gone);
  Variant second;
  get(&second);
  ASSERT_TRUE(Object(first) && Object(second));
  EXPECT_NE(Object(first), Object(second));
  auto* other = new TForm(MainZarnForm);
  other->SetFormStyle(fsMDIChild);
  EXPECT_EQ(MainZarnForm->MDIChildCount(), 1);
  EXPECT_EQ(Read(first, "Count").AsInteger(), 1);
  EXPECT_EQ(Read(second, "Count").AsInteger(), 1);
  // The child window is not a document window: no object at its position, none outside the list.
  EXPECT_TRUE(Read(first, "Document", {Variant(int32_t{0})}).IsEmpty());
  EXPECT_TRUE(Read(first, "Document", {Variant(int32_t{1})}).IsEmpty());
  EXPECT_TRUE(Read(first, "ActiveDocument").IsEmpty());
}

TEST_F(AutomationProgramTest, DocumentsAreFoundOpenedAndMadeForThePlugin) {
  const AnsiString first = MakeFixtureDatabase(folder.Path(), "first", 3);
  const AnsiString second = MakeFixtureDatabase(folder.Path(), "second", 2);
  const AnsiString made = folder.Name("made");
  // The field array of lower bound 1: the fields get the identifiers 5, 6 and 7.
  Variant fields = VarArrayCreate({1, 3}, varVariant);
  const char* names[] = {"Melting point", "Supplier", "Spectrum"};
  const int32_t types[] = {ftv::Real, ftv::ANSIString, ftv::Real};
  for (int32_t p = 1; p <= 3; ++p) {
    Variant field = VarArrayCreate({0, 4}, varVariant);
    VarArrayPut(field, Variant(AnsiString(names[p - 1])), {0});
    VarArrayPut(field, Variant(types[p - 1]), {1});
    VarArrayPut(field, Variant(int32_t{p == 3 ? 4 : 0}), {2});
    VarArrayPut(field, Variant(p == 3), {3});
    VarArrayPut(field, Variant(p == 3), {4});
    VarArrayPut(fields, field, {p});
  }
  Script->KeepObject = true;
  const std::vector<TAutomationCall> done = Run({
      ByName("OpenDocument", Method, {Variant(AnsiString()), Variant(AnsiString())}),
      ByName("NewDocumentFields", Method, {Variant(made), fields}),
      ByName("OpenDocument", Method, {Variant(first + ".zov"), Variant(AnsiString())}),
      ByName("OpenDocument", Method, {Variant(first), Variant(AnsiString())}),
      ByName("Count"),
      ByName("Document", Get, {Variant(int32_t{0})}),
      ByName("Document", Get, {Variant(int32_t{2})}),
      ByName("Document", Get, {Variant(int32_t{-1})}),
      ByName("ActiveDocumentName"),
  });
  ASSERT_EQ(done.size(), 9u);
  for (const TAutomationCall& call : done) EXPECT_EQ(call.Error, "") << call.Name;
  EXPECT_TRUE(done[0].Result.IsEmpty());
  ASSERT_FALSE(done[1].Result.IsEmpty());
  ASSERT_FALSE(done[2].Result.IsEmpty());
  // An open database without a key field gives the same object every time.
  EXPECT_EQ(Object(done[2].Result), Object(done[3].Result));
  EXPECT_EQ(Text(done[4].Result), "2");
  EXPECT_FALSE(done[5].Result.IsEmpty());
  EXPECT_TRUE(done[6].Result.IsEmpty());
  EXPECT_TRUE(done[7].Result.IsEmpty());
  EXPECT_EQ(Text(done[8].Result), first + ".zov");
  TMDIChild* madeWindow = MainZarnForm->FindOpenDatabase(made);
  ASSERT_NE(madeWindow, nullptr);
  EXPECT_TRUE(madeWindow->FromAutomation());
  EXPECT_NE(madeWindow->FApplicationObject, nullptr);
  const TFullDBContent& content = *madeWindow->Manager()->FDBContent;
  ASSERT_EQ(content.Count(), 6);
  for (int32_t i = 3; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(content.GetItem(i)->ThisID, i + 2);
    EXPECT_EQ(content.GetItem(i)->FieldName, names[i - 3]);
  }
  EXPECT_EQ(content.GetItem(5)->TypeFlag, 0x03);
  EXPECT_EQ(content.GetItem(5)->ArraySize, 4);
  EXPECT_EQ(FieldCount(done[1].Result), 6);
  EXPECT_EQ(Read(done[1].Result, "DataFieldName", {Variant(int32_t{4})}).AsString(), "Supplier");
  // With another key field the open window is passed over: the database opens again for it.
  const TAutomationCall keyed =
      RunOne(ByName("OpenDocument", Method, {Variant(second), Variant(AnsiString("Index"))}));
  EXPECT_EQ(keyed.Error, "");
  EXPECT_FALSE(keyed.Result.IsEmpty());
  EXPECT_EQ(MainZarnForm->MDIChildCount(), 3);
  MainZarnForm->SetTileMode(tbVertical);
  MainZarnForm->Tile();
  ProcessEvents();
  Shot("automation_two_databases.png");
}

TEST_F(AutomationProgramTest, DefaultFilePathKeepsTheFolderOfTheFileWritten) {
  const AnsiString folderPath = folder.Path();
  const std::vector<TAutomationCall> done = Run({
      ByName("DefaultFilePath", Put, {Variant(AnsiToWide(folderPath + "/data.zov"))}),
      ByName("DefaultFilePath"),
  });
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(done[0].Error, "");
  EXPECT_EQ(done[1].Result.AsString(), folderPath + "/");
}

// Windows opened and closed between the calls: objects held meanwhile answer as closed databases
// and the lists never hand out an object of a window that is gone.
TEST_F(AutomationProgramTest, WindowsClosedBetweenCallsLeaveNoDanglingObject) {
  const AnsiString first = MakeFixtureDatabase(folder.Path(), "first", 2);
  const AnsiString second = MakeFixtureDatabase(folder.Path(), "second", 2);
  struct TStep {
    const char* What;
    std::function<void()> Do;
    int32_t Count;
    bool DocumentZero, Active;
  };
  Variant held;
  auto open = [this, &held](const AnsiString& Name) {
    held = RunOne(ByName("OpenDocument", Method, {Variant(Name), Variant(AnsiString())})).Result;
  };
  auto close = [](const AnsiString& Name) {
    TMDIChild* child = MainZarnForm->FindOpenDatabase(Name);
    ASSERT_NE(child, nullptr);
    child->Close();
    ProcessEvents();
  };
  const std::vector<TStep> steps = {
      {"open first", [&] { open(first); }, 1, true, true},
      {"open second", [&] { open(second); }, 2, true, true},
      {"close second", [&] { close(second); }, 1, true, true},
      {"close first", [&] { close(first); }, 0, false, false},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.What);
    step.Do();
    const std::vector<TAutomationCall> done =
        Run({ByName("Count"), ByName("Document", Get, {Variant(int32_t{0})}), ByName("ActiveDocument")});
    ASSERT_EQ(done.size(), 3u);
    EXPECT_EQ(Text(done[0].Result), std::to_string(step.Count));
    EXPECT_EQ(!done[1].Result.IsEmpty(), step.DocumentZero);
    EXPECT_EQ(!done[2].Result.IsEmpty(), step.Active);
    if (!done[1].Result.IsEmpty()) {
      EXPECT_EQ(FieldCount(done[1].Result), 5);
    }
  }
  // The object of the last closed window is still held: it answers as a closed database.
  EXPECT_EQ(FieldCount(held), 0);
}

// Open Babel's InChIKeys of the records of an SD file, in order.
std::vector<std::string> OpenBabelKeys(const AnsiString& SdFile) {
  TProcessOptions options;
  options.Program = "obabel";
  options.Arguments = {SdFile, "-oinchikey"};
  options.CaptureOutput = true;
  options.CaptureError = true;
  const TProcessResult result = RunProcess(options);
  EXPECT_EQ(result.ExitCode, 0) << result.Error;
  std::vector<std::string> keys;
  std::istringstream in(result.Output);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) keys.push_back(line.substr(0, line.find_first_of(" \t\r")));
  return keys;
}

// A molfile of real structures against two databases, one of them open already: the identifiers
// of exactly the records whose structure has the molfile's InChIKey, as Open Babel computes the
// keys; a molfile that cannot be read gives false and nothing. Then moveUnique of two databases
// that open gives 0 and appends nothing, and 1 for a database that does not exist.
TEST_F(AutomationProgramTest, SingleStructureDoublesAndMoveUniqueOverOpenAndClosedDatabases) {
  const AnsiString first = MakeFixtureDatabase(folder.Path(), "first", 4, nullptr, true);
  const AnsiString second = MakeFixtureDatabase(folder.Path(), "second", 3, nullptr, true);
  ASSERT_NE(OpenFromFileMenu(second + ".zov"), nullptr);
  const AnsiString molfile = folder.Name("query.mol");
  std::ofstream(molfile.c_str()) << NCISampleRecord(2).Molfile;
  const AnsiString records = folder.Name("records.sdf");
  {
    std::ofstream sd(records.c_str());
    for (int32_t k = 1; k <= 4; ++k) sd << NCISampleRecord(k).Molfile << "\n$$$$\n";
  }
  const std::vector<std::string> keys = OpenBabelKeys(records);
  const std::vector<std::string> queryKey = OpenBabelKeys(molfile);
  ASSERT_EQ(keys.size(), 4u);
  ASSERT_EQ(queryKey.size(), 1u);
  std::multiset<std::string> expected;
  for (int32_t k = 1; k <= 4; ++k)
    if (keys[static_cast<size_t>(k - 1)] == queryKey[0]) {
      expected.insert(std::to_string(k));              // first: records 1 to 4
      if (k <= 3) expected.insert(std::to_string(k));  // second: records 1 to 3
    }
  ASSERT_FALSE(expected.empty());

  auto list = [](std::vector<AnsiString> Items) {
    auto strings = std::make_shared<TStringsDispatch>();
    strings->Items = std::move(Items);
    return Variant::FromDispatch(strings);
  };
  auto found = std::make_shared<TStringsDispatch>();
  auto unread = std::make_shared<TStringsDispatch>();
  auto ids1 = std::make_shared<TStringsDispatch>();
  auto ids2 = std::make_shared<TStringsDispatch>();
  const std::vector<TAutomationCall> done = Run({
      ByName("getSingleStructDouble", Method,
             {Variant(molfile), Variant(AnsiString("Index")), list({first, second}),
              Variant::FromDispatch(found)}),
      ByName("getSingleStructDouble", Method,
             {Variant(folder.Name("missing.mol")), Variant(AnsiString("Index")), list({first, second}),
              Variant::FromDispatch(unread)}),
      ByName("moveUnique", Method,
             {Variant(first), Variant(second), Variant(AnsiString("Index")), Variant(AnsiString("Index")),
              Variant::FromDispatch(ids1), Variant::FromDispatch(ids2)}),
      ById(230, Method,
           {Variant(first), Variant(folder.Name("nothing")), Variant(AnsiString("Index")),
            Variant(AnsiString("Index")), Variant(), Variant()}),
  });
  ASSERT_EQ(done.size(), 4u);
  for (const TAutomationCall& call : done) EXPECT_EQ(call.Error, "") << call.Name << call.DispID;
  EXPECT_EQ(Text(done[0].Result), "True");
  EXPECT_EQ(std::multiset<std::string>(found->Items.begin(), found->Items.end()), expected);
  EXPECT_EQ(Text(done[1].Result), "False");
  EXPECT_TRUE(unread->Items.empty());
  EXPECT_EQ(Text(done[2].Result), "0");
  EXPECT_TRUE(ids1->Items.empty() && ids2->Items.empty());
  EXPECT_EQ(Text(done[3].Result), "1");
  // Both databases were used in their one window each.
  EXPECT_EQ(MainZarnForm->MDIChildCount(), 2);
}

}  // namespace
