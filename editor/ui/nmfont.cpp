/*
 * A font chooser built as a panel, whose controls hold the current choice. LogFont reads the
 * controls into a LOGFONTW and SetLogFont sets them from one; Font and SetFont do the same for the
 * TFont kept in FFont. A new face rebuilds the styles and scripts in FInfoFont, then refreshes the
 * sample and raises OnChange. Before the panel first gets a parent, SetFont merely stores the
 * font, and CreateWnd then carries it into the controls. The visible lists are separate controls
 * that must be brought in line with their combo boxes through FollowLists.
 */
#include "editor/ui/nmfont.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gui/application.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/sysutils.h"

namespace {

// Kept in ascending order: SelectNearestSize takes the first of two equally near sizes, which is
// therefore the smaller one.
constexpr int32_t OfferedSizes[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// LogFont and SetLogFont compare with these very texts, so a name changed here must be changed
// there too.
const char* const StandardStyles[] = {"Regular", "Bold", "Italic", "Bold Italic"};

// Links a script name of the list to the character set number stored in a LOGFONTW, in both
// directions.
struct TScriptCharset {
  const char* Name;
  uint8_t CharSet;
  // The four sample letters 0xC1 0xE1 0xD4 0xF4 read in the character set's code page.
  char16_t Letters[4];
};
const TScriptCharset Scripts[] = {
    {"Greek", 161, {0x0391, 0x03B1, 0x03A4, 0x03C4}},             // code page 1253
    {"Turkish", 162, {0x00C1, 0x00E1, 0x00D4, 0x00F4}},           // 1254
    {"Baltic", 186, {0x012E, 0x012F, 0x014C, 0x014D}},            // 1257
    {"Central European", 238, {0x00C1, 0x00E1, 0x00D4, 0x00F4}},  // 1250
    {"Cyrillic", 204, {0x0411, 0x0431, 0x0424, 0x0444}},          // 1251
    {"Mac", 77, {}},
};

// Null for a script that is not in the table; LogFont then keeps the character set it got from the
// font combo.
const TScriptCharset* ScriptByName(const AnsiString& name) {
  for (const auto& s : Scripts)
    if (name == s.Name) return &s;
  return nullptr;
}

const TScriptCharset* ScriptByCharset(uint8_t charset) {
  for (const auto& s : Scripts)
    if (s.CharSet == charset) return &s;
  return nullptr;
}

bool IsStandardStyle(const AnsiString& name) {
  return std::any_of(std::begin(StandardStyles), std::end(StandardStyles),
                     [&](const char* s) { return name == s; });
}

// Parent and owner are separate because the colour label sits inside GroupEffects while the dialog
// owns it.
TLabel* MakeLabel(TWinControl* parent, TComponent* owner, int32_t x, int32_t y, int32_t tag,
                  const char* text) {
  auto* l = new TLabel(owner);
  l->SetParent(parent);
  l->SetLeft(x);
  l->SetTop(y);
  l->SetTag(tag);
  l->SetCaption(text);
  return l;
}

void Hinted(TControl* c, const char* hint) {
  c->SetHint(hint);
  c->SetShowHint(true);
}

}  // namespace

void TFontSamplePanel::SetSampleText(const std::u16string& Value) {
  FSampleText = Value;
  Invalidate();
}

// The caption is emptied first so that the panel paints its frame and background without text of
// its own. The sample goes on top with a clear brush, which keeps the background visible between
// the letters. DT_VCENTER works only together with DT_SINGLELINE.
void TFontSamplePanel::Paint() {
  SetCaption("");
  TPanel::Paint();
  TCanvas* c = Canvas();
  c->SetFont(Font());
  c->Brush()->SetStyle(bsClear);
  TRect r = ClientRect();
  DrawTextW(c->Handle(), FSampleText, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

TSimpleComboList::TSimpleComboList(TComponent* AOwner, TComboBox* Combo) : TListBox(AOwner), FCombo(Combo) {
  // Sharing the combo's parent lets the list use the combo's coordinates as they are.
  SetParent(Combo->Parent());
  // The combo keeps the edit line of its rectangle; the list takes the rest but for the last
  // partly shown item, as the system's whole-item list does, so it ends above the groups below.
  SetBounds(Combo->Left(), Combo->Top() + 21, Combo->Width(), std::max(0, Combo->Height() - 21 - 15));
  // The combo is shrunk after the list has taken its measures from it. In the other order the
  // height would already be 21 and the list would get 0.
  Combo->SetBounds(Combo->Left(), Combo->Top(), Combo->Width(), 21);
  SetHint(Combo->Hint());
  SetShowHint(true);
  OnClick = [this](TObject*) {
    // A click on the row that the combo already holds changes nothing. Otherwise the index is set
    // before Select(), so that whatever Select() sets off reads the new row.
    if (ItemIndex() < 0 || ItemIndex() == FCombo->ItemIndex()) return;
    FCombo->SetItemIndex(ItemIndex());
    FCombo->Select();
  };
}

// Copies from the combo to the list, never back. The items are compared first and rebuilt only
// when they differ, so an unchanged list is not emptied on each refresh; the row is set after a
// rebuild because clearing loses it.
void TSimpleComboList::Follow() {
  bool same = Items().Count() == FCombo->Items().Count();
  for (int32_t i = 0; same && i < Items().Count(); i++)
    same = Items().Strings(i) == FCombo->Items().Strings(i);
  if (!same) {
    Items().Clear();
    for (int32_t i = 0; i < FCombo->Items().Count(); i++) Items().Add(FCombo->Items().Strings(i));
  }
  if (ItemIndex() != FCombo->ItemIndex()) SetItemIndex(FCombo->ItemIndex());
  SetVisible(FCombo->Visible());
}

TNonModalFontDialog::TNonModalFontDialog(TComponent* AOwner)
    : TPanel(AOwner), FFont(std::make_unique<TFont>()) {
  SetBounds(0, 0, 361, 257);
  SetShowHint(true);
  LabelFontList = MakeLabel(this, this, 8, 8, 1088, "&Font");
  FontList = new TFontComboBox(this);
  FontList->SetParent(this);
  FontList->SetBounds(8, 32, 175, 131);
  FontList->SetDropDownCount(6);
  FontList->SetTag(1136);
  Hinted(FontList, "Change font");
  LabelFontList->SetFocusControl(FontList);
  LabelFontStyle = MakeLabel(this, this, 190, 8, 1089, "Font st&yle:");
  FontStyle = new TComboScaled(this);
  FontStyle->SetParent(this);
  FontStyle->SetStyle(csSimple);
  FontStyle->SetBounds(190, 32, 89, 131);
  FontStyle->SetTag(1137);
  Hinted(FontStyle, "Font style selection");
  LabelFontStyle->SetFocusControl(FontStyle);
  LabelFontSize = MakeLabel(this, this, 286, 8, 1090, "&Size:");
  FontSize = new TComboScaled(this);
  FontSize->SetParent(this);
  FontSize->SetStyle(csSimple);
  FontSize->SetDropDownCount(4);
  FontSize->SetBounds(286, 32, 47, 131);
  FontSize->SetTag(1138);
  Hinted(FontSize, "Font size selection");
  LabelFontSize->SetFocusControl(FontSize);
  GroupEffects = new TGroupBox(this);
  GroupEffects->SetParent(this);
  GroupEffects->SetBounds(8, 152, 138, 121);
  GroupEffects->SetTag(1072);
  GroupEffects->SetCaption("Effects");
  CheckStrikeout = new TCheckBox(this);
  CheckStrikeout->SetParent(GroupEffects);
  CheckStrikeout->SetBounds(8, 16, 114, 17);
  CheckStrikeout->SetTag(1040);
  CheckStrikeout->SetCaption("Stri&keout");
  Hinted(CheckStrikeout, "Put/Remove strikeout");
  CheckUnderline = new TCheckBox(this);
  CheckUnderline->SetParent(GroupEffects);
  CheckUnderline->SetBounds(8, 40, 114, 17);
  CheckUnderline->SetTag(1041);
  CheckUnderline->SetCaption("&Underline");
  Hinted(CheckUnderline, "Put/Remove underline");
  LabelColor = MakeLabel(GroupEffects, this, 8, 64, 1091, "&Color:");
  SelectColor = new TColorComboBox(this);
  SelectColor->SetParent(GroupEffects);
  SelectColor->SetBounds(8, 88, 114, 22);
  SelectColor->SetDropDownCount(2);
  SelectColor->SetTag(1139);
  Hinted(SelectColor, "Text Color selection");
  LabelColor->SetFocusControl(SelectColor);
  GroupSample = new TGroupBox(this);
  GroupSample->SetParent(this);
  GroupSample->SetBounds(153, 152, 185, 73);
  GroupSample->SetTag(1073);
  GroupSample->SetCaption("Sample");
  LabelSample = new TFontSamplePanel(this);
  LabelSample->SetParent(GroupSample);
  LabelSample->SetName("S1092");
  LabelSample->SetBounds(8, 16, 169, 49);
  LabelSample->SetTag(1092);
  LabelSample->SetBevelOuter(bvLowered);
  LabelSample->SetBevelWidth(2);
  Hinted(LabelSample, "Selected font is shown here");
  LabelScript = MakeLabel(this, this, 153, 232, 1094, "Sc&ript:");
  FontScript = new TComboScaled(this);
  FontScript->SetParent(this);
  FontScript->SetStyle(csDropDownList);
  FontScript->SetBounds(153, 248, 145, 22);
  FontScript->SetDropDownCount(3);
  FontScript->SetTag(1140);
  LabelScript->SetFocusControl(FontScript);

  // Made after the combos have their parent and bounds, since the constructor reads both. A combo
  // of height 131 at top 32 would reach 163, past the groups at 152; its list goes from 53 to 148
  // instead.
  FontListItems = new TSimpleComboList(this, FontList);
  FontStyleItems = new TSimpleComboList(this, FontStyle);
  FontSizeItems = new TSimpleComboList(this, FontSize);

  // A new face or style has to refill the lists that depend on it; the other controls go straight
  // to Changed.
  FontList->OnChange = [this](TObject*) { FaceChange(); };
  FontStyle->OnChange = [this](TObject*) { StyleChange(); };
  FontSize->OnChange = [this](TObject*) { Changed(); };
  SelectColor->OnChange = [this](TObject*) { Changed(); };
  FontScript->OnChange = [this](TObject*) { Changed(); };
  CheckStrikeout->OnClick = [this](TObject*) { Changed(); };
  CheckUnderline->OnClick = [this](TObject*) { Changed(); };
}

TNonModalFontDialog::~TNonModalFontDialog() = default;

void TNonModalFontDialog::SetParent(TWinControl* AParent) {
  TPanel::SetParent(AParent);
  // The first parent that is not null starts the dialog. FIsRunState is set from then on, so a
  // later change of parent keeps the user's choice.
  if (AParent != nullptr && !FIsRunState) CreateWnd();
}

void TNonModalFontDialog::CreateWnd() {
  // Set before anything else, because SetFont and LogFont leave the controls aside while it is
  // false.
  FIsRunState = true;
  FillSizeList();
  FontList->SetFontName(FFont->Name());
  // The colour list names its colours as the program writes them ("clBlack").
  if (SelectColor->Items().Count() > 0) SelectColor->SetColor(clBlack);
  GroupEffects->SetVisible(EditorOptions().Contains(fdEffects));
  // Passing FFont itself skips the assignment in SetFont and just carries the stored font into the
  // controls. The size list is filled by now, so a nearest size can be found.
  SetFont(FFont.get());
  FitToControls();
}

void TNonModalFontDialog::Resize() {
  TPanel::Resize();
  FitToControls();
}

void TNonModalFontDialog::FitToControls() {
  // SetBounds below can lead back here through Resize; FFitting ends that second call.
  if (FFitting || ControlCount() == 0) return;
  // The panel keeps the size of its controls with a margin of 8.
  int32_t right = 0, bottom = 0;
  // Direct children are measured, hidden ones included, but not the controls inside the groups,
  // whose positions are relative to their group. By the bounds set in the constructor the edges
  // are 338 and 273, which gives a panel of 346 by 281.
  for (int32_t i = 0; i < ControlCount(); i++) {
    const TControl* c = Controls(i);
    right = std::max(right, c->Left() + c->Width());
    bottom = std::max(bottom, c->Top() + c->Height());
  }
  FFitting = true;
  SetBounds(Left(), Top(), right + 8, bottom + 8);
  FFitting = false;
}

// The font combo is the place where the options are kept; the dialog has no copy.
TFontDialogOptions TNonModalFontDialog::EditorOptions() const {
  return FontList->FontOptions();
}

void TNonModalFontDialog::SetEditorOptions(TFontDialogOptions Value) {
  GroupEffects->SetVisible(Value.Contains(fdEffects));
  FontList->SetVisible(!Value.Contains(fdNoFaceSel));
  LabelFontList->SetVisible(!Value.Contains(fdNoFaceSel));
  FontSize->SetVisible(!Value.Contains(fdNoSizeSel));
  LabelFontSize->SetVisible(!Value.Contains(fdNoSizeSel));
  FontStyle->SetVisible(!Value.Contains(fdNoStyleSel));
  LabelFontStyle->SetVisible(!Value.Contains(fdNoStyleSel));
  // Must come before FillSizeList, which reads the options back from the font combo to decide on
  // the size limits.
  FontList->SetFontOptions(Value);
  if (FIsRunState) FillSizeList();
  // The visible lists take their visibility from the combos changed above.
  FollowLists();
}

void TNonModalFontDialog::SetMaxFontSize(int32_t Value) {
  // Before the dialog runs the limit is just stored, and CreateWnd fills the list with it later.
  FMaxFontSize = Value;
  if (FIsRunState) FillSizeList();
}

void TNonModalFontDialog::SetMinFontSize(int32_t Value) {
  FMinFontSize = Value;
  if (FIsRunState) FillSizeList();
}

// The size in points, or 10 when no row is chosen or the row's text is not a whole number to its
// end.
int32_t TNonModalFontDialog::SelectedSize() const {
  const int32_t i = FontSize->ItemIndex();
  if (i < 0) return 10;
  char* end = nullptr;
  const AnsiString text = const_cast<TComboScaled*>(FontSize)->Items().Strings(i);
  const long v = std::strtol(text.c_str(), &end, 10);
  return end != text.c_str() && *end == '\0' ? static_cast<int32_t>(v) : 10;
}

// From the full list, 13 selects 12, because 14 is equally far and comes later, and 100 selects
// 72. An empty list leaves no selection.
void TNonModalFontDialog::SelectNearestSize(int32_t Size) {
  int32_t best = -1, bestDistance = 0;
  for (int32_t i = 0; i < FontSize->Items().Count(); i++) {
    const int32_t d = std::abs(std::atoi(FontSize->Items().Strings(i).c_str()) - Size);
    if (best < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  FontSize->SetItemIndex(best);
}

void TNonModalFontDialog::FillSizeList() {
  // Read before the list is emptied, so that the choice can be restored as closely as the new
  // limits allow: with limits of 8 and 12, a former 14 becomes 12.
  const int32_t remembered = SelectedSize();
  int32_t lo = 0, hi = 10000;
  // The limits count only with fdLimitSize set, the minimum below the maximum and the maximum not
  // under 6, the smallest size offered. Otherwise the full list is used.
  if (EditorOptions().Contains(fdLimitSize) && FMinFontSize < FMaxFontSize && FMaxFontSize >= 6) {
    lo = FMinFontSize;
    hi = FMaxFontSize;
  }
  FontSize->Items().Clear();
  for (const int32_t size : OfferedSizes)
    if (size >= lo && size <= hi) FontSize->Items().Add(IntToStr(size));
  SelectNearestSize(remembered);
}

std::vector<TFontStyleScript> TNonModalFontDialog::EnumerateFace(const AnsiString& Face) {
  return FontStylesAndScripts(Face);
}

// Gathers the pairs of style and script into one entry per style name, then refills the style
// list, the script list and the sample in that order, as each depends on the one before.
void TNonModalFontDialog::FaceChange() {
  const AnsiString face = FontList->FontName();
  TInfoArray info;
  for (const TFontStyleScript& pair : EnumerateFace(face)) {
    auto style =
        std::find_if(info.begin(), info.end(), [&](const TInfoStyle& s) { return s.Name == pair.Style; });
    if (style == info.end()) {
      // The loop goes on instead of ending, because a later pair can still add a script to a style
      // already listed.
      if (static_cast<int32_t>(info.size()) >= MaxStyles) continue;
      info.push_back({pair.Style.substr(0, 32), {}});
      // push_back may move the elements and make the old iterator invalid, so it is taken anew.
      style = info.end() - 1;
    }
    if (static_cast<int32_t>(style->Scripts.size()) < MaxScripts)
      style->Scripts.push_back(pair.Script.substr(0, 32));
  }
  // LogFont knows only the standard style names. When the first style of the face is none of them,
  // the standard four are offered instead, all with the scripts of that first style.
  if (!info.empty() && !IsStandardStyle(info[0].Name)) {
    const std::vector<AnsiString> scripts = info[0].Scripts;
    info.clear();
    for (const char* name : StandardStyles) {
      const AnsiString n = name;
      // The face "System", in any letter case, is left with Regular and Italic.
      if (SameText(face, "System") && n != "Bold" && n != "Bold Italic") continue;
      info.push_back({n, scripts});
    }
  }
  FInfoFont = info;
  // The script is remembered by its text, since the same index can mean another script in the new
  // list.
  const AnsiString keep =
      FontScript->ItemIndex() >= 0 ? FontScript->Items().Strings(FontScript->ItemIndex()) : "";
  FontStyle->Items().Clear();
  for (const TInfoStyle& s : FInfoFont) FontStyle->Items().Add(s.Name);
  FontStyle->SetItemIndex(FInfoFont.empty() ? -1 : 0);
  FillScripts(keep);
  Changed();
}

// Shows the scripts of the chosen style. Keep stays selected if the style offers it; otherwise the
// first script is taken, or none when the list is empty.
void TNonModalFontDialog::FillScripts(const AnsiString& Keep) {
  FontScript->Items().Clear();
  const int32_t style = FontStyle->ItemIndex();
  if (style >= 0 && style < static_cast<int32_t>(FInfoFont.size()))
    for (const AnsiString& script : FInfoFont[static_cast<size_t>(style)].Scripts)
      FontScript->Items().Add(script);
  const int32_t kept = FontScript->Items().IndexOf(Keep);
  FontScript->SetItemIndex(kept >= 0 ? kept : (FontScript->Items().Count() > 0 ? 0 : -1));
}

// The face is the same, so FInfoFont stays and only the scripts are chosen again.
void TNonModalFontDialog::StyleChange() {
  const AnsiString keep =
      FontScript->ItemIndex() >= 0 ? FontScript->Items().Strings(FontScript->ItemIndex()) : "";
  FillScripts(keep);
  Changed();
}

void TNonModalFontDialog::Changed() {
  // The sample and lists are up to date before the handler of OnChange runs.
  UpdateSample();
  if (OnChange) OnChange(this);
}

// Starts from the font combo's own LOGFONTW, which supplies the face, and overwrites the rest from
// the controls once the dialog runs.
LOGFONTW TNonModalFontDialog::LogFont() {
  LOGFONTW lf = FontList->LogFont();
  if (FIsRunState) {
    const AnsiString style =
        FontStyle->ItemIndex() >= 0 ? FontStyle->Items().Strings(FontStyle->ItemIndex()) : "";
    // A style outside the four names gives weight 0, which leaves the weight to the system.
    lf.lfWeight = style == "Regular" || style == "Italic"
                      ? FW_NORMAL
                      : (style == "Bold" || style == "Bold Italic" ? FW_BOLD : 0);
    lf.lfItalic = style == "Italic" || style == "Bold Italic" ? 1 : 0;
    // The minus sign asks for the height of the characters rather than of the line cell. At 96
    // pixels per inch, 12 points give -16.
    lf.lfHeight = -static_cast<int32_t>(std::lround(Screen->PixelsPerInch() * SelectedSize() / 72.0));
    lf.lfUnderline = CheckUnderline->Checked() ? 1 : 0;
    lf.lfStrikeOut = CheckStrikeout->Checked() ? 1 : 0;
    if (FontScript->ItemIndex() >= 0)
      if (const TScriptCharset* s = ScriptByName(FontScript->Items().Strings(FontScript->ItemIndex())))
        lf.lfCharSet = s->CharSet;
  }
  // Width 0 lets the system choose the width that suits the height.
  lf.lfWidth = 0;
  return lf;
}

void TNonModalFontDialog::SetLogFont(const LOGFONTW& Value) {
  FontList->SetFontName(WideToAnsi(FaceNameOf(Value)));
  // Fills the style and script lists for the new face, so it has to come before the rows are
  // looked up in them below.
  FaceChange();
  // Weights above 400 count as bold, so 600 selects "Bold".
  const bool bold = Value.lfWeight > FW_NORMAL, italic = Value.lfItalic != 0;
  const char* style = bold ? (italic ? "Bold Italic" : "Bold") : (italic ? "Italic" : "Regular");
  const int32_t styleIndex = FontStyle->Items().IndexOf(style);
  FontStyle->SetItemIndex(styleIndex >= 0 ? styleIndex : (FontStyle->Items().Count() > 0 ? 0 : -1));
  // The reverse of the height in LogFont: -16 at 96 pixels per inch gives 12 points. The sign is
  // ignored, and a height of 0, meaning the default, becomes 10.
  int32_t size = static_cast<int32_t>(std::lround(std::abs(Value.lfHeight) * 72.0 / Screen->PixelsPerInch()));
  SelectNearestSize(size == 0 ? 10 : size);
  CheckUnderline->SetChecked(Value.lfUnderline != 0);
  CheckStrikeout->SetChecked(Value.lfStrikeOut != 0);
  // A character set outside the table leaves the script that FaceChange selected.
  if (const TScriptCharset* s = ScriptByCharset(Value.lfCharSet)) {
    const int32_t script = FontScript->Items().IndexOf(s->Name);
    FontScript->SetItemIndex(script >= 0 ? script : (FontScript->Items().Count() > 0 ? 0 : -1));
  }
  UpdateSample();
}

// Brings FFont up to date from the controls on each call while the dialog runs. The pointer stays
// owned by the dialog, and a later call changes the same object.
TFont* TNonModalFontDialog::Font() {
  if (FIsRunState) {
    const LOGFONTW lf = LogFont();
    FFont->SetName(WideToAnsi(FaceNameOf(lf)));
    FFont->SetHeight(lf.lfHeight);
    TFontStyles style;
    if (lf.lfWeight > FW_NORMAL) style.Include(fsBold);
    if (lf.lfItalic != 0) style.Include(fsItalic);
    if (lf.lfUnderline != 0) style.Include(fsUnderline);
    if (lf.lfStrikeOut != 0) style.Include(fsStrikeOut);
    FFont->SetStyle(style);
  }
  return FFont.get();
}

void TNonModalFontDialog::SetFont(const TFont* Value) {
  if (Value != FFont.get()) FFont->Assign(*Value);
  // Without a running dialog the font is kept in FFont until CreateWnd passes it on.
  if (!FIsRunState) return;
  // The character set stays 0, which the script table does not list, so SetLogFont does not touch
  // the script.
  LOGFONTW lf{};
  SetFaceName(lf, AnsiToWide(FFont->Name()));
  lf.lfHeight = FFont->Height();
  const TFontStyles style = FFont->Style();
  lf.lfWeight = style.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = style.Contains(fsItalic) ? 1 : 0;
  lf.lfUnderline = style.Contains(fsUnderline) ? 1 : 0;
  lf.lfStrikeOut = style.Contains(fsStrikeOut) ? 1 : 0;
  SetLogFont(lf);
}

// This is the text colour chosen in the box, not the background colour of the panel.
TColor TNonModalFontDialog::Color() const {
  return SelectColor->GetColor();
}

void TNonModalFontDialog::SetColor(TColor Value) {
  SelectColor->SetColor(Value);
}

void TNonModalFontDialog::UpdateSample() {
  const LOGFONTW lf = LogFont();
  TFont sample;
  sample.SetLogFont(lf);
  // Black stands in while no colour is selected.
  sample.SetColor(SelectColor->ItemIndex() >= 0 ? SelectColor->GetColor() : clBlack);
  LabelSample->SetFont(&sample);
  std::u16string text = u"AaBbYyZz";
  // A listed character set shows four of its own letters after "AaBb", for 161 the Greek ones.
  // Number 77 has no letters in the table and would add four null characters, so it keeps the
  // plain text.
  if (const TScriptCharset* s = ScriptByCharset(lf.lfCharSet); s != nullptr && s->CharSet != 77)
    text = std::u16string(u"AaBb") + std::u16string(s->Letters, 4);
  LabelSample->SetSampleText(text);
  // FaceChange, StyleChange and SetLogFont all end up here after moving the combos, which makes
  // this the place to bring the visible lists in line.
  FollowLists();
}

void TNonModalFontDialog::FollowLists() {
  for (TSimpleComboList* list : {FontListItems, FontStyleItems, FontSizeItems}) list->Follow();
}
