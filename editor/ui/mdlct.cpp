#include "editor/ui/mdlct.h"

#include <algorithm>

#include "formats/molfiletext.h"
#include "formats/sdfwrite.h"
#include "molecule/simplemolecule.h"
#include "platform/gui/clipbrd.h"

namespace {

// Asked for only once RegisterMDLCTFormat found the drawing program.
uint32_t MDLCTFormat() {
  return RegisterClipboardFormat("MDLCT");
}

}  // namespace

std::string EncodeMDLCT(const AnsiString& Molfile) {
  std::string block;
  size_t start = 0;
  while (start < Molfile.size()) {
    size_t end = Molfile.find('\n', start);
    const size_t next = end == AnsiString::npos ? Molfile.size() : end + 1;
    if (end == AnsiString::npos) end = Molfile.size();
    if (end > start && Molfile[end - 1] == '\r') --end;
    const size_t length = std::min<size_t>(end - start, 255);
    block.push_back(static_cast<char>(length));
    block.append(Molfile, start, length);
    start = next;
  }
  return block;
}

AnsiString DecodeMDLCT(const std::string& Block) {
  AnsiString text;
  if (Block.empty()) return text;
  const size_t size = Block.size();
  size_t pos = 0;
  do {
    const size_t length = std::min<size_t>(static_cast<uint8_t>(Block[pos]), size - pos - 1);
    text.append(Block, pos + 1, length);
    text += "\r\n";
    pos += 1 + length;
  } while (pos + 1 < size);
  return text;
}

bool RegisterMDLCTFormat() {
  // The drawing program's open command is looked up among the desktop's registered programs; it
  // is a Windows program that no desktop here registers, so the format stays unregistered and no
  // configuration file of another program is touched.
  return false;
}

bool HasMDLCTClipboardData() {
  return RegisterMDLCTFormat() && Clipboard()->HasFormat(MDLCTFormat());
}

bool ReadMDLCTClipboard(TSimpleMolecule* Molecule) {
  if (!HasMDLCTClipboardData() || Molecule == nullptr) return false;
  const AnsiString text = DecodeMDLCT(Clipboard()->GetAsBytes(MDLCTFormat()));
  Molecule->MoleculeZero();
  return MolfileToStructure(Molecule, text, nullptr);
}

void WriteMDLCTClipboard(TSimpleMolecule* Molecule) {
  if (!RegisterMDLCTFormat() || Molecule == nullptr) return;
  AnsiString molfile;
  StructureToMolfile(Molecule, nullptr, false, molfile);
  Clipboard()->Open();
  Clipboard()->SetAsBytes(MDLCTFormat(), EncodeMDLCT(molfile));
  Clipboard()->Close();
}
