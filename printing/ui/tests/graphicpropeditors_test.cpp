// The inspector's editors of object references, field names and Single numbers, on the objects of
// a layout held by a stand-in for the layout designer.
#include "printing/ui/graphicpropeditors.h"

#include <gtest/gtest.h>

#include "core/undef.h"
#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/keys.h"
#include "platform/gui/propinspector.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/exception.h"
#include "printing/fieldobject.h"
#include "printing/outlineobject.h"
#include "printing/spectrumobject.h"
#include "printing/structureobject.h"
#include "printing/textlabelobject.h"
#include "printing/ui/graphicdesigner.h"
#include "printing/ui/graphicobjectprops.h"
#include "printing/ui/printpropeditors.h"

namespace {

using namespace gui_test;
using published::As;

// An object with a reference to any graphic object and one to a structure object.
class TReferrer : public TObject {
 public:
  // Both references merely point at objects; the holder neither creates nor deletes them.
  TGraphicObject* Target = nullptr;
  TGraphicObject* Structure = nullptr;
};

// Publishes the two references with different kinds, so the tests can compare an editor that
// accepts all graphic objects with one limited to structures. The class is registered on the first
// call and later calls do nothing.
void RegisterReferrer() {
  static const bool done = [] {
    RegisterPublishedClass(std::make_unique<TPublishedClass>(
        "TReferrer", nullptr, published::InstanceOf<TReferrer>(),
        [] { return std::make_unique<TReferrer>(); },
        std::vector<TPublishedProperty>{
            GraphicObjectReference(
                "Target", "TGraphicObject", [](TObject* o) { return As<TReferrer>(o)->Target; },
                [](TObject* o, TGraphicObject* v) {
                  As<TReferrer>(o)->Target = v;
                  return true;
                }),
            GraphicObjectReference(
                "Structure", "TCSGraphicObject", [](TObject* o) { return As<TReferrer>(o)->Structure; },
                [](TObject* o, TGraphicObject* v) {
                  As<TReferrer>(o)->Structure = v;  // the editor guards the kind
                  return true;
                })}));
    return true;
  }();
  (void)done;
}

// A layout of a text, a structure and a frame, with three database fields.
class GraphicEditors : public testing::Test {
 protected:
  void SetUp() override {
    RegisterGraphicObjectPublishedClasses();
    RegisterPrintPropertyEditors();
    RegisterReferrer();
    // Names and objects go into two parallel lists and must be added in the same order, because an
    // index applies to both: Label is 0, Ring 1 and Frame 2.
    for (auto [name, object] :
         {std::pair<const char*, TGraphicObject*>{"Label", &label}, {"Ring", &ring}, {"Frame", &frame}}) {
      designer.ObjectNames.Add(name);
      designer.Objects.Add(object);
    }
    for (const char* field : {"Name", "BRUTTO-FORMULA", "MW"}) designer.FieldNames.Add(field);
    // The editors find the layout through this global pointer. TearDown resets it before the
    // fixture's designer is destroyed, so it is not left pointing at a dead object.
    SetCurrentGraphicDesigner(&designer);
    referrer.Target = &frame;
    referrer.Structure = &ring;
  }
  void TearDown() override {
    SetCurrentGraphicDesigner(nullptr);
    delete form;
  }

  // Looks up a property that must exist. It uses EXPECT because ASSERT cannot be used in a
  // function that returns a value.
  const TPublishedProperty& Property(TObject* object, const char* name) {
    const TPublishedProperty* p = PublishedClassOf(object)->FindProperty(name);
    EXPECT_NE(p, nullptr) << name;
    return *p;
  }
  // Finds the editor by the property's type name, as registered, so the tests also cover that the
  // type name leads to the right editor.
  const TPropertyEditor& Editor(const TPublishedProperty& p) {
    const TPropertyEditor* editor = FindPropertyEditor(p.TypeName);
    EXPECT_NE(editor, nullptr) << p.TypeName;
    return *editor;
  }

  // An inspector on the object, in a shown form.
  TZPropList* Inspect(TObject* object) {
    form = CreateForm<TForm>(Application);
    form->SetClientWidth(300);
    form->SetClientHeight(400);
    auto* list = new TZPropList(form);
    list->SetParent(form);
    list->SetAlign(alClient);
    list->SetCurrentObject(object);
    form->Show();
    list->SetFocus();
    return list;
  }
  // Clicks the value of a property and types into it, key by key, ending with Return.
  static void Type(TZPropList* list, const char* name, const AnsiString& text, bool clear = false) {
    const int32_t row = list->IndexOfProperty(name);
    ASSERT_GE(row, 0) << name;
    const TRect cell = list->CellRect(1, row);
    Click(list, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
    TypeText(list, text.substr(0, 1));  // typing on the value starts its editor, which takes the rest
    if (text.size() > 1) TypeText(list, text.substr(1));
    // Backspace takes back the last character typed, so a text of one character leaves an empty
    // editor for Return to confirm.
    if (clear) PressKey(list, VK_BACK);
    PressKey(list, VK_RETURN);
  }

  TTextLabelGraphicObject label;
  TCSGraphicObject ring;
  TOutlineGraphicObject frame;
  TGraphicLayoutDesigner designer;
  TReferrer referrer;
  TForm* form = nullptr;
};

// Values are written as name and index. The list is filtered by the property's kind, but the index
// still counts all the layout's objects: the only structure is "Ring(1)", not "Ring(0)".
TEST_F(GraphicEditors, ReferenceEditorsOfferTheLayoutsObjectsByNameAndIndex) {
  const TPublishedProperty& target = Property(&referrer, "Target");
  const TPublishedProperty& structure = Property(&referrer, "Structure");
  EXPECT_EQ(Editor(structure).GetValues(structure), (std::vector<AnsiString>{"Ring(1)"}));
  EXPECT_EQ(Editor(target).GetValues(target), (std::vector<AnsiString>{"Label(0)", "Ring(1)", "Frame(2)"}));
  EXPECT_EQ(Editor(target).GetValue(&referrer, target), "Frame(2)");
  EXPECT_EQ(Editor(structure).GetValue(&referrer, structure), "Ring(1)");
  // An object outside the layout, and any object without a designer, shows an empty value.
  TOutlineGraphicObject stray;
  referrer.Target = &stray;
  EXPECT_EQ(Editor(target).GetValue(&referrer, target), "");
  referrer.Target = &frame;
  SetCurrentGraphicDesigner(nullptr);
  EXPECT_EQ(Editor(target).GetValue(&referrer, target), "");
  EXPECT_TRUE(Editor(target).GetValues(target).empty());
  // With no designer there is nothing to look the index up in, so the text is refused and the old
  // reference stays.
  EXPECT_FALSE(Editor(target).SetValue(&referrer, target, "Ring(1)"));
  EXPECT_EQ(referrer.Target, &frame);
}

// One text given to a reference editor. Takes and Refused are the two results of SetValue, true
// and false; Raises means an exception, and Message is compared in that case alone.
struct ReferenceCase {
  const char* Name;
  const char* Property;
  const char* Text;
  enum { Takes, Refused, Raises } Outcome;
  const char* Shown;    // the editor's value afterwards
  const char* Message;  // of the exception raised
};

class ReferenceTexts : public GraphicEditors, public testing::WithParamInterface<ReferenceCase> {};

TEST_P(ReferenceTexts, SetTheObjectAtTheIndexInBrackets) {
  const ReferenceCase& c = GetParam();
  const TPublishedProperty& p = Property(&referrer, c.Property);
  const TPropertyEditor& editor = Editor(p);
  if (c.Outcome == ReferenceCase::Raises) {
    try {
      editor.SetValue(&referrer, p, c.Text);
      // Reached only if SetValue returned normally, which would otherwise let a case that must
      // raise pass unnoticed.
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
  } else {
    EXPECT_EQ(editor.SetValue(&referrer, p, c.Text), c.Outcome == ReferenceCase::Takes);
  }
  // Checked for all three outcomes: after a refusal or an exception the value shown must still be
  // the one from SetUp.
  EXPECT_EQ(editor.GetValue(&referrer, p), c.Shown);
}

// The number between the brackets decides and the name is ignored: "x(0) y" selects Label. A
// missing opening bracket raises, a missing closing one or a text that is no number is refused,
// and index 7 in a list of three raises. An empty text clears the reference, even for the property
// limited to structures.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReferenceTexts,
    testing::Values(
        ReferenceCase{"PickedValue", "Target", "Ring(1)", ReferenceCase::Takes, "Ring(1)", ""},
        ReferenceCase{"OnlyTheIndexCounts", "Target", "x(0) y", ReferenceCase::Takes, "Label(0)", ""},
        ReferenceCase{"EmptyTextIsNoObject", "Target", "", ReferenceCase::Takes, "", ""},
        ReferenceCase{"NoBracket", "Target", "Ring", ReferenceCase::Raises, "Frame(2)", "Illegal value"},
        ReferenceCase{"NoNumber", "Target", "Ring(one)", ReferenceCase::Refused, "Frame(2)", ""},
        ReferenceCase{"NoClosingBracket", "Target", "Ring(1", ReferenceCase::Refused, "Frame(2)", ""},
        ReferenceCase{"OutsideTheList", "Target", "Ring(7)", ReferenceCase::Raises, "Frame(2)",
                      "List index out of bounds (7)"},
        ReferenceCase{"StructureTakesAStructure", "Structure", "", ReferenceCase::Takes, "", ""},
        ReferenceCase{"StructureRefusesAFrame", "Structure", "Frame(2)", ReferenceCase::Refused, "Ring(1)",
                      ""}),
    [](const testing::TestParamInfo<ReferenceCase>& p) { return std::string(p.param.Name); });

// The reference starts empty and Ring is the only structure offered, so a double click can lead to
// just one value.
TEST_F(GraphicEditors, ADoubleClickPicksTheStructureAndMarksTheInspectorModified) {
  referrer.Structure = nullptr;
  TZPropList* list = Inspect(&referrer);
  const int32_t row = list->IndexOfProperty("Structure");
  ASSERT_GE(row, 0);
  EXPECT_EQ(list->Cells(1, row), "");
  const TRect cell = list->CellRect(1, row);
  DblClick(list, cell.Left + 5, (cell.Top + cell.Bottom) / 2);
  EXPECT_EQ(referrer.Structure, &ring);
  EXPECT_EQ(list->Cells(1, row), "Ring(1)");
  EXPECT_TRUE(list->Modified());
}

// Known names are matched without regard to case but stored as typed, so "brutto-formula" is kept
// in small letters although the layout lists it in capitals.
TEST_F(GraphicEditors, FieldNamesAreKeptAsTypedAndUnknownOnesEmptyTheProperty) {
  TZarnFieldGraphicObject field;
  TZPropList* list = Inspect(&field);
  const TPublishedProperty& p = Property(&field, "FieldName");
  EXPECT_EQ(Editor(p).GetValues(p), (std::vector<AnsiString>{"Name", "BRUTTO-FORMULA", "MW"}));
  Type(list, "FieldName", "brutto-formula");
  EXPECT_EQ(field.FieldName(), "brutto-formula");
  EXPECT_EQ(list->Cells(1, list->IndexOfProperty("FieldName")), "brutto-formula");
  EXPECT_TRUE(list->Modified());
  // This name is not among the layout's fields, so the old name is replaced by an empty one rather
  // than kept.
  Type(list, "FieldName", "Mass");
  EXPECT_EQ(field.FieldName(), "");
  // Without a designer no name is known: the value shows empty and typing empties it.
  field.SetFieldName("MW");
  SetCurrentGraphicDesigner(nullptr);
  EXPECT_EQ(Editor(p).GetValue(&field, p), "");
  EXPECT_TRUE(Editor(p).GetValues(p).empty());
  // The editor reports success although it empties the name: without a designer even "MW", known a
  // moment ago, counts as unknown.
  EXPECT_TRUE(Editor(p).SetValue(&field, p, "MW"));
  EXPECT_EQ(field.FieldName(), "");
}

// Goes both ways between the undefined number and an empty cell: the stored value shows as empty,
// a typed number replaces it, and clearing the cell stores it again.
TEST_F(GraphicEditors, AnUndefinedSingleShowsAnEmptyCellAndAClearedCellStoresIt) {
  TSPGraphicObject spectrum;
  spectrum.SetBorderPenWidth(0.1f);
  spectrum.SetLeftPPM(UndefReal);  // as SetData leaves it
  TZPropList* list = Inspect(&spectrum);
  const int32_t row = list->IndexOfProperty("LeftPPM");
  ASSERT_GE(row, 0);
  EXPECT_EQ(list->Cells(1, row), "");
  // The float nearest to 0.1 must show as "0.1", not with the extra digits it has when widened to
  // double.
  EXPECT_EQ(list->Cells(1, list->IndexOfProperty("BorderPenWidth")), "0.1");
  Type(list, "LeftPPM", "7.25");
  // An exact comparison is possible because 7.25 has an exact binary form.
  EXPECT_EQ(spectrum.LeftPPM(), 7.25f);
  EXPECT_EQ(list->Cells(1, row), "7.25");
  // Typing "x" is no number: the value waits for more typing and stays.
  Type(list, "LeftPPM", "x");
  EXPECT_EQ(spectrum.LeftPPM(), 7.25f);
  // The "5" is typed to open the editor and then deleted, so Return confirms an empty text. Were
  // the 5 still there, the value would be 5 and not undefined.
  Type(list, "LeftPPM", "5", /*clear=*/true);
  EXPECT_TRUE(IsUndefReal(spectrum.LeftPPM()));
  EXPECT_TRUE(list->Modified());
}

// Walks through all properties of all kinds, so a Single that ends up with another editor is
// reported with its class and property name.
TEST_F(GraphicEditors, EveryGraphicObjectsSingleIsServedByTheFloatEditor) {
  for (const auto& kind : GraphicObjectClasses()) {
    auto object = kind.Create();
    for (const TPublishedProperty* p : PublishedClassOf(object.get())->Properties())
      if (p->TypeName == "Single") {
        EXPECT_NE(dynamic_cast<const TGraphicFloatProperty*>(&Editor(*p)), nullptr)
            << kind.ClassName << p->Name;
      }
  }
  // The loop would also pass if no property had the type Single; this check makes sure that at
  // least one has.
  TCSGraphicObject structure;
  EXPECT_EQ(Property(&structure, "BondLineWidth").TypeName, "Single");
}

}  // namespace
