#include "transfer/listthread.h"

#include "core/int32list.h"
#include "core/undef.h"
#include "core/virtarray.h"
#include "engine/indexmanager.h"
#include "molecule/formula.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"
#include "records/calcdata.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "transfer/exportitems.h"

namespace {

constexpr int32_t BufferSize = 65500;

bool IsField(int32_t Column) {
  return Column != lcRecordNumber && Column != lcLikeness && Column >= 0;
}

void Replace(AnsiString& Text, char From, char To) {
  if (From == To) return;
  for (char& c : Text)
    if (c == From) c = To;
}

}  // namespace

AnsiString ListFileName(const AnsiString& FileName, const AnsiString& Delimiter, bool IsMDLList) {
  if (IsMDLList || FileName.find('.') != AnsiString::npos || Delimiter.empty()) return FileName;
  if (Delimiter[0] == ' ' || Delimiter[0] == '.') return FileName + ".txt";
  if (Delimiter[0] == ',') return FileName + ".csv";
  return FileName;
}

TListThread::TListThread(const AnsiString& AFileName, TDBManager* AManager, const TInt32List* AListEntries,
                         TDataMoveWindow* AFormMove, std::unique_ptr<TInt32List> ASelField,
                         std::unique_ptr<TInt32List> ARealStyle, std::unique_ptr<TFloatListar> RFactors,
                         const AnsiString& Delimiter, bool SaveFieldNames, bool IsMDLList,
                         char ADecimalSeparator, char ATextSeparator)
    : TExportThread(ListFileName(AFileName, Delimiter.empty() ? AnsiString("\t") : Delimiter, IsMDLList),
                    AManager, AListEntries, AFormMove),
      FSelField(std::move(ASelField)),
      FRealStyle(std::move(ARealStyle)),
      FRFactors(std::move(RFactors)),
      FDelimiter(Delimiter.empty() ? AnsiString("\t") : Delimiter),
      FDecimalSeparator(ADecimalSeparator),
      fDelimText(ATextSeparator),
      FSaveFieldNames(SaveFieldNames),
      FIsMDLList(IsMDLList) {
  if (!FSelField) return;
  // The tables of the chosen fields are read; with every column an indexed field other than a
  // text line, no data file is read at all.
  TInt32List needed;
  const int32_t fieldCount = AManager->FDBContent ? AManager->FDBContent->Count() : 0;
  for (int32_t i = 0; i < fieldCount; ++i) needed.Add(0);
  const TIndexManager* index = AManager->IndexManager();
  bool allIndex = index != nullptr && FSelField->Count() > 0;
  for (int32_t c = 0; c < FSelField->Count(); ++c) {
    const int32_t column = FSelField->AsLongint(c);
    if (!IsField(column) || column >= fieldCount) {
      allIndex = false;
      continue;
    }
    needed.setAsLongint(column, 1);
    const TSingleBase* field = AManager->FDBContent->GetItem(column);
    // Structures, and what is drawn or weighed from them, need the atoms and bonds; every other
    // value is read as stored, with the structures before it read over.
    FDecodeStructures =
        FDecodeStructures ||
        (field != nullptr && (field->FieldType == ftv::Structure || field->FieldType == ftv::ChemStructure ||
                              field->FieldType == ftv::Reaction || field->FieldType == ftv::Calculated));
    allIndex =
        allIndex && field != nullptr && field->FieldType != ftv::ANSIString && index->GetIsIndexField(column);
  }
  FTableDataNeeded = {false, false, false, false};
  MarkTablesNeeded(*AManager, needed, FTableDataNeeded);
  FAllIndex = allIndex;
}

TListThread::~TListThread() = default;

void TListThread::Transfer() {
  if (!FSelField) return;
  TIOCheckScope noRaise(false);
  Synchronize([this] {
    FFieldNames = FieldNames(*FManagerBase);
    FPhysicalCount = GetPhysicalCount();
  });
  if (!FTarget.Open(FFileName, false, BufferSize)) {
    FErrCode = -2;
    return;
  }
  if (!WriteHeader()) {
    FErrCode = -1;
    return;
  }
  for (int32_t j = 1; j <= FTotalNumber && !Terminated(); ++j) {
    const int32_t en = FListEntries ? FListEntries->AsLongint(j - 1) : j;
    if (!ReadListed(en)) {
      FErrCode = -2;
      break;
    }
    if (RecordLine(j, en))
      Writeln(FTarget.File(), FLine);
    else
      PostError(Format(sListRecordEmpty, en));
    FIndex = j;
    if (j % 10 == 0) ShowProgress();
    if (!FTarget.WritesOk()) {
      FErrCode = -1;
      break;
    }
  }
  if (FErrCode == 0 && !Terminated() && !FTarget.Complete()) FErrCode = -1;
  // A cancelled or failed export leaves an older file of that name as it was.
  FTarget.Abandon();
}

bool TListThread::WriteHeader() {
  if (FIsMDLList) {
    // The program's component name stays empty, so two blanks follow the date.
    Writeln(FTarget.File(), "*E*" + Format("%9d", FTotalNumber) + AnsiString(10, ' ') +
                                FormatDateTime("ddddd", Now()) + "  " + FManagerBase->DatabaseName() + " " +
                                IntToStr(FPhysicalCount));
  }
  if (FSaveFieldNames || FIsMDLList) {
    AnsiString names;
    for (int32_t c = 0; c < FSelField->Count(); ++c) {
      const int32_t column = FSelField->AsLongint(c);
      if (c > 0) names += FDelimiter;
      if (column == lcRecordNumber)
        names += "<Entry number>";
      else if (column == lcLikeness)
        names += "MATCH";
      else if (column >= 0 && static_cast<size_t>(column) < FFieldNames.size())
        names += FFieldNames[static_cast<size_t>(column)];
    }
    Writeln(FTarget.File(), names);
  }
  return FTarget.WritesOk();
}

bool TListThread::ReadListed(int32_t EN) {
  if (FAllIndex) return ReadRecord(*FEntry, EN);
  // The records lie in the data files in the order they are read: through the read-ahead buffers.
  int32_t entry = 0;
  bool read = LocateRecord(EN, entry);
  for (int32_t t = 0; read && t < MaxTables; ++t) {
    if (!FTableDataNeeded[t]) continue;
    int32_t length = -1;
    const uint8_t* block = ReadBlock(t, entry, length);
    read = block != nullptr &&
           FEntry->LoadFromMemoryAt(block, length + 4, FDecodeStructures, FDecodeStructures, t) >= 0;
  }
  // A record that the read-ahead cannot give (one appended since its data file was opened) is
  // read from the files as they are now.
  return read || ReadRecord(*FEntry, EN);
}

bool TListThread::RecordLine(int32_t J, int32_t EN) {
  FLine.clear();
  bool anything = false;
  for (int32_t c = 0; c < FSelField->Count(); ++c) {
    if (c > 0) FLine += FDelimiter;
    const size_t before = FLine.size();
    AppendCell(static_cast<size_t>(c), J, EN);
    anything = anything || FLine.size() > before;
  }
  return anything;
}

void TListThread::AppendCell(size_t Column, int32_t J, int32_t EN) {
  const int32_t column = FSelField->AsLongint(static_cast<int32_t>(Column));
  if (column == lcRecordNumber) {
    FLine += IntToStr(EN);
    return;
  }
  if (column == lcLikeness) {
    if (!FRFactors || J < 1 || static_cast<uint32_t>(J) > FRFactors->MaxIndex()) return;
    AnsiString text = RealToTextStyle(4, FRFactors->Data(static_cast<uint32_t>(J)));
    Replace(text, '.', FDecimalSeparator);
    FLine += text;
    return;
  }
  TSingleEntry* value = column >= 0 ? FEntry->GetEntryContent(static_cast<uint32_t>(column)) : nullptr;
  if (value == nullptr) return;
  switch (value->FFieldType) {
    case ftv::Calculated: {
      const AnsiString equation = value->FSingleField ? value->FSingleField->SimpleEquation : AnsiString();
      if (equation.find("BRUTTOFORMULA") != AnsiString::npos) {
        TFormula formula{};
        CalculateFormulaField(equation, *FEntry, -1, formula);
        FLine += FormulaToString(formula);
        return;
      }
      FLine += RealCell(Column, CalculatedValue(*FEntry, *value));
      return;
    }
    case ftv::Text:
      AppendText(*value);
      return;
    case ftv::ANSIString:
      // A text line is its stored text, copied once.
      if (value->IsArrayValue() || value->FIsRange) break;
      FLine += value->FS[0];
      return;
    case ftv::Real:
    case ftv::RealUnits:
      if (!value->FIsRange && value->FArraySize == 0) {
        FLine += RealCell(Column, value->AsSingle());
        return;
      }
      {
        AnsiString text = value->GridString(-1);
        Replace(text, '.', FDecimalSeparator);
        FLine += text;
        return;
      }
    default:
      break;
  }
  AnsiString text = value->GridString(-1);
  if (value->FFieldType == ftv::BruttoFormula) std::erase(text, ' ');
  FLine += text;
}

AnsiString TListThread::RealCell(size_t Column, float Value) const {
  if (IsUndefReal(Value)) return "";
  const int32_t style = FRealStyle && Column < static_cast<size_t>(FRealStyle->Count())
                            ? FRealStyle->AsLongint(static_cast<int32_t>(Column))
                            : -1;
  AnsiString text = style >= 0 ? RealToTextStyle(style, Value) : RealToText(Value);
  Replace(text, '.', FDecimalSeparator);
  return text;
}

void TListThread::AppendText(TSingleEntry& Value) {
  const AnsiString text = Value.AsText();
  const size_t first = FLine.size();
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == AnsiString::npos) end = text.size();
    const AnsiString line = Trim(text.substr(start, end - start));
    if (!line.empty()) {
      if (FLine.size() > first) FLine += fDelimText;
      FLine += line;
    }
    start = end + 1;
  }
}
