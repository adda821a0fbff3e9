/*
 * Gives the field controls their behaviour and makes them known by name. The edit box catches the
 * paste keys and inserts clipboard text stripped of control characters, and the image posts a
 * message to its parent when pressed. PaintFoundText draws a cell's text in up to three pieces to
 * mark a match. The registration at the end ties each control class to its library parent, which
 * has to be registered before it.
 */
#include "forms/ui/fieldcontrols.h"

#include <QLineEdit>
#include <algorithm>

#include "forms/ui/olefield.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/keys.h"
#include "platform/gui/publishedprops.h"
#include "platform/gui/qtconv.h"

TNEdit::TNEdit(TComponent* AOwner) : TEdit(AOwner) {}

void TNEdit::PasteFromClipboard() {
  try {
    if (!Clipboard()->HasFormat(CF_TEXT) || ReadOnly()) return;
    AnsiString text;
    // The cast matters where char is signed: bytes from 128 up would be negative there and be
    // dropped as well. A text of A, tab, B, line break arrives as AB.
    for (char ch : Clipboard()->AsText())
      if (static_cast<unsigned char>(ch) >= 32) text += ch;
    Edit()->insert(ToQString(text));
  } catch (...) {
    // The edit box keeps its text.
  }
}

void TNEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  TEdit::KeyDown(Key, Shift);
  bool ctrlV = Key == 'V' && Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt);
  bool shiftInsert = Key == VK_INSERT && Shift.Contains(ssShift) && !Shift.Contains(ssCtrl);
  if (ctrlV || shiftInsert) {
    // The key is cleared as handled, so that the paste is not carried out a second time by later
    // key handling.
    Key = 0;
    PasteFromClipboard();
  }
}

void TNImage::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TImage::MouseDown(Button, Shift, X, Y);
  // Posted rather than sent, so the parent reacts after this mouse press has been dealt with.
  if (Button == mbLeft && Parent()) PostMessage(Parent()->Handle(), CM_CONTROLENTERED);
}

void PaintFoundText(TStringGrid* Grid, int32_t ACol, int32_t ARow, int32_t MatchLength, int32_t MatchStart) {
  TCanvas* canvas = Grid->Canvas();
  TRect rect = Grid->CellRect(ACol, ARow);
  AnsiString text = Grid->Cells(ACol, ARow);
  TColor brushColor = canvas->Brush()->Color();
  TColor fontColor = canvas->Font()->Color();
  if (text.empty() || MatchLength < 0) {
    canvas->Brush()->SetColor(clHighlight);
    canvas->FillRect(rect);
  } else {
    // Cuts count characters off the front of text, paints them and moves the left edge past them,
    // so the calls must come in reading order. For benzene with MatchStart 3 and MatchLength 2 the
    // pieces are ben, ze and ne.
    auto part = [&](size_t count, TColor fore, TColor back) {
      AnsiString piece = text.substr(0, count);
      text.erase(0, count);
      canvas->Font()->SetColor(fore);
      canvas->Brush()->SetColor(back);
      canvas->TextRect(rect, rect.Left + 2, rect.Top + 2, piece);
      rect.Left += canvas->TextWidth(piece);
    };
    if (MatchStart > 0) part(std::min(static_cast<size_t>(MatchStart), text.size()), clBlack, Grid->Color());
    if (MatchLength > 0 && !text.empty())
      part(std::min(static_cast<size_t>(MatchLength), text.size()), clHighlightText, clHighlight);
    if (!text.empty()) part(text.size(), clBlack, Grid->Color());
  }
  canvas->Brush()->SetColor(brushColor);
  canvas->Font()->SetColor(fontColor);
}

namespace {

using namespace published;

template <class C>
void Register(const char* name, const char* parent, std::vector<TPublishedProperty> properties = {}) {
  RegisterPublishedClass(std::make_unique<TPublishedClass>(
      name, FindPublishedClass(parent), InstanceOf<C>(), [] { return std::make_unique<C>(nullptr); },
      std::move(properties)));
}

}  // namespace

void RegisterFieldPublishedClasses() {
  // The static's initialiser runs on the first call only; later calls find it done and register
  // nothing twice.
  static const bool done = [] {
    RegisterPlatformPublishedClasses();
    Register<TNEdit>("TNEdit", "TEdit");
    Register<TNMemo>("TNMemo", "TMemo");
    Register<TNCheckBox>("TNCheckBox", "TCheckBox");
    Register<TNImage>("TNImage", "TImage");
    Register<TNDateEdit>("TNDateEdit", "TDateTimePicker");
    Register<TTextCustom>("TTextCustom", "TMemo");
    Register<TNOLEContainer>("TNOLEContainer", "TOleContainer");
    return true;
  }();
  (void)done;
}
