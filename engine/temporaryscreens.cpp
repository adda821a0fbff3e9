// Turning a temporary database, whose structures were imported with placeholder screens, into a
// working one: the real screens are computed and the index file is written anew.
#include "engine/datafiles.h"
#include "engine/dbmanager.h"
#include "engine/indexmanager.h"
#include "molecule/drawingservices.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"

namespace {

// The five screen words of the structure in the record buffer, computed as an append computes them
// (on a copy: the computation also touches the bonds and codes, which the record keeps as they are).
void ComputeScreens(TSimpleMolecule& Mol, uint32_t (&Screens)[5]) {
  TSimpleMolecule copy;
  copy.MoleculeCopy(&Mol);
  DrawingServices().CalculateAllIndeces(copy);
  for (int k = 1; k <= 5; ++k) Screens[k - 1] = copy.Screens(k);
}

}  // namespace

void TDBManager::RecalculateScreens() {
  FTemporaryDatabase = false;
  if (FIM) {
    const auto fix = [this](int32_t EN) {
      if (!ReadEntry(EN)) return;
      TSingleEntry* value = FOneEntry->GetEntryContent(0);
      if (value == nullptr || !value->FMolecule) return;
      uint32_t screens[5];
      ComputeScreens(*value->FMolecule, screens);
      for (int k = 1; k <= 5; ++k) value->FMolecule->SetScreens(k, screens[k - 1]);
      EditEntry(EN);
      FIM->SaveStructureScreens(EN, screens);
    };
    for (int32_t next = FIM->FindBadScreens(2); next > 0; next = FIM->FindBadScreens(next + 1)) fix(next);
    // Record 1 marks the database as temporary, so it is done last.
    if (const int32_t first = FIM->FindBadScreens(0); first > 0) fix(first);
  }
  if (!FIM || !FIM->CreateIndexFile(TableFileName(BaseName(), 0, "idx"), 0, true))
    throw Exception("Can not create index files");
}
