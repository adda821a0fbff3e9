// The multiplet editor driven as a user drives it: rows picked with Ctrl held, the tool buttons,
// the column headers that edit a value, the spectrum clicked in add mode, atoms of the structure,
// undo and redo, Read peaks and the question when changes would be lost. The sample is the 1H
// spectrum of ethyl acetate; windows are grabbed to pictures to be looked at.
#include "forms/ui/multipletform.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "core/ui/headlist.h"
#include "core/undef.h"
#include "core/virtarray.h"
#include "editor/ui/structw.h"
#include "formats/molfiletext.h"
#include "forms/ui/msgdlgcheck.h"
#include "forms/ui/tests/multiplettest.h"
#include "molecule/atomarray.h"
#include "molecule/atomrecords.h"
#include "molecule/simplemolecule.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/header.h"
#include "platform/gui/inputquery.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/stringlist.h"
#include "spectra/graphicmultiplets.h"
#include "spectra/ui/spectrumwindow.h"

using namespace gui_test;
using namespace multiplet_test;

namespace {

std::string ShotPath(const ScratchFolder& folder, const std::string& name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  return (dir ? std::string(dir) : std::string(folder.Path().c_str())) + "/" + name;
}

class MultipletEditorTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MolfileToStructure(&molecule, EthylAcetate, nullptr));
    SampleSpectrum(x, y);
  }
  void TearDown() override {
    delete editor;
    ProcessEvents();
  }
  // The editor shown on the sample (QuartetAtoms as FillSample takes them), with or without the
  // spectrum.
  void Open(bool WithSpectrum = true, std::initializer_list<uint16_t> QuartetAtoms = {5}) {
    TMultipletList list;
    FillSample(list, QuartetAtoms);
    OpenOn(list, WithSpectrum);
  }
  void OpenOn(TMultipletList& list, bool WithSpectrum = true) {
    editor = new TFormEditMultiplets(Application);
    TFloatListar none(0);
    editor->SetData(list, &molecule, WithSpectrum ? &x : &none, WithSpectrum ? &y : &none);
    editor->Show();
    ProcessEvents();
    // Painted once, so that the spectrum knows its plot area and the labels their places.
    Grab(editor);
  }
  int32_t Rows() { return editor->HeaderMultiplets->Items().Count(); }
  AnsiString Row(int32_t i) { return editor->HeaderMultiplets->Items().Strings(i); }
  // A click on a row of the table, with Ctrl held to add it to the selection.
  void ClickRow(int32_t row, bool ctrl = false) {
    TListBox* box = editor->HeaderMultiplets->ListBox();
    const TRect r = box->ItemRect(row);
    Click(box, r.Left + 20, (r.Top + r.Bottom) / 2, mbLeft, ctrl ? TShiftState{ssCtrl} : TShiftState{});
    ProcessEvents();
  }
  void SelectRows(std::initializer_list<int32_t> rows) {
    bool first = true;
    for (int32_t r : rows) {
      ClickRow(r, !first);
      first = false;
    }
  }
  // A click on the header section of a column, answering its input box with Text.
  void EditColumn(int32_t column, const AnsiString& Text) {
    OnNextModal([Text](TForm* form) {
      ASSERT_NE(InputQueryEdit(form), nullptr);
      InputQueryEdit(form)->SetText(Text);
      ClickModalButton(form, mrOk);
    });
    Click(editor->HeaderMultiplets->HeaderControl(), 35 + 70 * column, 8);
    ProcessEvents();
  }
  void EditFrequency(const AnsiString& Text) {
    OnNextModal([Text](TForm* form) {
      EXPECT_EQ(form->Caption(), "Observed frequency (MHz)");
      InputQueryEdit(form)->SetText(Text);
      ClickModalButton(form, mrOk);
    });
    Click(editor->SpeedEditFrequency);
    ProcessEvents();
  }
  uint32_t AtomColour(uint32_t atom) { return editor->Structure->Molecule()->FAtom->ABColor(atom); }

  TSimpleMolecule molecule;
  TFloatListar x{0}, y{0};
  TFormEditMultiplets* editor = nullptr;
  ScratchFolder folder;
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
};

TEST_F(MultipletEditorTest, ShowsTheTableTheStructureAndTheSpectrum) {
  Open();
  EXPECT_EQ(editor->Caption(), "Multiplets edition");
  ASSERT_EQ(Rows(), 3);
  // By shift: the triplet, the singlet, the quartet.
  EXPECT_EQ(Row(0).substr(0, 6), "1.260|");
  EXPECT_EQ(Row(2).substr(0, 6), "4.120|");
  EXPECT_EQ(editor->LabelObservedFrequency->Caption(), "400.13");
  EXPECT_TRUE(editor->Spectrum->Visible());
  EXPECT_TRUE(editor->SpeedAdd->Enabled());
  EXPECT_FALSE(editor->SpeedCombine->Enabled());
  EXPECT_FALSE(editor->SpeedUndo->Enabled());
  EXPECT_EQ(editor->Structure->Molecule()->FAtom->NAtoms(), 6u);
  EXPECT_TRUE(GrabToPng(editor, ShotPath(folder, "multiplet-editor.png")));
}

TEST_F(MultipletEditorTest, CombineAndDeleteRecordUndoStatesThatUndoAndRedoWalk) {
  Open();
  SelectRows({0, 1});
  ASSERT_EQ(editor->HeaderMultiplets->SelCount(), 2);
  ASSERT_TRUE(editor->SpeedCombine->Enabled());
  Click(editor->SpeedCombine);
  EXPECT_EQ(Rows(), 2);
  EXPECT_TRUE(editor->IsModified());
  ASSERT_NE(editor->UndoState(1), nullptr);
  EXPECT_EQ(editor->UndoState(2), nullptr);
  // The row at the first selected one is selected again.
  EXPECT_EQ(editor->HeaderMultiplets->SelCount(), 1);
  EXPECT_TRUE(editor->HeaderMultiplets->Selected(0));

  Click(editor->SpeedDelete);  // the combined multiplet falls apart into its members
  EXPECT_EQ(Rows(), 3);
  EXPECT_NE(editor->UndoState(2), nullptr);

  Click(editor->SpeedUndo);
  EXPECT_EQ(Rows(), 2);
  EXPECT_TRUE(editor->SpeedRedo->Enabled());
  Click(editor->SpeedUndo);
  EXPECT_EQ(Rows(), 3);
  EXPECT_FALSE(editor->SpeedUndo->Enabled());
  EXPECT_EQ(Row(0).substr(0, 6), "1.260|");
  // Redo puts the combination back.
  Click(editor->SpeedRedo);
  EXPECT_EQ(Rows(), 2);
  EXPECT_TRUE(editor->SpeedUndo->Enabled());
  // A tool button after Undo empties Redo.
  Click(editor->SpeedUndo);
  ASSERT_TRUE(editor->SpeedRedo->Enabled());
  ClickRow(2);
  Click(editor->SpeedClearAssignment);
  EXPECT_FALSE(editor->SpeedRedo->Enabled());
  EXPECT_EQ(editor->RedoState(1), nullptr);
  // So does a value edit.
  Click(editor->SpeedUndo);
  ASSERT_TRUE(editor->SpeedRedo->Enabled());
  ClickRow(0);
  EditColumn(2, "q, OCH2");
  EXPECT_FALSE(editor->SpeedRedo->Enabled());
}

TEST_F(MultipletEditorTest, TheEleventhStepDropsTheOldestUndoState) {
  Open();
  ClickRow(0);
  for (int step = 1; step <= 11; ++step) EditColumn(0, std::to_string(step) + ".5");
  ASSERT_EQ(Row(2).substr(0, 6), "11.500");
  // State 10 is the one before step 2: the first step's result; the original is gone.
  for (int i = 1; i <= MultipletUndoSteps; ++i) ASSERT_NE(editor->UndoState(i), nullptr) << i;
  for (int i = 1; i <= MultipletUndoSteps; ++i) Click(editor->SpeedUndo);
  EXPECT_FALSE(editor->SpeedUndo->Enabled());
  EXPECT_EQ(Row(0).substr(0, 6), "1.500|");
}

TEST_F(MultipletEditorTest, ValuesNeedOneSelectedRowAndANumber) {
  Open();
  // No row selected.
  Click(editor->HeaderMultiplets->HeaderControl(), 35, 8);
  ASSERT_EQ(boxes->Requests().size(), 1u);
  EXPECT_EQ(boxes->Requests()[0].Text, StrSelectSingleMultiplet);
  // Two rows selected.
  SelectRows({0, 1});
  Click(editor->HeaderMultiplets->HeaderControl(), 35, 8);
  EXPECT_EQ(boxes->Requests().size(), 2u);

  ClickRow(0);
  EditColumn(0, "shift");
  EXPECT_EQ(Row(0).substr(0, 6), "1.260|");
  EXPECT_EQ(editor->UndoState(1), nullptr);
  EXPECT_FALSE(editor->IsModified());
  EditColumn(1, "12.5");
  EXPECT_NE(Row(0).find("|12.50|"), AnsiString::npos) << Row(0);
  EditColumn(2, "t, CH3");
  EXPECT_EQ(Row(0).substr(Row(0).rfind('|') + 1), "t, CH3");
  EXPECT_TRUE(editor->IsModified());
}

TEST_F(MultipletEditorTest, TheObservedFrequencySetsTheCouplings) {
  TMultipletList list;
  list.AddPeak(3.01f, 1, nullptr);
  list.AddPeak(3.03f, 1, nullptr);
  TInt32List ids;
  ids.Add(1);
  ids.Add(2);
  list.CombineMultiplets(ids);
  list.SetNMRFrequency(UndefReal);
  OpenOn(list, false);
  EXPECT_EQ(editor->LabelObservedFrequency->Caption(), "");
  EditFrequency("0");
  EXPECT_FALSE(editor->IsModified()) << "a frequency must be above 0";
  EditFrequency("400");
  EXPECT_EQ(editor->LabelObservedFrequency->Caption(), "400");
  EXPECT_FLOAT_EQ(editor->MultipletList().NMRFrequency(), 400);
  ASSERT_EQ(Rows(), 1);
  EXPECT_NE(Row(0).find("(8.00Hz)"), AnsiString::npos) << Row(0);
  EditFrequency("");
  EXPECT_TRUE(IsUndefReal(editor->MultipletList().NMRFrequency()));
  EXPECT_EQ(Row(0).find("Hz"), AnsiString::npos) << Row(0);
}

TEST_F(MultipletEditorTest, AtomsOfTwoSelectedMultipletsAreRedOfOneYellow) {
  // Atom 1 belongs to the singlet and the quartet.
  Open(true, {1, 5});
  SelectRows({1, 2});
  EXPECT_EQ(AtomColour(1), static_cast<uint32_t>(clRed));
  EXPECT_EQ(AtomColour(5), static_cast<uint32_t>(clYellow));
  EXPECT_EQ(AtomColour(6), clDefaultColor);
  EXPECT_FALSE(editor->Structure->HighlightAtom());
  ClickRow(0);
  EXPECT_EQ(AtomColour(1), clDefaultColor);
  EXPECT_EQ(AtomColour(6), static_cast<uint32_t>(clYellow));
  EXPECT_TRUE(editor->Structure->HighlightAtom());
  EXPECT_EQ(editor->Structure->Hint(),
            "Click at atom on image to assign/remove assignment to the selected multiplet");
  // The structure window's report of a click on atom 4, then on atom 6.
  editor->Structure->OnSelection(editor->Structure, 0, {}, 0, 0, 4, 0);
  TListar atoms(0);
  TInt32List selected;
  editor->MultipletList().GetSelectedIDs(selected);
  ASSERT_EQ(selected.Count(), 1);
  editor->MultipletList().ReturnAssignment(selected.AsLongint(0), atoms);
  ASSERT_EQ(atoms.MaxIndex(), 2u);
  EXPECT_EQ(atoms.GetData(1), 4);
  EXPECT_EQ(atoms.GetData(2), 6);
  editor->Structure->OnSelection(editor->Structure, 0, {}, 0, 0, 6, 0);
  editor->MultipletList().ReturnAssignment(selected.AsLongint(0), atoms);
  ASSERT_EQ(atoms.MaxIndex(), 1u);
  EXPECT_EQ(atoms.GetData(1), 4);
  EXPECT_TRUE(editor->IsModified());
  // Clear assignment empties it.
  Click(editor->SpeedClearAssignment);
  editor->MultipletList().ReturnAssignment(selected.AsLongint(0), atoms);
  EXPECT_EQ(atoms.MaxIndex(), 0u);
}

TEST_F(MultipletEditorTest, AddModeAddsAPeakAtTheNearestSpectrumPeakAndLocksTheRest) {
  Open();
  // The singlet is lost from the table.
  ClickRow(1);
  Click(editor->SpeedDelete);
  ASSERT_EQ(Rows(), 2);
  boxes->Answer(mrOk, true);  // the hint, with its box ticked
  Click(editor->SpeedAdd);
  ASSERT_TRUE(editor->SpeedAdd->Down());
  ASSERT_EQ(boxes->Requests().size(), 1u);
  EXPECT_EQ(boxes->Requests()[0].Text, StrAddLostPeakHint);
  EXPECT_EQ(boxes->Requests()[0].CheckCaption, StrDoNotShowAgain);
  EXPECT_EQ(boxes->Requests()[0].DefaultButton, mbOK);
  for (TControl* c :
       {static_cast<TControl*>(editor->HeaderMultiplets), static_cast<TControl*>(editor->BitOK),
        static_cast<TControl*>(editor->SpeedUndo), static_cast<TControl*>(editor->SpeedCombine)})
    EXPECT_FALSE(c->Enabled());
  EXPECT_TRUE(editor->Spectrum->Enabled());

  auto clickAt = [&](float ppm, float intensity) {
    const TPoint p = editor->Spectrum->PointFromXY(ppm, intensity);
    MouseMove(editor->Spectrum, p.X, p.Y);
    MouseDown(editor->Spectrum, p.X, p.Y);
    MouseUp(editor->Spectrum, p.X, p.Y);
    ProcessEvents();
    return editor->MultipletList().FindID(editor->MultipletList().MaxID());
  };
  // A click beside the singlet's line adds the peak on the line's top.
  const TSingleMultipletDescription* added = clickAt(2.1f, 0.5f);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(Rows(), 3);
  EXPECT_NEAR(added->FMultipletPosition, Singlet, 0.001f);
  EXPECT_NEAR(added->FMultipletIntensity, 3.0f, 0.01f);
  // A second click there would add the same peak again: the peak goes where the cursor is.
  added = clickAt(2.3f, 0.5f);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(Rows(), 4);
  EXPECT_NEAR(added->FMultipletPosition, 2.3f, 0.01f);
  EXPECT_NEAR(added->FMultipletIntensity, 0.5f, 0.05f);
  EXPECT_TRUE(editor->IsModified());

  // The hint stays away for the editor's life.
  Click(editor->SpeedAdd);
  EXPECT_FALSE(editor->SpeedAdd->Down());
  EXPECT_TRUE(editor->HeaderMultiplets->Enabled());
  Click(editor->SpeedAdd);
  EXPECT_TRUE(editor->SpeedAdd->Down());
  EXPECT_EQ(boxes->Requests().size(), 1u);
}

TEST_F(MultipletEditorTest, AClickOnASpectrumLabelTogglesItsMultiplet) {
  Open();
  ProcessEvents();
  const std::vector<TMultipletRect>& labels = editor->MultipletList().MultipletRects();
  ASSERT_EQ(labels.size(), 3u);
  const TMultipletRect& label = labels[0];
  const int32_t cx = (label.Left + label.Right) / 2;
  MouseMove(editor->Spectrum, cx, label.Bottom + 20);
  MouseDown(editor->Spectrum, cx, label.Bottom + 20);
  MouseUp(editor->Spectrum, cx, label.Bottom + 20);
  ProcessEvents();
  EXPECT_EQ(editor->HeaderMultiplets->SelCount(), 1);
  TInt32List selected;
  editor->MultipletList().GetSelectedIDs(selected);
  ASSERT_EQ(selected.Count(), 1);
  EXPECT_EQ(selected.AsLongint(0), label.ID);
  MouseMove(editor->Spectrum, cx, label.Bottom + 20);
  MouseDown(editor->Spectrum, cx, label.Bottom + 20);
  MouseUp(editor->Spectrum, cx, label.Bottom + 20);
  EXPECT_EQ(editor->HeaderMultiplets->SelCount(), 0);
}

TEST_F(MultipletEditorTest, WithoutSpectrumDataThePeakControlsMoveToTheBottomRow) {
  Open(false);
  TStringList fields;
  fields.AddObject("1H peaks", TObjSlot::FromInt(4));
  editor->SetZarnCommunication(
      fields, [](TObject*) {}, 4);
  ProcessEvents();
  EXPECT_FALSE(editor->Spectrum->Visible());
  EXPECT_FALSE(editor->SpeedAdd->Enabled());
  EXPECT_EQ(editor->ComboPeaksField->Text(), "1H peaks");
  EXPECT_EQ(editor->LabelPeakCaption->Left(), 4);
  EXPECT_EQ(editor->LabelPeakCaption->Top(), editor->BitCancel->Top() + 3);
  EXPECT_EQ(editor->ComboPeaksField->Top(), editor->BitCancel->Top());
  EXPECT_EQ(editor->BitCancel->Left() + editor->BitCancel->Width(), editor->ClientWidth() - 4);
  EXPECT_EQ(editor->BitOK->Left() + editor->BitOK->Width() + 8, editor->BitCancel->Left());
  EXPECT_EQ(editor->HeaderMultiplets->Top() + editor->HeaderMultiplets->Height(),
            editor->BitCancel->Top() - 4);
  EXPECT_TRUE(GrabToPng(editor, ShotPath(folder, "multiplet-editor-no-spectrum.png")));
}

TEST_F(MultipletEditorTest, ReadPeaksAsksBeforeReplacingATable) {
  Open();
  int32_t reads = 0;
  TStringList fields;
  fields.AddObject("Peak list", TObjSlot::FromInt(3));
  fields.AddObject("1H peaks", TObjSlot::FromInt(5));
  editor->SetZarnCommunication(
      fields,
      [&](TObject* Sender) {
        EXPECT_EQ(Sender, editor);
        editor->MultipletList().ClearList();
        ++reads;
      },
      5);
  EXPECT_TRUE(editor->BitReadPeaks->Visible());
  EXPECT_EQ(editor->ComboPeaksField->ItemIndex(), 1);
  boxes->Answer(mrNo);
  Click(editor->BitReadPeaks);
  EXPECT_EQ(reads, 0);
  ASSERT_EQ(boxes->Requests().size(), 1u);
  EXPECT_EQ(boxes->Requests()[0].Text,
            "Current data will be losted and replaced with data from 1H peaks field. Continue?");
  boxes->Answer(mrYes);
  Click(editor->BitReadPeaks);
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(Rows(), 0);
  // An empty table is replaced without a question.
  Click(editor->BitReadPeaks);
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(boxes->Requests().size(), 2u);
}

struct TCloseCase {
  const char* Name;
  bool Change;
  bool PressOK;
  TModalResult Answer;  // to the question, when it comes
  int32_t Questions;
  TModalResult Result;
};

class MultipletEditorClose : public MultipletEditorTest, public testing::WithParamInterface<TCloseCase> {};

TEST_P(MultipletEditorClose, CancelAfterAChangeAsksAndOKNeverAsks) {
  TMultipletList list;
  FillSample(list);
  editor = new TFormEditMultiplets(Application);
  editor->SetData(list, &molecule, &x, &y);
  const TCloseCase& c = GetParam();
  OnNextModal([&](TForm*) {
    ProcessEvents();
    if (c.Change) {
      ClickRow(2);
      Click(editor->SpeedDelete);
    }
    boxes->Answer(c.Answer);
    // A refused cancel leaves the editor open once its modal loop has asked: OK then ends it.
    if (c.Result == mrOk && !c.PressOK) QTimer::singleShot(200, [this] { Click(editor->BitOK); });
    Click(c.PressOK ? editor->BitOK : editor->BitCancel);
  });
  EXPECT_EQ(editor->ShowModal(), c.Result);
  EXPECT_EQ(static_cast<int32_t>(boxes->Requests().size()), c.Questions);
  if (c.Questions > 0) {
    EXPECT_EQ(boxes->Requests()[0].Text, StrCancelMultipletChanges);
  }
  TMultipletList back;
  editor->GetData(back);
  // Deleting the quartet leaves its four peaks.
  EXPECT_EQ(back.Count(), c.Change ? list.Count() - 1 : list.Count());
}

INSTANTIATE_TEST_SUITE_P(Cases, MultipletEditorClose,
                         testing::Values(TCloseCase{"CancelUnchanged", false, false, mrYes, 0, mrCancel},
                                         TCloseCase{"CancelChangedYes", true, false, mrYes, 1, mrCancel},
                                         TCloseCase{"CancelChangedNo", true, false, mrNo, 1, mrOk},
                                         TCloseCase{"OKChanged", true, true, mrNo, 0, mrOk}),
                         [](const auto& p) { return std::string(p.param.Name); });

}  // namespace
