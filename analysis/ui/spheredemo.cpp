/*
 * Shows the fragments of a spherical code set one at a time, with the structure and the statistics
 * of each, and lets the user edit the set's text description. A new number in the spin edit, typed
 * or stepped with the arrow keys, leads to rxFragmentNoChange, which loads the fragment and
 * repaints; StructurePaint then marks the centre atom. ShowSphereDemo runs the dialog and writes
 * the description to the code file after OK. The code set belongs to the caller and has to outlive
 * the dialog.
 */
#include "analysis/ui/spheredemo.h"

#include <algorithm>
#include <cmath>

#include "analysis/spheres.h"
#include "core/undef.h"
#include "editor/ui/structw.h"
#include "platform/gui/application.h"
#include "platform/gui/keys.h"
#include "platform/gui/sysmetrics.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"

namespace {

// The Win32 message number; the constructor posts it when there is nothing to show, and WndProc
// handles it.
constexpr uint32_t WM_CLOSE = 0x0010;

// Value marks a label that shows data, drawn in blue, as opposed to a caption. The form is both
// owner and parent.
TLabel* NewLabel(TForm* Form, const AnsiString& Caption, int32_t Left, int32_t Top, bool Value) {
  auto* label = new TLabel(Form);
  label->SetParent(Form);
  label->SetBounds(Left, Top, 150, 16);
  label->SetCaption(Caption);
  if (Value) label->Font()->SetColor(clBlue);
  return label;
}

// A label of the right-hand column: a fixed box whose text keeps to its right edge.
TLabel* NewColumnLabel(TForm* Form, const AnsiString& Caption, int32_t Top, bool Value) {
  TLabel* label = NewLabel(Form, Caption, 392, Top, Value);
  // Automatic sizing goes off before the width is set; otherwise the box would shrink to its text
  // and the right alignment would have no effect.
  label->SetAutoSize(false);
  label->SetAlignment(taRightJustify);
  label->SetWidth(160);
  return label;
}

// The spin edit's value rounded; 0 when it holds no number.
int32_t FragmentValue(const TRxSpinEdit& Spin) {
  double v = 0;
  // The limit of 1e9 keeps the rounded value within int32_t. "2.6" gives 3, while "abc" and "5e9"
  // give 0, which callers treat as no fragment.
  if (!TryStrToFloat(Spin.Text(), v) || !std::isfinite(v) || std::fabs(v) > 1e9) return 0;
  return static_cast<int32_t>(std::lround(v));
}

// Whether the code file may be written: it exists and is not marked read-only.
bool CodeFileWritable(const AnsiString& FileName) {
  TSearchRec rec;
  // FindFirst returns 0 on success. A missing file counts as not writable, so a description is
  // saved only over an existing code file.
  const bool found = FindFirst(FileName, faAnyFile, rec) == 0;
  const bool writable = found && (rec.Attr & faReadOnly) == 0;
  FindClose(rec);
  return writable;
}

}  // namespace

TFormSphereDemo::TFormSphereDemo(TComponent* AOwner, TSpheresCodes* ACodes) : TForm(AOwner), FCodes(ACodes) {
  SetCaption("Spherical enviroment");
  SetHint("Selected spherical enviroment is shown");
  SetPosition(poScreenCenter);
  SetBorderIcons(biSystemMenu | biMinimize | biMaximize);
  SetKeyPreview(true);
  SetClientWidth(560);
  SetClientHeight(420);
  LabelFragmentNo = NewLabel(this, "&Fragment No", 8, 8, false);
  rxFragmentNo = new TRxSpinEdit(this);
  rxFragmentNo->SetParent(this);
  rxFragmentNo->SetBounds(8, 26, 100, 22);
  rxFragmentNo->SetDecimal(0);
  rxFragmentNo->SetIncrement(1);
  LabelFragmentNo->SetFocusControl(rxFragmentNo);
  LabelDescription = NewLabel(this, "&Text description", 120, 8, false);
  EditDescription = new TEdit(this);
  EditDescription->SetParent(this);
  EditDescription->SetBounds(120, 26, 260, 22);
  LabelDescription->SetFocusControl(EditDescription);
  Structure = new TStructureWindow(this);
  Structure->SetParent(this);
  Structure->SetBounds(8, 56, 372, 320);
  Structure->SetEditEnable(false);
  Structure->SetHint("Structure of selected fragment");
  Structure->SetShowHint(true);
  Structure->Font()->SetName("Times New Roman");
  Structure->Font()->SetHeight(-12);
  Structure->Font()->SetStyle({fsBold});
  LabelCanNotShow = NewLabel(this, "Can not show structure", 40, 180, false);
  LabelCanNotShow->SetWidth(320);
  LabelCanNotShow->Font()->SetHeight(-24);
  LabelCanNotShow->SetVisible(false);
  // Each row pairs a caption with the member that receives its value label. The captions array
  // below must keep the same order and length, because the loop uses one index for both.
  const std::pair<const char*, TLabel**> column[] = {
      {"Max. sphere", &LabelSphereSize},     {"No. of observations", &LabelNoObservations},
      {"Average value", &LabelAverageValue}, {"Minimal value", &LabelMinimalValue},
      {"Maximal value", &LabelMaximalValue}, {"Dispersion", &LabelDispersion},
  };
  TLabel** captions[] = {&LabelSphereCaption,  &LabelObservationsCaption, &LabelAverageCaption,
                         &LabelMinimalCaption, &LabelMaximalCaption,      &LabelDispersionCaption};
  int32_t top = 8;
  for (size_t i = 0; i < std::size(column); ++i) {
    *captions[i] = NewColumnLabel(this, column[i].first, top, false);
    *column[i].second = NewColumnLabel(this, "", top + 16, true);
    // Rows are 40 pixels apart with the value 16 below its caption, so six rows starting at 8
    // leave the flags caption at 248 and its text at 264.
    top += 40;
  }
  LabelFlagsCaption = NewColumnLabel(this, "Flags", top, false);
  StaticFlags = NewColumnLabel(this, "", top + 16, true);
  StaticFlags->SetWordWrap(true);
  StaticFlags->SetHeight(52);
  BitOK = new TBitBtn(this);
  BitOK->SetParent(this);
  BitOK->SetCaption("OK");
  BitOK->SetHint("OK to save new text description");
  BitOK->SetShowHint(true);
  BitOK->SetEnabled(false);
  BitOK->SetBounds(8, 384, 80, 27);
  BitCancel = new TBitBtn(this);
  BitCancel->SetParent(this);
  BitCancel->SetKind(bkCancel);
  BitCancel->SetHint("Cancel changes in text description");
  BitCancel->SetShowHint(true);
  BitCancel->SetBounds(96, 384, 80, 27);
  BitHelp = new TBitBtn(this);
  BitHelp->SetParent(this);
  BitHelp->SetKind(bkHelp);
  BitHelp->SetBounds(184, 384, 80, 27);

  // Fragments are numbered from 1, so a set whose highest index is 0 has nothing to show. The
  // other branch posts a close message, which WndProc turns into a cancelled dialog.
  if (FCodes && FCodes->MaxIndex() >= 1) {
    rxFragmentNo->SetMinValue(1);
    rxFragmentNo->SetMaxValue(FCodes->MaxIndex());
    rxFragmentNo->SetValue(1);
    // Called directly because OnChange is not connected yet; without this call the first fragment
    // would not be loaded.
    rxFragmentNoChange(rxFragmentNo);
    LabelSphereSize->SetCaption(IntToStr(FCodes->MaxSphere()));
    AnsiString flags;
    if (FCodes->isotopeFlag()) flags += "Isotope-sensitive\r\n";
    if (FCodes->TotalChargeFlag()) flags += "Charge-sensitive\r\n";
    flags += Format("No. of centers: %d", static_cast<int32_t>(FCodes->atomCount()));
    StaticFlags->SetCaption(flags);
    EditDescription->SetText(FCodes->textDescription());
    BitOK->SetEnabled(false);
    if (!FCodes->hasStructure()) {
      Structure->SetVisible(false);
      LabelCanNotShow->SetVisible(true);
    }
  } else {
    PostMessage(Handle(), WM_CLOSE);
  }
  // The handlers are connected after the controls are filled, so that putting the stored
  // description into the edit does not count as a change and enable OK.
  rxFragmentNo->OnChange = [this](TObject* s) { rxFragmentNoChange(s); };
  EditDescription->OnChange = [this](TObject* s) { EditDescriptionChange(s); };
  BitOK->OnClick = [this](TObject* s) { BitOKClick(s); };
  Structure->OnPaint = [this](TObject* s, TCanvas* c) { StructurePaint(s, c); };
  OnKeyDown = [this](TObject* s, uint16_t& k, TShiftState sh) { FormKeyDown(s, k, sh); };
  OnResize = [this](TObject* s) { FormResize(s); };
  // Brings the controls into their places before the minimum sizes below are computed from their
  // positions.
  FormResize(this);
  // With the help button ending at 264 and a flags label 160 wide, the minimum width is 440,
  // enough to keep the buttons and the right-hand column apart.
  Constraints().SetMinWidth(BitHelp->Left() + BitHelp->Width() + StaticFlags->Width() + 16);
  Constraints().SetMinHeight(2 * GetSystemMetrics(SM_CYFRAME) + StaticFlags->Top() + StaticFlags->Height() +
                             GetSystemMetrics(SM_CYCAPTION) + 4);
}

void TFormSphereDemo::WndProc(TMessage& Message) {
  if (Message.Msg == WM_CLOSE) {
    // The result is set before closing, so ShowSphereDemo sees a cancel and saves nothing.
    SetModalResult(mrCancel);
    Close();
    return;
  }
  TForm::WndProc(Message);
}

void TFormSphereDemo::rxFragmentNoChange(TObject*) {
  const int32_t k = FragmentValue(*rxFragmentNo);
  // The test for k below 1 has to come before the cast, as a negative number would turn into a
  // huge unsigned one. A number out of range leaves the previous fragment on display.
  if (!FCodes || k < 1 || static_cast<uint32_t>(k) > FCodes->MaxIndex()) return;
  // Fills the molecule owned by the structure window. FStrLabel goes along with it and is the atom
  // number that CentreMark reads at the next paint.
  FCodes->GetFragment(k, *Structure->Molecule(), FStrLabel);
  Structure->RescaleStructure();
  Structure->Invalidate();
  const TValueRecord v = FCodes->GetData(static_cast<uint32_t>(k));
  LabelAverageValue->SetCaption(RealToText(v.Middle));
  LabelMinimalValue->SetCaption(RealToText(v.MinValue));
  LabelMaximalValue->SetCaption(RealToText(v.MaxValue));
  // A single observation has no spread, so a dash stands in place of a number.
  LabelDispersion->SetCaption(v.Nobs <= 1 ? AnsiString("-") : RealToText(v.Disp));
  LabelNoObservations->SetCaption(IntToStr(v.Nobs));
}

void TFormSphereDemo::EditDescriptionChange(TObject*) {
  BitOK->SetEnabled(true);
}

// Only sets the modal result; the description is read from the edit by ShowSphereDemo, while the
// dialog still exists.
void TFormSphereDemo::BitOKClick(TObject*) {
  SetModalResult(mrOk);
}

bool TFormSphereDemo::CentreMark(TRect& Box) const {
  const TEditedMolecule* m = Structure->Molecule();
  // Atom numbers start at 1 and 0 means no centre. The upper check keeps a number that does not
  // fit the current molecule from reading past its atoms.
  if (FStrLabel == 0 || !m || FStrLabel > m->FAtom->NAtoms()) return false;
  const int x = TSimpleMolecule::XRoundForDC(m->FAtom->RX(FStrLabel));
  const int y = TSimpleMolecule::YRoundForDC(m->FAtom->RY(FStrLabel));
  const int b = m->FontBoxSize();
  // The box extends by the font box size plus 2 pixels to each side: for an atom at 100, 50 and a
  // size of 8 it is 90, 40 to 110, 60.
  Box = Rect(x - b - 2, y - b - 2, x + b + 2, y + b + 2);
  return true;
}

void TFormSphereDemo::StructurePaint(TObject*, TCanvas* Canvas) {
  TRect box;
  if (!Canvas || !CentreMark(box)) return;
  const TColor brush = Canvas->Brush()->Color();
  // The mark is drawn over the finished structure. In this pen mode yellow on white stays yellow
  // and black lines turn blue, so the atom label remains readable; a plain copy would cover it.
  // Pen mode and brush colour are set back for later drawing on the same canvas.
  Canvas->Pen()->SetMode(pmNotXor);
  Canvas->Brush()->SetColor(clYellow);
  Canvas->Rectangle(box.Left, box.Top, box.Right, box.Bottom);
  Canvas->Pen()->SetMode(pmCopy);
  Canvas->Brush()->SetColor(brush);
}

void TFormSphereDemo::FormKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_UP && Key != VK_DOWN) return;
  const int32_t k = FragmentValue(*rxFragmentNo);
  // Without a valid number the key is left to the focused control.
  if (k <= 0 || !FCodes) return;
  // Up moves to the higher number and Down to the lower one, stopping at MaxIndex and 1. Setting
  // the value triggers OnChange, which loads the fragment.
  if (Key == VK_UP && static_cast<uint32_t>(k) < FCodes->MaxIndex()) rxFragmentNo->SetValue(k + 1);
  if (Key == VK_DOWN && k >= 2) rxFragmentNo->SetValue(k - 1);
  // The spin edit would step once more on the same key.
  Key = 0;
}

void TFormSphereDemo::FormResize(TObject*) {
  // Lays out from the right edge inwards. At a client width of 560 the 160 pixel labels start at
  // 396, and the description edit, starting at 120, gets a width of 272.
  const int32_t right = ClientWidth() - 4;
  int32_t leftmost = right;
  TLabel* column[] = {LabelSphereCaption,  LabelSphereSize,   LabelObservationsCaption, LabelNoObservations,
                      LabelAverageCaption, LabelAverageValue, LabelMinimalCaption,      LabelMinimalValue,
                      LabelMaximalCaption, LabelMaximalValue, LabelDispersionCaption,   LabelDispersion,
                      LabelFlagsCaption,   StaticFlags};
  for (TLabel* l : column) {
    l->SetLeft(right - l->Width());
    leftmost = std::min(leftmost, l->Left());
  }
  EditDescription->SetWidth(std::max(leftmost - 4 - EditDescription->Left(), 20));
  int32_t highest = ClientHeight();
  for (TBitBtn* b : {BitOK, BitCancel, BitHelp}) {
    b->SetTop(ClientHeight() - 4 - b->Height());
    highest = std::min(highest, b->Top());
  }
  // Takes what remains between the label column and the buttons, so both loops have to run first.
  // The floor of 20 keeps the size positive in a very small window.
  Structure->SetBounds(Structure->Left(), Structure->Top(), std::max(leftmost - 4 - Structure->Left(), 20),
                       std::max(highest - 4 - Structure->Top(), 20));
}

bool ShowSphereDemo(int32_t HelpContext, TSpheresCodes* Codes) {
  (void)HelpContext;  // the help service has no pages for the dialogs yet
  // Declared outside the try block so that the delete at the end also runs after an exception;
  // deleting a null pointer does nothing.
  TFormSphereDemo* dialog = nullptr;
  bool saved = false;
  try {
    dialog = new TFormSphereDemo(Application, Codes);
    if (dialog->ShowModal() == mrOk && Codes) {
      // The description goes into the code set before SaveModified, which writes it to the file.
      // The writability test comes first in the condition, so a read-only file is not touched.
      Codes->SettextDescription(dialog->EditDescription->Text());
      if (CodeFileWritable(Codes->CodeFileName()) && Codes->SaveModified()) {
        // The modified mark is cleared only after a successful write. The function returns true in
        // this case alone; cancel, a failed write and an exception all give false.
        Codes->SetisModified(false);
        saved = true;
      } else {
        MessageDlg(Format("Can not create file: %s", Codes->CodeFileName()), mtError, {mbOK}, 0);
      }
    }
  } catch (const std::exception&) {
    saved = false;
  }
  delete dialog;
  return saved;
}
