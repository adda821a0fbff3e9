// The graphic print objects' published properties: each kind's class, the read-only Name and Tag,
// the alignment written through the inspector's path, and the type names the editors serve.
#include "printing/ui/graphicobjectprops.h"

#include <gtest/gtest.h>

#include "platform/gui/publishedprops.h"
#include "printing/fieldobject.h"
#include "printing/textlabelobject.h"

namespace {

// Creates an object of each registered kind and looks its class up from the object itself, so a
// kind that fell back to another kind's class would fail on the name.
TEST(GraphicObjectProperties, EveryKindHasItsClassAfterTheBaseProperties) {
  RegisterGraphicObjectPublishedClasses();
  for (const auto& kind : GraphicObjectClasses()) {
    auto o = kind.Create();
    const TPublishedClass* cls = PublishedClassOf(o.get());
    ASSERT_NE(cls, nullptr) << kind.ClassName;
    EXPECT_EQ(cls->Name(), kind.ClassName);
    const auto& props = cls->Properties();
    // Stops the test on a shorter list, since the property at index 7 is read below. The fixed
    // positions hold for all kinds because the base properties come first.
    ASSERT_GE(props.size(), 8u) << kind.ClassName;
    EXPECT_EQ(props[0]->Name, "Name");
    EXPECT_EQ(props[2]->Name, "GraphAlign");
    EXPECT_EQ(props[7]->Name, "BorderPenWidth");
  }
}

TEST(GraphicObjectProperties, NameAndTagCannotBeChangedAndAlignmentConvertsTheEdges) {
  RegisterGraphicObjectPublishedClasses();
  TTextLabelGraphicObject o;
  o.SetData(20, 30, 2, 3, 10, 15, 10, 12, nullptr);
  const TPublishedClass* cls = PublishedClassOf(&o);
  const TPublishedProperty* name = cls->FindProperty("Name");
  EXPECT_EQ(name->Get(&o).Integer, 0);
  // A read-only property refuses by returning false; it does not raise an exception.
  EXPECT_FALSE(name->Set(&o, TTextValue::Int(5)));
  EXPECT_EQ(cls->FindProperty("Tag")->Get(&o).Integer, 0);
  EXPECT_TRUE(cls->FindProperty("GraphAlign")->Set(&o, TTextValue::Ident("naRelative")));
  // Setting the alignment has to convert the edges as well as store the new name, so the left edge
  // must read 1 afterwards.
  EXPECT_FLOAT_EQ(o.Left(), 1.0f);
  EXPECT_EQ(cls->FindProperty("Text")->TypeName, "TZarnStrings");
}

TEST(GraphicObjectProperties, FieldNameCarriesItsEditorsTypeAndResetsTheLookup) {
  RegisterGraphicObjectPublishedClasses();
  TZarnFieldGraphicObject o;
  const TPublishedProperty* p = PublishedClassOf(&o)->FindProperty("FieldName");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->TypeName, "TZarnDatabaseField");
  EXPECT_TRUE(p->Set(&o, TTextValue::String("MW")));
  EXPECT_EQ(o.FieldName(), "MW");
  // After a new name the field number must be -1, so that no number found for an earlier name is
  // used with it.
  EXPECT_EQ(o.FieldNo(), -1);
}

}  // namespace
