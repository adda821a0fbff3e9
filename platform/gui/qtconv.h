#pragma once
// Conversions between the VCL's values and Qt's, used inside the visual classes only.

#include <QKeySequence>
#include <QPoint>
#include <QRect>
#include <QString>
#include <Qt>

#include "platform/gui/guitypes.h"

// Program text (Windows-1252) to window text and back; characters outside Windows-1252 become '?'.
QString ToQString(const AnsiString& text);
AnsiString FromQString(const QString& text);
// Windows texts end lines with CR LF (or a lone CR); Qt's editors with LF.
QString ToEditorText(const AnsiString& text);
AnsiString FromEditorText(const QString& text);
// One window character as a Windows-1252 byte, 0 when it has none.
char AnsiCharOf(QChar c);

inline QPoint ToQPoint(const TPoint& p) {
  return QPoint(p.X, p.Y);
}
inline TPoint FromQPoint(const QPoint& p) {
  return Point(p.x(), p.y());
}
inline QRect ToQRect(const TRect& r) {
  return QRect(r.Left, r.Top, r.Width(), r.Height());
}
inline TRect FromQRect(const QRect& r) {
  return Bounds(r.x(), r.y(), r.width(), r.height());
}

TShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
Qt::KeyboardModifiers ModifiersToQt(TShiftState shift);
Qt::MouseButtons ButtonsToQt(TShiftState shift);
bool ButtonFromQt(Qt::MouseButton button, TMouseButton& result);
Qt::MouseButton ButtonToQt(TMouseButton button);
// The virtual key of a Qt key; 0 when there is none. Plus and minus are the numeric pad's keys
// with the keypad modifier, else the main keyboard's.
uint16_t VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers = {});
int QtKeyFromVirtualKey(uint16_t key);
// Whether the key lies on the numeric pad (its Qt events carry the keypad modifier).
bool IsKeypadKey(uint16_t key);
// The key sequence of a shortcut (virtual key with scShift, scCtrl, scAlt); empty for none.
QKeySequence KeySequenceOfShortCut(uint16_t shortCut);
Qt::CursorShape CursorToQt(TCursor cursor);
