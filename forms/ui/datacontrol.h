#pragma once
// The data control: the element of a view form that shows one field of the current record. A
// group box captioned with the field's name holds the control made for the field's type (component
// 0, the one that holds the value) and the small buttons of the value's extra operations.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/gui/stdctrls.h"
#include "schema/viewform.h"

class TBaseChild;
class TNImage;
class TComboScaled;
class TCommonGrid;
class TDBManager;
class TDrawMolecule;
class TListar;
class TFloatListar;
class TListMain;
class TMultipletList;
class TSingleBase;
class TSingleEntry;
class TSpeedButton;
class Variant;
class THighlightStructure;

// Asks the owner for the structure of the current record.
using TStructureRequest = std::function<TDrawMolecule*()>;
// Asks the owner for the title of the current record, the caption of windows the element opens.
using TGetTitle = std::function<AnsiString()>;

// The tag that opens the structure block handed to plug-in windows (bytes 2F C8 76 F8).
inline constexpr uint32_t StructureBlockTag = 0xF876C82Fu;

class TDataControl : public TGroupBox {
 public:
  // Builds the element for AForm on AOwner, which becomes its parent too.
  TDataControl(TComponent* AOwner, TDBManager* AManager, const TSingleForm& AForm);
  ~TDataControl() override;

  // Shows one value of the current record; nothing for a nil entry or an element without controls.
  void SetData(TSingleEntry* SEntry);
  // Empties the element's control.
  void ZeroData();

  // Writes the shown value into SEntry; false when a number could not be read (both values are
  // then undefined). An element that cannot give its value back leaves SEntry as it was.
  bool GetData(TSingleEntry* SEntry);

  // The element's own flag, or that of the control holding the value.
  bool IsModified() const;
  void SetIsModified(bool value);
  const TSingleForm& FormContent() const { return FForm; }
  bool IsDataSource() const { return FIsDataSource; }
  bool CanModify() const { return FCanModify; }
  // Switches the element between viewing and editing (a read-only element stays read-only): the
  // value's control, the small buttons (the custom-dialog button is usable exactly while the
  // element cannot be modified) and the file link's views.
  void SetCanModify(bool Value);
  // Shows the value that Source, an element of the same field, shows.
  void CopyData(TDataControl* Source);
  // Renumbers the atom assignment after the structure was edited: NewEnumerator maps each old atom
  // number (1-based) to its new one, 0 for a deleted atom. True when assigned atoms were dropped.
  virtual bool CorrectAtomAssignment(const TListar* NewEnumerator);
  bool AutoResize() const { return FForm.FFitPage; }
  TControl* MainControl() const { return FMainControl; }
  // The structure control of the same form that shows the atoms assigned in this element.
  THighlightStructure* StructureConnected() const { return FSWStore; }
  void SetStructureConnected(THighlightStructure* value) { FSWStore = value; }
  // Also the caption source of the element's structure control.
  void SetGetTitle(TGetTitle value);
  // The element's structure control took an edited molecule whose identifiers must be computed.
  bool InChIrequired() const;
  TComboScaled* UnitsCombo() const { return FCombo; }
  // The atom assignment of a single value of an atom-assigned field; nil for other fields.
  const TListar* AtomData() const { return FAtomData.get(); }
  // A plug-in window's value that waits for the next paint.
  bool DataSetRequest() const { return FDataSetRequest; }
  // The record's structure as last handed to plug-in windows (tag, length, stream); empty for none.
  const std::vector<uint8_t>& StructureBuffer() const { return FStructureBuffer; }
  int32_t FieldTypeStore() const { return FFieldTypeStore; }
  // The full path of the file a File link element last showed.
  const AnsiString& LastLinkFile() const { return FLastLinkFile; }
  float RealStore1() const { return FRealStore1; }
  float RealStore2() const { return FRealStore2; }
  int32_t RealStoreList() const { return FRealStoreList; }

  // Find and replace in the shown value (datacontrolreplace.cpp): each occurrence of SearchValue in
  // the element's control, from the start to the end of the value, is marked and the user asked
  // "Replace this occurence?" (Yes, No, Cancel, All; after All no more questions); a confirmed one
  // is replaced in the control and the element marked modified. FieldID: the field, for a Record
  // grid the sub-field whose column is walked. Text searches heed IsCase and IsWord; replaceType
  // works as the record value's own replace (1: the text before the occurrence and the
  // replacement, 2: the replacement and the text after it; either ends the walk of that text).
  // Gives the last answer: mrYes (also when nothing was asked), mrNo, mrCancel or mrAll.
  int32_t ReplaceData(const Variant& SearchValue, const Variant& ReplaceValue, bool IsCase, bool IsWord,
                      bool IsShowDialog, int32_t FieldID, int32_t replaceType);

  TNotifyEvent OnChange;
  TNotifyEvent OnFormModify;
  TNotifyEvent OnGetAllData;
  TStructureRequest Structure;

  // The "Edit multiplets" button: the multiplet editor on the shown list, with the record's
  // structure, the spectrum of the record value the element's real style names and the peak
  // fields to read from; OK takes the edited list back and marks the element modified.
  void EditMultipletsClick(TObject* Sender);
  // The editor's Read peaks (Sender the editor): its list becomes the peaks of the chosen field;
  // peaks without intensity take the nearest peak of the spectrum, or its value at their place.
  void ReadPeaksClick(TObject* Sender);
  // A field the editor offers to read peaks from: a one- or two-column Real or Real+units array,
  // not a range, whose name does not suggest a spectrum.
  static bool IsPeakField(const TSingleBase& Field);

  // The small buttons: "BMPLUS" adds a row (a hidden grid shows its kept row), "BMMINUS" deletes
  // the current one after asking, "BMATOM" edits the atom assignment on the record's structure (an
  // array in its modal window), "BMDIALOG" edits a long text in the text window.
  void AddRowClick(TObject* Sender);
  void DeleteRowClick(TObject* Sender);
  void AtomAssignmentClick(TObject* Sender);
  void TextDialogClick(TObject* Sender);
  // The grids' larger windows (IsModal false "Full screen", an MDI child to look at; true "Dialog
  // edit" and the atom button, a modal window whose OK gives the element the edited rows).
  void DrawGridWindowRequired(TObject* Sender, bool IsModal);
  void AllGridWindowRequired(TObject* Sender, bool IsModal);
  void StringGridWindowRequired(TObject* Sender, bool IsModal);
  void ListGridWindowRequired(TObject* Sender, bool IsModal);
  // The spectrum in a window inside the main window: a copy, freed when the window closes.
  void SpectrumFullScreen(TObject* Sender);
  // Shares a window's width between its structure and its grid in their present proportion.
  void ArrayWindowResize(TObject* Sender);
  // The grid's rows and columns were resized or moved: the view form keeps the new layout.
  void GridLayoutChanged(TObject* Sender);
  // A calculated field's button: the form's values are gathered and the field's equation runs once.
  void CalculateButtonClick(TObject* Sender);
  // The unit box of a Real+units value: editing, the chosen unit becomes the value's (the number is
  // taken to be in it); viewing, the number is shown converted, and read back unedited it keeps the
  // stored value. The last item edits the unit list.
  void UnitsComboChange(TObject* Sender);
  // The custom-dialog button: the field's dialog plug-in shows its dialog over the main window.
  void CustomDialogClick(TObject* Sender);
  // A File link's button: editing, a file is chosen (one below the program's folder is kept
  // relative to it); viewing, the linked file opens in the desktop's program for it.
  void FileLinkButtonClick(TObject* Sender);
  // The picture's menu ("Single_Image"): the menu about to open (Sender the menu), or an item.
  void PictureMenuClick(TObject* Sender);
  // A double click on the edit of an identifier field (the sender's tag is its web resource):
  // the identifier goes to the clipboard and its page opens; an empty CAS field searches for the
  // record structure's InChIKey.
  void WebSearchDblClick(TObject* Sender);

  // The focus entered or left the element (one of its controls): leaving an edited element
  // reports the change through OnChange.
  void DoEnter() override;
  void DoExit() override;

 protected:
  // A plug-in window follows the element's client area.
  void Resize() override;
  // The caption takes the font's colour (blue, red for a read-only sub-field).
  void FontChanged() override;
  // Frees the list drop-downs that the element's controls ask to be freed.
  void WndProc(TMessage& Message) override;

 private:
  // Construction by field type, and the small buttons.
  void BuildFieldControl(TSingleBase* Field, TListMain* List);
  void BuildNumberControl(TSingleBase* Field, TListMain* List);
  void BuildSpectrumWindow(TSingleBase* Field, bool IsFunction);
  void BuildPluginControl(TSingleBase* Field);
  // A plug-in's picture box in a scroll box that fills the element.
  void BuildMetaPaintBox(TSingleBase* Field);
  // The scroll box around a picture box was resized: the box follows in fit mode.
  void MetaBoxResize(TObject* Sender);
  // Records, and arrays of structures and links: the record field grid.
  void BuildRecordGrid();
  void BuildButtons(TSingleBase* Field, TListMain* List);
  TSpeedButton* AddSmallButton(int32_t Left, const char* Glyph, const AnsiString& Hint);
  TComboScaled* AddUnitsCombo(TListMain* List);
  // The units of List (IDs as objects) and the edit item last.
  static void FillUnitsCombo(TComboScaled* Combo, TListMain* List);
  // The edit of an identifier field opens the field's web resource on a double click.
  void WatchWebSearch(TControl* Edit, const TSingleBase& Field);
  void MarkModified() { FIsModified = true; }
  // Shares the room the element leaves beside its grid's columns among the data columns.
  void WidenGridColumns(TCommonGrid* Grid);
  // The array's unit box chose another unit: the grid shows its numbers in it.
  void ArrayUnitChanged();
  // Routes the focus of the element's controls to DoEnter and DoExit of the element, as the focus
  // enters it from outside or leaves it.
  void WatchFocus(TWinControl* Control);
  void ChildEntered();
  void ChildExited();

  void BuildPictureMenu(TNImage* Image);
  // The window-required handler of the grid's class and the layout handler of a record grid.
  void SetWindowHandlers(TCommonGrid* Grid);
  template <class Grid>
  void GridWindowRequired(TObject* Sender, bool IsModal);
  // A window of the element's own, captioned with the record's title: modal (hidden when closed,
  // centred) or an MDI child of the main window freed when closed.
  TBaseChild* NewChildWindow(bool IsModal) const;
  // A copy of the record's structure in the window, on which atoms are clicked.
  THighlightStructure* NewStructureView(TBaseChild* Window, TAlign Align) const;

  // Showing: the parts of SetData that need more than a line.
  TSingleBase* Field() const;
  // Component 0 when the element built a control for the value, else nil.
  TComponent* ValueControl() const { return FHasValueControl ? Components(0) : nullptr; }
  // Component 0 as a T; nil after the unknown-control message when it is not one.
  template <class T>
  T* ControlAs() const;
  void ShowNumber(TSingleEntry* SEntry);
  void ShowArraySpectrum(TSingleEntry* SEntry);
  void ShowCalculated(TSingleEntry* SEntry);
  void ShowFunction();
  void ShowMolecule(TSingleEntry* SEntry);
  void ShowPicture(TSingleEntry* SEntry);
  void ShowPluginWindow(TSingleEntry* SEntry);
  // A File link's text: the button takes it as caption; a picture or text file it names is
  // previewed in the image or the memo.
  void ShowFileLink(const AnsiString& Text);
  void CopyAssignment(const TSingleEntry* SEntry);
  // The element's atom assignment into the atom list of an atom-assigned value.
  void CopyAssignmentBack(TSingleEntry* SEntry) const;
  // A plug-in window's value: the one still waiting for its hand-over, else the window's own.
  void ReadPluginValue(TSingleEntry* SEntry);
  void SelectUnit(int32_t UnitID);
  // The pending plug-in value, handed over when the element is painted.
  void HandOverPending();
  // NMR multiplets: the list or the plot shown, the observed frequency over the list, the value
  // read back.
  void ShowMultiplets(TSingleEntry* SEntry);
  void ShowFrequency(float Frequency);
  void ZeroMultiplets();
  void ReadMultiplets(TSingleEntry* SEntry);
  // With a structure connected, a multiplet control's choice lights its atoms there; false for
  // other controls.
  bool RouteMultipletSelection();
  TMultipletList* ShownMultipletList() const;
  // The X and Y of the record value the real style names; false when there are no points.
  bool SpectrumBelowMultiplets(TFloatListar& X, TFloatListar& Y) const;

  TGetTitle FGetTitle;
  bool FIsModified = false;
  // The structure was edited since it was shown. The window rescales what it shows, so only an
  // edited structure is read back; an unchanged one keeps its stored bytes.
  bool FStructureEdited = false;
  THighlightStructure* FSWStore = nullptr;
  TSingleForm FForm;
  TDBManager* FManager = nullptr;
  TComboScaled* FCombo = nullptr;
  std::unique_ptr<TListar> FAtomData;
  float FRealStore1 = 0, FRealStore2 = 0;
  int32_t FRealStoreList = -1;
  int32_t FLastList = -1;
  bool FIsDataSource = true;
  bool FIsReadOnly = false;
  bool FCanModify = true;
  bool FDataSetRequest = false;
  bool FHasFocus = false;
  std::vector<uint8_t> FDataSetBuffer;
  std::vector<uint8_t> FStructureBuffer;
  AnsiString FCustomDialogDLLName;
  int32_t FFieldTypeStore = -1;
  bool FIsCenteredImage = false;
  TControl* FMainControl = nullptr;
  bool FHasValueControl = false;
  AnsiString FLastLinkFile;
  // A memo's text as shown, and the stored text it came from.
  AnsiString FShownText;
  std::unique_ptr<AnsiString> FShownEntryText;
};

// Registers the published properties of the value controls the data control builds (with those of
// the small field controls), so that property texts apply to them; safe to call again.
void RegisterDataControlPublishedClasses();

// The picture menu's name and its items' positions.
inline constexpr const char* PictureMenuName = "Single_Image";
enum TPictureMenuItem : int32_t {
  piPictureNew,
  piPictureLoad = 2,
  piPictureRotate,
  piPictureSave,
  piPictureCopy = 6,
  piPicturePaste,
  piPictureFullScreen = 9,
  piPictureHiddenLine,
  piPictureStretch = 12,
  piPictureCenter
};

// The texts the element shows.
inline constexpr const char* StrSystemError = "System error. Please, contact with Your supplier.";
inline constexpr const char* StrUnknownControl =
    "Fatal error. Unknown data control. Please, contact with Your supplier.";
inline constexpr const char* StrNoPluginLibrary =
    "Can not display custom data - supporting DLL was not found.";
inline constexpr const char* StrReadOnlyControl = "Read-only control";
inline constexpr const char* StrCanNotCalculate = "Can not calculate";
inline constexpr const char* StrEditList = "        Edit list...";
inline constexpr const char* StrCanNotCopy =
    "Can not copy - different controls. Please contact with supplier.";
inline constexpr const char* StrReplaceOccurence = "Replace this occurence?";
inline constexpr const char* StrUnknownReplaceControl = "Unknown data control. Please, contact the supplier";
inline constexpr const char* StrObserveFrequency = "Observe frequency (MHz): ";
