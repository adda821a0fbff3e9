#include "editor/ui/sdselect.h"

#include "core/int32list.h"
#include "formats/sdfread.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr int32_t SDFileBufferSize = 65500;

// The atom number of an "M  APO" line: the second blank-separated word after "APO"; 0 when it is
// no positive integer.
int32_t AttachmentAtom(const AnsiString& Line) {
  const AnsiString upper = UpperCase(Line);
  AnsiString rest = Trim(std::string_view(Line).substr(upper.find("APO") + 3));
  const size_t blank = rest.find(' ');
  if (blank == AnsiString::npos) return 0;
  rest = Trim(std::string_view(rest).substr(blank));
  int32_t atom = 0;
  return TryStrToInt(rest.substr(0, rest.find(' ')), atom) && atom > 0 ? atom : 0;
}

}  // namespace

TFormSelectRecords::TFormSelectRecords(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Select structures for import");
  SetBorderStyle(bsSingle);
  SetPosition(poScreenCenter);
  SetClientWidth(698);
  SetClientHeight(350);

  CheckListSelected = new TCheckListBox(this);
  CheckListSelected->SetParent(this);
  CheckListSelected->SetBounds(8, 8, 250, 295);
  CheckListSelected->OnClick = [this](TObject*) { CheckListSelectedClick(); };
  StructureWindow = new TStructureWindow(this);
  StructureWindow->SetParent(this);
  StructureWindow->SetBounds(266, 8, 424, 295);
  StructureWindow->SetShowHint(false);
  BitSelectAll = new TBitBtn(this);
  BitSelectAll->SetParent(this);
  BitSelectAll->SetCaption("Select All");
  BitSelectAll->SetBounds(8, 314, 100, 25);
  BitSelectAll->OnClick = [this](TObject* Sender) { BitSelectAllClick(Sender); };
  BitBtn2 = new TBitBtn(this);
  BitBtn2->SetParent(this);
  BitBtn2->SetCaption("Deselect All");
  BitBtn2->SetBounds(116, 314, 100, 25);
  BitBtn2->OnClick = [this](TObject* Sender) { BitSelectAllClick(Sender); };
  BitOK = new TBitBtn(this);
  BitOK->SetParent(this);
  BitOK->SetKind(bkOK);
  BitOK->SetBounds(506, 314, 88, 25);
  BitCancel = new TBitBtn(this);
  BitCancel->SetParent(this);
  BitCancel->SetKind(bkCancel);
  BitCancel->SetBounds(602, 314, 88, 25);
}

TFormSelectRecords::~TFormSelectRecords() = default;

void TFormSelectRecords::setSDFile(const AnsiString& filename) {
  TextFile f;
  AssignFile(f, filename);
  SetTextBuf(f, SDFileBufferSize);
  try {
    Reset(f);
    AnsiString text;
    for (int32_t k = 1; !Eof(f); ++k) {
      auto molecule = std::make_unique<TSimpleMolecule>();
      AnsiString name, comment;
      bool ioError = false;
      try {
        // Each record is read on its own, so a damaged one never takes the next with it.
        ReadSDRecord(f, text);
        TextFile record;
        AssignText(record, &text);
        Reset(record);
        if (!SDFLoad(*molecule, record, name, comment, nullptr, false, nullptr, false)) molecule.reset();
        AnsiString line;
        while (!Eof(record)) {
          Readln(record, line);
          if (line.rfind("$$$$", 0) == 0) break;
          if (line.empty()) continue;
          const AnsiString upper = UpperCase(line);
          if (line[0] == 'M' && upper.find("APO") != AnsiString::npos) {
            const int32_t atom = AttachmentAtom(line);
            if (molecule && atom > 0 && static_cast<uint32_t>(atom) <= molecule->FAtom->NAtoms())
              molecule->SetUserData(atom);
          } else if (line[0] == '>') {
            AnsiString value;
            if (!Eof(record)) Readln(record, value);
            // A record cut short after its header still ends at its "$$$$".
            if (value.rfind("$$$$", 0) == 0) break;
            if (upper.find("NAME") != AnsiString::npos || name.empty()) name = value;
          }
        }
      } catch (const EInOutError&) {
        ioError = true;
      }
      if (name.empty()) name = "R" + IntToStr(k);
      fSDFStructureList.Add(name);
      FMolecules.push_back(std::move(molecule));
      if (ioError) break;
    }
  } catch (const EInOutError&) {
    // An unreadable file lists what was read before the fault.
  }
  CloseFile(f);
  for (int32_t k = 0; k < fSDFStructureList.Count(); ++k) {
    CheckListSelected->Items().Add(fSDFStructureList.Strings(k));
    CheckListSelected->SetChecked(k, true);
  }
  if (CheckListSelected->Items().Count() > 0) {
    CheckListSelected->SetItemIndex(0);
    CheckListSelectedClick();
  }
}

void TFormSelectRecords::readData(TInt32List& dataList) const {
  dataList.Clear();
  for (int32_t k = 0; k < CheckListSelected->Items().Count(); ++k)
    dataList.Add(CheckListSelected->Checked(k) ? 1 : 0);
}

void TFormSelectRecords::CheckListSelectedClick() {
  StructureWindow->Clear();
  const int32_t k = CheckListSelected->ItemIndex();
  if (k >= 0 && k < RecordCount() && FMolecules[static_cast<size_t>(k)]) {
    StructureWindow->Molecule()->MoleculeCopy(FMolecules[static_cast<size_t>(k)].get());
    StructureWindow->RescaleStructure();
    StructureWindow->Invalidate();
  }
}

void TFormSelectRecords::BitSelectAllClick(TObject* Sender) {
  const bool check = Sender == BitSelectAll;
  for (int32_t k = 0; k < CheckListSelected->Items().Count(); ++k) CheckListSelected->SetChecked(k, check);
}
