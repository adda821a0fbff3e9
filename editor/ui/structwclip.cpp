// The structure window and the clipboard: a copy puts the picture, the connection matrix and the
// molfile text on it in one go; a paste takes, in this order, the drawing program's table, the
// molfile text, the connection matrix, or text holding an InChI or a SMILES string.
#include <memory>

#include "editor/ui/mdlct.h"
#include "editor/ui/structw.h"
#include "formats/inchiintf.h"
#include "formats/inchistructure.h"
#include "formats/molfiletext.h"
#include "formats/sdfwrite.h"
#include "formats/smiles/smilesparser.h"
#include "formats/structfiles/structfiles.h"
#include "platform/gui/clipbrd.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/streams.h"

namespace {

struct TStructureClipboardFormats {
  uint32_t ConnectionMatrix = RegisterClipboardFormat("CONNECTION_MATRIX");
  uint32_t MdlMol = RegisterClipboardFormat("MDL_MOL");
  // Registered only: the window never writes or reads it.
  uint32_t ObjectDescriptor = RegisterClipboardFormat("Object Descriptor");
};

const TStructureClipboardFormats& Formats() {
  static const TStructureClipboardFormats formats;
  return formats;
}

[[maybe_unused]] const TStructureClipboardFormats& registeredAtStart = Formats();

bool IsInChI(const AnsiString& Text) {
  return !Text.empty() && InChILibraryLoaded() && InChI_CheckINCHI(Text.c_str(), 0) == 0;
}

// Whether the text is a SMILES string with atoms; the answer is kept for the text last asked
// about, since popups ask again and again while the clipboard stays the same.
bool IsSmilesWithAtoms(const AnsiString& Text) {
  static AnsiString lastText;
  static bool lastAnswer = false;
  static bool asked = false;
  if (asked && Text == lastText) return lastAnswer;
  bool answer = false;
  try {
    TSimpleMolecule probe;
    answer = SmilesToMolecule(Text, probe, false) && probe.FAtom->NAtoms() > 0;
  } catch (const Exception&) {
    answer = false;
  }
  lastText = Text;
  lastAnswer = answer;
  asked = true;
  return answer;
}

std::string StreamBytes(TMemoryStream& Stream) {
  return std::string(static_cast<const char*>(Stream.Memory()), static_cast<size_t>(Stream.Size()));
}

// The block has the query-structure file's form: one record that takes the whole block. The
// record reader takes a block cut short or made of other bytes without complaint, but what it
// then holds writes back to a block of another length.
bool ReadConnectionMatrix(const std::string& Block, TSimpleMolecule& Molecule) {
  if (!QueryDataToStructure(&Molecule, Block)) return false;
  TMemoryStream again;
  Molecule.SaveToStreamSpecialEx(again, 0, 0);
  return static_cast<size_t>(again.Size()) == Block.size();
}

}  // namespace

void TStructureWindow::Cut() {
  CopyClipboard();
  Clear();
}

void TStructureWindow::CopyClipboard() {
  TClipboard* clipboard = Clipboard();
  clipboard->Open();
  struct TCloser {
    TClipboard* C;
    ~TCloser() { C->Close(); }
  } closer{clipboard};
  if (std::unique_ptr<TMetafile> picture{PrepareMetafile(0, 0, 3, 3, nullptr)})
    clipboard->Assign(picture.get());
  TMemoryStream matrix;
  FMolecule->SaveToStreamSpecialEx(matrix, 0, 0);
  clipboard->SetAsBytes(Formats().ConnectionMatrix, StreamBytes(matrix));
  AnsiString molfile;
  StructureToMolfile(FMolecule.get(), nullptr, false, molfile);
  clipboard->SetAsBytes(Formats().MdlMol, molfile + '\0');
  WriteMDLCTClipboard(FMolecule.get());
}

bool TStructureWindow::HasValidClipboardData(uint32_t&, bool*) {
  const TClipboard* clipboard = Clipboard();
  if (clipboard->HasFormat(Formats().ConnectionMatrix) || clipboard->HasFormat(Formats().MdlMol)) return true;
  if (clipboard->HasFormat(CF_TEXT)) {
    const AnsiString text = clipboard->AsText();
    return IsInChI(text) || IsSmilesWithAtoms(text);
  }
  return HasMDLCTClipboardData();
}

bool TStructureWindow::ReadClipboardStructure(TSimpleMolecule& Molecule) {
  // Every reader fills a scratch molecule: a failing read leaves the target as it was.
  TSimpleMolecule scratch;
  bool read = false;
  const TClipboard* clipboard = Clipboard();
  if (ReadMDLCTClipboard(&scratch)) {
    read = true;
  } else if (clipboard->HasFormat(Formats().MdlMol)) {
    read = MolfileToStructure(&scratch, clipboard->GetAsBytes(Formats().MdlMol), nullptr);
  } else if (clipboard->HasFormat(Formats().ConnectionMatrix)) {
    read = ReadConnectionMatrix(clipboard->GetAsBytes(Formats().ConnectionMatrix), scratch);
  } else if (clipboard->HasFormat(CF_TEXT)) {
    const AnsiString text = clipboard->AsText();
    if (IsInChI(text)) {
      try {
        AnsiString error;
        StructureFromInChI(text, scratch, error);
      } catch (const Exception&) {
        scratch.MoleculeZero();
      }
    }
    if (scratch.FAtom->NAtoms() == 0) {
      try {
        SmilesToMolecule(text, scratch, true);
      } catch (const Exception&) {
        scratch.MoleculeZero();
      }
    }
    read = scratch.FAtom->NAtoms() > 0;
  }
  if (!read) return false;
  Molecule.MoleculeCopy(&scratch);
  return true;
}

void TStructureWindow::PasteClipboard() {
  if (!ReadClipboardStructure(*FMolecule)) return;
  if (OnPasteLoadChange) OnPasteLoadChange(this);
  TEditedMolecule work;
  work.CalculateAllIndeces(*FMolecule);
  FFirstRun = true;
  Invalidate();
  SetIsModified(true);
  if (OnPasteLoadChange) OnPasteLoadChange(this);
}

void TStructureWindow::PasteClipboardWindow() {
  uint32_t format = 0;
  if (!HasValidClipboardData(format, nullptr)) return;
  TSimpleMolecule pasted;
  if (!ReadClipboardStructure(pasted)) return;
  OpenPasteWindow(pasted);
}
