/*
 * Shows predicted property values for one molecule in a list beside its drawing, and prints both.
 * The constructor runs the prediction into a memory stream, then decodes the stream into text rows
 * for the list and a flat list of atom numbers. Row and atom selection are linked both ways: a
 * clicked row highlights its atoms, and a clicked atom selects the first row that contains it.
 * Printing reads the same rows and atom list again, page by page, so the row text layout, the atom
 * list layout and the page row limits must stay in step across the methods.
 */
#include "analysis/ui/predictshow.h"

#include <cmath>
#include <exception>

#include "analysis/spheres.h"
#include "analysis/spheresio.h"
#include "core/metatext.h"
#include "core/textutils.h"
#include "core/undef.h"
#include "drawing/editedmolecule.h"
#include "editor/printservices.h"
#include "editor/ui/structw.h"
#include "platform/graphics/printer.h"
#include "platform/graphics/screenres.h"
#include "platform/gui/application.h"
#include "platform/rtl/messages.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "search/ui/queryservices.h"

namespace {

constexpr uint32_t WM_CLOSE = 0x0010;
// These limits are shared by PageCount and PredictionPage and must fit the drawn heights. A table
// takes 2 line units for its heading and 1.5 per row: 18 rows need 29 of the 31 units left on page
// one, 40 rows need 62 of the 64 on later pages.
constexpr int32_t RowsOnFirstPage = 18;
constexpr int32_t RowsOnLaterPages = 40;
constexpr double PageWidth = 8.27, PageHeight = 11.7;

// Halves round away from zero, so 317.5 gives 318.
int32_t RoundTo32(double Value) {
  return static_cast<int32_t>(std::lround(Value));
}

// The fields of a row's text between its "|" separators.
std::vector<AnsiString> RowFields(const AnsiString& Row) {
  // Starting with one empty field means the result is never empty; "a||b" gives "a", "" and "b".
  std::vector<AnsiString> fields(1);
  for (char c : Row)
    if (c == '|')
      fields.emplace_back();
    else
      fields.back() += c;
  return fields;
}

}  // namespace

// IsClosed tells the caller that the prediction failed and the form is about to close itself. The
// form frees itself on closing, so a caller must not use it after that.
TFormPredictShow::TFormPredictShow(TComponent* AOwner, const TSimpleMolecule* AMol,
                                   const AnsiString& AFileName, bool& IsClosed)
    : TForm(AOwner), FFileName(AFileName) {
  SetCaption("Results of properties prediction");
  SetBorderStyle(bsSingle);
  SetClientWidth(430);
  SetClientHeight(425);
  HeaderPredicted = new THeaderListbox(this);
  HeaderPredicted->SetParent(this);
  HeaderPredicted->SetBounds(0, 0, 429, 113);
  HeaderPredicted->SetDelimChar('|');
  HeaderPredicted->SetMultiSelect(false);
  // The order must match the row text built below, which PredictionPage also picks apart by
  // position. The last width runs past the edge of the list, so that column fills what the other
  // six leave.
  const std::pair<const char*, int32_t> columns[] = {
      {"N", 30},         {"Sphere", 50},           {"Value", 65}, {"Dispersion", 65}, {"Min.Value", 65},
      {"Max.Value", 65}, {"No.observations", 1000}};
  for (const auto& [caption, width] : columns) {
    THeaderSection* section = HeaderPredicted->Sections()->Add();
    section->SetText(caption);
    section->SetWidth(width);
  }
  HeaderPredicted->ListBox()->OnClick = [this](TObject* s) { HeaderPredictedClick(s); };
  BitClose = new TBitBtn(this);
  BitClose->SetParent(this);
  BitClose->SetKind(bkClose);
  BitClose->SetBounds(345, 127, 80, 27);
  BitPrint = new TBitBtn(this);
  BitPrint->SetParent(this);
  BitPrint->SetCaption("&Print");
  BitPrint->SetBounds(345, 162, 80, 27);
  BitPrint->OnClick = [this](TObject* s) { BitPrintClick(s); };
  BitHelp = new TBitBtn(this);
  BitHelp->SetParent(this);
  BitHelp->SetKind(bkHelp);
  BitHelp->SetBounds(345, 197, 80, 27);
  OnClose = [](TObject*, TCloseAction& Action) { Action = caFree; };

  FStructure = CreateHighlightStructure(this);
  if (TStructureWindow* w = Structure()) {
    w->SetBounds(0, 127, BitClose->Left() - 4, 295);
    w->SetEditEnable(false);
    w->SetHighlightAtom(true);
    // Without a molecule the window keeps its own content, and the prediction below then runs on
    // that.
    if (AMol) w->ReadMolecule(const_cast<TSimpleMolecule*>(AMol));
  }
  IsClosed = false;
  int32_t written = 0;
  TMemoryStream stream;
  const TCursor cursor = Screen->Cursor();
  Screen->SetCursor(crHourGlass);
  try {
    TEditedMolecule em;
    TSpheresCodes codes(AFileName, true);
    FTextDescription = codes.textDescription();
    SetCaption(Caption() + " - " + FTextDescription);
    // The window's molecule is preferred, so predicted atom numbers refer to the structure on
    // screen; AMol serves only when there is no window.
    const TSimpleMolecule* molecule = Structure() ? Structure()->Molecule() : AMol;
    written = codes.Predict(molecule, &em, &stream);
  } catch (const std::exception&) {
    // An exception ends in the same failure path as an empty result, and the cursor is restored
    // either way.
    written = 0;
  }
  Screen->SetCursor(cursor);
  if (written < 2) {
    MessageDlg("Can not predict properties for given structure", mtError, {mbOK}, 0);
    // The message is posted, not sent, so closing happens after the constructor has returned. At
    // this point FAtomList is still null, which the click handlers check for.
    PostMessage(Handle(), WM_CLOSE);
    IsClosed = true;
    return;
  }
  try {
    stream.SetPosition(0);
    // The stream starts with one byte, the number of atoms per prediction; every record after it
    // carries that many atom numbers.
    FNumberOfPredictedAtoms = stream.ReadUInt8();
    const int k = FNumberOfPredictedAtoms;
    FAtomList = std::make_unique<TListar>(0);
    int32_t row = 0;
    // Only whole records are read: the value record, a 2-byte sphere count and k 2-byte atom
    // numbers. With k = 3 that is ValueRecordSize + 8 bytes, and a shorter tail is ignored.
    while (stream.Position() + ValueRecordSize + 2 + 2 * k <= written) {
      const AnsiString bytes = stream.ReadBytes(ValueRecordSize);
      const TValueRecord v = LoadValueRecord(reinterpret_cast<const uint8_t*>(bytes.data()));
      const uint16_t spheres = stream.ReadUInt16();
      for (int q = 0; q < k; ++q) {
        // The list is 1-based and holds k entries per row without separators, so atom q of 0-based
        // row r is at r * k + q.
        FAtomList->ReDim(FAtomList->MaxIndex() + 1);
        FAtomList->PutData(FAtomList->MaxIndex(), stream.ReadUInt16());
      }
      ++row;
      // The dispersion is shown as a dash when there are fewer than two observations.
      HeaderPredicted->Items().Add(IntToStr(row) + "|" + IntToStr(spheres) + "|" + RealToText(v.Middle) +
                                   "|" + (v.Nobs < 2 ? AnsiString("-") : RealToText(v.Disp)) + "|" +
                                   RealToText(v.MinValue) + "|" + RealToText(v.MaxValue) + "|" +
                                   IntToStr(v.Nobs));
    }
    HeaderPredicted->SetItemIndex(0);
    HeaderPredictedClick(HeaderPredicted);
  } catch (const std::exception&) {
    // The rows read so far stay.
  }
  if (TStructureWindow* w = Structure())
    w->OnSelection = [this](TObject*, uint16_t, TShiftState, int32_t, int32_t, uint16_t Atom, uint16_t) {
      StructureAtomSelected(Atom);
    };
}

TFormPredictShow::~TFormPredictShow() = default;

// Turns the message posted by a failed constructor into Close, whose OnClose handler frees the
// form.
void TFormPredictShow::WndProc(TMessage& Message) {
  if (Message.Msg == WM_CLOSE) {
    Close();
    return;
  }
  TForm::WndProc(Message);
}

TStructureWindow* TFormPredictShow::Structure() const {
  return FStructure ? FStructure->Window() : nullptr;
}

const TListar* TFormPredictShow::Highlighted() const {
  return FStructure ? FStructure->Highlight() : nullptr;
}

void TFormPredictShow::HeaderPredictedClick(TObject*) {
  if (!FStructure) return;
  TListar* highlight = FStructure->Highlight();
  const int32_t row = HeaderPredicted->ItemIndex();
  const int k = FNumberOfPredictedAtoms;
  // Cleared first, so that no selection, or a row without complete atom data, leaves nothing
  // highlighted.
  highlight->ReDim(0);
  // With k = 3, row 2 uses entries 7 to 9, so the list must reach (2 + 1) * 3 = 9.
  if (row >= 0 && k > 0 && FAtomList && static_cast<uint32_t>((row + 1) * k) <= FAtomList->MaxIndex()) {
    highlight->ReDim(static_cast<uint32_t>(k));
    for (int q = 1; q <= k; ++q)
      highlight->PutData(static_cast<uint32_t>(q), FAtomList->GetData(static_cast<uint32_t>(row * k + q)));
  }
  FStructure->Window()->Invalidate();
}

void TFormPredictShow::StructureAtomSelected(uint16_t SelectedAtom) {
  const int k = FNumberOfPredictedAtoms;
  if (!FAtomList || k == 0 || SelectedAtom == 0) return;
  for (uint32_t j = 1; j <= FAtomList->MaxIndex(); ++j)
    if (FAtomList->GetData(j) == SelectedAtom) {
      // The inverse of the row layout: with k = 3, entries 7 to 9 all give row 2. An atom that
      // occurs in several rows selects the first.
      HeaderPredicted->SetItemIndex(static_cast<int32_t>((j - 1) / static_cast<uint32_t>(k)));
      HeaderPredictedClick(HeaderPredicted);
      return;
    }
}

// Gives 1 page for 0 to 18 rows, 2 for 19 to 58 and 3 for 59.
int32_t TFormPredictShow::PageCount(int32_t Rows) {
  if (Rows <= RowsOnFirstPage) return 1;
  const int32_t rest = Rows - RowsOnFirstPage;
  return 1 + rest / RowsOnLaterPages + (rest % RowsOnLaterPages != 0 ? 1 : 0);
}

void TFormPredictShow::BitPrintClick(TObject*) {
  Printer()->SetOrientation(poPortrait);
  const TPrintServices* services = PrintServices();
  if (!services) return;
  services->ShowPreview(
      this, [this](int32_t PageNo, HDC RefDC) { return PredictionPage(PageNo, RefDC); },
      PageCount(HeaderPredicted->Items().Count()), Application ? Application->HelpFile() : AnsiString(), 58);
}

// Draws one page, numbered from 1, into a new metafile that the caller owns; returns null if
// drawing throws.
TMetafile* TFormPredictShow::PredictionPage(int32_t PageNo, HDC) {
  const TPrintServices* services = PrintServices();
  const double dpi = ScreenPixelsPerInch;
  try {
    auto page = std::make_unique<TMetafile>();
    page->SetMMWidth(RoundTo32(PageWidth * 2540));
    page->SetMMHeight(RoundTo32(PageHeight * 2540));
    {
      // The canvas has its own block because the recording reaches the metafile only when the
      // canvas is destroyed, which must come before the page is returned.
      TMetafileCanvas canvas(page.get(), nullptr);
      SetMapMode(canvas.Handle(), MM_ANISOTROPIC);
      // Logical units are hundredths of a millimetre, 2540 to the inch, while L, T, W, s and y are
      // in inches; hence the factor 2540 in the direct canvas calls.
      SetWindowExtEx(canvas.Handle(), RoundTo32(PageWidth * 2540), RoundTo32(PageHeight * 2540));
      SetViewportExtEx(canvas.Handle(), RoundTo32(dpi * PageWidth), RoundTo32(dpi * PageHeight));
      const bool landscape = Printer()->Orientation() == poLandscape;
      const double L = landscape ? 0.2 : 1.0, T = landscape ? 1.0 : 0.2;
      // One line unit s is a seventieth of the height below the top margin; vertical positions are
      // multiples of it.
      const double W = PageWidth - 0.2 - L, s = (PageHeight - T) / 70;
      // The height of 12 screen pixels in logical units, negative to ask for character height: at
      // 96 dpi 30480 / 96 = 317.5, so F is -318.
      const int32_t F = -RoundTo32(30480 / dpi);
      if (services && services->DrawPageHeader)
        services->DrawPageHeader(FTextDescription, true, UndefInteger, RoundTo32(L * 2540),
                                 RoundTo32(T * 2540), RoundTo32((PageWidth - (L + 0.2)) * 2540), 1524,
                                 &canvas);
      double y = T + (landscape ? 6 : 4) * s;
      int32_t first = 0, last = 0;
      if (PageNo <= 1) {
        if (TStructureWindow* w = Structure(); w && w->Molecule()) {
          TStringList labels;
          for (uint32_t a = 1; a <= w->Molecule()->FAtom->NAtoms(); ++a) labels.Add(IntToStr(a));
          w->Molecule()->MetafileSave(&canvas, static_cast<float>(L), static_cast<float>(y),
                                      static_cast<float>(PageWidth - (L + 0.2)),
                                      static_cast<float>(y + 34 * s), &labels, RoundTo32(F / 1.5), false, 0);
        }
        // In portrait the drawing ends 38 units below the top margin and the table starts at 39.
        y = PageHeight - 31 * s;
        last = RowsOnFirstPage;
      } else {
        y = PageHeight - 64 * s;
        // Page 2 covers rows 18 to 57 and page 3 starts at 58, counted from 0, matching PageCount.
        first = (PageNo - 2) * RowsOnLaterPages + RowsOnFirstPage;
        last = first + RowsOnLaterPages;
      }
      // Captures y by reference, so each call draws on the current line; the width is split into
      // ninths, six for single values and three for the atom numbers.
      const auto cell = [&](const AnsiString& Text, int Column, int Columns) {
        TStringList strings;
        strings.Add(Text);
        DrawTextTableInRect(&canvas, "", "Times New Roman", static_cast<float>(L + W * Column / 9),
                            static_cast<float>(y), static_cast<float>(L + W * (Column + Columns) / 9),
                            static_cast<float>(y + s), 0, 1, &strings, 0, F, false, false, false);
      };
      const char* heads[] = {"Value", "Dispersion", "Min.Value", "Max.Value", "Sphere", "No.Observ."};
      for (int c = 0; c < 6; ++c) cell(heads[c], c, 1);
      cell("Atom's Numbers", 6, 3);
      canvas.MoveTo(RoundTo32(L * 2540), RoundTo32((y + 1.5 * s) * 2540));
      canvas.LineTo(RoundTo32((PageWidth - 0.2) * 2540), RoundTo32((y + 1.5 * s) * 2540));
      y += 2 * s;
      const int k = FNumberOfPredictedAtoms;
      const int32_t rows = HeaderPredicted->Items().Count();
      for (int32_t r = first; r < last && r < rows; ++r) {
        std::vector<AnsiString> fields = RowFields(HeaderPredicted->Items().Strings(r));
        // Guarantees that indices up to 6 exist even if a row has fewer separators.
        fields.resize(7);
        for (AnsiString& f : fields) TrimBlanks(f);
        // The columns: value, dispersion, minimum, maximum, spheres, observations.
        const AnsiString values[] = {fields[2], fields[3], fields[4], fields[5], fields[1], fields[6]};
        for (int c = 0; c < 6; ++c) cell(values[c], c, 1);
        if (k > 0 && FAtomList) {
          AnsiString atoms;
          for (int q = 1; q <= k; ++q) {
            const uint32_t at = static_cast<uint32_t>(r * k + q);
            if (at > FAtomList->MaxIndex()) break;
            atoms += (q > 1 ? "," : "") + AnsiString("  ") + IntToStr(FAtomList->GetData(at));
          }
          cell(atoms, 6, 3);
        }
        y += 1.5 * s;
      }
    }
    return page.release();
  } catch (const std::exception&) {
    return nullptr;
  }
}
