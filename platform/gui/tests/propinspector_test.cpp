/*
 * Tests how property values are shown and edited as text, and how the inspector lists an object's
 * properties. An editor is found from a published property's type name, then reads and writes the
 * property on a live TEdit. The class and editor registrations in SetUp have to come before any
 * lookup. The table covers typed text, while separate tests cover the dialog, the stepping through
 * values and the list.
 */
#include "platform/gui/propinspector.h"

#include <gtest/gtest.h>

#include "platform/gui/application.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"

namespace {

// For a refused text Shown is not looked at and stays empty; the value from before the attempt is
// expected instead.
struct EditCase {
  const char* Name;
  const char* Property;
  const char* Text;
  bool Accepted;
  const char* Shown;  // the value shown afterwards
};

class PropertyEditors : public testing::TestWithParam<EditCase> {
 protected:
  void SetUp() override {
    RegisterPlatformPublishedClasses();
    RegisterStandardPropertyEditors();
    form = CreateForm<TForm>(Application);
    edit = new TEdit(form);
    edit->SetParent(form);
  }
  // The edit is owned by the form and goes with it.
  void TearDown() override { delete form; }

  TForm* form = nullptr;
  TEdit* edit = nullptr;
};

TEST_P(PropertyEditors, TypedTextSetsTheValueOrNothing) {
  const EditCase& c = GetParam();
  const TPublishedProperty* p = PublishedClassOf(edit)->FindProperty(c.Property);
  ASSERT_NE(p, nullptr);
  const TPropertyEditor* editor = FindPropertyEditor(p->TypeName);
  ASSERT_NE(editor, nullptr) << p->TypeName;
  // Kept so that a refused text can be shown to have left the value alone.
  AnsiString before = editor->GetValue(edit, *p);
  EXPECT_EQ(editor->SetValue(edit, *p, c.Text), c.Accepted);
  // Reading back through the editor also checks the normal form: " 12 " is shown as "12", and
  // "[akLeft, akBottom]" without its space.
  EXPECT_EQ(editor->GetValue(edit, *p), c.Accepted ? AnsiString(c.Shown) : before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PropertyEditors,
    testing::Values(EditCase{"Text", "Text", "abc def", true, "abc def"},
                    EditCase{"Integer", "MaxLength", " 12 ", true, "12"},
                    EditCase{"IntegerNotANumber", "MaxLength", "1x", false, ""},
                    EditCase{"IntegerOutOfRange", "MaxLength", "-3", false, ""},
                    EditCase{"BooleanAnyCase", "ReadOnly", "true", true, "True"},
                    EditCase{"EnumUnknown", "DragMode", "dmSideways", false, ""},
                    EditCase{"Enum", "DragMode", "dmAutomatic", true, "dmAutomatic"},
                    EditCase{"SetMembers", "Anchors", "[akLeft, akBottom]", true, "[akLeft,akBottom]"},
                    EditCase{"SetEmpty", "Anchors", "[]", true, "[]"},
                    EditCase{"SetUnknownMember", "Anchors", "[akLeft,akMiddle]", false, ""},
                    EditCase{"ColourName", "Color", "clRed", true, "clRed"},
                    EditCase{"ColourHex", "Color", "$00123456", true, "$00123456"},
                    EditCase{"ColourUnknown", "Color", "clSunset", false, ""},
                    EditCase{"Cursor", "Cursor", "crHandPoint", true, "crHandPoint"}),
    [](const testing::TestParamInfo<EditCase>& p) { return std::string(p.param.Name); });

TEST_F(PropertyEditors, FontsChangeInTheFontDialogAndEnumerationsStepOnDoubleClick) {
  const TPublishedClass* cls = PublishedClassOf(edit);
  const TPublishedProperty* font = cls->FindProperty("Font");
  const TPropertyEditor* fontEditor = FindPropertyEditor(font->TypeName);
  ASSERT_NE(fontEditor, nullptr);
  // A font can't be typed as text, so the dialog is the one way to change it here.
  EXPECT_FALSE(fontEditor->CanType());
  EXPECT_EQ(fontEditor->GetValue(edit, *font), "(TFont)");
  // Plays the user who picks a font and accepts.
  TCommonDialog::SetExecuteHook([](TCommonDialog* d) {
    static_cast<TFontDialog*>(d)->Font()->SetName("Courier New");
    return true;
  });
  EXPECT_TRUE(fontEditor->Edit(edit, *font));
  EXPECT_EQ(edit->Font()->Name(), "Courier New");
  // A cancelled dialog must make Edit report that nothing was changed.
  TCommonDialog::SetExecuteHook([](TCommonDialog*) { return false; });
  EXPECT_FALSE(fontEditor->Edit(edit, *font));
  // The hook is static and would stay in force for later tests.
  TCommonDialog::SetExecuteHook(nullptr);

  const TPublishedProperty* dragMode = cls->FindProperty("DragMode");
  const TPropertyEditor* enumEditor = FindPropertyEditor(dragMode->TypeName);
  EXPECT_EQ(enumEditor->GetValues(*dragMode), (std::vector<AnsiString>{"dmManual", "dmAutomatic"}));
  // Each Edit steps to the next value and wraps after the last: dmManual, dmAutomatic, then
  // dmManual again.
  EXPECT_TRUE(enumEditor->Edit(edit, *dragMode));
  EXPECT_EQ(enumEditor->GetValue(edit, *dragMode), "dmAutomatic");
  EXPECT_TRUE(enumEditor->Edit(edit, *dragMode));
  EXPECT_EQ(enumEditor->GetValue(edit, *dragMode), "dmManual");
}

TEST_F(PropertyEditors, InspectorListsTheObjectsPropertiesInOrder) {
  // A local object, so it is destroyed before TearDown deletes the form that owns it.
  TZPropList list(form);
  list.SetParent(form);
  list.SetCurrentObject(edit);
  const auto& all = PublishedClassOf(edit)->Properties();
  // Fatal on a mismatch, as the loop uses the list's count to index the class's properties.
  ASSERT_EQ(list.PropertyCount(), static_cast<int32_t>(all.size()));
  for (int32_t i = 0; i < list.PropertyCount(); ++i)
    EXPECT_EQ(list.PropertyName(i), all[static_cast<size_t>(i)]->Name);
  // The hidden name is in lower case and still matches "Text": the comparison ignores case.
  list.HiddenNames()->Add("text");
  EXPECT_EQ(list.PropertyCount(), static_cast<int32_t>(all.size()) - 1);
  EXPECT_EQ(list.IndexOfProperty("Text"), -1);
  list.SetCurrentObject(nullptr);
  // Without an object the list is empty rather than left with the last one's entries.
  EXPECT_EQ(list.PropertyCount(), 0);
}

}  // namespace
