// The workbook of the analog search: each query's row with its picture and data values, and its
// analogs with pictures, formulas, weights and similarities.

#include <cmath>
#include <memory>

#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/gdidevice.h"
#include "platform/graphics/metafile.h"
#include "platform/graphics/pictures.h"
#include "platform/graphics/screenres.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"
#include "platform/spreadsheet/workbook.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "recordsets/analogreport.h"

namespace {

// The structure as an enhanced metafile of the picture size (0.01 mm over the pixels, the label
// font Arial of height -14 scaled with the drawing), stored as a PNG rendered from it; "" for a
// structure without atoms.
std::string StructurePicture(TDrawMolecule& Mol, int32_t Width, int32_t Height) {
  // An empty result tells the caller to leave the cell without a picture; a size of 0 gives it
  // too.
  if (Mol.FAtom->NAtoms() == 0 || Width <= 0 || Height <= 0) return {};
  const double ppi = ScreenPixelsPerInch;
  LOGFONT font{};
  font.lfHeight = -14;
  font.lfWeight = 400;
  const char16_t arial[] = u"Arial";
  std::copy(std::begin(arial), std::end(arial), font.lfFaceName);
  // The font and its scaling are set on the molecule itself and remain after the picture is made.
  Mol.SetStructureLogFont(font);
  Mol.SetFontScaling(true);
  TMetafile picture;
  picture.SetWidth(Width);
  picture.SetHeight(Height);
  {
    // The canvas lives only in this block: the metafile is complete once the canvas is destroyed,
    // and it is drawn below.
    TMetafileCanvas canvas(&picture, nullptr);
    // The mapping mode comes first, because the extents set below have effect only in a mode that
    // allows them. At 96 pixels an inch, a width of 150 pixels becomes 3969 units.
    SetMapMode(canvas.Handle(), MM_ANISOTROPIC);
    SetWindowExtEx(canvas.Handle(), static_cast<int32_t>(std::lround(2540.0 * Width / ppi)),
                   static_cast<int32_t>(std::lround(2540.0 * Height / ppi)));
    SetViewportExtEx(canvas.Handle(), Width, Height);
    Mol.MetafileSave(&canvas, 0, 0, static_cast<float>(Width / ppi), static_cast<float>(Height / ppi),
                     nullptr, static_cast<int>(std::lround(2540.0 * 14 / ppi)), false, 0);
  }
  TBitmap bitmap;
  bitmap.SetSize(Width, Height);
  // The metafile paints only the drawing, so the background is filled white beforehand.
  bitmap.Canvas()->Brush()->SetColor(clWhite);
  bitmap.Canvas()->FillRect(TRect{0, 0, Width, Height});
  bitmap.Canvas()->StretchDraw(TRect{0, 0, Width, Height}, &picture);
  TPngImage png;
  png.Assign(bitmap);
  return png.SaveToBytes();
}

AnsiString WithoutLineBreaks(AnsiString s) {
  std::erase_if(s, [](char c) { return c == '\r' || c == '\n'; });
  return s;
}

// Rounds halves away from zero: 0.85714 with 3 decimals goes through 857.14 and 857 to 0.857.
double Rounded(double v, int decimals) {
  const double f = std::pow(10.0, decimals);
  return std::round(v * f) / f;
}

}  // namespace

std::unique_ptr<TWorkbook> AnalogWorkbook(const TAnalogArguments& A, const TAnalogQueries& Q,
                                          const TAnalogOperation& Op, TDBManager& Database) {
  auto book = std::make_unique<TWorkbook>();
  TWorksheet& sheet = book->Sheet(1);
  const int32_t pw = A.PictureWidth, ph = A.PictureHeight;
  sheet.SetText(1, 1, WithoutLineBreaks(Q.IDName));
  sheet.SetText(1, 2, ExtractFileName(Op.StringData1));
  // The sheet column of each data column, 0 for the identifier, which already has column 1. With
  // ID, CAS and Batch, where ID is the identifier, this holds 0, 3, 4; the analogs then begin at
  // column 5 and their similarity stands in column 9.
  std::vector<int32_t> dataColumn(Q.Columns.size(), 0);
  int32_t col = 3;
  for (size_t c = 0; c < Q.Columns.size(); ++c)
    if (Q.Columns[c] != Q.IDName) {
      dataColumn[c] = col;
      sheet.SetText(1, col++, Q.Columns[c]);
    }
  const int32_t analogColumn = col;
  const char* headers[] = {"Molecular formula", "Molecular weight", "Tanimoto similarity"};
  sheet.SetText(1, analogColumn, A.IDFieldName);
  sheet.SetText(1, analogColumn + 1, "Analog from " + Database.DatabaseName());
  for (int32_t k = 0; k < 3; ++k) sheet.SetText(1, analogColumn + 2 + k, headers[k]);
  // Columns 2 and analogColumn + 1 hold pictures and grow with the picture width, 21 for 150
  // pixels and 42 for 300. Multiplying before dividing keeps the integer result from losing the
  // fraction.
  for (int32_t c = 1; c <= analogColumn + 4; ++c)
    sheet.SetColumnWidth(c, c == 2 || c == analogColumn + 1 ? pw * 21 / 150 : 16);

  int32_t row = 1;
  for (const auto& q : Q.Items) {
    // The first place holds the best analog, so a 0 there means the query has none.
    if (!(q->fSimilarity[0] > 0) && !A.ListEmptyQueries) continue;
    ++row;
    sheet.SetRowHeight(row, ph * 115 / 150);
    sheet.SetText(row, 1, q->fMolID);
    if (std::string png = StructurePicture(*q->fSm, pw, ph); !png.empty()) sheet.AddPicture(row, 2, png);
    for (size_t c = 0; c < Q.Columns.size(); ++c)
      if (dataColumn[c] > 0 && !q->fSDFdata[c].empty()) sheet.SetText(row, dataColumn[c], q->fSDFdata[c]);
    for (size_t k = 0; k < kMaxAnalogs && q->fSimilarity[k] > 0; ++k) {
      // The first analog shares the query's row and each further one opens its own, so a query
      // with 3 analogs takes 3 rows.
      if (k > 0) sheet.SetRowHeight(++row, ph * 115 / 150);
      sheet.SetText(row, analogColumn, q->fIds[k]);
      sheet.SetNumber(row, analogColumn + 4, Rounded(q->fSimilarity[k], 3));
      // The identifier and similarity are already written, so a record that cannot be read still
      // keeps its row, with picture, formula and weight left blank.
      if (!Database.ReadEntry(q->fPhysicalRecNo[k])) continue;
      TSingleEntry* structure = Database.FOneEntry->EntryContent(0);
      if (structure == nullptr || !structure->FMolecule) continue;
      // The molecule belongs to the database's one entry, which the next ReadEntry fills anew, so
      // everything needed from it is taken in this turn.
      TDrawMolecule& mol = *structure->FMolecule;
      mol.DefineConn();
      sheet.SetText(row, analogColumn + 2, mol.DetermineFormula());
      sheet.SetNumber(row, analogColumn + 3, Rounded(mol.MolWeight(), 2));
      if (std::string png = StructurePicture(mol, pw, ph); !png.empty())
        sheet.AddPicture(row, analogColumn + 1, png);
    }
  }
  return book;
}
