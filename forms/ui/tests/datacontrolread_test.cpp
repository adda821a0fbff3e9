// Reading a shown value back from the data control: an unchanged value gives the stored bytes
// again, edited texts are parsed, and values the element cannot give back stay as read.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "core/tests/scratchfolder.h"
#include "core/undef.h"
#include "core/virtarray.h"
#include "drawing/drawmolecule.h"
#include "editor/ui/structw.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/fieldcontrols.h"
#include "forms/ui/tests/probefieldtest.h"
#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/streams.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/fieldtypes.h"
#include "spectra/spectrum.h"
#include "spectra/ui/spectrumwindow.h"

using namespace gui_test;

namespace {

// The fixture database's "Index" field, retyped in memory per case, on a form of its own.
class DataControlReadTest : public TProbeFieldTest<2> {
 protected:
  // Array size and flags are reset because one test may build several elements on the same field.
  // The type is set before the element is constructed, and Entry later takes its type from the
  // same field, so call Build first.
  TDataControl* Build(int32_t Type, int32_t RealStyle = 2) {
    probe->FieldType = Type;
    probe->ArraySize = 0;
    probe->TypeFlag = 0;
    TSingleForm element;
    element.FFieldID = probe->ThisID;
    element.FRealStyle = RealStyle;
    element.X = 10;
    element.Y = 20;
    element.W = 200;
    element.H = 60;
    return new TDataControl(form, db, element);
  }
  // Uses the field's type at the moment of the call, which WrongTypeIsReportedAndChangesNothing
  // uses to make an entry that does not fit its element.
  std::unique_ptr<TSingleEntry> Entry(bool IsRange = false) {
    return std::make_unique<TSingleEntry>(probe, probe->FieldType, 0, IsRange, false, nullptr);
  }
  // Two entries are compared by what they would store, so one comparison serves all the types.
  static std::string Bytes(TSingleEntry& entry) {
    TMemoryStream stream;
    entry.SaveToStream(stream);
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
  }
  // Sets the text of the element's main control directly, without key events.
  static void Type(TDataControl& element, const AnsiString& text) {
    TControl* control = element.MainControl();
    ASSERT_NE(control, nullptr);
    control->SetText(text);
  }
};

// Name becomes part of the test's name, so it must be unique and made of letters and digits. Fill
// puts the value into an entry already created with Type and IsRange.
struct TRoundTripCase {
  const char* Name;
  int32_t Type;
  int32_t RealStyle;
  bool IsRange;
  std::function<void(TSingleEntry&)> Fill;
};

class DataControlRoundTrip : public DataControlReadTest,
                             public testing::WithParamInterface<TRoundTripCase> {};

// Showing a value and reading it back unchanged gives the value's stored bytes again.
TEST_P(DataControlRoundTrip, UnchangedValueKeepsItsBytes) {
  const TRoundTripCase& c = GetParam();
  TDataControl* element = Build(c.Type, c.RealStyle);
  auto stored = Entry(c.IsRange);
  c.Fill(*stored);
  element->SetData(stored.get());
  // A fresh entry is read into, so its bytes can match the stored ones only if GetData fills them
  // in or the value equals an empty entry.
  auto read = Entry(c.IsRange);
  EXPECT_TRUE(element->GetData(read.get()));
  EXPECT_EQ(Bytes(*read), Bytes(*stored));
  EXPECT_FALSE(element->IsModified());
}

// The real numbers have many digits, such as 1.234567, so a value taken back from a rounded text
// would change the bytes. In the number cases without a range, both halves hold the same value.
INSTANTIATE_TEST_SUITE_P(
    Types, DataControlRoundTrip,
    testing::Values(
        TRoundTripCase{"RealShownRounded", 3, 2, false,
                       [](TSingleEntry& e) { e.FR[0] = e.FR[1] = 1.234567f; }},
        TRoundTripCase{"RealRange", 3, 1, true,
                       [](TSingleEntry& e) {
                         // The bounds differ in size and digits, so swapped or rounded halves
                         // would show.
                         e.FR[0] = 0.123456f;
                         e.FR[1] = 98.7654f;
                       }},
        TRoundTripCase{"RealUndefined", 3, 2, false, [](TSingleEntry& e) { e.FR[0] = e.FR[1] = UndefReal; }},
        TRoundTripCase{"RealUnitsGeneralStyle", 4, 2, false,
                       [](TSingleEntry& e) { e.FR[0] = e.FR[1] = 3.14159274f; }},
        TRoundTripCase{"Integer", 5, 2, false, [](TSingleEntry& e) { e.FL[0] = e.FL[1] = -42; }},
        TRoundTripCase{"IntegerRange", 5, 2, true,
                       [](TSingleEntry& e) {
                         e.FL[0] = 7;
                         e.FL[1] = 1900;
                       }},
        TRoundTripCase{"ANSIString", 6, 2, false, [](TSingleEntry& e) { e.FS[0] = "benzene, dry"; }},
        TRoundTripCase{"ANSIStringRange", 6, 2, true,
                       [](TSingleEntry& e) {
                         // The lower bound contains a hyphen, so a hyphen cannot be what separates
                         // the two halves.
                         e.FS[0] = "1-2";
                         e.FS[1] = "3";
                       }},
        TRoundTripCase{
            "Text", ftText, 2, false,
            [](TSingleEntry& e) { e.SetText(std::make_unique<AnsiString>("first line\nsecond line")); }},
        TRoundTripCase{"BooleanTrue", 9, 2, false, [](TSingleEntry& e) { e.FB = true; }},
        TRoundTripCase{"Date", 14, 2, false, [](TSingleEntry& e) { e.FD = 46000; }},
        TRoundTripCase{"DateUndefined", 14, 2, false, [](TSingleEntry& e) { e.FD = UndefReal; }},
        TRoundTripCase{"DatabaseLink", 19, 2, false,
                       [](TSingleEntry& e) {
                         e.FL[0] = 2;
                         e.FS = {"Target record", "K-1"};
                       }},
        TRoundTripCase{"WWWLink", 20, 2, false,
                       [](TSingleEntry& e) {
                         e.FS = {"PubChem", "https://pubchem.ncbi.nlm.nih.gov/"};
                       }}),
    [](const testing::TestParamInfo<TRoundTripCase>& p) { return std::string(p.param.Name); });

TEST_F(DataControlReadTest, EditedTextsAreParsed) {
  TDataControl* real = Build(3);
  auto entry = Entry();
  real->SetData(entry.get());
  Type(*real, "");
  // Both halves are preset, so the undefined values below must have been written by GetData for
  // the emptied text.
  entry->FR = {1, 2};
  EXPECT_TRUE(real->GetData(entry.get()));
  EXPECT_TRUE(IsUndefReal(entry->FR[0]));
  EXPECT_TRUE(IsUndefReal(entry->FR[1]));
  Type(*real, "2.5");
  EXPECT_TRUE(real->GetData(entry.get()));
  EXPECT_FLOAT_EQ(entry->FR[0], 2.5f);
  // A text that is not a number makes GetData return false, and the earlier 2.5 is replaced by the
  // undefined value instead of being kept.
  Type(*real, "two");
  EXPECT_FALSE(real->GetData(entry.get()));
  EXPECT_TRUE(IsUndefReal(entry->FR[0]));
  // The next Build gives the shared field another type, so the element built for the old type is
  // removed first.
  delete real;

  TDataControl* text = Build(6);
  auto range = Entry(true);
  text->SetData(range.get());
  // Three dots separate the halves: this gives "1-2" and "3". A text without them, as below, goes
  // into both halves.
  Type(*text, "1-2...3");
  EXPECT_TRUE(text->GetData(range.get()));
  EXPECT_EQ(range->FS[0], "1-2");
  EXPECT_EQ(range->FS[1], "3");
  Type(*text, "no range");
  EXPECT_TRUE(text->GetData(range.get()));
  EXPECT_EQ(range->FS[0], "no range");
  EXPECT_EQ(range->FS[1], "no range");
  delete text;

  TDataControl* integer = Build(5);
  auto number = Entry();
  integer->SetData(number.get());
  // A fraction typed into an integer field is rounded, not cut off: 12.6 gives 13.
  Type(*integer, "12.6");
  EXPECT_TRUE(integer->GetData(number.get()));
  EXPECT_EQ(number->FL[0], 13);
}

TEST_F(DataControlReadTest, DateZeroStoresTheUndefinedDate) {
  TDataControl* element = Build(14);
  auto entry = Entry();
  entry->FD = 46000;
  element->SetData(entry.get());
  // Zero is the editor's way to say that there is no date. The entry held 46000 before, so the
  // undefined date below comes from reading back.
  dynamic_cast<TNDateEdit*>(element->MainControl())->SetDate(0);
  EXPECT_TRUE(element->GetData(entry.get()));
  EXPECT_TRUE(IsUndefReal(entry->FD));
}

// Values the element only displays (or cannot display) stay byte for byte as they were read.
TEST_F(DataControlReadTest, ValuesWithoutReadBackStayAsRead) {
  for (int32_t type : {21, 22, ftCalculated, ftFunction, 600}) {
    // Names the type in a failure message, since all types run through the same lines.
    SCOPED_TRACE(type);
    TDataControl* element = Build(type);
    auto entry = Entry();
    // Four arbitrary bytes with their count in FL[0] give the entry a content that would visibly
    // change. The element is never given this value, and GetData must still return true and leave
    // the entry alone.
    entry->FBlock = std::make_unique<std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3, 250});
    entry->FL[0] = 4;
    const std::string before = Bytes(*entry);
    EXPECT_TRUE(element->GetData(entry.get()));
    EXPECT_EQ(Bytes(*entry), before);
    delete element;
  }
}

// A structure shown and drawn (the window rescales its drawing) keeps its stored bytes; an edited
// one is read back.
TEST_F(DataControlReadTest, OnlyAnEditedStructureIsReadBack) {
  TSingleForm shape;
  shape.FFieldID = 1;
  shape.W = 300;
  shape.H = 200;
  auto* element = new TDataControl(form, db, shape);
  auto* structure = dynamic_cast<TStructureWindow*>(element->MainControl());
  ASSERT_NE(structure, nullptr);
  // This is the record's own entry, not a copy, so reading back below writes into the record.
  TSingleEntry* stored = db->FOneEntry->EntryContent(0);
  ASSERT_TRUE(stored->FMolecule);
  const std::string before = Bytes(*stored);
  element->SetData(stored);
  // The structure has to be painted, because the rescaling happens when the window draws it.
  form->Show();
  ProcessEvents();
  structure->SetIsModified(false);
  EXPECT_TRUE(element->GetData(stored));
  EXPECT_EQ(Bytes(*stored), before);
  structure->Clear();
  element->SetIsModified(false);  // the window's change report clears the element's flag
  EXPECT_TRUE(element->GetData(stored));
  // The element's own flag was just cleared, yet the emptied structure arrives with 0 atoms. The
  // edit in the window is therefore enough for reading back.
  EXPECT_EQ(stored->FMolecule->FAtom->NAtoms(), 0u);
  // The test emptied the structure in the loaded record, so record 1 is read again.
  db->ReadEntry(1);
}

// A plot of a number array gives its points back only after a new spectrum was put into it; the
// spectrum it only shows leaves the rows as they were read.
TEST_F(DataControlReadTest, OnlyAPlotGivenANewSpectrumIsReadBack) {
  // Build is not used here because it sets the array size to 0. Two columns and picture style 1
  // together give the plot window that the cast below expects.
  probe->FieldType = 3;
  probe->ArraySize = 2;
  probe->TypeFlag = 0;
  TSingleForm plot;
  plot.FFieldID = probe->ThisID;
  plot.FPictureStyle = 1;
  plot.W = 300;
  plot.H = 200;
  auto* element = new TDataControl(form, db, plot);
  auto* window = dynamic_cast<TGlobalSpectrumWindow*>(element->MainControl());
  ASSERT_NE(window, nullptr);
  const auto rows = [](int32_t Count) {
    // The entry is made without a field, so type 3 and array size 2 are passed directly. Points
    // count from 1 and Y is the square of X: five rows end with (5, 25).
    auto value = std::make_unique<TSingleEntry>(nullptr, 3, 2, false, false, nullptr);
    TFloatListar x(static_cast<uint32_t>(Count)), y(static_cast<uint32_t>(Count));
    for (int32_t i = 1; i <= Count; ++i) {
      x.PutData(static_cast<uint32_t>(i), static_cast<float>(i));
      y.PutData(static_cast<uint32_t>(i), static_cast<float>(i * i));
    }
    value->SetXYData({&x, &y});
    return value;
  };
  auto stored = rows(5);
  element->SetData(stored.get());
  ASSERT_EQ(window->Count(), 1);
  const std::string before = Bytes(*stored);
  EXPECT_TRUE(element->GetData(stored.get()));
  EXPECT_EQ(Bytes(*stored), before);
  // The new spectrum has 8 rows against the 5 shown, so the row count alone tells which one was
  // read back. It is created for the window's own graphic type.
  const std::unique_ptr<TSpectrum> loaded = rows(8)->CreateSpectrum(window->GraphicType());
  ASSERT_NE(loaded, nullptr);
  window->ChangeSpectrum(0, loaded.get());
  // The new spectrum is marked as a change, which the first reading above did not have.
  window->SetModified(true);
  EXPECT_TRUE(element->GetData(stored.get()));
  EXPECT_EQ(stored->FNRow, 8);
  delete element;
}

TEST_F(DataControlReadTest, WrongTypeIsReportedAndChangesNothing) {
  TDataControl* element = Build(3);
  // The entry takes its type from the field, so the field is an integer while the entry is made
  // and a real number again afterwards. The element then gets an entry of the wrong type.
  probe->FieldType = 5;
  auto entry = Entry();
  entry->FL[0] = 9;
  probe->FieldType = 3;
  AnsiString message;
  // The answer must be prepared before GetData, or the message box would wait for a user. GetData
  // returns true even though it reports the error, and the 9 stays in the entry.
  AnswerNextMessageBox(mrOk, &message);
  EXPECT_TRUE(element->GetData(entry.get()));
  EXPECT_EQ(message, StrSystemError);
  EXPECT_EQ(entry->FL[0], 9);
}

}  // namespace
