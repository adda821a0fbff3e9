#pragma once
// The editor of hierarchy lists: the items as a tree under their parents, where the user renames,
// appends, deletes and undeletes subtrees, drags items under each other, sorts, searches and
// picks an item. OK stores the tree into the list's names and parent IDs.

#include <cstdint>
#include <vector>

#include "core/virtarray.h"
#include "platform/gui/buttons.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/treeview.h"
#include "platform/rtl/stringlist.h"

class TParentList : public TForm {
 public:
  explicit TParentList(TComponent* AOwner);

  TTreeView* TreeList;
  TGroupBox* GroupSearch;
  TLabel* LabelSubstring;
  TEdit* EditSubstring;
  TCheckBox* CheckCase;
  TCheckBox* CheckWord;
  TButton* ButtonSearch;
  TButton* ButtonAppend;
  TButton* ButtonDelete;
  TButton* ButtonUndelete;
  TCheckBox* CheckSort;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;
  TBitBtn* BitHelp;

  // Builds the tree from the names (IDs as objects) and their parent IDs (cell k for name k).
  void FillTree(const TStringList& Items, const TLongListar& Parents);
  // The node whose data is the ID, or null.
  TTreeNode* NodeOfID(int32_t ID) const;
  // The " Undefined" node that heads the tree.
  TTreeNode* FirstNode() const { return FFirstNode; }
  // Whether anything was changed (a name still being edited counts).
  bool Changed() const { return FEditCaption || TreeList->IsEditing(); }
  // Ends an edit still open and writes the tree into names and parent IDs, ordered by ID.
  void StoreTree(TStringList& Items, TLongListar& Parents);

  void FormShow(TObject* Sender);
  void FirstShow(int32_t PixelsPerInch);
  void ButtonSearchClick(TObject* Sender);
  void ButtonAppendClick(TObject* Sender);
  void ButtonDeleteClick(TObject* Sender);
  void ButtonUndeleteClick(TObject* Sender);
  void CheckSortClick(TObject* Sender);
  void TreeListDragOver(TObject* Sender, TObject* Source, int32_t X, int32_t Y, TDragState State,
                        bool& Accept);
  void TreeListDragDrop(TObject* Sender, TObject* Source, int32_t X, int32_t Y);

 private:
  // The node that a drop at the point would take; refusals give false.
  bool CanDropAt(int32_t X, int32_t Y) const;
  bool Matches(const TTreeNode* node, const AnsiString& query) const;
  void UpdateButtons();

  TTreeNode* FFirstNode = nullptr;
  TStringList FDeletedNames;
  std::vector<int32_t> FDeletedID;
  int32_t FMaxID = 0;
  bool FEditCaption = false;
  bool FFirstRun = true;
};

// Shows the tree editor for the names Items (IDs as objects) and their parent IDs with ItemID
// chosen. True after OK: ItemID is then the chosen node's ID and Changed whether anything changed
// (Items and Parents then hold the new tree, ordered by ID). False, with Changed false, after
// Cancel, without names, or when Parents holds fewer cells than there are names.
bool ExecuteParentListDialog(TComponent* AOwner, const AnsiString& ListName, TStringList& Items,
                             int32_t& ItemID, bool& Changed, TLongListar* Parents);
