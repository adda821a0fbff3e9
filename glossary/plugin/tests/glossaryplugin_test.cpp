// The exports of the built library, loaded from a folder of its own with a small data set beside it;
// the test program gives the library the runtime and the controls, as the program does.
#include <gtest/gtest.h>

#include <QTimer>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "core/ui/aboutun.h"
#include "core/ui/combsize.h"
#include "editor/ui/structw.h"
#include "glossary/tests/glossfixture.h"
#include "glossary/ui/glosform.h"
#include "platform/gui/application.h"
#include "platform/gui/modal.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/dynlib.h"
#include "platform/rtl/glossaryabi.h"
#include "platform/rtl/hostabi.h"
#include "platform/rtl/variant.h"

using namespace glossary_test;

namespace {

// The open glossary windows.
std::vector<TFormDisplayGlossary*> GlossaryWindows() {
  // The library creates its windows with the shared Application as owner, so the test finds them
  // among its components.
  std::vector<TFormDisplayGlossary*> windows;
  for (int32_t i = 0; i < Application->ComponentCount(); ++i)
    if (auto* w = dynamic_cast<TFormDisplayGlossary*>(Application->Components(i))) windows.push_back(w);
  return windows;
}

// Gives each test a freshly loaded library in a scratch folder of its own, with its four exports
// looked up by name.
class GlossaryPluginTest : public testing::Test {
 protected:
  void SetUp() override {
    // The library looks for its data beside its own file, so it is copied into the folder that
    // receives the small set.
    std::filesystem::copy_file(ZARN_GLOSSARY_LIBRARY, folder.Name("Glossary.so").c_str());
    folder.Write("comp.dat", OneCharacterPieces());
    // The names are given out of order, so a list that starts with "Acetone" shows that they were
    // sorted.
    WriteSet(folder, "glos1.", {"Water", "Acetone"}, {Ethane(), Ethane(30)});
    library = LoadLibrary(folder.Name("Glossary.so"));
    ASSERT_NE(library, nullptr) << GetLibraryError();
    getMenuItemName = reinterpret_cast<TGetMenuItemNameProc>(GetProcAddress(library, "GetMenuItemName"));
    invokeService = reinterpret_cast<TInvokeServiceProc>(GetProcAddress(library, "InvokeService"));
    displayFromAX = reinterpret_cast<TDisplayGlossary>(GetProcAddress(library, "DisplayFromAX"));
    getHelpDescription =
        reinterpret_cast<TGetHelpDescriptionProc>(GetProcAddress(library, "GetHelpDescription"));
    ASSERT_TRUE(getMenuItemName && invokeService && displayFromAX && getHelpDescription);
  }
  void TearDown() override {
    // This also runs when SetUp stopped early, hence the null check. The library goes before the
    // folder member removes its files.
    if (library) FreeLibrary(library);
  }
  static std::string BlockText(HGLOBAL Block) {
    const auto* bytes = static_cast<const char*>(GlobalLock(Block));
    // The block's size bounds the search for the zero byte, and the text is copied before the
    // block is unlocked.
    std::string text(bytes, strnlen(bytes, GlobalSize(Block)));
    GlobalUnlock(Block);
    return text;
  }
  ScratchFolder folder;
  HMODULE library = nullptr;
  TGetMenuItemNameProc getMenuItemName = nullptr;
  TInvokeServiceProc invokeService = nullptr;
  TDisplayGlossary displayFromAX = nullptr;
  TGetHelpDescriptionProc getHelpDescription = nullptr;
};

// 44 characters, so a block needs 45 bytes to hold the text with its zero byte.
const std::string ServiceData = "&Trivial names|&Trivial names...|-|&About...";

}  // namespace

TEST_F(GlossaryPluginTest, TheMenuNameIsCutToTheBuffer) {
  struct TCase {
    int32_t MaxLen;
    std::string Written;
  } cases[] = {{8, "&Process"}, {100, "&Process structures"}, {0, ""}, {-1, ""}};
  // The full name has 19 characters: 8 cuts it after "&Process", 100 leaves it whole, and zero or
  // a negative length writes nothing.
  for (const TCase& c : cases) {
    char buffer[128];
    // The filler makes a write past the returned count visible.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(getMenuItemName(buffer, c.MaxLen), static_cast<int32_t>(c.Written.size())) << c.MaxLen;
    EXPECT_EQ(std::string(buffer, c.Written.size()), c.Written);
    EXPECT_EQ(buffer[c.Written.size()], 'x') << "no zero byte is written";
  }
}

TEST_F(GlossaryPluginTest, CommandZeroDescribesTheMenuInABlockThatHoldsIt) {
  HGLOBAL data = nullptr;
  EXPECT_EQ(invokeService(0, &data), 1);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(GlobalSize(data), 1000u);
  EXPECT_EQ(BlockText(data), ServiceData);
  // A block of the caller's that holds the text is used as it is.
  HGLOBAL same = data;
  EXPECT_EQ(invokeService(0, &data), 1);
  EXPECT_EQ(data, same);
  GlobalFree(data);
  // One too small is never written past: it is freed and a new one given.
  data = GlobalAlloc(GMEM_MOVEABLE, ServiceData.size());
  EXPECT_EQ(invokeService(0, &data), 1);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(GlobalSize(data), 1000u);
  EXPECT_EQ(BlockText(data), ServiceData);
  GlobalFree(data);
  // 45 bytes are exactly enough, so this block must be kept.
  data = GlobalAlloc(GMEM_MOVEABLE, ServiceData.size() + 1);
  same = data;
  EXPECT_EQ(invokeService(0, &data), 1);
  EXPECT_EQ(data, same);
  EXPECT_EQ(BlockText(data), ServiceData);
  GlobalFree(data);
  // Without a place for the handle there is nothing to fill, and the call reports failure.
  EXPECT_EQ(invokeService(0, nullptr), 0);
}

TEST_F(GlossaryPluginTest, CommandsTwoAndThreeFreeTheBlockAndThreeShowsTheVersionTexts) {
  // 7 stands for a number the library does not know; its block must stay with the caller.
  for (int32_t command : {2, 3, 7}) {
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, 16);
    AnsiString product, version, comments;
    if (command == 3)
      gui_test::OnNextModal([&](TForm* form) {
        auto* box = dynamic_cast<TAboutBox*>(form);
        ASSERT_NE(box, nullptr);
        product = box->ProductName->Caption();
        version = box->Version->Caption();
        comments = box->Comments->Caption();
        form->SetModalResult(mrOk);
      });
    // Command 0 alone can report 1; the others return 0 even when they have done their work.
    EXPECT_EQ(invokeService(command, &data), 0);
    if (command == 7) {
      EXPECT_NE(data, nullptr) << "an unknown command does nothing";
      GlobalFree(data);
      continue;
    }
    EXPECT_EQ(data, nullptr) << command;
    if (command == 3) {
      EXPECT_EQ(product, "Glossary");
      EXPECT_EQ(version, ZARN_GLOSSARY_VERSION);
      EXPECT_NE(comments.find("Trivial names"), AnsiString::npos);
    }
  }
}

// Command 1 waits in its own message loop until the window is closed, also when the command comes
// again meanwhile; the window is freed once.
TEST_F(GlossaryPluginTest, CommandOneWaitsForItsModelessWindowAlsoWhenCalledAgain) {
  std::vector<std::string> steps;
  HGLOBAL inner = GlobalAlloc(GMEM_MOVEABLE, 8);
  // The outer command blocks in its message loop, so the checks are queued first and run from
  // inside that loop.
  QTimer::singleShot(0, [&] {
    std::vector<TFormDisplayGlossary*> open = GlossaryWindows();
    ASSERT_EQ(open.size(), 1u);
    TFormDisplayGlossary* window = open[0];
    EXPECT_TRUE(window->Visible());
    EXPECT_FALSE(window->Modal());
    EXPECT_TRUE(window->BitCopy->Visible());  // readied for use without a modal caller
    ASSERT_EQ(window->ListNames->Items().Count(), 2);
    EXPECT_EQ(window->ListNames->Items().Strings(0), "Acetone");
    // A structure is already shown at opening, before any name is picked.
    EXPECT_EQ(window->StructureWindow1->Molecule()->FAtom->NAtoms(), 2u);
    steps.push_back("shown");
    // Queued before the second command, which blocks in turn; it therefore fires in the inner loop
    // while both calls are waiting.
    QTimer::singleShot(0, [&steps, window] {
      EXPECT_EQ(GlossaryWindows().size(), 1u) << "the second command shows the same window";
      steps.push_back("closing");
      window->Close();
    });
    EXPECT_EQ(invokeService(1, &inner), 0);
    steps.push_back("inner returned");
  });
  HGLOBAL outer = GlobalAlloc(GMEM_MOVEABLE, 8);
  EXPECT_EQ(invokeService(1, &outer), 0);
  steps.push_back("outer returned");
  // Both blocks were freed before the waiting began, and the handles set to null.
  EXPECT_EQ(outer, nullptr);
  EXPECT_EQ(inner, nullptr);
  // The inner loop sees the closed window first, frees it and clears the shared pointer. The outer
  // loop then finds the pointer changed and returns without touching the window.
  EXPECT_EQ(steps, (std::vector<std::string>{"shown", "closing", "inner returned", "outer returned"}));
  EXPECT_TRUE(GlossaryWindows().empty());
  // The next command makes a new window.
  QTimer::singleShot(0, [] {
    ASSERT_EQ(GlossaryWindows().size(), 1u);
    GlossaryWindows()[0]->Close();
  });
  // The handle is null after the first round, which the command accepts.
  invokeService(1, &outer);
  EXPECT_TRUE(GlossaryWindows().empty());
}

namespace {

// What the callback received, with a call count that would show a repeated notification.
struct TPick {
  int Calls = 0;
  int32_t Atom = 0, Bond = 0;
  uint32_t Atoms = 0;
};

// Data returns the pointer stored in the TMethod, here the test's TPick. The molecule arrives as a
// pointer to a Variant and is unpacked during the call; just its atom count is kept.
extern "C" void PickCallback(void* Data, void*, int32_t SelAtom, int32_t SelBond, const void* Molecule) {
  auto* pick = static_cast<TPick*>(Data);
  ++pick->Calls;
  pick->Atom = SelAtom;
  pick->Bond = SelBond;
  TSimpleMolecule m;
  m.VariantToMolecule(*static_cast<const Variant*>(Molecule));
  pick->Atoms = m.FAtom->NAtoms();
}

}  // namespace

TEST_F(GlossaryPluginTest, DisplayFromAXCallsBackOnceWithThePickAndCloses) {
  TPick pick;
  bool modal = false;
  gui_test::OnNextModal([&](TForm* form) {
    auto* window = dynamic_cast<TFormDisplayGlossary*>(form);
    ASSERT_NE(window, nullptr);
    modal = window->Modal();
    // The copy button is hidden here, unlike in the modeless window of command 1.
    EXPECT_FALSE(window->BitCopy->Visible());
    ASSERT_TRUE(window->StructureWindow1->OnSelection);
    // Raises the editor's selection event directly with atom 0 and bond 1. No modal result is set,
    // so the window has to close by itself after the selection.
    window->StructureWindow1->OnSelection(window->StructureWindow1, 0, {}, 5, 5, 0, 1);
  });
  // The inner cast lets the compiler check the callback's signature before the pointer loses its
  // type.
  TMethod callback{reinterpret_cast<void*>(static_cast<TChemGlosOnSelectionProc>(&PickCallback)), &pick};
  displayFromAX(0, callback);
  EXPECT_TRUE(modal);
  EXPECT_EQ(pick.Calls, 1);
  EXPECT_EQ(pick.Atom, 0);
  EXPECT_EQ(pick.Bond, 1);
  EXPECT_EQ(pick.Atoms, 2u);
  EXPECT_TRUE(GlossaryWindows().empty());
}

TEST_F(GlossaryPluginTest, TheHelpDescriptionFillsBothTexts) {
  char title[1001], file[1001];
  // With the filler in place the comparisons hold only if the zero bytes are written too, unlike
  // in the menu name.
  std::memset(title, 'x', sizeof title);
  std::memset(file, 'x', sizeof file);
  getHelpDescription(title, file);
  EXPECT_STREQ(title, "Trivial names");
  EXPECT_STREQ(file, "GLOSSARY.hlp");
  // Either pointer may be null; its text is then skipped.
  getHelpDescription(nullptr, nullptr);
}
