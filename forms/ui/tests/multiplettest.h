#pragma once
// A stored multiplet list for the multiplet controls' tests: the 1H multiplets of ethyl acetate at
// 400 MHz, added out of shift order, and the spectrum they lie on.

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/int32list.h"
#include "core/virtarray.h"
#include "platform/rtl/streams.h"
#include "spectra/multiplets.h"

namespace multiplet_test {

// Shifts (ppm) and assigned atoms of the molecule EthylAcetate: the quartet of the CH2 at 4.12 (atom
// 5), the triplet of its CH3 at 1.26 (atom 6) and the singlet of the acetyl CH3 at 2.05 (atom 1). By
// shift the rows are the triplet, the singlet, the quartet.
inline constexpr float Quartet = 4.12f, Triplet = 1.26f, Singlet = 2.05f;
inline constexpr float Frequency = 400.13f;
inline constexpr float J = 7.1f / 400.13f;

inline void AddMultiplet(TMultipletList& list, float centre, std::initializer_list<float> weights,
                         std::initializer_list<uint16_t> atoms) {
  const int n = static_cast<int>(weights.size());
  TInt32List ids;
  int k = 0;
  for (float w : weights) {
    list.AddPeak(centre + (static_cast<float>(k++) - static_cast<float>(n - 1) / 2) * J, w, nullptr);
    ids.Add(list.MaxID());
  }
  if (n > 1) list.CombineMultiplets(ids);
  TListar assigned(0);
  for (uint16_t a : atoms) {
    assigned.ReDim(assigned.MaxIndex() + 1);
    assigned.PutData(assigned.MaxIndex(), a);
  }
  list.SetAssignment(list.MaxID(), &assigned);
}

// QuartetAtoms in place of atom 5 alone: {1, 5} gives atom 1 to the second and the third row.
inline void FillSample(TMultipletList& list, std::initializer_list<uint16_t> QuartetAtoms = {5}) {
  AddMultiplet(list, Quartet, {1, 3, 3, 1}, QuartetAtoms);
  AddMultiplet(list, Triplet, {3, 6, 3}, {6});
  AddMultiplet(list, Singlet, {3}, {1});
  list.SetNMRFrequency(Frequency);
}

// The stored form of the sample.
inline std::vector<uint8_t> SampleBytes(std::initializer_list<uint16_t> QuartetAtoms = {5}) {
  TMultipletList list;
  FillSample(list, QuartetAtoms);
  TMemoryStream stream;
  list.SaveToStream(stream);
  const auto* bytes = static_cast<const uint8_t*>(stream.Memory());
  return {bytes, bytes + stream.Size()};
}

// The sample's peaks as Lorentz lines sampled every 0.0025 ppm from 0.5 to 5 ppm.
inline void SampleSpectrum(TFloatListar& X, TFloatListar& Y) {
  TMultipletList list;
  FillSample(list);
  X.ReDim(1801);
  Y.ReDim(1801);
  for (uint32_t i = 1; i <= 1801; ++i) {
    const float x = 0.5f + 0.0025f * static_cast<float>(i - 1);
    float y = 0;
    for (int32_t k = 0; k < list.Count(); ++k) {
      const TSingleMultipletDescription& peak = *list.Item(k);
      if (!list.IsPeak(peak.FThisID)) continue;
      const float d = (x - peak.FMultipletPosition) / 0.004f;
      y += peak.FMultipletIntensity / (1 + d * d);
    }
    X.PutData(i, x);
    Y.PutData(i, y);
  }
}

// Ethyl acetate, CC(=O)OCC, laid out by RDKit (Chem.MolToMolBlock after AllChem.Compute2DCoords).
inline constexpr const char* EthylAcetate =
    "\n     RDKit          2D\n\n"
    "  6  5  0  0  0  0  0  0  0  0999 V2000\n"
    "    2.2689    0.9563    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    1.0893    0.0297    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    1.3020   -1.4551    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "   -0.3029    0.5880    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "   -1.4825   -0.3386    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "   -2.8748    0.2197    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "  1  2  1  0\n"
    "  2  3  2  0\n"
    "  2  4  1  0\n"
    "  4  5  1  0\n"
    "  5  6  1  0\n"
    "M  END\n";

}  // namespace multiplet_test
