// What the desktop opener lets through, as one table of cases through a recording opener, and
// the help service's pages.

#include "platform/gui/desktopopener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/gui/helpservice.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"

using namespace gui_test;

namespace {

// Each test gets its own directory tree and an opener that records addresses instead of starting a
// program. Teardown undoes both, so one test cannot see what another one opened.
class DesktopOpener : public testing::Test {
 protected:
  void SetUp() override {
    // The lambda holds this, so it must be gone before the fixture is; TearDown clears it.
    // Returning true plays a desktop that accepted the address, which leaves a false result to the
    // checks made before it.
    SetDesktopOpener([this](const AnsiString& url) {
      opened.push_back(url);
      return true;
    });
    // The temporary file is made just to obtain a unique name. It is deleted again and ".d/" is
    // added, so a name ending in zarn-opener1 would give zarn-opener1.d/. The trailing slash lets
    // paths be built by plain concatenation.
    const AnsiString unique = CreateTempFile("", "zarn-opener", "");
    DeleteFile(unique);
    root = unique + ".d/";
    base = root + "base/";
    ForceDirectories(base + "sub/");
    // A sibling of base, so that base + "../outside/" reaches it. The file in it really exists, so
    // a refusal cannot be put down to a missing file.
    ForceDirectories(root + "outside/");
    Write(base + "page.html");
    Write(base + "sub/data.txt");
    Write(root + "outside/secret.txt");
    Write(base + "tool.sh");
    ::chmod((base + "tool.sh").c_str(), 0755);
    Write(base + "launcher.desktop");
    // By its path the link lies inside base, but it resolves to a file outside. A check that
    // compared path text alone would let it through.
    std::filesystem::create_symlink((root + "outside/secret.txt").c_str(), (base + "link.txt").c_str());
  }
  void TearDown() override {
    SetDesktopOpener(nullptr);
    SetHelpRequestObserver(nullptr);
    // Removing root takes base and outside together; remove_all deletes the symbolic link itself
    // and does not follow it.
    std::filesystem::remove_all(root.c_str());
  }
  // The temporary stream is closed at the end of the statement, so the one-byte file is complete
  // when Write returns.
  static void Write(const AnsiString& name) { std::ofstream(name) << "x"; }

  std::vector<AnsiString> opened;
  AnsiString root, base;
};

// Open receives base as an argument because the table is built before a fixture has created its
// directories.
struct OpenCase {
  const char* Name;
  bool Opens;
  std::function<bool(const AnsiString& base)> Open;
};

// The local cases pass base twice, once within the path and once as the folder the file has to
// stay in.
const OpenCase kCases[] = {
    {"Https", true,
     [](const AnsiString&) { return OpenURL("https://pubchem.ncbi.nlm.nih.gov/compound/702"); }},
    {"Http", true, [](const AnsiString&) { return OpenURL("http://example.org/a?b=c"); }},
    {"FileScheme", false, [](const AnsiString&) { return OpenURL("file:///etc/passwd"); }},
    {"JavaScript", false, [](const AnsiString&) { return OpenURL("javascript:alert(1)"); }},
    {"UncheckedMailto", false, [](const AnsiString&) { return OpenURL("mailto:someone@example.org"); }},
    {"CheckedAddress", true, [](const AnsiString&) { return OpenMailAddress("chemist@example.org"); }},
    {"TwoAddresses", false, [](const AnsiString&) { return OpenMailAddress("a@example.org,b@example.org"); }},
    {"AddressWithHeaders", false,
     [](const AnsiString&) { return OpenMailAddress("a@example.org?cc=b@x.org"); }},
    {"FileInside", true, [](const AnsiString& b) { return OpenLocalFile(b + "sub/data.txt", b); }},
    {"FileOutside", false, [](const AnsiString& b) { return OpenLocalFile(b + "../outside/secret.txt", b); }},
    {"LinkLeadingOutside", false, [](const AnsiString& b) { return OpenLocalFile(b + "link.txt", b); }},
    {"Executable", false, [](const AnsiString& b) { return OpenLocalFile(b + "tool.sh", b); }},
    {"DesktopEntry", false, [](const AnsiString& b) { return OpenLocalFile(b + "launcher.desktop", b); }},
    {"Folder", false, [](const AnsiString& b) { return OpenLocalFile(b + "sub", b); }},
    {"Missing", false, [](const AnsiString& b) { return OpenLocalFile(b + "none.txt", b); }},
};

class DesktopOpenerCases : public DesktopOpener, public testing::WithParamInterface<OpenCase> {};

TEST_P(DesktopOpenerCases, OpensOnlyWhatThePolicyAllows) {
  AnsiString message;
  // A refusal shows a message box, so its answer is queued before the call; the box's text ends up
  // in message.
  if (!GetParam().Opens) AnswerNextMessageBox(mrOk, &message);
  EXPECT_EQ(GetParam().Open(base), GetParam().Opens);
  // The record is checked as well as the result, so a call that reports a refusal but opens the
  // address still fails.
  EXPECT_EQ(opened.size(), GetParam().Opens ? 1u : 0u);
  if (!GetParam().Opens) {
    EXPECT_FALSE(message.empty());
  }
}

// The case names become part of the test names, so they have to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Policy, DesktopOpenerCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<OpenCase>& p) { return p.param.Name; });

TEST_F(DesktopOpener, LocalFilesOpenAsFileAddressesWithTheirAnchor) {
  ASSERT_TRUE(OpenLocalFile(base + "page.html", base, "83"));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].substr(0, 8), "file:///");
  EXPECT_NE(opened[0].find("page.html#83"), AnsiString::npos);
}

TEST_F(DesktopOpener, HelpFilesStandForPagesAndContextNumbersForAnchors) {
  std::vector<THelpRequest> requests;
  SetHelpRequestObserver([&](const THelpRequest& r) { requests.push_back(r); });
  // There is no page.hlp on disk: the name is turned into page.html, which SetUp wrote, and
  // context 12 becomes the anchor #12.
  EXPECT_TRUE(WinHelp(base + "page.hlp", HELP_CONTEXT, 12));
  EXPECT_TRUE(WinHelp(base + "page.hlp", HELP_FINDER));
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_NE(opened[0].find("page.html#12"), AnsiString::npos);
  EXPECT_EQ(opened[1].find('#'), AnsiString::npos);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].Command, HELP_FINDER);

  AnsiString message;
  AnswerNextMessageBox(mrOk, &message);
  // Neither missing.hlp nor a page for it exists. The message gives the bare file name without its
  // directory, and the count of opened addresses stays at 2.
  EXPECT_FALSE(WinHelp(base + "missing.hlp", HELP_CONTENTS));
  EXPECT_EQ(message, "No help is installed for missing.hlp.");
  EXPECT_EQ(opened.size(), 2u);
}

}  // namespace
