// The structure window's popup menu: its items, which of them are offered when it opens, and the
// commands behind them that are not file, clipboard or print operations.
#include <algorithm>
#include <memory>

#include "core/websearch.h"
#include "drawing/generatecoordinates.h"
#include "editor/printservices.h"
#include "editor/ui/sinfo.h"
#include "editor/ui/structw.h"
#include "formats/inchiintf.h"
#include "formats/inchikey.h"
#include "formats/inchistructure.h"
#include "formats/smiles/smilesparser.h"
#include "platform/gui/desktopopener.h"
#include "platform/gui/inputquery.h"
#include "platform/gui/menus.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/guihooks.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

namespace {

// The nineteen tagged items: captions from entry 2000 + tag, hints from 2030 + tag.
constexpr int32_t SPopupCaption = 2000;
constexpr int32_t SPopupHint = 2030;
// These entries lie directly after the tagged captions, 2001 to 2019, and below the hints, 2031 to
// 2049. A twentieth tagged item would take entry 2020 as its caption.
constexpr int32_t SParseSmiles = 2020;
constexpr int32_t SUpdateStructure = 2021;
constexpr int32_t SSmilesInChIString = 2022;
constexpr int32_t SCanNotParse = 2023;

// The tags are positions in the string table's run of nineteen, so they can't be renumbered
// freely. Tags without a name here still get an item, and PopupClick ignores them.
enum TPopupTag : int32_t {
  tagLoad = 1,
  tagSave = 2,
  tagRegisterFormat = 3,
  tagEdit = 5,
  tagRefresh = 6,
  tagEditSeparator = 7,
  tagCopy = 8,
  tagPaste = 9,
  tagRedraw = 11,
  tagCleanBonds = 12,
  tagStereo = 13,
  tagOptions = 15,
  tagInfo = 16,
  tagCheckSyntax = 17,
  tagPrint = 19
};

// The InChI items' tags.
enum TInChITag : int32_t { tagInChI = 1, tagInChIKey = 2, tagWebSearch = 3 };

// The items the state rules look at lie among the first twenty.
constexpr int32_t StandardItemCount = 20;

// The limit of twenty matters: the InChI items behind the standard ones reuse tags 1 to 3, and a
// search through the whole menu could confuse them with load, save and register. Gives nullptr
// when no item has the tag.
TMenuItem* ItemByTag(const TMenuItem* Root, int32_t Tag) {
  for (int32_t i = 0; i < std::min(Root->Count(), StandardItemCount); i++)
    if (Root->Items(i)->Tag() == Tag) return Root->Items(i);
  return nullptr;
}

// The first item from position From whose upper-cased caption is Caption.
TMenuItem* ItemByCaption(const TMenuItem* Root, int32_t From, const char* Caption) {
  // Unlike ItemByTag this runs to the end of the menu. Only the item's caption is upper-cased, so
  // Caption must be passed in upper case, with its ampersand.
  for (int32_t i = From; i < Root->Count(); i++)
    if (AnsiUpperCase(Root->Items(i)->Caption()) == Caption) return Root->Items(i);
  return nullptr;
}

// Null is accepted here and in DisableItem, so the result of a search can be passed on unchecked.
void HideItem(TMenuItem* Item) {
  if (Item) Item->SetVisible(false);
}

void DisableItem(TMenuItem* Item) {
  if (Item) Item->SetEnabled(false);
}

// The new item belongs to Owner, which frees it, so callers keep no pointer. Separators pass "-"
// as the caption and an empty handler.
TMenuItem* NewPopupItem(TComponent* Owner, const AnsiString& Caption, int32_t Tag, const AnsiString& Hint,
                        TNotifyEvent OnClick) {
  auto* item = new TMenuItem(Owner);
  item->SetCaption(Caption);
  item->SetTag(Tag);
  item->SetHint(Hint);
  item->OnClick = std::move(OnClick);
  return item;
}

}  // namespace

// Builds the menu once; which items are visible and enabled is decided anew by PreparePopupMenu at
// each opening.
void TStructureWindow::CreatePopupMenu() {
  auto* menu = new TPopupMenu(this);
  TMenuItem* root = menu->Items();
  for (int32_t tag = 1; tag <= 19; tag++)
    root->Add(NewPopupItem(menu, GetResString(SPopupCaption + tag), tag, GetResString(SPopupHint + tag),
                           [this](TObject* Sender) { PopupClick(Sender); }));
  // The SMILES item goes directly behind paste, and PreparePopupMenu finds it again by that
  // position, since its tag is 0. With paste at index 8 it lands at 9 and the later items move up
  // by one. The loop stops at once because the insertion has changed the list.
  for (int32_t i = 0; i < root->Count(); i++) {
    if (AnsiUpperCase(root->Items(i)->Caption()) != "P&ASTE") continue;
    root->Insert(i + 1, NewPopupItem(menu, GetResString(SParseSmiles), 0, "",
                                     [this](TObject* Sender) { ParseSmilesClick(Sender); }));
    break;
  }
  // The library is asked only here, so the InChI items are present or absent for the life of the
  // menu. Their tags overlap those of the standard items, which works because they have a handler
  // of their own.
  if (InChILibraryLoaded()) {
    auto inchi = [this](TObject* Sender) { getInChI(Sender); };
    root->Add(NewPopupItem(menu, "-", 0, "", {}));
    root->Add(NewPopupItem(menu, "Search in the Internet", tagWebSearch, "", inchi));
    root->Add(NewPopupItem(menu, "-", 0, "", {}));
    root->Add(NewPopupItem(menu, "InChI...", tagInChI, "", inchi));
    root->Add(NewPopupItem(menu, "InChI key...", tagInChIKey, "", inchi));
  }
  menu->OnPopup = [this](TObject*) { PreparePopupMenu(); };
  SetPopupMenu(menu);
}

// Starts by showing and enabling the standard items, because the rules below only hide and
// disable; without the reset, a state from an earlier opening would stick.
void TStructureWindow::PreparePopupMenu() {
  const TMenuItem* root = PopupMenu()->Items();
  for (int32_t i = 0; i < std::min(root->Count(), StandardItemCount); i++) {
    root->Items(i)->SetVisible(true);
    root->Items(i)->SetEnabled(true);
  }
  TMenuItem* paste = ItemByCaption(root, 8, "P&ASTE");
  // Found as the neighbour of paste, so nothing may be inserted between the two. It is null when
  // paste is missing or is the last item.
  TMenuItem* parse =
      paste && paste->MenuIndex() + 1 < root->Count() ? root->Items(paste->MenuIndex() + 1) : nullptr;
  TMenuItem* edit = ItemByTag(root, tagEdit);
  TMenuItem* refresh = ItemByTag(root, tagRefresh);
  // In a window that is not editable, the items that would replace the structure or start an edit
  // disappear instead of being greyed.
  if (!FEditEnable) {
    for (TMenuItem* item :
         {ItemByTag(root, tagLoad), edit, refresh, ItemByTag(root, tagEditSeparator), paste, parse})
      HideItem(item);
  }
  uint32_t format = 0;
  if (!HasValidClipboardData(format, nullptr)) DisableItem(paste);
  TMenuItem* print = ItemByTag(root, tagPrint);
  if (FMolecule->FAtom->NAtoms() == 0) {
    // Without atoms there is nothing to save, copy or print. The search for copy starts at index
    // 7, where tag 8 stands.
    for (TMenuItem* item : {ItemByTag(root, tagSave), ItemByCaption(root, 7, "&COPY"), print})
      DisableItem(item);
  }
  TPrinterFacts printer;
  if (!CurrentPrinterFacts(printer)) DisableItem(print);
  if (edit && !OnEdit) HideItem(edit);
  // Refresh is hidden at every opening, so the separator below stays visible only together with
  // the edit item.
  HideItem(refresh);
  if ((!edit || !edit->Visible()) && (!refresh || !refresh->Visible()))
    HideItem(ItemByTag(root, tagEditSeparator));
}

// Dispatches by tag alone, so captions can be translated without touching it. A sender that is no
// component, or a tag without a case, does nothing.
void TStructureWindow::PopupClick(TObject* Sender) {
  const auto* item = dynamic_cast<const TComponent*>(Sender);
  if (item == nullptr) return;
  switch (item->Tag()) {
    case tagLoad:
      LoadStructure("", 0);
      break;
    case tagSave:
      // An unset ExportAccess permits the export; a set one is asked at each click and can refuse
      // it. Copying follows the same rule, as it also takes the structure out of the program.
      if (!ExportAccess || ExportAccess()) SaveStructure("", "");
      break;
    case tagRegisterFormat:
      RegistrateFormat();
      break;
    case tagEdit:
      if (OnEdit) OnEdit(this);
      break;
    case tagCopy:
      if (!ExportAccess || ExportAccess()) CopyClipboard();
      break;
    case tagPaste:
      // The two paste commands differ by whether a structure is already present: an empty window
      // takes the clipboard through PasteClipboard.
      if (FMolecule->FAtom->NAtoms() > 0)
        PasteClipboardWindow();
      else
        PasteClipboard();
      break;
    case tagRedraw:
      GenerateCoordinates(*FMolecule);
      // Set before Invalidate, so that the repaint already finds the flag; the two cases below do
      // the same.
      FFirstRun = true;
      Invalidate();
      break;
    case tagCleanBonds:
      FMolecule->RedrawBonds();
      FFirstRun = true;
      Invalidate();
      break;
    case tagStereo:
      FMolecule->CalculateStereo();
      FFirstRun = true;
      Invalidate();
      break;
    case tagOptions:
      ChangeOptions("");
      break;
    case tagInfo: {
      auto info = std::make_unique<TStrInfo>(this);
      info->SetMolecule(FMolecule.get());
      info->ShowModal();
      break;
    }
    case tagCheckSyntax:
      CheckSyntax();
      break;
    case tagPrint:
      PrintStructure("", "", true, 0);
      break;
    default:
      break;
  }
}

// The text is tried as InChI first and then as SMILES, both into a local molecule. The window's
// own structure is replaced only once atoms have been read, so cancelled or unreadable input
// leaves it as it was.
void TStructureWindow::ParseSmilesClick(TObject*) {
  AnsiString text;
  if (!InputQuery(GetResString(SUpdateStructure), GetResString(SSmilesInChIString), text)) return;
  TBusyCursor busy;
  TSimpleMolecule parsed;
  // A check result of 0 means the text is an InChI. The conversion's error text is not shown: if
  // no atoms come out, the SMILES attempt follows.
  if (!text.empty() && InChILibraryLoaded() && InChI_CheckINCHI(text.c_str(), 0) == 0) {
    AnsiString error;
    StructureFromInChI(text, parsed, error);
  }
  if (parsed.FAtom->NAtoms() == 0) {
    try {
      SmilesToMolecule(text, parsed, true);
    } catch (const Exception&) {
      // A text that is neither is reported below.
    }
  }
  if (parsed.FAtom->NAtoms() == 0) {
    MessageDlg(Format(GetResString(SCanNotParse), text), mtWarning, {mbOK});
    return;
  }
  FMolecule->MoleculeCopy(&parsed);
  TEditedMolecule work;
  work.CalculateAllIndeces(*FMolecule);
  RescaleStructure();
  Invalidate();
  // A typed structure is the user's edit, as a pasted or loaded one: its owner keeps it.
  SetIsModified(true);
}

void TStructureWindow::getInChI(TObject* Sender) {
  // Checked before the sender's tag, so the exception comes for whichever InChI item was clicked.
  if (FMolecule->FAtom->NAtoms() == 0) throw EInOutError("Compound absent");
  const auto* item = dynamic_cast<const TComponent*>(Sender);
  switch (item ? item->Tag() : 0) {
    case tagInChI: {
      // The input box only serves to show the text for copying; its result is ignored and changes
      // typed into it are lost with the local variable. The key below is shown the same way.
      AnsiString inchi = GetStructureInChI(*FMolecule, InChIAtomLimit, false);
      InputQuery("InChI", "Value", inchi);
      break;
    }
    case tagInChIKey: {
      AnsiString key = GetStructureKey(*FMolecule, InChIAtomLimit, false);
      InputQuery("InChI key", "", key);
      break;
    }
    case tagWebSearch: {
      // The quotation marks are encoded together with the key, so the search engine receives it as
      // one phrase. The query format takes the phrase twice.
      const AnsiString quoted =
          PercentEncode("\"" + GetStructureKey(*FMolecule, InChIAtomLimit, false) + "\"");
      OpenURL(WebSearchAddress() + Format(WebSearchQuery, quoted, quoted));
      break;
    }
    default:
      break;
  }
}
