// The Tools menu's prediction files in the started program: the files found at start-up stand in
// "Predict" and "Predict description" with tags 1, 2, …; "Create file for prediction..." learns
// the atom-assigned values of the records the window shows, in its order, into a code file equal
// to one built from the same structures and values directly, which then joins both menus; a drawn
// structure's predictions show in "Results of properties prediction" (a structure that cannot be
// predicted shows none); the fragment browser renames a file's entries; an external file opened
// twice is added once; a build that fails leaves the main window enabled and no data file open.
// With ZARN_SCREENSHOT_DIR set, the screen is saved at each window.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/predfiles.h"
#include "analysis/spheres.h"
#include "analysis/ui/definepredict.h"
#include "analysis/ui/predictshow.h"
#include "analysis/ui/spheredemo.h"
#include "app/tests/documentmenus.h"
#include "core/ui/showprocess.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/editedmolecule.h"
#include "editor/ui/pomekinternal.h"
#include "editor/ui/sedial.h"
#include "editor/ui/structed.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/testing/fixturedatabase.h"
#include "molecule/atomarray.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/menus.h"
#include "platform/gui/sysmetrics.h"
#include "platform/gui/testing/harness.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "shell/ui/mainform.h"

using namespace gui_test;
namespace fs = std::filesystem;

namespace {

constexpr int32_t kRecords = 60;
constexpr int32_t ChargesID = 4;

// The value of atom A (1-based) of record K.
float AtomValue(int32_t K, uint32_t A) {
  return static_cast<float>((K * 7 + static_cast<int32_t>(A) * 3) % 11) * 0.25f;
}

std::string Bytes(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The files inside Folder that the process's descriptors hold open.
std::multiset<std::string> OpenFiles(const std::string& Folder) {
  std::multiset<std::string> files;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const std::string target = fs::read_symlink(entry.path(), error).string();
    if (!error && target.rfind(Folder, 0) == 0) files.insert(target);
  }
  return files;
}

class PredictionMenuTest : public DocumentMenusTest {
 protected:
  // Two code files lie in the folder the start-up scans.
  void BeforeMainWindow() override {
    fs::create_directories(folder.Name("codes"));
    ASSERT_TRUE(TSpheresCodes::PrepareFile(folder.Name("codes/alpha.cdg"), "Alpha shifts", sdValues, 3, 1));
    ASSERT_TRUE(TSpheresCodes::PrepareFile(folder.Name("codes/beta.cdg"), "Beta shifts", sdValues, 3, 1));
    ScanPredictionFiles({folder.Name("codes")});
  }
  void TearDown() override {
    ScanPredictionFiles({});
    DocumentMenusTest::TearDown();
  }
  // The entries of a prediction submenu after its separator: caption and tag.
  static std::vector<std::pair<std::string, intptr_t>> Entries(TMenuItem* Menu) {
    std::vector<std::pair<std::string, intptr_t>> entries;
    for (int32_t i = 0; i < Menu->Count(); ++i)
      if (Menu->Items(i)->Tag() > 0) entries.emplace_back(Menu->Items(i)->Caption(), Menu->Items(i)->Tag());
    return entries;
  }
  static TMenuItem* EntryOf(TMenuItem* Menu, intptr_t Tag) {
    for (int32_t i = 0; i < Menu->Count(); ++i)
      if (Menu->Items(i)->Tag() == Tag) return Menu->Items(i);
    return nullptr;
  }
  // A database of kRecords NCI structures, each atom with its value in the atom-assigned array
  // "Charges"; its definition file.
  AnsiString MakeDatabase() {
    TSingleBase charges;
    charges.FieldName = "Charges";
    charges.FieldType = 3;
    charges.ArraySize = 1;
    charges.TypeFlag = tfAtomAssigned;
    charges.ThisID = ChargesID;
    TList fields;
    fields.Add(&charges);
    auto db = CreateFixtureDatabase(folder.Path(), "charges", fields);
    EXPECT_NE(db, nullptr);
    if (!db) return "";
    for (int32_t k = 1; k <= kRecords; ++k) {
      TFullEntryContent& record = *db->FOneEntry;
      record.EntryContent(0)->FMolecule = NCIStructure(NCISampleRecord(k));
      std::string rows;
      for (uint32_t a = 1; a <= record.EntryContent(0)->FMolecule->FAtom->NAtoms(); ++a)
        rows += std::to_string(AtomValue(k, a)) + "    ##atoms: " + std::to_string(a) + "\r\n";
      EXPECT_TRUE(record.ContentFromName("Charges")->ContentFromText(rows.c_str()));
      EXPECT_EQ(db->AppendEntry(true), k);
    }
    return db->FullName();
  }
  // Tools > Create file for prediction..., the new file named File with the description
  // Description; After runs once the dialog has made it.
  void CreateThroughMenu(const std::string& File, const std::string& Description, const std::string& ShotName,
                         std::function<void()> After = nullptr) {
    OnNextModal([=](TForm* Form) {
      auto* define = dynamic_cast<TFormDefinePredict*>(Form);
      ASSERT_NE(define, nullptr);
      EXPECT_EQ(define->ComboAssigned->Text(), "Charges");
      TypeText(define->EditTextDescription, Description);
      if (!ShotName.empty()) Shot(ShotName);
      TCommonDialog::SetExecuteHook([File](TCommonDialog* Dialog) {
        static_cast<TSaveDialog*>(Dialog)->SetFileName(File);
        return true;
      });
      Click(define->BitOK);
      TCommonDialog::SetExecuteHook(nullptr);
      if (After) After();
    });
    PickMenuItem(MainZarnForm->ToolCreatePredictItem);
  }
  // The structure editor answers with Structure (drawn) and OK, or Cancel without one.
  static void DrawInEditor(const TSimpleMolecule* Structure) {
    OnNextModal([Structure](TForm* Form) {
      ASSERT_EQ(Form, FormSEDialog);
      EXPECT_FALSE(FormSEDialog->IsQuery());
      if (!Structure) {
        Click(FormSEDialog->SEActive->SE->BitCancel);
        return;
      }
      TSimpleMolecule copy;
      copy.MoleculeCopy(Structure);
      FormSEDialog->SetMolecule(copy.MoleculeToVariant());
      Click(FormSEDialog->SEActive->SE->BitOK);
    });
  }
  static std::vector<TFormPredictShow*> ResultWindows() {
    std::vector<TFormPredictShow*> shown;
    for (int32_t i = 0; i < MainZarnForm->ComponentCount(); ++i)
      if (auto* w = dynamic_cast<TFormPredictShow*>(MainZarnForm->Components(i)); w && w->Visible())
        shown.push_back(w);
    return shown;
  }
};

TEST_F(PredictionMenuTest, TheShownRecordsBuildAFileThatPredictsAndIsBrowsed) {
  const std::vector<std::pair<std::string, intptr_t>> atStart = {{"Alpha shifts", 1}, {"Beta shifts", 2}};
  EXPECT_EQ(Entries(MainZarnForm->ToolPredictPopup), atStart);
  EXPECT_EQ(Entries(MainZarnForm->ToolPredictPropertiesPopup), atStart);

  const AnsiString zov = MakeDatabase();
  TMDIChild* child = OpenThroughFileMenu(zov);
  ASSERT_NE(child, nullptr);
  // The window shows a subset of twelve records.
  const std::vector<int32_t> marked = {3, 5, 8, 12, 17, 22, 29, 36, 41, 47, 50, 55};
  for (int32_t r : marked) child->SetRecordBookmark(r, true);
  child->SpeedMakeSetClick(nullptr);
  ProcessEvents();
  ASSERT_EQ(child->ENumerator()->Count(), static_cast<int32_t>(marked.size()));
  std::vector<int32_t> order;
  for (int32_t i = 0; i < child->ENumerator()->Count(); ++i)
    order.push_back(child->ENumerator()->getAsLongint(i));
  MainZarnForm->Tools1->Click();
  ASSERT_TRUE(MainZarnForm->ToolCreatePredictItem->Enabled());

  // A sub-table's number field is offered under the name of its atom-assigned record field (fields
  // added for the look only: the records on disk do not hold them).
  TFullDBContent& fields = *child->Manager()->FDBContent;
  const int32_t stored = fields.Count();
  for (const auto& [name, type, id, flag, parent] :
       {std::tuple<const char*, int32_t, int32_t, uint8_t, int32_t>{"Peaks", 15, 40, tfAtomAssigned, 0},
        {"Height", 4, 41, 0, 40}}) {
    TSingleBase field;
    field.FieldName = name;
    field.FieldType = type;
    field.ThisID = id;
    field.TypeFlag = flag;
    field.ParentID = parent;
    fields.Add(&field);
  }
  std::vector<std::pair<std::string, intptr_t>> offered;
  OnNextModal([&](TForm* Form) {
    auto* define = dynamic_cast<TFormDefinePredict*>(Form);
    ASSERT_NE(define, nullptr);
    for (int32_t i = 0; i < define->ComboAssigned->Items().Count(); ++i)
      offered.emplace_back(define->ComboAssigned->Items().Strings(i),
                           ObjToInt(define->ComboAssigned->Items().Objects(i)));
    Click(define->BitCancel);
  });
  PickMenuItem(MainZarnForm->ToolCreatePredictItem);
  while (fields.Count() > stored) fields.Delete(fields.Count() - 1);
  EXPECT_EQ(offered, (std::vector<std::pair<std::string, intptr_t>>{{"Charges", 3}, {"Peaks", stored + 1}}));

  const std::multiset<std::string> filesBefore = OpenFiles(folder.Path());
  const std::string made = folder.Name("learnt.cdg");
  CreateThroughMenu(made, "Learnt charges", "prediction_create.png");
  EXPECT_TRUE(MainZarnForm->Enabled());
  EXPECT_EQ(OpenFiles(folder.Path()), filesBefore);
  EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
  // The new file joins both menus under tag 3.
  const std::vector<std::pair<std::string, intptr_t>> withNew = {
      {"Alpha shifts", 1}, {"Beta shifts", 2}, {"Learnt charges", 3}};
  EXPECT_EQ(Entries(MainZarnForm->ToolPredictPopup), withNew);
  EXPECT_EQ(Entries(MainZarnForm->ToolPredictPropertiesPopup), withNew);

  // The same structures and values in the same order, given to the builder directly.
  const std::string direct = folder.Name("direct.cdg");
  ASSERT_TRUE(TSpheresCodes::PrepareFile(direct, "Learnt charges", sdValues | sdStructures, 3, 1));
  {
    TSpheresCodes codes(direct, true);
    TEditedMolecule em;
    TFullEntryContent content(child->Manager()->FDBContent.get(), child->Manager()->FAllList, 0, 0);
    size_t next = 0;
    ASSERT_TRUE(codes.CreateIndeces(
        [&](TSimpleMolecule& m, std::vector<TAtomPropertyEntry>& entries, int32_t& nProp, int32_t) {
          const int32_t record = order[next++];
          EXPECT_TRUE(child->Manager()->ReadExternalContent(record, &content));
          m.MoleculeCopy(content.EntryContent(0)->FMolecule.get());
          nProp = 0;
          for (uint32_t a = 1; a <= m.FAtom->NAtoms(); ++a) {
            entries[static_cast<size_t>(nProp)].Atoms[0] = static_cast<uint16_t>(a);
            entries[static_cast<size_t>(nProp++)].Value = AtomValue(record, a);
          }
          return static_cast<int32_t>(order.size() - next);
        },
        &em, nullptr));
  }
  ASSERT_GT(Bytes(made).size(), 100u);
  EXPECT_EQ(Bytes(made), Bytes(direct));
  EXPECT_EQ(Bytes(folder.Name("learnt.sdg")), Bytes(folder.Name("direct.sdg")));

  // Predict: a record's structure drawn in the editor.
  TFullEntryContent content(child->Manager()->FDBContent.get(), child->Manager()->FAllList, 0, 0);
  ASSERT_TRUE(child->Manager()->ReadExternalContent(order[0], &content));
  DrawInEditor(content.EntryContent(0)->FMolecule.get());
  PickMenuItem(EntryOf(MainZarnForm->ToolPredictPopup, 3));
  ProcessEvents();
  std::vector<TFormPredictShow*> results = ResultWindows();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_GT(results[0]->HeaderPredicted->Items().Count(), 1);
  // A real display's window system may move it by its frame.
  if (QGuiApplication::platformName() == "offscreen") {
    EXPECT_EQ(results[0]->Left(), GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(results[0]->Top(), GetSystemMetrics(SM_CYCAPTION));
  }
  Shot("prediction_results.png");
  // A structure with nothing to predict shows no window.
  TSimpleMolecule empty;
  DrawInEditor(&empty);
  PickMenuItem(EntryOf(MainZarnForm->ToolPredictPopup, 3));
  ProcessEvents();
  EXPECT_EQ(ResultWindows().size(), 1u);
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes().back(), "Can not predict properties for given structure");
  for (TFormPredictShow* w : ResultWindows()) w->Close();
  ProcessEvents();

  // Predict description: the browser's new description renames both entries.
  OnNextModal([](TForm* Form) {
    auto* browser = dynamic_cast<TFormSphereDemo*>(Form);
    ASSERT_NE(browser, nullptr);
    browser->EditDescription->SetText("Charges of twelve records");
    Shot("prediction_browser.png");
    Click(browser->BitOK);
  });
  PickMenuItem(EntryOf(MainZarnForm->ToolPredictPropertiesPopup, 3));
  EXPECT_EQ(EntryOf(MainZarnForm->ToolPredictPopup, 3)->Caption(), "Charges of twelve records");
  EXPECT_EQ(EntryOf(MainZarnForm->ToolPredictPropertiesPopup, 3)->Caption(), "Charges of twelve records");
  EXPECT_EQ(ExistingPredData().FDescriptionList[2], "Charges of twelve records");
  EXPECT_EQ(TSpheresCodes(made, true).textDescription(), "Charges of twelve records");
}

TEST_F(PredictionMenuTest, AnExternalFileJoinsOnceAndAFailedBuildLeavesNothingOpen) {
  fs::create_directories(folder.Name("elsewhere"));
  const std::string external = folder.Name("elsewhere/gamma.cdg");
  ASSERT_TRUE(TSpheresCodes::PrepareFile(external, "Gamma shifts", sdValues, 3, 1));
  for (int run = 0; run < 2; ++run) {
    TCommonDialog::SetExecuteHook([external](TCommonDialog* Dialog) {
      static_cast<TOpenDialog*>(Dialog)->SetFileName(external);
      return true;
    });
    DrawInEditor(nullptr);
    PickMenuItem(MainZarnForm->PredictExternalItem);
    TCommonDialog::SetExecuteHook(nullptr);
  }
  const std::vector<std::pair<std::string, intptr_t>> entries = {
      {"Alpha shifts", 1}, {"Beta shifts", 2}, {"Gamma shifts", 3}};
  EXPECT_EQ(Entries(MainZarnForm->ToolPredictPopup), entries);
  EXPECT_EQ(Entries(MainZarnForm->ToolPredictPropertiesPopup), entries);
  EXPECT_EQ(ExistingPredData().FFileList.Count(), 3);

  // The new file cannot be written in the end: a folder has taken its name meanwhile.
  TMDIChild* child = OpenThroughFileMenu(MakeDatabase());
  ASSERT_NE(child, nullptr);
  const std::multiset<std::string> filesBefore = OpenFiles(folder.Path());
  const std::string blocked = folder.Name("blocked.cdg");
  CreateThroughMenu(blocked, "Blocked", "", [blocked] {
    fs::remove(blocked);
    fs::create_directory(blocked);
  });
  ProcessEvents();
  EXPECT_TRUE(MainZarnForm->Enabled());
  EXPECT_EQ(OpenFiles(folder.Path()), filesBefore);
  for (int32_t i = 0; i < MainZarnForm->ComponentCount(); ++i)
    EXPECT_EQ(dynamic_cast<TFormShowProcess*>(MainZarnForm->Components(i)), nullptr);
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes().back(), "Can not create file: " + blocked);
}

}  // namespace
