// The stream form of a diversity object (LoadFromStream): what loads must give similarities, screen
// flags, a new molecule, a selection and the stream again, all inside the object's lists; anything
// else is refused with the object unchanged.

#include <string>

#include "analysis/diversitycalc.h"
#include "fuzz/fuzztarget.h"
#include "platform/rtl/streams.h"

ZARN_FUZZ_TARGET(diversitystream) {
  InitFuzzing();
  TDiversityCalculations d(nullptr, false, 10);
  TStringStream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    d.LoadFromStream(in);
  } catch (const Exception&) {
    return 0;
  }
  const int32_t n = d.NMolecules();
  for (int32_t m = 1; m <= n && m <= 50; ++m) {
    d.CalculateSimilarityIndex(m, n, 0);
    d.CalculateSimilarityIndex(m, m + 1, 2);
  }
  d.InitializeExistsScreens();
  d.ScreenCountForStructureAdded(n);
  const int32_t codes[4] = {1, 2, 1, 3};
  int32_t screens;
  bool isNew;
  d.AddMolecularScreens(0, codes, 2, 2, codes, false, screens, isNew);
  if (d.NMolecules() <= 2000 && d.InitiallySelected() >= 0) {
    d.PrepareInitialSelection(false);
    d.SetOnProgress([](TObject*, int32_t, int32_t current, bool& cancel) { cancel = current >= 20; });
    TInt32List list;
    for (int32_t k = d.InitiallySelected(); k < d.NMolecules(); ++k) list.Add(k);
    TFloatListar curve(0);
    d.MatrixMaximization(&list, &curve);
  }
  TStringStream out;
  d.SavetoStream(out);
  return 0;
}
