/*
 * Holds one program-wide designer pointer without owning it; setting another deletes nothing.
 */
#include "printing/ui/graphicdesigner.h"

namespace {

TGraphicLayoutDesigner* current = nullptr;

}  // namespace

TGraphicLayoutDesigner* CurrentGraphicDesigner() {
  return current;
}

void SetCurrentGraphicDesigner(TGraphicLayoutDesigner* designer) {
  current = designer;
}
