#pragma once
// The tree view: nodes with a text, a data slot and image numbers, shown indented under their
// parents with expand buttons; in-place editing of a node's text, automatic dragging with hit
// tests on a node's label, icon, button and indent, and sorting by text or by a comparison of
// the caller's.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/gui/control.h"
#include "platform/rtl/stringlist.h"

class QScrollBar;
class TEdit;
class TTreeNodes;
class TTreeView;

enum TNodeAttachMode : uint8_t { naAdd, naAddFirst, naAddChild, naAddChildFirst, naInsert };
enum TSortType : uint8_t { stNone, stData, stText, stBoth };

// Where a point lies relative to the nodes (a set of these bits).
enum THitTest : uint16_t {
  htAbove = 1u << 0,
  htBelow = 1u << 1,
  htNowhere = 1u << 2,
  htOnItem = 1u << 3,
  htOnButton = 1u << 4,
  htOnIcon = 1u << 5,
  htOnIndent = 1u << 6,
  htOnLabel = 1u << 7,
  htOnRight = 1u << 8,
  htToLeft = 1u << 9,
  htToRight = 1u << 10,
};
using THitTests = uint16_t;

class TTreeNode {
 public:
  TTreeNode(const TTreeNode&) = delete;
  TTreeNode& operator=(const TTreeNode&) = delete;

  TTreeView* TreeView() const { return FTree; }
  const AnsiString& Text() const { return FText; }
  void SetText(const AnsiString& value);
  TObjSlot Data() const { return FData; }
  void SetData(TObjSlot value) { FData = value; }
  int32_t ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int32_t value);
  int32_t SelectedIndex() const { return FSelectedIndex; }
  void SetSelectedIndex(int32_t value);

  // The parent node; null at the top level.
  TTreeNode* Parent() const;
  int32_t Count() const { return static_cast<int32_t>(FChildren.size()); }
  TTreeNode* Item(int32_t index) const { return FChildren.at(static_cast<size_t>(index)).get(); }
  bool HasChildren() const { return !FChildren.empty(); }
  // 0 at the top level.
  int32_t Level() const;
  // The position among its siblings.
  int32_t Index() const;
  // The position in tree order among all nodes.
  int32_t AbsoluteIndex() const;
  TTreeNode* GetFirstChild() const { return FChildren.empty() ? nullptr : FChildren.front().get(); }
  TTreeNode* GetLastChild() const { return FChildren.empty() ? nullptr : FChildren.back().get(); }
  TTreeNode* getNextSibling() const;
  TTreeNode* getPrevSibling() const;
  // The next node in tree order (each node before its children), or null after the last.
  TTreeNode* GetNext() const;
  TTreeNode* GetPrev() const;
  // Whether node is this node's parent, grandparent, ...
  bool HasAsParent(const TTreeNode* node) const;

  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool value);
  void Expand(bool Recurse);
  void Collapse(bool Recurse);
  // Expands the parents and scrolls the node into view.
  void MakeVisible();
  bool Selected() const;
  void SetSelected(bool value);
  bool DropTarget() const;

  // Moves the node with its subtree: naAdd and naAddFirst put it among Destination's siblings
  // (at the top level for a null Destination), naAddChild and naAddChildFirst under Destination,
  // naInsert before Destination.
  void MoveTo(TTreeNode* Destination, TNodeAttachMode Mode);
  void Delete();
  void DeleteChildren();
  // Opens the in-place editor on the node's text; false when the tree refuses.
  bool EditText();
  bool IsEditing() const;
  void EndEdit(bool Cancel);
  // The row's rectangle in client coordinates, or the label's only.
  TRect DisplayRect(bool TextOnly) const;
  // Sorts the children by text (or by the tree's OnCompare), with Recurse every level below.
  void AlphaSort(bool Recurse = false);

 private:
  friend class TTreeNodes;
  friend class TTreeView;
  explicit TTreeNode(TTreeView* tree) : FTree(tree) {}

  TTreeView* FTree;
  TTreeNode* FParent = nullptr;  // the tree's hidden root for top-level nodes
  std::vector<std::unique_ptr<TTreeNode>> FChildren;
  AnsiString FText;
  TObjSlot FData;
  int32_t FImageIndex = -1;
  int32_t FSelectedIndex = -1;
  bool FExpanded = false;
};

// The nodes of a tree, counted and indexed in tree order.
class TTreeNodes {
 public:
  explicit TTreeNodes(TTreeView* tree) : FTree(tree) {}
  TTreeNodes(const TTreeNodes&) = delete;
  TTreeNodes& operator=(const TTreeNodes&) = delete;

  int32_t Count() const;
  TTreeNode* Item(int32_t index) const;
  TTreeNode* operator[](int32_t index) const { return Item(index); }
  TTreeNode* GetFirstNode() const;

  // The new node goes last among Sibling's siblings (at the top level for null).
  TTreeNode* Add(TTreeNode* Sibling, const AnsiString& S) { return AddObject(Sibling, S, nullptr); }
  TTreeNode* AddObject(TTreeNode* Sibling, const AnsiString& S, TObjSlot Data);
  TTreeNode* AddFirst(TTreeNode* Sibling, const AnsiString& S);
  // The new node goes last under Parent (at the top level for null).
  TTreeNode* AddChild(TTreeNode* Parent, const AnsiString& S) { return AddChildObject(Parent, S, nullptr); }
  TTreeNode* AddChildObject(TTreeNode* Parent, const AnsiString& S, TObjSlot Data);
  TTreeNode* AddChildFirst(TTreeNode* Parent, const AnsiString& S);
  // The new node goes before Sibling (last at the top level for null).
  TTreeNode* Insert(TTreeNode* Sibling, const AnsiString& S) { return InsertObject(Sibling, S, nullptr); }
  TTreeNode* InsertObject(TTreeNode* Sibling, const AnsiString& S, TObjSlot Data);
  void Delete(TTreeNode* Node);
  void Clear();
  // Painting waits until the last EndUpdate.
  void BeginUpdate();
  void EndUpdate();

 private:
  TTreeView* FTree;
};

using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVChangingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;
using TTVEditingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowEdit)>;
using TTVEditedEvent = std::function<void(TObject* Sender, TTreeNode* Node, AnsiString& S)>;
using TTVCompareEvent =
    std::function<void(TObject* Sender, TTreeNode* Node1, TTreeNode* Node2, intptr_t Data, int32_t& Compare)>;
// A comparison for CustomSort: negative, zero or positive.
using TTVCompare = std::function<int32_t(TTreeNode* Node1, TTreeNode* Node2, intptr_t Data)>;

class TTreeView : public TCustomControl {
 public:
  explicit TTreeView(TComponent* AOwner);
  ~TTreeView() override;

  TTreeNodes& Items() { return FItems; }
  TTreeNode* Selected() const { return FSelected; }
  void SetSelected(TTreeNode* node);
  TTreeNode* DropTarget() const { return FDropTarget; }
  void SetDropTarget(TTreeNode* node);
  TTreeNode* TopItem() const;
  void SetTopItem(TTreeNode* node);

  int32_t Indent() const { return FIndent; }
  void SetIndent(int32_t value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value) { FReadOnly = value; }
  bool ShowButtons() const { return FShowButtons; }
  void SetShowButtons(bool value);
  bool ShowRoot() const { return FShowRoot; }
  void SetShowRoot(bool value);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool value);
  // The pictures that nodes name by ImageIndex and SelectedIndex, all of one size.
  void SetImages(std::vector<std::shared_ptr<TBitmap>> images);
  // With stText or stBoth every level stays ordered by text (or by OnCompare).
  TSortType SortType() const { return FSortType; }
  void SetSortType(TSortType value);
  void AlphaSort(bool Recurse = true);
  // Orders every level (with Recurse) by the comparison.
  void CustomSort(const TTVCompare& Compare, intptr_t Data, bool Recurse = true);
  void FullExpand();
  void FullCollapse();

  // The node of the row at the point (wherever in the row), or null.
  TTreeNode* GetNodeAt(int32_t X, int32_t Y) const;
  THitTests GetHitTestInfoAt(int32_t X, int32_t Y) const;
  // The height of one row.
  int32_t RowHeight() const;

  bool IsEditing() const { return FEditNode != nullptr; }
  // The in-place editor while a node is being edited, else null.
  TEdit* EditControl() const { return FEditNode ? FEditor : nullptr; }
  void EndEditing(bool Cancel);

  TTVChangedEvent OnChange;
  TTVChangingEvent OnChanging;
  TTVChangedEvent OnDeletion;
  TTVEditingEvent OnEditing;
  TTVEditedEvent OnEdited;
  TTVCompareEvent OnCompare;
  TTVChangedEvent OnExpanded;
  TTVChangedEvent OnCollapsed;

  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void DragOver(TObject* Source, int32_t X, int32_t Y, TDragState State, bool& Accept) override;
  void DoEndDrag(TObject* Target, int32_t X, int32_t Y) override;
  void Resize() override;
  int32_t ClientWidth() const override;

 protected:
  void Paint() override;
  bool AutoDragTakesPress() const override { return false; }
  // Ordering of two nodes for sorting: OnCompare, else their texts.
  virtual int32_t CompareNodes(TTreeNode* Node1, TTreeNode* Node2);

 private:
  friend class TTreeNode;
  friend class TTreeNodes;

  struct TRowLayout {
    int32_t Top = 0;
    int32_t ButtonLeft = 0;  // the button's column; the indent lies left of it
    int32_t IconLeft = 0;    // the icon (as wide as an image, or nothing)
    int32_t LabelLeft = 0;
    int32_t LabelRight = 0;
  };

  // The nodes that show, in tree order (their parents expanded).
  std::vector<TTreeNode*> VisibleNodes() const;
  int32_t VisibleRow(const TTreeNode* node) const;
  TRowLayout Layout(const TTreeNode* node, int32_t row) const;
  int32_t ImageWidth() const;
  int32_t TextWidthOf(const AnsiString& text);
  void Changed();
  void UpdateScrollBar();
  void ScrollToRow(int32_t row);
  void SortChildren(TTreeNode* parent, const std::function<int32_t(TTreeNode*, TTreeNode*)>& compare,
                    bool recurse);
  void KeepSorted(TTreeNode* parent);
  void InsertNode(TTreeNode* parent, size_t position, std::unique_ptr<TTreeNode> node);
  std::unique_ptr<TTreeNode> DetachNode(TTreeNode* node);
  // A node and its subtree go away: the selection moves on, the editor closes, OnDeletion fires.
  void NodeLeaving(TTreeNode* node);
  void ChooseNode(TTreeNode* node);
  void PlaceEditor();

  TTreeNode FRoot{this};
  TTreeNodes FItems{this};
  TTreeNode* FSelected = nullptr;
  TTreeNode* FDropTarget = nullptr;
  TTreeNode* FEditNode = nullptr;
  TEdit* FEditor = nullptr;
  QScrollBar* FVBar = nullptr;
  int32_t FTopRow = 0;
  int32_t FIndent = 19;
  bool FReadOnly = false;
  bool FShowButtons = true;
  bool FShowRoot = true;
  bool FHideSelection = true;
  TSortType FSortType = stNone;
  std::vector<std::shared_ptr<TBitmap>> FImages;
  int32_t FUpdateCount = 0;
  // A left press on a node: where, and whether it hit the label of the node already selected.
  bool FPressed = false;
  TPoint FPressPos;
  bool FPressOnSelectedLabel = false;
};
