#pragma once
// Glossary data sets written for tests: the word pieces of "comp.dat" stand one character each
// (piece k is the character k for printable k), so a name's bytes are its characters.

#include <cstdint>
#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"

namespace glossary_test {

struct TFixAtom {
  uint8_t NA = 6;
  uint8_t NV = 0;
  int8_t Packed = 0;  // charge + 25 x R/S descriptor
  int8_t IZ = 0;
  int16_t X = 0, Y = 0;
  std::string Label;
};
struct TFixBond {
  uint8_t Packed = 1;  // type + 25 x E/Z descriptor
  uint8_t A1 = 1, A2 = 2;
  uint8_t DB = 0;
};
struct TFixRecord {
  std::vector<TFixAtom> Atoms;
  std::vector<TFixBond> Bonds;
};

inline std::string RecordBytes(const TFixRecord& R) {
  std::string s(1, static_cast<char>(R.Atoms.size()));
  if (R.Atoms.empty()) return s;
  s += static_cast<char>(R.Bonds.size());
  for (const TFixAtom& a : R.Atoms) {
    const char b[8] = {static_cast<char>(a.NA),       static_cast<char>(a.NV),
                       static_cast<char>(a.Packed),   static_cast<char>(a.IZ),
                       static_cast<char>(a.X & 0xFF), static_cast<char>(a.X >> 8 & 0xFF),
                       static_cast<char>(a.Y & 0xFF), static_cast<char>(a.Y >> 8 & 0xFF)};
    s.append(b, 8);
  }
  for (const TFixBond& b : R.Bonds) {
    s += static_cast<char>(b.Packed);
    s += static_cast<char>(b.A1);
    s += static_cast<char>(b.A2);
    s += static_cast<char>(b.DB);
  }
  for (const TFixAtom& a : R.Atoms) {
    std::string label(6, '\0');
    label[0] = static_cast<char>(a.Label.size());
    label.replace(1, a.Label.size(), a.Label);
    s += label.substr(0, 6);
  }
  return s;
}

// One piece a printable character; the others "#".
inline std::string OneCharacterPieces() {
  std::string text;
  for (int k = 1; k <= 255; ++k)
    text += (k >= 32 && k < 127 ? std::string(1, static_cast<char>(k)) : "#") + "\n";
  return text;
}

inline std::string Offsets(const std::vector<uint16_t>& Values) {
  std::string s;
  for (uint16_t v : Values) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
  }
  return s;
}

// A set of the names with their records under Stem ("glos1." and so on): the name bytes are the
// names' characters. Returns the structure file's bytes.
inline std::string WriteSet(const ScratchFolder& Folder, const std::string& Stem,
                            const std::vector<std::string>& Names, const std::vector<TFixRecord>& Records) {
  std::vector<uint16_t> offsets{1};
  std::string bytes, structures;
  for (const std::string& name : Names) {
    bytes += name;
    offsets.push_back(static_cast<uint16_t>(bytes.size() + 1));
  }
  for (const TFixRecord& r : Records) structures += RecordBytes(r);
  Folder.Write(Stem + "an", Offsets(offsets));
  Folder.Write(Stem + "nam", bytes);
  Folder.Write(Stem + "str", structures);
  return structures;
}

// A record of a two-atom chain, with a label on the first atom.
inline TFixRecord Ethane(int16_t X = 0) {
  TFixRecord r;
  r.Atoms = {{6, 0, 0, 0, X, 0, "C"}, {8, 0, 0, 0, static_cast<int16_t>(X + 30), 0, ""}};
  r.Bonds = {{1, 1, 2, 0}};
  return r;
}

}  // namespace glossary_test
