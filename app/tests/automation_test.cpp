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
#include "docwindow/ui/zarndoc.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/metapaintbox.h"
#include "platform/gui/helpservice.h"
#include "platform/gui/menus.h"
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
#include "transfer/sdfthread.h"
#include "transfer/ui/exportcommands.h"

namespace {

using gui_test::ProcessEvents;

using namespace automation_program;

// The started program with the automation plug-in, and the reads these tests make beside its calls.
class AutomationProgramTest : public automation_program::AutomationProgramTest {
 protected:
  void SetUp() override {
    // The program's dialogs: the password prompt, the field dialog of a new database.
    RegisterProgramServices();
    automation_program::AutomationProgramTest::SetUp();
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
  EXPECT_EQ(answers["Top"], "30");
  EXPECT_EQ(answers["Width"], "900");
  EXPECT_EQ(answers["Height"], "700");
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
      ByName("Count"),
  });
  ASSERT_EQ(done.size(), 6u);
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(done[i].Error.rfind("EOleSysError: ", 0), 0u) << done[i].Error;
    EXPECT_GT(done[i].Error.size(), std::string("EOleSysError: ").size());
  }
  EXPECT_NE(done[4].Error.find("parameter 1"), std::string::npos) << done[4].Error;
  EXPECT_EQ(done[5].Error, "");
  EXPECT_EQ(Text(done[5].Result), "0");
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

// The members that open, make and show documents, each by name and by dispatch identifier with
// the same arguments (new files apart, as each makes one): the same answers, the same help
// request.
TEST_F(AutomationProgramTest, DocumentMembersAnswerAlikeByNameAndByDispatchIdentifier) {
  const AnsiString open = MakeFixtureDatabase(folder.Path(), "open", 2);
  Variant fields = VarArrayCreate({0, 0}, varVariant);
  Variant field = VarArrayCreate({0, 4}, varVariant);
  for (int32_t i = 0; i < 5; ++i)
    VarArrayPut(field,
                i == 0   ? Variant(AnsiString("Supplier"))
                : i == 1 ? Variant(int32_t{ftv::ANSIString})
                         : Variant(int32_t{0}),
                {i});
  VarArrayPut(fields, field, {0});
  std::vector<THelpRequest> help;
  SetHelpRequestObserver([&help](const THelpRequest& Request) { help.push_back(Request); });
  // Each new database's field dialog is confirmed as it comes: the fields every database begins with.
  for (int i = 0; i < 2; ++i)
    gui_test::OnNextModal([](TForm* Dialog) { gui_test::ClickModalButton(Dialog, mrOk); });
  const std::vector<Variant> helpArgs = {Variant(folder.Name("guide.hlp")), Variant(AnsiString("unused")),
                                         Variant(int32_t{42})};
  Script->KeepObject = true;
  const std::vector<TAutomationCall> done = Run({
      ByName("OpenDocument", Method, {Variant(open + ".zov"), Variant(AnsiString())}),
      ById(218, Method, {Variant(open + ".zov"), Variant(AnsiString())}),
      ByName("Document", Get, {Variant(int32_t{0})}),
      ById(202, Get, {Variant(int32_t{0})}),
      ByName("NewDocumentFields", Method, {Variant(folder.Name("fieldsbyname")), fields}),
      ById(226, Method, {Variant(folder.Name("fieldsbyid")), fields}),
      ByName("NewDocument", Method, {Variant(folder.Name("newbyname"))}),
      ById(219, Method, {Variant(folder.Name("newbyid"))}),
      // A database that is open already gives no new window: nothing.
      ByName("NewDocument", Method, {Variant(open + ".zov")}),
      ById(219, Method, {Variant(open + ".zov")}),
      ByName("Help", Method, helpArgs),
      ById(216, Method, helpArgs),
      ById(209, Put, {Variant(folder.Name("data.zov"))}),
      ById(209),
  });
  SetHelpRequestObserver(nullptr);
  ASSERT_EQ(done.size(), 14u);
  for (const TAutomationCall& call : done) EXPECT_EQ(call.Error, "") << call.Name << call.DispID;
  ASSERT_NE(Object(done[0].Result), nullptr);
  EXPECT_EQ(Object(done[0].Result), Object(done[1].Result));
  EXPECT_EQ(Object(done[2].Result), Object(done[3].Result));
  for (size_t i : {4, 5}) EXPECT_EQ(FieldCount(done[i].Result), 4) << i;
  EXPECT_EQ(Read(done[5].Result, "DataFieldName", {Variant(int32_t{3})}).AsString(), "Supplier");
  for (size_t i : {6, 7}) EXPECT_EQ(FieldCount(done[i].Result), 3) << i;
  EXPECT_NE(Object(done[6].Result), Object(done[7].Result));
  EXPECT_TRUE(done[8].Result.IsEmpty());
  EXPECT_TRUE(done[9].Result.IsEmpty());
  for (const char* name : {"newbyname", "newbyid"}) {
    TMDIChild* made = MainZarnForm->FindOpenDatabase(folder.Name(name) + ".zov");
    ASSERT_NE(made, nullptr) << name;
    EXPECT_TRUE(made->FromAutomation());
    EXPECT_NE(made->FApplicationObject, nullptr);
  }
  EXPECT_EQ(MainZarnForm->MDIChildCount(), 5);
  ASSERT_EQ(help.size(), 2u);
  for (const THelpRequest& request : help) {
    EXPECT_EQ(request.HelpFile, folder.Name("guide.hlp"));
    EXPECT_EQ(request.Command, HELP_CONTEXT);
    EXPECT_EQ(request.Data, 42u);
  }
  // No page stands for the help file: the user is told, once for each call.
  std::vector<AnsiString> told;
  for (const TMessageBoxRequest& box : boxes->Requests()) told.push_back(box.Text);
  EXPECT_EQ(told, (std::vector<AnsiString>(2, "No help is installed for guide.hlp.")));
  EXPECT_EQ(done[13].Result.AsString(), folder.Path() + "/");
}

// Without an active child window the last child in the main window's order gives the object; the
// active database's name is then empty.
TEST_F(AutomationProgramTest, ActiveDocumentWithoutAnActiveChildIsTheLastChild) {
  TMDIChild* first = OpenFromFileMenu(MakeFixtureDatabase(folder.Path(), "first", 2) + ".zov");
  TMDIChild* second = OpenFromFileMenu(MakeFixtureDatabase(folder.Path(), "second", 2) + ".zov");
  ASSERT_TRUE(first && second);
  for (TMDIChild* child : {first, second}) child->SetVisible(false);
  ProcessEvents();
  ASSERT_EQ(MainZarnForm->ActiveMDIChild(), nullptr);
  auto* last = dynamic_cast<TMDIChild*>(MainZarnForm->MDIChildren(1));
  ASSERT_NE(last, nullptr);
  const std::vector<TAutomationCall> done =
      Run({ByName("ActiveDocument"), ById(207), ByName("ActiveDocumentName"), ByName("Count")});
  ASSERT_EQ(done.size(), 4u);
  EXPECT_EQ(Object(done[0].Result), Object(Variant::FromDispatch(last->OleObject())));
  EXPECT_EQ(Object(done[1].Result), Object(Variant::FromDispatch(last->OleObject())));
  EXPECT_EQ(Text(done[2].Result), "");
  EXPECT_EQ(Text(done[3].Result), "2");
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

// A molfile of real structures against two databases, one of them open already: the identifiers
// of exactly the records whose structure has the molfile's InChIKey, as Open Babel computes the
// keys from each database's SD export; a molfile that cannot be read gives false and nothing. Then moveUnique
// of two databases that open gives 0 and appends nothing, and 1 for a database that does not exist; each by
// name and by dispatch identifier alike. Last, a database whose export password is not given contributes
// nothing.
TEST_F(AutomationProgramTest, SingleStructureDoublesAndMoveUniqueOverOpenAndClosedDatabases) {
  const AnsiString first = MakeFixtureDatabase(folder.Path(), "first", 4, nullptr, true);
  const AnsiString second = MakeFixtureDatabase(folder.Path(), "second", 3, nullptr, true);
  ASSERT_NE(OpenFromFileMenu(second + ".zov"), nullptr);
  const AnsiString molfile = folder.Name("query.mol");
  std::ofstream(molfile.c_str()) << NCISampleRecord(2).Molfile;
  const std::vector<std::string> queryKey = OpenBabelKeys(molfile);
  ASSERT_EQ(queryKey.size(), 1u);

  auto list = [](std::vector<AnsiString> Items) {
    auto strings = std::make_shared<TStringsDispatch>();
    strings->Items = std::move(Items);
    return Variant::FromDispatch(strings);
  };
  auto found = std::make_shared<TStringsDispatch>();
  auto foundById = std::make_shared<TStringsDispatch>();
  auto unread = std::make_shared<TStringsDispatch>();
  auto ids1 = std::make_shared<TStringsDispatch>();
  auto ids2 = std::make_shared<TStringsDispatch>();
  auto structureArgs = [&](const AnsiString& Molfile, const std::shared_ptr<TStringsDispatch>& Found) {
    return std::vector<Variant>{Variant(Molfile), Variant(AnsiString("Index")), list({first, second}),
                                Variant::FromDispatch(Found)};
  };
  auto moveArgs = [&](const AnsiString& Second, const std::shared_ptr<TStringsDispatch>& Ids1,
                      const std::shared_ptr<TStringsDispatch>& Ids2) {
    return std::vector<Variant>{Variant(first),
                                Variant(Second),
                                Variant(AnsiString("Index")),
                                Variant(AnsiString("Index")),
                                Ids1 ? Variant::FromDispatch(Ids1) : Variant(),
                                Ids2 ? Variant::FromDispatch(Ids2) : Variant()};
  };
  const std::vector<TAutomationCall> done = Run({
      ByName("getSingleStructDouble", Method, structureArgs(molfile, found)),
      ById(229, Method, structureArgs(molfile, foundById)),
      ByName("getSingleStructDouble", Method, structureArgs(folder.Name("missing.mol"), unread)),
      ByName("moveUnique", Method, moveArgs(second, ids1, ids2)),
      ById(230, Method, moveArgs(second, ids1, ids2)),
      ByName("moveUnique", Method, moveArgs(folder.Name("nothing"), nullptr, nullptr)),
      ById(230, Method, moveArgs(folder.Name("nothing"), nullptr, nullptr)),
  });
  ASSERT_EQ(done.size(), 7u);
  for (const TAutomationCall& call : done) EXPECT_EQ(call.Error, "") << call.Name << call.DispID;
  // The records that hold the molfile's structure, as Open Babel sees each database's SD export.
  std::multiset<std::string> expected, fromFirst;
  for (const AnsiString& database : {first, second}) {
    TMDIChild* child = MainZarnForm->FindOpenDatabase(database + ".zov");
    ASSERT_NE(child, nullptr);
    for (const auto& [key, index] : ExportedKeys(*child, database + "_export.sdf"))
      if (key == queryKey[0]) {
        expected.insert(index);
        if (database == first) fromFirst.insert(index);
      }
  }
  ASSERT_FALSE(fromFirst.empty());
  ASSERT_GT(expected.size(), fromFirst.size());
  EXPECT_EQ(Text(done[0].Result), "True");
  EXPECT_EQ(std::multiset<std::string>(found->Items.begin(), found->Items.end()), expected);
  EXPECT_EQ(Text(done[1].Result), "True");
  EXPECT_EQ(foundById->Items, found->Items);
  EXPECT_EQ(Text(done[2].Result), "False");
  EXPECT_TRUE(unread->Items.empty());
  EXPECT_EQ(Text(done[3].Result), "0");
  EXPECT_EQ(Text(done[4].Result), "0");
  EXPECT_TRUE(ids1->Items.empty() && ids2->Items.empty());
  EXPECT_EQ(Text(done[5].Result), "1");
  EXPECT_EQ(Text(done[6].Result), "1");

  // The open database gets an export password that is not given (its prompt is cancelled): it
  // contributes nothing, the other database still does.
  TMDIChild* guarded = MainZarnForm->FindOpenDatabase(second + ".zov");
  ASSERT_NE(guarded, nullptr);
  bool asked = false;
  RefuseExportPassword(*guarded, asked);
  auto refused = std::make_shared<TStringsDispatch>();
  const TAutomationCall withPassword =
      RunOne(ByName("getSingleStructDouble", Method, structureArgs(molfile, refused)));
  EXPECT_EQ(withPassword.Error, "");
  EXPECT_EQ(Text(withPassword.Result), "True");
  EXPECT_TRUE(asked);
  EXPECT_EQ(std::multiset<std::string>(refused->Items.begin(), refused->Items.end()), fromFirst);
  // Both databases were used in their one window each.
  EXPECT_EQ(MainZarnForm->MDIChildCount(), 2);
}

}  // namespace
