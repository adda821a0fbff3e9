// Values kept as bytes: Binary, NMR multiplets and plug-in data, and the changes made to the stored
// multiplet list of an NMR multiplets value.

#include <cstring>

#include "molecule/simplemolecule.h"
#include "platform/rtl/streams.h"
#include "records/singleentry.h"
#include "spectra/multiplets.h"

void TSingleEntry::ReadCustomData(int32_t DLength, const void* DStorage) {
  FL[0] = 0;
  if (DLength <= 0 || DStorage == nullptr) return;
  const auto* bytes = static_cast<const uint8_t*>(DStorage);
  FBlock = std::make_unique<std::vector<uint8_t>>(bytes, bytes + DLength);
  FL[0] = DLength;
}

// Runs Change over the stored multiplet list and keeps what it wrote. A list that does not read whole
// (Change false) or cannot be written keeps its bytes.
bool TSingleEntry::RewriteMultiplets(const std::function<bool(TStream&)>& Change) {
  if (FFieldType != ftv::NMRMultiplets || !FBlock || FL[0] <= 0 ||
      static_cast<size_t>(FL[0]) > FBlock->size())
    return false;
  TMemoryStream stream;
  stream.WriteBuffer(FBlock->data(), FL[0]);
  stream.SetPosition(0);
  try {
    if (!Change(stream)) return false;
  } catch (...) {
    return false;
  }
  const auto* bytes = static_cast<const uint8_t*>(stream.Memory());
  FBlock = std::make_unique<std::vector<uint8_t>>(bytes, bytes + stream.Size());
  FL[0] = static_cast<int32_t>(stream.Size());
  return true;
}

void TSingleEntry::CorrectFrequencyMultiplicity(float AFreq, const TStrings* AMult, TObject* OM) {
  RewriteMultiplets([&](TStream& stream) {
    TMultipletList list;
    if (!list.LoadFromStream(&stream)) return false;
    if (AMult != nullptr) {
      list.CorrectMultiplets(AFreq, *AMult);
    } else {
      list.CorrectMultiplets(AFreq, TStringList());
    }
    if (auto* molecule = dynamic_cast<TSimpleMolecule*>(OM)) list.CalculateMultiplicities(*molecule);
    stream.SetPosition(0);
    stream.SetSize(0);
    list.SaveToStream(stream);
    return true;
  });
}
