/*
 * Lets the user pair one source field with one destination field and choose how the two are
 * compared. The constructor builds the controls, lists the comparable fields of both databases and
 * selects the first of each. Each click on a list goes through ShowField to UpdateControls, which
 * sets the OK button and the options from the types of the two chosen fields. The getters
 * afterwards read the answer from the controls, and some of them take a disabled or hidden control
 * as an option that does not apply.
 */
#include "analysis/ui/rcompare.h"

#include "analysis/ui/controlstatesave.h"
#include "analysis/ui/dialogparts.h"
#include "core/ui/formfit.h"
#include "platform/gui/application.h"
#include "platform/gui/helpservice.h"
#include "platform/rtl/messages.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

using twobase::Place;

namespace {

// The Win32 message number, used both for the message the constructor posts and for the one
// WndProc handles.
constexpr uint32_t WM_CLOSE = 0x0010;

// The types the comparison can match: structure, gross formula, real, integer, text line, boolean,
// calculated value and date.
bool Comparable(const TSingleBase& Field) {
  // The type alone is not enough: a real field passes only without the range flag and with an
  // array size of 0, so a real array is left out of the lists.
  switch (Field.FieldType) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
    case 9:
    case 11:
    case 14:
      return (Field.TypeFlag & tfRange) == 0 && Field.ArraySize == 0;
    default:
      return false;
  }
}

}  // namespace

TFormSelectCompare::TFormSelectCompare(TComponent* AOwner, const AnsiString& ASourceName,
                                       const AnsiString& ADestinationName, const TFullDBContent* ASourceBase,
                                       const TFullDBContent* ADestinationBase)
    : TForm(AOwner), FSourceBase(ASourceBase), FDestinationBase(ADestinationBase) {
  SetName("FormSelectCompare");
  SetCaption("Selection of fields to be compared");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  // CreateControls has to come first, because FormCreate and the list filling work on the controls
  // it makes.
  CreateControls();
  FormCreate();
  FillFieldList(ListSource, FSourceBase);
  FillFieldList(ListDestination, FDestinationBase);
  LabelSource->SetCaption(ASourceName);
  LabelDestination->SetCaption(ADestinationName);
  // Both lists need an entry, otherwise no pair can be formed. The other branch posts the close
  // message instead of closing here, so the form is fully constructed before the message is
  // handled.
  if (ListSource->Items().Count() > 0 && ListDestination->Items().Count() > 0) {
    ListSource->SetItemIndex(0);
    // This click finds no choice in the destination list yet, so it leaves OK disabled; the
    // destination click below sees both fields and settles the buttons and options.
    ListSourceClick(ListSource);
    ListDestination->SetItemIndex(0);
    ListDestinationClick(ListDestination);
    GroupStereo->SetVisible(true);
    // Made only after both lists are filled and the first entries chosen, so a remembered field
    // name has its list entry to match. FCS stays null in the other branch.
    FCS = new TControlStateSave(this);
    FCS->SetSendNotify(true);
  } else {
    // Nothing to compare: the dialog goes as soon as it shows.
    PostMessage(Handle(), WM_CLOSE);
  }
  OnShow = [this](TObject* s) { FormShow(s); };
}

void TFormSelectCompare::CreateControls() {
  SetClientWidth(440);
  SetClientHeight(430);
  Label1 = Place<TLabel>(this, this, "Label1", 8, 8, 60, 13, "&Source:");
  LabelSource = Place<TLabel>(this, this, "LabelSource", 70, 8, 146, 13);
  LabelSource->SetHint("Name of source database");
  Label2 = Place<TLabel>(this, this, "Label2", 224, 8, 74, 13, "&Destination:");
  LabelDestination = Place<TLabel>(this, this, "LabelDestination", 300, 8, 132, 13);
  LabelDestination->SetHint("Name of destination database");
  ListSource = Place<TListBox>(this, this, "ListSource", 8, 28, 208, 150);
  ListSource->SetHint("Source field to be compared should be selected here");
  ListSource->OnClick = [this](TObject* s) { ListSourceClick(s); };
  Label1->SetFocusControl(ListSource);
  ListDestination = Place<TListBox>(this, this, "ListDestination", 224, 28, 208, 150);
  ListDestination->SetHint("Destination field to be compared should be selected here");
  ListDestination->OnClick = [this](TObject* s) { ListDestinationClick(s); };
  Label2->SetFocusControl(ListDestination);
  Label3 = Place<TLabel>(this, this, "Label3", 8, 184, 34, 13, "Type:");
  LabelSourceType = Place<TLabel>(this, this, "LabelSourceType", 44, 184, 172, 13);
  Label4 = Place<TLabel>(this, this, "Label4", 224, 184, 34, 13, "Type:");
  LabelDestinationType = Place<TLabel>(this, this, "LabelDestinationType", 260, 184, 172, 13);
  for (TLabel* label : {LabelSourceType, LabelDestinationType}) {
    label->SetHint("Array and Range records can not be compared");
    label->Font()->SetColor(clBlue);
  }
  LabelSourceAtomAssigned = Place<TLabel>(this, this, "LabelSourceAtomAssigned", 8, 200, 208, 13);
  LabelDestinationAtomAssigned = Place<TLabel>(this, this, "LabelDestinationAtomAssigned", 224, 200, 208, 13);
  GroupCase = Place<TGroupBox>(this, this, "GroupCase", 8, 220, 208, 44, "String/Text compare");
  GroupCase->SetHint("Check the box to make case-sensitive compare");
  CheckCase = Place<TCheckBox>(this, GroupCase, "CheckCase", 10, 18, 190, 17, "&Case-Sensitive");
  CheckCase->SetEnabled(false);
  // Copies the returned set of control pointers into the TStructureOptions base, which gives
  // RadioTautomers, GroupStereo and the stereo buttons their values. Nothing may use those members
  // before this assignment.
  static_cast<twobase::TStructureOptions&>(*this) =
      twobase::PlaceStructureOptions(this, Rect(224, 220, 432, 304), Rect(8, 272, 432, 364), 200,
                                     [this](TObject* s) { RadioStereoNoneClick(s); });
  // The group stays hidden until the constructor knows that both databases have a comparable
  // field.
  GroupStereo->SetVisible(false);
  CheckSaltPart = Place<TCheckBox>(this, this, "CheckSaltPart", 8, 370, 424, 17,
                                   "Maximal fragment compare (remove salt part)");
  BitOK = Place<TBitBtn>(this, this, "BitOK", 92, 396, 82, 27);
  BitOK->SetKind(bkOK);
  BitOK->SetHint("Press the button to start comparison");
  BitCancel = Place<TBitBtn>(this, this, "BitCancel", 180, 396, 82, 27);
  BitCancel->SetKind(bkCancel);
  BitCancel->SetHint("Abort comparison");
  BitHelp = Place<TBitBtn>(this, this, "BitHelp", 268, 396, 82, 27);
  BitHelp->SetKind(bkHelp);
  // The lambda captures nothing; DialogHelpContext is a static constant and Application is tested
  // at the time of the click.
  BitHelp->OnClick = [](TObject*) {
    if (Application) WinHelp(Application->HelpFile(), HELP_CONTEXT, DialogHelpContext);
  };
  // Without a help file there is no page to open.
  BitHelp->SetVisible(Application && !Application->HelpFile().empty());
  for (TControl* control :
       {static_cast<TControl*>(LabelSource), static_cast<TControl*>(LabelDestination),
        static_cast<TControl*>(ListSource), static_cast<TControl*>(ListDestination),
        static_cast<TControl*>(LabelSourceType), static_cast<TControl*>(LabelDestinationType),
        static_cast<TControl*>(GroupCase), static_cast<TControl*>(BitOK), static_cast<TControl*>(BitCancel)})
    control->SetShowHint(true);
}

// Adapts the shared structure options to this dialog: the tautomer choice and everything in the
// stereo group that is not a radio button are hidden. Hiding has an effect on the result too,
// since GetIntegerValue passes over a tautomer choice that is not visible.
void TFormSelectCompare::FormCreate() {
  RadioTautomers->SetVisible(false);
  for (int32_t i = 0; i < GroupStereo->ControlCount(); ++i)
    if (!dynamic_cast<TRadioButton*>(GroupStereo->Controls(i))) GroupStereo->Controls(i)->SetVisible(false);
  // The captions match the codes of GetStereoSearchType: this button gives 0 and the next one
  // gives 1.
  RadioStereoCompare->SetCaption("Absolute");
  RadioStereoHard->SetCaption("Relative");
}

// Each entry carries its field number as the item object, because skipped fields make list rows
// and field numbers differ. With fields 0 and 2 comparable and field 1 an array, rows 0 and 1
// carry 0 and 2. A null Base leaves the list empty.
void TFormSelectCompare::FillFieldList(TListBox* List, const TFullDBContent* Base) {
  for (int32_t i = 0; Base && i < Base->Count(); ++i)
    if (const TSingleBase* field = Base->GetItem(i); field && Comparable(*field))
      List->Items().AddObject(field->FieldName, IntToObj(i));
}

// Turns the selected row back into its field; the result is null without a choice or without a
// database, and callers must test for that.
const TSingleBase* TFormSelectCompare::SelectedBase(TListBox* List, const TFullDBContent* Base) const {
  const int32_t field = twobase::SelectedField(List);
  return field >= 0 && Base ? Base->GetItem(field) : nullptr;
}

void TFormSelectCompare::ShowField(TListBox* List, const TFullDBContent* Base, TLabel* TypeLabel,
                                   TLabel* AtomLabel) {
  // Both labels are cleared first, so that nothing of the previous field remains when no field is
  // selected or the new one is not assigned to atoms.
  TypeLabel->SetCaption("");
  AtomLabel->SetCaption("");
  if (const TSingleBase* field = SelectedBase(List, Base)) {
    TypeLabel->SetCaption(field->FieldInfo().Name);
    if (field->TypeFlag & tfAtomAssigned) AtomLabel->SetCaption("Assigned to atoms");
  }
  UpdateControls();
}

void TFormSelectCompare::ListSourceClick(TObject*) {
  ShowField(ListSource, FSourceBase, LabelSourceType, LabelSourceAtomAssigned);
}

void TFormSelectCompare::ListDestinationClick(TObject*) {
  ShowField(ListDestination, FDestinationBase, LabelDestinationType, LabelDestinationAtomAssigned);
}

// Only fields of equal type can be compared: types 5 and 5 enable OK, types 5 and 6 disable it.
// The case option needs two text fields and the stereo group two structure fields, so at most one
// of them is enabled for a pair.
void TFormSelectCompare::UpdateControls() {
  const TSingleBase* source = SelectedBase(ListSource, FSourceBase);
  const TSingleBase* destination = SelectedBase(ListDestination, FDestinationBase);
  if (!source || !destination) {
    BitOK->SetEnabled(false);
    return;
  }
  const bool ok = source->FieldType == destination->FieldType;
  BitOK->SetEnabled(ok);
  const int32_t type = source->FieldType;
  CheckCase->SetEnabled(ok && (type == 6 || type == ftText));
  const bool structures = ok && (type == ftStructure || type == 18);
  RadioTautomers->SetEnabled(structures);
  // This enables or disables every control in the group alike, so RadioStereoNoneClick has to run
  // after it to disable the details again that only "Absolute" uses.
  EnableStereoGroup(structures);
  if (structures) RadioStereoNoneClick(this);
}

void TFormSelectCompare::EnableStereoGroup(bool Value) {
  GroupStereo->SetEnabled(Value);
  for (int32_t i = 0; i < GroupStereo->ControlCount(); ++i) GroupStereo->Controls(i)->SetEnabled(Value);
}

// The detail controls follow CheckAtomUnspecified, which is enabled only while the group is
// enabled and "Absolute" is checked.
void TFormSelectCompare::RadioStereoNoneClick(TObject*) {
  CheckAtomUnspecified->SetEnabled(GroupStereo->Enabled() && RadioStereoCompare->Checked());
  for (TControl* control : {static_cast<TControl*>(Label5), static_cast<TControl*>(CheckDoubleBonds),
                            static_cast<TControl*>(CheckStereorelative)})
    control->SetEnabled(CheckAtomUnspecified->Enabled());
}

// One number serves several options, so the order of the tests decides its meaning. For two text
// fields with the case box checked the result is 1, whatever the salt-part box says.
int32_t TFormSelectCompare::GetIntegerValue() const {
  if (CheckCase->Enabled() && CheckCase->Visible()) return CheckCase->Checked() ? 1 : 0;
  if (RadioTautomers->Enabled() && RadioTautomers->Visible()) return RadioTautomers->ItemIndex();
  return CheckSaltPart->Enabled() && CheckSaltPart->Visible() && CheckSaltPart->Checked() ? 1 : 0;
}

int32_t TFormSelectCompare::GetStereoSearchType() const {
  // A disabled group counts as no stereo comparison, even if one of its buttons is still checked.
  if (!GroupStereo->Enabled() || RadioStereoNone->Checked()) return -1;
  if (RadioStereoCompare->Checked()) return 0;
  return RadioStereoHard->Checked() ? 1 : -1;
}

int32_t TFormSelectCompare::GetSaltPartSearch() const {
  if (!CheckSaltPart->Enabled()) return -1;
  return CheckSaltPart->Checked() ? 1 : 0;
}

int32_t TFormSelectCompare::SourceField() const {
  return twobase::SelectedField(ListSource);
}

int32_t TFormSelectCompare::DestinationField() const {
  return twobase::SelectedField(ListDestination);
}

void TFormSelectCompare::FormShow(TObject*) {
  // The fit is made at the first showing only; later showings keep the size the form has then.
  if (!FFirstRun) return;
  FFirstRun = false;
  FitFormToControls(this, Screen->PixelsPerInch());
}

void TFormSelectCompare::WndProc(TMessage& Message) {
  if (Message.Msg == WM_CLOSE)
    Close();
  else
    TForm::WndProc(Message);
}
