/*
 * Checks which lines are taken out of a control's property text, and that the two name tables
 * agree in content and order.
 */
#include "forms/proplist.h"

#include <gtest/gtest.h>

namespace {

struct RemoveCase {
  const char* Name;
  AnsiString Text;
  AnsiString Expected;
};

class RemoveLayout : public testing::TestWithParam<RemoveCase> {};

TEST_P(RemoveLayout, KeepsOnlyWhatTheFormDoesNotDecide) {
  AnsiString text = GetParam().Text;
  // The text is changed in place, so the test works on a copy of the parameter.
  RemoveLayoutProperties(text);
  EXPECT_EQ(text, GetParam().Expected);
}

// Names match in any case and as a whole, so "Align" goes and "Alignment" stays. Indents of none,
// one or two spaces count as the element's own, four as a sub-object's. Bare line breaks come out
// as CR LF, and a last line without a break gets one.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveLayout,
    testing::Values(
        RemoveCase{"PositionGoesCaptionAndFontStay",
                   "object TLabel\r\n  Left = 8\r\n  Caption = 'Mass'\r\n  Font.Name = 'Arial'\r\nend\r\n",
                   "object TLabel\r\n  Caption = 'Mass'\r\n  Font.Name = 'Arial'\r\nend\r\n"},
        RemoveCase{"TagAndTabOrderGoTabWidthStays",
                   "object TListBox\r\n  Tag = 3\r\n  TabOrder = 0\r\n  TabWidth = 8\r\nend\r\n",
                   "object TListBox\r\n  TabWidth = 8\r\nend\r\n"},
        RemoveCase{"QuotedTextStays", "object TLabel\r\n  Caption = 'Left = 5'\r\nend\r\n",
                   "object TLabel\r\n  Caption = 'Left = 5'\r\nend\r\n"},
        RemoveCase{"SubObjectPropertyStays",
                   "object TLabel\r\n  Font.Height = -11\r\n    Width = 3\r\nend\r\n",
                   "object TLabel\r\n  Font.Height = -11\r\n    Width = 3\r\nend\r\n"},
        RemoveCase{"AlignmentIsNotAlign",
                   "object TLabel\r\n  Align = alClient\r\n  Alignment = taCenter\r\nend\r\n",
                   "object TLabel\r\n  Alignment = taCenter\r\nend\r\n"},
        RemoveCase{"AnyCaseAndBareLineBreaks", "object TEdit\nleft = 1\n readonly = True\n  Text = 'x'\nend",
                   "object TEdit\r\n  Text = 'x'\r\nend\r\n"},
        RemoveCase{"EmptyText", "", ""}),
    [](const testing::TestParamInfo<RemoveCase>& p) { return p.param.Name; });

TEST(LayoutNames, HiddenNamesAreTheLayoutNamesWithoutAlignThenTheirOwn) {
  size_t h = 0;
  for (const char* name : LayoutPropertyNames) {
    // ALIGN is passed over without advancing h, so the later names stay in step.
    if (AnsiString(name) == "ALIGN") continue;
    EXPECT_STREQ(HiddenInspectorPropertyNames[h++], name);
  }
  // The 18 layout names less ALIGN give 17, so the inspector's own names fill places 17 to 47.
  EXPECT_EQ(h, 17u);
  EXPECT_STREQ(HiddenInspectorPropertyNames[17], "PARENTCOLOR");
  EXPECT_STREQ(HiddenInspectorPropertyNames[47], "FIXEDROWS");
}

}  // namespace
