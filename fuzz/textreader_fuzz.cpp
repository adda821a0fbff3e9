// Values read from text: the first byte picks the field's type and shape, the rest is the text,
// parsed by TextReader into a text array and read by ContentFromText into a value of that field.

#include <iterator>
#include <string>

#include "fuzz/fuzztarget.h"
#include "records/singleentry.h"

namespace {

struct TShape {
  int32_t type;
  int columns;
  bool range;
  bool atoms;
};

constexpr TShape kShapes[] = {
    {ftv::Real, 0, true, false},          {ftv::Real, 3, true, true},
    {ftv::Integer, 2, false, true},       {ftv::RealUnits, 2, false, false},
    {ftv::ANSIString, 0, true, true},     {ftv::ANSIString, 2, true, true},
    {ftv::List, 2, false, false},         {ftv::Text, 0, false, false},
    {ftv::Boolean, 2, false, true},       {ftv::Date, 0, false, false},
    {ftv::Date, 2, true, false},          {ftv::Reaction, 0, false, false},
    {ftv::DatabaseLink, 1, false, false}, {ftv::WWWLink, 0, false, false},
    {ftv::FileLink, 1, false, true},      {ftv::Structure, 0, false, false},
    {ftv::PackedArray, 0, false, false},
};

}  // namespace

ZARN_FUZZ_TARGET(textreader) {
  InitFuzzing();
  if (size == 0) return 0;
  const TShape& shape = kShapes[data[0] % std::size(kShapes)];
  // The text is handed over without a terminator: the readers must stop at its end.
  const char* text = reinterpret_cast<const char*>(data) + 1;
  TSingleEntry parsed(nullptr, ftv::ANSIString, 9, true, true, nullptr);
  parsed.TextReader(text, size - 1);
  TSingleEntry entry(nullptr, shape.type, shape.columns, shape.range, shape.atoms, nullptr);
  if (shape.type == ftv::PackedArray) {
    entry.TextToDigit(std::string(text, size - 1).c_str());
  } else {
    entry.ContentFromText(text, size - 1);
  }
  entry.AsText();
  return 0;
}
