/*
 * Fills the inspector's registry with the standard property editors first, then one shared editor
 * object for each type name used by print objects and form items.
 */
#include "printing/ui/printpropeditors.h"

#include "printing/ui/dialogpropeditors.h"
#include "printing/ui/graphicpropeditors.h"

void RegisterPrintPropertyEditors() {
  // The initializer of a function-local static runs once, even with concurrent callers; if a
  // registration throws, the next call runs them all again.
  static const bool done = [] {
    RegisterStandardPropertyEditors();
    RegisterPropertyEditor("TGraphicObject", std::make_shared<TGraphicObjectPropEditor>());
    RegisterPropertyEditor("TCSGraphicObject", std::make_shared<TCSPropEditor>());
    RegisterPropertyEditor("TZarnDatabaseField", std::make_shared<TDatabaseFieldPropEditor>());
    RegisterPropertyEditor("Single", std::make_shared<TGraphicFloatProperty>());
    RegisterPropertyEditor("TPicture", std::make_shared<TZarnPicturePropEditor>());
    RegisterPropertyEditor("TZarnStrings", std::make_shared<TZarnStringListPropEditor>());
    RegisterPropertyEditor("TOLEStream", std::make_shared<TOLEStreamPropEditor>());
    return true;
  }();
  (void)done;
}
