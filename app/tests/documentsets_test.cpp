// The document object's members on record sets, searches and bulk reads, driven from the automation
// test plug-in's Tools menu entry of the started program and as clients call them: the same answers
// by name and by identifier, the closed answers, the set's list, order, marks and deletions, the
// searches (judged by RDKit), the bulk reads of a database of real NCI structures (judged by RDKit
// and Python's struct), the numbers written, client arrays of every wrong shape, and the export
// right.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/tests/automationprogram.h"
#include "app/tests/mainwindowwalk.h"
#include "core/bytearrays.h"
#include "core/int32list.h"
#include "core/tests/variantbytes.h"
#include "core/virtarray.h"
#include "docwindow/ui/mdichild.h"
#include "docwindow/ui/tests/rdkitbondmatches.h"
#include "drawing/drawmolecule.h"
// The match corpus's judge beside its own tests.
#define ZARN_MATCH_JUDGE ZARN_SOURCE_DIR "/drawing/tests/data/match_judge.py"
#include "drawing/tests/matchcorpus.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "engine/passwords.h"
#include "engine/tests/structuredatabase.h"
#include "formats/sdfwrite.h"
#include "formats/smiles/smilesparser.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/highlightstructure.h"
#include "forms/ui/navigator.h"
#include "molecule/simplemolecule.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/streams.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"
#include "schema/viewform.h"
#include "search/ui/sbuild.h"
#include "shell/ui/mainform.h"

namespace {

using namespace automation_program;
using gui_test::ProcessEvents;
using variant_bytes_test::ByteArray;
using V = std::vector<int32_t>;

// The fields of the bulk database after the three fixed ones.
enum : int32_t { fSmiles = 3, fWeight, fLogP, FieldTotal };

// The contents of a byte array as a string, bytes above 127 included. A value of another type and
// an array without elements both give the empty string, so equal results here do not prove equal
// types. Callers that care about the type check VarType or compare Text as well.
std::string Bytes(const Variant& Value) {
  if (VarType(Value) != (varArray | varByte)) return {};
  // Locking works on a local copy, so the caller's value can stay const. The unlock below must
  // pair with the lock, and the string is built before it, while the pointer still holds.
  Variant copy = Value;
  // The bounds are inclusive: 1 to 12 gives 12 bytes, and an empty array, whose high bound is one
  // below its low bound, gives 0 and leaves before the lock.
  const int32_t size = VarArrayHighBound(copy, 1) - VarArrayLowBound(copy, 1) + 1;
  if (size <= 0) return {};
  std::string bytes(static_cast<const char*>(VarArrayLock(copy)), static_cast<size_t>(size));
  VarArrayUnlock(copy);
  return bytes;
}

Variant Int32s(const V& Values) {
  return Int32ListToVariant(Values);
}

// The reverse of Int32s. The division drops an incomplete last number, so 6 bytes give one value
// and 3 bytes give none, and a value that is no byte array gives an empty list.
V Int32sOf(const Variant& Value) {
  const std::string bytes = Bytes(Value);
  V values(bytes.size() / 4);
  // Copied rather than cast, since the characters of a string carry no alignment promise for
  // int32_t. The guard keeps memcpy away from the pointer of an empty vector.
  if (!values.empty()) std::memcpy(values.data(), bytes.data(), values.size() * 4);
  return values;
}

std::string Hex(const std::string& Bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  // The loop variable is unsigned so that bytes from 0x80 up give indices 0 to 15. Byte 0x5a
  // becomes "5a": the high half first, in lower case, which is the form compared with the Python
  // script's output.
  for (const unsigned char c : Bytes) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

// A one-structure list for MultiStructureSearch: UInt16 N, then each molecule's special stream form.
Variant StructureList(const std::vector<const TSimpleMolecule*>& Molecules) {
  TMemoryStream s;
  // The count is narrowed to 16 bits, so a list may hold up to 65535 molecules. An empty list
  // still writes its count and gives an array of two zero bytes, not an empty array.
  s.WriteUInt16(static_cast<uint16_t>(Molecules.size()));
  for (const TSimpleMolecule* m : Molecules) {
    // The given molecules are const and are used again by the caller, so a copy is what gets
    // written to the stream.
    TSimpleMolecule copy;
    copy.MoleculeCopy(m);
    copy.SaveToStreamSpecialEx(s, 0, 0);
  }
  const auto* data = static_cast<const uint8_t*>(s.Memory());
  return ByteArray(1, std::vector<uint8_t>(data, data + s.Size()));
}

Variant SmilesMolecule(const char* Smiles) {
  TSimpleMolecule molecule;
  // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
  // value. After a SMILES that does not parse, the test goes on with whatever the molecule then
  // holds and is already marked as failed.
  EXPECT_TRUE(SmilesToMolecule(Smiles, molecule, true)) << Smiles;
  return molecule.MoleculeToVariant();
}

// The fixture of all tests here: it builds the NCI database they read and offers two list helpers.
// ListOf looks at the window itself and not through the automation object, so a test can set a
// value by a member and check its effect by another path.
class DocumentSetsTest : public AutomationProgramTest {
 protected:
  void SetUp() override {
    RegisterProgramServices();
    AutomationProgramTest::SetUp();
  }

  // The database "bulk" of Count NCI records: SMILES, and the real fields "AMW" and "CLOGP" holding
  // the SD items of the same names.
  AnsiString MakeBulkDatabase(int32_t Count) {
    // Ownership stays here: the vector keeps the field objects alive while the list carries plain
    // pointers to them. Both must last until CreateFixtureDatabase has returned.
    std::vector<std::unique_ptr<TSingleBase>> fields;
    TList list;
    const std::pair<const char*, int32_t> kinds[] = {
        {"SMILES", ftv::ANSIString}, {"AMW", ftv::Real}, {"CLOGP", ftv::Real}};
    for (size_t i = 0; i < std::size(kinds); ++i) {
      auto field = std::make_unique<TSingleBase>();
      field->FieldName = kinds[i].first;
      field->FieldType = kinds[i].second;
      // The identifiers run one ahead of the field indices: SMILES has index 3 and identifier 4,
      // AMW 4 and 5, CLOGP 5 and 6. The tests address fields by index through the enumeration
      // above, whose order must match the table of kinds.
      field->ThisID = static_cast<int32_t>(i) + 4;
      list.Add(field.get());
      fields.push_back(std::move(field));
    }
    std::unique_ptr<TDBManager> db = CreateFixtureDatabase(folder.Path(), "bulk", list);
    // One entry object of the manager serves as the buffer for every record appended below, so
    // whatever a record leaves in it is still there for the next one.
    TFullEntryContent& entry = *db->FOneEntry;
    for (int32_t k = 1; k <= Count; ++k) {
      const TNCIRecord& source = NCISampleRecord(k);
      std::unique_ptr<TDrawMolecule> structure = NCIStructure(source);
      // The structure is lent to the entry by exchanging the two owners. After the append the same
      // exchange gives the entry its former molecule back, and the NCI structure is freed at the
      // end of the loop pass.
      std::swap(entry.EntryContent(0)->FMolecule, structure);
      const std::string texts[] = {source.Item("SMILES"), source.Item("AMW"), source.Item("CLOGP")};
      for (int32_t f = fSmiles; f < FieldTotal; ++f) {
        // Cleared first because the entry is reused: a source record without a CLOGP item would
        // otherwise be stored with the value of the record before it.
        entry.EntryContent(f)->ContentFromText("");
        if (!texts[f - fSmiles].empty()) {
          EXPECT_TRUE(entry.EntryContent(f)->ContentFromText(texts[f - fSmiles].c_str()));
        }
      }
      // Record k of the database is NCI record k. The tests depend on this when they look up the
      // expected SMILES, molfile or number by the record number alone.
      EXPECT_EQ(db->AppendEntry(true), k);
      std::swap(entry.EntryContent(0)->FMolecule, structure);
    }
    // The path comes without the extension. The manager is destroyed as this function returns, so
    // the database is no longer held by it when a test opens it as a document.
    return folder.Name("bulk");
  }

  static V ListOf(const TMDIChild& Window) {
    V list;
    // The enumerator counts from 0, while the values it holds are physical record numbers counted
    // from 1. The order is kept, since several tests check it.
    for (int32_t i = 0; i < Window.ENumerator()->Count(); ++i)
      list.push_back(Window.ENumerator()->getAsLongint(i));
    return list;
  }
  static V Ascending(int32_t Count) {
    V all;
    for (int32_t r = 1; r <= Count; ++r) all.push_back(r);
    return all;
  }
};

// Every member on sets, searches and bulk reads, each called by name and then by identifier from
// the plug-in's Tools menu entry: the same answers and by-reference outputs, none failing. The
// update switch is off, so that nothing is deleted or written; InvertSet runs twice and gives the
// whole list back.
TEST_F(DocumentSetsTest, EveryMemberAnswersAlikeByNameAndByIdentifierFromTheToolsMenu) {
  const AnsiString base = MakeBulkDatabase(6);
  struct TMember {
    const char* Name;
    TDispID DispID;
    std::uint16_t Flags;
    std::vector<Variant> Args;
  };
  // Arguments shared by many rows of the table. Each row stores its own Variant, so the rows stay
  // independent of these names.
  const Variant f(false), t(true), i0(int32_t{0}), i1(int32_t{1}), id(AnsiString("1"));
  const Variant records = Int32s({2, 4}), fields = Int32s({fWeight, fLogP});
  // CollectStructures takes a count before the record numbers, unlike the other bulk reads: this
  // asks for two records, 1 and 3.
  V header = {2, 1, 3};
  const Variant structures = Int32s(header);
  // The order of the rows matters, since all calls act on one open document. Values are put before
  // they are read, the six similarity values need the list of six set just before, and each row
  // must stand being run twice in succession, as the calls by name and by identifier follow each
  // other directly.
  const std::vector<TMember> members = {
      {"PhysicalEntryList", 259, Put, {Int32s({1, 2, 3, 4, 5, 6})}},
      {"RFactorList", 260, Put, {Int32s({0, 0, 0, 0, 0, 0})}},
      {"Bookmark", 253, Put, {Variant(int32_t{2}), t}},
      {"StructureSelection", 247, Put, {Variant()}},
      {"PhysicalEntryList", 259, Get, {}},
      {"RFactorList", 260, Get, {}},
      {"Bookmark", 253, Get, {Variant(int32_t{2})}},
      {"SetBookmarks", 275, Method, {Int32s({1, 3})}},
      {"ClearAllBookmarks", 274, Method, {}},
      {"LogicalRecordCount", 298, Method, {}},
      {"RemoveSorting", 279, Method, {}},
      {"reReadSet", 301, Method, {}},
      {"RetrieveAll", 248, Method, {}},
      {"StructureSelection", 247, Get, {}},
      {"OverrideDataID", 241, Method, {id, Variant(AnsiString("x")), Variant(int32_t{fSmiles}), f, f}},
      {"AppendRecordID", 257, Method, {id, Variant(AnsiString("x")), f, f, f}},
      {"FindDataID", 244, Method, {id}},
      {"GetDataID", 246, Method, {id, Variant(int32_t{fSmiles})}},
      {"GetIDForEntry", 265, Method, {Variant(int32_t{3})}},
      {"ShowFragment", 245, Method, {SmilesMolecule("c1ccccc1")}},
      {"DeleteSet", 285, Method, {}},
      {"InvertSet", 286, Method, {}},
      {"DeleteRecord", 287, Method, {Variant(int32_t{2})}},
      {"SimilarSearch", 258, Method, {SmilesMolecule("c1ccccc1")}},
      {"MultiStructureSearch", 294, Method, {StructureList({}), Variant(int32_t{1}), i1, i0, i0, f}},
      {"ReadQuickStructure", 261, Method, {Variant(int32_t{2}), t}},
      {"ReadQuickStructure", 261, Method, {Variant(int32_t{-1}), t}},
      {"CollectCodes", 262, Method, {records, i0, Variant(int32_t{2})}},
      {"CollectCodesWithID", 273, Method, {records, i0, Variant(int32_t{2}), Variant(int32_t{fSmiles})}},
      {"CollectStructures", 276, Method, {structures}},
      {"CollectAll", 277, Method, {fields, records, i0, Variant(int32_t{2})}},
      {"CollectSortedStrCodes", 296, Method, {Variant(folder.Name("sorted.bin")), i0, i0}},
      {"CollectDigitalFields", 297, Method, {fields, records, Variant(), i0, f}},
      {"EditDigitalFields", 295, Method, {Variant(AnsiString("4")), Int32s({7}), f}},
  };
  std::vector<TAutomationCall> calls = {
      ByName("OpenDocument", Method, {Variant(base), Variant(AnsiString())})};
  // Opening the document is call 0, so the row with index i has its call by name at 1 + 2i and its
  // call by identifier at 2 + 2i. The comparison loop relies on this pairing.
  for (const TMember& m : members) {
    calls.push_back(ByName(m.Name, m.Flags, m.Args, 0));
    calls.push_back(ById(m.DispID, m.Flags, m.Args, 0));
  }
  Script->KeepObject = true;
  const std::vector<TAutomationCall> done = Run(calls);
  // The loop below reads the calls in pairs by position, so a shortened result list has to end the
  // test here.
  ASSERT_EQ(done.size(), calls.size());
  ASSERT_FALSE(done[0].Result.IsEmpty()) << done[0].Error;
  std::map<std::string, std::string> answers;
  for (size_t i = 1; i + 1 < done.size(); i += 2) {
    const TAutomationCall& byName = done[i];
    const TAutomationCall& byId = done[i + 1];
    SCOPED_TRACE(byName.Name);
    EXPECT_EQ(byName.Error, "");
    EXPECT_EQ(byId.Error, "");
    EXPECT_EQ(Text(byName.Result), Text(byId.Result));
    EXPECT_EQ(Bytes(byName.Result), Bytes(byId.Result));
    ASSERT_EQ(byName.Args.size(), byId.Args.size());
    // The arguments are compared as they stand after the calls, which covers what a member wrote
    // by reference. Text and Bytes are both compared, Bytes being the one that looks at the
    // contents of byte arrays.
    for (size_t a = 0; a < byName.Args.size(); ++a) {
      EXPECT_EQ(Text(byName.Args[a]), Text(byId.Args[a])) << "argument " << a;
      EXPECT_EQ(Bytes(byName.Args[a]), Bytes(byId.Args[a])) << "argument " << a;
    }
    // Puts are left out, because a property is put and read under the same name. Where a member
    // has two rows, as ReadQuickStructure has, the later answer replaces the earlier one.
    if (byName.Flags != Put) answers[byName.Name] = Text(byName.Result);
  }
  EXPECT_EQ(answers["LogicalRecordCount"], "6");
  // With updates switched off, both DeleteSet and EditDigitalFields answer 10, while DeleteRecord
  // can only say False. InvertSet's 0 means success.
  EXPECT_EQ(answers["DeleteSet"], "10");
  EXPECT_EQ(answers["InvertSet"], "0");
  EXPECT_EQ(answers["DeleteRecord"], "False");
  EXPECT_EQ(answers["SimilarSearch"], "True");
  EXPECT_EQ(answers["CollectCodes"], "True");
  EXPECT_EQ(answers["CollectStructures"], "True");
  EXPECT_EQ(answers["CollectAll"], "True");
  EXPECT_EQ(answers["CollectDigitalFields"], "0");
  EXPECT_EQ(answers["EditDigitalFields"], "10");
  TMDIChild* child = WindowOf(base);
  ASSERT_NE(child, nullptr);
  // The two runs of InvertSet cancel out: the first empties the full list, the second fills it
  // again, and the calls after them leave all six records listed in ascending order.
  EXPECT_EQ(ListOf(*child), Ascending(6));
  EXPECT_EQ(child->Manager()->NTotalPhysical(), 6);
  EXPECT_TRUE(boxes->Requests().empty());
}

// The closed answers of an object whose window has gone, none failing, none reaching for it.
TEST_F(DocumentSetsTest, WithoutAWindowEveryMemberGivesItsClosedAnswer) {
  const AnsiString base = MakeFixtureDatabase(folder.Path(), "gone", 3);
  const Variant doc = OpenDocument(base);
  TMDIChild* child = WindowOf(base);
  ASSERT_NE(child, nullptr);
  child->Close();
  // Closing takes effect only once the pending events have run. The check after it makes sure that
  // the window is really gone while the document object is still held, which is the state under
  // test.
  ProcessEvents();
  ASSERT_EQ(WindowOf(base), nullptr);
  const Variant f(false), i0(int32_t{0}), id(AnsiString("1")), list = Int32s({1, 2});
  struct TAnswer {
    const char* Name;
    std::uint16_t Flags;
    std::vector<Variant> Args;
    const char* Expected;
  };
  // The expected texts keep two kinds of nothing apart: "<empty>" is an empty Variant, while
  // GetIDForEntry gives an empty string. InvertSet's 0 and SimilarSearch's True are the same
  // answers these members give when they succeed, so a client cannot tell a missing window from
  // them.
  const std::vector<TAnswer> table = {
      {"OverrideDataID", Method, {id, id, i0, f, f}, "-4"},
      {"AppendRecordID", Method, {id, Variant(AnsiString("x")), f, f, f}, "-4"},
      {"FindDataID", Method, {id}, "-4"},
      {"GetDataID", Method, {id, i0}, "<empty>"},
      {"GetIDForEntry", Method, {Variant(int32_t{1})}, ""},
      {"ShowFragment", Method, {Variant()}, "<empty>"},
      {"StructureSelection", Get, {}, "<empty>"},
      {"StructureSelection", Put, {list}, "<empty>"},
      {"RetrieveAll", Method, {}, "<empty>"},
      {"reReadSet", Method, {}, "<empty>"},
      {"Bookmark", Get, {Variant(int32_t{1})}, "False"},
      {"Bookmark", Put, {Variant(int32_t{1}), Variant(true)}, "<empty>"},
      {"ClearAllBookmarks", Method, {}, "<empty>"},
      {"SetBookmarks", Method, {list}, "<empty>"},
      {"PhysicalEntryList", Get, {}, "<empty>"},
      {"PhysicalEntryList", Put, {list}, "<empty>"},
      {"RFactorList", Get, {}, "<empty>"},
      {"RFactorList", Put, {list}, "<empty>"},
      {"RemoveSorting", Method, {}, "<empty>"},
      {"LogicalRecordCount", Method, {}, "0"},
      {"DeleteSet", Method, {}, "-1"},
      {"InvertSet", Method, {}, "0"},
      {"DeleteRecord", Method, {Variant(int32_t{1})}, "False"},
      {"StructureSearch", Method, {Variant(), i0, f}, "<empty>"},
      {"SimilarSearch", Method, {SmilesMolecule("CCO")}, "True"},
      {"MultiStructureSearch", Method, {Variant(), i0, i0, i0, i0, f}, "<empty>"},
      {"ReadQuickStructure", Method, {Variant(int32_t{1}), f}, "<empty>"},
      {"CollectCodes", Method, {list, i0, i0}, "False"},
      {"CollectCodesWithID", Method, {list, i0, i0, i0}, "False"},
      {"CollectStructures", Method, {list}, "False"},
      {"CollectAll", Method, {Variant(), list, i0, i0}, "False"},
      {"CollectSortedStrCodes", Method, {Variant(folder.Name("s.bin")), i0, i0}, "False"},
      {"CollectDigitalFields", Method, {list, list, Variant(), i0, f}, "1"},
      {"EditDigitalFields", Method, {Variant(AnsiString("3")), list, f}, "1"},
  };
  for (const TAnswer& answer : table) {
    SCOPED_TRACE(answer.Name);
    // The call may write into its arguments, and the table is const, so each row is run on a copy
    // of its own.
    std::vector<Variant> args = answer.Args;
    Variant result;
    EXPECT_NO_THROW(result = CallOut(doc, answer.Name, answer.Flags, args));
    EXPECT_EQ(Text(result), answer.Expected);
  }
  EXPECT_FALSE(std::filesystem::exists(folder.Name("s.bin")));
}

// The set's list, its similarity values, its order, its deletion and inversion, one record's
// deletion, the similarity search and the marks, as the window and the database show them.
TEST_F(DocumentSetsTest, TheSetsListOrderMarksAndDeletionsFollowTheClient) {
  const AnsiString base = MakeBulkDatabase(8);
  const Variant doc = OpenDocument(base);
  TMDIChild* child = WindowOf(base);
  ASSERT_NE(child, nullptr);
  // The list round-trips.
  Call(doc, "PhysicalEntryList", {Int32s({7, 2, 5})}, Put);
  // The client's order is kept as given and not sorted, and reading the property back gives the
  // same order.
  EXPECT_EQ(ListOf(*child), (V{7, 2, 5}));
  EXPECT_EQ(Int32sOf(Call(doc, "PhysicalEntryList")), (V{7, 2, 5}));
  EXPECT_EQ(Call(doc, "LogicalRecordCount", {}, Method).AsInteger(), 3);
  // Similarity values of 4 x the list's length show the column; any other length changes nothing.
  const float values[] = {0.25f, 0.5f, 0.75f};
  // Three records need three 32-bit reals, that is 12 bytes.
  Variant rf = ByteArray(1, std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(values),
                                                 reinterpret_cast<const uint8_t*>(values) + 12));
  // With three records listed, the wrong values are 8, 16 and 3 bytes, then 12 bytes whose array
  // starts at 0, and a text. The fourth shows that the right length is not enough: the lower bound
  // has to be 1 as well.
  for (const Variant& wrong : {Int32s({1, 2}), Int32s({1, 2, 3, 4}), ByteArray(1, {1, 2, 3}),
                               ByteArray(0, std::vector<uint8_t>(12, 0)), Variant(AnsiString("x"))}) {
    EXPECT_NO_THROW(Call(doc, "RFactorList", {wrong}, Put));
    EXPECT_FALSE(child->RFInserted());
    EXPECT_TRUE(Call(doc, "RFactorList").IsEmpty());
  }
  Call(doc, "RFactorList", {rf}, Put);
  EXPECT_TRUE(child->RFInserted());
  EXPECT_EQ(Bytes(Call(doc, "RFactorList")), Bytes(rf));
  Shot("documentsets_rfactors.png");
  // Sorting removed: ascending physical order.
  Call(doc, "RemoveSorting", {}, Method);
  EXPECT_EQ(ListOf(*child), (V{2, 5, 7}));
  // Marks follow the navigator and the grid.
  Call(doc, "PhysicalEntryList", {Int32s(Ascending(8))}, Put);
  Call(doc, "Bookmark", {Variant(int32_t{3}), Variant(true)}, Put);
  EXPECT_TRUE(child->DBNavigator()->GetBookmark(3));
  EXPECT_TRUE(Call(doc, "Bookmark", {Variant(int32_t{3})}).AsBoolean());
  // Record 9 does not exist in a database of eight. Reading its mark gives False, and setting it
  // in the next line is passed over without an error.
  EXPECT_FALSE(Call(doc, "Bookmark", {Variant(int32_t{9})}).AsBoolean());
  Call(doc, "Bookmark", {Variant(int32_t{9}), Variant(true)}, Put);
  // The new marks replace the old ones: record 3, marked above, must be unmarked afterwards, which
  // the loop and the count of 3 both check.
  Call(doc, "SetBookmarks", {Int32s({1, 4, 6})}, Method);
  for (int32_t r = 1; r <= 8; ++r)
    EXPECT_EQ(child->DBNavigator()->GetBookmark(r), r == 1 || r == 4 || r == 6) << r;
  EXPECT_EQ(child->DBNavigator()->BookmarkCount(), 3);
  Call(doc, "ClearAllBookmarks", {}, Method);
  EXPECT_EQ(child->DBNavigator()->BookmarkCount(), 0);
  // The similarity search leaves no values and the list ascending.
  Call(doc, "PhysicalEntryList", {Int32s({8, 3, 1})}, Put);
  EXPECT_TRUE(Call(doc, "SimilarSearch", {SmilesMolecule("c1ccccc1")}, Method).AsBoolean());
  EXPECT_TRUE(Call(doc, "RFactorList").IsEmpty());
  // The search leaves the same three records in the set, but in ascending order: 8, 3, 1 becomes
  // 1, 3, 8.
  EXPECT_EQ(ListOf(*child), (V{1, 3, 8}));
  // Inverted: the other records ascending; twice: all of them.
  EXPECT_EQ(Call(doc, "InvertSet", {}, Method).AsInteger(), 0);
  // The complement within the eight records: without 1, 3 and 8 there remain 2, 4, 5, 6 and 7.
  EXPECT_EQ(ListOf(*child), (V{2, 4, 5, 6, 7}));
  EXPECT_EQ(child->DBNavigator()->RecordCount(), 5);
  Call(doc, "RetrieveAll", {}, Method);
  ASSERT_EQ(ListOf(*child), Ascending(8));
  EXPECT_EQ(Call(doc, "InvertSet", {}, Method).AsInteger(), 0);
  // Inverting the whole list gives an empty one, and inverting the empty list gives every record
  // again. An empty set is thus a valid state and is not taken to mean all records.
  EXPECT_TRUE(ListOf(*child).empty());
  EXPECT_EQ(Call(doc, "InvertSet", {}, Method).AsInteger(), 0);
  EXPECT_EQ(ListOf(*child), Ascending(8));
  // Deletions need the update switch.
  EXPECT_EQ(Call(doc, "DeleteSet", {}, Method).AsInteger(), 10);
  EXPECT_FALSE(Call(doc, "DeleteRecord", {Variant(int32_t{2})}, Method).AsBoolean());
  EXPECT_EQ(child->Manager()->NTotalPhysical(), 8);
  Call(doc, "ReadOnly", {Variant(false)}, Put);
  // Read back before going on: if the switch had not taken effect, the refusals below would come
  // from it and not from the record numbers.
  ASSERT_FALSE(Call(doc, "ReadOnly").AsBoolean());
  Call(doc, "PhysicalEntryList", {Int32s({6, 2, 4})}, Put);
  // Record 1 exists but is not in the set 6, 2, 4, and it is refused just like the numbers that
  // name no record at all.
  for (const int32_t outside : {1, 0, -3, 9, 100})
    EXPECT_FALSE(Call(doc, "DeleteRecord", {Variant(outside)}, Method).AsBoolean()) << outside;
  EXPECT_EQ(child->Manager()->NTotalPhysical(), 8);
  EXPECT_EQ(ListOf(*child), (V{6, 2, 4}));
  EXPECT_TRUE(Call(doc, "DeleteRecord", {Variant(int32_t{2})}, Method).AsBoolean());
  EXPECT_EQ(child->Manager()->NTotalPhysical(), 7);
  // Deleting record 2 moves every later record down by one. The set 6, 2, 4 loses its 2, and the
  // others become 5 and 3, still in the client's order.
  EXPECT_EQ(ListOf(*child), (V{5, 3}));
  EXPECT_EQ(child->DBNavigator()->RecordCount(), 2);
  // The set's two records go; then the empty set deletes nothing.
  EXPECT_EQ(Call(doc, "DeleteSet", {}, Method).AsInteger(), 0);
  // Seven records less the two of the set leave five. The numbers 5 and 3 were NCI records 6 and 4
  // before the first deletion, so 2, 4 and 6 are now gone from the source's numbering.
  EXPECT_EQ(child->Manager()->NTotalPhysical(), 5);
  EXPECT_TRUE(ListOf(*child).empty());
  EXPECT_EQ(child->DBNavigator()->RecordCount(), 0);
  // An empty set answers 0, the same as a successful deletion, and the total stays at five.
  // Emptiness must not be read as the whole database here.
  EXPECT_EQ(Call(doc, "DeleteSet", {}, Method).AsInteger(), 0);
  EXPECT_EQ(child->Manager()->NTotalPhysical(), 5);
  // The remaining records are those not deleted: NCI records 1, 3, 5, 7 and 8.
  TFullEntryContent stored(child->Manager()->FDBContent.get(), child->Manager()->FAllList, 0, 0);
  const int32_t kept[] = {1, 3, 5, 7, 8};
  // Reading the stored records back shows which ones went, which the counts alone cannot. Stored
  // record 2, for example, must hold the SMILES of NCI record 3.
  for (int32_t r = 1; r <= 5; ++r) {
    ASSERT_TRUE(child->Manager()->ReadExternalContent(r, &stored));
    EXPECT_EQ(stored.EntryContent(fSmiles)->AsString(), NCISampleRecord(kept[r - 1]).Item("SMILES")) << r;
  }
  EXPECT_TRUE(boxes->Requests().empty());
}

// A client's search for the query sets of the engine's test over real structures whose aromatic
// bonds both toolkits count alike gives exactly RDKit's substructure hits.
TEST_F(DocumentSetsTest, MultiStructureSearchFindsRDKitsHits) {
  MolfileScratch dir;
  TMatchCorpus corpus;
  // A fatal assertion inside a helper only leaves the helper. The wrapper ends the test as well,
  // so that nothing runs on a half-loaded corpus.
  ASSERT_NO_FATAL_FAILURE(LoadMatchCorpus(dir, corpus));
  // One stream over the judge's output is read in two steps: ComparableStructures takes its part
  // from the front, and the loop further down reads the remaining lines, one for each query.
  // Exchanging the two steps would break both.
  std::istringstream judged(corpus.Judged);
  std::vector<bool> comparable;
  ASSERT_NO_FATAL_FAILURE(ComparableStructures(corpus, judged, comparable));
  std::vector<const TSimpleMolecule*> structures;
  std::vector<int> source;
  // Records are numbered by their place among the structures kept, while RDKit's hits use places
  // in the whole corpus. If structure 2 is left out, record 2 is structure 3 and source[1] is 3.
  for (size_t i = 0; i < corpus.Structures.size() && structures.size() < 300; ++i)
    if (comparable[i]) {
      structures.push_back(corpus.Structures[i].get());
      source.push_back(static_cast<int>(i + 1));
    }
  std::map<std::string, std::set<int>> rdkit;
  for (std::string line; std::getline(judged, line);) {
    std::istringstream fields(line);
    std::string name;
    fields >> name;
    // Each line is a query's name followed by the numbers of the structures it hits. A line with
    // the name alone gives an empty set.
    rdkit[name] = std::set<int>{std::istream_iterator<int>(fields), std::istream_iterator<int>()};
  }
  TTestDatabase data;
  { std::unique_ptr<TDBManager> written = WriteStructures(data, structures, 150); }
  const Variant doc = OpenDocument(AnsiString(data.Folder() + "/chem"));
  ASSERT_FALSE(doc.IsEmpty());
  // The record numbers of the answer are compared with positions in the vector, so each structure
  // written must have become a record of its own.
  ASSERT_EQ(Call(doc, "LogicalRecordCount", {}, Method).AsInteger(), static_cast<int32_t>(structures.size()));
  for (const std::vector<std::string>& names : std::vector<std::vector<std::string>>{
           {"pyridine", "nitrile", "thiophene", "sulfonamide"}, {"carboxyl", "furan"}, {"amide"}}) {
    std::vector<const TSimpleMolecule*> queries;
    for (const std::string& n : names)
      for (const auto& q : corpus.Queries)
        if (q->MoleculeName() == n) queries.push_back(q.get());
    // Each name must be found exactly once among the corpus queries. A misspelt name would
    // otherwise shrink the search and the expectation would no longer fit it.
    ASSERT_EQ(queries.size(), names.size());
    // A record is expected when at least one query of the list hits it, so the answer is the union
    // of the single hit lists, in ascending order and without repeats.
    V want;
    for (size_t r = 1; r <= structures.size(); ++r)
      if (std::any_of(names.begin(), names.end(),
                      [&](const std::string& n) { return rdkit[n].count(source[r - 1]) > 0; }))
        want.push_back(static_cast<int32_t>(r));
    // More than three hits are demanded, so that a search which finds nothing cannot agree with an
    // empty expectation.
    ASSERT_GT(want.size(), 3u) << names.front();
    // The answer starts with the number of hits: records 4 and 9 would be returned as 2, 4, 9. The
    // size is taken before the insertion and so does not count itself.
    want.insert(want.begin(), static_cast<int32_t>(want.size()));
    std::vector<Variant> args = {StructureList(queries), Variant(int32_t{1}), Variant(int32_t{1}),
                                 Variant(int32_t{0}),    Variant(int32_t{0}), Variant(false)};
    // The hits come back by reference in the first argument, which held the queries, and not as
    // the call's result.
    CallOut(doc, "MultiStructureSearch", Method, args);
    EXPECT_EQ(Int32sOf(args[0]), want) << names.front();
  }
  // The database's files go with the test database: the window closes first.
  Call(doc, "Close", {}, Method);
}

// A client's structure search opens the query form with its structure and this database alone
// chosen, from the plug-in's Tools menu entry, by name and by identifier alike.
TEST_F(DocumentSetsTest, StructureSearchOpensTheQueryFormWithThisDatabaseChosen) {
  const AnsiString base = MakeBulkDatabase(5);
  const AnsiString other = MakeFixtureDatabase(folder.Path(), "other", 2);
  // A second database is open as well, so the choice of one in the query form is a real choice.
  OpenDocument(other);
  // Here the path carries the .zov extension, which the other tests leave out. The search is
  // called twice in one run, so the second call meets a form that the first has already opened.
  const std::vector<TAutomationCall> done =
      Run({ByName("OpenDocument", Method, {Variant(base + ".zov"), Variant(AnsiString())}),
           ByName("StructureSearch", Method,
                  {SmilesMolecule("c1ccccc1"), Variant(int32_t{0}), Variant(false)}, 0),
           ById(266, Method, {SmilesMolecule("c1ccccc1"), Variant(int32_t{0}), Variant(false)}, 0)});
  ASSERT_EQ(done.size(), 3u);
  EXPECT_EQ(done[1].Error, "");
  EXPECT_EQ(done[2].Error, "");
  ProcessEvents();
  ASSERT_NE(FormSearch, nullptr);
  EXPECT_TRUE(FormSearch->Visible());
  // Selected rows are counted and each is checked for the name. Together with the count of 1 this
  // excludes both a missing choice and an extra one.
  int32_t chosen = 0;
  for (int32_t i = 0; i < FormSearch->ListDatabases->Items().Count(); ++i) {
    if (!FormSearch->ListDatabases->Selected(i)) continue;
    ++chosen;
    EXPECT_NE(FormSearch->ListDatabases->Items().Strings(i).find("bulk"), std::string::npos);
  }
  EXPECT_EQ(chosen, 1);
  ASSERT_NE(FormSearch->Molecule(), nullptr);
  // Benzene from SMILES brings its six carbons and no separate hydrogen atoms.
  EXPECT_EQ(FormSearch->Molecule()->FAtom->NAtoms(), 6u);
  Shot("documentsets_structuresearch.png");
  FormSearch->Hide();
}

// A client's fragment marks, in the form's structure window of each shown record, the bonds of one
// of RDKit's matches of it.
TEST_F(DocumentSetsTest, ShowFragmentMarksTheBondsOfAnRDKitMatch) {
  const AnsiString base = MakeBulkDatabase(20);
  const Variant doc = OpenDocument(base);
  TMDIChild* child = WindowOf(base);
  ASSERT_NE(child, nullptr);
  // The structure window is found by its type and not by a name. Data items of the form count from
  // 1, items with another kind of control give null from the casts, and the loop ends at the first
  // match.
  THighlightStructure* structure = nullptr;
  for (uint32_t i = 1; i <= child->ViewForm()->DataCount() && !structure; ++i)
    if (auto* control = dynamic_cast<TDataControl*>(child->ViewForm()->GetData(i).FControlStore))
      structure = dynamic_cast<THighlightStructure*>(control->MainControl());
  ASSERT_NE(structure, nullptr);
  MolfileScratch scratch;
  // One Python run judges all records: the script and the pattern come first, then one file for
  // each record in record order, so line i of the output belongs to record i + 1.
  std::vector<AnsiString> arguments = {"-c", RDKitBondMatches, "c1ccccc1"};
  std::vector<std::string> marked;
  for (int32_t r = 1; r <= 20; ++r) {
    Call(doc, "DatabaseCursor", {Variant(r)}, Put);
    ProcessEvents();
    // Marks of the record before are removed first. Without this, a record that has no match could
    // show old marks and be judged by them.
    structure->SetBondLabels(nullptr);
    Call(doc, "ShowFragment", {SmilesMolecule("c1ccccc1")}, Method);
    ASSERT_NE(structure->Molecule(), nullptr);
    TSimpleMolecule shown;
    shown.MoleculeCopy(structure->Molecule());
    std::string text;
    // Marked bonds are written as ascending numbers from 1, such as "1 2 3 7 8 9". Without any
    // labels the text stays empty, which means that no match was marked.
    for (uint32_t b = 1; structure->BondLabels() && b <= shown.FBond->NBonds(); ++b)
      if (GetVirtArrayBit(structure->BondLabels(), b)) text += (text.empty() ? "" : " ") + std::to_string(b);
    marked.push_back(text);
    const AnsiString path = scratch.Name("m" + std::to_string(r) + ".mol");
    // The saved file comes from the molecule in the window, so its bond numbers are the ones the
    // marks refer to. The temporary stream closes at the end of the statement, before Python reads
    // the file.
    std::ofstream(path, std::ios::binary) << SaveSdRecord(scratch, shown);
    arguments.push_back(path);
  }
  const TProcessResult judged = Python(arguments);
  ASSERT_EQ(judged.ExitCode, 0) << judged.Error;
  const std::vector<std::string> lines = Lines(judged.Output);
  ASSERT_EQ(lines.size(), marked.size());
  int32_t compared = 0;
  for (size_t i = 0; i < marked.size(); ++i) {
    if (marked[i].empty()) continue;
    std::set<std::string> matches;
    std::istringstream in(lines[i]);
    // RDKit may find several matches in one molecule. They stand on one line separated by '|', and
    // the marks must equal one of them as a whole, so a mixture of two rings would fail.
    for (std::string part; std::getline(in, part, '|');) matches.insert(part);
    EXPECT_EQ(matches.count(marked[i]), 1u) << "record " << i + 1 << ": " << marked[i];
    ++compared;
  }
  // Records without marks are passed over above, so a minimum number of real comparisons is
  // required.
  EXPECT_GT(compared, 3);
  // The last record with a match shown with its marks, the main window and the document window
  // large enough for the whole structure window.
  int32_t shown = 20;
  while (shown > 1 && marked[static_cast<size_t>(shown - 1)].empty()) --shown;
  Call(doc, "DatabaseCursor", {Variant(shown)}, Put);
  ProcessEvents();
  Call(doc, "ShowFragment", {SmilesMolecule("c1ccccc1")}, Method);
  EXPECT_NE(structure->BondLabels(), nullptr);
  MainZarnForm->SetBounds(0, 0, 1260, 1000);
  child->SetBounds(0, 0, 1200, 880);
  Shot("documentsets_fragment.png");
}

// Bulk reads over real NCI structures with two real fields: molecules RDKit finds equal to the
// source's, numbers equal to Python's reading of the SD source, the engine's structure codes, the
// quick read of one molecule, and the numeric edits with the Part's codes.
TEST_F(DocumentSetsTest, BulkReadsGiveTheSourcesStructuresAndNumbers) {
  const AnsiString base = MakeBulkDatabase(12);
  const Variant doc = OpenDocument(base);
  TMDIChild* child = WindowOf(base);
  ASSERT_NE(child, nullptr);
  // Molecules of the listed records, written into the start of a longer array.
  const V listed = {3, 7, 11, 2};
  // The request is the count 4 followed by the records 3, 7, 11 and 2, which takes the first 20
  // bytes of the array.
  V header = {static_cast<int32_t>(listed.size())};
  header.insert(header.end(), listed.begin(), listed.end());
  // The filler makes visible where the member stopped writing: everything after the last molecule
  // must still be 0x5a. The array's length has to stay at 20000 as well.
  std::string longer(20000, '\x5a');
  std::memcpy(longer.data(), Int32sOf(Int32s(header)).data(), header.size() * 4);
  std::vector<Variant> args = {ByteArray(1, std::vector<uint8_t>(longer.begin(), longer.end()))};
  ASSERT_TRUE(CallOut(doc, "CollectStructures", Method, args).AsBoolean());
  std::string got = Bytes(args[0]);
  ASSERT_EQ(got.size(), longer.size());
  TMemoryStream stream;
  stream.Write(got.data(), static_cast<int64_t>(got.size()));
  stream.Seek(0, soFromBeginning);
  ASSERT_EQ(stream.ReadInt32(), 4);
  std::ofstream checks(folder.Name("checks.tsv").c_str());
  // The molecules come in ascending record order, not in the order of the request, so 2 is read
  // first although it was listed last.
  for (const int32_t r : {2, 3, 7, 11}) {
    TSimpleMolecule molecule;
    ASSERT_GT(molecule.LoadFromStream(stream, true, true), 0) << r;
    AnsiString molfile;
    StructureToMolfile(&molecule, nullptr, false, molfile);
    checks << "smiles\t" << folder.Write("ours" + std::to_string(r) + ".mol", molfile) << "\t"
           << folder.Write("source" + std::to_string(r) + ".mol", NCISampleRecord(r).Molfile) << "\n";
  }
  // Closed explicitly so that all lines are in the file before the judge opens it.
  checks.close();
  // The stream now stands just behind the fourth molecule, so this compares the untouched rest of
  // the client's array.
  EXPECT_EQ(got.substr(static_cast<size_t>(stream.Position())),
            longer.substr(static_cast<size_t>(stream.Position())));
  const TProcessResult judged =
      Python({std::string(ZARN_TEST_DATA_DIR) + "/documentobject_judge.py", folder.Name("checks.tsv")});
  EXPECT_EQ(judged.ExitCode, 0) << judged.Error;
  EXPECT_EQ(judged.Output, "checked 4\n");
  // The numbers of two real fields as 32-bit reals, in a new array from 1.
  args = {Int32s({fWeight, fLogP}), Int32s(listed), Variant(), Variant(int32_t{2}), Variant(false)};
  EXPECT_EQ(CallOut(doc, "CollectDigitalFields", Method, args).AsInteger(), 0);
  ASSERT_EQ(VarType(args[2]), varArray | varByte);
  EXPECT_EQ(VarArrayLowBound(args[2], 1), 1);
  // Two fields for four records at 4 bytes each: 32 bytes, whatever the third argument held
  // before.
  EXPECT_EQ(VarArrayHighBound(args[2], 1), 2 * 4 * 4);
  const TProcessResult packed =
      Python({std::string(ZARN_TEST_DATA_DIR) + "/documentsets_judge.py",
              "/usr/share/RDKit/Data/NCI/first_200.props.sdf", "AMW,CLOGP", "3,7,11,2"});
  EXPECT_EQ(packed.ExitCode, 0) << packed.Error;
  // The numbers follow the order of the request, 3, 7, 11, 2, unlike the molecules above. The
  // comparison is bit for bit, as hexadecimal text with the line end the script prints.
  EXPECT_EQ(Hex(Bytes(args[2])) + "\n", packed.Output);
  // The window's list when no records are given.
  args = {Int32s({fWeight}), Variant(), Variant(), Variant(int32_t{2}), Variant(false)};
  EXPECT_EQ(CallOut(doc, "CollectDigitalFields", Method, args).AsInteger(), 0);
  // One field for the twelve records of the window's list, 4 bytes each.
  EXPECT_EQ(Bytes(args[2]).size(), 12u * 4);
  // Structure codes: the engine's bytes for the same numbers; 6 bytes leave the array as it was.
  args = {Int32s(listed), Variant(int32_t{0}), Variant(int32_t{4})};
  ASSERT_TRUE(CallOut(doc, "CollectCodes", Method, args).AsBoolean());
  TInt32List numbers;
  for (const int32_t r : listed) numbers.Add(r);
  TMemoryStream engine;
  // The engine is asked directly with the same records and the same range arguments, 0 and 4, so
  // the member must hand on its bytes unchanged.
  ASSERT_TRUE(child->Manager()->CollectStrCodesForExternal(&numbers, &engine, 0, 4, -1, false));
  EXPECT_EQ(Bytes(args[0]),
            std::string(static_cast<const char*>(engine.Memory()), static_cast<size_t>(engine.Size())));
  // Six bytes are one and a half record numbers. The request is refused as a whole and not cut
  // down to the one number that is complete.
  const Variant six = ByteArray(1, {1, 0, 0, 0, 2, 0});
  args = {six, Variant(int32_t{0}), Variant(int32_t{1})};
  EXPECT_FALSE(CallOut(doc, "CollectCodes", Method, args).AsBoolean());
  EXPECT_EQ(Bytes(args[0]), Bytes(six));
  // Every value of the listed records.
  args = {Variant(), Int32s({1, 2}), Variant(int32_t{0}), Variant(int32_t{2})};
  EXPECT_TRUE(CallOut(doc, "CollectAll", Method, args).AsBoolean());
  // The answer replaces the record list in the second argument, so it must have outgrown the 8
  // bytes that went in.
  EXPECT_GT(Bytes(args[1]).size(), 8u);
  // One molecule read quickly; -1 closes the file.
  const Variant quick = Call(doc, "ReadQuickStructure", {Variant(int32_t{5}), Variant(true)}, Method);
  ASSERT_FALSE(quick.IsEmpty());
  TSimpleMolecule five;
  five.VariantToMolecule(quick);
  EXPECT_EQ(five.FAtom->NAtoms(), NCIStructure(NCISampleRecord(5))->FAtom->NAtoms());
  // Messages are turned off by hand so that the call with -1 has something to undo: afterwards the
  // window must display them again, while the call itself gives nothing back.
  child->SetDisplayMessage(false);
  EXPECT_TRUE(Call(doc, "ReadQuickStructure", {Variant(int32_t{-1}), Variant(true)}, Method).IsEmpty());
  EXPECT_TRUE(child->DisplayMessage());
  // Numeric edits: the Part's codes, and two values written into the current record.
  Call(doc, "ReadOnly", {Variant(false)}, Put);
  ASSERT_FALSE(Call(doc, "ReadOnly").AsBoolean());
  Call(doc, "DatabaseCursor", {Variant(int32_t{4})}, Put);
  // Both values have exact binary forms, so they can be compared for equality after being stored
  // and read again.
  const float two[] = {123.5f, -2.25f};
  const Variant eight = ByteArray(1, std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(two),
                                                          reinterpret_cast<const uint8_t*>(two) + 8));
  struct TEdit {
    const char* List;
    Variant Data;
    int32_t Expected;
  };
  // The answers tell the causes apart. Field 99 does not exist and field 3 holds text: both give
  // 3. A lone "2" and an empty list give 4, while "4, 2" gives 2. Missing data gives 5. Two fields
  // need exactly 8 bytes from bound 1, so 4 bytes, 12 bytes and an array from 0 give 6.
  const std::vector<TEdit> edits = {{"4, 2", eight, 2},
                                    {"4,x", eight, 2},
                                    {"4,99", eight, 3},
                                    {"4,3", eight, 3},
                                    {"2", eight, 4},
                                    {"", eight, 4},
                                    {"4, 5", Variant(), 5},
                                    {"4,5", Int32s({1}), 6},
                                    {"4,5", Int32s({1, 2, 3}), 6},
                                    {"4,5", ByteArray(0, std::vector<uint8_t>(8, 0)), 6}};
  for (const TEdit& e : edits) {
    std::vector<Variant> a = {Variant(AnsiString(e.List)), e.Data, Variant(false)};
    EXPECT_EQ(CallOut(doc, "EditDigitalFields", Method, a).AsInteger(), e.Expected) << e.List;
  }
  TFullEntryContent stored(child->Manager()->FDBContent.get(), child->Manager()->FAllList, 0, 0);
  ASSERT_TRUE(child->Manager()->ReadExternalContent(4, &stored));
  // None of the refused edits may have written a part of its data. "4,99", for instance, begins
  // with a valid field, yet the weight must still be the source's number.
  EXPECT_FLOAT_EQ(stored.EntryContent(fWeight)->FR[0], std::stof(NCISampleRecord(4).Item("AMW")));
  std::vector<Variant> a = {Variant(AnsiString(" 4 , 5 ")), eight, Variant(false)};
  EXPECT_EQ(CallOut(doc, "EditDigitalFields", Method, a).AsInteger(), 0);
  // The entry is only a buffer, so the record has to be read again before the new values can show.
  ASSERT_TRUE(child->Manager()->ReadExternalContent(4, &stored));
  EXPECT_EQ(stored.EntryContent(fWeight)->FR[0], 123.5f);
  EXPECT_EQ(stored.EntryContent(fLogP)->FR[0], -2.25f);
  // The edit goes to the record under the cursor, 4, and its neighbour must not have received the
  // value.
  ASSERT_TRUE(child->Manager()->ReadExternalContent(3, &stored));
  EXPECT_NE(stored.EntryContent(fWeight)->FR[0], 123.5f);
  EXPECT_TRUE(boxes->Requests().empty());
}

// Arrays of wrong types, bounds, lengths, record numbers and field indices passed to every member
// that takes one: nothing crashes (AddressSanitizer watches), nothing changes, and each member gives
// its failing answer.
TEST_F(DocumentSetsTest, ClientArraysOfWrongShapesChangeNothing) {
  const AnsiString base = MakeBulkDatabase(4);
  const Variant doc = OpenDocument(base);
  TMDIChild* child = WindowOf(base);
  ASSERT_NE(child, nullptr);
  // Updates are allowed here on purpose. Otherwise EditDigitalFields would refuse every call for
  // that reason, and the shapes would not be tested.
  Call(doc, "ReadOnly", {Variant(false)}, Put);
  // The bounds come in pairs, so this has 4 by 2 bytes. Its type is the same as that of a plain
  // byte array, and only the number of dimensions tells them apart.
  const Variant twoDims = VarArrayCreate({1, 4, 1, 2}, varByte);
  // Each value is passed to every member in every role, so its name fits only some of them. The
  // pair 1, 5 is a record past the end of four in a record list, a count of 1 with record 5 for
  // CollectStructures, and a valid pair of field indices for CollectAll.
  const std::vector<std::pair<const char*, Variant>> wrong = {
      {"text", Variant(AnsiString("1234"))},
      {"number", Variant(int32_t{1})},
      {"null", Null()},
      {"variants", VarArrayCreate({1, 4}, varVariant)},
      {"two dimensions", twoDims},
      {"from 0", ByteArray(0, {1, 0, 0, 0})},
      {"three bytes", ByteArray(1, {1, 0, 0})},
      {"six bytes", ByteArray(1, {1, 0, 0, 0, 2, 0})},
      {"record 0", Int32s({1, 0})},
      {"record past the end", Int32s({1, 5})},
      {"negative record", Int32s({-7})},
      {"huge count", Int32s({0x7FFFFFFF, 1})},
      {"negative count", Int32s({-1, 1})},
  };
  const std::string before = Bytes(Call(doc, "PhysicalEntryList"));
  for (const auto& [name, value] : wrong) {
    SCOPED_TRACE(name);
    std::vector<Variant> a = {value, Variant(int32_t{0}), Variant(int32_t{1})};
    EXPECT_FALSE(CallOut(doc, "CollectCodes", Method, a).AsBoolean());
    a = {value, Variant(int32_t{0}), Variant(int32_t{1}), Variant(int32_t{fSmiles})};
    EXPECT_FALSE(CallOut(doc, "CollectCodesWithID", Method, a).AsBoolean());
    a = {value};
    EXPECT_FALSE(CallOut(doc, "CollectStructures", Method, a).AsBoolean());
    a = {Variant(), value, Variant(int32_t{0}), Variant(int32_t{1})};
    EXPECT_FALSE(CallOut(doc, "CollectAll", Method, a).AsBoolean());
    a = {value, Int32s({1}), Variant(int32_t{0}), Variant(int32_t{1})};
    // Two of the arrays are valid field lists.
    if (std::string(name) != "record 0" && std::string(name) != "record past the end") {
      EXPECT_FALSE(CallOut(doc, "CollectAll", Method, a).AsBoolean());
    }
    a = {value, Variant(), Variant(), Variant(int32_t{2}), Variant(false)};
    EXPECT_NE(CallOut(doc, "CollectDigitalFields", Method, a).AsInteger(), 0);
    a = {Int32s({fWeight}), value, Variant(), Variant(int32_t{2}), Variant(false)};
    const int32_t records = CallOut(doc, "CollectDigitalFields", Method, a).AsInteger();
    // Six bytes hold one whole record number.
    if (VarIsArray(value) && std::string(name) != "six bytes") {
      EXPECT_NE(records, 0);
    }
    a = {Int32s({fWeight}), Int32s({1}), value, Variant(int32_t{2}), Variant(false)};
    const int32_t data = CallOut(doc, "CollectDigitalFields", Method, a).AsInteger();
    const bool bytesFromOne = VarType(value) == (varArray | varByte) && VarArrayDimCount(value) == 1 &&
                              VarArrayLowBound(value, 1) == 1;
    // In the place of the output the contents and the length do not matter: the call succeeds
    // exactly when the value is a byte array of one dimension starting at 1. Even the three-byte
    // array is accepted there, while the empty Variant of the other tests is not among these
    // values.
    EXPECT_EQ(data == 0, bytesFromOne);
    // Three fields need 12 bytes, and no array of the table has that length. With two fields, the
    // arrays of two numbers would be 8 bytes of acceptable data and the edit would be carried out.
    a = {Variant(AnsiString("4,5,4")), value, Variant(false)};
    EXPECT_NE(CallOut(doc, "EditDigitalFields", Method, a).AsInteger(), 0);
    // These members give no answer that is checked, so only their effects count: after all of them
    // the window's list must be byte for byte the old one and no similarity values may show. Four
    // listed records would need 16 bytes of values, which no array here has.
    Call(doc, "SetBookmarks", {value}, Method);
    Call(doc, "RFactorList", {value}, Put);
    Call(doc, "StructureSelection", {value}, Put);
    Call(doc, "PhysicalEntryList", {value}, Put);
    std::vector<Variant> m = {
        value,         Variant(int32_t{1}), Variant(int32_t{1}), Variant(int32_t{0}), Variant(int32_t{0}),
        Variant(false)};
    CallOut(doc, "MultiStructureSearch", Method, m);
    Call(doc, "ShowFragment", {value}, Method);
    Call(doc, "SimilarSearch", {value}, Method);
    EXPECT_EQ(Bytes(Call(doc, "PhysicalEntryList")), before);
    EXPECT_FALSE(child->RFInserted());
  }
  // Field indices outside the list, and more than CollectAll takes.
  std::vector<Variant> a = {Int32s({0, FieldTotal}), Int32s({1}), Variant(int32_t{0}), Variant(int32_t{1})};
  // FieldTotal is 6, one past the last index, so the valid index 0 beside it does not save the
  // request.
  EXPECT_FALSE(CallOut(doc, "CollectAll", Method, a).AsBoolean());
  // Every index in this list is valid; only their number, 501, is too large. The record array must
  // come back as it was.
  a = {Int32s(V(501, 1)), Int32s({1}), Variant(int32_t{0}), Variant(int32_t{1})};
  EXPECT_FALSE(CallOut(doc, "CollectAll", Method, a).AsBoolean());
  EXPECT_EQ(Bytes(a[1]), Bytes(Int32s({1})));
  a = {Int32s({-1}), Int32s({1}), Variant(), Variant(int32_t{2}), Variant(false)};
  // The answers name the argument at fault: 2 for a field index outside the list, 6 for an empty
  // field array, and 7 for a record array too short for a single number.
  EXPECT_EQ(CallOut(doc, "CollectDigitalFields", Method, a).AsInteger(), 2);
  EXPECT_TRUE(a[2].IsEmpty());
  a = {ByteArray(1, {}), Int32s({1}), Variant(), Variant(int32_t{2}), Variant(false)};
  EXPECT_EQ(CallOut(doc, "CollectDigitalFields", Method, a).AsInteger(), 6);
  a = {Int32s({fWeight}), ByteArray(1, {1, 0}), Variant(), Variant(int32_t{2}), Variant(false)};
  EXPECT_EQ(CallOut(doc, "CollectDigitalFields", Method, a).AsInteger(), 7);
  // Numbers outside the records for the single-record members.
  for (const int32_t n : {0, -2, 5, 0x7FFFFFFF}) {
    // The value -1 is left out of these numbers because ReadQuickStructure takes it as the request
    // to close its file. The 5 is one past the last of the four records.
    EXPECT_TRUE(Call(doc, "ReadQuickStructure", {Variant(n), Variant(true)}, Method).IsEmpty()) << n;
    EXPECT_EQ(Call(doc, "GetIDForEntry", {Variant(n)}, Method).AsString(), "") << n;
    EXPECT_FALSE(Call(doc, "Bookmark", {Variant(n)}).AsBoolean()) << n;
  }
  EXPECT_EQ(child->Manager()->NTotalPhysical(), 4);
  EXPECT_TRUE(boxes->Requests().empty());
}

// With the export password not given, every member that hands record data out gives its failing
// answer, asks nothing and writes nothing into the client's arrays.
TEST_F(DocumentSetsTest, ReadsWithoutTheExportRightGiveNothing) {
  const AnsiString base = MakeBulkDatabase(3);
  {
    // The manager lives in its own block, so it is closed after saving and before the document is
    // opened from the same files.
    std::unique_ptr<TDBManager> db = OpenFixtureDatabase(base);
    ASSERT_NE(db, nullptr);
    db->SetPassword(TPasswordKind::Export, "Out");
    ASSERT_TRUE(db->SaveDBFile("", db->FCurrentDataVersion));
  }
  const Variant doc = OpenDocument(base);
  ASSERT_FALSE(doc.IsEmpty());
  const Variant list = Int32s({1, 2});
  std::vector<Variant> a = {list, Variant(int32_t{0}), Variant(int32_t{2})};
  EXPECT_FALSE(CallOut(doc, "CollectCodes", Method, a).AsBoolean());
  // A refused read must leave the client's record numbers in place, since the same argument would
  // otherwise carry the answer.
  EXPECT_EQ(Bytes(a[0]), Bytes(list));
  a = {list, Variant(int32_t{0}), Variant(int32_t{2}), Variant(int32_t{fSmiles})};
  EXPECT_FALSE(CallOut(doc, "CollectCodesWithID", Method, a).AsBoolean());
  EXPECT_EQ(Bytes(a[0]), Bytes(list));
  a = {Int32s({1, 2})};
  EXPECT_FALSE(CallOut(doc, "CollectStructures", Method, a).AsBoolean());
  EXPECT_EQ(Bytes(a[0]), Bytes(Int32s({1, 2})));
  a = {Variant(), list, Variant(int32_t{0}), Variant(int32_t{2})};
  EXPECT_FALSE(CallOut(doc, "CollectAll", Method, a).AsBoolean());
  EXPECT_EQ(Bytes(a[1]), Bytes(list));
  a = {Int32s({fWeight}), list, Variant(), Variant(int32_t{2}), Variant(false)};
  // The refusal has its own answer, 5, and the output stays an empty Variant; no array is created
  // for it.
  EXPECT_EQ(CallOut(doc, "CollectDigitalFields", Method, a).AsInteger(), 5);
  EXPECT_TRUE(a[2].IsEmpty());
  EXPECT_FALSE(Call(doc, "CollectSortedStrCodes",
                    {Variant(folder.Name("sorted.bin")), Variant(int32_t{0}), Variant(int32_t{0})}, Method)
                   .AsBoolean());
  // The refusal must come before the output file is created, so not even an empty file may be left
  // behind.
  EXPECT_FALSE(std::filesystem::exists(folder.Name("sorted.bin")));
  EXPECT_TRUE(Call(doc, "ReadQuickStructure", {Variant(int32_t{1}), Variant(true)}, Method).IsEmpty());
  EXPECT_TRUE(
      Call(doc, "GetDataID", {Variant(AnsiString("1")), Variant(int32_t{fSmiles})}, Method).IsEmpty());
  EXPECT_EQ(Call(doc, "GetIDForEntry", {Variant(int32_t{1})}, Method).AsString(), "");
  EXPECT_TRUE(Call(doc, "StructureSelection").IsEmpty());
  // Record numbers are no record data.
  EXPECT_EQ(Int32sOf(Call(doc, "PhysicalEntryList")), (V{1, 2, 3}));
  EXPECT_EQ(Call(doc, "LogicalRecordCount", {}, Method).AsInteger(), 3);
  EXPECT_TRUE(boxes->Requests().empty());
}

}  // namespace
