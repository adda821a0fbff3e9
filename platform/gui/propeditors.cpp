/*
 * Turns the text shown and typed in a property inspector into property values and back, with one
 * editor class per kind of value. Editors sit in a map under upper-case type names; an inspector
 * looks one up, shows GetValue, and hands typed text to SetValue, which parses it into a
 * TTextValue and passes it to property.Set. That setter has the last word, so parsed text can
 * still be refused. The standard editors have to be registered before a lookup can find them.
 */
#include "platform/gui/propeditors.h"

#include <charconv>
#include <map>

#include "platform/graphics/color.h"
#include "platform/gui/dialogs.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/sysutils.h"

namespace {

// Strips spaces only, not tabs or line ends; text of nothing but spaces gives an empty string.
AnsiString Trimmed(const AnsiString& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == AnsiString::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Takes the whole trimmed text as a decimal number: " 42 " gives 42, while "42x", "+42", an empty
// text and a number beyond 64 bits fail.
bool ParseInteger(const AnsiString& text, int64_t& value) {
  AnsiString t = Trimmed(text);
  const char* end = t.data() + t.size();
  auto [ptr, ec] = std::from_chars(t.data(), end, value);
  return !t.empty() && ec == std::errc() && ptr == end;
}

// The map is built at the first call, so registration works even from static initialisers of other
// sources.
std::map<AnsiString, std::shared_ptr<const TPropertyEditor>>& Editors() {
  static std::map<AnsiString, std::shared_ptr<const TPropertyEditor>> editors;
  return editors;
}

class TIntegerEditor : public TPropertyEditor {
 public:
  bool SetValue(TObject* object, const TPublishedProperty& property, const AnsiString& text) const override {
    int64_t value = 0;
    return ParseInteger(text, value) && property.Set(object, TTextValue::Int(value));
  }
};

class TFloatEditor : public TPropertyEditor {
 public:
  bool SetValue(TObject* object, const TPublishedProperty& property, const AnsiString& text) const override {
    AnsiString t = Trimmed(text);
    double value = 0;
    const char* end = t.data() + t.size();
    // The end of the text must be reached, so 1.5 passes and 1.5mm fails; from_chars reads a point
    // as the decimal separator whatever the locale.
    auto [ptr, ec] = std::from_chars(t.data(), end, value);
    return !t.empty() && ec == std::errc() && ptr == end && property.Set(object, TTextValue::Real(value));
  }
};

class TStringEditor : public TPropertyEditor {
 public:
  bool SetValue(TObject* object, const TPublishedProperty& property, const AnsiString& text) const override {
    return property.Set(object, TTextValue::String(text));
  }
};

class TEnumEditor : public TPropertyEditor {
 public:
  bool SetValue(TObject* object, const TPublishedProperty& property, const AnsiString& text) const override {
    // The name is left for property.Set to check.
    return property.Set(object, TTextValue::Ident(Trimmed(text)));
  }
  std::vector<AnsiString> GetValues(const TPublishedProperty& property) const override {
    return {property.ValueNames.begin(), property.ValueNames.end()};
  }
};

class TSetEditor : public TPropertyEditor {
 public:
  // "[fsBold, fsItalic]" or "fsBold,fsItalic"; "[]" is the empty set.
  bool SetValue(TObject* object, const TPublishedProperty& property, const AnsiString& text) const override {
    AnsiString t = Trimmed(text);
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') t = t.substr(1, t.size() - 2);
    std::vector<AnsiString> names;
    size_t start = 0;
    // An empty or blank body skips the loop and gives the empty set. Otherwise names are cut at
    // commas: "fsBold, fsItalic" yields two names, and "fsBold," fails because the text after the
    // comma is empty.
    while (!Trimmed(t).empty()) {
      size_t comma = t.find(',', start);
      AnsiString name =
          Trimmed(t.substr(start, comma == AnsiString::npos ? AnsiString::npos : comma - start));
      if (name.empty()) return false;
      names.push_back(name);
      if (comma == AnsiString::npos) break;
      start = comma + 1;
    }
    return property.Set(object, TTextValue::Set(std::move(names)));
  }
};

// A colour by name, "$00BBGGRR" or a number; a double click opens the colour dialog.
class TColorEditor : public TPropertyEditor {
 public:
  AnsiString GetValue(TObject* object, const TPublishedProperty& property) const override {
    TTextValue v = property.Get(object);
    return v.Kind == TTextValue::vkInteger ? ColorToString(static_cast<TColor>(v.Integer)) : v.Str;
  }
  bool SetValue(TObject* object, const TPublishedProperty& property, const AnsiString& text) const override {
    AnsiString t = Trimmed(text);
    TColor color = 0;
    if (IdentToColor(t, color)) return property.Set(object, TTextValue::Ident(t));
    int64_t value = 0;
    if (t.size() > 1 && t[0] == '$') {
      const char* end = t.data() + t.size();
      auto [ptr, ec] = std::from_chars(t.data() + 1, end, value, 16);
      if (ec != std::errc() || ptr != end) return false;
    } else if (!ParseInteger(t, value)) {
      return false;
    }
    // Both signed and unsigned 32-bit spellings are allowed, and the upper half is wrapped to
    // negative: $FF000005 is 4278190085 and becomes -16777211. Without the wrap, the setter made
    // by published::Color would refuse it, as it takes signed 32-bit numbers.
    return value >= INT32_MIN && value <= UINT32_MAX &&
           property.Set(object, TTextValue::Int(static_cast<int32_t>(static_cast<uint32_t>(value))));
  }
  std::vector<AnsiString> GetValues(const TPublishedProperty&) const override {
    std::vector<AnsiString> names;
    GetColorValues([&](const AnsiString& name) { names.push_back(name); });
    return names;
  }
  bool Edit(TObject* object, const TPublishedProperty& property) const override {
    TColorDialog dialog(nullptr);
    TColor color = 0;
    TTextValue v = property.Get(object);
    if (v.Kind == TTextValue::vkIdent) IdentToColor(v.Str, color);
    if (v.Kind == TTextValue::vkInteger) color = static_cast<TColor>(v.Integer);
    dialog.SetColor(color);
    if (!dialog.Execute()) return false;
    AnsiString ident;
    return ColorToIdent(dialog.Color(), ident) ? property.Set(object, TTextValue::Ident(ident))
                                               : property.Set(object, TTextValue::Int(dialog.Color()));
  }
};

class TCursorEditor : public TPropertyEditor {
 public:
  bool SetValue(TObject* object, const TPublishedProperty& property, const AnsiString& text) const override {
    int64_t value = 0;
    // Numbers come first so that cursors without a name can be typed; other text is passed on as a
    // name for the setter to check.
    if (ParseInteger(text, value)) return property.Set(object, TTextValue::Int(value));
    return property.Set(object, TTextValue::Ident(Trimmed(text)));
  }
};

// A font is changed in the font dialog.
class TFontEditor : public TPropertyEditor {
 public:
  bool CanType() const override { return false; }
  bool Edit(TObject* object, const TPublishedProperty& property) const override {
    // The property's own TFont is changed in place, so property.Set plays no part; a property
    // without a sub-object, or with one that is not a font, is left alone.
    auto* font = dynamic_cast<TFont*>(property.SubObject ? property.SubObject(object) : nullptr);
    if (!font) return false;
    TFontDialog dialog(nullptr);
    dialog.SetFont(font);
    if (!dialog.Execute()) return false;
    font->Assign(*dialog.Font());
    return true;
  }
};

}  // namespace

AnsiString TPropertyEditor::GetValue(TObject* object, const TPublishedProperty& property) const {
  return PropertyValueText(object, property);
}

bool TPropertyEditor::SetValue(TObject*, const TPublishedProperty&, const AnsiString&) const {
  return false;
}

std::vector<AnsiString> TPropertyEditor::GetValues(const TPublishedProperty&) const {
  return {};
}

// Steps to the value after the current one and wraps: with False and True, True at index 1 gives
// (1 + 1) % 2 = 0, False. A current value not in the list moves to the first one; an editor
// without a list changes nothing.
bool TPropertyEditor::Edit(TObject* object, const TPublishedProperty& property) const {
  std::vector<AnsiString> values = GetValues(property);
  if (values.empty()) return false;
  AnsiString current = GetValue(object, property);
  size_t next = 0;
  for (size_t i = 0; i < values.size(); ++i)
    if (AnsiSameText(values[i], current)) next = (i + 1) % values.size();
  return SetValue(object, property, values[next]);
}

void RegisterPropertyEditor(const AnsiString& typeName, std::shared_ptr<const TPropertyEditor> editor) {
  Editors()[AnsiUpperCase(typeName)] = std::move(editor);
}

// The registry keeps the editor, so the pointer is not to be freed and is good until the name is
// registered anew.
const TPropertyEditor* FindPropertyEditor(const AnsiString& typeName) {
  auto it = Editors().find(AnsiUpperCase(typeName));
  return it == Editors().end() ? nullptr : it->second.get();
}

void RegisterStandardPropertyEditors() {
  // The static initialiser runs once, so a later call cannot overwrite an editor that a subsystem
  // has registered in place of a standard one.
  static const bool done = [] {
    RegisterPropertyEditor("Integer", std::make_shared<TIntegerEditor>());
    RegisterPropertyEditor("Double", std::make_shared<TFloatEditor>());
    RegisterPropertyEditor("String", std::make_shared<TStringEditor>());
    RegisterPropertyEditor("Enum", std::make_shared<TEnumEditor>());
    // Boolean properties are built as enumerations of False and True, so the enumeration editor
    // serves them.
    RegisterPropertyEditor("Boolean", std::make_shared<TEnumEditor>());
    RegisterPropertyEditor("Set", std::make_shared<TSetEditor>());
    RegisterPropertyEditor("TColor", std::make_shared<TColorEditor>());
    RegisterPropertyEditor("TCursor", std::make_shared<TCursorEditor>());
    RegisterPropertyEditor("TFont", std::make_shared<TFontEditor>());
    return true;
  }();
  (void)done;
}

AnsiString PropertyValueText(TObject* object, const TPublishedProperty& property) {
  // Sub-objects are tested first because published::Object sets no Get for them.
  if (property.SubObject)
    return "(" + (property.SubClass ? property.SubClass->Name() : AnsiString("TObject")) + ")";
  if (!property.Get) return "";
  TTextValue v = property.Get(object);
  switch (v.Kind) {
    case TTextValue::vkInteger:
      return std::to_string(v.Integer);
    case TTextValue::vkFloat:
      return FloatToStr(v.Float);
    case TTextValue::vkString:
    case TTextValue::vkIdent:
      return v.Str;
    case TTextValue::vkSet: {
      AnsiString text = "[";
      for (size_t i = 0; i < v.Names.size(); ++i) text += (i ? "," : "") + v.Names[i];
      return text + "]";
    }
    case TTextValue::vkBinary:
      return "(" + (property.TypeName.empty() ? AnsiString("Binary") : property.TypeName) + ")";
    case TTextValue::vkList:
    case TTextValue::vkCollection:
      return "(" + (property.TypeName.empty() ? AnsiString("List") : property.TypeName) + ")";
  }
  return "";
}
