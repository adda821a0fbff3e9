// The document automation object's members on whole records, transfers, fields and table columns,
// and printing, as a client drives them from the automation test plug-in's Tools menu entry: record
// streams handed out and taken back (short and damaged ones refused), records appended, SD files
// written (judged by RDKit and Open Babel) and read, identifier lists, added fields and columns,
// metafile handles (played back, and converted by LibreOffice), and the rights that guard writes.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/startup.h"
#include "app/tests/automationprogram.h"
#include "app/tests/mainwindowwalk.h"
#include "core/int32list.h"
#include "core/lpstring.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "engine/passwords.h"
#include "engine/ui/passwordinput.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/navigator.h"
#include "molecule/atomarray.h"
#include "platform/graphics/emfplayer.h"
#include "platform/graphics/metafile.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/process.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "printing/dbprintforms.h"
#include "printing/printform.h"
#include "printing/ui/printpreview.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/tableview.h"
#include "schema/ui/fieldmatch.h"

namespace {

using namespace automation_program;
using gui_test::ProcessEvents;

// The fixture database's fields by position and identifier.
constexpr int32_t fSmiles = 3, fIndex = 4, SmilesID = 4, IndexID = 5;

using TMetafileBits = uint32_t (*)(int32_t, uint32_t, uint8_t*);
using TDeleteMetafile = uint8_t (*)(int32_t);

Variant ByteArray(const std::string& Bytes, int32_t Low = 1) {
  Variant array = VarArrayCreate({Low, Low + static_cast<int32_t>(Bytes.size()) - 1}, varByte);
  if (Bytes.empty()) return array;
  std::memcpy(VarArrayLock(array), Bytes.data(), Bytes.size());
  VarArrayUnlock(array);
  return array;
}

std::string ArrayBytes(const Variant& V) {
  if (VarType(V) != (varArray | varByte)) return {};
  Variant copy = V;
  const int32_t size = VarArrayHighBound(copy, 1) - VarArrayLowBound(copy, 1) + 1;
  if (size <= 0) return {};
  std::string bytes(static_cast<const char*>(VarArrayLock(copy)), static_cast<size_t>(size));
  VarArrayUnlock(copy);
  return bytes;
}

// A change list of addRecord: each text a 16-bit little-endian length and its bytes.
std::string ChangeList(const std::vector<std::string>& Texts) {
  std::string bytes;
  for (const std::string& text : Texts) {
    bytes += static_cast<char>(text.size() & 0xFF);
    bytes += static_cast<char>(text.size() >> 8);
    bytes += text;
  }
  return bytes;
}

// Ends the test program when a call has not returned in time: a hang must fail, not stall CI.
class TWatchdog {
 public:
  explicit TWatchdog(std::chrono::seconds Limit)
      : FThread([this, Limit] {
          std::unique_lock lock(FLock);
          if (!FDone.wait_for(lock, Limit, [this] { return FStop; })) {
            std::fprintf(stderr, "watchdog: the call did not return\n");
            std::_Exit(3);
          }
        }) {}
  ~TWatchdog() {
    {
      const std::lock_guard guard(FLock);
      FStop = true;
    }
    FDone.notify_all();
  }

 private:
  std::mutex FLock;
  std::condition_variable FDone;
  bool FStop = false;
  std::jthread FThread;
};

class DocumentRecordsTest : public AutomationProgramTest {
 protected:
  void SetUp() override {
    RegisterProgramServices();
    AutomationProgramTest::SetUp();
  }

  // The database's stored files (definition and data), by name, with their bytes.
  std::map<std::string, std::string> Stored(const AnsiString& Base) const {
    std::map<std::string, std::string> files;
    const std::string stem = std::filesystem::path(Base).filename().string();
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      const std::string name = entry.path().filename().string();
      const std::string ext = entry.path().extension().string();
      if (name.rfind(stem, 0) == 0 && ext != ".lck" && ext != ".adb" && ext != ".idx")
        files[name] = ScratchFolder::Read(entry.path().string());
    }
    return files;
  }
  // Record Physical's stream as the engine writes it.
  static std::string RecordStream(TDBManager& Engine, int32_t Physical) {
    TFullEntryContent content(Engine.FDBContent.get(), Engine.FAllList, 0, 0);
    EXPECT_TRUE(Engine.ReadExternalContent(Physical, &content));
    TMemoryStream stream;
    EXPECT_GT(content.SaveToStream(stream, -1), 0);
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
  }
  // The texts of record Physical's values.
  static std::vector<std::string> RecordTexts(TDBManager& Engine, int32_t Physical) {
    TFullEntryContent content(Engine.FDBContent.get(), Engine.FAllList, 0, 0);
    EXPECT_TRUE(Engine.ReadExternalContent(Physical, &content));
    std::vector<std::string> texts;
    for (int32_t i = 1; i < content.Count(); ++i) texts.push_back(content.EntryContent(i)->AsText());
    texts.push_back(std::to_string(content.EntryContent(0)->FMolecule->FAtom->NAtoms()));
    return texts;
  }
  static TDBPrintForms& Forms(TMDIChild& Child) {
    return dynamic_cast<TDBPrintForms&>(*Child.Manager()->FDBPrintFormContent);
  }
};

// Every member on records, transfers, tables and printing that needs no dialog, each called by
// name and then by identifier from the plug-in's Tools menu entry: the same answers and the same
// by-reference outputs, none failing.
TEST_F(DocumentRecordsTest, EveryMemberAnswersAlikeByNameAndByIdentifierFromTheToolsMenu) {
  const AnsiString base = MakeFixtureDatabase(folder.Path(), "members", 3);
  const Variant doc = OpenDocument(base);
  TMDIChild* child = WindowOf(base);
  ASSERT_NE(child, nullptr);
  const std::string second = RecordStream(*child->Manager(), 2);
  const Variant i0(int32_t{0}), f(false), s0{AnsiString()};
  struct TMember {
    const char* Name;
    TDispID DispID;
    std::vector<Variant> Args;
  };
  const std::vector<TMember> members = {
      {"GetAllData", 289, {Variant(int32_t{1}), ByteArray(std::string(4, 'x'))}},
      {"GetAllData", 289, {Variant(int32_t{0}), ByteArray("kept")}},
      {"SetAllData", 290, {Variant(int32_t{2}), ByteArray(second)}},
      {"SetAllData", 290, {Variant(int32_t{9}), ByteArray(second)}},
      {"AppendData", 243, {ByteArray(second, 0)}},
      {"addRecord", 302, {Variant(true), ByteArray(ChangeList({"Index=41"}))}},
      {"ImportSDF", 278, {Variant(folder.Name("none.sdf"))}},
      {"ImportSDFISIS", 281, {Variant(folder.Name("none.sdf")), i0, i0, f, Variant(AnsiString("Index"))}},
      {"ExportSDFISIS", 282, {Variant(folder.Name("isis.sdf"))}},
      {"ExportListISIS", 283, {Variant(folder.Name("isis.lst")), Variant(AnsiString("Index"))}},
      {"ImportList", 284, {Variant(folder.Name("none.lst")), Variant(AnsiString("Index"))}},
      {"ExportSDF", 280, {Variant(folder.Name("members.sdf")), f, f, Variant()}},
      {"InsertFields", 292, {s0}},
      {"InsertTableColumns", 293, {Variant(AnsiString("SMILES")), f}},
      {"EditTableRealStyle", 299, {Variant(AnsiString("Index")), Variant(int32_t{3})}},
      {"PrintTemplateCount", 263, {}},
      {"PrintTemplateInfo", 264, {Variant(int32_t{1}), s0, i0, i0}},
      {"PrintTemplateInfo", 264, {i0, Variant(AnsiString("x")), i0, i0}},
      {"ForceLoadPrintDLL", 271, {Variant(int32_t{1})}},
      {"FreeForceLoaded", 272, {}},
      {"GetMetafile", 254, {i0, i0, Variant(int32_t{200}), Variant(int32_t{60}), f, f, f, i0}},
  };
  std::vector<TAutomationCall> calls;
  for (const TMember& m : members) {
    calls.push_back(ByName(m.Name, Get, m.Args, 0));
    calls.push_back(ById(m.DispID, Get, m.Args, 0));
  }
  calls.insert(calls.begin(), {ByName("OpenDocument", Method, {Variant(base + ".zov"), s0}),
                               ByName("ReadOnly", Put, {Variant(false)})});
  for (size_t i = 1; i < calls.size(); ++i) calls[i].On = 0;
  Script->KeepObject = true;
  const std::vector<TAutomationCall> done = Run(calls);
  ASSERT_EQ(done.size(), calls.size());
  std::vector<std::string> answers;
  for (size_t i = 2; i + 1 < done.size(); i += 2) {
    const TAutomationCall& byName = done[i];
    const TAutomationCall& byId = done[i + 1];
    SCOPED_TRACE(byName.Name);
    EXPECT_EQ(byName.Error, "");
    EXPECT_EQ(byId.Error, "");
    std::string outputs;
    for (size_t a = 0; a < byName.Args.size(); ++a) {
      EXPECT_EQ(Text(byName.Args[a]), Text(byId.Args[a])) << "argument " << a;
      EXPECT_EQ(ArrayBytes(byName.Args[a]), ArrayBytes(byId.Args[a])) << "argument " << a;
      outputs += " " + Text(byName.Args[a]);
    }
    // Each metafile has a handle of its own.
    if (byName.Name == "GetMetafile") {
      EXPECT_GT(byName.Result.AsInteger(), 0);
      EXPECT_GT(byId.Result.AsInteger(), byName.Result.AsInteger());
      answers.push_back("handle");
      continue;
    }
    EXPECT_EQ(Text(byName.Result), Text(byId.Result));
    answers.push_back(Text(byName.Result) + outputs);
  }
  const AnsiString templateName = Forms(*child).Forms.GetItem(0)->FormName;
  const std::vector<std::string> expected = {
      "0 1 <array>",  // the record stream, into the short array made long enough
      "-2 0 <array>",
      "2 2 <array>",
      "-2 9 <array>",
      "False <array>",
      "<empty> True <array>",
      "False " + folder.Name("none.sdf"),  // no such file
      "0 " + folder.Name("none.sdf") + " 0 0 False Index",
      "1 " + folder.Name("isis.sdf"),
      "1 " + folder.Name("isis.lst") + " Index",
      "2 " + folder.Name("none.lst") + " Index",  // "Index" has no index
      "<empty> " + folder.Name("members.sdf") + " False False <empty>",
      "False ",
      "True SMILES False",
      "<empty> Index 3",
      "2",
      "True 1 " + templateName + " 3 4",
      "False 0  1 1",
      "<empty> 1",
      "<empty>",
      "handle",
  };
  EXPECT_EQ(answers, expected);
  EXPECT_EQ(ArrayBytes(done[2].Args[1]), RecordStream(*child->Manager(), 1));
  EXPECT_EQ(ArrayBytes(done[4].Args[1]), "kept");
  // The two appends of addRecord; nothing else was appended.
  EXPECT_EQ(child->Manager()->NTotalPhysical(), 5);
  EXPECT_TRUE(FileExists(folder.Name("members.sdf")));
  EXPECT_TRUE(boxes->Requests().empty());
}

// A record's stream goes out whole and comes back as a copy; numbers outside the database and
// short or damaged streams are refused without a change, and the window keeps its list.
TEST_F(DocumentRecordsTest, RecordStreamsGoOutAndComeBackWholeAndDamagedOnesChangeNothing) {
  const AnsiString base = MakeFixtureDatabase(folder.Path(), "streams", 3);
  const Variant doc = OpenDocument(base);
  TMDIChild* child = WindowOf(base);
  ASSERT_NE(child, nullptr);
  TDBManager& engine = *child->Manager();
  Call(doc, "ReadOnly", {Variant(false)}, Put);
  // Out of range: -2, the array as it was.
  for (const int32_t number : {0, -1, 4}) {
    SCOPED_TRACE(number);
    std::vector<Variant> args = {Variant(number), ByteArray("untouched")};
    EXPECT_EQ(CallOut(doc, "GetAllData", Method, args).AsInteger(), -2);
    EXPECT_EQ(ArrayBytes(args[1]), "untouched");
  }
  const std::string second = RecordStream(engine, 2);
  // A longer array keeps its trailing bytes.
  const std::string tail = "TAIL";
  std::vector<Variant> longer = {Variant(int32_t{2}), ByteArray(std::string(second.size(), '\0') + tail)};
  EXPECT_EQ(CallOut(doc, "GetAllData", Method, longer).AsInteger(), 0);
  EXPECT_EQ(ArrayBytes(longer[1]), second + tail);
  // Read into an empty array and written back at the end: a copy, field by field.
  std::vector<Variant> record = {Variant(int32_t{2}), ByteArray("")};
  EXPECT_EQ(CallOut(doc, "GetAllData", Method, record).AsInteger(), 0);
  record[0] = Variant(int32_t{-1});
  EXPECT_EQ(CallOut(doc, "SetAllData", Method, record).AsInteger(), 4);
  EXPECT_EQ(engine.NTotalPhysical(), 4);
  EXPECT_EQ(RecordTexts(engine, 4), RecordTexts(engine, 2));
  EXPECT_EQ(child->ENumerator()->Count(), 3);
  EXPECT_EQ(child->DBNavigator()->RecordCount(), 3);
  // Over an existing record: that record becomes the copy.
  record[0] = Variant(int32_t{1});
  EXPECT_EQ(CallOut(doc, "SetAllData", Method, record).AsInteger(), 1);
  EXPECT_EQ(RecordTexts(engine, 1), RecordTexts(engine, 2));

  // A stream cut short, and one whose text length was damaged, change nothing.
  TFullEntryContent content(engine.FDBContent.get(), engine.FAllList, 0, 0);
  std::vector<TFullEntryContent::TValueSpan> spans;
  TMemoryStream stream;
  stream.Write(second.data(), static_cast<int64_t>(second.size()));
  stream.SetPosition(0);
  ASSERT_GT(content.LoadFromStream(stream, true, true, -1, &spans), 0);
  std::string flipped = second;
  flipped[static_cast<size_t>(spans[fSmiles].Start) + 1] ^= static_cast<char>(0x80);
  const std::map<std::string, std::string> before = Stored(base);
  for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
           {"truncated", second.substr(0, spans[fIndex].Start + 2)}, {"bit-flipped", flipped}}) {
    SCOPED_TRACE(name);
    for (const int32_t number : {-1, 3}) {
      std::vector<Variant> args = {Variant(number), ByteArray(bytes)};
      EXPECT_EQ(CallOut(doc, "SetAllData", Method, args).AsInteger(), -2);
    }
    EXPECT_FALSE(Call(doc, "AppendData", {ByteArray(bytes)}).AsBoolean());
  }
  EXPECT_EQ(Stored(base), before);
  EXPECT_EQ(engine.NTotalPhysical(), 4);
  // The record buffer holds the shown record again: record 1, now the copy of record 2.
  EXPECT_EQ(Trim(Call(doc, "AsText", {Variant(fIndex)}).AsString()), "2");
  EXPECT_TRUE(boxes->Requests().empty());
}

// AppendData appends and shows the new record; addRecord applies a change list (the structure
// from its stream bytes, unknown names skipped) and appends without moving the window.
TEST_F(DocumentRecordsTest, AppendDataShowsTheNewRecordAndAddRecordAppliesItsChangeList) {
  const AnsiString base = MakeFixtureDatabase(folder.Path(), "appends", 3);
  const Variant doc = OpenDocument(base);
  TMDIChild* child = WindowOf(base);
  ASSERT_NE(child, nullptr);
  TDBManager& engine = *child->Manager();
  Call(doc, "ReadOnly", {Variant(false)}, Put);
  EXPECT_TRUE(Call(doc, "AppendData", {Variant()}).AsBoolean());
  EXPECT_EQ(engine.NTotalPhysical(), 4);
  EXPECT_EQ(child->DBNavigator()->RecordCount(), 4);
  EXPECT_EQ(child->DBNavigator()->CurrentRecord(), 4);
  EXPECT_EQ(Trim(Call(doc, "AsText", {Variant(fSmiles)}).AsString()), "");
  // An array from 0 is no record stream of this interface.
  EXPECT_FALSE(Call(doc, "AppendData", {ByteArray(RecordStream(engine, 1), 0)}).AsBoolean());
  EXPECT_EQ(engine.NTotalPhysical(), 4);

  Call(doc, "DatabaseCursor", {Variant(int32_t{2})}, Put);
  TFullEntryContent third(engine.FDBContent.get(), engine.FAllList, 0, 0);
  ASSERT_TRUE(engine.ReadExternalContent(3, &third));
  TMemoryStream structure;
  ASSERT_GT(third.EntryContent(0)->SaveToStream(structure), 0);
  const std::string structureBytes(static_cast<const char*>(structure.Memory()),
                                   static_cast<size_t>(structure.Size()));
  // The last string ends the array exactly.
  Call(
      doc, "addRecord",
      {Variant(true),
       ByteArray(ChangeList({"No such field=1", " smiles =CCO", "STRUCTURE=" + structureBytes, "Index=77"}))},
      Method);
  EXPECT_EQ(engine.NTotalPhysical(), 5);
  TFullEntryContent added(engine.FDBContent.get(), engine.FAllList, 0, 0);
  ASSERT_TRUE(engine.ReadExternalContent(5, &added));
  EXPECT_EQ(Trim(added.EntryContent(fSmiles)->AsText()), "CCO");
  EXPECT_EQ(Trim(added.EntryContent(fIndex)->AsText()), "77");
  EXPECT_EQ(added.EntryContent(0)->FMolecule->FAtom->NAtoms(),
            third.EntryContent(0)->FMolecule->FAtom->NAtoms());
  EXPECT_EQ(child->DBNavigator()->RecordCount(), 4);
  EXPECT_EQ(child->DBNavigator()->CurrentRecord(), 2);
  EXPECT_TRUE(boxes->Requests().empty());
}

// On a read-only database, and on one whose edit password was not given, every writing member
// answers its failing value and the stored files stay byte for byte as they were.
TEST_F(DocumentRecordsTest, WritingMembersChangeNothingWithoutTheRightToWrite) {
  const AnsiString readOnly = MakeFixtureDatabase(folder.Path(), "readonly", 2);
  const AnsiString guarded = MakeFixtureDatabase(folder.Path(), "guarded", 2);
  {
    std::unique_ptr<TDBManager> db = OpenFixtureDatabase(guarded);
    ASSERT_NE(db, nullptr);
    db->SetPassword(TPasswordKind::Edit, "In");
    ASSERT_TRUE(db->SaveDBFile("", db->FCurrentDataVersion));
  }
  for (const AnsiString& base : {readOnly, guarded}) {
    SCOPED_TRACE(base);
    const Variant doc = OpenDocument(base);
    TMDIChild* child = WindowOf(base);
    ASSERT_NE(child, nullptr);
    if (base == readOnly) child->Manager()->FIsReadOnly = true;
    const std::string first = RecordStream(*child->Manager(), 1);
    const std::map<std::string, std::string> before = Stored(base);
    std::vector<Variant> append = {Variant(int32_t{-1}), ByteArray(first)};
    EXPECT_EQ(CallOut(doc, "SetAllData", Method, append).AsInteger(), -2);
    std::vector<Variant> over = {Variant(int32_t{2}), ByteArray(first)};
    EXPECT_EQ(CallOut(doc, "SetAllData", Method, over).AsInteger(), -2);
    EXPECT_FALSE(Call(doc, "AppendData", {Variant()}).AsBoolean());
    Call(doc, "addRecord", {Variant(true), ByteArray(ChangeList({"Index=9"}))}, Method);
    EXPECT_FALSE(Call(doc, "InsertFields", {Variant(AnsiString("Boiling,3"))}).AsBoolean());
    EXPECT_FALSE(Call(doc, "InsertTableColumns", {Variant(AnsiString("Index")), Variant(true)}).AsBoolean());
    Call(doc, "EditTableRealStyle", {Variant(AnsiString("Index")), Variant(int32_t{5})}, Method);
    EXPECT_EQ(Stored(base), before);
    EXPECT_EQ(child->Manager()->NTotalPhysical(), 2);
    // Reading needs no write right.
    std::vector<Variant> read = {Variant(int32_t{1}), ByteArray("")};
    EXPECT_EQ(CallOut(doc, "GetAllData", Method, read).AsInteger(), 0);
    EXPECT_EQ(ArrayBytes(read[1]), first);
    Call(doc, "Close", {}, Method);
  }
  EXPECT_TRUE(boxes->Requests().empty());
}

// ExportSDF writes the window's set and returns when the file is complete: RDKit and Open Babel
// read each record with the structure of the database's record. An empty set writes no file.
TEST_F(DocumentRecordsTest, ExportSDFWritesTheWindowsSetAndReturnsWhenTheFileIsComplete) {
  const AnsiString base = MakeFixtureDatabase(folder.Path(), "export", 6);
  const Variant doc = OpenDocument(base);
  TMDIChild* child = WindowOf(base);
  ASSERT_NE(child, nullptr);
  TInt32List set;
  for (const int32_t physical : {5, 2, 4, 1}) set.Add(physical);
  child->SetList(set);
  const AnsiString sdf = folder.Name("export.sdf");
  {
    TWatchdog watchdog(std::chrono::seconds(120));
    const std::vector<TAutomationCall> done =
        Run({ByName("OpenDocument", Method, {Variant(base + ".zov"), Variant(AnsiString())}),
             ByName("ExportSDF", Method, {Variant(sdf), Variant(false), Variant(false), Variant()}, 0)});
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[1].Error, "");
  }
  ASSERT_TRUE(FileExists(sdf));
  EXPECT_EQ(child->FThreadSDF, nullptr);
  std::ofstream expected(folder.Name("expected.smi").c_str());
  for (const int32_t physical : {5, 2, 4, 1}) expected << NCISampleRecord(physical).Item("SMILES") << "\n";
  expected.close();
  const TProcessResult judged =
      Python({std::string(ZARN_TEST_DATA_DIR) + "/sdexport_judge.py", sdf, folder.Name("expected.smi")});
  EXPECT_EQ(judged.ExitCode, 0) << judged.Error;
  EXPECT_EQ(judged.Output, "read 4 4\n");

  child->SetList(TInt32List());
  const AnsiString none = folder.Name("none.sdf");
  Call(doc, "ExportSDF", {Variant(none), Variant(false), Variant(false), Variant()}, Method);
  EXPECT_FALSE(FileExists(none));
}

// The imports: without the update switch the engine's SD import answers 10; an identifier list
// makes its records the window's set; the window's SD import shows its field matching.
TEST_F(DocumentRecordsTest, ImportsAnswerTheirCodesAndTheListBecomesTheWindowsSet) {
  const AnsiString base = MakeFixtureDatabase(folder.Path(), "imports", 5, nullptr, true);
  const Variant doc = OpenDocument(base);
  TMDIChild* child = WindowOf(base);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(Call(doc, "ImportSDFISIS",
                 {Variant(folder.Name("x.sdf")), Variant(int32_t{0}), Variant(int32_t{0}), Variant(false),
                  Variant(AnsiString("Index"))},
                 Method)
                .AsInteger(),
            10);
  const AnsiString list = folder.Write("found.lst", "Found\r\nIndex\r\n2\r\n 4 \r\n2\r\n");
  EXPECT_EQ(Call(doc, "ImportList", {Variant(list), Variant(AnsiString("Index"))}, Method).AsInteger(), 0);
  ASSERT_EQ(child->ENumerator()->Count(), 3);
  EXPECT_EQ(child->ENumerator()->AsLongint(0), 2);
  EXPECT_EQ(child->ENumerator()->AsLongint(1), 4);
  EXPECT_EQ(child->DBNavigator()->RecordCount(), 3);

  Call(doc, "ReadOnly", {Variant(false)}, Put);
  const AnsiString sdf = folder.Write("one.sdf", NCISampleRecord(7).Molfile + "> <SMILES>\n" +
                                                     NCISampleRecord(7).Item("SMILES") + "\n\n$$$$\n");
  bool matched = false;
  gui_test::OnNextModal([&matched](TForm* Form) {
    matched = dynamic_cast<TFieldMatch*>(Form) != nullptr;
    EXPECT_TRUE(matched) << Form->Caption();
    Shot("documentobject_import_matching.png");
    gui_test::ClickModalButton(Form, mrCancel);
  });
  Call(doc, "ImportSDF", {Variant(sdf)}, Method);
  EXPECT_TRUE(matched);
  EXPECT_EQ(child->Manager()->NTotalPhysical(), 5);
}

// InsertFields adds the described fields and their columns (width 88) and shows them; a description
// that adds nothing answers false. InsertTableColumns with only excluded fields leaves one default
// column; a real style for a field without a column changes and saves nothing.
TEST_F(DocumentRecordsTest, InsertFieldsAddsFieldsAndColumnsAndTheTableMembersKeepTheirRules) {
  const AnsiString base = MakeFixtureDatabase(folder.Path(), "fields", 3);
  const Variant doc = OpenDocument(base);
  TMDIChild* child = WindowOf(base);
  ASSERT_NE(child, nullptr);
  child->SetBounds(0, 0, 1100, 700);
  Call(doc, "ReadOnly", {Variant(false)}, Put);
  TInt32List set;
  set.Add(3);
  set.Add(1);
  child->SetList(set);
  const int32_t fields = child->Manager()->FDBContent->Count();
  EXPECT_TRUE(Call(doc, "InsertFields", {Variant(AnsiString(" Boiling , 3 , Lone"))}).AsBoolean());
  child = WindowOf(base);
  ASSERT_NE(child, nullptr);
  TDBManager& engine = *child->Manager();
  ASSERT_EQ(engine.FDBContent->Count(), fields + 1);
  const TSingleBase* boiling = engine.FDBContent->SBFromName("Boiling");
  ASSERT_NE(boiling, nullptr);
  EXPECT_EQ(boiling->FieldType, ftv::Real);
  EXPECT_EQ(engine.FDBContent->SBFromName("Lone"), nullptr);
  TTableDescription* table = child->ViewTable();
  ASSERT_NE(table, nullptr);
  const TSingleTable last = table->GetData(table->DataCount());
  EXPECT_EQ(last.FieldID, boiling->ThisID);
  EXPECT_EQ(last.ColWidth, 88);
  EXPECT_EQ(child->ENumerator()->Count(), 2);
  ProcessEvents();
  Shot("documentobject_insertfields.png");

  EXPECT_FALSE(Call(doc, "InsertFields", {Variant(AnsiString("Lone"))}).AsBoolean());
  EXPECT_FALSE(Call(doc, "InsertFields", {Variant(AnsiString("Boiling,3"))}).AsBoolean());
  EXPECT_EQ(child->Manager()->FDBContent->Count(), fields + 1);

  EXPECT_TRUE(Call(doc, "InsertTableColumns", {Variant(AnsiString("Structure, SMILES[]")), Variant(true)})
                  .AsBoolean());
  table = child->ViewTable();
  ASSERT_EQ(table->DataCount(), 1u);
  TTableDescription single;
  single.AddSingle();
  EXPECT_EQ(table->GetData(1), single.GetData(1));
  const std::map<std::string, std::string> before = Stored(base);
  Call(doc, "EditTableRealStyle", {Variant(AnsiString("SMILES")), Variant(int32_t{4})}, Method);
  EXPECT_EQ(Stored(base), before);
  EXPECT_TRUE(Call(doc, "InsertTableColumns", {Variant(AnsiString("Index")), Variant(false)}).AsBoolean());
  Call(doc, "EditTableRealStyle", {Variant(AnsiString("index")), Variant(int32_t{4})}, Method);
  EXPECT_EQ(child->ViewTable()->GetData(2).RealStyle, 4);
  EXPECT_NE(Stored(base), before);
  EXPECT_TRUE(boxes->Requests().empty());
}

// When the database cannot be opened again after its fields were added (the user cancels its open
// password), the window closes and the object answers as one without a window.
TEST_F(DocumentRecordsTest, AFailedReopeningAfterInsertFieldsClosesTheWindow) {
  const AnsiString base = MakeFixtureDatabase(folder.Path(), "locked", 2);
  {
    std::unique_ptr<TDBManager> db = OpenFixtureDatabase(base);
    ASSERT_NE(db, nullptr);
    db->SetPassword(TPasswordKind::Open, "Key");
    ASSERT_TRUE(db->SaveDBFile("", db->FCurrentDataVersion));
  }
  gui_test::OnNextModal([](TForm* Form) {
    auto* prompt = dynamic_cast<TFormPasswordInput*>(Form);
    ASSERT_NE(prompt, nullptr) << Form->Caption();
    gui_test::TypeText(prompt->EditPassword, "Key");
    gui_test::Click(prompt->BitOK);
  });
  const Variant doc = OpenDocument(base);
  ASSERT_NE(WindowOf(base), nullptr);
  Call(doc, "ReadOnly", {Variant(false)}, Put);
  // The new engine asks for the open password again; the user cancels.
  bool asked = false;
  gui_test::OnNextModal([&asked](TForm* Form) {
    asked = dynamic_cast<TFormPasswordInput*>(Form) != nullptr;
    gui_test::ClickModalButton(Form, mrCancel);
  });
  EXPECT_TRUE(Call(doc, "InsertFields", {Variant(AnsiString("Melting,3"))}).AsBoolean());
  EXPECT_TRUE(asked);
  ProcessEvents();
  EXPECT_EQ(WindowOf(base), nullptr);
  EXPECT_EQ(Call(doc, "RecordCount").AsInteger(), 0);
  EXPECT_EQ(Call(doc, "PrintTemplateCount").AsInteger(), 0);
  std::vector<Variant> read = {Variant(int32_t{1}), ByteArray("")};
  EXPECT_EQ(CallOut(doc, "GetAllData", Method, read).AsInteger(), -1);
  gui_test::OnNextModal([](TForm* Form) {
    auto* prompt = dynamic_cast<TFormPasswordInput*>(Form);
    ASSERT_NE(prompt, nullptr) << Form->Caption();
    gui_test::TypeText(prompt->EditPassword, "Key");
    gui_test::Click(prompt->BitOK);
  });
  std::unique_ptr<TDBManager> reopened = OpenFixtureDatabase(base);
  ASSERT_NE(reopened, nullptr);
  EXPECT_NE(reopened->FDBContent->SBFromName("Melting"), nullptr);
}

// The metafile of a structure field: its handle's bytes (through the program's export) play back
// with ink, and LibreOffice makes a one-page PDF of them that pdftoppm renders with ink. A page
// metafile needs a template of one record a page; the handle's second delete is harmless.
TEST_F(DocumentRecordsTest, MetafileHandlesGiveTheirBytesAndPagesNeedATemplateOfOneRecord) {
  const AnsiString base = MakeFixtureDatabase(folder.Path(), "pictures", 3);
  const Variant doc = OpenDocument(base);
  TMDIChild* child = WindowOf(base);
  ASSERT_NE(child, nullptr);
  auto bits = reinterpret_cast<TMetafileBits>(::dlsym(RTLD_DEFAULT, "ZarnMetafileBits"));
  auto erase = reinterpret_cast<TDeleteMetafile>(::dlsym(RTLD_DEFAULT, "ZarnDeleteMetafile"));
  ASSERT_NE(bits, nullptr);
  ASSERT_NE(erase, nullptr);
  const auto picture = [&](int32_t FieldNo) {
    return Call(doc, "GetMetafile",
                {Variant(FieldNo), Variant(int32_t{0}), Variant(int32_t{300}), Variant(int32_t{200}),
                 Variant(false), Variant(false), Variant(false), Variant(int32_t{0})},
                Method)
        .AsInteger();
  };
  const auto bytesOf = [&](int32_t Handle) {
    std::string bytes(bits(Handle, 0, nullptr), '\0');
    EXPECT_EQ(bits(Handle, static_cast<uint32_t>(bytes.size()), reinterpret_cast<uint8_t*>(bytes.data())),
              bytes.size());
    return bytes;
  };
  Call(doc, "DatabaseCursor", {Variant(int32_t{2})}, Put);
  const int32_t handle = picture(0);
  ASSERT_GT(handle, 0);
  const std::string emf = bytesOf(handle);
  ASSERT_GT(emf.size(), 100u);
  TMetafile played;
  played.LoadFromBytes(emf);
  TBitmap canvas;
  canvas.SetWidth(300);
  canvas.SetHeight(200);
  canvas.Canvas()->FillRect(TRect(0, 0, 300, 200));
  played.Draw(canvas.Canvas(), TRect(0, 0, 300, 200));
  int32_t ink = 0;
  for (int32_t y = 0; y < 200; ++y)
    for (int32_t x = 0; x < 300; ++x) ink += canvas.Canvas()->Pixels(x, y) != clWhite ? 1 : 0;
  EXPECT_GT(ink, 50);
  const AnsiString file = folder.Write("structure.emf", emf);
  const std::string convert = "cd '" + folder.Path() + "' && soffice -env:UserInstallation=file://" +
                              folder.Path() +
                              "/profile --headless --convert-to pdf structure.emf >/dev/null 2>&1";
  ASSERT_EQ(std::system(convert.c_str()), 0);
  const std::string pdf = folder.Name("structure.pdf");
  ASSERT_TRUE(FileExists(pdf));
  TProcessOptions info;
  info.Program = "pdfinfo";
  info.Arguments = {pdf};
  info.CaptureOutput = true;
  EXPECT_NE(RunProcess(info).Output.find("Pages:           1\n"), std::string::npos);
  const std::string render = "pdftoppm -gray -r 40 -singlefile '" + pdf + "' '" + folder.Name("page") + "'";
  ASSERT_EQ(std::system(render.c_str()), 0);
  const std::string pgm = ScratchFolder::Read(folder.Name("page.pgm"));
  ASSERT_GT(pgm.size(), 20u);
  int32_t dark = 0;
  // The header's three lines end at the third line break; the grey bytes follow.
  size_t start = 0;
  for (int lines = 0; lines < 3; ++lines) start = pgm.find('\n', start) + 1;
  for (size_t i = start; i < pgm.size(); ++i) dark += static_cast<uint8_t>(pgm[i]) < 128 ? 1 : 0;
  EXPECT_GT(dark, 10);
  EXPECT_EQ(erase(handle), 1);
  EXPECT_EQ(erase(handle), 0);
  EXPECT_EQ(bits(handle, 0, nullptr), 0u);

  // The fixture's templates print 3 x 4 and 4 x 30 records a page; a third one of one record a
  // page gives the current record's page.
  TDBPrintForms& forms = Forms(*child);
  ASSERT_EQ(forms.Count(), 2);
  EXPECT_EQ(picture(-1), 0);
  EXPECT_EQ(picture(-2), 0);
  TPrintFormDescription single;
  single.AssignTo(*forms.Forms.GetItem(0));
  single.FormName = "Single";
  single.NumberColumns = 1;
  single.NumberRows = 1;
  forms.Forms.SetItem(forms.Forms.Count(), &single);
  EXPECT_EQ(Call(doc, "PrintTemplateCount").AsInteger(), 3);
  std::vector<Variant> info2 = {Variant(int32_t{3}), Variant(AnsiString()), Variant(int32_t{0}),
                                Variant(int32_t{0})};
  EXPECT_TRUE(CallOut(doc, "PrintTemplateInfo", Method, info2).AsBoolean());
  EXPECT_EQ(Text(info2[1]) + " " + Text(info2[2]) + " " + Text(info2[3]), "Single 1 1");
  EXPECT_EQ(picture(-4), 0);
  const int32_t page = picture(-3);
  ASSERT_GT(page, 0);
  EXPECT_GT(bytesOf(page).size(), 100u);
  EXPECT_EQ(child->PrintFormStore, nullptr);
  EXPECT_EQ(erase(page), 1);
  EXPECT_TRUE(boxes->Requests().empty());
}

// PrintPreview opens the preview at the current record, by name and by identifier; Print and
// PrintOut print the set into the chosen PDF file.
TEST_F(DocumentRecordsTest, PrintPreviewShowsTheCurrentRecordAndPrintWritesThePages) {
  const AnsiString base = MakeFixtureDatabase(folder.Path(), "printed", 3);
  const Variant doc = OpenDocument(base);
  TMDIChild* child = WindowOf(base);
  ASSERT_NE(child, nullptr);
  // One record a page, so that the current record's page is its own.
  TPrintFormDescription* form = Forms(*child).Forms.GetItem(0);
  form->NumberColumns = 1;
  form->NumberRows = 1;
  Call(doc, "DatabaseCursor", {Variant(int32_t{3})}, Put);
  std::vector<int32_t> pages;
  std::function<void(TForm*)> seen = [&](TForm* Form) {
    auto* preview = dynamic_cast<TFormPrintSet*>(Form);
    ASSERT_NE(preview, nullptr) << Form->Caption();
    // The preview's "current page" is the window's current record.
    gui_test::Click(preview->RadioCurrent);
    pages.push_back(preview->SpinPageView->Value());
    Shot("documentobject_printpreview.png");
    if (pages.size() == 1) gui_test::OnNextModal(seen);
    preview->SpeedCloseClick(preview);
  };
  gui_test::OnNextModal(seen);
  const std::vector<TAutomationCall> done =
      Run({ByName("OpenDocument", Method, {Variant(base + ".zov"), Variant(AnsiString())}),
           ByName("PrintPreview", Method, {}, 0), ById(218, Method, {}, 0)});
  ASSERT_EQ(done.size(), 3u);
  EXPECT_EQ(done[1].Error, "");
  EXPECT_EQ(done[2].Error, "");
  EXPECT_EQ(pages, (std::vector<int32_t>{3, 3}));
  EXPECT_EQ(child->PrintFormStore, nullptr);

  // Print and PrintOut, by name and by identifier, each print the set's three pages into the file
  // chosen.
  for (const TAutomationCall& call : {ByName("Print", Method, {}, 0), ById(216, Method, {}, 0),
                                      ByName("PrintOut", Method, {}, 0), ById(217, Method, {}, 0)}) {
    const std::string name = call.Name.empty() ? std::to_string(call.DispID) : call.Name;
    SCOPED_TRACE(name);
    const AnsiString pdf = folder.Name(name + ".pdf");
    AnswerFileDialog(pdf, "PDF", "");
    const std::vector<TAutomationCall> printed =
        Run({ByName("OpenDocument", Method, {Variant(base + ".zov"), Variant(AnsiString())}), call});
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[1].Error, "");
    WaitForPrintEnd(*child, std::chrono::seconds(60));
    ASSERT_TRUE(FileExists(pdf));
    TProcessOptions info;
    info.Program = "pdfinfo";
    info.Arguments = {pdf};
    info.CaptureOutput = true;
    EXPECT_NE(RunProcess(info).Output.find("Pages:           3\n"), std::string::npos);
  }
}

}  // namespace
