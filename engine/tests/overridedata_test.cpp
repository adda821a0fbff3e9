// Merging values into existing records from paired records of a second database and from the lines
// of a delimited text file.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/int32list.h"
#include "engine/tests/rewritefixture.h"
#include "platform/rtl/msgbox.h"

namespace {

// Order and repeated values are kept, which the tests need: two lists are paired by position, so
// the n-th source record goes to the n-th destination record.
std::unique_ptr<TInt32List> ListOf(const std::vector<int32_t>& Values) {
  auto list = std::make_unique<TInt32List>();
  for (const int32_t v : Values) list->Add(v);
  return list;
}

// Source field m to destination field m for the listed fields, -1 for the others.
std::unique_ptr<TInt32List> SameFields(const std::vector<int32_t>& Fields) {
  // The position in the list is the source field and the value the destination field. With fields
  // 3 and 5 asked for, positions 3 and 5 hold 3 and 5 and the others -1, so those fields are not
  // transferred.
  auto match = std::make_unique<TInt32List>();
  for (int32_t m = 0; m <= kLabelF; ++m)
    match->Add(std::find(Fields.begin(), Fields.end(), m) != Fields.end() ? m : -1);
  return match;
}

std::string Field(TRewriteDatabase& D, int32_t r, int32_t F) {
  // The text takes the place of a value, so a record that cannot be read fails the comparison with
  // a visible reason. A successful call replaces the contents of FOneEntry, which the lines below
  // read.
  if (!D.db.ReadEntry(r)) return "unreadable";
  TSingleEntry& e = *D.db.FOneEntry->EntryContent(static_cast<uint32_t>(F));
  if (e.IsArrayValue()) return TRewriteDatabase::Rows(e);
  // A text field may have no text object at all, and that is shown as an empty string.
  if (e.FFieldType == ftv::Text) return e.FText ? *e.FText : "";
  return e.FS[0];
}

// The two databases have different values in records with the same number, so a value in the
// destination shows which record it came from.
class OverrideDataTest : public testing::Test {
 protected:
  void SetUp() override {
    // Two data files of four records each: records 1 to 4 are in the first and 5 to 8 in the
    // second. Tests can so reach across the border between files.
    destination.Build({4, 4});
    // The source's record k holds the values of record 100 + k.
    TFullEntryContent writer(source.db.FDBContent.get(), nullptr, 0, 0);
    source.Build({5});
    for (int32_t k = 1; k <= 5; ++k) {
      ASSERT_TRUE(source.db.ReadEntry(k));
      // Fill changes just the entry in memory, and EditEntry then stores it under number k. Source
      // record 1 thus reads "record 101---", since 101 % 7 is 3.
      TRewriteDatabase::Fill(*source.db.FOneEntry, 100 + k);
      ASSERT_TRUE(source.db.EditEntry(k));
    }
  }
  // Mergetype 0 overwrites, 1 adds everything and 2 adds what is not there yet. Added texts are
  // joined with the ";" passed here. The result is 0 on success.
  int32_t Override(const std::vector<int32_t>& From, const std::vector<int32_t>& To, const TInt32List& Match,
                   int32_t Mergetype, bool CheckQuality = false) {
    const auto s = ListOf(From), t = ListOf(To);
    return destination.db.OverrideData(&source.db, s.get(), t.get(), &Match, Mergetype, ";", false, false,
                                       CheckQuality, nullptr);
  }

  TRewriteDatabase destination{RewriteFolder()}, source{RewriteFolder()};
};

TEST_F(OverrideDataTest, PairsOutOfOrderAreAppliedEachToItsOwnRecord) {
  // Read before the merge, to be compared with the backup that the merge leaves behind.
  const std::string second = ReadBytes(destination.db.DataFileName(0, 1));
  // The pairs are 5 to 7, 1 to 2 and 3 to 4, so neither list is sorted and both destination files
  // are touched. A merge that sorted one list without the other would give records the wrong
  // values.
  ASSERT_EQ(Override({5, 1, 3}, {7, 2, 4}, *SameFields({kNameF, kNoteF}), 0), 0);
  const auto nameOf = [](int32_t k) {
    return "record " + std::to_string(k) + std::string(static_cast<size_t>(k % 7), '-');
  };
  // Count was not in the match list, so the number in the middle is still the destination's own,
  // between a name and a note from the source.
  EXPECT_EQ(destination.Text(2), nameOf(101) + "|2|note 101");
  EXPECT_EQ(destination.Text(4), nameOf(103) + "|4|note 103");
  EXPECT_EQ(destination.Text(7), nameOf(105) + "|7|note 105");
  for (int32_t r : {1, 3, 5, 6, 8})
    EXPECT_EQ(destination.Text(r), nameOf(r) + "|" + std::to_string(r) + "|note " + std::to_string(r));
  // The previous content of every rewritten data file stays beside it.
  for (const char* name : {"chem.~000", "chem.~001", "chem_1.~000", "chem_1.~001"})
    EXPECT_TRUE(std::filesystem::exists(destination.db.FDir + name)) << name;
  // The backup must hold the bytes from before the merge, not a copy of the rewritten file.
  EXPECT_EQ(ReadBytes(destination.db.FDir + "chem.~001"), second);
}

struct TMergeCase {
  const char* Name;
  int32_t Mergetype;
  int32_t Field;
  int32_t SourceRecord, DestinationRecord;
  std::string Wanted;
};

class MergeTypes : public OverrideDataTest, public testing::WithParamInterface<TMergeCase> {};

TEST_P(MergeTypes, MergeArraysTextsAndRecordFields) {
  const TMergeCase& c = GetParam();
  std::vector<int32_t> fields{c.Field};
  // The three spectrum fields form rows together, so they are matched as a group. Spectrum itself
  // is not compared; Shift and Label are shown instead, with a slash between them.
  if (c.Field == kSpectrumF) fields = {kSpectrumF, kShiftF, kLabelF};
  ASSERT_EQ(Override({c.SourceRecord}, {c.DestinationRecord}, *SameFields(fields), c.Mergetype), 0);
  const int32_t shown = c.Field == kSpectrumF ? kShiftF : c.Field;
  std::string got = Field(destination, c.DestinationRecord, shown);
  if (c.Field == kSpectrumF) got += "/" + Field(destination, c.DestinationRecord, kLabelF);
  // For RecordRowsAllAdded, record 3 has the row 3 with "L 3" and the source the row 101 with "L
  // 101". The result "3 101/L 3|L 101" shows that both columns grew by the same row.
  EXPECT_EQ(got, c.Wanted);
}

// Source record s holds the values of 100 + s: peaks (100 + s) mod 3 of them from 100 + s, a
// spectrum row when 100 + s is odd.
INSTANTIATE_TEST_SUITE_P(
    , MergeTypes,
    testing::Values(TMergeCase{"ArrayOverwritten", 0, kPeaksF, 1, 2, "101 102"},
                    TMergeCase{"ArrayAllAdded", 1, kPeaksF, 1, 2, "2 3 101 102"},
                    TMergeCase{"ArrayOnlyNewAdded", 2, kPeaksF, 1, 2, "2 3 101 102"},
                    TMergeCase{"TextAllAdded", 1, kNoteF, 2, 3, "note 3;note 102"},
                    TMergeCase{"TextOnlyNewAdded", 2, kNoteF, 2, 3, "note 3;note 102"},
                    TMergeCase{"LongTextAllAdded", 1, kRemarkF, 2, 3, "line 3\r\nmore;line 102\r\nmore"},
                    TMergeCase{"RecordRowsAllAdded", 1, kSpectrumF, 1, 3, "3 101/L 3|L 101"},
                    TMergeCase{"RecordRowsOverwritten", 0, kSpectrumF, 1, 3, "101/L 101"}),
    [](const testing::TestParamInfo<TMergeCase>& p) { return std::string(p.param.Name); });

TEST_F(OverrideDataTest, OnlyNewDataAddsNothingTwiceWhileAllDataAddsAgain) {
  ASSERT_EQ(Override({1}, {2}, *SameFields({kPeaksF, kNoteF, kSpectrumF, kShiftF, kLabelF}), 1), 0);
  // The state after the first merge is the measure for the second one. Record 2 has peaks 2 and 3
  // and gets 101 and 102 from the source, so a repeated merge of the same pair finds nothing new.
  const std::string once = Field(destination, 2, kPeaksF) + "/" + Field(destination, 2, kNoteF) + "/" +
                           Field(destination, 2, kShiftF) + "/" + Field(destination, 2, kLabelF);
  ASSERT_EQ(Override({1}, {2}, *SameFields({kPeaksF, kNoteF, kSpectrumF, kShiftF, kLabelF}), 2), 0);
  EXPECT_EQ(Field(destination, 2, kPeaksF) + "/" + Field(destination, 2, kNoteF) + "/" +
                Field(destination, 2, kShiftF) + "/" + Field(destination, 2, kLabelF),
            once);
  // The same pair with type 1 does not look for equal values, so 101 and 102 now stand in the
  // array twice.
  ASSERT_EQ(Override({1}, {2}, *SameFields({kPeaksF}), 1), 0);
  EXPECT_EQ(Field(destination, 2, kPeaksF), "2 3 101 102 101 102");
}

TEST_F(OverrideDataTest, ADestinationListLongerThanTheSourceListChangesNothing) {
  const auto files = destination.Snapshot();
  // The second destination record has no source record to go with it. The call must refuse before
  // it writes, and the snapshot would also show a backup file left in the folder.
  const auto s = ListOf({1}), t = ListOf({1, 2});
  EXPECT_EQ(destination.db.OverrideData(&source.db, s.get(), t.get(), SameFields({kNameF}).get(), 0, ";",
                                        false, false, false, nullptr),
            4);
  EXPECT_EQ(destination.Snapshot(), files);
}

TEST_F(OverrideDataTest, CheckQualityKeepsTheBetterLaidOutStructureOfTheSameSkeleton) {
  // Pentane three times: as a zigzag, folded so that its last atom lies on its first (a layout
  // clash), and as the zigzag moved up by one.
  const auto pentane = [](const std::vector<std::pair<double, double>>& At) {
    std::string text = "\n  test\n\n  5  4  0  0  0  0  0  0  0  0999 V2000\n";
    char line[96];
    for (const auto& [x, y] : At) {
      // The molfile format has fixed columns, so each coordinate must fill exactly ten characters.
      // The atoms are the same carbon in all three layouts, and the scores can therefore differ
      // through the positions only.
      std::snprintf(line, sizeof line, "%10.4f%10.4f    0.0000 C   0  0\n", x, y);
      text += line;
    }
    text += "  1  2  1  0\n  2  3  1  0\n  3  4  1  0\n  4  5  1  0\nM  END\n";
    auto m = std::make_unique<TDrawMolecule>();
    MolfileToStructure(m.get(), text.c_str(), nullptr);
    // The connections and the formula are worked out here, since the molecule is made from text
    // and not read from a database.
    m->DefineConn();
    m->DetermineFormula();
    return m;
  };
  const std::vector<std::pair<double, double>> zigzag{
      {0, 0}, {0.866, 0.5}, {1.732, 0}, {2.598, 0.5}, {3.464, 0}},
      folded{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.005, 0}},
      raised{{0, 1}, {0.866, 1.5}, {1.732, 1}, {2.598, 1.5}, {3.464, 1}};
  const auto put = [&](TRewriteDatabase& D, int32_t r, const std::vector<std::pair<double, double>>& At) {
    ASSERT_TRUE(D.db.ReadEntry(r));
    // Field 0 is the structure. The entry takes over the new molecule, and the one it held before
    // is released.
    D.db.FOneEntry->EntryContent(0)->FMolecule = pentane(At);
    ASSERT_TRUE(D.db.EditEntry(r));
  };
  put(destination, 2, zigzag);
  put(source, 3, folded);
  put(source, 4, raised);
  const auto quality = [](TRewriteDatabase& D, int32_t r) {
    EXPECT_TRUE(D.db.ReadEntry(r));
    return D.db.FOneEntry->EntryContent(0)->FMolecule->qualityIndex();
  };
  // These two conditions carry the test: one source layout must score lower than the destination's
  // and the other the same. If the scoring changes, the test stops here instead of failing later
  // for an unclear reason.
  ASSERT_LT(quality(source, 3), quality(destination, 2));
  ASSERT_EQ(quality(source, 4), quality(destination, 2));
  // The stored coordinates of the last atom tell the three layouts apart.
  const auto lastAtom = [](TRewriteDatabase& D, int32_t r) {
    EXPECT_TRUE(D.db.ReadEntry(r));
    // Atoms count from 1, so 5 is the last one. The reference points into FOneEntry, so the text
    // is built before another record is read.
    const TAtomArray& a = *D.db.FOneEntry->EntryContent(0)->FMolecule->FAtom;
    return FormatFloat("0.###", a.RX(5)) + "," + FormatFloat("0.###", a.RY(5));
  };
  const std::string zigzagAt = lastAtom(destination, 2), foldedAt = lastAtom(source, 3),
                    raisedAt = lastAtom(source, 4);
  // If two layouts gave the same text, the comparisons after each merge could not tell whether the
  // structure had been replaced.
  ASSERT_NE(zigzagAt, foldedAt);
  ASSERT_NE(zigzagAt, raisedAt);
  ASSERT_EQ(Override({3}, {2}, *SameFields({0}), 0, true), 0);
  EXPECT_EQ(lastAtom(destination, 2), zigzagAt);  // kept: the source's layout scores lower
  // The destination still holds the zigzag here, because the merge before was turned down. The
  // scores are therefore equal in this step.
  ASSERT_EQ(Override({4}, {2}, *SameFields({0}), 0, true), 0);
  EXPECT_EQ(lastAtom(destination, 2), raisedAt);  // an equal score overwrites
  ASSERT_EQ(Override({3}, {2}, *SameFields({0}), 0, false), 0);
  EXPECT_EQ(lastAtom(destination, 2), foldedAt);  // without the check the source always overwrites
}

class ExtractionTest : public testing::Test {
 protected:
  void SetUp() override { d.Build({4, 4}); }
  // Lines 1..3 of the file: line 3 is "a;;c" and is paired with record 7, line 1 with record 1.
  int32_t Extract(const std::string& LineEnd, bool Retain = false) {
    const std::string file = d.db.FDir + "values.txt";
    // The lines have two empty cells in the note column, one with a blank in it and one with
    // nothing. The blank counts as empty too: record 1 keeps its note when the old values are
    // retained.
    WriteBytes(file, "p; ;q" + LineEnd + "ignored;x;y" + LineEnd + "a;;c" + LineEnd);
    // One entry per line of the file, holding the number of the destination record. The 0 leaves
    // out the second line.
    const auto entries = ListOf({1, 0, 7});
    // The first three places are not columns of the file. Its columns begin at index 3, so in
    // "a;;c" the "a" goes to the name, the empty cell to the note and the "c" to the remark.
    const auto fields = ListOf({-1, -1, -1, kNameF, kNoteF, kRemarkF});
    return d.db.OverrideDataFromExtraction(file, entries.get(), fields.get(), ';', 1, 0, Retain);
  }
  TRewriteDatabase d{RewriteFolder()};
};

TEST_F(ExtractionTest, EmptyCellsAskOnceAndYesKeepsTheOldValues) {
  auto boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  boxes->Answer(mrYes);
  TScopedMessageBoxPresenter scope(boxes);
  ASSERT_EQ(Extract("\r\n"), 0);
  // Two cells are empty, but there is one question, and its answer holds for the whole file.
  ASSERT_EQ(boxes->Requests().size(), 1u);
  EXPECT_EQ(
      boxes->Requests()[0].Text,
      "Empty data were detected in the file values.txt. Would you like to retain the old database content "
      "in such cases?");
  EXPECT_EQ(d.Text(7), "a|7|note 7");
  EXPECT_EQ(Field(d, 7, kRemarkF), "c");
  EXPECT_EQ(d.Text(1), "p|1|note 1");
  EXPECT_EQ(Field(d, 1, kRemarkF), "q");
  // Neither a line nor an entry names record 2, so it must be unchanged although its data file was
  // rewritten for record 1.
  EXPECT_EQ(d.Text(2), "record 2--|2|note 2");
  // No ".~" file stays.
  EXPECT_FALSE(std::filesystem::exists(d.db.FDir + "chem.~000"));
}

TEST_F(ExtractionTest, NoClearsTheValuesOfEmptyCells) {
  auto boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  boxes->Answer(mrNo);
  TScopedMessageBoxPresenter scope(boxes);
  ASSERT_EQ(Extract("\r\n"), 0);
  EXPECT_EQ(boxes->Requests().size(), 1u);
  // The note is emptied, while the number, for which the file has no column, stays.
  EXPECT_EQ(d.Text(7), "a|7|");
}

TEST_F(ExtractionTest, WithoutAnyoneToAskRetainAnswers) {
  // No question can be answered here, so the Retain argument decides. It is true, and the old note
  // stays as it does after a Yes.
  TMessageBoxSilencer silence;
  ASSERT_EQ(Extract("\r\n", true), 0);
  EXPECT_EQ(d.Text(7), "a|7|note 7");
}

TEST(Extraction, EveryLineEndGivesTheSameDataFiles) {
  std::vector<std::string> files;
  for (const char* end : {"\r\n", "\n", "\r"}) {
    // A new database for each line end, so that the three results start from the same contents and
    // can be compared byte for byte.
    TRewriteDatabase d(RewriteFolder());
    d.Build({4, 4});
    const std::string file = d.db.FDir + "values.txt";
    WriteBytes(file, std::string("first;1") + end + "second;22" + end + "third;333");
    // The lines go to records 8, 3 and 6, out of order and into both data files. A line end that
    // was read wrongly would move values to another record or leave a stray character in the last
    // cell.
    const auto entries = ListOf({8, 3, 6});
    const auto fields = ListOf({-1, -1, -1, kNameF, kNoteF});
    TMessageBoxSilencer silence;
    ASSERT_EQ(d.db.OverrideDataFromExtraction(file, entries.get(), fields.get(), ';', 1, 0, false), 0);
    EXPECT_EQ(d.Text(6), "third|6|333") << end;
    // All four data files are joined, those of the main table and of the sub-table, so a
    // difference in either one shows up below.
    files.push_back(ReadBytes(d.db.DataFileName(0, 0)) + ReadBytes(d.db.DataFileName(0, 1)) +
                    ReadBytes(d.db.DataFileName(1, 0)) + ReadBytes(d.db.DataFileName(1, 1)));
  }
  EXPECT_EQ(files[1], files[0]);
  EXPECT_EQ(files[2], files[0]);
}

}  // namespace
