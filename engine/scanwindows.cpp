/*
 * Holds the main window disabled behind a progress window from construction to destruction, then
 * gives the focus back.
 */
#include "engine/scanwindows.h"

#include "engine/enginestrings.h"
#include "platform/rtl/strtable.h"

TScanWindows::TScanWindows(TObject* Owner) {
  if (!EngineHasMainWindow()) return;
  FRestoreFocus = SaveEngineFocus();
  FProgress = ShowEngineProgress(Owner, GetResString(sLoadingCaption));
  EnableEngineMainWindow(false);
  FDisabled = true;
}

TScanWindows::~TScanWindows() {
  Close();
  if (FRestoreFocus) FRestoreFocus();
  EngineProcessMessages();
}

void TScanWindows::Close() {
  // FDisabled lets Close run again from the destructor without enabling the main window twice.
  if (FDisabled) EnableEngineMainWindow(true);
  FDisabled = false;
  if (FProgress) FProgress->Hide();
}
