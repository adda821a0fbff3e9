#pragma once
// The user-action history log "PSTORY.TXT": emptied at start-up, always on, one line an action:
// the time, two blanks, the label of the acting control, ": " and the text. It never raises:
// when the file cannot be written the log stays closed and lines are dropped.

#include <functional>

#include "platform/rtl/types.h"

// Reads a published string property ("Caption", "Hint") of a control or menu item; "" when it has
// none. The GUI layer installs the reader at start-up; without one, senders have no label.
using TStoryPropertyReader = std::function<AnsiString(const TObject& sender, const char* propertyName)>;
void SetStoryPropertyReader(TStoryPropertyReader reader);

// Appends one line when the log is open: "<time>  <label>: <text>", or the label or the text alone
// when the other is empty. The label is the sender's caption, else its hint.
void StoryAdd(const TObject* sender, const AnsiString& text);
// Writes the buffered lines out and closes the log.
void StoryClose();
// Opens the log again for appending (after it was shown); stays closed when that fails.
void StoryOpen();

// "PSTORY.TXT" in the program folder when that is writable, else in the per-user data folder.
AnsiString StoryFileName();
// Start-up: creates or empties the log file (by default StoryFileName()) and opens it.
void StoryInitialize(const AnsiString& fileName = StoryFileName());
// Shut-down: closes the log, ignoring errors.
void StoryFinalize();
bool StoryIsOpen();
