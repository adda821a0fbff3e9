/*
 * Checks that an OLE field gives back the bytes it was loaded with, and that its popup menu offers
 * and runs the right commands. Each case gets a new form with one field; commands go through a
 * right click and a pick by position, as a user would do it. Stored objects are made by putting a
 * twelve-byte header before the data, so that tests can compare the whole blob, the bare data and
 * the placeholder text. Hooks answer the save dialog and the message boxes, and must be set before
 * the command that opens them.
 */
#include "forms/ui/olefield.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "forms/ui/staticcontrols.h"
#include "platform/gui/application.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/forms.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/files.h"

using namespace gui_test;

namespace {

// Binary mode keeps line-end bytes as they are on Windows. A file that can't be opened gives an
// empty string, so callers have to check the size or the content.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The compound document made by LibreOffice, kept beside the model's tests.
std::string Document() {
  return ReadBytes(std::string(ZARN_TEST_DATA_DIR) + "/../../../tests/data/oleobject.doc");
}

// A stored blob: a header whose third word is the data's length, then the data.
std::string Blob(const std::string& data) {
  // The explicit length 8 is needed because the literal holds zero bytes; built from the pointer
  // alone, the string would end after the fifth byte.
  std::string blob("\x01\x02\x03\x04\x01\x00\x00\x00", 8);
  auto n = static_cast<uint32_t>(data.size());
  // Lowest byte first: 9216 is 0x2400 and is stored as 00 24 00 00.
  for (int i = 0; i < 4; ++i) blob += static_cast<char>((n >> (8 * i)) & 0xFF);
  return blob + data;
}

AnsiString ScreenshotName(const AnsiString& name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
}

class OleField : public testing::Test {
 protected:
  void SetUp() override {
    form = CreateForm<TForm>(Application);
    form->SetBounds(60, 60, 360, 260);
    field = Make();
  }
  // The execute hook is global and may refer to locals of the finished test, so it is cleared for
  // the next one.
  void TearDown() override {
    field->Popup()->ClosePopup();
    TCommonDialog::SetExecuteHook(nullptr);
    delete form;
  }
  TNOLEContainer* Make() {
    auto* f = new TNOLEContainer(form);
    f->SetParent(form);
    f->SetBounds(10, 10, 300, 180);
    return f;
  }
  // Opens the field's menu with a right click, as the user does; the items' enabled states.
  std::vector<bool> OpenMenu(TNOLEContainer* f) {
    // A menu left open by an earlier call is closed first. The new one stays open on return, which
    // Choose relies on to pick from it.
    f->Popup()->ClosePopup();
    Click(f, 20, 20, mbRight);
    std::vector<bool> enabled;
    // Separators are left out, so positions here differ from menu indexes: fourteen items with
    // three lines give eleven flags, and Paste, menu index 7, is flag 6.
    for (int32_t i = 0; i < f->Popup()->Items()->Count(); ++i)
      if (!f->MenuItem(i)->IsLine()) enabled.push_back(f->MenuItem(i)->Enabled());
    return enabled;
  }
  // The index counts separators, as MenuItem does: 0 is New, 2 Save As, 5 Cut and 7 Paste.
  void Choose(TNOLEContainer* f, int32_t index) {
    OpenMenu(f);
    PickMenuItem(f->MenuItem(index));
  }

  TForm* form = nullptr;
  TNOLEContainer* field = nullptr;
};

TEST_F(OleField, MenuHasItsFourteenItems) {
  const char* captions[] = {
      "&New",   "&Open...",          "Save &As...", "&Link to file...",  "-",     "Cu&t", "&Copy",
      "&Paste", "Paste &Special...", "-",           "Insert &Object...", "&Edit", "-",    "&Properties..."};
  EXPECT_EQ(field->Popup()->Name(), "OLE_Container");
  ASSERT_EQ(field->Popup()->Items()->Count(), 14);
  for (int32_t i = 0; i < 14; ++i) {
    EXPECT_EQ(field->MenuItem(i)->Caption(), captions[i]);
    // Separators use up a number too, so the tags run without gaps from 4760 to 4773.
    EXPECT_EQ(field->MenuItem(i)->Tag(), 4760 + i);
    EXPECT_EQ(field->MenuItem(i)->Name(), "OLE_Container" + std::to_string(i));
  }
  EXPECT_EQ(field->PopupMenu(), field->Popup());
}

TEST_F(OleField, ARealDocumentSurvivesShowingReadingBackAndSaving) {
  std::string doc = Document();
  // A missing document reads as empty and stops the test here, before it causes confusing failures
  // further down.
  ASSERT_EQ(doc.size(), 9216u);
  std::string blob = Blob(doc);
  ASSERT_TRUE(field->SetOleBlob(blob));
  form->Show();
  ProcessEvents();
  EXPECT_EQ(field->ObjectType(), "Microsoft Word-Dokument");
  // The size shown is that of the data alone, without the twelve header bytes.
  EXPECT_EQ(field->PlaceholderText(), "Microsoft Word-Dokument\r\nOLE object, 9216 bytes");
  EXPECT_TRUE(GrabToPng(form, ScreenshotName("forms_ole_placeholder.png")));
  EXPECT_EQ(field->OleBlob(), blob);

  AnsiString path = IncludeTrailingPathDelimiter(TempFolder()) + "zarn_ole_saved.doc";
  // Stands in for the user typing a name and accepting. The cast holds because Save As, chosen
  // below, is the command that runs it.
  TCommonDialog::SetExecuteHook([&](TCommonDialog* d) {
    static_cast<TSaveDialog*>(d)->SetFileName(path);
    return true;
  });
  Choose(field, 2);
  // The file gets the bare document without the blob's header, while the field still returns the
  // full blob afterwards.
  EXPECT_EQ(ReadBytes(path), doc);
  EXPECT_EQ(field->ObjectFileName(), path);
  std::remove(path.c_str());
  EXPECT_EQ(field->OleBlob(), blob);
}

TEST_F(OleField, ATruncatedCompoundFileShowsOnlyItsSize) {
  // The header is built for the 3000 bytes that are left, so the blob itself is valid; it is the
  // compound file inside that is cut short. The placeholder then has no type line.
  std::string part = Document().substr(0, 3000);
  ASSERT_TRUE(field->SetOleBlob(Blob(part)));
  form->Show();
  ProcessEvents();
  EXPECT_EQ(field->ObjectType(), "");
  EXPECT_EQ(field->PlaceholderText(), "OLE object, 3000 bytes");
  EXPECT_TRUE(GrabToPng(form, ScreenshotName("forms_ole_truncated.png")));
  EXPECT_EQ(field->OleBlob(), Blob(part));
}

TEST_F(OleField, ABlobShorterThanItsHeaderSaysIsRefused) {
  std::string blob = Blob("abcdef");
  // The header promises six bytes and five follow. The next blob, "short", can't even hold a
  // header.
  EXPECT_FALSE(field->SetOleBlob(blob.substr(0, blob.size() - 1)));
  EXPECT_FALSE(field->HasObject());
  EXPECT_FALSE(field->SetOleBlob("short"));
  // Bytes beyond the promised length are accepted but dropped, so reading back gives the blob
  // without "tail".
  EXPECT_TRUE(field->SetOleBlob(blob + "tail"));
  EXPECT_EQ(field->OleBlob(), blob);
  // An empty blob is a valid value that clears the field, unlike the refused ones above.
  EXPECT_TRUE(field->SetOleBlob(""));
  EXPECT_FALSE(field->HasObject());
}

// Enabled has one digit for each item that is not a separator, '1' for enabled. Name becomes part
// of the test's name, so it may hold only letters and digits.
struct MenuCase {
  const char* Name;
  bool Object, CanModify, ClipboardObject;
  // New, Open, Save As, Link, Cut, Copy, Paste, Paste Special, Insert Object, Edit, Properties.
  const char* Enabled;
};

class OleFieldMenu : public OleField, public testing::WithParamInterface<MenuCase> {};

TEST_P(OleFieldMenu, EnablesWhatCanRunHere) {
  const MenuCase& c = GetParam();
  // The clipboard outlives a case, so an object left by another test would otherwise enable Paste.
  Clipboard()->Clear();
  if (c.ClipboardObject) Clipboard()->SetAsBytes(CF_ZARNOLEOBJECT(), Blob("x"));
  if (c.Object) field->SetOleBlob(Blob("data"));
  field->SetCanModify(c.CanModify);
  form->Show();
  std::string enabled;
  for (bool e : OpenMenu(field)) enabled += e ? '1' : '0';
  EXPECT_EQ(enabled, c.Enabled);
}

// With an object, "10101100000" means New, Save As, Cut and Copy. Read-only leaves Save As and
// Copy, and Paste stays off even with an object on the clipboard.
INSTANTIATE_TEST_SUITE_P(Cases, OleFieldMenu,
                         testing::Values(MenuCase{"Empty", false, true, false, "00000000000"},
                                         MenuCase{"EmptyWithObjectOnClipboard", false, true, true,
                                                  "00000010000"},
                                         MenuCase{"Object", true, true, false, "10101100000"},
                                         MenuCase{"ReadOnlyObject", true, false, true, "00100100000"}),
                         [](const testing::TestParamInfo<MenuCase>& p) { return std::string(p.param.Name); });

TEST_F(OleField, CutPasteAndNewMoveTheObjectInsideTheProgram) {
  std::string blob = Blob(Document());
  field->SetOleBlob(blob);
  TNOLEContainer* other = Make();
  // Make gives both fields the same bounds; moved right, the second no longer covers the point
  // where the first is clicked.
  other->SetLeft(200);
  int changes = 0;
  field->OnChange = [&](TObject*) { ++changes; };
  form->Show();
  Choose(field, 5);  // Cut
  EXPECT_FALSE(field->HasObject());
  EXPECT_EQ(changes, 1);
  Choose(other, 7);  // Paste
  EXPECT_EQ(other->OleBlob(), blob);
  EXPECT_EQ(other->ObjectType(), "Microsoft Word-Dokument");
  // Pasting over an object asks first; Cancel keeps it.
  other->SetOleBlob(Blob("mine"));
  AnsiString asked;
  // The answer is queued first because the box opens while the menu command runs.
  AnswerNextMessageBox(mrCancel, &asked);
  Choose(other, 7);
  EXPECT_EQ(asked, "Replace existing object?");
  EXPECT_EQ(other->OleBlob(), Blob("mine"));
  // New removes the object once confirmed.
  AnswerNextMessageBox(mrCancel, &asked);
  Choose(other, 0);
  EXPECT_EQ(asked, "Delete existing object?");
  EXPECT_TRUE(other->HasObject());
  AnswerNextMessageBox(mrOk);
  Choose(other, 0);
  EXPECT_FALSE(other->HasObject());
}

TEST_F(OleField, AMenuOfAnotherNameIsReported) {
  // The command handler goes by the menu's name, and the field's own is "OLE_Container".
  TPopupMenu other(nullptr);
  other.SetName("Other");
  AnsiString text;
  AnswerNextMessageBox(mrOk, &text);
  field->OleCommand(&other);
  EXPECT_EQ(text, "Unknown popup menu. Please, contact with supplier.");
}

TEST_F(OleField, TheStaticElementShowsTheSamePlaceholder) {
  auto* element = new TPropOLEContainer(form);
  element->SetParent(form);
  element->SetBounds(10, 10, 300, 180);
  element->SetOLEStream(Blob(Document()));
  EXPECT_EQ(element->ObjectData(), Document());
  EXPECT_EQ(OlePlaceholderText(element->ObjectData()), "Microsoft Word-Dokument\r\nOLE object, 9216 bytes");
  // Bytes without a fitting header are taken as the object's data themselves.
  element->SetOLEStream("raw bytes");
  EXPECT_EQ(OlePlaceholderText(element->ObjectData()), "OLE object, 9 bytes");
  // The field fills the same rectangle as the element and would overlap it on the form.
  field->SetVisible(false);
  form->Show();
  ProcessEvents();
  EXPECT_TRUE(element->IsLoaded());
}

}  // namespace
