#pragma once
// The description of the program's automation objects: the library, its four types and, for each
// of the two interfaces, its members in interface order with their dispatch identifiers, kinds,
// parameters and results. Name lookup and calls of both objects are driven by it.

#include <cstdint>
#include <span>

#include "platform/rtl/variant.h"

enum class TAutoType : std::uint8_t { None, I4, R4, Date, BStr, Bool, Variant, IStrings };
enum class TMemberKind : std::uint8_t { Get, Put, Method };

struct TAutoParam {
  const char* Name;  // "" for the new value of a property write
  TAutoType Type;
  bool InOut;  // passed by reference, read and written back
};

struct TAutoMember {
  const char* Name;
  TDispID DispID;
  TMemberKind Kind;
  std::span<const TAutoParam> Params;
  TAutoType Result;
};

// Type flags as the standard type library format numbers them.
constexpr std::uint16_t TYPEFLAG_FCANCREATE = 0x0002, TYPEFLAG_FDUAL = 0x0040, TYPEFLAG_FOLEAUTOMATION = 0x0100,
                        TYPEFLAG_FDISPATCHABLE = 0x1000;

enum class TAutoTypeKind : std::uint8_t { DualInterface, Class };

struct TAutoTypeInfo {
  const char* Name;
  TAutoTypeKind Kind;
  const char* Guid;
  std::uint16_t Flags;
  const char* DocString;
  const char* DefaultInterface;  // a class's default interface; "" for an interface
  std::span<const TAutoMember> Members;  // an interface's members; empty for a class
};

struct TAutoLibrary {
  const char* Name;
  const char* HelpString;
  const char* Guid;
  std::uint16_t MajorVersion, MinorVersion;
  std::uint32_t Locale;
  std::span<const TAutoTypeInfo> Types;
};

const TAutoLibrary& ZarnTypeLibrary();
const TAutoTypeInfo& ZarnAppInterface();
const TAutoTypeInfo& ZarnDocInterface();
// "Zarn.ZarnApp": library name, a point, class name.
const char* ZarnAppProgID();
