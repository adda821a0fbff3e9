// The definition file: its bytes, refusals, version gates, damaged files, the edit date, sub-table
// definitions and the backup operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>

#include "core/lpstring.h"
#include "engine/tests/namedforms.h"
#include "engine/tests/testdatabase.h"
#include "platform/rtl/filefaults.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "schema/listmaintain.h"
#include "schema/listservices.h"
#include "schema/tableview.h"
#include "schema/viewform.h"

namespace {

namespace fs = std::filesystem;

// An engine with empty definition objects, ready to read or write the definition of TTestDatabase.
void PrepareDefinition(TDBManager& db) {
  // FDBContent is left alone: a writer keeps the fields that TTestDatabase set up, while a reader
  // is given an empty one separately.
  db.FDBFormContent = std::make_unique<TFullFormContent>();
  db.FDBTableContent = std::make_unique<TFullTableContent>();
  db.FDBPrintFormContent = std::make_unique<TNamedForms>();
  db.FCreateDate = 46000.5;
}

// The fixture holds the writing engine with a distinct value in each text setting, so that two
// settings swapped in the file would show up. Message boxes go to a scripted presenter, which
// records them for the tests to count.
class DefinitionTest : public testing::Test {
 protected:
  void SetUp() override {
    PrepareDefinition(d.db);
    Forms(d.db).Names = {"Label", "Sheet"};
    d.db.FSelectedForm = "Main form";
    d.db.FSelectedTable = "Main table";
    d.db.FSelectedPrintForm = "Sheet";
    d.db.FDBDescription = "Test compounds";
    d.db.FEMail = "lab@example.org";
    d.db.FProtectRemoteOpen = true;
  }
  // The cast is valid only after PrepareDefinition has put a TNamedForms there.
  static TNamedForms& Forms(TDBManager& db) { return static_cast<TNamedForms&>(*db.FDBPrintFormContent); }
  std::string Zov() const { return d.db.BaseName() + ".zov"; }
  // A fresh engine that reads the file; false when it refused.
  bool ReadBack(const std::string& name, TTestDatabase& reader) {
    PrepareDefinition(reader.db);
    // The reader looks in the writer's folder, where the sub-table definitions (.dbp) lie beside
    // the main file.
    reader.db.FDir = d.db.FDir;
    // Starts without fields, so the ones found after loading come from the files.
    reader.db.FDBContent = std::make_unique<TFullDBContent>();
    return reader.db.LoadDefinitionFile(name);
  }

  TTestDatabase d;
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  // Declared after boxes because members are initialised in order and this one takes the
  // presenter.
  TScopedMessageBoxPresenter scope{boxes};
};

int32_t Int32At(const std::string& bytes, size_t at) {
  int32_t v;
  // Copied bytewise because the offset in a string need not be aligned for an int32_t. The caller
  // must make sure that four bytes follow.
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

TEST_F(DefinitionTest, ANewDefinitionAndItsReadBack) {
  ASSERT_TRUE(d.db.SaveDBFile("", 11));
  const std::string bytes = ReadBytes(Zov());
  // The fixed offsets that the other tests patch: the magic at 0, the edit date at 12, the data
  // version at 20, a flag byte at 24, and 63 password bytes from 26, which are zero here.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x25\x3D\x54\xDA", 4));
  EXPECT_EQ(Int32At(bytes, 20), 11);
  EXPECT_EQ(bytes[24], 1);
  EXPECT_EQ(bytes[25], 0);
  EXPECT_EQ(bytes.substr(26, 63), std::string(63, '\0'));
  EXPECT_EQ(bytes.substr(bytes.size() - 2), std::string("\x01\x00", 2));  // protect flag, reserved byte
  // Only sub-table 1 has a field here, so only it gets a definition file.
  EXPECT_TRUE(fs::exists(d.db.BaseName() + "_1.dbp"));
  EXPECT_FALSE(fs::exists(d.db.BaseName() + "_2.dbp"));

  TTestDatabase reader;
  ASSERT_TRUE(ReadBack(Zov(), reader));
  EXPECT_EQ(reader.db.FCreateDate, 46000.5);
  EXPECT_EQ(reader.db.FEditDate, d.db.FEditDate);
  EXPECT_EQ(reader.db.FSelectedForm, "Main form");
  EXPECT_EQ(reader.db.FSelectedTable, "Main table");
  EXPECT_EQ(reader.db.FSelectedPrintForm, "Sheet");
  EXPECT_EQ(reader.db.FDBDescription, "Test compounds");
  EXPECT_EQ(reader.db.FEMail, "lab@example.org");
  EXPECT_TRUE(reader.db.FProtectRemoteOpen);
  EXPECT_EQ(Forms(reader.db).Names, Forms(d.db).Names);
  // Saving and loading each note where the form name starts; the two must agree on the offset.
  EXPECT_EQ(reader.db.FFormNameAddress, d.db.FFormNameAddress);
  ASSERT_EQ(reader.db.FDBContent->Count(), d.db.FDBContent->Count());
  EXPECT_EQ(reader.db.FDBContent->GetItem(kNoteField)->FieldName, "Note");
  EXPECT_EQ(reader.db.FDBContent->GetItem(kNoteField)->FTableIndex, 1);
  EXPECT_NE(reader.db.FFileList[1], nullptr);
}

struct RefusalCase {
  const char* name;
  // Changes a sound file's bytes in place; null stands for no file at all.
  std::function<void(std::string&)> damage;
  int text;  // the refusal's text
};

TEST_F(DefinitionTest, Refusals) {
  ASSERT_TRUE(d.db.SaveDBFile("", 11));
  const std::string sound = ReadBytes(Zov());
  // A single surplus byte is refused just as a cut is, so the reader checks that the file ends
  // where the definition does. Cutting to 30 bytes ends inside the password block, and version 12
  // is one above the current 11. Each kind of refusal has its own text.
  const RefusalCase cases[] = {
      {"OneExtraByte", [](std::string& b) { b += '\0'; }, 4415},
      {"CutInsideTheHeader", [](std::string& b) { b.resize(30); }, 4415},
      {"VersionTwelve", [](std::string& b) { b[20] = 12; }, 4413},
      {"ForeignMagic", [](std::string& b) { b[0] = 'P'; }, 4412},
      {"Missing", nullptr, 4411},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = sound;
    const std::string name = d.Folder() + "/copy.zov";
    // Removes the previous case's copy; without this, "Missing" would find a file.
    fs::remove(name);
    if (c.damage) {
      c.damage(bytes);
      WriteBytes(name, bytes);
    }
    // A presenter for each case keeps the count of requests at one.
    auto caseBoxes = std::make_shared<TScriptedMessageBoxPresenter>();
    TScopedMessageBoxPresenter caseScope(caseBoxes);
    TTestDatabase reader;
    EXPECT_FALSE(ReadBack(name, reader));
    const auto requests = caseBoxes->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Text, Format(GetResString(c.text), name, ExtractFileName(ProgramFileName())));
    EXPECT_EQ(requests[0].DlgType, mtError);
  }
}

TEST_F(DefinitionTest, ACutInsideThePrintFormsIsRefused) {
  Forms(d.db).Names = {"A long print form name that the cut falls into"};
  ASSERT_TRUE(d.db.SaveDBFile("", 11));
  std::string bytes = ReadBytes(Zov());
  const size_t at = bytes.find("A long print form");
  ASSERT_NE(at, std::string::npos);
  // Keeps 10 characters of the name, so the string's stated length runs past the end of the file.
  // The failure then arises inside the print-form store's own reading and gives a different
  // message from a bad header.
  bytes.resize(at + 10);
  const std::string name = d.Folder() + "/cut.zov";
  WriteBytes(name, bytes);
  TTestDatabase reader;
  EXPECT_FALSE(ReadBack(name, reader));
  ASSERT_EQ(boxes->Requests().size(), 1u);
  EXPECT_EQ(boxes->Requests()[0].Text, "Error during reading of file " + name + ". The file was damaged.");
}

TEST_F(DefinitionTest, TruncatedAndFlippedFilesAreRefusedNeverACrash) {
  ASSERT_TRUE(d.db.SaveDBFile("", 11));
  const std::string sound = ReadBytes(Zov());
  const std::string name = d.Folder() + "/damaged.zov";
  // Tries each proper prefix, from the empty file to one missing just its last byte.
  for (size_t length = 0; length < sound.size(); ++length) {
    SCOPED_TRACE(length);
    WriteBytes(name, sound.substr(0, length));
    TTestDatabase reader;
    EXPECT_FALSE(ReadBack(name, reader));
  }
  // The fixed seed repeats the same damage on each run, so a failing round can be reproduced.
  std::mt19937 random(69);
  for (int round = 0; round < 300; ++round) {
    std::string bytes = sound;
    // The mask is 1 to 255, not 0, so the byte really changes.
    bytes[random() % bytes.size()] ^= static_cast<char>(1 + random() % 255);
    WriteBytes(name, bytes);
    TTestDatabase reader;
    // A flip inside a text such as the description can still leave a readable file, so the result
    // is not checked.
    ReadBack(name, reader);  // either result, never a crash
  }
}

TEST_F(DefinitionTest, ADamagedSubTableDefinitionLeavesItsTableOutNeverACrash) {
  ASSERT_TRUE(d.db.SaveDBFile("", 11));
  const std::string dbp = d.db.BaseName() + "_1.dbp";
  const std::string sound = ReadBytes(dbp);
  const auto read = [&](TTestDatabase& reader) {
    // TTestDatabase comes with a list for sub-table 1. Dropping it first means that a list present
    // afterwards was made by the load.
    reader.db.FFileList[1].reset();
    EXPECT_TRUE(ReadBack(Zov(), reader)) << "the database opens without the table";
    int32_t fields = 0;
    for (int32_t k = 0; k < reader.db.FDBContent->Count(); ++k)
      fields += reader.db.FDBContent->GetItem(k)->FTableIndex == 1 ? 1 : 0;
    return fields;
  };
  for (size_t length = 0; length < sound.size(); ++length) {
    SCOPED_TRACE(length);
    WriteBytes(dbp, sound.substr(0, length));
    TTestDatabase reader;
    EXPECT_EQ(read(reader), 0);
    EXPECT_EQ(reader.db.FFileList[1], nullptr);
  }
  std::mt19937 random(69);
  for (int round = 0; round < 300; ++round) {
    std::string bytes = sound;
    bytes[random() % bytes.size()] ^= static_cast<char>(1 + random() % 255);
    WriteBytes(dbp, bytes);
    TTestDatabase reader;
    const int32_t fields = read(reader);
    // A flipped file may still be readable, so both outcomes are allowed, but a field of table 1
    // must come with its file list.
    EXPECT_TRUE(fields == 0 || reader.db.FFileList[1] != nullptr) << "no fields without their table";
  }
  EXPECT_EQ(boxes->Requests().size(), 0u) << "a sub-table definition is left out silently";
  // With the sound file back the field returns, which shows that the zero counts above came from
  // the damage.
  WriteBytes(dbp, sound);
  TTestDatabase reader;
  EXPECT_EQ(read(reader), 1);
}

// The edit date is the double at bytes 12 to 19. SetNewEditDate may change those eight bytes
// alone, and none on a read-only database.
TEST_F(DefinitionTest, TheEditDateIsRewrittenInPlace) {
  ASSERT_TRUE(d.db.SaveDBFile("", 11));
  const std::string before = ReadBytes(Zov());
  d.db.SetNewEditDate();
  const std::string after = ReadBytes(Zov());
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(0, 12), before.substr(0, 12));
  EXPECT_EQ(after.substr(20), before.substr(20));
  double stored;
  std::memcpy(&stored, after.data() + 12, 8);
  EXPECT_EQ(stored, d.db.FEditDate);
  d.db.FIsReadOnly = true;
  d.db.SetNewEditDate();
  EXPECT_EQ(ReadBytes(Zov()), after);
}

TEST_F(DefinitionTest, AReadOnlyDatabaseKeepsItsOwnFile) {
  ASSERT_TRUE(d.db.SaveDBFile("", 11));
  const std::string before = ReadBytes(Zov());
  d.db.FIsReadOnly = true;
  d.db.FDBDescription = "changed";
  // Saving a read-only database under its own name reports success although nothing is written, so
  // callers do not see an error.
  EXPECT_TRUE(d.db.SaveDBFile("", 11));
  EXPECT_EQ(ReadBytes(Zov()), before);
}

struct FailedSaveCase {
  const char* name;
  std::function<void(TNamedForms&)> fail;
};

// Whatever step fails, the save must return false, show one message and leave the old definition
// readable. The cases cover writing, flushing and renaming, as well as a print-form store that
// reports failure without any file error.
TEST_F(DefinitionTest, ASaveFailingHalfwayLeavesTheOldDefinition) {
  ASSERT_TRUE(d.db.SaveDBFile("", 11));
  const std::string before = ReadBytes(Zov());
  // Builds a case that plants a disk-full fault for the main definition's name, so the sub-table
  // definition is not the one that fails.
  const auto seam = [](TFileOperation op, int64_t bytes = 0) {
    return [=](TNamedForms&) { AddFileFault({op, "chem.zov", ENOSPC, 0, 1, bytes}); };
  };
  const FailedSaveCase cases[] = {
      {"DiskFullHalfway", seam(TFileOperation::Write, static_cast<int64_t>(before.size() / 2))},
      {"FlushFails", seam(TFileOperation::Flush)},
      {"RenameFails", seam(TFileOperation::Rename)},
      {"PrintFormsCannotBeWritten", [](TNamedForms& forms) { forms.FailWrite = true; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Limits the planted faults to this case, so they do not reach the next one.
    TScopedFileFaults faults;
    auto caseBoxes = std::make_shared<TScriptedMessageBoxPresenter>();
    TScopedMessageBoxPresenter caseScope(caseBoxes);
    d.db.FDBDescription = "changed";
    c.fail(Forms(d.db));
    EXPECT_FALSE(d.db.SaveDBFile("", 11));
    // This flag belongs to the store, not to the fault scope, so it has to be cleared by hand.
    Forms(d.db).FailWrite = false;
    EXPECT_EQ(ReadBytes(Zov()), before);
    ASSERT_EQ(caseBoxes->Requests().size(), 1u);
    EXPECT_EQ(caseBoxes->Requests()[0].Text,
              "Error during creation of file " + Zov() + ". Not enough disk space?");
    // The backup also holds the old bytes, since it is made before the definition would be
    // replaced.
    EXPECT_EQ(ReadBytes(BackupFileName(Zov())), before);
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(d.Folder())) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    // The folder listing shows that no partly written file remains.
    EXPECT_EQ(files, (std::vector<std::string>{"chem.zov", "chem.~zov", "chem_1.dbp"}))
        << "nothing left behind";
    TTestDatabase reader;
    ASSERT_TRUE(ReadBack(Zov(), reader));
    EXPECT_EQ(reader.db.FDBDescription, "Test compounds");
    EXPECT_EQ(reader.db.FSelectedPrintForm, "Sheet");
  }
}

TEST_F(DefinitionTest, ASubTableFieldSharingAnIDGetsANewOne) {
  // The main field "Name" and the sub-table field "Note" now share an ID; on loading, the
  // sub-table field is the one that gives way.
  d.db.FDBContent->GetItem(kNoteField)->ThisID = d.db.FDBContent->GetItem(kNameField)->ThisID;
  ASSERT_TRUE(d.db.SaveDBFile("", 11));
  const std::string dbp = ReadBytes(d.db.BaseName() + "_1.dbp");
  TTestDatabase reader;
  ASSERT_TRUE(ReadBack(Zov(), reader));
  const int32_t mainID = reader.db.FDBContent->GetItem(kNameField)->ThisID;
  const int32_t newID = reader.db.FDBContent->GetItem(kNoteField)->ThisID;
  EXPECT_NE(newID, mainID);
  // The open writes nothing (a changed bit looks like an old file), and every open gives the same
  // new ID until the next save of the definition stores it.
  EXPECT_EQ(ReadBytes(d.db.BaseName() + "_1.dbp"), dbp);
  TTestDatabase again;
  ASSERT_TRUE(ReadBack(Zov(), again));
  // The replacement ID must not be random: until a save stores it, each open has to arrive at the
  // same one.
  EXPECT_EQ(again.db.FDBContent->GetItem(kNoteField)->ThisID, newID);
  reader.db.FDir = d.db.FDir;
  ASSERT_TRUE(reader.db.SaveDBFile(Zov(), 11));
  EXPECT_NE(ReadBytes(d.db.BaseName() + "_1.dbp"), dbp);
  TTestDatabase saved;
  ASSERT_TRUE(ReadBack(Zov(), saved));
  EXPECT_EQ(saved.db.FDBContent->GetItem(kNoteField)->ThisID, newID);
}

struct GateCase {
  int32_t version;
  TModalResult answer;
  int32_t conversion;  // 0: refused
};

// Covers both answers to the conversion question. Yes opens the database and leaves version 11 in
// the file, while No refuses it and leaves the old version there.
TEST_F(DefinitionTest, OlderVersionsAreConvertedWhenTheUserAgrees) {
  const GateCase cases[] = {{5, mrYes, 1},  {7, mrYes, 2}, {8, mrYes, 4}, {9, mrYes, 5},
                            {10, mrYes, 6}, {10, mrNo, 0}, {8, mrNo, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    ASSERT_TRUE(d.db.SaveDBFile("", c.version));
    std::string bytes = ReadBytes(Zov());
    // The version is patched in by hand, so that the reader meets the older number at byte 20.
    std::memcpy(bytes.data() + 20, &c.version, 4);
    // Files up to version 6 are one byte shorter, and a surplus byte would have them refused.
    if (c.version <= 6) bytes.pop_back();  // no reserved byte
    const std::string name = d.Folder() + "/old.zov";
    WriteBytes(name, bytes);
    auto caseBoxes = std::make_shared<TScriptedMessageBoxPresenter>();
    TScopedMessageBoxPresenter caseScope(caseBoxes);
    caseBoxes->Answer(c.answer);
    TTestDatabase reader;
    // The engine's own name has to match old.zov, because the conversion rewrites the database's
    // definition under that name.
    reader.db.FName = "old";
    EXPECT_EQ(ReadBack(name, reader), c.conversion != 0);
    // A conversion (of no data files here) leaves the definition at the current version.
    EXPECT_EQ(Int32At(ReadBytes(name), 20), c.conversion != 0 ? 11 : c.version);
  }
}

TEST_F(DefinitionTest, VersionZeroHasNoPasswordsAndNoTexts) {
  ASSERT_TRUE(d.db.SaveDBFile("", 0));
  std::string bytes = ReadBytes(Zov());
  const int32_t zero = 0;
  std::memcpy(bytes.data() + 20, &zero, 4);
  // Must come before the resize, whose length already counts these 63 bytes as gone.
  bytes.erase(26, 63);  // no password fields
  // Keeps the three selected names, each with a length byte: "Main form" takes 10 bytes, "Main
  // table" 11 and "Sheet" 6, so the file ends 27 bytes after the start of the form name. The
  // description and all that follows it are cut off.
  bytes.resize(static_cast<size_t>(d.db.FFormNameAddress - 63 + (1 + 9) + (1 + 10) + (1 + 5)));  // names only
  const std::string name = d.Folder() + "/v0.zov";
  WriteBytes(name, bytes);
  auto caseBoxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter caseScope(caseBoxes);
  caseBoxes->Answer(mrYes);
  TTestDatabase reader;
  reader.db.FName = "v0";
  EXPECT_TRUE(ReadBack(name, reader));
  EXPECT_EQ(reader.db.FSelectedPrintForm, "Sheet");
  EXPECT_EQ(reader.db.FDBDescription, "");
}

TEST_F(DefinitionTest, TwoSkippedStringsAreNotWrittenAgain) {
  ASSERT_TRUE(d.db.SaveDBFile("", 11));
  std::string bytes = ReadBytes(Zov());
  // This bit tells the reader that two extra strings stand before the form name.
  bytes[24] |= 2;
  // Two length-prefixed strings, 3 + 4 = 7 bytes. The literals are split because a hex escape
  // takes all the hex digits after it: "\x02ab" would be read as one character.
  bytes.insert(static_cast<size_t>(d.db.FFormNameAddress), std::string("\x02"
                                                                       "ab"
                                                                       "\x03"
                                                                       "cde",
                                                                       7));
  const std::string name = d.Folder() + "/typed.zov";
  WriteBytes(name, bytes);
  TTestDatabase reader;
  ASSERT_TRUE(ReadBack(name, reader));
  EXPECT_EQ(reader.db.FSelectedForm, "Main form");
  // The noted address must move past the inserted bytes, as it is the start of the form name.
  EXPECT_EQ(reader.db.FFormNameAddress, d.db.FFormNameAddress + 7);
  const std::string again = d.Folder() + "/again.zov";
  ASSERT_TRUE(reader.db.SaveDBFile(again, 11));
  const std::string written = ReadBytes(again);
  // Saving drops the strings and clears their bit together; if only one went, the next reader
  // would misplace the names.
  EXPECT_EQ(written.size(), bytes.size() - 7);
  EXPECT_EQ(written[24], 1);
  TTestDatabase third;
  EXPECT_TRUE(ReadBack(again, third));
}

struct ListFieldCase {
  const char* name;
  std::string listFile;  // written under the database folder, "" for none
  std::string stored;    // the list name in the file; {db} stands for the database folder
  bool pick;             // the user picks the program folder's COLORS for a missing list
  bool opens;
  std::string listAfter;  // the field's list name after reading; {program} for the program folder
};

// A list field's value list is looked up in the database folder only, whatever folder the file
// names; a missing list is asked for with the field's name, and a pick rewrites the definition.
TEST_F(DefinitionTest, ListFieldsFindTheirListsInTheDatabaseFolderOnly) {
  // Only the first case finds its list. The next two have a Metals list under "elsewhere", but the
  // folder in the stored name is dropped and the database folder itself has none. In the last two
  // no such list exists, and the user's answer decides whether the database opens.
  const ListFieldCase cases[] = {
      {"InTheDatabaseFolder", "Metals.ldp", "Metals", false, true, "Metals"},
      {"AFolderNamedInTheFileIsDropped", "elsewhere/Metals.ldp", "{db}elsewhere/Metals", false, false, ""},
      {"ARelativeFolderIsDropped", "elsewhere/Metals.ldp", "elsewhere/../elsewhere/Metals", false, false, ""},
      {"NoListAndNoPick", "", "Metals", false, false, ""},
      {"APickRewritesTheDefinition", "", "Metals", true, true, "{program}COLORS"},
  };
  // Replaces the first occurrence of key and returns a text without it unchanged.
  const auto expand = [&](std::string text, const std::string& key, const std::string& value) {
    const size_t at = text.find(key);
    return at == std::string::npos ? text : text.replace(at, key.size(), value);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTestDatabase db;
    PrepareDefinition(db.db);
    const std::string dir = db.Folder() + "/";
    const std::string program = dir + "program/";
    // The program folder is a subfolder of this test's database folder, so the real one is not
    // touched.
    fs::create_directories(program);
    WriteBytes(program + "COLORS.lds", "1 Red\r\n");
    if (!c.listFile.empty()) {
      fs::create_directories(fs::path(dir + c.listFile).parent_path());
      WriteBytes(dir + c.listFile, "1 0 Metals\r\n");
    }
    TSingleBase* field = db.db.FDBContent->GetItem(kNameField);
    field->FieldType = ftv::List;
    field->ListName[1] = expand(c.stored, "{db}", dir);
    ASSERT_TRUE(db.db.SaveDBFile("", 11));
    const std::string zov = db.db.BaseName() + ".zov";
    const std::string written = ReadBytes(zov);

    TListMaintain lists(program, dir + "user/");
    std::vector<std::string> asked;
    TListDialogServices services;
    // Stands in for the dialog: notes which field was asked about, then returns COLORS, or null
    // for a user who picks nothing.
    services.SelectMissingList = [&](TListMaintain& d, TObject*, const AnsiString& fieldName, int32_t type) {
      asked.push_back(fieldName + " " + std::to_string(type));
      return c.pick ? d.GetListFromName("COLORS") : nullptr;
    };
    RegisterListDialogServices(services);
    TTestDatabase reader;
    PrepareDefinition(reader.db);
    reader.db.FDir = dir;
    reader.db.FDBContent = std::make_unique<TFullDBContent>();
    reader.db.FAllList = &lists;
    EXPECT_EQ(reader.db.LoadDefinitionFile(zov), c.opens);
    // The callback refers to this case's locals, so it is removed before they go. The second open
    // below therefore has nobody to ask.
    RegisterListDialogServices({});

    // True only if the list came from the database folder. A pick also opens the database, but its
    // case has no list file.
    const bool found = !c.listFile.empty() && c.opens;
    // One question for the missing list, or none when it was found.
    EXPECT_EQ(asked, found ? std::vector<std::string>{} : std::vector<std::string>{"Name 7"});
    EXPECT_EQ(lists.GetListFromName("Metals") != nullptr, found) << "a list is loaded from that folder only";
    if (c.opens) {
      EXPECT_EQ(reader.db.FDBContent->GetItem(kNameField)->ListName[1],
                expand(c.listAfter, "{program}", program));
    }
    EXPECT_EQ(ReadBytes(zov) != written, c.pick) << "rewritten after a pick only";
    if (c.pick) {
      // Opens the rewritten file to see what the pick stored: the first reader held COLORS with
      // the program folder, while the file carries the bare name.
      TTestDatabase again;
      PrepareDefinition(again.db);
      again.db.FDir = dir;
      again.db.FDBContent = std::make_unique<TFullDBContent>();
      again.db.FAllList = &lists;
      EXPECT_TRUE(again.db.LoadDefinitionFile(zov));
      EXPECT_EQ(again.db.FDBContent->GetItem(kNameField)->ListName[1],
                "COLORS");  // stored without its folder
    }
  }
}

TEST(Backups, MadeBesideAndPutBackInOneStep) {
  TTestDatabase d;
  const std::string name = d.Folder() + "/chem.000";
  WriteBytes(name, "old");
  // The tilde goes in front of the extension, so the backups of chem.000 and chem.001 do not share
  // a name.
  EXPECT_EQ(BackupFileName(name), d.Folder() + "/chem.~000");
  EXPECT_TRUE(MakeBackupFile(name));
  EXPECT_EQ(ReadBytes(name), "old");  // the file stays where it is
  WriteBytes(name, "new");
  // Writing new contents to the file must not reach the backup, which therefore has to be a
  // separate copy.
  EXPECT_EQ(ReadBytes(BackupFileName(name)), "old");
  EXPECT_TRUE(RestoreBackupFile(name));
  EXPECT_EQ(ReadBytes(name), "old");
  EXPECT_FALSE(fs::exists(BackupFileName(name)));
  // Restoring uses up the backup, so a second restore finds none and returns false.
  EXPECT_FALSE(RestoreBackupFile(name));
}

}  // namespace
