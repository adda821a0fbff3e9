#pragma once
// A database of real compounds (the NCI sample that Debian's rdkit-data ships) with names,
// weights and an infrared-like spectrum, and a 3 x 2 print form of structure, formula, name,
// weight and spectrum.

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/molfiletext.h"
#include "printing/tests/printfixture.h"
#include "records/fullentrycontent.h"

inline constexpr const char* kNciSample = "/usr/share/RDKit/Data/NCI/first_200.props.sdf";
inline constexpr int32_t kSampleName = 7001, kSampleSpectrum = 7002;

// The molfiles of the first Count records of the sample, each with its "AMW" value.
inline std::vector<std::pair<std::string, std::string>> SampleMolfiles(size_t Count) {
  std::ifstream in(kNciSample, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::pair<std::string, std::string>> records;
  for (size_t at = 0; records.size() < Count;) {
    const size_t end = text.find("$$$$", at);
    if (end == std::string::npos) break;
    const std::string record = text.substr(at, end - at);
    const size_t amw = record.find("<AMW>");
    const size_t value = amw == std::string::npos ? std::string::npos : record.find('\n', amw) + 1;
    records.emplace_back(
        record.substr(0, record.find("M  END") + 7),
        value == std::string::npos ? "" : record.substr(value, record.find('\n', value) - value));
    at = text.find('\n', end) + 1;
  }
  return records;
}

// Fills the database with Count sample records: record k is named "NCI k".
inline void FillSampleDatabase(TPrintDatabase& D, size_t Count) {
  D.Field("Name", ftv::ANSIString, kSampleName)
      .Field("IR", ftv::Real, kSampleSpectrum, 2, [](TSingleBase& f) {
        f.ColomnDescription[1] = "Wavenumber";
        f.ColomnDescription[2] = "Absorbance";
      });
  const auto molfiles = SampleMolfiles(Count);
  D.Records(static_cast<int32_t>(molfiles.size()), [&](TFullEntryContent& c, int32_t k) {
    auto molecule = std::make_unique<TDrawMolecule>();
    MolfileToStructure(molecule.get(), molfiles[static_cast<size_t>(k - 1)].first, nullptr);
    molecule->DefineConn();
    molecule->DetermineFormula();
    c.ContentFromID(ftv::Structure)->FMolecule = std::move(molecule);
    c.ContentFromID(kSampleName)->FS[0] = "NCI " + std::to_string(k);
    TSingleEntry* ir = c.ContentFromID(kSampleSpectrum);
    for (int32_t r = 1; r <= 60; ++r) {
      const double x = 4000 - 50.0 * r;
      const double y = 0.1 + 0.8 * std::exp(-std::pow((x - 1700 - 40 * k) / 60, 2)) +
                       0.5 * std::exp(-std::pow((x - 2950) / 80, 2));
      ir->AddEmptyRow();
      ir->SetPropValue(r, 1, "", static_cast<float>(x));
      ir->SetPropValue(r, 2, "", static_cast<float>(y));
    }
  });
}

// The sample form: 3 columns, 2 rows, the page number in the header band, a frame round each item.
inline void SampleForm(TPrintFormDescription& F) {
  F.NumberColumns = 2;
  F.NumberRows = 3;
  F.HasPageNumbers = true;
  F.HasHeader = true;
  F.SetData(1, Item(ftv::Structure, 0, 0, 200, 160));
  F.SetData(2, Item(ftv::BruttoFormula, 0, 160, 200, 40));
  F.SetData(3, Item(kSampleName, 0, 200, 100, 40));
  F.SetData(4, Item(3, 100, 200, 100, 40));
  TSinglePrintForm spectrum = Item(kSampleSpectrum, 210, 0, 200, 240);
  spectrum.FPictureStyle = 1;
  F.SetData(5, spectrum);
}
