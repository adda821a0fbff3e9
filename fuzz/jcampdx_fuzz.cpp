// JCAMP-DX spectrum files read into field values: the first byte picks the value's shape and the
// format (infrared or mass labels), the rest is the file.

#include <iterator>

#include "fuzz/fuzztarget.h"
#include "platform/rtl/pascalfile.h"
#include "records/jcampfiles.h"
#include "records/singleentry.h"

namespace {

struct TShape {
  int32_t type;
  int columns;
  bool range;
  bool atoms;
};

constexpr TShape kShapes[] = {
    {ftv::Real, 2, false, false},        {ftv::RealUnits, 2, false, false}, {ftv::Integer, 2, false, false},
    {ftv::PackedArray, 0, false, false}, {ftv::Real, 2, true, false},       {ftv::Integer, 2, false, true},
};

}  // namespace

ZARN_FUZZ_TARGET(jcampdx) {
  InitFuzzing();
  if (size == 0) return 0;
  const TShape& shape = kShapes[(data[0] & 0x7F) % std::size(kShapes)];
  const bool mass = (data[0] & 0x80) != 0;
  AnsiString text(reinterpret_cast<const char*>(data) + 1, size - 1);
  TSingleEntry entry(nullptr, shape.type, shape.columns, shape.range, shape.atoms, nullptr);
  {
    TIOCheckScope checks(false);
    TextFile f;
    AssignText(f, &text);
    Reset(f);
    ReadJcampSpectrumFile(f, entry, mass);
    CloseFile(f);
    IOResult();
  }
  // What was read is written again, as the format list would save it.
  AnsiString written;
  TIOCheckScope checks(false);
  TextFile out;
  AssignText(out, &written);
  Rewrite(out);
  if (mass) {
    WriteJcampMassSpectrum(out, entry);
  } else {
    WriteJcampIRSpectrum(out, entry);
  }
  CloseFile(out);
  IOResult();
  return 0;
}
