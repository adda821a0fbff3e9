#pragma once
// The shown records written to a spreadsheet workbook in the background: one sheet named after
// the database, a header row of field names and one row per record holding the cells of the
// delimited list export, numbers as numeric cells, dates as date cells and each structure as a
// picture anchored at its cell. The workbook is written anew and put in place of an older one
// only once complete.

#include <memory>

#include "transfer/listthread.h"

class TSimpleMolecule;
class TWorkbook;
class TWorksheet;

// The picture of a structure in a workbook cell, in pixels.
inline constexpr int32_t ExcelPictureWidth = 200, ExcelPictureHeight = 150;

// The PNG picture of a structure drawn by the structure drawing; empty for a structure without
// atoms. Main thread only.
std::string StructurePicture(const TSimpleMolecule& Molecule);

class TExcelThread : public TListThread {
 public:
  // Created suspended; FErrCode -2 when the workbook cannot be created, -1 when it could not be
  // written in full (an older workbook of that name stays then).
  TExcelThread(const AnsiString& AFileName, TDBManager* AManager, const TInt32List* AListEntries,
               TDataMoveWindow* AFormMove, std::unique_ptr<TInt32List> ASelField,
               std::unique_ptr<TInt32List> ARealStyle);

 protected:
  void Transfer() override;

 private:
  // The number format of a real column: the shown decimals, else up to six. A format that
  // begins with "0" and holds "." reads back as a real field.
  int32_t RealFormat(TWorkbook& Book, int32_t Column) const;
  static void SetNumber(TWorksheet& Sheet, int32_t Row, int32_t Column, double Value, int32_t Format);
};
