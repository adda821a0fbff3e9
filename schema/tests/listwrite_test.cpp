// Writing lists safely, changing their type, and lists built from delivered text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/undef.h"
#include "platform/rtl/msgbox.h"
#include "schema/listmain.h"
#include "schema/tests/listtest.h"

namespace {

using WriteTest = ListTest;

// Lists the entries of a folder in sorted order, as the iterator promises none. Names starting
// with a dot are included, so a temporary file left behind by a failed write shows up in the
// comparison.
std::vector<std::string> FolderEntries(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(WriteTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
  const AnsiString file = folder.Write("c.lds", "1 Red\r\n");
  TListMain list(file, ltSimple);
  list.SetName("Blue", UndefReal, UndefReal, true);

  // The target is taken by a folder: the finished content cannot be put in its place.
  std::filesystem::create_directory(folder.Name("busy.lds"));
  // Content is first written to a temporary file in the target's folder and then renamed, so the
  // failure comes at the last step.
  EXPECT_FALSE(list.SaveToFile(folder.Name("busy.lds")));
  ASSERT_EQ(Boxes().size(), 1u);
  // The middle of the temporary name varies, so only its start and end are compared.
  EXPECT_TRUE(Boxes()[0].starts_with("Can not rename file " + folder.Path() + "/.busy.lds."));
  EXPECT_TRUE(Boxes()[0].ends_with(".tmp to " + folder.Name("busy.lds") + "."));
  EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"busy.lds", "c.lds"}));

  // No file can be made in a missing folder.
  EXPECT_FALSE(list.SaveToFile(folder.Name("gone/c.lds")));
  // Stops the test if the second box is missing, since the next line indexes it.
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[1], "Can not write to temporary file " + folder.Name("gone/") + ". Disk full?");

  if (::geteuid() != 0) {  // permissions do not bind the superuser
    // Files stay readable but no entry can be created in the folder, so the write fails before the
    // old file is touched.
    std::filesystem::permissions(folder.Path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(list.SaveToFile());
    // The rights are needed again for the tidying up of the scratch folder.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"busy.lds", "c.lds"}));
  }
  // Read while the list is alive, because freeing a changed list writes it.
  EXPECT_EQ(ScratchFolder::Read(file), "1 Red\r\n");
}

TEST_F(WriteTest, HierarchyBecomesASimpleListAndKeepsItsOldFileAsBackup) {
  const AnsiString file = folder.Write("metals.ldp", "1 0 Metals\r\n2 1 Iron\r\n7 1 Zinc\r\n");
  TListMain list(file, ltParent);
  // The question comes up during the conversion, so the answer must be ready beforehand.
  script->Answer(mrYes);
  ASSERT_TRUE(list.ConvertList(ltSimple));
  EXPECT_EQ(Boxes(),
            std::vector<AnsiString>{"Warning! Some data will be lost during conversion from Hierarchy type "
                                    "to Simple type. Continue?"});
  EXPECT_EQ(list.ListType(), ltSimple);
  EXPECT_EQ(list.FileName(), folder.Name("metals.lds"));
  // Three items plus the "Undefined" entry that a simple list gains.
  ASSERT_EQ(list.NumberItems(), 4);
  EXPECT_EQ(list.GetContentID(0), UndefInteger);
  EXPECT_EQ(list.GetContentName(1), "Undefined");
  // IDs are kept, not renumbered, so values stored by ID keep their meaning. The parents are what
  // gets lost.
  EXPECT_EQ(list.GetIDName(7), "Zinc");
  EXPECT_EQ(list.GetParentID(2), UndefInteger);
  EXPECT_EQ(ScratchFolder::Read(folder.Name("metals.lds")),
            "          1 Metals\r\n          2 Iron\r\n          7 Zinc\r\n");
  // The backup has the original text, not a newly formatted copy.
  EXPECT_EQ(ScratchFolder::Read(folder.Name("metals.bak")), "1 0 Metals\r\n2 1 Iron\r\n7 1 Zinc\r\n");
  EXPECT_FALSE(std::filesystem::exists(folder.Name("metals.ldp")));
}

// Nothing is lost in this direction, so no question is asked. The units start with A 1 and B 0,
// which makes m and mm equal until the factors are edited.
TEST_F(WriteTest, SimpleListBecomesMeasureUnitsWithoutAsking) {
  const AnsiString file = folder.Write("len.lds", "1 m\r\n2 mm\r\n");
  TListMain list(file, ltSimple);
  ASSERT_TRUE(list.ConvertList(ltEnumerated));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(
      ScratchFolder::Read(folder.Name("len.lde")),
      "          1  1.00000E+0000  0.00000E+0000 m\r\n          2  1.00000E+0000  0.00000E+0000 mm\r\n");
  EXPECT_TRUE(list.ConvertList(ltEnumerated));  // already of that type
  EXPECT_FALSE(list.ConvertList(ltAny));
}

TEST_F(WriteTest, ConversionDeclinedOrOverwritingAnotherListChangesNothing) {
  const AnsiString units = folder.Write("len.lde", "1 1 0 m\r\n");
  TListMain unitList(units, ltEnumerated);
  // Declining leaves the type as it was.
  script->Answer(mrNo);
  EXPECT_FALSE(unitList.ConvertList(ltSimple));
  EXPECT_EQ(unitList.ListType(), ltEnumerated);

  const AnsiString file = folder.Write("x.lds", "1 Red\r\n");
  // The converted list would need this file name. The file on disk alone blocks it; no list object
  // has been made for it.
  folder.Write("x.ldp", "1 0 Other\r\n");
  TListMain list(file, ltSimple);
  EXPECT_FALSE(list.ConvertList(ltParent));
  // The last box is taken because the first was the question about the units.
  EXPECT_EQ(Boxes().back(), "List X can not be converted: its new file " + folder.Name("x.ldp") +
                                " belongs to another list.");
  EXPECT_EQ(list.ListType(), ltSimple);
  EXPECT_EQ(list.FileName(), file);
  EXPECT_EQ(ScratchFolder::Read(folder.Name("x.ldp")), "1 0 Other\r\n");
  EXPECT_EQ(ScratchFolder::Read(file), "1 Red\r\n");
  // The conflict is noticed before files are moved, so not even a backup appears.
  EXPECT_FALSE(std::filesystem::exists(folder.Name("x.bak")));

  const AnsiString refs = folder.Write("r.lrf", "1 a\tb\r\n");
  TListMain refList(refs, ltDBReference);
  EXPECT_FALSE(refList.ConvertList(ltSimple));
}

TEST_F(WriteTest, DeliveredTextBuildsARemoteList) {
  // The first line gives the type, in either case and with blanks around it. The lines "bad 1 x"
  // and "3 x y" lack a number where one is needed and are skipped, leaving two items.
  auto tree =
      TListMain::CreateFromString("p\r\n1 0 Top\r\n2 1  Leaf \r\nbad 1 x\r\n3 x y\r\n", folder.Name("t.ldp"));
  EXPECT_EQ(tree->ListType(), ltParent);
  ASSERT_EQ(tree->NumberItems(), 2);
  EXPECT_EQ(tree->GetHierarchy(2), "Top--Leaf");
  EXPECT_TRUE(tree->IsRemote());
  // A remote list has a file name but refuses to be saved under it.
  EXPECT_FALSE(tree->SaveToFile());
  EXPECT_FALSE(std::filesystem::exists(folder.Name("t.ldp")));

  auto units = TListMain::CreateFromString(" E \r\n1 1 0 m\r\n2 0.001 0 km", "u.lde");
  EXPECT_EQ(units->ListType(), ltEnumerated);
  // The last line counts without a line break: 1000 m * 0.001 = 1 km.
  EXPECT_NEAR(units->Recalculate(1000, 1, 2), 1, 1e-6);

  auto simple = TListMain::CreateFromString("S\r\n1 Red", "s.lds");
  EXPECT_EQ(simple->NumberItems(), 1);  // no "Undefined" entry
  EXPECT_TRUE(Boxes().empty());

  // An unknown type letter throws, unlike a missing type line, which is handled below.
  EXPECT_THROW(TListMain::CreateFromString("X\r\n1 Red", "s.lds"), EListException);

  // The text starts with an item instead of a type. The user is told, but the list is still built
  // as a simple one and that first line is kept as item 4.
  auto lost = TListMain::CreateFromString("4 Red", "gone.lds");
  EXPECT_EQ(Boxes(),
            std::vector<AnsiString>{"List gone.lds has not been found on the remote server. Please contact "
                                    "the server administrator"});
  EXPECT_EQ(lost->ListType(), ltSimple);
  EXPECT_EQ(lost->GetIDName(4), "Red");
}

}  // namespace
