/*
 * Builds the standard controls on Qt widgets, whose signals lead to Click, Change and the other
 * event methods through Guarded. Labels are the exception and are drawn on a canvas. Flags such as
 * FSettingText and FSetting are raised while code writes to a widget, so that Qt's echo is not
 * taken for the user's action. Combo and list boxes keep their strings in FItems, mirror each
 * change into the widget and then tell FHooks. The memo also converts positions, because its text
 * counts a line break as two characters and Qt's document as one.
 */
#include "platform/gui/stdctrls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

#include "platform/gui/application.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/forms.h"
#include "platform/gui/qtconv.h"

namespace {

// Runs an event handler on behalf of a Qt callback. Exceptions must not unwind through Qt's signal
// code, so a std::exception ends here and goes to the application; without an Application object
// it is dropped.
template <class F>
void Guarded(TObject* sender, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    if (Application) Application->HandleException(sender, e);
  }
}

// Check boxes and radio buttons take a click anywhere in their bounds, as on Windows.
template <class Base>
class TWholeButton : public Base {
 public:
  using Base::Base;

 protected:
  // Qt itself accepts only the area that the style names as clickable, which can be smaller than
  // the widget.
  bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

}  // namespace

// Paints the items of owner-drawn lists through the control's DrawItem on its canvas.
class TOwnerDrawDelegate : public QStyledItemDelegate {
 public:
  using TDraw = std::function<void(int32_t index, const TRect& rect, TOwnerDrawState state)>;
  using TMeasure = std::function<int32_t(int32_t index)>;
  // The delegate belongs to the owner's widget.
  TOwnerDrawDelegate(TWinControl* owner, TControlCanvas* canvas, TDraw draw, TMeasure measure)
      : QStyledItemDelegate(owner->Widget()),
        FOwner(owner),
        FCanvas(canvas),
        FDraw(std::move(draw)),
        FMeasure(std::move(measure)) {}

  // The view calls this for each row it draws. The canvas is bound to Qt's painter only between
  // BeginPaint and EndPaint, so font and brush are set after the first, and a handler's exception
  // is caught inside so that the second still runs.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QWidget* device = option.widget ? option.widget : FOwner->Widget();
    FCanvas->BeginPaint(*painter, device->width(), device->height());
    TOwnerDrawState state = 0;
    if (option.state & QStyle::State_Selected) state |= odSelected;
    if (option.state & QStyle::State_HasFocus) state |= odFocused;
    if (!(option.state & QStyle::State_Enabled)) state |= odDisabled;
    // Font and brush are set up for each item: DrawItem starts with the highlight colours on a
    // selected row and with the control's own on any other.
    FCanvas->SetFont(FOwner->Font());
    FCanvas->Brush()->SetStyle(bsSolid);
    FCanvas->Brush()->SetColor((state & odSelected) ? clHighlight : FOwner->Color());
    if (state & odSelected) FCanvas->Font()->SetColor(clHighlightText);
    TRect rect = FromQRect(option.rect);
    try {
      FDraw(index.row(), rect, state);
      // Drawn last, so that the handler's painting does not cover it.
      if (state & odFocused) FCanvas->DrawFocusRect(rect);
    } catch (const std::exception& e) {
      if (Application) Application->HandleException(FOwner, e);
    }
    FCanvas->EndPaint();
  }

  // The view asks here for a row's height. FMeasure gives the control's item height or, for the
  // variable styles, what MeasureItem makes of it.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QSize(option.rect.width(), FMeasure(index.row()));
  }

 private:
  // The control and the canvas are borrowed and must outlive the delegate.
  TWinControl* FOwner;
  TControlCanvas* FCanvas;
  TDraw FDraw;
  TMeasure FMeasure;
};

// ---------------------------------------------------------------------------------------------

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetParentColor(true);
  SetBounds(0, 0, 65, 13);
}

void TLabel::SetAlignment(TAlignment v) {
  FAlignment = v;
  AdjustBounds();
  Invalidate();
}
void TLabel::SetLayout(TTextLayout v) {
  FLayout = v;
  Invalidate();
}
void TLabel::SetAutoSize(bool v) {
  FAutoSize = v;
  AdjustBounds();
}
void TLabel::SetWordWrap(bool v) {
  FWordWrap = v;
  AdjustBounds();
}
void TLabel::SetTransparent(bool v) {
  FTransparent = v;
  Invalidate();
}
void TLabel::SetShowAccelChar(bool v) {
  FShowAccelChar = v;
  // An & takes up room only when it is shown as a character, so the text is measured again.
  AdjustBounds();
}

void TLabel::TextChanged() {
  AdjustBounds();
  // AdjustBounds returns at once without AutoSize, so the repaint is requested separately.
  Invalidate();
}

// Both AdjustBounds and Paint use these flags, so the text is measured with the same line breaks
// and prefixes it is drawn with.
uint32_t TLabel::TextFlags() const {
  uint32_t flags = DT_EXPANDTABS;
  if (FWordWrap) flags |= DT_WORDBREAK;
  if (FAlignment == taRightJustify) flags |= DT_RIGHT;
  if (FAlignment == taCenter) flags |= DT_CENTER;
  if (!FShowAccelChar) flags |= DT_NOPREFIX;
  return flags;
}

// Fits the control to its text when AutoSize is on and loading is over. With WordWrap the present
// width is the limit at which lines break; without it the text alone decides the width.
// Left-aligned labels keep their left edge, right-aligned ones their right edge and centred ones
// their middle.
void TLabel::AdjustBounds() {
  if (!FAutoSize || Loading()) return;
  TCanvas* canvas = Canvas();
  canvas->SetFont(Font());
  TRect r = Rect(0, 0, FWordWrap ? Width() : 0, 0);
  // A blank stands in for an empty caption, or for a lone & that would draw nothing, so the label
  // keeps the height of one line.
  AnsiString text = FText.empty() || (FShowAccelChar && FText[0] == '&' && FText.size() == 1) ? " " : FText;
  DrawText(canvas->Handle(), text, r, TextFlags() | DT_CALCRECT);
  int32_t left = Left();
  // A label at 10 that is 100 wide and needs only 60 moves to 50, so its right edge stays at 110.
  if (!FWordWrap && FAlignment == taRightJustify) left = Left() + Width() - r.Right;
  if (!FWordWrap && FAlignment == taCenter) left = Left() + (Width() - r.Right) / 2;
  SetBounds(left, Top(), r.Right, r.Bottom);
}

void TLabel::Paint() {
  TCanvas* canvas = Canvas();
  TRect r = ClientRect();
  if (!FTransparent) {
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(r);
  }
  canvas->Brush()->SetStyle(bsClear);
  canvas->SetFont(Font());
  if (!Enabled()) canvas->Font()->SetColor(clGrayText);
  uint32_t flags = TextFlags();
  // The text is drawn from the top of r, so for the other layouts it is measured first and r moved
  // down. Text 14 high in a label 40 high leaves 26: it starts at 26 for the bottom and at 13 for
  // the centre.
  if (FLayout != tlTop) {
    TRect calc = r;
    DrawText(canvas->Handle(), FText, calc, flags | DT_CALCRECT);
    int32_t offset = r.Height() - calc.Height();
    r.Top += FLayout == tlBottom ? offset : offset / 2;
  }
  DrawText(canvas->Handle(), FText, r, flags);
}

// ---------------------------------------------------------------------------------------------

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
  auto* b = new QPushButton();
  // With Qt's auto-default, a button in a dialog would answer Enter merely because it has the
  // focus; here SetDefault decides that.
  b->setAutoDefault(false);
  SetWidget(b);
  SetTabStop(true);
  SetBounds(0, 0, 75, 25);
  QObject::connect(b, &QPushButton::clicked, b, [this] { Guarded(this, [&] { Click(); }); });
}

QPushButton* TButton::Button() const {
  return static_cast<QPushButton*>(Widget());
}

void TButton::SetDefault(bool v) {
  FDefault = v;
  Button()->setDefault(v);
}

void TButton::TextChanged() {
  Button()->setText(ToQString(FText));
}

// The form gets its modal result before the inherited Click runs, so code called from there can
// still replace it.
void TButton::Click() {
  if (TForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  TWinControl::Click();
}

// ---------------------------------------------------------------------------------------------

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner) {
  auto* e = new QLineEdit();
  SetWidget(e);
  SetTabStop(true);
  SetBounds(0, 0, 121, 21);
  QObject::connect(e, &QLineEdit::textChanged, e, [this] {
    // setText raises this signal too; TextChanged mutes it and calls Change itself.
    if (!FSettingText) Guarded(this, [&] { Change(); });
  });
}

QLineEdit* TEdit::Edit() const {
  return static_cast<QLineEdit*>(Widget());
}

AnsiString TEdit::GetText() const {
  return FromQString(Edit()->text());
}

void TEdit::TextChanged() {
  // Setting the text programmatically clears the modified flag and fires OnChange, as on Windows.
  FSettingText = true;
  Edit()->setText(ToQString(FText));
  FSettingText = false;
  // Runs even when the widget already held this text and Qt sent no signal. There is no Guarded
  // here, so a handler's exception reaches the code that set the text.
  Change();
}

void TEdit::Change() {
  if (OnChange) OnChange(this);
}

void TEdit::DoEnter() {
  // Selecting comes before the inherited DoEnter, so code run from there finds the text selected
  // and can still change the selection.
  if (FAutoSelect) Edit()->selectAll();
  TWinControl::DoEnter();
}

// Zero returns to plain display and removes the style sheet. For '*' the sheet names character
// code 42.
void TEdit::SetPasswordChar(char v) {
  FPasswordChar = v;
  Edit()->setEchoMode(v ? QLineEdit::Password : QLineEdit::Normal);
  // The typed characters show as this character, not as the style's own mask.
  const QString mask = v ? ToQString(AnsiString(1, v)) : QString();
  Edit()->setStyleSheet(mask.isEmpty() ? QString()
                                       : QString("QLineEdit { lineedit-password-character: %1; }")
                                             .arg(static_cast<int>(mask.at(0).unicode())));
}

void TEdit::SetMaxLength(int32_t v) {
  FMaxLength = v;
  // Zero or less lifts the limit: 32767 is the default maximum of QLineEdit.
  Edit()->setMaxLength(v > 0 ? v : 32767);
}

bool TEdit::ReadOnly() const {
  return Edit()->isReadOnly();
}
void TEdit::SetReadOnly(bool v) {
  Edit()->setReadOnly(v);
}
bool TEdit::Modified() const {
  return Edit()->isModified();
}
void TEdit::SetModified(bool v) {
  Edit()->setModified(v);
}
int32_t TEdit::SelStart() const {
  // Qt's selectionStart is -1 when nothing is selected, so the cursor position stands in for it.
  return Edit()->hasSelectedText() ? Edit()->selectionStart() : Edit()->cursorPosition();
}
void TEdit::SetSelStart(int32_t v) {
  // Moving the cursor drops the selection, so a caller sets the start first and the length after
  // it.
  Edit()->setCursorPosition(v);
}
int32_t TEdit::SelLength() const {
  return static_cast<int32_t>(Edit()->selectedText().size());
}
void TEdit::SetSelLength(int32_t v) {
  Edit()->setSelection(SelStart(), v);
}
AnsiString TEdit::SelText() const {
  return FromQString(Edit()->selectedText());
}
void TEdit::SelectAll() {
  Edit()->selectAll();
}

// ---------------------------------------------------------------------------------------------

std::vector<AnsiString> TMemoLines::Lines() const {
  // The lines are read from the editor on each call and not stored here, so the user's edits show
  // at once. The price is that each access by index splits the whole text.
  std::vector<AnsiString> lines;
  QString text = FMemo->Editor()->toPlainText();
  // Splitting an empty text would give one empty line, but an empty memo has no lines.
  if (text.isEmpty()) return lines;
  for (const QString& line : text.split('\n')) lines.push_back(FromQString(line));
  return lines;
}

// Joins the lines with CR LF between them and none after the last, then replaces the whole text.
// Put, Insert and Delete all end here, so each of them rewrites the editor's document, and the
// caret and the undo history do not survive.
void TMemoLines::SetLines(const std::vector<AnsiString>& lines) {
  AnsiString text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
  FMemo->SetText(text);
}

int32_t TMemoLines::GetCount() const {
  return static_cast<int32_t>(Lines().size());
}

AnsiString TMemoLines::Get(int32_t index) const {
  auto lines = Lines();
  if (index < 0 || index >= static_cast<int32_t>(lines.size())) Error("List index out of bounds (%d)", index);
  return lines[static_cast<size_t>(index)];
}

void TMemoLines::Put(int32_t index, const AnsiString& text) {
  auto lines = Lines();
  if (index < 0 || index >= static_cast<int32_t>(lines.size())) Error("List index out of bounds (%d)", index);
  lines[static_cast<size_t>(index)] = text;
  SetLines(lines);
}

void TMemoLines::Insert(int32_t index, const AnsiString& text) {
  auto lines = Lines();
  // An index equal to the count is allowed and appends the line.
  if (index < 0 || index > static_cast<int32_t>(lines.size())) Error("List index out of bounds (%d)", index);
  lines.insert(lines.begin() + index, text);
  SetLines(lines);
}

void TMemoLines::Delete(int32_t index) {
  auto lines = Lines();
  if (index < 0 || index >= static_cast<int32_t>(lines.size())) Error("List index out of bounds (%d)", index);
  lines.erase(lines.begin() + index);
  SetLines(lines);
}

void TMemoLines::Clear() {
  FMemo->SetText("");
}

// Drops one line break at the end, which closes the last line and would otherwise show as an extra
// empty one. "a", CR LF, "b", CR LF gives two lines; with a second CR LF at the end an empty third
// line remains.
void TMemoLines::SetTextStr(const AnsiString& text) {
  AnsiString t = text;
  if (t.size() >= 2 && t.compare(t.size() - 2, 2, "\r\n") == 0)
    t.resize(t.size() - 2);
  else if (!t.empty() && t.back() == '\n')
    t.pop_back();
  FMemo->SetText(t);
}

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner) {
  auto* e = new QPlainTextEdit();
  // Tab moves on to the next control until SetWantTabs(true) gives it to the text.
  e->setTabChangesFocus(true);
  SetWidget(e);
  // In a scrolling widget the mouse events arrive at the viewport, a child of the editor, so it is
  // registered too.
  AddInputWidget(e->viewport());
  SetTabStop(true);
  SetBounds(0, 0, 185, 89);
  QObject::connect(e, &QPlainTextEdit::textChanged, e, [this] {
    if (!FSettingText) Guarded(this, [&] { Change(); });
  });
}

QPlainTextEdit* TMemo::Editor() const {
  return static_cast<QPlainTextEdit*>(Widget());
}

AnsiString TMemo::GetText() const {
  return FromEditorText(Editor()->toPlainText());
}

// Qt's own signal is muted and Change is called once by hand. As in TEdit, a handler's exception
// goes to the caller.
void TMemo::TextChanged() {
  FSettingText = true;
  Editor()->setPlainText(ToEditorText(FText));
  FSettingText = false;
  Change();
}

void TMemo::Change() {
  if (OnChange) OnChange(this);
}

bool TMemo::ReadOnly() const {
  return Editor()->isReadOnly();
}
void TMemo::SetReadOnly(bool v) {
  Editor()->setReadOnly(v);
}
void TMemo::SetWordWrap(bool v) {
  FWordWrap = v;
  Editor()->setLineWrapMode(v ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}
// A bar that is not asked for is switched off, not left to appear when needed.
void TMemo::SetScrollBars(TScrollStyle v) {
  FScrollBars = v;
  bool h = v == ssHorizontal || v == ssBoth, vert = v == ssVertical || v == ssBoth;
  Editor()->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  Editor()->setVerticalScrollBarPolicy(vert ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}
bool TMemo::Modified() const {
  return Editor()->document()->isModified();
}
void TMemo::SetModified(bool v) {
  Editor()->document()->setModified(v);
}
void TMemo::SetWantTabs(bool v) {
  FWantTabs = v;
  // Qt's property means the reverse: it says whether Tab leaves the editor.
  Editor()->setTabChangesFocus(!v);
}
void TMemo::SelectAll() {
  Editor()->selectAll();
}
// The plain-text editor scrolls by lines: its vertical scroll position is the top line.
int32_t TMemo::FirstVisibleLine() const {
  return Editor()->verticalScrollBar()->value();
}
void TMemo::SetFirstVisibleLine(int32_t Line) {
  Editor()->verticalScrollBar()->setValue(Line);
}

// Turns a position in the memo's text, where a line break is CR LF and counts two, into one in
// Qt's document, where it counts one. Negative positions become 0, and those past the end give the
// document's end. With the lines "ab" and "cd", position 4 is the "c": the first block takes 4 off
// the rest and adds 3 to the result, which is 3.
int32_t TMemo::EditorPosition(int32_t TextPosition) const {
  int32_t rest = std::max(TextPosition, 0), position = 0;
  for (QTextBlock block = Editor()->document()->begin(); block.isValid(); block = block.next()) {
    // A block's length includes its separator, which is taken off here.
    const int32_t length = block.length() - 1;
    // A position between a line's CR and LF stands at the line's end.
    if (rest <= length + 1) return position + std::min(rest, length);
    rest -= length + 2;
    position += length + 1;
  }
  // The loop counted a separator after the last block as well; without it the result is the
  // document's end, 5 in the example.
  return std::max(position - 1, 0);
}

// The way back from EditorPosition: the block number is the count of line breaks before the
// position, and each adds one character. In the example, 3 lies in block 1 and becomes 4.
int32_t TMemo::TextPosition(int32_t EditorPosition) const {
  return EditorPosition + Editor()->document()->findBlock(EditorPosition).blockNumber();
}

int32_t TMemo::SelStart() const {
  return TextPosition(Editor()->textCursor().selectionStart());
}
void TMemo::SetSelStart(int32_t v) {
  QTextCursor cursor = Editor()->textCursor();
  cursor.setPosition(EditorPosition(v));
  Editor()->setTextCursor(cursor);
}
// Both ends are converted before subtracting, so each line break inside the selection counts as
// two characters.
int32_t TMemo::SelLength() const {
  return TextPosition(Editor()->textCursor().selectionEnd()) - SelStart();
}
// The first setPosition places the anchor at the start and the second moves only the cursor, which
// selects the text between them. The length counts a line break as two, and a negative one selects
// nothing.
void TMemo::SetSelLength(int32_t v) {
  const int32_t start = SelStart();
  QTextCursor cursor = Editor()->textCursor();
  cursor.setPosition(EditorPosition(start));
  cursor.setPosition(EditorPosition(start + std::max(v, 0)), QTextCursor::KeepAnchor);
  Editor()->setTextCursor(cursor);
}
AnsiString TMemo::SelText() const {
  QString text = Editor()->textCursor().selectedText();
  // selectedText separates paragraphs with U+2029 instead of LF, which must be replaced before the
  // conversion.
  text.replace(QChar::ParagraphSeparator, '\n');
  return FromEditorText(text);
}
// Replaces the selection or, without one, inserts at the cursor. FSettingText stays off, so
// OnChange fires through Qt's signal as it does for typing.
void TMemo::SetSelText(const AnsiString& v) {
  Editor()->textCursor().insertText(ToEditorText(v));
}
// X is the column and Y the line, both from 0. Lines are the text's own paragraphs; the rows that
// word wrap makes of them do not count.
TPoint TMemo::CaretPos() const {
  const QTextCursor cursor = Editor()->textCursor();
  return TPoint{cursor.positionInBlock(), cursor.blockNumber()};
}
bool TMemo::CanUndo() const {
  return Editor()->document()->isUndoAvailable();
}
void TMemo::Undo() {
  Editor()->undo();
}
void TMemo::CutToClipboard() {
  CopyToClipboard();
  ClearSelection();
}
void TMemo::CopyToClipboard() {
  // Without a selection the clipboard keeps what it holds.
  if (SelLength() > 0) Clipboard()->SetAsText(SelText());
}
void TMemo::PasteFromClipboard() {
  if (Clipboard()->HasFormat(CF_TEXT)) SetSelText(Clipboard()->AsText());
}
void TMemo::ClearSelection() {
  Editor()->textCursor().removeSelectedText();
}
void TMemo::SetTabStopWidth(int32_t Pixels) {
  Editor()->setTabStopDistance(std::max(Pixels, 1));
}
// Puts a document prepared by the caller into the editor. Ownership passes with it: the document
// becomes the editor's child, and the caller must not free it. Change runs once at the end, since
// the signal is muted during the swap.
void TMemo::TakeDocument(QTextDocument* Document) {
  QPlainTextEdit* editor = Editor();
  QTextDocument* old = editor->document();
  // The editor keeps its font, tab stops and margin in its document.
  Document->setDefaultFont(old->defaultFont());
  Document->setDefaultTextOption(old->defaultTextOption());
  Document->setDocumentMargin(old->documentMargin());
  // QPlainTextEdit works only with a document that has this kind of layout, so it must be in place
  // before setDocument.
  Document->setDocumentLayout(new QPlainTextDocumentLayout(Document));
  Document->setParent(editor);
  // The editor frees the document it made itself; one taken before is the memo's.
  const bool taken = old->parent() == editor;
  FSettingText = true;
  editor->setDocument(Document);
  FSettingText = false;
  if (taken) delete old;
  Change();
}

// ---------------------------------------------------------------------------------------------

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner) {
  auto* b = new TWholeButton<QCheckBox>();
  SetWidget(b);
  SetTabStop(true);
  SetBounds(0, 0, 97, 17);
  QObject::connect(b, &QCheckBox::stateChanged, b, [this](int state) {
    // SetState calls Click itself, so the signal it causes is ignored here.
    if (FSetting) return;
    TCheckBoxState s =
        state == Qt::Checked ? cbChecked : (state == Qt::PartiallyChecked ? cbGrayed : cbUnchecked);
    if (s == FState) return;
    FState = s;
    Guarded(this, [&] { Click(); });
  });
}

QCheckBox* TCheckBox::Box() const {
  return static_cast<QCheckBox*>(Widget());
}

// FState changes before the widget and before Click, so a handler already reads the new state.
// Setting the present state does nothing, so a handler that sets it again does not start another
// round.
void TCheckBox::SetState(TCheckBoxState v) {
  if (v == FState) return;
  FState = v;
  FSetting = true;
  Box()->setCheckState(v == cbChecked ? Qt::Checked : (v == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked));
  FSetting = false;
  // Changing the state in code clicks the box, as on Windows.
  Click();
}

void TCheckBox::SetAllowGrayed(bool v) {
  FAllowGrayed = v;
  Box()->setTristate(v);
}

void TCheckBox::SetAlignment(TAlignment v) {
  FAlignment = v;
  // The alignment names the caption's side: left-justified text stands to the left of the box,
  // which is Qt's right-to-left layout.
  Box()->setLayoutDirection(v == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

void TCheckBox::TextChanged() {
  Box()->setText(ToQString(FText));
}

// ---------------------------------------------------------------------------------------------

TRadioButton::TRadioButton(TComponent* AOwner) : TWinControl(AOwner) {
  auto* b = new TWholeButton<QRadioButton>();
  SetWidget(b);
  SetTabStop(true);
  SetBounds(0, 0, 113, 17);
  // The signal also comes to a button that Qt unchecks because a sibling was chosen. FChecked
  // follows, but Click runs only for the button that was turned on.
  QObject::connect(b, &QRadioButton::toggled, b, [this](bool on) {
    if (FSetting || on == FChecked) return;
    FChecked = on;
    if (on) Guarded(this, [&] { Click(); });
  });
}

QRadioButton* TRadioButton::Radio() const {
  return static_cast<QRadioButton*>(Widget());
}

void TRadioButton::SetChecked(bool v) {
  if (v == FChecked) return;
  FChecked = v;
  // The flag belongs to this button alone, so siblings unchecked by the next line still update
  // their FChecked.
  FSetting = true;
  Radio()->setChecked(v);
  FSetting = false;
  // Qt unchecks the siblings; they learn it through their own toggled signal.
  if (v) Click();
}

void TRadioButton::TextChanged() {
  Radio()->setText(ToQString(FText));
}

// ---------------------------------------------------------------------------------------------

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner) {
  SetWidget(new QGroupBox());
  SetBounds(0, 0, 185, 105);
}

void TGroupBox::TextChanged() {
  static_cast<QGroupBox*>(Widget())->setTitle(ToQString(FText));
}

// The area for aligned children: below the caption's line and one pixel in from the other sides.
// With a font 16 high and a client area of 185 by 105 it runs from 1, 17 to 184, 104.
TRect TGroupBox::AlignRect() const {
  int32_t top = QFontMetrics(Widget()->font()).height();
  return Rect(1, top + 1, ClientWidth() - 1, ClientHeight() - 1);
}

// ---------------------------------------------------------------------------------------------

void TListChangeHooks::Remove(const void* key) {
  // Removes every hook stored under the key; an unknown key changes nothing.
  FHooks.erase(std::remove_if(FHooks.begin(), FHooks.end(), [key](const auto& h) { return h.first == key; }),
               FHooks.end());
}

// Calls the hooks in the order they are stored. Since a copy is walked, a hook that another one
// removes during the round is still called in it, so what it refers to must stay alive until the
// round ends.
void TListChangeHooks::Fire(TListChange change, int32_t index) const {
  auto hooks = FHooks;  // a hook may remove itself
  for (const auto& h : hooks) h.second(change, index);
}

// The combo box's widget tells the control when its list opens and closes.
class TComboWidget : public QComboBox {
 public:
  explicit TComboWidget(TComboBox* owner) : FOwner(owner) {}
  void showPopup() override {
    // Runs before the list opens, so a handler can still fill in the items to be shown.
    Guarded(FOwner, [&] { FOwner->DropDown(); });
    QComboBox::showPopup();
  }
  void hidePopup() override {
    // On closing, the list is hidden first and CloseUp runs afterwards.
    QComboBox::hidePopup();
    Guarded(FOwner, [&] { FOwner->CloseUp(); });
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    TComboBoxStyle kind = FOwner->Style();
    if (kind != csOwnerDrawFixed && kind != csOwnerDrawVariable) {
      QComboBox::paintEvent(event);
      return;
    }
    // The frame and the arrow as usual; the field shows the selected item as its owner draws it.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The inset of 3 is fixed; only the right end comes from the style, as the arrow begins there.
    // QRect's right is the last pixel inside and TRect's the first outside, hence the plus 1.
    TRect rect = Rect(3, 3, field.right() + 1, height() - 3);
    // The control's one canvas serves this field and the rows of the list, each time between its
    // own BeginPaint and EndPaint.
    FOwner->FCanvas.BeginPaint(painter, width(), height());
    FOwner->FCanvas.SetFont(FOwner->Font());
    FOwner->FCanvas.Brush()->SetColor(FOwner->Color());
    TOwnerDrawState state = odComboBoxEdit | (hasFocus() ? odSelected | odFocused : 0);
    if (state & odSelected) {
      FOwner->FCanvas.Brush()->SetColor(clHighlight);
      FOwner->FCanvas.Font()->SetColor(clHighlightText);
    }
    // The index is -1 when nothing is selected, which a drawing handler must allow for.
    // odComboBoxEdit tells it that this is the field and not a row. Guarded keeps an exception
    // from skipping EndPaint.
    Guarded(FOwner, [&] { FOwner->DrawItem(currentIndex(), rect, state); });
    FOwner->FCanvas.EndPaint();
  }

 private:
  TComboBox* FOwner;
};

TComboBox::TComboBox(TComponent* AOwner) : TWinControl(AOwner) {
  auto* c = new TComboWidget(this);
  // Starts with an edit field; SetStyle removes it for the styles that only offer the list.
  c->setEditable(true);
  // Otherwise Enter in the edit field would add its text to the widget's list, which would then no
  // longer match FItems.
  c->setInsertPolicy(QComboBox::NoInsert);
  SetWidget(c);
  SetTabStop(true);
  SetBounds(0, 0, 145, 21);
  // Qt sends activated for a choice by the user, not for an index set in code. Click comes before
  // Select, and if it throws, Select is skipped.
  QObject::connect(c, &QComboBox::activated, c, [this](int) {
    if (FSetting) return;
    Guarded(this, [&] {
      Click();
      Select();
    });
  });
  if (c->lineEdit()) {
    AddInputWidget(c->lineEdit());
    // textEdited, unlike textChanged, stays silent when code sets the text.
    QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [this] { Guarded(this, [&] { Change(); }); });
  }
}

TComboBox::~TComboBox() {
  // The members of this class are destroyed after this body, so BeginDestroy is called while they
  // still exist.
  BeginDestroy();
}

QComboBox* TComboBox::Combo() const {
  return static_cast<QComboBox*>(Widget());
}

int32_t TComboBox::ItemIndex() const {
  return Combo()->currentIndex();
}

// An index outside the items selects nothing, and a negative one also empties the edit field. No
// event method is called from here.
void TComboBox::SetItemIndex(int32_t v) {
  FSetting = true;
  Combo()->setCurrentIndex(v >= 0 && v < FItems.Count() ? v : -1);
  if (v < 0 && Combo()->isEditable()) Combo()->setEditText("");
  FSetting = false;
}

// A handler replaces the default drawing altogether. The default relies on the brush and font set
// up by the caller; for index -1, the field without a selection, it draws only the background.
void TComboBox::DrawItem(int32_t Index, const TRect& Rect, TOwnerDrawState State) {
  if (OnDrawItem) {
    OnDrawItem(this, Index, Rect, State);
    return;
  }
  FCanvas.FillRect(Rect);
  if (Index >= 0 && Index < FItems.Count()) FCanvas.TextOut(Rect.Left + 2, Rect.Top, FItems.Strings(Index));
}

void TComboBox::MeasureItem(int32_t Index, int32_t& Height) {
  if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

void TComboBox::SetStyle(TComboBoxStyle v) {
  FStyle = v;
  if (v == csOwnerDrawFixed || v == csOwnerDrawVariable) {
    Combo()->setItemDelegate(new TOwnerDrawDelegate(
        this, &FCanvas, [this](int32_t i, const TRect& r, TOwnerDrawState s) { DrawItem(i, r, s); },
        [this](int32_t i) {
          // Read when a row is measured, so a later change of height or style needs no new
          // delegate for this. The handler gets the fixed height as its starting value and may
          // leave it.
          int32_t h = FItemHeight;
          if (FStyle == csOwnerDrawVariable) MeasureItem(i, h);
          return h;
        }));
  }
  bool editable = v == csDropDown || v == csSimple;
  // Fetched before setEditable(false), after which lineEdit() no longer returns it.
  QLineEdit* dropped = editable ? nullptr : Combo()->lineEdit();
  Combo()->setEditable(editable);
  // The dropped editor is deleted later and still names the combo as its focus proxy: its
  // deletion would take the focus from the combo then.
  if (dropped) dropped->setFocusProxy(nullptr);
  if (editable && Combo()->lineEdit()) {
    AddInputWidget(Combo()->lineEdit());
    QObject::connect(Combo()->lineEdit(), &QLineEdit::textEdited, Combo(),
                     [this] { Guarded(this, [&] { Change(); }); });
  }
}

void TComboBox::SetDropDownCount(int32_t v) {
  FDropDownCount = v;
  Combo()->setMaxVisibleItems(std::max(1, v));
}

void TComboBox::SetItemHeight(int32_t v) {
  FItemHeight = v;
}
bool TComboBox::DroppedDown() const {
  return Combo()->view() && Combo()->view()->isVisible();
}
void TComboBox::SetDroppedDown(bool v) {
  if (v)
    Combo()->showPopup();
  else
    Combo()->hidePopup();
}

// An editable combo box answers with what stands in its field, which need not be one of the items.
// The others give the selected item from FItems, or an empty text.
AnsiString TComboBox::GetText() const {
  if (Combo()->isEditable()) return FromQString(Combo()->currentText());
  int32_t i = ItemIndex();
  return i >= 0 ? FItems.Strings(i) : AnsiString();
}

void TComboBox::TextChanged() {
  FSetting = true;
  if (Combo()->isEditable()) {
    Combo()->setEditText(ToQString(FText));
  } else {
    // Without an edit field the text can only pick an existing item; one that is not found clears
    // the selection.
    Combo()->setCurrentIndex(FItems.IndexOf(FText));
  }
  FSetting = false;
}

void TComboBox::Change() {
  if (OnChange) OnChange(this);
}

// OnSelect takes the place of OnChange for a choice from the list: OnChange fires for it only when
// no OnSelect is set.
void TComboBox::Select() {
  if (OnSelect)
    OnSelect(this);
  else
    Change();
}

void TComboBox::DropDown() {
  if (OnDropDown) OnDropDown(this);
}

void TComboBox::CloseUp() {
  if (OnCloseUp) OnCloseUp(this);
}

// FItems must already hold the string, since it is read from there by index. The hooks come last,
// so that they find the list and the widget in step.
void TComboBox::ItemInserted(int32_t index, bool added) {
  FSetting = true;
  // Qt selects the first item put into an empty combo box; a VCL combo box keeps no selection
  // and its text until the program or the user picks an item.
  const bool hadNoSelection = Combo()->currentIndex() < 0;
  // Saved before the insertion, because selecting the first item would write its text over the
  // field.
  const QString text = Combo()->currentText();
  Combo()->insertItem(index, ToQString(FItems.Strings(index)));
  if (hadNoSelection && Combo()->currentIndex() >= 0) {
    Combo()->setCurrentIndex(-1);
    if (Combo()->isEditable()) Combo()->setEditText(text);
  }
  FSetting = false;
  FHooks.Fire(added ? lcAdd : lcInsert, index);
}

void TComboBox::ItemDeleted(int32_t index) {
  FSetting = true;
  Combo()->removeItem(index);
  FSetting = false;
  FHooks.Fire(lcDelete, index);
}

void TComboBox::ItemChanged(int32_t index) {
  Combo()->setItemText(index, ToQString(FItems.Strings(index)));
  FHooks.Fire(lcChange, index);
}

// Clearing the widget also empties the edit field, so its text is saved and put back. The hooks
// get index -1, as no single item is meant.
void TComboBox::ItemsCleared() {
  FSetting = true;
  QString text = Combo()->currentText();
  Combo()->clear();
  if (Combo()->isEditable()) Combo()->setEditText(text);
  FSetting = false;
  FHooks.Fire(lcClear, -1);
}

// ---------------------------------------------------------------------------------------------

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner) {
  auto* l = new QListWidget();
  l->setUniformItemSizes(true);
  // Scrolling by whole items makes the scroll bar's value the index of the top row, which TopIndex
  // relies on.
  l->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  l->setSelectionMode(QAbstractItemView::SingleSelection);
  SetWidget(l);
  AddInputWidget(l->viewport());
  SetTabStop(true);
  SetBounds(0, 0, 121, 97);
  // Comes when the selection changes, so a click on a row that is already the only one selected
  // does not lead to Click.
  QObject::connect(l, &QListWidget::itemSelectionChanged, l, [this] {
    if (!FSetting) Guarded(this, [&] { Click(); });
  });
  // FSetting does not mute this one: the hooks hear of scrolling by the user and by code alike.
  QObject::connect(l->verticalScrollBar(), &QScrollBar::valueChanged, l,
                   [this](int) { FHooks.Fire(lcScroll, TopIndex()); });
}

TListBox::~TListBox() {
  BeginDestroy();
}

QListWidget* TListBox::List() const {
  return static_cast<QListWidget*>(Widget());
}

void TListBox::MakeItem(int32_t index) {
  auto* item = new QListWidgetItem(ToQString(FItems.Strings(index)));
  item->setSizeHint(QSize(FScrollWidth > 0 ? FScrollWidth : -1, FItemHeight));
  // The list widget owns the item from here on.
  List()->insertItem(index, item);
}

void TListBox::ItemInserted(int32_t index, bool added) {
  FSetting = true;
  MakeItem(index);
  FSetting = false;
  FHooks.Fire(added ? lcAdd : lcInsert, index);
}

void TListBox::ItemDeleted(int32_t index) {
  FSetting = true;
  // takeItem removes the row but leaves the item to the caller, hence the delete.
  delete List()->takeItem(index);
  FSetting = false;
  FHooks.Fire(lcDelete, index);
}

void TListBox::ItemChanged(int32_t index) {
  // A row that does not exist gives null and is skipped; the hooks are told all the same.
  if (QListWidgetItem* item = List()->item(index)) item->setText(ToQString(FItems.Strings(index)));
  FHooks.Fire(lcChange, index);
}

void TListBox::ItemsCleared() {
  FSetting = true;
  List()->clear();
  FSetting = false;
  FHooks.Fire(lcClear, -1);
}

// With single selection this is the selected row, so a row that is merely current does not count.
// With multiple selection it is the current row, selected or not.
int32_t TListBox::ItemIndex() const {
  if (!FMultiSelect) {
    auto sel = List()->selectedItems();
    return sel.isEmpty() ? -1 : List()->row(sel.first());
  }
  return List()->currentRow();
}

// With multiple selection the index only moves the current row, and NoUpdate leaves the selected
// rows alone; with single selection it selects the row. An index outside the items leaves no
// current row. FSetting keeps Click from running.
void TListBox::SetItemIndex(int32_t v) {
  FSetting = true;
  if (v < 0 || v >= FItems.Count()) {
    if (!FMultiSelect) List()->clearSelection();
    List()->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
  } else if (FMultiSelect) {
    List()->setCurrentRow(v, QItemSelectionModel::NoUpdate);
  } else {
    List()->setCurrentRow(v, QItemSelectionModel::ClearAndSelect);
  }
  FSetting = false;
}

void TListBox::SetMultiSelect(bool v) {
  FMultiSelect = v;
  // ExtendedSelect matters only together with MultiSelect: extended selection works with Ctrl and
  // Shift, while without it each click toggles one row.
  List()->setSelectionMode(
      !v ? QAbstractItemView::SingleSelection
         : (FExtendedSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::MultiSelection));
}

void TListBox::SetExtendedSelect(bool v) {
  FExtendedSelect = v;
  // Sets the present value again so that the selection mode is derived from both flags.
  SetMultiSelect(FMultiSelect);
}

bool TListBox::Selected(int32_t index) const {
  if (index < 0 || index >= FItems.Count())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return List()->item(index)->isSelected();
}

void TListBox::SetSelected(int32_t index, bool v) {
  if (index < 0 || index >= FItems.Count())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  FSetting = true;
  // The old selection goes first, so the new row ends up as the only one.
  if (!FMultiSelect && v) List()->clearSelection();
  List()->item(index)->setSelected(v);
  FSetting = false;
}

int32_t TListBox::SelCount() const {
  // -1 sets a single-selection list apart from a multi-selection one with nothing selected, which
  // gives 0.
  if (!FMultiSelect) return -1;
  return static_cast<int32_t>(List()->selectedItems().size());
}

int32_t TListBox::TopIndex() const {
  return List()->verticalScrollBar()->value();
}

void TListBox::SetTopIndex(int32_t v) {
  // An index without a row is ignored. The list stops scrolling at its end, so with 10 rows and
  // room for 4, asking for 9 leaves TopIndex at 6.
  if (QListWidgetItem* item = List()->item(v)) List()->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

void TListBox::SetStyle(TListBoxStyle v) {
  FStyle = v;
  if (v == lbStandard) {
    // A plain delegate takes over from an owner-drawing one that an earlier style may have
    // installed.
    List()->setItemDelegate(new QStyledItemDelegate(List()));
    List()->setUniformItemSizes(true);
    return;
  }
  // With uniform sizes Qt measures one row and uses it for all, which would ignore the heights of
  // a variable list.
  List()->setUniformItemSizes(v == lbOwnerDrawFixed);
  List()->setItemDelegate(new TOwnerDrawDelegate(
      this, &FCanvas, [this](int32_t i, const TRect& r, TOwnerDrawState s) { DrawItem(i, r, s); },
      [this](int32_t i) {
        int32_t h = FItemHeight;
        if (FStyle == lbOwnerDrawVariable) MeasureItem(i, h);
        return h;
      }));
}

void TListBox::DrawItem(int32_t Index, const TRect& Rect, TOwnerDrawState State) {
  if (OnDrawItem) {
    OnDrawItem(this, Index, Rect, State);
    return;
  }
  FCanvas.FillRect(Rect);
  if (Index >= 0 && Index < FItems.Count()) FCanvas.TextOut(Rect.Left + 2, Rect.Top, FItems.Strings(Index));
}

void TListBox::MeasureItem(int32_t Index, int32_t& Height) {
  if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

void TListBox::SetItemHeight(int32_t v) {
  if (v <= 0) return;
  FItemHeight = v;
  for (int i = 0; i < List()->count(); ++i)
    List()->item(i)->setSizeHint(QSize(FScrollWidth > 0 ? FScrollWidth : -1, v));
}

void TListBox::SetScrollWidth(int32_t v) {
  FScrollWidth = std::max(0, v);
  // Items as wide as the scroll width make the list scroll over it.
  for (int i = 0; i < List()->count(); ++i)
    List()->item(i)->setSizeHint(QSize(FScrollWidth > 0 ? FScrollWidth : -1, FItemHeight));
  // A scroll width of 0 means no horizontal scrolling, so the bar is then switched off for good
  // and not just hidden while unneeded.
  List()->setHorizontalScrollBarPolicy(FScrollWidth > 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

QWidget* TListBox::ClientWidget() const {
  return List()->viewport();
}
int32_t TListBox::ClientWidth() const {
  // The inside of the frame with the scroll bars included, so a bar that comes or goes does not
  // change it as it would the viewport's size.
  return List()->contentsRect().width();
}
int32_t TListBox::ClientHeight() const {
  return List()->contentsRect().height();
}

// Owner-drawn lists answer with the height that was set, standard ones with the height Qt gives
// the first row. An empty standard list falls back on the font's line height.
int32_t TListBox::ItemHeight() const {
  if (FStyle != lbStandard) return FItemHeight;
  const int32_t rows = List()->count() > 0 ? List()->sizeHintForRow(0) : -1;
  return rows > 0 ? rows : List()->fontMetrics().height();
}

// Rows are where the view draws them; rows past the last item continue at the row height.
TRect TListBox::ItemRect(int32_t index) const {
  const int32_t count = List()->count();
  if (index >= 0 && index < count) {
    const QRect r = List()->visualItemRect(List()->item(index));
    // QRect's bottom is the last pixel inside and TRect's the first outside, hence the plus 1.
    return Rect(0, r.top(), ClientWidth(), r.bottom() + 1);
  }
  const int32_t h = ItemHeight();
  // The inner call has a valid index, so it goes only one level deep. With 3 rows of 16 and no
  // scrolling, index 5 starts at 48 + 2 * 16 = 80 and index -1 at -16.
  const int32_t base = count > 0 ? ItemRect(count - 1).Bottom : 0;
  const int32_t top = index >= count ? base + (index - count) * h : (index - TopIndex()) * h;
  return Rect(0, top, ClientWidth(), top + h);
}

// The row is looked up at x 0, so a point to the right of a short text still finds it. Below the
// last row the answer is -1 if Existing is set, otherwise the count, which is the index for
// appending.
int32_t TListBox::ItemAtPos(const TPoint& pos, bool Existing) const {
  if (pos.X < 0 || pos.X >= ClientWidth() || pos.Y < 0) return -1;
  const QModelIndex hit = List()->indexAt(QPoint(0, pos.Y));
  if (hit.isValid()) return hit.row();
  const int32_t count = FItems.Count();
  if (count > 0 && pos.Y < ItemRect(count - 1).Bottom) return -1;  // between rows
  return Existing ? -1 : count;
}

// ---------------------------------------------------------------------------------------------

TCheckListBox::TCheckListBox(TComponent* AOwner) : TListBox(AOwner) {
  // itemChanged reports any change of an item's data, so MakeItem, SetState and SetItemEnabled
  // raise FSetting to keep OnClickCheck for the user.
  QObject::connect(List(), &QListWidget::itemChanged, List(), [this](QListWidgetItem*) {
    if (!FSetting) Guarded(this, [&] { ClickCheck(); });
  });
}

// The inherited step has already put the item into the list, so setting its flags and state raises
// signals that must be muted. FSetting is off again on return, and ItemInserted does nothing after
// the call that still needs it.
void TCheckListBox::MakeItem(int32_t index) {
  FSetting = true;
  TListBox::MakeItem(index);
  QListWidgetItem* item = List()->item(index);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  // Qt draws a check box only for an item that has a check state, so the unchecked state must be
  // set explicitly.
  item->setCheckState(Qt::Unchecked);
  FSetting = false;
}

bool TCheckListBox::Checked(int32_t index) const {
  return State(index) == cbChecked;
}

void TCheckListBox::SetChecked(int32_t index, bool v) {
  SetState(index, v ? cbChecked : cbUnchecked);
}

TCheckBoxState TCheckListBox::State(int32_t index) const {
  QListWidgetItem* item = List()->item(index);
  if (!item) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  Qt::CheckState s = item->checkState();
  return s == Qt::Checked ? cbChecked : (s == Qt::PartiallyChecked ? cbGrayed : cbUnchecked);
}

// An index without a row raises EListError, as in State. Setting a state in code does not fire
// OnClickCheck.
void TCheckListBox::SetState(int32_t index, TCheckBoxState v) {
  QListWidgetItem* item = List()->item(index);
  if (!item) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  FSetting = true;
  item->setCheckState(v == cbChecked ? Qt::Checked : (v == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked));
  FSetting = false;
}

bool TCheckListBox::ItemEnabled(int32_t index) const {
  QListWidgetItem* item = List()->item(index);
  // An index without a row counts as disabled here, and SetItemEnabled ignores it; neither raises
  // an error.
  return item && (item->flags() & Qt::ItemIsEnabled);
}

void TCheckListBox::SetItemEnabled(int32_t index, bool v) {
  QListWidgetItem* item = List()->item(index);
  if (!item) return;
  FSetting = true;
  // Without this flag the user can neither select the row nor change its check mark, while
  // SetState still can. The other flags are kept.
  item->setFlags(v ? (item->flags() | Qt::ItemIsEnabled) : (item->flags() & ~Qt::ItemIsEnabled));
  FSetting = false;
}

void TCheckListBox::ClickCheck() {
  if (OnClickCheck) OnClickCheck(this);
}
