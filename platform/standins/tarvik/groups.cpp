/*
 * Builds the table of abbreviation groups once, on the first call of Groups, and hands out the
 * same table afterwards. Build describes each group by short atom and bond lists, with AddRing
 * adding the benzene rings, and Make expands them into full records and works out hydrogens,
 * composition and weight. Bonds name atoms by their 1-based place in the list and the attachment
 * atom must come last, so reordering atoms means renumbering bonds. Coordinates are in units of
 * one bond length.
 */
#include "platform/standins/tarvik/groups.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tarvik {
namespace {

// Code is the atomic number; less one, it is also the element's index in Group::Composition.
struct ElementInfo {
  const char* Symbol;
  uint8_t Code;
  double Mass;
};

// Hydrogen must stay first: Make takes its mass from entry 0.
constexpr ElementInfo kElements[] = {
    {"H", 1, 1.00794},    {"C", 6, 12.011},  {"N", 7, 14.00674},  {"O", 8, 15.9994},
    {"F", 9, 18.9984032}, {"S", 16, 32.066}, {"Cl", 17, 35.4527},
};

// A symbol missing from kElements ends the program, so a group with a new element needs an entry
// there first.
const ElementInfo& Element(const char* symbol) {
  for (const ElementInfo& e : kElements)
    if (std::strcmp(e.Symbol, symbol) == 0) return e;
  std::abort();  // the tables below name only the elements above
}

// Valence is the total that bonds, implicit hydrogens and the size of the charge together fill;
// Make derives the hydrogens from it.
struct AtomSpec {
  const char* Symbol;
  int Valence;
  int Charge;
  float X, Y;
};
// A and B are atom numbers from 1. Types 1 to 3 count as that many valence units, type 4 as one.
struct BondSpec {
  int A, B, Type;
};

// Builds a group; the last atom is the attachment atom, placed at the origin, with the rest of the
// group to its right (the bond to the rest of the molecule comes from the left).
Group Make(const char* name, const char* reversed, std::vector<AtomSpec> atoms, std::vector<BondSpec> bonds) {
  // Zeroed at the start, because Composition and Weight are summed up below and unset record
  // fields must be 0.
  Group g{};
  g.Name = name;
  g.Reversed = reversed;
  // Sums the valence units used by each atom. The fixed size means a group may have at most
  // MaxGroupAtoms atoms, and it needs at least one for the attachment atom.
  int order[MaxGroupAtoms] = {};
  for (const BondSpec& b : bonds) {
    int units = b.Type == 4 ? 1 : b.Type;
    order[b.A - 1] += units;
    order[b.B - 1] += units;
  }
  // Without this unit Me would come out as CH4; with it the carbon has 4 - 1 = 3 hydrogens and the
  // group weighs 12.011 + 3 * 1.00794 = 15.03482.
  order[atoms.size() - 1] += 1;  // the bond that leaves the group
  for (size_t i = 0; i < atoms.size(); ++i) {
    const AtomSpec& s = atoms[i];
    const ElementInfo& e = Element(s.Symbol);
    AtomRecord a{};
    a.NA = e.Code;
    a.NV = static_cast<uint8_t>(s.Valence);
    a.NC = static_cast<int8_t>(s.Charge);
    a.RX = s.X;
    a.RY = s.Y;
    a.AEnumerator = static_cast<uint16_t>(i + 1);
    a.AFColor = a.ABColor = 0xFFFFFFFFu;
    g.Atoms.push_back(a);
    // In NO2 the nitrogen has 5 - (2 + 1 + 1) - 1 = 0 hydrogens and the charged oxygen 2 - 1 - 1 =
    // 0, so the charge must be taken off by its absolute value.
    int hydrogens = s.Valence - order[i] - std::abs(s.Charge);
    if (hydrogens < 0) hydrogens = 0;
    g.Composition[e.Code - 1]++;
    // Hydrogens are counted and weighed but get no atom record: COOH has three atoms, while byte 0
    // of its composition is 1.
    g.Composition[0] = static_cast<uint8_t>(g.Composition[0] + hydrogens);
    g.Weight += e.Mass + hydrogens * kElements[0].Mass;
  }
  for (size_t i = 0; i < bonds.size(); ++i) {
    BondRecord b{};
    b.TB = static_cast<uint8_t>(bonds[i].Type);
    b.AT[0] = static_cast<uint16_t>(bonds[i].A);
    b.AT[1] = static_cast<uint16_t>(bonds[i].B);
    b.BEnumerator = static_cast<uint16_t>(i + 1);
    b.BColor = 0xFFFFFFFFu;
    g.Bonds.push_back(b);
  }
  return g;
}

constexpr float kH = 0.8660254f;  // sin 60 degrees

// A benzene ring whose first atom `first` (1-based number in the group) sits at (x, 0) and whose
// centre lies at (x + 1, 0); atoms first .. first + 5 go round the ring, bonds alternate.
void AddRing(std::vector<AtomSpec>& atoms, std::vector<BondSpec>& bonds, int first, float x) {
  // The corners lie at distance 1 from the centre, so neighbours are also one bond length apart.
  // The walk starts at the corner nearest the origin and reaches the opposite one as its fourth
  // atom.
  const float pts[6][2] = {{x, 0},     {x + 0.5f, -kH}, {x + 1.5f, -kH},
                           {x + 2, 0}, {x + 1.5f, kH},  {x + 0.5f, kH}};
  for (const auto& p : pts) atoms.push_back({"C", 4, 0, p[0], p[1]});
  // The remainder closes the ring: k = 5 joins first + 5 back to first. Each ring atom gets one
  // double and one single bond, 3 units, which leaves one hydrogen or one substituent. The numbers
  // fit only if first is the place the first new atom takes in the list.
  for (int k = 0; k < 6; ++k) bonds.push_back({first + k, first + (k + 1) % 6, k % 2 == 0 ? 2 : 1});
}

// A group's number is its position in this vector, so inserting one in the middle shifts the
// numbers of all that follow.
std::vector<Group> Build() {
  std::vector<Group> g(1);  // index 0 unused
  g.push_back(Make("Me", "Me", {{"C", 4, 0, 0, 0}}, {}));
  g.push_back(Make("Et", "Et", {{"C", 4, 0, 1, 0}, {"C", 4, 0, 0, 0}}, {{1, 2, 1}}));
  g.push_back(
      Make("Pr", "Pr", {{"C", 4, 0, 2, 0}, {"C", 4, 0, 1, 0}, {"C", 4, 0, 0, 0}}, {{1, 2, 1}, {2, 3, 1}}));
  g.push_back(Make("iPr", "iPr", {{"C", 4, 0, 0.5f, -kH}, {"C", 4, 0, 0.5f, kH}, {"C", 4, 0, 0, 0}},
                   {{1, 3, 1}, {2, 3, 1}}));
  g.push_back(Make("Bu", "Bu", {{"C", 4, 0, 3, 0}, {"C", 4, 0, 2, 0}, {"C", 4, 0, 1, 0}, {"C", 4, 0, 0, 0}},
                   {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}}));
  g.push_back(Make("tBu", "tBu",
                   {{"C", 4, 0, 0.5f, -kH}, {"C", 4, 0, 1, 0}, {"C", 4, 0, 0.5f, kH}, {"C", 4, 0, 0, 0}},
                   {{1, 4, 1}, {2, 4, 1}, {3, 4, 1}}));
  {  // Ph: the attachment atom is the ring atom at the origin, listed last
    std::vector<AtomSpec> a;
    std::vector<BondSpec> b;
    AddRing(a, b, 1, 0);
    // Make needs the attachment atom last, but AddRing puts it first. The rotation moves atoms 2
    // to 6 down to 1 to 5.
    std::rotate(a.begin(), a.begin() + 1, a.end());  // ring atom 1 becomes atom 6
    for (BondSpec& x : b) {
      // The bonds follow the same move: 1-2 becomes 6-1 and 6-1 becomes 5-6. Left as they were,
      // the double bonds would sit between other atoms than AddRing placed them.
      x.A = x.A == 1 ? 6 : x.A - 1;
      x.B = x.B == 1 ? 6 : x.B - 1;
    }
    g.push_back(Make("Ph", "Ph", a, b));
  }
  {  // Bn: ring atoms 1-6, CH2 7
    std::vector<AtomSpec> a;
    std::vector<BondSpec> b;
    // The ring starts at x = 1 to leave the origin to the CH2, which is added last as the
    // attachment atom.
    AddRing(a, b, 1, 1);
    a.push_back({"C", 4, 0, 0, 0});
    b.push_back({1, 7, 1});
    g.push_back(Make("Bn", "Bn", a, b));
  }
  g.push_back(Make("Ac", "Ac", {{"C", 4, 0, 0.5f, kH}, {"O", 2, 0, 0.5f, -kH}, {"C", 4, 0, 0, 0}},
                   {{1, 3, 1}, {2, 3, 2}}));
  {  // Bz: ring 1-6, O 7, C 8
    std::vector<AtomSpec> a;
    std::vector<BondSpec> b;
    AddRing(a, b, 1, 1);
    a.push_back({"O", 2, 0, 0.5f, -kH});
    a.push_back({"C", 4, 0, 0, 0});
    b.push_back({1, 8, 1});
    // The double bond, the ring bond and the leaving bond fill the carbon's valence of 4, so it
    // gets no hydrogen.
    b.push_back({7, 8, 2});
    g.push_back(Make("Bz", "Bz", a, b));
  }
  // Atom 4 is the central carbon with four bonds and no hydrogen; the three methyls give the 9
  // hydrogens of C5H9O2.
  g.push_back(Make("Boc", "Boc",
                   {{"C", 4, 0, 2.5f, -kH},
                    {"C", 4, 0, 3, 0},
                    {"C", 4, 0, 2.5f, kH},
                    {"C", 4, 0, 2, 0},
                    {"O", 2, 0, 1, 0},
                    {"O", 2, 0, 0.5f, -kH},
                    {"C", 4, 0, 0, 0}},
                   {{1, 4, 1}, {2, 4, 1}, {3, 4, 1}, {4, 5, 1}, {5, 7, 1}, {6, 7, 2}}));
  {  // Cbz: ring 1-6, CH2 7, O 8, =O 9, C 10
    std::vector<AtomSpec> a;
    std::vector<BondSpec> b;
    // Starting at x = 3 leaves 2, 1 and 0 for the CH2, the oxygen and the attachment carbon.
    AddRing(a, b, 1, 3);
    a.push_back({"C", 4, 0, 2, 0});
    a.push_back({"O", 2, 0, 1, 0});
    a.push_back({"O", 2, 0, 0.5f, -kH});
    a.push_back({"C", 4, 0, 0, 0});
    b.insert(b.end(), {{1, 7, 1}, {7, 8, 1}, {8, 10, 1}, {9, 10, 2}});
    g.push_back(Make("Cbz", "Cbz", a, b));
  }
  {  // Ts: ring 1-6 (ipso 1, para 4), CH3 7, O 8, O 9, S 10
    std::vector<AtomSpec> a;
    std::vector<BondSpec> b;
    AddRing(a, b, 1, 1);
    // Ring atom 4 lies at x = 3, so the methyl at x = 4 is one bond length away.
    a.push_back({"C", 4, 0, 4, 0});
    a.push_back({"O", 2, 0, 0, -1});
    a.push_back({"O", 2, 0, 0, 1});
    // Valence 6 covers two double bonds, the ring bond and the leaving bond: 2 + 2 + 1 + 1, with
    // no hydrogen left.
    a.push_back({"S", 6, 0, 0, 0});
    b.insert(b.end(), {{4, 7, 1}, {1, 10, 1}, {8, 10, 2}, {9, 10, 2}});
    g.push_back(Make("Ts", "Ts", a, b));
  }
  g.push_back(Make("Ms", "Ms", {{"C", 4, 0, 1, 0}, {"O", 2, 0, 0, -1}, {"O", 2, 0, 0, 1}, {"S", 6, 0, 0, 0}},
                   {{1, 4, 1}, {2, 4, 2}, {3, 4, 2}}));
  g.push_back(Make("OMe", "MeO", {{"C", 4, 0, 1, 0}, {"O", 2, 0, 0, 0}}, {{1, 2, 1}}));
  g.push_back(
      Make("OEt", "EtO", {{"C", 4, 0, 2, 0}, {"C", 4, 0, 1, 0}, {"O", 2, 0, 0, 0}}, {{1, 2, 1}, {2, 3, 1}}));
  // The oxygens differ only by bond type: the double-bonded one is full, the single-bonded one
  // keeps 2 - 1 = 1 hydrogen.
  g.push_back(Make("COOH", "HOOC", {{"O", 2, 0, 0.5f, -kH}, {"O", 2, 0, 1, 0}, {"C", 4, 0, 0, 0}},
                   {{1, 3, 2}, {2, 3, 1}}));
  g.push_back(Make("COOMe", "MeOOC",
                   {{"C", 4, 0, 2, 0}, {"O", 2, 0, 1, 0}, {"O", 2, 0, 0.5f, -kH}, {"C", 4, 0, 0, 0}},
                   {{1, 2, 1}, {2, 4, 1}, {3, 4, 2}}));
  g.push_back(Make(
      "CO2Et", "EtO2C",
      {{"C", 4, 0, 3, 0}, {"C", 4, 0, 2, 0}, {"O", 2, 0, 1, 0}, {"O", 2, 0, 0.5f, -kH}, {"C", 4, 0, 0, 0}},
      {{1, 2, 1}, {2, 3, 1}, {3, 5, 1}, {4, 5, 2}}));
  g.push_back(Make("CF3", "F3C",
                   {{"F", 1, 0, 0.5f, -kH}, {"F", 1, 0, 1, 0}, {"F", 1, 0, 0.5f, kH}, {"C", 4, 0, 0, 0}},
                   {{1, 4, 1}, {2, 4, 1}, {3, 4, 1}}));
  g.push_back(Make("CCl3", "Cl3C",
                   {{"Cl", 1, 0, 0.5f, -kH}, {"Cl", 1, 0, 1, 0}, {"Cl", 1, 0, 0.5f, kH}, {"C", 4, 0, 0, 0}},
                   {{1, 4, 1}, {2, 4, 1}, {3, 4, 1}}));
  g.push_back(Make("CN", "NC", {{"N", 3, 0, 1, 0}, {"C", 4, 0, 0, 0}}, {{1, 2, 3}}));
  g.push_back(Make("NO2", "O2N", {{"O", 2, 0, 0.5f, -kH}, {"O", 2, -1, 0.5f, kH}, {"N", 5, 1, 0, 0}},
                   {{1, 3, 2}, {2, 3, 1}}));
  // Of the three oxygens only the single-bonded atom 3 has a unit to spare, which becomes the acid
  // hydrogen.
  g.push_back(Make("SO3H", "HO3S",
                   {{"O", 2, 0, 0, -1}, {"O", 2, 0, 0, 1}, {"O", 2, 0, 1, 0}, {"S", 6, 0, 0, 0}},
                   {{1, 4, 2}, {2, 4, 2}, {3, 4, 1}}));
  g.push_back(Make("NMe2", "Me2N", {{"C", 4, 0, 0.5f, -kH}, {"C", 4, 0, 0.5f, kH}, {"N", 3, 0, 0, 0}},
                   {{1, 3, 1}, {2, 3, 1}}));
  return g;
}

}  // namespace

// A function-local static is initialised once even when threads call at the same time, and the
// reference stays valid until the program's statics are destroyed.
const std::vector<Group>& Groups() {
  static const std::vector<Group> groups = Build();
  return groups;
}

}  // namespace tarvik
