// Walking small code trees built from a few molecules with known values, the prediction stream of
// Predict, the comparison of trees and damaged files.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "analysis/spheres.h"
#include "analysis/spheresio.h"
#include "analysis/tests/spheretestsupport.h"
#include "core/undef.h"
#include "drawing/editedmolecule.h"
#include "platform/rtl/streams.h"

namespace {

// Small code trees are trained from hand-built molecules with known values, then walked and
// compared so that results can be checked by number. BuildTree feeds the structures through
// CreateIndeces into a code file in the scratch folder. AtomPath and GroupsPastTheDistance form
// the paths a prediction walks, and ReadRows turns the bytes written by Predict back into rows. A
// walk goes level by level from the first code, and the depth it reaches ties the checks on
// records, streams and single groups together. The last test damages a file's bytes and opens it
// again.
struct TTrainingEntry {
  std::vector<uint16_t> Atoms;
  float Value;
};
struct TTrainingStructure {
  // Not owned: the molecule has to live until BuildTree returns.
  const TSimpleMolecule* Molecule;
  std::vector<TTrainingEntry> Entries;
};

// A code file built through CreateIndeces from the structures given.
std::unique_ptr<TSpheresCodes> BuildTree(const ScratchFolder& folder, const std::string& name, int maxSphere,
                                         int atomCount, const std::vector<TTrainingStructure>& data) {
  auto t = NewCodeFile(folder, name, sdValues, maxSphere, atomCount);
  size_t next = 0;
  TEditedMolecule em;
  EXPECT_TRUE(t->CreateIndeces(
      [&](TSimpleMolecule& m, std::vector<TAtomPropertyEntry>& entries, int32_t& nProp, int32_t) {
        // next lives outside the callback, so each call delivers the following structure. The
        // result is the number still to come: with two structures the calls return 1 and then 0.
        // An empty data list would be read out of range here.
        const TTrainingStructure& s = data[next++];
        m.MoleculeCopy(s.Molecule);
        nProp = 0;
        for (const TTrainingEntry& e : s.Entries) {
          TAtomPropertyEntry& out = entries[static_cast<size_t>(nProp++)];
          std::copy(e.Atoms.begin(), e.Atoms.end(), out.Atoms);
          out.Value = e.Value;
        }
        return static_cast<int32_t>(data.size() - next);
      },
      &em, nullptr));
  return t;
}

// Ethanol's heavy atoms C-C-O and propylamine's C-C-C-N.
std::unique_ptr<TSimpleMolecule> Ethanol() {
  return MakeMolecule({{6}, {6}, {8}}, {{1, 2}, {2, 3}});
}
std::unique_ptr<TSimpleMolecule> Propylamine() {
  return MakeMolecule({{6}, {6}, {6}, {7}}, {{1, 2}, {2, 3}, {3, 4}});
}

// The single-atom path of atom a as a prediction forms it.
TCodePath AtomPath(const TSpheresCodes& t, const TSimpleMolecule& m, int a) {
  const std::vector<int32_t> codes = CodesOf(t, m, {a});
  // Starts as all zeros, so levels without a code stay 0, which the walks by index take as the end
  // of the path. The copy is capped at the array's length.
  TCodePath path{};
  std::copy_n(codes.begin(), std::min<size_t>(codes.size(), MaxCodeSpheres), path.begin());
  return path;
}

// The rows of a prediction stream.
struct TRow {
  TValueRecord Value;
  uint16_t Spheres;
  std::vector<uint16_t> Atoms;
};
std::vector<TRow> ReadRows(TMemoryStream& s, int32_t written, int k) {
  std::vector<TRow> rows;
  s.SetPosition(0);
  EXPECT_EQ(s.ReadUInt8(), k);
  // written is the byte count Predict returned, counted from the start of the stream, so the
  // stream may hold only that one prediction. After the leading atom count, each row is a value
  // record, the spheres and k atom numbers: 24 bytes for k = 1, 26 for k = 2.
  while (s.Position() < written) {
    TRow r;
    const AnsiString bytes = s.ReadBytes(ValueRecordSize);
    r.Value = LoadValueRecord(reinterpret_cast<const uint8_t*>(bytes.data()));
    r.Spheres = s.ReadUInt16();
    for (int q = 0; q < k; ++q) r.Atoms.push_back(s.ReadUInt16());
    rows.push_back(r);
  }
  return rows;
}

class PredictTest : public testing::Test {
 protected:
  ScratchFolder folder;
  std::unique_ptr<TSimpleMolecule> ethanol = Ethanol(), amine = Propylamine();
  TEditedMolecule em;
};

TEST_F(PredictTest, SingleAtomsWriteTheirStatisticsInAtomOrder) {
  auto t = BuildTree(folder, "single", 3, 1,
                     {{ethanol.get(), {{{1}, 1.0f}, {{2}, 2.0f}, {{3}, 3.0f}}},
                      {ethanol.get(), {{{1}, 1.5f}, {{2}, 2.0f}, {{3}, 4.0f}}}});
  TMemoryStream s;
  const int32_t written = t->Predict(ethanol.get(), &em, &s);
  ASSERT_EQ(written, 1 + 3 * 24);
  const std::vector<TRow> rows = ReadRows(s, written, 1);
  ASSERT_EQ(rows.size(), 3u);
  // Each atom was observed twice: 1.0 and 1.5 give 1.25, 2.0 twice gives 2.0, and 3.0 and 4.0 give
  // 3.5.
  const float middles[] = {1.25f, 2.0f, 3.5f};
  for (uint16_t a = 1; a <= 3; ++a) {
    const TRow& r = rows[a - 1u];
    TCodePath levels{};
    EXPECT_EQ(r.Atoms, std::vector<uint16_t>{a});
    EXPECT_FLOAT_EQ(r.Value.Middle, middles[a - 1]);
    EXPECT_EQ(r.Value.Nobs, 2);
    // The reported spheres must equal the number of levels that a separate walk of the same atom's
    // path finds in the tree.
    EXPECT_EQ(r.Spheres, t->IndecesForCode(AtomPath(*t, *ethanol, a), levels));
    EXPECT_GE(r.Spheres, 2);
    EXPECT_LE(r.Value.MinValue, r.Value.Middle);
    EXPECT_GE(r.Value.MaxValue, r.Value.Middle);
  }
  // The same statistics for one atom; an atom outside the structure or a wrong count gives none.
  TValueRecord v{};
  const std::array<uint16_t, 1> third{3};
  ASSERT_TRUE(t->PredictForConcreteAtoms(ethanol.get(), &em, third, v));
  EXPECT_FLOAT_EQ(v.Middle, 3.5f);
  const std::array<uint16_t, 1> outside{4};
  const std::array<uint16_t, 2> two{1, 2};
  EXPECT_FALSE(t->PredictForConcreteAtoms(ethanol.get(), &em, outside, v));
  EXPECT_FALSE(t->PredictForConcreteAtoms(ethanol.get(), &em, two, v));
}

TEST_F(PredictTest, WhatIsNotPredictedWritesNothingOrOnlyTheCount) {
  auto t = BuildTree(folder, "counts", 3, 1, {{ethanol.get(), {{{1}, 1.0f}}}});
  auto xenon = MakeMolecule({{54}}, {});
  auto empty = std::make_unique<TSimpleMolecule>();
  TMemoryStream s;
  EXPECT_EQ(t->Predict(ethanol.get(), &em, nullptr), 0);
  EXPECT_EQ(t->Predict(nullptr, &em, &s), 0);
  EXPECT_EQ(t->Predict(empty.get(), &em, &s), 0);
  EXPECT_EQ(s.Size(), 0);
  // Xenon can be tried but its first code is not in the tree, so only the leading count byte is
  // written. The refused calls before it must have left the stream empty for the size to be 1.
  EXPECT_EQ(t->Predict(xenon.get(), &em, &s), 1);
  EXPECT_EQ(s.Size(), 1);
  // A file without values predicts nothing.
  auto plain = NewCodeFile(folder, "plain", 0, 3, 1);
  TMemoryStream p;
  EXPECT_EQ(plain->Predict(ethanol.get(), &em, &p), 0);
  // Too few atoms for the atom count.
  auto pairs = BuildTree(folder, "pairs", 3, 2, {{ethanol.get(), {{{1, 2}, 1.0f}}}});
  TMemoryStream q;
  EXPECT_EQ(pairs->Predict(xenon.get(), &em, &q), 0);
}

// The groups of two atoms whose prediction path walks past the distance level, ascending, with the
// levels after it, as the tree's walk gives them.
std::vector<std::pair<std::vector<uint16_t>, uint16_t>> GroupsPastTheDistance(const TSpheresCodes& t,
                                                                              const TSimpleMolecule& m,
                                                                              int& stoppedAtDistance) {
  TSphereStructure work;
  TEditedMolecule prepared;
  prepared.MoleculeCopy(&m);
  work.Prepare(prepared, false, false);
  std::vector<TAtomSphereCodes> codes;
  const auto n = static_cast<uint16_t>(work.AtomCount());
  // The loop counts atoms from 1 but the codes are stored from 0, hence the a - 1 and b - 1 below.
  for (int a = 1; a <= n; ++a) codes.push_back(work.AtomCodes(a, t.MaxSphere()));
  std::vector<std::pair<std::vector<uint16_t>, uint16_t>> groups;
  stoppedAtDistance = 0;
  for (uint16_t a = 1; a <= n; ++a)
    for (uint16_t b = a + 1; b <= n; ++b) {
      const std::array<uint16_t, 2> atoms{a, b};
      const std::array<TAtomSphereCodes, 2> group{codes[a - 1u], codes[b - 1u]};
      TSpherePath path;
      EXPECT_TRUE(work.GroupPath(atoms, group, path, true));
      // Comes after GroupPath has filled the path and before the walk, which looks up the shifted
      // codes.
      work.ShiftPath(path);
      // Goes into GetValue as the limit and comes back as the number of levels matched. Level 1 is
      // the distance, so a depth of 3 means two spheres, and at least 2 is needed for a group to
      // count.
      uint16_t depth = t.MaxSphere();
      TCodeRecord rec;
      t.GetValue(depth, path.Codes, rec);
      if (depth >= 2) groups.push_back({{a, b}, static_cast<uint16_t>(depth - 1)});
      // Adds 1 only when the distance matched and nothing after it; a depth of 0 is not counted.
      stoppedAtDistance += depth == 1;
    }
  return groups;
}

// Every ascending group is tried in lexicographic order and reported when a level after the
// distance matched, with the levels after it as spheres.
TEST_F(PredictTest, GroupsComeInOrderAndNeedALevelAfterTheDistance) {
  auto t = BuildTree(folder, "groups", 3, 2,
                     {{ethanol.get(), {{{1, 2}, 10.0f}, {{1, 3}, 13.0f}, {{2, 3}, 23.0f}}},
                      {amine.get(), {{{1, 2}, 7.0f}, {{3, 4}, 34.0f}}}});
  TMemoryStream s;
  const int32_t written = t->Predict(ethanol.get(), &em, &s);
  const std::vector<TRow> rows = ReadRows(s, written, 2);
  ASSERT_EQ(written, 1 + static_cast<int32_t>(rows.size()) * 26);
  ASSERT_EQ(rows.size(), 3u);
  int stopped = 0;
  const auto ethanolGroups = GroupsPastTheDistance(*t, *ethanol, stopped);
  // Guards the indexing in the loop below, as the check on rows does.
  ASSERT_EQ(ethanolGroups.size(), 3u);
  const std::vector<std::vector<uint16_t>> order = {{1, 2}, {1, 3}, {2, 3}};
  const float values[] = {10.0f, 13.0f, 23.0f};
  for (size_t r = 0; r < 3; ++r) {
    EXPECT_EQ(rows[r].Atoms, order[r]);
    EXPECT_FLOAT_EQ(rows[r].Value.Middle, values[r]);
    EXPECT_EQ(rows[r].Spheres, ethanolGroups[r].second) << "group " << r;
    EXPECT_GE(rows[r].Spheres, 1);
  }
  // In propylamine some groups stop at the distance level: they are not reported.
  const auto expected = GroupsPastTheDistance(*t, *amine, stopped);
  // Without such a group the comparison after it would pass even if Predict reported distance-only
  // matches.
  EXPECT_GT(stopped, 0);
  TMemoryStream a;
  const std::vector<TRow> amineRows = ReadRows(a, t->Predict(amine.get(), &em, &a), 2);
  ASSERT_EQ(amineRows.size(), expected.size());
  for (size_t r = 0; r < expected.size(); ++r) {
    EXPECT_EQ(amineRows[r].Atoms, expected[r].first);
    EXPECT_EQ(amineRows[r].Spheres, expected[r].second);
  }
  // One group as given.
  TValueRecord v{};
  const std::array<uint16_t, 2> pair{1, 3};
  ASSERT_TRUE(t->PredictForConcreteAtoms(ethanol.get(), &em, pair, v));
  EXPECT_FLOAT_EQ(v.Middle, 13.0f);
}

TEST_F(PredictTest, WalksStopWhereTheTreeOrItsObservationsEnd) {
  auto t = BuildTree(folder, "walks", 3, 1, {{ethanol.get(), {{{1}, 1.0f}, {{3}, 3.0f}}}});
  const TCodePath known = AtomPath(*t, *ethanol, 3);
  TCodePath levels{};
  // The path of the oxygen matches at all three levels, and levels keeps the record number found
  // at each. The later checks take their expected records from it.
  ASSERT_EQ(t->IndecesForCode(known, levels), 3);
  TCodeRecord rec;
  TValueRecord v{};
  struct TCase {
    const char* Name;
    TCodePath Path;
    uint16_t Depth;  // GetValue's
    int32_t Record;  // the record of the statistics, 0 for none
  };
  TCodePath firstMissing = known, secondMissing = known;
  // XOR with a non-zero value is sure to change the code. A changed first code matches nothing,
  // while a changed second one leaves the statistics of the level-1 record.
  firstMissing[0] ^= 0x5A5A5A5A;
  secondMissing[1] ^= 0x5A5A5A5A;
  const std::vector<TCase> cases = {
      {"whole path", known, 3, levels[2]},
      {"first code missing", firstMissing, 0, 0},
      {"second code missing", secondMissing, 1, levels[0]},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Above the tree's three levels on purpose: the walk has to stop by itself, and each call
    // overwrites depth, so it is set again before the next.
    uint16_t depth = 10;
    t->GetValue(depth, c.Path, rec);
    EXPECT_EQ(depth, c.Depth);
    depth = 10;
    t->PredictValue(depth, c.Path, v);
    EXPECT_EQ(depth, c.Depth);
    if (c.Record == 0) {
      // With no level matched the fields are set to undefined; v still holds the previous case's
      // numbers, so leaving it alone would fail.
      EXPECT_TRUE(IsUndefReal(v.Middle) && IsUndefReal(v.Disp) && IsUndefReal(v.MinValue) &&
                  IsUndefReal(v.MaxValue));
    } else {
      EXPECT_EQ(LoadValueRecord(rec.Data).Middle, t->GetData(static_cast<uint32_t>(c.Record)).Middle);
      EXPECT_EQ(v.Middle, t->GetData(static_cast<uint32_t>(c.Record)).Middle);
    }
    std::array<TCodeRecord, MaxCodeSpheres> all{};
    depth = 10;
    t->GetAllValues(depth, c.Path, all.data());
    EXPECT_EQ(depth, c.Depth);
    for (uint16_t i = 0; i < depth; ++i) EXPECT_EQ(all[i].Code, c.Path[i]);
  }
  // The depth limit.
  uint16_t depth = 2;
  t->GetValue(depth, known, rec);
  EXPECT_EQ(depth, 2);
  // IndexForCode: the whole path's record, a path ending in 0 after two levels gives the level-2
  // record, a missing level or a first 0 code gives -1.
  EXPECT_EQ(t->IndexForCode(known), levels[2]);
  TCodePath two = known;
  two[2] = 0;
  EXPECT_EQ(t->IndexForCode(two), levels[1]);
  EXPECT_EQ(t->IndexForCode(secondMissing), -1);
  EXPECT_EQ(t->IndexForCode(TCodePath{}), -1);
  TCodePath partial{};
  EXPECT_EQ(t->IndecesForCode(two, partial), 2);
  EXPECT_EQ(partial[2], 0);
  // PredictValue stops before a 0 code, GetValue does not.
  depth = 10;
  t->PredictValue(depth, two, v);
  EXPECT_EQ(depth, 2);
  // A record without observations ends the walk at its parent.
  TCodeRecord second;
  t->GetRecord(static_cast<uint32_t>(levels[1]), second);
  TValueRecord none = LoadValueRecord(second.Data);
  // With no observations at level 2, the walk falls back to level 1 although the level-3 record is
  // still there. This changes the tree itself, so the checks that need the intact record have to
  // come first.
  none.Nobs = 0;
  StoreValueRecord(second.Data, none);
  t->SetRecord(static_cast<uint32_t>(levels[1]), second);
  depth = 10;
  t->GetValue(depth, known, rec);
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(LoadValueRecord(rec.Data).Middle, t->GetData(static_cast<uint32_t>(levels[0])).Middle);
  // A file without values: PredictValue leaves the depth, GetValue matches nothing.
  auto plain = NewCodeFile(folder, "plainwalk", 0, 3, 1);
  depth = 7;
  plain->PredictValue(depth, known, v);
  EXPECT_EQ(depth, 7);
  // v last held the level-2 statistics, so this shows that they were cleared.
  EXPECT_TRUE(IsUndefReal(v.Middle));
}

TEST_F(PredictTest, ComparingTrees) {
  auto t = BuildTree(folder, "cmp1", 3, 1, {{ethanol.get(), {{{1}, 1.0f}, {{2}, 2.0f}, {{3}, 3.0f}}}});
  auto same = std::make_unique<TSpheresCodes>(folder.Name("cmp1.cdg"), true);
  const auto n = static_cast<int32_t>(t->MaxIndex());
  ASSERT_GT(n, 3);
  // The result is the number of matching records, so a tree compared with itself or with a second
  // reading of its file gives all of them.
  EXPECT_EQ(t->CompareSpheres(*t), n);
  EXPECT_EQ(t->CompareSpheres(*same), n);
  // A tree that shares ethanol's carbon atoms only counts those records.
  auto part = BuildTree(folder, "cmp2", 3, 1, {{ethanol.get(), {{{1}, 1.0f}}}});
  EXPECT_EQ(t->CompareSpheres(*part), static_cast<int32_t>(part->MaxIndex()));
  auto xenon = MakeMolecule({{54}}, {});
  auto other = BuildTree(folder, "cmp3", 3, 1, {{xenon.get(), {{{1}, 5.0f}}}});
  EXPECT_EQ(t->CompareSpheres(*other), 0);
  auto empty = NewCodeFile(folder, "cmp4", sdValues, 3, 1);
  EXPECT_EQ(t->CompareSpheres(*empty), 0);
  // Both directions are tried, since either tree may be the one without records.
  EXPECT_EQ(empty->CompareSpheres(*t), 0);
}

TEST_F(PredictTest, DamagedFilesPredictNothing) {
  auto t = BuildTree(folder, "good", 3, 1, {{ethanol.get(), {{{1}, 1.0f}, {{2}, 2.0f}, {{3}, 3.0f}}}});
  const std::string bytes = ScratchFolder::Read(folder.Name("good.cdg"));
  // Truncated files do not open.
  for (size_t cut : {size_t{0}, size_t{5}, size_t{13}, bytes.size() - 1}) {
    const AnsiString name = folder.Write("cut.cdg", bytes.substr(0, cut));
    try {
      TSpheresCodes read(name, true);
      TMemoryStream s;
      EXPECT_LE(read.Predict(ethanol.get(), &em, &s), 1) << cut;
    } catch (const Exception&) {
    }
  }
  // Children beyond the records and a first level longer than the file.
  const size_t header = 1 + static_cast<uint8_t>(bytes[0]) + 4 + 1;
  for (int damage = 0; damage < 2; ++damage) {
    std::string broken = bytes;
    const size_t recordSize = CodeRecordBaseSize + ValueRecordSize;
    // Steps over the two-byte length and then from record to record, so each one gets an index far
    // beyond the end of the file.
    if (damage == 0)
      for (size_t at = header + 2; at + recordSize <= broken.size(); at += recordSize)
        StoreLe32(reinterpret_cast<uint8_t*>(broken.data() + at + 4), 0x7FFFFF00);
    else
      StoreLe16(reinterpret_cast<uint8_t*>(broken.data() + header), 0xFFFF);
    const AnsiString name = folder.Write("broken.cdg", broken);
    // Stands outside a try block: this damage does not stop the file from opening, so the walks
    // have to cope with it.
    TSpheresCodes read(name, true);
    TMemoryStream s;
    // 0 means that not even the count byte was written, unlike the 1 an unknown atom gives.
    EXPECT_EQ(read.Predict(ethanol.get(), &em, &s), 0) << damage;
    TValueRecord v{};
    const std::array<uint16_t, 1> atom{1};
    EXPECT_FALSE(read.PredictForConcreteAtoms(ethanol.get(), &em, atom, v));
    TCodePath levels{};
    // The result is not checked; the call only has to return despite the broken links.
    read.IndecesForCode(AtomPath(*t, *ethanol, 3), levels);
    EXPECT_GE(read.CompareSpheres(*t), 0);
    // The damaged tree is used on either side of the comparison, and no particular count is
    // expected.
    EXPECT_GE(t->CompareSpheres(read), 0);
  }
}

}  // namespace
