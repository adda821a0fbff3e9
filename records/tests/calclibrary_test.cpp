// Library equations: the test library "zcalctest.so" lies in the test program's folder, where the
// program looks for libraries named by data.

#include "records/calclibrary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/undef.h"
#include "platform/rtl/dynlib.h"
#include "platform/rtl/files.h"
#include "records/calcdata.h"
#include "records/tests/calcfields.h"

namespace {

// Runs library equations against a real shared library and checks which file and function they
// reach and what the function receives. An equation goes through the same compile and calculate
// steps as any other; the library keeps the text, length and parameter of its last recording call
// in globals, and LastCall reads them back afterwards. The fixture also records library loads
// through an observer, so that a refused name can be told from a load that failed later.
struct TLastCall {
  std::string Text;
  int32_t Length = -1, Param = -1;
};

TLastCall LastCall() {
  using TLastCallFunction = const char* (*)(int32_t*, int32_t*);
  const HMODULE library = LoadLibrary(ProgramFolder() + "zcalctest.so");
  EXPECT_NE(library, nullptr);
  TLastCall call;
  const auto last = reinterpret_cast<TLastCallFunction>(GetProcAddress(library, "LastCall"));
  // The pointer leads into the library's own string, which the next recording call overwrites, so
  // the text is copied at once. The copy goes by length because the text ends in a NUL that
  // belongs to it.
  const char* text = last(&call.Length, &call.Param);
  call.Text.assign(text, call.Length > 0 ? static_cast<size_t>(call.Length) : 0);
  return call;
}

class LibraryEquation : public testing::Test {
 protected:
  void SetUp() override {
    fields = CalcFieldList();
    record = std::make_unique<TFullEntryContent>(fields.get(), nullptr, 0, 0);
    SetReal(*record, cfA, 1.5f);
    record->GetEntryContent(cfName)->FS[0] = "benzene";
    SetLibraryLoadObserver([this](const AnsiString& name) { loads.push_back(name); });
  }
  // The observer holds a pointer to this fixture, so it must be gone before the fixture is
  // destroyed.
  void TearDown() override { SetLibraryLoadObserver({}); }
  float Calculate(const char* Written, int32_t Param = 0) {
    AnsiString equation = Written;
    CompileFieldReferences(equation, *fields);
    return CalculateFieldValue(equation, *record, NoRow, Param);
  }
  std::unique_ptr<TFullDBContent> fields;
  std::unique_ptr<TFullEntryContent> record;
  std::vector<AnsiString> loads;
};

TEST_F(LibraryEquation, TheDefaultFunctionReceivesTheRecordAsNamedLines) {
  EXPECT_EQ(Calculate("DLL:zcalctest.dll"), 42.5f);
  const TLastCall call = LastCall();
  std::string expected;
  // The expected text has one line for each field of the record in order, the fixed ones included,
  // and a single NUL at the end that counts towards the length.
  for (int32_t i = 0; i < record->Count(); ++i) {
    TSingleEntry* value = record->GetEntryContent(i);
    expected += "@@@" + value->FSingleField->FieldName + "=" + value->AsStringText() + "\r\n";
  }
  expected += '\0';
  EXPECT_EQ(call.Text, expected);
  EXPECT_EQ(call.Length, static_cast<int32_t>(expected.size()));
  EXPECT_EQ(call.Param, 0);
  EXPECT_NE(call.Text.find("1.5\r\n@@@AB="), std::string::npos) << call.Text;
  EXPECT_NE(call.Text.find("@@@Name=benzene\r\n"), std::string::npos) << call.Text;
}

TEST_F(LibraryEquation, ANamedFunctionIsFoundInItsOwnLetterCase) {
  const float length = Calculate("dll: ZCalcTest.DLL : Calc_Mixed ", 1);
  // Calc_Mixed returns the length it was given, whereas the default function returns 42.5, so this
  // shows which of the two ran.
  EXPECT_EQ(length, static_cast<float>(LastCall().Length));
  EXPECT_EQ(LastCall().Param, 1);
  EXPECT_TRUE(IsUndefReal(Calculate("DLL:zcalctest.so:calc_mixed")));  // exports are case-sensitive
  EXPECT_TRUE(IsUndefReal(Calculate("DLL:zcalctest.so:NoSuchFunction")));
}

TEST_F(LibraryEquation, NamesWithAFolderLoadNothing) {
  const std::string folder = ProgramFolder();
  for (const std::string& written : std::vector<std::string>{
           "DLL:./zcalctest.so", "DLL:../records/zcalctest.so", "DLL:" + folder + "zcalctest.so",
           "DLL:..\\zcalctest.dll", "DLL:..", "DLL:", "DLL::CalculateData"}) {
    EXPECT_TRUE(IsUndefReal(Calculate(written.c_str()))) << written;
  }
  // Even the full path of the existing library is refused, and refused before any load.
  EXPECT_TRUE(loads.empty());
}

TEST_F(LibraryEquation, AMissingLibraryIsTriedAgainNextTime) {
  // The process number keeps test runs that share the folder from using the same file.
  const std::string name = "zcalclater" + std::to_string(::getpid()) + ".so";
  const std::string equation = "DLL:" + name;
  std::filesystem::remove(ProgramFolder() + name);
  EXPECT_TRUE(IsUndefReal(Calculate(equation.c_str())));
  EXPECT_TRUE(loads.empty());
  std::filesystem::copy_file(ProgramFolder() + "zcalctest.so", ProgramFolder() + name);
  // The failed attempt above must not be remembered, or the file copied in since would not be
  // found.
  EXPECT_EQ(Calculate(equation.c_str()), 42.5f);
  EXPECT_EQ(Calculate(equation.c_str()), 42.5f);
  EXPECT_EQ(loads.size(), 1u);  // then kept loaded
  std::filesystem::remove(ProgramFolder() + name);
}

TEST(ProgramFolderLibrary, FindsBareNamesIgnoringCaseWithDllStandingForSo) {
  const AnsiString path = ProgramFolder() + "zcalctest.so";
  EXPECT_EQ(ProgramFolderLibrary("zcalctest.so"), path);
  EXPECT_EQ(ProgramFolderLibrary("ZCALCTEST.Dll"), path);
  EXPECT_EQ(ProgramFolderLibrary("zcalctest"), path);
  // Only a missing extension or dll leads to the .so file; another extension finds nothing.
  EXPECT_EQ(ProgramFolderLibrary("zcalctest.txt"), "");
  EXPECT_EQ(ProgramFolderLibrary("sub/zcalctest.so"), "");
}

}  // namespace
