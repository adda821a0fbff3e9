// Plug-in pictures on a page: a data type's picture and a graphic plug-in's picture fitted into
// their boxes; a plug-in that raises leaves only its own item undrawn.
#include <gtest/gtest.h>

#include "core/metatext.h"
#include "platform/graphics/emfformat.h"
#include "plugins/custdata.h"
#include "plugins/custgraf.h"
#include "plugins/customgraphics.h"
#include "printing/printpage.h"
#include "printing/tests/emfrecords.h"
#include "printing/tests/printfixture.h"
#include "records/fullentrycontent.h"
#include "schema/plugintypes.h"

namespace {

// The records appended in SetUp, the data fields and the form items refer to the plug-ins through
// these two identifiers, which differ in their first number only.
const TGUID kDataType{0x5A4E1191u, 0x1190, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
const TGUID kGraphic{0x5A4E1192u, 0x1190, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr int32_t kBlob = 8001, kBadBlob = 8002, kTag = 8003, kBadTag = 8004;

// Kind 1 gives "tp_picture1.so". No separator is added, so the directory macro has to end with
// one.
AnsiString PluginPath(int Kind) {
  return AnsiString(ZARN_PRINTING_TEST_PLUGIN_DIR) + "tp_picture" + std::to_string(Kind) + ".so";
}

class PluginPageTest : public testing::Test {
 protected:
  void SetUp() override {
    TCustomDataRecord type;
    type.FDataID = kDataType;
    type.FDLLName = PluginPath(1);
    type.FDataDescription = "Picture type\r\n";
    type.FFieldName = "Picture type";
    type.FIsMetafile = true;
    CustomDataRegistry->Append(type);
    RegisterPluginFieldTypes();
    TCustomGraphicRecord graphic;
    graphic.FDataID = kGraphic;
    graphic.FDLLName = PluginPath(2);
    graphic.FFieldName = "Rectangle picture";
    graphic.FIsMetafile = true;
    CustomGraphicRegistry->Append(graphic);
    RegisterGraphicPlugins();

    // Both blob fields name the same plug-in; only their stored bytes tell the good item from the
    // raising one.
    const auto plugin = [](TSingleBase& f) { f.FDLLID = kDataType; };
    d.Field("Blob", ftv::PluginData, kBlob, 0, plugin)
        .Field("Bad blob", ftv::PluginData, kBadBlob, 0, plugin)
        .Field("Tag", ftv::ANSIString, kTag)
        .Field("Bad tag", ftv::ANSIString, kBadTag);
    d.Records(1, [&](TFullEntryContent& c, int32_t) {
      // The number is the length of the text that follows: 2 for "ok", 4 for "fail".
      d.Value(c, kBlob)->ReadCustomData(2, "ok");
      d.Value(c, kBadBlob)->ReadCustomData(4, "fail");
      d.Value(c, kTag)->FS[0] = "ok";
      d.Value(c, kBadTag)->FS[0] = "fail";
    });
  }
  // The registries outlive the fixture, so whatever SetUp put there is removed again, or a later
  // test would find these plug-ins registered.
  void TearDown() override {
    ClearPluginFieldTypes();
    CustomDataRegistry->Clear();
    FreeCustomGraphicsList();
    CustomGraphicRegistry->Clear();
  }

  TTestPrintServices services;
  TPrintDatabase d;
  // Holds the address of d.db, so d has to be declared first: it is then built before doc and
  // destroyed after it.
  TTestPrintDocument doc{&d.db};
};

TEST_F(PluginPageTest, PicturesAreFittedIntoTheirBoxesAndARaisingPluginLeavesOnlyItsItem) {
  TPrintFormDescription F;
  const auto item = [](int32_t ID, int32_t X, int32_t Y) {
    TSinglePrintForm i = Item(ID, X, Y, 200, 200);
    // Without frames, no border can add to the two rectangles counted below.
    i.FHasBorder = false;
    // The tags are plain text fields, so the form item has to name the graphic plug-in; the blobs
    // get their picture through their data type.
    if (ID == kTag || ID == kBadTag) {
      i.FPictureStyle = PrintPluginPictureStyle;
      i.FPictureID = kGraphic;
    }
    return i;
  };
  // Four boxes of 200 x 200 in a 2 x 2 grid with gaps of 20. Items 1 and 3 draw; 2 and 4 raise.
  F.SetData(1, item(kBlob, 0, 0));
  F.SetData(2, item(kBadBlob, 0, 220));
  F.SetData(3, item(kTag, 220, 0));
  F.SetData(4, item(kBadTag, 220, 220));
  const auto records = RecordList({1});
  const std::unique_ptr<TMetafile> page = RenderPrintFormMetafile(nullptr, &doc, records.get(), &F, 1, false);
  ASSERT_NE(page, nullptr);
  const TEmfRecords emf(page->Data());
  // Each working plug-in's 20 x 10 mm rectangle, fitted below its item's caption and centred down.
  ASSERT_EQ(emf.Rectangles.size(), 2u);
  for (size_t k = 0; k < 2; ++k) {
    float L, T, R, B;
    // Rectangle 0 belongs to item 1 and rectangle 1 to item 3, which holds as long as items are
    // drawn in form order.
    F.CalculatePictureRect(L, T, R, B, 0, 1, 1, k == 0 ? 1 : 3);
    const TRect box = InchRectToMetric(L, T, R, B), r = emf.Rectangles[k];
    EXPECT_NEAR(r.Left, box.Left, 2) << k;
    EXPECT_NEAR(r.Right, box.Right, 60) << k;
    // 20 x 10 is a ratio of 2 to 1, so the width less twice the height is about zero. The width
    // limits the fit, which leaves room above and below for the two strict checks that follow.
    EXPECT_NEAR(r.Right - r.Left, 2 * (r.Bottom - r.Top), 60) << k;
    EXPECT_GT(r.Top, box.Top) << k;
    EXPECT_LT(r.Bottom, box.Bottom) << k;
  }
  // The raising plug-ins' items keep their captions; everything else on the page is drawn.
  for (const char* caption : {"Blob", "Bad blob", "Tag", "Bad tag"})
    EXPECT_NE(emf.Find(caption), nullptr) << caption;
}

}  // namespace
