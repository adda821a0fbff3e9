/*
 * Drives a dialog in which one of several radio buttons is chosen. AddChoice records each caption
 * and explanatory text as a template; SetDBNames fills them with the dataset names and judges the
 * choice already checked. Clicks go through ChoiceClick, which shows the text and lets ApplyRules
 * refuse the choice. Filling leaves the stored templates as they are, so SetDBNames can be called
 * again with other names.
 */
#include "analysis/ui/datasetchoice.h"

#include "analysis/ui/comparedocument.h"
#include "core/int32list.h"
#include "engine/dbmanager.h"
#include "platform/graphics/color.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"

// Inserted names are not scanned again: "# from $" with Target "A$" and Source "B" gives "A$ from
// B".
AnsiString FillDatasetNames(const AnsiString& Template, const AnsiString& Target, const AnsiString& Source,
                            const AnsiString* Count) {
  AnsiString text;
  for (char c : Template) {
    if (c == '#')
      text += Target;
    else if (c == '$')
      text += Source;
    else if (c == '@' && Count)
      text += *Count;
    else
      text += c;
  }
  return text;
}

TFormDatasetChoice::TFormDatasetChoice(TComponent* AOwner) : TForm(AOwner) {
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(520);
  LabelTerms = new TLabel(this);
  LabelTerms->SetName("LabelTerms");
  LabelTerms->SetParent(this);
  LabelTerms->SetAutoSize(false);
  LabelTerms->SetWordWrap(true);
  BitOK = new TBitBtn(this);
  BitOK->SetName("BitOK");
  BitOK->SetParent(this);
  BitOK->SetKind(bkOK);
  BitCancel = new TBitBtn(this);
  BitCancel->SetName("BitCancel");
  BitCancel->SetParent(this);
  BitCancel->SetKind(bkCancel);
}

// Tag is the key into FS, so it must be unique: a second choice with the same tag would replace
// the first one's text, and ChoiceButton would find only the first button. The buttons' tops run
// 8, 30, 52 and so on.
TRadioButton* TFormDatasetChoice::AddChoice(const AnsiString& Name, int32_t Tag, const AnsiString& Caption,
                                            const AnsiString& Text) {
  auto* button = new TRadioButton(this);
  button->SetName(Name);
  button->SetParent(this);
  button->SetTag(Tag);
  button->SetBounds(12, FNextTop, 496, 19);
  button->SetCaption(Caption);
  button->OnClick = [this](TObject* s) { ChoiceClick(s); };
  FNextTop += 22;
  FButtons.push_back(button);
  FCaptions[button] = Caption;
  FS[Tag] = Text;
  return button;
}

// With Top 100 the text spans 100 to 144, the buttons 152 to 179, and the client height becomes
// 188.
void TFormDatasetChoice::PlaceTermsAndButtons(int32_t Top) {
  LabelTerms->SetBounds(12, Top, 496, 44);
  BitOK->SetBounds(168, Top + 52, 85, 27);
  BitCancel->SetBounds(268, Top + 52, 85, 27);
  SetClientHeight(Top + 88);
}

TRadioButton* TFormDatasetChoice::ChoiceButton(int32_t Tag) const {
  for (TRadioButton* button : FButtons)
    if (button->Tag() == Tag) return button;
  return nullptr;
}

void TFormDatasetChoice::SetDBNames(const AnsiString& DBSource, const AnsiString& DBTarget, int32_t N1,
                                    int32_t N2, bool IsIdentical) {
  FN1 = N1;
  FN2 = N2;
  FIsIdentical = IsIdentical;
  // This must come before the fill, since it may still change FS and FFillCount, and after the
  // fields above, which it may read.
  PrepareTexts();
  const AnsiString count = IntToStr(N1);
  const AnsiString* fill = FFillCount ? &count : nullptr;
  // Captions are filled without the count, so an "@" in a caption stays as it is.
  for (const auto& [control, caption] : FCaptions)
    control->SetCaption(FillDatasetNames(caption, DBTarget, DBSource));
  FFilledTexts.clear();
  for (const auto& [tag, text] : FS) FFilledTexts[tag] = FillDatasetNames(text, DBTarget, DBSource, fill);
  ShowTerms(1);
  // The checked choice is judged by the new names and counts.
  if (TRadioButton* checked = ChoiceButton(GetSelection())) ChoiceClick(checked);
}

void TFormDatasetChoice::SetDocuments(const TCompareDocument& Source, const TCompareDocument& Target) {
  // One shared window counts as identical even without managers; otherwise both managers must
  // exist before their base names are compared.
  const bool identical = Source.Window() == Target.Window() ||
                         (Source.Manager() && Target.Manager() &&
                          SameFileName(Source.Manager()->BaseName(), Target.Manager()->BaseName()));
  SetDBNames(Source.DatabaseName(), Target.DatabaseName(), Source.RecordList().Count(),
             Target.RecordList().Count(), identical);
}

int32_t TFormDatasetChoice::GetSelection() const {
  for (TRadioButton* button : FButtons)
    if (button->Checked()) return static_cast<int32_t>(button->Tag());
  return 0;
}

void TFormDatasetChoice::ShowTerms(int32_t Tag) {
  const auto text = FFilledTexts.find(Tag);
  LabelTerms->SetCaption(text != FFilledTexts.end() ? text->second : FS[Tag]);
  LabelTerms->Font()->SetColor(clBlue);
  BitOK->SetEnabled(true);
}

void TFormDatasetChoice::ChoiceClick(TObject* Sender) {
  auto* button = dynamic_cast<TRadioButton*>(Sender);
  // A button that is not checked is ignored, so only the current choice can set the text and the
  // state of OK.
  if (!button || !button->Checked()) return;
  const auto tag = static_cast<int32_t>(button->Tag());
  // ShowTerms turns the text blue and enables OK, so it has to run before the rules are applied;
  // the other way round it would undo a refusal.
  ShowTerms(tag);
  const bool applies = ApplyRules(tag);
  if (!applies) {
    LabelTerms->Font()->SetColor(clRed);
    BitOK->SetEnabled(false);
  }
  if (const int32_t help = ChoiceHelpContext(tag); help != 0) FHelpContext = help;
}
