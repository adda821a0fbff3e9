#pragma once
// The structure window: the control that shows one molecule wherever the program shows a
// structure (record forms, dialogs, previews, the editor's canvas). It fits the drawing to the
// window, shows the gross formula when the window is too low, highlights the atom, bond or bracket
// under the pointer and reports button presses through OnSelection. A structure pasted or loaded
// over atoms it already shows opens in a small movable paste window over it, whose keys add it to
// the target (Insert), substitute it for the target's structure (Space) or throw it away (Delete).

#include <cstdint>
#include <functional>
#include <memory>

#include "core/virtarray.h"
#include "drawing/editedmolecule.h"
#include "editor/ui/autosize.h"
#include "platform/graphics/metafile.h"

using TSelectionNotifyEvent = std::function<void(TObject* Sender, uint16_t Key, TShiftState Shift, int32_t X,
                                                 int32_t Y, uint16_t SelectedAtom, uint16_t SelectedBond)>;

// Posted to a paste window's target to free the paste window named in the message's data.
constexpr uint32_t WM_FREEPASTEWINDOW = 0x778;

class TStructureWindow;

// Builds a window's popup menu (sets its PopupMenu) in place of the structure popup menu that a
// window builds for itself; an empty builder restores the window's own.
using TStructurePopupBuilder = std::function<void(TStructureWindow& Window)>;
void SetStructurePopupBuilder(TStructurePopupBuilder Builder);

class TStructureWindow : public TAutoSizeWindow {
 public:
  explicit TStructureWindow(TComponent* AOwner);
  ~TStructureWindow() override;

  // Declared defaults of the published properties, beside those of TAutoSizeWindow.
  static constexpr TColor DefaultColorBack = 0xFFFFFF;
  static constexpr TColor DefaultColorForeground = 0;
  static constexpr TColor DefaultColorLabels = 255;
  static constexpr TColor DefaultColor_R_E = 0x800080;
  static constexpr TColor DefaultColorUndefined = 0xFF0000;
  static constexpr TCursor DefaultDragCursor = -12;
  static constexpr bool DefaultHighlight = false;  // HighlightAtom, HighlightBond, HighlightBracket
  static constexpr bool DefaultEmptyNotify = false;
  static constexpr bool DefaultAutoFontScale = false;
  static constexpr TOption1Flags DefaultShowHydrogen = hs_On;
  static constexpr bool DefaultShowStereoBond = true;
  static constexpr TOption3Flags DefaultStereoNotes = st_Color;
  static constexpr bool DefaultShowNumbers = false;
  static constexpr bool DefaultShowPopupMenu = true;
  static constexpr TOption5Flags DefaultLineSpacing = ls_Normal;
  static constexpr bool DefaultAtomShift = false;
  static constexpr bool DefaultAutoStructureScale = true;
  static constexpr bool DefaultEditEnable = true;

  // Copies a molecule into the window (other objects are ignored), normalised and with its search
  // indices, to be fitted at the next paint. IsModified does not change.
  void ReadMolecule(TObject* ParMol);
  void Clear();
  void RescaleStructure();
  // Runs the valence check: "No error was found", or the suspect atoms marked with colour boxes
  // while an error box says so.
  void CheckSyntax();

  // A paste window over this one showing a copy of Source: movable, small, focused, normalised.
  TStructureWindow* OpenPasteWindow(const TSimpleMolecule& Source);
  // Frees every paste window, the last first (a focused one adds its structure first).
  void ClosePasteWindow();
  bool HasPasteWindow() const { return FIsChild; }
  // The target when this is a paste window, else nullptr.
  TStructureWindow* PasteTarget() const;

  // The molecule shown (owned by the window).
  TEditedMolecule* Molecule() const { return FMolecule.get(); }
  // Shows Molecule (a descendant that draws more, a text molecule) in place of the window's own,
  // with the window's drawing options; fitted at the next paint.
  void SetMolecule(std::unique_ptr<TEditedMolecule> Molecule);

  // --- Files, pictures, printing and the clipboard (structwfiles.cpp, structwpicture.cpp,
  // structwclip.cpp) ---
  // Loads a structure file: FilterIndex is the load number of the format (1: template file, 2 to 6:
  // the built-in text formats, from 7: readable plug-ins); without a name or with FilterIndex 0 the
  // structure open dialog asks. Over atoms already shown the structure opens in a paste window.
  bool LoadStructure(const AnsiString& FileName, int32_t FilterIndex);
  // Saves the structure in the format of that name; without a name or a known format the save
  // dialog asks.
  bool SaveStructure(const AnsiString& FileName, const AnsiString& FormatName);
  // Asks for a structure-format plug-in library and registers it.
  void RegistrateFormat();
  // The structure drawn into (X1, Y1)-(X2, Y2) inches of a new X2 x Y2 inch metafile in 0.01 mm;
  // nullptr without a molecule or when drawing fails. The caller owns it.
  TMetafile* PrepareMetafile(float X1, float Y1, float X2, float Y2, HDC RefDC);
  // The structure in a new metafile of mfWidth x mfHeight screen pixels; the caller owns it.
  TMetafile* PrepareMetafileNew(uint16_t mfWidth, uint16_t mfHeight, HDC RefDC);
  // Prints the structure on one page, through the preview or at once.
  void PrintStructure(const AnsiString& FDocumentName, const AnsiString& FHelpName, bool IsPreview,
                      int32_t HelpContext);
  // The page source of printing: the one page with its header band; nullptr without a molecule or
  // a printer.
  TMetafile* GetPrintPage(int32_t PageNo, HDC RefDC);
  const AnsiString& DocumentName() const { return FDocumentNameStore; }
  void CopyClipboard();
  // Copies the structure to the clipboard and empties the window.
  void Cut();
  void PasteClipboard();
  void PasteClipboardWindow();
  // Whether the clipboard holds a structure this window can paste; the arguments are not used.
  bool HasValidClipboardData(uint32_t& cfFormat, bool* pIsEmbed);
  // Writes the molecule as a whole file in a built-in text format.
  virtual bool WriteStructureFile(const AnsiString& FileName, const AnsiString& FormatName,
                                  TSimpleMolecule* Molecule);

  // --- Display options (structwoptions.cpp) ---
  // Opens the options dialog for this window; true after OK, and the window font then follows the
  // molecule's label font. HelpFile is not used: the dialog's help is "str.hlp" beside the program.
  bool ChangeOptions(const AnsiString& HelpFile);
  // Applies the stored display options (strdisplay.h) to the molecule. A new window does not.
  void readRegistryOptions();

  // --- Popup menu (structwpopup.cpp) ---
  // The three InChI items (Tag 1: the InChI, 2: the structure key, 3: a web search of the key);
  // EInOutError "Compound absent" for an empty structure.
  void getInChI(TObject* Sender);

  // --- Properties of the window ---
  bool HighlightAtom() const { return FIsHighlightAtom; }
  void SetHighlightAtom(bool v) { FIsHighlightAtom = v; }
  bool HighlightBond() const { return FIsHighlightBond; }
  void SetHighlightBond(bool v) { FIsHighlightBond = v; }
  bool HighlightBracket() const { return FIsHighlightBracket; }
  void SetHighlightBracket(bool v) { FIsHighlightBracket = v; }
  bool EmptyNotify() const { return FEmptyNotify; }
  void SetEmptyNotify(bool v) { FEmptyNotify = v; }
  bool EditEnable() const { return FEditEnable; }
  void SetEditEnable(bool v) { FEditEnable = v; }
  bool ShowPopupMenu() const { return FShowPopupMenu; }
  void SetShowPopupMenu(bool v) { FShowPopupMenu = v; }
  bool AutoRescalePicture() const { return FAutoRescalePicture; }
  void SetAutoRescalePicture(bool v);
  TPoint PictureSizes() const { return FPictureSizes; }
  uint16_t HighlightAtomNo() const { return FHighlightAtom; }
  // Draws the highlighted atom, bond or bracket back as it is.
  void ClearHighlight();
  uint16_t HighlightBondNo() const { return FHighlightBond; }
  uint16_t HighlightBracketNo() const { return FHighlightBracket; }
  bool NotificationEnable() const { return FNotificationEnable; }
  void SetNotificationEnable(bool v) { FNotificationEnable = v; }
  bool IsModified() const { return FIsModified; }
  // Setting it fires OnModify.
  virtual void SetIsModified(bool v);
  // Bonds marked (a bit per bond number, 32-bit words) to draw in the labels colour; nullptr: none.
  const TVirtArray* BondLabels() const { return FBondLabels.get(); }
  void SetBondLabels(const TVirtArray* value);
  // A colour per atom (0: none) drawn as boxes over the atoms; nullptr: none.
  const TLongListar* HiglightColor() const { return FHighlightColor.get(); }
  void SetHiglightColor(const TLongListar* value);

  // --- Properties kept in the molecule ---
  TColor ColorForeground() const { return FMolecule->FReferenceColor[rcAtomsBonds]; }
  void SetColorForeground(TColor v) { SetReferenceColor(rcAtomsBonds, v); }
  TColor ColorBack() const { return FMolecule->FReferenceColor[rcBackground]; }
  void SetColorBack(TColor v);
  TColor ColorLabels() const { return FMolecule->FReferenceColor[rcAuxiliary]; }
  void SetColorLabels(TColor v) { SetReferenceColor(rcAuxiliary, v); }
  TColor Color_R_E() const { return FMolecule->FReferenceColor[rcRE]; }
  void SetColor_R_E(TColor v) { SetReferenceColor(rcRE, v); }
  TColor Color_S_Z() const { return FMolecule->FReferenceColor[rcSZ]; }
  void SetColor_S_Z(TColor v) { SetReferenceColor(rcSZ, v); }
  TColor ColorUndefined() const { return FMolecule->FReferenceColor[rcUndetermined]; }
  void SetColorUndefined(TColor v) { SetReferenceColor(rcUndetermined, v); }
  TOption1Flags ShowHydrogen() const { return FMolecule->FIOPT1; }
  void SetShowHydrogen(TOption1Flags v);
  bool ShowStereoBond() const { return FMolecule->FIOPT2; }
  void SetShowStereoBond(bool v);
  TOption3Flags StereoNotes() const { return FMolecule->FIOPT3; }
  void SetStereoNotes(TOption3Flags v);
  bool ShowNumbers() const { return FMolecule->FIOPT4; }
  void SetShowNumbers(bool v);
  TOption5Flags LineSpacing() const { return FMolecule->FIOPT5; }
  void SetLineSpacing(TOption5Flags v);
  bool AtomShift() const { return FMolecule->FIOPT7; }
  void SetAtomShift(bool v) { FMolecule->FIOPT7 = v; }
  bool AutoStructureScale() const { return FMolecule->FIOPT8; }
  void SetAutoStructureScale(bool v);
  bool AutoFontScale() const { return FMolecule->FontScaling(); }
  void SetAutoFontScale(bool v);

  // --- Events ---
  TGraphicDrawNotify OnPaint;
  TNotifyEvent OnSize;
  TNotifyEvent OnModify;
  TSelectionNotifyEvent OnSelection;
  TKeyEvent OnKeysDown;
  TNotifyEvent OnEdit;
  TNotifyEvent OnPasteLoadChange;
  // Asked before the popup's save and copy hand the structure out of the window; a refusal writes
  // nothing. Set where the structure is record data (a document window's field); none: granted.
  std::function<bool()> ExportAccess;

  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void Resize() override;
  void DoExit() override;
  void WndProc(TMessage& Message) override;

 protected:
  void Paint() override;
  // Draws the window's picture on its own canvas or on another one (the graphic hint's).
  void PaintStructure(TCanvas* Canvas);
  // Draws the molecule's bonds, brackets and labels (the structure, not the formula).
  virtual void PaintMolecule(TCanvas* Canvas);
  // Reads the clipboard's structure into Molecule, the formats in the order of preference; Molecule
  // changes only when the read succeeds.
  bool ReadClipboardStructure(TSimpleMolecule& Molecule);

  // The structure shown, owned.
  std::unique_ptr<TEditedMolecule> FMolecule;
  // The molecule is fitted to the window at the next paint.
  bool FFirstRun = true;

 private:
  enum class THighlightKind : uint8_t { None, Atom, Bond, Bracket };
  struct THighlight {
    THighlightKind Kind = THighlightKind::None;
    uint16_t Number = 0;
    bool operator==(const THighlight&) const = default;
  };
  THighlight FindHighlight(int32_t X, int32_t Y) const;
  THighlight CurrentHighlight() const;
  void SetHighlight(const THighlight& h);
  bool AnyHighlight() const { return FHighlightAtom != 0 || FHighlightBond != 0 || FHighlightBracket != 0; }
  void RaiseSelection(TShiftState Shift, int32_t X, int32_t Y);
  void PasteKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  // Adds this paste window's structure to the target at the window's place, at scale 1.
  void AddToTarget(TStructureWindow& Target);
  void PostFree(TStructureWindow& Target);
  void DrawOverlays(TCanvas* Canvas);
  void DrawPasteHelp(TCanvas* Canvas);
  void FillMolecule(const TSimpleMolecule& Source);
  void SetReferenceColor(int Index, TColor v);
  void FitToClient();
  // Shows a structure that was read: in a paste window over atoms already shown, else in the window.
  void TakeLoadedMolecule(const TSimpleMolecule& Loaded, const AnsiString& FileName);
  // The structure popup menu: its items, the state worked out before it opens, its commands.
  void CreatePopupMenu();
  void PreparePopupMenu();
  void PopupClick(TObject* Sender);
  void ParseSmilesClick(TObject* Sender);

  bool FIsHighlightAtom = false;
  bool FIsHighlightBond = false;
  bool FIsHighlightBracket = false;
  bool FEmptyNotify = false;
  bool FEditEnable = true;
  bool FFontInstalled = false;
  bool FShowPopupMenu = true;
  std::unique_ptr<TVirtArray> FBondLabels;
  std::unique_ptr<TLongListar> FHighlightColor;
  bool FAutoRescalePicture = true;
  TPoint FPictureSizes{};
  uint16_t FHighlightAtom = 0;
  uint16_t FHighlightBond = 0;
  uint16_t FHighlightBracket = 0;
  TSimpleMolecule* FParentMolecule = nullptr;
  bool FNotificationEnable = true;
  bool FIsModified = false;
  bool FIsChild = false;
  bool FIsCopyEnabled = true;
  // The document name of the print job in progress (the page header shows it).
  AnsiString FDocumentNameStore;
  // Expires when the window is destroyed: the free message's weak reference to a paste window.
  std::shared_ptr<TStructureWindow*> FSelf;
};
