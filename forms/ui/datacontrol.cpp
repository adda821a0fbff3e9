// Construction of the data control: the field's control by type, the small buttons, the caption
// and the read-only rule of record sub-fields.
#include "forms/ui/datacontrol.h"

#include <QEvent>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <utility>

#include "core/ui/combsize.h"
#include "core/virtarray.h"
#include "editor/ui/bfwin.h"
#include "engine/dbmanager.h"
#include "forms/ui/allgrid.h"
#include "forms/ui/commongrid.h"
#include "forms/ui/fieldcontrols.h"
#include "forms/ui/highlightstructure.h"
#include "forms/ui/listgrid.h"
#include "forms/ui/metapaintbox.h"
#include "forms/ui/multipletcontrols.h"
#include "forms/ui/olefield.h"
#include "forms/ui/propertystrings.h"
#include "forms/ui/refedit.h"
#include "forms/ui/restrictedspectrum.h"
#include "forms/ui/specialdrawgrid.h"
#include "forms/ui/specialstringgrid.h"
#include "forms/webresources.h"
#include "platform/graphics/painterdevice.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/menus.h"
#include "platform/rtl/ansi.h"
#include "plugins/ui/externalwindow.h"
#include "plugins/ui/graphiccontrol.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"
#include "schema/listmaintain.h"
#include "schema/plugintypes.h"
#include "schema/ui/listcontrols.h"

namespace {

// Side length of the small buttons in pixels. The constructor also recognises these buttons by
// this width when it looks for a free place, so other speed buttons owned by the element should
// not share it.
constexpr int32_t SmallButton = 11;
// The field of the molecular weight, which the program computes and no one edits.
constexpr int32_t MolecularWeightID = 3;
constexpr int32_t SpectrumHelpContext = 83;
constexpr int32_t GridHelpContext = 82;
constexpr int32_t ftReal = 3, ftRealUnits = 4, ftInteger = 5, ftANSIString = 6, ftList = 7, ftBoolean = 9,
                  ftResFunction = 10, ftPicture = 12, ftObject = 13, ftDate = 14, ftChemStructure = 18,
                  ftDatabaseLink = 19, ftWWWLink = 20, ftFileLink = 23, ftMultiplets = 24;
constexpr int32_t FunctionYScale = -30000;

// Style 0 does not get here, since such arrays are shown in a grid; other styles without a case of
// their own are drawn as a spline.
TSpectrumType GraphicTypeOfStyle(int32_t style) {
  switch (style) {
    case 2:
      return stPeak;
    case 4:
      return stLSLine;
    case 5:
      return stHistogram;
    case 6:
      return stContour;
    default:
      return stSpline;
  }
}

// Calls Handler whenever Widget changes size; it lives as long as the widget.
class TResizeWatch : public QObject {
 public:
  // Widget is the QObject parent, so Qt deletes the watch together with it and no one has to keep
  // the pointer. Whatever Handler captures must stay valid for that long.
  TResizeWatch(QWidget* Widget, std::function<void()> Handler)
      : QObject(Widget), FHandler(std::move(Handler)) {
    Widget->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::Resize) FHandler();
    // False passes the event on, so the widget still does its own resizing after the handler has
    // run.
    return false;
  }

 private:
  std::function<void()> FHandler;
};

}  // namespace

// Builds the element in a fixed order: the value control, the settings of the property string, the
// small buttons, then caption and access. The control that holds the value has to be the first
// component created, because it is found again as component 0; buttons made earlier would take its
// place.
TDataControl::TDataControl(TComponent* AOwner, TDBManager* AManager, const TSingleForm& AForm)
    : TGroupBox(AOwner), FForm(AForm), FManager(AManager) {
  if (auto* parent = dynamic_cast<TWinControl*>(AOwner)) SetParent(parent);
  SetBounds(FForm.X, FForm.Y, FForm.W, FForm.H);
  Font()->SetColor(clBlue);
  TSingleBase* field = Field();
  TListMain* list = nullptr;
  if (field) {
    if (FManager->FAllList) list = FManager->FAllList->GetListFromName(field->ListName[1]);
    // Just a single value keeps its atom list here. In an array each row has its own list in the
    // grid.
    if ((field->TypeFlag & tfAtomAssigned) && field->ArraySize == 0) FAtomData = std::make_unique<TListar>(0);
  }
  if (FForm.FPictureStyle == PluginPictureStyle) {
    try {
      auto* graphic = new TCustomGraphicControl(this, FForm.FPictureID);
      graphic->SetAlign(alClient);
    } catch (const std::exception&) {
      // The element stays empty, as for a plug-in that cannot draw.
    }
    FIsDataSource = false;
    FHasValueControl = ComponentCount() > 0;
  }
  FFieldTypeStore = field ? field->FieldType : -1;
  if (field && FForm.FPictureStyle != PluginPictureStyle) {
    BuildFieldControl(field, list);
    // Counts what this element owns. The button of a calculated field belongs to the element's
    // owner, so it leaves the count at 0 and the element without a value control.
    FHasValueControl = ComponentCount() > 0;
    if (FMainControl && !FForm.FPropertyString.empty()) {
      RegisterDataControlPublishedClasses();
      // Applied after the control is built, so the string can override what the builder has set.
      PropertyStringToControl(FForm.FPropertyString, FMainControl);
      if (auto* spectrum = dynamic_cast<TGlobalSpectrumWindow*>(FMainControl)) {
        // The form item's flag is applied once more, so it wins over a direction set by the
        // property string.
        spectrum->SetXScaleAscendent(!FForm.FIsDescendent);
        // Field points into the database definition, so these names become visible to whatever
        // reads the field's descriptions later. They are written only if both are empty; one
        // existing name keeps the pair as it is.
        if (field->ColomnDescription[1].empty() && field->ColomnDescription[2].empty()) {
          field->ColomnDescription[1] = spectrum->ScaleXName();
          field->ColomnDescription[2] = spectrum->ScaleYName();
        }
      }
    }
    BuildButtons(field, list);
    if (auto* grid = dynamic_cast<TCommonGrid*>(ValueControl())) {
      SetWindowHandlers(grid);
      grid->OnFormChange = [this](TObject* Sender) { GridLayoutChanged(Sender); };
    }
    if (auto* grid = dynamic_cast<TCommonGrid*>(ValueControl());
        grid && (dynamic_cast<TSpecialStringGrid*>(grid) || dynamic_cast<TListGrid*>(grid))) {
      // Titles need a header row, which a grid has from two columns on. Descriptions count from 1:
      // with one fixed column, description 1 goes to column 1 and description 2 to column 2.
      if (field->ArraySize > 1 && grid->FixedRows() > 0)
        for (int32_t k = 1; k <= std::min<int32_t>(field->ArraySize, MaxArrayColumns); ++k)
          grid->SetCells(grid->FixedCols() + k - 1, 0, field->ColomnDescription[static_cast<size_t>(k)]);
      if (grid->PopupMenu()) SetPopupMenu(grid->PopupMenu());
      WidenGridColumns(grid);
    }
    // The element shows the record field grid's menu too.
    if (auto* grid = dynamic_cast<TAllGrid*>(ValueControl()); grid && grid->Popup())
      SetPopupMenu(grid->Popup());
  }
  WatchFocus(this);
  // The rest works on the field definition. It also runs for a plug-in picture that has a field,
  // although no field control was built for it.
  if (!field) return;
  if (!field->FDialogDLLName.empty()) {
    // Finds the place left of the leftmost small button. With W = 200 and buttons at 185, 174 and
    // 163, the candidates are 170, 159 and 148, so the button goes to 148; without other buttons
    // it stays at 185.
    int32_t left = FForm.W - 15;
    for (int32_t i = 0; i < ComponentCount(); ++i) {
      auto* button = dynamic_cast<TSpeedButton*>(Components(i));
      if (button && button->Width() == SmallButton && button->Left() - 15 < left) left = button->Left() - 15;
    }
    TSpeedButton* custom = AddSmallButton(left, "BMCUSTOM", field->FButtonGlyph);
    custom->SetTag(1);
    custom->OnClick = [this](TObject* Sender) { CustomDialogClick(Sender); };
    FCustomDialogDLLName = field->FDialogDLLName;
  }
  SetCaption(field->FieldName);
  // Concerns a sub-field of a record that is not a record itself. Colour and hint tell the user,
  // while the three flags tell the rest of the class that no value is to be taken from here.
  if (field->ParentID != 0 && field->FieldType != ftRecord) {
    Font()->SetColor(clRed);
    SetHint(StrReadOnlyControl);
    SetShowHint(true);
    FIsDataSource = false;
    FIsReadOnly = true;
    FCanModify = false;
  }
}

// Defined here, where TListar is a complete type, because the unique_ptr FAtomData must be able to
// delete it.
TDataControl::~TDataControl() = default;

void TDataControl::WndProc(TMessage& Message) {
  // A list drop-down of an element's control asks to be freed once its own event is over.
  if (ReleaseListEditCombo(Message)) return;
  TGroupBox::WndProc(Message);
}

void TDataControl::ArrayUnitChanged() {
  auto* grid = dynamic_cast<TSpecialStringGrid*>(ValueControl());
  if (!grid || !FCombo) return;
  const int32_t index = FCombo->ItemIndex();
  // The last entry of the combo, StrEditList, carries no number, and without a selection the index
  // is -1. Both leave the slot without an integer, and the grid is not recalculated.
  const TObjSlot unit = index >= 0 ? FCombo->Items().Objects(index) : TObjSlot();
  if (unit.IsInt()) grid->RecalculateList(static_cast<int32_t>(unit.AsInt()));
}

void TDataControl::FontChanged() {
  TGroupBox::FontChanged();
  // The font colour is carried over to the Qt palette, so the blue or red set by the constructor
  // reaches the widget. ColorToRGB first turns system colours into real ones.
  QPalette palette = Widget()->palette();
  palette.setColor(QPalette::WindowText, ToQColor(ColorToRGB(Font()->Color())));
  Widget()->setPalette(palette);
}

TSingleBase* TDataControl::Field() const {
  // The field is looked up anew on each call and is null without a database or for an unknown ID,
  // so callers have to test the result.
  if (!FManager || !FManager->FDBContent) return nullptr;
  return FManager->FDBContent->SBFromID(FForm.FFieldID);
}

namespace {

// A field control filling the element in a black font.
template <class T>
T* Placed(T* control, TWinControl* parent) {
  control->SetParent(parent);
  // Callers that need another alignment change it afterwards, as BuildNumberControl does for the
  // edit beside the units.
  control->SetAlign(alClient);
  control->Font()->SetColor(clBlack);
  return control;
}

}  // namespace

// Chooses by type, then by array or single value, then by picture style. FMainControl receives the
// control that later settings apply to, which need not be component 0: for file links and the
// multiplet list it is a button or label created after the control that fills the element. If no
// case fits, it stays unset.
void TDataControl::BuildFieldControl(TSingleBase* Field, TListMain* List) {
  const int32_t type = Field->FieldType;
  const bool array = Field->ArraySize > 0;
  const int32_t style = FForm.FPictureStyle;
  // Taken out before the switch, so the cases for structures and links below see these three types
  // as single values.
  if (type == ftRecord ||
      (array && (type == ftChemStructure || type == ftDatabaseLink || type == ftWWWLink))) {
    BuildRecordGrid();
    return;
  }
  switch (type) {
    case ftStructure:
    case ftChemStructure: {
      auto* structure = Placed(new THighlightStructure(this), this);
      structure->SetEditEnable(FCanModify);
      structure->SetAutoFontScale(true);
      structure->SetHighlightAtom(false);
      // A structure edit sets FStructureEdited besides the general mark, so it can be told from
      // other changes.
      structure->OnModify = [this](TObject*) {
        MarkModified();
        FStructureEdited = true;
      };
      // The question is put to the manager at the time of the call, not answered once here;
      // without a manager the answer is yes.
      structure->ExportAccess = [this] { return !FManager || FManager->ExportAccess(); };
      FMainControl = structure;
      break;
    }
    case 2:
      FMainControl = Placed(new TFormulaDrawWindow(this), this);
      break;
    case ftReal:
    case ftRealUnits:
    case ftInteger:
    case ftANSIString:
      // A picture style turns an array into a plot and style 0 leaves it as grid rows. A single
      // value ignores the style.
      if (array && style != 0)
        BuildSpectrumWindow(Field, false);
      else if (!array)
        BuildNumberControl(Field, List);
      else
        FMainControl = Placed(new TSpecialStringGrid(this, FManager, FForm), this);
      break;
    case ftList:
      // Both branches need the list. If the database has none under the field's name, no control
      // is made.
      if (List && !array) {
        auto* label = new TListLabel(this, List, UndefInteger);
        label->SetAlign(alClient);
        label->Font()->SetColor(clBlack);
        label->OnChange = [this](TObject*) { MarkModified(); };
        FMainControl = label;
      } else if (List) {
        FMainControl = Placed(new TListGrid(this, FManager, FForm), this);
      }
      break;
    case ftText: {
      auto* memo = Placed(new TNMemo(this), this);
      memo->SetScrollBars(ssVertical);
      FMainControl = memo;
      // This button is created after the memo, which therefore stays component 0.
      AddSmallButton(FForm.W - 15, "BMDIALOG", "Click to edit at full screen")->OnClick =
          [this](TObject* Sender) { TextDialogClick(Sender); };
      break;
    }
    case ftBoolean:
      if (!array) {
        auto* check = Placed(new TNCheckBox(this), this);
        check->OnClick = [this](TObject*) { MarkModified(); };
        FMainControl = check;
      } else {
        FMainControl = Placed(new TSpecialStringGrid(this, FManager, FForm), this);
      }
      break;
    case ftResFunction:
      if (style != 0) {
        BuildSpectrumWindow(Field, false);
      } else {
        auto* memo = Placed(new TNMemo(this), this);
        memo->SetScrollBars(ssVertical);
        FMainControl = memo;
      }
      break;
    case ftCalculated:
      // The element hides itself and puts a push button with the same bounds on its owner. The
      // button is owned there, not by this element, while its click handler captures this element,
      // which must live as long as the button can be clicked. The tag holds the field's ID.
      if (Field->TypeFlag & tfButton) {
        SetVisible(false);
        auto* owner = dynamic_cast<TWinControl*>(Owner());
        auto* button = new TButton(owner);
        button->SetParent(owner);
        button->SetBounds(FForm.X, FForm.Y, FForm.W, FForm.H);
        button->SetCaption(Field->FieldName);
        button->SetTag(FForm.FFieldID);
        button->OnClick = [this](TObject* Sender) { CalculateButtonClick(Sender); };
        // The equation is compared in upper case, so its spelling in the definition does not
        // matter.
        FMainControl = button;
      } else if (UpperCase(Field->Equation).find("BRUTTOFORMULA") != AnsiString::npos) {
        FMainControl = Placed(new TFormulaDrawWindow(this), this);
      } else {
        auto* label = Placed(new TLabel(this), this);
        label->SetColor(clBtnFace);
        label->SetAlignment(taCenter);
        FMainControl = label;
      }
      break;
    case ftPicture:
      if (!array) {
        auto* image = Placed(new TNImage(this), this);
        image->Picture()->OnChange = [this](TObject*) { MarkModified(); };
        BuildPictureMenu(image);
        FMainControl = image;
      } else {
        auto* grid = Placed(new TSpecialDrawGrid(this, FManager, FForm), this);
        // The constructor writes titles for TSpecialStringGrid and TListGrid, so the picture grid
        // gets its own here, under the same limit of MaxArrayColumns.
        if (Field->ArraySize > 1)
          for (int32_t k = 1; k <= std::min<int32_t>(Field->ArraySize, MaxArrayColumns); ++k)
            grid->SetCells(grid->FixedCols() + k - 1, 0, Field->ColomnDescription[static_cast<size_t>(k)]);
        FMainControl = grid;
      }
      break;
    case ftObject: {
      auto* ole = Placed(new TNOLEContainer(this), this);
      ole->SetAllowInPlace(true);
      ole->SetAutoVerbMenu(false);
      FMainControl = ole;
      break;
    }
    case ftDate: {
      auto* date = Placed(new TNDateEdit(this), this);
      date->OnChange = [this](TObject*) { MarkModified(); };
      FMainControl = date;
      break;
    }
    case ftFunction:
      BuildSpectrumWindow(Field, true);
      break;
    case ftPackedArray:
      BuildSpectrumWindow(Field, false);
      break;
    case ftDatabaseLink:
    case ftWWWLink:
      if (!array) {
        auto* link = Placed(new TRefEdit(this), this);
        link->SetCanModify(FCanModify);
        link->SetList(List);
        link->SetFieldType(type);
        FMainControl = link;
      }
      break;
    case ftFileLink: {
      // Image, memo and button share the element. The image comes first and is thus component 0;
      // the other two start hidden.
      Placed(new TNImage(this), this);
      auto* memo = Placed(new TMemo(this), this);
      memo->SetVisible(false);
      memo->SetReadOnly(true);
      auto* button = Placed(new TButton(this), this);
      button->SetAlign(alTop);
      button->SetVisible(false);
      button->OnClick = [this](TObject* Sender) { FileLinkButtonClick(Sender); };
      FMainControl = button;
      break;
    }
    case ftMultiplets:
      if (style != 0) {
        FMainControl = Placed(new TMultipletSpectrum(this), this);
      } else {
        // The list box is created before the label so that it is component 0, although
        // FMainControl is the label.
        Placed(new TMultipletListBox(this), this);
        // The observed frequency of the shown list, above it.
        auto* label = new TLabel(this);
        // Automatic sizing is switched off first, or the label would undo the 4 extra pixels of
        // height.
        label->SetAutoSize(false);
        label->SetHeight(label->Height() + 4);
        label->SetParent(this);
        label->SetAlign(alTop);
        label->Font()->SetColor(clBlack);
        label->SetCaption(StrObserveFrequency);
        FMainControl = label;
      }
      break;
    default:
      // Numbers from ftPluginType up belong to plug-in types. A lower number without a case leaves
      // the element empty.
      if (type >= ftPluginType) BuildPluginControl(Field);
      break;
  }
}

void TDataControl::BuildRecordGrid() {
  auto* grid = Placed(new TAllGrid(this, FManager, FForm), this);
  FMainControl = grid;
  // A Record whose sub-fields are all gone has nothing to show.
  if (grid->badGrid()) SetVisible(false);
}

void TDataControl::BuildNumberControl(TSingleBase* Field, TListMain* List) {
  const int32_t type = Field->FieldType;
  const bool readOnly = Field->ThisID == MolecularWeightID || !FCanModify;
  // A string with real style 0 gets a memo in which Enter adds no line. With another style it
  // falls through to the one-line edit used for numbers.
  if (type == ftANSIString && FForm.FRealStyle == 0) {
    auto* memo = Placed(new TNMemo(this), this);
    memo->SetScrollBars(ssNone);
    memo->SetWantReturns(false);
    memo->SetReadOnly(readOnly);
    FMainControl = memo;
    WatchWebSearch(memo, *Field);
    return;
  }
  auto* edit = Placed(new TNEdit(this), this);
  edit->SetReadOnly(readOnly);
  FMainControl = edit;
  if (type == ftANSIString || type == ftRealUnits) WatchWebSearch(edit, *Field);
  if (type != ftRealUnits) return;
  // Edit and units share the width: of 200 pixels the edit takes 200 / 2 - 3 = 97, and the combo
  // is aligned to fill what remains.
  edit->SetAlign(alLeft);
  edit->SetWidth(ClientWidth() / 2 - 3);
  FCombo = AddUnitsCombo(List);
  FCombo->OnChange = [this](TObject* Sender) { UnitsComboChange(Sender); };
  FCombo->SetAlign(alClient);
  FCombo->SetWidth(ClientWidth() / 2 - 2);
}

void TDataControl::WatchWebSearch(TControl* Edit, const TSingleBase& Field) {
  // The web resource is chosen by the field's name and kept in the tag. The edits share one
  // double-click handler, which receives the edit as Sender.
  Edit->SetTag(WebResourceForField(Field.FieldName));
  Edit->OnDblClick = [this](TObject* Sender) { WebSearchDblClick(Sender); };
}

// Alignment and OnChange are left to the caller, since a single value and an array need different
// ones. As the handler is attached after filling, the filling itself cannot call it.
TComboScaled* TDataControl::AddUnitsCombo(TListMain* List) {
  auto* combo = new TComboScaled(this);
  combo->SetParent(this);
  combo->SetStyle(csDropDownList);
  combo->Font()->SetColor(clBlack);
  FillUnitsCombo(combo, List);
  return combo;
}

void TDataControl::FillUnitsCombo(TComboScaled* Combo, TListMain* List) {
  if (List) {
    for (int32_t i = 0; i < List->NumberItems(); ++i)
      Combo->Items().AddObject(List->ListItem(i + 1), TObjSlot::FromInt(List->IDItem(i)));
  }
  // Added without an object, which is how ArrayUnitChanged tells it from a unit. Without a list it
  // is the sole entry.
  Combo->Items().Add(StrEditList);
}

void TDataControl::BuildSpectrumWindow(TSingleBase* Field, bool IsFunction) {
  const int32_t type = Field->FieldType;
  TGlobalSpectrumWindow* window =
      IsFunction ? new TRestrictedGlobalSpectrumWindow(this) : new TGlobalSpectrumWindow(this);
  Placed(window, this);
  window->SetMinSizeToShowHint(30);
  window->SetScaleBackColor(clBtnFace);
  // Functions and packed arrays show both scales whatever the form item says; other types follow
  // FHasRuler.
  const bool fixedScales = IsFunction || type == ftPackedArray;
  window->SetShowScaleX(fixedScales || FForm.FHasRuler);
  // The whole "or" is the condition of the choice, so the Y scale is on exactly when the X scale
  // is, and 0 turns it off.
  window->SetShowScaleY(fixedScales || FForm.FHasRuler ? FunctionYScale : 0);
  window->SetIsHorzZoom(true);
  window->SetIsVertZoom(true);
  window->SetMultiDrawType(sdColumn);
  window->SetIsXScaleInteger(type == ftInteger);
  // The picture style decides the drawing for plain arrays alone; functions, function results and
  // packed arrays have a fixed type.
  if (IsFunction)
    window->SetGraphicType(stFunction);
  else if (type == ftResFunction || type == ftPackedArray)
    window->SetGraphicType(stSpline);
  else
    window->SetGraphicType(GraphicTypeOfStyle(FForm.FPictureStyle));
  // Function results, and styles 5 (histogram) and 6 (contour), are not read back as data. Packed
  // arrays are exempt from the style test because their drawing does not follow the style.
  if (type == ftResFunction ||
      (type != ftPackedArray && (FForm.FPictureStyle == 5 || FForm.FPictureStyle == 6)))
    FIsDataSource = false;
  window->SetScaleXName(Field->ColomnDescription[1]);
  window->SetScaleYName(Field->ColomnDescription[2]);
  // A function runs upwards in X here even if the form item asks for a descending axis.
  window->SetXScaleAscendent(IsFunction || !FForm.FIsDescendent);
  window->OnFullScreen = [this](TObject* Sender) { SpectrumFullScreen(Sender); };
  FMainControl = window;
}

void TDataControl::BuildPluginControl(TSingleBase* Field) {
  AnsiString dll;
  // The kinds are tried in order: own window, metafile, text, and at last a red label saying that
  // the library is missing. A plug-in window does not set FMainControl, so the property string is
  // not applied to it.
  if (PluginTypeWindowDLL(Field->FDLLID, dll)) {
    try {
      auto* external = new TExternalWindow(this);
      external->SetDLLName(dll);
      external->CreateWindow(Handle(), AlignRect());
      external->SetFileName(FManager->FName + ".zov");
    } catch (const std::exception&) {
      // What was created stays; the element shows nothing more.
    }
    return;
  }
  if (PluginTypeIsMetafile(Field->FDLLID)) {
    BuildMetaPaintBox(Field);
    return;
  }
  if (PluginTypeIsText(Field->FDLLID)) {
    FMainControl = Placed(new TTextCustom(this), this);
    return;
  }
  auto* label = Placed(new TLabel(this), this);
  // Set after Placed, which has just made the font black.
  label->Font()->SetColor(clRed);
  label->SetAlignment(taCenter);
  label->SetCaption(StrNoPluginLibrary);
  FMainControl = label;
}

void TDataControl::BuildMetaPaintBox(TSingleBase* Field) {
  TMetaPaintBox* box = nullptr;
  TScrollBox* scroll = nullptr;
  try {
    // The box first, so that it is component 0, the control that holds the value.
    box = new TMetaPaintBox(this, Field->FDLLID);
    scroll = Placed(new TScrollBox(this), this);
    box->SetParent(scroll);
    box->SetBounds(0, 0, scroll->ClientWidth(), scroll->ClientHeight());
    scroll->OnResize = [this](TObject* Sender) { MetaBoxResize(Sender); };
    // The client area also changes when the scroll box lays itself out or its scroll bars come and
    // go, without a resize of the scroll box: the box follows that too.
    new TResizeWatch(scroll->ClientWidget(), [this, scroll] { MetaBoxResize(scroll); });
    FMainControl = box;
  } catch (const std::exception&) {
    // Both pointers start as null, so a failure at any step deletes just what exists. The box goes
    // first because it may already be a child of the scroll box.
    delete box;
    delete scroll;
  }
}

void TDataControl::MetaBoxResize(TObject* Sender) {
  auto* scroll = dynamic_cast<TScrollBox*>(Sender);
  // The box is looked up through its scroll box instead of a stored pointer, so a resize while the
  // scroll box is empty does nothing.
  if (!scroll || scroll->ControlCount() == 0) return;
  if (auto* box = dynamic_cast<TMetaPaintBox*>(scroll->Controls(0))) box->ResizeRequred();
}

// Puts the button at the top edge of the element, Left pixels from its left side, and returns it
// so that the caller can attach the click handler.
TSpeedButton* TDataControl::AddSmallButton(int32_t Left, const char* Glyph, const AnsiString& Hint) {
  auto* button = new TSpeedButton(this);
  button->SetParent(this);
  button->SetBounds(Left, 0, SmallButton, SmallButton);
  button->Glyph()->LoadFromResourceName(Glyph);
  button->SetHint(Hint);
  button->SetShowHint(true);
  return button;
}

// Runs after the value control exists. The places lie 15, 26 and 37 pixels from the right edge,
// one button width of 11 apart, so neighbours touch without overlapping.
void TDataControl::BuildButtons(TSingleBase* Field, TListMain* List) {
  const bool array = Field->ArraySize > 0;
  const bool plain = FForm.FPictureStyle == 0;
  if (array && plain) {
    AddSmallButton(FForm.W - 26, "BMPLUS", "Click to add new row")->OnClick = [this](TObject* Sender) {
      AddRowClick(Sender);
    };
    AddSmallButton(FForm.W - 15, "BMMINUS", "Click to delete selected row")->OnClick =
        [this](TObject* Sender) { DeleteRowClick(Sender); };
    // An array gets its units combo only if there are units to choose from, whereas a single value
    // gets one in any case. Both use FCombo, but here a change recalculates the whole grid.
    if (Field->FieldType == ftRealUnits && List && List->NumberItems() > 0) {
      FCombo = AddUnitsCombo(List);
      FCombo->SetAlign(alTop);
      FCombo->OnChange = [this](TObject*) { ArrayUnitChanged(); };
    }
  }
  // Single values have no plus and minus buttons, so the atom button moves to the rightmost place.
  // In an array it stands left of both.
  if ((Field->TypeFlag & tfAtomAssigned) && plain)
    AddSmallButton(array ? FForm.W - 37 : FForm.W - 15, "BMATOM", "Click to edit atom assignment")->OnClick =
        [this](TObject* Sender) { AtomAssignmentClick(Sender); };
  // Independent of the picture style, so both the multiplet list and the multiplet spectrum can be
  // edited.
  if (Field->FieldType == ftMultiplets)
    AddSmallButton(FForm.W - 15, "BMCUSTOM", "Edit multiplets")->OnClick = [this](TObject* Sender) {
      EditMultipletsClick(Sender);
    };
}
