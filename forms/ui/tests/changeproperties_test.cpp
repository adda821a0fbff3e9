/*
 * Drives the property dialog over newly made controls and checks which names its list hides, how
 * typed and picked values reach the control, and that the control outlives the dialog. The fixture
 * registers the published classes, then makes a form that owns every control a test creates; the
 * dialogs are separate objects held by each test. One test edits from inside the modal loop,
 * through a callback installed before ShowModal, while the others work on the list directly.
 */
#include "forms/ui/changeproperties.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "forms/proplist.h"
#include "forms/ui/fieldcontrols.h"
#include "forms/ui/propertystrings.h"
#include "forms/ui/staticcontrols.h"
#include "platform/gui/application.h"
#include "platform/gui/keys.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/files.h"

using namespace gui_test;

namespace {

AnsiString ScreenshotName(const AnsiString& name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
}

// Only the looked-up name is upper-cased, so a table entry has to be written in capitals to match:
// "Left" finds "LEFT" but would miss an entry spelled "Left".
template <size_t N>
bool Listed(const std::array<const char*, N>& names, const AnsiString& name) {
  for (const char* n : names)
    if (AnsiUpperCase(name) == n) return true;
  return false;
}

class ChangeProperties : public testing::Test {
 protected:
  void SetUp() override {
    RegisterFormsPublishedClasses();
    RegisterFieldPublishedClasses();
    form = CreateForm<TForm>(Application);
  }
  // Deleting the form frees the controls too, because Make passes it as their owner. The dialogs
  // are already gone by then, being locals of the test body.
  void TearDown() override { delete form; }

  template <class C>
  C* Make() {
    auto* c = new C(form);
    c->SetParent(form);
    c->SetBounds(10, 20, 120, 40);
    return c;
  }
  // Each call makes a fresh set of controls. A braced list is evaluated left to right, so element
  // 0 is the TButton, which the end of the first test relies on for its Caption.
  std::vector<TControl*> Controls() {
    return {Make<TButton>(),         Make<TLabel>(),
            Make<TNEdit>(),          Make<TNMemo>(),
            Make<TNCheckBox>(),      Make<TNImage>(),
            Make<TNDateEdit>(),      Make<TLinkButton>(),
            Make<TPropStringGrid>(), Make<TPropOLEContainer>(),
            Make<TTextCustom>()};
  }

  TForm* form = nullptr;
};

TEST_F(ChangeProperties, InspectorNeverShowsTheHiddenNames) {
  std::unique_ptr<TFormChangeProperties> filtered(TFormChangeProperties::CreateFiltered(Application));
  std::unique_ptr<TFormChangeProperties> zarn(TFormChangeProperties::CreateFilteredZARN(Application));
  for (TControl* control : Controls()) {
    const TPublishedClass* cls = PublishedClassOf(control);
    ASSERT_NE(cls, nullptr);
    for (auto* dialog : {filtered.get(), zarn.get()}) {
      TZPropList* list = dialog->ZPropList1;
      list->SetCurrentObject(control);
      ASSERT_GT(list->PropertyCount(), 0) << cls->Name();
      for (int32_t i = 0; i < list->PropertyCount(); ++i) {
        // Each dialog is held to its own table: the filtered one to LayoutPropertyNames, the ZARN
        // one to HiddenInspectorPropertyNames. The pointer comparison makes the check pass at once
        // for the other dialog.
        EXPECT_FALSE(Listed(LayoutPropertyNames, list->PropertyName(i)) && dialog == filtered.get())
            << cls->Name() << " " << list->PropertyName(i);
        EXPECT_FALSE(Listed(HiddenInspectorPropertyNames, list->PropertyName(i)) && dialog == zarn.get())
            << cls->Name() << " " << list->PropertyName(i);
      }
      // The class has them, in its own letter case; the inspector hides them all the same.
      EXPECT_NE(cls->FindProperty("Left"), nullptr);
      EXPECT_EQ(list->IndexOfProperty("Left"), -1);
      EXPECT_EQ(list->IndexOfProperty("Name"), -1);
    }
    // Align tells the two filters apart: the filtered dialog hides it, the ZARN dialog shows it
    // wherever the class publishes it.
    EXPECT_EQ(filtered->ZPropList1->IndexOfProperty("Align"), -1);
    if (cls->FindProperty("Align")) {
      EXPECT_GE(zarn->ZPropList1->IndexOfProperty("Align"), 0) << cls->Name();
    }
  }
  // Hidden names are compared without regard to case, however they are given.
  auto* list = filtered->ZPropList1;
  list->SetCurrentObject(Controls()[0]);
  ASSERT_GE(list->IndexOfProperty("Caption"), 0);
  // The name is added while the button is already the current object, so the list has to drop the
  // row without SetCurrentObject being called again.
  list->HiddenNames()->Add("cAPTION");
  EXPECT_EQ(list->IndexOfProperty("Caption"), -1);
}

TEST_F(ChangeProperties, EditingTheCaptionMarksTheDialogModifiedAndLandsInThePropertyText) {
  auto* button = Make<TButton>();
  button->SetCaption("Old");
  std::unique_ptr<TFormChangeProperties> dialog(TFormChangeProperties::CreateFilteredZARN(Application));
  dialog->ZPropList1->SetCurrentObject(button);
  EXPECT_FALSE(dialog->ZPropList1->Modified());
  // This has to be installed before ShowModal, which does not return until the dialog closes; the
  // mrOk set at the end of the callback is what closes it.
  OnNextModal([](TForm* shown) {
    auto* d = static_cast<TFormChangeProperties*>(shown);
    TZPropList* list = d->ZPropList1;
    int32_t row = list->IndexOfProperty("Caption");
    ASSERT_GE(row, 0);
    // Column 1 holds the values and column 0 the names, so the click lands in the middle of the
    // value cell.
    TRect cell = list->CellRect(1, row);
    Click(list, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
    TypeText(list, "S");  // typing on the value starts its editor, which takes the rest
    TypeText(list, "pectra");
    PressKey(list, VK_RETURN);
    ProcessEvents();
    EXPECT_TRUE(GrabToPng(d, ScreenshotName("forms_change_properties.png")));
    d->SetModalResult(mrOk);
  });
  dialog->ShowModal();
  EXPECT_TRUE(dialog->ZPropList1->Modified());
  EXPECT_EQ(button->Caption(), "Spectra");
  AnsiString text = ControlToPropertyString(button);
  RemoveLayoutProperties(text);
  EXPECT_NE(text.find("  Caption = 'Spectra'\r\n"), AnsiString::npos) << text;
  for (const char* name : LayoutPropertyNames) {
    // The newline and two spaces tie the name to the start of a property line, so the tail of a
    // longer name cannot match. The text is upper-cased because the table's names are in capitals.
    AnsiString line = "\n  " + AnsiString(name) + " =";
    EXPECT_EQ(AnsiUpperCase(text).find(line), AnsiString::npos) << name << "\n" << text;
  }
  // Closing the dialog lets go of the control.
  dialog.reset();
  EXPECT_EQ(button->Caption(), "Spectra");
}

TEST_F(ChangeProperties, ReadOnlyAndPickedValues) {
  auto* check = Make<TNCheckBox>();
  auto* grid = Make<TPropStringGrid>();
  std::unique_ptr<TFormChangeProperties> dialog(TFormChangeProperties::CreateFiltered(Application));
  TZPropList* list = dialog->ZPropList1;
  // Shown without a modal loop, so the test body itself can send the mouse and key input.
  dialog->Show();
  list->SetCurrentObject(check);
  // A double click on an enumeration picks its next value.
  int32_t row = list->IndexOfProperty("State");
  ASSERT_GE(row, 0);
  TRect cell = list->CellRect(1, row);
  DblClick(list, cell.Left + 5, (cell.Top + cell.Bottom) / 2);
  // A new check box is unchecked, so one step through the values of State is visible as Checked.
  EXPECT_TRUE(check->Checked());
  EXPECT_TRUE(list->Modified());
  // A string list without an editor shows its text form and cannot be typed into.
  list->SetModified(false);
  list->SetCurrentObject(grid);
  row = list->IndexOfProperty("DelimitedLines");
  ASSERT_GE(row, 0);
  EXPECT_EQ(list->Cells(1, row), "(TStrings)");
  cell = list->CellRect(1, row);
  Click(list, cell.Left + 5, (cell.Top + cell.Bottom) / 2);
  TypeText(list, "x");
  EXPECT_FALSE(list->EditorMode());
  EXPECT_FALSE(list->Modified());
}

}  // namespace
