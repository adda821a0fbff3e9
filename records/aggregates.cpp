// The aggregates that calculated fields take of a one-column number array. The sums are held in
// single precision, as stored values always were.

#include <algorithm>

#include "core/undef.h"
#include "records/rowcells.h"
#include "records/singleentry.h"

float TSingleEntry::CalculateCommand(int32_t CommandID) const {
  const bool number = FFieldType == ftv::Real || FFieldType == ftv::RealUnits || FFieldType == ftv::Integer;
  if (!number || FArraySize != 1 || !FRows || FRows->MaxIndex() < FNRow) return UndefReal;
  if (CommandID == acDisp && FNRow < 2) return UndefReal;
  if ((CommandID == acAve || CommandID == acMin || CommandID == acMax) && FNRow < 1) return UndefReal;
  if (CommandID == acCount) return static_cast<float>(FNRow);
  if (CommandID == acSum && FNRow == 0) return 0;

  std::vector<float> values;
  values.reserve(FNRow);
  for (uint32_t r = 1; r <= FNRow; ++r) {  // a column's value is its start
    const float v = FFieldType == ftv::Integer ? IntToRealUndef(RowCell<int32_t>(*FRows, r, 0))
                                               : RowCell<float>(*FRows, r, 0);
    if (v != UndefReal) values.push_back(v);
  }
  if (values.empty()) return UndefReal;
  const auto n = static_cast<float>(values.size());
  float sum = 0;
  for (const float v : values) sum += v;
  switch (CommandID) {
    case acSum:
      return sum;
    case acAve:
      return sum / n;
    case acMin:
      return std::min(1e30f, *std::min_element(values.begin(), values.end()));
    case acMax:
      return std::max(-1e30f, *std::max_element(values.begin(), values.end()));
    case acDisp: {
      if (values.size() == 1) return 0;
      const float mean = sum / n;
      float squares = 0;
      for (const float v : values) squares += (v - mean) * (v - mean);
      return squares / (n - 1);
    }
    default:
      return UndefReal;
  }
}
