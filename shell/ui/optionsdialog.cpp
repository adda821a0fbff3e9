/*
 * Builds the options dialog in code, fills it from the global program options, and on OK checks
 * the values and writes them back. The constructor makes the pages and controls first, because
 * FormCreate copies ProgramOptions() into them; from then on the controls hold the edits, and the
 * options stay as they were until BitOKClick runs. Both directions must agree on the coding: the
 * duplicates choice is one higher in the options than in the radio group, and the stereo choice is
 * packed into one number by StereoValue and unpacked in FormCreate. A refused value leaves the
 * dialog open for correction.
 */
#include "shell/ui/optionsdialog.h"

#include <memory>

#include "core/datafolders.h"
#include "core/fielddelimiter.h"
#include "core/programoptions.h"
#include "platform/gui/application.h"
#include "platform/gui/helpservice.h"
#include "platform/gui/selectdirectory.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "shell/optionchecks.h"
#include "shell/options.h"

namespace {

// Bits of ImportStereo. The first three may be summed, so relative plus double bonds is 1 + 4 = 5;
// StereoHard is stored alone.
constexpr int32_t StereoRelative = 1, StereoAtomUnspecified = 2, StereoDoubleBonds = 4, StereoHard = 8;

// Focus is the control that the caption's "&" letter jumps to, so an edit has to be made before
// its label.
TLabel* AddLabel(TWinControl* Parent, TComponent* Owner, int32_t X, int32_t Y, const AnsiString& Text,
                 TWinControl* Focus = nullptr) {
  auto* l = new TLabel(Owner);
  l->SetParent(Parent);
  l->SetLeft(X);
  l->SetTop(Y);
  l->SetCaption(Text);
  l->SetFocusControl(Focus);
  return l;
}

TEdit* AddEdit(TWinControl* Parent, TComponent* Owner, int32_t X, int32_t Y, int32_t W) {
  auto* e = new TEdit(Owner);
  e->SetParent(Parent);
  e->SetBounds(X, Y, W, 21);
  return e;
}

// An extension edit with its caption before it.
TEdit* AddExtension(TWinControl* Parent, TComponent* Owner, int32_t X, int32_t Y, const AnsiString& Caption) {
  // The edit starts 150 to the right of the caption, and the label sits 3 lower than the edit's
  // top so that the two texts line up.
  TEdit* e = AddEdit(Parent, Owner, X + 150, Y, 80);
  AddLabel(Parent, Owner, X, Y + 3, Caption, e);
  return e;
}

TCheckBox* AddCheck(TWinControl* Parent, TComponent* Owner, int32_t X, int32_t Y, int32_t W,
                    const AnsiString& Text) {
  auto* c = new TCheckBox(Owner);
  c->SetParent(Parent);
  c->SetBounds(X, Y, W, 17);
  c->SetCaption(Text);
  return c;
}

// Radio buttons with the same parent exclude one another, so the parent decides which choices form
// a group.
TRadioButton* AddRadio(TWinControl* Parent, TComponent* Owner, int32_t X, int32_t Y, int32_t W,
                       const AnsiString& Text) {
  auto* r = new TRadioButton(Owner);
  r->SetParent(Parent);
  r->SetBounds(X, Y, W, 17);
  r->SetCaption(Text);
  return r;
}

// The kind brings its own caption and modal result; a caller that wants another result must set it
// after this call.
TBitBtn* AddButton(TWinControl* Parent, TComponent* Owner, int32_t X, TBitBtnKind Kind) {
  auto* b = new TBitBtn(Owner);
  b->SetParent(Parent);
  b->SetKind(Kind);
  b->SetBounds(X, 256, 80, 25);
  return b;
}

// Pages appear as tabs in the order in which they are added.
TTabSheet* AddPage(TPageControl* Pages, TComponent* Owner, const AnsiString& Caption) {
  auto* page = new TTabSheet(Owner);
  page->SetPageControl(Pages);
  page->SetCaption(Caption);
  return page;
}

}  // namespace

TFormZarnOptions::TFormZarnOptions(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Options");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(589);
  SetClientHeight(288);
  // The controls must exist before FormCreate runs, as it writes into them without checking the
  // pointers.
  BuildControls();
  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
}

void TFormZarnOptions::BuildControls() {
  PageControl1 = new TPageControl(this);
  PageControl1->SetParent(this);
  PageControl1->SetBounds(8, 8, 573, 240);

  TabCustomData = AddPage(PageControl1, this, "&Custom data");
  AddLabel(TabCustomData, this, 16, 16, "Custom data display priority");
  rxSlider1 = new TrxSlider(this);
  rxSlider1->SetParent(TabCustomData);
  rxSlider1->SetBounds(16, 40, 360, 40);
  // The range matches the four captions below the slider, 0 for "Idle" to 3 for "High". The value
  // 1 set here remains when FormCreate finds a stored priority above 3.
  rxSlider1->SetMinValue(0);
  rxSlider1->SetMaxValue(3);
  rxSlider1->SetIncrement(1);
  rxSlider1->SetValue(1);
  int32_t x = 16;
  for (const char* level : {"Idle", "Low", "Normal", "High"}) {
    AddLabel(TabCustomData, this, x, 84, level);
    x += 110;
  }

  TabDirectories = AddPage(PageControl1, this, "&Default directories");
  // Each edit is made before its label, which takes it as focus control.
  EditDatabaseDirectory = AddEdit(TabDirectories, this, 16, 34, 440);
  AddLabel(TabDirectories, this, 16, 14, "&Database directory", EditDatabaseDirectory);
  EditDataDirectory = AddEdit(TabDirectories, this, 16, 94, 440);
  AddLabel(TabDirectories, this, 16, 74, "Da&ta directory", EditDataDirectory);
  ButtonBrowseDatabase = new TButton(this);
  ButtonBrowseData = new TButton(this);
  for (auto [button, edit] : {std::pair{ButtonBrowseDatabase, EditDatabaseDirectory},
                              std::pair{ButtonBrowseData, EditDataDirectory}}) {
    button->SetParent(TabDirectories);
    button->SetBounds(464, edit->Top() - 1, 88, 23);
    button->SetCaption("Browse...");
    // The init-capture copies the edit pointer, since a structured binding is a name local to the
    // loop. When the folder chooser returns false, the edit keeps its text.
    button->OnClick = [this, edit = edit](TObject*) {
      AnsiString folder = Trim(edit->Text());
      if (SelectDirectory("Select a folder", folder, this)) edit->SetText(folder);
    };
  }

  TabExtensions = AddPage(PageControl1, this, "Default &extensions");
  EditDatabase = AddExtension(TabExtensions, this, 16, 14, "&Database main file");
  EditList = AddExtension(TabExtensions, this, 16, 44, "S&et file");
  EditJCAMP = AddExtension(TabExtensions, this, 16, 74, "&JCAMP-link file");
  EditSDF = AddExtension(TabExtensions, this, 16, 104, "&SD file");
  EditViewForm = AddExtension(TabExtensions, this, 290, 14, "View &form file");
  EditViewTable = AddExtension(TabExtensions, this, 290, 44, "View &table file");
  EditPrintForm = AddExtension(TabExtensions, this, 290, 74, "&Print template file");

  TabImport = AddPage(PageControl1, this, "&Import");
  RadioImport = new TRadioGroup(this);
  RadioImport->SetParent(TabImport);
  RadioImport->SetBounds(8, 6, 170, 112);
  RadioImport->SetCaption("Duplicated structures");
  // The order of the items is the stored coding: item 0 is saved as 1 (append), item 3 as 4 (ask).
  // A new item may only go at the end, with a hint of its own in RadioImportClick.
  for (const char* item : {"&Append all", "&Overwrite all", "&Skip all", "Ask &user"})
    RadioImport->Items()->Add(item);
  RadioImport->SetShowHint(true);
  RadioImport->OnClick = [this](TObject* Sender) { RadioImportClick(Sender); };
  CheckGroups = AddCheck(TabImport, this, 8, 128, 170, "Import groups if present");
  GroupStereo = new TGroupBox(this);
  GroupStereo->SetParent(TabImport);
  GroupStereo->SetBounds(188, 6, 368, 196);
  GroupStereo->SetCaption("Stereomers compare");
  RadioStereoNone = AddRadio(GroupStereo, this, 10, 22, 340, "Do not take into consideration");
  RadioStereoCompare = AddRadio(GroupStereo, this, 10, 44, 340, "Make");
  CheckAtomUnspecified = AddCheck(GroupStereo, this, 30, 66, 320, "Do not match atoms with known and");
  // Carries on the caption of the check box above as a second line, indented past the box;
  // RadioStereoNoneClick therefore greys both together.
  LabelAtomUnspecified = AddLabel(GroupStereo, this, 47, 84, "unknown stereoconfigurations");
  CheckDoubleBonds = AddCheck(GroupStereo, this, 30, 104, 320, "Compare acyclic double bonds");
  CheckStereorelative = AddCheck(GroupStereo, this, 30, 126, 320, "Relative stereoconfiguration");
  RadioStereoHard = AddRadio(GroupStereo, this, 10, 150, 340, "Hard (differs single and either bonds)");
  for (TRadioButton* r : {RadioStereoNone, RadioStereoCompare, RadioStereoHard})
    r->OnClick = [this](TObject* Sender) { RadioStereoNoneClick(Sender); };

  TabMiscellaneous = AddPage(PageControl1, this, "Miscellaneous");
  CheckHints = AddCheck(TabMiscellaneous, this, 16, 16, 400, "Display &hints");
  AddLabel(TabMiscellaneous, this, 16, 48,
           "Select delimiter which will be used for conversion of array into a string");
  EditItemsDelimiter = AddEdit(TabMiscellaneous, this, 16, 68, 80);
  CheckDisplayHintWindow =
      AddCheck(TabMiscellaneous, this, 16, 104, 400, "Display large hint window for array grid");
  // The dialog opens on this page rather than on the first tab.
  PageControl1->SetActivePage(TabMiscellaneous);

  // The three buttons are 80 wide with gaps of 6, and the last ends at 501 + 80 = 581, level with
  // the right edge of the pages (8 + 573).
  BitOK = AddButton(this, this, 329, bkOK);
  BitOK->SetModalResult(mrNone);  // OK closes only once every value has passed its check
  BitOK->OnClick = [this](TObject* Sender) { BitOKClick(Sender); };
  BitCancel = AddButton(this, this, 415, bkCancel);
  BitHelp = AddButton(this, this, 501, bkHelp);
  BitHelp->OnClick = [this](TObject* Sender) { BitHelpClick(Sender); };
}

void TFormZarnOptions::FormCreate(TObject*) {
  const TProgramOptions& o = ProgramOptions();
  FFirstRun = true;
  CheckDisplayHintWindow->SetChecked(o.ShowGridHint);
  // A priority beyond the slider's range is not shown; the slider stays at 1, and OK then stores
  // 1.
  if (o.CustomThreadPriority <= 3) rxSlider1->SetValue(o.CustomThreadPriority);
  EditDatabase->SetText(o.DBExtension);
  EditList->SetText(o.ListExtension);
  EditJCAMP->SetText(o.JCAMPExtension);
  EditSDF->SetText(o.SDFExtension);
  EditViewForm->SetText(o.ViewFormExtension);
  EditViewTable->SetText(o.TableExtension);
  EditPrintForm->SetText(o.PrintFormExtension);
  EditDatabaseDirectory->SetText(o.DatabaseDirectory);
  EditDataDirectory->SetText(o.DataDirectory);
  // Options count from 1, the radio group from 0. A stored 0 gives index -1, no item chosen, and
  // OK writes it back as 0.
  RadioImport->SetItemIndex(o.ImportDouplicated - 1);
  CheckHints->SetChecked(o.ShowHints);
  EditItemsDelimiter->SetText(FieldDelimiter());
  CheckGroups->SetChecked(o.createGroups);
  GroupStereo->SetVisible(true);
  // This test has to come first: -1 has every bit set, so the StereoHard test below would also
  // match it.
  if (o.ImportStereo == -1) {
    RadioStereoNone->SetChecked(true);
  } else if (o.ImportStereo & StereoHard) {
    RadioStereoHard->SetChecked(true);
  } else {
    // Reached for 0 to 7. A stored 6, for example, ticks the unspecified atoms (2) and double
    // bonds (4) and leaves the relative box clear; 0 means comparing with no box ticked.
    RadioStereoCompare->SetChecked(true);
    CheckAtomUnspecified->SetChecked(o.ImportStereo & StereoAtomUnspecified);
    CheckStereorelative->SetChecked(o.ImportStereo & StereoRelative);
    CheckDoubleBonds->SetChecked(o.ImportStereo & StereoDoubleBonds);
  }
  // Brings the enabled state of the boxes in line with the choice just loaded.
  RadioStereoNoneClick(this);
}

void TFormZarnOptions::FormShow(TObject*) {
  // The dialog is laid out at the screen's logical 96 pixels per inch, so the first showing has
  // nothing to fit.
  FFirstRun = false;
}

// The check boxes refine the "Make" choice only. They keep their ticks while disabled, so
// switching away and back loses nothing as long as the dialog is open.
void TFormZarnOptions::RadioStereoNoneClick(TObject*) {
  const bool make = RadioStereoCompare->Checked();
  CheckAtomUnspecified->SetEnabled(make);
  LabelAtomUnspecified->SetEnabled(make);
  CheckDoubleBonds->SetEnabled(make);
  CheckStereorelative->SetEnabled(make);
}

void TFormZarnOptions::RadioImportClick(TObject*) {
  static const char* const hints[] = {
      "Select to append all duplicated structures",
      "Select to replace all duplicated structures with imported ones",
      "Select in order not to import to retain all duplicated structures",
      "Select to ask user every each time when a duplicated structure occurs"};
  const int32_t index = RadioImport->ItemIndex();
  // With no item chosen the index is -1, and the range test keeps it out of the array.
  if (index >= 0 && index < 4) RadioImport->SetHint(hints[index]);
}

// FormCreate undoes this coding. With "Make" chosen and the unspecified and double bond boxes
// ticked the result is 2 + 4 = 6; with no box ticked it is 0, which differs from the -1 of no
// comparison. Ticks left in disabled boxes are ignored.
int32_t TFormZarnOptions::StereoValue() const {
  if (!GroupStereo->Enabled()) return -1;
  if (RadioStereoHard->Checked()) return StereoHard;
  if (!RadioStereoCompare->Checked()) return -1;
  return (CheckAtomUnspecified->Checked() ? StereoAtomUnspecified : 0) +
         (CheckStereorelative->Checked() ? StereoRelative : 0) +
         (CheckDoubleBonds->Checked() ? StereoDoubleBonds : 0);
}

void TFormZarnOptions::Refuse(TTabSheet* Page, TWinControl* Control) {
  MessageDlg("Illegal directory", mtError, {mbOK});
  // The page has to be in front before the focus moves, because a control on a hidden page cannot
  // take it.
  PageControl1->SetActivePage(Page);
  if (Control->CanFocus()) Control->SetFocus();
}

// Each check comes before its own assignment, so a refused value never reaches the options. A
// refusal returns before SaveOptions and before the modal result is set, which is what keeps the
// dialog open.
void TFormZarnOptions::BitOKClick(TObject*) {
  TProgramOptions& o = ProgramOptions();
  o.ShowGridHint = CheckDisplayHintWindow->Checked();
  // The slider runs from 0 to 3, so the value fits the byte.
  o.CustomThreadPriority = static_cast<uint8_t>(rxSlider1->Value());

  const AnsiString databaseFolder = Trim(EditDatabaseDirectory->Text());
  // An empty folder is accepted unchecked and stored as empty.
  if (!databaseFolder.empty() && !FolderUsable(databaseFolder))
    return Refuse(TabDirectories, EditDatabaseDirectory);
  o.DatabaseDirectory = databaseFolder;
  // The current folder follows the default at once, so the new choice also holds for this run.
  o.CurrentDatabaseFolder = databaseFolder;
  const AnsiString dataFolder = Trim(EditDataDirectory->Text());
  if (!dataFolder.empty() && !FolderUsable(dataFolder)) return Refuse(TabDirectories, EditDataDirectory);
  o.DataDirectory = dataFolder;
  SetLastDataFolder(dataFolder);

  // Pairs each edit with the option it fills. If the SD extension is refused, the database, set
  // and JCAMP ones before it have been taken over and the three after it keep their old values.
  for (auto [edit, option] :
       {std::pair{EditDatabase, &o.DBExtension}, std::pair{EditList, &o.ListExtension},
        std::pair{EditJCAMP, &o.JCAMPExtension}, std::pair{EditSDF, &o.SDFExtension},
        std::pair{EditViewForm, &o.ViewFormExtension}, std::pair{EditViewTable, &o.TableExtension},
        std::pair{EditPrintForm, &o.PrintFormExtension}}) {
    // Checked and stored as typed, without the trimming that the folders get.
    const AnsiString extension = edit->Text();
    if (!ExtensionUsable(extension)) return Refuse(TabExtensions, edit);
    *option = extension;
  }

  // From here on nothing can be refused, so the remaining values go over together.
  o.ImportDouplicated = RadioImport->ItemIndex() + 1;
  o.ImportStereo = StereoValue();
  o.createGroups = CheckGroups->Checked();
  o.ShowHints = CheckHints->Checked();
  // The pause belongs to the running application, so the hint switch works without a restart.
  Application->SetHintPause(HintPauseFor(o.ShowHints));
  SetFieldDelimiter(EditItemsDelimiter->Text());
  // Saving comes after the last assignment, so the saved options include all of them.
  SaveOptions();
  // Ends ShowModal; the button's own result was cleared for this reason.
  SetModalResult(mrOk);
}

void TFormZarnOptions::BitHelpClick(TObject*) {
  WinHelp(Application->HelpFile(), HELP_CONTENTS);
}

void ShowOptionsDialog(TComponent* Owner) {
  // The dialog is freed when ShowModal has returned, whichever button closed it. Nothing is read
  // back here, since BitOKClick has already stored the values.
  std::unique_ptr<TFormZarnOptions> dialog(CreateForm<TFormZarnOptions>(Owner));
  dialog->ShowModal();
}
