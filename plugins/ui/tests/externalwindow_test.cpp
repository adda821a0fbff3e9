// The host of a plug-in's custom control: the plug-in makes a real child widget inside the host's
// window, takes data and the file name, reports changes and goes with the host.

#include "plugins/ui/externalwindow.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gui/application.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/testing/harness.h"

using namespace gui_test;

namespace {

// The folder macro and the name are joined without a separator, so the macro must end in one;
// "tp_control" becomes the folder followed by "tp_control.so".
AnsiString PluginPath(const char* name) {
  return AnsiString(ZARN_UI_TEST_PLUGIN_DIR) + name + ".so";
}

// SetUp makes the host on an empty panel but loads nothing. A test calls Open itself, so it can
// first change what has to be set before the library is bound.
class ExternalWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    form = CreateForm<TForm>(Application);
    form->SetBounds(100, 100, 400, 200);
    panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetBounds(10, 10, 200, 40);
    host = new TExternalWindow(panel);
  }
  void TearDown() override { delete form; }
  // The plug-in's widget inside the panel; null when there is none.
  QLineEdit* PluginEdit() const { return panel->Widget()->findChild<QLineEdit*>("PluginEdit"); }
  void Open(const AnsiString& library = PluginPath("tp_control")) {
    host->SetDLLName(library);
    host->CreateWindow(panel->Handle(), panel->ClientRect());
  }
  // Gives the control's data as "text/size". Size and block start at values GetData has to
  // overwrite, so "nil/0" proves that it set both even with nothing to copy. The block belongs to
  // the caller and is released with free.
  std::string Data() {
    int32_t size = -1;
    void* block = reinterpret_cast<void*>(1);
    host->GetData(size, block);
    std::string data =
        block ? std::string(static_cast<const char*>(block), static_cast<size_t>(size)) : "nil";
    std::free(block);
    return data + "/" + std::to_string(size);
  }
  void Set(const std::string& data) {
    host->SetData(static_cast<int32_t>(data.size()), data.data(), nullptr);
  }
  TForm* form = nullptr;
  TPanel* panel = nullptr;
  TExternalWindow* host = nullptr;
};

TEST_F(ExternalWindowTest, PluginControlLivesInTheHostWindowAndGoesWithIt) {
  Open();
  ASSERT_NE(host->WinReference(), 0);
  QPointer<QLineEdit> edit = PluginEdit();
  ASSERT_NE(edit, nullptr);
  // The client rectangle starts at 0,0, so the edit fills the 200 x 40 panel and is not shifted by
  // the panel's own position of 10,10.
  EXPECT_EQ(edit->geometry(), QRect(0, 0, 200, 40));
  host->SetFileName("/data/compounds.zov");
  // WinReference goes back to the plug-in as its own control pointer; the cast has to match the
  // signature of the TestFileName export.
  auto fileName = reinterpret_cast<const char* (*)(int64_t)>(GetProcAddress(host->Library(), "TestFileName"));
  EXPECT_STREQ(fileName(host->WinReference()), "/data/compounds.zov");
  Set("aspirin");
  EXPECT_EQ(edit->text(), "aspirin");
  EXPECT_FALSE(host->IsModified());
  form->Show();
  ProcessEvents();
  edit->setFocus();
  edit->insert("-x");  // as typing does
  EXPECT_TRUE(host->IsModified());
  EXPECT_EQ(Data(), "aspirin-x/9");
  host->SetModified(false);
  EXPECT_FALSE(host->IsModified());
  host->SetCanModify(false);
  EXPECT_TRUE(edit->isReadOnly());
  host->ResizeControl(5, 5, 100, 20);
  EXPECT_EQ(edit->geometry(), QRect(5, 5, 100, 20));
  // The edit is a child of the panel's widget, so it goes with the form. Setting form to null
  // keeps TearDown from deleting it a second time.
  delete form;
  form = nullptr;
  EXPECT_TRUE(edit.isNull());
}

TEST_F(ExternalWindowTest, EmptyDLLNameReleasesLibraryAndControl) {
  Open();
  QPointer<QLineEdit> edit = PluginEdit();
  ASSERT_NE(edit, nullptr);
  host->SetDLLName("");
  EXPECT_TRUE(edit.isNull());
  EXPECT_EQ(host->Library(), nullptr);
  EXPECT_EQ(host->WinReference(), 0);
  EXPECT_FALSE(host->IsModified());
  EXPECT_EQ(Data(), "nil/0");
}

TEST_F(ExternalWindowTest, MissingLibraryOrControlLeavesEveryCallEmpty) {
  Open(PluginPath("no_such_library"));
  EXPECT_EQ(host->Library(), nullptr);
  Set("x");
  EXPECT_EQ(Data(), "nil/0");
  // A parent that is no live window: the plug-in makes no control, the library stays.
  host->SetDLLName(PluginPath("tp_control"));
  // CreateCustomControl returns 0 for this parent. The host must then keep Set away from the
  // plug-in, which would use the 0 as a pointer.
  host->CreateWindow(0, panel->ClientRect());
  EXPECT_NE(host->Library(), nullptr);
  EXPECT_EQ(host->WinReference(), 0);
  Set("x");
  EXPECT_EQ(Data(), "nil/0");
}

struct DataCase {
  const char* Name;
  const char* Text;
  const char* Expected;
};

class ExternalData : public ExternalWindowTest, public testing::WithParamInterface<DataCase> {};

// "none" makes the plug-in leave the handle untouched, while "empty" makes it return a real block
// of size 0; both must read as no data.
TEST_P(ExternalData, GetDataCopiesOnlyABlockWithBytes) {
  Open();
  Set(GetParam().Text);
  EXPECT_EQ(Data(), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(ExternalWindowTest, ExternalData,
                         testing::Values(DataCase{"Block", "value", "value/5"},
                                         DataCase{"ZeroHandle", "none", "nil/0"},
                                         DataCase{"BlockOfSizeZero", "empty", "nil/0"}),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST_F(ExternalWindowTest, FailingSetDataStopsGetDataUntilTheNextSuccessfulOne) {
  Open();
  Set("first");
  // The plug-in raises before it touches the edit, which therefore still holds "first". The host
  // must absorb the exception and hold that stale text back.
  Set("raise");
  EXPECT_FALSE(host->CanDisplayData());
  EXPECT_EQ(Data(), "nil/0");
  Set("second");
  EXPECT_TRUE(host->CanDisplayData());
  EXPECT_EQ(Data(), "second/6");
}

TEST_F(ExternalWindowTest, RenamedDataExportIsBoundWhenTheLibraryIs) {
  // The name is set before Open because the exports are looked up when the library is loaded;
  // "alt:v" is 5 bytes.
  host->SetGetDataName("GetCustomDataAlt");
  Open();
  Set("v");
  EXPECT_EQ(Data(), "alt:v/5");
}

}  // namespace
