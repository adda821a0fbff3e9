// The started program on a database of 2,000 NCI structures: Diversity > "Diversity of dataset..."
// shows one minus the mean pairwise cosine index of the records' screen sets, which NumPy computes
// from the sets the diversity object holds; the entry is disabled for a single record; F1 on the
// highlighted entry asks for its help topic. With ZARN_SCREENSHOT_DIR set, the message over the
// window and the highlighted entry are saved as pictures.
#include <gtest/gtest.h>

#include <QMenu>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "analysis/diversitycalc.h"
#include "app/tests/documentmenus.h"
#include "app/tests/mainwindowwalk.h"
#include "app/tests/smilesdatabase.h"
#include "core/int32list.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "formats/smiles/smilesparser.h"
#include "forms/testing/fixturedatabase.h"
#include "molecule/drawingservices.h"
#include "platform/gui/helpservice.h"
#include "platform/gui/keys.h"
#include "platform/gui/msgdialog.h"
#include "schema/fielddef.h"
#include "shell/ui/mainform.h"

using namespace gui_test;

namespace {

class DiversityProgramTest : public DocumentMenusTest {
 protected:
  // A database of the first Count structures of the NCI sample that read; its definition file.
  AnsiString MakeBase(const char* Name, int32_t Count) {
    return MakeSmilesBase(folder.Name(Name), Name, NciSmiles(static_cast<size_t>(Count), false)) + ".zov";
  }
};

TEST_F(DiversityProgramTest, DiversityOfDatasetIsOneMinusTheMeanPairwiseCosine) {
  TMDIChild* child = OpenThroughFileMenu(MakeBase("nci", 2000));
  ASSERT_NE(child, nullptr);
  ASSERT_EQ(child->ENumerator()->Count(), 2000);
  ASSERT_TRUE(EnabledWhenOpened(MainZarnForm->Diversity, "Diversity1"));

  // The screen sets as the command's collection gives them to the diversity object.
  TInt32List records;
  for (int32_t i = 0; i < child->ENumerator()->Count(); ++i)
    records.Add(child->ENumerator()->getAsLongint(i));
  TDiversityCalculations sets(nullptr, false, records.Count());
  sets.SetCanAddNewScreen(true);
  ASSERT_TRUE(child->Manager()->DiversityCollect(&sets, &records, nullptr, nullptr, nullptr, nullptr, false));
  ASSERT_GT(sets.NMolecules(), 1900);
  const std::string screens = folder.Name("screens.txt");
  {
    std::ofstream out(screens);
    for (int32_t m = 1; m <= sets.NMolecules(); ++m) {
      const int32_t* p = nullptr;
      const int32_t n = sets.GetNumberOfScreens(m, p);
      for (int32_t i = 0; i < n; ++i) out << (i ? " " : "") << p[i];
      out << "\n";
    }
  }
  const TProcessResult numpy = Python({"-c", R"(
import sys, numpy
rows = [list(map(int, l.split())) for l in open(sys.argv[1])]
columns = {s: c for c, s in enumerate(sorted({s for r in rows for s in r}))}
x = numpy.zeros((len(rows), len(columns)), dtype=numpy.float32)
for i, r in enumerate(rows): x[i, [columns[s] for s in r]] = 1.0 / numpy.sqrt(len(r))
g = (x @ x.T).astype(numpy.float64)
n = len(rows)
print(repr(1 - (g.sum() - numpy.trace(g)) / (n * (n - 1))))
)",
                                       screens});
  ASSERT_EQ(numpy.ExitCode, 0) << numpy.Error;
  const double expected = std::strtod(numpy.Output.c_str(), nullptr);

  // The message as the user sees it, over the window.
  InstallGuiMessageBoxes();
  std::string text;
  OnNextModal([&](TForm* Form) {
    ASSERT_TRUE(IsMessageDialog(Form)) << Form->Caption();
    text = MessageDialogText(Form);
    Shot("diversity_of_dataset.png");
    ClickModalButton(Form, mrOk);
  });
  PickMenuItem(MainZarnForm->Diversity1);
  ProcessEvents();
  const std::string prefix = "Diversity = ";
  ASSERT_EQ(text.rfind(prefix, 0), 0u) << text;
  EXPECT_NEAR(std::strtod(text.c_str() + prefix.size(), nullptr), expected, 1e-5) << text;
  EXPECT_NE(text.find("\r\n\r\nDiversity was calculated by formula sum(Dissimilarity)/N**2,\r\n"
                      "cosine coefficients were used"),
            std::string::npos)
      << text;
  // The window keeps its order of records.
  EXPECT_EQ(child->ENumerator()->Count(), 2000);
}

// F1 while the entry is highlighted in the open Diversity menu asks the program's help for the
// entry's topic; without an installed help page the user is told so.
TEST_F(DiversityProgramTest, F1OnTheHighlightedEntryOpensItsHelpTopic) {
  TMDIChild* child = OpenThroughFileMenu(MakeBase("nci", 2000));
  ASSERT_NE(child, nullptr);
  std::vector<THelpRequest> requests;
  SetHelpRequestObserver([&requests](const THelpRequest& Request) { requests.push_back(Request); });
  HighlightMenuItem(MainZarnForm->Diversity1);
  ASSERT_TRUE(MainZarnForm->Diversity1->Enabled());
  Shot("diversity_entry_highlighted.png");
  InstallGuiMessageBoxes();
  std::string text;
  OnNextModal([&](TForm* Form) {
    ASSERT_TRUE(IsMessageDialog(Form)) << Form->Caption();
    text = MessageDialogText(Form);
    Shot("diversity_entry_help.png");
    ClickModalButton(Form, mrOk);
  });
  PressMenuKey(VK_F1);
  SetHelpRequestObserver(nullptr);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].HelpFile, Application->HelpFile());
  EXPECT_TRUE(requests[0].HelpFile.ends_with("/zarn_v3.hlp")) << requests[0].HelpFile;
  EXPECT_EQ(requests[0].Command, HELP_CONTEXT);
  EXPECT_EQ(requests[0].Data, 114u);
  EXPECT_EQ(text, "No help is installed for zarn_v3.hlp.");
  // The menu closed; the command did not run.
  EXPECT_FALSE(MainZarnForm->Diversity->SubMenu()->isVisible());
  EXPECT_EQ(child->ENumerator()->Count(), 2000);
}

TEST_F(DiversityProgramTest, TheEntryIsDisabledForASingleRecord) {
  TMDIChild* child = OpenThroughFileMenu(MakeBase("one", 1));
  ASSERT_NE(child, nullptr);
  EXPECT_FALSE(EnabledWhenOpened(MainZarnForm->Diversity, "Diversity1"));
  PickMenuItem(MainZarnForm->Diversity1);
  ProcessEvents();
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
