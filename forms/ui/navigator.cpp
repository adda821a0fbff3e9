/*
 * Moves a current record number through 1..FRecordCount and keeps one mark bit a record in FMarks.
 * Buttons, the repeat timer, typed numbers and Clickulator end in MoveClick or EditChange, which
 * call RecordChanged and move through SetCurrentRecord only if it returns true. Button states are
 * derived from the count, the current record, the page size, the marks, CanUpdate and the handlers
 * set, so a change to one of these has to be followed by the matching update. FSettingBox tells
 * text written by the code from text typed by the user.
 */
#include "forms/ui/navigator.h"

#include <algorithm>

#include "core/textutils.h"
#include "forms/navmarks.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr int32_t ButtonSize = 18;
constexpr int32_t BoxWidth = 48;
constexpr uint32_t RepeatInterval = 200;
// Ticks of the repeat timer before the first repeated step (600 ms).
constexpr int32_t RepeatDelayTicks = 3;

constexpr int32_t StrHintFirst = 15080, StrHintPriorPage = 15081, StrHintPriorMark = 15082,
                  StrHintPrior = 15083, StrHintEdit = 15084, StrHintNext = 15085, StrHintNextMark = 15086,
                  StrHintNextPage = 15087, StrHintLast = 15088, StrHintAdd = 15089, StrHintDelete = 15090,
                  StrHintPost = 15091, StrHintCancel = 15092, StrConfirmDelete = 15093;

}  // namespace

// Controls are placed from left to right as FXPos advances, so the order of creation is the order
// on screen.
TZOVNavigator::TZOVNavigator(TComponent* AOwner)
    : TCustomPanel(AOwner), FMarks(std::make_unique<TVirtArray>(0, 4)) {
  SetBevelWidth(1);
  SetBorderWidth(0);
  SetHeight(22);
  SetCaption("");
  FSFirst = MakeButton(cdFirst, "ZOVN_FIRST", StrHintFirst);
  FSPriorPage = MakeButton(cdPriorPage, "ZOVN_PRIORPAGE", StrHintPriorPage);
  FSPriorMark = MakeButton(cdPriorMark, "ZOVN_PRIORMARK", StrHintPriorMark);
  FSPrior = MakeButton(cdPrior, "ZOVN_PRIOR", StrHintPrior);
  FEdit = new TEdit(this);
  FEdit->SetParent(this);
  FEdit->SetBounds(FXPos + 2, 2, BoxWidth, ButtonSize);
  FEdit->SetEnabled(false);
  FEdit->SetHint(GetResString(StrHintEdit));
  FEdit->OnChange = [this](TObject*) { EditChange(); };
  FXPos += BoxWidth + 4;
  FSNext = MakeButton(cdNext, "ZOVN_NEXT", StrHintNext);
  FSNextMark = MakeButton(cdNextMark, "ZOVN_NEXTMARK", StrHintNextMark);
  FSNextPage = MakeButton(cdNextPage, "ZOVN_NEXTPAGE", StrHintNextPage);
  FSLast = MakeButton(cdLast, "ZOVN_LAST", StrHintLast);
  FSAdd = MakeButton(cdAdd, "ZOVN_INSERT", StrHintAdd);
  FSDelete = MakeButton(cdDelete, "ZOVN_DELETE", StrHintDelete);
  FSPost = MakeButton(cdPost, "ZOVN_POST", StrHintPost);
  FSSkip = MakeButton(cdCancel, "ZOVN_CANCEL", StrHintCancel);

  for (TSpeedButton* b : {FSFirst, FSPrior, FSNext, FSLast, FSPriorMark, FSNextMark, FSPriorPage, FSNextPage})
    b->OnClick = [this](TObject* sender) { MoveClick(sender); };
  FSAdd->OnClick = [this](TObject*) { AppendClick(); };
  FSDelete->OnClick = [this](TObject*) { DeleteClick(); };
  // Only the page and step buttons repeat while held. The timer is created further down, which is
  // early enough because the handlers use it only when a mouse event arrives.
  for (TSpeedButton* b : {FSPriorPage, FSPrior, FSNext, FSNextPage}) {
    b->OnMouseDown = [this, b](TObject*, TMouseButton button, TShiftState, int32_t, int32_t) {
      RepeatMouseDown(b, button);
    };
    b->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
      FTimer->SetEnabled(false);
    };
  }
  // Post and cancel are in neither list, so pressing them does not send the focus to the number
  // box.
  for (TSpeedButton* b : {FSFirst, FSPriorMark, FSNextMark, FSLast, FSAdd, FSDelete})
    b->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { FocusBox(); };

  FTimer = new TTimer(this);
  FTimer->SetEnabled(false);
  FTimer->SetInterval(RepeatInterval);
  FTimer->OnTimer = [this](TObject*) { TimerTick(); };
  // A window takes the size of its controls when it is first laid out.
  Resize();
}

TZOVNavigator::~TZOVNavigator() {
  BeginDestroy();
}

// The tag set here is what MoveClick switches on and ButtonOfCode searches for. A button starts
// disabled until the count, a handler or a state enables it.
TSpeedButton* TZOVNavigator::MakeButton(int32_t code, const char* bitmap, int32_t hint) {
  auto* button = new TSpeedButton(this);
  button->SetParent(this);
  button->SetBounds(FXPos, 2, ButtonSize, ButtonSize);
  button->SetFlat(true);
  button->SetEnabled(false);
  button->SetTag(code);
  button->Glyph()->LoadFromResourceName(bitmap);
  button->SetNumGlyphs(2);
  button->SetHint(GetResString(hint));
  FXPos += ButtonSize;
  return button;
}

TSpeedButton* TZOVNavigator::ButtonOfCode(int32_t code) const {
  for (TSpeedButton* b : {FSFirst, FSPriorMark, FSPrior, FSNext, FSNextMark, FSLast, FSAdd, FSDelete, FSPost,
                          FSSkip, FSPriorPage, FSNextPage})
    if (b->Tag() == code) return b;
  return nullptr;
}

TControl* TZOVNavigator::ControlOf(TNavigatorButton which) const {
  switch (which) {
    case nbFirst:
      return FSFirst;
    case nbPriorMark:
      return FSPriorMark;
    case nbPriorPage:
      return FSPriorPage;
    case nbPrior:
      return FSPrior;
    case nbNext:
      return FSNext;
    case nbNextPage:
      return FSNextPage;
    case nbNextMark:
      return FSNextMark;
    case nbLast:
      return FSLast;
    case nbAdd:
      return FSAdd;
    case nbDelete:
      return FSDelete;
    case nbPost:
      return FSPost;
    case nbCancel:
      return FSSkip;
    case nbEdit:
      return FEdit;
  }
  return nullptr;
}

// Gives nullptr for nbEdit, because the number box is not a speed button.
TSpeedButton* TZOVNavigator::Button(TNavigatorButton which) const {
  return dynamic_cast<TSpeedButton*>(ControlOf(which));
}

// ---------------------------------------------------------------------------------------------
// Count, current record and button states

void TZOVNavigator::SetRecordCount(int32_t value) {
  FRecordCount = value;
  // Marks are not carried over to a new list: the words are sized for the new count and then
  // zeroed, so no bit of the former list shows up in it.
  FMarks->ReDim(MarkWordCount(value));
  std::fill_n(FMarks->Memory(), FMarks->MemSize(), uint8_t{0});
  SetBookmarkCount(0);
  const bool several = value >= 2;
  for (TSpeedButton* b : {FSFirst, FSPriorMark, FSPrior, FSPriorPage, FSNextMark}) b->SetEnabled(false);
  FSNextPage->SetEnabled(several && FPageSize > 0);
  for (TControl* c : std::initializer_list<TControl*>{FSNext, FSLast, FEdit}) c->SetEnabled(several);
  FSDelete->SetEnabled(FOnDelete && value > 0 && FCanUpdate);
  // The box is filled before FCurrentRecord is set. In the other order EditChange would find
  // record 1 already current and would not ask the owner for it.
  if (several) {
    PutInBox(1);
    FCurrentRecord = 1;
  } else {
    if (value == 1)
      PutInBox(1);
    else
      ShowInBox(0);
    FCurrentRecord = value;
  }
}

// Follows a move that is already decided, so RecordChanged is not called. The box is written
// through ShowInBox, which keeps EditChange from asking either.
void TZOVNavigator::SetCurrentRecord(int32_t value) {
  if (value == FCurrentRecord) return;
  FCurrentRecord = value;
  ShowInBox(value);
  UpdateMoveButtons();
}

// Enables everything first and then takes away what the position rules out. On the only record, or
// in an empty list where both numbers are 0, both ends apply and all the moves go off. The mark
// buttons come last because they depend on the bits as well.
void TZOVNavigator::UpdateMoveButtons() {
  for (TSpeedButton* b : {FSFirst, FSPrior, FSNext, FSLast}) b->SetEnabled(true);
  FSPriorPage->SetEnabled(FPageSize > 0);
  FSNextPage->SetEnabled(FPageSize > 0);
  if (FCurrentRecord <= 1)
    for (TSpeedButton* b : {FSFirst, FSPriorMark, FSPrior, FSPriorPage}) b->SetEnabled(false);
  if (FCurrentRecord >= FRecordCount)
    for (TSpeedButton* b : {FSNext, FSNextMark, FSLast, FSNextPage}) b->SetEnabled(false);
  UpdateMarkButtons();
}

// A search result of 0 means there is no marked record in that direction.
void TZOVNavigator::UpdateMarkButtons() {
  FSPriorMark->SetEnabled(PriorMarkedRecord(*FMarks, FCurrentRecord, FRecordCount) != 0);
  FSNextMark->SetEnabled(NextMarkedRecord(*FMarks, FCurrentRecord, FRecordCount) != 0);
}

// Posting needs CanUpdate but discarding does not, so changes can still be dropped when updating
// is not allowed.
void TZOVNavigator::UpdatePostButtons() {
  const bool modified = FIsModified && FRecordCount > 0;
  FSPost->SetEnabled(modified && FSPost->OnClick && FCanUpdate);
  FSSkip->SetEnabled(modified && FSSkip->OnClick);
}

void TZOVNavigator::SetPageSize(int32_t value) {
  if (value == FPageSize) return;
  FPageSize = value;
  FSPriorPage->SetEnabled(value > 0 && FCurrentRecord > 1);
  FSNextPage->SetEnabled(value > 0 && FCurrentRecord < FRecordCount);
}

void TZOVNavigator::SetIsModified(bool value) {
  FIsModified = value;
  UpdatePostButtons();
}

void TZOVNavigator::SetCanUpdate(bool value) {
  if (value == FCanUpdate) return;
  FCanUpdate = value;
  UpdatePostButtons();
  FSAdd->SetEnabled(FOnAppend && value);
  FSDelete->SetEnabled(FOnDelete && FRecordCount > 0 && value);
}

void TZOVNavigator::SetOnAppend(TDataManipulateEvent handler) {
  FOnAppend = std::move(handler);
  FSAdd->SetEnabled(FOnAppend && FCanUpdate);
}

void TZOVNavigator::SetOnDelete(TDataManipulateEvent handler) {
  FOnDelete = std::move(handler);
  FSDelete->SetEnabled(FOnDelete && FRecordCount > 0 && FCanUpdate);
}

// The handler is stored as the button's own OnClick, and UpdatePostButtons tests it there. The
// states must therefore be worked out again after it is set or removed.
void TZOVNavigator::SetOnSend(TNotifyEvent handler) {
  FSPost->OnClick = std::move(handler);
  UpdatePostButtons();
}

void TZOVNavigator::SetOnRefresh(TNotifyEvent handler) {
  FSSkip->OnClick = std::move(handler);
  UpdatePostButtons();
}

bool TZOVNavigator::AddEnabled() const {
  return FSAdd->Enabled();
}

// True cannot enable the button without an append handler and CanUpdate. The value is not stored,
// so a later change of CanUpdate or of the handler works out the state without it.
void TZOVNavigator::SetAddEnabled(bool value) {
  FSAdd->SetEnabled(value && FOnAppend && FCanUpdate);
}

bool TZOVNavigator::DeleteEnabled() const {
  return FSDelete->Enabled();
}

void TZOVNavigator::SetDeleteEnabled(bool value) {
  FSDelete->SetEnabled(value && FOnDelete && FRecordCount > 0 && FCanUpdate);
}

bool TZOVNavigator::Flat() const {
  return FSFirst->Flat();
}

void TZOVNavigator::SetFlat(bool value) {
  for (TSpeedButton* b : {FSFirst, FSPriorMark, FSPrior, FSNext, FSNextMark, FSLast, FSAdd, FSDelete, FSPost,
                          FSSkip, FSPriorPage, FSNextPage})
    b->SetFlat(value);
}

// Closes the gaps left by hidden controls, going in screen order, which differs from the order of
// the enum. The box gets 2 pixels before it, unless it comes first, and 6 after it. With
// everything shown, four 18-pixel buttons bring x from 2 to 74, the box stands at 76, and the next
// button at 76 + 48 + 6 = 130.
void TZOVNavigator::SetVisibleButtons(TNavigatorState value) {
  FVisibleButtons = value;
  int32_t x = 2;
  bool first = true;
  for (TNavigatorButton which : {nbFirst, nbPriorPage, nbPriorMark, nbPrior, nbEdit, nbNext, nbNextMark,
                                 nbNextPage, nbLast, nbAdd, nbDelete, nbPost, nbCancel}) {
    TControl* control = ControlOf(which);
    const bool visible = (value & NavigatorBit(which)) != 0;
    control->SetVisible(visible);
    if (!visible) continue;
    if (which == nbEdit) {
      control->SetLeft(first ? x : x + 2);
      x = control->Left() + control->Width() + 6;
    } else {
      control->SetLeft(x);
      x += control->Width();
    }
    first = false;
  }
}

// The panel keeps the size of its visible controls.
void TZOVNavigator::Resize() {
  TCustomPanel::Resize();
  // SetBounds below can lead back into Resize, and the flag ends that second pass at once.
  if (FFitting) return;
  int32_t right = 0, bottom = 0;
  for (int32_t i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (!c->Visible()) continue;
    right = std::max(right, c->Left() + c->Width());
    bottom = std::max(bottom, c->Top() + c->Height());
  }
  // With no visible control there is nothing to fit, and the panel keeps its size instead of
  // shrinking to a single pixel.
  if (right == 0) return;
  FFitting = true;
  // One pixel is left beyond the outermost edges. The layout of the constructor ends at 270 across
  // and 20 down, which gives a panel of 271 by 21.
  SetBounds(Left(), Top(), right + 1, bottom + 1);
  FFitting = false;
}

// ---------------------------------------------------------------------------------------------
// Moving

void TZOVNavigator::MoveClick(TObject* Sender) {
  // Serves both real clicks and the repeat timer. A target of 0 stands for no move, so a held
  // button that reaches the end of the list stops asking the owner.
  if (!RecordChanged) return;
  const auto* button = dynamic_cast<TComponent*>(Sender);
  if (!button) return;
  int32_t target = 0;
  switch (button->Tag()) {
    case cdFirst:
      target = 1;
      break;
    case cdPriorMark:
      target = PriorMarkedRecord(*FMarks, FCurrentRecord, FRecordCount);
      break;
    case cdPrior:
      target = FCurrentRecord > 1 ? FCurrentRecord - 1 : 0;
      break;
    case cdNext:
      target = FCurrentRecord < FRecordCount ? FCurrentRecord + 1 : 0;
      break;
    case cdNextMark:
      target = NextMarkedRecord(*FMarks, FCurrentRecord, FRecordCount);
      break;
    case cdLast:
      target = FRecordCount;
      break;
    case cdPriorPage:
      // Paging stops at the ends: with a page of 10, record 5 goes back to 1, and record 20 of 25
      // goes on to 25.
      target = std::max(FCurrentRecord - FPageSize, 1);
      break;
    case cdNextPage:
      target = std::min(FCurrentRecord + FPageSize, FRecordCount);
      break;
    default:
      return;
  }
  // The owner is asked before anything changes here. If it refuses, the current record, the box
  // and the buttons stay as they are.
  if (target != 0 && target != FCurrentRecord && RecordChanged(target)) SetCurrentRecord(target);
}

// The box's text changed, typed or set.
void TZOVNavigator::EditChange() {
  // Text written by ShowInBox also raises the change event and must not count as a request to
  // move.
  if (FSettingBox || !RecordChanged) return;
  AnsiString text = FEdit->Text();
  TrimBlanks(text);
  int32_t number = 0;
  bool valid = TryStrToInt(text, number) && number >= 1 && number <= FRecordCount;
  // An empty box is the user clearing it to type, not a text to look up.
  if (!valid && OnBadNumber && !text.empty()) {
    // Numbers out of range come here as well as words: 300 in a list of 200 is offered to
    // OnBadNumber. Its answer is range-checked like typed input, and an answer of 0 leads to no
    // move.
    number = OnBadNumber(text);
    valid = number >= 1 && number <= FRecordCount;
    if (valid) ShowInBox(number);
  }
  // Moves happen while the user types. From record 5 of 50, typing 12 asks first for record 1 and
  // then for record 12. A refusal leaves the typed text in the box and the current record
  // unchanged.
  if (valid && number != FCurrentRecord && RecordChanged(number)) SetCurrentRecord(number);
}

// Shows the record's number (nothing for 0 or less) without the change handling.
void TZOVNavigator::ShowInBox(int32_t record) {
  // The flag must be cleared even when SetText throws, or EditChange would ignore all later
  // typing.
  FSettingBox = true;
  try {
    FEdit->SetText(record > 0 ? IntToStr(record) : AnsiString());
  } catch (...) {
    FSettingBox = false;
    throw;
  }
  FSettingBox = false;
}

// Puts the number into the box as if typed, so the owner is asked to move there.
void TZOVNavigator::PutInBox(int32_t record) {
  // ShowInBox suppresses the change handling, so EditChange is called explicitly once the flag is
  // down.
  ShowInBox(record);
  EditChange();
}

// A value of 7 goes to record 7, and -3 presses the button whose code is 3, cdPrior. Zero and
// values below -12 do nothing.
void TZOVNavigator::Clickulator(int32_t Value) {
  if (Value == 0) return;
  if (Value > 0) {
    if (FEdit->Enabled()) PutInBox(Value);
    return;
  }
  // Tested before the sign is turned, so the lowest 32-bit value, which has no positive
  // counterpart, is never negated.
  if (Value < -cdNextPage) return;
  TSpeedButton* button = ButtonOfCode(-Value);
  if (!button || !button->Enabled()) return;
  button->Click();
}

void TZOVNavigator::FocusBox() {
  if (FEdit->Enabled() && FEdit->Visible() && FEdit->CanFocus()) FEdit->SetFocus();
}

void TZOVNavigator::RepeatMouseDown(TSpeedButton* button, TMouseButton Button) {
  if (Button != mbLeft) return;
  FocusBox();
  // Only the repetition is set up here; the single step of a short press comes from the button's
  // OnClick. A timer already running keeps its button and its count.
  if (FTimer->Enabled() || !FCanAutoscroll) return;
  FSpeedButton = button;
  FTimerCount = 0;
  FTimer->SetEnabled(true);
}

void TZOVNavigator::TimerTick() {
  ++FTimerCount;
  // Ticks one and two only count. From the third on, each tick steps once more until the mouse
  // button is released, and the owner can refuse each of these steps as it can a click.
  if (FTimerCount >= RepeatDelayTicks && FSpeedButton) MoveClick(FSpeedButton);
}

// ---------------------------------------------------------------------------------------------
// Append and delete

void TZOVNavigator::AppendClick() {
  // Nothing changes here unless the owner reports that the record was appended.
  if (!FOnAppend || !FOnAppend(this)) return;
  // The count has to grow before PutInBox, because EditChange rejects a number above FRecordCount.
  GrowBy(1);
  FEdit->SetEnabled(FRecordCount > 1);
  FSDelete->SetEnabled(FOnDelete && FCanUpdate);
  PutInBox(FRecordCount);
  FEdit->SetEnabled(FRecordCount > 1);
}

void TZOVNavigator::DeleteClick() {
  if (!FOnDelete) return;
  if (MessageDlg(GetResString(StrConfirmDelete), mtWarning, mbYesNo) != mrYes) return;
  if (!FOnDelete(this)) return;
  const int32_t deleted = FCurrentRecord;
  // Read before the mark's place is removed, since afterwards the bit at this index no longer
  // belongs to the deleted record.
  const bool wasMarked = GetBookmark(deleted);
  RemoveMarkPlace(*FMarks, deleted);
  if (wasMarked) SetBookmarkCount(FBookmarkCount - 1);
  FRecordCount = std::max(FRecordCount - 1, 0);
  // The words keep the layout of a list of the new count, which the bookmark file reads back.
  if (MarkWordCount(FRecordCount) < FMarks->MaxIndex()) FMarks->ReDim(MarkWordCount(FRecordCount));
  // The number stays where it was, so the following record takes the place of the deleted one.
  // Deleting record 10 of 10 shows 9, and deleting the only record gives 0 and an empty box.
  FCurrentRecord = std::clamp(FCurrentRecord, 0, FRecordCount);
  if (FRecordCount <= 1) FEdit->SetEnabled(false);
  if (FRecordCount <= 0) FSDelete->SetEnabled(false);
  // RecordChanged is not asked here, as the former record is already gone. The owner learns of the
  // result through OnDeleteSuccess.
  ShowInBox(FCurrentRecord);
  UpdateMoveButtons();
  if (OnDeleteSuccess) OnDeleteSuccess(this);
}

// The list grew at its end: the words cover the new records, whose marks start cleared.
void TZOVNavigator::GrowBy(int32_t NAdded) {
  const int32_t oldCount = FRecordCount;
  const uint32_t oldWords = FMarks->MaxIndex();
  FRecordCount += NAdded;
  if (NAdded <= 0) return;
  if (MarkWordCount(FRecordCount) > oldWords) {
    FMarks->ReDim(MarkWordCount(FRecordCount));
    // Items count from 1, so this clears the bytes from the first new word to the end of the
    // array.
    std::fill(FMarks->ItemPtr(oldWords + 1), FMarks->Memory() + FMarks->MemSize(), uint8_t{0});
  }
  // The last old word can hold set bits beyond the old count, because SetAllBookmarks and
  // InvertBookmarks work on whole bytes. Without this step such bits would appear as marks on the
  // new records.
  ClearMarks(*FMarks, oldCount + 1, FRecordCount);
}

void TZOVNavigator::ExpandContent(int32_t NAdded) {
  // A list that grows by nothing keeps its button states, including that of the add button.
  if (NAdded <= 0) return;
  GrowBy(NAdded);
  FSNextPage->SetEnabled(FPageSize > 0);
  // No look at the current record is needed, because the added records lie behind it. Adding is
  // switched off here, whereas SafeChangeCount lets it follow the handler and CanUpdate.
  FSNext->SetEnabled(true);
  FSLast->SetEnabled(true);
  FSAdd->SetEnabled(false);
}

void TZOVNavigator::SafeChangeCount(int32_t NAdded) {
  // An empty list has no current record to keep, so it starts as a new list at record 1. Otherwise
  // the user stays on the record shown.
  if (FRecordCount == 0) {
    SetRecordCount(NAdded);
    return;
  }
  GrowBy(NAdded);
  FSNextPage->SetEnabled(FPageSize > 0);
  FSNext->SetEnabled(true);
  FSLast->SetEnabled(true);
  FSAdd->SetEnabled(FOnAppend && FCanUpdate);
  FSDelete->SetEnabled(FOnDelete && FCanUpdate);
}

// ---------------------------------------------------------------------------------------------
// Bookmarks

bool TZOVNavigator::GetBookmark(int32_t Index) const {
  if (Index < 1 || Index > FRecordCount) return false;
  return GetVirtArrayBit(FMarks.get(), static_cast<uint64_t>(Index));
}

void TZOVNavigator::SetBookmark(int32_t Index, bool Value) {
  if (Index < 1 || Index > FRecordCount || FMarks->MaxIndex() == 0) return;
  // The old bit is compared before it is overwritten, so marking a marked record again leaves the
  // count alone and OnBookmarkCountChange uncalled.
  if (GetBookmark(Index) != Value) SetBookmarkCount(FBookmarkCount + (Value ? 1 : -1));
  SetVirtArrayBit(FMarks.get(), static_cast<uint64_t>(Index), Value);
  UpdateMarkButtons();
}

void TZOVNavigator::SetBookmarks(const std::vector<int32_t>& Indexes) {
  if (FMarks->MaxIndex() == 0) return;
  int32_t added = 0;
  for (const int32_t index : Indexes) {
    // Bits are set as the loop goes, so a repeated index is skipped the second time. For {3, 3, 9}
    // with 9 already marked, the count rises by one.
    if (index < 1 || index > FRecordCount || GetBookmark(index)) continue;
    SetVirtArrayBit(FMarks.get(), static_cast<uint64_t>(index), true);
    ++added;
  }
  if (added > 0) SetBookmarkCount(FBookmarkCount + added);
  UpdateMarkButtons();
}

int32_t TZOVNavigator::BookmarkCount() {
  // A negative count makes this call wipe the marks and start again from 0, which is why the
  // getter is not const.
  if (FBookmarkCount < 0) {
    std::fill_n(FMarks->Memory(), FMarks->MemSize(), uint8_t{0});
    FBookmarkCount = 0;
  }
  return FBookmarkCount;
}

void TZOVNavigator::SetBookmarkCount(int32_t value) {
  FBookmarkCount = value;
  if (OnBookmarkCountChange) OnBookmarkCountChange(value);
}

void TZOVNavigator::ReadExternalBookmarks(const TVirtArray* Value, int32_t NRec) {
  // This comes first because it sizes and clears the words. When Value is shorter, the records
  // beyond it stay unmarked.
  SetRecordCount(NRec);
  if (!Value) return;
  // Only the words of this list's layout are taken: a longer array must not write past them.
  const uint64_t bytes = std::min(FMarks->MemSize(), Value->MemSize());
  std::copy_n(Value->Memory(), bytes, FMarks->Memory());
  UpdateMarkButtons();
  // The count is taken from the copied bits, since SetRecordCount has just reset it to 0.
  SetBookmarkCount(CountMarks(*FMarks, FRecordCount));
}

void TZOVNavigator::SetAllBookmarks(bool Value) {
  if (FMarks->MaxIndex() == 0) return;
  // Whole bytes are filled, including any bits past the last record. The count is therefore given
  // as FRecordCount and not counted from the bits.
  std::fill_n(FMarks->Memory(), FMarks->MemSize(), Value ? uint8_t{0xFF} : uint8_t{0});
  if (Value) {
    // With every record marked, a neighbour on either side is a marked one, so the position alone
    // decides and no search is needed.
    FSPriorMark->SetEnabled(FCurrentRecord > 1);
    FSNextMark->SetEnabled(FCurrentRecord < FRecordCount);
    SetBookmarkCount(FRecordCount);
  } else {
    FSPriorMark->SetEnabled(false);
    FSNextMark->SetEnabled(false);
    SetBookmarkCount(0);
  }
}

void TZOVNavigator::InvertBookmarks() {
  if (FMarks->MaxIndex() == 0) return;
  uint8_t* bytes = FMarks->Memory();
  std::transform(bytes, bytes + FMarks->MemSize(), bytes, [](uint8_t b) { return static_cast<uint8_t>(~b); });
  UpdateMarkButtons();
  // The marked and the unmarked records change places: 10 marked of 25 become 15.
  SetBookmarkCount(FRecordCount - FBookmarkCount);
}
