#pragma once
// The graphic layout designer that is current, as the property editors of print objects see it:
// the display names of the layout's objects, the objects in the same order, and the names of the
// database fields the layout may show. One program-wide reference, empty while no designer is
// open; no window of this program opens one yet, so the editors find none outside tests.

#include "platform/rtl/classes.h"
#include "platform/rtl/stringlist.h"

class TGraphicObject;

struct TGraphicLayoutDesigner {
  TStringList ObjectNames;
  TList Objects;  // TGraphicObject*, in the order of ObjectNames
  TStringList FieldNames;

  TGraphicObject* Object(int32_t index) const { return static_cast<TGraphicObject*>(Objects.Items(index)); }
};

// The current designer; nullptr when none is open.
TGraphicLayoutDesigner* CurrentGraphicDesigner();
void SetCurrentGraphicDesigner(TGraphicLayoutDesigner* designer);
