// The picture, string-list and OLE editors, opened by a double click on the value in the
// inspector and driven through their buttons as a user does. Screenshots go to
// $ZARN_SCREENSHOT_DIR (default: the temp folder).
#include "printing/ui/dialogpropeditors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "core/tests/scratchfolder.h"
#include "platform/graphics/pictures.h"
#include "platform/gui/application.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/forms.h"
#include "platform/gui/propinspector.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/files.h"
#include "printing/pictureobject.h"
#include "printing/structureobject.h"
#include "printing/textlabelobject.h"
#include "printing/ui/graphicobjectprops.h"
#include "printing/ui/oleedit.h"
#include "printing/ui/pictureedit.h"
#include "printing/ui/printpropeditors.h"
#include "printing/ui/stringsedit.h"

namespace {

using namespace gui_test;
using published::As;

// An object holding an OLE object's stored bytes, published as form items publish them: the
// length (32 bits) followed by the bytes.
class TOleHolder : public TObject {
 public:
  AnsiString Bytes;
};

// Publishes the holder's bytes to the inspector. The static's initialiser runs on the first call
// alone, so the SetUp of each test may call this without registering the class twice.
void RegisterOleHolder() {
  static const bool done = [] {
    TPublishedProperty p;
    p.Name = "OLEStreamProp";
    p.TypeName = "TOLEStream";
    p.Get = [](TObject* o) {
      const AnsiString& bytes = As<TOleHolder>(o)->Bytes;
      const auto n = static_cast<uint32_t>(bytes.size());
      AnsiString data;
      // Writes the length with its lowest byte first: 9 stored bytes become 09 00 00 00 followed
      // by the bytes, 13 in all.
      for (int i = 0; i < 4; ++i) data += static_cast<char>((n >> (8 * i)) & 0xFF);
      return TTextValue::Binary(data + bytes);
    };
    p.Set = [](TObject* o, const TTextValue& v) {
      // Drops the length without comparing it with the data, so a value must hold at least those
      // four bytes.
      As<TOleHolder>(o)->Bytes = v.Str.substr(4);
      return true;
    };
    RegisterPublishedClass(std::make_unique<TPublishedClass>(
        "TOleHolder", nullptr, published::InstanceOf<TOleHolder>(),
        [] { return std::make_unique<TOleHolder>(); }, std::vector<TPublishedProperty>{p}));
    return true;
  }();
  (void)done;
}

// Gives the full path for a screenshot, in the folder named by the environment variable or else in
// the temp folder.
AnsiString ScreenshotName(const AnsiString& name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
}

// A small picture: a blue field with a red disc.
void Paint(TCanvas* canvas) {
  canvas->Brush()->SetColor(clBlue);
  canvas->FillRect(Rect(0, 0, 48, 32));
  canvas->Brush()->SetColor(clRed);
  canvas->Ellipse(8, 4, 40, 28);
}

std::unique_ptr<TBitmap> PaintedBitmap() {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(48, 32);
  Paint(bitmap->Canvas());
  return bitmap;
}

// Shared steps of the editor tests: Inspect shows an object's properties, ChooseFile prepares the
// answer of the next file dialog, and EditInDialog opens a property's editor and drives it.
// ChooseFile has to come before the click on Load, which runs the file dialog at once.
class DialogEditors : public testing::Test {
 protected:
  void SetUp() override {
    RegisterGraphicObjectPublishedClasses();
    RegisterPrintPropertyEditors();
    RegisterOleHolder();
  }
  void TearDown() override {
    // The hook is shared by all common dialogs, so it is removed here to keep this test's answer
    // out of the next one.
    TCommonDialog::SetExecuteHook(nullptr);
    delete form;
  }

  // An inspector on the object, in a shown form.
  TZPropList* Inspect(TObject* object) {
    // A second call replaces the earlier form. The list belongs to the form, so the returned
    // pointer is good until the next Inspect or TearDown.
    delete form;
    form = CreateForm<TForm>(Application);
    form->SetCaption("Properties");
    form->SetClientWidth(300);
    form->SetClientHeight(420);
    auto* list = new TZPropList(form);
    list->SetParent(form);
    list->SetAlign(alClient);
    list->SetCurrentObject(object);
    form->Show();
    return list;
  }
  // Double-clicks the value of a property; the dialog it opens is handed to the function.
  template <class TDialog>
  static void EditInDialog(TZPropList* list, const char* name, std::function<void(TDialog*)> drive) {
    // A failed ASSERT leaves just this function, not the test that called it; the checks after the
    // call still run.
    const int32_t row = list->IndexOfProperty(name);
    ASSERT_GE(row, 0) << name;
    bool shown = false;
    // Has to be set before the double click, which does not return until the modal dialog has
    // closed. Capturing by reference works for the same reason: the function runs while this call
    // is still active.
    OnNextModal([&](TForm* f) {
      shown = true;
      auto* dialog = dynamic_cast<TDialog*>(f);
      ASSERT_NE(dialog, nullptr) << f->Caption();
      drive(dialog);
      // Ends the dialog as cancelled if the driving function pressed no closing button; otherwise
      // the modal loop would go on waiting.
      if (dialog->ModalResult() == mrNone) dialog->SetModalResult(mrCancel);
    });
    const TRect cell = list->CellRect(1, row);
    DblClick(list, cell.Left + 5, (cell.Top + cell.Bottom) / 2);
    // Catches the case where no dialog opened and the expectations inside the function were
    // therefore never run.
    EXPECT_TRUE(shown);
  }
  // The next open dialog chooses the file; its filter and options go to *filter and *options.
  static void ChooseFile(const AnsiString& fileName, AnsiString* filter = nullptr,
                         TOpenOptions* options = nullptr) {
    // The file name is copied into the hook, but filter and options are the caller's variables and
    // must live as long as the hook may be called. Returning true stands for the user's OK.
    TCommonDialog::SetExecuteHook([=](TCommonDialog* d) {
      auto* open = static_cast<TOpenDialog*>(d);
      if (filter) *filter = open->Filter();
      if (options) *options = open->Options();
      open->SetFileName(fileName);
      return true;
    });
  }
  // Cancel 4 pixels from the right edge, OK 8 pixels left of it.
  static void ExpectOKCancelPlaced(const TForm* dialog, const TButton* ok, const TButton* cancel) {
    EXPECT_EQ(cancel->Left() + cancel->Width(), dialog->ClientWidth() - 4);
    EXPECT_EQ(ok->Left() + ok->Width(), cancel->Left() - 8);
  }

  ScratchFolder folder;
  TForm* form = nullptr;
};

// One picture format: Write creates a file of that format, and IsKind tells whether the loaded
// graphic has the class expected for it.
struct PictureCase {
  const char* Name;
  const char* FileName;
  std::function<void(const AnsiString&)> Write;
  std::function<bool(const TGraphic*)> IsKind;
};

// A null graphic is of no kind, since the cast of a null pointer gives null; an empty picture
// therefore fails the check.
template <class T>
std::function<bool(const TGraphic*)> Kind() {
  return [](const TGraphic* g) { return dynamic_cast<const T*>(g) != nullptr; };
}

template <class T>
std::function<void(const AnsiString&)> WriteRaster() {
  return [](const AnsiString& fileName) {
    // Assigning the painted bitmap converts it to T, so the file is written in T's own format.
    T image;
    image.Assign(*PaintedBitmap());
    image.SaveToFile(fileName);
  };
}

class PictureFiles : public DialogEditors, public testing::WithParamInterface<PictureCase> {};

// Follows a picture from the file through the dialog to the object. The class is checked twice, in
// the dialog after Load and in the object after OK, so a failure shows which of the two steps lost
// it.
TEST_P(PictureFiles, TheLoadedPictureBecomesTheObjectsPictureOnOK) {
  const PictureCase& c = GetParam();
  const AnsiString fileName = folder.Name(c.FileName);
  c.Write(fileName);
  TPictureGraphicObject object;
  TZPropList* list = Inspect(&object);
  EXPECT_EQ(list->Cells(1, list->IndexOfProperty("Picture")), "<Picture>");
  AnsiString filter;
  ChooseFile(fileName, &filter);
  EditInDialog<TFormPictureEdit>(list, "Picture", [&](TFormPictureEdit* d) {
    // The object starts without a picture, so whatever is found after Load came from the file.
    EXPECT_EQ(d->Image->Picture()->Graphic(), nullptr);
    Click(d->ButtonLoad);
    EXPECT_TRUE(c.IsKind(d->Image->Picture()->Graphic()));
    Click(d->ButtonOK);
  });
  EXPECT_EQ(filter, TFormPictureEdit::Filter);
  EXPECT_TRUE(c.IsKind(object.Picture()->Graphic()));
  EXPECT_GT(object.Picture()->Width(), 0);
  EXPECT_TRUE(list->Modified());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PictureFiles,
    testing::Values(PictureCase{"PNG", "disc.png", WriteRaster<TPngImage>(), Kind<TPngImage>()},
                    PictureCase{"JPEG", "disc.jpg", WriteRaster<TJPEGImage>(), Kind<TJPEGImage>()},
                    PictureCase{"BMP", "disc.bmp",
                                [](const AnsiString& f) { PaintedBitmap()->SaveToFile(f); }, Kind<TBitmap>()},
                    PictureCase{"EMF", "disc.emf",
                                [](const AnsiString& f) {
                                  TMetafile metafile;
                                  {
                                    // The drawing reaches the metafile when its canvas is
                                    // destroyed, hence the inner block: without it the file would
                                    // be saved before the drawing was in it.
                                    TMetafileCanvas canvas(&metafile, nullptr);
                                    Paint(&canvas);
                                  }
                                  metafile.SaveToFile(f);
                                },
                                Kind<TMetafile>()}),
    [](const testing::TestParamInfo<PictureCase>& p) { return std::string(p.param.Name); });

// The object starts with a PNG, so a failed load that emptied or replaced the dialog's picture
// would be noticed. Clearing and pressing OK must then empty the object's picture too.
TEST_F(DialogEditors, PictureEditorKeepsItsPictureWhenAFileCannotBeReadAndClears) {
  TPictureGraphicObject object;
  TPngImage png;
  png.Assign(*PaintedBitmap());
  object.Picture()->SetGraphic(&png);
  TZPropList* list = Inspect(&object);
  // Two ways to fail: this extension is not known at all, while the next file has a known
  // extension but contents that are no picture. Each must give its own message.
  const AnsiString pcx = folder.Write("old.pcx", "\x0A\x05\x01\x08");
  const AnsiString broken = folder.Write("broken.png", "not a picture");
  EditInDialog<TFormPictureEdit>(list, "Picture", [&](TFormPictureEdit* d) {
    EXPECT_EQ(d->Caption(), "Picture editor");
    EXPECT_EQ(d->ClientWidth(), 402);
    EXPECT_EQ(d->ClientHeight(), 268);
    EXPECT_EQ(d->Image->Width(), 385);
    EXPECT_EQ(d->Image->Height(), 217);
    ASSERT_NE(dynamic_cast<TPngImage*>(d->Image->Picture()->Graphic()), nullptr);
    EXPECT_TRUE(GrabToPng(d, ScreenshotName("printing_picture_editor.png")));
    for (auto [fileName, error] : {std::pair{pcx, "Unknown picture file extension (.pcx)."},
                                   std::pair{broken, "Picture data are not valid."}}) {
      AnsiString message;
      // The answer is prepared before the click, because the message box is modal and would hold
      // up the test.
      AnswerNextMessageBox(mrOk, &message);
      ChooseFile(fileName);
      Click(d->ButtonLoad);
      EXPECT_EQ(message, error);
      EXPECT_NE(dynamic_cast<TPngImage*>(d->Image->Picture()->Graphic()), nullptr) << fileName;
    }
    Click(d->ButtonClear);
    EXPECT_EQ(d->Image->Picture()->Graphic(), nullptr);
    Click(d->ButtonOK);
  });
  EXPECT_EQ(object.Picture()->Graphic(), nullptr);
  EXPECT_TRUE(list->Modified());
}

// The label already holds a line, which shows both that the dialog starts with the property's text
// and that loading a file replaces it.
TEST_F(DialogEditors, StringListEditorLoadsATextFileAndOKTakesTheLines) {
  TTextLabelGraphicObject object;
  object.Text()->Add("old line");
  TZPropList* list = Inspect(&object);
  EXPECT_EQ(list->Cells(1, list->IndexOfProperty("Text")), "<Text>");
  // Three lines, each with a line end; the last line end must not add an empty fourth.
  const AnsiString fileName = folder.Write("lines.txt", "Sodium chloride\r\nNaCl\r\n58.44 g/mol\r\n");
  AnsiString filter;
  TOpenOptions options = 0;
  ChooseFile(fileName, &filter, &options);
  EditInDialog<TFormStringsEdit>(list, "Text", [&](TFormStringsEdit* d) {
    EXPECT_EQ(d->Caption(), "String list editor");
    EXPECT_EQ(d->ClientWidth(), 336);
    EXPECT_EQ(d->ClientHeight(), 239);
    EXPECT_EQ(d->Panel->Height(), 41);
    ExpectOKCancelPlaced(d, d->ButtonOK, d->ButtonCancel);
    EXPECT_EQ(d->Memo->Lines().Text(), "old line\r\n");
    Click(d->ButtonLoad);
    EXPECT_TRUE(GrabToPng(d, ScreenshotName("printing_string_list_editor.png")));
    Click(d->ButtonOK);
  });
  EXPECT_EQ(filter, "Text files (*.txt)|*.txt|All files (*.*)|*.*");
  EXPECT_TRUE(options & ofFileMustExist);
  EXPECT_TRUE(options & ofHideReadOnly);
  // Appending to the old line instead of replacing it would give 4.
  ASSERT_EQ(object.Text()->Count(), 3);
  EXPECT_EQ(object.Text()->Strings(0), "Sodium chloride");
  EXPECT_EQ(object.Text()->Strings(2), "58.44 g/mol");
  EXPECT_TRUE(list->Modified());
}

// OK without a change must hand back the same bytes and leave the inspector unmodified.
TEST_F(DialogEditors, OLEEditorKeepsTheStoredBytesAndFollowsItsSize) {
  TOleHolder holder;
  // The length is given because the fifth byte is zero: without it the string would end after four
  // bytes. Six escaped bytes and three letters make 9.
  holder.Bytes = AnsiString("\xD0\xCF\x11\xE0\x00\x01ole", 9);
  TZPropList* list = Inspect(&holder);
  EXPECT_EQ(list->Cells(1, 0), "<Data>");
  EditInDialog<TFormOLEEdit>(list, "OLEStreamProp", [&](TFormOLEEdit* d) {
    EXPECT_EQ(d->Caption(), "OLE object editor");
    EXPECT_EQ(d->ClientWidth(), 481);
    EXPECT_EQ(d->ClientHeight(), 269);
    EXPECT_EQ(d->Panel->Height(), 37);
    // The size shown is that of the object's own bytes, without the four bytes of length published
    // before them.
    EXPECT_NE(d->LabelObject->Caption().find("9 bytes"), AnsiString::npos) << d->LabelObject->Caption();
    ExpectOKCancelPlaced(d, d->ButtonOK, d->ButtonCancel);
    EXPECT_TRUE(GrabToPng(d, ScreenshotName("printing_ole_object_editor.png")));
    // Widening the dialog must move the buttons along with its right edge. The events are
    // processed first so that the resize has taken effect before they are measured.
    d->SetClientWidth(600);
    ProcessEvents();
    ExpectOKCancelPlaced(d, d->ButtonOK, d->ButtonCancel);
    Click(d->ButtonOK);
  });
  EXPECT_EQ(holder.Bytes, AnsiString("\xD0\xCF\x11\xE0\x00\x01ole", 9));
  EXPECT_FALSE(list->Modified());
}

// Cancel after a change in each dialog: the property keeps its value and nothing is modified.
struct CancelCase {
  // One editor to cancel: Make returns a new object that the test takes over, Change acts on the
  // open dialog, and Value gives the property as a string to compare before and after.
  const char* Name;
  std::function<TObject*()> Make;
  const char* Property;
  std::function<void(TForm*)> Change;
  std::function<AnsiString(TObject*)> Value;
};

class CancelledDialogs : public DialogEditors, public testing::WithParamInterface<CancelCase> {};

// Edits in the dialog must stay in the dialog until OK. The value is taken before the inspector is
// created, so a change made by merely showing the object would be caught as well.
TEST_P(CancelledDialogs, LeaveThePropertyUnchangedAndNotModified) {
  const CancelCase& c = GetParam();
  std::unique_ptr<TObject> object(c.Make());
  const AnsiString before = c.Value(object.get());
  TZPropList* list = Inspect(object.get());
  // Asks for a plain TForm so that one test fits all the editors; the Change functions cast it to
  // the class they need.
  EditInDialog<TForm>(list, c.Property, [&](TForm* d) {
    c.Change(d);
    ClickModalButton(d, mrCancel);
  });
  EXPECT_EQ(c.Value(object.get()), before);
  EXPECT_FALSE(list->Modified());
}

INSTANTIATE_TEST_SUITE_P(
    Editors, CancelledDialogs,
    testing::Values(
        CancelCase{"Picture",
                   [] {
                     auto* o = new TPictureGraphicObject;
                     // The object needs a picture to begin with, or pressing Clear would change
                     // nothing and the test would prove little. The bitmap's saved bytes serve as
                     // the value to compare.
                     o->Picture()->Bitmap()->Assign(*PaintedBitmap());
                     return o;
                   },
                   "Picture", [](TForm* d) { Click(static_cast<TFormPictureEdit*>(d)->ButtonClear); },
                   [](TObject* o) {
                     return AnsiString(As<TPictureGraphicObject>(o)->Picture()->Bitmap()->SaveToBytes());
                   }},
        CancelCase{"StringList",
                   [] {
                     auto* o = new TTextLabelGraphicObject;
                     o->Text()->Add("kept");
                     return o;
                   },
                   "Text",
                   [](TForm* d) {
                     auto* memo = static_cast<TFormStringsEdit*>(d)->Memo;
                     // The memo takes the focus first, as it would when a user clicks into it to
                     // type.
                     memo->SetFocus();
                     TypeText(memo, "typed");
                   },
                   [](TObject* o) { return As<TTextLabelGraphicObject>(o)->Text()->Text(); }},
        CancelCase{"OLE",
                   [] {
                     // Nothing is changed in this dialog; the case checks that Cancel by itself
                     // keeps the bytes and the unmodified state.
                     auto* o = new TOleHolder;
                     o->Bytes = "object";
                     return o;
                   },
                   "OLEStreamProp", [](TForm*) {}, [](TObject* o) { return As<TOleHolder>(o)->Bytes; }}),
    [](const testing::TestParamInfo<CancelCase>& p) { return std::string(p.param.Name); });

TEST_F(DialogEditors, ScreenshotOfTheInspectorOnAStructureObject) {
  TCSGraphicObject structure;
  structure.SetData(20, 30, 2, 3, 10, 15, 38, 12, nullptr);  // as placed on a layout
  TZPropList* list = Inspect(&structure);
  form->SetClientWidth(420);
  // Makes the form tall enough for all the rows, counting one pixel more than the height for each:
  // 10 rows of 16 pixels need 10 * 17 + 4 = 174.
  form->SetClientHeight(list->RowCount() * (list->DefaultRowHeight() + 1) + 4);
  ProcessEvents();
  EXPECT_EQ(list->Cells(1, list->IndexOfProperty("Font")), "(TFont)");
  EXPECT_TRUE(GrabToPng(form, ScreenshotName("printing_structure_inspector.png")));
}

}  // namespace
