/*
 * Connects the list dialogs to the schema code and runs the editing of one list.
 * RegisterListDialogs fills a table of callbacks through which the dialogs are opened.
 * SelectListValue copies the list's content under a shared lock, lets the editor for the list's
 * type work on the copies, and writes them back under an exclusive lock only after OK with a
 * change.
 */
#include "schema/ui/listdialogs.h"

#include <memory>
#include <mutex>
#include <shared_mutex>

#include "platform/gui/application.h"
#include "platform/rtl/files.h"
#include "schema/dbreference.h"
#include "schema/listmaintain.h"
#include "schema/listservices.h"
#include "schema/ui/alllisttools.h"
#include "schema/ui/dbreferencedlg.h"
#include "schema/ui/listeditor.h"
#include "schema/ui/newlist.h"
#include "schema/ui/parentlist.h"
#include "schema/ui/selectlist.h"

namespace {

// A null owner, or one that isn't a component, is replaced by Application.
TComponent* OwnerOf(TObject* owner) {
  auto* component = dynamic_cast<TComponent*>(owner);
  return component ? component : Application;
}

// Null stays null: a list without the array hands null to the editor, and CopyBack skips it
// afterwards.
template <class T>
std::unique_ptr<T> CopyOf(const T* array) {
  if (!array) return nullptr;
  auto copy = std::make_unique<T>(0);
  copy->Assign(*array);
  return copy;
}

template <class T>
void CopyBack(T* array, const std::unique_ptr<T>& copy) {
  if (array && copy) array->Assign(*copy);
}

}  // namespace

bool SelectListValue(TListMain& list, TObject* owner, int32_t& itemID) {
  // The editors work on copies, so that lookups from other threads never see a half-edited list.
  TStringList names;
  std::unique_ptr<TFloatListar> a, b;
  std::unique_ptr<TLongListar> parents;
  TListType type;
  {
    std::shared_lock lock(list.Lock());
    names.Assign(list.Items());
    a = CopyOf(list.AValues());
    b = CopyOf(list.BValues());
    parents = CopyOf(list.ParentValues());
  }
  type = list.ListType();
  AnsiString caption = ExtractFileName(list.FileName());
  // Cuts at the first dot, so "units.dat" gives "units". Without a dot, find returns npos and the
  // whole name stays.
  caption = caption.substr(0, caption.find('.'));

  bool changed = false;
  bool accepted = false;
  switch (type) {
    case ltSimple:
      accepted =
          ExecuteListDialog(OwnerOf(owner), caption, names, nullptr, itemID, changed, nullptr, nullptr);
      break;
    case ltEnumerated:
      // B goes before A, in the order ExecuteListDialog declares them. Both have the same type, so
      // a swap would compile unnoticed.
      accepted =
          ExecuteListDialog(OwnerOf(owner), caption, names, nullptr, itemID, changed, b.get(), a.get());
      break;
    case ltParent:
      accepted = ExecuteParentListDialog(OwnerOf(owner), caption, names, itemID, changed, parents.get());
      break;
    case ltDBReference:
      accepted = ExecuteDBReferenceListDialog(owner, caption, names, itemID, changed);
      break;
    case ltAny:
      break;
  }
  // OK without a change still returns true with the picked itemID, but list and file stay
  // untouched.
  if (!accepted || !changed) return accepted;
  {
    // One exclusive lock spans names and arrays, so a reader holding the shared lock can't meet
    // new names beside old factors or parents.
    std::unique_lock lock(list.Lock());
    list.Items().Assign(names);
    CopyBack(list.AValues(), a);
    CopyBack(list.BValues(), b);
    CopyBack(list.ParentValues(), parents);
  }
  list.SetModified(true);
  list.SaveToFile();
  return true;
}

void RegisterListDialogs() {
  // Starts from the table ListDialogServices returns, so members not set below keep their values.
  TListDialogServices services = ListDialogServices();
  services.CreateNewList = [](TListMaintain& directory, TObject* owner, TListSet types) -> TListMain* {
    std::unique_ptr<TNewList> dialog(CreateForm<TNewList>(OwnerOf(owner), &directory, types));
    return dialog->ShowModal() == mrOk ? dialog->CreatedList() : nullptr;
  };
  services.SelectMissingList = [](TListMaintain& directory, TObject* owner, const AnsiString& fieldName,
                                  int32_t fieldType) -> TListMain* {
    std::unique_ptr<TFormSelectList> dialog(
        CreateForm<TFormSelectList>(OwnerOf(owner), &directory, fieldName, fieldType));
    return dialog->ShowModal() == mrOk ? dialog->SelectedList() : nullptr;
  };
  services.SelectValue = SelectListValue;
  services.ExecuteDBReferenceListDialog = ShowDBReferenceListDialog;
  services.EditAllLists = [](TListMaintain& directory, TObject* owner) {
    std::unique_ptr<TAllListTools> dialog(CreateForm<TAllListTools>(OwnerOf(owner), &directory));
    dialog->ShowModal();
  };
  RegisterListDialogServices(std::move(services));
}
