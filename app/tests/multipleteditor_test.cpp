// An NMR chemist's editing of a record's multiplets in the started program: File > Open of a
// database of NCI structures with a 1H spectrum, its multiplets and a peak list, update mode with
// Alt+U, the element's "Edit multiplets" button, two multiplets combined and kept, and a Cancel
// that keeps the record as it was. The editor and the window are grabbed to pictures to be looked at
// (into ZARN_SCREENSHOT_DIR when it is set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/tests/startedprogram.h"
#include "core/int32list.h"
#include "core/tests/scratchfolder.h"
#include "core/ui/headlist.h"
#include "core/virtarray.h"
#include "docwindow/ui/mdichild.h"
#include "editor/ui/structw.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/multipletcontrols.h"
#include "forms/ui/multipletform.h"
#include "forms/ui/navigator.h"
#include "forms/ui/tests/multiplettest.h"
#include "molecule/atomarray.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/streams.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/viewform.h"
#include "shell/ui/mainform.h"
#include "spectra/multiplets.h"

using namespace gui_test;
using namespace multiplet_test;

namespace {

// Builds a two-record NMR database on disk, then works on it through the program's own windows to
// check that an edit accepted with OK and posted is stored, while a cancelled one is not. SetUp
// writes the file and leaves its name in zov, which the test opens, closes and opens again. Static
// helpers find the controls inside a form element and send them clicks and keys. The order
// matters: update mode comes before the edit button, each modal handler before the click that
// opens the editor, and the post before the cancelled edit.
constexpr const char* SpectrumName = "1H NMR spectrum";
constexpr const char* MultipletsName = "1H NMR multiplets";
constexpr const char* PeaksName = "1H peaks";

class MultipletEditorProgramTest : public StartedProgramTransferTest {
 protected:
  // A fatal failure inside MakeDatabase ends only that function, but googletest then skips the
  // test body, so the test does not run on a half-made database.
  void SetUp() override {
    RegisterProgramServices();
    StartedProgramTransferTest::SetUp();
    MakeDatabase();
  }

  std::string ShotPath(const std::string& Name) const {
    const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
    return (dir ? std::string(dir) : std::string(folder.Path().c_str())) + "/" + Name;
  }

  // The 0-based position of the named field's value in the record.
  static uint32_t Position(const TDBManager& db, const char* Name) {
    // Entries without a field definition are passed over. An unknown name marks the test as failed
    // without stopping it, and the 0 returned is the structure's position.
    for (int32_t i = 0; i < db.FOneEntry->Count(); ++i) {
      const TSingleEntry* entry = db.FOneEntry->EntryContent(static_cast<uint32_t>(i));
      if (entry->FSingleField && entry->FSingleField->FieldName == Name) return static_cast<uint32_t>(i);
    }
    ADD_FAILURE() << "no field " << Name;
    return 0;
  }

  // Two records of NCI structures, each with the ethyl acetate sample's spectrum, multiplets and
  // peaks, shown by a form of the structure and the multiplets over the spectrum's position.
  void MakeDatabase() {
    TSingleBase spectrum, multiplets, peaks;
    spectrum.FieldName = SpectrumName;
    spectrum.FieldType = ftv::Real;
    // ArraySize matches the number of lists given to SetXYData below: two for the spectrum, one
    // for the peaks. Column descriptions count from 1.
    spectrum.ArraySize = 2;
    spectrum.ColomnDescription[1] = "ppm";
    spectrum.ColomnDescription[2] = "I";
    multiplets.FieldName = MultipletsName;
    multiplets.FieldType = ftv::NMRMultiplets;
    peaks.FieldName = PeaksName;
    peaks.FieldType = ftv::Real;
    peaks.ArraySize = 1;
    // The IDs are fixed before the database is created, so that the form below and the test's
    // element lookup can both name the multiplets by 302.
    spectrum.ThisID = 301;
    multiplets.ThisID = multipletID;
    peaks.ThisID = 303;
    TList fields;
    for (TSingleBase* f : {&spectrum, &multiplets, &peaks}) fields.Add(f);
    auto db = CreateFixtureDatabase(folder.Path(), "nmr", fields);
    ASSERT_NE(db, nullptr);
    zov = db->FullName();
    const std::vector<uint8_t> sample = SampleBytes();
    TFloatListar x(0), y(0), peakX(3);
    SampleSpectrum(x, y);
    const float shifts[] = {Triplet, Singlet, Quartet};
    // PutData counts from 1 and the array from 0: i = 1 stores shifts[0], the triplet.
    for (uint32_t i = 1; i <= 3; ++i) peakX.PutData(i, shifts[i - 1]);
    for (int32_t k = 1; k <= 2; ++k) {
      TFullEntryContent& record = *db->FOneEntry;
      record.EntryContent(0)->FMolecule = NCIStructure(NCISampleRecord(k));
      record.ContentFromName(SpectrumName)->SetXYData({&x, &y});
      record.ContentFromName(MultipletsName)
          ->ReadCustomData(static_cast<int32_t>(sample.size()), sample.data());
      record.ContentFromName(PeaksName)->SetXYData({&peakX});
      ASSERT_EQ(db->AppendEntry(true), k);
    }
    TFormDescription form;
    form.SetFormName("NMR");
    form.SetPageName(0, "Record");
    // X and W lay the elements side by side: the structure spans 4 to 304, the multiplets 310 to
    // 730.
    auto element = [](int32_t FieldID, int32_t X, int32_t W, int32_t RealStyle) {
      TSingleForm e;
      e.FFieldID = FieldID;
      e.FRealStyle = RealStyle;
      e.X = X;
      e.Y = 4;
      e.W = W;
      e.H = 300;
      return e;
    };
    form.SetData(1, element(db->FDBContent->SingleBase(0)->ThisID, 4, 300, 2));
    // For the multiplets element FRealStyle carries the spectrum's 0-based position in the record,
    // so it is looked up by name rather than written as a number.
    form.SetData(2, element(multipletID, 310, 420, static_cast<int32_t>(Position(*db, SpectrumName))));
    db->FDBFormContent->SetItem(0, &form);
    // The test expects the window to open on this form. Saving comes last, because the program
    // reads the database from disk.
    db->FSelectedForm = "NMR";
    ASSERT_TRUE(db->SaveDBFile("", db->FCurrentDataVersion));
  }

  static TSpeedButton* EditButton(TDataControl& element) {
    for (int32_t i = 0; i < element.ComponentCount(); ++i)
      if (auto* b = dynamic_cast<TSpeedButton*>(element.Components(i)); b && b->Hint() == "Edit multiplets")
        return b;
    return nullptr;
  }
  // Relies on the element's component order: the list is component 0, and the test reads the label
  // from component 1. Another class at 0 gives null.
  static TMultipletListBox* List(TDataControl& element) {
    return dynamic_cast<TMultipletListBox*>(element.Components(0));
  }
  // Aims at the middle of the row's height, 20 pixels in from its left edge: a row from 16 to 32
  // is clicked at 24.
  static void ClickRow(TFormEditMultiplets& editor, int32_t Row, bool Ctrl) {
    TListBox* box = editor.HeaderMultiplets->ListBox();
    const TRect r = box->ItemRect(Row);
    Click(box, r.Left + 20, (r.Top + r.Bottom) / 2, mbLeft, Ctrl ? TShiftState{ssCtrl} : TShiftState{});
    ProcessEvents();
  }
  static void AltU(TMDIChild& child) {
    PressKey(child.ComboForm, 'U', {ssAlt});
    ProcessEvents();
  }

  AnsiString zov;
  const int32_t multipletID = 302;
};

TEST_F(MultipletEditorProgramTest, EditMultipletsCombinesTwoRowsAndCancelKeepsTheRecord) {
  MainZarnForm->Show();
  TMDIChild* child = OpenFromFileMenu(zov);
  ASSERT_NE(child, nullptr);
  ASSERT_NE(child->ViewForm(), nullptr);
  ASSERT_EQ(child->ViewForm()->FormName(), "NMR");
  TDataControl* element = FormElement(*child, multipletID);
  ASSERT_NE(element, nullptr);
  ASSERT_NE(List(*element), nullptr);
  ASSERT_EQ(List(*element)->Items().Count(), 3);
  AltU(*child);
  ASSERT_TRUE(child->UpdateEnable());
  // Later checks compare with this count, whatever the opening asked: OK must add no message box
  // and Cancel exactly one.
  const size_t before = boxes->Requests().size();

  // Edit multiplets: the triplet and the singlet combined, then OK.
  bool shown = false;
  // Set before the click, because the editor runs modally inside it. A failed ASSERT in here
  // leaves only the lambda, so shown tells the test body whether the checks were reached.
  OnNextModal([&](TForm* form) {
    auto* editor = dynamic_cast<TFormEditMultiplets*>(form);
    ASSERT_NE(editor, nullptr);
    ProcessEvents();
    EXPECT_EQ(editor->Caption(), "Multiplets edition");
    EXPECT_TRUE(editor->Spectrum->Visible());
    EXPECT_EQ(editor->Spectrum->Count(), 1);
    EXPECT_GT(editor->Structure->Molecule()->FAtom->NAtoms(), 0u);
    EXPECT_EQ(editor->ComboPeaksField->Text(), PeaksName);
    ASSERT_EQ(editor->HeaderMultiplets->Items().Count(), 3);
    // The plain click selects row 0 alone and the Ctrl click adds row 1, which gives Combine its
    // two rows.
    ClickRow(*editor, 0, false);
    ClickRow(*editor, 1, true);
    EXPECT_TRUE(GrabToPng(editor, ShotPath("program_multiplet_editor.png")));
    Shot("program_multiplet_editor_screen.png");
    Click(editor->SpeedCombine);
    EXPECT_EQ(editor->HeaderMultiplets->Items().Count(), 2);
    shown = true;
    Click(editor->BitOK);
  });
  Click(EditButton(*element));
  ProcessEvents();
  ASSERT_TRUE(shown);
  EXPECT_EQ(boxes->Requests().size(), before) << "OK never asks";
  EXPECT_EQ(List(*element)->Items().Count(), 2);
  EXPECT_TRUE(child->Modified());
  // The label over the list follows the edited list.
  auto* label = dynamic_cast<TLabel*>(element->Components(1));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Caption(), "Observe frequency (MHz): 400.13");
  EXPECT_TRUE(GrabToPng(child, ShotPath("program_multiplets_combined.png")));
  // Posting clears Modified, so if it were true after the cancelled edit, that edit would be the
  // cause.
  Click(child->DBNavigator()->Button(nbPost));
  ProcessEvents();
  EXPECT_FALSE(child->Modified());

  // Cancel after a change asks, and Yes leaves the record as it was.
  boxes->Answer(mrYes);
  OnNextModal([&](TForm* form) {
    auto* editor = dynamic_cast<TFormEditMultiplets*>(form);
    ASSERT_NE(editor, nullptr);
    ProcessEvents();
    ClickRow(*editor, 0, false);
    Click(editor->SpeedDelete);
    // Two rows become three: the combined multiplet goes and the two it was made of show again, 2
    // - 1 + 2.
    EXPECT_EQ(editor->HeaderMultiplets->Items().Count(), 3);
    Click(editor->BitCancel);
  });
  Click(EditButton(*element));
  ProcessEvents();
  ASSERT_EQ(boxes->Requests().size(), before + 1);
  EXPECT_EQ(boxes->Requests().back().Text, StrCancelMultipletChanges);
  EXPECT_EQ(List(*element)->Items().Count(), 2);
  EXPECT_FALSE(child->Modified());
  AltU(*child);

  // Read back after reopening: the combined multiplet was stored.
  PickMenuItem(MainZarnForm->FileCloseItem);
  ProcessEvents();
  ASSERT_EQ(MainZarnForm->FindOpenDatabase(zov), nullptr);
  child = OpenFromFileMenu(zov);
  ASSERT_NE(child, nullptr);
  element = FormElement(*child, multipletID);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(List(*element)->Items().Count(), 2);
  TSingleEntry* stored = child->Manager()->FOneEntry->ContentFromName(MultipletsName);
  ASSERT_NE(stored, nullptr);
  ASSERT_NE(stored->FBlock, nullptr);
  TMultipletList list;
  TMemoryStream stream;
  stream.WriteBuffer(stored->FBlock->data(), stored->FBlock->size());
  // Writing leaves the position at the end of the stream, and loading has to start at 0.
  stream.SetPosition(0);
  ASSERT_TRUE(list.LoadFromStream(&stream));
  TInt32List visible;
  list.ReturnVisibleMultiplets(visible);
  // Combining keeps the parts in the list but hides them, so 2 are visible while the full count
  // below has grown.
  EXPECT_EQ(visible.Count(), 2);
  EXPECT_EQ(list.Count(), 11) << "the sample's ten items and the new multiplet";
  EXPECT_TRUE(GrabToPng(child, ShotPath("program_multiplets_reopened.png")));
}

}  // namespace
