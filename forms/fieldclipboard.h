#pragma once
// Byte layouts of the field-data clipboard formats: the array block (column count, range and atom
// flags, then the value's stream form), the selected-reals block and the custom-data block. All
// integers are little-endian. A pasted block is outside input: every reader checks its length
// before it takes anything from it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TListar;
class TSingleEntry;

// The names of the nine formats, registered at start-up.
inline constexpr const char* kBooleanArrayFormat = "BOOLEAN_ARRAY";
inline constexpr const char* kRealArrayFormat = "REAL_ARRAY";
inline constexpr const char* kEnumeratedArrayFormat = "ENUMERATED_ARRAY";
inline constexpr const char* kIntegerArrayFormat = "INTEGER_ARRAY";
inline constexpr const char* kAnsiStringArrayFormat = "ANSIString_ARRAY";
inline constexpr const char* kListArrayFormat = "LIST_ARRAY";
inline constexpr const char* kCustomDataFormat = "CUSTOM_DATA";
inline constexpr const char* kDateArrayFormat = "DATE_ARRAY";
inline constexpr const char* kRealSelectedArrayFormat = "REAL_SELECTED_ARRAY";

// The message of a refused array paste.
inline constexpr const char* kDifferentArraysMessage = "Can not paste - different kinds of arrays";

// The array format name of a field type; nullptr for a type that has none (its copy is text only).
const char* ArrayFormatName(int32_t fieldType);

// The header of an array block and the value's stream bytes after it.
struct TArrayBlock {
  uint16_t ColumnCount = 0;
  bool IsRange = false;
  bool IsAtomAssigned = false;
  std::string Stream;
};

std::string EncodeArrayBlock(const TArrayBlock& block);
// The block when it is at least four bytes long and its flag bytes are 0 or 1; else nothing.
std::optional<TArrayBlock> DecodeArrayBlock(const std::string& bytes);
// Whether a decoded block fits the reading grid: the same column count and both flags equal.
bool ArrayBlockFits(const TArrayBlock& block, uint16_t columnCount, bool isRange, bool isAtomAssigned);
// The array block of a value shown by a grid of columnCount data columns: the header and exactly
// the value's stream form.
std::string ArrayBlockOf(TSingleEntry& value, uint16_t columnCount);
// Reads a pasted array block into value, a new empty value of the reading field. False, value not
// to be used, when the block does not fit the grid (column count, range or atom flag) or its
// stream does not read back whole.
bool ReadArrayBlock(const std::string& bytes, uint16_t columnCount, TSingleEntry& value);

// Selected reals: single-precision numbers back to back, no header; trailing bytes short of a
// whole number are ignored.
std::string EncodeSelectedReals(const std::vector<float>& values);
std::vector<float> DecodeSelectedReals(const std::string& bytes);

// Custom data of a plug-in field: the 16 identifier bytes of its field type, the Int32 length L
// and L data bytes.
struct TCustomDataBlock {
  std::array<uint8_t, 16> TypeID{};
  std::string Data;
};

std::string EncodeCustomData(const TCustomDataBlock& block);
// Nothing for a block shorter than its header, with a negative length or a length beyond its end.
std::optional<TCustomDataBlock> DecodeCustomData(const std::string& bytes);

// Corrects one row's atom list after renumbering: NewEnumerator maps each old atom number
// (1-based) to its new one, 0 for a deleted atom. Entries that are 0, beyond the map or map to 0
// are dropped; true when one was dropped.
bool CorrectAtomList(TListar& atoms, const TListar& newEnumerator);

// The "Copy table" text: the cells of each row separated by tabs, every row ended by CR LF.
std::string TableText(const std::vector<std::vector<std::string>>& rows);
