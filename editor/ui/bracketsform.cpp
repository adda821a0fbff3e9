/*
 * Keeps the controls, the remembered label values and the current bracket in step. User changes
 * pass through ComboBracketTypeChange or EditSRUChange, or go straight to Apply, which writes the
 * bracket and calls the handler. SetCurrentBracket first loads the bracket into the controls and
 * then takes the same path, so it also ends in Apply. One edit serves as order, repeat count or
 * SRU label, depending on the type.
 */
#include "editor/ui/bracketsform.h"

#include "platform/rtl/ansi.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"

namespace {

const AnsiString NoneText = "<none>";
constexpr int32_t MaxGroupNo = 65535;

TLabel* MakeLabel(TForm* form, const AnsiString& caption, int32_t left, int32_t top) {
  auto* label = new TLabel(form);
  label->SetParent(form);
  label->SetCaption(caption);
  label->SetBounds(left, top, 177, 13);
  return label;
}

TComboBox* MakeList(TForm* form, int32_t left, int32_t top) {
  auto* combo = new TComboBox(form);
  combo->SetParent(form);
  combo->SetStyle(csDropDownList);
  combo->SetBounds(left, top, 177, 21);
  return combo;
}

// A decimal integer from low to high.
bool IntegerIn(const AnsiString& text, int32_t low, int32_t high, int32_t& value) {
  return TryStrToInt(text, value) && value >= low && value <= high;
}

bool IsLatinLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

void RefuseRange(int32_t low, int32_t high) {
  MessageDlg(Format("Illegal value. Legal values are %d..%d", low, high), mtError, {mbOK});
}

}  // namespace

TFormBracketsSetting::TFormBracketsSetting(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Brackets settings");
  SetBorderStyle(bsToolWindow);
  SetBorderIcons(biSystemMenu);
  SetFormStyle(fsStayOnTop);
  SetClientWidth(378);
  SetClientHeight(91);

  Label1 = MakeLabel(this, "Bracket t&ype", 8, 4);
  ComboBracketType = MakeList(this, 8, 20);
  LabelRepeat = MakeLabel(this, "&Polymer-repeat pattern:", 193, 4);
  ComboPolymer = MakeList(this, 193, 20);
  LabelSRU = MakeLabel(this, "SRU label:", 8, 48);
  EditSRU = new TEdit(this);
  EditSRU->SetParent(this);
  EditSRU->SetBounds(8, 64, 80, 21);
  EditSRU->SetText("n");
  CheckAddAtom = new TCheckBox(this);
  CheckAddAtom->SetParent(this);
  CheckAddAtom->SetCaption("Automaticall add * atom for polymers ");
  CheckAddAtom->SetBounds(100, 66, 270, 17);
  CheckAddAtom->SetChecked(true);

  // Types are added in order from 1, so type t sits at index t - 1; SelectedType relies on this.
  for (int32_t t = 1; t <= SRUType; ++t)
    ComboBracketType->Items().Add(TBracketArray::GetBracketDescription(t) + " (" +
                                  TBracketArray::GetBracketAbbreviation(t) + ")");
  for (const char* pattern : {"head-to-tail", "head-to-head (hh)", "either/unknown (eu)"})
    ComboPolymer->Items().Add(pattern);
  ComboPolymer->SetItemIndex(0);
  ComboBracketType->SetItemIndex(SRUType - 1);

  // The handlers are attached after the initial values are set, so filling the controls above
  // cannot reach Apply.
  ComboBracketType->OnChange = [this](TObject*) {
    if (!FFilling) ComboBracketTypeChange();
  };
  ComboPolymer->OnChange = [this](TObject*) {
    if (!FFilling) Apply();
  };
  EditSRU->OnChange = [this](TObject*) {
    if (!FFilling) EditSRUChange();
  };
}

void TFormBracketsSetting::SetBracketArray(TBracketArray* ABracketArray, TNotifyEvent AOnBracketChanged) {
  FBracketArray = ABracketArray;
  FOnBracketChanged = std::move(AOnBracketChanged);
}

bool TFormBracketsSetting::HasCurrentBracket() const {
  // Bracket numbers start at 1: with a MaxIndex of 3, only 1 to 3 count as current. The null test
  // must come first.
  return FBracketArray != nullptr && FCurrentBracket >= 1 &&
         static_cast<uint32_t>(FCurrentBracket) <= FBracketArray->MaxIndex();
}

void TFormBracketsSetting::SafeChangeAndFill(int32_t BracketNo) {
  // Unlike SetCurrentBracket, this does not read the bracket, whose own settings are overwritten
  // by those in the controls.
  FCurrentBracket = BracketNo;
  Apply();
}

void TFormBracketsSetting::ComboBracketTypeChange() {
  const int32_t t = SelectedType();
  const bool polymer = TBracketArray::GetBracketIsPolymer(t);
  LabelRepeat->SetEnabled(polymer);
  ComboPolymer->SetEnabled(polymer);
  CheckAddAtom->SetEnabled(polymer);
  LabelSRU->SetEnabled(true);
  EditSRU->SetEnabled(true);
  // Without the flag, setting the text would run EditSRUChange in the middle of the switch. The
  // text comes from the value remembered for the new type, so switching back to a type restores
  // its last accepted value.
  FFilling = true;
  if (t == ComponentType) {
    EditSRU->SetText(FComponentNo == 0 ? NoneText : IntToStr(FComponentNo));
    LabelSRU->SetCaption("Order:");
  } else if (t == MultiplyGroupType) {
    EditSRU->SetText(IntToStr(FRepeatCount));
    LabelSRU->SetCaption("Repeat count:");
  } else if (t == SRUType) {
    EditSRU->SetText(AnsiString(1, FSRU));
    LabelSRU->SetCaption("SRU label:");
  } else {
    LabelSRU->SetEnabled(false);
    EditSRU->SetEnabled(false);
  }
  FFilling = false;
  Apply();
}

void TFormBracketsSetting::Apply() {
  // Without a current bracket nothing is written, but the handler is still called.
  if (HasCurrentBracket()) {
    const auto b = static_cast<uint32_t>(FCurrentBracket);
    const int32_t t = SelectedType();
    FBracketArray->SetBT(b, static_cast<uint8_t>(t));
    // The pattern is stored from 1 while the list counts from 0, so head-to-tail is stored as 1.
    FBracketArray->SetUT(b, static_cast<uint8_t>(ComboPolymer->ItemIndex() + 1));
    FBracketArray->SetGroupNo(b, 0);
    const AnsiString text = EditSRU->Text();
    int32_t n = 0;
    // The group number holds the number itself for two types but the character code for an SRU:
    // "n" is stored as 110.
    if ((t == ComponentType || t == MultiplyGroupType) && IntegerIn(text, 0, MaxGroupNo, n))
      FBracketArray->SetGroupNo(b, static_cast<uint16_t>(n));
    else if (t == SRUType && !text.empty())
      FBracketArray->SetGroupNo(b, static_cast<uint8_t>(text[0]));
  }
  if (FOnBracketChanged) FOnBracketChanged(this);
}

bool TFormBracketsSetting::CheckEditValue() {
  const AnsiString text = EditSRU->Text();
  int32_t n = 0;
  switch (SelectedType()) {
    case ComponentType:
      // The word shown for order 0 is accepted back in any letter case.
      if (AnsiCompareText(text, NoneText) == 0) {
        FComponentNo = 0;
        return true;
      }
      if (!IntegerIn(text, 0, MaxGroupNo, n)) {
        RefuseRange(0, MaxGroupNo);
        return false;
      }
      FComponentNo = n;
      return true;
    case MultiplyGroupType:
      // A group is repeated at least twice; the message names the same range as the check.
      if (!IntegerIn(text, 2, MaxGroupNo, n)) {
        RefuseRange(2, MaxGroupNo);
        return false;
      }
      FRepeatCount = n;
      return true;
    case SRUType:
      // Empty text passes, so the edit can be cleared before a new letter is typed. FSRU keeps the
      // old letter, while Apply leaves the group number at 0.
      if (text.empty()) return true;
      if (text.size() != 1 || !IsLatinLetter(text[0])) {
        MessageDlg("Bad label. Legal values are signle letter a..z or A..Z", mtError, {mbOK});
        return false;
      }
      FSRU = text[0];
      return true;
    default:
      return true;
  }
}

void TFormBracketsSetting::EditSRUChange() {
  // A refused value leaves the bracket as it was, and the handler is not called.
  if (CheckEditValue()) Apply();
}

void TFormBracketsSetting::SetCurrentBracket(int32_t value) {
  FCurrentBracket = value;
  // An invalid number is kept as current but leaves the controls unchanged.
  if (!HasCurrentBracket()) return;
  const auto b = static_cast<uint32_t>(value);
  const int32_t t = FBracketArray->BT(b);
  FFilling = true;
  ComboBracketType->SetItemIndex(t - 1);
  ComboPolymer->SetItemIndex(FBracketArray->UT(b) - 1);
  FFilling = false;
  // The remembered value must be loaded before the call below, which fills the edit from it and
  // writes it back; otherwise this bracket would receive the previous one's label.
  if (t == ComponentType) FComponentNo = FBracketArray->GroupNo(b);
  if (t == MultiplyGroupType) FRepeatCount = FBracketArray->GroupNo(b);
  if (t == SRUType) FSRU = static_cast<char>(FBracketArray->GroupNo(b));
  ComboBracketTypeChange();
}
