#pragma once
// Print forms and print tables of a database: one printed field (TSinglePrintForm), one form or
// table (TPrintFormDescription) and the forms of a database (TFullPrintFormContent), with their
// defaults, their stored form in the definition file, the drawing order of the fields and the place
// of each field box on the page.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/undef.h"
#include "platform/graphics/graphics.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/hostabi.h"
#include "platform/rtl/types.h"
#include "schema/formcontenterror.h"

class File;
class TStream;
class TStrings;
class TFullDBContent;

inline constexpr size_t MaxPrintFontName = 32;
inline constexpr size_t MaxPrintDLLName = 255;
inline constexpr int32_t PrintPluginPictureStyle = 100;

// Alignments of the field name and the data text (named apart from the popup menus' paLeft ...).
inline constexpr uint8_t palLeft = 0;
inline constexpr uint8_t palRight = 1;
inline constexpr uint8_t palCenter = 2;

// One printed field; the initial values are the defaults (ZeroSingleForm). Positions and sizes are
// designer pixels, lengths inches.
struct TSinglePrintForm {
  int32_t FFieldID = UndefInteger;  // 0 the record number; undefined: no field assigned yet
  int32_t X = 0, Y = 0, W = 0, H = 0;
  AnsiString FFontName = "Arial";  // at most MaxPrintFontName characters
  TFontStyles FFontStyle;
  int32_t FFontHeight = 16;
  uint8_t FAtomAssignePicture = 0;
  bool FHasBorder = true;
  bool FIncludeFieldName = true;
  bool FIsTransparent = false;
  uint8_t FFieldAlignment = palCenter;
  uint8_t FDataAlignment = palLeft;
  int32_t FRealStyle = 2;
  int32_t FPictureStyle = 0;  // 100 and above: the graphic plug-in FPictureID
  int32_t FHistoStep = 10;
  bool FHasRuler = true;
  bool FIsDescendent = false;
  bool FShowPoints = false;
  bool FShowSpline = true;
  bool FShowContours = false;
  bool FIsGaussContour = false;
  TGUID FPictureID{};
  float FLineWidth = 0.005f;
  float FSOR = 0.05f;
  float FAngle = 10;
  float FRatio = 20;
  float FRatio1 = 20;
  float FRatio2 = 30;
  bool FIsFontScale = true;
  // A library name and option bytes carried with the item, never interpreted.
  AnsiString DLLName;  // at most MaxPrintDLLName characters
  uint8_t BinarySize = 0;
  std::array<uint8_t, 255> BinaryArray{};

  bool operator==(const TSinglePrintForm&) const = default;
};

class TPrintFormDescription : public TObject {
 public:
  TPrintFormDescription() = default;
  TPrintFormDescription(const TPrintFormDescription&) = delete;
  TPrintFormDescription& operator=(const TPrintFormDescription&) = delete;

  static void ZeroSingleForm(TSinglePrintForm& SF) { SF = TSinglePrintForm{}; }
  // The defaults of a new print-table column.
  static void ZeroSingleTable(TSinglePrintForm& SF);

  AnsiString FormName;
  int32_t NumberColumns = 1;
  int32_t NumberRows = 1;
  float LeftMargin = 1.0f, RightMargin = 0.3f, TopMargin = 0.3f, BottomMargin = 0.3f;
  float HDistance = 0.02f, VDistance = 0.02f;
  bool HasHeader = false;
  bool HasBorder = false;
  bool HasPageNumbers = false;
  bool HasDateTime = false;
  // Stored and copied; the page follows the program-wide printer orientation.
  bool FIsPortrait = true;
  bool IsTable = false;
  bool IsRowFilling = true;

  uint32_t DataCount() const { return static_cast<uint32_t>(FFormData.size()); }
  bool IsLegal() const { return DataCount() > 0; }
  // The item at a 1-based index; the defaults outside 1..DataCount.
  TSinglePrintForm GetData(uint32_t index) const;
  // Stores the item at a 1-based index in 1..DataCount, else appends it.
  void SetData(uint32_t index, const TSinglePrintForm& value);

  void AssignTo(const TPrintFormDescription& Source);
  void CreateDefaultForm();
  void CreateDefaultTable();
  // Deletes the items whose field DBContent lacks (the record number stays); true when any went.
  bool RemoveUndefined(const TFullDBContent* DBContent);
  // Transparent items first, each group by area, larger first.
  void SortForm();
  // Shifts the items so that the smallest X and the smallest Y become 0.
  void MoveItemsToOrigin();
  // The rectangle of item ControlNo in the cell (RowNo, ColumnNo), in inches from the page's top
  // left corner; the four outputs stay undefined when the inputs place nothing.
  void CalculatePictureRect(float& Left, float& Top, float& Right, float& Bottom, float FieldHeaderSize,
                            int32_t RowNo, int32_t ColumnNo, int32_t ControlNo) const;

  // The stored form; items are moved to the origin first. Results: bytes read or written, -1 on a
  // short transfer or a damaged form. flagFound: the enclosing list carries the version bit.
  int32_t LoadFromFile(int F, int32_t DataID, bool flagFound);
  int32_t SaveToFile(File& F, int32_t DBVersion);
  int32_t LoadFromStream(TStream& Stream, int32_t DataID, bool flagFound);
  int32_t SaveToStream(TStream& Stream, int32_t DBVersion);

  // Writes the form (its items moved to the origin first) and the text description of DBContent to
  // a print template; false without a field list, when the file cannot be made (after the history
  // line and the error box) or on a write error. The old file stays until the new one is complete.
  bool SaveToTextFile(const TFullDBContent* DBContent, const AnsiString& FileName);
  // The first form of a print template; EFormContent when the file is missing, cannot be opened or
  // holds no form. A damaged item ends the item list; the items before it stay. An item of an
  // unknown graphic plug-in is reported and falls back to picture style 0.
  static std::unique_ptr<TPrintFormDescription> CreateFromTextFile(const AnsiString& FileName);

 private:
  template <class TSource>
  int32_t Load(TSource source, int32_t version, bool flagFound);
  template <class TSink>
  int32_t Save(TSink sink, int32_t version);

  std::vector<TSinglePrintForm> FFormData;
};

class TFullPrintFormContent : public TObject {
 public:
  TFullPrintFormContent() = default;
  TFullPrintFormContent(const TFullPrintFormContent&) = delete;
  TFullPrintFormContent& operator=(const TFullPrintFormContent&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // Appends a copy of FM; nullptr appends an empty entry.
  void Add(const TPrintFormDescription* FM);
  void Delete(int32_t index);
  void Clear();
  void ClearItem(int32_t index);
  // The form at a 0-based index; nullptr outside the list or for an empty entry.
  TPrintFormDescription* GetItem(int32_t index) const;
  // index == Count appends a copy; otherwise the entry takes a copy of value (nullptr empties it).
  void SetItem(int32_t index, const TPrintFormDescription* value);
  void Assign(const TFullPrintFormContent& OldForm);
  int32_t GetItemIndex(const TPrintFormDescription* Value) const;
  // The first form of that name, blanks cut at both ends and a to z compared without case.
  TPrintFormDescription* FindForm(const AnsiString& FormName) const;
  void GetFormNames(TStrings* ListNames) const;

  // The stored list; empty entries are not stored. Writing moves each form's items to the origin.
  int32_t SaveToFile(File& F, int32_t DBVersion) const;
  int32_t LoadFromFile(int F, int32_t DataID);
  int32_t SaveToStream(TStream& Stream, int32_t DBVersion) const;
  int32_t LoadFromStream(TStream& Stream, int32_t DataID);

  // Reads a print template, puts its items on the fields of CurrentContent of the same name and
  // type (dropping the others; the record number stays) and appends the form under a name of its
  // own; the appended form, or nullptr without CurrentContent. The readers' EFullContent and
  // EFormContent reach the caller, and nothing is added then.
  TPrintFormDescription* LoadFromTextFile(const TFullDBContent* CurrentContent, const AnsiString& FileName);

 private:
  std::vector<std::unique_ptr<TPrintFormDescription>> FItems;
};
