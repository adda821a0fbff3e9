// Plug-in field types: the chain built from the data-type registry, the questions by GUID and the
// calls into a test plug-in.
#include "schema/plugintypes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "core/undef.h"
#include "platform/graphics/bitmap.h"
#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "plugins/custdata.h"
#include "schema/fielddef.h"

namespace {

// The first number is 0x5A4E0000 plus the TDP_ID a variant is built with, so 1 and 2 here must
// agree with the build of tdp_verbs and tdp_noverbs. The fixture registers nothing under kUnknown.
const TGUID kWithVerbs{0x5A4E0001u, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
const TGUID kWithoutVerbs{0x5A4E0002u, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
const TGUID kUnknown{0x5A4E0099u, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};

AnsiString PluginPath(const char* name) {
  return AnsiString(ZARN_SCHEMA_TEST_PLUGIN_DIR) + name + ".so";
}

// A value as record code keeps it: malloc'ed bytes and their count.
struct TValue {
  // An empty value is a null pointer with size 0, not an allocation of no bytes; the tests of
  // EditData rely on this to reach the plug-in without a block.
  explicit TValue(const std::string& bytes = {}) : Size(static_cast<int32_t>(bytes.size())) {
    if (!bytes.empty()) {
      Data = std::malloc(bytes.size());
      std::memcpy(Data, bytes.data(), bytes.size());
    }
  }
  // Frees whatever Data points to at the end, which may be a block that a plug-in call put in
  // place of the first one. Such a call must therefore leave malloc'ed memory or null.
  ~TValue() { std::free(Data); }
  // A copy would free the same bytes a second time.
  TValue(const TValue&) = delete;
  TValue& operator=(const TValue&) = delete;
  std::string Bytes() const {
    return Data ? std::string(static_cast<const char*>(Data), static_cast<size_t>(Size)) : "";
  }
  int32_t Size;
  void* Data = nullptr;
};

// Both test plug-ins registered and held loaded, as an open database holds its plug-ins.
class PluginFieldTypesTest : public testing::Test {
 protected:
  // The order matters: probing fills the registry, and RegisterPluginFieldTypes then builds the
  // chain from it. As tdp_verbs is probed first, it gets index 1 and is FLibraries[0], and
  // tdp_noverbs gets index 2.
  void SetUp() override {
    CustomDataRegistry->Clear();
    for (const char* name : {"tdp_verbs", "tdp_noverbs"}) {
      const AnsiString path = PluginPath(name);
      HMODULE library = LoadLibrary(path);
      ASSERT_NE(library, nullptr) << path;
      ASSERT_TRUE(ProbeDataPlugin(library, path, 1, 1.0));
      FLibraries.push_back(library);
    }
    RegisterPluginFieldTypes();
  }
  // Chain and registry are emptied while the libraries are still loaded; the handles go last.
  void TearDown() override {
    ClearPluginFieldTypes();
    CustomDataRegistry->Clear();
    for (HMODULE library : FLibraries) FreeLibrary(library);
  }
  template <class T>
  T Export(const char* name) const {
    // Looks in tdp_verbs alone, so the recorded state it reaches is that of calls made with
    // kWithVerbs. The handle held by the fixture keeps the library's variables alive between such
    // a call and the question about it.
    return reinterpret_cast<T>(GetProcAddress(FLibraries[0], name));
  }
  std::vector<HMODULE> FLibraries;
};

// The plug-in's description is split at line ends. The first line is the name and keeps its
// trailing blank; the others become commands, with outer blanks cut and empty lines dropped, which
// leaves two.
TEST_F(PluginFieldTypesTest, TheDescriptionGivesNameAndCommandsOnlyWithExecuteVerb) {
  AnsiString name;
  PluginTypeFieldName(kWithVerbs, name);
  EXPECT_EQ(name, "Sample type ");
  const TStringList* items = PluginTypeMenuItems(kWithVerbs);
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->Count(), 2);
  EXPECT_EQ(items->Strings(0), "First verb");
  EXPECT_EQ(items->Strings(1), "Second verb");

  PluginTypeFieldName(kWithoutVerbs, name);
  EXPECT_EQ(name, "Sample type ");
  // A known type without ExecuteVerb has an empty list, although its description holds the same
  // command lines. Null is the answer for an unknown GUID, so callers have to tell the two apart.
  ASSERT_NE(PluginTypeMenuItems(kWithoutVerbs), nullptr);
  EXPECT_EQ(PluginTypeMenuItems(kWithoutVerbs)->Count(), 0);
  EXPECT_EQ(PluginTypeMenuItems(kUnknown), nullptr);
}

TEST_F(PluginFieldTypesTest, QuestionsByGUID) {
  // Indexes count from 1 in the order of registration. With two types, 0 and 3 are both out of
  // range and give the all-zero GUID below.
  EXPECT_EQ(PluginTypeIndex(kWithVerbs), 1);
  EXPECT_EQ(PluginTypeIndex(kWithoutVerbs), 2);
  EXPECT_EQ(PluginTypeIndex(kUnknown), UndefInteger);
  EXPECT_TRUE(PluginTypeGUID(2) == kWithoutVerbs);
  EXPECT_TRUE(PluginTypeGUID(0) == TGUID{});
  EXPECT_TRUE(PluginTypeGUID(3) == TGUID{});
  EXPECT_EQ(FindPluginType(kUnknown), nullptr);
  EXPECT_EQ(FindPluginType(kWithVerbs)->FDLLName, PluginPath("tdp_verbs"));
  EXPECT_TRUE(PluginTypeIsText(kWithVerbs));
  EXPECT_TRUE(PluginTypeIsMetafile(kWithVerbs));
  EXPECT_FALSE(PluginTypeIsSearch(kWithVerbs));
  EXPECT_FALSE(PluginTypeIsText(kUnknown));
  // Starts with text in it to show that the name is emptied even when the answer is false.
  AnsiString library = "stale";
  EXPECT_FALSE(PluginTypeWindowDLL(kWithVerbs, library));
  EXPECT_EQ(library, "");

  // A field of a plug-in type finds its description through FDLLID, so FieldInfo gives the name
  // from the chain.
  TSingleBase field;
  field.FieldType = ftPluginType;
  field.FDLLID = kWithVerbs;
  EXPECT_EQ(field.FieldInfo().Name, "Sample type ");
  EXPECT_FALSE(field.FieldInfo().IsSearchable);

  // Each successful load hands out a handle that the caller has to free.
  HMODULE handle = LoadPluginTypeLibrary(kWithVerbs);
  EXPECT_NE(handle, nullptr);
  FreeLibrary(handle);
  EXPECT_EQ(LoadPluginTypeLibrary(kUnknown), nullptr);
}

TEST_F(PluginFieldTypesTest, TheChainIsLinkedBothWays) {
  schema::TCustomData* first = PluginFieldTypes;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->FParent, nullptr);
  ASSERT_NE(first->FNext, nullptr);
  EXPECT_EQ(first->FNext->FParent, first);
  EXPECT_EQ(first->GetLast(), first->FNext);
  // Deleting a node also takes it out of its parent's FNext, so the chain stays usable and the
  // later clearing in TearDown does not meet the deleted node.
  delete first->FNext;
  EXPECT_EQ(first->FNext, nullptr);
  EXPECT_EQ(PluginTypeIndex(kWithoutVerbs), UndefInteger);
}

// Runs without the fixture, with a record made by hand instead of a probed library, and so has to
// empty the registry and the chain itself.
TEST(PluginFieldTypeChain, ALibraryNameWithoutAFolderIsInTheProgramFolder) {
  CustomDataRegistry->Clear();
  TCustomDataRecord record;
  record.FDataID = kUnknown;
  record.FDLLName = "bare.so";
  record.FDataDescription = "Bare\r\nOne\r\nTwo";
  // Overrules the description: "One" and "Two" would be commands, but without a menu the list
  // stays empty.
  record.FHasMenu = false;
  record.FIsSearch = true;
  record.FIsWindow = true;
  CustomDataRegistry->Append(record);
  RegisterPluginFieldTypes();
  const schema::TCustomData* node = FindPluginType(kUnknown);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->FDLLName, ProgramFolder() + "bare.so");
  EXPECT_EQ(node->FFieldName, "Bare");
  EXPECT_EQ(node->FMenuItems->Count(), 0);
  AnsiString library;
  EXPECT_TRUE(PluginTypeWindowDLL(kUnknown, library));
  EXPECT_EQ(library, ProgramFolder() + "bare.so");

  TSingleBase field;
  field.FieldType = 500;
  field.FDLLID = kUnknown;
  EXPECT_TRUE(field.FieldInfo().IsSearchable);
  // A library that is not there: every call is a no-op.
  TValue value("abc");
  EXPECT_FALSE(PluginEditData(kUnknown, value.Size, value.Data));
  EXPECT_EQ(value.Bytes(), "abc");
  EXPECT_EQ(PluginGetText(kUnknown, value.Size, value.Data), "");
  ClearPluginFieldTypes();
  CustomDataRegistry->Clear();
}

TEST_F(PluginFieldTypesTest, GetTextCopiesTheText) {
  // The nine bytes carry no terminator. The plug-in copies them into a block of ten and ends it
  // with a zero, and PluginGetText turns that into a string.
  TValue value("some text");
  EXPECT_EQ(PluginGetText(kWithVerbs, value.Size, value.Data), "some text");
  EXPECT_EQ(PluginGetText(kUnknown, value.Size, value.Data), "");
}

TEST_F(PluginFieldTypesTest, TheMetafilePlaysBackOntoABitmap) {
  TMetafile picture;
  picture.SetWidth(40);
  picture.SetHeight(20);
  {
    // The canvas lives in a block of its own because the drawing reaches the metafile when the
    // canvas is destroyed; picture.Data() must be read after that.
    TMetafileCanvas canvas(&picture, nullptr);
    canvas.Brush()->SetColor(clRed);
    canvas.FillRect(Rect(0, 0, 40, 20));
  }
  TValue value(picture.Data());
  // Width and height go in as 100 and come back as the plug-in's 2000 x 1000, in hundredths of a
  // millimetre.
  int32_t width = 100, height = 100, resolution = 96;
  std::unique_ptr<TMetafile> metafile =
      PluginGetMetafile(kWithVerbs, value.Size, value.Data, nullptr, width, height, resolution);
  ASSERT_NE(metafile, nullptr);
  EXPECT_EQ(width, 2000);
  EXPECT_EQ(height, 1000);
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(40, 20);
  bitmap.Canvas()->StretchDraw(Rect(0, 0, 40, 20), metafile.get());
  // The middle of the 40 x 20 bitmap, well inside the red rectangle.
  EXPECT_EQ(bitmap.Canvas()->Pixels(20, 10), clRed);

  // The plug-in returns any bytes as a block, so it is PluginGetMetafile that has to notice that
  // these four are no metafile.
  TValue junk("junk");
  EXPECT_EQ(PluginGetMetafile(kWithVerbs, junk.Size, junk.Data, nullptr, width, height, resolution), nullptr);
}

// Each value goes through one path of the plug-in's EditData. "abc" comes back as "abc+" with size
// 4; "clear" comes back as a null block, which must end as null data and size 0.
TEST_F(PluginFieldTypesTest, EditDataHandsTheValueOverAndTakesTheBlockBack) {
  const struct {
    const char* Before;
    bool Result;
    bool HandedNoBlock;
    const char* After;
  } cases[] = {
      {"", true, true, "new"},
      {"abc", true, false, "abc+"},
      {"keep", false, false, "keep"},
      {"clear", true, false, ""},
  };
  for (const auto& c : cases) {
    TValue value(c.Before);
    EXPECT_EQ(PluginEditData(kWithVerbs, value.Size, value.Data), c.Result) << c.Before;
    EXPECT_EQ(Export<ZarnBool (*)()>("TestHandedNoBlock")() != 0, c.HandedNoBlock) << c.Before;
    EXPECT_EQ(value.Bytes(), c.After) << c.Before;
    EXPECT_EQ(value.Size, static_cast<int32_t>(std::strlen(c.After))) << c.Before;
    EXPECT_EQ(value.Data == nullptr, *c.After == 0) << c.Before;
  }
}

// Two conditions decide: the plug-in reports a change, and CanModify is true. Verb 3 rewrites its
// block without reporting it, so "abc" stays and no message appears, even when changes are
// forbidden. Verb 1 with CanModify false is reported, so it is refused with a message and the
// value stays.
TEST_F(PluginFieldTypesTest, ExecuteVerbTakesTheValueBackOnlyWhenChangedAndAllowed) {
  const struct {
    int32_t Verb;
    bool CanModify;
    bool Result;
    const char* After;
    bool Refused;
  } cases[] = {
      {1, true, true, "ABC", false},  {2, true, true, "", false},      {3, true, false, "abc", false},
      {1, false, false, "abc", true}, {3, false, false, "abc", false},
  };
  for (const auto& c : cases) {
    // A new presenter for each case starts the count of requests at zero.
    auto presenter = std::make_shared<TScriptedMessageBoxPresenter>();
    TScopedMessageBoxPresenter scoped(presenter);
    // Set before the call, since a refused change shows its message box while PluginExecuteVerb is
    // running.
    presenter->Answer(mrOk);
    TValue value("abc");
    EXPECT_EQ(PluginExecuteVerb(kWithVerbs, value.Size, value.Data, c.Verb, c.CanModify), c.Result) << c.Verb;
    EXPECT_EQ(value.Bytes(), c.After) << c.Verb;
    const auto requests = presenter->Requests();
    ASSERT_EQ(requests.size(), c.Refused ? 1u : 0u) << c.Verb;
    if (c.Refused) {
      EXPECT_EQ(requests[0].Text,
                "Can not display and save edit changes - edition of the database is forbidden!");
      EXPECT_EQ(requests[0].DlgType, mtError);
      EXPECT_EQ(requests[0].Buttons, TMsgDlgButtons{mbOK});
    }
  }
  // The cursor must be back to the default after changed, unchanged and refused calls alike.
  EXPECT_EQ(Screen->Cursor(), crDefault);
  TValue value("abc");
  EXPECT_FALSE(PluginExecuteVerb(kWithoutVerbs, value.Size, value.Data, 1, true));
  EXPECT_EQ(value.Bytes(), "abc");
}

TEST_F(PluginFieldTypesTest, ThePluginFindsTheApplicationWindowsWidgetByItsHandle) {
  // The main form is shared with other tests, so it is kept here and put back at the end.
  TForm* const previous = Application->MainForm();
  auto* form = new TForm(Application);
  Application->SetMainForm(form);
  const HWND handle = form->Handle();
  // The plug-in interface passes the handle as a 32-bit integer; a larger one would be cut by the
  // casts below.
  ASSERT_LE(handle, static_cast<HWND>(INT32_MAX));

  TValue value("abc");
  PluginEditData(kWithVerbs, value.Size, value.Data);
  EXPECT_EQ(Export<int32_t (*)()>("TestLastApplicationHandle")(), static_cast<int32_t>(handle));
  EXPECT_EQ(Export<void* (*)()>("TestApplicationWidget")(), form->Widget());
  // Without this check the comparison above would also hold if both pointers were null.
  EXPECT_NE(form->Widget(), nullptr);

  // The application lets go of the form before it is deleted. Its old handle must then find no
  // widget, and the next edit call hands over 0 because there is no main form.
  Application->SetMainForm(nullptr);
  delete form;
  EXPECT_EQ(Export<void* (*)(int32_t)>("TestWidgetOf")(static_cast<int32_t>(handle)), nullptr);
  PluginEditData(kWithVerbs, value.Size, value.Data);
  EXPECT_EQ(Export<int32_t (*)()>("TestLastApplicationHandle")(), 0);
  Application->SetMainForm(previous);
}

}  // namespace
