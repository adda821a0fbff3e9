#pragma once
// Variants as automation passes them: empty, null, the integer and real kinds, currency, date,
// strings, boolean, object references and arrays with their own bounds (byte arrays above all).
// Conversions follow the automation rules and raise EVariantError with the usual texts.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/rtl/exception.h"

using TVarType = std::uint16_t;
constexpr TVarType varEmpty = 0x0000, varNull = 0x0001, varSmallint = 0x0002, varInteger = 0x0003,
                   varSingle = 0x0004, varDouble = 0x0005, varCurrency = 0x0006, varDate = 0x0007,
                   varOleStr = 0x0008, varDispatch = 0x0009, varError = 0x000A, varBoolean = 0x000B,
                   varVariant = 0x000C, varUnknown = 0x000D, varShortInt = 0x0010, varByte = 0x0011,
                   varWord = 0x0012, varLongWord = 0x0013, varInt64 = 0x0014, varString = 0x0100,
                   varTypeMask = 0x0FFF, varArray = 0x2000;

// The base of every object a variant can refer to (automation objects and their interfaces).
class IUnknown {
 public:
  virtual ~IUnknown() = default;
};

class Variant;

// Late binding by name: an automation object's members are found by name and then called by
// their dispatch identifier.
using TDispID = std::int32_t;
constexpr std::uint16_t DISPATCH_METHOD = 0x1, DISPATCH_PROPERTYGET = 0x2, DISPATCH_PROPERTYPUT = 0x4;

class IDispatch : public IUnknown {
 public:
  // The dispatch identifier of a member; names are compared without regard to ASCII letter case.
  // False when the object has no such member.
  virtual bool GetIDsOfNames(const AnsiString& Name, TDispID& DispID) = 0;
  // Reads a property, writes one (the value is the last argument) or calls a method, as Flags
  // (DISPATCH_…) say. Arguments come in declaration order; by-reference arguments are written
  // back in place. Failures raise.
  virtual Variant Invoke(TDispID DispID, std::uint16_t Flags, std::vector<Variant>& Args) = 0;
};

struct TVarArrayBound {
  std::int32_t LowBound;
  std::int32_t ElementCount;
};

class Variant {
 public:
  Variant() = default;
  Variant(std::int8_t v) : FType(varShortInt), FInt(v) {}
  Variant(std::uint8_t v) : FType(varByte), FInt(v) {}
  Variant(std::int16_t v) : FType(varSmallint), FInt(v) {}
  Variant(std::uint16_t v) : FType(varWord), FInt(v) {}
  Variant(std::int32_t v) : FType(varInteger), FInt(v) {}
  Variant(std::uint32_t v) : FType(varLongWord), FInt(v) {}
  Variant(std::int64_t v) : FType(varInt64), FInt(v) {}
  Variant(long long v) : FType(varInt64), FInt(v) {}  // std::int64_t is long here
  Variant(float v) : FType(varSingle), FReal(v) {}
  Variant(double v) : FType(varDouble), FReal(v) {}
  Variant(bool v) : FType(varBoolean), FInt(v ? -1 : 0) {}
  Variant(const char* v) : FType(varString), FString(v) {}
  Variant(AnsiString v) : FType(varString), FString(std::move(v)) {}
  Variant(WideString v) : FType(varOleStr), FWide(std::move(v)) {}
  template <typename T>
  requires std::is_base_of_v<IUnknown, T> Variant(std::shared_ptr<T> v)
      : FType(varUnknown), FObject(std::move(v)) {}

  static Variant NullValue();
  static Variant FromCurrency(std::int64_t scaledBy10000);
  static Variant FromDate(TDateTime value);
  static Variant FromDispatch(std::shared_ptr<IUnknown> object);

  // Arrays are values: copying a variant copies its array.
  Variant(const Variant& other);
  Variant& operator=(const Variant& other);
  // Moves touch the texts only when there are any: most variants hold none, and moving an empty
  // string still copies its inline buffer.
  Variant(Variant&& other) noexcept
      : FType(other.FType),
        FInt(other.FInt),
        FReal(other.FReal),
        FObject(std::move(other.FObject)),
        FArray(std::move(other.FArray)) {
    if (!other.FString.empty()) FString.swap(other.FString);
    if (!other.FWide.empty()) FWide.swap(other.FWide);
  }
  Variant& operator=(Variant&& other) noexcept {
    FType = other.FType;
    FInt = other.FInt;
    FReal = other.FReal;
    if (!FString.empty() || !other.FString.empty()) FString = std::move(other.FString);
    if (!FWide.empty() || !other.FWide.empty()) FWide = std::move(other.FWide);
    FObject = std::move(other.FObject);
    FArray = std::move(other.FArray);
    return *this;
  }
  ~Variant();

  TVarType VType() const { return FType; }
  bool IsEmpty() const { return FType == varEmpty; }
  bool IsNull() const { return FType == varNull; }
  bool IsArray() const { return (FType & varArray) != 0; }

  // Conversions; an empty variant gives 0, "" or false, a null one raises.
  std::int32_t AsInteger() const;
  std::int64_t AsInt64() const;
  double AsDouble() const;
  std::int64_t AsCurrency() const;  // scaled by 10000
  TDateTime AsDateTime() const;
  bool AsBoolean() const;
  AnsiString AsString() const;
  WideString AsWideString() const;
  std::shared_ptr<IUnknown> AsInterface() const;

 private:
  friend class TVarArrayAccess;
  struct TArray;
  struct TArrayDeleter {
    void operator()(TArray* array) const;
  };

  [[noreturn]] void CannotConvert(TVarType to) const;
  std::int64_t IntegerInRange(std::int64_t low, std::int64_t high, TVarType to) const;

  TVarType FType = varEmpty;
  std::int64_t FInt = 0;  // integer kinds, currency (scaled by 10000), boolean (-1 or 0)
  double FReal = 0;       // single, double, date
  AnsiString FString;
  WideString FWide;
  std::shared_ptr<IUnknown> FObject;
  std::unique_ptr<TArray, TArrayDeleter> FArray;
};

inline const Variant Unassigned{};
Variant Null();

TVarType VarType(const Variant& v);
bool VarIsEmpty(const Variant& v);
bool VarIsNull(const Variant& v);
bool VarIsArray(const Variant& v);
// The text of a variant; "" for a null one.
AnsiString VarToStr(const Variant& v);
// The variant converted to another type.
Variant VarAsType(const Variant& v, TVarType type);
// "Integer", "String", "Array Byte", … as the conversion errors name types.
AnsiString VarTypeAsText(TVarType type);

// Arrays of bytes or of variants, with one or more dimensions, each with its own low bound.
// Bounds are given as (low, high) pairs: VarArrayCreate({1, n}, varByte).
Variant VarArrayCreate(std::initializer_list<std::int32_t> bounds, TVarType elementType);
Variant VarArrayCreate(const std::vector<TVarArrayBound>& bounds, TVarType elementType);
int VarArrayDimCount(const Variant& a);
std::int32_t VarArrayLowBound(const Variant& a, int dim);
std::int32_t VarArrayHighBound(const Variant& a, int dim);
// Element access by indices within the bounds (first dimension first).
Variant VarArrayGet(const Variant& a, std::initializer_list<std::int32_t> indices);
void VarArrayPut(Variant& a, const Variant& value, std::initializer_list<std::int32_t> indices);
// Changes the high bound of the last dimension, keeping the elements that remain.
void VarArrayRedim(Variant& a, std::int32_t highBound);
// The elements in memory (bytes, or Variant objects), first dimension fastest. While locked the
// array cannot be resized.
void* VarArrayLock(Variant& a);
void VarArrayUnlock(Variant& a);
