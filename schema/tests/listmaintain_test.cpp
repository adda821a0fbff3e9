// The list directory: scanning folders, finding lists by name and for imported names, creating,
// loading on demand and deleting lists.
#include "schema/listmaintain.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/undef.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/settings.h"
#include "schema/listservices.h"
#include "schema/tests/listtest.h"

namespace {

// Fixture for tests of the list directory, which keeps the lists of several folders together.
// Tests lay out files in a program, a user and a database folder, build the directory, which loads
// the first two by itself, and then have further folders scanned. The message boxes are scripted,
// so questions are answered in advance and texts checked afterwards. The settings are shared
// between tests and outlive the scratch folder.
class DirectoryTest : public ListTest {
 protected:
  // The setting holds the day of the last warning about a bad list file. A value left from an
  // earlier run today would suppress the box that a test expects.
  void SetUp() override {
    TRegIniFile settings("Software\\Norvane\\UserInfo");
    settings.DeleteKey("Warnings", "ListBad");
  }
  // The program's folder and the user's folder of a directory under test.
  AnsiString Program() const { return folder.Name("program"); }
  AnsiString User() const { return folder.Name("user"); }
  AnsiString Database() const { return folder.Name("db"); }
  // Files meant for the first load must be written before this call, since the program and user
  // folders are read during construction. The program folder is created here so that it exists
  // even in tests that put no file there.
  std::unique_ptr<TListMaintain> MakeDirectory() {
    std::filesystem::create_directories(Program());
    return std::make_unique<TListMaintain>(Program(), User());
  }
  // The names are sorted because the order of the lists depends on the order in which the file
  // system returns the files.
  static std::vector<AnsiString> Names(const TListMaintain& directory, TListSet types) {
    TStringList names;
    directory.GetListNames(names, types);
    std::vector<AnsiString> result;
    for (int32_t i = 0; i < names.Count(); ++i) result.push_back(names[i]);
    std::sort(result.begin(), result.end());
    return result;
  }
};

TEST_F(DirectoryTest, ScansEachFolderOnceAndBothProgramFolders) {
  folder.Write("program/colors.lds", "1 Red\r\n");
  folder.Write("program/length.lde", "1 1 0 m\r\n");
  folder.Write("program/notes.txt", "1 Red\r\n");
  folder.Write("user/AUTO000.lds", "1 red\r\n");
  folder.Write("db/metals.ldp", "1 0 Metals\r\n");
  auto directory = MakeDirectory();
  // Two lists from the program folder and one from the user folder; the .txt file is not taken for
  // a list.
  EXPECT_EQ(directory->GetListNumber(), 3);
  directory->ScanDirectory(Database());
  // A trailing slash does not make it a different folder, and the program folder was already read
  // on construction, so these two calls add nothing: 3 + 1 = 4.
  directory->ScanDirectory(Database() + "/");
  directory->ScanDirectory(Program());
  EXPECT_EQ(directory->GetListNumber(), 4);
  // ltAny selects lists of every type. Names come back in upper case, whatever the case of the
  // file name.
  EXPECT_EQ(Names(*directory, {ltAny}), (std::vector<AnsiString>{"AUTO000", "COLORS", "LENGTH", "METALS"}));
  EXPECT_EQ(Names(*directory, {ltSimple, ltParent}),
            (std::vector<AnsiString>{"AUTO000", "COLORS", "METALS"}));
  EXPECT_EQ(Names(*directory, {ltEnumerated}), (std::vector<AnsiString>{"LENGTH"}));
  EXPECT_EQ(directory->GetItemFromNameID("colors", 1), "Red");
  // A missing list gives an empty name, not an error.
  EXPECT_EQ(directory->GetItemFromNameID("nothing", 1), "");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(DirectoryTest, FilesThatDoNotFitTheirExtensionAreWarnedAboutOnceADay) {
  // The line has one number after the ID where a unit needs two, so the file reads as a hierarchy
  // and can't serve as a list of units.
  folder.Write("db/UNITS.lde", "1 0 Metals\r\n");
  folder.Write("db2/UNITS.lde", "1 0 Metals\r\n");
  folder.Write("db/COLORS.lds", "1 0 Red\r\n2 1 Dark red\r\n");
  folder.Write("db/EMPTY.ldp", "");
  auto directory = MakeDirectory();
  directory->ScanDirectory(Database());
  // Only the .lde file is reported and dropped. The .lds file with hierarchy content is loaded
  // under its real type, and the empty file is kept as a list of type ltAny without items, both
  // silently.
  EXPECT_EQ(Boxes(),
            std::vector<AnsiString>{"File " + Database() +
                                    "/UNITS.lde has type Hierarchy, expected type - Measure Units. It will "
                                    "not be used in future."});
  EXPECT_EQ(directory->GetListFromName("UNITS"), nullptr);
  TListMain* colors = directory->GetListFromName("COLORS");
  ASSERT_NE(colors, nullptr);
  EXPECT_EQ(colors->ListType(), ltParent);
  EXPECT_EQ(colors->GetHierarchy(2), "Red--Dark red");
  TListMain* empty = directory->GetListFromName("EMPTY");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->ListType(), ltAny);
  EXPECT_EQ(empty->NumberItems(), 0);

  // The second folder holds the same kind of bad file, but the warning has already been given
  // today, so the count of boxes stays at 1.
  directory->ScanDirectory(folder.Name("db2"));
  EXPECT_EQ(Boxes().size(), 1u);
  TRegIniFile settings("Software\\Norvane\\UserInfo");
  // The date is stored as text in the form of DateToStr, and this is what keeps the second box
  // away.
  EXPECT_EQ(settings.ReadString("Warnings", "ListBad", ""), DateToStr(Date()));
}

TEST_F(DirectoryTest, NamesPreferTheGivenFolderElseTheListLoadedLast) {
  folder.Write("program/COLORS.lds", "1 Red\r\n");
  folder.Write("db/colors.lds", "1 Rot\r\n");
  folder.Write("db2/Colors.lds", "1 Rouge\r\n");
  auto directory = MakeDirectory();
  directory->ScanDirectory(Database());
  directory->ScanDirectory(folder.Name("db2"));
  // With a folder in front, the list of that folder is chosen, ignoring case.
  EXPECT_EQ(directory->GetListFromName(Database() + "/colors")->GetIDName(1), "Rot");
  // Blanks around the name after the folder are ignored.
  EXPECT_EQ(directory->GetListFromName(Program() + "/ Colors ")->GetIDName(1), "Red");
  // No list comes from this folder, so the search falls back to the name alone and finds the list
  // loaded last.
  EXPECT_EQ(directory->GetListFromName(folder.Name("elsewhere/COLORS"))->GetIDName(1), "Rouge");
  EXPECT_EQ(directory->GetListFromName("colors")->GetIDName(1), "Rouge");
  // The extension is not cut off here, unlike in RescanDirectory, so a file name finds nothing.
  EXPECT_EQ(directory->GetListFromName("colors.lds"), nullptr);
  // Backslash paths are split too, although the platform uses slashes. The folder is unknown, so
  // the last loaded list is found.
  EXPECT_EQ(directory->GetListFromName("C:\\data\\COLORS")->GetIDName(1), "Rouge");
}

TEST_F(DirectoryTest, FindListMatchesAllNamesOrMakesAnAutoList) {
  folder.Write("program/A.lds", "1 Red\r\n");
  folder.Write("program/B.lds", "1 Blue\r\n2 Red\r\n3 Green\r\n");
  auto directory = MakeDirectory();
  TStringList names;
  names.Add("red");
  names.Add("???");
  names.Add("green");
  // A has Red but lacks Green, so B is the first list to hold all the names. Their IDs are
  // returned in the Objects of the string list: 2 for red, 3 for green.
  TListMain* found = directory->FindList(names, {ltSimple}, false);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->ListName(), "B");
  EXPECT_EQ(ObjToInt(names.Objects(0)), 2);
  EXPECT_EQ(ObjToInt(names.Objects(1)), UndefInteger);
  EXPECT_EQ(ObjToInt(names.Objects(2)), 3);

  EXPECT_EQ(directory->FindList(names, {ltEnumerated}, false), nullptr);
  TStringList empty;
  // Without names there is nothing to match or create, even with creation allowed.
  EXPECT_EQ(directory->FindList(empty, {ltSimple}, true), nullptr);

  // B is deleted so that no remaining list has Green and the next search must create one. The
  // pointer found must not be used after this.
  directory->deleteList(found);
  TListMain* made = directory->FindList(names, {ltSimple}, true);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->FileName(), Program() + "/AUTO000.lds");
  // The undefined name is left out, so green gets ID 2 and not 3. The names keep the case in which
  // they were given.
  EXPECT_EQ(ScratchFolder::Read(Program() + "/AUTO000.lds"), "          1 red\r\n          2 green\r\n");
  EXPECT_EQ(ObjToInt(names.Objects(1)), UndefInteger);
  // The Objects are set anew: green had ID 3 in the deleted list.
  EXPECT_EQ(ObjToInt(names.Objects(2)), 2);
  EXPECT_EQ(Boxes(), std::vector<AnsiString>{
                         "List has been created successfully. Please, edit units re-calculation in it."});

  // Equal names get items of their own.
  TStringList other;
  other.Add("violet");
  other.Add("violet");
  made = directory->FindList(other, {ltAny}, true);
  // AUTO000 is taken, so the next number is used.
  EXPECT_EQ(made->ListName(), "AUTO001");
  EXPECT_EQ(ScratchFolder::Read(made->FileName()), "          1 violet\r\n          2 violet\r\n");
}

TEST_F(DirectoryTest, AutoListOfUnitsIsMadeOnlyAfterYes) {
  // A file of the name that was not loaded is not overwritten either.
  folder.Write("program/AUTO000.lde", "1 0 not units\r\n");
  auto directory = MakeDirectory();
  TStringList units;
  units.Add("m");
  units.Add("ft");
  // Answers are set before the call that asks. A list of units needs consent, whereas the simple
  // list in the test above is made without a question.
  script->Answer(mrNo);
  EXPECT_EQ(directory->FindList(units, {ltEnumerated}, true), nullptr);
  // The last box is checked because the scan may already have shown a warning about AUTO000.lde.
  EXPECT_EQ(Boxes().back(), "List, which contains items \r\n\r\nm\r\nft\r\n\r\n was not found. Create it?");
  script->Answer(mrYes);
  TListMain* made = directory->FindList(units, {ltEnumerated}, true);
  ASSERT_NE(made, nullptr);
  // AUTO000.lde was not loaded as a list, yet its name counts as taken because the file exists.
  EXPECT_EQ(made->ListName(), "AUTO001");
  // The factors are unknown, so each unit gets A 1 and B 0, and conversion between them changes
  // nothing until they are edited.
  EXPECT_EQ(
      ScratchFolder::Read(Program() + "/AUTO001.lde"),
      "          1  1.00000E+0000  0.00000E+0000 m\r\n          2  1.00000E+0000  0.00000E+0000 ft\r\n");
  EXPECT_EQ(ScratchFolder::Read(Program() + "/AUTO000.lde"), "1 0 not units\r\n");
}

TEST_F(DirectoryTest, RescanLoadsAListOfANameOnDemand) {
  folder.Write("db/metals.ldp", "1 0 Metals\r\n");
  folder.Write("db/units.lds", "1 1 0 m\r\n");
  // The database folder is not read on construction, so its lists come in only through the calls
  // below, one name at a time.
  auto directory = MakeDirectory();
  // The extension of the given name is ignored: metals.old loads metals.ldp.
  TListMain* metals = directory->RescanDirectory(Database(), "metals.old");
  ASSERT_NE(metals, nullptr);
  EXPECT_EQ(metals->ListType(), ltParent);
  // A list already loaded is returned as the same object, so pointers held elsewhere stay valid.
  EXPECT_EQ(directory->RescanDirectory(Database(), "METALS"), metals);
  EXPECT_EQ(directory->RescanDirectory(Database(), "none"), nullptr);
  // The extension decides the type, not the content.
  EXPECT_EQ(directory->RescanDirectory(Database(), "units")->ListType(), ltSimple);
  // The repeated call and the failed one added nothing.
  EXPECT_EQ(directory->GetListNumber(), 2);
}

TEST_F(DirectoryTest, NewListChecksItsNameAndMakesTheFile) {
  folder.Write("program/COLORS.lds", "1 Red\r\n");
  auto directory = MakeDirectory();
  AnsiString message;
  // Without its extension and blanks the name is empty. A refused list is reported by a null
  // result and the reason in the message, not by a box.
  EXPECT_EQ(directory->MakeNewList("  .txt", ltSimple, "", message), nullptr);
  EXPECT_EQ(message, "Can not create a list with undefined name");
  EXPECT_EQ(directory->MakeNewList("colors", ltSimple, "", message), nullptr);
  EXPECT_EQ(message, "List with name colors already exists!");
  // The other units are expressed through the main one, so a list of units can't start without it;
  // blanks do not count as a name.
  EXPECT_EQ(directory->MakeNewList("Length", ltEnumerated, "  ", message), nullptr);
  EXPECT_EQ(message,
            "You have to define main unit name (ex: m. for length, kg for weight). All remaining units "
            "will be expressed through this unit.");
  // Written after the directory was built, so no list of this name is known, but the existing file
  // still stops the creation and is not overwritten.
  folder.Write("program/Taken.ldp", "not a hierarchy\r\n");
  EXPECT_EQ(directory->MakeNewList("Taken", ltParent, "", message), nullptr);
  EXPECT_EQ(message, "Can not create file: Taken.ldp");

  // Outer blanks are cut and the extension is replaced by that of the type.
  TListMain* colours = directory->MakeNewList(" Colours.txt", ltSimple, "", message);
  ASSERT_NE(colours, nullptr);
  EXPECT_EQ(colours->FileName(), Program() + "/Colours.lds");
  // The name is cut to eight characters, VeryLongName to VeryLong, so later lookups must use the
  // short form. The unit name is trimmed.
  EXPECT_EQ(directory->MakeNewList("VeryLongName", ltEnumerated, " m ", message)->FileName(),
            Program() + "/VeryLong.lde");
  EXPECT_EQ(ScratchFolder::Read(Program() + "/VeryLong.lde"),
            "          1  1.00000E+0000  0.00000E+0000 m\r\n");
  EXPECT_EQ(directory->GetListFromName("verylong")->GetIDName(1), "m");
}

TEST_F(DirectoryTest, DialogsAndEditorGoThroughTheRegisteredServices) {
  folder.Write("program/COLORS.lds", "1 Red\r\n");
  folder.Write("program/LENGTH.lde", "1 1 0 m\r\n");
  auto directory = MakeDirectory();
  std::vector<AnsiString> calls;
  TListDialogServices services;
  // The lambdas record their calls in a local vector by reference, so they must not stay
  // registered after this test.
  services.CreateNewList = [&](TListMaintain& d, TObject*, TListSet types) -> TListMain* {
    calls.push_back(types.Contains(ltEnumerated) ? "new units" : "new");
    AnsiString message;
    return d.MakeNewList("Fresh", ltSimple, "", message);
  };
  services.SelectMissingList = [&](TListMaintain& d, TObject*, const AnsiString& field, int32_t type) {
    calls.push_back("missing " + field + " " + std::to_string(type));
    return d.GetListFromName("LENGTH");
  };
  services.SelectValue = [&](TListMain& list, TObject*, int32_t& id) {
    calls.push_back("edit " + list.ListName() + (id == UndefInteger ? " undefined" : ""));
    // False means that no value was chosen.
    return false;
  };
  RegisterListDialogServices(services);

  // The requested types are passed on to the service, and the new list is then opened in the
  // editor, which explains the order of the first two calls.
  TListMain* fresh = directory->CreateNewList(nullptr, {ltEnumerated});
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->ListName(), "FRESH");
  directory->EditList(nullptr, "colors");
  // An unknown name opens no editor and leaves no entry in the calls.
  directory->EditList(nullptr, "none");
  AnsiString field = "Melting point";
  // The argument works both ways: it brings the field name in and takes out the folder and name of
  // the chosen list, without extension.
  EXPECT_TRUE(directory->ListNotFound(nullptr, field, 4));
  EXPECT_EQ(field, Program() + "/LENGTH");
  EXPECT_EQ(calls, (std::vector<AnsiString>{"new units", "edit FRESH undefined", "edit COLORS undefined",
                                            "missing Melting point 4"}));
  // Empty services replace the lambdas before their captured vector goes away. Without services
  // the calls below report failure and show nothing.
  RegisterListDialogServices({});
  EXPECT_FALSE(directory->ListNotFound(nullptr, field, 4));
  EXPECT_EQ(directory->CreateNewList(nullptr, {ltSimple}), nullptr);
}

TEST_F(DirectoryTest, ConvertDeleteSaveAndRemoteLists) {
  folder.Write("program/A.lds", "1 Red\r\n");
  folder.Write("program/B.lds", "1 Blue\r\n");
  auto directory = MakeDirectory();
  EXPECT_FALSE(directory->ConvertList("none", ltParent));
  // ltAny is no type a list can be converted to, while converting to the present type succeeds.
  EXPECT_FALSE(directory->ConvertList("A", ltAny));
  EXPECT_TRUE(directory->ConvertList("A", ltSimple));
  EXPECT_TRUE(directory->ConvertList("A", ltParent));
  EXPECT_EQ(directory->GetListFromName("A")->ListType(), ltParent);

  TListMain* b = directory->GetListFromName("B");
  b->SetName("Cyan", UndefReal, UndefReal, true);
  // Writes the changed lists at once, without waiting for them to be freed.
  directory->SaveData();
  EXPECT_EQ(ScratchFolder::Read(Program() + "/B.lds"), "          1 Blue\r\n          2 Cyan\r\n");

  TListMain* first = directory->ListFirst();
  // The follower and the file name are fetched before the deletion, because first is gone
  // afterwards.
  TListMain* second = first->FNextList;
  // A changed list is normally written when freed. Deleting must not do that, or the file would
  // come back.
  first->SetName("Unsaved", UndefReal, UndefReal, true);
  const AnsiString firstFile = first->FileName();
  directory->deleteList(first);
  EXPECT_FALSE(std::filesystem::exists(firstFile));
  EXPECT_EQ(directory->ListFirst(), second);
  EXPECT_EQ(directory->GetListNumber(), 1);

  // The list is built from the text, whose first line gives the type, and takes its name from the
  // path, so it is found and counted like the others: 1 + 1 = 2.
  TListMain* remote = directory->AddRemoteList("S\r\n1 Remote", Program() + "/R.lds");
  EXPECT_EQ(directory->GetListFromName("R"), remote);
  EXPECT_EQ(directory->GetListNumber(), 2);
}

TEST_F(DirectoryTest, NewListsGoToTheUserFolderWhenTheProgramFolderIsNotWritable) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  auto directory = MakeDirectory();
  // Write permission is removed only after construction, since the folder is created there.
  // Reading stays possible.
  std::filesystem::permissions(Program(),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  AnsiString message;
  TListMain* list = directory->MakeNewList("Mine", ltSimple, "", message);
  // Restored before the first check that may end the test, so that the scratch folder can be
  // removed in any case.
  std::filesystem::permissions(Program(), std::filesystem::perms::owner_all);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->FileName(), User() + "/Mine.lds");
}

}  // namespace
