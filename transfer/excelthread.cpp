/*
 * Builds a whole workbook in memory from the selected columns and saves it in one step at the end.
 * Transfer writes the header row, then reads each record and gives each filled cell the closest
 * type: date, number or text. Cell texts come from the same AppendCell as the list export, while
 * plain dates and reals use the stored value. Work on the database object's names and on drawings
 * goes through Synchronize, and the worker waits for it.
 */
#include "transfer/excelthread.h"

#include <algorithm>
#include <vector>

#include "drawing/drawmolecule.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/pictures.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/sysutils.h"
#include "platform/spreadsheet/workbook.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"
#include "transfer/exportitems.h"

// An empty result tells Transfer to add no picture and to leave the row and column sizes alone.
std::string StructurePicture(const TSimpleMolecule& Molecule) {
  if (!Molecule.FAtom || Molecule.FAtom->NAtoms() == 0) return {};
  TBitmap bitmap;
  bitmap.SetSize(ExcelPictureWidth, ExcelPictureHeight);
  DrawStructureInBitmap(Molecule, bitmap);
  TPngImage png;
  png.Assign(bitmap);
  return png.SaveToBytes();
}

TExcelThread::TExcelThread(const AnsiString& AFileName, TDBManager* AManager, const TInt32List* AListEntries,
                           TDataMoveWindow* AFormMove, std::unique_ptr<TInt32List> ASelField,
                           std::unique_ptr<TInt32List> ARealStyle)
    : TListThread(AFileName, AManager, AListEntries, AFormMove, std::move(ASelField), std::move(ARealStyle),
                  nullptr, "\t", true, false, '.', '|') {}

// A style of 2 gives "0.00"; a style of 0, a negative one or a missing one gives "0.0#####".
int32_t TExcelThread::RealFormat(TWorkbook& Book, int32_t Column) const {
  const int32_t style = FRealStyle && Column < FRealStyle->Count() ? FRealStyle->AsLongint(Column) : -1;
  return Book.FormatIndex(style > 0 ? "0." + AnsiString(static_cast<size_t>(style), '0')
                                    : AnsiString("0.0#####"));
}

void TExcelThread::SetNumber(TWorksheet& Sheet, int32_t Row, int32_t Column, double Value, int32_t Format) {
  Sheet.SetNumber(Row, Column, Value);
  Sheet.PutCell(Row, Column).Format = Format;
}

void TExcelThread::Transfer() {
  if (!FSelField) return;
  AnsiString sheetName;
  // Capturing the local by reference works because Synchronize returns only after the call has
  // run.
  Synchronize([this, &sheetName] {
    FFieldNames = FieldNames(*FManagerBase);
    sheetName = FManagerBase->DatabaseName();
  });
  TWorkbook book(TWorkbook::EmptyTag{});
  TWorksheet& sheet = book.AddSheet(sheetName);
  const int32_t columns = FSelField->Count();
  for (int32_t c = 0; c < columns; ++c) {
    const int32_t column = FSelField->AsLongint(c);
    AnsiString name;
    if (column == lcRecordNumber)
      name = "<Entry number>";
    else if (column == lcLikeness)
      name = "MATCH";
    else if (column >= 0 && static_cast<size_t>(column) < FFieldNames.size())
      name = FFieldNames[static_cast<size_t>(column)];
    sheet.SetText(1, c + 1, name);
  }
  // Each column as wide as its longest text, within limits, unless a picture widens it.
  std::vector<size_t> widths(static_cast<size_t>(columns), 0);
  for (int32_t c = 0; c < columns; ++c) widths[static_cast<size_t>(c)] = sheet.CellText(1, c + 1).size();
  const int32_t integerFormat = book.FormatIndex("0");
  AnsiString cell;
  for (int32_t j = 1; j <= FTotalNumber && !Terminated(); ++j) {
    const int32_t en = FListEntries ? FListEntries->AsLongint(j - 1) : j;
    if (!ReadListed(en)) {
      FErrCode = -2;
      break;
    }
    // Sheet rows and columns count from 1 and row 1 holds the header, so record 1 goes to row 2.
    const int32_t row = j + 1;
    for (int32_t c = 0; c < columns; ++c) {
      const int32_t column = FSelField->AsLongint(c);
      TSingleEntry* value = column >= 0 && column != lcRecordNumber && column != lcLikeness
                                ? FEntry->GetEntryContent(static_cast<uint32_t>(column))
                                : nullptr;
      // The record number and match columns have no stored value; treated as integers, they become
      // numeric cells when their text parses as a number.
      const int32_t type = value ? value->FFieldType : ftv::Integer;
      if (value && (type == ftv::Structure || type == ftv::ChemStructure) && value->FMolecule) {
        std::string picture;
        Synchronize([&picture, value] { picture = StructurePicture(*value->FMolecule); });
        if (!picture.empty()) {
          sheet.AddPicture(row, c + 1, std::move(picture));
          // The row and the column hold the whole picture.
          sheet.SetRowHeight(row, ExcelPictureHeight * 0.75);
          // 200 / 7 is about 28.6. Being above zero, it also keeps the final width pass from
          // resizing this column.
          sheet.SetColumnWidth(c + 1, ExcelPictureWidth / 7.0);
        }
      }
      cell.clear();
      AppendCell(*FEntry, cell, static_cast<size_t>(c), j, en);
      if (cell.empty()) continue;
      // An array or a range holds more than one value and cannot be a single number or date, so it
      // falls through to the text cell.
      const bool single = !value || (value->FArraySize == 0 && !value->FIsRange);
      double number = 0;
      if (value && type == ftv::Date && single)
        sheet.SetDate(row, c + 1, value->FD);
      else if (value && (type == ftv::Real || type == ftv::RealUnits) && single)
        // The stored value itself: the list's text may be rounded to the shown decimals.
        SetNumber(sheet, row, c + 1, value->AsSingle(), RealFormat(book, c));
      else if (single &&
               (type == ftv::Integer || type == ftv::Real || type == ftv::RealUnits ||
                type == ftv::Calculated) &&
               TryStrToFloat(cell, number))
        SetNumber(sheet, row, c + 1, number, type == ftv::Integer ? integerFormat : RealFormat(book, c));
      else
        sheet.SetText(row, c + 1, cell);
      // Measures the list text even where the cell shows a formatted number.
      widths[static_cast<size_t>(c)] = std::max(widths[static_cast<size_t>(c)], cell.size());
    }
    FIndex = j;
    if (j % 10 == 0) ShowProgress();
  }
  // A failed or cancelled export leaves before SaveAs, the one step here that is given the file
  // name.
  if (FErrCode != 0 || Terminated()) return;
  // A longest text of 20 characters gives width 22, one of 3 gives the minimum of 8, and one of
  // 100 the maximum of 60.
  for (int32_t c = 0; c < columns; ++c)
    if (sheet.ColumnWidth(c + 1) == 0)
      sheet.SetColumnWidth(c + 1,
                           std::clamp(static_cast<double>(widths[static_cast<size_t>(c)]) + 2, 8.0, 60.0));
  try {
    // A file that cannot be created is caught first to get its own code, -2; other standard
    // exceptions during the save give -1.
    book.SaveAs(FFileName);
  } catch (const EFCreateError&) {
    FErrCode = -2;
  } catch (const std::exception&) {
    FErrCode = -1;
  }
}
