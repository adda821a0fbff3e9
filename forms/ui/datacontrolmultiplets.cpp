// The data control's NMR multiplets: the list or the plot shown from a record value, the observed
// frequency over the list, the value read back, the atoms of a chosen multiplet lit in the form's
// structure, and the multiplet editor with the peaks it reads from another field.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/undef.h"
#include "core/virtarray.h"
#include "engine/dbmanager.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/highlightstructure.h"
#include "forms/ui/multipletcontrols.h"
#include "forms/ui/multipletform.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "spectra/splinespectrum.h"

// Hands the record's raw bytes to whichever multiplet control the element has, a list or a plot,
// and does nothing for other controls. ReadMultiplets is the way back.
void TDataControl::ShowMultiplets(TSingleEntry* SEntry) {
  // FL[0] states the length and the block holds the bytes; the smaller one counts, so the control
  // isn't told to read past the end. With FL[0] at 200 and a block of 120 bytes, 120 are passed.
  // No block gives 0.
  const int32_t length =
      SEntry->FBlock ? std::min<int32_t>(SEntry->FL[0], static_cast<int32_t>(SEntry->FBlock->size())) : 0;
  const void* bytes = length > 0 ? SEntry->FBlock->data() : nullptr;
  if (auto* list = dynamic_cast<TMultipletListBox*>(ValueControl())) {
    list->SetData(length, bytes);
    ShowFrequency(list->MultipletList().NMRFrequency());
  } else if (auto* plot = dynamic_cast<TMultipletSpectrum*>(ValueControl())) {
    // The element's real style names the record's value (by position) whose spectrum lies under
    // the multiplets; without one the plot keeps what it shows.
    if (FForm.FRealStyle <= 0) {
      plot->SetData(length, bytes);
      return;
    }
    // Both lists start empty and are passed on even if the record has no such spectrum.
    TFloatListar x(0), y(0);
    TSingleEntry* spectrum = FManager && FManager->FOneEntry
                                 ? FManager->FOneEntry->EntryContent(static_cast<uint32_t>(FForm.FRealStyle))
                                 : nullptr;
    if (spectrum) spectrum->GetXYData({&x, &y});
    // Y goes before X here, the reverse of the order in GetXYData; swapping them would still
    // compile.
    plot->SetData(length, bytes, &y, &x);
  }
}

// Finds its label by position, as the second component, so the order in which the element creates
// its components matters. Without a label there, or without a colon in its caption, nothing
// changes.
void TDataControl::ShowFrequency(float Frequency) {
  auto* label = ComponentCount() > 1 ? dynamic_cast<TLabel*>(Components(1)) : nullptr;
  if (!label) return;
  // The caption keeps its text up to the character after its colon ("…(MHz): ").
  AnsiString text = label->Caption();
  const size_t colon = text.find(':');
  if (colon == AnsiString::npos) return;
  // Cutting first makes a new frequency replace the old one. In "F (MHz): 300.00" the colon is at
  // 7, so 9 characters stay, and 400.126 gives "F (MHz): 400.13". The min covers a caption that
  // ends at its colon, which resize would otherwise pad with a null character.
  text.resize(std::min(text.size(), colon + 2));
  if (!IsUndefReal(Frequency)) text += FloatToStrF(Frequency, ffFixed, 15, 2);
  label->SetCaption(text);
}

void TDataControl::ZeroMultiplets() {
  if (auto* list = dynamic_cast<TMultipletListBox*>(ValueControl())) {
    list->ZeroData();
    // The undefined value takes the old number off the caption and leaves its text.
    ShowFrequency(UndefReal);
  } else if (auto* plot = dynamic_cast<TMultipletSpectrum*>(ValueControl())) {
    plot->ZeroData();
  }
}

// Without a multiplet control it returns before the entry is touched, so the entry is cleared only
// when there is something to put in its place.
void TDataControl::ReadMultiplets(TSingleEntry* SEntry) {
  std::vector<uint8_t> bytes;
  if (auto* list = dynamic_cast<TMultipletListBox*>(ValueControl()))
    bytes = list->GetData();
  else if (auto* plot = dynamic_cast<TMultipletSpectrum*>(ValueControl()))
    bytes = plot->GetData();
  else
    return;
  SEntry->EntryZero(false, "");
  SEntry->ReadCustomData(static_cast<int32_t>(bytes.size()), bytes.data());
}

// Tells DoEnter who lights the atoms. True means the control reports its selected multiplet
// itself; false lets DoEnter light the element's own assignment. The handler is set anew on each
// entry.
bool TDataControl::RouteMultipletSelection() {
  if (!FSWStore) return false;
  // FSWStore is tested again inside, because the handler runs later, when the pointer may have
  // been cleared.
  TChangeAssignment light = [this](TObject* Sender, const TListar* Atoms) {
    if (FSWStore) FSWStore->ReadAssignment(Sender, Atoms);
  };
  if (auto* list = dynamic_cast<TMultipletListBox*>(ValueControl()))
    list->SelectionNotify = std::move(light);
  else if (auto* plot = dynamic_cast<TMultipletSpectrum*>(ValueControl()))
    plot->SelectionNotify = std::move(light);
  else
    return false;
  return true;
}

// The pointer leads into the control's own list, not to a copy, so writing through it changes what
// the control holds.
TMultipletList* TDataControl::ShownMultipletList() const {
  if (auto* list = dynamic_cast<TMultipletListBox*>(ValueControl())) return &list->MultipletList();
  if (auto* plot = dynamic_cast<TMultipletSpectrum*>(ValueControl())) return &plot->MultipletList();
  return nullptr;
}

// Empties both lists before the first exit, so a caller that ignores the result still has usable,
// empty lists when no spectrum is set.
bool TDataControl::SpectrumBelowMultiplets(TFloatListar& X, TFloatListar& Y) const {
  X.ReDim(0);
  Y.ReDim(0);
  if (FForm.FRealStyle <= 0 || !FManager || !FManager->FOneEntry) return false;
  TSingleEntry* spectrum = FManager->FOneEntry->EntryContent(static_cast<uint32_t>(FForm.FRealStyle));
  return spectrum && spectrum->GetXYData({&X, &Y}) && X.MaxIndex() > 0;
}

// The editor gets the shown list, and its result is written back only after OK; any other way of
// closing leaves the element unmodified and OnChange silent.
void TDataControl::EditMultipletsClick(TObject*) {
  TMultipletList* shown = ShownMultipletList();
  if (!shown) return;
  std::unique_ptr<TFormEditMultiplets> editor(new TFormEditMultiplets(this));
  TFloatListar x(0), y(0);
  SpectrumBelowMultiplets(x, y);
  editor->SetData(*shown, Structure ? Structure() : nullptr, &x, &y);
  TStringList peakFields;
  int32_t suggested = -1;
  if (FManager && FManager->FDBContent) {
    const TFullDBContent& fields = *FManager->FDBContent;
    for (int32_t i = 0; i < fields.Count(); ++i) {
      const TSingleBase* field = fields.GetItem(i);
      if (!IsPeakField(*field)) continue;
      // The combo box counts only peak fields, so each entry carries its position among all
      // fields. If fields 2 and 5 qualify, the second entry has index 1 and carries 5.
      peakFields.AddObject(field->FieldName, TObjSlot::FromInt(i));
      // Holds a field position, not a combo index. With several matches the last one wins; with
      // none it stays -1.
      if (AnsiUpperCase(field->FieldName).find("PEAK") != AnsiString::npos) suggested = i;
    }
  }
  editor->SetZarnCommunication(
      peakFields, [this](TObject* Sender) { ReadPeaksClick(Sender); }, suggested);
  if (editor->ShowModal() != mrOk) return;
  editor->GetData(*shown);
  FIsModified = true;
  if (auto* list = dynamic_cast<TMultipletListBox*>(ValueControl())) {
    list->SetModified(true);
    list->Refresh();
  } else if (auto* plot = dynamic_cast<TMultipletSpectrum*>(ValueControl())) {
    plot->SetModified(true);
    plot->Invalidate();
  }
  if (OnChange) OnChange(this);
  // The labels keep their captions up to the character after the colon, followed by the edited
  // list's frequency.
  ShowFrequency(shown->NMRFrequency());
}

// Accepts real values, with or without units, that have one or two numbers per row and no range.
// The excluded words match anywhere in the name and in either case, so "Items" is refused too,
// because of its "MS".
bool TDataControl::IsPeakField(const TSingleBase& Field) {
  if ((Field.TypeFlag & tfRange) || (Field.FieldType != ftv::Real && Field.FieldType != ftv::RealUnits) ||
      (Field.ArraySize != 1 && Field.ArraySize != 2))
    return false;
  const AnsiString name = AnsiUpperCase(Field.FieldName);
  for (const char* word : {"SPECTRUM", "IR", "MS", "MASS"})
    if (name.find(word) != AnsiString::npos) return false;
  return true;
}

// Refills the editor's list from the chosen field. With no field chosen the list stays as it is;
// once one is chosen the old peaks go, even if the record has no value there.
void TDataControl::ReadPeaksClick(TObject* Sender) {
  auto* editor = dynamic_cast<TFormEditMultiplets*>(Sender);
  if (!editor || !FManager || !FManager->FOneEntry || !FManager->FDBContent) return;
  const int32_t chosen = editor->ComboPeaksField->ItemIndex();
  if (chosen < 0) return;
  const auto position = static_cast<int32_t>(ObjToInt(editor->ComboPeaksField->Items().Objects(chosen)));
  const TSingleBase* field = FManager->FDBContent->GetItem(position);
  TSingleEntry* peaks = field ? FManager->FOneEntry->ContentFromBase(field) : nullptr;
  TMultipletList& list = editor->MultipletList();
  list.ClearList();
  TFloatListar sx(0), sy(0);
  std::unique_ptr<TSplineSpectrum> spectrum;
  if (SpectrumBelowMultiplets(sx, sy)) {
    spectrum = std::make_unique<TSplineSpectrum>(UndefReal);
    // Points that can't be turned into a spline count as no spectrum at all.
    if (!spectrum->ChangeGraphics(&sx, &sy, nullptr, nullptr, nullptr, 0)) spectrum.reset();
  }
  if (!peaks) return;
  TFloatListar x(0), y(0);
  if (field->ArraySize == 2 ? !peaks->GetXYData({&x, &y}) : !peaks->GetXYData({&x})) return;
  // A one-column field leaves y empty, so the lengths differ and the intensities are taken from
  // the spectrum.
  const bool intensities = y.MaxIndex() == x.MaxIndex();
  // How far the spectrum's peak may lie from a listed one; a single peak has no neighbour to
  // measure by and keeps its own position.
  const float reach = x.MaxIndex() >= 2 ? std::fabs(x.GetData(2) - x.GetData(1)) : -1.0f;
  // These lists count from 1, and so do the assignment rows.
  for (uint32_t i = 1; i <= x.MaxIndex(); ++i) {
    TRowAssignment atoms;
    if (field->TypeFlag & tfAtomAssigned) atoms = peaks->ReturnAssignment(static_cast<int32_t>(i));
    float px = x.GetData(i);
    float py = intensities ? y.GetData(i) : UndefReal;
    // A listed intensity is kept. Otherwise, with peaks at 7.20 and 7.26, reach is about 0.06: a
    // spectrum peak at 7.22 replaces 7.20 and gives its height, while one at 7.30 is too far, so
    // 7.20 stays with the curve's height there. For a single peak reach is -1, which no distance
    // can meet. Without a spectrum the intensity stays undefined.
    if (IsUndefReal(py) && spectrum) {
      float nx = px, ny = UndefReal;
      if (spectrum->FindNearestPeak(nx, ny) && std::fabs(nx - px) <= reach) {
        px = nx;
        py = ny;
      } else {
        py = spectrum->GetYValue(px);
      }
    }
    list.AddPeak(px, py, atoms.get());
  }
}
