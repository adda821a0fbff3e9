// "Identical structures" over a database of real structures: an incoming record beside the two
// database records that share its structure, driven as the user drives it.

#include "transfer/ui/formidentical.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/int32list.h"
#include "core/tests/scratchfolder.h"
#include "core/undef.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "engine/enginewindows.h"
#include "forms/testing/fixturedatabase.h"
#include "platform/gui/application.h"
#include "platform/gui/keys.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"
#include "transfer/ui/identicalregistration.h"
#include "transfer/ui/tests/fieldspec.h"

using namespace gui_test;

namespace {

// Rows of the grid: entry i of the record stands in row i.
constexpr int32_t kFormulaRow = 1, kWeightRow = 2, kNameRow = 3, kCountRow = 4, kDensityRow = 5,
                  kShiftsRow = 6, kSpanRow = 7, kCheckedRow = 8;

const std::vector<TTransferFieldSpec> kMixedFields = {{"Name", ftv::ANSIString},
                                              {"Count", ftv::Integer},
                                              {"Density", ftv::Real},
                                              {"Shifts", ftv::Real, 2},
                                              {"Span", ftv::Integer, 0, tfRange},
                                              {"Checked", ftv::Boolean}};

class FormIdenticalTest : public ::testing::Test {
 protected:
  // A database of the fields with three records: NCI structure 7 in records 1 and 3, structure 12
  // in record 2.
  void MakeDatabase(const std::vector<TTransferFieldSpec>& Specs) {
    std::vector<std::unique_ptr<TSingleBase>> fields;
    TList list;
    for (const TTransferFieldSpec& spec : Specs) {
      auto field = FieldOfSpec(spec);
      list.Add(field.get());
      fields.push_back(std::move(field));
    }
    db = CreateFixtureDatabase(folder.Path(), "nci", list);
    const int32_t structures[] = {7, 12, 7};
    for (int32_t k = 1; k <= 3; ++k) {
      TFullEntryContent& entry = *db->FOneEntry;
      entry.EntryContent(0)->FMolecule = FixtureStructure(structures[k - 1]);
      if (TSingleEntry* name = entry.ContentFromName("Name")) name->FS[0] = "record " + IntToStr(k);
      if (TSingleEntry* count = entry.ContentFromName("Count")) count->FL[0] = k;
      if (TSingleEntry* density = entry.ContentFromName("Density"))
        density->FR[0] = 1.5f * static_cast<float>(k);
      ASSERT_EQ(db->AppendEntry(true), k);
    }
    candidates.Add(1);
    candidates.Add(3);
    // The incoming record: record 1 as a file brings it, with values of its own.
    source = std::make_unique<TFullEntryContent>(db->FDBContent.get(), nullptr, 0, 0);
    ASSERT_TRUE(db->ReadExternalContent(1, source.get()));
    if (TSingleEntry* name = source->ContentFromName("Name")) name->FS[0] = "incoming";
    if (TSingleEntry* count = source->ContentFromName("Count")) count->FL[0] = 42;
    if (TSingleEntry* density = source->ContentFromName("Density")) density->FR[0] = 0.75f;
  }

  std::unique_ptr<TFormIdentical> Open() {
    std::unique_ptr<TFormIdentical> dialog(CreateForm<TFormIdentical>(
        Application, source.get(), db.get(), &candidates, "nci.sdf", "nci", &lastRow, &lastLine));
    dialog->Show();
    ProcessEvents();
    return dialog;
  }

  // The user clicks the value cell of a row.
  static void ClickRow(TFormIdentical& d, int32_t Row) {
    TRect r = d.GridSource->CellRect(1, Row);
    if (r.Width() <= 0) {  // the user scrolls the row into view first
      d.GridSource->SetTopRow(Row);
      r = d.GridSource->CellRect(1, Row);
    }
    ASSERT_FALSE(r.Width() <= 0) << "row " << Row << " is not in view";
    Click(d.GridSource, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  // The user pastes a text over the whole text of the open cell editor.
  static void PasteOver(TFormIdentical& d, const AnsiString& Text) {
    QApplication::clipboard()->setText(QString::fromStdString(Text));
    PressKey(d.GridSource, 'A', {ssCtrl});
    PressKey(d.GridSource, 'V', {ssCtrl});
  }
  // The memo's line after a field name.
  static AnsiString ValueLine(const AnsiString& Memo, const AnsiString& Name) {
    const size_t at = Memo.find(Name + "\r\n");
    if (at == AnsiString::npos) return "";
    const size_t start = at + Name.size() + 2;
    return Memo.substr(start, Memo.find("\r\n", start) - start);
  }
  static AnsiString EditorText(TFormIdentical& d) { return d.GridSource->InplaceEditor()->Text(); }
  static void Choose(TComboBox* Combo, int32_t Item) {
    Combo->SetItemIndex(Item);
    Combo->Select();
  }
  static AnsiString ScreenshotName(const AnsiString& Name) {
    const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
    return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + Name;
  }

  ScratchFolder folder;
  std::unique_ptr<TDBManager> db;
  std::unique_ptr<TFullEntryContent> source;
  TInt32List candidates;
  int32_t lastRow = 0, lastLine = 0;
};

TEST_F(FormIdenticalTest, ShowsTheIncomingRecordBesideTheChosenDatabaseRecord) {
  MakeDatabase(kMixedFields);
  auto d = Open();
  EXPECT_EQ(d->Caption(), "Identical structures");
  EXPECT_EQ(d->LabelSource->Caption(), "So&urce nci.sdf");
  EXPECT_EQ(d->LabelDestination->Caption(), "&Destination nci");
  ASSERT_EQ(d->GridSource->RowCount(), source->Count());
  EXPECT_EQ(d->GridSource->Cells(0, 0), "Field name");
  EXPECT_EQ(d->GridSource->Cells(1, 0), "Field value");
  EXPECT_EQ(d->GridSource->Cells(0, kNameRow), "Name");
  EXPECT_EQ(d->GridSource->Cells(1, kNameRow), "incoming");
  EXPECT_EQ(Trim(d->GridSource->Cells(1, kCountRow)), "42");  // numbers padded as records show them
  EXPECT_EQ(d->GridSource->Cells(1, kFormulaRow), source->EntryContent(kFormulaRow)->AsString());
  EXPECT_EQ(d->GridSource->Cells(1, kShiftsRow), " ");  // an empty value shows one blank
  EXPECT_EQ(d->StructureSource->Molecule()->FAtom->NAtoms(),
            source->EntryContent(0)->FMolecule->FAtom->NAtoms());

  // The two candidates, the first shown; choosing "2" shows the third database record.
  ASSERT_EQ(d->ComboSelectDestination->Items().Count(), 2);
  EXPECT_EQ(d->ComboSelectDestination->Items().Strings(0), "1");
  EXPECT_EQ(d->ComboSelectDestination->Items().Strings(1), "2");
  EXPECT_EQ(d->SelectedDestination(), 1);
  const AnsiString first = d->MemoDestination->Text();
  EXPECT_NE(first.find("Name\r\n      record 1\r\n \r\n"), AnsiString::npos) << first;
  EXPECT_EQ(Trim(ValueLine(first, "Count")), "1");
  EXPECT_EQ(ValueLine(first, "Count").substr(0, 6), "      ");
  Choose(d->ComboSelectDestination, 1);
  EXPECT_EQ(d->SelectedDestination(), 3);
  const AnsiString second = d->MemoDestination->Text();
  EXPECT_NE(second.find("      record 3\r\n"), AnsiString::npos) << second;
  EXPECT_EQ(second.find("record 1"), AnsiString::npos) << second;
  EXPECT_GT(d->StructureDestination->Molecule()->FAtom->NAtoms(), 0u);

  // Both structures side by side, the two records' values above them.
  ASSERT_TRUE(GrabToPng(d.get(), ScreenshotName("zarn_identical_structures.png")));
}

TEST_F(FormIdenticalTest, OnlySimpleValuesAfterTheWeightCanBeSelectedAndEdited) {
  MakeDatabase(kMixedFields);
  auto d = Open();
  // The first editable row is current, with its editor open, and is the caller's row now.
  EXPECT_EQ(d->GridSource->Row(), kNameRow);
  EXPECT_EQ(d->GridSource->Col(), 1);
  EXPECT_TRUE(d->GridSource->EditorMode());
  EXPECT_EQ(lastRow, kNameRow);
  // The gross formula, the weight (a Real), the array, the range and the Boolean refuse the click.
  for (int32_t row : {kFormulaRow, kWeightRow, kShiftsRow, kSpanRow, kCheckedRow}) {
    ClickRow(*d, row);
    EXPECT_EQ(d->GridSource->Row(), kNameRow) << "row " << row;
  }
  ClickRow(*d, kDensityRow);
  EXPECT_EQ(d->GridSource->Row(), kDensityRow);
  EXPECT_EQ(lastRow, kDensityRow);
  PressKey(d->GridSource, VK_UP);
  PressKey(d->GridSource, VK_UP);
  PressKey(d->GridSource, VK_UP);
  EXPECT_EQ(d->GridSource->Row(), kNameRow);  // the keys stop above as well
  PressKey(d->GridSource, VK_UP);
  EXPECT_EQ(d->GridSource->Row(), kNameRow);
}

TEST_F(FormIdenticalTest, EditedValuesGoIntoTheIncomingRecordAndBadNumbersAreRefused) {
  MakeDatabase(kMixedFields);
  lastRow = kCountRow;  // the dialog before this one was left on the Count row
  auto d = Open();
  TSingleEntry& name = *source->EntryContent(kNameRow);
  TSingleEntry& count = *source->EntryContent(kCountRow);
  TSingleEntry& density = *source->EntryContent(kDensityRow);

  ASSERT_EQ(d->GridSource->Row(), kCountRow);
  ASSERT_TRUE(d->GridSource->EditorMode());
  AnsiString message;
  AnswerNextMessageBox(mrOk, &message);
  PasteOver(*d, "abc");
  EXPECT_EQ(message, "Illegal value: abc. Type of data entered should be Integer");
  EXPECT_EQ(count.FL[0], 42);
  EXPECT_EQ(Trim(d->GridSource->Cells(1, kCountRow)), "42");
  EXPECT_EQ(Trim(EditorText(*d)), "42");
  // Blanks around a number do not count; a refused text brings back the last one taken.
  PasteOver(*d, " 17 ");
  EXPECT_EQ(count.FL[0], 17);
  AnswerNextMessageBox(mrOk, &message);
  PasteOver(*d, "12x");
  EXPECT_EQ(message, "Illegal value: 12x. Type of data entered should be Integer");
  EXPECT_EQ(count.FL[0], 17);
  EXPECT_EQ(d->GridSource->Cells(1, kCountRow), " 17 ");
  EXPECT_EQ(EditorText(*d), " 17 ");
  // An emptied Integer is the undefined integer.
  PressKey(d->GridSource, 'A', {ssCtrl});
  PressKey(d->GridSource, VK_BACK);
  EXPECT_EQ(count.FL[0], UndefInteger);
  EXPECT_EQ(d->GridSource->Cells(1, kCountRow), " ");

  // A text is stored as typed, blanks kept.
  ClickRow(*d, kNameRow);
  TypeText(d->GridSource, "new name ");
  EXPECT_EQ(name.FS[0], "new name ");

  ClickRow(*d, kDensityRow);
  AnswerNextMessageBox(mrOk, &message);
  PasteOver(*d, "1,5");
  EXPECT_EQ(message, "Illegal value: 1,5. Type of data entered should be Real");
  EXPECT_FLOAT_EQ(density.FR[0], 0.75f);
  EXPECT_EQ(Trim(EditorText(*d)), "0.75");
  PasteOver(*d, "2.5");
  EXPECT_FLOAT_EQ(density.FR[0], 2.5f);
  PressKey(d->GridSource, 'A', {ssCtrl});
  PressKey(d->GridSource, VK_BACK);
  EXPECT_EQ(density.FR[0], UndefReal);
  EXPECT_EQ(d->GridSource->Cells(1, kDensityRow), " ");
  EXPECT_EQ(EditorText(*d), " ");
}

TEST_F(FormIdenticalTest, ARecordWithoutSimpleValuesOpensWithEditingOff) {
  MakeDatabase({{"Shifts", ftv::Real, 2},
                {"Span", ftv::Integer, 0, tfRange},
                {"Checked", ftv::Boolean},
                {"Remark", ftv::Text}});
  auto d = Open();
  EXPECT_FALSE(d->GridSource->Options() & goEditing);
  EXPECT_FALSE(d->GridSource->Options() & goAlwaysShowEditor);
  EXPECT_FALSE(d->GridSource->EditorMode());
  EXPECT_EQ(lastRow, 0);
  TypeText(d->GridSource, "5");
  EXPECT_FALSE(d->GridSource->EditorMode());
}

TEST_F(FormIdenticalTest, TheAnswerTheChosenRecordAndThePlaceCarryToTheCaller) {
  MakeDatabase(kMixedFields);
  // Without a window the question stops the import.
  EngineWindows().AskIdenticalStructures = nullptr;
  int32_t target = -1;
  EXPECT_EQ(
      AskIdenticalStructures(nullptr, *source, *db, candidates, "nci.sdf", "nci", lastRow, lastLine, target),
      2);
  EXPECT_EQ(target, 1);

  RegisterIdenticalStructuresDialog();
  const auto ask = [&] {
    return AskIdenticalStructures(nullptr, *source, *db, candidates, "nci.sdf", "nci", lastRow, lastLine,
                                  target);
  };
  // The user picks the second record, moves to the Density row, scrolls the memo and overwrites.
  OnNextModal([&](TForm* form) {
    auto* d = dynamic_cast<TFormIdentical*>(form);
    ASSERT_NE(d, nullptr);
    Choose(d->ComboSelectDestination, 1);
    ClickRow(*d, kDensityRow);
    qobject_cast<QPlainTextEdit*>(d->MemoDestination->Widget())->verticalScrollBar()->setValue(4);
    Click(d->BitOverwrite);
  });
  EXPECT_EQ(ask(), IdenticalOverwrite);
  EXPECT_EQ(target, 3);
  EXPECT_EQ(lastRow, kDensityRow);
  EXPECT_EQ(lastLine, 4);

  // The next dialog opens there; the close box stops the import.
  int32_t openRow = 0, openLine = 0;
  OnNextModal([&](TForm* form) {
    auto* d = dynamic_cast<TFormIdentical*>(form);
    ASSERT_NE(d, nullptr);
    openRow = d->GridSource->Row();
    openLine = d->MemoDestination->FirstVisibleLine();
    form->Widget()->close();
  });
  EXPECT_EQ(ask(), mrCancel);
  EXPECT_EQ(openRow, kDensityRow);
  EXPECT_EQ(openLine, 4);
  EXPECT_EQ(target, 1);

  // Each action button gives its answer.
  const std::vector<std::pair<TBitBtn * TFormIdentical::*, int32_t>> buttons = {
      {&TFormIdentical::BitAppend, IdenticalAppend},
      {&TFormIdentical::BitSkip, IdenticalSkip},
      {&TFormIdentical::BitAppendAll, IdenticalAppendAll},
      {&TFormIdentical::BitOverwriteAll, IdenticalOverwriteAll},
      {&TFormIdentical::BitSkipAll, IdenticalSkipAll},
      {&TFormIdentical::BitBtn2, mrCancel}};
  for (const auto& [button, answer] : buttons) {
    OnNextModal([button](TForm* form) { Click(static_cast<TFormIdentical*>(form)->*button); });
    EXPECT_EQ(ask(), answer);
  }
  EngineWindows().AskIdenticalStructures = nullptr;
}

}  // namespace
