// The record loop of the RD import and the command itself.

#include "docwindow/ui/mdichild.h"
#include "drawing/drawmolecule.h"
#include "drawing/editedmolecule.h"
#include "engine/dbmanager.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "transfer/sdrdread.h"
#include "transfer/ui/importcommands.h"
#include "transfer/ui/importrun.h"

namespace {

bool IsRecordStart(const AnsiString& Line) {
  // Searching backwards from position 0 tests the beginning of the line only, and the upper case
  // makes "$mfmt" count as well.
  return UpperCase(Line).rfind("$MFMT", 0) == 0;
}

// Every molecule of the structure values after the main structure.
template <class TAct>
void ForEachOtherStructure(TFullEntryContent& Record, TAct Act) {
  // Starts at 1 because entry 0 is the main structure, which RunRD handles itself. An array field
  // keeps one molecule per row, and empty rows are skipped.
  for (int32_t i = 1; i < Record.Count(); ++i) {
    TSingleEntry* e = Record.EntryContent(static_cast<uint32_t>(i));
    if (!e || e->FFieldType != ftv::ChemStructure) continue;
    if (e->FSingleField && e->FSingleField->ArraySize > 0) {
      for (auto& m : e->FRowMolecules)
        if (m) Act(*m);
    } else if (e->FMolecule) {
      Act(*e->FMolecule);
    }
  }
}

}  // namespace

// Skips everything before the first record start, then reads, prepares and stores one record per
// round. A bad record does not end the loop; the end of the file or FStop does.
void TImportRun::RunRD() {
  AnsiString line;
  while (!Eof(FIn)) {
    Readln(FIn, line);
    if (IsRecordStart(line)) {
      FRDHeader = line;
      break;
    }
  }
  TSingleEntry* structure = FSource->EntryContent(0);
  while (!Eof(FIn) && !FStop) {
    // Declared outside the try so that the handler can tell whether the record was already counted
    // as bad.
    bool ok = true;
    try {
      ProgressStep();
      ok = ReadRDEntry(FIn, *FSource, FErrorFields, FLines.get());
      TDrawMolecule* mol = structure->FMolecule.get();
      if (ok) ok = mol && mol->AlternateBonds();
      // The answers are ignored here: only the main structure decides whether the record is bad.
      if (ok) ForEachOtherStructure(*FSource, [](TDrawMolecule& m) { m.AlternateBonds(); });
      if (!ok) {
        AnsiString idText;
        // The first identifying field that is set names the record. Its text includes the field
        // name and "=", so it is not empty even without a value, and FBadID2 serves only when
        // FBadID1 is negative.
        for (const int32_t f : {FBadID1, FBadID2})
          if (f >= 0 && idText.empty())
            idText = FSourceFields->SingleBase(f)->FieldName + "=" +
                     FSource->EntryContent(static_cast<uint32_t>(f))->GridString(-1);
        // The molecule's own error goes before the field errors, which also stand in when there is
        // no molecule.
        const AnsiString reason = mol && !mol->GetLastError().empty() ? mol->GetLastError() : FErrorFields;
        Log(Format("Can not load structure %s: %s", idText, reason));
        ++FBad;
        CopyRecord(FBadFile, FBadOpened, FBadName);
      }
      // Done for a bad record too, because it is appended below and not dropped.
      ComputeIndices(structure);
      ForEachOtherStructure(*FSource, [this](TDrawMolecule& m) { FAux->CalculateAllIndeces(m); });
      if (ok) {
        StoreRecord();
      } else {
        // Its empty or unfinished structure would match unrelated records: it is appended as it is.
        IdentifyRecord();
        Append();
        if (!FErrorFields.empty())
          Log(Format("     for above record error(s) were detected during read data in the fields: %s",
                     FErrorFields));
      }
    } catch (const std::exception& e) {
      // Said like a record whose structure did not read, and copied as read, unless it was one.
      Log(Format("Can not load structure %s: %s", "number=" + IntToStr(FRecord), AnsiString(e.what())));
      // With ok false the record was counted and copied above; doing it again would count it
      // twice.
      if (ok) {
        ++FBad;
        CopyRecord(FBadFile, FBadOpened, FBadName);
      }
    }
    CancelCheck();
    // Reading a record can run on to the start line of the next one, which is then the last line
    // collected. It is kept as the next record's header, since the file will not deliver it again.
    if (FLines && FLines->Count() > 0 && IsRecordStart(FLines->Strings(FLines->Count() - 1)))
      FRDHeader = FLines->Strings(FLines->Count() - 1);
    CancelCheck();
  }
}

bool ImportRDF(TMDIChild& Child, const AnsiString& FN) {
  return TImportRun::Execute(Child, FN, TImportFormat::RD, true);
}
