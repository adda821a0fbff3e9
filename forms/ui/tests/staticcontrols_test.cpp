/*
 * Checks that form controls survive being written as property text and read back. The tests build
 * controls on a form made in SetUp, change them and write them with ControlToPropertyString;
 * RoundTrip compares that text with a golden file and loads it into a second control, which must
 * write it identically. Other tests feed hand-written texts to PropertyStringToControl and look at
 * what changed. The form owns the controls, so deleting it in TearDown frees them.
 */
#include "forms/ui/staticcontrols.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "forms/proplist.h"
#include "forms/ui/propertystrings.h"
#include "platform/gui/application.h"
#include "platform/gui/forms.h"

namespace {

// A file that cannot be opened gives an empty text, so a missing golden file shows up as a failed
// comparison.
AnsiString ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Set ZARN_WRITE_GOLDEN=1 to write the golden texts anew (then look at them before committing).
void ExpectGolden(const AnsiString& text, const std::string& name) {
  std::string path = std::string(ZARN_TEST_DATA_DIR) + "/" + name + ".txt";
  // The temporary stream closes at the end of this statement, so the comparison below reads the
  // finished file.
  if (std::getenv("ZARN_WRITE_GOLDEN")) std::ofstream(path, std::ios::binary) << text;
  EXPECT_EQ(text, ReadFile(path)) << name;
}

class StaticControls : public testing::Test {
 protected:
  void SetUp() override { form = new TForm(Application); }
  void TearDown() override { delete form; }

  template <class C>
  C* Make() {
    auto* c = new C(form);
    c->SetParent(form);
    c->SetBounds(10, 20, 200, 100);
    return c;
  }

  // Writes the control's text, checks it against its golden file and reads it into a fresh
  // control of the class, which must write the same bytes.
  template <class C>
  void RoundTrip(C* control, const char* golden) {
    AnsiString text = ControlToPropertyString(control);
    ExpectGolden(text, golden);
    C* fresh = Make<C>();
    PropertyStringToControl(text, fresh);
    EXPECT_EQ(ControlToPropertyString(fresh), text);
  }

  TForm* form = nullptr;
};

TEST_F(StaticControls, LinkButtonKeepsItsAddress) {
  auto* b = Make<TLinkButton>();
  b->SetCaption("PubChem");
  b->SetURL("https://pubchem.ncbi.nlm.nih.gov/");
  RoundTrip(b, "TLinkButton");
}

TEST_F(StaticControls, LinkPageSettingsLiveInTheHiddenHolder) {
  auto* d = Make<TDummyControl>();
  EXPECT_FALSE(d->Visible());
  d->SetURL("https://example.org/page.html");
  d->SetCursor(crHandPoint);
  d->SetHint("Open the page");
  d->SetShowHint(true);
  RoundTrip(d, "TDummyControl");
}

TEST_F(StaticControls, TableFillsFromDelimitedLinesOnlyOnceTheyChange) {
  auto* g = Make<TPropStringGrid>();
  // The help line is there but has not filled the grid.
  ASSERT_EQ(g->DelimitedLines()->Count(), 1);
  EXPECT_EQ(g->Cells(0, 0), "");

  g->SetNFixedCols(0);
  g->SetNFixedRows(0);
  TStringList lines;
  lines.Add("a|b|c");
  lines.Add("d|");
  g->SetDelimitedLines(&lines);
  // The longest line sets the columns: "a|b|c" has three fields, "d|" has two, the second one
  // empty. Cells takes the column first, then the row.
  EXPECT_EQ(g->ColCount(), 3);
  EXPECT_EQ(g->RowCount(), 2);
  EXPECT_EQ(g->Cells(0, 0), "a");
  EXPECT_EQ(g->Cells(2, 0), "c");
  EXPECT_EQ(g->Cells(0, 1), "d");
  EXPECT_EQ(g->Cells(1, 1), "");
  RoundTrip(g, "TPropStringGrid");
}

TEST_F(StaticControls, TableKeepsItsFixedRowsAndColumnsWithoutLines) {
  auto* g = Make<TPropStringGrid>();
  g->SetNFixedCols(1);
  g->SetNFixedRows(1);
  g->DelimitedLines()->Clear();
  // With no lines left, the grid shrinks to its fixed part.
  EXPECT_EQ(g->RowCount(), 1);
  EXPECT_EQ(g->ColCount(), 1);
}

TEST_F(StaticControls, OLEObjectBytesRoundTripWithTheirLength) {
  auto* c = Make<TPropOLEContainer>();
  EXPECT_EQ(ControlToPropertyString(c).find("OLEStreamProp"), AnsiString::npos);
  // The length is given because the bytes hold a zero, where a plain C string would end.
  c->SetOLEStream(AnsiString("\xD0\xCF\x11\xE0\x00\x01", 6));
  RoundTrip(c, "TPropOLEContainer");
}

TEST_F(StaticControls, OLEObjectWithALengthPastItsDataIsRefused) {
  auto* c = Make<TPropOLEContainer>();
  // The first four bytes are the length, low byte first: 0A000000 announces 10 bytes, but only 41
  // 42 43 follow, so nothing is taken. With 03000000 the same three bytes fit and give "ABC".
  PropertyStringToControl("object X: TPropOLEContainer\r\n  OLEStreamProp = {0A000000414243}\r\nend\r\n", c);
  EXPECT_TRUE(c->OLEStream().empty());
  PropertyStringToControl("object X: TPropOLEContainer\r\n  OLEStreamProp = {FFFFFFFF}\r\nend\r\n", c);
  EXPECT_TRUE(c->OLEStream().empty());
  PropertyStringToControl("object X: TPropOLEContainer\r\n  OLEStreamProp = {03000000414243}\r\nend\r\n", c);
  EXPECT_EQ(c->OLEStream(), "ABC");
}

TEST_F(StaticControls, AStoredTextNeverMovesSizesOrRenamesTheElement) {
  auto* source = Make<TLabel>();
  source->SetName("Label9");
  source->SetAlign(alClient);
  source->SetBounds(1, 2, 3, 4);
  source->SetCaption("Boiling point");
  AnsiString text = ControlToPropertyString(source);
  RemoveLayoutProperties(text);

  // Label elements are not auto-sized: the form gives them their size.
  auto* target = Make<TLabel>();
  target->SetAutoSize(false);
  target->SetBounds(10, 20, 200, 100);
  target->SetName("Element1");
  PropertyStringToControl(text, target);
  EXPECT_EQ(target->Caption(), "Boiling point");
  // Rect holds edges, not sizes: 10 + 200 = 210 and 20 + 100 = 120.
  EXPECT_EQ(target->BoundsRect(), Rect(10, 20, 210, 120));
  EXPECT_EQ(target->Align(), alNone);
  EXPECT_EQ(target->Name(), "Element1");
}

TEST_F(StaticControls, EmptyOrBrokenTextsLeaveTheControlAsItWas) {
  auto* label = Make<TLabel>();
  label->SetCaption("Kept");
  PropertyStringToControl("", label);
  PropertyStringToControl("object X: TLabel\r\n  Caption = 'Half", label);
  EXPECT_EQ(label->Caption(), "Kept");
  // Properties are applied as they are read, so the finished Caption line counts even though Width
  // has no value.
  PropertyStringToControl("object X: TLabel\r\n  Caption = 'New'\r\n  Width = ", label);
  EXPECT_EQ(label->Caption(), "New");
}

}  // namespace
