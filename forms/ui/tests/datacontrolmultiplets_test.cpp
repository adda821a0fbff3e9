// Multiplet elements of a form over a database with a spectrum field: the plot draws the record's
// spectrum under the multiplets, the value reads back, and choosing a multiplet lights its atoms in
// the form's structure; grabbed to pictures to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "core/ui/headlist.h"
#include "core/virtarray.h"
#include "drawing/drawmolecule.h"
#include "editor/ui/structw.h"
#include "engine/dbmanager.h"
#include "formats/molfiletext.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/highlightstructure.h"
#include "forms/ui/multipletcontrols.h"
#include "forms/ui/multipletform.h"
#include "forms/ui/tests/multiplettest.h"
#include "molecule/atomarray.h"
#include "molecule/drawingservices.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/streams.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "spectra/multiplets.h"
#include "spectra/splinespectrum.h"

using namespace gui_test;
using namespace multiplet_test;

namespace {

// Pictures go to the folder named by the environment variable, or to the temporary folder when it
// is not set.
AnsiString ScreenshotName(const AnsiString& name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
}

// The record buffer's values after the structure, the formula and the weight.
constexpr uint32_t SpectrumEntry = 3, MultipletEntry = 4;
// SetUp writes the last two IDs into the new database's fields, so that tests can name a field
// without looking it up.
constexpr int32_t StructureID = 1, SpectrumID = 301, MultipletID = 302;

// Fixture with a fresh database for each test, whose record buffer holds a molecule, a spectrum
// and multiplets. The peak fields stay empty until a test fills them. Elements are placed side by
// side on a panel that fills the form.
class MultipletElementTest : public testing::Test {
 protected:
  void SetUp() override {
    TSingleBase spectrum, multiplets;
    spectrum.FieldName = "1H NMR spectrum";
    spectrum.FieldType = ftv::Real;
    spectrum.ArraySize = 2;
    spectrum.ColomnDescription[1] = "ppm";
    spectrum.ColomnDescription[2] = "I";
    multiplets.FieldName = "1H NMR multiplets";
    multiplets.FieldType = ftv::NMRMultiplets;
    // Fields the multiplet editor may read peaks from, and some it must not offer.
    TSingleBase peaks, irPeaks, rangePeak, reference;
    peaks.FieldName = "1H peaks";
    peaks.FieldType = ftv::Real;
    peaks.ArraySize = 1;
    irPeaks.FieldName = "IR peaks";
    irPeaks.FieldType = ftv::Real;
    irPeaks.ArraySize = 1;
    rangePeak.FieldName = "Peak range";
    rangePeak.FieldType = ftv::Real;
    rangePeak.ArraySize = 1;
    rangePeak.TypeFlag = tfRange;
    // Two columns of another numeric type, to show that the choice of peak fields is not limited
    // to plain one-column numbers.
    reference.FieldName = "Reference peak";
    reference.FieldType = ftv::RealUnits;
    reference.ArraySize = 2;
    // The list holds pointers to the local definitions, which live until SetUp ends. The order of
    // adding sets the positions in the record: after structure, formula and weight at 0 to 2, the
    // spectrum lands at 3 and the multiplets at 4.
    TList fields;
    for (TSingleBase* f : {&spectrum, &multiplets, &peaks, &irPeaks, &rangePeak, &reference}) fields.Add(f);
    db = CreateFixtureDatabase(folder.Path(), "nmr", fields);
    ASSERT_NE(db, nullptr);
    db->FDBContent->SBFromName("1H NMR spectrum")->ThisID = SpectrumID;
    db->FDBContent->SBFromName("1H NMR multiplets")->ThisID = MultipletID;
    TFullEntryContent& record = *db->FOneEntry;
    // Later code reaches the values by bare position, so a shifted field order should stop here.
    // After a fatal failure in SetUp the test body is skipped but TearDown still runs, and it
    // copes with a null form and database.
    ASSERT_EQ(record.EntryContent(SpectrumEntry)->FFieldType, ftv::Real);
    ASSERT_EQ(record.EntryContent(MultipletEntry)->FFieldType, ftv::NMRMultiplets);

    // The formula and the indices are worked out from the molecule, so they follow the reading of
    // the atoms and the definition of the connections.
    auto molecule = std::make_unique<TDrawMolecule>();
    ASSERT_TRUE(MolfileToStructure(molecule.get(), EthylAcetate, nullptr));
    molecule->DefineConn();
    molecule->DetermineFormula();
    DrawingServices().CalculateAllIndeces(*molecule);
    record.EntryContent(0)->FMolecule = std::move(molecule);
    TFloatListar x(0), y(0);
    SampleSpectrum(x, y);
    // The lists are passed as columns, positions first and intensities second; the row count must
    // then equal the number of points.
    record.EntryContent(SpectrumEntry)->SetXYData({&x, &y});
    ASSERT_EQ(record.EntryContent(SpectrumEntry)->FNRow, x.MaxIndex());
    record.EntryContent(MultipletEntry)->ReadCustomData(static_cast<int32_t>(bytes.size()), bytes.data());

    form = CreateForm<TForm>(Application);
    form->SetBounds(0, 0, 780, 330);
    form->SetCaption("Ethyl acetate");
    page = new TPanel(form);
    page->SetParent(form);
    page->SetAlign(alClient);
  }
  // The elements were given a plain pointer to the database, so the form that carries them goes
  // first and the database after it.
  void TearDown() override {
    delete form;
    db.reset();
  }

  // For a multiplet field, PictureStyle 0 gives the list and 1 the plot, and RealStyle is the
  // record position of the spectrum to draw, with 0 for none. Y and height are fixed and only X
  // and width vary: 4 + 200, 208 + 280 and 492 + 280 = 772 fit side by side in a form 780 wide.
  TDataControl* Place(int32_t FieldID, int32_t X, int32_t W, int32_t RealStyle, int32_t PictureStyle) {
    TSingleForm element;
    element.FFieldID = FieldID;
    element.FRealStyle = RealStyle;
    element.FPictureStyle = PictureStyle;
    element.X = X;
    element.Y = 4;
    element.W = W;
    element.H = 300;
    return new TDataControl(page, db.get(), element);
  }
  // Points into the record buffer, which keeps ownership, so a change made through it changes the
  // record the elements read.
  TSingleEntry* Value(uint32_t Entry) { return db->FOneEntry->EntryContent(Entry); }
  // Returns null if the first component is not a highlighting structure, so a test that uses the
  // result has to check it.
  THighlightStructure* PlaceStructure() {
    TDataControl* element = Place(StructureID, 4, 200, 2, 0);
    element->SetData(Value(0));
    return dynamic_cast<THighlightStructure*>(element->Components(0));
  }

  const std::vector<uint8_t> bytes = SampleBytes();
  // Declared before the database and therefore destroyed after it, so the folder outlives the
  // files in use.
  ScratchFolder folder;
  std::unique_ptr<TDBManager> db;
  TForm* form = nullptr;
  TPanel* page = nullptr;
};

TEST_F(MultipletElementTest, PlotDrawsTheRecordsSpectrumUnderTheMultiplets) {
  TDataControl* element = Place(MultipletID, 4, 400, SpectrumEntry, 1);
  auto* plot = dynamic_cast<TMultipletSpectrum*>(element->Components(0));
  ASSERT_NE(plot, nullptr);
  element->SetData(Value(MultipletEntry));
  ASSERT_EQ(plot->Count(), 1);
  auto* spline = dynamic_cast<TSplineSpectrum*>(plot->Spectrum(0));
  ASSERT_NE(spline, nullptr);
  // Comparing the number of points shows that the curve came from the record's own spectrum entry.
  EXPECT_EQ(spline->XData().MaxIndex(), Value(SpectrumEntry)->FNRow);
  EXPECT_EQ(plot->MultipletList().Count(), 10);
  // A record without a spectrum shows none, not the previous record's.
  Value(SpectrumEntry)->EntryZero(false, "");
  // The multiplet value is the same as before; only the spectrum beside it was emptied. Setting
  // the value again must therefore look at the spectrum anew.
  element->SetData(Value(MultipletEntry));
  EXPECT_EQ(plot->Count(), 0);
}

TEST_F(MultipletElementTest, BothStylesReadTheMultipletsBack) {
  // Style 0 is the list and 1 the plot; both must pass the same round trip.
  for (int32_t style : {0, 1}) {
    TDataControl* element = Place(MultipletID, 4, 400, SpectrumEntry, style);
    element->SetData(Value(MultipletEntry));
    EXPECT_FALSE(element->IsModified()) << style;
    TSingleBase* field = db->FDBContent->SBFromID(MultipletID);
    TSingleEntry read(field, ftv::NMRMultiplets, 0, false, false, nullptr);
    // The value is read into a fresh entry and compared byte for byte, so showing the multiplets
    // and reading them back must not reorder or round anything, even in an element nobody edited.
    EXPECT_TRUE(element->GetData(&read)) << style;
    ASSERT_NE(read.FBlock, nullptr) << style;
    EXPECT_EQ(read.FL[0], static_cast<int32_t>(bytes.size())) << style;
    EXPECT_EQ(*read.FBlock, bytes) << style;
    // The element's flag is the control's own.
    element->SetIsModified(true);
    EXPECT_TRUE(element->IsModified()) << style;
    auto* list = dynamic_cast<TMultipletListBox*>(element->Components(0));
    auto* plot = dynamic_cast<TMultipletSpectrum*>(element->Components(0));
    // The first component is either the list or the plot, so one of the two casts is null and the
    // style decides which control is asked.
    EXPECT_TRUE(list ? list->Modified() : plot->Modified()) << style;
    // Showing a value again must clear the flag, or the element would count as edited for the next
    // record.
    element->SetData(Value(MultipletEntry));
    EXPECT_FALSE(element->IsModified()) << style;
  }
}

TEST_F(MultipletElementTest, ChoosingAMultipletLightsItsAtomsInTheStructure) {
  THighlightStructure* structure = PlaceStructure();
  ASSERT_NE(structure, nullptr);
  TDataControl* listElement = Place(MultipletID, 208, 280, 0, 0);
  TDataControl* plotElement = Place(MultipletID, 492, 280, SpectrumEntry, 1);
  listElement->SetData(Value(MultipletEntry));
  plotElement->SetData(Value(MultipletEntry));
  // Both elements share one structure, so the checks below also show how a choice in one takes
  // over from a choice in the other.
  listElement->SetStructureConnected(structure);
  plotElement->SetStructureConnected(structure);
  form->Show();
  ProcessEvents();

  auto* list = dynamic_cast<TMultipletListBox*>(listElement->Components(0));
  ASSERT_NE(list, nullptr);
  // Called directly in place of a real focus change, since the structure shows the atoms of the
  // element that has been entered.
  listElement->DoEnter();
  const TRect row = list->ListBox()->ItemRect(0);  // the triplet of atom 6
  Click(list->ListBox(), (row.Left + row.Right) / 2, (row.Top + row.Bottom) / 2);
  ASSERT_EQ(structure->Highlight().MaxIndex(), 1u);
  EXPECT_EQ(structure->Highlight().Data(1), 6);

  auto* plot = dynamic_cast<TMultipletSpectrum*>(plotElement->Components(0));
  ASSERT_NE(plot, nullptr);
  plotElement->DoEnter();
  Grab(plot);
  const TMultipletRect* quartet = nullptr;
  // The rectangles carry only an ID, so the multiplet's position is looked up in the list. If none
  // matches, the pointer stays null and the check below stops the test.
  for (const TMultipletRect& r : plot->MultipletList().MultipletRects())
    if (plot->MultipletList().FindID(r.ID)->FMultipletPosition == Quartet) quartet = &r;
  ASSERT_NE(quartet, nullptr);
  // Aims at the middle of the quartet's width, 10 pixels above the bottom edge of the spectrum
  // area.
  const int32_t x = (quartet->Left + quartet->Right) / 2, y = plot->SpectrumRect().Bottom - 10;
  // The pointer is moved there first, as a real mouse would be, so the press arrives after the
  // plot has seen the position.
  MouseMove(plot, x, y);
  MouseDown(plot, x, y);
  MouseUp(plot, x, y);
  // Still one atom, now 5 instead of 6: the new choice replaces the highlight of the list element
  // and does not add to it.
  ASSERT_EQ(structure->Highlight().MaxIndex(), 1u);
  EXPECT_EQ(structure->Highlight().Data(1), 5);
  EXPECT_TRUE(GrabToPng(form, ScreenshotName("forms_multiplets.png")));
}

TEST_F(MultipletElementTest, ListAndPlotWithoutSpectrum) {
  PlaceStructure();
  TDataControl* list = Place(MultipletID, 208, 280, 0, 0);
  // The record does hold a spectrum, so the empty plot below comes from the 0 in the element's
  // settings and not from absent data.
  TDataControl* plot = Place(MultipletID, 492, 280, 0, 1);
  list->SetData(Value(MultipletEntry));
  plot->SetData(Value(MultipletEntry));
  form->Show();
  ProcessEvents();
  EXPECT_EQ(dynamic_cast<TMultipletListBox*>(list->Components(0))->Items().Count(), 3);
  EXPECT_EQ(dynamic_cast<TMultipletSpectrum*>(plot->Components(0))->Count(), 0);
  EXPECT_TRUE(GrabToPng(form, ScreenshotName("forms_multiplets_no_spectrum.png")));
}

// Finds the button by its hint, because an element can have several speed buttons. Returns null
// when the element offers no multiplet editing.
TSpeedButton* EditMultipletsButton(TDataControl* element) {
  for (int32_t i = 0; i < element->ComponentCount(); ++i)
    if (auto* b = dynamic_cast<TSpeedButton*>(element->Components(i)); b && b->Hint() == "Edit multiplets")
      return b;
  return nullptr;
}

TEST_F(MultipletElementTest, EditMultipletsOffersThePeakFieldsAndTakesTheReadPeaksBack) {
  // One peak beside the singlet's line, without intensity.
  TFloatListar peakX(1);
  peakX.PutData(1, 2.0f);
  // Only the position column is filled, so the intensity has to come from elsewhere when the peaks
  // are read.
  db->FOneEntry->ContentFromName("1H peaks")->SetXYData({&peakX});
  TDataControl* element = Place(MultipletID, 4, 400, SpectrumEntry, 0);
  TDrawMolecule* molecule = Value(0)->FMolecule.get();
  // No structure element is placed on this form, so the editor gets the molecule through this
  // callback. The record still owns it.
  element->Structure = [molecule] { return molecule; };
  element->SetData(Value(MultipletEntry));
  int32_t changes = 0;
  element->OnChange = [&](TObject*) { ++changes; };
  form->Show();
  ProcessEvents();
  // Held by a shared pointer so that the test can read the recorded questions after the dialog has
  // closed. The scope object installs the presenter until the test ends.
  auto boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope(boxes);
  boxes->Answer(mrYes);

  // Registered before the click because the editor runs modally: the click does not return until
  // this handler has closed the dialog.
  OnNextModal([&](TForm* form) {
    auto* editor = dynamic_cast<TFormEditMultiplets*>(form);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Owner(), element);
    EXPECT_TRUE(editor->Spectrum->Visible());
    EXPECT_EQ(editor->Structure->Molecule()->FAtom->NAtoms(), 6u);
    // Two of the six fields qualify, listed in field order. The spectrum, the multiplets, the
    // infrared peaks and the range are left out.
    ASSERT_EQ(editor->ComboPeaksField->Items().Count(), 2);
    EXPECT_EQ(editor->ComboPeaksField->Items().Strings(0), "1H peaks");
    EXPECT_EQ(editor->ComboPeaksField->Items().Strings(1), "Reference peak");
    // The last field with "PEAK" in its name is suggested.
    EXPECT_EQ(editor->ComboPeaksField->ItemIndex(), 1);
    // The suggested field holds no data in this test, so the filled one is chosen explicitly.
    editor->ComboPeaksField->SetItemIndex(0);
    Click(editor->BitReadPeaks);
    ASSERT_EQ(editor->HeaderMultiplets->Items().Count(), 1);
    Click(editor->BitOK);
  });
  Click(EditMultipletsButton(element));
  ProcessEvents();
  // Reading replaces the multiplets already there, so it must ask exactly once, naming the chosen
  // field.
  ASSERT_EQ(boxes->Requests().size(), 1u);
  EXPECT_EQ(boxes->Requests()[0].Text,
            "Current data will be losted and replaced with data from 1H peaks field. Continue?");
  EXPECT_TRUE(element->IsModified());
  // One report for the whole visit to the editor, whatever was done inside it.
  EXPECT_EQ(changes, 1);
  auto* list = dynamic_cast<TMultipletListBox*>(element->Components(0));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Items().Count(), 1);
  // A single peak keeps its place and takes the spectrum's value there.
  TFloatListar x(0), y(0);
  SampleSpectrum(x, y);
  // The expected intensity is computed with a separate spline over the same sample points, so the
  // test does not rely on the plot's own copy.
  TSplineSpectrum spline(UndefReal);
  ASSERT_TRUE(spline.ChangeGraphics(&x, &y, nullptr, nullptr, nullptr, 0));
  const TSingleMultipletDescription* peak = list->MultipletList().Item(0);
  EXPECT_FLOAT_EQ(peak->FMultipletPosition, 2.0f);
  EXPECT_FLOAT_EQ(peak->FMultipletIntensity, spline.GetYValue(2.0f));
  auto* label = dynamic_cast<TLabel*>(element->Components(1));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Caption(), "Observe frequency (MHz): 400.13");
  // The record takes the edited list.
  TSingleEntry read(db->FDBContent->SBFromID(MultipletID), ftv::NMRMultiplets, 0, false, false, nullptr);
  ASSERT_TRUE(element->GetData(&read));
  TMultipletList stored;
  TMemoryStream stream;
  stream.WriteBuffer(read.FBlock->data(), read.FBlock->size());
  // Writing leaves the stream at its end, so it is rewound before loading.
  stream.SetPosition(0);
  ASSERT_TRUE(stored.LoadFromStream(&stream));
  EXPECT_EQ(stored.Count(), 1);
}

TEST_F(MultipletElementTest, PeaksReadNearTheSpectrumsPeaksTakeThem) {
  // Three peaks within the distance of the first two from the spectrum's lines: they move onto the
  // tops of the nearest lines.
  TFloatListar peakX(3);
  peakX.PutData(1, 1.262f);
  peakX.PutData(2, 2.06f);
  peakX.PutData(3, 4.13f);
  db->FOneEntry->ContentFromName("1H peaks")->SetXYData({&peakX});
  TDataControl* element = Place(MultipletID, 4, 400, SpectrumEntry, 0);
  element->SetData(Value(MultipletEntry));
  auto boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope(boxes);
  // Answers the question about replacing the current data.
  boxes->Answer(mrYes);
  std::vector<float> read;
  OnNextModal([&](TForm* form) {
    auto* editor = dynamic_cast<TFormEditMultiplets*>(form);
    ASSERT_NE(editor, nullptr);
    editor->ComboPeaksField->SetItemIndex(0);
    Click(editor->BitReadPeaks);
    // The positions are copied out here, because the editor's list can no longer be relied on once
    // the dialog has closed.
    for (int32_t i = 0; i < editor->MultipletList().Count(); ++i)
      read.push_back(editor->MultipletList().Item(i)->FMultipletPosition);
    Click(editor->BitCancel);  // the question is left to its default, Yes
  });
  // The handler is called directly, so this test needs neither a visible form nor the button.
  element->EditMultipletsClick(nullptr);
  // Checked first, since the lines below index three values and a handler that stopped early would
  // leave fewer.
  ASSERT_EQ(read.size(), 3u);
  EXPECT_NEAR(read[0], Triplet, 0.002f);
  EXPECT_NEAR(read[1], Singlet, 0.002f);
  // A quartet has no line at its centre: its two inner lines lie half of J to either side. The
  // third peak therefore moves to the inner line above the centre and not to the quartet's
  // position.
  EXPECT_NEAR(read[2], Quartet + 0.5f * J, 0.002f);
  // Cancel leaves the element as it was.
  EXPECT_FALSE(element->IsModified());
  // Three peaks were read and the original list also has three rows, so the unmodified flag above
  // is the check that tells the two apart.
  EXPECT_EQ(dynamic_cast<TMultipletListBox*>(element->Components(0))->Items().Count(), 3);
}

struct TPeakFieldCase {
  const char* Name;
  const char* FieldName;
  int32_t Type;
  uint8_t ArraySize;
  uint8_t TypeFlag;
  bool Offered;
};

class PeakFieldChoice : public testing::TestWithParam<TPeakFieldCase> {};

// The choice is made from the field definition alone, so no database or form is needed.
TEST_P(PeakFieldChoice, OnlyPeakListsAreOffered) {
  TSingleBase field;
  field.FieldName = GetParam().FieldName;
  field.FieldType = GetParam().Type;
  field.ArraySize = GetParam().ArraySize;
  field.TypeFlag = GetParam().TypeFlag;
  EXPECT_EQ(TDataControl::IsPeakField(field), GetParam().Offered);
}

// Type, number of columns, the range flag and the name all count. "1H peaks", "ir bands" and
// "Masses" share one type and shape, so there the name alone decides, and "ir bands" shows that
// letter case does not matter. "Shifts" is offered without the word peak in its name, while
// "Peaks" with three columns, integers or a range is refused.
INSTANTIATE_TEST_SUITE_P(Fields, PeakFieldChoice,
                         testing::Values(TPeakFieldCase{"RealColumn", "1H peaks", ftv::Real, 1, 0, true},
                                         TPeakFieldCase{"UnitsPairs", "Shifts", ftv::RealUnits, 2,
                                                        tfAtomAssigned, true},
                                         TPeakFieldCase{"Single", "Shift", ftv::Real, 0, 0, false},
                                         TPeakFieldCase{"ThreeColumns", "Peaks", ftv::Real, 3, 0, false},
                                         TPeakFieldCase{"Integers", "Peaks", ftv::Integer, 1, 0, false},
                                         TPeakFieldCase{"Range", "Peaks", ftv::Real, 1, tfRange, false},
                                         TPeakFieldCase{"Spectrum", "13C spectrum", ftv::Real, 2, 0, false},
                                         TPeakFieldCase{"Infrared", "ir bands", ftv::Real, 1, 0, false},
                                         TPeakFieldCase{"MassSpectrum", "MS peaks", ftv::Real, 2, 0, false},
                                         TPeakFieldCase{"Mass", "Masses", ftv::Real, 1, 0, false}),
                         [](const auto& p) { return std::string(p.param.Name); });

}  // namespace
