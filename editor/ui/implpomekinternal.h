#pragma once
// The structure editor window: the editing canvas with a page of tool buttons for each group of
// commands (or a row of menu buttons that open the same commands as popup menus), the status
// labels that say what the armed command expects, the OK, Cancel and Chiral controls and the
// record navigation. A host panel creates it borderless inside itself.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "editor/keyboardtable.h"
#include "editor/selection.h"
#include "editor/toolfiles.h"
#include "editor/ui/editorcommands.h"
#include "platform/gui/forms.h"
#include "platform/rtl/glossaryabi.h"

class TBevel;
class TBitBtn;
class TButton;
class TCheckBox;
class TEditStructure;
class TLabel;
class TMenuItem;
class TPageControl;
class TPanel;
class TPopupMenu;
class TRLabel;
class TScrollBox;
class TShortSpeedButton;
class TSpeedButton;
class TSpinEdit;
class TStringList;
class TTabSheet;
class TBitmap;

class TFormBracketsSetting;
class TGroupBox;
class TRadioButton;
class TAboutBoxDlg;
class TPrinterSetupDialog;
class TTemplateDialog;
class TComboScaled;
class TEditedMolecule;
class TSimpleMolecule;
class TVirtArray;

enum TxEditType : uint8_t { etNone, etInplaceStructure, etInplaceQuery };
enum TxActivateType : uint8_t { atxNone, atxClick, atxDblClk };
// The text formats CopyToClipboard can put on the clipboard besides the structure window's own.
enum TxTextFormatID : uint8_t { tfNone, tfMolfile, tfJCAMP, tfSMD, tfHIN };
// The New button asks whether a new record may be added; the record field whether it may move.
using TNewClick = std::function<void(TObject* Sender, bool& CanAdd)>;
using TRecordChange = std::function<void(TObject* Sender, int32_t RecNo, bool& CanChange)>;
class Variant;

class TStructureEditorForm : public TForm {
 public:
  explicit TStructureEditorForm(TComponent* AOwner);
  ~TStructureEditorForm() override;

  TxEditType EditType() const { return FEditType; }
  void SetEditType(TxEditType Value);
  bool ActiveState() const { return FActiveState; }
  void SetActiveState(bool Value);
  bool ShowNew() const { return FShowNew; }
  void SetShowNew(bool Value);
  int32_t DataCount() const { return FDataCount; }
  int32_t CurrentRecord() const { return FCurrentRecord; }
  // Record navigation over Count records standing at Current (1-based).
  void SetDatabaseCommunication(int32_t Count, int32_t Current);
  // The path of "POMEK.TPL"; empty when the program has none.
  const AnsiString& TemplateName() const { return FTemplateName; }
  // The armed command (the first of the selection history).
  const TSelection& Selection() const { return FSelection[0]; }
  // The index of the fast-template store.
  TVirtArray* FastTemplates() const { return FFastTemplates.get(); }

  // Shows which panels, pages and buttons the edit type, the activity and the records call for.
  void UpdateLayout();
  // Puts two lines into the command label and one into the message label.
  void ShowCommandState(TObject* Sender, const AnsiString& FirstString, const AnsiString& SecondString,
                        const AnsiString& CommandMessage, bool AtomSelection, bool BondSelection,
                        bool ButtonEquivalent);
  void ShowMessageLine(const AnsiString& Text);
  // ShowHint of every control the window owns.
  void SetHintsShown(bool Value);
  // The gross formula, weight and composition of the canvas molecule into the info label.
  void ShowFormulaInfo(TObject* Sender);
  // Glyphs only on the tool buttons of the active page.
  void ClearTabGlyphs();
  void LoadTabGlyphs();

  // --- The outside interface (implpomekouter.cpp): the molecule and structure texts, the browsed
  // structure file and its records, saving, printing, the clipboard and activation. Every outside
  // read, save, copy and print sees the structure without the compass points. ---
  void SetActivateType(TxActivateType Value);
  TxActivateType ActivateType() const { return FActivateType; }
  bool CanDeactivate() const { return FCanDeactivate; }
  void SetCanDeactivate(bool Value) { FCanDeactivate = Value; }
  void SetCurrentRecord(int32_t Value) { FCurrentRecord = Value; }
  void SetDataCount(int32_t Value) { FDataCount = Value; }
  const AnsiString& FileName() const { return FFileName; }
  void SetFileName(const AnsiString& Value);
  const AnsiString& FormatName() const { return FFormatName; }
  bool Modified() const;
  void SetModified(bool Value);
  Variant Molecule();
  void SetMolecule(const Variant& Value);
  AnsiString Structure_MOL();
  void SetStructure_MOL(const AnsiString& Value);
  AnsiString Structure_JCAMP();
  void SetStructure_JCAMP(const AnsiString& Value);
  AnsiString Structure_SMD();
  void SetStructure_SMD(const AnsiString& Value);
  AnsiString Structure_HIN();
  void SetStructure_HIN(const AnsiString& Value);
  AnsiString Structure_JME();
  // Rebuilds the canvas molecule from a JME string; the modified state and the scale stay.
  void SetStructure_JME(const AnsiString& Value);
  int32_t Structure_WMF();
  bool SaveFile();
  bool SaveAsFile(const AnsiString& StrFileName, const AnsiString& StrFormatName);
  void AcceptChanges(bool IsStrModified);
  void CopyToClipboard(TxTextFormatID StrFormat);
  void PasteFromClipboard();
  void MakeActive(bool IsActive, bool IsCancel);
  void PrintOut();
  void PrintPreview();
  void ActivateTemplate();
  // The OK, Cancel and New buttons and the record field.
  void BitOKClick(TObject* Sender);
  void BitCancelClick(TObject* Sender);
  void BitNewClick(TObject* Sender);
  void rxSpinRecordChange(TObject* Sender);
  // Calls the glossary library's display; its choice arms the glossary template (799).
  void ShowGlossary();
  void GlossarySelection(TObject* Sender, int32_t SelAtom, int32_t SelBond, const Variant& Mol);
  // The canvas changed: command states, the "Modified" label, OnModify.
  void CanvasModified(TObject* Sender);
  // The canvas's activation event.
  void CanvasActivate(TObject* Sender, bool Active);

  TNotifyEvent OnModify;
  TNotifyEvent OnOKClick;
  TNotifyEvent OnCancelClick;
  TNewClick OnNewClick;
  TRecordChange OnRecordChange;
  TNotifyEvent OnEditorActivate;
  TNotifyEvent OnEditorDeactivate;

  // --- Commands: dispatch (implpomekdispatch.cpp), keys (implpomekkeys.cpp), arming
  // (implpomekarm.cpp), picks (implpomekpick.cpp), undo (implpomekundo.cpp) ---
  // The click handler of every tagged tool button and menu item.
  void CommandClick(TObject* Sender);
  // Runs an immediate command or arms it; the texts become the two command lines, Molecule,
  // BondNo and AtomNo carry a template or a number.
  void ExecuteCommand(int16_t Command, const AnsiString& FirstText, const TSimpleMolecule* Molecule,
                      uint16_t BondNo, uint16_t AtomNo, const AnsiString& SecondText);
  bool IsCommandEnabled(int Command) const;
  // Enabled of every tagged button and menu item from IsCommandEnabled.
  void UpdateCommandStates();
  void RemoveHydrogensSafely();
  // The window's key handler (KeyPreview); the editor dialog forwards its keys here too.
  void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void PopupCalled(TObject* Sender);
  // Prepares the current selection for the picks of an armed command.
  void ArmCommand(int16_t Command, const AnsiString& FirstText, const TSimpleMolecule* Molecule,
                  uint16_t BondNo, uint16_t AtomNo, const AnsiString& SecondText);
  // Status lines, canvas hint and pick permissions from the selection.
  void ShowSelectionState(const TSelection& Selection);
  // Takes the compass off the canvas and gives the keyboard back.
  void EndTransientState();
  // The canvas's selection event: a pick.
  void StructureWindow1Selection(TObject* Sender, uint16_t Key, TShiftState Shift, int32_t X, int32_t Y,
                                 uint16_t SelectedAtom, uint16_t SelectedBond);
  void RunPickedCommand(TSelection& Selection);
  void RestoreCommand();
  void PushUndo();
  void UndoAction();
  void RedoAction();
  // Save (804) and Save as (805).
  void SaveEditedStructure();
  void SaveStructureAs();
  // The help file of the help commands ("str.hlp" beside the program); empty: they do nothing.
  const AnsiString& HelpFileName() const { return FHelpFileName; }
  void SetHelpFileName(const AnsiString& Value) { FHelpFileName = Value; }
  // False: every command is disabled.
  bool IsInteractive() const { return FIsInteractive; }
  void SetIsInteractive(bool Value);
  int32_t SelectionCount() const { return FNSelection; }
  int32_t UndoCount() const { return FNUndoLast; }
  bool RedoPossible() const { return FRedoFlag != 0; }
  bool CompassInstalled() const { return FTestInstall; }
  const std::vector<TAccelRow>& AccelTable() const { return FAccelTable; }
  // Undo states kept.
  static constexpr int UndoDepth = 20;

  TPageControl* ChemistryPage = nullptr;
  std::array<TTabSheet*, EditorPageCount> Pages{};
  TPanel* PanelMenuButtons = nullptr;
  std::array<TShortSpeedButton*, 16> MenuButtons{};
  std::array<TPopupMenu*, EditorPageCount> Popups{};
  TPanel* PanelStatusBar = nullptr;
  TRLabel* RLCommand = nullptr;
  TRLabel* RLMessage = nullptr;
  TRLabel* RLInfo = nullptr;
  TPanel* PanelSpeedBar = nullptr;
  TPanel* PanelEdit = nullptr;
  TLabel* LabelModified = nullptr;
  TSpeedButton* SpeedChangeMenu = nullptr;
  TCheckBox* CheckBoxChiral = nullptr;
  TBitBtn* BitOK = nullptr;
  TBitBtn* BitCancel = nullptr;
  TPanel* PanelMultidata = nullptr;
  TLabel* Label1 = nullptr;
  TBitBtn* BitNew = nullptr;
  TSpinEdit* rxSpinRecord = nullptr;
  TScrollBox* SpeedBar = nullptr;
  TEditStructure* StructureWindow1 = nullptr;
  TBevel* BevelTemplates = nullptr;
  TButton* AddTemplate = nullptr;
  TButton* AddAtom = nullptr;
  TCheckBox* CheckShowHint = nullptr;
  TMenuItem* Showhints1 = nullptr;
  TMenuItem* Custom1 = nullptr;
  TMenuItem* MenuCustomSeparator = nullptr;
  TFormBracketsSetting* BracketsSettingsWindow = nullptr;
  // Kept hidden; the editor dialog reads its fragment choice.
  TGroupBox* GroupSearch = nullptr;
  TRadioButton* RadioFragment = nullptr;
  // The glossary library's display, when the library and its export were found.
  TDisplayGlossary GlossaryDisplay() const { return fGlossaryDisplay; }
  std::vector<TShortSpeedButton*> ToolButtons;  // the buttons of the pages, in table order

  // Keys act only while true (false while a dialog of the editor or its group box is open).
  bool KeyboardEnabled = true;
  // The drop-down list of group names that the group command places over an atom.
  TComboScaled* ComboGroup = nullptr;
  TAboutBoxDlg* AboutBoxDlg1 = nullptr;
  TPrinterSetupDialog* PrinterSetupDialog1 = nullptr;

  // A template button on the Templates page for a "*.ttp" file, with its item in the Custom menu;
  // false (nothing made) when the file holds no structure to show.
  bool AddTemplateFileButton(const AnsiString& FileName);
  // A custom template button (and menu item) for a template file the user chose; false (nothing
  // made) when the file cannot be read.
  bool AddCustomTemplate(const AnsiString& FileName);
  // A custom element button on the Atoms page for atomic numbers 1 to 202; false for others.
  bool AddCustomAtom(int32_t AtomicNumber);
  // "Add..." of the Templates page (and its menu item) and of the Atoms page: a custom button for
  // the template file or element the user picks.
  void AddTemplateClick(TObject* Sender);
  void AddAtomClick(TObject* Sender);
  // A template button or its menu item: the template dialog of its file, whose choice arms the
  // template command; an additional-template item: the same with its structure.
  void CustomTemplateClick(TObject* Sender);
  void AdditionalTemplateClick(TObject* Sender);
  // A custom element button arms its element as the periodic table would.
  void CustomAtomClick(TObject* Sender);
  // Another than the left button on a template or custom element button offers to remove it.
  void CustomButtonMouseDown(TObject* Sender, TMouseButton Button);
  // What the custom buttons stand for, as the settings keep them.
  std::vector<AnsiString> CustomTemplateFiles() const;
  std::vector<int32_t> CustomAtoms() const;
  // The speed bar: a button for each command that a tool button or menu item carries; others are
  // skipped.
  void BuildSpeedBar(const std::vector<int32_t>& Commands);
  std::vector<int32_t> SpeedBarCommands() const;
  // The speed-bar set-up dialog over the current speed bar; its accepted list becomes the new one.
  void SpeedBarSetup();
  // A palette button drops its menu down; a palette item replaces the drawing.
  void PaletteClick(TObject* Sender);
  // The drop-down menus of the palette buttons and the structures of their items.
  const std::vector<TPopupMenu*>& PopupList() const { return fPopupList; }
  const std::vector<TNamedMolecule>& PaletteMolecules() const { return fMolLoad; }
  // The names and structures of "TEMPL1.BIN".
  const std::vector<TNamedMolecule>& AdditionalTemplates() const { return FAddTemplates; }

  // The canvas's group-selection event: the group box over atom AtomNo, showing its group.
  void ShowGroupCombo(TObject* Sender, int32_t AtomNo, int32_t XPos, int32_t YPos, int32_t CurrentGroup);
  // The chosen group name becomes the group of the atom the box was opened at.
  void ComboGroupChange(TObject* Sender);

  void SpeedChangeMenuClick(TObject* Sender);
  void ChemistryPageChange(TObject* Sender);
  void CheckShowHintClick(TObject* Sender);

 private:
  // The AXPomek settings (implpomeksettings.cpp).
  void ReadSettings();
  // CUSTOM: the custom template and element buttons; SPEEDBUTTONS: the speed bar.
  void ReadCustomSettings();
  void ReadSpeedBarSettings();
  void WriteSettings();
  void BuildPages();
  void LoadGlossary();
  void BuildMenuButtons();
  void BuildPanels();
  void BuildStatusBar();
  void BuildGroupCombo();
  // The tools that files beside the program bring (implpomektools.cpp).
  void LoadTemplateFiles();
  void LoadAdditionalTemplates();
  void LoadPalettes();
  TShortSpeedButton* MakeCustomButton(TEditorPage Page, int32_t& Position, intptr_t Tag);
  TShortSpeedButton* MakeCustomTemplateButton(const AnsiString& Hint, TDrawMolecule& Molecule);
  void TemplatePicked(TTemplateDialog& Dialog);
  // The short hints of the tool buttons right of AddButton on a page, in the page's order.
  std::vector<AnsiString> CustomButtonNames(TEditorPage Page, const TControl* AddButton) const;
  // Runs one construction step; an exception ends only that step.
  static void RunStep(const std::function<void()>& Step);
  // A menu button opens the popup menu of its page under itself.
  void PopupMenuOfButton(TComponent* Button);
  // A dialog that arms its command with its result: shown with the keyboard off.
  TModalResult ShowDialogModal(TForm* Dialog);
  void ShowCommandDialog(int16_t Command, const AnsiString& Page, const AnsiString& Caption);
  // A flip of the smaller side about an acyclic bond; false with the message on a ring bond.
  bool FlipAtBond(uint16_t Bond);
  // Copies an undo entry into the canvas and settles the compass as it was then.
  void RestoreUndoEntry(const TEditedMolecule& Entry, uint16_t Centre);
  void ResetFirstPick();
  void FitDrawing();
  void ShowHelp(uint32_t Command, uintptr_t Data);
  // Runs Action with the compass points taken off the canvas and puts them back after.
  void WithoutCompass(const std::function<void()>& Action);
  void SetChiralFlag();
  // After a structure was read from outside: not modified, renumbered, rescaled, notified.
  void StructureRead();
  // Reads a structure text; an error box with Message when the reader fails.
  void ReadStructureText(const std::function<bool(TSimpleMolecule&)>& Reader, const AnsiString& Message);
  void ChangeActiveState(bool State, bool Restore);
  void PrintEditedStructure(bool IsPreview);
  bool LoadRecord(int32_t N);
  // Writes the canvas back as the current record of the browsed file.
  bool WriteRecordBack();

  TxEditType FEditType = etInplaceStructure;
  TxActivateType FActivateType = atxNone;
  bool FActiveState = true;
  bool FShowNew = false;
  bool FCanDeactivate = false;
  // The title lines of the current record of the browsed file.
  std::unique_ptr<TStringList> FDataList;
  int32_t FDataCount = 0;
  int32_t FCurrentRecord = 0;
  AnsiString FFilePath;
  AnsiString FTemplateName;
  std::array<TSelection, 4> FSelection{};
  int32_t FNSelection = 0;
  bool FHintToggling = false;
  bool FAutoCheckSyntax = true;
  bool FPeriodicColor = false;
  AnsiString FHelpFileName;
  std::vector<std::unique_ptr<TBitmap>> ImageList1;
  std::unique_ptr<TVirtArray> FFastTemplates;
  AnsiString FFileName;
  AnsiString FFormatName;
  // The structure taken on activation and on loading a record.
  std::unique_ptr<TSimpleMolecule> FStoreMolecule;
  int32_t FGroupAtomStore = 0;
  int32_t FCustomTemplatePosition = 0;
  int32_t FCustomAtomPosition = 0;
  std::vector<TPopupMenu*> fPopupList;
  std::vector<TNamedMolecule> fMolLoad;
  std::vector<TNamedMolecule> FAddTemplates;
  int32_t FNSpeedButtons = 0;
  std::vector<TShortSpeedButton*> FSpeedButtons;  // owned by the speed bar
  void* fHLibGlossary = nullptr;
  TDisplayGlossary fGlossaryDisplay = nullptr;

  // Command state.
  bool FIsInteractive = true;
  bool FTestInstall = false;  // the compass is on the canvas
  bool FBracketsPlaced = false;
  bool FIsNitrogen = true;
  AnsiString FCommandPopupStore;
  std::array<std::unique_ptr<TEditedMolecule>, UndoDepth> FUndoLastMolecule;
  std::array<uint16_t, UndoDepth> FUndoAtomSelection{};
  int32_t FNUndoLast = 0;
  int32_t FRedoFlag = 0;
  std::vector<TAccelRow> FAccelTable;
};
