// The index pass of a search: which records a search reads at all, decided from the index alone.
// A bit cleared here hides the record from the search, so every test keeps a record that can match.
#include <bit>
#include <cmath>
#include <cstring>

#include "core/undef.h"
#include "engine/enginestrings.h"
#include "engine/indexmanager.h"
#include "engine/indexorders.h"
#include "engine/indexquery.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "recordsets/sort/keyorders.h"

namespace {

const TStructureIndexRecord& RecordAt(const TIndexDescriptor& D, int32_t R) {
  return *reinterpret_cast<const TStructureIndexRecord*>(D.Structures->ItemPtr(static_cast<uint32_t>(R)));
}

int BitCount(const uint32_t (&Screens)[5]) {
  int n = 0;
  for (uint32_t w : Screens) n += std::popcount(w);
  return n;
}

// The molecular-weight range test, chosen once from the bounds (undefined bounds open a side).
struct TWeightRange {
  enum { None, Undefined, AtLeast, AtMost, Inside, Outside, Equal } Kind = None;
  float From, To;
  TWeightRange(float AFrom, float ATo) : From(AFrom), To(ATo) {
    if (std::isnan(AFrom) || std::isnan(ATo)) return;
    const bool fromU = AFrom == UndefReal, toU = ATo == UndefReal;
    if (fromU && toU)
      Kind = Undefined;
    else if (toU)
      Kind = AtLeast;
    else if (fromU)
      Kind = AtMost;
    else if (AFrom < ATo)
      Kind = Inside;
    else if (AFrom > ATo)
      Kind = Outside;
    else
      Kind = Equal;
  }
  bool Matches(float W) const {
    switch (Kind) {
      case Undefined:
        return W == UndefReal;
      case AtLeast:
        return W >= From;
      case AtMost:
        return W <= To;
      case Inside:
        return From <= W && W <= To;
      case Outside:
        return W > From || W < To;
      case Equal:
        return W == From;
      case None:
        break;
    }
    return false;
  }
};

// Whether stored text T matches the query words in substring mode.
bool SubstringMatch(std::string_view T, const TIndexQuery& Q) {
  if (Q.Strings.empty() && T.empty()) return true;
  for (const AnsiString& w : Q.Strings) {
    const bool hit = T.find(w) != std::string_view::npos;
    if (Q.RowAndSearch && !hit) return false;
    if (!Q.RowAndSearch && hit) return true;
  }
  return Q.RowAndSearch;
}

}  // namespace

void TIndexManager::Search(const TIndexQuery& SearchObject, std::vector<bool>& IndexList, int32_t SearchType,
                           int32_t SearchFieldNo, float AFrom, float ATo) {
  SynchronizeIfNeeded();
  const TIndexDescriptor* found = nullptr;
  for (const TIndexDescriptor& d : FData)
    if (d.FieldNo == SearchFieldNo || (d.FieldNo == 0 && SearchFieldNo == 2)) {
      found = &d;
      break;
    }
  if (found == nullptr) throw Exception(Format(GetResString(sNotIndexField), SearchFieldNo));
  const TIndexDescriptor& d = *found;
  const int32_t* order = d.Order->List();
  const int32_t n = d.Order->Count();
  IndexList.assign(static_cast<size_t>(n), false);
  // Records past the order (none after the synchronization) get no bit.
  const int32_t records = std::min(n, d.StoreSize());
  const TIndexQuery& q = SearchObject;

  if (SearchType == 2 && d.Structures && q.Kind == TIndexQueryKind::Substructure) {
    for (int32_t r = 1; r <= records; ++r) {
      const TStructureIndexRecord& s = RecordAt(d, r);
      bool keep = true;
      for (int k = 0; k < 5; ++k) keep = keep && (q.Screens[k] & s.Screens[k]) == q.Screens[k];
      IndexList[static_cast<size_t>(r - 1)] = keep;
    }
  } else if (SearchType == 3 && d.Structures && q.Kind == TIndexQueryKind::SimilarStructure) {
    const float lo = AFrom / 100.0f, hi = ATo / 100.0f;
    const int a = BitCount(q.Screens);
    if (a <= 0) return;
    for (int32_t r = 1; r <= records; ++r) {
      const TStructureIndexRecord& s = RecordAt(d, r);
      int b = 0, c = 0;
      for (int k = 0; k < 5; ++k) {
        b += std::popcount(s.Screens[k]);
        c += std::popcount(s.Screens[k] & q.Screens[k]);
      }
      if (b == 0) continue;
      const auto sim = static_cast<float>(c / std::sqrt(static_cast<double>(a) * b));
      IndexList[static_cast<size_t>(r - 1)] = lo <= sim && sim <= hi;
    }
  } else if (SearchFieldNo == 2 && d.Structures) {
    const TWeightRange range(AFrom, ATo);
    for (int32_t r = 1; r <= records; ++r)
      IndexList[static_cast<size_t>(r - 1)] = range.Matches(RecordAt(d, r).MolWeight);
  } else if (SearchType == 1 && d.Texts && q.Kind == TIndexQueryKind::String && !q.ExactStringInQuery) {
    for (int32_t r = 1; r <= records; ++r)
      if (SubstringMatch(d.Texts->View(r - 1), q)) IndexList[static_cast<size_t>(r - 1)] = true;
  } else if (SearchType == 1) {
    auto mark = [&](const auto& test) {
      int32_t first = -1, last = -1;
      IndexRunLookup(n, test, first, last);
      for (int32_t p = first; p >= 0 && p <= last; ++p) IndexList[static_cast<size_t>(order[p] - 1)] = true;
    };
    if (d.Structures && q.Kind == TIndexQueryKind::ExactStructure) {
      char key[sizeof(TStructureIndexRecord::InChIKey)] = {};
      std::memcpy(key, q.InChIKey.data(), std::min(q.InChIKey.size(), sizeof key));
      mark([&](int32_t p) { return CompareStructureKeys14(RecordAt(d, order[p]).InChIKey, key); });
    } else if (d.Integers && q.Kind == TIndexQueryKind::Number) {
      const int32_t* values = d.Integers->List();
      mark([&](int32_t p) {
        const int32_t v = values[order[p] - 1];
        return v < q.MinValueInteger ? -1 : (v > q.MaxValueInteger ? 1 : 0);
      });
    } else if (d.Texts && q.Kind == TIndexQueryKind::String) {
      for (const AnsiString& text : q.Strings)
        mark([&](int32_t p) { return CompareTextKeys(d.Texts->View(order[p] - 1), text); });
    }
  }
}
