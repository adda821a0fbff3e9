#include "core/ui/fontcomb.h"

#include <algorithm>

#include "platform/graphics/fonts.h"
#include "platform/graphics/printer.h"
#include "platform/rtl/ansi.h"

namespace {

constexpr size_t MaxFaceNameLength = 50;
const AnsiString CustomColorStem = "Custom";

bool ContainsIgnoringCase(const std::vector<AnsiString>& names, const AnsiString& name) {
  return std::any_of(names.begin(), names.end(),
                     [&](const AnsiString& n) { return AnsiCompareText(n, name) == 0; });
}

}  // namespace

// ---- TOwnerDrawComboBox ----

TOwnerDrawComboBox::TOwnerDrawComboBox(TComponent* AOwner) : TComboBox(AOwner) {
  Font()->SetSize(8);
  Font()->SetStyle(Font()->Style().Exclude(fsBold));
  SetStyle(csOwnerDrawFixed);
  SetItemHeight(16);
  SetDropDownCount(4);
  TControl::SetColor(clWindow);
}

// A list that had no selection keeps none when items arrive.
void TOwnerDrawComboBox::ItemInserted(int32_t index, bool added) {
  bool none = ItemIndex() < 0;
  TComboBox::ItemInserted(index, added);
  if (none && ItemIndex() >= 0) SetItemIndex(-1);
}

void TOwnerDrawComboBox::SetParent(TWinControl* AParent) {
  TComboBox::SetParent(AParent);
  if (AParent && !FWindowCreated) {
    FWindowCreated = true;
    CreateWnd();
  }
}

// ---- TFontComboBox ----

TFontComboBox::TFontComboBox(TComponent* AOwner) : TOwnerDrawComboBox(AOwner) {
  SetSorted(true);
  FBitmap.SetSize(12, 12);
}

void TFontComboBox::CreateWnd() {
  FIsRunState = true;
  RebuildFontList();
}

void TFontComboBox::SetOption(TFontDialogOption option, bool value) {
  TFontDialogOptions options = FOptions;
  SetFontOptions(options.Set(option, value));
}

void TFontComboBox::SetFontOptions(TFontDialogOptions value) {
  FOptions = value;
  if (FIsRunState) RebuildFontList();
}

void TFontComboBox::SetDevice(TFontDialogDevice value) {
  FDevice = value;
  if (FIsRunState) RebuildFontList();
}

AnsiString TFontComboBox::FontName() {
  if (FIsRunState && ItemIndex() >= 0)
    FDefaultName = Items().Strings(ItemIndex()).substr(0, MaxFaceNameLength);
  return FDefaultName;
}

void TFontComboBox::SetFontName(const AnsiString& value) {
  FDefaultName = value.substr(0, MaxFaceNameLength);
  if (FIsRunState) {
    int32_t i = Items().IndexOf(FDefaultName);
    if (i >= 0) SetItemIndex(i);
  }
}

const LOGFONTW& TFontComboBox::LogFont() {
  TFontFaceInfo info;
  if (FIsRunState && ItemIndex() >= 0 && GetFontFaceInfo(Items().Strings(ItemIndex()), info))
    FLogFont = info.LogFont;
  return FLogFont;
}

void TFontComboBox::SetLogFont(const LOGFONTW& value) {
  FLogFont = value;
  TFontDialogOptions options = FOptions;
  options.Exclude(fdAnsiOnly);
  options.Set(fdNoOEMFonts, value.lfCharSet == ANSI_CHARSET);
  SetFontOptions(options);
  if (FIsRunState) {
    int32_t i = Items().IndexOf(WideToAnsi(FaceNameOf(value)));
    if (i >= 0) SetItemIndex(i);
  }
}

void TFontComboBox::RebuildFontList() {
  AnsiString remembered;
  bool hadSelection = ItemIndex() >= 0;
  if (hadSelection) remembered = Items().Strings(ItemIndex());
  Items().Clear();
  FTTFlag.clear();

  std::vector<AnsiString> faces;
  if (FDevice == fdBoth || FOptions.Contains(fdWysiwyg)) {
    std::vector<AnsiString> printerFaces = Printer()->Fonts();
    for (const AnsiString& face : InstalledFontFamilies())
      if (ContainsIgnoringCase(printerFaces, face)) faces.push_back(face);
  } else if (FDevice == fdPrinter) {
    faces = Printer()->Fonts();
  } else {
    faces = InstalledFontFamilies();
  }

  // Each face is judged by the first description the font list reports for it.
  for (const AnsiString& face : faces) {
    TFontFaceInfo info;
    if (!GetFontFaceInfo(face, info)) continue;
    uint8_t pf = info.PitchAndFamily;
    if (FOptions.Contains(fdTrueTypeOnly) && !(pf & TMPF_TRUETYPE)) continue;
    if (FOptions.Contains(fdFixedPitchOnly) && (pf & TMPF_FIXED_PITCH)) continue;
    if (FOptions.Contains(fdNoVectorFonts) && (pf & TMPF_VECTOR)) continue;
    if (FOptions.Contains(fdNoOEMFonts) && info.CharSet != ANSI_CHARSET) continue;
    if (FOptions.Contains(fdScalableOnly) && !(pf & (TMPF_TRUETYPE | TMPF_VECTOR))) continue;
    int32_t index = Items().Add(face);
    if (index < 0) continue;
    FTTFlag.insert(FTTFlag.begin() + index, (pf & TMPF_TRUETYPE) ? 2 : 1);
  }

  if (OnAddFont) {
    for (int32_t i = Items().Count() - 1; i >= 0; --i) {
      bool canAdd = true;
      OnAddFont(this, Items().Strings(i), canAdd);
      if (!canAdd) {
        Items().Delete(i);
        FTTFlag.erase(FTTFlag.begin() + i);
      }
    }
  }

  int32_t select = hadSelection ? Items().IndexOf(remembered) : -1;
  if (select < 0) select = Items().IndexOf(FDefaultName);
  if (select < 0) select = Items().IndexOf("Times New Roman");
  if (select < 0 && Items().Count() > 0) select = 0;
  SetItemIndex(select);
}

// A small "T" in grey with its black double offset to its lower right.
void TFontComboBox::DrawTrueTypeMark(TCanvas* canvas, int32_t x, int32_t y) {
  TCanvas* c = FBitmap.Canvas();
  c->Brush()->SetColor(canvas->Brush()->Color());
  c->Brush()->SetStyle(bsSolid);
  c->FillRect(Rect(0, 0, 12, 12));
  auto letter = [c](int32_t a, int32_t b, TColor color) {
    c->Pen()->SetColor(color);
    c->Polyline({Point(a, b), Point(a + 7, b), Point(a + 7, b + 3)});
    c->MoveTo(a, b);
    c->LineTo(a, b + 3);
    c->MoveTo(a + 1, b);
    c->LineTo(a + 1, b + 1);
    c->MoveTo(a + 6, b);
    c->LineTo(a + 6, b + 1);
    c->MoveTo(a + 3, b);
    c->LineTo(a + 3, b + 8);
    c->MoveTo(a + 4, b);
    c->LineTo(a + 4, b + 8);
    c->MoveTo(a + 1, b + 8);
    c->LineTo(a + 6, b + 8);
  };
  letter(0, 0, clGray);
  letter(4, 3, clBlack);
  canvas->Draw(x, y, &FBitmap);
}

void TFontComboBox::DrawItem(int32_t Index, const TRect& Rect, TOwnerDrawState) {
  TCanvas* canvas = Canvas();
  canvas->FillRect(Rect);
  if (Index < 0 || Index >= Items().Count()) return;
  AnsiString name = Items().Strings(Index);
  if (Rect.Left == 3) {
    canvas->TextOut(Rect.Left, Rect.Top, name);
    return;
  }
  if (FTTFlag.at(static_cast<size_t>(Index)) == 2) DrawTrueTypeMark(canvas, Rect.Left + 2, Rect.Top + 2);
  canvas->TextOut(Rect.Left + 16, Rect.Top, name);
}

// ---- TColorComboBox ----

TColorComboBox::TColorComboBox(TComponent* AOwner) : TOwnerDrawComboBox(AOwner) {}

void TColorComboBox::CreateWnd() {
  GetColorValues([this](const AnsiString& name) { Items().AddObject(name, IntToObj(StringToColor(name))); });
}

TColor TColorComboBox::GetColor() const {
  int32_t i = ItemIndex();
  auto& items = const_cast<TColorComboBox*>(this)->Items();
  if (i < 0 || i >= items.Count()) return clWhite;
  return static_cast<TColor>(ObjToInt(items.Objects(i)));
}

void TColorComboBox::SetColor(TColor value) {
  TListItems& items = Items();
  if (items.Count() == 0) return;
  for (int32_t i = 0; i < items.Count(); ++i) {
    if (static_cast<TColor>(ObjToInt(items.Objects(i))) == value) {
      SetItemIndex(i);
      return;
    }
  }
  // The next custom name: the greatest "Custom…" name so far with its last character raised.
  AnsiString stem = UpperCase(CustomColorStem);
  AnsiString greatest, greatestUpper;
  for (int32_t i = 0; i < items.Count(); ++i) {
    AnsiString upper = UpperCase(items.Strings(i));
    if (upper.compare(0, stem.size(), stem) == 0 && upper > greatestUpper) {
      greatestUpper = upper;
      greatest = items.Strings(i);
    }
  }
  AnsiString name = greatest.empty() ? CustomColorStem : greatest;
  if (name == CustomColorStem) name += "0";
  name.back() = static_cast<char>(static_cast<unsigned char>(name.back()) + 1);
  SetItemIndex(items.AddObject(name, IntToObj(value)));
}

void TColorComboBox::DrawItem(int32_t Index, const TRect& Rect, TOwnerDrawState) {
  TCanvas* canvas = Canvas();
  if (Index < 0 || Index >= Items().Count()) {
    canvas->FillRect(Rect);
    return;
  }
  TColor saved = canvas->Brush()->Color();
  canvas->FillRect(Rect);
  TRect swatch = ::Rect(Rect.Left + 2, Rect.Top + 3, Rect.Left + 26, Rect.Top + 3 + ItemHeight() - 5);
  canvas->Brush()->SetColor(static_cast<TColor>(ObjToInt(Items().Objects(Index))));
  canvas->Brush()->SetStyle(bsSolid);
  canvas->FillRect(swatch);
  canvas->Brush()->SetStyle(bsClear);
  canvas->Rectangle(swatch.Left - 1, swatch.Top - 1, swatch.Right + 1, swatch.Bottom);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(saved);
  canvas->TextOut(Rect.Left + 28, Rect.Top, Items().Strings(Index));
}
