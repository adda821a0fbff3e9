// Multiplet elements of a form over a database with a spectrum field: the plot draws the record's
// spectrum under the multiplets, the value reads back, and choosing a multiplet lights its atoms in
// the form's structure; grabbed to pictures to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "core/virtarray.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "formats/molfiletext.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/highlightstructure.h"
#include "forms/ui/multipletcontrols.h"
#include "forms/ui/tests/multiplettest.h"
#include "molecule/drawingservices.h"
#include "platform/gui/application.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/files.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "spectra/splinespectrum.h"

using namespace gui_test;
using namespace multiplet_test;

namespace {

AnsiString ScreenshotName(const AnsiString& name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
}

// The record buffer's values after the structure, the formula and the weight.
constexpr uint32_t SpectrumEntry = 3, MultipletEntry = 4;
constexpr int32_t StructureID = 1, SpectrumID = 301, MultipletID = 302;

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
    TList fields;
    fields.Add(&spectrum);
    fields.Add(&multiplets);
    db = CreateFixtureDatabase(folder.Path(), "nmr", fields);
    ASSERT_NE(db, nullptr);
    db->FDBContent->SBFromName("1H NMR spectrum")->ThisID = SpectrumID;
    db->FDBContent->SBFromName("1H NMR multiplets")->ThisID = MultipletID;
    TFullEntryContent& record = *db->FOneEntry;
    ASSERT_EQ(record.EntryContent(SpectrumEntry)->FFieldType, ftv::Real);
    ASSERT_EQ(record.EntryContent(MultipletEntry)->FFieldType, ftv::NMRMultiplets);

    auto molecule = std::make_unique<TDrawMolecule>();
    ASSERT_TRUE(MolfileToStructure(molecule.get(), EthylAcetate, nullptr));
    molecule->DefineConn();
    molecule->DetermineFormula();
    DrawingServices().CalculateAllIndeces(*molecule);
    record.EntryContent(0)->FMolecule = std::move(molecule);
    TFloatListar x(0), y(0);
    SampleSpectrum(x, y);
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
  void TearDown() override {
    delete form;
    db.reset();
  }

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
  TSingleEntry* Value(uint32_t Entry) { return db->FOneEntry->EntryContent(Entry); }
  THighlightStructure* PlaceStructure() {
    TDataControl* element = Place(StructureID, 4, 200, 2, 0);
    element->SetData(Value(0));
    return dynamic_cast<THighlightStructure*>(element->Components(0));
  }

  const std::vector<uint8_t> bytes = SampleBytes();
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
  EXPECT_EQ(spline->XData().MaxIndex(), Value(SpectrumEntry)->FNRow);
  EXPECT_EQ(plot->MultipletList().Count(), 10);
  // A record without a spectrum shows none, not the previous record's.
  Value(SpectrumEntry)->EntryZero(false, "");
  element->SetData(Value(MultipletEntry));
  EXPECT_EQ(plot->Count(), 0);
}

TEST_F(MultipletElementTest, BothStylesReadTheMultipletsBack) {
  for (int32_t style : {0, 1}) {
    TDataControl* element = Place(MultipletID, 4, 400, SpectrumEntry, style);
    element->SetData(Value(MultipletEntry));
    EXPECT_FALSE(element->IsModified()) << style;
    TSingleBase* field = db->FDBContent->SBFromID(MultipletID);
    TSingleEntry read(field, ftv::NMRMultiplets, 0, false, false, nullptr);
    EXPECT_TRUE(element->GetData(&read)) << style;
    ASSERT_NE(read.FBlock, nullptr) << style;
    EXPECT_EQ(read.FL[0], static_cast<int32_t>(bytes.size())) << style;
    EXPECT_EQ(*read.FBlock, bytes) << style;
    // The element's flag is the control's own.
    element->SetIsModified(true);
    EXPECT_TRUE(element->IsModified()) << style;
    auto* list = dynamic_cast<TMultipletListBox*>(element->Components(0));
    auto* plot = dynamic_cast<TMultipletSpectrum*>(element->Components(0));
    EXPECT_TRUE(list ? list->Modified() : plot->Modified()) << style;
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
  listElement->SetStructureConnected(structure);
  plotElement->SetStructureConnected(structure);
  form->Show();
  ProcessEvents();

  auto* list = dynamic_cast<TMultipletListBox*>(listElement->Components(0));
  ASSERT_NE(list, nullptr);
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
  for (const TMultipletRect& r : plot->MultipletList().MultipletRects())
    if (plot->MultipletList().FindID(r.ID)->FMultipletPosition == Quartet) quartet = &r;
  ASSERT_NE(quartet, nullptr);
  const int32_t x = (quartet->Left + quartet->Right) / 2, y = plot->SpectrumRect().Bottom - 10;
  MouseMove(plot, x, y);
  MouseDown(plot, x, y);
  MouseUp(plot, x, y);
  ASSERT_EQ(structure->Highlight().MaxIndex(), 1u);
  EXPECT_EQ(structure->Highlight().Data(1), 5);
  EXPECT_TRUE(GrabToPng(form, ScreenshotName("forms_multiplets.png")));
}

TEST_F(MultipletElementTest, ListAndPlotWithoutSpectrum) {
  PlaceStructure();
  TDataControl* list = Place(MultipletID, 208, 280, 0, 0);
  TDataControl* plot = Place(MultipletID, 492, 280, 0, 1);
  list->SetData(Value(MultipletEntry));
  plot->SetData(Value(MultipletEntry));
  form->Show();
  ProcessEvents();
  EXPECT_EQ(dynamic_cast<TMultipletListBox*>(list->Components(0))->Items().Count(), 3);
  EXPECT_EQ(dynamic_cast<TMultipletSpectrum*>(plot->Components(0))->Count(), 0);
  EXPECT_TRUE(GrabToPng(form, ScreenshotName("forms_multiplets_no_spectrum.png")));
}

}  // namespace
