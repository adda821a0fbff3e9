#pragma once
// The value of one field in one record (one cell of a database): what it holds for every field
// type, its creation, emptying, defaults and auto-increment values, and its stream form, in which
// every record is stored. A record on disk is the stream forms of its values one after another,
// with nothing in the bytes to tell their types: the reader takes them from the field definition.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/virtarray.h"
#include "drawing/drawmolecule.h"
#include "molecule/formula.h"
#include "platform/graphics/pictures.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/types.h"

class TMetafile;
class TSingleBase;
class TSpectrum;
class TListMain;
class TListMaintain;
class TStream;
class Variant;
enum TSpectrumType : uint8_t;

// Field type numbers of the values.
namespace ftv {
inline constexpr int32_t Structure = 1, BruttoFormula = 2, Real = 3, RealUnits = 4, Integer = 5,
                         ANSIString = 6, List = 7, Text = 8, Boolean = 9, ResFunction = 10, Calculated = 11,
                         Picture = 12, Object = 13, Date = 14, Record = 15, Function = 16, PackedArray = 17,
                         ChemStructure = 18, DatabaseLink = 19, WWWLink = 20, Reaction = 21, Binary = 22,
                         FileLink = 23, NMRMultiplets = 24, PluginData = 500;
}  // namespace ftv

// The kept auto-increment maximum of a new value.
inline constexpr char InitialMaxValue[] = "00000000";

// The longest Text value stored; a longer one is cut.
inline constexpr uint32_t MaxStoredTextLength = 65500;

// Picture cell kinds.
inline constexpr uint16_t pkBitmap = 0, pkIcon = 1, pkMetafile = 2, pkNone = 3, pkJPEG = 4, pkGIF = 5;

// Bytes of an OLE blob's header; its third 32-bit word is the length of the data behind it.
inline constexpr int OleHeaderSize = 12;

// An item of a Reaction value: a record number and its side (bit 0 reactant, bit 1 product).
inline constexpr uint32_t ReactionItemSize = 5;

// The atom list of one row: the value's own list, or for NMR multiplets a new list that the holder
// owns. Empty (nil) when the row has none.
class TRowAssignment {
 public:
  TRowAssignment() = default;
  explicit TRowAssignment(TListar* Own) : FList(Own) {}
  explicit TRowAssignment(std::unique_ptr<TListar> Made) : FMade(std::move(Made)), FList(FMade.get()) {}
  TListar* get() const { return FList; }
  TListar* operator->() const { return FList; }
  explicit operator bool() const { return FList != nullptr; }

 private:
  std::unique_ptr<TListar> FMade;
  TListar* FList = nullptr;
};

// The aggregates of CalculateCommand, as the expression evaluator numbers the suffixes ".SUM",
// ".COUNT", ".AVE", ".DISP", ".MIN" and ".MAX".
inline constexpr int32_t acSum = 1, acCount = 2, acAve = 3, acDisp = 4, acMin = 5, acMax = 6;

class TSingleEntry : public TObject {
 public:
  // An empty value of the field (AOwner may be nil: a field without a definition).
  TSingleEntry(TSingleBase* AOwner, int32_t FieldType, int32_t ArraySize, bool IsRange, bool IsAtomAssigned,
               TListMaintain* ListContent);
  ~TSingleEntry() override;
  TSingleEntry(const TSingleEntry&) = delete;
  TSingleEntry& operator=(const TSingleEntry&) = delete;

  // An empty value of the same shape, definition, list directory and column lists.
  std::unique_ptr<TSingleEntry> Clone() const;
  // Empties the value, or sets it from the default text DW ("low...high" or one text for both
  // ends); with IsIncremented the next auto-increment value instead.
  void EntryZero(bool IsIncremented, const AnsiString& DW);
  // Same array size, type, range and atom-assigned flags.
  bool DataEqual(const TSingleEntry* Value) const;
  // NMR multiplets: the multiplet count of the stored list (0 below 7 bytes); else FNRow.
  uint16_t NRow() const;
  void SetNRow(uint16_t Value) { FNRow = Value; }
  // Arrays: appends a row of empty cells (one blank for texts, undefined numbers and dates, no
  // picture or molecule, a new atom list when atom-assigned) and counts it. Records without atoms,
  // single values and other types are left alone.
  void AddEmptyRow();
  // Arrays: removes row RowNo (1-based) with its atom list; anything else is left alone.
  void DeleteRow(int32_t RowNo);
  // Sets column ColumnNo (1-based) of the last row of an array from text ("low..high" for a range;
  // numbers with ".", dates in the short date format, Booleans by their first letter T or F, list
  // items by name); false, nothing changed, for text it cannot read.
  bool EditLastRow(const AnsiString& InputData, int32_t ColumnNo);
  // Appends a copy of row RowNo of ASource, an array of the same shape: list items and database
  // names mapped by name into this value's lists (appended when missing); atom lists start empty.
  void AddRowData(const TSingleEntry& ASource, int32_t RowNo);
  // Merges ASource into this array, ANSIString or Text value. AMergeType 1 appends everything, 2
  // only rows or texts not there yet (ACase, AAlphanumerical: how texts compare), 3 fills only an
  // empty value; single texts are joined by AMergeDelimiter.
  void MergeData(const TSingleEntry& ASource, int32_t AMergeType, const AnsiString& AMergeDelimiter,
                 bool ACase, bool AAlphanumerical);
  // Whether CompareValue occurs in the value (numbers, list names, flags, texts); with IsReplace
  // every occurrence becomes ReplaceValue. Texts: replaceType 1 replaces the first occurrence and
  // all after it, 2 all up to and including it, other values every occurrence; "*" with IsReplace
  // replaces whole texts.
  bool ReplaceData(const Variant& CompareValue, const Variant& ReplaceValue, bool CaseSensitive,
                   bool WholeWord, bool IsReplace, int32_t replaceType);
  // Empties the value (EntryZero with IsIncremented and DefaultValue), then takes Source's value
  // converted into this field's type; a nil Source keeps the default. False, the default kept, for
  // a pair of types that does not convert or a value that does not read. Packing a number array
  // sorts Source's rows by X.
  bool ReadDataFrom(TSingleEntry* Source, bool IsIncremented, const AnsiString& DefaultValue);
  // X and Y of row N of a packed array of more than one row; else both undefined.
  void GetPackedData(int32_t N, float& XX, float& YY) const;

  // The value at the stream's position in its stored form: the bytes written or read, -1 when
  // anything failed (the value may then be partly read). IsOpen decodes a structure's atoms and
  // bonds, IsConnection also its connections and formula.
  int32_t SaveToStream(TStream& Stream);
  int32_t LoadFromStream(TStream& Stream, bool IsOpen, bool IsConnection);
  // The stored structure of this Structure value at the stream's position read into Mol, emptied
  // first, as an opened read gives it; IsConnection also defines its connections, though not its
  // formula. For a reader that keeps a molecule of its own; EReadError when the bytes end early.
  void ReadStructureInto(TStream& Stream, TSimpleMolecule& Mol, bool IsConnection) const;

  // Arrays of numbers and packed points. Number lists are 1-based and owned by the caller; the
  // operations re-dimension and fill them.
  // Cell Index (1-based, counted row by row) of a Real or Integer value, a text cell, or a link row
  // (texts joined by tabs); an empty Variant outside the cells and for other types.
  Variant GetValue(int32_t Index) const;
  // One list a column of a Real, Real+units or Integer array (the cells' starts), or X and Y of a
  // packed array; false for another shape.
  bool GetXYData(const std::vector<TFloatListar*>& Lists) const;
  // The starts of each column into Values and, for a range, the ends into Ends: a TLongListar
  // receives integers, a TFloatListar singles; a list of another class makes the result false.
  bool GetDigitData(const std::vector<TVirtArray*>& Values, const std::vector<TVirtArray*>& Ends) const;
  // Replaces the value by the lists' rows (the shapes of GetXYData). A packed array is sorted by X
  // (the caller's lists too), splined and sampled at equal steps. Lists of different counts, or more
  // rows than a value holds, leave the value empty.
  void SetXYData(const std::vector<TFloatListar*>& Lists);
  // Orders the rows of a number or text array by column ColomnNo (1-based), undefined numbers
  // first; the rows' atom lists move with them.
  void SortArray(int32_t ColomnNo, bool IsAscendent, bool IsCase);
  // The cubic spline through the rows of a two-column array of more than two rows (sorted by X
  // first, which changes the value): X, Y and the coefficients B, C, D.
  bool CreateSpline(TFloatListar* X, TFloatListar* Y, TFloatListar* B, TFloatListar* C, TFloatListar* D);
  // A plotted spectrum of the value, named after the field; nil for kinds that cannot be made.
  std::unique_ptr<TSpectrum> CreateSpectrum(TSpectrumType SType);
  // A new Integer (every item integral) or Real array without a field, one column a list; nil with
  // a message for empty lists or lists of different counts.
  static std::unique_ptr<TSingleEntry> ArraysToSingleEntry(const std::vector<TFloatListar*>& Lists);
  // An aggregate (acSum … acMax) of a one-column number array; UndefReal where it has none.
  float CalculateCommand(int32_t CommandID) const;
  // Binary, NMR multiplets and plug-in values: the DLength bytes at DStorage become the value.
  void ReadCustomData(int32_t DLength, const void* DStorage);
  // NMR multiplets: corrects the stored list by the lines of AMult at the spectrometer frequency
  // AFreq and, when OM is a molecule, gives the multiplets their multiplicities from it.
  void CorrectFrequencyMultiplicity(float AFreq, const TStrings* AMult, TObject* OM);
  // A Real or Real+units value filled with a fixed pattern over the list "TEST2E".
  void FillTest();

  // Atom lists. EnumerateAssignment renumbers every list (new atom number by old one; numbers that
  // map outside the list's atoms are removed); ReturnAssignment gives row RowNo's list (1-based);
  // SetAssignment replaces it by a copy of NewAssignment.
  void EnumerateAssignment(const TListar* AEnumerator);
  TRowAssignment ReturnAssignment(int32_t RowNo) const;
  void SetAssignment(int32_t RowNo, const TListar* NewAssignment);

  // One cell as a text and a number (an empty text and UndefReal when it has none); Real+units
  // cells in the main unit of their column.
  void GetPropValue(int32_t RowNo, int32_t ColNo, AnsiString& Text, float& Number) const;
  // The number of a Real, Real+units or Integer cell as GetPropValue gives it, without the text;
  // UndefReal for other types.
  float PropNumber(int32_t RowNo, int32_t ColNo) const;
  // Sets one cell of a text, Real or Integer array (both ends of a range cell).
  void SetPropValue(int32_t RowNo, int32_t ColNo, const AnsiString& Text, float Number);

  // The value as a byte array (Variant array of bytes, bounds 1 to n): its stored form, or for a
  // DatabaseLink its texts with the database names. Writing resets the value to the field's default
  // and then reads the bytes; bytes that do not read whole leave the default.
  Variant VariantData();
  void SetVariantData(const Variant& Value);
  // An OLE container's stored form read into the value; true when one was read.
  bool SetOLEObjectFromStream(TStream& Stream);
  // The older stream form to write (1 to 3); any other number writes the current form.
  void SetOldVersionWrite(int32_t Value) { FOldVersionWrite = Value >= 1 && Value <= 3 ? Value : 0; }
  // AsText without its closing line end.
  AnsiString AsStringText();

  // Setters: one value into a value of the matching type, else false and nothing changed. An array
  // (emptied by the caller) gets one row: the value in its first cell (both ends of a range), every
  // other cell empty. SetPictureValue always consumes the metafile.
  bool SetSingleValue(float Value);
  bool SetIntegerValue(int32_t Value);
  bool SetBooleanValue(bool Value);
  bool SetStringValue(const AnsiString& Value);
  bool SetPictureValue(std::unique_ptr<TMetafile> Value);

  // Converters: this value (emptied by the caller) from S of another type; false, nothing changed,
  // for a pair of types the converter does not take. S is never changed.
  bool RealToReal(const TSingleEntry& S);
  bool RealToInteger(const TSingleEntry& S);
  bool IntegerToInteger(const TSingleEntry& S);
  bool IntegerToReal(const TSingleEntry& S);
  bool RealToString(const TSingleEntry& S);
  bool IntegerToString(const TSingleEntry& S);
  bool StringToList(const TSingleEntry& S);
  bool DigitToBoolean(const TSingleEntry& S);
  bool StringToDigit(const TSingleEntry& S);
  bool StringToBoolean(const TSingleEntry& S);
  bool StringToString(const TSingleEntry& S);
  bool StringToLink(const TSingleEntry& S);
  bool LinkToString(const TSingleEntry& S);
  bool ListToString(const TSingleEntry& S);
  bool ListToList(const TSingleEntry& S);

  // Readers of text (AText: the whole text; nil gives false). TextReader parses delimited text into
  // this text array and gives the narrowest type of its cells (5 Integer, 3 Real, 6 text; -1 when it
  // does not apply). The others read the text into a value of their types; ContentFromText chooses
  // the reader by the field type. LinesToString makes every line a row of a text array, or joins the
  // lines of a single text.
  int32_t TextReader(const char* AText);
  bool TextToStructure(const char* AText);
  bool TextToDigit(const char* AText);
  bool TextToEnumerated(const char* AText);
  bool TextToString(const char* AText);
  bool TextToBoolean(const char* AText);
  bool TextToList(const char* AText);
  bool TextToLink(const char* AText);
  bool ContentFromText(const char* AText);
  // The same for a buffer of Length bytes that need not hold a terminating zero (the text ends at
  // the first zero byte, else at the buffer's end).
  int32_t TextReader(const char* AText, size_t Length);
  bool ContentFromText(const char* AText, size_t Length);
  bool LinesToString(const char* AText);

  // Structure values: clears the molecule's key and makes its structure keys anew.
  void inchiKeyCalculate();

  // The value as one number (ranges: the midpoint of two defined ends; arrays: the first cell;
  // Real+units in the main unit); the undefined real when the type has none. ANSIString values
  // keep the numbers read in FR; Boolean and Date arrays copy their first cell into FB and FD.
  float AsSingle();
  int32_t AsInteger();
  // Booleans their truth, every other type whether the value holds something.
  bool AsBoolean();
  // The multi-line text: rows on CR LF lines, numbers padded, "???" for undefined ones, atom lists
  // after "    ##atoms:"; a structure's molfile.
  AnsiString AsText();
  // The one-line text: a structure's gross formula, else the first line of AsText.
  AnsiString AsString();
  // The trimmed, non-empty lines of AsText, each with the undefined integer as its object.
  void FillStringList(TStrings& LS);
  // Text and ResFunction values take the text over (true when one is given); other types: false.
  bool SetText(std::unique_ptr<AnsiString> Value);
  // Value in the unit item ItemID of the list converted to the list's main unit (item 1).
  float Recalculate(float Value, int32_t ItemID, const TListMain* ListID) const;

  // The value's cells for printed and viewed forms, row after row, numbers in RealStyle; the
  // columns per row, -1 on failure. With IsStructureText, an atom-assigned value fills 999 lines,
  // line n - 1 holding the texts of atom n.
  int32_t CreatePictureStrings(TStrings* DataList, int32_t RealStyle, bool IsStructureText);
  // The one-line grid text of a single value; empty for arrays.
  AnsiString GridString(int32_t RealStyle);

  bool IsEmpty() const;
  bool IsCellEmpty(int32_t RowNo, int32_t ColNo) const;
  // Some cell equals the query (converted to the value's type).
  bool FindExact(const Variant& QueryFind, bool IsCase) const;
  // Some cell lies within the bounds given as text (an empty bound is open); a bound that is not a
  // number raises EConvertError.
  bool ContainsData(const AnsiString& AFrom, const AnsiString& ATo) const;
  // The same value as another record's, under the text and structure comparison options.
  bool DataIdentical(TSingleEntry* CompareEntry, bool IsCase, bool IsRemove, const AnsiString& StringUpTo,
                     int32_t TautomerType, int32_t StereoType, int32_t SaltPartSearch, float MW1, float MW2);
  // Row RowNo of ASource is already among this value's rows (true also when they cannot be compared).
  bool CompareArrayData(const TSingleEntry* ASource, int32_t RowNo, bool ACase, bool AAlphanumerical) const;

  // A value of the row-table types (3, 4, 5, 7, 9, 12, 14, 15, 18) or string-list types (6, 19,
  // 20, 23) with columns.
  bool IsArrayValue() const;
  // Bytes of one row of the row table: the cells without the row's atom list.
  uint32_t RowCellSize() const;

  AnsiString FMaxValue = InitialMaxValue;  // the base of the next auto-increment value
  bool FIsProtected = false;               // stored numbers are scrambled
  int32_t FTableIndex = 0;
  int32_t FOldVersionWrite = 0;  // 0 the current stream form; 1 to 3 that of an older generation
  int32_t FOldVersionRead = 0;
  bool FIsForExternal = false;  // an engine stream for outside consumers: Calculated values carry an f32
  int32_t FFieldType = 0;
  uint8_t FArraySize = 0;
  uint16_t FNRow = 0;
  bool FIsRange = false;
  bool FIsAtomAssigned = false;
  TSingleBase* FSingleField = nullptr;    // not owned
  TListMaintain* FListContent = nullptr;  // not owned
  std::array<int32_t, 9> FUnitMeasure{};
  std::array<TListMain*, 9> FUnitPointer{};  // not owned
  std::array<int32_t, 2> FL{};
  std::array<float, 2> FR{};
  std::array<AnsiString, 2> FS;
  bool FB = false;
  TDateTime FD = 0;

  // The value objects, each made only for the types that hold it.
  std::unique_ptr<TDrawMolecule> FMolecule;  // 1, single 18
  std::unique_ptr<TFormula> FFormula;        // 2
  // Text and ResFunction: the text up to its first zero byte; nil when empty.
  std::unique_ptr<AnsiString> FText;
  std::unique_ptr<TPicture> FPicture;  // single 12
  // Object: the OLE blob (header and data); Binary, NMR multiplets and plug-in data: FL[0] bytes.
  std::unique_ptr<std::vector<uint8_t>> FBlock;
  // Arrays of 3, 4, 5, 7, 9, 14: FNRow rows of RowCellSize bytes; 17: the 16-bit packed values;
  // 21: the reaction items.
  std::unique_ptr<TVirtArray> FRows;
  // The atom list of each row of an atom-assigned array of 3, 4, 5, 7, 9, 12 and 15 (owned).
  std::vector<std::unique_ptr<TListar>> FRowAtoms;
  std::vector<std::unique_ptr<TPicture>> FRowPictures;        // 12: FArraySize a row
  std::vector<std::unique_ptr<TDrawMolecule>> FRowMolecules;  // 18: one a row, nil for none
  // 6 and 23: FArraySize strings a row (two a cell for a range), the row's atom list as the
  // object of its first string (owned by the list); 19: two strings a row, the first with the
  // absolute reference ID as its object, the second with 1 when the ID is negative; 20: two a row.
  std::unique_ptr<TStringList> FStrings;
  std::unique_ptr<TListar> FAAss;  // atom list of an atom-assigned single value

 private:
  struct TMaxValueReading {
    AnsiString Text;
    int32_t FieldType = -1;  // none read yet
    bool Valid = false;
    double Value = 0;
  } FMaxValueRead;
  // Atom lists of rows emptied, taken again by the next rows read: reading record after record
  // into one value then makes no list of its own for each row.
  std::vector<std::unique_ptr<TListar>> FSpareRowAtoms;
  AnsiString FReadText;  // the room of ReadStringInto

  void PrepareStructureKeys(TSimpleMolecule& Mol) const;
  AnsiString ReactionText() const;
  AnsiString UnitName(int Column) const;
  bool StructureIdentical(TSingleEntry& Other, int32_t TautomerType, int32_t StereoType,
                          int32_t SaltPartSearch, float MW1, float MW2);
  void EmptyArray();
  void TrackMaxValue();
  // FMaxValue read as a number of this value's type, remembered with the text it was read from:
  // records read one after the other mostly leave the text as it was.
  bool ReadMaxValue(double& Value);
  void ResetToDefault();
  bool ReadVariantBytes(TStream& S);
  void WriteLinkBytes(TStream& S) const;
  void ReadLinkBytes(TStream& S);
  AnsiString ReferenceName(int32_t ID, bool NumberWithoutList) const;
  int32_t LinkRowID(int32_t Row) const;
  bool RewriteMultiplets(const std::function<bool(TStream&)>& Change);
  template <class Visit>
  void ForEachAtomList(Visit&& visit) const;
  void PackPoints(TFloatListar& X, TFloatListar& Y, uint32_t n);
  // The conversions of ReadDataFrom that no public converter does (this value emptied first).
  bool BooleanToNumber(const TSingleEntry& S);
  bool BooleanToString(const TSingleEntry& S);
  bool BooleanToBoolean(const TSingleEntry& S);
  bool PictureToPicture(const TSingleEntry& S);
  bool ObjectToObject(const TSingleEntry& S);
  bool StringToDate(TSingleEntry& S);
  bool DateToDate(const TSingleEntry& S);
  bool RecordToRecord(const TSingleEntry& S);
  bool LinkToLink(const TSingleEntry& S);
  bool PackedToDigit(const TSingleEntry& S);
  bool DigitToPacked(TSingleEntry& S);
  bool PackedToPacked(const TSingleEntry& S);
  bool PeaksToMultiplets(const TSingleEntry& S);
  bool ChemStructureToStructure(const TSingleEntry& S);
  bool ChemStructureToArray(const TSingleEntry& S);
  bool NumberToList(TSingleEntry& S);
  bool ReadAsText(TSingleEntry& S);
  // The ID in the list of this value's column of S's item ID in S's list of that column (appended
  // when missing); the ID itself when S has no list or this value none, undefined stays undefined.
  int32_t MapItemID(const TSingleEntry& S, int32_t ID, int Column);
  bool StringsToPacked(const TSingleEntry& S);
  std::unique_ptr<TSingleEntry> ParseText(const char* AText);
  void WriteValue(TStream& S);
  void ReadValue(TStream& S, bool IsOpen, bool IsConnection);
  void WriteMolecule(TStream& S, TDrawMolecule* Mol, bool Protect);
  void ReadMolecule(TStream& S, TSimpleMolecule& Mol, bool IsOpen, bool IsConnection, bool Protect) const;
  void WriteRows(TStream& S);
  void ReadRows(TStream& S, bool IsOpen, bool IsConnection);
  void WriteStringArray(TStream& S);
  void ReadStringArray(TStream& S);
  void WriteLinkArray(TStream& S);
  void ReadLinkArray(TStream& S);
  void WriteString(TStream& S, const AnsiString& Text) const;
  AnsiString ReadString(TStream& S) const;
  void ReadStringTo(TStream& S, AnsiString& Text) const;
  // Reads a text into Text, which is left as it was when the read fails. The text goes to
  // FReadText first and the two swap, so that both keep their room for the next record.
  void ReadStringInto(TStream& S, AnsiString& Text);
};

// Replaces S by the next auto-increment value for the field type: numbers plus 1, other texts
// counted up like an odometer (0 to 9, A to Z, a to z, with carry).
void IncrementValueText(AnsiString& S, int32_t FieldType);

// An OLE blob as stored: the header and its data. ReadOleObjectData replaces Block (nil after a
// failure, which it passes on); both return 12 + the data length; the writer -1 without a block.
int32_t ReadOleObjectData(TStream& Stream, std::unique_ptr<std::vector<uint8_t>>& Block);
int32_t WriteOleObjectData(TStream& Stream, const std::vector<uint8_t>* Block);

// A picture cell: 2 for kind 3 (no picture), 6 + the graphic's length, -1 on failure. The reader
// makes the picture when nil and removes its graphic first. Pictures of other classes than the
// five stored kinds (PNG) are stored as bitmaps with the same pixels.
int32_t SavePictureToStream(TStream& Stream, const TPicture* Picture);
int32_t LoadPictureFromStream(TStream& Stream, std::unique_ptr<TPicture>& Picture);

bool BlocksEqual(const void* A, const void* B, int32_t LengthA, int32_t LengthB);
