/*
 * Runs the two modal dialogs through which a user maintains references to other databases.
 * ShowDBReferenceListDialog loads tab-separated items into the list form, runs it and writes them
 * back after OK if something changed. Adding a reference or clicking its field header goes through
 * PickField, which opens the database over automation in a second form and hands back one field
 * name. The list form keeps a vector and the visible list box in step by index, so each change has
 * to touch both.
 */
#include "schema/ui/dbreferencedlg.h"

#include <algorithm>
#include <memory>

#include "platform/gui/application.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/sysmetrics.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/dispatch.h"
#include "platform/rtl/files.h"
#include "platform/rtl/guihooks.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "plugins/appobject.h"
#include "schema/dbreference.h"

namespace {

// Field types that identify a record: Structure, Integer, ANSIString and ChemStructure.
bool IdentifiesRecords(int32_t type) {
  return type == 1 || type == 5 || type == 6 || type == 18;
}

// The arguments come in by value, so what the call writes into them is lost here; GetFieldInfo,
// whose results come back in its arguments, goes through DispatchByName directly. Both dispatch
// flags are passed so that a name is found whether the object exposes it as a method or as a
// property, with or without an index.
Variant GetProperty(IDispatch& object, const AnsiString& name, std::vector<Variant> args = {}) {
  return DispatchByName(object, name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args);
}

// Waits, processing window messages, until the program says it has started; false when the time
// limit passed first.
bool WaitForStartup(IDispatch& application) {
  // TDateTime counts in days, so the limit in seconds is divided by the seconds of a day: 30 /
  // 86400 is about 0.00035.
  const TDateTime deadline = Now() + static_cast<double>(ReferenceStartupWait) / SecsPerDay;
  // The property is read before the clock, so a program that is already running returns true
  // without any pause. An exception from the read passes through to the handlers in
  // SetDatabaseName.
  while (!GetProperty(application, "InitializationDone").AsBoolean()) {
    if (Now() >= deadline) return false;
    PauseOnClock(100);
    // Message handlers can run inside this call, so other code of the program may execute while
    // SetDatabaseName is still under way.
    Application->ProcessMessages();
  }
  return true;
}

// The form owns the control and frees it, which is why the members are plain pointers that no
// destructor deletes. An empty caption is not applied, and SetKind then gives the bitmap buttons
// their text.
template <class T>
T* Make(TForm* form, int32_t left, int32_t top, int32_t width, int32_t height,
        const AnsiString& caption = "") {
  T* control = new T(form);
  control->SetParent(form);
  control->SetBounds(left, top, width, height);
  if (!caption.empty()) control->SetCaption(caption);
  return control;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// "Reference field"

TFormDBReference::TFormDBReference(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Reference field");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(290);
  SetClientHeight(249);
  ListFields = Make<TListBox>(this, 8, 8, 185, 233);
  ListFields->SetHint("Click at field to select");
  ListFields->SetShowHint(true);
  BitOK = Make<TBitBtn>(this, 205, 8, 75, 25);
  BitOK->SetKind(bkOK);
  BitCancel = Make<TBitBtn>(this, 205, 40, 75, 25);
  BitCancel->SetKind(bkCancel);
}

// The list is cleared first, so each early return leaves it empty. The name is kept even when the
// database can't be opened.
void TFormDBReference::SetDatabaseName(const AnsiString& value) {
  FDatabaseName = value;
  ListFields->Items().Clear();
  try {
    Variant appObject;
    GetAppObject(appObject);
    std::shared_ptr<IDispatch> application = VarDispatch(appObject);
    if (!application) return;
    const Variant documentObject = DispatchCall(*application, "OpenDocument", {value, AnsiString()});
    if (!WaitForStartup(*application)) return;
    std::shared_ptr<IDispatch> document = VarDispatch(documentObject);
    if (!document) return;
    // Names are gathered in a local list and assigned in one go, so an exception halfway through
    // the fields never shows a partial choice.
    TStringList fields;
    fields.Add("<Entry number>");
    const int32_t count = GetProperty(*document, "DataFieldCount").AsInteger();
    // The first three fields are the database's own.
    for (int32_t i = 0; count > 3 && i < count; ++i) {
      // GetFieldInfo fills this vector in place. Element 1 is then read as the field type, and a
      // field with a nonzero element 2 is passed over.
      std::vector<Variant> info{i, int32_t{0}, int32_t{0}, false, false, false};
      if (!DispatchByName(*document, "GetFieldInfo", DISPATCH_METHOD, info).AsBoolean()) continue;
      if (!IdentifiesRecords(info[1].AsInteger()) || info[2].AsInteger() != 0) continue;
      fields.Add(GetProperty(*document, "DataFieldName", {i}).AsString());
    }
    ListFields->Items().Assign(fields);
  } catch (const Exception&) {  // no automation object or no document: no fields to offer
    ListFields->Items().Clear();
  } catch (const std::exception&) {
    ListFields->Items().Clear();
  }
  // The first entry, "<Entry number>", is the default; SetSelectedField called afterwards moves
  // the selection only when it finds its text.
  if (ListFields->Items().Count() > 0) ListFields->SetItemIndex(0);
}

AnsiString TFormDBReference::SelectedField() const {
  const int32_t index = ListFields->ItemIndex();
  return index >= 0 ? ListFields->Items().Strings(index) : AnsiString();
}

// The comparison is exact, including case. Without a match the present selection stays, so a new
// reference with an empty field starts on "<Entry number>".
void TFormDBReference::SetSelectedField(const AnsiString& value) {
  auto& items = ListFields->Items();
  for (int32_t i = 0; i < items.Count(); ++i) {
    if (items.Strings(i) == value) {
      ListFields->SetItemIndex(i);
      return;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// "Reference to databases"

TFormDBReferenceList::TFormDBReferenceList(TComponent* AOwner) : TForm(AOwner) {
  SetBorderStyle(bsSizeable);
  SetPosition(poScreenCenter);
  SetClientWidth(440);
  SetClientHeight(220);
  SetShowHint(true);
  HeaderDB = Make<THeaderListbox>(this, 8, 8, 336, 204);
  HeaderDB->SetAnchors(akLeft | akTop | akRight | akBottom);
  // AddEntry and ShowEntry join database and field with this character to fill the two columns.
  // Windows file names can't contain it, so a path never spills into the second column.
  HeaderDB->SetDelimChar('|');
  HeaderDB->SetHint("Click at Header to edit Index field");
  HeaderDB->SetShowHint(true);
  THeaderSection* database = HeaderDB->Sections()->Add();
  database->SetText("Database");
  database->SetWidth(200);
  // This is section 1, the index HeaderSectionClick tests for; a section inserted before it would
  // break that test.
  THeaderSection* field = HeaderDB->Sections()->Add();
  field->SetText("Index field");
  field->SetWidth(1000);
  HeaderDB->HeaderControl()->OnSectionClick = [this](THeaderControl* header, THeaderSection* section) {
    HeaderSectionClick(header, section);
  };

  ButtonNew = Make<TButton>(this, 352, 8, 80, 25, "&New...");
  ButtonNew->SetAnchors(akTop | akRight);
  ButtonNew->OnClick = [this](TObject* sender) { ButtonNewClick(sender); };
  ButtonDelete = Make<TButton>(this, 352, 40, 80, 25, "&Delete");
  ButtonDelete->SetAnchors(akTop | akRight);
  ButtonDelete->OnClick = [this](TObject* sender) { ButtonDeleteClick(sender); };
  BitOK = Make<TBitBtn>(this, 352, 155, 80, 25);
  BitOK->SetKind(bkOK);
  BitOK->SetAnchors(akRight | akBottom);
  BitCancel = Make<TBitBtn>(this, 352, 187, 80, 25);
  BitCancel->SetKind(bkCancel);
  BitCancel->SetAnchors(akRight | akBottom);

  // Never smaller than what reaches the "Delete" button.
  Constraints().SetMinWidth(ButtonDelete->Left() + ButtonDelete->Width() +
                            2 * GetSystemMetrics(SM_CXDLGFRAME) + 8);
  // The constraint applies to the whole window while Top is a client coordinate, so the frames and
  // the caption bar are added.
  Constraints().SetMinHeight(ButtonDelete->Top() + ButtonDelete->Height() +
                             2 * GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION) + 8);
}

// Every reference enters through here, so the vector and the list box grow together and FMaxID
// covers every ID seen.
void TFormDBReferenceList::AddEntry(const TReference& reference) {
  FReferences.push_back(reference);
  HeaderDB->Items().AddObject(reference.Database + "|" + reference.Field, IntToObj(reference.ID));
  FMaxID = std::max(FMaxID, reference.ID);
}

// The index is not checked here; the caller must have done so.
void TFormDBReferenceList::ShowEntry(int32_t index) {
  const TReference& reference = FReferences[static_cast<size_t>(index)];
  HeaderDB->Items().SetStrings(index, reference.Database + "|" + reference.Field);
}

// Entries are appended to what is there, so this is meant for a freshly created form.
void TFormDBReferenceList::LoadItems(const TStringList& Items) {
  for (int32_t i = 0; i < Items.Count(); ++i) {
    const AnsiString& name = Items[i];
    const size_t tab = name.find('\t');
    if (tab == AnsiString::npos) {
      // Marking the list as changed makes OK write it back without the dropped item.
      FIsModified = true;
      continue;
    }
    // The text splits at the first tab: "a.db", a tab and "Name" give database "a.db" and field
    // "Name". A tab at the very end gives an empty field.
    AddEntry({name.substr(0, tab), name.substr(tab + 1), static_cast<int32_t>(ObjToInt(Items.Objects(i)))});
  }
}

void TFormDBReferenceList::StoreItems(TStringList& Items) const {
  Items.Clear();
  for (const TReference& reference : FReferences)
    Items.AddObject(reference.Database + "\t" + reference.Field, IntToObj(reference.ID));
}

bool TFormDBReferenceList::SelectedID(int32_t& ID) const {
  const int32_t index = HeaderDB->ItemIndex();
  if (index < 0 || index >= static_cast<int32_t>(FReferences.size())) return false;
  ID = FReferences[static_cast<size_t>(index)].ID;
  return true;
}

// An unknown ID falls back to the first entry, and OK then returns that entry's ID unless the user
// picks another. An empty list stays without a selection.
void TFormDBReferenceList::SelectID(int32_t ID) {
  const auto it =
      std::find_if(FReferences.begin(), FReferences.end(), [ID](const TReference& r) { return r.ID == ID; });
  if (it != FReferences.end())
    HeaderDB->SetItemIndex(static_cast<int32_t>(it - FReferences.begin()));
  else if (!FReferences.empty())
    HeaderDB->SetItemIndex(0);
}

bool TFormDBReferenceList::PickField(const AnsiString& fileName, AnsiString& field) {
  bool accepted = false;
  {
    // The inner block ends the busy cursor and destroys the field dialog before this form is
    // brought to the front.
    TBusyCursor busy;
    std::unique_ptr<TFormDBReference> dialog(CreateForm<TFormDBReference>(this));
    // Filling the list resets its selection, so the database has to be set before the field is
    // selected.
    dialog->SetDatabaseName(fileName);
    dialog->SetSelectedField(field);
    if (dialog->ShowModal() == mrOk) {
      field = dialog->SelectedField();
      accepted = true;
    }
  }
  BringToFront();
  return accepted;
}

void TFormDBReferenceList::HeaderSectionClick(THeaderControl*, THeaderSection* Section) {
  const int32_t index = HeaderDB->ItemIndex();
  if (!Section || Section->Index() != 1 || index < 0 || index >= static_cast<int32_t>(FReferences.size()))
    return;
  TReference& reference = FReferences[static_cast<size_t>(index)];
  // PickField works on a copy, so Cancel leaves the stored reference as it was.
  AnsiString field = reference.Field;
  // The stored path is the form made by MakeReferencePath, while the field dialog needs a full
  // file name.
  if (!PickField(ResolveReferencePath(reference.Database), field)) return;
  reference.Field = field;
  ShowEntry(index);
  HeaderDB->SetItemIndex(index);
  FIsModified = true;
}

void TFormDBReferenceList::ButtonNewClick(TObject*) {
  std::unique_ptr<TOpenDialog> open(new TOpenDialog(this));
  const AnsiString ext = GetResString(65118);
  open->SetDefaultExt(ext);
  open->SetFilter(GetResString(65119) + " (*." + ext + ")|*." + ext);
  open->SetOptions(open->Options() | ofFileMustExist);
  if (!open->Execute()) return;
  // The chosen name is made absolute so that it can be compared with the resolved paths of the
  // existing references.
  const AnsiString fileName = ExpandFileName(open->FileName());
  // Two paths name one database when they name one file.
  for (const TReference& reference : FReferences) {
    if (SameFileName(ResolveReferencePath(reference.Database), fileName)) {
      MessageDlg(Format("Reference to database %s already exists", ExtractFileName(fileName)), mtError,
                 {mbOK});
      return;
    }
  }
  AnsiString field;
  if (!PickField(fileName, field)) return;
  // IDs continue from the highest seen: after 2 and 5 comes 6. Deleting 6 does not lower FMaxID,
  // so the next one in the same dialog is 7.
  AddEntry({MakeReferencePath(fileName), field, FMaxID + 1});
  HeaderDB->SetItemIndex(HeaderDB->Items().Count() - 1);
  FIsModified = true;
}

void TFormDBReferenceList::ButtonDeleteClick(TObject*) {
  const int32_t index = HeaderDB->ItemIndex();
  if (index < 0 || index >= static_cast<int32_t>(FReferences.size())) return;
  const AnsiString text =
      Format("Reference description to database %s will be removed irrecoverably. Proceed?",
             ExtractFileName(FReferences[static_cast<size_t>(index)].Database));
  if (MessageDlg(text, mtConfirmation, mbYesNo) != mrYes) return;
  // Both containers lose the same index, which keeps the later entries aligned.
  FReferences.erase(FReferences.begin() + index);
  HeaderDB->Items().Delete(index);
  // The entry that moved into the gap is selected, or the new last one: deleting index 2 of three
  // gives min(2, 1) = 1.
  if (!FReferences.empty())
    HeaderDB->SetItemIndex(std::min(index, static_cast<int32_t>(FReferences.size()) - 1));
  FIsModified = true;
}

bool ShowDBReferenceListDialog(TObject* AOwner, const AnsiString& Caption, TStringList& Items,
                               int32_t& ItemID, bool& IsModified) {
  auto* owner = dynamic_cast<TComponent*>(AOwner);
  // An owner that is no component, or null, is replaced by the application object.
  std::unique_ptr<TFormDBReferenceList> dialog(CreateForm<TFormDBReferenceList>(owner ? owner : Application));
  dialog->SetCaption(Caption);
  dialog->LoadItems(Items);
  dialog->SelectID(ItemID);
  if (dialog->ShowModal() != mrOk) {
    IsModified = false;
    return false;
  }
  // A change the caller had already flagged is kept, and it alone is enough to have the items
  // rewritten below. Cancel, in contrast, resets the flag.
  IsModified = IsModified || dialog->IsModified();
  int32_t chosen = 0;
  // ItemID keeps its old value when nothing is selected, for example after the last reference was
  // deleted.
  if (dialog->SelectedID(chosen)) ItemID = chosen;
  if (IsModified) dialog->StoreItems(Items);
  return true;
}
