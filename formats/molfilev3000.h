#pragma once
// The V3000 connection table, shared by the file reader and the in-memory reader: the caller hands
// it the record's lines one at a time, from wherever they come.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/rtl/types.h"

class TSimpleMolecule;

// Blank- or tab-separated words of a line.
std::vector<std::string_view> MolfileTokens(std::string_view line);
// ASCII upper case, as the molfile keywords are compared.
AnsiString MolfileUpper(std::string_view s);
// Resizes the molecule's parity list to n cells of 0.
void ResetMolfileDescriptors(TSimpleMolecule& mol, uint32_t n);

class TV3000Table {
 public:
  enum TStep { tsMore, tsEnd, tsFail };

  // StrictCounts: the counts are read with the file reader's messages and limits (fewer than 1000
  // atoms and 2001 bonds); otherwise a count that is no number fails the record without a message.
  TV3000Table(TSimpleMolecule& mol, bool StrictCounts) : FMol(mol), FStrictCounts(StrictCounts) {}

  // One line without its line end. tsEnd after "END CTAB" or "M  END"; tsFail for bad counts.
  TStep Line(std::string_view line);
  // Cuts the tables to what was read when the record had fewer lines than its counts announced.
  void Finish();

 private:
  bool ReadCounts(const std::vector<std::string_view>& t);
  void ReadAtom(const std::vector<std::string_view>& raw, const std::vector<std::string_view>& t);
  void ReadBond(std::string_view line, const std::vector<std::string_view>& t);

  TSimpleMolecule& FMol;
  bool FStrictCounts;
  enum { inNothing, inAtoms, inBonds } FBlock = inNothing;
  bool FInTable = false;
  uint32_t FAtoms = 0, FBonds = 0, FAtomsRead = 0, FBondsRead = 0, FRGroup = 140;
};
