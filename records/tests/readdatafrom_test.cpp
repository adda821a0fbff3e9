// Values copied into fields of other types: the whole matrix of source and target types, and the
// conversions whose results matter most.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/undef.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/streams.h"
#include "records/rowcells.h"
#include "records/singleentry.h"
#include "records/tests/entrytest.h"
#include "records/tests/listfolder.h"
#include "records/tests/molecules.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"
#include "spectra/multiplets.h"

namespace {

const std::vector<int32_t> kTypes = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                     14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 500};

// The targets that each source type converts into.
const std::map<int32_t, std::set<int32_t>> kListed = {
    {1, {1, 2, 3, 4, 6, 23, 8, 9, 12, 18}},
    {2, {2, 3, 4, 6, 23, 8, 9, 12}},
    {3, {3, 4, 5, 6, 23, 7, 8, 9, 12, 17, 24}},
    {4, {3, 4, 5, 6, 23, 7, 8, 9, 12, 17, 24}},
    {5, {3, 4, 5, 6, 23, 7, 8, 9, 12, 17}},
    {6, {3, 4, 5, 6, 23, 7, 8, 10, 9, 12, 14, 19, 20}},
    {23, {3, 4, 5, 6, 23, 7, 8, 10, 9, 12, 14, 19, 20}},
    {7, {6, 23, 7, 8, 9, 12}},
    {8, {1, 3, 5, 4, 6, 23, 7, 8, 10, 9, 12, 14, 19, 20}},
    {9, {3, 5, 6, 23, 8, 12, 9}},
    {10, {6, 23, 8, 10, 9, 12}},
    {12, {9, 12}},
    {13, {9, 13}},
    {14, {3, 4, 5, 6, 23, 7, 8, 9, 12, 14}},
    {15, {15}},
    {17, {3, 4, 5, 8, 17}},
    {18, {1, 18}},
    {19, {6, 23, 8, 19}},
    {20, {6, 8, 20}},
    {21, {21}},
    {22, {22}},
    {24, {24}},
    {500, {500}},
};

// Listed pairs that the filled single values of the matrix do not convert: values have no
// picture form; packing and peaks need a two-column array, unpacking an array target; "12" is no
// date and no molecule; a FileLink text reads as no number or flag; a list does not convert into
// its own list.
const std::set<std::pair<int32_t, int32_t>> kListedButRefused = {
    {1, 12},  {2, 12}, {3, 12}, {4, 12}, {5, 12}, {6, 12}, {23, 12}, {7, 12}, {8, 12}, {9, 12}, {10, 12},
    {14, 12}, {3, 17}, {4, 17}, {5, 17}, {3, 24}, {4, 24}, {17, 3},  {17, 4}, {17, 5}, {6, 14}, {8, 14},
    {23, 14}, {8, 1},  {23, 3}, {23, 4}, {23, 5}, {23, 9}, {7, 7},   {3, 23}, {4, 23}, {5, 23}};

class Matrix : public ListFolder {
 protected:
  void SetUp() override {
    ListFolder::SetUp();
    Write("sizes.lds", "1 Small\r\n4 Large\r\n");
    Write("mass.lde", "1 1 0 kg\r\n2 1000 0 g\r\n");
    Write("refs.lrf", "1 alpha.zov\r\n");
    directory = Directory();
  }
  void TearDown() override {
    directory.reset();  // writes the lists changed before their folder goes
    ListFolder::TearDown();
  }
  // A field of the type with the lists its values need.
  TSingleBase* Field(int32_t type) {
    auto& field = fields[type];
    if (!field) {
      field = std::make_unique<TSingleBase>();
      field->FieldType = type;
      if (type == ftv::List) field->ListName[1] = "sizes";
      if (type == ftv::RealUnits) field->ListName[1] = "mass";
      if (type == ftv::DatabaseLink) field->ListName[1] = "refs";
    }
    return field.get();
  }
  std::unique_ptr<TSingleEntry> Value(int32_t type, int columns = 0, bool range = false, bool atoms = false) {
    return std::make_unique<TSingleEntry>(Field(type), type, columns, range, atoms, directory.get());
  }
  // A single value of the type that holds something.
  std::unique_ptr<TSingleEntry> Filled(int32_t type) {
    auto e = Value(type);
    switch (type) {
      case ftv::Structure:
      case ftv::ChemStructure:
        e->FMolecule->MoleculeCopy(Ethanol().get());
        break;
      case ftv::BruttoFormula:
        *e->FFormula = Ethanol()->BFormula();
        break;
      case ftv::Real:
        e->FR[0] = 3.5f;
        break;
      case ftv::RealUnits:
        e->FR[0] = 5;
        e->FUnitMeasure[0] = 1;
        break;
      case ftv::Integer:
        e->FL[0] = 7;
        break;
      case ftv::ANSIString:
      case ftv::FileLink:
        e->FS[0] = "12";
        break;
      case ftv::List:
        e->FL[0] = 4;
        break;
      case ftv::Text:
      case ftv::ResFunction:
        e->SetText(std::make_unique<AnsiString>("12"));
        break;
      case ftv::Boolean:
        e->FB = true;
        break;
      case ftv::Picture:
        e->FPicture->Bitmap()->SetSize(2, 2);
        break;
      case ftv::Object:
        e->FBlock = std::make_unique<std::vector<uint8_t>>(
            std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 7, 8});
        break;
      case ftv::Date:
        e->FD = 40000;
        break;
      case ftv::PackedArray:
        ReadFrom(*e, Hex("03 00 | 00 00 80 3F 00 00 40 40 | 00 00 20 41 00 00 F0 41 | 00 00 EE 7F DC FF"));
        break;
      case ftv::DatabaseLink:
        e->FS = {"a", "b"};
        e->FL[0] = 1;
        break;
      case ftv::WWWLink:
        e->FS = {"a", "http://x"};
        break;
      case ftv::Reaction:
        e->FRows->ReDim(1);
        break;
      case ftv::Binary:
      case ftv::NMRMultiplets:
      case ftv::PluginData: {
        const uint8_t bytes[] = {1, 2, 3};
        e->ReadCustomData(3, bytes);
        break;
      }
      default:
        break;
    }
    return e;
  }
  std::unique_ptr<TListMaintain> directory;
  std::map<int32_t, std::unique_ptr<TSingleBase>> fields;
};

TEST_F(Matrix, ListedPairsConvertAndOthersKeepTheDefault) {
  for (const int32_t from : kTypes) {
    for (const int32_t to : kTypes) {
      auto source = Filled(from);
      auto target = Value(to);
      const std::string empty = Written(*Value(to));
      const auto listed = kListed.find(from);
      const bool isListed = from == ftv::Calculated || from == ftv::Function ||
                            (listed != kListed.end() && listed->second.contains(to));
      const bool expected = isListed && !kListedButRefused.contains({from, to});
      EXPECT_EQ(target->ReadDataFrom(source.get(), false, ""), expected) << from << " into " << to;
      if (!isListed && to == ftv::Date) {
        // A date's default is the moment it is set: the refused target holds a fresh one.
        const std::string written = Written(*target);
        ASSERT_EQ(written.size(), sizeof(double)) << from << " into " << to;
        double now = 0, before = 0;
        std::memcpy(&now, written.data(), sizeof now);
        std::memcpy(&before, empty.data(), sizeof before);
        EXPECT_NEAR(now, before, 1.0 / 1440) << from << " into " << to;
      } else if (!isListed) {
        EXPECT_EQ(ToHex(Written(*target)), ToHex(empty)) << from << " into " << to;
      }
    }
  }
}

TEST_F(Matrix, ANilSourceLeavesTheDefaultOrTheNextNumber) {
  auto target = Value(ftv::Integer);
  EXPECT_TRUE(target->ReadDataFrom(nullptr, false, "5"));
  EXPECT_EQ(target->FL[0], 5);
  EXPECT_TRUE(target->ReadDataFrom(nullptr, true, ""));
  EXPECT_EQ(target->FL[0], 1);
  EXPECT_TRUE(target->ReadDataFrom(nullptr, true, ""));
  EXPECT_EQ(target->FL[0], 2);
}

TEST_F(Matrix, AFailedConversionStillResetsTheTarget) {
  auto target = Value(ftv::Real);
  target->FR[0] = 9;
  auto binary = Filled(ftv::Binary);
  EXPECT_FALSE(target->ReadDataFrom(binary.get(), false, "2"));
  EXPECT_EQ(target->FR[0], 2);
}

TEST_F(Matrix, ARealIntoAListAddsItsTextAsAnItemAndSavesTheList) {
  auto list = Value(ftv::List);
  auto real = Filled(ftv::Real);
  ASSERT_TRUE(list->ReadDataFrom(real.get(), false, ""));
  EXPECT_EQ(list->FL[0], 5);
  EXPECT_EQ(list->FUnitPointer[0]->GetIDName(5), "3.5");
  std::ifstream file(folder / "program" / "sizes.lds");
  std::stringstream written;
  written << file.rdbuf();
  EXPECT_NE(written.str().find("3.5"), std::string::npos);
}

TEST_F(Matrix, BooleansBecomeTextsButNoUnitNumbers) {
  auto flags = Value(ftv::Boolean, 1);
  ASSERT_TRUE(flags->ReadDataFrom(nullptr, false, ""));
  flags->AddEmptyRow();
  flags->AddEmptyRow();
  flags->FRows->ItemPtr(1)[0] = 1;
  auto texts = Value(ftv::ANSIString, 1);
  ASSERT_TRUE(texts->ReadDataFrom(flags.get(), false, ""));
  ASSERT_EQ(texts->FNRow, 2);
  EXPECT_EQ(texts->FStrings->Strings(0), "True");
  EXPECT_EQ(texts->FStrings->Strings(1), "False");
  auto units = Value(ftv::RealUnits, 1);
  EXPECT_FALSE(units->ReadDataFrom(flags.get(), false, ""));
  EXPECT_EQ(units->FNRow, 0);
  auto none = Value(ftv::Boolean, 1);
  auto zero = Value(ftv::Integer);
  ASSERT_TRUE(zero->ReadDataFrom(none.get(), false, "5"));
  EXPECT_EQ(zero->FL[0], 0) << "a flag array without rows is false";
  auto numbers = Value(ftv::Real, 2, true);
  ASSERT_TRUE(numbers->ReadDataFrom(flags.get(), false, ""));
  EXPECT_EQ(ToHex(Written(*numbers)), ToHex(Hex("02 00 | 00 00 80 3F 00 00 80 3F 05 2C 93 CE 05 2C 93 CE"
                                                " | 00 00 00 00 00 00 00 00 05 2C 93 CE 05 2C 93 CE")));
}

TEST_F(Matrix, IntegerPointsArePackedSortedByX) {
  auto points = Value(ftv::Integer, 2);
  ReadFrom(*points,
           Hex("03 00 | 03 00 00 00 1E 00 00 00 | 01 00 00 00 0A 00 00 00 | 02 00 00 00 14 00 00 00"));
  auto packed = Value(ftv::PackedArray);
  ASSERT_TRUE(packed->ReadDataFrom(points.get(), false, ""));
  EXPECT_EQ(ToHex(Written(*points)),
            ToHex(Hex("03 00 | 01 00 00 00 0A 00 00 00 | 02 00 00 00 14 00 00 00 | 03 00 00 00 1E 00 00 00")))
      << "the source ends sorted by X";
  ASSERT_EQ(packed->FNRow, 3);
  EXPECT_EQ(packed->FR[0], 1);
  EXPECT_EQ(packed->FR[1], 3);
  EXPECT_FLOAT_EQ(std::bit_cast<float>(packed->FL[0]), 10);
  EXPECT_FLOAT_EQ(std::bit_cast<float>(packed->FL[1]), 30);
  const auto& items = static_cast<const TListar&>(*packed->FRows);
  EXPECT_EQ(items.GetData(1), 0);
  EXPECT_EQ(items.GetData(2), 32750);
  EXPECT_EQ(items.GetData(3), 65500);

  // And back: the points at their X, rounded.
  auto unpacked = Value(ftv::Integer, 2);
  ASSERT_TRUE(unpacked->ReadDataFrom(packed.get(), false, ""));
  EXPECT_EQ(ToHex(Written(*unpacked)), ToHex(Written(*points)));

  points->DeleteRow(3);
  ASSERT_TRUE(packed->ReadDataFrom(points.get(), false, ""));
  EXPECT_EQ(packed->FNRow, 0) << "two points give an empty packed array";
}

TEST_F(Matrix, DatesKeepTheirCellsAndLeaveFurtherColumnsUndefined) {
  auto one = Value(ftv::Date, 1);
  ASSERT_TRUE(one->ReadDataFrom(nullptr, false, ""));
  one->AddEmptyRow();
  PutRowCell(*one->FRows, 1, 0, 40000.0);
  auto two = Value(ftv::Date, 2);
  ASSERT_TRUE(two->ReadDataFrom(one.get(), false, ""));
  ASSERT_EQ(two->FNRow, 1);
  EXPECT_EQ(RowCell<double>(*two->FRows, 1, 0), 40000.0);
  EXPECT_TRUE(IsUndefReal(RowCell<double>(*two->FRows, 1, 1)));

  // Text cells read as dates of the short date format; a text that is no date makes the result
  // false and its cell undefined.
  auto texts = Value(ftv::ANSIString, 2);
  texts->SetStringValue(DateToStr(40000));
  texts->FStrings->SetStrings(1, "soon");
  ASSERT_FALSE(two->ReadDataFrom(texts.get(), false, ""));
  ASSERT_EQ(two->FNRow, 1);
  EXPECT_EQ(RowCell<double>(*two->FRows, 1, 0), 40000.0);
  EXPECT_TRUE(IsUndefReal(RowCell<double>(*two->FRows, 1, 1)));
}

TEST_F(Matrix, ASingleRecordTakesTheFirstRowsAtoms) {
  auto rows = Value(ftv::Record, 1, false, true);
  rows->AddEmptyRow();
  rows->AddEmptyRow();
  TListar first(2);
  first.PutData(1, 4);
  first.PutData(2, 6);
  rows->SetAssignment(1, &first);
  auto single = Value(ftv::Record, 0, false, true);
  ASSERT_TRUE(single->ReadDataFrom(rows.get(), false, ""));
  ASSERT_EQ(single->FAAss->MaxIndex(), 2u);
  EXPECT_EQ(single->FAAss->GetData(2), 6);
}

TEST_F(Matrix, ADatabaseNameMissingFromTheTargetListIsAppended) {
  Write("other.lrf", "1 beta.zov\r\n2 alpha.zov\r\n");
  TSingleBase otherField;
  otherField.FieldType = ftv::DatabaseLink;
  otherField.ListName[1] = "other";
  auto otherDirectory = Directory();
  TSingleEntry source(&otherField, ftv::DatabaseLink, 0, false, false, otherDirectory.get());
  source.FS = {"x", "y"};
  source.FL[0] = 1;  // beta
  auto single = Value(ftv::DatabaseLink);
  ASSERT_TRUE(single->ReadDataFrom(&source, false, ""));
  EXPECT_EQ(single->FL[0], 2);
  EXPECT_EQ(single->FUnitPointer[0]->GetIDName(2), "beta.zov");
  source.FL[0] = 2;  // alpha, known to both
  const int32_t items = single->FUnitPointer[0]->NumberItems();
  auto array = Value(ftv::DatabaseLink, 1);
  ASSERT_TRUE(array->ReadDataFrom(&source, false, ""));
  ASSERT_EQ(array->FNRow, 1);
  EXPECT_EQ(array->FStrings->Strings(0), "x");
  EXPECT_EQ(ObjToInt(array->FStrings->Objects(0)), 1);
  EXPECT_EQ(array->FUnitPointer[0]->NumberItems(), items);
}

TEST_F(Matrix, UnitNumbersKeepTheirUnitAndPlainOnesTakeTheMainUnit) {
  auto grams = Value(ftv::RealUnits);
  grams->FR[0] = 5;
  grams->FUnitMeasure[0] = 2;
  auto copy = Value(ftv::RealUnits);
  ASSERT_TRUE(copy->ReadDataFrom(grams.get(), false, ""));
  EXPECT_EQ(copy->FR[0], 5);
  EXPECT_EQ(copy->FUnitMeasure[0], 2);
  auto real = Value(ftv::Real);
  real->FR[0] = 5;
  ASSERT_TRUE(copy->ReadDataFrom(real.get(), false, ""));
  EXPECT_EQ(copy->FR[0], 5);
  EXPECT_EQ(copy->FUnitMeasure[0], 1);
}

TEST_F(Matrix, PeaksWithAtomsBecomeOneMultipletEach) {
  for (const int32_t type : {ftv::Real, ftv::RealUnits}) {
    auto peaks = Value(type, 2, false, true);
    ASSERT_TRUE(peaks->ReadDataFrom(nullptr, false, ""));
    const float cells[2][2] = {{1.5f, 10}, {7.25f, 20}};
    for (int r = 0; r < 2; ++r) {
      peaks->AddEmptyRow();
      PutRowCell(*peaks->FRows, r + 1, 0, cells[r][0]);
      PutRowCell(*peaks->FRows, r + 1, 1, cells[r][1]);
      TListar atoms(1);
      atoms.PutData(1, static_cast<uint16_t>(r + 3));
      peaks->SetAssignment(r + 1, &atoms);
    }
    auto multiplets = Value(ftv::NMRMultiplets);
    ASSERT_TRUE(multiplets->ReadDataFrom(peaks.get(), false, "")) << type;
    TMemoryStream stream;
    stream.WriteBuffer(multiplets->FBlock->data(), multiplets->FL[0]);
    stream.SetPosition(0);
    TMultipletList list;
    ASSERT_TRUE(list.LoadFromStream(&stream));
    ASSERT_EQ(list.Count(), 2);
    for (int r = 0; r < 2; ++r) {
      EXPECT_EQ(list.Item(r)->FMultipletPosition, cells[r][0]);
      EXPECT_EQ(list.Item(r)->FMultipletIntensity, cells[r][1]);
      ASSERT_EQ(list.Item(r)->FAtomAssignment->MaxIndex(), 1u);
      EXPECT_EQ(list.Item(r)->FAtomAssignment->GetData(1), r + 3);
    }
  }
}

TEST_F(Matrix, MoleculesGoIntoStructureArraysOneARow) {
  auto structure = Filled(ftv::Structure);
  auto array = Value(ftv::ChemStructure, 1);
  ASSERT_TRUE(array->ReadDataFrom(structure.get(), false, ""));
  ASSERT_EQ(array->FNRow, 1);
  EXPECT_EQ(array->FRowMolecules[0]->FAtom->NAtoms(), 3);
  auto back = Value(ftv::Structure);
  ASSERT_TRUE(back->ReadDataFrom(array.get(), false, ""));
  EXPECT_EQ(back->FMolecule->FAtom->NAtoms(), 3);
}

}  // namespace
