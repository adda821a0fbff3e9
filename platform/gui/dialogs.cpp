/*
 * Runs the file, font and colour dialogs on Qt's own widgets and copies the result back into the
 * component when the user accepts. Execute first offers the dialog to a hook shared by all dialog
 * classes; only without one does the class's ShowDialog run. The file dialog also reports user
 * actions through its Do methods, which store the new state before calling the handler. Its
 * optional panel room is a control whose widget enters the dialog's grid layout on show and leaves
 * it before the dialog is destroyed.
 */
#include "platform/gui/dialogs.h"

#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QStringList>
#include <algorithm>
#include <functional>

#include "platform/graphics/fonts.h"
#include "platform/gui/application.h"
#include "platform/gui/control.h"
#include "platform/gui/qtconv.h"
#include "platform/rtl/ansi.h"

namespace {

TCommonDialog::TExecuteHook& Hook() {
  static TCommonDialog::TExecuteHook hook;
  return hook;
}

class TFileDialogRoom;

// The room's widget: the dialog's layout places it, and the control follows.
class TFileDialogRoomWidget : public QWidget {
 public:
  explicit TFileDialogRoomWidget(TFileDialogRoom* Room) : FRoom(Room) {}

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  TFileDialogRoom* FRoom;
};

// Size passes both ways here. A caller's SetBounds fixes the widget's height for the layout, and
// the layout's placement comes back through the widget's events to Placed.
class TFileDialogRoom : public TWinControl {
 public:
  explicit TFileDialogRoom(TComponent* AOwner) : TWinControl(AOwner) {
    // The widget must be set first, because the SetBounds and SetVisible below both use it.
    SetWidget(new TFileDialogRoomWidget(this));
    SetBounds(0, 0, 0, 0);
    SetVisible(false);
  }
  // The room has no parent control: while it stands in a dialog its widget shows and hides
  // itself, and the dialog keeps the height of its other rows.
  void SetVisible(bool value) override {
    // The old state is compared before the base call changes it, so a repeated call does not
    // resize the dialog twice. With a height of 40 and a spacing of 6, showing adds 46 to the
    // dialog and hiding takes 46 away.
    const bool changed = value != Visible();
    TWinControl::SetVisible(value);
    QWidget* dialog = Widget()->parentWidget();
    // Outside a dialog only the control's flag changes; Enter applies it to the widget later.
    if (!dialog || !changed) return;
    Widget()->setVisible(value);
    const int spacing = dialog->layout() ? std::max(0, dialog->layout()->spacing()) : 0;
    const int grown = value ? Height() + spacing : -(Height() + spacing);
    dialog->resize(dialog->width(), dialog->height() + grown);
  }
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override {
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    Widget()->setFixedHeight(std::max(0, AHeight));
  }
  void Placed(const QRect& Place) {
    // Calls the base version on purpose: the override would turn the height given by the layout
    // into a new fixed height.
    TWinControl::SetBounds(Place.x(), Place.y(), Place.width(), Place.height());
  }
  // Puts the room into the last row of the dialog's layout, or takes it out again.
  void Enter(QWidget* Dialog) {
    auto* grid = qobject_cast<QGridLayout*>(Dialog->layout());
    // Without a grid layout the room stays without a parent, and Leave then has nothing to undo.
    if (!grid) return;
    Widget()->setParent(Dialog);
    // Rows count from 0, so rowCount() is the first row after the existing ones; the room spans
    // all columns.
    grid->addWidget(Widget(), grid->rowCount(), 0, 1, grid->columnCount());
    // Qt hides a widget when its parent changes, so the visibility has to be set again after
    // setParent.
    Widget()->setVisible(Visible());
  }
  void Leave() {
    QWidget* dialog = Widget()->parentWidget();
    if (!dialog) return;
    if (dialog->layout()) dialog->layout()->removeWidget(Widget());
    Widget()->hide();
    // A Qt parent deletes its children, so the widget is detached to outlive the dialog and serve
    // the next showing.
    Widget()->setParent(nullptr);
  }
};

// Calls Shown once, when the dialog first shows: the dialog makes its widgets only then.
class TFileDialogShowWatch : public QObject {
 public:
  explicit TFileDialogShowWatch(std::function<void()> Shown) : FShown(std::move(Shown)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && FShown) {
      // The function is moved out and the field cleared before the call, so a further show event,
      // even one during the call, finds nothing to run.
      std::function<void()> shown = std::move(FShown);
      FShown = nullptr;
      shown();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> FShown;
};

void TFileDialogRoomWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // While the widget has no parent its geometry does not come from a layout, and the control keeps
  // the bounds it was given.
  if (parentWidget()) FRoom->Placed(geometry());
}

void TFileDialogRoomWidget::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (parentWidget()) FRoom->Placed(geometry());
}

}  // namespace

void TCommonDialog::SetExecuteHook(TExecuteHook hook) {
  Hook() = std::move(hook);
}

bool TCommonDialog::Execute() {
  // The hook replaces ShowDialog entirely, so the file dialog's events fire only if the hook calls
  // the Do methods.
  if (Hook()) return Hook()(this);
  return ShowDialog();
}

// ---------------------------------------------------------------------------------------------

std::vector<AnsiString> TOpenDialog::NameFilters() const {
  std::vector<AnsiString> parts;
  size_t start = 0;
  // The "<=" lets an empty last part count: "Text|" gives two parts, and an empty filter gives
  // one.
  while (start <= FFilter.size()) {
    size_t bar = FFilter.find('|', start);
    if (bar == AnsiString::npos) bar = FFilter.size();
    parts.push_back(FFilter.substr(start, bar - start));
    start = bar + 1;
  }
  std::vector<AnsiString> result;
  // Parts are taken in pairs, and a description without masks at the end is dropped. An empty
  // filter therefore gives no name filters.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    // One blank between masks: Qt keeps filters simplified and would not find one with more.
    AnsiString masks;
    for (char c : parts[i + 1]) {
      // A run of semicolons and blanks becomes one blank, and leading ones vanish: "*.asc; *.txt"
      // becomes "*.asc *.txt".
      if (c == ';' || c == ' ') {
        if (!masks.empty() && masks.back() != ' ') masks += ' ';
      } else {
        masks += c;
      }
    }
    while (!masks.empty() && masks.back() == ' ') masks.pop_back();
    // A description that already ends with its masks ("ASCII file (*.asc;*.txt)") takes Qt's form
    // of them instead, so that they are not shown twice.
    AnsiString description = parts[i];
    const AnsiString shown = " (" + parts[i + 1] + ")";
    if (description.size() > shown.size() && description.ends_with(shown))
      description.resize(description.size() - shown.size());
    result.push_back(description + " (" + masks + ")");
  }
  return result;
}

AnsiString TOpenDialog::WithDefaultExt(const AnsiString& name) const {
  if (FDefaultExt.empty() || name.empty()) return name;
  QFileInfo info(ToQString(name));
  if (!info.suffix().isEmpty()) return name;
  // The extension may be given with or without its dot: ".txt" and "txt" both turn "report" into
  // "report.txt".
  AnsiString ext = FDefaultExt[0] == '.' ? FDefaultExt.substr(1) : FDefaultExt;
  return name + "." + ext;
}

TWinControl* TOpenDialog::PanelRoom() {
  // The dialog component owns the room, and later calls return the same one. ShowDialog casts this
  // field back to TFileDialogRoom, so it must not hold another kind of control.
  if (!FPanelRoom) FPanelRoom = new TFileDialogRoom(this);
  return FPanelRoom;
}

void TOpenDialog::DoShow() {
  if (OnShow) OnShow(this);
}

void TOpenDialog::DoSelectionChange(const AnsiString& fileName) {
  FFileName = fileName;
  if (OnSelectionChange) OnSelectionChange(this);
}

void TOpenDialog::DoTypeChange(int32_t filterIndex) {
  FFilterIndex = filterIndex;
  if (OnTypeChange) OnTypeChange(this);
}

void TOpenDialog::DoClose() {
  if (OnClose) OnClose(this);
}

bool TOpenDialog::ShowDialog() {
  QFileDialog dialog(nullptr, ToQString(FTitle), ToQString(FInitialDir));
  // The panel room needs Qt's own dialog, since a native one has no Qt grid layout to enter.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(Saving() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (Saving()) {
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt asks before overwriting unless told not to, so the option is the reverse of the prompt
    // flag.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(FOptions & ofOverwritePrompt));
  } else {
    // Multiple selection is tested first and also demands existing files, whether or not
    // ofFileMustExist is set.
    dialog.setFileMode((FOptions & ofAllowMultiSelect) ? QFileDialog::ExistingFiles
                       : (FOptions & ofFileMustExist)  ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
  }
  QStringList filters;
  for (const auto& f : NameFilters()) filters << ToQString(f);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // The index counts from 1, so 2 selects filters[1]. A value outside the list leaves the
    // dialog's own choice.
    if (FFilterIndex >= 1 && FFilterIndex <= filters.size())
      dialog.selectNameFilter(filters[FFilterIndex - 1]);
  }
  if (!FDefaultExt.empty()) dialog.setDefaultSuffix(ToQString(FDefaultExt));
  if (!FFileName.empty()) dialog.selectFile(ToQString(FFileName));
  // Browsing overwrites FFileName through DoSelectionChange, so the name is saved before the
  // signals are connected and put back on cancel.
  const AnsiString chosenBefore = FFileName;
  QObject::connect(&dialog, &QFileDialog::currentChanged,
                   [this](const QString& path) { DoSelectionChange(FromQString(path)); });
  QObject::connect(&dialog, &QFileDialog::filterSelected, [this, &filters](const QString& filter) {
    // indexOf gives -1 for a filter not in the list, which becomes index 0.
    DoTypeChange(static_cast<int32_t>(filters.indexOf(filter)) + 1);
  });
  // The room (which the show event may make) enters the dialog once it has shown, and leaves it
  // before the dialog goes, whatever ends it.
  struct TRoomStay {
    // Locals are destroyed in reverse order, so this must stay declared after the dialog for Leave
    // to run while the dialog still exists.
    TFileDialogRoom* Room = nullptr;
    ~TRoomStay() {
      if (Room) Room->Leave();
    }
  } stay;
  TFileDialogShowWatch watch([&] {
    DoShow();
    stay.Room = static_cast<TFileDialogRoom*>(FPanelRoom);
    if (stay.Room) stay.Room->Enter(&dialog);
  });
  dialog.installEventFilter(&watch);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  // The close handler runs before the result is stored: it sees the last highlighted name and the
  // file list of an earlier run.
  DoClose();
  if (!accepted) {
    FFileName = chosenBefore;
    return false;
  }
  // The list is cleared only after acceptance, so a cancelled dialog keeps the earlier files.
  FFiles.Clear();
  for (const QString& f : dialog.selectedFiles()) FFiles.Add(WithDefaultExt(FromQString(f)));
  if (FFiles.Count() > 0) FFileName = FFiles.Strings(0);
  FFilterIndex = static_cast<int32_t>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  return true;
}

// ---------------------------------------------------------------------------------------------

bool TFontDialog::ShowDialog() {
  bool ok = false;
  QFont initial = MakeQFont(FFont.LogFont(), 1.0);
  QFont chosen = QFontDialog::getFont(&ok, initial, nullptr, QString(), QFontDialog::DontUseNativeDialog);
  if (!ok) return false;
  FFont.SetName(FromQString(chosen.family()));
  // Qt reports -1 as the point size of a font set in pixels. The pixel size is then stored as a
  // negative height, which in the VCL means character height rather than cell height.
  if (chosen.pointSize() > 0)
    FFont.SetSize(chosen.pointSize());
  else if (chosen.pixelSize() > 0)
    FFont.SetHeight(-chosen.pixelSize());
  // Built from an empty set, so styles the user switched off are removed.
  TFontStyles style;
  if (chosen.bold()) style.Include(fsBold);
  if (chosen.italic()) style.Include(fsItalic);
  if (chosen.underline()) style.Include(fsUnderline);
  if (chosen.strikeOut()) style.Include(fsStrikeOut);
  FFont.SetStyle(style);
  return true;
}

bool TColorDialog::ShowDialog() {
  // System colours are resolved to plain RGB for Qt, and an accepted choice is stored as plain RGB
  // too.
  COLORREF rgb = ColorToRGB(FColor);
  QColor chosen = QColorDialog::getColor(QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)), nullptr,
                                         QString(), QColorDialog::DontUseNativeDialog);
  // Qt returns an invalid colour on cancel; FColor then keeps its value.
  if (!chosen.isValid()) return false;
  FColor = static_cast<TColor>(RGB(static_cast<uint8_t>(chosen.red()), static_cast<uint8_t>(chosen.green()),
                                   static_cast<uint8_t>(chosen.blue())));
  return true;
}
