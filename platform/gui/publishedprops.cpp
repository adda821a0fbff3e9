/*
 * Turns components into text and back with the help of a registry of class tables. Writing picks
 * the table of the most derived registered class, walks its merged property list and emits the
 * values that differ from a fresh instance's. Reading looks up each dotted name in the same kind
 * of table, calls the setter found there and then descends into child components. Merged lists and
 * defaults are built on first use and cached inside the tables. Tables refer to parents and
 * properties by plain pointer, so a registered class has to stay alive with its own property list
 * unchanged.
 */
#include "platform/gui/publishedprops.h"

#include <algorithm>

#include "platform/gui/component.h"
#include "platform/rtl/ansi.h"

namespace {

// Holding the tables through unique_ptr keeps the pointers handed out valid when the vector grows.
// The local static exists from the first call on, whatever the initialization order of other
// files.
std::vector<std::unique_ptr<TPublishedClass>>& Registry() {
  static std::vector<std::unique_ptr<TPublishedClass>> classes;
  return classes;
}

void WriteProperties(const TPublishedClass* cls, TObject* object, const AnsiString& prefix,
                     std::vector<TTextProperty>& out) {
  for (const TPublishedProperty* p : cls->Properties()) {
    // For a sub-object property a refusal here drops its whole branch of dotted names.
    if (p->Stored && !p->Stored(object)) continue;
    if (p->SubObject) {
      if (TObject* sub = p->SubObject(object)) WriteProperties(p->SubClass, sub, prefix + p->Name + ".", out);
      continue;
    }
    TTextValue value = p->Get(object);
    // The comparison uses the table of the current level: a sub-object is measured against a fresh
    // object of its own class, not against the sub-object of a fresh component.
    if (!p->Always && value == cls->DefaultValue(p)) continue;
    out.push_back({prefix + p->Name, std::move(value)});
  }
}

bool ApplyProperty(const TPublishedClass* cls, TObject* object, const AnsiString& name,
                   const TTextValue& value) {
  size_t dot = name.find('.');
  // "Font.Size" looks up "Font" here and passes "Size" down to the sub-object. Without a dot, find
  // gives npos and substr returns the whole name.
  const TPublishedProperty* p = cls->FindProperty(name.substr(0, dot));
  if (!p) return false;
  if (dot != AnsiString::npos) {
    if (!p->SubObject) return false;
    TObject* sub = p->SubObject(object);
    return sub && ApplyProperty(p->SubClass, sub, name.substr(dot + 1), value);
  }
  return !p->SubObject && p->Set && p->Set(object, value);
}

bool ApplyObject(const TTextObject& text, TComponent* component);

bool ApplyProperties(const TTextObject& text, TComponent* component) {
  const TPublishedClass* cls = PublishedClassOf(component);
  if (!cls) return false;
  for (const TTextProperty& p : text.Properties)
    if (!ApplyProperty(cls, component, p.Name, p.Value)) return false;
  for (const TTextObject& child : text.Children) {
    TComponent* owned = child.Name.empty() ? nullptr : component->FindComponent(child.Name);
    // Children are matched by name to components that already exist; none is created. The class
    // named in the text must be registered, but the properties applied are those of the existing
    // component's own class.
    if (!owned || !FindPublishedClass(child.ClassName) || !ApplyObject(child, owned)) return false;
  }
  return true;
}

// Properties are read with the component in its loading state, which ends however reading ends.
bool ApplyObject(const TTextObject& text, TComponent* component) {
  struct TLoadingScope {
    TComponent* C;
    ~TLoadingScope() {
      try {
        // Destructors are noexcept by default, so an exception escaping from here would end the
        // program.
        C->EndLoading();
      } catch (...) {
      }
    }
  };
  component->BeginLoading();
  TLoadingScope scope{component};
  return ApplyProperties(text, component);
}

}  // namespace

TPublishedClass::TPublishedClass(AnsiString name, const TPublishedClass* parent,
                                 std::function<bool(const TObject*)> isInstance,
                                 std::function<std::unique_ptr<TObject>()> create,
                                 std::vector<TPublishedProperty> properties)
    : FName(std::move(name)),
      FParent(parent),
      FIsInstance(std::move(isInstance)),
      FCreate(std::move(create)),
      FOwn(std::move(properties)) {}

const std::vector<const TPublishedProperty*>& TPublishedClass::Properties() const {
  if (FAll.empty()) {
    if (FParent) FAll = FParent->Properties();
    // FAll points into FOwn, so FOwn must not grow or move once this list has been built.
    for (const TPublishedProperty& p : FOwn) {
      // A class that publishes an ancestor's property again keeps the ancestor's place for it.
      auto same = std::find_if(FAll.begin(), FAll.end(),
                               [&](const TPublishedProperty* q) { return SameText(q->Name, p.Name); });
      if (same != FAll.end())
        *same = &p;
      else
        FAll.push_back(&p);
    }
  }
  return FAll;
}

const TPublishedProperty* TPublishedClass::FindProperty(const AnsiString& name) const {
  for (const TPublishedProperty* p : Properties())
    if (SameText(p->Name, name)) return p;
  return nullptr;
}

int32_t TPublishedClass::Depth() const {
  return FParent ? FParent->Depth() + 1 : 0;
}

const TTextValue& TPublishedClass::DefaultValue(const TPublishedProperty* property) const {
  // Each class keeps defaults for inherited properties too, so a value changed by a derived
  // constructor counts as that class's default.
  if (FDefaults.empty() && FCreate) {
    std::unique_ptr<TObject> fresh = FCreate();
    for (const TPublishedProperty* p : Properties())
      if (p->Get && !p->SubObject) FDefaults[p] = p->Get(fresh.get());
  }
  static const TTextValue none = TTextValue::Ident("");
  auto it = FDefaults.find(property);
  return it == FDefaults.end() ? none : it->second;
}

// The first table of a name wins and a later one is destroyed, so callers must go on with the
// returned pointer, not the one they passed in.
const TPublishedClass* RegisterPublishedClass(std::unique_ptr<TPublishedClass> cls) {
  for (auto& known : Registry())
    if (SameText(known->Name(), cls->Name())) return known.get();
  Registry().push_back(std::move(cls));
  return Registry().back().get();
}

const TPublishedClass* FindPublishedClass(const AnsiString& name) {
  for (auto& cls : Registry())
    if (SameText(cls->Name(), name)) return cls.get();
  return nullptr;
}

const TPublishedClass* PublishedClassOf(const TObject* object) {
  const TPublishedClass* best = nullptr;
  // All classes are checked because registration order says nothing about ancestry. Depth counts
  // parent tables; at equal depth the class registered first stays.
  for (auto& cls : Registry())
    if (cls->IsInstance(object) && (!best || cls->Depth() > best->Depth())) best = cls.get();
  return best;
}

AnsiString ComponentToText(TComponent* component) {
  const TPublishedClass* cls = PublishedClassOf(component);
  if (!cls) throw EComponentError("The component's class has no published properties");
  TTextObject text;
  text.Name = component->Name();
  text.ClassName = cls->Name();
  WriteProperties(cls, component, "", text.Properties);
  return WriteComponentText(text);
}

bool TextToComponent(const AnsiString& text, TComponent* component) {
  try {
    TTextObject parsed;
    bool whole = ParseComponentText(text, parsed);
    if (parsed.ClassName.empty() || !FindPublishedClass(parsed.ClassName)) return false;
    // What was parsed before a syntax fault is still applied; only then does the fault turn the
    // result false.
    return ApplyObject(parsed, component) && whole;
  } catch (...) {
    return false;
  }
}
