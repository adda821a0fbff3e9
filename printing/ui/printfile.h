#pragma once
// Where a print job's pages go: the program prints into PDF files, and asks for the file before
// each job when its printer is set to ask.

class TComponent;

// Asks for the PDF file of the next job (offered under the last one chosen) when the printer asks
// for it, and makes it the printer's file. False when the user cancelled; true at once otherwise.
bool ChoosePrintFile(TComponent* Owner);
