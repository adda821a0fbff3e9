/*
 * Runs the find and replace dialog and converts what was typed to the type of the selected fields.
 * FillList must come after FormCreate, which makes the presence list; it loads the fields and
 * disables both confirming buttons. Each change of a text or of the selection then goes through
 * ComboFindChange, which aligns the selected types, checks the texts and enables buttons and
 * options to suit. BitOKClick stores the texts and closes the dialog, while SearchData and
 * ReplaceData convert the current box contents when called.
 */
#include "recordsets/ui/querystring.h"

#include <optional>

#include "core/ui/formfit.h"
#include "core/undef.h"
#include "platform/gui/application.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "recordsets/ui/fielddialogstrings.h"
#include "recordsets/ui/fieldkinds.h"
#include "recordsets/ui/placecontrol.h"

namespace {

// A non-empty beginning of TRUE (true) or of FALSE (false) in capitals; nothing otherwise.
std::optional<bool> BooleanWord(const AnsiString& text) {
  const AnsiString upper = UpperCase(Trim(text));
  // Has to come before the comparisons: every word starts with the empty text, so an empty box
  // would otherwise count as TRUE.
  if (upper.empty()) return std::nullopt;
  // The typed text must be the beginning of the word, not the reverse: " tr " gives true, while
  // "truex" gives nothing.
  if (AnsiString("TRUE").starts_with(upper)) return true;
  if (AnsiString("FALSE").starts_with(upper)) return false;
  return std::nullopt;
}

// Empty is accepted because ConvertQueryText turns it into the undefined integer. The text has to
// be trimmed by the caller, or blanks would not count as empty.
bool EmptyOrInteger(const AnsiString& text) {
  int32_t value = 0;
  return text.empty() || TryStrToInt(text, value);
}

}  // namespace

Variant ConvertQueryText(const AnsiString& Text, int32_t FieldType) {
  if (FieldType == ftReal || FieldType == ftRealUnits) {
    const AnsiString s = Trim(Text);
    double value = 0;
    // The undefined value lets a search look for fields without a number, and differs from the
    // unassigned variant returned for text that is not a number.
    if (s.empty()) return Variant(UndefReal);
    if (TryStrToFloat(s, value)) return Variant(static_cast<float>(value));
    return Variant();
  }
  if (FieldType == ftInteger) {
    const AnsiString s = Trim(Text);
    int32_t value = 0;
    if (s.empty()) return Variant(UndefInteger);
    if (TryStrToInt(s, value)) return Variant(value);
    return Variant();
  }
  if (FieldType == ftBoolean) {
    const std::optional<bool> value = BooleanWord(Text);
    // Unlike the numbers, an empty Boolean has no undefined value and gives an unassigned variant.
    return value ? Variant(*value) : Variant();
  }
  AnsiString s = Text;
  // A '#' needs two characters after it, so "#6" at the end stays as typed. The search goes on
  // behind the inserted character, which keeps a '#' produced by "#35" from being read as a new
  // code.
  for (size_t pos = s.find('#'); pos != AnsiString::npos && pos + 2 < s.size(); pos = s.find('#', pos + 1)) {
    int32_t code = 0;
    if (!TryStrToInt(s.substr(pos + 1, 2), code)) break;
    // Three characters shrink to one: "a#13#10b" becomes a, carriage return, "#10b", and the next
    // round, starting at position 2, turns "#10" into a line feed.
    s.replace(pos, 3, 1, static_cast<char>(code & 0xFF));
  }
  return Variant(s);
}

TFormQueryString::TFormQueryString(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Query definition");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(460);
  SetClientHeight(356);
  LabelFind = PlaceLabel(this, this, "&Find what", 8, 8, 250);
  ComboFind = PlaceControl<TComboBox>(this, this, 8, 24, 250, 24);
  LabelFind->SetFocusControl(ComboFind);
  LabelReplace = PlaceLabel(this, this, "&Replace with", 8, 54, 250);
  ComboReplace = PlaceControl<TComboBox>(this, this, 8, 70, 250, 24);
  LabelReplace->SetFocusControl(ComboReplace);
  LabelNote = PlaceLabel(this, this, "Content of Replace field will be added to Search field", 8, 98, 250);
  LabelNote->SetVisible(false);
  LabelFields = PlaceLabel(this, this, "&Search fields", 8, 118, 250);
  ListFields = PlaceControl<TListBox>(this, this, 8, 134, 250, 120);
  ListFields->SetMultiSelect(true);
  // With extended selection off, a plain click toggles one row and leaves the others selected, so
  // several fields can be picked without modifier keys.
  ListFields->SetExtendedSelect(false);
  LabelFields->SetFocusControl(ListFields);
  CheckCase = PlaceControl<TCheckBox>(this, this, 272, 24, 180, 20);
  CheckCase->SetCaption("&Case-sensitive");
  CheckWholeWords = PlaceControl<TCheckBox>(this, this, 272, 48, 180, 20);
  CheckWholeWords->SetCaption("&Whole words only");
  RadioReplaceType = PlaceControl<TRadioGroup>(this, this, 8, 262, 444, 86);
  RadioReplaceType->SetCaption("Replace");
  RadioReplaceType->Items()->Add("Find value and replace with Replace value");
  RadioReplaceType->Items()->Add("Find value, copy string TO Found value and add  Replace value");
  RadioReplaceType->Items()->Add("Find value, copy string AFTER Found value and unsert  Replace value");
  RadioReplaceType->SetItemIndex(0);
  BitOK = PlaceButton(this, this, bkOK, 272, 134);
  BitOK->SetHint("Replace upon user confirmation");
  BitAll = PlaceButton(this, this, bkAll, 272, 166);
  BitAll->SetHint("Replace all without user confirmarion");
  BitAll->SetShowHint(true);
  BitCancel = PlaceButton(this, this, bkCancel, 272, 198);
  ComboFind->OnChange = [this](TObject* s) { ComboFindChange(s); };
  ComboReplace->OnChange = [this](TObject* s) { ComboFindChange(s); };
  ListFields->OnClick = [this](TObject* s) { ComboFindChange(s); };
  BitOK->OnClick = [this](TObject* s) { BitOKClick(s); };
  BitAll->OnClick = [this](TObject* s) { BitOKClick(s); };
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  // Comes last because it touches the replace controls and both buttons, which must exist by now.
  SetIsReplace(false);
}

TFormQueryString::~TFormQueryString() {
  // Hiding the window while the form is taken down moves the focus out of the find box, which the
  // combo box reports as a choice; the form must not answer it any more.
  ComboFind->OnChange = nullptr;
  ComboReplace->OnChange = nullptr;
  ListFields->OnClick = nullptr;
}

void TFormQueryString::FormCreate(TObject*) {
  FFirstRun = true;
  FPresentAtForm = std::make_unique<TInt32List>();
}

void TFormQueryString::FormShow(TObject*) {
  if (FFirstRun) {
    FitFormToControls(this, Screen->PixelsPerInch());
    FFirstRun = false;
  }
  SetActiveControl(ComboFind);
}

void TFormQueryString::FillList(const TStrings& AListFields, const TInt32List& APresentAtForm) {
  ListFields->Clear();
  FPresentAtForm->Clear();
  BitOK->SetEnabled(false);
  BitAll->SetEnabled(false);
  for (int32_t i = 0; i < AListFields.Count(); ++i)
    ListFields->Items().AddObject(AListFields.Strings(i), AListFields.Objects(i));
  // An empty presence list marks all fields as shown; otherwise its entries must pair one to one
  // with the fields, as AlignSelection reads both by the same index.
  if (APresentAtForm.Count() > 0) {
    FPresentAtForm->Assign(APresentAtForm);
  } else {
    for (int32_t i = 0; i < AListFields.Count(); ++i) FPresentAtForm->Add(1);
  }
  // Checked after the list is filled, so on this exception the fields are already in the box and
  // both buttons are disabled.
  if (FPresentAtForm->Count() != AListFields.Count()) throw EQSException(GetResString(sArraySizesDiffer));
}

void TFormQueryString::SetIsReplace(bool Value) {
  FIsReplace = Value;
  LabelReplace->SetEnabled(Value);
  ComboReplace->SetEnabled(Value);
  BitAll->SetVisible(Value);
  // The hint of OK speaks of replacing, so it is shown in replace mode only.
  BitOK->SetShowHint(Value);
}

int32_t TFormQueryString::FieldType(int32_t Index) const {
  return static_cast<int32_t>(ObjToInt(ListFields->Items().Objects(Index)));
}

// Scans from the end and gives 0 when nothing is selected; ConvertQueryText then treats the text
// as plain text.
int32_t TFormQueryString::LastSelectedType() const {
  for (int32_t i = ListFields->Items().Count() - 1; i >= 0; --i)
    if (ListFields->Selected(i)) return FieldType(i);
  return 0;
}

// The focused field decides which types may stay selected together. Others remain if they have the
// same type or if both are text fields: focusing an integer drops a selected real, while two
// different text types stay. Real and real with units count as different types.
bool TFormQueryString::AlignSelection() {
  const int32_t focused = ListFields->ItemIndex();
  if (focused < 0 || !ListFields->Selected(focused)) return true;
  const int32_t type = FieldType(focused);
  bool present = true;
  for (int32_t i = 0; i < ListFields->Items().Count(); ++i) {
    if (!ListFields->Selected(i)) continue;
    const int32_t other = FieldType(i);
    if (i != focused && other != type && !(IsTextField(other) && IsTextField(type))) {
      ListFields->SetSelected(i, false);
      continue;
    }
    // Reached only by rows that stay selected, so a field just dropped does not affect the result.
    if (FPresentAtForm->getAsLongint(i) == 0) present = false;
  }
  return present;
}

// Decides whether the two texts form a usable query for the type, and as a side effect shows the
// note for text that would be added to an empty find value. Equal texts are refused for all types
// except Booleans, which are judged by their words alone.
bool TFormQueryString::QueryValid(int32_t Type) {
  AnsiString find = ComboFind->Text();
  AnsiString replace = ComboReplace->Text();
  if (Type == ftInteger || Type == ftBoolean) {
    find = Trim(find);
    replace = Trim(replace);
  }
  switch (Type) {
    case ftTextLine:
    case ftListItem:
    case ftText:
      LabelNote->SetVisible(Type != ftListItem && find.empty() && !replace.empty());
      return find != replace;
    case ftInteger:
      // The trimmed texts are compared, not the numbers. One side may be empty: "5" and "" pass,
      // "5" and "5x" do not.
      return find != replace && EmptyOrInteger(find) && EmptyOrInteger(replace);
    case ftBoolean:
      return BooleanWord(find).has_value() && BooleanWord(replace).has_value();
    default:
      // Reals, dates and the other types: any change is a query.
      return find != replace;
  }
}

void TFormQueryString::ComboFindChange(TObject*) {
  // Deselecting a row may call this handler again; the flag ends such a nested call at once.
  if (FChecking) return;
  FChecking = true;
  const bool present = AlignSelection();
  FChecking = false;
  // Hidden before QueryValid, which shows it again only for the types and texts it applies to.
  LabelNote->SetVisible(false);
  int32_t first = -1;
  for (int32_t i = 0; i < ListFields->Items().Count() && first < 0; ++i)
    if (ListFields->Selected(i)) first = i;
  bool valid = false;
  if (first >= 0) {
    const int32_t type = FieldType(first);
    valid = QueryValid(type);
    const bool caseApplies = type != ftInteger && type != ftListItem && type != ftBoolean;
    CheckCase->SetEnabled(caseApplies);
    CheckWholeWords->SetEnabled(caseApplies);
    RadioReplaceType->Buttons(1)->SetEnabled(caseApplies);
    RadioReplaceType->Buttons(2)->SetEnabled(caseApplies);
    // The two adding options are now disabled, so a choice made for an earlier field must fall
    // back to plain replacement.
    if (!caseApplies) RadioReplaceType->SetItemIndex(0);
  }
  // OK also needs the selected fields to be on the current form, whereas All depends only on valid
  // texts and replace mode.
  BitOK->SetEnabled(valid && present);
  BitAll->SetEnabled(valid && FIsReplace);
}

Variant TFormQueryString::SearchData() const {
  return ConvertQueryText(ComboFind->Text(), LastSelectedType());
}

Variant TFormQueryString::ReplaceData() const {
  return ConvertQueryText(ComboReplace->Text(), LastSelectedType());
}

int32_t TFormQueryString::ReplaceType() const {
  for (int32_t choice : {1, 2})
    if (RadioReplaceType->Buttons(choice)->Enabled() && RadioReplaceType->ItemIndex() == choice)
      return choice;
  return 0;
}

void TFormQueryString::BitOKClick(TObject* Sender) {
  const auto remember = [](TComboBox* combo, AnsiString& text) {
    text = combo->Text();
    // A new text goes to the top of the drop-down history; one already listed keeps its place.
    if (combo->Items().IndexOf(text) < 0) combo->Items().Insert(0, text);
  };
  remember(ComboFind, FStringFind);
  if (FIsReplace) remember(ComboReplace, FStringReplace);
  // Both buttons share this handler, so the sender decides the result: mrAll replaces without
  // asking, mrOk stands for the step-by-step way.
  SetModalResult(Sender == BitAll ? mrAll : mrOk);
}
