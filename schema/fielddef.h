#pragma once
// The definition of one field of a database: name, type, flags, array columns, value lists,
// default, minimum and maximum, equation, identity, parent and storage table; its stored record
// (the same in files and on streams) and the comparisons of two definitions.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/rtl/files.h"  // GUID comparison
#include "platform/rtl/hostabi.h"
#include "platform/rtl/types.h"
#include "schema/fieldtypes.h"

class File;
class TStream;

// TypeFlag bits.
inline constexpr uint8_t tfAtomAssigned = 0x01;
inline constexpr uint8_t tfRange = 0x02;
inline constexpr uint8_t tfAutoIncrement = 0x04;
inline constexpr uint8_t tfProtected = 0x08;
inline constexpr uint8_t tfIndex = 0x10;
inline constexpr uint8_t tfButton = 0x20;
inline constexpr uint8_t tfWarnExpired = 0x40;

inline constexpr int32_t MaxArrayColumns = 9;

class TSingleBase {
 public:
  TSingleBase() = default;
  TSingleBase(const TSingleBase&) = delete;
  TSingleBase& operator=(const TSingleBase&) = delete;

  AnsiString FieldName;
  AnsiString DefaultValue;
  AnsiString MinimalValue, MaximalValue;  // empty when not set
  AnsiString Equation;                    // types 11 and 16; lines separated by CR LF
  AnsiString SimpleEquation;              // compiled by the engine when the database opens
  std::array<AnsiString, MaxArrayColumns + 1> ColomnDescription;  // [1..9]
  std::array<AnsiString, MaxArrayColumns + 1> ListName;           // [1..9]; [1] for a single field
  uint8_t TypeFlag = 0;
  uint8_t ArraySize = 0;  // 0: not an array
  int32_t FieldType = 0;
  int32_t ThisID = 0;
  int32_t ParentID = 0;  // 0 or the ThisID of the "Record" field holding this one
  uint16_t ExportFlags = 0, ImportFlags = 0;
  bool FIsModified = false;
  AnsiString FXFunctionStart, FXFunctionEnd;  // the x range of a "Function" field, set by the engine
  TGUID FDLLID{};                             // the data-type plug-in of a type-500 field
  int32_t FTableIndex = 0;                    // 0 main table, 1..3 additional, -1 every table
  AnsiString FDialogDLLName;                  // dialog plug-in bound by name
  AnsiString FButtonGlyph;
  // The values the engine's conversion writes into the records when it adds the field.
  std::unique_ptr<TObject> FO;

  // Empties the stored and copied fields; FieldType becomes 3 ("Real"). FTableIndex, FIsModified,
  // the x range, the dialog binding and FO stay.
  void ZeroData();
  // Copies what ZeroData empties, and FTableIndex; nullptr performs ZeroData.
  void Assign(const TSingleBase* Source);
  bool TypeIdentical(const TSingleBase* Value) const;

  TSingleTypeDescription FieldInfo() const;
  static bool ConversionEnabled(const TSingleBase* FromBase, const TSingleBase* ToBase);
  static bool ConversionWithoutLost(const TSingleBase* FromBase, const TSingleBase* ToBase);

  // The stored record. Results: the bytes written or read, -1 when an item could not be transferred
  // (what was read until then stays). flagFound: the enclosing block carries the version-11 marker.
  int32_t SaveToFile(File& F, int32_t DataVersion) const;
  int32_t LoadFromFile(int Handle, int32_t DataVersion, bool flagFound);
  int32_t SaveToStream(TStream& Stream, int32_t DataVersion) const;
  int32_t LoadFromStream(TStream& Stream, int32_t DataVersion, bool flagFound);
};

// The file-name part of a list name, as stored records and the text form keep it: behind the last
// folder separator or drive colon of either system's spelling.
AnsiString ListFileName(const AnsiString& name);

// Texts of default, minimum and maximum values. The parsers never raise; invalid text gives false
// and the undefined value.
bool ParseDefaultReal(const AnsiString& Text, float& Value);
bool ParseDefaultInteger(const AnsiString& Text, int32_t& Value);
bool ParseDefaultBoolean(const AnsiString& Text, bool& Value);
bool ParseDefaultDate(const AnsiString& Text, TDateTime& Value);
