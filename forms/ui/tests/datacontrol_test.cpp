// The data control over a real database: the control built for each field type, the small
// buttons and captions, and the values shown.
#include "forms/ui/datacontrol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "core/tests/scratchfolder.h"
#include "core/ui/combsize.h"
#include "core/undef.h"
#include "core/virtarray.h"
#include "editor/ui/bfwin.h"
#include "editor/ui/structw.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/allgrid.h"
#include "forms/ui/fieldcontrols.h"
#include "forms/ui/highlightstructure.h"
#include "forms/ui/listgrid.h"
#include "forms/ui/multipletcontrols.h"
#include "forms/ui/olefield.h"
#include "forms/ui/propertystrings.h"
#include "forms/ui/refedit.h"
#include "forms/ui/restrictedspectrum.h"
#include "forms/ui/specialdrawgrid.h"
#include "forms/ui/specialstringgrid.h"
#include "forms/ui/tests/multiplettest.h"
#include "forms/ui/tests/probefieldtest.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/painterdevice.h"
#include "platform/graphics/pictures.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/forms.h"
#include "platform/gui/menus.h"
#include "platform/gui/sysmetrics.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/dynlib.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strtable.h"
#include "plugins/custdata.h"
#include "records/fullentrycontent.h"
#include "records/functionspectrum.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/listmaintain.h"
#include "schema/plugintypes.h"
#include "schema/ui/listcontrols.h"
#include "spectra/splinespectrum.h"

using namespace gui_test;

namespace {

// The size of every probe element. Button positions are written from the right edge: an 11-pixel
// button at W - 15 = 185 ends at 196, leaving 4 pixels.
constexpr int32_t W = 200, H = 120;

// One open fixture database for the whole suite; its "Index" field is the probe whose definition
// each case rewrites in memory (the element reads the definition when it is built). The database's
// list directory holds a unit list "TEMP" and an item list "COLOURS".
class DataControlTest : public TProbeFieldTest<3> {
 protected:
  // The probe field as a field of that type and shape.
  void Retype(int32_t Type, uint8_t ArraySize = 0, uint8_t TypeFlag = 0) {
    // Only these three members are rewritten. A list name, an equation, a ParentID or a dialog
    // name set earlier in a test stays in force, so a test that retypes the probe twice has to
    // clear what the second element must not see.
    probe->FieldType = Type;
    probe->ArraySize = ArraySize;
    probe->TypeFlag = TypeFlag;
  }
  // The probe's element on the form: at (10, 20), W by H.
  TSingleForm Item(int32_t RealStyle = 2, int32_t PictureStyle = 0, int32_t FieldID = 0) const {
    TSingleForm element;
    // 0 stands for the probe itself; another ID puts a different field of the database on the
    // form.
    element.FFieldID = FieldID ? FieldID : probe->ThisID;
    element.FRealStyle = RealStyle;
    element.FPictureStyle = PictureStyle;
    element.X = 10;
    element.Y = 20;
    element.W = W;
    element.H = H;
    return element;
  }
  // The element is made with the form as its owner, hence the bare pointer. Whatever the
  // construction depends on, such as list names or flags, has to be set on the probe before this
  // call.
  TDataControl* Build(int32_t RealStyle = 2, int32_t PictureStyle = 0, int32_t FieldID = 0) {
    return new TDataControl(form, db, Item(RealStyle, PictureStyle, FieldID));
  }
  // An empty value of the probe field as it is now.
  std::unique_ptr<TSingleEntry> Entry(bool IsRange = false) {
    // The two last arguments say that the value has no atom assignment and no list directory.
    // Tests that need either build their value by hand.
    return std::make_unique<TSingleEntry>(probe, probe->FieldType, probe->ArraySize, IsRange, false, nullptr);
  }

  TFixtureLists lists{*db};
};

// ---- Construction by field type ----

struct TConstructionCase {
  // Becomes part of the test's name through the generator below, so it has to be unique in the
  // table and made of letters, digits and underscores.
  const char* Name;
  int32_t Type;
  uint8_t ArraySize;
  uint8_t TypeFlag;
  int32_t RealStyle;
  int32_t PictureStyle;
  // Checks the element built for the case.
  std::function<void(TDataControl& element)> Check;
  // Completes the field's definition before the element is built.
  std::function<void(TSingleBase& field, TSingleForm& element)> Prepare = nullptr;
};

// Null both when the element has no component and when the first one is of another class, so one
// check against nullptr covers both. The cast also accepts derived classes.
template <class T>
T* Component0(TDataControl& element) {
  return element.ComponentCount() > 0 ? dynamic_cast<T*>(element.Components(0)) : nullptr;
}

template <class T>
void ExpectMain(TDataControl& element) {
  // For the usual layout, where the first component is the main control and fills the element. Its
  // font has to be black although the element's own font is blue, so the colour must not simply be
  // taken over from the element. Cases with another layout, such as an edit beside a units combo,
  // check their parts themselves.
  ASSERT_NE(Component0<T>(element), nullptr);
  EXPECT_EQ(element.MainControl(), element.Components(0));
  EXPECT_EQ(element.MainControl()->Align(), alClient);
  EXPECT_EQ(element.MainControl()->Font()->Color(), clBlack);
}

void ExpectSpectrum(TDataControl& element, TSpectrumType Type, int32_t ScaleY, bool IsDataSource) {
  // Any plot derived from the spectrum window passes the cast, so the multiplet and restricted
  // plots fit too. IsDataSource is given per case because some plots, such as the histogram, the
  // contour and the ResFunction plot, are shown but not read back into the record.
  auto* window = Component0<TGlobalSpectrumWindow>(element);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GraphicType(), Type);
  EXPECT_EQ(window->ShowScaleY(), ScaleY);
  EXPECT_TRUE(window->IsHorzZoom() && window->IsVertZoom());
  EXPECT_EQ(window->MultiDrawType(), sdColumn);
  EXPECT_EQ(element.IsDataSource(), IsDataSource);
}

// A record field grid of one column in a shown element.
void ExpectRecordGrid(TDataControl& element) {
  ExpectMain<TAllGrid>(element);
  EXPECT_FALSE(Component0<TAllGrid>(element)->badGrid());
  EXPECT_EQ(Component0<TAllGrid>(element)->ColumnCount(), 1);
  EXPECT_TRUE(element.Visible());
}

// The columns are name, type, array size, type flags, real style, picture style, check and an
// optional preparation. An array size of 0 means a single value, any other the number of columns;
// the same type often gets a different control for the two. For number arrays the picture style
// then chooses between the grid (0) and the kinds of plot.
const TConstructionCase ConstructionCases[] = {
    {"Structure", ftv::Structure, 0, 0, 2, 0, ExpectMain<THighlightStructure>},
    {"Formula", ftv::BruttoFormula, 0, 0, 2, 0, ExpectMain<TFormulaDrawWindow>},
    {"RealIsAnEdit", ftv::Real, 0, 0, 2, 0, ExpectMain<TNEdit>},
    {"IntegerIsAnEdit", ftv::Integer, 0, 0, 2, 0, ExpectMain<TNEdit>},
    {"TextLineStyle0IsAMemo", ftv::ANSIString, 0, 0, 0, 0,
     [](TDataControl& e) {
       // A text line holds one line, so its memo has neither scroll bars nor the Return key,
       // unlike the memo of a Text field further down.
       ExpectMain<TNMemo>(e);
       auto* memo = Component0<TNMemo>(e);
       EXPECT_EQ(memo->ScrollBars(), ssNone);
       EXPECT_FALSE(memo->WantReturns());
     }},
    {"TextLineOtherStyleIsAnEdit", ftv::ANSIString, 0, 0, 3, 0, ExpectMain<TNEdit>},
    {"RealUnitsHasEditAndUnits", ftv::RealUnits, 0, 0, 2, 0,
     [](TDataControl& e) {
       // The edit is aligned left and not over the whole element, because the units combo shares
       // the space; that is why ExpectMain is not used here.
       auto* edit = Component0<TNEdit>(e);
       ASSERT_NE(edit, nullptr);
       EXPECT_EQ(edit->Align(), alLeft);
       ASSERT_NE(e.UnitsCombo(), nullptr);
       EXPECT_EQ(e.UnitsCombo()->Style(), csDropDownList);
       // No unit list is named in this case, yet the entry for editing the list has to be there,
       // and last.
       ASSERT_GT(e.UnitsCombo()->Items().Count(), 0);
       EXPECT_EQ(e.UnitsCombo()->Items().Strings(e.UnitsCombo()->Items().Count() - 1),
                 "        Edit list...");
     }},
    {"RealArrayStyle2IsAPeakPlot", ftv::Real, 2, 0, 2, 2,
     [](TDataControl& e) { ExpectSpectrum(e, stPeak, -30000, true); }},
    {"RealArrayHistogramIsNotReadBack", ftv::Real, 2, 0, 2, 5,
     [](TDataControl& e) { ExpectSpectrum(e, stHistogram, -30000, false); }},
    {"IntegerArrayContourShowsIntegers", ftv::Integer, 3, 0, 2, 6,
     [](TDataControl& e) {
       ExpectSpectrum(e, stContour, -30000, false);
       EXPECT_TRUE(Component0<TGlobalSpectrumWindow>(e)->IsXScaleInteger());
     }},
    {"RealArrayPlotWithoutRulerHidesBothScales", ftv::Real, 2, 0, 2, 1,
     [](TDataControl& e) {
       // Switching the ruler off in the preparation takes away both scales: the Y scale becomes 0
       // and the X scale is not shown.
       ExpectSpectrum(e, stSpline, 0, true);
       EXPECT_FALSE(Component0<TGlobalSpectrumWindow>(e)->ShowScaleX());
       EXPECT_FALSE(Component0<TGlobalSpectrumWindow>(e)->IsXScaleInteger());
     },
     [](TSingleBase&, TSingleForm& item) { item.FHasRuler = false; }},
    {"RealArrayStyle4IsALeastSquaresLine", ftv::Real, 2, 0, 2, 4,
     [](TDataControl& e) {
       ExpectSpectrum(e, stLSLine, -30000, true);
       EXPECT_TRUE(Component0<TGlobalSpectrumWindow>(e)->ShowScaleX());
     }},
    {"TextLineArrayPlotIsASpline", ftv::ANSIString, 1, 0, 2, 7,
     [](TDataControl& e) { ExpectSpectrum(e, stSpline, -30000, true); }},
    {"RealArrayStyle0IsANumberGridWithRowButtons", ftv::Real, 2, 0, 2, 0,
     [](TDataControl& e) {
       // Components are numbered in the order they were made: the grid, then the button that adds
       // a row, then the one that deletes it. The two buttons touch: 174 + 11 = 185.
       ExpectMain<TSpecialStringGrid>(e);
       auto* add = dynamic_cast<TSpeedButton*>(e.Components(1));
       auto* remove = dynamic_cast<TSpeedButton*>(e.Components(2));
       ASSERT_TRUE(add && remove);
       EXPECT_EQ(add->BoundsRect(), Bounds(W - 26, 0, 11, 11));
       EXPECT_EQ(remove->BoundsRect(), Bounds(W - 15, 0, 11, 11));
       EXPECT_EQ(e.UnitsCombo(), nullptr);
     }},
    {"RealUnitsArrayHasItsUnitsOnTop", ftv::RealUnits, 2, 0, 2, 0,
     [](TDataControl& e) {
       ASSERT_NE(Component0<TSpecialStringGrid>(e), nullptr);
       TComboScaled* units = e.UnitsCombo();
       ASSERT_NE(units, nullptr);
       EXPECT_EQ(units->Align(), alTop);
       EXPECT_EQ(units->Style(), csDropDownList);
       // The two units of TEMP and the entry for editing the list. Each unit carries its ID as the
       // item's object, counted from 1, so the second one has ID 2.
       ASSERT_EQ(units->Items().Count(), 3);
       EXPECT_EQ(units->Items().Strings(0), "Celsius");
       EXPECT_EQ(units->Items().Objects(1), TObjSlot::FromInt(2));
       EXPECT_EQ(units->Items().Strings(2), "        Edit list...");
     },
     [](TSingleBase& f, TSingleForm&) { f.ListName[1] = "TEMP"; }},
    {"RealUnitsListsItsUnitsBesideTheEdit", ftv::RealUnits, 0, 0, 2, 0,
     [](TDataControl& e) {
       auto* edit = Component0<TNEdit>(e);
       ASSERT_NE(edit, nullptr);
       // Half the element less 3 pixels, which leaves the other half for the combo.
       EXPECT_EQ(edit->Width(), e.ClientWidth() / 2 - 3);
       TComboScaled* units = e.UnitsCombo();
       ASSERT_NE(units, nullptr);
       ASSERT_EQ(units->Items().Count(), 3);
       EXPECT_EQ(units->Items().Strings(1), "Kelvin");
       EXPECT_EQ(units->Items().Objects(0), TObjSlot::FromInt(1));
     },
     [](TSingleBase& f, TSingleForm&) { f.ListName[1] = "TEMP"; }},
    {"TextLineArrayIsAGrid", ftv::ANSIString, 2, 0, 0, 0, ExpectMain<TSpecialStringGrid>},
    {"BooleanArrayIsAGrid", ftv::Boolean, 1, 0, 2, 0, ExpectMain<TSpecialStringGrid>},
    {"ListIsALabelOfItsList", ftv::List, 0, 0, 2, 0,
     [](TDataControl& e) {
       ExpectMain<TListLabel>(e);
       // Without a value the label holds the undefined number and not 0, so that no choice cannot
       // be confused with an item.
       EXPECT_EQ(Component0<TListLabel>(e)->Selection(), UndefInteger);
       EXPECT_EQ(Component0<TListLabel>(e)->FList->ListName(), "COLOURS");
     },
     [](TSingleBase& f, TSingleForm&) { f.ListName[1] = "COLOURS"; }},
    {"ListArrayIsAListGrid", ftv::List, 1, 0, 2, 0, ExpectMain<TListGrid>,
     [](TSingleBase& f, TSingleForm&) { f.ListName[1] = "COLOURS"; }},
    {"ListWithoutItsListHasNoControl", ftv::List, 0, 0, 2, 0,
     [](TDataControl& e) {
       EXPECT_EQ(e.ComponentCount(), 0);
       EXPECT_EQ(e.MainControl(), nullptr);
     }},
    {"ListArrayWithoutItsListHasNoControl", ftv::List, 1, 0, 2, 0,
     [](TDataControl& e) { EXPECT_EQ(e.MainControl(), nullptr); }},
    {"BinaryHasNoControl", ftv::Binary, 0, 0, 2, 0,
     [](TDataControl& e) {
       EXPECT_EQ(e.ComponentCount(), 0);
       EXPECT_EQ(e.MainControl(), nullptr);
     }},
    {"TextIsAMemoWithAFullScreenButton", ftv::Text, 0, 0, 2, 0,
     [](TDataControl& e) {
       ExpectMain<TNMemo>(e);
       EXPECT_EQ(Component0<TNMemo>(e)->ScrollBars(), ssVertical);
       auto* button = dynamic_cast<TSpeedButton*>(e.Components(1));
       ASSERT_NE(button, nullptr);
       EXPECT_EQ(button->BoundsRect(), Bounds(W - 15, 0, 11, 11));
       EXPECT_EQ(button->Hint(), "Click to edit at full screen");
     }},
    {"BooleanIsACheckBox", ftv::Boolean, 0, 0, 2, 0, ExpectMain<TNCheckBox>},
    {"ResFunctionStyle0IsAMemo", ftv::ResFunction, 0, 0, 2, 0, ExpectMain<TNMemo>},
    {"ResFunctionPlotIsNotReadBack", ftv::ResFunction, 0, 0, 2, 4,
     [](TDataControl& e) { ExpectSpectrum(e, stSpline, -30000, false); }},
    {"CalculatedIsALabel", ftv::Calculated, 0, 0, 2, 0,
     [](TDataControl& e) {
       ExpectMain<TLabel>(e);
       EXPECT_EQ(Component0<TLabel>(e)->Alignment(), taCenter);
     }},
    {"PictureIsAnImage", ftv::Picture, 0, 0, 2, 0, ExpectMain<TNImage>},
    {"PictureArrayIsAHiddenPictureGrid", ftv::Picture, 2, 0, 2, 0,
     [](TDataControl& e) {
       ExpectMain<TSpecialDrawGrid>(e);
       // The grid stays hidden until a value with rows is shown; the picture array test below
       // follows it through that change.
       EXPECT_FALSE(e.MainControl()->Visible());
       EXPECT_EQ(Component0<TSpecialDrawGrid>(e)->DataColumns(), 2);
     }},
    {"ObjectIsAnOleContainer", ftv::Object, 0, 0, 2, 0,
     [](TDataControl& e) {
       ExpectMain<TNOLEContainer>(e);
       EXPECT_FALSE(Component0<TNOLEContainer>(e)->AutoVerbMenu());
     }},
    {"DateIsADateEdit", ftv::Date, 0, 0, 2, 0, ExpectMain<TNDateEdit>},
    {"FunctionIsTheRestrictedPlot", ftv::Function, 0, 0, 2, 0,
     [](TDataControl& e) {
       // The exact class is asked for first, because ExpectSpectrum alone would accept the
       // unrestricted window as well.
       ASSERT_NE(Component0<TRestrictedGlobalSpectrumWindow>(e), nullptr);
       ExpectSpectrum(e, stFunction, -30000, true);
       EXPECT_TRUE(Component0<TGlobalSpectrumWindow>(e)->ShowScaleX());
     }},
    {"PackedArrayIsASplinePlot", ftv::PackedArray, 0, 0, 2, 0,
     [](TDataControl& e) { ExpectSpectrum(e, stSpline, -30000, true); }},
    {"SingleChemStructureIsAStructure", ftv::ChemStructure, 0, 0, 2, 0, ExpectMain<THighlightStructure>},
    {"RecordWithoutSubFieldsHidesItsGrid", ftv::Record, 1, 0, 2, 0,
     [](TDataControl& e) {
       ExpectMain<TAllGrid>(e);
       // With no sub-fields there are no columns to build, so the grid reports itself bad and the
       // whole element is hidden, not just the grid.
       EXPECT_TRUE(Component0<TAllGrid>(e)->badGrid());
       EXPECT_FALSE(e.Visible());
     }},
    {"ChemStructureArrayIsARecordGrid", ftv::ChemStructure, 1, 0, 2, 0, ExpectRecordGrid},
    {"DatabaseLinkArrayIsARecordGrid", ftv::DatabaseLink, 1, 0, 2, 0, ExpectRecordGrid},
    {"WWWLinkArrayIsARecordGrid", ftv::WWWLink, 1, 0, 2, 0, ExpectRecordGrid},
    {"FileLinkMainControlIsTheHiddenButton", ftv::FileLink, 0, 0, 2, 0,
     [](TDataControl& e) {
       // The image comes first among the components, but the main control is the button, which
       // carries the link's text. It starts hidden, as there is no link yet.
       ASSERT_NE(Component0<TNImage>(e), nullptr);
       auto* button = dynamic_cast<TButton*>(e.MainControl());
       ASSERT_NE(button, nullptr);
       EXPECT_FALSE(button->Visible());
       EXPECT_EQ(button->Align(), alTop);
     }},
    {"MultipletsOverASpectrum", ftv::NMRMultiplets, 0, 0, 2, 1,
     [](TDataControl& e) {
       // The picture style decides between the two multiplet views: 1 gives the plot, 0 the list
       // box of the next case.
       ExpectMain<TMultipletSpectrum>(e);
       EXPECT_TRUE(e.IsDataSource());
       auto* button = dynamic_cast<TSpeedButton*>(e.Components(1));
       ASSERT_NE(button, nullptr);
       EXPECT_EQ(button->BoundsRect(), Bounds(W - 15, 0, 11, 11));
       EXPECT_EQ(button->Hint(), "Edit multiplets");
       EXPECT_EQ(button->Tag(), 0);
     }},
    {"MultipletListUnderTheFrequencyLabel", ftv::NMRMultiplets, 0, 0, 2, 0,
     [](TDataControl& e) {
       auto* list = Component0<TMultipletListBox>(e);
       ASSERT_NE(list, nullptr);
       EXPECT_EQ(list->Align(), alClient);
       auto* label = dynamic_cast<TLabel*>(e.Components(1));
       ASSERT_NE(label, nullptr);
       // The main control is the label and not the list, because the label's caption is where the
       // observe frequency is written.
       EXPECT_EQ(e.MainControl(), label);
       EXPECT_EQ(label->Align(), alTop);
       EXPECT_FALSE(label->AutoSize());
       // Measured against a default label, so the check holds whatever height the font gives.
       EXPECT_EQ(label->Height(), TLabel(nullptr).Height() + 4);
       EXPECT_EQ(label->Caption(), "Observe frequency (MHz): ");
       auto* button = dynamic_cast<TSpeedButton*>(e.Components(2));
       ASSERT_NE(button, nullptr);
       EXPECT_EQ(button->Hint(), "Edit multiplets");
     }},
    {"SingleDatabaseLinkIsALinkEdit", ftv::DatabaseLink, 0, 0, 2, 0,
     [](TDataControl& e) {
       ExpectMain<TRefEdit>(e);
       EXPECT_EQ(Component0<TRefEdit>(e)->FieldType(), ftv::DatabaseLink);
       EXPECT_TRUE(Component0<TRefEdit>(e)->CanModify());
     }},
    {"SingleWWWLinkIsALinkEdit", ftv::WWWLink, 0, 0, 2, 0,
     [](TDataControl& e) {
       ExpectMain<TRefEdit>(e);
       EXPECT_EQ(Component0<TRefEdit>(e)->FieldType(), ftv::WWWLink);
     }},
    {"ReactionHasNoControl", ftv::Reaction, 0, 0, 2, 0,
     [](TDataControl& e) { EXPECT_EQ(e.ComponentCount(), 0); }},
    {"PluginTypeWithoutLibrarySaysSoInRed", ftv::PluginData, 0, 0, 2, 0,
     [](TDataControl& e) {
       auto* label = Component0<TLabel>(e);
       ASSERT_NE(label, nullptr);
       // ExpectMain does not fit here: it demands a black font, and this message is red.
       EXPECT_EQ(e.MainControl(), label);
       EXPECT_EQ(label->Caption(), "Can not display custom data - supporting DLL was not found.");
       EXPECT_EQ(label->Font()->Color(), clRed);
     }},
};

// Joins the fixture with a table row, so each row runs as a test of its own with its own SetUp and
// its own name.
class DataControlConstruction : public DataControlTest,
                                public testing::WithParamInterface<TConstructionCase> {};

TEST_P(DataControlConstruction, BuildsTheControlOfTheFieldType) {
  const TConstructionCase& c = GetParam();
  // The order matters: the field is shaped first, then the form item is made from it, then the
  // case completes both, and only after that is the element built from the result.
  Retype(c.Type, c.ArraySize, c.TypeFlag);
  TSingleForm item = Item(c.RealStyle, c.PictureStyle);
  if (c.Prepare) c.Prepare(*probe, item);
  TDataControl* element = new TDataControl(form, db, item);
  // What holds for every type is checked here, before the case's own check: the place on the form,
  // the blue caption with the field's name and the stored type.
  EXPECT_EQ(element->BoundsRect(), Bounds(10, 20, W, H));
  EXPECT_EQ(element->Caption(), probe->FieldName);
  EXPECT_EQ(element->Font()->Color(), clBlue);
  EXPECT_EQ(element->FieldTypeStore(), c.Type);
  c.Check(*element);
}

INSTANTIATE_TEST_SUITE_P(Types, DataControlConstruction, testing::ValuesIn(ConstructionCases),
                         [](const testing::TestParamInfo<TConstructionCase>& p) { return p.param.Name; });

// A plug-in type that gives its values as texts gets a text control.
TEST_F(DataControlTest, TextPluginTypeIsATextControl) {
  const TGUID textType{0x5A4E0086u, 0x5555, 0x6666, {1, 2, 3, 4, 5, 6, 7, 8}};
  // Ties the registration to the scope of the test, so a failed assertion also unregisters. The
  // destructor drops the field types and the registry before it frees the library they came from.
  struct TRegistered {
    TRegistered() : Library(LoadLibrary(ZARN_FORMS_TEXT_PLUGIN)) {
      CustomDataRegistry->Clear();
      if (Library && ProbeDataPlugin(Library, ZARN_FORMS_TEXT_PLUGIN, 1, 1.0)) RegisterPluginFieldTypes();
    }
    ~TRegistered() {
      ClearPluginFieldTypes();
      CustomDataRegistry->Clear();
      if (Library) FreeLibrary(Library);
    }
    HMODULE Library;
  } registered;
  // Fails early when the library did not load or was not accepted, so that the checks below are
  // not blamed on the control.
  ASSERT_TRUE(PluginTypeIsText(textType));
  Retype(ftv::PluginData);
  probe->FDLLID = textType;
  TDataControl* element = Build();
  ExpectMain<TTextCustom>(*element);
  EXPECT_TRUE(element->IsDataSource());
}

TEST_F(DataControlTest, CalculatedButtonSitsOnThePageInPlaceOfTheHiddenElement) {
  Retype(ftv::Calculated, 0, tfButton);
  TDataControl* element = Build();
  EXPECT_FALSE(element->Visible());
  // The button belongs to the form and not to the element, so the element has no components of its
  // own, and hiding the element does not hide the button.
  EXPECT_EQ(element->ComponentCount(), 0);
  auto* button = dynamic_cast<TButton*>(element->MainControl());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Owner(), form);
  EXPECT_EQ(button->Parent(), form);
  EXPECT_EQ(button->BoundsRect(), element->BoundsRect());
  EXPECT_EQ(button->Caption(), probe->FieldName);
  // The tag carries the field's ID, which ties a button standing directly on the page to its
  // field.
  EXPECT_EQ(button->Tag(), probe->ThisID);
  // Nothing is shown in it nor taken from it.
  auto entry = Entry();
  element->SetData(entry.get());
  EXPECT_EQ(button->Caption(), probe->FieldName);
}

TEST_F(DataControlTest, CalculatedButtonGathersTheFormAndRunsTheLibraryCalculationWithParameterOne) {
  Retype(ftv::Calculated, 0, tfButton);
  // The DLL: prefix sends the calculation to a function library in place of the formula parser.
  // The field names it with the extension .dll, while the test opens the .so of the same name.
  probe->SimpleEquation = "DLL:zcalctest.dll";
  TDataControl* element = Build();
  auto* button = dynamic_cast<TButton*>(element->MainControl());
  ASSERT_NE(button, nullptr);
  // Without a way to gather the form's values nothing is calculated.
  Click(button);
  // Opened by the test itself and kept open over the second click, so that LastCall can tell what
  // the calculation passed. This is the same loaded library, not a second copy with data of its
  // own.
  HMODULE library = LoadLibrary(ProgramFolder() + "zcalctest.so");
  ASSERT_NE(library, nullptr) << GetLibraryError();
  using TLastCall = const char* (*)(int32_t*, int32_t*);
  auto last = reinterpret_cast<TLastCall>(GetProcAddress(library, "LastCall"));
  ASSERT_NE(last, nullptr);
  int32_t length = 0, param = 0;
  last(&length, &param);
  // A length of -1 means that no calculation has been recorded, so the first click really did
  // nothing.
  EXPECT_EQ(length, -1);

  // The form's values are gathered into the record buffer first; the library sees them, and 1.
  int32_t gathered = 0;
  // Plays the part of the window that owns the form: it writes into the database's record buffer.
  // The text found later in the library's record proves that gathering ran before the calculation.
  element->OnGetAllData = [&](TObject* Sender) {
    EXPECT_EQ(Sender, element);
    ++gathered;
    ASSERT_TRUE(db->FOneEntry->ContentFromName("SMILES")->ContentFromText("gathered from the form"));
  };
  Click(button);
  EXPECT_EQ(gathered, 1);
  // The characters belong to the library, so they are copied into a string before it is freed.
  const std::string text = last(&length, &param);
  EXPECT_EQ(param, 1);
  EXPECT_NE(text.find("gathered from the form"), std::string::npos) << text;
  FreeLibrary(library);
  // Reads the record again over the text put into the shared buffer, since other tests of the
  // suite look at the same open record.
  db->ReadEntry(1);
}

TEST_F(DataControlTest, CalculatedGrossFormulaIsAFormulaWindow) {
  Retype(ftv::Calculated);
  // The control is chosen from the equation's text when the element is built: this one yields a
  // formula, so a formula window takes the place of the label.
  probe->Equation = "bruttoformula[0]";
  TDataControl* element = Build();
  EXPECT_NE(Component0<TFormulaDrawWindow>(*element), nullptr);
}

TEST_F(DataControlTest, RecordSubFieldAloneIsRedReadOnlyAndNoDataSource) {
  Retype(ftv::Real);
  // A ParentID other than 0 makes the probe a sub-field of a record. On its own it can be shown
  // but not edited, hence the red caption, the hint and no reading back.
  probe->ParentID = 99;
  TDataControl* element = Build();
  EXPECT_EQ(element->Font()->Color(), clRed);
  EXPECT_EQ(element->Hint(), "Read-only control");
  EXPECT_TRUE(element->ShowHint());
  EXPECT_FALSE(element->IsDataSource());
  EXPECT_FALSE(element->CanModify());
  // A Record field inside another keeps its blue caption.
  Retype(ftv::Record);
  // ParentID is still 99 here, as Retype leaves it alone; what differs is the type.
  TDataControl* record = Build();
  EXPECT_EQ(record->Font()->Color(), clBlue);
  EXPECT_TRUE(record->IsDataSource());
}

TEST_F(DataControlTest, MolecularWeightEditIsReadOnly) {
  TSingleBase* weight = db->FDBContent->SBFromID(3);
  ASSERT_NE(weight, nullptr);
  ASSERT_EQ(weight->FieldType, ftv::Real);
  // Field 3 has the same type as the probe below, so the comparison shows that the edit is
  // read-only because of the field and not because it holds a real number.
  TDataControl* element = Build(2, 0, 3);
  ASSERT_NE(Component0<TNEdit>(*element), nullptr);
  EXPECT_TRUE(Component0<TNEdit>(*element)->ReadOnly());
  Retype(ftv::Real);
  EXPECT_FALSE(Component0<TNEdit>(*Build())->ReadOnly());
}

// The 11-pixel buttons along the top edge, left to right.
std::vector<TSpeedButton*> SmallButtons(TDataControl& element) {
  std::vector<TSpeedButton*> buttons;
  for (int32_t i = 0; i < element.ComponentCount(); ++i)
    if (auto* b = dynamic_cast<TSpeedButton*>(element.Components(i))) buttons.push_back(b);
  // Component order is the order of making, not of position, so the buttons are sorted by their
  // left edge before they are compared with the expected row.
  std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->Left() < b->Left(); });
  return buttons;
}

TEST_F(DataControlTest, AtomAssignedArrayButtonsAndTheCustomDialogButton) {
  Retype(ftv::Real, 2, tfAtomAssigned);
  probe->FDialogDLLName = "dialogs.so";
  probe->FButtonGlyph = "Peak picking";
  TDataControl* element = Build();
  const std::vector<TSpeedButton*> buttons = SmallButtons(*element);
  ASSERT_EQ(buttons.size(), 4u);
  // With W = 200 these are 148, 163, 174 and 185. The last three touch each other, 11 pixels
  // apart; the custom dialog button ends at 159 and so stands 4 pixels clear of them.
  const int32_t lefts[] = {W - 37 - 15, W - 37, W - 26, W - 15};
  const char* hints[] = {"Peak picking", "Click to edit atom assignment", "Click to add new row",
                         "Click to delete selected row"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(buttons[i]->BoundsRect(), Bounds(lefts[i], 0, 11, 11)) << i;
    EXPECT_EQ(buttons[i]->Hint(), hints[i]) << i;
    EXPECT_FALSE(buttons[i]->Glyph()->Empty()) << i;
  }
  EXPECT_EQ(buttons[0]->Tag(), 1);
  // A single atom-assigned value has its button at the right edge and an assignment list.
  Retype(ftv::Real, 0, tfAtomAssigned);
  // The dialog name set above would otherwise add its button to this element too, and the count of
  // one below would fail.
  probe->FDialogDLLName = "";
  TDataControl* single = Build();
  ASSERT_EQ(SmallButtons(*single).size(), 1u);
  EXPECT_EQ(SmallButtons(*single)[0]->Left(), W - 15);
  // A single value has one assignment, kept by the element itself. For the array the element has
  // none, since assignments there belong to the rows of the grid.
  EXPECT_NE(single->AtomData(), nullptr);
  EXPECT_EQ(element->AtomData(), nullptr);
}

// A speed button draws its glyph without the pixels of the glyph's transparent colour (that of its
// bottom-left pixel): the glyph must keep pixels of other colours.
TEST(DataControlGlyphs, SmallButtonGlyphsStayVisibleWhenDrawnTransparent) {
  for (const char* name : {"BMPLUS", "BMMINUS", "BMATOM", "BMCUSTOM", "BMDIALOG"}) {
    TBitmap glyph;
    glyph.LoadFromResourceName(name);
    ASSERT_EQ(glyph.Width(), 11) << name;
    ASSERT_EQ(glyph.Height(), 11) << name;
    const TColor key = glyph.TransparentColor();
    // Counts the pixels that differ from the key colour. A glyph whose strokes had the colour of
    // its bottom-left pixel would give 0 and draw as an empty button.
    int32_t shown = 0;
    for (int32_t y = 0; y < 11; ++y)
      for (int32_t x = 0; x < 11; ++x)
        if (static_cast<TColor>(FromQRgb(glyph.Image().pixel(x, y))) != key) ++shown;
    EXPECT_GE(shown, 5) << name;
  }
}

TEST_F(DataControlTest, UnknownFieldGivesAnEmptyElementThatIgnoresValues) {
  // No field has this ID. The element is still made, with an empty caption and the type -1, and
  // the two calls at the end pass when they do nothing and raise nothing.
  TDataControl* element = Build(2, 0, 12345);
  EXPECT_EQ(element->Caption(), "");
  EXPECT_EQ(element->ComponentCount(), 0);
  EXPECT_EQ(element->FieldTypeStore(), -1);
  auto entry = Entry();
  element->SetData(entry.get());
  element->ZeroData();
}

TEST_F(DataControlTest, FunctionPlotHidesTheItemsThatBringOtherData) {
  Retype(ftv::Function);
  TDataControl* element = Build();
  auto* window = Component0<TRestrictedGlobalSpectrumWindow>(*element);
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->PopupMenu(), nullptr);
  // What opening the menu runs.
  window->PopupMenu()->OnPopup(window->PopupMenu());
  TMenuItem* items = window->PopupMenu()->Items();
  // The items are found by their resource captions, so a changed caption would skip the checks
  // without a word. Counting the matches and asking for exactly five afterwards prevents that.
  int32_t hidden = 0;
  for (int32_t i = 0; i < items->Count(); ++i) {
    TMenuItem* item = items->Items(i);
    for (int32_t number : {1985, 1988, 1989, 1991, 1996})
      if (item->Caption() == GetResString(number)) {
        EXPECT_FALSE(item->Visible()) << item->Caption();
        ++hidden;
        if (number == 1991) {
          EXPECT_FALSE(item->Enabled());
        }
      }
  }
  EXPECT_EQ(hidden, 5);
  // The other items keep the base's states: printing and the picture copy stay.
  EXPECT_TRUE(items->Items(14)->Visible());
}

TEST_F(DataControlTest, PropertyTextAppliesToThePlotButTheFieldKeepsItsDirection) {
  // The classes have to be registered before a control is turned into property text or built from
  // it, since the text names its class in the first line.
  RegisterDataControlPublishedClasses();
  // A control without owner or parent, used just to produce the text an element would have stored.
  TGlobalSpectrumWindow styled(nullptr);
  styled.SetScaleXName("ppm");
  styled.SetScaleYName("Intensity");
  styled.SetXScaleAscendent(false);
  styled.SetDrawGrid(true);
  const AnsiString text = ControlToPropertyString(&styled);
  ASSERT_EQ(text.substr(0, text.find('\r')), "object TGlobalSpectrumWindow");

  Retype(ftv::Real, 2);
  TSingleForm element;
  element.FFieldID = probe->ThisID;
  element.FPictureStyle = 1;
  element.W = W;
  element.H = H;
  element.FPropertyString = text;
  auto* built = new TDataControl(form, db, element);
  auto* window = Component0<TGlobalSpectrumWindow>(*built);
  ASSERT_NE(window, nullptr);
  // The grid lines come from the text. The direction does not: the text says descending, but the
  // form item does not, and the item wins.
  EXPECT_TRUE(window->DrawGrid());
  EXPECT_TRUE(window->XScaleAscendent());
  // The field had no axis names: it takes the window's.
  EXPECT_EQ(probe->ColomnDescription[1], "ppm");
  EXPECT_EQ(probe->ColomnDescription[2], "Intensity");

  // A descending element keeps the descending scale; named axes of the field stay.
  probe->ColomnDescription[1] = "cm-1";
  element.FIsDescendent = true;
  auto* descending = new TDataControl(form, db, element);
  EXPECT_FALSE(Component0<TGlobalSpectrumWindow>(*descending)->XScaleAscendent());
  EXPECT_EQ(probe->ColomnDescription[1], "cm-1");
}

TEST_F(DataControlTest, LinkEditPropertyTextApplies) {
  RegisterDataControlPublishedClasses();
  TRefEdit styled(nullptr);
  styled.SetColor(clAqua);
  const AnsiString text = ControlToPropertyString(&styled);
  ASSERT_EQ(text.substr(0, text.find('\r')), "object TRefEdit");
  Retype(ftv::WWWLink);
  TSingleForm element;
  element.FFieldID = probe->ThisID;
  element.W = W;
  element.H = H;
  element.FPropertyString = text;
  auto* built = new TDataControl(form, db, element);
  ASSERT_NE(Component0<TRefEdit>(*built), nullptr);
  EXPECT_EQ(Component0<TRefEdit>(*built)->Color(), clAqua);
}

TEST_F(DataControlTest, StructurePropertyTextRoundTrips) {
  RegisterDataControlPublishedClasses();
  TStructureWindow styled(nullptr);
  styled.SetColorBack(clYellow);
  styled.SetShowNumbers(true);
  TSingleForm element;
  // The first field of the database is its structure field, so no retyping of the probe is needed.
  element.FFieldID = db->FDBContent->SingleBase(0)->ThisID;
  element.W = W;
  element.H = H;
  element.FPropertyString = ControlToPropertyString(&styled);
  auto* built = new TDataControl(form, db, element);
  // The text was written from the base class, while a structure field builds a highlighting
  // window. The cast to the base finds it, and the base's properties have to reach the derived
  // control.
  auto* structure = Component0<TStructureWindow>(*built);
  ASSERT_NE(structure, nullptr);
  EXPECT_EQ(structure->ColorBack(), clYellow);
  EXPECT_TRUE(structure->ShowNumbers());
}

// ---- Showing a value ----

struct TShowCase {
  const char* Name;
  int32_t Type;
  int32_t RealStyle;
  // Makes the value a range with two ends, of which the upper may be undefined. The flag goes to
  // the value alone; the field's own flags stay clear.
  bool IsRange;
  std::function<void(TSingleEntry& value)> Fill;
  const char* Shown;  // the edit's or memo's text
};

const TShowCase ShowCases[] = {
    {"RealRangeInStyle2", ftv::Real, 2, true,
     [](TSingleEntry& v) {
       // Element 0 is the lower end and element 1 the upper.
       v.FR = {1.5f, 2.0f};
     },
     "1.50...2.00"},
    {"RealRangeOpenAbove", ftv::Real, 2, true,
     [](TSingleEntry& v) {
       v.FR = {1.5f, UndefReal};
     },
     "1.50..."},
    {"RealInStyle0", ftv::Real, 0, false, [](TSingleEntry& v) { v.FR[0] = 2.6f; }, "3"},
    {"UndefinedReal", ftv::Real, 2, false, [](TSingleEntry& v) { v.FR[0] = UndefReal; }, ""},
    {"RealUnitsInGeneralFormat", ftv::RealUnits, 3, false, [](TSingleEntry& v) { v.FR[0] = 1.5f; }, "1.5"},
    {"RealUnitsInGeneralFormatAtStyle0", ftv::RealUnits, 0, false, [](TSingleEntry& v) { v.FR[0] = 223.25f; },
     "223.25"},
    {"RealUnitsRangeInGeneralFormat", ftv::RealUnits, 5, true,
     [](TSingleEntry& v) {
       v.FR = {0.125f, 12.0f};
     },
     "0.125...12"},
    {"IntegerRangeOpenAbove", ftv::Integer, 2, true,
     [](TSingleEntry& v) {
       v.FL = {7, UndefInteger};
     },
     "7..."},
    {"IntegerRange", ftv::Integer, 2, true,
     [](TSingleEntry& v) {
       v.FL = {-3, 12};
     },
     "-3...12"},
    {"UndefinedInteger", ftv::Integer, 2, false, [](TSingleEntry& v) { v.FL[0] = UndefInteger; }, ""},
    {"TextLineRange", ftv::ANSIString, 2, true,
     [](TSingleEntry& v) {
       v.FS = {"from", "to"};
     },
     "from...to"},
    {"TextLineInAMemo", ftv::ANSIString, 0, false, [](TSingleEntry& v) { v.FS[0] = "one line"; }, "one line"},
    {"Text", ftv::Text, 2, false,
     [](TSingleEntry& v) { v.FText = std::make_unique<AnsiString>("first\r\nsecond"); }, "first\r\nsecond"},
    {"EmptyText", ftv::Text, 2, false, [](TSingleEntry&) {}, ""},
};

class DataControlShow : public DataControlTest, public testing::WithParamInterface<TShowCase> {};

TEST_P(DataControlShow, ShowsTheValueAsText) {
  const TShowCase& c = GetParam();
  Retype(c.Type);
  TDataControl* element = Build(c.RealStyle);
  auto value = Entry(c.IsRange);
  c.Fill(*value);
  auto* control = dynamic_cast<TWinControl*>(element->Components(0));
  ASSERT_NE(control, nullptr);
  // Old text and a set flag are planted first, so a SetData that did nothing would be caught,
  // above all in the cases that expect empty text.
  control->SetText("old");
  element->SetIsModified(true);
  element->SetData(value.get());
  EXPECT_EQ(control->Text(), c.Shown);
  EXPECT_FALSE(element->IsModified());
  // Memo cases fail this cast and skip the check; an edit has a modified flag of its own that
  // showing a value must also leave clear.
  if (auto* edit = dynamic_cast<TEdit*>(control)) {
    EXPECT_FALSE(edit->Modified());
  }
  element->ZeroData();
  EXPECT_EQ(control->Text(), "");
}

INSTANTIATE_TEST_SUITE_P(Values, DataControlShow, testing::ValuesIn(ShowCases),
                         [](const testing::TestParamInfo<TShowCase>& p) { return p.param.Name; });

TEST_F(DataControlTest, RealUnitsKeepsTheGeneralStyleAndTheStoredUnit) {
  Retype(ftv::RealUnits);
  TDataControl* element = Build(3);
  auto value = Entry();
  value->FR[0] = 0.25f;
  // An ID that matches no item of the combo. The element has to keep it beside the combo's choice,
  // or the stored unit would be lost as soon as the value was shown.
  value->FUnitMeasure[0] = 77;
  element->SetData(value.get());
  // Built with style 3, the element reports -2, so the style it works with is not the number it
  // was given.
  EXPECT_EQ(element->FormContent().FRealStyle, -2);
  EXPECT_EQ(element->RealStore1(), 0.25f);
  EXPECT_EQ(element->RealStoreList(), 77);
  // No unit item has that ID: the first item is selected.
  EXPECT_EQ(element->UnitsCombo()->ItemIndex(), 0);
}

// The grid's columns are named after the field's columns and share the element's width; a grown
// element widens them again, a narrower one keeps them.
TEST_F(DataControlTest, ArrayGridNamesItsColumnsAndFillsTheElement) {
  Retype(ftv::Real, 2);
  probe->ColomnDescription[1] = "cm-1";
  probe->ColomnDescription[2] = "T";
  TDataControl* element = Build();
  auto* grid = Component0<TSpecialStringGrid>(*element);
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->FixedRows(), 1);
  // The field's descriptions count from 1, and the grid's data columns begin after the fixed ones,
  // so description 1 belongs to column FixedCols().
  EXPECT_EQ(grid->Cells(grid->FixedCols(), 0), "cm-1");
  EXPECT_EQ(grid->Cells(grid->FixedCols() + 1, 0), "T");
  // What the columns really take up: besides its width each one costs a grid line and one more
  // pixel.
  auto used = [grid] {
    int32_t width = 0;
    for (int32_t c = 0; c < grid->ColCount(); ++c) width += grid->ColWidths(c) + grid->GridLineWidth() + 1;
    return width;
  };
  // The room for columns is the client width less two window frames, the vertical scroll bar and 2
  // pixels, so that the scroll bar does not force a horizontal one.
  const int32_t available =
      element->ClientWidth() - 2 * GetSystemMetrics(SM_CXFRAME) - GetSystemMetrics(SM_CXVSCROLL) - 2;
  EXPECT_LE(used(), available);
  // Sharing the width in whole pixels may leave a remainder, but less than 4 pixels for each of
  // the two data columns.
  EXPECT_GT(used(), available - 2 * 4);
  const int32_t first = grid->ColWidths(grid->FixedCols());
  element->SetBounds(10, 20, W + 100, H);
  // The extra 100 pixels are shared by two columns, 50 each.
  EXPECT_EQ(grid->ColWidths(grid->FixedCols()), first + 50);
  element->SetBounds(10, 20, W, H);
  EXPECT_EQ(grid->ColWidths(grid->FixedCols()), first + 50);
  // A list array of one column has no header to name.
  Retype(ftv::List, 1);
  probe->ListName[1] = "COLOURS";
  auto* list = Component0<TListGrid>(*Build());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->FixedRows(), 0);
  EXPECT_GT(list->ColWidths(list->FixedCols()), 100);
}

TEST_F(DataControlTest, RealUnitsSelectsTheUnitTheValueWasStoredIn) {
  Retype(ftv::RealUnits);
  probe->ListName[1] = "TEMP";
  TDataControl* element = Build(1);
  auto value = Entry();
  value->FR[0] = 300.5f;
  // Unit 2 of TEMP is Kelvin. The number is shown as stored, with the one decimal of style 1, and
  // the combo is moved to its unit.
  value->FUnitMeasure[0] = 2;
  element->SetData(value.get());
  EXPECT_EQ(Component0<TNEdit>(*element)->Text(), "300.5");
  EXPECT_EQ(element->UnitsCombo()->Text(), "Kelvin");
  element->ZeroData();
  EXPECT_EQ(Component0<TNEdit>(*element)->Text(), "");
}

TEST_F(DataControlTest, ListShowsTheNameOfTheItem) {
  Retype(ftv::List, 0, tfAtomAssigned);
  probe->ListName[1] = "COLOURS";
  TDataControl* element = Build();
  auto* label = Component0<TListLabel>(*element);
  ASSERT_NE(label, nullptr);
  // Built by hand because Entry gives neither an atom assignment, the argument that is true here,
  // nor a list directory.
  auto value = std::make_unique<TSingleEntry>(probe, ftv::List, 0, false, true, db->FAllList);
  // The value stores the item's ID and the label has to find its name: 2 is "Green" in COLOURS.
  value->FL[0] = 2;
  value->FAAss = std::make_unique<TListar>(1);
  value->FAAss->PutData(1, 3);
  element->SetData(value.get());
  EXPECT_EQ(label->Selection(), 2);
  EXPECT_EQ(label->Caption(), "Green");
  ASSERT_EQ(element->AtomData()->MaxIndex(), 1u);
  EXPECT_EQ(element->AtomData()->Data(1), 3);
  element->ZeroData();
  EXPECT_EQ(label->Selection(), UndefInteger);
}

TEST_F(DataControlTest, UndefinedDateShowsDateZero) {
  Retype(ftv::Date);
  TDataControl* element = Build();
  auto* date = Component0<TNDateEdit>(*element);
  auto value = Entry();
  value->FD = 45000;
  element->SetData(value.get());
  // The date part is the value's; a time part stays the control's.
  EXPECT_EQ(static_cast<int32_t>(date->Date()), 45000);
  // An undefined date is held as the undefined real. It has to become date 0, not the previous
  // record's date.
  value->FD = UndefReal;
  element->SetData(value.get());
  EXPECT_EQ(static_cast<int32_t>(date->Date()), 0);
}

TEST_F(DataControlTest, BooleanAndAtomAssignment) {
  Retype(ftv::Boolean, 0, tfAtomAssigned);
  TDataControl* element = Build();
  auto value = std::make_unique<TSingleEntry>(probe, ftv::Boolean, 0, false, true, nullptr);
  value->FB = true;
  value->FAAss = std::make_unique<TListar>(2);
  value->FAAss->PutData(1, 4);
  value->FAAss->PutData(2, 7);
  element->SetData(value.get());
  EXPECT_TRUE(Component0<TNCheckBox>(*element)->Checked());
  ASSERT_EQ(element->AtomData()->MaxIndex(), 2u);
  EXPECT_EQ(element->AtomData()->Data(2), 7);
  element->ZeroData();
  EXPECT_FALSE(Component0<TNCheckBox>(*element)->Checked());
  // Emptying the element leaves an assignment list with no atoms in it, so AtomData can still be
  // used without a null check after ZeroData.
  EXPECT_EQ(element->AtomData()->MaxIndex(), 0u);
}

// The multiplets of a record value, and the frequency they were observed at over the list.
TEST_F(DataControlTest, MultipletListShowsTheRowsAndTheFrequency) {
  Retype(ftv::NMRMultiplets);
  TDataControl* element = Build(0, 0);
  auto* list = Component0<TMultipletListBox>(*element);
  // The main control of the list view is the label above it, and the frequency is read from there.
  auto* label = dynamic_cast<TLabel*>(element->MainControl());
  ASSERT_TRUE(list && label);
  const std::vector<uint8_t> bytes = multiplet_test::SampleBytes();
  auto value = Entry();
  value->ReadCustomData(static_cast<int32_t>(bytes.size()), bytes.data());
  element->SetData(value.get());
  EXPECT_EQ(list->Items().Count(), 3);
  EXPECT_EQ(label->Caption(), "Observe frequency (MHz): 400.13");
  // The next record has none: the list empties and the label loses the frequency.
  auto none = Entry();
  element->SetData(none.get());
  EXPECT_EQ(list->Items().Count(), 0);
  EXPECT_EQ(label->Caption(), "Observe frequency (MHz): ");
  // Shows the value once more, so that ZeroData has rows and a frequency to clear.
  element->SetData(value.get());
  element->ZeroData();
  EXPECT_EQ(list->Items().Count(), 0);
  EXPECT_EQ(label->Caption(), "Observe frequency (MHz): ");
}

// With real style 0 no value of the record lies under the multiplets.
TEST_F(DataControlTest, MultipletPlotWithRealStyle0ShowsTheMultipletsWithoutSpectrum) {
  Retype(ftv::NMRMultiplets);
  TDataControl* element = Build(0, 1);
  auto* plot = Component0<TMultipletSpectrum>(*element);
  ASSERT_NE(plot, nullptr);
  const std::vector<uint8_t> bytes = multiplet_test::SampleBytes();
  auto value = Entry();
  value->ReadCustomData(static_cast<int32_t>(bytes.size()), bytes.data());
  element->SetData(value.get());
  // The same sample bytes give 3 rows in the list box of the previous test and 10 entries here, so
  // the two counts are not interchangeable.
  EXPECT_EQ(plot->MultipletList().Count(), 10);
  // No spectrum was added under the multiplets; with real style 0 the plot does not look for one
  // in the record.
  EXPECT_EQ(plot->Count(), 0);
  element->ZeroData();
  EXPECT_EQ(plot->MultipletList().Count(), 0);
}

TEST_F(DataControlTest, ValueOfAnotherTypeIsReportedAndLeavesTheControl) {
  Retype(ftv::Real);
  TDataControl* element = Build();
  auto* edit = Component0<TNEdit>(*element);
  edit->SetText("kept");
  // The element was built for a real number and gets an integer value: the two types must agree
  // before anything is written to the control.
  auto value = std::make_unique<TSingleEntry>(probe, ftv::Integer, 0, false, false, nullptr);
  value->FL[0] = 5;
  AnsiString message;
  // The answer is arranged beforehand, because SetData shows the message box itself and would wait
  // for it.
  AnswerNextMessageBox(mrOk, &message);
  element->SetData(value.get());
  EXPECT_EQ(message, "System error. Please, contact with Your supplier.");
  EXPECT_EQ(edit->Text(), "kept");
}

TEST_F(DataControlTest, CalculatedLabelShowsTheValueOrSaysItCannot) {
  Retype(ftv::Calculated);
  TDataControl* element = Build(1);
  auto* label = Component0<TLabel>(*element);
  auto value = Entry();
  // The equation is set after the element was built: the label calculates anew at each SetData
  // from what the field says then. 2 * 3.25 = 6.5, shown in style 1.
  probe->SimpleEquation = "2*3.25";
  element->SetData(value.get());
  EXPECT_EQ(label->Caption(), "6.5");
  EXPECT_EQ(label->Font()->Color(), clBlack);
  // The open bracket cannot be parsed. The label turns red, where a good result left it black.
  probe->SimpleEquation = "2*(";
  element->SetData(value.get());
  EXPECT_EQ(label->Caption(), "Can not calculate");
  EXPECT_EQ(label->Font()->Color(), clRed);
  // A Calculated array is refused to the caller.
  auto array = std::make_unique<TSingleEntry>(probe, ftv::Calculated, 2, false, false, nullptr);
  EXPECT_THROW(element->SetData(array.get()), EInOutError);
}

TEST_F(DataControlTest, FunctionWhoseStartNamesATextFieldDrawsNoCurve) {
  Retype(ftv::Function);
  // The first column's description is the name of the variable in the equation.
  probe->ColomnDescription[1] = "X";
  probe->SimpleEquation = "X*2";
  TDataControl* element = Build();
  auto* window = Component0<TGlobalSpectrumWindow>(*element);
  auto value = Entry();
  // The limits are texts, so they may be numbers or the names of fields of the record.
  probe->FXFunctionStart = "0";
  probe->FXFunctionEnd = "10";
  element->SetData(value.get());
  ASSERT_EQ(window->Count(), 1);
  auto* curve = dynamic_cast<TFunctionSpectrum*>(window->Spectrum(0));
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->EquationName(), "X*2");
  // 5 * 2 = 10, which shows that X in the equation really takes the abscissa.
  EXPECT_FLOAT_EQ(curve->GetYValue(5), 10);
  // "SMILES" names a text field of the record: start and end become 0, and there is no curve.
  probe->FXFunctionStart = "SMILES";
  element->SetData(value.get());
  // There is still one spectrum in the window. It is its empty equation that keeps a curve from
  // being drawn, so the count alone would not show the difference.
  ASSERT_EQ(window->Count(), 1);
  curve = dynamic_cast<TFunctionSpectrum*>(window->Spectrum(0));
  ASSERT_NE(curve, nullptr);
  EXPECT_TRUE(curve->EquationName().empty());
}

// A two-column array of n rows: x = i, y = i * i.
void FillSquares(TSingleEntry& value, uint32_t n) {
  // The lists count from 1, so with n = 5 the rows run from (1, 1) to (5, 25).
  TFloatListar x(n), y(n);
  for (uint32_t i = 1; i <= n; ++i) {
    x.PutData(i, static_cast<float>(i));
    y.PutData(i, static_cast<float>(i * i));
  }
  value.SetXYData({&x, &y});
}

TEST_F(DataControlTest, ArrayPlotReplacesItsFirstSpectrumAndStyle3DrawsPoints) {
  Retype(ftv::Real, 2);
  TDataControl* element = Build(2, 3);
  auto* window = Component0<TGlobalSpectrumWindow>(*element);
  ASSERT_NE(window, nullptr);
  auto value = Entry();
  FillSquares(*value, 5);
  ASSERT_EQ(value->FNRow, 5);
  element->SetData(value.get());
  ASSERT_EQ(window->Count(), 1);
  auto* spline = dynamic_cast<TSplineSpectrum*>(window->Spectrum(0));
  ASSERT_NE(spline, nullptr);
  EXPECT_EQ(spline->DrawType(), dtPoint);
  // The next record's array takes the place of the first spectrum.
  FillSquares(*value, 8);
  // The count stays 1: a second array is not laid over the first, or curves would pile up while
  // the user moves through the records.
  element->SetData(value.get());
  EXPECT_EQ(window->Count(), 1);
  // A record whose array has no rows shows no spectrum, not the previous record's.
  auto empty = Entry();
  element->SetData(empty.get());
  EXPECT_EQ(window->Count(), 0);
}

TEST_F(DataControlTest, PictureIsCentredWhenItFits) {
  Retype(ftv::Picture);
  TDataControl* element = Build();
  auto* image = Component0<TNImage>(*element);
  ASSERT_NE(image, nullptr);
  auto value = Entry();
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(20, 10);
  value->FPicture = std::make_unique<TPicture>();
  value->FPicture->SetGraphic(bitmap.get());
  element->SetData(value.get());
  EXPECT_EQ(image->Picture()->Width(), 20);
  EXPECT_TRUE(image->Center());
  // Three times the element's width, 600 against 200, so the picture no longer fits and must start
  // at its left edge instead of being centred.
  bitmap->SetSize(W * 3, 10);
  value->FPicture->SetGraphic(bitmap.get());
  element->SetData(value.get());
  EXPECT_FALSE(image->Center());
  // Set on purpose: showing a value without a picture takes another path than showing one, and it
  // has to clear the flag too.
  element->SetIsModified(true);
  value->FPicture.reset();
  element->SetData(value.get());
  EXPECT_EQ(image->Picture()->Graphic(), nullptr);
  EXPECT_FALSE(element->IsModified());
}

// What a File link previews: a picture or a text file while viewing, else only its button, which
// carries the link's text.
TEST_F(DataControlTest, FileLinkPreviewsPicturesAndTextsWhileViewing) {
  Retype(ftv::FileLink);
  TDataControl* element = Build();
  auto* image = Component0<TNImage>(*element);
  // The preview parts are made in the order image, memo, button; which of them is visible depends
  // on the file and on whether the element can be modified.
  auto* memo = dynamic_cast<TMemo*>(element->Components(1));
  auto* button = dynamic_cast<TButton*>(element->MainControl());
  ASSERT_TRUE(image && memo && button);
  ScratchFolder files;
  TPicture picture;
  picture.Bitmap()->SetSize(24, 16);
  const AnsiString bitmap = files.Path() + "/spectrum.bmp";
  picture.SaveToFile(bitmap);
  const AnsiString text = files.Write("notes.txt", "first line\r\nsecond line\r\n");
  const AnsiString document = files.Write("report.doc", "not shown");
  auto value = Entry();
  auto show = [&](const AnsiString& link) {
    value->FS[0] = link;
    element->SetData(value.get());
  };

  show(bitmap);
  EXPECT_EQ(element->LastLinkFile(), bitmap);
  EXPECT_EQ(button->Caption(), bitmap);
  // While the element can be modified the button stays in front, although the picture has already
  // been loaded behind it.
  EXPECT_TRUE(button->Visible());
  EXPECT_FALSE(image->Visible());
  EXPECT_EQ(image->Picture()->Width(), 24);
  // From here on the element is for viewing only. The same link is shown again, because the choice
  // between button and preview is made when a value is shown.
  element->SetCanModify(false);
  show(bitmap);
  EXPECT_TRUE(image->Visible());
  EXPECT_TRUE(image->Center());
  EXPECT_FALSE(button->Visible());
  show(text);
  // Changing from a picture to a text has to drop the picture, not just hide it.
  EXPECT_EQ(image->Picture()->Graphic(), nullptr);
  EXPECT_FALSE(image->Visible());
  EXPECT_TRUE(memo->Visible());
  EXPECT_EQ(memo->Lines().Count(), 2);
  EXPECT_EQ(memo->Lines().Strings(1), "second line");
  show(document);
  // A document is neither a picture nor a text, so the memo goes away and the button with the
  // link's text takes its place.
  EXPECT_FALSE(memo->Visible());
  EXPECT_TRUE(button->Visible());
  EXPECT_EQ(button->Caption(), document);
  // A text without a drive lies in the program's folder; a missing file previews nothing.
  show("pictures\\missing.bmp");
  // Backslashes are turned into slashes, and in the second link the leading one is dropped, so
  // both end up directly below the program's folder.
  EXPECT_EQ(element->LastLinkFile(), ProgramFolder() + "pictures/missing.bmp");
  show("\\missing.txt");
  EXPECT_EQ(element->LastLinkFile(), ProgramFolder() + "missing.txt");
  EXPECT_FALSE(button->Visible() || image->Visible() || memo->Visible());
  element->ZeroData();
  EXPECT_EQ(button->Caption(), "");
}

TEST_F(DataControlTest, PictureArrayShowsItsRowsReadsThemBackAndWithoutRowsShowsNoGrid) {
  Retype(ftv::Picture, 2);
  probe->ColomnDescription[1] = "Crystal";
  probe->ColomnDescription[2] = "Powder";
  TDataControl* element = Build();
  auto* grid = Component0<TSpecialDrawGrid>(*element);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->Cells(1, 0), "Crystal");
  EXPECT_EQ(grid->Cells(2, 0), "Powder");
  auto value = Entry();
  TBitmap bitmap;
  bitmap.SetSize(30, 20);
  // The pictures lie in one flat list, row after row, with as many per row as the field has
  // columns. This row has a picture in column 1 and a null for the empty cell in column 2.
  value->FRowPictures.push_back(std::make_unique<TPicture>());
  value->FRowPictures.back()->SetGraphic(&bitmap);
  value->FRowPictures.push_back(nullptr);
  value->FNRow = 1;
  element->SetIsModified(true);
  element->SetData(value.get());
  EXPECT_TRUE(grid->Visible());
  EXPECT_FALSE(element->IsModified());
  ASSERT_NE(grid->CellPicture(1, 1), nullptr);
  EXPECT_EQ(grid->CellPicture(1, 1)->Width(), 30);
  // Adding a row counts as the user's change, and the element learns of it from the grid.
  grid->AddRow();
  EXPECT_TRUE(element->IsModified());
  auto read = Entry();
  EXPECT_TRUE(element->GetData(read.get()));
  EXPECT_EQ(read->FNRow, 2);
  // Two rows of two columns: the empty cells are stored too, so that a picture's place still tells
  // its row and column.
  ASSERT_EQ(read->FRowPictures.size(), 4u);
  EXPECT_EQ(read->FRowPictures[0]->Width(), 30);

  auto none = Entry();
  element->SetData(none.get());
  EXPECT_FALSE(grid->Visible());
  EXPECT_EQ(grid->CellPicture(1, 1), nullptr);
  // A hidden grid stores an empty array.
  EXPECT_TRUE(element->GetData(read.get()));
  EXPECT_EQ(read->FNRow, 0);
  EXPECT_TRUE(read->FRowPictures.empty());
  element->SetData(value.get());
  element->ZeroData();
  EXPECT_FALSE(grid->Visible());
  EXPECT_EQ(grid->CellPicture(1, 1), nullptr);
}

TEST_F(DataControlTest, LinkIsShownReadBackSwitchedAndEmptied) {
  Retype(ftv::WWWLink);
  TDataControl* element = Build();
  auto* link = Component0<TRefEdit>(*element);
  ASSERT_NE(link, nullptr);
  auto value = Entry();
  // The number is the ID of the link's property list. Of the two texts the first is what the edit
  // shows and the second is the link itself.
  value->FL[0] = 3;
  value->FS = {"PubChem", "https://pubchem.ncbi.nlm.nih.gov/compound/702"};
  element->SetData(value.get());
  EXPECT_EQ(link->Edit()->Text(), "PubChem");
  EXPECT_EQ(link->getLinkValue(), "https://pubchem.ncbi.nlm.nih.gov/compound/702");
  EXPECT_EQ(link->propListID(), 3);
  EXPECT_FALSE(element->IsModified());
  // Changing the shown text marks the element modified but leaves the link's target and list ID
  // alone, as the values read back below show.
  link->Edit()->SetText("PubChem 702");
  EXPECT_TRUE(element->IsModified());
  auto read = Entry();
  EXPECT_TRUE(element->GetData(read.get()));
  EXPECT_EQ(read->FL[0], 3);
  EXPECT_EQ(read->FS[0], "PubChem 702");
  EXPECT_EQ(read->FS[1], "https://pubchem.ncbi.nlm.nih.gov/compound/702");
  element->SetIsModified(false);
  // Clearing the element's flag has to clear the control's as well, or the next question would
  // find the old change again.
  EXPECT_FALSE(link->Modified());

  element->SetCanModify(false);
  EXPECT_FALSE(link->CanModify());
  EXPECT_TRUE(link->ButtonJumpToLink()->Visible());
  element->ZeroData();
  EXPECT_EQ(link->Edit()->Text(), "");
  EXPECT_EQ(link->getLinkValue(), "");
  EXPECT_EQ(link->propListID(), UndefInteger);
  EXPECT_EQ(link->FieldType(), ftv::WWWLink);
  // After emptying there is nowhere to jump to, so the button is disabled though the control keeps
  // its type.
  EXPECT_FALSE(link->ButtonJumpToLink()->Enabled());
}

TEST_F(DataControlTest, DatabaseLinkTakesTheFieldsReferenceListAndKeepsItWhenEmptied) {
  // This local hides the fixture's member of the same name; the test needs a directory that holds
  // a reference list.
  ScratchFolder lists;
  // One line per link: its ID, the target database, a tab and the field to look in. The button's
  // hint below is put together from the same parts.
  lists.Write("REFS.lrf", "1 target.zov\tID\r\n");
  TListMaintain directory(lists.Path(), lists.Path());
  directory.ScanDirectory(lists.Path());
  // The directory is replaced before the element is built, since the element looks up the field's
  // list there.
  TListMaintain* previous = db->FAllList;
  db->FAllList = &directory;
  Retype(ftv::DatabaseLink);
  probe->ListName[1] = "REFS";
  TDataControl* element = Build();
  auto* link = Component0<TRefEdit>(*element);
  ASSERT_NE(link, nullptr);
  auto value = Entry();
  value->FL[0] = 1;
  value->FS = {"Target record", "K-1"};
  element->SetData(value.get());
  ASSERT_NE(link->List(), nullptr);
  EXPECT_EQ(link->ButtonJumpToLink()->Hint(), "Jump to link target.zov ID");
  EXPECT_TRUE(link->ButtonJumpToLink()->Enabled());
  // A new record's link can be defined at once: the list stays.
  element->ZeroData();
  EXPECT_EQ(link->List(), directory.GetListFromName("REFS"));
  EXPECT_EQ(link->FieldType(), ftv::DatabaseLink);
  // The link control still points at a list of the local directory, so the element goes first and
  // only then is the database given its own directory back.
  delete element;
  db->FAllList = previous;
}

TEST_F(DataControlTest, StructureOfTheRecordIsShown) {
  TDataControl* element = Build(2, 0, db->FDBContent->SingleBase(0)->ThisID);
  auto* structure = Component0<TStructureWindow>(*element);
  ASSERT_NE(structure, nullptr);
  // Marks the window as changed, so the check below shows that loading a record's structure clears
  // the flag.
  structure->SetIsModified(true);
  element->SetData(db->FOneEntry->EntryContent(0));
  EXPECT_GT(structure->Molecule()->FAtom->NAtoms(), 0u);
  EXPECT_FALSE(structure->IsModified());
  element->ZeroData();
  EXPECT_EQ(structure->Molecule()->FAtom->NAtoms(), 0u);
}

// The structure leaves the document window through the popup's copy only with the export right.
TEST_F(DataControlTest, CopyingTheStructureAsksTheExportRight) {
  TDataControl* element = Build(2, 0, db->FDBContent->SingleBase(0)->ThisID);
  auto* structure = Component0<TStructureWindow>(*element);
  ASSERT_NE(structure, nullptr);
  element->SetData(db->FOneEntry->EntryContent(0));
  form->Show();
  ProcessEvents();
  // A right click opens the popup the way a user does, which lets the window set up its items
  // before one is picked.
  MouseDown(structure, 2, 2, mbRight);
  MouseUp(structure, 2, 2, mbRight);
  ProcessEvents();
  TMenuItem* copy = nullptr;
  TMenuItem* root = structure->PopupMenu()->Items();
  // The copy item is recognised by its tag, 8, which does not depend on the caption's language.
  for (int32_t i = 0; i < root->Count(); i++)
    if (root->Items(i)->Tag() == 8) copy = root->Items(i);
  ASSERT_NE(copy, nullptr);
  Clipboard()->SetAsText("before");
  {
    // The refusal ends with this block, so the same item picked again afterwards has to change the
    // clipboard. Without the second pick, a copy that did nothing at all would pass.
    TExportRefused refused(*db);
    PickMenuItem(copy);
    EXPECT_EQ(Clipboard()->AsText(), "before");
  }
  PickMenuItem(copy);
  EXPECT_NE(Clipboard()->AsText(), "before");
  structure->PopupMenu()->ClosePopup();
}

// ---- Showing arrays of structures and links in the record field grid ----

struct TGridShowCase {
  const char* Name;
  int32_t Type;
  std::function<void(TSingleEntry& value, const TDrawMolecule& structure)> Fill;
  // A structure cell is drawn and not written, so its text is a single space.
  const char* Shown;  // the first data cell's text
};

const TGridShowCase GridShowCases[] = {
    {"ChemStructureArray", ftv::ChemStructure,
     [](TSingleEntry& v, const TDrawMolecule& s) {
       // The row is added first, since the molecule goes into a slot that the new row provides.
       v.AddEmptyRow();
       v.FRowMolecules[0] = std::make_unique<TDrawMolecule>();
       v.FRowMolecules[0]->MoleculeCopy(&s);
     },
     " "},
    {"DatabaseLinkArray", ftv::DatabaseLink,
     [](TSingleEntry& v, const TDrawMolecule&) {
       // Links are stored as two strings per row, first the shown text and then the target, each
       // with a number of its own attached. Two strings therefore make the one row set below.
       v.FStrings->AddObject("Parent compound", TObjSlot::FromInt(4));
       v.FStrings->AddObject("record 2", TObjSlot::FromInt(1));
       v.FNRow = 1;
     },
     "Parent compound"},
    {"WWWLinkArray", ftv::WWWLink,
     [](TSingleEntry& v, const TDrawMolecule&) {
       v.FStrings->Add("Spectrum");
       v.FStrings->Add("https://example.org/spectra/1");
       v.FNRow = 1;
     },
     "Spectrum"},
};

class DataControlGridShow : public DataControlTest, public testing::WithParamInterface<TGridShowCase> {};

// Two values are compared through the bytes they would write to the database. That covers every
// stored part, texts, numbers and structures alike, without a comparison for each type; a negative
// result of saving is reported as a failure.
std::string StoredForm(TSingleEntry& value) {
  TMemoryStream stream;
  EXPECT_GE(value.SaveToStream(stream), 0);
  return std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

TEST_P(DataControlGridShow, ShowsReadsBackAndEmptiesTheArray) {
  const TGridShowCase& c = GetParam();
  Retype(c.Type, 1);
  TDataControl* element = Build();
  auto* grid = Component0<TAllGrid>(*element);
  ASSERT_NE(grid, nullptr);
  auto value = Entry();
  // The structure comes from the open record. The cases that hold links ignore it.
  c.Fill(*value, *db->FOneEntry->EntryContent(0)->FMolecule);
  element->SetIsModified(true);
  element->SetData(value.get());
  EXPECT_TRUE(grid->Visible());
  EXPECT_EQ(grid->Cells(1, 1), c.Shown);
  EXPECT_FALSE(element->IsModified());
  auto back = Entry();
  EXPECT_TRUE(element->GetData(back.get()));
  // Showing and reading back without an edit must not change anything that would be stored.
  EXPECT_EQ(StoredForm(*back), StoredForm(*value));
  element->ZeroData();
  EXPECT_FALSE(grid->Visible());
  // The same value is read into again: the hidden grid has to replace the row it still holds with
  // none.
  EXPECT_TRUE(element->GetData(back.get()));
  EXPECT_EQ(back->NRow(), 0);
}

INSTANTIATE_TEST_SUITE_P(Types, DataControlGridShow, testing::ValuesIn(GridShowCases),
                         [](const testing::TestParamInfo<TGridShowCase>& p) { return p.param.Name; });

}  // namespace
