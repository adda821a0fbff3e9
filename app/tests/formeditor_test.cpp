// The started program on a database of NCI records with their spectra: View > New form... opens
// "Form editing", a form is drawn there with the mouse (the structure, the SMILES text, the
// spectrum shown as a spline and a label whose caption is set in the properties dialog) and
// stored, the window shows it after the database was reopened, and View > Edit form... opens it
// again unchanged. With ZARN_SCREENSHOT_DIR set, the editor, the inspector and the window are
// saved as pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/documentmenus.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/testing/formeditdrag.h"
#include "forms/ui/changeproperties.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/formedit.h"
#include "drawing/drawmolecule.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/keys.h"
#include "platform/rtl/streams.h"
#include "printing/dbprintforms.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/viewform.h"
#include "spectra/ui/spectrumwindow.h"

using namespace gui_test;

namespace {

// The form's stored bytes in the database's definition.
std::string StoredBytes(TMDIChild& Child, const AnsiString& Name) {
  TDBManager* db = Child.Manager();
  const TFormDescription* form = db->FDBFormContent->FindForm(Name);
  if (!form) return {};
  TMemoryStream stream;
  form->SaveToStream(stream, db->FCurrentDataVersion);
  return {static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size())};
}

constexpr int32_t SpectrumID = 5;

// The database Folder/Name of Count NCI records, each with its SMILES and an infrared spectrum of
// two bands (a curve of two real columns) whose positions follow the record number.
AnsiString MakeSpectraDatabase(const AnsiString& Folder, const AnsiString& Name, int32_t Count) {
  TSingleBase smiles, spectrum;
  smiles.FieldName = "SMILES";
  smiles.FieldType = ftv::ANSIString;
  smiles.ThisID = 4;
  spectrum.FieldName = "Spectrum";
  spectrum.FieldType = ftv::Real;
  spectrum.ArraySize = 2;
  spectrum.ColomnDescription[1] = "Wavenumber";
  spectrum.ColomnDescription[2] = "Absorbance";
  spectrum.ThisID = SpectrumID;
  TList fields;
  fields.Add(&smiles);
  fields.Add(&spectrum);
  std::unique_ptr<TDBManager> db = CreateFixtureDatabase(Folder, Name, fields);
  TFullEntryContent& entry = *db->FOneEntry;
  for (int32_t k = 1; k <= Count; ++k) {
    std::unique_ptr<TDrawMolecule> structure = NCIStructure(NCISampleRecord(k));
    std::swap(entry.EntryContent(0)->FMolecule, structure);
    entry.EntryContent(3)->FS[0] = NCISampleRecord(k).Item("SMILES");
    TSingleEntry& curve = *entry.EntryContent(4);
    constexpr uint32_t points = 120;
    curve.FRows->ReDim(points);
    for (uint32_t i = 0; i < points; ++i) {
      const float x = 4000.0f - 30.0f * static_cast<float>(i);
      const auto band = [x](float centre, float width) { return std::exp(-std::pow((x - centre) / width, 2.0f)); };
      const float row[2] = {x, 0.9f * band(1700.0f + 20.0f * static_cast<float>(k), 60.0f) +
                                   0.5f * band(2950.0f, 120.0f)};
      std::memcpy(curve.FRows->ItemPtr(i + 1), row, sizeof row);
    }
    curve.FNRow = points;
    const int32_t appended = db->AppendEntry(true);
    std::swap(entry.EntryContent(0)->FMolecule, structure);
    if (appended != k) throw std::runtime_error("cannot append record " + std::to_string(k));
  }
  return IncludeTrailingPathDelimiter(Folder) + Name;
}

// The stored element of the field (or static kind) ID; nil when the form has none.
const TSingleForm* ElementOf(const TFormDescription& Form, int32_t ID, TSingleForm& Store) {
  for (uint32_t k = 1; k <= Form.DataCount(); ++k)
    if (Form.GetData(k).FFieldID == ID) return &(Store = Form.GetData(k));
  return nullptr;
}

constexpr char LabelCaption[] = "Infrared spectrum, KBr pellet";

class FormEditorProgramTest : public DocumentMenusTest {};

TEST_F(FormEditorProgramTest, ANewFormIsDrawnStoredShownAndOpensAgainUnchanged) {
  const AnsiString base = MakeSpectraDatabase(folder.Path(), "compounds", 4);
  TMDIChild* child = OpenThroughFileMenu(base + ".zov");
  ASSERT_NE(child, nullptr);
  child->SetBounds(0, 0, 900, 640);
  ASSERT_TRUE(EnabledWhenOpened(child->View1, "Newform1"));
  ASSERT_TRUE(EnabledWhenOpened(child->View1, "Editform1"));
  const int32_t formsBefore = child->ComboForm->Items().Count();

  bool shown = false, inspected = false;
  OnNextModal([&shown, &inspected](TForm* Form) {
    auto* editor = dynamic_cast<TFormCreate*>(Form);
    ASSERT_NE(editor, nullptr) << Form->Caption();
    shown = true;
    EXPECT_EQ(editor->Caption(), "Form editing");
    ASSERT_EQ(editor->PageControl1->PageCount(), 1);
    EXPECT_EQ(editor->PageControl1->Pages(0)->Caption(), "Default1");
    EXPECT_TRUE(editor->Elements(0).empty());
    EXPECT_FALSE(editor->ComboFields->Enabled());
    EXPECT_FALSE(editor->GroupPicture->Visible());
    Shot("formeditor-new.png");
    // The structure box takes the first field; the others are bound from the field list.
    DragOnActivePage(*editor, 16, 16, 240, 176);
    EXPECT_EQ(editor->SelectedElement()->Caption(), "Structure");
    DragOnActivePage(*editor, 272, 16, 320, 32);
    ChooseField(*editor, "SMILES");
    EXPECT_TRUE(editor->CheckDisplayAsMemo->Visible());
    // The spectrum is shown as a spline.
    DragOnActivePage(*editor, 16, 208, 576, 256);
    ChooseField(*editor, "Spectrum");
    TDataGroupBox* spectrum = editor->SelectedElement();
    ASSERT_TRUE(editor->GroupPicture->Visible());
    EXPECT_EQ(editor->ComboPicture->Items().Count(), 5);
    PickRow(editor->ComboPicture, "Spline");
    EXPECT_EQ(spectrum->FPictureStyle, 1);
    EXPECT_EQ(editor->Image1->Hint(),
              "Spline is a smoothed curve, it is used for IR, Raman, UV,  ESR spectra representation");
    // A label whose caption is set in the properties dialog, opened by a double click on the
    // selected box once the timer has run.
    DragOnActivePage(*editor, 272, 64, 320, 32);
    ChooseField(*editor, "Label");
    TDataGroupBox* label = editor->SelectedElement();
    EXPECT_EQ(label->Caption(), "Static Label");
    OnNextModal([&inspected](TForm* Shown) {
      auto* dialog = dynamic_cast<TFormChangeProperties*>(Shown);
      ASSERT_NE(dialog, nullptr) << Shown->Caption();
      inspected = true;
      TZPropList* list = dialog->ZPropList1;
      const int32_t row = list->IndexOfProperty("Caption");
      ASSERT_GE(row, 0);
      const TRect cell = list->CellRect(1, row);
      Click(list, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
      TypeText(list, "I");  // typing on the value starts its editor, which takes the rest
      TypeText(list, AnsiString(LabelCaption).substr(1));
      PressKey(list, VK_RETURN);
      ProcessEvents();
      Shot("formeditor-properties.png");
      dialog->SetModalResult(mrOk);
    });
    DblClick(editor->StretchHandle1, 20, 10);
    ASSERT_TRUE(editor->FTimerProperties->Enabled());
    TickTimer(editor->FTimerProperties);
    EXPECT_NE(label->FPropertyString.find(AnsiString("Caption = '") + LabelCaption + "'"), AnsiString::npos)
        << label->FPropertyString;
    editor->EditFormName->SetText("Drawn");
    // The spectrum box selected through the element list shows its settings for the picture.
    PickRow(editor->ComboControls, "Control3-Spectrum");
    EXPECT_EQ(editor->ComboPicture->Text(), "Spline");
    ProcessEvents();
    Shot("formeditor-drawn.png");
    Click(editor->BitOK);
  });
  PickMenuItem(Item(child->View1, "Newform1"));
  ProcessEvents();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(inspected);
  // The hint on static elements was shown once.
  const std::vector<std::string> texts = Boxes();
  EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                          [](const std::string& t) { return t.rfind("To create Label data", 0) == 0; }),
            1);
  ASSERT_EQ(child->ComboForm->Items().Count(), formsBefore + 1);
  EXPECT_EQ(child->ComboForm->Text(), "Drawn");
  ASSERT_NE(child->ViewForm(), nullptr);
  const TFormDescription& form = *child->ViewForm();
  EXPECT_EQ(form.FormName(), "Drawn");
  ASSERT_EQ(form.DataCount(), 4u);
  TSingleForm stored;
  ASSERT_NE(ElementOf(form, 4, stored), nullptr);
  ASSERT_NE(ElementOf(form, 1, stored), nullptr);
  EXPECT_EQ(stored.W, 240);
  ASSERT_NE(ElementOf(form, SpectrumID, stored), nullptr);
  EXPECT_EQ(stored.FPictureStyle, 1);
  EXPECT_TRUE(stored.FHasRuler);
  ASSERT_NE(ElementOf(form, seLabel, stored), nullptr);
  EXPECT_NE(stored.FPropertyString.find(LabelCaption), AnsiString::npos);

  // The database reopened shows the form as it was drawn.
  PickMenuItem(MainZarnForm->FileCloseItem);
  ProcessEvents();
  ASSERT_EQ(MainZarnForm->FindOpenDatabase(base + ".zov"), nullptr);
  child = OpenThroughFileMenu(base + ".zov");
  ASSERT_NE(child, nullptr);
  const int32_t drawn = child->ComboForm->Items().IndexOf("Drawn");
  ASSERT_GE(drawn, 0);
  child->ComboForm->SetItemIndex(drawn);
  child->ComboFormChange(child->ComboForm);
  ProcessEvents();
  ASSERT_EQ(child->ViewForm()->FormName(), "Drawn");
  // Large enough to show the whole form.
  MainZarnForm->SetBounds(0, 0, 1260, 1000);
  child->SetBounds(0, 0, 1000, 860);
  ProcessEvents();
  const TFormDescription& reopened = *child->ViewForm();
  EXPECT_EQ(reopened.DataCount(), 4u);
  EXPECT_EQ(child->FormPages->Pages(0)->Caption(), "Default1");
  // The spectrum is drawn as a spline and the label shows its caption.
  ASSERT_NE(ElementOf(reopened, SpectrumID, stored), nullptr);
  auto* curve = dynamic_cast<TDataControl*>(stored.FControlStore);
  ASSERT_NE(curve, nullptr);
  auto* window = dynamic_cast<TGlobalSpectrumWindow*>(curve->MainControl());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GraphicType(), stSpline);
  TLabel* caption = nullptr;
  auto* page = dynamic_cast<TWinControl*>(child->FormPages->Pages(0)->Controls(0));
  ASSERT_NE(page, nullptr);
  for (int32_t i = 0; i < page->ControlCount() && !caption; ++i) caption = dynamic_cast<TLabel*>(page->Controls(i));
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->Caption(), LabelCaption);
  EXPECT_TRUE(caption->Visible());
  Shot("formeditor-window.png");

  // Edit form... without a change writes the same form.
  const std::string before = StoredBytes(*child, "Drawn");
  ASSERT_FALSE(before.empty());
  shown = false;
  OnNextModal([&shown](TForm* Form) {
    auto* editor = dynamic_cast<TFormCreate*>(Form);
    ASSERT_NE(editor, nullptr) << Form->Caption();
    shown = true;
    EXPECT_EQ(editor->EditFormName->Text(), "Drawn");
    ASSERT_EQ(editor->Elements(0).size(), 4u);
    EXPECT_EQ(editor->Elements(0)[1]->Caption(), "SMILES");
    EXPECT_FALSE(editor->IsModified());
    Click(editor->BitOK);
  });
  PickMenuItem(Item(child->View1, "Editform1"));
  ProcessEvents();
  ASSERT_TRUE(shown);
  EXPECT_EQ(StoredBytes(*child, "Drawn"), before);
  EXPECT_EQ(child->ViewForm()->FormName(), "Drawn");
}

}  // namespace
