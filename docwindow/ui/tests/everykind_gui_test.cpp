// A form page of the document window holding one element of every kind, showing a real record:
// NCI record 5 of Debian's rdkit-data (2-aminoanthraquinone) with its data items, and made-up
// values for the kinds of data the record has none of. The page is grabbed to a picture to be
// looked at, and each element is checked for what it shows.
//
// Each kind is one row of the table below: its field, how the record fills it and what its
// element must show. A new kind of element is one more row.
#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/int32list.h"
#include "core/tests/scratchfolder.h"
#include "core/ui/combsize.h"
#include "core/undef.h"
#include "core/virtarray.h"
#include "docwindow/ui/mdichild.h"
#include "editor/ui/bfwin.h"
#include "editor/ui/structw.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/allgrid.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/fieldcontrols.h"
#include "forms/ui/listgrid.h"
#include "forms/ui/metapaintbox.h"
#include "forms/ui/multipletcontrols.h"
#include "forms/ui/navigator.h"
#include "forms/ui/olefield.h"
#include "forms/ui/refedit.h"
#include "forms/ui/specialdrawgrid.h"
#include "forms/ui/specialstringgrid.h"
#include "forms/ui/tests/charttest.h"
#include "forms/ui/tests/mainwindowdouble.h"
#include "molecule/formula.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/pictures.h"
#include "platform/gui/application.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/dynlib.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "plugins/custdata.h"
#include "printing/dbprintforms.h"
#include "records/fullentrycontent.h"
#include "records/functionspectrum.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/listmaintain.h"
#include "schema/plugintypes.h"
#include "schema/ui/listcontrols.h"
#include "schema/viewform.h"
#include "spectra/multiplets.h"
#include "spectra/ui/spectrumwindow.h"

#if defined(ZARN_FORMS_TEST_PLUGIN) && defined(ZARN_FORMS_CHART_PLUGIN)
using namespace gui_test;

namespace {

// The record of the sample shown.
constexpr int32_t SampleRecord = 5;

// The data-type plug-ins of the form's plug-in elements: one with a window of its own, one that
// draws its values as metafiles ("W H R label": a bar chart of the label's characters).
const TGUID WindowPluginType{0x5A4E0086u, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
// The paths come from the build as macros, and the test exists only when both are defined. The
// fixture loads them in this order.
const char* const PluginLibraries[] = {ZARN_FORMS_TEST_PLUGIN, ZARN_FORMS_CHART_PLUGIN};

// One kind of element: its field, the record's value of that field and what the element shows.
struct TKind {
  // The name is also the key by which FieldIDOf, Value and Position find the field, and by which
  // equations refer to it, so it must be unique in the table.
  const char* Name;  // the field's name, the element's caption
  int32_t Type;
  uint8_t ArraySize = 0;
  // What the style means depends on the type. For a real number 2 gives two decimals; for a string
  // it selects the control, as the SMILES and fingerprint rows show.
  int32_t RealStyle = 2;
  // For a two-column array of numbers, 0 shows a grid, 1 a spline and 2 a peak plot.
  int32_t PictureStyle = 0;
  // Fields every database has stand at this position; the others are made with the database.
  int32_t Fixed = -1;
  // The field's definition beyond its name, type and array size.
  std::function<void(TSingleBase& field)> Define = nullptr;
  // The record's value of the field.
  std::function<void(TSingleEntry& value, const TNCIRecord& record)> Fill = nullptr;
  // What the element shows.
  std::function<void(TDataControl& element, const TNCIRecord& record)> Check = nullptr;
  // Multiplets: the field whose spectrum is drawn under them (its record position is the element's
  // real style).
  const char* SpectrumBelow = nullptr;
  // The element's layout beyond its place, as the form's designer leaves it (grid column widths).
  std::function<void(TSingleForm& element)> Lay = nullptr;
  // Whether the element has finished showing (a picture drawn in the background); none: at once.
  std::function<bool(TDataControl& element)> Ready = nullptr;
};

// Gets the element's main control as the class the row expects. A wrong class is recorded as a
// failure that does not stop the test, and null comes back, so a caller that goes on to use the
// control must test it first.
template <class T>
T* Main(TDataControl& element) {
  auto* control = dynamic_cast<T*>(element.MainControl());
  EXPECT_NE(control, nullptr) << element.Caption();
  return control;
}

// Same as Main, but for the first component the element owns. Multiplets need both: their list box
// is the first component and their label the main control. An element without components gives
// null.
template <class T>
T* Component0(TDataControl& element) {
  auto* control = element.ComponentCount() > 0 ? dynamic_cast<T*>(element.Components(0)) : nullptr;
  EXPECT_NE(control, nullptr) << element.Caption();
  return control;
}

// A missing control gives a text that matches no expected value, so the comparison fails with a
// readable message instead of following a null pointer.
AnsiString EditText(TDataControl& element) {
  auto* control = Component0<TWinControl>(element);
  return control ? control->Text() : AnsiString("(no control)");
}

// Reads the item as a double and narrows it to float, so that values stored in the record and
// values expected from it are rounded in the same way. An item that is not a number makes stod
// throw.
float Number(const TNCIRecord& record, const char* item) {
  return static_cast<float>(std::stod(record.Item(item)));
}

// The rows of a number or list array, one vector of 32-bit cells a row.
template <class T>
void SetRows(TSingleEntry& value, const std::vector<std::vector<T>>& rows) {
  // Row items count from 1, hence r + 1. The cells are copied as raw memory, so T must be a 32-bit
  // type and a row no longer than the field's row item; ReDim sets the number of rows, not their
  // width.
  value.FRows->ReDim(static_cast<uint32_t>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r)
    std::memcpy(value.FRows->ItemPtr(static_cast<uint32_t>(r + 1)), rows[r].data(),
                rows[r].size() * sizeof(T));
  value.FNRow = static_cast<uint16_t>(rows.size());
}

// Bands of an infrared transmittance spectrum of an aromatic amine and quinone, 4000 to 400 cm-1.
void FillInfrared(TSingleEntry& value) {
  // 181 points 20 apart run from 400 to 400 + 20 * 180 = 4000.
  const uint32_t n = 181;
  TFloatListar x(n), y(n);
  // Each band is its position, its depth and its width, in that order.
  const float bands[][3] = {{3420, 0.55f, 40}, {3330, 0.5f, 40}, {1672, 0.85f, 14}, {1625, 0.6f, 14},
                            {1590, 0.7f, 12},  {1300, 0.5f, 16}, {935, 0.35f, 10},  {710, 0.6f, 12}};
  for (uint32_t i = 1; i <= n; ++i) {
    const float nu = 400.0f + 20.0f * static_cast<float>(i - 1);
    float t = 0.98f;
    // Each band takes a Gaussian bite out of a baseline of 0.98. At 3420 the first band takes its
    // full 0.55 and its neighbour at 3330 about 0.003, which leaves 0.43, the value the "IR peaks"
    // row lists.
    for (const auto& b : bands) t -= b[1] * std::exp(-std::pow((nu - b[0]) / b[2], 2.0f));
    x.PutData(i, nu);
    // The floor keeps overlapping bands from pushing the transmittance to zero or below.
    y.PutData(i, std::max(t, 0.02f));
  }
  value.SetXYData({&x, &y});
}

void InfraredAxes(TSingleBase& field) {
  // Descriptions count from 1: x first, then y. The peak grid shows them as its header row.
  field.ColomnDescription[1] = "cm-1";
  field.ColomnDescription[2] = "T";
}

// A made-up photograph of the sample: an orange-red crystal on a bench.
std::unique_ptr<TPicture> Photo() {
  TBitmap bitmap;
  bitmap.SetSize(120, 72);
  TCanvas* canvas = bitmap.Canvas();
  // Colours are written blue, green, red: 0x1060D0 below is red D0, green 60, blue 10, the orange
  // of the crystal.
  canvas->Brush()->SetColor(0xE8DCC8);
  canvas->FillRect(TRect{0, 0, 120, 72});
  canvas->Brush()->SetColor(0x1060D0);
  canvas->Pen()->SetColor(0x083080);
  canvas->Ellipse(36, 16, 84, 56);
  auto picture = std::make_unique<TPicture>();
  picture->SetGraphic(&bitmap);
  return picture;
}

// Made-up 1H multiplets of 2-aminoanthraquinone in DMSO-d6 at 400 MHz: shift, line weights.
struct TMultiplet {
  // The centre of the group in ppm; the lines are spread evenly around it.
  float Shift;
  // One weight per line, so {1, 2, 1} is a triplet and {2} a single line of double height.
  std::vector<float> Weights;
};
const std::vector<TMultiplet> ProtonMultiplets = {{8.15f, {1, 1}},       {8.08f, {1, 1}}, {7.86f, {1, 2, 1}},
                                                  {7.78f, {1, 2, 1}},    {7.91f, {1, 1}}, {7.20f, {1}},
                                                  {6.92f, {1, 1, 1, 1}}, {6.55f, {2}}};
constexpr float ProtonFrequency = 400.13f;
// A splitting of 8.4 Hz turned into ppm: 8.4 / 400.13 is about 0.021.
constexpr float Coupling = 8.4f / ProtonFrequency;

// Builds the list as the program would, peaks first and then groups, and passes it to the field in
// its streamed form.
void FillMultiplets(TSingleEntry& value) {
  TMultipletList list;
  for (const TMultiplet& m : ProtonMultiplets) {
    TInt32List ids;
    const auto n = static_cast<float>(m.Weights.size());
    float k = 0;
    for (float w : m.Weights) {
      // The offset from the centre is k - (n - 1) / 2 couplings. For three lines that is -1, 0 and
      // 1, so the triplet at 7.86 has lines at about 7.839, 7.860 and 7.881. For two it is -0.5
      // and 0.5; n is a float so that this half is not lost to integer division.
      list.AddPeak(m.Shift + (k++ - (n - 1) / 2) * Coupling, w, nullptr);
      // MaxID is read straight after the peak is added, while it is still the new peak's
      // identifier.
      ids.Add(list.MaxID());
    }
    // A single line has nothing to be combined with and stays a peak of its own.
    if (m.Weights.size() > 1) list.CombineMultiplets(ids);
  }
  list.SetNMRFrequency(ProtonFrequency);
  TMemoryStream stream;
  list.SaveToStream(stream);
  value.ReadCustomData(static_cast<int32_t>(stream.Size()), stream.Memory());
}

// The spectrum of those multiplets: Lorentz lines every 0.005 ppm from 6 to 9 ppm.
void FillProtonSpectrum(TSingleEntry& value) {
  // 601 points give 6 + 0.005 * 600 = 9, a range that takes in all the shifts from 6.55 to 8.15.
  const uint32_t n = 601;
  TFloatListar x(n), y(n);
  for (uint32_t i = 1; i <= n; ++i) {
    const float ppm = 6.0f + 0.005f * static_cast<float>(i - 1);
    float intensity = 0;
    for (const TMultiplet& m : ProtonMultiplets) {
      const auto lines = static_cast<float>(m.Weights.size());
      float k = 0;
      for (float w : m.Weights) {
        // Line positions use the same formula as FillMultiplets, so the curve's maxima fall under
        // the multiplets drawn over it; change one and the other must follow. The distance is in
        // units of 0.006 ppm: at d = 1 a line has dropped to half its weight.
        const float d = (ppm - (m.Shift + (k++ - (lines - 1) / 2) * Coupling)) / 0.006f;
        intensity += w / (1 + d * d);
      }
    }
    x.PutData(i, ppm);
    y.PutData(i, intensity);
  }
  value.SetXYData({&x, &y});
}

std::string OleBlob(const std::string& data) {
  // The length 8 is passed because the prefix contains zero bytes; without it the string would end
  // at the first of them.
  std::string blob("\x01\x02\x03\x04\x01\x00\x00\x00", 8);
  const auto n = static_cast<uint32_t>(data.size());
  // The data's size follows the prefix as four bytes, lowest first: 300 bytes would give 2C 01 00
  // 00.
  for (int i = 0; i < 4; ++i) blob += static_cast<char>((n >> (8 * i)) & 0xFF);
  return blob + data;
}

const char* const ReportLink = "reports\\NSC record 5.pdf";

// Other quinones of the sample: toluquinone and two anthraquinones.
const int32_t RelatedRecords[] = {1, 7, 8};

// Declared ahead because the two functions need each other: FieldIDOf searches the table, and
// functions inside the table call FieldIDOf.
const std::vector<TKind>& Kinds();

// The ID the database gives the field of the kind named Name.
int32_t FieldIDOf(const char* Name) {
  // The identifier is 5000 plus the row's index, so "CLOGP", the fourth row, is 5003. Inserting a
  // row shifts those after it, which does no harm as long as identifiers are asked for by name. It
  // must not be called while the table is being built, since that would enter the initialization
  // of the static in Kinds again.
  const std::vector<TKind>& kinds = Kinds();
  for (size_t k = 0; k < kinds.size(); ++k)
    if (std::string(kinds[k].Name) == Name) return 5000 + static_cast<int32_t>(k);
  ADD_FAILURE() << "no kind " << Name;
  return 0;
}

const std::vector<TKind>& Kinds() {
  // The order of the rows sets both the identifiers and the places on the page. The functions in
  // the rows run later, from MakeDatabase, Layout and the test, when the table is complete.
  static const std::vector<TKind> kinds = {
      {.Name = "Structure",
       .Type = ftv::Structure,
       .Fixed = 0,
       .Fill = [](TSingleEntry& v, const TNCIRecord& r) { v.FMolecule = NCIStructure(r); },
       .Check =
           [](TDataControl& e, const TNCIRecord& r) {
             // Three line ends are skipped to reach the fourth line of the molfile, whose first
             // three characters hold the number of atoms.
             auto* structure = Main<TStructureWindow>(e);
             ASSERT_NE(structure, nullptr);
             // The molfile's counts line gives the atoms.
             const size_t counts =
                 r.Molfile.find('\n', r.Molfile.find('\n', r.Molfile.find('\n') + 1) + 1) + 1;
             EXPECT_EQ(structure->Molecule()->FAtom->NAtoms(),
                       static_cast<uint32_t>(std::stoi(r.Molfile.substr(counts, 3))));
           }},
      {.Name = "Formula",
       .Type = ftv::BruttoFormula,
       .Fixed = 1,
       .Check =
           [](TDataControl& e, const TNCIRecord&) {
             // 2-aminoanthraquinone, as RDKit's CalcMolFormula gives it for the record.
             if (auto* formula = Main<TFormulaDrawWindow>(e)) {
               // This row has no Fill: the formula is worked out from the structure stored with
               // the record.
               EXPECT_EQ(FormulaToString(formula->Formula()), "C14H9NO2");
             }
           }},
      {.Name = "Molecular weight",
       .Type = ftv::Real,
       .Fixed = 2,
       .Check =
           [](TDataControl& e, const TNCIRecord& r) {
             // The weight the program computes agrees with the record's AMW item to two decimals.
             EXPECT_EQ(EditText(e), RealToTextStyle(2, Number(r, "AMW")));
             if (auto* edit = Main<TNEdit>(e)) {
               // A computed value must not be open to typing.
               EXPECT_TRUE(edit->ReadOnly());
             }
           }},
      {.Name = "CLOGP",
       .Type = ftv::Real,
       .Fill = [](TSingleEntry& v, const TNCIRecord& r) { v.FR[0] = Number(r, "CLOGP"); },
       .Check = [](TDataControl& e, const TNCIRecord& r) { EXPECT_EQ(EditText(e), r.Item("CLOGP")); }},
      {.Name = "AMW",
       .Type = ftv::RealUnits,
       .Define = [](TSingleBase& f) { f.ListName[1] = "MASS"; },
       .Fill =
           [](TSingleEntry& v, const TNCIRecord& r) {
             v.FR[0] = Number(r, "AMW");
             // Selects the unit with identifier 1 in MASS.lde, written by SetUp as g/mol.
             v.FUnitMeasure[0] = 1;
           },
       .Check =
           [](TDataControl& e, const TNCIRecord& r) {
             // General format whatever the element's style: every digit the item has.
             EXPECT_EQ(EditText(e), r.Item("AMW"));
             ASSERT_NE(e.UnitsCombo(), nullptr);
             EXPECT_EQ(e.UnitsCombo()->Text(), "g/mol");
           }},
      {.Name = "Rings",
       .Type = ftv::Integer,
       .Fill = [](TSingleEntry& v, const TNCIRecord& r) { v.FL[0] = std::stoi(r.Item("NUM_RINGS")); },
       .Check = [](TDataControl& e, const TNCIRecord& r) { EXPECT_EQ(EditText(e), r.Item("NUM_RINGS")); }},
      {.Name = "SMILES",
       .Type = ftv::ANSIString,
       .RealStyle = 3,
       .Fill = [](TSingleEntry& v, const TNCIRecord& r) { v.FS[0] = r.Item("SMILES"); },
       .Check =
           [](TDataControl& e, const TNCIRecord& r) {
             // Called for its check alone: style 3 must give a one-line edit. The fingerprint row,
             // with style 0, must give a memo.
             Main<TNEdit>(e);
             EXPECT_EQ(EditText(e), r.Item("SMILES"));
           }},
      {.Name = "Daylight fingerprint",
       .Type = ftv::ANSIString,
       .RealStyle = 0,
       .Fill = [](TSingleEntry& v, const TNCIRecord& r) { v.FS[0] = r.Item("FP"); },
       .Check =
           [](TDataControl& e, const TNCIRecord& r) {
             Main<TNMemo>(e);
             EXPECT_EQ(EditText(e), r.Item("FP"));
           }},
      {.Name = "Lipinski",
       .Type = ftv::List,
       .Define = [](TSingleBase& f) { f.ListName[1] = "LIPINSKI"; },
       .Fill = [](TSingleEntry& v,
                  const TNCIRecord& r) { v.FL[0] = r.Item("LIPINSKI_VIOLATIONS")[0] == '0' ? 1 : 2; },
       .Check =
           [](TDataControl& e, const TNCIRecord&) {
             if (auto* label = Main<TListLabel>(e)) {
               // No violations stores list value 1, which LIPINSKI.lds names "Passes"; anything
               // else stores 2, "Fails".
               EXPECT_EQ(label->Caption(), "Passes");
             }
           }},
      {.Name = "Counts",
       .Type = ftv::Text,
       .Fill =
           [](TSingleEntry& v, const TNCIRecord& r) {
             v.FText = std::make_unique<AnsiString>("H-bond acceptors " + r.Item("NUM_HACCEPTORS") +
                                                    "\r\nH-bond donors " + r.Item("NUM_HDONORS") +
                                                    "\r\nHeteroatoms " + r.Item("NUM_HETEROATOMS") +
                                                    "\r\nRotatable bonds " + r.Item("NUM_ROTATABLEBONDS"));
           },
       .Check =
           [](TDataControl& e, const TNCIRecord& r) {
             auto* memo = Main<TNMemo>(e);
             ASSERT_NE(memo, nullptr);
             EXPECT_EQ(memo->Lines().Count(), 4);
             EXPECT_EQ(memo->Lines().Strings(1), "H-bond donors " + r.Item("NUM_HDONORS"));
           }},
      {.Name = "Has H-bond donors",
       .Type = ftv::Boolean,
       .Fill = [](TSingleEntry& v, const TNCIRecord& r) { v.FB = std::stoi(r.Item("NUM_HDONORS")) > 0; },
       .Check =
           [](TDataControl& e, const TNCIRecord&) {
             if (auto* check = Main<TNCheckBox>(e)) {
               EXPECT_TRUE(check->Checked());
             }
           }},
      {.Name = "Received",
       .Type = ftv::Date,
       .Fill = [](TSingleEntry& v, const TNCIRecord&) { ASSERT_TRUE(TryEncodeDate(2026, 12, 1, v.FD)); },
       .Check =
           [](TDataControl& e, const TNCIRecord&) {
             TDateTime expected = 0;
             ASSERT_TRUE(TryEncodeDate(2026, 12, 1, expected));
             if (auto* date = Main<TNDateEdit>(e)) {
               // A date-time counts days in its whole part, so the cast compares the day and drops
               // any time of day.
               EXPECT_EQ(static_cast<int32_t>(date->Date()), static_cast<int32_t>(expected));
             }
           }},
      {.Name = "CLOGP per ring",
       .Type = ftv::Calculated,
       .Define = [](TSingleBase& f) { f.Equation = "CLOGP/Rings"; },
       .Check =
           [](TDataControl& e, const TNCIRecord& r) {
             auto* label = Main<TLabel>(e);
             ASSERT_NE(label, nullptr);
             // The quotient is worked out here in float from the record's items, and then
             // formatted in the element's style 2 like the label's text. The equation names the
             // CLOGP and Rings fields, so renaming either row breaks it.
             EXPECT_EQ(
                 label->Caption(),
                 RealToTextStyle(2, Number(r, "CLOGP") / static_cast<float>(std::stoi(r.Item("NUM_RINGS")))));
             EXPECT_EQ(label->Font()->Color(), clBlack);
           }},
      {.Name = "Recalculate",
       .Type = ftv::Calculated,
       .Define =
           [](TSingleBase& f) {
             f.Equation = "CLOGP*2";
             // The flag makes the field show as a button. The element itself is then hidden, and
             // the button has to stand in its place with the same bounds and caption.
             f.TypeFlag = tfButton;
           },
       .Check =
           [](TDataControl& e, const TNCIRecord&) {
             EXPECT_FALSE(e.Visible());
             auto* button = Main<TButton>(e);
             ASSERT_NE(button, nullptr);
             EXPECT_TRUE(button->Visible());
             EXPECT_EQ(button->Caption(), "Recalculate");
             EXPECT_EQ(button->BoundsRect(), e.BoundsRect());
           }},
      {.Name = "Photo",
       .Type = ftv::Picture,
       .Fill = [](TSingleEntry& v, const TNCIRecord&) { v.FPicture = Photo(); },
       .Check =
           [](TDataControl& e, const TNCIRecord&) {
             auto* image = Main<TNImage>(e);
             ASSERT_NE(image, nullptr);
             // 120 is the width Photo gives its bitmap.
             EXPECT_EQ(image->Picture()->Width(), 120);
             EXPECT_TRUE(image->Center());
           }},
      {.Name = "Absorbance",
       .Type = ftv::Function,
       // Captions, the x variable, its range (from 0 to the record's ring count) and the equation.
       .Define = [](TSingleBase& f) { f.Equation = "A\r\nX\r\n0\r\nRings\r\nCLOGP*EXP(-X)"; },
       .Check =
           [](TDataControl& e, const TNCIRecord& r) {
             auto* window = Main<TGlobalSpectrumWindow>(e);
             ASSERT_NE(window, nullptr);
             ASSERT_EQ(window->Count(), 1);
             auto* curve = dynamic_cast<TFunctionSpectrum*>(window->Spectrum(0));
             ASSERT_NE(curve, nullptr);
             // The argument is an x value: at 1 the equation CLOGP*EXP(-X) gives CLOGP times about
             // 0.368. The tolerance allows for float arithmetic.
             EXPECT_NEAR(curve->GetYValue(1), Number(r, "CLOGP") * std::exp(-1.0f), 1e-3);
           }},
      {.Name = "IR spectrum",
       .Type = ftv::PackedArray,
       .Define = InfraredAxes,
       .Fill = [](TSingleEntry& v, const TNCIRecord&) { FillInfrared(v); },
       .Check =
           [](TDataControl& e, const TNCIRecord&) {
             if (auto* window = Main<TGlobalSpectrumWindow>(e)) {
               EXPECT_EQ(window->Count(), 1);
             }
           }},
      {.Name = "IR peaks",
       .Type = ftv::Real,
       .ArraySize = 2,
       .Define = InfraredAxes,
       .Fill =
           [](TSingleEntry& v, const TNCIRecord&) {
             // Two numbers a row: position and transmittance.
             SetRows<float>(v, {{3420.0f, 0.43f}, {1672.0f, 0.13f}, {1590.0f, 0.28f}, {710.0f, 0.38f}});
           },
       .Check =
           [](TDataControl& e, const TNCIRecord&) {
             auto* grid = Main<TSpecialStringGrid>(e);
             ASSERT_NE(grid, nullptr);
             // Cells takes the column first, then the row. Row 0 is the header and column 0 is not
             // data, so (2, 2) is the second number of the second peak, 0.13.
             EXPECT_EQ(grid->Cells(1, 0), "cm-1");
             EXPECT_EQ(grid->Cells(1, 1), "3420.00");
             EXPECT_EQ(grid->Cells(2, 2), "0.13");
           }},
      {.Name = "IR peak plot",
       .Type = ftv::Real,
       .ArraySize = 2,
       .PictureStyle = 2,
       .Define = InfraredAxes,
       .Fill =
           [](TSingleEntry& v, const TNCIRecord&) {
             // The heights are one minus the transmittances of "IR peaks", 1 - 0.43 = 0.57 for the
             // first, so deep bands become tall peaks.
             SetRows<float>(v, {{3420.0f, 0.57f}, {1672.0f, 0.87f}, {1590.0f, 0.72f}, {710.0f, 0.62f}});
           },
       .Check =
           [](TDataControl& e, const TNCIRecord&) {
             if (auto* window = Main<TGlobalSpectrumWindow>(e)) {
               EXPECT_EQ(window->GraphicType(), stPeak);
               EXPECT_EQ(window->Count(), 1);
             }
           }},
      {.Name = "Classes",
       .Type = ftv::List,
       .ArraySize = 1,
       .Define = [](TSingleBase& f) { f.ListName[1] = "CLASSES"; },
       .Fill =
           [](TSingleEntry& v, const TNCIRecord&) {
             // Identifiers 1 and 3 leave out 2, so the second row reads "Aromatic amine" just when
             // names are looked up by identifier and not by position. This grid has no header: its
             // data starts at row 0.
             SetRows<int32_t>(v, {{1}, {3}});
           },
       .Check =
           [](TDataControl& e, const TNCIRecord&) {
             auto* grid = Main<TListGrid>(e);
             ASSERT_NE(grid, nullptr);
             EXPECT_EQ(grid->Cells(1, 0), "Anthraquinone");
             EXPECT_EQ(grid->Cells(1, 1), "Aromatic amine");
           }},
      {.Name = "Quinone core",
       .Type = ftv::ChemStructure,
       // The record's quinone: NCI record 1, toluquinone.
       .Fill = [](TSingleEntry& v, const TNCIRecord&) { v.FMolecule = NCIStructure(NCISampleRecord(1)); },
       .Check =
           [](TDataControl& e, const TNCIRecord&) {
             if (auto* structure = Main<TStructureWindow>(e)) {
               // Toluquinone is C7H6O2; seven carbons and two oxygens make nine, the hydrogens not
               // being atoms of the drawing.
               EXPECT_EQ(structure->Molecule()->FAtom->NAtoms(), 9u);
             }
           }},
      {.Name = "Report",
       .Type = ftv::FileLink,
       .Fill = [](TSingleEntry& v, const TNCIRecord&) { v.FS[0] = ReportLink; },
       .Check =
           [](TDataControl& e, const TNCIRecord&) {
             auto* button = Main<TButton>(e);
             ASSERT_NE(button, nullptr);
             EXPECT_TRUE(button->Visible());
             // The caption is the stored path as it stands, with its folder and backslash.
             EXPECT_EQ(button->Caption(), ReportLink);
           }},
      {.Name = "Molfile document",
       .Type = ftv::Object,
       .Fill =
           [](TSingleEntry& v, const TNCIRecord& r) {
             const std::string blob = OleBlob(r.Molfile);
             // The field takes the whole block, prefix and length included, while the placeholder
             // below must count the molfile's bytes alone.
             v.FBlock = std::make_unique<std::vector<uint8_t>>(blob.begin(), blob.end());
           },
       .Check =
           [](TDataControl& e, const TNCIRecord& r) {
             if (auto* ole = Main<TNOLEContainer>(e)) {
               EXPECT_EQ(ole->PlaceholderText(),
                         "OLE object, " + std::to_string(r.Molfile.size()) + " bytes");
             }
           }},
      {.Name = "Daylight CP",
       .Type = ftv::PluginData,
       .Define = [](TSingleBase& f) { f.FDLLID = WindowPluginType; },
       .Fill =
           [](TSingleEntry& v, const TNCIRecord& r) {
             const std::string cp = r.Item("CP");
             v.ReadCustomData(static_cast<int32_t>(cp.size()), cp.data());
           },
       .Check =
           [](TDataControl& e, const TNCIRecord& r) {
             // The plug-in's own window shows the bytes it was handed.
             auto* label = e.Widget()->findChild<QLabel*>();
             // findChild searches the whole tree of widgets below the element, so the label is
             // found however deep the plug-in puts it.
             ASSERT_NE(label, nullptr);
             EXPECT_EQ(label->text().toStdString(), r.Item("CP"));
           }},
      {.Name = "1H NMR",
       .Type = ftv::Real,
       .ArraySize = 2,
       .PictureStyle = 1,
       .Define =
           [](TSingleBase& f) {
             f.ColomnDescription[1] = "ppm";
             f.ColomnDescription[2] = "I";
           },
       .Fill = [](TSingleEntry& v, const TNCIRecord&) { FillProtonSpectrum(v); },
       .Check =
           [](TDataControl& e, const TNCIRecord&) {
             if (auto* window = Main<TGlobalSpectrumWindow>(e)) {
               // Picture style 1 draws the points as a spline, unlike the same kind of field with
               // style 2 above.
               EXPECT_EQ(window->GraphicType(), stSpline);
               EXPECT_EQ(window->Count(), 1);
             }
           }},
      {.Name = "1H multiplets",
       .Type = ftv::NMRMultiplets,
       .Fill = [](TSingleEntry& v, const TNCIRecord&) { FillMultiplets(v); },
       .Check =
           [](TDataControl& e, const TNCIRecord&) {
             if (auto* list = Component0<TMultipletListBox>(e)) {
               // One entry a multiplet, eight in all, although the list holds 18 separate lines.
               EXPECT_EQ(list->Items().Count(), static_cast<int32_t>(ProtonMultiplets.size()));
             }
             if (auto* label = Main<TLabel>(e)) {
               EXPECT_EQ(label->Caption(), "Observe frequency (MHz): 400.13");
             }
           }},
      {.Name = "1H multiplets over the spectrum",
       .Type = ftv::NMRMultiplets,
       .PictureStyle = 1,
       .Fill = [](TSingleEntry& v, const TNCIRecord&) { FillMultiplets(v); },
       .Check =
           [](TDataControl& e, const TNCIRecord&) {
             auto* plot = Main<TMultipletSpectrum>(e);
             ASSERT_NE(plot, nullptr);
             // The plot's list also counts the lines the groups are made of, so it must hold more
             // than the eight multiplets.
             EXPECT_GT(plot->MultipletList().Count(), static_cast<int32_t>(ProtonMultiplets.size()));
             // The record's 1H spectrum lies under the multiplets.
             EXPECT_EQ(plot->Count(), 1);
           },
       .SpectrumBelow = "1H NMR"},
      {.Name = "Crystals",
       .Type = ftv::Picture,
       .ArraySize = 2,
       .Define =
           [](TSingleBase& f) {
             f.ColomnDescription[1] = "Crystal";
             f.ColomnDescription[2] = "Powder";
           },
       .Fill =
           [](TSingleEntry& v, const TNCIRecord&) {
             // The pictures are stored row by row, two for this field's two columns. The null
             // keeps the place of the empty second cell, so FNRow is 1 and not 2.
             v.FRowPictures.push_back(Photo());
             v.FRowPictures.push_back(nullptr);
             v.FNRow = 1;
           },
       .Check =
           [](TDataControl& e, const TNCIRecord&) {
             auto* grid = Main<TSpecialDrawGrid>(e);
             ASSERT_NE(grid, nullptr);
             EXPECT_TRUE(grid->Visible());
             EXPECT_EQ(grid->Cells(1, 0), "Crystal");
             ASSERT_NE(grid->CellPicture(1, 1), nullptr);
             EXPECT_EQ(grid->CellPicture(1, 1)->Width(), 120);
             EXPECT_EQ(grid->CellPicture(2, 1), nullptr);
           }},
      {.Name = "PubChem",
       .Type = ftv::WWWLink,
       .Fill =
           [](TSingleEntry& v, const TNCIRecord& r) {
             // The first string is the text shown and the second the address behind it; the check
             // reads them back separately.
             v.FS = {"PubChem search", "https://pubchem.ncbi.nlm.nih.gov/#query=" + r.Item("SMILES")};
           },
       .Check =
           [](TDataControl& e, const TNCIRecord& r) {
             auto* link = Main<TRefEdit>(e);
             ASSERT_NE(link, nullptr);
             EXPECT_EQ(link->Edit()->Text(), "PubChem search");
             EXPECT_EQ(link->getLinkValue(), "https://pubchem.ncbi.nlm.nih.gov/#query=" + r.Item("SMILES"));
           }},
      {.Name = "Characters of the SMILES",
       .Type = ftv::PluginData,
       .Define = [](TSingleBase& f) { f.FDLLID = chart_test::kChartType; },
       .Fill =
           [](TSingleEntry& v, const TNCIRecord& r) {
             const std::string chart = "4800 2400 2540 " + r.Item("SMILES");
             v.ReadCustomData(static_cast<int32_t>(chart.size()), chart.data());
           },
       .Check =
           [](TDataControl& e, const TNCIRecord&) {
             if (auto* box = Main<TMetaPaintBox>(e)) {
               EXPECT_FALSE(box->Metafile()->Empty());
             }
           },
       .Ready =
           [](TDataControl& e) {
             // Uses a bare cast and not Main, because this is asked again and again while waiting:
             // a picture that is not there yet must not be recorded as a failure.
             auto* box = dynamic_cast<TMetaPaintBox*>(e.MainControl());
             return box && !box->Metafile()->Empty();
           }},
      {.Name = "NCI sample",
       .Type = ftv::DatabaseLink,
       .Fill =
           [](TSingleEntry& v, const TNCIRecord&) {
             // The link holds a record number, and two strings of which the edit shows the first.
             v.FL[0] = SampleRecord;
             v.FS = {"NCI sample", "first_200.props"};
           },
       .Check =
           [](TDataControl& e, const TNCIRecord&) {
             if (auto* link = Main<TRefEdit>(e)) {
               EXPECT_EQ(link->Edit()->Text(), "NCI sample");
             }
           }},
      {.Name = "Related compounds",
       .Type = ftv::Record,
       .ArraySize = 1,
       .Check =
           [](TDataControl& e, const TNCIRecord&) {
             auto* grid = Main<TAllGrid>(e);
             ASSERT_NE(grid, nullptr);
             EXPECT_FALSE(grid->badGrid());
             // The row has no Fill. Its grid gets its rows from the sub-fields that name it as
             // parent, three for the three related records.
             EXPECT_EQ(grid->DataRows(), 3);
             EXPECT_EQ(grid->ColumnCount(), 2);
             EXPECT_EQ(e.Font()->Color(), clBlue);
           },
       .Lay =
           [](TSingleForm& element) {
             // Two columns, numbered from 1, each tied to a sub-field by identifier. The
             // sub-fields stand further down in the table, which does not matter, as this runs
             // after the table is complete.
             element.FNWidth = 2;
             element.FRecordID[1] = FieldIDOf("Related structures");
             element.FColWidth[1] = 35;
             element.FRecordID[2] = FieldIDOf("Related SMILES");
             element.FColWidth[2] = 60;
           }},
      {.Name = "Related structures",
       .Type = ftv::ChemStructure,
       .ArraySize = 1,
       .Define = [](TSingleBase& f) { f.ParentID = FieldIDOf("Related compounds"); },
       .Fill =
           [](TSingleEntry& v, const TNCIRecord&) {
             for (int32_t k : RelatedRecords) {
               // A row has to be added before its molecule can be put in; back() is then the row
               // just made.
               v.AddEmptyRow();
               v.FRowMolecules.back() = NCIStructure(NCISampleRecord(k));
             }
           },
       .Check =
           [](TDataControl& e, const TNCIRecord&) {
             // A sub-field of the record field placed by itself is only shown.
             EXPECT_EQ(e.Font()->Color(), clRed);
             EXPECT_EQ(e.Hint(), "Read-only control");
             EXPECT_FALSE(e.IsDataSource());
             if (auto* grid = Main<TAllGrid>(e)) {
               EXPECT_EQ(grid->DataRows(), 3);
             }
           }},
      {.Name = "Related SMILES",
       .Type = ftv::ANSIString,
       .ArraySize = 1,
       .Define = [](TSingleBase& f) { f.ParentID = FieldIDOf("Related compounds"); },
       .Fill =
           [](TSingleEntry& v, const TNCIRecord&) {
             for (int32_t k : RelatedRecords) {
               v.AddEmptyRow();
               // The text goes into column 1 of the row just added, so the two calls must stay in
               // this order.
               ASSERT_TRUE(v.EditLastRow(NCISampleRecord(k).Item("SMILES"), 1));
             }
           },
       .Check =
           [](TDataControl& e, const TNCIRecord&) {
             EXPECT_EQ(e.Font()->Color(), clRed);
             if (auto* grid = Main<TSpecialStringGrid>(e)) {
               // The fixed counts give the first data cell whether or not the grid has headers.
               EXPECT_EQ(grid->Cells(grid->FixedCols(), grid->FixedRows()),
                         NCISampleRecord(RelatedRecords[0]).Item("SMILES"));
             }
           }},
      {.Name = "Sources",
       .Type = ftv::DatabaseLink,
       .ArraySize = 1,
       .Fill =
           [](TSingleEntry& v, const TNCIRecord&) {
             // A row takes two strings, the name carrying the record number as its object and then
             // the file, so FNRow is 1 for two entries.
             v.FStrings->AddObject("NCI sample", TObjSlot::FromInt(SampleRecord));
             v.FStrings->AddObject("first_200.props", TObjSlot::FromInt(1));
             v.FNRow = 1;
           },
       .Check =
           [](TDataControl& e, const TNCIRecord&) {
             if (auto* grid = Main<TAllGrid>(e)) {
               EXPECT_EQ(grid->Cells(1, 1), "NCI sample");
             }
           }},
      {.Name = "Web pages",
       .Type = ftv::WWWLink,
       .ArraySize = 1,
       .Fill =
           [](TSingleEntry& v, const TNCIRecord& r) {
             v.FStrings->Add("PubChem search");
             v.FStrings->Add("https://pubchem.ncbi.nlm.nih.gov/#query=" + r.Item("SMILES"));
             // As in "Sources", text and address together make one row.
             v.FNRow = 1;
           },
       .Check =
           [](TDataControl& e, const TNCIRecord&) {
             if (auto* grid = Main<TAllGrid>(e)) {
               EXPECT_EQ(grid->Cells(1, 1), "PubChem search");
             }
           }},
  };
  return kinds;
}

// 36 kinds in six columns fill six rows: 6 + 6 * 204 = 1230 wide and 6 + 6 * 126 = 762 high,
// within the 1300 by 940 window. A 37th kind starts a seventh row, which needs more height.
constexpr int32_t Columns = 6, CellWidth = 204, CellHeight = 126;

// Builds in SetUp the plug-ins, the list files, the database and then the window, each needing the
// ones before it, and takes them down in the reverse sense. GoogleTest runs TearDown even after a
// failed assertion in SetUp, so the pointers start as null.
class FormOfEveryKind : public testing::Test {
 protected:
  void SetUp() override {
    // The registry is shared by the whole process, so entries of an earlier test are dropped
    // before the two libraries are probed.
    CustomDataRegistry->Clear();
    for (const char* path : PluginLibraries) {
      plugins.push_back(LoadLibrary(path));
      ASSERT_NE(plugins.back(), nullptr) << path;
      ASSERT_TRUE(ProbeDataPlugin(plugins.back(), path, 1, 1.0)) << path;
    }
    // Must come after the probing and before the database is made, as two fields name a plug-in
    // type by its identifier.
    RegisterPluginFieldTypes();

    // The first number on a line is the identifier the record stores; the text at its end is what
    // elements show. The files are written before the list manager is given their folder.
    folder.Write("MASS.lde", "1 1 0 g/mol\r\n2 0.001 0 kg/mol\r\n");
    folder.Write("LIPINSKI.lds", "1 Passes\r\n2 Fails\r\n");
    folder.Write("CLASSES.lds", "1 Anthraquinone\r\n2 Quinone\r\n3 Aromatic amine\r\n");
    lists = std::make_unique<TListMaintain>(folder.Path(), folder.Path());
    base = folder.Path() + "/everykind";
    MakeDatabase();

    main.Width = 1400;
    main.Height = 1200;
    frame = CreateForm<TForm>(Application);
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(0, 0, 1450, 1300);
    frame->Show();
    // The window's services are in place before the window is made.
    RegisterMainWindowServices(&main);
    child =
        new TMDIChild(OpenOrCreateDatabase(nullptr, lists.get(), base + ".zov", "", false, false, nullptr),
                      1300, 940, false);
    Layout();
    // The table above the form is dragged small, so that the page has room for six rows.
    child->PanelGrid->SetHeight(40);
    child->Show();
    ProcessEvents();
  }
  void TearDown() override {
    // The plug-in's window goes before its library.
    delete frame;
    ProcessEvents();
    // The services are withdrawn after the frame has gone, so that windows still have them while
    // closing.
    RegisterMainWindowServices(nullptr);
    ClearPluginFieldTypes();
    CustomDataRegistry->Clear();
    // The libraries go last, after the field types and registry entries that came from them.
    for (HMODULE library : plugins) FreeLibrary(library);
  }

  static int32_t IdOf(size_t kind) { return FieldIDOf(Kinds()[kind].Name); }

  // The database with a field of each kind and one record: the sample record's values.
  void MakeDatabase() {
    const std::vector<TKind>& kinds = Kinds();
    std::vector<std::unique_ptr<TSingleBase>> fields;
    TList list;
    for (size_t k = 0; k < kinds.size(); ++k) {
      // These fields are part of every database and are not made again; Value and Layout reach
      // them by position.
      if (kinds[k].Fixed >= 0) continue;
      auto field = std::make_unique<TSingleBase>();
      field->FieldName = kinds[k].Name;
      field->FieldType = kinds[k].Type;
      field->ArraySize = kinds[k].ArraySize;
      field->ThisID = IdOf(k);
      // Runs after the plain settings, so a row may change any of them. A sub-field can name its
      // parent even when the parent stands later in the table, since identifiers come from the row
      // and not from the order of creation.
      if (kinds[k].Define) kinds[k].Define(*field);
      list.Add(field.get());
      fields.push_back(std::move(field));
    }
    RegisterPrintForms();
    auto db = OpenOrCreateDatabase(nullptr, lists.get(), base, "", true, false, &list);
    ASSERT_NE(db, nullptr);
    const TNCIRecord& record = NCISampleRecord(SampleRecord);
    // The values go into the database's record buffer, which AppendEntry then writes as record 1.
    // NCI record 5 is therefore record 1 here.
    for (const TKind& kind : kinds)
      if (kind.Fill) kind.Fill(*Value(*db, kind), record);
    ASSERT_EQ(db->AppendEntry(true), 1);
  }
  // The record buffer's value of the kind's field.
  static TSingleEntry* Value(TDBManager& db, const TKind& kind) {
    // Fixed fields go by position, as their names belong to the database; the others are found by
    // name. Entries without a field definition are skipped.
    if (kind.Fixed >= 0) return db.FOneEntry->EntryContent(static_cast<uint32_t>(kind.Fixed));
    for (int32_t i = 0; i < db.FOneEntry->Count(); ++i) {
      TSingleEntry* entry = db.FOneEntry->EntryContent(static_cast<uint32_t>(i));
      if (entry->FSingleField && entry->FSingleField->FieldName == kind.Name) return entry;
    }
    ADD_FAILURE() << "no value of " << kind.Name;
    return nullptr;
  }
  // The 0-based position of the named field's value in the record.
  int32_t Position(const char* Name) const {
    TFullEntryContent& record = *child->Manager()->FOneEntry;
    for (int32_t i = 0; i < record.Count(); ++i) {
      const TSingleEntry* entry = record.EntryContent(static_cast<uint32_t>(i));
      if (entry->FSingleField && entry->FSingleField->FieldName == Name) return i;
    }
    ADD_FAILURE() << "no field " << Name;
    return 0;
  }
  // One page with one element of each kind, left to right and top to bottom, on the record.
  void Layout() {
    TFullDBContent& fields = *child->Manager()->FDBContent;
    page = new TTabSheet(child->FormPages);
    page->SetPageControl(child->FormPages);
    TFormDescription* form = child->ViewForm();
    ASSERT_NE(form, nullptr);
    // The description is built apart and handed to the window's form in one step at the end, when
    // all controls exist.
    TFormDescription laid;
    laid.SetFormName(form->FormName());
    laid.SetPageName(0, "Record");
    const std::vector<TKind>& kinds = Kinds();
    for (size_t k = 0; k < kinds.size(); ++k) {
      const TSingleBase* field =
          kinds[k].Fixed >= 0 ? fields.SingleBase(kinds[k].Fixed) : fields.SBFromID(IdOf(k));
      ASSERT_NE(field, nullptr) << kinds[k].Name;
      TSingleForm element;
      element.FFieldID = field->ThisID;
      // A row with a spectrum below has its RealStyle replaced by the spectrum's place in the
      // record.
      element.FRealStyle = kinds[k].SpectrumBelow ? Position(kinds[k].SpectrumBelow) : kinds[k].RealStyle;
      element.FPictureStyle = kinds[k].PictureStyle;
      const auto cell = static_cast<int32_t>(k);
      element.X = 6 + (cell % Columns) * CellWidth;
      element.Y = 6 + (cell / Columns) * CellHeight;
      element.W = CellWidth - 8;
      element.H = CellHeight - 8;
      // Must run before the control is made from the element, or the control would not get the
      // column widths.
      if (kinds[k].Lay) kinds[k].Lay(element);
      auto* control = new TDataControl(page, child->Manager(), element);
      control->OnChange = [this](TObject* Sender) { child->DataControlChanged(Sender); };
      // Stored before the element goes into the description, so that the form knows which control
      // shows it. Entries count from 1, so DataCount() + 1 appends.
      element.FControlStore = control;
      laid.SetData(laid.DataCount() + 1, element);
      // Keeps the controls in the order of the table; AllReady and the test rely on the shared
      // index. The pointers are not owned here.
      elements.push_back(control);
    }
    form->Assign(laid);
    child->ShowFormData(form, child->Navigator->CurrentRecord());
  }
  // Every element has finished showing the record.
  bool AllReady() const {
    const std::vector<TKind>& kinds = Kinds();
    for (size_t k = 0; k < kinds.size(); ++k)
      if (kinds[k].Ready && !kinds[k].Ready(*elements[k])) return false;
    return true;
  }

  // Members are destroyed from the last to the first, so the folder outlives the list manager that
  // was given its path.
  ScratchFolder folder;
  std::unique_ptr<TListMaintain> lists;
  AnsiString base;
  std::vector<HMODULE> plugins;
  TMainWindowDouble main;
  TForm* frame = nullptr;
  TMDIChild* child = nullptr;
  TTabSheet* page = nullptr;
  std::vector<TDataControl*> elements;
};

TEST_F(FormOfEveryKind, ShowsARealRecordInOneElementOfEachKind) {
  ASSERT_EQ(child->Navigator->CurrentRecord(), 1);
  // Some pictures are drawn in the background, so the page is not grabbed or checked until the
  // rows with a Ready function report that they are done.
  ASSERT_TRUE(chart_test::WaitUntil([this] { return AllReady(); }));
  // With the variable set, the picture goes to a folder where it can be looked at afterwards;
  // without it, to the test's own folder.
  const char* shots = std::getenv("ZARN_SCREENSHOT_DIR");
  EXPECT_TRUE(
      GrabToPng(page, std::string(shots ? shots : folder.Path().c_str()) + "/formpage-every-kind.png"));
  const TNCIRecord& record = NCISampleRecord(SampleRecord);
  const std::vector<TKind>& kinds = Kinds();
  // Stops the test when the layout broke off early, since the loop below indexes both lists with
  // k.
  ASSERT_EQ(elements.size(), kinds.size());
  for (size_t k = 0; k < kinds.size(); ++k) {
    SCOPED_TRACE(kinds[k].Name);
    // The caption of a fixed field is the database's own name for it, which need not be the row's
    // name.
    if (kinds[k].Fixed < 0) {
      EXPECT_EQ(elements[k]->Caption(), kinds[k].Name);
    }
    EXPECT_EQ(elements[k]->FieldTypeStore(), kinds[k].Type);
    if (kinds[k].Check) kinds[k].Check(*elements[k], record);
  }
}

}  // namespace
#endif
