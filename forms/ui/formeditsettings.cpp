// The view-form editor's settings of the selected element (number style, multi-line text, spectrum
// field, fit to page, picture kind with its preview, axes) and its properties, changed in the
// property inspector on a live sample of the control that the element becomes.
#include <memory>

#include "forms/proplist.h"
#include "forms/ui/changeproperties.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/formedit.h"
#include "forms/ui/propertystrings.h"
#include "forms/ui/staticcontrols.h"
#include "platform/gui/application.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "plugins/customgraphics.h"
#include "printing/ui/dialogcontrols.h"
#include "printing/ui/picturekinds.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

// The rows of the number style; a row's index is the style + 2.
const char* const RealStyleRows[] = {"Auto", "Scientific", "0", "1", "2", "3", "4", "5", "6"};
// The properties dialog opens this long after it was asked for, when the mouse action that asked
// has ended.
constexpr uint32_t PropertiesDelay = 300;

TCheckBox* AddCheck(TComponent* Owner, TWinControl* Parent, int32_t Y, const char* Caption) {
  auto* c = Place(new TCheckBox(Owner), Parent, 8, Y, 196, 20);
  c->SetCaption(Caption);
  return c;
}

// Decides whether the number style combo is enabled, not what is stored. Text lines and multiplets
// are absent on purpose: they use FRealStyle for another meaning, so KeepsRealStyle includes them
// and this test does not.
bool HasRealStyle(int32_t Type) {
  return Type == ftv::Real || Type == ftv::RealUnits || Type == ftv::Calculated || Type == ftv::Record;
}

// The match is case-sensitive and may lie anywhere in Text, so the caller upper-cases the name
// first and passes upper-case parts.
bool ContainsAny(const AnsiString& Text, std::initializer_list<const char*> Parts) {
  for (const char* part : Parts)
    if (Text.find(part) != AnsiString::npos) return true;
  return false;
}

}  // namespace

// The range test relies on Real to Integer being consecutive in the type numbering; a type
// inserted between them would be taken as a number. ShowFieldSettings shows the picture group for
// the same set of fields, so change both together.
bool TFormCreate::ShowsPicture(const TSingleBase& Field) {
  if (Field.FieldType >= ftv::Real && Field.FieldType <= ftv::Integer)
    return Field.ArraySize >= 1 && Field.ArraySize <= 3;
  return Field.FieldType == ftv::PackedArray || Field.FieldType == ftv::NMRMultiplets;
}

// FRealStyle has three readings: a number style for numeric types, the multi-line switch for
// ANSIString (0 means on), and the index of the spectrum field in FDBContent for NMRMultiplets.
bool TFormCreate::KeepsRealStyle(int32_t FieldType) {
  return FieldType == ftv::NMRMultiplets || FieldType == ftv::Real || FieldType == ftv::RealUnits ||
         FieldType == ftv::Calculated || FieldType == ftv::ANSIString;
}

// The style combo, the multi-line check and the spectrum combo occupy the same spot at height 78;
// ShowFieldSettings decides which of them is visible. StretchHandle1 must exist before this runs,
// because its double click is wired here. With a PictureTop of 300 and a group 204 high the result
// is 504.
int32_t TFormCreate::BuildSettingsControls(TWinControl* Group, TWinControl* Panel, int32_t PictureTop) {
  ComboRealStyle = Place(new TComboBox(this), Group, 8, 78, 196, 22);
  ComboRealStyle->SetStyle(csDropDownList);
  for (const char* row : RealStyleRows) ComboRealStyle->Items().Add(row);
  ComboRealStyle->OnChange = [this](TObject* Sender) { ComboRealStyleChange(Sender); };
  LabelRealStyle = AddLabel(this, Group, 8, 62, "&Real style", ComboRealStyle);
  CheckDisplayAsMemo = AddCheck(this, Group, 78, "Multi-line text");
  CheckDisplayAsMemo->OnClick = [this](TObject* Sender) { CheckDisplayAsMemoClick(Sender); };
  ComboSpectrumField = Place(new TComboBox(this), Group, 8, 78, 196, 22);
  ComboSpectrumField->SetStyle(csDropDownList);
  ComboSpectrumField->OnChange = [this](TObject* Sender) { ComboSpectrumFieldChange(Sender); };
  LabelSpectrumName = AddLabel(this, Group, 8, 62, "Spectrum field", ComboSpectrumField);
  CheckScroll = AddCheck(this, Group, 194, "Fit to p&age");
  CheckScroll->OnClick = [this](TObject* Sender) { CheckScrollClick(Sender); };
  BitProperties = Place(new TBitBtn(this), Group, 8, 220, 196, 25);
  BitProperties->SetCaption("Properties...");
  BitProperties->OnClick = [this](TObject* Sender) { StretchHandle1DblClick(Sender); };

  GroupPicture = Place(new TGroupBox(this), Panel, 8, PictureTop, 212, 204);
  GroupPicture->SetCaption("Pict&ure");
  ComboPicture = Place(new TComboBox(this), GroupPicture, 8, 20, 196, 22);
  ComboPicture->SetStyle(csDropDownList);
  ComboPicture->OnChange = [this](TObject* Sender) { ComboPictureChange(Sender); };
  Image1 = Place(new TImage(this), GroupPicture, 8, 48, 196, 100);
  Image1->SetCenter(true);
  Image1->SetProportional(true);
  Image1->SetShowHint(true);
  CheckScale = AddCheck(this, GroupPicture, 154, "D&isplay axes");
  CheckScale->SetHint(GetResString(4374));
  CheckScale->SetShowHint(true);
  CheckScale->OnClick = [this](TObject* Sender) { CheckScaleClick(Sender); };
  CheckAxes = AddCheck(this, GroupPicture, 178, "Invert &X axis");
  CheckAxes->OnClick = [this](TObject* Sender) { CheckAxesClick(Sender); };

  FTimerProperties = new TTimer(this);
  // The timer stays off until StretchHandle1DblClick arms it, and its handler turns it off again,
  // so each request leads to a single tick.
  FTimerProperties->SetEnabled(false);
  FTimerProperties->SetInterval(PropertiesDelay);
  FTimerProperties->OnTimer = [this](TObject* Sender) { TimerPropertiesTimer(Sender); };
  StretchHandle1->OnDblClick = [this](TObject* Sender) { StretchHandle1DblClick(Sender); };
  return PictureTop + GroupPicture->Height();
}

// Offers the packed arrays and the two-column real fields as sources for a multiplet's spectrum.
// Rows are appended without clearing the combo, so a second call on a filled list would double
// them.
void TFormCreate::ListSpectrumFields() {
  int32_t chosen = -1;
  for (int32_t i = 0; i < FDBContent->Count(); ++i) {
    const TSingleBase* f = FDBContent->GetItem(i);
    if (!f) continue;
    const bool curve = f->FieldType == ftv::PackedArray ||
                       ((f->FieldType == ftv::Real || f->FieldType == ftv::RealUnits) && f->ArraySize == 2);
    const AnsiString name = AnsiUpperCase(f->FieldName);
    // Exclusion comes before the preselection below: "IR spectrum" contains "SPECTR" but is
    // dropped for its "IR", while "1H spectrum" stays.
    if (!curve || ContainsAny(name, {"PEAK", "MS", "IR"})) continue;
    // The row carries the field's index in FDBContent, because skipped fields make row numbers and
    // field indexes differ. ComboSpectrumFieldChange copies this number into FRealStyle.
    ComboSpectrumField->Items().AddObject(f->FieldName, TObjSlot::FromInt(i));
    // A later match replaces an earlier one, so the last likely spectrum is preselected; without a
    // match the index stays -1 and nothing is chosen.
    if (ContainsAny(name, {"SPECTR", "1H"})) chosen = ComboSpectrumField->Items().Count() - 1;
  }
  ComboSpectrumField->SetItemIndex(chosen);
}

const TSingleBase* TFormCreate::FieldOf(const TDataGroupBox* Element) const {
  return Element ? FieldOfRow(RowOfField(Element->FFieldID)) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// The panel laid out for a field

void TFormCreate::ShowFieldSettings(const TSingleBase* Field) {
  // A null Field stands for a static or unassigned element; it is treated as type 0 and leaves the
  // method before picture rows are added.
  const int32_t type = Field ? Field->FieldType : 0;
  // 1.
  LabelType->SetCaption(Field ? Field->FieldInfo().Name : GetResString(4361));
  // 2.
  LabelRealStyle->SetVisible(true);
  // For a text line the multi-line check takes the combo's place; exactly one of the two is
  // visible until the multiplet branch hides both.
  ComboRealStyle->SetVisible(type != ftv::ANSIString);
  CheckDisplayAsMemo->SetVisible(type == ftv::ANSIString);
  LabelSpectrumName->SetVisible(false);
  ComboSpectrumField->SetVisible(false);
  const bool real = HasRealStyle(type);
  LabelRealStyle->SetEnabled(real);
  ComboRealStyle->SetEnabled(real);
  // 3. Plug-in types have no properties.
  const bool attached = StretchHandle1->Attached();
  // Without a field the button is enabled even when the handle is not attached;
  // TimerPropertiesTimer then finds no selected element and does nothing.
  BitProperties->SetEnabled(!Field || (attached && type < ftv::PluginData));
  // 4.
  ComboFields->SetEnabled(attached);
  for (TEdit* e : {EditLeft, EditTop, EditWidth, EditHeight}) e->SetEnabled(attached);
  // 5.
  const bool numberArray =
      Field && type >= ftv::Real && type <= ftv::Integer && Field->ArraySize >= 1 && Field->ArraySize <= 3;
  // Covers number arrays only; the multiplet and packed array branches below switch the group on
  // for themselves.
  GroupPicture->SetVisible(numberArray);
  CheckScroll->SetEnabled(true);
  // The rows depend on the field's type and array size, so they are rebuilt on each call. A choice
  // made earlier is lost here, which is why ShowElementSettings selects the picture row
  // afterwards.
  ComboPicture->Clear();
  if (!Field) return;
  if (type == ftv::NMRMultiplets) {
    // 6.
    GroupPicture->SetVisible(true);
    AddPictureRow(PictureTable);
    AddPictureRow(PictureSpline);
    LabelRealStyle->SetVisible(false);
    ComboRealStyle->SetVisible(false);
    CheckDisplayAsMemo->SetVisible(false);
    LabelSpectrumName->SetVisible(true);
    ComboSpectrumField->SetVisible(true);
  } else if (type == ftv::PackedArray) {
    // 7.
    GroupPicture->SetVisible(true);
    AddPictureRow(PictureSpline);
    CheckScale->SetEnabled(true);
    CheckAxes->SetEnabled(true);
  } else if (numberArray) {
    // 8.
    for (const int32_t kind : ArrayPictureKinds(Field->ArraySize)) AddPictureRow(kind);
    AddPluginPictureRows(*Field);
  }
  ComboPicture->SetItemIndex(0);
}

// The kind travels with the row as its object, so readers never depend on the order in which rows
// were added.
void TFormCreate::AddPictureRow(int32_t Kind) {
  ComboPicture->Items().AddObject(PictureKindName(Kind), TObjSlot::FromInt(Kind));
}

// Adds the plug-in graphics whose type and array size equal the field's, whose range and atom
// rules fit its flags, and which can draw as a metafile or in a paint window.
void TFormCreate::AddPluginPictureRows(const TSingleBase& Field) {
  int32_t position = 0;
  for (const TCustomGraphics* g = CustomGraphicsList; g; g = g->NextGraphics()) {
    // Counts every graphic in the list, including those not offered, so that the number is a
    // position in the whole list, starting at 1. If only the third one fits, its row holds
    // PluginPictureStyle + 3, and ComboPictureChange passes 3 to CustomGraphicID.
    ++position;
    if (g->FieldType() == Field.FieldType && g->ArraySize() == Field.ArraySize &&
        GraphicRuleFits(g->RangeFlag(), (Field.TypeFlag & tfRange) != 0) &&
        GraphicRuleFits(g->AtomAssigned(), (Field.TypeFlag & tfAtomAssigned) != 0) &&
        (g->IsMetafile() || g->IsPaintWindow()))
      ComboPicture->Items().AddObject(g->FieldName(), TObjSlot::FromInt(PluginPictureStyle + position));
  }
}

// Element has to be the selected one already, since the change handlers called from here write to
// SelectedElement. SelectPictureRow must follow ShowFieldSettings, which refills the picture
// combo.
void TFormCreate::ShowElementSettings(TDataGroupBox* Element, const TSingleBase& Field) {
  if (Field.FieldType == ftv::NMRMultiplets)
    ComboSpectrumField->SetItemIndex(ComboSpectrumField->Items().IndexOfObject(TObjSlot::FromInt(Element->FRealStyle)));
  else
    ComboRealStyle->SetItemIndex(Element->FRealStyle + 2);
  CheckDisplayAsMemo->SetChecked(Element->FRealStyle == 0);
  CheckScroll->SetChecked(Element->FFitPage);
  // Called directly so that the hint matches the new state even if the check mark did not change.
  CheckScrollClick(CheckScroll);
  ShowFieldSettings(&Field);
  CheckScale->SetChecked(Element->FHasRuler);
  CheckAxes->SetChecked(Element->FIsDescendent);
  SelectPictureRow(*Element);
}

// A plug-in's position can change with the set of loaded plug-ins, so the stored style only tells
// that it is a plug-in, and the position is looked up again from FPictureID. If no row matches,
// the first is taken, and ComboPictureChange writes that row's kind into the selected element.
void TFormCreate::SelectPictureRow(const TDataGroupBox& Element) {
  int32_t kind = Element.FPictureStyle;
  if (kind >= PluginPictureStyle) {
    // A plug-in the program no longer has matches no row.
    const int32_t position = CustomGraphicIndex(Element.FPictureID);
    kind = position > 0 ? PluginPictureStyle + position : -1;
  }
  const int32_t row = ComboPicture->Items().IndexOfObject(TObjSlot::FromInt(kind));
  ComboPicture->SetItemIndex(row < 0 ? 0 : row);
  ComboPictureChange(ComboPicture);
}

// ---------------------------------------------------------------------------------------------
// The settings changed

void TFormCreate::ComboRealStyleChange(TObject*) {
  TDataGroupBox* e = SelectedElement();
  if (!e || ComboRealStyle->ItemIndex() < 0) return;
  // Row 0 "Auto" gives -2, row 1 "Scientific" gives -1, and row 4 "2" gives 2, the style a new
  // element starts with.
  e->FRealStyle = ComboRealStyle->ItemIndex() - 2;
  FIsModified = true;
}

void TFormCreate::CheckDisplayAsMemoClick(TObject*) {
  // Only a text line's style is the multi-line switch: showing another element must not change
  // its number style.
  TDataGroupBox* e = SelectedElement();
  const TSingleBase* f = FieldOf(e);
  if (!f || f->FieldType != ftv::ANSIString) return;
  // 2 is the default of FRealStyle, and ShowElementSettings ticks the check only for 0.
  e->FRealStyle = CheckDisplayAsMemo->Checked() ? 0 : 2;
  FIsModified = true;
}

void TFormCreate::ComboSpectrumFieldChange(TObject*) {
  TDataGroupBox* e = SelectedElement();
  if (!e) return;
  const int32_t row = ComboSpectrumField->ItemIndex();
  // No choice is stored as -1 because 0 is a valid field index.
  e->FRealStyle = row < 0 ? -1 : static_cast<int32_t>(ComboSpectrumField->Items().Objects(row).AsInt());
  FIsModified = true;
}

void TFormCreate::CheckScrollClick(TObject*) {
  if (TDataGroupBox* e = SelectedElement()) {
    e->FFitPage = CheckScroll->Checked();
    FIsModified = true;
  }
  CheckScroll->SetHint(GetResString(CheckScroll->Checked() ? 4372 : 4373));
  CheckScroll->SetShowHint(true);
}

void TFormCreate::CheckScaleClick(TObject*) {
  if (TDataGroupBox* e = SelectedElement()) {
    e->FHasRuler = CheckScale->Checked();
    FIsModified = true;
  }
}

void TFormCreate::CheckAxesClick(TObject*) {
  if (TDataGroupBox* e = SelectedElement()) {
    e->FIsDescendent = CheckAxes->Checked();
    FIsModified = true;
  }
}

// Runs for the user's choice and also from SelectPictureRow when an element is shown. Without a
// selected element it still updates the preview.
void TFormCreate::ComboPictureChange(TObject*) {
  // 1.
  TDataGroupBox* e = SelectedElement();
  const TSingleBase* f = FieldOf(e);
  const bool packed = f && f->FieldType == ftv::PackedArray;
  CheckScale->SetEnabled(packed);
  CheckAxes->SetEnabled(packed);
  const int32_t row = ComboPicture->ItemIndex();
  if (row < 0) return;
  // 2.
  const auto kind = static_cast<int32_t>(ComboPicture->Items().Objects(row).AsInt());
  if (e) {
    e->FPictureStyle = kind;
    // The ID is stored beside the style because it identifies the plug-in when positions shift. A
    // built-in kind leaves the old ID in place; it is read only for plug-in styles.
    if (kind >= PluginPictureStyle) e->FPictureID = CustomGraphicID(kind - PluginPictureStyle);
  }
  // Packed arrays keep the axis checks for any kind, number arrays only when the kind is not a
  // table, and multiplets never.
  if ((!f || f->FieldType != ftv::NMRMultiplets) && (kind != PictureTable || packed)) {
    CheckScale->SetEnabled(true);
    CheckAxes->SetEnabled(true);
  }
  FIsModified = true;
  // 3.
  if (kind >= PluginPictureStyle) {
    Image1->SetHint("");
    ShowGraphicPreview(Image1, FindCustomGraphics(CustomGraphicID(kind - PluginPictureStyle)));
  } else {
    ShowPictureKindPreview(Image1, kind);
  }
}

// ---------------------------------------------------------------------------------------------
// Properties

void TFormCreate::StretchHandle1DblClick(TObject*) {
  // Without a manager no request is made, since the sample of a data field is built on it.
  if (FManager) FTimerProperties->SetEnabled(true);
}

void TFormCreate::TimerPropertiesTimer(TObject*) {
  // 2.
  FTimerProperties->SetEnabled(false);
  // The selection may have changed or gone during the delay, so it is read now and not when the
  // dialog was asked for.
  TDataGroupBox* e = SelectedElement();
  if (!FManager || !e) return;
  // 3. A text too long to be stored is not applied either.
  TSingleForm rec;
  TFormDescription::ZeroSingleForm(rec);
  rec.FFieldID = e->FFieldID;
  rec.FRealStyle = e->FRealStyle;
  rec.FPictureStyle = e->FPictureStyle;
  if (e->FPropertyString.size() <= MaxPropertyString) rec.FPropertyString = e->FPropertyString;
  // 4. The inspector lists the published properties of the sample's class.
  RegisterFormsPublishedClasses();
  // The two smart pointers own the sample in its two forms, and sample only points to it. They are
  // declared before the dialog, so the dialog is destroyed first.
  std::unique_ptr<TControl> staticSample;
  std::unique_ptr<TDataControl> dataControl;
  TControl* sample = nullptr;
  // Static kind codes are negative and 0 is unassigned; a positive value is a field's ThisID and
  // needs a real data control.
  if (e->FFieldID <= 0) {
    staticSample.reset(CreateStaticControl(this, rec));
    sample = staticSample.get();
  } else {
    RegisterDataControlPublishedClasses();
    dataControl = std::make_unique<TDataControl>(this, FManager, rec);
    // The control exists only to be inspected and must not appear on the editor.
    dataControl->SetVisible(false);
    sample = dataControl->MainControl();
  }
  if (!sample) return;
  // 5. A drag of the handle that the double click may have started ends here.
  const TPoint screen = Mouse->CursorPos();
  const TPoint p = StretchHandle1->ScreenToClient(screen);
  const bool inside = p.X > 0 && p.Y > 0;
  if (inside) StretchHandle1->MouseUp(mbLeft, {}, p.X, p.Y);
  // 6.
  std::unique_ptr<TFormChangeProperties> dialog(TFormChangeProperties::CreateFilteredZARN(this));
  dialog->ZPropList1->SetCurrentObject(sample);
  dialog->ShowModal();
  // 7.
  if (dialog->ZPropList1->Modified()) {
    FIsModified = true;
    AnsiString text = ControlToPropertyString(sample);
    // Done before the length test, so only the remaining text counts against MaxPropertyString. If
    // it is still too long, the element keeps its former properties and the message gives both
    // lengths.
    RemoveLayoutProperties(text);
    if (text.size() <= MaxPropertyString)
      e->FPropertyString = text;
    else
      MessageDlg(Format(GetResString(4375), static_cast<int32_t>(text.size()), static_cast<int32_t>(MaxPropertyString)),
                 mtError, {mbOK});
  }
  // Detaches the inspector while the sample still exists, so the dialog holds no pointer to it
  // when both are destroyed.
  dialog->ZPropList1->SetCurrentObject(nullptr);
  // 8. The handle stays selected and focused.
  Mouse->SetCursorPos(screen);
  // CanFocus is asked first because focusing a control that is hidden or disabled raises an error.
  if (inside && StretchHandle1->Attached() && StretchHandle1->CanFocus()) StretchHandle1->SetFocus();
}
