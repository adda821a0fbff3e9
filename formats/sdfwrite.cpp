/*
 * Builds molfile text in memory from a molecule, either as one record written to an open file or
 * as a complete molfile returned in a string. Both entry points first swap abbreviation groups for
 * their atoms on the molecule itself, keep a copy, and let a guard put the copy back on every way
 * out. Only after that are the counts, the bond connection table and the parities taken, because
 * they must describe the expanded atoms. Header, atom, bond, atom list and property lines are then
 * appended in file order through shared helpers. What differs between the two is centring,
 * scaling, the header lines and some property lines.
 */
#include "formats/sdfwrite.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "core/int32list.h"
#include "core/undef.h"
#include "formats/molfileformat.h"
#include "formats/sgroups.h"
#include "molecule/drawingservices.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/files.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/stringlist.h"

namespace {

// Counts and atom numbers stand in three columns, and 1000 would need a fourth and shift every
// field behind it.
constexpr int kMaxCount = 999;

// Atoms coded 141 to 149 count as well as naGroup, so a molecule holding only such labels is also
// copied and expanded.
bool HasGroups(const TSimpleMolecule& mol) {
  const TAtomArray& A = *mol.FAtom;
  for (uint32_t i = 1; i <= A.NAtoms(); ++i) {
    const uint8_t na = A.NA(i);
    if (na == naGroup || (na >= 141 && na <= 149)) return true;
  }
  return false;
}

// Gives the molecule its copy back when the writer is done, whatever happens on the way.
class TRestoreGuard {
 public:
  TRestoreGuard(TSimpleMolecule& mol, std::unique_ptr<TSimpleMolecule>& copy) : FMol(mol), FCopy(copy) {}
  // An empty copy means the molecule was never changed and nothing is put back. The guard holds a
  // reference, so a copy filled after the guard was made is still seen; the copy must be declared
  // before the guard so that it outlives it.
  ~TRestoreGuard() {
    if (FCopy) FMol.MoleculeCopy(FCopy.get());
    FCopy.reset();
  }
  TRestoreGuard(const TRestoreGuard&) = delete;
  TRestoreGuard& operator=(const TRestoreGuard&) = delete;

 private:
  TSimpleMolecule& FMol;
  std::unique_ptr<TSimpleMolecule>& FCopy;
};

// The "L" symbol, the list count in the counts line and the list lines all rest on this one test;
// they must agree, or the announced number of list lines would not match those written.
bool IsListAtom(const TSingleAtom& atom) {
  return (atom.Special & (asAtomList | asNegatedList)) != 0;
}

uint32_t ListAtomCount(const TAtomArray& A) {
  uint32_t count = 0;
  for (uint32_t i = 1; i <= A.NAtoms(); ++i)
    if (IsListAtom(A.Data(i))) ++count;
  return count;
}

// The symbol in columns 32 and 33; a three-letter symbol runs on into the next field.
AnsiString AtomSymbol(const TSingleAtom& atom, bool plainAtoms) {
  // The order of the tests matters: a list atom stays "L" even when plainAtoms is set and its code
  // is above 200.
  AnsiString symbol;
  if (atom.NA >= 141 && atom.NA <= 149) {
    symbol = "*";
  } else if (IsListAtom(atom)) {
    symbol = "L";
  } else if (plainAtoms && atom.NA > 200) {
    symbol = "C";
  } else {
    symbol = TAtomArray::SymbolOfAtom(atom.NA);
  }
  while (symbol.size() < 2) symbol += ' ';
  return symbol;
}

// Bond type and stereo fields; a double bond marked open, or next to an either bond, is written
// with stereo 3.
void BondFields(const TSimpleMolecule& mol, const TBondConnection& bk, uint32_t b, bool fileWriter,
                bool plainAtoms, int& type, int& stereo) {
  const TBondArray& B = *mol.FBond;
  type = B.TB(b);
  if (fileWriter) {
    // Types above 11 are brought down by 11 at most twice, so 14 becomes 3 and 25 becomes 14 and
    // then 3, while 11 itself stays. This has to come before the wedge and double bond tests,
    // which compare the reduced type.
    for (int k = 0; k < 2 && type > 11; ++k) type -= 11;
  }
  stereo = 0;
  if (type == btWedgeUp) {
    type = 1, stereo = 1;
  } else if (type == btWedgeDown) {
    type = 1, stereo = 6;
  } else if (type == btWedgeEither) {
    type = 1, stereo = 4;
  } else if (type == btDouble) {
    // The bond's own mark settles it without a look at the neighbours. Otherwise the bonds at both
    // end atoms are searched, which is why bk must have been built from the same bonds that are
    // being written.
    if (B.BStereo(b) == 3) stereo = 3;
    for (int e = 1; e <= 2 && stereo == 0; ++e) {
      const uint16_t a = B.AT(b, e);
      for (int k = 1; k <= bk.NB(a); ++k)
        if (B.TB(bk.BN(a, k)) == btWedgeEither) stereo = 3;
    }
  }
  if (plainAtoms && type == btSingleOrAromatic) type = 1;
}

void AppendBondLine(AnsiString& s, const TSimpleMolecule& mol, const TBondConnection& bk, uint32_t b,
                    bool fileWriter, bool plainAtoms) {
  const TBondArray& B = *mol.FBond;
  int type = 0, stereo = 0;
  BondFields(mol, bk, b, fileWriter, plainAtoms, type, stereo);
  AppendInt(s, B.AT(b, 1), 3);
  AppendInt(s, B.AT(b, 2), 3);
  AppendInt(s, type, 3);
  AppendInt(s, stereo, 3);
  s += "  0";
  AppendInt(s, SpecialToTopology(B.Special(b)), 3);
  s += "  0\r\n";
}

void AppendAtomListLines(AnsiString& s, const TAtomArray& A) {
  for (uint32_t i = 1; i <= A.NAtoms(); ++i) {
    const TSingleAtom atom = A.Data(i);
    if (!IsListAtom(atom)) continue;
    // Zero entries in AList are empty slots. They are counted out beforehand because the number
    // precedes the elements: atom 4 with a plain list of 6, 7 and 8 gives "  4 F    3   6   7
    // 8".
    int entries = 0;
    for (const uint8_t e : atom.AList)
      if (e != 0) ++entries;
    AppendInt(s, i, 3);
    s += (atom.Special & asAtomList) ? " F" : " T";
    AppendInt(s, entries, 5);
    for (const uint8_t e : atom.AList)
      if (e != 0) AppendInt(s, e, 4);
    s += "\r\n";
  }
}

// A property line of pairs: "M  XXX", the count and each atom and value in 4 columns.
void AppendPairsLine(AnsiString& s, const char* tag, const std::vector<std::pair<uint32_t, int>>& pairs) {
  s += tag;
  AppendInt(s, static_cast<int64_t>(pairs.size()), 3);
  for (const auto& [atom, value] : pairs) {
    AppendInt(s, atom, 4);
    AppendInt(s, value, 4);
  }
  s += "\r\n";
}

void AppendAllOnOneLine(AnsiString& s, const char* tag, const TAtomArray& A,
                        bool (*has)(const TSingleAtom&)) {
  // Each atom that passes the test is paired with the value 1, and without such an atom no line is
  // written. Atoms 2 and 5 give the tag followed by "  2   2   1   5   1".
  std::vector<std::pair<uint32_t, int>> pairs;
  for (uint32_t i = 1; i <= A.NAtoms(); ++i)
    if (has(A.Data(i))) pairs.emplace_back(i, 1);
  if (!pairs.empty()) AppendPairsLine(s, tag, pairs);
}

// "M  CHG", "M  RAD" and "M  SUB" from one pass over the atoms: a line goes out as soon as it holds
// eight pairs, the partly filled ones after the pass in that order.
void AppendChargeLines(AnsiString& s, const TAtomArray& A) {
  const char* tags[3] = {"M  CHG", "M  RAD", "M  SUB"};
  std::vector<std::pair<uint32_t, int>> lines[3];
  auto add = [&](int k, uint32_t atom, int value) {
    lines[k].emplace_back(atom, value);
    // With ten charged atoms, the first eight leave as one "M  CHG" line during the pass and the
    // other two follow after it. Clearing the list starts the next line.
    if (lines[k].size() == 8) {
      AppendPairsLine(s, tags[k], lines[k]);
      lines[k].clear();
    }
  };
  for (uint32_t i = 1; i <= A.NAtoms(); ++i) {
    const TSingleAtom atom = A.Data(i);
    if (atom.NC != 0) add(0, i, atom.NC);
    // The low two bits of RL hold the radical state; bit 4 of the same field is the mark behind "M
    // APO", so it has to be masked off here. A property value of 0 adds no pair.
    if (const int rad = RadicalPropertyValue(atom.RL & 3)) add(1, i, rad);
    // The chain gives an atom at most one "M  SUB" value. Exact substitution wins for any element,
    // while the other two marks count only on carbon.
    if (atom.Special & asExactSubstitution) {
      add(2, i, -2);
    } else if (atom.NA == 6 && (atom.Special & asUnsaturated)) {
      add(2, i, 3);
    } else if (atom.NA == 6 && (atom.Special & asSaturated)) {
      add(2, i, 4);
    }
  }
  for (int k = 0; k < 3; ++k)
    if (!lines[k].empty()) AppendPairsLine(s, tags[k], lines[k]);
}

// Entry i - 1 belongs to atom i, and there is always one entry per atom. When the descriptors
// cannot be calculated all entries are 0; a shorter list leaves zeros at the end, and surplus
// items are ignored.
std::vector<int32_t> Parities(TSimpleMolecule& mol) {
  std::vector<int32_t> result(mol.FAtom->NAtoms(), 0);
  if (!mol.CalculateAtomicStereodescriptors()) return result;
  TInt32List list;
  mol.CalculateAStereodescriptors(list);
  for (std::size_t k = 0; k < result.size() && static_cast<int32_t>(k) < list.Count(); ++k)
    result[k] = list.getAsLongint(static_cast<int32_t>(k));
  return result;
}

}  // namespace

void AppendLine(AnsiString& s, const AnsiString& text) {
  s += text;
  s += "\r\n";
}

void AppendText(AnsiString& s, const AnsiString& text) {
  s += text;
}

bool CheckStructure(TSimpleMolecule& Molecule) {
  try {
    return DrawingServices().CalculateAllIndeces(Molecule);
  } catch (...) {
    return false;
  }
}

int32_t ExpandGroupsForMolfile(TSimpleMolecule& Molecule, std::unique_ptr<TSimpleMolecule>& Copy,
                               AnsiString& GroupLines) {
  Copy.reset();
  GroupLines.clear();
  if (!HasGroups(Molecule)) return 0;
  Copy = Molecule.NewMolecule();
  // The copy must be taken before RemoveGroups changes Molecule. Putting it back is left to the
  // caller, who should go by Copy and not by the result, which is only the number of lines.
  Copy->MoleculeCopy(&Molecule);
  TStringList lines;
  RemoveGroups(Molecule, true, false, &lines);
  for (int32_t k = 0; k < lines.Count(); ++k) AppendLine(GroupLines, lines[k]);
  return lines.Count();
}

bool SDFSave(TSimpleMolecule& mol, TextFile& F, const AnsiString& Name, const AnsiString& Comment,
             TStrings* StructureText, int32_t PropertyLineCount, bool WriteV2000) {
  TIOCheckScope noRaise(false);
  TAtomArray& A = *mol.FAtom;
  TBondArray& B = *mol.FBond;
  if (A.NAtoms() > kMaxCount || B.NBonds() > kMaxCount) return false;

  std::unique_ptr<TSimpleMolecule> copy;
  TRestoreGuard restore(mol, copy);
  TStringList groupLines;
  if (HasGroups(mol)) {
    copy = mol.NewMolecule();
    copy->MoleculeCopy(&mol);
    // The older form has no property lines, so no group lines are collected for it and groupLines
    // stays empty.
    RemoveGroups(mol, true, false, WriteV2000 ? &groupLines : nullptr);
    // Expanded groups may push the counts beyond what three columns hold.
    if (A.NAtoms() > kMaxCount || B.NBonds() > kMaxCount) return false;
  }
  // Built after the expansion so that it covers the new atoms and bonds; the minimum of 1 keeps an
  // empty molecule from asking for a table of size 0.
  TBondConnection bk(std::max<uint32_t>(mol.FAtom->NAtoms(), 1));
  mol.DefineBondConnection(bk);

  const uint32_t nAtoms = A.NAtoms(), nBonds = B.NBonds();
  const int32_t nTexts = StructureText ? StructureText->Count() : 0;
  AnsiString s;
  s.reserve(static_cast<std::size_t>(nAtoms) * 72 + static_cast<std::size_t>(nBonds) * 24 + 256);
  AppendLine(s, Name);
  // The second header line is left blank only when there is a name but no comment.
  AppendLine(s, !Name.empty() && Comment.empty() ? AnsiString() : AnsiString("  -ISIS-  -- Pomek -- "));
  AppendLine(s, Comment);
  AppendInt(s, nAtoms, 3);
  AppendInt(s, nBonds, 3);
  AppendInt(s, ListAtomCount(A), 3);
  s += "  0";
  AppendInt(s, mol.Chiral(), 3);
  AppendInt(s, nTexts, 3);
  s += "  0  0  0  0";
  AppendInt(s, PropertyLineCount == 0 && WriteV2000 ? 999 : PropertyLineCount, 3);
  if (WriteV2000) s += " V2000";
  s += "\r\n";

  // Centre of the bounding box at the origin; the mean bond length 1 when asked.
  double lo[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                  std::numeric_limits<double>::max()};
  double hi[3] = {-lo[0], -lo[0], -lo[0]};
  for (uint32_t i = 1; i <= nAtoms; ++i) {
    // The file's y axis runs against the molecule's, so y is negated here and again when written.
    // Atoms at RY 2 and 6 give -2 and -6, the centre -4, and are written at 2 and -2 before
    // scaling.
    const double c[3] = {A.RX(i), -static_cast<double>(A.RY(i)), A.RZ(i)};
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], c[k]);
      hi[k] = std::max(hi[k], c[k]);
    }
  }
  // Without atoms lo and hi still hold their extreme start values, so the centre stays at 0.
  double centre[3] = {0, 0, 0};
  if (nAtoms > 0)
    for (int k = 0; k < 3; ++k) centre[k] = (lo[k] + hi[k]) / 2;
  double scale = 1;
  // A mean bond length of 1.5 gives a scale of about 0.667. A mean of 0, as when all atoms
  // coincide, keeps the scale at 1 and avoids the division.
  if (mol.scaleCoor() && nBonds > 0) {
    const double mean = mol.AverageBondLength();
    if (mean > 0) scale = 1 / mean;
  }
  const std::vector<int32_t> parities = Parities(mol);
  double minY = 0;
  for (uint32_t i = 1; i <= nAtoms; ++i) {
    const TSingleAtom atom = A.Data(i);
    const double y = (-static_cast<double>(atom.RY) - centre[1]) * scale;
    minY = i == 1 ? y : std::min(minY, y);
    AppendReal(s, (atom.RX - centre[0]) * scale, 10, 4);
    AppendReal(s, y, 10, 4);
    AppendReal(s, (atom.RZ - centre[2]) * scale, 10, 4);
    s += ' ';
    s += AtomSymbol(atom, false);
    // An IZ of -128 stands for no value and is written as 0.
    AppendInt(s, atom.IZ == -128 ? 0 : atom.IZ, 3);
    AppendInt(s, ChargeRadicalCode(atom.NC, atom.RL & 3, true, WriteV2000), 3);
    AppendInt(s, parities[i - 1], 3);
    // Both forms fill six columns, so the valence field behind them starts at the same place.
    s += WriteV2000 ? "  0  0" : "     0";
    AppendInt(s, ValenceField(atom, true), 3);
    s += "  0  0  0";
    AppendInt(s, mol.EnumeratorExport() ? atom.AEnumerator : 0, 3);
    if (WriteV2000) s += "  0  0";
    s += "\r\n";
  }
  for (uint32_t b = 1; b <= nBonds; ++b) AppendBondLine(s, mol, bk, b, true, false);
  AppendAtomListLines(s, A);
  for (int32_t k = 0; k < nTexts; ++k) {
    double x = 0, y = 0;
    // A text without a usable position goes 0.3 below the lowest atom, in the centred and scaled
    // coordinates of the atom lines; with no atoms that is y = -0.3.
    if (!UnpackTextPosition(static_cast<int32_t>(ObjToInt(StructureText->Objects(k))), x, y)) {
      x = 0;
      y = minY - 0.3;
    }
    AppendReal(s, x, 10, 4);
    AppendReal(s, y, 10, 4);
    s += "\r\n";
    const AnsiString text = StructureText->Strings(k);
    AppendLine(s, text.empty() ? AnsiString(" ") : text);
  }
  if (WriteV2000) {
    AppendAllOnOneLine(s, "M  APO", A, [](const TSingleAtom& a) { return (a.RL & 4) != 0; });
    AppendChargeLines(s, A);
  }
  for (int32_t k = 0; k < groupLines.Count(); ++k) AppendLine(s, groupLines[k]);
  // The record goes out in a single write, so the earlier returns leave the file untouched.
  Write(F, s);
  return InOutRes() == 0;
}

void StructureToMolfile(TSimpleMolecule* Molecule, TStrings* Titles, bool PlainAtoms, AnsiString& Molfile) {
  Molfile.clear();
  // An empty Molfile is the only sign of failure here: it is what a nil molecule or too many atoms
  // or bonds leave behind.
  if (!Molecule) return;
  TSimpleMolecule& mol = *Molecule;
  CheckStructure(mol);
  std::unique_ptr<TSimpleMolecule> copy;
  TRestoreGuard restore(mol, copy);
  AnsiString groupLines;
  ExpandGroupsForMolfile(mol, copy, groupLines);
  TAtomArray& A = *mol.FAtom;
  TBondArray& B = *mol.FBond;
  const uint32_t nAtoms = A.NAtoms(), nBonds = B.NBonds();
  // Counts and atom numbers beyond three columns cannot be written.
  if (nAtoms > kMaxCount || nBonds > kMaxCount) return;
  TBondConnection bk(std::max<uint32_t>(mol.FAtom->NAtoms(), 1));
  mol.DefineBondConnection(bk);
  const int32_t nTitles = Titles ? Titles->Count() : 0;

  AnsiString& s = Molfile;
  AppendLine(s, nTitles > 0 ? Titles->Strings(0) : AnsiString(" "));
  AppendLine(s, "  -ISIS-    -- " + ExtractFileName(ProgramFileName()));
  AppendLine(s, nTitles > 1 ? Titles->Strings(1) : AnsiString(" "));
  const uint32_t lists = ListAtomCount(A);
  if (nTitles > 2) {
    AnsiString counts = Titles->Strings(2);
    auto put = [&counts](std::size_t at, int64_t value) {
      // A template too short for the whole field is left as it is there: the chiral field at
      // offset 12 needs at least 15 characters. Columns without a put call, such as 10 to 12, keep
      // the template's text.
      if (counts.size() <= at + 2) return;
      AnsiString field;
      AppendInt(field, value, 3);
      counts.replace(at, 3, field.substr(field.size() - 3));
    };
    put(0, nAtoms);
    put(3, nBonds);
    put(6, lists);
    put(12, mol.Chiral());
    AppendLine(s, counts);
  } else {
    AppendInt(s, nAtoms, 3);
    AppendInt(s, nBonds, 3);
    AppendInt(s, lists, 3);
    s += "  0";
    AppendInt(s, mol.Chiral(), 3);
    s += "  0  0  0  0  0999 V2000\r\n";
  }

  // Coordinates are always scaled to a mean bond length of 1 here, without asking scaleCoor, and
  // are not moved to the origin.
  double scale = 1;
  if (nBonds > 0) {
    const double mean = mol.AverageBondLength();
    if (mean > 0) scale = 1 / mean;
  }
  // Parities gives zeros on failure too, so the flag is kept apart to write blanks instead of 0
  // when nothing could be calculated.
  const bool withParities = mol.CalculateAtomicStereodescriptors();
  const std::vector<int32_t> parities = Parities(mol);
  for (uint32_t i = 1; i <= nAtoms; ++i) {
    const TSingleAtom atom = A.Data(i);
    AppendReal(s, atom.RX * scale, 10, 4);
    AppendReal(s, -static_cast<double>(atom.RY) * scale, 10, 4);
    AppendReal(s, atom.RZ * scale, 10, 4);
    s += ' ';
    s += AtomSymbol(atom, PlainAtoms);
    AppendInt(s, atom.IZ == -128 ? 0 : atom.IZ, 3);
    AppendInt(s, ChargeRadicalCode(atom.NC, atom.RL & 3, false, true), 3);
    if (withParities) {
      AppendInt(s, parities[i - 1], 3);
    } else {
      s += "   ";
    }
    s += "     0";
    AppendInt(s, ValenceField(atom, false), 3);
    s += "  0  0  0";
    AppendInt(s, mol.EnumeratorExport() ? atom.AEnumerator : 0, 3);
    s += "\r\n";
  }
  for (uint32_t b = 1; b <= nBonds; ++b) AppendBondLine(s, mol, bk, b, false, PlainAtoms);
  AppendAtomListLines(s, A);
  AppendAllOnOneLine(s, "M  APO", A, [](const TSingleAtom& a) { return (a.RL & 4) != 0; });
  // These lines already carry their CR LF from ExpandGroupsForMolfile, so AppendLine would add
  // empty lines.
  s += groupLines;
  for (int32_t k = 3; k < nTitles; ++k) AppendLine(s, Titles->Strings(k));
  AppendAllOnOneLine(s, "M  UNS", A, [](const TSingleAtom& a) { return (a.Special & asUnsaturated) != 0; });
  AppendChargeLines(s, A);
  AppendLine(s, "M  END");
}
