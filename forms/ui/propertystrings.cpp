/*
 * Converts controls to text and back; both directions register the published classes first,
 * because the text reader and writer look them up.
 */
#include "forms/ui/propertystrings.h"

#include "forms/ui/staticcontrols.h"
#include "platform/gui/control.h"
#include "platform/gui/publishedprops.h"

AnsiString ControlToPropertyString(TControl* Control) {
  RegisterFormsPublishedClasses();
  return ComponentToText(Control);
}

void PropertyStringToControl(const AnsiString& Text, TControl* Control) {
  if (Text.empty()) return;
  RegisterFormsPublishedClasses();
  TextToComponent(Text, Control);
}
