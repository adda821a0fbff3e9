// Printed fields by type, each drawn on a one-cell page of a database record: atom numbers on the
// structure, atom-assigned pictures, record fields as tables or side by side, function ranges,
// diagrams and text tables of number arrays.
#include "printing/printitem.h"

#include <gtest/gtest.h>

#include "core/metatext.h"
#include "core/undef.h"
#include "formats/molfiletext.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/metafile.h"
#include "printing/printpage.h"
#include "printing/tests/emfrecords.h"
#include "printing/tests/printfixture.h"
#include "records/fullentrycontent.h"
#include "schema/dbcontent.h"

namespace {

// SetUp registers these IDs, apart from kStructure, which it uses without declaring a field for
// it. They must stay distinct, since items and ParentID refer to fields by number.
constexpr int32_t kStructure = 1, kShifts = 6001, kPhoto = 6002, kTable = 6003, kPair = 6004, kRange = 6005,
                  kCurve = 6006, kXY = 6007, kMass = 6010, kPeaks = 6011, kNote = 6012, kMol = 6013,
                  kLabel = 6014;

// A chain of three carbons.
std::unique_ptr<TDrawMolecule> Propane() {
  auto m = std::make_unique<TDrawMolecule>();
  // The text must keep the molfile layout: three header lines, then the counts line for 3 atoms
  // and 2 bonds, the atoms, and the bonds 1-2 and 2-3. The middle atom is raised by 0.75, so the
  // chain is bent.
  MolfileToStructure(m.get(),
                     "\n  test\n\n  3  2  0  0  0  0  0  0  0  0999 V2000\n"
                     "    0.0000    0.0000    0.0000 C   0  0\n"
                     "    1.3000    0.7500    0.0000 C   0  0\n"
                     "    2.6000    0.0000    0.0000 C   0  0\n"
                     "  1  2  1  0\n  2  3  1  0\nM  END\n",
                     nullptr);
  return m;
}

// Builds an atom list for FAAss. Positions in the list start at 1, so Atoms({1, 3}) puts 1 at
// position 1 and 3 at position 2.
std::unique_ptr<TListar> Atoms(std::initializer_list<uint16_t> Numbers) {
  auto list = std::make_unique<TListar>(static_cast<uint32_t>(Numbers.size()));
  uint32_t k = 1;
  for (uint16_t n : Numbers) list->PutData(k++, n);
  return list;
}

// Holds one record with a value for each field the tests print. A test picks fields by the items
// it passes to Render and then checks the texts, lines and pictures recorded in the metafile.
class FieldPageTest : public testing::Test {
 protected:
  void SetUp() override {
    // Makes a setup callback that places a field under a record field. The inner lambda copies ID
    // because it runs after parent has returned.
    const auto parent = [](int32_t ID) { return [ID](TSingleBase& f) { f.ParentID = ID; }; };
    d.Field("Shifts", ftv::Real, kShifts, 0, [](TSingleBase& f) { f.TypeFlag = tfAtomAssigned; })
        .Field("Photo", ftv::Picture, kPhoto, 0, [](TSingleBase& f) { f.TypeFlag = tfAtomAssigned; })
        .Field("Table", ftv::Record, kTable)
        .Field("Mass", ftv::Real, kMass, 0, parent(kTable))
        .Field("Peaks", ftv::Real, kPeaks, 3,
               [](TSingleBase& f) {
                 // An array sub-field is headed by its column descriptions, so the table test
                 // looks for pa, pb and pc and not for Peaks.
                 f.ParentID = kTable;
                 f.ColomnDescription[1] = "pa";
                 f.ColomnDescription[2] = "pb";
                 f.ColomnDescription[3] = "pc";
               })
        .Field("Note", ftv::ANSIString, kNote, 0, parent(kTable))
        .Field("Pair", ftv::Record, kPair)
        .Field("Mol", ftv::ChemStructure, kMol, 0, parent(kPair))
        .Field("Label", ftv::ANSIString, kLabel, 0, parent(kPair))
        .Field("Range", ftv::Real, kRange, 0, [](TSingleBase& f) { f.TypeFlag = tfRange; })
        .Field("Curve", ftv::Function, kCurve, 0,
               [](TSingleBase& f) {
                 // One end names a field and the other is a plain number. With the Range value
                 // below, the function runs from 2 to 10.
                 f.FXFunctionStart = "Range";
                 f.FXFunctionEnd = "10";
               })
        .Field("XY", ftv::Real, kXY, 2);
    d.Records(1, [&](TFullEntryContent& c, int32_t) {
      d.Value(c, kStructure)->FMolecule = Propane();
      TSingleEntry* shifts = d.Value(c, kShifts);
      shifts->FR[0] = 7.25f;
      // Ties the value 7.25 to atom 2. The structure test looks for that number once the data is
      // written at the structure.
      shifts->FAAss = Atoms({2});
      TSingleEntry* photo = d.Value(c, kPhoto);
      photo->FPicture = std::make_unique<TPicture>();
      // The bitmap needs a size above zero, because a picture without width or height cannot be
      // fitted into a box.
      photo->FPicture->Bitmap()->SetSize(40, 40);
      photo->FAAss = Atoms({1, 3});
      d.Value(c, kMass)->FR[0] = 44.1f;
      TSingleEntry* peaks = d.Value(c, kPeaks);
      // The row is added first so that row 1 exists when its three columns are filled with 1, 2
      // and 3.
      peaks->AddEmptyRow();
      for (int32_t k = 1; k <= 3; ++k) peaks->SetPropValue(1, k, "", static_cast<float>(k));
      d.Value(c, kNote)->FS[0] = "gas";
      d.Value(c, kMol)->FMolecule = Propane();
      d.Value(c, kLabel)->FS[0] = "propane";
      TSingleEntry* range = d.Value(c, kRange);
      // The first element is the lower end of the range and the second the upper end, so the field
      // stands for 2 to 8.
      range->FR[0] = 2;
      range->FR[1] = 8;
      TSingleEntry* xy = d.Value(c, kXY);
      // Gives the points (1, 11), (2, 21), (3, 31) and (4, 41). The diagram test relies on these
      // second-column values and on there being four rows, so change them together.
      for (int32_t r = 1; r <= 4; ++r) {
        xy->AddEmptyRow();
        xy->SetPropValue(r, 1, "", static_cast<float>(r));
        xy->SetPropValue(r, 2, "", static_cast<float>(10 * r + 1));
      }
    });
  }
  // The record printed with these items on a one-cell page; Box receives item 1's box.
  TEmfRecords Render(std::initializer_list<TSinglePrintForm> Items, TRect* Box = nullptr) {
    // Items are numbered from 1 in the order given, so the first argument is the one whose box is
    // returned.
    TPrintFormDescription F;
    uint32_t k = 1;
    for (const auto& item : Items) F.SetData(k++, item);
    const auto list = RecordList({1});
    const std::unique_ptr<TMetafile> page = RenderPrintFormMetafile(nullptr, &doc, list.get(), &F, 1, false);
    EXPECT_NE(page, nullptr);
    if (Box != nullptr) {
      float L, T, R, B;
      // The arguments after the 0 are row, column and item, here the single cell and item 1. The
      // result is in inches and is converted to 0.01 mm, the unit of the recorded coordinates.
      F.CalculatePictureRect(L, T, R, B, 0, 1, 1, 1);
      *Box = InchRectToMetric(L, T, R, B);
    }
    // A missing page has already been reported by the expectation above. The empty string avoids
    // dereferencing a null pointer here.
    return TEmfRecords(page ? page->Data() : std::string());
  }
  // The item is 300 high, so a second one placed at Y = 300 starts right below the first. The
  // border is off so that its lines do not mix with the lines a test examines.
  static TSinglePrintForm Plain(int32_t FieldID, int32_t Y = 0) {
    TSinglePrintForm item = Item(FieldID, 0, Y, 400, 300);
    item.FHasBorder = false;
    return item;
  }

  TTestPrintServices services;
  // The database is declared before the document because the document keeps a pointer to it.
  // Members are destroyed in reverse order, so the database outlives its user.
  TPrintDatabase d;
  TTestPrintDocument doc{&d.db};
};

// Atom numbering concerns the whole page: the setting of the Shifts item decides how the separate
// structure item is drawn.
TEST_F(FieldPageTest, StructureCarriesAtomNumbersWhenAnItemListsAtomNumbers) {
  TSinglePrintForm structure = Plain(kStructure), shifts = Plain(kShifts, 300);
  shifts.FAtomAssignePicture = 0;
  const TEmfRecords numbered = Render({structure, shifts});
  for (const char* label : {"<1>", "<2>", "<3>"}) EXPECT_NE(numbered.Find(label), nullptr) << label;
  // The same data written at the structure instead: no atom numbers anywhere.
  shifts.FAtomAssignePicture = 1;
  const TEmfRecords atStructure = Render({structure, shifts});
  EXPECT_FALSE(atStructure.Holds("<1>"));
  // The value of atom 2 must still appear, which shows that the data moved to the structure and
  // was not dropped.
  EXPECT_TRUE(atStructure.Holds("7.25"));
}

TEST_F(FieldPageTest, AtomAssignedPictureLeavesTheLastFifthToItsAtomNumbers) {
  TRect box;
  const TEmfRecords emf = Render({Plain(kPhoto)}, &box);
  ASSERT_EQ(emf.Pictures.size(), 1u);
  // Integer division cuts off the fraction: a box from 1000 to 6003 gives 1000 + 20012 / 5 = 5002.
  // The checks on the picture and the caption therefore allow one unit of difference.
  const int32_t split = box.Left + (box.Right - box.Left) * 4 / 5;
  EXPECT_GE(emf.Pictures[0].Left, box.Left);
  EXPECT_LE(emf.Pictures[0].Right, split + 1);
  const TEmfText* caption = emf.Find("    ##atoms:");
  ASSERT_NE(caption, nullptr);
  EXPECT_GE(caption->X, split - 1);
  // These are the atoms assigned in SetUp. Y grows downwards, so a greater Y than the caption's
  // means below it.
  for (const char* atom : {"1", "3"}) {
    ASSERT_NE(emf.Find(atom), nullptr) << atom;
    EXPECT_GE(emf.Find(atom)->X, split) << atom;
    EXPECT_GT(emf.Find(atom)->Y, caption->Y) << atom;
  }
}

TEST_F(FieldPageTest, RecordFieldPrintsItsSubFieldsAsATableWithOneHeaderRow) {
  const TEmfRecords emf = Render({Plain(kTable)});
  // The order matters: it is the order of the sub-fields, with the array widened to three columns
  // between Mass and Note.
  const std::vector<std::string> header{"Mass", "pa", "pb", "pc", "Note"};
  std::vector<const TEmfText*> cells;
  for (const auto& h : header) {
    ASSERT_EQ(emf.Count(h), 1) << h;
    cells.push_back(emf.Find(h));
  }
  // Equal Y puts the captions in one row, and X growing from one to the next proves their order.
  // The loop starts at 1 because the first caption has no left neighbour.
  for (size_t k = 1; k < cells.size(); ++k) {
    EXPECT_EQ(cells[k]->Y, cells[0]->Y) << header[k];
    EXPECT_GT(cells[k]->X, cells[k - 1]->X) << header[k];
  }
  ASSERT_NE(emf.Find("gas"), nullptr);
  EXPECT_GT(emf.Find("gas")->Y, cells[0]->Y);
  EXPECT_NE(emf.Find("Table"), nullptr) << "the record field's name is the table's caption";
}

TEST_F(FieldPageTest, RecordFieldWithAStructureIsSplitIntoHalves) {
  TRect box;
  TSinglePrintForm pair = Plain(kPair);
  // Without the field name, the box is left to the two sub-fields, with the structure on the left
  // and the text on the right.
  pair.FIncludeFieldName = false;
  const TEmfRecords emf = Render({pair}, &box);
  const int32_t middle = (box.Left + box.Right) / 2;
  ASSERT_NE(emf.Find("propane"), nullptr);
  EXPECT_GE(emf.Find("propane")->X, middle);
  // The loops below would pass on an empty page, so something must have been drawn. Bonds may be
  // recorded as lines or as polylines, hence either list is enough.
  ASSERT_FALSE(emf.Lines.empty() && emf.Polylines.empty());
  // A line may run in either direction, so its larger X decides whether it crosses the middle.
  for (const auto& l : emf.Lines) EXPECT_LT(std::max(l.X1, l.X2), middle);
  for (const auto& p : emf.Polylines)
    for (const auto& point : p) EXPECT_LT(point.X, middle);
}

TEST_F(FieldPageTest, FunctionRangeTakesTheEndsOfANamedRangeOrNumbers) {
  TFullEntryContent record(d.db.FDBContent.get(), nullptr, 0, 0);
  // FunctionRange looks up named fields in this record, so it has to be filled before the cases
  // run.
  ASSERT_TRUE(d.db.ReadExternalContent(1, &record));
  struct TCase {
    const char* Name;
    const char* Start;
    const char* End;
    float From, To;
  };
  // A named field gives its first value at the start and its second at the end, so Range at both
  // ends yields 2 and 8. Letter case, angle brackets and blanks around a number do not matter. If
  // the start is a missing, array or text field, both ends become 0, even though the end is a
  // valid 10.
  for (const TCase& c :
       {TCase{"named range and number", "Range", "10", 2, 10}, TCase{"numbers", " -1.5 ", "3", -1.5f, 3},
        TCase{"named range at both ends", "range", "<Range>", 2, 8},
        TCase{"missing field", "Nothing", "10", 0, 0}, TCase{"array field", "XY", "10", 0, 0},
        TCase{"text field", "Label", "10", 0, 0}}) {
    TSingleBase field;
    field.FXFunctionStart = c.Start;
    field.FXFunctionEnd = c.End;
    // Starting from UndefReal shows that the zeros of the failing cases were written by
    // FunctionRange and are not left over.
    float from = UndefReal, to = UndefReal;
    FunctionRange(field, &record, from, to);
    EXPECT_EQ(from, c.From) << c.Name;
    EXPECT_EQ(to, c.To) << c.Name;
  }
  // Runs the same lookup through a whole page, with the Curve field's own ends.
  EXPECT_FALSE(Render({Plain(kCurve)}).Texts.empty());
}

TEST_F(FieldPageTest, TwoColumnArrayIsADiagramUnlessItsStyleIsATable) {
  TSinglePrintForm table = Plain(kXY);
  // Style 0 asks for the table, so the second-column values must appear as text and no picture may
  // be recorded.
  table.FPictureStyle = 0;
  const TEmfRecords texts = Render({table});
  for (const char* v : {"11", "21", "31", "41"}) EXPECT_TRUE(texts.Holds(v)) << v;
  EXPECT_TRUE(texts.Pictures.empty());

  TSinglePrintForm points = Plain(kXY);
  points.FPictureStyle = 3;
  // The two renderings differ in this flag alone, so the ellipses counted below can come from
  // nothing else.
  points.FShowPoints = false;
  const TEmfRecords curve = Render({points});
  EXPECT_FALSE(curve.Holds("41")) << "a diagram shows no table of the values";
  points.FShowPoints = true;
  const TEmfRecords withPoints = Render({points});
  // The item's point flag reaches the spline curve: one mark a point.
  EXPECT_EQ(curve.Types.count(EMR_ELLIPSE), 0u);
  // Four marks match the four rows that SetUp puts into XY.
  EXPECT_EQ(withPoints.Types.at(EMR_ELLIPSE), 4);
}

TEST(PrintItem, DiagramItemsByStyleAndColumns) {
  struct TCase {
    const char* Name;
    int32_t Type, Columns, Style;
    bool Diagram;
  };
  // Style and column count have to agree: style 5 makes a diagram of one column but not of two,
  // and style 1 does not make one of a single column. A text array stays text whatever its style,
  // here 1, while a packed array is a diagram even with style 0.
  for (const TCase& c :
       {TCase{"one column histogram", ftv::Real, 1, 5, true},
        TCase{"one column spline", ftv::Real, 1, 1, false},
        TCase{"two columns points", ftv::Integer, 2, 3, true},
        TCase{"two columns table", ftv::Real, 2, 0, false},
        TCase{"two columns histogram", ftv::RealUnits, 2, 5, false},
        TCase{"three columns contours", ftv::Real, 3, 6, true}, TCase{"single value", ftv::Real, 0, 1, false},
        TCase{"text array", ftv::ANSIString, 2, 1, false},
        TCase{"packed array with table style", ftv::PackedArray, 0, 0, true}}) {
    // The value gets a type and a column count but no data, so the decision must not depend on
    // rows being present.
    TSingleEntry value(nullptr, c.Type, c.Columns, false, false, nullptr);
    TSinglePrintForm item;
    item.FPictureStyle = c.Style;
    EXPECT_EQ(IsDiagramItem(item, value), c.Diagram) << c.Name;
  }
}

TEST(PrintItem, PicturesAreFittedCentredAcrossOrDown) {
  struct TCase {
    const char* Name;
    double Width, Height;
    TRect Expected;
  };
  // A box of 2 x 1 inches at (1, 1).
  for (const TCase& c : {TCase{"wide picture", 400, 100, {2540, 3175, 7620, 4445}},
                         TCase{"high picture", 100, 200, {4445, 2540, 5715, 5080}},
                         TCase{"same shape", 20, 10, {2540, 2540, 7620, 5080}}}) {
    // The box measures 5080 x 2540 units and the smaller scale wins. For 400 x 100 that is 5080 /
    // 400 = 12.7, giving a height of 1270. The remaining 1270 is shared above and below, so the
    // top is 2540 + 635 = 3175.
    TRect r;
    ASSERT_TRUE(FitPictureRect(1, 1, 3, 2, c.Width, c.Height, r)) << c.Name;
    EXPECT_EQ(r, c.Expected) << c.Name;
  }
  TRect r;
  // A side of zero has no usable ratio, so the function reports false instead of giving a
  // rectangle.
  EXPECT_FALSE(FitPictureRect(1, 1, 3, 2, 0, 10, r));
  EXPECT_FALSE(FitPictureRect(1, 1, 3, 2, 10, 0, r));
}

// Keeps what the item asks of the molecule it draws.
class TSpyMolecule : public TDrawMolecule {
 public:
  // Takes the place of the real drawing and stores the arguments. A later call overwrites an
  // earlier one, so a test must check the first call before it makes the second.
  void MetafileSave(TCanvas*, float X1, float Y1, float X2, float Y2, const TStrings* AtomProperties,
                    int RecommendedFontHeight, bool IsTransparent, double recommendedBondLengthPix) override {
    Box = {X1, Y1, X2, Y2};
    // The -1 separates a missing label list from an empty one, which would give 0.
    Labels = AtomProperties != nullptr ? AtomProperties->Count() : -1;
    FontHeight = RecommendedFontHeight;
    Transparent = IsTransparent;
    BondLength = recommendedBondLengthPix;
    // Font and bond options are not arguments but state of the molecule, so they are captured at
    // the moment of drawing.
    Font = StructureLogFont();
    Scaling = FontScaling();
    // The order here must match the expected vector in the test below.
    Options = {FLineWidth, WMFCyclicDistance(), WMFAcyclicDistance(), WMFTripleDistance(), FSAngle, FSor};
  }
  std::vector<float> Box, Options;
  int Labels = 0, FontHeight = 0;
  bool Transparent = false, Scaling = false;
  // Starts at -1 so that the expected 0 proves a value was really passed.
  double BondLength = -1;
  LOGFONT Font{};
};

TEST(PrintItem, StructureTakesTheItemsOptionsAndTheWholeBox) {
  TFullDBContent fields;
  TFullEntryContent record(&fields, nullptr, 0, 0);
  auto spy = std::make_unique<TSpyMolecule>();
  spy->MoleculeCopy(Propane().get());
  // The record takes ownership in the next line. The raw pointer stays usable because the record
  // keeps the molecule until the test ends.
  TSpyMolecule* molecule = spy.get();
  record.GetEntryContent(0)->FMolecule = std::move(spy);
  TSinglePrintForm item;
  item.FIncludeFieldName = false;
  item.FFontName = "Courier New";
  item.FFontStyle = TFontStyles{fsBold, fsItalic};
  item.FFontHeight = 24;
  item.FIsTransparent = true;
  item.FIsFontScale = false;
  item.FLineWidth = 0.01f;
  // The numbers differ from one another so that two swapped options would show up: 11, 12 and 13
  // must arrive as the cyclic, acyclic and triple bond distances.
  item.FRatio = 11;
  item.FRatio1 = 12;
  item.FRatio2 = 13;
  item.FAngle = 14;
  item.FSOR = -0.02f;
  TMetafile mf;
  {
    TMetafileCanvas canvas(&mf, nullptr);
    TPrintItemPage page;
    page.Canvas = &canvas;
    page.Fields = &fields;
    page.Record = &record;
    DrawPrintItem(page, item, 1, 2, 3, 4, *fields.GetItem(0), *record.GetEntryContent(0), false);
    EXPECT_EQ(molecule->Labels, -1) << "no labels without atom numbering";
    // The same item is drawn again with this flag changed, and the spy must now get one label for
    // each of propane's 3 atoms.
    page.AtomNumbers = true;
    DrawPrintItem(page, item, 1, 2, 3, 4, *fields.GetItem(0), *record.GetEntryContent(0), false);
  }
  EXPECT_EQ(molecule->Box, (std::vector<float>{1, 2, 3, 4}));
  EXPECT_EQ(molecule->Labels, 3);
  // The height of 24 is taken as pixels at 96 per inch: 24 x 2540 / 96 = 635. The log font below
  // keeps the unscaled 24.
  EXPECT_EQ(molecule->FontHeight, 635) << "round(24 x 2540 / 96)";
  EXPECT_TRUE(molecule->Transparent);
  EXPECT_EQ(molecule->BondLength, 0);
  EXPECT_EQ(std::u16string(molecule->Font.lfFaceName), u"Courier New");
  EXPECT_EQ(molecule->Font.lfHeight, 24);
  // 700 is the bold weight in a Windows LOGFONT.
  EXPECT_EQ(molecule->Font.lfWeight, 700);
  EXPECT_EQ(molecule->Font.lfItalic, 1);
  EXPECT_EQ(molecule->Font.lfUnderline, 0);
  EXPECT_FALSE(molecule->Scaling);
  EXPECT_EQ(molecule->Options, (std::vector<float>{0.01f, 11, 12, 13, 14, -0.02f}));
}

TEST(PrintItem, ColumnCaptionsAreCentredOverEqualColumnsAndMoveTheTopDown) {
  TSingleBase field;
  // The third column has no description. It still takes its share of the width but writes no text,
  // hence two texts below.
  field.ArraySize = 3;
  field.ColomnDescription[1] = "A";
  field.ColomnDescription[2] = "BB";
  TMetafile mf;
  // Three inches over three columns make each column one inch, or 2540 units, wide.
  float left = 1, top = 1, right = 4, bottom = 5;
  int32_t widthA = 0, widthB = 0, line = 0;
  {
    TMetafileCanvas canvas(&mf, nullptr);
    canvas.Font()->SetName("Arial");
    // The same height is passed to DrawArrayColumnCaptions, so the widths measured here are those
    // of the captions it draws.
    canvas.Font()->SetHeight(-300);
    widthA = canvas.TextWidth("A");
    widthB = canvas.TextWidth("BB");
    line = canvas.TextHeight("1");
    DrawArrayColumnCaptions(field, left, top, right, bottom, -300, &canvas);
    // A separate top keeps the second call from disturbing the value that the first one moved,
    // which is checked at the end.
    float unchanged = 1;
    TSingleBase single;
    single.ArraySize = 1;
    single.ColomnDescription[1] = "C";
    DrawArrayColumnCaptions(single, left, unchanged, right, bottom, -300, &canvas);
    EXPECT_EQ(unchanged, 1) << "one column writes nothing";
  }
  // The canvas is gone by now, so the recording is finished before its data is read.
  const TEmfRecords emf(mf.Data());
  ASSERT_EQ(emf.Texts.size(), 2u);
  EXPECT_EQ(emf.Texts[0].Text, "A");
  EXPECT_EQ(emf.Texts[0].X, 2540 + (2540 - widthA) / 2);
  EXPECT_EQ(emf.Texts[1].Text, "BB");
  // The second column starts one column width further right, and half of the width left over by
  // the text is added to centre it.
  EXPECT_EQ(emf.Texts[1].X, 2540 + 2540 + (2540 - widthB) / 2);
  EXPECT_EQ(emf.Texts[0].Y, 2540);
  // The line height is measured in 0.01 mm units, so dividing by 2540 turns it into the inches in
  // which top is kept.
  EXPECT_FLOAT_EQ(top, 1 + line / 2540.0f);
}

}  // namespace
