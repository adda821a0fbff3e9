#pragma once
// One run of the SD or RD import of a document window: the steps both share (line ends, survey,
// field matching, the key store of the stored structures, the log head, the duplicate check, the
// actions on a record and the end with the log's summaries and the "Import results" window). The
// record loops of the two formats drive it (importsdf.cpp, importrdf.cpp).

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/rtl/pascalfile.h"
#include "platform/rtl/types.h"
#include "recordsets/sort/sortarray.h"

class TDBManager;
class TDrawMolecule;
class TEditedMolecule;
class TFollowedTextFile;
class TFormDataMove;
class TFullDBContent;
class TFullEntryContent;
class TImportKeyStore;
class TInt32List;
class TMDIChild;
class TSingleEntry;
class TStringList;
class TForm;
struct TSDRecord;

enum class TImportFormat { SD, RD };

// For tests: called each time the import has given the memory that the allocator keeps freed back
// to the system (at the end of the run, and as its "Import results" window closes).
inline std::function<void()> ImportMemoryReturnedHook;

// For tests: called with the record's number as a record that was read is about to be stored
// (its key, duplicate check and action). What it raises is a failure inside that record.
inline std::function<void(int32_t Record)> ImportStoreRecordHook;

class TImportRun {
 public:
  // A whole run: the command's result. What the run held goes back to the system at its end, and
  // the log's text as its "Import results" window closes.
  static bool Execute(TMDIChild& Child, const AnsiString& FN, TImportFormat Format, bool displayDialog);

  TImportRun(TMDIChild& Child, const AnsiString& FN, TImportFormat Format);
  ~TImportRun();
  TImportRun(const TImportRun&) = delete;
  TImportRun& operator=(const TImportRun&) = delete;

  // Temporary database (raises), pending edit, line ends, update mode and the survey: false ends
  // the command with false.
  bool Prepare();
  // Field matching, the keys of the stored records, the progress window, the file, the ID fields
  // and the log head: false ends the command with Result (true: cancelled or not openable).
  bool SetUp(bool displayDialog);
  // The loop over the file's records.
  void RunSD();
  // The SD records read one after the other on this thread, or read and prepared ahead on others.
  void RunSDInTurn();
  void RunSDAhead();
  void RunRD();
  // The log's end, its summaries and the results window.
  void Finish();
  // The codes and screens of Record's structure, its formula and weight when it has those fields.
  static void ComputeIndices(TFullEntryContent& Record, TEditedMolecule& Aux);

  bool Result = false;

 private:
  // The run itself.
  static bool ExecuteRun(TMDIChild& Child, const AnsiString& FN, TImportFormat Format, bool displayDialog);
  // A record the SD record reader read, logged and stored; false when it was bad (no cancel check follows).
  bool StoreSDRecord(TSDRecord& R);
  // One record whose structure is in Source's structure entry: key, duplicate check and action.
  void StoreRecord();
  void Append();
  void Overwrite(int32_t Target);
  void Skip();
  // "NAME=value" of the record for the log; "number=<n>" without a source ID value.
  void IdentifyRecord();
  // The action (0 append, 2 overwrite, 3 skip) and target of the current record.
  int32_t DuplicateAction(int32_t& Target);
  void ProgressStep();
  void ShowProgress();
  // Lets the windows work: the progress window's Cancel, repaints.
  void ProcessPending();
  bool CancelCheck();
  void Log(const AnsiString& Text);
  void LogAndStory(const AnsiString& Text);
  // A file in which the survey found no record: the message names it, and the log and the results
  // window say the same; the database stays as it was.
  void ReportNoRecord();
  void CloseLog();
  void ShowResults();
  // Writes the current record's lines into the duplicates or bad-records file, creating it on first use.
  void CopyRecord(TextFile& F, bool& Opened, const AnsiString& Name);
  // Gives a parent array field one row where a member of it holds a value.
  void GiveParentsARow(TFullEntryContent& Record);

  TMDIChild& FChild;
  TDBManager* FManager;
  TImportFormat FFormat;
  AnsiString FPassedName;  // FN as given: named in the log
  AnsiString FFileName;    // the file read: FN or its converted copy
  AnsiString FCopyName;    // the converted copy, deleted at the end
  int32_t FMode = 4;
  int32_t FN = 0;
  std::unique_ptr<TFullDBContent> FSourceFields;
  std::unique_ptr<TFullEntryContent> FSource;
  std::unique_ptr<TInt32List> FMatch, FCandidates;
  std::unique_ptr<TImportKeyStore> FKeys;
  std::unique_ptr<TStringList> FLines;
  std::unique_ptr<TEditedMolecule> FAux;
  AnsiString FDupName, FBadName;
  TextFile FDupFile, FBadFile, FLog, FIn;
  bool FDupOpened = false, FBadOpened = false, FLogOpen = false, FInOpen = false;
  AnsiString FLogName;
  // The log's text for the results window, made while the import writes it.
  std::unique_ptr<TFollowedTextFile> FLogText;
  TFormDataMove* FProgress = nullptr;
  TForm* FFocused = nullptr;
  bool FReachedLog = false;
  int32_t FRecord = 0, FAppended = 0, FOverwritten = 0, FSkipped = 0, FBad = 0, FBefore = 0;
  bool FStop = false;
  int32_t FLastSource = 0, FLastDestination = 0;
  int32_t FSourceID = -1, FDatabaseID = -1, FBadID1 = -1, FBadID2 = -1;
  AnsiString FIDName, FIDValue, FErrorFields;
  AnsiString FRDHeader;  // the "$MFMT" line that began the current RD record
  uint64_t FStartTicks = 0;
  std::chrono::steady_clock::time_point FShown{};      // when the progress window last showed a number
  std::chrono::steady_clock::time_point FProcessed{};  // when pending messages were last processed
  bool FKeysMade = false;  // the current record's structure keys came from a key worker
  TSortData FKey{};        // the current record's structure key
};
