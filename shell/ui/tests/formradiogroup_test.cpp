// The options panel of the transfer dialogs on its own: the record limit it reads and the controls
// each arrangement shows.
#include "shell/ui/formradiogroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"

using namespace gui_test;

namespace {

struct LimitCase {
  const char* name;
  const char* typed;  // nullptr: the second item chosen
  int32_t records;
};

class RecordLimitTest : public testing::TestWithParam<LimitCase> {};

TEST_P(RecordLimitTest, TheTypedLimitReadsAsRecordsAFile) {
  std::unique_ptr<TFormRadioGroup> panel(CreateForm<TFormRadioGroup>(Application));
  EXPECT_EQ(panel->ComboNExported->Text(), "<unlimited>");
  if (GetParam().typed) {
    panel->ComboNExported->SetText(GetParam().typed);
  } else {
    panel->ComboNExported->SetItemIndex(1);
  }
  EXPECT_EQ(panel->GetNRecords(), GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(
    Typed, RecordLimitTest,
    testing::Values(LimitCase{"Unlimited", "<unlimited>", 2000000000}, LimitCase{"Zero", "0", 2000000000},
                    LimitCase{"Letters", "abc", 2000000000}, LimitCase{"Negative", "-5", 2000000000},
                    LimitCase{"TooLarge", "99999999999", 2000000000}, LimitCase{"FiveThousand", "5000", 5000},
                    LimitCase{"One", "1", 1}, LimitCase{"IsisItem", nullptr, 240000}),
    [](const testing::TestParamInfo<LimitCase>& p) { return std::string(p.param.name); });

// The visible controls, in a fixed order, and where the radio group and the label stand.
struct Arrangement {
  std::vector<std::string> shown;
  bool radioFills;
  int32_t radioWidth;  // when it does not fill the panel
  int32_t labelLeft;   // when the label shows; the combo box stands there too
};

struct StateCase {
  const char* name;
  std::vector<int32_t> states;  // set one after the other after the panel shows
  Arrangement expected;
};

Arrangement Seen(TFormRadioGroup& Panel) {
  Arrangement a;
  const std::pair<const char*, TControl*> controls[] = {
      {"radio", Panel.RadioSelect},           {"label", Panel.Label1},
      {"limit", Panel.ComboNExported},        {"link", Panel.CheckJCAMPHeader},
      {"hydrogens", Panel.CheckAddHydrogens}, {"id", Panel.CheckAddID}};
  for (const auto& [name, control] : controls)
    if (control->Visible()) a.shown.push_back(name);
  a.radioFills = Panel.RadioSelect->Align() == alClient;
  a.radioWidth = a.radioFills ? 0 : Panel.RadioSelect->Width();
  a.labelLeft = Panel.Label1->Visible() ? Panel.Label1->Left() : 0;
  if (Panel.Label1->Visible()) {
    EXPECT_EQ(Panel.ComboNExported->Left(), a.labelLeft);
  }
  return a;
}

class PanelStateTest : public testing::TestWithParam<StateCase> {};

TEST_P(PanelStateTest, EachArrangementShowsItsControls) {
  std::unique_ptr<TFormRadioGroup> panel(CreateForm<TFormRadioGroup>(Application));
  panel->RadioSelect->Items()->Add("Third");
  panel->DialShow();
  for (int32_t state : GetParam().states) panel->SetState(state);
  const Arrangement seen = Seen(*panel);
  const Arrangement& expected = GetParam().expected;
  EXPECT_EQ(seen.shown, expected.shown);
  EXPECT_EQ(seen.radioFills, expected.radioFills);
  EXPECT_EQ(seen.radioWidth, expected.radioWidth);
  EXPECT_EQ(seen.labelLeft, expected.labelLeft);
  // A shown radio group keeps two items at most.
  if (!GetParam().states.empty() && panel->RadioSelect->Visible()) {
    EXPECT_EQ(panel->RadioSelect->Items()->Count(), 2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    States, PanelStateTest,
    testing::Values(
        StateCase{"Shown", {}, {{"radio", "label", "hydrogens", "id"}, true, 0, 272}},
        StateCase{"RadioOnly", {0}, {{"radio", "hydrogens", "id"}, true, 0, 0}},
        // The limit alone moves to the left edge.
        StateCase{"LimitOnly", {1}, {{"label", "limit", "hydrogens", "id"}, false, 264, 16}},
        // The radio group makes room for the limit beside it.
        StateCase{"TypeAndLimit", {2}, {{"radio", "label", "limit", "hydrogens", "id"}, false, 264, 272}},
        StateCase{"LinkBlockOnly", {10}, {{"link"}, true, 0, 0}},
        // After the LINK block state the switches stay hidden and the LINK box stays.
        StateCase{
            "TypeAndLimitAfterLinkBlock", {10, 2}, {{"radio", "label", "limit", "link"}, false, 264, 272}},
        StateCase{"RadioFillsAgain", {2, 0}, {{"radio", "hydrogens", "id"}, true, 0, 0}}),
    [](const testing::TestParamInfo<StateCase>& p) { return std::string(p.param.name); });

}  // namespace
