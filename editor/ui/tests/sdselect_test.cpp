// The SD record picker: records listed by name (the NAME and ID header rules), all checked, the
// selected structure shown, the kept choice handed back, and "M  APO" lines.
#include "editor/ui/sdselect.h"

#include <memory>

#include "core/int32list.h"
#include "editor/ui/tests/filetest.h"
#include "editor/ui/tests/uitest.h"

using namespace file_test;
using namespace gui_test;

namespace {

// A molfile of n carbons in a chain under the given name line.
std::string Chain(const std::string& name, int n) {
  // A molfile starts with three header lines: the name, a program line and a comment, here empty.
  // The counts line must come fourth.
  std::string text = name + "\n  test\n\n";
  char line[128];
  // The V2000 format reads fixed columns, so the widths in these patterns matter. A chain of n
  // atoms has n - 1 bonds.
  std::snprintf(line, sizeof line, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n", n, n - 1);
  text += line;
  for (int i = 0; i < n; ++i) {
    // The atoms zigzag: for n = 3 they lie at (0, 0), (1.3, 0.75) and (2.6, 0).
    std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f C   0  0  0  0  0  0  0  0  0  0  0  0\n", 1.3 * i,
                  (i % 2) * 0.75, 0.0);
    text += line;
  }
  for (int i = 1; i < n; ++i) {
    std::snprintf(line, sizeof line, "%3d%3d  1  0\n", i, i + 1);
    text += line;
  }
  // The record separator is left to the caller, so data items or an attachment line can follow
  // before it.
  return text + "M  END\n";
}

// The blank line after the value ends the data item, so several items can be joined directly.
std::string Item(const std::string& header, const std::string& value) {
  return ">  <" + header + ">\n" + value + "\n\n";
}

class SelectRecordsTest : public testing::Test {
 protected:
  std::unique_ptr<TFormSelectRecords> Picker(const std::string& content) {
    // Each call overwrites the same file, so a test makes one picker from all its records.
    WriteBytes(dir / "records.sdf", content);
    auto d = std::make_unique<TFormSelectRecords>(Application);
    d->setSDFile(dir / "records.sdf");
    return d;
  }
  TTempDir dir;
};

TEST_F(SelectRecordsTest, RecordsWithoutNamesAreListedAsRAndAllChecked) {
  auto d = std::make_unique<TFormSelectRecords>(Application);
  d->setSDFile(TestData("three.sdf"));
  ASSERT_EQ(d->CheckListSelected->Items().Count(), 3);
  for (int32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(d->CheckListSelected->Items().Strings(k), "R" + std::to_string(k + 1));
    EXPECT_TRUE(d->CheckListSelected->Checked(k));
  }
  // The first record is selected on loading without a click, which is why the structure window
  // already shows its 3 atoms.
  EXPECT_EQ(d->CheckListSelected->ItemIndex(), 0);
  EXPECT_EQ(d->StructureWindow->Molecule()->FAtom->NAtoms(), 3u);
  EXPECT_EQ(d->Caption(), "Select structures for import");
  EXPECT_EQ(d->ClientWidth(), 698);
  EXPECT_EQ(d->ClientHeight(), 350);
}

struct NameCase {
  // Becomes part of the test's name, so it must be unique and hold no spaces.
  const char* Name;
  std::string NameLine;
  std::string Items;
  std::string Listed;
};

class RecordName : public SelectRecordsTest, public testing::WithParamInterface<NameCase> {};

TEST_P(RecordName, FollowsTheHeaderRules) {
  const NameCase& c = GetParam();
  auto d = Picker(Chain(c.NameLine, 3) + c.Items + "$$$$\n");
  // One separator gives one record; the end of the file after it does not add an empty second one.
  ASSERT_EQ(d->RecordCount(), 1);
  EXPECT_EQ(d->RecordName(0), c.Listed);
}

// A NAME item wins over the name line, and the name line wins over an ID item. The order of the
// items does not matter, and a header that merely contains NAME counts too. With none of them the
// record gets its number.
INSTANTIATE_TEST_SUITE_P(
    SelectRecords, RecordName,
    testing::Values(NameCase{"IdThenName", "", Item("ID", "id-7") + Item("NAME", "Propane"), "Propane"},
                    NameCase{"OnlyId", "", Item("ID", "id-7"), "id-7"},
                    NameCase{"NameThenId", "", Item("NAME", "Propane") + Item("ID", "id-7"), "Propane"},
                    NameCase{"NameLineAndId", "Header name", Item("ID", "id-7"), "Header name"},
                    NameCase{"NameLineAndName", "Header name", Item("ID", "id-7") + Item("NAME", "Propane"),
                             "Propane"},
                    NameCase{"NameInsideALongerHeader", "", Item("TRIVIAL_NAME", "Propane"), "Propane"},
                    NameCase{"NoNameAnywhere", "", "", "R1"}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST_F(SelectRecordsTest, DeselectAllThenCheckingTheSecondGivesZeroOneZero) {
  auto d = std::make_unique<TFormSelectRecords>(Application);
  d->setSDFile(TestData("three.sdf"));
  Click(d->BitBtn2);
  d->CheckListSelected->SetChecked(1, true);
  TInt32List data;
  // A leftover value shows that readData replaces the list: three entries are expected afterwards,
  // not four.
  data.Add(9);
  d->readData(data);
  ASSERT_EQ(data.Count(), 3);
  EXPECT_EQ(data.AsLongint(0), 0);
  EXPECT_EQ(data.AsLongint(1), 1);
  EXPECT_EQ(data.AsLongint(2), 0);
  Click(d->BitSelectAll);
  d->readData(data);
  // The entries are 0 or 1 for each record, so a sum of 3 means that all are checked again.
  EXPECT_EQ(data.AsLongint(0) + data.AsLongint(1) + data.AsLongint(2), 3);
}

TEST_F(SelectRecordsTest, AttachmentPointIsKeptOnlyInsideTheAtomCount) {
  // Atom 5 exists in the chain of 5 and is kept, is beyond the chain of 4 and becomes 0, and atom
  // 2 of the chain of 3 is kept.
  auto d = Picker(Chain("five", 5) + "M  APO  1   5\n$$$$\n" + Chain("four", 4) + "M  APO  1   5\n$$$$\n" +
                  Chain("three", 3) + "M  APO  1   2\n$$$$\n");
  ASSERT_EQ(d->RecordCount(), 3);
  EXPECT_EQ(d->RecordMolecule(0)->UserData(), 5);
  EXPECT_EQ(d->RecordMolecule(1)->UserData(), 0);
  EXPECT_EQ(d->RecordMolecule(2)->UserData(), 2);
}

TEST_F(SelectRecordsTest, ARecordThatCannotBeReadIsListedWithAnEmptyWindow) {
  // The second record fails at its counts line, but its NAME item is still read, and the reading
  // goes on with the third record.
  auto d = Picker(Chain("good", 3) + Item("NAME", "Propane") + "$$$$\nbroken\n  test\n\nnot a counts line\n" +
                  Item("NAME", "Broken") + "$$$$\n" + Chain("last", 4) + "$$$$\n");
  ASSERT_EQ(d->RecordCount(), 3);
  EXPECT_EQ(d->RecordName(0), "Propane");
  EXPECT_EQ(d->RecordName(1), "Broken");
  EXPECT_EQ(d->RecordName(2), "last");
  EXPECT_EQ(d->RecordMolecule(1), nullptr);
  d->CheckListSelected->SetItemIndex(1);
  // The index is set from code here, so the click handler is called directly to update the
  // structure window.
  d->CheckListSelectedClick();
  // The window must be emptied, or it would go on showing the previous record's structure under
  // the wrong name.
  EXPECT_EQ(d->StructureWindow->Molecule()->FAtom->NAtoms(), 0u);
  d->CheckListSelected->SetItemIndex(2);
  d->CheckListSelectedClick();
  EXPECT_EQ(d->StructureWindow->Molecule()->FAtom->NAtoms(), 4u);
}

}  // namespace
