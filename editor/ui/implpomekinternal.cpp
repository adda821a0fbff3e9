/*
 * Builds the structure editor's window in code, fills it from settings and resources, and takes it
 * down again. The constructor creates the controls, then the stored objects, then runs guarded
 * loading steps around the connection of the events; the destructor writes the settings and cuts
 * the events. Tool buttons, menu items and menu buttons carry a number in their Tag and share
 * CommandClick. UpdateLayout derives which panels show from the edit type, active state and record
 * count. The remaining methods keep the status labels, tab glyphs, hints and the group list over
 * the canvas in step with the drawing.
 */
#include "editor/ui/implpomekinternal.h"

#include "core/ui/aboutdlg.h"
#include "core/ui/combsize.h"
#include "core/versioninfo.h"
#include "core/virtarray.h"
#include "editor/fasttemplates.h"
#include "editor/glyphtable.h"
#include "editor/ui/bracketsform.h"
#include "editor/ui/runlabel.h"
#include "editor/ui/shortspeedbutton.h"
#include "editor/ui/structed.h"
#include "formats/structfiles/exchangeformats.h"
#include "molecule/elements.h"
#include "molecule/grouplib.h"
#include "platform/gui/bevel.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/menus.h"
#include "platform/gui/printsetupdialog.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/dynlib.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr int ButtonSize = 23;
// The pages the sixteen menu buttons open, in their order (the Special page has none).
constexpr std::array<TEditorPage, 16> MenuButtonPages = {
    pgFile, pgEdit, pgTemplates, pgDraw,   pgAtoms,      pgBonds,  pgQuery,   pgStereo,
    pgSize, pgMove, pgRotate,    pgDelete, pgAttributes, pgRedraw, pgOptions, pgHelp};

// Creates a named child control. Owner and Parent differ in role: the owner's component list is
// what FindComponent and the Components loops search, the parent is where the control is shown.
template <class T>
T* Make(TComponent* Owner, TWinControl* Parent, const AnsiString& Name) {
  T* control = new T(Owner);
  control->SetName(Name);
  control->SetParent(Parent);
  return control;
}

TRLabel* MakeRunLabel(TComponent* Owner, TWinControl* Parent, const AnsiString& Name, int32_t Left,
                      int32_t Width) {
  auto* label = Make<TRLabel>(Owner, Parent, Name);
  label->SetBounds(Left, 2, Width, 21);
  return label;
}

// The string list lives only for this call, so the label must take over the text within SetRText.
void SetLines(TRLabel* Label, std::initializer_list<AnsiString> Lines) {
  TStringList text;
  for (const AnsiString& line : Lines) text.Add(line);
  Label->SetRText(&text);
}

}  // namespace

// The order counts: controls before the steps that fill them, and the canvas before the bracket
// window that edits its molecule. Work that may fail goes through RunStep.
TStructureEditorForm::TStructureEditorForm(TComponent* AOwner) : TForm(AOwner) {
  SetName("StructureEditorForm");
  SetCaption("StructureEditorForm");
  SetClientWidth(636);
  SetClientHeight(692);
  SetColor(clBtnFace);
  Font()->SetName("MS Sans Serif");
  Font()->SetHeight(-11);
  // Lets the form's OnKeyDown see keys before the focused control gets them.
  SetKeyPreview(true);

  // One bitmap for each GlyphTable entry and in the same order, so an index from GlyphIndex also
  // fits ImageList1.
  for (int i = 0; i < static_cast<int>(GlyphTable.size()); i++) {
    auto glyph = std::make_unique<TBitmap>();
    glyph->LoadFromResourceName(GlyphResourceName(GlyphTable[static_cast<size_t>(i)]));
    ImageList1.push_back(std::move(glyph));
  }
  BuildStatusBar();
  BuildPanels();
  BuildMenuButtons();
  BuildPages();

  StructureWindow1 = Make<TEditStructure>(this, this, "StructureWindow1");
  StructureWindow1->SetAlign(alClient);
  StructureWindow1->Font()->SetName("Arial");
  StructureWindow1->Font()->SetHeight(-11);
  StructureWindow1->SetColor_R_E(clFuchsia);
  StructureWindow1->SetColor_S_Z(clLime);
  StructureWindow1->SetColorUndefined(clAqua);
  StructureWindow1->SetShowPopupMenu(false);
  StructureWindow1->SetEditEnable(false);
  StructureWindow1->SetShowHint(true);

  GroupSearch = Make<TGroupBox>(this, this, "GroupSearch");
  GroupSearch->SetCaption("Search");
  GroupSearch->SetVisible(false);
  RadioFragment = Make<TRadioButton>(this, GroupSearch, "RadioFragment");
  RadioFragment->SetCaption("Fragment");

  BuildGroupCombo();
  AboutBoxDlg1 = new TAboutBoxDlg(this);
  PrinterSetupDialog1 = new TPrinterSetupDialog(this);

  BracketsSettingsWindow = new TFormBracketsSetting(this);
  // The window edits the molecule's own bracket array. After a change the connections are
  // determined anew, the canvas is redrawn and the structure counts as modified.
  BracketsSettingsWindow->SetBracketArray(StructureWindow1->Molecule()->FBrackets.get(), [this](TObject*) {
    StructureWindow1->Molecule()->DefineConn();
    StructureWindow1->Invalidate();
    StructureWindow1->SetIsModified(true);
  });
  LoadGlossary();

  // The stored structure and the fast-template index exist whatever the steps below do.
  FStoreMolecule = std::make_unique<TSimpleMolecule>();
  FDataList = std::make_unique<TStringList>();
  FFastTemplates = NewFastTemplates();
  FFilePath = ExcludeTrailingPathDelimiter(ProgramFolder());
  FHelpFileName = ProgramFolder() + "str.hlp";

  // Each step is guarded on its own: one that fails (an unreadable file, a bad setting) leaves the
  // others to run and the window whole.
  RunStep([this] { LoadFastTemplates(FFastTemplates.get()); });
  RunStep([this] { LoadTemplateFiles(); });
  RunStep([this] { ReadCustomSettings(); });
  RunStep([this] { ReadSettings(); });
  // Runs after ReadSettings, so an existing POMEK.TPL replaces whatever name FTemplateName held
  // until then.
  RunStep([this] {
    if (FileExists(ProgramFolder() + "POMEK.TPL")) FTemplateName = ProgramFolder() + "POMEK.TPL";
  });
  RunStep([] { RegisterExchangeFormats(); });
  RunStep([this] { FAccelTable = ReadAccelTable([](int32_t Id) { return GetResString(Id); }); });
  RunStep([this] { ReadSpeedBarSettings(); });
  RunStep([this] {
    AboutBoxDlg1->SetProductName(GetVersionString("InternalName"));
    AboutBoxDlg1->SetVersion(GetVersionString("FileVersion"));
    AboutBoxDlg1->SetCopyright(GetVersionString("LegalCopyright"));
    AboutBoxDlg1->SetComments(GetVersionString("Comments"));
  });
  // The events are connected after the steps above, so changes those make to the canvas do not
  // reach the form's handlers.
  StructureWindow1->OnSelection = [this](TObject* Sender, uint16_t Key, TShiftState Shift, int32_t X,
                                         int32_t Y, uint16_t Atom, uint16_t Bond) {
    StructureWindow1Selection(Sender, Key, Shift, X, Y, Atom, Bond);
  };
  StructureWindow1->OnModify = [this](TObject* Sender) { CanvasModified(Sender); };
  StructureWindow1->OnActivate = [this](TObject* Sender, HWND, bool Active) { CanvasActivate(Sender, Active); };
  // The chiral mark is part of the structure, so clicking it counts as a modification.
  CheckBoxChiral->OnClick = [this](TObject*) { StructureWindow1->SetIsModified(true); };
  BitOK->OnClick = [this](TObject* Sender) { BitOKClick(Sender); };
  BitCancel->OnClick = [this](TObject* Sender) { BitCancelClick(Sender); };
  BitNew->OnClick = [this](TObject* Sender) { BitNewClick(Sender); };
  OnKeyDown = [this](TObject* Sender, uint16_t& Key, TShiftState Shift) { FormKeyDown(Sender, Key, Shift); };
  for (TPopupMenu* popup : Popups) popup->OnPopup = [this](TObject* Sender) { PopupCalled(Sender); };
  // The window starts with a command in hand: 614 with atom number 6, carbon.
  ArmCommand(614, GetResString(2507), nullptr, 0, 6, "C");
  LabelModified->SetCaption("");
  UpdateLayout();
  StructureWindow1->SetActivateType(static_cast<TActivateType>(FActivateType));
  // Shows the new text and returns the one that stood there, so the caller can put it back later.
  // An empty label gives an empty string.
  StructureWindow1->FCommandChange = [this](const AnsiString& Text) {
    const AnsiString before = RLMessage->RText()->Count() > 0 ? RLMessage->RText()->Strings(0) : "";
    ShowMessageLine(Text);
    return before;
  };
  StructureWindow1->OnMouseEnter = [this](TObject*) { ShowSelectionState(FSelection[0]); };
  // Reloads the active page's pictures each time the window is shown.
  OnShow = [this](TObject*) {
    ClearTabGlyphs();
    LoadTabGlyphs();
  };
  RunStep([this] { LoadAdditionalTemplates(); });
  RunStep([this] { LoadPalettes(); });
  RunStep([this] { ComboGroup->Items().SetText(GroupLibNames()); });
  StructureWindow1->GroupSelection = [this](TObject* Sender, int32_t AtomNo, int32_t XPos, int32_t YPos,
                                            int32_t CurrentGroup) {
    ShowGroupCombo(Sender, AtomNo, XPos, YPos, CurrentGroup);
  };
  // Comes last, because the states depend on what the steps above found, such as the template
  // file, the fast templates and the glossary.
  UpdateCommandStates();
}

// Swallows exceptions derived from std::exception and nothing else; a thrown object of another
// type still leaves the constructor.
void TStructureEditorForm::RunStep(const std::function<void()>& Step) {
  try {
    Step();
  } catch (const std::exception&) {
    // This step's part is missing; the window works without it.
  }
}

TStructureEditorForm::~TStructureEditorForm() {
  // Comes first, while the controls and the canvas still exist with their values.
  WriteSettings();
  // Hiding the controls while the form goes sends them enter and exit events: this window no
  // longer takes them.
  StructureWindow1->GroupSelection = nullptr;
  StructureWindow1->OnMouseEnter = nullptr;
  StructureWindow1->OnSelection = nullptr;
  StructureWindow1->OnModify = nullptr;
  StructureWindow1->OnActivate = nullptr;
  // Hiding the list would otherwise run EndTransientState on a window that is being destroyed.
  ComboGroup->OnExit = nullptr;
  ComboGroup->OnChange = nullptr;
  // fGlossaryDisplay points into this library, so it must not be called from here on.
  if (fHLibGlossary) FreeLibrary(fHLibGlossary);
}

// A missing file or a missing entry point leaves no display function; ShowGlossary then returns at
// once and IsCommandEnabled refuses 799.
void TStructureEditorForm::LoadGlossary() {
  // Only the program's own copy, by absolute path.
  const AnsiString path = ProgramFolder() + "Glossary.so";
  if (FileExists(path)) fHLibGlossary = LoadLibrary(path);
  if (fHLibGlossary)
    fGlossaryDisplay = reinterpret_cast<TDisplayGlossary>(GetProcAddress(fHLibGlossary, "DisplayFromAX"));
}

void TStructureEditorForm::BuildStatusBar() {
  PanelStatusBar = Make<TPanel>(this, this, "PanelStatusBar");
  PanelStatusBar->SetAlign(alBottom);
  PanelStatusBar->SetHeight(25);
  PanelStatusBar->SetCaption("");
  RLCommand = MakeRunLabel(this, PanelStatusBar, "RLCommand", 2, 112);
  RLMessage = MakeRunLabel(this, PanelStatusBar, "RLMessage", 118, 366);
  RLMessage->SetSteps(200);
  RLInfo = MakeRunLabel(this, PanelStatusBar, "RLInfo", 488, 148);
  for (TRLabel* label : {RLCommand, RLInfo}) label->SetHint("Click me to stop/start run");
  // The dividers fill the gaps between the labels: RLCommand ends at 114, RLMessage runs from 118
  // to 484, and RLInfo from 488 to 636, the client width.
  for (int left : {116, 486}) {
    auto* bevel = new TBevel(this);
    bevel->SetParent(PanelStatusBar);
    bevel->SetBounds(left, 2, 2, 21);
  }
  // The label keeps itself up to date: its end event calls ShowFormulaInfo, which works out the
  // formula again and sets the next text.
  RLInfo->OnEnd = [this](TObject* Sender) { ShowFormulaInfo(Sender); };
  // A first text with the headings alone, until ShowFormulaInfo supplies the values.
  SetLines(RLInfo, {GetResString(2503), "", GetResString(2504), "", GetResString(2505)});
}

void TStructureEditorForm::BuildPanels() {
  // The left column holds three parts: PanelEdit and PanelMultidata at the top and the speed bar
  // in the space that remains.
  PanelSpeedBar = Make<TPanel>(this, this, "PanelSpeedBar");
  PanelSpeedBar->SetAlign(alLeft);
  PanelSpeedBar->SetWidth(71);
  PanelSpeedBar->SetCaption("");

  PanelEdit = Make<TPanel>(this, PanelSpeedBar, "PanelEdit");
  PanelEdit->SetAlign(alTop);
  PanelEdit->SetHeight(96);
  PanelEdit->SetCaption("");
  LabelModified = Make<TLabel>(this, PanelEdit, "LabelModified");
  LabelModified->SetBounds(4, 2, 44, 13);
  LabelModified->SetCaption("Modified");
  SpeedChangeMenu = Make<TSpeedButton>(this, PanelEdit, "SpeedChangeMenu");
  SpeedChangeMenu->SetBounds(46, 0, 23, 18);
  // A group of its own together with AllowAllUp makes this a toggle that stays down or up.
  // UpdateLayout reads Down to choose between pages and menu buttons.
  SpeedChangeMenu->SetGroupIndex(1);
  SpeedChangeMenu->SetAllowAllUp(true);
  SpeedChangeMenu->SetCaption("M");
  SpeedChangeMenu->SetHint("Change kind of tooolbars");
  SpeedChangeMenu->OnClick = [this](TObject* Sender) { SpeedChangeMenuClick(Sender); };
  CheckBoxChiral = Make<TCheckBox>(this, PanelEdit, "CheckBoxChiral");
  CheckBoxChiral->SetBounds(4, 20, 64, 17);
  CheckBoxChiral->SetCaption("Chir&al");
  CheckBoxChiral->SetHint("Put label here if the compound is pure optical isomer");
  BitOK = Make<TBitBtn>(this, PanelEdit, "BitOK");
  BitOK->SetBounds(4, 40, 63, 25);
  BitOK->SetCaption("OK");
  BitOK->SetDefault(true);
  BitCancel = Make<TBitBtn>(this, PanelEdit, "BitCancel");
  BitCancel->SetBounds(4, 68, 63, 25);
  BitCancel->SetCaption("Cancel");

  PanelMultidata = Make<TPanel>(this, PanelSpeedBar, "PanelMultidata");
  // No height is set here; UpdateLayout computes it from the lowest visible control.
  PanelMultidata->SetAlign(alTop);
  PanelMultidata->SetCaption("");
  Label1 = Make<TLabel>(this, PanelMultidata, "Label1");
  Label1->SetBounds(4, 4, 60, 13);
  Label1->SetCaption("Record no&.");
  rxSpinRecord = Make<TSpinEdit>(this, PanelMultidata, "rxSpinRecord");
  rxSpinRecord->SetBounds(4, 20, 63, 21);
  rxSpinRecord->SetValue(0);
  // UpdateLayout takes this handler off while it sets the limits and the value, so it must stay
  // restorable from OnChange.
  rxSpinRecord->OnChange = [this](TObject* Sender) {
    rxSpinRecordChange(Sender);
  };
  BitNew = Make<TBitBtn>(this, PanelMultidata, "BitNew");
  BitNew->SetBounds(4, 46, 63, 25);
  BitNew->SetCaption("N&ew");
  BitNew->SetHint("Save current structure as new in database");

  SpeedBar = Make<TScrollBox>(this, PanelSpeedBar, "SpeedBar");
  SpeedBar->SetAlign(alClient);
}

// Has to run before BuildPages, which adds its menu items to the popups created here.
void TStructureEditorForm::BuildMenuButtons() {
  PanelMenuButtons = Make<TPanel>(this, this, "PanelMenuButtons");
  PanelMenuButtons->SetAlign(alTop);
  PanelMenuButtons->SetHeight(33);
  PanelMenuButtons->SetCaption("");
  // Every page gets a popup, also the one that has no menu button.
  for (int i = 0; i < EditorPageCount; i++) {
    const TEditorPageInfo& page = EditorPages[static_cast<size_t>(i)];
    auto* popup = new TPopupMenu(this);
    // PopupCalled derives the page text from this name.
    popup->SetName(page.Popup);
    Popups[static_cast<size_t>(i)] = popup;
  }
  for (size_t i = 0; i < MenuButtonPages.size(); i++) {
    const TEditorPageInfo& page = EditorPages[MenuButtonPages[i]];
    auto* button = Make<TShortSpeedButton>(this, PanelMenuButtons, AnsiString("ShortSpeed") + page.Popup);
    // Buttons are 25 wide at a distance of 27, so they start at 4, 31, 58 and the sixteenth ends
    // at 434.
    button->SetBounds(4 + static_cast<int32_t>(i) * 27, 4, 25, 25);
    // Negative tags keep menu buttons apart from commands. The third button, i = 2, gets -3, and
    // PopupMenuOfButton computes index 2 again. The cast to a signed type comes before the minus,
    // as size_t is unsigned.
    button->SetTag(-static_cast<intptr_t>(i) - 1);
    button->SetHint(page.Caption);
    button->SetCaption(AnsiString(page.Caption).substr(0, 2));
    button->OnClick = [this](TObject* Sender) { CommandClick(Sender); };
    MenuButtons[i] = button;
  }
}

// Creates the tabs, then walks the command table once. An entry can give a menu item, a tool
// button or both, and both then carry the same Tag.
void TStructureEditorForm::BuildPages() {
  ChemistryPage = Make<TPageControl>(this, this, "ChemistryPage");
  ChemistryPage->SetAlign(alTop);
  ChemistryPage->SetHeight(51);
  for (int i = 0; i < EditorPageCount; i++) {
    const TEditorPageInfo& info = EditorPages[static_cast<size_t>(i)];
    auto* page = new TTabSheet(this);
    page->SetName(info.Name);
    page->SetPageControl(ChemistryPage);
    page->SetCaption(info.Caption);
    Pages[static_cast<size_t>(i)] = page;
  }
  // Next free x position for each page. Every button takes 24 pixels, so a page fills at 4, 28, 52
  // and so on.
  std::array<int32_t, EditorPageCount> left{};
  left.fill(4);
  for (const TEditorCommand& command : EditorCommands()) {
    const auto p = static_cast<size_t>(command.Page);
    // An empty name means that the command has no menu item. The pointer is read without a test,
    // so table entries must not be null.
    if (*command.Item) {
      auto* item = new TMenuItem(this);
      item->SetName(command.Item);
      item->SetCaption(command.Caption);
      item->SetTag(command.Tag);
      item->SetShortCut(command.Key);
      item->OnClick = [this](TObject* Sender) { CommandClick(Sender); };
      Popups[p]->Items()->Add(item);
    }
    // The same rule for the button: with an empty name the entry ends here and uses up no space.
    if (!*command.Button) continue;
    auto* button = Make<TShortSpeedButton>(this, Pages[p], command.Button);
    button->SetBounds(left[p], 2, ButtonSize, ButtonSize);
    button->SetTag(command.Tag);
    button->SetShortCut(command.Key);
    button->SetHint(command.Hint);
    // Buttons of one group under the same parent release each other, so a page shows at most one
    // of its tool buttons pressed.
    button->SetGroupIndex(1);
    button->OnClick = [this](TObject* Sender) { CommandClick(Sender); };
    // ClearTabGlyphs and LoadTabGlyphs work through this list, so a button left out of it would
    // get no picture from the table.
    ToolButtons.push_back(button);
    left[p] += ButtonSize + 1;
  }
  // The glossary is reached through the speed bar only.
  if (auto* glossary = dynamic_cast<TControl*>(FindComponent("GlossaryTemplates")))
    glossary->SetVisible(false);
  if (auto* item = dynamic_cast<TMenuItem*>(FindComponent("Glossary1"))) {
    item->SetVisible(false);
    item->SetEnabled(false);
  }
  // Gives back the place of the hidden glossary button. This relies on that button being the last
  // one on the templates page.
  left[pgTemplates] -= ButtonSize + 1;

  BevelTemplates = Make<TBevel>(this, Pages[pgTemplates], "BevelTemplates");
  BevelTemplates->SetBounds(left[pgTemplates] + 2, 2, 2, ButtonSize);
  AddTemplate = Make<TButton>(this, Pages[pgTemplates], "AddTemplate");
  // This position is also a boundary: CustomButtonNames takes the short speed buttons to the right
  // of it for custom ones, so built-in tools must stay to its left.
  AddTemplate->SetBounds(left[pgTemplates] + 8, 2, 50, ButtonSize);
  AddTemplate->SetCaption("Add...");
  AddTemplate->OnClick = [this](TObject* Sender) { AddTemplateClick(Sender); };
  AddAtom = Make<TButton>(this, Pages[pgAtoms], "AddAtom");
  // The same boundary for the atoms page, read by CustomAtoms.
  AddAtom->SetBounds(left[pgAtoms] + 6, 2, 50, ButtonSize);
  AddAtom->SetCaption("Add...");
  AddAtom->OnClick = [this](TObject* Sender) { AddAtomClick(Sender); };
  CheckShowHint = Make<TCheckBox>(this, Pages[pgOptions], "CheckShowHint");
  CheckShowHint->SetBounds(left[pgOptions] + 8, 4, 90, 17);
  CheckShowHint->SetCaption("Show hints");
  CheckShowHint->SetChecked(true);
  CheckShowHint->OnClick = [this](TObject* Sender) { CheckShowHintClick(Sender); };

  Custom1 = new TMenuItem(this);
  Custom1->SetName("Custom1");
  Custom1->SetCaption("Cus&tom...");
  auto* add = new TMenuItem(this);
  add->SetName("Add1");
  add->SetCaption("&Add...");
  add->OnClick = [this](TObject* Sender) { AddTemplateClick(Sender); };
  Custom1->Add(add);
  MenuCustomSeparator = new TMenuItem(this);
  MenuCustomSeparator->SetName("MenuCustomSeparator");
  MenuCustomSeparator->SetCaption("-");
  MenuCustomSeparator->SetVisible(false);
  Custom1->Add(MenuCustomSeparator);
  Popups[pgTemplates]->Items()->Add(Custom1);
  Showhints1 = new TMenuItem(this);
  Showhints1->SetName("Showhints1");
  Showhints1->SetCaption("Show &hints");
  // Starts equal to CheckShowHint; CheckShowHintClick keeps the two alike afterwards.
  Showhints1->SetChecked(true);
  Showhints1->OnClick = [this](TObject* Sender) { CheckShowHintClick(Sender); };
  Popups[pgOptions]->Items()->Add(Showhints1);

  // Connected last, so that creating the pages does not start the glyph exchange.
  ChemistryPage->OnChange = [this](TObject* Sender) { ChemistryPageChange(Sender); };
}

void TStructureEditorForm::SetEditType(TxEditType Value) {
  FEditType = Value;
  UpdateLayout();
}

void TStructureEditorForm::SetActiveState(bool Value) {
  FActiveState = Value;
  UpdateLayout();
}

void TStructureEditorForm::SetShowNew(bool Value) {
  FShowNew = Value;
  UpdateLayout();
}

// Recomputes the whole layout from FEditType, FActiveState, FShowNew, FDataCount and the toggle,
// so each setter just stores its value and calls this. The order of the lines matters, as later
// ones read the visibility that earlier ones set.
void TStructureEditorForm::UpdateLayout() {
  const bool editing = FEditType == etInplaceStructure || FEditType == etInplaceQuery;
  BitNew->SetVisible(FShowNew && FEditType != etNone);
  // The panel ends 6 pixels below its lowest visible control: 46 + 25 + 6 = 77 with the New
  // button, 20 + 21 + 6 = 47 without it.
  const TControl* last = BitNew->Visible() ? static_cast<TControl*>(BitNew) : rxSpinRecord;
  PanelMultidata->SetHeight(last->Top() + last->Height() + 6);
  rxSpinRecord->SetEnabled(FDataCount > 1);
  Label1->SetEnabled(FDataCount > 1);
  // With a single record and no New button the panel would have nothing to offer and is hidden.
  PanelMultidata->SetVisible(FDataCount > 1 || BitNew->Visible());
  PanelEdit->SetVisible(FActiveState && editing);
  SpeedBar->SetVisible(PanelEdit->Visible());
  PanelSpeedBar->SetVisible(PanelEdit->Visible() || PanelMultidata->Visible());
  Pages[pgQuery]->SetTabVisible(FEditType == etInplaceQuery);
  // Pages and menu buttons exclude each other: the toggle picks one of them, and neither shows
  // while the editor is inactive or not in place.
  ChemistryPage->SetVisible(FActiveState && editing && !SpeedChangeMenu->Down());
  PanelMenuButtons->SetVisible(FActiveState && editing && SpeedChangeMenu->Down());
  PanelStatusBar->SetVisible(ChemistryPage->Visible() || PanelMenuButtons->Visible());
  StructureWindow1->SetNotificationEnable(PanelStatusBar->Visible());
  // The canvas offers its own popup menu only where no edit type is set.
  StructureWindow1->SetShowPopupMenu(FEditType == etNone);
  if (FDataCount > 1 && PanelMultidata->Visible()) {
    // Setting the limits and the value in code could raise the change event and so act like a
    // record change by the user. The handler is therefore taken off and put back; the explicit
    // nullptr is needed because a moved-from function has no defined content.
    const TNotifyEvent change = std::move(rxSpinRecord->OnChange);
    rxSpinRecord->OnChange = nullptr;
    rxSpinRecord->SetMaxValue(FDataCount);
    rxSpinRecord->SetMinValue(1);
    rxSpinRecord->SetValue(FCurrentRecord);
    rxSpinRecord->OnChange = change;
  }
}

// Repeats only the toggle part of UpdateLayout. The button sits on PanelEdit, which shows only
// while the editor is active and editing, so the other conditions already hold.
void TStructureEditorForm::SpeedChangeMenuClick(TObject*) {
  ChemistryPage->SetVisible(!SpeedChangeMenu->Down());
  PanelMenuButtons->SetVisible(SpeedChangeMenu->Down());
}

// Clears before loading, so only the active page's buttons hold table pictures.
void TStructureEditorForm::ChemistryPageChange(TObject*) {
  ClearTabGlyphs();
  LoadTabGlyphs();
}

// Empties only pictures that LoadTabGlyphs can bring back from the table. A button without a table
// entry keeps its glyph, as nothing would restore it.
void TStructureEditorForm::ClearTabGlyphs() {
  for (TShortSpeedButton* button : ToolButtons)
    if (GlyphIndex(static_cast<int>(button->Tag())) >= 0) button->Glyph()->Assign(TBitmap());
}

void TStructureEditorForm::LoadTabGlyphs() {
  const TTabSheet* active = ChemistryPage->ActivePage();
  for (TShortSpeedButton* button : ToolButtons) {
    const int index = GlyphIndex(static_cast<int>(button->Tag()));
    // Buttons of other pages stay empty until their page becomes active.
    if (index >= 0 && button->Parent() == active) {
      button->Glyph()->Assign(*ImageList1[static_cast<size_t>(index)]);
      button->Invalidate();
    }
  }
}

// Has the parameters of the dialogs' ScreenUpdate event, but uses only the three texts; sender and
// flags are ignored.
void TStructureEditorForm::ShowCommandState(TObject*, const AnsiString& FirstString,
                                            const AnsiString& SecondString, const AnsiString& CommandMessage,
                                            bool, bool, bool) {
  SetLines(RLCommand, {FirstString, SecondString});
  SetLines(RLMessage, {CommandMessage});
}

void TStructureEditorForm::ShowMessageLine(const AnsiString& Text) {
  SetLines(RLMessage, {Text});
}

// Reaches the controls the form owns, on whatever page or panel they sit.
void TStructureEditorForm::SetHintsShown(bool Value) {
  for (int i = 0; i < ComponentCount(); i++)
    if (auto* control = dynamic_cast<TControl*>(Components(i))) control->SetShowHint(Value);
}

void TStructureEditorForm::CheckShowHintClick(TObject* Sender) {
  // SetChecked below can raise the click event again and come back here. The flag ends that inner
  // call, which would otherwise toggle a second time.
  if (FHintToggling) return;
  FHintToggling = true;
  // The menu item does not change its mark by itself, so it is switched here. The check box has
  // already changed when its click arrives and is only copied.
  if (Sender == Showhints1) {
    Showhints1->SetChecked(!Showhints1->Checked());
    CheckShowHint->SetChecked(Showhints1->Checked());
  } else {
    Showhints1->SetChecked(CheckShowHint->Checked());
  }
  FHintToggling = false;
  SetHintsShown(CheckShowHint->Checked());
}

// Builds the text of the info label: the formula, the molecular weight and the mass share of each
// element. The text is set at the end, so an exception on the way leaves the old one standing.
void TStructureEditorForm::ShowFormulaInfo(TObject*) {
  try {
    TEditedMolecule& mol = *StructureWindow1->Molecule();
    mol.DetermineFormula();
    const TFormula& f = mol.BFormula();
    const double weight = mol.MolWeight();
    TStringList text;
    text.Add(GetResString(2503));
    for (int k = 0; k < f.ND; k++) {
      text.Add(TAtomTableLookups::SymbolOfAtom(f.EList[k]));
      text.Add("");
      // A count of 1 is left out: for C2H6O the counts 2 and 6 appear as "&2" and "&6", and O
      // stands alone.
      if (f.ENumber[k] > 1) {
        text.Add("&" + IntToStr(f.ENumber[k]));
        text.Add("");
      }
    }
    if (f.IQ != 0) {
      for (const char* line : {"", "+", "?", ""}) text.Add(line);
    }
    text.Add("");
    text.Add(GetResString(2504));
    text.Add(FloatToStrF(weight, ffFixed, 15, 2));
    text.Add(GetResString(2505));
    for (int k = 0; k < f.ND; k++) {
      text.Add("");
      text.Add(TAtomTableLookups::SymbolOfAtom(f.EList[k]) + "-");
      // Mass share in percent: for water, hydrogen gives 2 * 1.008 * 100 / 18.015, about 11.19. An
      // empty drawing could have weight 0, and the test avoids dividing by it.
      const double share =
          weight > 0 ? TAtomTableLookups::MassOfAtom(f.EList[k]) * f.ENumber[k] * 100 / weight : 0;
      text.Add(FloatToStrF(share, ffFixed, 15, 2));
      text.Add("%;  ");
    }
    RLInfo->SetSteps(200);
    RLInfo->SetRText(&text);
  } catch (const std::exception&) {
    // The label keeps what it showed.
  }
}

void TStructureEditorForm::PopupMenuOfButton(TComponent* Button) {
  const intptr_t tag = Button->Tag();
  auto* button = dynamic_cast<TShortSpeedButton*>(Button);
  // Only tags -1 to -16 belong to menu buttons. Tag 0 and anything below the range end here,
  // before the tag is used as an index.
  if (!button || tag >= 0 || tag < -static_cast<intptr_t>(MenuButtonPages.size())) return;
  // The menu opens at the button's lower left corner, in screen coordinates.
  const TPoint at = button->ClientToScreen(TPoint{0, button->Height()});
  Popups[MenuButtonPages[static_cast<size_t>(-tag - 1)]]->Popup(at.X, at.Y);
}

void TStructureEditorForm::BuildGroupCombo() {
  ComboGroup = Make<TComboScaled>(this, this, "ComboGroup");
  ComboGroup->SetStyle(csDropDownList);
  ComboGroup->SetVisible(false);
  ComboGroup->OnChange = [this](TObject* Sender) { ComboGroupChange(Sender); };
  // Leaving the list and pressing Enter in it both end the choice the same way. The group itself
  // has been stored by then, since each change is applied at once.
  ComboGroup->OnExit = [this](TObject*) { EndTransientState(); };
  ComboGroup->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState) {
    if (Key == 13) EndTransientState();
  };
}

// Opens the group list over an atom of the canvas and selects the atom's present group in it.
void TStructureEditorForm::ShowGroupCombo(TObject* Sender, int32_t AtomNo, int32_t XPos, int32_t YPos,
                                          int32_t CurrentGroup) {
  // Must be set before ComboGroupChange runs, which reads it to know which atom to change.
  FGroupAtomStore = AtomNo;
  // XPos counts from the canvas and the list from the form, so the canvas offset is added. With
  // the canvas at 71 an atom at 100 puts the list at 163, 8 pixels left of the atom.
  ComboGroup->SetLeft(XPos + StructureWindow1->Left() - 8);
  ComboGroup->SetTop(YPos + StructureWindow1->Top() - 8);
  // An atom without a group yet starts with "Me".
  const AnsiString name = CurrentGroup <= 0 ? AnsiString("Me") : GroupLibSingleName(CurrentGroup, false);
  const int32_t index = ComboGroup->Items().IndexOf(name);
  // A name missing from the list leaves the earlier selection in place.
  if (index >= 0) ComboGroup->SetItemIndex(index);
  ComboGroup->SetVisible(true);
  ComboGroup->BringToFront();
  // As the default button OK would take the Enter key, which the list needs to end the choice.
  BitOK->SetDefault(false);
  KeyboardEnabled = false;
  // Applies the preselected entry at once, so an atom that had no group gets one even if the user
  // changes nothing.
  ComboGroupChange(Sender);
}

void TStructureEditorForm::ComboGroupChange(TObject*) {
  TEditedMolecule& mol = *StructureWindow1->Molecule();
  // Atom numbers count from one, so 0 means no atom. The upper test catches a stored number that
  // the drawing no longer reaches.
  if (FGroupAtomStore <= 0 || FGroupAtomStore > static_cast<int32_t>(mol.FAtom->NAtoms())) return;
  const int32_t index = ComboGroup->ItemIndex();
  if (index < 0) return;
  int32_t group = 0;
  try {
    // A name the library does not resolve is treated as group 0, which the test below refuses.
    group = GroupLibIndex(ComboGroup->Items().Strings(index));
  } catch (const std::exception&) {
    group = 0;
  }
  const auto atomNo = static_cast<uint32_t>(FGroupAtomStore);
  // A copy of the atom's record: the new GroupID reaches the molecule only through SetData.
  TSingleAtom atom = mol.FAtom->Data(atomNo);
  // Only atoms already marked as a group take a group number; others stay as they are.
  if (group <= 0 || atom.NA != naGroup) return;
  atom.GroupID = static_cast<decltype(atom.GroupID)>(group);
  mol.FAtom->SetData(atomNo, atom);
  StructureWindow1->Invalidate();
}
