#pragma once
// Numbers of main-table records read straight from their stored bytes: the values before and
// between them are passed over by their stored lengths instead of being decoded, so that a bulk
// read of a few number fields does not build every record's molecule and texts only to drop
// them. A record whose bytes do not read exactly as the layout says (a value of an older stream
// form, a damaged record) is left to the whole decoding, which answers for it as before.

#include <cstddef>
#include <cstdint>
#include <vector>

class TFullEntryContent;
class TSingleBase;

// A number field's value as a Single, the undefined real for an undefined value: R for the real
// types, L for an integer, B for a Boolean, D for a date.
float NumberAsSingle(int32_t FieldType, float R, int32_t L, bool B, double D);

class TStoredNumbers {
 public:
  // Fields: the number fields taken, in that order; Layout: a record buffer of the database.
  TStoredNumbers(const TFullEntryContent& Layout, const std::vector<const TSingleBase*>& Fields);
  // Every main-table value of the layout has a length this reader can pass over; Read fails
  // otherwise.
  bool Usable() const { return FUsable; }
  // Values[j] of field j for the stored record (its length word first, Size bytes in all), as the
  // record decoded whole gives them; false when the bytes do not read exactly.
  bool Read(const uint8_t* Record, int32_t Size, float* Values) const;

 private:
  struct TPart {
    int32_t Type = 0;
    bool Range = false, Protected = false, Str8 = false, ForExternal = false;
    std::vector<size_t> Taken;  // the positions in Values this value fills
  };
  std::vector<TPart> FParts;
  size_t FWidth = 0;
  bool FUsable = true;
};
