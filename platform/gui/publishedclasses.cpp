// The published properties of the platform's controls, in the component library's declaration
// order.
#include "platform/gui/datetimepicker.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/grids.h"
#include "platform/gui/olecontainer.h"
#include "platform/gui/publishedprops.h"
#include "platform/gui/shape.h"
#include "platform/gui/stdctrls.h"

using namespace published;

namespace {

template <class C>
void Register(const char* name, const TPublishedClass* parent, std::vector<TPublishedProperty> properties) {
  RegisterPublishedClass(std::make_unique<TPublishedClass>(
      name, parent, InstanceOf<C>(), [] { return std::make_unique<C>(nullptr); }, std::move(properties)));
}

// Commons with other properties put in at their places: a null name in `names` takes the next of
// `own`.
std::vector<TPublishedProperty> Mixed(std::initializer_list<const char*> names,
                                      std::vector<TPublishedProperty> own) {
  std::vector<TPublishedProperty> result;
  size_t next = 0;
  for (const char* n : names) result.push_back(n ? Common(n) : std::move(own.at(next++)));
  if (next != own.size()) throw EComponentError("A class table has more properties than places for them");
  return result;
}

const TEnumNames AlignmentNames = {"taLeftJustify", "taRightJustify", "taCenter"};

void RegisterLabel() {
  Register<TLabel>(
      "TLabel", ControlClass(),
      Mixed({"Align", nullptr, "Anchors", nullptr, "Caption", "Color", "DragCursor", "DragMode", "Enabled",
             "Font", "ParentColor", "ParentFont", "ParentShowHint", nullptr, "ShowHint", nullptr, nullptr,
             "Visible", nullptr},
            {Enum(
                 "Alignment", AlignmentNames, [](TObject* o) { return As<TLabel>(o)->Alignment(); },
                 [](TObject* o, int32_t v) { As<TLabel>(o)->SetAlignment(static_cast<TAlignment>(v)); }),
             Boolean(
                 "AutoSize", [](TObject* o) { return As<TLabel>(o)->AutoSize(); },
                 [](TObject* o, bool v) { As<TLabel>(o)->SetAutoSize(v); }),
             Boolean(
                 "ShowAccelChar", [](TObject* o) { return As<TLabel>(o)->ShowAccelChar(); },
                 [](TObject* o, bool v) { As<TLabel>(o)->SetShowAccelChar(v); }),
             Boolean(
                 "Transparent", [](TObject* o) { return As<TLabel>(o)->Transparent(); },
                 [](TObject* o, bool v) { As<TLabel>(o)->SetTransparent(v); }),
             Enum(
                 "Layout", {"tlTop", "tlCenter", "tlBottom"},
                 [](TObject* o) { return As<TLabel>(o)->Layout(); },
                 [](TObject* o, int32_t v) { As<TLabel>(o)->SetLayout(static_cast<TTextLayout>(v)); }),
             Boolean(
                 "WordWrap", [](TObject* o) { return As<TLabel>(o)->WordWrap(); },
                 [](TObject* o, bool v) { As<TLabel>(o)->SetWordWrap(v); })}));
}

TPublishedProperty ButtonBool(const char* name, bool (TButton::*get)() const, void (TButton::*set)(bool)) {
  return Boolean(
      name, [get](TObject* o) { return (As<TButton>(o)->*get)(); },
      [set](TObject* o, bool v) { (As<TButton>(o)->*set)(v); });
}

void RegisterButton() {
  Register<TButton>(
      "TButton", WinControlClass(),
      Mixed({"Anchors", nullptr, "Caption", nullptr, "DragCursor", "DragMode", "Enabled", "Font", nullptr,
             "ParentFont", "ParentShowHint", "ShowHint", "TabOrder", "TabStop", "Visible"},
            {ButtonBool("Cancel", &TButton::Cancel, &TButton::SetCancel),
             ButtonBool("Default", &TButton::Default, &TButton::SetDefault),
             Integer(
                 "ModalResult", [](TObject* o) { return As<TButton>(o)->ModalResult(); },
                 [](TObject* o, int64_t v) { As<TButton>(o)->SetModalResult(static_cast<TModalResult>(v)); },
                 0, 100)}));
}

void RegisterEdit() {
  Register<TEdit>(
      "TEdit", WinControlClass(),
      Mixed({"Anchors", nullptr, "Color", "DragCursor", "DragMode", "Enabled", "Font", nullptr, "ParentColor",
             "ParentFont", "ParentShowHint", nullptr, nullptr, "ShowHint", "TabOrder", "TabStop", "Text",
             "Visible"},
            {Boolean(
                 "AutoSelect", [](TObject* o) { return As<TEdit>(o)->AutoSelect(); },
                 [](TObject* o, bool v) { As<TEdit>(o)->SetAutoSelect(v); }),
             Integer(
                 "MaxLength", [](TObject* o) { return As<TEdit>(o)->MaxLength(); },
                 [](TObject* o, int64_t v) { As<TEdit>(o)->SetMaxLength(static_cast<int32_t>(v)); }, 0,
                 INT32_MAX),
             [] {
               // A character property is written as a string of one character.
               TPublishedProperty p = String(
                   "PasswordChar", [](TObject* o) { return AnsiString(1, As<TEdit>(o)->PasswordChar()); },
                   [](TObject* o, const AnsiString& v) { As<TEdit>(o)->SetPasswordChar(v[0]); });
               auto set = p.Set;
               p.Set = [set](TObject* o, const TTextValue& v) { return v.Str.size() == 1 && set(o, v); };
               return p;
             }(),
             Boolean(
                 "ReadOnly", [](TObject* o) { return As<TEdit>(o)->ReadOnly(); },
                 [](TObject* o, bool v) { As<TEdit>(o)->SetReadOnly(v); })}));
}

void RegisterMemo() {
  Register<TMemo>(
      "TMemo", WinControlClass(),
      Mixed({"Align",    "Anchors",  "Color",       "DragCursor", "DragMode",       "Enabled", "Font",
             nullptr,    nullptr,    "ParentColor", "ParentFont", "ParentShowHint", nullptr,   nullptr,
             "ShowHint", "TabOrder", "TabStop",     "Visible",    nullptr,          nullptr,   nullptr},
            {Object("Lines", StringsClass(), [](TObject* o) { return &As<TMemo>(o)->Lines(); }),
             Integer(
                 "MaxLength", [](TObject* o) { return As<TMemo>(o)->MaxLength(); },
                 [](TObject* o, int64_t v) { As<TMemo>(o)->SetMaxLength(static_cast<int32_t>(v)); }, 0,
                 INT32_MAX),
             Boolean(
                 "ReadOnly", [](TObject* o) { return As<TMemo>(o)->ReadOnly(); },
                 [](TObject* o, bool v) { As<TMemo>(o)->SetReadOnly(v); }),
             Enum(
                 "ScrollBars", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"},
                 [](TObject* o) { return As<TMemo>(o)->ScrollBars(); },
                 [](TObject* o, int32_t v) { As<TMemo>(o)->SetScrollBars(static_cast<TScrollStyle>(v)); }),
             Boolean(
                 "WantReturns", [](TObject* o) { return As<TMemo>(o)->WantReturns(); },
                 [](TObject* o, bool v) { As<TMemo>(o)->SetWantReturns(v); }),
             Boolean(
                 "WantTabs", [](TObject* o) { return As<TMemo>(o)->WantTabs(); },
                 [](TObject* o, bool v) { As<TMemo>(o)->SetWantTabs(v); }),
             Boolean(
                 "WordWrap", [](TObject* o) { return As<TMemo>(o)->WordWrap(); },
                 [](TObject* o, bool v) { As<TMemo>(o)->SetWordWrap(v); })}));
}

void RegisterCheckBox() {
  Register<TCheckBox>(
      "TCheckBox", WinControlClass(),
      Mixed(
          {nullptr, nullptr, "Anchors", "Caption", "Color", "DragCursor", "DragMode", "Enabled", "Font",
           "ParentColor", "ParentFont", "ParentShowHint", "ShowHint", nullptr, "TabOrder", "TabStop",
           "Visible"},
          {Enum(
               "Alignment", {"taLeftJustify", "taRightJustify"},
               [](TObject* o) { return As<TCheckBox>(o)->Alignment(); },
               [](TObject* o, int32_t v) { As<TCheckBox>(o)->SetAlignment(static_cast<TAlignment>(v)); }),
           Boolean(
               "AllowGrayed", [](TObject* o) { return As<TCheckBox>(o)->AllowGrayed(); },
               [](TObject* o, bool v) { As<TCheckBox>(o)->SetAllowGrayed(v); }),
           Enum(
               "State", {"cbUnchecked", "cbChecked", "cbGrayed"},
               [](TObject* o) { return As<TCheckBox>(o)->State(); },
               [](TObject* o, int32_t v) { As<TCheckBox>(o)->SetState(static_cast<TCheckBoxState>(v)); })}));
}

void RegisterListBox() {
  Register<TListBox>(
      "TListBox", WinControlClass(),
      Mixed({nullptr,   "Align",       "Anchors",    "Color",          "DragCursor", "DragMode",
             "Enabled", nullptr,       "Font",       nullptr,          nullptr,      nullptr,
             nullptr,   "ParentColor", "ParentFont", "ParentShowHint", nullptr,      "ShowHint",
             nullptr,   "TabOrder",    "TabStop",    "Visible"},
            {Enum(
                 "Style", {"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable"},
                 [](TObject* o) { return As<TListBox>(o)->Style(); },
                 [](TObject* o, int32_t v) { As<TListBox>(o)->SetStyle(static_cast<TListBoxStyle>(v)); }),
             Boolean(
                 "ExtendedSelect", [](TObject* o) { return As<TListBox>(o)->ExtendedSelect(); },
                 [](TObject* o, bool v) { As<TListBox>(o)->SetExtendedSelect(v); }),
             Boolean(
                 "IntegralHeight", [](TObject* o) { return As<TListBox>(o)->IntegralHeight(); },
                 [](TObject* o, bool v) { As<TListBox>(o)->SetIntegralHeight(v); }),
             AlwaysStored(Integer(
                 "ItemHeight", [](TObject* o) { return As<TListBox>(o)->ItemHeight(); },
                 [](TObject* o, int64_t v) { As<TListBox>(o)->SetItemHeight(static_cast<int32_t>(v)); }, 0,
                 255)),
             Object("Items", StringsClass(), [](TObject* o) { return &As<TListBox>(o)->Items(); }),
             Boolean(
                 "MultiSelect", [](TObject* o) { return As<TListBox>(o)->MultiSelect(); },
                 [](TObject* o, bool v) { As<TListBox>(o)->SetMultiSelect(v); }),
             Integer(
                 "ScrollWidth", [](TObject* o) { return As<TListBox>(o)->ScrollWidth(); },
                 [](TObject* o, int64_t v) { As<TListBox>(o)->SetScrollWidth(static_cast<int32_t>(v)); }, 0,
                 100000),
             Boolean(
                 "Sorted", [](TObject* o) { return As<TListBox>(o)->Sorted(); },
                 [](TObject* o, bool v) { As<TListBox>(o)->SetSorted(v); })}));
}

void RegisterImage() {
  Register<TImage>(
      "TImage", ControlClass(),
      Mixed({"Align", "Anchors", nullptr, nullptr, "DragCursor", "DragMode", "Enabled", "ParentShowHint",
             nullptr, nullptr, "ShowHint", nullptr, nullptr, "Visible"},
            {Boolean(
                 "AutoSize", [](TObject* o) { return As<TImage>(o)->AutoSize(); },
                 [](TObject* o, bool v) { As<TImage>(o)->SetAutoSize(v); }),
             Boolean(
                 "Center", [](TObject* o) { return As<TImage>(o)->Center(); },
                 [](TObject* o, bool v) { As<TImage>(o)->SetCenter(v); }),
             Object("Picture", PictureClass(), [](TObject* o) { return As<TImage>(o)->Picture(); }),
             Boolean(
                 "Proportional", [](TObject* o) { return As<TImage>(o)->Proportional(); },
                 [](TObject* o, bool v) { As<TImage>(o)->SetProportional(v); }),
             Boolean(
                 "Stretch", [](TObject* o) { return As<TImage>(o)->Stretch(); },
                 [](TObject* o, bool v) { As<TImage>(o)->SetStretch(v); }),
             Boolean(
                 "Transparent", [](TObject* o) { return As<TImage>(o)->Transparent(); },
                 [](TObject* o, bool v) { As<TImage>(o)->SetTransparent(v); })}));
}

void RegisterShape() {
  Register<TShape>(
      "TShape", ControlClass(),
      Mixed(
          {"Align", "Anchors", nullptr, "DragCursor", "DragMode", "Enabled", "ParentShowHint", nullptr,
           nullptr, "ShowHint", "Visible"},
          {Object("Brush", BrushClass(), [](TObject* o) { return As<TShape>(o)->Brush(); }),
           Object("Pen", PenClass(), [](TObject* o) { return As<TShape>(o)->Pen(); }),
           Enum(
               "Shape", {"stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle"},
               [](TObject* o) { return As<TShape>(o)->Shape(); },
               [](TObject* o, int32_t v) { As<TShape>(o)->SetShape(static_cast<TShapeType>(v)); })}));
}

// Column widths and row heights are written as lists once any differs from the default size.
TPublishedProperty GridSizes(const char* name, bool columns) {
  TPublishedProperty p;
  p.Name = name;
  p.Always = true;
  auto count = [columns](TCustomGrid* g) { return columns ? g->ColCount() : g->RowCount(); };
  auto size = [columns](TCustomGrid* g, int32_t i) { return columns ? g->ColWidths(i) : g->RowHeights(i); };
  auto standard = [columns](TCustomGrid* g) {
    return columns ? g->DefaultColWidth() : g->DefaultRowHeight();
  };
  p.Stored = [=](TObject* o) {
    auto* g = As<TCustomGrid>(o);
    for (int32_t i = 0; i < count(g); ++i)
      if (size(g, i) != standard(g)) return true;
    return false;
  };
  p.Get = [=](TObject* o) {
    auto* g = As<TCustomGrid>(o);
    std::vector<TTextValue> items;
    for (int32_t i = 0; i < count(g); ++i) items.push_back(TTextValue::Int(size(g, i)));
    return TTextValue::List(std::move(items));
  };
  p.Set = [=](TObject* o, const TTextValue& v) {
    if (v.Kind != TTextValue::vkList) return false;
    auto* g = As<TCustomGrid>(o);
    for (const TTextValue& item : v.Items)
      if (item.Kind != TTextValue::vkInteger || item.Integer < 0 || item.Integer > 100000) return false;
    int32_t n = std::min(count(g), static_cast<int32_t>(v.Items.size()));
    for (int32_t i = 0; i < n; ++i) {
      auto value = static_cast<int32_t>(v.Items[static_cast<size_t>(i)].Integer);
      columns ? g->SetColWidths(i, value) : g->SetRowHeights(i, value);
    }
    return true;
  };
  return p;
}

TPublishedProperty GridInt(const char* name, int32_t (TCustomGrid::*get)() const,
                           void (TCustomGrid::*set)(int32_t), int64_t min, int64_t max) {
  return Integer(
      name, [get](TObject* o) { return (As<TCustomGrid>(o)->*get)(); },
      [set](TObject* o, int64_t v) { (As<TCustomGrid>(o)->*set)(static_cast<int32_t>(v)); }, min, max);
}

void RegisterStringGrid() {
  Register<TStringGrid>(
      "TStringGrid", WinControlClass(),
      Mixed({"Align",      "Anchors",  "Color",   nullptr,       nullptr,      nullptr,          nullptr,
             "DragCursor", "DragMode", "Enabled", nullptr,       nullptr,      nullptr,          nullptr,
             "Font",       nullptr,    nullptr,   "ParentColor", "ParentFont", "ParentShowHint", nullptr,
             "ShowHint",   "TabOrder", "TabStop", "Visible",     nullptr,      nullptr},
            {GridInt("ColCount", &TCustomGrid::ColCount, &TCustomGrid::SetColCount, 0, 10000),
             GridInt("DefaultColWidth", &TCustomGrid::DefaultColWidth, &TCustomGrid::SetDefaultColWidth, 0,
                     100000),
             GridInt("DefaultRowHeight", &TCustomGrid::DefaultRowHeight, &TCustomGrid::SetDefaultRowHeight, 0,
                     100000),
             Boolean(
                 "DefaultDrawing", [](TObject* o) { return As<TCustomGrid>(o)->DefaultDrawing(); },
                 [](TObject* o, bool v) { As<TCustomGrid>(o)->SetDefaultDrawing(v); }),
             Color(
                 "FixedColor", [](TObject* o) { return As<TCustomGrid>(o)->FixedColor(); },
                 [](TObject* o, int32_t v) { As<TCustomGrid>(o)->SetFixedColor(v); }),
             GridInt("FixedCols", &TCustomGrid::FixedCols, &TCustomGrid::SetFixedCols, 0, 10000),
             GridInt("RowCount", &TCustomGrid::RowCount, &TCustomGrid::SetRowCount, 0, 1000000),
             GridInt("FixedRows", &TCustomGrid::FixedRows, &TCustomGrid::SetFixedRows, 0, 1000000),
             GridInt("GridLineWidth", &TCustomGrid::GridLineWidth, &TCustomGrid::SetGridLineWidth, 0, 100),
             Set(
                 "Options",
                 {"goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine", "goRangeSelect",
                  "goDrawFocusSelected", "goRowSizing", "goColSizing", "goRowMoving", "goColMoving",
                  "goEditing", "goTabs", "goRowSelect", "goAlwaysShowEditor", "goThumbTracking"},
                 [](TObject* o) { return As<TCustomGrid>(o)->Options(); },
                 [](TObject* o, uint32_t v) { As<TCustomGrid>(o)->SetOptions(v); }),
             Enum(
                 "ScrollBars", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"},
                 [](TObject* o) { return As<TCustomGrid>(o)->ScrollBars(); },
                 [](TObject* o, int32_t v) {
                   As<TCustomGrid>(o)->SetScrollBars(static_cast<TScrollStyle>(v));
                 }),
             GridSizes("ColWidths", true), GridSizes("RowHeights", false)}));
}

void RegisterDateTimePicker() {
  Register<TDateTimePicker>(
      "TDateTimePicker", WinControlClass(),
      Mixed({"Align",          "Anchors",    nullptr,    nullptr,    nullptr,   nullptr,       "Color",
             nullptr,          "DragCursor", "DragMode", "Enabled",  "Font",    "ParentColor", "ParentFont",
             "ParentShowHint", "ShowHint",   nullptr,    "TabOrder", "TabStop", "Visible"},
            {AlwaysStored(Float(
                 "Date", [](TObject* o) { return As<TDateTimePicker>(o)->Date(); },
                 [](TObject* o, double v) { As<TDateTimePicker>(o)->SetDate(v); })),
             AlwaysStored(Float(
                 "Time", [](TObject* o) { return As<TDateTimePicker>(o)->Time(); },
                 [](TObject* o, double v) { As<TDateTimePicker>(o)->SetTime(v); })),
             Boolean(
                 "ShowCheckbox", [](TObject* o) { return As<TDateTimePicker>(o)->ShowCheckbox(); },
                 [](TObject* o, bool v) { As<TDateTimePicker>(o)->SetShowCheckbox(v); }),
             Boolean(
                 "Checked", [](TObject* o) { return As<TDateTimePicker>(o)->Checked(); },
                 [](TObject* o, bool v) { As<TDateTimePicker>(o)->SetChecked(v); }),
             Enum(
                 "DateFormat", {"dfShort", "dfLong"},
                 [](TObject* o) { return As<TDateTimePicker>(o)->DateFormat(); },
                 [](TObject* o, int32_t v) {
                   As<TDateTimePicker>(o)->SetDateFormat(static_cast<TDTDateFormat>(v));
                 }),
             Enum(
                 "Kind", {"dtkDate", "dtkTime"}, [](TObject* o) { return As<TDateTimePicker>(o)->Kind(); },
                 [](TObject* o, int32_t v) {
                   As<TDateTimePicker>(o)->SetKind(static_cast<TDateTimeKind>(v));
                 })}));
}

void RegisterOleContainer() {
  Register<TOleContainer>(
      "TOleContainer", WinControlClass(),
      Mixed({"Align", nullptr, "Anchors", nullptr, "Color", "DragCursor", "DragMode", "Enabled",
             "ParentColor", "ParentShowHint", "ShowHint", "TabOrder", "TabStop", "Visible"},
            {Boolean(
                 "AllowInPlace", [](TObject* o) { return As<TOleContainer>(o)->AllowInPlace(); },
                 [](TObject* o, bool v) { As<TOleContainer>(o)->SetAllowInPlace(v); }),
             Boolean(
                 "AutoVerbMenu", [](TObject* o) { return As<TOleContainer>(o)->AutoVerbMenu(); },
                 [](TObject* o, bool v) { As<TOleContainer>(o)->SetAutoVerbMenu(v); })}));
}

}  // namespace

void RegisterPlatformPublishedClasses() {
  static const bool done = [] {
    RegisterLabel();
    RegisterButton();
    RegisterEdit();
    RegisterMemo();
    RegisterCheckBox();
    RegisterListBox();
    RegisterImage();
    RegisterShape();
    RegisterStringGrid();
    RegisterDateTimePicker();
    RegisterOleContainer();
    return true;
  }();
  (void)done;
}
