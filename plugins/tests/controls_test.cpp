// The service, search and picture-kind lists built from the registries, and their calls into test
// plug-in libraries. Structure blocks cross to the plug-in and back (AddressSanitizer watches for
// double frees and leaks).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/undef.h"
#include "platform/rtl/variant.h"
#include "plugins/custfind.h"
#include "plugins/custgraf.h"
#include "plugins/customgraphics.h"
#include "plugins/custserv.h"
#include "plugins/searchcontrol.h"
#include "plugins/servicecontrol.h"
#include "plugins/tests/testlibraries.h"
#include "plugins/zarnobject.h"

namespace {

// The registries and the lists built from them are shared by the whole process, so each test
// starts and ends with them empty. Tests then fill a registry, build its list with the matching
// Register call and work on the nodes.
class PluginControls : public testing::Test {
 protected:
  void SetUp() override { Clear(); }
  // The observer set by CountLoads holds this fixture's address, and a factory may hold a test's
  // local variable. Both must be taken out before those objects go away.
  void TearDown() override {
    Clear();
    SetLibraryLoadObserver({});
    RegisterZarnObjectFactory({});
  }
  static void Clear() {
    FreeServiceControls();
    FreeSearchControls();
    FreeCustomGraphicsList();
    CustomServiceRegistry->Clear();
    CustomSearchRegistry->Clear();
    CustomGraphicRegistry->Clear();
  }
  // Fills in what the list building tests look at; the other fields keep the record's defaults.
  // Every service gets the same menu name.
  static void AddService(const AnsiString& path, const AnsiString& data) {
    TCustomServiceRecord record;
    record.FDLLName = path;
    record.FServiceData = data;
    record.FMenuItemName = "&Extras";
    CustomServiceRegistry->Append(record);
  }
  // Counts the loads of libraries whose path holds the name.
  int* CountLoads(const std::string& name) {
    SetLibraryLoadObserver([this, name](const AnsiString& path) {
      // Matches any part of the path, so a short name also counts libraries whose longer names
      // contain it: "tp_service" would count "tp_service_calls" too.
      if (path.find(name) != AnsiString::npos) ++loads;
    });
    // The pointer lets a test see the count move as it goes on. The count starts at zero with each
    // fixture and is not reset here, so a second call in one test would go on from the old value.
    return &loads;
  }
  int loads = 0;
};

struct SplitCase {
  const char* Name;
  const char* Data;
  std::vector<AnsiString> Items;
};

// TEST_P needs a fixture that also carries a parameter. PluginControls derives from the plain Test
// class, so the parameter comes in through WithParamInterface.
class ServiceData : public PluginControls, public testing::WithParamInterface<SplitCase> {};

TEST_P(ServiceData, SplitsAtBarsIntoTrimmedNonEmptyItems) {
  TServiceControl control(nullptr, TestPluginPath("tp_service_calls"), "", GetParam().Data);
  std::vector<AnsiString> items;
  for (int32_t i = 0; i < control.Items().Count(); ++i) items.push_back(control.Items()[i]);
  EXPECT_EQ(items, GetParam().Items);
}

// The first text splits into four pieces, of which the third is blank once trimmed and is dropped,
// leaving three. A text without a bar is one item, and an empty text gives none.
INSTANTIATE_TEST_SUITE_P(
    PluginControls, ServiceData,
    testing::Values(SplitCase{"CaptionCommandsAndAnEmptyPiece", "  cap | c1 |  | c2  ", {"cap", "c1", "c2"}},
                    SplitCase{"NoBar", "  Single  ", {"Single"}},
                    SplitCase{"TrailingPiece", "Menu|Last", {"Menu", "Last"}}, SplitCase{"Empty", "", {}}),
    [](const auto& p) { return std::string(p.param.Name); });

// Four records give two controls: the copy is passed over because its file name was already taken,
// although its folder differs, and the record without a library file gives no control.
TEST_F(PluginControls, ServiceListTakesOneLibraryOfEachFileNameAndCountsIDsOn) {
  // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char folder[] = "/tmp/zarn_services_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::filesystem::path copy = std::filesystem::path(folder) / "tp_service_calls.so";
  std::filesystem::copy_file(TestPluginPath("tp_service_calls").c_str(), copy);
  AddService(TestPluginPath("tp_service_calls"), "  cap | c1 | | c2 ");
  AddService(copy.string(), "Copy|x");
  AddService(TestPluginPath("no_such_library"), "Missing|x");
  AddService(TestPluginPath("tp_service_single"), "Single");
  RegisterServicePlugins();

  ASSERT_NE(ServiceControls, nullptr);
  TServiceControl* first = ServiceControls;
  TServiceControl* second = first->NextMethod();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->NextMethod(), nullptr);
  // Of two libraries with the same file name, the one registered first is kept.
  EXPECT_EQ(first->DLLName(), TestPluginPath("tp_service_calls"));
  EXPECT_EQ(first->MenuItemName(), "&Extras");
  EXPECT_EQ(first->Items().Count(), 3);
  EXPECT_EQ(second->DLLName(), TestPluginPath("tp_service_single"));
  // The two records passed over lie between these controls, yet the IDs are neighbours: a record
  // that gives no control uses up no ID.
  EXPECT_EQ(second->ID(), first->ID() + 1);
  EXPECT_EQ(FindServiceControl(first->ID()), first);
  EXPECT_EQ(FindServiceControl(second->ID()), second);
  // 1000 lies just below the first ID ever given, and the next check lies just above the last one,
  // so both ends of the range are covered.
  EXPECT_EQ(FindServiceControl(1000), nullptr);
  EXPECT_EQ(FindServiceControl(second->ID() + 1), nullptr);

  // Lists built later go on counting.
  const int32_t last = second->ID();
  FreeServiceControls();
  RegisterServicePlugins();
  EXPECT_EQ(ServiceControls->ID(), last + 1);
  std::filesystem::remove_all(folder);
}

TEST_F(PluginControls, FirstServiceControlOfTheProcessHasID1001) {
  // Exactly 1001 when this test runs alone in its process (as CTest runs it); otherwise earlier
  // tests have moved the counter on.
  TServiceControl control(nullptr, "", "", "x");
  if (testing::UnitTest::GetInstance()->test_to_run_count() == 1) {
    EXPECT_EQ(control.ID(), 1001);
  }
  EXPECT_GE(control.ID(), 1001);
  // Passing the previous control links the new one behind it, which is how a list grows; the
  // previous control's NextMethod then gives the new one.
  TServiceControl next(&control, "", "", "y");
  EXPECT_EQ(next.ID(), control.ID() + 1);
  EXPECT_EQ(control.NextMethod(), &next);
}

TEST_F(PluginControls, DisplayServiceCallsInOrderAndFreesTheLibrary) {
  int made = 0;
  // Counts how often the object for the plug-in is made; one DisplayService call must ask for it
  // once.
  RegisterZarnObjectFactory([&made] {
    ++made;
    return Variant(1);
  });
  TServiceControl control(nullptr, TestPluginPath("tp_service_calls"), "", "cap|c1");
  int* loaded = CountLoads("tp_service_calls");
  HGLOBAL structure = nullptr;
  EXPECT_TRUE(control.DisplayService(2, structure));
  EXPECT_EQ(*loaded, 1);
  EXPECT_EQ(made, 1);
  // The library was freed after the call: the next one loads it anew and finds its log empty.
  TLoadedTestPlugin plugin("tp_service_calls");
  auto calls = plugin.Export<const char* (*)()>("TestServiceCalls");
  EXPECT_STREQ(calls(), "");
  structure = nullptr;
  // The plugin object now holds the library loaded, so the log outlives DisplayService's own
  // freeing of it and can be read afterwards.
  ASSERT_TRUE(control.DisplayService(2, structure));
  // Both setters must come before InvokeService. "2 none" is the command number and the missing
  // structure block.
  EXPECT_STREQ(calls(), "SetApplication,SetZarn,InvokeService 2 none,");
}

TEST_F(PluginControls, EntryOfAServiceWithoutCommandsRunsCommand1) {
  AddService(TestPluginPath("tp_service_single"), "  Single  ");
  RegisterServicePlugins();
  ASSERT_NE(ServiceControls, nullptr);
  ASSERT_EQ(ServiceControls->Items().Count(), 1);
  // The main window's click on the entry of a control that has only item 0.
  TServiceControl* control = FindServiceControl(ServiceControls->ID());
  // Loaded before the call so that the library, and the log in it, stay in memory once
  // DisplayService has let go of its own use.
  TLoadedTestPlugin plugin("tp_service_single");
  HGLOBAL structure = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 16);
  ASSERT_TRUE(control->DisplayService(1, structure));
  EXPECT_STREQ(plugin.Export<const char* (*)()>("TestServiceCalls")(),
               "SetApplication,SetZarn,InvokeService 1 block,");
  // The plug-in's cleared handle reaches the caller's variable, so nothing is left to free here.
  EXPECT_EQ(structure, nullptr);
}

TEST_F(PluginControls, StructureBlockIsFreedOnceWhoeverFreesIt) {
  TServiceControl control(nullptr, TestPluginPath("tp_service_calls"), "", "cap|c1|c2");
  // Command 1: the plug-in frees the block and clears the handle, so the caller frees nothing.
  HGLOBAL structure = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 16);
  ASSERT_TRUE(control.DisplayService(1, structure));
  EXPECT_EQ(structure, nullptr);
  // The handle is null by now, so this frees nothing. Had the block been freed with the handle
  // left in place, this line would free it a second time.
  GlobalFree(structure);
  // Command 2: the plug-in leaves it; the caller frees it, as the main window does.
  structure = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 16);
  ASSERT_TRUE(control.DisplayService(2, structure));
  EXPECT_NE(structure, nullptr);
  GlobalFree(structure);
}

// A missing file and the library tp_raising both have to end in a plain false; an exception
// leaving DisplayService would fail the test.
TEST_F(PluginControls, ServiceLibraryThatDoesNotLoadGivesFalse) {
  TServiceControl control(nullptr, TestPluginPath("no_such_library"), "", "cap");
  HGLOBAL structure = nullptr;
  EXPECT_FALSE(control.DisplayService(1, structure));
  TServiceControl raising(nullptr, TestPluginPath("tp_raising"), "", "cap");
  EXPECT_FALSE(raising.DisplayService(1, structure));
}

TEST_F(PluginControls, SearchControlKeepsItsLibraryFromFirstUse) {
  TCustomSearchRecord record;
  record.FDLLName = TestPluginPath("tp_search");
  // Only the first line of this text becomes the field name of the control.
  record.FFieldName = "Sample search\r\nmore";
  record.FFieldType = 6;
  record.FFieldGUID = TGUID{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  CustomSearchRegistry->Append(record);
  RegisterSearchPlugins();
  ASSERT_NE(SearchControls, nullptr);
  TSearchControl* control = SearchControls;
  EXPECT_EQ(control->FieldName(), "Sample search");
  EXPECT_EQ(control->FieldType(), 6);
  EXPECT_TRUE(control->GUID() == record.FFieldGUID);

  int* loaded = CountLoads("tp_search");
  // Building the list loads no library for the control. This has to be checked before
  // SetQueryDialog, the first call that needs one.
  EXPECT_EQ(control->DLLHandle(), nullptr);
  // Starts true on purpose: the control must clear it before calling the plug-in, and the true
  // found afterwards is the plug-in's own answer.
  bool open = true;
  EXPECT_TRUE(control->SetQueryDialog("q", 1, open));  // true: OpenRequest came in false
  EXPECT_TRUE(open);
  EXPECT_NE(control->DLLHandle(), nullptr);
  float likeness = 0;
  EXPECT_TRUE(control->SearchDatabase("query", nullptr, 5, likeness));
  EXPECT_EQ(likeness, 5.0f);
  // A false from the plug-in is passed on as it is, with the library loaded and the export found.
  EXPECT_FALSE(control->SearchDatabase("x", nullptr, 1, likeness));
  // One SetQueryDialog and two SearchDatabase calls share a single load, unlike a service control,
  // which loads its library for each call.
  EXPECT_EQ(*loaded, 1);
}

TEST_F(PluginControls, SearchWithoutLibraryOrExportGivesFalse) {
  TSearchControl missing(nullptr, TestPluginPath("no_such_library"));
  // The flag must come back false even when no plug-in was reached, or the caller would take its
  // old value for a request to open.
  bool open = true;
  EXPECT_FALSE(missing.SetQueryDialog(nullptr, 0, open));
  EXPECT_FALSE(open);
  float likeness = 0;
  EXPECT_FALSE(missing.SearchDatabase(nullptr, nullptr, 0, likeness));
  // This library loads but gives no search functions, so the failure comes one step later than
  // with a missing file.
  TSearchControl noExport(nullptr, TestPluginPath("tp_service"));
  open = true;
  EXPECT_FALSE(noExport.SetQueryDialog(nullptr, 0, open));
  EXPECT_FALSE(open);
  EXPECT_FALSE(noExport.SearchDatabase(nullptr, nullptr, 0, likeness));
}

// The two IDs differ only in their first field, so a comparison that left it out would mix up the
// kinds.
constexpr TGUID kKindA{0xA, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr TGUID kKindB{0xB, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};

void AddGraphic(const TGUID& id, const AnsiString& path, const AnsiString& bitmap = "") {
  TCustomGraphicRecord record;
  record.FDataID = id;
  record.FDLLName = path;
  // As with searches, the name of the kind is the first line of this text, here "Kind".
  record.FDataDescription = "Kind\r\nsecond line";
  record.FFieldType = 3;
  record.FArraySize = 2;
  record.FBitmapStream = bitmap;
  record.FIsMetafile = true;
  CustomGraphicRegistry->Append(record);
}

TEST_F(PluginControls, PictureKindsAreFoundByGUIDAndPosition) {
  AddGraphic(kKindA, TestPluginPath("tp_data"), "not a bitmap");
  // A kind stays in the list even if its library cannot be loaded, so it still takes position 2.
  // The service list drops such records.
  AddGraphic(kKindB, TestPluginPath("no_such_library"));
  RegisterGraphicPlugins();
  TCustomGraphics* a = FindCustomGraphics(kKindA);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->FieldName(), "Kind");
  EXPECT_EQ(a->FieldType(), 3);
  EXPECT_TRUE(a->IsMetafile());
  EXPECT_EQ(a->ABitmap(), nullptr);  // an icon that does not load
  // Positions count from 1. An unknown GUID gives UndefInteger, and the positions 0 and 3, just
  // outside the two kinds, give the all-zero GUID.
  EXPECT_EQ(CustomGraphicIndex(kKindB), 2);
  EXPECT_EQ(CustomGraphicIndex(TGUID{}), UndefInteger);
  EXPECT_TRUE(CustomGraphicID(1) == kKindA);
  EXPECT_TRUE(CustomGraphicID(2) == kKindB);
  EXPECT_TRUE(CustomGraphicID(0) == TGUID{});
  EXPECT_TRUE(CustomGraphicID(3) == TGUID{});
  EXPECT_EQ(CustomGraphicDLLName(kKindA), TestPluginPath("tp_data"));
  EXPECT_EQ(CustomGraphicDLLName(TGUID{}), "");
}

TEST_F(PluginControls, CustomMetafileComesFromTheLibraryOrNotAtAll) {
  AddGraphic(kKindA, TestPluginPath("tp_data"));
  AddGraphic(kKindB, TestPluginPath("no_such_library"));
  RegisterGraphicPlugins();
  int32_t width = 100, height = 50, resolution = 2540;
  // The picture belongs to the caller, who has to delete it.
  HENHMETAFILE picture = GetCustomMetafile(kKindA, 1, "x", nullptr, width, height, resolution);
  EXPECT_NE(picture, nullptr);
  DeleteEnhMetaFile(picture);
  // Three ways to get no picture: the library gives none for this data, the library does not load,
  // and no kind has this GUID.
  EXPECT_EQ(GetCustomMetafile(kKindA, 4, "junk", nullptr, width, height, resolution), nullptr);
  EXPECT_EQ(GetCustomMetafile(kKindB, 1, "x", nullptr, width, height, resolution), nullptr);
  EXPECT_EQ(GetCustomMetafile(TGUID{}, 1, "x", nullptr, width, height, resolution), nullptr);
}

TEST_F(PluginControls, KeptLibrariesAreTakenAndReleasedByCount) {
  AddGraphic(kKindA, TestPluginPath("tp_data"));
  AddGraphic(kKindB, TestPluginPath("no_such_library"));
  RegisterGraphicPlugins();
  TCustomGraphics* a = FindCustomGraphics(kKindA);
  // Set after the list is built, so only loads made from here on are counted.
  int* loaded = CountLoads("tp_data");
  LoadCustomGraphicLibrary(kKindA);
  EXPECT_NE(a->Handle(), nullptr);
  EXPECT_EQ(a->LoadCount(), 1);
  // A second request for the same kind neither loads the library again nor raises LoadCount, so
  // one release is enough to bring it back to zero.
  LoadCustomGraphicLibrary(kKindA);  // the only node of the kind keeps one already
  EXPECT_EQ(*loaded, 1);
  EXPECT_EQ(a->LoadCount(), 1);
  LoadCustomGraphicLibrary(kKindB);  // a library that does not load keeps none
  EXPECT_EQ(FindCustomGraphics(kKindB)->Handle(), nullptr);
  EXPECT_EQ(FindCustomGraphics(kKindB)->LoadCount(), 0);
  FreeCustomGraphicLibraries();
  EXPECT_EQ(a->Handle(), nullptr);
  EXPECT_EQ(a->LoadCount(), 0);
  LoadCustomGraphicLibrary(kKindA);
  // The observer's count runs on through the release: 2 means that the handle was really given up
  // and the library loaded anew.
  EXPECT_EQ(*loaded, 2);
  EXPECT_EQ(a->LoadCount(), 1);
}

}  // namespace
