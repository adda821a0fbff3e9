#include "transfer/ui/sdrecordreader.h"

#include <cctype>

#include "core/programoptions.h"
#include "drawing/drawmolecule.h"
#include "drawing/editedmolecule.h"
#include "formats/sdfread.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "transfer/sdrdread.h"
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

// The lines the molfile reader consumed go on to the record's lines (when kept) and into the
// molfile text; the last one is remembered, so that a record whose "$$$$" the reader took is not
// passed over further.
class TReadLines final : public TStrings {
 public:
  TReadLines(TStrings* Target, std::string& Text) : FTarget(Target), FText(Text) {}
  void Insert(int32_t, const AnsiString& S) override {
    FLast = S;
    ++FCount;
    if (FTarget) FTarget->Add(S);
    (FText += S) += '\n';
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
  std::string& FText;
  AnsiString FLast;
  int32_t FCount = 0;
};

}  // namespace

AnsiString CannotLoadText(const AnsiString& ID, const AnsiString& Why) {
  return Format("Can not load structure %s: %s", ID, Why);
}

TSDRecordReader::TSDRecordReader(TextFile& In, TFullDBContent& Fields, TListMaintain* FullList,
                                 bool KeepLines)
    : FIn(In), FFields(Fields), FFullList(FullList), FKeepLines(KeepLines) {}

std::unique_ptr<TSDRecord> TSDRecordReader::NewRecord() const {
  auto r = std::make_unique<TSDRecord>();
  r->Source = std::make_unique<TFullEntryContent>(&FFields, FFullList, 0, 0);
  if (FKeepLines) r->Lines = std::make_unique<TStringList>();
  return r;
}

bool TSDRecordReader::More() {
  return !Eof(FIn) && !OnlyBlanksLeft(FIn);
}

void TSDRecordReader::Read(TSDRecord& R, int32_t Number, TEditedMolecule* Aux) {
  TFullEntryContent& source = *R.Source;
  for (int32_t i = 0; i < source.Count(); ++i)
    source.EntryContent(static_cast<uint32_t>(i))->EntryZero(false, "");
  TStringList* lines = R.Lines.get();
  if (lines) lines->Clear();
  R.Molfile.clear();
  R.ErrorFields.clear();
  R.BadText.clear();
  R.Number = Number;
  R.Indexed = R.KeysMade = R.EndsFile = false;
  try {
    TDrawMolecule* mol = source.EntryContent(0)->FMolecule.get();
    mol->SetgroupImportEnabled(ProgramOptions().createGroups);
    if (EndsInHeader(FIn)) {
      AnsiString line;
      do {
        Readln(FIn, line);
        if (lines) lines->Add(line);
      } while (line != "$$$$" && !Eof(FIn));
      R.BadText = CannotLoadText(AnsiString(), "the record ends before its molfile");
      return;
    }
    AnsiString name, note;
    TReadLines read_lines(lines, R.Molfile);
    const bool read = SDFLoad(*mol, FIn, name, note, &R.Texts, false, &read_lines, false);
    if (TSingleEntry* chiral = source.ContentFromName("CHIRAL")) {
      if (chiral->FFieldType == ftv::Integer)
        chiral->SetIntegerValue(mol->Chiral());
      else if (chiral->FFieldType == ftv::Boolean)
        chiral->SetBooleanValue(mol->Chiral() != 0);
    }
    if (!read) {
      // Also a record cut off by the file's end is a bad record: its lines were not empty.
      AnsiString idText;
      if (!read_lines.EndedRecord()) SkipBadSDRecord(FIn, lines, idText);
      R.BadText = CannotLoadText(idText, mol->GetLastError());
      return;
    }
    if (Aux) {
      TImportRun::ComputeIndices(source, *Aux);
      R.Indexed = true;
    }
    TSingleEntry* title = source.ContentFromName("$MNAME");
    TSingleEntry* comment = source.ContentFromName("$MCOMMENT");
    const TSingleBase* textField = FFields.SBFromName(GetResString(sStructureComment));
    TSingleEntry* texts = textField ? source.ContentFromBase(textField) : nullptr;
    if (title && !name.empty()) title->SetStringValue(name);
    if (comment && !note.empty()) comment->SetStringValue(note);
    if (texts && R.Texts.Count() > 0) {
      if (texts->FFieldType == ftv::ANSIString) {
        texts->SetStringValue(R.Texts.Strings(0));
      } else {
        auto all = std::make_unique<AnsiString>();
        for (int32_t i = 0; i < R.Texts.Count(); ++i) *all += R.Texts.Strings(i) + "\r\n";
        texts->SetText(std::move(all));
      }
    }
    ReadSDDataItems(FIn, source, lines, R.ErrorFields);
  } catch (const std::exception& e) {
    // The record is bad, not the import: its lines are passed over and it is said which one failed.
    TIOCheckScope quiet(false);
    AnsiString line;
    while (!Eof(FIn) && IOResult() == 0) {
      Readln(FIn, line);
      if (IOResult() != 0) break;
      if (lines) lines->Add(line);
      if (line == "$$$$") break;
    }
    R.BadText = CannotLoadText("number=" + IntToStr(Number), AnsiString(e.what()));
    R.EndsFile = !Eof(FIn) && IOResult() != 0;
  }
}
