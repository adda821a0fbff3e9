#pragma once
// Work arrays that search, layout and drawing code create on demand: the bonds at each atom, ring
// centres of bonds, the query x structure match matrix and the triple word lists of query
// preparation.

#include <cstdint>

#include "core/virtarray.h"

struct TSingleBondConnection {
  uint16_t NB;      // attached bonds
  uint16_t BN[20];  // BN[k-1]: the k-th bond number
};
static_assert(sizeof(TSingleBondConnection) == 42);

struct TSingleCenter {
  float CenterX, CenterY;  // centre of the smallest ring through a bond
  uint8_t CSize;           // that ring's size
};
static_assert(sizeof(TSingleCenter) == 12);

struct TSingleScalar {
  uint16_t NB;
  uint16_t Ref[50], Rel[50], Scalar[50];
};
static_assert(sizeof(TSingleScalar) == 302);

class TBondConnection : public TVirtArray {
  ZARN_VIRTARRAY_CLASS(TBondConnection)
  explicit TBondConnection(uint32_t ItemCount = 0, uint32_t Dummy = 0);

  TSingleBondConnection Data(uint32_t i) const { return At(i); }
  void SetData(uint32_t i, const TSingleBondConnection& v) { At(i) = v; }
  uint16_t NB(uint32_t i) const { return At(i).NB; }
  void SetNB(uint32_t i, uint16_t v) {
    if (v <= 20) At(i).NB = v;
  }
  uint16_t BN(uint32_t i, int k) const { return k >= 1 && k <= 20 ? At(i).BN[k - 1] : 0; }
  void SetBN(uint32_t i, int k, uint16_t v) {
    if (k >= 1 && k <= 20 && v != 0) At(i).BN[k - 1] = v;
  }

 private:
  TSingleBondConnection& At(uint32_t i) { return *reinterpret_cast<TSingleBondConnection*>(ItemPtr(i)); }
  const TSingleBondConnection& At(uint32_t i) const {
    return *reinterpret_cast<const TSingleBondConnection*>(ItemPtr(i));
  }
};

class TCenter : public TVirtArray {
  ZARN_VIRTARRAY_CLASS(TCenter)
  explicit TCenter(uint32_t ItemCount = 0, uint32_t Dummy = 0);

  TSingleCenter Data(uint32_t i) const { return At(i); }
  void SetData(uint32_t i, const TSingleCenter& v) { At(i) = v; }
  float CenterX(uint32_t i) const { return At(i).CenterX; }
  void SetCenterX(uint32_t i, float v) { At(i).CenterX = v; }
  float CenterY(uint32_t i) const { return At(i).CenterY; }
  void SetCenterY(uint32_t i, float v) { At(i).CenterY = v; }
  uint8_t CSize(uint32_t i) const { return At(i).CSize; }
  void SetCSize(uint32_t i, uint8_t v) { At(i).CSize = v; }

 private:
  TSingleCenter& At(uint32_t i) { return *reinterpret_cast<TSingleCenter*>(ItemPtr(i)); }
  const TSingleCenter& At(uint32_t i) const { return *reinterpret_cast<const TSingleCenter*>(ItemPtr(i)); }
};

// One byte a cell, row-major: cell (i, j) is byte (i - 1) * Index2Max + j of the 1-based storage.
class TEqualMatrix : public TVirtArray {
  ZARN_VIRTARRAY_CLASS(TEqualMatrix)
  TEqualMatrix(int ItemCount1, int ItemCount2);

  // Grows the storage when needed (never shrinks), sets the dimensions and clears every cell.
  void ChangeIndexes(int Index1, int Index2);
  bool Data(int i, int j) const { return *Cell(i, j) != 0; }
  void SetData(int i, int j, bool v) { *Cell(i, j) = v ? 1 : 0; }
  int Index1Max() const { return FIndex1Max; }
  int Index2Max() const { return FIndex2Max; }

 private:
  uint8_t* Cell(int i, int j) const {
    return static_cast<uint8_t*>(ItemPtr(static_cast<uint32_t>((i - 1) * FIndex2Max + j)));
  }
  int FIndex1Max;
  int FIndex2Max;
};

class TScalar : public TVirtArray {
  ZARN_VIRTARRAY_CLASS(TScalar)
  explicit TScalar(uint32_t ItemCount = 0, uint32_t Dummy = 0);

  TSingleScalar Data(uint32_t i) const { return At(i); }
  void SetData(uint32_t i, const TSingleScalar& v) { At(i) = v; }
  uint16_t NB(uint32_t i) const { return At(i).NB; }
  void SetNB(uint32_t i, uint16_t v) { At(i).NB = v; }
  uint16_t Ref(uint32_t i, int k) const { return Valid(k) ? At(i).Ref[k - 1] : 0; }
  void SetRef(uint32_t i, int k, uint16_t v) {
    if (Valid(k)) At(i).Ref[k - 1] = v;
  }
  uint16_t Rel(uint32_t i, int k) const { return Valid(k) ? At(i).Rel[k - 1] : 0; }
  void SetRel(uint32_t i, int k, uint16_t v) {
    if (Valid(k)) At(i).Rel[k - 1] = v;
  }
  uint16_t Scalar(uint32_t i, int k) const { return Valid(k) ? At(i).Scalar[k - 1] : 0; }
  void SetScalar(uint32_t i, int k, uint16_t v) {
    if (Valid(k)) At(i).Scalar[k - 1] = v;
  }

 private:
  static bool Valid(int k) { return k >= 1 && k <= 50; }
  TSingleScalar& At(uint32_t i) { return *reinterpret_cast<TSingleScalar*>(ItemPtr(i)); }
  const TSingleScalar& At(uint32_t i) const { return *reinterpret_cast<const TSingleScalar*>(ItemPtr(i)); }
};

// Length of the temporary per-atom and per-bond work lists of layout, search and drawing code.
constexpr int WorkListSize = 2000;

class TListar;
// Whether L1[1..N] are all 1 and, when M > 0, L2[1..M] too; false when N is 0.
bool AllItemsMatched(const TListar& L1, const TListar& L2, uint16_t N, uint16_t M);
