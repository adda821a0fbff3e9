/*
 * Converts a tagged value between numbers, text, dates, interfaces and arrays, and raises
 * EVariantError where the value does not fit or the types do not match. FType decides which field
 * counts: FInt for whole numbers, booleans and currency, FReal for reals and dates, and FString,
 * FWide, FObject or FArray for the rest. VarAsType picks the As... method for the wanted type, and
 * several of those build on AsString, AsDouble or IntegerInRange. The array functions reach the
 * private storage through TVarArrayAccess, and a lock count keeps that storage from being resized
 * while a caller holds a pointer to it.
 */
#include "platform/rtl/variant.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/rtl/ansi.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variantbytes.h"

namespace {

// The bounds of an array's dimensions, those of up to two dimensions held in place: a client making
// an array for every call of a member costs one allocation less.
class TBounds {
 public:
  // FCount alone decides which store is in use, so FMore is emptied first and entries of FFew past
  // the count are simply ignored. Three bounds go to FMore, two to FFew.
  void assign(const TVarArrayBound* First, const TVarArrayBound* Last) {
    FCount = static_cast<std::size_t>(Last - First);
    FMore.clear();
    if (FCount > FFew.size())
      FMore.assign(First, Last);
    else
      std::copy(First, Last, FFew.begin());
  }
  std::size_t size() const { return FCount; }
  // Worked out at each call instead of kept as a pointer: a stored pointer into FFew would still
  // point at the source after the object is copied.
  TVarArrayBound* begin() { return FCount > FFew.size() ? FMore.data() : FFew.data(); }
  const TVarArrayBound* begin() const { return FCount > FFew.size() ? FMore.data() : FFew.data(); }
  TVarArrayBound& operator[](std::size_t i) { return begin()[i]; }
  const TVarArrayBound& operator[](std::size_t i) const { return begin()[i]; }
  TVarArrayBound& front() { return begin()[0]; }
  // Needs at least one dimension; TVarArrayAccess::Create refuses an array without any.
  TVarArrayBound& back() { return begin()[FCount - 1]; }

 private:
  std::array<TVarArrayBound, 2> FFew{};
  std::vector<TVarArrayBound> FMore;
  std::size_t FCount = 0;
};

}  // namespace

// The storage behind an array variant. ElementType selects Bytes or Items and the other vector
// stays empty. The vector in use holds as many elements as the product of all ElementCounts, so
// code that changes a bound must resize the vector with it.
struct Variant::TArray {
  TVarType ElementType;
  TBounds Bounds;
  std::vector<std::uint8_t> Bytes;  // varByte
  std::vector<Variant> Items;       // varVariant
  // Number of VarArrayLock calls not yet undone; above zero, the storage must not be reallocated.
  int LockCount = 0;

  std::size_t Count() const { return ElementType == varByte ? Bytes.size() : Items.size(); }
};

// Defined where TArray is complete, because delete must run the destructors of its vectors.
void Variant::TArrayDeleter::operator()(TArray* array) const {
  delete array;
}

namespace {

[[noreturn]] void Raise(const char* text) {
  throw EVariantError(text);
}

// Rounds half to even, as automation converts reals to integers.
double RoundEven(double v) {
  // nearbyint follows the current rounding mode, which is to nearest even by default: 2.5 gives 2
  // and 3.5 gives 4.
  return std::nearbyint(v);
}

// Currency as text: exact, without trailing zeros in the fraction.
AnsiString CurrencyText(std::int64_t scaled) {
  // The sign is split off and the magnitude taken in unsigned arithmetic, as negating the lowest
  // 64-bit value would overflow. The sign is also written separately because the whole part may be
  // zero: -5000 gives "-0" and then the fraction 5.
  const bool negative = scaled < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
  AnsiString text = (negative ? "-" : "") + std::to_string(magnitude / 10000);
  std::uint64_t fraction = magnitude % 10000;
  if (fraction == 0) return text;
  // Counts the fraction digits left once trailing zeros are dropped; the zeros in front are put
  // back below. For 10050 the fraction 50 becomes 5 with digits at 3, so two zeros are added and
  // the text reads 1, separator, 005. The loop ends because fraction is not zero here.
  int digits = 4;
  while (fraction % 10 == 0) fraction /= 10, --digits;
  AnsiString part = std::to_string(fraction);
  return text + FormatSettings.DecimalSeparator +
         AnsiString(static_cast<std::size_t>(digits) - part.size(), '0') + part;
}

// Reads the words first and then a number, where anything but zero is true: "0" is false and "-1"
// is true. Blanks around a number are dropped, but the words are compared as they stand. When it
// returns false, value has not been set.
bool ParseBoolean(const AnsiString& s, bool& value) {
  if (AnsiSameText(s, "True")) return value = true, true;
  if (AnsiSameText(s, "False")) return value = false, true;
  double d;
  if (!TryStrToFloat(Trim(s), d)) return false;
  value = d != 0;
  return true;
}

}  // namespace

// ---- construction and copying -------------------------------------------------------------------

Variant Variant::NullValue() {
  Variant v;
  v.FType = varNull;
  return v;
}

// Takes the amount already multiplied by 10000, so 1.25 is passed as 12500; nothing is scaled
// here.
Variant Variant::FromCurrency(std::int64_t scaledBy10000) {
  Variant v;
  v.FType = varCurrency;
  v.FInt = scaledBy10000;
  return v;
}

Variant Variant::FromDate(TDateTime value) {
  Variant v;
  v.FType = varDate;
  v.FReal = value;
  return v;
}

// Builds the variant through the interface constructor and then changes only the tag, so Unknown
// and Dispatch variants keep their object in the same field.
Variant Variant::FromDispatch(std::shared_ptr<IUnknown> object) {
  Variant v(std::move(object));
  v.FType = varDispatch;
  return v;
}

// An array is copied in full, and arrays nested in its Items are copied by this same constructor.
// An object is not cloned: both variants refer to the same one.
Variant::Variant(const Variant& other)
    : FType(other.FType),
      FInt(other.FInt),
      FReal(other.FReal),
      FString(other.FString),
      FWide(other.FWide),
      FObject(other.FObject),
      FArray(other.FArray ? new TArray(*other.FArray) : nullptr) {
  // Locks belong to pointers into the source's storage. The copy has storage of its own that
  // nobody has locked, and a count carried over would block resizing it.
  if (FArray) FArray->LockCount = 0;
}

// The copy is finished before this variant changes. If copying throws, the old value is still
// there, and other may even be an element of this variant's own array.
Variant& Variant::operator=(const Variant& other) {
  if (this != &other) *this = Variant(other);
  return *this;
}

Variant::~Variant() = default;

Variant Null() {
  return Variant::NullValue();
}

// ---- conversions -------------------------------------------------------------------------------

AnsiString VarTypeAsText(TVarType type) {
  // The array flag is stripped and the element type named by a second call: varArray | varByte
  // gives "Array Byte".
  if (type & varArray) return "Array " + VarTypeAsText(type & varTypeMask);
  switch (type & varTypeMask) {
    case varEmpty:
      return "Empty";
    case varNull:
      return "Null";
    case varSmallint:
      return "Smallint";
    case varInteger:
      return "Integer";
    case varSingle:
      return "Single";
    case varDouble:
      return "Double";
    case varCurrency:
      return "Currency";
    case varDate:
      return "Date";
    case varOleStr:
      return "OleStr";
    case varDispatch:
      return "Dispatch";
    case varError:
      return "Error";
    case varBoolean:
      return "Boolean";
    case varVariant:
      return "Variant";
    case varUnknown:
      return "Unknown";
    case varShortInt:
      return "ShortInt";
    case varByte:
      return "Byte";
    case varWord:
      return "Word";
    case varLongWord:
      return "LongWord";
    case varInt64:
      return "Int64";
    case varString:
      return "String";
    default:
      // Shows the whole type value in hexadecimal, not only the masked part, so that an unnamed
      // type can still be told from the message.
      return "$" + IntToHex(static_cast<std::int32_t>(type), 4);
  }
}

// Always throws, which is why the conversions below can end a branch with it and return nothing
// there.
void Variant::CannotConvert(TVarType to) const {
  throw EVariantError("Could not convert variant of type (" + VarTypeAsText(FType) + ") into type (" +
                      VarTypeAsText(to) + ")");
}

// Common path of the integer conversions: brings the value to 64 bits, then checks it against low
// and high. Empty counts as 0, while Null, arrays and objects end in the default branch. The
// argument to is used only for the error text.
std::int64_t Variant::IntegerInRange(std::int64_t low, std::int64_t high, TVarType to) const {
  std::int64_t value = 0;
  switch (FType) {
    case varEmpty:
      return 0;
    case varShortInt:
    case varByte:
    case varSmallint:
    case varWord:
    case varInteger:
    case varLongWord:
    case varInt64:
    case varBoolean:
      value = FInt;
      break;
    case varCurrency:
      // Drops the scale with rounding to even: 25000, which is 2.5, gives 2, and 35000 gives 4.
      value = static_cast<std::int64_t>(RoundEven(static_cast<double>(FInt) / 10000.0));
      break;
    case varSingle:
    case varDouble:
    case varDate: {
      const double r = RoundEven(FReal);
      // The limits lie just inside the 64-bit range, since casting a double beyond it is
      // undefined. The test is written as a negated "in range" so that NaN, for which every
      // comparison is false, is refused too.
      if (!(r >= -9.2e18 && r <= 9.2e18)) Raise("Variant overflow");
      value = static_cast<std::int64_t>(r);
      break;
    }
    case varString:
    case varOleStr: {
      const AnsiString s = AsString();
      // Whole numbers are parsed as integers first, because a double cannot hold them all:
      // 9007199254740993 would lose its last digit. Other numeric text, such as a value with a
      // fraction, takes the route through a double and is rounded.
      if (!TryStrToInt64(s, value)) {
        double d;
        if (!TryStrToFloat(s, d) || !(RoundEven(d) >= -9.2e18 && RoundEven(d) <= 9.2e18)) CannotConvert(to);
        value = static_cast<std::int64_t>(RoundEven(d));
      }
      break;
    }
    default:
      CannotConvert(to);
  }
  // Catches values that fit 64 bits but not the target: 3000000000 passes for AsInt64 and raises
  // for AsInteger.
  if (value < low || value > high) Raise("Variant overflow");
  return value;
}

std::int32_t Variant::AsInteger() const {
  return static_cast<std::int32_t>(IntegerInRange(INT32_MIN, INT32_MAX, varInteger));
}

std::int64_t Variant::AsInt64() const {
  return IntegerInRange(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                        varInt64);
}

double Variant::AsDouble() const {
  switch (FType) {
    case varEmpty:
      return 0;
    case varSingle:
    case varDouble:
    case varDate:
      return FReal;
    case varCurrency:
      return static_cast<double>(FInt) / 10000.0;
    case varShortInt:
    case varByte:
    case varSmallint:
    case varWord:
    case varInteger:
    case varLongWord:
    case varInt64:
    case varBoolean:
      return static_cast<double>(FInt);
    case varString:
    case varOleStr: {
      double d;
      if (!TryStrToFloat(Trim(AsString()), d)) CannotConvert(varDouble);
      return d;
    }
    default:
      CannotConvert(varDouble);
  }
}

std::int64_t Variant::AsCurrency() const {
  // Returned as stored, since a trip through double could lose digits of a large amount.
  if (FType == varCurrency) return FInt;
  // Refused before AsDouble is called, so that the message names Currency and not Double.
  if (FType == varNull || IsArray() || FType == varUnknown || FType == varDispatch)
    CannotConvert(varCurrency);
  // Scales first and rounds afterwards, which keeps four decimals: 1.23456 becomes 12345.6 and is
  // stored as 12346.
  const double scaled = RoundEven(AsDouble() * 10000.0);
  if (!(scaled >= -9.2e18 && scaled <= 9.2e18)) Raise("Variant overflow");
  return static_cast<std::int64_t>(scaled);
}

TDateTime Variant::AsDateTime() const {
  // Text is read as a date, not as a number of days; numeric variants below are taken as a day
  // count through AsDouble.
  if (FType == varString || FType == varOleStr) {
    TDateTime value;
    if (!TryStrToDateTime(AsString(), value)) CannotConvert(varDate);
    return value;
  }
  if (FType == varNull || IsArray() || FType == varUnknown || FType == varDispatch) CannotConvert(varDate);
  return AsDouble();
}

bool Variant::AsBoolean() const {
  switch (FType) {
    case varEmpty:
      return false;
    case varSingle:
    case varDouble:
    case varDate:
      return FReal != 0;
    case varShortInt:
    case varByte:
    case varSmallint:
    case varWord:
    case varInteger:
    case varLongWord:
    case varInt64:
    case varCurrency:
    case varBoolean:
      // Currency needs no division here: the scaled integer is zero exactly when the amount is.
      return FInt != 0;
    case varString:
    case varOleStr: {
      bool value;
      if (!ParseBoolean(AsString(), value)) CannotConvert(varBoolean);
      return value;
    }
    default:
      CannotConvert(varBoolean);
  }
}

AnsiString Variant::AsString() const {
  switch (FType) {
    case varEmpty:
      return {};
    case varString:
      return FString;
    case varOleStr:
      return WideToAnsi(FWide);
    case varBoolean:
      return FInt ? "True" : "False";
    case varShortInt:
    case varByte:
    case varSmallint:
    case varWord:
    case varInteger:
    case varLongWord:
    case varInt64:
      return IntToStr(FInt);
    case varSingle:
      // Seven significant digits suit a Single. Printed with the precision of the double that
      // holds it, 0.1 would show as 0.100000001490116.
      return FloatToStrF(FReal, ffGeneral, 7, 0);
    case varDouble:
      return FloatToStr(FReal);
    case varCurrency:
      return CurrencyText(FInt);
    case varDate:
      return DateTimeToStr(FReal);
    default:
      CannotConvert(varString);
  }
}

WideString Variant::AsWideString() const {
  // Returned directly, because the way through AsString would lose characters that the 8-bit text
  // cannot hold.
  if (FType == varOleStr) return FWide;
  try {
    return AnsiToWide(AsString());
  } catch (const EVariantError&) {
    // AsString's error would name String as the target; it is raised anew to name OleStr, the type
    // the caller asked for.
    CannotConvert(varOleStr);
  }
}

// Empty gives a null pointer instead of an error, and Unknown and Dispatch are accepted alike. The
// caller shares ownership of the object.
std::shared_ptr<IUnknown> Variant::AsInterface() const {
  if (FType == varEmpty) return nullptr;
  if (FType != varUnknown && FType != varDispatch) CannotConvert(varUnknown);
  return FObject;
}

TVarType VarType(const Variant& v) {
  return v.VType();
}
bool VarIsEmpty(const Variant& v) {
  return v.IsEmpty();
}
bool VarIsNull(const Variant& v) {
  return v.IsNull();
}
bool VarIsArray(const Variant& v) {
  return v.IsArray();
}
// Null becomes empty text here, whereas AsString raises for it.
AnsiString VarToStr(const Variant& v) {
  return v.IsNull() ? AnsiString() : v.AsString();
}

// Converts by calling the As... method of the target and wrapping its result in a new variant. A
// variant that already has the type is copied unchanged, which is also the only way an array type
// gets through: other requests for one end in the default branch.
Variant VarAsType(const Variant& v, TVarType type) {
  if (v.VType() == type) return v;
  switch (type) {
    case varEmpty:
      return Variant();
    case varNull:
      return Null();
    case varShortInt:
    case varByte:
    case varSmallint:
    case varWord:
    case varLongWord: {
      struct TRange {
        TVarType Type;
        std::int64_t Low, High;
      };
      static constexpr TRange kRanges[] = {{varShortInt, INT8_MIN, INT8_MAX},
                                           {varByte, 0, UINT8_MAX},
                                           {varSmallint, INT16_MIN, INT16_MAX},
                                           {varWord, 0, UINT16_MAX},
                                           {varLongWord, 0, UINT32_MAX}};
      // Rounding comes before the range check, so for varByte 254.5 becomes 254 and passes, while
      // 255.5 becomes 256 and raises an overflow.
      const std::int64_t i = v.AsInt64();
      for (const TRange& r : kRanges)
        if (r.Type == type && (i < r.Low || i > r.High)) Raise("Variant overflow");
      // The C++ type of each cast selects the Variant constructor. The returns must stay separate:
      // joined in one conditional expression, the small types would be promoted to int.
      if (type == varShortInt) return static_cast<std::int8_t>(i);
      if (type == varByte) return static_cast<std::uint8_t>(i);
      if (type == varSmallint) return static_cast<std::int16_t>(i);
      if (type == varWord) return static_cast<std::uint16_t>(i);
      return static_cast<std::uint32_t>(i);
    }
    case varInteger:
      return v.AsInteger();
    case varInt64:
      return v.AsInt64();
    case varSingle:
      return static_cast<float>(v.AsDouble());
    case varDouble:
      return v.AsDouble();
    case varCurrency:
      return Variant::FromCurrency(v.AsCurrency());
    case varDate:
      return Variant::FromDate(v.AsDateTime());
    case varBoolean:
      return v.AsBoolean();
    case varString:
      return v.AsString();
    case varOleStr:
      return v.AsWideString();
    case varUnknown:
      return Variant(v.AsInterface());
    case varDispatch:
      return Variant::FromDispatch(v.AsInterface());
    default:
      throw EVariantError("Invalid variant type conversion");
  }
}

// ---- arrays ------------------------------------------------------------------------------------

class TVarArrayAccess {
 public:
  static Variant Create(const TVarArrayBound* Bounds, std::size_t Dims, TVarType elementType);
  // The const of the variant does not carry over to the array it owns, so a caller that only reads
  // should bind the result as const.
  static Variant::TArray& Of(const Variant& a) {
    if (!a.FArray) Raise("Variant is not an array");
    return *a.FArray;
  }
  // Turns one index per dimension into a position in the flat vector, with the first index varying
  // fastest. With 3 by 4 elements and low bounds of 0, the indices 2, 1 give 2 * 1 + 1 * 3 = 5.
  // VarArrayRedim depends on this order.
  static std::size_t Offset(const Variant::TArray& array, std::initializer_list<std::int32_t> indices) {
    if (indices.size() != array.Bounds.size()) Raise("Variant or safe array index out of bounds");
    std::size_t offset = 0, stride = 1;
    auto bound = array.Bounds.begin();
    for (const std::int32_t index : indices) {
      // Widened to 64 bits, as index minus a negative low bound may not fit 32.
      const std::int64_t i = static_cast<std::int64_t>(index) - bound->LowBound;
      if (i < 0 || i >= bound->ElementCount) Raise("Variant or safe array index out of bounds");
      offset += static_cast<std::size_t>(i) * stride;
      stride *= static_cast<std::size_t>(bound->ElementCount);
      ++bound;
    }
    return offset;
  }
};

// Takes pairs of low and high bound, both inclusive: {0, 2, 1, 4} makes 3 elements from 0 by 4
// elements from 1.
Variant VarArrayCreate(std::initializer_list<std::int32_t> bounds, TVarType elementType) {
  if (bounds.size() == 0 || bounds.size() % 2 != 0) Raise("Error creating variant or safe array");
  // Arrays of a few dimensions, which a client makes for call after call, need no list of their own.
  std::array<TVarArrayBound, 4> few{};
  std::vector<TVarArrayBound> many;
  const std::size_t dims = bounds.size() / 2;
  if (dims > few.size()) many.resize(dims);
  TVarArrayBound* list = dims > few.size() ? many.data() : few.data();
  for (std::size_t d = 0; d < dims; ++d) {
    const std::int32_t* pair = bounds.begin() + 2 * d;
    // A high bound one below the low bound is valid and gives an empty dimension, as {1, 0} does;
    // anything lower makes the count negative and is refused.
    const std::int64_t count = static_cast<std::int64_t>(pair[1]) - pair[0] + 1;
    if (count < 0 || count > INT32_MAX) Raise("Error creating variant or safe array");
    list[d] = {pair[0], static_cast<std::int32_t>(count)};
  }
  return TVarArrayAccess::Create(list, dims, elementType);
}

Variant VarArrayCreate(const std::vector<TVarArrayBound>& bounds, TVarType elementType) {
  return TVarArrayAccess::Create(bounds.data(), bounds.size(), elementType);
}

Variant TVarArrayAccess::Create(const TVarArrayBound* Bounds, std::size_t Dims, TVarType elementType) {
  if (Dims == 0 || (elementType != varByte && elementType != varVariant))
    Raise("Error creating variant or safe array");
  std::size_t count = 1;
  for (std::size_t d = 0; d < Dims; ++d) {
    if (Bounds[d].ElementCount < 0) Raise("Error creating variant or safe array");
    count *= static_cast<std::size_t>(Bounds[d].ElementCount);
    // Checked after each factor, not once at the end: count stays at or below 2^31, so multiplying
    // by the next 32-bit count cannot overflow a 64-bit size.
    if (count > (std::size_t{1} << 31)) Raise("Error creating variant or safe array");
  }
  Variant v;
  v.FType = varArray | elementType;
  v.FArray.reset(new Variant::TArray());
  v.FArray->ElementType = elementType;
  v.FArray->Bounds.assign(Bounds, Bounds + Dims);
  if (elementType == varByte)
    v.FArray->Bytes.assign(count, 0);
  else
    v.FArray->Items.resize(count);
  return v;
}

Variant VarArrayOfBytes(std::vector<std::uint8_t>&& bytes) {
  if (bytes.size() > INT32_MAX) Raise("Error creating variant or safe array");
  // Starts as an empty array from 1 to 0 and then takes over the caller's buffer without copying
  // it. Five bytes end up with the indices 1 to 5.
  Variant v = VarArrayCreate({1, 0}, varByte);
  auto& array = TVarArrayAccess::Of(v);
  // The size must be read before the move on the next line, which takes the contents out of bytes.
  array.Bounds.front().ElementCount = static_cast<std::int32_t>(bytes.size());
  array.Bytes = std::move(bytes);
  return v;
}

// Overwrites from the first element and grows the array when the data is longer, but does not
// shrink it: 4 bytes written into an array of 10 leave the last six and the bounds as they were.
// The low bound is kept in both cases.
void VarArrayWriteBytes(Variant& A, const void* Data, std::size_t Size) {
  auto& array = TVarArrayAccess::Of(A);
  if (array.ElementType != varByte || array.Bounds.size() != 1) Raise("Variant is not a one-dimensional byte array");
  if (array.Bytes.size() < Size) {
    // Growing may move the storage and leave the pointer handed out by VarArrayLock dangling.
    // Writing within the present size is allowed under a lock.
    if (array.LockCount > 0) Raise("Variant or safe array is locked");
    if (Size > INT32_MAX) Raise("Error creating variant or safe array");
    // Every byte is written over: the array is not filled with zeros first.
    const auto* bytes = static_cast<const std::uint8_t*>(Data);
    array.Bytes.assign(bytes, bytes + Size);
    array.Bounds.front().ElementCount = static_cast<std::int32_t>(Size);
  } else if (Size > 0) {
    std::memcpy(array.Bytes.data(), Data, Size);
  }
}

int VarArrayDimCount(const Variant& a) {
  return a.IsArray() ? static_cast<int>(TVarArrayAccess::Of(a).Bounds.size()) : 0;
}

namespace {
// Dimensions are counted from 1. The reference points into the array, so it is good only as long
// as the variant keeps that array.
const TVarArrayBound& Bound(const Variant& a, int dim) {
  const auto& bounds = TVarArrayAccess::Of(a).Bounds;
  if (dim < 1 || dim > static_cast<int>(bounds.size())) Raise("Variant or safe array index out of bounds");
  return bounds[static_cast<std::size_t>(dim - 1)];
}
}  // namespace

std::int32_t VarArrayLowBound(const Variant& a, int dim) {
  return Bound(a, dim).LowBound;
}

std::int32_t VarArrayHighBound(const Variant& a, int dim) {
  const TVarArrayBound& b = Bound(a, dim);
  // An empty dimension reports one less than its low bound: low 1 with 0 elements gives 0.
  return static_cast<std::int32_t>(static_cast<std::int64_t>(b.LowBound) + b.ElementCount - 1);
}

Variant VarArrayGet(const Variant& a, std::initializer_list<std::int32_t> indices) {
  const auto& array = TVarArrayAccess::Of(a);
  const std::size_t offset = TVarArrayAccess::Offset(array, indices);
  if (array.ElementType == varByte) return array.Bytes[offset];
  // The caller gets a copy, so changing the result does not change the array; a nested array is
  // copied whole.
  return array.Items[offset];
}

void VarArrayPut(Variant& a, const Variant& value, std::initializer_list<std::int32_t> indices) {
  auto& array = TVarArrayAccess::Of(a);
  const std::size_t offset = TVarArrayAccess::Offset(array, indices);
  // A byte array converts the value first, so "12" is stored as 12 and 256 raises an overflow with
  // the element unchanged. A variant array keeps the value with its own type.
  if (array.ElementType == varByte)
    array.Bytes[offset] = static_cast<std::uint8_t>(VarAsType(value, varByte).AsInteger());
  else
    array.Items[offset] = value;
}

// Changes only the last dimension and keeps its low bound. Since that dimension varies slowest,
// existing elements keep their positions and the vector merely grows or shrinks at its end. With 3
// elements by bounds 1 to 4, a new high bound of 5 takes the total from 12 to 15.
void VarArrayRedim(Variant& a, std::int32_t highBound) {
  auto& array = TVarArrayAccess::Of(a);
  if (array.LockCount > 0) Raise("Variant or safe array is locked");
  TVarArrayBound& last = array.Bounds.back();
  const std::int64_t count = static_cast<std::int64_t>(highBound) - last.LowBound + 1;
  if (count < 0) Raise("Variant or safe array index out of bounds");
  std::size_t others = 1;
  for (std::size_t i = 0; i + 1 < array.Bounds.size(); ++i)
    others *= static_cast<std::size_t>(array.Bounds[i].ElementCount);
  const std::size_t total = others * static_cast<std::size_t>(count);
  if (total > (std::size_t{1} << 31)) Raise("Error creating variant or safe array");
  // Stored only after the checks, so that a refused size leaves the bounds matching the storage.
  last.ElementCount = static_cast<std::int32_t>(count);
  if (array.ElementType == varByte)
    array.Bytes.resize(total, 0);
  else
    array.Items.resize(total);
}

// Gives the address of the first element, a byte or a Variant depending on the element type, in
// the order that Offset describes. The array still owns the memory. Locks nest, and each call
// needs its own VarArrayUnlock before the array can be resized again.
void* VarArrayLock(Variant& a) {
  auto& array = TVarArrayAccess::Of(a);
  ++array.LockCount;
  return array.ElementType == varByte ? static_cast<void*>(array.Bytes.data())
                                      : static_cast<void*>(array.Items.data());
}

void VarArrayUnlock(Variant& a) {
  auto& array = TVarArrayAccess::Of(a);
  if (array.LockCount == 0) Raise("Variant or safe array is not locked");
  --array.LockCount;
}
