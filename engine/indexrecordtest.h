#pragma once
// The index pass of one query as a test of single records, for the passes that judge a record by its
// own stored values alone (the screens, the similarity prefilter, the weight range, a substring of an
// indexed text): the search threads ask it for the records they reach, so that no thread has to mark
// every record first. It reads the index's stores in place: the index must not change while it is
// used (a running search blocks every edit of its database).

#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "core/undef.h"
#include "engine/ansistringlist.h"
#include "engine/indexmanager.h"
#include "engine/indexquery.h"

// Whether stored text T matches the query words in substring mode.
inline bool IndexSubstringMatch(std::string_view T, const TIndexQuery& Q) {
  if (Q.Strings.empty() && T.empty()) return true;
  for (const AnsiString& w : Q.Strings) {
    const bool hit = T.find(w) != std::string_view::npos;
    if (Q.RowAndSearch && !hit) return false;
    if (!Q.RowAndSearch && hit) return true;
  }
  return Q.RowAndSearch;
}

// The molecular-weight range test, chosen once from the bounds (undefined bounds open a side).
struct TWeightRange {
  enum { None, Undefined, AtLeast, AtMost, Inside, Outside, Equal } Kind = None;
  float From, To;
  TWeightRange(float AFrom, float ATo);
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

class TIndexRecordTest {
 public:
  enum class TKind { Nothing, Screens, Similarity, Weight, Substring };
  // Made by TIndexManager::RecordTest. Records: the records the pass covers; Stored: those of them
  // whose values the store holds (the others never pass).
  TIndexRecordTest(TKind Kind, const TIndexQuery& Query, int32_t Records, int32_t Stored,
                   const TStructureIndexRecord* Structures, const TANSIStringList* Texts, float From,
                   float To);

  // Records 1..Count() have a bit in the pass; a record past them is not known to the index.
  int32_t Count() const { return FRecords; }
  // Whether record R (1..Count()) may satisfy the query.
  bool Passes(int32_t R) const {
    if (R > FStored) return false;
    switch (FKind) {
      case TKind::Screens: {
        const uint32_t* s = FStructures[R - 1].Screens;
        bool keep = true;
        for (int k = 0; k < 5; ++k) keep = keep && (FScreens[k] & s[k]) == FScreens[k];
        return keep;
      }
      case TKind::Similarity: {
        const uint32_t* s = FStructures[R - 1].Screens;
        int b = 0, c = 0;
        for (int k = 0; k < 5; ++k) {
          b += std::popcount(s[k]);
          c += std::popcount(s[k] & FScreens[k]);
        }
        if (b == 0) return false;
        const auto sim = static_cast<float>(c / std::sqrt(static_cast<double>(FQueryBits) * b));
        return FLow <= sim && sim <= FHigh;
      }
      case TKind::Weight:
        return FWeights.Matches(FStructures[R - 1].MolWeight);
      case TKind::Substring:
        return IndexSubstringMatch(FTexts->View(R - 1), FQuery);
      case TKind::Nothing:
        break;
    }
    return false;
  }

 private:
  TKind FKind;
  TIndexQuery FQuery;
  int32_t FRecords, FStored;
  const TStructureIndexRecord* FStructures;
  const TANSIStringList* FTexts;
  uint32_t FScreens[5];
  int FQueryBits = 0;
  float FLow = 0, FHigh = 0;
  TWeightRange FWeights;
};
