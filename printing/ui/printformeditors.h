#pragma once
// Makes the print form and print table designers the editors in which the engine opens a
// database's print forms and print tables.
// The program's start-up calls it, and test mains that want the designer.

void RegisterPrintFormEditors();
