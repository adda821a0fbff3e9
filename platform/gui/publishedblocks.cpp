// The kinds of published properties and the tables of the graphics objects, string lists,
// pictures and base control classes.
#include <cstring>

#include "platform/graphics/color.h"
#include "platform/graphics/pictures.h"
#include "platform/gui/control.h"
#include "platform/gui/publishedprops.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/stringlist.h"

namespace published {

namespace {

// The position in names is the enumeration value or set bit that the name stands for, so a table
// must list its names in the order of the enumeration. Case is ignored; -1 means no such name.
int32_t IndexOfName(const TEnumNames& names, const AnsiString& name) {
  for (size_t i = 0; i < names.size(); ++i)
    if (SameText(name, names[i])) return static_cast<int32_t>(i);
  return -1;
}

struct TCursorName {
  TCursor Value;
  const char* Name;
};
// Cursor properties look up this table by number and by name; a number without an entry is shown
// as a number.
const TCursorName CursorNames[] = {
    {crDefault, "crDefault"},     {crNone, "crNone"},           {crArrow, "crArrow"},
    {crCross, "crCross"},         {crIBeam, "crIBeam"},         {crSizeNESW, "crSizeNESW"},
    {crSizeNS, "crSizeNS"},       {crSizeNWSE, "crSizeNWSE"},   {crSizeWE, "crSizeWE"},
    {crUpArrow, "crUpArrow"},     {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},       {crHSplit, "crHSplit"},       {crVSplit, "crVSplit"},
    {crMultiDrag, "crMultiDrag"}, {crSQLWait, "crSQLWait"},     {crNo, "crNo"},
    {crAppStart, "crAppStart"},   {crHelp, "crHelp"},           {crHandPoint, "crHandPoint"},
    {crSizeAll, "crSizeAll"},
};

struct TCharsetName {
  int32_t Value;
  const char* Name;
};
// The charset numbers have gaps, such as 2 to 77, so the Charset property looks them up here
// instead of using a name's position.
const TCharsetName CharsetNames[] = {
    {0, "ANSI_CHARSET"},      {1, "DEFAULT_CHARSET"},    {2, "SYMBOL_CHARSET"},
    {77, "MAC_CHARSET"},      {128, "SHIFTJIS_CHARSET"}, {129, "HANGEUL_CHARSET"},
    {130, "JOHAB_CHARSET"},   {134, "GB2312_CHARSET"},   {136, "CHINESEBIG5_CHARSET"},
    {161, "GREEK_CHARSET"},   {162, "TURKISH_CHARSET"},  {163, "VIETNAMESE_CHARSET"},
    {177, "HEBREW_CHARSET"},  {178, "ARABIC_CHARSET"},   {186, "BALTIC_CHARSET"},
    {204, "RUSSIAN_CHARSET"}, {222, "THAI_CHARSET"},     {238, "EASTEUROPE_CHARSET"},
    {255, "OEM_CHARSET"},
};

// A picture's stored form: the class name as a short string, then the picture's own data, with
// a 32-bit length first for the classes that write one.
struct TGraphicName {
  const char* ClassName;
  const char* Extension;
  bool Sized;
};
// GraphicNameOf refers to these entries by index, so a change of order has to be made there too.
const TGraphicName GraphicNames[] = {
    {"TBitmap", "bmp", true}, {"TMetafile", "emf", true},  {"TJPEGImage", "jpg", true},
    {"TIcon", "ico", false},  {"TPngImage", "png", false}, {"TGIFImage", "gif", false},
};

// A null graphic fails every cast and gives nullptr, as does a graphic class that the table does
// not list.
const TGraphicName* GraphicNameOf(const TGraphic* g) {
  if (dynamic_cast<const TBitmap*>(g)) return &GraphicNames[0];
  if (dynamic_cast<const TMetafile*>(g)) return &GraphicNames[1];
  if (dynamic_cast<const TJPEGImage*>(g)) return &GraphicNames[2];
  if (dynamic_cast<const TIcon*>(g)) return &GraphicNames[3];
  if (dynamic_cast<const TPngImage*>(g)) return &GraphicNames[4];
  if (dynamic_cast<const TGIFImage*>(g)) return &GraphicNames[5];
  return nullptr;
}

// Builds the bytes that SetPictureData reads. A bitmap of 300 data bytes gives 7, TBitmap, the
// length 2C 01 00 00 and then the data, 312 bytes in all; an icon has no length, so its data
// follows the name directly.
TTextValue PictureData(TPicture* picture) {
  const TGraphic* g = picture->Graphic();
  const TGraphicName* name = GraphicNameOf(g);
  if (!g || !name) return TTextValue::Binary("");
  std::string bytes = g->SaveToBytes();
  AnsiString data(1, static_cast<char>(std::strlen(name->ClassName)));
  data += name->ClassName;
  if (name->Sized) {
    auto n = static_cast<uint32_t>(bytes.size());
    // Lowest byte first, whatever the byte order of the machine.
    for (int i = 0; i < 4; ++i) data += static_cast<char>((n >> (8 * i)) & 0xFF);
  }
  return TTextValue::Binary(data + bytes);
}

// Reads the form that PictureData writes and replaces the picture's graphic. A false result leaves
// the picture as it was, because the new graphic is handed over at the very end.
bool SetPictureData(TPicture* picture, const AnsiString& data) {
  if (data.empty()) return false;
  // Without the unsigned cast, a length of 128 or more could turn negative and become a huge size.
  size_t nameLength = static_cast<unsigned char>(data[0]);
  if (1 + nameLength > data.size()) return false;
  AnsiString className = data.substr(1, nameLength);
  const TGraphicName* name = nullptr;
  for (const TGraphicName& g : GraphicNames)
    if (SameText(className, g.ClassName)) name = &g;
  if (!name) return false;
  size_t pos = 1 + nameLength;
  size_t length = data.size() - pos;
  if (name->Sized) {
    if (data.size() - pos < 4) return false;
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
      n |= static_cast<uint32_t>(static_cast<unsigned char>(data[pos + i])) << (8 * i);
    pos += 4;
    // Comparing with the bytes left, not adding n to pos, avoids overflow. A length shorter than
    // the rest is accepted and the bytes after it are ignored.
    if (n > data.size() - pos) return false;
    length = n;
  }
  std::unique_ptr<TGraphic> graphic = GraphicForExtension(name->Extension);
  if (!graphic) return false;
  // Loading comes before the hand-over, so if it throws, the picture keeps its old graphic and the
  // new one is freed.
  graphic->LoadFromBytes(data.substr(pos, length));
  picture->TakeGraphic(std::move(graphic));
  return true;
}

}  // namespace

// Makes a property of a whole number. The accessors and limits are copied into the closures, since
// the property outlives this call. min and max are both allowed values.
TPublishedProperty Integer(const char* name, std::function<int64_t(TObject*)> get,
                           std::function<void(TObject*, int64_t)> set, int64_t min, int64_t max) {
  TPublishedProperty p;
  p.Name = name;
  p.TypeName = "Integer";
  p.Get = [get](TObject* o) { return TTextValue::Int(get(o)); };
  p.Set = [set, min, max](TObject* o, const TTextValue& v) {
    // Out-of-range numbers are refused, not clamped, which also lets callers narrow the value:
    // Width accepts 0 to 100000, so its cast to int32_t loses nothing.
    if (v.Kind != TTextValue::vkInteger || v.Integer < min || v.Integer > max) return false;
    set(o, v.Integer);
    return true;
  };
  return p;
}

// Built on Enum, so the value travels as the identifier False or True, at positions 0 and 1, and
// not as a number.
TPublishedProperty Boolean(const char* name, std::function<bool(TObject*)> get,
                           std::function<void(TObject*, bool)> set) {
  TPublishedProperty p = Enum(
      name, {"False", "True"}, [get](TObject* o) { return get(o) ? 1 : 0; },
      [set](TObject* o, int32_t v) { set(o, v != 0); });
  p.TypeName = "Boolean";
  return p;
}

// Makes a property whose value n is written as names[n]; get and set work with that number. The
// numbers have to run from 0 without gaps.
TPublishedProperty Enum(const char* name, const TEnumNames& names, std::function<int32_t(TObject*)> get,
                        std::function<void(TObject*, int32_t)> set) {
  TPublishedProperty p;
  p.Name = name;
  p.TypeName = "Enum";
  p.ValueNames = names;
  p.Get = [names, get](TObject* o) {
    int32_t v = get(o);
    // A value outside the names, negative or too large, is given as its number instead of reading
    // past the list.
    return v >= 0 && static_cast<size_t>(v) < names.size() ? TTextValue::Ident(names[static_cast<size_t>(v)])
                                                           : TTextValue::Int(v);
  };
  p.Set = [names, set](TObject* o, const TTextValue& v) {
    if (v.Kind != TTextValue::vkIdent) return false;
    int32_t index = IndexOfName(names, v.Str);
    if (index < 0) return false;
    set(o, index);
    return true;
  };
  return p;
}

// Makes a property of a bit mask in which bit i stands for names[i]. With fsBold, fsItalic,
// fsUnderline, fsStrikeOut, the set of fsBold and fsUnderline is 1 + 4 = 5. The mask has 32 bits,
// so there can be at most 32 names.
TPublishedProperty Set(const char* name, const TEnumNames& names, std::function<uint32_t(TObject*)> get,
                       std::function<void(TObject*, uint32_t)> set) {
  TPublishedProperty p;
  p.Name = name;
  p.TypeName = "Set";
  p.ValueNames = names;
  p.Get = [names, get](TObject* o) {
    uint32_t bits = get(o);
    std::vector<AnsiString> members;
    for (size_t i = 0; i < names.size(); ++i)
      if (bits & (1u << i)) members.emplace_back(names[i]);
    return TTextValue::Set(std::move(members));
  };
  p.Set = [names, set](TObject* o, const TTextValue& v) {
    if (v.Kind != TTextValue::vkSet) return false;
    uint32_t bits = 0;
    for (const AnsiString& member : v.Names) {
      int32_t index = IndexOfName(names, member);
      // One unknown name refuses the whole set; the setter has not been called yet, so the object
      // is unchanged. A repeated name just sets the same bit again.
      if (index < 0) return false;
      bits |= 1u << index;
    }
    set(o, bits);
    return true;
  };
  return p;
}

TPublishedProperty String(const char* name, std::function<AnsiString(TObject*)> get,
                          std::function<void(TObject*, const AnsiString&)> set) {
  TPublishedProperty p;
  p.Name = name;
  p.TypeName = "String";
  p.Get = [get](TObject* o) { return TTextValue::String(get(o)); };
  p.Set = [set](TObject* o, const TTextValue& v) {
    if (v.Kind != TTextValue::vkString) return false;
    set(o, v.Str);
    return true;
  };
  return p;
}

TPublishedProperty Float(const char* name, std::function<double(TObject*)> get,
                         std::function<void(TObject*, double)> set) {
  TPublishedProperty p;
  p.Name = name;
  p.TypeName = "Double";
  p.Get = [get](TObject* o) { return TTextValue::Real(get(o)); };
  p.Set = [set](TObject* o, const TTextValue& v) {
    // A whole number is accepted as well, so 2 serves where 2.0 is meant.
    if (v.Kind == TTextValue::vkFloat)
      set(o, v.Float);
    else if (v.Kind == TTextValue::vkInteger)
      set(o, static_cast<double>(v.Integer));
    else
      return false;
    return true;
  };
  return p;
}

// Makes a colour property that is given by name when ColorToIdent knows the colour and by number
// otherwise; the setter takes both forms.
TPublishedProperty Color(const char* name, std::function<int32_t(TObject*)> get,
                         std::function<void(TObject*, int32_t)> set) {
  TPublishedProperty p;
  p.Name = name;
  p.TypeName = "TColor";
  p.Get = [get](TObject* o) {
    TColor c = get(o);
    AnsiString ident;
    return ColorToIdent(c, ident) ? TTextValue::Ident(ident) : TTextValue::Int(c);
  };
  p.Set = [set](TObject* o, const TTextValue& v) {
    TColor c = 0;
    if (v.Kind == TTextValue::vkIdent) {
      if (!IdentToColor(v.Str, c)) return false;
    } else if (v.Kind == TTextValue::vkInteger && v.Integer >= INT32_MIN && v.Integer <= INT32_MAX) {
      // The range check above makes this cast lossless; a larger unsigned form such as 4278190085
      // must be wrapped to negative first, as TColorEditor does.
      c = static_cast<TColor>(v.Integer);
    } else {
      return false;
    }
    set(o, c);
    return true;
  };
  return p;
}

// Makes a cursor property, shown by name where CursorNames has one. The setter takes names and
// also numbers without an entry, so a cursor that has no name here can still be set.
TPublishedProperty Cursor(const char* name, std::function<int32_t(TObject*)> get,
                          std::function<void(TObject*, int32_t)> set) {
  TPublishedProperty p;
  p.Name = name;
  p.TypeName = "TCursor";
  p.Get = [get](TObject* o) {
    int32_t c = get(o);
    for (const TCursorName& n : CursorNames)
      if (n.Value == c) return TTextValue::Ident(n.Name);
    return TTextValue::Int(c);
  };
  p.Set = [set](TObject* o, const TTextValue& v) {
    // A number outside -32768 to 32767 drops to the next check, which refuses it because it is no
    // identifier.
    if (v.Kind == TTextValue::vkInteger && v.Integer >= INT16_MIN && v.Integer <= INT16_MAX) {
      set(o, static_cast<int32_t>(v.Integer));
      return true;
    }
    if (v.Kind != TTextValue::vkIdent) return false;
    for (const TCursorName& n : CursorNames)
      if (SameText(v.Str, n.Name)) {
        set(o, n.Value);
        return true;
      }
    return false;
  };
  return p;
}

// Makes a property that stands for a nested object. It gets neither Get nor Set: the nested object
// is reached through SubObject and has its own table, cls, which must not be null and must outlive
// the property. The class name becomes the type name, so a TFont property finds the font editor.
TPublishedProperty Object(const char* name, const TPublishedClass* cls,
                          std::function<TObject*(TObject*)> get) {
  TPublishedProperty p;
  p.Name = name;
  p.TypeName = cls->Name();
  p.SubObject = std::move(get);
  p.SubClass = cls;
  return p;
}

// Attaches the condition, replacing an earlier one; p is taken by value, so the call can be
// wrapped directly around a property maker.
TPublishedProperty StoredWhen(TPublishedProperty p, std::function<bool(TObject*)> stored) {
  p.Stored = std::move(stored);
  return p;
}

// Registers the TFont table at the first call and returns the same pointer afterwards, as the
// other class functions here do. Pitch and Style depend on their names being in enumeration order.
const TPublishedClass* FontClass() {
  static const TPublishedClass* cls = RegisterPublishedClass(std::make_unique<TPublishedClass>(
      "TFont", nullptr, InstanceOf<TFont>(), [] { return std::make_unique<TFont>(); },
      std::vector<TPublishedProperty>{
          AlwaysStored([] {
            // Written out by hand because Enum takes a name's position as its value:
            // RUSSIAN_CHARSET is 204 but would be 15 in the list.
            TPublishedProperty p;
            p.Name = "Charset";
            p.Get = [](TObject* o) {
              int32_t c = As<TFont>(o)->Charset();
              for (const TCharsetName& n : CharsetNames)
                if (n.Value == c) return TTextValue::Ident(n.Name);
              return TTextValue::Int(c);
            };
            p.Set = [](TObject* o, const TTextValue& v) {
              if (v.Kind == TTextValue::vkInteger && v.Integer >= 0 && v.Integer <= 255) {
                As<TFont>(o)->SetCharset(static_cast<TFontCharset>(v.Integer));
                return true;
              }
              if (v.Kind != TTextValue::vkIdent) return false;
              for (const TCharsetName& n : CharsetNames)
                if (SameText(v.Str, n.Name)) {
                  As<TFont>(o)->SetCharset(static_cast<TFontCharset>(n.Value));
                  return true;
                }
              return false;
            };
            return p;
          }()),
          AlwaysStored(Color(
              "Color", [](TObject* o) { return As<TFont>(o)->Color(); },
              [](TObject* o, int32_t v) { As<TFont>(o)->SetColor(v); })),
          AlwaysStored(Integer(
              "Height", [](TObject* o) { return As<TFont>(o)->Height(); },
              [](TObject* o, int64_t v) { As<TFont>(o)->SetHeight(static_cast<int32_t>(v)); }, -10000,
              10000)),
          AlwaysStored(String(
              "Name", [](TObject* o) { return As<TFont>(o)->Name(); },
              [](TObject* o, const AnsiString& v) { As<TFont>(o)->SetName(v); })),
          Enum(
              "Pitch", {"fpDefault", "fpVariable", "fpFixed"},
              [](TObject* o) { return As<TFont>(o)->Pitch(); },
              [](TObject* o, int32_t v) { As<TFont>(o)->SetPitch(static_cast<TFontPitch>(v)); }),
          AlwaysStored(Set(
              "Style", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"},
              [](TObject* o) { return static_cast<uint32_t>(As<TFont>(o)->Style().Bits()); },
              [](TObject* o, uint32_t bits) {
                TFontStyles styles;
                for (int i = 0; i < 4; ++i)
                  if (bits & (1u << i)) styles.Include(static_cast<TFontStyle>(i));
                As<TFont>(o)->SetStyle(styles);
              })),
      }));
  return cls;
}

// Mode and Style cast a name's position straight to the enumeration, so inserting or moving a name
// would shift the meaning of those after it. Width is limited to 0 to 1000.
const TPublishedClass* PenClass() {
  static const TPublishedClass* cls = RegisterPublishedClass(std::make_unique<TPublishedClass>(
      "TPen", nullptr, InstanceOf<TPen>(), [] { return std::make_unique<TPen>(); },
      std::vector<TPublishedProperty>{
          Color(
              "Color", [](TObject* o) { return As<TPen>(o)->Color(); },
              [](TObject* o, int32_t v) { As<TPen>(o)->SetColor(v); }),
          Enum(
              "Mode",
              {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy", "pmMergePenNot", "pmMaskPenNot",
               "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge", "pmMask", "pmNotMask", "pmXor",
               "pmNotXor"},
              [](TObject* o) { return As<TPen>(o)->Mode(); },
              [](TObject* o, int32_t v) { As<TPen>(o)->SetMode(static_cast<TPenMode>(v)); }),
          Enum(
              "Style",
              {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"},
              [](TObject* o) { return As<TPen>(o)->Style(); },
              [](TObject* o, int32_t v) { As<TPen>(o)->SetStyle(static_cast<TPenStyle>(v)); }),
          Integer(
              "Width", [](TObject* o) { return As<TPen>(o)->Width(); },
              [](TObject* o, int64_t v) { As<TPen>(o)->SetWidth(static_cast<int32_t>(v)); }, 0, 1000),
      }));
  return cls;
}

const TPublishedClass* BrushClass() {
  static const TPublishedClass* cls = RegisterPublishedClass(std::make_unique<TPublishedClass>(
      "TBrush", nullptr, InstanceOf<TBrush>(), [] { return std::make_unique<TBrush>(); },
      std::vector<TPublishedProperty>{
          Color(
              "Color", [](TObject* o) { return As<TBrush>(o)->Color(); },
              [](TObject* o, int32_t v) { As<TBrush>(o)->SetColor(v); }),
          Enum(
              "Style",
              {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal", "bsCross",
               "bsDiagCross"},
              [](TObject* o) { return As<TBrush>(o)->Style(); },
              [](TObject* o, int32_t v) { As<TBrush>(o)->SetStyle(static_cast<TBrushStyle>(v)); }),
      }));
  return cls;
}

// Describes a string list through a single property, Strings, which carries the lines as a list
// value. Its Stored condition is false for an empty list. The class is registered without a
// factory, unlike TFont, TPen and TBrush.
const TPublishedClass* StringsClass() {
  TPublishedProperty strings;
  strings.Name = "Strings";
  strings.Stored = [](TObject* o) { return As<TStrings>(o)->Count() > 0; };
  strings.Always = true;
  strings.Get = [](TObject* o) {
    std::vector<TTextValue> items;
    auto* s = As<TStrings>(o);
    for (int32_t i = 0; i < s->Count(); ++i) items.push_back(TTextValue::String(s->Strings(i)));
    return TTextValue::List(std::move(items));
  };
  strings.Set = [](TObject* o, const TTextValue& v) {
    if (v.Kind != TTextValue::vkList) return false;
    // All items are checked before the list is cleared, so a wrong item leaves the old lines in
    // place.
    for (const TTextValue& item : v.Items)
      if (item.Kind != TTextValue::vkString) return false;
    auto* s = As<TStrings>(o);
    // Clear and the Adds count as one update, so a listener is not told of the half-filled list.
    s->BeginUpdate();
    s->Clear();
    for (const TTextValue& item : v.Items) s->Add(item.Str);
    s->EndUpdate();
    return true;
  };
  static const TPublishedClass* cls = RegisterPublishedClass(std::make_unique<TPublishedClass>(
      "TStrings", nullptr, InstanceOf<TStrings>(), nullptr, std::vector<TPublishedProperty>{strings}));
  return cls;
}

const TPublishedClass* PictureClass() {
  TPublishedProperty data;
  data.Name = "Data";
  data.Stored = [](TObject* o) {
    const TGraphic* g = As<TPicture>(o)->Graphic();
    // GraphicNameOf is tested too, since a graphic of an unlisted class would be written as empty
    // data, which SetPictureData refuses.
    return g && !g->Empty() && GraphicNameOf(g);
  };
  data.Always = true;
  data.Get = [](TObject* o) { return PictureData(As<TPicture>(o)); };
  data.Set = [](TObject* o, const TTextValue& v) {
    return v.Kind == TTextValue::vkBinary && SetPictureData(As<TPicture>(o), v.Str);
  };
  static const TPublishedClass* cls = RegisterPublishedClass(std::make_unique<TPublishedClass>(
      "TPicture", nullptr, InstanceOf<TPicture>(), nullptr, std::vector<TPublishedProperty>{data}));
  return cls;
}

// Gives the ready-made property of this name for the tables of component and control classes, so
// that they share the same accessors, limits and storing rules. The name is matched with case.
TPublishedProperty Common(const char* name) {
  // A string copy makes == compare the characters; on the char pointer it would compare addresses.
  AnsiString n = name;
  // The accessors capture this by value because they run after Common has returned.
  auto control = [](TObject* o) { return As<TControl>(o); };
  // Tag is cast to TComponent, not TControl, because ComponentClass also offers it for components
  // that are no controls.
  if (n == "Tag")
    return Integer(
        "Tag", [](TObject* o) { return static_cast<int64_t>(As<TComponent>(o)->Tag()); },
        [](TObject* o, int64_t v) { As<TComponent>(o)->SetTag(static_cast<intptr_t>(v)); });
  if (n == "Left")
    return AlwaysStored(Integer(
        "Left", [control](TObject* o) { return control(o)->Left(); },
        [control](TObject* o, int64_t v) { control(o)->SetLeft(static_cast<int32_t>(v)); }));
  if (n == "Top")
    return AlwaysStored(Integer(
        "Top", [control](TObject* o) { return control(o)->Top(); },
        [control](TObject* o, int64_t v) { control(o)->SetTop(static_cast<int32_t>(v)); }));
  if (n == "Width")
    return AlwaysStored(Integer(
        "Width", [control](TObject* o) { return control(o)->Width(); },
        [control](TObject* o, int64_t v) { control(o)->SetWidth(static_cast<int32_t>(v)); }, 0, 100000));
  if (n == "Height")
    return AlwaysStored(Integer(
        "Height", [control](TObject* o) { return control(o)->Height(); },
        [control](TObject* o, int64_t v) { control(o)->SetHeight(static_cast<int32_t>(v)); }, 0, 100000));
  if (n == "Cursor")
    return Cursor(
        "Cursor", [control](TObject* o) { return control(o)->Cursor(); },
        [control](TObject* o, int32_t v) { control(o)->SetCursor(static_cast<TCursor>(v)); });
  if (n == "DragCursor")
    return Cursor(
        "DragCursor", [control](TObject* o) { return control(o)->DragCursor(); },
        [control](TObject* o, int32_t v) { control(o)->SetDragCursor(static_cast<TCursor>(v)); });
  if (n == "Hint")
    return String(
        "Hint", [control](TObject* o) { return control(o)->Hint(); },
        [control](TObject* o, const AnsiString& v) { control(o)->SetHint(v); });
  // Both names work on the caption; name is passed on so that the property keeps the one asked
  // for.
  if (n == "Caption" || n == "Text")
    return String(
        name, [control](TObject* o) { return control(o)->Caption(); },
        [control](TObject* o, const AnsiString& v) { control(o)->SetCaption(v); });
  if (n == "Align")
    return Enum(
        "Align", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"},
        [control](TObject* o) { return control(o)->Align(); },
        [control](TObject* o, int32_t v) { control(o)->SetAlign(static_cast<TAlign>(v)); });
  // Bits follow the order of the names: akLeft 1, akTop 2, akRight 4, akBottom 8, so left and top
  // together are 3. They are cast to TAnchors as they stand, so the two orders must agree.
  if (n == "Anchors")
    return Set(
        "Anchors", {"akLeft", "akTop", "akRight", "akBottom"},
        [control](TObject* o) { return static_cast<uint32_t>(control(o)->Anchors()); },
        [control](TObject* o, uint32_t v) { control(o)->SetAnchors(static_cast<TAnchors>(v)); });
  // While ParentColor is true the colour follows the parent, so it does not count as a stored
  // value of the control's own.
  if (n == "Color")
    return StoredWhen(Color(
                          "Color", [control](TObject* o) { return control(o)->Color(); },
                          [control](TObject* o, int32_t v) { control(o)->SetColor(v); }),
                      [control](TObject* o) { return !control(o)->ParentColor(); });
  if (n == "DragMode")
    return Enum(
        "DragMode", {"dmManual", "dmAutomatic"}, [control](TObject* o) { return control(o)->DragMode(); },
        [control](TObject* o, int32_t v) { control(o)->SetDragMode(static_cast<TDragMode>(v)); });
  if (n == "Enabled")
    return Boolean(
        "Enabled", [control](TObject* o) { return control(o)->Enabled(); },
        [control](TObject* o, bool v) { control(o)->SetEnabled(v); });
  if (n == "Visible")
    return Boolean(
        "Visible", [control](TObject* o) { return control(o)->Visible(); },
        [control](TObject* o, bool v) { control(o)->SetVisible(v); });
  // The same rule as for Color, with ParentFont. Calling FontClass here registers the TFont table
  // before a control table refers to it.
  if (n == "Font")
    return StoredWhen(Object("Font", FontClass(), [control](TObject* o) { return control(o)->Font(); }),
                      [control](TObject* o) { return !control(o)->ParentFont(); });
  if (n == "ParentColor")
    return Boolean(
        "ParentColor", [control](TObject* o) { return control(o)->ParentColor(); },
        [control](TObject* o, bool v) { control(o)->SetParentColor(v); });
  if (n == "ParentFont")
    return Boolean(
        "ParentFont", [control](TObject* o) { return control(o)->ParentFont(); },
        [control](TObject* o, bool v) { control(o)->SetParentFont(v); });
  if (n == "ParentShowHint")
    return Boolean(
        "ParentShowHint", [control](TObject* o) { return control(o)->ParentShowHint(); },
        [control](TObject* o, bool v) { control(o)->SetParentShowHint(v); });
  if (n == "ShowHint")
    return Boolean(
        "ShowHint", [control](TObject* o) { return control(o)->ShowHint(); },
        [control](TObject* o, bool v) { control(o)->SetShowHint(v); });
  // TabOrder and TabStop need a TWinControl, so these two are not for tables of plain controls.
  if (n == "TabOrder")
    return Integer(
        "TabOrder", [](TObject* o) { return As<TWinControl>(o)->TabOrder(); },
        [](TObject* o, int64_t v) { As<TWinControl>(o)->SetTabOrder(static_cast<int32_t>(v)); }, -1, 32767);
  if (n == "TabStop")
    return Boolean(
        "TabStop", [](TObject* o) { return As<TWinControl>(o)->TabStop(); },
        [](TObject* o, bool v) { As<TWinControl>(o)->SetTabStop(v); });
  // A misspelt name fails when the table asking for it is built, not later when a property is
  // used.
  throw EComponentError("No common property " + n);
}

const TPublishedClass* ComponentClass() {
  static const TPublishedClass* cls = RegisterPublishedClass(
      std::make_unique<TPublishedClass>("TComponent", nullptr, InstanceOf<TComponent>(), nullptr,
                                        std::vector<TPublishedProperty>{Common("Tag")}));
  return cls;
}

// ComponentClass() is called while the arguments are made, so the parent table is registered
// before this one. Caption, Align and the other properties that Common can make are not listed
// here; a class that publishes them has to name them in its own table.
const TPublishedClass* ControlClass() {
  static const TPublishedClass* cls = RegisterPublishedClass(std::make_unique<TPublishedClass>(
      "TControl", ComponentClass(), InstanceOf<TControl>(), nullptr,
      std::vector<TPublishedProperty>{Common("Left"), Common("Top"), Common("Width"), Common("Height"),
                                      Common("Cursor"), Common("Hint")}));
  return cls;
}

// Adds no properties; TabOrder and TabStop are not in it, so a class table that wants them has to
// ask Common for them.
const TPublishedClass* WinControlClass() {
  static const TPublishedClass* cls = RegisterPublishedClass(std::make_unique<TPublishedClass>(
      "TWinControl", ControlClass(), InstanceOf<TWinControl>(), nullptr, std::vector<TPublishedProperty>{}));
  return cls;
}

}  // namespace published
