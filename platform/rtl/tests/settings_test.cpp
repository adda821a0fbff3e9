/*
 * Exercises TRegistry and TRegIniFile, which keep registry keys and values in a text file. Values
 * written in a test are read back through the same object, another one, a forked child process or
 * the raw file text. A child cannot hand assertion failures to its parent, so it folds its checks
 * into an exit code. Each test starts with the settings folder deleted, and that is why
 * ZARN_TEST_SANDBOX has to be set before anything runs.
 */
#include "platform/rtl/settings.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char kKey[] = "Software\\Norvane\\Vomar";

// Runs Body in a child process; gives its exit code.
int InChildProcess(const std::function<int()>& body) {
  // The child leaves through _exit, so it neither runs the test program's exit handlers nor
  // returns into the remaining tests. Code 99 stands for an exception in the body, and -1 for a
  // child that a signal ended. Only the low eight bits of a code survive the wait, so bodies
  // should return small numbers.
  const pid_t pid = ::fork();
  if (pid == 0) {
    int code = 99;
    try {
      code = body();
    } catch (...) {
    }
    ::_exit(code);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string FileText() {
  // Binary mode keeps the bytes as they stand in the file; a file that cannot be opened gives an
  // empty text.
  std::ifstream in(SettingsFileName(), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Settings : public testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT returns from SetUp at once, so without the variable the folder below is not
    // removed, and the test body is skipped too.
    ASSERT_NE(std::getenv("ZARN_TEST_SANDBOX"), nullptr);
    fs::remove_all(fs::path(SettingsFileName()).parent_path());
  }
};

TEST_F(Settings, AValueWrittenByOneProcessIsReadByTheNext) {
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    reg.WriteString("Recent1", "old.zov");
  }
  TRegistry reader;
  ASSERT_TRUE(reader.OpenKey(kKey, false));
  EXPECT_EQ(reader.ReadString("Recent1"), "old.zov");  // this process now holds the value

  // The fork copies the parent's memory, and the child then writes through an object of its own.
  // The parent's reader stays open throughout and must still notice the new file contents without
  // a reopen.
  EXPECT_EQ(InChildProcess([] {
              TRegistry reg;
              reg.OpenKey(kKey, false);
              reg.WriteString("Recent1", "C:\\data\\new.zov");
              reg.WriteInteger("Width", 812);
              return 0;
            }),
            0);
  EXPECT_EQ(reader.ReadString("Recent1"), "C:\\data\\new.zov");
  EXPECT_EQ(reader.ReadInteger("Width"), 812);

  // This process did not write Width itself, yet the child below expects 812, so saving one value
  // must keep what another process stored.
  reader.WriteBool("Agreed", true);
  reader.CloseKey();
  EXPECT_EQ(
      InChildProcess([] {
        TRegistry reg;
        return reg.OpenKeyReadOnly(kKey) && reg.ReadBool("Agreed") && reg.ReadInteger("Width") == 812 ? 0 : 1;
      }),
      0);
}

TEST_F(Settings, ProcessesWritingAtOnceLoseNothing) {
  constexpr int kWriters = 4, kValues = 25;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = ::fork();
    // The child must end inside this branch; falling through, it would go on with the loop and
    // fork children of its own.
    if (pid == 0) {
      for (int i = 0; i < kValues; ++i) {
        // A new object for every value makes each write an open and a save of its own, so the four
        // processes have many chances to interleave.
        TRegistry reg;
        reg.OpenKey(kKey, true);
        // The writer number is part of the name, so no two processes write the same value. Writer
        // 3 at step 7 stores W3_7 = 3007.
        reg.WriteInteger("W" + std::to_string(w) + "_" + std::to_string(i), w * 1000 + i);
      }
      ::_exit(0);
    }
    children.push_back(pid);
  }
  // Reading starts only after the writers have ended, or the count could miss values still to
  // come.
  for (pid_t pid : children) ::waitpid(pid, nullptr, 0);
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(kKey, false));
  TStringList names;
  reg.GetValueNames(names);
  // 4 writers with 25 values each make 100 names; a save that overwrote another process's change
  // would leave fewer.
  EXPECT_EQ(names.Count(), kWriters * kValues);
  for (int w = 0; w < kWriters; ++w)
    for (int i = 0; i < kValues; ++i)
      EXPECT_EQ(reg.ReadInteger("W" + std::to_string(w) + "_" + std::to_string(i)), w * 1000 + i);
}

TEST_F(Settings, ValuesKeepTheirTypesAndNamesIgnoreCase) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(kKey, true));
  // Holds a zero and a byte above 0x7F, which could come out wrong if the blob were handled as
  // text.
  const unsigned char bytes[] = {0, 1, 0xFF, 0x7F};
  reg.WriteString("Caption", "Caf\xE9 \"quoted\" back\\slash\r\nline");
  reg.WriteInteger("Count", -5);
  // 0.1 has no exact binary form, yet the child compares with ==, so the stored form must bring
  // back the identical double.
  reg.WriteFloat("Ratio", 0.1);
  reg.WriteDateTime("When", 36526.25);
  reg.WriteBinaryData("Blob", bytes, sizeof bytes);
  reg.WriteString("", "default");
  reg.CloseKey();
  // A fresh process reads what the file holds.
  EXPECT_EQ(InChildProcess([&] {
              TRegistry r;
              r.OpenKey(kKey, false);
              unsigned char back[8] = {};
              // Caption has 30 characters and a reported size of 31, so the terminating zero
              // counts. Blob is offered room for 8 bytes and reports its true size, 4. A read that
              // throws ends the child with 99, which fails the test just as a false result does.
              const bool ok = r.ReadString("CAPTION") == "Caf\xE9 \"quoted\" back\\slash\r\nline" &&
                              r.ReadInteger("count") == -5 && r.ReadFloat("Ratio") == 0.1 &&
                              r.ReadDateTime("When") == 36526.25 && r.ReadBinaryData("Blob", back, 8) == 4 &&
                              std::memcmp(back, bytes, 4) == 0 && r.ReadString("") == "default" &&
                              r.GetDataType("Count") == rdInteger && r.GetDataType("Blob") == rdBinary &&
                              r.GetDataSize("Caption") == 31 && r.GetDataSize("Count") == 4 &&
                              r.GetDataSize("none") == -1;
              return ok ? 0 : 1;
            }),
            0);
  ASSERT_TRUE(reg.OpenKey(kKey, false));
  reg.WriteString("COUNT", "text now");  // replaces the value, keeps the first spelling
  TStringList names;
  reg.GetValueNames(names);
  // Names come in the order of first writing, not sorted. Count keeps its second place although a
  // text has just replaced its integer.
  EXPECT_EQ(names.Text(), "Caption\r\nCount\r\nRatio\r\nWhen\r\nBlob\r\n\r\n");
  EXPECT_EQ(reg.GetDataType("Count"), rdString);
  EXPECT_TRUE(reg.DeleteValue("caption"));
  EXPECT_FALSE(reg.ValueExists("Caption"));
  // A second deletion finds nothing and reports false instead of throwing.
  EXPECT_FALSE(reg.DeleteValue("Caption"));
}

TEST_F(Settings, WrongTypesMissingValuesAndReadOnlyKeysGiveTheRegistryErrors) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(kKey, true));
  // The text looks like a number, but ReadInteger must refuse it by its stored type rather than
  // convert it.
  reg.WriteString("Text", "12");
  reg.WriteInteger("Number", 12);
  // Two bytes are too few for the four in Four; the read then throws the data type error instead
  // of copying a part.
  unsigned char small[2];
  const unsigned char four[4] = {1, 2, 3, 4};
  reg.WriteBinaryData("Four", four, 4);
  struct Case {
    std::function<void()> Call;
    const char* Message;
  };
  const Case cases[] = {
      {[&] { reg.ReadInteger("Text"); }, "Invalid data type for 'Text'"},
      {[&] { reg.ReadString("Number"); }, "Invalid data type for 'Number'"},
      {[&] { reg.ReadFloat("Four"); }, "Invalid data type for 'Four'"},
      {[&] { reg.ReadBinaryData("Four", small, 2); }, "Invalid data type for 'Four'"},
      {[&] { reg.ReadInteger("Missing"); }, "Failed to get data for 'Missing'"},
      {[&] { reg.ReadBool("Missing"); }, "Failed to get data for 'Missing'"},
      {[&] { reg.ReadFloat("Missing"); }, "Failed to get data for 'Missing'"},
  };
  for (const Case& c : cases) {
    try {
      c.Call();
      // Reached only when the call did not throw.
      ADD_FAILURE() << c.Message;
    } catch (const ERegistryException& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
  // Text and binary reads treat a missing value as empty, whereas the integer, bool and float
  // reads above throw.
  EXPECT_EQ(reg.ReadString("Missing"), "");
  EXPECT_EQ(reg.ReadBinaryData("Missing", small, 2), 0);
  reg.CloseKey();

  ASSERT_TRUE(reg.OpenKeyReadOnly(kKey));
  EXPECT_EQ(reg.ReadInteger("Number"), 12);
  EXPECT_THROW(reg.WriteString("Text", "x"), ERegistryException);
  reg.CloseKey();
  EXPECT_THROW(reg.WriteString("Text", "x"), ERegistryException);  // no key open
  // Neither call may create the key it fails to find.
  EXPECT_FALSE(reg.OpenKeyReadOnly("Software\\Norvane\\Missing"));
  EXPECT_FALSE(reg.OpenKey("Software\\Norvane\\Missing", false));
  // Text still exists under kKey, so the empty result shows that no key is open after the two
  // failed calls.
  EXPECT_EQ(reg.ReadString("Text"), "");
}

TEST_F(Settings, KeysNestOpenRelativelyAndDeleteWithEverythingBelow) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Norvane", true));
  EXPECT_EQ(reg.CurrentPath(), "Software\\Norvane");
  ASSERT_TRUE(reg.OpenKey("AXPomek\\CUSTOM", true));  // relative to the open key
  EXPECT_EQ(reg.CurrentPath(), "Software\\Norvane\\AXPomek\\CUSTOM");
  reg.WriteInteger("NTemplates", 2);
  ASSERT_TRUE(reg.OpenKey("\\Software\\Norvane\\Vomar", true));  // from the root
  // '!' (0x21) comes before the backslash (0x5C), so in byte order this key stands between Norvane
  // and Norvane\AXPomek. A walk over keys in that order that stopped at the first one not below
  // Norvane would miss the children, and one that matched the bare prefix would take this key in.
  ASSERT_TRUE(reg.OpenKey("\\Software\\Norvane!", true));        // sorts between a key and its children
  ASSERT_TRUE(reg.OpenKey("\\Software\\Norvane", false));
  EXPECT_TRUE(reg.HasSubKeys());
  TStringList names;
  reg.GetKeyNames(names);
  // Direct children only: CUSTOM lies one level deeper, and Norvane! is a sibling.
  EXPECT_EQ(names.CommaText(), "AXPomek,Vomar");
  EXPECT_TRUE(reg.KeyExists("axpomek\\custom"));
  EXPECT_TRUE(reg.KeyExists("\\SOFTWARE"));
  // This is just the tail of AXPomek; a key name has to match whole.
  EXPECT_FALSE(reg.KeyExists("Pomek"));

  EXPECT_TRUE(reg.DeleteKey("AXPomek"));
  EXPECT_FALSE(reg.KeyExists("AXPomek\\CUSTOM"));
  EXPECT_FALSE(reg.DeleteKey("AXPomek"));
  EXPECT_TRUE(reg.KeyExists("\\Software\\Norvane!"));
  // The list still holds the two names from before, so GetKeyNames has to replace them, not
  // append.
  reg.GetKeyNames(names);
  EXPECT_EQ(names.CommaText(), "Vomar");

  reg.SetRootKey(HKEY_CLASSES_ROOT);  // roots are apart
  EXPECT_FALSE(reg.KeyExists("Software\\Norvane"));
  EXPECT_THROW(reg.CreateKey(""), ERegistryException);
}

TEST_F(Settings, TheFileIsReadableTextAndDamagedLinesAreSkipped) {
  {
    TRegistry reg;
    // Brackets delimit key lines and % starts an escape, so the file holds these three characters
    // as %5b, %5d and %25.
    reg.OpenKey("Software\\Odd[%]Key", true);
    reg.WriteString("Name", "a\tb\x01\xFF");
    reg.WriteInteger("N", 10);
    const char bytes[] = {'\x01', '\xAB'};
    reg.WriteBinaryData("B", bytes, 2);
  }
  const std::string text = FileText();
  // Looks for a run of whole lines, which fixes the order of the values but leaves open what
  // precedes them. The integer 10 appears as eight hex digits, 0000000a.
  EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Odd%5b%25%5dKey]\n"
                      "\"Name\"=\"a\\tb\\x01\\xff\"\n"
                      "\"N\"=dword:0000000a\n"
                      "\"B\"=hex:01,ab\n"),
            std::string::npos)
      << text;
  // Edited by hand: a broken value line and an unclosed key line among good ones.
  std::ofstream(SettingsFileName(), std::ios::app)
      << "\"Broken\"=dword:zz\n[HKEY_CURRENT_USER\\Bad\n\"Lost\"=\"x\"\n"
      << "[HKEY_CURRENT_USER\\Software\\Odd%5b%25%5dKey]\n\"Added\"=\"by hand\"\n";
  // This process has already used the file, so opening must pick up the outside edit. The repeated
  // key line adds to the key's earlier values: Added comes from the second section, N from the
  // first. The unclosed key line creates no key.
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Odd[%]Key", false));
  EXPECT_EQ(reg.ReadString("Added"), "by hand");
  EXPECT_EQ(reg.ReadInteger("N"), 10);
  EXPECT_FALSE(reg.ValueExists("Broken"));
  EXPECT_FALSE(reg.KeyExists("\\Bad"));
}

TEST_F(Settings, TheIniFormStoresEveryValueAsText) {
  {
    TRegIniFile ini("Software\\Norvane\\Pomek");
    ini.WriteInteger("EXCHANGEFORMATS", "Number", 2);
    ini.WriteString("EXCHANGEFORMATS", "ChemFormat1", "/opt/zarn/libfmt.so");
    ini.WriteBool("StrDisplay", "Flip", true);
    ini.WriteBool("StrDisplay", "Compass", false);
  }
  TRegistry raw;
  ASSERT_TRUE(raw.OpenKey("Software\\Norvane\\Pomek\\EXCHANGEFORMATS", false));
  // ReadString throws on an integer value, so this read also proves that WriteInteger stored a
  // text.
  EXPECT_EQ(raw.ReadString("Number"), "2");
  // Three forms ReadInteger must cope with: a hex text (0x1F = 31), a text that is only partly a
  // number, which yields the default rather than 12, and a true integer value.
  raw.WriteString("Hex", "0x1F");
  raw.WriteString("Junk", "12abc");
  raw.WriteInteger("Dword", 7);
  raw.CloseKey();

  TRegIniFile ini("Software\\Norvane\\Pomek");
  EXPECT_EQ(ini.ReadInteger("EXCHANGEFORMATS", "Number", 0), 2);
  EXPECT_EQ(ini.ReadInteger("EXCHANGEFORMATS", "Hex", 0), 31);
  EXPECT_EQ(ini.ReadInteger("EXCHANGEFORMATS", "Junk", -1), -1);
  EXPECT_EQ(ini.ReadInteger("EXCHANGEFORMATS", "Dword", 0), 7);
  EXPECT_EQ(ini.ReadInteger("EXCHANGEFORMATS", "Missing", 9), 9);
  EXPECT_EQ(ini.ReadString("EXCHANGEFORMATS", "ChemFormat1", ""), "/opt/zarn/libfmt.so");
  EXPECT_EQ(ini.ReadString("NoSection", "X", "dflt"), "dflt");
  EXPECT_TRUE(ini.ReadBool("StrDisplay", "Flip", false));
  // A stored false must win over the default true; the missing value below does take its default.
  EXPECT_FALSE(ini.ReadBool("StrDisplay", "Compass", true));
  EXPECT_TRUE(ini.ReadBool("StrDisplay", "Missing", true));
  TStringList sections, idents;
  ini.ReadSections(sections);
  EXPECT_EQ(sections.CommaText(), "EXCHANGEFORMATS,StrDisplay");
  ini.ReadSection("StrDisplay", idents);
  EXPECT_EQ(idents.CommaText(), "Flip,Compass");
  // Here DeleteKey removes a single value from a section, unlike TRegistry::DeleteKey, which takes
  // a key with everything below it.
  ini.DeleteKey("StrDisplay", "Flip");
  ini.ReadSection("StrDisplay", idents);
  EXPECT_EQ(idents.CommaText(), "Compass");
  ini.EraseSection("StrDisplay");
  ini.ReadSections(sections);
  EXPECT_EQ(sections.CommaText(), "EXCHANGEFORMATS");
}

}  // namespace
