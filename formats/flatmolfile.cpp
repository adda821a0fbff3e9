// Molfile text whose line structure was lost: line breaks turned into blanks or dropped, runs of
// blanks shortened. The atom block is found by its decimal points, the bonds by the shape of their
// numbers.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "formats/molfileformat.h"
#include "formats/molfiletext.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/sysutils.h"

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Blank-separated words of a text, from a position on.
class TWords {
 public:
  TWords(std::string_view text, std::size_t pos) : FText(text), FPos(pos) {}
  std::string_view Next() {
    while (FPos < FText.size() && FText[FPos] == ' ') ++FPos;
    const std::size_t start = FPos;
    while (FPos < FText.size() && FText[FPos] != ' ') ++FPos;
    return FText.substr(start, FPos - start);
  }
  std::size_t Pos() const { return FPos; }
  void SetPos(std::size_t pos) { FPos = pos; }

 private:
  std::string_view FText;
  std::size_t FPos;
};

// The value of a word's leading digits; 0 without any.
int32_t LeadingDigits(std::string_view word) {
  int64_t v = 0;
  for (std::size_t i = 0; i < word.size() && IsDigit(word[i]) && v < 100000000; ++i)
    v = v * 10 + (word[i] - '0');
  return static_cast<int32_t>(v);
}

float Real(std::string_view word) {
  double v = 0;
  return MolfileFieldToReal(word, v) ? static_cast<float>(v) : 0.0f;
}

// The blank before the word holding position dot (0 at the text's start).
std::size_t BlankBefore(std::string_view text, std::size_t dot) {
  const std::size_t blank = text.substr(0, dot).rfind(' ');
  return blank == std::string_view::npos ? 0 : blank;
}

TSingleAtom NewAtom(int code) {
  TSingleAtom atom{};
  TAtomArray::AtomZero(atom);
  atom.NA = static_cast<uint8_t>(code);
  atom.NV = TAtomArray::ValencyOfAtom(code);
  return atom;
}

int BondTypeWithStereo(int32_t type, int32_t stereo) {
  if (stereo == 1) return btWedgeUp;
  if (stereo == 4) return btWedgeEither;
  if (stereo == 6) return btWedgeDown;
  return type;
}

void SetTables(TSimpleMolecule& mol, const std::vector<TSingleAtom>& atoms,
               const std::vector<TSingleBond>& bonds) {
  mol.FAtom->ReDim(static_cast<uint32_t>(atoms.size()));
  for (uint32_t i = 1; i <= atoms.size(); ++i) mol.FAtom->SetData(i, atoms[i - 1]);
  mol.FBond->ReDim(static_cast<uint32_t>(bonds.size()));
  for (uint32_t b = 1; b <= bonds.size(); ++b) mol.FBond->SetData(b, bonds[b - 1]);
}

void Derive(TSimpleMolecule& mol) {
  mol.DefineConn();
  mol.DetermineFormula();
  mol.AllAboutCycles();
}

bool HeaderHasCount(std::string_view header, std::size_t count, bool atoms) {
  const std::string n = std::to_string(count);
  if (count <= 99) return header.find(" " + n + " ") != std::string_view::npos;
  return header.find(atoms ? " " + n : n + " ") != std::string_view::npos;
}

}  // namespace

bool setMolfile(TSimpleMolecule& Molecule, AnsiString& text) {
  Molecule.MoleculeZero();
  AnsiString s = text;
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';

  // The block ends at the first end mark; the parameter keeps what follows it.
  const std::size_t end1 = s.find("M  END"), end2 = s.find("M END");
  const std::size_t end = std::min(end1, end2);
  if (end == AnsiString::npos) {
    text.clear();
  } else {
    AnsiString rest = s.substr(end + (end == end1 ? 6 : 5));
    const std::size_t records = rest.find("$$$$");
    text = records == AnsiString::npos ? rest : rest.substr(records + 4);
    s.resize(end);
  }
  const std::string_view body(s);

  // The atom block starts at the first decimal point between a blank or digit and a digit.
  std::size_t headerStart = 0, dot = std::string_view::npos;
  for (std::size_t p = body.find('.'); p != std::string_view::npos; p = body.find('.', p + 1)) {
    if (p > 0 && p + 1 < body.size() && (body[p - 1] == ' ' || IsDigit(body[p - 1])) &&
        IsDigit(body[p + 1])) {
      dot = p;
      break;
    }
    headerStart = p + 1;
  }
  if (dot == std::string_view::npos) {
    text.clear();
    return false;
  }
  std::size_t start = BlankBefore(body, dot);
  const std::string_view header = body.substr(headerStart, start > headerStart ? start - headerStart : 0);

  std::vector<TSingleAtom> atoms;
  std::vector<TSingleBond> bonds;
  TWords words(body, start);
  for (;;) {
    const float x = Real(words.Next());
    const float y = Real(words.Next());
    std::string_view word = words.Next();
    float z = 0;
    if (word.find('.') != std::string_view::npos) {
      z = Real(word);
      word = words.Next();
    }
    TSingleAtom atom = NewAtom(TAtomArray::PositionOfAtom(AnsiString(word)));
    atom.RX = x;
    atom.RY = -y;
    atom.RZ = z;
    int32_t v = 0;
    if (TryStrToInt(words.Next(), v)) atom.IZ = static_cast<int8_t>(std::clamp(v, -127, 127));
    if (!TryStrToInt(words.Next(), v)) v = 0;
    ApplyChargeCode(v, atom);
    atom.NV = TAtomArray::ValencyOfAtom(atom.NA);
    atoms.push_back(atom);
    if (atoms.size() >= 65535) break;  // atom numbers are 16-bit
    // Another atom when a decimal point follows soon.
    const std::size_t next = body.find('.', words.Pos());
    if (next == std::string_view::npos || next - words.Pos() > 80) break;
    words.SetPos(BlankBefore(body, next));
  }

  // Bonds: a window over the last four numbers, taken when it reads as a plausible bond.
  const auto n = static_cast<int32_t>(atoms.size());
  std::vector<int32_t> window;
  for (std::string_view word = words.Next(); !word.empty(); word = words.Next()) {
    window.push_back(LeadingDigits(word));
    if (window.size() > 4) window.erase(window.begin());
    if (window.size() < 4) continue;
    const int32_t a1 = window[0], a2 = window[1], type = window[2];
    if (a1 < 1 || a1 > n || a2 < 1 || a2 > n || a1 == a2 || type < 1 || type > 3) continue;
    TSingleBond bond{};
    TBondArray::BondZero(bond);
    bond.TB = static_cast<uint8_t>(BondTypeWithStereo(type, window[3]));
    bond.AT[0] = static_cast<uint16_t>(a1);
    bond.AT[1] = static_cast<uint16_t>(a2);
    bonds.push_back(bond);
    window.clear();
  }
  SetTables(Molecule, atoms, bonds);
  if (atoms.empty() || !HeaderHasCount(header, atoms.size(), true) ||
      !HeaderHasCount(header, bonds.size(), false))
    return false;
  Derive(Molecule);
  return true;
}

bool setWWWMolfile(TSimpleMolecule& Molecule, const AnsiString& molfile) {
  Molecule.MoleculeZero();
  AnsiString s;
  s.reserve(molfile.size());
  for (const char c : molfile) {
    if (c == '\r' || c == '\n') continue;
    if (c == ' ' && !s.empty() && s.back() == ' ') continue;
    s += c;
  }
  s = Trim(s);
  const std::string_view body(s);
  TWords words(body, 0);
  std::string_view word = words.Next();
  while (word.size() >= 6) word = words.Next();
  int32_t nAtoms = 0, nBonds = 0;
  if (word.size() > 3 || !TryStrToInt(word, nAtoms) || nAtoms < 0) return false;
  word = words.Next();
  if (word.size() > 3 || !TryStrToInt(word, nBonds) || nBonds < 0) return false;

  std::vector<TSingleAtom> atoms;
  std::vector<TSingleBond> bonds;
  bool ok = true;
  for (int32_t i = 0; i < nAtoms && ok; ++i) {
    const std::size_t dot = body.find('.', words.Pos());
    if (dot == std::string_view::npos) {
      ok = false;
      break;
    }
    words.SetPos(BlankBefore(body, dot));
    const std::string_view x = words.Next(), y = words.Next(), z = words.Next();
    if (x.size() > 9 || y.size() > 9 || z.size() > 9) {
      ok = false;
      break;
    }
    TSingleAtom atom = NewAtom(TAtomArray::PositionOfAtom(AnsiString(words.Next())));
    atom.RX = Real(x);
    atom.RY = -Real(y);
    atom.RZ = Real(z);
    int32_t v = 0;
    if (TryStrToInt(words.Next(), v)) atom.IZ = static_cast<int8_t>(std::clamp(v, -127, 127));
    if (TryStrToInt(words.Next(), v)) ApplyChargeCode(v, atom);
    for (int k = 0; k < 3; ++k) words.Next();
    if (TryStrToInt(words.Next(), v) && v != 0)
      atom.NV = static_cast<uint8_t>(v == 15 || v < 0 || v > 8 ? 0 : v);
    atoms.push_back(atom);
  }
  if (ok) {
    const auto n = static_cast<int32_t>(atoms.size());
    for (int32_t j = 0; j < nBonds; ++j) {
      word = words.Next();
      while (!word.empty() && word.front() == '0' && word.back() == '0') word = words.Next();
      int32_t a1 = 0, a2 = 0, type = 0, stereo = 0;
      TryStrToInt(word, a1);
      TryStrToInt(words.Next(), a2);
      TryStrToInt(words.Next(), type);
      TryStrToInt(words.Next(), stereo);
      words.Next();
      words.Next();
      // A bond naming an atom that is not there would empty the molecule: it is left out.
      if (a1 < 1 || a1 > n || a2 < 1 || a2 > n) continue;
      TSingleBond bond{};
      TBondArray::BondZero(bond);
      const int tb = BondTypeWithStereo(type, stereo);
      bond.TB = static_cast<uint8_t>(tb >= 1 && tb <= 11 ? tb : btSingle);
      bond.AT[0] = static_cast<uint16_t>(a1);
      bond.AT[1] = static_cast<uint16_t>(a2);
      if (stereo == 3 && tb == btDouble) bond.BStereo = 3;
      bonds.push_back(bond);
    }
  }
  SetTables(Molecule, atoms, bonds);
  if (!ok) return false;
  Derive(Molecule);
  return true;
}
