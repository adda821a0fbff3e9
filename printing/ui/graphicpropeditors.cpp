/*
 * Turns property values of print objects into inspector text and back. An object reference takes
 * two steps: the editor converts between text and a list index, and the property's accessors
 * convert between that index and the object pointer. Field names are checked against the current
 * designer's list, and floats map the undefined value to empty text. The designer is looked up
 * anew on each call, so nothing here keeps a pointer to it.
 */
#include "printing/ui/graphicpropeditors.h"

#include "core/undef.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/sysutils.h"
#include "printing/structureobject.h"
#include "printing/ui/graphicdesigner.h"

namespace {

// The index makes entries with equal names distinct, and it is the part SetValue reads back:
// object 3 named "Box" gives "Box(3)".
AnsiString EntryText(const TGraphicLayoutDesigner& designer, int32_t index) {
  return designer.ObjectNames.Strings(index) + "(" + IntToStr(index) + ")";
}

// Whether the text is one of the current designer's field names, in any case.
bool IsFieldName(const AnsiString& text) {
  const TGraphicLayoutDesigner* designer = CurrentGraphicDesigner();
  // Without a designer no name counts as known, so the field editor then shows and stores empty
  // text.
  if (!designer) return false;
  for (int32_t i = 0; i < designer->FieldNames.Count(); ++i)
    if (AnsiSameText(designer->FieldNames.Strings(i), text)) return true;
  return false;
}

}  // namespace

// The accessors are captured by copy, as the returned property outlives this call.
TPublishedProperty GraphicObjectReference(const char* name, const char* typeName,
                                          std::function<TGraphicObject*(TObject*)> get,
                                          std::function<bool(TObject*, TGraphicObject*)> set) {
  TPublishedProperty p;
  p.Name = name;
  p.TypeName = typeName;
  // The index has a meaning only within the open layout: it is never written into a form's text.
  p.Stored = [](TObject*) { return false; };
  p.Get = [get](TObject* o) {
    const TGraphicLayoutDesigner* designer = CurrentGraphicDesigner();
    TGraphicObject* target = get(o);
    return TTextValue::Int(designer && target ? designer->Objects.IndexOf(target) : -1);
  };
  p.Set = [set](TObject* o, const TTextValue& v) {
    // Other kinds of value are refused before the integer is read.
    if (v.Kind != TTextValue::vkInteger) return false;
    // Clearing comes before the designer check, so a reference can be emptied while no designer is
    // open.
    if (v.Integer == -1) return set(o, nullptr);
    const TGraphicLayoutDesigner* designer = CurrentGraphicDesigner();
    if (!designer) return false;
    // Checked before the cast, because a 64-bit index such as 4294967296 could otherwise turn into
    // 0 and pick the wrong object.
    if (v.Integer < INT32_MIN || v.Integer > INT32_MAX) return false;
    return set(o, designer->Object(static_cast<int32_t>(v.Integer)));
  };
  return p;
}

// ---------------------------------------------------------------------------------------------

AnsiString TGraphicObjectPropEditor::GetValue(TObject* object, const TPublishedProperty& property) const {
  const TGraphicLayoutDesigner* designer = CurrentGraphicDesigner();
  const int64_t index = property.Get(object).Integer;
  // Covers -1 for no object as well as an index past the names; both show as empty text.
  if (!designer || index < 0 || index >= designer->ObjectNames.Count()) return "";
  return EntryText(*designer, static_cast<int32_t>(index));
}

bool TGraphicObjectPropEditor::SetValue(TObject* object, const TPublishedProperty& property,
                                        const AnsiString& text) const {
  if (text.empty()) return property.Set(object, TTextValue::Int(-1));
  const size_t open = text.find('(');
  if (open == AnsiString::npos) throw Exception("Illegal value");
  const size_t close = text.find(')', open + 1);
  int32_t index = 0;
  // For "Box(3)", open is 3 and close is 5, so one character from position 4 is read: "3". Without
  // a closing bracket the length is 0, and the empty text fails as a number.
  if (!TryStrToInt(text.substr(open + 1, close == AnsiString::npos ? 0 : close - open - 1), index))
    return false;
  const TGraphicLayoutDesigner* designer = CurrentGraphicDesigner();
  if (!designer) return false;
  // An index outside the list raises the list's error; an object of another kind is refused,
  // so that a structure reference never holds anything but a structure object.
  if (!Offers(designer->Object(index))) return false;
  return property.Set(object, TTextValue::Int(index));
}

std::vector<AnsiString> TGraphicObjectPropEditor::GetValues(const TPublishedProperty&) const {
  std::vector<AnsiString> values;
  const TGraphicLayoutDesigner* designer = CurrentGraphicDesigner();
  if (!designer) return values;
  // Entries keep their index in the full list even when others are left out: if only objects 0 and
  // 2 are offered, the texts end in "(0)" and "(2)".
  for (int32_t i = 0; i < designer->ObjectNames.Count(); ++i)
    if (Offers(designer->Object(i))) values.push_back(EntryText(*designer, i));
  return values;
}

bool TGraphicObjectPropEditor::Offers(const TGraphicObject*) const {
  return true;
}

bool TCSPropEditor::Offers(const TGraphicObject* object) const {
  // The cast yields null for another class and for a null pointer, so both are refused.
  return dynamic_cast<const TCSGraphicObject*>(object) != nullptr;
}

// ---------------------------------------------------------------------------------------------

AnsiString TDatabaseFieldPropEditor::GetValue(TObject* object, const TPublishedProperty& property) const {
  AnsiString name = property.Get(object).Str;
  // A stored name the designer does not know is shown as empty, but the property itself keeps it.
  return IsFieldName(name) ? name : AnsiString();
}

bool TDatabaseFieldPropEditor::SetValue(TObject* object, const TPublishedProperty& property,
                                        const AnsiString& text) const {
  // Unknown text is not refused: the property is set to an empty name, and the result is whatever
  // its setter reports.
  return property.Set(object, TTextValue::String(IsFieldName(text) ? text : AnsiString()));
}

std::vector<AnsiString> TDatabaseFieldPropEditor::GetValues(const TPublishedProperty&) const {
  std::vector<AnsiString> values;
  if (const TGraphicLayoutDesigner* designer = CurrentGraphicDesigner())
    for (int32_t i = 0; i < designer->FieldNames.Count(); ++i)
      values.push_back(designer->FieldNames.Strings(i));
  return values;
}

// ---------------------------------------------------------------------------------------------

AnsiString TGraphicFloatProperty::GetValue(TObject* object, const TPublishedProperty& property) const {
  // The float arrives widened to double; seven digits hide the widening, so 0.10000000149 shows as
  // 0.1.
  const double value = property.Get(object).Float;
  // A Single shows the seven digits it holds.
  return IsUndefReal(value) ? AnsiString() : FloatToStrF(value, ffGeneral, 7, 0);
}

bool TGraphicFloatProperty::SetValue(TObject* object, const TPublishedProperty& property,
                                     const AnsiString& text) const {
  if (text.empty()) return property.Set(object, TTextValue::Real(UndefReal));
  double value = 0;
  // The property is set only if the text parses, so bad input leaves the old value in place.
  return TryStrToFloat(text, value) && property.Set(object, TTextValue::Real(value));
}
