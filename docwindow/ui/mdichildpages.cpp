// The document window's form pages: one tab page for each page of the selected view form, with a
// data control for each field element; the window's answers to its controls (structure edits,
// renumbered atoms, navigation requests from structure windows, the whole record) and the zoom.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/story.h"
#include "core/virtarray.h"
#include "docwindow/mainservices.h"
#include "docwindow/ui/mdichild.h"
#include "docwindow/ui/placecontrol.h"
#include "drawing/drawmolecule.h"
#include "editor/ui/structw.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/highlightstructure.h"
#include "forms/ui/navigator.h"
#include "forms/ui/staticcontrols.h"
#include "molecule/atomarray.h"
#include "platform/gui/application.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/menus.h"
#include "platform/gui/rxctrls.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/fieldtypes.h"
#include "schema/viewform.h"
#include "spectra/ui/spectrumwindow.h"

namespace {

// The field type of NMR multiplets, whose elements light their atoms on a structure.
constexpr int32_t ftMultiplets = 24;

TScrollBox* PageScrollBox(const TTabSheet* Page) {
  for (int32_t i = 0; i < Page->ControlCount(); ++i)
    if (auto* box = dynamic_cast<TScrollBox*>(Page->Controls(i))) return box;
  return nullptr;
}

// The controls of every form of the engine are about to go: no element may keep pointing at one.
void ForgetControls(TFullFormContent& Forms) {
  for (int32_t f = 0; f < Forms.Count(); ++f) {
    TFormDescription* form = Forms.GetItem(f);
    for (uint32_t i = 1; form && i <= form->DataCount(); ++i) {
      TSingleForm item = form->GetData(i);
      if (!item.FControlStore) continue;
      item.FControlStore = nullptr;
      form->SetData(i, item);
    }
  }
}

int32_t Zoomed(int32_t Design, int32_t Percent) {
  return static_cast<int32_t>(std::nearbyint(static_cast<double>(Design) * Percent / 100.0));
}

}  // namespace

void TMDIChild::LayoutFormPages(TFormDescription* Form) {
  ForgetControls(*DBManager->FDBFormContent);
  const int32_t pageCount = Form ? Form->PageCount() : 0;
  // 1. As many pages as the form has, each with a new scroll box.
  while (FormPages->PageCount() > pageCount) delete FormPages->Pages(FormPages->PageCount() - 1);
  while (FormPages->PageCount() < pageCount) {
    auto* page = new TTabSheet(FormPages);
    page->SetPageControl(FormPages);
  }
  std::vector<TScrollBox*> boxes;
  for (int32_t p = 0; p < pageCount; ++p) {
    TTabSheet* page = FormPages->Pages(p);
    delete PageScrollBox(page);
    auto* box = new TScrollBox(page);
    box->SetParent(page);
    box->SetAlign(alClient);
    page->SetCaption(Form->GetPageName(static_cast<uint32_t>(p)));
    boxes.push_back(box);
  }
  if (!Form) return;
  // 2. The elements, in element order; one on a page the form lacks goes to the first page.
  THighlightStructure* firstStructure = nullptr;
  std::vector<THighlightStructure*> structures(Form->DataCount() + 1, nullptr);
  std::vector<int32_t> pages(Form->DataCount() + 1, 0);
  for (uint32_t i = 1; i <= Form->DataCount() && !boxes.empty(); ++i) {
    TSingleForm item = Form->GetData(i);
    const int32_t page = item.FPageNumber >= 0 && item.FPageNumber < pageCount ? item.FPageNumber : 0;
    pages[i] = page;
    TScrollBox* box = boxes[static_cast<size_t>(page)];
    if (item.FFieldID <= 0) {
      CreateStaticControl(box, item);
      continue;
    }
    auto* control = new TDataControl(box, DBManager.get(), item);
    control->OnChange = [this](TObject* Sender) { DataControlChanged(Sender); };
    control->OnGetAllData = [this](TObject* Sender) { CollectAllData(Sender); };
    control->Structure = [this] { return CurrentStructure(); };
    control->SetGetTitle([this] { return FTitleCurrentEntry; });
    control->OnFormModify = [this](TObject* Sender) { FormElementModified(Sender); };
    item.FControlStore = control;
    Form->SetData(i, item);
    const TSingleBase* field = DBManager->FDBContent->SBFromID(item.FFieldID);
    auto* structure = dynamic_cast<THighlightStructure*>(control->MainControl());
    if (field && field->FieldType == ftStructure && structure) {
      if (!firstStructure) firstStructure = structure;
      structures[i] = structure;
      // The control marks its own value edited; the window learns of the edit after it.
      structure->OnModify = [this, own = std::move(structure->OnModify)](TObject* Sender) {
        if (own) own(Sender);
        StructureEdited(Sender);
      };
      structure->EnumeratorChanged = [this](TObject* Sender) { return AtomsRenumbered(Sender); };
      structure->SpecialCommand = [this](TObject* Sender, int32_t& Code, int32_t& Value) {
        return StructureCommand(Sender, Code, Value);
      };
      structure->OnDragOver = [this](TObject* Sender, TObject* Source, int32_t X, int32_t Y, TDragState State,
                                     bool& Accept) {
        StructureDragOver(Sender, Source, X, Y, State, Accept);
      };
      structure->OnDragDrop = [this](TObject* Sender, TObject* Source, int32_t X, int32_t Y) {
        StructureDragDrop(Sender, Source, X, Y);
      };
      if (TPopupMenu* menu = structure->PopupMenu()) {
        menu->Items()->Add(NewItem("-", scNone, false, true, nullptr));
        menu->Items()->Add(NewItem("Add to data cache", scNone, false, true, [structure](TObject*) {
          if (TMainWindowServices* main = MainWindowServices()) main->AddToCash(structure);
        }));
      }
    }
    if (auto* spectrum = dynamic_cast<TGlobalSpectrumWindow*>(control->MainControl())) {
      spectrum->OnLoadGraphic = [this](TObject* Sender) { LoadSpectrumToControl(Sender); };
      spectrum->OnSaveGraphic = [](TObject* Sender) {
        if (TMainWindowServices* main = MainWindowServices()) main->SaveGraphic(Sender);
      };
      spectrum->OnAddToCash = [](TObject* Sender) {
        if (TMainWindowServices* main = MainWindowServices()) main->AddToCash(Sender);
      };
    }
  }
  // 3. The scroll boxes size their client areas to the controls they hold. From now on they fit
  // their controls to their own size, and do so at once.
  for (TScrollBox* box : boxes) {
    box->OnResize = [this](TObject* Sender) { PageScrollBoxResize(Sender); };
    PageScrollBoxResize(box);
  }
  // 4. Atom-assigned and multiplet elements light their atoms on the last structure of their
  // page, or else on the form's first structure.
  if (firstStructure) {
    for (uint32_t i = 1; i <= Form->DataCount(); ++i) {
      const TSingleForm item = Form->GetData(i);
      auto* control = dynamic_cast<TDataControl*>(item.FControlStore);
      const TSingleBase* field = DBManager->FDBContent->SBFromID(item.FFieldID);
      if (!control || !field || !((field->TypeFlag & tfAtomAssigned) || field->FieldType == ftMultiplets))
        continue;
      THighlightStructure* connected = firstStructure;
      for (uint32_t k = 1; k <= Form->DataCount(); ++k)
        if (structures[k] && pages[k] == pages[i]) connected = structures[k];
      control->SetStructureConnected(connected);
    }
  }
  // 5.
  Panel3->SetVisible(FEnumerator->Count() > 0);
  SetFormCanModify(DBManager->FIsUpdateEnabled);
}

void TMDIChild::SetFormCanModify(bool Value) {
  if (!FSelectedForm) return;
  for (uint32_t i = 1; i <= FSelectedForm->DataCount(); ++i)
    if (auto* control = dynamic_cast<TDataControl*>(FSelectedForm->GetData(i).FControlStore))
      control->SetCanModify(Value);
}

void TMDIChild::StructureEdited(TObject* Sender) {
  FEntryModified = true;
  Navigator->SetIsModified(true);
  auto* structure = dynamic_cast<TStructureWindow*>(Sender);
  if (!structure) return;
  DataControlChanged(dynamic_cast<TDataControl*>(structure->Owner()));
  if (structure->Molecule()) GridShowStructure(*structure->Molecule());
}

bool TMDIChild::AtomsRenumbered(TObject* Sender) {
  auto* structure = dynamic_cast<TStructureWindow*>(Sender);
  if (!structure || !structure->Molecule() || !FSelectedForm) return false;
  // Each atom still carries the number it had before the edit.
  const TAtomArray& atoms = *structure->Molecule()->FAtom;
  uint16_t largest = 0;
  for (uint32_t i = 1; i <= atoms.NAtoms(); ++i) largest = std::max(largest, atoms.AEnumerator(i));
  TListar renumbering(largest);
  for (uint32_t i = 1; i <= atoms.NAtoms(); ++i)
    if (const uint16_t old = atoms.AEnumerator(i); old > 0)
      renumbering.PutData(old, static_cast<uint16_t>(i));
  bool changed = false;
  for (uint32_t i = 1; i <= FSelectedForm->DataCount(); ++i) {
    auto* control = dynamic_cast<TDataControl*>(FSelectedForm->GetData(i).FControlStore);
    if (!control) continue;
    try {
      changed = control->CorrectAtomAssignment(&renumbering) || changed;
    } catch (const std::exception&) {
      // A control that cannot renumber is skipped; the others still are.
    }
  }
  if (changed) {
    Navigator->SetIsModified(true);
    FEntryModified = true;
  }
  return changed;
}

int32_t TMDIChild::StructureCommand(TObject* Sender, int32_t& Code, int32_t& Value) {
  switch (Code) {
    case scMoveRecord:
      Navigator->Clickulator(Value);
      return 1;
    case scAppendRecord: {
      auto* structure = dynamic_cast<TStructureWindow*>(Sender);
      if (!structure || !structure->Molecule() || !DBManager->CanAppend()) return 0;
      FAppendedMolecule->MoleculeCopy(structure->Molecule());
      // The window's structure is the new record's: the element shows the shown record's own again,
      // so that saving the shown record first cannot write the new structure into it.
      if (auto* control = dynamic_cast<TDataControl*>(structure->Owner()); control && FSelectedForm) {
        const int32_t record = Navigator->CurrentRecord();
        for (uint32_t i = 1; i <= FSelectedForm->DataCount(); ++i) {
          const TSingleForm item = FSelectedForm->GetData(i);
          TSingleEntry* entry = item.FControlStore == control ? EntryOfFormItem(item) : nullptr;
          if (!entry) continue;
          if (record > 0 && DBManager->ReadEntry(PhysicalOfRecord(record))) {
            control->SetData(entry);
          } else {
            structure->SetIsModified(false);
          }
          break;
        }
      }
      TDataManipulateEvent previous = Navigator->OnAppend();
      Navigator->SetOnAppend([this](TObject* Navigator_) { return AppendStructureRecord(Navigator_); });
      try {
        Navigator->Clickulator(-TZOVNavigator::cdAdd);
      } catch (...) {
        Navigator->SetOnAppend(std::move(previous));
        throw;
      }
      Navigator->SetOnAppend(std::move(previous));
      return 1;
    }
    case scNavigationQuery:
      Code = FEnumerator->Count();
      Value = Navigator->CurrentRecord();
      return DBManager->CanAppend() ? 1 : 0;
    default:
      return 0;
  }
}

void TMDIChild::CollectAllData(TObject* /*Sender*/) {
  if (!FSelectedForm) return;
  if (const int32_t record = Navigator->CurrentRecord(); record > 0)
    DBManager->ReadEntry(PhysicalOfRecord(record));
  for (uint32_t i = 1; i <= FSelectedForm->DataCount(); ++i) {
    const TSingleForm item = FSelectedForm->GetData(i);
    if (auto* control = dynamic_cast<TDataControl*>(item.FControlStore))
      control->GetData(EntryOfFormItem(item));
  }
}

void TMDIChild::SliderZoomChange(TObject* /*Sender*/) {
  FFromSliderZoom = true;
  const int32_t percent = SliderZoom->Value();
  for (int32_t p = 0; p < FormPages->PageCount(); ++p) {
    TScrollBox* box = PageScrollBox(FormPages->Pages(p));
    if (!box) continue;
    TNotifyEvent resize = std::move(box->OnResize);
    box->OnResize = nullptr;
    for (int32_t c = 0; c < box->ControlCount(); ++c) {
      auto* control = dynamic_cast<TDataControl*>(box->Controls(c));
      if (!control) continue;
      // Always from the design rectangle, so that zooming back and forth loses nothing.
      const TSingleForm& design = control->FormContent();
      PlaceDataControl(control, Zoomed(design.X, percent), Zoomed(design.Y, percent),
                       Zoomed(design.W, percent), Zoomed(design.H, percent));
    }
    Application->ProcessMessages();
    box->OnResize = std::move(resize);
  }
  // The pages fit their controls again at the next resize of their own.
  FFromSliderZoom = false;
}

void TMDIChild::Speed100Click(TObject* Sender) {
  SliderZoom->SetValue(100);
  SliderZoomChange(Sender);
  StoryAdd(this, "Speed 100 button clicked.");
}
