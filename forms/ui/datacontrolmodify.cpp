// The data control between viewing and editing: switching its controls, copying a value from
// another element of the same field, renumbering the atom assignment after a structure edit, the
// focus report of an edited element, and the plug-in window following the element's size.
#include <memory>

#include "core/virtarray.h"
#include "engine/dbmanager.h"
#include "forms/ui/commongrid.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/fieldcontrols.h"
#include "forms/ui/highlightstructure.h"
#include "forms/ui/metapaintbox.h"
#include "forms/ui/olefield.h"
#include "forms/ui/refedit.h"
#include "platform/graphics/pictures.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/sysmetrics.h"
#include "platform/rtl/msgbox.h"
#include "plugins/ui/externalwindow.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"
#include "schema/ui/listcontrols.h"
#include "spectra/ui/spectrumwindow.h"

namespace {

// The field of the molecular weight, which the program computes and no one edits.
constexpr int32_t MolecularWeightID = 3;
constexpr int32_t ftFileLink = 23;

}  // namespace

void TDataControl::SetCanModify(bool Value) {
  FCanModify = !FIsReadOnly && Value;
  TComponent* control = ValueControl();
  for (int32_t i = 0; i < ComponentCount(); ++i) {
    auto* button = dynamic_cast<TSpeedButton*>(Components(i));
    if (!button || button == control) continue;
    button->SetEnabled(button->Tag() != 0 ? !FCanModify : FCanModify);
  }
  if (auto* edit = dynamic_cast<TEdit*>(control)) {
    edit->SetReadOnly(!FCanModify || FForm.FFieldID == MolecularWeightID);
  } else if (auto* memo = dynamic_cast<TMemo*>(control)) {
    memo->SetReadOnly(!FCanModify);
  } else if (auto* check = dynamic_cast<TCheckBox*>(control)) {
    check->SetEnabled(FCanModify);
  } else if (auto* date = dynamic_cast<TNDateEdit*>(control)) {
    date->SetEnabled(FCanModify);
  } else if (auto* ole = dynamic_cast<TNOLEContainer*>(control)) {
    ole->SetCanModify(FCanModify);
  } else if (auto* external = dynamic_cast<TExternalWindow*>(control)) {
    external->SetCanModify(FCanModify);
  } else if (auto* box = dynamic_cast<TMetaPaintBox*>(control)) {
    box->SetCanModify(FCanModify);
  } else if (auto* structure = dynamic_cast<TStructureWindow*>(control)) {
    structure->SetEditEnable(FCanModify);
  } else if (auto* spectrum = dynamic_cast<TGlobalSpectrumWindow*>(control)) {
    spectrum->SetCanModify(FCanModify);
  } else if (auto* label = dynamic_cast<TListLabel*>(control)) {
    label->SetCanModify(FCanModify);
  } else if (auto* grid = dynamic_cast<TCommonGrid*>(control)) {
    grid->SetCanModify(FCanModify);
  } else if (auto* link = dynamic_cast<TRefEdit*>(control)) {
    link->SetCanModify(FCanModify);
  }
  if (FFieldTypeStore != ftFileLink) return;
  // A file link shows what it holds while viewing, and only its button while editing.
  bool shown = false;
  for (int32_t i = 0; i < ComponentCount(); ++i) {
    if (auto* image = dynamic_cast<TImage*>(Components(i))) {
      const TGraphic* picture = image->Picture()->Graphic();
      image->SetVisible(!FCanModify && picture && !picture->Empty());
      shown = shown || image->Visible();
    } else if (auto* memo = dynamic_cast<TMemo*>(Components(i))) {
      memo->SetVisible(!FCanModify && !memo->Text().empty());
      shown = shown || memo->Visible();
    }
  }
  for (int32_t i = 0; i < ComponentCount(); ++i)
    if (auto* button = dynamic_cast<TButton*>(Components(i))) button->SetVisible(!shown);
}

void TDataControl::CopyData(TDataControl* Source) {
  if (!Source) return;
  TSingleBase* field = Field();
  TSingleBase* other = Source->Field();
  if (field && other && field != other) {
    MessageDlg(StrCanNotCopy, mtError, {mbOK});
    return;
  }
  if (!field) field = other;
  if (!field) return;
  auto entry = std::make_unique<TSingleEntry>(field, field->FieldType, field->ArraySize,
                                              (field->TypeFlag & tfRange) != 0,
                                              (field->TypeFlag & tfAtomAssigned) != 0, FManager->FAllList);
  Source->GetData(entry.get());
  SetData(entry.get());
}

bool TDataControl::CorrectAtomAssignment(const TListar* NewEnumerator) {
  if (!NewEnumerator) return false;
  // The assignment grids renumber their rows themselves; they come with the grids.
  if (!FAtomData) return false;
  if (NewEnumerator->MaxIndex() == 0) {
    FAtomData->ReDim(0);
    return false;
  }
  bool dropped = false;
  uint32_t i = 1;
  while (i <= FAtomData->MaxIndex()) {
    const uint16_t atom = FAtomData->GetData(i);
    const uint16_t renumbered =
        atom != 0 && atom <= NewEnumerator->MaxIndex() ? NewEnumerator->GetData(atom) : uint16_t{0};
    if (renumbered == 0) {
      FAtomData->Delete(i, 1);
      dropped = true;
    } else {
      FAtomData->PutData(i, renumbered);
      ++i;
    }
  }
  return dropped;
}

void TDataControl::SetGetTitle(TGetTitle value) {
  FGetTitle = std::move(value);
  if (auto* structure = dynamic_cast<THighlightStructure*>(ValueControl())) structure->GetTitle = FGetTitle;
}

bool TDataControl::InChIrequired() const {
  auto* structure = dynamic_cast<THighlightStructure*>(ValueControl());
  return structure && structure->inChIRequired();
}

void TDataControl::DoEnter() {
  TGroupBox::DoEnter();
  if (RouteMultipletSelection()) return;
  // A single value shows its assigned atoms at once; the grids, which light the atoms of their
  // selected row, come with the grids.
  if (FSWStore) FSWStore->ReadAssignment(this, FAtomData.get());
}

void TDataControl::DoExit() {
  if (FSWStore) FSWStore->ReadAssignment(this, nullptr);
  if (IsModified() && OnChange) OnChange(this);
  TGroupBox::DoExit();
}

void TDataControl::Resize() {
  TGroupBox::Resize();
  if (auto* grid = dynamic_cast<TCommonGrid*>(ValueControl())) WidenGridColumns(grid);
  if (auto* external = dynamic_cast<TExternalWindow*>(ValueControl()))
    external->ResizeControl(0, 0, ClientWidth(), ClientHeight());
}

void TDataControl::WidenGridColumns(TCommonGrid* Grid) {
  auto span = [Grid](int32_t Col) { return Grid->ColWidths(Col) + Grid->GridLineWidth() + 1; };
  int32_t need = 0;
  for (int32_t c = 0; c < Grid->ColCount(); ++c) need += span(c);
  const int32_t available =
      ClientWidth() - 2 * GetSystemMetrics(SM_CXFRAME) - GetSystemMetrics(SM_CXVSCROLL) - 2;
  const int32_t columns = Grid->ColCount() - Grid->FixedCols();
  if (columns <= 0 || need >= available) return;
  // The fixed columns keep their width; the room left is shared by the others.
  const int32_t grow = (available - need) / columns;
  if (grow <= 3) return;
  // The element's own fitting is no layout the user chose for the view form.
  TNotifyEvent layout = std::move(Grid->OnFormChange);
  Grid->OnFormChange = nullptr;
  for (int32_t c = Grid->FixedCols(); c < Grid->ColCount(); ++c)
    Grid->SetColWidths(c, Grid->ColWidths(c) + grow);
  Grid->OnFormChange = std::move(layout);
}

void TDataControl::WatchFocus(TWinControl* Control) {
  for (int32_t i = 0; i < Control->ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(Control->Controls(i));
    if (!child) continue;
    TNotifyEvent enter = std::move(child->OnEnter), exit = std::move(child->OnExit);
    child->OnEnter = [this, enter](TObject* Sender) {
      if (enter) enter(Sender);
      ChildEntered();
    };
    child->OnExit = [this, exit](TObject* Sender) {
      if (exit) exit(Sender);
      ChildExited();
    };
    WatchFocus(child);
  }
}

void TDataControl::ChildEntered() {
  if (FHasFocus) return;
  FHasFocus = true;
  DoEnter();
}

void TDataControl::ChildExited() {
  // The form already names the control that takes the focus: a move inside the element is none.
  const TForm* form = GetParentForm(this);
  const TWinControl* next = form ? form->ActiveControl() : nullptr;
  if (!FHasFocus || (next && ContainsControl(next))) return;
  FHasFocus = false;
  DoExit();
}
