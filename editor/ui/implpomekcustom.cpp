// The editor window's tools that the user adds: custom template buttons, custom element buttons
// (both removed again with another than the left mouse button) and the speed bar of chosen
// commands.
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "editor/glyphtable.h"
#include "editor/toolfiles.h"
#include "editor/ui/eltable.h"
#include "editor/ui/implpomekinternal.h"
#include "editor/ui/sbsetup.h"
#include "editor/ui/shortspeedbutton.h"
#include "editor/ui/stropendlg.h"
#include "editor/ui/temdlg.h"
#include "molecule/elements.h"
#include "platform/graphics/bitmapresources.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/menus.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

namespace {

// Text that goes behind the bar in a custom button's hint. The part before the bar is data, which
// ShortPart cuts out again.
constexpr int32_t SDeleteCustomControl = 2545;
// Distance by which a deletion moves the buttons to its right, and the page's next free position,
// to the left.
constexpr int32_t CustomButtonStep = 24;
constexpr intptr_t CustomTemplateTag = 6;
constexpr intptr_t CustomAtomTag = 24;

// The part before the first bar: "Na|text" gives "Na". Without a bar, find returns npos and the
// whole hint comes back.
AnsiString ShortPart(const AnsiString& Hint) {
  return Hint.substr(0, Hint.find('|'));
}

// The caption without its first "&".
AnsiString PlainCaption(AnsiString Caption) {
  const size_t amp = Caption.find('&');
  if (amp != AnsiString::npos) Caption.erase(amp, 1);
  return Caption;
}

}  // namespace

// The file is read before a button is made, so a false result leaves the page as it was.
bool TStructureEditorForm::AddCustomTemplate(const AnsiString& FileName) {
  if (FileName.empty()) return false;
  TDrawMolecule molecule;
  if (!ReadCustomTemplateMolecule(FileName, molecule)) return false;
  // The full file name stands first in the hint and is the button's record of its template:
  // CustomTemplateClick opens it from there and CustomTemplateFiles lists it from there. It must
  // stay before the bar.
  MakeCustomTemplateButton(FileName + "|" + GetResString(SDeleteCustomControl), molecule);
  return true;
}

// Numbers outside 1 to 202 are refused before anything is created.
bool TStructureEditorForm::AddCustomAtom(int32_t AtomicNumber) {
  if (AtomicNumber < 1 || AtomicNumber > 202) return false;
  TShortSpeedButton* button = MakeCustomButton(pgAtoms, FCustomAtomPosition, CustomAtomTag);
  const AnsiString symbol = TAtomTableLookups::SymbolOfAtom(AtomicNumber);
  // The symbol is what the button remembers; CustomAtomClick and CustomAtoms turn it back into a
  // number with PositionOfAtom.
  button->SetHint(symbol + "|" + GetResString(SDeleteCustomControl));
  TBitmap glyph;
  glyph.SetSize(20, 20);
  TCanvas* canvas = glyph.Canvas();
  canvas->Brush()->SetColor(clBtnFace);
  canvas->FillRect(TRect{0, 0, 20, 20});
  // Centres the symbol in the 20 by 20 glyph: a text 8 wide and 12 high starts at x = 6, y = 4.
  canvas->TextOut((20 - canvas->TextWidth(symbol)) / 2, (20 - canvas->TextHeight(symbol)) / 2, symbol);
  button->Glyph()->Assign(glyph);
  button->OnClick = [this](TObject* Sender) { CustomAtomClick(Sender); };
  return true;
}

// Asks before deleting a custom button, then closes the gap on its page. The left button returns
// at once and is left to OnClick.
void TStructureEditorForm::CustomButtonMouseDown(TObject* Sender, TMouseButton Button) {
  auto* button = dynamic_cast<TShortSpeedButton*>(Sender);
  if (!button || Button == mbLeft) return;
  KeyboardEnabled = false;
  const TModalResult answer =
      MessageDlg("Really delete custom control: " + ShortPart(button->Hint()), mtConfirmation, {mbYes, mbNo});
  KeyboardEnabled = true;
  if (answer != mrYes) return;
  // Page and position are read now, because the button loses its parent further down.
  TWinControl* page = button->Parent();
  const int32_t left = button->Left();
  // A reference, so the subtraction at the end changes the form's own counter. A page other than
  // the atoms page counts as the templates page.
  int32_t& position = page == Pages[pgAtoms] ? FCustomAtomPosition : FCustomTemplatePosition;
  // The button is inside its own mouse event: it goes once the event has returned (with the window,
  // should that go first).
  button->SetVisible(false);
  // Off the page at once, so neither the loop below nor CustomButtonNames meets a button that is
  // only waiting for its deletion.
  button->SetParent(nullptr);
  QTimer::singleShot(0, Widget(), [button] { delete button; });
  // With buttons at 100, 124 and 148, deleting the one at 124 moves the last to 124, and a next
  // free position of 172 becomes 148. Buttons to the left stay in place.
  for (int i = 0; i < page->ControlCount(); i++)
    if (auto* other = dynamic_cast<TSpeedButton*>(page->Controls(i)); other && other->Left() > left)
      other->SetLeft(other->Left() - CustomButtonStep);
  position -= CustomButtonStep;
}

// The paths come from the hints, so the buttons themselves are the only list of custom templates
// kept here.
std::vector<AnsiString> TStructureEditorForm::CustomTemplateFiles() const {
  return CustomButtonNames(pgTemplates, AddTemplate);
}

std::vector<int32_t> TStructureEditorForm::CustomAtoms() const {
  std::vector<int32_t> atoms;
  for (const AnsiString& symbol : CustomButtonNames(pgAtoms, AddAtom))
    atoms.push_back(TAtomTableLookups::PositionOfAtom(symbol));
  return atoms;
}

// A custom button is told from a built-in one by its place alone: it lies to the right of the
// page's Add button. The names follow the order of the page's controls, not their positions on
// screen.
std::vector<AnsiString> TStructureEditorForm::CustomButtonNames(TEditorPage Page,
                                                                const TControl* AddButton) const {
  std::vector<AnsiString> names;
  const TTabSheet* page = Pages[static_cast<size_t>(Page)];
  for (int i = 0; i < page->ControlCount(); i++)
    if (auto* button = dynamic_cast<TShortSpeedButton*>(page->Controls(i));
        button && button->Left() > AddButton->Left())
      names.push_back(ShortPart(button->Hint()));
  return names;
}

// Replaces the whole bar. A command with neither a tool button nor a menu item that has a bitmap
// gets no button, so the bar can be shorter than Commands.
void TStructureEditorForm::BuildSpeedBar(const std::vector<int32_t>& Commands) {
  for (TShortSpeedButton* button : FSpeedButtons) delete button;
  FSpeedButtons.clear();
  int32_t y = 2;
  for (const int32_t command : Commands) {
    // A tool button of the command, else a menu item of it (hidden ones count).
    TShortSpeedButton* found = nullptr;
    TMenuItem* item = nullptr;
    // The loop ends at the first tool button with the tag. A menu item does not end it, since a
    // tool button found later takes precedence.
    for (int i = 0; i < ComponentCount() && !found; i++) {
      TComponent* c = Components(i);
      if (c->Tag() != command) continue;
      found = dynamic_cast<TShortSpeedButton*>(c);
      if (!item) item = dynamic_cast<TMenuItem*>(c);
    }
    TBitmap glyph;
    AnsiString hint;
    int32_t width = 0;
    int32_t height = 0;
    if (found) {
      const int index = GlyphIndex(command);
      // ClearTabGlyphs empties the table glyphs of tool buttons on hidden pages, so the picture is
      // taken from ImageList1. A button without a table entry keeps its own glyph and is copied
      // directly.
      glyph.Assign(index >= 0 ? *ImageList1[static_cast<size_t>(index)] : *found->Glyph());
      hint = found->Hint();
      width = found->Width();
      height = found->Height();
    } else if (item) {
      QImage image;
      // Checks that the picture exists, for example "M817" for command 817; without it the command
      // is passed over.
      if (!FindBitmapResource("M" + IntToStr(command), image)) continue;
      glyph.LoadFromResourceName("M" + IntToStr(command));
      hint = PlainCaption(item->Caption());
      // A glyph 20 pixels wide gives a button of 23, the size of the tool buttons on the pages.
      width = glyph.Width() + 3;
      height = glyph.Height() + 3;
    } else {
      continue;
    }
    // Owned by the bar and not by the form, so the search through the form's Components above is
    // not meant to find these copies.
    auto* button = new TShortSpeedButton(SpeedBar);
    button->SetParent(SpeedBar);
    button->SetBounds(2, y, width, height);
    button->Glyph()->Assign(glyph);
    button->SetHint(hint);
    button->SetTag(command);
    button->SetFlat(false);
    button->OnClick = [this](TObject* Sender) { CommandClick(Sender); };
    FSpeedButtons.push_back(button);
    // Buttons stand 2 pixels apart: with heights of 23 the tops are 2, 27 and 52.
    y += height + 2;
  }
  SpeedBar->SetVisible(!FSpeedButtons.empty());
}

// Lists the commands that really got a button, in bar order; those BuildSpeedBar passed over are
// missing.
std::vector<int32_t> TStructureEditorForm::SpeedBarCommands() const {
  std::vector<int32_t> commands;
  for (const TShortSpeedButton* button : FSpeedButtons)
    commands.push_back(static_cast<int32_t>(button->Tag()));
  return commands;
}

void TStructureEditorForm::AddTemplateClick(TObject*) {
  TStructureOpenDialog dialog(this);
  dialog.SetFilter(GetResString(2201) + "|*." + GetResString(2202));
  if (dialog.Execute()) AddCustomTemplate(dialog.FileName());
}

void TStructureEditorForm::AddAtomClick(TObject*) {
  const std::unique_ptr<TMTDialog> dialog(CreateForm<TMTDialog>(this));
  dialog->CheckChild->SetVisible(false);
  dialog->ScreenUpdate = [this](TObject* Sender, const AnsiString& First, const AnsiString& Second,
                                const AnsiString& Message, bool Atom, bool Bond, bool Buttons) {
    ShowCommandState(Sender, First, Second, Message, Atom, Bond, Buttons);
  };
  dialog->SetColorType(FPeriodicColor);
  const TModalResult result = ShowDialogModal(dialog.get());
  // The dialog returns a pick as PickedNumberResult plus the atomic number, so carbon is
  // PickedNumberResult + 6. The strict comparison leaves out zero.
  if (result > PickedNumberResult) AddCustomAtom(result - PickedNumberResult);
}

// Serves buttons and menu items alike, as both carry the file path in the first part of their
// hint.
void TStructureEditorForm::CustomTemplateClick(TObject* Sender) {
  AnsiString hint;
  if (const auto* control = dynamic_cast<TControl*>(Sender))
    hint = control->Hint();
  else if (const auto* item = dynamic_cast<TMenuItem*>(Sender))
    hint = item->Hint();
  const AnsiString path = ShortPart(hint);
  TTemplateDialog dialog(this);
  dialog.CheckChild->Hide();
  dialog.SetTitle(path);
  dialog.ScreenUpdate = [this](TObject* S, const AnsiString& First, const AnsiString& Second,
                               const AnsiString& Message, bool Atom, bool Bond,
                               bool Same) { ShowCommandState(S, First, Second, Message, Atom, Bond, Same); };
  // Stays true for a .TTP file, whose fill call gives no result here; another file that cannot be
  // filled ends the method without a dialog.
  bool filled = true;
  if (UpperCase(ExtractFileExt(path)) == ".TTP")
    dialog.FillFromTextNameFile(path);
  else
    filled = dialog.FillFromFile(path, 1);
  if (filled && ShowDialogModal(&dialog) == mrOk) TemplatePicked(dialog);
}

void TStructureEditorForm::AdditionalTemplateClick(TObject* Sender) {
  const auto* item = dynamic_cast<TMenuItem*>(Sender);
  // Tags count from one, so tag 1 means FAddTemplates[0]; a tag outside the list is ignored.
  if (!item || item->Tag() < 1 || static_cast<size_t>(item->Tag()) > FAddTemplates.size()) return;
  TTemplateDialog dialog(this);
  dialog.CheckChild->Hide();
  dialog.SetTitle(item->Caption());
  dialog.FillFromMolecule(FAddTemplates[static_cast<size_t>(item->Tag()) - 1].Molecule.get());
  if (ShowDialogModal(&dialog) == mrOk) TemplatePicked(dialog);
}

// Custom and additional templates both go out as command 601, whatever their source. The molecule
// is the dialog's, so callers keep the dialog alive during this call.
void TStructureEditorForm::TemplatePicked(TTemplateDialog& Dialog) {
  ExecuteCommand(601, GetResString(2508), Dialog.Molecule(), Dialog.SelectedBond(), Dialog.SelectedAtom(),
                 Dialog.Caption());
}

// Arms command 626 directly, without the periodic table dialog that CommandClick would open for
// the same number.
void TStructureEditorForm::CustomAtomClick(TObject* Sender) {
  const auto* button = dynamic_cast<TControl*>(Sender);
  if (!button) return;
  const AnsiString symbol = ShortPart(button->Hint());
  ExecuteCommand(626, GetResString(2507), nullptr, 0,
                 static_cast<uint16_t>(TAtomTableLookups::PositionOfAtom(symbol)), symbol);
}

void TStructureEditorForm::SpeedBarSetup() {
  const std::vector<int32_t> current = SpeedBarCommands();
  TSpeedBarArray list{};
  // The list has a fixed size, so surplus commands are cut off before the copy.
  int32_t count = static_cast<int32_t>(std::min<size_t>(current.size(), list.size()));
  std::copy_n(current.begin(), count, list.begin());
  const std::unique_ptr<TSpeedbarSetup> dialog(CreateForm<TSpeedbarSetup>(this, count, list));
  if (ShowDialogModal(dialog.get()) != mrOk) return;
  FNSpeedButtons = count;
  // The clamp keeps the end of the copied range inside the list, whatever count holds after the
  // dialog.
  BuildSpeedBar(std::vector<int32_t>(list.begin(), list.begin() + std::clamp(count, 0, MaxSpeedBarCommands)));
  UpdateCommandStates();
}
