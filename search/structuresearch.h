#pragma once
// The three structure searches: the same compound (exact structure, through the structure key), a
// substructure, and a similarity score over the structure codes.

#include <cstdint>
#include <memory>
#include <vector>

#include "search/searchobject.h"

class TEditedMolecule;
class TSimpleMolecule;

// The same compound as the query, compared by structure key on the value's structure (field 0 is
// the record's main structure; a structure array is compared row by row until the first hit).
class TExactStructureSearch : public TSearchObject {
 public:
  explicit TExactStructureSearch(const TSingleBase* SB);
  ~TExactStructureSearch() override;

  // ATautomerKind: 0 every structure with the query's skeleton key, 1 only those made of the
  // query's fragments unchanged, 2 only the others (tautomers). ASaltPartKind 1: the query may be
  // one component of a mixture. AStereoKind: -1 stereo not compared, 0..7 option bits (1 relative
  // configuration, 2 atoms, 4 bonds), 8 identical descriptors; the stereo part of the key must be
  // equal, and with kind 3 (relative configuration of atoms) the mirror image's does too. Always
  // true.
  bool SetQuery(const TSimpleMolecule* QMol, int32_t ATautomerKind, int32_t ASaltPartKind,
                int32_t AStereoKind);
  // RFactor: the undefined real.
  bool ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) override;
  // The query's key.
  void FillIndexQuery(TIndexQuery& Query) const override;

  const AnsiString& inChIKey() const { return fInChIKey; }
  // The key of the query with its wedges exchanged; empty without wedges or stereo.
  const AnsiString& inChIInvert() const { return fInChIInvert; }
  int32_t TautomerKind() const { return FTautomerKind; }
  int32_t SaltPartKind() const { return FSaltPartKind; }
  int32_t StereoKind() const { return FStereoKind; }

 private:
  bool Matches(const TSimpleMolecule& K);
  bool StereoMatches(const TSimpleMolecule& K) const;

  AnsiString fInChIKey, fInChIInvert;
  std::vector<std::unique_ptr<TEditedMolecule>> FEditedList;  // one prepared query a fragment
  std::unique_ptr<TSimpleMolecule> FMolStore;
  int32_t FTautomerKind = 0, FSaltPartKind = 0, FStereoKind = -1;
};

// The query as a substructure of the value's structure, or of any structure of a structure array.
class TSubstructureSearch : public TSearchObject {
 public:
  explicit TSubstructureSearch(const TSingleBase* SB);
  ~TSubstructureSearch() override;

  // Prepares QMol (whose screens and codes are computed on the way) with the matching options:
  // charges, isotopes, semipolar bonds as double bonds, and StereoCode 0 exact, 1 ignored, 2
  // replaced (another code keeps the default). 0 when ready, a query of atoms without bonds
  // included; else the preparation's negative status.
  int32_t SetQuery(TSimpleMolecule* QMol, bool IsCharge, bool IsIsotope, bool IsSemipolar,
                   int32_t StereoCode);
  // RFactor: the undefined real. The matched structure is prepared for matching in place.
  bool ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) override;
  // The prepared query's screens.
  void FillIndexQuery(TIndexQuery& Query) const override;
  // The matcher connects the structure itself and asks nothing of its formula.
  bool NeedsStructureConnections() const override { return false; }

  TEditedMolecule* Molecule() const { return FEditedMolecule.get(); }

 private:
  std::unique_ptr<TEditedMolecule> FEditedMolecule;
};

// A similarity score of 0..100 from the structure codes shared with the query, inside a window.
class TSimilarStructureSearch : public TSearchObject {
 public:
  explicit TSimilarStructureSearch(const TSingleBase* SB);
  ~TSimilarStructureSearch() override;

  // The window of accepted scores and the coefficient (Tanimoto, else cosine); computes QMol's
  // connections and codes. Always 0.
  int32_t SetQuery(TSimpleMolecule* QMol, float AMinSimilarity, float AMaxSimilarity, bool AIsTanimoto);
  // RFactor: the score, or 100 minus the score when the window's middle is 50 or more, so that the
  // records nearest the window's far end sort first.
  bool ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) override;
  // The query's screens.
  void FillIndexQuery(TIndexQuery& Query) const override;

  float MinSimilarity() const { return FMinSimilarity; }
  float MaxSimilarity() const { return FMaxSimilarity; }
  // The query's code weight, as the last comparison counted it.
  int32_t QueryWeight() const { return FXII; }

 private:
  // 50 log10(raw + 1) with raw 99 times the coefficient; the undefined real when it cannot be had.
  float Score(const TSimpleMolecule& S);

  float FMinSimilarity = 0, FMaxSimilarity = 100;
  std::unique_ptr<TEditedMolecule> FEMol;  // holds the query's codes; kept over SetQuery calls
  bool FisTanimoto = false;
  int32_t FXII = 0;
};
