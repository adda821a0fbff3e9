/*
 * Builds one fixed table that pairs each graphic object class name with a function making an
 * object of that class.
 */
#include "printing/fieldobject.h"
#include "printing/graphicobject.h"
#include "printing/outlineobject.h"
#include "printing/pictureobject.h"
#include "printing/shapeobject.h"
#include "printing/spectrumobject.h"
#include "printing/structureobject.h"
#include "printing/textlabelobject.h"

namespace {
template <class C>
TGraphicObjectClass Entry(const char* name) {
  // The lambda captures nothing, so it can be called long after Entry returns. The explicit
  // conversion makes each factory return the base pointer, whatever C is.
  return {name, [] { return std::unique_ptr<TGraphicObject>(std::make_unique<C>()); }};
}
}  // namespace

const std::vector<TGraphicObjectClass>& GraphicObjectClasses() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for callers.
  static const std::vector<TGraphicObjectClass> classes{
      Entry<TCSGraphicObject>("TCSGraphicObject"),
      Entry<TSPGraphicObject>("TSPGraphicObject"),
      Entry<TTextLabelGraphicObject>("TTextLabelGraphicObject"),
      Entry<TPrimitiveGraphicObject>("TPrimitiveGraphicObject"),
      Entry<TZarnFieldGraphicObject>("TZarnFieldGraphicObject"),
      Entry<TPictureGraphicObject>("TPictureGraphicObject"),
      Entry<TOutlineGraphicObject>("TOutlineGraphicObject"),
  };
  return classes;
}
