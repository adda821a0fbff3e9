#pragma once
// The query form's structure window, drawn in as a user draws a query. Kept apart from the grid
// fixture, whose selection event type shares its name with the structure window's.

class TFormSearch;

// The highlighting structure control the query form makes for its structure pages.
void RegisterQueryStructureWindow();
// Draws the structure of Smiles into the form's structure query; false when it cannot be read.
bool DrawStructureQuery(TFormSearch& Form, const char* Smiles);
