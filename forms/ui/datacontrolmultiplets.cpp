// The data control's NMR multiplets: the list or the plot shown from a record value, the observed
// frequency over the list, the value read back, and the atoms of a chosen multiplet lit in the
// form's structure.
#include <algorithm>
#include <vector>

#include "core/undef.h"
#include "core/virtarray.h"
#include "engine/dbmanager.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/highlightstructure.h"
#include "forms/ui/multipletcontrols.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"

void TDataControl::ShowMultiplets(TSingleEntry* SEntry) {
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
    TFloatListar x(0), y(0);
    TSingleEntry* spectrum = FManager && FManager->FOneEntry
                                 ? FManager->FOneEntry->EntryContent(static_cast<uint32_t>(FForm.FRealStyle))
                                 : nullptr;
    if (spectrum) spectrum->GetXYData({&x, &y});
    plot->SetData(length, bytes, &y, &x);
  }
}

void TDataControl::ShowFrequency(float Frequency) {
  auto* label = ComponentCount() > 1 ? dynamic_cast<TLabel*>(Components(1)) : nullptr;
  if (!label) return;
  // The caption keeps its text up to the character after its colon ("…(MHz): ").
  AnsiString text = label->Caption();
  const size_t colon = text.find(':');
  if (colon == AnsiString::npos) return;
  text.resize(std::min(text.size(), colon + 2));
  if (!IsUndefReal(Frequency)) text += FloatToStrF(Frequency, ffFixed, 15, 2);
  label->SetCaption(text);
}

void TDataControl::ZeroMultiplets() {
  if (auto* list = dynamic_cast<TMultipletListBox*>(ValueControl())) {
    list->ZeroData();
    ShowFrequency(UndefReal);
  } else if (auto* plot = dynamic_cast<TMultipletSpectrum*>(ValueControl())) {
    plot->ZeroData();
  }
}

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

bool TDataControl::RouteMultipletSelection() {
  if (!FSWStore) return false;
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
