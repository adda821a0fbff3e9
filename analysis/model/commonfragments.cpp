// The common-fragment search. The atom subsets of the source structure are counted by a binary
// counter of any width; the cheap tests (size, side chains, cut rings, connection) run on the
// source's own tables, so only the subsets that give a fragment build a molecule.

#include "analysis/model/commonfragments.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>

#include "analysis/nonreallocateselect.h"
#include "core/int32list.h"
#include "molecule/atomrecords.h"
#include "molecule/bondarray.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/pascalfile.h"

namespace {

constexpr int32_t FragmentRecordSize = 28;
constexpr int32_t MaxInteger = std::numeric_limits<int32_t>::max();
// The collection of structures stops once the smallest has no more atoms than this.
constexpr uint32_t SmallSourceAtoms = 12;
constexpr uint64_t SubsetProgressStep = 1000;
constexpr int32_t RecordProgressStep = 10;
constexpr int32_t StructureProgressStep = 100;

// The fields of a fragment record, each a little-endian 32-bit integer.
enum TFragmentField { ffUnC1, ffUnC2, ffWeight, ffCount, ffOffset, ffAtoms, ffBonds };

int32_t GetField(const uint8_t* Record, TFragmentField Field) {
  const uint8_t* p = Record + 4 * Field;
  return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                              uint32_t{p[3]} << 24);
}

void PutField(uint8_t* Record, TFragmentField Field, int32_t Value) {
  const auto v = static_cast<uint32_t>(Value);
  for (int k = 0; k < 4; ++k) Record[4 * Field + k] = static_cast<uint8_t>(v >> (8 * k));
}

int32_t Saturated(uint64_t Value) {
  return Value > static_cast<uint64_t>(MaxInteger) ? MaxInteger : static_cast<int32_t>(Value);
}

// A binary counter over N positions, the first counting fastest; Next is false once it wraps
// around to all zeros. Ones counts the positions set.
class TSubsetCounter {
 public:
  explicit TSubsetCounter(uint32_t N) : FBits(N + 1, 0) {}
  bool Next() {
    uint32_t i = 1;
    for (; i < FBits.size() && FBits[i]; ++i) {
      FBits[i] = 0;
      --FOnes;
    }
    if (i == FBits.size()) return false;
    FBits[i] = 1;
    ++FOnes;
    return true;
  }
  bool operator[](uint32_t i) const { return FBits[i] != 0; }
  uint32_t Ones() const { return FOnes; }

 private:
  std::vector<uint8_t> FBits;  // 1-based
  uint32_t FOnes = 0;
};

// The private scratch file of the distinct fragments' molecule records, removed when the search ends.
class TFragmentFile {
 public:
  TFragmentFile() : FName(CreateTempFile("", "frgenall", ".bin")) {
    if (FName.empty())
      throw EFCreateError("Cannot create the scratch file of the common-fragment search in " + TempFolder());
    AssignFile(FFile, FName);
    TIOCheckScope noChecks(false);
    Rewrite(FFile, 1);
    if (IOResult() != 0) {
      DeleteFile(FName);
      throw EFCreateError("Cannot create the scratch file " + FName);
    }
  }
  ~TFragmentFile() {
    TIOCheckScope noChecks(false);
    CloseFile(FFile);
    IOResult();
    DeleteFile(FName);
  }
  TFragmentFile(const TFragmentFile&) = delete;
  TFragmentFile& operator=(const TFragmentFile&) = delete;

  // Appends the molecule's record; its offset.
  int32_t Append(TSimpleMolecule& M) {
    TIOCheckScope noChecks(false);
    const int64_t offset = FileSize(FFile);
    Seek(FFile, offset);
    if (IOResult() != 0 || offset > MaxInteger || !M.SaveToFile(FFile)) Fail();
    return static_cast<int32_t>(offset);
  }
  void Load(int32_t Offset, TSimpleMolecule& M) {
    TIOCheckScope noChecks(false);
    Seek(FFile, Offset);
    uint16_t pos = 0, len = 0;
    if (IOResult() != 0 || M.LoadFromFile(FFile, pos, len, nullptr, true, true) < 0) Fail();
  }

 private:
  [[noreturn]] void Fail() const { throw EWriteError("Cannot write the scratch file " + FName); }

  AnsiString FName;
  File FFile;
};

// The source structure's tables for the subset tests, 1-based.
struct TSourceTables {
  uint32_t NAtoms = 0;
  std::vector<uint16_t> BondAtom1, BondAtom2;
  std::vector<uint8_t> BondType, RingCode;
  std::vector<std::vector<uint16_t>> Neighbours, AtomBonds;

  explicit TSourceTables(const TSimpleMolecule& S)
      : NAtoms(S.FAtom->NAtoms()), Neighbours(NAtoms + 1), AtomBonds(NAtoms + 1) {
    const uint32_t nb = S.FBond->NBonds();
    BondAtom1.assign(nb + 1, 0);
    BondAtom2.assign(nb + 1, 0);
    BondType.assign(nb + 1, 0);
    RingCode.assign(nb + 1, 0);
    for (uint32_t b = 1; b <= nb; ++b) {
      BondAtom1[b] = S.FBond->AT(b, 1);
      BondAtom2[b] = S.FBond->AT(b, 2);
      BondType[b] = S.FBond->TB(b);
      RingCode[b] = S.FBond->DB(b);
      Neighbours[BondAtom1[b]].push_back(BondAtom2[b]);
      Neighbours[BondAtom2[b]].push_back(BondAtom1[b]);
      AtomBonds[BondAtom1[b]].push_back(static_cast<uint16_t>(b));
      AtomBonds[BondAtom2[b]].push_back(static_cast<uint16_t>(b));
    }
  }
  uint32_t NBonds() const { return static_cast<uint32_t>(BondAtom1.size() - 1); }
};

// Whether the atoms with Kept[atom] are connected through the bonds with Use[bond]; Parent is work
// space of NAtoms + 1 cells.
template <class TKept, class TUse>
bool Connected(uint32_t NAtoms, const std::vector<uint16_t>& A1, const std::vector<uint16_t>& A2, TKept Kept,
               TUse Use, std::vector<uint16_t>& Parent) {
  std::iota(Parent.begin(), Parent.begin() + NAtoms + 1, uint16_t{0});
  const auto root = [&](uint16_t a) {
    while (Parent[a] != a) a = Parent[a] = Parent[Parent[a]];
    return a;
  };
  uint32_t parts = 0;
  for (uint32_t a = 1; a <= NAtoms; ++a)
    if (Kept(a)) ++parts;
  for (uint32_t b = 1; b < A1.size() && parts > 1; ++b) {
    if (!Use(b)) continue;
    const uint16_t r1 = root(A1[b]), r2 = root(A2[b]);
    if (r1 == r2) continue;
    Parent[r1] = r2;
    --parts;
  }
  return parts <= 1;
}

class TCommonFragmentSearch {
 public:
  TCommonFragmentSearch(const TCommonFragmentOptions& Options, const TFragmentProgressProc& Progress,
                        const TGetStructureProc& GetStructure)
      : FOptions(Options), FProgress(Progress), FGetStructure(GetStructure) {}

  bool Run(std::vector<std::unique_ptr<TSimpleMolecule>>& Result);

 private:
  bool Cancelled(uint64_t Current, int32_t Total, const AnsiString& Text) {
    if (!FCancelled && FProgress && FProgress(Saturated(Current), Total, Text)) FCancelled = true;
    return FCancelled;
  }
  // The smallest structure of the set, false when there is none (or the user cancelled).
  bool CollectSource(TSimpleMolecule& S);
  void NormaliseSource(TSimpleMolecule& S) const;
  void GenerateFragments(TSimpleMolecule& S, uint32_t SizeLimit);
  // The subset tests that need no molecule.
  bool SubsetFits(const TSourceTables& T, const TSubsetCounter& Removed);
  // Adds every connected result of the fragment and its optional bond deletions to the set; false
  // when the user cancelled meanwhile (a fragment of many aromatic bonds has many deletions).
  bool AddFragmentResults(TSimpleMolecule& Fragment, uint64_t Subset, int32_t Total, const AnsiString& Text);
  void AddFragment(TSimpleMolecule& M);
  void PrepareCandidates();
  void TestRecords();
  void SortAndReduce();
  void LoadResult(std::vector<std::unique_ptr<TSimpleMolecule>>& Result);

  const TCommonFragmentOptions& FOptions;
  const TFragmentProgressProc& FProgress;
  const TGetStructureProc& FGetStructure;
  bool FCancelled = false;
  TFragmentFile FFile;
  TNonreallocateSelect FSet{FragmentRecordSize, CompareFragmentKeys};
  TEditedMolecule FIndexer;
  std::vector<std::unique_ptr<TOccurenceMolecule>> FCandidates;
  std::vector<uint16_t> FParent;
  TInt32List FKeptAtoms;
};

bool TCommonFragmentSearch::CollectSource(TSimpleMolecule& S) {
  TSimpleMolecule current;
  bool found = false;
  int32_t count = 0;
  FGetStructure(nullptr, 0);
  while (FGetStructure(&current, -1)) {
    ++count;
    const uint32_t na = current.FAtom->NAtoms(), nb = current.FBond->NBonds();
    // A record without a structure has nothing in common with the others: it is passed over
    // here as in the record pass.
    if (na > 0 && (!found || na < S.FAtom->NAtoms() || (na == S.FAtom->NAtoms() && nb < S.FBond->NBonds()))) {
      S.MoleculeCopy(&current);
      found = true;
    }
    if (count % StructureProgressStep == 0 && Cancelled(count, 0, "Collect chemical structures"))
      return false;
    if (found && S.FAtom->NAtoms() <= SmallSourceAtoms) break;
  }
  return found;
}

void TCommonFragmentSearch::NormaliseSource(TSimpleMolecule& S) const {
  if (FOptions.BondEqual)
    for (uint32_t b = 1; b <= S.FBond->NBonds(); ++b) S.FBond->SetTB(b, btSingle);
  for (uint32_t i = 1; i <= S.FAtom->NAtoms(); ++i) {
    const int na = S.FAtom->NA(i);
    if (FOptions.AtomEqual) {
      if (na != 1) S.FAtom->SetNA(i, 6);
    } else if (FOptions.HeteroEqual && TAtomArray::IsHetero(na)) {
      S.FAtom->SetNA(i, 7);
    }
  }
  TEditedMolecule::RemoveHydrogen(S, nullptr, nullptr, S.FIOPT11);
  S.DefineConn();
}

bool TCommonFragmentSearch::SubsetFits(const TSourceTables& T, const TSubsetCounter& Removed) {
  const auto kept = [&](uint32_t a) { return !Removed[a]; };
  const auto keptNeighbours = [&](uint32_t a) {
    uint32_t n = 0;
    for (uint16_t x : T.Neighbours[a]) n += kept(x) ? 1 : 0;
    return n;
  };
  const uint32_t nb = T.NBonds();
  // A removed side atom must hang from the rest by its one bond.
  for (uint32_t b = 1; b <= nb; ++b) {
    if (T.RingCode[b] > 1) continue;
    const uint16_t a1 = T.BondAtom1[b], a2 = T.BondAtom2[b];
    if (kept(a1) == kept(a2)) continue;
    if (keptNeighbours(kept(a1) ? a2 : a1) > 1) return false;
  }
  // An atom left with one bond of a ring (of a non-aromatic ring, or of any ring where aromatic
  // rings stay whole) means the ring was cut.
  for (uint32_t a = 1; a <= T.NAtoms; ++a) {
    if (!kept(a)) continue;
    int ringBonds = 0;
    for (uint16_t b : T.AtomBonds[a]) {
      if (!kept(T.BondAtom1[b]) || !kept(T.BondAtom2[b])) continue;
      if (T.RingCode[b] >= 4 || (FOptions.AromaticWhole && T.BondType[b] == btAromatic)) ++ringBonds;
    }
    if (ringBonds == 1) return false;
  }
  // Deleting bonds later cannot join what is apart already.
  return Connected(
      T.NAtoms, T.BondAtom1, T.BondAtom2, kept,
      [&](uint32_t b) { return kept(T.BondAtom1[b]) && kept(T.BondAtom2[b]); }, FParent);
}

void TCommonFragmentSearch::GenerateFragments(TSimpleMolecule& S, uint32_t SizeLimit) {
  FIndexer.CalculateAllIndeces(S);
  for (uint32_t b = 1; b <= S.FBond->NBonds(); ++b)
    if (S.FBond->DB(b) == 2 || S.FBond->DB(b) == 3) S.FBond->SetTB(b, btAromatic);
  const TSourceTables tables(S);
  const uint32_t n = tables.NAtoms;
  FParent.assign(n + 1, 0);
  const int32_t total = n < 31 ? static_cast<int32_t>(uint32_t{1} << n) : MaxInteger;
  const AnsiString text = "Generation of fragments- step 1 out of 1";
  TSubsetCounter removed(n);
  TSimpleMolecule fragment;
  uint64_t subset = 1;
  do {
    if ((subset == 1 || subset % SubsetProgressStep == 0) && Cancelled(subset, total, text)) return;
    ++subset;
    const uint32_t keptAtoms = n - removed.Ones();
    if (keptAtoms < 2 || keptAtoms > SizeLimit || !SubsetFits(tables, removed)) continue;
    FKeptAtoms.Clear();
    for (uint32_t a = 1; a <= n; ++a)
      if (!removed[a]) FKeptAtoms.Add(static_cast<int32_t>(a));
    S.ExtractFragmentFast(FKeptAtoms, fragment);
    if (!AddFragmentResults(fragment, subset - 1, total, text)) return;
  } while (removed.Next());
}

bool TCommonFragmentSearch::AddFragmentResults(TSimpleMolecule& Fragment, uint64_t Subset, int32_t Total,
                                               const AnsiString& Text) {
  Fragment.DetermineFormula();
  Fragment.AllAboutCycles();
  const uint32_t na = Fragment.FAtom->NAtoms(), nb = Fragment.FBond->NBonds();
  std::vector<uint16_t> optional;  // the bonds of aromatic rings, which may go one by one
  if (!FOptions.AromaticWhole)
    for (uint32_t b = 1; b <= nb; ++b)
      if (Fragment.FBond->DB(b) == 2 || Fragment.FBond->DB(b) == 3)
        optional.push_back(static_cast<uint16_t>(b));
  std::vector<uint16_t> a1(nb + 1), a2(nb + 1);
  std::vector<uint8_t> deleted(nb + 1, 0);
  for (uint32_t b = 1; b <= nb; ++b) {
    a1[b] = Fragment.FBond->AT(b, 1);
    a2[b] = Fragment.FBond->AT(b, 2);
  }
  std::vector<uint16_t> parent(na + 1);
  TSubsetCounter deletion(static_cast<uint32_t>(optional.size()));
  TSimpleMolecule result;
  uint64_t tried = 0;
  do {
    if (++tried % SubsetProgressStep == 0 && Cancelled(Subset, Total, Text)) return false;
    for (size_t k = 0; k < optional.size(); ++k)
      deleted[optional[k]] = deletion[static_cast<uint32_t>(k + 1)];
    if (!Connected(
            na, a1, a2, [](uint32_t) { return true; }, [&](uint32_t b) { return !deleted[b]; }, parent))
      continue;
    result.MoleculeCopy(&Fragment);
    for (uint32_t b = nb; b >= 1; --b)
      if (deleted[b]) result.FBond->Delete(b, 1);
    result.DefineConn();
    AddFragment(result);
  } while (deletion.Next());
  return true;
}

void TCommonFragmentSearch::AddFragment(TSimpleMolecule& M) {
  FIndexer.CalculateAllIndeces(M);
  uint8_t record[FragmentRecordSize];
  PutField(record, ffUnC1, M.UnC1());
  PutField(record, ffUnC2, M.UnC2());
  float weight = M.MolWeight();
  int32_t weightBits;
  std::memcpy(&weightBits, &weight, sizeof weightBits);
  PutField(record, ffWeight, weightBits);
  PutField(record, ffCount, 0);
  PutField(record, ffOffset, 0);
  PutField(record, ffAtoms, static_cast<int32_t>(M.FAtom->NAtoms()));
  PutField(record, ffBonds, static_cast<int32_t>(M.FBond->NBonds()));
  const int32_t number = FSet.AddData(record);
  uint8_t* stored = FSet.Data().ItemPtr(static_cast<uint32_t>(number < 0 ? -number : number));
  // A new fragment's molecule goes to the file once, when it first enters the set.
  if (number < 0) PutField(stored, ffOffset, FFile.Append(M));
  PutField(stored, ffCount, GetField(stored, ffCount) + 1);
}

void TCommonFragmentSearch::PrepareCandidates() {
  TSimpleMolecule m;
  for (int32_t r = 1; r <= FSet.NTotalScreens(); ++r) {
    const uint8_t* record = FSet.Data().ItemPtr(static_cast<uint32_t>(r));
    const int32_t offset = GetField(record, ffOffset);
    FFile.Load(offset, m);
    if (FOptions.BondEqual)
      for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b) m.FBond->SetTB(b, btAny);
    for (uint32_t i = 1; i <= m.FAtom->NAtoms(); ++i) {
      if (FOptions.AtomEqual) {
        if (m.FAtom->NA(i) != 1) m.FAtom->SetNA(i, naAnyAtom);
      } else if (FOptions.HeteroEqual && m.FAtom->NA(i) == 7) {
        m.FAtom->SetNA(i, naHetero);
      }
    }
    auto candidate = std::make_unique<TOccurenceMolecule>();
    candidate->FIOPT10 = false;
    candidate->FIOPT11 = false;
    candidate->FIOPT12 = ss_Replace;
    candidate->PrepareQuery(&m, false);
    candidate->SetIsQueryPrepare(true);
    candidate->SetUserData(offset);
    FCandidates.push_back(std::move(candidate));
  }
}

void TCommonFragmentSearch::TestRecords() {
  TSimpleMolecule structure;
  FGetStructure(nullptr, 0);
  for (int32_t rec = 1; !FCandidates.empty() && FGetStructure(&structure, rec); ++rec) {
    if (structure.FAtom->NAtoms() > 0) {
      for (size_t k = FCandidates.size(); k-- > 0;) {
        if (FCandidates[k]->FragmentSearch(structure, nullptr))
          ++FCandidates[k]->Foccurence;
        else
          FCandidates.erase(FCandidates.begin() + static_cast<std::ptrdiff_t>(k));
      }
    }
    if (rec % RecordProgressStep == 0 && Cancelled(rec, 0, "Search fragments in structures")) return;
  }
}

void TCommonFragmentSearch::SortAndReduce() {
  const auto larger = [](const TOccurenceMolecule& a, const TOccurenceMolecule& b) {
    const uint32_t na = a.FAtom->NAtoms(), nb = b.FAtom->NAtoms();
    return na > nb || (na == nb && a.FBond->NBonds() > b.FBond->NBonds());
  };
  // An exchange sort, largest first; equal sizes keep the order this exchange gives them.
  for (size_t i = 0; i < FCandidates.size(); ++i)
    for (size_t j = i + 1; j < FCandidates.size(); ++j)
      if (larger(*FCandidates[j], *FCandidates[i])) std::swap(FCandidates[i], FCandidates[j]);
  // A fragment inside a larger survivor goes; it can only lie inside one at least as large.
  for (size_t i = FCandidates.size(); i-- > 1;) {
    TOccurenceMolecule& small = *FCandidates[i];
    for (size_t j = 0; j < i; ++j) {
      TOccurenceMolecule& big = *FCandidates[j];
      if (big.FAtom->NAtoms() < small.FAtom->NAtoms() || big.FBond->NBonds() < small.FBond->NBonds())
        continue;
      if (small.FragmentSearch(big, nullptr)) {
        FCandidates.erase(FCandidates.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
  }
}

void TCommonFragmentSearch::LoadResult(std::vector<std::unique_ptr<TSimpleMolecule>>& Result) {
  for (const auto& candidate : FCandidates) {
    auto m = std::make_unique<TSimpleMolecule>();
    FFile.Load(candidate->UserData(), *m);
    if (FOptions.BondEqual)
      for (uint32_t b = 1; b <= m->FBond->NBonds(); ++b) m->FBond->SetTB(b, btAny);
    if (FOptions.AtomEqual)
      for (uint32_t i = 1; i <= m->FAtom->NAtoms(); ++i)
        if (m->FAtom->NA(i) != 1) m->FAtom->SetNA(i, naAnyAtom);
    m->DefineConn();
    m->DetermineFormula();
    m->AllAboutCycles();
    Result.push_back(std::move(m));
  }
}

bool TCommonFragmentSearch::Run(std::vector<std::unique_ptr<TSimpleMolecule>>& Result) {
  TSimpleMolecule source;
  if (CollectSource(source)) {
    NormaliseSource(source);
    GenerateFragments(source, source.FAtom->NAtoms());
  }
  if (!FCancelled) PrepareCandidates();
  if (!FCancelled) TestRecords();
  if (!FCancelled) SortAndReduce();
  if (!FCancelled) LoadResult(Result);
  return !FCancelled;
}

}  // namespace

int CompareFragmentKeys(const void* Item1, const void* Item2) {
  const auto* a = static_cast<const uint8_t*>(Item1);
  const auto* b = static_cast<const uint8_t*>(Item2);
  for (TFragmentField f : {ffUnC1, ffUnC2, ffWeight}) {
    const int32_t x = GetField(a, f), y = GetField(b, f);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

bool FindCommonFragments(std::vector<std::unique_ptr<TSimpleMolecule>>& Result,
                         const TCommonFragmentOptions& Options, const TFragmentProgressProc& Progress,
                         const TGetStructureProc& GetStructure) {
  Result.clear();
  TCommonFragmentSearch search(Options, Progress, GetStructure);
  return search.Run(Result);
}
