// Empty values and cells, query values, bounds, identical values and rows already present.
#include <gtest/gtest.h>

#include "drawing/stereocompare.h"
#include "formats/inchiintf.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/variant.h"
#include "records/singleentry.h"
#include "records/tests/entrytest.h"
#include "records/tests/listfolder.h"
#include "records/tests/molecules.h"
#include "schema/fielddef.h"

namespace {

TEST(IsEmpty, FollowsEachTypesRule) {
  auto date = MakeEntry(ftv::Date);
  // The limit lies between the two values tried: 0.5, less than one whole day, counts as no date,
  // while 2.0 is one.
  date->FD = 0.5;
  EXPECT_TRUE(date->IsEmpty());
  date->FD = 2.0;
  EXPECT_FALSE(date->IsEmpty());
  auto text = MakeEntry(ftv::Text);
  // One line break alone is an empty text, but two of them are content, so the rule is not that
  // every blank line is ignored.
  text->FText = std::make_unique<AnsiString>("\r\n");
  EXPECT_TRUE(text->IsEmpty());
  text->FText = std::make_unique<AnsiString>("\r\n\r\n");
  EXPECT_FALSE(text->IsEmpty());
  auto link = MakeEntry(ftv::DatabaseLink);
  // A database link goes by its number in FL, not by its strings: with both strings filled it
  // stays empty until FL[0] is defined.
  link->FS = {"a", "b"};
  EXPECT_TRUE(link->IsEmpty()) << "undefined reference";
  link->FL[0] = 3;
  EXPECT_FALSE(link->IsEmpty());
  auto web = MakeEntry(ftv::WWWLink);
  web->FS[0] = "only the first";
  EXPECT_TRUE(web->IsEmpty());
  // A new Boolean already holds a value, as false is an answer too, so it is not empty even when
  // nothing was set.
  EXPECT_FALSE(MakeEntry(ftv::Boolean)->IsEmpty());
  EXPECT_TRUE(MakeEntry(ftv::Structure)->IsEmpty());
}

TEST(IsCellEmpty, LooksAtOneCell) {
  auto strings = MakeEntry(ftv::ANSIString, 1);
  // The stored form is a 16-bit row count, low byte first, then each text behind its own 16-bit
  // length: here two rows, " " and "".
  ASSERT_GT(ReadFrom(*strings, Hex("02 00 | 01 00 20 | 00 00")), 0);
  EXPECT_FALSE(strings->IsCellEmpty(1, 1)) << "a blank";
  EXPECT_TRUE(strings->IsCellEmpty(2, 1));
  EXPECT_TRUE(strings->IsCellEmpty(3, 1)) << "beyond the rows";
  // Arguments are row, then column, both counted from 1. The array has one column, so column 2 is
  // answered as empty instead of failing, like a row past the end.
  EXPECT_TRUE(strings->IsCellEmpty(1, 2));
  // Date cells follow the rule of a single date.
  auto dates = MakeEntry(ftv::Date, 2);
  // One row of two doubles, 0.5 and 2.0, the same values that the single date is tested with.
  ASSERT_GT(ReadFrom(*dates, Hex("01 00 | 00 00 00 00 00 00 E0 3F 00 00 00 00 00 00 00 40")), 0);
  EXPECT_TRUE(dates->IsCellEmpty(1, 1));
  EXPECT_FALSE(dates->IsCellEmpty(1, 2));
}

// The second argument asks for equal case. The array and the single entry hold the same "abc", so
// one loop shows that both storage forms give the same answers.
TEST(FindExact, HonoursTheCaseFlag) {
  auto array = MakeEntry(ftv::ANSIString, 1);
  ASSERT_GT(ReadFrom(*array, Hex("01 00 03 00 61 62 63")), 0);
  auto single = MakeEntry(ftv::ANSIString);
  single->FS[0] = "abc";
  for (TSingleEntry* e : {array.get(), single.get()}) {
    EXPECT_TRUE(e->FindExact(Variant("abc"), true));
    EXPECT_FALSE(e->FindExact(Variant("ABC"), true));
    EXPECT_TRUE(e->FindExact(Variant("ABC"), false));
    EXPECT_FALSE(e->FindExact(Variant("abd"), false));
  }
  auto numbers = MakeEntry(ftv::Integer, 1);
  ASSERT_GT(ReadFrom(*numbers, Hex("02 00 01 00 00 00 07 00 00 00")), 0);
  EXPECT_TRUE(numbers->FindExact(Variant(int32_t{7}), false));
  EXPECT_FALSE(numbers->FindExact(Variant("x"), false)) << "a query that does not convert";
}

// A cell matches when it lies between the two bounds, and one matching cell is enough. With cells
// 1 and 7, "5" and no upper bound finds 7, while 10 to 20 finds nothing. An empty bound leaves its
// side open, but two empty bounds match nothing.
TEST(ContainsData, TestsEveryCellAgainstTheBounds) {
  auto numbers = MakeEntry(ftv::Integer, 1);
  ASSERT_GT(ReadFrom(*numbers, Hex("02 00 01 00 00 00 07 00 00 00")), 0);
  EXPECT_TRUE(numbers->ContainsData("5", ""));
  EXPECT_FALSE(numbers->ContainsData("10", "20"));
  EXPECT_FALSE(numbers->ContainsData("", ""));
  // A bound that is no number throws here, whereas FindExact answers false for a query it cannot
  // convert.
  EXPECT_THROW(numbers->ContainsData("x", ""), EConvertError);
  auto reals = MakeEntry(ftv::Real);
  reals->FR[0] = 2.5f;
  // The lower bound is inclusive: the value is exactly 2.5.
  EXPECT_TRUE(reals->ContainsData("2.5", "3"));
  auto text = MakeEntry(ftv::ANSIString);
  text->FS[0] = "melon";
  // Case is ignored for text: by byte value "melon" would come after "N" and fall outside the
  // bounds.
  EXPECT_TRUE(text->ContainsData("M", "N"));
}

// The molecule passed in is destroyed on return, so the entry works on what MoleculeCopy put into
// its own FMolecule.
std::unique_ptr<TSingleEntry> StructureEntry(std::unique_ptr<TDrawMolecule> mol) {
  auto entry = MakeEntry(ftv::Structure);
  entry->FMolecule->MoleculeCopy(mol.get());
  // The bytes are dropped; the call is made for its effect on the molecule, and must come after
  // the copy and before any comparison.
  Written(*entry);  // the keys and codes that writing leaves
  return entry;
}

// Only the tautomer, stereo and salt options vary between the tests. The weights are arguments of
// DataIdentical, so each must come from the molecule on its own side, a before b.
bool Identical(TSingleEntry& a, TSingleEntry& b, int tautomer, int stereo, int salt) {
  return a.DataIdentical(&b, false, false, "", tautomer, stereo, salt, a.FMolecule->MolWeight(),
                         b.FMolecule->MolWeight());
}

// Atom lines of a V2000 molfile, whose columns are fixed. The charge field holds a code, not the
// charge: 5 on the oxygen is -1, and 3 on the sodium below is +1.
const char* const Acetate =
    "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    1.2990    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    2.5981    0.0000    0.0000 O   0  5  0  0  0  0  0  0  0  0  0  0\n"
    "    1.2990    2.2500    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n";
const char* const Sodium = "    4.0000    0.0000    0.0000 Na  0  3  0  0  0  0  0  0  0  0  0  0\n";

// Bonds name atoms by their position, so putting sodium first moves every acetate number up by
// one: bond 1-2 becomes 2-3, and the double bond 2-4 becomes 3-5.
std::unique_ptr<TDrawMolecule> Salt(bool sodiumFirst) {
  std::string text = "\n  test\n\n  5  3  0  0  0  0  0  0  0  0999 V2000\n";
  text += sodiumFirst ? std::string(Sodium) + Acetate : std::string(Acetate) + Sodium;
  text += sodiumFirst ? "  2  3  1  0\n  3  4  1  0\n  3  5  2  0\n"
                      : "  1  2  1  0\n  2  3  1  0\n  2  4  2  0\n";
  return FromMolfile((text + "M  END\n").c_str());
}

TEST(DataIdentical, StructuresUnderTheSaltAndStereoOptions) {
  // The comparisons below rest on InChIKeys, so the library must be loaded before the first entry
  // is built.
  ASSERT_TRUE(LoadInChILibrary());
  auto salt = StructureEntry(Salt(false));
  auto reordered = StructureEntry(Salt(true));
  auto acetate =
      StructureEntry(FromMolfile((std::string("\n  test\n\n  4  3  0  0  0  0  0  0  0  0999 V2000\n") +
                                  Acetate + "  1  2  1  0\n  2  3  1  0\n  2  4  2  0\nM  END\n")
                                     .c_str()));
  EXPECT_TRUE(Identical(*salt, *acetate, 0, 0, 1)) << "the salt is its larger fragment";
  EXPECT_TRUE(Identical(*reordered, *acetate, 0, 0, 1)) << "fragments in the other order";
  EXPECT_TRUE(Identical(*acetate, *reordered, 0, 0, 1));
  // With the salt option off the sodium counts, and the same pair differs.
  EXPECT_FALSE(Identical(*salt, *acetate, 0, 0, 0));

  // Fragments of equal atom count: the heavier one comes first whichever is drawn first.
  const auto ions = [](const char* first, int firstCharge, const char* second, int secondCharge) {
    char text[512];
    // The symbol is padded to three characters to keep the charge code in its column; an unpadded
    // "Na" would shift the rest of the line.
    std::snprintf(text, sizeof text,
                  "\n  test\n\n  2  0  0  0  0  0  0  0  0  0999 V2000\n"
                  "    0.0000    0.0000    0.0000 %-3s 0  %d  0  0  0  0  0  0  0  0  0  0\n"
                  "    3.0000    0.0000    0.0000 %-3s 0  %d  0  0  0  0  0  0  0  0  0  0\nM  END\n",
                  first, firstCharge, second, secondCharge);
    return StructureEntry(FromMolfile(text));
  };
  auto sodiumFirst = ions("Na", 3, "Cl", 5), chlorideFirst = ions("Cl", 5, "Na", 3);
  auto chloride = StructureEntry(FromMolfile("\n  test\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n"
                                             "    0.0000    0.0000    0.0000 Cl  0  5  0  0  0  0  0  0  0  0  0  0\n"
                                             "M  END\n"));
  // Both fragments have one atom, so weight decides: chlorine at about 35.5 outweighs sodium at
  // about 23, and the chloride is what gets compared.
  EXPECT_TRUE(Identical(*sodiumFirst, *chloride, 0, 0, 1));
  EXPECT_TRUE(Identical(*chlorideFirst, *chloride, 0, 0, 1));
  EXPECT_TRUE(Identical(*sodiumFirst, *chlorideFirst, 0, 0, 1));

  // E and Z but-2-ene differ with stereo, and are one compound without it (first key part).
  const auto butene = [](double y4) {
    char text[1024];
    std::snprintf(text, sizeof text,
                  "\n  test\n\n  4  3  0  0  0  0  0  0  0  0999 V2000\n"
                  "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                  "    1.2990    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                  "    2.5981    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                  "    3.8971 %9.4f    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                  "  1  2  1  0\n  2  3  2  0\n  3  4  1  0\nM  END\n",
                  y4);
    return StructureEntry(FromMolfile(text));
  };
  auto e = butene(0.75), z = butene(-1.5);
  // With equal keys the checks below would show nothing about the stereo option.
  ASSERT_NE(e->FMolecule->inChIKey(), z->FMolecule->inChIKey());
  EXPECT_FALSE(Identical(*e, *z, 0, 0, 1));
  EXPECT_TRUE(Identical(*e, *z, 0, -1, 1));
  EXPECT_FALSE(Identical(*e, *z, 0, scDoubleBonds, 0)) << "E/Z compared by the stereo comparison";
  EXPECT_TRUE(Identical(*e, *e, 0, scDoubleBonds, 0));

  // Equal codes and weights whose fragments all match are not identical with TautomerType 2.
  auto a = StructureEntry(Ethanol()), b = StructureEntry(Ethanol());
  // The same pair is identical with type 1, so the refusal on the next line comes from the
  // tautomer type alone.
  EXPECT_TRUE(Identical(*a, *b, 1, -1, 0));
  EXPECT_FALSE(Identical(*a, *b, 2, -1, 0));
}

TEST(DataIdentical, AStructureWithoutInChIKeyEqualsItselfWithACounterIon) {
  ASSERT_TRUE(LoadInChILibrary());
  // A query atom: the InChI library makes no key of it.
  const char* const rGroup = "    1.2990    0.7500    0.0000 A   0  0  0  0  0  0  0  0  0  0  0  0\n";
  const std::string head = "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n";
  // The two blanks that open the first bond line stand at the end of the preceding literal; both
  // pieces must stay together to keep the columns right.
  auto bare =
      StructureEntry(FromMolfile(("\n  test\n\n  3  2  0  0  0  0  0  0  0  0999 V2000\n" + head + rGroup +
                                  "    2.5981    0.0000    0.0000 N   0  0  0  0  0  0  0  0  0  0  0  0\n  "
                                  "1  2  1  0\n  1  3  1  0\nM  END\n")
                                     .c_str()));
  auto withIon =
      StructureEntry(FromMolfile(("\n  test\n\n  4  2  0  0  0  0  0  0  0  0999 V2000\n" + head + rGroup +
                                  "    2.5981    0.0000    0.0000 N   0  0  0  0  0  0  0  0  0  0  0  0\n"
                                  "    5.0000    0.0000    0.0000 Cl  0  0  0  0  0  0  0  0  0  0  0  0\n  "
                                  "1  2  1  0\n  1  3  1  0\nM  END\n")
                                     .c_str()));
  // An InChIKey has a hyphen after its first 14 letters, at index 14 counted from zero. Another
  // character there proves that the comparison cannot be using a key.
  ASSERT_NE(bare->FMolecule->inChIKey().substr(14, 1), "-") << "no InChIKey";
  EXPECT_TRUE(Identical(*bare, *withIon, 0, 0, 1));
  EXPECT_TRUE(Identical(*withIon, *bare, 0, 0, 1));
}

TEST_F(ListFolder, CompareArrayDataFindsRows) {
  // The two lists share no code, so a match between their rows can only come from the names.
  Write("colors.lds", "1 Red\r\n2 Green\r\n");
  Write("hues.lds", "5 red\r\n6 blue\r\n");
  auto directory = Directory();
  TSingleBase colors, hues;
  colors.ListName[1] = "colors";
  hues.ListName[1] = "hues";
  TSingleEntry mine(&colors, ftv::List, 1, false, false, directory.get());
  TSingleEntry source(&hues, ftv::List, 1, false, false, directory.get());
  ASSERT_GT(ReadFrom(mine, Hex("02 00 01 00 00 00 02 00 00 00")), 0);
  ASSERT_GT(ReadFrom(source, Hex("02 00 05 00 00 00 06 00 00 00")), 0);
  EXPECT_TRUE(mine.CompareArrayData(&source, 1, true, false)) << "red and Red";
  EXPECT_FALSE(mine.CompareArrayData(&source, 2, true, false)) << "blue";
  // Shapes that cannot be compared count as present.
  auto other = MakeEntry(ftv::List, 2);
  // Two columns against one cannot be compared, and row 3 on the next line is past the two rows of
  // the source; both give true.
  EXPECT_TRUE(mine.CompareArrayData(other.get(), 1, true, false));
  EXPECT_TRUE(mine.CompareArrayData(&source, 3, true, false));

  // Pictures by their stored bytes.
  auto pictures = MakeEntry(ftv::Picture, 1);
  auto more = MakeEntry(ftv::Picture, 1);
  ASSERT_GT(ReadFrom(*pictures, Hex("01 00 03 00")), 0);
  ASSERT_GT(ReadFrom(*more,
                     Hex("02 00 | 05 00 23 00 00 00 47 49 46 38 39 61 01 00 01 00 80 00 00 FF FF FF 00 00 00 "
                         "2C 00 00 00 00 01 00 01 00 00 02 02 44 01 00 3B | 03 00")),
            0);
  EXPECT_FALSE(pictures->CompareArrayData(more.get(), 1, true, false));
  // The second row of the source is stored as 03 00, just like the only row of the other array,
  // while its first row has other bytes.
  EXPECT_TRUE(pictures->CompareArrayData(more.get(), 2, true, false));
}

}  // namespace
