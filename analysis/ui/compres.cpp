/*
 * Collects matching pairs as two parallel lists of physical record numbers, where equal positions
 * make one pair, and acts on two document windows through TCompareDocument. SetDatabases comes
 * first, as the headings, the buttons and the duplicate lists depend on which windows are
 * compared. Either document may close while this window is open, so the handlers that use them
 * check BasesExist first, and a timer closes the window when one is gone. Saving chooses the
 * fields, then the file name, and then writes one text row for each pair, including pairs that
 * have no line in the list.
 */
#include "analysis/ui/compres.h"

#include <algorithm>
#include <vector>

#include "analysis/ui/comparedocument.h"
#include "analysis/ui/dfsel.h"
#include "core/ui/formfit.h"
#include "core/ui/showprocess.h"
#include "engine/dbmanager.h"
#include "platform/graphics/graphics.h"
#include "platform/gui/application.h"
#include "platform/gui/dialogs.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"

namespace {

constexpr int32_t kTextBuffer = 65500;
constexpr int32_t kButtonsHeight = 40;

// The cell texts of the record's chosen fields; empty texts when it cannot be read.
std::vector<AnsiString> RecordTexts(TDBManager& Manager, int32_t Record, const TInt32List& Fields) {
  // Sized before the read, so a record that cannot be read still gives one empty text per field
  // and the columns of its row stay in place.
  std::vector<AnsiString> texts(static_cast<size_t>(Fields.Count()));
  if (!Manager.ReadEntry(Record)) return texts;
  for (int32_t i = 0; i < Fields.Count(); ++i)
    if (TSingleEntry* value = Manager.FOneEntry->EntryContent(static_cast<uint32_t>(Fields.AsLongint(i))))
      texts[static_cast<size_t>(i)] = value->GridString(-1);
  return texts;
}

AnsiString FieldNames(TDBManager& Manager, const TInt32List& Fields) {
  AnsiString line;
  for (int32_t i = 0; i < Fields.Count(); ++i) {
    // The tab is written even when the field is not found, which keeps the later names above their
    // own columns.
    if (i > 0) line += '\t';
    if (const TSingleBase* field = Manager.FDBContent->GetItem(Fields.AsLongint(i))) line += field->FieldName;
  }
  return line;
}

AnsiString Joined(const std::vector<AnsiString>& First, const std::vector<AnsiString>& Second) {
  AnsiString line;
  for (size_t i = 0; i < First.size(); ++i) line += (i > 0 ? "\t" : "") + First[i];
  // Each text of Second brings its own tab: "a", "b" and "c" give "a", tab, "b", tab, "c". With
  // First empty the row begins with a tab, just as the heading line in WritePairs does.
  for (const AnsiString& text : Second) line += "\t" + text;
  return line;
}

// The distinct numbers of List in ascending order.
void SortDistinct(const TInt32List& List, TInt32List& Result) {
  // The numbers are copied before Result is cleared. The sort has to precede unique, which drops
  // only neighbouring repeats: 7, 3, 7 becomes 3, 7.
  std::vector<int32_t> numbers(List.List(), List.List() + List.Count());
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  Result.Clear();
  for (int32_t n : numbers) Result.Add(n);
}

void ShowError(const AnsiString& Text) {
  MessageDlg(Text, mtError, {mbOK}, 0);
}

}  // namespace

TFormCompareList::TFormCompareList(TComponent* AOwner) : TForm(AOwner) {
  SetName("FormCompareList");
  SetCaption("Matching records");
  SetPosition(poScreenCenter);
  SetClientWidth(460);
  SetClientHeight(360);
  Label1 = new TLabel(this);
  Label1->SetName("Label1");
  Label1->SetParent(this);
  Label1->SetAutoSize(false);
  Label1->SetWordWrap(true);
  Label1->SetBounds(8, 4, 444, 42);
  Label1->Font()->SetColor(clRed);
  Label1->SetCaption(
      "Warning! Database(s) %s and/or %s have internal duplicates! Number of matching pairs is greater than "
      "true "
      "number of duplicates. Press F1 for Help.");
  Label1->SetVisible(false);
  ListMatched = new THeaderListbox(this);
  ListMatched->SetName("ListMatched");
  ListMatched->SetParent(this);
  ListMatched->SetDelimChar('|');
  ListMatched->SetShowHint(true);
  for (auto [caption, width] :
       {std::pair{"No.", 50}, std::pair{"Database1", 74}, std::pair{"Database2", 800}}) {
    THeaderSection* section = ListMatched->Sections()->Add();
    section->SetText(caption);
    section->SetWidth(width);
  }
  // Every click on a line counts, also one on the line already chosen (the other record of a pair of
  // one database), where the list reports no change of its choice.
  ListMatched->ListBox()->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int32_t X, int32_t) {
    FClickX = X;
    // Cleared on the press and set by OnClick; if it is still clear on release, the list reported
    // nothing and OnMouseUp makes the call itself.
    FClickSeen = false;
  };
  ListMatched->ListBox()->OnClick = [this](TObject* s) {
    FClickSeen = true;
    ListMatchedClick(s);
  };
  ListMatched->ListBox()->OnMouseUp = [this](TObject* s, TMouseButton Button, TShiftState, int32_t X,
                                             int32_t Y) {
    // The position test leaves out releases on the empty area below the last line.
    if (Button == mbLeft && !FClickSeen && ListMatched->ListBox()->ItemAtPos(Point(X, Y), true) >= 0)
      ListMatchedClick(s);
    FClickSeen = true;
  };
  BitSave = new TBitBtn(this);
  BitSave->SetName("BitSave");
  BitSave->SetParent(this);
  BitSave->SetCaption("&Save...");
  BitSave->SetHint("Save matching ");
  BitSave->OnClick = [this](TObject* s) { BitSaveClick(s); };
  BitMakeSet = new TBitBtn(this);
  BitMakeSet->SetName("BitMakeSet");
  BitMakeSet->SetParent(this);
  BitMakeSet->SetCaption("Make identical sets");
  BitMakeSet->SetHint("Databases will be sorted so that identical record numbers will have identical data");
  BitMakeSet->SetVisible(false);
  BitMakeSet->OnClick = [this](TObject* s) { BitMakeSetClick(s); };
  BitShowDoubly = new TBitBtn(this);
  BitShowDoubly->SetName("BitShowDoubly");
  BitShowDoubly->SetParent(this);
  BitShowDoubly->SetCaption("Select duplicates");
  BitShowDoubly->SetVisible(false);
  BitShowDoubly->OnClick = [this](TObject* s) { BitShowDoublyClick(s); };
  for (TBitBtn* button : {BitSave, BitMakeSet, BitShowDoubly}) button->SetShowHint(true);
  TimerCheck = new TTimer(this);
  TimerCheck->SetName("TimerCheck");
  TimerCheck->SetInterval(5000);
  TimerCheck->OnTimer = [this](TObject* s) { TimerCheckTimer(s); };
  SaveDialog = new TSaveDialog(this);
  SaveDialog->SetDefaultExt("lst");
  SaveDialog->SetFilter("Extraction file(*.lst)|*.lst");
  SaveDialog->SetOptions(ofOverwritePrompt | ofPathMustExist);
  OnShow = [this](TObject* s) { FormShow(s); };
  OnResize = [this](TObject* s) { FormResize(s); };
  // Closing destroys the window, so no pointer to it may be used after Close.
  OnClose = [](TObject*, TCloseAction& Action) { Action = caFree; };
  // The handler was set after the size, so the first layout is asked for here.
  FormResize(this);
}

TFormCompareList::~TFormCompareList() = default;

void TFormCompareList::SetDatabases(std::shared_ptr<TCompareDocument> ABase1,
                                    std::shared_ptr<TCompareDocument> ABase2) {
  FBase1 = std::move(ABase1);
  FBase2 = std::move(ABase2);
  if (!BasesExist()) return;
  const AnsiString name1 = FBase1->DatabaseName(), name2 = FBase2->DatabaseName();
  ListMatched->Sections()->Items(1)->SetText(name1);
  ListMatched->Sections()->Items(2)->SetText(name2);
  // The caption from the constructor serves as the format string. Its placeholders are gone after
  // this, so the names can be filled in only once.
  Label1->SetCaption(Format(Label1->Caption(), name1, name2));
  ListMatched->SetHint(SameWindow() ? "Click at left to see first entry, at right - to see second"
                                    : "Click an item to see records");
  BitMakeSet->SetVisible(!SameWindow());
}

bool TFormCompareList::BasesExist() const {
  return FBase1 && FBase2 && FBase1->Alive() && FBase2->Alive();
}

bool TFormCompareList::SameWindow() const {
  return FBase1 && FBase2 && FBase1->Window() == FBase2->Window();
}

void TFormCompareList::SetData(int32_t D1, int32_t D2) {
  // The pair goes in first so that the count below is its own number: a first pair 17, 42 gives
  // the line "1|17|42".
  AddPair(D1, D2);
  ListMatched->Items().Add(IntToStr(FDataList1.Count()) + "|" + IntToStr(D1) + "|" + IntToStr(D2));
}

void TFormCompareList::AddPair(int32_t D1, int32_t D2) {
  FDataList1.Add(D1);
  FDataList2.Add(D2);
}

void TFormCompareList::SetInternalDoublyBase(int32_t EN1, int32_t EN2, TObject* ABase) {
  if (!FBase1 || !FBase2 || (ABase != FBase1->Window() && ABase != FBase2->Window()))
    throw EInOutError("Bases not installed !");
  if (SameWindow()) return;
  TInt32List& list = ABase == FBase1->Window() ? FDoublyList1 : FDoublyList2;
  // A record may come in several times with different partners; the repeats stay here until
  // SortDistinct drops them.
  list.Add(EN1);
  list.Add(EN2);
  BitShowDoubly->SetVisible(true);
}

void TFormCompareList::SetMultiData(bool Value) {
  FMultiData = Value;
  Label1->SetVisible(Value);
  // Making identical sets needs each record in one pair at most, otherwise a record list would
  // hold it repeatedly, and it needs two different windows.
  BitMakeSet->SetVisible(!Value && FBase1 && !SameWindow());
  // The list starts lower when the warning is visible, so it has to be placed again.
  PlaceList();
}

void TFormCompareList::PlaceList() {
  // With the label at 4 and 42 high the list starts at 50; in a client height of 360 it then gets
  // 360 - 40 - 50 = 270. The lower limit of 20 keeps a very small window from giving a negative
  // height.
  const int32_t top = FMultiData ? Label1->Top() + Label1->Height() + 4 : 4;
  ListMatched->SetBounds(4, top, ClientWidth() - 8, std::max(20, ClientHeight() - kButtonsHeight - top));
}

void TFormCompareList::FormResize(TObject*) {
  PlaceList();
  const int32_t top = ClientHeight() - kButtonsHeight + 8;
  BitSave->SetBounds(8, top, 90, 27);
  BitMakeSet->SetBounds(106, top, 150, 27);
  BitShowDoubly->SetBounds(264, top, 130, 27);
}

void TFormCompareList::ListMatchedClick(TObject*) {
  const int32_t index = ListMatched->ItemIndex();
  if (!BasesExist() || index < 0) return;
  // Starts with one empty column so that back() is valid from the first character; "3|17|42"
  // splits into "3", "17" and "42".
  std::vector<AnsiString> columns(1);
  for (char c : ListMatched->Items().Strings(index)) {
    if (c == '|')
      columns.emplace_back();
    else
      columns.back() += c;
  }
  // The record numbers are read from the line and not looked up by its index, because pairs added
  // by AddPair alone have no line and can shift the positions. A line without two numbers is
  // ignored.
  int32_t first = 0, second = 0;
  if (columns.size() < 3 || !TryStrToInt(Trim(columns[1]), first) || !TryStrToInt(Trim(columns[2]), second))
    return;
  const auto show = [](TCompareDocument& Document, int32_t Physical) {
    Document.BringToFront();
    // IndexOf counts from 0 and MoveTo from 1, so a record found at 4 is shown as logical record
    // 5. A record no longer in the window's list leaves the navigator where it is.
    if (const int32_t at = Document.RecordList().IndexOf(Physical); at >= 0) Document.MoveTo(at + 1);
  };
  if (SameWindow()) {
    THeaderSections* sections = ListMatched->Sections();
    // The press position picks the record. With the widths 50 and 74 the border is at 124: a press
    // at 123 shows the first record, one at 124 the second. The widths are read anew because they
    // can change.
    const bool right = FClickX >= sections->Items(0)->Width() + sections->Items(1)->Width();
    show(*FBase1, right ? second : first);
    return;
  }
  show(*FBase1, first);
  show(*FBase2, second);
}

void TFormCompareList::BitMakeSetClick(TObject*) {
  if (!BasesExist()) return;
  // Both lists go over in pair order, so the same logical position in the two windows holds the
  // two records of one pair.
  FBase1->ReplaceRecordList(FDataList1);
  FBase2->ReplaceRecordList(FDataList2);
  Close();
}

void TFormCompareList::BitShowDoublyClick(TObject*) {
  if (!BasesExist()) return;
  TInt32List distinct;
  SortDistinct(FDoublyList1, distinct);
  FBase1->ReplaceRecordList(distinct);
  SortDistinct(FDoublyList2, distinct);
  FBase2->ReplaceRecordList(distinct);
}

void TFormCompareList::TimerCheckTimer(TObject*) {
  if (!BasesExist()) Close();
}

void TFormCompareList::FormShow(TObject*) {
  // The fit to the screen resolution must happen once only; on a later show it would be applied to
  // sizes already fitted.
  if (!FFirstRun) return;
  FFirstRun = false;
  const int32_t ppi = Screen->PixelsPerInch();
  if (ppi == 96) return;
  FitFormToControls(this, ppi);
  THeaderSections* sections = ListMatched->Sections();
  TCanvas* canvas = ListMatched->HeaderCanvas();
  // The last section keeps its width. A heading 30 wide gets 50 + 12 = 62, one 90 wide gets 102.
  for (int32_t i = 0; i + 1 < sections->Count(); ++i)
    sections->Items(i)->SetWidth(std::max(50, canvas->TextWidth(sections->Items(i)->Text())) + 12);
}

void TFormCompareList::BitSaveClick(TObject*) {
  if (!BasesExist()) return;
  TDBManager* manager1 = FBase1->Manager();
  // For a database compared with itself this may be the same manager, whose right is then asked
  // only once.
  TDBManager* manager2 = FBase2->Manager();
  // The file hands record data out of the windows: each database's export right first.
  if (!manager1->ExportAccess() || (manager2 != manager1 && !manager2->ExportAccess())) return;
  TInt32List fields1, fields2;
  try {
    TTwoDatabaseSelection selection(this, manager1, manager2, &fields1, &fields2);
    if (selection.ShowModal() != mrOk) return;
  } catch (const Exception& e) {
    ShowError(e.Message());
    return;
  }
  // A document window may have closed while the dialogs were open, and WritePairs uses both
  // managers without asking again.
  if (!SaveDialog->Execute() || !BasesExist()) return;
  WritePairs(SaveDialog->FileName(), fields1, fields2);
}

bool TFormCompareList::WritePairs(const AnsiString& FileName, const TInt32List& Fields1,
                                  const TInt32List& Fields2) {
  TDBManager& manager1 = *FBase1->Manager();
  TDBManager& manager2 = *FBase2->Manager();
  const int32_t count = FDataList1.Count();
  TFormShowProcess progress(this);
  progress.SetCaption("Text file creation");
  progress.SetTotalItems(count);
  progress.Show();
  TForm* main = Application ? Application->MainForm() : nullptr;
  // Keeps the user from working in the main window while its records are being read.
  if (main) main->SetEnabled(false);
  bool written = false;
  try {
    // The new file replaces an older one only once it is complete.
    std::unique_ptr<TAtomicFile> target;
    try {
      target = std::make_unique<TAtomicFile>(FileName);
    } catch (const Exception&) {
      target.reset();
    }
    // File errors do not throw from here on; they are picked up through IOResult, which also
    // clears them, so it is read after each step that matters.
    TIOCheckScope checks(false);
    TextFile f;
    if (target) {
      AssignFile(f, target->TempFileName());
      SetTextBuf(f, kTextBuffer);
      Rewrite(f);
    }
    // Without a target no file was opened, and the short circuit skips IOResult.
    if (!target || IOResult() != 0) {
      ShowError(Format("Error create file: %s", FileName));
    } else {
      Writeln(f, "*E*", Padded(static_cast<int64_t>(ListMatched->Items().Count()), 9), AnsiString(10, ' '),
              FormatDateTime("ddddd", Date()), " ", Application ? Application->Name() : AnsiString(), " ",
              manager1.DatabaseName(), " ", manager1.NTotalPhysical(), " ", manager2.DatabaseName(), " ",
              manager2.NTotalPhysical());
      Writeln(f, FieldNames(manager1, Fields1) +
                     (Fields2.Count() > 0 ? "\t" + FieldNames(manager2, Fields2) : AnsiString()));
      bool failed = IOResult() != 0;
      bool cancelled = false;
      for (int32_t i = 0; i < count && !failed && !cancelled; ++i) {
        // The texts are copied out before the second read, which matters when both sides share one
        // manager and its single current entry.
        const std::vector<AnsiString> first = RecordTexts(manager1, FDataList1.AsLongint(i), Fields1);
        const std::vector<AnsiString> second = RecordTexts(manager2, FDataList2.AsLongint(i), Fields2);
        Writeln(f, Joined(first, second));
        failed = IOResult() != 0;
        // Cancelling is looked at after every tenth pair: with 25 pairs, after 10 and 20.
        if ((i + 1) % 10 == 0) cancelled = progress.Progress(count, i + 1);
      }
      CloseFile(f);
      // Closing writes out what is still buffered and can fail itself. IOResult stands first so
      // that it is read even when an earlier write has failed.
      failed = IOResult() != 0 || failed;
      if (!failed && !cancelled) {
        try {
          // Comes after CloseFile so that the whole text is in the temporary file. After a failure
          // or a cancel it is not reached, and an older file stays as it was.
          target->Commit();
          written = true;
        } catch (const Exception&) {
          failed = true;
        }
      }
      if (failed) ShowError(Format("Error writing file: %s", FileName));
    }
  } catch (const std::exception& e) {
    ShowError(e.what());
  }
  // Placed after the catch so that a run ending in a handled error enables the main window too.
  if (main) main->SetEnabled(true);
  return written;
}
