/*
 * Shows two records side by side, each with its structure, its formula and, when given, one
 * field's name and value, and lets the user decide about setting a hit. The constructor creates
 * the controls, fills them, trims the parts that do not apply and then lays out both sides; later
 * resizes of Panel1 go through the same layout method. The answer comes back in two parts: the
 * modal result tells whether to go on, and FSetHit tells which hit button, if any, was pressed.
 */
#include "transfer/ui/finishcompare.h"

#include "drawing/drawmolecule.h"
#include "platform/gui/application.h"
#include "platform/gui/helpservice.h"

namespace {

constexpr int32_t kButtonTop = 8, kButtonHeight = 25, kButtonWidth = 97;
constexpr int32_t kPanel2Height = 74;
constexpr int32_t kGroupHeight = 72;
constexpr int32_t kFormulaTop = 16, kFormulaHeight = 20, kFieldTop = 44;

TBitBtn* MakeButton(TWinControl* Parent, const AnsiString& Caption, const AnsiString& Hint, int32_t Column) {
  // The parent is also the owner, so the button is freed with it and needs no delete. The same
  // holds for the labels.
  auto* button = new TBitBtn(Parent);
  button->SetParent(Parent);
  button->SetCaption(Caption);
  button->SetHint(Hint);
  // Columns are 105 pixels apart, the width plus a gap of 8: column 2 starts at 8 + 105 * 2 = 218.
  button->SetBounds(8 + (kButtonWidth + 8) * Column, kButtonTop, kButtonWidth, kButtonHeight);
  return button;
}

TLabel* MakeLabel(TWinControl* Parent, const AnsiString& Caption, const AnsiString& Hint, int32_t Left,
                  int32_t Top) {
  auto* label = new TLabel(Parent);
  label->SetParent(Parent);
  label->SetCaption(Caption);
  label->SetHint(Hint);
  // A label without a hint text has its hint switched off.
  label->SetShowHint(!Hint.empty());
  label->SetLeft(Left);
  label->SetTop(Top);
  return label;
}

}  // namespace

// Either molecule may be null, which leaves that side's structure window unfilled. One non-empty
// field name or value is enough to keep the field row on both sides.
TFinishCompare::TFinishCompare(TComponent* AOwner, TDrawMolecule* SourceMol, TDrawMolecule* DestinationMol,
                               const AnsiString& SourceName, const AnsiString& DestinationName,
                               const AnsiString& SourceFieldName, const AnsiString& DestinationFieldName,
                               const AnsiString& SourceFieldValue, const AnsiString& DestinationFieldValue,
                               bool IsIdentical)
    : TForm(AOwner) {
  CreateControls();
  GroupSource->SetCaption(GroupSource->Caption() + " " + SourceName);
  GroupDestination->SetCaption(GroupDestination->Caption() + " " + DestinationName);
  if (SourceMol) StructureSource->ReadMolecule(SourceMol);
  if (DestinationMol) StructureDestination->ReadMolecule(DestinationMol);
  // The formula takes the structure window's molecule and not the argument, which may be null.
  FormulaSource->SetMolecule(StructureSource->Molecule());
  FormulaDestination->SetMolecule(StructureDestination->Molecule());
  if (!SourceFieldName.empty() || !DestinationFieldName.empty() || !SourceFieldValue.empty() ||
      !DestinationFieldValue.empty()) {
    LabelSourceFieldName->SetCaption(SourceFieldName);
    LabelDestinationFieldName->SetCaption(DestinationFieldName);
    LabelSourceFieldValue->SetCaption(SourceFieldValue);
    LabelDestinationFieldValue->SetCaption(DestinationFieldValue);
    // The value starts 2 pixels after the name, whose width is known only once its caption is set;
    // Panel1Resize then gives the value the rest of the row.
    LabelSourceFieldValue->SetLeft(LabelSourceFieldName->Left() + LabelSourceFieldName->Width() + 2);
    LabelDestinationFieldValue->SetLeft(LabelDestinationFieldName->Left() +
                                        LabelDestinationFieldName->Width() + 2);
  } else {
    // No field row: the groups end just below the formulae.
    for (TGroupBox* group : {GroupSource, GroupDestination}) {
      // The frame is what the group box spends on border and caption. With the formula at 16 and
      // 20 high, the new height is 16 + 20 + 4 = 40 plus the frame; the source's formula serves
      // for both groups, as both sides are built alike.
      const int32_t frame = group->Height() - group->ClientHeight();
      group->SetHeight(FormulaSource->Top() + FormulaSource->Height() + 4 + frame);
    }
    for (TLabel* label :
         {LabelSourceFieldName, LabelDestinationFieldName, LabelSourceFieldValue, LabelDestinationFieldValue})
      label->SetVisible(false);
  }
  FSetHit = 0;
  if (!IsIdentical) {
    // The panel shrinks to 8 + 25 + 6 = 39 pixels. The check box starts at 45, so it is out of
    // sight as well as disabled.
    Panel2->SetHeight(kButtonTop + kButtonHeight + 6);
    CheckBoth->SetEnabled(false);
  }
  // Changing a group's height does not resize Panel1, so the layout is run here once the heights
  // are final.
  Panel1Resize(Panel1);
  // Help is the rightmost button, so this width keeps the whole row visible: 428 + 97 + 16 = 541.
  Constraints().SetMinWidth(BitHelp->Left() + BitHelp->Width() + 16);
  // Comes after the trimming above, so that a dialog without the field row or the check box may be
  // made smaller. With both present it is 74 + 72 + 150 = 296, the 150 leaving room for the
  // structures.
  Constraints().SetMinHeight(Panel2->Height() + GroupSource->Height() + 150);
}

// Builds one side and stores its controls through the reference parameters, so that source and
// destination get the same settings. The structure window lies directly on Panel1, while the
// formula and labels lie in the returned group; the positions across Panel1 are left to
// Panel1Resize.
TGroupBox* TFinishCompare::MakeSide(const AnsiString& Caption, TStructureWindow*& Structure,
                                    const AnsiString& StructureHint, TLabel*& FormulaLabel,
                                    TFormulaDrawWindow*& Formula, const AnsiString& FormulaHint,
                                    TLabel*& FieldName, const AnsiString& NameHint, TLabel*& FieldValue,
                                    const AnsiString& ValueHint) {
  Structure = new TStructureWindow(Panel1);
  Structure->SetParent(Panel1);
  Structure->SetHasBorder(false);
  Structure->SetShowPopupMenu(false);
  Structure->SetHint(StructureHint);
  Structure->SetShowHint(true);
  Structure->SetMinSizeToShowHint(100);
  Structure->SetSizeDataHint(150);
  Structure->SetColor_R_E(clFuchsia);
  Structure->SetColor_S_Z(clLime);
  Structure->SetColorUndefined(clAqua);
  auto* group = new TGroupBox(Panel1);
  group->SetParent(Panel1);
  group->SetCaption(Caption);
  group->SetHeight(kGroupHeight);
  FormulaLabel = MakeLabel(group, "Brutto-formula:", "", 8, kFormulaTop + 2);
  Formula = new TFormulaDrawWindow(group);
  Formula->SetParent(group);
  Formula->SetBounds(96, kFormulaTop, 100, kFormulaHeight);
  Formula->SetHint(FormulaHint);
  Formula->SetShowHint(true);
  FieldName = MakeLabel(group, "Field:", NameHint, 8, kFieldTop);
  FieldValue = MakeLabel(group, "Value:", ValueHint, 48, kFieldTop);
  // Without this the label would fit itself to its caption and lose the width Panel1Resize gives
  // it.
  FieldValue->SetAutoSize(false);
  return group;
}

void TFinishCompare::CreateControls() {
  SetCaption("Records with identical data");
  SetBorderIcons(biSystemMenu | biMaximize);
  SetPosition(poScreenCenter);
  SetWidth(567);
  SetHeight(353);

  Panel2 = new TPanel(this);
  Panel2->SetParent(this);
  Panel2->SetAlign(alBottom);
  Panel2->SetHeight(kPanel2Height);
  BitSetHit = MakeButton(Panel2, "&Set hit", "Click to set bookmark", 0);
  BitAuto =
      MakeButton(Panel2, "&Auto set hit", "Authomatical bookmark setting without call to this dialog", 1);
  // Closes with mrOk like the two hit buttons, but leaves FSetHit at 0, which is how the caller
  // can tell them apart.
  BitOK = MakeButton(Panel2, "&Ignore", "Comtinue comparison without bookmark setting", 2);
  BitOK->SetModalResult(mrOk);
  BitCancel = MakeButton(Panel2, "", "Terminate compare process", 3);
  // The kind supplies the caption and the modal result, hence the empty caption above; Help gets
  // its caption the same way.
  BitCancel->SetKind(bkCancel);
  BitHelp = MakeButton(Panel2, "", "Diaplay help information", 4);
  BitHelp->SetKind(bkHelp);
  for (TBitBtn* button : {BitSetHit, BitAuto, BitOK, BitCancel, BitHelp}) button->SetShowHint(true);
  CheckBoth = new TCheckBox(Panel2);
  CheckBoth->SetParent(Panel2);
  CheckBoth->SetCaption("Set hits &both source and destination in the same database");
  // The part before the bar is the short hint shown at the control, the part after it the long
  // one.
  CheckBoth->SetHint(
      "Set two hits|Put mark to set two hits at time. Otherwise hit will be settled to Destination");
  CheckBoth->SetShowHint(true);
  CheckBoth->SetBounds(8, kButtonTop + kButtonHeight + 12, 400, 17);
  BitSetHit->OnClick = [this](TObject* Sender) { BitSetHitClick(Sender); };
  BitAuto->OnClick = [this](TObject* Sender) { BitAutoClick(Sender); };
  BitHelp->OnClick = [](TObject*) {
    WinHelp(Application ? Application->HelpFile() : AnsiString(), HELP_CONTEXT, DialogHelpContext);
  };

  Panel1 = new TPanel(this);
  Panel1->SetParent(this);
  // Takes the space Panel2 leaves, so it grows when Panel2 is made lower.
  Panel1->SetAlign(alClient);
  Bevel1 = new TBevel(Panel1);
  Bevel1->SetParent(Panel1);
  // Panel1Resize reads this width back and centres the line for 2 pixels.
  Bevel1->SetWidth(2);
  GroupSource = MakeSide("Source:", StructureSource, "Source structure", Label1, FormulaSource,
                         "Source brutto-formula", LabelSourceFieldName, "Source field name under interest",
                         LabelSourceFieldValue, "Source value under interest");
  GroupDestination = MakeSide("Destination:", StructureDestination, "Destination structure", Label2,
                              FormulaDestination, "Destination brutto-formula", LabelDestinationFieldName,
                              "Destination field name under interest", LabelDestinationFieldValue,
                              "Destination value under interest");
  // Attached last, because the handler uses the bevel and the controls of both sides, which must
  // exist by then.
  Panel1->OnResize = [this](TObject* Sender) { Panel1Resize(Sender); };
}

// Places both sides around the centre line. At a client width of 560 the bevel covers 279 to 281
// and each side is 271 wide: the left one runs from 4 to 275, the right one from 285 to 556, with
// 4 pixels free on either side of each.
void TFinishCompare::Panel1Resize(TObject* /*Sender*/) {
  const int32_t width = Panel1->ClientWidth(), height = Panel1->ClientHeight();
  Bevel1->SetBounds(width / 2 - 1, 0, Bevel1->Width(), height);
  const int32_t middle = Bevel1->Left();
  const int32_t sideWidth = middle - 8;
  // At a height of 250 with groups of 72, the structures are 166 high and end at 170, just where
  // the groups begin; 8 pixels stay free below. The source group's height is used for both sides.
  const int32_t structureHeight = height - GroupSource->Height() - 12;
  StructureSource->SetBounds(4, 4, sideWidth, structureHeight);
  StructureDestination->SetBounds(middle + 6, 4, sideWidth, structureHeight);
  const int32_t groupTop = height - GroupSource->Height() - 8;
  GroupSource->SetBounds(4, groupTop, sideWidth, GroupSource->Height());
  GroupDestination->SetBounds(middle + 6, groupTop, sideWidth, GroupDestination->Height());
  for (auto [group, value, formula] :
       {std::tuple{GroupSource, LabelSourceFieldValue, FormulaSource},
        std::tuple{GroupDestination, LabelDestinationFieldValue, FormulaDestination}}) {
    const int32_t valueWidth = group->ClientWidth() - (value->Left() + 2);
    // A name that fills the row leaves no width for the value, which is hidden until a wider panel
    // makes room again.
    if (valueWidth <= 0) {
      value->SetVisible(false);
    } else {
      // The source name label is never hidden by the layout, so its visibility can stand for the
      // field row of both sides.
      value->SetWidth(valueWidth);
      // The field row stays hidden when the dialog has none.
      value->SetVisible(LabelSourceFieldName->Visible());
    }
    formula->SetWidth(group->ClientWidth() - formula->Left() - 4);
  }
}

// Asks for a hit on this pair. FSetHit is set before the modal result, so it is ready when the
// dialog closes.
void TFinishCompare::BitSetHitClick(TObject* /*Sender*/) {
  FSetHit = 1;
  SetModalResult(mrOk);
}

void TFinishCompare::BitAutoClick(TObject* /*Sender*/) {
  // Tells the caller to set hits from here on without showing the dialog; the value 2 only reports
  // this, and acting on it is the caller's part.
  FSetHit = 2;
  SetModalResult(mrOk);
}
