// Values brought into the form's controls from outside: a spectrum read from a file into a spectrum
// control, and a structure dragged from the data cache onto a structure control.
#include <memory>

#include "core/story.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/highlightstructure.h"
#include "molecule/atomarray.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "records/singleentry.h"
#include "records/ui/fielddatadialogs.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/viewform.h"
#include "spectra/dataicons.h"
#include "spectra/spectrum.h"
#include "spectra/ui/graphdlg.h"
#include "spectra/ui/paintdata.h"
#include "spectra/ui/spectrumwindow.h"

namespace {

constexpr const char* StrLoadRefused = "Can not load - update mode is turned to OFF";

}  // namespace

void TMDIChild::LoadSpectrumToControl(TObject* Sender) {
  auto* window = dynamic_cast<TGlobalSpectrumWindow*>(Sender);
  if (!window || !FSelectedForm) return;
  // 1. The element whose control holds the window.
  TDataControl* control = nullptr;
  for (uint32_t i = 1; i <= FSelectedForm->DataCount() && !control; ++i) {
    auto* candidate = dynamic_cast<TDataControl*>(FSelectedForm->GetData(i).FControlStore);
    if (candidate && window->Owner() == candidate) control = candidate;
  }
  if (!control) return;
  TSingleBase* field = DBManager->FDBContent->SBFromID(control->FormContent().FFieldID);
  if (!field) return;
  // 2. and 3.
  TSingleEntry value(field, field->FieldType, field->ArraySize, (field->TypeFlag & tfRange) != 0,
                     (field->TypeFlag & tfAtomAssigned) != 0, DBManager->FAllList);
  if (!LoadFieldDataDialog(&value)) return;
  std::unique_ptr<TSpectrum> spectrum = value.CreateSpectrum(window->GraphicType());
  if (!spectrum) return;
  const AnsiString name = spectrum->GraphicName();
  const auto overlay = [&] {
    spectrum->SetColor(clBlue);
    window->AddSpectrum(spectrum.get());
    StoryAdd(this, Format("array %s was added to view", name));
  };
  if (control->CanModify()) {
    // 4. A spectrum without points is no value to keep.
    if (window->Count() == 1 && window->Spectrum(0)->IsEmpty()) window->Clear();
    if (window->Count() > 0) {
      std::unique_ptr<TFormNewGraphic> ask(CreateForm<TFormNewGraphic>(this));
      if (ask->ShowModal() != mrOk) return;
      if (ask->RadioType->ItemIndex() == 1) {
        overlay();
      } else {
        window->ChangeSpectrum(0, spectrum.get());
        window->SetModified(true);
        StoryAdd(this, Format("array was substituted by new array: %s.", name));
      }
    } else {
      window->AddSpectrum(spectrum.get());
      window->SetModified(true);
    }
  } else if (window->Count() == 0) {
    // 5.
    StoryAdd(this, StrLoadRefused);
    if (FDisplayMessage) MessageDlg(StrLoadRefused, mtError, {mbOK});
    return;
  } else {
    overlay();
  }
  window->Invalidate();
}

namespace {

// The structure a data-cache thumbnail carries; nil for anything else.
TStructureIcon* DraggedStructure(TObject* Source) {
  auto* thumbnail = dynamic_cast<TPaintData*>(Source);
  return thumbnail ? dynamic_cast<TStructureIcon*>(thumbnail->Data()) : nullptr;
}

}  // namespace

void TMDIChild::StructureDragOver(TObject* /*Sender*/, TObject* Source, int32_t /*X*/, int32_t /*Y*/,
                                  TDragState /*State*/, bool& Accept) {
  Accept = DBManager->FIsUpdateEnabled && DraggedStructure(Source);
}

void TMDIChild::StructureDragDrop(TObject* Sender, TObject* Source, int32_t /*X*/, int32_t /*Y*/) {
  TStructureIcon* icon = DraggedStructure(Source);
  auto* structure = dynamic_cast<THighlightStructure*>(Sender);
  if (!DBManager->FIsUpdateEnabled || !icon || !icon->Molecule() || !structure) return;
  structure->ReadMolecule(icon->Molecule());
  // The dropped atoms are new to the record: none carries an earlier number.
  TAtomArray& atoms = *structure->Molecule()->FAtom;
  for (uint32_t i = 1; i <= atoms.NAtoms(); ++i) atoms.SetAEnumerator(i, 0);
  structure->SetIsModified(true);
  structure->RescaleStructure();
  StoryAdd(this, Format("Chemical structure was substituted by %s structure",
                        dynamic_cast<TPaintData*>(Source)->FileName()));
}
