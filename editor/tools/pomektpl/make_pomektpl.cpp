// Writes the predefined template file "POMEK.TPL" from its text source (pomektpl.txt beside this
// file): a plain sequence of molecule records, one per "record" section of the source. Each
// fragment of a record is a SMILES line, laid out by the program's own coordinate generation, or a
// molfile block drawn by hand; the fragments of a record are scaled to one bond length and packed
// side by side. An atom class in a SMILES bracket atom ("[NH2:194]") fixes that atom's number in
// the record; the other atoms take the numbers left free, in source order.
//
// Usage: zarn_make_pomektpl <source> <output>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/fragmentpacking.h"
#include "drawing/layerservices.h"
#include "formats/molfiletext.h"
#include "formats/smiles/smilesparser.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/programstrings.h"
#include "platform/rtl/strtable.h"

namespace {

struct TFragment {
  std::unique_ptr<TSimpleMolecule> Mol;
  std::map<uint32_t, uint32_t> Classes;  // atom of the fragment -> its number in the record
};

struct TRecord {
  std::vector<TFragment> Fragments;
};

[[noreturn]] void Fail(int line, const std::string& what) {
  throw std::runtime_error("line " + std::to_string(line) + ": " + what);
}

bool IsOrganicStart(char c) {
  return std::string_view("BCNOPSFIbcnops").find(c) != std::string_view::npos;
}

// Removes the atom classes from a SMILES text; Classes receives them by the atom's position in
// the text (1-based, counting every atom written).
std::string StripAtomClasses(const std::string& text, std::map<uint32_t, uint32_t>& Classes, int line) {
  std::string out;
  uint32_t position = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '[') {
      const size_t close = text.find(']', i);
      if (close == std::string::npos) Fail(line, "unclosed bracket atom");
      std::string atom = text.substr(i, close - i + 1);
      ++position;
      const size_t colon = atom.find(':');
      if (colon != std::string::npos) {
        Classes[position] = static_cast<uint32_t>(std::stoul(atom.substr(colon + 1)));
        atom = atom.substr(0, colon) + "]";
      }
      out += atom;
      i = close;
      continue;
    }
    if (c == '%') {  // a two-digit ring label
      out += text.substr(i, 3);
      i += 2;
      continue;
    }
    if (IsOrganicStart(c)) {
      ++position;
      // Cl and Br are one atom.
      if ((c == 'C' || c == 'B') && i + 1 < text.size() && (text[i + 1] == 'l' || text[i + 1] == 'r')) {
        out += text.substr(i, 2);
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

TFragment FromSmiles(const std::string& text, int line) {
  TFragment f;
  std::map<uint32_t, uint32_t> byPosition;
  const std::string plain = StripAtomClasses(text, byPosition, line);
  f.Mol = std::make_unique<TSimpleMolecule>();
  if (!SmilesToMolecule(plain, *f.Mol, true)) Fail(line, "not a SMILES text: " + text);
  TAtomArray& A = *f.Mol->FAtom;
  // The reader keeps every atom's position in the text in GroupID.
  for (uint32_t a = 1; a <= A.NAtoms(); ++a) {
    TSingleAtom atom = A.Data(a);
    const auto c = byPosition.find(atom.GroupID);
    if (c != byPosition.end()) f.Classes[a] = c->second;
    atom.GroupID = 0;
    atom.FragIndex = 0;
    A.SetData(a, atom);
  }
  if (f.Classes.size() != byPosition.size()) Fail(line, "an atom class was lost: " + text);
  return f;
}

TFragment FromMolfile(const std::string& text, int line) {
  TFragment f;
  f.Mol = std::make_unique<TSimpleMolecule>();
  if (!MolfileToStructure(f.Mol.get(), text, nullptr) || f.Mol->FAtom->NAtoms() == 0)
    Fail(line, "unreadable molfile block");
  return f;
}

std::vector<TRecord> ReadSource(std::istream& in) {
  std::vector<TRecord> records;
  std::string s;
  int line = 0;
  while (std::getline(in, s)) {
    ++line;
    if (!s.empty() && s.back() == '\r') s.pop_back();
    if (s.empty() || s[0] == '#') continue;
    if (s == "record") {
      records.emplace_back();
      continue;
    }
    if (records.empty()) Fail(line, "a fragment before the first record");
    if (s.rfind("smiles ", 0) == 0) {
      std::string text = s.substr(7);
      text = text.substr(0, text.find(' '));  // a blank starts a comment
      records.back().Fragments.push_back(FromSmiles(text, line));
    } else if (s == "molfile") {
      const int start = line;
      std::string block;
      while (std::getline(in, s)) {
        ++line;
        if (!s.empty() && s.back() == '\r') s.pop_back();
        block += s + "\r\n";
        if (s == "M  END") break;
      }
      if (s != "M  END") Fail(start, "molfile block without M  END");
      records.back().Fragments.push_back(FromMolfile(block, start));
    } else {
      Fail(line, "unknown line: " + s);
    }
  }
  return records;
}

void ScaleToUnitBonds(TSimpleMolecule& m) {
  const float mean = m.FBond->NBonds() > 0 ? m.AverageBondLength() : 1.0f;
  if (mean <= 0) return;
  for (uint32_t a = 1; a <= m.FAtom->NAtoms(); ++a) {
    m.FAtom->SetRX(a, m.FAtom->RX(a) / mean);
    m.FAtom->SetRY(a, m.FAtom->RY(a) / mean);
    m.FAtom->SetRZ(a, 0);
  }
}

// One molecule of all fragments, packed, its atoms numbered as the atom classes ask.
std::unique_ptr<TSimpleMolecule> BuildRecord(TRecord& record, size_t index) {
  uint32_t nAtoms = 0, nBonds = 0;
  for (const TFragment& f : record.Fragments) {
    nAtoms += f.Mol->FAtom->NAtoms();
    nBonds += f.Mol->FBond->NBonds();
  }
  // New number of every atom in source order: the classes first, then the free numbers in turn.
  std::vector<uint32_t> number(nAtoms + 1, 0);
  std::vector<bool> taken(nAtoms + 1, false);
  uint32_t offset = 0;
  const std::string where = "record " + std::to_string(index);
  for (const TFragment& f : record.Fragments) {
    for (const auto& [atom, wanted] : f.Classes) {
      if (wanted < 1 || wanted > nAtoms || taken[wanted])
        throw std::runtime_error(where + ": atom number " + std::to_string(wanted) + " not free");
      number[offset + atom] = wanted;
      taken[wanted] = true;
    }
    offset += f.Mol->FAtom->NAtoms();
  }
  uint32_t next = 1;
  for (uint32_t a = 1; a <= nAtoms; ++a) {
    if (number[a] != 0) continue;
    while (taken[next]) ++next;
    number[a] = next;
    taken[next] = true;
  }

  // The fragments side by side, in source order first.
  auto packed = std::make_unique<TSimpleMolecule>();
  packed->FAtom->ReDim(nAtoms);
  packed->FBond->ReDim(nBonds);
  std::vector<uint32_t> firstAtoms;
  uint32_t a0 = 0, b0 = 0;
  for (TFragment& f : record.Fragments) {
    ScaleToUnitBonds(*f.Mol);
    firstAtoms.push_back(a0 + 1);
    for (uint32_t a = 1; a <= f.Mol->FAtom->NAtoms(); ++a)
      packed->FAtom->SetData(a0 + a, f.Mol->FAtom->Data(a));
    for (uint32_t b = 1; b <= f.Mol->FBond->NBonds(); ++b) {
      TSingleBond bond = f.Mol->FBond->Data(b);
      bond.AT[0] = static_cast<uint16_t>(bond.AT[0] + a0);
      bond.AT[1] = static_cast<uint16_t>(bond.AT[1] + a0);
      packed->FBond->SetData(b0 + b, bond);
    }
    a0 += f.Mol->FAtom->NAtoms();
    b0 += f.Mol->FBond->NBonds();
  }
  packed->DefineConn();
  if (firstAtoms.size() >= 2) PackFragments(*packed, firstAtoms);

  auto result = std::make_unique<TSimpleMolecule>();
  result->FAtom->ReDim(nAtoms);
  result->FBond->ReDim(nBonds);
  for (uint32_t a = 1; a <= nAtoms; ++a) {
    TSingleAtom atom = packed->FAtom->Data(a);
    atom.AEnumerator = 0;
    result->FAtom->SetData(number[a], atom);
  }
  for (uint32_t b = 1; b <= nBonds; ++b) {
    TSingleBond bond = packed->FBond->Data(b);
    bond.AT[0] = static_cast<uint16_t>(number[bond.AT[0]]);
    bond.AT[1] = static_cast<uint16_t>(number[bond.AT[1]]);
    bond.BEnumerator = 0;
    result->FBond->SetData(b, bond);
  }
  result->DefineConn();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " <source> <output>\n";
    return 2;
  }
  RegisterModuleStringTable(&ProgramStringTable());
  RegisterDrawingLayerServices();
  const std::string output = argv[2];
  try {
    std::ifstream in(argv[1]);
    if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
    std::vector<TRecord> records = ReadSource(in);
    std::string bytes;
    for (size_t r = 0; r < records.size(); ++r) {
      auto mol = BuildRecord(records[r], r + 1);
      std::vector<uint8_t> block;
      const int length = mol->CreateMolecularRecord(block);
      if (length < 0) throw std::runtime_error("record " + std::to_string(r + 1) + " cannot be stored");
      bytes.append(reinterpret_cast<const char*>(block.data()), static_cast<size_t>(length));
    }
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + output);
  } catch (const std::exception& e) {
    std::remove(output.c_str());
    std::cerr << argv[0] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
