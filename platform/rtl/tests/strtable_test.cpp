/*
 * Tests the lookup of texts by number in the table a module has registered, and the generator
 * program that reads text sources. The fixture registers a test table before each of its tests and
 * puts the earlier one back afterwards, since the registration outlasts a single test. The
 * generator runs as a separate process and is judged by its exit code and error output.
 */
#include "platform/rtl/strtable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/rtl/dynlib.h"
#include "platform/rtl/process.h"

// Stands outside the unnamed namespace to have external linkage; moved inside, it would name a
// different function and fail to link.
const TStringTable& TestStringTable();

namespace {

class StringTable : public testing::Test {
 protected:
  void SetUp() override { FPrevious = RegisterModuleStringTable(&TestStringTable()); }
  void TearDown() override { RegisterModuleStringTable(FPrevious); }

 private:
  const TStringTable* FPrevious = nullptr;
};

TEST_F(StringTable, GivesTextsByNumberInWindows1252) {
  EXPECT_EQ(GetResString(1), "Hello");
  EXPECT_EQ(GetResString(2), "Tab\there\nnew line\\ back\r");
  EXPECT_EQ(GetResString(3), "Caf\xE9 \x80 \x97 \x93quotes\x94");
  EXPECT_EQ(GetResString(65535), "last");
}

TEST_F(StringTable, MissingEntriesGiveTheEmptyText) {
  // Numbers beyond 16 bits must not wrap: -1 cut to 16 bits would be 65535, which has a text.
  for (int id : {0, 4, 7, 11, -1, 65536, 1 << 20}) EXPECT_EQ(GetResString(id), "") << id;
}

TEST_F(StringTable, CutsLongTextsTo254Characters) {
  const AnsiString text = GetResString(10);
  ASSERT_EQ(text.size(), 254u);
  EXPECT_EQ(text.substr(0, 3), "abc");
  // The letters repeat every 26 and 253 % 26 = 19, so the last one kept is t. The table entry
  // itself still holds all 300 characters.
  EXPECT_EQ(text[253], 'a' + 253 % 26);
  const TStringTableEntry* entry = FindStringTableEntry(TestStringTable(), 10);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Length, 300);
}

TEST_F(StringTable, APluginLibraryReadsItsOwnTable) {
  TDynLibrary plugin(ZARN_TEST_PLUGIN);
  auto* copyText = plugin.GetFunction<void(int, char*)>("ZarnTestPluginText");
  const auto pluginText = [copyText](int id) {
    char buffer[256];
    copyText(id, buffer);
    return std::string(buffer);
  };
  EXPECT_EQ(pluginText(1), "Plug-in text");
  EXPECT_EQ(pluginText(2), "Only in the plug-in");
  // Number 3 has a text in the program's table, so the empty result shows that the plug-in does
  // not fall back to it.
  EXPECT_EQ(pluginText(3), "");
  EXPECT_EQ(GetResString(1), "Hello");  // the loading module keeps its own
  EXPECT_EQ(GetResString(2), "Tab\there\nnew line\\ back\r");
}

TEST(StringTableRegistration, NoTableGivesEmptyTexts) {
  const TStringTable* previous = RegisterModuleStringTable(nullptr);
  EXPECT_EQ(GetResString(1), "");
  // Puts the earlier table back and must return the null registered above as the one it replaced.
  EXPECT_EQ(RegisterModuleStringTable(previous), nullptr);
}

// Runs the generator over sources with the given contents; gives its exit code and error output.
TProcessResult Generate(const std::vector<std::string>& sources) {
  namespace fs = std::filesystem;
  // The process id keeps test programs that run at the same time out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("zarn_strgen_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  TProcessOptions o;
  o.Program = ZARN_STRGEN;
  o.Arguments = {(folder / "out.cpp").string(), "Table"};
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const fs::path path = folder / ("strings" + std::to_string(i) + ".txt");
    // Binary mode leaves line ends and invalid bytes as given. The temporary stream closes at the
    // end of the statement, so the file is complete before the generator starts.
    std::ofstream(path, std::ios::binary) << sources[i];
    o.Arguments.push_back(path.string());
  }
  o.CaptureError = true;
  const TProcessResult r = RunProcess(o);
  fs::remove_all(folder);
  return r;
}

TEST(StringTableGenerator, AcceptsRepeatsOfTheSameTextAndRejectsFaultySources) {
  EXPECT_EQ(Generate({"1\tOne\n# note\r\n\n2\ttwo\n", "1\tOne\n"}).ExitCode, 0);
  struct Case {
    std::vector<std::string> Sources;
    const char* Complaint;
  };
  const Case cases[] = {
      {{"1\tOne\n", "\n1\tone\n"}, "strings1.txt:2: string 1 was already given another text at "},
      {{"5\t\xE4\xB8\xAD\n"}, "strings0.txt:1: character U+4E2D has no Windows-1252 form"},
      {{"5\tbad \\q\n"}, "strings0.txt:1: unknown escape \\q"},
      {{"5 no tab\n"}, "strings0.txt:1: expected a number"},
      {{"70000\ttoo big\n"}, "strings0.txt:1: expected a number"},
      {{"5\t\xC3\n"}, "strings0.txt:1: the line is not valid UTF-8"},
  };
  for (const Case& c : cases) {
    const TProcessResult r = Generate(c.Sources);
    EXPECT_EQ(r.ExitCode, 1) << c.Complaint;
    EXPECT_NE(r.Error.find(c.Complaint), std::string::npos) << r.Error;
  }
}

}  // namespace
