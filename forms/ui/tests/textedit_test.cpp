/*
 * Drives the text window TFormTextEdit as a user would, through menu items, dialog buttons and
 * keys, then reads the memo, status bar, clipboard and written files. Modal boxes wait for an
 * answer, so the tests queue one before the action that raises the box. Press and GoToLine do this
 * themselves and return the message, clearing a hook that was not used so that it cannot answer a
 * later box. Some checks need command-line tools and are skipped where these are not installed.
 */
#include "forms/ui/textedit.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <memory>

#include "editor/ui/tests/filetest.h"
#include "platform/graphics/printer.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/finddialog.h"
#include "platform/gui/inputquery.h"
#include "platform/gui/keys.h"
#include "platform/gui/menus.h"
#include "platform/gui/modal.h"
#include "platform/gui/statusbar.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/filefaults.h"
#include "platform/rtl/files.h"
#include "printing/ui/tests/numberedpages.h"

using namespace gui_test;
using file_test::ReadBytes;
using file_test::TDialogScript;
using file_test::TTempDir;
using file_test::WriteBytes;

namespace {

AnsiString ScreenshotName(const AnsiString& name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
}

// The shell's exit status is zero when it finds the command. Name goes into the command line as it
// stands, so it must be a plain tool name.
bool HaveTool(const std::string& Name) {
  return std::system(("command -v " + Name + " >/dev/null 2>&1").c_str()) == 0;
}

// A button of the find-and-replace dialog's window, by caption.
TButton* DialogButton(TFindDialog* Dialog, const AnsiString& Caption) {
  // The loop does not run if the dialog has no window yet. Both that case and an unknown caption
  // record a failure and give null. Captions must be given with their ampersand, as in "&Find
  // Next".
  TForm* form = Dialog->Form();
  for (int32_t i = 0; form && i < form->ComponentCount(); i++)
    if (auto* button = dynamic_cast<TButton*>(form->Components(i)); button && button->Caption() == Caption)
      return button;
  ADD_FAILURE() << "no button " << Caption;
  return nullptr;
}

// The edits (find text, replace text) and check boxes (whole word, match case) of the dialog.
template <class T>
T* DialogControl(TFindDialog* Dialog, int32_t Index) {
  // Index goes down only when a component is of class T, because the cast is tested first. Index 1
  // with TEdit is thus the second edit, whatever other controls lie between them.
  TForm* form = Dialog->Form();
  for (int32_t i = 0; form && i < form->ComponentCount(); i++)
    if (auto* control = dynamic_cast<T*>(form->Components(i)); control && Index-- == 0) return control;
  ADD_FAILURE() << "no such control";
  return nullptr;
}

class TextEditTest : public ::testing::Test {
 protected:
  // The window has no owner, so the unique_ptr alone frees it.
  void SetUp() override { Window.reset(CreateForm<TFormTextEdit>(nullptr)); }
  void TearDown() override { Window.reset(); }

  void SetText(const AnsiString& Text) { Window->MemoText->SetText(Text); }
  AnsiString Text() const { return Window->MemoText->Text(); }

  // Opens the find-and-replace dialog from the menu and fills it as the user types.
  TReplaceDialog* OpenFindReplace(const AnsiString& Find, const AnsiString& Replace, bool MatchCase = false,
                                  bool WholeWord = false) {
    PickMenuItem(Window->FindReplace1);
    TReplaceDialog* dialog = Window->ReplaceDialog1;
    EXPECT_NE(dialog->Form(), nullptr);
    // A method that returns a value cannot use ASSERT, so the missing window is reported by EXPECT
    // and the method leaves by hand before touching the controls.
    if (!dialog->Form()) return dialog;
    EXPECT_EQ(DialogControl<TEdit>(dialog, 0)->Text(), "");
    DialogControl<TEdit>(dialog, 0)->SetText(Find);
    DialogControl<TEdit>(dialog, 1)->SetText(Replace);
    // The boxes stand in the opposite order to the parameters: whole word is 0, match case is 1. A
    // click toggles, so this relies on both being unchecked when the dialog opens.
    if (WholeWord) Click(DialogControl<TCheckBox>(dialog, 0));
    if (MatchCase) Click(DialogControl<TCheckBox>(dialog, 1));
    return dialog;
  }

  // Presses a button of the dialog and gives the message box it raised ("" for none).
  AnsiString Press(TReplaceDialog* Dialog, const AnsiString& Caption) {
    AnsiString message;
    AnswerNextMessageBox(mrOk, &message);
    Click(DialogButton(Dialog, Caption));
    // An empty message means that no box came and the hook is still waiting. It holds the address
    // of the local message, so it has to go before this method returns.
    if (message.empty()) ClearModalHooks();
    return message;
  }

  // Answers the "Go to line" box with the text.
  AnsiString GoToLine(const AnsiString& Answer) {
    // Two boxes can come in turn: first the input box, then a message about a bad number. Both
    // hooks are queued before the menu item is picked, because PickMenuItem returns only after the
    // boxes are closed.
    OnNextModal([Answer](TForm* form) {
      EXPECT_EQ(form->Caption(), "Text edit");
      InputQueryEdit(form)->SetText(Answer);
      ClickModalButton(form, mrOk);
    });
    AnsiString message;
    AnswerNextMessageBox(mrOk, &message);
    PickMenuItem(Window->GoToLine1);
    if (message.empty()) ClearModalHooks();
    return message;
  }

  std::unique_ptr<TFormTextEdit> Window;
};

// Result is the memo's whole text afterwards, and Message the exact wording of the box.
struct ReplaceAllCase {
  const char* Name;
  const char* Text;
  const char* Find;
  const char* Replace;
  bool MatchCase;
  bool WholeWord;
  const char* Result;
  const char* Message;
};

class TextEditReplaceAll : public TextEditTest, public ::testing::WithParamInterface<ReplaceAllCase> {};

TEST_P(TextEditReplaceAll, ReplacesEveryOccurrenceOnceAndReportsTheCount) {
  const ReplaceAllCase& c = GetParam();
  SetText(c.Text);
  TReplaceDialog* dialog = OpenFindReplace(c.Find, c.Replace, c.MatchCase, c.WholeWord);
  EXPECT_EQ(Press(dialog, "Replace &All"), c.Message);
  EXPECT_EQ(Text(), c.Result);
}

// In the first case the leading "a" of "aba" becomes "aa" and the scan goes on at offset 2, past
// the new text; it then finds the last "a" and ends with "aabaa" and a count of 2. Scanning the
// replacement again would find "a" in it forever.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextEditReplaceAll,
    ::testing::Values(ReplaceAllCase{"LetterDoubledAtBothEnds", "aba", "a", "aa", false, false, "aabaa",
                                     "Substring was found and replaced 2 times."},
                      // The replacement holds the searched text: the scan goes on behind it and ends.
                      ReplaceAllCase{"ReplacementHoldsTheText", "abx", "ab", "abab", false, false, "ababx",
                                     "Substring was found and replaced 1 times."},
                      ReplaceAllCase{"IgnoringCase", "Cat cat", "CAT", "dog", false, false, "dog dog",
                                     "Substring was found and replaced 2 times."},
                      ReplaceAllCase{"MatchingCase", "Cat cat", "cat", "dog", true, false, "Cat dog",
                                     "Substring was found and replaced 1 times."},
                      ReplaceAllCase{"WholeWords", "cat concat\r\ncat", "cat", "dog", false, true,
                                     "dog concat\r\ndog", "Substring was found and replaced 2 times."},
                      ReplaceAllCase{"NothingFound", "aba", "z", "y", false, false, "aba",
                                     "Cannot find substring \"z\"."}),
    [](const auto& param) { return std::string(param.param.Name); });

TEST_F(TextEditTest, FindNextSelectsEachOccurrenceInTurnAndWrapsToTheStart) {
  SetText("one two\r\none two");
  TReplaceDialog* dialog = OpenFindReplace("two", "");
  std::vector<int32_t> found;
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(Press(dialog, "&Find Next"), "");
    EXPECT_EQ(Window->MemoText->SelText(), "two");
    found.push_back(Window->MemoText->SelStart());
  }
  // Offsets count the line break as two characters: "one two\r\n" is 9 long, so the second "two"
  // starts at 9 + 4 = 13. The third search finds nothing after that and starts again from the top,
  // at 4.
  EXPECT_EQ(found, (std::vector<int32_t>{4, 13, 4}));
  DialogControl<TEdit>(dialog, 0)->SetText("three");
  EXPECT_EQ(Press(dialog, "&Find Next"), "Cannot find substring \"three\".");
  // A search that fails leaves the selection where it was.
  EXPECT_EQ(Window->MemoText->SelStart(), 4);
}

TEST_F(TextEditTest, ReplaceChangesTheOccurrenceAtTheSelectionAndSelectsTheReplacement) {
  SetText("a-b\r\na-b");
  // The caret stands behind the first "a", so that one is passed over and the "a" at offset 5 is
  // replaced. One press both finds and replaces, with no Find Next before it.
  Window->MemoText->SetSelStart(2);
  TReplaceDialog* dialog = OpenFindReplace("a", "xyz");
  EXPECT_EQ(Press(dialog, "&Replace"), "");
  EXPECT_EQ(Text(), "a-b\r\nxyz-b");
  EXPECT_EQ(Window->MemoText->SelStart(), 5);
  EXPECT_EQ(Window->MemoText->SelText(), "xyz");
  DialogControl<TEdit>(dialog, 0)->SetText("q");
  EXPECT_EQ(Press(dialog, "&Replace"), "Cannot find substring \"q\".");
  EXPECT_EQ(Text(), "a-b\r\nxyz-b");
}

TEST_F(TextEditTest, GoToLineKeepsTheNumberWithinTheLines) {
  SetText("first\r\nsecond\r\nthird");
  // The lines start at 0, 7 ("first" and its break) and 15 (7 + 8). Numbers count from 1 and are
  // held within 1 to 3, so 0 and -4 go to the first line and 99 to the third; spaces around a
  // number do not matter.
  struct {
    const char* Answer;
    int32_t Start;
    const char* Selected;
  } cases[] = {
      {"2", 7, "second"}, {" 0 ", 0, "first"}, {"-4", 0, "first"}, {"3", 15, "third"}, {"99", 15, "third"}};
  for (const auto& c : cases) {
    // The caret starts from 3, which is no line's start, so a command that did nothing would be
    // noticed.
    Window->MemoText->SetSelStart(3);
    EXPECT_EQ(GoToLine(c.Answer), "") << c.Answer;
    EXPECT_EQ(Window->MemoText->SelStart(), c.Start) << c.Answer;
    EXPECT_EQ(Window->MemoText->SelText(), c.Selected) << c.Answer;
  }
  Window->MemoText->SetSelStart(3);
  // A text that is no number is quoted without its spaces, while a blank answer passes silently.
  // Neither moves the caret.
  EXPECT_EQ(GoToLine(" x1 "), "Illegal digital value: \"x1\".");
  EXPECT_EQ(GoToLine("  "), "");
  EXPECT_EQ(Window->MemoText->SelStart(), 3);
}

TEST_F(TextEditTest, SaveAsWritesTheTextAsWindows1252) {
  TTempDir dir;
  const std::string name = dir / "accents.txt";
  // The old file is one byte longer than the new text (11 against 10), so a file that was
  // overwritten but not cut to length would fail the comparison.
  WriteBytes(name, "old content");
  SetText("caf\xE9\r\n5 \xB5m");
  AnsiString ext;
  TDialogScript script([&](TOpenDialog& d) {
    EXPECT_EQ(d.Title(), "Save text file");
    ext = d.DefaultExt();
    d.SetFileName(name);
    return true;
  });
  PickMenuItem(Window->SaveAs1);
  EXPECT_EQ(ext, "txt");
  EXPECT_EQ(ReadBytes(name), "caf\xE9\r\n5 \xB5m");
  // The bytes have already been compared here; the tool only confirms that another program reads
  // them as the same letters.
  if (!HaveTool("iconv")) GTEST_SKIP() << "iconv is not installed";
  EXPECT_EQ(RunTool("iconv", {"-f", "WINDOWS-1252", "-t", "UTF-8", name}), "caf\xC3\xA9\r\n5 \xC2\xB5m");
}

TEST_F(TextEditTest, AFailedSaveKeepsTheOldFileAndSaysSo) {
  TTempDir dir;
  const std::string name = dir / "full.txt";
  WriteBytes(name, "old content");
  SetText("new content");
  TDialogScript script([&](TOpenDialog& d) {
    d.SetFileName(name);
    return true;
  });
  TScopedFileFaults faults;
  // The fault is added after the old content is on disk, because it hits writes to this file name.
  // ENOSPC is the error of a full disk.
  AddFileFault({TFileOperation::Write, "full.txt", ENOSPC, 0, kFailAlways, 3});
  AnsiString message;
  AnswerNextMessageBox(mrOk, &message);
  PickMenuItem(Window->SaveAs1);
  EXPECT_EQ(message, "Cannot save file.");
  // The old content must still be complete, so the target may not be emptied before the new text
  // has been written.
  EXPECT_EQ(ReadBytes(name), "old content");
}

TEST_F(TextEditTest, InsertTextFilePutsTheFileAtTheCaretOrSaysItCannotOpenIt) {
  TTempDir dir;
  const std::string name = dir / "insert.txt";
  // The bytes are Windows-1252 text; a zero byte ends it.
  WriteBytes(name, std::string("\xE9t\xE9\r\nnext\0ignored", 16));
  SetText("[]");
  Window->MemoText->SetSelStart(1);
  // The script captures this variable by reference, so changing it later makes the same script
  // choose another file.
  std::string chosen = name;
  TDialogScript script([&](TOpenDialog& d) {
    EXPECT_EQ(d.Title(), "Load text file");
    EXPECT_NE(d.Options() & ofFileMustExist, 0u);
    d.SetFileName(chosen);
    return true;
  });
  PickMenuItem(Window->InsertTextFile1);
  // The text lands between the brackets, where the caret was, and stops before the zero byte.
  EXPECT_EQ(Text(), "[\xE9t\xE9\r\nnext]");

  chosen = dir / "gone.txt";
  AnsiString message;
  AnswerNextMessageBox(mrOk, &message);
  PickMenuItem(Window->InsertTextFile1);
  EXPECT_EQ(message, "Cannot open file \"" + chosen + "\".");
  // A file that cannot be opened leaves the memo untouched.
  EXPECT_EQ(Text(), "[\xE9t\xE9\r\nnext]");
}

TEST_F(TextEditTest, TheStatusBarShowsTheCaretAfterKeysAndClicks) {
  SetText("ab\r\ncdef");
  Window->Show();
  // Offset 4 is the start of the second line, after "ab" and its two-character break. One step
  // right puts the caret behind "c", which the bar shows as position 2, since lines and positions
  // count from 1.
  Window->MemoText->SetSelStart(4);
  PressKey(Window->MemoText, VK_RIGHT);
  ProcessEvents();
  EXPECT_EQ(Window->StatusBar1->Panels(0)->Text(), "Line: 2  Position: 2");
  // A click beyond the end of the first line.
  MouseDown(Window->MemoText, 300, 10);
  MouseUp(Window->MemoText, 300, 10);
  ProcessEvents();
  // The click lands behind the last character of "ab", hence position 3.
  EXPECT_EQ(Window->StatusBar1->Panels(0)->Text(), "Line: 1  Position: 3");
}

TEST_F(TextEditTest, TheEditMenuFollowsTheMemoAndTheClipboard) {
  // The clipboard is shared with whatever ran before, and Paste would be enabled if it still held
  // text.
  Clipboard()->Clear();
  // Picking the top-level item stands for opening the menu, which is when the items' states are
  // brought up to date. It is repeated after each change for that reason.
  PickMenuItem(Window->Edit1);
  for (TMenuItem* item :
       {Window->Undo1, Window->Cut1, Window->Copy1, Window->Paste1, Window->Delete1, Window->SelectAll1})
    EXPECT_FALSE(item->Enabled()) << item->Caption();
  PickMenuItem(Window->Search1);
  EXPECT_FALSE(Window->FindReplace1->Enabled());
  EXPECT_FALSE(Window->GoToLine1->Enabled());

  Window->MemoText->SetSelText("hello world");
  Window->MemoText->SetSelStart(0);
  Window->MemoText->SetSelLength(5);
  PickMenuItem(Window->Cut1);
  EXPECT_EQ(Text(), " world");
  EXPECT_EQ(Clipboard()->AsText(), "hello");
  PickMenuItem(Window->Edit1);
  EXPECT_TRUE(Window->Undo1->Enabled());
  EXPECT_TRUE(Window->Paste1->Enabled());
  EXPECT_TRUE(Window->SelectAll1->Enabled());
  // Cutting leaves no selection, so there is nothing to copy.
  EXPECT_FALSE(Window->Copy1->Enabled());
  // " world" is six characters long, so the caret is at the end and the pasted text follows it.
  Window->MemoText->SetSelStart(6);
  PickMenuItem(Window->Paste1);
  EXPECT_EQ(Text(), " worldhello");
  PickMenuItem(Window->Search1);
  EXPECT_TRUE(Window->FindReplace1->Enabled());
  EXPECT_TRUE(Window->GoToLine1->Enabled());
}

// A modal window hands back the text on OK; closing it after a change asks first.
TEST_F(TextEditTest, ClosingAChangedModalWindowAsksWhetherToSave) {
  struct {
    TModalResult Answer;
    TModalResult Result;
  } cases[] = {{mrYes, mrOk}, {mrNo, mrCancel}};
  for (const auto& c : cases) {
    SetText("text");
    AnsiString question;
    // The hook runs inside ShowModal, so the text changes while the window is open. The question's
    // answer is queued before Close, which raises it.
    OnNextModal([&](TForm* form) {
      Window->MemoText->SetSelText("more ");
      AnswerNextMessageBox(c.Answer, &question);
      form->Close();
    });
    // Yes ends like OK and No like Cancel, so the caller needs only the modal result to know
    // whether to take the text.
    EXPECT_EQ(Window->ShowModal(), c.Result);
    EXPECT_EQ(question, "Data were modified. Save changes?");
  }
  // Cancel keeps the window open.
  Window->Show();
  Window->MemoText->SetSelText("x");
  AnsiString question;
  AnswerNextMessageBox(mrCancel, &question);
  Window->Close();
  EXPECT_EQ(question, "Data were modified. Save changes?");
  EXPECT_TRUE(Window->Visible());
  AnswerNextMessageBox(mrNo);
  Window->Close();
  EXPECT_FALSE(Window->Visible());
  // Unchanged, the window closes without a question.
  OnNextModal([&](TForm*) { PickMenuItem(Window->UpdateAndReturn1); });
  // The menu item returns mrOk even though nothing was changed, while closing the window gives
  // mrCancel.
  EXPECT_EQ(Window->ShowModal(), mrOk);
  OnNextModal([&](TForm* form) { form->Close(); });
  EXPECT_EQ(Window->ShowModal(), mrCancel);
}

TEST_F(TextEditTest, AModelessAutoFreeWindowClosesFromItsMenuAndIsFreed) {
  // This window is kept out of a unique_ptr because it frees itself on closing; a second owner
  // would delete it twice.
  TFormTextEdit* window = CreateForm<TFormTextEdit>(nullptr);
  window->prepareForLocal();
  EXPECT_FALSE(window->UpdateAndReturn1->Visible());
  EXPECT_TRUE(window->Print1->Visible());
  EXPECT_TRUE(window->Font1->Visible());
  EXPECT_TRUE(window->PrinterSetup1->Visible());
  bool freed = false;
  // After the close the pointer may no longer be used, so a flag outside the window records its
  // end.
  window->OnDestroy = [&](TObject*) { freed = true; };
  window->SetAutoFree(true);
  window->MemoText->SetText("report");
  window->Show();
  PickMenuItem(window->Close1);
  // Running the events lets a release that was put off until after the menu command take place
  // before the check.
  ProcessEvents();
  EXPECT_TRUE(freed);
}

TEST_F(TextEditTest, PrintingWritesEachLineAsAPrintedLineInTheMemosFont) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
  TTempDir dir;
  const std::string pdf = dir / "memo.pdf";
  // The print job goes to a PDF file, which the tools below can read back.
  Printer()->SetFileName(pdf);
  Window->prepareForLocal();
  Window->MemoText->Font()->SetName("Liberation Mono");
  Window->MemoText->Font()->SetHeight(-13);
  // More lines than a page holds.
  AnsiString text, expected;
  // The memo's text has breaks only between lines, while the expected text ends each line with a
  // newline, as pdftotext does.
  for (int i = 1; i <= 120; i++) {
    text += (i > 1 ? "\r\n" : "") + ("Line " + std::to_string(i) + " of the report");
    expected += "Line " + std::to_string(i) + " of the report\n";
  }
  SetText(text);
  PickMenuItem(Window->Print1);
  const std::string info = RunTool("pdfinfo", {pdf});
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  const std::string fonts = RunTool("pdffonts", {pdf});
  // The font appears here without the space of its name in the memo.
  EXPECT_NE(fonts.find("LiberationMono"), std::string::npos) << fonts;
  // pdftotext ends each page's text with an empty line.
  const std::string lines = RunTool("pdftotext", {"-nopgbrk", pdf, "-"});
  std::string printed;
  // Each line is copied with its newline, and a line with nothing before the newline (end equals
  // start) is dropped. This removes the page ends, so the comparison shows that no line was lost
  // or printed twice at the page break.
  for (size_t start = 0, end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1)
    if (end > start) printed += lines.substr(start, end + 1 - start);
  EXPECT_EQ(printed, expected);
}

// The window with its find-and-replace dialog beside it, in one picture.
TEST_F(TextEditTest, Screenshot) {
  SetText(
      "Reminder-dates are expired\r\n\r\nRecord 12: date of check 01/05/2026\r\nRecord 40: date of check "
      "03/11/2026\r\nRecord 41: date of check 07/02/2026");
  Window->prepareForLocal();
  Window->Show();
  TReplaceDialog* dialog = OpenFindReplace("check", "review", true);
  Press(dialog, "&Find Next");
  // A resize shows the caret's place in the status bar.
  Window->SetClientWidth(540);
  ProcessEvents();
  const QImage window = Grab(Window.get());
  const QImage find = Grab(dialog->Form());
  // The two pictures stand side by side with a gap of 16 pixels, and the taller one sets the
  // height.
  QImage shot(window.width() + find.width() + 16, std::max(window.height(), find.height()),
              QImage::Format_ARGB32);
  shot.fill(Qt::white);
  {
    // The inner block ends the painter before the image is saved, so that it no longer holds the
    // image as its paint device.
    QPainter painter(&shot);
    painter.drawImage(0, 0, window);
    painter.drawImage(window.width() + 16, 0, find);
  }
  EXPECT_TRUE(shot.save(QString::fromStdString(ScreenshotName("forms_text_edit_find.png"))));
}

}  // namespace
