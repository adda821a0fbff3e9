#pragma once
// File formats of field data: the value of an array field loaded from or saved to a file of its
// own. One program-wide list holds the built-in formats (a text table and two JCAMP-DX spectrum
// formats) followed by one format for each format plug-in.

#include <cstdint>

#include "platform/rtl/types.h"

class TSingleEntry;
class TStrings;
enum TSpectrumType : uint8_t;

// Names of the built-in formats, the keys by which they are dispatched.
inline constexpr int sAsciiFormat = 4900, sAsciiPatterns = 4901, sIRFormat = 4902, sIRPatterns = 4903,
                     sMassFormat = 4904, sMassPatterns = 4905;
inline constexpr int sCannotCreateFile = 4913, sCannotOpenFile = 4914;

class TFormatDescription : public TObject {
 public:
  // A format linked after Owner (nil: the first of a list).
  TFormatDescription(TFormatDescription* Owner, const AnsiString& AFormatName,
                     const AnsiString& AExtensionName, const AnsiString& ADLLName, int32_t AFieldType,
                     int32_t AArraySize, int32_t ARangeFlag, int32_t AAtomAssigned, int32_t AFormatType,
                     TSpectrumType APictureType);
  // Unlinks the format from its neighbours.
  ~TFormatDescription() override;
  TFormatDescription(const TFormatDescription&) = delete;
  TFormatDescription& operator=(const TFormatDescription&) = delete;

  // Appends, for every format from this one on that fits the value (nil: any) and the direction,
  // its name and then its patterns, each with the format as the object.
  void GetCompartibleFormats(TStrings& Description, const TSingleEntry* SingleEntry, bool IsLoad);
  TFormatDescription* LastFormat();
  // Empties the value and loads the file into it; true when it was loaded. Open failures are
  // reported (message 4914), and so is a JCAMP-DX file that gives no rows; a plug-in that fails
  // loads nothing and says nothing.
  bool LoadFromFile(TSingleEntry& SEntry, const AnsiString& FileName);
  // Writes the value; failures are reported (4913 cannot create, 4914 an I/O error after writing).
  void SaveToFile(TSingleEntry& SEntry, const AnsiString& FileName);
  // What a text table file holds ("ASCII file" only): type, columns, range and atom flags of its
  // cells and the graph it is shown as; true for one number column, two real or integer columns or
  // three real columns.
  bool GetConcreteData(const AnsiString& FileName, int32_t& FieldType, int32_t& ArraySize, bool& IsRange,
                       bool& IsAtomAssigned, TSpectrumType& PictureType);
  // The first format of the list (from FormatListHead) for the direction whose name equals
  // FormatName without blanks at its ends, case ignored; nil when none.
  static TFormatDescription* GetFormatFromName(const AnsiString& FormatName, bool IsLoad);

  AnsiString FFormatName;
  AnsiString FExtensionName;  // patterns separated by ";"
  AnsiString FDLLName;        // library of a plug-in format; empty for built-in ones
  int32_t FFieldType;         // -1 any
  int32_t FArraySize;         // -1 any
  int32_t FRangeFlag;         // 0 a range value, 1 no range value, -1 either
  int32_t FAtomAssigned;      // 0 with atom assignments, 1 without, -1 either
  int32_t FFormatType;        // 0 loading only, 1 saving only, -1 both
  TFormatDescription* FNextFormat = nullptr;
  TFormatDescription* FPreviousFormat = nullptr;
  TSpectrumType FPictureType;

 private:
  bool Fits(const TSingleEntry& Entry) const;
  bool LoadFromPlugin(TSingleEntry& SEntry, const AnsiString& FileName);
  void SaveToPlugin(TSingleEntry& SEntry, const AnsiString& FileName);
};

// The head of the program's format list. The built-in formats are made from the string table at
// the first call (the table is registered at start-up) and the list is freed at the end of the run.
TFormatDescription* FormatListHead();

// Appends a format for each record of the format plug-in registry; runs once after the plug-in scan.
void RegisterCustomFormats();
