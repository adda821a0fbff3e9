/*
 * Exports database records to an SD file, or to a row of part files, on a worker thread. Transfer
 * runs through the record list, drops a record early when the index already gives a prohibited
 * key, reads the others into FEntry and hands them to WriteRecord. WriteRecord puts the molfile
 * straight into the target and gathers the data items in a text that Transfer writes behind it, so
 * the order of these two writes makes up the record. While the thread runs, field names and index
 * keys are fetched through Synchronize. A failure to open or write sets FErrCode, and the last
 * part is completed only while that is 0.
 */
#include "transfer/sdfthread.h"

#include <algorithm>
#include <vector>

#include "analysis/model/parentstructure.h"
#include "core/int32list.h"
#include "core/undef.h"
#include "engine/indexmanager.h"
#include "formats/sdfwrite.h"
#include "molecule/bondarray.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "transfer/exportitems.h"
#include "transfer/partfilename.h"

namespace {

constexpr int32_t BufferSize = 65500;
// A text item's line longer than this is written in pieces of this length.
constexpr size_t MaxItemLine = 200;
// The R/S item's lines are kept within this width.
constexpr size_t StereoLineWidth = 80;

// A "CAS" value: the text before its first blank, or nothing when that holds other characters
// than digits and "-".
AnsiString CASNumber(const AnsiString& Value) {
  // Without a blank, find gives npos and the whole value is taken. "50-00-0 pure" gives "50-00-0";
  // "n/a" gives nothing, and so does a value that starts with a blank.
  AnsiString number = Value.substr(0, Value.find(' '));
  if (number.find_first_not_of("0123456789-") != AnsiString::npos) number.clear();
  return number;
}

}  // namespace

TSDFThread::TSDFThread(const AnsiString& ASDFFileName, const AnsiString& filterFileName,
                       const AnsiString& AStereoFieldname, TDBManager* AManager,
                       const TInt32List* APhysicalNo, const TInt32List& AListExported, int32_t ASCommentNo,
                       int32_t ASIndexNo, int32_t ASChiralNo, TDataMoveWindow* AFormMove, bool MEnd,
                       bool IsAppend, bool addHydrogens, bool addIDNumber, uint8_t exportFlags,
                       int32_t NRecordsMax)
    : TExportThread(ASDFFileName, AManager, APhysicalNo, AFormMove),
      FListFieldExported(std::make_unique<TInt32List>()),
      FSCommentNo(ASCommentNo),
      FSIndexNo(ASIndexNo),
      FSChiralNo(ASChiralNo),
      FStereoFieldname(AStereoFieldname),
      FMEnd(MEnd),
      FIsAppend(IsAppend),
      fAddhydrogens(addHydrogens),
      fAddID(addIDNumber),
      FNRecordsMax(std::max(NRecordsMax, 1)),
      fExportFlags(exportFlags) {
  // With no name or no such file fFiltersRef stays null, which IndexKeyProhibited and WriteRecord
  // test before they look up a key.
  if (!filterFileName.empty() && FileExists(filterFileName)) {
    // Keys compare without regard to letter case: they are kept upper-cased.
    fFiltersRef = std::make_unique<TStringList>();
    fFiltersRef->LoadFromFile(filterFileName);
    for (int32_t i = 0; i < fFiltersRef->Count(); ++i)
      fFiltersRef->SetStrings(i, UpperCase(Trim(fFiltersRef->Strings(i))));
    // Both sides of a lookup are upper-cased, so an exact comparison is enough. Sorting comes last
    // because the order must be that of the final, trimmed and upper-cased keys.
    fFiltersRef->SetCaseSensitive(true);
    fFiltersRef->SetSorted(true);
  }
  FListFieldExported->Assign(AListExported);
  MarkTablesNeeded(*AManager, *FListFieldExported, FTableDataNeeded);
}

TSDFThread::~TSDFThread() = default;

bool TSDFThread::OpenPart(int32_t PartNo) {
  return FTarget.Open(MakePartFileName(FFileName, PartNo, FNRecordsMax, FTotalNumber), FIsAppend, BufferSize);
}

void TSDFThread::Transfer() {
  // With I/O checks off a failed write does not raise, so it has to be picked up by the WritesOk
  // and Complete tests below.
  TIOCheckScope noRaise(false);
  Synchronize([this] { FFieldNames = FieldNames(*FManagerBase); });
  if (!OpenPart(1)) {
    FErrCode = -2;
    return;
  }
  if (FSCommentNo >= 0) FCommentLines = std::make_unique<TStringList>();
  int32_t part = 1;
  AnsiString text;
  for (int32_t j = 1; j <= FTotalNumber && !Terminated(); ++j) {
    // j counts positions from 1 while the list is indexed from 0. Without a list the position
    // itself is the record number.
    const int32_t en = FListEntries ? FListEntries->AsLongint(j - 1) : j;
    // The index test stands before the read, so a record it prohibits need not be read at all. The
    // second look at Terminated drops a record when a cancel came during its read, before any of
    // it reaches the file.
    if (!IndexKeyProhibited(en) && ReadRecord(*FEntry, en) && !Terminated()) {
      text.clear();
      if (WriteRecord(en, text)) Write(FTarget.File(), text);
    }
    // One test per record covers both the molfile written inside WriteRecord and the text written
    // here.
    if (!FTarget.WritesOk()) {
      FErrCode = -1;
      break;
    }
    FIndex = j;
    if (j % 10 == 0) ShowProgress();
    // The next part begins only when records remain, so that no part is left empty.
    if (j % FNRecordsMax == 0 && j < FTotalNumber && !Terminated()) {
      // j counts list positions, left-out records included. With 2500 records and FNRecordsMax
      // 1000, new parts open after positions 1000 and 2000, and the last one covers 500. The
      // finished part must be completed first, because OpenPart uses the same FTarget again.
      if (!FTarget.Complete() || !OpenPart(++part)) {
        FErrCode = -1;
        break;
      }
    }
  }
  if (FErrCode == 0 && !Terminated() && !FTarget.Complete()) FErrCode = -1;
  // A cancelled or failed part that replaces an older file leaves that file as it was.
  FTarget.Abandon();
}

// FFilterByIndex tells WriteRecord whether the key still has to be computed from the structure: it
// becomes true only when the index gave a non-empty key. Synchronize returns after the lambda has
// run, so the locals filled by reference are ready below it.
bool TSDFThread::IndexKeyProhibited(int32_t EN) {
  if (!fFiltersRef) return false;
  bool indexed = false;
  AnsiString key;
  Synchronize([&] {
    const TIndexManager* index = FManagerBase->IndexManager();
    if (index == nullptr) return;
    key = index->getInChiKey(EN, 0);
    indexed = !key.empty();
  });
  FFilterByIndex = indexed;
  return indexed && KeyProhibited(key);
}

bool TSDFThread::KeyProhibited(const AnsiString& Key) const {
  int32_t at = 0;
  // Find relies on the sort order set up in the constructor; the position it gives is not used. An
  // empty key is never prohibited.
  return !Key.empty() && fFiltersRef->Find(UpperCase(Key), at);
}

bool TSDFThread::WriteRecord(int32_t EN, AnsiString& Text) {
  TFullEntryContent& entry = *FEntry;
  const AnsiString idText = FSIndexNo > 0 ? IDText(entry, FSIndexNo) : AnsiString();
  TSingleEntry* structure = entry.GetEntryContent(0);
  TSimpleMolecule* molecule = structure != nullptr ? structure->FMolecule.get() : nullptr;
  // The key comes from the structure as read, before the chiral flag and the hydrogens are changed
  // below.
  if (fFiltersRef && !FFilterByIndex && molecule != nullptr && KeyProhibited(StructureKey(*molecule)))
    return false;
  if (FListFieldExported->Count() > 0 && FListFieldExported->AsLongint(0) != 0 && molecule != nullptr) {
    // A flag stored with the structure does not count: it is cleared here and set again only by a
    // non-zero integer or a true boolean in the chiral field.
    molecule->SetChiral(0);
    if (FSChiralNo > 0) {
      TSingleEntry* chiral = entry.GetEntryContent(static_cast<uint32_t>(FSChiralNo));
      if (chiral != nullptr && !chiral->IsEmpty() &&
          ((chiral->FFieldType == ftv::Integer && chiral->AsInteger() != 0) ||
           (chiral->FFieldType == ftv::Boolean && chiral->AsBoolean())))
        molecule->SetChiral(1);
    }
    // This changes the entry's own molecule, so the R/S, InChI and key items that FormatItems
    // derives later are computed with the added hydrogens.
    if (fAddhydrogens) molecule->AddAllHydrogens(false);
    if (FCommentLines) {
      // The list is reused for each record; left uncleared, it could carry the comment of the
      // record before.
      FCommentLines->Clear();
      if (TSingleEntry* comment = entry.GetEntryContent(static_cast<uint32_t>(FSCommentNo)))
        comment->FillStringList(*FCommentLines);
    }
    // A structure beyond what a molfile holds: the record is left out rather than written without
    // its molfile, which would make the rest of the file unreadable.
    if (!SDFSave(*molecule, FTarget.File(), fAddID ? idText : AnsiString(), "", FCommentLines.get(), 0,
                 FMEnd)) {
      // A false result can also mean a failed write, which Transfer finds itself and ends the
      // export for. Only a structure that could not be written is posted here, and the export goes
      // on with the next record.
      if (FTarget.WritesOk()) PostError(Format(sStructureNotWritten, EN));
      return false;
    }
    if (FMEnd) AppendLine(Text, "M  END");
  }
  FormatItems(molecule, idText, Text);
  AppendLine(Text, "$$$$");
  return true;
}

void TSDFThread::FormatItems(TSimpleMolecule* Molecule, const AnsiString& IDText, AnsiString& Text) {
  TFullEntryContent& entry = *FEntry;
  const AnsiString suffix = IDText.empty() ? AnsiString() : " (" + IDText + ")";
  // The shorter of the field list and the record sets the end: 8 cells and 6 entries stop the loop
  // at field 5.
  const int32_t last = std::min(FListFieldExported->Count(), entry.Count()) - 1;
  for (int32_t i = 1; i <= last; ++i) {
    if (FListFieldExported->AsLongint(i) == 0) continue;
    TSingleEntry* value = entry.GetEntryContent(static_cast<uint32_t>(i));
    if (value == nullptr) continue;
    const AnsiString name = static_cast<size_t>(i) < FFieldNames.size() ? Trim(FFieldNames[i]) : AnsiString();
    const AnsiString header = ">  <" + name + ">" + suffix;
    if (value->FFieldType == ftv::Calculated) {
      const float v = CalculatedValue(entry, *value);
      if (IsUndefReal(v)) continue;
      AppendLine(Text, header);
      AppendLine(Text, RealToText(v));
      AppendLine(Text, "");
      continue;
    }
    if (value->IsEmpty()) continue;
    AnsiString valueText;
    if (UpperCase(name).starts_with("CAS") && !value->AsString().empty()) {
      valueText = CASNumber(value->AsString());
      if (valueText.empty()) continue;
    } else {
      valueText = value->AsText();
    }
    AppendLine(Text, header);
    const bool chemStructure = value->FFieldType == ftv::ChemStructure;
    bool firstDropped = false;
    for (AnsiString piece : SplitCRLF(valueText)) {
      if (!chemStructure) piece = Trim(piece);
      // An empty line ends a data item in an SD file, so none may come from inside the value.
      if (piece.empty()) continue;
      if (chemStructure) {
        // The molfile's first line is not repeated inside the item.
        if (firstDropped) AppendLine(Text, piece);
        firstDropped = true;
        continue;
      }
      size_t at = 0;
      // A line of 450 characters becomes pieces of 200, 200 and 50, while one of exactly 200 stays
      // whole. ReadSDDataItems joins a line of 200 characters with the next, so both lengths must
      // be changed together.
      for (; piece.size() - at > MaxItemLine; at += MaxItemLine)
        AppendLine(Text, piece.substr(at, MaxItemLine));
      AppendLine(Text, piece.substr(at));
    }
    AppendLine(Text, "");
  }
  if (Molecule == nullptr) return;
  if (!FStereoFieldname.empty()) {
    const AnsiString stereo = StereoText(*Molecule);
    if (!stereo.empty()) {
      AppendLine(Text, ">  <" + FStereoFieldname + ">" + suffix);
      AppendLine(Text, stereo);
      AppendLine(Text, "");
    }
  }
  auto item = [&](const char* Name, const AnsiString& Value) {
    if (Value.empty()) return;
    AppendLine(Text, AnsiString(">  <") + Name + ">" + suffix);
    AppendLine(Text, Value);
    AppendLine(Text, "");
  };
  if (fExportFlags & sdfExportInChI) item("INCHI", Molecule->calculateInChI());
  if (fExportFlags & sdfExportInChIKey) item("INCHIKEY", StructureKey(*Molecule));
  if (fExportFlags & sdfExportScaffoldKey) {
    // The parent key is worked out on a copy, so the entry's molecule stays as it is whatever the
    // calculation does to its argument.
    std::unique_ptr<TSimpleMolecule> copy = Molecule->NewMolecule();
    copy->MoleculeCopy(Molecule);
    item("SCAFFOLD_INCHIKEY", ParentInChIKeyBlock(*copy));
  }
}

AnsiString TSDFThread::StereoText(TSimpleMolecule& Molecule) {
  const TBondArray& bonds = *Molecule.FBond;
  // Atoms are numbered from 1; the extra slot lets the atom number serve as the index.
  std::vector<bool> marked(Molecule.FAtom->NAtoms() + 1, false);
  AnsiString text;
  size_t lineStart = 0;
  for (uint32_t b = 1; b <= bonds.NBonds(); ++b) {
    if (bonds.TB(b) != btWedgeUp && bonds.TB(b) != btWedgeDown) continue;
    const uint16_t a = bonds.AT(b, 1);
    if (a >= marked.size() || marked[a]) continue;
    uint16_t rsn = 0;
    Molecule.AnalizeRS(a, rsn, false);
    if (rsn == 1 || rsn == 2) {
      const AnsiString piece = IntToStr(a) + (rsn == 1 ? ": R; " : ": S; ");
      // The width counts from lineStart, without the line break. Pieces like "12: R; " have 7
      // characters: eleven make 77, and a twelfth would make 84, so it starts a new line.
      if (text.size() - lineStart + piece.size() > StereoLineWidth) {
        text += "\r\n";
        lineStart = text.size();
      }
      text += piece;
    }
    // Marked whatever the result, so a centre with several wedge bonds is analysed and listed
    // once.
    marked[a] = true;
  }
  return text;
}
