// Walking the code tree: the statistics a path reaches, the records along it, the prediction of
// every atom or atom group of a structure and the comparison of two trees.

#include <algorithm>
#include <array>
#include <exception>

#include "analysis/spheres.h"
#include "analysis/spheresio.h"
#include "core/undef.h"
#include "drawing/editedmolecule.h"
#include "platform/rtl/streams.h"

namespace {

// PredictValue presets its result with this, so a path that reaches no usable record leaves
// undefined values and not stale ones.
const TValueRecord UndefValues{UndefReal, UndefReal, UndefReal, UndefReal, UndefInteger};

// Two independent conditions can end a walk early: a record without observations and a 0 code in
// the path. The four values are the combinations of the two.
enum class TWalkStop : uint8_t {
  Observations,         // GetValue: at a record without observations, not counted
  ObservationsAndZero,  // PredictValue: also before a 0 code
  Never,                // GetAllValues: every matched record counts
  Zero,                 // IndexForCode, IndecesForCode: before a 0 code
};

// The records of the walk along Path: Records[i] the one of level i + 1; the levels matched. A
// group of children that lies beyond the records (a damaged file) ends the walk.
int Walk(const TSpheresCodes& Tree, int Limit, const TCodePath& Path, TWalkStop Stop, TCodePath& Records) {
  const auto n = static_cast<int32_t>(Tree.MaxIndex());
  const int32_t valuesAt = Tree.ValuesOffset();
  // The first level occupies records 1 to NumberFirst; each deeper level is the group of children
  // of the record matched before it.
  int32_t lo = 1, hi = std::min<int32_t>(Tree.NumberFirst(), n);
  int matched = 0;
  const bool stopAtZero = Stop == TWalkStop::ObservationsAndZero || Stop == TWalkStop::Zero;
  if (stopAtZero && Path[0] == 0) return 0;
  while (matched < Limit && lo >= 1 && lo <= hi && hi <= n) {
    int status = 0;
    int32_t l = lo, h = hi;
    const int32_t r = Tree.FindCodeInRange(l, h, Path[static_cast<size_t>(matched)], status);
    if (status != 0) break;
    const uint8_t* p = Tree.ItemPtr(static_cast<uint32_t>(r));
    if (Stop == TWalkStop::Observations || Stop == TWalkStop::ObservationsAndZero) {
      // The observation count is the signed integer 16 bytes into the values. Breaking before the
      // record is stored leaves the depth at the level above.
      if (valuesAt < 0 || static_cast<int32_t>(LoadLe32(p + valuesAt + 16)) <= 0) break;
    }
    Records[static_cast<size_t>(matched)] = r;
    ++matched;
    // The test against MaxCodeSpheres must come first, because a full path has no next code to
    // read.
    if (stopAtZero && (matched == MaxCodeSpheres || Path[static_cast<size_t>(matched)] == 0)) break;
    const auto next = static_cast<int32_t>(LoadLe32(p + 4));
    const uint16_t children = LoadLe16(p + 8);
    if (children == 0 || next < 1) break;
    lo = next;
    // Children 10 to 12 come from next 10 and count 3. The sum is made in 64 bits and clamped, so
    // a huge next cannot wrap to a small number and pass the range test of the loop.
    hi = static_cast<int32_t>(std::min<int64_t>(int64_t{next} + children - 1, INT32_MAX));
  }
  return matched;
}

// The prepared structure with the codes of every atom, computed once.
class TCodeTable {
 public:
  // EM is only working space: its contents are replaced by a copy of Structure. The tree is held
  // by reference and must outlive the table.
  TCodeTable(const TSimpleMolecule& Structure, TEditedMolecule& EM, const TSpheresCodes& Tree) : FTree(Tree) {
    EM.MoleculeCopy(&Structure);
    FWork.Prepare(EM, Tree.isotopeFlag(), Tree.TotalChargeFlag());
    FCodes.resize(static_cast<size_t>(FWork.AtomCount()));
    for (int a = 1; a <= FWork.AtomCount(); ++a)
      FCodes[static_cast<size_t>(a - 1)] = FWork.AtomCodes(a, Tree.MaxSphere());
    // Distances serve groups only; Lookup takes the path of a single atom straight from its codes.
    if (Tree.atomCount() > 1) FWork.TabulateDistances();
  }
  int AtomCount() const { return FWork.AtomCount(); }

  // The levels GetValue matches for the atom or group, and the record reached.
  uint16_t Lookup(std::span<const uint16_t> Atoms, TCodeRecord& Rec) {
    TSpherePath path;
    const size_t k = Atoms.size();
    if (k == 1) {
      path.Codes = FCodes[Atoms[0] - 1u].Codes;
      path.Length = FTree.MaxSphere();
    } else {
      // FGroup is scratch space for MaxGroupAtoms entries, so the group may not be larger, and the
      // atom numbers must already lie in 1 to AtomCount.
      for (size_t q = 0; q < k; ++q) FGroup[q] = FCodes[Atoms[q] - 1u];
      if (!FWork.GroupPath(Atoms, std::span(FGroup.data(), k), path, true)) return 0;
    }
    FWork.ShiftPath(path);
    // Depth goes in as the limit and comes back as the number of levels matched; at 0, Rec has not
    // been filled.
    uint16_t depth = FTree.MaxSphere();
    FTree.GetValue(depth, path.Codes, Rec);
    return depth;
  }

 private:
  const TSpheresCodes& FTree;
  TSphereStructure FWork;
  std::vector<TAtomSphereCodes> FCodes;
  std::array<TAtomSphereCodes, MaxGroupAtoms> FGroup;
};

}  // namespace

// FSound caches the answer: negative means not examined yet, otherwise 0 or 1. The full pass over
// the records is therefore made once, until FSound is made negative again.
bool TSpheresCodes::TreeIsSound() const {
  if (FSound < 0) {
    const auto n = static_cast<int64_t>(MaxIndex());
    bool sound = FNFirst <= n;
    for (uint32_t i = 1; sound && i <= MaxIndex(); ++i) {
      const uint8_t* p = ItemPtr(i);
      const auto next = static_cast<int32_t>(LoadLe32(p + 4));
      const uint16_t children = LoadLe16(p + 8);
      // With 100 records, next 99 and 2 children end at record 100 and pass, while 3 children
      // would end at 101 and fail.
      sound = children == 0 || (next >= 1 && int64_t{next} + children - 1 <= n);
    }
    FSound = sound ? 1 : 0;
  }
  return FSound == 1;
}

void TSpheresCodes::GetValue(uint16_t& Depth, const TCodePath& Path, TCodeRecord& Rec) const {
  TCodePath records{};
  Depth = static_cast<uint16_t>(
      Walk(*this, std::min<int>(Depth, FMaxFileSphere), Path, TWalkStop::Observations, records));
  if (Depth > 0) GetRecord(static_cast<uint32_t>(records[Depth - 1u]), Rec);
}

// Depth is the limit on entry and the matched levels on return. For a tree without values it is
// left as the caller set it, and only Value tells that nothing was predicted.
void TSpheresCodes::PredictValue(uint16_t& Depth, const TCodePath& Path, TValueRecord& Value) const {
  Value = UndefValues;
  if (!FHasValues) return;
  TCodePath records{};
  Depth = static_cast<uint16_t>(
      Walk(*this, std::min<int>(Depth, FMaxFileSphere), Path, TWalkStop::ObservationsAndZero, records));
  if (Depth > 0) Value = GetData(static_cast<uint32_t>(records[Depth - 1u]));
}

// Records may be null when only the depth is wanted; otherwise it needs room for as many entries
// as the Depth passed in.
void TSpheresCodes::GetAllValues(uint16_t& Depth, const TCodePath& Path, TCodeRecord* Records) const {
  TCodePath records{};
  Depth = static_cast<uint16_t>(
      Walk(*this, std::min<int>(Depth, FMaxFileSphere), Path, TWalkStop::Never, records));
  for (uint16_t i = 0; Records && i < Depth; ++i) GetRecord(static_cast<uint32_t>(records[i]), Records[i]);
}

// Only a complete match counts. For the path 7, 3, 0 there are two levels, so a walk that matches
// just the 7 gives -1.
int32_t TSpheresCodes::IndexForCode(const TCodePath& Path) const {
  int levels = 0;
  while (levels < MaxCodeSpheres && Path[static_cast<size_t>(levels)] != 0) ++levels;
  TCodePath records{};
  const int matched = Walk(*this, MaxCodeSpheres, Path, TWalkStop::Zero, records);
  return levels > 0 && matched == levels ? records[static_cast<size_t>(matched - 1)] : -1;
}

// Unlike IndexForCode this keeps a partial match. Record numbers start at 1, so the first 0 in
// Indeces marks the end of the matched part.
int32_t TSpheresCodes::IndecesForCode(const TCodePath& Path, TCodePath& Indeces) const {
  Indeces.fill(0);
  return Walk(*this, MaxCodeSpheres, Path, TWalkStop::Zero, Indeces);
}

// Writes one byte with the group size, then for each predicted group its values, a depth and its
// atom numbers. The result counts the bytes: 0 for a refused call, 1 when no group could be
// predicted. An exception ends the output early but keeps the count of completed writes.
int32_t TSpheresCodes::Predict(const TSimpleMolecule* Structure, TEditedMolecule* EM, TStream* Stream) {
  const int k = FAtomCount;
  if (!Stream || !Structure || !EM || !FHasValues || k < 1 || k > MaxGroupAtoms ||
      Structure->FAtom->NAtoms() < static_cast<uint32_t>(k) || !TreeIsSound())
    return 0;
  int32_t written = 0;
  FExpandEnabled = false;
  try {
    Stream->WriteUInt8(static_cast<uint8_t>(k));
    written = 1;
    TCodeTable table(*Structure, *EM, *this);
    const int n = table.AtomCount();
    // The group a1 < a2 < ... < ak, advanced in lexicographic order.
    std::array<uint16_t, MaxGroupAtoms> atoms{};
    for (int q = 0; q < k; ++q) atoms[static_cast<size_t>(q)] = static_cast<uint16_t>(q + 1);
    const std::span<const uint16_t> group(atoms.data(), static_cast<size_t>(k));
    // For groups a match of the first level alone is not a prediction, and the stored depth leaves
    // that level out: depth 3 is stored as 3 for single atoms but as 2 for pairs.
    const uint16_t least = k == 1 ? 1 : 2;
    uint8_t record[ValueRecordSize + 2 + 2 * MaxGroupAtoms];
    TCodeRecord rec;
    // The group size is tested against the prepared structure, whose atom count need not be that
    // of the structure checked above.
    while (k <= n) {
      const uint16_t depth = table.Lookup(group, rec);
      if (depth >= least) {
        // ValuesOffset counts from the start of the record, while Data begins after the base
        // fields, hence the subtraction.
        std::copy_n(rec.Data + (ValuesOffset() - CodeRecordBaseSize), ValueRecordSize, record);
        StoreLe16(record + ValueRecordSize, static_cast<uint16_t>(depth - (least - 1)));
        for (int q = 0; q < k; ++q)
          StoreLe16(record + ValueRecordSize + 2 + 2 * q, atoms[static_cast<size_t>(q)]);
        const int size = ValueRecordSize + 2 + 2 * k;
        Stream->WriteBuffer(record, size);
        written += size;
      }
      // Finds the last position that can still grow. With n = 5 and k = 3, the group 1 4 5 has its
      // last two atoms at their limits, so the first becomes 2 and the others restart behind it: 2
      // 3 4. The group 3 4 5 is the final one.
      int q = k - 1;
      while (q >= 0 && atoms[static_cast<size_t>(q)] == n - (k - 1 - q)) --q;
      if (q < 0) break;
      ++atoms[static_cast<size_t>(q)];
      for (int r = q + 1; r < k; ++r)
        atoms[static_cast<size_t>(r)] = static_cast<uint16_t>(atoms[r - 1u] + 1);
    }
  } catch (const std::exception&) {
    // What was written so far stands.
  }
  FExpandEnabled = false;
  return written;
}

// Atoms are numbered as in the prepared structure. Value is written only when the result is true,
// and the depth needed is the same as in Predict.
bool TSpheresCodes::PredictForConcreteAtoms(const TSimpleMolecule* Structure, TEditedMolecule* EM,
                                            std::span<const uint16_t> Atoms, TValueRecord& Value) {
  if (!Structure || !EM || Atoms.size() != FAtomCount || !FHasValues ||
      Structure->FAtom->NAtoms() < FAtomCount || !TreeIsSound())
    return false;
  try {
    TCodeTable table(*Structure, *EM, *this);
    for (uint16_t a : Atoms)
      if (a < 1 || a > table.AtomCount()) return false;
    TCodeRecord rec;
    const uint16_t depth = table.Lookup(Atoms, rec);
    if (depth < (FAtomCount == 1 ? 1 : 2)) return false;
    Value = LoadValueRecord(rec.Data + (ValuesOffset() - CodeRecordBaseSize));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Counts the records of this tree that lie on paths of Sphere, by stepping through those paths
// like an odometer with one wheel per level. Both trees must be sound, since record numbers are
// computed from their child groups. A failure gives 0.
int32_t TSpheresCodes::CompareSpheres(TSpheresCodes& Sphere) {
  if (&Sphere == this) return static_cast<int32_t>(MaxIndex());
  if (MaxIndex() == 0 || Sphere.MaxIndex() == 0 || !TreeIsSound() || !Sphere.TreeIsSound()) return 0;
  try {
    const int d = std::min(FMaxFileSphere, Sphere.FMaxFileSphere);
    const auto n = static_cast<int32_t>(Sphere.MaxIndex());
    // The path of Sphere as the position inside each group of children, from the first level.
    std::array<int32_t, MaxCodeSpheres + 1> positions{};
    for (int i = 1; i <= d; ++i) positions[static_cast<size_t>(i)] = 1;
    // One mark per record, record r at r - 1. Paths share their upper records, so without the
    // marks these would be counted again for every branch.
    FIsIndexChecked.assign(MaxIndex(), 0);
    int32_t result = 0;
    for (;;) {
      // PathCodes: the codes (and records, and their groups' sizes) along the positions.
      TCodePath codes{};
      std::array<int32_t, MaxCodeSpheres + 1> counts{};
      counts[1] = Sphere.FNFirst;
      int32_t r = positions[1];
      for (int level = 1; level <= d && r >= 1 && r <= n; ++level) {
        const uint8_t* p = Sphere.ItemPtr(static_cast<uint32_t>(r));
        codes[static_cast<size_t>(level - 1)] = static_cast<int32_t>(LoadLe32(p));
        const auto next = static_cast<int32_t>(LoadLe32(p + 4));
        const uint16_t children = LoadLe16(p + 8);
        if (level == d || positions[static_cast<size_t>(level + 1)] == 0 || children == 0 || next < 1) break;
        counts[static_cast<size_t>(level + 1)] = children;
        // Positions count from 1: next 20 and position 3 lead to record 22.
        r = next + positions[static_cast<size_t>(level + 1)] - 1;
      }
      // MarkMatchedRecords: the records of this tree on that path, counted once.
      TCodePath matched{};
      // A path this tree follows only part of the way still marks the records it did match.
      IndecesForCode(codes, matched);
      for (int i = 0; i < d && matched[static_cast<size_t>(i)] != 0; ++i) {
        uint8_t& mark = FIsIndexChecked[static_cast<size_t>(matched[static_cast<size_t>(i)] - 1)];
        if (!mark) ++result;
        mark = 1;
      }
      // NextPath.
      int lead = 0;
      // Lead is the number of levels before the first 0 code; the advance starts there, as deeper
      // positions name no part of this path.
      while (lead < d && codes[static_cast<size_t>(lead)] != 0 &&
             positions[static_cast<size_t>(lead + 1)] != 0)
        ++lead;
      if (lead == 0) {
        if (positions[1] >= Sphere.FNFirst) break;
        ++positions[1];
        for (int i = 2; i <= d; ++i) positions[static_cast<size_t>(i)] = 1;
        continue;
      }
      for (int i = lead + 1; i <= d; ++i) positions[static_cast<size_t>(i)] = 1;
      int level = lead;
      // Carries upwards past exhausted groups: positions 1 3 1 with counts 2 3 1 become 2 1 1.
      // When the first level is exhausted too, level falls to 0 and the comparison ends.
      while (level >= 1 && positions[static_cast<size_t>(level)] >= counts[static_cast<size_t>(level)]) {
        positions[static_cast<size_t>(level)] = 1;
        --level;
      }
      if (level < 1) break;
      ++positions[static_cast<size_t>(level)];
    }
    return result;
  } catch (const std::exception&) {
    return 0;
  }
}
