// The picture of one field: structures with atom-assigned data at their atoms, diagrams of arrays
// and functions, and the fields that give no picture.
#include "printing/fieldmetafile.h"

#include <gtest/gtest.h>

#include "core/undef.h"
#include "formats/molfiletext.h"
#include "platform/graphics/emfformat.h"
#include "printing/tests/emfrecords.h"
#include "records/fullentrycontent.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

// Field positions: the three fixed fields come first.
constexpr uint32_t kStructure = 0, kShifts = 3, kPhoto = 4, kNote = 5, kMols = 6, kCurve = 7, kXY = 8,
                   kXYZ = 9, kOle = 10, kSingle = 11;

// Two atoms, a carbon and an oxygen, 1.3 apart and joined by a single bond. Atom 2, which the
// assigned value refers to, is the oxygen.
std::unique_ptr<TDrawMolecule> Ethane() {
  auto m = std::make_unique<TDrawMolecule>();
  MolfileToStructure(m.get(),
                     "\n  test\n\n  2  1  0  0  0  0  0  0  0  0999 V2000\n"
                     "    0.0000    0.0000    0.0000 C   0  0\n"
                     "    1.3000    0.0000    0.0000 O   0  0\n"
                     "  1  2  1  0\nM  END\n",
                     nullptr);
  return m;
}

// Holds one record with a field for every case. The tests reach values by field position, so the
// calls of Add must stay in the order of the constants above.
class FieldMetafileTest : public testing::Test {
 protected:
  FieldMetafileTest() {
    Add("Shifts", ftv::Real, 0, tfAtomAssigned);
    Add("Photo", ftv::Picture, 0);
    Add("Note", ftv::ANSIString, 0);
    Add("Mols", ftv::ChemStructure, 1);
    // The start names a field that is not in the list, while Add sets the end to 10. This leaves
    // the function without a known range.
    Add("Curve", ftv::Function, 0).FXFunctionStart = "Missing";
    Add("XY", ftv::Real, 2);
    Add("XYZ", ftv::Real, 3);
    Add("Ole", ftv::Object, 0);
    Add("Single", ftv::Real, 0);
    // Makes the IDs differ from the positions, so that mixing them up shows: Shifts is at position
    // 3 but has ID 103.
    for (int32_t k = 0; k < fields.Count(); ++k) fields.GetItem(k)->ThisID = 100 + k;
    record = std::make_unique<TFullEntryContent>(&fields, nullptr, 0, 0);
    Value(kStructure)->FMolecule = Ethane();
    Value(kShifts)->FR[0] = 3.5f;
    Value(kShifts)->FAAss = std::make_unique<TListar>(1);
    // Assigns the value in row 1 to atom 2.
    Value(kShifts)->FAAss->PutData(1, 2);
    Value(kPhoto)->FPicture = std::make_unique<TPicture>();
    Value(kPhoto)->FPicture->Bitmap()->SetSize(8, 8);
    Value(kNote)->FS[0] = "note";
    Value(kMols)->AddEmptyRow();
    Value(kMols)->FRowMolecules[0] = Ethane();
    Value(kSingle)->FR[0] = 2;
    // Rows and columns count from 1 and a cell holds their product: XY gets the points (1,2),
    // (2,4), (3,6), and XYZ a third column with 3, 6, 9.
    for (uint32_t v : {kXY, kXYZ})
      for (int32_t r = 1; r <= 3; ++r) {
        Value(v)->AddEmptyRow();
        for (int32_t c = 1; c <= Value(v)->FArraySize; ++c)
          Value(v)->SetPropValue(r, c, "", static_cast<float>(r * c));
      }
  }
  // Returns the list's own element and not the local f, so the caller can go on changing the
  // stored definition, as is done for Curve.
  TSingleBase& Add(const char* Name, int32_t Type, uint8_t Columns, uint8_t Flags = 0) {
    TSingleBase f;
    f.FieldName = Name;
    f.FieldType = Type;
    f.ArraySize = Columns;
    f.TypeFlag = Flags;
    f.FXFunctionEnd = "10";
    fields.Add(&f);
    return *fields.GetItem(fields.Count() - 1);
  }
  TSingleEntry* Value(uint32_t Index) { return record->GetEntryContent(Index); }
  // By default it asks for a spline (kind 3) and, with font height 0, for the default font.
  std::unique_ptr<TMetafile> Picture(int32_t Index, int32_t Kind = 3, int32_t FontHeight = 0) {
    return FieldToMetafile(*record, Index, 200, 150, Kind, 0, true, true, false, FontHeight);
  }

  // Declared before the record, which is built on its address, so that it is destroyed after the
  // record.
  TFullDBContent fields;
  std::unique_ptr<TFullEntryContent> record;
};

// Keeps what the picture asks of the molecule.
class TSpyMolecule : public TDrawMolecule {
 public:
  void MetafileSave(TCanvas* Canvas, float X1, float Y1, float X2, float Y2, const TStrings* AtomProperties,
                    int RecommendedFontHeight, bool IsTransparent, double recommendedBondLengthPix) override {
    FontHeight = RecommendedFontHeight;
    Width = X2 - X1;
    // The list has one string per atom, so index 1 is atom 2; a shorter list gives an empty label.
    Labels = AtomProperties != nullptr && AtomProperties->Count() > 1 ? AtomProperties->Strings(1) : "";
    // Font and scaling have to be noted during the call, because the caller puts the old ones back
    // afterwards.
    Font = StructureLogFont();
    Scaling = FontScaling();
    // Still draws, so the finished picture can be checked for the label as well.
    TDrawMolecule::MetafileSave(Canvas, X1, Y1, X2, Y2, AtomProperties, RecommendedFontHeight, IsTransparent,
                                recommendedBondLengthPix);
  }
  int FontHeight = 0;
  float Width = 0;
  AnsiString Labels;
  LOGFONT Font{};
  bool Scaling = false;
};

TEST_F(FieldMetafileTest, AtomAssignedDataIsWrittenAtTheStructureWithTheDefaultFont) {
  auto spy = std::make_unique<TSpyMolecule>();
  spy->MoleculeCopy(Value(kStructure)->FMolecule.get());
  // The record takes over the spy below; this plain pointer stays good while the record keeps it.
  TSpyMolecule* molecule = spy.get();
  Value(kStructure)->FMolecule = std::move(spy);
  const LOGFONT before = molecule->StructureLogFont();
  const std::unique_ptr<TMetafile> picture = Picture(kShifts);
  ASSERT_NE(picture, nullptr);
  // The height goes from 96 pixels per inch to 2540 units per inch: -14 x 2540 / 96 = -370.4, so
  // -370. The later height of -20 gives -529.2, so -529.
  EXPECT_EQ(molecule->FontHeight, -370) << "round(-14 x 2540 / 96)";
  EXPECT_EQ(molecule->Font.lfHeight, -14);
  EXPECT_EQ(molecule->Font.lfWeight, 400);
  EXPECT_EQ(std::u16string(molecule->Font.lfFaceName), u"Arial");
  EXPECT_TRUE(molecule->Scaling);
  // The width arrives in inches: 200 pixels at 96 per inch are about 2.08.
  EXPECT_FLOAT_EQ(molecule->Width, 200.0f / 96);
  EXPECT_NE(molecule->Labels.find("3.5"), std::string::npos) << "atom 2 carries the value";
  EXPECT_TRUE(TEmfRecords(picture->Data()).Holds("3.5"));
  EXPECT_EQ(molecule->StructureLogFont(), before) << "the molecule's own font comes back";
  EXPECT_FALSE(molecule->FontScaling());
  ASSERT_NE(Picture(kShifts, 3, -20), nullptr);
  EXPECT_EQ(molecule->FontHeight, -529);
}

TEST_F(FieldMetafileTest, FieldsWithoutAPicture) {
  Value(kOle)->FBlock = std::make_unique<std::vector<uint8_t>>(20, uint8_t{7});
  // A copy taken beforehand, to compare with the block after the attempts to make a picture.
  const std::vector<uint8_t> stored = *Value(kOle)->FBlock;
  struct TCase {
    const char* Name;
    int32_t Index;
  };
  // The record has 12 fields, at positions 0 to 11, so 40 and -1 both miss it and must give null
  // instead of failing.
  for (const TCase& c : {TCase{"structure array", kMols}, TCase{"picture", kPhoto}, TCase{"text", kNote},
                         TCase{"OLE object", kOle}, TCase{"single number", kSingle},
                         TCase{"outside the record", 40}, TCase{"negative index", -1}})
    EXPECT_EQ(Picture(c.Index), nullptr) << c.Name;
  EXPECT_EQ(*Value(kOle)->FBlock, stored) << "the stored object is never touched";
  // Replaces the molecule that the other tests draw, so that the missing picture comes from the
  // lack of atoms alone.
  Value(kStructure)->FMolecule = std::make_unique<TDrawMolecule>();
  EXPECT_EQ(Picture(kStructure), nullptr) << "empty structure";
}

// Sticks, a spline and points with a line are curves; any other kind, three columns and a function
// whose range is unknown (0 to 0) leave the diagram without a curve.
TEST_F(FieldMetafileTest, ArraysAndFunctionsAreDiagrams) {
  struct TCase {
    const char* Name;
    uint32_t Index;
    int32_t Kind;
    bool Curve;
  };
  for (const TCase& c :
       {TCase{"sticks", kXY, 2, true}, TCase{"spline", kXY, 3, true},
        TCase{"points and a line", kXY, 4, true}, TCase{"kind 1", kXY, 1, false},
        TCase{"three columns", kXYZ, 3, false}, TCase{"function over 0..0", kCurve, 3, false}}) {
    const std::unique_ptr<TMetafile> picture = Picture(static_cast<int32_t>(c.Index), c.Kind);
    ASSERT_NE(picture, nullptr) << c.Name;
    // Line records serve as the sign of a curve. The cases without one expect none at all, so the
    // rest of the diagram must not use them either.
    EXPECT_EQ(TEmfRecords(picture->Data()).Types.count(EMR_LINETO) > 0, c.Curve) << c.Name;
  }
}

}  // namespace
