/*
 * Turns a molecule into the complete content of one built-in format and back, and moves that
 * content to and from files. Loading goes from format name to number, file text and molecule;
 * saving goes from the molecule through the text to the file. Two switches on the format number
 * pick the converter, so a new format needs a case in both. A failed load shows an error box and
 * gives null, while a failed save only returns false.
 */
#include "formats/structfiles/structfiles.h"

#include <memory>

#include "drawing/drawmolecule.h"
#include "formats/jcampcs.h"
#include "formats/molfiletext.h"
#include "formats/sdfwrite.h"
#include "formats/structfiles/formatnames.h"
#include "formats/structfiles/hinsmd.h"
#include "molecule/molstream.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strtable.h"

namespace {

void ShowBadFormat(const AnsiString& FileName) {
  MessageDlg(GetResString(sBadFormatOfFile) + FileName, mtError, {mbOK});
}

}  // namespace

// Data is emptied first, so a null molecule gives an empty string, which QueryDataToStructure
// refuses.
void StructureToQueryData(TSimpleMolecule* Molecule, AnsiString& Data) {
  Data.clear();
  if (Molecule == nullptr) return;
  TMemoryStream stream;
  Molecule->SaveToStreamSpecialEx(stream, 0, 0);
  Data.assign(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

bool QueryDataToStructure(TSimpleMolecule* Molecule, const AnsiString& Data) {
  if (Molecule == nullptr || Data.empty()) return false;
  try {
    // Read apart so that a record that fails halfway leaves the molecule as it was.
    std::unique_ptr<TSimpleMolecule> result = Molecule->NewMolecule();
    TMemoryStream stream;
    stream.WriteBuffer(Data.data(), static_cast<int64_t>(Data.size()));
    // Writing leaves the position at the end of the stream; without the rewind the reader would
    // have nothing to read.
    stream.SetPosition(0);
    int32_t l1 = 0, l2 = 0;
    // The record must take the whole file and hold atoms: anything else is no query file.
    if (result->LoadFromStreamSpecialEx(stream, l1, l2) <= 0 || stream.Position() != stream.Size() ||
        result->FAtom->NAtoms() == 0)
      return false;
    Molecule->MoleculeCopy(result.get());
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// An unknown number leaves the text empty. Callers that save take an empty text as failure and do
// not touch the file.
AnsiString StructureTextOfFormat(int Number, TSimpleMolecule* Molecule) {
  AnsiString text;
  switch (Number) {
    case bfMol:
      StructureToMolfile(Molecule, nullptr, false, text);
      break;
    case bfJcamp:
      StructureToJCAMPCS(Molecule, nullptr, text);
      break;
    case bfHin:
      StructureToHin(Molecule, text);
      break;
    case bfSmd:
      StructureToSmd(Molecule, text);
      break;
    case bfQuery:
      StructureToQueryData(Molecule, text);
      break;
    default:
      break;
  }
  return text;
}

// DetectStructureFileFormat tries several numbers on the same text, so a refusal is only reported
// as false here; the error box belongs to the loading functions.
bool StructureFromTextOfFormat(int Number, TSimpleMolecule* Molecule, const AnsiString& Text) {
  switch (Number) {
    case bfMol:
      return MolfileToStructure(Molecule, Text, nullptr);
    case bfJcamp:
      return JCAMPCSToStructure(Molecule, Text, nullptr);
    case bfHin:
      return HinToStructure(Molecule, Text);
    case bfSmd:
      return SmdToStructure(Molecule, Text);
    case bfQuery:
      return QueryDataToStructure(Molecule, Text);
    default:
      return false;
  }
}

bool WriteWholeFile(const AnsiString& FileName, const AnsiString& Content) {
  try {
    AtomicReplace(FileName,
                  [&](TStream& s) { s.WriteBuffer(Content.data(), static_cast<int64_t>(Content.size())); });
    return true;
  } catch (const Exception&) {
    return false;
  }
}

TDrawMolecule* LoadStructureTextFile(const AnsiString& FileName, const AnsiString& FormatName) {
  const int number = BuiltInFormatNumber(FormatName);
  AnsiString text;
  // An unknown name, an unreadable file and a text the reader refuses all end in the same error
  // box below.
  if (number >= bfMol && ReadWholeFile(FileName, text)) {
    auto molecule = std::make_unique<TDrawMolecule>();
    // On success release() passes ownership to the caller, who has to delete the molecule; on
    // refusal the unique_ptr frees it.
    if (StructureFromTextOfFormat(number, molecule.get(), text)) return molecule.release();
  }
  ShowBadFormat(FileName);
  return nullptr;
}

TDrawMolecule* LoadBinaryStructureFile(const AnsiString& FileName) {
  auto molecule = std::make_unique<TDrawMolecule>();
  if (LoadStructureFile(*molecule, FileName) > 0) return molecule.release();
  ShowBadFormat(FileName);
  return nullptr;
}

bool SaveStructureTextFile(const AnsiString& FileName, const AnsiString& FormatName,
                           TSimpleMolecule* Molecule) {
  const int number = BuiltInFormatNumber(FormatName);
  if (number < bfMol || Molecule == nullptr) return false;
  // The whole text exists before the file is touched, so a failed conversion cannot cost the old
  // content.
  const AnsiString text = StructureTextOfFormat(number, Molecule);
  return !text.empty() && WriteWholeFile(FileName, text);
}
