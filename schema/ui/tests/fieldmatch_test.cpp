/*
 * Tests the dialog that pairs the fields of an import source with those of a database, and
 * ManualFieldMatch, which runs it. The dialog works on pointers to the fixture's two field lists
 * and match list: the grid shows the source fields with their destinations, and a list offers the
 * destinations still free. Tests move entries by mouse and read grid and list back. In the match
 * list the position is the source field's index and the value is the destination's index, or -1
 * for none. RegisterFieldMatchDialog must run before ManualFieldMatch can open the dialog.
 */
#include "schema/ui/fieldmatch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "core/int32list.h"
#include "platform/gui/application.h"
#include "platform/gui/drag.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

using namespace gui_test;

namespace {

constexpr int32_t ftReal = 3, ftRealWithUnits = 4, ftInteger = 5, ftANSIString = 6, ftText = 8, ftDate = 14,
                  ftNMR = 24;

// Grid rows of the source fields below.
constexpr int32_t rowName = 4, rowMp = 5, rowShifts = 6, rowComment = 7, rowCas = 8;

void AddField(TFullDBContent& list, const AnsiString& name, int32_t type, int32_t id, int32_t arraySize = 0,
              uint8_t flag = 0) {
  TSingleBase f;
  f.ZeroData();
  f.FieldName = name;
  f.FieldType = type;
  f.ThisID = id;
  f.ArraySize = arraySize;
  f.TypeFlag = flag;
  list.Add(&f);
}

class FieldMatchTest : public testing::Test {
 protected:
  // NAME, MP and COMMENT have a namesake apart from case and are paired automatically; SHIFTS and
  // CAS start free. With the fixed fields at 0 to 2, the destination indexes are Name 3, Mp 4, NMR
  // 5, Code 6, Comment 7, Made 8 and Boiling point 9.
  void SetUp() override {
    // An SD file of eight fields; a database of ten.
    AddField(source, "NAME", ftANSIString, 4);
    AddField(source, "MP", ftReal, 5);
    AddField(source, "SHIFTS", ftReal, 6, 2, tfAtomAssigned);
    AddField(source, "COMMENT", ftText, 7);
    AddField(source, "CAS", ftANSIString, 8);
    AddField(destination, "Name", ftANSIString, 4);
    AddField(destination, "Mp", ftReal, 5);
    AddField(destination, "NMR", ftNMR, 6);
    AddField(destination, "Code", ftInteger, 7);
    AddField(destination, "Comment", ftText, 8);
    AddField(destination, "Made", ftDate, 9);
    AddField(destination, "Boiling point", ftReal, 10, 1, tfRange);
  }
  // The dialog is registered for the whole program, so empty services are set to keep it out of
  // the next test.
  void TearDown() override { RegisterContentDialogServices({}); }

  // doubly shows the rows for the files of duplicate and bad records. Dialogs opened in one test
  // share the match list, so some loops clear it between rounds.
  std::unique_ptr<TFieldMatch> Open(const AnsiString& sourceName = "/data/in/sample.sdf", bool doubly = true,
                                    const AnsiString& filter = "") {
    std::unique_ptr<TFieldMatch> d(CreateForm<TFieldMatch>(Application, &source, &destination, &match,
                                                           sourceName, "/data/db/target.zov", filter, doubly,
                                                           false));
    d->Show();
    ProcessEvents();
    return d;
  }
  static std::vector<AnsiString> Entries(TFieldMatch& d) {
    std::vector<AnsiString> texts;
    for (int32_t i = 0; i < d.ListDestination->Items().Count(); i++)
      texts.push_back(d.ListDestination->Items().Strings(i));
    return texts;
  }
  // The destination names of the grid's rows below the heading.
  static std::vector<AnsiString> Destinations(TFieldMatch& d) {
    std::vector<AnsiString> texts;
    // Grid row 1 becomes element 0, which is why the tests index this vector with row - 1.
    for (int32_t r = 1; r < d.GridSource->RowCount(); r++) texts.push_back(d.GridSource->Cells(3, r));
    return texts;
  }
  // Positions shift as entries leave and return, so they are looked up by name right before use. A
  // missing name fails the test but still returns -1.
  static int32_t Entry(TFieldMatch& d, const AnsiString& name) {
    const int32_t i = d.ListDestination->Items().IndexOf(name);
    EXPECT_GE(i, 0) << name;
    return i;
  }
  std::vector<int32_t> Matched() const {
    std::vector<int32_t> values;
    for (int32_t i = 0; i < match.Count(); i++) values.push_back(match.AsLongint(i));
    return values;
  }
  static TPoint Centre(const TRect& r) { return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }
  static TPoint EntryPoint(TFieldMatch& d, int32_t entry) {
    return Centre(d.ListDestination->ItemRect(entry));
  }
  static TPoint CellPoint(TFieldMatch& d, int32_t col, int32_t row) {
    return Centre(d.GridSource->CellRect(col, row));
  }

  // The user's two ways of assigning a list entry to a row.
  static void DragEntry(TFieldMatch& d, const AnsiString& name, int32_t row) {
    const int32_t entry = Entry(d, name);
    // The drop is on the source column, not the destination column: the row decides what is
    // assigned.
    Drag(d.ListDestination, EntryPoint(d, entry), d.GridSource, CellPoint(d, 1, row), 6);
  }
  static void DoubleClickEntry(TFieldMatch& d, const AnsiString& name, int32_t row) {
    // A double click assigns to the grid's current row, so that row is clicked first.
    Click(d.GridSource, CellPoint(d, 1, row).X, CellPoint(d, 1, row).Y);
    const int32_t entry = Entry(d, name);
    DblClick(d.ListDestination, EntryPoint(d, entry).X, EntryPoint(d, entry).Y);
  }
  using TAssignWay = std::function<void(TFieldMatch&, const AnsiString&, int32_t)>;
  // Tests loop over both ways, which holds dropping and double clicking to the same rules.
  const std::vector<std::pair<const char*, TAssignWay>> ways{{"drag", DragEntry},
                                                             {"double click", DoubleClickEntry}};

  static AnsiString ScreenshotName(const AnsiString& name) {
    const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
    return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
  }

  TFullDBContent source, destination;
  TInt32List match;
  // Must stay above scope, whose initialiser uses it. Members are destroyed in reverse order, so
  // the scope ends while the presenter still exists.
  std::shared_ptr<TScriptedMessageBoxPresenter> presenter = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{presenter};
};

TEST_F(FieldMatchTest, StartsWithTheAutomaticAssignmentAndTheUnassignedFields) {
  auto d = Open();
  EXPECT_EQ(d->Caption(), "Match up database fields with imported file ones");
  EXPECT_EQ(d->LabelSource->Caption(), "Source: sample.sdf");
  EXPECT_EQ(d->LabelDestination->Caption(), "Destination: target.zov");
  EXPECT_EQ(d->GridSource->Cells(1, 0), "Source");
  EXPECT_EQ(d->GridSource->Cells(3, 0), "Destination");
  EXPECT_EQ(Destinations(*d), (std::vector<AnsiString>{"Structure", "Brutto-formula", "Molecular weight",
                                                       "Name", "Mp", "", "Comment", ""}));
  EXPECT_EQ(Entries(*d), (std::vector<AnsiString>{"NMR", "Code", "Made", "Boiling point"}));
  EXPECT_EQ(d->ListDestination->ItemHeight(), 19);
  // The first row below the fixed rows is described.
  EXPECT_EQ(d->GridSource->Row(), rowName);
  EXPECT_EQ(d->LabelSourceType->Caption(), "ANSIString");
  EXPECT_EQ(d->LabelSourceType->Font()->Color(), clBlue);
  EXPECT_FALSE(d->BitHelp->Visible());

  Click(d->GridSource, CellPoint(*d, 1, rowShifts).X, CellPoint(*d, 1, rowShifts).Y);
  EXPECT_EQ(d->LabelSourceType->Caption(), "Real");
  // An array size above 0 is described as Array, even the 1 of Boiling point below; a flag follows
  // on its own line.
  EXPECT_EQ(d->LabelSourceDescription->Caption(), "Array\r\nAssigned to atoms");
  EXPECT_EQ(d->LabelDestinationType->Caption(), "Not assigned!");
  EXPECT_EQ(d->LabelDestinationType->Font()->Color(), clRed);
  // Boiling point is the last of the four entries, index 3, so both coordinates come from the same
  // entry.
  Click(d->ListDestination, EntryPoint(*d, Entry(*d, "Boiling point")).X, EntryPoint(*d, 3).Y);
  EXPECT_EQ(d->LabelUnassignedType->Caption(), "Real");
  EXPECT_EQ(d->LabelUnassignedDescription->Caption(), "Array\r\nRange");
}

TEST_F(FieldMatchTest, TheFixedFieldsStayAssignedToThemselves) {
  auto d = Open();
  for (int32_t row = 1; row < TFieldMatch::FixedRowCount; row++) {
    for (const auto& [way, assign] : ways) {
      assign(*d, "Code", row);
      // The fixed fields lead both lists in the same order, so row r must keep destination item r
      // - 1.
      EXPECT_EQ(Destinations(*d)[row - 1], destination.GetItem(row - 1)->FieldName) << way << " row " << row;
    }
    // Neither a double click nor a drag of the destination image takes it away.
    Click(d->GridSource, CellPoint(*d, 1, row).X, CellPoint(*d, 1, row).Y);
    DblClick(d->GridSource, CellPoint(*d, 1, row).X, CellPoint(*d, 1, row).Y);
    // Column 2 holds the destination image, and dragging it to the list would unassign an ordinary
    // row.
    Drag(d->GridSource, CellPoint(*d, 2, row), d->ListDestination, Point(20, 120), 6);
    EXPECT_EQ(Destinations(*d)[row - 1], destination.GetItem(row - 1)->FieldName) << "row " << row;
  }
  EXPECT_EQ(Entries(*d), (std::vector<AnsiString>{"NMR", "Code", "Made", "Boiling point"}));
  // The attempts are refused outright, without the reassignment question.
  EXPECT_TRUE(presenter->Requests().empty());
}

// Drops and double clicks follow the type table, and real pairs assigned to atoms may become
// multiplets.
TEST_F(FieldMatchTest, AssigningFollowsTheConversionRules) {
  // CAS and SHIFTS both start unassigned, so no reassignment question comes up in these cases.
  const struct {
    const char* Name;
    int32_t Row;
    const char* Entry;
    bool Allowed;
  } cases[] = {{"string to date", rowCas, "Made", true},
               {"string to multiplets", rowCas, "NMR", false},
               {"atom real pair to multiplets", rowShifts, "NMR", true},
               {"atom real pair to date", rowShifts, "Made", false},
               {"atom real pair to integer", rowShifts, "Code", true}};
  for (const auto& c : cases) {
    for (const auto& [way, assign] : ways) {
      // The dialog of the previous round worked on this list; cleared, it lets the next one start
      // from the automatic pairing.
      match.Clear();
      auto d = Open();
      assign(*d, c.Entry, c.Row);
      EXPECT_EQ(Destinations(*d)[c.Row - 1], c.Allowed ? c.Entry : "") << c.Name << " by " << way;
      // An accepted entry leaves the list, and a refused one stays there.
      EXPECT_EQ(d->ListDestination->Items().IndexOf(c.Entry) < 0, c.Allowed) << c.Name << " by " << way;
    }
  }
}

TEST_F(FieldMatchTest, OnlyRealColumnsAssignedToAtomsBecomeMultiplets) {
  // One or two real columns, with or without units, pass if they are assigned to atoms. A third
  // column, a missing atom flag or an integer type is refused.
  const struct {
    const char* Name;
    int32_t Type, ArraySize;
    uint8_t Flag;
    bool Allowed;
  } cases[] = {{"two real columns", ftReal, 2, tfAtomAssigned, true},
               {"one real column", ftReal, 1, tfAtomAssigned, true},
               {"real with units", ftRealWithUnits, 2, tfAtomAssigned, true},
               {"three columns", ftReal, 3, tfAtomAssigned, false},
               {"not assigned to atoms", ftReal, 2, 0, false},
               {"integers", ftInteger, 2, tfAtomAssigned, false}};
  for (const auto& c : cases) {
    // Changed in the source list itself, so the dialog opened next sees the new type.
    TSingleBase* shifts = source.GetItem(rowShifts - 1);
    shifts->FieldType = c.Type;
    shifts->ArraySize = c.ArraySize;
    shifts->TypeFlag = c.Flag;
    auto d = Open();
    // CanAssign judges the selected list entry against the row, so NMR must be selected first.
    d->ListDestination->SetItemIndex(Entry(*d, "NMR"));
    EXPECT_EQ(d->CanAssign(rowShifts), c.Allowed) << c.Name;
    // Starts as the wrong answer, so the handler has to set it in both directions.
    bool accept = !c.Allowed;
    const TPoint at = CellPoint(*d, 3, rowShifts);
    d->GridSourceDragOver(d->GridSource, d->ListDestination, at.X, at.Y, dsDragMove, accept);
    EXPECT_EQ(accept, c.Allowed) << c.Name;
  }
}

TEST_F(FieldMatchTest, ReassigningAsksAndReturnsThePreviousDestinationInPlace) {
  for (const auto& [way, assign] : ways) {
    match.Clear();
    auto d = Open();
    // The answer is set ahead, because the question comes up during the assignment.
    presenter->Answer(mrNo);
    assign(*d, "Code", rowMp);
    EXPECT_EQ(Destinations(*d)[rowMp - 1], "Mp") << way;
    EXPECT_EQ(Entries(*d), (std::vector<AnsiString>{"NMR", "Code", "Made", "Boiling point"})) << way;

    presenter->Answer(mrYes);
    assign(*d, "Code", rowMp);
    EXPECT_EQ(Destinations(*d)[rowMp - 1], "Code") << way;
    // Mp takes the place that Code had, index 1, and does not go to the end.
    EXPECT_EQ(Entries(*d), (std::vector<AnsiString>{"NMR", "Mp", "Made", "Boiling point"})) << way;
    EXPECT_EQ(d->ListDestination->ItemIndex(), -1) << way;
    EXPECT_EQ(d->LabelDestinationType->Caption(), "Integer") << way;
  }
  // Two ways with two attempts each, and one question per attempt.
  ASSERT_EQ(presenter->Requests().size(), 4u);
  EXPECT_EQ(presenter->Requests()[0].Text, "Warning! The item has already been assigned. Reassign it?");
  EXPECT_EQ(presenter->Requests()[0].Buttons, (TMsgDlgButtons{mbYes, mbNo}));
}

TEST_F(FieldMatchTest, UnassigningReturnsTheDestinationToTheList) {
  auto d = Open();
  // Pressing elsewhere than on the destination image starts no drag.
  Drag(d->GridSource, CellPoint(*d, 3, rowName), d->ListDestination, Point(20, 120), 6);
  EXPECT_EQ(Destinations(*d)[rowName - 1], "Name");
  // The four entries take 4 * 19 = 76 pixels, so the drop at height 120 lands in the empty part of
  // the list. A field unassigned like this goes to the end, unlike one replaced by another.
  Drag(d->GridSource, CellPoint(*d, 2, rowName), d->ListDestination, Point(20, 120), 6);
  EXPECT_EQ(Destinations(*d)[rowName - 1], "");
  EXPECT_EQ(Entries(*d), (std::vector<AnsiString>{"NMR", "Code", "Made", "Boiling point", "Name"}));
  EXPECT_EQ(d->LabelDestinationType->Caption(), "Not assigned!");
  // A double click on an assigned row unassigns it; no list entry is involved.
  DblClick(d->GridSource, CellPoint(*d, 1, rowComment).X, CellPoint(*d, 1, rowComment).Y);
  EXPECT_EQ(Destinations(*d)[rowComment - 1], "");
  EXPECT_EQ(Entries(*d).back(), "Comment");
  // Neither the drag that did not start nor the completed one is left running.
  EXPECT_FALSE(DragActive());
}

TEST_F(FieldMatchTest, TheCursorShowsWhereADragMayStart) {
  auto d = Open();
  // The image can be dragged if the row has a destination and is not fixed: Name qualifies, the
  // blank SHIFTS and fixed row 1 do not.
  MouseMove(d->GridSource, CellPoint(*d, 2, rowName).X, CellPoint(*d, 2, rowName).Y);
  EXPECT_EQ(d->GridSource->Cursor(), crDrag);
  MouseMove(d->GridSource, CellPoint(*d, 2, rowShifts).X, CellPoint(*d, 2, rowShifts).Y);
  EXPECT_EQ(d->GridSource->Cursor(), crDefault);
  MouseMove(d->GridSource, CellPoint(*d, 2, 1).X, CellPoint(*d, 2, 1).Y);
  EXPECT_EQ(d->GridSource->Cursor(), crDefault);
  MouseMove(d->ListDestination, EntryPoint(*d, 0).X, EntryPoint(*d, 0).Y);
  EXPECT_EQ(d->ListDestination->Cursor(), crDrag);
  // Height 200 lies below the last entry, where there is nothing to drag.
  MouseMove(d->ListDestination, 20, 200);
  EXPECT_EQ(d->ListDestination->Cursor(), crDefault);
  // The drop highlight asks without a position: yes once an entry is selected.
  bool accept = true;
  d->GridSourceDragOver(d->GridSource, d->ListDestination, -1, -1, dsDragEnter, accept);
  EXPECT_FALSE(accept);
  d->ListDestination->SetItemIndex(1);
  d->GridSourceDragOver(d->GridSource, d->ListDestination, -1, -1, dsDragEnter, accept);
  EXPECT_TRUE(accept);
}

TEST_F(FieldMatchTest, OKWritesTheAssignmentAndCancelDoesNot) {
  // Runs one modal dialog in which CAS gets Made and NAME loses its destination, then presses OK
  // or Cancel. The last argument of ManualFieldMatch asks for the dialog, and the result tells
  // whether OK closed it.
  const auto session = [&](bool ok) {
    OnNextModal([&, ok](TForm* form) {
      auto* d = static_cast<TFieldMatch*>(form);
      DragEntry(*d, "Made", rowCas);
      Drag(d->GridSource, CellPoint(*d, 2, rowName), d->ListDestination, Point(20, 120), 6);
      Click(ok ? d->BitOK : d->BitCancel);
    });
    AnsiString dup, bad, log;
    return source.ManualFieldMatch(&destination, "/data/in/sample.sdf", "target.zov", "", &match, false, dup,
                                   bad, log, true);
  };
  RegisterFieldMatchDialog();
  EXPECT_FALSE(session(false));
  // Cancel drops the user's changes, but the automatic pairing stays in the list. It has ten
  // values, one per destination field, so the last two lie past the eight source fields. COMMENT,
  // item 6, holds 7, the index of Comment.
  const std::vector<int32_t> automatic{0, 1, 2, 3, 4, -1, 7, -1, -1, -1};
  EXPECT_EQ(Matched(), automatic);
  EXPECT_TRUE(session(true));
  // Compared with the automatic pairing, item 3 (NAME) is now -1 and item 7 (CAS) holds 8, which
  // is Made.
  EXPECT_EQ(Matched(), (std::vector<int32_t>{0, 1, 2, -1, 4, -1, 7, 8, -1, -1}));
}

TEST_F(FieldMatchTest, DefaultFilesTakeTheSourcesNameAndExtension) {
  const AnsiString logs = WritableProgramFileName("LOGS");
  {
    // A source ending in .TMP gives names ending in sdf, while table.rdf below keeps its own
    // extension. With an empty filter the dialog makes one from the extension.
    auto d = Open("/data/in/x.TMP");
    EXPECT_EQ(d->EditSaveDuplicates->Text(), logs + "/x_DUP.sdf");
    EXPECT_EQ(d->EditSaveBad->Text(), logs + "/x_BAD.sdf");
    EXPECT_EQ(d->FileDialog->DefaultExt(), "sdf");
    EXPECT_EQ(d->FileDialog->Filter(), "Data file (*.sdf)|*.sdf");
    EXPECT_TRUE(DirectoryExists(logs));
    EXPECT_TRUE(d->CheckSaveDuplicates->Checked());
    EXPECT_TRUE(d->CheckSaveBad->Checked());
  }
  auto d = Open("/data/in/table.rdf", true, "RD files (*.rdf)|*.rdf");
  EXPECT_EQ(d->EditSaveBad->Text(), logs + "/table_BAD.rdf");
  EXPECT_EQ(d->FileDialog->Filter(), "RD files (*.rdf)|*.rdf");
  // Unchecking disables a row; browsing puts the chosen name in.
  Click(d->CheckSaveBad);
  EXPECT_FALSE(d->EditSaveBad->Enabled());
  EXPECT_FALSE(d->BitBrowseBad->Enabled());
  Click(d->CheckSaveBad);
  EXPECT_TRUE(d->BitBrowseBad->Enabled());
  // The hook runs instead of the file dialog. It finds the current name filled in, and returning
  // true counts as a confirmed choice. It is set for the whole class, so it is removed right after
  // the click.
  TCommonDialog::SetExecuteHook([](TCommonDialog* dialog) {
    auto* open = static_cast<TOpenDialog*>(dialog);
    EXPECT_EQ(open->FileName(), WritableProgramFileName("LOGS") + "/table_DUP.rdf");
    open->SetFileName("/tmp/chosen.rdf");
    return true;
  });
  Click(d->BitBrowseDuplicates);
  TCommonDialog::SetExecuteHook({});
  EXPECT_EQ(d->EditSaveDuplicates->Text(), "/tmp/chosen.rdf");
}

TEST_F(FieldMatchTest, ManualFieldMatchHandsOutTheFileNamesOnlyWithTheFileRows) {
  RegisterFieldMatchDialog();
  const AnsiString logs = WritableProgramFileName("LOGS");
  // Without the rows both names come back empty; with them, an unchecked box empties its own name
  // and leaves the other.
  const struct {
    const char* Name;
    bool Doubly, UncheckBad;
    AnsiString Dup, Bad;
  } cases[] = {{"without the rows", false, false, "", ""},
               {"with the rows", true, false, logs + "/sample_DUP.sdf", logs + "/sample_BAD.sdf"},
               {"bad records unchecked", true, true, logs + "/sample_DUP.sdf", ""}};
  for (const auto& c : cases) {
    OnNextModal([&c](TForm* form) {
      auto* d = static_cast<TFieldMatch*>(form);
      // The element type is spelled out because a bare brace list of pointers to different control
      // classes has no common type.
      for (TControl* row : std::initializer_list<TControl*>{d->CheckSaveDuplicates, d->EditSaveDuplicates,
                                                            d->BitBrowseDuplicates, d->CheckSaveBad})
        EXPECT_EQ(row->Visible(), c.Doubly) << c.Name;
      EXPECT_FALSE(d->CheckLogFile->Visible());
      EXPECT_FALSE(d->RadioDuplicates->Visible());
      // The form ends 4 pixels below the hint line with or without the file rows.
      EXPECT_EQ(d->ClientHeight(), d->LabelHint->Top() + d->LabelHint->Height() + 4) << c.Name;
      if (c.UncheckBad) Click(d->CheckSaveBad);
      Click(d->BitOK);
    });
    // Filled beforehand, so that an empty result proves the call has cleared the name.
    AnsiString dup = "old", bad = "old", log;
    EXPECT_TRUE(source.ManualFieldMatch(&destination, "/data/in/sample.sdf", "target.zov", "", &match,
                                        c.Doubly, dup, bad, log, true))
        << c.Name;
    EXPECT_EQ(dup, c.Dup) << c.Name;
    EXPECT_EQ(bad, c.Bad) << c.Name;
    EXPECT_EQ(log, "") << c.Name;
  }
}

TEST_F(FieldMatchTest, WithoutTheDialogFieldsMatchByNameAlone) {
  RegisterFieldMatchDialog();
  TSingleBase* code = source.GetItem(rowCas - 1);
  code->FieldName = " code ";  // a string; the database's "Code" is an integer
  AnsiString dup, bad, log;
  // The dialog is registered, so it is the final false that keeps it from opening.
  EXPECT_TRUE(source.ManualFieldMatch(&destination, "/data/in/sample.sdf", "target.zov", "", &match, true,
                                      dup, bad, log, false));
  // Blanks around the name and its case do not count: CAS, item 7, gets Code, item 6.
  EXPECT_EQ(match.AsLongint(rowCas - 1), 6);
  // The file name is handed out even though no dialog was there to show it.
  EXPECT_EQ(bad, WritableProgramFileName("LOGS") + "/sample_BAD.sdf");
}

TEST_F(FieldMatchTest, MissingListsRaiseBeforeAnythingIsShown) {
  RegisterFieldMatchDialog();
  AnsiString dup, bad, log;
  // Compared at the end: a handler left behind by a dialog would show there if none was set
  // before.
  const TNotifyEvent before = Application->OnHint;
  // An exception of another type passes this catch and fails the test in the framework.
  const auto expectBadList = [&](const std::function<void()>& call, const char* name) {
    try {
      call();
      ADD_FAILURE() << name;
    } catch (const EBadList& e) {
      EXPECT_EQ(AnsiString(e.what()), GetResString(4204)) << name;
      EXPECT_EQ(AnsiString(e.what()), "Bad array pointer. Contact with program's supplier.");
    }
  };
  expectBadList(
      [&] { source.ManualFieldMatch(&destination, "s.sdf", "d", "", nullptr, true, dup, bad, log, true); },
      "no match list");
  // No dialog is asked for here, so the missing list is reported on that path as well.
  expectBadList(
      [&] { source.ManualFieldMatch(nullptr, "s.sdf", "d", "", &match, true, dup, bad, log, false); },
      "no destination");
  EXPECT_EQ(static_cast<bool>(Application->OnHint), static_cast<bool>(before));
}

TEST_F(FieldMatchTest, TheHintLineFollowsTheApplicationsHintWhileTheDialogLives) {
  int earlier = 0;
  // The handler refers to the local counter, so it must be removed before the test ends.
  Application->OnHint = [&](TObject*) { earlier++; };
  {
    auto d = Open();
    Application->SetHint("Drag an icon");
    EXPECT_EQ(d->LabelHint->Caption(), "Drag an icon");
    // While it lives, the dialog takes the hints for itself. Its destruction puts the earlier
    // handler back, which then counts one.
    EXPECT_EQ(earlier, 0);
  }
  Application->SetHint("after");
  EXPECT_EQ(earlier, 1);
  Application->OnHint = nullptr;
  Application->SetHint("");
}

TEST_F(FieldMatchTest, AFirstShowingAtAnotherResolutionScalesTheListRows) {
  std::unique_ptr<TFieldMatch> d(
      CreateForm<TFieldMatch>(Application, &source, &destination, &match, "s.sdf", "d.zov", "", true, false));
  // 19 * 144 / 96 is 28.5, cut to 28. The second call would give 38 for 192, but the rows are
  // scaled just once.
  d->FirstShow(144);
  EXPECT_EQ(d->ListDestination->ItemHeight(), 28);
  d->FirstShow(192);
  EXPECT_EQ(d->ListDestination->ItemHeight(), 28);
}

TEST_F(FieldMatchTest, ScreenshotOfAnSDSourceAgainstADatabase) {
  auto d = Open();
  // SHIFTS and the first list entry, NMR, are selected so that the picture shows descriptions for
  // both sides.
  Click(d->GridSource, CellPoint(*d, 1, rowShifts).X, CellPoint(*d, 1, rowShifts).Y);
  Click(d->ListDestination, EntryPoint(*d, 0).X, EntryPoint(*d, 0).Y);
  Application->SetHint("Drag an icon to the left table to assign the corresponding destination field");
  ProcessEvents();
  EXPECT_TRUE(GrabToPng(d.get(), ScreenshotName("schema_field_match.png")));
  // The hint belongs to the shared application object, so it is cleared for later tests.
  Application->SetHint("");
}

}  // namespace
