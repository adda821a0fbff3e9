// The label search on records with atom-assigned rows, alone and through the search driver, which
// runs it on one thread and appends a histogram row for each hit.

#include "search/labelsearch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/undef.h"
#include "formats/smiles/smilesparser.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/threads.h"
#include "search/advancedsearch.h"
#include "search/recordsource.h"
#include "search/tests/searchrecords.h"

namespace {

// Fields behind the three fixed ones: an atom-assigned Real array; a Real value without atoms whose
// parent is that array; a Real array without atoms or parent; a second atom-assigned array.
constexpr int32_t ShiftsField = 3, ChildField = 4, PlainField = 5, PairsField = 6;

// The order of the add calls must follow the field constants above: the fixed fields take 0 to 2,
// so Shifts becomes 3 and Pairs 6.
std::unique_ptr<TFullDBContent> LabelFieldList() {
  auto list = std::make_unique<TFullDBContent>();
  // Parent refers to another field's ThisID, not to its position: Child names 5002, the ID of
  // Shifts. Zero means no parent.
  const auto add = [&](const char* Name, int32_t Id, bool Assigned, int32_t Parent) {
    TSingleBase f;
    f.FieldName = Name;
    f.FieldType = ftv::Real;
    f.ArraySize = 1;
    f.TypeFlag = Assigned ? tfAtomAssigned : 0;
    f.ThisID = Id;
    f.ParentID = Parent;
    list->Add(&f);
  };
  add("Shifts", 5002, true, 0);
  add("Child", 5003, false, 5002);
  add("Plain", 5004, false, 0);
  add("Pairs", 5005, true, 0);
  return list;
}

struct TRowSpec {
  float Value;  // UndefReal: an empty first cell
  // Atom numbers count from 1 in the stored structure. Some cases give numbers outside it on
  // purpose.
  std::vector<uint16_t> Atoms;
};

std::unique_ptr<TSimpleMolecule> Mol(const char* Smiles) {
  auto m = std::make_unique<TSimpleMolecule>();
  EXPECT_TRUE(SmilesToMolecule(Smiles, *m, true)) << Smiles;
  return m;
}

// A record of structure Smiles with Rows in Field, written and read back as the database would.
std::unique_ptr<TMemoryStream> StoredLabelRecord(TFullDBContent& List, const char* Smiles, int32_t Field,
                                                 const std::vector<TRowSpec>& Rows) {
  TFullEntryContent written(&List, nullptr, 0, 0);
  written.GetEntryContent(0)->FMolecule = DrawCopy(Mol(Smiles).get());
  // The rows go into Field and into PlainField, and nowhere else. PlainField thus holds values
  // that a search without assignment could wrongly report, while ChildField stays empty, so a hit
  // there must take its row and value from the parent. Field must not be PlainField, or the rows
  // would be added twice.
  for (const int32_t f : {Field, PlainField}) {
    TSingleEntry& e = *written.GetEntryContent(static_cast<uint32_t>(f));
    for (const TRowSpec& r : Rows) {
      e.AddEmptyRow();
      const auto row = static_cast<int32_t>(e.NRow());
      // An undefined value leaves the cell unwritten, but the row and its atoms remain, so the
      // numbers of later rows do not shift.
      if (r.Value != UndefReal) e.SetPropValue(row, 1, AnsiString(), r.Value);
      TListar atoms(static_cast<uint32_t>(r.Atoms.size()));
      // TListar counts from 1 and the vector from 0.
      for (size_t i = 0; i < r.Atoms.size(); ++i) atoms.PutData(static_cast<uint32_t>(i + 1), r.Atoms[i]);
      e.SetAssignment(row, &atoms);
    }
  }
  auto s = std::make_unique<TMemoryStream>();
  EXPECT_GT(written.SaveToStream(*s, -1), 0);
  return s;
}

std::unique_ptr<TFullEntryContent> ReadBack(TFullDBContent& List, TMemoryStream& S) {
  auto read = std::make_unique<TFullEntryContent>(&List, nullptr, 0, 0);
  // Saving left the stream at its end, so it has to be rewound before loading.
  S.SetPosition(0);
  // The load must consume exactly the bytes that were saved; a shorter count would mean that part
  // of the record was not understood.
  EXPECT_EQ(read->LoadFromStream(S, true, true, -1), S.Size());
  return read;
}

// Labels are atom numbers of the query, counted from 1: in CO, 2 is the oxygen. A status other
// than 0 from SetQuery fails the calling test.
std::unique_ptr<TLabelSearch> MakeSearch(TFullDBContent& List, int32_t Field, const char* Query,
                                         const std::vector<uint16_t>& Labels, bool Conserve = false) {
  auto search = std::make_unique<TLabelSearch>(List.GetItem(Field));
  TListar labels(static_cast<uint32_t>(Labels.size()));
  for (size_t i = 0; i < Labels.size(); ++i) labels.PutData(static_cast<uint32_t>(i + 1), Labels[i]);
  EXPECT_EQ(search->SetQuery(Mol(Query).get(), true, true, true, Conserve, 0, &labels), 0);
  return search;
}

// A miss is written as Atom 0, Row 0 and Value UndefReal.
struct TLabelCase {
  const char* Name;
  const char* Query;
  std::vector<uint16_t> Labels;
  int32_t StoredField;  // the atom-assigned field holding the rows
  int32_t SearchedField;
  std::vector<TRowSpec> Rows;
  bool Hit;
  // Atom stays 0 on a hit with two labels as well, since no single atom can be named; Row is then
  // what tells a hit from a miss.
  int32_t Atom, Row;
  float Value;
};

class LabelSearchCases : public ::testing::TestWithParam<TLabelCase> {};

// CCNCCCO: atom 3 is a nitrogen, atom 7 an oxygen; CO with its oxygen labelled falls only on 7.
TEST_P(LabelSearchCases, ReportsTheMatchedAtomRowAndValue) {
  const TLabelCase& c = GetParam();
  auto list = LabelFieldList();
  auto stored = StoredLabelRecord(*list, "CCNCCCO", c.StoredField, c.Rows);
  auto record = ReadBack(*list, *stored);
  auto search = MakeSearch(*list, c.SearchedField, c.Query, c.Labels);
  float rFactor = 0;
  EXPECT_EQ(search->ExecuteSearch(*record, c.SearchedField, rFactor), c.Hit);
  // Undefined even on a hit: the label search reports its result through the accessors below.
  EXPECT_EQ(rFactor, UndefReal);
  EXPECT_EQ(search->AtomNumber(), c.Atom);
  EXPECT_EQ(search->RowNumber(), c.Row);
  EXPECT_EQ(search->RealValue(), c.Value);
  // Row 0 marks a miss, so the text must be filled on a hit and empty otherwise.
  EXPECT_EQ(search->StringValue().empty(), c.Row == 0);
}

// The structure has seven atoms and its one C-O bond joins 6 and 7. With both query atoms
// labelled, a row must name exactly that pair: {7} and {5, 6, 7} are passed over and {6, 7} in row
// 3 hits. The last case steps just outside the valid range with 8 and 0.
const TLabelCase LabelCases[] = {
    {"MatchOnAtom7ReportsRow2",
     "CO",
     {2},
     ShiftsField,
     ShiftsField,
     {{1.5f, {3}}, {2.5f, {7}}},
     true,
     7,
     2,
     2.5f},
    {"EquivalentAtomsWithoutAssignment",
     "CO",
     {2},
     ShiftsField,
     ShiftsField,
     {{1.5f, {1, 2}}, {2.5f, {3}}},
     false,
     0,
     0,
     UndefReal},
    {"RowWithAnEmptyFirstCellIsSkipped",
     "CO",
     {2},
     ShiftsField,
     ShiftsField,
     {{1.5f, {3}}, {UndefReal, {7}}},
     false,
     0,
     0,
     UndefReal},
    {"NoAssignmentAndNoParent", "CO", {2}, ShiftsField, PlainField, {{2.5f, {7}}}, false, 0, 0, UndefReal},
    {"ParentFieldHoldsTheAssignment",
     "CO",
     {2},
     ShiftsField,
     ChildField,
     {{1.5f, {3}}, {2.5f, {7}}},
     true,
     7,
     2,
     2.5f},
    {"TwoLabelsOnTheTwoAtomRow",
     "CO",
     {1, 2},
     PairsField,
     PairsField,
     {{1.0f, {7}}, {2.0f, {5, 6, 7}}, {3.0f, {6, 7}}},
     true,
     0,
     3,
     3.0f},
    {"TwoLabelsIgnoreRowsOfOneOrThreeAtoms",
     "CO",
     {1, 2},
     PairsField,
     PairsField,
     {{1.0f, {7}}, {2.0f, {5, 6, 7}}},
     false,
     0,
     0,
     UndefReal},
    {"RowNamingAtomsOutsideTheStructure",
     "CO",
     {1, 2},
     PairsField,
     PairsField,
     {{1.0f, {6, 8}}, {2.0f, {0, 7}}},
     false,
     0,
     0,
     UndefReal},
};

INSTANTIATE_TEST_SUITE_P(Cases, LabelSearchCases, ::testing::ValuesIn(LabelCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(LabelSearch, PreparationStatusReachesTheCaller) {
  auto list = LabelFieldList();
  TLabelSearch search(list->GetItem(ShiftsField));
  TListar labels(1);
  labels.PutData(1, 1);
  // A query of two unconnected fragments gives -2, a null query -1. Neither failure changes the
  // search kind.
  EXPECT_EQ(search.SetQuery(Mol("C.O").get(), true, true, true, false, 0, &labels), -2);
  EXPECT_EQ(search.SetQuery(nullptr, true, true, true, false, 0, &labels), -1);
  EXPECT_EQ(search.Kind(), TSearchKind::Label);
}

// Records held in memory in their stored form.
class TLabelRecords : public TSearchRecordSource {
 public:
  TLabelRecords() : FList(LabelFieldList()) {}
  void Add(const char* Smiles, const std::vector<TRowSpec>& Rows) {
    FStored.push_back(StoredLabelRecord(*FList, Smiles, ShiftsField, Rows));
  }
  TFullDBContent* FieldList() const override { return FList.get(); }
  // Record numbers count from 1 in the order of the Add calls, and a number outside the range
  // gives false. Reading moves the position of the stored stream, so two threads must not read the
  // same record at the same time.
  bool Read(TFullEntryContent& Content, int& F, int32_t RecordNo, int32_t& ELast, bool, bool IsConnection,
            int32_t) const override {
    F = 1;
    ELast = 0;
    if (RecordNo < 1 || static_cast<size_t>(RecordNo) > FStored.size()) return false;
    TMemoryStream& s = *FStored[static_cast<size_t>(RecordNo - 1)];
    s.SetPosition(0);
    return Content.LoadFromStream(s, true, IsConnection, -1) == s.Size();
  }
  void Close(int& F, int32_t& ELast) const override {
    F = -1;
    ELast = -1;
  }
  bool IsLoadState() const override { return false; }
  // Without an index manager the driver has no index to ask and must read the records.
  TIndexManager* IndexManager() const override { return nullptr; }

 private:
  std::unique_ptr<TFullDBContent> FList;
  std::vector<std::unique_ptr<TMemoryStream>> FStored;
};

// The two lists run in parallel, with one string for each row, and must grow together.
struct THistogram {
  std::vector<THistogramRow> Rows;
  TStringList Strings;
};

// Runs a one-label search (CO, oxygen labelled) over every record of Records into Histogram.
size_t RunLabelSearch(const TLabelRecords& Records, THistogram& Histogram, TObject* Window,
                      int32_t Records_) {
  std::vector<std::unique_ptr<TSearchObject>> objects;
  // One prepared search for each of the eight processors offered below, though a label search is
  // expected to use a single thread.
  for (int k = 0; k < 8; ++k) objects.push_back(MakeSearch(*Records.FieldList(), ShiftsField, "CO", {2}));
  std::vector<int32_t> set;
  // The set runs backwards, for example 3, 2, 1, so the order of the histogram rows shows whether
  // they follow the set or the record numbers.
  for (int32_t r = Records_; r >= 1; --r) set.push_back(r);
  TAdvancedSearchObject driver(Records, std::move(objects), set, Records_, nullptr, ShiftsField, 0, false,
                               true);
  driver.SetNProcessors(8);
  // The driver writes straight into the caller's lists, which must therefore outlive the search.
  driver.SetHistogramLists(&Histogram.Rows, &Histogram.Strings, Window);
  driver.StartSearch();
  while (driver.SearchContinue()) CheckSynchronize(10);
  EXPECT_EQ(driver.NAccumulated(), 0);  // label hits give histogram rows, not pairs
  // The number of slices tells the caller how many threads shared the work.
  return driver.Slices().size();
}

TEST(LabelSearchDriver, EachHitAppendsAHistogramRowOnOneThread) {
  TLabelRecords records;
  records.Add("CCNCCCO", {{1.5f, {3}}, {2.5f, {7}}});
  records.Add("CCNCCCO", {{1.5f, {1}}});
  records.Add("OCC", {{4.0f, {1}}});
  THistogram histogram;
  TObject window;
  // Record 1 hits with oxygen 7 in row 2. Record 2 has a row for atom 1 alone, so its oxygen has
  // no value and it misses. In record 3 the SMILES starts with the oxygen, which makes it atom 1.
  // Two rows remain, in record order although the set was reversed.
  EXPECT_EQ(RunLabelSearch(records, histogram, &window, 3), 1u);
  ASSERT_EQ(histogram.Rows.size(), 2u);
  ASSERT_EQ(histogram.Strings.Count(), 2);
  const THistogramRow& first = histogram.Rows[0];
  EXPECT_EQ(first.RecordNo, 1);
  EXPECT_EQ(first.AtomNumbers[0], 7);
  // The second place is for a second label and stays 0 with one.
  EXPECT_EQ(first.AtomNumbers[1], 0);
  EXPECT_EQ(first.Row, 2);
  EXPECT_EQ(first.FieldNumber, ShiftsField);
  EXPECT_EQ(first.Value, 2.5f);
  EXPECT_EQ(first.DocumentWindow, &window);
  EXPECT_EQ(histogram.Rows[1].RecordNo, 3);
  EXPECT_EQ(histogram.Rows[1].AtomNumbers[0], 1);
  EXPECT_EQ(histogram.Rows[1].Value, 4.0f);
  EXPECT_FALSE(histogram.Strings.Strings(0).empty());
  EXPECT_FALSE(histogram.Strings.Strings(1).empty());
}

// The lists belong to the query form and go on from database to database: rows stop at 32,500.
TEST(LabelSearchDriver, HistogramRowsStopAt32500) {
  TLabelRecords records;
  for (int r = 0; r < 3; ++r) records.Add("OCC", {{4.0f, {1}}});
  THistogram histogram;
  // One place is left below the limit and all three records would hit, so the first hit fills it
  // and the other two must be dropped.
  histogram.Rows.resize(MaxHistogramRows - 1);
  // Adds as many strings as there are rows, MaxHistogramRows - 1, to keep the lists in step.
  for (size_t k = 0; k + 1 < MaxHistogramRows; ++k) histogram.Strings.Add(AnsiString());
  RunLabelSearch(records, histogram, nullptr, 3);
  EXPECT_EQ(histogram.Rows.size(), MaxHistogramRows);
  // The strings must stop at the same limit, or they would no longer match the rows.
  EXPECT_EQ(histogram.Strings.Count(), static_cast<int32_t>(MaxHistogramRows));
}

}  // namespace
