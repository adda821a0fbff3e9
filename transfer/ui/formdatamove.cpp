/*
 * Shows the progress, errors and result of a record transfer and takes the user's wish to cancel
 * it. While the work runs, the caller feeds in entry numbers or list counts, and a click on Cancel
 * only sets a flag for the work to notice. SetToModal marks the end of the work: from then on the
 * window belongs to the user, and closing it frees it instead of hiding it. A mutex and a
 * condition variable hold the worker back while the cancel question is open. The cascade position
 * is shared by all windows of this type.
 */
#include "transfer/ui/formdatamove.h"

#include <cmath>

#include "core/ui/formfit.h"
#include "platform/gui/application.h"
#include "platform/gui/sysmetrics.h"
#include "platform/rtl/files.h"
#include "platform/rtl/mainqueue.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"

namespace {

// Where the next window goes, shared by all windows.
int32_t CascadeX = 0, CascadeY = 0;

// The side groups start 8 pixels right of the left group: 8 + 289 + 8 = 305.
constexpr int32_t kGroupLeft = 8, kGroupTop = 8, kGroupWidth = 289, kGroupHeight = 97;
constexpr int32_t kSideLeft = 305, kSideHeight = 169;
constexpr int32_t kThreadWidth = 81, kErrorWidth = 240;

TLabel* MakeLabel(TComponent* owner, TWinControl* parent, const AnsiString& caption, int32_t left,
                  int32_t top, const AnsiString& hint = "") {
  auto* label = new TLabel(owner);
  label->SetParent(parent);
  label->SetCaption(caption);
  label->SetLeft(left);
  label->SetTop(top);
  if (!hint.empty()) {
    label->SetHint(hint);
    label->SetShowHint(true);
  }
  return label;
}

// The left position also selects the height: a group at kGroupLeft is 97 high, to leave room for
// the status line, bar and buttons below, and a side group is 169.
TGroupBox* MakeGroup(TForm* form, const AnsiString& caption, int32_t left, int32_t width) {
  auto* group = new TGroupBox(form);
  group->SetParent(form);
  group->SetCaption(caption);
  group->SetBounds(left, kGroupTop, width, left == kGroupLeft ? kGroupHeight : kSideHeight);
  return group;
}

TBitBtn* MakeButton(TForm* form, TBitBtnKind kind, const AnsiString& caption, int32_t left) {
  auto* button = new TBitBtn(form);
  button->SetParent(form);
  button->SetKind(kind);
  button->SetCaption(caption);
  button->SetBounds(left, 152, 75, 25);
  return button;
}

}  // namespace

TFormDataMove::TFormDataMove(TComponent* AOwner, const AnsiString& ASourceName,
                             const AnsiString& ADestinationName, int32_t NTotal)
    : TForm(AOwner) {
  SetCaption("Data copy");
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu);
  SetPosition(poDesigned);
  SetClientHeight(185);

  GroupCopy = MakeGroup(this, "", kGroupLeft, kGroupWidth);
  Label1 = MakeLabel(this, GroupCopy, "Source:", 8, 18);
  LabelSource = MakeLabel(this, GroupCopy, ASourceName, 120, 18, "Name of source");
  Label2 = MakeLabel(this, GroupCopy, "Destination:", 8, 36);
  LabelDestination = MakeLabel(this, GroupCopy, ADestinationName, 120, 36, "Name of destination library");
  Label4 = MakeLabel(this, GroupCopy, "Current entry:", 8, 54);
  LabelCurrent = MakeLabel(this, GroupCopy, "1", 120, 54, "Processed entry number");
  Label5 = MakeLabel(this, GroupCopy, "Total no. of entries:", 8, 72);
  LabelTotal = MakeLabel(this, GroupCopy, IntToStr(NTotal), 120, 72, "Total number of entries in the source");

  // Occupies the same place as GroupCopy, so only one of the two may be visible; SetListStatus
  // makes the switch.
  GroupList = MakeGroup(this, "", kGroupLeft, kGroupWidth);
  GroupList->SetVisible(false);
  Label8 = MakeLabel(this, GroupList, "Source:", 8, 18);
  LabelListFilename = MakeLabel(this, GroupList, "", 120, 18, "Name of listfile source");
  ListNumberTitle = MakeLabel(this, GroupList, "No. source items:", 8, 36);
  ListNumberItems = MakeLabel(this, GroupList, "", 120, 36, "Number of non-empty lines in the source list");
  Label10 = MakeLabel(this, GroupList, "No. database entries", 8, 54);
  DatabaseNumberItems = MakeLabel(this, GroupList, "", 120, 54, "Total number of entries in the database");

  LabelStatus = MakeLabel(this, this, "", 12, 108);
  LabelStatus->SetVisible(false);
  LabelFIndex = MakeLabel(this, this, "", 240, 108);
  LabelFIndex->SetVisible(false);
  // Laid over the same area as the two groups, which ReportError therefore hides before showing
  // it.
  LabelErrorReport = MakeLabel(this, this, "", kGroupLeft, kGroupTop);
  LabelErrorReport->SetAutoSize(false);
  LabelErrorReport->SetWordWrap(true);
  LabelErrorReport->SetBounds(kGroupLeft, kGroupTop, kGroupWidth, kGroupHeight);
  LabelErrorReport->SetVisible(false);

  ProgressBar1 = new TProgressBar(this);
  ProgressBar1->SetParent(this);
  ProgressBar1->SetBounds(kGroupLeft, 128, kGroupWidth, 16);
  ProgressBar1->SetMin(0);
  ProgressBar1->SetMax(100);

  BitCancel = MakeButton(this, bkCancel, "Cancel", 64);
  BitCancel->SetHint("Click the button to stop process");
  BitCancel->SetShowHint(true);
  // SetKind gives a button the modal result of its kind. Clearing it leaves the click handler
  // alone to decide whether the window closes.
  BitCancel->SetModalResult(mrNone);
  // Shares its place with Cancel; SetToModal swaps the two.
  BitOK = MakeButton(this, bkOK, "OK", 64);
  BitOK->SetModalResult(mrNone);
  BitOK->SetVisible(false);
  BitHelp = MakeButton(this, bkHelp, "&Help", 160);
  BitCancel->OnClick = [this](TObject* sender) { BitCancelClick(sender); };
  // OK uses the cancel handler too. It is visible only after SetToModal, when that handler skips
  // the question and closes the window.
  BitOK->OnClick = [this](TObject* sender) { BitCancelClick(sender); };

  GroupThread = MakeGroup(this, "Thread priority", kSideLeft, kThreadWidth);
  GroupThread->SetHint("Increase/Descrease the speed  of background process");
  GroupThread->SetShowHint(true);
  GroupThread->SetVisible(false);
  rxThreadPriority = new TTrackBar(this);
  rxThreadPriority->SetParent(GroupThread);
  rxThreadPriority->SetOrientation(trVertical);
  rxThreadPriority->SetBounds(8, 20, 30, 140);
  rxThreadPriority->SetMin(0);
  rxThreadPriority->SetMax(4);
  rxThreadPriority->SetPosition(2);
  LabelHigh = MakeLabel(this, GroupThread, "High", 40, 20);
  LabelNormal = MakeLabel(this, GroupThread, "Normal", 40, 82);
  LabelLow = MakeLabel(this, GroupThread, "Low", 40, 144);

  GroupError = MakeGroup(this, "Errors detected", kSideLeft, kErrorWidth);
  GroupError->SetVisible(false);
  ListError = new TListBox(this);
  ListError->SetParent(GroupError);
  ListError->SetBounds(8, 18, kErrorWidth - 16, kSideHeight - 26);
  ListError->SetHint("Demonstration of non-fatal errors");
  ListError->SetShowHint(true);

  if (ADestinationName.empty()) {
    Label2->SetVisible(false);
    LabelDestination->SetVisible(false);
  }
  FNTotalSource = NTotal;
  // Ends the client area at 305 - 4 = 301, just before the side groups, which come into view only
  // when the window is widened.
  SetClientWidth(GroupError->Left() - 4);

  // Each new window moves on by the size of a caption button, so that the title bars of earlier
  // ones stay visible. If either edge would leave the screen, both offsets return to 0, which
  // keeps the steps diagonal.
  CascadeX += GetSystemMetrics(SM_CXSIZE);
  CascadeY += GetSystemMetrics(SM_CYSIZE);
  if (Screen->Width() < Width() + CascadeX || Screen->Height() < Height() + CascadeY) {
    CascadeX = 0;
    CascadeY = 0;
  }
  SetLeft(CascadeX);
  SetTop(CascadeY);

  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
  OnShow = [this](TObject* sender) { FormShow(sender); };
}

TFormDataMove::~TFormDataMove() {
  // A Close queued by BitCancelClick may still be waiting; it captured this form and must not run
  // after the form is gone.
  RemoveMainThreadWork(this);
  SetAsking(false);
}

// Stores the numbers without touching the display. DisplayCurrentEntry shows the source number,
// and ConversionErrorDetected puts both into its text, so this must be called before them.
void TFormDataMove::SetCurrentEntry(int32_t CSource, int32_t CDestination) {
  FNCurrentSource = CSource;
  FNCurrentDestination = CDestination;
}

void TFormDataMove::DisplayCurrentEntry() {
  // Skips an empty source, which would divide by zero, and entry numbers outside 0 to the total,
  // which would put the bar beyond its range.
  if (FNTotalSource == 0 || FNCurrentSource < 0 || FNCurrentSource > FNTotalSource) return;
  LabelCurrent->SetCaption(IntToStr(FNCurrentSource));
  LabelCurrent->Repaint();
  // In the default rounding mode halves go to the even number: entry 1 of 8 is 12.5 and shows 12,
  // entry 3 of 8 is 37.5 and shows 38.
  const double percent = std::nearbyint(100.0 * FNCurrentSource / FNTotalSource);
  ProgressBar1->SetPosition(static_cast<int32_t>(percent));
}

// Called for the first error only. With the constructor's coordinates the window becomes 305 + 240
// + 8 = 553 wide; a visible priority group then moves to 553 and the window grows to 553 + 81 + 8
// = 642.
void TFormDataMove::OpenErrorList() {
  GroupError->SetVisible(true);
  SetWidth(GroupError->Left() + GroupError->Width() + 8);
  if (GroupThread->Visible()) {
    GroupThread->SetLeft(Width());
    SetWidth(GroupThread->Left() + GroupThread->Width() + 8);
  }
  FIsErrorDetected = true;
}

void TFormDataMove::ConversionErrorDetected(const AnsiString& Source, const AnsiString& Destination) {
  if (!FIsErrorDetected) OpenErrorList();
  // With both field names given, the line is composed with the current entry numbers. Otherwise
  // Source is taken as the finished text.
  if (!Source.empty() && !Destination.empty())
    ListError->Items().Add(
        Format("Conversion error-Source: entry: %d, field name: %s; Destination: entry %d, field name: %s.",
               FNCurrentSource, Source, FNCurrentDestination, Destination));
  else
    ListError->Items().Add(Source);
  // Lets the list repaint and clicks on Cancel arrive during a long run. Handlers of this window
  // can therefore run inside this call.
  Application->ProcessMessages();
}

void TFormDataMove::ErrorDetected(const AnsiString& ErrorName) {
  if (!FIsErrorDetected) OpenErrorList();
  ListError->Items().Add(ErrorName);
}

bool TFormDataMove::ShowPriority() const {
  return GroupThread->Visible();
}

// The group's own visibility is the state, so a repeated value returns at once and does not resize
// the window again.
void TFormDataMove::SetShowPriority(bool Value) {
  if (GroupThread->Visible() == Value) return;
  GroupThread->SetVisible(Value);
  if (!Value) {
    // Cuts the window off at the group's left edge, which keeps an error list to the left of it in
    // view.
    SetWidth(GroupThread->Left());
    return;
  }
  SetWidth(GroupThread->Left() + GroupThread->Width() + 8);
  if (GroupError->Visible()) {
    GroupThread->SetLeft(Width());
    SetWidth(GroupThread->Left() + GroupThread->Width() + 8);
  }
}

// The slider is vertical with 0 at the top, so smaller positions mean higher priority. The middle
// position, 2, is tpLower, not tpNormal.
TThreadPriority TFormDataMove::Priority() const {
  switch (rxThreadPriority->Position()) {
    case 0:
      return tpHigher;
    case 1:
      return tpNormal;
    case 3:
      return tpLowest;
    case 4:
      return tpIdle;
    default:
      return tpLower;
  }
}

// Inverse of Priority for the five values the slider can hold. A value without a case lands on 2
// and reads back as tpLower.
void TFormDataMove::SetPriority(TThreadPriority Value) {
  int32_t position = 2;
  switch (Value) {
    case tpHigher:
      position = 0;
      break;
    case tpNormal:
      position = 1;
      break;
    case tpLowest:
      position = 3;
      break;
    case tpIdle:
      position = 4;
      break;
    default:
      break;
  }
  rxThreadPriority->SetPosition(position);
}

// Called when the work is over. FIsFree makes the next click close without a question and makes
// FormClose free the form. The error list is opened even if it is empty, and the thread pointer is
// dropped so that the form no longer refers to a thread that has ended.
void TFormDataMove::SetToModal() {
  FIsFree = true;
  GroupError->SetVisible(true);
  GroupThread->SetVisible(false);
  SetWidth(GroupError->Left() + GroupError->Width() + 8);
  BitCancel->SetVisible(false);
  BitOK->SetVisible(true);
  FThread = nullptr;
}

// Changes the label only; the bar takes the new total at the next DisplayCurrentEntry.
void TFormDataMove::SetTotalEntry(int32_t Value) {
  if (Value == FNTotalSource) return;
  FNTotalSource = Value;
  LabelTotal->SetCaption(IntToStr(Value));
}

// Switches the window to list mode and must come before SetStatus and SetListIndex can be seen,
// since their labels start hidden. SetListCounts later refreshes the two numbers without repeating
// the switch.
void TFormDataMove::SetListStatus(const AnsiString& FileName, const AnsiString& ProgramStatus,
                                  int32_t NListEntries, int32_t NDatabaseEntries) {
  GroupCopy->SetVisible(false);
  GroupList->SetVisible(true);
  LabelListFilename->SetCaption(ExtractFileName(FileName));
  ListNumberItems->SetCaption(IntToStr(NListEntries));
  DatabaseNumberItems->SetCaption(IntToStr(NDatabaseEntries));
  LabelStatus->SetVisible(true);
  LabelFIndex->SetVisible(true);
  LabelStatus->SetCaption(ProgramStatus);
}

void TFormDataMove::SetStatus(const AnsiString& ProgramStatus) {
  LabelStatus->SetCaption(ProgramStatus);
}

void TFormDataMove::SetListNumberTitle(const AnsiString& Caption) {
  ListNumberTitle->SetCaption(Caption);
}

void TFormDataMove::SetListCounts(int32_t NListEntries, int32_t NDatabaseEntries) {
  ListNumberItems->SetCaption(IntToStr(NListEntries));
  DatabaseNumberItems->SetCaption(IntToStr(NDatabaseEntries));
}

void TFormDataMove::SetListIndex(int32_t Index) {
  LabelFIndex->SetCaption(IntToStr(Index));
}

// Shows the final text in red for a failure and in black otherwise, and removes the running index,
// which means nothing once the list is done.
void TFormDataMove::ReportListResult(const AnsiString& Text, bool Failure) {
  ReportError(Text, Failure ? clRed : clBlack);
  LabelFIndex->SetVisible(false);
}

void TFormDataMove::ReportError(const AnsiString& ErrorName, TColor ErrColor) {
  GroupCopy->SetVisible(false);
  GroupList->SetVisible(false);
  LabelStatus->SetVisible(true);
  LabelErrorReport->Font()->SetColor(ErrColor);
  LabelErrorReport->SetCaption(ErrorName);
  LabelErrorReport->SetVisible(true);
}

// The flag changes under the mutex, so a worker cannot miss the change between testing it and
// going to sleep. Only clearing it wakes waiters, as setting it gives them nothing to do.
void TFormDataMove::SetAsking(bool Value) {
  {
    std::lock_guard lock(FAskMutex);
    FAsking = Value;
  }
  if (!Value) FAskDone.notify_all();
}

// Meant for the worker: returns at once when no question is open. Calling it on the thread that
// shows the question would block that thread, and the answer could never arrive.
void TFormDataMove::WaitWhileAsking() {
  std::unique_lock lock(FAskMutex);
  FAskDone.wait(lock, [this] { return !FAsking; });
}

void TFormDataMove::BitCancelClick(TObject*) {
  if (FIsConfirm && !FIsFree) {
    // The worker waits at its next report while the question is open.
    SetAsking(true);
    // A window that stays on top could cover the message box, so it becomes a normal one first,
    // and pumping messages lets the change take effect. The style comes back only after No.
    const bool onTop = FormStyle() == fsStayOnTop;
    if (onTop) {
      SetFormStyle(fsNormal);
      Application->ProcessMessages();
    }
    const bool yes = MessageDlg("Really cancel operation?", mtConfirmation, mbYesNo, 0) == mrYes;
    if (yes) FIsCancelled = true;
    if (onTop && !yes) SetFormStyle(fsStayOnTop);
    SetAsking(false);
    FIsConfirm = false;
  } else {
    FIsCancelled = true;
  }
  // FIsFree is read again here because SetToModal may have run while the question was open; a Yes
  // then closes the window directly. Close is queued rather than called, so that the form is not
  // closed and freed from within its own button's click handler.
  if (FIsFree && FIsCancelled) QueueMainThreadWork(TMainThreadWork::Message, this, [this] { Close(); });
}

void TFormDataMove::FormClose(TObject*, TCloseAction& Action) {
  // While the work runs the form is only hidden, because the worker still reports to it. Closing
  // it also counts as a cancel, and without the question.
  Action = FIsFree ? caFree : caHide;
  FIsCancelled = true;
}

void TFormDataMove::FormShow(TObject*) {
  // The fit to the screen's resolution happens at the first show only; repeating it would undo the
  // widths set later for the error list and the priority group.
  if (!FFirstRun) return;
  FitFormToControls(this, Screen->PixelsPerInch());
  FFirstRun = false;
}
