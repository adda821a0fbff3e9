// The document automation object of a window of the started program, as clients drive it: the
// automation test plug-in from its Tools menu entry, by name and by dispatch identifier, and the
// program's own clients (the reference field dialog, the print field object). Its window, its
// record walk, its field values (judged by RDKit where structures are involved), its field
// definitions and value lists, its message switch and the database's rights; and the answers of
// an object whose window has gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/tests/automationprogram.h"
#include "app/tests/mainwindowwalk.h"
#include "core/ui/sgsel.h"
#include "core/undef.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/drawmolecule.h"
#include "editor/ui/structw.h"
#include "engine/dbmanager.h"
#include "engine/passwords.h"
#include "engine/ui/passwordinput.h"
#include "formats/sdfwrite.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/navigator.h"
#include "molecule/simplemolecule.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"
#include "printing/fieldobject.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/listmaintain.h"
#include "schema/ui/dbreferencedlg.h"
#include "shell/ui/zarnapp.h"
#include "shell/ui/zarndocobject.h"

namespace {

using namespace automation_program;
using gui_test::ProcessEvents;

// The fields of the database of every kind, after the three fixed ones, by position.
enum : int32_t {
  fSmiles = 3,
  fCount,
  fYield,
  fTemperature,
  fColour,
  fShape,
  fNotes,
  fPure,
  fMeasured,
  fGross,
  fScaled,
  FieldTotal
};

std::string Bytes(const Variant& V) {
  if (VarType(V) != (varArray | varByte)) return {};
  Variant copy = V;
  const int32_t size = VarArrayHighBound(copy, 1) - VarArrayLowBound(copy, 1) + 1;
  std::string bytes(static_cast<const char*>(VarArrayLock(copy)), static_cast<size_t>(size));
  VarArrayUnlock(copy);
  return bytes;
}

class DocumentObjectTest : public AutomationProgramTest {
 protected:
  void SetUp() override {
    RegisterProgramServices();
    AutomationProgramTest::SetUp();
    folder.Write("COLOURS.lds", "1 Red\r\n2 Green\r\n3 Blue\r\n");
    folder.Write("SHAPES.ldp", "1 0 Round\r\n2 1 Ball\r\n3 1 Disc\r\n");
    folder.Write("TEMP.lde", "1 1 0 Celsius\r\n2 1 273.15 Kelvin\r\n");
  }

  // The database "kinds" of three NCI records with a field of each kind: record k holds SMILES k,
  // the count 1 - k (0, -1, -2), and values that differ from record to record.
  AnsiString MakeKindsDatabase() {
    struct TKind {
      const char* Name;
      int32_t Type;
      const char* List;
      const char* Equation;
    };
    const TKind kinds[] = {
        {"SMILES", ftv::ANSIString, "", ""},
        {"Count", ftv::Integer, "", ""},
        {"Yield", ftv::Real, "", ""},
        {"Temperature", ftv::RealUnits, "TEMP", ""},
        {"Colour", ftv::List, "COLOURS", ""},
        {"Shape", ftv::List, "SHAPES", ""},
        {"Notes", ftv::Text, "", ""},
        {"Pure", ftv::Boolean, "", ""},
        {"Measured", ftv::Date, "", ""},
        {"Gross", ftv::Calculated, "", "BRUTTOFORMULA[0]"},
        {"Scaled", ftv::Calculated, "", "Count*1.1+0.3"},
    };
    std::vector<std::unique_ptr<TSingleBase>> fields;
    TList list;
    for (size_t i = 0; i < std::size(kinds); ++i) {
      auto field = std::make_unique<TSingleBase>();
      field->FieldName = kinds[i].Name;
      field->FieldType = kinds[i].Type;
      field->ThisID = static_cast<int32_t>(i) + 4;
      field->ListName[1] = kinds[i].List;
      field->Equation = kinds[i].Equation;
      list.Add(field.get());
      fields.push_back(std::move(field));
    }
    const AnsiString base = folder.Name("kinds");
    std::unique_ptr<TDBManager> db = CreateFixtureDatabase(folder.Path(), "kinds", list);
    TFullEntryContent& entry = *db->FOneEntry;
    for (int32_t k = 1; k <= 3; ++k) {
      std::unique_ptr<TDrawMolecule> structure = NCIStructure(NCISampleRecord(k));
      std::swap(entry.EntryContent(0)->FMolecule, structure);
      const std::string texts[] = {NCISampleRecord(k).Item("SMILES"),
                                   std::to_string(1 - k),
                                   std::to_string(10 * k) + ".5",
                                   "",
                                   "",
                                   "",
                                   "Note of record " + std::to_string(k),
                                   k == 2 ? "True" : "False",
                                   "0" + std::to_string(k) + "/04/2021"};
      for (int32_t f = fSmiles; f <= fMeasured; ++f) {
        if (!texts[f - fSmiles].empty()) {
          EXPECT_TRUE(entry.EntryContent(f)->ContentFromText(texts[f - fSmiles].c_str())) << f;
        }
      }
      entry.EntryContent(fTemperature)->FR[0] = 20.0f * static_cast<float>(k);
      entry.EntryContent(fTemperature)->FUnitMeasure[0] = k % 2 + 1;
      entry.EntryContent(fColour)->FL[0] = k;
      entry.EntryContent(fShape)->FL[0] = k;
      EXPECT_EQ(db->AppendEntry(true), k);
      std::swap(entry.EntryContent(0)->FMolecule, structure);
    }
    return base;
  }
};

// Every member of the window, navigation and field data, each called by name and then by
// identifier from the plug-in's Tools menu entry: the same answers and the same by-reference
// outputs, none failing. Writes come first (with the same value both times), Close last.
TEST_F(DocumentObjectTest, EveryMemberAnswersAlikeByNameAndByIdentifierFromTheToolsMenu) {
  const AnsiString base = MakeKindsDatabase();
  struct TMember {
    const char* Name;
    TDispID DispID;
    std::uint16_t Flags;
    std::vector<Variant> Args;
  };
  const Variant i0(int32_t{0}), f(false), s0{AnsiString()};
  const std::vector<TMember> members = {
      {"Caption", 201, Put, {Variant(AnsiString("Driven kinds"))}},
      {"Left", 204, Put, {Variant(int32_t{10})}},
      {"Top", 205, Put, {Variant(int32_t{12})}},
      {"Width", 202, Put, {Variant(int32_t{900})}},
      {"Height", 203, Put, {Variant(int32_t{640})}},
      {"ReadOnly", 211, Put, {Variant(true)}},
      {"Visible", 251, Put, {Variant(true)}},
      {"Enabled", 234, Put, {Variant(true)}},
      {"Locked", 228, Put, {Variant(false)}},
      {"DatabaseCursor", 215, Put, {Variant(int32_t{2})}},
      {"AutomationWarning", 267, Put, {Variant(true)}},
      {"DisplayProgress", 288, Put, {Variant(false)}},
      {"EditDate", 249, Put, {Variant::FromDate(45000.0)}},
      {"modified", 303, Put, {Variant(true)}},
      {"Data", 232, Put, {Variant(int32_t{fSmiles}), Variant()}},  // read-only: nothing changes
      {"AsText", 255, Put, {Variant(int32_t{fSmiles}), Variant(AnsiString("C"))}},
      {"Structure", 220, Put, {Variant()}},
      {"Caption", 201, Get, {}},
      {"Width", 202, Get, {}},
      {"Height", 203, Get, {}},
      {"Left", 204, Get, {}},
      {"Top", 205, Get, {}},
      {"Application", 206, Get, {}},
      {"FullName", 207, Get, {}},
      {"Name", 208, Get, {}},
      {"Parent", 209, Get, {}},
      {"Path", 210, Get, {}},
      {"ReadOnly", 211, Get, {}},
      {"Saved", 212, Get, {}},
      {"DisplayRecord", 213, Method, {Variant(AnsiString()), Variant(AnsiString("2"))}},
      {"NewRecord", 214, Method, {}},
      {"DatabaseCursor", 215, Get, {}},
      {"Save", 219, Method, {}},
      {"Structure", 220, Get, {}},
      {"EOF", 221, Get, {}},
      {"BOF", 222, Get, {}},
      {"RecordCount", 223, Get, {}},
      {"Last", 227, Method, {}},
      {"Prior", 225, Method, {}},
      {"Next", 226, Method, {}},
      {"First", 224, Method, {}},
      {"Locked", 228, Get, {}},
      {"DataFieldCount", 229, Get, {}},
      {"DataFieldName", 230, Get, {Variant(int32_t{fCount})}},
      {"GetFieldInfo", 231, Method, {Variant(int32_t{fColour}), i0, i0, f, f, f}},
      {"Data", 232, Get, {Variant(int32_t{fCount})}},
      {"ShowField", 233, Method, {Variant(int32_t{fSmiles}), Variant(int32_t{1}), Variant(int32_t{1})}},
      {"Enabled", 234, Get, {}},
      {"ListName", 235, Get, {Variant(int32_t{fColour})}},
      {"ListItemCount", 236, Get, {Variant(AnsiString("COLOURS"))}},
      {"GetListItemInfo",
       237,
       Method,
       {Variant(AnsiString("TEMP")), Variant(int32_t{2}), i0, i0, i0, Variant(0.0f), Variant(0.0f), s0}},
      {"ListItemName", 238, Get, {Variant(int32_t{fShape}), Variant(int32_t{3})}},
      {"GetListItemID", 239, Method, {Variant(int32_t{fColour}), Variant(AnsiString("Blue"))}},
      {"ExportProtection", 240, Get, {}},
      {"EditDate", 249, Get, {}},
      {"LoadState", 250, Get, {}},
      {"Visible", 251, Get, {}},
      {"WinHandle", 252, Get, {}},
      {"AsText", 255, Get, {Variant(int32_t{fGross})}},
      {"GetFieldInfoEx", 256, Method, {Variant(int32_t{fShape}), i0, i0, s0, s0}},
      {"AutomationWarning", 267, Get, {}},
      {"maxFieldValue", 268, Method, {Variant(AnsiString("SMILES"))}},
      {"Activate", 269, Method, {}},
      {"ChangeVisibleState", 270, Method, {Variant(int32_t{1})}},
      {"DisplayProgress", 288, Get, {}},
      {"LockVisualUpdates", 291, Method, {Variant(false)}},
      {"modified", 303, Get, {}},
      {"Close", 242, Method, {}},
  };
  std::vector<TAutomationCall> calls = {
      ByName("OpenDocument", Method, {Variant(base), Variant(AnsiString())})};
  for (const TMember& m : members) {
    calls.push_back(ByName(m.Name, m.Flags, m.Args, 0));
    if (!SameText(m.Name, "Close")) calls.push_back(ById(m.DispID, m.Flags, m.Args, 0));
  }
  calls.push_back(ById(242, Method, {}, 0));  // Close again: the object has no window by now
  Script->KeepObject = true;
  const std::vector<TAutomationCall> done = Run(calls);
  ASSERT_EQ(done.size(), calls.size());
  ASSERT_FALSE(done[0].Result.IsEmpty()) << done[0].Error;
  std::map<std::string, std::string> answers, outputs;
  for (size_t i = 1; i + 1 < done.size(); i += 2) {
    const TAutomationCall& byName = done[i];
    const TAutomationCall& byId = done[i + 1];
    SCOPED_TRACE(byName.Name);
    EXPECT_EQ(byName.Error, "");
    EXPECT_EQ(byId.Error, "");
    if (byName.Name == "Close") break;
    EXPECT_EQ(Text(byName.Result), Text(byId.Result));
    ASSERT_EQ(byName.Args.size(), byId.Args.size());
    std::string arguments;
    for (size_t a = 0; a < byName.Args.size(); ++a) {
      EXPECT_EQ(Text(byName.Args[a]), Text(byId.Args[a])) << "argument " << a;
      arguments += " " + Text(byName.Args[a]);
    }
    if (byName.Flags != Put) {
      answers[byName.Name] = Text(byName.Result);
      outputs[byName.Name] = arguments;
    }
  }
  // The caption written is the window's until the record moves.
  EXPECT_EQ(answers["Caption"].rfind("kinds [", 0), 0u) << answers["Caption"];
  EXPECT_EQ(answers["Width"], "900");
  EXPECT_EQ(answers["Left"], "10");
  EXPECT_EQ(answers["Application"], "<object>");
  EXPECT_EQ(answers["FullName"], base + ".zov");
  EXPECT_EQ(answers["Name"], "kinds.zov");
  EXPECT_EQ(answers["Path"], folder.Path() + "/");
  EXPECT_EQ(answers["ReadOnly"], "True");
  EXPECT_EQ(answers["DisplayRecord"], "False");
  EXPECT_EQ(answers["NewRecord"], "False");
  EXPECT_EQ(answers["DatabaseCursor"], "2");
  EXPECT_EQ(answers["RecordCount"], "3");
  EXPECT_EQ(answers["DataFieldCount"], std::to_string(FieldTotal));
  EXPECT_EQ(answers["DataFieldName"], "Count");
  EXPECT_EQ(answers["GetFieldInfo"], "True");
  EXPECT_EQ(outputs["GetFieldInfo"], " " + std::to_string(fColour) + " 7 0 False False False");
  EXPECT_EQ(outputs["GetFieldInfoEx"].substr(0, 6),
            " " + std::to_string(fShape) + " " + std::to_string(fShape + 1) + " 0");
  EXPECT_EQ(answers["GetListItemInfo"], "<empty>");
  EXPECT_EQ(outputs["GetListItemInfo"], " TEMP 2 3 2 " + std::to_string(UndefInteger) + " 1 273.15 Kelvin");
  // A simple list counts its "undefined" entry too.
  EXPECT_EQ(answers["ListItemCount"], "4");
  EXPECT_EQ(answers["ListItemName"], "Disc");
  EXPECT_EQ(answers["GetListItemID"], "3");
  EXPECT_EQ(answers["ExportProtection"], "True");
  EXPECT_EQ(answers["AsText"].substr(0, 1), "C");
  EXPECT_EQ(answers["maxFieldValue"],
            std::max({NCISampleRecord(1).Item("SMILES"), NCISampleRecord(2).Item("SMILES"),
                      NCISampleRecord(3).Item("SMILES")}));
  EXPECT_EQ(answers["modified"], "False");
  // The window closed at the client's Close, asking nothing.
  EXPECT_EQ(WindowOf(base), nullptr);
  EXPECT_TRUE(boxes->Requests().empty());
}

// The closed-database answers of an object whose window was closed and destroyed while the client
// held it: none fails, and none reaches for the window.
TEST_F(DocumentObjectTest, AnObjectWhoseWindowHasGoneGivesItsClosedAnswers) {
  const AnsiString base = MakeFixtureDatabase(folder.Path(), "first", 2);
  const Variant doc = OpenDocument(base);
  TMDIChild* child = WindowOf(base);
  ASSERT_NE(child, nullptr);
  child->Close();
  ProcessEvents();
  ASSERT_EQ(WindowOf(base), nullptr);
  const Variant i0(int32_t{0}), f(false), s0{AnsiString()};
  const std::string undefined = std::to_string(UndefInteger);
  struct TAnswer {
    const char* Name;
    std::uint16_t Flags;
    std::vector<Variant> Args;
    const char* Expected;
  };
  const std::vector<TAnswer> table = {
      {"RecordCount", Get, {}, "0"},
      {"EOF", Get, {}, "True"},
      {"BOF", Get, {}, "True"},
      {"ReadOnly", Get, {}, "True"},
      {"Caption", Get, {}, ""},
      {"Visible", Get, {}, "True"},
      {"Enabled", Get, {}, "True"},
      {"Saved", Get, {}, "True"},
      {"Locked", Get, {}, "False"},
      {"Width", Get, {}, "0"},
      {"Height", Get, {}, "0"},
      {"Left", Get, {}, "0"},
      {"Top", Get, {}, "0"},
      {"WinHandle", Get, {}, "0"},
      {"Application", Get, {}, "<empty>"},
      {"Parent", Get, {}, "<empty>"},
      {"FullName", Get, {}, ""},
      {"Name", Get, {}, ""},
      {"Path", Get, {}, ""},
      {"AutomationWarning", Get, {}, "True"},
      {"DisplayProgress", Get, {}, "True"},
      {"modified", Get, {}, "False"},
      {"LoadState", Get, {}, "False"},
      {"ExportProtection", Get, {}, "False"},
      {"DatabaseCursor", Get, {}, "0"},
      {"NewRecord", Method, {}, "False"},
      {"DisplayRecord", Method, {Variant(AnsiString("Index")), Variant(AnsiString("1"))}, "False"},
      {"DataFieldCount", Get, {}, "0"},
      {"DataFieldName", Get, {i0}, ""},
      {"GetFieldInfo", Method, {i0, i0, i0, f, f, f}, "False"},
      {"GetFieldInfoEx", Method, {i0, i0, i0, s0, s0}, "False"},
      {"Data", Get, {i0}, "<empty>"},
      {"AsText", Get, {i0}, ""},
      {"Structure", Get, {}, "<empty>"},
      {"ListName", Get, {i0}, ""},
      {"ListItemCount", Get, {Variant(AnsiString("COLOURS"))}, "0"},
      {"ListItemName", Get, {i0, Variant(int32_t{1})}, ""},
      {"GetListItemID", Method, {i0, Variant(AnsiString("Red"))}, undefined.c_str()},
      {"maxFieldValue", Method, {Variant(AnsiString("Index"))}, ""},
      {"GetListItemInfo",
       Method,
       {Variant(AnsiString("COLOURS")), Variant(int32_t{1}), i0, i0, i0, Variant(0.0f), Variant(0.0f), s0},
       "<empty>"},
      {"Caption", Put, {Variant(AnsiString("gone"))}, "<empty>"},
      {"DatabaseCursor", Put, {Variant(int32_t{1})}, "<empty>"},
      {"Data", Put, {i0, Variant()}, "<empty>"},
      {"AsText", Put, {i0, Variant(AnsiString("C"))}, "<empty>"},
      {"EditDate", Put, {Variant::FromDate(45000.0)}, "<empty>"},
      {"First", Method, {}, "<empty>"},
      {"Prior", Method, {}, "<empty>"},
      {"Next", Method, {}, "<empty>"},
      {"Last", Method, {}, "<empty>"},
      {"Save", Method, {}, "<empty>"},
      {"Activate", Method, {}, "<empty>"},
      {"ShowField", Method, {i0, i0, i0}, "<empty>"},
      {"ChangeVisibleState", Method, {Variant(int32_t{3})}, "<empty>"},
      {"LockVisualUpdates", Method, {Variant(true)}, "<empty>"},
      {"Close", Method, {}, "<empty>"},
  };
  for (const TAnswer& answer : table) {
    SCOPED_TRACE(answer.Name);
    std::vector<Variant> args = answer.Args;
    Variant result;
    EXPECT_NO_THROW(result = CallOut(doc, answer.Name, answer.Flags, args));
    EXPECT_EQ(Text(result), answer.Expected);
    if (SameText(answer.Name, "GetFieldInfoEx")) {
      EXPECT_EQ(args[1].AsInteger(), UndefInteger);
      EXPECT_EQ(args[2].AsInteger(), UndefInteger);
      EXPECT_EQ(args[3].AsString(), "");
    }
    if (SameText(answer.Name, "GetListItemInfo")) {
      EXPECT_EQ(args[2].AsInteger(), 0);
      EXPECT_EQ(args[3].AsInteger(), UndefInteger);
      EXPECT_EQ(args[7].AsString(), "");
    }
  }
  const double edited = Call(doc, "EditDate").AsDouble();
  EXPECT_NEAR(edited, Now(), 1.0 / 1440);
}

TEST_F(DocumentObjectTest, TheCursorAndTheButtonsFollowTheNavigator) {
  const AnsiString base = MakeFixtureDatabase(folder.Path(), "three", 3);
  const Variant doc = OpenDocument(base);
  TMDIChild* child = WindowOf(base);
  ASSERT_NE(child, nullptr);
  auto cursor = [&] { return Call(doc, "DatabaseCursor").AsInteger(); };
  Call(doc, "DatabaseCursor", {Variant(int32_t{2})}, Put);
  EXPECT_EQ(cursor(), 2);
  EXPECT_EQ(child->DBNavigator()->CurrentRecord(), 2);
  EXPECT_EQ(child->Manager()->FLastReadEntry, 2);
  for (const int32_t outside : {0, -1, 4, UndefInteger}) {
    Call(doc, "DatabaseCursor", {Variant(outside)}, Put);
    EXPECT_EQ(cursor(), 2) << outside;
  }
  EXPECT_FALSE(Call(doc, "EOF").AsBoolean());
  EXPECT_FALSE(Call(doc, "BOF").AsBoolean());
  struct TStep {
    const char* Button;
    int32_t Record;
    bool Eof, Bof;
  };
  // Prior on the first record and Next on the last are disabled buttons: nothing happens.
  const TStep steps[] = {{"First", 1, false, true}, {"Prior", 1, false, true},  {"Last", 3, true, false},
                         {"Next", 3, true, false},  {"Prior", 2, false, false}, {"Next", 3, true, false}};
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Button);
    Call(doc, step.Button, {}, Method);
    EXPECT_EQ(cursor(), step.Record);
    EXPECT_EQ(child->DBNavigator()->CurrentRecord(), step.Record);
    EXPECT_EQ(Call(doc, "EOF").AsBoolean(), step.Eof);
    EXPECT_EQ(Call(doc, "BOF").AsBoolean(), step.Bof);
  }
  // A new record only with the update switch on.
  EXPECT_FALSE(Call(doc, "NewRecord", {}, Method).AsBoolean());
  EXPECT_EQ(Call(doc, "RecordCount").AsInteger(), 3);
  Call(doc, "ReadOnly", {Variant(false)}, Put);
  ASSERT_FALSE(Call(doc, "ReadOnly").AsBoolean());
  EXPECT_TRUE(Call(doc, "NewRecord", {}, Method).AsBoolean());
  EXPECT_EQ(Call(doc, "RecordCount").AsInteger(), 4);
  EXPECT_EQ(child->Manager()->NTotalPhysical(), 4);
  // A list of one record and an empty one: at its end and its beginning at once.
  for (const int32_t count : {1, 0}) {
    SCOPED_TRACE(count);
    const Variant other = OpenDocument(MakeFixtureDatabase(folder.Path(), "n" + IntToStr(count), count));
    EXPECT_EQ(Call(other, "RecordCount").AsInteger(), count);
    EXPECT_TRUE(Call(other, "EOF").AsBoolean());
    EXPECT_TRUE(Call(other, "BOF").AsBoolean());
  }
  EXPECT_TRUE(boxes->Requests().empty());
}

// Every value read from record 2 and written into record 1 reads back the same; the window's form
// and its grid show the written value, and the record on disk holds it.
TEST_F(DocumentObjectTest, ValuesWrittenReadBackAndTheFormAndTheGridShowThem) {
  const AnsiString base = MakeKindsDatabase();
  const Variant doc = OpenDocument(base);
  TMDIChild* child = WindowOf(base);
  ASSERT_NE(child, nullptr);
  // The window shows every field: in a column of its grid or an element of its form.
  child->ChangeDefaultFormTable();
  Call(doc, "ReadOnly", {Variant(false)}, Put);
  ASSERT_FALSE(Call(doc, "ReadOnly").AsBoolean());
  EXPECT_EQ(Call(doc, "DataFieldCount").AsInteger(), FieldTotal);
  Call(doc, "DatabaseCursor", {Variant(int32_t{2})}, Put);
  std::vector<Variant> second;
  for (int32_t i = 0; i < FieldTotal; ++i) second.push_back(Call(doc, "Data", {Variant(i)}));
  Call(doc, "DatabaseCursor", {Variant(int32_t{1})}, Put);
  for (int32_t i = fSmiles; i <= fMeasured; ++i) {
    SCOPED_TRACE(Call(doc, "DataFieldName", {Variant(i)}).AsString());
    ASSERT_FALSE(Bytes(second[static_cast<size_t>(i)]).empty());
    EXPECT_NE(Bytes(Call(doc, "Data", {Variant(i)})), Bytes(second[static_cast<size_t>(i)]));
    Call(doc, "Data", {Variant(i), second[static_cast<size_t>(i)]}, Put);
    EXPECT_EQ(Bytes(Call(doc, "Data", {Variant(i)})), Bytes(second[static_cast<size_t>(i)]));
  }
  EXPECT_TRUE(Call(doc, "Data", {Variant(int32_t{FieldTotal})}).IsEmpty());
  EXPECT_TRUE(Call(doc, "Data", {Variant(int32_t{-1})}).IsEmpty());
  const std::string smiles = NCISampleRecord(2).Item("SMILES");
  EXPECT_EQ(Call(doc, "AsText", {Variant(int32_t{fSmiles})}).AsString().substr(0, smiles.size()), smiles);
  // The form's elements show the values written.
  TDBManager& engine = *child->Manager();
  TFullEntryContent shown(engine.FDBContent.get(), engine.FAllList, 0, 0),
      written(engine.FDBContent.get(), engine.FAllList, 0, 0);
  int32_t elements = 0;
  for (int32_t i = fSmiles; i <= fMeasured; ++i) {
    TDataControl* element = FormElement(*child, i + 1);
    if (!element) continue;
    SCOPED_TRACE(i);
    ++elements;
    ASSERT_TRUE(element->GetData(shown.EntryContent(static_cast<uint32_t>(i))));
    written.EntryContent(static_cast<uint32_t>(i))->SetVariantData(second[static_cast<size_t>(i)]);
    EXPECT_EQ(shown.EntryContent(static_cast<uint32_t>(i))->AsText(),
              written.EntryContent(static_cast<uint32_t>(i))->AsText());
  }
  EXPECT_GT(elements, 0);
  // The grid's rows of records 1 and 2 both show it.
  int32_t cells = 0;
  for (int32_t r = 0; r < child->GridData->RowCount(); ++r)
    for (int32_t c = 0; c < child->GridData->ColCount(); ++c) cells += child->GridData->Cells(c, r) == smiles;
  EXPECT_EQ(cells, 2);
  // The record on disk.
  TFullEntryContent stored(engine.FDBContent.get(), engine.FAllList, 0, 0);
  ASSERT_TRUE(engine.ReadExternalContent(1, &stored));
  EXPECT_EQ(stored.EntryContent(fSmiles)->AsString(), smiles);
  EXPECT_EQ(stored.EntryContent(fColour)->FL[0], 2);
  EXPECT_EQ(stored.EntryContent(fNotes)->AsString(), "Note of record 2");
  EXPECT_TRUE(boxes->Requests().empty());
}

// The structures the object gives are those of the source records and the gross formulas of the
// calculated field are RDKit's, as RDKit judges from molfiles the program writes; the numeric
// calculated field gives its single-precision value.
TEST_F(DocumentObjectTest, StructuresAndGrossFormulasAgreeWithRDKit) {
  const AnsiString base = MakeKindsDatabase();
  const Variant doc = OpenDocument(base);
  std::ofstream checks(folder.Name("checks.tsv").c_str());
  for (int32_t k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    Call(doc, "DatabaseCursor", {Variant(k)}, Put);
    const Variant structure = Call(doc, "Structure");
    ASSERT_EQ(VarType(structure), varArray | varByte);
    TSimpleMolecule molecule;
    molecule.VariantToMolecule(structure);
    AnsiString molfile;
    StructureToMolfile(&molecule, nullptr, false, molfile);
    const AnsiString ours = folder.Write("ours" + std::to_string(k) + ".mol", molfile);
    const AnsiString source = folder.Write("source" + std::to_string(k) + ".mol", NCISampleRecord(k).Molfile);
    const AnsiString gross = Call(doc, "AsText", {Variant(int32_t{fGross})}).AsString();
    ASSERT_FALSE(gross.empty());
    checks << "formula\t" << gross << "\t" << source << "\n";
    checks << "smiles\t" << ours << "\t" << source << "\n";
    const AnsiString scaled = Call(doc, "AsText", {Variant(int32_t{fScaled})}).AsString();
    EXPECT_NEAR(std::stod(scaled), static_cast<float>((1 - k) * 1.1 + 0.3), 1e-5) << scaled;
  }
  checks.close();
  const TProcessResult judged =
      Python({std::string(ZARN_TEST_DATA_DIR) + "/documentobject_judge.py", folder.Name("checks.tsv")});
  EXPECT_EQ(judged.ExitCode, 0) << judged.Error;
  EXPECT_EQ(judged.Output, "checked 6\n");
}

// A structure written by the client shows in the form's structure window and leaves the record
// modified, its atoms without the numbers of another record.
TEST_F(DocumentObjectTest, AStructureWrittenShowsInTheFormAndMarksTheRecordModified) {
  const AnsiString base = MakeKindsDatabase();
  const Variant doc = OpenDocument(base);
  TMDIChild* child = WindowOf(base);
  ASSERT_NE(child, nullptr);
  child->SetBounds(0, 0, 1000, 760);
  Call(doc, "ReadOnly", {Variant(false)}, Put);
  Call(doc, "DatabaseCursor", {Variant(int32_t{3})}, Put);
  const Variant third = Call(doc, "Structure");
  TSimpleMolecule expected;
  expected.VariantToMolecule(third);
  Call(doc, "DatabaseCursor", {Variant(int32_t{1})}, Put);
  EXPECT_TRUE(Call(doc, "Saved").AsBoolean());
  Call(doc, "Structure", {third}, Put);
  EXPECT_FALSE(Call(doc, "Saved").AsBoolean());
  TStructureWindow* window = nullptr;
  const TFormDescription* form = child->ViewForm();
  ASSERT_NE(form, nullptr);
  for (uint32_t i = 1; i <= form->DataCount() && !window; ++i)
    if (auto* control = dynamic_cast<TDataControl*>(form->GetData(i).FControlStore))
      window = dynamic_cast<TStructureWindow*>(control->MainControl());
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->Molecule(), nullptr);
  EXPECT_EQ(window->Molecule()->FAtom->NAtoms(), expected.FAtom->NAtoms());
  EXPECT_EQ(window->Molecule()->FBond->NBonds(), expected.FBond->NBonds());
  for (uint32_t a = 1; a <= child->CurrentStructure()->FAtom->NAtoms(); ++a)
    EXPECT_EQ(child->CurrentStructure()->FAtom->AEnumerator(a), 0);
  Shot("document_structure_written.png");
  // The save the client asks for writes it.
  Call(doc, "Save", {}, Method);
  EXPECT_TRUE(Call(doc, "Saved").AsBoolean());
  TDBManager& engine = *child->Manager();
  TFullEntryContent stored(engine.FDBContent.get(), engine.FAllList, 0, 0);
  ASSERT_TRUE(engine.ReadExternalContent(1, &stored));
  EXPECT_EQ(stored.EntryContent(0)->FMolecule->FAtom->NAtoms(), expected.FAtom->NAtoms());
  EXPECT_TRUE(boxes->Requests().empty());
}

// Field definitions for valid and invalid indices, the items of the three kinds of lists, names
// added to a simple list only, the greatest value of a field, the record's flag and the switches.
TEST_F(DocumentObjectTest, DefinitionsListsGreatestValuesAndSwitches) {
  const AnsiString base = MakeKindsDatabase();
  const Variant doc = OpenDocument(base);
  TMDIChild* child = WindowOf(base);
  ASSERT_NE(child, nullptr);
  const Variant i0(int32_t{0}), f(false), s0{AnsiString()};
  {
    std::vector<Variant> valid{Variant(int32_t{fCount}), i0, i0, f, f, f};
    EXPECT_TRUE(CallOut(doc, "GetFieldInfo", Method, valid).AsBoolean());
    EXPECT_EQ(valid[1].AsInteger(), ftv::Integer);
    // Outside the list the outputs stay as they came.
    for (const int32_t index : {-1, int32_t{FieldTotal}}) {
      std::vector<Variant> invalid{
          Variant(index), Variant(int32_t{77}), Variant(int32_t{88}), Variant(true), f, f};
      EXPECT_FALSE(CallOut(doc, "GetFieldInfo", Method, invalid).AsBoolean());
      EXPECT_EQ(invalid[1].AsInteger(), 77);
      EXPECT_EQ(invalid[2].AsInteger(), 88);
      EXPECT_TRUE(invalid[3].AsBoolean());
    }
    std::vector<Variant> ex{Variant(int32_t{fColour}), i0, i0, s0, s0};
    EXPECT_TRUE(CallOut(doc, "GetFieldInfoEx", Method, ex).AsBoolean());
    EXPECT_EQ(ex[1].AsInteger(), fColour + 1);
    EXPECT_EQ(ex[2].AsInteger(), 0);
    EXPECT_EQ(ex[3].AsString(), "{00000000-0000-0000-0000-000000000000}");
    EXPECT_EQ(ex[4].AsString(), "");
    for (const int32_t index : {-1, int32_t{FieldTotal}}) {
      std::vector<Variant> none{Variant(index), Variant(int32_t{5}), Variant(int32_t{5}),
                                Variant(AnsiString("x")), Variant(AnsiString("y"))};
      EXPECT_FALSE(CallOut(doc, "GetFieldInfoEx", Method, none).AsBoolean());
      EXPECT_EQ(none[1].AsInteger(), UndefInteger);
      EXPECT_EQ(none[2].AsInteger(), UndefInteger);
      EXPECT_EQ(none[3].AsString(), "");
      EXPECT_EQ(none[4].AsString(), "");
    }
  }
  // The first and last items of each kind of list, as the list itself holds them.
  struct TListCase {
    const char* List;
    int32_t Kind;
  };
  for (const TListCase& c : {TListCase{"COLOURS", 1}, TListCase{"SHAPES", 2}, TListCase{"TEMP", 3}}) {
    const TListMain* list = child->Manager()->FAllList->GetListFromName(c.List);
    ASSERT_NE(list, nullptr) << c.List;
    ASSERT_EQ(Call(doc, "ListItemCount", {Variant(AnsiString(c.List))}).AsInteger(), list->NumberItems());
    for (const int32_t item : {1, list->NumberItems()}) {
      SCOPED_TRACE(std::string(c.List) + " " + std::to_string(item));
      std::vector<Variant> args{
          Variant(AnsiString(c.List)), Variant(item), i0, i0, i0, Variant(0.0f), Variant(0.0f), s0};
      CallOut(doc, "GetListItemInfo", Method, args);
      const int32_t id = list->GetContentID(item - 1);
      EXPECT_EQ(args[2].AsInteger(), c.Kind);
      EXPECT_EQ(args[3].AsInteger(), id);
      EXPECT_EQ(args[7].AsString(), list->GetContentName(item));
      EXPECT_EQ(args[4].AsInteger(), c.Kind == 2 ? list->GetParentID(id) : UndefInteger);
      float a = UndefReal, b = UndefReal;
      if (c.Kind == 3) list->GetABValue(id, a, b);
      EXPECT_FLOAT_EQ(static_cast<float>(args[5].AsDouble()), a);
      EXPECT_FLOAT_EQ(static_cast<float>(args[6].AsDouble()), b);
    }
    for (const int32_t outside : {0, list->NumberItems() + 1}) {
      std::vector<Variant> args{Variant(AnsiString(c.List)),
                                Variant(outside),
                                Variant(int32_t{9}),
                                i0,
                                i0,
                                Variant(0.0f),
                                Variant(0.0f),
                                Variant(AnsiString("x"))};
      CallOut(doc, "GetListItemInfo", Method, args);
      EXPECT_EQ(args[2].AsInteger(), 0);
      EXPECT_EQ(args[3].AsInteger(), UndefInteger);
      EXPECT_EQ(args[7].AsString(), "");
    }
  }
  EXPECT_EQ(Call(doc, "ListItemName", {Variant(int32_t{fShape}), Variant(int32_t{2})}).AsString(), "Ball");
  EXPECT_EQ(Call(doc, "ListItemName", {Variant(int32_t{fCount}), Variant(int32_t{2})}).AsString(), "");
  EXPECT_NE(Call(doc, "ListName", {Variant(int32_t{fColour})}).AsString().find("COLOURS"), std::string::npos);
  EXPECT_EQ(Call(doc, "ListName", {Variant(int32_t{fCount})}).AsString(), "");
  // A new name joins a simple list; a hierarchy and a field without a list take none.
  const int32_t colours = Call(doc, "ListItemCount", {Variant(AnsiString("COLOURS"))}).AsInteger();
  const int32_t violet =
      Call(doc, "GetListItemID", {Variant(int32_t{fColour}), Variant(AnsiString("Violet"))}, Method)
          .AsInteger();
  EXPECT_GT(violet, 3);
  EXPECT_EQ(Call(doc, "ListItemCount", {Variant(AnsiString("COLOURS"))}).AsInteger(), colours + 1);
  EXPECT_EQ(Call(doc, "ListItemName", {Variant(int32_t{fColour}), Variant(violet)}).AsString(), "Violet");
  EXPECT_EQ(
      Call(doc, "GetListItemID", {Variant(int32_t{fShape}), Variant(AnsiString("Cube"))}, Method).AsInteger(),
      UndefInteger);
  EXPECT_EQ(Call(doc, "ListItemCount", {Variant(AnsiString("SHAPES"))}).AsInteger(), 3);
  EXPECT_EQ(
      Call(doc, "GetListItemID", {Variant(int32_t{fCount}), Variant(AnsiString("Red"))}, Method).AsInteger(),
      UndefInteger);
  // The greatest values: none above 0 among 0, -1 and -2; the greatest text; no such field.
  EXPECT_EQ(Call(doc, "maxFieldValue", {Variant(AnsiString("Count"))}, Method).AsString(), "");
  EXPECT_EQ(Call(doc, "maxFieldValue", {Variant(AnsiString("smiles"))}, Method).AsString(),
            std::max({NCISampleRecord(1).Item("SMILES"), NCISampleRecord(2).Item("SMILES"),
                      NCISampleRecord(3).Item("SMILES")}));
  EXPECT_EQ(Call(doc, "maxFieldValue", {Variant(AnsiString("Nothing"))}, Method).AsString(), "");
  // modified written true clears the flag.
  child->SetEntryModified(true);
  EXPECT_TRUE(Call(doc, "modified").AsBoolean());
  Call(doc, "modified", {Variant(true)}, Put);
  EXPECT_FALSE(child->EntryModified());
  // AutomationWarning false leaves the switch off through a member that leaves it alone, until the
  // next member that turns it on returns.
  Call(doc, "AutomationWarning", {Variant(false)}, Put);
  EXPECT_FALSE(child->DisplayMessage());
  EXPECT_FALSE(child->AutomationWarning());
  Call(doc, "DisplayProgress");
  Call(doc, "LockVisualUpdates", {Variant(false)}, Method);
  EXPECT_FALSE(child->DisplayMessage());
  Call(doc, "RecordCount");
  EXPECT_TRUE(child->DisplayMessage());
  // EditDate written changes nothing.
  const double edited = Call(doc, "EditDate").AsDouble();
  EXPECT_NO_THROW(Call(doc, "EditDate", {Variant::FromDate(1000.0)}, Put));
  EXPECT_EQ(Call(doc, "EditDate").AsDouble(), edited);
  EXPECT_TRUE(boxes->Requests().empty());
}

// The greatest values read from the named field alone are those of the whole records, structures
// decoded: positive counts, the greatest text, and none for fields of other types.
TEST_F(DocumentObjectTest, TheGreatestValuesAreThoseOfTheWholeRecords) {
  const AnsiString base = MakeKindsDatabase();
  std::map<std::string, std::string> whole;
  {
    TDBManager db(nullptr, nullptr, base, nullptr, "", false, false);
    const int32_t counts[] = {5, 12, 7};
    for (int32_t k = 1; k <= 3; ++k) {
      ASSERT_TRUE(db.ReadEntry(k));
      db.FOneEntry->EntryContent(fCount)->FL[0] = counts[k - 1];
      ASSERT_TRUE(db.EditEntry(k));
    }
    TFullEntryContent content(db.FDBContent.get(), db.FAllList, 0, 0);
    int32_t greatest = 0;
    WideString text;
    for (int32_t k = 1; k <= db.NTotalPhysical(); ++k) {
      ASSERT_TRUE(db.ReadExternalContent(k, &content));
      ASSERT_GT(content.EntryContent(0)->FMolecule->FAtom->NAtoms(), 0u);
      greatest = std::max(greatest, content.EntryContent(fCount)->FL[0]);
      text = std::max(text, AnsiToWide(content.EntryContent(fSmiles)->AsString()));
    }
    whole = {{"Count", std::to_string(greatest)}, {"SMILES", WideToAnsi(text)}, {"Notes", ""}, {"Gross", ""}};
  }
  EXPECT_EQ(whole["Count"], "12");
  const Variant doc = OpenDocument(base);
  for (const auto& [field, expected] : whole)
    EXPECT_EQ(Call(doc, "maxFieldValue", {Variant(AnsiString(field))}, Method).AsString(), expected) << field;
}

// The show numbers on the window's states; hiding the active window hands the focus on.
TEST_F(DocumentObjectTest, ShowNumbersSetTheWindowStates) {
  const AnsiString first = MakeFixtureDatabase(folder.Path(), "first", 2);
  const AnsiString second = MakeFixtureDatabase(folder.Path(), "second", 2);
  const Variant other = OpenDocument(first);
  const Variant doc = OpenDocument(second);
  TMDIChild* child = WindowOf(second);
  ASSERT_NE(child, nullptr);
  struct TShow {
    int32_t Number;
    bool Visible;
    TWindowState State;
  };
  const TShow table[] = {{0, false, wsNormal},   {1, true, wsNormal},    {2, true, wsMinimized},
                         {3, true, wsMaximized}, {4, true, wsNormal},    {5, true, wsNormal},
                         {6, true, wsMinimized}, {7, true, wsMinimized}, {8, true, wsNormal},
                         {9, true, wsNormal},    {10, true, wsNormal},   {-1, true, wsNormal}};
  for (const TShow& show : table) {
    SCOPED_TRACE(show.Number);
    child->SetWindowState(wsNormal);
    child->Show();
    ProcessEvents();
    Call(doc, "ChangeVisibleState", {Variant(show.Number)}, Method);
    ProcessEvents();
    EXPECT_EQ(child->Visible(), show.Visible);
    EXPECT_EQ(Call(doc, "Visible").AsBoolean(), show.Visible);
    if (show.Visible) {
      EXPECT_EQ(child->WindowState(), show.State);
    }
  }
  child->SetWindowState(wsNormal);
  Call(doc, "Activate", {}, Method);
  ProcessEvents();
  ASSERT_EQ(MainZarnForm->ActiveMDIChild(), child);
  Call(doc, "Visible", {Variant(false)}, Put);
  ProcessEvents();
  EXPECT_FALSE(child->Visible());
  EXPECT_EQ(MainZarnForm->ActiveMDIChild(), WindowOf(first));
  Call(doc, "Visible", {Variant(true)}, Put);
  EXPECT_TRUE(child->Visible());
  EXPECT_TRUE(boxes->Requests().empty());
}

// A document object whose caption read raises, as a member that fails.
class TRaisingDoc : public TZarnDocObject {
 public:
  AnsiString Get_Caption() override { throw EOleSysError("The caption cannot be read"); }
};

// After a member that fails (one that raises, and a write whose pending record cannot be saved)
// the window shows its next message box again; during the members none is shown.
TEST_F(DocumentObjectTest, AFailedMemberLeavesTheWindowShowingItsMessages) {
  RegisterZarnDocFactory([] { return std::make_shared<TRaisingDoc>(); });
  const AnsiString base = MakeFixtureDatabase(folder.Path(), "failing", 2);
  const Variant doc = OpenDocument(base);
  RegisterAutomationObjects();
  TMDIChild* child = WindowOf(base);
  ASSERT_NE(child, nullptr);
  const TAutomationCall raised =
      Run({ByName("OpenDocument", Method, {Variant(base + ".zov"), Variant(AnsiString())}),
           ByName("Caption", Get, {}, 0)})[1];
  EXPECT_EQ(raised.Error, "EOleSysError: The caption cannot be read");
  EXPECT_TRUE(child->DisplayMessage());
  child->SpeedMakeSetClick(nullptr);  // no marked record: the window says so
  ASSERT_EQ(boxes->Requests().size(), 1u);
  // A record whose pending edit cannot be written: the write changes nothing and shows nothing.
  Call(doc, "ReadOnly", {Variant(false)}, Put);
  ASSERT_FALSE(Call(doc, "ReadOnly").AsBoolean());
  const Variant before = Call(doc, "Data", {Variant(int32_t{3})});
  child->WriteModified(true);
  child->Manager()->FChangeUnfinished = true;
  Call(doc, "Data", {Variant(int32_t{3}), Call(doc, "Data", {Variant(int32_t{4})})}, Put);
  EXPECT_EQ(boxes->Requests().size(), 1u);
  EXPECT_TRUE(child->DisplayMessage());
  child->SpeedMakeSetClick(nullptr);
  EXPECT_EQ(boxes->Requests().size(), 2u);
  child->Manager()->FChangeUnfinished = false;
  child->WriteModified(false);
  EXPECT_EQ(Bytes(Call(doc, "Data", {Variant(int32_t{3})})), Bytes(before));
}

// A database with an export and an edit password not given yet: the reads of record data answer
// nothing and ask nothing; once the client asks for the export right and the user types the
// password, they answer. Without the edit password the update switch stays off and writes change
// nothing.
TEST_F(DocumentObjectTest, RecordDataGoesOutOnlyWithTheExportRightAndComesInOnlyWithTheEditRight) {
  const AnsiString base = MakeFixtureDatabase(folder.Path(), "guarded", 2);
  {
    std::unique_ptr<TDBManager> db = OpenFixtureDatabase(base);
    ASSERT_NE(db, nullptr);
    db->SetPassword(TPasswordKind::Export, "Out");
    db->SetPassword(TPasswordKind::Edit, "In");
    ASSERT_TRUE(db->SaveDBFile("", db->FCurrentDataVersion));
  }
  const Variant doc = OpenDocument(base);
  TMDIChild* child = WindowOf(base);
  ASSERT_NE(child, nullptr);
  const std::string smiles = NCISampleRecord(1).Item("SMILES");
  EXPECT_TRUE(Call(doc, "Data", {Variant(int32_t{3})}).IsEmpty());
  EXPECT_EQ(Call(doc, "AsText", {Variant(int32_t{3})}).AsString(), "");
  EXPECT_TRUE(Call(doc, "Structure").IsEmpty());
  EXPECT_TRUE(boxes->Requests().empty());
  // Without the edit password the switch does not turn on, and a write changes nothing.
  Call(doc, "ReadOnly", {Variant(false)}, Put);
  EXPECT_TRUE(Call(doc, "ReadOnly").AsBoolean());
  Call(doc, "AsText", {Variant(int32_t{3}), Variant(AnsiString("CCO"))}, Put);
  Call(doc, "Data", {Variant(int32_t{3}), Variant()}, Put);
  EXPECT_TRUE(boxes->Requests().empty());
  bool asked = false;
  gui_test::OnNextModal([&asked](TForm* Form) {
    auto* prompt = dynamic_cast<TFormPasswordInput*>(Form);
    ASSERT_NE(prompt, nullptr) << Form->Caption();
    asked = true;
    gui_test::TypeText(prompt->EditPassword, "Out");
    gui_test::Click(prompt->BitOK);
  });
  EXPECT_TRUE(Call(doc, "ExportProtection").AsBoolean());
  EXPECT_TRUE(asked);
  EXPECT_FALSE(Call(doc, "Data", {Variant(int32_t{3})}).IsEmpty());
  EXPECT_EQ(Call(doc, "AsText", {Variant(int32_t{3})}).AsString().substr(0, smiles.size()), smiles);
  EXPECT_FALSE(Call(doc, "Structure").IsEmpty());
  TFullEntryContent stored(child->Manager()->FDBContent.get(), child->Manager()->FAllList, 0, 0);
  ASSERT_TRUE(child->Manager()->ReadExternalContent(1, &stored));
  EXPECT_EQ(stored.EntryContent(3)->AsString(), smiles);
  EXPECT_TRUE(boxes->Requests().empty());
}

// The program's own clients of the document object, the reference field dialog and the print
// field object, list and find the fields of a real open database through it.
TEST_F(DocumentObjectTest, TheProgramsOwnClientsReadTheFieldsOfAnOpenDatabase) {
  const AnsiString base = MakeFixtureDatabase(folder.Path(), "listed", 2);
  ASSERT_NE(OpenFromFileMenu(base + ".zov"), nullptr);
  auto* dialog = new TFormDBReference(MainZarnForm);
  dialog->SetDatabaseName(base + ".zov");
  std::vector<std::string> listed;
  for (int32_t i = 0; i < dialog->ListFields->Items().Count(); ++i)
    listed.push_back(dialog->ListFields->Items().Strings(i));
  delete dialog;
  EXPECT_EQ(listed, (std::vector<std::string>{"<Entry number>", "Structure", "SMILES", "Index"}));
  EXPECT_EQ(MainZarnForm->MDIChildCount(), 1);
  TZarnFieldGraphicObject field;
  field.SetFieldName("Index");
  field.ResolveField();
  EXPECT_EQ(field.FieldNo(), 4);
  EXPECT_EQ(field.FieldType(), ftv::Integer);
  EXPECT_TRUE(boxes->Requests().empty());
}

}  // namespace
