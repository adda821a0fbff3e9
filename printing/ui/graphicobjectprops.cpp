/*
 * Builds the tables through which the graphic print objects can be read and changed by property
 * name. Small helpers wrap the platform's property builders, and one registration function uses
 * them for the base class first and then for the seven classes derived from its table. Each
 * accessor receives a plain TObject, casts it to the class of its table and calls that class's
 * getter or setter. The tables hold no object state of their own, so a change goes straight to the
 * object passed in.
 */
#include "printing/ui/graphicobjectprops.h"

#include "platform/gui/publishedprops.h"
#include "printing/fieldobject.h"
#include "printing/outlineobject.h"
#include "printing/pictureobject.h"
#include "printing/shapeobject.h"
#include "printing/spectrumobject.h"
#include "printing/structureobject.h"
#include "printing/textlabelobject.h"

using namespace published;

namespace {

// The cast shared by the accessors of the base table and by FontProperty. It relies on the object
// being a graphic object, which the InstanceOf test given to each table stands for.
TGraphicObject* G(TObject* o) {
  return As<TGraphicObject>(o);
}

// Name and Tag read the constant 0 and cannot be changed.
TPublishedProperty ReadOnlyZero(const char* name) {
  // Integer supplies the name, type and getter. The empty setter passed here only satisfies its
  // signature, since Set is replaced just below.
  TPublishedProperty p = Integer(
      name, [](TObject* o) { return G(o)->Dummy(); }, [](TObject*, int64_t) {});
  // Returns false so that the caller learns the value was refused; the empty setter alone would
  // drop the value without a word.
  p.Set = [](TObject*, const TTextValue&) { return false; };
  // A constant need not be saved, so the property reports itself as not stored.
  p.Stored = [](TObject*) { return false; };
  return p;
}

// Adapts float accessors to the double that Float works with. Reading widens the value exactly;
// writing rounds it to the nearest float, so 0.1 comes back as about 0.10000000149. The accessors
// are captured by copy because the property outlives this call.
TPublishedProperty Single(const char* name, std::function<float(TObject*)> get,
                          std::function<void(TObject*, float)> set) {
  TPublishedProperty p = Float(
      name, [get](TObject* o) { return static_cast<double>(get(o)); },
      [set](TObject* o, double v) { set(o, static_cast<float>(v)); });
  // Replaces the type name set by Float, so that an editor can be chosen for Single numbers apart
  // from other floats.
  p.TypeName = "Single";
  return p;
}

// Renames the type of a finished property and leaves its accessors alone. The property is taken by
// value, so the change is made on a copy and handed back.
TPublishedProperty Typed(TPublishedProperty p, const char* typeName) {
  p.TypeName = typeName;
  return p;
}

// Registers one concrete class C: its name, its parent table, the test for instances and a
// factory. C needs a default constructor, because the factory makes objects without arguments. The
// parent must already be registered, since its table is passed as a pointer. The property list is
// taken by value and moved into the new table.
template <class C>
void Register(const char* name, const TPublishedClass* parent, std::vector<TPublishedProperty> properties) {
  RegisterPublishedClass(std::make_unique<TPublishedClass>(
      name, parent, InstanceOf<C>(), [] { return std::make_unique<C>(); }, std::move(properties)));
}

// Font has no setter: the getter hands out the object's own font, which is then edited in place.
// The base table leaves it out although the getter goes through the base class; the structure,
// text label and field tables each add it.
TPublishedProperty FontProperty() {
  return Object("Font", FontClass(), [](TObject* o) { return G(o)->Font(); });
}

}  // namespace

void RegisterGraphicObjectPublishedClasses() {
  // The initialiser of a local static runs once, on the first call, so later calls register
  // nothing twice. The language also makes concurrent first calls wait for it.
  static const bool done = [] {
    // The platform's classes come first, because the tables below refer to its font, strings,
    // brush, pen and picture classes.
    RegisterPlatformPublishedClasses();
    // The base class is registered by hand instead of through Register, because its factory
    // returns an empty pointer: this entry describes shared properties and creates no object.
    // GraphAlign is set by casting a number to TGraphAlignment, so its names must stay in the
    // order of the enumerators.
    RegisterPublishedClass(std::make_unique<TPublishedClass>(
        "TGraphicObject", nullptr, InstanceOf<TGraphicObject>(), [] { return std::unique_ptr<TObject>(); },
        std::vector<TPublishedProperty>{
            ReadOnlyZero("Name"),
            ReadOnlyZero("Tag"),
            Enum(
                "GraphAlign", {"naAbsolute", "naRelative"}, [](TObject* o) { return G(o)->GraphAlign(); },
                [](TObject* o, int32_t v) { G(o)->SetGraphAlign(static_cast<TGraphAlignment>(v)); }),
            Boolean(
                "IsTransparent", [](TObject* o) { return G(o)->IsTransparent(); },
                [](TObject* o, bool v) { G(o)->SetIsTransparent(v); }),
            Boolean(
                "HasBorder", [](TObject* o) { return G(o)->HasBorder(); },
                [](TObject* o, bool v) { G(o)->SetHasBorder(v); }),
            Color(
                "BackgroundBrushColor", [](TObject* o) { return G(o)->BackgroundBrushColor(); },
                [](TObject* o, int32_t v) { G(o)->SetBackgroundBrushColor(v); }),
            Color(
                "BorderPenColor", [](TObject* o) { return G(o)->BorderPenColor(); },
                [](TObject* o, int32_t v) { G(o)->SetBorderPenColor(v); }),
            Single(
                "BorderPenWidth", [](TObject* o) { return G(o)->BorderPenWidth(); },
                [](TObject* o, float v) { G(o)->SetBorderPenWidth(v); }),
        }));
    // The table was moved into the registry above, so it is fetched back by name. The string must
    // match the registered one exactly, as this pointer becomes the parent of all the tables that
    // follow.
    const TPublishedClass* base = FindPublishedClass("TGraphicObject");

    // The cast for this table. The accessors capture it by copy, since they live on in the
    // registry after this function has returned; a capture by reference would dangle. The same
    // holds for the casts further down.
    auto cs = [](TObject* o) { return As<TCSGraphicObject>(o); };
    // The table for structure objects. HydrogenShow passes its number through a cast to
    // TOption1Flags, so the three names must follow that type's order. Published integers travel
    // as 64-bit values and are narrowed for the font sizes, so a size must fit in int32_t to
    // arrive unchanged. Limits such as MinFontSize and MaxFontSize are not compared with each
    // other here.
    Register<TCSGraphicObject>(
        "TCSGraphicObject", base,
        {FontProperty(),
         Single(
             "BondLineWidth", [cs](TObject* o) { return cs(o)->BondLineWidth(); },
             [cs](TObject* o, float v) { cs(o)->SetBondLineWidth(v); }),
         Single(
             "DoubleBondLineDistance", [cs](TObject* o) { return cs(o)->DoubleBondLineDistance(); },
             [cs](TObject* o, float v) { cs(o)->SetDoubleBondLineDistance(v); }),
         Single(
             "CycleDoubleBondLineDistance", [cs](TObject* o) { return cs(o)->CycleDoubleBondLineDistance(); },
             [cs](TObject* o, float v) { cs(o)->SetCycleDoubleBondLineDistance(v); }),
         Single(
             "TripleBondLineDistance", [cs](TObject* o) { return cs(o)->TripleBondLineDistance(); },
             [cs](TObject* o, float v) { cs(o)->SetTripleBondLineDistance(v); }),
         Single(
             "EitherBondAmplitude", [cs](TObject* o) { return cs(o)->EitherBondAmplitude(); },
             [cs](TObject* o, float v) { cs(o)->SetEitherBondAmplitude(v); }),
         Single(
             "UpDownBondAngle", [cs](TObject* o) { return cs(o)->UpDownBondAngle(); },
             [cs](TObject* o, float v) { cs(o)->SetUpDownBondAngle(v); }),
         Boolean(
             "AutoFontScale", [cs](TObject* o) { return cs(o)->AutoFontScale(); },
             [cs](TObject* o, bool v) { cs(o)->SetAutoFontScale(v); }),
         String(
             "CommentField", [cs](TObject* o) { return cs(o)->CommentField(); },
             [cs](TObject* o, const AnsiString& v) { cs(o)->SetCommentField(v); }),
         Enum(
             "HydrogenShow", {"hs_Off", "hs_On", "hs_Hetero"},
             [cs](TObject* o) { return cs(o)->HydrogenShow(); },
             [cs](TObject* o, int32_t v) { cs(o)->SetHydrogenShow(static_cast<TOption1Flags>(v)); }),
         Integer(
             "MinFontSize", [cs](TObject* o) { return cs(o)->MinFontSize(); },
             [cs](TObject* o, int64_t v) { cs(o)->SetMinFontSize(static_cast<int32_t>(v)); }),
         Integer(
             "MaxFontSize", [cs](TObject* o) { return cs(o)->MaxFontSize(); },
             [cs](TObject* o, int64_t v) { cs(o)->SetMaxFontSize(static_cast<int32_t>(v)); }),
         Single(
             "MinDoubleBondLineDistanceInch",
             [cs](TObject* o) { return cs(o)->MinDoubleBondLineDistanceInch(); },
             [cs](TObject* o, float v) { cs(o)->SetMinDoubleBondLineDistanceInch(v); }),
         Single(
             "MaxDoubleBondLineDistanceInch",
             [cs](TObject* o) { return cs(o)->MaxDoubleBondLineDistanceInch(); },
             [cs](TObject* o, float v) { cs(o)->SetMaxDoubleBondLineDistanceInch(v); }),
         Single(
             "MaxAverageBondlengthInch", [cs](TObject* o) { return cs(o)->MaxAverageBondlengthInch(); },
             [cs](TObject* o, float v) { cs(o)->SetMaxAverageBondlengthInch(v); })});

    auto sp = [](TObject* o) { return As<TSPGraphicObject>(o); };
    // Both ends of each range are separate properties, set one at a time. No accessor here
    // compares left with right or minimum with maximum, so an editor may pass through a reversed
    // range while changing both.
    Register<TSPGraphicObject>(
        "TSPGraphicObject", base,
        {Single(
             "LeftPPM", [sp](TObject* o) { return sp(o)->LeftPPM(); },
             [sp](TObject* o, float v) { sp(o)->SetLeftPPM(v); }),
         Single(
             "RightPPM", [sp](TObject* o) { return sp(o)->RightPPM(); },
             [sp](TObject* o, float v) { sp(o)->SetRightPPM(v); }),
         Boolean(
             "ShowScaleX", [sp](TObject* o) { return sp(o)->ShowScaleX(); },
             [sp](TObject* o, bool v) { sp(o)->SetShowScaleX(v); }),
         Boolean(
             "ShowScaleY", [sp](TObject* o) { return sp(o)->ShowScaleY(); },
             [sp](TObject* o, bool v) { sp(o)->SetShowScaleY(v); }),
         Single(
             "MinIntensityPerCent", [sp](TObject* o) { return sp(o)->MinIntensityPerCent(); },
             [sp](TObject* o, float v) { sp(o)->SetMinIntensityPerCent(v); }),
         Single(
             "MaxIntensityPerCent", [sp](TObject* o) { return sp(o)->MaxIntensityPerCent(); },
             [sp](TObject* o, float v) { sp(o)->SetMaxIntensityPerCent(v); })});

    // Text is an object property of the platform's strings class; only its type name is changed.
    // The lines are edited in the label's own list, so there is no setter, as with the font.
    Register<TTextLabelGraphicObject>(
        "TTextLabelGraphicObject", base,
        {Typed(Object("Text", StringsClass(),
                      [](TObject* o) { return As<TTextLabelGraphicObject>(o)->Text(); }),
               "TZarnStrings"),
         FontProperty()});

    auto sh = [](TObject* o) { return As<TPrimitiveGraphicObject>(o); };
    // Brush and pen are handed out as the shape's own objects and edited in place, while Shape is
    // written through its setter. Its number is cast to TShapeType, so a new shape needs its name
    // at the position of its enumerator: stRectangle is 0 and stCircle is 5.
    Register<TPrimitiveGraphicObject>(
        "TPrimitiveGraphicObject", base,
        {Object("ShapeBrush", BrushClass(), [sh](TObject* o) { return sh(o)->ShapeBrush(); }),
         Object("ShapePen", PenClass(), [sh](TObject* o) { return sh(o)->ShapePen(); }),
         Enum(
             "Shape", {"stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle"},
             [sh](TObject* o) { return sh(o)->Shape(); },
             [sh](TObject* o, int32_t v) { sh(o)->SetShape(static_cast<TShapeType>(v)); })});

    auto ol = [](TObject* o) { return As<TOutlineGraphicObject>(o); };
    // Four independent switches, one for each side; setting one calls only its own setter.
    Register<TOutlineGraphicObject>("TOutlineGraphicObject", base,
                                    {Boolean(
                                         "ShowLeft", [ol](TObject* o) { return ol(o)->ShowLeft(); },
                                         [ol](TObject* o, bool v) { ol(o)->SetShowLeft(v); }),
                                     Boolean(
                                         "ShowRight", [ol](TObject* o) { return ol(o)->ShowRight(); },
                                         [ol](TObject* o, bool v) { ol(o)->SetShowRight(v); }),
                                     Boolean(
                                         "ShowTop", [ol](TObject* o) { return ol(o)->ShowTop(); },
                                         [ol](TObject* o, bool v) { ol(o)->SetShowTop(v); }),
                                     Boolean(
                                         "ShowBottom", [ol](TObject* o) { return ol(o)->ShowBottom(); },
                                         [ol](TObject* o, bool v) { ol(o)->SetShowBottom(v); })});

    auto fd = [](TObject* o) { return As<TZarnFieldGraphicObject>(o); };
    // FieldName stays a string property underneath, and its changed type name is what lets an
    // editor offer database fields. PictureType and RealStyle are published as plain integers,
    // without names, and narrowed to int32_t when written.
    Register<TZarnFieldGraphicObject>(
        "TZarnFieldGraphicObject", base,
        {Typed(String(
                   "FieldName", [fd](TObject* o) { return fd(o)->FieldName(); },
                   [fd](TObject* o, const AnsiString& v) { fd(o)->SetFieldName(v); }),
               "TZarnDatabaseField"),
         Integer(
             "PictureType", [fd](TObject* o) { return fd(o)->PictureType(); },
             [fd](TObject* o, int64_t v) { fd(o)->SetPictureType(static_cast<int32_t>(v)); }),
         Boolean(
             "XScaleAscendent", [fd](TObject* o) { return fd(o)->XScaleAscendent(); },
             [fd](TObject* o, bool v) { fd(o)->SetXScaleAscendent(v); }),
         FontProperty(),
         Boolean(
             "PrintAsPicture", [fd](TObject* o) { return fd(o)->PrintAsPicture(); },
             [fd](TObject* o, bool v) { fd(o)->SetPrintAsPicture(v); }),
         Boolean(
             "FormulaField", [fd](TObject* o) { return fd(o)->FormulaField(); },
             [fd](TObject* o, bool v) { fd(o)->SetFormulaField(v); }),
         Integer(
             "RealStyle", [fd](TObject* o) { return fd(o)->RealStyle(); },
             [fd](TObject* o, int64_t v) { fd(o)->SetRealStyle(static_cast<int32_t>(v)); })});

    // The picture is reached through its getter alone, so it is changed inside the object and
    // never replaced by another one.
    Register<TPictureGraphicObject>("TPictureGraphicObject", base,
                                    {Object("Picture", PictureClass(), [](TObject* o) {
                                      return As<TPictureGraphicObject>(o)->Picture();
                                    })});
    // The value carries no result; it only gives the static something to be initialised with.
    return true;
  }();
  (void)done;
}
