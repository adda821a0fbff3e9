// A plug-in window element hands its value and the record's structure block to the plug-in, at
// once on the shown page and at the next paint on a page that is not shown. A plug-in picture
// element shows its value in a picture box that a slow plug-in draws in the background.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QWidget>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "core/tests/scratchfolder.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/metapaintbox.h"
#include "forms/ui/tests/charttest.h"
#include "platform/gui/application.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/dynlib.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "plugins/custdata.h"
#include "plugins/ui/externalwindow.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/plugintypes.h"

using namespace gui_test;

namespace {

// Set as the field's FDLLID, which ties the field to the plug-in's window type.
const TGUID kWindowType{0x5A4E0086u, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};

using TTestReceived = int32_t (*)(int64_t, const char**, const char**, int32_t*);

// SetUp loads the plug-in, then opens the database and retypes one field, then builds a form with
// two pages. Tests put elements on a page with Element, and ask the plug-in through its exported
// TestReceived what arrived there.
class DataControlPlugin : public testing::Test {
 protected:
  void SetUp() override {
    // The registry outlives a single test, so it is emptied before the plug-in is probed and again
    // in TearDown.
    CustomDataRegistry->Clear();
    library = LoadLibrary(ZARN_FORMS_TEST_PLUGIN);
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(ProbeDataPlugin(library, ZARN_FORMS_TEST_PLUGIN, 1, 1.0));
    RegisterPluginFieldTypes();
    // GetProcAddress gives an untyped address, so TTestReceived must match the exported function's
    // signature exactly.
    received = reinterpret_cast<TTestReceived>(GetProcAddress(library, "TestReceived"));
    ASSERT_NE(received, nullptr);

    db = OpenFixtureDatabase(MakeFixtureDatabase(folder.Path(), "plugin", 2));
    ASSERT_TRUE(db->ReadEntry(2));
    field = db->FDBContent->SBFromName("Index");
    // The field is changed in memory, not in the database file. Its ID is set before any element
    // is built, because Element copies it.
    field->FieldType = ftv::PluginData;
    field->FDLLID = kWindowType;
    field->ThisID = 4711;

    form = CreateForm<TForm>(Application);
    form->SetBounds(20, 20, 500, 400);
    pages = new TPageControl(form);
    pages->SetParent(form);
    pages->SetAlign(alClient);
    // The loop variable is a reference to the pointer, so it fills the sheets array. Boxes are
    // added in the same order, which makes the page number the index into both.
    for (TTabSheet*& sheet : sheets) {
      sheet = new TTabSheet(form);
      sheet->SetPageControl(pages);
      auto* box = new TScrollBox(form);
      box->SetParent(sheet);
      box->SetAlign(alClient);
      boxes.push_back(box);
    }
    // Page 0 is shown and page 1 stays hidden. The tests for waiting values depend on this.
    pages->SetActivePage(sheets[0]);
    form->Show();
    ProcessEvents();
  }
  void TearDown() override {
    // The form goes first, since its elements hold controls made by the plug-in and a pointer to
    // the database. The library is freed last: unloading it earlier would take away code that
    // those controls still need while they are destroyed.
    delete form;
    db.reset();
    ClearPluginFieldTypes();
    CustomDataRegistry->Clear();
    FreeLibrary(library);
  }

  TDataControl* Element(int32_t Page) {
    TSingleForm element;
    element.FFieldID = field->ThisID;
    element.X = 10;
    element.Y = 10;
    element.W = 200;
    element.H = 100;
    return new TDataControl(boxes[static_cast<size_t>(Page)], db.get(), element);
  }
  std::unique_ptr<TSingleEntry> Value(const std::string& bytes) {
    auto value = std::make_unique<TSingleEntry>(field, ftv::PluginData, 0, false, false, nullptr);
    // The byte count is kept in FL[0] beside the block itself, so both must be set: "shown" gives
    // 5.
    value->FL[0] = static_cast<int32_t>(bytes.size());
    value->FBlock = std::make_unique<std::vector<uint8_t>>(bytes.begin(), bytes.end());
    return value;
  }
  // What the plug-in's control received: the number of hand-overs, the value and the block.
  int32_t Received(TDataControl* element, std::string* value = nullptr, std::string* structure = nullptr) {
    auto* external = dynamic_cast<TExternalWindow*>(element->Components(0));
    EXPECT_NE(external, nullptr);
    // The result -1 keeps a missing window apart from 0, which means a window that has received
    // nothing yet.
    if (!external || external->WinReference() == 0) return -1;
    const char* v = nullptr;
    const char* s = nullptr;
    int32_t length = 0;
    const int32_t calls = received(external->WinReference(), &v, &s, &length);
    if (value) *value = v;
    // The structure block is binary and may contain zero bytes, so it is copied by its length. The
    // value is read as a text that ends at its first zero byte.
    if (structure) *structure = std::string(s, static_cast<size_t>(length));
    return calls;
  }
  // The record's structure as the plug-in must receive it: the tag, the length and the stream.
  std::string ExpectedStructureBlock() {
    TMemoryStream stream;
    db->FOneEntry->EntryContent(0)->FMolecule->SaveToStream(stream);
    const auto length = static_cast<int32_t>(stream.Size());
    std::string block("\x2F\xC8\x76\xF8", 4);
    // The length is appended as its four bytes in memory order. With the four tag bytes before it,
    // the stream starts at offset 8.
    block.append(reinterpret_cast<const char*>(&length), 4);
    block.append(static_cast<const char*>(stream.Memory()), static_cast<size_t>(length));
    return block;
  }

  ScratchFolder folder;
  HMODULE library = nullptr;
  TTestReceived received = nullptr;
  std::unique_ptr<TDBManager> db;
  TSingleBase* field = nullptr;
  TForm* form = nullptr;
  TPageControl* pages = nullptr;
  TTabSheet* sheets[2] = {};
  std::vector<TScrollBox*> boxes;
};

TEST_F(DataControlPlugin, ValueOnTheShownPageIsHandedOverAtOnce) {
  TDataControl* element = Element(0);
  ProcessEvents();
  // Building the element and painting it hands nothing over, so the count of 1 below comes from
  // SetData.
  ASSERT_EQ(Received(element), 0);
  // The temporary value is freed at the end of this statement, so the element cannot rely on it
  // afterwards. No events are processed before the check, which shows that the hand-over happens
  // inside SetData.
  element->SetData(Value("shown").get());
  std::string value, structure;
  EXPECT_EQ(Received(element, &value, &structure), 1);
  EXPECT_EQ(value, "shown");
  EXPECT_EQ(structure, ExpectedStructureBlock());
  // Tag and length take 8 bytes, so a larger block proves that the structure stream was not empty.
  EXPECT_GT(structure.size(), 8u);
  EXPECT_FALSE(element->DataSetRequest());
}

TEST_F(DataControlPlugin, ValueOnAHiddenPageWaitsForThePaint) {
  TDataControl* element = Element(1);
  ProcessEvents();
  // The value is destroyed at the end of this statement, long before the paint that hands it over,
  // so the waiting bytes must be held by the element's side.
  element->SetData(Value("later").get());
  ProcessEvents();
  EXPECT_EQ(Received(element), 0);
  EXPECT_TRUE(element->DataSetRequest());
  // A newer value replaces the waiting one.
  element->SetData(Value("latest").get());
  ProcessEvents();
  EXPECT_EQ(Received(element), 0);
  // Showing the page brings the paint that does the hand-over. Two calls of SetData came before
  // it, but the plug-in counts one, with the newer value.
  pages->SetActivePage(sheets[1]);
  ProcessEvents();
  std::string value, structure;
  EXPECT_EQ(Received(element, &value, &structure), 1);
  EXPECT_EQ(value, "latest");
  EXPECT_EQ(structure, ExpectedStructureBlock());
  EXPECT_FALSE(element->DataSetRequest());
  // Painting again hands nothing over again.
  element->Repaint();
  ProcessEvents();
  EXPECT_EQ(Received(element), 1);
}

// Reading back: the value still waiting for its hand-over, else the plug-in's own; a plug-in
// that gives nothing back leaves the stored value as it was.
TEST_F(DataControlPlugin, ValuesAreReadBackFromThePluginOrFromTheWaitingHandOver) {
  // One element on each page covers both sources: the shown one has already handed its value over,
  // the hidden one still holds it.
  TDataControl* shown = Element(0);
  TDataControl* hidden = Element(1);
  ProcessEvents();
  shown->SetData(Value("from the plug-in").get());
  hidden->SetData(Value("waiting").get());
  ASSERT_TRUE(hidden->DataSetRequest());
  for (auto [element, expected] : {std::pair{shown, "from the plug-in"}, std::pair{hidden, "waiting"}}) {
    // The entry starts with other bytes, so a GetData that did nothing would fail the comparison.
    // The count must change too: from 6 for "stored" to 16 and 7.
    auto read = Value("stored");
    EXPECT_TRUE(element->GetData(read.get()));
    ASSERT_TRUE(read->FBlock);
    EXPECT_EQ(std::string(read->FBlock->begin(), read->FBlock->end()), expected);
    EXPECT_EQ(read->FL[0], static_cast<int32_t>(std::strlen(expected)));
  }
  // This element never gets a value, so its plug-in control has nothing to return. GetData still
  // reports success.
  TDataControl* empty = Element(0);
  ProcessEvents();
  auto stored = Value("stored");
  EXPECT_TRUE(empty->GetData(stored.get()));
  EXPECT_EQ(std::string(stored->FBlock->begin(), stored->FBlock->end()), "stored");
}

TEST_F(DataControlPlugin, ThePluginsControlFollowsTheElementsSize) {
  TDataControl* element = Element(0);
  ProcessEvents();
  element->SetBounds(10, 10, 300, 160);
  ProcessEvents();
  auto* label = element->Widget()->findChild<QLabel*>();
  ASSERT_NE(label, nullptr);
  // The label is measured against the client area and not against 300 by 160, so a frame around
  // the element does not disturb the test.
  EXPECT_EQ(label->width(), element->ClientWidth());
  EXPECT_EQ(label->height(), element->ClientHeight());
}

// A plug-in type that draws pictures: the element over the chart plug-in on a form that counts
// the drawing threads.
class DataControlMetafile : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plugin.Loaded());
    db = OpenFixtureDatabase(MakeFixtureDatabase(folder.Path(), "chart", 2));
    ASSERT_TRUE(db->ReadEntry(1));
    field = db->FDBContent->SBFromName("Index");
    field->FieldType = ftv::PluginData;
    field->FDLLID = chart_test::kChartType;
    field->ThisID = 4711;
    form = CreateForm<chart_test::TWaitCountForm>(Application);
    form->SetBounds(20, 20, 520, 360);
    form->Show();
  }
  void TearDown() override {
    // A drawing that is still held would never finish and the wait below would run out, so it is
    // released first. The form is deleted after the threads have ended, because it is the form
    // that counts them.
    plugin.Hold(false);
    EXPECT_TRUE(chart_test::WaitUntil(
        [this] { return form->WaitCount() == 0 && plugin.Started() == plugin.Finished(); }));
    delete form;
    db.reset();
  }
  // Events are processed before returning, so the element has its layout when the test looks at
  // it.
  TDataControl* Element(int32_t W = 240, int32_t H = 150) {
    TSingleForm element;
    element.FFieldID = field->ThisID;
    element.X = 10;
    element.Y = 10;
    element.W = W;
    element.H = H;
    auto* control = new TDataControl(form, db.get(), element);
    ProcessEvents();
    return control;
  }
  std::unique_ptr<TSingleEntry> Value(const std::string& bytes) {
    auto value = std::make_unique<TSingleEntry>(field, ftv::PluginData, 0, false, false, nullptr);
    value->FL[0] = static_cast<int32_t>(bytes.size());
    value->FBlock = std::make_unique<std::vector<uint8_t>>(bytes.begin(), bytes.end());
    return value;
  }
  // Gives null if the element's first component is not a picture box.
  static TMetaPaintBox* Box(TDataControl* element) {
    return dynamic_cast<TMetaPaintBox*>(element->Components(0));
  }
  // Shows the value and waits for its picture.
  void ShowDrawn(TDataControl* element, const std::string& bytes) {
    // The picture is drawn in the background, so SetData returns before it exists. The wait ends
    // as soon as the box has a picture, whichever it is, so use this on an element that has drawn
    // nothing yet. A failed assertion leaves this helper but not the calling test.
    element->SetData(Value(bytes).get());
    ASSERT_TRUE(chart_test::WaitUntil([&] { return !Box(element)->Metafile()->Empty(); }));
  }

  chart_test::TChartPlugin plugin;
  ScratchFolder folder;
  std::unique_ptr<TDBManager> db;
  TSingleBase* field = nullptr;
  chart_test::TWaitCountForm* form = nullptr;
};

TEST_F(DataControlMetafile, TheBoxSitsInAScrollBoxThatFillsTheElementAndFollowsIt) {
  TDataControl* element = Element();
  TMetaPaintBox* box = Box(element);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(element->MainControl(), box);
  EXPECT_EQ(box->DBID(), chart_test::kChartType);
  auto* scroll = dynamic_cast<TScrollBox*>(element->Components(1));
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->Parent(), element);
  EXPECT_EQ(scroll->Align(), alClient);
  EXPECT_EQ(box->Parent(), scroll);
  // The box is not aligned, so its size does not follow the scroll box by itself. The comparison
  // of the rectangles before and after the resize shows that it is adjusted.
  EXPECT_EQ(box->Align(), alNone);
  EXPECT_EQ(box->BoundsRect(), Rect(0, 0, scroll->ClientWidth(), scroll->ClientHeight()));
  EXPECT_TRUE(element->IsDataSource());
  element->SetBounds(10, 10, 360, 220);
  ProcessEvents();
  EXPECT_EQ(box->BoundsRect(), Rect(0, 0, scroll->ClientWidth(), scroll->ClientHeight()));
  // The element was 240 wide at first, so a box wider than 300 must have grown with it.
  EXPECT_GT(box->Width(), 300);
}

// Showing hands the box the bytes; reading gives them back; emptying clears the box; the
// element's modified flag and edit permission are the box's.
TEST_F(DataControlMetafile, ValuesGoIntoTheBoxAndComeBackFromIt) {
  TDataControl* element = Element();
  TMetaPaintBox* box = Box(element);
  ShowDrawn(element, "2000 1000 2540 shown");
  EXPECT_EQ(plugin.LastDrawn(), "2000 1000 2540 shown");
  EXPECT_FALSE(element->IsModified());
  // The double click makes the plug-in edit the value: it comes back with "!" at its end, and the
  // box counts as modified.
  DblClick(box);
  EXPECT_TRUE(element->IsModified());
  auto read = Value("stored");
  EXPECT_TRUE(element->GetData(read.get()));
  ASSERT_TRUE(read->FBlock);
  // The text is cut at the count in FL[0] and not at the end of the block.
  EXPECT_EQ(std::string(read->FBlock->begin(), read->FBlock->begin() + read->FL[0]), "2000 1000 2540 shown!");
  element->SetIsModified(false);
  EXPECT_FALSE(box->Modified());
  element->SetCanModify(false);
  EXPECT_FALSE(box->CanModify());
  element->ZeroData();
  EXPECT_TRUE(box->Metafile()->Empty());
  EXPECT_FALSE(element->IsModified());
  // Unlike a window plug-in without a value, an emptied box overwrites the entry: the count goes
  // from 6 to 0.
  auto empty = Value("stored");
  EXPECT_TRUE(element->GetData(empty.get()));
  EXPECT_EQ(empty->FL[0], 0);
}

// A form change (Fields..., another form) frees the elements while a slow drawing runs: the thread
// ends without the box, and the form still hears that it ended.
TEST_F(DataControlMetafile, FreeingTheElementWhileItsPictureIsDrawnIsClean) {
  TDataControl* element = Element();
  // The hold must be set before SetData, or the drawing could end before the element is deleted.
  // Waiting for Started() to reach 1 makes sure that the thread is inside the plug-in by then.
  plugin.Hold(true);
  element->SetData(Value("2000 1000 2540 slow").get());
  ASSERT_TRUE(chart_test::WaitUntil([&] { return plugin.Started() == 1; }));
  ASSERT_NE(Box(element)->RenderThread(), nullptr);
  delete element;
  // The drawing resumes after the box is gone, which is the case under test.
  plugin.Hold(false);
  ASSERT_TRUE(chart_test::WaitUntil([&] { return plugin.Finished() == 1 && form->WaitCount() == 0; }));
  ProcessEvents();
  // The form heard one start (1) and one end (-1), in that order, so its count is back at zero.
  EXPECT_EQ(form->Changes, (std::vector<LPARAM>{1, -1}));
  EXPECT_EQ(plugin.Started(), 1);
}

// A form page as a user sees it, with the chart the plug-in drew. Set ZARN_SCREENSHOT_DIR to keep
// the PNG elsewhere than the temp folder.
TEST_F(DataControlMetafile, ScreenshotOfAPageWithAPluginPicture) {
  form->SetCaption("Plug-in picture");
  TDataControl* element = Element(320, 200);
  ShowDrawn(element, "5000 3000 2540 Zarn chart");
  ProcessEvents();
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  const AnsiString file =
      IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + "plugin_metafile_page.png";
  ASSERT_TRUE(GrabToPng(form, file));
  const QImage image = Grab(Box(element));
  // Every fourth pixel in both directions is sampled, one of 16. White, grey and black have
  // saturation 0, so the count rises for coloured parts of the chart alone. More than 50 samples
  // stand for roughly 800 coloured pixels, which an empty box would not give.
  int coloured = 0;
  for (int y = 0; y < image.height(); y += 4)
    for (int x = 0; x < image.width(); x += 4)
      if (image.pixelColor(x, y).saturation() > 100) ++coloured;
  EXPECT_GT(coloured, 50);
}

}  // namespace
