// A stand-in for the glossary library, put beside a test program as "Glossary.so": its display
// calls the editor back at once with the structure, atom and bond a test set through
// FakeGlossaryAnswer, and remembers the window handle it was given.
#include <cstdint>

#include "platform/rtl/glossaryabi.h"

namespace {

const void* gMolecule = nullptr;
int32_t gAtom = 0, gBond = 0, gWindow = -1;

}  // namespace

extern "C" ZARN_PLUGIN_EXPORT void FakeGlossaryAnswer(const void* Molecule, int32_t Atom, int32_t Bond) {
  gMolecule = Molecule;
  gAtom = Atom;
  gBond = Bond;
}

extern "C" ZARN_PLUGIN_EXPORT int32_t FakeGlossaryWindow() {
  return gWindow;
}

extern "C" ZARN_PLUGIN_EXPORT void DisplayFromAX(int32_t N, TMethod C) {
  gWindow = N;
  if (C.Code && gMolecule)
    reinterpret_cast<TChemGlosOnSelectionProc>(C.Code)(C.Data, nullptr, gAtom, gBond, gMolecule);
}
