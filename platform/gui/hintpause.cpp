// The hint pause: Qt asks the style how long the pointer must rest before a tool tip, so the
// application's style is wrapped once in one that answers with the pause.
#include <QApplication>
#include <QProxyStyle>

#include "platform/gui/application.h"

namespace {

class THintPauseStyle : public QProxyStyle {
 public:
  int Pause = 500;

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return Pause;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

}  // namespace

void TApplication::SetHintPause(int32_t value) {
  FHintPause = value;
  auto* style = dynamic_cast<THintPauseStyle*>(QApplication::style());
  if (!style) {
    style = new THintPauseStyle;
    QApplication::setStyle(style);  // the application owns it
  }
  style->Pause = value;
}
