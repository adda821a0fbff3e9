#pragma once
// Property editors of the run-time inspector: how the value of a published property is shown,
// typed in, picked from a list or changed in a dialog. Editors are registered by the type name of
// the properties they serve (TPublishedProperty::TypeName); a subsystem registers its own at
// start-up. A property whose type has no editor is shown in its text form and cannot be changed.

#include <memory>
#include <vector>

#include "platform/gui/publishedprops.h"

class TPropertyEditor {
 public:
  virtual ~TPropertyEditor() = default;
  // The value as the inspector shows it.
  virtual AnsiString GetValue(TObject* object, const TPublishedProperty& property) const;
  // Sets the value from the text typed; false when the text is no value of the property.
  virtual bool SetValue(TObject* object, const TPublishedProperty& property, const AnsiString& text) const;
  // Whether the value is typed in (otherwise only Edit changes it).
  virtual bool CanType() const { return true; }
  // The values to pick from; empty when any text may be typed.
  virtual std::vector<AnsiString> GetValues(const TPublishedProperty& property) const;
  // What a double click on the value does: the next value of the list, or a dialog of the
  // editor's own. True when the value changed.
  virtual bool Edit(TObject* object, const TPublishedProperty& property) const;
};

void RegisterPropertyEditor(const AnsiString& typeName, std::shared_ptr<const TPropertyEditor> editor);
// The editor of a type name (ASCII case ignored); nullptr when none is registered.
const TPropertyEditor* FindPropertyEditor(const AnsiString& typeName);
// Registers the editors of numbers, texts, enumerations, sets, colours, cursors and fonts; safe to
// call again.
void RegisterStandardPropertyEditors();

// The text form of a stored value as an inspector shows it: numbers, the text itself, names, a
// set as "[a,b]", "(TClass)" for a sub-object and "(Binary)" for bytes.
AnsiString PropertyValueText(TObject* object, const TPublishedProperty& property);
