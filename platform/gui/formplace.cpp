// Where a top-level form goes when it first shows: the place its Position asks for, with its whole
// frame (title bar included) kept on the screen that holds its owner, whatever frame the window
// manager draws around it.

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "platform/gui/application.h"
#include "platform/gui/forms.h"

namespace {

bool HasFrames() {
  return QGuiApplication::platformName() != "offscreen";
}

// The frame around a window: what the window manager reports once it has framed the window, else
// a title bar and border as wide as the style's.
QMargins FrameOf(const QWidget& window) {
  const QRect inner = window.geometry(), outer = window.frameGeometry();
  if (outer != inner)
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
  const QStyle* style = window.style();
  const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
  return {border, style->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * border, border, border};
}

// The screen's part that windows may use, of the screen that shows Around (the main form when
// null), else of the primary screen; where windows get no frames, the whole screen.
QRect WorkArea(const TForm* around) {
  if (!HasFrames()) return QRect(0, 0, Screen ? Screen->Width() : 1024, Screen ? Screen->Height() : 768);
  if (!around && Application) around = Application->MainForm();
  QScreen* screen = nullptr;
  if (around && around->Visible())
    screen = QGuiApplication::screenAt(around->Widget()->frameGeometry().center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry()
                : QRect(0, 0, Screen ? Screen->Width() : 1024, Screen ? Screen->Height() : 768);
}

// Moves Start (the window's side) so that the window with its frame lies in [Low, High); where it
// cannot, its top or left side with the title bar stays in.
int32_t Inside(int32_t start, int32_t size, int32_t before, int32_t after, int32_t low, int32_t high) {
  start = std::min(start, high - after - size);
  return std::max(start, low + before);
}

// The form that a form's Position centres it on and whose screen it keeps to.
const TForm* PlacementOwner(const TForm& form) {
  if (form.Position() == poMainFormCenter) return Application ? Application->MainForm() : nullptr;
  const auto* owner = dynamic_cast<const TForm*>(form.Owner());
  return owner ? owner : (Application ? Application->MainForm() : nullptr);
}

// Moves the window so that its frame lies inside Area, its title bar first.
void KeepFrameOnScreen(TForm& form, const QRect& area) {
  const QMargins frame = FrameOf(*form.Widget());
  const int32_t left =
      Inside(form.Left(), form.Width(), frame.left(), frame.right(), area.left(), area.right() + 1);
  const int32_t top =
      Inside(form.Top(), form.Height(), frame.top(), frame.bottom(), area.top(), area.bottom() + 1);
  if (left != form.Left() || top != form.Top()) form.SetBounds(left, top, form.Width(), form.Height());
}

// The window manager tells the frame's size only once the window is mapped: looks again then.
void KeepFrameOnScreenWhenFramed(TForm& form, const QRect& area, int tries) {
  QTimer::singleShot(tries == 40 ? 0 : 25, form.Widget(), [&form, area, tries] {
    const QWidget* window = form.Widget();
    if (window->isVisible() && window->frameGeometry() != window->geometry())
      KeepFrameOnScreen(form, area);
    else if (tries > 1)
      KeepFrameOnScreenWhenFramed(form, area, tries - 1);
  });
}

}  // namespace

void PlaceForm(TForm& form) {
  const TForm* owner = PlacementOwner(form);
  if (owner == &form) owner = nullptr;
  const QRect area = WorkArea(owner);
  QRect around;
  switch (form.Position()) {
    case poScreenCenter:
    case poDesktopCenter:
      around = area;
      break;
    case poMainFormCenter:
    case poOwnerFormCenter:
      around = owner && owner->Visible() ? QRect(owner->Left(), owner->Top(), owner->Width(), owner->Height())
                                         : area;
      break;
    default:
      break;
  }
  if (!around.isNull())
    form.SetBounds(around.x() + (around.width() - form.Width()) / 2,
                   around.y() + (around.height() - form.Height()) / 2, form.Width(), form.Height());
  // Without frames there is no title bar to lose, and tests place windows where they like.
  if (!HasFrames()) return;
  KeepFrameOnScreen(form, area);
  KeepFrameOnScreenWhenFramed(form, area, 40);
}
