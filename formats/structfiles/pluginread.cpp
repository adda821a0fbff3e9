// Reading through a structure-format plug-in: one request at a time, each answer read from the
// block within its size. Every answer is outside input and checked before it is used.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "drawing/drawmolecule.h"
#include "drawing/generatecoordinates.h"
#include "formats/structfiles/pluginblocks.h"
#include "formats/structfiles/pluginformats.h"
#include "formats/structfiles/structtext.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/dynlib.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

namespace {

// The position is the bond type less one: "AROMATIC" at index 3 gives type 4. Reordering the names
// would change the types read.
const char* const BondTypeNames[11] = {"SINGLE",         "DOUBLE", "TRIPLE", "AROMATIC", "SINGLE-DOUBLE",
                                       "COORDINATIONAL", "UNUSED", "ANY",    "UP",       "DOWN",
                                       "EITHER"};

// Holds one conversation with a plug-in. The request block carries the question in and the answer
// out, while the file name block is filled once and passed with every question.
class TPluginReader {
 public:
  TPluginReader(TGetStructureDataProc Proc, const AnsiString& FileName)
      : FProc(Proc), FRequest(PluginBlockSize), FFileName(PluginBlockSize) {
    SetBlockText(FFileName.Handle(), FileName);
  }

  // The trimmed answer to Request.
  AnsiString Ask(const AnsiString& Request) {
    // The request has to be written anew each time, because the previous answer sits in the same
    // block.
    SetBlockText(FRequest.Handle(), Request);
    FProc(FRequest.Handle(), FFileName.Handle());
    return Trim(BlockText(FRequest.Handle()));
  }
  bool AskNumber(const AnsiString& Request, double& Value) { return ParseRealText(Ask(Request), Value); }
  AnsiString AtomRequest(uint32_t i, const char* item) { return "ATOM[" + std::to_string(i) + "]" + item; }
  AnsiString BondRequest(uint32_t k, const char* item) { return "BOND[" + std::to_string(k) + "]" + item; }

 private:
  TGetStructureDataProc FProc;
  TPluginBlock FRequest, FFileName;
};

// A NaN fails both comparisons and so counts as out of range, which protects the integer casts
// that follow these tests.
bool InRange(double value, double low, double high) {
  return value >= low && value <= high;
}

// Asks for the counts, then atoms, bonds and molecule texts, and finally repairs what the answers
// left open. Only an unusable NATOMS gives nullptr; other bad answers fall back to a default or
// are dropped.
std::unique_ptr<TDrawMolecule> ReadThroughPlugin(TPluginReader& r) {
  double value = 0;
  if (!r.AskNumber("NATOMS", value) || !InRange(std::nearbyint(value), 1, 65535)) return nullptr;
  const auto nAtoms = static_cast<uint32_t>(std::nearbyint(value));
  uint32_t nBonds = 0;
  // A missing or impossible bond count is read as no bonds, so the atoms are still loaded.
  if (r.AskNumber("NBONDS", value) && InRange(std::nearbyint(value), 0, 65535))
    nBonds = static_cast<uint32_t>(std::nearbyint(value));
  auto m = std::make_unique<TDrawMolecule>();
  TAtomArray& atoms = *m->FAtom;
  TBondArray& bonds = *m->FBond;
  atoms.ReDim(nAtoms);
  bonds.ReDim(nBonds);
  // -1 means the plug-in gave no usable hydrogen count, which keeps it apart from a real answer of
  // 0.
  std::vector<int> wantedH(nAtoms + 1, -1);
  bool missingCoordinates = false, aromatic = false, badBond = false;
  for (uint32_t i = 1; i <= nAtoms; ++i) {
    TSingleAtom a;
    TAtomArray::AtomZero(a);
    atoms.SetData(i, a);
    const AnsiString type = r.Ask(r.AtomRequest(i, "ATYPE"));
    // The type may be a number or a symbol. A number outside 1 to 255 becomes 6; text goes to
    // SetAtomSymbol. This comes first because the isotope and valency steps below read NA(i).
    if (ParseRealText(type, value)) {
      const double code = std::nearbyint(value);
      atoms.SetNA(i, InRange(code, 1, 255) ? static_cast<uint8_t>(code) : 6);
    } else {
      atoms.SetAtomSymbol(i, type);
    }
    const AnsiString isotope = r.Ask(r.AtomRequest(i, "ISOTOP"));
    // A plain number is taken as a mass and stored as its rounded difference from MassOfAtom: 13
    // against a mass of 12.011 gives 1. Zero sets nothing, and a difference beyond 31 either way
    // is stored as 0.
    if (ParseRealText(isotope, value)) {
      if (value != 0) {
        const double difference = std::nearbyint(value - TAtomArray::MassOfAtom(atoms.NA(i)));
        atoms.SetIZ(i, static_cast<int8_t>(InRange(difference, -31, 31) ? difference : 0));
      }
    } else if (isotope.size() >= 2 && ParseRealText(std::string_view(isotope).substr(1), value) &&
               InRange(std::nearbyint(value), -31, 31)) {
      // If the whole text is no number, the part behind its first character is tried and taken as
      // the difference itself.
      atoms.SetIZ(i, static_cast<int8_t>(std::nearbyint(value)));
    }
    if (r.AskNumber(r.AtomRequest(i, "CHARGE"), value) && std::fabs(value) < 4)
      atoms.SetNC(i, static_cast<int>(std::nearbyint(value)));
    if (r.AskNumber(r.AtomRequest(i, "RADICAL"), value) && value == 1) atoms.SetRL(i, 1);
    if (r.AskNumber(r.AtomRequest(i, "NHYDR"), value) && InRange(std::nearbyint(value), 0, 8))
      wantedH[i] = static_cast<int>(std::nearbyint(value));
    if (r.AskNumber(r.AtomRequest(i, "VALENCY"), value) && InRange(std::nearbyint(value), 0, 8))
      atoms.SetNV(i, std::min(7, static_cast<int>(std::nearbyint(value))));
    else
      atoms.SetNV(i, TAtomArray::ValencyOfAtom(atoms.NA(i)));
    // A missing X or Y on a single atom is enough to have coordinates generated at the end. A
    // missing Z is not counted, so flat structures keep their layout.
    if (r.AskNumber(r.AtomRequest(i, "COORX"), value))
      atoms.SetRX(i, static_cast<float>(value));
    else
      missingCoordinates = true;
    if (r.AskNumber(r.AtomRequest(i, "COORY"), value))
      atoms.SetRY(i, static_cast<float>(value));
    else
      missingCoordinates = true;
    if (r.AskNumber(r.AtomRequest(i, "COORZ"), value)) atoms.SetRZ(i, static_cast<float>(value));
    const AnsiString stereo = UpperCase(r.Ask(r.AtomRequest(i, "STEREO")));
    if (stereo == "R")
      atoms.SetAStereo(i, 1);
    else if (stereo == "S")
      atoms.SetAStereo(i, 2);
    else if (stereo == "RS" || stereo == "SR")
      atoms.SetAStereo(i, 3);
    const AnsiString comment = r.Ask(r.AtomRequest(i, "COMMENT"));
    if (!comment.empty()) atoms.SetANum(i, comment.substr(0, 10));
  }
  for (uint32_t k = 1; k <= nBonds; ++k) {
    TSingleBond b;
    TBondArray::BondZero(b);
    // Stays in force when the type name matches none in the table.
    b.TB = 1;
    const AnsiString type = UpperCase(r.Ask(r.BondRequest(k, "BTYPE")));
    for (int t = 0; t < 11; ++t)
      if (type == BondTypeNames[t]) b.TB = static_cast<uint8_t>(t + 1);
    if (b.TB == 4) aromatic = true;
    for (int end = 0; end < 2; ++end) {
      // A bad end only raises the flag here. The bond keeps its place until all bonds are read, so
      // k stays equal to the plug-in's own bond number.
      if (r.AskNumber(r.BondRequest(k, end == 0 ? "BATOM1" : "BATOM2"), value) &&
          InRange(std::nearbyint(value), 1, nAtoms))
        b.AT[end] = static_cast<uint16_t>(std::nearbyint(value));
      else
        badBond = true;
    }
    const AnsiString stereo = UpperCase(r.Ask(r.BondRequest(k, "STEREO")));
    if (stereo == "E")
      b.BStereo = 1;
    else if (stereo == "Z")
      b.BStereo = 2;
    else if (stereo == "EZ" || stereo == "ZE")
      b.BStereo = 3;
    bonds.SetData(k, b);
  }
  m->SetMoleculeName(r.Ask("TEXT"));
  if (SameText(r.Ask("CHIRAL"), "CHIRAL")) m->SetChiral(1);
  // Bonds with an end still at 0 go, from the last to the first, so that a deletion does not shift
  // those still to be visited.
  if (badBond)
    for (uint32_t k = bonds.NBonds(); k >= 1; --k)
      if (bonds.AT(k, 1) == 0 || bonds.AT(k, 2) == 0) bonds.Delete(k, 1);
  // Called once the bond list is final, ahead of the valence sums below.
  m->DefineConn();
  for (uint32_t i = 1; i <= nAtoms; ++i) {
    if (wantedH[i] < 0) continue;
    // Computes the hydrogens that the present values imply, then shifts NV by the difference from
    // the wanted count. With NV 4, CurrValence 1, NC 0 and RL 0, have is 3; if 2 are wanted, NV
    // becomes 2 + 4 - 3 = 3, which now implies 2.
    int have = atoms.NV(i) - atoms.CurrValence(i) - std::abs(atoms.NC(i)) - atoms.RL(i);
    if (have < 0) have = 0;
    if (wantedH[i] != have) atoms.SetNV(i, std::clamp(wantedH[i] + atoms.NV(i) - have, 0, 8));
  }
  // One gap regenerates coordinates for the whole molecule, not just for the atom concerned.
  if (missingCoordinates) GenerateCoordinates(*m);
  if (aromatic) m->AlternateBonds();
  return m;
}

}  // namespace

// The caller owns the returned molecule.
TDrawMolecule* LoadStructureByFilterDll(const AnsiString& FileName, const AnsiString& FormatName) {
  const TChemFormatNode* node = FindFormatNode(FormatName, 1);
  // Only absolute paths are loaded, the same rule ReadFormatDll applies when a library is
  // registered.
  if (node == nullptr || node->LibraryPath.empty() || node->LibraryPath[0] != '/') return nullptr;
  try {
    TDynLibrary library(node->LibraryPath);
    auto proc = reinterpret_cast<TGetStructureDataProc>(library.FindProc("GetStructureData"));
    if (proc == nullptr) return nullptr;
    // Declared after the library, so its blocks are freed while the plug-in is still loaded.
    TPluginReader reader(proc, FileName);
    return ReadThroughPlugin(reader).release();
  } catch (const ELibraryError&) {
    // A library that fails to load counts as a missing format. This handler must stay ahead of the
    // general one, which would turn the failure into a bad-file error.
    return nullptr;
  } catch (const std::exception&) {
    throw Exception(GetResString(sBadFormatOfFile) + FileName);
  }
}
