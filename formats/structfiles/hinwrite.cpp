// Writing HIN and SMD texts.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "formats/sdfwrite.h"
#include "formats/sgroups.h"
#include "formats/structfiles/hinsmd.h"
#include "formats/structfiles/structtext.h"
#include "molecule/simplemolecule.h"

namespace {

// The HIN and SMD writers end their lines with this, except where CR LF is already part of a
// literal.
const char* const CRLF = "\r\n";

// Codes without a case of their own, 1 and 7 among them, come out as 's', so the bond is still
// written.
char HinBondLetter(int type) {
  switch (type) {
    case 2:
      return 'd';
    case 3:
      return 't';
    case 4:
      return 'a';
    case 5:
      return 'i';
    case 6:
      return 'c';
    case 8:
      return 'n';
    case 9:
      return 'u';
    case 10:
      return 'w';
    case 11:
      return 'e';
    default:
      return 's';
  }
}

// Checks the structure and expands its groups; false when it cannot be written.
bool PrepareForWriting(TSimpleMolecule* Molecule) {
  // The null test has to stay first, because the check dereferences the pointer.
  if (Molecule == nullptr || !CheckStructure(*Molecule)) return false;
  // This changes the caller's molecule, and nothing undoes it if the writer fails afterwards.
  RemoveGroups(*Molecule, true, false, nullptr);
  return true;
}

// Right-aligns the number, so 12 at width 4 gives two spaces and "12". The width is only a
// minimum: a longer number is not cut and shifts the columns behind it.
AnsiString Padded(long value, int width) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%*ld", width, value);
  return buffer;
}

// Each atom line carries its own bonds, so bonds are first gathered per atom and a bond appears on
// the lines of both its ends.
void WriteHin(const TSimpleMolecule& m, AnsiString& text) {
  const TAtomArray& a = *m.FAtom;
  const TBondArray& b = *m.FBond;
  // Atom numbers start at 1, hence the extra slot at index 0.
  std::vector<std::vector<uint32_t>> bondsAt(a.NAtoms() + 1);
  for (uint32_t k = 1; k <= b.NBonds(); ++k)
    for (int end = 1; end <= 2; ++end)
      if (b.AT(k, end) <= a.NAtoms()) bondsAt[b.AT(k, end)].push_back(k);
  text =
      "forcefield mm+\r\nsys 0\r\nview 40 0.2680774 55 15 1 0 0 0 1 0 0 0 1 -5.7437 6.511499 -55\r\nmol "
      "1\r\n";
  for (uint32_t i = 1; i <= a.NAtoms(); ++i) {
    text += "atom " + std::to_string(i) + " - " + TAtomArray::SymbolOfAtom(a.NA(i)) + " ** - " +
            std::to_string(a.NC(i)) + " " + FixedText(a.RX(i), 4) + " " + FixedText(a.RY(i), 4) + " " +
            FixedText(a.RZ(i), 4) + " " + std::to_string(bondsAt[i].size());
    for (uint32_t k : bondsAt[i]) {
      const uint16_t partner = b.AT(k, 1) == i ? b.AT(k, 2) : b.AT(k, 1);
      text += " " + std::to_string(partner) + " " + HinBondLetter(b.TB(k));
    }
    text += CRLF;
  }
  text += "endmol 1\r\n";
}

void WriteSmd(const TSimpleMolecule& m, AnsiString& text) {
  const TAtomArray& a = *m.FAtom;
  const TBondArray& b = *m.FBond;
  // The parenthesised parts are Fortran formats: A2 is a two-character symbol and 5I4 five
  // integers of four columns, which the fields below must match.
  text = ">STRT\r\n>CT\r\n" + std::to_string(a.NAtoms()) + " " + std::to_string(b.NBonds()) +
         " (A2,5I4) (6I4)\r\n";
  for (uint32_t i = 1; i <= a.NAtoms(); ++i) {
    AnsiString symbol = TAtomArray::SymbolOfAtom(a.NA(i));
    // A one-letter symbol gets a trailing space; without it every number on the line would move
    // one column left.
    if (symbol.size() < 2) symbol.resize(2, ' ');
    text += symbol + Padded(m.GetImplicitNH(static_cast<int>(i)), 4) + Padded(0, 4) + Padded(a.NC(i), 4) +
            Padded(a.RL(i), 4) + Padded(a.IZ(i), 4) + CRLF;
  }
  for (uint32_t k = 1; k <= b.NBonds(); ++k) {
    int type = b.TB(k), stereo = 0;
    // Types 9, 10 and 11 become type 1 with the distinction moved to the stereo field: 10 is
    // written as 1 and 6. Other types pass unchanged with stereo 0.
    if (type == 9)
      type = 1, stereo = 1;
    else if (type == 10)
      type = 1, stereo = 6;
    else if (type == 11)
      type = 1, stereo = 4;
    text += Padded(b.AT(k, 1), 4) + Padded(b.AT(k, 2), 4) + Padded(type, 4) + Padded(stereo, 4) + CRLF;
  }
  // Coordinates are written as integers scaled by 100000 and rounded, so 1.5 becomes 150000 in a
  // field of 12 columns.
  text += ">CO\r\n5 (3I12)\r\n";
  for (uint32_t i = 1; i <= a.NAtoms(); ++i)
    text += Padded(std::lround(a.RX(i) * 100000.0), 12) + Padded(std::lround(a.RY(i) * 100000.0), 12) +
            Padded(std::lround(a.RZ(i) * 100000.0), 12) + CRLF;
}

// Shared frame of both formats: clear, prepare, write. No exception leaves the try block, so
// callers detect failure by the empty text alone.
void WriteText(TSimpleMolecule* Molecule, AnsiString& Text,
               void (*writer)(const TSimpleMolecule&, AnsiString&)) {
  Text.clear();
  try {
    if (!PrepareForWriting(Molecule)) return;
    writer(*Molecule, Text);
  } catch (...) {
    // The writer may have stopped halfway, and a partial text would look like success.
    Text.clear();
  }
}

}  // namespace

void StructureToHin(TSimpleMolecule* Molecule, AnsiString& Text) {
  WriteText(Molecule, Text, WriteHin);
}

void StructureToSmd(TSimpleMolecule* Molecule, AnsiString& Text) {
  WriteText(Molecule, Text, WriteSmd);
}
