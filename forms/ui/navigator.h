#pragma once
// The record navigator of a document window: buttons and a record-number box that walk, page and
// jump through the records of the window's current list, and one bookmark bit a record. It knows
// only numbers: every move asks the owner first (RecordChanged), and append, delete, post and
// discard are the owner's handlers.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/virtarray.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/stdctrls.h"

enum TNavigatorButton : uint8_t {
  nbFirst,
  nbPriorMark,
  nbPriorPage,
  nbPrior,
  nbNext,
  nbNextPage,
  nbNextMark,
  nbLast,
  nbAdd,
  nbDelete,
  nbPost,
  nbCancel,
  nbEdit
};
// A set of buttons: bit n stands for the button of ordinal n.
using TNavigatorState = uint16_t;
constexpr TNavigatorState NavigatorAllButtons = 0x1FFF;
constexpr TNavigatorState NavigatorBit(TNavigatorButton b) {
  return static_cast<TNavigatorState>(1u << b);
}

// True lets the navigator move to NewValue.
using TRecordChangeEvent = std::function<bool(int32_t NewValue)>;
// True when the owner appended or deleted the record.
using TDataManipulateEvent = std::function<bool(TObject* Sender)>;
// Turns a text that is not a valid record number into a record number.
using TGetRecordEvent = std::function<int32_t(const AnsiString& editValue)>;
using TBookmarkCountEvent = std::function<void(int32_t Count)>;

class TZOVNavigator : public TCustomPanel {
 public:
  // The button codes: a button's tag, and what Clickulator presses with the negated code.
  enum : int32_t {
    cdFirst = 1,
    cdPriorMark,
    cdPrior,
    cdNext,
    cdNextMark,
    cdLast,
    cdAdd,
    cdDelete,
    cdPost,
    cdCancel,
    cdPriorPage,
    cdNextPage
  };

  explicit TZOVNavigator(TComponent* AOwner);
  ~TZOVNavigator() override;

  int32_t RecordCount() const { return FRecordCount; }
  // The reset of a new list: every mark cleared and record 1 shown (the owner is asked for it).
  void SetRecordCount(int32_t value);
  int32_t CurrentRecord() const { return FCurrentRecord; }
  // Shows the record without asking the owner.
  void SetCurrentRecord(int32_t value);
  int32_t PageSize() const { return FPageSize; }
  void SetPageSize(int32_t value);
  bool IsModified() const { return FIsModified; }
  void SetIsModified(bool value);
  bool CanUpdate() const { return FCanUpdate; }
  void SetCanUpdate(bool value);
  bool AutoScroll() const { return FCanAutoscroll; }
  void SetAutoScroll(bool value) { FCanAutoscroll = value; }
  bool Flat() const;
  void SetFlat(bool value);
  TNavigatorState VisibleButtons() const { return FVisibleButtons; }
  void SetVisibleButtons(TNavigatorState value);
  bool AddEnabled() const;
  void SetAddEnabled(bool value);
  bool DeleteEnabled() const;
  void SetDeleteEnabled(bool value);

  // Handlers whose setting changes the buttons' states.
  void SetOnAppend(TDataManipulateEvent handler);
  // The append handler, so that an owner can stand in for it for one press and put it back.
  const TDataManipulateEvent& OnAppend() const { return FOnAppend; }
  void SetOnDelete(TDataManipulateEvent handler);
  void SetOnSend(TNotifyEvent handler);
  void SetOnRefresh(TNotifyEvent handler);

  TRecordChangeEvent RecordChanged;
  TNotifyEvent OnDeleteSuccess;
  TBookmarkCountEvent OnBookmarkCountChange;
  TGetRecordEvent OnBadNumber;

  // Bookmarks of records 1..RecordCount; other numbers read false and are not written.
  bool GetBookmark(int32_t Index) const;
  void SetBookmark(int32_t Index, bool Value);
  // Sets the bookmarks of records Indexes as SetBookmark does, the count and the buttons following
  // once at the end.
  void SetBookmarks(const std::vector<int32_t>& Indexes);
  int32_t BookmarkCount();
  void SetBookmarkCount(int32_t value);
  const TVirtArray& Marks() const { return *FMarks; }
  // A new list of NRec records with the marks of Value (same word layout, such as search hits;
  // nullptr: none marked).
  void ReadExternalBookmarks(const TVirtArray* Value, int32_t NRec);

  // Presses the button of code -Value when it is enabled, or goes to record Value through the box.
  virtual void Clickulator(int32_t Value);
  virtual void SetAllBookmarks(bool Value);
  virtual void InvertBookmarks();
  // The list grew by NAdded records at its end; they start unmarked.
  virtual void ExpandContent(int32_t NAdded);
  // As ExpandContent, for a list that may be empty, and the editing buttons follow CanUpdate.
  virtual void SafeChangeCount(int32_t NAdded);

  TSpeedButton* Button(TNavigatorButton which) const;
  TEdit* Edit() const { return FEdit; }
  // The auto-repeat timer of the held page and step buttons.
  TTimer* RepeatTimer() const { return FTimer; }

 protected:
  void Resize() override;

 private:
  TSpeedButton* MakeButton(int32_t code, const char* bitmap, int32_t hint);
  TSpeedButton* ButtonOfCode(int32_t code) const;
  TControl* ControlOf(TNavigatorButton which) const;
  void MoveClick(TObject* Sender);
  void AppendClick();
  void DeleteClick();
  void EditChange();
  void PutInBox(int32_t record);
  void ShowInBox(int32_t record);
  void UpdateMoveButtons();
  void UpdateMarkButtons();
  void UpdatePostButtons();
  void GrowBy(int32_t NAdded);
  void FocusBox();
  void RepeatMouseDown(TSpeedButton* button, TMouseButton Button);
  void TimerTick();

  int32_t FXPos = 2;
  int32_t FTimerCount = 0;
  TSpeedButton* FSpeedButton = nullptr;
  TTimer* FTimer = nullptr;
  int32_t FRecordCount = 0;
  int32_t FCurrentRecord = 0;
  bool FCanAutoscroll = true;
  TSpeedButton *FSFirst, *FSPriorPage, *FSPriorMark, *FSPrior;
  TEdit* FEdit;
  TSpeedButton *FSNext, *FSNextMark, *FSNextPage, *FSLast, *FSAdd, *FSDelete, *FSPost, *FSSkip;
  std::unique_ptr<TVirtArray> FMarks;
  TDataManipulateEvent FOnAppend, FOnDelete;
  int32_t FPageSize = 0;
  bool FIsModified = false;
  int32_t FBookmarkCount = 0;
  bool FCanUpdate = true;
  TNavigatorState FVisibleButtons = NavigatorAllButtons;
  bool FSettingBox = false;
  bool FFitting = false;
};
