#pragma once
// Hands the windows that print single pages (declared in editor/printservices.h) the print preview,
// printing at once, the header band and the program's printer. The program's start-up and the test
// programs that print through the preview call it once.

void RegisterPrintPreviewServices();
