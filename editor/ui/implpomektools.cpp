// The editor window's tools that files beside the program bring: a template button for every
// "*.ttp", the additional templates of "TEMPL1.BIN" in the Templates menu and a File-page button
// with a drop-down menu for every palette "*.ctl".
#include <algorithm>

#include "editor/toolfiles.h"
#include "editor/ui/implpomekinternal.h"
#include "editor/ui/shortspeedbutton.h"
#include "editor/ui/structed.h"
#include "platform/gui/bevel.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/menus.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strtable.h"

namespace {

// A string table number, not a size or position: LoadAdditionalTemplates turns it into the file
// name with GetResString.
constexpr int32_t SAdditionalTemplatesFile = 2546;
// One button of 23 pixels plus a gap of 1. MakeCustomButton also uses it as the distance of a
// button's top from the lower edge of its page.
constexpr int32_t CustomButtonStep = 24;
// The additional templates follow "&Groups..." in the Templates menu.
constexpr int32_t AdditionalTemplatesMenuPosition = 5;

// The files of one extension beside the program, by absolute path, in name order.
std::vector<AnsiString> ProgramFiles(const AnsiString& Mask) {
  std::vector<AnsiString> files;
  TSearchRec rec;
  if (FindFirst(ProgramFolder() + Mask, faAnyFile & ~faDirectory, rec) == 0) {
    do files.push_back(ProgramFolder() + rec.Name);
    while (FindNext(rec) == 0);
    FindClose(rec);
  }
  // The order in which a directory search returns files is not defined, so sorting keeps the
  // buttons in the same places from one start to the next.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

// The new buttons take the place of the bevel, which moves right with AddTemplate by one step for
// each button made. With the bevel at 100 and two readable files, the buttons stand at 100 and 124
// and the bevel ends at 148. A file that gives no button moves nothing, so no hole is left.
void TStructureEditorForm::LoadTemplateFiles() {
  FCustomTemplatePosition = BevelTemplates->Left();
  for (const AnsiString& file : ProgramFiles("*.ttp")) {
    if (!AddTemplateFileButton(file)) continue;
    BevelTemplates->SetLeft(BevelTemplates->Left() + CustomButtonStep);
    AddTemplate->SetLeft(AddTemplate->Left() + CustomButtonStep);
  }
  // Until here the position pointed before the bevel. From now on a further custom button goes to
  // the right of the Add button, with a gap of 2.
  FCustomTemplatePosition = AddTemplate->Left() + AddTemplate->Width() + 2;
  FCustomAtomPosition = AddAtom->Left() + AddAtom->Width() + 2;
}

// False means that no button was made and FCustomTemplatePosition has not moved; LoadTemplateFiles
// relies on this to keep the bevel in step.
bool TStructureEditorForm::AddTemplateFileButton(const AnsiString& FileName) {
  if (FileName.empty()) return false;
  TDrawMolecule molecule;
  if (!ReadTemplateButtonMolecule(FileName, molecule)) return false;
  MakeCustomTemplateButton(FileName, molecule);
  return true;
}

// Position is read and then advanced by one step, so consecutive calls with the same variable line
// the buttons up from left to right. OnClick is left for the caller to set.
TShortSpeedButton* TStructureEditorForm::MakeCustomButton(TEditorPage Page, int32_t& Position, intptr_t Tag) {
  TTabSheet* page = Pages[static_cast<size_t>(Page)];
  auto* button = new TShortSpeedButton(this);
  button->SetParent(page);
  const int32_t height = page->ClientHeight();
  // The button sits at the bottom of the page: a client height of 60 gives a top of 36. A page
  // lower than 24, or one that has no height yet, gives 0 rather than a negative top.
  button->SetBounds(Position, height > 0 ? std::max(height - CustomButtonStep, 0) : 0, 23, 23);
  button->SetFlat(false);
  button->SetTag(Tag);
  button->SetShowHint(true);
  button->OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState, int32_t, int32_t) {
    CustomButtonMouseDown(Sender, Button);
  };
  Position += CustomButtonStep;
  return button;
}

// Makes two ways to the same template, a button and an item under Custom1. Both carry the full
// Hint and run CustomTemplateClick.
TShortSpeedButton* TStructureEditorForm::MakeCustomTemplateButton(const AnsiString& Hint,
                                                                  TDrawMolecule& Molecule) {
  TShortSpeedButton* button = MakeCustomButton(pgTemplates, FCustomTemplatePosition, 6);
  button->SetHint(Hint);
  button->Glyph()->Assign(*Molecule.CreateBitmap(20, 20, sb_Minimal));
  button->OnClick = [this](TObject* Sender) { CustomTemplateClick(Sender); };
  auto* item = new TMenuItem(this);
  // The caption is the bare file name from the part of the hint before a '|'. Without a '|', find
  // returns npos and substr keeps the whole hint.
  item->SetCaption(ExtractFileName(Hint.substr(0, Hint.find('|'))));
  item->SetHint(Hint);
  item->OnClick = [this](TObject* Sender) { CustomTemplateClick(Sender); };
  Custom1->Add(item);
  MenuCustomSeparator->SetVisible(true);
  return button;
}

void TStructureEditorForm::LoadAdditionalTemplates() {
  const AnsiString file = ProgramFolder() + GetResString(SAdditionalTemplatesFile);
  if (!FileExists(file)) return;
  std::vector<TNamedMolecule> entries = ReadAdditionalTemplates(file);
  TMenuItem* menu = Popups[pgTemplates]->Items();
  // The smaller value keeps the index valid in a short menu. The index stays the same for all
  // inserts, so each new item pushes the earlier ones down: entries A, B, C appear as C, B, A. The
  // tag, not the place in the menu, tells which entry an item stands for.
  const int32_t at = std::min(AdditionalTemplatesMenuPosition, menu->Count());
  for (size_t i = 0; i < entries.size(); i++) {
    auto* item = new TMenuItem(this);
    item->SetCaption(entries[i].Name);
    item->SetTag(static_cast<intptr_t>(i) + 1);
    item->OnClick = [this](TObject* Sender) { AdditionalTemplateClick(Sender); };
    menu->Insert(at, item);
    // The move comes last because the caption above still needs the entry's name. With
    // FAddTemplates empty at the start, tag 1 belongs to FAddTemplates[0].
    FAddTemplates.push_back(std::move(entries[i]));
  }
}

// Tags link the controls to two lists: a button's tag is an index into fPopupList, an item's tag
// an index into fMolLoad, which runs on through all palettes. If the first palette has three
// entries, the second button has tag 1 and its first item tag 3.
void TStructureEditorForm::LoadPalettes() {
  fPopupList.clear();
  fMolLoad.clear();
  TTabSheet* page = Pages[pgFile];
  // Finds the right edge of the rightmost control already on the page, so the palette buttons
  // start 16 pixels beyond it.
  int32_t x = 0;
  for (int i = 0; i < page->ControlCount(); i++)
    x = std::max(x, page->Controls(i)->Left() + page->Controls(i)->Width());
  x += 16;
  for (const AnsiString& file : ProgramFiles("*.ctl")) {
    auto* button = new TSpeedButton(this);
    button->SetParent(page);
    button->SetBounds(x, 0, 23, 23);
    button->SetHint(ChangeFileExt(ExtractFileName(file), ""));
    button->SetShowHint(true);
    button->OnClick = [this](TObject* Sender) { PaletteClick(Sender); };
    x += button->Width() + 4;
    auto* popup = new TPopupMenu(this);
    button->SetTag(static_cast<intptr_t>(fPopupList.size()));
    fPopupList.push_back(popup);
    // A file that yields no entries still keeps its button, with no picture and an empty menu.
    std::vector<TNamedMolecule> entries = ReadPaletteFile(file);
    for (size_t k = 0; k < entries.size(); k++) {
      // The first structure of the palette serves as the button's picture. It must be drawn before
      // the entry is moved into fMolLoad below.
      if (k == 0) button->Glyph()->Assign(*entries[k].Molecule->CreateBitmap(20, 20, sb_Minimal));
      auto* item = new TMenuItem(this);
      item->SetCaption(entries[k].Name);
      item->SetTag(static_cast<intptr_t>(fMolLoad.size()));
      item->OnClick = [this](TObject* Sender) { PaletteClick(Sender); };
      popup->Items()->Add(item);
      fMolLoad.push_back(std::move(entries[k]));
    }
  }
}

void TStructureEditorForm::PaletteClick(TObject* Sender) {
  const auto* component = dynamic_cast<TComponent*>(Sender);
  if (!component) return;
  // A negative tag becomes a huge unsigned value here, so the upper bound checks below reject it
  // as well.
  const auto index = static_cast<size_t>(component->Tag());
  // Button tags and item tags overlap, both counting from 0, so the sender's type decides which
  // list the index refers to.
  if (auto* button = dynamic_cast<TSpeedButton*>(Sender)) {
    // A palette button drops its menu down under itself.
    if (index >= fPopupList.size()) return;
    const TPoint at = button->ClientToScreen(TPoint{0, button->Height()});
    fPopupList[index]->Popup(at.X, at.Y);
    return;
  }
  // A palette item replaces the drawing by its structure and puts its name on the clipboard.
  if (index >= fMolLoad.size()) return;
  // PushUndo copies the drawing as it is now, so it has to run before the palette structure
  // overwrites it.
  PushUndo();
  StructureWindow1->Molecule()->MoleculeCopy(fMolLoad[index].Molecule.get());
  StructureWindow1->RescaleStructure();
  Clipboard()->SetAsText(fMolLoad[index].Name);
}
