/*
 * Builds a memo window with its menu and dialogs, and keeps the handlers that work on the memo's
 * text. The constructor wires each menu item to a lambda that either calls the memo directly or
 * goes to a handler method. Search, replace and go-to-line read the whole text, compute an offset
 * in it and write the result back as a selection, so the selection also serves as the place where
 * the next search starts. The flag fisModified is set by memo changes, cleared when the window is
 * shown and read when it is about to close. Caret display runs through a posted message that
 * WndProc turns into status bar text.
 */
#include "forms/ui/textedit.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "core/filehelpers.h"
#include "core/textsearch.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/printer.h"
#include "platform/graphics/printertext.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/finddialog.h"
#include "platform/gui/inputquery.h"
#include "platform/gui/menus.h"
#include "platform/gui/printsetupdialog.h"
#include "platform/gui/statusbar.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "printing/ui/printfile.h"

namespace {

// Owner controls the item's lifetime, while Parent decides under which menu it appears. Click may
// be left out, as for a plain submenu or for the caption "-", which makes a separator line.
TMenuItem* AddItem(TComponent* Owner, TMenuItem* Parent, const AnsiString& Caption,
                   std::function<void(TObject*)> Click = {}) {
  auto* item = new TMenuItem(Owner);
  item->SetCaption(Caption);
  item->OnClick = std::move(Click);
  Parent->Add(item);
  return item;
}

// The memo's lines as its text holds them: separated by CR LF, the last one possibly empty.
std::vector<AnsiString> MemoLines(const AnsiString& Text) {
  std::vector<AnsiString> lines;
  if (Text.empty()) return lines;
  for (size_t start = 0;;) {
    const size_t end = Text.find("\r\n", start);
    lines.push_back(Text.substr(start, end == AnsiString::npos ? AnsiString::npos : end - start));
    if (end == AnsiString::npos) return lines;
    start = end + 2;
  }
}

}  // namespace

// The handlers capture only this and read the members when they run, so a menu item may use a
// dialog that is created further down. Everything made here has the form as its owner and needs no
// delete of its own.
TFormTextEdit::TFormTextEdit(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Text edit");
  SetBorderIcons(biSystemMenu | biMaximize);
  SetPosition(poScreenCenter);
  SetClientWidth(520);
  SetClientHeight(380);

  StatusBar1 = new TStatusBar(this);
  StatusBar1->SetParent(this);
  StatusBar1->AddPanel();
  MemoText = new TMemo(this);
  MemoText->SetParent(this);
  MemoText->SetAlign(alClient);
  MemoText->SetScrollBars(ssBoth);
  MemoText->SetWordWrap(false);
  MemoText->SetWantTabs(true);
  MemoText->OnChange = [this](TObject*) { fisModified = true; };
  // The handler runs before the memo acts on the key, so reading the caret here would give its old
  // place; posting delays the reading until the key has been handled.
  MemoText->OnKeyDown = [this](TObject*, uint16_t&, TShiftState) { PostCaretPos(); };
  MemoText->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { PostCaretPos(); };

  MainMenu1 = new TMainMenu(this);
  TMenuItem* root = MainMenu1->Items();
  File1 = AddItem(this, root, "&File");
  InsertTextFile1 =
      AddItem(this, File1, "&Insert text file...", [this](TObject* s) { InsertTextFile1Click(s); });
  SaveAs1 = AddItem(this, File1, "Save &as...", [this](TObject* s) { SaveAs1Click(s); });
  AddItem(this, File1, "-");
  PrinterSetup1 =
      AddItem(this, File1, "Printer setup...", [this](TObject*) { PrinterSetupDialog1->Execute(); });
  // This item, Print and Font start hidden, and prepareForLocal shows them.
  PrinterSetup1->SetVisible(false);
  Print1 = AddItem(this, File1, "Print...", [this](TObject* s) { Print1Click(s); });
  Print1->SetVisible(false);
  AddItem(this, File1, "-");
  Close1 = AddItem(this, File1, "&Close", [this](TObject* s) { Close1Click(s); });
  UpdateAndReturn1 = AddItem(this, File1, "&Update and return", [this](TObject*) { SetModalResult(mrOk); });
  Edit1 = AddItem(this, root, "&Edit", [this](TObject* s) { Edit1Click(s); });
  Font1 = AddItem(this, Edit1, "Font...", [this](TObject*) {
    // The dialog opens with the memo's present font, and the choice is copied back only when the
    // user confirms it.
    FontDialog1->SetFont(MemoText->Font());
    if (FontDialog1->Execute()) MemoText->SetFont(FontDialog1->Font());
  });
  Font1->SetVisible(false);
  Undo1 = AddItem(this, Edit1, "&Undo", [this](TObject*) { MemoText->Undo(); });
  AddItem(this, Edit1, "-");
  Cut1 = AddItem(this, Edit1, "Cu&t", [this](TObject*) { MemoText->CutToClipboard(); });
  Copy1 = AddItem(this, Edit1, "&Copy", [this](TObject*) { MemoText->CopyToClipboard(); });
  Paste1 = AddItem(this, Edit1, "&Paste", [this](TObject*) { MemoText->PasteFromClipboard(); });
  Delete1 = AddItem(this, Edit1, "&Delete", [this](TObject*) { MemoText->ClearSelection(); });
  AddItem(this, Edit1, "-");
  SelectAll1 = AddItem(this, Edit1, "&Select all", [this](TObject*) { MemoText->SelectAll(); });
  Search1 = AddItem(this, root, "&Search", [this](TObject* s) { Search1Click(s); });
  FindReplace1 = AddItem(this, Search1, "&Find/Replace...", [this](TObject* s) { FindReplace1Click(s); });
  AddItem(this, Search1, "-");
  GoToLine1 = AddItem(this, Search1, "&Go to line number...", [this](TObject* s) { GoToLine1Click(s); });
  SetMenu(MainMenu1);

  OpenDialog1 = new TOpenDialog(this);
  OpenDialog1->SetTitle("Load text file");
  OpenDialog1->SetOptions(OpenDialog1->Options() | ofFileMustExist);
  SaveDialog1 = new TSaveDialog(this);
  SaveDialog1->SetTitle("Save text file");
  SaveDialog1->SetFilter("Text file (*.txt)|*.txt|All files (*.*)|*.*");
  SaveDialog1->SetOptions(SaveDialog1->Options() | ofOverwritePrompt | ofPathMustExist);
  FontDialog1 = new TFontDialog(this);
  FontDialog1->Font()->SetName("Tahoma");
  FontDialog1->Font()->SetHeight(-11);
  PrinterSetupDialog1 = new TPrinterSetupDialog(this);
  ReplaceDialog1 = new TReplaceDialog(this);
  ReplaceDialog1->OnFind = [this](TObject* s) { ReplaceDialog1Find(s); };
  ReplaceDialog1->OnReplace = [this](TObject* s) { ReplaceDialog1Replace(s); };

  // Text that the caller puts into the memo before showing the window sets the flag through
  // OnChange; clearing it here leaves only later changes to count.
  OnShow = [this](TObject*) { fisModified = false; };
  OnResize = [this](TObject*) { PostCaretPos(); };
  OnCloseQuery = [this](TObject* s, bool& CanClose) { FormCloseQuery(s, CanClose); };
  OnClose = [this](TObject*, TCloseAction& Action) {
    // Without FAutoFree the action stays as the form proposes it, and the window's creator remains
    // in charge of its lifetime.
    if (FAutoFree) Action = caFree;
  };
  Constraints().SetMinWidth(200);
  Constraints().SetMinHeight(200);
}

void TFormTextEdit::prepareForLocal() {
  UpdateAndReturn1->SetVisible(false);
  Print1->SetVisible(true);
  Font1->SetVisible(true);
  PrinterSetup1->SetVisible(true);
}

// The width is measured on a temporary bitmap that takes over the form's font, not the memo's. If
// "W" is 10 wide, N = 4 passes 40 to the memo.
void TFormTextEdit::setTabWidth(int32_t N) {
  TBitmap measure;
  measure.Canvas()->Font()->Assign(*Font());
  MemoText->SetTabStopWidth(N * measure.Canvas()->TextWidth("W"));
}

// Runs when the Edit menu is opened, so the items match the selection, undo state and clipboard of
// that moment.
void TFormTextEdit::Edit1Click(TObject*) {
  const bool selected = MemoText->SelLength() > 0;
  Undo1->SetEnabled(MemoText->CanUndo());
  Cut1->SetEnabled(selected);
  Copy1->SetEnabled(selected);
  Delete1->SetEnabled(selected);
  Paste1->SetEnabled(Clipboard()->HasFormat(CF_TEXT));
  SelectAll1->SetEnabled(!MemoText->Text().empty());
}

void TFormTextEdit::Search1Click(TObject*) {
  const bool any = !MemoText->Text().empty();
  FindReplace1->SetEnabled(any);
  GoToLine1->SetEnabled(any);
}

void TFormTextEdit::InsertTextFile1Click(TObject*) {
  if (!OpenDialog1->Execute()) return;
  AnsiString text;
  if (!ReadWholeFile(OpenDialog1->FileName(), text)) {
    MessageDlg(Format("Cannot open file \"%s\".", OpenDialog1->FileName()), mtError, {mbOK});
    return;
  }
  // The bytes are taken as a zero-terminated text.
  text.resize(std::min(text.size(), text.find('\0')));
  // The file's text replaces the selection, or goes in at the caret when nothing is selected.
  MemoText->SetSelText(text);
}

void TFormTextEdit::SaveAs1Click(TObject*) {
  SaveDialog1->SetDefaultExt("txt");
  if (!SaveDialog1->Execute()) return;
  const AnsiString text = MemoText->Text();
  try {
    // An exception while writing ends in the message below instead of leaving the menu handler.
    AtomicReplace(SaveDialog1->FileName(),
                  [&](TStream& Stream) { Stream.WriteBuffer(text.data(), text.size()); });
  } catch (const Exception&) {
    MessageDlg("Cannot save file.", mtError, {mbOK});
  }
}

void TFormTextEdit::Print1Click(TObject*) {
  if (!ChoosePrintFile(this)) return;
  TPrinterText device(Printer());
  device.SetFont(*MemoText->Font());
  for (const AnsiString& line : MemoLines(MemoText->Text())) device.WriteLine(line);
  device.Close();
}

// A window shown modeless has no modal result to end it: it closes.
void TFormTextEdit::Close1Click(TObject*) {
  if (Modal())
    SetModalResult(mrCancel);
  else
    Close();
}

void TFormTextEdit::FindReplace1Click(TObject*) {
  ReplaceDialog1->SetFindText(FSearchString);
  ReplaceDialog1->Execute();
}

uint32_t TFormTextEdit::SearchFlags() const {
  // Masks out the dialog's other options, such as frReplaceAll, before they reach the search.
  return ReplaceDialog1->Options() & (frMatchCase | frWholeWord);
}

void TFormTextEdit::CannotFind() const {
  MessageDlg(Format("Cannot find substring \"%s\".", ReplaceDialog1->FindText()), mtError, {mbOK});
}

// A search goes on one place behind the start of a selection, so that the next press finds the
// next occurrence rather than the one just found.
void TFormTextEdit::ReplaceDialog1Find(TObject*) {
  const AnsiString& sub = ReplaceDialog1->FindText();
  // With "aXbX" and the first X selected at offset 1, the search starts at 2 and finds the second
  // X, p = 4. With only a caret it starts at the caret itself.
  const int32_t start = MemoText->SelStart() + (MemoText->SelLength() > 0 ? 1 : 0);
  const int p = FindTextWithFlags(sub, MemoText->Text(), start, SearchFlags());
  if (p == 0) return CannotFind();
  if (MemoText->CanFocus()) MemoText->SetFocus();
  // FindTextWithFlags counts from 1 and gives 0 for no match, while the memo's selection counts
  // from 0.
  MemoText->SetSelStart(p - 1);
  MemoText->SetSelLength(static_cast<int32_t>(sub.size()));
}

void TFormTextEdit::ReplaceDialog1Replace(TObject*) {
  if (ReplaceDialog1->Options() & frReplaceAll)
    ReplaceAll();
  else
    Replace();
}

void TFormTextEdit::Replace() {
  const AnsiString& sub = ReplaceDialog1->FindText();
  const AnsiString& put = ReplaceDialog1->ReplaceText();
  const AnsiString text = MemoText->Text();
  // Starts at the selection without the extra step of ReplaceDialog1Find, so an occurrence that
  // Find has just selected is the one replaced.
  const int p = FindTextWithFlags(sub, text, MemoText->SelStart(), SearchFlags());
  if (p == 0) return CannotFind();
  const size_t at = static_cast<size_t>(p - 1);
  MemoText->SetText(text.substr(0, at) + put + text.substr(at + sub.size()));
  if (MemoText->CanFocus()) MemoText->SetFocus();
  // The new text is selected, so a following Find goes on from one place behind its start.
  MemoText->SetSelStart(p - 1);
  MemoText->SetSelLength(static_cast<int32_t>(put.size()));
}

// The scan never returns to text before the last replacement (where a search that wraps to the
// start would take it), so a replacement holding the searched text cannot repeat without end.
void TFormTextEdit::ReplaceAll() {
  const AnsiString& sub = ReplaceDialog1->FindText();
  const AnsiString& put = ReplaceDialog1->ReplaceText();
  AnsiString text = MemoText->Text();
  int32_t count = 0;
  size_t start = 0, last = 0;
  for (;;) {
    const int p = FindTextWithFlags(sub, text, static_cast<int>(start), SearchFlags());
    // A hit before start means that the search has wrapped, which ends the loop just as no hit
    // does. Replacing "a" by "aa" in "aba" gives "aaba" with start 2, then "aabaa" with start 5,
    // and stops after two replacements.
    if (p == 0 || static_cast<size_t>(p - 1) < start) break;
    last = static_cast<size_t>(p - 1);
    text = text.substr(0, last) + put + text.substr(last + sub.size());
    start = last + put.size();
    count++;
  }
  if (count == 0) return CannotFind();
  // The memo is written once, after the loop, and left untouched when nothing was found. The last
  // replacement ends up selected.
  MemoText->SetText(text);
  if (MemoText->CanFocus()) MemoText->SetFocus();
  MemoText->SetSelStart(static_cast<int32_t>(last));
  MemoText->SetSelLength(static_cast<int32_t>(put.size()));
  MessageDlg(Format("Substring was found and replaced %d times.", count), mtInformation, {mbOK});
}

void TFormTextEdit::GoToLine1Click(TObject*) {
  AnsiString answer;
  if (!InputQuery(Caption(), "Line number:", answer)) return;
  answer = Trim(answer);
  if (answer.empty()) return;
  int32_t n = 0;
  if (!TryStrToInt(answer, n)) {
    MessageDlg(Format("Illegal digital value: \"%s\".", answer), mtError, {mbOK});
    return;
  }
  const std::vector<AnsiString> lines = MemoLines(MemoText->Text());
  const int32_t count = static_cast<int32_t>(lines.size());
  n = std::max(std::min(n, count), 1);
  // Each line before it ends with CR LF.
  int32_t position = 0;
  for (int32_t i = 0; i < n - 1; i++)
    position += static_cast<int32_t>(lines[static_cast<size_t>(i)].size()) + 2;
  MemoText->SetSelStart(position);
  // For empty text n is 1 and count is 0, so there is no line whose length could be read.
  if (n <= count) MemoText->SetSelLength(static_cast<int32_t>(lines[static_cast<size_t>(n - 1)].size()));
  MemoText->SetFirstVisibleLine(n - 1);
}

void TFormTextEdit::FormCloseQuery(TObject*, bool& CanClose) {
  // A result of mrOk already means that the caller takes the text, so nothing is asked.
  if (ModalResult() == mrOk || !fisModified) return;
  switch (MessageDlg("Data were modified. Save changes?", mtConfirmation, mbYesNoCancel)) {
    case mrCancel:
      CanClose = false;
      break;
    case mrYes:
      // Yes changes the modal result to mrOk, the same one that "Update and return" gives; No lets
      // the window close with its result unchanged.
      SetModalResult(mrOk);
      break;
    default:
      break;
  }
}

void TFormTextEdit::PostCaretPos() {
  PostMessage(Handle(), WM_SHOWCARETPOS);
}

void TFormTextEdit::WndProc(TMessage& Message) {
  if (Message.Msg != WM_SHOWCARETPOS) return TForm::WndProc(Message);
  const TPoint caret = MemoText->CaretPos();
  StatusBar1->Panels(0)->SetText(Format("Line: %d  Position: %d", caret.Y + 1, caret.X + 1));
}
