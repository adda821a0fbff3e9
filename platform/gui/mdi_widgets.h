#pragma once
// The Qt objects behind multi-document windows: the frame's client area and the window around each
// child. Used inside the visual classes only.

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <vector>

class TForm;

// The frame's client area: the one widget that holds the child windows.
class TMDIClient : public QMdiArea {
 public:
  TMDIClient(TForm* frame, QWidget* parent);
  // The buttons that stand in the frame's menu bar for a maximised child's caption bar.
  QWidget* ChildButtons(QWidget* menuBar);
  // How far each cascaded child lies below and right of the one before.
  int CascadeStep() const;
  // Moves, and cuts, a child's window into the area.
  void KeepInside(TForm& child) const;
  // The shown children that are not minimised, back to front, none of them maximised any more.
  std::vector<QMdiSubWindow*> ArrangedWindows() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  TForm* FFrame;
  QPointer<QWidget> FChildButtons;
};

// The window around a child form: its caption bar, frame and close box.
class TMDISubWindow : public QMdiSubWindow {
 public:
  explicit TMDISubWindow(TForm* form);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  TForm* FForm;
};
