#pragma once
// Small molecules and code files for the sphere-code tests.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "analysis/spheres.h"
#include "core/int32list.h"
#include "core/tests/scratchfolder.h"
#include "molecule/simplemolecule.h"

// Atoms by element (with charge), bonds by atom pairs (single unless a type is given).
struct TAtomSpec {
  int Element;
  int Charge = 0;
};
struct TBondSpec {
  int A1, A2;
  int Type = 1;
};

inline std::unique_ptr<TSimpleMolecule> MakeMolecule(std::initializer_list<TAtomSpec> atoms,
                                                     std::initializer_list<TBondSpec> bonds) {
  auto m = std::make_unique<TSimpleMolecule>();
  float x = 0;
  for (const TAtomSpec& s : atoms) {
    TSingleAtom a;
    TAtomArray::AtomZero(a);
    a.NA = static_cast<uint8_t>(s.Element);
    a.NV = static_cast<uint8_t>(TAtomArray::ValencyOfAtom(s.Element > 134 ? 1 : s.Element));
    a.NC = static_cast<int8_t>(s.Charge);
    a.RX = x;
    a.RY = 0;
    x += 1;
    m->FAtom->Append(&a, 1);
  }
  for (const TBondSpec& s : bonds) {
    TSingleBond b;
    TBondArray::BondZero(b);
    b.AT[0] = static_cast<uint16_t>(s.A1);
    b.AT[1] = static_cast<uint16_t>(s.A2);
    b.TB = static_cast<uint8_t>(s.Type);
    m->FBond->Append(&b, 1);
  }
  m->DefineConn();
  return m;
}

// An empty code file made by PrepareFile in folder and opened.
inline std::unique_ptr<TSpheresCodes> NewCodeFile(const ScratchFolder& folder, const std::string& name,
                                                  int32_t description, int maxSphere, int atomCount) {
  const AnsiString file = folder.Name(name);
  EXPECT_TRUE(TSpheresCodes::PrepareFile(file, "test", description, static_cast<uint8_t>(maxSphere),
                                         static_cast<uint8_t>(atomCount)));
  return std::make_unique<TSpheresCodes>(file, true);
}

// The codes ReturnCodesForStructure gives for the atoms listed.
inline std::vector<int32_t> CodesOf(const TSpheresCodes& codes, const TSimpleMolecule& m,
                                    std::initializer_list<int32_t> atoms) {
  TInt32List list, result;
  for (int32_t a : atoms) list.Add(a);
  codes.ReturnCodesForStructure(&m, &list, &result);
  std::vector<int32_t> out;
  for (int32_t i = 0; i < result.Count(); ++i) out.push_back(result.getAsLongint(i));
  return out;
}
