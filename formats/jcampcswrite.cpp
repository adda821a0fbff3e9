/*
 * Turns a molecule into the text of a JCAMP-CS block, a series of "##" records with CR LF line
 * ends. The entry function without a time reads the system clock and calls the other one, which
 * checks the molecule, expands its groups and hands it to WriteBlock. WriteBlock appends record
 * after record to one string, with AppendAtomLine and BondLetter supplying parts of the atom and
 * bond rows. TRestoreFromCopy undoes the expansion on the way out. A null molecule, a failed check
 * or an exception during writing gives empty text.
 */
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "formats/jcampcs.h"
#include "formats/molfileformat.h"
#include "formats/sdfwrite.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/stringlist.h"

namespace {

// Length in raster units of the drawing's longer side. The ##MAX_RASTER= record spells the same
// number out as text, so both have to change together.
constexpr double kMaxRaster = 30000;

void Line(AnsiString& s, const AnsiString& text) {
  s += text;
  s += "\r\n";
}

AnsiString TwoDigits(int v) {
  AnsiString s = std::to_string(v);
  return v < 10 ? "0" + s : s;
}

// The implicit hydrogens come from the molecule's own count (a cation's valence raised as its label
// and formula have it), so that the atom lines agree with ##MOLFORM.
void AppendAtomLine(AnsiString& s, const TSimpleMolecule& M, uint32_t i) {
  const TAtomArray& A = *M.FAtom;
  AppendInt(s, i, 5);
  s += "  ";
  const TSingleAtom atom = A.Data(i);
  AnsiString symbol = TAtomArray::SymbolOfAtom(atom.NA);
  // Deuterium and tritium have atom codes of their own; without an isotope shift they are written
  // as hydrogen with a mass label, "  ^2H" for deuterium. The label, or the blanks in its place,
  // takes four characters, which keeps the symbols in one column.
  if ((atom.NA == naDeuterium || atom.NA == naTritium) && atom.IZ == 0) {
    s += atom.NA == naDeuterium ? "  ^2" : "  ^3";
    symbol = "H";
  } else if (atom.IZ == 0) {
    s += "    ";
  } else {
    // IZ is a shift from the rounded standard mass; -128 counts as a shift of 0 but still gets a
    // label. Carbon with IZ 1 gives 12 + 1 = 13, written " ^13C".
    const int shift = atom.IZ == -128 ? 0 : atom.IZ;
    const auto mass = static_cast<int64_t>(std::nearbyint(TAtomArray::MassOfAtom(atom.NA))) + shift;
    AppendText(s, AnsiString(mass < 100 ? (mass < 10 ? "  ^" : " ^") : "^"));
    s += std::to_string(mass);
  }
  s += symbol;
  // One-letter symbols are padded to two characters so that the hydrogen count stays in its
  // column.
  if (symbol.size() == 1) s += ' ';
  const int nh = M.GetImplicitNH(static_cast<int>(i));
  if (nh == 0) {
    s += "      ";
  } else {
    AppendInt(s, nh, 6);
  }
  s += "\r\n";
}

// The letter of a bond type; types without one (double or aromatic) get "?", which readers skip.
const char* BondLetter(uint8_t tb) {
  switch (tb) {
    case btSingle:
    case btWedgeUp:
    case btWedgeDown:
    case btWedgeEither:
      return "S";
    case btDouble:
      return "D";
    case btTriple:
      return "T";
    case btAromatic:
      return "R";
    case btSingleOrDouble:
      return "I";
    case btSingleOrAromatic:
      return "A";
    case btAny:
      return "N";
    default:
      return "?";
  }
}

// Sections without entries are left out together with their headings. Atoms and bonds are indexed
// from 1, and the rows show the same numbers. extraLines may be null; its strings go in unchanged
// between the version and date records.
AnsiString WriteBlock(TSimpleMolecule& mol, TStrings* extraLines, TDateTime utcNow) {
  const TAtomArray& A = *mol.FAtom;
  const TBondArray& B = *mol.FBond;
  const uint32_t nAtoms = A.NAtoms(), nBonds = B.NBonds();
  AnsiString s;
  Line(s, "##TITLE= CHEMICAL STRUCTURE");
  Line(s, "##JCAMP-CS= 3.7 $$ " + ExtractFileName(ProgramFileName()));
  if (extraLines)
    for (int32_t k = 0; k < extraLines->Count(); ++k) Line(s, extraLines->Strings(k));
  uint16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  DecodeDateTime(utcNow, year, month, day, hour, minute, second, msec);
  // Two-digit year: 1999 gives 99, while 2024 gives 124 and then 24. This works for 1900 to 2099.
  int yy = year - 1900;
  if (yy >= 100) yy -= 100;
  Line(s, "##DATE= " + TwoDigits(yy) + ":" + TwoDigits(month) + ":" + TwoDigits(day));
  Line(s, "##TIME= " + TwoDigits(hour) + ":" + TwoDigits(minute) + ":" + TwoDigits(second));

  const TFormula& f = mol.BFormula();
  if (f.ND > 0) {
    AnsiString formula = "##MOLFORM= ";
    for (int k = 0; k < f.ND; ++k) {
      formula += TAtomArray::SymbolOfAtom(f.EList[k]);
      // A count of 1 is implied: two C, six H and one O give "C2 H6 O ".
      if (f.ENumber[k] > 1) formula += std::to_string(f.ENumber[k]);
      formula += ' ';
    }
    Line(s, formula);
  }

  if (nAtoms > 0) {
    Line(s, "##ATOMLIST=");
    Line(s, "$$ AN      AS    NH");
    for (uint32_t i = 1; i <= nAtoms; ++i) AppendAtomLine(s, mol, i);
  }
  if (nBonds > 0) {
    Line(s, "##BONDLIST=");
    Line(s, "$$ AN1   AN2   BT");
    for (uint32_t b = 1; b <= nBonds; ++b) {
      AppendInt(s, B.AT(b, 1), 6);
      AppendInt(s, B.AT(b, 2), 6);
      s += "   ";
      s += BondLetter(B.TB(b));
      // The letter S is the same for plain and wedged bonds, so the wedge kind follows as a "$$"
      // comment.
      if (B.TB(b) == btWedgeUp) s += "  $$UP";
      if (B.TB(b) == btWedgeDown) s += "  $$DOWN";
      if (B.TB(b) == btWedgeEither) s += "  $$EITHER";
      s += "\r\n";
    }
  }

  // One scan ahead of the output finds out which of the four optional sections have rows, because
  // each heading must be written before its first row is known.
  bool charged = false, radicals = false, centres = false, pairs = false;
  for (uint32_t i = 1; i <= nAtoms; ++i) {
    charged = charged || (std::abs(A.NC(i)) >= 1 && std::abs(A.NC(i)) <= 9);
    radicals = radicals || A.Data(i).RL != 0;
    centres = centres || A.AStereo(i) != 0;
  }
  for (uint32_t b = 1; b <= nBonds; ++b) pairs = pairs || B.BStereo(b) != 0;
  if (charged) {
    Line(s, "##CHARGE=");
    Line(s, "$$  CH    AN");
    for (uint32_t i = 1; i <= nAtoms; ++i) {
      if (A.NC(i) == 0 || A.NC(i) > 9) continue;
      s += "    ";
      // The conversion already writes the minus sign, so just the plus has to be added: "+1" and
      // "-1".
      if (A.NC(i) > 0) s += '+';
      s += std::to_string(A.NC(i));
      AppendInt(s, i, 6);
      s += "\r\n";
    }
  }
  if (radicals) {
    Line(s, "##RADICAL=");
    Line(s, "$$  UE  AN");
    for (uint32_t i = 1; i <= nAtoms; ++i) {
      if (A.Data(i).RL == 0) continue;
      AppendInt(s, A.Data(i).RL, 6);
      AppendInt(s, i, 4);
      s += "\r\n";
    }
  }
  if (centres) {
    Line(s, "##STEREOCENTER=");
    Line(s, "$$  AN    SD");
    for (uint32_t i = 1; i <= nAtoms; ++i) {
      if (A.AStereo(i) == 0) continue;
      AppendInt(s, i, 6);
      if (A.AStereo(i) == 1) s += "     R";
      if (A.AStereo(i) == 2) s += "     S";
      if (A.AStereo(i) == 3) s += "    RS";
      s += "\r\n";
    }
  }
  if (pairs) {
    Line(s, "##STEREOPAIR=");
    Line(s, "$$ AN1   AN2    SD");
    for (uint32_t b = 1; b <= nBonds; ++b) {
      if (B.BStereo(b) == 0) continue;
      AppendInt(s, B.AT(b, 1), 6);
      AppendInt(s, B.AT(b, 2), 6);
      if (B.BStereo(b) == 1) s += "      E";
      if (B.BStereo(b) == 2) s += "      Z";
      if (B.BStereo(b) == 3) s += "     EZ";
      s += "\r\n";
    }
  }

  if (nAtoms > 0) {
    double minX = 1000000, maxX = -1000000, minY = 1000000, maxY = -1000000;
    for (uint32_t i = 1; i <= nAtoms; ++i) {
      minX = std::min<double>(minX, A.RX(i));
      maxX = std::max<double>(maxX, A.RX(i));
      minY = std::min<double>(minY, A.RY(i));
      maxY = std::max<double>(maxY, A.RY(i));
    }
    // Both axes share the larger extent as their scale, which keeps the proportions. A single atom
    // has extent 0; the replacement by 1 avoids a division by zero and puts it at x 0, y 30000.
    double range = std::max(maxX - minX, maxY - minY);
    if (range == 0 || range > 900000) range = 1;
    Line(s, "##MAX_RASTER= 30000");
    AnsiString factor = "##XY_RASTER_FACTOR= ";
    // Model units per raster unit, by which a reader scales back: an extent of 3 gives 3 / 30000,
    // written 0.0001000.
    AppendReal(factor, range / kMaxRaster, 0, 7);
    Line(s, factor);
    Line(s, "##XY_RASTER= ");
    Line(s, "$$  AN     X     Y     Z");
    // Wedge direction per atom, with slot 0 unused. It is kept at the bond's second atom, and if
    // several wedges end there the last bond decides.
    std::vector<int> mark(nAtoms + 1, 0);
    for (uint32_t b = 1; b <= nBonds; ++b) {
      const uint16_t a2 = B.AT(b, 2);
      if (a2 < 1 || a2 > nAtoms) continue;
      if (B.TB(b) == btWedgeUp) mark[a2] = 1;
      if (B.TB(b) == btWedgeDown) mark[a2] = -1;
    }
    for (uint32_t i = 1; i <= nAtoms; ++i) {
      AppendInt(s, i, 6);
      AppendInt(s, static_cast<int64_t>(std::nearbyint((A.RX(i) - minX) * kMaxRaster / range)), 6);
      // The y axis is flipped, so the lowest atom gets 30000 and larger model values move towards
      // 0. With minY 0 and extent 3, y = 1 gives 30000 - 10000 = 20000.
      AppendInt(s, static_cast<int64_t>(kMaxRaster - std::nearbyint((A.RY(i) - minY) * kMaxRaster / range)),
                6);
      // Depth uses the same scale but is neither shifted to a minimum nor flipped, so it may be
      // negative.
      AppendInt(s, static_cast<int64_t>(std::nearbyint(A.RZ(i) * kMaxRaster / range)), 6);
      if (mark[i] != 0) AppendInt(s, mark[i], 6);
      s += "\r\n";
    }
  }
  Line(s, "##END=");
  return s;
}

// Puts the molecule back from its copy when the groups were expanded.
class TRestoreFromCopy {
 public:
  // Holds references to the caller's objects, so both must outlive it. Binding the pointer itself
  // lets the destructor see a copy that is made after construction.
  TRestoreFromCopy(TSimpleMolecule& mol, std::unique_ptr<TSimpleMolecule>& copy) : FMol(mol), FCopy(copy) {}
  ~TRestoreFromCopy() {
    // A null copy means that nothing was expanded and the molecule stays untouched.
    if (FCopy) FMol.MoleculeCopy(FCopy.get());
  }
  TRestoreFromCopy(const TRestoreFromCopy&) = delete;
  TRestoreFromCopy& operator=(const TRestoreFromCopy&) = delete;

 private:
  TSimpleMolecule& FMol;
  std::unique_ptr<TSimpleMolecule>& FCopy;
};

}  // namespace

void StructureToJCAMPCS(TSimpleMolecule* Mol, TStrings* ExtraLines, AnsiString& Text, TDateTime UtcNow) {
  Text.clear();
  if (!Mol || !CheckStructure(*Mol)) return;
  // The block shows the groups expanded; the caller's molecule keeps them.
  std::unique_ptr<TSimpleMolecule> copy;
  // Declared after copy so that it is destroyed first, while the copy still exists, and before the
  // expansion so that every later exit restores the molecule.
  TRestoreFromCopy restore(*Mol, copy);
  AnsiString groupLines;
  ExpandGroupsForMolfile(*Mol, copy, groupLines);
  try {
    Text = WriteBlock(*Mol, ExtraLines, UtcNow);
  } catch (...) {
    Text.clear();
  }
}

void StructureToJCAMPCS(TSimpleMolecule* Mol, TStrings* ExtraLines, AnsiString& Text) {
  using namespace std::chrono;
  const auto seconds = duration_cast<std::chrono::seconds>(system_clock::now().time_since_epoch()).count();
  // Unix time 0 is day 25569 of TDateTime.
  const TDateTime utcNow = 25569.0 + static_cast<double>(seconds) / SecsPerDay;
  StructureToJCAMPCS(Mol, ExtraLines, Text, utcNow);
}
