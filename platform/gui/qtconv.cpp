/*
 * Translates text, keys, mouse buttons, shift states and cursors between the Windows-style values
 * of the platform and those of Qt. Text passes through UTF-16 in both directions. Keys are
 * converted by offset where both sides number them in a run, and otherwise through one table that
 * serves both directions. The functions keep no state of their own; a key without a counterpart
 * gives 0 and an unlisted cursor gives the arrow.
 */
#include "platform/gui/qtconv.h"

#include <array>

#include "platform/gui/keys.h"
#include "platform/rtl/ansi.h"

QString ToQString(const AnsiString& text) {
  WideString w = AnsiToWide(text);
  // The length is passed along, so the text is not cut at an embedded zero character. fromUtf16
  // copies, so w may go away on return.
  return QString::fromUtf16(w.data(), static_cast<qsizetype>(w.size()));
}

AnsiString FromQString(const QString& text) {
  return WideToAnsi(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())));
}

QString ToEditorText(const AnsiString& text) {
  QString q = ToQString(text);
  // Pairs have to go first: replacing single CRs first would turn one CR LF into two line breaks.
  q.replace("\r\n", "\n");
  q.replace('\r', '\n');
  return q;
}

// Expects LF line ends only, as ToEditorText makes them; a CR LF in the input would come out as CR
// CR LF. A lone CR that went through ToEditorText returns as CR LF.
AnsiString FromEditorText(const QString& text) {
  QString q = text;
  q.replace("\n", "\r\n");
  return FromQString(q);
}

char AnsiCharOf(QChar c) {
  char16_t u = c.unicode();
  AnsiString a = WideToAnsi(std::u16string_view(&u, 1));
  // The conversion answers '?' for a character it cannot represent, so a '?' counts only if the
  // input was one. The euro sign U+20AC gives byte 0x80, a Chinese character gives 0.
  return a.size() == 1 && !(a[0] == '?' && u != '?') ? a[0] : 0;
}

TShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  TShiftState s;
  if (modifiers & Qt::ShiftModifier) s.Include(ssShift);
  if (modifiers & Qt::ControlModifier) s.Include(ssCtrl);
  if (modifiers & Qt::AltModifier) s.Include(ssAlt);
  if (buttons & Qt::LeftButton) s.Include(ssLeft);
  if (buttons & Qt::RightButton) s.Include(ssRight);
  if (buttons & Qt::MiddleButton) s.Include(ssMiddle);
  return s;
}

Qt::KeyboardModifiers ModifiersToQt(TShiftState shift) {
  Qt::KeyboardModifiers m;
  if (shift.Contains(ssShift)) m |= Qt::ShiftModifier;
  if (shift.Contains(ssCtrl)) m |= Qt::ControlModifier;
  if (shift.Contains(ssAlt)) m |= Qt::AltModifier;
  return m;
}

Qt::MouseButtons ButtonsToQt(TShiftState shift) {
  Qt::MouseButtons b;
  if (shift.Contains(ssLeft)) b |= Qt::LeftButton;
  if (shift.Contains(ssRight)) b |= Qt::RightButton;
  if (shift.Contains(ssMiddle)) b |= Qt::MiddleButton;
  return b;
}

// For a button other than these three, result is left untouched and must not be used.
bool ButtonFromQt(Qt::MouseButton button, TMouseButton& result) {
  switch (button) {
    case Qt::LeftButton:
      result = mbLeft;
      return true;
    case Qt::RightButton:
      result = mbRight;
      return true;
    case Qt::MiddleButton:
      result = mbMiddle;
      return true;
    default:
      return false;
  }
}

Qt::MouseButton ButtonToQt(TMouseButton button) {
  switch (button) {
    case mbRight:
      return Qt::RightButton;
    case mbMiddle:
      return Qt::MiddleButton;
    default:
      return Qt::LeftButton;
  }
}

namespace {

struct KeyPair {
  int qt;
  uint16_t vk;
};

// Lookups take the first match, so order matters where a virtual key appears twice: VK_TAB maps
// back to Key_Tab, not Key_Backtab, and VK_RETURN to Key_Return, not Key_Enter. A new alias
// belongs after the preferred key.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},    {Qt::Key_Tab, VK_TAB},         {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},     {Qt::Key_Enter, VK_RETURN},    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},   {Qt::Key_Alt, VK_MENU},        {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL},  {Qt::Key_Escape, VK_ESCAPE},   {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},      {Qt::Key_PageDown, VK_NEXT},   {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},         {Qt::Key_Left, VK_LEFT},       {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},       {Qt::Key_Down, VK_DOWN},       {Qt::Key_Print, VK_PRINT},
    {Qt::Key_Insert, VK_INSERT},     {Qt::Key_Delete, VK_DELETE},   {Qt::Key_Help, VK_HELP},
    {Qt::Key_Menu, VK_APPS},         {Qt::Key_NumLock, VK_NUMLOCK}, {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},        {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Slash, VK_DIVIDE},      {Qt::Key_Clear, VK_CLEAR},     {Qt::Key_Equal, VK_OEM_PLUS},
};

}  // namespace

uint16_t VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers) {
  // This must come before the table search, whose Plus and Minus entries name the numeric pad's
  // keys.
  if (!modifiers.testFlag(Qt::KeypadModifier)) {
    // The main keyboard's "=" (shifted: "+") and "-" keys.
    if (qtKey == Qt::Key_Plus) return VK_OEM_PLUS;
    if (qtKey == Qt::Key_Minus) return VK_OEM_MINUS;
  }
  // Virtual keys of digits and letters equal their ASCII codes, so an offset is enough: Key_C is
  // two past Key_A and gives 'A' + 2, which is 'C'.
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<uint16_t>('0' + (qtKey - Qt::Key_0));
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<uint16_t>('A' + (qtKey - Qt::Key_A));
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return static_cast<uint16_t>(VK_F1 + (qtKey - Qt::Key_F1));
  for (const auto& k : kKeys)
    if (k.qt == qtKey) return k.vk;
  return 0;
}

bool IsKeypadKey(uint16_t key) {
  // The pad's digits and operators form one run of codes; the separator lies inside that run and
  // is taken out.
  return (key >= VK_NUMPAD0 && key <= VK_DIVIDE) && key != VK_SEPARATOR;
}

int QtKeyFromVirtualKey(uint16_t key) {
  // VK_OEM_MINUS is not in the table. It shares Key_Minus with VK_SUBTRACT, so the Qt key alone
  // does not tell the two apart; IsKeypadKey on the virtual key does. VK_OEM_PLUS comes back from
  // the table as Key_Equal.
  if (key == VK_OEM_MINUS) return Qt::Key_Minus;
  if (key >= '0' && key <= '9') return Qt::Key_0 + (key - '0');
  if (key >= 'A' && key <= 'Z') return Qt::Key_A + (key - 'A');
  if (key >= VK_F1 && key <= VK_F12) return Qt::Key_F1 + (key - VK_F1);
  for (const auto& k : kKeys)
    if (k.vk == key) return k.qt;
  return 0;
}

Qt::CursorShape CursorToQt(TCursor cursor) {
  switch (cursor) {
    case crNone:
      return Qt::BlankCursor;
    case crCross:
      return Qt::CrossCursor;
    case crIBeam:
      return Qt::IBeamCursor;
    // Qt names the diagonals by slant: SizeBDiag runs from bottom left to top right, SizeFDiag
    // from top left to bottom right.
    case crSizeNESW:
      return Qt::SizeBDiagCursor;
    case crSizeNS:
      return Qt::SizeVerCursor;
    case crSizeNWSE:
      return Qt::SizeFDiagCursor;
    case crSizeWE:
      return Qt::SizeHorCursor;
    case crUpArrow:
      return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait:
      return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag:
      return Qt::DragMoveCursor;
    case crNoDrop:
    case crNo:
      return Qt::ForbiddenCursor;
    case crHSplit:
      return Qt::SplitHCursor;
    case crVSplit:
      return Qt::SplitVCursor;
    case crAppStart:
      return Qt::BusyCursor;
    case crHelp:
      return Qt::WhatsThisCursor;
    case crHandPoint:
      return Qt::PointingHandCursor;
    case crSizeAll:
      return Qt::SizeAllCursor;
    default:
      return Qt::ArrowCursor;
  }
}

QKeySequence KeySequenceOfShortCut(uint16_t shortCut) {
  if (shortCut == scNone) return {};
  uint16_t key = 0;
  TShiftState shift;
  ShortCutToKey(shortCut, key, shift);
  const int qtKey = QtKeyFromVirtualKey(key);
  // A key unknown to Qt yields an empty sequence rather than one made of modifiers alone. For
  // Ctrl+S, key is 'S' and shift holds ssCtrl, which gives Key_S with ControlModifier.
  if (qtKey == 0) return {};
  return QKeySequence(QKeyCombination(ModifiersToQt(shift), static_cast<Qt::Key>(qtKey)));
}
