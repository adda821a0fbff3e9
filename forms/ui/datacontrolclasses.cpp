// The published properties of the value controls that a data control builds beside the small
// field controls: the structure, formula, plot and multiplet windows, the list label and the link
// edit, so that an element's property text applies to them.
#include "core/undef.h"
#include "editor/ui/bfwin.h"
#include "editor/ui/structw.h"
#include "forms/ui/fieldcontrols.h"
#include "forms/ui/multipletcontrols.h"
#include "forms/ui/refedit.h"
#include "forms/ui/restrictedspectrum.h"
#include "platform/gui/publishedprops.h"
#include "schema/ui/listcontrols.h"

namespace {

using namespace published;

// Ties one class name to its parent description, an instance test for C and a factory. C is used
// here only for the test, and create returns a plain TObject, so the compiler can't notice a
// factory that builds some other class. Each caller has to name the same class in both places.
template <class C>
void Register(const char* name, const TPublishedClass* parent,
              std::function<std::unique_ptr<TObject>()> create, std::vector<TPublishedProperty> properties) {
  // The factory and the property list arrive by value and are moved on, so the closures inside
  // them aren't copied again.
  RegisterPublishedClass(std::make_unique<TPublishedClass>(name, parent, InstanceOf<C>(), std::move(create),
                                                           std::move(properties)));
}

// The usual factory for Register. It fits classes whose constructor can be called with a single
// null argument; one that needs more, like TListLabel below, has to bring its own lambda.
template <class C>
std::unique_ptr<TObject> Fresh() {
  return std::make_unique<C>(nullptr);
}

// Builds a control's property list: the six common ones first, then its own in the order given. A
// list holding just FontColor comes out with seven entries, from Align to FontColor, and an empty
// list gives the six alone. Nothing here looks for duplicates, so a control's own list shouldn't
// repeat one of the six names.
std::vector<TPublishedProperty> ControlProperties(std::vector<TPublishedProperty> own) {
  std::vector<TPublishedProperty> all;
  for (const char* name : {"Align", "Color", "Font", "ParentFont", "ShowHint", "Visible"})
    all.push_back(Common(name));
  // Moving out of own is harmless to the caller, because own is this function's by-value parameter
  // and is dropped on return.
  for (TPublishedProperty& p : own) all.push_back(std::move(p));
  return all;
}

// Each entry pairs a published name with a getter and a setter that receive a bare TObject and
// reach the window through As<W>. The enum setters cast the number they get straight to the option
// type, so the names have to stand in the order of that type's values: hs_Hetero is third, which
// means the value 2.
void RegisterStructureWindow() {
  using W = TStructureWindow;
  // The two hint sizes are stored as uint16_t, and the cast keeps only the low 16 bits: 65536
  // would arrive as 0. The bounds 0 and 65535 given with them are exactly the range that survives
  // the cast, so change the type and the bounds together.
  Register<W>(
      "TStructureWindow", WinControlClass(), Fresh<W>,
      ControlProperties({
          Color(
              "ColorBack", [](TObject* o) { return As<W>(o)->ColorBack(); },
              [](TObject* o, int32_t v) { As<W>(o)->SetColorBack(v); }),
          Color(
              "ColorForeground", [](TObject* o) { return As<W>(o)->ColorForeground(); },
              [](TObject* o, int32_t v) { As<W>(o)->SetColorForeground(v); }),
          Color(
              "ColorLabels", [](TObject* o) { return As<W>(o)->ColorLabels(); },
              [](TObject* o, int32_t v) { As<W>(o)->SetColorLabels(v); }),
          Color(
              "Color_R_E", [](TObject* o) { return As<W>(o)->Color_R_E(); },
              [](TObject* o, int32_t v) { As<W>(o)->SetColor_R_E(v); }),
          Color(
              "Color_S_Z", [](TObject* o) { return As<W>(o)->Color_S_Z(); },
              [](TObject* o, int32_t v) { As<W>(o)->SetColor_S_Z(v); }),
          Color(
              "ColorUndefined", [](TObject* o) { return As<W>(o)->ColorUndefined(); },
              [](TObject* o, int32_t v) { As<W>(o)->SetColorUndefined(v); }),
          Enum(
              "ShowHydrogen", {"hs_Off", "hs_On", "hs_Hetero"},
              [](TObject* o) { return As<W>(o)->ShowHydrogen(); },
              [](TObject* o, int32_t v) { As<W>(o)->SetShowHydrogen(static_cast<TOption1Flags>(v)); }),
          Boolean(
              "ShowStereoBond", [](TObject* o) { return As<W>(o)->ShowStereoBond(); },
              [](TObject* o, bool v) { As<W>(o)->SetShowStereoBond(v); }),
          Enum(
              "StereoNotes", {"st_Symbol", "st_Color", "st_Off"},
              [](TObject* o) { return As<W>(o)->StereoNotes(); },
              [](TObject* o, int32_t v) { As<W>(o)->SetStereoNotes(static_cast<TOption3Flags>(v)); }),
          Boolean(
              "ShowNumbers", [](TObject* o) { return As<W>(o)->ShowNumbers(); },
              [](TObject* o, bool v) { As<W>(o)->SetShowNumbers(v); }),
          Enum(
              "LineSpacing", {"ls_Small", "ls_Normal", "ls_Large"},
              [](TObject* o) { return As<W>(o)->LineSpacing(); },
              [](TObject* o, int32_t v) { As<W>(o)->SetLineSpacing(static_cast<TOption5Flags>(v)); }),
          Boolean(
              "AtomShift", [](TObject* o) { return As<W>(o)->AtomShift(); },
              [](TObject* o, bool v) { As<W>(o)->SetAtomShift(v); }),
          Boolean(
              "AutoStructureScale", [](TObject* o) { return As<W>(o)->AutoStructureScale(); },
              [](TObject* o, bool v) { As<W>(o)->SetAutoStructureScale(v); }),
          Boolean(
              "AutoFontScale", [](TObject* o) { return As<W>(o)->AutoFontScale(); },
              [](TObject* o, bool v) { As<W>(o)->SetAutoFontScale(v); }),
          Boolean(
              "HighlightAtom", [](TObject* o) { return As<W>(o)->HighlightAtom(); },
              [](TObject* o, bool v) { As<W>(o)->SetHighlightAtom(v); }),
          Boolean(
              "HighlightBond", [](TObject* o) { return As<W>(o)->HighlightBond(); },
              [](TObject* o, bool v) { As<W>(o)->SetHighlightBond(v); }),
          Boolean(
              "EditEnable", [](TObject* o) { return As<W>(o)->EditEnable(); },
              [](TObject* o, bool v) { As<W>(o)->SetEditEnable(v); }),
          Boolean(
              "ShowPopupMenu", [](TObject* o) { return As<W>(o)->ShowPopupMenu(); },
              [](TObject* o, bool v) { As<W>(o)->SetShowPopupMenu(v); }),
          Integer(
              "MinSizeToShowHint", [](TObject* o) { return As<W>(o)->MinSizeToShowHint(); },
              [](TObject* o, int64_t v) { As<W>(o)->SetMinSizeToShowHint(static_cast<uint16_t>(v)); }, 0,
              65535),
          Integer(
              "SizeDataHint", [](TObject* o) { return As<W>(o)->SizeDataHint(); },
              [](TObject* o, int64_t v) { As<W>(o)->SetSizeDataHint(static_cast<uint16_t>(v)); }, 0, 65535),
      }));
}

// Registers the plot window and then the two classes based on it. The order matters, because the
// later two find their parent by its registered name.
void RegisterSpectrumWindows() {
  using W = TGlobalSpectrumWindow;
  // The two scale switches differ in kind: ShowScaleX is a yes or no, while ShowScaleY is a
  // number, passed on as int32_t with no bounds given here. The strings are what property text has
  // to match, so an odd spelling such as XScaleAscendent must stay as it is.
  Register<W>("TGlobalSpectrumWindow", WinControlClass(), Fresh<W>,
              ControlProperties({
                  Boolean(
                      "ShowScaleX", [](TObject* o) { return As<W>(o)->ShowScaleX(); },
                      [](TObject* o, bool v) { As<W>(o)->SetShowScaleX(v); }),
                  Integer(
                      "ShowScaleY", [](TObject* o) { return As<W>(o)->ShowScaleY(); },
                      [](TObject* o, int64_t v) { As<W>(o)->SetShowScaleY(static_cast<int32_t>(v)); }),
                  Color(
                      "ScaleBackColor", [](TObject* o) { return As<W>(o)->ScaleBackColor(); },
                      [](TObject* o, int32_t v) { As<W>(o)->SetScaleBackColor(v); }),
                  Color(
                      "ScaleForeColor", [](TObject* o) { return As<W>(o)->ScaleForeColor(); },
                      [](TObject* o, int32_t v) { As<W>(o)->SetScaleForeColor(v); }),
                  Boolean(
                      "IsHorzZoom", [](TObject* o) { return As<W>(o)->IsHorzZoom(); },
                      [](TObject* o, bool v) { As<W>(o)->SetIsHorzZoom(v); }),
                  Boolean(
                      "IsVertZoom", [](TObject* o) { return As<W>(o)->IsVertZoom(); },
                      [](TObject* o, bool v) { As<W>(o)->SetIsVertZoom(v); }),
                  Enum(
                      "MultiDrawType", {"sdPerspective", "sdOverlapped", "sdColumn"},
                      [](TObject* o) { return As<W>(o)->MultiDrawType(); },
                      [](TObject* o, int32_t v) { As<W>(o)->SetMultiDrawType(static_cast<TMultiDraw>(v)); }),
                  Boolean(
                      "ClipY", [](TObject* o) { return As<W>(o)->ClipY(); },
                      [](TObject* o, bool v) { As<W>(o)->SetClipY(v); }),
                  Boolean(
                      "XScaleAscendent", [](TObject* o) { return As<W>(o)->XScaleAscendent(); },
                      [](TObject* o, bool v) { As<W>(o)->SetXScaleAscendent(v); }),
                  Boolean(
                      "DrawGrid", [](TObject* o) { return As<W>(o)->DrawGrid(); },
                      [](TObject* o, bool v) { As<W>(o)->SetDrawGrid(v); }),
                  String(
                      "ScaleXName", [](TObject* o) { return As<W>(o)->ScaleXName(); },
                      [](TObject* o, const AnsiString& v) { As<W>(o)->SetScaleXName(v); }),
                  String(
                      "ScaleYName", [](TObject* o) { return As<W>(o)->ScaleYName(); },
                      [](TObject* o, const AnsiString& v) { As<W>(o)->SetScaleYName(v); }),
                  Integer(
                      "MinSizeToShowHint", [](TObject* o) { return As<W>(o)->MinSizeToShowHint(); },
                      [](TObject* o, int64_t v) { As<W>(o)->SetMinSizeToShowHint(static_cast<uint16_t>(v)); },
                      0, 65535),
              }));
  // Adds nothing of its own and names the plot window as parent, which already lists the common
  // and the plot properties. Wrapping the empty list in ControlProperties would enter the six
  // common names a second time.
  Register<TRestrictedGlobalSpectrumWindow>("TRestrictedGlobalSpectrumWindow",
                                            FindPublishedClass("TGlobalSpectrumWindow"),
                                            Fresh<TRestrictedGlobalSpectrumWindow>, {});
  // Hangs directly under the plot window, beside the restricted one and not below it.
  Register<TMultipletSpectrum>("TMultipletSpectrum", FindPublishedClass("TGlobalSpectrumWindow"),
                               Fresh<TMultipletSpectrum>, {});
}

}  // namespace

// May be called as often as needed: the work sits in the initializer of a static local, which C++
// runs once even if several threads arrive together. If a registration throws, the static stays
// uninitialized and the next call starts again from the first step.
void RegisterDataControlPublishedClasses() {
  static const bool done = [] {
    // Calling this here means that a caller who needs both the small field controls and the value
    // controls has to call just this one function.
    RegisterFieldPublishedClasses();
    RegisterStructureWindow();
    RegisterSpectrumWindows();
    using F = TFormulaDrawWindow;
    // The formula window has a FontColor beside the common Font and Color, so its list has seven
    // entries.
    Register<F>("TFormulaDrawWindow", WinControlClass(), Fresh<F>,
                ControlProperties({Color(
                    "FontColor", [](TObject* o) { return As<F>(o)->FontColor(); },
                    [](TObject* o, int32_t v) { As<F>(o)->SetFontColor(v); })}));
    // The link edit publishes the six common properties and no others.
    Register<TRefEdit>("TRefEdit", WinControlClass(), Fresh<TRefEdit>, ControlProperties({}));
    // The parent is looked up by name, so TLabel must already be registered when this line runs.
    // The empty list leaves the label with what its parent publishes.
    Register<TListLabel>("TListLabel", FindPublishedClass("TLabel"),
                         []() -> std::unique_ptr<TObject> {
                           // Fresh can't be used here, since this constructor takes three
                           // arguments. The last one gets the undefined marker instead of a real
                           // number, because a freshly made label stands for no value yet.
                           return std::make_unique<TListLabel>(nullptr, nullptr, UndefInteger);
                         },
                         {});
    // The result carries no information; it gives the static something to hold, so that the lambda
    // runs during its initialization.
    return true;
  }();
  (void)done;
}
