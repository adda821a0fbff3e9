// The query form's number, text and date pages: the rows of the text grid typed, read from text
// files or combined with them, the controls that depend on each other, and the saved page options.
#include <string_view>
#include <vector>

#include "core/datafolders.h"
#include "platform/gui/buttons.h"
#include "platform/gui/datetimepicker.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/grids.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/settings.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "search/ui/queryoptions.h"
#include "search/ui/queryrows.h"
#include "search/ui/querytextfile.h"
#include "search/ui/sbuild.h"

namespace {

constexpr int32_t sReallyClear = 5926, sTextFile = 5946, sTextExtension = 5947, sFileEmpty = 5948;

// The chosen text file; empty when the user cancelled.
AnsiString ChooseTextFile() {
  TOpenDialog dialog(nullptr);
  // The pattern accepts both .txt and .lst files, although the visible label names one extension.
  dialog.SetFilter(GetResString(sTextFile) + " (*." + GetResString(sTextExtension) + ")|*.txt; *.lst");
  // The flag is added to the dialog's default options instead of replacing them.
  dialog.SetOptions(dialog.Options() | ofFileMustExist);
  dialog.SetInitialDir(LastDataFolder());
  return dialog.Execute() ? dialog.FileName() : AnsiString();
}

// The non-empty lines of a text file; false when it cannot be opened.
bool NonEmptyLines(const AnsiString& FileName, std::vector<AnsiString>& Lines) {
  std::vector<AnsiString> all;
  if (!ReadQueryFileLines(FileName, all)) return false;
  // Lines is cleared only after a successful read, so a false result leaves the caller's list as
  // it was. Zero-length lines are dropped, while a line made of blanks is kept.
  Lines.clear();
  for (AnsiString& line : all)
    if (!line.empty()) Lines.push_back(std::move(line));
  return true;
}

// A line spread over Columns cells: the first Columns - 1 blank-separated words, then the rest.
std::vector<AnsiString> SplitLine(const AnsiString& Line, int32_t Columns) {
  // For one or more columns the result has exactly Columns cells, and BitReadFileClick relies on
  // that when it indexes them. With 3 columns "a b c d" gives "a", "b", "c d".
  std::vector<AnsiString> cells;
  size_t at = 0;
  while (static_cast<int32_t>(cells.size()) + 1 < Columns) {
    // Each single blank ends a cell, so two blanks in a row produce an empty cell between them.
    const size_t blank = Line.find(' ', at);
    // With no blank left, the remainder becomes one cell and the position moves to the end, so the
    // following cells come out empty: "12" over 3 columns gives "12", "", "". The position never
    // passes the end of the line, which keeps find and substr in range.
    if (blank == AnsiString::npos) {
      cells.push_back(at < Line.size() ? Line.substr(at) : AnsiString());
      at = Line.size();
      continue;
    }
    cells.push_back(Line.substr(at, blank - at));
    at = blank + 1;
  }
  cells.push_back(at < Line.size() ? Line.substr(at) : AnsiString());
  return cells;
}

bool AskReallyClear() {
  // Every answer except Yes, including closing the box, counts as a refusal.
  return MessageDlg(GetResString(sReallyClear), mtWarning, {mbYes, mbNo}) == mrYes;
}

}  // namespace

void TFormSearch::CheckExactNumberClick(TObject*) {
  // The upper bound has no use for an exact number; it is disabled but keeps its text.
  EditMaximalNumber->SetEnabled(!CheckExactNumber->Checked());
  LabelNumericalMaximal->SetEnabled(!CheckExactNumber->Checked());
}

void TFormSearch::BitNumberSaveOptionsClick(TObject*) {
  WriteQueryOptions("OPTIONS_NUMERICAL", [this](TRegistry& r) {
    r.WriteInteger("RangeSearch", RadioQueryNumberRange->ItemIndex());
  });
}

void TFormSearch::CheckExactDateClick(TObject*) {
  DateEditTo->SetEnabled(!CheckExactDate->Checked());
  LabelToDate->SetEnabled(!CheckExactDate->Checked());
}

void TFormSearch::BitAddRowStringClick(TObject*) {
  AddQueryRow(StringGridString);
  // RowCount includes the heading row, so the limit allows MaxQueryRows - 1 rows of data. The file
  // handlers cut their input to the same number.
  BitAddRowString->SetEnabled(StringGridString->RowCount() < MaxQueryRows);
  BitClearString->SetEnabled(true);
  RadioRows->SetEnabled(true);
}

void TFormSearch::BitDeleteRowStringClick(TObject*) {
  DeleteQueryRow(StringGridString);
  BitAddRowString->SetEnabled(true);
  // More than 2 means the heading and at least two data rows; with a single row there is nothing
  // for RadioRows to combine.
  const bool several = StringGridString->RowCount() > 2;
  RadioRows->SetEnabled(several);
  BitClearString->SetEnabled(several);
}

void TFormSearch::BitClearStringClick(TObject*) {
  if (!AskReallyClear()) return;
  ResetQueryRows(StringGridString);
  BitClearString->SetEnabled(false);
  RadioRows->SetEnabled(false);
}

void TFormSearch::BitReadFileClick(TObject*) {
  const AnsiString fileName = ChooseTextFile();
  if (fileName.empty()) return;
  // The folder is remembered before the file is read, so the next dialog starts there even if
  // reading fails.
  SetLastDataFolder(ExtractFilePath(fileName));
  std::vector<AnsiString> lines;
  try {
    // A file that cannot be opened ends the action without a message here, while an exception is
    // shown to the user. In both cases the grid has not been touched yet.
    if (!NonEmptyLines(fileName, lines)) return;
  } catch (const Exception& e) {
    MessageDlg(e.Message(), mtError, {mbOK});
    return;
  }
  if (lines.empty()) {
    MessageDlg(Format(GetResString(sFileEmpty), fileName), mtError, {mbOK});
    return;
  }
  // The grid holds no more rows than its limit.
  if (lines.size() >= static_cast<size_t>(MaxQueryRows)) lines.resize(static_cast<size_t>(MaxQueryRows - 1));
  // At most MaxQueryRows - 1 lines are left, since the heading takes one of the permitted rows:
  // with a limit of 10, nine lines would be kept.
  const auto count = static_cast<int32_t>(lines.size());
  SetQueryRowCount(StringGridString, count);
  const int32_t columns = StringGridString->ColCount();
  for (int32_t r = 0; r < count; ++r) {
    const std::vector<AnsiString> cells = SplitLine(lines[static_cast<size_t>(r)], columns);
    // Row 0 is the heading, so line r goes to grid row r + 1.
    for (int32_t c = 0; c < columns; ++c) StringGridString->SetCells(c, r + 1, cells[static_cast<size_t>(c)]);
  }
  RadioRows->SetEnabled(count > 1);
  BitClearString->SetEnabled(count > 1);
}

void TFormSearch::BitAddFileClick(TObject*) {
  if (StringGridString->ColCount() > 1)
    MessageDlg("Strings can be added only for single-column data", mtInformation, {mbOK});
  const AnsiString fileName = ChooseTextFile();
  if (fileName.empty()) return;
  std::vector<AnsiString> texts, lines;
  // Reading starts below the heading, and rows whose first cell is empty take no part in the
  // combination.
  for (int32_t r = 1; r < StringGridString->RowCount(); ++r)
    if (AnsiString text = StringGridString->Cells(0, r); !text.empty()) texts.push_back(std::move(text));
  try {
    if (!NonEmptyLines(fileName, lines)) return;
  } catch (const Exception& e) {
    MessageDlg(e.Message(), mtError, {mbOK});
    return;
  }
  if (lines.empty()) return;
  std::vector<AnsiString> rows;
  // With nothing typed, the lines of the file become the rows unchanged.
  if (texts.empty()) {
    rows = std::move(lines);
  } else {
    // Each typed text is joined with each line, the text varying slowest: "A", "B" with "1", "2"
    // gives "A_1", "A_2", "B_1", "B_2".
    for (const AnsiString& a : texts)
      for (const AnsiString& b : lines) {
        // The break leaves just the inner loop, but once the list is full each later text stops at
        // its first line. The product of two long lists therefore never grows past the limit.
        if (rows.size() + 1 >= static_cast<size_t>(MaxQueryRows)) break;
        rows.push_back(a + "_" + b);
      }
  }
  // This cut matters for lines taken over directly; the combined rows are already bounded by the
  // loop.
  if (rows.size() >= static_cast<size_t>(MaxQueryRows)) rows.resize(static_cast<size_t>(MaxQueryRows - 1));
  const auto count = static_cast<int32_t>(rows.size());
  SetQueryRowCount(StringGridString, count);
  // The result replaces the typed rows, whose texts were copied out before the grid was resized.
  for (int32_t r = 0; r < count; ++r) StringGridString->SetCells(0, r + 1, rows[static_cast<size_t>(r)]);
  RadioRows->SetEnabled(count > 1);
  BitClearString->SetEnabled(count > 1);
}

void TFormSearch::CheckExactStringClick(TObject*) {
  CheckWholeWord->SetEnabled(!CheckExactString->Checked());
  // CheckBeginning copies the state just given to CheckWholeWord, so the order of these two lines
  // matters.
  CheckBeginning->SetEnabled(CheckWholeWord->Enabled());
}

void TFormSearch::CheckBeginningClick(TObject*) {
  StringGridString->SetShowHint(CheckBeginning->Checked());
}

void TFormSearch::BitSaveStringOptionsClick(TObject*) {
  WriteQueryOptions("OPTIONS_ANSIString", [this](TRegistry& r) {
    r.WriteBool("CaseSensitive", CheckCase->Checked());
    r.WriteBool("WholeWord", CheckWholeWord->Checked());
    r.WriteBool("BeginningPhrase", CheckBeginning->Checked());
    // The two radio groups are stored as item positions, so reordering their items would change
    // the meaning of saved settings.
    r.WriteInteger("StringColumnMatch", RadioColumns->ItemIndex());
    r.WriteInteger("StringRowMatch", RadioRows->ItemIndex());
  });
}
