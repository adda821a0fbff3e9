#pragma once
// The query form's structure window, drawn in as a user draws a query.

class TFormSearch;

// The highlighting structure control the query form makes for its structure pages.
void RegisterQueryStructureWindow();
// Draws the structure of Smiles into the form's structure query; false when it cannot be read.
bool DrawStructureQuery(TFormSearch& Form, const char* Smiles);
