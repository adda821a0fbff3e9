/*
 * Lets the user rearrange a database's fields in a modal dialog and hands the result back only
 * after OK. Below the root, each tree node carries a pointer to a field in a working copy, so
 * handlers change field and node together. Positions in that copy are the shared state: fields
 * from the database stay below the starting count, deleted ones leave an empty slot, and new ones
 * follow. Comparison with the original, undeletion and the choice of images rest on those
 * positions. At the end the registered callback rebuilds the original list without the empty
 * slots, unless the caller's action refuses.
 */
#include "schema/ui/fullcontent.h"

#include <algorithm>
#include <set>

#include "core/ui/formfit.h"
#include "platform/graphics/bitmapresources.h"
#include "platform/gui/application.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "schema/ui/fielddefs.h"

namespace {

// Compared with FieldType in MayLieInRecord, which lets dates into a record even where their type
// description allows no array.
constexpr int32_t ftDate = 14;

// Builds the tree's images in the order ImageOf counts on: types 0 to LastBuiltInFieldType, one
// plug-in image, then the same again for added fields. The second series starts at type 1, so it
// has no image for type 0. With NExistingCount at 26, the numbering fits a last built-in type of
// 24: BM500 lands at index 25 and BM1001 at index 26.
std::vector<std::shared_ptr<TBitmap>> FieldImages() {
  std::vector<AnsiString> names;
  for (int32_t i = 0; i <= LastBuiltInFieldType; i++) names.push_back(Format("BM%.2d", i));
  names.push_back("BM500");
  for (int32_t i = 1; i <= LastBuiltInFieldType; i++) names.push_back(Format("BM10%.2d", i));
  names.push_back("BM1500");
  std::vector<std::shared_ptr<TBitmap>> images;
  for (const AnsiString& name : names) {
    QImage picture;
    // One missing bitmap gives up the whole list, since skipping it would shift the later images
    // and show wrong types.
    if (!FindBitmapResource(name, picture)) return {};
    auto bitmap = std::make_shared<TBitmap>();
    bitmap->SetImage(picture);
    images.push_back(std::move(bitmap));
  }
  return images;
}

}  // namespace

TFullContent::TFullContent(TComponent* AOwner, TFullDBContent* DBContent, TListMaintain* ListAll,
                           int32_t ANRec)
    : TForm(AOwner), FOldDBContent(DBContent), FListAll(ListAll) {
  if (!DBContent) throw EFullContent(GetResString(4197));
  // Taken before any edit and not changed later: the boundary between database fields and added
  // ones in the working copy.
  FOldCount = DBContent->Count();
  SetCaption("Database content");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetShowHint(true);
  SetClientWidth(520);
  SetClientHeight(400);

  TreeList = new TTreeView(this);
  TreeList->SetParent(this);
  TreeList->SetBounds(8, 24, 240, 330);
  TreeList->SetDragMode(dmAutomatic);
  TreeList->SetHint(
      "Click to select a field name. Click and hold the left mouse button to edit it. Drag to move it to "
      "another "
      "position (except for the top 3 items).");
  LabelFields = new TLabel(this);
  LabelFields->SetParent(this);
  LabelFields->SetBounds(8, 6, 120, 13);
  LabelFields->SetCaption("Database &fields");
  LabelFields->SetFocusControl(TreeList);
  LabelTypeCaption = new TLabel(this);
  LabelTypeCaption->SetParent(this);
  LabelTypeCaption->SetBounds(8, 362, 60, 13);
  LabelTypeCaption->SetCaption("Field type:");
  LabelType = new TLabel(this);
  LabelType->SetParent(this);
  LabelType->SetBounds(72, 360, 176, 17);
  LabelType->Font()->SetSize(LabelType->Font()->Size() + 2);
  LabelType->Font()->SetColor(clBlue);

  // Gives the four field buttons one size, so that only caption, hint and position differ.
  const auto button = [this](const AnsiString& caption, const AnsiString& hint, int32_t x, int32_t y) {
    auto* b = new TBitBtn(this);
    b->SetParent(this);
    b->SetBounds(x, y, 90, 27);
    b->SetCaption(caption);
    b->SetHint(hint);
    return b;
  };
  BitAppend = button("&Append...", "Create a new field", 258, 24);
  BitEdit = button("&Edit...", "Edit the selected field", 258, 58);
  BitDelete = button("&Delete", "Delete the selected field", 258, 92);

  LabelDeleted = new TLabel(this);
  LabelDeleted->SetParent(this);
  LabelDeleted->SetBounds(358, 6, 160, 13);
  LabelDeleted->SetCaption("These fields will be deleted");
  ListDeleted = new TListBox(this);
  ListDeleted->SetParent(this);
  ListDeleted->SetBounds(358, 24, 154, 120);
  // Several fields can be marked here and restored with one click, which is why BitUndeleteClick
  // collects a set of entries first.
  ListDeleted->SetMultiSelect(true);
  ListDeleted->SetHint("Warning! Data for the listed fields will be deleted irrecoverably! ");
  BitUndelete =
      button("&Undelete", "The parent field and data type will be retained for undeleted items", 258, 126);
  BitUndelete->SetEnabled(false);
  LabelConverted = new TLabel(this);
  LabelConverted->SetParent(this);
  LabelConverted->SetBounds(358, 152, 160, 13);
  LabelConverted->SetCaption("These fields will be converted");
  ListConverted = new TListBox(this);
  ListConverted->SetParent(this);
  ListConverted->SetBounds(358, 170, 154, 120);
  ListConverted->SetHint("Edit the data type of these fields if you do not want to convert them");
  Label3 = new TLabel(this);
  Label3->SetParent(this);
  Label3->SetWordWrap(true);
  Label3->SetBounds(258, 296, 254, 56);
  Label3->SetCaption(
      "If You want to add all content of a SDF (JCAMP) file to the database, click OK at the dialog without "
      "new "
      "fields addition");
  Label3->SetVisible(false);

  BitOK = new TBitBtn(this);
  BitOK->SetParent(this);
  BitOK->SetKind(bkOK);
  BitOK->SetBounds(258, 366, 80, 27);
  BitCancel = new TBitBtn(this);
  BitCancel->SetParent(this);
  BitCancel->SetKind(bkCancel);
  BitCancel->SetBounds(345, 366, 80, 27);
  BitHelp = new TBitBtn(this);
  BitHelp->SetParent(this);
  BitHelp->SetKind(bkHelp);
  BitHelp->SetBounds(432, 366, 80, 27);

  // Edits go to this copy, while DBContent stays as it was for comparing types and for undeleting.
  // Cancel therefore has nothing to roll back.
  FNewDBContent = std::make_unique<TFullDBContent>();
  FNewDBContent->Assign(*DBContent);
  TreeList->SetImages(FieldImages());
  // The root is a record field of its own that is not in FNewDBContent. Handlers recognise it by
  // comparing with SParent.get(), and its type ftRecord lets a field be appended while the root is
  // selected.
  SParent = std::make_unique<TSingleBase>();
  SParent->ZeroData();
  SParent->FieldName = GetResString(4198);
  SParent->FieldType = ftRecord;
  TTreeNode* root = TreeList->Items().AddObject(nullptr, " " + SParent->FieldName,
                                                IntToObj(reinterpret_cast<intptr_t>(SParent.get())));
  root->SetImageIndex(0);
  root->SetSelectedIndex(0);

  // The set yields parent IDs in ascending order, so top-level fields with parent 0 enter the tree
  // before the fields that look for their record there. With parents {0, 7}, the first pass adds
  // record 7 under the root and the second finds its node and hangs its fields below it.
  std::set<int32_t> parents;
  for (int32_t i = 0; i < FNewDBContent->Count(); i++)
    if (const TSingleBase* f = FNewDBContent->GetItem(i)) parents.insert(f->ParentID);
  for (int32_t parentID : parents) {
    for (int32_t i = 0; i < FNewDBContent->Count(); i++) {
      TSingleBase* f = FNewDBContent->GetItem(i);
      // An empty slot has no field, so it gets no node.
      if (!f || f->ParentID != parentID) continue;
      TTreeNode* under = root;
      // Looks for the record among the nodes added so far. GetNext walks the tree in display
      // order, and a parent ID that matches no node leaves the field under the root.
      for (TTreeNode* n = root->GetFirstChild() ? root->GetNext() : nullptr; n; n = n->GetNext())
        if (FieldOf(n)->ThisID == parentID) under = n;
      AddNode(under, f);
    }
  }
  // The hint about loading a whole SDF file is shown only for a database without records whose
  // list holds exactly three fields.
  Label3->SetVisible(ANRec == 0 && DBContent->Count() == 3);
  TreeList->FullExpand();
  TreeList->SetSelected(root);
  // Called directly because OnChange is not connected yet; it sets the buttons and the type label
  // for the selected root.
  TreeListChange(TreeList, root);

  // Handlers are connected after the tree is filled and selected, so building the form does not
  // run them on a half-built state.
  TreeList->OnChange = [this](TObject* s, TTreeNode* n) { TreeListChange(s, n); };
  TreeList->OnEditing = [this](TObject* s, TTreeNode* n, bool& allow) { TreeListEditing(s, n, allow); };
  TreeList->OnEdited = [this](TObject* s, TTreeNode* n, AnsiString& text) { TreeListEdited(s, n, text); };
  TreeList->OnDragOver = [this](TObject* s, TObject* src, int32_t x, int32_t y, TDragState st, bool& accept) {
    TreeListDragOver(s, src, x, y, st, accept);
  };
  TreeList->OnDragDrop = [this](TObject* s, TObject* src, int32_t x, int32_t y) {
    TreeListDragDrop(s, src, x, y);
  };
  BitAppend->OnClick = [this](TObject* s) { BitAppendClick(s); };
  BitEdit->OnClick = [this](TObject* s) { BitEditClick(s); };
  BitDelete->OnClick = [this](TObject* s) { BitDeleteClick(s); };
  BitUndelete->OnClick = [this](TObject* s) { BitUndeleteClick(s); };
  ListDeleted->OnClick = [this](TObject* s) { ListDeletedClick(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
}

TFullContent::~TFullContent() {
  // The nodes point into the lists freed after this body; clear them first.
  TreeList->Items().Clear();
}

// The tree stores each field's address as the node's object, and this turns it back. The pointer
// is valid only while the field stays in its list, so nodes must go when their fields do.
TSingleBase* TFullContent::FieldOf(const TTreeNode* node) {
  return node ? reinterpret_cast<TSingleBase*>(ObjToInt(node->Data())) : nullptr;
}

// Walks all nodes from the first one and compares addresses, not names or IDs. Null stands for the
// root's own field, so callers can get the root without touching SParent.
TTreeNode* TFullContent::NodeOf(const TSingleBase* field) const {
  const TSingleBase* wanted = field ? field : SParent.get();
  for (TTreeNode* n = TreeList->Items().GetFirstNode(); n; n = n->GetNext())
    if (FieldOf(n) == wanted) return n;
  return nullptr;
}

// Decides by position, not by ID. With FOldCount 5, positions 0 to 4 are database fields and 5 is
// the first added one. This holds because database fields are cleared in place and never removed
// from the copy, while new ones go to the end. A field that is not in the copy gives false.
bool TFullContent::WasInDatabase(const TSingleBase* field) const {
  const int32_t position = FNewDBContent->GetItemIndex(field);
  return position >= 0 && position < FOldCount;
}

int32_t TFullContent::ImageOf(const TSingleBase* field) const {
  // Plug-in types share one image at 25. An added field of type 3 shows image 3 + 26 - 1 = 28, and
  // an added plug-in field 25 + 25 = 50. The 1 is taken off because the second series has no image
  // for type 0.
  const int32_t image = field->FieldType >= ftPluginType ? 25 : field->FieldType;
  return WasInDatabase(field) ? image : image + NExistingCount - 1;
}

// The field must already be in FNewDBContent, because ImageOf finds out from its position there
// whether it is new. The node shows the trimmed name, and the field's own name is left alone.
TTreeNode* TFullContent::AddNode(TTreeNode* parent, TSingleBase* field) {
  TTreeNode* node = TreeList->Items().AddChildObject(parent, Trim(field->FieldName),
                                                     IntToObj(reinterpret_cast<intptr_t>(field)));
  node->SetImageIndex(ImageOf(field));
  node->SetSelectedIndex(ImageOf(field));
  return node;
}

void TFullContent::FormShow(TObject*) {
  FirstShow(Screen->PixelsPerInch());
}

void TFullContent::FirstShow(int32_t PixelsPerInch) {
  // The form may be shown more than once, but fitting it to its controls is done the first time
  // only.
  if (!FFirstRun) return;
  FFirstRun = false;
  FitFormToControls(this, PixelsPerInch);
}

// Sets the buttons to what the click handlers will accept: IDs 1 to 3 cannot be deleted, and of
// these only ID 1 can be edited. Without a node both buttons are off and the type is blank.
// Handlers also call it directly after changing the tree.
void TFullContent::TreeListChange(TObject*, TTreeNode* Node) {
  const TSingleBase* field = FieldOf(Node);
  const bool root = field == SParent.get();
  BitDelete->SetEnabled(field && !root && field->ThisID > 3);
  BitEdit->SetEnabled(field && !root && (field->ThisID > 3 || field->ThisID == 1));
  LabelType->SetCaption(field ? field->FieldInfo().Name : AnsiString());
}

void TFullContent::TreeListEditing(TObject*, TTreeNode* Node, bool& AllowEdit) {
  // Renaming is open to every field but the root, including the first three that cannot be deleted
  // or moved.
  AllowEdit = Node && FieldOf(Node) != SParent.get();
}

// Accepts a new name only if no other node in the whole tree has it, whichever record it lies in.
// Case is ignored, so "Mass" clashes with "mass". S is both the typed text and the answer to the
// tree.
void TFullContent::TreeListEdited(TObject*, TTreeNode* Node, AnsiString& S) {
  const AnsiString name = Trim(S);
  for (TTreeNode* n = TreeList->Items().GetFirstNode(); n; n = n->GetNext()) {
    if (n != Node && AnsiCompareText(n->Text(), name) == 0) {
      // The node still holds its old text during this event, so handing it back undoes the typing.
      S = Node->Text();
      MessageDlg(GetResString(4199), mtError, {mbOK});
      return;
    }
  }
  S = name;
  FieldOf(Node)->FieldName = name;
}

// Fits a field to the record it now lies in. In a record with ArraySize 0 a field of size 5
// becomes 0. In a record of size 10 a field of size 0 becomes 1, while one of size 5 keeps its 5.
// The atom assignment flag is dropped in either case.
void TFullContent::FollowParent(TSingleBase* field, const TSingleBase* record) {
  field->TypeFlag &= static_cast<uint8_t>(~tfAtomAssigned);
  if (record->ArraySize == 0)
    field->ArraySize = 0;
  else if (field->ArraySize == 0)
    field->ArraySize = 1;
}

void TFullContent::BitAppendClick(TObject*) {
  TTreeNode* selected = TreeList->Selected();
  if (!selected) return;
  // A new field goes into the selected record, or beside the selected field when that is not a
  // record.
  TTreeNode* parent = FieldOf(selected)->FieldType == ftRecord ? selected : selected->Parent();
  if (!parent) return;
  const TSingleBase* record = FieldOf(parent);
  bool indexChanged = false;
  if (!EditFieldDefinition(this, FListAll, nullptr, FNewDBContent.get(), record->ThisID, false,
                           &indexChanged))
    return;
  // The accepted definition is the last item of the copy, which also places it past FOldCount and
  // marks it as new.
  TSingleBase* field = FNewDBContent->GetItem(FNewDBContent->Count() - 1);
  if (field->ParentID > 0) FollowParent(field, record);
  TTreeNode* node = AddNode(parent, field);
  TreeList->SetSelected(node);
  TreeListChange(TreeList, node);
}

// Entries of ListConverted are found by field address, so renaming the field does not lose its
// entry. Gives -1 when the field is not listed.
int32_t TFullContent::ConvertedEntry(const TSingleBase* field) const {
  for (int32_t i = 0; i < ListConverted->Items().Count(); i++)
    if (ObjToInt(ListConverted->Items().Objects(i)) == reinterpret_cast<intptr_t>(field)) return i;
  return -1;
}

void TFullContent::BitEditClick(TObject*) {
  TTreeNode* node = TreeList->Selected();
  TSingleBase* field = FieldOf(node);
  if (!field || field == SParent.get() || field->ThisID == 2 || field->ThisID == 3) return;
  // Field 1 never reaches the definition editor: the question offers the opposite of its present
  // index flag, and Yes flips just that bit.
  if (field->ThisID == 1) {
    const AnsiString only = "You may change only the Index Field flag for the field";
    const bool index = (field->TypeFlag & tfIndex) != 0;
    const AnsiString question =
        index ? only +
                    ". Make the field non-index? Speed of exact structure and substructure searches will "
                    "reduce "
                    "significantly. But a lot of memory resources will be free"
              : only +
                    ". Make the field index? Speed of exact structure and substructure searches will enlarge "
                    "significantly. But a lot of memory resources will be required";
    if (MessageDlg(question, mtConfirmation, {mbYes, mbNo}) == mrYes)
      field->TypeFlag = index ? static_cast<uint8_t>(field->TypeFlag & ~tfIndex)
                              : static_cast<uint8_t>(field->TypeFlag | tfIndex);
    return;
  }
  const bool old = WasInDatabase(field);
  bool indexChanged = false;
  if (!EditFieldDefinition(this, FListAll, field, FNewDBContent.get(), 0, old, &indexChanged)) return;
  if (indexChanged) fIsIndexChanged = true;
  node->SetText(field->FieldName);
  if (old) {
    // The same position in both lists means the same field, as the slots of database fields do not
    // move.
    const TSingleBase* before = FOldDBContent->GetItem(FNewDBContent->GetItemIndex(field));
    const int32_t entry = ConvertedEntry(field);
    // Going back to the original type takes the field off the conversion list. A changed type adds
    // it only when it has no entry yet.
    if (before && before->TypeIdentical(field)) {
      if (entry >= 0) ListConverted->Items().Delete(entry);
    } else if (before && entry < 0) {
      ListConverted->Items().AddObject(before->FieldName + ":" + before->FieldInfo().Name + "-->" +
                                           field->FieldName + ":" + field->FieldInfo().Name,
                                       IntToObj(reinterpret_cast<intptr_t>(field)));
    }
  }
  node->SetImageIndex(ImageOf(field));
  node->SetSelectedIndex(ImageOf(field));
  TreeList->SetSelected(node);
  TreeListChange(TreeList, node);
}

void TFullContent::BitDeleteClick(TObject*) {
  TTreeNode* selected = TreeList->Selected();
  const TSingleBase* chosen = FieldOf(selected);
  if (!chosen || chosen == SParent.get() || chosen->ThisID <= 3) return;
  // The field and its subtree, level by level.
  std::vector<TTreeNode*> nodes{selected};
  // The vector grows while it is walked, so the loop goes by index; an iterator could be
  // invalidated by push_back.
  for (size_t i = 0; i < nodes.size(); i++)
    for (int32_t c = 0; c < nodes[i]->Count(); c++) nodes.push_back(nodes[i]->Item(c));
  std::vector<TSingleBase*> existing, added;
  // Sorted out before anything is removed, because WasInDatabase needs the positions still in
  // place.
  for (TTreeNode* n : nodes) (WasInDatabase(FieldOf(n)) ? existing : added).push_back(FieldOf(n));
  if (!existing.empty()) {
    AnsiString question =
        "Warning! Data for the fields listed below will be deleted from the database. Continue?";
    for (const TSingleBase* f : existing) question += "\r\n     " + f->FieldName;
    // Answering No leaves everything untouched, including added fields in the same subtree. A
    // subtree of added fields alone is deleted without a question.
    if (MessageDlg(question, mtConfirmation, {mbYes, mbNo}) != mrYes) return;
    for (TSingleBase* f : existing) {
      // The conversion entry refers to the field's address, so it has to go before the slot is
      // cleared.
      const int32_t entry = ConvertedEntry(f);
      if (entry >= 0) ListConverted->Items().Delete(entry);
      const int32_t position = FNewDBContent->GetItemIndex(f);
      // Remembers the position, not the address, because the undelete reads the definition from
      // the original list at that position.
      ListDeleted->Items().AddObject(f->FieldName, IntToObj(position));
      FNewDBContent->ClearItem(position);
    }
    ListDeleted->SetItemIndex(ListDeleted->Items().Count() - 1);
    ListDeleted->SetSelected(ListDeleted->Items().Count() - 1, true);
    BitUndelete->SetEnabled(true);
  }
  // Added fields are really removed. They all lie behind the database fields, so only positions of
  // other added fields shift, and each index is looked up afresh.
  for (TSingleBase* f : added) FNewDBContent->Delete(FNewDBContent->GetItemIndex(f));
  TreeList->Items().Delete(selected);
  TreeListChange(TreeList, TreeList->Selected());
}

void TFullContent::ListDeletedClick(TObject*) {
  BitUndelete->SetEnabled(ListDeleted->SelCount() > 0);
}

// Restores the marked fields from the original list, so edits made before the deletion do not come
// back. Parent IDs are taken in ascending order, which puts top-level records back into the tree
// before their own fields look for them.
void TFullContent::BitUndeleteClick(TObject*) {
  std::vector<int32_t> entries;
  std::set<int32_t> parents;
  for (int32_t i = 0; i < ListDeleted->Items().Count(); i++) {
    if (!ListDeleted->Selected(i)) continue;
    entries.push_back(i);
    const auto position = static_cast<int32_t>(ObjToInt(ListDeleted->Items().Objects(i)));
    parents.insert(FOldDBContent->GetItem(position)->ParentID);
  }
  for (int32_t parentID : parents) {
    for (int32_t i : entries) {
      const auto position = static_cast<int32_t>(ObjToInt(ListDeleted->Items().Objects(i)));
      const TSingleBase* before = FOldDBContent->GetItem(position);
      if (before->ParentID != parentID) continue;
      // The field returns to its old slot, so WasInDatabase holds for it again and AddNode picks
      // the image of an existing field.
      FNewDBContent->SetItem(position, before);
      TTreeNode* under = NodeOf(nullptr);
      for (TTreeNode* n = under->GetNext(); n; n = n->GetNext())
        if (FieldOf(n)->ThisID == parentID && parentID != 0) under = n;
      AddNode(under, FNewDBContent->GetItem(position));
      under->Expand(false);
    }
  }
  // Deleting from the end keeps the remaining indexes right: for entries 1 and 3, removing 1 first
  // would turn 3 into 2.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) ListDeleted->Items().Delete(*it);
  BitUndelete->SetEnabled(ListDeleted->SelCount() > 0);
}

// A type that can form arrays may go into a record, and so may a date. A record may not, so
// dragging cannot nest records.
bool TFullContent::MayLieInRecord(const TSingleBase* field) {
  const TSingleTypeDescription& d = BuiltInFieldType(field->FieldType);
  return (d.ArrayMax > 0 || field->FieldType == ftDate) && field->FieldType != ftRecord;
}

// Climbs from the node under the mouse to the nearest record or the root. A drop on a plain field
// thus means the record that holds it, and null stays null.
TTreeNode* TFullContent::DropRecord(TTreeNode* target) const {
  while (target && FieldOf(target) != SParent.get() && FieldOf(target)->FieldType != ftRecord)
    target = target->Parent();
  return target;
}

void TFullContent::TreeListDragOver(TObject*, TObject*, int32_t X, int32_t Y, TDragState, bool& Accept) {
  Accept = false;
  TTreeNode* selected = TreeList->Selected();
  const TSingleBase* field = FieldOf(selected);
  if (!field || field == SParent.get() || field->ThisID <= 3) return;
  // Asked without a position (the drop highlight at the drag's start): the root takes any field
  // that may move, so the tree is a target.
  if (X < 0 && Y < 0) {
    Accept = true;
    return;
  }
  TTreeNode* target = TreeList->GetNodeAt(X, Y);
  if (!target) return;
  // Only a quick answer for the mouse pointer. TreeListDragDrop checks again against the record
  // that DropRecord finds, and that check decides.
  Accept = FieldOf(target) == SParent.get() || (target != selected->Parent() && MayLieInRecord(field));
}

// Moves a field by changing its ParentID and rebuilding its nodes under the target. Its position
// in FNewDBContent stays, so it still counts as old or new as before.
void TFullContent::TreeListDragDrop(TObject*, TObject*, int32_t X, int32_t Y) {
  TTreeNode* selected = TreeList->Selected();
  TSingleBase* field = FieldOf(selected);
  TTreeNode* target = DropRecord(TreeList->GetNodeAt(X, Y));
  // HasAsParent refuses a drop into the field's own subtree, which would be deleted together with
  // the old node below.
  if (!field || field == SParent.get() || field->ThisID <= 3 || !target || target->HasAsParent(selected) ||
      target == selected)
    return;
  const TSingleBase* record = FieldOf(target);
  const bool root = record == SParent.get();
  if (!root && (target == selected->Parent() || !MayLieInRecord(field))) return;
  field->ParentID = record->ThisID;
  // A field moved to the root, whose ID is 0, keeps its flags and array size.
  if (record->ThisID > 0) FollowParent(field, record);
  TTreeNode* moved = TreeList->Items().AddChildObject(target, selected->Text(), selected->Data());
  moved->SetImageIndex(selected->ImageIndex());
  moved->SetSelectedIndex(selected->SelectedIndex());
  // The moved field's own children keep their place under it.
  std::vector<std::pair<TTreeNode*, TTreeNode*>> pending{{selected, moved}};
  for (size_t i = 0; i < pending.size(); i++) {
    for (int32_t c = 0; c < pending[i].first->Count(); c++) {
      TTreeNode* from = pending[i].first->Item(c);
      TTreeNode* to = TreeList->Items().AddChildObject(pending[i].second, from->Text(), from->Data());
      to->SetImageIndex(from->ImageIndex());
      to->SetSelectedIndex(from->SelectedIndex());
      pending.emplace_back(from, to);
    }
  }
  // Removes only the old nodes, after their children have been copied; the new nodes point to the
  // same fields.
  TreeList->Items().Delete(selected);
  target->Expand(true);
  TreeList->SetSelected(moved);
  TreeListChange(TreeList, moved);
}

void RegisterContentDialog() {
  // Starts from the services registered so far and replaces one entry, so the others survive.
  TContentDialogServices services = ContentDialogServices();
  services.EditContent = [](TFullDBContent& Content, TObject* AOwner, TListMaintain* AllLists,
                            const TEditAction& EditAction, int32_t ANRec) {
    auto* owner = dynamic_cast<TComponent*>(AOwner);
    std::unique_ptr<TFullContent> dialog(
        CreateForm<TFullContent>(owner ? owner : Application, &Content, AllLists, ANRec));
    if (dialog->ShowModal() != mrOk) return false;
    TFullDBContent* edited = dialog->NewDBContent();
    if (EditAction) {
      const bool isOldConvert =
          dialog->ListDeleted->Items().Count() > 0 || dialog->ListConverted->Items().Count() > 0;
      // Deleted database fields still count through their empty slots. With 5 fields, deleting one
      // and adding one gives 6 > 5, so the addition is noticed.
      const bool isNewAdded = edited->Count() > Content.Count();
      for (int32_t i = 0; i < edited->Count(); i++) {
        TSingleBase* f = edited->GetItem(i);
        if (!f || f->ParentID == 0) continue;
        // Fields in a record take over its table index before the action sees the list, since a
        // move may have put them under another record.
        if (const TSingleBase* parent = edited->SBFromID(f->ParentID)) f->FTableIndex = parent->FTableIndex;
      }
      // A refusal leaves Content as it was. The action must run before the rebuild below, because
      // until then positions in both lists still match.
      if (!EditAction(&Content, edited, isOldConvert, isNewAdded, dialog->IsIndexChanged())) return false;
    }
    // From here positions may differ from the edited copy, as empty slots are skipped.
    Content.Clear();
    for (int32_t i = 0; i < edited->Count(); i++)
      if (const TSingleBase* f = edited->GetItem(i)) Content.Add(f);
    return true;
  };
  RegisterContentDialogServices(std::move(services));
}
