// The switch and the slider of the tool panels, driven as the user drives them.
#include "platform/gui/rxctrls.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/keys.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/files.h"

using namespace gui_test;

namespace {

class RxControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = CreateForm<TForm>(Application);
    form->SetBounds(0, 0, 400, 120);
    panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetAlign(alTop);
    panel->SetHeight(52);
    edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(8, 70, 100, 21);
    swUpdate = new TrxSwitch(form);
    swUpdate->SetParent(panel);
    swUpdate->SetBounds(8, 4, 90, 22);
    swUpdate->SetCaption("&Update");
    swUpdate->OnOn = [this](TObject*) { events.push_back("on"); };
    swUpdate->OnOff = [this](TObject*) { events.push_back("off"); };
    slider = new TrxSlider(form);
    slider->SetParent(panel);
    slider->SetBounds(110, 4, 150, 24);
    slider->SetMinValue(50);
    slider->SetMaxValue(200);
    slider->SetIncrement(10);
    slider->SetValue(100);
    slider->OnChange = [this](TObject*) { values.push_back(slider->Value()); };
    form->Show();
  }
  void TearDown() override { delete form; }
  TForm* form;
  TPanel* panel;
  TEdit* edit;
  TrxSwitch* swUpdate;
  TrxSlider* slider;
  std::vector<std::string> events;
  std::vector<int32_t> values;
};

TEST_F(RxControlsTest, TheSwitchFiresOneEventPerChangeFromClicksKeysAndCode) {
  Click(swUpdate);
  EXPECT_TRUE(swUpdate->StateOn());
  Click(swUpdate);
  PressKey(edit, 'U', {ssAlt});  // the caption's accelerator, from anywhere on the form
  EXPECT_TRUE(swUpdate->StateOn());
  swUpdate->SetStateOn(false);
  swUpdate->SetStateOn(false);
  EXPECT_EQ(events, (std::vector<std::string>{"on", "off", "on", "off"}));

  PressKey(edit, 'X', {ssAlt});
  swUpdate->SetEnabled(false);
  Click(swUpdate);
  PressKey(edit, 'U', {ssAlt});
  EXPECT_FALSE(swUpdate->StateOn());
  EXPECT_EQ(events.size(), 4u);
}

struct TSliderKey {
  const char* Name;
  int32_t From;
  uint16_t Key;
  int32_t To;
};

class SliderKeyTest : public RxControlsTest, public ::testing::WithParamInterface<TSliderKey> {};

TEST_P(SliderKeyTest, MovesOneStepWithinTheRange) {
  slider->SetValue(GetParam().From);
  values.clear();
  PressKey(slider, GetParam().Key);
  EXPECT_EQ(slider->Value(), GetParam().To);
  EXPECT_EQ(values,
            GetParam().From == GetParam().To ? std::vector<int32_t>{} : std::vector<int32_t>{GetParam().To});
}

INSTANTIATE_TEST_SUITE_P(RxSlider, SliderKeyTest,
                         ::testing::Values(TSliderKey{"Right", 100, VK_RIGHT, 110},
                                           TSliderKey{"Up", 100, VK_UP, 110},
                                           TSliderKey{"Left", 100, VK_LEFT, 90},
                                           TSliderKey{"Down", 60, VK_DOWN, 50},
                                           TSliderKey{"StopsAtTheTop", 200, VK_RIGHT, 200},
                                           TSliderKey{"StopsAtTheBottom", 50, VK_LEFT, 50}),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST_F(RxControlsTest, DraggingTheSliderMovesItInStepsWithinTheRange) {
  values.clear();
  MouseDown(slider, 75, 12);
  for (int32_t x = 75; x <= 160; x += 3) MouseMove(slider, x, 12, {ssLeft});
  for (int32_t x = 160; x >= -10; x -= 7) MouseMove(slider, x, 12, {ssLeft});
  MouseUp(slider, 98, 12);
  EXPECT_EQ(slider->Value(), 150);
  ASSERT_FALSE(values.empty());
  EXPECT_EQ(values.front(), 130);
  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(values[i] % 10, 0) << i;
    EXPECT_GE(values[i], 50);
    EXPECT_LE(values[i], 200);
    if (i > 0) {
      EXPECT_NE(values[i], values[i - 1]) << "one event per change";
    }
  }
  EXPECT_NE(std::find(values.begin(), values.end(), 200), values.end());
  EXPECT_NE(std::find(values.begin(), values.end(), 50), values.end());

  values.clear();
  slider->SetValue(120);
  slider->SetValue(120);
  slider->SetValue(500);
  EXPECT_EQ(values, (std::vector<int32_t>{120, 200}));
}

TEST_F(RxControlsTest, ToolPanelScreenshot) {
  auto* second = new TrxSwitch(form);
  second->SetParent(panel);
  second->SetBounds(8, 27, 90, 22);
  second->SetCaption("&Locked");
  second->SetStateOn(true);
  ProcessEvents();
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  const AnsiString folder = IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder());
  EXPECT_TRUE(GrabToPng(panel, folder + "rx_toolpanel.png"));
}

}  // namespace
