// The code tree in the records of a code file: the search inside one group of children, the
// insertion of a record, the statistics and the adding of one path.

#include <algorithm>
#include <array>
#include <cmath>

#include "analysis/spheres.h"
#include "analysis/spheresio.h"
#include "core/undef.h"

namespace {

constexpr uint16_t MaxGroupSize = 0xFFFF;  // NFirst and NumObsNext are Words

int32_t CodeAt(const TSpheresCodes& t, int32_t index) {
  return static_cast<int32_t>(LoadLe32(t.ItemPtr(static_cast<uint32_t>(index))));
}

int32_t AddrNextAt(const TSpheresCodes& t, uint32_t index) {
  return static_cast<int32_t>(LoadLe32(t.ItemPtr(index) + 4));
}

}  // namespace

int32_t TSpheresCodes::FindCodeInRange(int32_t& lo, int32_t& hi, int32_t Code, int& Status) const {
  const auto n = static_cast<int32_t>(MaxIndex());
  if (n == 0) {
    Status = 4;
    return -1;
  }
  // A group without records: its first record goes where the range starts.
  if (hi < lo) {
    lo = std::clamp(lo, 1, n + 1);
    hi = lo - 1;
    Status = 2;
    return -1;
  }
  lo = std::max(lo, 1);
  hi = std::min(hi, n);
  lo = std::min(lo, n);
  if (Code < CodeAt(*this, lo)) {
    Status = 2;
    return -1;
  }
  if (Code > CodeAt(*this, hi)) {
    Status = 3;
    return -1;
  }
  int32_t l = lo, h = hi;
  while (h - l > 4) {
    const int32_t m = l + (h - l) / 2;
    if (Code > CodeAt(*this, m))
      l = m;
    else
      h = m;
  }
  for (int32_t k = l; k <= h; ++k)
    if (CodeAt(*this, k) == Code) {
      lo = hi = k;
      Status = 0;
      return k;
    }
  Status = 1;
  for (int32_t k = l; k < h; ++k)
    if (CodeAt(*this, k) < Code && Code < CodeAt(*this, k + 1)) {
      lo = k;
      hi = k + 1;
      break;
    }
  return -1;
}

void TSpheresCodes::InsertCodeRecord(int32_t Place, bool FirstChild, const TCodeRecord& Rec) {
  const auto n = static_cast<int32_t>(MaxIndex());
  if (Place < 1 || Place > n + 1) return;
  std::vector<uint8_t> bytes(ItemSize());
  StoreLe32(bytes.data(), static_cast<uint32_t>(Rec.Code));
  StoreLe32(bytes.data() + 4, static_cast<uint32_t>(Rec.AddrNext));
  StoreLe16(bytes.data() + 8, Rec.NumObsNext);
  std::copy_n(Rec.Data, ItemSize() - CodeRecordBaseSize, bytes.data() + CodeRecordBaseSize);
  if (Place <= n) {
    const int32_t threshold = FirstChild ? Place + 1 : Place;
    for (uint32_t i = 1; i <= MaxIndex(); ++i) {
      const int32_t next = AddrNextAt(*this, i);
      if (next >= threshold) StoreLe32(ItemPtr(i) + 4, static_cast<uint32_t>(next) + 1);
    }
  }
  Insert(bytes.data(), static_cast<uint32_t>(Place), 1);
  FIsModified = true;
  FSound = -1;
}

void TSpheresCodes::AddObservation(TValueRecord& S, float Value) {
  if (IsUndefReal(Value)) return;
  if (S.Nobs <= 0) {
    S = {Value, 0.0f, Value, Value, 1};
    return;
  }
  // Every intermediate is a Single, as the stored statistics have always been computed.
  const auto m = static_cast<float>(S.Nobs);
  const float middle = (m * S.Middle + Value) / (m + 1.0f);
  const float spread = middle - Value;
  const float sum = (m - 1.0f) * (S.Disp * S.Disp) + spread * spread;
  S.Disp = std::sqrt(sum / m);
  if (Value < S.MinValue) S.MinValue = Value;
  if (Value > S.MaxValue) S.MaxValue = Value;
  // The mean of the values lies within their range; rounding in Single may step just outside it.
  S.Middle = std::clamp(middle, S.MinValue, S.MaxValue);
  S.Nobs += 1;
}

void TSpheresCodes::AnalizeCode(float Value, int PathLength, const int32_t* Path, TEditedMolecule& EM,
                                File* StructFile, const TListar& Spheres, int Centre) {
  const int length = std::min<int>(PathLength, FMaxFileSphere);
  if (length <= 0 || Path == nullptr) return;
  const int32_t valuesAt = ValuesOffset() - CodeRecordBaseSize;
  std::array<int32_t, MaxCodeSpheres> found{};
  int32_t lo = 1, hi = std::max<int32_t>(FNFirst, 1);
  for (int i = 0; i < length; ++i) {
    int status = 0;
    const int32_t r = FindCodeInRange(lo, hi, Path[i], status);
    if (status == 0) {
      TCodeRecord rec;
      GetRecord(static_cast<uint32_t>(r), rec);
      if (FHasValues) {
        TValueRecord v = LoadValueRecord(rec.Data + valuesAt);
        AddObservation(v, Value);
        StoreValueRecord(rec.Data + valuesAt, v);
      }
      found[static_cast<size_t>(i)] = r;
      SetRecord(static_cast<uint32_t>(r), rec);
      if (i == length - 1 || rec.AddrNext < 1) return;
      lo = rec.AddrNext;
      hi = static_cast<int32_t>(std::min<int64_t>(int64_t{rec.AddrNext} + rec.NumObsNext - 1, INT32_MAX));
      continue;
    }
    if (!FExpandEnabled) return;
    int32_t place = 1;
    bool firstChild = false;
    if (status == 1) place = hi;
    if (status == 2) {
      place = lo;
      firstChild = true;
    }
    if (status == 3) place = hi + 1;
    // The group grows; a group that holds as many records as its count can tell stays as it is.
    if (i == 0) {
      if (FNFirst == MaxGroupSize) return;
      ++FNFirst;
    } else {
      TCodeRecord parent;
      GetRecord(static_cast<uint32_t>(found[static_cast<size_t>(i - 1)]), parent);
      if (parent.NumObsNext == MaxGroupSize) return;
      ++parent.NumObsNext;
      SetRecord(static_cast<uint32_t>(found[static_cast<size_t>(i - 1)]), parent);
    }
    for (int j = i; j < length; ++j) {
      TCodeRecord rec;
      rec.Code = Path[j];
      rec.NumObsNext = j == length - 1 ? 0 : 1;
      if (FHasValues) {
        const TValueRecord v{Value, 0.0f, Value, Value, IsUndefReal(Value) ? 0 : 1};
        StoreValueRecord(rec.Data + valuesAt, v);
      }
      if (FHasStructure) {
        const int32_t address =
            StructFile ? WriteFragment(*StructFile, EM, Spheres, j + 1, Centre) : UndefInteger;
        StoreLe32(rec.Data, static_cast<uint32_t>(address));
      }
      rec.AddrNext = j == length - 1 ? -1 : static_cast<int32_t>(MaxIndex()) + 2;
      InsertCodeRecord(j == i ? place : static_cast<int32_t>(MaxIndex()) + 1, j == i && firstChild, rec);
    }
    return;
  }
}
