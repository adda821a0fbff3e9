/*
 * Routes Qt's painting of list items and closed combo box faces to a drawing procedure that works
 * on a TCanvas. An item delegate serves views and an event filter serves combo boxes; both turn
 * Qt's state into TOwnerDrawState flags and end in PaintItem, which prepares the canvas, runs the
 * procedure and undoes its painter changes. Each helper is a child of the widget it paints, so Qt
 * frees it with that widget.
 */
#include "platform/gui/ownerdraw_ext.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <memory>

#include "platform/gui/application.h"
#include "platform/gui/qtconv.h"

namespace {

// Runs one painting step; an exception goes to the application as from any event handler.
void PaintGuarded(TWinControl* control, const std::function<void()>& step) {
  // A throwing step must not unwind through Qt's paint code, and PaintItem still has to end the
  // canvas painting and restore the painter.
  try {
    step();
  } catch (const std::exception& e) {
    if (Application) Application->HandleException(control, e);
  }
}

void PaintItem(TWinControl* control, TControlCanvas& canvas, QPainter& painter, QWidget* device,
               const TOwnerDrawProc& proc, int32_t index, const TRect& rect, TOwnerDrawState state) {
  painter.save();
  canvas.BeginPaint(painter, device->width(), device->height());
  // The canvas is reused from item to item, so font, brush colour and style are set afresh; the
  // highlight font colour must follow Assign, which would overwrite it.
  canvas.Font()->Assign(*control->Font());
  if (state & odSelected) {
    canvas.Brush()->SetColor(clHighlight);
    canvas.Font()->SetColor(clHighlightText);
  } else {
    canvas.Brush()->SetColor(control->Color());
  }
  canvas.Brush()->SetStyle(bsSolid);
  PaintGuarded(control, [&] { proc(&canvas, index, rect, state); });
  canvas.EndPaint();
  painter.restore();
}

class TOwnerDrawDelegate : public QStyledItemDelegate {
 public:
  TOwnerDrawDelegate(TWinControl* control, QAbstractItemView* view, std::function<int32_t()> itemHeight,
                     TOwnerDrawProc proc)
      : QStyledItemDelegate(view),
        FControl(control),
        FView(view),
        FItemHeight(std::move(itemHeight)),
        FProc(std::move(proc)) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    TOwnerDrawState state = 0;
    if (option.state & QStyle::State_Selected) state |= odSelected;
    if (option.state & QStyle::State_HasFocus) state |= odFocused;
    if (!(option.state & QStyle::State_Enabled)) state |= odDisabled;
    PaintItem(FControl, FCanvas, *painter, FView->viewport(), FProc, index.row(), FromQRect(option.rect), state);
  }

  TCanvas* Canvas() const { return &FCanvas; }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return QSize(option.rect.width(), FItemHeight());
  }

 private:
  TWinControl* FControl;
  QAbstractItemView* FView;
  std::function<int32_t()> FItemHeight;
  TOwnerDrawProc FProc;
  // Mutable because Qt declares paint const while drawing changes the canvas.
  mutable TControlCanvas FCanvas;
};

class TComboFacePainter : public QObject {
 public:
  TComboFacePainter(TWinControl* control, QComboBox* combo, TOwnerDrawProc proc)
      : QObject(combo), FControl(control), FCombo(combo), FProc(std::move(proc)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != FCombo || event->type() != QEvent::Paint || FCombo->isEditable()) return false;
    QStylePainter painter(FCombo);
    QStyleOptionComboBox opt;
    // initFrom fills the general widget options, so the fields special to a combo box are set by
    // hand.
    opt.initFrom(FCombo);
    opt.editable = false;
    opt.frame = true;
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    QRect field = FCombo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, FCombo);
    // QRect::right() is the last column inside, so 1 is added for an exclusive edge; a height of
    // 24 gives rows 3 to 20.
    TRect r = Rect(3, 3, field.right() + 1, FCombo->height() - 3);
    TOwnerDrawState state = FCombo->hasFocus() ? static_cast<TOwnerDrawState>(odSelected | odFocused) : 0;
    if (!FCombo->isEnabled()) state |= odDisabled;
    PaintItem(FControl, FCanvas, painter, FCombo, FProc, FCombo->currentIndex(), r, state);
    // True keeps the combo box from painting itself over the face just drawn.
    return true;
  }

 private:
  TWinControl* FControl;
  QComboBox* FCombo;
  TOwnerDrawProc FProc;
  TControlCanvas FCanvas;
};

}  // namespace

TCanvas* InstallOwnerDrawItems(TWinControl* control, QAbstractItemView* view, std::function<int32_t()> itemHeight,
                               TOwnerDrawProc proc) {
  auto* delegate = new TOwnerDrawDelegate(control, view, std::move(itemHeight), std::move(proc));
  view->setItemDelegate(delegate);
  return delegate->Canvas();
}

void InstallOwnerDrawComboFace(TWinControl* control, QComboBox* combo, TOwnerDrawProc proc) {
  combo->installEventFilter(new TComboFacePainter(control, combo, std::move(proc)));
}
