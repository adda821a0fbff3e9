// The record loop of the SD import and the command itself.

#include <cctype>

#include "core/programoptions.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/drawmolecule.h"
#include "drawing/editedmolecule.h"
#include "engine/dbmanager.h"
#include "formats/sdfread.h"
#include "platform/gui/buttons.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/strtable.h"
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

constexpr int32_t sStructureComment = 4915;

// Only blanks and line ends are left in the file: the empty end after the last "$$$$".
bool OnlyBlanksLeft(TextFile& F) {
  if (FillAhead(F, 4096)) return false;
  for (const char c : F.Ahead())
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

void TImportRun::RunSD() {
  if (QuickTemporaryImport) {
    FAux->SetDummyScreens(true);
    FManager->FTemporaryDatabase = true;
    if (FChild.SpeedConvertTemporary) FChild.SpeedConvertTemporary->SetVisible(true);
  }
  TSingleEntry* structure = FSource->EntryContent(0);
  TSingleEntry* title = FSource->ContentFromName("$MNAME");
  TSingleEntry* comment = FSource->ContentFromName("$MCOMMENT");
  const TSingleBase* textField = FSourceFields->SBFromName(GetResString(sStructureComment));
  TSingleEntry* texts = textField ? FSource->ContentFromBase(textField) : nullptr;
  while (!Eof(FIn) && !FStop) {
    if (OnlyBlanksLeft(FIn)) break;
    try {
      ProgressStep();
      TDrawMolecule* mol = structure->FMolecule.get();
      mol->SetgroupImportEnabled(ProgramOptions().createGroups);
      AnsiString name, note;
      const bool read = SDFLoad(*mol, FIn, name, note, FStructureTexts.get(), false, FLines.get(), false);
      if (FChiral) {
        if (FChiral->FFieldType == ftv::Integer)
          FChiral->SetIntegerValue(mol->Chiral());
        else if (FChiral->FFieldType == ftv::Boolean)
          FChiral->SetBooleanValue(mol->Chiral() != 0);
      }
      if (!read) {
        // Also a record cut off by the file's end is a bad record: its lines were not empty.
        AnsiString idText;
        SkipBadSDRecord(FIn, FLines.get(), idText);
        Log(Format("Can not load structure %s: %s", idText, mol->GetLastError()));
        ++FBad;
        CopyRecord(FBadFile, FBadOpened, FBadName);
        continue;
      }
      ComputeIndices(structure);
      if (title && !name.empty()) title->SetStringValue(name);
      if (comment && !note.empty()) comment->SetStringValue(note);
      if (texts && FStructureTexts->Count() > 0) {
        if (texts->FFieldType == ftv::ANSIString) {
          texts->SetStringValue(FStructureTexts->Strings(0));
        } else {
          auto all = std::make_unique<AnsiString>();
          for (int32_t i = 0; i < FStructureTexts->Count(); ++i) *all += FStructureTexts->Strings(i) + "\r\n";
          texts->SetText(std::move(all));
        }
      }
      ReadSDDataItems(FIn, *FSource, FLines.get(), FErrorFields);
      StoreRecord();
    } catch (const std::exception& e) {
      // The record is bad, not the import: its lines are passed over and it is said which one failed.
      TIOCheckScope quiet(false);
      AnsiString line;
      while (!Eof(FIn) && IOResult() == 0) {
        Readln(FIn, line);
        if (IOResult() != 0) break;
        if (FLines) FLines->Add(line);
        if (line == "$$$$") break;
      }
      Log(Format("Can not load structure %s: %s", "number=" + IntToStr(FRecord), AnsiString(e.what())));
      ++FBad;
      CopyRecord(FBadFile, FBadOpened, FBadName);
      if (!Eof(FIn) && IOResult() != 0) break;
    }
    CancelCheck();
  }
}

bool ImportSDF(TMDIChild& Child, const AnsiString& FN, bool displayDialog) {
  TImportRun run(Child, FN, TImportFormat::SD);
  if (!run.Prepare()) return false;
  if (!run.SetUp(displayDialog)) return run.Result;
  try {
    run.RunSD();
  } catch (...) {
    run.Finish();
    throw;
  }
  run.Finish();
  return run.Result;
}
