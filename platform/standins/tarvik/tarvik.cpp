// The exported functions of the abbreviation-group library. Buffers and calling rules are those the
// program expects: a 255-byte composition, atom and bond buffers of 6000 and 1280 bytes, a names
// buffer of 1,000,000 characters.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/standins/tarvik/groups.h"

#define TARVIK_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

const tarvik::Group* Find(int32_t index) {
  const auto& groups = tarvik::Groups();
  return index >= 1 && static_cast<size_t>(index) < groups.size() ? &groups[index] : nullptr;
}

constexpr int32_t kNamesBufferSize = 1000000;

}  // namespace

TARVIK_EXPORT void GetGroupMWFormula(int32_t index, uint8_t* composition, double* weight) {
  const tarvik::Group* g = Find(index);
  if (composition) {
    if (g)
      std::memcpy(composition, g->Composition, sizeof g->Composition);
    else
      std::memset(composition, 0, sizeof g->Composition);
  }
  if (weight) *weight = g ? g->Weight : 0;
}

TARVIK_EXPORT void GetGroupMolecule(int32_t index, int32_t* atomCount, int32_t* bondCount, void* atoms,
                                    void* bonds) {
  const tarvik::Group* g = Find(index);
  int32_t na = g ? static_cast<int32_t>(g->Atoms.size()) : 0;
  int32_t nb = g ? static_cast<int32_t>(g->Bonds.size()) : 0;
  if (na > 0 && atoms) std::memcpy(atoms, g->Atoms.data(), na * sizeof(tarvik::AtomRecord));
  if (nb > 0 && bonds) std::memcpy(bonds, g->Bonds.data(), nb * sizeof(tarvik::BondRecord));
  if (atomCount) *atomCount = na;
  if (bondCount) *bondCount = nb;
}

// Every distinct name form, one a line (CR LF after each).
TARVIK_EXPORT int32_t GetGroupNames(char* buffer) {
  std::string text;
  const auto& groups = tarvik::Groups();
  for (size_t i = 1; i < groups.size(); ++i) {
    text += groups[i].Name + "\r\n";
    if (groups[i].Reversed != groups[i].Name) text += groups[i].Reversed + "\r\n";
  }
  if (!buffer) return 0;
  int32_t n = static_cast<int32_t>(std::min<size_t>(text.size(), kNamesBufferSize - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return n;
}

TARVIK_EXPORT int32_t GetSingleGroupName(int32_t index, int32_t form, int32_t maxLength, char* buffer) {
  const tarvik::Group* g = Find(index);
  if (!g || !buffer || maxLength <= 0) return 0;
  const std::string& name = form == 1 ? g->Reversed : g->Name;
  int32_t n = static_cast<int32_t>(std::min<size_t>(name.size(), maxLength));
  std::memcpy(buffer, name.data(), n);
  return n;
}

TARVIK_EXPORT int32_t GetGroupIndex(const char* name) {
  if (!name) return 0;
  const auto& groups = tarvik::Groups();
  for (size_t i = 1; i < groups.size(); ++i)
    if (groups[i].Name == name || groups[i].Reversed == name) return static_cast<int32_t>(i);
  return 0;
}
