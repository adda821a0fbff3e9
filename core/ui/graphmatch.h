#pragma once
// TGraphMatch stands between two list boxes and lets the user connect items of the left list with
// items of the right one by dragging lines between the small square anchors along its two edges;
// each item takes part in at most one connection. It follows scrolling, insertion and deletion in
// both lists and can connect equal texts by itself.

#include <cstdint>
#include <functional>
#include <set>

#include "core/int32list.h"
#include "platform/gui/control.h"

class TListBox;

// During a drag over an anchor of the other side: the 0-based left and right items that the drop
// would connect; the handler may clear CanDrop to refuse.
using TDragNotifyEvent =
    std::function<void(TObject* Sender, int32_t LeftPoint, int32_t RightPoint, bool& CanDrop)>;
// After every single addition or removal of a connection, with the number of connections then held.
using TMatchCountEvent = std::function<void(TObject* Sender, int32_t CountNumber)>;

class TGraphMatch : public TCustomControl {
 public:
  explicit TGraphMatch(TComponent* AOwner);
  ~TGraphMatch() override;

  // The two list boxes (not owned); setting one hooks it and places it beside the control.
  TListBox* LeftList() const { return FLeftList; }
  void SetLeftList(TListBox* value);
  TListBox* RightList() const { return FRightList; }
  void SetRightList(TListBox* value);

  // The number of items of the left list (not of connections); read Match for 0 .. MatchCount - 1.
  int32_t MatchCount() const;
  // The 0-based right item connected to a left item, -1 when none.
  int32_t Match(uint32_t index) const { return GetMatch(index); }
  // Connects left item index with right item Value, first removing every connection of either;
  // a negative Value only disconnects the left item. Does not repaint.
  void SetMatch(uint32_t index, int32_t Value);
  void ClearAllMatches();
  // Connects each left item with the first free right item of the same text (case ignored) and
  // the same associated object; earlier left items win. Does not repaint.
  virtual void AutoListMatch();

  TDragNotifyEvent DragNotify;
  TNotifyEvent DropNotify;
  TMatchCountEvent OnCountChange;

  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

 protected:
  // Item numbers: +k the k-th item of the left list, -k of the right list (1-based), 0 none.
  virtual void GetAnchor(int32_t Item, TPoint& P);
  virtual int32_t FindPartner(int32_t Item);
  virtual int32_t ItemAtPoint(const TPoint& P);
  // Toggles the inverted look of one item of a list box.
  virtual void InvertListItem(int32_t Index, TListBox* ListBox);

  void Paint() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  int32_t GetMatch(uint32_t index) const;
  void HookList(bool left);
  void ReleaseList(bool left);
  void PlaceList(bool left);
  void RebuildCoordinates(bool left);
  void ListChanged(bool left, int32_t change, int32_t index);
  int32_t ItemCentre(const TInt32List& table, int32_t k) const;
  void UpdateHighlight(const TPoint& P);
  void InvalidateAnchor(int32_t item);
  void DeletePair(int32_t position);
  void AppendPair(int32_t leftIndex, int32_t rightIndex);
  void ShowRubberBand();

  TInt32List FLeftParentCoor;
  TInt32List FRightParentCoor;
  TInt32List CoupledPairs;
  int32_t FLastHighlight = 0;
  TPoint FDragPoint;
  TPoint FStartDragPoint;
  TPoint FPickedPoint;  // the pressed anchor, where the picked-up line ended
  bool FDragging = false;
  bool FCanDrop = false;
  int32_t FPartnerStoreNumber = -1;
  TListBox* FLeftList = nullptr;
  TListBox* FRightList = nullptr;
  // The handler a hooked list box gets for its pointer moves.
  struct TListMoveHook {
    TGraphMatch* Owner;
    bool Left;
    void operator()(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y) const;
  };
  TMouseMoveEvent FOldMouseMoveLeft;
  TMouseMoveEvent FOldMouseMoveRight;
  // The items of each list now shown inverted.
  std::set<int32_t> FInvertedLeft;
  std::set<int32_t> FInvertedRight;
};
