#pragma once
// The published properties of the control classes whose look a form stores as text: names,
// declaration order, how each is read and written, and when it is stored. A class's table holds
// its own properties; the properties of its ancestors come first. Subsystems that build their own
// controls register their tables here too.
//
// A class writes the stored properties that differ from its default (the value of a freshly made
// instance), except where a rule of its own says otherwise (positions and sizes are always
// written, a font only when the control does not follow its parent's font, ...). Sub-objects
// (Font, Pen, Brush, Items, Picture) are written through their own tables under dotted names.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/gui/componenttext.h"

class TComponent;
class TPublishedClass;

struct TPublishedProperty {
  AnsiString Name;
  std::function<TTextValue(TObject*)> Get;
  // False when the value is of the wrong kind or out of range; the object is then unchanged.
  std::function<bool(TObject*, const TTextValue&)> Set;
  // Whether the property may be written at all (empty: yes); a property that may be written is
  // written when it differs from the class default, or always when Always is set.
  std::function<bool(TObject*)> Stored;
  bool Always = false;
  // A property whose value is an object of its own: the object and its class.
  std::function<TObject*(TObject*)> SubObject;
  const TPublishedClass* SubClass = nullptr;
  // The type of the value, by which an inspector picks the editor that serves the property:
  // "Integer", "Boolean", "Enum", "Set", "String", "Double", "TColor", "TCursor", or the class name
  // of a sub-object or of a value with a stored form of its own; empty for one without an editor.
  AnsiString TypeName;
  // The names of an enumeration's values or of a set's members.
  std::vector<const char*> ValueNames;
};

class TPublishedClass {
 public:
  TPublishedClass(AnsiString name, const TPublishedClass* parent,
                  std::function<bool(const TObject*)> isInstance,
                  std::function<std::unique_ptr<TObject>()> create,
                  std::vector<TPublishedProperty> properties);

  const AnsiString& Name() const { return FName; }
  const TPublishedClass* Parent() const { return FParent; }
  bool IsInstance(const TObject* object) const { return FIsInstance(object); }
  // Every property, the ancestors' first, each in declaration order.
  const std::vector<const TPublishedProperty*>& Properties() const;
  // By name, ignoring the case of ASCII letters; nullptr when the class has none of that name.
  const TPublishedProperty* FindProperty(const AnsiString& name) const;
  // Depth in the class tree (a class without parent: 0).
  int32_t Depth() const;
  // The value a fresh instance holds (used for the "differs from the default" rule).
  const TTextValue& DefaultValue(const TPublishedProperty* property) const;

 private:
  AnsiString FName;
  const TPublishedClass* FParent;
  std::function<bool(const TObject*)> FIsInstance;
  std::function<std::unique_ptr<TObject>()> FCreate;
  std::vector<TPublishedProperty> FOwn;
  mutable std::vector<const TPublishedProperty*> FAll;
  mutable std::map<const TPublishedProperty*, TTextValue> FDefaults;
};

// Registers a class (kept for the life of the program) and returns it.
const TPublishedClass* RegisterPublishedClass(std::unique_ptr<TPublishedClass> cls);
// By name, ignoring the case of ASCII letters; nullptr when unknown.
const TPublishedClass* FindPublishedClass(const AnsiString& name);
// The most derived registered class the object is an instance of; nullptr when none.
const TPublishedClass* PublishedClassOf(const TObject* object);

// The text form of a component: its class, its name and its stored properties. Raises
// EComponentError for a component of no registered class.
AnsiString ComponentToText(TComponent* component);
// Reads a text into an existing component, which keeps its identity, owner and parent. Reading
// stops at the first fault (a malformed text, an unknown class or property, a value of the wrong
// kind); what was read before it stays applied. Never raises; false when it stopped at a fault.
bool TextToComponent(const AnsiString& text, TComponent* component);

// Building blocks for class tables.
namespace published {

using TEnumNames = std::vector<const char*>;

TPublishedProperty Integer(const char* name, std::function<int64_t(TObject*)> get,
                           std::function<void(TObject*, int64_t)> set, int64_t min = INT32_MIN,
                           int64_t max = INT32_MAX);
TPublishedProperty Boolean(const char* name, std::function<bool(TObject*)> get,
                           std::function<void(TObject*, bool)> set);
TPublishedProperty Enum(const char* name, const TEnumNames& names, std::function<int32_t(TObject*)> get,
                        std::function<void(TObject*, int32_t)> set);
// A set whose member i is bit (1 << i).
TPublishedProperty Set(const char* name, const TEnumNames& names, std::function<uint32_t(TObject*)> get,
                       std::function<void(TObject*, uint32_t)> set);
TPublishedProperty String(const char* name, std::function<AnsiString(TObject*)> get,
                          std::function<void(TObject*, const AnsiString&)> set);
TPublishedProperty Float(const char* name, std::function<double(TObject*)> get,
                         std::function<void(TObject*, double)> set);
// A colour, written as its name (clRed) or else as a number.
TPublishedProperty Color(const char* name, std::function<int32_t(TObject*)> get,
                         std::function<void(TObject*, int32_t)> set);
TPublishedProperty Cursor(const char* name, std::function<int32_t(TObject*)> get,
                          std::function<void(TObject*, int32_t)> set);
// A property whose value is an object with a table of its own.
TPublishedProperty Object(const char* name, const TPublishedClass* cls,
                          std::function<TObject*(TObject*)> get);

// Writes only when the predicate holds (and the value differs from the default).
TPublishedProperty StoredWhen(TPublishedProperty p, std::function<bool(TObject*)> stored);
inline TPublishedProperty AlwaysStored(TPublishedProperty p) {
  p.Always = true;
  return p;
}

// The classes of the graphics objects and of string lists, for sub-object properties.
const TPublishedClass* FontClass();
const TPublishedClass* PenClass();
const TPublishedClass* BrushClass();
const TPublishedClass* StringsClass();
const TPublishedClass* PictureClass();
// The base control classes: TComponent's, TControl's and TWinControl's published properties.
const TPublishedClass* ComponentClass();
const TPublishedClass* ControlClass();
const TPublishedClass* WinControlClass();

// The properties most controls publish, by name: Align, Anchors, Color, Enabled, Font, ...
TPublishedProperty Common(const char* name);

template <class C>
std::function<bool(const TObject*)> InstanceOf() {
  return [](const TObject* o) { return dynamic_cast<const C*>(o) != nullptr; };
}
template <class C>
C* As(TObject* o) {
  return dynamic_cast<C*>(o);
}

}  // namespace published

// Registers the tables of the platform's controls (labels, edits, memos, buttons, check boxes,
// list boxes, images, shapes, string grids, date pickers, OLE containers); safe to call again.
void RegisterPlatformPublishedClasses();
