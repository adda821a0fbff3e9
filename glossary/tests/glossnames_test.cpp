/*
 * Checks the glossary loader and the structure reader on small data sets written into a scratch
 * folder. A test writes the piece table and one or more sets, loads them, and often follows a
 * name's locator back to its record with ReadGlossaryStructure. Loading also leaves the index
 * gloss.inx in the folder, so a second load there may take its names from the index; a test that
 * needs a rebuild first removes the index or changes a set. The GlossaryLimits cases also open a
 * history file and look in it for the line about what was cut.
 */
#include "glossary/glossnames.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/story.h"
#include "core/tests/scratchfolder.h"
#include "glossary/glossmolecule.h"
#include "glossary/tests/glossfixture.h"
#include "platform/rtl/filehandles.h"

using namespace glossary_test;

namespace {

// The lists live on the heap, so that a loaded pair can be handed back.
struct TLoaded {
  std::unique_ptr<TStringList> F = std::make_unique<TStringList>(), N = std::make_unique<TStringList>();
  // Bound to the heap lists, so F and N must be declared first. Moving a TLoaded moves the
  // pointers but not the lists, and the references stay good.
  TStringList& Files = *F;
  TStringList& Names = *N;
};

// The loader gets the folder with its trailing slash, which also appears in the stems it lists.
TLoaded Load(const ScratchFolder& F) {
  TLoaded l;
  LoadGlossaryNames(F.Path() + "/", l.Files, l.Names);
  return l;
}

std::vector<std::string> NamesOf(const TLoaded& L) {
  std::vector<std::string> names;
  for (int32_t k = 0; k < L.Names.Count(); ++k) names.push_back(L.Names.Strings(k));
  return names;
}

// The object slot of a name holds a number, not a pointer: the locator, made of the set's index in
// Files and the record's byte offset in that set's structure file.
int32_t LocatorOf(const TLoaded& L, int32_t K) {
  return static_cast<int32_t>(ObjToInt(L.Names.Objects(K)));
}

}  // namespace

// An empty record is the single byte 0, so the second one starts at offset 1 and the file is 2
// bytes long. The loader keeps that size in the object slot of the stem.
TEST(GlossaryNames, TwoEmptyRecordsGiveLocatorsZeroAndOneAndAStructureSizeOfTwo) {
  ScratchFolder f;
  f.Write("comp.dat", OneCharacterPieces());
  WriteSet(f, "glos1.", {"Alpha", "Beta"}, {TFixRecord{}, TFixRecord{}});
  TLoaded l = Load(f);
  ASSERT_EQ(NamesOf(l), (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(LocatorOf(l, 0), 0);
  EXPECT_EQ(LocatorOf(l, 1), 1);
  ASSERT_EQ(l.Files.Count(), 1);
  EXPECT_EQ(l.Files.Strings(0), f.Path() + "/glos1.");
  EXPECT_EQ(ObjToInt(l.Files.Objects(0)), 2);
}

TEST(GlossaryNames, PackedAtomAndBondBytesReadBack) {
  // Charge -1 with descriptor 1 is byte 24; bond byte 53 is type 3 with descriptor 2.
  EXPECT_EQ(PackGlossaryCharge(-1, 1), 24);
  // The byte is charge + 25 x descriptor, with charges running from -11 to 13. So 13 is still a
  // plain charge, while 14 reads as -11 + 25, and 52 as 2 + 2 x 25.
  struct TCase {
    int8_t Packed;
    int Charge, Stereo;
  } cases[] = {{24, -1, 1}, {13, 13, 0}, {14, -11, 1}, {-11, -11, 0}, {0, 0, 0}, {52, 2, 2}};
  for (const TCase& c : cases) {
    int charge = 0, stereo = 0;
    UnpackGlossaryCharge(c.Packed, charge, stereo);
    EXPECT_EQ(charge, c.Charge) << int{c.Packed};
    EXPECT_EQ(stereo, c.Stereo) << int{c.Packed};
  }
  ScratchFolder f;
  f.Write("comp.dat", OneCharacterPieces());
  TFixRecord r = Ethane(100);
  r.Atoms[0].Packed = 24;
  r.Atoms[1].IZ = -3;
  r.Atoms[1].Y = -200;
  r.Bonds[0].Packed = 53;
  r.Bonds[0].DB = 7;
  // Names and records pair up by position, before sorting: "Ion" gets the empty record at offset 0
  // and "Empty" the two-atom one at offset 1. The sorted list turns the names round, and each must
  // keep its own locator.
  WriteSet(f, "glos1.", {"Ion", "Empty"}, {TFixRecord{}, r});
  TLoaded l = Load(f);
  ASSERT_EQ(NamesOf(l), (std::vector<std::string>{"Empty", "Ion"}));
  EXPECT_EQ(LocatorOf(l, 1), 0);
  EXPECT_EQ(LocatorOf(l, 0), 1);
  EXPECT_EQ(ObjToInt(l.Files.Objects(0)), 1 + GlossaryRecordLength(2, 1));
  TGlossaryMolecule m;
  ASSERT_TRUE(ReadGlossaryStructure(l.Files, LocatorOf(l, 0), m));
  ASSERT_EQ(m.FAtom->NAtoms(), 2u);
  ASSERT_EQ(m.FBond->NBonds(), 1u);
  EXPECT_EQ(m.FAtom->NC(1), -1);
  EXPECT_EQ(m.FAtom->AStereo(1), 1);
  EXPECT_EQ(m.FAtom->ANum(1), "C");
  EXPECT_EQ(m.FAtom->RX(1), 100.0f);
  EXPECT_EQ(m.FAtom->RX(2), 130.0f);
  EXPECT_EQ(m.FAtom->RY(2), -200.0f);
  EXPECT_EQ(m.FAtom->IZ(2), -3);
  EXPECT_EQ(m.FAtom->NB(1), 1);  // the connection table is derived
  EXPECT_EQ(m.FBond->Data(1).TB, 3);
  EXPECT_EQ(m.FBond->Data(1).BStereo, 2);
  EXPECT_EQ(m.FBond->Data(1).DB, 7);
  // The empty record reads as the empty molecule.
  ASSERT_TRUE(ReadGlossaryStructure(l.Files, LocatorOf(l, 1), m));
  EXPECT_EQ(m.FAtom->NAtoms(), 0u);
}

TEST(GlossaryNames, NameBytesJoinTheirPiecesAndAreTrimmed) {
  ScratchFolder f;
  f.Write("comp.dat", "ab\nx\n ab\n   \n0123456789XYZ\n");
  // Offsets count from 1, and each name ends where the next begins. Bytes 1-2 are pieces 0 and 3,
  // "" and " ab", trimmed to "ab"; byte 3 is the blank piece 4; bytes 4-5 are piece 5 twice; byte
  // 6 is piece 6, one past the table. The list then sorts the two empty names first.
  f.Write("glos1.an", Offsets({1, 3, 4, 6, 7}));
  f.Write("glos1.nam", std::string("\0\3"
                                   "\4"
                                   "\5\5"
                                   "\6",
                                   6));
  f.Write("glos1.str", std::string(4, '\0'));
  TLoaded l = Load(f);
  // Piece 0 and pieces past the table are empty, a piece is its line's first ten characters, and
  // a name of blanks only is empty.
  EXPECT_EQ(NamesOf(l), (std::vector<std::string>{"", "", "01234567890123456789", "ab"}));
}

TEST(GlossaryNames, SetsThatCannotBeReadAreLeftOut) {
  ScratchFolder f;
  f.Write("comp.dat", OneCharacterPieces());
  f.Write("glos1.an", Offsets({1}));  // one offset: no names
  f.Write("glos1.nam", "x");
  f.Write("glos1.str", std::string(1, '\0'));
  WriteSet(f, "glos2.", {"Kept"}, {TFixRecord{}});
  f.Write("glos3.str", std::string(1, '\0'));  // no companions
  TLoaded l = Load(f);
  EXPECT_EQ(NamesOf(l), (std::vector<std::string>{"Kept"}));
  ASSERT_EQ(l.Files.Count(), 1);
  EXPECT_EQ(l.Files.Strings(0), f.Path() + "/glos2.");
  EXPECT_EQ(LocatorOf(l, 0), 0);  // the set takes index 0
}

// Only the last extension may be cut from "glos.a.str" to get the stem; a cut at an earlier dot,
// in the folder or the file name, would miss the .an and .nam files.
TEST(GlossaryNames, AFolderWithADotFindsTheCompanionsOfItsSets) {
  ScratchFolder f;
  f.Write("v1.2/comp.dat", OneCharacterPieces());
  f.Write("v1.2/glos.a.an", Offsets({1, 5}));
  f.Write("v1.2/glos.a.nam", "Ring");
  f.Write("v1.2/glos.a.str", RecordBytes(Ethane()));
  const std::string folder = f.Path() + "/v1.2/";
  TLoaded l;
  LoadGlossaryNames(folder, l.Files, l.Names);
  EXPECT_EQ(NamesOf(l), (std::vector<std::string>{"Ring"}));
  ASSERT_EQ(l.Files.Count(), 1);
  EXPECT_EQ(l.Files.Strings(0), folder + "glos.a.");
}

// The empty index is two four-byte zeros, the count of sets and the count of names. It is written
// even when there is no piece table.
TEST(GlossaryNames, AnEmptyOrMissingPieceTableGivesNoNamesAndAnEmptyIndex) {
  for (bool present : {false, true}) {
    ScratchFolder f;
    if (present) f.Write("comp.dat", "");
    WriteSet(f, "glos1.", {"Alpha"}, {TFixRecord{}});
    TLoaded l = Load(f);
    EXPECT_EQ(l.Names.Count(), 0) << present;
    EXPECT_EQ(l.Files.Count(), 0) << present;
    EXPECT_EQ(ScratchFolder::Read(f.Name("gloss.inx")), std::string(8, '\0')) << present;
  }
}

// The index of one set of two names: the stem and the names in UTF-16, each name's locator.
TEST(GlossaryNames, TheIndexHoldsTheGoldenBytesUnderEveryLocale) {
  // A string in the index is its length in bytes, low byte first, then its UTF-16 units: "beta"
  // gives 8, 0, 'b', 0 and so on. Widening with a zero byte is enough for the ASCII text used
  // here.
  auto text = [](const std::string& s) {
    std::string out;
    out += static_cast<char>(2 * s.size() & 0xFF);
    out += static_cast<char>(2 * s.size() >> 8);
    for (char c : s) {
      out += c;
      out += '\0';
    }
    return out;
  };
  ScratchFolder f;
  f.Write("comp.dat", OneCharacterPieces());
  f.Write("glos1.an", Offsets({1, 5, 10}));
  f.Write("glos1.nam", std::string("beta") + "Alpha");
  f.Write("glos1.str", std::string(1, '\0') + RecordBytes(Ethane()));
  const std::string stem = f.Path() + "/glos1.";
  // The set's size is 0x23 = 35: one byte for the empty record of "beta" and 34 for the two-atom
  // record (2 counts, 2 x 8 atom bytes, 4 bond bytes, 2 x 6 label bytes). "Alpha" sorts first but
  // has locator 1, as its record is the second.
  const std::string golden = std::string("\1\0\0\0", 4) + text(stem) + std::string("\x23\0\0\0", 4) +
                             std::string("\2\0\0\0", 4) + text("Alpha") + std::string("\1\0\0\0", 4) +
                             text("beta") + std::string("\0\0\0\0", 4);
  // Copied into a string, because a later setlocale call may overwrite the text it returned.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  for (const char* locale : {"C", "tr_TR.UTF-8", "de_DE.UTF-8"}) {
    if (!std::setlocale(LC_ALL, locale)) continue;
    // With the old index in place the load could take it over, and the writing would not be tested
    // under this locale.
    std::filesystem::remove(f.Name("gloss.inx"));
    Load(f);
    EXPECT_EQ(ScratchFolder::Read(f.Name("gloss.inx")), golden) << locale;
  }
  std::setlocale(LC_ALL, before.c_str());
}

TEST(GlossaryNames, ASecondStartTakesTheIndexAndAChangedSetForcesARebuild) {
  ScratchFolder f;
  f.Write("comp.dat", OneCharacterPieces());
  const std::string structures = WriteSet(f, "glos1.", {"Water", "Acetone"}, {Ethane(), TFixRecord{}});
  const std::vector<std::string> names{"Acetone", "Water"};
  ASSERT_EQ(NamesOf(Load(f)), names);
  // Bytes of the same size that no rebuild could read names from: the list comes from the index.
  f.Write("glos1.str", std::string(structures.size(), '\xFF'));
  std::filesystem::permissions(f.Name("glos1.str"), std::filesystem::perms::none);
  EXPECT_EQ(NamesOf(Load(f)), names);
  // WriteSet must be able to open the file again.
  std::filesystem::permissions(f.Name("glos1.str"), std::filesystem::perms::owner_all);
  WriteSet(f, "glos1.", {"Water", "Acetone"}, {Ethane(), TFixRecord{}});

  // A further set makes the index out of date.
  WriteSet(f, "glos2.", {"Benzene"}, {TFixRecord{}});
  EXPECT_EQ(NamesOf(Load(f)), (std::vector<std::string>{"Acetone", "Benzene", "Water"}));
  // So does a structure file of another size.
  WriteSet(f, "glos2.", {"Benzene", "Toluene"}, {TFixRecord{}, TFixRecord{}});
  EXPECT_EQ(NamesOf(Load(f)), (std::vector<std::string>{"Acetone", "Benzene", "Toluene", "Water"}));
  // And a damaged index.
  std::string index = ScratchFolder::Read(f.Name("gloss.inx"));
  // The index ends with the four-byte locator of the last name, so this cut leaves one byte of it.
  // The load must then rebuild all four names and write the same index again.
  f.Write("gloss.inx", index.substr(0, index.size() - 3));
  EXPECT_EQ(Load(f).Names.Count(), 4);
  EXPECT_EQ(ScratchFolder::Read(f.Name("gloss.inx")), index);
}

TEST(GlossaryNames, ABadRecordEndsItsSetAndItsNameStays) {
  ScratchFolder f;
  f.Write("comp.dat", OneCharacterPieces());
  TFixRecord bad = Ethane();
  bad.Bonds[0].A2 = 9;  // no such atom
  // Without the bad record's length being accepted, the start of the next record is unknown. So
  // "B" stays, pointing at a record that cannot be read, and "C" is dropped although its own
  // record is good.
  WriteSet(f, "glos1.", {"A", "B", "C"}, {Ethane(), bad, TFixRecord{}});
  TLoaded l = Load(f);
  ASSERT_EQ(NamesOf(l), (std::vector<std::string>{"A", "B"}));
  TGlossaryMolecule m;
  EXPECT_TRUE(ReadGlossaryStructure(l.Files, LocatorOf(l, 0), m));
  EXPECT_FALSE(ReadGlossaryStructure(l.Files, LocatorOf(l, 1), m));
  EXPECT_FALSE(ReadGlossaryStructure(l.Files, GlossaryLocator(5, 0), m));
}

TEST(GlossaryNames, TheMeasuringAndDirectReadsGiveThePartsCodes) {
  ScratchFolder f;
  const std::string record = RecordBytes(Ethane());
  // The lengths follow the record's layout: 2 counts, atoms up to byte 18, the bond up to 22,
  // labels up to 34. The two ways of reading differ at length 1, where the buffered one reports
  // the missing atom count and the direct one the missing bond count.
  struct TCase {
    const char* What;
    size_t Length;
    int Direct, Buffered;
  } cases[] = {{"nothing", 0, GlossaryNoAtomCount, GlossaryNoAtomCount},
               {"the atom count", 1, GlossaryNoBondCount, GlossaryNoAtomCount},
               {"part of an atom", 5, GlossaryShortAtoms, GlossaryShortAtoms},
               {"the atoms", 18, GlossaryShortBonds, GlossaryShortBonds},
               {"the bonds", 22, GlossaryShortLabels, GlossaryShortLabels},
               {"the record", record.size(), GlossaryRecordLength(2, 1), GlossaryRecordLength(2, 1)}};
  for (const TCase& c : cases) {
    const AnsiString name = f.Write("r.str", record.substr(0, c.Length));
    for (bool buffered : {false, true}) {
      // Opened anew for each way of reading, so that the second starts at byte 0 and not where the
      // first stopped.
      const int handle = FileOpen(name, 0);
      TReadFast reader;
      TGlossaryMolecule m;
      EXPECT_EQ(m.LoadFromFileHandle(handle, buffered ? &reader : nullptr, buffered),
                buffered ? c.Buffered : c.Direct)
          << c.What << (buffered ? " buffered" : " direct");
      FileClose(handle);
    }
  }
}

class GlossaryLimits : public testing::Test {
 protected:
  void SetUp() override {
    f.Write("comp.dat", OneCharacterPieces());
    StoryInitialize(f.Name("PSTORY.TXT"));
  }
  // Ends the history before reading its file, so call it after the loads whose lines are wanted.
  std::string Story() {
    StoryFinalize();
    return ScratchFolder::Read(f.Name("PSTORY.TXT"));
  }
  // The number has six digits for the values used, so the names sort in the order of K and are
  // seven characters long.
  static std::string Numbered(int K) { return "N" + std::to_string(100000 + K); }
  ScratchFolder f;
};

// The empty records take 5,003 bytes and the names 23,905, so of the limits tested here only the
// count of names is passed.
TEST_F(GlossaryLimits, MoreThan4999NamesAreCutWithAHistoryLine) {
  std::vector<std::string> names;
  for (int k = 0; k < 5003; ++k) names.push_back("n" + std::to_string(k));
  WriteSet(f, "glos1.", names, std::vector<TFixRecord>(names.size()));
  EXPECT_EQ(Load(f).Names.Count(), 4999);
  EXPECT_NE(Story().find("glos1.str: only the first 4999 names"), std::string::npos);
}

TEST_F(GlossaryLimits, NameBytesPast65500AreCutWithAHistoryLine) {
  // 655 names of 100 bytes fill 65,500 bytes; the next one ends past them.
  std::vector<std::string> names;
  for (int k = 0; k < 655; ++k) names.push_back(Numbered(k) + std::string(93, 'a'));
  names.push_back(std::string(30, 'z'));
  WriteSet(f, "glos1.", names, std::vector<TFixRecord>(names.size()));
  EXPECT_EQ(Load(f).Names.Count(), 655);
  EXPECT_NE(Story().find("glos1.str: names past byte 65500"), std::string::npos);
}

TEST_F(GlossaryLimits, RecordsPast24BitsAreCutWithAHistoryLine) {
  TFixRecord big;
  for (int k = 0; k < 255; ++k) big.Atoms.push_back({6, 0, 0, 0, 0, 0, ""});
  // The bonds run along the chain up to 254-255; k = 254 starts again at 1-2, which keeps the atom
  // numbers within 255.
  for (int k = 0; k < 255; ++k)
    big.Bonds.push_back({1, static_cast<uint8_t>(k % 254 + 1), static_cast<uint8_t>(k % 254 + 2), 0});
  const int32_t length = GlossaryRecordLength(255, 255);
  // Rounded up, because a record counts by where it starts. With 4,592 bytes a record, 3,654 fit:
  // the last starts at 16,774,576, below the limit, though it ends past it.
  const int32_t fit = (GlossaryMaxRecordOffset + length - 1) / length;
  std::vector<std::string> names;
  for (int k = 0; k < fit + 2; ++k) names.push_back(std::to_string(k));
  WriteSet(f, "glos1.", names, std::vector<TFixRecord>(names.size(), big));
  TLoaded l = Load(f);
  EXPECT_EQ(l.Names.Count(), fit);
  EXPECT_NE(Story().find("glos1.str: records past byte 16777216"), std::string::npos);
}

// The stems run from glos1000. to glos1257., with four digits throughout so that name order is
// number order. Indexes 0 to 255 are then used up by glos1255.
TEST_F(GlossaryLimits, SetsPastThe256thAreLeftOutWithAHistoryLine) {
  for (int k = 0; k < 258; ++k)
    WriteSet(f, "glos" + std::to_string(1000 + k) + ".", {Numbered(k)}, {TFixRecord{}});
  TLoaded l = Load(f);
  EXPECT_EQ(l.Files.Count(), 256);
  EXPECT_EQ(l.Names.Count(), 256);
  EXPECT_EQ(LocatorOf(l, 255), GlossaryLocator(255, 0));
  const std::string story = Story();
  EXPECT_NE(story.find("glos1256.str is not read"), std::string::npos);
  EXPECT_NE(story.find("glos1257.str is not read"), std::string::npos);
}

// Cut and damaged files read without a fault (the sanitizers watch every read).
TEST(GlossaryNames, TruncatedAndCorruptedFilesReadSafely) {
  ScratchFolder f;
  f.Write("comp.dat", OneCharacterPieces());
  const std::vector<std::string> names{"Alpha", "Beta", "Gamma"};
  const std::vector<TFixRecord> records{Ethane(), TFixRecord{}, Ethane(40)};
  const std::string structures = WriteSet(f, "glos1.", names, records);
  Load(f);
  const std::string index = ScratchFolder::Read(f.Name("gloss.inx"));
  const std::string an = ScratchFolder::Read(f.Name("glos1.an")),
                    nam = ScratchFolder::Read(f.Name("glos1.nam"));
  // A fixed seed, so a failing round fails again on the next run.
  uint32_t seed = 7;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int round = 0; round < 60; ++round) {
    auto damage = [&](std::string s) {
      if (s.empty()) return s;
      // Even rounds cut each file, and the remainder makes the cut at least one byte; odd rounds
      // keep the size and overwrite up to three bytes.
      if (round % 2 == 0) return s.substr(0, next() % s.size());
      for (int k = 0; k < 3; ++k) s[next() % s.size()] = static_cast<char>(next() >> 16);
      return s;
    };
    f.Write("glos1.str", damage(structures));
    f.Write("glos1.an", damage(an));
    f.Write("glos1.nam", damage(nam));
    f.Write("gloss.inx", damage(index));
    TLoaded l = Load(f);
    TGlossaryMolecule m;
    // The result is not checked, since a damaged record may read or fail; the round only has to
    // get through.
    for (int32_t k = 0; k < l.Names.Count(); ++k) ReadGlossaryStructure(l.Files, LocatorOf(l, k), m);
  }
}
