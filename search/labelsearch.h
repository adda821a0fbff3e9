#pragma once
// The label search: a query structure with labelled atoms, matched against each record's main
// structure so that the labelled atoms fall on the atoms to which a row of an atom-assigned field
// belongs. A hit reports the matched atom, the data row and the row's value.

#include <cstdint>
#include <memory>

#include "core/undef.h"
#include "platform/rtl/types.h"
#include "search/searchobject.h"

class TListar;
class TPropertyMolecule;
class TSimpleMolecule;
class TSingleEntry;

class TLabelSearch : public TSearchObject {
 public:
  explicit TLabelSearch(const TSingleBase* SB);
  ~TLabelSearch() override;

  // Prepares QMol with the labelled atoms AtomList (copied) and the matching options: charges,
  // isotopes, semipolar bonds as double bonds, the topological distances between labelled atoms
  // kept, and StereoCode 0 exact, 1 ignored, 2 replaced. 0 when ready, else the preparation's
  // negative status (-1 also when the query molecule cannot be made).
  int32_t SetQuery(const TSimpleMolecule* QMol, bool IsCharge, bool IsIsotope, bool IsSemipolar,
                   bool IsConserveDistance, int32_t StereoCode, const TListar* AtomList);
  // RFactor: the undefined real. The record's main structure is changed in place by the match.
  bool ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) override;

  // The last test's result: the matched atom (one label only), the data row (0 when the hit has
  // none) and that row's first cell as a number and as text.
  int32_t AtomNumber() const { return FAtomNumber; }
  int32_t RowNumber() const { return FRowNumber; }
  float RealValue() const { return FRealValue; }
  const AnsiString& StringValue() const { return FStringValue; }
  TPropertyMolecule* PropertyMolecule() const { return FPropertyMolecule.get(); }

 private:
  const TSingleEntry* AssignmentSource(const TFullEntryContent& Data, int32_t AFieldNumber) const;
  bool Search(TFullEntryContent& Data, const TSingleEntry& Source);

  std::unique_ptr<TPropertyMolecule> FPropertyMolecule;
  std::unique_ptr<TListar> FAtomList;
  int32_t FAtomNumber = 0;
  int32_t FRowNumber = 0;
  float FRealValue = UndefReal;
  AnsiString FStringValue;
};
