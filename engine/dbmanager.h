#pragma once
// One open database: its definition, the address lists of its data files, the shared record
// buffer, the key store and its settings. The document window of a database owns one; code that
// works on another database (copying, merging, index builds) makes its own.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/progressevent.h"
#include "core/undef.h"
#include "core/virtarray.h"
#include "engine/addresslists.h"
#include "engine/appendrun.h"
#include "engine/editbatch.h"
#include "engine/engineservices.h"
#include "engine/freespace.h"
#include "engine/indexmanager.h"
#include "engine/intentfile.h"
#include "engine/passwords.h"
#include "engine/readahead.h"
#include "engine/readhandles.h"
#include "engine/unflushedfiles.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/filelock.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/types.h"
#include "records/fullentrycontent.h"
#include "recordsets/sort/idlookup.h"
#include "schema/dbcontent.h"
#include "schema/tableview.h"
#include "schema/viewform.h"

class File;
class TDBManager;
class TDiversityCalculations;
class TDiversityObject;
class TDrawMolecule;
class TSimpleMolecule;
class TSortArray;
class TStream;
class TEngineProcessWindow;
class TInt32List;
class TKeyCollector;
struct TRewrittenAddresses;
class Variant;
class TListMaintain;
class TStrings;
class TThread;

// Failures of the engine: the message is shown by the caller.
ZARN_DECLARE_EXCEPTION(EBadData, Exception)

// Called when the loader adds records: the first and last new record numbers.
using TCountChangeEvent = std::function<void(int32_t NStart, int32_t NFinal)>;

// Tables of a database: the main table and three sub-tables.
inline constexpr int MaxTables = 4;

// The most main-table records an address cache may list; the open scans a database with more. Tests
// lower it, since reaching it takes gigabytes of data files.
inline int64_t AddressCacheRecordLimit = 2100000000;

// "<path>.~<ext>": the backup of a file while it is rewritten.
AnsiString BackupFileName(const AnsiString& FileName);
// Replaces the backup by a copy of the file; the file itself stays in place.
bool MakeBackupFile(const AnsiString& FileName);
// Puts the backup back in place of the file in one step; false when there is none or it cannot be
// moved (ten tries, 100 ms apart).
bool RestoreBackupFile(const AnsiString& FileName);

class TDBManager : public TObject {
 public:
  // An engine without a database: every field at its initial value.
  TDBManager() = default;
  // Creates the database FileName (path without extension) with the field list Content, or opens
  // it when Content is nil. AIDFieldName names the key field ("" none). SyncThread: every record
  // is loaded before the constructor returns. createOnlyContent: stop once the definition and the
  // record buffer are ready. Raises EBadData or EInOutError; a partly built engine is freed.
  TDBManager(TObject* AOwner, TListMaintain* CommonList, const AnsiString& FileName,
             std::unique_ptr<TFullDBContent> Content, const AnsiString& AIDFieldName, bool SyncThread,
             bool createOnlyContent);
  // Writes the definition file back when a selected name changed.
  ~TDBManager() override;
  TDBManager(const TDBManager&) = delete;
  TDBManager& operator=(const TDBManager&) = delete;

  // The database lies on this machine: always.
  bool IsRemote() const { return false; }

  // The database name: the definition file's name without folder and extension.
  const AnsiString& DatabaseName() const { return FName; }
  // Every field's name with its type in the low 16 bits and its array size above as the object.
  void GetFieldNames(TStrings& SL) const;
  // Makes field IDFieldNo the key field (-1 none) and collects its values from every data file of
  // its table. Always true.
  bool InitializeIDField(int32_t IDFieldNo);

  // Reading records. Physical record EN of every table into the shared record buffer; false for a
  // busy engine, EN out of range, or a damaged record. A table whose data file is missing gives
  // empty values.
  bool ReadEntry(int32_t EN);
  // Appends to IDList the value of field IDFieldName (an integer or text line from position 3 on,
  // name compared ignoring case) of a record holding InChIKey, from the index; nothing when none.
  void FindStructure(const AnsiString& InChIKey, const AnsiString& IDFieldName, TStrings* IDList);
  // The same into the caller's content, changing nothing of the engine.
  bool ReadExternalContent(int32_t EN, TFullEntryContent* FContent);
  // Runs of reads of one table keeping one data file open in the caller's F and ELast (start with
  // F unset and ELast -1; close F at the end when ELast >= 0). IsOpen false reads only what a
  // structure record holds before its atoms.
  bool ReadQuickEntry(int& F, int32_t EN, int32_t& ELast, bool IsOpen, int32_t TableIndex);
  // The same into the caller's content; safe on worker threads while the main thread reads.
  // IsConnection false leaves the connections and gross formula of the structures read unworked.
  bool ReadQuickEntryInExternal(TFullEntryContent* Content, int& F, int32_t EN, int32_t& ELast, bool IsOpen,
                                int32_t TableIndex, bool IsConnection = true) const;
  // Puts F on data file n of table TableIndex for such runs: the file already open stays, another
  // is closed.
  void SwitchQuickFile(int& F, int32_t& ELast, int32_t n, int32_t TableIndex) const;
  // The structure that begins record Index of the main table into Molecule.
  bool ReadQuickStructure(File& F, int32_t Index, int32_t& ELast, TDrawMolecule* Molecule, bool IsOpen);

  // Writing records from the shared record buffer; the callers move the edit date. Nothing is
  // written while updating is off, the database is read-only, or its edit password was not given.
  // The record buffer at every field's default (an auto-increment field at its next number), the
  // values of a new record.
  void ResetRecordBuffer();
  // True when an append can succeed: room for a record and more than 100,000 free bytes.
  bool CanAppend() const;
  // Appends the record at the end of data file n (AtEnd: the last one, else the first with room):
  // its physical number, or 0 when nothing was appended; a failed write leaves every file as it was.
  int32_t AppendEntry(bool AtEnd);
  // Writes the record over physical record EN: true when written, also for EN out of range; false
  // when nothing may be written or a write failed. A data file whose part changes size is replaced
  // whole by a complete copy. Raises EInOutError 64611 for a temporary database.
  bool EditEntry(int32_t EN);
  // A batch of edits, ended by the caller as a transaction is (editbatch.h). Edits that keep every
  // part's size wait in memory and reach the data files together at the batch's end; an edit that
  // resizes a part writes the waiting ones first. Reads of the shared record buffer see the waiting
  // edits (a read of a waiting record writes the batch first). Worker threads must not read during
  // a batch, as during any edit. An engine freed with a batch open writes it first.
  void BeginEditBatch();
  // Deletes the physical records EntryNumbers (distinct, 1..NTotalPhysical; sorted here): each data
  // file holding one is rewritten without them, later numbers close up, the index and key store drop
  // them, and emptied data files are removed with the later files moving down one number each, so
  // the records keep their order. True when done or the list is empty; false when nothing may be
  // written, disk space is short, or a rewrite failed (deletions already made stay, the index and
  // key store drop exactly those, and the window is asked to close).
  bool DeleteEntries(TInt32List& EntryNumbers);
  // Writes the waiting edits and ends the batch. False when they could not be written: every data
  // file is then as before them, and the key store and index are read back from the files.
  bool EndEditBatch();
  bool InEditBatch() const { return FEditBatch != nullptr; }

  // Changing fields of many records (replacedata.cpp). Each data file holding a listed record is
  // rewritten once, its other records copied byte for byte; the data files of one number are put in
  // place together. Results: 0 done or nothing to do, 1 cancelled, 2 an I/O error or a record that
  // would not read or write (that data file unchanged, earlier ones keep their changes), 3 an
  // exception, 4 a list missing.
  // Finds VSearch in the named fields of the listed records (sorted ascending in place) and
  // replaces it (TSingleEntry::ReplaceData). FP: the progress window, polled for a cancel every
  // record number divisible by 10; a cancel leaves the file being rewritten unchanged.
  int32_t ReplaceData(TInt32List* ListEntries, const TStringList* ListFields, const Variant& VSearch,
                      const Variant& VReplace, bool IsCase, bool IsWord, TEngineProcessWindow* FP,
                      int32_t replaceType);
  // Sets field FieldName (any letter case) of the listed records: 0 to NewValue, 1 to NewValue
  // counted up once per record in list order, 2 NewValue before the text, 3 after it, 4 the value
  // increased by the integer NewValue (1 when it is none). AOnProgress every 10 records; a cancel
  // keeps the records changed before it. 0, 1, 2, or 4 for an unknown field.
  int32_t SubstituteValues(const AnsiString& FieldName, const AnsiString& NewValue, int32_t SubstituteType,
                           const TInt32List* EntryList, const TDisplayRecCancelEvent& AOnProgress);
  // Writes RF(i) (1-based) into the real field FieldNumber of physical record Enumerator[i - 1],
  // in place; failures go to the history log.
  void EditRFactors(int32_t FieldNumber, const TInt32List* Enumerator, const TFloatListar* RF);
  // Merging from outside (overridedata.cpp), results as above; the rewritten data files keep their
  // previous content as ".~" files. Copies the fields of source record SourceList[i] of AMSource
  // into destination record DestinationList[i], applied in destination order: Match[m] is the
  // destination field of source field m (-1 none). Mergetype (or mergeTypes[destination field]) 0
  // overwrites, 1 adds all data, 2 adds only new data, for text lines, long texts and arrays (record
  // fields row by row with their members). checkQuality keeps a destination structure of the same
  // skeleton whose layout scores higher. Raises EInOutError 64611 for a temporary database.
  int32_t OverrideData(TDBManager* AMSource, const TInt32List* SourceList, const TInt32List* DestinationList,
                       const TInt32List* Match, int32_t Mergetype, const AnsiString& MergeDelimiter,
                       bool IsCase, bool IsAlphanumerical, bool checkQuality, const TInt32List* mergeTypes);
  // Sets fields of record EntryMatch[i] (> 0) from the cells of line StartLine + i of the text file,
  // split at DelimChar and trimmed: FieldMatch[3 + c] is the field of column c (-1 none). An empty
  // cell asks once per call whether the old values stay; without anyone to ask RetainDBContent
  // answers. The rewritten data files keep no ".~" file.
  int32_t OverrideDataFromExtraction(const AnsiString& FileName, const TInt32List* EntryMatch,
                                     const TInt32List* FieldMatch, char DelimChar, int32_t StartLine,
                                     int32_t EndLine, bool RetainDBContent);

  // The data files and their address lists.
  // "<dir><name>": the name of every file of the database without its extension.
  AnsiString BaseName() const { return FDir + FName; }
  // Data file n of table t.
  AnsiString DataFileName(int32_t TableIndex, int32_t n) const;
  // Records over the main table's data files.
  int32_t NTotalPhysical() const;
  // Records in main-table data file Index; 0 without a list, out of range or for an empty slot.
  int32_t FileEntryCount(int32_t Index) const;
  // Physical record Index to its data file and 1-based position there; (-1, 0) when out of range.
  void GetSO(int32_t Index, int32_t& FNumber, int32_t& ENumber) const;
  // The largest and the summed sizes of the data files of all tables.
  int32_t GetMaxFileSize() const;
  int64_t GetTotalDataSize() const;
  // Creates the next numbered data file of every existing table; false when one fails (the tables
  // after it are not touched) or every number is taken.
  bool AddDataFile();
  // The first data file with room for one more record, creating one when none has; -1 on failure.
  int32_t FindDataFileWithRoom();
  // One length-prefixed block at the handle's position into Mem, which only grows: the length, or
  // -1 for a bad handle, a short read, or a length the file cannot hold.
  static int32_t SafeReadBinary(int FileHandle, std::vector<uint8_t>& Mem);
  static int32_t ReadSizedBlock(int FileHandle, std::vector<uint8_t>& Mem);
  // Run once at open: moves the highest data files into empty numbers so that the numbering is
  // dense again, and deletes the address caches and index files after a move.
  void CloseFileNumberGaps();
  // The address cache "<name>[_t].adb" of every table, with its index file "<name>[_t].idx".
  // At open, into empty lists: true when every list and index came from a current cache (or there
  // is no data file), false with the lists and index left empty when a cache is missing, older
  // than the edit date, does not fit the data files, or has a count out of range.
  bool LoadAddressCache();
  // At close: writes the cache of every table unless the one loaded at open is still current. A
  // cache that cannot be written whole is deleted with its index file.
  void SaveAddressCache();
  // Writes the index file of every table from the index held in memory (after deletions, so that
  // the files on disk follow at once); raises Exception "Can not create index files" at the first
  // that cannot be written.
  void reloadIndexes();
  // Makes a temporary database a working one: clears TemporaryDatabase, gives every record whose
  // index screens are placeholders the real screens of its structure (in the record and the index;
  // record 1, which marks the database as temporary, last) and writes the main table's index file;
  // raises Exception "Can not create index files" when that fails.
  void RecalculateScreens();
  // The end of loading, once every address list is known: damaged data files are repaired, and
  // sub-tables left with fewer data files or records than the others are filled with empty records,
  // each after the user agreed. Returns when there was nothing to do or the user declined (the
  // document window is then asked to close); after a repair the engine is read-only, the window is
  // asked to close and EBadData carries the summary.
  void FinishLoading();
  // The most records any table holds in data file FileIndex, leaving out damaged files; 0 for none.
  int32_t MaxEntriesInFile(int32_t FileIndex) const;
  // Scans data files 0, 1, ... of one table into address lists, storing key values on the way.
  // Results: 0, -1 no memory, -2 a data file would not open, -5 cancelled.
  int32_t LoadFileList(int32_t TableIndex, int32_t MaxFiles);

  // A client's search for many structures over the records of SourceEntryList (physical numbers;
  // nil: every record), read through a buffer of its own (multistructuresearch.cpp). StructureList
  // holds a byte array: UInt16 N, then N molecules in their special stream form. Searchtype 1 finds
  // the records holding one of them as a substructure (SearchParam1 != 0: charges and isotopes
  // count; SearchParam3 the stereo option 0..2); any other the records holding one of them by key
  // (Searchparam2 < 0 without stereo; SearchParam3 > 0 as a component; SearchParam1 1 or 2 keeps
  // only the records whose components do or do not fit the query's one by one). Progress hears of
  // every record whose number is a multiple of 1000. StructureList becomes a byte array of Int32:
  // the hit count (-1 when cancelled or a record could not be read) and the hits in ascending
  // order. A malformed array or parameter leaves it as it was.
  void MultiStructureSearchEx(Variant& StructureList, const TInt32List* SourceEntryList, int32_t Searchtype,
                              int32_t SearchParam1, int32_t Searchparam2, int32_t SearchParam3,
                              const TDisplayRecCancelEvent& Progress);

  // The engine's own searches (enginesearches.cpp). They read records in ascending physical order
  // into a buffer of their own and close the data file at the end.
  // Appends to FoundList the 1-based positions in ThisEntryList of the records that hold the
  // structure of a record of Source's SourceEntryList as a substructure. IsVisual shows the two
  // passes' progress ("Read fragments", "Substructure search") with the main window disabled; a
  // cancel ends with the hits found so far.
  void MultiStructureSearch(TDBManager* Source, const TInt32List* SourceEntryList,
                            const TInt32List* ThisEntryList, TInt32List* FoundList, bool IsVisual);
  // RF[q + 1] := the similarity of SM's fragment codes to those of record q of EL (0 Tanimoto,
  // 2 cosine, 0 for any other metric or a side without codes); EL and RF end ordered by similarity,
  // highest first. SaveInCache keeps the records' codes for the next search over the same list.
  // False when a record could not be read or the user cancelled.
  bool SimilarSearch(TSimpleMolecule* SM, TFloatListar* RF, TInt32List* EL, int32_t SimilarityMetric,
                     bool SaveInCache);
  // The records of enumerator (physical numbers) whose text-line or long-text field after the three
  // fixed ones, upper-cased, contains query unchanged, into foundList in ascending order; progress
  // every 10 records. True when not cancelled and something was found.
  bool textSearch(const AnsiString& query, const TInt32List* enumerator, TInt32List* foundList,
                  const TDisplayRecCancelEvent& progress);
  // Whether the InChIKey the index holds for the record's structure field equals the source key
  // (stereoSearchType -1: their first 14 characters; else the key or the mirror key when given).
  // Without a stored key: compareNeed and true, the caller compares the structures.
  bool compareInChIKey(int32_t entryNo, int32_t fieldNo, int32_t stereoSearchType,
                       const AnsiString& inChIKeySource, const AnsiString& inChIKeySourceInvert,
                       bool& compareNeed);
  // Keeps SL in FSearchStore under "<field name>_<n>", n counting the lists kept.
  void AddSearchData(int32_t FieldNo, std::unique_ptr<TInt32List> SL);
  // Frees the index: later searches run without it.
  void DeleteIndexManager();
  bool IndexDeleted() const { return FIndexDeleted; }

  // Collections for outside use (collections.cpp, digitdata.cpp). The record list is a sorted copy
  // of the caller's; the stream is emptied first; an empty list writes nothing and gives false; an
  // unreadable record or a cancel gives false. Those that hand data out ask the export right first
  // and refuse without it, writing nothing.
  // Int32 N, then per record its 12-byte structure key, Int32 C and C 8-byte fragment codes, and
  // with IDFieldNumber > 0 Int32 L and the L bytes of that field's one-line text. The progress
  // (ShowProgress) counts NTotal, continuing at NAlreadyRead.
  bool CollectStrCodesForExternal(const TInt32List* ELPhysical, TStream* Stream, int32_t NAlreadyRead,
                                  int32_t NTotal, int32_t IDFieldNumber, bool ShowProgress);
  // Per record, per listed field: a calculated field as its Single, any other in its stored form.
  bool CollectAllForExternal(const std::vector<int32_t>& FieldNumbers, const TInt32List* ELPhysical,
                             TStream* Stream, int32_t NAlreadyRead, int32_t NTotal);
  // Int32 N, then each record's molecule in its stream form.
  bool CollectStructuresForExternal(const TInt32List* ELPhysical, TStream* Stream);
  // The file TempFileName, replaced whole: Int32 U distinct structures (the first 12 characters of
  // their InChIKeys, sorted), their 1-based positions in the sorted list, and per structure its key,
  // the property (PropertyFieldNo > 0, a number field) as a Single, Int32 L and L bytes of fragment
  // codes. PropertyMissed for an undefined property: 0 leaves the record out, 1 fails, 2 stores 0,
  // 3 to 5 the mean, minimum or maximum. A record without a key is left out.
  bool CollectSortedStrCodes(const AnsiString& TempFileName, const TInt32List* ELPhysical, bool ShowProgress,
                             int32_t PropertyFieldNo, int32_t PropertyMissed);
  // The numbers of the listed fields (single real, real with unit, integer, boolean, calculated or
  // date fields, at most 501) into AData, row r field j at r * fields + j: the records of ELPhysical
  // (NRecords of them), or records 1 .. NRecords. Results: 0 done, 1 cancelled, 2 a field that is
  // not such a number (AData untouched), 3 a record that would not read, 4 an undefined value with
  // MissedType 1, 5 no export right. Undefined cells become the field's mean (MissedType 3),
  // minimum (4), maximum (5) or 0.
  int32_t CollectDigitalForExternal(int32_t MissedType, int32_t NRecords, bool ShowProgress,
                                    const TInt32List* FieldNoList, const int32_t* ELPhysical, float* AData);
  // Writes the 32-bit cells of Data into the single number fields IndexList of the records of
  // EntryList in place (integers as integers, others as Singles): with Size = 4 * fields only the
  // record at 1-based position CurrentLogical, else row r into record r. Results: 0 done, 2 bad
  // arguments or a failed write, 7 nothing may be written, 8 a sub-table field, 9 a record whose
  // length would change (not written; the run stops), 10 cancelled (the rows before it written).
  int32_t EditDigitData(const TInt32List* IndexList, const TInt32List* EntryList, const void* Data,
                        int32_t Size, int32_t CurrentLogical, bool DisplayProgress);
  // The diversity tools' collections: each record's 12-byte key and fragment codes into the
  // object. EL is sorted in place. CollectStrCodes also stores every key in StrCodes.
  bool CollectStrCodes(TDiversityCalculations* DivObject, TInt32List* EL, TSortArray* StrCodes,
                       bool IsReference);
  // With RF: RF[k] := the object's mean similarity to record k (after CalculateFullCentroid), EL and
  // RF then ordered by it, highest first. Without: the records are added; with ELStore and StrCodes
  // a record whose key StrCodes holds is skipped, the others' keys inserted in order and their
  // numbers appended to ELStore; ErrorList (one item per physical record) flags the records the
  // object took.
  bool DiversityCollect(TDiversityCalculations* DivObject, TInt32List* EL, TFloatListar* RF,
                        TSortArray* StrCodes, TInt32List* ELStore, TVirtArray* ErrorList, bool IsReference);
  // With RF: RF[k] := the highest similarity of record k to the molecules the object held at the
  // start, L1 the record and L2 the nearest molecule; all ordered by RF, highest first. Without:
  // the records are added as candidates.
  bool MaxDiversityCollect(TDiversityObject* DivObject, TInt32List* EL, TFloatListar* RF,
                           int32_t SimilarityMetric, TInt32List* L1, TInt32List* L2);

  // Sort keys and raw values of one field (sortkeys.h), for the records of SortedEntries (physical
  // numbers; nil: every record) or from the index when the field has one. Both read the records into
  // the shared record buffer and give false when the field or target is missing, a record could not
  // be decoded, or the user cancelled.
  // Key i into item i + 1 of SortData (a TSortArray, enlarged to the record count, or the data of
  // a TNonreallocateSelect), from StartIndex on. A fill thread's stopped work on the same array and
  // field continued at its count is continued with the fill thread's kind of key.
  bool FillSortData(const TInt32List* SortedEntries, TObject* SortData, int32_t FieldN, int32_t StartIndex,
                    bool IsCase, bool IsVisual, int32_t SaltPartType);
  // The values into a TInt32List (integers), a TStringList (upper-cased text lines) or a TVirtArray of
  // 12-byte items (structures: the two identity codes and the weight of field 2).
  bool FillStringsInteger(const TInt32List* SortedEntries, TObject* SortData, int32_t FieldN, bool IsCase,
                          bool IsVisual);
  // What the last fill thread left when it ended: its array, field and the keys stored.
  struct TStoppedFill {
    const TObject* SortData = nullptr;
    int32_t FieldNumber = -1;
    int32_t Stored = 0;
  };
  TStoppedFill FStoppedFill;

  // The definition file. Reads the definition into the content objects, which must exist; asks
  // before converting an older version and refuses newer ones. False when the database cannot be
  // opened (the reason was shown and logged).
  bool LoadDefinitionFile(const AnsiString& FileName);
  // Writes the definition (FileName "" : the own "<name>.zov") in the layout of ProgramVersion, and
  // the sub-table definitions beside it. The file is replaced whole: a failed write leaves the old
  // one. True also for the own file of a read-only database, which is not written.
  bool SaveDBFile(const AnsiString& FileName, int32_t ProgramVersion);
  // Converts the main table's data files FileStart, FileStart + 1, ... of an older data version
  // (ConvertType 1, 2, 4, 5 or 6, chosen by the definition reader) to the current layout with fresh
  // structure codes, and writes the definition with the current version; CopyRequest != 0 converts
  // into the new database "<name>_v4" beside it. Every original stays until all files are
  // converted; then the files and the definition are put in place as one change. True when done.
  bool ConvertDatabase(int32_t ConvertType, int32_t CopyRequest, int32_t FileStart);
  // The database as a whole (wholedatabase.cpp). Writes the definition of this database as the new
  // database FN (folder and name without extension) for the copy thread to fill: in the layout of an
  // older program when OldVersion is 1, 2 or 3 (data version 5, 7 or 10, no field indexed), else in
  // the own one. The copy keeps the creation date and so the passwords. False, with the reason shown
  // and logged, when nothing was written; ListEntries given and empty gives False at once. Raises
  // EInOutError 64611 for a temporary database.
  bool CopyToNewBase(const AnsiString& FN, const TInt32List* ListEntries, bool IsThread, int32_t OldVersion);
  // Deletes every file of the database, its intent file and its unfinished files; nothing without
  // updating, on a read-only database or without the edit right. The engine then writes nothing at
  // its end.
  void DeleteDatabase();
  // Gives a database still without records (only the three fixed fields) the field list NewContent,
  // with the structure and a single integer or text "ID" field indexed, and writes the definition.
  // While the save fails the user may retry or cancel, which keeps the old field list. False when
  // refused, cancelled or out of memory.
  bool ChangeContent(const TFullDBContent& NewContent);
  // Rewrites every data file of every table from the layout of OldList (the current fields) into
  // that of NewList, whose fields take the values of OldList's fields at the same positions
  // (converted) or their defaults, or the values supplied in their FO (one per record in physical
  // order). The new files are put in place as one change: on a failure every old file stays and
  // 4449 is shown. Values that do not convert are listed in FConversionErrors and logged; the rewrite
  // goes on. True when the caller may adopt NewList; the caller then reads the address lists anew
  // (ReloadAddressLists). Raises EInOutError 64611 for a temporary database.
  bool RestructureData(TFullDBContent& OldList, TFullDBContent& NewList, bool IsOldConvert, bool IsNewAdded,
                       bool isIndex);
  // Appends fields named by FieldList (the type as each item's object, 1 to 24), with AData as the
  // values of a single new field; the data files and definition are rewritten together. False when
  // a name is taken (letter case ignored), a type is out of range, or the rewrite failed.
  bool AddFields(const TStringList& FieldList, std::unique_ptr<TObject> AData);
  // After the data files were rewritten: the address lists, key store and index read from them.
  void ReloadAddressLists();
  // "Conversion error detected, entry: %d, field: %s." lines of the last rewrite.
  std::vector<AnsiString> FConversionErrors;

  // Whether some field is a date that warns once it has passed.
  bool hasNotifyDates() const;
  // Appends a line for every passed date (after day 10) of such a field: the record's label (its
  // integer or text field whose name begins with "ID", else "Record number: k"), the field's name when
  // there are several, and the date. A search past 1,000 lines still in the first half of the records
  // ends with "and more...".
  void getTimerInfo(TStrings& dataList);
  // "<dir><name>.zov".
  AnsiString FullName() const;

  // The view forms, table views and print forms of the database (formadmin.cpp), changed in their
  // editors (formeditors.h) and written with the whole definition file. Missing names, the last
  // form or table, a read-only database and a failed write are reported to the user; none raises.
  bool EditForm(const AnsiString& FormName);
  bool EditTable(const AnsiString& TableName);
  // FormName names a print form or a print table.
  bool EditPrintForm(const AnsiString& FormName);
  // The new form's or table's name, or empty when it was cancelled or could not be written.
  AnsiString NewForm();
  AnsiString NewTable();
  AnsiString NewPrintForm();
  AnsiString NewPrintTable();
  bool DeleteForm(const AnsiString& FormName);
  bool DeleteTable(const AnsiString& TableName);
  // The position the deleted print form or table had in the list, or -1.
  int32_t DeletePrintForm(const AnsiString& FormName);
  // Writes the definition after the document window changed a form or table itself.
  void SaveEditedFormTable();
  // Whether some field lies in table t.
  bool TableHasFields(int32_t t) const;
  // The name test that the print editors get for a new print form or table.
  bool PrintFormNameExists(const AnsiString& Name) const;
  // The field-definition dialog on the field list (editcontent.cpp): the data files are rewritten in
  // the new layout together with the new definition; view forms, tables and print forms lose the
  // fields that went. True when the user confirmed and the new fields are the database's; false
  // for a read-only database, a cancel, a failed rewrite (every old file stays), or a definition
  // that could not be written and whose retry the user cancelled (the old field list stays).
  bool EditContent();

  // The names last chosen; a change reaches the definition file when the engine is freed.
  void SetSelectedForm(const AnsiString& Value) { SetSelection(FSelectedForm, Value); }
  void SetSelectedPrintForm(const AnsiString& Value) { SetSelection(FSelectedPrintForm, Value); }
  void SetSelectedTable(const AnsiString& Value) { SetSelection(FSelectedTable, Value); }

  // The edit date becomes now; the own definition file's 8 bytes at offset 12 are rewritten when
  // updates are enabled and the database is not read-only.
  void SetNewEditDate();

  // Passwords and rights. The stored fields hold no password text: a password is set and checked.
  bool HasPassword(TPasswordKind Kind) const;
  // Stores Text as the password of that kind (an empty text: none); it reaches the disk with the
  // definition file.
  void SetPassword(TPasswordKind Kind, const AnsiString& Text);
  bool CheckPassword(TPasswordKind Kind, const AnsiString& Text) const;
  // The edit and export rights: granted at once without a password, else asked for with the password
  // prompt until given; a right given stays for the engine's life and, for this run, for every
  // engine of the same database. Without a face to ask (automation) a right not given is refused.
  bool EditAccess();
  bool ExportAccess();
  // Takes the writer's lock of the database for this engine (kept until it is freed), as an open
  // for writing does; Busy while another program writes it.
  TFileLock::TResult LockForWriting();

  AnsiString FDir;   // database folder with a trailing separator
  AnsiString FName;  // definition file name without extension, trimmed
  AnsiString FSelectedForm, FSelectedPrintForm, FSelectedTable;
  int32_t FFormNameAddress = UndefInteger;  // offset of the selected names in the definition file
  bool FIsFormSelectionChanged = false;
  uint16_t FDBType = 1;
  // The owner (the document window), not owned; the acting component of history-log lines.
  TObject* FOwner = nullptr;
  // Closes the window of the database when its files are found inconsistent.
  std::function<void()> FCloseParent;
  TDateTime FCreateDate = 0;
  TDateTime FEditDate = 0;
  int32_t FCurrentDataVersion = 0;
  std::unique_ptr<TFullFormContent> FDBFormContent;
  std::unique_ptr<TFullTableContent> FDBTableContent;
  std::unique_ptr<TPrintFormStore> FDBPrintFormContent;
  std::unique_ptr<TFullDBContent> FDBContent;
  TListMaintain* FAllList = nullptr;             // shared, not owned
  std::unique_ptr<TFullEntryContent> FOneEntry;  // the shared record buffer
  bool FIsUpdateEnabled = true;
  // Address lists per table; nil for a table that does not exist.
  std::array<std::unique_ptr<TAddressLists>, MaxTables> FFileList;
  TCountChangeEvent FOnCountChange;
  bool FIsLoadState = false;
  TThread* FLoadThreadStore = nullptr;  // the background loader while it runs, not owned
  // Set while a background loader works on the engine, cleared by its last step.
  std::atomic<bool> FLoaderRunning{false};
  // Asks a running loader to stop as its Terminate does (the thread object may be gone meanwhile).
  std::atomic<bool> FStopLoading{false};
  // The background loader's end: FinishLoading, the index brought up to date; the load state and
  // the loader are cleared also when FinishLoading raises, which it then passes on.
  void CompleteLoading();
  int32_t FLastReadEntry = 0;
  // Records read from the data files by any of the reads above (windows are checked to read only
  // what they show). On a cache line of its own: the search threads count every read, and the
  // fields they read for every record must not move between processors with it.
  alignas(64) mutable std::atomic<int64_t> FRecordReads{0};
  alignas(64) bool FIsReadOnly = false;
  // Why a database that could be written was opened read-only (another writer, a damaged file);
  // empty otherwise.
  AnsiString FReadOnlyReason;
  // Held while this engine may write: one writing program per database (".<name>.lock" beside
  // it); the engines of one program that open it by one name share it.
  std::shared_ptr<TFileLock> FWriterLock;
  // The files of the set that the open found damaged, each with what is wrong ("is empty", ...).
  std::vector<std::pair<AnsiString, AnsiString>> FDamagedFiles;
  // The fields, by position, whose index flag the open dropped since their type has no index.
  std::vector<int32_t> FIndexFlagsDropped;
  TPasswordStore PasswordOpen{}, PasswordEdit{}, PasswordImport{};
  // Handles of the data-type plug-in libraries of the fields; handed on, never freed here.
  std::unique_ptr<TList> FListLibraries = std::make_unique<TList>();
  std::unique_ptr<TObjectList> FSimilaritiesStore =
      std::make_unique<TObjectList>(true);  // search data, owned
  // The sorted record list whose codes FSimilaritiesStore holds.
  std::vector<int32_t> FSimilaritiesRecords;
  bool FTemporaryDatabase = false;
  int32_t FNFileLoaded = 0;
  bool FIsBusy = false;
  bool FEditAccess = true;
  bool FExportAccess = true;
  int32_t FIDFieldNumber = -1;                  // the key field's index in FDBContent
  std::unique_ptr<TVirtArray> FIDStore;         // 8-byte structure codes or 4-byte integers by record
  std::unique_ptr<TStringList> FIDStringStore;  // formula and text keys by record
  TIDIndex FIDIndex;  // the sorted order of the key store, kept in step by keystore.cpp
  AnsiString FDBDescription, FDBURLAddress, FDBURLText, FDBOwner, FDBCopyright, FEMail;
  bool FProtectRemoteOpen = false;
  bool FFromFileLoaded = false;
  bool FIsHidden = false;
  std::unique_ptr<TVirtArray> FRecoverList = std::make_unique<TVirtArray>(0, 16);  // 16-byte repair records
  bool FIndexDeleted = false;
  bool fTestDeleted = false;
  // Record lists kept under generated names for outside use, objects owned.
  std::unique_ptr<TStringList> FSearchStore = std::make_unique<TStringList>(true);
  int32_t FSearchStoreCount = 0;
  // The index of the records' indexed values; nil until the open makes it.
  std::unique_ptr<TIndexManager> FIM;
  TIndexManager* IndexManager() const { return FIM.get(); }
  // Presizes the index for RecordsToAdd records about to be appended.
  void ExpandCapacity(int32_t RecordsToAdd) {
    if (FIM) FIM->ExpandCapacity(RecordsToAdd);
  }
  // Data files found missing by the reads, each written to the history log once.
  std::vector<AnsiString> FMissingFilesLogged;
  // The intent file, open from the first change of the session on (datachange.h).
  std::unique_ptr<TIntentFile> FIntentFile;
  // Handles of the address caches and index files the first change deleted, closed at the close.
  std::vector<int> FDeletedCaches;
  // The appends in a row under way, sharing their note and open data files.
  TAppendRun FAppendRun;
  // The data files written in place under the note the intent file keeps (unflushedfiles.h).
  TUnflushedFiles FUnflushed;
  // The free space of the database's disk as the appends see it.
  mutable TFreeSpaceGauge FFreeSpace;
  // A change was left to the next open to finish: nothing more is written in this session.
  bool FChangeUnfinished = false;
  // The open batch of edits, or nil.
  std::unique_ptr<TEditBatch> FEditBatch;
  // The data files the full record reads keep open (outside an edit batch, which keeps its own).
  TReadHandles FReadHandles;
  // The handle the full record reads read data file n of table TableIndex through (not closed by
  // the caller); -1 when it will not open.
  int ReadHandle(int32_t TableIndex, int32_t n);
  // The stored bytes of the record that the last full read put into FOneEntry, table by table
  // (empty for a table not read so), and where each value lies in them: an edit of that record
  // compares its values with these instead of decoding the stored record again (recordparts.h).
  struct TReadRecord {
    int32_t File = -1, Record = 0;
    std::array<std::string, MaxTables> Bytes;
    std::array<std::vector<TFullEntryContent::TValueSpan>, MaxTables> Spans;
    std::array<int64_t, MaxTables> Starts{};  // where each table's bytes were read
    TReadStamp Stamp;  // of the read: the bytes stand for the files as long as it does
  };
  TReadRecord FReadRecord;

 private:
  bool MayWrite() const { return FIsUpdateEnabled && !FIsReadOnly && FEditAccess && !FChangeUnfinished; }
  void CreateNewDatabase();
  void OpenExistingDatabase(const AnsiString& AIDFieldName, bool createOnlyContent);
  void AskOpenPassword(bool createOnlyContent);
  void TestWritable();
  // Takes the writer's lock; another writer makes the open read-only, with a message.
  void TakeWriterLock();
  // Every file the definition names must be there and read as it says; otherwise the open goes on
  // read-only and says which file is wrong.
  void CheckFileSet();
  // Removes the lock file of a database this engine holds for writing (its database deleted).
  void DeleteLockFile();
  // Opens read-only from here on for Reason, shown to the user once.
  void OpenReadOnlyFor(const AnsiString& Reason);
  // Notes File as damaged by What ("is missing", ...) and opens read-only, saying so.
  void RefuseWritingFor(const AnsiString& File, const AnsiString& What);
  // Refuses writing for the definition of a field that an index file names with another type (its
  // sections that fit no index of the definition: field position and type).
  void CheckRetypedFields(const std::vector<std::pair<int32_t, int32_t>>& UnfitSections);
  void PrepareFields();
  // The one-pass build of the address cache; true when it ran and the open is repeated.
  bool BuildAddressCacheOnce();
  // Scans the data files (the main table's only as far as MaxFiles asks, see LoadFileList).
  void ScanDataFiles(int32_t MaxFiles);
  // Starts the background loader for the main table's files after the last one scanned; with
  // IsSync, waits for its end (running the synchronized steps meanwhile).
  void StartLoader(bool IsSync);
  // Stops a running loader and waits until it no longer touches the engine.
  void StopLoader();
  // The index made again from every record as a read finds it; with Keys, the key store too.
  void ReindexRecords(TKeyCollector* Keys = nullptr);
  // Whether field FieldN has an index the sort keys may come from.
  bool FieldIndexed(int32_t FieldN) const;
  // Repairs the damaged files: the summary of what was recovered, with the numbers of the records
  // that empty ones stand in for, and of what failed.
  AnsiString RepairDamagedFiles();
  // The records of the database in the data files before FileIndex.
  int32_t RecordsBeforeFile(int32_t FileIndex) const;
  // Creates the data files that sub-tables lack: false when a write failed.
  bool CreateMissingFiles(std::vector<AnsiString>& Created);
  // Appends empty records to files shorter than their number's longest; the summary lists them.
  AnsiString PadShortFiles();
  // Reads the part of record (n, k) of every table from FirstTable on into Content; MainStart gets
  // the record's offset in the main table's data file. A read from table 0 counts as a record read.
  bool ReadTables(int32_t n, int32_t k, TFullEntryContent& Content, int32_t& MainStart,
                  int32_t FirstTable = 0);
  void EmptyTableValues(TFullEntryContent& Content, int32_t TableIndex);
  // Reads the part of table TableIndex of Size bytes at Start into the shared buffer as
  // LoadFromShareFileAt does, keeping its bytes and value spans in FReadRecord when they read whole.
  int32_t ReadKept(int Handle, int32_t n, int64_t Start, int32_t Size, int32_t TableIndex);
  // The ascending reads of the main thread (full reads and quick runs into FOneEntry) read ahead.
  TSequentialReadAhead FReadAhead;
  // An edit of record k of data file n (physical EN) joins the batch: its parts (with their length
  // words) wait, the index and key store take its values. Stored: the parts on the disk as the
  // edit read them, each taken when it has the stored part's size; the others are read here. False
  // when an old part would not read.
  bool WaitInEditBatch(int32_t EN, int32_t n, int32_t k, std::array<std::string, MaxTables> Parts,
                       std::array<std::string, MaxTables>& Stored);
  // Writes the batch's waiting edits as one change; true when there were none.
  bool WriteEditBatch();
  void UpgradeOldStructure(int32_t n, int32_t MainStart);
  void RejectAddressCache();
  bool HasIndexedField(int32_t TableIndex) const;
  std::unique_ptr<TAddressLists> ReadAddressCache(int32_t TableIndex) const;
  bool AddressCacheCurrent(int32_t TableIndex) const;
  void DeleteAddressCache(int32_t TableIndex) const;
  void WriteAddressCache(int32_t TableIndex);
  // The index file of one table; false when it could not be written.
  bool WriteIndexFile(int32_t TableIndex);
  bool ReadDefinition(const AnsiString& FileName, int32_t& Conversion, int32_t& Choice);
  bool RelinkListFields();
  // Reads the sub-table definitions beside Path, written in the layout of DataVersion.
  void LoadSubTables(const AnsiString& Path, int32_t DataVersion);
  // The definition's bytes in the layout of ProgramVersion; NamesAt: the offset of the selected names.
  bool DefinitionBytes(TMemoryStream& Data, int32_t ProgramVersion, TDateTime EditDate,
                       int32_t& NamesAt) const;
  // What follows a written definition: the engine's dates and version, the sub-table definitions.
  void DefinitionWritten(const AnsiString& Target, int32_t ProgramVersion, TDateTime EditDate,
                         int32_t NamesAt);
  bool SaveTableDefinition(const AnsiString& FileName, int32_t TableIndex, int32_t ProgramVersion);
  const TPasswordStore& StoredPassword(TPasswordKind Kind) const;
  TPasswordStore& StoredPassword(TPasswordKind Kind);
  bool AskAccess(TPasswordKind Kind, bool& Right);
  // The rewrite; with Definition, the new definition file goes in place in the same change; with
  // Addresses, the new files' address lists come back in it.
  bool Restructure(TFullDBContent& OldList, TFullDBContent& NewList, bool IsOldConvert, bool IsNewAdded,
                   bool isIndex, TMemoryStream* Definition, bool& DefinitionPlaced,
                   TRewrittenAddresses* Addresses = nullptr);
  // After a rewrite that gave whole lists: they become the address lists, and the key store and
  // index are read from the new files, as ReloadAddressLists would make them. False (nothing
  // changed) where only a scan gives the same.
  bool UseRewrittenAddresses(TRewrittenAddresses& Addresses);
  // Writes the definition after a change of the forms: false, with 4419 shown and logged, when
  // it could not be written.
  bool SaveAfterChange();
  // 4445 or 4448 with the kind word (4446 form, 4447 table) and the name, shown, not logged.
  void ReadOnlyMessage(int32_t Text, int32_t Kind, const AnsiString& Name) const;
  // The new print form or table made in its editor and added to the list: its name or empty.
  AnsiString NewPrintEntry(bool AsTable);
  void SetSelection(AnsiString& Stored, const AnsiString& Value) {
    if (Stored == Value) return;
    Stored = Value;
    FIsFormSelectionChanged = true;
  }
};

// Deletes the data files of every table of the database Base (its name without extension), the
// tables' ".dbp" files and its change journal, each by its own name. Data file numbers up to 100
// are all tried; beyond, the first main-table file that is missing or stays ends the deletion.
void DeleteDataFiles(const AnsiString& Base);

// The writer's lock of the database Base, held while it is replaced and shared with the engine made
// on it meanwhile. InUse, after telling the user, while another program writes it.
class TReplacingLock {
 public:
  explicit TReplacingLock(const AnsiString& Base);
  bool InUse() const { return FInUse; }

 private:
  std::shared_ptr<TFileLock> FLock;
  bool FInUse = false;
};

// Opens the database FileName (the program's folder when it names none), or creates it with the
// field list Fields (TSingleBase items, copied) or, when AskFields, with the fields the user defines.
// Nil when the name is empty, the user declines overwriting an existing database, another program
// or window writes the database to be overwritten, or no field list was obtained; raises what the
// engine's constructor raises.
std::unique_ptr<TDBManager> OpenOrCreateDatabase(TObject* AOwner, TListMaintain* CommonList,
                                                 const AnsiString& FileName, const AnsiString& AIDFieldName,
                                                 bool CreateNew, bool AskFields, const TList* Fields);
