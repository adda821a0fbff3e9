#pragma once
// The Qt objects behind every control: the input filter, the widget of self-painting controls and
// the transparent layer that draws overlays. Used inside the visual classes only.

#include <QObject>
#include <QWidget>

#include "platform/gui/control.h"

class QMouseEvent;
class QKeyEvent;

class TControlBridge : public QObject {
 public:
  explicit TControlBridge(TControl* control) : FControl(control) {}
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool HandleMouse(TControl* c, QWidget* widget, QMouseEvent* e);
  bool HandleKey(TWinControl* c, QKeyEvent* e);
  TControl* FControl;
  bool FPressed = false;
};

class TPaintWidget : public QWidget {
 public:
  explicit TPaintWidget(TControl* control, QWidget* parent = nullptr) : QWidget(parent), FControl(control) {}

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TControl* FControl;
};

class TOverlayWidget : public QWidget {
 public:
  TOverlayWidget(TControl* control, QWidget* parent) : QWidget(parent), FControl(control) {}

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TControl* FControl;
};
