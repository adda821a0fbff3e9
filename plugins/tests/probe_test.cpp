// Every test plug-in library probed once, as the scan offers a library to the eight probes; the
// registries are then read through their count and query functions only.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/msgbox.h"
#include "plugins/custdata.h"
#include "plugins/custdialog.h"
#include "plugins/custfmt.h"
#include "plugins/custgraf.h"
#include "plugins/custhelp.h"
#include "plugins/custimp.h"
#include "plugins/custserv.h"
#include "plugins/custstr.h"
#include "plugins/tests/testlibraries.h"

namespace {

// The size passed to the queries leaves out the terminating zero, which is why TBuffer has 1001
// elements for a text of up to 1000 characters.
constexpr int32_t kBufSize = 1000;
using TBuffer = std::array<char, kBufSize + 1>;

// {6F9619FF-8B86-D011-B42D-00C04FC964FF} and {0D5A7A3C-1B2E-4F60-9A8B-C1D2E3F40516}
constexpr TGUID kDataID{0x6F9619FF, 0x8B86, 0xD011, {0xB4, 0x2D, 0x00, 0xC0, 0x4F, 0xC9, 0x64, 0xFF}};
// Both identifiers repeat the constants compiled into the test plug-ins, so a change there has to
// be made here too.
constexpr TGUID kGraphicID{0x0D5A7A3C, 0x1B2E, 0x4F60, {0x9A, 0x8B, 0xC1, 0xD2, 0xE3, 0xF4, 0x05, 0x16}};

// In probing order: the first data-type library wins its GUID.
const char* const kLibraries[] = {
    "tp_data",           "tp_data_same",         "tp_graphic",         "tp_service",      "tp_service_only",
    "tp_service_dialog", "tp_dialog_false",      "tp_format_load",     "tp_format_both",  "tp_help",
    "tp_structure",      "tp_structure_badtype", "tp_structure_nodot", "tp_importexport", "tp_raising",
    "tp_noplugin"};

// Filled once per suite by SetUpTestSuite and read by HasMessage; a second suite probes again and
// overwrites it.
std::vector<TMessageBoxRequest> gMessages;

// The records hold the library's path as TestPluginPath gives it, so a bare name would match
// nothing.
AnsiString Path(const char* library) {
  return TestPluginPath(library);
}

// The 1-based index of the library's record, found through a query function that takes
// (Index, BufSize, DLLName buffer); 0 when none.
int32_t FindRecord(int32_t count, const std::function<bool(int32_t, char*)>& query, const char* library) {
  // Indices run from 1 to count inclusive, which leaves 0 free to mean "no record". A query that
  // answers false is passed over and the search goes on.
  for (int32_t i = 1; i <= count; ++i) {
    TBuffer name{};
    if (query(i, name.data()) && Path(library) == name.data()) return i;
  }
  return 0;
}

// The index helpers from here on differ just in the query they wrap. Each throws away all the
// outputs except the DLL name, which FindRecord compares.
int32_t DataIndex(const char* library) {
  return FindRecord(
      CustomDataCount(),
      [](int32_t i, char* name) {
        TGUID id;
        TBuffer d, f;
        bool a, b, c, e, g;
        return GetCustomDataInfo(i, kBufSize, id, name, d.data(), f.data(), a, b, c, e, g);
      },
      library);
}
int32_t GraphicIndex(const char* library) {
  return FindRecord(
      CustomGraphicCount(),
      [](int32_t i, char* name) {
        TGUID id;
        TBuffer d, f;
        int32_t n1, n2, n3, n4;
        // Starts as null so that the free below has a defined argument even when the query fails
        // and hands out no block.
        HGLOBAL bitmap = nullptr;
        bool a, b;
        const bool found =
            GetCustomGraphicInfo(i, kBufSize, id, name, d.data(), f.data(), n1, n2, n3, n4, bitmap, a, b);
        // A successful query hands the caller a block of its own, so it is freed for every record
        // visited, including those of other libraries. The answer is kept in found first because
        // the free has to come before the return.
        GlobalFree(bitmap);
        return found;
      },
      library);
}
int32_t ServiceIndex(const char* library) {
  return FindRecord(
      CustomServiceCount(),
      [](int32_t i, char* name) {
        TBuffer m, s;
        return GetCustomServiceInfo(i, kBufSize, name, m.data(), s.data());
      },
      library);
}
int32_t FormatIndex(const char* library) {
  return FindRecord(
      CustomFormatCount(),
      [](int32_t i, char* name) {
        TBuffer n, e;
        // Takes the six numbers of a format record in the order of the query: load/save mode,
        // field type, array size, range flag, atom flag and picture type.
        int32_t v[6];
        return GetCustomFormatInfo(i, kBufSize, name, n.data(), e.data(), v[0], v[1], v[2], v[3], v[4], v[5]);
      },
      library);
}
int32_t HelpIndex(const char* library) {
  return FindRecord(
      CustomHelpCount(),
      [](int32_t i, char* name) {
        TBuffer t, f;
        return GetCustomHelpInfo(i, kBufSize, name, t.data(), f.data());
      },
      library);
}
int32_t StructureIndex(const char* library) {
  return FindRecord(
      CustomStructureCount(),
      [](int32_t i, char* name) {
        TBuffer n, e;
        int32_t type;
        return GetCustomStructureInfo(i, kBufSize, name, n.data(), e.data(), type);
      },
      library);
}
int32_t ImportExportIndex(const char* library) {
  return FindRecord(
      CustomImportExportCount(),
      [](int32_t i, char* name) {
        TBuffer n, e;
        int32_t type;
        return GetCustomImportExportInfo(i, kBufSize, name, n.data(), e.data(), type);
      },
      library);
}
int32_t WindowIndex(const char* library) {
  return FindRecord(
      CustomWindowCount(),
      [](int32_t i, char* name) {
        // A window record has three texts besides the DLL name, so three buffers are thrown away
        // here instead of two.
        TBuffer d, f, r;
        int32_t n[4];
        bool a, b;
        return GetCustomWindowInfo(i, kBufSize, name, d.data(), f.data(), r.data(), n[0], n[1], n[2], n[3], a,
                                   b);
      },
      library);
}

// The kinds whose registries hold a record of the library.
std::string KindsOf(const char* library) {
  std::string kinds;
  // The order of this table is the order of the names in the result: a library with both kinds
  // gives "service,dialog", not "dialog,service". The expected strings of the cases depend on it.
  const std::pair<const char*, int32_t (*)(const char*)> registries[] = {
      {"data", DataIndex},           {"graphic", GraphicIndex}, {"service", ServiceIndex},
      {"format", FormatIndex},       {"help", HelpIndex},       {"structure", StructureIndex},
      {"import", ImportExportIndex}, {"dialog", WindowIndex}};
  // A comma goes in front of each name but the first, so a library without records gives an empty
  // string.
  for (const auto& [kind, index] : registries)
    if (index(library) > 0) kinds += (kinds.empty() ? "" : ",") + std::string(kind);
  return kinds;
}

// GoogleTest runs the static set-up once for each suite derived from this fixture, so the tests of
// a suite share one probing and must leave the registries as they find them. Clearing first and
// last keeps the records of one suite out of the next.
class ProbedPlugins : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ClearPluginRegistries();
    auto presenter = std::make_shared<TScriptedMessageBoxPresenter>();
    // While this object lives, message boxes raised by the probes go to the scripted presenter,
    // which records them for the tests.
    TScopedMessageBoxPresenter scope(presenter);
    int32_t size = 1000;
    // The order matters: tp_data has to come before tp_data_same, because the test of the
    // duplicate GUID expects the first to keep its record and the second to be refused.
    for (const char* library : kLibraries) {
      // The plug-in object lasts for one round of the loop, so the tests read their records after
      // it is gone; a record must not depend on it.
      TLoadedTestPlugin plugin(library);
      // The size is raised before each call, so the 16 libraries get the distinct values 1001 to
      // 1016 instead of their real file sizes.
      ProbeAllKinds(plugin.Handle(), plugin.Path(), ++size, 46000.5);
    }
    // The requests are copied because the presenter ends with this function while the tests still
    // need its messages.
    gMessages = presenter->Requests();
  }
  static void TearDownTestSuite() { ClearPluginRegistries(); }
};

// Kinds is the exact result expected from KindsOf, empty for a library that is refused or is no
// plug-in. Name becomes part of the test's name, so it has to keep to letters and digits.
struct TKindsCase {
  const char* Name;
  const char* Library;
  const char* Kinds;
};

class ProbedPluginKinds : public ProbedPlugins, public ::testing::WithParamInterface<TKindsCase> {};

TEST_P(ProbedPluginKinds, LibraryIsInExactlyTheRegistriesOfItsKinds) {
  // KindsOf asks all eight registries, so equality also proves that the library is absent from the
  // others.
  EXPECT_EQ(KindsOf(GetParam().Library), GetParam().Kinds);
}

// Three libraries have recognisable exports and still leave no record: tp_data_same because its
// GUID is taken, tp_structure_badtype because its type is no whole number, and tp_raising because
// its exports throw.
INSTANTIATE_TEST_SUITE_P(
    Libraries, ProbedPluginKinds,
    ::testing::Values(TKindsCase{"DataType", "tp_data", "data"},
                      TKindsCase{"SecondDataTypeWithTheSameGUID", "tp_data_same", ""},
                      TKindsCase{"Graphic", "tp_graphic", "graphic"},
                      TKindsCase{"Service", "tp_service", "service"},
                      TKindsCase{"OnlyInvokeService", "tp_service_only", "service"},
                      TKindsCase{"ServiceAndDialog", "tp_service_dialog", "service,dialog"},
                      TKindsCase{"DialogAnsweringFalse", "tp_dialog_false", "dialog"},
                      TKindsCase{"FormatOnlyLoading", "tp_format_load", "format"},
                      TKindsCase{"FormatLoadingAndSaving", "tp_format_both", "format"},
                      TKindsCase{"HelpWrittenInC", "tp_help", "help"},
                      TKindsCase{"StructureFormat", "tp_structure", "structure"},
                      TKindsCase{"StructureTypeNoWholeNumber", "tp_structure_badtype", ""},
                      TKindsCase{"StructurePatternWithoutDot", "tp_structure_nodot", "structure"},
                      TKindsCase{"ImportExport", "tp_importexport", "import"},
                      TKindsCase{"RecognisingExportsRaise", "tp_raising", ""},
                      TKindsCase{"NoPlugin", "tp_noplugin", ""}),
    [](const auto& test) { return std::string(test.param.Name); });

// The check is a function of its own because each kind's query has a different set of outputs. An
// ASSERT that fails inside it leaves that function alone, which is enough since the test does
// nothing after the call.
struct TRecordCase {
  const char* Name;
  std::function<void()> Check;
};

class ProbedPluginRecords : public ProbedPlugins, public ::testing::WithParamInterface<TRecordCase> {};

TEST_P(ProbedPluginRecords, QueryGivesWhatTheLibrarySaid) {
  GetParam().Check();
}

// Order and repetition of the messages play no part here; the last record case checks their total
// separately.
bool HasMessage(const TMessageBoxRequest& expected) {
  for (const TMessageBoxRequest& m : gMessages)
    if (m.Text == expected.Text && m.Caption == expected.Caption && m.DlgType == expected.DlgType &&
        m.Buttons == expected.Buttons)
      return true;
  return false;
}

const TRecordCase kRecordCases[] = {
    {"DataTypeDescriptionAndExports",
     [] {
       TGUID id{};
       TBuffer name, description, field;
       bool hasMenu, isSearch, isMetafile, isText, isWindow;
       // A library without a record gives index 0, which the query refuses, so a lost record stops
       // the check here before the outputs are read.
       ASSERT_TRUE(GetCustomDataInfo(DataIndex("tp_data"), kBufSize, id, name.data(), description.data(),
                                     field.data(), hasMenu, isSearch, isMetafile, isText, isWindow));
       EXPECT_TRUE(id == kDataID);
       EXPECT_STREQ(description.data(), "Sample data\r\nFirst verb\r\nSecond verb");
       // The field name is the first line of the description: of "Sample data\r\nFirst
       // verb\r\nSecond verb" it keeps what stands before the first line break.
       EXPECT_STREQ(field.data(), "Sample data");
       // The flags follow from the exports: the data plug-in has ExecuteVerb, SetQuery,
       // GetMetafile and GetText but no PaintWindow, so just the last flag is false.
       EXPECT_EQ((std::vector<bool>{hasMenu, isSearch, isMetafile, isText, isWindow}),
                 (std::vector<bool>{true, true, true, true, false}));
     }},
    {"SecondDataTypeWithTheSameGUIDIsReported",
     [] {
       EXPECT_EQ(CustomDataCount(), 1);
       // The message names the refused library first, then the one that keeps the GUID, and quotes
       // the field of the latter: "Sample data", not "Copy of sample data".
       const AnsiString text = "Can not use library " + Path("tp_data_same") + ": another library " +
                               Path("tp_data") + " has already supported the field Sample data.";
       EXPECT_TRUE(HasMessage({text, "Error", mtError, {mbOK}})) << text;
     }},
    {"GraphicInfoAndIconBlock",
     [] {
       TGUID id{};
       TBuffer name, description, field;
       int32_t fieldType, arraySize, atomAssigned, rangeFlag;
       HGLOBAL bitmap = nullptr;
       bool isMetafile, isWindow;
       ASSERT_TRUE(GetCustomGraphicInfo(GraphicIndex("tp_graphic"), kBufSize, id, name.data(),
                                        description.data(), field.data(), fieldType, arraySize, atomAssigned,
                                        rangeFlag, bitmap, isMetafile, isWindow));
       EXPECT_TRUE(id == kGraphicID);
       EXPECT_STREQ(field.data(), "Sample picture");
       EXPECT_STREQ(description.data(), "Sample picture\r\nDrawn by the test");
       // The values come back in the order in which GetGraphicInfo sets them, so two outputs that
       // were swapped would show.
       EXPECT_EQ((std::vector<int32_t>{fieldType, arraySize, atomAssigned, rangeFlag}),
                 (std::vector<int32_t>{5, 3, 1, 0}));
       // The plug-in exports PaintWindow but no GetMetafile, so the two flags differ.
       EXPECT_FALSE(isMetafile);
       EXPECT_TRUE(isWindow);
       ASSERT_NE(bitmap, nullptr);
       // The icon has a zero byte at its third place. Both strings are therefore built with an
       // explicit length of 7; read as plain C text they would end after "BM" and a cut block
       // would pass.
       EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(bitmap)), GlobalSize(bitmap)),
                 std::string("BM\0icon", 7));
       // The block belongs to the caller of the query, so the test unlocks and frees it.
       GlobalUnlock(bitmap);
       GlobalFree(bitmap);
     }},
    {"ServiceMenuItemNameReadOnlyInsideTheBuffer",
     [] {
       TBuffer name, menuItem, serviceData;
       ASSERT_TRUE(GetCustomServiceInfo(ServiceIndex("tp_service"), kBufSize, name.data(), menuItem.data(),
                                        serviceData.data()));
       // The plug-in fills its buffer with 'M' and claims 5000 characters, yet no more than 1000
       // may arrive. The buffer is not initialised, so this also needs the query to write the
       // terminating zero.
       EXPECT_EQ(std::string(menuItem.data()), std::string(1000, 'M'));
       EXPECT_STREQ(serviceData.data(), "Tools|First|Second");
     }},
    {"OnlyInvokeServiceHasNoMenuItemNameAndItsWholeBlock",
     [] {
       TBuffer name, menuItem, serviceData;
       ASSERT_TRUE(GetCustomServiceInfo(ServiceIndex("tp_service_only"), kBufSize, name.data(),
                                        menuItem.data(), serviceData.data()));
       // The library has no GetMenuItemName, which gives an empty text and not a failed query.
       EXPECT_STREQ(menuItem.data(), "");
       // The plug-in's block holds these 8 bytes without a zero, so the end of the text has to
       // come from the block's size.
       EXPECT_STREQ(serviceData.data(), "Only|Run");
     }},
    {"DialogAnsweringTrueGivesItsTexts",
     [] {
       TBuffer name, database, field, caption;
       // The two reserved outputs start with marks of their own, 77 and 88, which must still be
       // there afterwards: the query leaves them untouched.
       int32_t fieldType, arraySize, reserved1 = 77, reserved2 = 88;
       bool isRange, isAtomAssigned;
       ASSERT_TRUE(GetCustomWindowInfo(WindowIndex("tp_service_dialog"), kBufSize, name.data(),
                                       database.data(), field.data(), caption.data(), fieldType, arraySize,
                                       reserved1, reserved2, isRange, isAtomAssigned));
       EXPECT_STREQ(database.data(), "Sample.zov");
       EXPECT_STREQ(field.data(), "Name");
       EXPECT_STREQ(caption.data(), "Details");
       EXPECT_EQ((std::vector<int32_t>{fieldType, arraySize, reserved1, reserved2}),
                 (std::vector<int32_t>{4, 2, 77, 88}));
       EXPECT_TRUE(isRange);
       EXPECT_FALSE(isAtomAssigned);
     }},
    {"DialogAnsweringFalseHasEmptyTexts",
     [] {
       TBuffer name, database, field, caption;
       int32_t fieldType, arraySize, reserved1, reserved2;
       bool isRange, isAtomAssigned;
       ASSERT_TRUE(GetCustomWindowInfo(WindowIndex("tp_dialog_false"), kBufSize, name.data(), database.data(),
                                       field.data(), caption.data(), fieldType, arraySize, reserved1,
                                       reserved2, isRange, isAtomAssigned));
       // The plug-in writes its texts before it answers false. The record is kept all the same,
       // but the texts must be dropped and not taken over from the buffers.
       EXPECT_STREQ(database.data(), "");
       EXPECT_STREQ(field.data(), "");
       EXPECT_STREQ(caption.data(), "");
     }},
    {"FormatLoadSaveModes",
     [] {
       // The mode follows from the exports: LoadCustomFormat alone gives 0, LoadCustomFormat
       // together with SaveCustomFormat gives -1.
       for (const auto& [library, mode] : {std::pair{"tp_format_load", 0}, std::pair{"tp_format_both", -1}}) {
         TBuffer name, formatName, ext;
         int32_t loadSave, fieldType, arraySize, rangeFlag, atomAssigned, pictureType;
         ASSERT_TRUE(GetCustomFormatInfo(FormatIndex(library), kBufSize, name.data(), formatName.data(),
                                         ext.data(), loadSave, fieldType, arraySize, rangeFlag, atomAssigned,
                                         pictureType));
         EXPECT_EQ(loadSave, mode) << library;
         EXPECT_STREQ(formatName.data(), "Sample values");
         EXPECT_STREQ(ext.data(), "smv");
         EXPECT_EQ((std::vector<int32_t>{fieldType, arraySize, rangeFlag, atomAssigned, pictureType}),
                   (std::vector<int32_t>{7, 10, 1, 0, 2}));
       }
     }},
    {"HelpTitleBeforeFileName",
     [] {
       TBuffer name, title, fileName;
       ASSERT_TRUE(
           GetCustomHelpInfo(HelpIndex("tp_help"), kBufSize, name.data(), title.data(), fileName.data()));
       // Title and file name are both plain character buffers, so the compiler would accept them
       // in the wrong order; two different texts make a swap visible.
       EXPECT_STREQ(title.data(), "Sample help");
       EXPECT_STREQ(fileName.data(), "SAMPLE.hlp");
     }},
    {"StructurePatterns",
     [] {
       // The plug-in packs type, name and pattern into one block, parted by zero bytes. The type "
       // 12 " is read as 12 despite its blanks. The extension is what follows the dot, so "*.xyz"
       // gives "xyz", while "xyzfile" has no dot and is kept whole.
       struct {
         const char* Library;
         int32_t Type;
         const char* Name;
         const char* Extension;
       } const expected[] = {{"tp_structure", 12, "XYZ coordinates", "xyz"},
                             {"tp_structure_nodot", 7, "Plain", "xyzfile"}};
       for (const auto& e : expected) {
         TBuffer name, formatName, ext;
         int32_t type = 0;
         ASSERT_TRUE(GetCustomStructureInfo(StructureIndex(e.Library), kBufSize, name.data(),
                                            formatName.data(), ext.data(), type));
         EXPECT_EQ(type, e.Type);
         EXPECT_STREQ(formatName.data(), e.Name);
         EXPECT_STREQ(ext.data(), e.Extension);
       }
     }},
    {"ImportExportNameAndType",
     [] {
       TBuffer name, formatName, ext;
       // Starts at a value other than the expected 3, so an output left unset cannot pass by
       // chance.
       int32_t type = 0;
       ASSERT_TRUE(GetCustomImportExportInfo(ImportExportIndex("tp_importexport"), kBufSize, name.data(),
                                             formatName.data(), ext.data(), type));
       EXPECT_STREQ(formatName.data(), "Exchange tables");
       EXPECT_STREQ(ext.data(), "ext");
       EXPECT_EQ(type, 3);
     }},
    {"RaisingExportsAreReportedByTheirKinds",
     [] {
       // The raising library throws from GetDataDescription and from InvokeService, and each kind
       // reports it in its own wording. Neither exception may stop the probing, since tp_noplugin
       // still follows.
       EXPECT_TRUE(HasMessage({"Custom control - error data access", "", mtCustom, {mbOK}}));
       EXPECT_TRUE(HasMessage({"CustServ: Error data access", "Error", mtError, {mbOK}}));
       // The exact total also shows that the other libraries are probed silently, among them
       // tp_structure_badtype, which is refused without a message.
       EXPECT_EQ(gMessages.size(), 3u);  // with the duplicate GUID
     }},
};

INSTANTIATE_TEST_SUITE_P(Libraries, ProbedPluginRecords, ::testing::ValuesIn(kRecordCases),
                         [](const auto& test) { return std::string(test.param.Name); });

}  // namespace
