/*
 * Checks the editor's bitmap resources from three sides: against a hand-written list of names and
 * sizes, against a fresh drawing of each table entry, and by running the generator twice and
 * comparing its output files. Further tests look at properties the controls and users depend on,
 * such as the transparent corner, glyphs that differ from each other and lights that differ in
 * brightness. The last group feeds faulty recipes to PaintRecipe and looks for the offending text
 * in the error.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <set>
#include <string>
#include <vector>

#include "editor/glyphtable.h"
#include "editor/tools/picturerecipe.h"
#include "editor/tools/picturetable.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/bitmapresources.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"

namespace {

struct TNamedSize {
  std::string Name;
  int Width, Height;
};

// Every picture name the editor's windows load, with its size, written out from the windows'
// needs rather than taken from the generator's table.
std::vector<TNamedSize> ExpectedPictures() {
  // A picture added to the windows must be added here by hand; deriving the list from
  // EditorPictures would let a name missing there go unnoticed.
  std::vector<TNamedSize> list;
  for (const int16_t command : GlyphTable) list.push_back({GlyphResourceName(command), 20, 20});
  for (int command = 801; command <= 835; command++) list.push_back({"M" + std::to_string(command), 20, 20});
  for (const char* name :
       {"SHOW", "HIDE", "HETERO", "SMALL", "NORMAL", "LARGE", "COLOR", "SYMBOL", "NONE", "CH_YES", "CH_NO",
        "IS_YES", "IS_NO", "EXACT", "IGNORE", "REPLACE", "UNIQUE", "ASDOUBLE"})
    list.push_back({name, 64, 14});
  // Each colour contributes four pictures, a lit and a dark one in each of two sizes. The names
  // must match the resources letter for letter, "MANGENTA" included.
  for (const char* colour : {"RED", "BLUE", "GREEN", "YELLOW", "MANGENTA", "GRAY", "CYAN", "WHITE"}) {
    const std::string c = colour;
    list.push_back({c + "_LITE", 15, 15});
    list.push_back({"DARK_" + c + "_LITE", 15, 15});
    list.push_back({c, 17, 17});
    // The dark partner of the large "WHITE" light is named "BLACK", while the small one follows
    // the general pattern as "DARK_WHITE_LITE".
    list.push_back({c == "WHITE" ? "BLACK" : "DARK_" + c, 17, 17});
  }
  return list;
}

class EditorPictureNames : public testing::TestWithParam<TNamedSize> {};

// Each name is looked up as written and in lower case, and both must give the same pixels. The
// lookups are ASSERTs because the image comparisons mean nothing once a lookup has failed.
TEST_P(EditorPictureNames, ResolveWithTheirSizeInAnyLetterCase) {
  const TNamedSize& expected = GetParam();
  QImage upper, lower;
  ASSERT_TRUE(FindBitmapResource(expected.Name, upper)) << expected.Name;
  EXPECT_EQ(upper.width(), expected.Width);
  EXPECT_EQ(upper.height(), expected.Height);
  ASSERT_TRUE(FindBitmapResource(AnsiLowerCase(expected.Name), lower));
  EXPECT_EQ(lower, upper);
  // Loads the same name through TBitmap as well, so that this second way to a resource is covered
  // too.
  TBitmap bitmap;
  bitmap.LoadFromResourceName(expected.Name);
  EXPECT_EQ(bitmap.Width(), expected.Width);
}

// The picture name becomes the suffix of the test name. GoogleTest accepts only letters, digits
// and underscores there and needs each suffix to be unique, so a duplicate in the list is an
// error.
INSTANTIATE_TEST_SUITE_P(All, EditorPictureNames, testing::ValuesIn(ExpectedPictures()),
                         [](const testing::TestParamInfo<TNamedSize>& p) { return p.param.Name; });

// A command listed twice would make the set smaller than the table, and a 0 would reveal an entry
// left unfilled. The fixed positions pin the order: 801 comes first at index 0 and 695 sits at
// 127. Command 808 has a speed-bar bitmap but no glyph, hence -1.
TEST(EditorPictures, GlyphTableHoldsEachCommandOnceInImageListOrder) {
  const std::set<int16_t> distinct(GlyphTable.begin(), GlyphTable.end());
  EXPECT_EQ(distinct.size(), GlyphTable.size());
  EXPECT_EQ(distinct.count(0), 0u) << "the table is shorter than 128 commands";
  EXPECT_EQ(GlyphIndex(801), 0);
  EXPECT_EQ(GlyphIndex(614), 29);
  EXPECT_EQ(GlyphIndex(695), 127);
  EXPECT_EQ(GlyphIndex(808), -1);
  EXPECT_EQ(GlyphResourceName(614), "GLYPH614");
}

// Every picture is what its table entry draws; the chemistry ones come from a structure drawn by
// the molecule drawing.
TEST(EditorPictures, RedrawnFromTheirEntriesMatchTheResources) {
  int structures = 0;
  for (const TPictureEntry& e : EditorPictures()) {
    // QImage's comparison takes the pixel format into account, so the resource is first brought to
    // 32 bits like the drawn picture.
    const QImage resource = LoadBitmapResource(e.Name).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(DrawPicture(e), resource) << e.Name;
    if (e.Recipe.find("mol ") != std::string::npos) structures++;
    if (e.Kind == TPictureKind::Option) {
      EXPECT_NE(e.Recipe.find("mol "), std::string::npos) << e.Name;
    }
  }
  // These commands must have a glyph drawn from a structure. Because found starts as false, a
  // glyph absent from the table fails in the same way as one drawn without a "mol " step.
  for (const int command : {601, 602, 603, 632, 633, 634, 635, 636, 637, 640, 693}) {
    const AnsiString name = GlyphResourceName(command);
    bool found = false;
    for (const TPictureEntry& e : EditorPictures())
      if (e.Name == name) found = e.Recipe.find("mol ") != std::string::npos;
    EXPECT_TRUE(found) << name << " is not drawn from a structure";
  }
  // The 18 option names and the 11 commands above account for only 29 pictures, so this bound also
  // requires structures in many others.
  EXPECT_GT(structures, 60);
}

// Glyphs, speed-bar bitmaps and lights are drawn transparently through the colour of their
// bottom-left pixel, which therefore must be the background.
TEST(EditorPictures, TransparentPicturesKeepTheirBackgroundInTheCorner) {
  for (const TPictureEntry& e : EditorPictures()) {
    if (e.Kind == TPictureKind::Option) continue;
    const QImage image = DrawPicture(e);
    // Row height - 1 is the bottom one. The mask drops the opaque alpha byte, leaving red 80,
    // green 80 and blue 00 in hexadecimal, which is clOlive in Qt's byte order.
    EXPECT_EQ(image.pixel(0, image.height() - 1) & 0xFFFFFF, 0x808000u) << e.Name;
  }
}

// Draws each glyph once and then compares each pair once; 128 glyphs make 128 * 127 / 2 = 8128
// comparisons.
TEST(EditorPictures, NoTwoGlyphsLookAlike) {
  std::vector<std::pair<AnsiString, QImage>> glyphs;
  for (const TPictureEntry& e : EditorPictures())
    if (e.Kind == TPictureKind::Glyph) glyphs.emplace_back(e.Name, DrawPicture(e));
  for (size_t i = 0; i < glyphs.size(); i++)
    for (size_t j = i + 1; j < glyphs.size(); j++)
      EXPECT_NE(glyphs[i].second, glyphs[j].second) << glyphs[i].first << " and " << glyphs[j].first;
}

TEST(EditorPictures, TheLitLightIsBrighterThanTheDarkOne) {
  // Pixel (7, 7) is the exact centre of a 15 x 15 light and lies one pixel off the centre of a 17
  // x 17 one. The value is the HSV brightness from 0 to 255, so a margin of 60 is a clearly
  // visible difference.
  auto centre = [](const char* name) { return QColor(LoadBitmapResource(name).pixel(7, 7)).value(); };
  EXPECT_GT(centre("RED_LITE"), centre("DARK_RED_LITE") + 60);
  EXPECT_GT(centre("WHITE"), centre("BLACK") + 60);
}

// An unreadable file gives an empty array, the same as an empty file, so callers must check for
// emptiness before they compare.
QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(EditorPictures, TwoRunsOfTheGeneratorGiveIdenticalBytes) {
  QTemporaryDir first, second;
  ASSERT_TRUE(first.isValid() && second.isValid());
  // Each run gets its own new directory, so nothing left by the first run can influence the
  // second. Any result but 0, including a program that could not be started, ends the test.
  for (const QTemporaryDir* dir : {&first, &second})
    ASSERT_EQ(QProcess::execute(ZARN_MAKE_EDITOR_PICTURES, {dir->path() + "/out"}), 0);
  // Sorting by name makes the two lists comparable, whatever order the file system returns.
  const QStringList names = QDir(first.path() + "/out").entryList(QDir::Files, QDir::Name);
  ASSERT_EQ(names, QDir(second.path() + "/out").entryList(QDir::Files, QDir::Name));
  EXPECT_EQ(names.size(), static_cast<qsizetype>(EditorPictures().size() + 1))
      << "the pictures and their list";
  for (const QString& name : names) {
    const QByteArray a = FileBytes(first.path() + "/out/" + name);
    // Without this check, two files that both failed to open would count as equal.
    EXPECT_FALSE(a.isEmpty()) << name.toStdString();
    EXPECT_EQ(a, FileBytes(second.path() + "/out/" + name)) << name.toStdString();
  }
}

struct TBadRecipe {
  const char* Case;
  const char* Recipe;
  const char* Named;  // part of the error message
};

class BadRecipes : public testing::TestWithParam<TBadRecipe> {};

// PaintRecipe has to throw EConvertError. Returning normally reaches FAIL, and an exception of
// another type leaves the try block and is reported by GoogleTest as a failure.
TEST_P(BadRecipes, AreRefusedNamingTheStep) {
  TBitmap bitmap;
  bitmap.SetSize(20, 20);
  try {
    PaintRecipe(bitmap, GetParam().Recipe);
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_NE(e.Message().find(GetParam().Named), std::string::npos) << e.Message();
  }
}

// Each recipe has one fault, and the third text must appear in the message. In "BondOutOfRange"
// the structure CC has a single bond, so bond 2 does not exist; in "UnknownStep" the leading fill
// is valid and the second step is the one refused.
INSTANTIATE_TEST_SUITE_P(
    All, BadRecipes,
    testing::Values(TBadRecipe{"UnknownStep", "fill white; blob 1 2", "blob 1 2"},
                    TBadRecipe{"UnknownColour", "line 1 1 5 5 mauve", "mauve"},
                    TBadRecipe{"TooFewArguments", "rect 1 1 5", "too few"},
                    TBadRecipe{"NotANumber", "line 1 x 5 5 red", "'x'"},
                    TBadRecipe{"BadSmiles", "mol C(C 0 0 20 20", "C(C"},
                    TBadRecipe{"BondOutOfRange", "mol CC 0 0 20 20 bond=2:up", "bond=2:up"},
                    TBadRecipe{"UnknownPart", "@nothing", "@nothing"},
                    TBadRecipe{"UnknownOption", "mol CC 0 0 20 20 shiny", "shiny"}),
    [](const testing::TestParamInfo<TBadRecipe>& p) { return std::string(p.param.Case); });

}  // namespace
