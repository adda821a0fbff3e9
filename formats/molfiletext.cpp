/*
 * Builds a molecule from molfile text held in memory by cutting lines off the front of one view,
 * so the reading position is state that all steps share. ReadRecord takes the header, picks the
 * V2000 blocks or the V3000 table by the counts line, reads the properties block and then repairs
 * hydrogens, valences and open double bonds. The order of these passes matters, since they use
 * neighbour lists and charges set up by earlier ones. MolfileToStructure runs this on a separate
 * molecule and copies it over after success, while ReadMolfileV3000Block writes straight into the
 * molecule it is given.
 */
#include "formats/molfiletext.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/int32list.h"
#include "formats/molfileformat.h"
#include "formats/molfilemessages.h"
#include "formats/molfilepasses.h"
#include "formats/molfileprops.h"
#include "formats/molfilev3000.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr const char* kReadError = "Error read chemical structure";

// The lines of a text, cut off its front one by one without copying the rest.
class TTextLines {
 public:
  explicit TTextLines(std::string_view text) : FText(text) {}
  // False when the text was already used up (line then empty).
  bool Cut(std::string_view& line) {
    if (FText.empty()) {
      line = {};
      return false;
    }
    // A line end closes a line and does not open another, so "a\r\n\r\nb" gives "a", "" and "b",
    // while "a\n" gives just "a". Without any line end the whole rest is the line, because substr
    // stops at the end of the text.
    const std::size_t end = FText.find_first_of("\r\n");
    line = FText.substr(0, end);
    if (end == std::string_view::npos) {
      FText = {};
    } else {
      FText.remove_prefix(end +
                          (FText[end] == '\r' && end + 1 < FText.size() && FText[end + 1] == '\n' ? 2 : 1));
    }
    return true;
  }
  bool Empty() const { return FText.empty(); }
  std::string_view Rest() const { return FText; }

 private:
  // A view into the caller's string, which has to stay alive and unchanged while lines are being
  // cut.
  std::string_view FText;
};

void AddLine(TStrings* titles, std::string_view line) {
  if (titles) titles->Add(AnsiString(line));
}

// The V3000 connection table from the lines' front; false when the text ends before its end.
bool ReadV3000(TSimpleMolecule& mol, TTextLines& lines, TStrings* Titles, bool HeaderRead) {
  std::string_view line;
  if (!HeaderRead)
    for (int k = 0; k < 4; ++k) {
      // The fourth line taken here is the counts line; a V3000 table states its real counts again
      // in its own COUNTS line.
      if (!lines.Cut(line)) return false;
      AddLine(Titles, line);
    }
  TV3000Table table(mol, false);
  for (;;) {
    if (!lines.Cut(line)) return false;
    AddLine(Titles, line);
    const TV3000Table::TStep step = table.Line(line);
    if (step == TV3000Table::tsFail) return false;
    if (step == TV3000Table::tsEnd) break;
  }
  table.Finish();
  return true;
}

// The V2000 blocks up to the properties block; false when the record fails.
// stated gets the valence fields of the atom block.
bool ReadV2000Tables(TSimpleMolecule& Molecule, TSimpleMolecule& work, TTextLines& lines, uint16_t n,
                     uint16_t m, std::vector<int>& stated) {
  TAtomArray& A = *work.FAtom;
  TBondArray& B = *work.FBond;
  std::string_view line;
  A.ReDim(n);
  // Raised before use, so the first "*" atom becomes 141, the second 142, and everything from the
  // ninth on shares 149.
  uint32_t rGroup = 140;
  uint32_t listAtoms = 0;
  // One cell more than there are atoms, so that the cells can be addressed by the atom numbers,
  // which start at 1.
  stated.assign(n + 1u, 0);
  for (uint32_t i = 1; i <= n; ++i) {
    if (!lines.Cut(line)) return false;
    TSingleAtom atom{};
    TAtomArray::AtomZero(atom);
    double x = 0, y = 0, z = 0;
    int32_t iso = 0;
    uint16_t chargeCode = 0, valence = 0;
    if (!MolfileFieldToReal(MolfileColumns(line, 1, 10), x) ||
        !MolfileFieldToReal(MolfileColumns(line, 11, 20), y) ||
        !MolfileFieldToReal(MolfileColumns(line, 21, 30), z) ||
        !MolfileFieldToInt(MolfileColumns(line, 34, 36), iso) ||
        !ParseMolfileCount(MolfileColumns(line, 37, 39), chargeCode) ||
        !ParseMolfileCount(MolfileColumns(line, 49, 51), valence))
      return false;
    atom.RX = static_cast<float>(x);
    atom.RY = static_cast<float>(-y);
    atom.RZ = static_cast<float>(z);
    atom.IZ = static_cast<int8_t>(std::clamp(iso, -127, 127));
    // The mapping number is optional: an unreadable or non-positive field leaves AEnumerator as
    // AtomZero set it, and larger values are held at the 16-bit limit.
    int32_t mapping = 0;
    if (MolfileFieldToInt(MolfileColumns(line, 61, 63), mapping) && mapping > 0)
      atom.AEnumerator = static_cast<uint16_t>(std::min(mapping, 65535));
    const std::string_view symbol = MolfileColumns(line, 32, 33);
    if (symbol == "*") {
      atom.NA = static_cast<uint8_t>(std::min<uint32_t>(++rGroup, 149));
    } else if (symbol == "L" || symbol == "l") {
      // A list atom is stored as element 6 for now; counting it tells how many atom list lines
      // follow the bond block.
      atom.NA = 6;
      atom.Special |= asAtomList;
      ++listAtoms;
    } else {
      const int code = TAtomArray::PositionOfAtom(AnsiString(symbol));
      if (code == 0) {
        // The message goes to the caller's molecule and not to work, and the atom stays in the
        // table as naAnyAtom so that the bond block's atom numbers still fit.
        Molecule.SetLastError(std::to_string(i) + "-th atom: illegal atom symbol: " + AnsiString(symbol));
        atom.NA = naAnyAtom;
      } else {
        atom.NA = static_cast<uint8_t>(code);
      }
    }
    ApplyChargeCode(chargeCode, atom);
    ApplyValenceField(valence, atom);
    stated[i] = static_cast<int>(valence);
    A.SetData(i, atom);
  }

  B.ReDim(m);
  for (uint32_t j = 1; j <= m; ++j) {
    if (!lines.Cut(line)) return false;
    TSingleBond bond{};
    TBondArray::BondZero(bond);
    uint16_t a1 = 0, a2 = 0, type = 0, stereo = 0;
    if (!ParseMolfileCount(MolfileColumns(line, 1, 3), a1) ||
        !ParseMolfileCount(MolfileColumns(line, 4, 6), a2) ||
        !ParseMolfileCount(MolfileColumns(line, 7, 9), type) ||
        !ParseMolfileCount(MolfileColumns(line, 10, 12), stereo))
      return false;
    int tb = type;
    // The stereo code replaces the bond type: type 1 with stereo 6 becomes btWedgeDown. The range
    // test below therefore sees the final type and not the one in the file.
    if (stereo == 1) tb = btWedgeUp;
    if (stereo == 6) tb = btWedgeDown;
    if (stereo == 4) tb = btWedgeEither;
    // A bad bond ends the whole record here, whereas SDFLoad leaves the bond out and reads on.
    if (a1 < 1 || a1 > n || a2 < 1 || a2 > n || tb < 1 || tb > 11) return false;
    int32_t topology = 0;
    if (!MolfileFieldToInt(MolfileColumns(line, 16, 18), topology)) topology = 0;
    bond.TB = static_cast<uint8_t>(tb);
    bond.AT[0] = a1;
    bond.AT[1] = a2;
    // This mark is what ResolveMolfileOpenDoubleBonds looks for once the whole record is read.
    if (stereo == 3 && tb == btDouble) bond.BStereo = 3;
    bond.Special = TopologyToSpecial(topology);
    B.SetData(j, bond);
  }

  // A list line names its atom itself, so the lines may come in another order than the "L" atoms;
  // only their number has to agree.
  for (uint32_t k = 0; k < listAtoms; ++k) {
    if (!lines.Cut(line)) return false;
    int32_t atomNo = 0, entries = 0;
    if (!MolfileFieldToInt(MolfileColumns(line, 1, 3), atomNo) || atomNo < 1 || atomNo > n) return false;
    if (!MolfileFieldToInt(MolfileColumns(line, 9, 10), entries) || entries < 1) return false;
    TSingleAtom atom = A.Data(static_cast<uint32_t>(atomNo));
    ApplyAtomListLine(line, entries, atom);
    A.SetData(static_cast<uint32_t>(atomNo), atom);
  }
  return true;
}

// The properties block, up to the line holding "M  END".
void ReadProperties(TSimpleMolecule& work, TTextLines& lines) {
  // One object serves the whole block, because it remembers between lines whether the isotopes
  // were cleared.
  TMolfileProperties props(work, false);
  const auto groups = MolfileGroupMarker(work);
  TAtomArray& A = *work.FAtom;
  std::string_view line;
  while (lines.Cut(line)) {
    const AnsiString upper = MolfileUpper(line);
    if (upper.find("M  END") != AnsiString::npos) break;
    props.Apply(upper);
    if (upper.substr(0, 2) == "A ") {
      std::string_view alias;
      // The line behind an "A " or "G " line is free text. It is taken here even when the atom
      // number turns out to be unusable, so that it is not searched for property keywords.
      lines.Cut(alias);
      int32_t atom = 0;
      if (TryStrToInt(Trim(std::string_view(upper).substr(2)), atom) && atom >= 1 &&
          static_cast<uint32_t>(atom) <= A.NAtoms())
        A.SetANum(static_cast<uint32_t>(atom), AnsiString(alias.substr(0, 10)));
    }
    if (upper.substr(0, 2) == "G ") {
      std::string_view text;
      lines.Cut(text);
      groups(upper, AnsiString(text));
    }
  }
}

// The whole record into work; false when it fails.
bool ReadRecord(TSimpleMolecule& Molecule, TSimpleMolecule& work, TTextLines& lines, TStrings* Titles) {
  std::string_view header[3], counts, line;
  bool haveCounts = false;
  for (int k = 0; k < 3 && !haveCounts; ++k) {
    if (!lines.Cut(line)) return false;
    // A record with a short header still reads: if the second line is already the counts line, the
    // loop stops there and header[1] and header[2] stay empty.
    if (IsCountsLineText(line)) {
      counts = line;
      haveCounts = true;
    } else {
      header[k] = line;
    }
  }
  if (Titles) {
    Titles->Add(AnsiString(header[0]));
    Titles->Add(AnsiString(header[2]));
    Titles->Add(AnsiString(header[1]));
  }
  if (!haveCounts && !lines.Cut(counts)) return false;

  uint16_t n = 0, m = 0, chiral = 0;
  std::vector<int> stated;
  if (!ParseMolfileCount(MolfileColumns(counts, 1, 3), n) ||
      !ParseMolfileCount(MolfileColumns(counts, 4, 6), m))
    return false;
  // Both counts must be 0 as well, so a V2000 record with atoms is not mistaken for the other
  // format because of a word on its counts line.
  if (n == 0 && m == 0 && MolfileUpper(counts).find("V3000") != AnsiString::npos) {
    if (!ReadV3000(work, lines, Titles, true)) return false;
    if (!work.GetLastError().empty()) Molecule.SetLastError(work.GetLastError());
  } else {
    if (!ParseMolfileCount(MolfileColumns(counts, 13, 15), chiral)) return false;
    work.SetChiral(static_cast<uint8_t>(chiral));
    if (!ReadV2000Tables(Molecule, work, lines, n, m, stated)) return false;
  }

  // The neighbour lists have to exist before the charge and hydrogen passes, which walk over the
  // neighbours of an atom.
  work.DefineConn();
  // From here on both formats have one parity cell of 0 per atom; values a V3000 table stored from
  // CFG are cleared too.
  ResetMolfileDescriptors(work, work.FAtom->NAtoms());
  work.correctBadStereo();
  NormaliseMolfileCharges(work, false);
  // Taken between the charge pass and the properties block: RestoreAmmoniumHydrogens uses it to
  // tell nitrogens charged by a "CHG" line from those already handled.
  const std::vector<int8_t> chargesBefore = MolfileCharges(work);
  // Without an end mark in the remaining text nothing is read as properties, and the lines stay
  // for Titles.
  if (MolfileUpper(lines.Rest()).find("M  END") != AnsiString::npos) ReadProperties(work, lines);
  RestoreAmmoniumHydrogens(work, chargesBefore, false);
  // For a V3000 table stated is empty, which makes this pass go by the atoms' own valences
  // instead.
  RestoreDonorHydrogens(work, stated, true, true);
  RestoreBorateValences(work);
  ResolveMolfileOpenDoubleBonds(work);
  return true;
}

}  // namespace

bool CutFirstLine(AnsiString& Text, AnsiString& Line) {
  if (Text.empty()) {
    Line.clear();
    return true;
  }
  TTextLines lines(Text);
  std::string_view line;
  lines.Cut(line);
  // The copy must come before Text is replaced, because line still points into Text's characters.
  Line.assign(line);
  Text = AnsiString(lines.Rest());
  return false;
}

bool ParseMolfileCount(std::string_view field, uint16_t& value) {
  const AnsiString trimmed = Trim(field);
  int32_t v = 0;
  if (!TryStrToInt(trimmed.empty() ? AnsiString("0") : trimmed, v) || v < 0 || v > 999) return false;
  // Reached for a valid count only, so a failed call leaves value as it was.
  value = static_cast<uint16_t>(v);
  return true;
}

bool IsCountsLineText(std::string_view line) {
  if (line.size() < 21) return false;
  for (int k = 0; k < 7; ++k) {
    // Blanks around the digits are accepted but signs are not: " 12" passes, while " -1" or an
    // empty field means that this is no counts line.
    const AnsiString field = Trim(line.substr(static_cast<std::size_t>(k) * 3, 3));
    if (field.empty()) return false;
    for (const char c : field)
      if (c < '0' || c > '9') return false;
  }
  return true;
}

bool ReadMolfileV3000Block(TSimpleMolecule& Molecule, AnsiString& Text, TStrings* Titles, bool HeaderRead) {
  TTextLines lines(Text);
  const bool ok = ReadV3000(Molecule, lines, Titles, HeaderRead);
  // Text loses the lines read even when the table failed, so a caller cannot retry with the same
  // string.
  Text = AnsiString(lines.Rest());
  return ok;
}

bool MolfileToStructure(TSimpleMolecule* Molecule, const AnsiString& Text, TStrings* Titles) {
  if (!Molecule || Text.empty()) return false;
  Molecule->SetLastError("");
  if (Titles) Titles->Clear();
  // work begins as a copy and is then emptied, so it keeps whatever settings MoleculeZero leaves
  // in place.
  auto work = std::make_unique<TSimpleMolecule>();
  work->MoleculeCopy(Molecule);
  work->MoleculeZero();
  TTextLines lines(Text);
  bool ok = false;
  try {
    ok = ReadRecord(*Molecule, *work, lines, Titles);
  } catch (...) {
    ok = false;  // bad text never raises out of the reader
  }
  if (!ok) {
    // A message recorded during reading, such as an illegal atom symbol, is more precise and is
    // kept.
    if (Molecule->GetLastError().empty()) Molecule->SetLastError(kReadError);
    return false;
  }
  Molecule->MoleculeCopy(work.get());
  std::string_view line;
  while (lines.Cut(line)) AddLine(Titles, line);
  return true;
}
