#pragma once
// The view-form editor "Form editing": named pages on which the user draws boxes with the mouse,
// binds each to a database field or a static element kind, moves and sizes them with a stretch
// handle, and the form written back exactly as the user sees it.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/ui/stretchhandle.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "schema/viewform.h"

class TDBManager;
class TFullDBContent;
class TSingleBase;

// The drawing surface of a page; its grid is not drawn.
class TGridGraphicControl : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  // Draws what lies over the background (the rubber band).
  TNotifyEvent OnPaint;

 protected:
  void Paint() override;
};

// One element while it is edited.
class TDataGroupBox : public TGroupBox {
 public:
  explicit TDataGroupBox(TComponent* AOwner);

  int32_t FRealStyle = 2;
  int32_t FPictureStyle = 0;
  TGUID FPictureID{};
  bool FFitPage = false;
  bool FHasRuler = true;
  bool FIsDescendent = false;
  int32_t FFieldID = 0;  // 0 unassigned, a field's ThisID, or a static kind code
  AnsiString FPropertyString;
};

class TFormCreate : public TForm {
 public:
  static constexpr int32_t GridStep = 8;
  static constexpr int32_t MinBoxSize = 24;

  // Descr may be nullptr: the editor then edits a form of its own.
  TFormCreate(TComponent* AOwner, TFullDBContent* DBContent, TFormDescription* Descr);
  ~TFormCreate() override;
  void SetManager(TDBManager* AManager) { FManager = AManager; }
  TDBManager* Manager() const { return FManager; }

  bool IsModified() const { return FIsModified; }
  TFormDescription* Description() const { return FDescr; }
  // The page's drawing surface and the elements on it, in child order.
  TGridGraphicControl* Surface(int32_t Page) const;
  std::vector<TDataGroupBox*> Elements(int32_t Page) const;
  TDataGroupBox* SelectedElement() const;
  // How many elements show the field of a field row.
  int32_t UseCount(int32_t Row) const { return FUses.at(static_cast<size_t>(Row)); }
  int32_t FieldRowCount() const { return static_cast<int32_t>(FListAdded.size()); }
  bool DrawingBox() const { return Dragging; }
  TRect RubberBand() const;

  TEdit *EditFormName, *EditPageName;
  TComboBox *ComboFields, *ComboControls;
  TLabel* LabelType;
  TEdit *EditLeft, *EditTop, *EditWidth, *EditHeight;
  TLabel *LabelRealStyle, *LabelSpectrumName;
  TComboBox *ComboRealStyle, *ComboSpectrumField;
  TCheckBox *CheckDisplayAsMemo, *CheckScroll;
  TGroupBox* GroupPicture;
  TComboBox* ComboPicture;
  TImage* Image1;
  TCheckBox *CheckScale, *CheckAxes;
  TBitBtn *BitProperties, *BitNewPage, *BitDeletePage, *BitOK, *BitCancel;
  TPageControl* PageControl1;
  TStretchHandle* StretchHandle1;
  // Opens the properties dialog once the mouse action that asked for it has ended.
  TTimer* FTimerProperties;
  // The hint on static elements is still shown when one is chosen.
  bool DisplayHelpDialog() const { return FDisplayHelpDialog; }

  // Fields drawn as a picture, and those whose number style is stored.
  static bool ShowsPicture(const TSingleBase& Field);
  static bool KeepsRealStyle(int32_t FieldType);

  // What the user's actions do (the controls' events call these).
  void BitNewPageClick(TObject* Sender);
  void BitDeletePageClick(TObject* Sender);
  void SurfaceMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  void SurfaceMouseMove(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y);
  void SurfaceMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  void SelectElement(TDataGroupBox* Element);
  void ComboFieldsChange(TObject* Sender);
  void ComboControlsChange(TObject* Sender);
  void ComboRealStyleChange(TObject* Sender);
  void CheckDisplayAsMemoClick(TObject* Sender);
  void ComboSpectrumFieldChange(TObject* Sender);
  void CheckScrollClick(TObject* Sender);
  void ComboPictureChange(TObject* Sender);
  void CheckScaleClick(TObject* Sender);
  void CheckAxesClick(TObject* Sender);
  // The stretch handle's double click and the Properties button: the dialog is asked for.
  void StretchHandle1DblClick(TObject* Sender);
  void TimerPropertiesTimer(TObject* Sender);
  void DeleteSelectedElement();
  void BitOKClick(TObject* Sender);
  void BitCancelClick(TObject* Sender);

 protected:
  virtual void ShowFieldSettings(const TSingleBase* Field);
  virtual void ReleaseElement(TDataGroupBox* Element);

 private:
  void BuildControls();
  // The settings of the selected element; returns the bottom of what it placed.
  int32_t BuildSettingsControls(TWinControl* Group, TWinControl* Panel, int32_t PictureTop);
  void ListSpectrumFields();
  void AddPictureRow(int32_t Kind);
  void AddPluginPictureRows(const TSingleBase& Field);
  // The panel shows the element's own settings.
  void ShowElementSettings(TDataGroupBox* Element, const TSingleBase& Field);
  void SelectPictureRow(const TDataGroupBox& Element);
  void ShowPreview(int32_t Kind);
  TTabSheet* NewPage(const AnsiString& Caption);
  TDataGroupBox* NewElement(TGridGraphicControl* Surface, const TRect& Bounds);
  void ListElement(TDataGroupBox* Element);
  // The field row of a ThisID, else -1.
  int32_t RowOfField(int32_t FieldID) const;
  const TSingleBase* FieldOfRow(int32_t Row) const;
  // The field the element shows; nullptr for static and unassigned ones.
  const TSingleBase* FieldOf(const TDataGroupBox* Element) const;
  void AddUse(int32_t Row, int32_t Delta);
  void Bind(TDataGroupBox* Element, int32_t Row);
  void RenameListed(TDataGroupBox* Element);
  void ShowPlace(int32_t L, int32_t T, int32_t W, int32_t H);
  void StretchHandle1DragNotify(const TRect& R);
  void EditPlaceChange(TEdit* Edit);
  void FormCloseQuery(bool& CanClose);
  void PaintSurface(TGridGraphicControl* Surface);

  int32_t FPageCount = 0;
  int32_t FControlCount = 0;
  bool Dragging = false;
  TPoint DragStartPoint, DragFinalPoint;
  TGridGraphicControl* FDragSurface = nullptr;
  TFullDBContent* FDBContent;
  TFormDescription* FDescr;
  TFormDescription FOwnDescr;
  bool FIsModified = false;
  std::vector<int32_t> FListAdded;      // the field-list index of each field row
  std::vector<int32_t> FUses;           // the elements bound to each field row
  std::vector<TDataGroupBox*> FListed;  // the element list's elements, in its order
  TDBManager* FManager = nullptr;
  bool FDisplayHelpDialog = true;
  bool FClosing = false;  // Cancel has asked already
};

// Puts the editor into the engine's view-form editor slot.
void RegisterViewFormEditor();
