// The view-form editor's settings panel and properties: what each field offers, what each setting
// stores, the plug-in picture kinds, the hint on static elements and the property inspector on a
// live sample of the element's control.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/testing/formeditdrag.h"
#include "forms/ui/changeproperties.h"
#include "forms/ui/formedit.h"
#include "forms/ui/msgdlgcheck.h"
#include "forms/ui/staticcontrols.h"
#include "platform/gui/application.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/keys.h"
#include "platform/gui/msgdialog.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/msgbox.h"
#include "plugins/custgraf.h"
#include "plugins/customgraphics.h"
#include "plugins/tests/graphicrecords.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

using namespace gui_test;

namespace {

// The four identifiers differ just in their first number, so a comparison of the whole value tells
// which plug-in was stored.
const TGUID kPlot{0x5A4E1501u, 0x0150, 0x4444, {1, 2, 3, 4, 5, 6, 7, 8}};
const TGUID kWindowPlot{0x5A4E1502u, 0x0150, 0x4444, {1, 2, 3, 4, 5, 6, 7, 8}};
const TGUID kRangeOnly{0x5A4E1503u, 0x0150, 0x4444, {1, 2, 3, 4, 5, 6, 7, 8}};
const TGUID kGone{0x5A4E1504u, 0x0150, 0x4444, {1, 2, 3, 4, 5, 6, 7, 8}};

// Array is the number of columns, with 0 for a field that is no array. The position in the table
// matters too: the spectrum choice is stored as a row number, so inserting a field before Curve
// changes the expected value 8.
struct FieldSpec {
  const char* Name;
  int32_t Type;
  int32_t ID;
  uint8_t Array;
};
// After the fixed Structure, Brutto-formula and Molecular weight.
const FieldSpec kFields[] = {{"Name", 6, 10, 0},        {"Shifts", 3, 11, 2},      {"Count", 5, 12, 2},
                             {"Weights", 3, 13, 1},     {"Grid", 5, 14, 3},        {"Curve", 17, 15, 0},
                             {"1H multiplets", 24, 16, 0}, {"1H spectrum", 3, 17, 2}, {"IR bands", 3, 18, 2},
                             {"Number", 3, 19, 0},      {"Flag", 5, 20, 0}};

// The rows are copied into plain strings so that a whole list, order included, can be compared in
// one expectation.
std::vector<std::string> Rows(TComboBox* Combo) {
  std::vector<std::string> rows;
  for (int32_t i = 0; i < Combo->Items().Count(); ++i) rows.push_back(Combo->Items().Strings(i));
  return rows;
}

class FormEditSettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const FieldSpec& f : kFields) AddField(content, f.Name, f.Type, f.ID, f.Array);
    // Graphic plug-ins for two-column integer arrays, drawing into a metafile and into a window,
    // one for ranges only, and the last for another type.
    AddTestGraphic(kPlot, "Fancy plot", 5, 2, -1, true);
    AddTestGraphic(kWindowPlot, "Window plot", 5, 2, 1, false);
    AddTestGraphic(kRangeOnly, "Range plot", 5, 2, 0, true);
    AddTestGraphic(kGone, "Real plot", 3, 1, -1, true);
    // Called after the four test graphics have been added. TearDown empties both the plug-in list
    // and the registry, so that they do not reach the next test in the same process.
    RegisterGraphicPlugins();
  }
  void TearDown() override {
    FreeCustomGraphicsList();
    CustomGraphicRegistry->Clear();
  }
  std::unique_ptr<TFormCreate> Open() {
    std::unique_ptr<TFormCreate> d(CreateForm<TFormCreate>(Application, &content, &form));
    d->Show();
    ProcessEvents();
    return d;
  }
  // A new element bound to the field Name.
  TDataGroupBox* Draw(TFormCreate& Editor, const AnsiString& Name, int32_t Y = 16) {
    // The drag leaves the new element selected, and the field is then chosen for that selection.
    // Boxes are 32 high, so callers that draw several step Y by 48: 16, 64, 112, 160 leaves a gap
    // of 16 between them.
    DragOnActivePage(Editor, 16, Y, 160, 32);
    ChooseField(Editor, Name);
    return Editor.SelectedElement();
  }

  // Both are handed to the editor by address and must outlive it. The form also carries what OK
  // stored from one editor to the next within a test.
  TFullDBContent content;
  TFormDescription form;
};

struct PictureCase {
  // Becomes the last part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* Test;
  const char* Field;
  std::vector<std::string> Rows;  // empty: no picture group
};

class PictureRowsTest : public FormEditSettingsTest, public testing::WithParamInterface<PictureCase> {};

TEST_P(PictureRowsTest, OfferTheKindsOfTheFieldAndItsPlugins) {
  const PictureCase& c = GetParam();
  auto d = Open();
  TDataGroupBox* e = Draw(*d, c.Field);
  ASSERT_NE(e, nullptr);
  // A field without picture kinds hides the whole group, and the rows of the combo are then not
  // looked at.
  EXPECT_EQ(d->GroupPicture->Visible(), !c.Rows.empty());
  if (c.Rows.empty()) return;
  EXPECT_EQ(Rows(d->ComboPicture), c.Rows);
  EXPECT_EQ(d->ComboPicture->ItemIndex(), 0);
}

// Plug-in rows follow the built-in ones and depend on type and column count. Count, an integer
// array of two columns, gets Fancy plot and Window plot but not Range plot, because it is no
// range. Weights, one real column, gets Real plot, and the three columns of Grid match no plug-in.
INSTANTIATE_TEST_SUITE_P(
    Fields, PictureRowsTest,
    testing::Values(PictureCase{"IntegerPairs", "Count",
                                {"Table", "Spline", "Peaks", "Points", "Points+LS", "Fancy plot", "Window plot"}},
                    PictureCase{"RealColumn", "Weights", {"Table", "Histogram", "Real plot"}},
                    PictureCase{"IntegerTriples", "Grid", {"Table", "Contours"}},
                    PictureCase{"PackedArray", "Curve", {"Spline"}},
                    PictureCase{"NMRMultiplets", "1H multiplets", {"Table", "Spline"}},
                    PictureCase{"PlainInteger", "Flag", {}}, PictureCase{"TextLine", "Name", {}}),
    [](const testing::TestParamInfo<PictureCase>& Info) { return std::string(Info.param.Test); });

TEST_F(FormEditSettingsTest, NumberStyleMultiLineAndSpectrumFieldStoreTheirValues) {
  auto d = Open();
  // The number style of a real: the row less 2.
  TDataGroupBox* number = Draw(*d, "Number");
  EXPECT_TRUE(d->ComboRealStyle->Visible());
  EXPECT_TRUE(d->ComboRealStyle->Enabled());
  EXPECT_FALSE(d->CheckDisplayAsMemo->Visible());
  EXPECT_EQ(d->ComboRealStyle->Text(), "2");
  // The rows start with Auto and Scientific, followed by the digits. Auto is row 0 and gives 0 - 2
  // = -2, Scientific gives 1 - 2 = -1, and "6" is row 8 and gives 6.
  const std::pair<const char*, int32_t> styles[] = {{"Scientific", -1}, {"Auto", -2}, {"0", 0}, {"6", 6}};
  for (const auto& [row, value] : styles) {
    PickRow(d->ComboRealStyle, row);
    EXPECT_EQ(number->FRealStyle, value) << row;
  }
  // A text line shows the multi-line box instead.
  TDataGroupBox* text = Draw(*d, "Name", 64);
  EXPECT_FALSE(d->ComboRealStyle->Visible());
  ASSERT_TRUE(d->CheckDisplayAsMemo->Visible());
  Click(d->CheckDisplayAsMemo);
  EXPECT_EQ(text->FRealStyle, 0);
  Click(d->CheckDisplayAsMemo);
  EXPECT_EQ(text->FRealStyle, 2);
  Click(d->CheckDisplayAsMemo);
  // Showing the real again keeps its style, though the multi-line box is unticked for it.
  d->SelectElement(number);
  EXPECT_EQ(number->FRealStyle, 6);
  EXPECT_EQ(d->ComboRealStyle->Text(), "6");
  EXPECT_FALSE(d->CheckDisplayAsMemo->Checked());
  d->SelectElement(text);
  EXPECT_TRUE(d->CheckDisplayAsMemo->Checked());
  // An integer's number style is disabled.
  Draw(*d, "Flag", 112);
  EXPECT_FALSE(d->ComboRealStyle->Enabled());
  // NMR multiplets choose their spectrum among the curves.
  TDataGroupBox* multiplets = Draw(*d, "1H multiplets", 160);
  // Here -1 means that no spectrum is chosen, whereas for a real the same value is the Scientific
  // style.
  EXPECT_EQ(multiplets->FRealStyle, -1);
  EXPECT_FALSE(d->ComboRealStyle->Visible());
  ASSERT_TRUE(d->ComboSpectrumField->Visible());
  // The packed array and real arrays of two columns are offered, while the integer pairs and the
  // single real column are not. IR bands is left out although its type and columns equal those of
  // Shifts.
  EXPECT_EQ(Rows(d->ComboSpectrumField), (std::vector<std::string>{"Shifts", "Curve", "1H spectrum"}));
  PickRow(d->ComboSpectrumField, "Curve");
  // The value is the row of the field in the content, counted from 0, and not its ID 15. Three
  // fixed fields take rows 0 to 2, then Name is 3, Shifts 4, Count 5, Weights 6, Grid 7 and Curve
  // 8.
  EXPECT_EQ(multiplets->FRealStyle, 8);
  d->ComboSpectrumField->SetItemIndex(-1);
  d->ComboSpectrumFieldChange(d->ComboSpectrumField);
  EXPECT_EQ(multiplets->FRealStyle, -1);
  // Fit to page and the axes.
  Click(d->CheckScroll);
  EXPECT_TRUE(multiplets->FFitPage);
  EXPECT_EQ(d->CheckScroll->Hint(), "Deselect to enable drawing more control boxes on this page");
  Click(d->CheckScroll);
  EXPECT_EQ(d->CheckScroll->Hint(), "Check to fit the selected control box to the whole page size");

  d->EditFormName->SetText("Styles");
  Click(d->BitOK);
  ASSERT_EQ(d->ModalResult(), mrOk);
  ASSERT_EQ(form.DataCount(), 4u);
  // Selecting an element moves it to the end of the order. The number was selected again and then
  // the text, so they are back in the order of drawing and are entries 1 and 2.
  EXPECT_EQ(form.GetData(1).FRealStyle, 6);
  EXPECT_EQ(form.GetData(2).FRealStyle, 0);
  // An integer stores no number style.
  EXPECT_EQ(form.GetData(3).FRealStyle, 2);
  EXPECT_EQ(form.GetData(4).FRealStyle, -1);
}

TEST_F(FormEditSettingsTest, APictureKindIsStoredWithItsPluginAndShownAgain) {
  auto d = Open();
  TDataGroupBox* e = Draw(*d, "Count");
  // A new element starts as a table, for which the scale box is disabled; choosing a curve enables
  // it.
  EXPECT_FALSE(d->CheckScale->Enabled());
  PickRow(d->ComboPicture, "Spline");
  EXPECT_EQ(e->FPictureStyle, 1);
  EXPECT_TRUE(d->CheckScale->Enabled());
  EXPECT_NE(d->Image1->Picture()->Graphic(), nullptr);
  EXPECT_EQ(d->Image1->Hint(), "Spline is a smoothed curve, it is used for IR, Raman, UV,  ESR spectra representation");
  Click(d->CheckAxes);
  EXPECT_TRUE(e->FIsDescendent);
  Click(d->CheckScale);
  EXPECT_FALSE(e->FHasRuler);
  PickRow(d->ComboPicture, "Fancy plot");
  // While the editor is open, the style is PluginPictureStyle plus the plug-in's place counted
  // from 1, so Window plot gives + 2. OK stores the bare PluginPictureStyle and the identifier,
  // which keeps a stored form independent of the order of plug-ins.
  EXPECT_EQ(e->FPictureStyle, PluginPictureStyle + 1);
  EXPECT_EQ(e->FPictureID, kPlot);
  EXPECT_EQ(d->Image1->Hint(), "");
  TDataGroupBox* window = Draw(*d, "Count", 64);
  PickRow(d->ComboPicture, "Window plot");
  EXPECT_EQ(window->FPictureStyle, PluginPictureStyle + 2);
  // A real shown with a picture setting stores none.
  Draw(*d, "Number", 112);
  d->SelectedElement()->FPictureStyle = 3;
  d->EditFormName->SetText("Pictures");
  Click(d->BitOK);
  ASSERT_EQ(form.DataCount(), 3u);
  EXPECT_EQ(form.GetData(1).FPictureStyle, PluginPictureStyle);
  EXPECT_EQ(form.GetData(1).FPictureID, kPlot);
  EXPECT_FALSE(form.GetData(1).FHasRuler);
  EXPECT_TRUE(form.GetData(1).FIsDescendent);
  EXPECT_EQ(form.GetData(2).FPictureStyle, PluginPictureStyle);
  EXPECT_EQ(form.GetData(2).FPictureID, kWindowPlot);
  EXPECT_EQ(form.GetData(3).FPictureStyle, 0);

  // Opened again, the element shows its plug-in row; one of a plug-in that is gone shows "Table".
  d.reset();
  // The second entry gets an identifier that no plug-in has. The first editor is already destroyed
  // here, so the change is seen by the next one, which reads the form when it opens.
  TSingleForm gone = form.GetData(2);
  gone.FPictureID = TGUID{0x5A4E15FFu, 0, 0, {}};
  form.SetData(2, gone);
  d = Open();
  // Falling back to "Table" for the lost plug-in does not count as a change by the user.
  EXPECT_FALSE(d->IsModified());
  // This vector is a copy, so its indexes keep their meaning while the selections below reorder
  // the page.
  std::vector<TDataGroupBox*> elements = d->Elements(0);
  ASSERT_EQ(elements.size(), 3u);
  d->SelectElement(elements[0]);
  EXPECT_EQ(d->ComboPicture->Text(), "Fancy plot");
  EXPECT_EQ(elements[0]->FPictureStyle, PluginPictureStyle + 1);
  EXPECT_FALSE(d->CheckScale->Checked());
  EXPECT_TRUE(d->CheckAxes->Checked());
  d->SelectElement(elements[1]);
  EXPECT_EQ(d->ComboPicture->Text(), "Table");
  EXPECT_EQ(elements[1]->FPictureStyle, 0);
  // Selecting brings an element to the front, which is where it is stored.
  Click(d->BitOK);
  // Starting from elements 0, 1, 2, selecting 0 gives 1, 2, 0 and selecting 1 then gives 2, 0, 1.
  // Entry 2 is therefore the Fancy plot and entry 3 the one whose plug-in is gone.
  ASSERT_EQ(form.DataCount(), 3u);
  EXPECT_EQ(form.GetData(3).FPictureStyle, 0);
  EXPECT_EQ(form.GetData(2).FPictureStyle, PluginPictureStyle);
  EXPECT_EQ(form.GetData(2).FPictureID, kPlot);
}

TEST_F(FormEditSettingsTest, TheStaticHintIsShownUntilTheUserTicksItsBox) {
  // The test keeps its own pointer to the presenter to read the recorded requests, while the scope
  // object makes it the one in use until the test ends.
  auto boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope(boxes);
  auto d = Open();
  TDataGroupBox* e = Draw(*d, "Name");
  e->FPropertyString = "  Font.Color = clRed\r\n";
  // Another field keeps the property text; a static kind empties it.
  ChooseField(*d, "Number");
  EXPECT_FALSE(e->FPropertyString.empty());
  // The second argument ticks the box in the message. Choosing Label afterwards leaves the number
  // of requests at 1, since the tick holds for the life of this editor.
  boxes->Answer(mrOk, true);
  ChooseField(*d, "Table");
  EXPECT_TRUE(e->FPropertyString.empty());
  EXPECT_EQ(e->Caption(), "Static Table");
  ASSERT_EQ(boxes->Requests().size(), 1u);
  EXPECT_EQ(boxes->Requests()[0].Text,
            "To create Table data, common for the whole database, please click at Property button and edit "
            "DelimitedLines property in the dialog arisen");
  EXPECT_EQ(boxes->Requests()[0].CheckCaption, StrDoNotShowAgain);
  EXPECT_FALSE(d->DisplayHelpDialog());
  EXPECT_TRUE(d->BitProperties->Enabled());
  ChooseField(*d, "Label");
  EXPECT_EQ(boxes->Requests().size(), 1u);
  // A new editor shows the hint again.
  d.reset();
  d = Open();
  Draw(*d, "Label");
  EXPECT_EQ(boxes->Requests().size(), 2u);
}

// The properties need the database engine: the sample of a field element is the control that
// shows the field.
class FormEditPropertiesTest : public testing::Test {
 protected:
  void SetUp() override {
    TSingleBase name;
    name.ZeroData();
    name.FieldName = "Name";
    name.FieldType = 6;
    name.ThisID = 4;
    TList fields;
    // The list holds a pointer to the local record, which therefore has to live until the database
    // has been created.
    fields.Add(&name);
    db = CreateFixtureDatabase(folder.Path(), "props", fields);
    Reopen();
  }
  void Reopen() {
    // The old editor is destroyed before the next one is created. The new one reads the form
    // again, so a test can fill the form and call this to see it loaded.
    editor.reset();
    editor.reset(CreateForm<TFormCreate>(Application, db->FDBContent.get(), &form));
    editor->SetManager(db.get());
    editor->Show();
    ProcessEvents();
  }
  void TearDown() override {
    // The editor was given the content that belongs to the database, so it goes first. The
    // database is closed in turn before the folder with its files is destroyed.
    editor.reset();
    db.reset();
  }
  // A new element of the static kind Kind, the hint answered.
  TDataGroupBox* DrawStatic(const AnsiString& Kind) {
    DragOnActivePage(*editor, 16, 16, 160, 32);
    // Installed after the drag so that it answers the hint raised by the choice of a static kind,
    // then removed on return.
    TScopedMessageBoxPresenter scope(std::make_shared<TScriptedMessageBoxPresenter>());
    ChooseField(*editor, Kind);
    return editor->SelectedElement();
  }
  // Double-clicks the handle (or clicks the Properties button) and lets the timer run; Handler
  // sees the inspector.
  void OpenProperties(std::function<void(TFormChangeProperties&)> Handler, bool ByButton = false) {
    bool shown = false;
    // Registered before the timer runs, because the inspector is modal and the call that opens it
    // returns when it is closed. A failed ASSERT leaves just this function, not the test, so the
    // shown flag is checked at the end to catch a dialog that did not appear.
    OnNextModal([&](TForm* Form) {
      auto* dialog = dynamic_cast<TFormChangeProperties*>(Form);
      ASSERT_NE(dialog, nullptr) << Form->Caption();
      shown = true;
      Handler(*dialog);
      dialog->SetModalResult(mrOk);
    });
    if (ByButton)
      Click(editor->BitProperties);
    else
      DblClick(editor->StretchHandle1, 10, 10);
    // The double click or button just starts the timer. The test fires it by hand instead of
    // waiting 300 ms, and expects it to be off afterwards, since it must open the inspector once.
    ASSERT_TRUE(editor->FTimerProperties->Enabled());
    EXPECT_EQ(editor->FTimerProperties->Interval(), 300u);
    TickTimer(editor->FTimerProperties);
    EXPECT_FALSE(editor->FTimerProperties->Enabled());
    EXPECT_TRUE(shown);
  }

  ScratchFolder folder;
  std::unique_ptr<TDBManager> db;
  TFormDescription form;
  std::unique_ptr<TFormCreate> editor;
};

TEST_F(FormEditPropertiesTest, ALabelsCaptionAndColourAreStoredWithoutLayout) {
  TDataGroupBox* e = DrawStatic("Label");
  OpenProperties([](TFormChangeProperties& d) {
    TZPropList* list = d.ZPropList1;
    // A fixed count, to be changed together with the list of hidden properties.
    EXPECT_EQ(list->HiddenNames()->Count(), 48);
    auto* label = dynamic_cast<TLabel*>(list->CurrentObject());
    ASSERT_NE(label, nullptr);
    const int32_t row = list->IndexOfProperty("Caption");
    ASSERT_GE(row, 0);
    // Column 1 holds the values, and the click goes to the middle of that cell.
    const TRect cell = list->CellRect(1, row);
    Click(list, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
    TypeText(list, "M");  // typing on the value starts its editor, which takes the rest
    TypeText(list, "elting point");
    PressKey(list, VK_RETURN);
    // Set on the sample directly and not through a row of the inspector. It still has to appear in
    // the stored text, which shows that the text is taken from the state of the sample.
    label->Font()->SetColor(clRed);
    ProcessEvents();
  });
  EXPECT_TRUE(editor->IsModified());
  EXPECT_NE(e->FPropertyString.find("Caption = 'Melting point'"), AnsiString::npos) << e->FPropertyString;
  EXPECT_NE(e->FPropertyString.find("Font.Color = clRed"), AnsiString::npos) << e->FPropertyString;
  // The line break and two spaces tie the search to properties of the label itself, so a line such
  // as Font.Height does not match.
  for (const char* layout : {"\n  Left =", "\n  Top =", "\n  Width =", "\n  Height ="})
    EXPECT_EQ(e->FPropertyString.find(layout), AnsiString::npos) << layout << "\n" << e->FPropertyString;

  // A text too long to be stored is refused and the old one stays.
  const AnsiString before = e->FPropertyString;
  AnsiString message;
  OpenProperties([&message](TFormChangeProperties& d) {
    auto* label = dynamic_cast<TLabel*>(d.ZPropList1->CurrentObject());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), "Melting point");
    label->SetCaption(AnsiString(70000, 'x'));
    // The caption was changed behind the inspector's back, so the list is marked as modified by
    // hand. The answer is queued here for the message that follows when the dialog closes.
    d.ZPropList1->SetModified(true);
    AnswerNextMessageBox(mrOk, &message);
  });
  EXPECT_EQ(message.find("Resources are too large to save: "), 0u) << message;
  EXPECT_NE(message.find(" byte. Maximal length should be 64000 bytes"), AnsiString::npos) << message;
  EXPECT_EQ(e->FPropertyString, before);
}

TEST_F(FormEditPropertiesTest, AStoredTextTooLongIsNeitherAppliedNorStored) {
  TSingleForm label;
  label.FFieldID = seLabel;
  label.X = label.Y = 16;
  label.W = 160;
  label.H = 32;
  // The text is well formed, so its length, above the limit of 64000, is what keeps it from being
  // applied. The sample then has an empty caption, and OK stores the element without any text.
  label.FPropertyString = "object TLabel\r\n  Caption = '" + AnsiString(70000, 'x') + "'\r\nend\r\n";
  form.SetFormName("Long");
  form.SetPageName(0, "Main");
  form.SetData(1, label);
  Reopen();
  ASSERT_EQ(editor->Elements(0).size(), 1u);
  editor->SelectElement(editor->Elements(0)[0]);
  OpenProperties([](TFormChangeProperties& d) {
    auto* sample = dynamic_cast<TLabel*>(d.ZPropList1->CurrentObject());
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->Caption(), "");
  });
  Click(editor->BitOK);
  ASSERT_EQ(editor->ModalResult(), mrOk);
  ASSERT_EQ(form.DataCount(), 1u);
  EXPECT_TRUE(form.GetData(1).FPropertyString.empty());
}

TEST_F(FormEditPropertiesTest, TheSampleIsTheFieldsControlOrTheLinkHolder) {
  DragOnActivePage(*editor, 16, 16, 160, 32);
  ChooseField(*editor, "Name");
  OpenProperties([](TFormChangeProperties& d) {
    auto* sample = dynamic_cast<TControl*>(d.ZPropList1->CurrentObject());
    ASSERT_NE(sample, nullptr);
    // The sample has to be the control that shows the field's data, not the group box that stands
    // for the element on the page.
    EXPECT_EQ(dynamic_cast<TDataGroupBox*>(sample), nullptr);
    EXPECT_GE(d.ZPropList1->IndexOfProperty("Font"), 0);
  });
  DrawStatic("Link page");
  OpenProperties(
      [](TFormChangeProperties& d) {
        EXPECT_NE(dynamic_cast<TDummyControl*>(d.ZPropList1->CurrentObject()), nullptr);
        EXPECT_GE(d.ZPropList1->IndexOfProperty("URL"), 0);
      },
      true);
  // Without the engine a double click asks for nothing.
  editor->SetManager(nullptr);
  DblClick(editor->StretchHandle1, 10, 10);
  EXPECT_FALSE(editor->FTimerProperties->Enabled());
}

}  // namespace
