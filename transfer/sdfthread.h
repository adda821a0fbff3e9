#pragma once
// SD file export in the background: per record the structure as a molfile, then one data item per
// chosen field, the optional R/S, InChI, InChIKey and scaffold InChIKey items, and "$$$$". Records
// whose InChIKey stands in a file of prohibited keys are left out; a large export can be split
// into part files of a fixed number of records.
//
// A target that already exists is written under a new name beside it and put in its place only
// when its part is complete, so a failed or cancelled export leaves the old file as it was.
// Appending writes behind the existing content in place.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rtl/types.h"
#include "transfer/exporttarget.h"
#include "transfer/exportthread.h"

class TInt32List;
class TSimpleMolecule;
class TStringList;

// The items the export adds after the fields (exportFlags).
inline constexpr uint8_t sdfExportInChI = 1;
inline constexpr uint8_t sdfExportInChIKey = 2;
inline constexpr uint8_t sdfExportScaffoldKey = 4;

// The part size of an export that is not split.
inline constexpr int32_t sdfNoSplit = 2000000000;

class TSDFThread : public TExportThread {
 public:
  // Created suspended, as every transfer thread (Start starts it). APhysicalNo: the physical
  // record numbers to export (nil: the whole database); AListExported: one cell per field of the
  // database, non-zero = exported, cell 0 the structure (copied). ASCommentNo: the field whose
  // lines become the structure comment (negative: none); ASIndexNo: the ID field, ASChiralNo: the
  // field that sets the chiral flag (both used only when > 0). filterFileName: a file of
  // prohibited InChIKeys, one a line (empty or missing: no filter). AStereoFieldname: the name of
  // the R/S item (empty: none). NRecordsMax: records per part file (sdfNoSplit: one file).
  TSDFThread(const AnsiString& ASDFFileName, const AnsiString& filterFileName,
             const AnsiString& AStereoFieldname, TDBManager* AManager, const TInt32List* APhysicalNo,
             const TInt32List& AListExported, int32_t ASCommentNo, int32_t ASIndexNo, int32_t ASChiralNo,
             TDataMoveWindow* AFormMove, bool MEnd, bool IsAppend, bool addHydrogens, bool addIDNumber,
             uint8_t exportFlags, int32_t NRecordsMax);
  ~TSDFThread() override;

 protected:
  void Transfer() override;

 private:
  // Opens part PartNo (FErrCode -2 when the first cannot be made).
  bool OpenPart(int32_t PartNo);
  // Writes the record's molfile and gives the rest of the record in Text; false when nothing
  // more is to be written (a prohibited key, a structure beyond what a molfile holds).
  bool WriteRecord(int32_t EN, AnsiString& Text);
  // The data items of the fields, R/S, InChI, InChIKey and scaffold key of the record.
  void FormatItems(TSimpleMolecule* Molecule, const AnsiString& IDText, AnsiString& Text);
  // Whether the record's InChIKey is among the prohibited keys: the index's key when the database
  // has a structure index (before the record is read), else the read structure's.
  bool IndexKeyProhibited(int32_t EN);
  bool KeyProhibited(const AnsiString& Key) const;
  // The R/S list of the wedged centres, lines kept within 80 columns.
  static AnsiString StereoText(TSimpleMolecule& Molecule);

  std::unique_ptr<TInt32List> FListFieldExported;
  int32_t FSCommentNo;
  int32_t FSIndexNo;
  int32_t FSChiralNo;
  // The field names, read once from the engine's field list on the main thread.
  std::vector<AnsiString> FFieldNames;
  AnsiString FStereoFieldname;
  bool FMEnd;
  bool FIsAppend;
  bool fAddhydrogens;
  bool fAddID;
  int32_t FNRecordsMax;
  // Prohibited InChIKeys, upper-cased and sorted; nil: no filter.
  std::unique_ptr<TStringList> fFiltersRef;
  uint8_t fExportFlags;
  // The current record's key was looked up in the index.
  bool FFilterByIndex = false;
  std::unique_ptr<TStringList> FCommentLines;
  TExportTarget FTarget;
};
