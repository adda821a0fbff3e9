#pragma once
// The main window's commands that take a while: the pointer shows the hourglass until the command
// returns, also by an exception.

#include "platform/gui/application.h"

struct THourGlass {
  THourGlass() { Screen->SetCursor(crHourGlass); }
  ~THourGlass() { Screen->SetCursor(crDefault); }
  THourGlass(const THourGlass&) = delete;
  THourGlass& operator=(const THourGlass&) = delete;
};
