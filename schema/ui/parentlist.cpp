/*
 * Edits a list whose items have parents as a tree in which nodes are appended, renamed, deleted,
 * dragged and searched. ExecuteParentListDialog checks the input, has FillTree build the nodes,
 * shows the form and, after OK with a change, has StoreTree flatten the tree into names and
 * parents again. A node's data holds its item's ID. FFirstNode is an extra node that is no item of
 * the list: it carries the undefined integer and isn't stored. The handlers that alter the tree
 * set FEditCaption.
 */
#include "schema/ui/parentlist.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <set>

#include "core/textutils.h"
#include "core/ui/formfit.h"
#include "core/ui/sgsel.h"
#include "core/undef.h"
#include "platform/gui/application.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/guihooks.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "schema/ui/listeditor.h"

namespace {

constexpr int32_t HelpParentList = 89;

int32_t IDOf(TObjSlot slot) {
  return static_cast<int32_t>(ObjToInt(slot));
}

// Also works for FFirstNode, where it gives the undefined integer.
int32_t NodeID(const TTreeNode* node) {
  return IDOf(node->Data());
}

template <class T>
T* Make(TForm* form, TWinControl* parent, int32_t left, int32_t top, int32_t width, int32_t height,
        const AnsiString& caption = "") {
  T* control = new T(form);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  if (!caption.empty()) control->SetCaption(caption);
  return control;
}

}  // namespace

TParentList::TParentList(TComponent* AOwner) : TForm(AOwner) {
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(560);
  SetClientHeight(393);

  TreeList = Make<TTreeView>(this, this, 8, 8, 414, 377);
  // Keeps the selected node marked while the focus is in the search field or on a button, since
  // both search and append start from it.
  TreeList->SetHideSelection(false);
  TreeList->SetDragMode(dmAutomatic);
  TreeList->OnDragOver = [this](TObject* sender, TObject* source, int32_t x, int32_t y, TDragState state,
                                bool& accept) { TreeListDragOver(sender, source, x, y, state, accept); };
  TreeList->OnDragDrop = [this](TObject* sender, TObject* source, int32_t x, int32_t y) {
    TreeListDragDrop(sender, source, x, y);
  };
  // The first node's caption isn't an item's name, so it can't be renamed.
  TreeList->OnEditing = [this](TObject*, TTreeNode* node, bool& allow) {
    if (node == FFirstNode) allow = false;
  };
  // Trims the typed name before it becomes the node's text, as FillTree does with the stored
  // names.
  TreeList->OnEdited = [this](TObject*, TTreeNode*, AnsiString& text) {
    TrimBlanks(text);
    FEditCaption = true;
  };
  // The first node stays first in every order.
  TreeList->OnCompare = [this](TObject*, TTreeNode* a, TTreeNode* b, intptr_t, int32_t& compare) {
    compare = a == FFirstNode ? -1 : b == FFirstNode ? 1 : AnsiCompareText(a->Text(), b->Text());
  };
  // The Search button depends on the selected node too, so it is updated on each change of
  // selection.
  TreeList->OnChange = [this](TObject*, TTreeNode*) { UpdateButtons(); };

  const int32_t x = 430, w = 122;
  GroupSearch = Make<TGroupBox>(this, this, x, 8, w, 126);
  LabelSubstring = Make<TLabel>(this, GroupSearch, 8, 16, 106, 13, "&Substring");
  EditSubstring = Make<TEdit>(this, GroupSearch, 8, 32, 106, 21);
  LabelSubstring->SetFocusControl(EditSubstring);
  EditSubstring->OnChange = [this](TObject*) { UpdateButtons(); };
  CheckCase = Make<TCheckBox>(this, GroupSearch, 8, 58, 110, 17, "&Case-sensitive");
  CheckWord = Make<TCheckBox>(this, GroupSearch, 8, 77, 110, 17, "&Whole word only");
  ButtonSearch = Make<TButton>(this, GroupSearch, 8, 96, 106, 23, "Sea&rch");
  ButtonSearch->OnClick = [this](TObject* sender) { ButtonSearchClick(sender); };

  ButtonAppend = Make<TButton>(this, this, x, 150, w, 25, "&Append");
  ButtonAppend->OnClick = [this](TObject* sender) { ButtonAppendClick(sender); };
  ButtonDelete = Make<TButton>(this, this, x, 180, w, 25, "&Delete");
  ButtonDelete->OnClick = [this](TObject* sender) { ButtonDeleteClick(sender); };
  ButtonUndelete = Make<TButton>(this, this, x, 210, w, 25, "&Undelete");
  ButtonUndelete->OnClick = [this](TObject* sender) { ButtonUndeleteClick(sender); };
  ButtonUndelete->SetEnabled(false);
  CheckSort = Make<TCheckBox>(this, this, x, 244, w, 17, "S&ort");
  CheckSort->OnClick = [this](TObject* sender) { CheckSortClick(sender); };

  BitOK = Make<TBitBtn>(this, this, x, 300, w, 25);
  BitOK->SetKind(bkOK);
  BitCancel = Make<TBitBtn>(this, this, x, 330, w, 25);
  BitCancel->SetKind(bkCancel);
  BitHelp = Make<TBitBtn>(this, this, x, 360, w, 25);
  BitHelp->SetKind(bkHelp);
  BitHelp->OnClick = [](TObject*) { ShowListHelp(HelpParentList); };

  OnShow = [this](TObject* sender) { FormShow(sender); };
  UpdateButtons();
}

// Parents counts from 1, so item i has its parent's ID in cell i + 1. The undefined integer there
// puts an item under the first node; an ID that no item has, such as the 0 StoreTree writes for a
// top-level node, normally leaves it at the top level.
void TParentList::FillTree(const TStringList& Items, const TLongListar& Parents) {
  TBusyCursor busy;
  TreeList->Items().BeginUpdate();
  try {
    TreeList->Items().Clear();
    // Carries the undefined integer as its ID, so StoreTree writes that value as the parent of the
    // nodes below it, and the next FillTree puts them back here.
    FFirstNode = TreeList->Items().AddObject(nullptr, " " + GetResString(4124), IntToObj(UndefInteger));
    // Two passes: every item gets its node, then goes under its parent wherever that stands in
    // the list (the stored list is ordered by ID, and a parent may have the higher one).
    std::map<int32_t, TTreeNode*> nodes;
    std::map<int32_t, int32_t> parents;
    std::vector<TTreeNode*> inOrder;
    for (int32_t i = 0; i < Items.Count(); ++i) {
      AnsiString name = Items[i];
      TrimBlanks(name);
      const int32_t id = IDOf(Items.Objects(i));
      TTreeNode* node = TreeList->Items().AddObject(nullptr, name, IntToObj(id));
      // With a duplicate ID emplace keeps the first entry, so children go under the first node of
      // that ID.
      nodes.emplace(id, node);
      parents.emplace(id, Parents.GetData(static_cast<uint32_t>(i + 1)));
      inOrder.push_back(node);
      // New nodes are numbered from the highest ID found here.
      FMaxID = std::max(FMaxID, id);
    }
    // An item on a loop of parents stays at the top level.
    const auto onLoop = [&](int32_t id) {
      std::set<int32_t> seen;
      for (int32_t p = parents[id]; nodes.count(p) && seen.insert(p).second; p = parents[p])
        if (p == id) return true;
      return false;
    };
    for (TTreeNode* node : inOrder) {
      const int32_t id = NodeID(node);
      const int32_t parent = parents[id];
      if (parent == UndefInteger) {
        node->MoveTo(FFirstNode, naAddChild);
      } else if (nodes.count(parent) && !onLoop(id)) {
        node->MoveTo(nodes[parent], naAddChild);
      }
    }
  } catch (const std::exception&) {  // the tree shows what was made
  }
  // Stands behind the catch, so the BeginUpdate above is matched after a caught exception too.
  TreeList->Items().EndUpdate();
  TreeList->FullExpand();
}

// Searches the whole tree in display order. The undefined integer finds the first node; an unknown
// ID gives null.
TTreeNode* TParentList::NodeOfID(int32_t ID) const {
  for (TTreeNode* node = TreeList->Items().GetFirstNode(); node; node = node->GetNext())
    if (NodeID(node) == ID) return node;
  return nullptr;
}

// Reads the tree from top to bottom, then orders the entries by ID, so neither the display order
// nor a node's place among its siblings is stored, only its parent.
void TParentList::StoreTree(TStringList& Items, TLongListar& Parents) {
  // Closes a caption still being edited, keeping the typed text, before the names are read.
  if (TreeList->IsEditing()) TreeList->EndEditing(false);
  struct TEntry {
    int32_t ID;
    AnsiString Name;
    int32_t Parent;
  };
  std::vector<TEntry> entries;
  for (TTreeNode* node = FFirstNode ? FFirstNode->GetNext() : TreeList->Items().GetFirstNode(); node;
       node = node->GetNext()) {
    if (node == FFirstNode) continue;
    // A node without a parent gets 0, while a child of the first node gets the undefined integer;
    // FillTree tells the two apart.
    entries.push_back({NodeID(node), node->Text(), node->Parent() ? NodeID(node->Parent()) : 0});
  }
  // Nodes read as 3, 1, 2 are stored as 1, 2, 3, and each parent is stored at its item's new
  // position, in a cell that counts from 1.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const TEntry& a, const TEntry& b) { return a.ID < b.ID; });
  Items.Clear();
  Parents.ReDim(static_cast<uint32_t>(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    Items.AddObject(entries[i].Name, IntToObj(entries[i].ID));
    Parents.PutData(static_cast<uint32_t>(i + 1), entries[i].Parent);
  }
}

void TParentList::FormShow(TObject*) {
  FirstShow(Screen->PixelsPerInch());
}

void TParentList::FirstShow(int32_t PixelsPerInch) {
  if (!FFirstRun) return;
  FFirstRun = false;
  FitFormToControls(this, PixelsPerInch);
}

void TParentList::UpdateButtons() {
  const TTreeNode* selected = TreeList->Selected();
  // Search has two uses: with text it needs an item besides the first node, and without text it
  // goes to the selected node's parent, so one must exist.
  ButtonSearch->SetEnabled((!EditSubstring->Text().empty() && TreeList->Items().GetFirstNode() &&
                            TreeList->Items().GetFirstNode()->GetNext()) ||
                           (selected && selected->Parent()));
}

// Without case sensitivity both sides are put in upper case before they are compared.
bool TParentList::Matches(const TTreeNode* node, const AnsiString& query) const {
  if (CheckCase->Checked()) return ContainsQuery(node->Text(), query, CheckWord->Checked());
  return ContainsQuery(AnsiUpperCase(node->Text()), AnsiUpperCase(query), CheckWord->Checked());
}

void TParentList::ButtonSearchClick(TObject*) {
  TTreeNode* selected = TreeList->Selected();
  const AnsiString query = EditSubstring->Text();
  // An empty query moves the selection one level up instead of searching.
  if (query.empty()) {
    if (selected && selected->Parent()) TreeList->SetSelected(selected->Parent());
    return;
  }
  TTreeNode* firstItem = FFirstNode ? FFirstNode->GetNext() : TreeList->Items().GetFirstNode();
  if (!firstItem) return;
  // Starts behind the selected node, so repeated clicks go from one match to the next.
  TTreeNode* start = selected ? selected->GetNext() : firstItem;
  bool wrapped = false;
  // With the third of five items selected this tries 4 and 5, asks whether to go on from the top,
  // tries 1, 2 and 3, and reports failure on coming back to 4. The first node isn't searched, as
  // firstItem lies behind it.
  for (TTreeNode* node = start;; node = node->GetNext()) {
    if (!node) {
      if (MessageDlg(GetResString(4122), mtConfirmation, mbYesNo) != mrYes) return;
      node = firstItem;
      if (!start) start = firstItem;
      wrapped = true;
    }
    if (wrapped && node == start) {
      MessageDlg(GetResString(4123), mtInformation, {mbOK});
      return;
    }
    if (Matches(node, query)) {
      TreeList->SetSelected(node);
      return;
    }
  }
}

void TParentList::ButtonAppendClick(TObject*) {
  TTreeNode* selected = TreeList->Selected();
  // With nothing or the first node selected, the new node goes to the top level, not under the
  // first node; otherwise it becomes a child of the selected one.
  const bool topLevel = !selected || selected == FFirstNode;
  TTreeNode* node = TreeList->Items().AddChildObject(topLevel ? nullptr : selected, "", IntToObj(++FMaxID));
  // Opens the parent so that the new node is visible for the caption editing that follows.
  if (!topLevel) selected->Expand(false);
  FEditCaption = true;
  TreeList->SetSelected(node);
  node->EditText();
}

void TParentList::ButtonDeleteClick(TObject*) {
  TTreeNode* selected = TreeList->Selected();
  if (!selected || selected == FFirstNode) return;
  if (MessageDlg(GetResString(4121), mtConfirmation, mbYesNo) == mrNo) return;
  TBusyCursor busy;
  // One deletion can be undone at a time; the next one replaces what was saved.
  FDeletedNames.Clear();
  FDeletedID.clear();
  // Level by level, so that every parent comes back before its children.
  std::deque<TTreeNode*> queue{selected};
  while (!queue.empty()) {
    TTreeNode* node = queue.front();
    queue.pop_front();
    FDeletedNames.AddObject(node->Text(), node->Data());
    // Parents are saved as IDs, not as node pointers, because the nodes go away with the deletion
    // and Undelete makes new ones.
    FDeletedID.push_back(node->Parent() ? NodeID(node->Parent()) : 0);
    for (int32_t i = 0; i < node->Count(); ++i) queue.push_back(node->Item(i));
  }
  ButtonUndelete->SetEnabled(true);
  // Has to come after the loop, which still reads the text, data and children of this node's
  // subtree.
  selected->Delete();
  FEditCaption = true;
  UpdateButtons();
}

void TParentList::ButtonUndeleteClick(TObject*) {
  for (int32_t i = 0; i < FDeletedNames.Count(); ++i) {
    // Finds a parent that stayed in the tree or one that an earlier round of this loop has
    // restored. If no node has the ID, the result is null and the node goes to the top level.
    TTreeNode* parent = NodeOfID(FDeletedID[static_cast<size_t>(i)]);
    TreeList->Items().AddChildObject(parent, FDeletedNames[i], FDeletedNames.Objects(i));
    if (parent) parent->Expand(false);
  }
  // Emptied so that the same nodes, with the same IDs, can't be added twice.
  FDeletedNames.Clear();
  FDeletedID.clear();
  ButtonUndelete->SetEnabled(false);
  FEditCaption = true;
}

void TParentList::CheckSortClick(TObject*) {
  if (CheckSort->Checked()) {
    TreeList->SetSortType(stText);
    return;
  }
  // Turning the sorting off doesn't bring back the former order by itself, so the nodes are sorted
  // by ID, the order in which StoreTree stores them.
  TreeList->SetSortType(stNone);
  TreeList->CustomSort(
      [](TTreeNode* a, TTreeNode* b, intptr_t) {
        // Compares instead of subtracting, since the difference of two distant IDs could overflow.
        return NodeID(a) < NodeID(b) ? -1 : NodeID(a) > NodeID(b) ? 1 : 0;
      },
      0);
}

// Both drag handlers ask this, so the drop follows the same rule as the cursor shown before it.
// The dragged node is taken to be the selected one.
bool TParentList::CanDropAt(int32_t X, int32_t Y) const {
  const TTreeNode* dragged = TreeList->Selected();
  if (!dragged || dragged == FFirstNode) return false;
  const TTreeNode* target = TreeList->GetNodeAt(X, Y);
  // Away from all nodes, only the empty area of the tree takes a drop.
  if (!target) return (TreeList->GetHitTestInfoAt(X, Y) & htNowhere) != 0;
  // A node can't go onto itself or into its own subtree, which would cut the branch off from the
  // tree. The first node is no target either, so nothing can be inserted ahead of it.
  return target != FFirstNode && target != dragged && !target->HasAsParent(dragged);
}

void TParentList::TreeListDragOver(TObject*, TObject* Source, int32_t X, int32_t Y, TDragState,
                                   bool& Accept) {
  Accept = Source == TreeList && CanDropAt(X, Y);
}

void TParentList::TreeListDragDrop(TObject*, TObject* Source, int32_t X, int32_t Y) {
  if (Source != TreeList || !CanDropAt(X, Y)) return;
  TTreeNode* dragged = TreeList->Selected();
  TTreeNode* target = TreeList->GetNodeAt(X, Y);
  const THitTests hit = TreeList->GetHitTestInfoAt(X, Y);
  // The spot decides the new parent: on the label or icon the node becomes a child of the target,
  // on the indent it becomes a sibling placed before it, and in the empty area it goes to the top
  // level.
  if (target && (hit & (htOnLabel | htOnIcon))) {
    dragged->MoveTo(target, naAddChild);
    target->Expand(false);
  } else if (target && (hit & htOnIndent)) {
    dragged->MoveTo(target, naInsert);
  } else if (hit & htNowhere) {
    dragged->MoveTo(nullptr, naAdd);
  } else {
    // A drop anywhere else moves nothing and so doesn't count as a change.
    return;
  }
  FEditCaption = true;
}

bool ExecuteParentListDialog(TComponent* AOwner, const AnsiString& ListName, TStringList& Items,
                             int32_t& ItemID, bool& Changed, TLongListar* Parents) {
  Changed = false;
  // Each item needs a parent cell: 3 items require a MaxIndex of at least 3. An empty list isn't
  // shown either, and the result is then the same as after Cancel.
  if (Items.Count() == 0 || !Parents || Parents->MaxIndex() < static_cast<uint32_t>(Items.Count()))
    return false;
  std::unique_ptr<TParentList> dialog(CreateForm<TParentList>(AOwner));
  dialog->SetCaption(GetResString(4120) + " " + ListName);
  dialog->FillTree(Items, *Parents);
  TTreeNode* chosen = dialog->NodeOfID(ItemID);
  // An ID without a node starts the dialog on the first node.
  dialog->TreeList->SetSelected(chosen ? chosen : dialog->FirstNode());
  if (dialog->ShowModal() != mrOk) return false;
  Changed = dialog->Changed();
  if (Changed) dialog->StoreTree(Items, *Parents);
  // With the first node selected, ItemID becomes the undefined integer; with nothing selected it
  // keeps its old value.
  if (const TTreeNode* selected = dialog->TreeList->Selected()) ItemID = IDOf(selected->Data());
  return true;
}
