/*
 * Draws the editor's pictures onto sheets and saves them as PNG files for looking over. OfKind
 * picks the table entries of one kind, a sheet function lays them out in a grid or in rows, each
 * at its own size and enlarged, with its caption, and WriteContactSheets saves the results one
 * after another. Command and light pictures pass through OnFace first, while option pictures are
 * painted as DrawPicture gives them.
 */
#include "editor/tools/generator/contactsheets.h"

#include <QImage>
#include <QPainter>
#include <vector>

#include "editor/tools/picturetable.h"

namespace {

// Used both for the replaced pixels and for the ground behind the pictures; the two must be equal
// for transparent parts to disappear.
const QColor Face(0xF0, 0xF0, 0xF0);

// The picture with its transparent colour shown as the button face.
QImage OnFace(const TPictureEntry& e) {
  QImage image = DrawPicture(e);
  // The bottom-left pixel names the transparent colour. It is copied before the loop, which
  // overwrites that pixel too, and each pixel of exactly this colour is replaced, also inside the
  // drawing.
  const QRgb key = image.pixel(0, image.height() - 1);
  for (int y = 0; y < image.height(); y++)
    for (int x = 0; x < image.width(); x++)
      if (image.pixel(x, y) == key) image.setPixel(x, y, Face.rgb());
  return image;
}

std::vector<const TPictureEntry*> OfKind(TPictureKind kind, size_t from, size_t count) {
  std::vector<const TPictureEntry*> list;
  for (const TPictureEntry& e : EditorPictures())
    if (e.Kind == kind) list.push_back(&e);
  // The slice counts within the kind, not within the whole table: with 70 glyphs, from 64 and
  // count 64 give the last 6. Without this check a start past the end would form an invalid
  // iterator.
  if (from >= list.size()) return {};
  return {list.begin() + static_cast<long>(from),
          list.begin() + static_cast<long>(std::min(list.size(), from + count))};
}

// Cells of 130 x 120: the picture four times enlarged, at its size beside it, and the label.
QImage CommandSheet(const std::vector<const TPictureEntry*>& entries) {
  constexpr int Columns = 8, CellW = 130, CellH = 118;
  // Rounds up, so 9 entries give (9 + 7) / 8 = 2 rows. No entries give a height of 0, a null image
  // that cannot be saved.
  const int rows = static_cast<int>((entries.size() + Columns - 1) / Columns);
  QImage sheet(Columns * CellW, rows * CellH, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter p(&sheet);
  p.setFont(QFont("Liberation Sans", 8));
  for (size_t i = 0; i < entries.size(); i++) {
    // Fills row by row: entry 10 lands in column 2 of row 1, at x 260 and y 118.
    const int x = static_cast<int>(i % Columns) * CellW, y = static_cast<int>(i / Columns) * CellH;
    const QImage image = OnFace(*entries[i]);
    p.fillRect(x + 4, y + 4, 88, 88, Face);
    // The target is fixed at 80 x 80, four times a 20 x 20 picture; the 88 and 28 pixel panels
    // leave a border of 4 around both sizes.
    p.drawImage(QRect(x + 8, y + 8, 80, 80), image);
    p.fillRect(x + 98, y + 4, 28, 28, Face);
    p.drawImage(x + 102, y + 8, image);
    p.setPen(Qt::black);
    p.drawText(QRect(x + 2, y + 93, CellW - 4, 24), Qt::AlignLeft | Qt::TextWordWrap,
               QString::number(entries[i]->Command) + " " + QString::fromStdString(entries[i]->Caption));
  }
  return sheet;
}

QImage OptionSheet() {
  const auto entries = OfKind(TPictureKind::Option, 0, 100);
  // One row of 62 pixels per entry, with 4 spare above and below, so an enlarged picture stays in
  // its row up to a height of 15.
  QImage sheet(430, static_cast<int>(entries.size()) * 62 + 8, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter p(&sheet);
  p.setFont(QFont("Liberation Sans", 9));
  for (size_t i = 0; i < entries.size(); i++) {
    const int y = static_cast<int>(i) * 62 + 4;
    const QImage image = DrawPicture(*entries[i]);
    p.setPen(Qt::black);
    p.drawText(8, y + 12, QString::fromStdString(entries[i]->Caption));
    p.drawImage(90, y + 1, image);
    p.drawImage(QRect(160, y, image.width() * 4, image.height() * 4), image);
  }
  return sheet;
}

QImage LightSheet() {
  const auto entries = OfKind(TPictureKind::Light, 0, 100);
  constexpr int Columns = 4, CellW = 200, CellH = 84;
  const int rows = static_cast<int>((entries.size() + Columns - 1) / Columns);
  QImage sheet(Columns * CellW, rows * CellH, QImage::Format_RGB32);
  // The whole sheet has the face colour, so the pictures need no panels of their own.
  sheet.fill(Face);
  QPainter p(&sheet);
  p.setFont(QFont("Liberation Sans", 8));
  for (size_t i = 0; i < entries.size(); i++) {
    const int x = static_cast<int>(i % Columns) * CellW, y = static_cast<int>(i / Columns) * CellH;
    const QImage image = OnFace(*entries[i]);
    // The enlargement has 76 pixels before the small picture at x + 80, enough for a width of 19.
    p.drawImage(QRect(x + 4, y + 4, image.width() * 4, image.height() * 4), image);
    p.drawImage(x + 80, y + 20, image);
    p.setPen(Qt::black);
    p.drawText(x + 104, y + 32, QString::fromStdString(entries[i]->Caption));
  }
  return sheet;
}

}  // namespace

// The chain stops at the first sheet that fails to save; those already written stay. The folder
// must exist, as saving does not create it. The two glyph sheets have room for 128 pictures and
// the speed bar sheet for 64, and entries beyond that appear on no sheet.
bool WriteContactSheets(const QString& Folder) {
  return CommandSheet(OfKind(TPictureKind::Glyph, 0, 64)).save(Folder + "/glyphs-1.png") &&
         CommandSheet(OfKind(TPictureKind::Glyph, 64, 64)).save(Folder + "/glyphs-2.png") &&
         CommandSheet(OfKind(TPictureKind::SpeedBar, 0, 64)).save(Folder + "/speedbar.png") &&
         OptionSheet().save(Folder + "/options.png") && LightSheet().save(Folder + "/lights.png");
}
