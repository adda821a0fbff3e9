// A plug-in window element hands its value and the record's structure block to the plug-in, at
// once on the shown page and at the next paint on a page that is not shown.
#include <gtest/gtest.h>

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
#include "platform/gui/application.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/dynlib.h"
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

const TGUID kWindowType{0x5A4E0086u, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};

using TTestReceived = int32_t (*)(int64_t, const char**, const char**, int32_t*);

class DataControlPlugin : public testing::Test {
 protected:
  void SetUp() override {
    CustomDataRegistry->Clear();
    library = LoadLibrary(ZARN_FORMS_TEST_PLUGIN);
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(ProbeDataPlugin(library, ZARN_FORMS_TEST_PLUGIN, 1, 1.0));
    RegisterPluginFieldTypes();
    received = reinterpret_cast<TTestReceived>(GetProcAddress(library, "TestReceived"));
    ASSERT_NE(received, nullptr);

    db = OpenFixtureDatabase(MakeFixtureDatabase(folder.Path(), "plugin", 2));
    ASSERT_TRUE(db->ReadEntry(2));
    field = db->FDBContent->SBFromName("Index");
    field->FieldType = ftv::PluginData;
    field->FDLLID = kWindowType;
    field->ThisID = 4711;

    form = CreateForm<TForm>(Application);
    form->SetBounds(20, 20, 500, 400);
    pages = new TPageControl(form);
    pages->SetParent(form);
    pages->SetAlign(alClient);
    for (TTabSheet*& sheet : sheets) {
      sheet = new TTabSheet(form);
      sheet->SetPageControl(pages);
      auto* box = new TScrollBox(form);
      box->SetParent(sheet);
      box->SetAlign(alClient);
      boxes.push_back(box);
    }
    pages->SetActivePage(sheets[0]);
    form->Show();
    ProcessEvents();
  }
  void TearDown() override {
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
    value->FL[0] = static_cast<int32_t>(bytes.size());
    value->FBlock = std::make_unique<std::vector<uint8_t>>(bytes.begin(), bytes.end());
    return value;
  }
  // What the plug-in's control received: the number of hand-overs, the value and the block.
  int32_t Received(TDataControl* element, std::string* value = nullptr, std::string* structure = nullptr) {
    auto* external = dynamic_cast<TExternalWindow*>(element->Components(0));
    EXPECT_NE(external, nullptr);
    if (!external || external->WinReference() == 0) return -1;
    const char* v = nullptr;
    const char* s = nullptr;
    int32_t length = 0;
    const int32_t calls = received(external->WinReference(), &v, &s, &length);
    if (value) *value = v;
    if (structure) *structure = std::string(s, static_cast<size_t>(length));
    return calls;
  }
  // The record's structure as the plug-in must receive it: the tag, the length and the stream.
  std::string ExpectedStructureBlock() {
    TMemoryStream stream;
    db->FOneEntry->EntryContent(0)->FMolecule->SaveToStream(stream);
    const auto length = static_cast<int32_t>(stream.Size());
    std::string block("\x2F\xC8\x76\xF8", 4);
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
  ASSERT_EQ(Received(element), 0);
  element->SetData(Value("shown").get());
  std::string value, structure;
  EXPECT_EQ(Received(element, &value, &structure), 1);
  EXPECT_EQ(value, "shown");
  EXPECT_EQ(structure, ExpectedStructureBlock());
  EXPECT_GT(structure.size(), 8u);
  EXPECT_FALSE(element->DataSetRequest());
}

TEST_F(DataControlPlugin, ValueOnAHiddenPageWaitsForThePaint) {
  TDataControl* element = Element(1);
  ProcessEvents();
  element->SetData(Value("later").get());
  ProcessEvents();
  EXPECT_EQ(Received(element), 0);
  EXPECT_TRUE(element->DataSetRequest());
  // A newer value replaces the waiting one.
  element->SetData(Value("latest").get());
  ProcessEvents();
  EXPECT_EQ(Received(element), 0);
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
  TDataControl* shown = Element(0);
  TDataControl* hidden = Element(1);
  ProcessEvents();
  shown->SetData(Value("from the plug-in").get());
  hidden->SetData(Value("waiting").get());
  ASSERT_TRUE(hidden->DataSetRequest());
  for (auto [element, expected] : {std::pair{shown, "from the plug-in"}, std::pair{hidden, "waiting"}}) {
    auto read = Value("stored");
    EXPECT_TRUE(element->GetData(read.get()));
    ASSERT_TRUE(read->FBlock);
    EXPECT_EQ(std::string(read->FBlock->begin(), read->FBlock->end()), expected);
    EXPECT_EQ(read->FL[0], static_cast<int32_t>(std::strlen(expected)));
  }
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
  EXPECT_EQ(label->width(), element->ClientWidth());
  EXPECT_EQ(label->height(), element->ClientHeight());
}

}  // namespace
