/*
 * Keeps its own copies of a set of structures, lists their atom and bond counts, draws the
 * selected one and exports one or all of them. SetData fills the copies and the list together, and
 * the click handler draws from those copies. Export goes through WriteFile, which builds a
 * temporary file and puts it in place only after every structure is written.
 */
#include "analysis/ui/displaylistfragments.h"

#include "formats/sdfwrite.h"
#include "molecule/simplemolecule.h"
#include "platform/gui/application.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr int32_t Margin = 4;
constexpr int32_t ListWidth = 160;
// Joins the columns of a row in SetData and is also given to the list box as its separator, so
// both uses must stay the same character.
constexpr char Delimiter = ';';

}  // namespace

TFormDisplayListStructures::TFormDisplayListStructures(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Fragments display");
  SetPosition(poScreenCenter);
  SetClientWidth(560);
  SetClientHeight(380);
  HeaderListbox = new THeaderListbox(this);
  HeaderListbox->SetParent(this);
  HeaderListbox->SetDelimChar(Delimiter);
  HeaderListbox->SetHint("Click at header to sort. Shift+Click-select upper records");
  HeaderListbox->SetShowHint(true);
  for (const char* caption : {"No", "Atoms", "Bonds"}) {
    THeaderSection* section = HeaderListbox->Sections()->Add();
    section->SetText(caption);
    section->SetWidth(50);
  }
  HeaderListbox->ListBox()->OnClick = [this](TObject* s) { HeaderListboxClick(s); };
  StructureWindow = new TStructureWindow(this);
  StructureWindow->SetParent(this);
  StructureWindow->SetShowHydrogen(hs_Off);
  StructureWindow->SetEditEnable(false);
  BitExport = new TBitBtn(this);
  BitExport->SetParent(this);
  BitExport->SetCaption("Export...");
  BitExport->SetHint("Export in SD file");
  BitExport->SetShowHint(true);
  BitExport->SetWidth(75);
  BitExport->SetHeight(25);
  BitExport->OnClick = [this](TObject* s) { BitExportClick(s); };
  SaveDialog = new TSaveDialog(this);
  SaveDialog->SetDefaultExt("mol");
  SaveDialog->SetFilter("MOL file (*.mol)|*.mol|SD file (*.sdf)|*.sdf");
  OnResize = [this](TObject* s) { FormResize(s); };
  // Nothing has bounds until this call, since the constructor gives the button only its size.
  FormResize(this);
}

TFormDisplayListStructures::~TFormDisplayListStructures() = default;

// Replaces the former content. Each structure is deep-copied with MoleculeCopy, so the caller may
// free or change AList afterwards.
void TFormDisplayListStructures::SetData(const std::vector<std::unique_ptr<TSimpleMolecule>>& AList) {
  FStructureList.clear();
  HeaderListbox->Items().Clear();
  for (const auto& m : AList) {
    auto copy = std::make_unique<TSimpleMolecule>();
    copy->MoleculeCopy(m.get());
    FStructureList.push_back(std::move(copy));
    // The copy is already stored, so the size is the number from 1 of this row.
    HeaderListbox->Items().Add(IntToStr(static_cast<int32_t>(FStructureList.size())) + Delimiter +
                               IntToStr(static_cast<int32_t>(m->FAtom->NAtoms())) + Delimiter +
                               IntToStr(static_cast<int32_t>(m->FBond->NBonds())));
  }
  if (FStructureList.empty()) return;
  HeaderListbox->SetItemIndex(0);
  // Called directly, so that the first structure is drawn whether or not setting the index raises
  // a click.
  HeaderListboxClick(HeaderListbox);
}

// Clears first, so an index of -1 or one beyond the structures leaves an empty window.
void TFormDisplayListStructures::HeaderListboxClick(TObject*) {
  StructureWindow->Clear();
  const int32_t index = HeaderListbox->ItemIndex();
  if (index >= 0 && index < static_cast<int32_t>(FStructureList.size())) {
    StructureWindow->ReadMolecule(FStructureList[static_cast<size_t>(index)].get());
    StructureWindow->RescaleStructure();
  }
  StructureWindow->Invalidate();
}

// The button is placed first because its top limits the list. At 560 by 380 the button stands at
// 351, the list is 343 high and ends at 347, and the structure window runs from 168 to 556.
void TFormDisplayListStructures::FormResize(TObject*) {
  const int32_t w = ClientWidth(), h = ClientHeight();
  BitExport->SetLeft(Margin);
  BitExport->SetTop(h - Margin - BitExport->Height());
  HeaderListbox->SetBounds(Margin, Margin, ListWidth, BitExport->Top() - 2 * Margin);
  StructureWindow->SetBounds(2 * Margin + ListWidth, Margin, w - 3 * Margin - ListWidth, h - 2 * Margin);
}

bool TFormDisplayListStructures::WriteFile(const AnsiString& FileName, bool AsSD) {
  try {
    // A new file replaces the chosen one only once it is complete.
    TAtomicFile target(FileName);
    TextFile F;
    AssignFile(F, target.TempFileName());
    Rewrite(F);
    // An index of -1 would become a huge value that matches no structure; BitExportClick has
    // already returned in that case.
    const size_t shown = static_cast<size_t>(HeaderListbox->ItemIndex());
    for (size_t k = 0; k < FStructureList.size(); ++k) {
      if (!AsSD && k != shown) continue;
      TSimpleMolecule& m = *FStructureList[k];
      // Leaving here skips Commit, so the chosen file is not replaced by a partial one.
      if (!SDFSave(m, F, "", "", nullptr, 0, true)) {
        CloseFile(F);
        return false;
      }
      // The molecule part is ended here, after SDFSave. A MOL file stops at this line; an SD
      // record goes on with its data items, each closed by a blank line, and ends with "$$$$".
      Writeln(F, "M  END");
      if (!AsSD) continue;
      Writeln(F, ">  <NATOMS>");
      Writeln(F, static_cast<int64_t>(m.FAtom->NAtoms()));
      Writeln(F);
      Writeln(F, ">  <NBONDS>");
      Writeln(F, static_cast<int64_t>(m.FBond->NBonds()));
      Writeln(F);
      Writeln(F, "$$$$");
    }
    CloseFile(F);
    // Follows CloseFile, because buffered text reaches the temporary file only when it is closed.
    target.Commit();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// The export right is asked after the file dialog but before anything is written.
void TFormDisplayListStructures::BitExportClick(TObject*) {
  if (HeaderListbox->ItemIndex() < 0 || !SaveDialog->Execute()) return;
  if (ExportAccess && !ExportAccess()) return;
  const AnsiString fileName = SaveDialog->FileName();
  // FilterIndex counts from 1, so 2 is the SD entry of the filter set in the constructor.
  const bool asSD = SaveDialog->FilterIndex() == 2;
  const TCursor cursor = Screen->Cursor();
  if (asSD) Screen->SetCursor(crHourGlass);
  const bool written = WriteFile(fileName, asSD);
  Screen->SetCursor(cursor);
  if (!written) MessageDlg(Format("Can not save to file %s", fileName), mtError, {mbOK}, 0);
}
