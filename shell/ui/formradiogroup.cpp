/*
 * Builds a borderless options panel and rearranges its controls by a state number. The constructor
 * creates everything and leaves it to FormCreate, run through OnCreate, to note where the label
 * was designed to stand; SetState measures from that place, so FormCreate must have run first.
 * DialShow and SetState both set visibility, so the later call decides what is seen.
 */
#include "shell/ui/formradiogroup.h"

#include <QWidget>

#include "platform/rtl/sysutils.h"

TFormRadioGroup::TFormRadioGroup(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("FormRadioGroup");
  SetBorderStyle(bsNone);
  SetBorderIcons(0);
  SetClientWidth(549);
  SetClientHeight(67);

  RadioSelect = new TRadioGroup(this);
  RadioSelect->SetName("RadioSelect");
  RadioSelect->SetParent(this);
  RadioSelect->SetAlign(alClient);
  RadioSelect->SetCaption("RadioSelect");
  RadioSelect->Items()->Add("Item1");
  RadioSelect->Items()->Add("Item2");
  RadioSelect->SetItemIndex(0);

  Label1 = new TLabel(this);
  Label1->SetName("Label1");
  Label1->SetParent(this);
  Label1->SetBounds(272, 0, 123, 13);
  Label1->SetCaption("Max. no. exported records");
  Label1->SetVisible(false);
  // A label stands beneath the windowed controls: the radio group covers it while it fills the
  // panel.
  Label1->SendToBack();
  // Without a filled background the label beneath would show through the group.
  RadioSelect->Widget()->setAutoFillBackground(true);

  ComboNExported = new TComboBox(this);
  ComboNExported->SetName("ComboNExported");
  ComboNExported->SetParent(this);
  ComboNExported->SetBounds(272, 24, 121, 21);
  ComboNExported->Items().Add("<unlimited>");
  ComboNExported->Items().Add("240000 (max ISIS)");
  ComboNExported->SetVisible(false);

  auto check = [this](const char* Name, int32_t Left, int32_t Top, int32_t Width, const AnsiString& Caption) {
    auto* box = new TCheckBox(this);
    box->SetName(Name);
    box->SetParent(this);
    box->SetBounds(Left, Top, Width, 17);
    box->SetCaption(Caption);
    box->SetVisible(false);
    return box;
  };
  CheckJCAMPHeader =
      check("CheckJCAMPHeader", 8, 24, 385, "Create separate LINK block for each record in database");
  CheckJCAMPHeader->SetChecked(true);
  CheckAddHydrogens = check("CheckAddHydrogens", 408, 16, 129, "Add default hydrogens");
  CheckAddID = check("CheckAddID", 408, 40, 129, "Add ID Number in tttle");

  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
}

// The label's place, 272, is noted before SetState can move the label to 16; reading it later
// could return the moved value.
void TFormRadioGroup::FormCreate(TObject*) {
  ComboNExported->SetItemIndex(0);
  FLabelLeft = Label1->Left();
}

void TFormRadioGroup::DialShow() {
  Show();
  for (int32_t i = 0; i < ControlCount(); ++i)
    if (Controls(i) != ComboNExported && Controls(i) != CheckJCAMPHeader) Controls(i)->Show();
}

void TFormRadioGroup::SetState(int32_t StateNo) {
  // Everything is hidden first and the one switch shown again. The early return leaves the group's
  // alignment and width as the last other state set them.
  if (StateNo == 10) {
    for (int32_t i = 0; i < ControlCount(); ++i) Controls(i)->Hide();
    CheckJCAMPHeader->Show();
    return;
  }
  RadioSelect->SetVisible(StateNo == 0 || StateNo == 2);
  // Drops a third item, so a caller that wants one in these states has to add it after this call.
  if (RadioSelect->Visible() && RadioSelect->Items()->Count() == 3) RadioSelect->Items()->Delete(2);
  Label1->SetVisible(StateNo == 1 || StateNo == 2);
  ComboNExported->SetVisible(Label1->Visible());
  if (Label1->Visible()) {
    // The alignment goes first, because a client-aligned control gets its size from its parent.
    // With the group at 0 the width becomes 272 - 0 - 8 = 264, a gap of 8 before the label.
    RadioSelect->SetAlign(alNone);
    RadioSelect->SetWidth(FLabelLeft - RadioSelect->Left() - 8);
    // In state 1 the group is hidden, so the label and its box move to the left edge.
    Label1->SetLeft(RadioSelect->Visible() ? FLabelLeft : 16);
    ComboNExported->SetLeft(Label1->Left());
  } else {
    RadioSelect->SetAlign(alClient);
  }
}

int32_t TFormRadioGroup::GetNRecords() const {
  const AnsiString text = ComboNExported->Text();
  // Compared as text first, since the item holds more than a number and would fail the conversion
  // below. "<unlimited>", "0" and "-5" end as UnlimitedRecords, "500" as 500.
  if (text == ComboNExported->Items().Strings(1)) return 240000;
  int32_t value = 0;
  if (!TryStrToInt(text, value) || value < 1) return UnlimitedRecords;
  return value;
}
