#include "platform/gui/treeview.h"

#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "platform/gui/application.h"
#include "platform/gui/keys.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/ansi.h"

namespace {

constexpr int32_t kLabelPadding = 2;
constexpr int32_t kButtonSize = 9;

template <class F>
void Guarded(TObject* sender, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    if (Application) Application->HandleException(sender, e);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TTreeNode

void TTreeNode::SetText(const AnsiString& value) {
  FText = value;
  if (FParent) FTree->KeepSorted(this);
  FTree->Changed();
}

void TTreeNode::SetImageIndex(int32_t value) {
  FImageIndex = value;
  FTree->Changed();
}

void TTreeNode::SetSelectedIndex(int32_t value) {
  FSelectedIndex = value;
  FTree->Changed();
}

TTreeNode* TTreeNode::Parent() const {
  return FParent == &FTree->FRoot ? nullptr : FParent;
}

int32_t TTreeNode::Level() const {
  int32_t level = 0;
  for (const TTreeNode* p = Parent(); p; p = p->Parent()) ++level;
  return level;
}

int32_t TTreeNode::Index() const {
  if (!FParent) return -1;
  const auto& siblings = FParent->FChildren;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int32_t>(i);
  return -1;
}

int32_t TTreeNode::AbsoluteIndex() const {
  int32_t index = 0;
  for (const TTreeNode* n = FTree->FItems.GetFirstNode(); n && n != this; n = n->GetNext()) ++index;
  return index;
}

TTreeNode* TTreeNode::getNextSibling() const {
  const int32_t index = Index();
  if (index < 0 || index + 1 >= FParent->Count()) return nullptr;
  return FParent->Item(index + 1);
}

TTreeNode* TTreeNode::getPrevSibling() const {
  const int32_t index = Index();
  return index > 0 ? FParent->Item(index - 1) : nullptr;
}

TTreeNode* TTreeNode::GetNext() const {
  if (TTreeNode* child = GetFirstChild()) return child;
  for (const TTreeNode* n = this; n && n != &FTree->FRoot; n = n->FParent) {
    if (TTreeNode* sibling = n->getNextSibling()) return sibling;
  }
  return nullptr;
}

TTreeNode* TTreeNode::GetPrev() const {
  TTreeNode* node = getPrevSibling();
  if (!node) return Parent();
  while (TTreeNode* last = node->GetLastChild()) node = last;
  return node;
}

bool TTreeNode::HasAsParent(const TTreeNode* node) const {
  if (!node) return false;
  for (const TTreeNode* p = Parent(); p; p = p->Parent())
    if (p == node) return true;
  return false;
}

void TTreeNode::SetExpanded(bool value) {
  if (FExpanded == value) return;
  FExpanded = value;
  // A collapsed node hides the selection of a descendant: it moves up to the node.
  if (!value && FTree->FSelected && FTree->FSelected->HasAsParent(this)) FTree->SetSelected(this);
  FTree->Changed();
  if (value && FTree->OnExpanded) FTree->OnExpanded(FTree, this);
  if (!value && FTree->OnCollapsed) FTree->OnCollapsed(FTree, this);
}

void TTreeNode::Expand(bool Recurse) {
  SetExpanded(true);
  if (Recurse)
    for (auto& child : FChildren) child->Expand(true);
}

void TTreeNode::Collapse(bool Recurse) {
  SetExpanded(false);
  if (Recurse)
    for (auto& child : FChildren) child->Collapse(true);
}

void TTreeNode::MakeVisible() {
  for (TTreeNode* p = Parent(); p; p = p->Parent()) p->SetExpanded(true);
  FTree->ScrollToRow(FTree->VisibleRow(this));
}

bool TTreeNode::Selected() const {
  return FTree->FSelected == this;
}

void TTreeNode::SetSelected(bool value) {
  if (value)
    FTree->SetSelected(this);
  else if (Selected())
    FTree->SetSelected(nullptr);
}

bool TTreeNode::DropTarget() const {
  return FTree->FDropTarget == this;
}

void TTreeNode::MoveTo(TTreeNode* Destination, TNodeAttachMode Mode) {
  if (Destination == this) return;
  TTreeNode* parent = &FTree->FRoot;
  if (Destination)
    parent = (Mode == naAddChild || Mode == naAddChildFirst) ? Destination : Destination->FParent;
  // A node never goes under itself or its own descendants.
  if (parent == this || (parent != &FTree->FRoot && parent->HasAsParent(this))) return;
  std::unique_ptr<TTreeNode> self = FTree->DetachNode(this);
  size_t position = parent->FChildren.size();
  if (Mode == naAddFirst || Mode == naAddChildFirst) position = 0;
  if (Mode == naInsert && Destination) position = static_cast<size_t>(Destination->Index());
  FTree->InsertNode(parent, position, std::move(self));
  FTree->Changed();
}

void TTreeNode::Delete() {
  FTree->FItems.Delete(this);
}

void TTreeNode::DeleteChildren() {
  while (!FChildren.empty()) FChildren.back()->Delete();
}

bool TTreeNode::EditText() {
  if (FTree->FReadOnly) return false;
  if (FTree->FEditNode) FTree->EndEditing(false);
  bool allow = true;
  if (FTree->OnEditing) FTree->OnEditing(FTree, this, allow);
  if (!allow) return false;
  MakeVisible();
  FTree->FEditNode = this;
  FTree->FEditor->SetText(FText);
  FTree->PlaceEditor();
  FTree->FEditor->Show();
  if (FTree->Showing()) FTree->FEditor->SetFocus();
  FTree->FEditor->SelectAll();
  return true;
}

bool TTreeNode::IsEditing() const {
  return FTree->FEditNode == this;
}

void TTreeNode::EndEdit(bool Cancel) {
  if (IsEditing()) FTree->EndEditing(Cancel);
}

TRect TTreeNode::DisplayRect(bool TextOnly) const {
  const int32_t row = FTree->VisibleRow(this);
  if (row < 0) return TRect();
  const TTreeView::TRowLayout layout = FTree->Layout(this, row);
  const int32_t bottom = layout.Top + FTree->RowHeight();
  if (TextOnly) return Rect(layout.LabelLeft, layout.Top, layout.LabelRight, bottom);
  return Rect(0, layout.Top, FTree->ClientWidth(), bottom);
}

void TTreeNode::AlphaSort(bool Recurse) {
  FTree->SortChildren(
      this, [this](TTreeNode* a, TTreeNode* b) { return FTree->CompareNodes(a, b); }, Recurse);
  FTree->Changed();
}

// ---------------------------------------------------------------------------------------------
// TTreeNodes

int32_t TTreeNodes::Count() const {
  int32_t count = 0;
  for (const TTreeNode* n = GetFirstNode(); n; n = n->GetNext()) ++count;
  return count;
}

TTreeNode* TTreeNodes::Item(int32_t index) const {
  TTreeNode* n = GetFirstNode();
  for (int32_t i = 0; n && i < index; ++i) n = n->GetNext();
  if (!n || index < 0) throw EInvalidOperation("Tree node index out of bounds");
  return n;
}

TTreeNode* TTreeNodes::GetFirstNode() const {
  return FTree->FRoot.GetFirstChild();
}

TTreeNode* TTreeNodes::AddObject(TTreeNode* Sibling, const AnsiString& S, TObjSlot Data) {
  return AddChildObject(Sibling ? Sibling->Parent() : nullptr, S, Data);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* Sibling, const AnsiString& S) {
  return AddChildFirst(Sibling ? Sibling->Parent() : nullptr, S);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* Parent, const AnsiString& S, TObjSlot Data) {
  TTreeNode* parent = Parent ? Parent : &FTree->FRoot;
  std::unique_ptr<TTreeNode> node(new TTreeNode(FTree));
  node->FText = S;
  node->FData = Data;
  TTreeNode* result = node.get();
  FTree->InsertNode(parent, parent->FChildren.size(), std::move(node));
  FTree->Changed();
  return result;
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* Parent, const AnsiString& S) {
  TTreeNode* parent = Parent ? Parent : &FTree->FRoot;
  std::unique_ptr<TTreeNode> node(new TTreeNode(FTree));
  node->FText = S;
  TTreeNode* result = node.get();
  FTree->InsertNode(parent, 0, std::move(node));
  FTree->Changed();
  return result;
}

TTreeNode* TTreeNodes::InsertObject(TTreeNode* Sibling, const AnsiString& S, TObjSlot Data) {
  if (!Sibling) return AddChildObject(nullptr, S, Data);
  std::unique_ptr<TTreeNode> node(new TTreeNode(FTree));
  node->FText = S;
  node->FData = Data;
  TTreeNode* result = node.get();
  FTree->InsertNode(Sibling->FParent, static_cast<size_t>(Sibling->Index()), std::move(node));
  FTree->Changed();
  return result;
}

void TTreeNodes::Delete(TTreeNode* Node) {
  if (!Node || Node == &FTree->FRoot) return;
  TTreeView* tree = FTree;
  const bool selectionGoes =
      tree->FSelected && (tree->FSelected == Node || tree->FSelected->HasAsParent(Node));
  TTreeNode* next = nullptr;
  if (selectionGoes) {
    next = Node->getNextSibling();
    if (!next) next = Node->getPrevSibling();
    if (!next) next = Node->Parent();
  }
  tree->NodeLeaving(Node);
  tree->DetachNode(Node).reset();
  if (selectionGoes) {
    tree->FSelected = next;
    if (tree->OnChange) tree->OnChange(tree, next);
  }
  tree->Changed();
}

void TTreeNodes::Clear() {
  BeginUpdate();
  while (TTreeNode* last = FTree->FRoot.GetLastChild()) Delete(last);
  EndUpdate();
}

void TTreeNodes::BeginUpdate() {
  ++FTree->FUpdateCount;
}

void TTreeNodes::EndUpdate() {
  if (FTree->FUpdateCount > 0 && --FTree->FUpdateCount == 0) FTree->Changed();
}

// ---------------------------------------------------------------------------------------------
// TTreeView

TTreeView::TTreeView(TComponent* AOwner) : TCustomControl(AOwner) {
  SetColor(clWindow);
  SetTabStop(true);
  FVBar = new QScrollBar(Qt::Vertical, Widget());
  FVBar->hide();
  QObject::connect(FVBar, &QScrollBar::valueChanged, FVBar, [this](int v) {
    Guarded(this, [&] {
      FTopRow = v;
      PlaceEditor();
      Invalidate();
    });
  });
  FEditor = new TEdit(this);
  FEditor->SetParent(this);
  FEditor->Hide();
  FEditor->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) {
    if (key == VK_RETURN || key == VK_ESCAPE) {
      const bool cancel = key == VK_ESCAPE;
      key = 0;
      EndEditing(cancel);
    }
  };
  FEditor->OnExit = [this](TObject*) { EndEditing(false); };
  SetBounds(0, 0, 121, 97);
}

TTreeView::~TTreeView() {
  BeginDestroy();
  OnDeletion = nullptr;
  OnChange = nullptr;
}

void TTreeView::SetSelected(TTreeNode* node) {
  if (node == FSelected) return;
  bool allow = true;
  if (OnChanging) OnChanging(this, node, allow);
  if (!allow) return;
  FSelected = node;
  if (node) node->MakeVisible();
  Invalidate();
  if (OnChange) OnChange(this, node);
}

void TTreeView::SetDropTarget(TTreeNode* node) {
  if (node == FDropTarget) return;
  FDropTarget = node;
  Invalidate();
}

TTreeNode* TTreeView::TopItem() const {
  const std::vector<TTreeNode*> nodes = VisibleNodes();
  return FTopRow < static_cast<int32_t>(nodes.size()) ? nodes[static_cast<size_t>(FTopRow)] : nullptr;
}

void TTreeView::SetTopItem(TTreeNode* node) {
  const int32_t row = VisibleRow(node);
  if (row < 0) return;
  FTopRow = row;
  UpdateScrollBar();
  Invalidate();
}

void TTreeView::SetIndent(int32_t value) {
  FIndent = std::max(0, value);
  Changed();
}

void TTreeView::SetShowButtons(bool value) {
  FShowButtons = value;
  Changed();
}

void TTreeView::SetShowRoot(bool value) {
  FShowRoot = value;
  Changed();
}

void TTreeView::SetHideSelection(bool value) {
  FHideSelection = value;
  Invalidate();
}

void TTreeView::SetImages(std::vector<std::shared_ptr<TBitmap>> images) {
  FImages = std::move(images);
  Changed();
}

void TTreeView::SetSortType(TSortType value) {
  FSortType = value;
  if (value == stText || value == stBoth) AlphaSort(true);
}

int32_t TTreeView::CompareNodes(TTreeNode* Node1, TTreeNode* Node2) {
  if (OnCompare) {
    int32_t compare = 0;
    OnCompare(this, Node1, Node2, 0, compare);
    return compare;
  }
  return AnsiCompareText(Node1->Text(), Node2->Text());
}

void TTreeView::AlphaSort(bool Recurse) {
  SortChildren(
      &FRoot, [this](TTreeNode* a, TTreeNode* b) { return CompareNodes(a, b); }, Recurse);
  Changed();
}

void TTreeView::CustomSort(const TTVCompare& Compare, intptr_t Data, bool Recurse) {
  if (!Compare) {
    AlphaSort(Recurse);
    return;
  }
  SortChildren(
      &FRoot, [&](TTreeNode* a, TTreeNode* b) { return Compare(a, b, Data); }, Recurse);
  Changed();
}

void TTreeView::SortChildren(TTreeNode* parent, const std::function<int32_t(TTreeNode*, TTreeNode*)>& compare,
                             bool recurse) {
  std::stable_sort(parent->FChildren.begin(), parent->FChildren.end(),
                   [&](const auto& a, const auto& b) { return compare(a.get(), b.get()) < 0; });
  if (recurse)
    for (auto& child : parent->FChildren) SortChildren(child.get(), compare, true);
}

void TTreeView::KeepSorted(TTreeNode* node) {
  if (FSortType != stText && FSortType != stBoth) return;
  TTreeNode* parent = node->FParent;
  std::unique_ptr<TTreeNode> self = DetachNode(node);
  InsertNode(parent, 0, std::move(self));
}

void TTreeView::InsertNode(TTreeNode* parent, size_t position, std::unique_ptr<TTreeNode> node) {
  auto& children = parent->FChildren;
  if (FSortType == stText || FSortType == stBoth) {
    // A sorted tree puts every node at its place by text, after its equals.
    const auto at =
        std::upper_bound(children.begin(), children.end(), node,
                         [this](const auto& a, const auto& b) { return CompareNodes(a.get(), b.get()) < 0; });
    position = static_cast<size_t>(at - children.begin());
  }
  node->FParent = parent;
  children.insert(children.begin() + static_cast<std::ptrdiff_t>(std::min(position, children.size())),
                  std::move(node));
}

std::unique_ptr<TTreeNode> TTreeView::DetachNode(TTreeNode* node) {
  auto& siblings = node->FParent->FChildren;
  const auto it =
      std::find_if(siblings.begin(), siblings.end(), [node](const auto& p) { return p.get() == node; });
  std::unique_ptr<TTreeNode> self = std::move(*it);
  siblings.erase(it);
  return self;
}

void TTreeView::NodeLeaving(TTreeNode* node) {
  const auto inside = [node](const TTreeNode* n) { return n && (n == node || n->HasAsParent(node)); };
  if (inside(FEditNode)) EndEditing(true);
  if (inside(FDropTarget)) FDropTarget = nullptr;
  if (!OnDeletion) return;
  for (TTreeNode* n = node; n && inside(n); n = n->GetNext()) OnDeletion(this, n);
}

void TTreeView::FullExpand() {
  for (TTreeNode* n = FItems.GetFirstNode(); n; n = n->getNextSibling()) n->Expand(true);
}

void TTreeView::FullCollapse() {
  for (TTreeNode* n = FItems.GetFirstNode(); n; n = n->getNextSibling()) n->Collapse(true);
}

std::vector<TTreeNode*> TTreeView::VisibleNodes() const {
  std::vector<TTreeNode*> nodes;
  std::function<void(const TTreeNode*)> walk = [&](const TTreeNode* parent) {
    for (const auto& child : parent->FChildren) {
      nodes.push_back(child.get());
      if (child->FExpanded) walk(child.get());
    }
  };
  walk(&FRoot);
  return nodes;
}

int32_t TTreeView::VisibleRow(const TTreeNode* node) const {
  if (!node) return -1;
  for (const TTreeNode* p = node->Parent(); p; p = p->Parent())
    if (!p->FExpanded) return -1;
  const std::vector<TTreeNode*> nodes = VisibleNodes();
  const auto it = std::find(nodes.begin(), nodes.end(), node);
  return it == nodes.end() ? -1 : static_cast<int32_t>(it - nodes.begin());
}

int32_t TTreeView::RowHeight() const {
  auto* self = const_cast<TTreeView*>(this);
  self->Canvas()->SetFont(self->Font());
  const int32_t image = FImages.empty() ? 0 : FImages.front()->Height();
  return std::max({16, self->Canvas()->TextHeight("Wg") + 2, image + 1});
}

int32_t TTreeView::ImageWidth() const {
  return FImages.empty() ? 0 : FImages.front()->Width();
}

int32_t TTreeView::TextWidthOf(const AnsiString& text) {
  Canvas()->SetFont(Font());
  return Canvas()->TextWidth(text);
}

TTreeView::TRowLayout TTreeView::Layout(const TTreeNode* node, int32_t row) const {
  TRowLayout layout;
  layout.Top = (row - FTopRow) * RowHeight();
  const int32_t column = node->Level() + (FShowRoot ? 1 : 0);
  layout.IconLeft = column * FIndent;
  layout.ButtonLeft = layout.IconLeft - FIndent;
  layout.LabelLeft = layout.IconLeft + (FImages.empty() ? 0 : ImageWidth() + 1);
  layout.LabelRight =
      layout.LabelLeft + const_cast<TTreeView*>(this)->TextWidthOf(node->FText) + 2 * kLabelPadding;
  return layout;
}

TTreeNode* TTreeView::GetNodeAt(int32_t X, int32_t Y) const {
  if (!(GetHitTestInfoAt(X, Y) & (htOnButton | htOnIcon | htOnIndent | htOnLabel | htOnRight)))
    return nullptr;
  const std::vector<TTreeNode*> nodes = VisibleNodes();
  return nodes[static_cast<size_t>(FTopRow + Y / RowHeight())];
}

THitTests TTreeView::GetHitTestInfoAt(int32_t X, int32_t Y) const {
  THitTests result = 0;
  if (Y < 0) result |= htAbove;
  if (Y >= ClientHeight()) result |= htBelow;
  if (X < 0) result |= htToLeft;
  if (X >= ClientWidth()) result |= htToRight;
  if (result) return result;
  const std::vector<TTreeNode*> nodes = VisibleNodes();
  const int32_t row = FTopRow + Y / RowHeight();
  if (row >= static_cast<int32_t>(nodes.size())) return htNowhere;
  const TTreeNode* node = nodes[static_cast<size_t>(row)];
  const TRowLayout layout = Layout(node, row);
  if (X < layout.ButtonLeft) return htOnIndent;
  if (X < layout.IconLeft) return node->HasChildren() && FShowButtons ? htOnButton : htOnIndent;
  if (X < layout.LabelLeft) return htOnItem | htOnIcon;
  if (X < layout.LabelRight) return htOnItem | htOnLabel;
  return htOnRight;
}

int32_t TTreeView::ClientWidth() const {
  return Width() - (FVBar && FVBar->isVisibleTo(Widget()) ? FVBar->sizeHint().width() : 0);
}

void TTreeView::Changed() {
  if (FUpdateCount > 0) return;
  UpdateScrollBar();
  PlaceEditor();
  Invalidate();
}

void TTreeView::UpdateScrollBar() {
  const int32_t rows = static_cast<int32_t>(VisibleNodes().size());
  const int32_t page = std::max(1, Height() / RowHeight());
  FTopRow = std::clamp(FTopRow, 0, std::max(0, rows - page));
  const bool needed = rows > page;
  const int32_t width = FVBar->sizeHint().width();
  FVBar->blockSignals(true);
  FVBar->setVisible(needed);
  FVBar->setGeometry(Width() - width, 0, width, Height());
  FVBar->setRange(0, std::max(0, rows - page));
  FVBar->setPageStep(page);
  FVBar->setValue(FTopRow);
  FVBar->blockSignals(false);
}

void TTreeView::ScrollToRow(int32_t row) {
  if (row < 0) return;
  const int32_t page = std::max(1, ClientHeight() / RowHeight());
  if (row < FTopRow) FTopRow = row;
  if (row >= FTopRow + page) FTopRow = row - page + 1;
  UpdateScrollBar();
  PlaceEditor();
  Invalidate();
}

void TTreeView::Resize() {
  TCustomControl::Resize();
  UpdateScrollBar();
  PlaceEditor();
}

void TTreeView::PlaceEditor() {
  if (!FEditNode || !FEditor) return;
  const TRect label = FEditNode->DisplayRect(true);
  const int32_t width = std::max(label.Width() + 24, 80);
  FEditor->SetBounds(label.Left, label.Top - 1, std::min(width, std::max(40, ClientWidth() - label.Left)),
                     RowHeight() + 2);
}

void TTreeView::EndEditing(bool Cancel) {
  TTreeNode* node = FEditNode;
  if (!node) return;
  FEditNode = nullptr;
  AnsiString text = FEditor->Text();
  const bool hadFocus = FEditor->Focused();
  FEditor->Hide();
  if (hadFocus && CanFocus()) SetFocus();
  if (Cancel) return;
  if (OnEdited) OnEdited(this, node, text);
  node->SetText(text);
}

void TTreeView::ChooseNode(TTreeNode* node) {
  if (node) SetSelected(node);
}

void TTreeView::Paint() {
  TCanvas* canvas = Canvas();
  canvas->SetFont(Font());
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(ClientRect());
  const std::vector<TTreeNode*> nodes = VisibleNodes();
  const int32_t rowHeight = RowHeight();
  const bool focused = Focused() || (FEditor && FEditor->Focused());
  for (int32_t row = FTopRow; row < static_cast<int32_t>(nodes.size()); ++row) {
    const TTreeNode* node = nodes[static_cast<size_t>(row)];
    const TRowLayout layout = Layout(node, row);
    if (layout.Top >= ClientHeight()) break;
    if (node->HasChildren() && FShowButtons && layout.ButtonLeft >= 0) {
      const int32_t x = layout.ButtonLeft + (FIndent - kButtonSize) / 2;
      const int32_t y = layout.Top + (rowHeight - kButtonSize) / 2;
      canvas->Pen()->SetColor(clGray);
      canvas->Brush()->SetColor(clWindow);
      canvas->Rectangle(x, y, x + kButtonSize, y + kButtonSize);
      canvas->Pen()->SetColor(clWindowText);
      canvas->MoveTo(x + 2, y + kButtonSize / 2);
      canvas->LineTo(x + kButtonSize - 2, y + kButtonSize / 2);
      if (!node->FExpanded) {
        canvas->MoveTo(x + kButtonSize / 2, y + 2);
        canvas->LineTo(x + kButtonSize / 2, y + kButtonSize - 2);
      }
    }
    const bool selected = node == FSelected;
    const int32_t image = selected ? node->FSelectedIndex : node->FImageIndex;
    if (image >= 0 && image < static_cast<int32_t>(FImages.size())) {
      const int32_t y = layout.Top + (rowHeight - FImages[static_cast<size_t>(image)]->Height()) / 2;
      canvas->Draw(layout.IconLeft, y, FImages[static_cast<size_t>(image)].get());
    }
    const bool marked = node == FDropTarget || (selected && (focused || !FHideSelection));
    const TRect label = Rect(layout.LabelLeft, layout.Top, layout.LabelRight, layout.Top + rowHeight);
    canvas->Brush()->SetColor(marked ? (focused || node == FDropTarget ? clHighlight : clBtnFace) : Color());
    canvas->FillRect(label);
    canvas->Font()->SetColor(marked && (focused || node == FDropTarget) ? clHighlightText : Font()->Color());
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(layout.LabelLeft + kLabelPadding, layout.Top + (rowHeight - canvas->TextHeight("Wg")) / 2,
                    node->FText);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Font()->SetColor(Font()->Color());
  }
}

void TTreeView::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (CanFocus() && !Focused()) SetFocus();
  const THitTests hit = GetHitTestInfoAt(X, Y);
  TTreeNode* rowNode = GetNodeAt(X, Y);
  FPressed = false;
  if (Button == mbLeft && rowNode && (hit & htOnButton)) {
    rowNode->SetExpanded(!rowNode->FExpanded);
  } else if (Button == mbLeft && rowNode && (hit & htOnItem)) {
    if (Shift.Contains(ssDouble)) {
      rowNode->SetExpanded(!rowNode->FExpanded);
    } else {
      FPressOnSelectedLabel = rowNode == FSelected && (hit & htOnLabel);
      ChooseNode(rowNode);
      FPressed = true;
      FPressPos = Point(X, Y);
    }
  } else if (Button == mbRight && rowNode && (hit & htOnItem)) {
    ChooseNode(rowNode);
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TTreeView::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  if (FPressed && Shift.Contains(ssLeft) && DragMode() == dmAutomatic && FSelected) {
    const int32_t threshold = Mouse ? Mouse->DragThreshold() : 5;
    if (std::abs(X - FPressPos.X) >= threshold || std::abs(Y - FPressPos.Y) >= threshold) {
      FPressed = false;
      BeginDrag(true);
      return;
    }
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TTreeView::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  const bool edit = FPressed && FPressOnSelectedLabel && Button == mbLeft && FSelected &&
                    GetNodeAt(X, Y) == FSelected && (GetHitTestInfoAt(X, Y) & htOnLabel);
  FPressed = false;
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (edit) FSelected->EditText();
}

void TTreeView::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Key == 0) return;
  const std::vector<TTreeNode*> nodes = VisibleNodes();
  if (nodes.empty()) return;
  const int32_t row = VisibleRow(FSelected);
  const int32_t last = static_cast<int32_t>(nodes.size()) - 1;
  switch (Key) {
    case VK_UP:
      ChooseNode(nodes[static_cast<size_t>(std::max(0, row - 1))]);
      break;
    case VK_DOWN:
      ChooseNode(nodes[static_cast<size_t>(row < 0 ? 0 : std::min(last, row + 1))]);
      break;
    case VK_HOME:
      ChooseNode(nodes.front());
      break;
    case VK_END:
      ChooseNode(nodes.back());
      break;
    case VK_LEFT:
      if (FSelected && FSelected->FExpanded && FSelected->HasChildren())
        FSelected->Collapse(false);
      else if (FSelected)
        ChooseNode(FSelected->Parent());
      break;
    case VK_RIGHT:
      if (FSelected && !FSelected->FExpanded && FSelected->HasChildren())
        FSelected->Expand(false);
      else if (FSelected)
        ChooseNode(FSelected->GetFirstChild());
      break;
    case VK_F2:
      if (FSelected) FSelected->EditText();
      break;
    default:
      return;
  }
  Key = 0;
}

void TTreeView::DragOver(TObject* Source, int32_t X, int32_t Y, TDragState State, bool& Accept) {
  TCustomControl::DragOver(Source, X, Y, State, Accept);
  // The node under the pointer is marked while the tree accepts the drag there.
  SetDropTarget(Accept && State != dsDragLeave ? GetNodeAt(X, Y) : nullptr);
}

void TTreeView::DoEndDrag(TObject* Target, int32_t X, int32_t Y) {
  SetDropTarget(nullptr);
  TCustomControl::DoEndDrag(Target, X, Y);
}
