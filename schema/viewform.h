#pragma once
// The view forms of a database: one placed element (TSingleForm), one form of named pages and
// elements (TFormDescription) and the forms of a database (TFullFormContent), with their stored form
// in the definition file, the default form, the clean-up after the field list changed, and the
// ".vfm" text file that carries one form with its database's field description to another database.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rtl/hostabi.h"
#include "platform/rtl/types.h"
#include "schema/formcontenterror.h"

class File;
class TStream;
class TStrings;
class TFullDBContent;

// The longest property string an element keeps.
inline constexpr size_t MaxPropertyString = 64000;
inline constexpr int32_t MaxGridColumns = 20;
// Picture style of a graphic plug-in element; in memory the form editor adds the plug-in's place.
inline constexpr int32_t PluginPictureStyle = 100;

// Static element kinds, the codes in FFieldID.
inline constexpr int32_t seLabel = -1;
inline constexpr int32_t seSingleLineText = -2;
inline constexpr int32_t seMultiLineText = -3;
inline constexpr int32_t sePrimitiveShape = -4;
inline constexpr int32_t sePicture = -5;
inline constexpr int32_t seList = -6;
inline constexpr int32_t seTable = -7;
inline constexpr int32_t seDate = -8;
inline constexpr int32_t seLinkButton = -9;
inline constexpr int32_t seLinkPage = -10;
inline constexpr int32_t seOLEObject = -11;

// One placed element; the initial values are the defaults (ZeroSingleForm).
struct TSingleForm {
  int32_t FFieldID = 0;  // the ThisID of the field shown; 0 or below a static element
  int32_t FRealStyle = 2;
  int32_t FPictureStyle = 0;
  int32_t FPageNumber = 0;  // 0-based
  int32_t FHistoStep = 10;
  int32_t X = 0, Y = 0, W = 0, H = 0;
  bool FFitPage = false;
  bool FHasRuler = true;
  bool FIsDescendent = false;
  TGUID FPictureID{};
  TObject* FControlStore = nullptr;  // the document window's control for the element; never stored
  uint8_t FRowHeight = 19;
  uint8_t FNWidth = 0;  // entries of FColWidth and FRecordID in use; a stored count above 20 uses none
  std::array<uint8_t, MaxGridColumns + 1> FColWidth = DefaultColumnWidths();  // [1..20], pixels / 2
  std::array<int32_t, MaxGridColumns + 1> FRecordID{};                        // [1..20]
  AnsiString FPropertyString;  // at most MaxPropertyString characters

  static constexpr std::array<uint8_t, MaxGridColumns + 1> DefaultColumnWidths() {
    std::array<uint8_t, MaxGridColumns + 1> widths{};
    for (size_t i = 1; i < widths.size(); ++i) widths[i] = 25;
    return widths;
  }
};

class TFormDescription : public TObject {
 public:
  TFormDescription() = default;
  TFormDescription(const TFormDescription&) = delete;
  TFormDescription& operator=(const TFormDescription&) = delete;

  static void ZeroSingleForm(TSingleForm& SF) { SF = TSingleForm{}; }

  const AnsiString& FormName() const { return FFormName; }
  void SetFormName(const AnsiString& value) { FFormName = value; }
  int32_t PageCount() const { return static_cast<int32_t>(FPages.size()); }
  uint32_t DataCount() const { return static_cast<uint32_t>(FFormData.size()); }
  bool Modified() const { return FModified; }

  // The name of a 0-based page; "" when there is no such page.
  AnsiString GetPageName(uint32_t index) const;
  // Renames a page, or appends one when index is not a page.
  void SetPageName(uint32_t index, const AnsiString& value);
  // The element at a 1-based index; the defaults outside 1..DataCount.
  TSingleForm GetData(uint32_t index) const;
  // Stores the element at a 1-based index in 1..DataCount, else appends it.
  void SetData(uint32_t index, const TSingleForm& value);

  void Assign(const TFormDescription& Value);
  // One page "Default" with the structure, formula and weight fields.
  void CreateDefault();
  // Removes the elements of fields that DBContent lacks and the pages left empty; true when an
  // element was removed. Static elements stay.
  bool RemoveUndefined(const TFullDBContent* DBContent);

  // The stored form. Results: bytes read or written, -1 on a short transfer or a damaged form.
  // flagFound: the enclosing list carries the version bit.
  int32_t LoadFromFile(int F, int32_t DBVersion, bool flagFound);
  int32_t SaveToFile(File& F, int32_t DBVersion) const;
  int32_t LoadFromStream(TStream& Stream, int32_t DBVersion, bool flagFound);
  int32_t SaveToStream(TStream& Stream, int32_t DBVersion) const;

  // Writes the form and the text description of DBContent to a ".vfm" file; false without a field
  // list, when the file cannot be made (after the history line and the error box) or on a write
  // error. Grid settings and property strings are not written.
  bool SaveToTextFile(const TFullDBContent* DBContent, const AnsiString& FileName) const;
  // The form part of a ".vfm" file; EFormContent when the file is missing, cannot be opened or holds
  // no form. An element of an unknown graphic plug-in is reported and becomes a plain element.
  static std::unique_ptr<TFormDescription> CreateFromTextFile(const AnsiString& FileName);

 private:
  template <class TSource>
  int32_t Load(TSource source, int32_t version, bool flagFound);
  template <class TSink>
  int32_t Save(TSink sink, int32_t version) const;

  AnsiString FFormName;
  std::vector<AnsiString> FPages;
  std::vector<TSingleForm> FFormData;
  bool FModified = false;
};

class TFullFormContent : public TObject {
 public:
  TFullFormContent() = default;
  TFullFormContent(const TFullFormContent&) = delete;
  TFullFormContent& operator=(const TFullFormContent&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // Appends a copy of FM; nullptr appends an empty slot.
  void Add(const TFormDescription* FM);
  void Delete(int32_t index);
  void Clear();
  void ClearItem(int32_t index);
  // The form at a 0-based index; nullptr outside the list or for an empty slot.
  TFormDescription* GetItem(int32_t index) const;
  // index == Count appends a copy; otherwise the slot takes a copy of value (nullptr empties it).
  void SetItem(int32_t index, const TFormDescription* value);
  void Assign(const TFullFormContent& OldForm);
  int32_t GetItemIndex(const TFormDescription* Value) const;
  // The first form of that name, blanks cut at both ends and a to z compared without case.
  TFormDescription* FindForm(const AnsiString& FormName) const;
  // Every form's name with the form attached, in list order.
  void GetFormNames(TStrings* ListNames) const;

  int32_t SaveToFile(File& F, int32_t DBVersion) const;
  int32_t LoadFromFile(int F, int32_t DBVersion);
  int32_t SaveToStream(TStream& Stream, int32_t DBVersion) const;
  int32_t LoadFromStream(TStream& Stream, int32_t DBVersion);

  // Reads a ".vfm" file, puts its elements on the fields of CurrentContent of the same name and type
  // (dropping the others and the pages left empty) and appends the form under a name of its own;
  // the appended form, or nullptr without a field list. The readers' EFullContent and EFormContent
  // reach the caller.
  TFormDescription* LoadFromTextFile(const TFullDBContent* CurrentContent, const AnsiString& FileName);

 private:
  std::vector<std::unique_ptr<TFormDescription>> FItems;
};
