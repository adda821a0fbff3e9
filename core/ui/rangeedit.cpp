#include "core/ui/rangeedit.h"

#include <cmath>

#include "core/textutils.h"
#include "core/undef.h"
#include "platform/rtl/sysutils.h"

namespace {

// Reads one end: false when the text is not a number (the value is then undefined).
bool ReadIntegerEnd(const TEdit* edit, int32_t stored, int32_t& value) {
  if (!edit->Modified()) {
    value = stored;
    return true;
  }
  AnsiString text = edit->Text();
  TrimBlanks(text);
  value = UndefInteger;
  if (text.empty()) return true;
  int32_t v = 0;
  if (!TryStrToInt(text, v)) return false;
  value = v;
  return true;
}

bool ReadRealEnd(const TEdit* edit, float stored, float& value) {
  if (!edit->Modified()) {
    value = stored;
    return true;
  }
  AnsiString text = edit->Text();
  TrimBlanks(text);
  value = UndefReal;
  if (text.empty()) return true;
  double v = 0;
  if (!TryStrToFloat(text, v, TFormatSettings())) return false;
  value = static_cast<float>(v);
  return true;
}

int32_t RangeResult(bool lowerGood, bool upperGood) {
  if (!upperGood) return 2;
  return lowerGood ? 0 : 1;
}

AnsiString IntegerText(int32_t value) {
  return value == UndefInteger ? AnsiString() : IntToStr(value);
}

}  // namespace

TRangeEdit::TRangeEdit(TComponent* AOwner)
    : TCustomPanel(AOwner),
      FFromValueR(UndefReal),
      FToValueR(UndefReal),
      FFromValueI(UndefInteger),
      FToValueI(UndefInteger) {
  if (auto* parent = dynamic_cast<TWinControl*>(AOwner)) SetParent(parent);
  SetBevelOuter(bvNone);
  SetCaption("");
  int32_t half = ClientWidth() / 2;
  FEditFrom = new TEdit(this);
  FEditFrom->SetParent(this);
  FEditFrom->SetAlign(alLeft);
  FEditFrom->SetBounds(0, 0, half - 2, ClientHeight());
  FGrab = new TSplitter(this);
  FGrab->SetParent(this);
  FGrab->SetAlign(alLeft);
  FGrab->SetBounds(half - 2, 0, 2, ClientHeight());
  FEditTo = new TEdit(this);
  FEditTo->SetParent(this);
  FEditTo->SetAlign(alClient);
  FEditTo->SetBounds(half + 2, 0, half - 2, ClientHeight());
  for (TEdit* edit : {FEditFrom, FEditTo}) {
    edit->OnChange = [this](TObject* sender) {
      if (!FSettingValues && OnModify) OnModify(sender);
    };
    edit->OnExit = [this](TObject*) { EditExit(); };
  }
  FLastWidth = ClientWidth();
}

void TRangeEdit::EditExit() {
  if (FEditFrom->Focused() || FEditTo->Focused()) return;
  if (OnExit) OnExit(this);
}

void TRangeEdit::SetTexts(const AnsiString& from, const AnsiString& to) {
  FSettingValues = true;
  try {
    FEditFrom->SetText(from);
    FEditTo->SetText(to);
  } catch (...) {
    FSettingValues = false;
    throw;
  }
  FSettingValues = false;
  SetIsModified(false);
}

void TRangeEdit::SetIntegerValues(int32_t AMin, int32_t AMax) {
  FFromValueR = UndefReal;
  FToValueR = UndefReal;
  FFromValueI = AMin;
  FToValueI = AMax;
  SetTexts(IntegerText(AMin), IntegerText(AMax));
}

void TRangeEdit::SetFloatValues(float AMin, float AMax, int32_t Style) {
  FFromValueI = UndefInteger;
  FToValueI = UndefInteger;
  FFromValueR = AMin;
  FToValueR = AMax;
  SetTexts(RealToTextStyle(Style, AMin), RealToTextStyle(Style, AMax));
}

int32_t TRangeEdit::GetIntegerValues(int32_t& AMin, int32_t& AMax) const {
  bool lower = ReadIntegerEnd(FEditFrom, FFromValueI, AMin);
  bool upper = ReadIntegerEnd(FEditTo, FToValueI, AMax);
  return RangeResult(lower, upper);
}

int32_t TRangeEdit::GetFloatValues(float& AMin, float& AMax) const {
  bool lower = ReadRealEnd(FEditFrom, FFromValueR, AMin);
  bool upper = ReadRealEnd(FEditTo, FToValueR, AMax);
  return RangeResult(lower, upper);
}

void TRangeEdit::SetIsModified(bool value) {
  FEditFrom->SetModified(value);
  FEditTo->SetModified(value);
}

void TRangeEdit::SetCanModify(bool value) {
  FEditFrom->SetReadOnly(!value);
  FEditTo->SetReadOnly(!value);
}

// The splitter keeps its relative place: the lower edit, which it follows, is scaled.
void TRangeEdit::Resize() {
  TCustomPanel::Resize();
  if (!FGrab) return;
  if (FLastWidth > 0) {
    auto left =
        static_cast<int32_t>(std::nearbyint(static_cast<double>(ClientWidth()) * FGrab->Left() / FLastWidth));
    FEditFrom->SetWidth(left);
  }
  FLastWidth = ClientWidth();
}
