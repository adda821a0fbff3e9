#pragma once
// Shared internals of the record readers and writers (not for use outside molecule/).

#include <cstdint>

#include "molecule/simplemolecule.h"

// How a reader treats the record (the readers differ only in these points).
struct TRecordReadMode {
  bool IsOpen = true;         // decode atoms and bonds
  bool IsConnection = false;  // with IsOpen: DefineConn and DetermineFormula at the end
  bool Checked = false;       // a short read ends the reading with its result code
  bool ApplyProtect = false;  // bond words combined with the molecule's ProtectCode
  bool ResizeClosed = false;  // without IsOpen the tables still take the record's counts
  bool HeaderOnly = false;    // stop at the atom count
  bool ClearScreens = false;  // the five screen words are set to 0 first
};

struct TMoleculeRecordIO {
  static uint16_t VersionWord(const TSimpleMolecule& m) { return m.FDataVersionInt; }
  static void SetVersionWord(TSimpleMolecule& m, uint16_t w) { m.FDataVersionInt = w; }
  static uint8_t& BiradNo(TSimpleMolecule& m) { return m.FBiradNo; }
  static uint8_t& Dummy2(TSimpleMolecule& m) { return m.FDummy2; }
  // FBiradNo := the first atom below 256 with radical 2, else 0.
  static void UpdateBiradNo(TSimpleMolecule& m);
  // Sets the radical of atom FBiradNo to 2 when that atom exists.
  static void ApplyBiradNo(TSimpleMolecule& m);
  // DetermineFormula of m, with its text only when WithText: a record read needs the formula alone.
  static AnsiString WorkOutFormula(TSimpleMolecule& m, bool WithText);

  // Reads a current or old record from Src (int64_t Read(void*, uint32_t): the bytes delivered).
  // Bytes receives the bytes delivered; the result is 0 or a negative file-reader code.
  template <class Src>
  static int ReadCurrent(TSimpleMolecule& m, Src& src, const TRecordReadMode& mode, int64_t& bytes);
  template <class Src>
  static int ReadOld(TSimpleMolecule& m, Src& src, const TRecordReadMode& mode, int64_t& bytes);
};
