// Diversity > "Diversity of dataset...": one minus the mean pairwise cosine index of the screen
// sets of the active window's records.
#include <memory>

#include "analysis/diversitycalc.h"
#include "core/int32list.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "shell/ui/hourglass.h"
#include "shell/ui/mainform.h"

void TMainZarnForm::Diversity1Click(TObject*) {
  auto* doc = dynamic_cast<TMDIChild*>(ActiveMDIChild());
  TDBManager* engine = doc ? doc->Manager() : nullptr;
  if (!engine || !doc->ENumerator()) return;
  // The collection sorts the list it is given: the window keeps its own order.
  TInt32List records;
  for (int32_t i = 0; i < doc->ENumerator()->Count(); ++i) records.Add(doc->ENumerator()->getAsLongint(i));
  TDiversityCalculations diversity(nullptr, false, records.Count());
  diversity.SetCanAddNewScreen(true);
  if (!engine->DiversityCollect(&diversity, &records, nullptr, nullptr, nullptr, nullptr, false)) return;
  double value = -1;
  {
    const THourGlass hourglass;
    diversity.CalculateFullCentroid();
    value = diversity.Diversity();
  }
  if (value < 0) return;
  MessageDlg("Diversity = " + FloatToStr(value) +
                 "\r\n\r\nDiversity was calculated by formula sum(Dissimilarity)/N**2,\r\ncosine "
                 "coefficients were used",
             mtInformation, {mbOK});
}
