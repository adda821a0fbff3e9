#pragma once
// Loading a field's value from a file and saving it to one through the file dialogs, with the
// field-data formats that fit the value as the dialogs' filters.

#include <functional>

class TSingleEntry;

// Asks for a file among the load formats that fit Entry and loads it into Entry with the chosen
// format; true when a value was loaded. Message 4911 when no format fits.
bool LoadFieldDataDialog(TSingleEntry* Entry);

// Asks for a file among the save formats that fit Entry, and for number tables also an .xlsx
// workbook, and writes Entry in the chosen format. Message 4910 when no format fits. Writing hands record
// data out: ExportAccess (the database's export right, asked once the file is chosen) must grant it, else
// nothing is written.
void SaveFieldDataDialog(TSingleEntry* Entry, const std::function<bool()>& ExportAccess);
