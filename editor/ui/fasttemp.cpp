/*
 * Lets the user browse, rekey, delete and add entries of a template index that it changes in
 * place, handing the store's file name to the calls that read or change an entry. FLastRecord ties
 * the hot-key control to the entry shown: a changed shortcut is written back when another entry is
 * shown or the form is destroyed. Adding and deleting both set it to -1 first, so that the
 * control's key is not written to the wrong entry, and then show a record afresh.
 */
#include "editor/ui/fasttemp.h"

#include <algorithm>

#include "platform/gui/sysmetrics.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr int32_t SDataNotInitialized = 2592;
constexpr int32_t SShortcutUsed = 2593;
constexpr int32_t SCanNotSave = 2594;
constexpr int32_t SRemoveRecord = 2595;

// Where the structure windows start, below the row of controls.
constexpr int32_t WindowsTop = 52;

}  // namespace

TFormFastTemplates::TFormFastTemplates(TComponent* AOwner, TVirtArray* AFastTemplates, TSimpleMolecule* AMol,
                                       const AnsiString& FileName)
    : TForm(AOwner), FFastTemplates(AFastTemplates), FFileName(FileName) {
  // Checked before any control is made, since Count works on the index. As the constructor throws,
  // the destructor with its StoreChangedKey does not run.
  if (!AFastTemplates) throw TNotInitialized(GetResString(SDataNotInitialized));
  SetCaption("Templates database");
  SetBorderIcons(biSystemMenu | biMaximize);
  SetPosition(poScreenCenter);
  SetClientWidth(491);
  SetClientHeight(275);

  Label1 = new TLabel(this);
  Label1->SetParent(this);
  Label1->SetCaption("&Record");
  Label1->SetBounds(8, 6, 38, 13);
  rsRecordNo = new TSpinEdit(this);
  rsRecordNo->SetParent(this);
  rsRecordNo->SetBounds(8, 22, 57, 22);
  rsRecordNo->SetMinValue(1);
  rsRecordNo->SetMaxValue(1);
  rsRecordNo->SetIncrement(1);
  rsRecordNo->SetValue(1);
  rsRecordNo->SetEnabled(false);
  Label1->SetFocusControl(rsRecordNo);
  Label2 = new TLabel(this);
  Label2->SetParent(this);
  Label2->SetCaption("&Accelerator");
  Label2->SetBounds(72, 6, 58, 13);
  HotKey1 = new THotKey(this);
  HotKey1->SetParent(this);
  HotKey1->SetBounds(72, 22, 97, 22);
  Label2->SetFocusControl(HotKey1);
  BitDelete = new TBitBtn(this);
  BitDelete->SetParent(this);
  BitDelete->SetCaption("&Delete");
  BitDelete->SetBounds(176, 20, 65, 25);
  BitDelete->SetEnabled(false);
  StructureWindow2 = new TStructureWindow(this);
  StructureWindow2->SetParent(this);
  StructureWindow2->SetShowPopupMenu(false);
  StructureWindow2->Font()->SetName("Times New Roman");
  StructureWindow2->Font()->SetHeight(-12);
  StructureWindow2->Font()->SetStyle({fsBold});
  StructureWindow2->OnPaint = [this](TObject*, TCanvas* Canvas) { PaintHighlight(Canvas); };
  Bevel1 = new TBevel(this);
  Bevel1->SetParent(this);
  Label3 = new TLabel(this);
  Label3->SetParent(this);
  Label3->SetCaption("Click at atom or a bond to add to database");
  StructureWindow1 = new TStructureWindow(this);
  StructureWindow1->SetParent(this);
  StructureWindow1->SetShowPopupMenu(false);
  StructureWindow1->Font()->SetName("Arial");
  StructureWindow1->Font()->SetHeight(-16);
  StructureWindow1->SetHighlightAtom(true);
  StructureWindow1->SetHighlightBond(true);
  StructureWindow1->OnSelection = [this](TObject*, uint16_t, TShiftState, int32_t, int32_t,
                                         uint16_t SelectedAtom,
                                         uint16_t SelectedBond) { AddStructure(SelectedAtom, SelectedBond); };

  // Room for the delete button's right edge, 176 + 65 = 241, the prompt's own width and 30 pixels
  // of spacing.
  FMinWidth = BitDelete->Left() + BitDelete->Width() + Label3->Width() + 30;
  Constraints().SetMinWidth(FMinWidth);
  Constraints().SetMinHeight(GetSystemMetrics(SM_CYCAPTION) + rsRecordNo->Top() + rsRecordNo->Height() + 120);
  OnResize = [this](TObject*) { LayoutControls(); };
  // Called once by hand because the bevel and both structure windows have no bounds yet, and
  // NarrowToDivider below reads the bevel's position.
  LayoutControls();

  if (AMol) StructureWindow1->ReadMolecule(AMol);
  UpdateControls();
  // Connected only after UpdateControls, so that setting the spin edit's range there does not run
  // the handler. The spin edit already stands at 1, so the first entry is shown by the direct call
  // below.
  rsRecordNo->OnChange = [this](TObject*) { rsRecordNoChange(); };
  BitDelete->OnClick = [this](TObject*) { BitDeleteClick(); };
  if (Count() >= 1) rsRecordNoChange();
  if (!HasStructureToAdd()) NarrowToDivider();
}

TFormFastTemplates::~TFormFastTemplates() {
  StoreChangedKey();
}

void TFormFastTemplates::UpdateControls() {
  const uint32_t n = Count();
  // With an empty index the maximum keeps its former value; the spin edit is then disabled, as it
  // also is with a single entry.
  if (n >= 1) rsRecordNo->SetMaxValue(static_cast<int32_t>(n));
  rsRecordNo->SetEnabled(n >= 2);
  BitDelete->SetEnabled(n >= 1);
  HotKey1->SetEnabled(BitDelete->Enabled() || HasStructureToAdd());
}

void TFormFastTemplates::NarrowToDivider() {
  // The minimum set in the constructor would otherwise stop the form from shrinking to the
  // divider.
  Constraints().SetMinWidth(0);
  SetClientWidth(Bevel1->Left());
}

void TFormFastTemplates::LayoutControls() {
  const int32_t W = ClientWidth(), H = ClientHeight();
  // The divider is at mid-width but never cuts into the delete button. At the initial width of 491
  // both terms give 245: 491 / 2 and 176 + 65 + 4. Narrowed to 245, the second term holds it at
  // 245, so the left side keeps its width and the right side falls outside.
  const int32_t divider = std::max(W / 2, BitDelete->Left() + BitDelete->Width() + 4);
  const int32_t bottom = H - 4;
  Bevel1->SetBounds(divider, 4, 2, std::max(bottom - 4, 0));
  StructureWindow2->SetBounds(4, WindowsTop, std::max(divider - 2 - 4, 0), std::max(bottom - WindowsTop, 0));
  Label3->SetLeft(divider + 8);
  Label3->SetTop(26);
  StructureWindow1->SetBounds(divider + 4, WindowsTop, std::max(W - 8 - (divider + 4), 0),
                              std::max(bottom - WindowsTop, 0));
}

void TFormFastTemplates::rsRecordNoChange() {
  const int32_t n = rsRecordNo->Value();
  StructureWindow2->Clear();
  if (n != FLastRecord && n >= 1 && static_cast<uint32_t>(n) <= Count()) {
    // Has to come before the hot-key control and FLastRecord change, because it reads the old
    // entry's number and the key typed for it.
    StoreChangedKey();
    const TFastTemplate entry = GetFastTemplate(*FFastTemplates, static_cast<uint32_t>(n));
    uint16_t atom = 0, bond = 0;
    ReadFastTemplate(*FFastTemplates, static_cast<uint32_t>(n), *StructureWindow2->Molecule(), atom, bond,
                     FFileName);
    FHighlightAtom = atom;
    FHighlightBond = bond;
    StructureWindow2->RescaleStructure();
    HotKey1->SetHotKey(entry.HotKey);
    FLastRecord = n;
  }
  StructureWindow2->Invalidate();
}

void TFormFastTemplates::StoreChangedKey() {
  // Does nothing when no entry is shown (-1) or when the number lies beyond the end of the index.
  if (FLastRecord < 1 || static_cast<uint32_t>(FLastRecord) > Count()) return;
  const uint16_t key = HotKey1->HotKey();
  // An unchanged key ends here, so the store is written only for a real change.
  if (key == GetFastTemplate(*FFastTemplates, static_cast<uint32_t>(FLastRecord)).HotKey) return;
  // A shortcut another entry has is dropped.
  if (FindFastTemplate(key, FFastTemplates) != 0) return;
  WriteFastTemplateKey(*FFastTemplates, static_cast<uint32_t>(FLastRecord), key, FFileName);
}

void TFormFastTemplates::AddStructure(uint16_t SelectedAtom, uint16_t SelectedBond) {
  const uint16_t key = HotKey1->HotKey();
  // The search covers the whole index, so a shortcut held by the entry shown on the left is
  // refused as well.
  if (FindFastTemplate(key, FFastTemplates) != 0) {
    MessageDlg(Format(GetResString(SShortcutUsed), ShortCutToText(key)), mtError, {mbOK});
    return;
  }
  if (!AppendFastTemplate(*FFastTemplates, key, *StructureWindow1->Molecule(), SelectedAtom, SelectedBond,
                          FFileName)) {
    MessageDlg(GetResString(SCanNotSave), mtError, {mbOK});
    return;
  }
  StructureWindow1->Clear();
  // The hot-key control now holds the new entry's shortcut, so its tie to the entry shown before
  // is cut. The -1 also makes rsRecordNoChange load the record whatever its number.
  FLastRecord = -1;
  // Raises the spin edit's maximum before the new, highest number is set below.
  UpdateControls();
  BitDelete->SetEnabled(true);
  HotKey1->SetEnabled(true);
  NarrowToDivider();
  // Moving the spin value shows the new entry; when it stood there already, show it here.
  rsRecordNo->SetValue(static_cast<int32_t>(Count()));
  // When the first entry goes into an empty index, the spin edit already stands at 1 and need not
  // report a change. FLastRecord is then still -1 and the entry is shown from here.
  if (FLastRecord != static_cast<int32_t>(Count())) rsRecordNoChange();
}

void TFormFastTemplates::BitDeleteClick() {
  int32_t n = rsRecordNo->Value();
  if (Count() == 0 || n < 1 || static_cast<uint32_t>(n) > Count()) return;
  if (MessageDlg(GetResString(SRemoveRecord), mtWarning, {mbYes, mbNo}) != mrYes) return;
  if (!DeleteFastTemplate(*FFastTemplates, static_cast<uint32_t>(n), FFileName)) return;
  // The hot-key control still holds the deleted entry's shortcut. Without this, StoreChangedKey
  // could write it to whichever entry has that number now.
  FLastRecord = -1;
  const uint32_t left = Count();
  if (left > 0) {
    // Deleting entry 5 of 5 moves to 4; deleting 2 of 5 stays at 2.
    n = std::min(n, static_cast<int32_t>(left));
    // The handler is taken off while value and maximum change, so the record is loaded once, by
    // the call at the end. The value goes down before the maximum, which keeps it within range
    // throughout.
    const TNotifyEvent change = std::move(rsRecordNo->OnChange);
    rsRecordNo->OnChange = nullptr;
    rsRecordNo->SetValue(n);
    rsRecordNo->SetMaxValue(static_cast<int32_t>(left));
    rsRecordNo->OnChange = change;
  }
  UpdateControls();
  // With a structure still waiting to be added the form stays open, and rsRecordNoChange just
  // leaves the left window empty.
  if (left == 0 && !HasStructureToAdd()) {
    Close();
    return;
  }
  rsRecordNoChange();
}

void TFormFastTemplates::PaintHighlight(TCanvas* Canvas) {
  const TEditedMolecule& m = *StructureWindow2->Molecule();
  uint16_t marked[2] = {0, 0};
  // Numbers start at 1 and 0 means none; a valid bond wins over an atom and marks both its ends.
  // The upper bounds matter because the window may have been cleared while the highlight numbers
  // kept their values.
  if (FHighlightBond >= 1 && FHighlightBond <= m.FBond->NBonds()) {
    marked[0] = m.FBond->AT(FHighlightBond, 1);
    marked[1] = m.FBond->AT(FHighlightBond, 2);
  } else if (FHighlightAtom >= 1 && FHighlightAtom <= m.FAtom->NAtoms()) {
    marked[0] = FHighlightAtom;
  }
  const int32_t h = m.FontBoxSize();
  const TColor brush = Canvas->Brush()->Color();
  Canvas->Brush()->SetColor(clBlue);
  // Not-xor mixes the blue with what is already drawn: white turns blue and black turns yellow, so
  // the atom's symbol stays readable inside the square.
  Canvas->Pen()->SetMode(pmNotXor);
  for (const uint16_t a : marked) {
    if (a == 0 || a > m.FAtom->NAtoms()) continue;
    const int32_t x = TSimpleMolecule::XRoundForDC(m.FAtom->RX(a));
    const int32_t y = TSimpleMolecule::YRoundForDC(m.FAtom->RY(a));
    // The square is centred on the atom with side 2h: x = 50 and h = 8 span 42 to 58.
    Canvas->Rectangle(x - h, y - h, x + h, y + h);
  }
  Canvas->Pen()->SetMode(pmCopy);
  Canvas->Brush()->SetColor(brush);
}
