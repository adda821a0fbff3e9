// The field print options dialog: its pages, how the controls take the item's options on opening,
// the picture-type rules, the structure preview, and how OK writes the options back.
#include "printing/ui/printcontrol.h"

#include <algorithm>
#include <cmath>

#include "core/story.h"
#include "platform/graphics/fonts.h"
#include "platform/graphics/gdidevice.h"
#include "platform/graphics/screenres.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "plugins/customgraphics.h"
#include "printing/ui/dialogcontrols.h"
#include "printing/ui/picturekinds.h"
#include "printing/ui/spinvalue.h"
#include "schema/fielddef.h"
#include "schema/fieldtypes.h"

namespace {

constexpr int32_t ftReal = 3, ftRealUnits = 4, ftInteger = 5, ftChemStructure = 18;

TCheckBox* AddCheck(TForm* Owner, TWinControl* Parent, int32_t X, int32_t Y, int32_t W,
                    const AnsiString& Text, const AnsiString& Hint = {}) {
  auto* c = Place(new TCheckBox(Owner), Parent, X, Y, W, 17);
  c->SetCaption(Text);
  c->SetHint(Hint);
  return c;
}

// The position of a text in Items is the ItemIndex that FillControls sets and BitOKClick decodes,
// so reordering the texts at a call changes the meaning of stored options.
TRadioGroup* AddRadio(TForm* Owner, TWinControl* Parent, int32_t X, int32_t Y, int32_t W, int32_t H,
                      const AnsiString& Caption, std::initializer_list<const char*> Items,
                      int32_t Columns = 1) {
  auto* r = Place(new TRadioGroup(Owner), Parent, X, Y, W, H);
  r->SetCaption(Caption);
  r->SetColumns(Columns);
  for (const char* item : Items) r->Items()->Add(item);
  return r;
}

bool IsNumberType(int32_t type) {
  return type == ftReal || type == ftRealUnits || type == ftInteger;
}

}  // namespace

namespace {
// A function-local static is constructed on first use, so the setting can be used at any point of
// program start. An empty name means that no file has been set.
AnsiString& SampleFileSetting() {
  static AnsiString name;
  return name;
}
}  // namespace

// While no name is set, falls back to a teststr file in the program folder, with its extension
// taken from a string resource. Setting an empty name restores this default.
AnsiString PrintSampleStructureFile() {
  const AnsiString& set = SampleFileSetting();
  return set.empty() ? ProgramFolder() + "teststr." + GetResString(2202) : set;
}

void SetPrintSampleStructureFile(const AnsiString& FileName) {
  SampleFileSetting() = FileName;
}

// FForm is the dialog's own copy of the options: FillControls reads and partly corrects it, and
// BitOKClick writes it. ABase may be null, and then the controls that depend on the field's type
// stay hidden. The four edges, in inches, give the size of the structure preview.
TFormPrintControl::TFormPrintControl(TComponent* AOwner, const TSinglePrintForm& AForm,
                                     const TSingleBase* ABase, bool IsTable, float ALeft, float ATop,
                                     float ARight, float ABottom)
    : TForm(AOwner),
      FForm(AForm),
      FIsTable(IsTable),
      FXLeft(ALeft),
      FXRight(ARight),
      FYBottom(ABottom),
      FYTop(ATop),
      FBase(ABase) {
  SetBorderStyle(bsSingle);
  SetBorderIcons(TBorderIcons{biSystemMenu});
  SetPosition(poScreenCenter);
  SetClientWidth(452);
  SetClientHeight(398);
  BuildControls();
  LoadSampleStructure();
  FillControls();
  OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
  // Filling the controls can fire their handlers, which call Modified; clearing the flag last
  // keeps an untouched dialog from asking about lost changes.
  FIsModified = false;
}

TFormPrintControl::~TFormPrintControl() = default;

void TFormPrintControl::BuildControls() {
  PageControl1 = Place(new TPageControl(this), this, 4, 4, 444, 350);
  auto page = [this](const char* caption) {
    auto* p = new TTabSheet(this);
    p->SetPageControl(PageControl1);
    p->SetCaption(caption);
    return p;
  };
  TabFont = page("Font");
  TabEffects = page("Effects");
  TabDiagram = page("Diagram");
  TabStructure = page("Structure");
  PageControl1->OnChange = [this](TObject*) {
    if (PageControl1->ActivePage() == TabStructure) BuildPreview();
  };

  FontSelection = new TNonModalFontDialog(this);
  FontSelection->SetEditorOptions({fdTrueTypeOnly, fdScalableOnly, fdLimitSize});
  FontSelection->SetMinFontSize(4);
  FontSelection->SetMaxFontSize(36);
  FontSelection->SetParent(TabFont);
  FontSelection->SetLeft(4);
  FontSelection->SetTop(2);
  FontSelection->SetHint("Font style and size|Size selected is maximal for metafile");
  FontSelection->OnChange = [this](TObject*) {
    Modified();
    StructureChanged();
  };

  BuildEffectsPage();
  BuildDiagramPage();
  BuildStructurePage();

  auto button = [this](TBitBtnKind kind, int32_t X) {
    auto* b = Place(new TBitBtn(this), this, X, 362, 80, 27);
    b->SetKind(kind);
    return b;
  };
  BitOK = button(bkOK, 188);
  BitCancel = button(bkCancel, 276);
  BitHelp = button(bkHelp, 364);
  BitOK->OnClick = [this](TObject* Sender) { BitOKClick(Sender); };
  BitCancel->OnClick = [this](TObject* Sender) { BitCancelClick(Sender); };
}

void TFormPrintControl::BuildEffectsPage() {
  TWinControl* p = TabEffects;
  CheckBorder = AddCheck(this, p, 8, 8, 200, "Has &border");
  CheckFieldName =
      AddCheck(this, p, 8, 30, 200, "Include field &name ", "Name of a database field will be shown at page");
  CheckTransparent = AddCheck(this, p, 220, 8, 200, "Trans&parent background",
                              "Overlapped data can be printed at the same place");
  RadioDataAlignment = AddRadio(this, p, 8, 56, 200, 88, "Text alignment", {"&Left", "&Right", "&Center"});
  RadioDataAlignment->SetHint("Text alignment for data");
  RadioFieldAlignment =
      AddRadio(this, p, 220, 56, 200, 88, "Field name alignment", {"L&eft", "R&ight", "Cen&ter"});
  RadioFieldAlignment->SetHint("Text alignment of field name");
  ComboRealStyle = Place(new TComboBox(this), p, 8, 172, 120, 22);
  ComboRealStyle->SetStyle(csDropDownList);
  ComboRealStyle->SetHint("Number of digits after decimal point for real numbers");
  // The index is the stored FRealStyle plus 2: Auto is -2, Scientific is -1, and 0 to 6 are digits
  // after the point. Two digits are therefore stored as 2 and shown by entry 4.
  for (const char* s : {"Auto", "Scientific", "0", "1", "2", "3", "4", "5", "6"})
    ComboRealStyle->Items().Add(s);
  LabelRealStyle = AddLabel(this, p, 8, 156, "Real st&yle", ComboRealStyle);
  RadioAtomAssign = AddRadio(this, p, 220, 152, 200, 70, "Assignment to atoms show",
                             {"At &structure image", "As atom's n&umbers list"});
  RadioAtomAssign->SetHint("Instead of data, structure image wil be drawn with subscriptions");

  for (TCheckBox* c : {CheckBorder, CheckTransparent}) c->OnClick = [this](TObject*) { Modified(); };
  CheckFieldName->OnClick = [this](TObject*) {
    Modified();
    UpdateFieldAlignment();
  };
  for (TRadioGroup* r : {RadioDataAlignment, RadioFieldAlignment, RadioAtomAssign})
    r->OnClick = [this](TObject*) { Modified(); };
  ComboRealStyle->OnChange = [this](TObject*) { Modified(); };
}

void TFormPrintControl::BuildDiagramPage() {
  TWinControl* p = TabDiagram;
  GroupPicture = Place(new TGroupBox(this), p, 8, 4, 210, 150);
  GroupPicture->SetCaption("Pict&ure");
  ComboPicture = Place(new TComboBox(this), GroupPicture, 8, 20, 194, 22);
  ComboPicture->SetStyle(csDropDownList);
  ComboPicture->SetHint("Picture type for array data selection");
  Image1 = Place(new TImage(this), GroupPicture, 8, 48, 194, 94);
  Image1->SetCenter(true);
  Image1->SetProportional(true);
  Image1->SetShowHint(true);
  Image1->SetHint("Type of picture one should select here, example is shown");
  CheckScale = AddCheck(this, p, 228, 12, 200, "Show &axes", "Whether or not show X,Y axes at picture");
  CheckAxes =
      AddCheck(this, p, 228, 34, 200, "Inverse &X-axis", "X axes is ascendent from left to right or back");
  GroupHisto = Place(new TGroupBox(this), p, 228, 60, 200, 52);
  GroupHisto->SetCaption("&Histogramm: number of intervals");
  SpinHistoStep = Place(new TSpinEdit(this), GroupHisto, 8, 20, 80, 22);
  SpinHistoStep->SetMinValue(1);
  SpinHistoStep->SetMaxValue(100);
  SpinHistoStep->SetValue(10);
  SpinHistoStep->SetHint("The whole range for data will be divided at this number");
  RadioSpline = AddRadio(this, p, 8, 162, 210, 88, "Spline graphics show",
                         {"Show &both points and spline", "Show &spline", "Show &points"});
  RadioSpline->SetHint("Effects for spline-interpolated pictures");
  GroupContours = Place(new TGroupBox(this), p, 228, 162, 200, 92);
  GroupContours->SetCaption("Contours graphics show");
  GroupContours->SetHint("Effects for contour-type of picture");
  CheckContours = AddCheck(this, GroupContours, 8, 20, 184, "Show &individual contours");
  RadioGauss = Place(new TRadioButton(this), GroupContours, 8, 44, 184, 17);
  RadioGauss->SetCaption("&Gauss contours");
  RadioLorentz = Place(new TRadioButton(this), GroupContours, 8, 66, 184, 17);
  RadioLorentz->SetCaption("&Lorentz contours");
  CheckLabels =
      AddCheck(this, p, 8, 262, 200, "Pu&t peak labels", "Values of most intence peaks will be printed");

  ComboPicture->OnChange = [this](TObject* Sender) { ComboPictureChange(Sender); };
  CheckScale->OnClick = [this](TObject*) {
    Modified();
    CheckAxes->SetEnabled(SelectedStyle() != PictureTable && CheckScale->Checked());
  };
  CheckAxes->OnClick = [this](TObject*) { Modified(); };
  SpinHistoStep->OnChange = [this](TObject*) { Modified(); };
  RadioSpline->OnClick = [this](TObject*) { Modified(); };
  for (TRadioButton* r : {RadioGauss, RadioLorentz}) r->OnClick = [this](TObject*) { Modified(); };
  // The two check boxes are one option shown on two picture types.
  CheckContours->OnClick = [this](TObject*) {
    Modified();
    // Setting the other box can fire its handler in turn; the comparison there finds both boxes
    // equal, so the exchange stops after one step.
    if (CheckLabels->Checked() != CheckContours->Checked()) CheckLabels->SetChecked(CheckContours->Checked());
  };
  CheckLabels->OnClick = [this](TObject*) {
    Modified();
    if (CheckContours->Checked() != CheckLabels->Checked()) CheckContours->SetChecked(CheckLabels->Checked());
  };
}

void TFormPrintControl::BuildStructurePage() {
  TWinControl* p = TabStructure;
  PaintBox1 = Place(new TPaintBox(this), p, 8, 8, 200, 150);
  PaintBox1->OnPaint = [this](TObject* Sender) { PaintBox1Paint(Sender); };
  PaintBox1->OnClick = [this](TObject*) { BuildPreview(); };
  SpinLineWidth = AddSpin(this, p, 8, 164, "Line &width (inches)", 0.001, 0.05, 0.001, 3, 90, 16);
  SpinAngle = AddSpin(this, p, 8, 206, "UP/DOWN bond &angle (degrees)", 1, 30, 1, 0, 90, 16);
  SpinAmplitude = AddSpin(this, p, 8, 248, "&EITHER bond amplitude (inches)", 0.01, 0.5, 0.01, 2, 90, 16);
  CheckScaleFont = AddCheck(this, p, 8, 296, 190, "Scale &font");
  // Builds one bond distance setting: the spin edit is returned and the radio group handed back
  // through the reference. Item 0 means inches and item 1 per cent; the sign of the stored number
  // carries this choice, so the order of the two items must stay.
  auto distance = [this, p](int32_t Y, const char* caption, const char* inches, const char* percents,
                            TRadioGroup*& radio) {
    TRxSpinEdit* s = AddSpin(this, p, 224, Y, caption, 0.001, 30, 0.005, 3, 90, 16);
    radio = AddRadio(this, p, 320, Y + 6, 108, 52, "", {inches, percents});
    return s;
  };
  SpinAcyclic = distance(8, "Acyclic &double bond distance", "inches(&1)", "per cents(&2)", RadioAcyclic);
  SpinCyclic = distance(74, "&Cyclic double bond distance", "inches(&3)", "per cents(&4)", RadioCyclic);
  SpinTriple = distance(140, "&Triple bond distance", "inches(&5)", "per cents(&6)", RadioTriple);

  for (TRxSpinEdit* s : {SpinLineWidth, SpinAngle, SpinAmplitude, SpinAcyclic, SpinCyclic, SpinTriple})
    s->OnChange = [this](TObject*) {
      Modified();
      StructureChanged();
    };
  CheckScaleFont->OnClick = [this](TObject*) {
    Modified();
    StructureChanged();
  };
  for (TRadioGroup* r : {RadioAcyclic, RadioCyclic, RadioTriple})
    r->OnClick = [this](TObject*) {
      Modified();
      StructureChanged();
    };
}

// Reads the sample molecule that the preview draws. FDMol stays null for other field types, a
// missing file, a failed read or a molecule without atoms; BuildPreview then does nothing, and the
// rest of the dialog works without a sample.
void TFormPrintControl::LoadSampleStructure() {
  if (!FBase || FBase->FieldType != ftStructure) return;
  const AnsiString name = PrintSampleStructureFile();
  if (!FileExists(name)) return;
  try {
    File f;
    AssignFile(f, name);
    Reset(f, 1);
    auto mol = std::make_unique<TDrawMolecule>();
    uint16_t pos = 0, len = 0;
    const int read = mol->LoadFromFile(f, pos, len, nullptr, true, true);
    CloseFile(f);
    if (read > 0 && mol->FAtom->NAtoms() > 0) FDMol = std::move(mol);
  } catch (const std::exception&) {
    FDMol.reset();
  }
}

// Sets the controls from FForm. The picture list has to be filled before an entry is selected, and
// the diagram options have to be set before ApplyPictureRules derives what is enabled and shown.
// FFilling holds back StructureChanged meanwhile, so the preview is not rebuilt from half-filled
// controls.
void TFormPrintControl::FillControls() {
  FFilling = true;
  // 3. The font.
  LOGFONT lf{};
  SetFaceName(lf, AnsiToWide(FForm.FFontName.substr(0, MaxPrintFontName)));
  // A negative lfHeight asks GDI for a character height, without the internal leading. The form
  // keeps the number with the opposite sign, so a stored 16 becomes -16 here and BitOKClick turns
  // it back.
  lf.lfHeight = -FForm.FFontHeight;
  lf.lfWeight = FForm.FFontStyle.Contains(fsBold) ? 700 : 400;
  lf.lfItalic = FForm.FFontStyle.Contains(fsItalic) ? 1 : 0;
  lf.lfUnderline = FForm.FFontStyle.Contains(fsUnderline) ? 1 : 0;
  lf.lfStrikeOut = FForm.FFontStyle.Contains(fsStrikeOut) ? 1 : 0;
  FontSelection->SetLogFont(lf);
  // 4.
  CheckBorder->SetChecked(FForm.FHasBorder);
  CheckFieldName->SetChecked(FForm.FIncludeFieldName);
  CheckTransparent->SetChecked(FForm.FIsTransparent);
  RadioDataAlignment->SetItemIndex(std::min<int32_t>(FForm.FDataAlignment, 2));
  RadioFieldAlignment->SetItemIndex(std::min<int32_t>(FForm.FFieldAlignment, 2));
  // The items run opposite to the stored flag: 0 selects the numbers list, item 1, and other
  // values select the structure image, item 0, which is saved as 1.
  RadioAtomAssign->SetItemIndex(FForm.FAtomAssignePicture == 0 ? 1 : 0);
  ComboRealStyle->SetItemIndex(std::clamp(FForm.FRealStyle + 2, 0, 8));
  UpdateFieldAlignment();
  // 5.
  const int32_t type = FBase ? FBase->FieldType : 0;
  SetCaption(FBase ? FBase->FieldName : GetResString(4398));
  RadioAtomAssign->SetVisible(FBase && (FBase->TypeFlag & tfAtomAssigned) != 0);
  const bool real = type == ftReal || type == ftRealUnits;
  ComboRealStyle->SetVisible(real);
  LabelRealStyle->SetVisible(real);
  // Plots are offered for number arrays of one to three columns and for packed arrays; a number
  // array with four columns gets no Diagram page.
  const bool diagram = FBase && ((IsNumberType(type) && FBase->ArraySize >= 1 && FBase->ArraySize <= 3) ||
                                 type == ftPackedArray);
  TabDiagram->SetTabVisible(diagram);
  TabStructure->SetTabVisible(FBase && (type == ftStructure || type == ftChemStructure));
  // 6.
  if (diagram) {
    FillPictureTypes();
    int32_t index = 0;
    for (int32_t i = 0; i < ComboPicture->Items().Count(); ++i) {
      const auto code = static_cast<int32_t>(ComboPicture->Items().Objects(i).AsInt());
      // Plug-in pictures are matched by ID, since BitOKClick saves the bare
      // PrintPluginPictureStyle for them, while the list entries hold that base plus a position.
      // If nothing matches, index stays 0 and the first entry is chosen.
      const bool match = FForm.FPictureStyle >= PrintPluginPictureStyle
                             ? code >= PrintPluginPictureStyle &&
                                   CustomGraphicID(code - PrintPluginPictureStyle) == FForm.FPictureID
                             : code == FForm.FPictureStyle;
      if (match) {
        index = i;
        break;
      }
    }
    ComboPicture->SetItemIndex(index);
    CheckScale->SetChecked(FForm.FHasRuler);
    CheckAxes->SetChecked(FForm.FIsDescendent);
    if (FForm.FHistoStep >= 1 && FForm.FHistoStep <= 100) SpinHistoStep->SetValue(FForm.FHistoStep);
    // With neither flag set no item of the group would fit, so the spline is turned on. Both flags
    // give item 0, the spline alone item 1 and the points alone item 2.
    if (!FForm.FShowPoints && !FForm.FShowSpline) FForm.FShowSpline = true;
    RadioSpline->SetItemIndex(FForm.FShowPoints && FForm.FShowSpline ? 0 : FForm.FShowSpline ? 1 : 2);
    CheckContours->SetChecked(FForm.FShowContours);
    CheckLabels->SetChecked(FForm.FShowContours);
    RadioGauss->SetChecked(FForm.FIsGaussContour);
    RadioLorentz->SetChecked(!FForm.FIsGaussContour);
    ApplyPictureRules();
  } else {
    // Fields without a Diagram page fall back to the table style. BitOKClick skips the picture
    // options for them, so this value is what OK leaves in FForm.
    FForm.FPictureStyle = 0;
  }
  // 7.
  if (FIsTable) {
    // Table cells do not offer these three options. BitOKClick sets fixed values for them, so the
    // states of the hidden boxes do not reach the result.
    CheckBorder->Hide();
    CheckFieldName->Hide();
    CheckTransparent->Hide();
  }
  // 8.
  CheckScaleFont->SetChecked(FForm.FIsFontScale);
  SpinLineWidth->SetValue(FForm.FLineWidth);
  SpinAngle->SetValue(FForm.FAngle);
  SpinAmplitude->SetValue(FForm.FSOR);
  // The sign gives the unit and the magnitude the distance: 12 is shown as 12 per cent, -0.08 as
  // 0.08 inches. Zero counts as inches. BitOKClick and BuildPreview apply the reverse.
  const auto distance = [](float stored, TRxSpinEdit* spin, TRadioGroup* radio) {
    spin->SetValue(std::fabs(stored));
    radio->SetItemIndex(stored > 0 ? 1 : 0);
  };
  distance(FForm.FRatio1, SpinAcyclic, RadioAcyclic);
  distance(FForm.FRatio, SpinCyclic, RadioCyclic);
  distance(FForm.FRatio2, SpinTriple, RadioTriple);
  PageControl1->SetActivePage(TabFont);
  FFilling = false;
}

// Needs a field, which FillControls makes sure of. Each entry carries its style code in the object
// slot, because the index alone is ambiguous: entry 1 is the histogram, code 5, for one column but
// the contours, code 6, for three.
void TFormPrintControl::FillPictureTypes() {
  ComboPicture->Clear();
  auto add = [this](int32_t kind) {
    ComboPicture->Items().AddObject(PictureKindName(kind), TObjSlot::FromInt(kind));
  };
  const int32_t type = FBase->FieldType;
  if (type == ftPackedArray) {
    add(PictureSpline);
    return;
  }
  for (const int32_t kind : ArrayPictureKinds(FBase->ArraySize)) add(kind);
  int32_t position = 0;
  for (TCustomGraphics* g = CustomGraphicsList; g; g = g->NextGraphics()) {
    // Counted before the tests, so position is the graphic's place in the whole list and not among
    // those that fit. If only the third one fits, its code is PrintPluginPictureStyle + 3, which
    // CustomGraphicID later turns into an ID.
    ++position;
    if (g->FieldType() == type && g->ArraySize() == FBase->ArraySize &&
        GraphicRuleFits(g->RangeFlag(), (FBase->TypeFlag & tfRange) != 0) &&
        GraphicRuleFits(g->AtomAssigned(), (FBase->TypeFlag & tfAtomAssigned) != 0) && g->IsMetafile())
      ComboPicture->Items().AddObject(g->FieldName(), TObjSlot::FromInt(PrintPluginPictureStyle + position));
  }
}

// With nothing selected, as before the list is filled, this answers the table style, so a handler
// that fires early still gets a valid code.
int32_t TFormPrintControl::SelectedStyle() const {
  const int32_t i = ComboPicture->ItemIndex();
  return i < 0 ? PictureTable : static_cast<int32_t>(ComboPicture->Items().Objects(i).AsInt());
}

// Derives from the chosen picture which options are usable and which are shown, and replaces the
// example image. Stored options are not touched: hidden controls keep their values, and BitOKClick
// saves those as well.
void TFormPrintControl::ApplyPictureRules() {
  const int32_t style = SelectedStyle();
  const bool packed = FBase && FBase->FieldType == ftPackedArray;
  CheckScale->SetEnabled(style != PictureTable || packed);
  CheckAxes->SetEnabled(CheckScale->Enabled() && CheckScale->Checked());
  GroupHisto->SetVisible(style == PictureHistogram);
  RadioSpline->SetVisible(style == PictureSpline);
  GroupContours->SetVisible(style == PictureContours);
  CheckLabels->SetVisible(style == PicturePeaks);
  // Taking the base off the code leaves the plug-in's list position. If no graphic is found for
  // it, the preview gets no icon and the hint is empty.
  if (style >= PrintPluginPictureStyle) {
    const TCustomGraphics* g = FindCustomGraphics(CustomGraphicID(style - PrintPluginPictureStyle));
    ShowGraphicPreview(Image1, g);
    Image1->SetHint(g ? g->FieldName() : AnsiString());
  } else {
    ShowPictureKindPreview(Image1, style);
  }
}

void TFormPrintControl::ComboPictureChange(TObject*) {
  ApplyPictureRules();
  Modified();
}

void TFormPrintControl::UpdateFieldAlignment() {
  // In a table the name check box is hidden, so the alignment of names stays selectable whatever
  // that box says.
  RadioFieldAlignment->SetEnabled(CheckFieldName->Checked() || FIsTable);
}

void TFormPrintControl::StructureChanged() {
  if (!FFilling && TabStructure->TabVisible()) BuildPreview();
}

// Applies the controls' current values to the sample molecule, records a metafile of the item's
// size and has the paint box show it. The values go to FDMol and not to FForm, so Cancel has
// nothing to undo here. Without a sample or a usable size it returns early and MF stays as it was.
void TFormPrintControl::BuildPreview() {
  if (!FDMol || IsUndefReal(FXLeft) || IsUndefReal(FXRight) || IsUndefReal(FYTop) || IsUndefReal(FYBottom))
    return;
  const double w = double{FXRight} - FXLeft, h = double{FYBottom} - FYTop;
  if (w <= 0 || h <= 0) return;
  const LOGFONTW lf = FontSelection->LogFont();
  LOGFONT font = lf;
  FDMol->SetStructureLogFont(font);
  FDMol->SetFontScaling(CheckScaleFont->Checked());
  FDMol->FLineWidth = static_cast<float>(SpinValue(SpinLineWidth));
  FDMol->FSor = static_cast<float>(SpinValue(SpinAmplitude));
  FDMol->FSAngle = static_cast<float>(SpinValue(SpinAngle));
  const auto distance = [](const TRxSpinEdit* s, const TRadioGroup* r) {
    const auto v = static_cast<float>(SpinValue(s));
    return r->ItemIndex() == 0 ? -v : v;
  };
  FDMol->SetWMFAcyclicDistance(distance(SpinAcyclic, RadioAcyclic));
  FDMol->SetWMFCyclicDistance(distance(SpinCyclic, RadioCyclic));
  FDMol->SetWMFTripleDistance(distance(SpinTriple, RadioTriple));

  const double R = ScreenPixelsPerInch;
  auto picture = std::make_unique<TMetafile>();
  // The metafile's size is given in hundredths of a millimetre, 2540 to the inch, so an item of 2
  // by 1.5 inches is 5080 by 3810.
  picture->SetMMWidth(static_cast<int32_t>(Round(w * 2540)));
  picture->SetMMHeight(static_cast<int32_t>(Round(h * 2540)));
  {
    // The inner block ends the canvas's life before the metafile is moved to MF, because the
    // recorded drawing is handed to the metafile when the canvas is destroyed.
    TMetafileCanvas canvas(picture.get(), nullptr);
    // This mapping mode lets the two extents below set the scale of each axis. At 96 pixels per
    // inch the 5080 by 3810 units of a 2 by 1.5 inch item map to 192 by 144 pixels.
    SetMapMode(canvas.Handle(), MM_ANISOTROPIC);
    SetWindowExtEx(canvas.Handle(), static_cast<int32_t>(Round(w * 2540)),
                   static_cast<int32_t>(Round(h * 2540)));
    SetViewportExtEx(canvas.Handle(), static_cast<int32_t>(Round(w * R)), static_cast<int32_t>(Round(h * R)));
    // Converts the font height from screen pixels to hundredths of a millimetre and flips its
    // sign: -16 at 96 pixels per inch gives 16 * 2540 / 96, rounded to 423.
    const auto fontHeight = static_cast<int32_t>(Round(lf.lfHeight * -2540.0 / R));
    canvas.Font()->SetName(WideToAnsi(FaceNameOf(lf)));
    TFontStyles style;
    if (lf.lfWeight > 400) style.Include(fsBold);
    if (lf.lfItalic != 0) style.Include(fsItalic);
    canvas.Font()->SetStyle(style);
    canvas.Font()->SetHeight(fontHeight);
    FDMol->MetafileSave(&canvas, 0, 0, static_cast<float>(w), static_cast<float>(h), nullptr,
                        std::abs(fontHeight), false, 0);
  }
  MF = std::move(picture);
  PaintBox1->Invalidate();
}

void TFormPrintControl::PaintBox1Paint(TObject*) {
  TCanvas* c = PaintBox1->Canvas();
  c->Brush()->SetColor(clWhite);
  c->FillRect(PaintBox1->ClientRect());
  if (!MF || MF->Empty() || MF->MMWidth() <= 0 || MF->MMHeight() <= 0) return;
  const double boxAspect = static_cast<double>(MF->MMWidth()) / MF->MMHeight();
  const double paintAspect = static_cast<double>(PaintBox1->Width()) / PaintBox1->Height();
  TRect r;
  // The picture is fitted into the box from the top left corner with its proportions kept. In a
  // box of 200 by 150, whose aspect is 1.33, a picture of aspect 2 fills the width and is 100
  // high, while a square one fills the height and is 150 wide.
  if (boxAspect > paintAspect)
    r = Rect(0, 0, PaintBox1->Width(), static_cast<int32_t>(Round(PaintBox1->Width() / boxAspect)));
  else
    r = Rect(0, 0, static_cast<int32_t>(Round(PaintBox1->Height() * boxAspect)), PaintBox1->Height());
  c->StretchDraw(r, MF.get());
}

void TFormPrintControl::DoShow() {
  TForm::DoShow();
  // Showing the form again does not add a second opening entry to the story.
  if (FFirstRun) {
    FFirstRun = false;
    StoryAdd(this, Format(GetResString(25082), Caption()));
  }
}

// Writes the controls back into FForm, the reverse of FillControls. The modal result comes from
// the button's kind, and FormCloseQuery lets mrOk pass without a question.
void TFormPrintControl::BitOKClick(TObject*) {
  const LOGFONTW lf = FontSelection->LogFont();
  FForm.FFontName = WideToAnsi(FaceNameOf(lf)).substr(0, MaxPrintFontName);
  FForm.FFontHeight = -lf.lfHeight;
  TFontStyles style;
  if (lf.lfWeight >= 700) style.Include(fsBold);
  if (lf.lfItalic == 1) style.Include(fsItalic);
  if (lf.lfUnderline != 0) style.Include(fsUnderline);
  if (lf.lfStrikeOut != 0) style.Include(fsStrikeOut);
  FForm.FFontStyle = style;
  FForm.FHasBorder = CheckBorder->Checked();
  FForm.FIncludeFieldName = CheckFieldName->Checked();
  FForm.FIsTransparent = CheckTransparent->Checked();
  // ItemIndex is -1 when nothing is selected, which would become 255 in a byte; it is saved as 0,
  // Left.
  FForm.FDataAlignment = static_cast<uint8_t>(std::max(RadioDataAlignment->ItemIndex(), 0));
  FForm.FFieldAlignment = static_cast<uint8_t>(std::max(RadioFieldAlignment->ItemIndex(), 0));
  FForm.FAtomAssignePicture = RadioAtomAssign->ItemIndex() == 0 ? 1 : 0;
  FForm.FRealStyle = ComboRealStyle->ItemIndex() - 2;
  // Without this page the picture controls were never filled, and saving them would replace the
  // form's options with their initial states.
  if (TabDiagram->TabVisible()) {
    const int32_t code = SelectedStyle();
    if (code >= PrintPluginPictureStyle) {
      // A plug-in is saved as the base style plus its ID, not its list position, so the choice
      // does not hang on the order of the plug-ins. A built-in style leaves FPictureID as it was.
      FForm.FPictureStyle = PrintPluginPictureStyle;
      FForm.FPictureID = CustomGraphicID(code - PrintPluginPictureStyle);
    } else {
      FForm.FPictureStyle = code;
    }
    FForm.FHasRuler = CheckScale->Checked();
    FForm.FIsDescendent = CheckAxes->Checked();
    FForm.FHistoStep = SpinHistoStep->Value();
    FForm.FShowContours = CheckContours->Checked();
    FForm.FIsGaussContour = RadioGauss->Checked();
    const int32_t spline = RadioSpline->ItemIndex();
    FForm.FShowPoints = spline == 0 || spline == 2;
    FForm.FShowSpline = spline == 0 || spline == 1;
  }
  // Has to follow the reading of the check boxes above, because it overrides what the hidden ones
  // hold.
  if (FIsTable) {
    FForm.FHasBorder = false;
    FForm.FIncludeFieldName = false;
    FForm.FIsTransparent = true;
  }
  FForm.FIsFontScale = CheckScaleFont->Checked();
  FForm.FLineWidth = static_cast<float>(SpinValue(SpinLineWidth));
  FForm.FAngle = static_cast<float>(SpinValue(SpinAngle));
  FForm.FSOR = static_cast<float>(SpinValue(SpinAmplitude));
  const auto distance = [](const TRxSpinEdit* s, const TRadioGroup* r) {
    const auto v = static_cast<float>(SpinValue(s));
    return r->ItemIndex() == 0 ? -v : v;
  };
  FForm.FRatio1 = distance(SpinAcyclic, RadioAcyclic);
  FForm.FRatio = distance(SpinCyclic, RadioCyclic);
  FForm.FRatio2 = distance(SpinTriple, RadioTriple);
  StoryAdd(this, Format(GetResString(25083), BitOK->Caption()));
}

// Asks before changes are dropped. On No the modal result, already set by the button, is reset to
// mrNone to keep the dialog open. On Yes, or with nothing modified, FCanClose tells the
// FormCloseQuery that follows not to ask again.
void TFormPrintControl::BitCancelClick(TObject*) {
  FCanClose = !FIsModified || MessageDlg(GetResString(4389), mtWarning, mbYesNo) == mrYes;
  if (!FCanClose) {
    SetModalResult(mrNone);
    return;
  }
  StoryAdd(this, Format(GetResString(25083), BitCancel->Caption()));
}

// OK passes at once, as its options are already in FForm. After Cancel the flag is used up here,
// so a later close of the same form asks anew, and CanClose keeps the value it came with.
// Otherwise, as with the window's close box, the question is asked here.
void TFormPrintControl::FormCloseQuery(TObject*, bool& CanClose) {
  if (ModalResult() == mrOk) return;
  if (FCanClose) {
    // The Cancel button has asked already.
    FCanClose = false;
    return;
  }
  CanClose = !FIsModified || MessageDlg(GetResString(4389), mtWarning, mbYesNo) == mrYes;
  if (CanClose) StoryAdd(this, Format(GetResString(25083), AnsiString("Close")));
}
