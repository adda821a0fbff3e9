/*
 * Loads damaged metafiles, GIFs, icons, JPEGs and bitmaps to check that they either decode or
 * throw EInvalidGraphic. Sound bytes come from fixtures or from encoding a small bitmap, and pass
 * through Mutated before each load. Metafiles that load are also played onto a canvas; the other
 * formats are only decoded.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/metafile.h"
#include "platform/graphics/picture_errors.h"
#include "platform/graphics/pictures.h"

namespace {

std::string ReadFixture(const char* name) {
  std::ifstream in(std::string(ZARN_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A copy with a few bytes overwritten at random and, now and then, the end cut off.
std::string Mutated(const std::string& base, std::mt19937& rng, size_t from = 0) {
  std::string m = base;
  const int n = 1 + static_cast<int>(rng() % 6);
  // Base must be longer than from, because the modulo divides by the difference.
  for (int k = 0; k < n; ++k) m[from + rng() % (m.size() - from)] = static_cast<char>(rng());
  if (rng() % 4 == 0) m.resize(from + rng() % (m.size() - from));
  return m;
}

}  // namespace

// A short seeded series of damaged files: each is refused or drawn, never read out of bounds
// (the sanitizers watch the reads).
TEST(DamagedPictures, AreRefusedOrDrawnSafely) {
  // The fixed seed repeats the same damage on each run. The loops share the generator, so changing
  // one count alters the damage in later loops.
  std::mt19937 rng(20261217);
  for (const char* name : {"shapes.wmf", "shapes_from_libreoffice.emf"}) {
    const std::string base = ReadFixture(name);
    for (int i = 0; i < 300; ++i) {
      TMetafile mf;
      try {
        mf.LoadFromBytes(Mutated(base, rng));
      } catch (const EInvalidGraphic&) {
        continue;
      }
      TBitmap b;
      b.SetSize(60, 40);
      b.Canvas()->StretchDraw(Rect(0, 0, 60, 40), &mf);
    }
  }
  const std::string gif = ReadFixture("four_colours.gif");
  const std::string ico = ReadFixture("two_sizes.ico");
  TBitmap source;
  source.SetSize(5, 5);
  TJPEGImage jpeg;
  jpeg.Assign(source);
  const std::string jpg = jpeg.SaveToBytes();
  const std::string bmp = source.SaveToBytes();
  for (int i = 0; i < 200; ++i) {
    TGIFImage g;
    TIcon c;
    TJPEGImage j;
    TBitmap b;
    for (auto [graphic, bytes] :
         {std::pair<TGraphic*, const std::string*>{&g, &gif}, {&c, &ico}, {&j, &jpg}, {&b, &bmp}}) {
      try {
        graphic->LoadFromBytes(Mutated(*bytes, rng));
      } catch (const EInvalidGraphic&) {
      }
    }
    // A packed DIB starts at the information header, so the 14-byte file header is dropped first.
    const std::string dib = Mutated(bmp.substr(14), rng);
    DecodePackedDib(dib.data(), dib.size());
  }
  SUCCEED();
}
