#pragma once
// Makes the print form designer the editor in which the engine opens a database's print forms.
// The program's start-up calls it, and test mains that want the designer.

void RegisterPrintFormEditors();
