#pragma once
// The fixture of the import tests: a document window over a new or a filled database, the field
// matching answered by name without a dialog (with the duplicates and bad-records files the test
// chose), the log in the scratch folder, scripted message boxes, and SD files
// made from the NCI sample of Debian's rdkit-data.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/int32list.h"
#include "core/programoptions.h"
#include "docwindow/ui/mdichild.h"
#include "docwindow/ui/tests/framewindow.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/textedit.h"
#include "platform/gui/application.h"
#include "platform/gui/modal.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/msgbox.h"
#include "platform/gui/rxctrls.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "transfer/ui/importcommands.h"

inline std::string ImportFileText(const std::string& Name) {
  std::ifstream in(Name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteImportFile(const std::string& Name, const std::string& Text) {
  std::ofstream(Name, std::ios::binary) << Text;
}

// The text with every LF as CR LF.
inline std::string WithCRLF(const std::string& Text) {
  std::string out;
  for (const char c : Text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Record K (1-based) of the NCI sample as an SD record with its items, "$$$$" line included.
inline std::string NCISDRecord(int32_t K) {
  const TNCIRecord& r = NCISampleRecord(K);
  std::string text = r.Molfile;
  if (!text.empty() && text.back() != '\n') text += '\n';
  for (const auto& [name, value] : r.Items) text += ">  <" + name + ">\n" + value + "\n\n";
  return text + "$$$$\n";
}

inline size_t CountOf(const std::string& Text, const std::string& Piece) {
  size_t n = 0;
  for (size_t at = Text.find(Piece); at != std::string::npos; at = Text.find(Piece, at + 1)) ++n;
  return n;
}

class ImportWindowTest : public frame_window_test::FrameWindowTest {
 protected:
  void SetUp() override {
    FrameWindowTest::SetUp();
    options = ProgramOptions();
    ProgramOptions().ImportLogFileName = folder.Name("import.log");
    services = ContentDialogServices();
    TContentDialogServices matching = services;
    matching.ManualFieldMatch = [this](TFullDBContent& Source, TFullDBContent* Destination, const AnsiString&,
                                       const AnsiString&, const AnsiString&, TInt32List* Match, bool,
                                       AnsiString& Dup, AnsiString& Bad, AnsiString&, bool) {
      ++matchings;
      Match->Clear();
      for (int32_t i = 0; i < Source.Count(); ++i)
        Match->Add(i < 3 ? i : Destination->FindField(Source.SingleBase(i)->FieldName, -1));
      Dup = dupName;
      Bad = badName;
      return matchAnswer;
    };
    RegisterContentDialogServices(std::move(matching));
  }
  void TearDown() override {
    RegisterContentDialogServices(services);
    ProgramOptions() = options;
    QuickTemporaryImport = false;
    ClearModalHooks();
    CloseResults();
    FrameWindowTest::TearDown();
  }
  // A window over a new database with the three fixed fields.
  void OpenNew() {
    TList none;
    child = new TMDIChild(CreateFixtureDatabase(folder.Path(), "new", none), 700, 500, false);
    gui_test::ProcessEvents();
  }
  // A window over the fixture database of Count records (SMILES and Index fields).
  void OpenFilled(int32_t Count) {
    child = new TMDIChild(OpenFixtureDatabase(MakeFixtureDatabase(folder.Path(), "work", Count)), 700, 500, false);
    SwitchUpdate(*child, true);
  }
  TDBManager* db() const { return child->Manager(); }
  // A window over a database with records opens with update mode off.
  static void SwitchUpdate(TMDIChild& Window, bool On) {
    Window.rxSwitchUpdate->SetStateOn(On);
    gui_test::ProcessEvents();
    EXPECT_EQ(Window.UpdateEnable(), On);
  }
  AnsiString WriteSD(const std::string& Name, const std::string& Text) const {
    WriteImportFile(folder.Name(Name), Text);
    return folder.Name(Name);
  }
  std::string LogText() const { return ImportFileText(folder.Name("import.log")); }
  // The "Import results" windows still open.
  std::vector<TFormTextEdit*> Results() const {
    std::vector<TFormTextEdit*> found;
    for (int32_t i = 0; i < Application->ComponentCount(); ++i)
      if (auto* w = dynamic_cast<TFormTextEdit*>(Application->Components(i)); w && w->Caption() == "Import results")
        found.push_back(w);
    return found;
  }
  void CloseResults() {
    for (TFormTextEdit* w : Results()) delete w;
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const TMessageBoxRequest& request : boxes->Requests()) texts.push_back(request.Text);
    return texts;
  }

  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
  TMDIChild* child = nullptr;
  TProgramOptions options;
  TContentDialogServices services;
  int32_t matchings = 0;
  bool matchAnswer = true;
  AnsiString dupName, badName;
};
