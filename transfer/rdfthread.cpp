/*
 * Exports database records to an RD file on a background thread. Transfer writes the file header,
 * then reads the records in turn and has FormatRecord build each one's text in memory, so that a
 * record which cannot be expressed is dropped whole, with an error posted, instead of being left
 * half written. Output goes through FTarget, which takes the place of an existing file only when
 * Complete succeeds. FErrCode tells a failed opening (-2) from a failed write (-1).
 */
#include "transfer/rdfthread.h"

#include <algorithm>

#include "core/int32list.h"
#include "core/undef.h"
#include "formats/sdfwrite.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "transfer/exportitems.h"
#include "transfer/partfilename.h"

namespace {

constexpr int32_t BufferSize = 65500;
// An RD file is never split: this part size keeps the name.
constexpr int32_t RDPartSize = 100000000;

// The molfile of Molecule behind Text, with "M  END" when it lacks one; false when the molecule
// does not fit a molfile.
bool AppendMolfile(TSimpleMolecule* Molecule, AnsiString& Text) {
  AnsiString molfile;
  if (Molecule != nullptr) StructureToMolfile(Molecule, nullptr, false, molfile);
  // An empty molfile is a failure only if the molecule has atoms; a missing or atomless one passes
  // and is written as a bare "M  END". Text is still untouched when this returns false.
  if (molfile.empty() && Molecule != nullptr && Molecule->FAtom->NAtoms() > 0) return false;
  Text += molfile;
  if (molfile.find("M  END") == AnsiString::npos) AppendLine(Text, "M  END");
  return true;
}

}  // namespace

TRDFThread::TRDFThread(const AnsiString& ARDFFileName, TDBManager* AManager, const TInt32List* APhysicalNo,
                       const TInt32List& AListExported, int32_t /*ASCommentNo*/, int32_t ASIndexNo,
                       TDataMoveWindow* AFormMove)
    : TExportThread(ARDFFileName, AManager, APhysicalNo, AFormMove),
      FListFieldExported(std::make_unique<TInt32List>()),
      FSIndexNo(ASIndexNo) {
  FListFieldExported->Assign(AListExported);
  MarkTablesNeeded(*AManager, *FListFieldExported, FTableDataNeeded);
}

TRDFThread::~TRDFThread() = default;

void TRDFThread::Transfer() {
  TIOCheckScope noRaise(false);
  // Has to come before the loop, as FormatRecord takes the datum names from FFieldNames by field
  // number.
  Synchronize([this] { FFieldNames = FieldNames(*FManagerBase); });
  if (!FTarget.Open(MakePartFileName(FFileName, 1, RDPartSize, FTotalNumber), false, BufferSize)) {
    FErrCode = -2;
    return;
  }
  AnsiString text;
  AppendLine(text, "$RDFILE 1");
  AppendLine(text, "$DATM " + FormatDateTime("m/d/yyyy hh:mm:ss", Now()));
  Write(FTarget.File(), text);
  for (int32_t j = 1; j <= FTotalNumber && !Terminated(); ++j) {
    // The list counts from 0 and j from 1; without a list, j is itself the physical number.
    const int32_t en = FListEntries ? FListEntries->AsLongint(j - 1) : j;
    // Terminated is asked again because a cancel may arrive during the read. A record that cannot
    // be read is passed over but still counts as progress.
    if (ReadRecord(*FEntry, en) && !Terminated()) {
      text.clear();
      // On false, text may hold the start of the refused record; it is not written, and the next
      // round clears it.
      if (FormatRecord(en, text)) Write(FTarget.File(), text);
    }
    if (!FTarget.WritesOk()) {
      FErrCode = -1;
      break;
    }
    FIndex = j;
    if (j % 10 == 0) ShowProgress();
  }
  // Complete is skipped after an error or a cancel, and has to come before Abandon, which runs in
  // either case.
  if (FErrCode == 0 && !Terminated() && !FTarget.Complete()) FErrCode = -1;
  // A cancelled or failed export leaves an older file of that name as it was.
  FTarget.Abandon();
}

bool TRDFThread::FormatRecord(int32_t EN, AnsiString& Text) {
  TFullEntryContent& entry = *FEntry;
  if (FListFieldExported->Count() > 0 && FListFieldExported->AsLongint(0) != 0) {
    const AnsiString idText = FSIndexNo > 0 ? IDText(entry, FSIndexNo) : AnsiString();
    AppendLine(Text, "$MFMT $MEREG " + idText);
    TSingleEntry* structure = entry.GetEntryContent(0);
    // A structure beyond what a molfile holds: the record is left out rather than written without
    // its molfile.
    if (!AppendMolfile(structure != nullptr ? structure->FMolecule.get() : nullptr, Text)) {
      PostError(Format(sStructureNotWritten, EN));
      return false;
    }
  }
  // Cell 0, the structure, is dealt with above. The shorter of the two lists sets the limit: 6
  // cells against 4 values give 3 as the last field.
  const int32_t last = std::min(FListFieldExported->Count(), entry.Count()) - 1;
  for (int32_t i = 1; i <= last; ++i) {
    if (FListFieldExported->AsLongint(i) == 0) continue;
    TSingleEntry* value = entry.GetEntryContent(static_cast<uint32_t>(i));
    if (value == nullptr) continue;
    const AnsiString name = static_cast<size_t>(i) < FFieldNames.size() ? FFieldNames[i] : AnsiString();
    // Calculated fields get their number from the whole entry, so they are taken before the
    // IsEmpty test; an undefined result writes no datum.
    if (value->FFieldType == ftv::Calculated) {
      const float v = CalculatedValue(entry, *value);
      if (IsUndefReal(v)) continue;
      AppendLine(Text, "$DTYPE ROOT:" + Trim(name));
      AppendLine(Text, "$DATUM " + RealToText(v));
      continue;
    }
    if (value->IsEmpty()) continue;
    if (value->FFieldType == ftv::ChemStructure) {
      auto structureDatum = [&](const AnsiString& Type, TSimpleMolecule* Molecule) {
        AppendLine(Text, "$DTYPE ROOT:" + Type);
        AppendLine(Text, "$DATUM $MFMT");
        return AppendMolfile(Molecule, Text);
      };
      bool fits = true;
      if (value->FArraySize == 0) {
        fits = structureDatum(name, value->FMolecule.get());
      } else {
        // Each row becomes a datum of its own, named "Name:[1]", "Name:[2]" and so on; the smaller
        // count keeps k inside FRowMolecules.
        const size_t count = std::min<size_t>(value->NRow(), value->FRowMolecules.size());
        for (size_t k = 0; k < count && fits; ++k)
          fits = structureDatum(name + ":[" + IntToStr(static_cast<int64_t>(k + 1)) + "]",
                                value->FRowMolecules[k].get());
      }
      // One structure that does not fit gives up the whole record, including the fields already in
      // Text.
      if (!fits) {
        PostError(Format(sStructureNotWritten, EN));
        return false;
      }
      continue;
    }
    AnsiString datum = value->AsText();
    if (datum.size() > 1 && datum.ends_with("\r\n")) datum.resize(datum.size() - 2);
    datum = Trim(datum);
    // Tested after trimming and before the name is written, so that no $DTYPE line stands without
    // its $DATUM.
    if (datum.empty()) continue;
    AppendLine(Text, "$DTYPE ROOT:" + Trim(name));
    AppendLine(Text, "$DATUM " + datum);
  }
  return true;
}
