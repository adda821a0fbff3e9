// The options dialog's form: its pages, controls and the wiring of their events.
#include "editor/ui/edoption.h"

#include "editor/ui/runlabel.h"
#include "platform/gui/helpservice.h"

// Builds the options form and routes the events of its controls. The constructor creates six pages
// through AddPage, with a light on each, and gives the controls lambdas that call the form's
// handlers. A change handler turns its page's light red through MarkChanged, and a click on a red
// light goes through Restore, which turns it yellow, before the page's old values come back.
// FNotificationEnable gates the marking, so values loaded from code leave the lights alone. The
// caller's setters have to run before the first show, because FormShow reads the connected
// pointers once to decide which pages and controls appear.
TEOptions* EOptions = nullptr;

namespace {

// Focus is the control that the & accelerator in the caption jumps to, so that control has to
// exist before its label. Owner frees the label; callers must not delete it.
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

TCheckBox* AddCheck(TWinControl* Parent, TComponent* Owner, int32_t X, int32_t Y, int32_t W,
                    const AnsiString& Text) {
  auto* c = new TCheckBox(Owner);
  c->SetParent(Parent);
  c->SetBounds(X, Y, W, 17);
  c->SetCaption(Text);
  return c;
}

// Y is the top of the caption and the list starts 16 lower: with Y = 8 the label sits at 8 and the
// combo at 24. The order of Items is a contract, because the load and apply code works with item
// indexes and not with the texts.
TBitmapCombo* AddCombo(TWinControl* Parent, TComponent* Owner, int32_t X, int32_t Y,
                       const AnsiString& Caption, std::initializer_list<const char*> Items) {
  auto* c = new TBitmapCombo(Owner);
  c->SetParent(Parent);
  c->SetBounds(X, Y + 16, 180, 22);
  for (const char* item : Items) c->Items().Add(item);
  AddLabel(Parent, Owner, X, Y, Caption, c);
  return c;
}

TRxSpinEdit* AddRealSpin(TWinControl* Parent, TComponent* Owner, int32_t X, int32_t Y,
                         const AnsiString& Caption, double Min, double Max, double Step, int32_t Decimals) {
  auto* s = new TRxSpinEdit(Owner);
  s->SetParent(Parent);
  s->SetBounds(X, Y + 16, 110, 22);
  // The decimals go in before the limits and the step, because the spin rounds to them: a limit of
  // 0.001 needs its three decimals in force first.
  s->SetDecimal(Decimals);
  s->SetMinValue(Min);
  s->SetMaxValue(Max);
  s->SetIncrement(Step);
  AddLabel(Parent, Owner, X, Y, Caption, s);
  return s;
}

// Takes no caption, so the callers add the label themselves, 16 above the spin: the ratio spin at
// 136 has its label at 120.
TSpinEdit* AddSpin(TWinControl* Parent, TComponent* Owner, int32_t X, int32_t Y, int32_t Min, int32_t Max) {
  auto* s = new TSpinEdit(Owner);
  s->SetParent(Parent);
  s->SetBounds(X, Y, 70, 22);
  s->SetMinValue(Min);
  s->SetMaxValue(Max);
  s->SetIncrement(1);
  return s;
}

// The item order has to match TUnit, 0 for inches and 1 for per cents, since ConvertDistance
// compares the item index with the unit directly.
TRadioGroup* AddUnits(TWinControl* Parent, TComponent* Owner, int32_t X, int32_t Y) {
  auto* r = new TRadioGroup(Owner);
  r->SetParent(Parent);
  r->SetBounds(X, Y, 180, 38);
  r->SetColumns(2);
  r->Items()->Add("Inches");
  r->Items()->Add("Per cents");
  return r;
}

TSelectedColorGrid* AddGrid(TWinControl* Parent, TComponent* Owner, int32_t X, int32_t Y,
                            const AnsiString& Caption) {
  auto* g = new TSelectedColorGrid(Owner);
  g->SetParent(Parent);
  g->SetBounds(X, Y + 16, 100, 100);
  // The dialog chooses only foreground colours.
  g->SetBackgroundEnabled(false);
  AddLabel(Parent, Owner, X, Y, Caption, g);
  return g;
}

}  // namespace

TEOptions::TEOptions(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Editor Options");
  SetHint("Structure window options");
  SetBorderStyle(bsSingle);
  SetPosition(poScreenCenter);
  SetClientWidth(404);
  SetClientHeight(384);
  // Has to come before the rest of the constructor, which dereferences CheckRunLabel, MainPage and
  // ButtonApply. The control pointers have no value until this call sets them.
  BuildControls();
  // Nothing is connected yet: the controls load without touching anything.
  FNotificationEnable = false;
  FApplyEnable = false;
  FTLogFont.lfFaceName[0] = 0;
  // Setting the box from code can fire its OnClick. Notifications are off here, so ViewChange then
  // leaves LightView as it is.
  CheckRunLabel->SetChecked(RunningStringStopped());
  UpdateApply();
}

TEOptions::~TEOptions() {
  // The global is cleared only while it still points to this form, so destroying one dialog does
  // not wipe the pointer to another.
  if (EOptions == this) EOptions = nullptr;
}

// Creates a page with its light and the "Refresh" label beside it. Light is a reference to the
// form's own member, which is filled here, so later code can reach the light by name. An empty
// Hint leaves the page without a hint.
TTabSheet* TEOptions::AddPage(const AnsiString& Caption, const AnsiString& Hint, int32_t,
                              TGraphicLight*& Light, void (TEOptions::*OnLight)(TObject*)) {
  auto* page = new TTabSheet(this);
  page->SetPageControl(MainPage);
  page->SetCaption(Caption);
  if (!Hint.empty()) {
    page->SetHint(Hint);
    page->SetShowHint(true);
  }
  Light = new TGraphicLight(this);
  Light->SetParent(page);
  Light->SetBounds(8, 292, 17, 17);
  // OnLight is captured by value because the parameter is gone by the time of a click. The member
  // pointer is then called on this form.
  Light->OnClick = [this, OnLight](TObject* Sender) { (this->*OnLight)(Sender); };
  AddLabel(page, this, 30, 294, "Refresh");
  return page;
}

void TEOptions::BuildControls() {
  MainPage = new TPageControl(this);
  MainPage->SetParent(this);
  MainPage->SetBounds(4, 4, 396, 340);
  MainPage->OnChange = [this](TObject* Sender) { MainPageChange(Sender); };

  TabFont = AddPage("&Font", "Change font attributes", 17, LightFont, &TEOptions::LightFontClick);
  NonModalFontDialog1 = new TNonModalFontDialog(this);
  NonModalFontDialog1->SetParent(TabFont);
  NonModalFontDialog1->SetLeft(4);
  NonModalFontDialog1->SetTop(2);
  NonModalFontDialog1->OnChange = [this](TObject* Sender) { NonModalFontDialog1Change(Sender); };

  TabColors =
      AddPage("&Colors", "Update structure window colors", 18, LightColors, &TEOptions::LightColorsClick);
  ColorForeground = AddGrid(TabColors, this, 12, 6, "&Foreground");
  ColorBackground = AddGrid(TabColors, this, 140, 6, "&Background");
  ColorLabel = AddGrid(TabColors, this, 268, 6, "&Label");
  ColorRE = AddGrid(TabColors, this, 12, 144, "&R or E stereo");
  ColorSZ = AddGrid(TabColors, this, 140, 144, "&S or Z stereo");
  ColorEither = AddGrid(TabColors, this, 268, 144, "&Unknown stereo");
  // The six grids share one handler and one light, so a change in one colour marks the whole page
  // and a refresh reloads all six.
  for (TSelectedColorGrid* g : {ColorForeground, ColorBackground, ColorLabel, ColorRE, ColorSZ, ColorEither})
    g->OnChange = [this](TObject* Sender) { ColorChange(Sender); };

  TabView = AddPage("&View", "", 19, LightView, &TEOptions::LightViewClick);
  // The hydrogen and stereo indexes pass through conversion functions on load and apply, while the
  // double-bond index is cast straight to TOption5Flags. Reordering the items changes what a
  // choice means.
  HydrogenCombo = AddCombo(TabView, this, 8, 8, "Default &hydrogens", {"Show", "Hide", "Hetero"});
  DoubleCombo = AddCombo(TabView, this, 8, 64, "&Double bond spacing", {"Small", "Normal", "Large"});
  StereoCombo = AddCombo(TabView, this, 8, 120, "&Stereoatoms/Stereobonds", {"Color", "Symbol", "None"});
  CheckStereoBond = AddCheck(TabView, this, 204, 24, 180, "Show Stereo &Bonds");
  CheckAtomNumber = AddCheck(TabView, this, 204, 52, 180, "Show Atom &Numbers");
  CheckAutoFit = AddCheck(TabView, this, 204, 80, 180, "Auto &Fit Structure");
  CheckFontScale = AddCheck(TabView, this, 204, 108, 180, "&Auto Scale Font");
  // This box has no caller's variable behind it. It shows RunningStringStopped() and is written
  // back by OK.
  CheckRunLabel = AddCheck(TabView, this, 204, 136, 180, "Stop running string");
  for (TBitmapCombo* c : {HydrogenCombo, DoubleCombo, StereoCombo})
    c->OnChange = [this](TObject* Sender) { ViewChange(Sender); };
  for (TCheckBox* c : {CheckStereoBond, CheckAtomNumber, CheckAutoFit, CheckFontScale, CheckRunLabel})
    c->OnClick = [this](TObject* Sender) { ViewChange(Sender); };

  TabEdit = AddPage("&Edit", "", 20, LightEdit, &TEOptions::LightEditClick);
  CheckAtomShift = AddCheck(TabEdit, this, 8, 10, 376,
                            "&Redraw: Automatically move atoms if atom coordinates are the same");
  CheckFlip = AddCheck(TabEdit, this, 8, 36, 376, "&Flip command: Available at any stage of edition");
  CheckSyntax = AddCheck(TabEdit, this, 8, 62, 376, "&Authomatic check syntax on exit");
  CheckTable = AddCheck(TabEdit, this, 8, 88, 376, "Periodic table: show color");
  // The limits of both integer spins, 2 to 200 here and 3 to 36 for the compass, fit into the
  // uint8_t variables that OK casts them to.
  SpinBondRatio = AddSpin(TabEdit, this, 8, 136, 2, 200);
  AddLabel(TabEdit, this, 8, 120, "&Redraw bond ratio 1:", SpinBondRatio);
  BevelCompass = new TBevel(this);
  BevelCompass->SetParent(TabEdit);
  BevelCompass->SetBounds(4, 170, 380, 2);
  SpinCompass = AddSpin(TabEdit, this, 8, 196, 3, 36);
  LabelCompass = AddLabel(TabEdit, this, 8, 180, "&Compass: Number of points", SpinCompass);
  for (TCheckBox* c : {CheckAtomShift, CheckFlip, CheckSyntax, CheckTable})
    c->OnClick = [this](TObject* Sender) { EditChange(Sender); };
  for (TSpinEdit* s : {SpinBondRatio, SpinCompass})
    s->OnChange = [this](TObject* Sender) { EditChange(Sender); };

  TabMetafile = AddPage("&Metafile", "", 21, LightMetafile, &TEOptions::LightMetafileClick);
  SpinAngle = AddRealSpin(TabMetafile, this, 8, 4, "&Up/Down bond angle (degrees)", 0.1, 30, 0.5, 1);
  SpinEither = AddRealSpin(TabMetafile, this, 8, 48, "&EITHER bond amplitude (inches)", 0.001, 0.2, 0.001, 3);
  SpinWidth = AddRealSpin(TabMetafile, this, 8, 92, "Bond &width (inches)", 0.001, 0.1, 0.001, 3);
  SpinAcyclic = AddRealSpin(TabMetafile, this, 8, 156, "&Acyclic double bond", 0.001, 0.1, 0.001, 3);
  SpinCyclic = AddRealSpin(TabMetafile, this, 8, 200, "&Cyclic double bond", 0.001, 0.1, 0.001, 3);
  SpinTriple = AddRealSpin(TabMetafile, this, 8, 244, "&Triple bond", 0.001, 0.1, 0.001, 3);
  RadioAcyclic = AddUnits(TabMetafile, this, 122, 162);
  RadioCyclic = AddUnits(TabMetafile, this, 122, 206);
  RadioTriple = AddUnits(TabMetafile, this, 122, 250);
  // The unit groups don't go to MetafileChange directly. Their handlers first convert the number
  // in the spin and then report the change themselves.
  RadioAcyclic->OnClick = [this](TObject* Sender) { RadioAcyclicClick(Sender); };
  RadioCyclic->OnClick = [this](TObject* Sender) { RadioCyclicClick(Sender); };
  RadioTriple->OnClick = [this](TObject* Sender) { RadioTripleClick(Sender); };
  for (TRxSpinEdit* s : {SpinAngle, SpinEither, SpinWidth, SpinAcyclic, SpinCyclic, SpinTriple})
    s->OnChange = [this](TObject* Sender) { MetafileChange(Sender); };
  // The three radio handlers address these entries by index, so the order acyclic, cyclic, triple
  // must stay. Note the pairing of fields: acyclic uses FCenterRatio1, cyclic FCenterRatio and
  // triple FCenterRatio2. The starting unit is replaced when a molecule is loaded.
  FDistances = {TDistance{SpinAcyclic, RadioAcyclic, &TEditedMolecule::FCenterRatio1, uInches},
                TDistance{SpinCyclic, RadioCyclic, &TEditedMolecule::FCenterRatio, uInches},
                TDistance{SpinTriple, RadioTriple, &TEditedMolecule::FCenterRatio2, uInches}};
  ScrollBox1 = new TScrollBox(this);
  ScrollBox1->SetParent(TabMetafile);
  ScrollBox1->SetBounds(234, 4, 150, 150);
  PaintBox1 = new TPaintBox(this);
  PaintBox1->SetParent(ScrollBox1);
  PaintBox1->SetBounds(0, 0, 128, 128);
  PaintBox1->OnPaint = [this](TObject* Sender) { PaintBox1Paint(Sender); };

  TabSearch = AddPage("&Search", "", 0, LightSearch, &TEOptions::LightSearchClick);
  ComboCharge = AddCombo(TabSearch, this, 8, 8, "&Charge sensitivity", {"ch_Yes", "ch_No"});
  ComboIsotope = AddCombo(TabSearch, this, 8, 64, "&Isotope sensitivity", {"is_Yes", "is_No"});
  ComboStereo = AddCombo(TabSearch, this, 8, 120, "&Stereo sensitivity", {"Exact", "Ignore", "Replace"});
  ComboSemipolar = AddCombo(TabSearch, this, 8, 176, "Semi&polar bond", {"Unique", "AsDouble"});
  for (TBitmapCombo* c : {ComboCharge, ComboIsotope, ComboStereo, ComboSemipolar})
    c->OnChange = [this](TObject* Sender) { SearchChange(Sender); };

  // Makes one button of the bottom row. The buttons are 90 wide with a gap of 8, which gives the
  // left edges 8, 106, 204 and 302. mrNone keeps the dialog open after the click, as Apply and
  // Help need.
  auto button = [this](int32_t X, const AnsiString& Caption, TModalResult Result,
                       void (TEOptions::*OnClick)(TObject*)) {
    auto* b = new TButton(this);
    b->SetParent(this);
    b->SetBounds(X, 352, 90, 25);
    b->SetCaption(Caption);
    b->SetModalResult(Result);
    b->OnClick = [this, OnClick](TObject* Sender) { (this->*OnClick)(Sender); };
    return b;
  };
  ButtonOK = button(8, "OK", mrOk, &TEOptions::ButtonOKClick);
  ButtonOK->SetDefault(true);
  ButtonCancel = button(106, "Cancel", mrCancel, &TEOptions::ButtonCancelClick);
  ButtonCancel->SetCancel(true);
  ButtonApply = button(204, "&Apply", mrNone, &TEOptions::ButtonApplyClick);
  ButtonHelp = button(302, "Help", mrNone, &TEOptions::ButtonHelpClick);
  // Comes last because a page change can run UpdateApply, which needs ButtonApply.
  MainPage->SetActivePageIndex(0);
}

void TEOptions::DoShow() {
  // Visibility is settled before the base class goes on with showing the form.
  FormShow(this);
  TForm::DoShow();
}

void TEOptions::FormShow(TObject*) {
  // The setup runs on the first show only. Hiding and showing the form again keeps the light
  // colours, and an option connected after the first show doesn't make its hidden control appear.
  if (!FFirstRun) return;
  FFirstRun = false;
  for (TGraphicLight* l : {LightFont, LightColors, LightView, LightEdit, LightMetafile, LightSearch})
    l->SetActiveLight(alGray);
  CheckFlip->SetVisible(FPIOPT9 != nullptr);
  CheckSyntax->SetVisible(FPSyntax != nullptr);
  CheckTable->SetVisible(FPTable != nullptr);
  // The line, label and spin of the compass form one block and appear together or not at all.
  for (TControl* c : std::initializer_list<TControl*>{BevelCompass, LabelCompass, SpinCompass})
    c->SetVisible(FPIOPT15 != nullptr);
  // One connected search option is enough to show the page. The combos on it are not hidden one by
  // one.
  TabSearch->SetTabVisible(FPIOPT10 || FPIOPT11 || FPIOPT12 || FPIOPT13);
  TabFont->SetTabVisible(FMolecule != nullptr);
  // The null test has to come first, as FAtom is read through the molecule. Without atoms there is
  // nothing to draw in the preview, so the page stays hidden.
  TabMetafile->SetTabVisible(FMolecule != nullptr && FMolecule->FAtom->NAtoms() > 0);
  // Hiding tabs can change which page is active, so the state of Apply is worked out again at the
  // end.
  UpdateApply();
}

void TEOptions::MainPageChange(TObject*) {
  UpdateApply();
}

void TEOptions::SetApplyEnable(bool Value) {
  FApplyEnable = Value;
  UpdateApply();
}

void TEOptions::UpdateApply() {
  const TTabSheet* page = MainPage->ActivePage();
  // These are the pages whose values ApplyDisplay writes. With FApplyEnable true, moving from View
  // to Edit disables the button and moving back enables it again. The button is not tied to the
  // lights.
  ButtonApply->SetEnabled(FApplyEnable && (page == TabFont || page == TabColors || page == TabView));
}

void TEOptions::ButtonHelpClick(TObject*) {
  WinHelp(FHelpFile, HELP_CONTEXT, DialogHelpContext);
}

// Notifications are first turned on when SetMolecule gets a molecule, so changes before that leave
// the lights gray. Quietly turns them off again around each reload.
void TEOptions::MarkChanged(TGraphicLight* Light) {
  if (FNotificationEnable) Light->SetActiveLight(alRed);
}

// Returns true only for a red light, which tells the caller to reload the page. A second click
// finds the light yellow and does nothing until another change makes it red.
bool TEOptions::Restore(TGraphicLight* Light) {
  if (Light->ActiveLight() != alRed) return false;
  Light->SetActiveLight(alYellow);
  return true;
}

void TEOptions::NonModalFontDialog1Change(TObject*) {
  if (!FNotificationEnable) return;
  // The preview is redrawn at once because the font sets the size of the labels in it.
  // BuildPreview also hands the new font to the molecule, before Apply or OK.
  BuildPreview();
  MarkChanged(LightFont);
}

// Marks the page and nothing more: the chosen colours reach the caller's array through
// ApplyDisplay.
void TEOptions::ColorChange(TObject*) {
  MarkChanged(LightColors);
}

void TEOptions::ViewChange(TObject*) {
  MarkChanged(LightView);
}

void TEOptions::EditChange(TObject*) {
  MarkChanged(LightEdit);
}

void TEOptions::SearchChange(TObject*) {
  MarkChanged(LightSearch);
}

void TEOptions::PaintBox1Paint(TObject*) {
  // There is no picture without a molecule or atoms, or after a drawing that failed. The box then
  // stays empty.
  if (!FMetafile) return;
  // The width serves for both sides, which keeps the square picture undistorted.
  const int32_t side = PaintBox1->ClientWidth();
  PaintBox1->Canvas()->StretchDraw(Rect(0, 0, side, side), FMetafile.get());
}
