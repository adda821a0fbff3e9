#pragma once
// The inspector's editors for the value types of graphic print objects: references to objects of
// the current layout, database field names, and Single numbers that may be undefined.

#include <functional>

#include "platform/gui/propeditors.h"

class TGraphicObject;

// A published property that refers to a graphic print object or to none, of type name
// "TGraphicObject" or "TCSGraphicObject". The inspector reads and writes it as the object's index
// in the current layout designer's object list: -1 for none and for an object that is not in the
// list. Setting an index outside the list raises the list's index error; set refuses (returns
// false for) an object of the wrong kind, and nothing is set without a current designer.
TPublishedProperty GraphicObjectReference(const char* name, const char* typeName,
                                          std::function<TGraphicObject*(TObject*)> get,
                                          std::function<bool(TObject*, TGraphicObject*)> set);

// An object reference, picked from the designer's objects as "name(index)". The text is picked
// from the list, not typed: the inspector takes typed text key by key, and every unfinished name
// would be an illegal value.
class TGraphicObjectPropEditor : public TPropertyEditor {
 public:
  AnsiString GetValue(TObject* object, const TPublishedProperty& property) const override;
  // Empty text: no object. Otherwise the text must hold "(" (else raises "Illegal value"); the
  // integer between it and the next ")" is the index of the object; a text without one, and an
  // object the editor does not offer, change nothing (false).
  bool SetValue(TObject* object, const TPublishedProperty& property, const AnsiString& text) const override;
  bool CanType() const override { return false; }
  std::vector<AnsiString> GetValues(const TPublishedProperty& property) const override;

 protected:
  // Whether the designer's object may be offered.
  virtual bool Offers(const TGraphicObject* object) const;
};

// A reference to a structure object: only the designer's structure objects are offered.
class TCSPropEditor : public TGraphicObjectPropEditor {
 protected:
  bool Offers(const TGraphicObject* object) const override;
};

// A field name: one of the designer's field names in any case, kept as typed; any other text
// empties the property.
class TDatabaseFieldPropEditor : public TPropertyEditor {
 public:
  AnsiString GetValue(TObject* object, const TPublishedProperty& property) const override;
  bool SetValue(TObject* object, const TPublishedProperty& property, const AnsiString& text) const override;
  std::vector<AnsiString> GetValues(const TPublishedProperty& property) const override;
};

// A Single that may hold the undefined real, shown and typed as an empty cell.
class TGraphicFloatProperty : public TPropertyEditor {
 public:
  AnsiString GetValue(TObject* object, const TPublishedProperty& property) const override;
  bool SetValue(TObject* object, const TPublishedProperty& property, const AnsiString& text) const override;
};
