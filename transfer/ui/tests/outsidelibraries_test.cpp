// The record data callback through which the outside exchange library reads a document window's
// records.

#include "transfer/ui/outsidelibraries.h"

#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "core/undef.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/navigator.h"
#include "platform/graphics/emfplayer.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/pictures.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/hostabi.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "transfer/ui/tests/importwindow.h"

namespace {

constexpr int32_t kName = 3, kMass = 4, kLigand = 5, kPhoto = 6;

class RecordDataTest : public ImportWindowTest {
 protected:
  // Three records: NCI structures 1 to 3, the names "first" to "third", a mass on the first only,
  // the ligand structure and a red photo on the second.
  void SetUp() override {
    ImportWindowTest::SetUp();
    std::vector<std::unique_ptr<TSingleBase>> defs;
    for (const auto& [name, type] :
         {std::pair{"Name", ftv::ANSIString}, std::pair{"Mass", ftv::Real},
          std::pair{"Ligand", ftv::ChemStructure}, std::pair{"Photo", ftv::Picture}}) {
      defs.push_back(std::make_unique<TSingleBase>());
      defs.back()->FieldName = name;
      defs.back()->FieldType = type;
      defs.back()->ThisID = static_cast<int32_t>(defs.size()) + 3;
    }
    TList list;
    for (auto& d : defs) list.Add(d.get());
    auto db = CreateFixtureDatabase(folder.Path(), "records", list);
    const AnsiString base = db->BaseName();
    TFullEntryContent& e = *db->FOneEntry;
    const char* names[] = {"first", "second", "third"};
    for (int32_t k = 1; k <= 3; ++k) {
      for (int32_t i = 0; i < e.Count(); ++i) e.EntryContent(i)->EntryZero(false, "");
      e.EntryContent(0)->FMolecule = FixtureStructure(k - 1);
      e.EntryContent(kName)->SetStringValue(names[k - 1]);
      e.EntryContent(kMass)->FR[0] = k == 1 ? 12.5f : UndefReal;
      if (k == 2) {
        e.EntryContent(kLigand)->FMolecule = FixtureStructure(7);
        QImage red(40, 40, QImage::Format_RGB32);
        red.fill(Qt::red);
        auto png = std::make_unique<TPngImage>();
        png->SetImage(red);
        e.EntryContent(kPhoto)->FPicture->TakeGraphic(std::move(png));
      }
      ASSERT_EQ(db->AppendEntry(true), k);
    }
    db.reset();
    child = new TMDIChild(OpenFixtureDatabase(base), 700, 500, false);
    gui_test::ProcessEvents();
  }
  static std::string BlockBytes(const TStringList& Data, int32_t Index) {
    auto block = reinterpret_cast<HGLOBAL>(ObjToInt(Data.Objects(Index)));
    if (!block) return {};
    std::string bytes(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
    GlobalUnlock(block);
    return bytes;
  }
  // The pixels of every other row and column that an EMF block paints on white.
  static int32_t PaintedPixels(const std::string& Emf) {
    TBitmap picture;
    picture.SetPixelFormat(pf32bit);
    picture.SetSize(200, 200);
    picture.Canvas()->Brush()->SetColor(clWhite);
    picture.Canvas()->FillRect(Rect(0, 0, 200, 200));
    PlayEnhMetaFile(picture.Canvas()->Handle(), Emf, Rect(0, 0, 200, 200));
    int32_t painted = 0;
    for (int32_t y = 0; y < 200; y += 2)
      for (int32_t x = 0; x < 200; x += 2) painted += picture.Canvas()->Pixels(x, y) != clWhite;
    return painted;
  }
  TStringList data;
  int32_t moves = 0;
};

TEST_F(RecordDataTest, TheCallsDeliverEachRecordAndTheLastAnswersFalse) {
  TZOVNavigator* navigator = child->DBNavigator();
  navigator->SetCurrentRecord(1);
  EXPECT_TRUE(GetRecordData(*child, {kName, kMass, 1}, data, moves));
  ASSERT_EQ(data.Count(), 3);
  EXPECT_EQ(data.Strings(0), "first");
  EXPECT_EQ(data.Strings(1), "12.500000000000");
  EXPECT_EQ(data.Strings(2).find(' '), AnsiString::npos);  // the gross formula without blanks
  EXPECT_FALSE(data.Strings(2).empty());
  EXPECT_EQ(navigator->CurrentRecord(), 2);
  EXPECT_TRUE(GetRecordData(*child, {kName, kMass}, data, moves));
  EXPECT_EQ(data.Strings(0), "second");
  EXPECT_EQ(data.Strings(1), "");  // an undefined real
  EXPECT_FALSE(GetRecordData(*child, {kName}, data, moves));
  EXPECT_EQ(data.Strings(0), "third");
  EXPECT_EQ(moves, 2);
  ClearRecordData(data);
}

// The structure as its stream form in a block of exactly its size; a structure field as a picture
// that the platform's EMF reader plays back. A picture field has no drawing of its own (pictures go
// out of the field drawing as they are, not redrawn), so it arrives as its number without a block.
TEST_F(RecordDataTest, StructuresArriveAsBlocksAndAPictureFieldWithNone) {
  child->DBNavigator()->SetCurrentRecord(2);
  GetRecordData(*child, {0, kLigand, kPhoto}, data, moves);
  ASSERT_EQ(data.Count(), 3);
  EXPECT_EQ(data.Strings(0), "0");
  EXPECT_EQ(data.Strings(1), IntToStr(kLigand));
  EXPECT_EQ(data.Strings(2), IntToStr(kPhoto));
  TMemoryStream stream;
  ASSERT_TRUE(child->Manager()->ReadEntry(2));
  child->Manager()->FOneEntry->EntryContent(0)->FMolecule->SaveToStream(stream);
  EXPECT_EQ(BlockBytes(data, 0),
            std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size())));
  const std::string ligand = BlockBytes(data, 1);
  TEmfHeader header;
  EXPECT_TRUE(ReadEmfHeader(ligand, header));
  EXPECT_GT(PaintedPixels(ligand), 0);
  EXPECT_FALSE(child->Manager()->FOneEntry->EntryContent(kPhoto)->IsEmpty());
  EXPECT_EQ(data.Objects(2), nullptr);
  ClearRecordData(data);
}

}  // namespace
