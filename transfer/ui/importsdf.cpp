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

// A "$$$$" among the next three lines: the record ends before its counts line. The molfile reader
// would take the line for a header line and read the next record's molfile as this one's.
bool EndsInHeader(TextFile& F) {
  for (int32_t want = 4096;; want *= 2) {
    const bool more = FillAhead(F, want);
    const std::string_view ahead = F.Ahead();
    size_t at = 0;
    for (int k = 0; k < 3; ++k) {
      const size_t end = ahead.find('\n', at);
      if (end == std::string_view::npos && more) break;
      std::string_view line = ahead.substr(at, end == std::string_view::npos ? ahead.size() - at : end - at);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line == "$$$$") return true;
      if (end == std::string_view::npos) return false;
      at = end + 1;
      if (k == 2) return false;
    }
    if (!more) return false;
  }
}

// The lines the molfile reader consumed go on to the record's lines (when kept); the last one is
// remembered, so that a record whose "$$$$" the reader took is not passed over further.
class TReadLines final : public TStrings {
 public:
  explicit TReadLines(TStrings* Target) : FTarget(Target) {}
  void Insert(int32_t, const AnsiString& S) override {
    FLast = S;
    ++FCount;
    if (FTarget) FTarget->Add(S);
  }
  void Delete(int32_t) override {}
  void Clear() override {
    FCount = 0;
    FLast.clear();
  }
  bool EndedRecord() const { return FLast == "$$$$"; }

 protected:
  AnsiString Get(int32_t) const override { return FLast; }
  int32_t GetCount() const override { return FCount; }

 private:
  TStrings* FTarget;
  AnsiString FLast;
  int32_t FCount = 0;
};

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
    bool readWhole = false;  // the record's lines are read up to its "$$$$"
    try {
      ProgressStep();
      TDrawMolecule* mol = structure->FMolecule.get();
      mol->SetgroupImportEnabled(ProgramOptions().createGroups);
      if (EndsInHeader(FIn)) {
        AnsiString line;
        do {
          Readln(FIn, line);
          if (FLines) FLines->Add(line);
        } while (line != "$$$$" && !Eof(FIn));
        Log(Format("Can not load structure %s: %s", AnsiString(), AnsiString("the record ends before its molfile")));
        ++FBad;
        CopyRecord(FBadFile, FBadOpened, FBadName);
        continue;
      }
      AnsiString name, note;
      TReadLines read_lines(FLines.get());
      const bool read = SDFLoad(*mol, FIn, name, note, FStructureTexts.get(), false, &read_lines, false);
      if (FChiral) {
        if (FChiral->FFieldType == ftv::Integer)
          FChiral->SetIntegerValue(mol->Chiral());
        else if (FChiral->FFieldType == ftv::Boolean)
          FChiral->SetBooleanValue(mol->Chiral() != 0);
      }
      if (!read) {
        // Also a record cut off by the file's end is a bad record: its lines were not empty.
        AnsiString idText;
        if (!read_lines.EndedRecord()) SkipBadSDRecord(FIn, FLines.get(), idText);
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
      readWhole = true;
      StoreRecord();
    } catch (const std::exception& e) {
      // The record is bad, not the import: the rest of its lines is passed over and it is said which
      // one failed.
      TIOCheckScope quiet(false);
      AnsiString line;
      while (!readWhole && !Eof(FIn) && IOResult() == 0) {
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
  return TImportRun::Execute(Child, FN, TImportFormat::SD, displayDialog);
}
