/*
 * Runs the dialog that shows the lists of a directory with their types and the items of the
 * selected one, and lets the user append, edit, convert and delete lists. Each row of the left box
 * carries its TListMain as the row's object, and the button handlers find the list to work on
 * through the selected row. The directory does the real work; a handler then updates the affected
 * row and calls ListListsClick, which rebuilds the item box and enables the buttons that fit. A
 * handler that changes rows must therefore set the selection before that call. A dialog without a
 * directory closes itself with mrCancel when first shown.
 */
#include "schema/ui/alllisttools.h"

#include "core/ui/formfit.h"
#include "core/undef.h"
#include "platform/gui/application.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "schema/ui/listeditor.h"

namespace {

constexpr int32_t HelpListTools = 85;

// The types that "Convert to" offers, in its order.
constexpr TListType ConvertTypes[] = {ltParent, ltEnumerated, ltSimple};

// The form is both owner and parent of the control, so it frees the control and the pointers kept
// in the dialog need no delete. An empty caption leaves the control's own text alone.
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

TAllListTools::TAllListTools(TComponent* AOwner, TListMaintain* LData) : TForm(AOwner), FListData(LData) {
  SetCaption("Tools for lists");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(560);
  SetClientHeight(322);

  LabelLists = Make<TLabel>(this, 8, 8, 200, 13, "Available lists");
  ListLists = Make<TListBox>(this, 8, 24, 209, 290);
  ListLists->OnClick = [this](TObject* sender) { ListListsClick(sender); };
  LabelContent = Make<TLabel>(this, 225, 8, 200, 13, "Content");
  ListContent = Make<TListBox>(this, 225, 24, 185, 290);

  const int32_t x = 418, w = 134;
  ButtonAppend = Make<TButton>(this, x, 24, w, 25, "&Append");
  ButtonAppend->OnClick = [this](TObject* sender) { ButtonAppendClick(sender); };
  ButtonEdit = Make<TButton>(this, x, 54, w, 25, "&Edit");
  ButtonEdit->OnClick = [this](TObject* sender) { ButtonEditClick(sender); };
  ButtonDelete = Make<TButton>(this, x, 84, w, 25, "Delete");
  ButtonDelete->OnClick = [this](TObject* sender) { ButtonDeleteClick(sender); };
  // The order of these entries must match ConvertTypes, because the chosen index is used directly
  // as an index into that array: "Measure units" is 1 and gives ltEnumerated.
  RadioConvert = Make<TRadioGroup>(this, x, 118, w, 90, "Convert to");
  RadioConvert->Items()->Add("&Hierarchy");
  RadioConvert->Items()->Add("&Measure units");
  RadioConvert->Items()->Add("&Simple");
  RadioConvert->SetItemIndex(0);
  ButtonConvert = Make<TButton>(this, x, 214, w, 25, "Con&vert");
  ButtonConvert->OnClick = [this](TObject* sender) { ButtonConvertClick(sender); };
  BitClose = Make<TBitBtn>(this, x, 258, w, 25);
  BitClose->SetKind(bkClose);
  BitHelp = Make<TBitBtn>(this, x, 289, w, 25);
  BitHelp->SetKind(bkHelp);
  BitHelp->OnClick = [](TObject*) { ShowListHelp(HelpListTools); };

  if (FListData) {
    for (TListMain* list = FListData->ListFirst(); list; list = list->FNextList)
      ListLists->Items().AddObject(EntryText(*list), list);
    if (ListLists->Items().Count() > 0) ListLists->SetItemIndex(0);
  }
  // Called by hand so that the item box and the buttons are right from the start, also when there
  // is no list and so no row to select.
  ListListsClick(ListLists);
  OnShow = [this](TObject* sender) { FormShow(sender); };
}

// The tab separates the two columns of a row. ButtonConvertClick builds the same layout itself, so
// a change here has to be made there too.
AnsiString TAllListTools::EntryText(const TListMain& list) {
  return list.ListName() + "\t" + ListTypeName(list.ListType());
}

// Gives null when no row is selected (index -1) or when the row's object is not a list, so callers
// test one pointer for both.
TListMain* TAllListTools::SelectedList() const {
  const int32_t index = ListLists->ItemIndex();
  if (index < 0) return nullptr;
  return dynamic_cast<TListMain*>(ListLists->Items().Objects(index).Object());
}

void TAllListTools::FormShow(TObject*) {
  FirstShow(Screen->PixelsPerInch());
}

// Works once; later shows return at the first line, so the form is not fitted a second time. The
// resolution comes in as a parameter, which keeps this step independent of the screen.
void TAllListTools::FirstShow(int32_t PixelsPerInch) {
  if (!FFirstRun) return;
  FFirstRun = false;
  // Without a directory there is nothing to show.
  if (!FListData) {
    SetModalResult(mrCancel);
    return;
  }
  FitFormToControls(this, PixelsPerInch);
}

void TAllListTools::ListListsClick(TObject*) {
  TListMain* list = SelectedList();
  ListContent->Items().Clear();
  if (list) {
    TStringList names;
    // Items are numbered from 1. The names are collected first and handed over in one assignment
    // instead of being added to the visible box one at a time.
    for (int32_t i = 1; i <= list->NumberItems(); ++i) names.Add(list->GetContentName(i));
    ListContent->Items().Assign(names);
  }
  // A list of type ltDBReference can be edited and deleted but not converted. Without a selection
  // all four controls are disabled.
  const bool convertible = list && list->ListType() != ltDBReference;
  ButtonDelete->SetEnabled(list != nullptr);
  ButtonEdit->SetEnabled(list != nullptr);
  RadioConvert->SetEnabled(convertible);
  ButtonConvert->SetEnabled(convertible);
}

void TAllListTools::ButtonAppendClick(TObject*) {
  if (!FListData) return;
  TListMain* list = FListData->CreateNewList(this, {ltSimple, ltParent, ltEnumerated});
  // Null means that no list was created, and the box stays unchanged. A new list goes to the last
  // row, hence the selection of Count - 1.
  if (!list) return;
  ListLists->Items().AddObject(EntryText(*list), list);
  ListLists->SetItemIndex(ListLists->Items().Count() - 1);
  ListListsClick(ListLists);
}

void TAllListTools::ButtonEditClick(TObject*) {
  TListMain* list = SelectedList();
  if (!list) return;
  // Starting from the undefined value, no item is passed in as the current one. The ID that comes
  // back is not used; the return value alone decides whether the items are shown anew.
  int32_t id = UndefInteger;
  if (list->SelectValue(this, id)) ListListsClick(ListLists);
}

void TAllListTools::ButtonConvertClick(TObject*) {
  TListMain* list = SelectedList();
  const int32_t choice = RadioConvert->ItemIndex();
  // A radio group without a choice gives -1; the range check keeps such an index out of
  // ConvertTypes.
  if (!list || !FListData || choice < 0 || choice >= static_cast<int32_t>(std::size(ConvertTypes))) return;
  const TListType type = ConvertTypes[choice];
  if (!FListData->ConvertList(list->ListName(), type)) return;
  const int32_t index = ListLists->ItemIndex();
  ListLists->Items().SetStrings(index, list->ListName() + "\t" + ListTypeName(type));
  // Sets the selection again after the row's text was replaced, since the refresh that follows
  // works on the selected row.
  ListLists->SetItemIndex(index);
  ListListsClick(ListLists);
}

void TAllListTools::ButtonDeleteClick(TObject*) {
  TListMain* list = SelectedList();
  if (!list || !FListData) return;
  if (MessageDlg(Format(GetResString(65099), list->FileName()), mtConfirmation, mbYesNo) == mrNo) return;
  // The index is taken before anything is removed. After deleteList the pointer must not be used
  // again, and the row that still carries it goes at once.
  const int32_t index = ListLists->ItemIndex();
  FListData->deleteList(list);
  ListLists->Items().Delete(index);
  const int32_t count = ListLists->Items().Count();
  // The row that moves up takes the selection, or the new last one: deleting index 2 of three rows
  // leaves two, and min(2, 1) selects 1. With no rows left, the refresh clears the items and
  // disables the buttons.
  if (count > 0) ListLists->SetItemIndex(std::min(index, count - 1));
  ListListsClick(ListLists);
}
