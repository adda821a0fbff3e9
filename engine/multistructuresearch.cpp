// A client's search for many structures at once: which records hold one of them as a substructure
// or are one of them by key. The client's molecules are outside input: the array and every molecule
// must read whole, and the parameters must be ones the search knows, before a record is visited.
#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/bytearrays.h"
#include "core/int32list.h"
#include "drawing/editedmolecule.h"
#include "engine/dbmanager.h"
#include "engine/screenedmatch.h"
#include "molecule/atomarray.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/streams.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "records/structurekeys.h"

namespace {

constexpr int32_t SubstructureSearchType = 1;
constexpr int32_t ProgressEvery = 1000;
// The key part that leaves out stereo and isotopes.
constexpr size_t SkeletonKeyLength = 14;
// Identity searches that read the records even without components or a component test.
constexpr int32_t ReadingIdentityParam2 = 3;

using TMolecules = std::vector<std::unique_ptr<TSimpleMolecule>>;

// The client's bytes, noting a read that ran past their end: the molecule readers end quietly
// there, with the molecule only partly read.
class TClientListStream : public TMemoryStream {
 public:
  int64_t Read(void* Buffer, int64_t Count) override {
    const int64_t n = TMemoryStream::Read(Buffer, Count);
    if (n < Count) FShort = true;
    return n;
  }
  bool FShort = false;
};

// UInt16 N, then N molecules in their special stream form; nothing when the bytes hold fewer
// molecules or one of them does not read.
std::optional<TMolecules> ReadStructures(const std::vector<uint8_t>& Bytes) {
  if (Bytes.size() < 2) return std::nullopt;
  const auto n = static_cast<uint16_t>(Bytes[0] | Bytes[1] << 8);
  TClientListStream stream;
  stream.WriteBuffer(Bytes.data() + 2, static_cast<int64_t>(Bytes.size() - 2));
  stream.SetPosition(0);
  TMolecules molecules;
  for (uint16_t i = 0; i < n; ++i) {
    if (stream.Position() >= stream.Size()) return std::nullopt;
    auto molecule = std::make_unique<TSimpleMolecule>();
    int32_t l1 = 0, l2 = 0;
    try {
      if (molecule->LoadFromStreamSpecialEx(stream, l1, l2) <= 0 || stream.FShort) return std::nullopt;
    } catch (const std::exception&) {
      return std::nullopt;
    }
    molecules.push_back(std::move(molecule));
  }
  return molecules;
}

// The key as the search compares it.
AnsiString Cut(const AnsiString& Key, bool UseStereo) {
  return UseStereo ? Key : Key.substr(0, SkeletonKeyLength);
}

// A structure's keys as the record writer stores them (computed when a structure has none): the
// whole structure's and its components', each cut as the search compares them.
struct TStructureKeys {
  AnsiString Whole;
  std::set<AnsiString> Components;  // its own key alone for a structure without component keys
};

TStructureKeys KeysOf(TSimpleMolecule& Molecule, bool UseStereo) {
  TStructureKeys keys;
  if (Molecule.FAtom->NAtoms() == 0) return keys;
  if (Molecule.inChIKey().empty()) CalculateStructureKeys(Molecule);
  keys.Whole = Cut(Molecule.inChIKey(), UseStereo);
  for (int i = 0; i < Molecule.nFrag(); ++i)
    if (const AnsiString key = Molecule.getFragCode(i); !key.empty())
      keys.Components.insert(Cut(key, UseStereo));
  if (keys.Components.empty() && !keys.Whole.empty()) keys.Components.insert(keys.Whole);
  return keys;
}

bool EveryComponentIn(const std::set<AnsiString>& Components, const TStructureKeys& Other) {
  return std::all_of(Components.begin(), Components.end(), [&Other](const AnsiString& key) {
    return key == Other.Whole || Other.Components.count(key) > 0;
  });
}

// The same structure, or with components one side has in addition to the other's (a salt or a
// solvate of it): every component of one is a component of the other.
bool SameByKeys(const TStructureKeys& Record, const TStructureKeys& Query, bool Components) {
  if (Record.Whole.empty() || Query.Whole.empty()) return false;
  if (Record.Whole == Query.Whole) return true;
  return Components &&
         (EveryComponentIn(Record.Components, Query) || EveryComponentIn(Query.Components, Record));
}

// What the search looks for: prepared substructure queries, or the keys and component queries of
// identity searches.
struct TMultiQuery {
  TScreenedQuery Substructure;
  TStructureKeys Keys;
  std::vector<std::unique_ptr<TEditedMolecule>> Components;
};

bool ValidParameters(int32_t Searchtype, int32_t SearchParam1, int32_t SearchParam3) {
  if (Searchtype == SubstructureSearchType) return SearchParam3 >= ss_Exact && SearchParam3 <= ss_Replace;
  return SearchParam1 <= 2;
}

// The queries of the molecules that can be searched for; a molecule without atoms finds nothing.
std::vector<TMultiQuery> PrepareQueries(TMolecules& Molecules, int32_t Searchtype, int32_t SearchParam1,
                                        int32_t Searchparam2, int32_t SearchParam3) {
  std::vector<TMultiQuery> queries;
  for (auto& molecule : Molecules) {
    TMultiQuery q;
    if (Searchtype == SubstructureSearchType) {
      q.Substructure.Query = std::make_unique<TEditedMolecule>();
      q.Substructure.Query->FIOPT10 = q.Substructure.Query->FIOPT11 = SearchParam1 != 0;
      q.Substructure.Query->FIOPT12 = static_cast<TOption12Flags>(SearchParam3);
      if (!PrepareScreenedQuery(q.Substructure, molecule.get())) continue;
    } else {
      if (molecule->FAtom->NAtoms() == 0) continue;
      // The component queries are made from the molecule as the client drew it.
      if (SearchParam1 > 0) TEditedMolecule::PrepareQueryList(q.Components, *molecule);
      // A key the client sent along is not taken on trust: it is made as the record writer makes it.
      molecule->SetinChIKey("");
      q.Keys = KeysOf(*molecule, Searchparam2 >= 0);
    }
    queries.push_back(std::move(q));
  }
  return queries;
}

}  // namespace

void TDBManager::MultiStructureSearchEx(Variant& StructureList, const TInt32List* SourceEntryList,
                                        int32_t Searchtype, int32_t SearchParam1, int32_t Searchparam2,
                                        int32_t SearchParam3, const TDisplayRecCancelEvent& Progress) {
  if (!ValidParameters(Searchtype, SearchParam1, SearchParam3)) return;
  const std::optional<std::vector<uint8_t>> bytes = BytesFromVariant(StructureList);
  std::optional<TMolecules> molecules = bytes ? ReadStructures(*bytes) : std::nullopt;
  if (!molecules) return;
  const bool substructure = Searchtype == SubstructureSearchType;
  std::vector<TMultiQuery> queries =
      PrepareQueries(*molecules, Searchtype, SearchParam1, Searchparam2, SearchParam3);

  std::vector<int32_t> records;
  if (SourceEntryList) {
    for (int32_t i = 0; i < SourceEntryList->Count(); ++i)
      records.push_back(SourceEntryList->getAsLongint(i));
  } else {
    for (int32_t r = 1; r <= NTotalPhysical(); ++r) records.push_back(r);
  }
  std::sort(records.begin(), records.end());
  records.erase(std::unique(records.begin(), records.end()), records.end());

  const bool components = SearchParam3 > 0;
  const bool indexAlone =
      !substructure && FIM && SearchParam1 < 1 && Searchparam2 != ReadingIdentityParam2 && !components;
  const bool useStereo = Searchparam2 >= 0;
  TFullEntryContent entry(FDBContent.get(), FAllList, 0, 0);
  int file = -1;
  int32_t last = -1;
  bool failed = false;
  std::vector<int32_t> hits;
  const auto structureOf = [&](int32_t Record) -> TSimpleMolecule* {
    if (!ReadQuickEntryInExternal(&entry, file, Record, last, true, 0)) {
      failed = true;
      return nullptr;
    }
    TSingleEntry* value = entry.GetEntryContent(0);
    return value ? value->FMolecule.get() : nullptr;
  };
  std::vector<TScreenedQuery> substructures;
  if (substructure)
    for (TMultiQuery& q : queries) substructures.push_back(std::move(q.Substructure));
  TScreenedMatch match;
  const auto substructureHit = [&](int32_t Record) {
    return match.Hit(FIM.get(), Record, substructures, [&] { return structureOf(Record); });
  };
  const auto identityHit = [&](int32_t Record) {
    if (indexAlone) {
      return std::any_of(queries.begin(), queries.end(), [&](const TMultiQuery& q) {
        return FIM->ExactStructuresIdentical(Record, q.Keys.Whole, useStereo);
      });
    }
    TSimpleMolecule* structure = structureOf(Record);
    if (!structure) return false;
    const TStructureKeys keys = KeysOf(*structure, useStereo);
    return std::any_of(queries.begin(), queries.end(), [&](TMultiQuery& q) {
      if (!SameByKeys(keys, q.Keys, components)) return false;
      if (SearchParam1 < 1) return true;
      const bool fits = TEditedMolecule::MatchFragmentSet(q.Components, *structure);
      return SearchParam1 == 1 ? fits : !fits;
    });
  };

  bool cancelled = false;
  try {
    for (size_t p = 0; p < records.size() && !queries.empty() && !cancelled && !failed; ++p) {
      const int32_t record = records[p];
      // A number of no stored record cannot be read.
      if (record < 1 || record > NTotalPhysical())
        failed = true;
      else if ((substructure ? substructureHit(record) : identityHit(record)) && !failed)
        hits.push_back(record);
      if (Progress && record % ProgressEvery == 0)
        Progress(this, static_cast<int32_t>(records.size()), static_cast<int32_t>(p + 1), cancelled);
    }
  } catch (...) {
    if (last >= 0) FileClose(file);
    throw;
  }
  if (last >= 0) FileClose(file);
  if (cancelled || failed)
    hits.assign(1, -1);
  else
    hits.insert(hits.begin(), static_cast<int32_t>(hits.size()));
  StructureList = Int32ListToVariant(hits);
}
