// The toolbar row between the menu and the document windows, and the status bar below them.
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <functional>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/painterdevice.h"
#include "platform/gui/bevel.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/statusbar.h"
#include "platform/gui/stdctrls.h"
#include "shell/ui/mainform.h"

namespace {

// Builds the main window's toolbar and status bar from code and gives their heights to the rest of
// the form. BuildToolbar makes the panel first, then places the buttons, the bevels and the
// database labels on it at fixed positions and ties them to the form's click handlers. A button's
// picture is drawn at run time into a two-frame strip by SetGlyph, either from the Qt style's
// icons or from a small drawing of two windows. The height and status text methods read the
// controls made here, so both build methods must run before them.
constexpr int32_t PanelToolHeight = 33;
constexpr int GlyphSize = 16;

// A glyph strip: the normal face, then the disabled one. Each frame stands on the button's face
// colour, which its bottom-left pixel gives the button as the transparent one.
void SetGlyph(TSpeedButton* Button, const std::function<void(QPainter&, QIcon::Mode)>& Draw) {
  // The extra two pixels leave a one-pixel border round the 16-pixel picture. A frame is 18 by 18
  // and the strip 36 by 18, and the border keeps the bottom-left pixel in the fill colour, which
  // the transparency depends on.
  const int frame = GlyphSize + 2;
  QImage strip(frame * 2, frame, QImage::Format_RGB32);
  strip.fill(ToQColor(ColorToRGB(Button->Color())));
  QPainter painter(&strip);
  // The offsets add up: the normal face is drawn from (1, 1), the disabled one from (19, 1). Draw
  // therefore works in coordinates from 0 to 15 both times and must leave the painter's
  // transformation as it found it.
  painter.translate(1, 1);
  Draw(painter, QIcon::Normal);
  painter.translate(frame, 0);
  Draw(painter, QIcon::Disabled);
  // The painter has to let go of the strip before the button takes the image.
  painter.end();
  Button->Glyph()->SetImage(strip);
  Button->SetNumGlyphs(2);
}

void SetStandardGlyph(TSpeedButton* Button, QStyle::StandardPixmap Icon) {
  const QIcon icon = QApplication::style()->standardIcon(Icon);
  // The icon can be captured by reference because SetGlyph calls the drawing before it returns,
  // while the local icon still exists.
  SetGlyph(Button, [&icon](QPainter& Painter, QIcon::Mode Mode) {
    Painter.drawPixmap(0, 0, icon.pixmap(GlyphSize, GlyphSize, Mode));
  });
}

// Two framed windows, one above the other or side by side.
void SetTileGlyph(TSpeedButton* Button, bool SideBySide) {
  SetGlyph(Button, [SideBySide](QPainter& Painter, QIcon::Mode Mode) {
    const QColor ink = Mode == QIcon::Normal ? QColor(0, 0, 128) : QColor(128, 128, 128);
    Painter.setPen(ink);
    for (int i = 0; i < 2; ++i) {
      // Side by side the frames start at x 1 and 8, stacked at y 1 and 8. Qt's drawRect with a
      // one-pixel pen covers one pixel more than the given width and height, so a frame of width 6
      // fills columns 1 to 7 and the next begins right after it at 8. The title bar's width + 1
      // matches that outline.
      const QRect r = SideBySide ? QRect(1 + i * 7, 2, 6, 12) : QRect(1, 1 + i * 7, 13, 6);
      Painter.fillRect(r.x(), r.y(), r.width() + 1, 2, ink);
      Painter.drawRect(r);
    }
  });
}

}  // namespace

// The panel has to exist before anything else here, since the helpers below parent their controls
// to it. Lefts are written out by hand: the first group steps by 28 with buttons 25 wide, so a
// button added in between means moving those after it.
void TMainZarnForm::BuildToolbar() {
  PanelTool = new TPanel(this);
  PanelTool->SetName("PanelTool");
  PanelTool->SetParent(this);
  PanelTool->SetAlign(alTop);
  PanelTool->SetHeight(PanelToolHeight);
  PanelTool->SetCaption("");
  PanelTool->SetParentColor(false);

  // The buttons stand disabled until the state rules enable them.
  using TFace = std::function<void(TSpeedButton*)>;
  // Makes one button owned by the form and centred vertically in the panel: a height of 25 gives a
  // top of (33 - 25) / 2 = 4, one of 22 gives 5. The face is set last because SetGlyph reads the
  // button's colour. The click handler is left to the caller.
  auto button = [this](const char* Name, int32_t Left, int32_t Size, int32_t Height, const AnsiString& Hint,
                       const TFace& SetFace) {
    auto* b = new TSpeedButton(this);
    b->SetName(Name);
    b->SetParent(PanelTool);
    b->SetBounds(Left, (PanelToolHeight - Height) / 2, Size, Height);
    b->SetFlat(true);
    b->SetHint(Hint);
    b->SetShowHint(true);
    b->SetEnabled(false);
    SetFace(b);
    return b;
  };
  // The returned face captures its icon by value, because it is called after this helper has
  // returned.
  auto icon = [](QStyle::StandardPixmap Icon) -> TFace {
    return [Icon](TSpeedButton* b) { SetStandardGlyph(b, Icon); };
  };
  auto tiles = [](bool SideBySide) -> TFace {
    return [SideBySide](TSpeedButton* b) { SetTileGlyph(b, SideBySide); };
  };
  SpeedNew = button("SpeedNew", 4, 25, 25, "New database|Create a new database", icon(QStyle::SP_FileIcon));
  SpeedOpen =
      button("SpeedOpen", 32, 25, 25, "Open a database|Open a database", icon(QStyle::SP_DirOpenIcon));
  SpeedExport = button("SpeedExport", 60, 25, 25, "Export", icon(QStyle::SP_ArrowUp));
  SpeedImport = button("SpeedImport", 88, 25, 25, "Import", icon(QStyle::SP_ArrowDown));
  SpeedEditFields =
      button("SpeedEditFields", 116, 25, 25, "Edit fields", icon(QStyle::SP_FileDialogDetailedView));
  SpeedSearchFind = button("SpeedSearchFind", 144, 25, 25, "Find", icon(QStyle::SP_FileDialogContentsView));
  SpeedEditForm = button("SpeedEditForm", 172, 25, 25, "Edit form", icon(QStyle::SP_FileDialogInfoView));
  SpeedEditTable = button("SpeedEditTable", 200, 25, 25, "Edit table", icon(QStyle::SP_FileDialogListView));
  SpeedTileH = button("SpeedTileH", 228, 25, 25, "Tile database windows horizontally", tiles(false));
  SpeedTileV = button("SpeedTileV", 256, 25, 25, "Tile database windows vertically", tiles(true));
  // The buttons that forward to built commands; UpdateMenuItems gives them the entries' states.
  SpeedNew->OnClick = [this](TObject* Sender) { FileNewItemClick(Sender); };
  SpeedOpen->OnClick = [this](TObject* Sender) { SpeedOpenClick(Sender); };
  SpeedExport->OnClick = [this](TObject* Sender) { FileExportItemClick(Sender); };
  SpeedImport->OnClick = [this](TObject* Sender) { FileImportItemClick(Sender); };
  SpeedEditFields->OnClick = [this](TObject* Sender) { SpeedEditFieldsClick(Sender); };
  SpeedSearchFind->OnClick = [this](TObject* Sender) { SpeedSearchFindClick(Sender); };
  SpeedEditForm->OnClick = [this](TObject* Sender) { SpeedEditFormClick(Sender); };
  SpeedEditTable->OnClick = [this](TObject* Sender) { SpeedEditTableClick(Sender); };
  SpeedTileH->OnClick = [this](TObject* Sender) { SpeedTileHClick(Sender); };
  SpeedTileV->OnClick = [this](TObject* Sender) { SpeedTileVClick(Sender); };
  Bevel1 = new TBevel(this);
  Bevel1->SetName("Bevel1");
  Bevel1->SetParent(PanelTool);
  Bevel1->SetBounds(288, 0, 2, PanelToolHeight);
  SpeedIndexSearch =
      button("SpeedIndexSearch", 296, 23, 22,
             "Parse text data at clipboard for InChI, InChIKey, CAS, SMILES and Identifiers. Find "
             "and select structures in all opened databases",
             icon(QStyle::SP_FileDialogStart));
  SpeedCopyInChI = button("SpeedCopyInChI", 324, 23, 22, "Copy InChI", icon(QStyle::SP_FileLinkIcon));
  SpeedCopyInChIKey =
      button("SpeedCopyInChIKey", 352, 23, 22, "Copy InChI key", icon(QStyle::SP_DriveNetIcon));
  Bevel2 = new TBevel(this);
  Bevel2->SetName("Bevel2");
  Bevel2->SetParent(PanelTool);
  Bevel2->SetBounds(384, 0, 2, PanelToolHeight);
  SpeedIndexSearch->OnClick = [this](TObject* Sender) { SpeedIndexSearchClick(Sender); };
  SpeedCopyInChI->OnClick = [this](TObject* Sender) { SpeedCopyInChIClick(Sender); };
  SpeedCopyInChIKey->OnClick = [this](TObject* Sender) { SpeedCopyInChIClick(Sender); };
  SpeedAdd =
      button("SpeedAdd", 392, 23, 22, "Add data to internal clipboard", icon(QStyle::SP_FileDialogNewFolder));
  SpeedAdd->OnClick = [this](TObject* Sender) { SpeedAddClick(Sender); };
  // This button is the exception to the disabled start: SpeedAddClick loads its picture from a
  // file and does not need an active document.
  SpeedAdd->SetEnabled(true);

  // The database labels stand at the right end; their texts and places follow the active database.
  auto label = [this](const char* Name, int32_t Top, const AnsiString& Hint) {
    auto* l = new TLabel(this);
    l->SetName(Name);
    l->SetParent(PanelTool);
    l->SetAutoSize(true);
    l->SetCaption("");
    // Only a provisional place, since the caption is still empty and the label sizes itself to its
    // text. PanelLazyResize computes the real one from the label's width, so it has to run again
    // when a caption changes.
    l->SetLeft(PanelTool->ClientWidth() - 4);
    l->SetTop(Top);
    l->SetAnchors(akTop | akRight);
    l->SetHint(Hint);
    l->SetShowHint(true);
    return l;
  };
  LabelDescription = label("LabelDescription", 2, "Selected database description");
  LabelServer = label("LabelServer", 16, "WWW access to additional information");
  LabelServer->Font()->SetStyle({fsUnderline});
  LabelServer->Font()->SetColor(clNavy);
  LabelServer->SetCursor(crHandPoint);
  LabelContact = label("LabelContact", 16, "E-mail to the selected database owner");
  LabelContact->SetCursor(crHandPoint);
  LabelServer->OnClick = [this](TObject* Sender) { LabelServerClick(Sender); };
  LabelContact->OnClick = [this](TObject* Sender) { LabelContactClick(Sender); };
  // Attached last, because the handler reads all three labels and they must exist by the time it
  // runs.
  PanelTool->OnResize = [this](TObject* Sender) { PanelLazyResize(Sender); };
}

void TMainZarnForm::BuildStatusBar() {
  StatusBar = new TStatusBar(this);
  StatusBar->SetName("StatusBar");
  StatusBar->SetParent(this);
  // The order of these calls fixes the indexes SetStatusPanel takes: 0 for the panel 600 wide, 1
  // for the one 1200 wide.
  StatusBar->AddPanel()->SetWidth(600);
  StatusBar->AddPanel()->SetWidth(1200);
}

int32_t TMainZarnForm::ToolPanelHeight() const {
  return PanelTool->Height();
}

int32_t TMainZarnForm::StatusBarHeight() const {
  return StatusBar->Height();
}

// An index without a panel is ignored. A negative width changes the text alone and keeps the
// panel's present width, while 0 is a real width and is applied.
void TMainZarnForm::SetStatusPanel(int32_t Index, int32_t Width, const AnsiString& Text) {
  if (Index < 0 || Index >= StatusBar->PanelCount()) return;
  TStatusPanel* panel = StatusBar->Panels(Index);
  if (Width >= 0) panel->SetWidth(Width);
  panel->SetText(Text);
}
