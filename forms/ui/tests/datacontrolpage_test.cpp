// A form page with one element of each kind showing a real record (an NCI structure of Debian's
// rdkit-data), grabbed to a picture to be looked at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "core/undef.h"
#include "core/virtarray.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/datacontrol.h"
#include "platform/gui/application.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

using namespace gui_test;

namespace {

// An unset variable gives a null pointer, so the picture then goes to the temp folder. The
// delimiter is added before the name, so a folder works with or without its trailing slash:
// "/tmp/shots" gives "/tmp/shots/" plus the name.
AnsiString ScreenshotName(const AnsiString& name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
}

// SetUp opens a scratch database and an empty form. The test then adds a field in memory with
// AddField, builds its value with Value and shows it in the next grid cell with Place.
class DataControlPage : public testing::Test {
 protected:
  void SetUp() override {
    db = OpenFixtureDatabase(MakeFixtureDatabase(folder.Path(), "page", 5));
    // A failed assertion ends SetUp here with form still null, and TearDown then deletes a null
    // pointer, which does nothing.
    ASSERT_TRUE(db->ReadEntry(5));
    // The fixture's own fields get IDs; the other kinds are added to the field list in memory.
    db->FDBContent->SBFromName("SMILES")->ThisID = 101;
    db->FDBContent->SBFromName("Index")->ThisID = 102;
    form = CreateForm<TForm>(Application);
    form->SetBounds(0, 0, 780, 540);
    form->SetCaption("Record");
    page = new TPanel(form);
    page->SetParent(form);
    page->SetAlign(alClient);
  }
  void TearDown() override {
    // The elements were built with a pointer to the database, so the form goes while the database
    // still exists.
    delete form;
    db.reset();
  }

  // Setting the item at index Count() appends it. The result is looked up by ID because the local
  // field ends with this call, so the ID must not be in use yet.
  TSingleBase* AddField(const char* Name, int32_t Type, int32_t ID, uint8_t ArraySize = 0) {
    TSingleBase field;
    field.FieldName = Name;
    field.FieldType = Type;
    field.ThisID = ID;
    field.ArraySize = ArraySize;
    db->FDBContent->SetItem(db->FDBContent->Count(), &field);
    return db->FDBContent->SBFromID(ID);
  }
  // The next element of a 4-column grid of 190 x 125 cells.
  TDataControl* Place(int32_t FieldID, int32_t RealStyle = 2, int32_t PictureStyle = 0) {
    TSingleForm element;
    element.FFieldID = FieldID;
    element.FRealStyle = RealStyle;
    element.FPictureStyle = PictureStyle;
    // The sixth element has placed = 5: column 1 and row 1, so X = 196 and Y = 131. The steps
    // exceed the size by 4 pixels, which leaves a gap. Sixteen elements fill four rows, ending at
    // 508 of the form's 540 pixels.
    element.X = 4 + (placed % 4) * 192;
    element.Y = 4 + (placed / 4) * 127;
    element.W = 188;
    element.H = 123;
    ++placed;
    return new TDataControl(page, db.get(), element);
  }
  // Type and array size are copied from the field, so they must be set on it first.
  std::unique_ptr<TSingleEntry> Value(TSingleBase* Field, bool IsRange = false) {
    return std::make_unique<TSingleEntry>(Field, Field->FieldType, Field->ArraySize, IsRange, false, nullptr);
  }

  ScratchFolder folder;
  std::unique_ptr<TDBManager> db;
  TForm* form = nullptr;
  TPanel* page = nullptr;
  int32_t placed = 0;
};

TEST_F(DataControlPage, OneElementOfEachKindShowsARealRecord) {
  TFullEntryContent& record = *db->FOneEntry;
  // These field IDs count from 1 but the record's contents from 0, so ID 3 shows content 2.
  for (int32_t id : {1, 2, 3}) Place(id)->SetData(record.EntryContent(static_cast<uint32_t>(id - 1)));
  Place(101, 0)->SetData(record.EntryContent(3));
  Place(102)->SetData(record.EntryContent(4));

  TSingleBase* comment = AddField("Comment", ftv::Text, 201);
  auto text = Value(comment);
  text->FText =
      std::make_unique<AnsiString>("NCI sample record 5 of Debian's rdkit-data.\r\nShown by the data form.");
  Place(201)->SetData(text.get());

  TSingleBase* purity = AddField("Purity, %", ftv::Real, 202);
  // The range flag is set on the field before the element is built, and the value gets its own
  // range flag as well. FR then holds the lower and the upper bound.
  purity->TypeFlag = tfRange;
  auto range = Value(purity, true);
  range->FR = {98.5f, 99.25f};
  Place(202, 1)->SetData(range.get());

  AddField("Tested", ftv::Boolean, 203);
  auto tested = Value(db->FDBContent->SBFromID(203));
  tested->FB = true;
  Place(203)->SetData(tested.get());

  AddField("Received", ftv::Date, 204);
  auto received = Value(db->FDBContent->SBFromID(204));
  ASSERT_TRUE(TryEncodeDate(2026, 12, 1, received->FD));
  Place(204)->SetData(received.get());

  TSingleBase* ir = AddField("IR spectrum", ftv::Real, 205, 2);
  ir->ColomnDescription[1] = "cm-1";
  ir->ColomnDescription[2] = "T";
  auto spectrum = Value(ir);
  // The lists count from 1. X runs from 460 to 4000, and Y dips from about 1 to 0.2 at point 20 (X
  // = 1600) and to 0.5 at point 42 (X = 2920).
  TFloatListar x(60), y(60);
  for (uint32_t i = 1; i <= 60; ++i) {
    x.PutData(i, 400.0f + 60.0f * static_cast<float>(i));
    y.PutData(i, 1.0f - 0.8f * std::exp(-std::pow((static_cast<float>(i) - 20.0f) / 3.0f, 2.0f)) -
                     0.5f * std::exp(-std::pow((static_cast<float>(i) - 42.0f) / 2.0f, 2.0f)));
  }
  spectrum->SetXYData({&x, &y});
  // Without rows the plot would be blank and the picture would still be written, so this is
  // checked first.
  ASSERT_GT(spectrum->FNRow, 0);
  Place(205, 2, 1)->SetData(spectrum.get());

  TSingleBase* curve = AddField("Curve", ftv::Function, 206);
  curve->ColomnDescription[1] = "X";
  curve->SimpleEquation = "SIN(X)*X";
  curve->FXFunctionStart = "0";
  curve->FXFunctionEnd = "12";
  // The value gets no points: the equation and its bounds, 0 to 12, are on the field.
  auto function = Value(curve);
  Place(206)->SetData(function.get());

  TSingleBase* twice = AddField("Twice the weight", ftv::Calculated, 207);
  twice->SimpleEquation = "@@##[2]*2";
  auto calculated = Value(twice);
  Place(207)->SetData(calculated.get());

  AddField("Document", ftv::Object, 208);
  // The remaining elements get no data and appear in their empty state.
  Place(208);
  AddField("Photo", ftv::Picture, 209);
  Place(209);
  AddField("Custom data", ftv::PluginData, 210);
  Place(210);
  TSingleBase* button = AddField("Compute", ftv::Calculated, 211);
  button->TypeFlag = tfButton;
  Place(211);

  form->Show();
  ProcessEvents();
  // The test checks that the picture was written, not what it shows.
  EXPECT_TRUE(GrabToPng(form, ScreenshotName("forms_data_controls.png")));
}

}  // namespace
