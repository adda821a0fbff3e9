#pragma once
// Hands the list directory its two dialogs, "Create new list" and "Illegal list". The program's
// start-up and the test programs that show them call it once.

void RegisterListDialogs();
