// Every hook, factory and service that a test registers is one the started program has too: the
// tests' sources are read for the registering calls they make, each must be listed below with the
// way the program gets it, and the program's start-up must really leave what the list says.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "analysis/predfiles.h"
#include "app/startup.h"
#include "app/tests/startedprogram.h"
#include "docwindow/mainservices.h"
#include "docwindow/ui/transferservices.h"
#include "editor/printservices.h"
#include "engine/engineservices.h"
#include "engine/formeditors.h"
#include "forms/ui/fieldformats.h"
#include "forms/ui/highlightstructure.h"
#include "molecule/drawingservices.h"
#include "platform/rtl/zarnautomation.h"
#include "plugins/zarnobject.h"
#include "docwindow/ui/zarndoc.h"
#include "schema/dbcontent.h"
#include "schema/listservices.h"
#include "search/ui/queryservices.h"
#include "search/ui/sbuild.h"
#include "transfer/ui/recordclipboard.h"

namespace {

namespace fs = std::filesystem;

// How the started program has what a test registers.
enum class TBy {
  // The only value TheStartUpRegistersWhatTheListSays branches on: for these entries the
  // start-up's sources are searched for the call. The other values are there for the reader and
  // have no check of their own.
  StartUp,     // a call of the program's start-up (app/startup.cpp, app/main.cpp)
  Library,     // the library that owns it, when it is first needed (Where names the caller)
  TestDouble,  // a test's own stand-in for one of the others
  Nothing,     // the program has none: Where says why
};

// One entry of the list, keyed in Registrations() by the registering function's name. By and Where
// describe the path by which the program gets the service; Present, where given, tests the result
// in the running program whatever By says.
struct TRegistration {
  TBy By;
  // For StartUp entries this is data, not prose: empty means the start-up calls the entry's own
  // name, otherwise it holds function names separated by commas, of which one found in the sources
  // is enough. For the other kinds it is free text that no test reads. It must not be null, since
  // the start-up test dereferences it.
  const char* Where;
  // For start-up entries whose effect can be seen from outside: true once the program has it.
  std::function<bool()> Present;
};

// The query form's structure windows are the data forms' highlighting control.
bool QueryFormHasStructureWindows() {
  // Without the query form there is nothing to inspect, so the entry counts as not present and the
  // test fails instead of dereferencing null.
  if (!FormSearch) return false;
  // Both windows must pass. A dynamic_cast of a null pointer yields null, so a highlight object
  // whose Window() is null fails here just like one of another class.
  for (const TQueryHighlightStructure* w : {FormSearch->StructureWindow(), FormSearch->AssignmentWindow()})
    if (!w || !dynamic_cast<THighlightStructure*>(w->Window())) return false;
  return true;
}

// Adding a registering call to a test means adding its name here, or
// EveryServiceATestRegistersIsOneTheProgramHas fails. Keys are unique in the map: a name entered
// twice is kept once, with no warning.
const std::map<std::string, TRegistration>& Registrations() {
  // Built on the first call and kept for the whole run. The Present functions are only stored
  // here; they run when the start-up test calls them, after the fixture's SetUp.
  static const std::map<std::string, TRegistration> list = {
      {"RegisterAddressCacheBuild", {TBy::StartUp, "", [] { return bool(BuildAddressCacheHook()); }}},
      {"SetBuildAddressCacheHook",
       {TBy::StartUp, "RegisterAddressCacheBuild", [] { return bool(BuildAddressCacheHook()); }}},
      {"RegisterContentDialog", {TBy::StartUp, "", [] { return bool(ContentDialogServices().EditContent); }}},
      {"RegisterContentDialogServices",
       {TBy::StartUp, "RegisterContentDialog, RegisterFieldMatchDialog",
        [] { return bool(ContentDialogServices().EditContent); }}},
      {"RegisterDataMoveWindow", {TBy::StartUp, "", nullptr}},
      {"RegisterDocumentTransferCommands",
       {TBy::StartUp, "", [] { return DocumentTransferServices() != nullptr; }}},
      {"RegisterDocumentTransferServices",
       {TBy::StartUp, "RegisterDocumentTransferCommands",
        [] { return DocumentTransferServices() != nullptr; }}},
      {"RegisterDrawingLayerServices",
       {TBy::StartUp, "", [] { return bool(DrawingServices().CalculateAllIndeces); }}},
      {"RegisterDrawingServices",
       {TBy::StartUp, "RegisterDrawingLayerServices",
        [] { return bool(DrawingServices().CalculateAllIndeces); }}},
      {"RegisterEngineWindows", {TBy::StartUp, "", nullptr}},
      {"RegisterEntryStreamsForPlugins", {TBy::StartUp, "", nullptr}},
      {"RegisterFieldClipboardFormats",
       {TBy::StartUp, "", [] { return FieldClipboardFormats().RealArray != 0; }}},
      {"RegisterFieldMatchDialog", {TBy::StartUp, "", nullptr}},
      {"RegisterGraphicObjectPublishedClasses", {TBy::StartUp, "", nullptr}},
      {"RegisterHighlightStructureFactory",
       {TBy::StartUp, "RegisterQueryHighlightStructures", QueryFormHasStructureWindows}},
      {"RegisterHistogramView", {TBy::StartUp, "", nullptr}},
      {"RegisterHistogramViewFactory", {TBy::StartUp, "RegisterHistogramView", nullptr}},
      {"RegisterIdenticalStructuresDialog", {TBy::StartUp, "", nullptr}},
      {"RegisterListDialogs", {TBy::StartUp, "", [] { return bool(ListDialogServices().CreateNewList); }}},
      {"RegisterListDialogServices",
       {TBy::StartUp, "RegisterListDialogs", [] { return bool(ListDialogServices().CreateNewList); }}},
      {"RegisterModuleStringTable", {TBy::StartUp, "", nullptr}},
      {"RegisterPrintFormEditors", {TBy::StartUp, "", nullptr}},
      {"RegisterPrintForms", {TBy::StartUp, "", [] { return CreatePrintFormStore() != nullptr; }}},
      {"RegisterPrintFormStore",
       {TBy::StartUp, "RegisterPrintForms", [] { return CreatePrintFormStore() != nullptr; }}},
      {"RegisterPrintPreviewServices", {TBy::StartUp, "", [] { return PrintServices() != nullptr; }}},
      {"RegisterPrintServices",
       {TBy::StartUp, "RegisterPrintPreviewServices", [] { return PrintServices() != nullptr; }}},
      {"RegisterPrintPropertyEditors", {TBy::StartUp, "", nullptr}},
      {"RegisterProgramServices", {TBy::StartUp, "", nullptr}},
      {"RegisterProgressWindow", {TBy::StartUp, "", nullptr}},
      {"RegisterRecordClipboardFormat", {TBy::StartUp, "", [] { return RecordClipboardFormat() != 0; }}},
      {"RegisterShellServices", {TBy::StartUp, "", nullptr}},
      {"RegisterStructurePluginRegistry", {TBy::StartUp, "", nullptr}},
      {"RegisterStructureRecordTarget", {TBy::StartUp, "RegisterStructureWindowRecordTarget", nullptr}},
      {"RegisterStructureWindowRecordTarget", {TBy::StartUp, "", nullptr}},
      {"RegisterToolOptionsHandler", {TBy::StartUp, "RegisterShellServices", nullptr}},
      {"RegisterViewFormEditor", {TBy::StartUp, "", [] { return bool(FormEditors().EditViewForm); }}},
      {"SetMessageBoxPresenter", {TBy::StartUp, "InstallGuiMessageBoxes", nullptr}},
      {"RegisterMainWindowServices",
       {TBy::Library, "the main window, when it is made", [] { return MainWindowServices() != nullptr; }}},
      {"SetReopenDatabaseHook", {TBy::Library, "the main window, when it is made", nullptr}},
      {"RegisterExchangeFormats", {TBy::Library, "the main window, when it is made", nullptr}},
      {"RegisterSearchDocumentFinder", {TBy::Library, "the first document window", nullptr}},
      {"RegisterCustomFormats", {TBy::Library, "the main window's plug-in scan", nullptr}},
      {"RegisterGraphicPlugins", {TBy::Library, "the main window's plug-in scan", nullptr}},
      {"RegisterPluginFieldTypes", {TBy::Library, "the main window's plug-in scan", nullptr}},
      {"RegisterSearchPlugins", {TBy::Library, "the main window's plug-in scan", nullptr}},
      {"RegisterServicePlugins", {TBy::Library, "the main window's plug-in scan", nullptr}},
      {"RegisterFormatDll", {TBy::Library, "the structure window's \"Register format...\" command", nullptr}},
      {"RegisterClipboardFormat", {TBy::Library, "each clipboard format's first use", nullptr}},
      {"RegisterMDLCTFormat", {TBy::Library, "the structure window's clipboard commands", nullptr}},
      {"RegisterFunction", {TBy::Library, "the calculated fields' evaluator", nullptr}},
      {"RegisterPublishedClass", {TBy::Library, "each published class's first use", nullptr}},
      {"RegisterPlatformPublishedClasses", {TBy::Library, "each published class's first use", nullptr}},
      {"RegisterFieldPublishedClasses", {TBy::Library, "the first data control", nullptr}},
      {"RegisterDataControlPublishedClasses", {TBy::Library, "the first data control", nullptr}},
      {"RegisterFormsPublishedClasses", {TBy::Library, "the property strings of form elements", nullptr}},
      {"RegisterStandardPropertyEditors",
       {TBy::Library, "the property inspector, RegisterPrintPropertyEditors", nullptr}},
      {"RegisterQueryDoubles", {TBy::TestDouble, "RegisterHighlightStructureFactory", nullptr}},
      {"RegisterQueryStructureWindow", {TBy::TestDouble, "RegisterHighlightStructureFactory", nullptr}},
      {"RegisterPrintDouble", {TBy::TestDouble, "RegisterPrintServices", nullptr}},
      {"RegisterOleHolder", {TBy::TestDouble, "RegisterPublishedClass", nullptr}},
      {"RegisterReferrer", {TBy::TestDouble, "RegisterPublishedClass", nullptr}},
      {"SetExecuteHook", {TBy::TestDouble, "the user's answers to the common dialogs", nullptr}},
      {"RegisterSpectrumCash",
       {TBy::Library, "the main window, when it is made", [] { return SpectrumCashRegistered(); }}},
      {"SetClipboardReadHook", {TBy::TestDouble, "another program holding the clipboard open", nullptr}},
      {"RegisterZarnObjectFactory",
       {TBy::StartUp, "RegisterAutomationObjects", [] { return !NewZarnObject().IsEmpty(); }}},
      {"RegisterZarnDocFactory",
       {TBy::StartUp, "RegisterAutomationObjects",
        [] { return dynamic_cast<IZarnDoc*>(CreateZarnDoc().get()) != nullptr; }}},
      {"RegisterAutomationObjects", {TBy::StartUp, "", [] { return !NewZarnObject().IsEmpty(); }}},
  };
  return list;
}

// Reads the bytes unchanged, without line end translation. A file that cannot be opened gives an
// empty string, which makes the searches for start-up calls fail rather than pass unnoticed.
std::string ReadText(const fs::path& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The registering calls of the tests' sources and of their support libraries, each with a file
// that makes it.
std::map<std::string, std::string> RegistrationsOfTheTests() {
  const fs::path root = ZARN_SOURCE_DIR;
  // Compared with whole path parts, so "app/tests/registrations_test.cpp" counts through its part
  // "tests", while a folder named "mytests" would not.
  const std::set<std::string> supportFolders = {"tests", "testing", "testmain", "testsupport"};
  std::map<std::string, std::string> found;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path& path = it->path();
    // The build folder and folders whose names begin with a dot are left out with everything below
    // them.
    if (it->is_directory() && (path.filename() == "build" || path.filename().string().starts_with("."))) {
      // The continue alone would skip just the folder's own entry; this call keeps the iterator
      // from descending into it.
      it.disable_recursion_pending();
      continue;
    }
    const std::string ext = path.extension().string();
    if (!it->is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    bool support = false;
    // Taken relative to the root, so that a source tree which itself lies below a folder named
    // "tests" does not turn every source into a test source.
    for (const auto& part : fs::relative(path, root))
      support = support || supportFolders.count(part.string()) > 0;
    if (!support) continue;
    // The text is scanned, not parsed, so declarations and definitions count like calls. This file
    // is scanned too, but the names in its list are followed by a quote instead of a bracket and
    // are not found.
    const std::string text = ReadText(path);
    // Every name "Register…(", "Set…Hook(" or "Set…Presenter(" that starts a word.
    for (size_t at = 0; at < text.size(); ++at) {
      // A name is taken only where a word begins: in "UnRegisterThing(" the position of "Register"
      // follows a letter and is passed over.
      if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) continue;
      const bool registers = text.compare(at, 8, "Register") == 0, sets = text.compare(at, 3, "Set") == 0;
      if (!registers && !sets) continue;
      size_t end = at;
      while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
        ++end;
      const std::string name = text.substr(at, end - at);
      // Length of the prefix, and so the index of the first character after it. The size test
      // below must come before name[stem] is read.
      const size_t stem = registers ? 8 : 3;
      // The capital after the prefix rejects ordinary words: "Registered(" has an "e" at index 8
      // and is dropped. After a rejection the scan moves on by one character, and the word start
      // test skips the rest of the word.
      if (end >= text.size() || text[end] != '(' || name.size() <= stem ||
          !std::isupper(static_cast<unsigned char>(name[stem])))
        continue;
      // Setters count only with these two endings, so "SetUp(" and "SetText(" are ignored. emplace
      // keeps the first file met for a name; directory order is unspecified, so the file named in
      // a failure may be any of those that contain it.
      if (registers || name.ends_with("Hook") || name.ends_with("Presenter"))
        found.emplace(name, fs::relative(path, root).string());
      // The loop's own increment then steps over the bracket, so in "RegisterA(RegisterB(" the
      // second name is still found.
      at = end;
    }
  }
  return found;
}

class RegistrationTest : public StartedProgramTest {
 protected:
  // Runs before each test of the fixture, so RegisterProgramServices must bear being called
  // repeatedly when several tests share one process.
  void SetUp() override {
    RegisterProgramServices();
    StartedProgramTest::SetUp();
  }
};

// Checks one direction only: every name found in the tests must be in the list. A list entry that
// no test uses any more is not reported.
TEST_F(RegistrationTest, EveryServiceATestRegistersIsOneTheProgramHas) {
  const std::map<std::string, std::string> tests = RegistrationsOfTheTests();
  // Without this bound, a root that holds no test sources would give an empty map and the loop
  // below would pass without checking anything.
  ASSERT_GT(tests.size(), 30u) << "the tests' sources were not found under " << ZARN_SOURCE_DIR;
  for (const auto& [name, file] : tests)
    EXPECT_EQ(Registrations().count(name), 1u)
        << file << " registers " << name << ": say how the started program has it, and make it have it";
}

// Two independent checks: the start-up's source text must contain the call, and the running
// program must show its effect where the entry can test it.
TEST_F(RegistrationTest, TheStartUpRegistersWhatTheListSays) {
  // Joined into one text because a call in either file satisfies an entry.
  const std::string startup = ReadText(fs::path(ZARN_SOURCE_DIR) / "app/startup.cpp") +
                              ReadText(fs::path(ZARN_SOURCE_DIR) / "app/main.cpp");
  for (const auto& [name, entry] : Registrations()) {
    if (entry.By == TBy::StartUp) {
      // Made by the start-up itself, or by the start-up call that Where names.
      const std::string caller = *entry.Where ? std::string(entry.Where) : name;
      bool called = false;
      std::istringstream callers(caller);
      // For "RegisterContentDialog, RegisterFieldMatchDialog" this yields two pieces, the second
      // with a leading space that the erase removes before the search.
      for (std::string one; std::getline(callers, one, ',');) {
        one.erase(0, one.find_first_not_of(' '));
        // The bracket ends the name: a search for "RegisterHistogramView(" is not satisfied by
        // "RegisterHistogramViewFactory(".
        called = called || startup.find(one + "(") != std::string::npos;
      }
      EXPECT_TRUE(called) << name << ": the start-up does not call " << caller;
    }
    // Outside the StartUp branch on purpose of the check's reach: Library entries with a Present
    // function, such as RegisterMainWindowServices, are tested as well. An empty function converts
    // to false and is skipped.
    if (entry.Present) {
      EXPECT_TRUE(entry.Present()) << name << " after the program's start-up";
    }
  }
}

// The start-up lists the prediction code files of the program folder and of the per-user data
// folder, which the creation dialog and the Tools menu's prediction entries show.
TEST_F(RegistrationTest, TheStartUpListsThePredictionFiles) {
  const std::string startup = ReadText(fs::path(ZARN_SOURCE_DIR) / "app/startup.cpp");
  EXPECT_NE(startup.find("ScanPredictionFiles()"), std::string::npos);
  // The count at the end means something only after a scan, so the test stops here if none was
  // made.
  ASSERT_TRUE(PredictionFilesScanned());
  size_t files = 0;
  std::set<fs::path> folders;
  for (const AnsiString& folder : PredictionFolders()) {
    std::error_code ec;
    // Two spellings of one folder, for example through a symbolic link, resolve to the same path
    // and are counted once. weakly_canonical also accepts a path that does not exist.
    if (!folders.insert(fs::weakly_canonical(folder.c_str(), ec)).second) continue;
    // A folder that cannot be opened sets ec, and the loop adds nothing for it instead of
    // throwing. Subfolders are not entered.
    for (auto it = fs::directory_iterator(folder.c_str(), ec); !ec && it != fs::directory_iterator(); ++it) {
      std::string ext = it->path().extension().string();
      // Makes "A.CDG" count like "a.cdg". The cast to unsigned char is needed because tolower is
      // undefined for negative values other than EOF.
      for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      files += it->is_regular_file() && ext == ".cdg";
    }
  }
  // Compares totals, not names: an entry listed twice fails just as a missed file does, and with
  // no such files the list must be empty.
  EXPECT_EQ(static_cast<size_t>(ExistingPredData().FFileList.Count()), files);
}

}  // namespace
