/*
 * Lets the user connect destination fields to source fields, either to copy values or to compare
 * them; the flag given to the constructor picks the mode and with it the visible options. The
 * constructor builds both sets of controls, and the first FormShow fills the lists and shows the
 * set in use. List rows are not field numbers, so each row carries its number as an object, and
 * the connections are translated back through it. Once the dialog closes with OK, the caller reads
 * the choices through the getters at the end, which turn the controls into numbers and field
 * pairs.
 */
#include "analysis/ui/oversel.h"

#include <cctype>

#include "analysis/ui/dialogparts.h"
#include "core/int32list.h"
#include "core/ui/formfit.h"
#include "platform/gui/application.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

using twobase::Place;

namespace {

constexpr int32_t ftBoolean = 9;
constexpr int32_t ftChemicalStructure = 18;

// The fields of vendor catalogues that the catalogue mode connects by position.
constexpr const char* kVendorFields[] = {
    "CAS",    "IsGramm",     "SUPPLIER_String", "MP",       "BP",    "SupplierIDs", "ChemistData",
    "Weight", "CompoundIDs", "SupplierName",    "SaltData", "Price", "CAS_Registry"};
// Destination fields merged as identifiers (class 3) in the catalogue mode.
constexpr const char* kIdentifierFields[] = {"MOLNAME", "CAS_Registry", "CAS", "MP", "BP"};

// The array size is deduced, so names can be added to either table without changing a count. Case
// is ignored.
template <size_t N>
bool NamedIn(const AnsiString& Name, const char* const (&Names)[N]) {
  for (const char* name : Names)
    if (AnsiCompareText(Name, name) == 0) return true;
  return false;
}

}  // namespace

// Replaces "#" and the digits after it by the character with that code: "#13#10" gives a carriage
// return and a line feed. A "#" without a digit stays as it is. All following digits belong to the
// code, so "#131" is one character and not "#13" followed by "1".
AnsiString DecodeDelimiter(const AnsiString& Text) {
  AnsiString result;
  for (size_t i = 0; i < Text.size();) {
    size_t digits = i + 1;
    while (Text[i] == '#' && digits < Text.size() && std::isdigit(static_cast<unsigned char>(Text[digits])))
      ++digits;
    if (Text[i] != '#' || digits == i + 1) {
      result += Text[i++];
      continue;
    }
    uint32_t code = 0;
    // Reducing at each digit gives the same remainder as reducing the whole number, and a long run
    // of digits cannot overflow. "#300" goes 3, 30, 44 and yields a comma.
    for (size_t k = i + 1; k < digits; ++k) code = (code * 10 + static_cast<uint32_t>(Text[k] - '0')) % 256;
    result += static_cast<char>(code);
    i = digits;
  }
  return result;
}

TFormSelectedOverride::TFormSelectedOverride(TComponent* AOwner, const TFullDBContent* AContentSource,
                                             const TFullDBContent* AContentDestination,
                                             const AnsiString& SourceName, const AnsiString& DestinationName,
                                             bool IsCompare, bool CanEditSource, bool CanEditDestination)
    : TForm(AOwner),
      FIsCompare(IsCompare),
      FCanEditSource(CanEditSource),
      FCanEditDestination(CanEditDestination),
      FContentSource(AContentSource),
      FContentDestination(AContentDestination) {
  SetName("FormSelectedOverride");
  SetCaption("Copy content of selected fields");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  CreateControls();
  LabelSource->SetCaption(SourceName);
  LabelDestination->SetCaption(DestinationName);
  RadioTautomers->SetVisible(IsCompare);
  GroupStereo->SetVisible(IsCompare);
  CheckStructureQuality->SetVisible(!IsCompare);
  Label7->SetVisible(!IsCompare);
  // The width follows from what this mode shows: 580 up to the stereo group when comparing, 578 up
  // to Label7 when copying.
  const bool structures = RadioTautomers->Visible() || GroupStereo->Visible();
  Label6->SetVisible(structures);
  SetClientWidth(structures ? GroupStereo->Left() + GroupStereo->Width() + 4
                            : Label7->Left() + Label7->Width() + 2);
  // The stereo group ends at 644, lower than anything shown for copying, so the buttons move down
  // to 652 in a comparison and stay at 592 otherwise.
  const int32_t buttons = IsCompare ? GroupStereo->Top() + GroupStereo->Height() + 8 : 592;
  BitOK->SetTop(buttons);
  BitCancel->SetTop(buttons);
  SetClientHeight(buttons + 36);
  // Called by hand to bring the enabled states in line with the initial checks. CheckSaltPartClick
  // also runs RadioStereoNoneClick, so the stereo boxes are covered too.
  RadioUniqueMergeClick(this);
  CheckSaltPartClick(this);
  OnShow = [this](TObject* s) { FormShow(s); };
  // The double click is taken from the mouse-down event because that one passes the shift state,
  // which FormDblClick needs.
  OnMouseDown = [this](TObject* s, TMouseButton Button, TShiftState Shift, int32_t, int32_t) {
    if (Button == mbLeft && Shift.Contains(ssDouble)) FormDblClick(s, Shift);
  };
}

// Controls of the two modes overlap on purpose: GroupStringOptions and GroupMergeOptions share one
// corner, as do CheckStructureQuality and the tautomer group. Only one of each pair may be
// visible.
void TFormSelectedOverride::CreateControls() {
  Label1 = Place<TLabel>(
      this, this, "Label1", 8, 8, 568, 42,
      "It is assumed that both databases have been sorted early in such way that they are matched "
      "by their number. Example: record 1 from Database1 is assigned to record 1 of Database2 ... "
      "record 10 from Database1 is assigned to record 10 of Database2 etc.");
  Label1->SetAutoSize(false);
  Label1->SetWordWrap(true);
  // Set again because the label may have fitted itself to its caption while AutoSize was still on.
  Label1->SetBounds(8, 8, 568, 42);
  Label2 = Place<TLabel>(this, this, "Label2", 8, 56, 70, 13, "Destination");
  LabelDestination = Place<TLabel>(this, this, "LabelDestination", 80, 56, 128, 13);
  Label3 = Place<TLabel>(this, this, "Label3", 328, 56, 50, 13, "Source");
  LabelSource = Place<TLabel>(this, this, "LabelSource", 380, 56, 148, 13);
  for (TLabel* label : {LabelDestination, LabelSource}) label->Font()->SetColor(clBlue);
  LabelDestinationType = Place<TLabel>(this, this, "LabelDestinationType", 8, 74, 200, 13);
  LabelDestinationInfo = Place<TLabel>(this, this, "LabelDestinationInfo", 8, 90, 200, 13);
  LabelSourceType = Place<TLabel>(this, this, "LabelSourceType", 328, 74, 200, 13);
  LabelSourceInfo = Place<TLabel>(this, this, "LabelSourceInfo", 328, 90, 200, 13);
  BitAutoMatch = Place<TBitBtn>(this, this, "BitAutoMatch", 228, 72, 80, 25, "&Match");
  BitAutoMatch->OnClick = [this](TObject* s) { BitAutoMatchClick(s); };
  ListDestination = Place<TListBox>(this, this, "ListDestination", 8, 108, 200, 240);
  ListDestination->SetHint("Fields, the data will be written to");
  ListDestination->OnClick = [this](TObject* s) { ListDestinationClick(s); };
  ListSource = Place<TListBox>(this, this, "ListSource", 328, 108, 200, 240);
  ListSource->SetHint("Fields, the data will be read from");
  ListSource->OnClick = [this](TObject* s) { ListSourceClick(s); };
  GraphMatch1 = Place<TGraphMatch>(this, this, "GraphMatch1", 208, 108, 120, 240);
  GraphMatch1->SetHint("Drag to connect two boxes - left and right");
  // The destination is the left side and the source the right one. CanConnect, FormDblClick and
  // ConnectedFields all rely on this order.
  GraphMatch1->SetLeftList(ListDestination);
  GraphMatch1->SetRightList(ListSource);
  GraphMatch1->DragNotify = [this](TObject* s, int32_t l, int32_t r, bool& can) {
    GraphMatch1DragNotify(s, l, r, can);
  };
  GraphMatch1->OnCountChange = [this](TObject* s, int32_t n) { GraphMatch1CountChange(s, n); };

  LabelResultDestination = Place<TLabel>(this, this, "LabelResultDestination", 8, 330, 200, 13,
                                         "Save results of comparison in (&1)");
  ComboResultDestination = Place<TComboBox>(this, this, "ComboResultDestination", 8, 346, 200, 21);
  LabelResultSource =
      Place<TLabel>(this, this, "LabelResultSource", 328, 330, 200, 13, "Save results of comparison in (&2)");
  ComboResultSource = Place<TComboBox>(this, this, "ComboResultSource", 328, 346, 200, 21);
  LabelResultDestination->SetFocusControl(ComboResultDestination);
  LabelResultSource->SetFocusControl(ComboResultSource);
  for (TComboBox* combo : {ComboResultDestination, ComboResultSource})
    combo->SetHint("Field to save compare result (True-identical, False-different)");
  // Used only when comparing; FormShow makes them visible and shortens the lists to make room for
  // them.
  for (TControl* control :
       {static_cast<TControl*>(LabelResultDestination), static_cast<TControl*>(LabelResultSource),
        static_cast<TControl*>(ComboResultDestination), static_cast<TControl*>(ComboResultSource)})
    control->SetVisible(false);

  GroupStringOptions =
      Place<TGroupBox>(this, this, "GroupStringOptions", 8, 380, 260, 92, "String comparison");
  GroupStringOptions->SetVisible(false);
  CheckCase = Place<TCheckBox>(this, GroupStringOptions, "CheckCase", 10, 18, 240, 17, "&Case-sensitive");
  CheckRemove = Place<TCheckBox>(this, GroupStringOptions, "CheckRemove", 10, 40, 240, 17,
                                 "&Remove non-alphanumerical characters");
  CheckRemove->SetChecked(true);
  CheckUpTo = Place<TCheckBox>(this, GroupStringOptions, "CheckUpTo", 10, 64, 120, 17, "Compare &up to");
  CheckUpTo->OnClick = [this](TObject* s) { CheckUpToClick(s); };
  EditUpTo = Place<TEdit>(this, GroupStringOptions, "EditUpTo", 134, 62, 60, 21);
  EditUpTo->SetEnabled(false);

  GroupMergeOptions =
      Place<TGroupBox>(this, this, "GroupMergeOptions", 8, 380, 260, 152, "Merging (arrays, strings, text)");
  GroupMergeOptions->SetVisible(false);
  RadioNotMerge =
      Place<TRadioButton>(this, GroupMergeOptions, "RadioNotMerge", 10, 18, 240, 19, "&Not merge");
  RadioNotMerge->SetHint("Override destination fields");
  RadioUniqueMerge =
      Place<TRadioButton>(this, GroupMergeOptions, "RadioUniqueMerge", 10, 38, 240, 19, "&Unique data");
  RadioUniqueMerge->SetHint("Addition unique data from source to destination");
  RadioAllMerge = Place<TRadioButton>(this, GroupMergeOptions, "RadioAllMerge", 10, 58, 240, 19, "&All");
  RadioAllMerge->SetHint("Addition of all data from source to destination");
  // Checked before the handlers are attached, since RadioUniqueMergeClick uses the delimiter and
  // case controls that are created further down.
  RadioNotMerge->SetChecked(true);
  for (TRadioButton* button : {RadioNotMerge, RadioUniqueMerge, RadioAllMerge})
    button->OnClick = [this](TObject* s) { RadioUniqueMergeClick(s); };
  Label4 = Place<TLabel>(this, GroupMergeOptions, "Label4", 10, 86, 60, 13, "&Delimiter");
  EditDelimiterCharacter = Place<TEdit>(this, GroupMergeOptions, "EditDelimiterCharacter", 76, 82, 100, 21);
  // Kept in the written form that DecodeDelimiter reads, here a carriage return and a line feed.
  EditDelimiterCharacter->SetText("#13#10");
  EditDelimiterCharacter->SetHint(
      "Character(s) to separate added string from old data in non-array text and string. Use #DD to specify "
      "non-printable characters");
  Label4->SetFocusControl(EditDelimiterCharacter);
  CheckMergeCase =
      Place<TCheckBox>(this, GroupMergeOptions, "CheckMergeCase", 10, 108, 240, 17, "&Case-sensitive");
  CheckMergeCase->SetHint("For string comparison with Unique Data merging");
  CheckMergeAlfanumerical = Place<TCheckBox>(this, GroupMergeOptions, "CheckMergeAlfanumerical", 10, 128, 240,
                                             17, "&Alphanumerical");
  CheckMergeAlfanumerical->SetHint("Skip special characters for string comparison with Unique Data merging");

  Label6 = Place<TLabel>(this, this, "Label6", 276, 380, 300, 13, "Chemical structure comparison");
  Label6->SetVisible(false);
  // The form inherits the option pointers, so this one assignment fills all of them. BoxLeft is 0,
  // which puts the stereo boxes below the buttons; the last one ends at 155 in a group 164 high.
  static_cast<twobase::TStructureOptions&>(*this) =
      twobase::PlaceStructureOptions(this, Rect(276, 396, 576, 476), Rect(276, 480, 576, 644), 0,
                                     [this](TObject* s) { RadioStereoNoneClick(s); });
  CheckStructureQuality = Place<TCheckBox>(this, this, "CheckStructureQuality", 276, 396, 300, 17,
                                           "Override structure if destination");
  CheckStructureQuality->SetChecked(true);
  CheckStructureQuality->SetHint(
      "Only for topologically-identically structures estimates quality (overlapping, stereobonds, etc) and "
      "override if source quality is better");
  Label7 = Place<TLabel>(this, this, "Label7", 294, 414, 282, 13, "structure has less quality than source ");
  Label7->SetAutoSize(false);
  Label7->SetWidth(282);
  CheckSaltPart = Place<TCheckBox>(this, this, "CheckSaltPart", 8, 540, 260, 17,
                                   "Maximal fragment compare (remove salt part)");
  CheckSaltPart->SetHint("Cannot be combined with Tautomer Compare or most options of Stereoisomer Compare ");
  CheckSaltPart->OnClick = [this](TObject* s) { CheckSaltPartClick(s); };
  LabelWarning =
      Place<TLabel>(this, this, "LabelWarning", 8, 562, 260, 13, "The selected fields will be overwritten!");
  LabelWarning->Font()->SetColor(clRed);
  LabelWarning->SetVisible(false);
  BitOK = Place<TBitBtn>(this, this, "BitOK", 200, 592, 82, 27, "OK");
  BitOK->SetDefault(true);
  BitOK->SetHint("Click to start data change");
  BitOK->SetEnabled(false);
  BitOK->OnClick = [this](TObject* s) { BitOKClick(s); };
  BitCancel = Place<TBitBtn>(this, this, "BitCancel", 296, 592, 82, 27);
  BitCancel->SetKind(bkCancel);
  // The form owns every control made by Place, including those inside the group boxes, so one pass
  // over its components reaches them all. It has to come after the last control is created.
  for (int32_t i = 0; i < ComponentCount(); ++i)
    if (auto* control = dynamic_cast<TControl*>(Components(i)); control && !control->Hint().empty())
      control->SetShowHint(true);
}

void TFormSelectedOverride::FormShow(TObject*) {
  // Filling the lists appends to them, so a second run would enter every field twice.
  if (!FFirstRun) return;
  FFirstRun = false;
  FitFormToControls(this, Screen->PixelsPerInch());
  FillFieldLists();
  if (FIsCompare) {
    SetCaption("Compare content of selected fields");
    LabelWarning->SetVisible(false);
    GroupStringOptions->SetVisible(true);
    // The result fields take the bottom of the list area. At the design positions the lists then
    // end at 326 and are 218 high instead of 240.
    const int32_t bottom = LabelResultDestination->Top() - 4;
    for (TControl* control : {static_cast<TControl*>(ListDestination), static_cast<TControl*>(ListSource),
                              static_cast<TControl*>(GraphMatch1)})
      control->SetHeight(bottom - control->Top());
    for (TControl* control :
         {static_cast<TControl*>(LabelResultDestination), static_cast<TControl*>(LabelResultSource),
          static_cast<TControl*>(ComboResultDestination), static_cast<TControl*>(ComboResultSource)})
      control->SetVisible(true);
    // A result can be saved only in a database that the user may edit, so each side is enabled on
    // its own.
    LabelResultDestination->SetEnabled(FCanEditDestination);
    ComboResultDestination->SetEnabled(FCanEditDestination);
    LabelResultSource->SetEnabled(FCanEditSource);
    ComboResultSource->SetEnabled(FCanEditSource);
  } else {
    GroupMergeOptions->SetVisible(true);
    LabelWarning->SetVisible(false);
  }
}

// Skipping fields makes rows and field numbers differ: row 0 is field 0, but row 1 is field 3. The
// number therefore travels with the item as its object. Nil content leaves the lists empty.
void TFormSelectedOverride::FillFieldLists() {
  const auto fill = [](TListBox* List, TComboBox* Results, const TFullDBContent* Content) {
    for (int32_t i = 0; Content && i < Content->Count(); ++i) {
      // The gross formula and the molecular weight follow the structure and are never connected.
      const TSingleBase* field = Content->GetItem(i);
      if (!field || i == 1 || i == 2) continue;
      List->Items().AddObject(field->FieldName, IntToObj(i));
      // A comparison result is a single true or false, so only boolean fields that are not arrays
      // are offered.
      if (field->FieldType == ftBoolean && field->ArraySize == 0)
        Results->Items().AddObject(field->FieldName, IntToObj(i));
    }
  };
  fill(ListDestination, ComboResultDestination, FContentDestination);
  fill(ListSource, ComboResultSource, FContentSource);
}

// Goes from a list row to its field definition; nil for a row outside the list, for no selection
// and for nil content.
const TSingleBase* TFormSelectedOverride::ItemBase(TListBox* List, const TFullDBContent* Content,
                                                   int32_t Index) const {
  const int32_t field = twobase::ItemField(List, Index);
  return field >= 0 && Content ? Content->GetItem(field) : nullptr;
}

// Both arguments are list rows, not field numbers. The conversion is tested from source to
// destination, the direction in which data are copied.
bool TFormSelectedOverride::CanConnect(int32_t Left, int32_t Right) const {
  const TSingleBase* destination = ItemBase(ListDestination, FContentDestination, Left);
  const TSingleBase* source = ItemBase(ListSource, FContentSource, Right);
  if (!destination || !source || !TSingleBase::ConversionWithoutLost(source, destination)) return false;
  if (!FIsCompare) return true;
  // A comparison is stricter than a copy: the types must be equal, except that a source
  // ftStructure may also meet a single ftChemicalStructure.
  return source->FieldType == destination->FieldType ||
         (source->FieldType == ftStructure && destination->FieldType == ftChemicalStructure &&
          destination->ArraySize == 0);
}

void TFormSelectedOverride::GraphMatch1DragNotify(TObject*, int32_t LeftPoint, int32_t RightPoint,
                                                  bool& CanDrop) {
  CanDrop = CanConnect(LeftPoint, RightPoint);
}

void TFormSelectedOverride::GraphMatch1CountChange(TObject*, int32_t CountNumber) {
  // OK is available only while at least one pair is connected.
  BitOK->SetEnabled(CountNumber > 0);
}

void TFormSelectedOverride::BitAutoMatchClick(TObject*) {
  GraphMatch1->AutoListMatch();
  GraphMatch1->Invalidate();
}

// Shared by both lists. Without a selected field both labels become empty; otherwise the
// properties that apply are joined by commas, as in "range, array".
void TFormSelectedOverride::ShowField(TListBox* List, const TFullDBContent* Content, TLabel* TypeLabel,
                                      TLabel* InfoLabel) {
  const TSingleBase* field = ItemBase(List, Content, List->ItemIndex());
  TypeLabel->SetCaption(field ? field->FieldInfo().Name : AnsiString());
  AnsiString info;
  const auto add = [&info](bool Applies, const char* Text) {
    if (!Applies) return;
    if (!info.empty()) info += ", ";
    info += Text;
  };
  if (field) {
    add(field->TypeFlag & tfRange, "range");
    add(field->TypeFlag & tfAtomAssigned, "assigned to atoms");
    add(field->ArraySize > 0, "array");
    add(field->ParentID != 0, "record");
  }
  InfoLabel->SetCaption(info);
}

void TFormSelectedOverride::ListDestinationClick(TObject*) {
  ShowField(ListDestination, FContentDestination, LabelDestinationType, LabelDestinationInfo);
}

void TFormSelectedOverride::ListSourceClick(TObject*) {
  ShowField(ListSource, FContentSource, LabelSourceType, LabelSourceInfo);
}

// Serves all three merge buttons, so it reads their states and not the sender. Case and
// alphanumerical matter only for unique data, the delimiter for either kind of merging.
void TFormSelectedOverride::RadioUniqueMergeClick(TObject*) {
  CheckMergeCase->SetEnabled(RadioUniqueMerge->Checked());
  CheckMergeAlfanumerical->SetEnabled(CheckMergeCase->Enabled());
  const bool merging = !RadioNotMerge->Checked();
  EditDelimiterCharacter->SetEnabled(merging);
  Label4->SetEnabled(merging);
}

// The detailed stereo options are open only with "Make" chosen and the salt part not removed. Both
// the stereo buttons and CheckSaltPartClick end here, so the rule stands in one place.
void TFormSelectedOverride::RadioStereoNoneClick(TObject*) {
  CheckAtomUnspecified->SetEnabled(RadioStereoCompare->Checked() && !CheckSaltPart->Checked());
  for (TControl* control : {static_cast<TControl*>(Label5), static_cast<TControl*>(CheckDoubleBonds),
                            static_cast<TControl*>(CheckStereorelative)})
    control->SetEnabled(CheckAtomUnspecified->Enabled());
}

void TFormSelectedOverride::CheckSaltPartClick(TObject*) {
  const bool free = !CheckSaltPart->Checked();
  RadioStereoHard->SetEnabled(free);
  RadioTautomers->SetEnabled(free);
  // The stereo boxes depend on this check as well, so their state is worked out again.
  RadioStereoNoneClick(this);
}

void TFormSelectedOverride::CheckUpToClick(TObject*) {
  EditUpTo->SetEnabled(CheckUpTo->Checked());
  // Focus is moved only when the box can take it, as setting it on a control that cannot is an
  // error.
  if (EditUpTo->Enabled() && EditUpTo->CanFocus()) EditUpTo->SetFocus();
}

// The combo boxes accept typed text, so the name must be one of the listed fields. An empty name
// is valid and means that no result field is chosen. A wrong name is reported and the focus goes
// back to its box.
bool TFormSelectedOverride::ResultFieldValid(TComboBox* Combo) {
  const AnsiString name = Trim(Combo->Text());
  if (name.empty() || Combo->Items().IndexOf(name) >= 0) return true;
  MessageDlg(Format("Illegal field name: %s", name), mtError, {mbOK}, 0);
  if (Combo->CanFocus()) Combo->SetFocus();
  return false;
}

void TFormSelectedOverride::BitOKClick(TObject*) {
  // Returning without a modal result keeps the dialog open. The second box is checked only if the
  // first is valid, so one click reports one error at most.
  if (FIsCompare && (!ResultFieldValid(ComboResultDestination) || !ResultFieldValid(ComboResultSource)))
    return;
  SetModalResult(mrOk);
}

void TFormSelectedOverride::FormDblClick(TObject*, TShiftState Shift) {
  // The catalogue mode starts only from a double click on the form with both Shift and Ctrl held.
  if (!Shift.Contains(ssShift) || !Shift.Contains(ssCtrl)) return;
  // Nothing resets this flag while the dialog lives; from here on getTypes returns a list.
  FVendorMode = true;
  RadioAllMerge->SetChecked(true);
  EditDelimiterCharacter->SetText(" ");
  // Only the same field at the same place in both catalogues is connected, and only where dragging
  // would allow it: a field of another name or type at that place would take foreign data.
  for (int32_t i = 0; i < ListDestination->Items().Count() && i < ListSource->Items().Count(); ++i) {
    const AnsiString name = ListDestination->Items().Strings(i);
    if (NamedIn(name, kVendorFields) && AnsiCompareText(name, ListSource->Items().Strings(i)) == 0 &&
        CanConnect(i, i))
      GraphMatch1->SetMatch(static_cast<uint32_t>(i), i);
  }
  GraphMatch1->Invalidate();
  CheckStructureQuality->SetChecked(false);
}

// 0 for no merging, 1 for all data and 2 for unique data. This is not the order of the buttons on
// the form, where unique data stands second.
int32_t TFormSelectedOverride::MergeType() const {
  if (RadioAllMerge->Checked()) return 1;
  return RadioUniqueMerge->Checked() ? 2 : 0;
}

// -1 means that stereo is ignored and 8 is the hard comparison. Otherwise the result is a sum of 1
// for relative configuration, 2 for unspecified atoms and 4 for double bonds. The initial checks
// with "Make" give 2 + 1 = 3, and adding double bonds gives 7, so a sum never reaches 8.
int32_t TFormSelectedOverride::StereoSearchType() const {
  if (!GroupStereo->Enabled() || RadioStereoNone->Checked()) return -1;
  if (RadioStereoHard->Checked()) return 8;
  int32_t type = 0;
  if (CheckAtomUnspecified->Checked()) type += 2;
  if (CheckStereorelative->Checked()) type += 1;
  if (CheckDoubleBonds->Checked()) type += 4;
  return type;
}

// Three states: -1 when the option is not available, otherwise 1 or 0 for checked or not.
int32_t TFormSelectedOverride::saltPartSearch() const {
  if (!CheckSaltPart->Enabled()) return -1;
  return CheckSaltPart->Checked() ? 1 : 0;
}

// Returns nil outside the catalogue mode, so callers have to test the pointer, which they then
// own.
std::unique_ptr<TInt32List> TFormSelectedOverride::getTypes() const {
  if (!FVendorMode) return nullptr;
  auto types = std::make_unique<TInt32List>();
  for (int32_t i = 0; FContentDestination && i < FContentDestination->Count(); ++i) {
    const TSingleBase* field = FContentDestination->GetItem(i);
    // One entry is added for every field number, including fields missing from the lists and nil
    // ones, so that an entry's index equals its field number. A destination field "MOLNAME" gets
    // 3, one not named in the table gets 1.
    types->Add(field && NamedIn(field->FieldName, kIdentifierFields) ? 3 : 1);
  }
  return types;
}

// Each pair holds the destination field number first and the source one second. With no nil
// fields, destination row 1 connected to source row 2 gives the pair 3, 4, since fields 1 and 2
// are not listed. Rows without a connection have a negative match and are left out.
std::vector<std::pair<int32_t, int32_t>> TFormSelectedOverride::ConnectedFields() const {
  std::vector<std::pair<int32_t, int32_t>> fields;
  for (int32_t i = 0; i < GraphMatch1->MatchCount(); ++i)
    if (const int32_t right = GraphMatch1->Match(static_cast<uint32_t>(i)); right >= 0)
      fields.emplace_back(twobase::ItemField(ListDestination, i), twobase::ItemField(ListSource, right));
  return fields;
}
