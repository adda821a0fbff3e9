#pragma once
// "Database content": the field list of a database as a tree (record fields hold their children),
// where the user appends, edits, renames, deletes, undeletes and moves fields. It works on a copy
// of the list; the caller applies the copy after OK.

#include <memory>

#include "platform/gui/buttons.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/treeview.h"
#include "schema/dbcontent.h"
#include "schema/listmaintain.h"

class TFullContent : public TForm {
 public:
  // A null DBContent raises EFullContent. ANRec: the database's record count.
  TFullContent(TComponent* AOwner, TFullDBContent* DBContent, TListMaintain* ListAll, int32_t ANRec);
  ~TFullContent() override;

  // Images of fields that were in the database come first; a field added here adds this.
  static constexpr int32_t NExistingCount = 26;

  TLabel* LabelFields;
  TTreeView* TreeList;
  TLabel* LabelTypeCaption;
  TLabel* LabelType;
  TBitBtn* BitAppend;
  TBitBtn* BitEdit;
  TBitBtn* BitDelete;
  TLabel* LabelDeleted;
  TListBox* ListDeleted;
  TBitBtn* BitUndelete;
  TLabel* LabelConverted;
  TListBox* ListConverted;
  TLabel* Label3;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;
  TBitBtn* BitHelp;

  // The edited copy: deleted fields that were in the database leave empty slots.
  TFullDBContent* NewDBContent() const { return FNewDBContent.get(); }
  bool IsIndexChanged() const { return fIsIndexChanged; }
  // The tree node of a field (the root for null), or null.
  TTreeNode* NodeOf(const TSingleBase* field) const;
  static TSingleBase* FieldOf(const TTreeNode* node);

  void FormShow(TObject* Sender);
  void FirstShow(int32_t PixelsPerInch);
  void TreeListChange(TObject* Sender, TTreeNode* Node);
  void TreeListEditing(TObject* Sender, TTreeNode* Node, bool& AllowEdit);
  void TreeListEdited(TObject* Sender, TTreeNode* Node, AnsiString& S);
  void BitAppendClick(TObject* Sender);
  void BitEditClick(TObject* Sender);
  void BitDeleteClick(TObject* Sender);
  void BitUndeleteClick(TObject* Sender);
  void ListDeletedClick(TObject* Sender);
  void TreeListDragOver(TObject* Sender, TObject* Source, int32_t X, int32_t Y, TDragState State,
                        bool& Accept);
  void TreeListDragDrop(TObject* Sender, TObject* Source, int32_t X, int32_t Y);

 private:
  bool WasInDatabase(const TSingleBase* field) const;
  int32_t ImageOf(const TSingleBase* field) const;
  TTreeNode* AddNode(TTreeNode* parent, TSingleBase* field);
  int32_t ConvertedEntry(const TSingleBase* field) const;
  // Whether a field of this type may lie in a record field.
  static bool MayLieInRecord(const TSingleBase* field);
  static void FollowParent(TSingleBase* field, const TSingleBase* record);
  // The record node a drop on this node goes to.
  TTreeNode* DropRecord(TTreeNode* target) const;

  TFullDBContent* FOldDBContent;
  std::unique_ptr<TFullDBContent> FNewDBContent;
  TListMaintain* FListAll;
  std::unique_ptr<TSingleBase> SParent;
  int32_t FOldCount;
  bool fIsIndexChanged = false;
  bool FFirstRun = true;
};

// Registers the "Database content" dialog as the field list's EditContent (start-up, tests).
void RegisterContentDialog();
